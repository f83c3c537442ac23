// The AL DAC. A cursor the module lacks is refused by name before anything of the establishment prints. Quadro IV
// has no printer: its cursor is taken and ordered with the others and nothing of it is printed.
#include "reports/declarations/DacDeclaration2008/DacDeclaration2008.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/modules/DMPowerParam.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Prints a declaration establishment by establishment. ImprimirInterno walks the report's data
// set, runs the module for the row's company and establishment, has TomarCursores fetch the
// results, and then calls the quadro methods in printing order. A quadro method fills report
// parameters from its cursor and prints a section, so the parameters must be set before the
// section that shows them. The cursor members are the shared state: they are null until
// TomarCursores has run and must be taken again after every run of the module. The constants below
// are the section numbers handed to RepPrintSection.
constexpr int kTitulo = 10, kTitGenerico = 11, kLinhaGenerica = 12, kTitCFOP = 13, kLinhaCFOP = 14,
              kLinhaQuadroI = 15, kTitIXPI = 16, kLinhaIXPI = 17, kTitIXPII = 18, kLinhaIXPII = 19, kTitX = 20,
              kLinhaX = 21, kTotalIIPI = 22, kTitXIIPI = 23, kLinhaXIIPI = 24, kTitXIIPII = 25, kLinhaXIIPII = 26,
              kTitIII = 27, kLinhaIII = 28, kTitVPI = 29, kLinhaVPI = 30, kTitVPII = 31, kLinhaVPII = 32,
              kTitXIII = 33, kLinhaXIII = 34, kLinhaXIVPI = 35, kTitXIVPII = 36, kLinhaXIVPII = 37,
              kTitXIVPIII = 38, kLinhaXIVPIII = 39;

// Reads the row the cursor stands on, so the caller has to position the cursor first.
String Texto(TnClientDataSet* ds, const char* coluna) { return ds->FieldByName(coluna)->AsString(); }
// A null column counts as 0.0, so formatting and the tests for zero lines need no null check of
// their own.
double Numero(TnClientDataSet* ds, const char* coluna) {
  TField* f = ds->FieldByName(coluna);
  return f->IsNull() ? 0.0 : f->AsFloat();
}
// Two decimals with thousands grouping in the current locale: 170236.38 prints as 170.236,38 with
// Brazilian separators, and a null column prints as 0,00.
String Moeda(TnClientDataSet* ds, const char* coluna) { return FormatFloat("#,##0.00", Numero(ds, coluna)); }

}  // namespace

TDacDeclaration2008::TDacDeclaration2008(TnrwReport* rep) : TnrwBaseDll(rep) {}

TDacDeclaration2008::~TDacDeclaration2008() = default;

