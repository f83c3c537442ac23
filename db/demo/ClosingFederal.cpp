// The demo office's part for the federal blocks of the monthly closing map. 2026: company 1 (real profit, EFD and
// ECF monthly) with its EFD and ECF figures, the contribution on revenue, the IPI balances of the São Paulo head
// office, entries and exits with taxes withheld, the withholdings' DARF debits and a REFIS instalment; company 2
// (presumed profit, IRPJ and CSLL quarterly) with its PIS, COFINS, IRPJ, CSLL, ECF and EFD figures; company 4
// under the Simples Nacional. 2014: the DACON and DIPJ sheets of company 1, with the options then in force. The
// figures of 2026 are worked out from the booked documents; every row is added, none of the office is changed.
#include <map>
#include <memory>
#include <tuple>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

// Start date of company 1's contribution option and of company 4's Simples option. The options
// behind the 2014 sheets carry their own date in 2010, so company 1 ends up with two dated rows in
// OPCAOLUCROREAL and OPCAOLALUR, the later ones coming from Closing.cpp.
const TDateTime kDesde = Day(2025, 1, 1);

TDateTime Fim(int ano, int mes) { return Day(ano, mes, DaysInMonth(ano, mes)); }

// The rate is a percentage, not a fraction: Pct(10000, 15) is 15% of 100.00. Both the base and the
// result are in cents.
Cents Pct(Cents base, double taxa) { return PercentOf(base, taxa); }
// Amounts pass through here on their way to a cell. A percentage is mostly handed over as a bare
// double instead, and where one does go through Valor it has to be scaled by 100 first.
Variant Valor(Cents c) { return Money(c); }

// The stored federal totals, one line at a time.
class Totais {
 public:
  // The column order here must match the value order in Linha, which is where the rows are built.
  // Callers first choose a sheet with Ficha and then add its lines in print order.
  explicit Totais(TnDMConexao& conn)
      : FIns(conn, "TOTALFEDERAL",
             {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "FICHA", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS",
              "DESCRICAO", "VALOR1", "VALOR2", "VALOR3", "VALOR4", "VALORTEXTO", "TIPO"}) {}
  // The sheet the next lines go to.
  void Ficha(int empresa, int estab, int tipo, const char* ficha, TDateTime data) {
    FEmpresa = empresa;
    FEstab = estab;
    FTipo = tipo;
    FFicha = ficha;
    FData = data;
    // Numbering restarts with the sheet, so its first line gets sequence 1. Calling Ficha again
    // for the same sheet and date would therefore repeat sequences already written.
    FSeq = 0;
  }
  // Cells not given stay Null, which is kept distinct from a zero amount. A codigo of 0 means that
  // the line has no operation code of its own and takes its sequence number instead.
  void Linha(const char* descricao, Variant v1 = Null, Variant v2 = Null, Variant v3 = Null, Variant v4 = Null,
             int tipo = 0, Variant texto = Null, int codigo = 0) {
    // Raised before the insert, because the code below may fall back on it. In company 1's CREDITO
    // sheet the lines have sequences 1, 2 and 3 but codes 101, 101 and 102.
    ++FSeq;
    FIns.Add(
        {FEmpresa, FEstab, FTipo, FFicha, FData, FSeq, codigo ? codigo : FSeq, descricao, v1, v2, v3, v4, texto, tipo});
  }
  // A line whose sequence the caller gives (groups of a sheet).
  void LinhaSeq(int seq, const char* descricao, Variant v1, int tipo = 0) {
    // Linha adds one before writing, so starting one lower puts the line exactly at seq. A later
    // plain Linha would continue from there.
    FSeq = seq - 1;
    Linha(descricao, v1, Null, Null, Null, tipo);
  }

 private:
  Inserter FIns;
  int FEmpresa = 0, FEstab = 0, FTipo = 0, FSeq = 0;
  String FFicha;
  TDateTime FData;
};

// Sums per company and month of 2026 (January to March) of a query's amounts, in cents.
using Chave = std::pair<int, int>;
// The query must return the company first, the date second and then as many amounts as colunas
// says, and take two date parameters. A company and month without rows gets no entry in the map;
// De turns that gap into zero.
std::map<Chave, std::vector<Cents>> Somas(TnDMConexao& conn, const String& sql, int colunas) {
  std::map<Chave, std::vector<Cents>> out;
  std::unique_ptr<TnClientDataSet> ds(
      Nutildb::ExecutarSQL(sql, VarArrayOf({Day(kDemoYear, 1, 1), Fim(kDemoYear, 3)}), true, true, -1, "", &conn));
  for (ds->First(); !ds->Eof(); ds->Next()) {
    int y, m, d;
    CivilFromSerial(ds->Fields(1)->AsDateTime(), y, m, d);
    // The key keeps the month and drops the year, which works because the two parameters hold the
    // query within one year.
    auto& v = out[{ds->Fields(0)->AsInteger(), m}];
    // Creates the zeros on the first row of a key; on later rows the size already fits and the
    // sums are left alone.
    v.resize(static_cast<size_t>(colunas), 0);
    // Rounding row by row keeps the sums in whole cents. A value of 19.99 times 100 comes out
    // slightly under 1999 in floating point, and a plain cast would lose a cent.
    for (int i = 0; i < colunas; ++i) v[static_cast<size_t>(i)] += std::llround(ds->Fields(i + 2)->AsFloat() * 100.0);
  }
  return out;
}

// A missing month, or a column beyond those summed, counts as zero, so callers need no check of
// their own.
Cents De(const std::map<Chave, std::vector<Cents>>& m, int empresa, int mes, size_t i) {
  auto it = m.find({empresa, mes});
  return it == m.end() || it->second.size() <= i ? 0 : it->second[i];
}

// Marks periods as assessed, always on establishment 1. By default it writes one row per month;
// with trimestre set it writes a single row from the first day of primeiro to the last day of
// ultimo, so 1 and 3 give January 1 to March 31.
void Periodos(TnDMConexao& conn, int empresa, int tipo, int ano, int primeiro, int ultimo, bool trimestre = false) {
  Inserter periodo(conn, "PERIODOAPURADOFIS",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "DATAINICIAL", "DATAFINAL"});
  if (trimestre) {
    periodo.Add({empresa, 1, tipo, Day(ano, primeiro, 1), Fim(ano, ultimo)});
    return;
  }
  for (int m = primeiro; m <= ultimo; ++m) periodo.Add({empresa, 1, tipo, Day(ano, m, 1), Fim(ano, m)});
}

