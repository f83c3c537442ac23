// The demo rows of the later assessment books: for each of their establishments (booked by the office from a
// seed of its own), the state's options, items and totals worked out from the establishment's documents. DF
// (1/5, Brasília): regime 2 from January and 3 from March, the four quadros of TOTALICMSDF, and adjustments of
// every source (ICMS totals in January, other operations and other items in February, an other operation and an
// entry's complement in March), each debit adjustment matched by a credit one so that the month's ICMS to pay
// is the office's state debit. SP (1/1 and 2/2, the office's own), PB (1/11), RN (1/12), CE (1/13) and PE (1/14
// and 1/15): the items of their states' books, from the same figures (those of GO are the statements'). BA (1/6),
// TO (1/7), MT (1/8), MA (1/9) and ES (1/10): below, as AP (1/16) and PA (1/17), whose books read the declarations.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

namespace {

// The demo year. IcmsDoAno drops documents of other years, and the month dates written below are
// built from it; a few validity and opening dates (2020, 2024, 2099) are fixed instead. Texts such
// as "ocorrência 0412/2026" spell the year out, so they do not follow a change made here.
constexpr int kYear = 2026;

}  // namespace

// Runs one query twice, over the entry tables (suffix ENT) and the exit tables (SAI), adds the
// daily sums into months, and chains the balances once both sides are in, because a month's
// balance needs its debit, its credit and the month before. The result has the keys 1 to 12 even
// for an establishment without documents, since the last loop creates missing months as zeros; the
// writers below count on that for a full year in month order.
std::map<int, IcmsMes> IcmsDoAno(TnDMConexao& conn, int empresa, int estab) {
  std::map<int, IcmsMes> meses;
  for (const bool entrada : {true, false}) {
    const String lado = entrada ? "ENT" : "SAI";
    // The document is joined for its CANCELADA flag and ESTAB for the activity dates. A line dated
    // outside those dates is dropped, and so is every line of an establishment where one of the
    // two dates is null, because BETWEEN does not hold against null.
    std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(
        "select LC.DATALCTOFIS, LC.TIPOIMPOSTO, sum(LC.VALORIMPOSTO) as VALOR from LCTOFIS" + lado +
        "CFOP LC join LCTOFIS" + lado + " L on L.CODIGOEMPRESA = LC.CODIGOEMPRESA and L.CHAVELCTOFIS" + lado +
        " = LC.CHAVELCTOFIS" + lado +
        " join ESTAB E on E.CODIGOEMPRESA = LC.CODIGOEMPRESA and E.CODIGOESTAB = LC.CODIGOESTAB where L.CANCELADA = "
        "'0' and LC.DATALCTOFIS between E.DATAINICIOATIV and E.DATAENCERATIV and LC.TIPOIMPOSTO in (1, 13) and "
        "LC.CODIGOEMPRESA = " +
        IntToStr(empresa) + " and LC.CODIGOESTAB = " + IntToStr(estab) + " group by LC.DATALCTOFIS, LC.TIPOIMPOSTO"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
      int y, m, d;
      CivilFromSerial(ds->FieldByName("DATALCTOFIS")->AsDateTime(), y, m, d);
      if (y != kYear) continue;  // a few parts book documents of the next year
      // Amounts become whole cents as soon as they are read, so that sums and comparisons are
      // exact. Rounding matters: 0.29 * 100.0 is slightly below 29 in a double, and a plain cast
      // would give 28.
      const Cents valor = std::llround(ds->FieldByName("VALOR")->AsFloat() * 100.0);
      IcmsMes& mes = meses[m];
      if (ds->FieldByName("TIPOIMPOSTO")->AsInteger() == 13) {
        // Tax type 13 counts on the exits alone: the ST of an entry is read by the query but goes
        // neither into ST nor into the credit.
        if (!entrada) mes.ST += valor;
      } else {
        (entrada ? mes.Credito : mes.Debito) += valor;
      }
    }
  }
  // The year opens with no credit carried over, so the Anterior of January is 0 whatever the
  // documents of earlier years were.
  Cents anterior = 0;
  for (int m = 1; m <= 12; ++m) {
    // The index creates a month that had no documents. Its zeros still take part in the chain: a
    // credit balance passes through an empty month unchanged.
    IcmsMes& mes = meses[m];
    mes.Anterior = anterior;
    const Cents creditos = mes.Credito + anterior;
    // At most one of the two balances is above zero. With a credit of 1500 against a debit of
    // 1000, January gets Devedor 0 and Credor 500; if February then has a debit of 800 and a
    // credit of 100, its credits are 600 with the 500 carried, so Devedor is 200 and Credor 0.
    mes.Devedor = std::max<Cents>(0, mes.Debito - creditos);
    mes.Credor = std::max<Cents>(0, creditos - mes.Debito);
    anterior = mes.Credor;
  }
  return meses;
}

