// The accounting conferences' part of the demo office: a chart of accounts by code (PLANOESPEC) for companies 1 and
// 2, accounting histories, the rules of the accounting-fiscal tables, the table each fiscal line is posted by (new
// column, set from the CFOP), the accounts of the ICMS and ISS debts, the accounting postings carried from two
// thirds of the January entries, withheld entries and exits of the São Paulo headquarters (1/1), one of them posted
// in two halves with a value that differs, and the tax postings of the first quarter of two branches. Postings take
// keys from 10^9 on, clear of the trade notes' ones.
#include <map>
#include <memory>
#include <vector>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

struct Regra {
  int Tipo, Debito, Credito, Historico;
  const char* CentroCusto = nullptr;
};

// The value a rule posts from a fiscal line: 1 the accounting value, 2 the tax, 3 the value net of the tax.
Cents ValorDaRegra(int tipo, Cents contabil, Cents imposto) {
  return tipo == 1 ? contabil : tipo == 2 ? imposto : contabil - imposto;
}

void WriteChart(TnDMConexao& conn) {
  const struct {
    int Conta;
    const char *Classif, *Descr;
  } contas[] = {{10, "1.1.1.01", "Caixa"},
                {11, "1.1.1.02", "Bancos conta movimento"},
                {20, "1.1.2.01", "Clientes"},
                {30, "1.1.3.01", "ICMS a recuperar"},
                {31, "1.1.3.02", "IPI a recuperar"},
                {40, "1.1.4.02", "Estoque de mercadorias"},
                {41, "1.1.4.03", "Fretes a apropriar"},
                {50, "1.2.3.01", "Máquinas e equipamentos"},
                {60, "2.1.1.01", "Fornecedores"},
                {61, "2.1.1.02", "Fretes a pagar"},
                {62, "2.1.1.03", "Fornecedores de imobilizado"},
                {70, "2.1.3.01", "ICMS a recolher"},
                {71, "2.1.3.02", "IPI a recolher"},
                {72, "2.1.3.03", "ICMS ST a recolher"},
                {73, "2.1.3.04", "ISS a recolher"},
                {74, "2.1.3.05", "ISS retido a recolher"},
                {75, "2.1.3.06", "IRRF retido a recolher"},
                {76, "2.1.3.07", "PIS/COFINS/CSLL retidos a recolher"},
                {80, "3.1.1.01", "Receita de vendas de mercadorias"},
                {81, "3.1.1.02", "Receita de serviços"},
                {90, "3.2.1.01", "ICMS sobre vendas"},
                {91, "3.2.1.02", "IPI sobre vendas"},
                {92, "3.2.1.03", "ICMS substituição tributária"},
                {93, "3.2.1.04", "ISS sobre serviços"},
                {95, "3.2.2.01", "Devoluções de vendas"},
                {100, "4.1.2.05", "Material de uso e consumo"},
                {101, "4.1.2.06", "Serviços tomados"},
                {102, "4.1.3.01", "Despesas tributárias"},
                {103, "4.1.3.02", "ICMS apurado no mês"},
                {104, "4.1.3.03", "ISS apurado no mês"}};
  Inserter plano(conn, "PLANOESPEC", {"CODIGOEMPRESA", "CONTACTB", "DESCRCONTA", "CLASSIFCONTA"});
  for (int empresa : {1, 2})
    for (const auto& c : contas) plano.Add({empresa, c.Conta, c.Descr, c.Classif});
  Inserter hist(conn, "HISTORICOCTB", {"CODIGOHISTCTB", "DESCRHISTCTB"});
  hist.Add({1, "Venda cfe. NF #"});
  hist.Add({2, "Compra cfe. NF #"});
  hist.Add({3, "ICMS s/ NF #"});
  hist.Add({4, "Serviço tomado cfe. NF #"});
  hist.Add({5, "ISS retido s/ NF #"});
  hist.Add({6, "Devolução cfe. NF #"});
  hist.Add({7, "ICMS apurado em #"});
  hist.Add({8, "ISS apurado em #"});
}

