// The state section of the month: the dispatcher of the ICMS blocks (or the SPED standard statement for an
// establishment whose ICMS is assessed with automatic codes), the protocol the state blocks share, the other-states
// block, the ICMS tax substitution by destination state, and the ISSQN block with the debit listings.
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

// --- Dispatcher and protocol ---

void TMonthlyClosingMap::ImprimirImpostosEstaduais() {
  // An establishment with automatic codes gets the single SPED statement in place of every state
  // block, never both.
  if (EhApuracaoICMSAutomatica()) {
    ImprimirDemonstrativoSPEDPadrao();
  } else {
    // Each block decides by the row's own state or ICMS option, so only one state's blocks print.
    ImprimirICMSRS();
    ImprimirICMSRSSimples();
    ImprimirICMSSC();
    ImprimirICMSPR();
    ImprimirICMSPA();
    ImprimirICMSAP();
    ImprimirICMSAL();
    ImprimirICMSPE();
    ImprimirICMSSP();
    ImprimirICMSRN();
    ImprimirICMSCE();
    ImprimirICMSPB();
    ImprimirICMSMG();
    ImprimirICMSMA();
    ImprimirICMSMT();
    ImprimirICMSRO();
    ImprimirICMSBA();
    ImprimirICMSRJ();
    ImprimirICMSGO();
    ImprimirICMSDF();
    ImprimirICMSES();
    ImprimirICMSMS();
    ImprimirICMSSE();
    // Unlike a block tied to the establishment's own state, this one goes by the tax option, whose
    // ESTADO must be "OT".
    ImprimirICMSOutrosEstados();
  }
  // Runs after either branch, because substitution is listed by destination state and has its own
  // checks for option and assessed period.
  ImprimirICMSSubstTributaria();
}

// Both conditions must hold: the establishment is in the given state and VerificarPeriodoICMS()
// returns false. Mind the negation: a true result there keeps the block from printing.
bool TMonthlyClosingMap::EstadoDoBloco(const char* estado) {
  return FSiglaEstadoEstab == estado && !VerificarPeriodoICMS();
}

// The option is located first, and the short circuit keeps ESTADO from being read when there is
// none.
bool TMonthlyClosingMap::OpcaoICMSDoEstado(const char* estado) {
  return LocalizarOpcao(1) && cdsOpcaoTributaria->FieldByName("ESTADO")->AsString() == estado;
}

// Reads whatever row cdsOpcaoTributaria stands on, so the caller must have located the option
// beforehand, as the SPED statement does with LocalizarOpcao(1).
String TMonthlyClosingMap::RegimeOpcao() const { return cdsOpcaoTributaria->FieldByName("REGIMEAPURACAO")->AsString(); }

// Creates the module on the first call and keeps it in the caller's pointer, so later calls reuse
// it and ignore the class name. With dados true it sets the three common parameters and runs the
// module; with false the caller must do both. The returned reference lives only until the pointer
// is reset, for instance by LiberarEstaduais.
TnDMPowerParam& TMonthlyClosingMap::ExecutarModuloEstado(std::unique_ptr<TnDMPowerParam>& modulo,
                                                         const String& classe, bool dados) {
  if (!modulo) modulo = CriarModulo(classe);
  if (dados) {
    TnpqPowerParam* p = modulo->Params();
    p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
    p->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
    p->Param("pDataInicial")->SetAsDate(FDataInicial);
    modulo->Executar();
  }
  return *modulo;
}

// Opens a column listing inside a block in one of three ways: a page break when the report is not
// continuous and section 11 no longer fits, a blank title plus the column header when the block's
// header is already out, or a fresh block start otherwise. FDetalheCabecalho is set before the
// choice so that it already names the new section when the page breaks.
void TMonthlyClosingMap::IniciarBlocoSecao(int secao) {
  FDetalheCabecalho = secao;
  if (!Rep()->CSLContinuo() && !Rep()->CanPrintSection(11)) {
    RepEndOfPage(true);
  } else if (FCabecalhoImpresso) {
    ImprimirTituloVazio();
    ImprimirCabecalhoColunas(secao);
  } else {
    IniciarBloco();
  }
}

