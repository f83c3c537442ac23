// The PIS/COFINS totals by product. The line queries are built by concatenation only: the panel's lists become
// conditions through FilterInterval and the company and the period travel as bound values, so that no text of a
// selection ever passes through a format template. The totalization table is an in-memory map (kind, key).
#include "reports/totals/PisCofinsTotalByProduct/PisCofinsTotalByProduct.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/FieldMapper.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/fiscal/Nfissconsts.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/Progress.h"

// One map serves the rows of all three models. AbrirLinhas binds it to the open cursor, and the
// SELECT lists differ, so a summed query has no document columns, for instance. F and S below read
// a null member as 0 or as empty text; a member used directly with -> has to be in the SELECT of
// the model that uses it.
struct TMapLcto : nFieldMap {
  NFIELD(CODIGOEMPRESA);
  NFIELD(CHAVELCTOFIS);
  NFIELD(CODIGOESTAB);
  NFIELD(CODIGOPRODUTO);
  NFIELD(REFERENPRODUTO);
  NFIELD(DESCRPRODUTO);
  NFIELD(CODIGONCM);
  NFIELD(TIPOCREDITO);
  NFIELD(TIPODEBITO);
  NFIELD(TIPOCREDITOPIS);
  NFIELD(TIPODEBITOPIS);
  NFIELD(RECEITAPISCOFINS);
  NFIELD(BASECALCULOPISCOFINS);
  NFIELD(CDSITUATRIBUTPIS);
  NFIELD(CDSITUATRIBUTCOFINS);
  NFIELD(ALIQPIS);
  NFIELD(VALORPIS);
  NFIELD(ALIQCOFINS);
  NFIELD(VALORCOFINS);
  NFIELD(CODIGOCFOP);
  NFIELD(Quantidade);
  NFIELD(VALORTOTAL);
  NFIELD(EMITENTENF);
  NFIELD(CDMODELO);
  NFIELD(SUBSERIENF);
  NFIELD(DATALCTOFIS);
  NFIELD(ESPECIENF);
  NFIELD(SERIENF);
  NFIELD(NUMERONF);
  NFIELD(CODIGOPESSOA);
  NFIELD(ALIQICMS);
  NFIELD(SEQ);
  NFIELD(VLRFRETE);
  NFIELD(VALORDESPESA);
  NFIELD(VALORDESCONTO);
  NFIELD(CSTIPI);
  NFIELD(VALORIPI);
  NFIELD(CSTSTICMS);
  NFIELD(VALORSUBTRIBUT);
  NFIELD(DACONTIPORECEITA);
};

namespace piscofins {

// Computes the left edge of each column from the previous visible one, with a gap of 4. Widths 50,
// 40 and 60 with the middle one hidden give 30, -1 and 30 + 50 + 4 = 84. The -1 marks a hidden
// column. Both vectors must have the same length.
std::vector<int> FluxoColunas(const std::vector<int>& larguras, const std::vector<bool>& visiveis) {
  std::vector<int> lefts(larguras.size(), -1);
  int p = 30, anterior = -1;
  for (size_t i = 0; i < larguras.size(); ++i) {
    if (!visiveis[i]) continue;
    if (anterior >= 0) p = lefts[anterior] + larguras[anterior] + 4;
    lefts[i] = p;
    anterior = static_cast<int>(i);
  }
  return lefts;
}

}  // namespace piscofins

namespace {

// Takes the list first and the option second, the reverse of the function it calls.
bool VerificarOpcao(const String& lista, const String& opcao) { return produto::VerificarOpcao(opcao, lista); }

// Layout sections.
constexpr int kTitulo = 10, kLinha = 12, kTotal = 15, kTotalizacaoCab = 17, kTotalizacaoLinha = 18,
              kTotalizacaoSep = 19, kGrupo = 20, kLinhaGrupo = 22, kSintetico = 23, kProduto = 24;

// The 28 columns of the analytic model, header and detail labels.
const char* const kColunas[28][2] = {
    {"EtqNumLcto", "EtqDetNumLcto"},       {"EtqCliFor", "EtqDetCliFor"},
    {"EtqDataLcto", "EtqDetDataLcto"},     {"EtqNumNF", "EtqDetNumNF"},
    {"EtqEspecie", "EtqDetEspecie"},       {"EtqSerie", "EtqDetSerie"},
    {"EtqCodProduto", "EtqDetCodProduto"}, {"EtqReferencia", "EtqDetReferencia"},
    {"EtqNCM", "EtqDetNCM"},               {"EtqCFOP", "EtqDetCFOP"},
    {"EtqReceita", "EtqDetReceita"},       {"EtqBaseCalc", "EtqDetBaseCalc"},
    {"EtqQuantidade", "EtqDetQuantidade"}, {"EtqFrete", "EtqDetFrete"},
    {"EtqDespesas", "EtqDetDespesas"},     {"EtqDesconto", "EtqDetDesconto"},
    {"EtqPISCST", "EtqDetPISCST"},         {"EtqPISAliq", "EtqDetPISAliq"},
    {"EtqPISValor", "EtqDetPISValor"},     {"EtqTipoPIS", "EtqDetCredDebPIS"},
    {"EtqCOFINSCST", "EtqDetCOFINSCST"},   {"EtqCOFINSAliq", "EtqDetCOFINSAliq"},
    {"EtqCOFINSValor", "EtqDetCOFINSValor"}, {"EtqTipoCOFINS", "EtqDetCredDebCOFINS"},
    {"EtqIPICST", "EtqDetIPICST"},         {"EtqIPIValor", "EtqDetIPIValor"},
    {"EtqSTCST", "EtqDetSTCST"},           {"EtqSTValor", "EtqDetSTValor"}};

// The optional columns: pGerarDados value, the objects it shows, the label whose width counts.
struct Opcional {
  // Index into FGerar, from 1 to 15.
  int Opcao;
  // Names that begin with "Linha" are shapes and the rest are labels; AjustarColunas picks the
  // lookup by that prefix.
  std::vector<const char*> Objetos;
  const char* Largura;
};
// For IPI and ST the title's width stands for the whole pair of columns, so the option is counted
// once. Each of the 15 options has one entry here, and the order of the entries does not matter.
const Opcional kOpcionais[] = {
    {1, {"EtqCliFor", "EtqDetCliFor"}, "EtqCliFor"},
    {2, {"EtqNumNF", "EtqDetNumNF"}, "EtqNumNF"},
    {4, {"EtqSerie", "EtqDetSerie"}, "EtqSerie"},
    {5, {"EtqCodProduto", "EtqDetCodProduto"}, "EtqCodProduto"},
    {6, {"EtqReferencia", "EtqDetReferencia"}, "EtqReferencia"},
    {7, {"EtqNCM", "EtqDetNCM"}, "EtqNCM"},
    {8, {"EtqCFOP", "EtqDetCFOP"}, "EtqCFOP"},
    {14, {"EtqTipoPIS", "EtqDetCredDebPIS"}, "EtqDetCredDebPIS"},
    {15, {"EtqTipoCOFINS", "EtqDetCredDebCOFINS"}, "EtqDetCredDebCOFINS"},
    {3, {"EtqEspecie", "EtqDetEspecie"}, "EtqEspecie"},
    {9, {"EtqFrete", "EtqDetFrete", "EtqTotFrete"}, "EtqFrete"},
    {10, {"EtqDespesas", "EtqTotDespesas", "EtqDetDespesas"}, "EtqDespesas"},
    {11, {"EtqDesconto", "EtqDetDesconto", "EtqTotDesconto"}, "EtqDesconto"},
    {12,
     {"EtqIPITitulo", "EtqIPICST", "EtqIPIValor", "LinhaIPI", "EtqDetIPICST", "EtqDetIPIValor", "EtqTotIPIValor"},
     "EtqIPITitulo"},
    {13, {"EtqSTTitulo", "EtqSTCST", "EtqSTValor", "LinhaST", "EtqDetSTCST", "EtqDetSTValor", "EtqTotSTValor"},
     "EtqSTTitulo"},
};
// Largest sum of the chosen options' widths, each with its gap of 4, that AjustarColunas accepts.
constexpr int kLarguraMaxima = 413;

// The text ends inside the WHERE clause, so Filtro can append its conditions directly. The LEFT
// JOIN keeps a PIS/COFINS row that has no matching item line; its freight, discount and similar
// amounts are then null and count as 0. The three bound names stand in the same order as the
// values passed in AbrirLinhas.
const char* const kFrom =
    "LCTOFIS{M} L JOIN LCTOFIS{M}PISCOFINS LPC ON L.CODIGOEMPRESA = LPC.CODIGOEMPRESA AND L.CHAVELCTOFIS{M} = "
    "LPC.CHAVELCTOFIS{M} AND L.CODIGOESTAB = LPC.CODIGOESTAB LEFT JOIN LCTOFIS{M}PRODUTO LP ON L.CODIGOEMPRESA = "
    "LP.CODIGOEMPRESA AND L.CHAVELCTOFIS{M} = LP.CHAVELCTOFIS{M} AND L.CODIGOESTAB = LP.CODIGOESTAB AND "
    "LPC.CODIGOPRODUTO = LP.CODIGOPRODUTO AND LPC.SEQ = LP.SEQ JOIN PRODUTO P ON LPC.CODIGOEMPRESA = P.CODIGOEMPRESA "
    "AND LPC.CODIGOPRODUTO = P.CODIGOPRODUTO WHERE L.CODIGOEMPRESA = :pCodigoEmpresa AND L.DATALCTOFIS BETWEEN "
    ":pDataInicial AND :pDataFinal ";

// Puts the movement's words in a fixed SQL text: only the report's own constants, never a selection's text.
String Preencher(String texto, const String& mov, const String& tipo) {
  // Both marks may occur many times. With TIPOCREDITO, "LPC.{T}PIS" becomes "LPC.TIPOCREDITOPIS".
  // The search goes on after the inserted text, so a replacement is not scanned again.
  for (const auto& [marca, valor] : {std::pair<String, String>{"{M}", mov}, {"{T}", tipo}})
    for (size_t at = texto.find(marca); at != String::npos; at = texto.find(marca, at + valor.size()))
      texto.replace(at, marca.size(), valor);
  return texto;
}

String Valor(double v) { return FormatFloat("#,##0.00", v); }
String Aliq(double v) { return FormatFloat("#,##0.0000", v); }
// Rounds to cents before formatting, unlike Valor, which leaves the rounding to the format.
String Arred(double v) { return Valor(Nutil::RoundValor(v, 2)); }
double F(const TField* f) { return f ? f->AsFloat() : 0; }
using produto::RetornaCst;
String S(const TField* f) { return f ? f->AsString() : String(); }

}  // namespace

