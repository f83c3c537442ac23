// The billing statements' part of the demo office: how each exit and entry is paid (cash, instalments, other), the
// totaliser codes of the sale and purchase CFOPs (the same rule as the month totals of the closing map), the
// services billed by the São Paulo head office each month (code 503), the receipts the EFD-Contribuições books
// outside documents (a rent, a real-estate unit sold, development receipts, a special-regime receipt and the
// cancelled sale that is taken off it) and the US dollar with a quotation for every day of the year.
#include <cmath>

#include "db/Database.h"
#include "db/DemoKit.h"

namespace fisdb::demo {

namespace {

constexpr int kDolar = 220;

void FormasDePagamento(TnDMConexao& conn) {
  // Four documents in ten are paid cash, five in instalments, one otherwise (the office's documents are written
  // with it: db/Demo.cpp).
  for (const char* lado : {"SAI", "ENT"})
    conn.ExecSQL(String("update LCTOFIS") + lado + " set INDPAGTO = case when CHAVELCTOFIS" + lado +
                     " % 10 < 4 then 0 when CHAVELCTOFIS" + lado + " % 10 < 9 then 1 else 2 end where INDPAGTO is null",
                 Variant());
}

void TotalizadoresDosCfops(TnDMConexao& conn) {
  conn.ExecSQL(
      "update CFOP set OPERACAOFISFAT = '501;502' where CODIGOCFOP >= 5000 and CODIGOCFOP % 1000 in (101, 102, 108, "
      "401, 403, 405)",
      Variant());
  conn.ExecSQL("update CFOP set OPERACAOFISFAT = '504' where CODIGOCFOP < 5000 and CODIGOCFOP % 1000 in (102, 403)",
               Variant());
  conn.ExecSQL("update CFOP set OPERACAOFISFAT = '505' where CODIGOCFOP < 5000 and CODIGOCFOP % 1000 = 101", Variant());
}

void Servicos(TnDMConexao& conn) {
  Inserter ins(conn, "TOTALCFOP",
               {"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL", "DATAFINAL", "CODIGOCFOP", "TIPOIMPOSTO",
                "CODIGOOPERACAOFIS", "VALORTOTAL"});
  // From April, when the head office began to service the machines it sells (the closing map of the first
  // quarter stays as it was).
  const Cents servicos[] = {1810000, 2045000, 1990000, 2110000, 2086000, 1958000, 2231000, 2184000, 2470000};
  for (int m = 4; m <= 12; ++m)
    ins.Add(
        {1, 1, Day(kDemoYear, m, 1), Day(kDemoYear, m, DaysInMonth(kDemoYear, m)), 0, 0, 503, Money(servicos[m - 4])});
}

void Recebimentos(TnDMConexao& conn) {
  Inserter f100(
      conn, "EFDF100DEMAISDOC",
      {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVEEFDF100", "DATALCTOFIS", "DESCRICAO", "VALOROPER", "FORMAFATURAMENTO"});
  // The head office lets part of its shed: the rent is federal billing, billed as a service.
  for (int m = 1; m <= 12; ++m)
    f100.Add({1, 1, m, Day(kDemoYear, m, 10), "Aluguel do galpão 2", Money(m <= 6 ? 850000 : 892500), "501;503"});
  f100.Add({2, 1, 1, Day(kDemoYear, 4, 15), "Venda de sucata", Money(123450), "501;502"});
  Inserter unidade(conn, "EFDUNIDIMOBVENDIDA",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVEEFDUNIDIMOB", "COMPRECEB", "DESCRUNIDIMOB", "VLTOTREC",
                    "FORMAFATURAMENTO"});
  unidade.Add({1, 1, 1, Day(kDemoYear, 5, 1), "Sala comercial 804, Ed. Paulista", Money(4500000), "501"});
  Inserter incorporacao(conn, "EFDINCORPIMOBRET",
                        {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVEEFDINCORPIMOB", "DATALCTOFIS", "DESCRINCORPIMOB",
                         "RECRECEBRET", "FORMAFATURAMENTO"});
  incorporacao.Add({2, 1, 1, Day(kDemoYear, 6, 20), "Residencial Vale Verde, unidade 12", Money(3800000), "501"});
  Inserter ret(conn, "EFDRETINCORPIMOBI",
               {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVEEFDRETINCORPIMOB", "DATALCTOFIS", "DESCRRETINCORPIMOB", "INDOPER",
                "RECRECEBRET", "FORMAFATURAMENTO"});
  ret.Add({2, 1, 1, Day(kDemoYear, 2, 12), "Residencial Vale Verde, unidade 7", 0, Money(2600000), "501"});
  ret.Add({2, 1, 2, Day(kDemoYear, 3, 25), "Residencial Vale Verde, unidade 7 (distrato)", 1, Money(650000), "501"});
}

void Dolar(TnDMConexao& conn) {
  Inserter moeda(conn, "MOEDA", {"CODIGOMOEDA", "NOMEMOEDA", "SIMBOLOMOEDA", "NUMERODECIMAL", "TIPOCOTACAO"});
  moeda.Add({kDolar, "Dólar", "US$", 4, 1});
  Inserter cotacao(conn, "COTACAO", {"CODIGOMOEDA", "DATACOTACAO", "VALORCOTACAO"});
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= DaysInMonth(kDemoYear, m); ++d) {
      const int dia = (m - 1) * 31 + d;
      cotacao.Add({kDolar, Day(kDemoYear, m, d), std::round((5.30 + 0.25 * std::sin(dia / 29.0)) * 10000) / 10000});
    }
}

}  // namespace

void ListingsBilling(TnDMConexao& conn, int /*scale*/) {
  FormasDePagamento(conn);
  TotalizadoresDosCfops(conn);
  Servicos(conn);
  Recebimentos(conn);
  Dolar(conn);
}

}  // namespace fisdb::demo
