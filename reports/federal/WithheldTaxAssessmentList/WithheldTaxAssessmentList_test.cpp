// The list of taxes withheld on entries in its four models on one fixture: two suppliers, IRRF, PIS, COFINS and
// CSLL withheld on three entries of 1/1, two of them assessed in the IRRF DARF and one in the PIS DARF.
#include "host/report/Layout.h"
#include "host/report/Params.h"
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

// Seeds one small set of withheld entries and checks the printed sections of the four models
// against it, number by number. SetUp fills the tables, Modelo prints February 2026 of company 1,
// and each parameterised test compares the section lines with amounts that can be worked out from
// the seed. Those tests run on both database backends. The panel test at the end needs no data: it
// loads the plug-in and drives the parameter change handler directly.
class WithheldTaxAssessmentList : public declaracaotest::DeclarationTest {
 protected:
  WithheldTaxAssessmentList() : DeclarationTest("WithheldTaxAssessmentList") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so without this check the
    // inserts would still run on a backend that is not available.
    if (IsSkipped()) return;
    // Entry 501 withholds IRRF 150, PIS 65 and COFINS 300, entry 502 IRRF 30 and CSLL 20, entry
    // 503 IRRF 15. The last insert links 501 and 503 to debit 1 (150 + 15 = 165) and the PIS of
    // 501 to debit 2 (65). What has no link, IRRF 30, COFINS 300 and CSLL 20, is what model 0 must
    // list, so changing one amount here shifts the expected totals of several tests.
    db->Exec(R"(
insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) values
  (1708, 2, 'IRRF serviços PJ', '1.02'), (5952, 2, 'CSRF PIS/COFINS/CSLL', '1.11');
insert into IMPOSTORETIDO (TIPOIMPOSTO, CODIGOIMPOSTO, VARIACAOIMPOSTO) values (20, 1708, 2), (24, 5952, 2),
  (25, 5952, 2), (26, 5952, 2);
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO) values
  (7, 'CONSULTORIA ALFA LTDA', 2, '07070707000107', '0', '0', 'SP'),
  (8, 'SERVICOS BETA S/A', 2, '08080808000108', '0', '0', 'RJ');
insert into LCTOFISENTRETIDO (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, CODIGOESTAB, DATALCTOFIS, NUMERONF, ESPECIENF,
  SERIENF, CODIGOPESSOA, VALORCONTABIL, BASECALCULOIRRF, ALIQIRRF, VALORIRRF, BASECALCULOPIS, ALIQPIS, VALORPIS,
  BASECALCULOCOFINS, ALIQCOFINS, VALORCOFINS, BASECALCULOCSLL, ALIQCSLL, VALORCSLL) values
  (1, 501, 1, '2026-02-05', 77, 'NFS', '1', 7, 10000, 10000, 1.5, 150, 10000, 0.65, 65, 10000, 3, 300, 0, 0, 0),
  (1, 502, 1, '2026-02-10', 78, 'NFS', '1', 8, 2000, 2000, 1.5, 30, 0, 0, 0, 0, 0, 0, 2000, 1, 20),
  (1, 503, 1, '2026-02-15', 79, 'NFS', '1', 8, 1000, 1000, 1.5, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
  DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO) values
  (1, 1, 1, 1708, 2, '2026-02-01', '2026-02-28', '2026-03-20', 165, 2),
  (1, 2, 1, 5952, 2, '2026-02-01', '2026-02-28', '2026-03-20', 65, 2);
insert into LCTOFISENTRETIDODEBITOFED (CODIGOEMPRESA, CODIGOESTAB, CHAVELCTOFISENTRETIDO, TIPOIMPOSTO, CHAVEDEBITOFED)
  values (1, 1, 501, 20, 1), (1, 1, 503, 20, 1), (1, 1, 501, 24, 2);
)");
  }
  // The defaults ask for all five taxes, no party filter and establishment 1. The tax numbers
  // select IRRF, PIS, COFINS, CSLL and IRPJ in that order, so "3;4" means COFINS and CSLL.
  std::unique_ptr<declaracaotest::DeclarationRun> Modelo(const char* modelo, const char* imposto = "1;2;3;4;5",
                                                         const char* pessoa = "", const char* estab = "1") {
    return Print({{"pCodigoEmpresa", "1"},
                  {"pCodigoEstab", estab},
                  {"pDataInicial", "01/02/2026"},
                  {"pDataFinal", "28/02/2026"},
                  {"pImposto", imposto},
                  {"pModelo", modelo},
                  {"pCodigoPessoa", pessoa}});
  }
};