// Registers the codes that later steps write: 432 to 434 go into TOTALIPI in Empresa1, and the
// three taxes into the debits of Retencoes. It runs first so that the descriptions are there
// before rows refer to them.
void Cadastros(TnDMConexao& conn) {
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  op.Add({432, "Saldo devedor do IPI no período", 0, Null});
  op.Add({433, "Saldo credor do IPI a transportar", 0, Null});
  op.Add({434, "IPI a recolher", 0, Null});
  Inserter imposto(conn, "IMPOSTO",
                   {"CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DESCRIMPOSTO", "SIGLAIMPOSTO", "TIPOIMPOSTO",
                    "CODIGOGRUPOIMPOSTO", "CODIGORECEITA"});
  imposto.Add({1708, 1, "IRRF - Remuneração de serviços prestados por pessoa jurídica", "IRRF", 20, "1.10", "1708"});
  // One tax code stands for three contributions. It is registered under type 24, while Retencoes
  // links its debit to the documents under types 24, 25 and 26.
  imposto.Add({5952, 1, "CSRF - PIS, COFINS e CSLL retidos de pessoa jurídica", "CSRF", 24, "1.10", "5952"});
  imposto.Add({7001, 1, "REFIS - Parcelamento de débitos federais", "REFIS", 0, "1.92", "7001"});
}

void Opcoes(TnDMConexao& conn) {
  Inserter cont(conn, "OPCAOCONTPATRONAL",
                {"CODIGOEMPRESA", "DATACONTPATRONAL", "APURACONTPATRONAL", "CODIGOIMPOSTOTIC", "VARIACAOIMPOSTOTIC",
                 "CODIGOIMPOSTOOUTROS", "VARIACAOIMPOSTOOUTROS"});
  cont.Add({1, kDesde, "1", 2985, 1, 2991, 1});
  Inserter simples(conn, "OPCAOSSIMPLESFEDERAL",
                   {"CODIGOEMPRESA", "DATASSIMPLESFEDERAL", "APURASSIMPLESFEDERAL", "TIPOEMPRESA", "ICMSFIXO",
                    "ISSQNFIXO", "VALORICMS", "VALORISSQN", "REGIMEAPURACAO"});
  // The fixed ICMS and ISSQN flags and their amounts are left Null, not zero.
  simples.Add({4, kDesde, "1", 1, 1, Null, Null, Null, 1});
  // Company 1 in 2014: real profit in both PIS/COFINS regimes, LALUR assessed quarterly.
  Inserter real(
      conn, "OPCAOLUCROREAL",
      {"CODIGOEMPRESA", "DATALUCROREAL", "APURALUCROREAL", "REGIMEAPUPISCOFINS", "APURAPISFAT", "CODIGOIMPOSTOPISFAT",
       "VARIACAOIMPOSTOPISFAT", "CODIGOIMPOSTOPISCUM", "VARIACAOIMPOSTOPISCUM", "APURACOFINSFAT",
       "CODIGOIMPOSTOCOFINSFAT", "VARIACAOIMPOSTOCOFINSFAT", "CODIGOIMPOSTOCOFINSCUM", "VARIACAOIMPOSTOCOFINSCUM"});
  // The row carries both pairs of codes, 6912 and 5856 next to 8109 and 2172, because Dacon2014
  // writes non-cumulative and cumulative figures for the same months.
  real.Add({1, Day(2010, 1, 1), "1", 2, "1", 6912, 1, 8109, 1, "1", 5856, 1, 2172, 1});
  Inserter lalur(conn, "OPCAOLALUR",
                 {"CODIGOEMPRESA", "DATALALUR", "APURALALUR", "REGIMEAPURACAO", "APURAIRPJ", "CODIGOIMPOSTOIRPJ",
                  "VARIACAOIMPOSTOIRPJ", "APURACSLL", "CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL"});
  // These are the codes that company 2 uses for its quarterly IRPJ and CSLL in Closing.cpp, not
  // the 2362 and 2484 of company 1's monthly option from 2025. They go with the DIPJ sheets, which
  // cover one quarter.
  lalur.Add({1, Day(2010, 1, 1), "1", 2, "1", 2089, 1, "1", 2372, 1});
}

// Figures of the month from the documents: revenue, PIS and COFINS on the exits and credits on the entries.
struct Mes {
  // Documentos fills this by position, so the order of the fields matters. ReceitaST is a part of
  // Receita and not an addition to it, which is why Empresa4 subtracts one from the other.
  Cents Receita = 0, ReceitaST = 0, DebPIS = 0, DebCOFINS = 0, CredPIS = 0, CredCOFINS = 0;
};

std::map<Chave, Mes> Documentos(TnDMConexao& conn) {
  // The filter on tax type 1 matters because the table holds a row per tax: Closing.cpp reads
  // types 1 and 10 from it. Without the filter, the accounting value of a document with both taxes
  // would be summed twice.
  const auto saidas = Somas(conn,
                            "select CODIGOEMPRESA, DATALCTOFIS, VALORCONTABIL, case when CODIGOCFOP in (5405, 6405) "
                            "then VALORCONTABIL else 0 end from LCTOFISSAICFOP where TIPOIMPOSTO = 1 and "
                            "DATALCTOFIS between :a and :b",
                            2);
  const auto debitos = Somas(
      conn,
      "select CODIGOEMPRESA, DATALCTOFIS, VALORPIS, VALORCOFINS from VLCTOFISSAIPISCOFINSCFOP where DATALCTOFIS between "
      ":a and :b",
      2);
  const auto creditos = Somas(
      conn,
      "select CODIGOEMPRESA, DATALCTOFIS, VALORPIS, VALORCOFINS from VLCTOFISENTPISCOFINSCFOP where DATALCTOFIS between "
      ":a and :b",
      2);
  std::map<Chave, Mes> out;
  // Writes an entry for the three companies in all three months, even when nothing was booked. The
  // docs.at calls in Empresa1, Empresa2 and Empresa4 rely on this, since at throws on a missing
  // key.
  for (int empresa : {1, 2, 4})
    for (int m = 1; m <= 3; ++m)
      out[{empresa, m}] = {De(saidas, empresa, m, 0),  De(saidas, empresa, m, 1),   De(debitos, empresa, m, 0),
                           De(debitos, empresa, m, 1), De(creditos, empresa, m, 0), De(creditos, empresa, m, 1)};
  return out;
}