// Drops modules and cursors together; pointers still empty are unaffected. The next use creates
// the module or opens the query again. Datasets obtained from these modules must not be used after
// this call.
void TMonthlyClosingMap::LiberarEstaduais() {
  for (auto* m : {&FDMICMSAutoCod, &FDMICMSRS, &FDMICMSRSSimples, &FDMICMSSC, &FDMICMSPR, &FDMICMSPA, &FDMICMSAP,
                  &FDMICMSAL, &FDMICMSPE, &FDMICMSSP, &FDMICMSPB, &FDMICMSRN, &FDMICMSCE, &FDMICMSMG, &FDMICMSMA,
                  &FDMICMSBA, &FDMICMSDF, &FDMICMSES, &FDMICMSMS, &FDMICMSSE, &FDMICMSRO, &FDMICMSGO, &FDMICMSOutros,
                  &FDMISSQN, &FDMSubstTrib})
    m->reset();
  for (auto* c : {&curDebitoMunicipal, &curDebitoEstadual, &curOutraOperacaoOutros, &curOutraOperacaoST}) c->reset();
  for (auto* c : {&curOutraOperacaoRS, &curOutraOperacaoRSSimples, &curOutraOperacaoSC, &curOutraOperacaoPR,
                  &curTotalICMSPR, &curPeriodoICMSMT})
    c->reset();
}

// --- SPED standard statement ---

void TMonthlyClosingMap::ImprimirDemonstrativoSPEDPadrao() {
  // Passes false because this module needs more parameters than the common three; it must not run
  // until they are set below.
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSAutoCod, "TnFisDPDemonstrativoSPEDPadrao", false);
  TnpqPowerParam* p = m.Params();
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
  p->Param("pTipoApuracao")->SetAsString("1");
  p->Param("pIndSubApuracao")->SetAsString("1");
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  // The message does not return from the method; it is the empty E110 check below that ends it.
  if (Nutil::EhHttpExe() && !Nfissfuncoes_u::ExisteApuracaoPeriodo(FCodigoEmpresa, FCodigoEstab, 1, FDataInicial,
                                                                    FDataFinal))
    Rep()->MsgMensagem(1, "Não foi encontrado apuração para o período informado.");
  m.Executar();
  TnClientDataSet* e110 = Resultado(m, "nClientDataSetE110");
  if (e110->IsEmpty()) return;
  FCabecalhoImpresso = false;
  if (!LocalizarOpcao(1)) return;
  const String regime = AnsiUpperCase(RegimeOpcao());
  // Only the start of the upper-cased regime is compared, so "Simples Nacional" also gets the
  // SIMPLES title. A regime with neither prefix prints nothing.
  if (regime.substr(0, 6) == "NORMAL")
    RepParam("RSubTitulo", "IMPOSTOS ESTADUAIS - ICMS/" + FSiglaEstadoEstab + " - NORMAL");
  else if (regime.substr(0, 7) == "SIMPLES")
    RepParam("RSubTitulo", "IMPOSTOS ESTADUAIS - ICMS/" + FSiglaEstadoEstab + " - SIMPLES");
  else
    return;
  ImprimirRegistroSPED("Valores de Apuração (E110)", e110, 1);
  ImprimirRegistroSPED("Obrigações ICMS Recolhido ou a Recolher (E116)", e110, 4);
}

