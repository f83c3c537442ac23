// The BA ICMS assessment book on a small fixture database (SQLite, and PostgreSQL when FISREP_TEST_PG is set): the
// movement merged over the sub-periods of a period that crosses a year, its lines gathered by the first four
// characters of the code, the quadros picked by ranges of operations with the observations under their lines,
// the ICMS to pay and the wrap of the ST lines.
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Periodo;

class IcmsAssessmentBookBATest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookBATest()
      : StateBookTest("IcmsAssessmentBookBA", {"BA", "Bahia", "SE", "Sergipe", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL SALVADOR", "SSA", "1234567890", "3.1.1", 20}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(
        "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values "
        "(1, 1, 6102, 'Venda para outro estado', 0, '3.1.2')");
  }
  // December 2025 and January 2026 assessed as one period: one sub-period in each year.
  void PeriodoEntreAnos() {
    db->Exec("delete from PERIODOAPURADOFIS");
    db->Exec(
        "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values (1, 1, "
        "1, '2025-12-01', '2026-01-31')");
  }
};

// The later sub-period's amounts go into the earlier's lines; its own CFOPs are added with their descriptions;
// an account it gives as zero keeps the earlier one.
TEST_P(IcmsAssessmentBookBATest, MovementMergedOverTheSubPeriodsOfAPeriodAcrossAYear) {
  PeriodoEntreAnos();
  Saida(1, "2025-12-10", 100);
  Saida(2, "2026-01-10", 50);
  db->Exec("update LCTOFISSAICFOP set CONTACTBLIVRO = '0' where CHAVELCTOFISSAI = 2");
  Saida(3, "2026-01-15", 70, 6102);
  auto r = Print(Periodo("01/12/2025", "31/01/2026"));
  EXPECT_EQ(r->Bandas(),
            (Lista{"5102|Venda de mercadoria|3.1.1|150,00|150,00|30,00", "***|Total No Estado||150,00|150,00|30,00",
                   "6102|Venda para outro estado|3.1.2|70,00|70,00|14,00", "***|Total Outro Estado||70,00|70,00|14,00",
                   "***|Total Geral Saídas||220,00|220,00|44,00"}));

  // Two codes with a complement and the same four characters make one line, showing the last code.
  db->Exec("delete from LCTOFISSAICFOP");
  db->Exec("delete from LCTOFISSAI");
  Saida(4, "2026-01-05", 10, 5102001);
  Saida(5, "2026-01-06", 20, 5102002);
  r = Print(Periodo("01/12/2025", "31/01/2026"));
  EXPECT_EQ(r->Bandas(), (Lista{"5102002|Venda de mercadoria||30,00|30,00|6,00",
                                "***|Total No Estado||30,00|30,00|6,00", "***|Total Geral Saídas||30,00|30,00|6,00"}));
}

// The credit quadro before the debit one, a range without items not printed at all; the observations of the
// clipped period under their line, in the auxiliary column; the ICMS to pay with the tax's variation.
TEST_P(IcmsAssessmentBookBATest, QuadrosByRangeWithTheirObservations) {
  db->Exec("update ESTAB set DATAINICIOATIV = '2026-01-10'");
  Operacoes({{30050, "Por saídas com débito do imposto", nullptr},
             {30075, "Por entradas com crédito do imposto", nullptr},
             {30080, "Outros créditos", nullptr},
             {30105, "(=) Saldo devedor", nullptr}});
  Total(1, 0, 30105, 60);
  Total(1, 0, 30080, 40);
  Total(1, 0, 30075, 100);
  const String tabela = "OUTRAOPERACAOICMSBA";
  OutraOperacao(tabela, 30080, "2026-01-10", 1, 25, "Crédito transferido");
  OutraOperacao(tabela, 30080, "2026-01-11", 2, 15, "Crédito de frete");
  OutraOperacao(tabela, 30080, "2026-01-12", 3, 9, nullptr);               // no observation
  OutraOperacao(tabela, 30080, "2026-01-05", 4, 7, "Antes da atividade");  // outside the clipped period
  OutraOperacao(tabela, 30130, "2026-01-12", 5, 3, "Fora das operações");  // outside 30050 to 30120
  DebitoEstadual("2026-01-31", 1, 1, 2, "BA", 60, "2026-02-09");
  auto r = Print(booktest::Jan());
  EXPECT_EQ(r->Quadros(),
            (Lista{"10:Crédito do Imposto", "Descrição||Valor", "001 - Por entradas com crédito do imposto||100,00",
                   "002 - Outros créditos||40,00", "    Crédito transferido|25,00|", "    Crédito de frete|15,00|",
                   "10:Saldos Apurados", "Descrição||Valor", "003 - (=) Saldo devedor||60,00"}));
  EXPECT_EQ(r->Values(20, "pNumero"), Lista{"1 - 2"});
  EXPECT_EQ(r->Values(20, "pValorInf"), Lista{"60,00"});
}

// An ST line is passed to the wrap when its text with its line break is longer than 60 characters: 59 are
// wrapped (here to a label of 50), 58 are not.
TEST_P(IcmsAssessmentBookBATest, STLinesWrapFrom59Characters) {
  const String a = String(44, 'a') + " " + String(9, 'b'), c = String(44, 'c') + " " + String(8, 'd');
  db->Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values (1011, '" + a +
           "', 0), (1012, '" + c + "', 0)");
  db->Exec(
      "insert into TOTALSUBTRIBUT values (1, 1, '2026-01-01', 'BA', 1011, 7), (1, 1, '2026-01-01', 'BA', 1012, 8)");
  auto r = std::make_unique<booktest::BookRun>(FBook);
  ReportLayout layout = booktest::CarregarLayout(*r->plugin);
  for (LayoutObjectDef& o : layout.Objects)
    if (o.Name == "pTexto") o.Width = 50;
  booktest::ImprimirLayout(*r, layout, booktest::Jan({{"pEstado", "BA"}}));
  EXPECT_EQ(r->Quadros(), (Lista{"10:ICMS - SUBSTITUIÇÃO TRIBUTÁRIA NO ESTADO", "01 - " + String(44, 'a') + "||7,00",
                                 String(9, 'b') + "||", "02 - " + c + "||8,00"}));
}

TEST(IcmsAssessmentBookBAPanel, Version) {
  booktest::Painel painel("IcmsAssessmentBookBA");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.1.99.0]");
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookBATest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
