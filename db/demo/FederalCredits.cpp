// The demo office's PIS and COFINS credit balances: company 1 (under real profit) for January to March 2026, as the
// EFD-Contribuições controls them and as the Lucro Real assessment keeps them: per tax its own credits of the
// month's acquisitions (101) and of the fixed assets (104), and a credit inherited from a merged company
// (ORIGCRED 2 with the successor's CNPJ), each carried from month to month; the balances of the two sources are the
// same rows.
// It adds rows only, from a random stream of its own.
#include "db/Database.h"
#include "db/DemoKit.h"

namespace fisdb::demo {

void FederalCredits(TnDMConexao& conn, int /*scale*/) {
  Rng rng(4203);
  const std::vector<String> colunas = {"CODIGOEMPRESA", "SEQ", "IMPOSTO", "CODCRED", "PERAPUCRED", "ORIGCRED",
                                       "CNPJSUC", "VLCREDAPU", "VLCREDEXTAPU", "VLTOTCREDAPU", "VLCREDDESCPAANT",
                                       "VLCREDPERPAANT", "VLCREDDCOMPPAANT", "SDCREDDISPEFD", "VLCREDDESCEFD",
                                       "VLCREDPEREFD", "VLCREDDCOMPEFD", "VLCREDTRANS", "VLCREDOUT", "SLDCREDFIM"};
  auto com = [&](const char* data) {
    std::vector<String> c = colunas;
    c.insert(c.begin() + 1, data);
    return c;
  };
  Inserter efd(conn, "EFDSALDOCOMPCRED", com("DATATOTAL"));
  Inserter lr(conn, "TOTALLUCROREALCREDSPED", com("DATALCTOFIS"));
  const String sucedida = Cnpj("40718236", 1);
  struct Credito {
    int Imposto, Codigo, Origem;
    Cents Saldo;  // brought into January
  };
  // PIS (15) and COFINS (16) at 1.65% and 7.6% of the same acquisitions.
  std::vector<Credito> creditos = {{15, 101, 1, 0}, {15, 104, 1, 0}, {15, 101, 2, 0},
                                   {16, 101, 1, 0}, {16, 104, 1, 0}, {16, 101, 2, 0}};
  const Cents herdadoPis = rng.Int(180000, 260000);
  creditos[2].Saldo = herdadoPis;
  creditos[5].Saldo = PercentOf(herdadoPis, 7.6 / 1.65 * 100.0);
  int seq = 0;
  for (int m = 1; m <= 3; ++m) {
    const TDateTime mes = Day(kDemoYear, m, 1);
    const Cents aquisicoes = rng.Int(30000000, 42000000), ativo = rng.Int(2000000, 3500000);
    for (Credito& c : creditos) {
      const double aliquota = c.Imposto == 15 ? 1.65 : 7.6;
      // Own credits are assessed in the month; the inherited one is the merged company's, assessed before.
      const Cents apurado = c.Origem == 2 ? 0 : PercentOf(c.Codigo == 101 ? aquisicoes : ativo, aliquota);
      const Cents disponivel = c.Saldo + apurado;
      const Cents descontado = disponivel * rng.Int(40, 70) / 100;
      const Cents saldo = disponivel - descontado;
      const TDateTime periodo = c.Origem == 2 ? Day(kDemoYear - 1, 10, 1) : mes;
      const Variant cnpj = c.Origem == 2 ? Variant(sucedida) : Variant(Null);
      ++seq;
      for (Inserter* t : {&efd, &lr})
        t->Add({1, mes, seq, c.Imposto, c.Codigo, periodo, c.Origem, cnpj, Money(apurado), Money(0), Money(apurado),
                Money(0), Money(0), Money(0), Money(disponivel), Money(descontado), Money(0), Money(0), Money(0),
                Money(0), Money(saldo)});
      c.Saldo = saldo;
    }
  }
}

}  // namespace fisdb::demo