TPisCofinsTotalByProduct::TPisCofinsTotalByProduct(TnrwReport* rep)
    : TnrwBaseDll(rep), FPainel(this, {true, produto::PrefixosDebitoPisCofins()}) {}

void TPisCofinsTotalByProduct::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  FPainel.DepoisConfigurar();
}

TPisCofinsTotalByProduct::~TPisCofinsTotalByProduct() { Liberar(); }

// Runs at the end of each print and again in the destructor; a second call finds the pointers
// empty and does nothing more. The event is cleared only while it still points to this object, so
// a handler bound by another one stays.
void TPisCofinsTotalByProduct::Liberar() {
  if (Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
  FCabecalho.reset();
  FCdsTotalizacao.reset();
  FMapLctos.reset();
  curLctoProduto.reset();
  CurLctoInvalido.reset();
  cdsTabelaSped.reset();
  cdsCFOP.reset();
  curFilial.reset();
}

// Section 1 is the signal to print the header. The pointer is tested because the header is dropped
// and rebuilt for each company and is gone after Liberar.
void TPisCofinsTotalByProduct::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

// --- Run ---

void TPisCofinsTotalByProduct::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main) return;
  main->First();
  // An empty company list ends the run before the parameters are read, so it raises no error about
  // dates.
  if (main->Eof()) return;
  // The destructor frees the cursors and the event on every way out, including an exception from a
  // parameter check or a query. It is declared before the event is bound for that reason.
  struct Limpeza {
    TPisCofinsTotalByProduct& r;
    ~Limpeza() { r.Liberar(); }
  } limpeza{*this};
  CarregarParametros();
  Rep()->OnAfterSection.Bind(this, &TPisCofinsTotalByProduct::DoAfterSection);
  // These totals are members and would otherwise carry amounts over from a run that ended early.
  FTotalProduto = FTotalMovimento = FTotalProdutoSintetico = TRecTotal{};
  // The layout is the same for the whole run, so the columns are placed once, before the first
  // company starts its header.
  AjustarColunas();
  const TField* empresa = main->FieldByName("CODIGOEMPRESA");
  for (; !main->Eof(); main->Next()) {
    // The company code comes first because the cursors opened below bind it. The grouping must
    // also be known before ConfigurarCabecalho, which chooses the title by it.
    FCodigoEmpresa = empresa->AsInteger();
    CriarCursorFilial();
    DeterminarAgrupamento();
    ConfigurarCabecalho();
    FCabecalho->Executar(FCodigoEmpresa);
    FUsarReferenciaProduto = FUsaReferencia(FCodigoEmpresa);
    FMaskQtde = produto::GetMaskQtdeCasaDecimal(FCodigoEmpresa);
    CriarCDSTotalizacao();
    CriarCdsTabelaSped();
    CriarCdsCFOP();
    // Another model number gets its header set up but lists no movement.
    if (FModelo >= 1 && FModelo <= 3)
      for (int movimento : {1, 2}) ListarMovimento(movimento);
  }
}

void TPisCofinsTotalByProduct::CarregarParametros() {
  // Reads one required date; an empty parameter raises an error that names which of the two is
  // needed.
  auto data = [this](const char* nome, const char* legenda) {
    const String texto = Trim(RepParam(nome));
    if (texto.empty()) throw Exception(String("Informe a data ") + legenda + ".");
    return StrToDate(texto);
  };
  FDataInicial = data("pDataInicial", "inicial");
  FDataFinal = data("pDataFinal", "final");
  // Equal dates pass, so a period of a single day is accepted.
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  FCodigoEstab = Trim(RepParam("pCodigoEstab"));
  FOrdenar = StrToIntDef(Trim(RepParam("pOrdenar")), 0);
  FPaisagem = StrToIntDef(Trim(RepParam("pModeloImpressao")), 1) == 2;
  if (FPaisagem) Rep()->SetOrientation(poLandscape);
  FCodigoProduto = Trim(RepParam("pCodigoProduto"));
  // Only a single branch number parses to something other than 0. An empty parameter or a list
  // such as "1;2" falls back to 0 and counts as several branches, which turns on the branch
  // headings.
  FMultiplaSelecaoFilial = StrToIntDef(FCodigoEstab, 0) == 0;
  const String totalizacao = RepParam("pGerarTotalizacao"), dados = RepParam("pGerarDados");
  FTotalizarCST = VerificarOpcao(totalizacao, "1");
  FTotalizarCFOP = VerificarOpcao(totalizacao, "2");
  FTotalizarDebCred = VerificarOpcao(totalizacao, "3");
  FTotalizarAliq = VerificarOpcao(totalizacao, "4");
  // Indexed by the option's own number, so slot 0 is not filled.
  for (int i = 1; i <= 15; ++i) FGerar[i] = VerificarOpcao(dados, IntToStr(i));
  FClassificacaoFiscal = Trim(RepParam("pClassifFiscal"));
  FCFOP = Trim(RepParam("pCFOP"));
  FTipoCredito = Trim(RepParam("pTipoCredito"));
  FTipoDebito = Trim(RepParam("pTipoDebito"));
  FQuebraPorMovimento = StrToIntDef(Trim(RepParam("pQuebraPorMovimento")), 0) == 1;
  FParametroMov = RepParam("pTipoMovimento");
  FModelo = StrToIntDef(Trim(RepParam("pModelo")), 0);
  FAgrupar = Trim(RepParam("pAgrupar"));
  // Defaults to detailing: only a value other than 1 narrows the grouped query to products with
  // DACON = '1'.
  FDetalharProdutos = StrToIntDef(Trim(RepParam("pDetalharProdutos")), 1) == 1;
  FValorZerado = StrToIntDef(Trim(RepParam("pValor")), 0) == 1;
  FCodigoCST = Trim(RepParam("pCST"));
  FOldCodEstab = 0;
}

// Turns the pAgrupar list into one flag per level; "1;3" groups by CST and then by credit or debit
// type. It reads nothing but FAgrupar, so the repeated call in ListarMovimento gives the same
// flags.
void TPisCofinsTotalByProduct::DeterminarAgrupamento() {
  FAgruparRegistrosCst = VerificarOpcao(FAgrupar, "1");
  FAgruparRegistrosNat = VerificarOpcao(FAgrupar, "2");
  FAgruparRegistrosCredDeb = VerificarOpcao(FAgrupar, "3");
  FAgruparRegistrosAlq = VerificarOpcao(FAgrupar, "4");
  FAgruparRegistros = FAgruparRegistrosCst || FAgruparRegistrosNat || FAgruparRegistrosCredDeb || FAgruparRegistrosAlq;
}

// --- Columns and header ---

void TPisCofinsTotalByProduct::AjustarColunas() {
  if (FModelo == 2) Rep()->LabelByName("etiProduto")->SetCaption("Produto");
  if (FModelo == 3) Rep()->LabelByName("etiProduto")->SetCaption("Classificação Fiscal");
  // Only the analytic model has movable columns; the other two just change a caption.
  if (FModelo != 1) return;
  // Adds up the visible options only, with the same gap of 4 that FluxoColunas puts between
  // columns.
  int soma = 0;
  for (const Opcional& o : kOpcionais) {
    const bool v = FGerar[o.Opcao];
    for (const char* nome : o.Objetos) {
      if (String(nome).rfind("Linha", 0) == 0)
        Rep()->ShapeByName(nome)->SetVisible(v);
      else
        Rep()->LabelByName(nome)->SetVisible(v);
    }
    if (v) soma += Rep()->LabelByName(o.Largura)->Width() + 4;
  }
  // A sum of exactly 413 still fits. The check comes before any column is moved, so a refused
  // choice leaves the positions as they were.
  if (soma > kLarguraMaxima)
    throw Exception(
        "Espaço insuficiente para geração dos dados. Selecione menos opções no parâmetro \"Gerar Dados\".");
  // Has to follow the loop above, because the placement reads each label's Visible state.
  PosicionarColunas();
}

