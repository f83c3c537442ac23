// The demo rows of the RS monthly return of March 2026 for Porto Alegre (1/2) and Pelotas (2/3): the items of its
// quadros and Anexo VII (43000 to 43249, TOTALICMSRS SEQ 0) and the lines of its annexes (TOTALICMSRSANEXOS). The
// operations come from each establishment's documents of March (Quadro A, Anexos I, V, VIIa, VIIb and XI), the
// assessment from the month's ICMS (IcmsDoAno), the rest from a stream of this part's own. Items and totals another
// part already wrote are left as they are.
#include <memory>
#include <set>
#include <vector>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

namespace {

// The existing-totals query in Escrever repeats this month as the text '2026-03-01', and the
// February periods there end on a fixed day 28, so a change of year or month has to be carried to
// those places too.
constexpr int kAno = 2026, kMes = 3;

// Quadros A 43000, B 43050, C 43100, E 43150 and Anexo VII 43200: an item's number is its code less its quadro's
// first; "SUBTITULO" items head the items after them.
const ItemOperacao kItens[] = {
    {43001, "Entradas - valor contábil"},
    {43002, "Entradas - base de cálculo"},
    {43003, "Entradas - crédito do imposto"},
    {43004, "Saídas - valor contábil"},
    {43005, "Saídas - base de cálculo"},
    {43006, "Saídas - débito do imposto"},
    {43050, "Débitos", "SUBTITULO"},
    {43051, "Débito por saídas"},
    {43052, "Estorno de créditos"},
    {43060, "Créditos", "SUBTITULO"},
    {43061, "Crédito por entradas"},
    {43062, "Saldo credor do período anterior"},
    {43063, "Ajuste de créditos"},
    {43070, "Saldos", "SUBTITULO"},
    {43071, "Saldo devedor"},
    {43072, "Saldo credor a transportar"},
    {43101, "Estoque inicial"},
    {43102, "Estoque final"},
    {43103, "Folha de pagamento"},
    {43104, "Número de empregados"},
    {43115, "Houve alteração de atividade no mês"},
    {43151, "ICMS próprio a recolher"},
    {43152, "ICMS substituição tributária a recolher"},
    {43200, "Substituição tributária nas saídas", "SUBTITULO"},
    {43201, "Base de cálculo da substituição tributária"},
    {43202, "ICMS retido por substituição tributária"},
    {43210, "Substituição tributária nas entradas", "SUBTITULO"},
    {43211, "ICMS substituição tributária pago nas entradas"},
};

// The annex numbers of TOTALICMSRSANEXOS.
enum Anexo {
  // The enum is unscoped so that an annex passes as the plain int which Anexos::Add stores and
  // counts by. A lettered annex is its number followed by a digit, IIIa 31, Va 51 and Vb 52, so it
  // never meets a plain one, the highest of which is 16.
  I = 1,
  II = 2,
  III = 3,
  IIIa = 31,
  IV = 4,
  V = 5,
  Va = 51,
  Vb = 52,
  VI = 6,
  VIIa = 71,
  VIIb = 72,
  VIII = 8,
  IX = 9,
  X = 10,
  XI = 11,
  XII = 12,
  XIV = 14,
  XV = 15,
  XVI = 16
};

// Collects the first column of a query as a set of integers. No rows give an empty set, which the
// callers read as nothing written yet, and repeated codes count once.
std::set<int> Existentes(TnDMConexao& conn, const String& sql) {
  std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(sql));
  std::set<int> out;
  // The column is read by position, so the query must select the code first.
  for (ds->First(); !ds->Eof(); ds->Next()) out.insert(ds->Fields(0)->AsInteger());
  return out;
}

