// The other amounts by product: one query per company (entries and exits joined by a union under one ORDER BY),
// grouped in memory by company, movement and (model 1) product through the group-break object, whose totals events
// print the product and movement totals; after each movement total the totalizations by fiscal classification and
// by CFOP, each from a query of its own.
// The product, establishment and CFOP selections match their integer codes exactly (a prefix match would compare
// an integer column as text, which PostgreSQL refuses); the NCM selection matches as a prefix.
#include "reports/totals/OtherTotalsByProduct/OtherTotalsByProduct.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/data/SQLDataSet.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/Params.h"
#include "host/report/Quebra.h"
#include "host/report/Report.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

// Numbers of the report sections printed here. Blank lines and separators also go through kQuebra,
// and the lines of both totalizations go through kTotal.
constexpr int kTitulo = 9, kQuebra = 10, kDetalhe = 12, kTotal = 13;
const char* const kValor = "#,##0.00";

// One row per product, or per product, document and CFOP when %11 and %12 carry the document
// columns. The join with CFOP includes the establishment; without it a code registered in several
// establishments would multiply the sums. The filters pasted in at %3 and %6 to %9 name the
// aliases LP and P, so these must stay the same in all three templates.
const char* const kSQLDetalhe =
    "SELECT cast(%0:d as integer) ORIGEM        ,L.CODIGOEMPRESA        ,LP.CODIGOPRODUTO        ,P.CODIGONCM        "
    ",P.DESCRPRODUTO        %11:s        ,SUM(COALESCE(LP.VALORTOTAL, 0)) VALORTOTAL        "
    ",SUM(COALESCE(LP.QUANTIDADE, 0)) QUANTIDADE        ,SUM(COALESCE(LP.VALORDESCONTO, 0)) VALORDESCONTO        "
    ",SUM(COALESCE(LP.VALORDESPESA, 0)) VALORDESPESA        ,SUM(COALESCE(LP.VLRFRETE, 0)) VLRFRETE        "
    ",SUM(COALESCE(LP.VLRSEGURO, 0)) VLRSEGURO        ,SUM(COALESCE(LP.ABATNAOTRIB, 0)) ABATNAOTRIB   from "
    "LCTOFIS%1:s L   join LCTOFIS%1:sPRODUTO LP     on L.CODIGOEMPRESA = LP.CODIGOEMPRESA    and L.CHAVELCTOFIS%1:s "
    "= LP.CHAVELCTOFIS%1:s   join PRODUTO P     on P.CODIGOEMPRESA = LP.CODIGOEMPRESA   and P.CODIGOPRODUTO = "
    "LP.CODIGOPRODUTO   join CFOP C     on LP.CODIGOCFOP    = C.CODIGOCFOP    and LP.CODIGOEMPRESA = "
    "C.CODIGOEMPRESA    and LP.CODIGOESTAB   = C.CODIGOESTAB where LP.CODIGOEMPRESA = %2:d       %3:s   AND "
    "LP.DATALCTOFIS between %4:s and %5:s   %6:s  %7:s  %8:s  %9:s group by        L.CODIGOEMPRESA        "
    ",LP.CODIGOPRODUTO        ,P.CODIGONCM        ,P.DESCRPRODUTO        %12:s  %10:s ";

// The same sums with one row per CODIGONCM. The table CFOP is not joined, and the CFOP selection
// still works because it tests the column of LP.
const char* const kSQLClassFiscal =
    "SELECT P.CODIGONCM ,SUM(COALESCE(LP.QUANTIDADE, 0)) QUANTIDADE ,SUM(COALESCE(LP.VALORTOTAL, 0)) VALORTOTAL "
    ",SUM(COALESCE(LP.VALORDESCONTO, 0)) VALORDESCONTO ,SUM(COALESCE(LP.VALORDESPESA, 0)) VALORDESPESA "
    ",SUM(COALESCE(LP.VLRFRETE, 0)) VLRFRETE ,SUM(COALESCE(LP.VLRSEGURO, 0)) VLRSEGURO ,SUM(COALESCE(LP.ABATNAOTRIB, "
    "0)) ABATNAOTRIB from LCTOFIS%1:s L join LCTOFIS%1:sPRODUTO LP  on L.CODIGOEMPRESA = LP.CODIGOEMPRESA  and "
    "L.CHAVELCTOFIS%1:s = LP.CHAVELCTOFIS%1:s  join PRODUTO P  on P.CODIGOEMPRESA = L.CODIGOEMPRESA  and "
    "P.CODIGOPRODUTO   = LP.CODIGOPRODUTO where LP.CODIGOEMPRESA = %2:d %3:s AND LP.DATALCTOFIS between %4:s and "
    "%5:s %6:s %7:s %8:s %9:s group by P.CODIGONCM %10:s";

