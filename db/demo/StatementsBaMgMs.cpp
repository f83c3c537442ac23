// The demo rows of the monthly statements of BA (1/6, Salvador), MG (2/10, Belo Horizonte) and MS (2/11, Campo
// Grande) for March 2026: their items (OPERACAOFIS) and the office's totals behind them. The movement by state,
// by operation group and by side comes from each establishment's documents of March; the assessment from the
// month's ICMS (IcmsDoAno); stock, results, municipalities, MG's instalment of March and the few figures the
// documents say nothing about from a stream of this part's own. MG's value-added figures (items 25000 to 25149) are
// stored in March, so that the value-added statement finds March as the first month of the year with them.
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

namespace {

// Both constants feed the stored rows and the lookup in IcmsDoAno, but Movimento spells the period
// out as literal dates in its SQL. Moving the demo to another month means changing those dates
// together with kMes.
constexpr int kYear = 2026, kMes = 3;

// Several codes are never written out below but reached as a base plus an offset: 30220 and 30225
// plus 0 to 2 for BA's stock, 27100 and 27110 plus 0 to 7 for MS's movement. The items in those
// runs must keep their order and leave no gaps, or amounts land under the wrong description.
const ItemOperacao kItens[] = {
    // BA: quadros 08 and 09 (one item per amount), stock, the six lists and the CSDMA.
    {30200, "Entradas - valor contábil"},
    {30201, "Entradas - base de cálculo"},
    {30202, "Entradas - isentas"},
    {30203, "Entradas - outras"},
    {30204, "Entradas - petróleo e energia"},
    {30205, "Entradas - outros produtos"},
    {30210, "Saídas - valor contábil a não contribuintes"},
    {30211, "Saídas - valor contábil a contribuintes"},
    {30212, "Saídas - base de cálculo a não contribuintes"},
    {30213, "Saídas - base de cálculo a contribuintes"},
    {30214, "Saídas - isentas"},
    {30215, "Saídas - outras"},
    {30216, "Saídas - ICMS retido"},
    {30220, "Estoque inicial - tributadas"},
    {30221, "Estoque inicial - isentas"},
    {30222, "Estoque inicial - outras"},
    {30225, "Estoque final - tributadas"},
    {30226, "Estoque final - isentas"},
    {30227, "Estoque final - outras"},
    {30300, "Créditos por entradas de mercadorias"},
    {30301, "Créditos de ativo imobilizado (CIAP)"},
    {30310, "Estornos de débitos"},
    {30311, "Devoluções de vendas"},
    {30320, "Saldo devedor passível de incentivo"},
    {30321, "Parcela com prazo dilatado"},
    {30330, "Saldo devedor não incentivado"},
    {30340, "ICMS retido por substituição tributária"},
    {30341, "ICMS substituição tributária por entradas"},
    {30350, "ICMS devido na importação"},
    {30360, "Valor das operações com diferimento"},
    {30370, "ICMS recolhido no mês"},
    {30380, "Saldo de crédito acumulado anterior"},
    {30381, "Crédito acumulado no mês"},
    {30390, "Créditos recebidos por transferência"},
    {30400, "Valor adicionado do mês"},
    {30401, "Receita com serviços não tributados pelo ICMS"},
    {30410, "Aquisições de serviços de transporte"},
    {30500, "CSDMA entradas - base de cálculo"},
    {30501, "CSDMA entradas - isentas"},
    {30502, "CSDMA entradas - outras"},
    {30510, "CSDMA saídas - base de cálculo"},
    {30511, "CSDMA saídas - isentas"},
    {30512, "CSDMA saídas - outras"},
    // MG: the operations of the value-added statement's movement pages.
    {23055, "Compras"},
    {23060, "Transferências recebidas"},
    {23070, "Energia elétrica"},
    {23075, "Serviços de comunicação"},
    {23090, "Transferências remetidas"},
    {23095, "Vendas"},
    // MG value added: stock, operating result (T a group line), other entries, exclusions, GI by state.
    {25000, "Mercadorias para revenda"},
    {25001, "Materiais de embalagem"},
    {25010, "Receita operacional bruta", "T"},
    {25011, "Vendas de mercadorias"},
    {25012, "(-) Devoluções e abatimentos"},
    {25020, "Custo das mercadorias vendidas", "T"},
    {25021, "Compras de mercadorias"},
    {25022, "Variação dos estoques"},
    {25030, "Resultado operacional bruto", "T"},
    {25031, "Lucro bruto"},
    {25050, "Aquisições de serviços de transporte"},
    {25051, "Energia elétrica consumida"},
    {25060, "Ativo imobilizado"},
    {25061, "Material de uso e consumo"},
    {25100, "GI entradas - valor contábil"},
    {25101, "GI entradas - base de cálculo"},
    {25102, "GI entradas - outras"},
    {25103, "GI entradas - ST petróleo"},
    {25104, "GI entradas - ST outros produtos"},
    {25110, "GI saídas - valor contábil a contribuintes"},
    {25111, "GI saídas - valor contábil a não contribuintes"},
    {25112, "GI saídas - base de cálculo a contribuintes"},
    {25113, "GI saídas - base de cálculo a não contribuintes"},
    {25114, "GI saídas - outras"},
    {25115, "GI saídas - substituição tributária"},
    // MG monthly: operations of the entries and exits, quadros VI to XI and the Simples Nacional information.
    {25200, "Compras para comercialização"},
    {25210, "Outras entradas de mercadorias"},
    {25300, "Vendas de mercadorias"},
    {25310, "Outras saídas de mercadorias"},
    {25400, "Crédito presumido"},
    {25401, "Ressarcimento de ICMS ST"},
    {25410, "Estorno de crédito"},
    {25420, "ICMS ST retido nas saídas"},
    {25430, "ICMS ST devido nas entradas"},
    {25440, "Por saídas com débito do imposto"},
    {25441, "Outros débitos"},
    {25450, "Por entradas com crédito do imposto"},
    {25451, "Saldo credor do período anterior"},
    {25452, "Saldo devedor"},
    {25453, "Saldo credor a transportar"},
    {25460, "ICMS próprio a recolher"},
    {25461, "ICMS ST a recolher"},
    {25480, "Entradas de energia elétrica"},
    {25481, "Entradas de serviços de comunicação"},
    {25500, "Número de empregados"},
    {25501, "Folha de pagamento"},
    {25520, "Receita bruta do Simples Nacional"},
    // MS.
    {27000, "Inscrição estadual"},
    {27001, "CNAE fiscal"},
    {27002, "Regime de apuração"},
    {27003, "Número de empregados"},
    {27100, "Entradas - valor contábil"},
    {27101, "Entradas - base de cálculo"},
    {27102, "Entradas - alíquota"},
    {27103, "Entradas - imposto"},
    {27104, "Entradas - isentas"},
    {27105, "Entradas - outras"},
    {27106, "Entradas - base de cálculo ST"},
    {27107, "Entradas - ICMS ST"},
    {27110, "Saídas - valor contábil"},
    {27111, "Saídas - base de cálculo"},
    {27112, "Saídas - alíquota"},
    {27113, "Saídas - imposto"},
    {27114, "Saídas - isentas"},
    {27115, "Saídas - outras"},
    {27116, "Saídas - base de cálculo ST"},
    {27117, "Saídas - ICMS ST"},
    {27200, "Débito do imposto"},
    {27201, "Crédito do imposto"},
    {27202, "Saldo credor do período anterior"},
    {27203, "Saldo devedor"},
    {27204, "Saldo credor a transportar"},
    {27230, "ICMS ST retido"},
    {27231, "ICMS ST a recolher"},
    {27260, "Estoque inicial"},
    {27261, "Estoque final"},
    {27280, "Caixa e bancos"},
    {27281, "Clientes"},
    {27282, "Estoques"},
    {27300, "Fornecedores"},
    {27301, "Obrigações fiscais"},
    {27302, "Patrimônio líquido"},
    {27320, "Receita bruta"},
    {27321, "Custo das mercadorias vendidas"},
    {27322, "Lucro bruto"},
    {27400, "Diferencial de alíquota - base de cálculo"},
    {27401, "Diferencial de alíquota - alíquota"},
    {27402, "Diferencial de alíquota - imposto"},
};

}  // namespace