// Writes annex lines for one establishment and numbers them as they come. The counters live in the
// object and start from nothing, so an establishment needs one instance for all its lines: a
// second one would begin each annex at SEQ 1 again.
class Anexos {
 public:
  // The order of this column list matters: Add fills the first five by position, and the other 27
  // must stand in the same order as its kNomes. A new column goes into both lists and into the row
  // size.
  Anexos(TnDMConexao& conn, int empresa, int estab)
      : FIns(conn, "TOTALICMSRSANEXOS",
             {"CODIGOEMPRESA",
              "CODIGOESTAB",
              "DATATOTAL",
              "ANEXO",
              "SEQ",
              "CODIGOCFOP",
              "CODIGOANEXO",
              "CLASSEANEXO",
              "NUMEROAUTORIZACAO",
              "NUMEROPARCELA",
              "INSCRESTAD",
              "SIGLAESTADO",
              "CODIGOPAIS",
              "CODIGOMUNIC",
              "DESCRICAO",
              "TIPOAPURACAO",
              "DATAINICIAL",
              "DATAFINAL",
              "DATAVENCIMENTO",
              "VALORCONTABIL",
              "BASECALCULO",
              "VALORIMPOSTO",
              "ISENTANAOTRIBUT",
              "OUTRAS",
              "IMPORTEXCLUIDAS",
              "VALOR",
              "VALORPAGO",
              "ICMSPROPRIO",
              "ICMSSUBTRIBUT",
              "ENTRADAS",
              "SAIDAS",
              "VALORCUSTOS"}),
        FEmpresa(empresa),
        FEstab(estab) {}
  // The line's columns by name; the others null.
  void Add(int anexo, std::vector<std::pair<const char*, Variant>> valores) {
    // 32 slots are the 5 key columns and the 27 named ones. Starting from null lets a caller give
    // just the columns its annex uses.
    std::vector<Variant> linha(32, Variant(Null));
    linha[0] = FEmpresa;
    linha[1] = FEstab;
    linha[2] = Day(kAno, kMes, 1);
    linha[3] = anexo;
    // Each annex counts by itself: the map makes a missing counter as 0, so its first line gets 1.
    // VIIa and VIIb, being 71 and 72, have separate sequences.
    linha[4] = ++FSeq[anexo];
    // An index here plus 5 is the slot in the row: CODIGOANEXO is index 1 and lands in slot 6,
    // VALORCUSTOS is index 26 and lands in slot 31, the last.
    static const char* const kNomes[] = {
        "CODIGOCFOP",  "CODIGOANEXO",     "CLASSEANEXO",   "NUMEROAUTORIZACAO", "NUMEROPARCELA", "INSCRESTAD",
        "SIGLAESTADO", "CODIGOPAIS",      "CODIGOMUNIC",   "DESCRICAO",         "TIPOAPURACAO",  "DATAINICIAL",
        "DATAFINAL",   "DATAVENCIMENTO",  "VALORCONTABIL", "BASECALCULO",       "VALORIMPOSTO",  "ISENTANAOTRIBUT",
        "OUTRAS",      "IMPORTEXCLUIDAS", "VALOR",         "VALORPAGO",         "ICMSPROPRIO",   "ICMSSUBTRIBUT",
        "ENTRADAS",    "SAIDAS",          "VALORCUSTOS"};
    // Names are matched without regard to case. One that is not in kNomes matches no slot and its
    // value is dropped without an error, so callers must spell the column exactly; a name given
    // twice keeps the later value.
    for (const auto& [nome, valor] : valores)
      for (size_t i = 0; i < std::size(kNomes); ++i)
        if (SameText(kNomes[i], nome)) linha[i + 5] = valor;
    FIns.Add(std::move(linha));
  }

 private:
  Inserter FIns;
  int FEmpresa, FEstab;
  std::map<int, int> FSeq;
};

