// The simplified services book over one establishment with many service notes in a quarter: makes an SQLite office
// whose January to March hold N notes (one ISSQN line each, at two rates, one in two hundred cancelled, assessed
// month by month), then, with the totals module's results in memory and in a work file, times the module alone
// (its three months) and the whole book printed to text, as the runner prints it, and checks that both modes print
// the same text. Prints the notes, the seconds of each, the pages and the peak memory.
//
//   servicebook_bench [NOTES] [REPEAT]        (default 100000 notes, 2 repetitions; the files go to /tmp)
#include <climits>
#include <cstdio>
#include <sstream>

#include "bench/BenchHost.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/tot/ListarLctoFisTotal.h"

namespace {

using bench::Clock;
using bench::Since;
using namespace fisdb::demo;

void Office(TnDMConexao& conn, int notes) {
  conn.StartTransaction(1, true, false);
  conn.ExecSQL("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('SC', 'Santa Catarina', '1')");
  conn.ExecSQL("insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('SC', 4205407, 'Florianópolis')");
  conn.ExecSQL(
      "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) "
      "values (1, 'SERVICOS DE TESTE LTDA', 2, '12345678000195', '2020-01-01', '2100-12-31')");
  conn.ExecSQL(
      "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRMUNIC, "
      "CODIGOATIVMUNIC, DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 1, 'MATRIZ', 'MATRIZ', 2, "
      "'12345678000195', '445501', '1.04', '2020-01-01', '2100-12-31', 'SC', 4205407)");
  conn.ExecSQL(
      "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO, "
      "CODIGOMUNIC) values (1, 'TOMADOR LTDA', 2, '11111111000101', '0', '0', 'SC', 4205407)");
  conn.ExecSQL(
      "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (1, 1, 5933, "
      "'Prestação de serviço tributado pelo ISSQN', 0)");
  conn.ExecSQL(
      "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
      "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, 1, 9, '0', 0, 5000, 'Folha', 1, "
      "1)");
  Inserter periodo(conn, "PERIODOAPURADOFIS",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "DATAINICIAL", "DATAFINAL"});
  for (int m = 1; m <= 3; ++m) periodo.Add({1, 1, 2, Day(2026, m, 1), Day(2026, m, DaysInMonth(2026, m))});
  Inserter doc(
      conn, "LCTOFISSAI",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "CODIGOMUNIC", "DATALCTOFIS",
       "NUMERONF", "NUMERONFFINAL", "ESPECIENF", "SERIENF", "CDMODELO", "CONTRIBUINTE", "VALORCONTABIL", "CANCELADA"});
  Inserter linha(
      conn, "LCTOFISSAICFOP",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB", "DATALCTOFIS",
       "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
  Rng rng(32);
  // Notes in date order, numbered in sequence, so that the day lines show ranges broken by the other rate.
  for (int i = 0; i < notes; ++i) {
    const int dia = 1 + static_cast<int>(static_cast<int64_t>(i) * 90 / notes);
    const int mes = dia <= 31 ? 1 : dia <= 59 ? 2 : 3;
    const TDateTime data = Day(2026, mes, dia <= 31 ? dia : dia <= 59 ? dia - 31 : dia - 59);
    const bool cancelada = i % 200 == 199;
    const Cents valor = cancelada ? 0 : rng.Int(5000, 800000);
    const double aliq = cancelada ? 0.0 : i % 3 == 0 ? 2.0 : 5.0;
    doc.Add({1, Variant(static_cast<int64_t>(i + 1)), 1, 1, "SC", 4205407, data, 1000 + i, Null, "NFS", "1", "99", "0",
             Money(valor), cancelada ? "1" : "0"});
    linha.Add({1, Variant(static_cast<int64_t>(i + 1)), 5933, 3, aliq, 1, data, Money(valor), Money(valor),
               Money(PercentOf(valor, aliq)), Money(0), Money(0), Money(0)});
  }
  conn.CommitAll(1);
}

}  // namespace

int main(int argc, char** argv) {
  const int notes = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int repeat = argc > 2 ? std::atoi(argv[2]) : 2;
  bench::ScratchOffice office("servicebook_bench");
  auto t0 = Clock::now();
  Office(office.Conn(), notes);
  std::printf("office: %d service notes in January to March (%.2f s)\n", notes, Since(t0));

  String texto[2];
  for (int r = 0; r < repeat; ++r)
    for (int modo = 0; modo < 2; ++modo) {
      // Memory: no period reaches the threshold; work file: every period does.
      TnFisDPListarLctoFisTotal::SetWorkFileThreshold(modo == 0 ? INT_MAX : 1);
      std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPListarLctoFisTotal"));
      auto* m = As<TnFisDPListarLctoFisTotal>(c.get());
      for (const auto& [n, v] :
           {std::pair{"pEntrada", "0"}, std::pair{"pSaida", "1"}, std::pair{"pListarISS", "1"},
            std::pair{"pTipoTotal", "0"}, std::pair{"pCodigoEmpresa", "1"}, std::pair{"pCodigoEstab", "1"}})
        m->Params()->Param(n)->SetAsString(v);
      t0 = Clock::now();
      int linhas = 0;
      for (const char* periodo : {"01/01/2026|31/01/2026", "01/02/2026|28/02/2026", "01/03/2026|31/03/2026"}) {
        const String p(periodo);
        m->Params()->Param("pDataInicial")->SetAsString(p.substr(0, 10));
        m->Params()->Param("pDataFinal")->SetAsString(p.substr(11));
        m->Executar();
        linhas += m->cdsImposto()->RecordCount();
      }
      const bool arquivo = m->UsaSQLite();
      const double modulo = Since(t0);
      c.reset();

      t0 = Clock::now();
      std::ostringstream out;
      const int pages = bench::PrintToText(
          "SimplifiedServiceBook",
          {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}}, out);
      std::printf("run %d, %s: module %.3f s (%d tax lines in 3 months), book to text %.3f s, %d pages, peak %ld MB\n",
                  r + 1, arquivo ? "work file" : "memory", modulo, linhas, Since(t0), pages, bench::PeakKb() / 1024);
      texto[modo] = out.str();
    }
  std::printf("both modes print the same text: %s\n", texto[0] == texto[1] ? "yes" : "NO");
  return texto[0] == texto[1] ? 0 : 1;
}