// Grouped by code and description, so a code described differently in two establishments gives two
// rows.
const char* const kSQLCFOP =
    "SELECT C.CODIGOCFOP        ,C.DESCRCFOP        ,SUM(COALESCE(LP.QUANTIDADE, 0)) QUANTIDADE        "
    ",SUM(COALESCE(LP.VALORTOTAL, 0)) VALORTOTAL        ,SUM(COALESCE(LP.VALORDESCONTO, 0)) VALORDESCONTO        "
    ",SUM(COALESCE(LP.VALORDESPESA, 0)) VALORDESPESA        ,SUM(COALESCE(LP.VLRFRETE, 0)) VLRFRETE        "
    ",SUM(COALESCE(LP.VLRSEGURO, 0)) VLRSEGURO        ,SUM(COALESCE(LP.ABATNAOTRIB, 0)) ABATNAOTRIB   from "
    "LCTOFIS%1:s L   join LCTOFIS%1:sPRODUTO LP     on L.CODIGOEMPRESA = LP.CODIGOEMPRESA    and L.CHAVELCTOFIS%1:s "
    "= LP.CHAVELCTOFIS%1:s   join CFOP C     on LP.CODIGOCFOP = C.CODIGOCFOP    and LP.CODIGOEMPRESA = "
    "C.CODIGOEMPRESA    and LP.CODIGOESTAB   = C.CODIGOESTAB    join PRODUTO P    on P.CODIGOEMPRESA = "
    "L.CODIGOEMPRESA  and P.CODIGOPRODUTO   = LP.CODIGOPRODUTO where LP.CODIGOEMPRESA = %2:d       %3:s   AND "
    "LP.DATALCTOFIS between %4:s and %5:s   %6:s  %7:s  %8:s  %9:s group by         C.CODIGOCFOP        "
    ",C.DESCRCFOP %10:s";

// The suffix goes into table and key names alike: 1 gives LCTOFISENT, LCTOFISENTPRODUTO and
// CHAVELCTOFISENT. Any other value means exits.
String Tabela(int origem) { return origem == 1 ? "ENT" : "SAI"; }

}  // namespace

TOtherTotalsByProduct::TOtherTotalsByProduct(TnrwReport* rep) : TnrwBaseDll(rep) {}

// Liberar may already have run at the end of ImprimirInterno; a second run finds empty pointers
// and does nothing more. It uses Rep(), so the report must outlive this object.
TOtherTotalsByProduct::~TOtherTotalsByProduct() { Liberar(); }