// Measures the titles from the labels' current positions, so it must run before PosicionarColunas
// moves them. The widths set here also decide the length of the lines drawn under the PIS and
// COFINS titles.
void TPisCofinsTotalByProduct::AjustarTitulos() {
  auto fim = [this](const char* n) { return Rep()->LabelByName(n)->Left() + Rep()->LabelByName(n)->Width(); };
  auto left = [this](const char* n) { return Rep()->LabelByName(n)->Left(); };
  Rep()->LabelByName("EtqPISTitulo")
      ->SetWidth(fim("EtqTipoPIS") - left(FGerar[14] ? "EtqPISCST" : "EtqPISValor"));
  Rep()->LabelByName("EtqCOFINSTitulo")
      ->SetWidth(fim("EtqTipoCOFINS") - left(FGerar[15] ? "EtqCOFINSCST" : "EtqCOFINSValor"));
}

void TPisCofinsTotalByProduct::PosicionarColunas() {
  AjustarTitulos();
  std::vector<int> larguras;
  std::vector<bool> visiveis;
  for (const auto& c : kColunas) {
    // The header label alone decides width and visibility; the detail label of the pair follows
    // its position.
    larguras.push_back(Rep()->LabelByName(c[0])->Width());
    visiveis.push_back(Rep()->LabelByName(c[0])->Visible());
  }
  const std::vector<int> lefts = piscofins::FluxoColunas(larguras, visiveis);
  auto label = [this](const char* n, int p) { Rep()->LabelByName(n)->SetLeft(p); };
  for (int i = 0; i < 28; ++i) {
    const int p = lefts[i];
    // A hidden column keeps its old position, as do the total and title labels that belong to it.
    if (p < 0) continue;
    // The cases are positions in kColunas: 10 is the revenue, 16 the PIS CST, 20 the COFINS CST,
    // 24 the IPI CST and 26 the ST CST. Inserting or reordering a pair there means renumbering
    // these cases.
    switch (i) {
      case 10: label("EtqTotReceita", p); break;
      case 11: label("EtqTotBaseCalc", p); break;
      case 12: label("EtqTotQuantidade", p); break;
      case 13: label("EtqTotFrete", p); break;
      case 14: label("EtqTotDespesas", p); break;
      case 15: label("EtqTotDesconto", p); break;
      case 16:
      case 20: {
        const bool pis = i == 16;
        label(pis ? "EtqPISTitulo" : "EtqCOFINSTitulo", p);
        // The total is placed at the left edge of the tax's first column, the CST, not at the edge
        // of its value column.
        label(pis ? "EtqTotPISValor" : "EtqTotCOFINSValor", p);
        TnpqShape* linha = Rep()->ShapeByName(pis ? "LinhaPIS" : "LinhaCOFINS");
        linha->SetLeft(p);
        // The line is kept 6 shorter than the title, so the lines of neighbouring taxes do not
        // touch.
        linha->SetWidth(Rep()->LabelByName(pis ? "EtqPISTitulo" : "EtqCOFINSTitulo")->Width() - 6);
        break;
      }
      case 24:
      case 26: {
        const bool ipi = i == 24;
        label(ipi ? "EtqIPITitulo" : "EtqSTTitulo", p);
        label(ipi ? "EtqTotIPIValor" : "EtqTotSTValor", p);
        Rep()->ShapeByName(ipi ? "LinhaIPI" : "LinhaST")->SetLeft(p);
        break;
      }
      default:
        break;
    }
    label(kColunas[i][0], p);
    label(kColunas[i][1], p);
  }
}

// The title number is 16 for the analytic model and 9 for the other two, or 21 when they are
// grouped.
void TPisCofinsTotalByProduct::ConfigurarCabecalho() {
  const int titulo = FModelo == 2 || FModelo == 3 ? (FAgruparRegistros ? 21 : 9) : 16;
  // One header per company: the previous one goes first.
  FCabecalho.reset();
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}),
                                                      titulo, 1, 1, FCodigoEstab, "", false);
}

// --- Cursors ---

void TPisCofinsTotalByProduct::CriarCursorFilial() {
  const Variant v = VarArrayOf({FCodigoEmpresa});
  // The first company opens the query and the later ones refresh it with a new bound code.
  if (curFilial) {
    Nutildb::RefreshSQL(curFilial.get(), v);
  } else {
    curFilial.reset(Nutildb::ExecutarSQL(
        "select CODIGOESTAB, NOMEESTAB, APELIDOESTAB from ESTAB where CODIGOEMPRESA = :CodigoEmpresa", v, true, false,
        -1));
  }
  // ImprimirQuebraFilial finds a branch with FindKey, which searches on this index.
  curFilial->SetIndexFieldNames("CODIGOESTAB");
}

void TPisCofinsTotalByProduct::CriarCdsCFOP() {
  const Variant v = VarArrayOf({FCodigoEmpresa});
  // The SQL text depends only on the branch selection, which stays the same for the run, so a
  // refresh with the next company's code is enough.
  if (cdsCFOP)
    Nutildb::RefreshSQL(cdsCFOP.get(), v);
  else
    cdsCFOP.reset(Nutildb::ExecutarSQL(produto::PegarSQLCFOP(FCodigoEstab), v, true, false, -1));
  // The order of the index fields has to match the key {branch, CFOP} that DescricaoCFOP passes.
  cdsCFOP->SetIndexFieldNames("CODIGOESTAB;CODIGOCFOP");
}

void TPisCofinsTotalByProduct::CriarCdsTabelaSped() {
  cdsTabelaSped.reset(Nutildb::ExecutarSQL(
      "select CODIGOTABSPED, DESCRTABSPED from TABELASPED order by CODIGOTABSPED", Null, true, false, -1));
  cdsTabelaSped->SetIndexFieldNames("CODIGOTABSPED");
}

// Collects the documents that the analytic listing leaves out. One CFOP line whose FINALIDADE is
// neither 0 nor 4 is enough to put the whole document here, with all its products. A null
// FINALIDADE does not satisfy the NOT IN test, so it excludes nothing.
void TPisCofinsTotalByProduct::CriarCursorLctoInvalido() {
  const String m = FTipoMovimento == 1 ? "ENT" : "SAI";
  String sql = "select distinct L.CHAVELCTOFIS" + m + " CHAVELCTOFIS from LCTOFIS" + m +
               "CFOP L join CFOP C on L.CODIGOEMPRESA = C.CODIGOEMPRESA and L.CODIGOESTAB = C.CODIGOESTAB and "
               "L.CODIGOCFOP = C.CODIGOCFOP where (NOT C.FINALIDADE IN (0, 4)) and L.CODIGOEMPRESA = :CodigoEmpresa "
               "and L.DATALCTOFIS between :DataInicial and :DataFinal";
  if (!FCodigoEstab.empty())
    sql += Nutilinclusao::FilterInterval("L.CODIGOESTAB", FCodigoEstab, Nutilinclusao::tiExato, true, ftInteger);
  CurLctoInvalido.reset();
  CurLctoInvalido.reset(
      Nutildb::ExecutarSQL(sql, VarArrayOf({FCodigoEmpresa, FDataInicial, FDataFinal}), true, true, -1));
  // ImprimirDadosAnalitico looks up every row's document key on this index.
  CurLctoInvalido->SetIndexFieldNames("CHAVELCTOFIS");
}

void TPisCofinsTotalByProduct::CriarCDSTotalizacao() {
  FCdsTotalizacao.reset();
  FCdsTotalizacao = std::make_unique<piscofins::TTotalizacao>();
}

// Builds the conditions that follow the fixed WHERE of kFrom, using FTipoMovimento, so it must be
// called after the movement is set. Branch and product codes match exactly, while NCM, CST and
// CFOP match by prefix, so the NCM 7318 selects all codes that begin with it. An empty selection
// adds no condition.
String TPisCofinsTotalByProduct::Filtro() const {
  using Nutilinclusao::FilterInterval;
  using Nutilinclusao::tiExato;
  using Nutilinclusao::tiPrefixo;
  String w;
  if (!FCodigoEstab.empty()) w += FilterInterval("L.CODIGOESTAB", FCodigoEstab, tiExato, true, ftInteger);
  if (!FCodigoProduto.empty()) w += FilterInterval("LPC.CODIGOPRODUTO", FCodigoProduto, tiExato, true, ftInteger);
  if (!FClassificacaoFiscal.empty())
    w += FilterInterval("P.CODIGONCM", FClassificacaoFiscal, tiPrefixo, true, ftString) + " ";
  // Both conditions apply, so a row passes only if its PIS code and its COFINS code each fit the
  // selection.
  if (!FCodigoCST.empty())
    w += FilterInterval("LPC.CDSITUATRIBUTPIS", FCodigoCST, tiPrefixo, true, ftString) + " " +
         FilterInterval("LPC.CDSITUATRIBUTCOFINS", FCodigoCST, tiPrefixo, true, ftString) + " ";
  if (!FCFOP.empty()) w += FilterInterval("LPC.CODIGOCFOP", FCFOP, tiPrefixo, true, ftString) + " ";
  // The credit types belong to the entries, the debit types to the exits.
  const String& tipo = FTipoMovimento == 1 ? FTipoCredito : FTipoDebito;
  const String coluna = FTipoMovimento == 1 ? "LPC.TIPOCREDITO" : "LPC.TIPODEBITO";
  // Here one match is enough: the column without suffix holds the COFINS type and the one ending
  // in PIS holds the PIS type. The parentheses keep the "or" from loosening the conditions before
  // it.
  if ((FTipoMovimento == 1 || FTipoMovimento == 2) && !tipo.empty())
    w += " and (" + FilterInterval(coluna, tipo, tiPrefixo, false, ftString) + " or   " +
         FilterInterval(coluna + "PIS", tipo, tiPrefixo, false, ftString) + ")";
  return w;
}

