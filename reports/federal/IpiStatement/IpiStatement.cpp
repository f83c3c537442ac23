// The IPI statement: the closed IPI periods (tax type 10) of each row's company and the module's lines for them.
// The module's first competence stays the start of the range; its last follows the company's last closed period.
#include "reports/federal/IpiStatement/IpiStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"

namespace {

constexpr int kIPI = 10;

int Inteiro(TnrwBaseDll* r, const char* nome) { return StrToInt(Trim(r->RepParam(nome))); }

}  // namespace

TIpiStatement::TIpiStatement(TnrwReport* rep) : TnrwBaseDll(rep), FPeriodos(this) {}

TIpiStatement::~TIpiStatement() = default;

void TIpiStatement::ImprimirInterno() {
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
    TIpiStatement* Self;
    ~Limpeza() {
      Self->FPeriodos.NovaEmpresa();
      Self->FCabecalho.reset();
      if (Self->Rep()->OnAfterSection.Object() == &Self->FPeriodos) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};

  std::unique_ptr<TnDMPowerParam> modulo(TnDMPowerParam::Criar("TnFisDPGerarIPI"));
  TnpqPowerParam* p = modulo->Params();
  p->Param("pCompetenciaIni")->SetValue(DateToStr(inicio));
  p->Param("pCompetenciaFim")->SetValue(DateToStr(fim));
  p->Param("pDetalhar")->SetValue(detalhar ? "1" : "0");

  bool primeira = true;
  int feitos = 0;
  for (; !main->Eof(); main->Next()) {
    FPeriodos.NovaEmpresa();
    if (!FPeriodos.BuscarPeriodoApurado(kIPI)) continue;
    TnClientDataSet* periodo = FPeriodos.cdsPeriodoApurado();
    p->Param("pCompetenciaFim")->SetValue(periodo->FieldByName("MAIOR_DATA")->AsString());
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    FCabecalho->SetCodigoEstab(fldEstab->AsString());
    FCabecalho->Executar(fldEmpresa->AsInteger());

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

FISREP_REPORT_CLASS(TIpiStatement)
