// "TnFisDPGerarLctoBemCretidoTotal" (the name keeps its misspelling): per fixed asset of an establishment, its ICMS
// credit and where it stands at the end of a period, from the asset (LCTOBEM) and its appropriated instalments
// (LCTOBEMCREDITO). The monthly instalment is the credit over the rule's number of months (CiapRule); up to the
// period end, credited is what the instalments took, not credited what they left of their monthly share (the
// exits not taxed), and still to credit the shares of the months left, none once the asset left the establishment.
// Credits are in the asset's own currency: "pAtualizaValorMoeda" converts nothing yet.
#include <algorithm>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/CiapRule.h"
#include "host/modules/DMPowerParam.h"

namespace {

class TnFisDPGerarLctoBemCretidoTotal : public TnDMPowerParam {
 public:
  explicit TnFisDPGerarLctoBemCretidoTotal(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Integer);
    DeclareParam("pDataInicialPer", ParamKind::Date);
    DeclareParam("pDataFinalPer", ParamKind::Date);
    DeclareParam("pAtualizaValorMoeda", ParamKind::Text, "1");
    DeclareResult("nClientDataset",
                  {{"CHAVELCTOBEM", ftInteger},
                   {"DESCRLCTOBEM", ftString, 100},
                   {"DATAENTRADA", ftDate},
                   {"DATAVENDA", ftDate},
                   {"REGRACALCULO", ftInteger},
                   {"TOTALCREDITO", ftFloat},
                   {"NRPARCELALIMITE", ftInteger},
                   {"VALORCREDITO", ftFloat},
                   {"NRPARCELACRED", ftInteger},
                   {"VALORCREDITOCRED", ftFloat},
                   {"VALORCREDITONCRED", ftFloat},
                   {"VALORCREDITOACRED", ftFloat},
                   {"VALORCREDITOPERIODO", ftFloat}},
                  "CHAVELCTOBEM");
  }

 protected:
  void Calcular() override {
    // Assets entered by the end of the period that had not left before it began.
    const String parcelas =
        "from LCTOBEMCREDITO C where C.CODIGOEMPRESA = B.CODIGOEMPRESA and C.CHAVELCTOBEM = B.CHAVELCTOBEM and "
        "C.DATAAPURACAO <= :pDataFinalPer";
    LoadQuery("nClientDataset",
              "select B.CHAVELCTOBEM, B.DESCRBEM as DESCRLCTOBEM, B.DATALCTOFIS as DATAENTRADA, B.DATAVENDA, "
              "B.REGRACALCULO, B.VALORCREDITOICMS as TOTALCREDITO, (select count(*) " +
                  parcelas + ") as NRPARCELACRED, (select coalesce(sum(C.VALORCREDITO), 0) " + parcelas +
                  ") as VALORCREDITOCRED, (select coalesce(sum(C.VALORCREDITO), 0) " + parcelas +
                  " and C.DATAAPURACAO >= :pDataInicialPer) as VALORCREDITOPERIODO from LCTOBEM B where "
                  "B.CODIGOEMPRESA = :pCodigoEmpresa and B.CODIGOESTAB = :pCodigoEstab and B.DATALCTOFIS <= "
                  ":pDataFinalPer and (B.DATAVENDA is null or B.DATAVENDA >= :pDataInicialPer) order by "
                  "B.CHAVELCTOBEM",
              VarArrayOf({Date("pDataFinalPer"), Date("pDataInicialPer"), Integer("pCodigoEmpresa"),
                          Integer("pCodigoEstab")}));
    TnClientDataSet* ds = Result("nClientDataset");
    const TDateTime fim = Date("pDataFinalPer");
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const int meses = CiapRule::Instalments(ds->FieldByName("REGRACALCULO")->AsInteger());
      const double parcela = ds->FieldByName("TOTALCREDITO")->AsFloat() / meses;
      const int tomadas = ds->FieldByName("NRPARCELACRED")->AsInteger();
      const bool saiu = !ds->FieldByName("DATAVENDA")->IsNull() && ds->FieldByName("DATAVENDA")->AsDateTime() <= fim;
      ds->Edit();
      ds->FieldByName("NRPARCELALIMITE")->SetAsInteger(meses);
      ds->FieldByName("VALORCREDITO")->SetAsFloat(parcela);
      ds->FieldByName("VALORCREDITONCRED")
          ->SetAsFloat(std::max(0.0, parcela * tomadas - ds->FieldByName("VALORCREDITOCRED")->AsFloat()));
      ds->FieldByName("VALORCREDITOACRED")->SetAsFloat(saiu ? 0.0 : parcela * std::max(0, meses - tomadas));
      ds->Post();
    }
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPGerarLctoBemCretidoTotal(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPGerarLctoBemCretidoTotal", Create), true);

}  // namespace
