// The listings' part of the demo office: the accounting-fiscal tables and fiscal histories of each company, what
// each CFOP of an establishment posts and feeds (complements, rules, tax rules per regime), the CFOPs' tax settings,
// the parties' address columns and a few parties without movement, and the set-up of the issuers list (the entries
// book's annex 1) of the headquarters alone.
#include <memory>
#include <vector>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

// One CFOP row's key. The same code can come back for several establishments, and the rules are
// written for each of them separately.
struct Cfop {
  int Empresa, Estab, Codigo;
};

// Reads the whole register into a plain vector, so the dataset is gone before WriteCfopRules
// starts inserting. The rules follow the CFOPs already in the table: an empty register gives an
// empty vector and no rules.
std::vector<Cfop> Cfops(TnDMConexao& conn) {
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP from CFOP order by CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP", Null,
      true, true, -1, "", &conn));
  std::vector<Cfop> out;
  for (c->First(); !c->Eof(); c->Next())
    out.push_back({c->Fields(0)->AsInteger(), c->Fields(1)->AsInteger(), c->Fields(2)->AsInteger()});
  return out;
}

// The first digit gives the direction: 5102, 6102 and 7102 are exits, 1102 and 2102 entries.
bool Saida(int cfop) { return cfop >= 5000; }
// The hundreds digit gives the kind of operation: 5102 % 1000 / 100 is 1 and 5405 gives 4, so both
// are sales, while 5202 gives 2 and 5949 gives 9 and are not.
bool Venda(int cfop) { return Saida(cfop) && (cfop % 1000 / 100 == 1 || cfop % 1000 / 100 == 4); }
// True for both directions, 1202 (a sale coming back) and 5202 (a purchase sent back), so callers
// add Saida where the difference matters.
bool Devolucao(int cfop) { return cfop % 1000 / 100 == 2; }
// The mirror of Venda on the entry side: 1102 and 2403 pass, while freight such as 1352 (digit 3)
// and use or fixed-asset codes such as 1556 (digit 5) do not.
bool Compra(int cfop) { return !Saida(cfop) && (cfop % 1000 / 100 == 1 || cfop % 1000 / 100 == 4); }
// Looks at the hundreds digit alone, so it holds for entries and exits alike; WriteCfopRules asks
// it inside the sale and purchase branches.
bool ComST(int cfop) { return cfop % 1000 / 100 == 4; }

