// "TnFisDPGerarLctoBemCretidoTotal" (the name keeps its misspelling): per fixed asset of an establishment, its ICMS
// credit and where it stands at the end of a period, from the asset (LCTOBEM) and its appropriated instalments
// (LCTOBEMCREDITO of the period type "pPeriodoCalculo", rows without a type counting as any). The monthly
// instalment is the credit over the rule's number of months (CiapRule), over which the credit is spread (NrParcela);
// up to the period end, credited is what the instalments took (the last SEQ taken and the sum of their credit), not
// credited what they left of their monthly share (the exits not taxed), and still to credit the shares of the months
// left, none once the asset left the establishment. The exits of the period are those the period's instalments
// record. An asset kept in an index currency (CODIGOMOEDA, VALORCREDITOICMSIND) has, with "pAtualizaValorMoeda" 1,
// its credit in reais worked out again at the quotation valid at the period end; without a quotation it keeps the
// credit registered in reais.
#include <algorithm>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/CiapRule.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/MainData.h"

namespace {

class TnFisDPGerarLctoBemCretidoTotal : public TnDMPowerParam {
 public:
  explicit TnFisDPGerarLctoBemCretidoTotal(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Integer);
    DeclareParam("pDataInicialPer", ParamKind::Date);
    DeclareParam("pDataFinalPer", ParamKind::Date);
    DeclareParam("pAtualizaValorMoeda", ParamKind::Text, "1");
    // A list or range of keys as text, or one key as an integer.
    DeclareParam("pChaveLctoBem", ParamKind::Text);
    DeclareParam("pPeriodoCalculo", ParamKind::Integer, "3");
    DeclareResult("nClientDataset",
                  {{"ChaveLctoBem", ftInteger},
                   {"DescrLctoBem", ftString, 100},
                   {"NumeroNF", ftInteger},
                   {"EspecieNF", ftString, 5},
                   {"DataEntrada", ftDate},
                   {"ValorCredito", ftFloat},
                   {"TotalCredito", ftFloat},
                   {"NrParcelaLimite", ftInteger},
                   {"NrParcela", ftInteger},
                   {"NrParcelaCred", ftInteger},
                   {"NrParcelaACred", ftInteger},
                   {"ValorCreditoNCred", ftFloat},
                   {"ValorCreditoCred", ftFloat},
                   {"ValorCreditoACred", ftFloat},
                   {"ValorCreditoPeriodo", ftFloat},
                   {"CodigoMoeda", ftInteger},
                   {"TotalCreditoInd", ftFloat},
                   {"ValorCreditoInd", ftFloat},
                   {"DataVenda", ftDate},
                   {"IdentificacaoMercadoria", ftInteger},
                   {"ValorTotalVendas", ftFloat},
                   {"ValorTotalIsentas", ftFloat},
                   {"RegraCalculo", ftInteger}},
                  "ChaveLctoBem");
  }