TEST_P(WithheldTaxAssessmentList, NotAssessedAndAssessedByRevenueCode) {
  auto r = Modelo("0");
  EXPECT_EQ(r->Values(9, "RModelo").front(), " Não Apurados");
  // The order follows the revenue code and not the entry: the IRRF of 502 (1708) comes before the
  // COFINS of 501 (5952). Entry 503 is absent because its single withheld amount is already linked
  // to a debit.
  EXPECT_EQ(r->Linhas(10, {"RChaveLctoFis", "RFornecedor", "RUF", "RInscrFederal", "RBaseCalculo", "RAliquota",
                           "RValor", "RImposto"}),
            (Lista{"502|8  SERVICOS BETA S/A|RJ|08080808000108|2.000,00|1,50|30,00|IRRF",
                   "501|7  CONSULTORIA ALFA LTDA|SP|07070707000107|10.000,00|3,00|300,00|COFINS",
                   "502|8  SERVICOS BETA S/A|RJ|08080808000108|2.000,00|1,00|20,00|CSLL"}));
  // COFINS and CSLL share code 5952/2, so they fall into one total, 300 + 20 = 320, and the period
  // adds 30 + 320 = 350. The accounting value stays blank in these totals.
  EXPECT_EQ(r->Linhas(11, {"RTexto_11", "RValorContabil_11", "RValor_11"}),
            (Lista{"*** Total do Imposto 1708/2  IRRF serviços PJ||30,00",
                   "*** Total do Imposto 5952/2  CSRF PIS/COFINS/CSLL||320,00",
                   "*** Total do Período 01/02/2026 a 28/02/2026||350,00"}));

  r = Modelo("1");
  EXPECT_EQ(r->Values(9, "RModelo").front(), " Apurados");
  // These are exactly the three linked amounts, the complement of the model 0 lines above. Entry
  // 501 shows up in both models because assessment is recorded per tax, not per entry.
  EXPECT_EQ(r->Linhas(10, {"RChaveLctoFis", "RImposto", "RValor"}),
            (Lista{"501|IRRF|150,00", "503|IRRF|15,00", "501|PIS|65,00"}));
  EXPECT_EQ(r->Linhas(11, {"RValor_11"}), (Lista{"165,00", "65,00", "230,00"}));

  // Only COFINS and CSLL; one supplier.
  r = Modelo("0", "3;4", "8");
  // Supplier 8 has no COFINS on either entry, so the CSLL 20 of entry 502 is all that remains.
  EXPECT_EQ(r->Linhas(10, {"RChaveLctoFis", "RImposto"}), (Lista{"502|CSLL"}));
  // Two variations of one code whose rows interleave by date: one group each.
  db->Exec(R"(
insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) values (1708, 1, 'IRRF', '1.02');
insert into DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
  DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO) values
  (1, 3, 1, 1708, 1, '2026-02-01', '2026-02-28', '2026-03-20', 25, 2);
insert into LCTOFISENTRETIDO (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, CODIGOESTAB, DATALCTOFIS, NUMERONF, ESPECIENF,
  CODIGOPESSOA, VALORCONTABIL, BASECALCULOIRRF, ALIQIRRF, VALORIRRF) values
  (1, 504, 1, '2026-02-01', 80, 'NFS', 7, 1000, 1000, 1, 10);
update LCTOFISENTRETIDODEBITOFED set CHAVEDEBITOFED = 3 where CHAVELCTOFISENTRETIDO = 503;
insert into LCTOFISENTRETIDODEBITOFED (CODIGOEMPRESA, CODIGOESTAB, CHAVELCTOFISENTRETIDO, TIPOIMPOSTO, CHAVEDEBITOFED)
  values (1, 1, 504, 20, 3);
)");
  r = Modelo("1");
  // By date the IRRF rows run 504 (1708/1), 501 (1708/2), 503 (now 1708/1), so grouping on a
  // change of variation in date order would split 1708/1 in two. The expected totals are 10 + 15 =
  // 25 and 150, then PIS 65, together 240.
  EXPECT_EQ(r->Linhas(11, {"RTexto_11", "RValor_11"}),
            (Lista{"*** Total do Imposto 1708/1  IRRF|25,00", "*** Total do Imposto 1708/2  IRRF serviços PJ|150,00",
                   "*** Total do Imposto 5952/2  CSRF PIS/COFINS/CSLL|65,00",
                   "*** Total do Período 01/02/2026 a 28/02/2026|240,00"}));
}

