// The demo office's contribution on revenue beside its monthly lines (TOTALFEDERAL, tax kind 45, of company 1 for
// January to March 2026): the exclusions that take each line's revenue down to its base (the resale of goods is no
// part of it), the percentages of revenue, one judicial process suspending part of the contribution and the
// balance of contribution paid in excess carried from month to month. From March the company assesses the
// contribution through the EFD-Reinf (a new option row with the same tax codes). The manufacturing line has its
// detail lines (TIPO 3, under the line's SEQ): the revenue of the head office and of the Porto Alegre branch.
// It adds rows only, from random streams of its own.
#include <algorithm>
#include <cmath>
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

// The month's exclusions, percentages, process and balance from the closing map's lines of the month.
void Totais(TnDMConexao& conn) {
  Rng rng(4204);
  Inserter total(conn, "TOTALCONTPATRONAL",
                 {"CODIGOEMPRESA", "DATATOTAL", "TIPOREGISTRO", "SEQ", "CODIGOOPERACAOFIS", "DESCRICAO", "TIPO",
                  "EXCLUSAO", "VALOR", "PERCENTUAL", "PROCESSOJUDADM", "NUMEROPROC", "CODIGOINDICSUSP", "DECISAO",
                  "CODIGOATIVIDADE", "VALORSUSPENSAO", "SALDOANTERIOR", "SALDOUTILIZADO", "SALDOATUAL"});
  auto linha = [&](TDateTime mes, int tipo, int seq, Variant codigo, Variant descricao, Variant tipoLinha,
                   std::vector<Variant> resto) {
    std::vector<Variant> v = {1, mes, tipo, seq, codigo, descricao, tipoLinha};
    v.insert(v.end(), resto.begin(), resto.end());
    total.Add(v);
  };
  std::unique_ptr<TnClientDataSet> linhas(Nutildb::ExecutarSQL(
      "select DATATOTAL, SEQ, CODIGOOPERACAOFIS, DESCRICAO, TIPO, VALOR1, VALOR2, VALOR3 from TOTALFEDERAL where "
      "CODIGOEMPRESA = 1 and CODIGOESTAB = 1 and TIPOIMPOSTO = 45 and FICHA = 'APURACAO' and DATATOTAL between :a "
      "and :b order by DATATOTAL, SEQ",
      VarArrayOf({Day(kDemoYear, 1, 1), Day(kDemoYear, 3, 31)}), true, true, -1, "", &conn));
  const Variant nulo = Null;
  Cents saldo = rng.Int(1200000, 1500000);  // paid in excess in 2025
  const String processo = "50" + Digits(rng, 5) + "-" + Digits(rng, 2) + ".2025.4.04.7000";
  for (int m = 1; m <= 3; ++m) {
    const TDateTime mes = Day(kDemoYear, m, 1);
    Cents receita = 0, base = 0, contribuicao = 0;
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
      if (linhas->Fields(0)->AsDateTime() != mes) continue;
      const Cents v1 = std::llround(linhas->Fields(5)->AsFloat() * 100), v2 = std::llround(linhas->Fields(6)->AsFloat() * 100);
      if (linhas->Fields(4)->AsInteger() == 2) {
        receita = v1;
        base = v2;
        contribuicao = std::llround(linhas->Fields(7)->AsFloat() * 100);
      }
      // What the line's revenue loses on its way to the base.
      if (v1 > v2)
        linha(mes, 1, linhas->Fields(1)->AsInteger(), linhas->Fields(2)->AsInteger(), linhas->Fields(3)->AsString(),
              linhas->Fields(4)->AsInteger(), {Money(v1 - v2), nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo,
                                               nulo, nulo});
    }
    if (receita == 0) continue;
    const double sujeita = std::round(static_cast<double>(base) * 10000.0 / static_cast<double>(receita)) / 100.0;
    linha(mes, 2, 1, 13050, String("Receita bruta total"), nulo,
          {nulo, Money(receita), nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo});
    linha(mes, 2, 2, 13052, String("Receita das atividades sujeitas à contribuição"), nulo,
          {nulo, nulo, Variant(sujeita), nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo});
    linha(mes, 2, 3, 13051, String("Receita das demais atividades"), nulo,
          {nulo, nulo, Variant(100.0 - sujeita), nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo});
    const Cents suspenso = PercentOf(contribuicao, rng.Int(25, 35));
    linha(mes, 3, 1, 0, nulo, nulo,
          {nulo, nulo, nulo, String("Judicial"), processo, String("01"),
           String("04 - Liminar em mandado de segurança"), String("20010017"), Money(suspenso), nulo, nulo, nulo});
    const Cents utilizado = std::min(saldo, (contribuicao - suspenso) * rng.Int(40, 60) / 100);
    linha(mes, 4, 1, 0, String("Contribuição recolhida a maior em períodos anteriores"), nulo,
          {nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, Money(saldo), Money(utilizado),
           Money(saldo - utilizado)});
    saldo -= utilizado;
  }

  Rng detalhe(4209);
  Inserter federal(conn, "TOTALFEDERAL",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "FICHA", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS",
                    "DESCRICAO", "VALOR1", "VALOR2", "VALOR3", "TIPO"});
  for (linhas->First(); !linhas->Eof(); linhas->Next()) {
    if (linhas->Fields(2)->AsInteger() != 1001) continue;
    const Cents receita = std::llround(linhas->Fields(5)->AsFloat() * 100),
                base = std::llround(linhas->Fields(6)->AsFloat() * 100),
                contribuicao = std::llround(linhas->Fields(7)->AsFloat() * 100);
    const int parte = detalhe.Int(70, 80);
    const Cents r = PercentOf(receita, parte), b = PercentOf(base, parte), c = PercentOf(contribuicao, parte);
    const TDateTime mes = linhas->Fields(0)->AsDateTime();
    const int seq = linhas->Fields(1)->AsInteger();
    federal.Add({1, 1, 45, "APURACAO", mes, seq, 1011, "Matriz SP", Money(r), Money(b), Money(c), 3});
    federal.Add({1, 1, 45, "APURACAO", mes, seq, 1012, "Filial POA", Money(receita - r), Money(base - b),
                 Money(contribuicao - c), 3});
  }
}

}  // namespace

void FederalContPatronal(TnDMConexao& conn, int /*scale*/) {
  Inserter opcao(conn, "OPCAOCONTPATRONAL",
                 {"CODIGOEMPRESA", "DATACONTPATRONAL", "APURACONTPATRONAL", "CODIGOIMPOSTOTIC", "VARIACAOIMPOSTOTIC",
                  "CODIGOIMPOSTOOUTROS", "VARIACAOIMPOSTOOUTROS", "APURAEFDREINF", "CODIGOOPERACAOFISPRINC",
                  "CODIGOIMPOSTOCOMERCIO", "VARIACAOIMPOSTOCOMERCIO"});
  // The option from March keeps the main activity and commerce codes of the January one (product contribution).
  opcao.Add({1, Day(kDemoYear, 3, 1), "1", 2985, 1, 2991, 1, "1", 13001, 2992, 1});
  // The lines it reads are worked out of the documents.
  AfterDocuments([&conn] { Totais(conn); });
}

}  // namespace fisdb::demo
