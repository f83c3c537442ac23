// The shared steps of the first-generation assessment books.
#include "reports/assessment/common/AssessmentBook.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/SQLDataSet.h"
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/modules/asm/QuadroEngine.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace assessment {

namespace {

// LimparParametros blanks exactly these names, so a parameter that a band fills but this list
// lacks would carry its text into the next line printed.
const char* const kParamsBanda[] = {"pContaCtb",    "pCodigoCFOP",   "pDescrCFOP", "pValorContabil",
                                    "pBaseCalculo", "pValorImposto", "pIsentas",   "pOutras"};

// Copies the amounts out of the current record, so the result stays valid after the cursor moves.
// The source columns are named after the tax (BaseImposto, IsentasImposto), not after the record
// fields they fill.
TRecTotal LerLinha(TnClientDataSet* ds) {
  TRecTotal t;
  t.ValorContabil = ds->FieldByName("ValorContabil")->AsFloat();
  t.BaseCalculo = ds->FieldByName("BaseImposto")->AsFloat();
  t.ValorImposto = ds->FieldByName("ValorImposto")->AsFloat();
  t.Isentas = ds->FieldByName("IsentasImposto")->AsFloat();
  t.Outras = ds->FieldByName("OutrasImposto")->AsFloat();
  return t;
}

}  // namespace

// The first digit picks the subtotal: 1102 and 5102 give 1, 6102 gives 2, 7102 gives 3. An empty
// code or another first digit gives 0, which ImprimirLinhasMovimento keeps out of the subtotals
// but still adds to the grand total. The result also indexes kTotalGrupo there.
int GrupoCFOP(const String& cfop) {
  if (cfop.empty()) return 0;
  switch (cfop[0]) {
    case '1':
    case '5':
      return 1;
    case '2':
    case '6':
      return 2;
    case '3':
    case '7':
      return 3;
    default:
      return 0;
  }
}

void IniciarTotal(TRecTotal& total) { total = TRecTotal{}; }

void CalcularTotal(TRecTotal& total, const TRecTotal& detalhe) {
  total.ValorContabil += detalhe.ValorContabil;
  total.BaseCalculo += detalhe.BaseCalculo;
  total.ValorImposto += detalhe.ValorImposto;
  total.Isentas += detalhe.Isentas;
  total.Outras += detalhe.Outras;
}

// Tests the sum of the five amounts, not each one. A total of zeros is not printed, and neither is
// one whose amounts cancel out, such as 100 and -100.
bool ValidarTotal(const TRecTotal& t) {
  return t.ValorContabil + t.BaseCalculo + t.ValorImposto + t.Isentas + t.Outras > 0;
}

// Drops one leading sign mark and the blanks around the rest, so "(-) Estornos" becomes
// "Estornos". A text without a mark comes back as it was, untrimmed.
String RetirarSinais(const String& descricao) {
  const String inicio = descricao.substr(0, 3);
  if (inicio == "(=)" || inicio == "(-)" || inicio == "(+)") return Trim(descricao.substr(3));
  return descricao;
}

// Walks a list separated by semicolons and compares whole entries without regard to case. With
// "SP; RJ" and "rj", the first piece is "SP", the second " RJ" is trimmed and matches. A blank
// state is not refused, even if the list has an empty entry.
bool EstadoRecusado(const String& estado, const String& lista) {
  const String uf = Trim(estado);
  if (uf.empty()) return false;
  size_t pos = 0;
  while (pos <= lista.size()) {
    size_t fim = lista.find(';', pos);
    if (fim == String::npos) fim = lista.size();
    if (SameText(Trim(lista.substr(pos, fim - pos)), uf)) return true;
    // Steps past the separator. After the last piece fim equals the list size, so pos ends up one
    // beyond it and the loop stops.
    pos = fim + 1;
  }
  return false;
}

LegalBookPolicy PoliticaApuracao(int tipoLivro, bool pularPerguntaSemUsuario) {
  LegalBookPolicy p;
  p.BookType = tipoLivro;
  p.SkipQuestionUnattended = pularPerguntaSemUsuario;
  p.SendDataEncExercSocial = false;
  p.NumbersInCountingPass = true;
  // The blank pages reuse the layout of the observations: sections 12 and 17, label etiTexto and
  // parameter pTexto are the ones ImprimirObservacao works with, so a change of layout there has
  // to be matched here.
  p.BlankSection = 12;
  p.BlankLabel = "etiTexto";
  p.BlankValue = "pTexto";
  p.BlankClosingSection = 17;
  p.BlankShapes.clear();
  return p;
}

String FormatarValor(double valor) { return FormatFloat("#,##0.00", valor); }

// Keeps pointers to fields owned by the dataset. They are good only while that dataset lives, so
// Bind has to run again whenever cdsPeriodo is replaced.
void TMapPeriodo::Bind(TnClientDataSet* ds) {
  DataInicial = ds->FieldByName("DATAINICIAL");
  DataFinal = ds->FieldByName("DATAFINAL");
}

TnDMPowerParam* CriarModulo(const String& nome) {
  TComponent* c = Nutilform::CriarDMNovo(nome, nullptr);
  auto* m = dynamic_cast<TnDMPowerParam*>(c);
  if (!m) {
    // The component already exists at this point and the caller will get no pointer to it, so it
    // is destroyed before the error is raised.
    Nutilform::DestruirDMDefinitivo(c);
    throw Exception("Módulo " + nome + " não é um módulo de cálculo");
  }
  return m;
}

// Raises an error instead of returning null, so callers use the result without a test. The cursor
// belongs to the module and dies with it.
TnClientDataSet* Cursor(TnDMPowerParam* m, const char* nome) {
  auto* ds = dynamic_cast<TnClientDataSet*>(m->FindComponent(nome));
  if (!ds) throw Exception(String("Cursor ") + nome + " não encontrado no módulo");
  return ds;
}

void SetParam(TnDMPowerParam* m, const char* nome, const String& valor) { m->Params()->Param(nome)->SetValue(valor); }

// Switches on the ICMS listing, the totals by CFOP and both entries and exits, and sets the other
// options to "0" explicitly. The caller receives the module and has to release it.
TnDMPowerParam* CriarModuloLancamentosICMS() {
  TnDMPowerParam* m = CriarModulo("TnFisDPListarLctoFisFisco");
  try {
    for (const auto& [nome, valor] : {std::pair{"pListarICMS", "1"},
                                      {"pListarIPI", "0"},
                                      {"pListarSubTribut", "0"},
                                      {"pListarPISCOFINS", "0"},
                                      {"pListarCompl", "0"},
                                      {"pTotalEstado", "0"},
                                      {"pTotalCFOP", "1"},
                                      {"pListarDadosPessoa", "0"},
                                      {"pEntrada", "1"},
                                      {"pSaida", "1"},
                                      {"pEntradaRet", "0"},
                                      {"pSaidaRet", "0"},
                                      {"pListarISS", "0"}})
      SetParam(m, nome, valor);
  } catch (...) {
    // Until the return nobody else holds the module, so a parameter that fails to set would
    // otherwise leak it.
    Nutilform::DestruirDMDefinitivo(m);
    throw;
  }
  return m;
}

// Gives null both for a missing module and for a property that is not a string list;
// ImprimirSubTributEDifalFCP passes that null on to the merge.
TStringList* ListaUF(TnDMPowerParam* m) {
  return m ? dynamic_cast<TStringList*>(m->GetPropertyValue("ListaUF").AsObject()) : nullptr;
}

// Replaces the validator's error with one that names the report parameter and echoes what was
// typed. On success the result is the validator's own value, which may differ from the text passed
// in.
String ValidarParametroEstado(const String& texto, const char* exemplo) {
  try {
    return quadro::ValidarEstado(Trim(texto));
  } catch (const Exception&) {
    throw Exception("Parâmetro \"pEstado\" inválido: '" + EchoText(texto) +
                    "'. Informe a sigla de um estado brasileiro cadastrado (por exemplo, " + exemplo + ").");
  }
}

// For "SP" the names are OPCAOICMSSP and TOTALICMSSP. A book that does not read the options passes
// opcoes as false, and then the first table may be absent.
void ValidarTabelasEstado(const String& estado, bool opcoes) {
  for (const String& tabela : {"OPCAOICMS" + estado, "TOTALICMS" + estado}) {
    if (!opcoes && tabela.rfind("OPCAO", 0) == 0) continue;
    if (!quadro::ExisteTabela(tabela))
      throw Exception("O estado " + estado + " informado em \"pEstado\" não tem a tabela " + tabela + ".");
  }
}

// --- Book ---

TAssessmentBook::TAssessmentBook(TnrwReport* rep, LegalBookPolicy policy)
    : TnrwBaseDll(rep), FKit(*this, std::move(policy)) {
  // This handler stays bound for the life of the book, unlike those of InstalarEventos, which are
  // bound for one pass, because it has to prepare the two passes before one starts.
  Rep()->OnBeforeReport.Bind(this, &TAssessmentBook::DoBeforeReport);
  // A special page puts the heading back to the movement type, so the next section 1 is followed
  // by section 9 again.
  FKit.OnPaginaEspecial = [this] { FTipoCabecalho = tcMovimento; };
}

TAssessmentBook::~TAssessmentBook() {
  // The report may outlive the book, and a handler left bound would then call a destroyed object.
  if (Rep()) Rep()->OnBeforeReport.Clear();
}

void TAssessmentBook::DoParamChange(TObject*, TnpqParamItem* item) {
  LegalBook::DoParamChange(Rep()->GetParams(), item, false);
}

bool TAssessmentBook::Continuo() const { return Rep()->CSLContinuo(); }

// Continuous output has no page breaks, so callers can ask for the end of a page without testing
// the mode.
void TAssessmentBook::FimPagina() {
  if (!Continuo()) RepEndOfPage(true);
}

void TAssessmentBook::DoBeforeReport(TObject*) { FKit.PrepararDuasPassagens(); }

void TAssessmentBook::DoBeforeSection(TObject*, int Section) {
  if (Section != 1) return;
  FKit.NumerarPagina();
}

// Section 1 starts the page heading, and what follows it depends on FTipoCabecalho at that moment.
// Code that wants another heading must therefore change the type before it ends the page. With
// tcNenhum nothing is added.
void TAssessmentBook::DoAfterSection(TObject*, int Section) {
  if (Section != 1) return;
  if (FTipoCabecalho == tcMovimento) {
    RepPrintSection(9);
  } else if (FTipoCabecalho == tcObservacao && Modelo1()) {
    // The shape is hidden for observations; VerificarQuebraResumo makes it visible again before it
    // prints the same section 19 for the summary.
    if (Rep()->ObjectNameExists("Linha1D11")) Rep()->ShapeByName("Linha1D11")->SetVisible(false);
    RepPrintSection(19);
  }
}

// Tells the kit whether the periods are exhausted. Pages can end while no period cursor is open,
// hence the null test, which then counts as not exhausted.
void TAssessmentBook::DoAfterPage(TObject*) { FKit.DoAfterPage(cdsPeriodo && cdsPeriodo->Eof()); }

void TAssessmentBook::InstalarEventos() {
  Rep()->OnBeforeSection.Bind(this, &TAssessmentBook::DoBeforeSection);
  Rep()->OnAfterSection.Bind(this, &TAssessmentBook::DoAfterSection);
  Rep()->OnAfterPage.Bind(this, &TAssessmentBook::DoAfterPage);
}

void TAssessmentBook::RemoverEventos() {
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterSection.Clear();
  Rep()->OnAfterPage.Clear();
}

// --- Run ---

bool TAssessmentBook::IniciarExecucao(bool datasAntes) {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return false;
  FKit.FImpressaoReservado = false;
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  // Has to come before the date checks, which read the fields it fills.
  LerParametros();
  RepParam("pTipoLivro", IntToStr(FKit.Policy().BookType));
  // The second pass skips the date checks and the confirmation, so the user is not asked twice for
  // one report.
  if (FKit.FSegundaPassagem) return true;
  auto validarDatas = [this] {
    if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser menor que a data final!");
  };
  // The flag decides which comes first for the user, the date error or the confirmation. The check
  // runs after the confirmation in either case. Equal dates are accepted.
  if (datasAntes) validarDatas();
  if (!FKit.ConfirmarAtualizacaoLivro()) return false;
  validarDatas();
  return true;
}

// Runs one whole pass: handlers first, then control record, modules and labels, then the
// establishments. LiberarPassagem undoes the setup on success and on failure alike, so new
// per-pass state belongs there too.
void TAssessmentBook::ExecutarPassagem(bool progressoAntes) {
  TnClientDataSet* main = DataSet();
  FTipoCabecalho = tcMovimento;
  FKit.FTermo = false;
  InstalarEventos();
  cdsResumo = cdsDetalhe = cdsSubstTrib = cdsObs = cdsCFOP = nullptr;
  try {
    FKit.CriarControleLivro();
    // The second pass works with the modules the first one created. LiberarPassagem keeps them
    // until a pass where IsDrawNormal() is true.
    if (!FKit.FSegundaPassagem) CriarModulos();
    FKit.CalcularPeriodoTermo(main, FDataInicial, FDataFinal);
    PrepararPassagem();
    FKit.PercorrerEstabelecimentos(
        main, [this] { ImprimirEstabelecimento(); }, progressoAntes);
    FKit.AtualizarControleLivro();
  } catch (...) {
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

// Looks the labels up once per pass. A layout without them leaves null, and the printing code then
// skips the wrapping instead of failing.
void TAssessmentBook::PrepararPassagem() {
  FEtqDescrCFOP = Rep()->ObjectNameExists("etiDescrCFOP") ? Rep()->LabelByName("etiDescrCFOP") : nullptr;
  FEtqObs = Modelo1() && Rep()->ObjectNameExists("etiTexto") ? Rep()->LabelByName("etiTexto") : nullptr;
}

// The text of the query is built at the first call of a pass; later calls only refresh it with new
// values, so a different maisColunas would be ignored then. That argument is appended right after
// a column name and must bring its own leading comma. The values follow the order of the
// placeholders.
void TAssessmentBook::CriarCurOpcaoICMS(const String& maisColunas) {
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataFinal});
  if (!curOpcaoICMS) {
    // FEstado is a validated two-letter code: the only text that reaches the names.
    const String data = "DATAICMS" + FEstado;
    curOpcaoICMS.reset(
        Nutildb::ExecutarSQL("select " + data + " ,REGIMEAPURACAO" + maisColunas + " from OPCAOICMS" + FEstado +
                                 " where CODIGOEMPRESA = :CodigoEmpresa and CODIGOESTAB = :CodigoEstab and " + data +
                                 " <= :DataFinal and APURAICMS" + FEstado + " = " +
                                 Nutil::ValorParaSQL(Variant(String("1")), ftString) + " order by " + data + " desc ",
                             valores));
  } else {
    Nutildb::RefreshSQL(curOpcaoICMS.get(), valores);
  }
}

int TAssessmentBook::BuscarRegimeApuracao() {
  // Newest first: the first option dated on or before the end of the period is the one in force.
  TField* data = curOpcaoICMS->Fields(0);
  TField* regime = curOpcaoICMS->FieldByName("REGIMEAPURACAO");
  // The query stops at the end of the report, but a period may end sooner. In a report up to 31
  // December, an option dated 1 March is passed over for the January period. The result is 0 when
  // no option applies.
  for (curOpcaoICMS->First(); !curOpcaoICMS->Eof(); curOpcaoICMS->Next())
    if (!(DateOf(data->AsDateTime()) > FKit.FPeriodoFinal)) return regime->AsInteger();
  return 0;
}

// Also runs after an error, so it must cope with a pass that was only partly set up. Once
// cdsPeriodo is gone the fields in FMapPeriodo point nowhere until the next Bind.
void TAssessmentBook::LiberarPassagem() {
  cdsPeriodo.reset();
  curOpcaoICMS.reset();
  curInfoCompl.reset();
  // These point into cursors owned by the modules, so they are cleared before the modules can be
  // released.
  cdsResumo = cdsDetalhe = cdsSubstTrib = cdsObs = cdsCFOP = nullptr;
  if (IsDrawNormal()) {
    LiberarModulos();
    FStrLista.reset();
  }
  FKit.FinalizarPassagem();
  RemoverEventos();
}

void TAssessmentBook::LerParametros() {
  FKit.IniciarPassagem();
  FImpDetalhe = StrToIntDef(Trim(RepParam("pDetalhe")), 0) == 1;
  // A blank or unreadable date becomes day zero instead of an error. With a real initial date, a
  // blank final date is then caught by the order check in IniciarExecucao.
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  FEstado = Trim(RepParam("pEstado"));
}

// A failure while creating the term becomes a message on the report, and the rest of the book goes
// on.
void TAssessmentBook::CriarTermoOuAvisar() {
  try {
    FKit.CriarTermo();
  } catch (const Exception& e) {
    Rep()->MsgMensagem(0, e.Message());
  }
}

// Opens or refreshes the assessed periods of the current establishment. A period is chosen by its
// start date alone: for a report from 10 January, one that began on 1 January is left out.
void TAssessmentBook::CriarCurPeriodoApuradoFis(int tipoImposto, int outroTipo) {
  // The second tax type adds a placeholder, so six values are passed instead of five, in the order
  // they appear in the query. Since the text is fixed at the first opening, calls within a pass
  // must agree on whether outroTipo is zero.
  const Variant valores =
      outroTipo ? VarArrayOf({FCodigoEmpresa, FCodigoEstab, tipoImposto, outroTipo, FDataInicial, FDataFinal})
                : VarArrayOf({FCodigoEmpresa, FCodigoEstab, tipoImposto, FDataInicial, FDataFinal});
  if (!cdsPeriodo) {
    const String tipos = outroTipo           ? String("(TIPOIMPOSTO = :ICMS or TIPOIMPOSTO = :SSimples)")
                         : tipoImposto == 10 ? String("TIPOIMPOSTO = :IPI")
                                             : String("TIPOIMPOSTO = :ICMS");
    // With two tax types the same period may be recorded under both; distinct keeps it from being
    // printed twice.
    cdsPeriodo.reset(Nutildb::ExecutarSQL(String("select ") + (outroTipo ? "distinct " : "") +
                                              "DATAINICIAL, DATAFINAL from PERIODOAPURADOFIS where CODIGOEMPRESA = "
                                              ":CodigoEmpresa and CODIGOESTAB = :CodigoEstab and " +
                                              tipos + " and DATAINICIAL between :DataInicial and :DataFinal ",
                                          valores));
  } else {
    Nutildb::RefreshSQL(cdsPeriodo.get(), valores);
  }
  // The fields are bound again on every call, before the code below and the callers read dates
  // through the map.
  FMapPeriodo.Bind(cdsPeriodo.get());
  cdsPeriodo->SetIndexFieldNames("DATAINICIAL");
  FKit.FiltrarPeriodosAtividade(cdsPeriodo.get(), "DATAINICIAL", "DATAFINAL");
  cdsPeriodo->First();
}

void TAssessmentBook::EscreverEstabelecimento() {
  TnClientDataSet* main = DataSet();
  RepParam("pNomeEstab", main->FieldByName("NomeEstab")->AsString());
  // TipoInscr 1, 2, 3 -> kinds 0, 1, 2; anything else is taken as a CNPJ.
  const int tipo = main->FieldByName("TipoInscr")->AsInteger();
  const int kind = tipo >= 1 && tipo <= 3 ? tipo - 1 : 0;
  RepParam("pInscrFed", Xorbfuncoes_u::FormatarInscrFederal(kind, main->FieldByName("InscrFederal")->AsString(),
                                                            main->FieldByName("CodigoEmpresa")->AsInteger(), true));
  RepParam("pInscrEstad", "Inscrição Estadual: " +
                              Xorbfuncoes_u::FormatarInscricaoEstadual(main->FieldByName("InscrEstad")->AsString()));
}

TDateTime TAssessmentBook::PeriodoDataInicial() const { return DateOf(FMapPeriodo.DataInicial->AsDateTime()); }
TDateTime TAssessmentBook::PeriodoDataFinal() const { return DateOf(FMapPeriodo.DataFinal->AsDateTime()); }

// Trims the period to the activity of the establishment. If activity began on 15 January, a first
// period of 1 to 31 January is printed as 15 to 31. The start is trimmed for the first period
// only, the end for whichever period reaches the closing date.
void TAssessmentBook::CalcularPeriodo(bool primeiro) {
  TnClientDataSet* main = DataSet();
  const TDateTime inicioAtiv = LegalBook::InicioAtividade(main->FindField("DataInicioAtiv"));
  const TDateTime fimAtiv = LegalBook::FimAtividade(main->FindField("DataEncerAtiv"));
  FKit.FPeriodoInicial = PeriodoDataInicial();
  if (primeiro && FKit.FPeriodoInicial < inicioAtiv) FKit.FPeriodoInicial = inicioAtiv;
  FKit.FPeriodoFinal = PeriodoDataFinal();
  if (!(FKit.FPeriodoFinal < fimAtiv)) FKit.FPeriodoFinal = fimAtiv;
  RepParam("pDataPeriodoIni", DateToStr(FKit.FPeriodoInicial));
  RepParam("pDataPeriodoFim", DateToStr(FKit.FPeriodoFinal));
}

// Prints the periods in date order and warns about uncovered days at both ends. For a report of 1
// January to 31 March with only February assessed, the warnings cover 1 to 31 January and 1 to 31
// March. Days missing between two periods are not announced.
void TAssessmentBook::ImprimirPeriodos(bool ipi) {
  if (cdsPeriodo->IsEmpty()) {
    AvisoPeriodoNaoApurado(FDataInicial, FDataFinal, ipi);
    return;
  }
  FKit.FLivAtual = 0;
  FKit.FTotPagina = 0;
  cdsPeriodo->First();
  if (PeriodoDataInicial() > FDataInicial) AvisoPeriodoNaoApurado(FDataInicial, IncDay(PeriodoDataInicial(), -1), ipi);
  bool primeiro = true;
  while (!cdsPeriodo->Eof()) {
    FKit.FQuebrarLivro = false;
    CalcularPeriodo(primeiro);
    // Cleared before the test below, so a skipped period still counts as the first one.
    primeiro = false;
    if (!PeriodoImprimivel()) {
      cdsPeriodo->Next();
      continue;
    }
    ImprimirPeriodo();
    // Saved before the move, because after the last period there is no current record to read.
    // From here until the next turn the cursor is one period ahead of FPeriodoInicial and
    // FPeriodoFinal.
    const TDateTime fim = PeriodoDataFinal();
    cdsPeriodo->Next();
    FKit.ImprimirEspacoReservado(cdsPeriodo->Eof() ? fim : PeriodoDataFinal());
    FimPagina();
  }
  if (FDataFinal > FKit.FPeriodoFinal) AvisoPeriodoNaoApurado(IncDay(FKit.FPeriodoFinal, 1), FDataFinal, ipi);
}

void TAssessmentBook::AvisoPeriodoNaoApurado(TDateTime d1, TDateTime d2, bool ipi) {
  // Limits the notice to the normal drawing pass, so a counting pass does not repeat it.
  if (IsDrawNormal()) FKit.AvisoPeriodoNaoApurado(d1, d2, ipi);
}

// Reads the record under the cursor as the following period, so it makes sense only after
// ImprimirPeriodos has moved ahead. With fimDoMes, a next period ending on 15 March answers false,
// since March closes on the 31st.
bool TAssessmentBook::ExisteOutroLivro(bool fimDoMes) {
  if (!cdsPeriodo || cdsPeriodo->Eof()) return false;
  const TDateTime proximoFim = PeriodoDataFinal();
  // Equal ends mean the cursor is still on the period just printed, so there is no next one to
  // judge.
  if (FKit.FPeriodoFinal == proximoFim) return false;
  // The next period's own month: a period that does not close its month opens no book.
  if (fimDoMes && DayOf(proximoFim) != DaysInMonth(YearOf(proximoFim), MonthOf(proximoFim))) return false;
  return FKit.LivroQuebraNoMes(MonthOf(proximoFim));
}

// --- Movement by CFOP ---

void TAssessmentBook::CarregarMovimento(TnDMPowerParam* fisco) {
  cdsDetalhe = Nutildb::CDSM(fisco->FindComponent("cdsTotalCFOP"));
  if (!cdsDetalhe) throw Exception("Cursor cdsTotalCFOP não encontrado no módulo");
  // ImprimirLinhasMovimento detects a change of CFOP by comparing neighbouring rows, so equal
  // codes have to be adjacent.
  cdsDetalhe->SetIndexFieldNames("ORIGEM;CODIGOCFOP");
  cdsCFOP = Nutildb::CDSM(fisco->FindComponent("cdsCFOP"));
  if (!cdsCFOP) throw Exception("Cursor cdsCFOP não encontrado no módulo");
  // FindKey in the description lookup searches through this index.
  cdsCFOP->SetIndexFieldNames("CODIGOCFOP");
  Nfissfuncoes_u::AjustarCFOPcom7para4(cdsCFOP);
}

void TAssessmentBook::LimparParametros() {
  for (const char* nome : kParamsBanda) RepParam(nome, "");
}

void TAssessmentBook::ListarMovimento(const String& origem) {
  // "A" selects the entries; another value is labelled as exits. The filter stays on afterwards
  // and is replaced by the next call.
  cdsDetalhe->SetFilter("ORIGEM = " + Nutil::ValorParaFiltro(Variant(origem), ftString));
  cdsDetalhe->SetFiltered(true);
  // Set, like the titles below, before the page ends, so that the heading of the new page already
  // shows this movement.
  FTipoCabecalho = tcMovimento;
  const bool entradas = origem == "A";
  RepParam("pTipoMovimento", entradas ? "E N T R A D A S" : "S A Í D A S");
  RepParam("pTipoOp", entradas ? "Crédito" : "Débito");
  RepParam("pTipoImposto", entradas ? "Creditado" : "Debitado");
  FimPagina();
  cdsDetalhe->First();
  if (cdsDetalhe->IsEmpty()) {
    FKit.ImprimirPeriodoSemMovimentacao(false);
    return;
  }
  ImprimirLinhasMovimento(entradas, "Total Geral");
}

TRecTotal TAssessmentBook::LerLinhaMovimento(bool) { return LerLinha(cdsDetalhe); }

// Adds each row to three levels: CFOP, group and grand total. A band is printed when the next row
// differs. For rows 5102, 5102, 5405, 6102, the second row prints 5102; the third prints 5405 and
// then "Total No Estado"; the last prints 6102, its group total and the grand total.
void TAssessmentBook::ImprimirLinhasMovimento(bool entradas, const String& rotuloTotalGeral) {
  static const char* const kTotalGrupo[] = {"", "Total No Estado", "Total Outro Estado", "Total Exterior"};
  TField* fCFOP = cdsDetalhe->FieldByName("CodigoCFOP");
  TField* fConta = cdsDetalhe->FieldByName("ContaCtbLivro");
  TRecTotal totalCFOP, totalGrupo[4], totalGeral;
  while (!cdsDetalhe->Eof()) {
    AntesDaLinhaMovimento(entradas);
    const TRecTotal linha = LerLinhaMovimento(entradas);
    const String codigo = fCFOP->AsString();
    if (const int grupo = GrupoCFOP(codigo)) CalcularTotal(totalGrupo[grupo], linha);
    CalcularTotal(totalCFOP, linha);
    CalcularTotal(totalGeral, linha);
    // Longer codes are merged by their first four characters, so 5102001 and 5102002 share one
    // band.
    const String atual = codigo.substr(0, 4);
    const String conta = fConta->AsString();
    // The row's values were copied above because the fields follow the cursor; from here fCFOP
    // already shows the next row.
    cdsDetalhe->Next();
    const bool fim = cdsDetalhe->Eof();
    // Past the last row there is no code to read, so the current one stands in and fim alone
    // forces the break.
    const String proximo = fim ? atual : fCFOP->AsString().substr(0, 4);
    if (fim || proximo != atual) {
      LimparParametros();
      String descricao;
      // A code that is not a number is looked up as -1. When no description is found the band is
      // still printed, with a blank one.
      if (cdsCFOP && cdsCFOP->FindKey({StrToIntDef(atual, -1)}))
        descricao = cdsCFOP->FieldByName("DESCRCFOP")->AsString();
      RepParam("pContaCtb", ContaDaBanda(atual, conta));
      ValidarBanda(Nfissfuncoes_u::FormatarCFOP(atual), descricao, totalCFOP, 10);
      IniciarTotal(totalCFOP);
    }
    // While the first digit stays the same the group is still open, so its subtotal waits.
    if (!fim && proximo.substr(0, 1) == atual.substr(0, 1)) continue;
    const int grupo = GrupoCFOP(atual);
    if (grupo && ValidarTotal(totalGrupo[grupo])) {
      LimparParametros();
      ValidarBanda("***", kTotalGrupo[grupo], totalGrupo[grupo], 10);
    }
    LimparParametros();
    // Prints an empty band to set this group apart from what follows.
    RepPrintSection(10);
  }
  if (ValidarTotal(totalGeral)) {
    LimparParametros();
    ValidarBanda("***", rotuloTotalGeral, totalGeral, 10);
  }
  if (!Continuo()) {
    if (Modelo1())
      RepPrintSection(11);
    else if (FKit.FModeloImpressao == 2)
      RepPrintSection(15);
  }
}

// In Modelo1 a full page needs its closing section 11 before it ends, and this is done before the
// band starts. The page check inside ImprimirBanda does not print that section.
void TAssessmentBook::ValidarBanda(const String& codigo, const String& descricao, const TRecTotal& valor, int secao) {
  if (!Continuo() && Modelo1() && !Rep()->CanPrintSection(18)) {
    RepPrintSection(11);
    RepEndOfPage(true);
  }
  ImprimirBanda(codigo, descricao, valor, secao);
}

void TAssessmentBook::ImprimirBanda(const String& codigo, const String& descricao, const TRecTotal& valor, int secao) {
  // An empty text would give a list without lines, and the loop below would then drop the amounts.
  // One blank keeps a single line.
  FStrLista->SetText(descricao.empty() ? String(" ") : descricao);
  if (Length(FStrLista->Text()) > 38 && FEtqDescrCFOP) Rep()->WrapText(FStrLista.get(), FEtqDescrCFOP, true, true);
  const int n = FStrLista->Count();
  for (int i = 0; i < n; ++i) {
    // A band never leaves part of its lines on the page before: the page ends first.
    if (!Rep()->CanPrintSection(18) && !Continuo()) RepEndOfPage(true);
    // The code goes on the first line and the amounts on the last. A description wrapped into
    // three lines prints code and text, then text alone, then text and amounts; a single line
    // carries everything.
    if (i == 0) RepParam("pCodigoCFOP", codigo);
    RepParam("pDescrCFOP", FStrLista->Strings(i));
    if (i == n - 1) {
      RepParam("pValorContabil", FormatarValor(valor.ValorContabil));
      RepParam("pBaseCalculo", FormatarValor(valor.BaseCalculo));
      RepParam("pValorImposto", FormatarValor(valor.ValorImposto));
      RepParam("pIsentas", FormatarValor(valor.Isentas));
      RepParam("pOutras", FormatarValor(valor.Outras));
    }
    RepPrintSection(secao);
    // Removes the code and the account set by the caller, so they do not repeat on the
    // continuation lines.
    if (i == 0) LimparParametros();
  }
}

// --- Summary ---

void TAssessmentBook::PodarSaldos(TnClientDataSet* resumo, int saldoDevedor, int saldoCredor) {
  TField* codigo = resumo->FieldByName("CODIGOOPERACAOFIS");
  TField* valor = resumo->FieldByName("VALORTOTAL");
  int apagar = 0;
  // The first positive balance wins and marks the opposite one for removal: with 1608 at 250, the
  // row of 1609 goes. If neither is positive, both rows stay.
  for (resumo->First(); !resumo->Eof(); resumo->Next()) {
    if (valor->AsFloat() <= 0) continue;
    if (codigo->AsInteger() == saldoDevedor) {
      apagar = saldoCredor;
      break;
    }
    if (codigo->AsInteger() == saldoCredor) {
      apagar = saldoDevedor;
      break;
    }
  }
  if (apagar != 0) {
    // The clone shares the records but has its own index, so the row can be found by code alone
    // and deleted without disturbing the order of the summary.
    std::unique_ptr<TnClientDataSet> clone(resumo->CloneCursor(true));
    clone->SetIndexFieldNames("codigooperacaofis");
    if (clone->FindKey({apagar})) clone->Delete();
  }
  resumo->First();
}

// Called before a summary line. When section 14 no longer fits, it closes the block with 15 and
// ends the page, and Modelo1 reopens the block with 19 on the new page.
void TAssessmentBook::VerificarQuebraResumo() {
  if (Continuo() || Rep()->CanPrintSection(14)) return;
  RepPrintSection(15);
  RepEndOfPage(true);
  if (Modelo1()) {
    if (Rep()->ObjectNameExists("Linha1D11")) Rep()->ShapeByName("Linha1D11")->SetVisible(true);
    RepPrintSection(19);
  }
}

bool TAssessmentBook::AbrirResumo(TnDMPowerParam* totalICMS, const String& filtro) {
  // Pages opened from here on must not get the column headings of the movement.
  FTipoCabecalho = tcNenhum;
  cdsResumo = Cursor(totalICMS, "cdsDados");
  // Within one operation the row with CLASSIF 0 sorts ahead of those with higher values, so the
  // main line is printed before its details.
  cdsResumo->SetIndexFieldNames("CODIGOOPERACAOFIS;CLASSIF;SEQUENCIA");
  if (!filtro.empty()) {
    cdsResumo->SetFilter(filtro);
    cdsResumo->SetFiltered(true);
  }
  cdsResumo->First();
  return !cdsResumo->IsEmpty();
}

void TAssessmentBook::AbrirBlocoResumo(const String& titulo, bool primeiraLinha) {
  // Section 15 closes the block above, and at the first line there is none yet.
  if (!primeiraLinha) RepPrintSection(15);
  RepParam("pTipoResumo", titulo);
  RepPrintSection(13);
}

void TAssessmentBook::ListarResumo(TnDMPowerParam* totalICMS) {
  if (!AbrirResumo(totalICMS)) return;
  TField* fCodigo = cdsResumo->FieldByName("CODIGOOPERACAOFIS");
  TField* fDescr = cdsResumo->FieldByName("DESCROPERACAOFIS");
  TField* fValor = cdsResumo->FieldByName("VALORTOTAL");
  TField* fClassif = cdsResumo->FieldByName("CLASSIF");
  // Has to run before the loop, so that the balance without a value is gone when the lines are
  // printed.
  PodarSaldos(cdsResumo, 1608, 1609);
  RepParam("pTipoMovimento", "");
  FimPagina();
  bool primeiraLinha = true;
  for (cdsResumo->First(); !cdsResumo->Eof(); cdsResumo->Next()) {
    const int classif = fClassif->AsInteger();
    const int codigo = fCodigo->AsInteger();
    // Rows with another CLASSIF are details: their amount goes to the auxiliary column. CLASSIF
    // 1609 is treated as a main line, like 0.
    if (classif != 0 && classif != 1609) {
      RepParam("pValor", "");
      if (FImpDetalhe) {
        RepParam("pAuxiliar", FormatarValor(fValor->AsFloat()));
        RepParam("pTexto", "- " + RetirarSinais(fDescr->AsString()));
      } else {
        // Both texts are emptied so that the test before section 14 skips the row when details are
        // off.
        RepParam("pAuxiliar", "");
        RepParam("pTexto", "");
      }
    } else {
      String titulo;
      if (codigo == 1598)
        titulo = "D É B I T O   D O   I M P O S T O";
      else if (codigo == 1604)
        titulo = "C R É D I T O   D O  I M P O S T O";
      else if (codigo == 1608 || codigo == 1609)
        titulo = "A P U R A Ç Ã O   D O S   S A L D O S";
      // A main line whose code has no title stays in the block already open.
      if (!titulo.empty()) {
        RepParam("pValores", codigo == 1598 ? "VALORES" : "");
        AbrirBlocoResumo(titulo, primeiraLinha);
        if (codigo == 1598) RepPrintSection(Modelo1() ? 22 : 20);
      }
      RepParam("pTexto", RetirarSinais(fDescr->AsString()));
      RepParam("pValor", FormatarValor(fValor->AsFloat()));
      RepParam("pAuxiliar", "");
    }
    primeiraLinha = false;
    VerificarQuebraResumo();
    if (!RepParam("pAuxiliar").empty() || !RepParam("pTexto").empty()) RepPrintSection(14);
  }
  RepPrintSection(15);
}

void TAssessmentBook::CriarCurComplementares() {
  // Uses the dates stored for the period, not the ones CalcularPeriodo trimmed to the activity of
  // the establishment.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, PeriodoDataInicial(), PeriodoDataFinal()});
  if (!curInfoCompl) {
    curInfoCompl.reset(Nutildb::ExecutarSQL(
        "select DATALCTOCTR, CODIGOIMPOSTO, ORIGEMDADO, VALORDEBITO, OBSERVDEBITO from DEBITOESTADUAL Where "
        "CodigoEmpresa = :pCodigoEmpresa and CodigoEstab   = :pCodigoEstab and DATALCTOCTR between :pDataIni and "
        ":pDataFim",
        valores));
  } else {
    Nutildb::RefreshSQL(curInfoCompl.get(), valores);
  }
  curInfoCompl->SetIndexFieldNames("DATALCTOCTR");
  curInfoCompl->First();
  auto limpar = [this] {
    for (const char* p : {"pNumero", "pData", "pValor", "pOrigem"}) RepParam(p, "");
  };
  // A row takes two sections, and their numbers depend on the layout: 20 and 21 in Modelo1, 21 and
  // 22 otherwise.
  auto linha = [this] {
    if (Modelo1()) {
      RepPrintSection(20);
      RepPrintSection(21);
    } else {
      RepPrintSection(21);
      RepPrintSection(22);
    }
  };
  if (curInfoCompl->IsEmpty()) {
    // A period without records still prints one blank row, so the block does not appear without a
    // body.
    limpar();
    linha();
    if (!Modelo1()) RepPrintSection(15);
    return;
  }
  for (; !curInfoCompl->Eof(); curInfoCompl->Next()) {
    RepParam("pNumero", curInfoCompl->FieldByName("CODIGOIMPOSTO")->AsString());
    RepParam("pData", DateToStr(curInfoCompl->FieldByName("DATALCTOCTR")->AsDateTime()));
    RepParam("pValor", FormatarValor(curInfoCompl->FieldByName("VALORDEBITO")->AsFloat()));
    RepParam("pOrigem", "");
    linha();
    // pValor is shared with the summary lines, so the values are cleared as soon as the row is
    // out.
    limpar();
  }
}

// --- Observations ---

void TAssessmentBook::ImprimirObservacao(TnDMPowerParam* obs, int limiteQuebra) {
  // The type is set first so that page breaks inside the text get the observation heading from
  // DoAfterSection.
  FTipoCabecalho = tcObservacao;
  obs->Params()->Param("pDataInicial")->SetValue(DateToStr(PeriodoDataInicial()));
  obs->Params()->Param("pDataFinal")->SetValue(DateToStr(PeriodoDataFinal()));
  obs->Executar();
  cdsObs = Cursor(obs, "nClientDataSet");
  cdsObs->First();
  // Leaves before the title is printed and before the layout is changed, so there is nothing to
  // restore.
  if (cdsObs->IsEmpty()) return;
  const bool grafico = Modelo1();
  TnrwReport* rep = Rep();
  if (grafico) {
    if (rep->ObjectNameExists("etiTexto")) rep->LabelByName("etiTexto")->SetAlignment(taLeftJustify);
    if (rep->ObjectNameExists("etiLinhaVerticalResumo")) rep->ShapeByName("etiLinhaVerticalResumo")->SetVisible(false);
  }
  RepParam("pTipoResumo", "O B S E R V A Ç Õ E S");
  RepPrintSection(13);
  TField* texto = cdsObs->FieldByName("Texto");
  for (; !cdsObs->Eof(); cdsObs->Next()) {
    // Outside Modelo1 a text goes out whole in section 11; the wrapping and page checks below
    // belong to Modelo1.
    if (!grafico) {
      RepParam("pTexto", texto->AsString());
      RepPrintSection(11);
      continue;
    }
    FStrLista->SetText(texto->AsString());
    if (Length(FStrLista->Text()) > limiteQuebra && FEtqObs) rep->WrapText(FStrLista.get(), FEtqObs, true, true);
    for (int i = 0; i < FStrLista->Count(); ++i) {
      // Section 13 serves as the measure of free space, although the line itself is a 12. The page
      // is closed with 17 before it ends.
      if (!rep->CanPrintSection(13)) {
        RepPrintSection(17);
        RepEndOfPage(true);
      }
      RepParam("pTexto", FStrLista->Strings(i));
      RepPrintSection(12);
    }
    RepParam("pTexto", "");
    // The blank line separates two observations and is dropped at the foot of a page rather than
    // causing a break.
    if (rep->CanPrintSection(12)) RepPrintSection(12);
  }
  if (grafico) {
    RepPrintSection(17);
    // Shows again the vertical line hidden above, since the summary of the next period uses the
    // same layout.
    if (rep->ObjectNameExists("etiLinhaVerticalResumo")) rep->ShapeByName("etiLinhaVerticalResumo")->SetVisible(true);
  }
}

// --- ST and DIFAL/FCP ---

void TAssessmentBook::CarregarDMSubTributEDifal(TnDMPowerParam* st, TnDMPowerParam* difal) {
  for (TnDMPowerParam* m : {st, difal}) {
    if (!m) continue;
    m->Params()->Param("pDataInicial")->SetValue(DateToStr(PeriodoDataInicial()));
    m->Params()->Param("pDataFinal")->SetValue(DateToStr(PeriodoDataFinal()));
    m->Executar();
  }
}

void TAssessmentBook::ImprimirSubTributEDifalFCP(TnDMPowerParam* st, TnDMPowerParam* difal) {
  ImprimirSubTributEDifalFCP(st, difal, FEstado);
}

void TAssessmentBook::ImprimirSubTributEDifalFCP(TnDMPowerParam* st, TnDMPowerParam* difal,
                                                 const String& estadoProprio) {
  // The modules have to run first: the lists of states and the cursors read below are taken from
  // them afterwards.
  CarregarDMSubTributEDifal(st, difal);
  std::unique_ptr<TStringList> ufs(Nfissfuncoes_u::AgruparListasString(ListaUF(st), ListaUF(difal), estadoProprio));
  for (int i = 0; i < ufs->Count(); ++i) {
    const String uf = ufs->Strings(i);
    // Each state starts on its own page, without the movement heading. Substitution comes first
    // and DIFAL/FCP follows on from it.
    FTipoCabecalho = tcNenhum;
    RepPrintSection(15);
    FimPagina();
    ImprimirSubstituicaoTributaria(st, uf);
    ImprimirApuracaoDIFALFCP(difal, uf);
  }
}

void TAssessmentBook::ImprimirSubstituicaoTributaria(TnDMPowerParam* st, const String& uf) {
  cdsSubstTrib = Cursor(st, "cdsDados");
  // Narrows the cursor to one state through its active index, which must begin with the state
  // column. The next call replaces the range.
  cdsSubstTrib->SetRange({uf}, {uf});
  cdsSubstTrib->First();
  if (cdsSubstTrib->IsEmpty()) return;
  ImprimirNomeQuadro(GetNomeQuadroSTOuDIFAL(uf, 13));
  TField* descr = cdsSubstTrib->FieldByName("Descr");
  // The amount is taken from the last column by position, so the module must keep it there.
  TField* valor = cdsSubstTrib->Fields(cdsSubstTrib->FieldCount() - 1);
  int n = 0;
  for (; !cdsSubstTrib->Eof(); cdsSubstTrib->Next()) {
    RepParam("pValor", FormatarValor(valor->AsFloat()));
    ImprimirLinhaQuadro(FormatFloat("00", ++n) + " - " + descr->AsString(), false);
  }
  FecharQuadroST();
}

void TAssessmentBook::ImprimirApuracaoDIFALFCP(TnDMPowerParam* difal, const String& uf) {
  // Prints nothing without a module, or when the period's start date falls outside the assessment
  // this quadro belongs to.
  if (!difal || !Nfissfuncoes_u::EhPeriodoNovaApuracaoDIFALFCP(PeriodoDataInicial())) return;
  TnClientDataSet* ds = Cursor(difal, "cdsDados");
  ds->SetRange({uf}, {uf});
  ds->First();
  if (ds->IsEmpty()) return;
  ImprimirNomeQuadro(GetNomeQuadroSTOuDIFAL(uf, 77));
  TField* tipo = ds->FieldByName("TIPOREGISTRO");
  TField* descr = ds->FieldByName("DESCR");
  TField* valor = ds->Fields(ds->FieldCount() - 1);
  int n = 0;
  for (; !ds->Eof(); ds->Next()) {
    // Skipped before the counter moves, so the printed numbering has no gaps.
    if (tipo->AsInteger() == 1) continue;
    RepParam("pValor", FormatarValor(valor->AsFloat()));
    ImprimirLinhaQuadro(FormatFloat("00", ++n) + " - " + descr->AsString(), true);
  }
  FecharQuadroST();
}

void TAssessmentBook::FecharQuadroST() {
  // The closing section is left out when it does not fit, so it does not open a page of its own.
  if (Rep()->CanPrintSection(15)) RepPrintSection(15);
}

void TAssessmentBook::ImprimirLinhaQuadro(const String& texto, bool) {
  RepParam("pTexto", texto);
  ImprimirSTEDifalVerificandoQuebraPagina();
}

void TAssessmentBook::ImprimirSTEDifalVerificandoQuebraPagina() {
  // Sections 14 and 15 are tested together, so that the closing section still has room after the
  // line. If they do not fit, the line is printed as the last one, the block is closed, and the
  // page ends.
  if (Continuo() || Rep()->CanPrintSection({{14, 2}, {15, 1}})) {
    RepPrintSection(14);
    return;
  }
  RepPrintSection(14);
  RepPrintSection(15);
  RepEndOfPage(true);
  RepPrintSection(17);
}

String TAssessmentBook::GetNomeQuadroSTOuDIFAL(const String& siglaEstado, int tipo) {
  return NomeQuadroSTOuDIFAL(siglaEstado, tipo, FEstado, true);
}

// Type 13 names the tax substitution and another value DIFAL/FCP. With "SP" as own state, "SP"
// gets the title for the state itself, while "RJ" gets the one for other states plus its name, if
// the table has it. The lookup is opened only in the second case.
String TAssessmentBook::NomeQuadroSTOuDIFAL(const String& siglaEstado, int tipo, const String& proprio, bool espacado) {
  const String bloco = tipo == 13
                           ? (espacado ? "S U B S T I T U I Ç Ã O   T R I B U T Á R I A" : "SUBSTITUIÇÃO TRIBUTÁRIA")
                           : (espacado ? "D I F A L / F C P" : "DIFAL/FCP");
  if (siglaEstado == proprio)
    return espacado ? "I C M S  -  " + bloco + "   N O   E S T A D O" : "ICMS - " + bloco + " NO ESTADO";
  CriarCurEstado();
  String nome =
      espacado ? "I C M S  -   " + bloco + "   O U T R O S   E S T A D O S" : "ICMS - " + bloco + " OUTROS ESTADOS";
  if (curEstado->FindKey({siglaEstado})) nome += "  -  " + curEstado->FieldByName("NOMEESTADO")->AsString();
  return nome;
}

void TAssessmentBook::ImprimirNomeQuadro(const String& nomeQuadro) {
  RepParam("pTipoResumo", nomeQuadro);
  RepPrintSection(13);
}

void TAssessmentBook::CriarCurEstado() {
  // Opened at the first need and not released by LiberarPassagem, so later passes reuse it.
  if (curEstado) return;
  curEstado.reset(Nutildb::ExecutarSQL(
      "select SIGLAESTADO ,NOMEESTADO from ESTADO where ESTADOBRASIL = '1' order by SIGLAESTADO ", Null));
  curEstado->SetIndexFieldNames("SIGLAESTADO");
}

}  // namespace assessment