TEST_P(WithheldTaxAssessmentList, PerDarfWithThePartyFilterOnItsRows) {
  auto r = Modelo("2", "1;2;5");
  EXPECT_EQ(r->Values(9, "RModelo").front(), " por Darf Gerado");
  // The empty strings are lines of the same section printed without text, and they count in the
  // comparison. IRPJ adds no heading because no seeded debit belongs to it.
  EXPECT_EQ(r->Linhas(12, {"RTexto"}),
            (Lista{"DARF: IRRF        Código/Variação: 1708/2        Período: 01/02/2026 a 28/02/2026", "", "",
                   "DARF: PIS        Código/Variação: 5952/2        Período: 01/02/2026 a 28/02/2026", "", "", ""}));
  // The date shown is the due date of the debit, 20/03/2026, not the February date of the entry.
  EXPECT_EQ(
      r->Linhas(10, {"RChaveLctoFis", "RDataBase", "RFornecedor", "RValor", "RImposto"}),
      (Lista{"501|20/03/2026|7  CONSULTORIA ALFA LTDA|150,00|IRRF", "503|20/03/2026|8  SERVICOS BETA S/A|15,00|IRRF",
             "501|20/03/2026|7  CONSULTORIA ALFA LTDA|65,00|PIS"}));
  // IRRF totals the accounting value and the base; PIS the value only; IRPJ has no block: a zero grand total.
  EXPECT_EQ(r->Linhas(11, {"RTexto_11", "RValorContabil_11", "RBaseCalculo_11", "RValor_11"}),
            (Lista{"*** Total do DARF IRRF|11.000,00|11.000,00|165,00", "*** Total Geral|11.000,00|11.000,00|165,00",
                   "*** Total do DARF PIS|||65,00", "*** Total Geral|||65,00", "*** Total Geral|||0,00"}));

  // Debit 1 is worth 165, yet with supplier 7 alone both totals must be 150: they add up the rows
  // that were listed and do not take the amount stored on the debit.
  r = Modelo("2", "1", "7");
  EXPECT_EQ(r->Linhas(10, {"RChaveLctoFis", "RFornecedor"}), (Lista{"501|7  CONSULTORIA ALFA LTDA"}));
  EXPECT_EQ(r->Linhas(11, {"RValor_11"}), (Lista{"150,00", "150,00"}));
}

TEST_P(WithheldTaxAssessmentList, SummaryPerCodeAndEstablishment) {
  // An empty establishment parameter lets both establishment rows of the company through, so the
  // one without entries is covered too.
  auto r = Modelo("3", "1;2;3;4;5", "", "");
  // Name and registration appear on the first line of an establishment and stay blank on its
  // further codes. The second establishment has no entries and still gets one line, "sem
  // movimento". Code 5952/2 shows the assessed 65 and leaves out the 320 not yet assessed.
  EXPECT_EQ(r->Linhas(13, {"RNomeEmpresa", "RInscrFederal_13", "RImposto_13", "RValor_13"}),
            (Lista{"ESCRITORIO TECNICO LTDA|61432198000100|1708/2|165,00", "||5952/2|65,00",
                   "ESCRITORIO TECNICO LTDA|61432198000100|sem movimento|"}));
  EXPECT_FALSE(r->Sections(8).empty());
  // Section 9 is where the other models print their RModelo caption, so the summary must not
  // produce it.
  EXPECT_TRUE(r->Sections(9).empty());
}

TEST_P(WithheldTaxAssessmentList, RefusalsBeforePrinting) {
  EXPECT_EQ(Recusa({{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/03/2026"}, {"pDataFinal", "28/02/2026"}}),
            "Data inicial deve ser inferior a data final.");
  // A party text that is not a list of codes has to end in a refusal before it becomes part of a
  // query. The check looks for the column name in the message and leaves the rest of the wording
  // free.
  const String msg = Recusa({{"pCodigoEmpresa", "1"},
                             {"pDataInicial", "01/02/2026"},
                             {"pDataFinal", "28/02/2026"},
                             {"pModelo", "2"},
                             {"pCodigoPessoa", "7; drop table PESSOA"}});
  EXPECT_NE(msg.find("CODIGOPESSOA"), String::npos) << msg;
}

// The expected texts are shared by both backends, so queries must give the same rows in the same
// order on each.
INSTANTIATE_TEST_SUITE_P(Backends, WithheldTaxAssessmentList, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

TEST(WithheldTaxAssessmentListPanel, ModelResetsTheEstablishmentAndDisablesItForTheSummary) {
  // The loader finds plug-ins through this variable, so it has to be set before Load.
  setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
  auto plugin = PluginLoader::Load("WithheldTaxAssessmentList");
  ASSERT_EQ(plugin->ClassDll()->Versao(), "[versao: 1.1.24.0]");
  TnrwReport rep;
  rep.SetLayout(ReportLayout::Load(plugin->Info().LayoutPath));
  // The plug-in and the report are declared earlier and therefore outlive the panel, whose code
  // comes from the first and which was given the address of the second.
  std::unique_ptr<TnrwBaseDll> panel(plugin->ClassDll()->Create(&rep));
  panel->DepoisConfigurar(nullptr);
  TnpqPowerParam* p = rep.GetParams();
  // The sequence enters and leaves the summary model twice, so the establishment must be enabled
  // again as well as disabled.
  for (const char* modelo : {"3", "0", "3", "1", "2"}) {
    // A value other than "1" is put back on every round; otherwise the reset could not be told
    // from a leftover of the round before.
    p->Param("pCodigoEstab")->SetValue("5-9");
    p->Param("pModelo")->SetValue(modelo);
    panel->DoParamChange(&rep, p->Param("pModelo"));
    EXPECT_EQ(p->Param("pCodigoEstab")->GetAsString(), "1") << modelo;
    EXPECT_EQ(p->Param("pCodigoEstab")->Enabled(), String(modelo) != "3") << modelo;
  }
  // Another parameter changes nothing.
  p->Param("pCodigoEstab")->SetValue("2");
  panel->DoParamChange(&rep, p->Param("pOrdenar"));
  EXPECT_EQ(p->Param("pCodigoEstab")->GetAsString(), "2");
}

}  // namespace
