// The ICMS blocks of RS: the normal regime (quadros B and C of the monthly return, the ICMS paid of its annex X and
// the other and complementary operations) and the simplified one (its statement, the amounts due by due date and
// the operations).
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/modules/DMPowerParam.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

void TMonthlyClosingMap::ImprimirICMSRS() {
  if (!OpcaoICMSDoEstado("RS") || AnsiUpperCase(RegimeOpcao()) != "NORMAL" || !ExistePeriodoApurado(1)) return;
  if (!FDMICMSRS) FDMICMSRS = CriarModulo("TnFisDPGerarICMSRS");
  TnpqPowerParam* p = FDMICMSRS->Params();
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
  // The quadros as the assessment's items, not the return's.
  p->Param("pMapa")->SetAsString("1");
  FDMICMSRS->Executar();

  FCabecalhoImpresso = false;
  RepParam("RSubTitulo", "IMPOSTOS ESTADUAIS - ICMS/RS - NORMAL");
  FDetalheCabecalho = 12;
  ImprimirQuadroRS("B", "Apuração do ICMS", false);
  ImprimirAnexoXRS();
  ImprimirOutrasOperacoes(1501, 1548, curOutraOperacaoRS, "OUTRAOPERACAOICMSRS", "");
  ImprimirOperacoesComplementares(1501, 1548);
  ImprimirQuadroRS("C", "Informações Econômicas", true);
  FinalizarBloco();
}

void TMonthlyClosingMap::ImprimirQuadroRS(const String& quadro, const String& descricao, bool separar) {
  TnClientDataSet* c = Resultado(*FDMICMSRS, "cdsQuadro" + quadro);
  FiltroDesligado desligar{c};
  auto literal = [](int codigo) { return Nutil::ValorParaFiltro(codigo); };
  // Quadro B prints only when something besides its two balances to carry is positive.
  c->SetFilter(quadro == "B" ? "Valor > 0 and Codigo <> " + literal(1526) + " and Codigo <> " + literal(1527)
                             : String("Valor > 0"));
  c->SetFiltered(true);
  if (c->IsEmpty()) return;
  if (quadro == "C")
    c->SetFilter("(Valor > 0) and (Codigo = " + literal(1535) + " or " + " Codigo = " + literal(1536) + " or " +
                 " Codigo = " + literal(1537) + " or " + " Codigo = " + literal(1538) + ")");
  else
    c->SetFilter("Valor > 0");
  if (c->IsEmpty()) return;

  RepParam("RTexto", "Quadro " + quadro + (descricao.empty() ? String() : " - " + descricao));
  // The quadro's own heading, not the annex's the block may have printed before it.
  FDetalheCabecalho = 12;
  if (!Rep()->CSLContinuo() && !Rep()->CanPrintSection(11)) {
    RepEndOfPage(true);
  } else if (FCabecalhoImpresso) {
    if (separar) ImprimirTituloVazio();
    ImprimirCabecalhoColunas(FDetalheCabecalho);
  } else {
    IniciarBloco();
  }
  TField* seq = c->FieldByName("Seq");
  TField* descr = c->FieldByName("Descr");
  TField* valor = c->FieldByName("Valor");
  for (c->First(); !c->Eof(); c->Next()) {
    // Line 32 of quadro C is a count: its value prints as a plain number.
    const bool formatar = !(quadro == "C" && seq->AsString() == "32");
    ImprimirLinhaValor(seq->AsString() + "  " + descr->AsString(), valor->AsFloat(), formatar);
  }
}

void TMonthlyClosingMap::ImprimirAnexoXRS() {
  TnClientDataSet* c = Resultado(*FDMICMSRS, "cdsAnexoX");
  if (c->IsEmpty()) return;
  RepParam("RSubTitulo", "Discriminação ICMS Recolhido, Inclusive Saldo Devedor Acumulado");
  IniciarBlocoSecao(34);
  double proprio = 0, st = 0;
  TField* fProprio = c->FieldByName("ICMSPROPRIO");
  TField* fST = c->FieldByName("ICMSSUBTRIBUT");
  for (c->First(); !c->Eof(); c->Next()) {
    RepParam("R1", c->FieldByName("DATAINICIAL")->AsString());
    RepParam("R2", c->FieldByName("DATAFINAL")->AsString());
    RepParam("R3", c->FieldByName("DATAVENCIMENTO")->AsString());
    RepParam("R4", Valor(fProprio->AsFloat()));
    RepParam("R5", Valor(fST->AsFloat()));
    RepParam("R6", c->FieldByName("INSCRESTAD")->AsString());
    RepPrintSection(35);
    proprio += fProprio->AsFloat();
    st += fST->AsFloat();
  }
  if (c->RecordCount() <= 1) return;
  RepParam("R1", "*** Total:");
  RepParam("R2", "");
  RepParam("R3", "");
  RepParam("R4", Valor(proprio));
  RepParam("R5", Valor(st));
  RepParam("R6", "");
  RepPrintSection(35);
}

void TMonthlyClosingMap::ImprimirICMSRSSimples() {
  if (!OpcaoICMSDoEstado("RS") || AnsiUpperCase(RegimeOpcao()) != "SIMPLES" || !ExistePeriodoApurado(1)) return;
  if (!FDMICMSRSSimples) {
    FDMICMSRSSimples = CriarModulo("TnFisDPGerarICMSRSSimples");
    FDMICMSRSSimples->Params()->Param("pDetalhar")->SetAsInteger(0);
  }
  TnpqPowerParam* p = FDMICMSRSSimples->Params();
  p->Param("pCompetenciaIni")->SetAsString(FormatDateTime("dd/mm/yyyy", FDataInicial));
  p->Param("pCompetenciaFim")->SetAsString(FormatDateTime("dd/mm/yyyy", FDataFinal));
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
  FDMICMSRSSimples->Executar();
  // The option's tax code and variation, read before the blocks below move the register.
  const String imposto = cdsOpcaoTributaria->FieldByName("CODIGOIMPOSTO")->AsString() + "/" +
                         cdsOpcaoTributaria->FieldByName("VARIACAOIMPOSTO")->AsString();

  FCabecalhoImpresso = false;
  ImprimirDadosProvedor("DEMONSTRATIVO -ICMS/RS - SIMPLES", "", Resultado(*FDMICMSRSSimples, "cdsDados"), true, false,
                        "", 0);
  ImprimirLinhaSeparadora(false);
  FCabecalhoImpresso = false;
  RepParam("RSubTitulo", "IMPOSTOS ESTADUAIS - ICMS/RS - SIMPLES");
  TnClientDataSet* icms = Resultado(*FDMICMSRSSimples, "cdsICMS");
  if (!icms->IsEmpty()) {
    FDetalheCabecalho = 36;
    IniciarBloco();
  }
  for (icms->First(); !icms->Eof(); icms->Next()) {
    RepParam("R1", imposto);
    RepParam("R2", icms->FieldByName("DATAVENCIMENTO")->AsString());
    RepParam("R3", Valor(icms->FieldByName("VALORPROPRIO")->AsFloat()));
    RepParam("R4", Valor(icms->FieldByName("VALORST")->AsFloat()));
    RepPrintSection(37);
  }
  ImprimirOutrasOperacoes(1400, 1453, curOutraOperacaoRSSimples, "OUTRAOPERACAOICMSRS", "");
  ImprimirOperacoesComplementares(1400, 1453);
  FinalizarBloco();
}
