// The CE statement: the CFOP blocks of the family, two lists with heading and indented rows, the state debts. The
// closing line prints only while two lines still fit; a list row without a description prints empty values.
#include "reports/statements/IcmsStatementCE/IcmsStatementCE.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

namespace {

// QuebraPorEstabelecimento is off here, so the establishments share pages; the DF statement leaves
// the field at its default and does break on "pQuebra".
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSCE",
                                     .QuebraPorEstabelecimento = false,
                                     .Cursores = statements::Liberacao::DestruirSQL};

constexpr int kCabecalhoCFOP = 10, kLinhaCFOP = 11, kCabecalhoLista = 12, kLinhaLista = 14, kTitulo = 16,
              kLinhaFinal = 17;

// The two labels of a list row whose weight ImprimirLista switches row by row.
const std::vector<const char*> kRotulosLista = {"Etiqueta32", "Etiqueta33"};

}  // namespace

// Each pair ties a cursor member to a dataset name. The two need not match: cdsEntrada goes with
// "cdsEntradas" and cdsSaida with "cdsSaidas".
TIcmsStatementCE::TIcmsStatementCE(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsEntrada, "cdsEntradas"},
                         {&cdsSaida, "cdsSaidas"},
                         {&cdsImposto, "cdsImposto"},
                         {&cdsDebito, "cdsDebito"},
                         {&cdsSubstTrib, "cdsSubstTrib"}}) {}

TIcmsStatementCE::~TIcmsStatementCE() = default;

void TIcmsStatementCE::ImprimirDemonstracao() {
  ImprimirCFOP(cdsEntrada, "Registro de Apuração do ICMS - Resumo de Entradas", false);
  // The last argument keeps the title of the exits even when their cursor is empty; the entries
  // pass false.
  ImprimirCFOP(cdsSaida, "Registro de Apuração Do ICMS - Resumo de Saídas", true);
  ImprimirLista(cdsImposto, "Cálculo do Imposto");
  ImprimirDebitosEstaduais();
  ImprimirLista(cdsSubstTrib, "Substituição Tributária");
}

void TIcmsStatementCE::ImprimirSubtitulo(const String& texto) {
  Saida("pTexto", texto);
  RepPrintSection(kTitulo);
}

void TIcmsStatementCE::ImprimirLinhaFinal() {
  // Room is asked for two closing lines though one is printed, so the line is dropped rather than
  // left as the last on a page or pushed to the next one.
  if (Rep()->CanPrintSection({{kLinhaFinal, 2}})) RepPrintSection(kLinhaFinal);
}

void TIcmsStatementCE::ImprimirCFOP(TnClientDataSet* ds, const char* titulo, bool saidas) {
  // Entries and exits share this one description. They differ in the title rule and in the
  // spelling of the tax base field. A row without a CFOP is a total and gets the six labels in
  // bold.
  ImprimirBlocoCFOP({.Cursor = ds,
                     .Titulo = [this, titulo] { ImprimirSubtitulo(titulo); },
                     .LinhaFinal = [this] { ImprimirLinhaFinal(); },
                     .TituloSemLinhas = saidas,
                     .Cabecalho = kCabecalhoCFOP,
                     .Linha = kLinhaCFOP,
                     .Cfop = "CodigoCFOP",
                     .Natureza = "DescCFOP",
                     .Valores = {{"pVlrContabil", "ValorContabil"},
                                 {"pVlrBsCalculo", saidas ? "BaseCalculoIcms" : "BaseCalculoICMS"},
                                 {"pICMSCreditado", "ValorICMS"},
                                 {"pIsentas", "ValorIsentas"},
                                 {"pOutras", "ValorOutras"}},
                     .Negrito = {"Etiqueta13", "Etiqueta2", "Etiqueta15", "Etiqueta16", "Etiqueta17", "Etiqueta20"},
                     .CfopVazioNoNegrito = true});
}

// A heading row (TipoReg 1) bold without an amount, an item row (TipoReg 2) indented; the heading of the list is
// not repeated on a new page.
void TIcmsStatementCE::ImprimirLista(TnClientDataSet* ds, const char* titulo) {
  // A missing or empty list leaves no trace: no title, no heading, no closing line.
  if (!ds || ds->IsEmpty()) return;
  ImprimirSubtitulo(titulo);
  RepPrintSection(kCabecalhoLista);
  TField* descr = ds->FieldByName("Descricao");
  TField* valor = ds->FieldByName("Valor");
  TField* tipo = ds->FieldByName("TipoReg");
  for (ds->First(); !ds->Eof(); ds->Next()) {
    if (!descr->AsString().empty()) {
      Valor("pValor1", valor);
      // With TipoReg 2, "Crédito detalhado" prints as "    Crédito detalhado"; other types print
      // flush left.
      Saida("pTexto1", (tipo->AsInteger() == 2 ? "    " : "") + descr->AsString());
    } else {
      Saida("pValor1", "");
      Saida("pTexto1", "");
    }
    const bool titulo = tipo->AsInteger() == 1;
    // Set on every row, not just on headings, so that the item after a bold heading goes back to
    // normal weight.
    Negrito(kRotulosLista, titulo);
    // Must stay after the Valor call above, because it overwrites the amount already put out for a
    // heading row.
    if (titulo) Saida("pValor1", "");
    RepPrintSection(kLinhaLista);
  }
  ImprimirLinhaFinal();
}

void TIcmsStatementCE::ImprimirDebitosEstaduais() {
  ImprimirDebitosRegistro(
      cdsDebito, [this] { ImprimirSubtitulo("Registro de Apuração Do ICMS - Débito Estaduais"); },
      [this] { ImprimirLinhaFinal(); });
}

FISREP_REPORT_CLASS(TIcmsStatementCE)