namespace {

// --- DF ---

struct OperacaoDF {
  // The rows of kOperacoesDF are filled by position, so the order of these fields matters. Classif
  // and Ajuste are null for the lines of the quadros and set together for the operations entered
  // as adjustments.
  int Codigo;
  const char* Descricao;
  const char* Classif;
  const char* Ajuste;  // adjustment code of type 99, for the operations entered as adjustments
};

// The codes from 38400 to 38499 are the lines EscreverDF totals every month; the six with a "D" or
// "C" are the adjustments of kAjustesDF. That letter is stored but not consulted when the
// adjustments are summed: the sign comes from a test on the code there, and the two have to agree.
const OperacaoDF kOperacoesDF[] = {
    {38400, "Por saídas com débito do imposto", nullptr, nullptr},
    {38405, "Outros débitos", nullptr, nullptr},
    {38409, "(=) Total dos débitos", nullptr, nullptr},
    {38410, "Outros créditos", nullptr, nullptr},
    {38415, "Por entradas com crédito do imposto", nullptr, nullptr},
    {38419, "(=) Total dos créditos", nullptr, nullptr},
    {38420, "Saldo credor do período anterior", nullptr, nullptr},
    {38425, "(=) Saldo devedor", nullptr, nullptr},
    {38430, "(-) Deduções", nullptr, nullptr},
    {38445, "(=) Saldo credor a transportar para o período seguinte", nullptr, nullptr},
    {38480, "ICMS próprio a recolher", nullptr, nullptr},
    {38485, "Débitos especiais a recolher", nullptr, nullptr},
    {38490, "ICMS retido por substituição tributária", nullptr, nullptr},
    {38499, "(=) Total das obrigações a recolher", nullptr, nullptr},
    {38010, "Estorno de crédito de mercadoria extraviada", "D", "DF10010"},
    {38020, "Diferencial de alíquota - material de uso e consumo", "D", "DF10020"},
    {38520, "Débito de ICMS de período anterior", "D", "DF10520"},
    {38090, "Crédito presumido - comércio atacadista", "C", "DF20090"},
    {38100, "Crédito do ICMS recolhido na importação", "C", "DF20100"},
    {38130, "Crédito complementar de nota fiscal de entrada", "C", "DF20130"},
};

// The adjustments of the year: month, operation, amount and where it is entered.
enum class Fonte { OutraOperacao, OutraOperacaoSemObservacao, OutraApuracao, Complemento, TotalICMS };
// One adjustment. Onde selects the table it is written to; whatever the table, its amount is also
// summed into the month's other debits or other credits.
struct AjusteDF {
  int Mes;
  int Codigo;
  Cents Valor;
  Fonte Onde;
};
// Debits and credits balance within each month: 15000 against 15000 cents in January, 48000
// against 48000 in February, 21540 against 21540 in March. Changing one amount without its partner
// would make the stored totals disagree with the balances, which come from the documents alone.
const AjusteDF kAjustesDF[] = {
    {1, 38020, 15000, Fonte::TotalICMS},
    {1, 38100, 15000, Fonte::TotalICMS},
    {2, 38010, 48000, Fonte::OutraOperacao},
    {2, 38090, 48000, Fonte::OutraApuracao},
    {3, 38520, 21540, Fonte::OutraOperacaoSemObservacao},
    {3, 38130, 21540, Fonte::Complemento},
};

// The first entry of the establishment in the month, 0 when it has none.
int64_t PrimeiraEntrada(TnDMConexao& conn, int empresa, int estab, int mes) {
  // Year and month as the common start of both limits: for March it is "2026-03-", giving
  // '2026-03-01' and '2026-03-31'. DaysInMonth supplies the last day, so the upper limit is a real
  // date in February too.
  const String ano = IntToStr(kYear) + "-" + Pad(mes, 2) + "-";
  std::unique_ptr<TnClientDataSet> ds(
      conn.ExecuteQuery("select min(CHAVELCTOFISENT) from LCTOFISENT where CODIGOEMPRESA = " + IntToStr(empresa) +
                        " and CODIGOESTAB = " + IntToStr(estab) + " and CANCELADA = '0' and DATALCTOFIS between '" +
                        ano + "01' and '" + ano + Pad(DaysInMonth(kYear, mes), 2) + "'"));
  // A min() without grouping gives one row holding null when nothing matches, so the null test is
  // the one that catches a month without entries. The 0 returned then stands for "no entry" to the
  // caller.
  ds->First();
  return ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0 : ds->Fields(0)->AsLargeInt();
}

// Registers the items first, then writes the adjustments while summing them by month, and last the
// monthly quadros, which need those sums. The order of the two loops therefore matters: the second
// one reads what the first left in ajustesDoMes.
void EscreverDF(TnDMConexao& conn, int empresa, int estab) {
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  Inserter ajuste(conn, "OPERACAOFISAJUSTE",
                  {"CODIGOOPERACAOFIS", "DATAINICIAL", "DATAFINAL", "TIPOAJUSTE", "CODIGOAJUSTE"});
  for (const OperacaoDF& o : kOperacoesDF) {
    // A null Classif is turned into an empty text before it reaches TextOrNull, because a String
    // must not be built from a null pointer; TextOrNull then stores it as null. The writers
    // further down use the same step for their optional texts.
    op.Add({o.Codigo, o.Descricao, 0, TextOrNull(o.Classif ? o.Classif : "")});
    // The six operations that have an adjustment code are tied to it over a span, 2020 to 2099,
    // that covers the demo year on both sides.
    if (o.Ajuste) ajuste.Add({o.Codigo, Day(2020, 1, 1), Day(2099, 12, 31), 99, o.Ajuste});
  }
  Inserter norma(conn, "OPERACAOFISNORMADF", {"CODIGOOPERACAOFIS", "DATAINICIAL", "DESCRNORMA"});
  norma.Add({38520, Day(2020, 1, 1), "Recolhimento de diferença de período anterior apurada em revisão"});

  Inserter opcao(conn, "OPCAOICMSDF", {"CODIGOEMPRESA", "CODIGOESTAB", "DATAICMSDF", "APURAICMSDF", "REGIMEAPURACAO"});
  // Two dated rows give the establishment a change of regime inside the year, so that January and
  // February fall under one and the months from March under the other.
  opcao.Add({empresa, estab, Day(kYear, 1, 1), "1", 2});
  opcao.Add({empresa, estab, Day(kYear, 3, 1), "1", 3});

  Inserter outra(conn, "OUTRAOPERACAOICMSDF",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOOPERACAOFIS", "DATALCTOFIS", "SEQ", "VALOROUTRAOPERACAOFIS",
                  "OBSERVOUTRAOPERACAOFIS"});
  Inserter outraApuracao(conn, "OUTRAAPURACAOICMSDF",
                         {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOOPERACAOFIS", "DATALCTOFIS", "SEQ", "VALOROUTRA"});
  Inserter complemento(
      conn, "LCTOFISENTCOMPL",
      {"CODIGOEMPRESA", "CHAVELCTOFISENT", "CODIGOOPERACAOFIS", "SEQ", "CODIGOESTAB", "DATALCTOFIS", "VALORCOMPL"});
  Inserter total(conn, "TOTALICMSDF",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "VALORTEXTO", "VALORTOTAL"});
  // The debit and credit adjustments of each month, the items they make up.
  std::map<int, std::pair<Cents, Cents>> ajustesDoMes;
  for (const AjusteDF& a : kAjustesDF) {
    // Spreads the adjustments over different days: 11 January, 12 February, 13 March. The sum
    // stays within the month up to December, which would give the 22nd.
    const TDateTime dia = Day(kYear, a.Mes, 10 + a.Mes);
    switch (a.Onde) {
      case Fonte::OutraOperacao:
        outra.Add({empresa, estab, a.Codigo, dia, 1, Money(a.Valor),
                   "Estorno de crédito - mercadorias extraviadas (ocorrência 0412/2026)"});
        break;
      case Fonte::OutraOperacaoSemObservacao:
        outra.Add({empresa, estab, a.Codigo, dia, 1, Money(a.Valor), Null});
        break;
      case Fonte::OutraApuracao:
        outraApuracao.Add({empresa, estab, a.Codigo, dia, 1, Money(a.Valor)});
        break;
      case Fonte::Complemento:
        // The complement hangs on a real entry document, so its key is looked up first. A key of 0
        // means the month has no entry and no complement is written.
        if (const int64_t chave = PrimeiraEntrada(conn, empresa, estab, a.Mes))
          complemento.Add({empresa, Variant(chave), a.Codigo, 1, estab, dia, Money(a.Valor)});
        break;
      case Fonte::TotalICMS:
        // Goes into the same table and on the same date as the monthly lines written below, which
        // use SEQ 0; SEQ 1 keeps an adjustment apart from them.
        total.Add({empresa, estab, Day(kYear, a.Mes, 1), 1, a.Codigo, Null, Money(a.Valor)});
        break;
    }
    // Tells debits from credits by code: 38010, 38020 and 38520 are debits, while 38090, 38100 and
    // 38130 are credits. 38520 has to be named because it lies above the limit. A new adjustment
    // in kAjustesDF needs a code that falls on the right side of this test.
    const bool debito = a.Codigo < 38080 || a.Codigo == 38520;
    (debito ? ajustesDoMes[a.Mes].first : ajustesDoMes[a.Mes].second) += a.Valor;
  }

  // Walks the twelve months, adjusted or not. For a month without adjustments the index into
  // ajustesDoMes creates a pair of zeros, so its other debits and credits are written as 0.
  for (const auto& [mes, icms] : IcmsDoAno(conn, empresa, estab)) {
    const auto [outrosDebitos, outrosCreditos] = ajustesDoMes[mes];
    const TDateTime dia = Day(kYear, mes, 1);
    // The same amount sits in both totals, so their difference is still the balance of the
    // documents. With a debit of 100000 cents, a credit of 60000 and nothing carried, February's
    // 48000 gives totals of 148000 and 108000, and 40000 remains, which is icms.Devedor.
    // Deductions are 0, so the ICMS to pay equals the debit balance.
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{38400, icms.Debito},
                                                                          {38405, outrosDebitos},
                                                                          {38409, icms.Debito + outrosDebitos},
                                                                          {38410, outrosCreditos},
                                                                          {38415, icms.Credito},
                                                                          {38419, icms.Credito + outrosCreditos},
                                                                          {38420, icms.Anterior},
                                                                          {38425, icms.Devedor},
                                                                          {38430, 0},
                                                                          {38445, icms.Credor},
                                                                          {38480, icms.Devedor},
                                                                          {38485, 0},
                                                                          {38490, icms.ST},
                                                                          {38499, icms.Devedor + icms.ST}})
      total.Add({empresa, estab, dia, 0, codigo, Null, Money(valor)});
  }
}

// --- SP, PB, RN and CE ---

// The office's assessment items of a state, one row a period and item (SEQ 0) and their detail rows (SEQ > 0).
class Totais {
 public:
  // inicio: the day the establishment opened, when its first period starts after the first of its month.
  Totais(TnDMConexao& conn, const String& estado, int empresa, int estab, TDateTime inicio = TDateTime())
      : FTotal(conn, "TOTALICMS" + estado,
               {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "VALORTEXTO", "VALORTOTAL"}),
        FEmpresa(empresa),
        FEstab(estab),
        FInicio(inicio) {}
  // Dated on the first day of the month's period.
  void Item(int mes, int codigo, Cents valor, int seq = 0, const String& texto = "") {
    // An establishment opened on 12 January gets its January rows dated the 12th and its February
    // rows the 1st; one opened in an earlier year keeps the first of each month. The opening has
    // to be in January or before the year: with a later one, the months before it would be dated
    // on the opening day as well.
    const TDateTime dia = std::max(Day(kYear, mes, 1), FInicio);
    // Zero amounts are stored like the others, so a book finds a row for each item the writers
    // pass. An empty text becomes null.
    FTotal.Add({FEmpresa, FEstab, dia, seq, codigo, TextOrNull(texto), Money(valor)});
  }

 private:
  // One prepared insert lives as long as the object, so the twelve months of an establishment
  // share a single statement.
  Inserter FTotal;
  int FEmpresa, FEstab;
  TDateTime FInicio;
};

// Classif may be left out of a list entry and is then null, which is how most items below are
// written.
struct Operacao {
  int Codigo;
  const char* Descricao;
  const char* Classif = nullptr;
};

// Adds the items of one state to OPERACAOFIS, in group 0. Items do not belong to an establishment,
// so a state's list goes in once, before the loop over its establishments where there are several.
void EscreverOperacoes(TnDMConexao& conn, std::initializer_list<Operacao> ops) {
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  for (const Operacao& o : ops) op.Add({o.Codigo, o.Descricao, 0, TextOrNull(o.Classif ? o.Classif : "")});
}

