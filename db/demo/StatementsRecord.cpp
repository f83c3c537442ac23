// The demo rows of the MT, RO, RJ and ES monthly statements for March 2026, beside what the assessment books' part
// wrote for Cuiabá (1/8) and Vitória (1/10) and the office for Rio de Janeiro (2/8) and Porto Velho (2/9): the items
// the statements print (OPERACAOFIS), the office's figures of the month in the states' totals tables with the texts
// and documents of their detail lines (TOTALICMSDETALHE), and Rio de Janeiro's exits to the free-trade zone.
#include <map>
#include <memory>
#include <vector>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

namespace {

// One entry of the catalogue table OPERACAOFIS: the code that the totals rows refer to and the
// label kept for it. The states use separate ranges here (23600s and 23700s, 59000s, 47100s to
// 47300s, 58100s to 58500s), because the table is shared and has no state column to tell equal
// codes apart.
struct Item {
  int Codigo;
  const char* Descricao;
};

// One row of a totals table: its detail line (0 for the assessment's own items), item, amount and text.
struct Linha {
  // Seq ties several items into one printed line: in RO, 59200, 59201 and 59202 with Seq 1 are the
  // value, incentive and debit of the same operation. It restarts for each group of items, so it
  // identifies a row only together with Codigo.
  int Seq, Codigo;
  double Valor;
  // Rows given with three values keep this empty text; Totais passes it through TextOrNull like
  // the others.
  const char* Texto = "";
};

// Adds each item through the caller's inserter, with group 0 and no classification. The values are
// positional, so op must have been opened with code, description, group and classification in that
// order.
void Itens(Inserter& op, std::initializer_list<Item> itens) {
  for (const Item& i : itens) op.Add({i.Codigo, i.Descricao, 0, Null});
}

// Writes one establishment's rows for March 2026. The state's abbreviation completes the table
// name, so "MT" writes to TOTALICMSMT; this relies on each state's table having the same seven
// columns.
void Totais(TnDMConexao& conn, const char* uf, int empresa, int estab, std::initializer_list<Linha> linhas) {
  Inserter t(conn, String("TOTALICMS") + uf,
             {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "VALORTEXTO", "VALORTOTAL"});
  // Every row is dated on the first of the month, which stands for the whole month. Detail rows
  // must carry this same date, as well as the same SEQ and item, to belong to a total.
  for (const Linha& l : linhas)
    t.Add({empresa, estab, Day(2026, 3, 1), l.Seq, l.Codigo, TextOrNull(l.Texto), Variant(l.Valor)});
}

// Cuiabá: initial data, stock, annexes, GIA-ST, exempt values, means of production and fiscal credits.
void EscreverMT(TnDMConexao& conn, Inserter& op) {
  // The codes listed here must cover those used in the totals below, since a totals row carries
  // only the code and not its description.
  Itens(op, {{23600, "Regime de apuração"},
             {23601, "Número de empregados"},
             {23602, "Atividade principal (CNAE)"},
             {23620, "Tributação normal"},
             {23621, "Isentas e não tributadas"},
             {23622, "Outras"},
             {23630, "Aquisições de produtores rurais por município"},
             {23640, "Prestações de serviço de transporte por município"},
             {23650, "ICMS retido por substituição tributária"},
             {23655, "ICMS-ST a recolher"},
             {23656, "ICMS-ST de períodos anteriores"},
             {23670, "Saídas isentas de hortifrutigranjeiros"},
             {23675, "Saídas não tributadas por imunidade"},
             {23690, "Quantidade"},
             {23691, "Custo total"},
             {23700, "Crédito do período anterior"},
             {23701, "Crédito apropriado no período"},
             {23702, "Crédito recebido por transferência"},
             {23703, "Crédito utilizado no período"},
             {23704, "Saldo de crédito a transportar"}});
  // Descriptive items keep their answer in the text and leave the amount at 0, as 23601 does with
  // "12". The credit lines must balance: 9620.00 brought forward + 1240.50 appropriated + 0
  // received - 2100.00 used = 8760.50 carried in 23704. Likewise 23655 repeats the 1864.20 of
  // 23650 because 23656, from earlier periods, is 0.
  Totais(conn, "MT", 1, 8,
         {{0, 23600, 0, "Normal - mensal"},
          {0, 23601, 0, "12"},
          {0, 23602, 0, "4672-9/00"},
          {1, 23620, 418250.40, "Estoque inicial"},
          {1, 23621, 12480.00, "Estoque inicial"},
          {1, 23622, 3120.55, "Estoque inicial"},
          {2, 23620, 402115.90, "Estoque final"},
          {2, 23621, 11960.00, "Estoque final"},
          {2, 23622, 2984.10, "Estoque final"},
          {1, 23630, 18640.00, "Rondonópolis"},
          {2, 23630, 7215.30, "Sinop"},
          {1, 23640, 4350.00, "Várzea Grande"},
          {0, 23650, 1864.20},
          {0, 23655, 1864.20},
          {0, 23656, 0},
          {0, 23670, 6240.00},
          {0, 23675, 0},
          {1, 23690, 2, "Empilhadeira elétrica"},
          {1, 23691, 186400.00, "Adquiridas em 2024"},
          {2, 23690, 14, "Estante porta-paletes"},
          {2, 23691, 52300.00, ""},
          {1, 23700, 9620.00, "Crédito de ICMS do ativo imobilizado"},
          {1, 23701, 1240.50, "Crédito de ICMS do ativo imobilizado"},
          {1, 23702, 0, "Crédito de ICMS do ativo imobilizado"},
          {1, 23703, 2100.00, "Crédito de ICMS do ativo imobilizado"},
          {1, 23704, 8760.50, "Crédito de ICMS do ativo imobilizado"}});
}

// Porto Velho: the assessment of March from its documents, the stock, complementary information, anticipated credit
// and the debt of its first instalment (the office posts the month's ICMS).
void EscreverRO(TnDMConexao& conn, Inserter& op) {
  Itens(op, {{59000, "Por saídas com débito do imposto"},
             {59005, "Outros débitos"},
             {59019, "Total dos débitos"},
             {59020, "Por entradas com crédito do imposto"},
             {59025, "Outros créditos"},
             {59039, "Total dos créditos"},
             {59040, "Saldo credor do período anterior"},
             {59045, "Saldo devedor"},
             {59050, "Saldo credor a transportar"},
             {59100, "Inventário inicial - tributadas"},
             {59101, "Inventário inicial - outras e isentas"},
             {59102, "Inventário final - tributadas"},
             {59103, "Inventário final - outras e isentas"},
             {59200, "Valor da operação"},
             {59201, "Incentivo fiscal"},
             {59202, "Débito do ICMS"},
             {59300, "ICMS antecipado na entrada de mercadorias"},
             {59305, "ICMS antecipado - diferencial de alíquotas"}});
  // March is taken from the establishment's own documents rather than typed in, so the statement
  // follows whatever the demo documents add up to. Those documents must therefore be written
  // before this runs.
  const IcmsMes m = IcmsDoAno(conn, 2, 9)[3];
  // The assessment is kept in whole cents while the totals take reais: 123456 becomes 1234.56.
  // Dividing by 100.0 rather than 100 keeps the cents.
  auto r = [](Cents c) { return static_cast<double>(c) / 100.0; };
  // The totals 59019 and 59039 repeat the plain debit and credit only because the other debits
  // (59005) and other credits (59025) are 0; giving either one a value means adding it to its
  // total too. In the incentive line, 5784.00 is 12 % of 48200.00 and the incentive of 2892.00 is
  // half of it.
  Totais(conn, "RO", 2, 9,
         {{0, 59000, r(m.Debito)},
          {0, 59005, 0},
          {0, 59019, r(m.Debito)},
          {0, 59020, r(m.Credito)},
          {0, 59025, 0},
          {0, 59039, r(m.Credito)},
          {0, 59040, r(m.Anterior)},
          {0, 59045, r(m.Devedor)},
          {0, 59050, r(m.Credor)},
          {1, 59100, 286410.35, "31/12/2025"},
          {1, 59101, 18230.00},
          {1, 59102, 301275.80, "31/03/2026"},
          {1, 59103, 17540.25},
          {1, 59200, 48200.00, "Vendas com redução da base de cálculo"},
          {1, 59201, 2892.00},
          {1, 59202, 5784.00, "1112"},
          {2, 59200, 0, "Transferências de crédito acumulado"},
          {2, 59201, 0},
          {2, 59202, 0, "1120"},
          {1, 59300, 1230.45, "1/3"},
          {2, 59305, 386.10, "2/3"}});
  // Each detail row hangs on a total by company, establishment, date, SEQ and item, so these keys
  // must repeat those of the rows above. A line made of several items has its detail on the first
  // one only: 59200, not 59201 or 59202.
  Inserter detalhe(conn, "TOTALICMSDETALHE",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "CLASSIF", "NUMERONF"});
  detalhe.Add({2, 9, Day(2026, 3, 1), 1, 59200, 12, Null});
  detalhe.Add({2, 9, Day(2026, 3, 1), 2, 59200, 15, Null});
  // The anticipated-credit lines are documented by a note number and have no classification, the
  // reverse of the two rows before.
  detalhe.Add({2, 9, Day(2026, 3, 1), 1, 59300, Null, 45120});
  detalhe.Add({2, 9, Day(2026, 3, 1), 2, 59305, Null, 45377});
  Inserter debito(conn, "DEBITOESTADUAL",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOCTR", "SEQ", "CODIGOIMPOSTO", "VARIACAOIMPOSTO",
                   "ORIGEMDADO", "CHAVEORIGEM", "FORMADEBITO", "VALORDEBITO", "OBSERVDEBITO", "DATAVENCIMENTO"});
  // The amount and the instalment repeat total 59300 (1230.45, "1/3"), so that the debt and the
  // statement agree; change them together.
  debito.Add(
      {2, 9, Day(2026, 3, 20), 82, 1, 1, 1, "RO", 1, 1230.45, "ICMS antecipado - parcela 1/3", Day(2026, 3, 20)});
}

