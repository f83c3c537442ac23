// The demo rows of the contribution on revenue by product and nature, 2026, company 1 (Matriz SP): the
// contribution's operations (OPERACAOFIS 13001 to 13072) and their validity; the option row of 2026 (the codes of
// 2025 kept, the main activity 13001 and the commerce code added); NCM rules for the hinges, locks and screws (8302,
// 8301, 7318) and an operation rule for the services; nature rules on the services (5933, taxed revenue) and on resale
// (5102, other activities) and product rules on the sales of production (5101), the export (7101) and the return
// entries (1201); January and February statement rows (shares around 95 %, the products' operation preponderant over
// the main activity); a service exit, a resale exit and an export in January, a sale of production in February.
#include <memory>
#include <set>
#include <vector>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

namespace {

int64_t ProximaChave(TnDMConexao& conn, const String& lado) {
  std::unique_ptr<TnClientDataSet> k(
      conn.ExecuteQuery("select max(CHAVELCTOFIS" + lado + ") as K from LCTOFIS" + lado + " where CODIGOEMPRESA = 1"));
  return k->FieldByName("K")->AsLargeInt() + 1;
}

}  // namespace

void TotalsContrib(TnDMConexao& conn, int scale) {
  (void)scale;
  std::unique_ptr<TnClientDataSet> existe(
      conn.ExecuteQuery("select count(*) as N from ESTAB where CODIGOEMPRESA = 1 "
                        "and CODIGOESTAB = 1"));
  if (existe->FieldByName("N")->AsInteger() == 0) return;

  // Another family may have written some of these operations already: only the missing ones are added.
  auto existentes = [&](const String& sql) {
    std::set<int> out;
    std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(sql));
    for (ds->First(); !ds->Eof(); ds->Next()) out.insert(ds->Fields(0)->AsInteger());
    return out;
  };
  const std::set<int> ops = existentes(
      "select CODIGOOPERACAOFIS from OPERACAOFIS where CODIGOOPERACAOFIS between "
      "13001 and 13072");
  const std::set<int> cfgs = existentes("select CODIGOOPERACAOFIS from CFGOPERACAOCONTRIBUICAOPREV");
  Inserter op(conn, "OPERACAOFIS", {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS"});
  Inserter cfg(conn, "CFGOPERACAOCONTRIBUICAOPREV", {"CODIGOOPERACAOFIS", "DATAINICIAL", "DATAFINAL"});
  for (int codigo = 13001; codigo <= 13072; ++codigo) {
    String descr;
    if (codigo == 13050)
      descr = "Contribuição sobre a receita - total";
    else if (codigo == 13051)
      descr = "Percentual da receita não sujeita à contribuição";
    else if (codigo == 13052)
      descr = "Percentual da receita sujeita à contribuição";
    else if (codigo == 13062 || codigo >= 13066)
      descr = "Contribuição sobre a receita - apuração " + IntToStr(codigo);
    else if (codigo >= 13020 && codigo <= 13035)
      descr = "Contribuição sobre a receita - produtos " + IntToStr(codigo);
    else
      descr = "Contribuição sobre a receita - atividade " + IntToStr(codigo);
    if (!ops.count(codigo)) op.Add({codigo, descr, 0});
    if (codigo <= 13065 && codigo != 13050 && codigo != 13051 && codigo != 13052 && codigo != 13062 &&
        !cfgs.count(codigo))
      cfg.Add({codigo, Day(2012, 1, 1), Day(2099, 12, 31)});
  }

  Inserter(conn, "OPCAOCONTPATRONAL",
           {"CODIGOEMPRESA", "DATACONTPATRONAL", "APURACONTPATRONAL", "CODIGOIMPOSTOTIC", "VARIACAOIMPOSTOTIC",
            "CODIGOIMPOSTOOUTROS", "VARIACAOIMPOSTOOUTROS", "CODIGOOPERACAOFISPRINC", "CODIGOIMPOSTOCOMERCIO",
            "VARIACAOIMPOSTOCOMERCIO"})
      .Add({1, Day(2026, 1, 1), "1", 2985, 1, 2991, 1, 13001, 2992, 1});
  Inserter ncm(
      conn, "OPCAOCONTPATRONALNCM",
      {"CODIGOEMPRESA", "DATAINICIAL", "SEQ", "CODIGONCM", "CODIGOOPERACAOFIS", "ALIQUOTA", "CODIGOATIVIDADE"});
  ncm.Add({1, Day(2012, 8, 1), 1, "8302", Null, 1.0, "25993"});
  ncm.Add({1, Day(2012, 8, 1), 2, "8301", Null, 1.0, "25993"});
  ncm.Add({1, Day(2012, 8, 1), 3, Null, 13001, 2.0, "62015"});
  ncm.Add({1, Day(2012, 8, 1), 4, "7318", Null, 1.0, "25993"});
  // From 2016 on the hinges pay 2.5 %.
  ncm.Add({1, Day(2016, 1, 1), 1, "8302", Null, 2.5, "25993"});

  const struct {
    int Cfop;
    const char* Descr;
  } cfops[] = {{5102, "Venda de mercadoria adquirida de terceiros"},
               {5933, "Prestação de serviço tributado pelo ISSQN"}};
  for (const auto& c : cfops)
    conn.ExecSQL("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) select 1, 1, " +
                 IntToStr(c.Cfop) + ", '" + c.Descr +
                 "', 0 from EMPRESA where CODIGOEMPRESA = 1 and not exists (select C.CODIGOCFOP from CFOP C where "
                 "C.CODIGOEMPRESA = 1 and C.CODIGOESTAB = 1 and C.CODIGOCFOP = " +
                 IntToStr(c.Cfop) + ")");

  Inserter regra(conn, "CFOPIMPOSTOCONTPATRONAL",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "CODIGOOPERACAOFIS",
                  "REGRABASECALCULO", "REGRARECEITA", "TIPO"});
  regra.Add({1, 1, 5933, 2985, 1, 13001, "VALORCONTABIL", "VALORCONTABIL", 1});
  regra.Add({1, 1, 5102, 2992, 1, 13043, "VALORTOTAL - VALORDESCONTO", "VALORCONTABIL", 2});
  const char* receita = "VLRPRODUTO + VLRIPIPRODUTO";
  const char* base = "VLRPRODUTO - VLRDESCONTOPRODUTO";
  regra.Add({1, 1, 5101, 2991, 1, 13020, base, receita, 1});
  regra.Add({1, 1, 7101, 2991, 1, 13021, base, receita, 1});
  regra.Add({1, 1, 1201, 2991, 1, 13020, "-(VLRPRODUTO - VLRDESCONTOPRODUTO)", "-VLRPRODUTO", 1});

  Inserter total(
      conn, "TOTALCONTPATRONAL",
      {"CODIGOEMPRESA", "DATATOTAL", "TIPOREGISTRO", "SEQ", "CODIGOOPERACAOFIS", "VALORTOTAL1", "VALORTOTAL3"});
  // February stored before January: the share read is the period's first month all the same.
  const TDateTime jan = Day(2026, 1, 1), fev = Day(2026, 2, 1);
  total.Add({1, fev, 5, 1, 13052, 94.0, Null});
  total.Add({1, fev, 5, 2, 13051, 6.0, Null});
  total.Add({1, fev, 5, 3, 13020, Null, 95000.0});
  total.Add({1, jan, 5, 1, 13052, 95.5, Null});
  total.Add({1, jan, 5, 2, 13051, 4.5, Null});
  total.Add({1, jan, 5, 3, 13020, Null, 182000.0});
  total.Add({1, jan, 5, 4, 13001, Null, 12000.0});
  total.Add({1, jan, 5, 5, 13043, Null, 4000.0});

  std::unique_ptr<TnClientDataSet> pessoa(
      conn.ExecuteQuery("select min(CODIGOPESSOA) as P from PESSOA where CODIGOPESSOA > 0"));
  const int codigoPessoa = pessoa->FieldByName("P")->AsInteger();
  struct Item {
    int Produto;
    double Valor, Desconto, Ipi;
  };
  struct Doc {
    int Mes, Dia, Cfop, Tipo;
    double Valor, Base, Imposto;
    const char* Uf;
    std::vector<Item> Itens;
  };
  // No ICMS on them: the office's assessed months keep agreeing with their documents.
  const Doc docs[] = {
      {1, 14, 5933, 2, 12000, 12000, 600, "SP", {}},
      {1, 16, 5102, 1, 4000, 0, 0, "SP", {{301, 4000, 0, 0}}},
      {1, 21, 7101, 1, 8000, 0, 0, "EX", {{201, 5000, 0, 0}, {202, 3000, 0, 0}}},
      {2, 10, 5101, 1, 6300, 0, 0, "SP", {{201, 6300, 0, 0}}},
  };
  int numero = 93000;
  Inserter linha(
      conn, "LCTOFISSAICFOP",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB", "DATALCTOFIS",
       "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
  Inserter itens(
      conn, "LCTOFISSAIPRODUTO",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "SEQ",           "CODIGOESTAB", "DATALCTOFIS",     "CODIGOPRODUTO",
       "CODIGOCFOP",    "QUANTIDADE",      "VALORUNITARIO", "VALORTOTAL",  "VALORDESCONTO",   "VALORDESPESA",
       "VLRFRETE",      "VLRSEGURO",       "ABATNAOTRIB",   "ALIQICMS",    "BASECALCULOICMS", "VALORICMS",
       "ALIQIPI",       "BASECALCULOIPI",  "VALORIPI",      "ISENTASIPI",  "OUTRASIPI",       "BASECALCULOSUBTRIBUT",
       "VALORSUBTRIBUT"});
  for (const Doc& d : docs) {
    const int64_t chave = ProximaChave(conn, "SAI");
    const TDateTime data = Day(2026, d.Mes, d.Dia);
    Inserter(conn, "LCTOFISSAI",
             {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "DATALCTOFIS",
              "NUMERONF", "ESPECIENF", "SERIENF", "VALORCONTABIL", "CANCELADA", "CDMODELO", "CONTRIBUINTE"})
        .Add({1, chave, 1, codigoPessoa, String(d.Uf), data, ++numero, String(d.Tipo == 2 ? "NFS" : "NF"), String("1"),
              d.Valor, String("0"), String(d.Tipo == 2 ? "" : "55"), String("1")});
    const double aliq = d.Base > 0 ? d.Imposto * 100 / d.Base : 0;
    // Base, exempt and other add up to the line: the IPI of a sale of production is in the other amount.
    linha.Add({1, chave, d.Cfop, d.Tipo, aliq, 1, data, d.Valor, d.Base, d.Imposto, d.Base > 0 ? 0 : d.Valor,
               d.Base > 0 ? d.Valor - d.Base : 0, 0});
    // The head office books IPI by product: goods notes carry their IPI line (no IPI here), exempt for resale and
    // export, other for the sale of production, as the office's other notes do.
    if (!d.Itens.empty())
      linha.Add({1, chave, d.Cfop, 10, 0.0, 1, data, d.Valor, 0.0, 0.0, d.Cfop == 5101 ? 0.0 : d.Valor,
                 d.Cfop == 5101 ? d.Valor : 0.0, 0});
    int seq = 0;
    for (const Item& i : d.Itens)
      itens.Add({1,
                 chave,
                 ++seq,
                 1,
                 data,
                 i.Produto,
                 d.Cfop,
                 1,
                 i.Valor,
                 i.Valor,
                 i.Desconto,
                 0,
                 0,
                 0,
                 0,
                 d.Base > 0 ? 18 : 0,
                 d.Base > 0 ? i.Valor : 0,
                 d.Base > 0 ? i.Valor * 0.18 : 0,
                 i.Ipi > 0 ? 5 : 0,
                 i.Ipi > 0 ? i.Valor : 0,
                 i.Ipi,
                 0,
                 0,
                 0,
                 0});
  }
}

}  // namespace fisdb::demo