// (db/DemoKit.h) The MG and MS lines by state and the RS annexes by CFOP read it.
std::map<String, Soma> Movimento(TnDMConexao& conn, int empresa, int estab, bool entrada, const String& chave) {
  // The side is part of both table names and of the key column: for entries the query reads
  // LCTOFISENTCFOP joined to LCTOFISENT on CHAVELCTOFISENT.
  const String lado = entrada ? "ENT" : "SAI";
  // The text in chave is pasted into the select list and again into the group by, so it must be an
  // SQL expression over the aliases L (document lines) and N (document headers), not a plain
  // value. Cancelled documents are left out, and each key yields up to two rows, one for tax type
  // 1 and one for type 13.
  const String sql = "select " + chave +
                     " as CHAVE, L.TIPOIMPOSTO, sum(L.VALORCONTABIL) as C, sum(L.BASEIMPOSTO) "
                     "as B, sum(L.VALORIMPOSTO) as I, sum(L.ISENTASIMPOSTO) as S, sum(L.OUTRASIMPOSTO) as O from "
                     "LCTOFIS" +
                     lado + "CFOP L join LCTOFIS" + lado +
                     " N on N.CODIGOEMPRESA = L.CODIGOEMPRESA and "
                     "N.CHAVELCTOFIS" +
                     lado + " = L.CHAVELCTOFIS" + lado + " where L.CODIGOEMPRESA = " + IntToStr(empresa) +
                     " and L.CODIGOESTAB = " + IntToStr(estab) +
                     " and N.CANCELADA = '0' and L.TIPOIMPOSTO in (1, 13) and L.DATALCTOFIS between '2026-03-01' "
                     "and '2026-03-31' group by " +
                     chave + ", L.TIPOIMPOSTO order by 1";
  std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(sql));
  // Rounds instead of truncating, because a decimal amount read as a double can fall just under
  // its cent: 0.29 * 100 gives 28.999..., which a cast would turn into 28 and llround turns into
  // 29.
  auto cents = [&](const char* c) { return std::llround(ds->FieldByName(c)->AsFloat() * 100.0); };
  // The map is ordered by key, so callers that number their rows while walking it get the same
  // sequence for the same documents. A key without documents in the month is simply absent.
  std::map<String, Soma> out;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // The type 1 and type 13 rows of one key meet in the same Soma, whichever comes first; the
    // first of them creates the entry.
    Soma& s = out[ds->FieldByName("CHAVE")->AsString()];
    // Type 13 is the ST line of a document. Only its base and tax are taken; adding its accounting
    // value, exempt or other amounts to those of type 1 would mix two taxes in one sum.
    if (ds->FieldByName("TIPOIMPOSTO")->AsInteger() == 13) {
      s.BaseST += cents("B");
      s.ST += cents("I");
      continue;
    }
    s.Contabil += cents("C");
    s.Base += cents("B");
    s.Imposto += cents("I");
    s.Isentas += cents("S");
    s.Outras += cents("O");
  }
  return out;
}

