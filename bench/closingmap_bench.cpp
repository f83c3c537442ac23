// The monthly closing map over one company with many fiscal lines in a month: makes an SQLite office of one
// establishment whose January holds N lines (entries and exits, ICMS, IPI and ST, over some forty CFOPs), then
// times the totals-by-nature module alone (its four passes) and the whole map printed to text with the totals by
// nature, as the runner prints it. Prints the lines, the seconds of each and the pages.
//
//   closingmap_bench [LINES] [REPEAT]        (default 100000 lines, 3 repetitions; the file goes to /tmp)
#include <cstdio>
#include <fstream>

#include "bench/BenchHost.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/tot/ListarLctoFisTotal.h"

namespace {

using bench::Clock;
using bench::Since;
using namespace fisdb::demo;

// Fills the office inside one transaction: the state, company, establishment and option rows
// first, then the CFOPs, then the fiscal lines that refer to them. Lines with an even index become
// entries and those with an odd index exits, so each side gets half.
void Office(TnDMConexao& conn, int lines) {
  conn.StartTransaction(1, true, false);
  conn.ExecSQL("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('SP', 'São Paulo', '1')");
  conn.ExecSQL(
      "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) "
      "values (1, 'EMPRESA DE TESTE LTDA', 2, '12345678000195', '2020-01-01', '2100-12-31')");
  conn.ExecSQL(
      "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRESTAD, "
      "DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 1, 'MATRIZ', 'MATRIZ', 2, '123456789012', "
      "'2020-01-01', '2100-12-31', 'SP', 1)");
  conn.ExecSQL(
      "insert into OPCAOICMSSP (CODIGOEMPRESA, CODIGOESTAB, DATAICMSSP, APURAICMSSP, DEDUZSTEIPI, REGIMEAPURACAO) "
      "values (1, 1, '2025-01-01', '1', '0', 1)");
  conn.ExecSQL(
      "insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI) values (1, 1, "
      "'2025-01-01', 1, 1)");
  Inserter cfop(conn, "CFOP", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI"});
  std::vector<int> entradas, saidas;
  // Four leading digits by eleven bases give 44 codes, 22 to a side. Leading digits 1 and 2 go to
  // the entries and 5 and 6 to the exits: 1 * 1000 + 102 is 1102, an entry, and 5 * 1000 + 102 is
  // 5102, an exit.
  for (int first : {1, 2, 5, 6})
    for (int base : {101, 102, 124, 201, 202, 352, 403, 405, 556, 910, 949}) {
      const int code = first * 1000 + base;
      cfop.Add({1, 1, code, "Natureza de operação " + IntToStr(code), 1});
      (first < 5 ? entradas : saidas).push_back(code);
    }
  const std::vector<String> cols = {"CODIGOEMPRESA",
                                    "@KEY",
                                    "CODIGOCFOP",
                                    "TIPOIMPOSTO",
                                    "ALIQIMPOSTO",
                                    "CODIGOESTAB",
                                    "DATALCTOFIS",
                                    "VALORCONTABIL",
                                    "BASEIMPOSTO",
                                    "VALORIMPOSTO",
                                    "ISENTASIMPOSTO",
                                    "OUTRASIMPOSTO",
                                    "VALOREXVALORADICIONAL",
                                    "CODIGOOPERACAOFIS"};
  // Entries and exits differ only in the name of the key column, so the copy replaces "@KEY",
  // which must stay at position 1. The values given to Add below follow this same column order.
  auto with = [&](const char* key) {
    std::vector<String> c = cols;
    c[1] = key;
    return c;
  };
  Inserter ent(conn, "LCTOFISENTCFOP", with("CHAVELCTOFISENT"));
  Inserter sai(conn, "LCTOFISSAICFOP", with("CHAVELCTOFISSAI"));
  Rng rng(31);
  for (int i = 0; i < lines; ++i) {
    const bool entrada = i % 2 == 0;
    const std::vector<int>& codes = entrada ? entradas : saidas;
    // The upper bound is the size less one, which keeps the pick inside the list.
    const int code = codes[static_cast<size_t>(rng.Int(0, static_cast<int>(codes.size()) - 1))];
    // Of every ten lines eight are of type 1, one of type 10 and one of type 13. The last digit
    // also fixes the side: index 8 is even, so every type 10 line is an entry, and index 9 is odd,
    // so every type 13 line is an exit.
    const int tipo = i % 10 == 9 ? 13 : i % 10 == 8 ? 10 : 1;
    // Amounts are whole cents, from 10.00 to 9000.00. The tax is taken from the same amount at 17
    // percent, in step with the rate of 17.0 stored in the line.
    const Cents valor = rng.Int(1000, 900000);
    // Only type 13 lines carry an operation code; the others store null.
    const Variant operacao = tipo == 13 ? Variant(rng.Int(11396, 11421)) : Variant(Null);
    (entrada ? ent : sai)
        .Add({1, Variant(static_cast<int64_t>(i)), code, tipo, 17.0, 1, Day(2026, 1, rng.Int(1, 31)), Money(valor),
              Money(valor), Money(PercentOf(valor, 17)), Money(0), Money(0), Money(0), operacao});
  }
  conn.CommitAll(1);
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number reads as 0. With 0 repetitions the loop is skipped and only the
  // office line is printed.
  const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int repeat = argc > 2 ? std::atoi(argv[2]) : 3;
  const String out =
      (std::filesystem::temp_directory_path() / ("closingmap_bench_" + std::to_string(getpid()) + ".txt")).string();
  // Must live until the loop ends: the module and the map are run while this office is the host's
  // database.
  bench::ScratchOffice office("closingmap_bench");
  auto t0 = Clock::now();
  Office(office.Conn(), lines);
  std::printf("office: %d lines in January (%.2f s)\n", lines, Since(t0));

  for (int r = 0; r < repeat; ++r) {
    // The module's four passes, as the map runs them.
    std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPListarLctoFisTotal"));
    // The module is created anew in each repetition and owned by c; m is only a typed view of it.
    auto* m = As<TnFisDPListarLctoFisTotal>(c.get());
    for (const auto& [n, v] : {std::pair{"pEntrada", "1"}, std::pair{"pSaida", "1"}, std::pair{"pCodigoEmpresa", "1"},
                               std::pair{"pCodigoEstab", "1"}, std::pair{"pDataInicial", "01/01/2026"},
                               std::pair{"pDataFinal", "31/01/2026"}})
      m->Params()->Param(n)->SetAsString(v);
    t0 = Clock::now();
    int rows = 0;
    for (const char* pass : {"pListarICMS", "pListarISS", "pListarIPI", "pListarSubTribut"}) {
      // Turns on the flag of this pass and sets the other three to "0", so that no flag of the
      // pass before stays on.
      for (const char* p : {"pListarICMS", "pListarISS", "pListarIPI", "pListarSubTribut"})
        m->Params()->Param(p)->SetAsString(String(p) == pass ? "1" : "0");
      m->Executar();
      // Counted after each run of the module, because the next pass runs on the same object.
      rows += m->cdsTotal()->RecordCount();
    }
    const double modulo = Since(t0);

    // The map, printed to text with the totals by nature.
    t0 = Clock::now();
    // Opening truncates the file, so each repetition writes the map from the start.
    std::ofstream file(out);
    const int pages = bench::PrintToText("MonthlyClosingMap",
                                         {{"pCodigoEmpresa", "1"},
                                          {"pCompetInicial", "01/01/2026"},
                                          {"pCompetFinal", "31/01/2026"},
                                          {"pImprimirTotalNatureza", "1"}},
                                         file);
    // The map's time includes loading the plug-in and its layout, not only the printing. The peak
    // is that of the whole process, office filling included, so it cannot fall from one run to the
    // next.
    std::printf("run %d: module %.3f s (%d total rows in 4 passes), map to text %.3f s, %d pages, peak %ld MB\n", r + 1,
                modulo, rows, Since(t0), pages, bench::PeakKb() / 1024);
  }
  std::filesystem::remove(out);
  return 0;
}