// Only registro 1 prints the cursor it is given. For other values the cursor merely has to be
// non-empty, and the rows come from the E116 dataset of FDMICMSAutoCod, which must therefore have
// run already.
void TMonthlyClosingMap::ImprimirRegistroSPED(const String& titulo, TnClientDataSet* cursor, int registro) {
  cursor->First();
  if (cursor->IsEmpty()) return;
  if (registro == 1) {
    RepParam("RTexto", titulo);
    FDetalheCabecalho = 12;
    RepPrintSection(10);
    RepPrintSection(12);
    FCabecalhoImpresso = true;
    for (; !cursor->Eof(); cursor->Next()) {
      RepParam("R1", cursor->Fields(0)->AsString() + " " + cursor->Fields(1)->AsString());
      // The third column is the value; a dataset with only two columns prints a blank instead of
      // reading past the last field.
      RepParam("R2", cursor->FieldCount() > 2 ? Valor(cursor->Fields(2)->AsFloat()) : String());
      RepPrintSection(13);
    }
    FinalizarBloco();
    return;
  }
  TnClientDataSet* e116 = Resultado(*FDMICMSAutoCod, "nClientDataSetE116");
  e116->First();
  ImprimirTituloVazio();
  if (e116->IsEmpty()) return;
  RepParam("R1", titulo);
  // The title borrows the value line's section, so R2 is cleared to keep an amount from standing
  // beside it.
  RepParam("R2", "");
  RepPrintSection(13);
  FDetalheCabecalho = 28;
  RepPrintSection(28);
  for (; !e116->Eof(); e116->Next()) {
    // The period comes from the map's own dates, so it is the same on every line: January 2026
    // gives "01 a 31/01/2026".
    RepParam("R1", FormatDateTime("dd", FDataInicial) + " a " + FormatDateTime("dd/mm/yyyy", FDataFinal));
    RepParam("R2", e116->Fields(0)->AsString());
    RepParam("R3", e116->Fields(2)->AsString());
    // Fields are read by position, and the amount is the second column although it prints last;
    // the E116 column order matters here.
    RepParam("R4", Valor(e116->Fields(1)->AsFloat()));
    RepPrintSection(29);
  }
  RepPrintSection(9);
}

// --- Debits, ISSQN and the other states ---

void TMonthlyClosingMap::AbrirDebitos(std::unique_ptr<TnClientDataSet>& cursor, const String& tabela) {
  // The order of these values must follow the order of the parameters in the query below, for the
  // first opening and for each refresh.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal});
  // An open cursor is only refreshed with the new values; the table name counts on the first call
  // alone.
  if (cursor) {
    Nutildb::RefreshSQL(cursor.get(), valores, true);
    return;
  }
  // The table is one of the two debit tables the blocks name. A state debit entered without its period end
  // shows its posting date in its place.
  const String t = Trim(tabela);
  // The second placeholder adds the FORMADEBITO = 2 filter for DEBITOMUNICIPAL and stays empty for
  // the state table, whose debits are listed whatever their form.
  cursor.reset(Nutildb::ExecutarSQL(
      Format("select CODIGOIMPOSTO ,VARIACAOIMPOSTO ,DATAVENCIMENTO ,VALORDEBITO ,DATALCTOCTR ,coalesce(DATAFINAL, "
             "DATALCTOCTR) as DATAFINAL from %s where "
             "CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and DATALCTOCTR between :pDataInicial "
             "and :pDataFinal %s",
             {t, t == "DEBITOMUNICIPAL" ? String("and FORMADEBITO = 2") : String()}),
      valores));
  cursor->SetIndexFieldNames("CODIGOIMPOSTO;VARIACAOIMPOSTO");
  // These positions are shared by the municipal and the state cursor. That works because both come
  // from the same select list; giving one table different columns would break the other's listing.
  ixDeb_CodigoImposto = cursor->FieldByName("CODIGOIMPOSTO")->Index();
  ixDeb_VariacaoImposto = cursor->FieldByName("VARIACAOIMPOSTO")->Index();
  ixDeb_DataVencimento = cursor->FieldByName("DATAVENCIMENTO")->Index();
  ixDeb_ValorDebito = cursor->FieldByName("VALORDEBITO")->Index();
  ixDeb_DataInicial = cursor->FieldByName("DATALCTOCTR")->Index();
  ixDeb_DataFinal = cursor->FieldByName("DATAFINAL")->Index();
}

