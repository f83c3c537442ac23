// The demo rows of the later assessment books: for each of their establishments (booked by the office from a
// seed of its own), the state's options, items and totals worked out from the establishment's documents. DF
// (1/5, Brasília): regime 2 from January and 3 from March, the four quadros of TOTALICMSDF, and adjustments of
// every source (ICMS totals in January, other operations and other items in February, an other operation and an
// entry's complement in March), each debit adjustment matched by a credit one so that the month's ICMS to pay
// is the office's state debit. SP (1/1 and 2/2, the office's own), PB (1/11), RN (1/12) and CE (1/13): the items
// of their states' books, from the same figures.
#include <map>
#include <memory>
#include <vector>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

namespace {

constexpr int kYear = 2026;

// An establishment's ICMS of a month as its documents give it (ICMS lines of documents not cancelled): the
// exits' debit, the entries' credit and the ST the exits retained, the credit balance carried from the month
// before, and the month's balance to pay or to carry. The later states' totals tables are made from it.
struct IcmsMes {
  Cents Debito = 0, Credito = 0, ST = 0, Anterior = 0, Devedor = 0, Credor = 0;
};

std::map<int, IcmsMes> IcmsDoAno(TnDMConexao& conn, int empresa, int estab) {
  std::map<int, IcmsMes> meses;
  for (const bool entrada : {true, false}) {
    const String lado = entrada ? "ENT" : "SAI";
    std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(
        "select LC.DATALCTOFIS, LC.TIPOIMPOSTO, sum(LC.VALORIMPOSTO) as VALOR from LCTOFIS" + lado +
        "CFOP LC join LCTOFIS" + lado + " L on L.CODIGOEMPRESA = LC.CODIGOEMPRESA and L.CHAVELCTOFIS" + lado +
        " = LC.CHAVELCTOFIS" + lado + " where L.CANCELADA = '0' and LC.TIPOIMPOSTO in (1, 13) and LC.CODIGOEMPRESA = " +
        IntToStr(empresa) + " and LC.CODIGOESTAB = " + IntToStr(estab) + " group by LC.DATALCTOFIS, LC.TIPOIMPOSTO"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
      int y, m, d;
      CivilFromSerial(ds->FieldByName("DATALCTOFIS")->AsDateTime(), y, m, d);
      const Cents valor = std::llround(ds->FieldByName("VALOR")->AsFloat() * 100.0);
      IcmsMes& mes = meses[m];
      if (ds->FieldByName("TIPOIMPOSTO")->AsInteger() == 13) {
        if (!entrada) mes.ST += valor;
      } else {
        (entrada ? mes.Credito : mes.Debito) += valor;
      }
    }
  }
  Cents anterior = 0;
  for (int m = 1; m <= 12; ++m) {
    IcmsMes& mes = meses[m];
    mes.Anterior = anterior;
    const Cents creditos = mes.Credito + anterior;
    mes.Devedor = std::max<Cents>(0, mes.Debito - creditos);
    mes.Credor = std::max<Cents>(0, creditos - mes.Debito);
    anterior = mes.Credor;
  }
  return meses;
}

// --- DF ---

struct OperacaoDF {
  int Codigo;
  const char* Descricao;
  const char* Classif;
  const char* Ajuste;  // adjustment code of type 99, for the operations entered as adjustments
};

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
struct AjusteDF {
  int Mes;
  int Codigo;
  Cents Valor;
  Fonte Onde;
};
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
  const String ano = IntToStr(kYear) + "-" + Pad(mes, 2) + "-";
  std::unique_ptr<TnClientDataSet> ds(
      conn.ExecuteQuery("select min(CHAVELCTOFISENT) from LCTOFISENT where CODIGOEMPRESA = " + IntToStr(empresa) +
                        " and CODIGOESTAB = " + IntToStr(estab) + " and CANCELADA = '0' and DATALCTOFIS between '" +
                        ano + "01' and '" + ano + Pad(DaysInMonth(kYear, mes), 2) + "'"));
  ds->First();
  return ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0 : ds->Fields(0)->AsLargeInt();
}