// Each map goes before the data set whose fields it points to. The section event is cleared only
// while it is still bound to this object, so a handler bound by someone else stays in place.
void TOtherTotalsByProduct::Liberar() {
  LiberarEmpresa();
  FMapCfop.reset();
  cdsCfop.reset();
  FMapClassFis.reset();
  cdsClassFiscal.reset();
  if (Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
  FCabecalho.reset();
}

// Ends the work on one company; also called from Liberar, where the pointers may already be empty.
void TOtherTotalsByProduct::LiberarEmpresa() {
  // The group-break object reads the map's fields and the cursor: it goes first.
  Quebra.reset();
  FMapDetalhe.reset();
  cdsDetalhe.reset();
}

// Prints the header each time section 1 has been printed. The test of FCabecalho covers calls that
// come when no header object exists.
void TOtherTotalsByProduct::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

// Missing or unreadable parameters fall back instead of raising: dates to TDateTime(0), model and
// order to 1, and the two flags to false, as only the value 1 turns them on.
void TOtherTotalsByProduct::CarregarParametros() {
  FDataInicial = StrToDateDef(RepParam("pDataInicial"), TDateTime(0));
  FDataFinal = StrToDateDef(RepParam("pDataFinal"), TDateTime(0));
  FTipoMovimento = Trim(RepParam("pTipoMovimento"));
  FQuebraPorMovimento = StrToIntDef(RepParam("pQuebraPorMovimento"), 0) == 1;
  FImprimirRegZerado = StrToIntDef(RepParam("pImpItemZerado"), 0) == 1;
  FCodigoProduto = Trim(RepParam("pCodigoProduto"));
  FCodigoEstab = Trim(RepParam("pCodigoEstab"));
  FOrdenar = StrToIntDef(RepParam("pOrdenar"), 1);
  FModelo = StrToIntDef(RepParam("pModelo"), 1);
  FCodigoCFOP = Trim(RepParam("pCodigoCFOP"));
  FGerarTotalizacao = Trim(RepParam("pGerarTotalizacao"));
  FClassFiscal = Trim(RepParam("pClassifFiscal"));
}

// Takes the companies from the main data set, one row each, and repeats the same cycle for each:
// header, quantity mask, query, breaks, detail lines, release. The break object's events print
// headings and totals along the way. With no companies nothing is printed.
void TOtherTotalsByProduct::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  CarregarParametros();
  ConfigurarColunas();
  const TField* empresa = main->FieldByName("CODIGOEMPRESA");
  const TField* nomeEstab = main->FindField("NOMEESTAB");
  const TField* inscr = main->FindField("INSCRFEDERAL");
  // Runs Liberar on every way out, exceptions included, so the report's section event does not
  // keep pointing at this object.
  struct Limpeza {
    TOtherTotalsByProduct& r;
    ~Limpeza() { r.Liberar(); }
  } limpeza{*this};
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}),
                                                      kTitulo, 1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  Rep()->OnAfterSection.Bind(this, &TOtherTotalsByProduct::DoAfterSection);
  FQuebraPagina = FQuebraPorMovimento ? tnqTipoMovimento : tnqNenhum;
  const int total = main->RecordCount();
  int feitos = 0;
  // The loop header does not advance the cursor, so each path through the body has to call Next
  // itself, including the one that continues early.
  for (main->First(); !main->Eof();) {
    Rep()->GetParams()->SetValues("pNomeEstab", nomeEstab ? nomeEstab->AsString() : String());
    Rep()->GetParams()->SetValues("pInscrfederal", inscr ? inscr->AsString() : String());
    FCodigoEmpresa = empresa->AsInteger();
    FCabecalho->Executar(FCodigoEmpresa);
    // Reads the setting of the company in FCodigoEmpresa, so it has to follow that assignment and
    // be repeated for each company.
    FMaskQtdeCasaDecimal = GetMaskQtdeCasaDecimal();
    CarregarDados();
    // Sets the index of the cursor, so it comes before First, which must land on the first row of
    // that order.
    ConfigurarQuebra();
    cdsDetalhe->First();
    // A company without rows gets no break, total or totalization; its objects are released before
    // the next one.
    if (cdsDetalhe->IsEmpty()) {
      main->Next();
      LiberarEmpresa();
      continue;
    }
    for (; !cdsDetalhe->Eof(); cdsDetalhe->Next()) {
      // Repeated for each row because a totalization printed after the entries leaves its own
      // captions and visible columns behind, and the exits that follow need those of the model
      // again.
      ConfigurarColunas();
      Quebra->IniciarBloco();
      ImprimirDetalhe();
      Quebra->FinalizarBloco();
    }
    // A true result stops the run, but only after the current company is complete and released.
    const bool parar = Rep()->CSLShowProgress(++feitos, total);
    main->Next();
    LiberarEmpresa();
    if (parar) break;
  }
}

// Builds the quantity mask from the company's number of decimals: 3 gives "#,##0.000". A missing
// setting counts as 0, and whatever lies outside 2 to 6 gets six decimals.
String TOtherTotalsByProduct::GetMaskQtdeCasaDecimal() const {
  const Variant casas = nDMSQLDataSet->PegarValorCampo(
      "CFGEMPRESAFIS", "QTDECASADECIMAL", "CODIGOEMPRESA = " + Nutil::ValorParaSQL(FCodigoEmpresa, ftSmallint));
  const int n = VarIsNull(casas) ? 0 : Xorbfuncoes_u::VarToIntDef(casas, 0);
  if (n < 2 || n > 6) return "#,##0.000000";
  return "#,##0." + String(static_cast<size_t>(n), '0');
}