// SP: the items of the two São Paulo establishments from the very figures of their other-states book (the items
// 1598 to 1609 of TOTALICMSOUTROS), the ST to pay of each month as the balance item 17550.
void EscreverSP(TnDMConexao& conn) {
  // Fifteen items, of which ten are copied by code from the other states' book through kDe. The
  // remaining five (17040, 17045, 17060, 17065 and 17550) have no counterpart in that map and are
  // worked out in the month loop.
  EscreverOperacoes(conn, {{17005, "Por saídas/prestações com débito do imposto", "051"},
                           {17010, "Outros débitos", "052"},
                           {17015, "Estorno de créditos", "053"},
                           {17020, "Total dos débitos", "054"},
                           {17025, "Por entradas/aquisições com crédito do imposto", "055"},
                           {17030, "Outros créditos", "056"},
                           {17035, "Estorno de débitos", "057"},
                           {17040, "Subtotal dos créditos", "058"},
                           {17045, "Saldo credor do período anterior", "059"},
                           {17050, "Total dos créditos", "060"},
                           {17055, "Saldo devedor (débitos menos créditos)", "061"},
                           {17060, "Deduções", "062"},
                           {17065, "Imposto a recolher", "063"},
                           {17070, "Saldo credor a transportar para o período seguinte", "064"},
                           {17550, "Imposto retido por substituição tributária a recolher"}});
  // From the other states' items to the SP ones.
  const std::map<int, int> kDe = {{1598, 17005}, {1599, 17010}, {1600, 17015}, {1601, 17020}, {1604, 17025},
                                  {1605, 17030}, {1606, 17035}, {1607, 17050}, {1608, 17055}, {1609, 17070}};
  // Each establishment is read and written by itself, so the maps of months and ST below start
  // empty for the second one.
  for (const auto& [empresa, estab] : {std::pair{1, 1}, std::pair{2, 2}}) {
    Totais sp(conn, "SP", empresa, estab);
    std::map<int, std::map<int, Cents>> meses;  // month -> item -> amount
    // The source rows have to be in TOTALICMSOUTROS before this runs, which is why the call sits
    // in the step handed to AfterDocuments. SEQ 0 keeps detail rows out. A month without source
    // rows gets no SP rows at all, unlike the states that start from IcmsDoAno.
    std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(
        "select DATATOTAL, CODIGOOPERACAOFIS, VALORTOTAL from TOTALICMSOUTROS where SEQ = 0 and CODIGOEMPRESA = " +
        IntToStr(empresa) + " and CODIGOESTAB = " + IntToStr(estab)));
    for (ds->First(); !ds->Eof(); ds->Next()) {
      int y, m, d;
      CivilFromSerial(ds->Fields(0)->AsDateTime(), y, m, d);
      meses[m][ds->Fields(1)->AsInteger()] = std::llround(ds->Fields(2)->AsFloat() * 100.0);
    }
    // No state is named in the condition, so the ST of the month is the sum over all the states
    // the establishment retained it for. RN and PE narrow the same query to their own state.
    std::unique_ptr<TnClientDataSet> st(conn.ExecuteQuery(
        "select DATAINICIAL, sum(VALORTOTAL) from TOTALSUBTRIBUT where CODIGOOPERACAOFIS = 1013 and CODIGOEMPRESA = " +
        IntToStr(empresa) + " and CODIGOESTAB = " + IntToStr(estab) + " group by DATAINICIAL"));
    std::map<int, Cents> stMes;
    for (st->First(); !st->Eof(); st->Next()) {
      int y, m, d;
      CivilFromSerial(st->Fields(0)->AsDateTime(), y, m, d);
      stMes[m] = std::llround(st->Fields(1)->AsFloat() * 100.0);
    }
    for (const auto& [mes, itens] : meses) {
      // An item the source lacks counts as 0. The count comes first because at() throws on a
      // missing key, and operator[] is not available on the const map.
      auto valor = [&](int codigo) { return itens.count(codigo) ? itens.at(codigo) : 0; };
      for (const auto& [de, para] : kDe) sp.Item(mes, para, valor(de));
      // The credits of the month without the balance carried in. Item 1607 includes that balance,
      // so subtracting this subtotal gives it back: with 60000 for 1604, 5000 for 1605, 0 for 1606
      // and 72000 for 1607, the subtotal is 65000 and the previous balance 7000.
      const Cents subtotal = valor(1604) + valor(1605) + valor(1606);
      sp.Item(mes, 17040, subtotal);
      sp.Item(mes, 17045, valor(1607) - subtotal);
      sp.Item(mes, 17060, 0);
      // With the deductions at 0, the tax to pay is the debit balance itself, written a second
      // time under its own item.
      sp.Item(mes, 17065, valor(1608));
      // The index gives 0 for a month without ST, so the item is present in each month written.
      sp.Item(mes, 17550, stMes[mes]);
    }
  }
}

// PB (1/11): the three quadros of each month from its documents, the other operations typed for them (other debits
// under 22547 from 22530 to 22545, other credits under 22610 from 22550 to 22605, a note under the ICMS to pay, and
// one left without an observation), each other debit matched by an other credit so that the ICMS to pay stays the
// office's state debit.
void EscreverPB(TnDMConexao& conn, int empresa, int estab) {
  // Registers the lines of the quadros together with the four typed operations: 22535 and 22540 on
  // the debit side, 22560 and 22590 on the credit side.
  EscreverOperacoes(conn, {{22500, "Por saídas/prestações com débito do imposto"},
                           {22547, "Outros débitos"},
                           {22548, "Estorno de créditos"},
                           {22549, "(=) Total dos débitos"},
                           {22535, "Estorno de crédito de mercadoria avariada"},
                           {22540, "Estorno de crédito de bem do ativo"},
                           {22606, "Por entradas/aquisições com crédito do imposto"},
                           {22610, "Outros créditos"},
                           {22615, "Estorno de débitos"},
                           {22620, "Saldo credor do período anterior"},
                           {22625, "(=) Total dos créditos"},
                           {22560, "Crédito presumido"},
                           {22590, "Crédito de ICMS do ativo permanente"},
                           {22640, "(=) Saldo devedor"},
                           {22645, "(-) Deduções"},
                           {22650, "(=) ICMS a recolher"},
                           {22655, "(=) Saldo credor a transportar"}});
  Totais pb(conn, "PB", empresa, estab);
  Inserter outra(conn, "OUTRAOPERACAOICMSPB",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOOPERACAOFIS", "DATALCTOFIS", "SEQ", "OBSERVOUTRAOPERACAOFIS",
                  "VALOROUTRAOPERACAOFIS"});
  for (const auto& [mes, icms] : IcmsDoAno(conn, empresa, estab)) {
    // Both sides come from one figure, so they cannot drift apart. In January estorno is 8500: the
    // debits are 7000 and 1500, the credits 7000 and 1500 again. In December it is 14000, split
    // into 12500 and 1500. The part for ativo is fixed and the other one takes what is left.
    const Cents estorno = 8000 + 500 * mes, ativo = 1500, presumido = estorno - ativo;
    outra.Add({empresa, estab, 22535, Day(kYear, mes, 12), 1, "Estorno de crédito - mercadorias avariadas no depósito",
               Money(estorno - ativo)});
    // The one operation of the month written without an observation, so the book meets that case
    // twelve times a year.
    outra.Add({empresa, estab, 22540, Day(kYear, mes, 14), 1, Null, Money(ativo)});
    outra.Add({empresa, estab, 22560, Day(kYear, mes, 20), 1, "Crédito presumido - atacadista (decreto estadual)",
               Money(presumido)});
    outra.Add({empresa, estab, 22590, Day(kYear, mes, 21), 1, "Crédito de ICMS do ativo permanente - parcela do mês",
               Money(ativo)});
    // A note under the ICMS to pay. Its amount repeats the debit balance and enters neither the
    // other debits nor the other credits; it is written in months with nothing to pay too, with an
    // amount of 0.
    outra.Add(
        {empresa, estab, 22650, Day(kYear, mes, 28), 1, "ICMS do mês recolhido por DAR no prazo", Money(icms.Devedor)});
    // The balance carried in is part of the total credits but not of "Outros créditos", which must
    // equal the typed operations. As estorno stands on both sides, debitos less creditos still
    // gives the balance IcmsDoAno worked out.
    const Cents debitos = icms.Debito + estorno, creditos = icms.Credito + estorno + icms.Anterior;
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{22500, icms.Debito},
                                                                          {22547, estorno},
                                                                          {22548, 0},
                                                                          {22549, debitos},
                                                                          {22606, icms.Credito},
                                                                          {22610, estorno},
                                                                          {22615, 0},
                                                                          {22620, icms.Anterior},
                                                                          {22625, creditos},
                                                                          {22640, icms.Devedor},
                                                                          {22645, 0},
                                                                          {22650, icms.Devedor},
                                                                          {22655, icms.Credor}})
      pb.Item(mes, codigo, valor);
  }
}