// The first exit of the establishment in the month (0 when there is none) and its accounting value.
std::pair<int64_t, Cents> PrimeiraSaida(TnDMConexao& conn, int empresa, int estab, int mes) {
  // Ordering by date and then by key makes the choice repeatable when several exits share a day.
  // Cancelled documents and those without value are left out, so the taxes worked out from the
  // result have a real base.
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select CHAVELCTOFISSAI, VALORCONTABIL from LCTOFISSAI where CODIGOEMPRESA = :e and CODIGOESTAB = :s and "
      "DATALCTOFIS between :a and :b and CANCELADA = '0' and VALORCONTABIL > 0 order by DATALCTOFIS, CHAVELCTOFISSAI",
      VarArrayOf({empresa, estab, Day(kDemoYear, mes, 1), Fim(kDemoYear, mes)}), true, true, -1, "", &conn));
  ds->First();
  // A zero key tells Retencoes to skip the month.
  if (ds->IsEmpty()) return {0, 0};
  return {ds->Fields(0)->AsLargeInt(), std::llround(ds->Fields(1)->AsFloat() * 100.0)};
}

// Company 1 in 2026: the EFD-Contribuições, the ECF registers of real profit, the contribution on revenue and the
// IPI balances of the head office.
void Empresa1(TnDMConexao& conn, Totais& t, const std::map<Chave, Mes>& docs,
              const std::map<int, std::pair<Cents, Cents>>& retidas) {
  // Used after the month loop, when the balances already stored in this table are copied under
  // other codes.
  Inserter ipi(conn, "TOTALIPI", {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "CODIGOOPERACAOFIS", "VALORTOTAL"});
  for (int m = 1; m <= 3; ++m) {
    const Mes& d = docs.at({1, m});
    const TDateTime mes = Day(kDemoYear, m, 1);
    // A month in which Retencoes found no exit is missing from the map and counts as nothing
    // withheld.
    const auto [retPIS, retCOFINS] = retidas.count(m) ? retidas.at(m) : std::pair<Cents, Cents>{0, 0};
    // The withholdings are deducted first, the credits then up to what is left.
    const Cents dedPIS = std::min(retPIS, d.DebPIS), dedCOFINS = std::min(retCOFINS, d.DebCOFINS);
    // Credits fill only what the withholdings leave. With a debit of 1,000.00, 200.00 withheld and
    // credits of 900.00, the credit used is 800.00 and the amount due is zero; the two limits
    // together keep it from going negative.
    const Cents descPIS = std::min(d.CredPIS, d.DebPIS - dedPIS),
                descCOFINS = std::min(d.CredCOFINS, d.DebCOFINS - dedCOFINS);
    t.Ficha(1, 1, 51, "CONSOLIDACAO", mes);
    t.Linha("Contribuição não cumulativa", Null, Null, Null, Null, 2);
    t.Linha("Contribuição apurada sobre as receitas do período", Valor(d.DebPIS), Valor(d.DebCOFINS), Null, Null, 1);
    t.Linha("(-) Créditos descontados no período", Valor(descPIS), Valor(descCOFINS));
    t.Linha("(-) Retenções na fonte deduzidas no período", Valor(dedPIS), Valor(dedCOFINS));
    t.Linha("Contribuição não cumulativa a recolher", Valor(d.DebPIS - descPIS - dedPIS),
            Valor(d.DebCOFINS - descCOFINS - dedCOFINS), Null, Null, 1);
    t.Ficha(1, 1, 51, "PROPORCAO", mes);
    t.Linha("Receita bruta não cumulativa - mercado interno", Valor(d.Receita));
    t.Linha("Receita bruta total do período", Valor(d.Receita));
    // A percentage stored through the money conversion: 10000 cents become 100.00. It is fixed
    // because the two lines above show the same revenue.
    t.Linha("Percentual da receita não cumulativa (%)", Valor(10000));
    t.Ficha(1, 1, 51, "CREDITO", mes);
    // Splits the whole credit of the month, not just the part discounted in CONSOLIDACAO: 70%
    // inputs, 5% energy and rent, and the rest resale. Taking resale as the remainder makes the
    // three lines add up to the credit whatever the rounding. A credit of 1,000.00 gives 700.00,
    // 50.00 and 250.00.
    const Cents insumosPIS = Pct(d.CredPIS, 70), insumosCOFINS = Pct(d.CredCOFINS, 70);
    t.Linha("Aquisições de bens para revenda", Valor(d.CredPIS - insumosPIS - Pct(d.CredPIS, 5)),
            Valor(d.CredCOFINS - insumosCOFINS - Pct(d.CredCOFINS, 5)), Null, Null, 0, Null, 101);
    t.Linha("Aquisições de insumos da produção", Valor(insumosPIS), Valor(insumosCOFINS), Null, Null, 0, Null, 101);
    t.Linha("Energia elétrica e aluguéis de máquinas", Valor(Pct(d.CredPIS, 5)), Valor(Pct(d.CredCOFINS, 5)), Null,
            Null, 0, Null, 102);

    // ECF: the monthly estimates and the part A entries of the e-Lalur and e-Lacs.
    const Cents baseIRPJ = Pct(d.Receita, 8), baseCSLL = Pct(d.Receita, 12);
    // The surcharge applies to the part of the month's base above 20,000.00, and the condition
    // keeps a smaller base from producing a negative one. Revenue of 300,000.00 gives a base of
    // 24,000.00, IRPJ of 3,600.00 and a surcharge of 10% of 4,000.00, or 400.00.
    const Cents irpj = Pct(baseIRPJ, 15), adicional = baseIRPJ > 2000000 ? Pct(baseIRPJ - 2000000, 10) : 0;
    // With the same revenue of 300,000.00 the base is 36,000.00 and the CSLL 3,240.00; there is no
    // surcharge here.
    const Cents csll = Pct(baseCSLL, 9);
    t.Ficha(1, 1, 50, "M300", mes);
    // The last argument is a line code for the text column, independent of the sequence: the third
    // line of this sheet has sequence 3 and text 93. The rate is 0.4%, not 40%.
    t.Linha("Despesas com multas de natureza não compensatória", Valor(Pct(d.Receita, 0.4)), Null, Null, Null, 0, "2");
    t.Linha("Brindes e doações não dedutíveis", Valor(Pct(d.Receita, 0.1)), Null, Null, Null, 0, "8");
    t.Linha("Reversão de provisões não dedutíveis", Valor(Pct(d.Receita, 0.2)), Null, Null, Null, 0, "93");
    t.Ficha(1, 1, 50, "M350", mes);
    t.Linha("Despesas com multas de natureza não compensatória", Valor(Pct(d.Receita, 0.4)), Null, Null, Null, 0, "2");
    t.Ficha(1, 1, 50, "N620", mes);
    t.Linha("Receita bruta da venda de mercadorias e produtos", Valor(d.Receita), Null, Null, Null, 0, "1");
    t.Linha("Base de cálculo do IRPJ por estimativa", Valor(baseIRPJ), Null, Null, Null, 0, "12");
    t.Linha("IRPJ apurado à alíquota de 15%", Valor(irpj), Null, Null, Null, 0, "13");
    t.Linha("Adicional do IRPJ", Valor(adicional), Null, Null, Null, 0, "14");
    t.Linha("IRPJ a pagar por estimativa", Valor(irpj + adicional), Null, Null, Null, 0, "26");
    t.Ficha(1, 1, 50, "N660", mes);
    t.Linha("Receita bruta da venda de mercadorias e produtos", Valor(d.Receita), Null, Null, Null, 0, "1");
    t.Linha("Base de cálculo da CSLL por estimativa", Valor(baseCSLL), Null, Null, Null, 0, "12");
    t.Linha("CSLL apurada à alíquota de 9%", Valor(csll), Null, Null, Null, 0, "13");
    t.Linha("CSLL a pagar por estimativa", Valor(csll), Null, Null, Null, 0, "21");

    // The contribution on revenue: the manufacturing sales at 1%; the resale of goods is no part of its base.
    const Cents fabricacao = Pct(d.Receita, 85), revenda = d.Receita - fabricacao;
    t.Ficha(1, 1, 45, "APURACAO", mes);
    // The total line comes before its parts and equals their sum: revenue, base and contribution.
    // Revenue of 1,000.00 gives a base of 850.00 and a contribution of 8.50, with 150.00 of resale
    // outside the base. The codigo of 0 makes this line take its sequence, 1, as its code.
    t.Linha("Receita bruta da empresa", Valor(d.Receita), Valor(fabricacao), Valor(Pct(fabricacao, 1)), Null, 2, Null,
            0);
    t.Linha("Fabricação de artefatos de serralheria - NCM 8302", Valor(fabricacao), Valor(fabricacao),
            Valor(Pct(fabricacao, 1)), Null, 0, Null, 1001);
    t.Linha("Revenda de mercadorias", Valor(revenda), Valor(0), Valor(0), Null, 0, Null, 1002);
    t.Linha("Exportações", Valor(0), Valor(0), Valor(0), Null, 0, Null, 1003);
  }
  // The head office's IPI balances as the map reads them: owed (432 and 434) and carried (433).
  std::unique_ptr<TnClientDataSet> saldos(Nutildb::ExecutarSQL(
      "select DATATOTAL, CODIGOOPERACAOFIS, VALORTOTAL from TOTALIPI where CODIGOEMPRESA = 1 and CODIGOESTAB = 1 and "
      "CODIGOOPERACAOFIS in (428, 429) order by DATATOTAL, CODIGOOPERACAOFIS",
      Null, true, true, -1, "", &conn));
  // This loop stands outside the month loop, so it copies the balances of all dates stored for the
  // head office, not just those of January to March.
  for (saldos->First(); !saldos->Eof(); saldos->Next()) {
    const TDateTime data = saldos->Fields(0)->AsDateTime();
    const Variant v = saldos->Fields(2)->AsVariant();
    // A 428 row becomes two rows with the same amount, a 429 row becomes one. The value is passed
    // on as read, without going through cents.
    if (saldos->Fields(1)->AsInteger() == 428) {
      ipi.Add({1, 1, data, 432, v});
      ipi.Add({1, 1, data, 434, v});
    } else {
      ipi.Add({1, 1, data, 433, v});
    }
  }
}