// Writes the codes that the other steps refer to by number. WriteCfopRules uses every 700xx
// operation below, so a code changed here has to be changed there too.
void WriteCatalog(TnDMConexao& conn) {
  Inserter op(conn, "OPERACAOFIS", {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS"});
  const struct {
    int Codigo;
    const char* Descr;
  } ops[] = {{70001, "Receita bruta de vendas"},
             {70002, "Devoluções de vendas"},
             {70003, "Receita de revenda de mercadorias"},
             {70010, "Base de cálculo do PIS e da COFINS"},
             {70011, "Créditos de PIS e COFINS sobre compras"},
             {70020, "Adições ao lucro líquido"},
             {70021, "Exclusões do lucro líquido"},
             {70030, "Receita bruta sujeita à contribuição previdenciária"},
             {70031, "Receitas de outras atividades"}};
  for (const auto& o : ops) op.Add({o.Codigo, o.Descr, 0});

  // The CFOP tax rules name a tax by code and variation together, so the variation 1 given here
  // must match the 1 that follows 2985 and 6106 in WriteCfopRules.
  Inserter tax(conn, "IMPOSTO",
               {"CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DESCRIMPOSTO", "SIGLAIMPOSTO", "TIPOIMPOSTO", "CODIGORECEITA"});
  // Codes no option of the office names, so that nothing printed before shows a description it lacked.
  tax.Add({2985, 1, "Contribuição Previdenciária sobre a Receita Bruta", "CPRB", 32, "2985"});
  tax.Add({6106, 1, "Simples Nacional - DAS", "DAS", 33, "6106"});

  const struct {
    int Codigo;
    const char *Descr, *Debito, *Credito;
  } tabelas[] = {{1, "Vendas de mercadorias à vista", "1.1.1.01", "3.1.1.01"},
                 {2, "Vendas de mercadorias a prazo", "1.1.2.01", "3.1.1.01"},
                 {3, "ICMS sobre vendas", "3.2.1.01", "2.1.3.01"},
                 {4, "Compras de mercadorias para revenda", "1.1.4.02", "2.1.1.01"},
                 {5, "ICMS a recuperar sobre compras", "1.1.3.01", "1.1.4.02"},
                 {6, "IPI sobre vendas", "3.2.1.02", "2.1.3.02"},
                 {7, "ICMS substituição tributária retido", "3.2.1.03", "2.1.3.03"},
                 {8, "Devoluções de vendas", "3.2.2.01", "1.1.2.01"},
                 {9, "Devoluções de compras", "2.1.1.01", "1.1.4.02"},
                 {10, "Fretes sobre compras", "1.1.4.03", "2.1.1.02"},
                 {11, "Material de uso e consumo", "4.1.2.05", "2.1.1.01"},
                 {12, "Bens do ativo imobilizado", "1.2.3.01", "2.1.1.03"}};
  // This numbering is separate from the accounting histories of Postings.cpp: 3 is a return of a
  // sale here and ICMS on a note there.
  const struct {
    int Codigo;
    const char* Descr;
  } historicos[] = {{1, "Venda de mercadorias conforme nota fiscal"},
                    {2, "Compra de mercadorias conforme nota fiscal"},
                    {3, "Devolução de venda conforme nota fiscal"},
                    {4, "Devolução de compra conforme nota fiscal"},
                    {5, "ICMS sobre vendas do mês"},
                    {6, "ICMS a recuperar sobre compras do mês"},
                    {7, "ICMS substituição tributária retido na venda"},
                    {8, "Frete sobre compras conforme conhecimento"},
                    {9, "Transferência entre estabelecimentos"},
                    {10, "Remessa em bonificação"},
                    {11, "Aquisição de material de uso e consumo"},
                    {12, "Aquisição de bem do ativo imobilizado"}};
  Inserter tab(conn, "TABELACTBFIS",
               {"CODIGOEMPRESA", "CODIGOTABCTBFIS", "DESCRTABCTBFIS", "CONTACTBDEBITO", "CONTACTBCREDITO"});
  Inserter hist(conn, "HISTORICOFIS", {"CODIGOEMPRESA", "CODIGOHISTFIS", "DESCRHISTFIS"});
  // Tables and histories belong to a company, so both companies get the full set under the same
  // codes, 24 rows in each table.
  for (int empresa : {1, 2}) {
    for (const auto& t : tabelas) tab.Add({empresa, t.Codigo, t.Descr, t.Debito, t.Credito});
    for (const auto& h : historicos) hist.Add({empresa, h.Codigo, h.Descr});
  }
}

// What the CFOPs post and feed, and their tax rules: the real-profit company (1) keeps the real-profit, LALUR and
// employer-contribution rules, the presumed-profit company (2) the presumed-profit, Simples and Simples Nacional
// ones, so that each template of the tax rules lists something.
void WriteCfopRules(TnDMConexao& conn) {
  // Links an operation of the CFOP to the accounting-fiscal table it is posted by; CFOPREGRA below
  // holds the formula for an operation's value, as text over column names.
  Inserter compl_(conn, "CFOPCOMPL",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "CODIGOOPERACAOFIS", "CODIGOTABCTBFIS"});
  Inserter regra(conn, "CFOPREGRA",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "CODIGOOPERACAOFIS", "REGRAOPERACAOFIS"});
  // The seven columns shared by four of the tax tables. Values are matched by position, so each
  // Add on those tables gives these seven first and its own extras after them.
  const std::vector<String> imposto = {"CODIGOEMPRESA",   "CODIGOESTAB",       "CODIGOCFOP",      "CODIGOIMPOSTO",
                                       "VARIACAOIMPOSTO", "CODIGOOPERACAOFIS", "REGRABASECALCULO"};
  // Works on a copy, leaving the shared list as it is for the next table; with REGRARECEITA and
  // TIPO added, the employer contribution ends up with nine columns.
  auto com = [&](std::vector<String> extra) {
    std::vector<String> c = imposto;
    c.insert(c.end(), extra.begin(), extra.end());
    return c;
  };
  Inserter presumido(conn, "CFOPIMPOSTO", com({"REGRARECEITA"}));
  Inserter real(conn, "CFOPIMPOSTOLR", com({"TIPO"}));
  Inserter nacional(conn, "CFOPIMPOSTOSSIMPLES", com({"TIPO"}));
  Inserter patronal(conn, "CFOPIMPOSTOCONTPATRONAL", com({"REGRARECEITA", "TIPO"}));
  // Lists its columns in full because it has no tax code or variation, and its TIPO and OPERACAO
  // come before the base formula instead of after it.
  Inserter lalur(
      conn, "CFOPIMPOSTOLA",
      {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "CODIGOOPERACAOFIS", "TIPO", "OPERACAO", "REGRABASECALCULO"});
  for (const Cfop& c : Cfops(conn)) {
    const int e = c.Empresa, s = c.Estab, k = c.Codigo;
    // The three kinds exclude one another by direction and hundreds digit, so a CFOP takes one
    // branch at most. Codes of other kinds, such as 1352 or 5949, get no complement or rule.
    if (Venda(k)) {
      // Codes below 200 go to table 1 and the rest to table 2: 5102 leaves 102 and takes 1, 5405
      // leaves 405 and takes 2.
      compl_.Add({e, s, k, 560, k % 1000 < 200 ? 1 : 2});
      // Operation 561 is the tax base: it has a formula below but no table, since it is not posted
      // to any account.
      compl_.Add({e, s, k, 561, Null});
      compl_.Add({e, s, k, 562, 3});
      if (ComST(k)) compl_.Add({e, s, k, 11396, 7});
      regra.Add({e, s, k, 560, "VALORCONTABIL"});
      regra.Add({e, s, k, 561, "BASEIMPOSTO"});
      regra.Add({e, s, k, 562, "VALORIMPOSTO"});
      if (ComST(k)) regra.Add({e, s, k, 11400, "VALORSUBTRIBUT"});
    } else if (Compra(k)) {
      compl_.Add({e, s, k, 560, 4});
      compl_.Add({e, s, k, 562, 5});
      regra.Add({e, s, k, 560, "VALORCONTABIL"});
      regra.Add({e, s, k, 562, "VALORIMPOSTO"});
      if (ComST(k)) regra.Add({e, s, k, 11404, "VALORSUBTRIBUT"});
    } else if (Devolucao(k)) {
      // Direction picks the table: 5202 returns a purchase and takes 9, 1202 takes back a sale and
      // takes 8.
      compl_.Add({e, s, k, 560, Saida(k) ? 9 : 8});
      regra.Add({e, s, k, 563, "ISENTASIMPOSTO + OUTRASIMPOSTO"});
    }

    // Company 2 is handled wholly in this block and leaves by the continue; any other company goes
    // on to the real-profit rules. Its purchases and the goods it sends back get no tax rule.
    if (e == 2) {
      if (Venda(k)) {
        presumido.Add({e, s, k, 20, 1, 70010, "VALORCONTABIL - VALORIPI", "VALORCONTABIL"});
        presumido.Add({e, s, k, 21, 1, 70010, "VALORCONTABIL - VALORIPI", "VALORCONTABIL"});
        presumido.Add({e, s, k, 6106, 1, 70003, "VALORCONTABIL", "VALORCONTABIL"});
        nacional.Add({e, s, k, 6106, 1, 70003, "VALORCONTABIL", 1});
      } else if (Devolucao(k) && !Saida(k)) {
        // A return keeps its base positive and turns only the revenue negative: a returned sale of
        // 1,000 gives a base of 1,000 and revenue of -1,000.
        presumido.Add({e, s, k, 20, 1, 70002, "VALORCONTABIL", "VALORCONTABIL * -1"});
        presumido.Add({e, s, k, 21, 1, 70002, "VALORCONTABIL", "VALORCONTABIL * -1"});
        presumido.Add({e, s, k, 6106, 1, 70002, "VALORCONTABIL", "VALORCONTABIL * -1"});
        // This table has no revenue formula to carry a minus sign, so TIPO tells a return (2) from
        // a sale (1).
        nacional.Add({e, s, k, 6106, 1, 70002, "VALORCONTABIL", 2});
      }
      continue;
    }
    if (Venda(k)) {
      real.Add({e, s, k, 20, 1, 70001, "VALORCONTABIL - VALORIPI", 1});
      real.Add({e, s, k, 21, 1, 70001, "VALORCONTABIL - VALORIPI", 1});
      // A second row for tax 20 on the same CFOP, told apart by operation and TIPO. With an
      // accounting value of 1,100, IPI of 100 and tax of 180, the row for 70001 gives 1,000 and
      // this one 820.
      real.Add({e, s, k, 20, 1, 70010, "VALORCONTABIL - VALORIPI - VALORIMPOSTO", 4});
      // The last value depends on the first digit: 7102 / 1000 is 7 and gets TIPO 2, while 5102
      // and 6102 get 1.
      patronal.Add({e, s, k, 2985, 1, 70030, "VALORCONTABIL - VALORIPI", "VALORCONTABIL", k / 1000 == 7 ? 2 : 1});
      lalur.Add({e, s, k, 70020, 1, 1, "VALORCONTABIL"});
    } else if (Compra(k)) {
      real.Add({e, s, k, 20, 1, 70011, "VALORCONTABIL - VALORIPI", 2});
      real.Add({e, s, k, 21, 1, 70011, "VALORCONTABIL - VALORIPI", 2});
    } else if (Devolucao(k) && !Saida(k)) {
      real.Add({e, s, k, 20, 1, 70002, "VALORCONTABIL", 3});
      patronal.Add({e, s, k, 2985, 1, 70031, "VALORCONTABIL", "VALORCONTABIL * -1", 2});
      lalur.Add({e, s, k, 70021, 2, 0, "VALORCONTABIL"});
    }
  }
}

