// The ICMS assessment book of RN: the module-fed run and movement of the family, its own test of a side without
// movement, the four quadros printed when they hold a value, and "Débitos Estaduais".
#include "reports/assessment/IcmsAssessmentBookRN/IcmsAssessmentBookRN.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/report/Report.h"

namespace {

using namespace assessment;

// Prints one assessed period of the RN book from the cursors of a module: entries, credit quadro,
// exits, debit quadro, then the balances, the ICMS of the period and the state debits. The
// overrides fill in steps of the base class's run. Before each side is listed, a check decides
// whether an empty side gets a short line or a whole page, by the paging mode in FImpMovimento and
// by whether its quadros hold a value. FTipoCabecalho tells which heading a new page repeats.
const char* const kEntradasSaidas = "E N T R A D A S / S A Í D A S";
constexpr int kSecSemMovimentoLinha = 18;  // the rule before a side's "Sem Movimento" line

const LivroProvedor kLivroRN = {
    .Modulo = "TnFisDPGerarICMSRN",
    .Colunas = {.TipoRegistro = "TipoReg",
                .Pulados = {1, 4},
                .Codigo = "CFOP",
                .Contabil = "ValorContabil",
                .Base = "BaseCalculo",
                .ImpostoEntradas = "ICMSCreditado",
                .ImpostoSaidas = "ICMSDebitado",
                .Isentas = "Isentas",
                .Outras = "Outras"},
    .MovimentoEntradas = "Entradas",
    .MovimentoSaidas = "Saídas",
    .CabecalhoDasSaidas = CabecalhoSaidas::Sempre,
    .SemMovimentoComCabecalho = false,
    .SemMovimentoCodigo = chQuadroRepetido,
    .SemMovimentoReguaQuadro = true,
    .Cabecalho = {{chMovimento, {8}}, {chQuadroRepetido, {10, 12}}, {chDebitosEstaduais, {10, 15, 17}}}};

}  // namespace

TIcmsAssessmentBookRN::TIcmsAssessmentBookRN(TnrwReport* rep) : TAssessmentBookProvider(rep, Perfil("RN"), kLivroRN) {}

void TIcmsAssessmentBookRN::LiberarObjetosLivro() {
  // These pointers are borrowed from FDM, so they are cleared and not deleted.
  cdsApuracao = cdsDebitos = cdsCreditos = cdsICMS = cdsDebitosEst = nullptr;
  TAssessmentBookProvider::LiberarObjetosLivro();
}

void TIcmsAssessmentBookRN::GetDMsLivro() {
  TAssessmentBookProvider::GetDMsLivro();
  cdsApuracao = Cursor(FDM, "cdsApuracao");
  cdsDebitos = Cursor(FDM, "cdsDebitos");
  cdsCreditos = Cursor(FDM, "cdsCreditos");
  cdsICMS = Cursor(FDM, "cdsICMS");
  cdsDebitosEst = Cursor(FDM, "cdsDebitosEst");
}

// Tests through a temporary filter and then removes it, so a quadro that passes still prints its
// zero rows: credits of 100, 0 and 100 give three lines. Any filter the cursor had before is lost.
bool TIcmsAssessmentBookRN::ExisteValor(TnClientDataSet* ds) {
  ds->SetFilter(" VALOR <> 0 ");
  ds->SetFiltered(true);
  const bool existe = !ds->IsEmpty();
  ds->SetFilter("");
  ds->SetFiltered(false);
  return existe;
}

// No page end between the movement and the quadros: each follows where its title block fits.
void TIcmsAssessmentBookRN::ImprimirMovimentoEApuracao() {
  // Rearmed for each period, because the check below runs twice and the joint page may print in
  // only one of the two calls.
  FImprimirSemMov = true;
  VerificarPeriodoSemMovimento(1);
  ListarEntradas();
  if (!cdsCreditos->IsEmpty() && ExisteValor(cdsCreditos)) ImprimirQuadro(cdsCreditos, 1, true);
  VerificarPeriodoSemMovimento(0);
  ListarSaidas();
  if (!cdsDebitos->IsEmpty() && ExisteValor(cdsDebitos)) ImprimirQuadro(cdsDebitos, 0, true);
  ImprimirApuracao();
}