// The rules of the accounting-fiscal tables the demo's CFOPs use (codes of the listings' part).
std::map<int, std::vector<Regra>> WriteRules(TnDMConexao& conn) {
  const std::map<int, std::vector<Regra>> regras = {
      {2, {{1, 20, 80, 1, "2.01"}, {2, 90, 70, 3, "2.01"}}},  // sales on credit and their ICMS, on the sales centre
      {4, {{1, 40, 60, 2, "1.03"}, {2, 30, 40, 3}}},          // purchases and the ICMS to recover
      {8, {{1, 95, 20, 6}}},                                  // returns of sales
      {9, {{1, 60, 40, 6}}},                                  // returns of purchases
      {10, {{1, 41, 61, 2}}},                                 // freight on purchases
      {11, {{3, 101, 60, 4}, {2, 101, 74, 5}}},               // services taken: net to the supplier, the ISSQN withheld
      {12, {{1, 50, 62, 2}}}};                                // fixed assets
  Inserter regra(conn, "TABELACTBFISREGRA",
                 {"CODIGOEMPRESA", "CODIGOTABCTBFIS", "SEQ", "TIPOVALOR", "CONTACTBDEB", "CONTACTBCRED",
                  "CODIGOHISTCTB", "CODIGOCENTROCUSTO"});
  for (int empresa : {1, 2})
    for (const auto& [tabela, lista] : regras)
      for (size_t i = 0; i < lista.size(); ++i)
        regra.Add({empresa, tabela, static_cast<int>(i + 1), lista[i].Tipo, lista[i].Debito, lista[i].Credito,
                   lista[i].Historico, lista[i].CentroCusto ? Variant(lista[i].CentroCusto) : Variant()});
  Inserter imposto(conn, "IMPOSTOCTB",
                   {"CODIGOEMPRESA", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "TIPOIMPOSTO", "CONTACTBDEB", "CONTACTBCRED",
                    "CODIGOHISTCTB", "CODIGOCENTROCUSTO"});
  for (int empresa : {1, 2}) {
    imposto.Add({empresa, 1, 1, 1, 103, 70, 7, "1.01"});
    imposto.Add({empresa, 13, 1, 13, 103, 72, 7, Variant()});
    imposto.Add({empresa, 3, 1, 2, 104, 73, 8, "1.02"});
  }
  return regras;
}

// The table of each fiscal line, from its CFOP: the new column only, which nothing printed before reads (the
// office's documents are written with it: db/Demo.cpp).
void SetTables(TnDMConexao& conn) {
  conn.ExecSQL(
      "update LCTOFISENTCFOP set CODIGOTABCTBFIS = case when (CODIGOCFOP % 1000) between 200 and 299 then 8 when "
      "(CODIGOCFOP % 1000) = 556 then 11 when (CODIGOCFOP % 1000) between 550 and 555 then 12 when "
      "(CODIGOCFOP % 1000) between 350 and 360 then 10 else 4 end where CODIGOTABCTBFIS is null");
  conn.ExecSQL(
      "update LCTOFISSAICFOP set CODIGOTABCTBFIS = case when (CODIGOCFOP % 1000) between 200 and 299 then 9 else 2 "
      "end where CODIGOTABCTBFIS is null");
  conn.ExecSQL("update LCTOFISENTRETIDO set CODIGOTABCTBFIS = 11");
}

void WritePostings(TnDMConexao& conn, const std::map<int, std::vector<Regra>>& regras) {
  Inserter lcto(conn, "LCTOCTB",
                {"CODIGOEMPRESA", "CHAVELCTOCTB", "CODIGOESTAB", "DATALCTOCTB", "CONTACTBDEB", "CONTACTBCRED",
                 "VALORLCTOCTB", "CODIGOHISTCTB", "COMPLHIST", "CHAVEORIGEM", "NUMERODCTO"});
  int64_t chave = 1000000000;
  bool diferente = false;
  const struct {
    const char *Prefixo, *Sql;
  } origens[] = {
      {"ME",
       "select C.CHAVELCTOFISENT, C.DATALCTOFIS, C.CODIGOTABCTBFIS, C.VALORCONTABIL, C.VALORIMPOSTO, L.NUMERONF from "
       "LCTOFISENTCFOP C join LCTOFISENT L on L.CODIGOEMPRESA = C.CODIGOEMPRESA and L.CHAVELCTOFISENT = "
       "C.CHAVELCTOFISENT where C.CODIGOEMPRESA = 1 and C.CODIGOESTAB = 1 and C.TIPOIMPOSTO = 1 and C.DATALCTOFIS "
       "between :i and :f order by C.CHAVELCTOFISENT, C.CODIGOCFOP, C.ALIQIMPOSTO"},
      {"RE",
       "select CHAVELCTOFISENTRETIDO, DATALCTOFIS, CODIGOTABCTBFIS, VALORCONTABIL, VALORISSQN, NUMERONF from "
       "LCTOFISENTRETIDO where CODIGOEMPRESA = 1 and CODIGOESTAB = 1 and DATALCTOFIS between :i and :f order by "
       "CHAVELCTOFISENTRETIDO"},
      {"MS",
       "select C.CHAVELCTOFISSAI, C.DATALCTOFIS, C.CODIGOTABCTBFIS, C.VALORCONTABIL, C.VALORIMPOSTO, L.NUMERONF from "
       "LCTOFISSAICFOP C join LCTOFISSAI L on L.CODIGOEMPRESA = C.CODIGOEMPRESA and L.CHAVELCTOFISSAI = "
       "C.CHAVELCTOFISSAI where C.CODIGOEMPRESA = 1 and C.CODIGOESTAB = 1 and C.TIPOIMPOSTO = 1 and L.CANCELADA = "
       "'0' and C.DATALCTOFIS between :i and :f order by C.CHAVELCTOFISSAI, C.CODIGOCFOP, C.ALIQIMPOSTO"}};
  for (const auto& o : origens) {
    std::unique_ptr<TnClientDataSet> c(
        Nutildb::ExecutarSQL(o.Sql, VarArrayOf({Day(2026, 1, 1), Day(2026, 1, 31)}), true, true, -1, "", &conn));
    for (c->First(); !c->Eof(); c->Next()) {
      const int64_t documento = c->Fields(0)->AsLargeInt();
      if (documento % 3 == 0) continue;  // a third of the documents is not carried yet
      const auto r = regras.find(c->Fields(2)->AsInteger());
      if (r == regras.end()) continue;
      const String origem = String(o.Prefixo) + Pad(documento, 10);
      for (const Regra& regra : r->second) {
        Cents valor = ValorDaRegra(regra.Tipo, std::llround(c->Fields(3)->AsFloat() * 100),
                                   std::llround(c->Fields(4)->AsFloat() * 100));
        if (valor == 0) continue;
        const Variant doc = String(o.Prefixo) == "RE" ? Variant() : Variant("T" + c->Fields(2)->AsString());
        auto add = [&](const Variant& debito, const Variant& credito, Cents v) {
          lcto.Add({1, ++chave, 1, c->Fields(1)->AsVariant(), debito, credito, Money(v), regra.Historico,
                    c->Fields(5)->AsString(), origem, doc});
        };
        if (!diferente && regra.Tipo == 1 && String(o.Prefixo) == "MS") {
          // Posted in two halves, the credit with a wrong value: the conference's totals show the difference.
          add(regra.Debito, Variant(), valor);
          add(Variant(), regra.Credito, valor + 1000);
          diferente = true;
          continue;
        }
        add(regra.Debito, regra.Credito, valor);
      }
    }
  }
}