// Company 1's withholdings of 2026: services taken with taxes withheld (January's assessed in DARF debits), exits
// whose customers withheld taxes (partly credited since), a REFIS instalment a month; what the EFD deducts of the
// exits' PIS and COFINS, per month.
std::map<int, std::pair<Cents, Cents>> Retencoes(TnDMConexao& conn) {
  Inserter entrada(conn, "LCTOFISENTRETIDO",
                   {"CODIGOEMPRESA", "CHAVELCTOFISENTRETIDO", "CODIGOESTAB", "DATALCTOFIS", "DATAEMISSAO", "NUMERONF",
                    "ESPECIENF", "SERIENF", "CODIGOCFOP", "CODIGOPESSOA", "VALORCONTABIL", "BASECALCULOISSQN",
                    "ALIQISSQN", "VALORISSQN", "VALORIRRF", "VALORPIS", "VALORCOFINS", "VALORCSLL"});
  Inserter vinculo(conn, "LCTOFISENTRETIDODEBITOFED",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVELCTOFISENTRETIDO", "TIPOIMPOSTO", "CHAVEDEBITOFED"});
  Inserter debito(conn, "DEBITOFEDERAL",
                  {"CODIGOEMPRESA", "CHAVEDEBITOFED", "CODIGOESTAB", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DATALCTOCTR",
                   "DATAFINAL", "DATAVENCIMENTO", "VALORDEBITO", "FORMADEBITO"});
  // ISS tells whether the municipal tax is withheld too. The document is dated two days before its
  // entry, so Dia must be at least 3.
  struct Servico {
    int Mes, Dia, Pessoa, Nota;
    Cents Valor;
    bool ISS;
  };
  // Services of the office's own carriers (parties 25, 26 and 10): no party of its own, the party list stays.
  const Servico servicos[] = {{1, 12, 25, 4512, 1845000, false},
                              {1, 20, 10, 877, 950000, false},
                              {2, 10, 25, 4598, 1845000, true},
                              {2, 24, 26, 1203, 623000, false},
                              {3, 11, 25, 4671, 1845000, true}};
  // Totals of January's withholdings, which become the amounts of debits 1 and 2 after the loop.
  Cents irrfJan = 0, csrfJan = 0;
  int64_t chave = 0;
  for (const Servico& s : servicos) {
    // For the service of 9,500.00 this gives IRRF of 142.50, PIS of 61.75, COFINS of 285.00 and
    // CSLL of 95.00; the last three add 441.75 to the joint debit.
    const Cents irrf = Pct(s.Valor, 1.5), pis = Pct(s.Valor, 0.65), cofins = Pct(s.Valor, 3), csll = Pct(s.Valor, 1);
    const Cents iss = s.ISS ? Pct(s.Valor, 5) : 0;
    // Without ISS the base, rate and amount are Null, so the row shows no such tax instead of a
    // tax of zero.
    entrada.Add({1, Variant(++chave), 1, Day(kDemoYear, s.Mes, s.Dia), Day(kDemoYear, s.Mes, s.Dia - 2), s.Nota, "NFS",
                 "1", 1933, s.Pessoa, Valor(s.Valor), s.ISS ? Valor(s.Valor) : Null, s.ISS ? Variant(5.0) : Null,
                 s.ISS ? Valor(iss) : Null, Valor(irrf), Valor(pis), Valor(cofins), Valor(csll)});
    // Services of February and March stay as entries without a debit; what follows is for January.
    if (s.Mes != 1) continue;
    irrfJan += irrf;
    csrfJan += pis + cofins + csll;
    vinculo.Add({1, 1, Variant(chave), 20, 1});
    // PIS, COFINS and CSLL all point to debit 2, because one payment covers the three. IRRF has
    // debit 1 to itself.
    for (int tipo : {24, 25, 26}) vinculo.Add({1, 1, Variant(chave), tipo, 2});
  }
  // Keys 1 and 2 must stay equal to those written in the links above. The IRRF amount is 276.75
  // plus 142.50, or 419.25.
  debito.Add({1, 1, 1, 1708, 1, Day(kDemoYear, 1, 1), Fim(kDemoYear, 1), Day(kDemoYear, 2, 20), Valor(irrfJan), 2});
  debito.Add({1, 2, 1, 5952, 1, Day(kDemoYear, 1, 16), Fim(kDemoYear, 1), Day(kDemoYear, 2, 20), Valor(csrfJan), 2});
  // Keys 11 to 13 keep the instalments apart from debits 1 and 2. The amounts differ by a few
  // cents, 1,850.37, 1,850.74 and 1,851.11, so the months can be told apart.
  for (int m = 1; m <= 3; ++m)
    debito.Add(
        {1, 10 + m, 1, 7001, 1, Day(kDemoYear, m, 1), Fim(kDemoYear, m), Fim(kDemoYear, m), Valor(185000 + m * 37), 2});

  Inserter saida(conn, "LCTOFISSAIRETIDO",
                 {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "DATALCTOFIS", "VALORIRRF", "VALORPIS",
                  "VALORCOFINS", "VALORCSLL", "SITUACAOIRRF", "SITUACAOPIS", "SITUACAOCOFINS", "SITUACAOCSLL"});
  Inserter pagamento(
      conn, "LCTOFISSAIRETIDOPAGAMENTO",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "TIPOIMPOSTO", "SEQ", "VALOR", "BASECALCULO", "DATAPAGAMENTO"});
  std::map<int, std::pair<Cents, Cents>> efd;
  for (int m = 1; m <= 3; ++m) {
    const auto [chaveSaida, valor] = PrimeiraSaida(conn, 1, 1, m);
    // The month then gets no row here and no entry in the result, so Empresa1 deducts nothing and
    // RetencoesEFD writes no line for it.
    if (!chaveSaida) continue;
    std::unique_ptr<TnClientDataSet> ds(
        Nutildb::ExecutarSQL("select DATALCTOFIS from LCTOFISSAI where CODIGOEMPRESA = 1 and CHAVELCTOFISSAI = :k",
                             VarArrayOf({Variant(chaveSaida)}), true, true, -1, "", &conn));
    const Cents pis = Pct(valor, 0.65), cofins = Pct(valor, 3);
    // January's CSLL is settled already; its PIS was credited and half of its COFINS.
    saida.Add({1, Variant(chaveSaida), 1, ds->Fields(0)->AsVariant(), Valor(Pct(valor, 1.2)), Valor(pis), Valor(cofins),
               Valor(Pct(valor, 1)), 1, m == 1 ? 2 : 1, 1, m == 1 ? 3 : 1});
    // An exit of 10,000.00 has 65.00 of PIS, credited in full, and 300.00 of COFINS, of which
    // 150.00 is credited. The PIS is therefore marked 2, while the COFINS, with a balance left,
    // stays at 1.
    if (m == 1) {
      pagamento.Add({1, Variant(chaveSaida), 24, 1, Valor(pis), Valor(valor), Day(kDemoYear, 2, 25)});
      pagamento.Add({1, Variant(chaveSaida), 25, 1, Valor(cofins / 2), Valor(valor), Day(kDemoYear, 2, 25)});
    }
    efd[m] = {pis, cofins};
  }
  return efd;
}

