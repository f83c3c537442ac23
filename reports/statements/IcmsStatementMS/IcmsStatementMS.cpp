// The MS statement: eleven blocks printed as the module delivers them. The lines by state print each column under
// its own caption (isentas, outras, ST base and ST from their columns, not shifted one to the right).
#include "reports/statements/IcmsStatementMS/IcmsStatementMS.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"

namespace {

// Names only the provider here; the other fields of the variation keep their defaults.
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSMS"};

// Section numbers of the report layout. Section 12 serves two ways: as the column heading of the
// initial data and as the title line of the assessment. Sections 26/27 and 16/17 are given
// directly where their blocks are printed.
constexpr int kTitulo = 10, kLinhaVazia = 11, kCabecalhoTexto = 12, kLinhaTexto = 13, kCabecalhoUF = 24, kLinhaUF = 25;

// The value names of a line by state and the columns they take.
constexpr std::pair<const char*, const char*> kColunasUF[] = {
    {"pValorContabil", "ValorContabil"}, {"pBaseCalculo", "BASECALCULO"}, {"pAliquotaLegal", "ALIQIMPOSTO"},
    {"pValorImposto", "VALORIMPOSTO"},   {"pIsentas", "ISENTASIMPOSTO"},  {"pOutras", "OUTRASIMPOSTO"},
    {"pBsCalculoST", "BASECALCULOST"},   {"pICMSST", "VALORST"}};

}  // namespace

// Pairs the address of each cursor member with its dataset name. The members' nullptr initialisers
// run after the base constructor, so a pointer written through these addresses during construction
// would be reset; the cursors can be filled only afterwards.
TIcmsStatementMS::TIcmsStatementMS(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsContrib, "cdsContrib"},
                         {&cdsEntradas, "cdsEntradas"},
                         {&cdsSaidas, "cdsSaidas"},
                         {&cdsApuracao, "cdsApuracao"},
                         {&cdsImpostoRecolher, "cdsImpostoRecolher"},
                         {&cdsSubTributaria, "cdsSubTributaria"},
                         {&cdsDifAliq, "cdsDifAliq"},
                         {&cdsEstoques, "cdsEstoques"},
                         {&cdsAtivo, "cdsAtivo"},
                         {&cdsPassivo, "cdsPassivo"},
                         {&cdsDRE, "cdsDRE"}}) {}

TIcmsStatementMS::~TIcmsStatementMS() = default;

void TIcmsStatementMS::ExecutarProvedor() {
  // The parameter has to be set before the base method runs the provider, because no block below
  // filters zero rows: whatever rows arrive are printed.
  FDM->Params()->Param("pOcultarZerados")->SetValue(FOmitirVlrZerado ? "1" : "0");
  TMonthlyStatement::ExecutarProvedor();
}

// The calls fix the order on paper, which is not the order of the constructor's list: the tax to
// pay is fifth there and seventh here. A block without rows leaves no trace, so the blocks around
// it simply close up.
void TIcmsStatementMS::ImprimirDemonstracao() {
  ImprimirDadosIniciais();
  ImprimirEntradas();
  ImprimirSaidas();
  ImprimirApuracao();
  ImprimirSubstTributaria();
  ImprimirDiferencialAliquota();
  ImprimirImpostoRecolher();
  ImprimirEstoques();
  ImprimirAtivo();
  ImprimirPassivo();
  ImprimirDRE();
}

// The text is written before the section prints, since the section shows the values held at that
// moment. The blocks by state and those of ImprimirTextoValor don't come through here; their title
// is a bold line.
void TIcmsStatementMS::ImprimirTitulo(const String& texto) {
  Saida("pTexto", texto);
  RepPrintSection(kTitulo);
}

void TIcmsStatementMS::ImprimirLinhaVazia() { LinhaVazia(kLinhaVazia); }

// FDetalheTitulo keeps the block's heading after it, into the next block and establishment. A heading that is
// also a line of values (section 12) is not repeated on a new page: it would print the row being printed twice.
void TIcmsStatementMS::ImprimirTitulado(TnClientDataSet* ds, const char* titulo, int cabecalho, int linha,
                                        const std::function<void()>& valores) {
  // A missing or empty cursor leaves before anything is printed, so FDetalheTitulo also keeps the
  // value of the block before.
  if (!ds || ds->IsEmpty()) return;
  ImprimirTitulo(titulo);
  ImprimirLinhaVazia();
  RepPrintSection(cabecalho);
  // For example, "Dados Iniciais" passes heading 12 and stores 0, while the rate differential
  // stores 26 and the tax to pay 16.
  FDetalheTitulo = cabecalho == kCabecalhoTexto ? 0 : cabecalho;
  // The loop owns the cursor and the printing; valores only writes the current row's output
  // values. A callback that moved the same cursor would make the loop skip rows.
  for (ds->First(); !ds->Eof(); ds->Next()) {
    valores();
    RepPrintSection(linha);
  }
  ImprimirLinhaVazia();
}

void TIcmsStatementMS::ImprimirDadosIniciais() {
  // The captions go into the same two output values as the rows. They must be written before
  // ImprimirTitulado, which prints section 12 ahead of the first row; from then on the callback
  // overwrites them.
  Saida("pDescricao", "Descrição");
  Saida("pValor", "Valor");
  ImprimirTitulado(cdsContrib, "Dados Iniciais", kCabecalhoTexto, kLinhaTexto, [this] {
    Saida("pDescricao", cdsContrib->FieldByName("Descricao")->AsString());
    // Taken as text, not as an amount, because the value can be something like the registration
    // "28.345.678-9".
    Saida("pValor", cdsContrib->FieldByName("Valor")->AsString());
  });
}

