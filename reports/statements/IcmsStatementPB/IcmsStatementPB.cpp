// The PB statement: the CFOP blocks of the family with their own titles and ST captions, register lists titled
// lazily, grouped lists whose group lines print only before a printed row, and the state debts.
#include "reports/statements/IcmsStatementPB/IcmsStatementPB.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

namespace {

// Prints one establishment's statement as a fixed run of blocks, each fed by one cursor that the
// base class binds by name. ImprimirDemonstracao sets the order; a null or empty cursor makes its
// block print nothing, and only the assessment heading prints regardless of data. Rows reach the
// page by setting named values with Saida or Valor and then printing a section, and those values
// stay set until overwritten, which the grouped lists rely on. FDetalheTitulo carries the heading
// in force from one block to the next, so the calls cannot be reordered freely.
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSPB"};

// Section numbers of the layout. Section 14 serves list titles, group lines and rows alike, so any
// formatting given to a title must be undone before the next row.
constexpr int kCabecalhoCFOP = 10, kLinhaCFOP = 11, kCabecalhoApuracao = 13, kLinha = 14, kCabecalhoGrupo = 15,
              kTitulo = 16, kLinhaVazia = 17, kCabecalhoDebitos = 18, kLinhaDebito = 19;

}  // namespace

// The table hands the base the address of each pointer, not its value. The base constructor runs
// before the nullptr initializers of these members, so a cursor written through an address during
// construction would be lost. The strings are the lookup names and differ from some members:
// cdsEntrada goes with "cdsEntradas".
TIcmsStatementPB::TIcmsStatementPB(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsEntrada, "cdsEntradas"},
                         {&cdsSaida, "cdsSaidas"},
                         {&cdsDebito, "cdsDebitos"},
                         {&cdsCredito, "cdsCreditos"},
                         {&cdsDadosAnuais, "cdsDadosAnuais"},
                         {&cdsICMS, "cdsICMS"},
                         {&cdsDebitoEst, "cdsDebitosEst"},
                         {&cdsInfSimples, "cdsInfSimples"},
                         {&cdsSubstTribut, "cdsSubstTribut"},
                         {&cdsOutrasInf, "cdsOutrasInf"},
                         {&cdsCreditosPresum, "cdsCreditosPresum"},
                         {&cdsChequeHabit, "cdsChequeHabit"},
                         {&cdsChequeEduc, "cdsChequeEduc"}}) {}

TIcmsStatementPB::~TIcmsStatementPB() = default;

void TIcmsStatementPB::ImprimirDemonstracao() {
  ImprimirCFOP(cdsEntrada, false);
  ImprimirCFOP(cdsSaida, true);
  ImprimirCabecalhoApuracao();
  ImprimirRegistro(cdsCredito, "Registro de Apuração - Créditos do Imposto", false);
  // The three lists passed with true are sub-blocks of the credits: their titles print in normal
  // weight, under the bold title of the credits.
  ImprimirRegistro(cdsCreditosPresum, "CRÉDITOS PRESUMIDOS", true);
  ImprimirRegistro(cdsChequeHabit, "CRÉDITOS PROG. DE GOVERNO - HABITAÇÃO", true);
  ImprimirRegistro(cdsChequeEduc, "CRÉDITOS PROG. DE GOVERNO - EDUCAÇÃO", true);
  ImprimirRegistro(cdsDebito, "Registro de Apuração - Débitos do Imposto", false);
  ImprimirRegistro(cdsICMS, "Registro de Apuração - ICMS do Período", false);
  ImprimirRegistro(cdsOutrasInf, "Registro de Apuração - Outras Informações", false);
  ImprimirRegistroAgrupado(cdsDadosAnuais, "Registro de Apuração - Dados Anuais");
  ImprimirRegistro(cdsSubstTribut, "Registro de Apuração - Substituição Tributária", false);
  ImprimirRegistroAgrupado(cdsInfSimples, "Registro de Apuração - Simples Nacional");
  // The assessment heading set by ImprimirCabecalhoApuracao holds through all the register lists;
  // it is cleared here because the state debts are not part of them.
  FDetalheTitulo = 0;
  ImprimirDebitosEstaduais();
}