// The summed query groups by product and branch, so every column named for models 2 and 3 must
// also be in its GROUP BY. The coalesce turns a null reference or NCM into empty text, because
// engines differ on whether nulls sort first or last.
String TPisCofinsTotalByProduct::OrdenarCampos() const {
  if (FModelo == 1) return " L.CODIGOESTAB, coalesce(P.REFERENPRODUTO, ''), L.DATALCTOFIS, CHAVELCTOFIS, LPC.SEQ";
  switch (FOrdenar) {
    case 2: return "P.DESCRPRODUTO, P.CODIGOPRODUTO, LPC.CODIGOESTAB";
    case 3: return "coalesce(P.CODIGONCM, ''), P.CODIGOPRODUTO, LPC.CODIGOESTAB";
    case 1:
      // Sorting by reference needs a company that uses references and a model other than 3. With
      // choice 1 and model 3 the code falls through to the product code.
      if (FUsarReferenciaProduto && FModelo != 3)
        return "coalesce(P.REFERENPRODUTO, ''), P.CODIGOPRODUTO, LPC.CODIGOESTAB";
      break;
    default:
      break;
  }
  // Any other choice sorts by the product code: an empty sort list is no SQL.
  return "P.CODIGOPRODUTO, LPC.CODIGOESTAB";
}

// The field order here is the nesting of the groups: CST, CFOP, type, rate. ImprimirAgrupamento
// opens a header whenever a value changes, so rows in another order would repeat headers. Grouping
// "1;4" with sort 2 in model 2 gives branch, PIS CST, PIS rate, description.
String TPisCofinsTotalByProduct::OrdenarCamposAgrupamento() const {
  std::vector<String> campos;
  if (FAgruparRegistrosCst) campos.push_back("coalesce(LPC.CDSITUATRIBUTPIS, '')");
  if (FAgruparRegistrosNat) campos.push_back("LPC.CODIGOCFOP");
  if (FAgruparRegistrosCredDeb)
    campos.push_back(FTipoMovimento == 1 ? "coalesce(LPC.TIPOCREDITO, '')" : "coalesce(LPC.TIPODEBITO, '')");
  if (FAgruparRegistrosAlq) campos.push_back("LPC.ALIQPIS");
  if (FOrdenar == 2 && FModelo != 3) campos.push_back("P.DESCRPRODUTO");
  if (FOrdenar == 3) campos.push_back("coalesce(P.CODIGONCM, '')");
  String out;
  for (const String& c : campos) out += (out.empty() ? "" : ", ") + c;
  // The callers put a comma after this text, so they rely on at least one grouping being active.
  // ListarMovimento makes sure of that by testing FAgruparRegistros.
  return out.empty() ? out : "L.CODIGOESTAB," + out;
}

// Opens the rows of one movement and binds the map to them. FMapLctos must already exist, which
// ListarMovimento takes care of. The progress window is optional: without a data module the query
// runs just the same.
void TPisCofinsTotalByProduct::AbrirLinhas(const String& sql) {
  TnDM* dm = GetDMPower();
  if (dm) {
    dm->SetProgressoVisivel(2);
    dm->GetProgresso()->SetEhCircular(true);
    dm->GetProgresso()->IncProgressoTotal("Carregando Dados Produto PIS/COFINS...", 0);
  }
  // Hides the progress also when the query throws.
  struct Esconder {
    TnDM* dm;
    ~Esconder() {
      if (dm) dm->SetProgressoVisivel(0);
    }
  } esconder{dm};
  // The values are bound in the order company, first day, last day, as kFrom names them.
  curLctoProduto.reset(
      Nutildb::ExecutarSQL(sql, VarArrayOf({FCodigoEmpresa, FDataInicial, FDataFinal}), false, false, -1));
  // The map points into this cursor, so it has to be filled again after each opening.
  Nfieldmapper_u::FieldMapper()->MapearFields(curLctoProduto.get(), FMapLctos.get());
}

// Model 1 reads one row per PIS/COFINS line with its document. The other models without grouping
// read sums per product and branch, so those rows carry no CFOP, rate, CST or type.
void TPisCofinsTotalByProduct::CarregarDados2() {
  const bool entrada = FTipoMovimento == 1;
  const String m = entrada ? "ENT" : "SAI", tipo = entrada ? "TIPOCREDITO" : "TIPODEBITO";
  String sql;
  if (FModelo == 1) {
    sql = "SELECT CAST('" + IntToStr(FTipoMovimento) +
          "' AS VARCHAR(1)) ORIGEM, L.CODIGOEMPRESA, L.CODIGOESTAB, L.EMITENTENF, L.CDMODELO, L.DATALCTOFIS, "
          "L.CHAVELCTOFIS{M} CHAVELCTOFIS, L.ESPECIENF, LPC.CDSITUATRIBUTCOFINS, LPC.CDSITUATRIBUTPIS, L.SUBSERIENF, "
          "L.SERIENF, L.NUMERONF, L.CODIGOPESSOA, LPC.BASECALCULOPISCOFINS, LPC.CODIGOCFOP, LPC.RECEITAPISCOFINS, "
          "LPC.ALIQPIS, LPC.VALORPIS, LPC.VALORCOFINS, LPC.ALIQCOFINS, LPC.{T}, LPC.{T}PIS, LPC.SEQ, LPC.CODIGOPRODUTO, "
          "LPC.QUANTIDADE, LP.VLRFRETE, LP.VALORDESPESA, LP.VALORDESCONTO, LP.CSTIPI, LP.VALORIPI, LP.CSTSTICMS, "
          "LP.VALORSUBTRIBUT, LP.ALIQICMS, LP.VALORTOTAL, LP.BASECALCULOICMS, LP.VALORICMS, P.REFERENPRODUTO, "
          "P.DESCRPRODUTO, P.CODIGONCM, P.DACONTIPORECEITA FROM " +
          String(kFrom);
    // The marks are filled before the filter is appended, so text from a selection is not searched
    // for them.
    sql = Preencher(sql, m, tipo) + Filtro() + " ORDER BY " + OrdenarCampos();
  } else {
    sql = "SELECT P.CODIGOPRODUTO, P.REFERENPRODUTO, P.DESCRPRODUTO, P.CODIGONCM, P.DACONTIPORECEITA, "
          "SUM(LPC.QUANTIDADE) QUANTIDADE, SUM(LP.VLRFRETE) VLRFRETE, SUM(LP.VALORDESPESA) VALORDESPESA, "
          "SUM(LP.VALORDESCONTO) VALORDESCONTO, SUM(LP.VALORIPI) VALORIPI, SUM(LP.VALORSUBTRIBUT) VALORSUBTRIBUT, "
          "LPC.CODIGOESTAB, SUM(LPC.RECEITAPISCOFINS) RECEITAPISCOFINS, SUM(LPC.BASECALCULOPISCOFINS) "
          "BASECALCULOPISCOFINS, SUM(LPC.VALORPIS) VALORPIS, SUM(LPC.VALORCOFINS) VALORCOFINS FROM " +
          String(kFrom);
    sql = Preencher(sql, m, tipo) + Filtro() +
          " GROUP BY P.CODIGONCM, P.REFERENPRODUTO, P.CODIGOPRODUTO, P.DESCRPRODUTO, P.DACONTIPORECEITA, "
          "LPC.CODIGOESTAB ORDER BY " +
          OrdenarCampos();
  }
  AbrirLinhas(sql);
}

void TPisCofinsTotalByProduct::CarregarDadosAgrupamento() {
  const bool entrada = FTipoMovimento == 1;
  const String m = entrada ? "ENT" : "SAI", tipo = entrada ? "TIPOCREDITO" : "TIPODEBITO";
  String w = Filtro();
  // Without product detail only the products flagged DACON = '1' enter the sums.
  if (!FDetalharProdutos) w += " AND P.DACON = '1'";
  // The quantity is summed: lines of one product with different quantities aggregate, and equal ones count each.
  const String montantes =
      "LPC.{T}, LPC.{T}PIS, LPC.CDSITUATRIBUTPIS, LPC.CDSITUATRIBUTCOFINS, LPC.ALIQPIS, LPC.ALIQCOFINS, "
      "LPC.CODIGOCFOP, SUM(LPC.QUANTIDADE) QUANTIDADE, SUM(LPC.BASECALCULOPISCOFINS) VALORTOTAL,  "
      "SUM(LPC.RECEITAPISCOFINS) RECEITAPISCOFINS, SUM(LPC.BASECALCULOPISCOFINS) BASECALCULOPISCOFINS, "
      "SUM(LPC.VALORPIS) VALORPIS, SUM(LPC.VALORCOFINS) VALORCOFINS ";
  // Lists the columns of montantes that are not summed; a column added there without SUM has to be
  // added here too.
  const String grupo =
      " LPC.{T}, LPC.{T}PIS, LPC.CDSITUATRIBUTPIS, LPC.CDSITUATRIBUTCOFINS, LPC.ALIQPIS, LPC.ALIQCOFINS, "
      "LPC.CODIGOCFOP ";
  String sql;
  if (FModelo == 2) {
    sql = "select L.CODIGOEMPRESA, L.CODIGOESTAB, P.CODIGOPRODUTO, P.REFERENPRODUTO, P.DESCRPRODUTO, P.CODIGONCM, "
          "P.DACONTIPORECEITA, " +
          montantes + "FROM " + String(kFrom);
    // The filter goes between two filled pieces and is itself left out of Preencher.
    sql = Preencher(sql, m, tipo) + w +
          Preencher(" GROUP BY L.CODIGOEMPRESA, L.CODIGOESTAB, P.CODIGOPRODUTO, P.REFERENPRODUTO, P.DESCRPRODUTO, "
                    "P.CODIGONCM, P.DACONTIPORECEITA, " +
                        grupo,
                    m, tipo) +
          " ORDER BY " + OrdenarCamposAgrupamento() + ", coalesce(P.REFERENPRODUTO, '')";
  } else {
    // Model 3 has one row per NCM and tax combination. Reference, description and product code are
    // not in its GROUP BY, so they cannot be used in its sort either.
    sql = "select L.CODIGOEMPRESA, L.CODIGOESTAB, P.CODIGONCM, P.DACONTIPORECEITA, " + montantes + "FROM " +
          String(kFrom);
    sql = Preencher(sql, m, tipo) + w +
          Preencher(" GROUP BY L.CODIGOEMPRESA, L.CODIGOESTAB, P.CODIGONCM, P.DACONTIPORECEITA, " + grupo, m, tipo) +
          " ORDER BY " + OrdenarCamposAgrupamento();
  }
  // Sort 3 has already put the NCM into the list from OrdenarCamposAgrupamento.
  if (FOrdenar != 3) sql += ", coalesce(P.CODIGONCM, '') ";
  // Rows equal in every printed value keep one order on both engines.
  if (FModelo == 2) sql += ", P.CODIGOPRODUTO";
  // The remaining grouping columns finish the sort, so that rows of one product with different
  // codes or rates also come in a fixed order.
  sql += ", LPC.CODIGOCFOP, LPC.ALIQPIS, LPC.ALIQCOFINS, coalesce(LPC.CDSITUATRIBUTPIS, ''), "
         "coalesce(LPC.CDSITUATRIBUTCOFINS, ''), coalesce(LPC." + tipo + ", ''), coalesce(LPC." + tipo + "PIS, '')";
  AbrirLinhas(sql);
}

