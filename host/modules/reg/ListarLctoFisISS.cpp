// "TnFisDPListarLctoFisISS": the ISSQN service situation (CST) of an establishment's documents over a range, one row
// per document: the exits' ISSQN lines (origin "B", with pListarSaida), the services taken with ISSQN withheld
// ("C", with pListarEntradaRet) and the entries' ISSQN lines ("A", with pListarEntrada). A document whose lines
// carry several situations gives the highest; one without any has no row.
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"

namespace {

constexpr int kISS = 3;

class TnFisDPListarLctoFisISS : public TnDMPowerParam {
 public:
  explicit TnFisDPListarLctoFisISS(TComponent* owner) : TnDMPowerParam(owner) {
    for (const char* p : {"pListarSaida", "pListarEntradaRet", "pListarEntrada"}) DeclareParam(p, ParamKind::Flag, "0");
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Integer);
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareResult("nClientDataSet", {{"ORIGEM", ftString, 1}, {"CHAVELCTOFIS", ftFloat}, {"CST", ftInteger}});
  }

 protected:
  void Calcular() override {
    const String where =
        " where X.CODIGOEMPRESA = :pCodigoEmpresa and X.CODIGOESTAB = :pCodigoEstab and X.DATALCTOFIS between "
        ":pDataInicial and :pDataFinal";
    String sql;
    auto add = [&](const String& part) { sql += (sql.empty() ? "" : " union all ") + part; };
    const String iss = " and X.TIPOIMPOSTO = " + IntToStr(kISS);
    if (Flag("pListarSaida"))
      add("select 'B' as ORIGEM, X.CHAVELCTOFISSAI as CHAVELCTOFIS, max(X.CSTISS) as CST from LCTOFISSAICFOP X" +
          where + iss + " and X.CSTISS is not null group by X.CHAVELCTOFISSAI");
    if (Flag("pListarEntradaRet"))
      add("select 'C' as ORIGEM, X.CHAVELCTOFISENTRETIDO as CHAVELCTOFIS, X.CSTISS as CST from LCTOFISENTRETIDO X" +
          where + " and X.CSTISS is not null");
    if (Flag("pListarEntrada"))
      add("select 'A' as ORIGEM, X.CHAVELCTOFISENT as CHAVELCTOFIS, max(X.CSTISS) as CST from LCTOFISENTCFOP X" +
          where + iss + " and X.CSTISS is not null group by X.CHAVELCTOFISENT");
    if (sql.empty()) return;
    LoadQuery(
        "nClientDataSet", "select * from (" + sql + ") T order by ORIGEM, CHAVELCTOFIS",
        VarArrayOf({Integer("pCodigoEmpresa"), Integer("pCodigoEstab"), Date("pDataInicial"), Date("pDataFinal")}));
    ResultCursor("nClientDataSet")->SetIndexFieldNames("ORIGEM;CHAVELCTOFIS");
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPListarLctoFisISS(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPListarLctoFisISS", Create), true);

}  // namespace