// RN (1/12): the debits and credits with their totals (classified "T", printed bold) and the balances from its
// documents; the ICMS of the period is the ST it retained for RN and the ICMS paid in advance, none in 2026: a
// quadro of zeros, which the book leaves out.
void EscreverRN(TnDMConexao& conn, int empresa, int estab) {
  // The "T" marks the two total lines; the other items have no classification.
  EscreverOperacoes(conn, {{24000, "Por saídas/prestações com débito do imposto"},
                           {24005, "Outros débitos"},
                           {24010, "Estorno de créditos"},
                           {24019, "Total dos débitos", "T"},
                           {24020, "Por entradas/aquisições com crédito do imposto"},
                           {24025, "Outros créditos"},
                           {24030, "Estorno de débitos"},
                           {24035, "Saldo credor do período anterior"},
                           {24039, "Total dos créditos", "T"},
                           {24040, "Saldo devedor (débitos menos créditos)"},
                           {24045, "Deduções"},
                           {24050, "Imposto a recolher"},
                           {24055, "Saldo credor a transportar para o período seguinte"},
                           {24060, "ICMS retido por substituição tributária a recolher ao RN"},
                           {24065, "ICMS antecipado a recolher"}});
  std::map<int, Cents> stRN;
  // Restricted to RN, so ST retained for another state does not appear in this book. The query
  // gives a row for each period start, and the month of that date is the key under which the loop
  // below looks it up.
  std::unique_ptr<TnClientDataSet> st(conn.ExecuteQuery(
      "select DATAINICIAL, sum(VALORTOTAL) from TOTALSUBTRIBUT where CODIGOOPERACAOFIS = 1013 and SIGLAESTADO = 'RN' "
      "and CODIGOEMPRESA = " +
      IntToStr(empresa) + " and CODIGOESTAB = " + IntToStr(estab) + " group by DATAINICIAL"));
  for (st->First(); !st->Eof(); st->Next()) {
    int y, m, d;
    CivilFromSerial(st->Fields(0)->AsDateTime(), y, m, d);
    stRN[m] = std::llround(st->Fields(1)->AsFloat() * 100.0);
  }
  Totais rn(conn, "RN", empresa, estab);
  // No other operations are typed here, so the adjustment lines are 0, the total of debits is the
  // documents' debit alone, and the total of credits is the documents' credit plus the balance
  // carried in. A month without ST gets 0 through the index into stRN.
  for (const auto& [mes, icms] : IcmsDoAno(conn, empresa, estab)) {
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{24000, icms.Debito},
                                                                          {24005, 0},
                                                                          {24010, 0},
                                                                          {24019, icms.Debito},
                                                                          {24020, icms.Credito},
                                                                          {24025, 0},
                                                                          {24030, 0},
                                                                          {24035, icms.Anterior},
                                                                          {24039, icms.Credito + icms.Anterior},
                                                                          {24040, icms.Devedor},
                                                                          {24045, 0},
                                                                          {24050, icms.Devedor},
                                                                          {24055, icms.Credor},
                                                                          {24060, stRN[mes]},
                                                                          {24065, 0}})
      rn.Item(mes, codigo, valor);
  }
}

// CE (1/13): the fourteen lines of the assessment form, an other debit and an other credit of each month with the
// detail row that describes them, equal so that the ICMS to pay stays the office's state debit.
void EscreverCE(TnDMConexao& conn, int empresa, int estab) {
  // Two items share the text "Subtotal": 26004 closes the debits and 26008 the credits. The code,
  // not the text, tells them apart.
  EscreverOperacoes(conn, {{26001, "Por saídas/prestações com débito do imposto"},
                           {26002, "Outros débitos"},
                           {26003, "Estorno de créditos"},
                           {26004, "Subtotal"},
                           {26005, "Por entradas/aquisições com crédito do imposto"},
                           {26006, "Outros créditos"},
                           {26007, "Estorno de débitos"},
                           {26008, "Subtotal"},
                           {26009, "Saldo credor do período anterior"},
                           {26010, "Total"},
                           {26011, "Saldo devedor (débito menos crédito)"},
                           {26012, "Deduções"},
                           {26013, "Imposto a recolher"},
                           {26014, "Saldo credor (crédito menos débito) a transportar para o período seguinte"}});
  Totais ce(conn, "CE", empresa, estab);
  for (const auto& [mes, icms] : IcmsDoAno(conn, empresa, estab)) {
    // The same amount is used for the debit and the credit: 4500 cents in January, rising by 300 a
    // month to 7800 in December.
    const Cents outro = 4200 + 300 * mes;
    // Unlike the figure of the same name in EscreverPB, creditos leaves out the balance carried in
    // here, because the form has a subtotal (26008) before that line; the balance is added for the
    // total in 26010.
    const Cents debitos = icms.Debito + outro, creditos = icms.Credito + outro;
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{26001, icms.Debito},
                                                                          {26002, outro},
                                                                          {26003, 0},
                                                                          {26004, debitos},
                                                                          {26005, icms.Credito},
                                                                          {26006, outro},
                                                                          {26007, 0},
                                                                          {26008, creditos},
                                                                          {26009, icms.Anterior},
                                                                          {26010, creditos + icms.Anterior},
                                                                          {26011, icms.Devedor},
                                                                          {26012, 0},
                                                                          {26013, icms.Devedor},
                                                                          {26014, icms.Credor}})
      ce.Item(mes, codigo, valor);
    // The detail rows repeat the code and date of the items above, under SEQ 1. There is one per
    // item, so it carries the whole amount; splitting it would need rows that still add up to the
    // SEQ 0 figure.
    ce.Item(mes, 26002, outro, 1, "Diferencial de alíquota - material de uso e consumo");
    ce.Item(mes, 26006, outro, 1, "Crédito do diferencial de alíquota recolhido na entrada");
  }
}

// ---------------------------------------------------------------------------------------------------
// BA (1/6, Salvador), TO (1/7, Palmas), MT (1/8, Cuiabá), MA (1/9, São Luís) and ES (1/10, Vitória): each state's
// items of the month from the establishment's documents, with other operations typed in by the office (an other
// debit matched by an other credit, so that the month's balances stay those of the documents); the stored CFOP
// totals of MT, MA and ES (codes 560 to 564, tax type 1), where the sales of CFOP 5102 on the office's odd-numbered
// keys are kept under the code with a complement 5102001; the MT option; and the debits of TO, MT and MA under the
// origin keys their books list.
// ---------------------------------------------------------------------------------------------------

const Operacao kOperacoesLivros[] = {
    // BA
    {30050, "Por saídas/prestações com débito do imposto"},
    {30055, "Outros débitos"},
    {30060, "Estornos de créditos"},
    {30070, "(=) Total dos débitos"},
    {30075, "Por entradas/aquisições com crédito do imposto"},
    {30080, "Outros créditos"},
    {30085, "Estornos de débitos"},
    {30090, "Saldo credor do período anterior"},
    {30100, "(=) Total dos créditos"},
    {30105, "(=) Saldo devedor (débitos menos créditos)"},
    {30110, "(-) Deduções"},
    {30115, "(=) Imposto a recolher"},
    {30120, "(=) Saldo credor a transportar para o período seguinte"},
    // TO
    {170001, "Por saídas/prestações com débito do imposto"},
    {170004, "Outros débitos"},
    {170005, "Estornos de créditos"},
    {170006, "(=) Total dos débitos"},
    {170007, "Por entradas/aquisições com crédito do imposto"},
    {170008, "Outros créditos"},
    {170009, "Estornos de débitos"},
    {170010, "Saldo credor do período anterior"},
    {170013, "(=) Total dos créditos"},
    {170011, "(=) Saldo devedor (débitos menos créditos)"},
    {170014, "(-) Deduções"},
    {170015, "(=) Imposto a recolher"},
    {170016, "(=) Saldo credor (créditos menos débitos)"},
    {170020, "(=) Saldo credor a transportar para o período seguinte"},
    // MT and MA
    {23200, "Por saídas/prestações com débito do imposto"},
    {23210, "Outros débitos"},
    {23220, "Estornos de créditos"},
    {23249, "(=) Total dos débitos"},
    {23250, "Por entradas/aquisições com crédito do imposto"},
    {23260, "Outros créditos"},
    {23270, "Estornos de débitos"},
    {23280, "Saldo credor do período anterior"},
    {23289, "(=) Total dos créditos"},
    {23290, "Saldo devedor (débitos menos créditos)"},
    {23300, "(-) Deduções"},
    {23330, "Saldo credor (créditos menos débitos)"},
    {23340, "(=) ICMS a recolher"},
    {23350, "(=) Saldo credor a transportar para o período seguinte"},
    {29705, "Outros débitos"},
    {29710, "Estornos de créditos"},
    {29719, "(=) Total dos débitos"},
    {29725, "Outros créditos"},
    {29739, "(=) Total dos créditos"},
    // ES
    {47000, "Por saídas/prestações com débito do imposto"},
    {47005, "Outros débitos"},
    {47010, "Estornos de créditos"},
    {47025, "(=) Total dos débitos"},
    {47030, "Por entradas/aquisições com crédito do imposto"},
    {47035, "Outros créditos"},
    {47040, "Estornos de débitos"},
    {47055, "Saldo credor do período anterior"},
    {47060, "(=) Subtotal dos créditos"},
    {47065, "Créditos recebidos por transferência"},
    {47070, "(=) Total dos créditos"},
    {47075, "(=) Saldo devedor - ICMS a recolher"},
    {47080, "(=) Saldo credor a transportar para o período seguinte"},
    {47675, "ICMS retido por substituição tributária"},
    {47680, "Débitos especiais"},
};