void TIcmsAssessmentBookRN::ImprimirApuracao() {
  // An empty cursor also fails this test, so no separate check for rows is needed.
  if (ExisteValor(cdsApuracao)) ImprimirQuadro(cdsApuracao, 3, false);
  if (ExisteValor(cdsICMS)) ImprimirQuadro(cdsICMS, 2, false);
  ImprimirDebitosEstaduais(cdsDebitosEst);
}

void TIcmsAssessmentBookRN::SemMovimento(const char* texto) {
  RepParam("pTexto", texto);
  RepPrintSection(FPerfil.SecSemMovimento);
}

void TIcmsAssessmentBookRN::VerificarPeriodoSemMovimento(int lado) {
  const bool semEntradas = FEntradas->IsEmpty(), semSaidas = FSaidas->IsEmpty();
  if (semEntradas || semSaidas) {
    // Set before anything prints, so that a page started from here on carries the movement
    // heading.
    FTipoCabecalho = chMovimento;
    if (FImpMovimento == 1) {
      if (lado == 1 && semEntradas) {
        RepParam("pTipoMovimento", "E N T R A D A S");
        if (ExisteValor(cdsCreditos))
          SemMovimento("Entradas Sem Movimento");
        else
          ImprimirPeriodoSemMovimentacao("E N T R A D A S");
      } else if (lado == 0 && semSaidas) {
        FTipoCabecalho = chMovimento;
        RepParam("pTipoMovimento", "S A Í D A S");
        if (ExisteValor(cdsDebitos) || ExisteValor(cdsApuracao)) {
          // The exits' line starts its own page, away from the entries and the credit quadro
          // printed before it. The entries' line needs no such break.
          FimPagina();
          SemMovimento("Saídas Sem Movimento");
        } else {
          ImprimirPeriodoSemMovimentacao("S A Í D A S");
        }
      }
    } else if (FImprimirSemMov && semEntradas && semSaidas) {
      // Once a period.
      ImprimirPeriodoSemMovimentacao(kEntradasSaidas);
      // The call for the exits would otherwise print the same joint page again.
      FImprimirSemMov = false;
    }
  }
  // Runs even when both sides have movement, since in mode 2 they share one heading.
  if (FImpMovimento == 2) RepParam("pTipoMovimento", kEntradasSaidas);
}

// Entries and exits on the same pages: the side without movement says so under the other.
void TIcmsAssessmentBookRN::DepoisDoTotalGeral(bool entradas) {
  // The argument names the side just totalled, and the test looks at the opposite one: after the
  // entries' total, empty exits get their line.
  if (FImpMovimento != 2 || !(entradas ? FSaidas : FEntradas)->IsEmpty()) return;
  RepPrintSection(kSecSemMovimentoLinha);
  SemMovimento(entradas ? "Saídas Sem Movimento" : "Entradas Sem Movimento");
}

void TIcmsAssessmentBookRN::ImprimirQuadro(TnClientDataSet* ds, int tipo, bool negritoPorTipo) {
  static const char* const kTitulos[] = {"Débito do Imposto", "Crédito do Imposto", "ICMS do Período",
                                         "Apuração dos Saldos"};
  TField* descr = ds->FieldByName("Descr");
  TField* valor = ds->FieldByName("Valor");
  // Left null for the balances and the ICMS of the period, which keeps their rows plain.
  TField* tipoReg = negritoPorTipo ? ds->FieldByName("TipoReg") : nullptr;
  ds->First();
  if (ds->IsEmpty()) return;
  // A page break inside the quadro repeats its title and rule.
  ImprimirTituloApuracao(kTitulos[tipo], chQuadroRepetido, false);
  for (; !ds->Eof(); ds->Next()) {
    RepParam("pTexto", descr->AsString());
    RepParam("pValor", FormatarValor(valor->AsFloat()));
    // In both models: the totals the module marks stand out.
    const TFontStyles estilo = tipoReg && tipoReg->AsInteger() == 1 ? fsBold : 0;
    // The style is set on each row, plain ones included, because the label keeps it: without this,
    // a row after a bold total would be bold too.
    for (const char* nome : {"pTexto", "pValor"})
      if (Rep()->ObjectNameExists(nome)) Rep()->LabelByName(nome)->Font().Style = estilo;
    RepPrintSection(FPerfil.SecQuadroLinha);
  }
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookRN)
