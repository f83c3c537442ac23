// The demo office's part for the monthly closing map: the federal options of both companies (company 1 real
// profit with LALUR, EFD and ECF, company 2 presumed profit), the IPI and ISSQN options of the São Paulo head
// office, the GO option of the Goiânia branch; the month totals of the year worked out from the booked
// documents (billing, purchases, exits and exempt exits for the CIAP factor); fixed assets of two establishments
// with their monthly credits; other operations and complements of the Joinville establishment; and the assessed
// periods the map's gates ask for. It adds rows only: everything the office booked stays as it was.
#include <map>
#include <memory>
#include <tuple>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

const TDateTime kDesde = Day(2025, 1, 1);

void Opcoes(TnDMConexao& conn) {
  Inserter real(
      conn, "OPCAOLUCROREAL",
      {"CODIGOEMPRESA", "DATALUCROREAL", "APURALUCROREAL", "REGIMEAPUPISCOFINS", "APURAPISFAT", "CODIGOIMPOSTOPISFAT",
       "VARIACAOIMPOSTOPISFAT", "APURACOFINSFAT", "CODIGOIMPOSTOCOFINSFAT", "VARIACAOIMPOSTOCOFINSFAT"});
  real.Add({1, kDesde, "1", 1, "1", 6912, 1, "1", 5856, 1});
  Inserter lalur(conn, "OPCAOLALUR",
                 {"CODIGOEMPRESA", "DATALALUR", "APURALALUR", "REGIMEAPURACAO", "APURAIRPJ", "CODIGOIMPOSTOIRPJ",
                  "VARIACAOIMPOSTOIRPJ", "APURACSLL", "CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL"});
  lalur.Add({1, kDesde, "1", 1, "1", 2362, 1, "1", 2484, 1});
  Inserter presumido(
      conn, "OPCAOLUCROPRESUMIDO",
      {"CODIGOEMPRESA", "DATALUCROPRESUMIDO", "APURALUCROPRESUMIDO", "TIPOEMPRESA", "PERIODOAPUIRPJCSLL",
       "CODIGOIMPOSTOPISFAT", "VARIACAOIMPOSTOPISFAT", "CODIGOIMPOSTOCOFINSFAT", "VARIACAOIMPOSTOCOFINSFAT",
       "CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL", "CODIGOIMPOSTOIRPJ", "VARIACAOIMPOSTOIRPJ"});
  presumido.Add({2, kDesde, "1", 2, 2, 8109, 1, 2172, 1, 2372, 1, 2089, 1});
  // Both companies deliver the EFD-Contribuições: company 1 non-cumulative, company 2 cumulative.
  Inserter efd(conn, "OPCAOEFD",
               {"CODIGOEMPRESA", "DATAEFD", "APURAEFD", "INCTRIBUTARIA", "CODIGOIMPOSTOPISNCUM",
                "VARIACAOIMPOSTOPISNCUM", "CODIGOIMPOSTOPISCUM", "VARIACAOIMPOSTOPISCUM", "CODIGOIMPOSTOCOFINSNCUM",
                "VARIACAOIMPOSTOCOFINSNCUM", "CODIGOIMPOSTOCOFINSCUM", "VARIACAOIMPOSTOCOFINSCUM"});
  efd.Add({1, kDesde, "1", 1, 6912, 1, Null, Null, 5856, 1, Null, Null});
  efd.Add({2, kDesde, "1", 2, Null, Null, 8109, 1, Null, Null, 2172, 1});
  Inserter ecf(conn, "OPCAOECF",
               {"CODIGOEMPRESA", "DATAECF", "APURAECF", "FORMATRIBLUCRO", "PERIODICIDADE", "CODIGOIMPOSTOIRPJ",
                "VARIACAOIMPOSTOIRPJ", "CODIGOIMPOSTOIRPJANUAL", "VARIACAOIMPOSTOIRPJANUAL", "CODIGOIMPOSTOCSLL",
                "VARIACAOIMPOSTOCSLL", "CODIGOIMPOSTOCSLLANUAL", "VARIACAOIMPOSTOCSLLANUAL"});
  ecf.Add({1, kDesde, "1", 1, 1, 2362, 1, 2430, 1, 2484, 1, 6773, 1});
  ecf.Add({2, kDesde, "1", 5, 2, 2089, 1, Null, Null, 2372, 1, Null, Null});

  // The head office keeps its IPI option of 2024 and gives it its period and tax code from 2025.
  Inserter ipi(
      conn, "OPCAOIPI",
      {"CODIGOEMPRESA", "CODIGOESTAB", "DATAIPI", "TIPOAPURACAO", "APURAIPI", "PERIODOAPURACAO", "CODIGOIMPOSTOIPI",
       "VARIACAOIMPOSTOIPI", "TIPOESTABELECIMENTO", "PERIODOAPUIPI", "CODIGOIMPOSTO", "VARIACAOIMPOSTO"});
  ipi.Add({1, 1, kDesde, 1, 1, 3, 10, 1, 1, 3, 10, 1});
  Inserter issqn(conn, "OPCAOISSQN",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATAISSQN", "APURAISSQN", "PERIODOAPUISSQN", "REGIMEESTIMAFIXA",
                  "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "CONTROLARECEBIMENTO", "ALIQISSQN"});
  issqn.Add({1, 1, kDesde, "1", 3, 0, 3, 1, "0", 5.0});
  // Goiânia has the GO table now: its option there, as in the other states' table.
  Inserter go(conn, "OPCAOICMSGO",
              {"CODIGOEMPRESA", "CODIGOESTAB", "DATAICMSGO", "APURAICMSGO", "REGIMEAPURACAO", "TIPOESTABELECIMENTO",
               "PORTEEMPRESA", "PERIODOAPURACAO", "CODIGOIMPOSTOICMS", "VARIACAOIMPOSTOICMS", "CODIGOIMPOSTOSUBTRIBUT",
               "VARIACAOIMPOSTOSUBTRIBUT", "PERIODOAPUICMSGO"});
  go.Add({1, 4, kDesde, "1", 2, 1, 4, 3, 1, 1, 13, 1, 3});
}

// The months' totals of every establishment, from its documents of the year: billing (sales with and
// without IPI), purchases of goods and of inputs, and the exits and the exits not taxed of the CIAP factor.
using Mes = std::tuple<int, int, int>;  // company, establishment, month
std::map<Mes, std::map<int, Cents>> Totais(TnDMConexao& conn) {
  std::map<Mes, std::map<int, Cents>> totais;
  auto somar = [&](const char* lado, bool saida) {
    const String sql = String(
                           "select CODIGOEMPRESA, CODIGOESTAB, DATALCTOFIS, CODIGOCFOP, TIPOIMPOSTO, "
                           "sum(VALORCONTABIL) as VALORCONTABIL, sum(VALORIMPOSTO) as VALORIMPOSTO, "
                           "sum(ISENTASIMPOSTO) as ISENTASIMPOSTO from LCTOFIS") +
                       lado +
                       "CFOP where DATALCTOFIS between :pInicio and :pFim and TIPOIMPOSTO in (1, 10) group by "
                       "CODIGOEMPRESA, CODIGOESTAB, DATALCTOFIS, CODIGOCFOP, TIPOIMPOSTO";
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
        sql, VarArrayOf({Day(kDemoYear, 1, 1), Day(kDemoYear, 12, 31)}), true, true, -1, "", &conn));
    for (ds->First(); !ds->Eof(); ds->Next()) {
      int y, m, d;
      CivilFromSerial(ds->FieldByName("DATALCTOFIS")->AsDateTime(), y, m, d);
      auto& t = totais[{ds->FieldByName("CODIGOEMPRESA")->AsInteger(), ds->FieldByName("CODIGOESTAB")->AsInteger(), m}];
      const int base = ds->FieldByName("CODIGOCFOP")->AsInteger() % 1000;
      const auto cents = [&](const char* f) { return std::llround(ds->FieldByName(f)->AsFloat() * 100.0); };
      const bool venda = base == 101 || base == 102 || base == 108 || base == 401 || base == 403 || base == 405;
      if (ds->FieldByName("TIPOIMPOSTO")->AsInteger() == 10) {
        if (saida && venda) t[501] -= cents("VALORIMPOSTO");  // IPI is no revenue
        continue;
      }
      if (saida) {
        if (venda) {
          t[501] += cents("VALORCONTABIL");
          t[502] += cents("VALORCONTABIL");
        }
        // Exits not taxed: exports and the other exits (x949) whole, the exempt part of the others.
        t[512] += cents("VALORCONTABIL");
        const bool naoTributada = base == 949 || ds->FieldByName("CODIGOCFOP")->AsInteger() / 1000 == 7;
        t[511] += naoTributada ? cents("VALORCONTABIL") : cents("ISENTASIMPOSTO");
      } else if (base == 102 || base == 403) {
        t[504] += cents("VALORCONTABIL");
      } else if (base == 101) {
        t[505] += cents("VALORCONTABIL");
      }
    }
  };
  somar("SAI", true);
  somar("ENT", false);
  return totais;
}