// The ICMS debts of January to March of the Porto Alegre branch (1/2) and the ISS of the Florianópolis one (1/3)
// already posted, with their cost-centre entries; the later months are not.
void WriteTaxPostings(TnDMConexao& conn) {
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select D.CODIGOESTAB, D.DATALCTOCTR, D.SEQ, D.VALORDEBITO, I.TIPOIMPOSTO, I.CONTACTBDEB, I.CONTACTBCRED, "
      "I.CODIGOHISTCTB, I.CODIGOCENTROCUSTO from (select CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, "
      "VARIACAOIMPOSTO, VALORDEBITO from DEBITOESTADUAL union all select CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, "
      "SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORDEBITO from DEBITOMUNICIPAL) D join IMPOSTOCTB I on "
      "I.CODIGOEMPRESA = D.CODIGOEMPRESA and I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = "
      "D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = 1 and D.CODIGOESTAB in (2, 3) and D.DATALCTOCTR between :i and :f "
      "order by D.CODIGOESTAB, D.DATALCTOCTR, D.SEQ",
      VarArrayOf({Day(2026, 1, 1), Day(2026, 3, 31)}), true, true, -1, "", &conn));
  Inserter lcto(conn, "LCTOCTB",
                {"CODIGOEMPRESA", "CHAVELCTOCTB", "CODIGOESTAB", "DATALCTOCTB", "CONTACTBDEB", "CONTACTBCRED",
                 "VALORLCTOCTB", "CODIGOHISTCTB", "COMPLHIST", "CHAVEORIGEM"});
  Inserter ger(
      conn, "LCTOGER",
      {"CODIGOEMPRESA", "CHAVELCTOCTB", "SEQ", "DATALCTOCTB", "CODIGOCENTROCUSTO", "NATURLCTOCTB", "VALORLCTOGER"});
  int64_t chave = 1100000000;
  for (c->First(); !c->Eof(); c->Next()) {
    const TDateTime data = c->Fields(1)->AsDateTime();
    int y, m, d;
    CivilFromSerial(data, y, m, d);
    const String origem = "IMP" + Pad(c->Fields(4)->AsInteger(), 2) + Pad(c->Fields(0)->AsInteger(), 4) + Pad(y, 4) +
                          Pad(m, 2) + Pad(d, 2) + Pad(c->Fields(2)->AsInteger(), 4);
    lcto.Add({1, ++chave, c->Fields(0)->AsVariant(), data, c->Fields(5)->AsVariant(), c->Fields(6)->AsVariant(),
              c->Fields(3)->AsVariant(), c->Fields(7)->AsVariant(), Pad(m, 2) + "/" + Pad(y, 4), origem});
    if (!c->Fields(8)->IsNull()) ger.Add({1, chave, 1, data, c->Fields(8)->AsVariant(), 1, c->Fields(3)->AsVariant()});
  }
}

}  // namespace

void Postings(TnDMConexao& conn, int /*scale*/) {
  WriteChart(conn);
  const auto regras = WriteRules(conn);
  SetTables(conn);
  WritePostings(conn, regras);
  // The taxes are posted from the debits the assessments leave.
  AfterDocuments([&conn] { WriteTaxPostings(conn); });
}

}  // namespace fisdb::demo