// The PIS (24) and COFINS (25) withheld at source as the EFD controls them.
void RetencoesEFD(TnDMConexao& conn, int empresa, int ano, const std::map<int, std::pair<Cents, Cents>>& meses,
                  const char* natureza, const char* debito) {
  Inserter ret(conn, "RETENCAOFONTEEFD",
               {"CODIGOEMPRESA", "TIPOIMPOSTO", "DATALCTOFIS", "SEQ", "INDNATRET", "PRRECRET", "TIPODEBITO", "VLRETAPU",
                "VLRETDED", "VLRETPER", "VLRETDCOMP", "SLDRET"});
  for (const auto& [m, valores] : meses) {
    const String periodo = Pad(m, 2) + IntToStr(ano);
    // Starts again at 24 for each month; the loop below raises it, so the pair must hold PIS first
    // and COFINS second.
    int tipo = 24;
    for (Cents v : {valores.first, valores.second}) {
      // The balance is what the 80% leaves, so deducted and remaining always add up to the amount
      // withheld: 1,523.00 gives 1,218.40 and 304.60. Empresa2 deducts the same 80% in its sheets,
      // and the two must change together.
      const Cents deduzido = Pct(v, 80);
      ret.Add({empresa, tipo++, Day(ano, m, 15), 1, natureza, periodo, debito, Valor(v), Valor(deduzido), Valor(0),
               Valor(0), Valor(v - deduzido)});
    }
  }
}