void TotaisDoMes(TnDMConexao& conn, const std::map<Mes, std::map<int, Cents>>& totais) {
  Inserter ins(conn, "TOTALCFOP",
               {"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL", "DATAFINAL", "CODIGOCFOP", "TIPOIMPOSTO",
                "CODIGOOPERACAOFIS", "VALORTOTAL"});
  for (const auto& [mes, codigos] : totais) {
    const auto [empresa, estab, m] = mes;
    for (const auto& [codigo, valor] : codigos)
      if (valor != 0)
        ins.Add({empresa, estab, Day(kDemoYear, m, 1), Day(kDemoYear, m, DaysInMonth(kDemoYear, m)), 0, 0, codigo,
                 Money(valor)});
  }
}

// Fixed assets of the head office and of Joinville, credited 1/48 a month at the month's CIAP factor.
void Ativos(TnDMConexao& conn, const std::map<Mes, std::map<int, Cents>>& totais) {
  struct Ativo {
    int Empresa, Estab, Chave;
    const char* Descricao;
    TDateTime Entrada;
    Cents Credito;
    int NotaFiscal;
  };
  const Ativo ativos[] = {
      {1, 1, 1, "Centro de usinagem CNC Romi D800", Day(kDemoYear, 1, 15), 4896000, 18452},
      {1, 1, 2, "Prensa hidráulica 100 t", Day(kDemoYear, 2, 12), 1260000, 3321},
      {2, 1, 1, "Câmara frigorífica modular", Day(kDemoYear, 1, 20), 2208000, 90215},
  };
  Inserter bem(conn, "LCTOBEM",
               {"CODIGOEMPRESA", "CHAVELCTOBEM", "CODIGOESTAB", "DESCRBEM", "DATALCTOFIS", "VALORCREDITOICMS",
                "REGRACALCULO", "IDENTIFICACAOMERCADORIA", "NUMERONF"});
  Inserter credito(conn, "LCTOBEMCREDITO",
                   {"CODIGOEMPRESA", "CHAVELCTOBEM", "SEQ", "CODIGOESTAB", "PERIODOAPURACAO", "DATAAPURACAO",
                    "VALORTOTALVENDAS", "VALORTOTALISENTAS", "FATORCALCULO", "VALORCREDITO"});
  for (const Ativo& a : ativos) {
    bem.Add({a.Empresa, a.Chave, a.Estab, a.Descricao, a.Entrada, Money(a.Credito), 2, 1, a.NotaFiscal});
    int y, primeiro, d;
    CivilFromSerial(a.Entrada, y, primeiro, d);
    int seq = 0;
    for (int m = primeiro; m <= 3; ++m) {
      auto it = totais.find({a.Empresa, a.Estab, m});
      const Cents vendas = it == totais.end() ? 0 : it->second.count(512) ? it->second.at(512) : 0;
      const Cents isentas = it == totais.end() ? 0 : it->second.count(511) ? it->second.at(511) : 0;
      const double fator = vendas != 0 ? 1 - static_cast<double>(isentas) / static_cast<double>(vendas) : 1;
      const Cents valor = std::llround(static_cast<double>(a.Credito) / 48.0 * fator);
      credito.Add({a.Empresa, a.Chave, ++seq, a.Estab, 3, Day(kDemoYear, m, 1), Money(vendas), Money(isentas),
                   std::round(fator * 10000) / 10000, Money(valor)});
    }
  }
}