// Called through OnAfterSection while a print is running. The test of FCabecalho matters during
// cleanup, where the header is released just before the handler is unbound.
void TDacDeclaration2008::DoAfterSection(TObject*, int Section) {
  if (Section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

// An empty data set returns before the module is created or the handler is bound, so there is
// nothing to undo in that case.
void TDacDeclaration2008::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  FDataInicial = declaracao::LerData(this, "pDataInicial");
  const String estabs = Trim(RepParam("pCodigoEstab"));
  // Just the value 1 hides zero lines. Blank or non-numeric text falls back to 1 and hides them
  // too, while 0 or 2 shows them.
  FOcultarZerado = StrToIntDef(Trim(RepParam("pOmitirValorZerado")), 1) == 1;
  // The two fields are looked up once; a field object follows the current row, so reading it
  // inside the loop gives that row's code.
  TField* fEstab = main->FieldByName("CODIGOESTAB");
  TField* fEmpresa = main->FieldByName("CODIGOEMPRESA");

  // One module instance serves the whole loop. It is declared before the cleanup object and
  // therefore destroyed after it, so the handler is unbound while the module still exists.
  std::unique_ptr<TnDMPowerParam> dm(TnDMPowerParam::Criar("TnFisDPGerarDACAL"));
  // Cleanup by destructor, so it also runs when the module or a cursor throws and when the loop
  // breaks early. The handler is cleared only if it still belongs to this report; one bound by
  // another object in the meantime stays.
  struct Limpeza {
    TDacDeclaration2008* Self;
    ~Limpeza() {
      Self->FCabecalho.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};
  // The header has to exist before the handler is bound, because DoAfterSection draws through it.
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}), -1,
                                                      1, 1, estabs, "", false);
  Rep()->OnAfterSection.Bind(this, &TDacDeclaration2008::DoAfterSection);
  // The start date is the same for all rows, so it is set once; the loop changes just company and
  // establishment.
  dm->Params()->Param("pDataInicial")->SetAsDate(FDataInicial);

  const int total = main->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEstab = fEstab->AsInteger();
    FCodigoEmpresa = fEmpresa->AsInteger();
    // The header is given the company before the first section of this establishment prints, since
    // rows may belong to different companies.
    FCabecalho->Executar(FCodigoEmpresa);
    dm->Params()->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
    dm->Params()->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
    // Order matters here: the parameters go in first, then the module runs, then the cursors are
    // taken. A quadro printed before TomarCursores would read the previous establishment's
    // cursors, or null pointers on the first row.
    dm->Executar();
    TomarCursores(dm.get());

    // The arguments are description first, quadro name second. ImprimirQuadroX takes them the
    // other way round, and since both are strings a swap would compile.
    ImprimirQuadroGenerico(cdsQI, "Informações Iniciais", "Quadro I");
    ImprimirQuadroIIPI();
    ImprimirQuadroIIPII();
    ImprimirQuadroIII();
    ImprimirQuadroIV();
    ImprimirQuadroVPI();
    ImprimirQuadroVPII();
    ImprimirQuadroGenerico(cdsQVIPI, "Débitos do Imposto", "Quadro VI PI");
    ImprimirQuadroGenerico(cdsQVIPII, "Créditos do Imposto", "Quadro VI PII");
    ImprimirQuadroGenerico(cdsQVIPIII, "Apuração do Saldo", "Quadro VI PIII");
    ImprimirQuadroIXPI();
    ImprimirQuadroIXPII();
    // Quadro name first here, unlike the generic calls around it.
    ImprimirQuadroX(cdsQXPI, "Quadro X PI", "Balanço Estoque");
    ImprimirQuadroX(cdsQXPII, "Quadro X PII", " Balanço Patrimonial");
    ImprimirQuadroGenerico(cdsQXPIII, "Informações Complementares", "Quadro X PIII");
    ImprimirQuadroGenerico(cdsQXI, "Outras Despesas no Período", "Quadro XI");
    ImprimirQuadroXIIPI();
    ImprimirQuadroXIIPII();
    ImprimirQuadroXIIIPI();
    ImprimirQuadroXIIIPII();
    ImprimirQuadroXIVPI();
    ImprimirQuadroXIVPII();
    ImprimirQuadroXIVPIII();

    // The counter is raised before the call, so the first establishment reports 1 of total. A true
    // result ends the loop after the current establishment has been printed in full.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