// An other operation typed in: month, code, amount, observation (null when none). The debits of a month are
// matched by its credits.
struct OutraOperacao {
  // The month and the code together form the key under which EscreverOutras sums the amounts, so
  // two entries may share both, as the first two of BA do.
  int Mes;
  int Codigo;
  Cents Valor;
  const char* Observacao;
};

// February has debits of 31240 and 8760 against a credit of 40000; March has a debit of 24550
// against credits of 15000 and 9550. The codes must be among those EscreverBA picks up (30055,
// 30060, 30080): an entry under another code would be stored as an operation but left out of the
// month's items.
const OutraOperacao kOutrasBA[] = {
    {2, 30055, 31240, "Diferencial de alíquota - aquisição de material de uso e consumo (NF 48213)"},
    {2, 30055, 8760, nullptr},
    {2, 30080, 40000, "Crédito fiscal transferido pela Filial Brasília (processo 2026/0118)"},
    {3, 30060, 24550, "Estorno de crédito - mercadorias deterioradas no estoque"},
    {3, 30080, 15000, "Crédito do ICMS pago a maior em janeiro"},
    {3, 30080, 9550, "Crédito de ICMS sobre frete de transferência"},
};
// February balances at 42000 plus 18000 against 60000. The codes are the ones EscreverMT looks up
// in its month callback.
const OutraOperacao kOutrasMT[] = {
    {2, 29705, 42000, "Diferencial de alíquota - aquisição de material de uso e consumo"},
    {2, 29710, 18000, nullptr},
    {2, 29725, 60000, "Crédito presumido - operações com ferragens (regime especial 0412/2025)"},
};
// Both months pair one debit with one credit: 35000 in February, where the credit is a transfer
// under 47065, and 12000 in March, where it is an other credit under 47035. EscreverES shows those
// two kinds of credit on different lines.
const OutraOperacao kOutrasES[] = {
    {2, 47005, 35000, "Diferencial de alíquota - ativo imobilizado (NF 10377)"},
    {2, 47065, 35000, "Transferência de saldo credor recebida - processo 2026/0342"},
    {3, 47035, 12000, "Ressarcimento de ICMS ST (pedido 88/2026)"},
    {3, 47010, 12000, nullptr},
};

// Stores the typed operations of a state and returns their sums by month and code, which the
// caller needs for the lines of its quadros. For BA, the key of month 2 and code 30055 gives 31240
// + 8760 = 40000. The table name is a parameter because the states' tables share these columns;
// the size of the list is deduced from the array.
template <size_t N>
std::map<std::pair<int, int>, Cents> EscreverOutras(TnDMConexao& conn, const char* tabela, int empresa, int estab,
                                                    const OutraOperacao (&outras)[N]) {
  Inserter ins(conn, tabela,
               {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOOPERACAOFIS", "DATALCTOFIS", "SEQ", "OBSERVOUTRAOPERACAOFIS",
                "VALOROUTRAOPERACAOFIS"});
  std::map<std::pair<int, int>, Cents> porMes;
  // Runs on through the whole list and does not restart by month or code. All operations of a
  // month are dated the 12th, so this number is what separates two entries with the same code.
  int seq = 0;
  for (const OutraOperacao& o : outras) {
    ins.Add({empresa, estab, o.Codigo, Day(kYear, o.Mes, 12), ++seq, TextOrNull(o.Observacao ? o.Observacao : ""),
             Money(o.Valor)});
    porMes[{o.Mes, o.Codigo}] += o.Valor;
  }
  return porMes;
}

// The month's items, stored on its first day.
void EscreverItens(TnDMConexao& conn, const String& uf, int empresa, int estab,
                   const std::function<std::vector<std::pair<int, Cents>>(int, const IcmsMes&)>& itens) {
  // The callback is the part that differs by state: it gets a month and its figures and returns
  // pairs of code and cents, which are stored here as they come, zeros included. It is called once
  // a month, from January to December.
  Inserter total(conn, "TOTALICMS" + uf,
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "VALORTEXTO", "VALORTOTAL"});
  for (const auto& [mes, icms] : IcmsDoAno(conn, empresa, estab))
    for (const auto& [codigo, valor] : itens(mes, icms))
      total.Add({empresa, estab, Day(kYear, mes, 1), 0, codigo, Null, Money(valor)});
}

// The month's debits under the book's origin key: its ICMS and its ST, due on the 10th and the 9th.
void EscreverDebitos(TnDMConexao& conn, int empresa, int estab, const char* chave) {
  // Starts from the same IcmsDoAno as the items, so the debit booked for a month equals the ICMS
  // to pay shown in the state's quadro.
  Inserter debito(conn, "DEBITOESTADUAL",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOCTR", "SEQ", "CODIGOIMPOSTO", "VARIACAOIMPOSTO",
                   "ORIGEMDADO", "CHAVEORIGEM", "FORMADEBITO", "VALORDEBITO", "OBSERVDEBITO", "DATAVENCIMENTO"});
  for (const auto& [mes, icms] : IcmsDoAno(conn, empresa, estab)) {
    // Debits are dated on the last day of the month they belong to, while their due date falls in
    // the next month.
    const TDateTime fim = Day(kYear, mes, DaysInMonth(kYear, mes));
    // December rolls over into the next year: its ICMS is due on 10 January 2027 and its ST on 9
    // January 2027.
    const int ano = mes == 12 ? kYear + 1 : kYear, proximo = mes == 12 ? 1 : mes + 1;
    // A month with nothing to pay gets no debit, although its items still show a 0. The SEQ values
    // 11 and 12 are fixed, which keeps the ICMS and the ST of one month apart on the same date.
    if (icms.Devedor > 0)
      debito.Add({empresa, estab, fim, 11, 1, 1, 1, chave, 1, Money(icms.Devedor), "ICMS apurado no mês",
                  Day(ano, proximo, 10)});
    if (icms.ST > 0)
      debito.Add({empresa, estab, fim, 12, 13, 1, 1, chave, 1, Money(icms.ST), "ICMS substituição tributária",
                  Day(ano, proximo, 9)});
  }
}

// The sales on credit of the books that store their CFOP totals, under a CFOP with a complement.
constexpr int kComplemento = 5102001;
// Registers the complemented CFOP for one establishment. EscreverTotalCFOP books totals under this
// code, so an establishment that uses one of the two functions needs the other.
void EscreverCfopComplemento(TnDMConexao& conn, int empresa, int estab) {
  Inserter cfop(
      conn, "CFOP",
      {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "CONTACTBLIVRO", "FORMAFATURAMENTO"});
  cfop.Add(
      {empresa, estab, kComplemento, "Venda de mercadoria adquirida de terceiros - vendas a prazo", 0, "3.1.1.02", 1});
}