// Puts titles and columns in the state the model needs, undoing what ImprimirTitulo changed. Model
// 1 does not reset the caption of etiProduto, since it hides that label.
void TOtherTotalsByProduct::ConfigurarColunas() {
  TnrwReport* r = Rep();
  const bool resumo = FModelo == 2 || FModelo == 3;
  r->LabelByName("etiProduto")->SetVisible(resumo);
  r->LabelByName("etiDescricao")->SetVisible(resumo);
  for (const char* n : {"etiNrLcto", "etiDataLcto", "etiNumero", "etiEspecie", "etiSerie", "etiPessoa", "etiCfop"})
    r->LabelByName(n)->SetVisible(FModelo == 1);
  if (FModelo == 2) r->SetObjCaption("etiProduto", "Produto                               ");
  if (FModelo == 3) r->SetObjCaption("etiProduto", "Classificação Fiscal                  ");
  RepParam("pDescrTipo", "Totais Outros por Produto");
}

// An empty selection yields an empty text, so the placeholder disappears from the query and
// nothing is restricted. The other selection filters follow the same rule.
String TOtherTotalsByProduct::FiltroEstab() const {
  return FCodigoEstab.empty()
             ? String()
             : Nutilinclusao::FilterInterval("LP.CODIGOESTAB", FCodigoEstab, Nutilinclusao::tiExato, true, ftInteger);
}

String TOtherTotalsByProduct::FiltroProduto() const {
  return FCodigoProduto.empty() ? String()
                                : Nutilinclusao::FilterInterval("LP.CODIGOPRODUTO", FCodigoProduto,
                                                                Nutilinclusao::tiExato, true, ftInteger);
}

// As a prefix, 8471 takes in 84713012 and every other code that starts with those digits.
String TOtherTotalsByProduct::FiltroClassFiscal() const {
  return FClassFiscal.empty()
             ? String()
             : Nutilinclusao::FilterInterval("P.CODIGONCM", FClassFiscal, Nutilinclusao::tiPrefixo, true, ftString);
}

// Tests the column of the product line, not of the table CFOP, so the same text fits all three
// templates.
String TOtherTotalsByProduct::FiltroCFOP() const {
  return FCodigoCFOP.empty()
             ? String()
             : Nutilinclusao::FilterInterval("LP.CODIGOCFOP", FCodigoCFOP, Nutilinclusao::tiExato, true, ftInteger);
}

// Drops product lines whose five amounts do not add up to more than zero, before grouping, so
// their quantity and value are missing from the sums too. For a product with one line of 10 units
// without such amounts and one of 5 units with freight 20, the report shows 5 units; with
// pImpItemZerado 1 it shows 15.
String TOtherTotalsByProduct::FiltroValoresZerados() const {
  if (FImprimirRegZerado) return "";
  return " AND(COALESCE(LP.VALORDESCONTO, 0) +      COALESCE(LP.VALORDESPESA, 0) +       COALESCE(LP.VLRFRETE, 0) +  "
         "     COALESCE(LP.VLRSEGURO,0) +      COALESCE(LP.ABATNAOTRIB, 0)) > 0 ";
}

// The text serves both the select list and the group by. Only the select list takes the alias,
// which gives CHAVELCTOFISENT and CHAVELCTOFISSAI the common name CHAVELCTOFIS that the map and
// the index use; an alias declaration is not valid in a group by.
String TOtherTotalsByProduct::PegarCamposDocumento(const String& tabela, bool comAlias) const {
  return Format(
      "       ,L.CHAVELCTOFIS%0:s  %1:s        ,L.CODIGOPESSOA        ,L.DATALCTOFIS        ,L.NUMERONF        "
      ",L.ESPECIENF        ,L.SERIENF        ,L.SUBSERIENF       ,C.CODIGOCFOP ",
      {tabela, comAlias ? "CHAVELCTOFIS" : ""});
}

