// The ICMS assessment book of MA on the TOTALCFOP family unit: its module, its CFOP query and its debits.
#include "reports/assessment/IcmsAssessmentBookMA/IcmsAssessmentBookMA.h"

#include "frame/nrwBaseDllReg.h"

TIcmsAssessmentBookMA::TIcmsAssessmentBookMA(TnrwReport* rep)
    : TAssessmentBookTotalCFOP(rep, assessment::Perfil("MA"), "TnFisDPGerarICMSMA", "FI-ICMSMAFIEF") {}

String TIcmsAssessmentBookMA::GetSQLCFOP() const {
  return "select cast(CODIGOCFOP as varchar(10)) CODIGOCFOP, DESCRCFOP, ContaCtbLivro from CFOP where "
         "{CHARACTER_LENGTH(cast(codigocfop as varchar(10)))} = 4 and CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB "
         "  = :pCodigoEstab order by CODIGOCFOP";
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookMA)