// The CFOPs' tax settings, on the columns the CFOP register listing reads.
void WriteCfopSettings(TnDMConexao& conn) {
  // Has to run first: it sets these columns on every CFOP, and the updates after it switch on the
  // exceptions. Run later, it would wipe them out.
  conn.ExecSQL(
      "update CFOP set APURAICMS = 1, APURAFUNRURAL = 0, APURAIRRFRET = 0, APURAISSQNRET = 0, APURAISS = 0, "
      "APURASUBTRIBUT = 0, APURAIRPJRET = 0, APURAPISCOFINSCSLLRET = 0, APURAPISCOFINSOUTROS = 0, "
      "APURAINSSRET = 0, EXVALORADICIONAL = '0'");
  conn.ExecSQL("update CFOP set APURAPISCOFINSOUTROS = 1 where CODIGOCFOP >= 5000");
  // An explicit list, narrower than ComST: a 4xx code missing from it stays at 0 even though
  // WriteCfopRules treats it as having tax substitution.
  conn.ExecSQL("update CFOP set APURASUBTRIBUT = 1 where CODIGOCFOP in (1403, 2403, 5401, 5403, 5405, 6401)");
  conn.ExecSQL(
      "update CFOP set EXVALORADICIONAL = '11', REGRABASEEXVALORADICIONAL = 'VALORSUBTRIBUT' where CODIGOCFOP in "
      "(1403, 2403)");
  conn.ExecSQL("update CFOP set EXVALORADICIONAL = '1' where CODIGOCFOP in (1551, 1556, 2556)");
  // The flags go on together with their rates, for the freight codes alone; the three contribution
  // rates add up to 4.65.
  conn.ExecSQL(
      "update CFOP set APURAIRRFRET = 1, ALIQIRRFRET = 1, APURAPISCOFINSCSLLRET = 1, ALIQPISRET = 0.65, ALIQCOFINSRET "
      "= 3, ALIQCSLLRET = 1 where CODIGOCFOP in (1352, 1353, 2352, 2353)");
  conn.ExecSQL("update CFOP set APURAFUNRURAL = 1 where CODIGOCFOP in (1101, 1102) and CODIGOEMPRESA = 2");
}

