// The ICMS assessment book of MT on the TOTALCFOP family unit: its module, its other operations and debits, and
// the set-up check of its establishments.
#include "reports/assessment/IcmsAssessmentBookMT/IcmsAssessmentBookMT.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/fiscal/Nutilicmsmt_u.h"

TIcmsAssessmentBookMT::TIcmsAssessmentBookMT(TnrwReport* rep)
    : TAssessmentBookTotalCFOP(rep, assessment::Perfil("MT"), "TnFisDPGerarICMSMT", "FI-ICMSMTFIEF") {}

String TIcmsAssessmentBookMT::GetSQLOutraOperacao() {
  // Other debits (29705), reversed credits (29710) and other credits (29725).
  return "SELECT CODIGOOPERACAOFIS, VALOROUTRAOPERACAOFIS, OBSERVOUTRAOPERACAOFIS FROM OUTRAOPERACAOICMSMT WHERE "
         "CODIGOEMPRESA = :CODIGEMPRESA AND CODIGOESTAB = :CODIGOESTAB AND DATALCTOFIS BETWEEN :DATAINICIAL AND "
         ":DATAFINAL AND (CODIGOOPERACAOFIS = " +
         Nutil::ValorParaSQL(Variant(29725.0), ftFloat) +
         " OR  CODIGOOPERACAOFIS = " + Nutil::ValorParaSQL(Variant(29705.0), ftFloat) +
         " OR  CODIGOOPERACAOFIS = " + Nutil::ValorParaSQL(Variant(29710)) + ") ORDER BY CODIGOOPERACAOFIS";
}

void TIcmsAssessmentBookMT::VerificarOptanteICMSMT() {
  TnClientDataSet* main = DataSet();
  TnUtilICMSMT* opcao = Nutilicmsmt_u::ControleICMSMT();
  for (main->First(); !main->Eof(); main->Next()) {
    opcao->SetCodigoEmpresa(main->FieldByName("CodigoEmpresa")->AsInteger());
    opcao->SetCodigoEstab(main->FieldByName("CodigoEstab")->AsInteger());
    opcao->SetDataFinal(FDataFinal);
    if (!opcao->EhOptanteICMSMT())
      throw Exception("Estabelecimento " + main->FieldByName("NomeEstab")->AsString() +
                      ", não está configurada para apurar ICMS/MT!");
  }
  // Back on the first row: the terms take each establishment's own activity dates.
  main->First();
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookMT)