void TIcmsStatementPB::ImprimirSubtitulo(const String& texto) {
  Saida("pTexto", texto);
  RepPrintSection(kTitulo);
}

void TIcmsStatementPB::ImprimirLinhaVazia() { LinhaVazia(kLinhaVazia); }

void TIcmsStatementPB::ImprimirCabecalhoApuracao() {
  ImprimirLinhaVazia();
  // One heading and two list lines, that is a list's title and its first row.
  ManterJunto({{kCabecalhoApuracao, 1}, {kLinha, 2}});
  RepPrintSection(kCabecalhoApuracao);
  FDetalheTitulo = kCabecalhoApuracao;
}

// The entries leave their heading in force through the exits, which clear it after their rows.
void TIcmsStatementPB::ImprimirCFOP(TnClientDataSet* ds, bool saidas) {
  if (!ds || ds->IsEmpty()) return;
  ImprimirBlocoCFOP({.Cursor = ds,
                     .Titulo =
                         [this, saidas] {
                           if (saidas) ImprimirLinhaVazia();
                           // The counts mirror what follows in this order: title, blank line,
                           // column heading and the first CFOP row. A section added to the title
                           // has to be added here too.
                           ManterJunto({{kTitulo, 1}, {kLinhaVazia, 1}, {kCabecalhoCFOP, 1}, {kLinhaCFOP, 1}});
                           ImprimirSubtitulo(saidas ? "Registro de Apuração - Saídas"
                                                    : "Registro de Apuração - Entradas");
                           ImprimirLinhaVazia();
                           // The captions must be set before section 10 prints, and they pair with
                           // the fields chosen for "pFonte" and "pEntradas" below: for exits
                           // ICMSSubs.Estado and ICMSSubs.OutrasUF, for entries ICMSSubs.Fonte and
                           // ICMSSubs.Entradas.
                           Saida("pLabelST1", saidas ? "ST/Estado" : "ST/Fonte");
                           Saida("pLabelST2", saidas ? "ST/Out. UF" : "ST/Entradas");
                           RepPrintSection(kCabecalhoCFOP);
                           if (!saidas) FDetalheTitulo = kCabecalhoCFOP;
                         },
                     .LinhaFinal = [] {},
                     .Cabecalho = 0,
                     .Linha = kLinhaCFOP,
                     .Valores = {{"pVlrContabil", "ValorContabil"},
                                 {"pVlrBsCalculo", "BaseCalculo"},
                                 {"pICMSCreditado", saidas ? "ICMSDebitado" : "ICMSCreditado"},
                                 {"pFonte", saidas ? "ICMSSubs.Estado" : "ICMSSubs.Fonte"},
                                 {"pEntradas", saidas ? "ICMSSubs.OutrasUF" : "ICMSSubs.Entradas"},
                                 {"pIsentas", "Isentas"},
                                 {"pOutras", "Outras"}},
                     .Negrito = {"Etiqueta13", "Etiqueta2", "Etiqueta15", "Etiqueta16", "Etiqueta17", "Etiqueta18",
                                 "Etiqueta19", "Etiqueta20"},
                     .TipoNegrito = 2});
  if (saidas) FDetalheTitulo = 0;
}

// Only sets the values; the caller prints the section. Seq 3 with an amount gives "03." before the
// description, while a null amount gives the description without its number.
void TIcmsStatementPB::TextoValor(TField* seq, TField* descr, TField* valor) {
  if (valor->IsNull()) {
    Saida("pTexto1", descr->AsString());
    // Blanked explicitly, or the sub-heading would show the amount of the row before it.
    Saida("pValor1", "");
  } else {
    Saida("pTexto1", FormatFloat("00", seq->AsInteger()) + "." + descr->AsString());
    Valor("pValor1", valor);
  }
}