// Points every cursor member at the module's result, sorts it and moves it to its first row. The
// sort decides the order of the printed lines, because the quadro methods print rows as they come.
void TDacDeclaration2008::TomarCursores(TnDMPowerParam* dm) {
  // One row per cursor: the address of the member to fill, the cursor's name in the module and its
  // index columns. A new cursor needs a member and a row here. Semicolons separate sort levels, so
  // "SEQBOMBA;SERIE;NUMBICO" sorts by pump, then serial number, then nozzle. The empty index of
  // cdsQIIPIReg25 asks for no sort; just its current row is read, for the total.
  struct {
    TnClientDataSet** Campo;
    const char* Nome;
    const char* Indice;
  } const cursores[] = {{&cdsQI, "cdsQI", "SEQ"},
                        {&cdsQIIPI, "cdsQIIPI", "CODIGOCFOP"},
                        {&cdsQIIPIReg25, "cdsQIIPIReg25", ""},
                        {&cdsQIIPII, "cdsQIIPII", "CODIGOCFOP"},
                        {&cdsQIII, "cdsQIII", "CODIGOMUNICIPIO"},
                        {&cdsQIV, "cdsQIV", "CODIGOMUNICIPIO"},
                        {&cdsQVPI, "cdsQVPI", "SIGLAESTADO"},
                        {&cdsQVPII, "cdsQVPII", "SIGLAESTADO"},
                        {&cdsQVIPI, "cdsQVIPI", "INDICE"},
                        {&cdsQVIPII, "cdsQVIPII", "INDICE"},
                        {&cdsQVIPIII, "cdsQVIPIII", "SEQ"},
                        {&cdsQIXPI, "cdsQIXPI", "SEQ"},
                        {&cdsQIXPII, "cdsQIXPII", "SEQ"},
                        {&cdsQXPI, "cdsQXPI", "SEQ"},
                        {&cdsQXPII, "cdsQXPII", "SEQ"},
                        {&cdsQXPIII, "cdsQXPIII", "SEQ"},
                        {&cdsQXI, "cdsQXI", "SEQ"},
                        {&cdsQXIIPI, "cdsQXIIPI", "SEQ"},
                        {&cdsQXIIPII, "cdsQXIIPII", "SEQ"},
                        {&cdsQXIIIPI, "cdsQXIIIPI", "SEQ"},
                        {&cdsQXIIIPII, "cdsQXIIIPII", "SEQ"},
                        {&cdsQXIVPIBombas, "cdsQXIVPIBombas", "SERIE"},
                        {&cdsQXIVPIBicos, "cdsQXIVPIBicos", "NUMBICO"},
                        {&cdsQXIVPILacres, "cdsQXIVPILacres", "NUMLACRE"},
                        {&cdsQXIVPII, "cdsQXIVPII", "SEQBOMBA;SERIE;NUMBICO"},
                        {&cdsQXIVPIII, "cdsQXIVPIII", "TANQUE;TIPOCOMBUST"}};
  for (const auto& c : cursores) {
    *c.Campo = dm->ResultCursor(c.Nome);
    (*c.Campo)->SetIndexFieldNames(c.Indice);
    (*c.Campo)->First();
  }
}

void TDacDeclaration2008::MostrarValor(bool visivel) { Rep()->LabelByName("etD3Valor")->SetVisible(visivel); }

// Both texts are set before the title section prints them. A negative colunas leaves out the
// column heading, for a quadro that has none or that must set another parameter before printing
// it.
void TDacDeclaration2008::Titulo(const String& quadro, const String& descricao, int colunas) {
  RepParam("RDescQuadro", descricao);
  RepParam("RNomeQuadro", quadro);
  RepPrintSection(kTitulo);
  if (colunas >= 0) RepPrintSection(colunas);
}

// Serves the quadros whose cursor has just Seq, Descr and Valor. An empty cursor prints no title
// either.
void TDacDeclaration2008::ImprimirQuadroGenerico(TnClientDataSet* ds, const String& descricao, const String& quadro) {
  if (ds->IsEmpty()) return;
  const bool quadroI = ds == cdsQI;
  MostrarValor(!quadroI);
  Titulo(quadro, descricao, kTitGenerico);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const String descr = Texto(ds, "Descr"), valor = Texto(ds, "Valor");
    RepParam("RSequencia", Texto(ds, "Seq"));
    RepParam("RDescricao", descr);
    RepParam("RValor", valor);
    if (quadroI) {
      // Replaces the RValor set above for yes/no lines. The description must contain "Indicador"
      // with this capital; the value "0" then prints Não and any other text prints Sim. "Indicador
      // de movimento no período" with value 1 prints Sim.
      if (descr.find("Indicador") != String::npos) RepParam("RValor", valor == "0" ? "Não" : "Sim");
      RepPrintSection(kLinhaQuadroI);
    } else {
      // The value is printed as the text the cursor delivers; no number format is applied here.
      RepPrintSection(kLinhaGenerica);
    }
  }
}

