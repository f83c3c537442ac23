// The CFOP complement list: the operations of CFOPCOMPL, each with its accounting-fiscal table's description.
#include "reports/listings/CfopComplementList/CfopComplementList.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

// Adds the accounting-fiscal table as a third column to the listing that TCfopOperationList prints
// from CFOPCOMPL. AntesDasLinhas keeps the current company's tables loaded in curTabelaCtbFis, and
// TerceiraColuna looks each code up there, so the tables must be loaded before the first lookup.
TCfopComplementList::TCfopComplementList(TnrwReport* rep)
    : TCfopOperationList(rep, {"CFOPCOMPL", "CC", "CODIGOTABCTBFIS"}) {}

TCfopComplementList::~TCfopComplementList() = default;

void TCfopComplementList::ReleaseRun() {
  TCfopOperationList::ReleaseRun();
  curTabelaCtbFis.reset();
  // Resetting the company makes the next run load the tables again; otherwise a run starting with
  // the same company would look up in a released data set.
  FOldCodigoEmpresa = -1;
}

void TCfopComplementList::CarregarTabelaCtbFis() {
  if (listings::OpenOrRefresh(curTabelaCtbFis,
                              "select CODIGOTABCTBFIS ,DESCRTABCTBFIS from TABELACTBFIS  where CODIGOEMPRESA = "
                              ":CodigoEmpresa ",
                              VarArrayOf({FCodigoEmpresa}), "CODIGOTABCTBFIS"))
    ixTAB_DescrTabCtbFis = curTabelaCtbFis->FieldByName("DESCRTABCTBFIS")->Index();
}

void TCfopComplementList::AntesDasLinhas() {
  if (FOldCodigoEmpresa == FCodigoEmpresa) return;
  CarregarTabelaCtbFis();
  FOldCodigoEmpresa = FCodigoEmpresa;
}

void TCfopComplementList::TerceiraColuna(const String& codigo) {
  // An empty code has to leave here, since StrToInt would raise on it.
  if (codigo.empty()) {
    RepParam("RTabelaContabil", "");
    return;
  }
  const bool achou = curTabelaCtbFis->FindKey({StrToInt(codigo)});
  // A code the company has no table for prints alone, such as 99.
  RepParam(
      "RTabelaContabil",
      achou ? listings::CodeAndDescription(codigo, curTabelaCtbFis->Fields(ixTAB_DescrTabCtbFis)->AsString()) : codigo);
}

FISREP_REPORT_CLASS(TCfopComplementList)