namespace {

// The exits by the party's state: to taxpayers, to others.
std::map<String, std::pair<Soma, Soma>> SaidasPorUF(TnDMConexao& conn, int empresa, int estab) {
  std::map<String, std::pair<Soma, Soma>> out;
  // Movimento can group by one expression only, so state and kind of party are packed into one
  // key: "BAC" for taxpayers of BA, "BAN" for the others. A CONTRIBUINTE that is null also falls
  // into the else branch and counts as N.
  for (const auto& [chave, s] : Movimento(conn, empresa, estab, false,
                                          "N.SIGLAESTADO || case when N.CONTRIBUINTE = '1' then 'C' else 'N' end")) {
    // Unpacks the key, which relies on state codes of exactly two characters. Plain assignment is
    // enough, since each state and letter pair occurs once in the map; a state with just one kind
    // of party keeps an untouched Soma on the other side.
    auto& lados = out[chave.substr(0, 2)];
    (chave.substr(2) == "C" ? lados.first : lados.second) = s;
  }
  return out;
}

// The totals of March.
class Totais {
 public:
  // Binds the statement's state, establishment and year once, so that the writers below pass only
  // what varies from row to row.
  Totais(TnDMConexao& conn, const char* uf, int empresa, int estab) : FTotais(conn, uf, empresa, estab, kYear) {}
  // Fixes the month to kMes. Amounts are in cents, and text carries whatever tells rows of one
  // item apart, such as a state or a municipality.
  void Add(int seq, int codigo, Cents valor, const String& texto = "") { FTotais.Add(kMes, seq, codigo, valor, texto); }