// Prints the cursor's current row and leaves moving on to the caller. Quadro II PI and quadro II
// PII share it, so both cursors must offer all of these columns, including the dotted names.
void TDacDeclaration2008::LinhaCFOP(TnClientDataSet* ds) {
  RepParam("RCFOP", Texto(ds, "CodigoCFOP"));
  RepParam("RValorContabil", Moeda(ds, "VlrContabil"));
  RepParam("RBaseCalculo", Moeda(ds, "OperacaoImposto.BaseCalculo"));
  RepParam("RImpCredDeb", Moeda(ds, "OperacaoImposto.ValorImposto"));
  RepParam("RNaoCreditado", Moeda(ds, "OperacaoSemImposto.Isentas"));
  RepParam("ROutras", Moeda(ds, "OperacaoSemImposto.Outras"));
  RepParam("RSubstTrib", Moeda(ds, "VlrSubstTrib"));
  RepPrintSection(kLinhaCFOP);
}

// Either cursor is enough to print the quadro. With a total but no CFOP rows, the title is
// followed directly by the total line.
void TDacDeclaration2008::ImprimirQuadroIIPI() {
  if (cdsQIIPI->IsEmpty() && cdsQIIPIReg25->IsEmpty()) return;
  Titulo("Quadro II PI",
         "Entrada de Bens e Mercadorias e/ou Aquisição de Serviços de Transportes e de Comunicação", kTitCFOP);
  for (cdsQIIPI->First(); !cdsQIIPI->Eof(); cdsQIIPI->Next()) LinhaCFOP(cdsQIIPI);
  TnClientDataSet* t = cdsQIIPIReg25;
  const bool vazio = t->IsEmpty();
  // An empty total cursor gives 0,00 in all six columns without looking up a field.
  auto valor = [&](const char* c) { return FormatFloat("#,##0.00", vazio ? 0.0 : Numero(t, c)); };
  // The total reuses the parameters of the CFOP lines, though its cursor names the columns
  // differently. All six have to be set again, or the total would show the last CFOP line's
  // figure. RCFOP is not set here.
  RepParam("RValorContabil", valor("ValorContabil"));
  RepParam("RBaseCalculo", valor("BaseCalculo"));
  RepParam("RImpCredDeb", valor("CreditoImposto"));
  RepParam("RNaoCreditado", valor("Isentas"));
  RepParam("ROutras", valor("Outras"));
  RepParam("RSubstTrib", valor("SubsTribut"));
  RepPrintSection(kTotalIIPI);
}

// Uses the same column heading and line section as quadro II PI, but has no total line.
void TDacDeclaration2008::ImprimirQuadroIIPII() {
  if (cdsQIIPII->IsEmpty()) return;
  Titulo("Quadro II PII",
         "Saídas de Bens e Mercadorias e/ou Aquisição de Serviços de Transportes e de Comunicação", kTitCFOP);
  for (cdsQIIPII->First(); !cdsQIIPII->Eof(); cdsQIIPII->Next()) LinhaCFOP(cdsQIIPII);
}

// Rows come sorted by CODIGOMUNICIPIO, the index set in TomarCursores, so the products of one
// municipality stand together.
void TDacDeclaration2008::ImprimirQuadroIII() {
  TnClientDataSet* ds = cdsQIII;
  if (ds->IsEmpty()) return;
  MostrarValor(true);
  Titulo("Quadro III", "Detalhamento das Operações por Município das Operações Internas", kTitIII);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    RepParam("RCodigoMunicipio", Texto(ds, "CodigoMunicipio"));
    RepParam("RMunicipio", Texto(ds, "Municipio"));
    RepParam("RCodigoProduto", Texto(ds, "CodigoProduto"));
    // Quantities get three decimals, unlike the amounts: 2.5 prints as 2,500.
    RepParam("RQuantidade", FormatFloat("#,##0.000", Numero(ds, "Quantidade")));
    RepParam("RUnidade", Texto(ds, "Unidade"));
    RepParam("RValor", Moeda(ds, "ValorTotal"));
    RepPrintSection(kLinhaIII);
  }
}

