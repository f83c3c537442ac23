// The other totals by product's demo rows: documents of the Florianópolis branch of company 1 (1/3, SC; not the
// headquarters, whose January IPI book is checked against its item lines) in January 2027 (a month not yet assessed)
// whose product lines carry the amounts besides their value: a purchase with a discount on one item, freight and
// insurance on another and an item with none (listed only with the zero-line option), a sale with discounts,
// accessory expenses and a non-taxed rebate, and an interstate sale with freight and insurance. Each document has
// its ICMS line, which adds up its items, so that the books and totals by key read it as any other.
#include <memory>
#include <vector>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"

namespace fisdb::demo {

namespace {

// Amounts are whole cents written as positive figures: Desconto and NaoTributado are subtracted
// from Total, the other three are added. The item {1, 40, 98000, 0, 0, 4500, 1200, 0} is 40 units
// for 980.00 plus 45.00 and 12.00, so it counts 1037.00.
struct ItemOutros {
  // Zero-based, an index into codigos and not a product code, so it must stay between 0 and 3.
  int Produto;  // position in the company's product list
  double Quantidade;
  Cents Total, Desconto, Despesa, Frete, Seguro, NaoTributado;
};

// Entrada picks the ENT or SAI tables and has to agree with the first digit of Cfop: 1 for the
// purchase, 5 or 6 for the sales.
struct DocumentoOutros {
  bool Entrada;
  int Dia, Cfop;
  std::vector<ItemOutros> Itens;
};

}  // namespace

void TotalsOtherAmounts(TnDMConexao& conn, int /*scale*/) {
  std::unique_ptr<TnClientDataSet> produtos(conn.ExecuteQuery(
      "select CODIGOPRODUTO from PRODUTO where CODIGOEMPRESA = 1 and CODIGONCM is not null order by CODIGOPRODUTO"));
  std::vector<int> codigos;
  // The order by makes each index mean the same product as long as the product list does not
  // change; reading stops at the four codes the documents use.
  for (produtos->First(); !produtos->Eof() && codigos.size() < 4; produtos->Next())
    codigos.push_back(produtos->Fields(0)->AsInteger());
  // With fewer than four products some index would run past the list, so nothing at all is
  // written.
  if (codigos.size() < 4) return;
  auto pessoaDe = [&conn](const char* uf) {
    std::unique_ptr<TnClientDataSet> p(
        conn.ExecuteQuery(String("select min(CODIGOPESSOA) as P from PESSOA where SIGLAESTADO = '") + uf + "'"));
    return p->FieldByName("P")->AsInteger();
  };
  // The RJ person goes with the interstate sale, whose header writes the same state; change both
  // together.
  const int local = pessoaDe("SC"), fora = pessoaDe("RJ");
  // The lines below refer to these CFOPs in establishment 3. One that is already registered keeps
  // its description and its flags.
  for (int cfop : {1102, 5102, 6102}) {
    std::unique_ptr<TnClientDataSet> existe(conn.ExecuteQuery(
        "select count(*) as N from CFOP where CODIGOEMPRESA = 1 and CODIGOESTAB = 3 and CODIGOCFOP = " +
        IntToStr(cfop)));
    if (existe->FieldByName("N")->AsInteger() == 0)
      Inserter(conn, "CFOP", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "APURAICMS"})
          .Add({1, 3, cfop,
                String(cfop == 1102   ? "Compra para comercialização"
                       : cfop == 5102 ? "Venda de mercadoria adquirida de terceiros"
                                      : "Venda de mercadoria adquirida de terceiros - fora do estado"),
                0, 1});
  }
  const DocumentoOutros docs[] = {
      {true,
       6,
       1102,
       {{0, 120, 360000, 18000, 0, 0, 0, 0}, {1, 40, 98000, 0, 0, 4500, 1200, 0}, {2, 10, 25000, 0, 0, 0, 0, 0}}},
      {false, 13, 5102, {{0, 30, 135000, 6750, 2500, 0, 0, 0}, {3, 12.5, 47500, 0, 0, 0, 0, 1900}}},
      {false, 21, 6102, {{1, 25, 81250, 0, 0, 3800, 950, 0}, {3, 4.25, 16150, 800, 0, 0, 0, 0}}},
  };
  int numero = 88100;
  for (const DocumentoOutros& d : docs) {
    const String lado = d.Entrada ? "ENT" : "SAI";
    // Entries and exits have separate key sequences, so the maximum is read on the document's own
    // side. It is read again for each document because the second sale must see the key the first
    // one took.
    std::unique_ptr<TnClientDataSet> k(conn.ExecuteQuery("select max(CHAVELCTOFIS" + lado + ") as K from LCTOFIS" +
                                                         lado + " where CODIGOEMPRESA = 1"));
    const int64_t chave = k->FieldByName("K")->AsLargeInt() + 1;
    const TDateTime data = Day(2027, 1, d.Dia);
    Cents contabil = 0;
    // The header is the sum of the items' net amounts. For the purchase: 3420.00 + 1037.00 +
    // 250.00 = 4707.00.
    for (const ItemOutros& i : d.Itens)
      contabil += i.Total - i.Desconto + i.Despesa + i.Frete + i.Seguro - i.NaoTributado;
    std::vector<String> colunas = {"CODIGOEMPRESA", "CHAVELCTOFIS" + lado, "CODIGOESTAB", "CODIGOPESSOA",
                                   "SIGLAESTADO",   "DATALCTOFIS",         "NUMERONF",    "ESPECIENF",
                                   "SERIENF",       "VALORCONTABIL",       "CANCELADA",   "CDMODELO"};
    // Integer division leaves the first digit: 6102 / 1000 is 6, while 5102 gives 5 and 1102 gives
    // 1.
    const bool interestadual = d.Cfop / 1000 == 6;
    std::vector<Variant> valores = {1,
                                    chave,
                                    3,
                                    interestadual ? fora : local,
                                    String(interestadual ? "RJ" : "SC"),
                                    data,
                                    ++numero,
                                    String("NFE"),
                                    String("1"),
                                    Money(contabil),
                                    String("0"),
                                    String("55")};
    // Only the exits get this column. Names and values are matched by position, so both lists must
    // grow together.
    if (!d.Entrada) {
      colunas.push_back("CONTRIBUINTE");
      valores.push_back(String("1"));
    }
    Inserter(conn, "LCTOFIS" + lado, colunas).Add(valores);
    // Computed on the total, while the items round their own 12 %. The two agree because each
    // item's tax comes to whole cents: 410.40 + 124.44 + 30.00 = 564.84, which is 12 % of 4707.00.
    // Amounts that leave fractions of a cent could make them differ.
    const Cents icms = PercentOf(contabil, 12);
    Inserter(conn, "LCTOFIS" + lado + "CFOP",
             {"CODIGOEMPRESA", "CHAVELCTOFIS" + lado, "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB",
              "DATALCTOFIS", "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO",
              "VALOREXVALORADICIONAL"})
        .Add({1, chave, d.Cfop, 1, 12.0, 3, data, Money(contabil), Money(contabil), Money(icms), 0.0, 0.0, 0.0});
    Inserter itens(conn, "LCTOFIS" + lado + "PRODUTO",
                   {"CODIGOEMPRESA",
                    "CHAVELCTOFIS" + lado,
                    "SEQ",
                    "CODIGOESTAB",
                    "DATALCTOFIS",
                    "CODIGOPRODUTO",
                    "CODIGOCFOP",
                    "QUANTIDADE",
                    "VALORUNITARIO",
                    "VALORTOTAL",
                    "VALORDESCONTO",
                    "VALORDESPESA",
                    "VLRFRETE",
                    "VLRSEGURO",
                    "ABATNAOTRIB",
                    "ALIQICMS",
                    "BASECALCULOICMS",
                    "VALORICMS",
                    "ALIQIPI",
                    "BASECALCULOIPI",
                    "VALORIPI",
                    "ISENTASIPI",
                    "OUTRASIPI",
                    "BASECALCULOSUBTRIBUT",
                    "VALORSUBTRIBUT",
                    "CSTICMS"});
    int seq = 0;
    for (const ItemOutros& i : d.Itens) {
      // Must stay the same formula as the header's sum, or the items no longer add up to the ICMS
      // line.
      const Cents base = i.Total - i.Desconto + i.Despesa + i.Frete + i.Seguro - i.NaoTributado;
      // The unit price is the gross total over the quantity, before discount and charges: 16150
      // cents over 4.25 units gives 38.00. The quantity therefore cannot be zero.
      itens.Add({1,
                 chave,
                 ++seq,
                 3,
                 data,
                 codigos[static_cast<size_t>(i.Produto)],
                 d.Cfop,
                 i.Quantidade,
                 static_cast<double>(i.Total) / 100.0 / i.Quantidade,
                 Money(i.Total),
                 Money(i.Desconto),
                 Money(i.Despesa),
                 Money(i.Frete),
                 Money(i.Seguro),
                 Money(i.NaoTributado),
                 12.0,
                 Money(base),
                 Money(PercentOf(base, 12)),
                 0.0,
                 0.0,
                 0.0,
                 0.0,
                 0.0,
                 0.0,
                 0.0,
                 String("000")});
    }
  }
}

}  // namespace fisdb::demo