// An empty period prints nothing, not even the column header, because the check comes before the
// block section is started.
void TMonthlyClosingMap::ImprimirDebitos(std::unique_ptr<TnClientDataSet>& cursor, const String& tabela) {
  AbrirDebitos(cursor, tabela);
  if (cursor->IsEmpty()) return;
  IniciarBlocoSecao(28);
  for (cursor->First(); !cursor->Eof(); cursor->Next()) {
    // The start is the posting date, shown as a day only. A debit posted on the 31st without a
    // period end reads "31 a " followed by that same date.
    RepParam("R1", FormatDateTime("dd", cursor->Fields(ixDeb_DataInicial)->AsDateTime()) + " a " +
                       cursor->Fields(ixDeb_DataFinal)->AsString());
    RepParam("R2", DescricaoImposto(cursor->Fields(ixDeb_CodigoImposto)->AsInteger(),
                                    cursor->Fields(ixDeb_VariacaoImposto)->AsInteger()));
    RepParam("R3", cursor->Fields(ixDeb_DataVencimento)->AsString());
    RepParam("R4", Valor(cursor->Fields(ixDeb_ValorDebito)->AsFloat()));
    RepPrintSection(29);
  }
}

void TMonthlyClosingMap::ImprimirISSQN() {
  if (!LocalizarOpcao(2) || !ExistePeriodoApurado(2)) return;
  if (!FDMISSQN) {
    FDMISSQN = CriarModulo("TnFisDPGerarISSQN");
    // Set only at creation, so the detail choice stays with the module until it is released.
    FDMISSQN->Params()->Param("pDetalhar")->SetAsInteger(FImprimirDetalhamento);
  }
  TnpqPowerParam* p = FDMISSQN->Params();
  p->Param("pCompetenciaIni")->SetAsDate(FDataInicial);
  p->Param("pCompetenciaFim")->SetAsDate(FDataFinal);
  p->Param("pCodigoEmpresa")->SetAsString(IntToStr(FCodigoEmpresa));
  p->Param("pCodigoEstab")->SetAsString(IntToStr(FCodigoEstab));
  FDMISSQN->Executar();
  // Marks the header as not yet printed, so that a listing opened before any header starts the
  // block instead of adding a blank title.
  FCabecalhoImpresso = false;
  RepParam("RSubTitulo", "IMPOSTOS MUNICIPAIS");
  ImprimirDadosProvedor("IMPOSTOS MUNICIPAIS", "Apuração do ISSQN", Resultado(*FDMISSQN, "cdsDados"), true, false, "",
                        0);
  // There is no early return on empty ISSQN data, so debits and other operations are still tried.
  ImprimirDebitos(curDebitoMunicipal, "DEBITOMUNICIPAL");
  ImprimirOutrasOperacoes(440, 475, curOutraOperacaoFis, "OUTRAOPERACAOFIS", "");
  ImprimirOperacoesComplementares(440, 475);
  FinalizarBloco();
}

void TMonthlyClosingMap::ImprimirICMSOutrosEstados() {
  if (!OpcaoICMSDoEstado("OT") || !ExistePeriodoApurado(1)) return;
  if (!FDMICMSOutros) {
    FDMICMSOutros = CriarModulo("TnFisDPGerarICMSOutrosEstados");
    FDMICMSOutros->Params()->Param("pDetalhar")->SetAsInteger(0);
  }
  TnpqPowerParam* p = FDMICMSOutros->Params();
  p->Param("pCompetenciaIni")->SetAsDate(FDataInicial);
  p->Param("pCompetenciaFim")->SetAsDate(FDataFinal);
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
  FDMICMSOutros->Executar();
  TnClientDataSet* dados = Resultado(*FDMICMSOutros, "cdsDados");
  // Without totals the block ends here, and the state debits and other operations below are not
  // listed either.
  if (dados->IsEmpty()) return;
  FCabecalhoImpresso = false;
  const String titulo = "IMPOSTOS ESTADUAIS - ICMS/OUTROS ESTADOS";
  RepParam("RSubTitulo", titulo);
  ImprimirDadosProvedor(titulo, "", dados, true, false, "", 0);
  ImprimirDebitos(curDebitoEstadual, "DEBITOESTADUAL");
  ImprimirOutrasOperacoes(1598, 1617, curOutraOperacaoOutros, "OUTRAOPERACAOFIS", "");
  ImprimirOperacoesComplementares(1598, 1617);
  FinalizarBloco();
}

// --- ICMS tax substitution by destination state ---

