// The MG RET presumed-credit conference over one establishment with many items in a month: makes an SQLite office
// whose March holds N item lines (three quarters outputs, one quarter entries, two products per document, every
// item with its incentive's complement, two incentives: one by product, one by NCM prefix), then times the
// conference printed to text, as the runner prints it. Prints the items, the seconds, the pages and the peak memory.
//
//   retmg_bench [ITEMS] [REPEAT]        (default 100000 items, 2 repetitions; the file goes to /tmp)
#include <cstdio>
#include <sstream>

#include "bench/BenchHost.h"
#include "db/DemoKit.h"

namespace {

using bench::Clock;
using bench::Since;
using namespace fisdb::demo;

// Everything goes into one transaction: the fixed rows first, then all the exits, then all the
// entries. The values given to an Inserter's Add must stand in the order of its column list, so a
// column added to a list needs its value at the same place in the matching Add.
void Office(TnDMConexao& conn, int itens) {
  conn.StartTransaction(1, true, false);
  // The two products take different routes to their incentive. Product 1 is named by code under
  // incentive 0. Product 2 has NCM 84713012, which begins with the prefix 8471 of incentive 1,
  // while product 1's 85285200 does not.
  for (const char* sql : {
           "insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL, REGIAO) values ('MG', 'Minas Gerais', '1', 'SE')",
           "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('MG', 3106200, 'Belo Horizonte')",
           "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) "
           "values (1, 'INFORMATICA DE TESTE LTDA', 2, '12345678000195', '2020-01-01', '2100-12-31')",
           "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, "
           "DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 1, 'MATRIZ', 'MATRIZ', 2, "
           "'12345678000195', '2020-01-01', '2100-12-31', 'MG', 3106200)",
           "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, "
           "SIGLAESTADO) values (1, 'CLIENTE LTDA', 2, '11111111000101', '0', '1', 'MG')",
           "insert into OPCAOICMSMG (CODIGOEMPRESA, CODIGOESTAB, DATAICMSMG, APURAICMSMG, REGIMEESPECIALAUTOMATIZADO) "
           "values (1, 1, '2025-01-01', '1', 2)",
           "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values "
           "(1, 1, 1, '2026-03-01', '2026-03-31')",
           "insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM) values (1, 1, 'Monitor', "
           "'85285200'), (1, 2, 'Notebook', '84713012')",
           "insert into CFGAUTORETMG (CODIGOEMPRESA, CODIGOESTAB, CODIGOINCENTIVO, DESCRINCENTIVO, DATAINICIO) values "
           "(1, 1, 0, 'Monitores', '2025-01-01'), (1, 1, 1, 'Computadores', '2025-01-01')",
           "insert into CFGAUTORETRELACREGPROMG (CODIGOEMPRESA, CODIGOESTAB, CODIGOINCENTIVO, CODIGOPRODUTO, "
           "REGRACALCULOFIS) values (1, 1, 0, 1, 'BASECALCULOICMS')",
           "insert into CFGAUTORETRELACREGNCMMG (CODIGOEMPRESA, CODIGOESTAB, CODIGOINCENTIVO, CODIGONCM, "
           "REGRACALCULOFIS) values (1, 1, 1, '8471', 'VALORTOTAL - VALORDESCONTO + VLRFRETE')",
           "insert into CFGAUTORETCOMPLMG (CODIGOEMPRESA, CODIGOESTAB, CODIGOINCENTIVO, CODIGOOPERACAOESTDEB, "
           "CODIGOOPERACAOESTCRED) values (1, 1, 0, 501, 502), (1, 1, 1, 511, 512)",
           "insert into CFGAUTORETCOMPLMGDET (CODIGOEMPRESA, CODIGOESTAB, CODIGOINCENTIVO, SEQ, NATUREZASAIDA, "
           "NATUREZAENTRADA, CST, ALIQICMS, CONTRIBUINTEICMS, ALIQRECOLHIMENTOEFETIVO) values (1, 1, 0, 1, 5102, "
           "1102, '000', 18, 2, 3), (1, 1, 1, 1, 5102, 1102, '000', 18, 2, 2.5)"})
    conn.ExecSQL(sql);
  // One generator with a constant seed serves both sides, so the entries' amounts depend on how
  // many draws the exits made before them. Another draw in the loop, or the sides swapped, changes
  // the amounts being timed.
  Rng rng(41);
  for (const char* lado : {"SAI", "ENT"}) {
    const String l = lado;
    const bool saida = l == "SAI";
    std::vector<String> colunas = {"CODIGOEMPRESA", "CHAVELCTOFIS" + l, "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO",
                                   "DATALCTOFIS",   "NUMERONF",        "ESPECIENF",   "VALORCONTABIL", "CANCELADA"};
    if (saida) colunas.insert(colunas.end(), {"CONTRIBUINTE", "INDICADORPRESENCA"});
    Inserter doc(conn, "LCTOFIS" + l, colunas);
    Inserter item(conn, "LCTOFIS" + l + "PRODUTO",
                  {"CODIGOEMPRESA", "CHAVELCTOFIS" + l, "SEQ", "CODIGOESTAB", "DATALCTOFIS", "CODIGOPRODUTO",
                   "CODIGOCFOP", "QUANTIDADE", "VALORUNITARIO", "VALORTOTAL", "VALORDESCONTO", "VALORDESPESA",
                   "VLRFRETE", "VLRSEGURO", "ABATNAOTRIB", "ALIQICMS", "BASECALCULOICMS", "VALORICMS", "ALIQIPI",
                   "BASECALCULOIPI", "VALORIPI", "ISENTASIPI", "OUTRASIPI", "BASECALCULOSUBTRIBUT", "VALORSUBTRIBUT",
                   "CSTICMS"});
    Inserter compl_(conn, "LCTOFIS" + l + "COMPL",
                    {"CODIGOEMPRESA", "CHAVELCTOFIS" + l, "CODIGOOPERACAOFIS", "SEQ", "CODIGOESTAB", "DATALCTOFIS",
                     "VALORCOMPL", "CODIGOPRODUTO"});
    // Two items go to a document and the integer divisions drop remainders. 100000 items give
    // 37500 exits and 12500 entries; 10 items give 3 exits and 1 entry, which is 8 items.
    const int documentos = (saida ? itens * 3 / 4 : itens / 4) / 2;
    for (int d = 1; d <= documentos; ++d) {
      // Spreads the documents over the month in key order. With 37500 of them, d = 1 falls on day
      // 1 and d = 37500 on 1 + 30 = 31. With no documents the loop body is not entered, so the
      // division by zero is not reached.
      const TDateTime data = Day(2026, 3, 1 + (d - 1) * 31 / documentos);
      Cents total = 0;
      for (int seq = 1; seq <= 2; ++seq) {
        const Cents valor = rng.Int(10000, 900000), frete = rng.Chance(30) ? rng.Int(100, 5000) : 0;
        // seq is also the product code, so the first item is product 1 and the second product 2.
        // Freight enters the ICMS base: 1000.00 of goods with 10.00 of freight give a base of
        // 1010.00 and 181.80 of ICMS at 18%.
        item.Add({1, Variant(static_cast<int64_t>(d)), seq, 1, data, seq, saida ? 5102 : 1102, 1, Money(valor),
                  Money(valor), Money(0), Money(0), Money(frete), Money(0), Money(0), 18.0, Money(valor + frete),
                  Money(PercentOf(valor + frete, 18)), 0.0, Money(0), Money(0), Money(0), Money(0), Money(0), Money(0),
                  "000"});
        // The operation must be one that CFGAUTORETCOMPLMG ties to the item's incentive: exits use
        // 501 and 511, entries 502 and 512, the second of each pair for product 2. The amount is
        // 3% of the goods without freight.
        compl_.Add({1, Variant(static_cast<int64_t>(d)), (saida ? 501 : 502) + (seq == 1 ? 0 : 10), seq, 1, data,
                    Money(PercentOf(valor, 3)), seq});
        total += valor + frete;
      }
      std::vector<Variant> v = {1, Variant(static_cast<int64_t>(d)), 1, 1, "MG", data, d, "NF", Money(total), "0"};
      // Matches the two columns added to the exits' list above; both conditions must change
      // together.
      if (saida) v.insert(v.end(), {Variant("1"), Variant(1)});
      // The document comes after its items because its accounting value is their sum, known once
      // the inner loop ends.
      doc.Add(v);
    }
  }
  // Both sides' Inserters have gone out of scope by now, so they are destroyed before the commit.
  conn.CommitAll(1);
}

}  // namespace

int main(int argc, char** argv) {
  const int itens = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int repeat = argc > 2 ? std::atoi(argv[2]) : 2;
  bench::ScratchOffice office("retmg_bench");
  auto t0 = Clock::now();
  Office(office.Conn(), itens);
  std::printf("office: %d items in March (%.2f s)\n", itens, Since(t0));
  // The office is made once and the printing alone repeats, into a new stream and with the clock
  // restarted each time.
  for (int r = 0; r < repeat; ++r) {
    t0 = Clock::now();
    std::ostringstream out;
    const int pages = bench::PrintToText(
        "PresumedCreditRetMGCheck",
        {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/03/2026"}, {"pDataFinal", "31/03/2026"}},
        out);
    std::printf("run %d: conference to text %.3f s, %d pages, peak %ld MB\n", r + 1, Since(t0), pages,
                bench::PeakKb() / 1024);
  }
  return 0;
}