// Constants under the names of the document columns, so that the map and the index field
// CHAVELCTOFIS find them in models 2 and 3. Being constants they need no place in the group by,
// and the rows stay one per product. The casts give both halves of the union the same types.
String TOtherTotalsByProduct::PegarCamposDocumentoVazios() {
  return "       ,cast(0 as integer) CHAVELCTOFIS        ,cast(0 as integer) CODIGOPESSOA        ,cast('' as "
         "varchar(1)) DATALCTOFIS        ,cast('' as varchar(1)) NUMERONF        ,cast('' as varchar(1)) ESPECIENF     "
         "  "
         " ,cast('' as varchar(1)) SERIENF        ,cast('' as varchar(1)) SUBSERIENF       ,cast(0 as integer) "
         "CODIGOCFOP ";
}

// The templates' common placeholders %0 to %10; %11 and %12 are the detail's document columns.
String TOtherTotalsByProduct::Formatar(const char* modelo, int origem, const String& ordem) const {
  const String tabela = Tabela(origem);
  // The position of a value in this list is its placeholder number, so a new value belongs at the
  // end; one put in between would shift the numbers in all three templates.
  return Format(modelo, {origem, tabela, FCodigoEmpresa, FiltroEstab(), Nutil::ValorParaSQL(FDataInicial, ftDate),
                         Nutil::ValorParaSQL(FDataFinal, ftDate), FiltroProduto(), FiltroClassFiscal(), FiltroCFOP(),
                         FiltroValoresZerados(), ordem,
                         FModelo == 1 ? PegarCamposDocumento(tabela, true) : PegarCamposDocumentoVazios(),
                         FModelo == 1 ? PegarCamposDocumento(tabela, false) : String()});
}

// The order is given by position, here ORIGEM, CODIGOEMPRESA and CODIGOPRODUTO. The first half of
// a union is asked for without it, because an ORDER BY may only close the whole union.
String TOtherTotalsByProduct::PegarSQLDetalhe(int origem, bool ordenar) const {
  return Formatar(kSQLDetalhe, origem, ordenar ? "Order by 1,2,3" : "");
}

String TOtherTotalsByProduct::PegarSQLTotalClassFiscal(int origem) const {
  return Formatar(kSQLClassFiscal, origem, "");
}

// Positions 1 and 2 are the code and the description.
String TOtherTotalsByProduct::PegarSQLTotalCFOP(int origem, bool ordenar) const {
  return Formatar(kSQLCFOP, origem, ordenar ? "Order by 1, 2" : "");
}

// Only the exact values 1 and 2 select a single movement; others, such as "1;2" or an empty text,
// bring both. The halves stay distinguishable by ORIGEM, which is 1 in the entries and 2 in the
// exits.
void TOtherTotalsByProduct::CarregarDados() {
  String sql;
  if (AnsiSameText(FTipoMovimento, "1"))
    sql = PegarSQLDetalhe(1, true);
  else if (AnsiSameText(FTipoMovimento, "2"))
    sql = PegarSQLDetalhe(2, true);
  else
    sql = PegarSQLDetalhe(1, false) + " Union all " + PegarSQLDetalhe(2, true);
  cdsDetalhe.reset(Nutildb::ExecutarSQL(sql, Null, true, true, -1, "", nullptr, true));
  // The map points to fields of this one cursor, so each new query needs a new mapping.
  FMapDetalhe = std::make_unique<TMapDetalhe>();
  Nfieldmapper_u::FieldMapper()->MapearFields(cdsDetalhe.get(), FMapDetalhe.get());
}