// The stored CFOP totals of the year from the establishment's ICMS lines, by month and CFOP.
void EscreverTotalCFOP(TnDMConexao& conn, int empresa, int estab) {
  using Chave = std::tuple<int, int, int>;  // month, CFOP, totalling code
  // The key sorts the rows by month, then CFOP, then code when they are written. Entries and exits
  // share the map; their rows stay apart because they have different CFOPs.
  std::map<Chave, Cents> totais;
  for (const bool entrada : {true, false}) {
    const String lado = entrada ? "ENT" : "SAI";
    // Reads line by line, without grouping, because the document key decides below which CFOP a
    // line counts under.
    std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(
        "select LC.DATALCTOFIS, LC.CHAVELCTOFIS" + lado +
        " as CHAVE, LC.CODIGOCFOP, LC.VALORCONTABIL, LC.BASEIMPOSTO, "
        "LC.VALORIMPOSTO, LC.ISENTASIMPOSTO, LC.OUTRASIMPOSTO from LCTOFIS" +
        lado + "CFOP LC join LCTOFIS" + lado + " L on L.CODIGOEMPRESA = LC.CODIGOEMPRESA and L.CHAVELCTOFIS" + lado +
        " = LC.CHAVELCTOFIS" + lado + " where L.CANCELADA = '0' and LC.TIPOIMPOSTO = 1 and LC.CODIGOEMPRESA = " +
        IntToStr(empresa) + " and LC.CODIGOESTAB = " + IntToStr(estab)));
    for (ds->First(); !ds->Eof(); ds->Next()) {
      int y, m, d;
      CivilFromSerial(ds->FieldByName("DATALCTOFIS")->AsDateTime(), y, m, d);
      int codigo = ds->FieldByName("CODIGOCFOP")->AsInteger();
      // Splits the sales by the parity of the key: key 1001 counts under 5102001 and key 1002
      // stays under 5102. Both parts together still make the total of the original CFOP.
      if (codigo == 5102 && ds->FieldByName("CHAVE")->AsLargeInt() % 2 == 1) codigo = kComplemento;
      // The position in this list sets the code: the accounting value goes to 560, the base to
      // 561, the tax to 562, the exempt amount to 563 and the other amount to 564. Reordering the
      // names would swap the stored totals without an error.
      const char* const colunas[] = {"VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO"};
      for (int i = 0; i < 5; ++i)
        totais[{m, codigo, 560 + i}] += std::llround(ds->FieldByName(colunas[i])->AsFloat() * 100.0);
    }
  }
  Inserter total(conn, "TOTALCFOP",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL", "DATAFINAL", "CODIGOCFOP", "TIPOIMPOSTO",
                  "CODIGOOPERACAOFIS", "VALORTOTAL"});
  // A CFOP that occurs in a month yields five rows, one for each code, even where the amount is 0,
  // because the sums above create the entry before adding to it. A CFOP without lines in a month
  // yields none.
  for (const auto& [chave, valor] : totais) {
    const auto& [mes, codigo, operacao] = chave;
    total.Add({empresa, estab, Day(kYear, mes, 1), Day(kYear, mes, DaysInMonth(kYear, mes)), codigo, 1, operacao,
               Money(valor)});
  }
}

// The operations are stored first, because the callback reads their sums. It holds outras by
// reference, which is sound as EscreverItens calls it before returning.
void EscreverBA(TnDMConexao& conn, int empresa, int estab) {
  auto outras = EscreverOutras(conn, "OUTRAOPERACAOICMSBA", empresa, estab, kOutrasBA);
  EscreverItens(conn, "BA", empresa, estab, [&](int mes, const IcmsMes& i) {
    // The index returns 0 for a month without typed operations, so January and the months from
    // April on show the figures of the documents alone.
    const Cents outrosDebitos = outras[{mes, 30055}], estornos = outras[{mes, 30060}],
                outrosCreditos = outras[{mes, 30080}];
    // In February both totals rise by 40000 cents; in March the debits rise by 24550 as reversals
    // and the credits by the same 24550 as other credits. The balance lines can therefore come
    // straight from the documents' figures.
    return std::vector<std::pair<int, Cents>>{{30050, i.Debito},
                                              {30055, outrosDebitos},
                                              {30060, estornos},
                                              {30070, i.Debito + outrosDebitos + estornos},
                                              {30075, i.Credito},
                                              {30080, outrosCreditos},
                                              {30085, 0},
                                              {30090, i.Anterior},
                                              {30100, i.Credito + outrosCreditos + i.Anterior},
                                              {30105, i.Devedor},
                                              {30110, 0},
                                              {30115, i.Devedor},
                                              {30120, i.Credor}};
  });
}

// No operations are typed for TO, so the adjustment lines are 0 and the callback has no use for
// the month. The credit balance is stored twice, under 170016 as the result of the month and under
// 170020 as the amount carried forward.
void EscreverTO(TnDMConexao& conn, int empresa, int estab) {
  EscreverItens(conn, "TO", empresa, estab, [](int, const IcmsMes& i) {
    return std::vector<std::pair<int, Cents>>{{170001, i.Debito},  {170004, 0},
                                              {170005, 0},         {170006, i.Debito},
                                              {170007, i.Credito}, {170008, 0},
                                              {170009, 0},         {170010, i.Anterior},
                                              {170011, i.Devedor}, {170013, i.Credito + i.Anterior},
                                              {170014, 0},         {170015, i.Devedor},
                                              {170016, i.Credor},  {170020, i.Credor}};
  });
  // The origin key is the link between these debits and the book that lists them, so its spelling
  // must match the one used there.
  EscreverDebitos(conn, empresa, estab, "FI-ICMSTO2022");
}

// The balance quadro of MT and MA, items 23290 to 23330 in the auxiliary column.
std::vector<std::pair<int, Cents>> SaldosMTMA(const IcmsMes& i) {
  // Shared by both states because they use the same balance codes. With deductions of 0, the ICMS
  // to pay repeats the debit balance, and the balance carried forward repeats the credit one.
  return {{23290, i.Devedor}, {23300, 0}, {23330, i.Credor}, {23340, i.Devedor}, {23350, i.Credor}};
}