// Every section of the layout already has its quadro: quadro IV prints nothing.
void TDacDeclaration2008::ImprimirQuadroIV() {}

void TDacDeclaration2008::ImprimirQuadroVPI() {
  TnClientDataSet* ds = cdsQVPI;
  if (ds->IsEmpty()) return;
  MostrarValor(true);
  Titulo("Quadro V PI", "Operações Realizadas por UF - Entradas", kTitVPI);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // The state's abbreviation travels in the RCFOP parameter, which this section uses for its
    // first column.
    RepParam("RCFOP", Texto(ds, "SiglaEstado"));
    RepParam("RValorContabil", Moeda(ds, "VlrContabil"));
    RepParam("RBaseCalculo", Moeda(ds, "BaseCalculo"));
    RepParam("ROutras", Moeda(ds, "VlrOutras"));
    RepParam("RPetroleo", Moeda(ds, "VlrPetroleoEnergia"));
    RepParam("ROutros", Moeda(ds, "VlrOutrosProdutos"));
    RepPrintSection(kLinhaVPI);
  }
}

// Accounting value and tax base are each split in two here: the parameters ending in "Nao" take
// the non-contributor share, the plain ones the contributor share.
void TDacDeclaration2008::ImprimirQuadroVPII() {
  TnClientDataSet* ds = cdsQVPII;
  if (ds->IsEmpty()) return;
  MostrarValor(true);
  Titulo("Quadro V PII", "Operações Realizadas por UF - Saídas", kTitVPII);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    RepParam("RCFOP", Texto(ds, "SiglaEstado"));
    RepParam("ROutras", Moeda(ds, "VlrOutras"));
    RepParam("RSubstTrib", Moeda(ds, "VlrSubstTributaria"));
    RepParam("RValorContabilNao", Moeda(ds, "ValorContabil.VCNaoContribuinte"));
    RepParam("RValorContabil", Moeda(ds, "ValorContabil.VCContribuinte"));
    RepParam("RBaseCalculoNao", Moeda(ds, "VlrBaseCalculo.BCNaoContribuinte"));
    RepParam("RBaseCalculo", Moeda(ds, "VlrBaseCalculo.BCContribuinte"));
    RepPrintSection(kLinhaVPII);
  }
}

// The title waits for the first row that passes the filter. Testing for an empty cursor would not
// be enough: with rows of 0 and 0 and hiding on, a title would stand there without lines.
void TDacDeclaration2008::ImprimirQuadroIXPI() {
  TnClientDataSet* ds = cdsQIXPI;
  bool titulo = false;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // With hiding on, a row needs an amount above zero, so null, zero and negative amounts are
    // skipped. With hiding off every row prints.
    if (!(Numero(ds, "Valor") > 0 || !FOcultarZerado)) continue;
    if (!titulo) {
      MostrarValor(true);
      Titulo("Quadro IX PI",
             "Obrigações Fiscais Apuradas no Período de Referência (para Posterior Pagamento)", kTitIXPI);
      titulo = true;
    }
    RepParam("RData", Texto(ds, "Data"));
    RepParam("RReceita", Texto(ds, "Receita"));
    RepParam("RVencimento", Texto(ds, "Vencimento"));
    RepParam("RValor", Moeda(ds, "Valor"));
    RepPrintSection(kLinhaIXPI);
  }
}

// FOcultarZerado is not consulted here, so payments of zero print as well and the title can go out
// before the loop.
void TDacDeclaration2008::ImprimirQuadroIXPII() {
  TnClientDataSet* ds = cdsQIXPII;
  if (ds->IsEmpty()) return;
  MostrarValor(true);
  Titulo("Quadro IX PII", "Obrigações Fiscais Pagas no Período de Referência", kTitIXPII);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    RepParam("RData", Texto(ds, "Data"));
    RepParam("RReceita", Texto(ds, "Receita"));
    // The payment date fills the parameter that holds the due date in quadro IX PI.
    RepParam("RVencimento", Texto(ds, "Pagamento"));
    RepParam("RAgente", Texto(ds, "Agente"));
    RepParam("RDescrAgente", Texto(ds, "DescrAgente"));
    RepParam("RValor", Moeda(ds, "Valor"));
    RepPrintSection(kLinhaIXPII);
  }
}