// Writes the whole return of one establishment. The order of the draws from rng fixes the demo
// figures: a draw added, removed or moved changes those after it, including the next
// establishment's, since the stream is passed by reference.
void Escrever(TnDMConexao& conn, int empresa, int estab, const char* municipio, Rng& rng) {
  // Shared by the queries on TOTALICMSRS and ESTAB; the leading space lets it follow the table
  // name directly.
  const String onde = " where CODIGOEMPRESA = " + IntToStr(empresa) + " and CODIGOESTAB = " + IntToStr(estab);
  const std::set<int> gravados = Existentes(
      conn, "select CODIGOOPERACAOFIS from TOTALICMSRS" + onde + " and DATATOTAL = '2026-03-01' and SEQ = 0");
  Inserter totais(
      conn, "TOTALICMSRS",
      {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "VALORTEXTO", "VALORTOTAL"});
  // Leaves out a code that was stored before this call. The set is not updated here, so a code
  // must come once in the list below. The value is worked out before the check, so a skipped item
  // still uses its draw and the later figures stay the same.
  auto item = [&](int codigo, Cents valor) {
    if (!gravados.count(codigo)) totais.Add({empresa, estab, Day(kAno, kMes, 1), 0, codigo, Null, Money(valor)});
  };
  std::unique_ptr<TnClientDataSet> ie(conn.ExecuteQuery("select INSCRESTAD from ESTAB" + onde));
  const String inscr = ie->Fields(0)->AsString();
  const auto icms = IcmsDoAno(conn, empresa, estab);
  // The return needs January, February and March: at() throws if one of them is missing from the
  // result.
  const IcmsMes& mar = icms.at(kMes);
  const IcmsMes& fev = icms.at(kMes - 1);
  Anexos a(conn, empresa, estab);

  // Entries and exits by CFOP: Anexos I and V, their sums Quadro A; their ST lines Anexos VIIa and VIIb.
  const auto entradas = Movimento(conn, empresa, estab, true, "L.CODIGOCFOP");
  const auto saidas = Movimento(conn, empresa, estab, false, "L.CODIGOCFOP");
  // Index 0 sums the entries, index 1 the exits.
  Soma lado[2];
  Cents stEntradas = 0, stSaidas = 0;
  for (const bool entrada : {true, false}) {
    Soma& t = lado[entrada ? 0 : 1];
    for (const auto& [cfop, s] : entrada ? entradas : saidas) {
      if (s.Contabil != 0)
        a.Add(entrada ? I : V, {{"CODIGOCFOP", StrToInt(cfop)},
                                {"VALORCONTABIL", Money(s.Contabil)},
                                {"BASECALCULO", Money(s.Base)},
                                {"VALORIMPOSTO", Money(s.Imposto)},
                                {"ISENTANAOTRIBUT", Money(s.Isentas)},
                                {"OUTRAS", Money(s.Outras)},
                                {"IMPORTEXCLUIDAS", Money(0)}});
      // Tested apart from the accounting value, so one CFOP can give a line in both annexes, in
      // one of them or in neither.
      if (s.ST != 0)
        a.Add(entrada ? VIIa : VIIb,
              {{"CODIGOCFOP", StrToInt(cfop)}, {"BASECALCULO", Money(s.BaseST)}, {"VALORIMPOSTO", Money(s.ST)}});
      (entrada ? stEntradas : stSaidas) += s.ST;
      // The ST amount is not summed here but in stEntradas and stSaidas, which the filler lines
      // below may replace.
      t.Contabil += s.Contabil;
      t.Base += s.Base;
      t.Imposto += s.Imposto;
      t.BaseST += s.BaseST;
      t.Isentas += s.Isentas;
      t.Outras += s.Outras;
    }
  }
  // The exempt and other exits of the month detailed under two codes of the return, on the first exit CFOP. A month
  // without ST lines on a side still shows its annex, with one operation the documents do not carry.
  Cents baseSTSaidas = lado[1].BaseST;
  // Without exits there is no CFOP to hang these lines on, so Va, Vb and the VIIb filler are all
  // left out.
  if (!saidas.empty()) {
    const int cfop = StrToInt(saidas.begin()->first);
    // The floor keeps the line from printing as zero: exempt exits of 4000 cents are written as
    // 15000. The explicit Cents gives std::max one type for both arguments.
    a.Add(Va,
          {{"CODIGOCFOP", cfop}, {"CODIGOANEXO", "0101"}, {"VALOR", Money(std::max<Cents>(lado[1].Isentas, 15000))}});
    a.Add(Vb, {{"CODIGOCFOP", cfop}, {"CODIGOANEXO", "0201"}, {"VALOR", Money(std::max<Cents>(lado[1].Outras, 8000))}});
    // The filler is 18% of its base, 98000 x 0.18 = 17640. Both variables are overwritten so that
    // items 43200 to 43202 agree with the annex line.
    if (stSaidas == 0) {
      baseSTSaidas = 98000;
      stSaidas = 17640;
      a.Add(VIIb, {{"CODIGOCFOP", cfop}, {"BASECALCULO", Money(baseSTSaidas)}, {"VALORIMPOSTO", Money(stSaidas)}});
    }
  }
  // Again 18%, 120000 x 0.18 = 21600. Only the tax is kept, as no item below carries the base of
  // the entries.
  if (!entradas.empty() && stEntradas == 0) {
    stEntradas = 21600;
    a.Add(VIIa, {{"CODIGOCFOP", StrToInt(entradas.begin()->first)},
                 {"BASECALCULO", Money(120000)},
                 {"VALORIMPOSTO", Money(stEntradas)}});
  }
  // By state of the party: the interstate movement (Anexo XI).
  std::map<String, std::pair<Cents, Cents>> porUF;
  // Indexing the map creates a state with both sums at zero, so a state with exits alone shows
  // entries of zero, not null. RS itself is left out as movement within the state.
  for (const bool entrada : {true, false})
    for (const auto& [uf, s] : Movimento(conn, empresa, estab, entrada, "N.SIGLAESTADO"))
      if (uf != "RS") (entrada ? porUF[uf].first : porUF[uf].second) += s.Contabil;
  for (const auto& [uf, v] : porUF)
    a.Add(XI, {{"SIGLAESTADO", uf}, {"ENTRADAS", Money(v.first)}, {"SAIDAS", Money(v.second)}});

  // Negative, so the adjustment lowers the credits. It is drawn before the debit reversal on the
  // next line, and that order is part of the fixed figures.
  const Cents ajuste = -rng.Int(5000, 20000);
  // With a March debit of 100000 and a draw of 3000, debitos is 103000 and item 43052 gets the
  // 3000 back by subtraction. With credits of 80000, a previous balance of 5000 and an adjustment
  // of -7000, creditos is 78000.
  const Cents debitos = mar.Debito + rng.Int(1000, 5000), creditos = mar.Credito + mar.Anterior + ajuste;
  // Each value goes through Money as cents, so plain numbers are scaled by 100: 12 employees are
  // given as 1200. A braced list is evaluated from left to right, which keeps the draws for 43101
  // to 43104 in a fixed order.
  for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{43001, lado[0].Contabil},
                                                                        {43002, lado[0].Base},
                                                                        {43003, lado[0].Imposto},
                                                                        {43004, lado[1].Contabil},
                                                                        {43005, lado[1].Base},
                                                                        {43006, lado[1].Imposto},
                                                                        {43050, debitos},
                                                                        {43051, mar.Debito},
                                                                        {43052, debitos - mar.Debito},
                                                                        {43060, creditos},
                                                                        {43061, mar.Credito},
                                                                        {43062, mar.Anterior},
                                                                        {43063, ajuste},
                                                                        {43070, mar.Devedor + mar.Credor},
                                                                        {43071, mar.Devedor},
                                                                        {43072, mar.Credor},
                                                                        {43101, rng.Int(30000000, 50000000)},
                                                                        {43102, rng.Int(30000000, 50000000)},
                                                                        {43103, rng.Int(4000000, 9000000)},
                                                                        {43104, rng.Int(8, 40) * 100},
                                                                        {43115, 200},
                                                                        {43151, mar.Devedor},
                                                                        {43152, mar.ST},
                                                                        {43200, stSaidas},
                                                                        {43201, baseSTSaidas},
                                                                        {43202, stSaidas},
                                                                        {43210, stEntradas},
                                                                        {43211, stEntradas}})
    item(codigo, valor);

  // Credits received, presumed, of ECF, compensated and transferred.
  const String ieRemetente = estab == 2 ? "0960123457" : "0930654321";
  // The annex codes and registrations are text, which keeps their leading zeros. Anexo VI below
  // uses the same sender's registration.
  a.Add(II, {{"CODIGOANEXO", "0010"}, {"INSCRESTAD", ieRemetente}, {"VALOR", Money(rng.Int(100000, 300000))}});
  a.Add(III, {{"CODIGOANEXO", "0230"}, {"DESCRICAO", "CH 4512/2025"}, {"VALOR", Money(rng.Int(50000, 150000))}});
  a.Add(IIIa, {{"CODIGOANEXO", "0310"},
               {"CLASSEANEXO", "ECF"},
               {"NUMEROAUTORIZACAO", "AUT-2026-0042"},
               {"NUMEROPARCELA", 3},
               {"INSCRESTAD", inscr},
               {"VALOR", Money(rng.Int(10000, 40000))}});
  // Drawn once into a variable because two columns need it: with 50000 due and 12000 drawn, the
  // line shows 62000 paid and 12000 as the excess. Two separate draws would not agree.
  const Cents pagoAMais = rng.Int(5000, 25000);
  a.Add(IV, {{"DATAINICIAL", Day(kAno, 1, 1)},
             {"DATAFINAL", Day(kAno, 1, 31)},
             {"DATAVENCIMENTO", Day(kAno, 2, 12)},
             {"VALORIMPOSTO", Money(icms.at(1).Devedor)},
             {"VALORPAGO", Money(icms.at(1).Devedor + pagoAMais)},
             {"VALOR", Money(pagoAMais)}});
  a.Add(VI, {{"CODIGOANEXO", "0020"}, {"INSCRESTAD", ieRemetente}, {"VALOR", Money(rng.Int(50000, 120000))}});
  // Payments of the month: two on the taxable event, February's balance within the term.
  for (int dia : {10, 24})
    a.Add(VIII, {{"TIPOAPURACAO", 2},
                 {"DATAINICIAL", Day(kAno, kMes, dia)},
                 {"DATAFINAL", Day(kAno, kMes, dia)},
                 {"DATAVENCIMENTO", Day(kAno, kMes, dia)},
                 {"INSCRESTAD", inscr},
                 {"ICMSPROPRIO", Money(rng.Int(20000, 60000))},
                 {"ICMSSUBTRIBUT", Money(rng.Int(5000, 15000))}});
  // Comes after the two event payments, so it is SEQ 3 of Anexo VIII. Its February amounts and
  // dates are repeated in Anexo X below and should change together with them.
  a.Add(VIII, {{"TIPOAPURACAO", 1},
               {"DATAINICIAL", Day(kAno, 2, 1)},
               {"DATAFINAL", Day(kAno, 2, 28)},
               {"DATAVENCIMENTO", Day(kAno, kMes, 12)},
               {"INSCRESTAD", inscr},
               {"ICMSPROPRIO", Money(fev.Devedor)},
               {"ICMSSUBTRIBUT", Money(fev.ST)}});
  a.Add(IX, {{"DATAVENCIMENTO", Day(kAno, kMes, 17)},
             {"INSCRESTAD", inscr},
             {"ICMSPROPRIO", Money(rng.Int(10000, 30000))},
             {"ICMSSUBTRIBUT", Money(0)}});
  a.Add(X, {{"DATAINICIAL", Day(kAno, 2, 1)},
            {"DATAFINAL", Day(kAno, 2, 28)},
            {"DATAVENCIMENTO", Day(kAno, kMes, 12)},
            {"INSCRESTAD", inscr},
            {"ICMSPROPRIO", Money(fev.Devedor)},
            {"ICMSSUBTRIBUT", Money(fev.ST)}});
  // One country has entries only and the other exits only; the empty side is written as zero,
  // since a column left out would be null.
  a.Add(XII, {{"CODIGOPAIS", 249},
              {"DESCRICAO", "Estados Unidos"},
              {"ENTRADAS", Money(rng.Int(200000, 900000))},
              {"SAIDAS", Money(0)}});
  a.Add(XII, {{"CODIGOPAIS", 845},
              {"DESCRICAO", "Uruguai"},
              {"ENTRADAS", Money(0)},
              {"SAIDAS", Money(rng.Int(100000, 500000))}});
  a.Add(XIV, {{"CODIGOANEXO", "0400"},
              {"DESCRICAO", "Crédito de ICMS sobre energia elétrica"},
              {"VALOR", Money(rng.Int(10000, 50000))}});
  a.Add(XV, {{"CODIGOANEXO", "0500"},
             {"DESCRICAO", "Estorno de crédito de bens do ativo"},
             {"VALOR", Money(rng.Int(5000, 20000))}});
  // The String at the start makes the additions string concatenation, as two character pointers
  // cannot be added. The name has to be the one MUNICIPIO holds for RS, because its code is read
  // from the result without a check for rows.
  std::unique_ptr<TnClientDataSet> m(conn.ExecuteQuery(
      String("select CODIGOMUNIC from MUNICIPIO where SIGLAESTADO = 'RS' and NOMEMUNIC = '") + municipio + "'"));
  a.Add(XVI, {{"CODIGOMUNIC", m->Fields(0)->AsInteger()},
              {"DESCRICAO", "Transporte intermunicipal de cargas"},
              {"VALOR", Money(rng.Int(100000, 400000))},
              {"VALORCUSTOS", Money(rng.Int(50000, 200000))}});
}

}  // namespace

// Adds the item descriptions at once but hands the figures to AfterDocuments, because they are
// computed from the month's documents and assessments. The scale has no effect: the same two
// establishments are written at any size.
void StatementsRS(TnDMConexao& conn, int scale) {
  (void)scale;
  // The fixed seed gives the same figures on every run, independent of draws made in other parts.
  Rng rng(20260730);
  const std::set<int> itens = Existentes(conn,
                                         "select CODIGOOPERACAOFIS from OPERACAOFIS where CODIGOOPERACAOFIS "
                                         "between 43000 and 43249");
  // The codes already in OPERACAOFIS go along, so that descriptions written by another part are
  // kept.
  InserirItens(conn, kItens, itens);
  // From the office's assessments and the month's documents.
  AfterDocuments([&conn, rng]() mutable {
    // The lambda draws from its own copy of rng, hence mutable, while conn is held by reference
    // and must still be alive when this runs. Both calls share that copy: Pelotas goes on where
    // Porto Alegre stopped, so swapping them changes the figures of both.
    Escrever(conn, 1, 2, "Porto Alegre", rng);
    Escrever(conn, 2, 3, "Pelotas", rng);
  });
}

}  // namespace fisdb::demo