// The first document of the establishment on or after the day (0 when there is none).
int64_t PrimeiroDocumento(TnDMConexao& conn, const String& lado, int empresa, int estab, TDateTime dia) {
  std::unique_ptr<TnClientDataSet> ds(
      Nutildb::ExecutarSQL("select min(CHAVELCTOFIS" + lado + ") from LCTOFIS" + lado +
                               " where CODIGOEMPRESA = :e and CODIGOESTAB = :s and DATALCTOFIS >= :d",
                           VarArrayOf({empresa, estab, dia}), true, true, -1, "", &conn));
  ds->First();
  return ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0 : ds->Fields(0)->AsLargeInt();
}

// Joinville's other ICMS operations of the quarter (an estorno with its observation, other credits, and the count
// of documents issued, code 904, which the listings leave out) and complements of an entry and an exit.
void OutrasOperacoes(TnDMConexao& conn) {
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  op.Add({501, "Faturamento federal", 0, Null});
  op.Add({502, "Faturamento estadual", 0, Null});
  op.Add({503, "Faturamento de serviços", 0, Null});
  op.Add({504, "Compras de mercadorias", 0, Null});
  op.Add({505, "Compras de produtos para industrialização", 0, Null});
  op.Add({511, "Saídas isentas e não tributadas (CIAP)", 0, Null});
  op.Add({512, "Total das saídas (CIAP)", 0, Null});
  op.Add({570, "Estorno de débitos", 0, Null});
  op.Add({580, "Outros créditos", 0, Null});
  op.Add({590, "Outros débitos", 0, Null});
  op.Add({904, "Documentos fiscais emitidos", 0, Null});
  Inserter outra(conn, "OUTRAOPERACAOFIS",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOOPERACAOFIS", "DATALCTOFIS", "SEQ", "OBSERVOUTRAOPERACAOFIS",
                  "VALOROUTRAOPERACAOFIS"});
  for (int m = 1; m <= 3; ++m) {
    outra.Add({2, 1, 570, Day(kDemoYear, m, 10), 1, "Estorno de débito da NF-e devolvida pelo cliente",
               Money(31200 + 4150 * m)});
    outra.Add({2, 1, 580, Day(kDemoYear, m, DaysInMonth(kDemoYear, m)), 1, Null, Money(12780 * m)});
    outra.Add({2, 1, 904, Day(kDemoYear, m, DaysInMonth(kDemoYear, m)), 1, Null, Money(100 * (40 + m))});
  }
  const int64_t entrada = PrimeiroDocumento(conn, "ENT", 2, 1, Day(kDemoYear, 2, 1));
  const int64_t saida = PrimeiroDocumento(conn, "SAI", 2, 1, Day(kDemoYear, 2, 1));
  if (entrada) {
    Inserter compl_(
        conn, "LCTOFISENTCOMPL",
        {"CODIGOEMPRESA", "CHAVELCTOFISENT", "CODIGOOPERACAOFIS", "SEQ", "CODIGOESTAB", "DATALCTOFIS", "VALORCOMPL"});
    compl_.Add({2, Variant(entrada), 580, 1, 1, Day(kDemoYear, 2, 27), Money(4590)});
  }
  if (saida) {
    Inserter compl_(
        conn, "LCTOFISSAICOMPL",
        {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOOPERACAOFIS", "SEQ", "CODIGOESTAB", "DATALCTOFIS", "VALORCOMPL"});
    compl_.Add({2, Variant(saida), 590, 1, 1, Day(kDemoYear, 2, 27), Money(2120)});
  }
}

// Assessed periods of January to March the map's gates ask for: ISSQN of the head office, real profit and LALUR
// of company 1, presumed profit of company 2 (PIS/COFINS monthly, IRPJ/CSLL in the quarter).
void Periodos(TnDMConexao& conn) {
  Inserter periodo(conn, "PERIODOAPURADOFIS",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "DATAINICIAL", "DATAFINAL"});
  for (int m = 1; m <= 3; ++m) {
    const TDateTime inicio = Day(kDemoYear, m, 1), fim = Day(kDemoYear, m, DaysInMonth(kDemoYear, m));
    for (const auto& [empresa, tipo] :
         {std::pair{1, 2}, std::pair{1, 32}, std::pair{1, 34}, std::pair{2, 31}, std::pair{2, 39}})
      periodo.Add({empresa, 1, tipo, inicio, fim});
  }
  periodo.Add({2, 1, 40, Day(kDemoYear, 1, 1), Day(kDemoYear, 3, 31)});
}

}  // namespace

void Closing(TnDMConexao& conn, int /*scale*/) {
  Opcoes(conn);
  // Every document of the month counts, whichever part booked it.
  AfterDocuments([&conn] {
    const auto totais = Totais(conn);
    TotaisDoMes(conn, totais);
    Ativos(conn, totais);
  });
  OutrasOperacoes(conn);
  Periodos(conn);
}

}  // namespace fisdb::demo
