// The federal blocks of the month: the dispatcher that calls them in their fixed order, the Simples and Simples
// Nacional statements, the ECF registers of the form of taxation, the presumed-profit statement of each tax, the IPI
// owed per assessment period and the contribution on revenue.
#include "host/data/ClientDataSet.h"
#include "host/data/Handles.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/Nutilcontpatronal_u.h"
#include "host/fiscal/Nutilopcaoecf_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

// Runs the month's federal blocks one after another, each deciding for itself whether it has
// something to print. A typical block checks the tax option and the assessed period, creates its
// module on first use and keeps it in a member, sets the parameters, executes it and reads the
// result cursor. It then clears FCabecalhoImpresso and sets FDetalheCabecalho before IniciarBloco,
// so that its own heading prints, and ends with FinalizarBloco. Blocks share the option register,
// which look-ups move, and the ECF option object, which ImprimirECF must set up first. The PIS and
// COFINS passes also leave withholding cursors behind for a later block.
void TMonthlyClosingMap::ImprimirImpostosFederais() {
  ImprimirSimples();
  ImprimirSuperSimples();
  // Values other than 0 and 1 print neither statement, and with 1 the month must also have PIS and
  // COFINS to assess.
  if (FResumoApuracao == 0)
    ImprimirLucroRealDACON();
  else if (FResumoApuracao == 1 && ApuraPisCofinsNoPeriodo())
    ImprimirEFDContribuicoes();
  if (FTipoApuIRPJCSLL == tApuDIPJ)
    ImprimirLALUR();
  else if (FTipoApuIRPJCSLL == tApuECF)
    ImprimirECF();
  ImprimirLucroPresumido(15, "Impostos Federais - PIS", FDMPis);
  ImprimirLucroPresumido(16, "Impostos Federais - COFINS", FDMCofins);
  // With tApuECF the presumed-profit IRPJ and CSLL come from the ECF registers P300 and P500
  // instead, so these two calls belong to the DIPJ alone.
  if (FTipoApuIRPJCSLL == tApuDIPJ) {
    ImprimirLucroPresumido(21, "Impostos Federais - IRPJ", FDMIRPJ);
    ImprimirLucroPresumido(26, "Impostos Federais - CSLL", FDMCSLL);
  }
  ImprimirIPI();
  ImprimirEntradasRetidasNaoApuradas();
  ImprimirRetencoesApuradasEntradas();
  ImprimirSaidasRetidasNaoCreditadas();
  ImprimirREFISPAES();
  ImprimirContribuicaoPrevidenciaria();
}

// All three conditions must hold: the option, an assessed period and the head office. A branch
// prints nothing here.
void TMonthlyClosingMap::ImprimirSimples() {
  if (!LocalizarOpcao(30) || !ExistePeriodoApurado(30) || !FEmpresaMatriz) return;
  if (!FDMSimples) FDMSimples = CriarModulo("TnFisDPGerarSimplesFederal");
  DefinirParametros(*FDMSimples, "pCompetenciaIni", "pCompetenciaFim", FDataInicial, FDataFinal);
  FDMSimples->Executar();
  FCabecalhoImpresso = false;
  ImprimirDadosProvedor("Impostos Federais - Simples", "", Resultado(*FDMSimples, "cdsDados"), false, true, "", 0);
}