// Company 2 in 2026: presumed profit (PIS and COFINS monthly, IRPJ and CSLL for the quarter in March), its ECF
// registers of presumed profit and its cumulative EFD-Contribuições.
void Empresa2(Totais& t, const std::map<Chave, Mes>& docs, std::map<int, std::pair<Cents, Cents>>& retidas) {
  Cents trimestre = 0;
  for (int m = 1; m <= 3; ++m) {
    const Mes& d = docs.at({2, m});
    const TDateTime mes = Day(kDemoYear, m, 1);
    trimestre += d.Receita;
    const Cents retPIS = Pct(d.DebPIS, 4), retCOFINS = Pct(d.DebCOFINS, 4);
    // Handed back to the caller, which passes it to RetencoesEFD once this function is done.
    retidas[m] = {retPIS, retCOFINS};
    for (const auto& [ficha, taxa, debito, retido] :
         {std::tuple{"PIS", 0.65, d.DebPIS, retPIS}, std::tuple{"COFINS", 3.0, d.DebCOFINS, retCOFINS}}) {
      t.Ficha(2, 1, 39, ficha, mes);
      // The name is a plain character pointer, so it is wrapped in String to compare the text and
      // not the address.
      t.Linha(String(ficha) == "PIS" ? "Apuração do PIS - regime cumulativo" : "Apuração da COFINS - regime cumulativo",
              Null, Null, Null, Null, 1);
      t.Linha("Receita bruta de vendas", Valor(d.Receita));
      t.Linha("(-) Vendas canceladas e devoluções", Valor(0));
      t.Linha("Base de cálculo", Valor(d.Receita));
      // When the documents carry no contribution, it is worked out from the revenue: 100,000.00
      // gives 650.00 of PIS.
      t.Linha(String(ficha) == "PIS" ? "Contribuição apurada (0,65%)" : "Contribuição apurada (3,00%)",
              Valor(debito ? debito : Pct(d.Receita, taxa)));
      t.Linha("(-) Retenções na fonte deduzidas", Valor(Pct(retido, 80)));
      // Repeats the fallback of the line above so that the two agree. A debit of 650.00 has 26.00
      // withheld, of which 20.80 is deducted, leaving 629.20.
      t.Linha("Contribuição a recolher", Valor((debito ? debito : Pct(d.Receita, taxa)) - Pct(retido, 80)));
    }
    // ECF: the presumed-profit registers of each month of the quarter.
    t.Ficha(2, 1, 50, "P200", mes);
    t.Linha("Receita bruta da revenda de mercadorias (8%)", Valor(d.Receita), Null, Null, Null, 0, "1");
    t.Linha("Base de cálculo do IRPJ", Valor(Pct(d.Receita, 8)), Null, Null, Null, 0, "20");
    t.Ficha(2, 1, 50, "P300", mes);
    // One percentage on top of the other: revenue of 100,000.00 gives a base of 8,000.00 and IRPJ
    // of 1,200.00. The surcharge is left to the quarterly sheet.
    t.Linha("IRPJ à alíquota de 15%", Valor(Pct(Pct(d.Receita, 8), 15)), Null, Null, Null, 0, "3");
    t.Ficha(2, 1, 50, "P400", mes);
    t.Linha("Receita bruta da revenda de mercadorias (12%)", Valor(d.Receita), Null, Null, Null, 0, "1");
    t.Linha("Base de cálculo da CSLL", Valor(Pct(d.Receita, 12)), Null, Null, Null, 0, "15");
    t.Ficha(2, 1, 50, "P500", mes);
    t.Linha("CSLL à alíquota de 9%", Valor(Pct(Pct(d.Receita, 12), 9)), Null, Null, Null, 0, "2");
    // EFD-Contribuições: the cumulative regime.
    t.Ficha(2, 1, 51, "CONSOLIDACAO", mes);
    t.Linha("Contribuição cumulativa", Null, Null, Null, Null, 2);
    t.Linha("Contribuição apurada sobre a receita bruta", Valor(d.DebPIS), Valor(d.DebCOFINS), Null, Null, 1);
    t.Linha("(-) Retenções na fonte deduzidas no período", Valor(Pct(retPIS, 80)), Valor(Pct(retCOFINS, 80)));
    t.Linha("Contribuição cumulativa a recolher", Valor(d.DebPIS - Pct(retPIS, 80)),
            Valor(d.DebCOFINS - Pct(retCOFINS, 80)), Null, Null, 1);
  }
  // The quarter's sheets are dated at its last month, as the DIPJ sheets of 2014 are.
  const TDateTime marco = Day(kDemoYear, 3, 1);
  const Cents baseIRPJ = Pct(trimestre, 8), baseCSLL = Pct(trimestre, 12);
  // The allowance is 60,000.00 for the quarter, three times the monthly one in Empresa1. Revenue
  // of 1,000,000.00 gives a base of 80,000.00, IRPJ of 12,000.00 and a surcharge of 2,000.00.
  const Cents irpj = Pct(baseIRPJ, 15), adicional = baseIRPJ > 6000000 ? Pct(baseIRPJ - 6000000, 10) : 0;
  t.Ficha(2, 1, 40, "IRPJ", marco);
  t.Linha("Apuração do IRPJ - 1º trimestre", Null, Null, Null, Null, 1);
  t.Linha("Receita bruta do trimestre", Valor(trimestre));
  t.Linha("Base de cálculo presumida (8%)", Valor(baseIRPJ));
  t.Linha("IRPJ à alíquota de 15%", Valor(irpj));
  t.Linha("Adicional de 10% sobre o excedente de R$ 60.000,00", Valor(adicional));
  t.Linha("IRPJ a recolher", Valor(irpj + adicional));
  t.Ficha(2, 1, 40, "CSLL", marco);
  t.Linha("Apuração da CSLL - 1º trimestre", Null, Null, Null, Null, 1);
  t.Linha("Receita bruta do trimestre", Valor(trimestre));
  t.Linha("Base de cálculo presumida (12%)", Valor(baseCSLL));
  t.Linha("CSLL a recolher (9%)", Valor(Pct(baseCSLL, 9)));
}

// Company 4 under the Simples Nacional: the month's revenue by annex, with and without ICMS substitution.
void Empresa4(Totais& t, const std::map<Chave, Mes>& docs) {
  for (int m = 1; m <= 3; ++m) {
    const Mes& d = docs.at({4, m});
    // Revenue under substitution is taxed at the lower rate of its own line, so it is taken out
    // here to avoid counting it twice. Of 10,000.00 with 3,000.00 substituted, 7,000.00 pays
    // 280.00 and the rest 79.80, or 359.80 in all.
    const Cents normal = d.Receita - d.ReceitaST;
    t.Ficha(4, 1, 33, "APURACAO", Day(kDemoYear, m, 1));
    t.Linha("Receita bruta do mês", Null, Null, Null, Null, 2);
    t.Linha("Anexo I - Comércio: revenda de mercadorias", Valor(normal), Valor(Pct(normal, 4)), 4.0);
    t.Linha("Anexo I - Comércio: mercadorias com ICMS retido por substituição", Valor(d.ReceitaST),
            Valor(Pct(d.ReceitaST, 2.66)), 2.66);
    t.Linha("Total do Simples Nacional devido", Valor(d.Receita), Valor(Pct(normal, 4) + Pct(d.ReceitaST, 2.66)));
  }
}