// The party registers' address columns from the columns the office wrote, and parties without movement that the
// party list shows: a mobile phone, none, a number with its area code, an exempt taxpayer, a rural producer.
void WriteParties(TnDMConexao& conn) {
  std::unique_ptr<TnClientDataSet> p(Nutildb::ExecutarSQL(
      "select CODIGOPESSOA, ENDERECO, NUMEROENDERECO, BAIRRO, CEP from PESSOA order by CODIGOPESSOA", Null, true, true,
      -1, "", &conn));
  for (p->First(); !p->Eof(); p->Next()) {
    String endereco = p->Fields(1)->AsString(), lograd;
    // The trailing space makes the prefix match a whole word. "Rua Augusta" becomes "Rua" and
    // "Augusta"; an address with none of these prefixes stays whole and leaves the street type
    // empty.
    for (const char* tipo : {"Rua ", "Avenida ", "Rodovia "})
      if (endereco.rfind(tipo, 0) == 0) {
        lograd = String(tipo).substr(0, String(tipo).size() - 1);
        endereco = endereco.substr(lograd.size() + 1);
      }
    String cep;
    // Keeps the digits only, so "01305-100" becomes "01305100". Held as text, the code does not
    // lose its leading zero.
    for (char ch : p->Fields(4)->AsString())
      if (ch >= '0' && ch <= '9') cep += ch;
    conn.ExecSQL(
        "update PESSOA set LOGRADPESSOA = :l, ENDERECOPESSOA = :e, NUMENDERPESSOA = :n, BAIRROENDERPESSOA = :b, "
        "CEPENDERPESSOA = :c where CODIGOPESSOA = :p",
        VarArrayOf({TextOrNull(lograd), TextOrNull(endereco), p->Fields(2)->AsVariant(), p->Fields(3)->AsVariant(),
                    TextOrNull(cep), p->Fields(0)->AsInteger()}));
  }
  // Read after the loop above, so the new parties are not among the rows it rewrites; they are
  // inserted with their address already split and the postal code already in digits.
  std::unique_ptr<TnClientDataSet> max(
      Nutildb::ExecutarSQL("select max(CODIGOPESSOA) from PESSOA", Null, true, true, -1, "", &conn));
  // Each insert raises this first, so the new codes run on from the highest one in the table
  // without colliding.
  int codigo = max->Fields(0)->AsInteger();
  Inserter ins(conn, "PESSOA",
               {"CODIGOPESSOA", "NOMEPESSOA", "APELIDOPESSOA", "TIPOINSCR", "INSCRFEDERAL", "INSCRESTAD", "INSCRPROD",
                "PRODUTRURAL", "CONTRIBUINTE", "SIGLAESTADO", "CODIGOMUNIC", "DDDFONE", "NUMEROFONE", "LOGRADPESSOA",
                "ENDERECOPESSOA", "NUMENDERPESSOA", "COMPLENDERPESSOA", "BAIRROENDERPESSOA", "CEPENDERPESSOA"});
  ins.Add({++codigo, "Oficina Mecânica Boa Viagem Ltda", "Oficina", 2, Cnpj("45123987", 1), "ISENTO", Null, "0", "0",
           "SP", 3550308, "11", "91234-5678", "Rua", "Augusta", "1500", "loja 2", "Consolação", "01305100"});
  // A person rather than a company: TIPOINSCR is 1 and goes with a CPF, where the other three have
  // 2 and a CNPJ. The producer's registration is filled in and the state one left null.
  ins.Add({++codigo, "Chácara Recanto Verde - Pedro Lima", "Chácara", 1, Cpf("741852963"), Null, "7418529630", "1", "1",
           "RS", 4305108, Null, Null, "Estrada", "do Recanto", "km 12", Null, "Zona Rural", "95001970"});
  ins.Add({++codigo, "Associação Comercial de Canoas", "Associação", 2, Cnpj("32165498", 1), Null, Null, "0", "0", "RS",
           4304606, Null, Null, "Avenida", "Guilherme Schell", "5340", "sala 10", "Centro", "92310000"});
  ins.Add({++codigo, "Distribuidora Nordestina de Ferragens Ltda", "Nordestina", 2, Cnpj("65498732", 1), "123456789",
           Null, "0", "1", "BA", 2927408, Null, "7133221100", "Avenida", "Tancredo Neves", "1632", Null,
           "Caminho das Árvores", "41820020"});
}