void TMonthlyClosingMap::ImprimirSuperSimples() {
  if (!LocalizarOpcao(33) || !ExistePeriodoApurado(33) || !FEmpresaMatriz) return;
  if (!FDMSuperSimples) FDMSuperSimples = CriarModulo("TnFisDPGerarSSimplesFederal");
  DefinirParametros(*FDMSuperSimples, "pCompetInicial", "pCompetFinal", FDataInicial, FDataFinal);
  FDMSuperSimples->Executar();
  TnClientDataSet* c = Resultado(*FDMSuperSimples, "cdsDados");
  if (c->IsEmpty()) return;
  TField* seq = c->FieldByName("SEQ");
  TField* descricao = c->FieldByName("DESCRICAO");
  TField* tipo = c->FieldByName("TIPO");
  // The last field is a child of the month's object column ("Mar2026.Aliquota"): its parent names the month.
  String mes = c->Fields(c->FieldCount() - 1)->FieldName();
  // Cuts at the last dot, so "Mar2026.Aliquota" gives "Mar2026" and the amounts are then read from
  // "Mar2026.Base", "Mar2026.Simples" and "Mar2026.Aliquota". A name without a dot is used whole.
  if (const size_t ponto = mes.rfind('.'); ponto != String::npos) mes = mes.substr(0, ponto);
  TField* montantes[] = {c->FieldByName(mes + ".Base"), c->FieldByName(mes + ".Simples"),
                         c->FieldByName(mes + ".Aliquota")};

  FCabecalhoImpresso = false;
  FDetalheCabecalho = 42;
  RepParam("RSubTitulo", "IMPOSTOS FEDERAIS - SUPER SIMPLES");
  IniciarBloco();
  for (c->First(); !c->Eof(); c->Next()) {
    // A row of type 2 sets no amounts, so without this clearing it would print those of the row
    // before it.
    LimparParametros();
    RepParam("R1", seq->AsString() + "  " + descricao->AsString());
    // Amounts fill R2 to R4 and print only when above zero: 8000, 320 and 4 all show, while 0 and
    // -5 leave their columns empty.
    if (tipo->AsInteger() != 2)
      for (int i = 0; i < 3; ++i)
        RepParam("R" + IntToStr(i + 2), montantes[i]->AsFloat() > 0 ? Valor(montantes[i]->AsFloat()) : String());
    RepPrintSection(43);
  }
  FinalizarBloco();
}

// --- ECF ---

void TMonthlyClosingMap::ImprimirECF() {
  // Company and date are set here once. InicioPeriodoECF and ImprimirRegistroECF ask for the
  // option object again and read its periodicity without setting them, so they depend on this
  // having run.
  TnUtilOpcaoECF* ecf = Nutilopcaoecf_u::ControleOpcaoECF();
  ecf->SetCodigoEmpresa(FCodigoEmpresa);
  ecf->SetDataOpcao(FDataInicial);
  if (!ecf->EhOptanteECF()) return;
  // Periodicity 2 is quarterly: January and February print nothing and March prints the whole
  // quarter.
  if (ecf->GetPeriodicidade() == 2 && !MesDeTrimestre(FDataFinal)) return;
  switch (ecf->GetFormaTribLucro()) {
    case 1:
      ImprimirECFLucroReal();
      break;
    case 5:
      ImprimirECFLucroPresumido();
      break;
    case 9:
      ImprimirECFImunesIsentas();
      break;
    default:
      break;
  }
}

// The list order is the print order, and a register without rows is skipped, so the estimate and
// real-profit calculations can both be listed. The other two forms of taxation work the same way
// with their own module and registers.
void TMonthlyClosingMap::ImprimirECFLucroReal() {
  ImprimirRegistrosECF(FDMECFLucroReal, "TnFisDPGerarECFLucroReal",
                       {{"cdsM300", "ECF Lucro Real - Lançamentos da Parte A do e-Lalur"},
                        {"cdsM350", "ECF Lucro Real - Lançamentos da Parte A do e-Lacs"},
                        {"cdsN620", "ECF Lucro Real - Cálculo do IRPJ Mensal por Estimativa"},
                        {"cdsN630", "ECF Lucro Real - Cálculo do IRPJ com Base no Lucro Real"},
                        {"cdsN660", "ECF Lucro Real - Cálculo da CSLL Mensal por Estimativa"},
                        {"cdsN670", "ECF Lucro Real - Cálculo da CSLL com Base no Lucro Real"}});
}

void TMonthlyClosingMap::ImprimirECFLucroPresumido() {
  ImprimirRegistrosECF(FDMECFLucroPres, "TnFisDPGerarECFLucroPres",
                       {{"cdsP200", "ECF Lucro Presumido - Apuração da Base de Cálculo"},
                        {"cdsP300", "ECF Lucro Presumido - Cálculo do IRPJ"},
                        {"cdsP400", "ECF Lucro Presumido - Apuração da Base de Cálculo CSLL"},
                        {"cdsP500", "ECF Lucro Presumido - Cálculo da CSLL"}});
}

void TMonthlyClosingMap::ImprimirECFImunesIsentas() {
  ImprimirRegistrosECF(FDMECFImuneIsent, "TnFisDPGerarECFImunesIsentas",
                       {{"cdsU180", "ECF Imunes e Isentas - IRPJ"}, {"cdsU182", "ECF Imunes e Isentas - CSLL"}});
}