// Prints entries and exits alike: the column heading, a bold line with the group's name in the
// state column, then a line for each state. Group and states share section 25, so the group line
// has to set up and undo whatever differs.
void TIcmsStatementMS::ImprimirPorUF(TnClientDataSet* ds, const char* grupo) {
  if (!ds || ds->IsEmpty()) return;
  RepPrintSection(kCabecalhoUF);
  FDetalheTitulo = kCabecalhoUF;
  AlterarFonteTag(kLinhaUF, fsBold);
  Saida("pUF", grupo);
  // Output values keep what was last written. Without this, the "Saídas" line would show the
  // amounts of the last state printed under "Entradas".
  for (const auto& [valor, coluna] : kColunasUF) Saida(valor, "");
  RepPrintSection(kLinhaUF);
  // The font belongs to the section, not to one printing of it, so bold must be taken off before
  // the first state's line.
  AlterarFonteTag(kLinhaUF, 0);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    Saida("pUF", ds->FieldByName("SIGLAESTADO")->AsString());
    // Name and column come from the same pair of kColunasUF, so a new column is added there and
    // the group line clears it too.
    for (const auto& [valor, coluna] : kColunasUF) Valor(valor, ds->FieldByName(coluna));
    RepPrintSection(kLinhaUF);
  }
  ImprimirLinhaVazia();
}

void TIcmsStatementMS::ImprimirEntradas() { ImprimirPorUF(cdsEntradas, "Entradas"); }

void TIcmsStatementMS::ImprimirSaidas() { ImprimirPorUF(cdsSaidas, "Saídas"); }

// The title is a line of values too: a new page inside the block repeats nothing rather than the row being
// printed.
void TIcmsStatementMS::ImprimirTextoValor(TnClientDataSet* ds, const char* titulo, int secaoTitulo) {
  if (!ds || ds->IsEmpty()) return;
  FDetalheTitulo = 0;
  // secaoTitulo is 12 for the assessment and 13 for the other blocks. With 13 the title is printed
  // in the rows' own section, which is why the bold is removed again before the loop.
  AlterarFonteTag(secaoTitulo, fsBold);
  Saida("pDescricao", titulo);
  // Clears the amount left by the row printed before, which may belong to another block.
  Saida("pValor", "");
  RepPrintSection(secaoTitulo);
  AlterarFonteTag(secaoTitulo, 0);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // The sequence number becomes part of the description: Seq 1 and "Débito do imposto" print as
    // "1 Débito do imposto".
    Saida("pDescricao", ds->FieldByName("Seq")->AsString() + " " + ds->FieldByName("Descricao")->AsString());
    Valor("pValor", ds->FieldByName("Valor"));
    RepPrintSection(kLinhaTexto);
  }
  ImprimirLinhaVazia();
}

void TIcmsStatementMS::ImprimirApuracao() { ImprimirTextoValor(cdsApuracao, "Apuração", kCabecalhoTexto); }

void TIcmsStatementMS::ImprimirSubstTributaria() {
  // The tests compare this title character by character, trailing space included, so text and
  // tests have to change together.
  ImprimirTextoValor(cdsSubTributaria, "Apuração Substituição Ttributária ", kLinhaTexto);
}

void TIcmsStatementMS::ImprimirDiferencialAliquota() {
  // Heading 26 and row section 27. The callback reads the same cursor that is passed in; the two
  // must stay the same, or the loop would advance one dataset and print another.
  ImprimirTitulado(cdsDifAliq, "Diferencial de Alíquota", 26, 27, [this] {
    Saida("pDescricao", cdsDifAliq->FieldByName("Descricao")->AsString());
    Valor("pBaseCalculo", cdsDifAliq->FieldByName("ValorBaseCalculo"));
    Valor("pAliquota", cdsDifAliq->FieldByName("ValorAliq"));
    Valor("pImpostoRecolher", cdsDifAliq->FieldByName("ValorImposto"));
  });
}

void TIcmsStatementMS::ImprimirImpostoRecolher() {
  ImprimirTitulado(cdsImpostoRecolher, "Imposto A Recolher", 16, 17, [this] {
    Saida("pCodigoImposto", cdsImpostoRecolher->FieldByName("CodigoImposto")->AsString());
    // The due date is printed as the field's own text, while the amount below goes through Valor:
    // a debit of 78 comes out as "1", "31/03/2026" and "78,00".
    Saida("pDataVencimento", cdsImpostoRecolher->FieldByName("DataVencimento")->AsString());
    Valor("pValorRecolher", cdsImpostoRecolher->FieldByName("ValorDebito"));
  });
}

void TIcmsStatementMS::ImprimirEstoques() { ImprimirTextoValor(cdsEstoques, "Estoques ", kLinhaTexto); }

void TIcmsStatementMS::ImprimirAtivo() { ImprimirTextoValor(cdsAtivo, "Ativo ", kLinhaTexto); }

void TIcmsStatementMS::ImprimirPassivo() { ImprimirTextoValor(cdsPassivo, "Passivo ", kLinhaTexto); }

void TIcmsStatementMS::ImprimirDRE() {
  ImprimirTextoValor(cdsDRE, "Demonstração de Resultado do Exercício ", kLinhaTexto);
}

FISREP_REPORT_CLASS(TIcmsStatementMS)