void EscreverDF(TnDMConexao& conn, int empresa, int estab) {
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  Inserter ajuste(conn, "OPERACAOFISAJUSTE",
                  {"CODIGOOPERACAOFIS", "DATAINICIAL", "DATAFINAL", "TIPOAJUSTE", "CODIGOAJUSTE"});
  for (const OperacaoDF& o : kOperacoesDF) {
    op.Add({o.Codigo, o.Descricao, 0, TextOrNull(o.Classif ? o.Classif : "")});
    if (o.Ajuste) ajuste.Add({o.Codigo, Day(2020, 1, 1), Day(2099, 12, 31), 99, o.Ajuste});
  }
  Inserter norma(conn, "OPERACAOFISNORMADF", {"CODIGOOPERACAOFIS", "DATAINICIAL", "DESCRNORMA"});
  norma.Add({38520, Day(2020, 1, 1), "Recolhimento de diferença de período anterior apurada em revisão"});

  Inserter opcao(conn, "OPCAOICMSDF", {"CODIGOEMPRESA", "CODIGOESTAB", "DATAICMSDF", "APURAICMSDF", "REGIMEAPURACAO"});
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
        if (const int64_t chave = PrimeiraEntrada(conn, empresa, estab, a.Mes))
          complemento.Add({empresa, Variant(chave), a.Codigo, 1, estab, dia, Money(a.Valor)});
        break;
      case Fonte::TotalICMS:
        total.Add({empresa, estab, Day(kYear, a.Mes, 1), 1, a.Codigo, Null, Money(a.Valor)});
        break;
    }
    const bool debito = a.Codigo < 38080 || a.Codigo == 38520;
    (debito ? ajustesDoMes[a.Mes].first : ajustesDoMes[a.Mes].second) += a.Valor;
  }

  for (const auto& [mes, icms] : IcmsDoAno(conn, empresa, estab)) {
    const auto [outrosDebitos, outrosCreditos] = ajustesDoMes[mes];
    const TDateTime dia = Day(kYear, mes, 1);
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
  Totais(TnDMConexao& conn, const String& estado, int empresa, int estab)
      : FTotal(conn, "TOTALICMS" + estado,
               {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "VALORTEXTO", "VALORTOTAL"}),
        FEmpresa(empresa),
        FEstab(estab) {}
  void Item(int mes, int codigo, Cents valor, int seq = 0, const String& texto = "") {
    FTotal.Add({FEmpresa, FEstab, Day(kYear, mes, 1), seq, codigo, TextOrNull(texto), Money(valor)});
  }

 private:
  Inserter FTotal;
  int FEmpresa, FEstab;
};

struct Operacao {
  int Codigo;
  const char* Descricao;
  const char* Classif = nullptr;
};

void EscreverOperacoes(TnDMConexao& conn, std::initializer_list<Operacao> ops) {
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  for (const Operacao& o : ops) op.Add({o.Codigo, o.Descricao, 0, TextOrNull(o.Classif ? o.Classif : "")});
}