// Prints both parts of quadro X, told apart by the cursor and the two texts. As in quadro IX PI,
// the title waits for the first row that is kept.
void TDacDeclaration2008::ImprimirQuadroX(TnClientDataSet* ds, const String& quadro, const String& descricao) {
  bool titulo = false;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const double inicial = Numero(ds, "ValorInicial"), final = Numero(ds, "ValorFinal");
    // One positive value is enough to keep the row: 0 and 100 prints, 0 and 0 is dropped while
    // zero lines are hidden.
    if (!(inicial > 0 || final > 0 || !FOcultarZerado)) continue;
    if (!titulo) {
      MostrarValor(true);
      Titulo(quadro, descricao, kTitX);
      titulo = true;
    }
    RepParam("RSequencia", Texto(ds, "Seq"));
    RepParam("RDescricao", Texto(ds, "Descr"));
    RepParam("RValorInicial", FormatFloat("#,##0.00", inicial));
    RepParam("RValorFinal", FormatFloat("#,##0.00", final));
    RepPrintSection(kLinhaX);
  }
}

namespace {
// Fills the parameters common to both parts of quadro XII and prints nothing; the caller adds its
// own values and prints its section. The document number is looked up as "NroADIF", spelled
// differently from the parameter.
void TextosAIDF(TnrwBaseDll* r, TnClientDataSet* ds) {
  r->RepParam("RSequencia", Texto(ds, "Seq"));
  r->RepParam("RNumeroAIDF", Texto(ds, "NroADIF"));
  r->RepParam("RModelo", Texto(ds, "Modelo"));
  r->RepParam("REspecie", Texto(ds, "Especie"));
  r->RepParam("RSerie", Texto(ds, "Serie"));
  r->RepParam("RSubSerie", Texto(ds, "SubSerie"));
  r->RepParam("RNotaInicial", Texto(ds, "NotaInicial"));
  r->RepParam("RNotaFinal", Texto(ds, "NotaFinal"));
}
}  // namespace

void TDacDeclaration2008::ImprimirQuadroXIIPI() {
  TnClientDataSet* ds = cdsQXIIPI;
  if (ds->IsEmpty()) return;
  MostrarValor(true);
  Titulo("Quadro XII PI", "Relatório de Notas Fiscais", kTitXIIPI);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    TextosAIDF(this, ds);
    // A count, so it is formatted without decimals: 1250 prints as 1.250.
    RepParam("RCanceladas", FormatFloat("#,##0", Numero(ds, "QuantidadeCanceladas")));
    RepPrintSection(kLinhaXIIPI);
  }
}

// The rows share their columns with quadro XII PI but go to a section of their own, and no count
// of cancelled notes is set.
void TDacDeclaration2008::ImprimirQuadroXIIPII() {
  TnClientDataSet* ds = cdsQXIIPII;
  if (ds->IsEmpty()) return;
  MostrarValor(true);
  Titulo("Quadro XII PII", "Relatório de Notas Fiscais Canceladas", kTitXIIPII);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    TextosAIDF(this, ds);
    RepPrintSection(kLinhaXIIPII);
  }
}

void TDacDeclaration2008::ImprimirQuadroXIIIPI() {
  TnClientDataSet* ds = cdsQXIIIPI;
  if (ds->IsEmpty()) return;
  MostrarValor(true);
  // The column heading is held back with -1 because it shows RInscricao, which has to be set
  // first. Quadro XIII PII prints the same heading section with another text.
  Titulo("Quadro XIII PI", "Fornecedores Inscritos no CACEAL", -1);
  RepParam("RInscricao", "Inscrição Estadual");
  RepPrintSection(kTitXIII);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // RCFOP carries the supplier's state registration here, and the federal one in quadro XIII
    // PII.
    RepParam("RCFOP", Texto(ds, "InscrEstadual"));
    RepParam("RBaseCalculo", Moeda(ds, "VlrBaseCalculo"));
    RepParam("RImpCredDeb", Moeda(ds, "VlrICMS"));
    RepParam("RValorDeducoes", Moeda(ds, "VlrDevolucoes"));
    RepParam("RICMSDeducoes", Moeda(ds, "VlrICMSDevolucoes"));
    RepParam("RRessarcimento", Moeda(ds, "VlrRessarcimentos"));
    RepPrintSection(kLinhaXIII);
  }
}

