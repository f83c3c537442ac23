// The stock books' shared steps: their kit settings, range, products, movements and rounded totals.
#include "reports/books/common/StockMovements.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/BaseDll.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Nfisdmcontroleestab_u.h"
#include "host/util/Xorbfuncoes_u.h"

namespace books {

namespace {

// Prepares and prints the stock movements of an establishment, product by product. LerCompetencia
// turns the panel's dates into whole months; TEstoqueEstabelecimento then creates a data module
// for that range, runs it for each establishment and exposes a product cursor and a movement
// cursor. For each product, EscreverProduto resets the totals, FiltrarProduto narrows the
// movements, EscreverMovimento writes and adds each one, and EscreverTotais prints the sums. That
// order matters, as the totals live in the object between calls.
constexpr int kTipoLivroEstoque = 4;

String Valor(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

// The caller supplies the label of the blank page because it differs between books. The flag works
// the opposite way to the ECF policy for the unattended question: here the text model skips it.
// The closing section and the text model value are alternatives: graphic gives 15 and 0, text 0
// and 176.
LegalBookPolicy PoliticaEstoque(bool grafico, const String& etiqueta) {
  LegalBookPolicy p;
  p.BookType = kTipoLivroEstoque;
  p.TermsPortrait = grafico ? "TermsSubReportGrafico" : "TermsSubReport";
  p.TermsPortraitGraphic = p.TermsPortrait;
  p.MonthBookBreak = false;
  p.SkipQuestionUnattended = !grafico;
  p.CancelNotice = "Processo cancelado pelo usuário.";
  p.BlankSection = 14;
  p.BlankLabel = etiqueta;
  p.BlankValue = "pNumeroNF";
  p.BlankClosingSection = grafico ? 15 : 0;
  p.BlankClosingEveryModel = grafico;
  p.BlankShapes.clear();
  p.BlankSteps = 24;
  p.BlankOffset = 15;
  p.TextModelValue = grafico ? 0 : 176;
  p.TextModelEveryModel = true;
  // The closing term follows the establishment's observations and reserved page.
  p.LastClosingAtPageEnd = false;
  return p;
}

// Text that is not a date gives 0, and that 0 is returned as it is; taking the start of its month
// would turn it into a real date in December 1899.
TDateTime InicioCompetencia(const String& texto) {
  const TDateTime d = StrToDateDef(Trim(texto), TDateTime(0));
  return d.Value == 0 ? d : StartOfTheMonth(d);
}

// EndOfTheMonth carries the last instant of the day, so DateOf cuts it back to midnight: 10
// February 2023 gives 28 February with no time part.
TDateTime FimCompetencia(const String& texto) {
  const TDateTime d = StrToDateDef(Trim(texto), TDateTime(0));
  return d.Value == 0 ? d : DateOf(EndOfTheMonth(d));
}

// The check runs on the widened dates, so 20 March to 5 March passes as 1 to 31 March. A readable
// start with an unreadable end fails, because the end is then 0.
std::pair<TDateTime, TDateTime> LerCompetencia(TnrwBaseDll& book) {
  const TDateTime inicio = InicioCompetencia(book.RepParam("pCompetInicial"));
  const TDateTime fim = FimCompetencia(book.RepParam("pCompetFinal"));
  if (inicio > fim) throw Exception("A data inicial deve ser menor que a data final!");
  return {inicio, fim};
}

// The slash appears only when both parts exist: "1" and "2" give "1/2", while "1" with a blank
// subseries gives "1".
String SerieSubserie(const String& serie, const String& subserie) {
  const String s = Trim(serie), ss = Trim(subserie);
  return !s.empty() && !ss.empty() ? s + "/" + ss : s + ss;
}

// The reference is trimmed before it is cut to 15 characters, so leading blanks do not use up the
// width. Without references, code 42 gives "42 " and the description.
String TextoProduto(int codigo, const String& referencia, const String& descricao, bool usaReferencia) {
  return (usaReferencia ? Trim(referencia).substr(0, 15) : IntToStr(codigo)) + " " + descricao;
}

// Gives 24 when there are movements or no products. For an establishment without movement, up to
// 48 products leave half of the remaining lines: 10 products give (48 - 10) / 2 = 19, and 48 give
// 0.
int LinhasDiagonal(bool semMovimento, int produtos) {
  if (!semMovimento || produtos == 0) return 24;
  return produtos <= 48 ? (48 - produtos) / 2 : (produtos % 48) / 2;
}

// True when stock control starts after the first day of the period: for a period from 1 March, a
// start on 15 March is later, one on 1 March is not. A missing field or a null date counts as not
// later. The answer is the same in both passes, so their page counts agree, but the message is
// shown only when drawing.
bool ControleEstoquePosterior(TnrwBaseDll& book, TDateTime competInicial) {
  TnClientDataSet* main = book.DataSet();
  const TField* controle = main->FindField("DataInicialControleEstoque");
  if (!controle || controle->IsNull() || DateOf(controle->AsDateTime()) <= competInicial) return false;
  if (book.IsDrawNormal())
    book.Rep()->MsgMensagem(0, Xorbfuncoes_u::CriarTextoItemEmpresa(main, false) +
                                   " : A data de início do controle da produção e estoque é posterior ao período "
                                   "informado.");
  return true;
}

// Borrows the previous balance's parameter to print the continuation text, so the balance is saved
// first and put back after the section is printed. The caption is hidden meanwhile because it
// would label that text as a balance; a layout without the caption is accepted.
void ImprimirCabecalhoContinuado(TnrwBaseDll& book, int secao) {
  TnrwReport* rep = book.Rep();
  TnpqLabel* legenda = rep->ObjectNameExists("labelSaldoAnt") ? rep->LabelByName("labelSaldoAnt") : nullptr;
  const String saldo = book.RepParam("pSaldoAnt");
  if (legenda) legenda->SetVisible(false);
  book.RepParam("pSaldoAnt", "Continuação...");
  book.RepPrintSection(secao);
  if (legenda) legenda->SetVisible(true);
  book.RepParam("pSaldoAnt", saldo);
}

void TTotalProduto::Somar(double quantidade, double valor, double ipi, int casasQuantidade) {
  Quantidade = Nutil::RoundValor(Quantidade + quantidade, casasQuantidade);
  Valor = Nutil::RoundValor(Valor + valor, 2);
  ValorIPI = Nutil::RoundValor(ValorIPI + ipi, 2);
}

TEstoqueEstabelecimento::TEstoqueEstabelecimento() = default;
// Goes through Liberar because the module is held by a raw pointer.
TEstoqueEstabelecimento::~TEstoqueEstabelecimento() { Liberar(); }

// Must run before Abrir. The range is set once here and stays in the module, while Abrir changes
// only the company and establishment. Releasing first lets it be called again without leaking the
// earlier module.
void TEstoqueEstabelecimento::Criar(TDateTime inicio, TDateTime fim) {
  Liberar();
  FDM = TnDMPowerParam::Criar("TnFisDPListarMovimentoItem");
  FDM->Params()->Param("pDataInicial")->SetValue(DateToStr(inicio));
  FDM->Params()->Param("pDataFinal")->SetValue(DateToStr(fim));
  FDM->Params()->Param("pFiltrarIndMov")->SetValue("1");
}

// The cursors were obtained from the module, so they are forgotten with it and not deleted on
// their own. Repeated calls do no harm, since deleting a null pointer does nothing.
void TEstoqueEstabelecimento::Liberar() {
  delete FDM;
  FDM = nullptr;
  FProdutos = FMovimento = nullptr;
}

// Runs the module for one establishment and fetches both cursors again from the new result. It
// leaves the products at the first row; the movements still need FiltrarProduto.
void TEstoqueEstabelecimento::Abrir(int empresa, int estab) {
  FDM->Params()->Param("pCodigoEmpresa")->SetValue(IntToStr(empresa));
  FDM->Params()->Param("pCodigoEstab")->SetValue(IntToStr(estab));
  FDM->Executar();
  FProdutos = FDM->ResultCursor("nClientDataSet");
  FMovimento = FDM->ResultCursor("cdsMovimento");
  // The totals are formatted with the quantity field's own mask, so they line up with the movement
  // lines, which print its DisplayText.
  FFormato = FMovimento->FieldByName("Quantidade")->DisplayFormat();
  FCasas = Nfisdmcontroleestab_u::ControleEstab()->AsInteger(empresa, estab, "QtdeCasaDecimal");
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select USAREFERENCIAPROD from CFGEMPRESAGEM where CodigoEmpresa = :pCodigoEmpresa ", VarArrayOf({empresa})));
  // A company without a configuration row prints product codes, as does any value other than 1.
  FUsaReferencia = !c->IsEmpty() && c->Fields(0)->AsInteger() == 1;
  FProdutos->First();
}

// False before Abrir as well, when there is no cursor yet; only an opened list that has reached
// its end is exhausted.
bool TEstoqueEstabelecimento::ProdutosEsgotados() const { return FProdutos && FProdutos->Eof(); }

// Starts a product, which includes zeroing the totals. Calling it again halfway through a product
// would lose the sums so far; the continued heading has its own function for that.
void TEstoqueEstabelecimento::EscreverProduto(TnrwBaseDll& book) {
  FEntradas = FSaidas = {};
  TnClientDataSet* p = FProdutos;
  book.RepParam("pProduto",
                TextoProduto(p->FieldByName("CodigoProduto")->AsInteger(), p->FieldByName("ReferenProduto")->AsString(),
                             p->FieldByName("DescrProduto")->AsString(), FUsaReferencia));
  book.RepParam("pUnidadeMedida", p->FieldByName("UnidadeMedida")->AsString());
  book.RepParam("pClassifFiscal", p->FieldByName("CodigoNCM")->AsString());
  book.RepParam("pSaldoAnt", p->FieldByName("SaldoAnt")->DisplayText());
}

// Narrows the movements to the product the product cursor stands on, so call it again after each
// move of that cursor. First is needed because the filter changes which rows are visible.
void TEstoqueEstabelecimento::FiltrarProduto() {
  FMovimento->SetFilter(Nutil::ValorParaFiltro(FProdutos->FieldByName("CodigoProduto"), "=", true));
  FMovimento->SetFiltered(true);
  FMovimento->First();
}

// Removes the restriction to one product and returns to the first movement of the establishment.
void TEstoqueEstabelecimento::LimparFiltro() {
  FMovimento->SetFilter("");
  FMovimento->First();
}

// Writes the current movement and adds it to the totals in the same step, so call it exactly once
// for each movement; a second call for the same row would count it twice.
void TEstoqueEstabelecimento::EscreverMovimento(TnrwBaseDll& book) {
  TnClientDataSet* m = FMovimento;
  book.RepParam("pNumeroNF", m->FieldByName("NumeroNF")->AsString());
  book.RepParam("pEspecieNF", m->FieldByName("EspecieNF")->AsString());
  book.RepParam("pSerieNF",
                SerieSubserie(m->FieldByName("SerieNF")->AsString(), m->FieldByName("SubSerieNF")->AsString()));
  book.RepParam("pDataLctoFis", m->FieldByName("DataLctoFis")->DisplayText());
  book.RepParam("pContaCtb", m->FieldByName("ContaCtb")->AsString());
  // Only the first four characters of the code reach the formatter; anything stored after them is
  // dropped.
  book.RepParam("pCodigoCFOP", Nfissfuncoes_u::FormatarCFOP(m->FieldByName("CodigoCFOP")->AsString().substr(0, 4)));
  // Origin "A" is an entry and prints "E"; every other origin is an exit and prints "S". The same
  // flag chooses the total that receives the amounts, so the letter and the sum cannot disagree.
  const bool entrada = m->FieldByName("Origem")->AsString() == "A";
  book.RepParam("pOrigem", entrada ? "E" : "S");
  book.RepParam("pTipoEstoque", m->FieldByName("TipoEstoque")->AsString());
  book.RepParam("pQuantidade", m->FieldByName("Quantidade")->DisplayText());
  const double valor = m->FieldByName("Valor")->AsFloat(), ipi = m->FieldByName("ValorIPI")->AsFloat();
  book.RepParam("pValor", Valor(valor));
  book.RepParam("pValorIPI", Valor(ipi));
  book.RepParam("pSaldo", m->FieldByName("Saldo")->DisplayText());
  (entrada ? FEntradas : FSaidas).Somar(m->FieldByName("Quantidade")->AsFloat(), valor, ipi, FCasas);
}

// Call it after the product's last movement and before the next EscreverProduto. Both rows are
// written each time, so a product with entries only shows zeros for its exits.
void TEstoqueEstabelecimento::EscreverTotais(TnrwBaseDll& book) const {
  book.RepParam("pOrigemTotEnt", "E");
  book.RepParam("pQuantidadeTotEnt", FormatFloat(FFormato, FEntradas.Quantidade));
  book.RepParam("pValorTotEnt", Valor(FEntradas.Valor));
  book.RepParam("pValorIPITotEnt", Valor(FEntradas.ValorIPI));
  book.RepParam("pOrigemTotSai", "S");
  book.RepParam("pQuantidadeTotSai", FormatFloat(FFormato, FSaidas.Quantidade));
  book.RepParam("pValorTotSai", Valor(FSaidas.Valor));
  book.RepParam("pValorIPITotSai", Valor(FSaidas.ValorIPI));
}

}  // namespace books