// Company 1 in 2014: the DACON sheets of January to March and the DIPJ sheets of the first quarter.
void Dacon2014(Totais& t) {
  for (int m = 1; m <= 3; ++m) {
    const TDateTime mes = Day(2014, m, 1);
    // Fixed figures in cents, growing with the month, so these sheets need no booked documents.
    // January has revenue of 1,312,500.00 and cumulative revenue of 85,500.00.
    const Cents receita = 125000000 + 6250000 * m, cumulativa = 8400000 + 150000 * m;
    const Cents insumos = Pct(receita, 42), energia = Pct(receita, 2);
    // Holds the rates of one contribution and the names of its sheets, so a single loop writes
    // both sets. The table below fills it by position; a new sheet needs its member and both names
    // in the same place.
    struct Passo {
      const char* Sufixo;
      double Aliq, AliqCum;
      const char *Creditos, *Importacao, *Calculo, *Cumulativo, *Diferenciadas, *Descontados, *Utilizacao, *Resumo,
          *Disponiveis;
    };
    const Passo passos[] = {
        {"PIS", 1.65, 0.65, "06A", "06B", "07B", "08A", "09A", "13", "14", "15B", "CREDITOSPIS"},
        {"COFINS", 7.6, 3.0, "16A", "16B", "17B", "18A", "19A", "23", "24", "25B", "CREDITOSCOFINS"},
    };
    for (const Passo& p : passos) {
      // January's COFINS credit is 7.6% of 577,500.00, or 43,890.00, against a debit of 99,750.00.
      const Cents credito = Pct(insumos + energia, p.Aliq), debito = Pct(receita, p.Aliq);
      const Cents cumulativo = Pct(cumulativa, p.AliqCum);
      t.Ficha(1, 1, 32, p.Creditos, mes);
      t.Linha("Bens para revenda", Valor(Pct(insumos, 30)), Valor(0), Valor(0));
      t.Linha("Bens utilizados como insumos", Valor(Pct(insumos, 70)), Valor(0), Valor(Pct(insumos, 4)));
      t.Linha("Energia elétrica", Valor(energia), Valor(0), Valor(0));
      t.Linha("Créditos a descontar", Valor(credito), Valor(0), Valor(0));
      t.Ficha(1, 1, 32, p.Importacao, mes);
      t.Linha("Bens utilizados como insumos - importação", Valor(Pct(receita, 3)), Valor(0), Valor(0));
      t.Ficha(1, 1, 32, p.Calculo, mes);
      t.Linha("Receita de vendas não cumulativa", Valor(receita), Valor(receita), Valor(debito));
      t.Linha("Receita de vendas cumulativa", Valor(cumulativa), Valor(cumulativa), Valor(cumulativo));
      t.Ficha(1, 1, 32, p.Cumulativo, mes);
      t.Linha("Receita de prestação de serviços", Valor(cumulativa), Valor(cumulativa), Valor(cumulativo));
      t.Ficha(1, 1, 32, p.Diferenciadas, mes);
      // The rate tells the two passes apart: 7.6 takes the COFINS figure and 1.65 the PIS one. On
      // 12,500.00 of diesel they give 2,930.00 and 635.00.
      const double diesel = p.Aliq > 2 ? 23.44 : 5.08;
      t.Linha("Óleo diesel para revenda", Valor(1250000), Valor(1250000), diesel, Valor(Pct(1250000, diesel)));
      t.Ficha(1, 1, 32, p.Descontados, mes);
      t.Linha("Aquisições no mercado interno - tributadas", Valor(credito), Null, Null, Null, 0, Pad(m, 2) + "/2014");
      t.Linha("Insumos importados", Valor(Pct(Pct(receita, 3), p.Aliq)), Null, Null, Null, 2, Pad(m, 2) + "/2014");
      // Sheet 14: groups of 12 lines and the row that closes each; the second group has no amount of the month.
      t.Ficha(1, 1, 32, p.Utilizacao, mes);
      const char* const grupo[] = {"Saldo de créditos de períodos anteriores",
                                   "Créditos apurados no mês",
                                   "Mercado interno",
                                   "Importação",
                                   "Créditos utilizados no mês",
                                   "Desconto da contribuição",
                                   "Compensação com outros tributos",
                                   "Ressarcimento pedido",
                                   "Saldo de créditos a utilizar",
                                   "Mercado interno",
                                   "Importação",
                                   "Total"};
      // At most 90% of the credit is used, and never more than the debit. January's COFINS uses
      // 39,501.00 and carries 4,389.00, so the balance lines of the sheet are not empty.
      const Cents utilizado = std::min(Pct(credito, 90), debito);
      // Matched with grupo by index; both need 12 entries in the same order.
      const Variant valores[] = {Valor(0),
                                 Valor(credito),
                                 Valor(credito),
                                 Valor(0),
                                 Valor(utilizado),
                                 Valor(utilizado),
                                 Valor(0),
                                 Valor(0),
                                 Valor(credito - utilizado),
                                 Valor(credito - utilizado),
                                 Valor(0),
                                 Valor(credito - utilizado)};
      // Type 2 goes to the lines that detail the one above them, such as the domestic and import
      // parts of the credit.
      for (int i = 0; i < 12; ++i)
        t.LinhaSeq(i + 1, grupo[i], valores[i], i == 2 || i == 3 || i == 5 || i == 6 || i == 9 || i == 10 ? 2 : 0);
      t.LinhaSeq(13, "", Null);
      for (int i = 0; i < 12; ++i) t.LinhaSeq(14 + i, "Créditos de anos anteriores", Null);
      t.LinhaSeq(26, "", Null);
      t.Ficha(1, 1, 32, p.Resumo, mes);
      t.Linha("Contribuição apurada", Valor(debito), Valor(cumulativo));
      // The second column is the cumulative regime, which takes no credits, so its amount due
      // below equals what was assessed.
      t.Linha("(-) Créditos descontados", Valor(utilizado), Valor(0));
      t.Linha("Contribuição a recolher", Valor(debito - utilizado), Valor(cumulativo));
      t.Ficha(1, 1, 32, p.Disponiveis, mes);
      t.Linha("Créditos vinculados à receita tributada no mercado interno", Null, Null, Null, Null, 0,
              Pad(m, 2) + "/2014");
      t.Linha("Aquisições de insumos", Valor(credito - utilizado), Null, Null, Null, 0, Pad(m, 2) + "/2014");
    }
    // From here on the sheets are written once a month, outside the loop over the two
    // contributions; the fuel lines hold the PIS and COFINS rates side by side.
    t.Ficha(1, 1, 32, "04A", mes);
    t.Linha("Óleo diesel e suas correntes", 5.08, 23.44);
    t.Linha("Gasolina e suas correntes", 5.08, 23.44);
    t.Ficha(1, 1, 32, "05A", mes);
    t.Linha("Refrigerantes em embalagem PET", 0.0, 0.0, Null, Null, 0, "litro");
    t.Ficha(1, 1, 32, "15A", mes);
    t.Linha("Contribuição cumulativa apurada", Valor(Pct(cumulativa, 0.65)));
    t.Ficha(1, 1, 32, "25A", mes);
    t.Linha("Contribuição cumulativa apurada", Valor(Pct(cumulativa, 3)));
    t.Ficha(1, 1, 32, "PROPORCAO", mes);
    t.Linha("Proporção da receita não cumulativa", Null);
    t.Linha("Receita bruta não cumulativa", Valor(receita * 100 / (receita + cumulativa) * 100));
  }

  // DIPJ of the first quarter, dated at its last month.
  const TDateTime marco = Day(2014, 3, 1);
  // Equal to the non-cumulative revenue of the three months above: 3 times 1,250,000.00 plus 6
  // times 62,500.00 is 4,125,000.00. Changing one calls for changing the other.
  const Cents receita = 412500000, custo = Pct(receita, 61), despesas = Pct(receita, 19);
  // Cost of 2,516,250.00 and expenses of 783,750.00 leave a profit of 825,000.00; additions of
  // 20,625.00 bring the taxable profit to 845,625.00.
  const Cents lucro = receita - custo - despesas, adicoes = Pct(receita, 0.5), real = lucro + adicoes;
  t.Ficha(1, 1, 34, "04A", marco);
  t.Linha("Estoques no início do período", Valor(Pct(custo, 40)), Valor(0));
  t.Linha("Compras de mercadorias e insumos", Valor(Pct(custo, 55)), Valor(0));
  t.Linha("Custo dos bens e serviços vendidos", Valor(custo), Valor(Pct(custo, 1)));
  t.Ficha(1, 1, 34, "05A", marco);
  t.Linha("Despesas com pessoal", Valor(Pct(despesas, 60)), Valor(0));
  // The fines are the whole of the additions, so the same amount fills both columns and comes back
  // in sheet 09A.
  t.Linha("Multas", Valor(adicoes), Valor(adicoes));
  t.Ficha(1, 1, 34, "06A", marco);
  t.Linha("Receita bruta de vendas", Valor(receita), Valor(0));
  t.Linha("Lucro líquido antes do IRPJ", Valor(lucro), Valor(0));
  t.Ficha(1, 1, 34, "09A", marco);
  t.Linha("Lucro líquido antes do IRPJ", Valor(lucro), Valor(0));
  t.Linha("Adições", Valor(adicoes), Valor(0));
  t.Linha("Lucro real", Valor(real), Valor(0));
  t.Ficha(1, 1, 34, "12A", marco);
  t.Linha("Imposto sobre o lucro real à alíquota de 15%", Valor(Pct(real, 15)));
  // The subtraction has no condition because the fixed profit lies well above 60,000.00: 10% of
  // 785,625.00 is 78,562.50. Smaller figures would need the test that Empresa2 has.
  t.Linha("Adicional", Valor(Pct(real - 6000000, 10)));
  t.Linha("Imposto de renda a pagar", Valor(Pct(real, 15) + Pct(real - 6000000, 10)));
  t.Ficha(1, 1, 34, "17", marco);
  t.Linha("Base de cálculo da CSLL", Valor(real), Valor(0));
  t.Linha("CSLL devida à alíquota de 9%", Valor(Pct(real, 9)), Valor(0));
  // Shares the quarter's cost and revenue between establishments 1 and 2; the two parts must add
  // up to 100.
  for (const auto& [estab, parte] : {std::pair{1, 75.0}, std::pair{2, 25.0}}) {
    const Cents entradas = Pct(custo, parte), saidas = Pct(receita, parte);
    t.Ficha(1, estab, 34, "21", marco);
    t.Linha("Entradas do estado", Valor(Pct(entradas, 70)), Valor(Pct(entradas, 5)), Valor(Pct(Pct(entradas, 70), 5)));
    t.Linha("Entradas de outros estados", Valor(Pct(entradas, 25)), Valor(0), Valor(Pct(Pct(entradas, 25), 5)));
    t.Ficha(1, estab, 34, "22", marco);
    t.Linha("Saídas para o estado", Valor(Pct(saidas, 60)), Valor(0), Valor(Pct(Pct(saidas, 60), 5)));
    // Of the 40% sold to other states, 2% sits in the second column, so the tax is worked out on
    // the remaining 38%.
    t.Linha("Saídas para outros estados", Valor(Pct(saidas, 40)), Valor(Pct(saidas, 2)),
            Valor(Pct(Pct(saidas, 38), 5)));
  }
}

}  // namespace