// Registers the break levels from the outermost to the innermost and builds the index in the same
// order. The two must agree: if the rows were not sorted by the break fields, a group would close
// and open again several times.
void TOtherTotalsByProduct::ConfigurarQuebra() {
  Quebra = std::make_unique<TnQuebra>(cdsDetalhe.get());
  Quebra->OnImprimirQuebra.Bind(this, &TOtherTotalsByProduct::DoImprimirQuebra);
  Quebra->OnImprimirTotal.Bind(this, &TOtherTotalsByProduct::DoImprimirTotal);
  TMapDetalhe& m = *FMapDetalhe;
  // This order fixes the positions in the array that DoImprimirTotal receives: 0 is the quantity,
  // 1 the total value, 6 ABATNAOTRIB.
  for (TField* f :
       {m.QUANTIDADE, m.VALORTOTAL, m.VALORDESCONTO, m.VALORDESPESA, m.VLRFRETE, m.VLRSEGURO, m.ABATNAOTRIB})
    Quebra->AddTotalizador(f);
  String indice = "CODIGOEMPRESA";
  Quebra->AddQuebra("Empresa", m.CODIGOEMPRESA, {}, {}, 0, false);
  indice += ";ORIGEM";
  Quebra->AddQuebra(
      "Tipo Movimento", m.ORIGEM, [this] { return DescrTipoMovimento(); }, {}, 0, false);
  // Two products of one description would interleave their documents under the description order: the code
  // keeps each product's lines together.
  indice += FOrdenar == 1 ? ";CODIGOPRODUTO" : ";DESCRPRODUTO;CODIGOPRODUTO";
  // Within a product the rows follow the document key; in models 2 and 3 the key is 0 throughout
  // and changes nothing.
  indice += ";CHAVELCTOFIS";
  cdsDetalhe->SetIndexFieldNames(indice);
  // In models 2 and 3 each row already is the sum of a product, so a product level would only
  // repeat it.
  if (FModelo == 1)
    Quebra->AddQuebra(
        "Produto", m.CODIGOPRODUTO, [this] { return DescrProduto(); }, {}, 0, false);
  // Taking ORIGEM as the page-break field separates entries and exits when pQuebraPorMovimento is
  // 1.
  if (FQuebraPagina == tnqTipoMovimento) Quebra->SetFieldQuebraPagina(m.ORIGEM);
}

// Describes the row the cursor is on, so it is only right while that row belongs to the movement
// being announced.
String TOtherTotalsByProduct::DescrTipoMovimento() const {
  return FMapDetalhe->ORIGEM->AsInteger() == 1 ? "- Entradas" : "- Saídas";
}

// Model 3 puts the CODIGONCM where the product code would be, yet its rows are still one per
// product: two products with the same CODIGONCM print two lines.
String TOtherTotalsByProduct::DescrProduto() const {
  const TMapDetalhe& m = *FMapDetalhe;
  return (FModelo == 3 ? m.CODIGONCM->AsString() : m.CODIGOPRODUTO->AsString()) + " - " + m.DESCRPRODUTO->AsString();
}

// Without this, a parameter that the current model does not fill could still show an earlier text.
void TOtherTotalsByProduct::LimparCampos() {
  for (const char* n : {"RNrLcto", "RDataLcto", "REspecie", "RSerie", "RNumero", "RPessoa", "RDescricao", "RCfop"})
    RepParam(n, "");
}

// Fills the amounts shared by the detail and total sections. The arguments follow the order of the
// totalizers in ConfigurarQuebra. The quantity uses the company's mask and the amounts two
// decimals.
void TOtherTotalsByProduct::EscreverSomas(double qtde, double total, double desconto, double despesa, double frete,
                                          double seguro, double naoTrib) {
  RepParam("RQuantidade", FormatFloat(FMaskQtdeCasaDecimal, qtde));
  RepParam("RVlrTotal", FormatFloat(kValor, total));
  RepParam("RVlrDesconto", FormatFloat(kValor, desconto));
  RepParam("RVlrDespesa", FormatFloat(kValor, despesa));
  RepParam("RVlrFrete", FormatFloat(kValor, frete));
  RepParam("RVlrSeguro", FormatFloat(kValor, seguro));
  RepParam("RVlrNaoTrib", FormatFloat(kValor, naoTrib));
}

// Models 2 and 3 leave the document fields blank as LimparCampos set them and print only
// description and sums.
void TOtherTotalsByProduct::ImprimirDetalhe() {
  const TMapDetalhe& m = *FMapDetalhe;
  LimparCampos();
  if (FModelo == 1) {
    RepParam("RNrLcto", m.CHAVELCTOFIS->AsString());
    RepParam("RDataLcto", m.DATALCTOFIS->AsString());
    RepParam("REspecie", m.ESPECIENF->AsString());
    // Series 1 with subseries 2 prints as 1/2; a null subseries leaves the series alone, without
    // the slash.
    RepParam("RSerie",
             m.SUBSERIENF->IsNull() ? m.SERIENF->AsString() : m.SERIENF->AsString() + "/" + m.SUBSERIENF->AsString());
    RepParam("RNumero", m.NUMERONF->AsString());
    RepParam("RPessoa", m.CODIGOPESSOA->AsString());
    RepParam("RCfop", Nfissfuncoes_u::FormatarCFOP(m.CODIGOCFOP->AsString()));
  }
  RepParam("RDescricao", DescrProduto());
  EscreverSomas(m.QUANTIDADE->AsFloat(), m.VALORTOTAL->AsFloat(), m.VALORDESCONTO->AsFloat(), m.VALORDESPESA->AsFloat(),
                m.VLRFRETE->AsFloat(), m.VLRSEGURO->AsFloat(), m.ABATNAOTRIB->AsFloat());
  Rep()->RepPrintSection(kDetalhe);
}

