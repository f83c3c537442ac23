// The demo office's part for the tax-regime option list: the names of the options' classifications the office keeps
// (ENQUADRAMENTOIMPOSTO), the tax codes the Simples options pay under (columns only this list reads) and an older
// presumed-profit option of company 2, as a micro-enterprise paying IRPJ under its own code, dated before the one in
// force, so that the list with every row shows how the option changed. Rows in force at any date of 2025 and 2026
// stay as they were.
#include "db/Database.h"
#include "db/DemoKit.h"

namespace fisdb::demo {

void TaxOptions(TnDMConexao& conn, int /*scale*/) {
  Inserter nomes(conn, "ENQUADRAMENTOIMPOSTO", {"TIPOIMPOSTO", "REGIME", "PORTE", "QUALIFICADOR", "DESCRICAO"});
  nomes.Add({30, 0, 1, "", "Microempresa"});
  nomes.Add({30, 0, 2, "", "Empresa de Pequeno Porte"});
  nomes.Add({31, 0, 1, "", "Microempresa"});
  nomes.Add({31, 0, 2, "", "Empresa de Pequeno Porte"});
  nomes.Add({31, 0, 3, "", "Demais empresas"});
  nomes.Add({1, 1, 2, "", "Regime normal - empresa de pequeno porte"});
  nomes.Add({1, 1, 3, "", "Regime normal - demais empresas"});
  nomes.Add({1, 1, 2, "SP", "RPA - empresa de pequeno porte"});
  nomes.Add({1, 1, 3, "SP", "RPA - Regime Periódico de Apuração"});
  nomes.Add({2, 0, 0, "", "Movimento econômico"});
  nomes.Add({2, 1, 0, "", "Estimativa fixa"});

  // The codes of the Simples payments: the federal Simples (DARF-Simples) and the Simples Nacional (DAS).
  conn.ExecSQL("update OPCAOSIMPLESFEDERAL set CODIGOIMPOSTO = 6106, VARIACAOIMPOSTO = 1", Variant());
  conn.ExecSQL("update OPCAOSSIMPLESFEDERAL set CODIGOIMPOSTO = 4116, VARIACAOIMPOSTO = 1 where "
               "APURASSIMPLESFEDERAL = '1'",
               Variant());

  Inserter presumido(
      conn, "OPCAOLUCROPRESUMIDO",
      {"CODIGOEMPRESA", "DATALUCROPRESUMIDO", "APURALUCROPRESUMIDO", "TIPOEMPRESA", "PERIODOAPUIRPJCSLL",
       "CODIGOIMPOSTOPISFAT", "VARIACAOIMPOSTOPISFAT", "CODIGOIMPOSTOCOFINSFAT", "VARIACAOIMPOSTOCOFINSFAT",
       "CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL", "CODIGOIMPOSTOIRPJ", "VARIACAOIMPOSTOIRPJ", "CODIGOIMPOSTOIRPJME",
       "VARIACAOIMPOSTOIRPJME"});
  presumido.Add({2, Day(2023, 1, 1), "1", 1, 1, 8109, 1, 2172, 1, 2372, 1, 2089, 1, 3373, 1});
}

}  // namespace fisdb::demo
