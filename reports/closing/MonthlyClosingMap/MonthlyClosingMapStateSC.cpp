// The ICMS block of SC: the DIME's quadros of the establishment's regime, quadros 9, 10 and 12, the other
// operations, the count of code 904 and the complementary operations.
#include <cstring>
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

namespace {

// A regime by the leading text of its name, upper-cased, in the order the names are told apart ("SIMPLES N"
// before "SIMPLES"): the sub-title and the quadros it prints.
struct RegimeSC {
  const char* Inicio;
  const char* Subtitulo;
  std::vector<std::pair<const char*, const char*>> Quadros;
};

const RegimeSC kRegimesSC[] = {
    {"SIMPLES N", "IMPOSTOS ESTADUAIS - ICMS/SC - REGIME SIMPLES NACIONAL", {}},
    {"SIMPLES", "IMPOSTOS ESTADUAIS - ICMS/SC - REGIME SIMPLES", {{"cdsQuadro6", "DIME - Quadro 6"}}},
    {"NORMAL",
     "IMPOSTOS ESTADUAIS - ICMS/SC - REGIME NORMAL",
     {{"cdsQuadro4", "DIME - Quadro 4"}, {"cdsQuadro5", "DIME - Quadro 5"}}},
    {"BARES", "IMPOSTOS ESTADUAIS - ICMS/SC - REGIME BARES E RESTAURANTES", {{"cdsQuadro7", "DIME - Quadro 7"}}},
    {"ESTIMATIVA", "IMPOSTOS ESTADUAIS - ICMS/SC - REGIME ESTIMATIVA FISCAL", {{"cdsQuadro8", "DIME - Quadro 8"}}},
};

}  // namespace

void TMonthlyClosingMap::ImprimirICMSSC() {
  if (!OpcaoICMSDoEstado("SC") || !ExistePeriodoApurado(1)) return;
  const String regime = AnsiUpperCase(RegimeOpcao());
  if (!FDMICMSSC) FDMICMSSC = CriarModulo("TnFisDPGerarDIME");
  TnpqPowerParam* p = FDMICMSSC->Params();
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
  FDMICMSSC->Executar();

  FCabecalhoImpresso = false;
  auto quadro = [&](const char* cursor, const char* titulo) {
    ImprimirDadosProvedor(RepParam("RSubTitulo"), titulo, Resultado(*FDMICMSSC, cursor), true, false, "", 0);
  };
  for (const RegimeSC& r : kRegimesSC) {
    if (regime.compare(0, strlen(r.Inicio), r.Inicio) != 0) continue;
    RepParam("RSubTitulo", r.Subtitulo);
    // Simples Nacional has no quadro of its own: its title line opens the block.
    if (r.Quadros.empty()) {
      RepPrintSection(10);
      FCabecalhoImpresso = true;
    }
    for (const auto& [cursor, titulo] : r.Quadros) quadro(cursor, titulo);
    break;
  }
  quadro("cdsQuadro9", "DIME - Quadro 9");
  quadro("cdsQuadro10", "DIME - Quadro 10");
  ImprimirQuadro12SC();
  ImprimirOutrasOperacoes(567, 999, curOutraOperacaoSC, "OUTRAOPERACAOICMSSC", "");
  if (FCabecalhoImpresso) {
    TnClientDataSet* q0 = Resultado(*FDMICMSSC, "cdsQuadro0");
    q0->SetIndexFieldNames("CODIGO");
    if (q0->FindKey({904})) {
      const int quantidade = q0->FieldByName("VALOR")->AsInteger();
      if (quantidade > 0) ImprimirLinhaValor(q0->FieldByName("DESCR")->AsString(), quantidade, false);
    }
  }
  ImprimirOperacoesComplementares(567, 999);
  FinalizarBloco();
}

void TMonthlyClosingMap::ImprimirQuadro12SC() {
  TnClientDataSet* c = Resultado(*FDMICMSSC, "cdsQuadro12");
  if (c->IsEmpty()) return;
  FDetalheCabecalho = 32;
  if (!Rep()->CSLContinuo() && !Rep()->CanPrintSection(11)) {
    RepEndOfPage(true);
  } else if (FCabecalhoImpresso) {
    ImprimirTituloVazio();
    ImprimirLinhaValor("DIME - Quadro 12", 0, true);
    RepPrintSection(32);
  } else {
    // No quadro before it printed: the block opens with the quadro's name in its title, so that its lines never
    // print without title and heading.
    RepParam("RSubTitulo", RepParam("RSubTitulo") + " - Quadro 12");
    IniciarBloco();
  }
  const String periodo = FormatFloat("00", DayOf(FDataInicial)) + " a " + FormatDateTime("dd/mm/yyyy", FDataFinal);
  for (c->First(); !c->Eof(); c->Next()) {
    RepParam("R1", c->FieldByName("ORIGEM")->AsString());
    RepParam("R2", periodo);
    RepParam("R3", c->FieldByName("CODIGORECEITA")->AsString());
    RepParam("R4", c->FieldByName("CLASSEVENCIMENTO")->AsString());
    RepParam("R5", c->FieldByName("DATAVENCIMENTO")->AsString());
    RepParam("R6", c->FieldByName("NUMEROACORDO")->AsString());
    RepParam("R7", Valor(c->FieldByName("VALOR")->AsFloat()));
    RepPrintSection(33);
  }
}