// The issuers list numbers on a set-up of its own: the headquarters has one, with its sheets printed on both
// sides and the record of December's list; the other establishments have none (the list warns about it).
void WriteIssuerListBook(TnDMConexao& conn) {
  Inserter book(conn, "CONTROLELIVRO",
                {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "ANEXO", "FRENTEVERSO", "TIPOIMPNUMERACAO",
                 "QTDEFOLHASLIVRO", "DESCRICAOFOLHA", "NUMLIVROINICIAL", "NUMPAGINAINICIAL"});
  book.Add({1, 1, 1, 1, "1", 1, 500, "Folha", 1, 1});
  // The first four values identify the book and must equal those of the set-up row above, or the
  // record would belong to a different book.
  Inserter recorded(conn, "CONTROLELIVROPERIODO",
                    {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "ANEXO", "DATAPERIODO", "NUMLIVROINICIAL",
                     "NUMPAGINAINICIAL", "NUMLIVROFINAL", "NUMPAGINAFINAL", "DATAHORAIMPRESSAO", "CODIGOUSUARIO"});
  // The period is December of the year before the demo year, printed on 5 January. It took pages 1
  // to 8 of book 1, so page 9 is the first one free.
  recorded.Add({1, 1, 1, 1, Day(kDemoYear - 1, 12, 31), 1, 1, 1, 8, Day(kDemoYear, 1, 5), "1"});
}

}  // namespace

// The CFOPs and parties must already be in the database, because the rules, settings and addresses
// are built from the rows found there. The catalogue goes first, as the rules refer to its codes.
// The scale changes nothing here.
void Listings(TnDMConexao& conn, int /*scale*/) {
  WriteCatalog(conn);
  WriteCfopRules(conn);
  WriteCfopSettings(conn);
  WriteParties(conn);
  WriteIssuerListBook(conn);
}

}  // namespace fisdb::demo