// SP: the items of the two São Paulo establishments from the very figures of their other-states book (the items
// 1598 to 1609 of TOTALICMSOUTROS), the ST to pay of each month as the balance item 17550.
void EscreverSP(TnDMConexao& conn) {
  EscreverOperacoes(conn, {{17005, "Por saídas/prestações com débito do imposto"},
                           {17010, "Outros débitos"},
                           {17015, "Estorno de créditos"},
                           {17020, "Total dos débitos"},
                           {17025, "Por entradas/aquisições com crédito do imposto"},
                           {17030, "Outros créditos"},
                           {17035, "Estorno de débitos"},
                           {17040, "Subtotal dos créditos"},
                           {17045, "Saldo credor do período anterior"},
                           {17050, "Total dos créditos"},
                           {17055, "Saldo devedor (débitos menos créditos)"},
                           {17060, "Deduções"},
                           {17065, "Imposto a recolher"},
                           {17070, "Saldo credor a transportar para o período seguinte"},
                           {17550, "Imposto retido por substituição tributária a recolher"}});
  // From the other states' items to the SP ones.
  const std::map<int, int> kDe = {{1598, 17005}, {1599, 17010}, {1600, 17015}, {1601, 17020}, {1604, 17025},
                                  {1605, 17030}, {1606, 17035}, {1607, 17050}, {1608, 17055}, {1609, 17070}};
  for (const auto& [empresa, estab] : {std::pair{1, 1}, std::pair{2, 2}}) {
    Totais sp(conn, "SP", empresa, estab);
    std::map<int, std::map<int, Cents>> meses;  // month -> item -> amount
    std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(
        "select DATATOTAL, CODIGOOPERACAOFIS, VALORTOTAL from TOTALICMSOUTROS where SEQ = 0 and CODIGOEMPRESA = " +
        IntToStr(empresa) + " and CODIGOESTAB = " + IntToStr(estab)));
    for (ds->First(); !ds->Eof(); ds->Next()) {
      int y, m, d;
      CivilFromSerial(ds->Fields(0)->AsDateTime(), y, m, d);
      meses[m][ds->Fields(1)->AsInteger()] = std::llround(ds->Fields(2)->AsFloat() * 100.0);
    }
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
      auto valor = [&](int codigo) { return itens.count(codigo) ? itens.at(codigo) : 0; };
      for (const auto& [de, para] : kDe) sp.Item(mes, para, valor(de));
      const Cents subtotal = valor(1604) + valor(1605) + valor(1606);
      sp.Item(mes, 17040, subtotal);
      sp.Item(mes, 17045, valor(1607) - subtotal);
      sp.Item(mes, 17060, 0);
      sp.Item(mes, 17065, valor(1608));
      sp.Item(mes, 17550, stMes[mes]);
    }
  }
}

// PB (1/11): the three quadros of each month from its documents, the other operations typed for them (other debits
// under 22547 from 22530 to 22545, other credits under 22610 from 22550 to 22605, a note under the ICMS to pay, and
// one left without an observation), each other debit matched by an other credit so that the ICMS to pay stays the
// office's state debit.
void EscreverPB(TnDMConexao& conn, int empresa, int estab) {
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
    const Cents estorno = 8000 + 500 * mes, ativo = 1500, presumido = estorno - ativo;
    outra.Add({empresa, estab, 22535, Day(kYear, mes, 12), 1, "Estorno de crédito - mercadorias avariadas no depósito",
               Money(estorno - ativo)});
    outra.Add({empresa, estab, 22540, Day(kYear, mes, 14), 1, Null, Money(ativo)});
    outra.Add({empresa, estab, 22560, Day(kYear, mes, 20), 1, "Crédito presumido - atacadista (decreto estadual)",
               Money(presumido)});
    outra.Add({empresa, estab, 22590, Day(kYear, mes, 21), 1, "Crédito de ICMS do ativo permanente - parcela do mês",
               Money(ativo)});
    outra.Add(
        {empresa, estab, 22650, Day(kYear, mes, 28), 1, "ICMS do mês recolhido por DAR no prazo", Money(icms.Devedor)});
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
    const Cents outro = 4200 + 300 * mes;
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
    ce.Item(mes, 26002, outro, 1, "Diferencial de alíquota - material de uso e consumo");
    ce.Item(mes, 26006, outro, 1, "Crédito do diferencial de alíquota recolhido na entrada");
  }
}

}  // namespace

void Assessment(TnDMConexao& conn, int scale) {
  (void)scale;
  EscreverDF(conn, 1, 5);
  EscreverSP(conn);
  EscreverPB(conn, 1, 11);
  EscreverRN(conn, 1, 12);
  EscreverCE(conn, 1, 13);
}

}  // namespace fisdb::demo