// Vitória: initial data, stock, costs, payments, other debits and credits, accumulated credits, fuel, services and
// the tax substitution of March; Quadro F, the GI and the assessment come from its documents and the book's part.
void EscreverES(TnDMConexao& conn, Inserter& op) {
  Itens(op, {{47100, "Tipo de contribuinte"},
             {47101, "Atividade econômica (CNAE)"},
             {47120, "Estoque inicial"},
             {47121, "Estoque final"},
             {47140, "Salários e encargos"},
             {47141, "Energia elétrica"},
             {47142, "Aluguéis"},
             {47200, "DUA - ICMS próprio"},
             {47220, "Diferencial de alíquotas"},
             {47240, "Crédito de ativo imobilizado"},
             {47260, "Saldo credor acumulado do período anterior"},
             {47261, "Crédito acumulado por exportações"},
             {47280, "Crédito transferido a terceiros"},
             {47340, "ICMS retido por substituição tributária"},
             {47341, "ICMS-ST a recolher"}});
  Inserter combustivel(conn, "OPERACAOFIS",
                       {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  // The fuel items bypass Itens because they need classification "L" instead of null. Only the
  // first entry spells out std::pair: it fixes the element type as int and const char*, and the
  // bare braces after it convert to that.
  for (const auto& [codigo, nome] : {std::pair{47300, "Óleo diesel S10 - entradas"},
                                     {47301, "Gasolina C - entradas"},
                                     {47310, "Óleo diesel S10 - saídas"},
                                     {47320, "Estoque inicial de combustível"},
                                     {47321, "Estoque final de combustível"}})
    combustivel.Add({codigo, nome, 0, "L"});
  // Back to unclassified items, so these three go through Itens again.
  Itens(op, {{47330, "Energia elétrica"}, {47331, "Transporte"}, {47332, "Comunicação"}});
  // The fuel rows hold quantities with three decimals in the amount column. The diesel must close:
  // 3250.000 initial + 12500.000 in - 11820.500 out = 3929.500 final stock. The text names the
  // state, the fuel or the municipality, depending on the item.
  Totais(conn, "ES", 1, 10,
         {{0, 47100, 0, "Normal - débito e crédito"},
          {0, 47101, 0, "4672-9/00"},
          {0, 47120, 356120.75},
          {0, 47121, 348915.20},
          {0, 47140, 48250.00},
          {0, 47141, 3120.45},
          {0, 47142, 0},
          {0, 47200, 9864.30},
          {0, 47220, 412.80},
          {0, 47240, 615.00},
          {0, 47260, 18420.00},
          {0, 47261, 2250.40},
          {0, 47280, 5000.00},
          {1, 47300, 12500.000, "ES"},
          {2, 47301, 4000.000, "MG"},
          {1, 47310, 11820.500, "ES"},
          {1, 47320, 3250.000, "Óleo diesel S10"},
          {1, 47321, 3929.500, "Óleo diesel S10"},
          {1, 47330, 2980.10, "Vitória"},
          {2, 47330, 415.60, "Serra"},
          {1, 47331, 1860.00, "Cariacica"},
          {1, 47332, 389.90, "Vitória"},
          {0, 47340, 1250.35},
          {0, 47341, 1250.35}});
}

// Reads the first column of the first row as a 64-bit number. It serves both max and count
// queries, and the caller gets a plain value because the dataset is released on return.
int64_t Maior(TnDMConexao& conn, const String& sql) {
  std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(sql));
  // max over an empty table still returns one row, holding null, so the null test matters as much
  // as the empty one. Both give 0, and a caller adding 1 then starts its keys at 1.
  return ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0 : ds->Fields(0)->AsLargeInt();
}

// Rio de Janeiro: two exits to a Manaus customer registered with SUFRAMA (exempt, the ICMS abated as a discount),
// the adjustment lists, other ICMS due, the export credit balance and the summary of March.
void EscreverRJ(TnDMConexao& conn, Inserter& op) {
  // Takes the next free person code before the insert; the documents and the detail rows below
  // reuse it for the same customer.
  const int64_t cliente = Maior(conn, "select max(CODIGOPESSOA) from PESSOA") + 1;
  Inserter pessoa(conn, "PESSOA",
                  {"CODIGOPESSOA", "NOMEPESSOA", "TIPOINSCR", "INSCRFEDERAL", "INSCRESTAD", "INSCRSUFRAMA",
                   "PRODUTRURAL", "CONTRIBUINTE", "SIGLAESTADO", "CODIGOMUNIC"});
  pessoa.Add({Variant(cliente), "Amazônia Distribuidora de Alimentos Ltda", 2, "04512378000160", "053214789",
              "200412345", "0", "1", "AM", 1302603});
  Inserter cfop(conn, "CFOP", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI"});
  // Here 0 means that the establishment does not have the CFOP yet. Adding it only then avoids a
  // second row when other demo data has already registered it.
  if (Maior(conn, "select count(*) from CFOP where CODIGOEMPRESA = 2 and CODIGOESTAB = 8 and CODIGOCFOP = 6110") == 0)
    cfop.Add({2, 8, 6110, "Venda de mercadoria de terceiros destinada à ZFM ou ALC", 0});
  Inserter doc(conn, "LCTOFISSAI",
               {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "CODIGOMUNIC",
                "DATALCTOFIS", "DATAEMISSAO", "NUMERONF", "ESPECIENF", "SERIENF", "SUBSERIENF", "EMITENTENF",
                "CONTRIBUINTE", "VALORCONTABIL", "VALORDESCONTO", "CANCELADA"});
  Inserter linha(
      conn, "LCTOFISSAICFOP",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB", "DATALCTOFIS",
       "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
  // Document keys are numbered within the company, so the maximum is taken for company 2 alone.
  // With a maximum of 40, the two exits get 41 and 42.
  int64_t chave = Maior(conn, "select max(CHAVELCTOFISSAI) from LCTOFISSAI where CODIGOEMPRESA = 2");
  // Incremented before use, so the notes are 901 on the 9th and 902 on the 23rd. The last two
  // detail rows of this function quote these numbers and dates literally and must follow any
  // change here.
  int numero = 900;
  for (const auto& [dia, valor] : {std::pair{9, 18450.00}, {23, 7320.40}}) {
    const TDateTime data = Day(2026, 3, dia);
    // The key advances here once per document, and the CFOP line below reuses it unchanged. The
    // discount is the abated ICMS at 12 %: 18450.00 gives 2214.00, while the document's value
    // stays whole.
    doc.Add({2, Variant(++chave), 8, Variant(cliente), "AM", 1302603, data, data, ++numero, "NFE", "3", "", "P", "1",
             valor, valor * 0.12, "0"});
    // With rate, base and tax at 0, the whole value goes to the exempt column, so base, exempt and
    // other still add up to the line's value.
    linha.Add({2, Variant(chave), 6110, 1, 0.0, 8, data, valor, 0.0, 0.0, valor, 0.0, 0.0});
  }
  Itens(op, {{58100, "Crédito presumido - atacadista"},
             {58110, "Débito de diferencial de alíquotas"},
             {58120, "Estorno de crédito de mercadoria perecida"},
             {58140, "Dedução - Fundo Estadual de Combate à Pobreza"},
             {58230, "Estorno de débito de ST devolvida"},
             {58300, "ICMS devido na importação"},
             {58400, "Compensação com saldo credor de exportação"},
             {58420, "Transferência de saldo credor a estabelecimento"},
             {58440, "Crédito recebido de exportador"},
             {58460, "Saldo credor de exportação anterior"},
             {58461, "Saldo credor de exportação atual"},
             {58500, "Débitos das operações próprias"},
             {58501, "Créditos das operações próprias"},
             {58502, "ICMS próprio a recolher"},
             {58520, "ICMS retido por substituição tributária"}});
  // Own ICMS due must stay debits less credits: 21850.40 - 14320.10 = 7530.30. Adjustments all use
  // SEQ 1 and are told apart by item, while the balances and the summary use 0 and have no detail
  // rows.
  Totais(conn, "RJ", 2, 8,
         {{1, 58100, 1240.00, "Decreto 44.498/2013"},
          {1, 58110, 386.20, "Material de uso e consumo"},
          {1, 58120, 92.15, "Laudo de perecimento 12/2026"},
          {1, 58140, 410.00, "FECP do mês"},
          {1, 58230, 55.30, "Devolução da NF 7741"},
          {1, 58300, 1830.75, "DI 26/0412345-1"},
          {1, 58400, 2500.00, "Compensação do mês"},
          {1, 58420, 1800.00, "Transferência à filial"},
          {1, 58440, 950.00, "E-04/123.456/2026"},
          {0, 58460, 12000.00},
          {0, 58461, 8700.00},
          {0, 58500, 21850.40},
          {0, 58501, 14320.10},
          {0, 58502, 7530.30},
          {0, 58520, 640.80}});
  // The same detail table as for RO, opened with person and document date as well, because some of
  // these lines point to the customer or to one of the exits.
  Inserter detalhe(conn, "TOTALICMSDETALHE",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "CLASSIF", "CODIGOPESSOA",
                    "DATALCTOFIS", "NUMERONF"});
  detalhe.Add({2, 8, Day(2026, 3, 1), 1, 58100, 101, Null, Null, Null});
  // Note 7741 is also named in the text of total 58230, so the two must match.
  detalhe.Add({2, 8, Day(2026, 3, 1), 1, 58230, 203, Null, Null, 7741});
  detalhe.Add({2, 8, Day(2026, 3, 1), 1, 58300, 301, Variant(cliente), Null, 4512});
  // Points to the first exit written above, by customer, date and number; the next row does the
  // same for the second.
  detalhe.Add({2, 8, Day(2026, 3, 1), 1, 58420, Null, Variant(cliente), Day(2026, 3, 9), 901});
  detalhe.Add({2, 8, Day(2026, 3, 1), 1, 58440, Null, Variant(cliente), Day(2026, 3, 23), 902});
}

}  // namespace

// Meant to run once per demo database: apart from CFOP 6110, no row is checked for existence
// before it is added. The scale has no effect, as the statements are a fixed set.
void StatementsRecord(TnDMConexao& conn, int scale) {
  (void)scale;
  // One inserter serves all four states, and its column order is the one Itens fills by position.
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  // The states do not read each other's rows, but each call writes its items before the totals
  // that use them.
  EscreverMT(conn, op);
  EscreverRO(conn, op);
  EscreverES(conn, op);
  EscreverRJ(conn, op);
}

}  // namespace fisdb::demo