 private:
  TotaisICMS FTotais;
};

// The first digit of the CFOP: 1 the state, 2 other states, 3 abroad (5, 6, 7 for exits).
const char* kGrupoCfop = "substr(cast(L.CODIGOCFOP as varchar(7)), 1, 1)";

// The figures without documents come from rng, which is passed by reference and goes on to the MG
// and MS writers. Adding, removing or reordering a draw here changes every figure drawn after it,
// including those of the other two states.
void EscreverBA(TnDMConexao& conn, int empresa, int estab, Rng& rng) {
  Totais t(conn, "BA", empresa, estab);
  // The result is indexed by month number, not by position, so kMes = 3 picks March. These
  // assessment figures cover the whole establishment, while Movimento supplies the breakdown by
  // state.
  const IcmsMes icms = IcmsDoAno(conn, empresa, estab)[kMes];
  int seq = 0;
  for (const auto& [uf, s] : Movimento(conn, empresa, estab, true, "N.SIGLAESTADO")) {
    ++seq;
    // The documents give a single ST sum per state, with no split by product. It goes whole to
    // 30205 (other products), and 30204 (petroleum and energy) stays zero.
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{
             {30200, s.Contabil}, {30201, s.Base}, {30202, s.Isentas}, {30203, s.Outras}, {30204, 0}, {30205, s.ST}})
      t.Add(seq, codigo, valor, uf);
  }
  // Exits by state: accounting value and base split by whether the party is a taxpayer.
  for (const auto& [uf, lados] : SaidasPorUF(conn, empresa, estab)) {
    const auto& [contrib, outros] = lados;
    // The numbering runs on from the entries instead of restarting: with three states of origin,
    // the first state of destination gets SEQ 4.
    ++seq;
    // Only accounting value and base have separate items for taxpayers and others. Exempt, other
    // and withheld amounts have one item each, so both sides are added: 700 exempt to taxpayers
    // and 300 to others give 1000 on 30214.
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{30210, outros.Contabil},
                                                                          {30211, contrib.Contabil},
                                                                          {30212, outros.Base},
                                                                          {30213, contrib.Base},
                                                                          {30214, contrib.Isentas + outros.Isentas},
                                                                          {30215, contrib.Outras + outros.Outras},
                                                                          {30216, contrib.ST + outros.ST}})
      t.Add(seq, codigo, valor, uf);
  }
  // Stock by nature, initial and final.
  const char* naturezas[] = {"Mercadorias para revenda", "Materiais de embalagem", "Bens em poder de terceiros"};
  // Each nature gets three items at the opening base and three at the closing one: the base itself
  // for taxed goods, +1 for exempt, +2 for other. The shared SEQ n + 1 and the nature's name link
  // the opening rows to the closing ones.
  for (int n = 0; n < 3; ++n)
    for (const int base : {30220, 30225}) {
      // Goods held by third parties (n == 2) have no taxed stock, only the "other" amount below.
      // The factor of 10 lifts the draw to between 20,000,000 and 90,000,000 cents, that is R$
      // 200,000 to R$ 900,000. A branch that yields zero makes no draw, so changing these
      // conditions also shifts the random stream.
      const Cents tributadas = n == 2 ? 0 : rng.Int(2000000, 9000000) * 10;
      t.Add(n + 1, base, tributadas, naturezas[n]);
      t.Add(n + 1, base + 1, n == 0 ? rng.Int(100000, 900000) : 0, naturezas[n]);
      t.Add(n + 1, base + 2, n == 2 ? rng.Int(300000, 800000) : 0, naturezas[n]);
    }
  // The lists: credits, Desenvolve, ST and import, accumulated credit, complementary information.
  const Cents incentivado = icms.Devedor * 7 / 10;
  // The debt splits into 70% under the incentive and a remainder found by subtraction, so the two
  // add up to it despite integer division. With 100001 cents due, 30320 gets 70000, 30330 gets
  // 30001, and 30321 gets 56000, which is 80% of the first part. The draws inside the braces run
  // from left to right, as the language guarantees for a braced list, so the order of the entries
  // is part of the result.
  for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{30300, icms.Credito},
                                                                        {30301, rng.Int(50000, 150000)},
                                                                        {30310, 0},
                                                                        {30311, rng.Int(20000, 90000)},
                                                                        {30320, incentivado},
                                                                        {30321, incentivado * 8 / 10},
                                                                        {30330, icms.Devedor - incentivado},
                                                                        {30340, icms.ST},
                                                                        {30341, 0},
                                                                        {30350, 0},
                                                                        {30360, rng.Int(400000, 900000)},
                                                                        {30370, icms.Devedor},
                                                                        {30380, icms.Anterior},
                                                                        {30381, icms.Credor},
                                                                        {30390, 0},
                                                                        {30400, rng.Int(30000000, 60000000)},
                                                                        {30401, 0},
                                                                        {30410, rng.Int(300000, 700000)}})
    t.Add(0, codigo, valor);
  // The supplementary schedule by municipality of the party.
  const char* municipiosEntrada[] = {"Salvador", "Feira de Santana"};
  const char* municipiosSaida[] = {"Salvador", "Camaçari", "Vitória da Conquista"};
  // The three CSDMA items of a municipality share SEQ and name, which is what ties them into one
  // line. The loop bound is written by hand and must follow the length of the array of names, here
  // and in the loop for the exits.
  for (int i = 0; i < 2; ++i) {
    t.Add(i + 1, 30500, rng.Int(5000000, 20000000), municipiosEntrada[i]);
    t.Add(i + 1, 30501, 0, municipiosEntrada[i]);
    t.Add(i + 1, 30502, rng.Int(100000, 500000), municipiosEntrada[i]);
  }
  for (int i = 0; i < 3; ++i) {
    t.Add(i + 1, 30510, rng.Int(5000000, 30000000), municipiosSaida[i]);
    // Only the last municipality has exempt exits, so this line draws from the stream once in the
    // three passes.
    t.Add(i + 1, 30511, i == 2 ? rng.Int(100000, 400000) : 0, municipiosSaida[i]);
    t.Add(i + 1, 30512, 0, municipiosSaida[i]);
  }
}