// Break event: a level whose text is blank prints no heading.
void TOtherTotalsByProduct::DoImprimirQuebra(const String& texto) {
  if (Trim(texto).empty()) return;
  RepParam("RQuebra", texto);
  // Asks for room for two such sections, not one; if they do not fit, the page is marked as ended
  // before the heading is printed.
  if (!Rep()->CanPrintSection({{kQuebra, 2}})) Rep()->SetCSLIsPageEnd(true);
  RepPrintSection(kQuebra);
}

// Total event of all levels. The titles compared here are the names given to AddQuebra in
// ConfigurarQuebra, so a change of name there has to be made here as well.
void TOtherTotalsByProduct::DoImprimirTotal(const String& titulo, bool quebraPagina, const TnDoubleArray& totais) {
  if (titulo == "Empresa") {
    // Each company on pages of its own, under its own header (a no-op after the last one).
    RepEndOfPage(true);
    return;
  }
  const bool movimento = titulo == "Tipo Movimento";
  if (movimento) {
    LinhaEmBranco();
    // Takes the movement from the cursor, which must therefore still be on a row of the movement
    // being closed; GerarTotalizacao depends on the same.
    RepParam("RTotalizacaoDesc", Format("Total de %0:s do período de %1:s a %2:s",
                                        {FMapDetalhe->ORIGEM->AsInteger() == 1 ? "Entradas" : "Saídas",
                                         DateToStr(FDataInicial), DateToStr(FDataFinal)}));
  } else {
    RepParam("RTotalizacaoDesc", "Total " + titulo);
  }
  EscreverSomas(totais[0], totais[1], totais[2], totais[3], totais[4], totais[5], totais[6]);
  if (!Rep()->CanPrintSection({{kTotal, 2}})) Rep()->SetCSLIsPageEnd(true);
  RepPrintSection(kTotal);
  LinhaEmBranco();
  // Comes before the page break so that the totalizations stay with the movement they belong to.
  if (movimento) GerarTotalizacao();
  if (quebraPagina) RepEndOfPage(true);
}

// Prints the totalizations requested in pGerarTotalizacao for the movement just closed, limited to
// the current company and to the selections of the detail.
void TOtherTotalsByProduct::GerarTotalizacao() {
  const int origem = FMapDetalhe->ORIGEM->AsInteger();
  // Releases both cursors when the method ends, also by an exception, each map before its data
  // set.
  struct Limpeza {
    TOtherTotalsByProduct& r;
    ~Limpeza() {
      r.FMapCfop.reset();
      r.cdsCfop.reset();
      r.FMapClassFis.reset();
      r.cdsClassFiscal.reset();
    }
  } limpeza{*this};
  // Compares whole items of the list after trimming: "1; 2" requests both, while "12" requests
  // neither.
  auto pedido = [this](const char* codigo) {
    for (const String& p : Nutil::StrToStrArray(FGerarTotalizacao, ";"))
      if (AnsiMatchText(Trim(p), {codigo})) return true;
    return false;
  };
  // The sequence is fixed by the code, not by the parameter: "1;2" and "2;1" both print the fiscal
  // classification first.
  if (pedido("2")) {
    ListarTotalizacaoClassFiscal(origem);
    LinhaSeparadora();
    LinhaEmBranco();
  }
  if (pedido("1")) {
    ListarTotalizacaoCFOP(origem);
    LinhaSeparadora();
    LinhaEmBranco();
  }
}

