// The ICMS assessment book of CE: the module-fed run and movement of the family, the rows of "cdsImposto" (a title
// row opens a quadro, a detail row stands indented, any other is a numbered line) and "Débitos Estaduais".
#include "reports/assessment/IcmsAssessmentBookCE/IcmsAssessmentBookCE.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

namespace {

using namespace assessment;

constexpr int kTitulo = 1, kDetalhe = 2;

const LivroProvedor kLivroCE = {
    .Modulo = "TnFisDPGerarICMSCE",
    .Colunas = {.TipoRegistro = "TIPOREG",
                .Pulados = {1},
                .Codigo = "CODIGOCFOP",
                .Contabil = "VALORCONTABIL",
                .Base = "BASECALCULOICMS",
                .ImpostoEntradas = "VALORICMS",
                .ImpostoSaidas = "VALORICMS",
                .Isentas = "VALORISENTAS",
                .Outras = "VALOROUTRAS"},
    .MovimentoEntradas = "Entradas",
    .MovimentoSaidas = "Saídas",
    .CabecalhoDasSaidas = CabecalhoSaidas::Sempre,
    .SemMovimentoReguaQuadro = true,
    .Cabecalho = {{chMovimento, {8, 14}}, {chQuadroRepetido, {10, 12}}, {chDebitosEstaduais, {10, 15, 17}}}};

}  // namespace

TIcmsAssessmentBookCE::TIcmsAssessmentBookCE(TnrwReport* rep) : TAssessmentBookProvider(rep, Perfil("CE"), kLivroCE) {}

void TIcmsAssessmentBookCE::LiberarObjetosLivro() {
  cdsImposto = cdsDebito = nullptr;
  TAssessmentBookProvider::LiberarObjetosLivro();
}

void TIcmsAssessmentBookCE::GetDMsLivro() {
  TAssessmentBookProvider::GetDMsLivro();
  cdsImposto = Cursor(FDM, "cdsImposto");
  cdsDebito = Cursor(FDM, "cdsDebito");
}

// No page end between the movement and the quadros: they follow the exits where their title fits.
void TIcmsAssessmentBookCE::ImprimirMovimentoEApuracao() {
  VerificarPeriodoSemMovimento();
  ListarEntradas();
  ListarSaidas();
  ImprimirApuracao();
}

void TIcmsAssessmentBookCE::ImprimirApuracao() {
  ImprimirQuadro();
  ImprimirDebitosEstaduais(cdsDebito);
}

// Rows before the first title print as lines without a title block.
void TIcmsAssessmentBookCE::ImprimirQuadro() {
  TField* seq = cdsImposto->FieldByName("SEQ");
  TField* descricao = cdsImposto->FieldByName("DESCRICAO");
  TField* valor = cdsImposto->FieldByName("VALOR");
  TField* tipo = cdsImposto->FieldByName("TIPOREG");
  for (cdsImposto->First(); !cdsImposto->Eof(); cdsImposto->Next()) {
    const int t = tipo->AsInteger();
    RepParam("pTexto", t == kDetalhe ? String(14, ' ') + descricao->AsString()
                                     : FormatFloat("000", seq->AsInteger()) + " - " + descricao->AsString());
    RepParam("pValor", FormatarValor(valor->AsFloat()));
    // A title row's own value is not printed: its block writes the column heads over it.
    if (t == kTitulo)
      ImprimirTituloApuracao(descricao->AsString(), chQuadroRepetido);
    else
      RepPrintSection(FPerfil.SecQuadroLinha);
  }
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookCE)
