// The stock books' tests: the services books' fixture database with the book control of type 4, products and the
// rows a test adds: entry and exit documents with their item lines, stock counts and the settings the books read
// (SQLite, and PostgreSQL when FISREP_TEST_PG is set).
#pragma once

#include "reports/books/common/testing/ServicesBookFixture.h"

namespace booktest {

// An item line: its document's side, date and number, the product, quantity and values.
struct ItemEstoque {
  // Serves as document key and as document number. Entries and exits go to separate tables, so one
  // key can be used once on each side.
  int64_t Chave;
  const char* Data;  // yyyy-mm-dd
  bool Entrada = true;
  int Produto = 1;
  double Quantidade = 1;
  // Written both as the document's total and as the item's total; Ipi is not added to either.
  double Valor = 10;
  double Ipi = 0;
  const char* Serie = "1";
  const char* SubSerie = nullptr;
  // The default suits an entry; an exit has to set 5102, the other code Preparar registers.
  int Cfop = 1102;
  int Estab = 1;
  // Sets only the document's flag: quantity and values stay as given, unlike Nota, which zeroes a
  // cancelled note.
  bool Cancelado = false;
};

class StockBookTest : public ServicesBookTest {
 protected:
  void SetUp() override {
    ServicesBookTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it is checked again before any
    // insert.
    if (IsSkipped()) return;
    Preparar(1);
    // One reference is longer than the 15 characters a heading shows and the other shorter, so
    // both cases can be printed.
    Exec(
        "insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM, UNIDADE, REFERENPRODUTO, "
        "TIPOESTOQUE) values (1, 1, 'PARAFUSO SEXTAVADO', '73181500', 'UN', 'REF-PARAFUSO-0001-XYZ', '00'), "
        "(1, 2, 'PORCA', '73181600', 'CX', 'P2', '00')");
  }

  // SetUp does this for establishment 1. For another one, call Estabelecimento first and then
  // this, before adding its items.
  void Preparar(int estab) {
    Exec(
        "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
        "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, :e, 4, '0', 0, 500, 'Folha', "
        "1, 1)",
        {estab});
    for (int cfop : {1102, 5102})
      Exec(
          "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values (1, :e, "
          ":c, 'Compra ou venda', 0, :conta)",
          {estab, cfop, cfop < 5000 ? "1.1.3.01" : "3.1.1.01"});
  }
  // Inserts a settings row instead of updating one, so call it once per establishment.
  void CasasDecimais(int casas, int estab = 1) {
    Exec("insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB, QTDECASADECIMAL) values (1, :e, :c)", {estab, casas});
  }

  // Writes one document holding a single item, whose SEQ is fixed at 1; several items therefore
  // need several keys. The side's suffix completes both table and key column names.
  void Item(const ItemEstoque& i) {
    const String lado = i.Entrada ? "ENT" : "SAI";
    // Only exits have CONTRIBUINTE, filled with a literal in the same position, so both sides
    // share one parameter list in the same order.
    Exec("insert into LCTOFIS" + lado + " (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF, ESPECIENF, SERIENF, SUBSERIENF, " +
             (i.Entrada ? "" : "CONTRIBUINTE, ") + "VALORCONTABIL, CANCELADA) values (1, :k, :e, 1, 'SC', :d, :n, 'NF', :s, :ss, " +
             (i.Entrada ? "" : "'1', ") + ":v, :c)",
         {i.Chave, i.Estab, Data(i.Data), i.Chave, i.Serie ? Variant(i.Serie) : Null,
          i.SubSerie ? Variant(i.SubSerie) : Null, i.Valor, i.Cancelado ? "1" : "0"});
    Exec("insert into LCTOFIS" + lado + "PRODUTO (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, "
             "VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, "
             "ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI, BASECALCULOSUBTRIBUT, VALORSUBTRIBUT) values "
             "(1, :k, 1, :e, :d, :p, :cfop, :q, 0, :v, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :ipi, 0, 0, 0, 0)",
         {i.Chave, i.Estab, Data(i.Data), i.Produto, i.Cfop, i.Quantidade, i.Valor, i.Ipi});
  }
  // Records a counted quantity with value 0.
  void Contagem(int produto, const char* data, double quantidade, int estab = 1) {
    Exec(
        "insert into ESTOQUEPRODUTO (CODIGOEMPRESA, CODIGOESTAB, CODIGOPRODUTO, DATASALDO, QUANTIDADE, VALOR) values "
        "(1, :e, :p, :d, :q, 0)",
        {estab, produto, Data(data), quantidade});
  }

  // Cuts by position, so month and day need their leading zeros; the runtime's date format plays
  // no part.
  static Variant Data(const char* iso) {
    const String s(iso);
    return Variant(EncodeDate(StrToInt(s.substr(0, 4)), StrToInt(s.substr(5, 2)), StrToInt(s.substr(8, 2))));
  }
};

// The movement lines: "number|series|date|account|cfop|origin|kind|quantity|value|ipi|balance".
inline Lista LinhasEstoque(const std::vector<RecordedEvent>& secoes) {
  Lista out;
  for (const RecordedEvent& s : secoes) {
    // Only section 10 is kept, in the order received. Neither owner nor drawing pass is checked
    // here, so the caller chooses which events to hand over.
    if (s.Number != 10) continue;
    String l;
    for (const char* n : {"pNumeroNF", "pSerieNF", "pDataLctoFis", "pContaCtb", "pCodigoCFOP", "pOrigem", "pTipoEstoque",
                          "pQuantidade", "pValor", "pValorIPI", "pSaldo"})
      l += (l.empty() ? "" : "|") + s.Value(n);
    out.push_back(l);
  }
  return out;
}

}  // namespace booktest
