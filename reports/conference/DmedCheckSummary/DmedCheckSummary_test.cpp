// DMED check summary: per entry and by taker, the difference line, the registrations taken from the DMED rows or
// the party, daily totals, the page of a period without movement, the graphic model's alternating filler rows and
// the parameter checks.
#include "reports/conference/common/testing/ConferenceFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

// Runs the listing against a small set of exits and DMED rows and compares the recorded sections
// with the expected lines. SetUp stores five exits through Servico and their declared amounts
// through Dmed, chosen so that one balances, others fall short or exceed, and one is left out. Run
// adds default parameters for January 2026 and prints; Linhas flattens the detail and text
// sections into strings. The expected totals in the tests all derive from the amounts in SetUp, so
// a change there means recalculating them.
class DmedCheckSummary : public conferencetest::ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    // The base set-up may have skipped the test; the inserts below must not run then.
    if (IsSkipped()) return;
    // The query joins this row and asks for DMED = 1; without it no exit of the company would be
    // listed.
    Exec("insert into CFGEMPRESAFIS (CODIGOEMPRESA, QTDECASADECIMAL, DMED, REGIMETRIBUTARIO) values (1, 2, 1, 2)");
    Cfop(1, 1, 5933, "Prestação de serviço tributado pelo ISSQN");
    // The other condition for an exit to be listed: a CFOP line whose CFOP has DETALHARDMED = 1.
    Exec("update CFOP set DETALHARDMED = 1 where CODIGOCFOP = 5933");
    Pessoa(21, "ANA PACIENTE", "SP", 1, "12345678909");
    Pessoa(22, "BRUNO PACIENTE", "SP", 1, "98765432100");
    Pessoa(23, "CLINICA PARCEIRA LTDA", "SP", 1, "11222333000181");
    // Customer 23 is left out of this update, so the join on TIPOINSCR = 1 drops exit 5.
    Exec("update PESSOA set TIPOINSCR = 1 where CODIGOPESSOA in (21, 22)");
    Servico(1, 21, "2026-01-05", 100);
    Servico(2, 22, "2026-01-06", 100);
    Servico(3, 21, "2026-01-07", 100);
    // This exit gets no DMED row, which covers the left join: the declared amount is 0 and the
    // whole 50 is a difference.
    Servico(4, 22, "2026-01-07", 50);
    Servico(5, 23, "2026-01-07", 70);  // a company, not a natural person: not listed
    // With 14 characters the beneficiary's registration is taken from this row. The next row
    // leaves it empty and falls back to Ana's own. Together they declare 90 of 100.
    Dmed(1, 1, "", "", "FILHO DA ANA", "111.222.333-96", 60, "2015-03-09");
    Dmed(1, 2, "", "", "ANA PACIENTE", "", 30);
    // The taker differs from the customer, so by taker this exit forms a block of its own apart
    // from Bruno's exit 4. 60 + 40 equals the document, hence no difference line.
    Dmed(2, 1, "MAE DO BRUNO", "123.456.789-09", "BRUNO PACIENTE", "98765432100", 60);
    Dmed(2, 2, "MAE DO BRUNO", "123.456.789-09", "BRUNO PACIENTE", "98765432100", 40);
    // Declares more than the document's 100, to cover a negative difference.
    Dmed(3, 1, "", "", "FILHO DA ANA", "111.222.333-96", 120, "2015-03-09");
  }
  void Servico(int64_t chave, int pessoa, const char* data, double valor) {
    Documento({.Lado = "SAI",
               .Chave = chave,
               .Estab = 1,
               .Pessoa = pessoa,
               .Data = data,
               .Numero = 700 + int(chave),
               .Especie = "NFS",
               .Valor = valor});
    // The 2 is the TIPOIMPOSTO that the query's CFOP condition looks for; with another value the
    // exit would not be listed.
    Linha("SAI", chave, 1, data, 5933, 2, 5, valor, valor, valor * 0.05);
  }
  void Dmed(int64_t chave, int seq, const char* tomador, const char* inscrTomador, const char* beneficiario,
            const char* inscrBenef, double valor, const char* nascimento = "") {
    // An empty text is stored as null, so the fallbacks to the customer's data are tested on nulls
    // and not on blank strings.
    auto texto = [](const char* s) { return *s ? Variant(s) : Variant(); };
    Exec(
        "insert into LCTOFISSAIDMED (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, TOMADOR, INSCRFEDTOMAD, BENEFICIARIO, "
        "INSCRFEDBENEF, DATANASCBENEF, VALORDMED) values (1, :k, :s, :t, :it, :b, :ib, :n, :v)",
        {chave, seq, texto(tomador), texto(inscrTomador), texto(beneficiario), texto(inscrBenef),
         *nascimento ? Variant(String(nascimento)) : Variant(), valor});
  }
  std::unique_ptr<ListingRun> Run(Values values = {}, const String& layout = "") {
    // The defaults go in front, so a value given by the test comes later and takes precedence.
    values.insert(
        values.begin(),
        {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
    return Print("DmedCheckSummary", values, layout);
  }
  // Section 10 is the detail per entry, 16 the detail by taker and 12 the text lines; titles and
  // rules are ignored. A blank parameter leaves nothing between two bars, which also checks that
  // no value stays over from the line before.
  static Lista Linhas(const ListingRun& r) {
    Lista out;
    for (const RecordedEvent& e : r.rec.Sections()) {
      if (e.Number == 10)
        out.push_back(e.Value("RChaveLctoFis") + "|" + e.Value("RNomePessoa") + "|" + e.Value("RCPF") + "|" +
                      e.Value("RDataNasc") + "|" + e.Value("RValor"));
      if (e.Number == 16)
        out.push_back(e.Value("RChaveLctoFis16") + "|" + e.Value("RNomePessoaTom") + "|" + e.Value("RCPFToma") + "|" +
                      e.Value("RNomePessoaBen") + "|" + e.Value("RValor16"));
      if (e.Number == 12) out.push_back(e.Value("RTexto12") + " " + e.Value("RValor12"));
    }
    return out;
  }
};

// The period total adds the declared amounts and not the documents: 90 + 100 + 120 + 0 = 310.
// Differences are 10, none, 20 and 50 for exits 1 to 4.
TEST_P(DmedCheckSummary, PerEntryWithDifferences) {
  EXPECT_EQ(Linhas(*Run()),
            (Lista{"1|ANA PACIENTE|12345678909||100,00", "|FILHO DA ANA|111.222.333-96|09/03/2015|60,00",
                   "|ANA PACIENTE|12345678909||30,00", "Lançamento com Diferença 10,00",
                   // The taker's registration of 14 characters comes from the DMED row.
                   "2|MAE DO BRUNO|123.456.789-09||100,00", "|BRUNO PACIENTE|98765432100||60,00",
                   "|BRUNO PACIENTE|98765432100||40,00", "3|ANA PACIENTE|12345678909||100,00",
                   "|FILHO DA ANA|111.222.333-96|09/03/2015|120,00", "Lançamento com Diferença 20,00",
                   // Without DMED rows: the customer as beneficiary, nothing declared.
                   "4|BRUNO PACIENTE|98765432100||50,00", "|BRUNO PACIENTE|98765432100||0,00",
                   "Lançamento com Diferença 50,00", "Total da DMED no período 310,00"}));
}

// Ana's block declares 60 + 30 + 120 = 210 against documents of 200, so 10,00 is shown. Her son
// appears twice because her own row stands between his two, and only adjacent rows are merged.
TEST_P(DmedCheckSummary, ByTakerAndDailyTotals) {
  // By taker with the date order asked: Ana's two entries (days 5 and 7) are one block, counted once each; a
  // beneficiary line closes where the block ends, though the next taker's rows name the same beneficiary.
  EXPECT_EQ(Linhas(*Run({{"pTotalizar", "1"}, {"pOrdenacao", "1"}})),
            (Lista{"1|ANA PACIENTE|12345678909||200,00", "|||FILHO DA ANA|60,00", "|||ANA PACIENTE|30,00",
                   "|||FILHO DA ANA|120,00", "Lançamento com Diferença 10,00", "4|BRUNO PACIENTE|98765432100||50,00",
                   "|||BRUNO PACIENTE|0,00", "Lançamento com Diferença 50,00", "2|MAE DO BRUNO|123.456.789-09||100,00",
                   "|||BRUNO PACIENTE|100,00", "Total da DMED no período 310,00"}));
  // Day 7 holds exits 3 and 4, so two difference lines come before its total. Day 6 has only exit
  // 2, which balances.
  const Lista diarios = Run({{"pTotalizar", "7"}})->Values(12, "RTexto12");
  EXPECT_EQ(diarios, (Lista{"Lançamento com Diferença", "Total da DMED dia 05/01/2026", "Total da DMED dia 06/01/2026",
                            "Lançamento com Diferença", "Lançamento com Diferença", "Total da DMED dia 07/01/2026",
                            "Total da DMED no período"}));
}

TEST_P(DmedCheckSummary, PeriodWithoutMovement) {
  // Establishment 2 has no exits in the test data.
  auto r = Run({{"pCodigoEstab", "2"}});
  const Lista linhas = r->Values(13, "etiTexto");
  // Stops the test before index 24 is read from a shorter list. The title comes at that index
  // because 24 rows of the diagonal precede it.
  ASSERT_GE(linhas.size(), 25u);
  EXPECT_EQ(linhas[0], "   **");
  EXPECT_EQ(linhas[24], "P E R Í O D O    S E M    M O V I M E N T O");
}

// Collects the background of the empty rows that fill the page and expects each to differ from the
// one before, which would fail if the stripe colour were set afresh for each row.
TEST_P(DmedCheckSummary, GraphicFillerRowsAlternate) {
  auto r = Run({{"ReportFor", "1"}}, "DmedCheckSummaryGrafico.json");
  std::vector<int> cores;
  for (const RecordedEvent& e : r->rec.Sections())
    if (e.Number == 14) cores.push_back(e.Background);
  // With no filler rows or just one, the loop below would pass without comparing anything.
  ASSERT_GT(cores.size(), 4u);
  for (size_t i = 1; i < cores.size(); ++i) EXPECT_NE(cores[i], cores[i - 1]) << i;
  for (int c : cores) EXPECT_TRUE(c == 14540253 || c == 0xFFFFFF) << c;
}

TEST_P(DmedCheckSummary, ParameterChecks) {
  const struct {
    Values Valores;
    const char* Mensagem;
  } casos[] = {
      {{{"pDataInicial", "00/00/0000"}}, "Data inicial inválida."},
      {{{"pDataFinal", ""}}, "Data final inválida."},
      {{{"pDataFinal", "31/12/2025"}}, "Data inicial deve ser inferior a data final."},
      {{{"pLctoIni", "5"}, {"pLctoFin", "2"}},
       "Número de lançamento inicial deve ser inferior ao número de lançamento final."},
      {{{"pOrdenacao", "4"}}, "Ordenação inválida (pOrdenacao): '4'."},
      {{{"pCodigoPessoa", "21 or 1=1"}}, "Lista ou intervalo inválido para L.CODIGOPESSOA: '21 or 1=1'"},
      {{{"pEspecie", "nfs' or '1'='1"}}, ""},
  };
  // An empty message means that the run must not be refused. The ESPECIE case is one: its quotes
  // are part of a bound value and do not reach the SQL text.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    EXPECT_EQ(conferencetest::Recusa([&] { Run(c.Valores); }), String(c.Mensagem));
  }
  // The filters combine: keys 2 to 3 leave two exits and customer 21 leaves only exit 3. The
  // lower-case "nfs" must match the stored "NFS". The first section 10 is the document's head
  // line, the one that carries the key.
  EXPECT_EQ(Run({{"pEspecie", "nfs"}, {"pLctoIni", "2"}, {"pLctoFin", "3"}, {"pCodigoPessoa", "21"}})
                ->Values(10, "RChaveLctoFis")
                .front(),
            "3");
}

// Each test runs on both engines, so the expected order of lines must come from the query's ORDER
// BY and not from an engine's habits.
INSTANTIATE_TEST_SUITE_P(Backends, DmedCheckSummary, ::testing::Values("sqlite", "pg"));

}  // namespace
