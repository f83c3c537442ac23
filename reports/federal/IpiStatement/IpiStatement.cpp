// The IPI statement: the closed IPI periods (tax type 10) of each row's company and the module's lines for them.
// The module's first competence stays the start of the range; its last follows the company's last closed period.
#include "reports/federal/IpiStatement/IpiStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"

namespace {

constexpr int kIPI = 10;

}  // namespace

TIpiStatement::TIpiStatement(TnrwReport* rep) : TnrwBaseDll(rep), FPeriodos(this) {}

TIpiStatement::~TIpiStatement() = default;

void TIpiStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  const int total = main->RecordCount();
  TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  TField* fldEstab = main->FieldByName("CODIGOESTAB");

  TnPeriodStatementRun run(this, FPeriodos);
  std::unique_ptr<TnDMPowerParam> modulo(TnDMPowerParam::Criar("TnFisDPGerarIPI"));
  TnpqPowerParam* p = modulo->Params();
  p->Param("pCompetenciaIni")->SetValue(DateToStr(run.Inicio));
  p->Param("pCompetenciaFim")->SetValue(DateToStr(run.Fim));
  p->Param("pDetalhar")->SetValue(run.Detalhar ? "1" : "0");

  int feitos = 0;
  for (; !main->Eof(); main->Next()) {
    FPeriodos.NovaEmpresa();
    if (!FPeriodos.BuscarPeriodoApurado(kIPI)) continue;
    TnClientDataSet* periodo = FPeriodos.cdsPeriodoApurado();
    p->Param("pCompetenciaFim")->SetValue(periodo->FieldByName("MAIOR_DATA")->AsString());
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    run.Cabecalho->SetCodigoEstab(fldEstab->AsString());
    run.Cabecalho->Executar(fldEmpresa->AsInteger());

    p->Param("pCodigoEmpresa")->SetValue(fldEmpresa->AsString());
    p->Param("pCodigoEstab")->SetValue(fldEstab->AsString());
    modulo->Executar();
    TnClientDataSet* dados = modulo->ResultCursor("cdsDados");
    if (!dados->IsEmpty()) run.ImprimirEmpresa(dados);
  }
}

FISREP_REPORT_CLASS(TIpiStatement)