void TMonthlyClosingMap::ImprimirRegistrosECF(std::unique_ptr<TnDMPowerParam>& modulo, const char* classe,
                                              std::initializer_list<std::pair<const char*, const char*>> registros) {
  // modulo refers to the caller's member, so the module created here survives the call and is
  // reused the next time.
  if (!modulo) modulo = CriarModulo(classe);
  TnpqPowerParam* p = modulo->Params();
  p->Param("pTipoImposto")->SetAsInteger(0);
  // For a quarterly option the start lies before the month printed, so FDataInicial alone would
  // miss the quarter's earlier months.
  p->Param("pCompetenciaInicial")->SetAsDate(InicioPeriodoECF());
  p->Param("pCompetenciaFinal")->SetAsDate(FDataFinal);
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstabSCP")->SetAsString(CodigoEstabSCP(FCodigoEstab));
  p->Param("pDetalhar")->SetAsInteger(FImprimirDetalhamento);
  p->Param("pOcultar")->SetAsInteger(1);
  p->Param("pSituacaoEspecial")->SetAsInteger(0);
  modulo->Executar();
  for (const auto& [cursor, titulo] : registros) ImprimirRegistroECF(Resultado(*modulo, cursor), titulo);
}

// Going back two months assumes that FDataInicial is in the quarter's third month, which the check
// in ImprimirECF provides. For 1 March 2026 the quarter starts on 1 January; an option dated 10
// February falls between the two and is returned, while one from 2025 gives 1 January.
TDateTime TMonthlyClosingMap::InicioPeriodoECF() {
  TnUtilOpcaoECF* ecf = Nutilopcaoecf_u::ControleOpcaoECF();
  if (ecf->GetPeriodicidade() != 2) return FDataInicial;
  // The quarter's first month, or the option's date when the option began within the quarter.
  const TDateTime trimestre = IncMonth(FDataInicial, -2), opcao = ecf->GetDataECF();
  return opcao > trimestre && opcao < FDataInicial ? opcao : trimestre;
}

void TMonthlyClosingMap::ImprimirRegistroECF(TnClientDataSet* cursor, const String& titulo) {
  if (cursor->IsEmpty()) return;
  FCabecalhoImpresso = false;
  FDetalheCabecalho = 12;
  RepParam("RSubTitulo", titulo);
  RepParam("RTexto", "Descrição");
  IniciarBloco();
  // The amount column is named after the period, by month for periodicity 1 and by quarter
  // otherwise, so this choice has to agree with the period the module was run for.
  const String coluna = Nutilopcaoecf_u::ControleOpcaoECF()->GetPeriodicidade() == 1
                            ? Nfissfuncoes_u::NomeFieldMesAno(FDataInicial)
                            : Nfissfuncoes_u::NomeFieldTrimestreAno(FDataInicial);
  TField* valor = cursor->FieldByName(coluna);
  TField* codigo = cursor->FieldByName("CODIGOLANCAMENTO");
  TField* descricao = cursor->FieldByName("DESCRICAO");
  cursor->FieldByName("TipoReg");
  for (cursor->First(); !cursor->Eof(); cursor->Next()) {
    RepParam("R1", codigo->AsString() + " - " + descricao->AsString());
    RepParam("R2", Valor(valor->AsFloat()));
    RepPrintSection(13);
  }
  FinalizarBloco();
}

// --- Presumed profit ---