// Prints a flat list, delaying the title until a row survives the omission test, so a list whose
// rows are all 0 gets no title when zeros are omitted.
void TIcmsStatementPB::ImprimirRegistro(TnClientDataSet* ds, const char* titulo, bool subBloco) {
  if (!ds || ds->IsEmpty()) return;
  TField* seq = ds->FieldByName("Seq");
  TField* descr = ds->FieldByName("Descr");
  TField* valor = ds->FieldByName("Valor");
  bool titulado = false;
  bool primeira = true;
  // The flag is cleared in the loop's step, which continue also runs, so it marks the first record
  // of the cursor and not the first printed row.
  for (ds->First(); !ds->Eof(); ds->Next(), primeira = false) {
    // Null is kept apart from 0: a null amount marks a sub-heading, which must survive the
    // omission of zeros.
    if (FOmitirVlrZerado && !valor->IsNull() && valor->AsFloat() == 0) continue;
    if (!titulado) {
      ManterJunto({{kLinha, 2}});
      Saida("pTexto1", titulo);
      Saida("pValor1", "");
      Negrito({"EtiqpTexto"}, !subBloco);
      RepPrintSection(kLinha);
      // The title shares its section with the rows, so bold is switched off again before the first
      // of them.
      Negrito({"EtiqpTexto"}, false);
      titulado = true;
    }
    // A sub-heading is set off by a blank line, except as the first record, where it follows the
    // title directly.
    if (!primeira && valor->IsNull()) ImprimirLinhaVazia();
    TextoValor(seq, descr, valor);
    RepPrintSection(kLinha);
  }
  ImprimirLinhaVazia();
}

// A group line (TipoReg 1) prints only in front of the first printed row under it.
void TIcmsStatementPB::ImprimirRegistroAgrupado(TnClientDataSet* ds, const char* titulo) {
  // Works with one row of delay: a group row only leaves its text in the values, and the next row
  // that prints brings it out first. A second group row overwrites the text, so a group without
  // rows vanishes, as does a group at the end of the list.
  if (!ds || ds->IsEmpty()) return;
  TField* seq = ds->FieldByName("Seq");
  TField* descr = ds->FieldByName("Descr");
  TField* valor = ds->FieldByName("Valor");
  TField* tipo = ds->FieldByName("TipoReg");
  int anterior = 0;
  bool titulado = false;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const int t = tipo->AsInteger();
    // Skipping here leaves anterior untouched. After a group row and an omitted 0 row, anterior is
    // still 1, so the group line still prints before the next row with an amount.
    if (FOmitirVlrZerado && t != 1 && Zerados({valor})) continue;
    if (t != 1) {
      if (titulado) {
        // A new group is separated from the rows above by a blank line; the first one needs none
        // because the list heading has just printed.
        if (anterior == 1) ImprimirLinhaVazia();
      } else {
        ManterJunto({{kCabecalhoGrupo, 1}, {kLinha, 1}});
        Saida("pCabecalho", titulo);
        RepPrintSection(kCabecalhoGrupo);
        titulado = true;
      }
      if (anterior == 1) RepPrintSection(kLinha);  // the pending group line, its values still set
    }
    // Must come after the pending group line has printed, since it overwrites the same two values.
    TextoValor(seq, descr, valor);
    anterior = t;
    if (t != 1) RepPrintSection(kLinha);
  }
  ImprimirLinhaVazia();
}

void TIcmsStatementPB::ImprimirDebitosEstaduais() {
  if (!cdsDebitoEst || cdsDebitoEst->IsEmpty()) return;
  ImprimirLinhaVazia();
  ManterJunto({{kTitulo, 1}, {kLinhaVazia, 1}, {kCabecalhoDebitos, 1}, {kLinhaDebito, 1}});
  // The callback prints just the title and its blank line; the column heading and rows, sections
  // 18 and 19, are left to the inherited method.
  ImprimirDebitosRegistro(
      cdsDebitoEst,
      [this] {
        ImprimirSubtitulo("Registro de Apuração - Débitos Estaduais");
        ImprimirLinhaVazia();
      },
      [] {});
}

FISREP_REPORT_CLASS(TIcmsStatementPB)
