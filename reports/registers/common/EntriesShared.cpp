// Steps over the entries provider's cursor that both entries registers take the same way.
#include "reports/registers/common/EntriesShared.h"

#include <map>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/LegalBook.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/BaseDll.h"
#include "host/util/Xorbfuncoes_u.h"

namespace RegistersCommon {

void AgruparLinhasST(TnClientDataSet& e) {
  constexpr int kST = 13;
  const String ordem = e.GetIndexFieldNames();
  TField* chave = e.FieldByName("CHAVELCTO");
  TField* base = e.FieldByName("BASEIMPOSTO");
  TField* valor = e.FieldByName("VALORIMPOSTO");
  TField* isentas = e.FieldByName("ISENTASIMPOSTO");
  TField* outras = e.FieldByName("OUTRASIMPOSTO");
  e.SetIndexFieldNames("TIPOIMPOSTO;CHAVELCTO");
  e.SetRange({kST}, {kST});
  struct Soma {
    double B = 0, V = 0, I = 0, O = 0;
    int Linhas = 0;
  };
  std::map<double, Soma> somas;
  for (e.First(); !e.Eof(); e.Next()) {
    Soma& s = somas[chave->AsFloat()];
    s.B += base->AsFloat();
    s.V += valor->AsFloat();
    s.I += isentas->AsFloat();
    s.O += outras->AsFloat();
    ++s.Linhas;
  }
  auto quatro = [](double v) { return Nutil::RoundValor(v, 4); };
  e.First();
  while (!e.Eof()) {
    Soma& s = somas[chave->AsFloat()];
    if (s.Linhas == 1) {
      // The entry's last ST row takes the sums of all of them.
      e.Edit();
      base->SetAsFloat(quatro(s.B));
      valor->SetAsFloat(quatro(s.V));
      isentas->SetAsFloat(quatro(s.I));
      outras->SetAsFloat(quatro(s.O));
      e.Post();
      s.Linhas = 0;
      e.Next();
    } else {
      --s.Linhas;
      e.Delete();
    }
  }
  e.CancelRange();
  e.SetIndexFieldNames(ordem);
}

void ImprimirObservacoes(TnrwBaseDll& book, TnDMPowerParam& modulo, TnClientDataSet& periodo, bool m1,
                         const TnpqLabel* etiObservacao, const std::function<void()>& antesTitulo) {
  TnClientDataSet* main = book.DataSet();
  TnpqPowerParam* p = modulo.Params();
  p->Param("pCodigoEmpresa")->SetValue(main->FieldByName("CodigoEmpresa")->AsString());
  p->Param("pCodigoEstab")->SetValue(main->FieldByName("CodigoEstab")->AsString());
  p->Param("pDataInicial")->SetValue(periodo.FieldByName("DataInicial")->AsString());
  p->Param("pDataFinal")->SetValue(periodo.FieldByName("DataFinal")->AsString());
  modulo.Executar();
  auto* obs = dynamic_cast<TnClientDataSet*>(modulo.FindComponent("nClientDataSet"));
  if (!obs || obs->IsEmpty()) return;
  if (antesTitulo) antesTitulo();
  book.RepPrintSection(m1 ? 23 : 13);
  TField* texto = obs->FieldByName("Texto");
  for (obs->First(); !obs->Eof(); obs->Next()) {
    if (!m1) {
      book.RepParam("pDescricao", texto->AsString());
      book.RepPrintSection(14);
      continue;
    }
    TStringList linhas;
    linhas.Add(texto->AsString());
    if (etiObservacao) book.Rep()->WrapText(&linhas, etiObservacao, true, true);
    for (int i = 0; i < linhas.Count(); ++i) {
      if (!book.Rep()->CanPrintSection(22)) {
        book.RepPrintSection(14);
        book.RepEndOfPage(true);
      }
      book.RepParam("pDescricao", linhas[i]);
      book.RepPrintSection(24);
    }
    book.RepParam("pDescricao", "");
    if (book.Rep()->CanPrintSection(24)) book.RepPrintSection(24);
  }
  if (m1) book.RepPrintSection(14);
}

void ImprimirOutrasOperacoesGO(TnrwBaseDll& book, const LegalBook& kit, TnClientDataSet& periodo, int secaoTitulo,
                               int secaoLinha, const std::function<void()>& antesTitulo) {
  TnClientDataSet* main = book.DataSet();
  book.RepParam("pData", "");
  book.RepParam("pNumeroCheque", "");
  book.RepParam("pValor", "");
  std::unique_ptr<TnClientDataSet> q(Nutildb::ExecutarSQL(
      "select OBSERVOUTRAOPERACAOFIS, VALOROUTRAOPERACAOFIS, DATALCTOFIS from OUTRAOPERACAOICMSGO where "
      "CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB   = :pCodigoEstab and DATALCTOFIS between :pDataInicial "
      "and :pDataFinal and CODIGOOPERACAOFIS = :pCodigoOperacao",
      VarArrayOf({main->FieldByName("CodigoEmpresa")->AsInteger(), main->FieldByName("CodigoEstab")->AsInteger(),
                  periodo.FieldByName("DataInicial")->AsDateTime(), periodo.FieldByName("DataFinal")->AsDateTime(),
                  39801})));
  if (q->IsEmpty()) return;
  if (antesTitulo) antesTitulo();
  if (!book.Rep()->CSLContinuo()) book.RepEndOfPage(true);
  book.RepPrintSection(secaoTitulo);
  double total = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    const double valor = q->FieldByName("VALOROUTRAOPERACAOFIS")->AsFloat();
    book.RepParam("pData", q->FieldByName("DATALCTOFIS")->AsString());
    book.RepParam("pNumeroCheque", q->FieldByName("OBSERVOUTRAOPERACAOFIS")->AsString());
    book.RepParam("pValor", kit.FormatarValor(valor, true));
    total += valor;
    book.RepPrintSection(secaoLinha);
  }
  book.RepParam("pData", "Total ");
  book.RepParam("pNumeroCheque", "");
  book.RepParam("pValor", kit.FormatarValor(total, true));
  book.RepPrintSection(secaoLinha);
}