// One pass over the movement fills two statements with different row layouts: the monthly one
// (items 25200 to 25310) and the value-added one (items 23055 to 23095). The rest of the function
// adds the assessment, a debt row, the operating result and the GI by state.
void EscreverMG(TnDMConexao& conn, int empresa, int estab, Rng& rng) {
  Totais t(conn, "MG", empresa, estab);
  const IcmsMes icms = IcmsDoAno(conn, empresa, estab)[kMes];
  // The movement by CFOP group and kind (purchase or sale, or other), for both statements.
  const String chave = String(kGrupoCfop) +
                       " || case when L.CODIGOCFOP % 1000 in (102, 403, 405) then 'V' else "
                       "'O' end";
  for (const bool entrada : {true, false}) {
    // The key is the CFOP's first digit and a letter. CFOP 5102 leaves 102 modulo 1000 and becomes
    // "5V"; 5152 leaves 152 and becomes "5O".
    for (const auto& [k, s] : Movimento(conn, empresa, estab, entrada, chave)) {
      const int digito = StrToInt(k.substr(0, 1));
      // Exits start with 5, 6 or 7, so taking 4 away brings them to the same three groups as the
      // entries: 6102 gives group 2, other states.
      const int grupo = entrada ? digito : digito - 4;  // 1 to 3
      // On the entry side the same letter marks a purchase for resale, since the last three digits
      // are tested alike for both sides. That is why it selects 25200 and 23055 there.
      const bool venda = k.substr(1) == "V";
      const int mensal = entrada ? (venda ? 25200 : 25210) : (venda ? 25300 : 25310);
      // The first number of each pair is the column of the monthly statement. Columns the
      // documents give nothing for are written as zero rather than left out, so every group has
      // all eleven.
      const std::pair<int, Cents> montantes[] = {{1, s.Contabil}, {2, s.Base}, {3, s.Imposto}, {4, 0},
                                                 {5, s.Isentas},  {6, 0},      {7, 0},         {8, s.ST},
                                                 {9, 0},          {10, 0},     {11, s.Outras}};
      // SEQ packs group and column: the base of 6102 sales is group 2, column 2, hence SEQ 202
      // under 25300. The factor must be larger than the highest column, 11; with 10, column 11 of
      // group 1 would collide with column 1 of group 2.
      for (const auto& [n, valor] : montantes) t.Add(grupo * 100 + n, mensal, valor);
      const int damef = entrada ? (venda ? 23055 : 23060) : (venda ? 23095 : 23090);
      // The value-added layout numbers entries 1 to 3 and exits 4 to 6, with four columns, so a
      // factor of 10 is enough here. The base of 6102 sales gets g = 5 and SEQ 52 under 23095;
      // that of a 2102 purchase gets SEQ 22 under 23055.
      const int g = entrada ? grupo : grupo + 3;
      for (const auto& [n, valor] :
           std::vector<std::pair<int, Cents>>{{1, s.Contabil}, {2, s.Base}, {3, s.Imposto}, {4, s.Isentas + s.Outras}})
        t.Add(g * 10 + n, damef, valor);
    }
  }
  // Energy and communication bought in the state: value-added key 23070 for both.
  for (const int codigo : {23070, 23075}) {
    // SEQ 11 to 14 follow the value-added layout above: group 1, the state itself, columns 1 to 4.
    // Accounting value and base are equal, the tax is 18% of them and nothing is exempt: 500000
    // cents give 90000 of tax.
    const Cents valor = rng.Int(300000, 900000);
    t.Add(11, codigo, valor);
    t.Add(12, codigo, valor);
    t.Add(13, codigo, valor * 18 / 100);
    t.Add(14, codigo, 0);
  }
  // The quadros VI to XI and the Simples Nacional information (an estorno is a negative adjustment).
  for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{25400, rng.Int(20000, 80000)},
                                                                        {25401, 0},
                                                                        {25410, -rng.Int(10000, 40000)},
                                                                        {25420, icms.ST},
                                                                        {25430, 0},
                                                                        {25440, icms.Debito},
                                                                        {25441, 0},
                                                                        {25450, icms.Credito},
                                                                        {25451, icms.Anterior},
                                                                        {25452, icms.Devedor},
                                                                        {25453, icms.Credor},
                                                                        {25460, icms.Devedor},
                                                                        {25461, icms.ST},
                                                                        {25480, rng.Int(300000, 900000)},
                                                                        {25481, rng.Int(100000, 300000)},
                                                                        {25500, 1400},
                                                                        {25501, rng.Int(4000000, 6000000)},
                                                                        {25520, 0}})
    t.Add(0, codigo, valor);
  // March ends in credit: the state debt of the month is an instalment of an earlier assessment.
  Inserter debito(conn, "DEBITOESTADUAL",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOCTR", "SEQ", "CODIGOIMPOSTO", "VARIACAOIMPOSTO",
                   "ORIGEMDADO", "CHAVEORIGEM", "FORMADEBITO", "VALORDEBITO", "OBSERVDEBITO"});
  // The values follow the column list of the Inserter by position, so a column added there needs
  // its value at the same place here. The amount is drawn, R$ 3,000 to R$ 6,000, and does not
  // depend on the month's assessment.
  debito.Add({empresa, estab, Day(kYear, kMes, 31), 21, 1, 1, 1, "MG", 1, Money(rng.Int(300000, 600000)),
              "Parcelamento de ICMS - parcela 03/12"});
  // Value added: stock, operating result, other entries, exclusions.
  for (const auto& [codigo, inicial, final_] :
       std::vector<std::tuple<int, Cents, Cents>>{{25000, rng.Int(40000000, 60000000), rng.Int(40000000, 60000000)},
                                                  {25001, rng.Int(500000, 900000), rng.Int(500000, 900000)}}) {
    // For the stock items SEQ tells the moment, not a line number: 1 is the opening stock and 2
    // the closing one.
    t.Add(1, codigo, inicial);
    t.Add(2, codigo, final_);
  }
  // These four are drawn first and kept in variables because the group lines below are computed
  // from them. The stock variation is the only one that may be negative.
  const Cents vendas = rng.Int(80000000, 120000000), devolucoes = rng.Int(500000, 2000000),
              compras = rng.Int(50000000, 70000000), variacao = rng.Int(-3000000, 3000000);
  // With sales of 100,000,000, returns of 1,000,000, purchases of 60,000,000 and a variation of
  // -2,000,000, revenue is 99,000,000, cost 58,000,000 and the result 41,000,000. The ranges keep
  // the result positive: the lowest revenue is 78,000,000 and the highest cost 73,000,000.
  const Cents receita = vendas - devolucoes, custo = compras + variacao;
  // Returns are stored with a negative sign so that the detail lines add up to their group line:
  // 25011 plus 25012 gives 25010, as 25021 plus 25022 gives 25020.
  for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{25010, receita},
                                                                        {25011, vendas},
                                                                        {25012, -devolucoes},
                                                                        {25020, custo},
                                                                        {25021, compras},
                                                                        {25022, variacao},
                                                                        {25030, receita - custo},
                                                                        {25031, receita - custo},
                                                                        {25050, rng.Int(800000, 1500000)},
                                                                        {25051, rng.Int(300000, 600000)}})
    t.Add(0, codigo, valor);
  // These items also use two rows each, SEQ 1 with a drawn amount and SEQ 2 with zero.
  for (const int codigo : {25060, 25061}) {
    t.Add(1, codigo, rng.Int(200000, 900000));
    t.Add(2, codigo, 0);
  }
  // GI: the movement by the party's state.
  int seq = 0;
  for (const auto& [uf, s] : Movimento(conn, empresa, estab, true, "N.SIGLAESTADO")) {
    ++seq;
    // The GI has a single "other" item for entries, so exempt and other amounts are added
    // together. ST goes whole to other products, as in BA.
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{
             {25100, s.Contabil}, {25101, s.Base}, {25102, s.Isentas + s.Outras}, {25103, 0}, {25104, s.ST}})
      t.Add(seq, codigo, valor, uf);
  }
  // The exits are read again, now by state instead of by CFOP group, and numbered on from the
  // entries. Each state gives one set of six items, with taxpayers and others kept apart only for
  // accounting value and base.
  for (const auto& [uf, lados] : SaidasPorUF(conn, empresa, estab)) {
    const auto& [contrib, outros] = lados;
    ++seq;
    for (const auto& [codigo, valor] :
         std::vector<std::pair<int, Cents>>{{25110, contrib.Contabil},
                                            {25111, outros.Contabil},
                                            {25112, contrib.Base},
                                            {25113, outros.Base},
                                            {25114, contrib.Isentas + contrib.Outras + outros.Isentas + outros.Outras},
                                            {25115, contrib.ST + outros.ST}})
      t.Add(seq, codigo, valor, uf);
  }
}

