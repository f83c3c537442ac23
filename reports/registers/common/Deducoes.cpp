// Deductions of IPI and ST from the exempt and other columns of the registers.
#include "reports/registers/common/Deducoes.h"

#include <algorithm>

#include "host/data/ClientDataSet.h"
#include "host/fiscal/Nutilicmssp_u.h"
#include "host/rtl/SysUtils.h"

namespace RegistersCommon {

// With products of 100, outras 30 and isentas 50, Outras takes 30, the rest is 70 and Isentas
// takes 50. With outras 120 the whole 100 comes off Outras and nothing is left for Isentas.
Deducao CalcularDeducao(double valorProdutos, double isentas, double outras) {
  Deducao d;
  if (valorProdutos <= 0) return d;
  if (outras > 0) d.Outras = std::min(valorProdutos, outras);
  const double resto = valorProdutos - d.Outras;
  if (resto > 0 && isentas > 0) d.Isentas = std::min(resto, isentas);
  return d;
}

void TabelaDeducoes::Acumular(const String& chave, const Deducao& d) {
  // operator[] creates a zeroed entry for a new key, so after the first call Vazia() is false even
  // when the deduction added was zero.
  Deducao& t = FItens[chave];
  t.Outras += d.Outras;
  t.Isentas += d.Isentas;
}

Deducao TabelaDeducoes::Obter(const String& chave) const {
  auto it = FItens.find(chave);
  return it == FItens.end() ? Deducao{} : it->second;
}

std::vector<String> Retido::Partes() const {
  std::vector<String> p;
  if (IPI != 0) p.push_back(" IPI: " + FormatFloat("########0.00", IPI) + " ");
  if (BaseST != 0) p.push_back("BC. ST. Ret: " + FormatFloat("########0.00", BaseST) + " ");
  if (ST != 0) p.push_back("ICMS ST.Ret: " + FormatFloat("########0.00", ST) + " ");
  return p;
}

String Retido::Texto() const {
  String s;
  for (const String& parte : Partes()) s += parte;
  return s;
}

std::vector<String> Retido::Linhas(int largura) const {
  std::vector<String> linhas;
  for (const String& parte : Partes()) {
    // Each part ends in a blank, which may stand past the width.
    if (!linhas.empty() && Length(TrimRight(linhas.back() + parte)) <= largura)
      linhas.back() += parte;
    else
      linhas.push_back(parte);
  }
  return linhas;
}

namespace {

template <class F>
void NoIntervalo(TnClientDataSet& m, const std::vector<Variant>& chave, F f) {
  // The same key serves as both ends of the range, so the cursor must already be on an index that
  // starts with these fields.
  m.SetRange(chave, chave);
  try {
    for (m.First(); !m.Eof(); m.Next()) f();
  } catch (...) {
    // The cursor belongs to the caller, so the range must go before the exception travels on;
    // otherwise later reads would still see these rows alone.
    m.CancelRange();
    throw;
  }
  m.CancelRange();
}

}  // namespace

double SomarMovimentoIPI(TnClientDataSet& movimento, const std::vector<Variant>& chave) {
  TField* ipi = movimento.FieldByName("VALORIMPOSTO");
  TField* st = movimento.FieldByName("VALORSUBTRIBUT");
  double soma = 0;
  NoIntervalo(movimento, chave, [&] { soma += ipi->AsFloat() + st->AsFloat(); });
  return soma;
}

Retido SomarRetido(TnClientDataSet& movimento, const std::vector<Variant>& chave) {
  TField* ipi = movimento.FieldByName("VALORIMPOSTO");
  TField* bs = movimento.FieldByName("BASECALCULOSUBTRIBUT");
  TField* st = movimento.FieldByName("VALORSUBTRIBUT");
  Retido r;
  NoIntervalo(movimento, chave, [&] {
    // Negative IPI is left out row by row, before summing: 10 and -4 give 10. Base and ST are
    // summed with their signs.
    if (ipi->AsFloat() > 0) r.IPI += ipi->AsFloat();
    r.BaseST += bs->AsFloat();
    r.ST += st->AsFloat();
  });
  return r;
}

bool DeduzSTeIPI(int empresa, int estab, TDateTime data) {
  TnUtilICMSSP* sp = Nutilicmssp_u::ControleICMSSP();
  sp->SetCodigoEmpresa(empresa);
  sp->SetCodigoEstab(estab);
  sp->SetDataOpcao(data);
  return sp->DeduzSTeIPI();
}

}  // namespace RegistersCommon