void TMonthlyClosingMap::ImprimirICMSSubstTributaria() {
  if (!LocalizarOpcao(1) || !ExistePeriodoApurado(1)) return;
  if (!FDMSubstTrib) FDMSubstTrib = CriarModulo("TnFisDPGerarSubTribut");
  TnpqPowerParam* p = FDMSubstTrib->Params();
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
  p->Param("pDataInicial")->SetAsString(FormatDateTime("dd/mm/yyyy", FDataInicial));
  p->Param("pDataFinal")->SetAsString(FormatDateTime("dd/mm/yyyy", FDataFinal));
  FDMSubstTrib->Executar();
  TnClientDataSet* dados = Resultado(*FDMSubstTrib, "cdsDados");
  // The loop below closes a group whenever the state changes, so rows must arrive sorted by state;
  // otherwise one state would be split over several lines.
  dados->SetIndexFieldNames("SIGLAESTADO;CODIGO");
  if (dados->IsEmpty()) return;
  FCabecalhoImpresso = false;
  RepParam("RSubTitulo", "IMPOSTOS ESTADUAIS - ICMS - SUBSTITUIÇÃO TRIBUTÁRIA");
  FDetalheCabecalho = 40;
  IniciarBloco();

  TField* estado = dados->FieldByName("SIGLAESTADO");
  TField* codigo = dados->FieldByName("CODIGO");
  // The amount is taken from the last column, whatever its name, so a column appended to the
  // dataset would be summed in its place.
  TField* valor = dados->Fields(dados->FieldCount() - 1);
  TRecTotalMapa grupo, total;
  dados->First();
  // Adds up one state at a time. With RJ 1010 = 50, SP 1010 = 100 and SP 1014 = 30, RJ closes with
  // A1 = 50, SP with A1 = 100 and A3 = 30, and the total ends at A1 = 150 and A3 = 30. Other codes
  // add nothing, but their state still gets its line.
  while (!dados->Eof()) {
    // Copied before Next(), since the field then shows the following row.
    const String uf = estado->AsString();
    switch (codigo->AsInteger()) {
      case 1010: grupo.A1 += valor->AsFloat(); break;
      case 1013: grupo.A2 += valor->AsFloat(); break;
      case 1014: grupo.A3 += valor->AsFloat(); break;
      default: break;
    }
    dados->Next();
    // The end is tested first, so the last state is closed without reading a row that is not
    // there.
    if (dados->Eof() || estado->AsString() != uf) {
      ImprimirLinhaTotais(uf, 41, grupo);
      SomarTotal(total, grupo);
      LimparTotal(grupo);
    }
  }
  ImprimirLinhaTotais("*** Total", 41, total);
  ImprimirOutrasOperacoesST();
  FinalizarBloco();
}

// Reached only when the substitution totals are not empty, and printed inside their block, before
// FinalizarBloco.
void TMonthlyClosingMap::ImprimirOutrasOperacoesST() {
  // The extra column passed last supplies the SIGLAESTADO field read below, which prefixes each
  // line with its state.
  AbrirOutrasOperacoes(1000, 1020, curOutraOperacaoST, "OUTRAOPERACAOSUBTRIBUT", "O.SIGLAESTADO");
  if (curOutraOperacaoST->IsEmpty()) return;
  ImprimirTituloVazio();
  RepParam("RTexto", "Outras Operações");
  RepPrintSection(12);
  TField* uf = curOutraOperacaoST->FieldByName("SIGLAESTADO");
  double soma = 0;
  for (curOutraOperacaoST->First(); !curOutraOperacaoST->Eof(); curOutraOperacaoST->Next()) {
    const double v = curOutraOperacaoST->Fields(ixOO_ValorOutraOperacaoFis)->AsFloat();
    ImprimirLinhaValor(uf->AsString() + "  " +
                           DescricaoOperacao(curOutraOperacaoST->Fields(ixOO_CodigoOperacaoFis)->AsInteger(),
                                             curOutraOperacaoST->Fields(ixOO_ObservOutraOperacaoFis)->AsString(),
                                             true),
                       v, true);
    soma += v;
  }
  ImprimirLinhaValor("*** Total das outras operações", soma, true);
}
