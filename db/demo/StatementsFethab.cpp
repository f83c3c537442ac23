// The demo rows of the MT FETHAB statement: Cuiabá (1/8) assesses FETHAB (its MT option's FETHAB columns) with the
// UPF of MT as its currency, and records FETHAB lines on documents of its March: entries and exits within the state
// and to other states, some exits paid at the act. Quantities in kilograms.
#include <memory>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

void StatementsFethab(TnDMConexao& conn, int scale) {
  (void)scale;
  constexpr int kEmpresa = 1, kEstab = 8, kUpf = 30;
  Inserter(conn, "MOEDA", {"CODIGOMOEDA", "NOMEMOEDA", "SIMBOLOMOEDA", "NUMERODECIMAL", "TIPOCOTACAO"})
      .Add({kUpf, "UPF-MT", "UPF", 4, 2});
  // The FETHAB columns of the option in force since 2024, which nothing else reads: a new dated row would show its
  // date wherever the option is printed (the closing map's MT line).
  conn.ExecSQL(
      "update OPCAOICMSMT set APURAFETHAB = '1', CODIGOMOEDAFETHAB = :m where CODIGOEMPRESA = :e and "
      "CODIGOESTAB = :s",
      VarArrayOf({kUpf, kEmpresa, kEstab}));
  Inserter fethab(conn, "TOTALICMSFETHAB",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "DATA", "NUMERONF", "CODIGOPRODUTO", "DESTINACAO", "QUANTIDADE",
                   "PERCENTUAL", "VALORUPF", "VALOR", "PAGOATO"});
  const double upf = 236.8752;
  Rng rng(20260731);
  struct Produto {
    int Codigo;
    double Percentual;
  };
  const Produto produtos[] = {{101, 1.5}, {102, 1.5}, {401, 9.0}};
  for (const bool entrada : {true, false}) {
    const String lado = entrada ? "ENT" : "SAI";
    std::unique_ptr<TnClientDataSet> docs(conn.ExecuteQuery(
        "select DATALCTOFIS, NUMERONF, SIGLAESTADO from LCTOFIS" + lado +
        " where CODIGOEMPRESA = 1 and CODIGOESTAB = 8 and CANCELADA = '0' and DATALCTOFIS between '2026-03-01' and "
        "'2026-03-31' order by DATALCTOFIS, NUMERONF"));
    int feitos = 0;
    for (docs->First(); !docs->Eof() && feitos < (entrada ? 3 : 6); docs->Next(), ++feitos) {
      const Produto& p = produtos[feitos % 3];
      const int destino = (entrada ? 1 : 5) + (docs->FieldByName("SIGLAESTADO")->AsString() == "MT" ? 0 : 1);
      const double quantidade = rng.Int(5, 40) * 500.0;
      const double valor = std::round(quantidade / 1000 * upf * p.Percentual / 100 * 100) / 100;
      fethab.Add({kEmpresa, kEstab, docs->FieldByName("DATALCTOFIS")->AsDateTime(),
                  docs->FieldByName("NUMERONF")->AsInteger(), p.Codigo, destino, quantidade, p.Percentual, upf, valor,
                  !entrada && feitos % 2 == 0 ? "1" : "0"});
    }
  }
}

}  // namespace fisdb::demo
