// The ICMS assessment book of TO: the family's run and blocks, the quadros of "TnFisDPGerarICMSTO" and the state
// debits of its own query.
#include "reports/assessment/IcmsAssessmentBookTO/IcmsAssessmentBookTO.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"

using assessment::FormatarValor;

TIcmsAssessmentBookTO::TIcmsAssessmentBookTO(TnrwReport* rep) : TAssessmentBookLater(rep, assessment::Perfil("TO")) {}

TIcmsAssessmentBookTO::~TIcmsAssessmentBookTO() { TIcmsAssessmentBookTO::LiberarObjetosLivro(); }

String TIcmsAssessmentBookTO::GetSQLDebitoEstadual() {
  return " SELECT  D.DATAVENCIMENTO,  D.CODIGOIMPOSTO,  D.VARIACAOIMPOSTO,  D.VALORDEBITO,  I.DESCRIMPOSTO  FROM "
         "DEBITOESTADUAL D  JOIN IMPOSTO I ON I.CODIGOIMPOSTO = D.CODIGOIMPOSTO                AND I.VARIACAOIMPOSTO = "
         "D.VARIACAOIMPOSTO  WHERE D.CODIGOEMPRESA = :CODIGOEMPRESA  AND D.CODIGOESTAB = :CODIGOESTAB  AND "
         "D.DATALCTOCTR BETWEEN :DATAINICIAL AND :DATAFINAL  AND D.CHAVEORIGEM = 'FI-ICMSTO2022'  ORDER BY  "
         "DATAVENCIMENTO,  CODIGOIMPOSTO,  VARIACAOIMPOSTO ";
}

// --- Modules ---

void TIcmsAssessmentBookTO::CriarModulosLivro() { FDM = assessment::CriarModulo("TnFisDPGerarICMSTO"); }

void TIcmsAssessmentBookTO::LiberarObjetosLivro() {
  cdsDados = nullptr;
  cdsDebitoEst.reset();
  Nutilform::DestruirDMDefinitivo(FDM);
}

void TIcmsAssessmentBookTO::ExecutarDMsLivro() {
  // The competence range is the period's own, not the one clipped to the activity.
  FDM->Params()->Param("pCompetenciaIni")->SetAsDate(PeriodoDataInicial());
  FDM->Params()->Param("pCompetenciaFim")->SetAsDate(PeriodoDataFinal());
  assessment::SetParam(FDM, "pCodigoEmpresa", IntToStr(FCodigoEmpresa));
  assessment::SetParam(FDM, "pCodigoEstab", IntToStr(FCodigoEstab));
  FDM->Executar();
}

void TIcmsAssessmentBookTO::GetDMsLivro() {
  cdsDados = assessment::Cursor(FDM, "cdsDados");
  CriarCurDebitoEstadual();
}

void TIcmsAssessmentBookTO::CriarCurDebitoEstadual() {
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, PeriodoDataInicial(), PeriodoDataFinal()});
  if (cdsDebitoEst)
    Nutildb::RefreshSQL(cdsDebitoEst.get(), valores);
  else
    cdsDebitoEst.reset(Nutildb::ExecutarSQL(GetSQLDebitoEstadual(), valores, false));
  // The variation too, so that debits due the same day for the same tax keep the query's order.
  cdsDebitoEst->SetIndexFieldNames("DATAVENCIMENTO;CODIGOIMPOSTO;VARIACAOIMPOSTO");
  cdsDebitoEst->First();
}

// --- Quadros and debits ---

void TIcmsAssessmentBookTO::ImprimirQuadro(const String& titulo, const std::vector<int>& codigos) {
  cdsDados->SetFilter(" CODIGO IN (" + Nfissfuncoes_u::MontarFiltroOperacao(codigos) + ")");
  cdsDados->SetFiltered(true);
  cdsDados->First();
  // The totals are stored once per assessed period, on its first day: its first month's column holds them all.
  TField* valor = cdsDados->FieldByName(UpperCase(Nfissfuncoes_u::NomeFieldMesAno(PeriodoDataInicial())));
  TAssessmentBookLater::ImprimirQuadro(cdsDados, titulo, cdsDados->FieldByName("DESCRICAO"), valor);
  cdsDados->SetFilter("");
  cdsDados->SetFiltered(false);
}

void TIcmsAssessmentBookTO::ImprimirApuracao() {
  ImprimirQuadro("Débitos do Imposto", {170001, 170004, 170005, 170006});
  ImprimirQuadro("Créditos dos Imposto", {170007, 170008, 170009, 170010, 170013});
  ImprimirQuadro("Apuração dos Saldos", {170011, 170014, 170015, 170016, 170020});
  TField* data = cdsDebitoEst->FieldByName("DataVencimento");
  TField* imposto = cdsDebitoEst->FieldByName("CodigoImposto");
  TField* valor = cdsDebitoEst->FieldByName("ValorDebito");
  ImprimirDebitosEstaduais(cdsDebitoEst.get(), [&] {
    RepParam("pNumero", imposto->AsString());
    RepParam("pData", data->AsString());
    RepParam("pValorInf", FormatarValor(valor->AsFloat()));
  });
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookTO)
