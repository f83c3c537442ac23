// "TnFisDPListarDemoCalcValorAdicionado": the entries and exits of a range by CFOP, for the value added of the
// establishment (or of the company with "pListarPorEmpresa" 1): the accounting value of the ICMS lines, whether the
// CFOP enters the value-added base (CFOP.ENTRABASEVALORADICIONAL: 1 or unset yes, 2 excluded) and, for the CFOPs
// that enter it, the part of each line excluded all the same (the line's VALOREXVALORADICIONAL; 0 with
// "pCalcularVlrAdicional" 0), with the text of the CFOP's value-added rule (CFOP.REGRABASEEXVALORADICIONAL).
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/modules/DMPowerParam.h"
#include "host/modules/tot/internal/Sides.h"

namespace {

using lctofistotal_internal::Side;

class TnFisDPListarDemoCalcValorAdicionado : public TnDMPowerParam {
 public:
  explicit TnFisDPListarDemoCalcValorAdicionado(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pListarPorEmpresa", ParamKind::Integer, "0");
    DeclareParam("pCalcularVlrAdicional", ParamKind::Integer, "1");
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Text);
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareResult("nClientDataSet", {{"ORIGEM", ftString, 1},
                                     {"CODIGOCFOP", ftInteger},
                                     {"DESCRCFOP", ftString, 100},
                                     {"REGRABASEEXVALORADICIONADO", ftString, 200},
                                     {"VALORCONTABIL", ftFloat},
                                     {"OUTRASEXCLUSOES", ftFloat},
                                     {"ENTRABASEVALORADICIONAL", ftInteger}});
  }

 protected:
  void Calcular() override {
    const String estab = Integer("pListarPorEmpresa") == 1
                             ? String()
                             : Nutilinclusao::FilterInterval("LC.CODIGOESTAB", Param("pCodigoEstab"),
                                                             Nutilinclusao::tiExato, true, static_cast<int>(ftInteger));
    const String outras = Integer("pCalcularVlrAdicional", 1) == 0 ? String("0") : String("LC.VALOREXVALORADICIONAL");
    String sql;
    for (const Side* lado : {&lctofistotal_internal::kSaidas, &lctofistotal_internal::kEntradas}) {
      if (!sql.empty()) sql += " union all ";
      sql += String("select '") + lado->Origem +
             "' as ORIGEM, LC.CODIGOCFOP, min(C.DESCRCFOP) as DESCRCFOP, "
             "min(C.REGRABASEEXVALORADICIONAL) as REGRABASEEXVALORADICIONADO, sum(LC.VALORCONTABIL) as VALORCONTABIL, "
             "sum(case when coalesce(C.ENTRABASEVALORADICIONAL, 1) = 2 then 0 else " + outras + " end) as "
             "OUTRASEXCLUSOES, coalesce(C.ENTRABASEVALORADICIONAL, 1) as ENTRABASEVALORADICIONAL from " +
             lado->Lines +
             " LC left join CFOP C on C.CODIGOEMPRESA = LC.CODIGOEMPRESA and C.CODIGOESTAB = LC.CODIGOESTAB and "
             "C.CODIGOCFOP = LC.CODIGOCFOP where LC.CODIGOEMPRESA = :pCodigoEmpresa and LC.DATALCTOFIS between "
             ":pDataInicial and :pDataFinal and LC.TIPOIMPOSTO = 1" +
             estab + " group by LC.CODIGOCFOP, coalesce(C.ENTRABASEVALORADICIONAL, 1)";
    }
    LoadQuery("nClientDataSet", "select * from (" + sql + ") T order by ORIGEM desc, CODIGOCFOP",
              VarArrayOf({Integer("pCodigoEmpresa"), Date("pDataInicial"), Date("pDataFinal")}));
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPListarDemoCalcValorAdicionado(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPListarDemoCalcValorAdicionado", Create), true);

}  // namespace