 protected:
  void Calcular() override {
    // Bound by the distinct names in the order the query names them first.
    std::vector<Variant> values{Date("pDataInicialPer"), Integer("pCodigoEmpresa"), Integer("pCodigoEstab"),
                                Date("pDataFinalPer"), Integer("pPeriodoCalculo", 3)};
    String chave;
    const Variant& filtro = Params()->Param("pChaveLctoBem")->GetAsVariant();
    if (filtro.IsNumeric()) {
      chave = " and B.CHAVELCTOBEM = :pChaveLctoBem";
      values.emplace_back(filtro.AsInteger());
    } else if (HasValue("pChaveLctoBem")) {
      chave = " and " + RangeCondition("B.CHAVELCTOBEM", filtro.AsString(), "pChaveLctoBem");
    }
    // The instalments of the establishment up to the period end, once per asset.
    LoadQuery("nClientDataset",
              "select B.CHAVELCTOBEM as ChaveLctoBem, B.DESCRBEM as DescrLctoBem, B.NUMERONF as NumeroNF, B.ESPECIENF "
              "as EspecieNF, B.DATALCTOFIS as DataEntrada, B.VALORCREDITOICMS as TotalCredito, B.CODIGOMOEDA as "
              "CodigoMoeda, B.VALORCREDITOICMSIND as TotalCreditoInd, B.DATAVENDA as DataVenda, "
              "B.IDENTIFICACAOMERCADORIA as IdentificacaoMercadoria, B.REGRACALCULO as RegraCalculo, "
              "coalesce(A.NRPARCELACRED, 0) as NrParcelaCred, coalesce(A.VALORCREDITOCRED, 0) as ValorCreditoCred, "
              "coalesce(A.VALORCREDITOPERIODO, 0) as ValorCreditoPeriodo, coalesce(A.VALORTOTALVENDAS, 0) as "
              "ValorTotalVendas, coalesce(A.VALORTOTALISENTAS, 0) as ValorTotalIsentas from LCTOBEM B left join "
              "(select C.CHAVELCTOBEM, max(C.SEQ) as NRPARCELACRED, sum(C.VALORCREDITO) as VALORCREDITOCRED, "
              "sum(case when C.DATAAPURACAO >= :pDataInicialPer then C.VALORCREDITO else 0 end) as "
              "VALORCREDITOPERIODO, sum(case when C.DATAAPURACAO >= :pDataInicialPer then C.VALORTOTALVENDAS else 0 "
              "end) as VALORTOTALVENDAS, sum(case when C.DATAAPURACAO >= :pDataInicialPer then C.VALORTOTALISENTAS "
              "else 0 end) as VALORTOTALISENTAS from LCTOBEMCREDITO C where C.CODIGOEMPRESA = :pCodigoEmpresa and "
              "C.CODIGOESTAB = :pCodigoEstab and C.DATAAPURACAO <= :pDataFinalPer and (C.PERIODOAPURACAO = "
              ":pPeriodoCalculo or C.PERIODOAPURACAO is null) group by C.CHAVELCTOBEM) A on A.CHAVELCTOBEM = "
              "B.CHAVELCTOBEM where B.CODIGOEMPRESA = :pCodigoEmpresa and B.CODIGOESTAB = :pCodigoEstab and "
              "B.DATALCTOFIS <= :pDataFinalPer and (B.DATAVENDA is null or B.DATAVENDA >= :pDataInicialPer)" +
                  chave + " order by B.CHAVELCTOBEM",
              VarArrayOf(values));
    TnClientDataSet* ds = Result("nClientDataset");
    const TDateTime fim = Date("pDataFinalPer");
    const bool atualiza = Flag("pAtualizaValorMoeda");
    CiapRule::CreditoEmReais emReais;
    TField* regra = ds->FieldByName("RegraCalculo");
    TField* total = ds->FieldByName("TotalCredito");
    TField* moeda = ds->FieldByName("CodigoMoeda");
    TField* totalInd = ds->FieldByName("TotalCreditoInd");
    TField* cred = ds->FieldByName("ValorCreditoCred");
    TField* tomadas = ds->FieldByName("NrParcelaCred");
    TField* venda = ds->FieldByName("DataVenda");
    TField* limite = ds->FieldByName("NrParcelaLimite");
    TField* nrParcela = ds->FieldByName("NrParcela");
    TField* aCreditar = ds->FieldByName("NrParcelaACred");
    TField* mensal = ds->FieldByName("ValorCredito");
    TField* mensalInd = ds->FieldByName("ValorCreditoInd");
    TField* naoCred = ds->FieldByName("ValorCreditoNCred");
    TField* valorACred = ds->FieldByName("ValorCreditoACred");
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const int meses = CiapRule::Instalments(regra->AsInteger());
      const double emMoeda = totalInd->IsNull() ? 0.0 : totalInd->AsFloat();
      const double credito =
          atualiza ? emReais(total->AsFloat(), !moeda->IsNull(), moeda->AsInteger(), emMoeda, fim) : total->AsFloat();
      const double parcela = credito / meses;
      const int feitas = tomadas->AsInteger();
      const int restantes = !venda->IsNull() && venda->AsDateTime() <= fim ? 0 : std::max(0, meses - feitas);
      ds->Edit();
      total->SetAsFloat(credito);
      if (totalInd->IsNull()) totalInd->SetAsFloat(0);
      limite->SetAsInteger(meses);
      nrParcela->SetAsInteger(meses);
      aCreditar->SetAsInteger(restantes);
      mensal->SetAsFloat(parcela);
      mensalInd->SetAsFloat(emMoeda / meses);
      naoCred->SetAsFloat(std::max(0.0, parcela * feitas - cred->AsFloat()));
      valorACred->SetAsFloat(parcela * restantes);
      ds->Post();
    }
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPGerarLctoBemCretidoTotal(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPGerarLctoBemCretidoTotal", Create), true);

}  // namespace
