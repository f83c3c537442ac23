// The demo office's part for the Simples Nacional payroll analysis: the payroll of company 4's delicatessen (4/1)
// for January to March 2026, with a dismissal in February, and the DAS of each month split by tax (sheet "DAS" of
// the Simples Nacional totals, the CPP being operation 5) from the Simples the closing map owes; the DAS of March of
// company 3's establishments (under the Simples Nacional from 15 March), whose payroll the municipal part wrote;
// companies 3 and 4 in payroll processing group 1. It adds rows only, from a random stream of its own.
#include <memory>
#include <utility>
#include <vector>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

// The share of each tax of the DAS, in per cent: commerce (company 4) and services (company 3).
struct Parte {
  int Codigo;
  const char* Descricao;
  double Comercio, Servicos;
};
constexpr Parte kPartes[] = {{1, "IRPJ", 5.5, 4.0},          {2, "CSLL", 3.5, 3.5},  {3, "COFINS", 12.74, 12.82},
                             {4, "PIS/PASEP", 2.76, 2.78}, {5, "CPP", 41.5, 43.4}, {6, "ICMS", 34.0, 0.0},
                             {7, "ISS", 0.0, 33.5}};

}  // namespace

void FederalPayroll(TnDMConexao& conn, int /*scale*/) {
  Rng rng(20261240);
  Inserter folha(conn, "FOLHAFUNCIONARIO",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "COMPETENCIA", "FPAQTDFUNATU", "FPAQTDDIRATU", "FPATOTALFOLHA",
                  "SALCONTRIB", "VALORINSS", "VALORFGTS", "VALORFGTSMULTARESCISAO"});
  for (int m = 1; m <= 3; ++m) {
    const int funcionarios = m == 3 ? 5 : 6;
    const Cents salarios = funcionarios * 215000 + rng.Int(0, 49999);
    folha.Add({4, 1, Day(kDemoYear, m, 1), funcionarios, 1, Money(salarios + 350000), Money(salarios),
               Money(PercentOf(salarios, 9)), Money(PercentOf(salarios, 8)), Money(m == 2 ? 137600 : 0)});
  }

  Inserter das(conn, "TOTALFEDERAL",
               {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "FICHA", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS",
                "DESCRICAO", "VALOR1"});
  auto dividir = [&](int empresa, int estab, TDateTime mes, Cents total, bool servicos) {
    std::vector<std::pair<const Parte*, Cents>> partes;
    Cents soma = 0;
    for (const Parte& p : kPartes) {
      const double taxa = servicos ? p.Servicos : p.Comercio;
      if (taxa == 0) continue;
      partes.push_back({&p, PercentOf(total, taxa)});
      soma += partes.back().second;
    }
    // The last share takes the rounding.
    partes.back().second += total - soma;
    for (const auto& [p, v] : partes)
      das.Add({empresa, estab, 33, "DAS", mes, p->Codigo, p->Codigo, p->Descricao, Money(v)});
  };
  for (int m = 1; m <= 3; ++m) {
    const TDateTime mes = Day(kDemoYear, m, 1);
    std::unique_ptr<TnClientDataSet> devido(Nutildb::ExecutarSQL(
        "select VALOR2 from TOTALFEDERAL where CODIGOEMPRESA = 4 and CODIGOESTAB = 1 and TIPOIMPOSTO = 33 and "
        "FICHA = 'APURACAO' and DATATOTAL = :d and DESCRICAO = 'Total do Simples Nacional devido'",
        VarArrayOf({mes}), true, true, -1, "", &conn));
    if (devido->IsEmpty()) continue;
    dividir(4, 1, mes, std::llround(devido->Fields(0)->AsFloat() * 100), false);
  }
  for (int estab : {1, 2}) dividir(3, estab, Day(kDemoYear, 3, 1), rng.Int(380000, 620000), true);

  Inserter grupo(conn, "GRUPOPROCEMPRESA", {"CODIGOGRUPOPROC", "CODIGOEMPRESA"});
  grupo.Add({1, 3});
  grupo.Add({1, 4});
}

}  // namespace fisdb::demo