void TMonthlyClosingMap::ImprimirLucroPresumido(int tipoImposto, const String& titulo,
                                                std::unique_ptr<TnDMPowerParam>& modulo) {
  // The look-ups stop at the first option found, in the order 31, 40, 39, and the register stays
  // there for the PERIODOAPURACAO read below.
  if (!LocalizarOpcao(31) && !LocalizarOpcao(40) && !LocalizarOpcao(39)) return;
  const bool pisCofins = tipoImposto == 15 || tipoImposto == 16;
  // PIS and COFINS accept an assessed period of type 39, IRPJ and CSLL one of type 40, and all
  // four accept type 31.
  if ((!ExistePeriodoApurado(pisCofins ? 39 : 40) && !ExistePeriodoApurado(31)) || !FEmpresaMatriz) return;
  const int periodo = cdsOpcaoTributaria->FieldByName("PERIODOAPURACAO")->AsInteger();
  // The tax is set only when the module is created, so a module must always be passed with the
  // same tipoImposto. The dispatcher keeps one member per tax for this.
  if (!modulo) {
    modulo = CriarModulo("TnFisDPGerarLucroPresumido");
    const int tipos[][2] = {{15, 1}, {16, 2}, {21, 3}, {26, 4}};
    for (const auto& [tipo, parametro] : tipos)
      if (tipo == tipoImposto) modulo->Params()->Param("pTipoImposto")->SetAsInteger(parametro);
  }
  DefinirParametros(*modulo, "pCompetenciaIni", "pCompetenciaFim", FDataInicial, FDataFinal);
  modulo->Executar();
  TnClientDataSet* dados = Resultado(*modulo, "cdsDados");

  // Only a quarterly IRPJ or CSLL has to wait: with period 2 it is false in January and February
  // and true in March. PIS and COFINS print every month.
  const bool trimestreFechado = pisCofins || periodo != 2 || MesDeTrimestre(FDataInicial);
  if (trimestreFechado) {
    FCabecalhoImpresso = false;
    ImprimirDadosProvedor(titulo, "", dados, false, true, "", 31);
  }
  // Reached even when the statement had no rows, as the withholdings come from another module.
  if (!pisCofins || !FDetalhaRetencao) return;
  if (!FDMLucroPresumido) FDMLucroPresumido = CriarModulo("TnFisDPGerarLPDACON");
  DefinirParametros(*FDMLucroPresumido, "pCompetenciaIni", "pCompetenciaFim", FDataInicial, FDataFinal);
  // This module serves both taxes, so unlike the one above it gets the tax before every run.
  FDMLucroPresumido->Params()->Param("pTipoImposto")->SetAsString(tipoImposto == 15 ? "1" : "2");
  FDMLucroPresumido->Executar();
  (tipoImposto == 15 ? FCdsRetencaoPIS : FCdsRetencaoCOFINS) = CopiarRetencoes(*FDMLucroPresumido);
}

// The caller owns the cursor returned. Storing it in the member of its tax frees the one kept from
// an earlier month.
std::unique_ptr<TnClientDataSet> TMonthlyClosingMap::CopiarRetencoes(TnDMPowerParam& modulo) {
  return std::unique_ptr<TnClientDataSet>(Resultado(modulo, "cdsRetidosNaFonte")->CloneCursor(false));
}

// --- IPI ---

void TMonthlyClosingMap::AbrirVencimentosImposto(int codigoImposto, int variacaoImposto) {
  const Variant valores = VarArrayOf({codigoImposto, variacaoImposto, FDataInicial, FDataFinal});
  if (curImpostoVcto) {
    Nutildb::RefreshSQL(curImpostoVcto.get(), valores, true);
    return;
  }
  curImpostoVcto.reset(Nutildb::ExecutarSQL(
      "select PERIODOAPURACAOINICIAL ,PERIODOAPURACAOFINAL ,VENCIMENTOQUOTA1 from IMPOSTOVENCIMENTO where "
      "CODIGOIMPOSTO = :pCodigoImposto and VARIACAOIMPOSTO = :pVariacaoImposto and PERIODOAPURACAOINICIAL between "
      ":pDataInicial and :pDataFinal ",
      valores));
  // ImprimirIPI finds a period by its first day with FindKey, which searches on this index.
  curImpostoVcto->SetIndexFieldNames("PERIODOAPURACAOINICIAL");
  ixIV_PeriodoApuracaoInicial = curImpostoVcto->FieldByName("PERIODOAPURACAOINICIAL")->Index();
  ixIV_PeriodoApuracaoFinal = curImpostoVcto->FieldByName("PERIODOAPURACAOFINAL")->Index();
  ixIV_VencimentoQuota1 = curImpostoVcto->FieldByName("VENCIMENTOQUOTA1")->Index();
}

// Gives one row per day, summed over the operation codes from codInicial to codFinal. The table
// name goes into the text only when the cursor is first opened, so a cursor must stay with one
// table; a refresh ignores tabela.
void TMonthlyClosingMap::AbrirTotaisDiarios(int codInicial, int codFinal, std::unique_ptr<TnClientDataSet>& cursor,
                                            const String& tabela) {
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, codInicial, codFinal, FDataInicial, FDataFinal});
  if (cursor) {
    Nutildb::RefreshSQL(cursor.get(), valores, true);
    return;
  }
  // The table is the calling block's constant.
  cursor.reset(Nutildb::ExecutarSQL(
      Format("select DATATOTAL ,cast(sum(VALORTOTAL) as numeric(14,2)) as VALORTOTAL from %s where CODIGOEMPRESA = "
             ":pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and CODIGOOPERACAOFIS between :pCodInicial and "
             ":pCodFinal and DATATOTAL between :pDataInicial and :pDataFinal group by DATATOTAL ",
             {tabela}),
      valores));
  cursor->SetIndexFieldNames("DATATOTAL");
  // These positions are shared by all cursors opened here, which works because the select list is
  // the same for any table.
  ixTI_DataTotal = cursor->FieldByName("DATATOTAL")->Index();
  ixTI_ValorTotal = cursor->FieldByName("VALORTOTAL")->Index();
}

