// The ICMS assessment book of SP: the module-fed run and movement of the family, the three quadros cut from
// cdsProp by operation code, and the family's ST and DIFAL/FCP pages, the ST quadros only when asked.
#include "reports/assessment/IcmsAssessmentBookSP/IcmsAssessmentBookSP.h"

#include <utility>
#include <vector>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/fiscal/Nutilicmssp_u.h"
#include "host/modules/DMPowerParam.h"

namespace {

using namespace assessment;

const LivroProvedor kLivroSP = {.Modulo = "TnFisDPGerarICMSSP",
                                .Colunas = {.Entradas = "cdsEntrada",
                                            .Saidas = "cdsSaida",
                                            .TipoRegistro = "TipoRegistro",
                                            .Pulados = {1, 4},
                                            .Codigo = "CodigoCFOP",
                                            .Contabil = "ValorContabil",
                                            .Base = "BaseCalculo",
                                            .ImpostoEntradas = "ValorImposto",
                                            .ImpostoSaidas = "ValorImposto",
                                            .Isentas = "ValorIsentas",
                                            .Outras = "ValorOutros"},
                                .MovimentoEntradas = "Entradas",
                                .MovimentoSaidas = "Saídas",
                                .CabecalhoDasSaidas = CabecalhoSaidas::SempreSalvoContinuo,
                                .SemMovimentoReguaQuadro = true,
                                .Cabecalho = {{chMovimento, {8, 14}}, {chQuadroRepetido, {10, 12}}}};

// The operation codes of each quadro, inclusive ranges.
struct Quadro {
  int Tipo;
  const char* Titulo;
  std::vector<std::pair<int, int>> Faixas;
};
const Quadro kQuadros[] = {
    {-1, "Crédito do Imposto", {{17025, 17050}, {17230, 17469}, {17520, 17549}}},
    {1, "Débito do Imposto", {{17005, 17020}, {17100, 17229}, {17470, 17519}}},
    {2, "Apuração dos Saldos", {{17055, 17070}, {17550, 17550}}},
};

const Quadro& QuadroDo(int tipo) {
  for (const Quadro& q : kQuadros)
    if (q.Tipo == tipo) return q;
  throw Exception("Quadro inexistente: " + IntToStr(tipo));
}

String Codigo(int v) { return Nutil::ValorParaFiltro(Variant(v), ftInteger); }

}  // namespace

TIcmsAssessmentBookSP::TIcmsAssessmentBookSP(TnrwReport* rep) : TAssessmentBookProvider(rep, Perfil("SP"), kLivroSP) {}

void TIcmsAssessmentBookSP::CriarModulosLivro() {
  // The other states' names are read before the walk when their ST quadros print.
  if (FImprimirApuracaoST) CriarCurEstado();
  TAssessmentBookProvider::CriarModulosLivro();
}

void TIcmsAssessmentBookSP::LiberarObjetosLivro() {
  cdsProp = nullptr;
  TAssessmentBookProvider::LiberarObjetosLivro();
}

void TIcmsAssessmentBookSP::ExecutarDMsLivro() {
  // The option in force at the end of the period as printed decides whether ST and IPI are deducted.
  TnUtilICMSSP* opcao = Nutilicmssp_u::ControleICMSSP();
  opcao->SetCodigoEmpresa(FCodigoEmpresa);
  opcao->SetCodigoEstab(FCodigoEstab);
  opcao->SetDataOpcao(FKit.FPeriodoFinal);
  // The module reads the assessed period as stored.
  FDM->Params()->Param("pDataInicialEspec")->SetAsDate(PeriodoDataInicial());
  FDM->Params()->Param("pDataFinalEspec")->SetAsDate(PeriodoDataFinal());
  SetParam(FDM, "pCodigoEmpresa", IntToStr(FCodigoEmpresa));
  SetParam(FDM, "pCodigoEstab", IntToStr(FCodigoEstab));
  FDM->Params()->Param("pDeduzSTeIPI")->SetAsBoolean(opcao->DeduzSTeIPI());
  FDM->Executar();
}

void TIcmsAssessmentBookSP::GetDMsLivro() {
  TAssessmentBookProvider::GetDMsLivro();
  cdsProp = Cursor(FDM, "cdsProp");
}

// No page end between the movement and the quadros: the credit quadro follows the entries, the debit quadro the
// exits, where they fit.
void TIcmsAssessmentBookSP::ImprimirMovimentoEApuracao() {
  VerificarPeriodoSemMovimento();
  if (!FEntradas->IsEmpty()) {
    ListarEntradas();
    ImprimirQuadro(-1);
  }
  if (!FSaidas->IsEmpty()) {
    ListarSaidas();
    ImprimirQuadro(1);
  }
  ImprimirApuracao();
}

String TIcmsAssessmentBookSP::FiltroQuadro(int tipo) {
  String filtro;
  for (const auto& [de, ate] : QuadroDo(tipo).Faixas)
    filtro += String(filtro.empty() ? "" : " or ") +
              (de == ate ? "(CodigoOperacao = " + Codigo(de) + ")"
                         : "(CodigoOperacao >= " + Codigo(de) + " and CodigoOperacao <= " + Codigo(ate) + ")");
  return filtro;
}

// No rule or total closes an SP quadro; a page break inside it repeats its title and rule.
void TIcmsAssessmentBookSP::ImprimirQuadro(int tipo) {
  if (cdsProp->IsEmpty()) return;
  const Quadro& q = QuadroDo(tipo);
  if (tipo == 2) RepParam("pTipoMovimento", "");
  cdsProp->SetFiltered(false);
  cdsProp->SetFilter(FiltroQuadro(tipo));
  ImprimirTituloApuracao(q.Titulo, chQuadroRepetido, false, 2);
  TField* descricao = cdsProp->FieldByName("Descricao");
  TField* valor = cdsProp->FieldByName("Valor");
  cdsProp->SetFiltered(true);
  for (cdsProp->First(); !cdsProp->Eof(); cdsProp->Next()) {
    RepParam("pTexto", descricao->AsString());
    RepParam("pValor", FormatarValor(valor->AsFloat()));
    RepPrintSection(FPerfil.SecQuadroLinha);
  }
  cdsProp->SetFiltered(false);
}

void TIcmsAssessmentBookSP::CarregarModulosST() {
  for (TnDMPowerParam* m : {FDMSubstTrib, FDMDifalFCP}) {
    SetParam(m, "pDataInicial", DateToStr(FKit.FPeriodoInicial));
    SetParam(m, "pDataFinal", DateToStr(FKit.FPeriodoFinal));
    m->Executar();
  }
}

void TIcmsAssessmentBookSP::ImprimirNomeQuadro(const String& titulo) {
  // A quadro of these pages repeats nothing under a page header, whatever came before it.
  FTipoCabecalho = chNenhum;
  TAssessmentBookProvider::ImprimirNomeQuadro(titulo);
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookSP)