// Runs its own query and prints one kTotal line per CODIGONCM. The title comes only when there are
// rows, so an empty result prints no line here.
void TOtherTotalsByProduct::ListarTotalizacaoClassFiscal(int origem) {
  cdsClassFiscal.reset(Nutildb::ExecutarSQL(PegarSQLTotalClassFiscal(origem), Null, true, true, -1, "", nullptr, true));
  FMapClassFis = std::make_unique<TMapCLASSFIS>();
  Nfieldmapper_u::FieldMapper()->MapearFields(cdsClassFiscal.get(), FMapClassFis.get());
  if (!cdsClassFiscal->IsEmpty()) ImprimirTitulo("Totalização por Classificação Fiscal", "Classificação Fiscal");
  const TMapCLASSFIS& m = *FMapClassFis;
  for (cdsClassFiscal->First(); !cdsClassFiscal->Eof(); cdsClassFiscal->Next()) {
    RepParam("RTotalizacaoDesc", m.CODIGONCM->AsString());
    EscreverSomas(m.QUANTIDADE->AsFloat(), m.VALORTOTAL->AsFloat(), m.VALORDESCONTO->AsFloat(),
                  m.VALORDESPESA->AsFloat(), m.VLRFRETE->AsFloat(), m.VLRSEGURO->AsFloat(), m.ABATNAOTRIB->AsFloat());
    RepPrintSection(kTotal);
  }
}

// Works like ListarTotalizacaoClassFiscal, with code and description of the CFOP in the text of
// each line.
void TOtherTotalsByProduct::ListarTotalizacaoCFOP(int origem) {
  cdsCfop.reset(Nutildb::ExecutarSQL(PegarSQLTotalCFOP(origem, true), Null, true, true, -1, "", nullptr, true));
  FMapCfop = std::make_unique<TMapCFOP>();
  Nfieldmapper_u::FieldMapper()->MapearFields(cdsCfop.get(), FMapCfop.get());
  if (!cdsCfop->IsEmpty()) ImprimirTitulo("Totalização por Natureza da Operação (CFOP)", "Natureza da Operação (CFOP)");
  const TMapCFOP& m = *FMapCfop;
  for (cdsCfop->First(); !cdsCfop->Eof(); cdsCfop->Next()) {
    RepParam("RTotalizacaoDesc",
             Nfissfuncoes_u::FormatarCFOP(m.CODIGOCFOP->AsString()) + " - " + m.DESCRCFOP->AsString());
    EscreverSomas(m.QUANTIDADE->AsFloat(), m.VALORTOTAL->AsFloat(), m.VALORDESCONTO->AsFloat(),
                  m.VALORDESPESA->AsFloat(), m.VLRFRETE->AsFloat(), m.VLRSEGURO->AsFloat(), m.ABATNAOTRIB->AsFloat());
    RepPrintSection(kTotal);
  }
}

// Switches the columns to code and sums in every model and prints the title section again. The
// changes remain after the list; ConfigurarColunas reverts them before the next detail row.
void TOtherTotalsByProduct::ImprimirTitulo(const String& titulo, const String& coluna) {
  TnrwReport* r = Rep();
  r->LabelByName("etiProduto")->SetVisible(true);
  r->LabelByName("etiDescricao")->SetVisible(true);
  for (const char* n : {"etiNrLcto", "etiDataLcto", "etiNumero", "etiEspecie", "etiSerie", "etiPessoa", "etiCfop"})
    r->LabelByName(n)->SetVisible(false);
  LinhaSeparadora();
  // Title and caption have to be set before kTitulo is printed, since the section shows the values
  // of that moment.
  RepParam("pDescrTipo", titulo);
  r->SetObjCaption("etiProduto", coluna);
  r->RepPrintSection(kTitulo);
}

// An empty heading section serves as the blank line. It is left out when it does not fit, so
// spacing alone never asks for a new page.
void TOtherTotalsByProduct::LinhaEmBranco() {
  RepParam("RQuebra", "");
  if (Rep()->CanPrintSection(kQuebra)) RepPrintSection(kQuebra);
}

// A heading section filled with 132 underscores, left out like the blank line when there is no
// room.
void TOtherTotalsByProduct::LinhaSeparadora() {
  RepParam("RQuebra", String(132, '_'));
  if (Rep()->CanPrintSection(kQuebra)) RepPrintSection(kQuebra);
}

FISREP_REPORT_CLASS(TOtherTotalsByProduct)