// Prints a line for each day that has IPI totals and also starts a period with a due date. The
// statement by period comes first, then these lines, then the other and complementary operations
// of the same code range.
void TMonthlyClosingMap::ImprimirIPI() {
  if (!LocalizarOpcao(10) || !ExistePeriodoApurado(10)) return;
  // The option row's values, before other look-ups move the register.
  TnClientDataSet* o = cdsOpcaoTributaria.get();
  const int periodo = o->FieldByName("PERIODOAPURACAO")->AsInteger();
  const int codigo = o->FieldByName("CODIGOIMPOSTO")->AsInteger();
  const int variacao = o->FieldByName("VARIACAOIMPOSTO")->AsInteger();
  const String imposto = IntToStr(codigo) + "/" + IntToStr(variacao) + " - " + o->FieldByName("DESCRICAO")->AsString();

  if (!FDMIPI) {
    FDMIPI = CriarModulo("TnFisDPGerarIPI");
    FDMIPI->Params()->Param("pDetalhar")->SetAsInteger(FImprimirDetalhamento);
  }
  TnpqPowerParam* p = FDMIPI->Params();
  p->Param("pCompetenciaIni")->SetAsDate(FDataInicial);
  p->Param("pCompetenciaFim")->SetAsDate(FDataFinal);
  p->Param("pCodigoEmpresa")->SetAsString(IntToStr(FCodigoEmpresa));
  p->Param("pCodigoEstab")->SetAsString(IntToStr(FCodigoEstab));
  FDMIPI->Executar();
  TnClientDataSet* dados = Resultado(*FDMIPI, "cdsDados");
  // Needed by montante below, which looks up statement rows by CODIGO.
  dados->SetIndexFieldNames("CODIGO");
  if (dados->IsEmpty()) return;
  // Without daily totals or due dates the whole block is dropped, including the statement by
  // period, so both cursors are opened before anything prints.
  AbrirTotaisDiarios(420, 435, curTotalIPI, "TOTALIPI");
  if (curTotalIPI->IsEmpty()) return;
  AbrirVencimentosImposto(codigo, variacao);
  if (curImpostoVcto->IsEmpty()) return;

  ImprimirIPIPorPeriodo(dados);
  FCabecalhoImpresso = false;
  RepParam("RSubTitulo", "IMPOSTOS FEDERAIS - IPI");
  FDetalheCabecalho = 24;
  IniciarBloco();
  // The amounts of the month's periods are the last columns: three ten-day periods, two fortnights or the month.
  const int ultima = dados->FieldCount() - 1;
  const String nome = UpperCase(dados->Fields(ultima)->FieldName());
  // With five columns ultima is 4: ten-day periods start at column 2, fortnights at 3 and a
  // monthly statement at 4.
  int coluna = nome.find("DEC") != String::npos ? ultima - 2 : nome.find("QUI") != String::npos ? ultima - 1 : ultima;
  // Takes coluna by reference, so it reads the column of the period being printed. A code missing
  // from the statement counts as zero.
  auto montante = [&](int linha) { return dados->FindKey({linha}) ? dados->Fields(coluna)->AsFloat() : 0.0; };
  for (curTotalIPI->First(); !curTotalIPI->Eof(); curTotalIPI->Next()) {
    // FindKey also places the cursor on the period whose dates are read below. A day that starts
    // no period is skipped before coluna moves, so the column follows the lines printed and not
    // the days, which the DATATOTAL index keeps in date order.
    if (!curImpostoVcto->FindKey({curTotalIPI->Fields(ixTI_DataTotal)->AsDateTime()})) continue;
    // Ten-day and fortnight periods take the column's name, such as "1º Dec. Mar2026". Others show
    // their dates, as in "01 a 31/01/2026".
    const String rotulo =
        periodo == 1 || periodo == 2
            ? dados->Fields(coluna)->FieldName()
            : FormatDateTime("dd", curImpostoVcto->Fields(ixIV_PeriodoApuracaoInicial)->AsDateTime()) + " a " +
                  curImpostoVcto->Fields(ixIV_PeriodoApuracaoFinal)->AsString();
    RepParam("R1", rotulo);
    RepParam("R2", imposto);
    RepParam("R3", curImpostoVcto->Fields(ixIV_VencimentoQuota1)->AsString());
    RepParam("R4", Valor(montante(432)));
    RepParam("R5", Valor(montante(434)));
    RepParam("R6", Valor(montante(433)));
    RepPrintSection(25);
    // More assessed periods than amount columns stay on the last column.
    if (coluna < ultima) ++coluna;
  }
  ImprimirOutrasOperacoes(420, 435, curOutraOperacaoFis, "", "");
  ImprimirOperacoesComplementares(420, 435);
  FinalizarBloco();
}

