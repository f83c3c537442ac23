// The demo rows of the later assessment books: for each of their establishments (booked by the office from a
// seed of its own), the state's options, items and totals worked out from the establishment's documents. DF
// (1/5, Brasília): regime 2 from January and 3 from March, the four quadros of TOTALICMSDF, and adjustments of
// every source (ICMS totals in January, other operations and other items in February, an other operation and an
// entry's complement in March), each debit adjustment matched by a credit one so that the month's ICMS to pay
// is the office's state debit.
#include <map>
#include <memory>
#include <vector>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

namespace {

constexpr int kYear = 2026;

}  // namespace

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

namespace {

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

}  // namespace

void Assessment(TnDMConexao& conn, int scale) {
  (void)scale;
  EscreverDF(conn, 1, 5);
}

}  // namespace fisdb::demo