// Dated before the demo year, so the option already holds in January. Assessment writes it at
// once, outside the deferred step, because another part completes it.
void OpcaoMT(TnDMConexao& conn, int empresa, int estab) {
  Inserter opcao(conn, "OPCAOICMSMT",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATAICMSMT", "APURAICMSMT", "REGIMEAPURACAO", "PERIODOAPURACAO"});
  opcao.Add({empresa, estab, Day(2024, 2, 1), "1", 1, 3});
}

// Uses both ranges of items: the tax lines and the balance carried in are in the 23200s, the
// adjustments and totals in the 29700s. MA has no typed operations and takes its adjustment lines
// and totals from the 23200s as well.
void EscreverMT(TnDMConexao& conn, int empresa, int estab) {
  auto outras = EscreverOutras(conn, "OUTRAOPERACAOICMSMT", empresa, estab, kOutrasMT);
  EscreverItens(conn, "MT", empresa, estab, [&](int mes, const IcmsMes& i) {
    const Cents outrosDebitos = outras[{mes, 29705}], estornos = outras[{mes, 29710}],
                outrosCreditos = outras[{mes, 29725}];
    // February adds 42000 and 18000 to the debits and 60000 to the credits, so the totals grow by
    // the same amount and the balances appended below still fit them.
    std::vector<std::pair<int, Cents>> itens = {
        {23200, i.Debito},       {29705, outrosDebitos},
        {29710, estornos},       {29719, i.Debito + outrosDebitos + estornos},
        {23250, i.Credito},      {23280, i.Anterior},
        {29725, outrosCreditos}, {29739, i.Credito + i.Anterior + outrosCreditos}};
    for (const auto& s : SaldosMTMA(i)) itens.push_back(s);
    return itens;
  });
  // Reads the document lines, not the items just stored, so the CFOP totals do not depend on the
  // adjustments above.
  EscreverTotalCFOP(conn, empresa, estab);
  EscreverDebitos(conn, empresa, estab, "FI-ICMSMTFIEF");
}

// The adjustment lines are fixed at 0, so the total of debits is the documents' debit and the
// total of credits is their credit plus the balance carried in.
void EscreverMA(TnDMConexao& conn, int empresa, int estab) {
  EscreverItens(conn, "MA", empresa, estab, [](int, const IcmsMes& i) {
    std::vector<std::pair<int, Cents>> itens = {
        {23200, i.Debito}, {23210, 0},          {23220, 0},
        {23249, i.Debito}, {23250, i.Credito},  {23260, 0},
        {23270, 0},        {23280, i.Anterior}, {23289, i.Credito + i.Anterior}};
    for (const auto& s : SaldosMTMA(i)) itens.push_back(s);
    return itens;
  });
  EscreverTotalCFOP(conn, empresa, estab);
  EscreverDebitos(conn, empresa, estab, "FI-ICMSMAFIEF");
}

// Stores operations, items and CFOP totals. Unlike TO, MT and MA, it books no debits in
// DEBITOESTADUAL.
void EscreverES(TnDMConexao& conn, int empresa, int estab) {
  auto outras = EscreverOutras(conn, "OUTRAOPERACAOICMSES", empresa, estab, kOutrasES);
  EscreverItens(conn, "ES", empresa, estab, [&](int mes, const IcmsMes& i) {
    const Cents outrosDebitos = outras[{mes, 47005}], estornos = outras[{mes, 47010}],
                outrosCreditos = outras[{mes, 47035}], transferidos = outras[{mes, 47065}];
    // Credits received by transfer stay out of the subtotal and are added on the next total. In
    // February the subtotal is the documents' credit plus the balance carried in, and 47070 is
    // that plus 35000, which matches the 35000 of other debits.
    const Cents subtotal = i.Credito + outrosCreditos + i.Anterior;
    return std::vector<std::pair<int, Cents>>{{47000, i.Debito},
                                              {47005, outrosDebitos},
                                              {47010, estornos},
                                              {47025, i.Debito + outrosDebitos + estornos},
                                              {47030, i.Credito},
                                              {47035, outrosCreditos},
                                              {47040, 0},
                                              {47055, i.Anterior},
                                              {47060, subtotal},
                                              {47065, transferidos},
                                              {47070, subtotal + transferidos},
                                              {47075, i.Devedor},
                                              {47080, i.Credor},
                                              {47675, i.ST},
                                              {47680, 0}};
  });
  EscreverTotalCFOP(conn, empresa, estab);
}

// Registers the items of the five states in one pass before their writers run. MT and MA share the
// codes of the 23200s, so a list per state would insert those twice.
void EscreverLivrosTotalCFOPeBATO(TnDMConexao& conn) {
  Inserter op(conn, "OPERACAOFIS", {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS"});
  for (const Operacao& o : kOperacoesLivros) op.Add({o.Codigo, o.Descricao, 0});
  EscreverBA(conn, 1, 6);
  EscreverTO(conn, 1, 7);
  EscreverMT(conn, 1, 8);
  EscreverMA(conn, 1, 9);
  EscreverES(conn, 1, 10);
}

// --- PE ---

// PE: Recife (1/14) under SEF I, Caruaru (1/15, opened on 12 January) under SEF II. Each model's quadros from the
// documents, the other operations typed in the model's ranges (two other debits and two other credits a month, a
// credit posted twice in the second month of each quarter), their sums on the lines "Outros Débitos" and "Outros
// Créditos", each debit matched by a credit so that the ICMS to pay stays the office's state debit.
struct ModeloPE {
  // Equals the position in kModelosPE plus one, since the table is indexed by the model number
  // less one.
  int Tipo;
  // Codes of the lines that EscreverPE writes each month. The table fills them by position, so a
  // field added in the middle would shift the codes after it without a compile error.
  int Debito, OutrosDebitos, TotalDebitos, Credito, OutrosCreditos, Anterior, TotalCreditos, Devedor, Credor, Recolher,
      ST, TotalRecolher;
  // The first debit is the reversal and the second the rate difference; the first credit is the
  // presumed one, which is sometimes split, and the second that of the fixed assets. EscreverPE
  // relies on this order in both models.
  int Debitos[2], Creditos[2];  // the other operations typed
};

const ModeloPE kModelosPE[] = {
    {1,
     14007,
     14010,
     14019,
     14020,
     14025,
     14035,
     14039,
     14060,
     14075,
     14080,
     14085,
     14099,
     {14001, 14003},
     {14041, 14050}},
    {2,
     35000,
     35010,
     35049,
     35050,
     35060,
     35070,
     35074,
     35251,
     35265,
     35275,
     35280,
     35299,
     {35210, 35230},
     {35080, 35120}},
};

// Modelo must be 1 or 2, as it picks a row of kModelosPE. Abertura dates both the option and the
// first period.
struct EstabPE {
  int Estab, Modelo;
  TDateTime Abertura;  // the day it opened, in the demo year or before
};

// One routine serves both models: the amounts are worked out alike and the row of kModelosPE
// supplies the codes they are stored under.
void EscreverPE(TnDMConexao& conn, int empresa, const std::vector<EstabPE>& estabs) {
  EscreverOperacoes(conn, {{14001, "Estorno de crédito - mercadoria avariada"},
                           {14003, "Diferencial de alíquota - material de uso e consumo"},
                           {14007, "Por saídas/prestações com débito do imposto"},
                           {14010, "Outros Débitos"},
                           {14019, "Total dos débitos"},
                           {14020, "Por entradas/aquisições com crédito do imposto"},
                           {14025, "Outros Créditos"},
                           {14035, "Saldo credor do período anterior"},
                           {14039, "Total dos créditos"},
                           {14041, "Crédito presumido - atacadista"},
                           {14050, "Crédito do ICMS do ativo permanente"},
                           {14060, "Saldo devedor (débitos menos créditos)"},
                           {14075, "Saldo credor a transportar para o período seguinte"},
                           {14080, "ICMS normal a recolher"},
                           {14085, "ICMS retido por substituição tributária a recolher"},
                           {14099, "Total das obrigações a recolher"},
                           {35000, "Débitos por saídas e prestações"},
                           {35010, "Outros Débitos"},
                           {35049, "Total dos débitos"},
                           {35050, "Créditos por entradas e aquisições"},
                           {35060, "Outros Créditos"},
                           {35070, "Saldo credor do período anterior"},
                           {35074, "Total dos créditos"},
                           {35080, "Crédito presumido - atacadista"},
                           {35120, "Crédito do ICMS do ativo permanente"},
                           {35210, "Estorno de crédito - mercadoria avariada"},
                           {35230, "Diferencial de alíquota - material de uso e consumo"},
                           {35251, "Saldo devedor"},
                           {35265, "Saldo credor a transportar"},
                           {35275, "ICMS normal a recolher"},
                           {35280, "ICMS retido por substituição tributária a recolher"},
                           {35299, "Total das obrigações a recolher"}});
  Inserter opcao(conn, "OPCAOICMSPE",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATAICMSPE", "APURAICMSPE", "REGIMEAPURACAO", "TIPOAPURACAO"});
  Inserter outra(conn, "OUTRAOPERACAOICMSPE",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOOPERACAOFIS", "DATALCTOFIS", "SEQ", "VALOROUTRAOPERACAOFIS"});
  // The names are bound in the order of the fields of EstabPE, so reordering those fields would
  // change what they mean here.
  for (const auto& [estab, tipo, abertura] : estabs) {
    const ModeloPE& m = kModelosPE[tipo - 1];
    // The option starts on the opening day, which is never later than the establishment's first
    // period.
    opcao.Add({empresa, estab, abertura, "1", 1, tipo});
    std::map<int, Cents> stPE;
    std::unique_ptr<TnClientDataSet> st(conn.ExecuteQuery(
        "select DATAINICIAL, sum(VALORTOTAL) from TOTALSUBTRIBUT where CODIGOOPERACAOFIS = 1013 and SIGLAESTADO = 'PE' "
        "and CODIGOEMPRESA = " +
        IntToStr(empresa) + " and CODIGOESTAB = " + IntToStr(estab) + " group by DATAINICIAL"));
    for (st->First(); !st->Eof(); st->Next()) {
      int y, mes, d;
      CivilFromSerial(st->Fields(0)->AsDateTime(), y, mes, d);
      stPE[mes] = std::llround(st->Fields(1)->AsFloat() * 100.0);
    }
    // The opening day goes in so that the rows of Caruaru's first month are dated 12 January
    // instead of the 1st.
    Totais pe(conn, "PE", empresa, estab, abertura);
    for (const auto& [mes, icms] : IcmsDoAno(conn, empresa, estab)) {
      // In January the debits are 6400 and 2500, 8900 in all; the credits are 7100 and 1800, again
      // 8900. The 1800 taken off presumido is the value given to ativo, so the two must change
      // together.
      const Cents estorno = 6000 + 400 * mes, difal = 2500, presumido = estorno + difal - 1800, ativo = 1800;
      // The earliest day typed is the 13th, after the opening on 12 January, so the operations of
      // the first month fall within the establishment's activity.
      outra.Add({empresa, estab, m.Debitos[0], Day(kYear, mes, 13), 1, Money(estorno)});
      outra.Add({empresa, estab, m.Debitos[1], Day(kYear, mes, 18), 1, Money(difal)});
      // In the second month of a quarter the credit is posted in two parts.
      const bool dividido = mes % 3 == 2;
      // The split happens in February, May, August and November. In February presumido is 6800 +
      // 2500 - 1800 = 7500, posted as 3750 on the 20th and 3750 on the 27th. The second part is
      // what remains after the first, so the sum would hold for an odd amount too: 7501 would give
      // 3750 and 3751.
      outra.Add({empresa, estab, m.Creditos[0], Day(kYear, mes, 20), 1, Money(dividido ? presumido / 2 : presumido)});
      if (dividido)
        outra.Add({empresa, estab, m.Creditos[0], Day(kYear, mes, 27), 1, Money(presumido - presumido / 2)});
      outra.Add({empresa, estab, m.Creditos[1], Day(kYear, mes, 21), 1, Money(ativo)});
      // Equal to the sum of the two typed credits as well, which is why the same figure fills both
      // "Outros Débitos" and "Outros Créditos".
      const Cents outros = estorno + difal;
      for (const auto& [codigo, valor] :
           std::vector<std::pair<int, Cents>>{{m.Debito, icms.Debito},
                                              {m.OutrosDebitos, outros},
                                              {m.TotalDebitos, icms.Debito + outros},
                                              {m.Credito, icms.Credito},
                                              {m.OutrosCreditos, outros},
                                              {m.Anterior, icms.Anterior},
                                              {m.TotalCreditos, icms.Credito + outros + icms.Anterior},
                                              {m.Devedor, icms.Devedor},
                                              {m.Credor, icms.Credor},
                                              {m.Recolher, icms.Devedor},
                                              {m.ST, stPE[mes]},
                                              {m.TotalRecolher, icms.Devedor + stPE[mes]}})
        pe.Item(mes, codigo, valor);
    }
  }
}

// --- AP and PA ---

// AP: Macapá (1/16). The declaration's quadros of each month from its documents (a control item the book does not
// print, the debits, the credits and the balances) and its due items, the ICMS of the period and the ST it retained;
// February was closed without the declaration's figures, so its book warns and passes over it.
void EscreverAP(TnDMConexao& conn, int empresa, int estab) {
  // Items 16101 to 16103 are registered without amounts: the month loop writes due rows for 16100
  // and 16104 alone.
  EscreverOperacoes(conn, {{16000, "ICMS destacado nas saídas (conferência com a EFD)"},
                           {16010, "Por saídas com débito do imposto"},
                           {16015, "Outros débitos"},
                           {16030, "Total dos débitos"},
                           {16040, "Por entradas com crédito do imposto"},
                           {16045, "Outros créditos"},
                           {16050, "Saldo credor do período anterior"},
                           {16060, "Total dos créditos"},
                           {16070, "Saldo devedor (débitos menos créditos)"},
                           {16075, "Saldo credor a transportar para o período seguinte"},
                           {16080, "ICMS a recolher"},
                           {16100, "ICMS normal"},
                           {16101, "ICMS importação"},
                           {16102, "Diferencial de alíquota - ativo imobilizado"},
                           {16103, "Diferencial de alíquota - material de uso e consumo"},
                           {16104, "ICMS substituição tributária"}});
  Totais ap(conn, "AP", empresa, estab);
  for (const auto& [mes, i] : IcmsDoAno(conn, empresa, estab)) {
    // February is skipped when the rows are written, not when the balances are chained. IcmsDoAno
    // has already carried February's credit on, so the Anterior of March is still right.
    if (mes == 2) continue;
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{16000, i.Debito},
                                                                          {16010, i.Debito},
                                                                          {16015, 0},
                                                                          {16030, i.Debito},
                                                                          {16040, i.Credito},
                                                                          {16045, 0},
                                                                          {16050, i.Anterior},
                                                                          {16060, i.Credito + i.Anterior},
                                                                          {16070, i.Devedor},
                                                                          {16075, i.Credor},
                                                                          {16080, i.Devedor}})
      ap.Item(mes, codigo, valor);
    // Month 12 gives 1 and the others the next number. The year in the due date uses the same
    // idea: mes / 12 is 1 in December and 0 before, so January is due on "10/02/2026" and December
    // on "10/01/2027".
    const int proximo = mes % 12 + 1;
    const String venc = "/" + String(proximo < 10 ? "0" : "") + IntToStr(proximo) + "/" + IntToStr(kYear + mes / 12);
    // The due date travels in the text of the row. SEQ 1 and 2 number the due items, away from the
    // SEQ 0 lines of the quadros, and both are written even when the amount is 0.
    ap.Item(mes, 16100, i.Devedor, 1, "ICMS do período - vencimento 10" + venc);
    ap.Item(mes, 16104, i.ST, 2, "ICMS ST retido - vencimento 09" + venc);
  }
}

// PA: Belém (1/17). Quadros 18 to 20 of the declaration from its documents ("Estorno de créditos" an item shown only
// with an amount, none in 2026) and annex III; the other operations typed each month: an other debit (4330) and an
// equal other credit (4400), a deduction of the balance (4470), and in January one with a code of no quadro (4370).
void EscreverPA(TnDMConexao& conn, int empresa, int estab) {
  // The "2" marks the item "Estorno de créditos", the one the book shows when it has an amount.
  EscreverOperacoes(conn, {{4300, "Por saídas/prestações com débito do imposto"},
                           {4325, "Outros débitos"},
                           {4340, "Estorno de créditos", "2"},
                           {4366, "Total dos débitos"},
                           {4371, "Por entradas/aquisições com crédito do imposto"},
                           {4380, "Outros créditos"},
                           {4450, "Saldo credor do período anterior"},
                           {4459, "Total dos créditos"},
                           {4460, "Saldo devedor"},
                           {4470, "Deduções"},
                           {4480, "Imposto a recolher"},
                           {4495, "Saldo credor a transportar para o período seguinte"},
                           {4500, "ICMS normal"},
                           {4510, "ICMS substituição tributária - operações internas"}});
  Totais pa(conn, "PA", empresa, estab);
  Inserter outra(conn, "OUTRAOPERACAOICMSPA",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOFIS", "SEQ", "CODIGOOPERACAOFIS", "CODIGOTABCTBFIS",
                  "VALOROUTRAOPERACAOFIS", "OBSERVOUTRAOPERACAOFIS"});
  for (const auto& [mes, i] : IcmsDoAno(conn, empresa, estab)) {
    // outros is 4800 cents in January and 8100 in December, used for both the debit and the
    // credit. The deduction is at most 12000 and no more than the balance, so the tax to pay
    // cannot turn negative: a balance of 50000 leaves 38000, one of 9000 is deducted in full and
    // leaves 0.
    const Cents outros = 4500 + 300 * mes, deducao = std::min<Cents>(12000, i.Devedor);
    outra.Add({empresa, estab, Day(kYear, mes, 14), 1, 4330, Null, Money(outros),
               "Estorno de crédito - mercadoria furtada (BO 2026/" + IntToStr(100 + mes) + ")"});
    outra.Add({empresa, estab, Day(kYear, mes, 14), 2, 4400, Null, Money(outros),
               "Crédito presumido - regime especial do atacadista"});
    // A month without a debit balance has nothing to deduct from, so no operation is written,
    // while item 4470 below still appears with 0.
    if (deducao > 0)
      outra.Add({empresa, estab, Day(kYear, mes, 25), 1, 4470, Null, Money(deducao),
                 "Fundo de desenvolvimento - incentivo do período"});
    // This amount is added to no total below, so the January quadros are the same with or without
    // it.
    if (mes == 1)
      outra.Add({empresa, estab, Day(kYear, mes, 28), 1, 4370, Null, Money(1000), "Lançamento sem quadro na DIEF"});
    // Unlike the other states here, the tax to pay is less than the debit balance whenever there
    // is one, by the deduction. The typed debit and credit cancel out, so the balance itself is
    // still that of the documents.
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{4300, i.Debito},
                                                                          {4325, outros},
                                                                          {4340, 0},
                                                                          {4366, i.Debito + outros},
                                                                          {4371, i.Credito},
                                                                          {4380, outros},
                                                                          {4450, i.Anterior},
                                                                          {4459, i.Credito + outros + i.Anterior},
                                                                          {4460, i.Devedor},
                                                                          {4470, deducao},
                                                                          {4480, i.Devedor - deducao},
                                                                          {4495, i.Credor}})
      pa.Item(mes, codigo, valor);
    // The due rows of the annex, at SEQ 0 like the quadros, carry a code in the text column. The
    // first repeats the tax to pay after the deduction, so it must change along with item 4480.
    pa.Item(mes, 4500, i.Devedor - deducao, 0, "1113");
    pa.Item(mes, 4510, i.ST, 0, "1120");
  }
}

}  // namespace

