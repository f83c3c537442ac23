// The ISSQN statement: the closed ISSQN periods (tax type 2) of each row's company, the module's lines for them
// and the period text written for every company printed.
#include "reports/declarations/IssqnStatement/IssqnStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"

namespace {

// Each establishment row goes through the same path: its closed periods are looked up, the module
// computes over their date span, and the run prints the lines. The run and the module are built
// once, before the loop, so each row with periods overwrites the module's company, establishment
// and date parameters before calling it again.
constexpr int kISSQN = 2;

}  // namespace

TIssqnStatement::TIssqnStatement(TnrwReport* rep) : TnrwBaseDll(rep), FPeriodos(this) {}

TIssqnStatement::~TIssqnStatement() = default;

void TIssqnStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  const int total = main->RecordCount();
  TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  TField* fldEstab = main->FieldByName("CODIGOESTAB");

  TnPeriodStatementRun run(this, FPeriodos);
  std::unique_ptr<TnDMPowerParam> modulo(TnDMPowerParam::Criar("TnFisDPGerarISSQN"));
  TnpqPowerParam* p = modulo->Params();
  p->Param("pDetalhar")->SetValue(run.Detalhar ? "1" : "0");

  int feitos = 0;
  for (; !main->Eof(); main->Next()) {
    FPeriodos.NovaEmpresa();
    // A true result ends the whole run. The count rises before the period lookup, so rows that
    // print nothing still move the progress.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    run.Cabecalho->SetCodigoEstab(fldEstab->AsString());
    run.Cabecalho->Executar(fldEmpresa->AsInteger());
    // Without a closed ISSQN period there is no date span to give the module, so the row is
    // skipped.
    if (!FPeriodos.BuscarPeriodoApurado(kISSQN)) continue;

    TnClientDataSet* periodo = FPeriodos.cdsPeriodoApurado();
    p->Param("pCompetenciaIni")->SetValue(periodo->FieldByName("DATAINICIAL")->AsString());
    p->Param("pCompetenciaFim")->SetValue(periodo->FieldByName("MAIOR_DATA")->AsString());
    p->Param("pCodigoEmpresa")->SetValue(fldEmpresa->AsString());
    p->Param("pCodigoEstab")->SetValue(fldEstab->AsString());
    modulo->Executar();
    TnClientDataSet* dados = modulo->ResultCursor("cdsDados");
    if (!dados->IsEmpty()) run.ImprimirEmpresa(dados);
  }
}

FISREP_REPORT_CLASS(TIssqnStatement)