// --- Movement loop ---

bool TPisCofinsTotalByProduct::VerificarMovimento() const {
  return (FTipoMovimento == 1 || FTipoMovimento == 2) && VerificarOpcao(FParametroMov, IntToStr(FTipoMovimento));
}

void TPisCofinsTotalByProduct::ListarMovimento(int movimento) {
  // The old cursor goes first, then a new map is made for the movement about to be read.
  curLctoProduto.reset();
  FMapLctos = std::make_unique<TMapLcto>();
  FTipoMovimento = movimento;
  // Releases the rows and the map on each return, including the early one for a movement that was
  // not selected.
  struct Liberar {
    TPisCofinsTotalByProduct& r;
    ~Liberar() {
      r.curLctoProduto.reset();
      r.FMapLctos.reset();
    }
  } liberar{*this};
  if (!VerificarMovimento()) return;
  if (FModelo == 1) {
    // Only the analytic model needs the excluded documents, since the summed queries have no
    // document key to look up.
    CriarCursorLctoInvalido();
    // The page is ended before anything of the movement is printed, so its heading lands on the
    // new page.
    QuebrarPagina();
    CarregarDados2();
    ImprimirTipoMovimento();
    ImprimirDadosAnalitico();
  } else if (!FAgruparRegistros) {
    QuebrarPagina();
    ImprimirTipoMovimento();
    CarregarDados2();
    ImprimirSintetico();
  } else {
    QuebrarPagina();
    DeterminarAgrupamento();
    ImprimirTipoMovimento();
    CarregarDadosAgrupamento();
    ImprimirAgrupamento();
  }
}

// --- Analytic and synthetic listings ---

void TPisCofinsTotalByProduct::QuebrarPagina() {
  // Set before the page end, so the text is already in place when the next page begins.
  RepParam("pDescrTipo", FTipoMovimento == 1 ? " - Entrada" : " - Saída");
  // Only the exits can ask for a new page, because the entries come first for each company.
  if (FQuebraPorMovimento && FTipoMovimento == 2) RepEndOfPage(true);
}

void TPisCofinsTotalByProduct::ImprimirTipoMovimento() {
  RepParam("RQuebra", FTipoMovimento == 1 ? "- Entradas" : "- Saídas");
  RepPrintSection(kTitulo);
}

// Reuses the title section with an empty text as a spacer. RQuebra stays empty afterwards, so a
// caller that wants a heading must set it again. Nothing is printed when CanPrintSection refuses
// the section.
void TPisCofinsTotalByProduct::LinhaEmBranco() {
  RepParam("RQuebra", "");
  if (Rep()->CanPrintSection(kTitulo)) RepPrintSection(kTitulo);
}

// Decides whether a row is printed at all. With pValor = 1 every row passes. Otherwise PIS,
// COFINS, base and revenue are added, so a row with a revenue of 100 and no tax is still listed.
bool TPisCofinsTotalByProduct::ImprimirZerado() const {
  if (FValorZerado) return true;
  const TMapLcto& m = *FMapLctos;
  return F(m.VALORPIS) + F(m.VALORCOFINS) + F(m.BASECALCULOPISCOFINS) + F(m.RECEITAPISCOFINS) != 0;
}

// The columns with the PIS suffix serve PIS and the plain ones serve COFINS; the movement chooses
// between credit and debit.
String TPisCofinsTotalByProduct::TipoDebCred(bool pis) const {
  const TMapLcto& m = *FMapLctos;
  if (FTipoMovimento == 1) return S(pis ? m.TIPOCREDITOPIS : m.TIPOCREDITO);
  return S(pis ? m.TIPODEBITOPIS : m.TIPODEBITO);
}

// Adds the current row to a total, so it must run while the cursor still stands on that row. The
// synthetic listing passes false because its query does not select VALORTOTAL.
void TPisCofinsTotalByProduct::Totalizar(TRecTotal& t, bool comValorTotal) const {
  const TMapLcto& m = *FMapLctos;
  t.Quantidade += F(m.Quantidade);
  t.ValorContabil += F(m.RECEITAPISCOFINS);
  t.BaseImposto += F(m.BASECALCULOPISCOFINS);
  t.ValorPIS += F(m.VALORPIS);
  t.ValorCOFINS += F(m.VALORCOFINS);
  if (comValorTotal) t.ValorTotal += F(m.VALORTOTAL);
  t.Frete += F(m.VLRFRETE);
  t.Despesas += F(m.VALORDESPESA);
  t.Desconto += F(m.VALORDESCONTO);
  t.ValorIPI += F(m.VALORIPI);
  t.ValorST += F(m.VALORSUBTRIBUT);
}

void TPisCofinsTotalByProduct::ImprimirDadosAnalitico() {
  TnClientDataSet& c = *curLctoProduto;
  const TMapLcto& m = *FMapLctos;
  TnDM* dm = GetDMPower();
  if (dm) {
    dm->SetProgressoVisivel(2);
    dm->GetProgresso()->SetEhCircular(true);
    dm->GetProgresso()->IncProgressoTotal("Listando Produtos PIS/COFINS..", 0);
  }
  // Starts each movement with an empty map, so entries do not flow into the totals by CST, CFOP,
  // type or rate of the exits.
  CriarCDSTotalizacao();
  const int linhas = c.RecordCount();
  bool primeiro = true, algum = false;
  String produtoAnterior;
  int n = 0;
  for (c.First(); !c.Eof(); c.Next()) {
    // Every 100 rows: the rows read so far of the cursor's count.
    if (dm && ++n % 100 == 0)
      dm->GetProgresso()->IncProgressoTotal(
          "Gerando Produtos: " + FormatFloat("#,##0", n) + " de " + FormatFloat("#,##0", linhas), 100);
    // Both skips come before the product change test, so a skipped row opens no heading, closes no
    // product and enters no total.
    if (!ImprimirZerado()) continue;
    if (CurLctoInvalido->FindKey({Variant(m.CHAVELCTOFIS->AsLargeInt())})) continue;
    const String produto = S(m.CODIGOPRODUTO);
    // The previous product is closed before the row's values are written, because the total
    // section uses the same parameters, such as RReceita and RBaseCalculo. Printed later, the
    // total would overwrite the values of the new row.
    if (algum && produto != produtoAnterior) {
      ImprimirTotalProduto(FDescricao);
      primeiro = true;
    }
    RepParam("RNrLcto", S(m.CHAVELCTOFIS));
    RepParam("RDataLcto", S(m.DATALCTOFIS));
    RepParam("REspecie", S(m.ESPECIENF));
    // Codes are padded to two digits, so "1" prints as "01".
    RepParam("RCSTCofins", Nutil::PreencherEsquerda(S(m.CDSITUATRIBUTCOFINS), 2, '0'));
    RepParam("RCSTPIS", Nutil::PreencherEsquerda(S(m.CDSITUATRIBUTPIS), 2, '0'));
    // Null and empty differ here: series 1 prints as "1" with a null subseries and as "1/" with an
    // empty one.
    RepParam("RSerie", m.SUBSERIENF->IsNull() ? S(m.SERIENF) : S(m.SERIENF) + "/" + S(m.SUBSERIENF));
    RepParam("RReferencia", S(m.REFERENPRODUTO));
    RepParam("RNCM", S(m.CODIGONCM));
    RepParam("RCodigoProduto", produto);
    RepParam("RNumero", S(m.NUMERONF));
    RepParam("RPessoa", S(m.CODIGOPESSOA));
    RepParam("RBaseCalculo", Valor(F(m.BASECALCULOPISCOFINS)));
    RepParam("RCFOP", Nfissfuncoes_u::FormatarCFOP(S(m.CODIGOCFOP)));
    RepParam("RAliqICMS", Valor(F(m.ALIQICMS)));
    RepParam("RReceita", Valor(F(m.RECEITAPISCOFINS)));
    RepParam("RAliqPIS", Aliq(F(m.ALIQPIS)));
    RepParam("RAliqCOFINS", Aliq(F(m.ALIQCOFINS)));
    RepParam("RValorPIS", Arred(F(m.VALORPIS)));
    RepParam("RValorCOFINS", Arred(F(m.VALORCOFINS)));
    RepParam("RQuantidade", FormatFloat("#,##0.0000", F(m.Quantidade)));
    RepParam("RFrete", Valor(F(m.VLRFRETE)));
    RepParam("RDespesas", Valor(F(m.VALORDESPESA)));
    RepParam("RDesconto", Valor(F(m.VALORDESCONTO)));
    RepParam("RCSTIPI", Nutil::PreencherEsquerda(S(m.CSTIPI), 2, '0'));
    RepParam("RCSTST", Nutil::PreencherEsquerda(S(m.CSTSTICMS), 2, '0'));
    RepParam("RValorIPI", Valor(F(m.VALORIPI)));
    RepParam("RValorST", Valor(F(m.VALORSUBTRIBUT)));
    RepParam("RTipoDebCredPIS", TipoDebCred(true));
    RepParam("RTipoDebCredCOFINS", TipoDebCred(false));
    // The same row feeds the product's total, the movement's total and the totalizations, so the
    // three agree with the printed lines.
    Totalizar(FTotalProduto, true);
    Totalizar(FTotalMovimento, true);
    GerarTotalizacao();
    FDescricao = "*** Total Produto";
    // The product heading waits for the first row that is really printed, so a product whose rows
    // are all skipped leaves no heading.
    if (primeiro) {
      RepParam("RDescProduto", produto + " - " + S(m.DESCRPRODUTO));
      RepPrintSection(kProduto);
      primeiro = false;
    }
    RepPrintSection(kLinha);
    produtoAnterior = produto;
    algum = true;
  }
  // The loop closes a product only when the next one appears, so the last product is closed here.
  if (algum) ImprimirTotalProduto(FDescricao);
  // The map has entries only if a totalization was chosen and a row was printed. The movement's
  // total depends on the same test and is printed before the totalizations.
  if (!FCdsTotalizacao->Linhas.empty()) {
    ImprimirTotalMovimento();
    ImprimirTotalizacao();
  }
  if (dm) dm->SetProgressoVisivel(0);
}