// Writes the establishment's identification, the movement by state, the assessment with the stock,
// balance and result figures, and last the rate differential. It takes the random stream where MG
// left it.
void EscreverMS(TnDMConexao& conn, int empresa, int estab, Rng& rng) {
  Totais t(conn, "MS", empresa, estab);
  const IcmsMes icms = IcmsDoAno(conn, empresa, estab)[kMes];
  // The ESTAB row of this establishment must already be in the database, because its first field
  // is read directly below.
  std::unique_ptr<TnClientDataSet> ie(conn.ExecuteQuery("select INSCRESTAD from ESTAB where CODIGOEMPRESA = " +
                                                        IntToStr(empresa) + " and CODIGOESTAB = " + IntToStr(estab)));
  // These items are facts, not amounts: the value is zero and the content travels in the text,
  // even for the number of employees.
  for (const auto& [codigo, texto] : std::vector<std::pair<int, String>>{
           {27000, ie->Fields(0)->AsString()}, {27001, "4639-7/01"}, {27002, "Normal"}, {27003, "12"}})
    t.Add(0, codigo, 0, texto);
  int seq = 0;
  for (const bool entrada : {true, false}) {
    const int base = entrada ? 27100 : 27110;
    for (const auto& [uf, s] : Movimento(conn, empresa, estab, entrada, "N.SIGLAESTADO")) {
      ++seq;
      // The rate is worked out from the sums, in hundredths of a percent, so that it fits the two
      // decimals of a cents amount: tax of 18000 on a base of 100000 gives 1800, read as 18.00.
      // Where operations at different rates are mixed it is their weighted average. A state with
      // only exempt operations has no base, and the test avoids dividing by zero.
      const Cents aliquota = s.Base > 0 ? std::llround(static_cast<double>(s.Imposto) * 10000.0 / s.Base) : 0;
      // The position in this array is the offset added to the item code, so the order must match
      // items 27100 to 27107 and 27110 to 27117: index 2 is the rate, index 7 the ST.
      const Cents valores[] = {s.Contabil, s.Base, aliquota, s.Imposto, s.Isentas, s.Outras, s.BaseST, s.ST};
      for (int i = 0; i < 8; ++i) t.Add(seq, base + i, valores[i], uf);
    }
  }
  // The closing stock is drawn once and used twice, as 27261 in the stock and as 27282 in the
  // balance, so that the two agree.
  const Cents estoqueInicial = rng.Int(30000000, 50000000), estoqueFinal = rng.Int(30000000, 50000000);
  // The ranges do not overlap, so the gross profit in 27322 stays positive: at the lowest,
  // 60,000,000 less 55,000,000.
  const Cents receita = rng.Int(60000000, 90000000), custo = rng.Int(40000000, 55000000);
  // Tax obligations (27301) are the sum of the own ICMS due and the ST of the same month, which
  // keeps the balance in step with 27203 and 27231.
  for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{27200, icms.Debito},
                                                                        {27201, icms.Credito},
                                                                        {27202, icms.Anterior},
                                                                        {27203, icms.Devedor},
                                                                        {27204, icms.Credor},
                                                                        {27230, icms.ST},
                                                                        {27231, icms.ST},
                                                                        {27260, estoqueInicial},
                                                                        {27261, estoqueFinal},
                                                                        {27280, rng.Int(5000000, 9000000)},
                                                                        {27281, rng.Int(20000000, 30000000)},
                                                                        {27282, estoqueFinal},
                                                                        {27300, rng.Int(15000000, 25000000)},
                                                                        {27301, icms.Devedor + icms.ST},
                                                                        {27302, rng.Int(30000000, 40000000)},
                                                                        {27320, receita},
                                                                        {27321, custo},
                                                                        {27322, receita - custo}})
    t.Add(0, codigo, valor);
  const char* tipos[] = {"Material de uso e consumo", "Ativo imobilizado"};
  for (int i = 0; i < 2; ++i) {
    const Cents base = rng.Int(200000, 900000);
    t.Add(i + 1, 27400, base, tipos[i]);
    // The rate is in hundredths of a percent like the one by state, so 500 is 5.00%. It must
    // change together with the factor in the next line: a base of 450000 gives 22500 of tax.
    t.Add(i + 1, 27401, 500, tipos[i]);
    t.Add(i + 1, 27402, base * 5 / 100, tipos[i]);
  }
}

}  // namespace

// The writers query the document tables as soon as they are called, so the March documents of the
// three establishments must be in place before this runs. The scale has no effect on these rows.
void StatementsBaMgMs(TnDMConexao& conn, int scale) {
  (void)scale;
  // A fixed seed makes each run draw the same figures. The three writers share this one stream, so
  // their order matters too: calling MS before MG would change the drawn amounts of both.
  Rng rng(20260729);
  InserirItens(conn, kItens);
  EscreverBA(conn, 1, 6, rng);
  EscreverMG(conn, 2, 10, rng);
  EscreverMS(conn, 2, 11, rng);
}

}  // namespace fisdb::demo