// Works in two stages. The options and CFOP records that other parts complete are written at once;
// the books wait in a step that runs when the documents of all parts exist. The amounts do not
// depend on the scale of the demo.
void Assessment(TnDMConexao& conn, int scale) {
  (void)scale;
  // What other parts complete: the MT option and the CFOPs with a complement.
  OpcaoMT(conn, 1, 8);
  // These are the three establishments whose writers call EscreverTotalCFOP, which books totals
  // under the complemented CFOP.
  for (int estab : {8, 9, 10}) EscreverCfopComplemento(conn, 1, estab);
  // Every book's items come from the office's assessments and the month's documents.
  AfterDocuments([&conn] {
    // The step runs after this function has returned and holds conn by reference, so the
    // connection has to outlive it. Within the step, each state writes its own items and reads no
    // other state's, so the calls do not depend on one another.
    EscreverDF(conn, 1, 5);
    EscreverSP(conn);
    EscreverPB(conn, 1, 11);
    EscreverRN(conn, 1, 12);
    EscreverCE(conn, 1, 13);
    EscreverLivrosTotalCFOPeBATO(conn);
    // Recife takes model 1 and opened in 2024, so its periods start on the first of each month;
    // Caruaru takes model 2 and opened inside the demo year.
    EscreverPE(conn, 1, {{14, 1, Day(2024, 6, 3)}, {15, 2, Day(kYear, 1, 12)}});
    EscreverAP(conn, 1, 16);
    EscreverPA(conn, 1, 17);
  });
}

}  // namespace fisdb::demo