// RS annexes XIV (other credits) and XV (other debits) of the period, by annex and the supplier's state.
void ImprimirAnexosRS(TnrwBaseDll& book, const LegalBook& kit, TDateTime inicio, TDateTime fim, const OpcoesAnexosRS& o,
                      const std::function<void()>& limparLinha) {
  TnClientDataSet* main = book.DataSet();
  std::unique_ptr<TnClientDataSet> q(Nutildb::ExecutarSQL(
      "select LA.DATALCTOCREDDEB, LA.DATALCTOFIS, LA.VALORDEBITOCREDITO, LA.TIPOANEXO, LE.VALORCONTABIL, "
      "LE.NUMERONF, LE.SERIENF, LE.CODIGOPESSOA, LE.ESPECIENF , P.SIGLAESTADO from LCTOFISENTANEXORS LA join "
      "LCTOFISENT LE on LA.CODIGOEMPRESA = LE.CODIGOEMPRESA and LA.CHAVELCTOFISENT = LE.CHAVELCTOFISENT join "
      "PESSOA P on P.CODIGOPESSOA = LE.CODIGOPESSOA where LA.CODIGOEMPRESA = :pCodigoEmpresa and LA.CODIGOESTAB = "
      ":pCodigoEstab and LA.DATALCTOCREDDEB between :pDataInicial and :pDataFinal order by LA.TIPOANEXO,  "
      "P.SIGLAESTADO, LA.DATALCTOCREDDEB, LE.DATALCTOFIS",
      VarArrayOf({main->FieldByName("CodigoEmpresa")->AsInteger(), main->FieldByName("CodigoEstab")->AsInteger(),
                  inicio, fim})));
  if (q->IsEmpty()) return;
  TField* fUF = q->FieldByName("SIGLAESTADO");
  TField* fAnexo = q->FieldByName("TIPOANEXO");
  TField* fVc = q->FieldByName("VALORCONTABIL");
  TField* fVd = q->FieldByName("VALORDEBITOCREDITO");
  double anexoVc = 0, anexoVd = 0, ufVc = 0, ufVd = 0;
  String ufAnterior;
  int anexoAnterior = 0;
  auto linhaTotal = [&](const String& texto, double vc, double vd) {
    book.RepParam("pDetalhe", texto);
    book.RepParam("pBaseCalculo", kit.FormatarValor(vc, false));
    book.RepParam("pValorImposto", kit.FormatarValor(vd, false));
    book.RepPrintSection(10);
    limparLinha();
  };
  auto totalEstado = [&] {
    linhaTotal("***Total Estado " + ufAnterior, ufVc, ufVd);
    book.RepPrintSection(10);
    ufVc = ufVd = 0;
  };
  auto totalAnexo = [&] {
    linhaTotal(anexoAnterior == 14 ? "***Total Anexo XIV" : "***Total Anexo XV", anexoVc, anexoVd);
    if (anexoAnterior == 14)
      for (int i = 1; i < o.LinhasAposXIV; ++i) book.RepPrintSection(10);
    anexoVc = anexoVd = 0;
  };
  bool primeiro = true;
  for (q->First(); !q->Eof(); q->Next()) {
    if (o.Modelo1 && o.QuebraModelo1 && !book.Rep()->CanPrintSection(22) && !book.Rep()->CSLContinuo()) {
      book.RepPrintSection(o.SecaoFecho);
      book.RepEndOfPage(true);
    }
    const String uf = fUF->AsString();
    const int anexo = fAnexo->AsInteger();
    if (!primeiro && (uf != ufAnterior || anexo != anexoAnterior)) totalEstado();
    limparLinha();
    if (primeiro || anexo != anexoAnterior) {
      if (anexoVc != 0 || anexoVd != 0) totalAnexo();
      book.RepPrintSection(10);
      book.RepParam("pDetalhe", anexo == 14   ? " Anexo XIV - Outros Créditos"
                                : anexo == 15 ? " Anexo XV - Outros Débitos"
                                              : "");
      book.RepPrintSection(10);
      book.RepParam("pDetalhe", "");
      book.RepPrintSection(10);
    }
    anexoVc += fVc->AsFloat();
    anexoVd += fVd->AsFloat();
    ufVc += fVc->AsFloat();
    ufVd += fVd->AsFloat();
    book.RepParam("pBaseCalculo", kit.FormatarValor(fVc->AsFloat(), false));
    book.RepParam("pEspecieNF", q->FieldByName("ESPECIENF")->AsString());
    book.RepParam("pSerieNF", q->FieldByName("SERIENF")->AsString());
    book.RepParam("pDataEmissao", q->FieldByName("DATALCTOFIS")->AsString());
    book.RepParam("pValorImposto", kit.FormatarValor(fVd->AsFloat(), false));
    book.RepParam("pNumeroNF", Xorbfuncoes_u::FmtNumero(q->FieldByName("NUMERONF")->AsString(), 9));
    book.RepParam("pSiglaEstado", uf);
    book.RepParam("pCodigoPessoa", q->FieldByName("CODIGOPESSOA")->AsString());
    book.RepParam("pDataEntrada", FormatDateTime("dd/mm", q->FieldByName("DATALCTOCREDDEB")->AsDateTime()));
    book.RepPrintSection(9);
    limparLinha();
    ufAnterior = uf;
    anexoAnterior = anexo;
    primeiro = false;
  }
  totalEstado();
  if (anexoVc != 0 || anexoVd != 0) totalAnexo();
  if (o.Modelo1) book.RepPrintSection(o.SecaoFecho);
}

}  // namespace RegistersCommon