// Writes the amounts into the parameters that the detail lines also use, so the total must be
// printed before another row is set. PIS and COFINS are rounded to cents in both cases; the flag
// decides for the other amounts.
void TPisCofinsTotalByProduct::EscreverTotais(const TRecTotal& t, bool arredondar) {
  auto v = [arredondar](double x) { return arredondar ? Arred(x) : Valor(x); };
  RepParam("RBaseCalculo", v(t.BaseImposto));
  RepParam("RVlrImposto", v(t.ValorImposto));
  RepParam("RValorCOFINS", Arred(t.ValorCOFINS));
  RepParam("RValorPIS", Arred(t.ValorPIS));
  RepParam("RReceita", v(t.ValorContabil));
  RepParam("RFrete", v(t.Frete));
  RepParam("RDespesas", v(t.Despesas));
  RepParam("RDesconto", v(t.Desconto));
  RepParam("RValorIPI", v(t.ValorIPI));
  RepParam("RValorST", v(t.ValorST));
}

void TPisCofinsTotalByProduct::ImprimirTotalProduto(const String& legenda) {
  RepParam("RQuantidade", FormatFloat(FMaskQtde, Nutil::RoundValor(FTotalProduto.Quantidade, 2)));
  EscreverTotais(FTotalProduto, true);
  TnpqLabel* d = Rep()->LabelByName("etiDescricao");
  d->SetLeft(30);
  d->SetWidth(300);
  RepParam("RDescricao", legenda);
  RepParam("RTotal", Valor(FTotalProduto.ValorTotal));
  // A pEHPISCOFINS other than 1 suppresses only the total line. The blank line and the reset still
  // take place, so the next product starts at zero.
  if (StrToIntDef(RepParam("pEHPISCOFINS"), 1) == 1) RepPrintSection(kTotal);
  LinhaEmBranco();
  FTotalProduto = TRecTotal{};
}

void TPisCofinsTotalByProduct::ImprimirTotalMovimento() {
  RepParam("RQuantidade", FormatFloat(FMaskQtde, Nutil::RoundValor(FTotalMovimento.Quantidade, 2)));
  EscreverTotais(FTotalMovimento, true);
  TnpqLabel* d = Rep()->LabelByName("etiDescricao");
  d->SetLeft(30);
  d->SetWidth(300);
  RepParam("RTotal", Valor(FTotalMovimento.ValorTotal));
  // Product totals use the same section in normal type, so the bold set here is taken back right
  // after printing.
  DestacarTotais(true);
  RepParam("RDescricao", FTipoMovimento == 1 ? "Total de Entradas" : "Total de Saídas");
  if (StrToIntDef(RepParam("pEHPISCOFINS"), 1) == 1) RepPrintSection(kTotal);
  DestacarTotais(false);
  LinhaEmBranco();
  FTotalMovimento = TRecTotal{};
}

void TPisCofinsTotalByProduct::DestacarTotais(bool negrito) {
  for (const char* n : {"etiDescricao2", "EtqTotReceita", "EtqTotBaseCalc", "EtqTotFrete", "EtqTotDespesas",
                        "EtqTotDesconto", "EtqTotPISValor", "EtqTotCOFINSValor", "EtqTotIPIValor", "EtqTotSTValor",
                        "EtqTotQuantidade"}) {
    TnpqFont& f = Rep()->LabelByName(n)->Font();
    // Style is a set of bits; only the bold bit is switched and other styles stay.
    f.Style = negrito ? (f.Style | fsBold) : (f.Style & ~fsBold);
  }
}

// Prints a heading when the branch differs from the last one printed. It relies on rows arriving
// sorted by branch and on FOldCodEstab being kept between calls. A run for one branch number has
// no such headings.
void TPisCofinsTotalByProduct::ImprimirQuebraFilial() {
  if (!FMultiplaSelecaoFilial) return;
  const int estab = FMapLctos->CODIGOESTAB->AsInteger();
  if (estab == FOldCodEstab) return;
  if (FModelo == 2) LinhaEmBranco();
  // Branch 3 shows as "0003" followed by its two names. A branch not found in the cursor leaves
  // the text after "Filial: " empty.
  FDescrFilial = curFilial->FindKey({estab}) ? FormatFloat("0000", estab) + "  " +
                                                   curFilial->FieldByName("NOMEESTAB")->AsString() + " - " +
                                                   curFilial->FieldByName("APELIDOESTAB")->AsString()
                                             : String();
  RepParam("RQuebra", "Filial: " + FDescrFilial);
  RepPrintSection(kTitulo);
  LinhaEmBranco();
  FOldCodEstab = estab;
}

void TPisCofinsTotalByProduct::ImprimirSintetico() {
  TnClientDataSet& c = *curLctoProduto;
  const TMapLcto& m = *FMapLctos;
  for (c.First(); !c.Eof(); c.Next()) {
    if (!ImprimirZerado()) continue;
    if (FModelo == 2) ImprimirQuebraFilial();
    RepParam("RDescricao", S(m.REFERENPRODUTO) + "   " + S(m.CODIGONCM) + "   " + S(m.DESCRPRODUTO) + " ");
    RepParam("RReceita", Valor(F(m.RECEITAPISCOFINS)));
    RepParam("RBaseCalculo", Valor(F(m.BASECALCULOPISCOFINS)));
    RepParam("RValorCOFINS", Arred(F(m.VALORCOFINS)));
    RepParam("RValorPIS", Arred(F(m.VALORPIS)));
    RepParam("RQuantidade", FormatFloat("#,##0.0000", F(m.Quantidade)));
    RepParam("RFrete", Valor(F(m.VLRFRETE)));
    RepParam("RDespesas", Valor(F(m.VALORDESPESA)));
    RepParam("RDesconto", Valor(F(m.VALORDESCONTO)));
    RepParam("RValorIPI", Valor(F(m.VALORIPI)));
    RepParam("RValorST", Valor(F(m.VALORSUBTRIBUT)));
    RepPrintSection(kSintetico);
    // Added after printing and only for rows that passed ImprimirZerado, so the total matches the
    // lines above it.
    Totalizar(FTotalProdutoSintetico, false);
  }
  ImprimirTotalProdutoSintetico();
}

// The total goes through the same section as the lines, with only the description changed. It is
// also printed when no row passed, then with zeros.
void TPisCofinsTotalByProduct::ImprimirTotalProdutoSintetico() {
  EscreverTotais(FTotalProdutoSintetico, false);
  RepParam("RQuantidade", FormatFloat("#,##0.0000", FTotalProdutoSintetico.Quantidade));
  TnpqLabel* d = Rep()->LabelByName("etiDescricao");
  d->SetLeft(30);
  d->SetWidth(300);
  RepParam("RDescricao", "Total Produto");
  // The spacer writes only RQuebra, so the total values set above survive until the section is
  // printed.
  LinhaEmBranco();
  if (StrToIntDef(RepParam("pEHPISCOFINS"), 1) == 1) RepPrintSection(kSintetico);
  LinhaEmBranco();
  FTotalProdutoSintetico = TRecTotal{};
}

