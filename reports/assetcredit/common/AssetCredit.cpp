// The CIAP reports' texts, totals and module run.
#include "reports/assetcredit/common/AssetCredit.h"

#include <algorithm>
#include <cctype>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/CiapRule.h"
#include "host/fiscal/Nutilciap_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"

namespace assetcredit {

// Supplies what the CIAP reports have in common: texts and number formats, the lines for an asset
// and a branch, running totals, and the loading of credits. A report calls CarregarCreditos to run
// the module for the current establishment, sorts the returned cursor with Ordenar, reads its rows
// through CamposCreditos and feeds the amounts to TotaisPorPrazo. The cursor belongs to the module
// kept in FModulo, so it must not be used after ReleaseRun.
String TextoRegra(int regra, const String& outra) {
  return regra >= 1 && regra <= 7 ? TextoPrazo(CiapRule::Instalments(regra)) : outra;
}

String TextoPrazo(int meses) { return "1/" + IntToStr(meses); }

namespace {
// The runtime's month names, capitalised.
String Capital(String s) {
  // toupper is undefined for negative values, so the character goes through unsigned char first.
  if (!s.empty()) s[0] = static_cast<char>(toupper(static_cast<unsigned char>(s[0])));
  return s;
}
}  // namespace

String NomeMes(int mes) {
  // Year and day are arbitrary, as only the month name is used. The range check keeps EncodeDate
  // from raising on a month such as 13, which gives an empty text.
  return mes >= 1 && mes <= 12 ? Capital(FormatDateTime("mmmm", EncodeDate(2000, mes, 1))) : String();
}

String AbreviaturaMes(int mes) {
  return mes >= 1 && mes <= 12 ? Capital(FormatDateTime("mmm", EncodeDate(2000, mes, 1))) : String();
}

String LinhaFilial(int codigo, const String& nome, const String& apelido, const String& sep) {
  // The code is padded to four digits: 7 prints as 0007.
  return "Filial: " + FormatFloat("0000", codigo) + sep + nome + " - " + apelido;
}

String Valor(double v) { return FormatFloat("#,##0.00", v); }
String Fator(double v) { return FormatFloat("#,##0.00000000", v); }
// A zero date stands for no date and prints blank instead of as a day in 1899.
String Data(TDateTime d) { return d.Value == 0 ? String() : DateToStr(d); }

CamposCreditos::CamposCreditos(TnClientDataSet* c) { Nfieldmapper_u::FieldMapper()->MapearFields(c, this); }

void ImprimirLinhaEmBranco(TnrwBaseDll& report, const String& valor, int secao) {
  // Parameters keep their last value, so the text is cleared first or the previous description
  // would print again.
  report.RepParam(valor, "");
  if (report.Rep()->CanPrintSection(secao)) report.RepPrintSection(secao);
}

void ImprimirFilial(TnrwBaseDll& report, const String& valor, int secao) {
  report.RepParam(valor, "Filial: " + report.DataSet()->FieldByName("APELIDOESTAB")->AsString());
  report.RepPrintSection(secao);
  ImprimirLinhaEmBranco(report, valor, secao);
}

// Fills in the values shared by the reports but prints nothing; the caller adds its own and then
// prints the section. The invoice number is padded to six digits, 1234 giving 001234.
void EscreverBem(TnrwBaseDll& r, const CamposCreditos& c) {
  r.RepParam("pDescricao", c.DescrLctoBem->AsString());
  r.RepParam("pChaveLctoBem", IntToStr(c.ChaveLctoBem->AsInteger()));
  r.RepParam("pEspecieNF", c.EspecieNF->AsString());
  r.RepParam("pNumeroNF", c.NumeroNF->IsNull() ? String() : FormatFloat("000000", c.NumeroNF->AsFloat()));
  r.RepParam("pDataEntrada", c.DataEntrada->AsString());
  r.RepParam("pTotalCredito", Valor(c.TotalCredito->AsFloat()));
  r.RepParam("pParcelasCreditadas", FormatFloat("#0", c.NrParcelaCred->AsFloat()));
  r.RepParam("pSaldoCreditado", Valor(c.ValorCreditoCred->AsFloat()));
  r.RepParam("pParcelasCreditar", FormatFloat("#0", c.NrParcelaACred->AsFloat()));
  r.RepParam("pSaldoCreditar", Valor(c.ValorCreditoACred->AsFloat()));
}

// The sums are sized from FPerfil, as the parameter has been moved from by then. This relies on
// FPerfil being declared before FPrazo and FEstab, because members are initialised in declaration
// order.
TotaisPorPrazo::TotaisPorPrazo(TnrwBaseDll& report, Perfil perfil)
    : FReport(report),
      FPerfil(std::move(perfil)),
      FPrazo(FPerfil.Nomes.size(), 0.0),
      FEstab(FPerfil.Nomes.size(), 0.0) {}

void TotaisPorPrazo::Somar(const std::vector<double>& valores) {
  // Stops at the shorter list: surplus values are ignored and missing ones leave their sums
  // unchanged. Both levels grow together, so the establishment total does not depend on terms
  // being closed.
  for (size_t i = 0; i < FPrazo.size() && i < valores.size(); ++i) {
    FPrazo[i] += valores[i];
    FEstab[i] += valores[i];
  }
}

void TotaisPorPrazo::Imprimir(const String& legenda, std::vector<double>& soma, int secao) {
  FReport.RepParam(FPerfil.Descricao, legenda);
  // A column with a blank name is summed to keep the positions aligned, but not written.
  for (size_t i = 0; i < soma.size(); ++i)
    if (!FPerfil.Nomes[i].empty()) FReport.RepParam(FPerfil.Nomes[i], Valor(soma[i]));
  FReport.RepPrintSection(secao);
  // Cleared after printing so the next term starts from zero: closing 24 months at 2.400,00 leaves
  // nothing to add to the 48-month total.
  std::fill(soma.begin(), soma.end(), 0.0);
}

void TotaisPorPrazo::FecharPrazo(int meses) { Imprimir(FPerfil.LegendaPrazo(meses), FPrazo, FPerfil.SecaoPrazo); }

// Clears only the establishment sums; a term still open keeps its own.
void TotaisPorPrazo::FecharEstab() { Imprimir(FPerfil.LegendaEstab, FEstab, FPerfil.SecaoEstab); }

void TotaisPorPrazo::Limpar() {
  std::fill(FPrazo.begin(), FPrazo.end(), 0.0);
  std::fill(FEstab.begin(), FEstab.end(), 0.0);
}

TAssetCreditReport::TAssetCreditReport(TnrwReport* rep) : TListing(rep) {}

TAssetCreditReport::~TAssetCreditReport() = default;

void TAssetCreditReport::ReleaseRun() { FModulo.reset(); }

TnClientDataSet* TAssetCreditReport::CarregarCreditos(TDateTime inicio, TDateTime fim, const Variant& chave,
                                                      int periodo) {
  // The module is created on first use and run again for later establishments, so read one
  // establishment's cursor before loading the next.
  if (!FModulo) FModulo.reset(Nutilform::CriarDMNovo("TnFisDPGerarLctoBemCretidoTotal"));
  auto* m = As<TnDMPowerParam>(FModulo.get());
  m->Reiniciar();
  TnpqPowerParam* p = m->Params();
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
  p->Param("pDataInicialPer")->SetAsDate(inicio);
  p->Param("pDataFinalPer")->SetAsDate(fim);
  p->Param("pAtualizaValorMoeda")->SetAsString("1");
  // An empty key and a zero period are not passed on at all.
  if (!chave.IsEmpty()) p->Param("pChaveLctoBem")->SetAsVariant(chave);
  if (periodo) p->Param("pPeriodoCalculo")->SetAsInteger(periodo);
  m->Executar();
  return Nutildb::CDS(m->FindComponent("nClientDataset"));
}

void TAssetCreditReport::Ordenar(TnClientDataSet* cursor, int ordem) {
  // The term leads each order because term totals close when it changes. An order outside 1 to 3
  // leaves the cursor's index as it is.
  static const char* const kIndices[] = {"NRPARCELALIMITE;CHAVELCTOBEM", "NRPARCELALIMITE;DATAENTRADA",
                                         "NRPARCELALIMITE;DESCRLCTOBEM"};
  if (ordem >= 1 && ordem <= 3) cursor->SetIndexFieldNames(kIndices[ordem - 1]);
}

TAssetCreditReport::OpcaoCIAP TAssetCreditReport::Opcao(TDateTime data) const {
  TnUtilCIAP* ciap = Nutilciap_u::ControleCIAP();
  // Company, establishment and date are set on every call, before the two questions, so an answer
  // never rests on values left by an earlier caller.
  ciap->SetCodigoEmpresa(FCodigoEmpresa);
  ciap->SetCodigoEstab(FCodigoEstab);
  ciap->SetDataReferencia(data);
  OpcaoCIAP o;
  o.Optante = ciap->EhOptanteCIAP();
  o.Componentes = ciap->GeraCredCiapComp();
  return o;
}

}  // namespace assetcredit
