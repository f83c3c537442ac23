// The RN statement: the CFOP blocks of the family, four lists of labelled amounts and the state debts, none with
// a keep-together test. A list row without a description prints empty values rather than the previous row's.
#include "reports/statements/IcmsStatementRN/IcmsStatementRN.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

namespace {

// Prints one establishment's statement in a fixed order, each step writing output values and then
// printing the section that shows them. The CFOP blocks and the state debts are handed to the base
// class's routines with their titles and closing lines as callbacks, while the four lists are
// walked here. Bold and the repeated page heading outlast the row that sets them, so the order of
// the steps matters.
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSRN",
                                     .QuebraPorEstabelecimento = false,
                                     .Cursores = statements::Liberacao::DestruirSQL};

constexpr int kCabecalhoCFOP = 10, kLinhaCFOP = 11, kCabecalhoListas = 13, kLinhaLista = 14, kTitulo = 16,
              kLinhaFinal = 17;

// Bold is switched label by label, so a label of the CFOP row that is missing here would keep its
// own font on a total row.
const std::vector<const char*> kRotulosCFOP = {"Etiqueta13", "Etiqueta2",  "Etiqueta15", "Etiqueta16",
                                               "Etiqueta17", "Etiqueta18", "Etiqueta19", "Etiqueta20"};
const std::vector<const char*> kRotulosLista = {"Etiqueta32", "Etiqueta33"};

}  // namespace

// The base constructor runs before this class's members are initialised, so it can only keep these
// addresses: a cursor stored through them during that call would be reset by the members' nullptr
// initialisers.
TIcmsStatementRN::TIcmsStatementRN(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsEntrada, "cdsEntradas"},
                         {&cdsSaida, "cdsSaidas"},
                         {&cdsDebito, "cdsDebitos"},
                         {&cdsCredito, "cdsCreditos"},
                         {&cdsApuracao, "cdsApuracao"},
                         {&cdsICMS, "cdsICMS"},
                         {&cdsDebitoEst, "cdsDebitosEst"}}) {}

TIcmsStatementRN::~TIcmsStatementRN() = default;

void TIcmsStatementRN::ImprimirDemonstracao() {
  ImprimirEntradas();
  ImprimirSaidas();
  // Has to follow the CFOP blocks, because from here on new pages repeat the list heading.
  ImprimirTituloListas();
  ImprimirLista(cdsDebito, "DÉBITO", true, true);
  ImprimirLista(cdsCredito, "CRÉDITO", true);
  // Without the type flag TipoReg is never looked up, and each row is set to the normal font.
  ImprimirLista(cdsApuracao, "APURAÇAO", false);
  ImprimirLista(cdsICMS, "ICMS", true);
  ImprimirDebitosEstaduais();
}

void TIcmsStatementRN::ImprimirSubtitulo(const String& texto) {
  Saida("pTexto", texto);
  RepPrintSection(kTitulo);
}

void TIcmsStatementRN::ImprimirLinhaFinal() { RepPrintSection(kLinhaFinal); }

void TIcmsStatementRN::ImprimirEntradas() {
  ImprimirBlocoCFOP({.Cursor = cdsEntrada,
                     .Titulo =
                         [this] {
                           ImprimirSubtitulo(
                               "Registro de Apuração Do ICMS - Notas Fiscais Entradas/Prestação de Serviço Tomados");
                         },
                     .LinhaFinal = [this] { ImprimirLinhaFinal(); },
                     .Cabecalho = kCabecalhoCFOP,
                     .Linha = kLinhaCFOP,
                     .Valores = {{"pVlrContabil", "ValorContabil"},
                                 {"pVlrBsCalculo", "BaseCalculo"},
                                 {"pICMSCreditado", "ICMSCreditado"},
                                 {"pFonte", "ICMSSubs.Fonte"},
                                 {"pEntradas", "ICMSSubs.Entradas"},
                                 {"pIsentas", "Isentas"},
                                 {"pOutras", "Outras"}},
                     .Negrito = kRotulosCFOP});
}

// Exits share the sections and parameters of the entries, so pICMSCreditado carries the debited
// ICMS, pFonte the state's substitution amount and pEntradas that of other states.
void TIcmsStatementRN::ImprimirSaidas() {
  ImprimirBlocoCFOP(
      {.Cursor = cdsSaida,
       .Titulo =
           [this] { ImprimirSubtitulo("Registro de Apuração Do ICMS - Notas de Saida/Prestação de Serviço Prestado"); },
       .LinhaFinal = [this] { ImprimirLinhaFinal(); },
       .TituloSemLinhas = true,
       .Cabecalho = kCabecalhoCFOP,
       .Linha = kLinhaCFOP,
       .Valores = {{"pVlrContabil", "ValorContabil"},
                   {"pVlrBsCalculo", "BaseCalculo"},
                   {"pICMSCreditado", "ICMSDebitado"},
                   {"pFonte", "ICMSSubs.Estado"},
                   {"pEntradas", "ICMSSubs.OutrasUF"},
                   {"pIsentas", "Isentas"},
                   {"pOutras", "Outras"}},
       .Negrito = kRotulosCFOP});
}

// The list heading stays under new pages' headers through the four lists.
void TIcmsStatementRN::ImprimirTituloListas() {
  for (TnClientDataSet* ds : {cdsDebito, cdsCredito, cdsApuracao, cdsICMS})
    if (ds && !ds->IsEmpty()) {
      // The first list with rows prints the heading and ends the search, so it appears once.
      // FDetalheTitulo is set only afterwards; otherwise a page started by this very section would
      // show the heading twice.
      RepPrintSection(kCabecalhoListas);
      FDetalheTitulo = kCabecalhoListas;
      return;
    }
}

void TIcmsStatementRN::ImprimirLista(TnClientDataSet* ds, const char* titulo, bool tipo, bool debitos) {
  if (!ds || ds->IsEmpty()) return;
  ImprimirSubtitulo(titulo);
  TField* descr = ds->FieldByName("Descr");
  TField* valor = ds->FieldByName("Valor");
  TField* tipoReg = tipo ? ds->FieldByName("TipoReg") : nullptr;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const bool negrito = tipoReg && tipoReg->AsInteger() == 1;
    // A row without a description still takes up a line, but its amount is hidden: an amount of 7
    // prints as two empty values.
    if (!descr->AsString().empty()) {
      Valor("pValor1", valor);
      Saida("pTexto1", descr->AsString());
      if (debitos) Negrito(kRotulosLista, negrito);
    } else {
      Saida("pValor1", "");
      Saida("pTexto1", "");
    }
    // Set on each row before printing, so bold left over from the debit list's last row cannot
    // reach the credit list.
    if (!debitos) Negrito(kRotulosLista, negrito);
    RepPrintSection(kLinhaLista);
  }
  ImprimirLinhaFinal();
}

void TIcmsStatementRN::ImprimirDebitosEstaduais() {
  ImprimirDebitosRegistro(
      cdsDebitoEst, [this] { ImprimirSubtitulo("Registro de Apuração Do ICMS - Débito Estaduais"); },
      [this] { ImprimirLinhaFinal(); });
}

FISREP_REPORT_CLASS(TIcmsStatementRN)
