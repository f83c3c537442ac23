// The ISSQN statement: the closed ISSQN periods (tax type 2) of each row's company, the module's lines for them
// and the period text written for every company printed.
#include "reports/declarations/IssqnStatement/IssqnStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"

namespace {

constexpr int kISSQN = 2;

int Inteiro(TnrwBaseDll* r, const char* nome) { return StrToInt(Trim(r->RepParam(nome))); }

}  // namespace

TIssqnStatement::TIssqnStatement(TnrwReport* rep) : TnrwBaseDll(rep), FPeriodos(this) {}

TIssqnStatement::~TIssqnStatement() = default;

void TIssqnStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  const int total = main->RecordCount();
  TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  TField* fldEstab = main->FieldByName("CODIGOESTAB");

  TDateTime inicio, fim;
  TnPeriodStatement::LerPeriodo(this, inicio, fim);
  FPeriodos.FImpFichaIndiv = Inteiro(this, "pImpFichaIndiv") == 1;
  const bool detalhar = Inteiro(this, "pDetalhar") == 1;
  const bool individual = Inteiro(this, "pImpressaoIndividual") == 1;

  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, individual, false, true, Variant(Null), -1,
                                                      -1, -1, "", "", false);
  FPeriodos.Instalar();
  struct Limpeza {
    TIssqnStatement* Self;
    ~Limpeza() {
      Self->FPeriodos.NovaEmpresa();
      Self->FCabecalho.reset();
      if (Self->Rep()->OnAfterSection.Object() == &Self->FPeriodos) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};

  std::unique_ptr<TnDMPowerParam> modulo(TnDMPowerParam::Criar("TnFisDPGerarISSQN"));
  TnpqPowerParam* p = modulo->Params();
  p->Param("pDetalhar")->SetValue(detalhar ? "1" : "0");

  bool primeira = true;
  int feitos = 0;
  for (; !main->Eof(); main->Next()) {
    FPeriodos.NovaEmpresa();
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    FCabecalho->SetCodigoEstab(fldEstab->AsString());
    FCabecalho->Executar(fldEmpresa->AsInteger());
    if (!FPeriodos.BuscarPeriodoApurado(kISSQN)) continue;

    TnClientDataSet* periodo = FPeriodos.cdsPeriodoApurado();
    p->Param("pCompetenciaIni")->SetValue(periodo->FieldByName("DATAINICIAL")->AsString());
    p->Param("pCompetenciaFim")->SetValue(periodo->FieldByName("MAIOR_DATA")->AsString());
    p->Param("pCodigoEmpresa")->SetValue(fldEmpresa->AsString());
    p->Param("pCodigoEstab")->SetValue(fldEstab->AsString());
    modulo->Executar();
    TnClientDataSet* dados = modulo->ResultCursor("cdsDados");
    if (dados->IsEmpty()) continue;

    if (!primeira) {
      RepEndOfPage(true);
      Rep()->SetPageNo(0);
    }
    FPeriodos.ColunasDoCursor(dados, YearOf(inicio));
    // Every company's own period text (the first company's would otherwise head them all).
    RepParam("pPeriodo", FPeriodos.TextoPeriodo(inicio, fim));
    FPeriodos.ImprimirLinhas(dados);
    primeira = false;
  }
}

FISREP_REPORT_CLASS(TIssqnStatement)
