// The ICMS block of PR: the debit and credit quadros of the establishment's regime, one payment line per assessed
// period of the month with its due date, and the other and complementary operations.
#include <algorithm>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/fiscal/OpcaoDatada.h"
#include "host/modules/DMPowerParam.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

namespace {

String FaixaCodigos(int de, int ate) {
  return "CODIGO >= " + Nutil::ValorParaFiltro(de) + " and " + "CODIGO <= " + Nutil::ValorParaFiltro(ate);
}

}  // namespace

void TMonthlyClosingMap::ImprimirICMSPR() {
  if (!OpcaoICMSDoEstado("PR") || !ExistePeriodoApurado(1)) return;
  if (!FDMICMSPR) {
    FDMICMSPR = CriarModulo("TnFisDPGerarICMSPR");
    FDMICMSPR->Params()->Param("pDetalhar")->SetAsInteger(0);
  }
  TnpqPowerParam* p = FDMICMSPR->Params();
  p->Param("pCompetenciaIni")->SetAsDate(FDataInicial);
  p->Param("pCompetenciaFim")->SetAsDate(FDataFinal);
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
  // A column per assessed period of the month rather than one for the month.
  p->Param("pMapa")->SetAsString("1");
  FDMICMSPR->Executar();
  TnClientDataSet* dados = Resultado(*FDMICMSPR, "cdsDados");
  if (dados->IsEmpty()) return;

  FCabecalhoImpresso = false;
  const String regime = AnsiUpperCase(RegimeOpcao());
  auto quadro = [&](const char* titulo, int de, int ate) {
    ImprimirDadosProvedor(RepParam("RSubTitulo"), titulo, dados, true, false, FaixaCodigos(de, ate), 0);
  };
  if (regime.compare(0, 6, "NORMAL") == 0) {
    RepParam("RSubTitulo", "IMPOSTOS ESTADUAIS - ICMS/PR - NORMAL");
    quadro("Quadro 9 - Débitos ICMS", 1633, 1680);
    quadro("Quadro 10 - Crédito ICMS", 1690, 1699);
  } else if (regime.compare(0, 7, "SIMPLES") == 0) {
    RepParam("RSubTitulo", "IMPOSTOS ESTADUAIS - ICMS/PR - SIMPLES");
    quadro("Quadro 8 - Débitos ICMS", 1640, 1676);
  }
  ImprimirRecolhimentoPR();
  ImprimirOutrasOperacoes(1630, 1726, curOutraOperacaoPR, "OUTRAOPERACAOICMSPR", "");
  ImprimirOperacoesComplementares(1630, 1726);
  FinalizarBloco();
}

// The periodicity of the ICMS option as its text: the payment of each period stands in its own column of the
// module's rows, the first of three for ten-day periods, of two for fortnights, the last for a month.
String TMonthlyClosingMap::PeriodicidadeICMS(int periodo) {
  return periodo == 1 ? "DECENDIAL" : periodo == 2 ? "QUINZENAL" : periodo == 3 ? "MENSAL" : "";
}

void TMonthlyClosingMap::ImprimirRecolhimentoPR() {
  // The option's values, before the look-ups below move the register.
  LocalizarOpcao(1);
  // The register's ICMS row does not carry the periodicity: it comes from the PR option in force.
  TnUtilOpcaoDatada opcaoPR("OPCAOICMSPR", "DATAICMSPR");
  opcaoPR.SetCodigoEmpresa(FCodigoEmpresa);
  opcaoPR.SetCodigoEstab(FCodigoEstab);
  opcaoPR.SetDataOpcao(FDataFinal);
  const int periodo = cdsOpcaoTributaria->FieldByName("PERIODOAPURACAO")->IsNull()
                          ? opcaoPR.ValorInteiro("PERIODOAPURACAO")
                          : cdsOpcaoTributaria->FieldByName("PERIODOAPURACAO")->AsInteger();
  const int codigo = cdsOpcaoTributaria->FieldByName("CODIGOIMPOSTO")->AsInteger();
  const int variacao = cdsOpcaoTributaria->FieldByName("VARIACAOIMPOSTO")->AsInteger();

  TnClientDataSet* dados = Resultado(*FDMICMSPR, "cdsDados");
  struct Desfazer {
    TnClientDataSet* c;
    ~Desfazer() {
      c->SetFiltered(false);
      c->SetFilter("");
      c->SetIndexFieldNames("");
    }
  } desfazer{dados};
  dados->SetIndexFieldNames("CODIGO");
  dados->SetFilter(FaixaCodigos(1700, 1701));
  dados->SetFiltered(true);
  if (dados->IsEmpty()) return;
  AbrirTotaisDiarios(1630, 1726, curTotalICMSPR, "TOTALICMSPR");
  if (curTotalICMSPR->IsEmpty()) return;
  AbrirVencimentosImposto(codigo, variacao);
  if (curImpostoVcto->IsEmpty()) return;

  const String texto = PeriodicidadeICMS(periodo).substr(0, 3);
  const int ultima = dados->FieldCount() - 1;
  int coluna = texto == "DEC" ? ultima - 2 : texto == "QUI" ? ultima - 1 : ultima;
  bool iniciado = false;
  for (curTotalICMSPR->First(); !curTotalICMSPR->Eof(); curTotalICMSPR->Next()) {
    LimparParametros();
    const double valor = dados->FindKey({1701}) ? dados->Fields(coluna)->AsFloat() : 0;
    if (valor > 0) {
      if (!iniciado) {
        // The heading's captions are the payment's, whatever block used the section before.
        const char* const legendas[] = {"Imposto", "Vencimento", "Valor", "", ""};
        for (int i = 0; i < 5; ++i) RepParam("C" + IntToStr(i + 1), legendas[i]);
        IniciarBlocoColunas38();
      }
      iniciado = true;
      RepParam("R1", IntToStr(codigo) + "/" + IntToStr(variacao));
      if (curImpostoVcto->FindKey({curTotalICMSPR->Fields(ixTI_DataTotal)->AsDateTime()}))
        RepParam("R2", curImpostoVcto->Fields(ixIV_VencimentoQuota1)->AsString());
      RepParam("R3", Valor(valor));
      RepPrintSection(39);
    }
    if (periodo == 1 || periodo == 2) coluna = std::min(coluna + 1, ultima);
  }
}