// The columns of the suppliers outside the CACEAL come shifted against those of quadro XIII PI (the collection
// guide under the deductions' heading): the declaration's own arrangement, kept as it is.
void TDacDeclaration2008::ImprimirQuadroXIIIPII() {
  TnClientDataSet* ds = cdsQXIIIPII;
  if (ds->IsEmpty()) return;
  MostrarValor(true);
  Titulo("Quadro XIII PII", "Fornecedores Não Inscritos no CACEAL", -1);
  // Overwrites the heading text left by quadro XIII PI; without this line the shared heading would
  // still announce the state registration.
  RepParam("RInscricao", "CNPJ/CPF");
  RepPrintSection(kTitXIII);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    RepParam("RCFOP", Texto(ds, "IncrFederal"));
    RepParam("RBaseCalculo", Moeda(ds, "VlrBaseCalculo"));
    RepParam("RImpCredDeb", Moeda(ds, "VlrICMS"));
    // Passed as text, since this column is not an amount. The two return columns then sit one
    // parameter further along than in quadro XIII PI, and no refund column is read.
    RepParam("RValorDeducoes", Texto(ds, "GNER_DAR"));
    RepParam("RICMSDeducoes", Moeda(ds, "VlrDevolucoes"));
    RepParam("RRessarcimento", Moeda(ds, "VlrICMSDevolucoes"));
    RepPrintSection(kLinhaXIII);
  }
}

// For every pump this prints its own line, then its nozzles, then its seals. All three use the
// same section with three free texts, and the leading spaces in the first text set the dependent
// lines apart.
void TDacDeclaration2008::ImprimirQuadroXIVPI() {
  TnClientDataSet* bombas = cdsQXIVPIBombas;
  if (bombas->IsEmpty()) return;
  Titulo("Quadro XIV PI",
         "Informações Mensais dos Estoques de Combustíveis - Bombas, Bicos e Lacres da Bomba", -1);
  // The positions are resolved once per call, ahead of the loop, and belong to the cursor just
  // taken; the next establishment resolves them anew.
  ixBombasSerie = bombas->FieldByName("SERIE")->Index();
  ixBombasFabricante = bombas->FieldByName("FABRICANTE")->Index();
  ixBombasModelo = bombas->FieldByName("MODELO")->Index();
  for (bombas->First(); !bombas->Eof(); bombas->Next()) {
    const String serie = bombas->Fields(ixBombasSerie)->AsString();
    const String fabricante = bombas->Fields(ixBombasFabricante)->AsString();
    const String modelo = bombas->Fields(ixBombasModelo)->AsString();
    RepParam("RDescrBBL1", "Bomba: Número de Série: " + serie);
    RepParam("RDescrBBL2", "Fabricante: " + fabricante);
    RepParam("RDescrBBL3", "Modelo: " + modelo);
    RepPrintSection(kLinhaXIVPI);
    // A pump is identified by serial number, maker and model together, so two pumps with the same
    // serial number but different makers keep their own nozzles. ValorParaFiltro turns each value
    // into a literal for the filter expression.
    const String filtro = "SERIE = " + Nutil::ValorParaFiltro(Variant(serie), ftString) +
                          " AND FABRICANTE = " + Nutil::ValorParaFiltro(Variant(fabricante), ftString) +
                          " AND MODELO = " + Nutil::ValorParaFiltro(Variant(modelo), ftString);
    TnClientDataSet* bicos = cdsQXIVPIBicos;
    // The filter is switched off while its text changes and then on again, so the rows of the
    // previous pump give way to those of this one before First is called.
    bicos->SetFiltered(false);
    bicos->SetFilter(filtro);
    bicos->SetFiltered(true);
    for (bicos->First(); !bicos->Eof(); bicos->Next()) {
      RepParam("RDescrBBL1", "     Num Bico: " + Texto(bicos, "NUMBICO"));
      RepParam("RDescrBBL2", "Combustível: " + Texto(bicos, "TIPOCOMBUST") + " - " + Texto(bicos, "DESCRCOMBUST"));
      RepParam("RDescrBBL3", "Tanque: " + Texto(bicos, "NUMTANQUE"));
      RepPrintSection(kLinhaXIVPI);
    }
    // The same filter text is applied to the seals, so both detail cursors need the columns SERIE,
    // FABRICANTE and MODELO.
    TnClientDataSet* lacres = cdsQXIVPILacres;
    lacres->SetFiltered(false);
    lacres->SetFilter(filtro);
    lacres->SetFiltered(true);
    for (lacres->First(); !lacres->Eof(); lacres->Next()) {
      RepParam("RDescrBBL1", "     Lacre Sefaz: " + Texto(lacres, "NUMLACRE"));
      // The second and third texts are blanked because the section was last printed for a nozzle
      // or the pump, and their values would otherwise appear beside the seal.
      RepParam("RDescrBBL2", "");
      RepParam("RDescrBBL3", "");
      RepPrintSection(kLinhaXIVPI);
    }
  }
}