// --- Grouped listing ---

void TPisCofinsTotalByProduct::ImprimirTotalizacaoAgrupamento(const String& recuo, TRecTotal& total) {
  const char* negritos[] = {"pAgruparProduto", "pAgruparReceita", "pAgruparBase", "pAgruparPisValor",
                            "pAgruparCofinsValor"};
  for (const char* n : negritos) Rep()->LabelByName(n)->Font().Style |= fsBold;
  for (const char* n : {"pAgruparSped", "pAgruparCFOP", "pAgruparPisCst", "pAgruparCofinsCst", "pAgruparPisAliq",
                        "pAgruparCofinsAliq"})
    RepParam(n, "");
  RepParam("pAgruparProduto", recuo + "    **** Totalização");
  RepParam("pAgruparReceita", Valor(total.ValorContabil));
  RepParam("pAgruparBase", Valor(total.BaseImposto));
  RepParam("pAgruparPisValor", Arred(total.ValorPIS));
  RepParam("pAgruparCofinsValor", Arred(total.ValorCOFINS));
  RepPrintSection(kLinhaGrupo);
  total = TRecTotal{};
  for (const char* n : negritos) Rep()->LabelByName(n)->Font().Style &= ~fsBold;
}

void TPisCofinsTotalByProduct::ImprimirAgrupamento() {
  TnClientDataSet& c = *curLctoProduto;
  const TMapLcto& m = *FMapLctos;
  // No branch has this number, so the first row of each movement prints its branch heading.
  FOldCodEstab = -1;
  FTotalizacaoCST = FTotalizacaoCFOP = FTotalizacaoDebCred = FTotalizacaoAliquota = TRecTotal{};
  // The values of a printed line for the four levels: CST, CFOP, type, rate.
  struct Valores {
    String Cst, Cfop, Tipo, Aliq;
  };
  // Levels are compared as the text that is printed, so two rates equal to four decimals fall into
  // one group.
  auto valores = [&]() {
    return Valores{Nutil::PreencherEsquerda(S(m.CDSITUATRIBUTPIS), 2, '0'), S(m.CODIGOCFOP),
                   FTipoMovimento == 1 ? S(m.TIPOCREDITO) : S(m.TIPODEBITO), Aliq(F(m.ALIQPIS))};
  };
  Valores ultimo{"", "", "", ""};
  int contaCfop = 0, contaTipo = 0, contaAliq = 0;
  String recuo;
  // Depth of a level: the active levels up to it.
  const bool ativos[4] = {FAgruparRegistrosCst, FAgruparRegistrosNat, FAgruparRegistrosCredDeb, FAgruparRegistrosAlq};
  // Gives the indent of a header, three blanks per active level. With only CST and rate active,
  // the rate has depth 2 and is indented by 6.
  auto profundidade = [&](int nivel) {
    int d = 0;
    for (int i = 0; i <= nivel; ++i) d += ativos[i] ? 1 : 0;
    return d;
  };
  // The group totals between the last printed line and the next one (nullptr: the movement's end, which closes
  // every open group by the same rules); at most one total line per change, the outer level first.
  auto fechar = [&](const Valores* prox) {
    // At the movement's end there is no next row, so every level counts as changed.
    auto difere = [&](const String& a, const String& b) { return prox == nullptr || a != b; };
    const bool cst = FAgruparRegistrosCst && difere(ultimo.Cst, prox ? prox->Cst : "");
    const bool cfop = FAgruparRegistrosNat && difere(ultimo.Cfop, prox ? prox->Cfop : "");
    const bool tipo = FAgruparRegistrosCredDeb && difere(ultimo.Tipo, prox ? prox->Tipo : "");
    const bool aliq = FAgruparRegistrosAlq && difere(ultimo.Aliq, prox ? prox->Aliq : "");
    // A change of CST also closes the CFOP group inside it. The return keeps the inner levels from
    // printing a total for the same change.
    if (FAgruparRegistrosNat && (cfop || cst) && !ultimo.Cfop.empty() && contaCfop > 1) {
      ImprimirTotalizacaoAgrupamento(recuo, FTotalizacaoCFOP);
      return;
    }
    if (FAgruparRegistrosCredDeb && (tipo || cst || cfop) && !ultimo.Tipo.empty() && contaTipo > 1) {
      ImprimirTotalizacaoAgrupamento(recuo, FTotalizacaoDebCred);
      return;
    }
    if (FAgruparRegistrosAlq && (aliq || cst || cfop || tipo) && !ultimo.Aliq.empty() && contaAliq > 1)
      ImprimirTotalizacaoAgrupamento(recuo, FTotalizacaoAliquota);
  };
  bool algum = false;
  for (c.First(); !c.Eof(); c.Next()) {
    if (!ImprimirZerado()) continue;
    const Valores v = valores();
    // Runs before the headers and values of the new row, while recuo and the group totals still
    // belong to the previous row.
    if (algum) fechar(&v);
    if (FModelo == 2) ImprimirQuebraFilial();
    // Group headers, outer to inner.
    if (FAgruparRegistrosCst && v.Cst != ultimo.Cst) {
      RepParam("pAgrupar", RetornaCst(v.Cst));
      RepPrintSection(kGrupo);
      // The "0" entries differ from real codes, so each inner level opens its header again under
      // the new CST even if its own value did not change.
      ultimo = Valores{"0", "0", "0", "0"};
      FTotalizacaoCST = FTotalizacaoCFOP = FTotalizacaoDebCred = FTotalizacaoAliquota = TRecTotal{};
    }
    if (FAgruparRegistrosNat) {
      ++contaCfop;
      if (v.Cfop != ultimo.Cfop) {
        // Restarting after the increment makes the first row of a CFOP count as 0: three rows
        // leave 2 and pass the test for more than 1 in fechar.
        contaCfop = 0;
        String texto = Nfissfuncoes_u::FormatarCFOP(v.Cfop);
        const String descr = DescricaoCFOP(m.CODIGOESTAB->AsInteger(), v.Cfop);
        if (!descr.empty()) texto += " - " + descr;
        recuo = String(3 * profundidade(1), ' ');
        RepParam("pAgrupar", recuo + texto);
        RepPrintSection(kGrupo);
        // A new CFOP reopens only the levels inside it; the CST above stays as it is.
        ultimo.Tipo = ultimo.Aliq = "0";
        FTotalizacaoCFOP = FTotalizacaoDebCred = FTotalizacaoAliquota = TRecTotal{};
      }
    }
    if (FAgruparRegistrosCredDeb) {
      ++contaTipo;
      if (v.Tipo != ultimo.Tipo) {
        contaTipo = 0;
        String texto = v.Tipo;
        const String descr = DescricaoSped(v.Tipo);
        if (!descr.empty()) texto += " - " + descr;
        recuo = String(3 * profundidade(2), ' ');
        RepParam("pAgrupar", recuo + texto);
        RepPrintSection(kGrupo);
        ultimo.Aliq = "0";
        FTotalizacaoDebCred = FTotalizacaoAliquota = TRecTotal{};
      }
    }
    if (FAgruparRegistrosAlq) {
      if (v.Aliq != ultimo.Aliq) {
        contaAliq = 0;
        recuo = String(3 * profundidade(3), ' ');
        RepParam("pAgrupar", recuo + "Alíquota de " + Aliq(F(m.ALIQPIS)) + "% PIS e " + Aliq(F(m.ALIQCOFINS)) +
                                 "% COFINS");
        RepPrintSection(kGrupo);
        FTotalizacaoAliquota = TRecTotal{};
      }
      // Counted after the restart, so the first row of a rate is 1 and two rows are enough for a
      // total.
      ++contaAliq;
    }
    // Model 3 shows the NCM alone, since its rows join several products and have no reference or
    // description.
    RepParam("pAgruparProduto", FModelo == 2 ? recuo + "   " + S(m.REFERENPRODUTO) + "  " + S(m.CODIGONCM) + " " +
                                                   " " + S(m.DESCRPRODUTO)
                                             : recuo + "   " + S(m.CODIGONCM));
    RepParam("pAgruparSped", TipoDebCred(false));
    RepParam("pAgruparCFOP", FAgruparRegistrosNat ? recuo + S(m.CODIGOCFOP) : String());
    RepParam("pAgruparReceita", Valor(F(m.RECEITAPISCOFINS)));
    RepParam("pAgruparBase", Valor(F(m.BASECALCULOPISCOFINS)));
    RepParam("pAgruparPisCst", Nutil::PreencherEsquerda(S(m.CDSITUATRIBUTPIS), 2, '0'));
    RepParam("pAgruparCofinsCst", Nutil::PreencherEsquerda(S(m.CDSITUATRIBUTCOFINS), 2, '0'));
    RepParam("pAgruparPisAliq", Aliq(F(m.ALIQPIS)));
    RepParam("pAgruparCofinsAliq", Aliq(F(m.ALIQCOFINS)));
    RepParam("pAgruparPisValor", Arred(F(m.VALORPIS)));
    RepParam("pAgruparCofinsValor", Arred(F(m.VALORCOFINS)));
    // Added after the headers, because a header sets the totals of its own and the inner levels
    // back to zero. Placed earlier, the first row of a group would be lost from its total.
    if (FAgruparRegistrosCst) Totalizar(FTotalizacaoCST, true);
    if (FAgruparRegistrosNat) Totalizar(FTotalizacaoCFOP, true);
    if (FAgruparRegistrosCredDeb) Totalizar(FTotalizacaoDebCred, true);
    if (FAgruparRegistrosAlq) Totalizar(FTotalizacaoAliquota, true);
    RepPrintSection(kLinhaGrupo);
    // Replaces the "0" placeholders with the row's real values, which the next row is compared
    // with.
    ultimo = v;
    GerarTotalizacao();
    algum = true;
  }
  // Closes the last groups; without a printed row there is nothing to close.
  if (algum) fechar(nullptr);
  if (!FCdsTotalizacao->Linhas.empty()) ImprimirTotalizacao();
}