// Writes at once what does not depend on other parts' documents and leaves the 2026 figures of
// companies 1 and 2 to the AfterDocuments callback.
void ClosingFederal(TnDMConexao& conn, int /*scale*/) {
  Cadastros(conn);
  Opcoes(conn);
  Totais t(conn);
  // Runs before the callback is set up, because the result feeds both Empresa1 there and
  // RetencoesEFD below. The callback keeps its own copy.
  const auto retidas1 = Retencoes(conn);
  // Companies 1 and 2 take documents from the parts that follow; company 4's figures are read by them (its
  // documents are all the office's).
  AfterDocuments([&conn, retidas1] {
    const auto docs = Documentos(conn);
    // A separate writer, so the callback holds no reference to the local one outside. It does
    // refer to conn, which has to outlive it.
    Totais t(conn);
    Empresa1(conn, t, docs, retidas1);
    std::map<int, std::pair<Cents, Cents>> retidas2;
    // Must come before RetencoesEFD, since this call fills retidas2.
    Empresa2(t, docs, retidas2);
    RetencoesEFD(conn, 2, kDemoYear, retidas2, "03", "Cumulativo");
  });
  Empresa4(t, Documentos(conn));
  RetencoesEFD(conn, 1, kDemoYear, retidas1, "01", "Não cumulativo");
  Dacon2014(t);
  // Amounts in cents, PIS first and then COFINS, keyed by month: January is 1,523.00 and 7,029.00.
  RetencoesEFD(conn, 1, 2014, {{1, {152300, 702900}}, {2, {98750, 455770}}, {3, {131400, 606460}}}, "01",
               "Não cumulativo");
  // The assessed periods the gates ask for.
  Periodos(conn, 1, 45, kDemoYear, 1, 3);
  Periodos(conn, 4, 33, kDemoYear, 1, 3);
  Periodos(conn, 1, 32, 2014, 1, 3);
  // One row for the whole quarter, matching the DIPJ sheets dated March.
  Periodos(conn, 1, 34, 2014, 1, 3, true);
}

}  // namespace fisdb::demo