// One line per nozzle. The meter readings and volumes go through Moeda, so they print with two
// decimals and a null reading prints as 0,00.
void TDacDeclaration2008::ImprimirQuadroXIVPII() {
  TnClientDataSet* ds = cdsQXIVPII;
  if (ds->IsEmpty()) return;
  Titulo("Quadro XIV PII", "Informações Mensais dos Estoques de Combustíveis - Movimentação", kTitXIVPII);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    RepParam("RBomba", Texto(ds, "SEQBOMBA"));
    RepParam("RNumSerial", Texto(ds, "SERIE"));
    RepParam("RBico", Texto(ds, "NUMBICO"));
    RepParam("RCombustivel", Texto(ds, "DESCRCOMBUST"));
    RepParam("RAbertura", Moeda(ds, "ESTABERTURA"));
    RepParam("RFechamento", Moeda(ds, "ESTFECHAMENTO"));
    RepParam("RSemInterv", Moeda(ds, "SEMINTERVENCAO"));
    RepParam("RComInterv", Moeda(ds, "COMINTERVENCAO"));
    RepParam("RNovoLacre", Texto(ds, "NOVOLACRE"));
    RepParam("RAfericao", Moeda(ds, "AFERICAO"));
    RepParam("RPerdaGanho", Moeda(ds, "PERDAGANHO"));
    RepPrintSection(kLinhaXIVPII);
  }
}

// Closes the establishment's output. Rows come sorted by tank and then fuel, and stock volumes use
// the two-decimal format of the amounts.
void TDacDeclaration2008::ImprimirQuadroXIVPIII() {
  TnClientDataSet* ds = cdsQXIVPIII;
  if (ds->IsEmpty()) return;
  Titulo("Quadro XIV PIII", "Informações Mensais dos Estoques de Combustíveis - Estoque Físico", kTitXIVPIII);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    RepParam("RTanque", Texto(ds, "TANQUE"));
    RepParam("RCodCombustivel", Texto(ds, "TIPOCOMBUST"));
    RepParam("RCombustivel", Texto(ds, "DESCRCOMBUST"));
    RepParam("REstoqueAbertura", Moeda(ds, "ESTOQABERTURA"));
    RepParam("REstoqueFechamento", Moeda(ds, "ESTOQFECHAMENTO"));
    RepParam("RVolumeRecebido", Moeda(ds, "VOLUMERECEB"));
    RepPrintSection(kLinhaXIVPIII);
  }
}

FISREP_REPORT_CLASS(TDacDeclaration2008)