// --- Contribution on revenue ---

TnClientDataSet* TMonthlyClosingMap::CursorDoHandle(const String& texto) {
  // The module hands over its cursor as a number in text form. Zero means there is none and gives
  // null, while an unknown number raises an error.
  const int id = StrToInt(Trim(texto));
  return id == 0 ? nullptr : Handles::ResolveOrRaise(id);
}

void TMonthlyClosingMap::ImprimirContribuicaoPrevidenciaria() {
  if (!ExistePeriodoApurado(45) || !LocalizarOpcao(45)) return;
  if (!FDMContribPatronal) FDMContribPatronal = CriarModulo("TnFisDPGerarContPatronal");
  // The module runs for the whole range of the report and not just the month.
  // ImprimirLinhasContribuicao then picks the month through column names built from FDataInicial.
  DefinirParametros(*FDMContribPatronal, "pCompetenciaIni", "pCompetenciaFim", FCompetInicial, FCompetFinal);
  FDMContribPatronal->Executar();
  curContribPatronal = CursorDoHandle(FDMContribPatronal->Param("pcdsContPatronal"));
  if (!curContribPatronal) return;
  ImprimirLinhasContribuicao();
}

void TMonthlyClosingMap::ImprimirLinhasContribuicao() {
  LimparParametros();
  // The heading fills only C2 to C4, so C1 and C5 would otherwise keep texts from another block.
  for (int i = 1; i <= 5; ++i) RepParam("C" + IntToStr(i), "");
  TnClientDataSet* c = curContribPatronal;
  if (c->IsEmpty()) return;
  TField* tipo = c->FieldByName("TIPO");
  TField* descricao = c->FieldByName("DESCRICAO");
  TField* operacao = c->FieldByName("CODIGOOPERACAOFIS");
  TnUtilContPatronal* util = Nutilcontpatronal_u::UtilControlePatronal();
  TField* montantes[] = {c->FieldByName(util->NomeFieldMes("Receita", FDataInicial)),
                         c->FieldByName(util->NomeFieldMes("BASECALCULO", FDataInicial)),
                         c->FieldByName(util->NomeFieldMes("ValorImposto", FDataInicial))};
  bool impresso = false;
  for (c->First(); !c->Eof(); c->Next()) {
    // A row is left out only when all three amounts are zero; one with revenue and no tax still
    // counts.
    if (montantes[0]->AsFloat() == 0 && montantes[1]->AsFloat() == 0 && montantes[2]->AsFloat() == 0) continue;
    // The block opens with its own heading, which the page header repeats after a page break.
    if (!impresso) {
      FCabecalhoImpresso = false;
      FDetalheCabecalho = 16;
      RepParam("RSubTitulo", "CONTRIBUIÇÃO PREVIDENCIÁRIA");
      RepParam("C2", "Receita");
      RepParam("C3", "Base de Cálculo");
      RepParam("C4", "Valor Imposto");
      IniciarBloco();
    }
    const bool legenda = tipo->AsInteger() == 2;
    // A caption, type 2, is set apart by a blank line: the cleared parameters are printed once
    // before its own text is set.
    if (legenda) {
      LimparParametros();
      RepPrintSection(17);
    }
    RepParam("R1", descricao->AsString());
    // The amounts go to R3, R4 and R5; R2 is not filled.
    for (int i = 0; i < 3; ++i) RepParam("R" + IntToStr(i + 3), Valor(montantes[i]->AsFloat()));
    // A row without an operation code prints as a blank line, since its text and amounts are
    // cleared just after being set. Captions are exempt and keep theirs even with code zero.
    if (operacao->AsInteger() == 0 && !legenda) LimparParametros();
    RepPrintSection(17);
    impresso = true;
  }
  if (impresso) FinalizarBloco();
}