String TPisCofinsTotalByProduct::DescricaoCFOP(int estab, const String& cfop) const {
  // A CFOP that is no number is searched as 0. When nothing is found the callers print the code
  // without a description.
  if (cdsCFOP && cdsCFOP->FindKey({estab, StrToIntDef(cfop, 0)})) return cdsCFOP->FieldByName("DESCRCFOP")->AsString();
  return "";
}

String TPisCofinsTotalByProduct::DescricaoSped(const String& codigo) const {
  if (cdsTabelaSped && !codigo.empty() && cdsTabelaSped->FindKey({codigo}))
    return cdsTabelaSped->FieldByName("DESCRTABSPED")->AsString();
  return "";
}

// --- Totalizations ---

void TPisCofinsTotalByProduct::GerarTotalizacao() {
  const TMapLcto& m = *FMapLctos;
  if (FTotalizarCST) {
    GerarTotalizacaoCds(0, S(m.CDSITUATRIBUTPIS), true, true, false);
    GerarTotalizacaoCds(1, S(m.CDSITUATRIBUTCOFINS), true, true, false);
  }
  if (FTotalizarCFOP) GerarTotalizacaoCds(2, S(m.CODIGOCFOP), true, true, false);
  if (FTotalizarDebCred && (FTipoMovimento == 1 || FTipoMovimento == 2)) {
    GerarTotalizacaoCds(3, TipoDebCred(true), true, false, false);
    GerarTotalizacaoCds(4, TipoDebCred(false), false, true, false);
  }
  if (FTotalizarAliq) {
    // The rate becomes a text key with four decimals, so 1.65 always falls under the same entry,
    // and this text is what the listing prints.
    GerarTotalizacaoCds(5, FormatFloat("0.0000", F(m.ALIQPIS)), true, true, true);
    GerarTotalizacaoCds(6, FormatFloat("0.0000", F(m.ALIQCOFINS)), true, true, true);
  }
}

void TPisCofinsTotalByProduct::GerarTotalizacaoCds(int tipo, const String& chave, bool pis, bool cofins,
                                                   bool porAliquota) {
  const TMapLcto& m = *FMapLctos;
  // Creates the entry for a new kind and key or returns the existing one. The branch is stored
  // only from the first row, and the CFOP description is later looked up with it.
  auto [it, novo] = FCdsTotalizacao->Linhas.try_emplace({tipo, chave});
  piscofins::LinhaTotalizacao& l = it->second;
  if (novo) {
    // The ungrouped sums do not select the company, so the current company of the run is used
    // there.
    l.Empresa = m.CODIGOEMPRESA ? m.CODIGOEMPRESA->AsInteger() : FCodigoEmpresa;
    l.Estab = m.CODIGOESTAB->AsInteger();
  }
  const double quantidade = F(m.Quantidade), base = F(m.BASECALCULOPISCOFINS);
  l.Quantidade += quantidade;
  l.ValorContabil += F(m.RECEITAPISCOFINS);
  if (porAliquota) {
    const double aliq = F(tipo == 5 ? m.ALIQPIS : m.ALIQCOFINS);
    // A revenue type counted by quantity (10) is taxed per unit.
    if (m.DACONTIPORECEITA && m.DACONTIPORECEITA->AsInteger() == 10) {
      l.BaseImposto += quantidade;
      l.ValorImposto += quantidade * aliq;
    } else {
      l.BaseImposto += base;
      l.ValorImposto += base * aliq / 100;
    }
  } else {
    l.BaseImposto += base;
  }
  if (pis) l.ValorPIS += F(m.VALORPIS);
  if (cofins) l.ValorCOFINS += F(m.VALORCOFINS);
  l.ValorTotal += F(m.VALORTOTAL);
}

void TPisCofinsTotalByProduct::ImprimirTituloTotalizacao() {
  RepPrintSection(kTotalizacaoSep);
  RepPrintSection(kTotalizacaoCab);
  RepPrintSection(kTotalizacaoSep);
}

void TPisCofinsTotalByProduct::ImprimirTotalizacao() {
  if (FTotalizarCST) {
    ListarTotalizacao(0, "PIS");
    ListarTotalizacao(1, "COFINS");
  }
  if (FTotalizarCFOP) ListarTotalizacao(2, "");
  if (FTotalizarDebCred) {
    ListarTotalizacao(3, "PIS");
    ListarTotalizacao(4, "COFINS");
  }
  if (FTotalizarAliq) ListarTotalizacaoALIQ();
  // The grouped listing does not create a new map for each movement, so this is what keeps the
  // entries out of the totals of the exits.
  FCdsTotalizacao->Linhas.clear();
}

// Prints one kind: first the captions, which must be set before the title section, then one line
// per key. Kinds with a single tax use the first amount column and leave the caption of the second
// empty.
void TPisCofinsTotalByProduct::ListarTotalizacao(int tipo, const String& imposto) {
  if (tipo == 0 || tipo == 1) {
    RepParam("pTotalizacao", "Totalização por Código da Situação Tributária " + imposto);
    RepParam("pTotalizacaoDsc", "Código da Situação Tributária " + imposto);
    RepParam("pTotalizacaoImpCab", "R$ " + imposto);
    RepParam("pTotalizacaoCOFINSCab", "");
  } else if (tipo == 2) {
    RepParam("pTotalizacao", "Totalização por Natureza da Operação (CFOP)");
    RepParam("pTotalizacaoDsc", "Natureza da Operação (CFOP)");
    RepParam("pTotalizacaoImpCab", "R$ PIS");
    RepParam("pTotalizacaoCOFINSCab", "R$ COFINS");
  } else {
    RepParam("pTotalizacao", "Totalização por tipo Débito/Crédito");
    RepParam("pTotalizacaoDsc", "Totalização por tipo Débito/Crédito " + imposto);
    RepParam("pTotalizacaoImpCab", "R$ " + imposto);
    RepParam("pTotalizacaoCOFINSCab", "");
  }
  ImprimirTituloTotalizacao();
  // The map is ordered by kind and then by key, so the lines of one kind come out in key order,
  // whatever order the rows had.
  for (const auto& [chave, l] : FCdsTotalizacao->Linhas) {
    if (chave.first != tipo) continue;
    const String& codigo = chave.second;
    String descr;
    if (tipo <= 1) {
      descr = RetornaCst(Nutil::PreencherEsquerda(codigo, 2, '0'));
    } else if (tipo == 2) {
      descr = Nfissfuncoes_u::FormatarCFOP(codigo);
      // Uses the branch of the first row that had this CFOP, because the descriptions are kept per
      // branch.
      const String d = DescricaoCFOP(l.Estab, codigo);
      if (!d.empty()) descr += " - " + d;
    } else {
      descr = codigo;
      const String d = DescricaoSped(codigo);
      if (!d.empty()) descr += " - " + d;
    }
    RepParam("pTotalizacaoDscIt", descr);
    RepParam("pTotalizacaoRec", Valor(l.ValorContabil));
    RepParam("pTotalizacaoBas", Valor(l.BaseImposto));
    // Kinds 1 and 4 belong to COFINS. The CFOP kind shows PIS in the first amount column and
    // COFINS in the second.
    const bool cofins = tipo == 1 || tipo == 4;
    RepParam("pTotalizacaoImp", Arred(cofins ? l.ValorCOFINS : l.ValorPIS));
    RepParam("pTotalizacaoCof", tipo == 2 ? Arred(l.ValorCOFINS) : String());
    RepPrintSection(kTotalizacaoLinha);
  }
}

void TPisCofinsTotalByProduct::ListarTotalizacaoALIQ() {
  RepParam("pTotalizacao", "Totalização por Alíquota de Pis/Cofins");
  RepParam("pTotalizacaoDsc", "Alíquota de Pis/Cofins");
  RepParam("pTotalizacaoImpCab", "");
  RepParam("pTotalizacaoCOFINSCab", "R$ Imposto");
  ImprimirTituloTotalizacao();
  // The totalizations printed before leave their last amount in this parameter, so it is emptied
  // for all the lines below.
  RepParam("pTotalizacaoImp", "");
  // All PIS rates are listed first and then all COFINS rates, under one common title.
  for (int tipo : {5, 6})
    for (const auto& [chave, l] : FCdsTotalizacao->Linhas) {
      if (chave.first != tipo) continue;
      RepParam("pTotalizacaoDscIt", "Alíquota de " + chave.second + " " +
                                        (tipo == 5 ? "% PIS" : "% COFINS"));
      RepParam("pTotalizacaoRec", Valor(l.ValorContabil));
      RepParam("pTotalizacaoBas", Valor(l.BaseImposto));
      // This is the tax worked out from base or quantity and rate in GerarTotalizacaoCds, not the
      // sum of the stored PIS and COFINS values, so the two can differ by rounding.
      RepParam("pTotalizacaoCof", Valor(l.ValorImposto));
      RepPrintSection(kTotalizacaoLinha);
    }
}

FISREP_REPORT_CLASS(TPisCofinsTotalByProduct)
