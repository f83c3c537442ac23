// The PB ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): the quadros with their numbered lines and the other operations under them, the state
// debits, and the lines printed handed to the report's main data set.
#include <algorithm>

#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Periodo;

class IcmsAssessmentBookPBTest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookPBTest()
      : StateBookTest("IcmsAssessmentBookPB", {"PB", "Paraíba", "RN", "Rio Grande do Norte", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL JOAO PESSOA", "JPA", "161234567", "3.1.1", 18}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    Operacoes({{22500, "Por saídas", nullptr},
               {22547, "Outros débitos", nullptr},
               {22549, "(=) Total dos débitos", nullptr},
               {22610, "Outros créditos", nullptr},
               {22640, "(=) Saldo devedor", nullptr},
               {22645, "(-) Deduções", nullptr},
               {22650, "(=) ICMS a recolher", nullptr},
               {22655, "(=) Saldo credor", nullptr},
               {22660, "ICMS ST a recolher", nullptr},
               {22665, "Diferencial de alíquota", nullptr},
               {22670, "(=) Total a recolher", nullptr}});
  }
  void OutraOperacao(int codigo, const char* data, const char* observacao, double valor) {
    db->Exec("insert into OUTRAOPERACAOICMSPB values (1, 1, " + IntToStr(codigo) + ", '" + data + "', 1, " +
             (observacao ? "'" + String(observacao) + "'" : String("null")) + ", " + Numero(valor) + ")");
  }
  void Debito(const char* data, int seq, double valor) {
    db->Exec(String("insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, "
                    "VARIACAOIMPOSTO, ORIGEMDADO, CHAVEORIGEM, FORMADEBITO, VALORDEBITO) values (1, 1, '") +
             data + "', " + IntToStr(seq) + ", 1, 1, 1, 'PB', 1, " + Numero(valor) + ")");
  }
  // The quadros' sections from the first title on: "10:title", then "text|auxiliary|value".
  static Lista Quadros(const booktest::BookRun& r) {
    Lista out;
    bool dentro = false;
    for (const RecordedEvent& s : r.Drawn()) {
      if (s.Number == 10) {
        dentro = true;
        out.push_back("10:" + s.Value("pTipoResumo"));
      }
      if (dentro && s.Number == 11)
        out.push_back(s.Value("pTexto") + "|" + s.Value("pAuxiliar") + "|" + s.Value("pValor"));
      if (dentro && s.Number == 12) out.push_back("12");
    }
    return out;
  }
  // The main data set's rows, every column joined.
  static Lista Dados(const booktest::BookRun& r) {
    Lista out;
    TnClientDataSet* ds = r.rep.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      String linha;
      for (int i = 0; i < ds->FieldCount(); ++i) linha += (i ? "|" : "") + ds->Fields(i)->AsString();
      out.push_back(linha);
    }
    return out;
  }
};

// Numbered lines, each followed by the other operations typed for it: 22547 lists 22530 to 22545, 22610 lists
// 22550 to 22575 and 22580 to 22605, any other its own code; a row without observation and the code 22645 are
// never read; a quadro without rows prints nothing.
TEST_P(IcmsAssessmentBookPBTest, QuadrosWithTheOtherOperationsUnderTheirLines) {
  Total(1, 0, 22500, 1000);
  Total(1, 0, 22547, 70);
  Total(1, 0, 22549, 1070);
  Total(1, 0, 22610, 40);
  int n = 0;
  for (int codigo : {22640, 22645, 22650, 22655, 22660, 22665, 22670}) Total(1, 0, codigo, ++n * 10);
  OutraOperacao(22535, "2026-01-05", "Mercadoria avariada", 30);
  OutraOperacao(22540, "2026-01-06", nullptr, 20);
  OutraOperacao(22545, "2026-01-07", "Bem do ativo", 20);
  OutraOperacao(22555, "2026-01-08", "Crédito presumido", 25);
  OutraOperacao(22590, "2026-01-09", "Ativo permanente", 15);
  OutraOperacao(22578, "2026-01-09", "Entre as faixas", 1);
  OutraOperacao(22645, "2026-01-10", "Nunca lida", 5);
  OutraOperacao(22650, "2026-01-11", "DAR recolhido", 7);
  OutraOperacao(22535, "2026-02-05", "De fevereiro", 99);
  auto r = Print(Jan());
  EXPECT_EQ(Quadros(*r), (Lista{"10:Débito do Imposto",
                                "Descrição||Valor",
                                "12",
                                "001 - Por saídas||1.000,00",
                                "002 - Outros débitos||70,00",
                                "    Mercadoria avariada|30,00|",
                                "    Bem do ativo|20,00|",
                                "003 - (=) Total dos débitos||1.070,00",
                                "12",
                                "10:Crédito do Imposto",
                                "Descrição||Valor",
                                "12",
                                "001 - Outros créditos||40,00",
                                "    Crédito presumido|25,00|",
                                "    Ativo permanente|15,00|",
                                "12",
                                "10:ICMS no Período",
                                "Descrição||Valor",
                                "12",
                                "001 - (=) Saldo devedor||10,00",
                                "002 - (-) Deduções||20,00",
                                "003 - (=) ICMS a recolher||30,00",
                                "    DAR recolhido|7,00|",
                                "004 - (=) Saldo credor||40,00",
                                "005 - ICMS ST a recolher||50,00",
                                "006 - Diferencial de alíquota||60,00",
                                "007 - (=) Total a recolher||70,00",
                                "12"}));
  // No state debit: the closing rule alone.
  EXPECT_TRUE(r->Sections(19).empty());

  // The debits: their title, and again once under the next page header.
  for (int seq = 1; seq <= 40; ++seq) Debito("2026-01-31", seq, seq);
  r = Print(Jan(), 30);
  ASSERT_EQ(r->Sections(20).size(), 40u);
  EXPECT_EQ(r->Sections(20).front().Value("pNumero"), "1");
  EXPECT_EQ(r->Sections(19).size(), 2u);
}

// Without terms the main data set ends holding the printed lines in print order; with terms the same lines once,
// from the drawing pass; a period without movement and the quadros' titles add nothing.
TEST_P(IcmsAssessmentBookPBTest, PrintedLinesReplaceTheEstablishmentsOfTheMainDataSet) {
  Entrada(1, "2026-01-10", 1000);
  Saida(2, "2026-01-20", 2000);
  Total(1, 0, 22500, 360);
  Total(1, 0, 22610, 40);
  const Lista linhas = {"ENTRADA|1.1.4|1102|Compra para comercialização|1000|1000|180|0|0",
                        "ENTRADA||***|Total No Estado|1000|1000|180|0|0",
                        "ENTRADA||***|Total Geral Entradas|1000|1000|180|0|0",
                        "SAÍDA|3.1.1|5102|Venda de mercadoria|2000|2000|360|0|0",
                        "SAÍDA||***|Total No Estado|2000|2000|360|0|0",
                        "SAÍDA||***|Total Geral Saídas|2000|2000|360|0|0",
                        "Débito do Imposto|1|22500|Por saídas|0|0|360|0|0",
                        "Crédito do Imposto|1|22610|Outros créditos|0|0|40|0|0"};
  auto r = Print(Periodo("01/01/2026", "28/02/2026"));
  TnClientDataSet* main = r->rep.DataSet();
  std::vector<String> colunas;
  for (int i = 0; i < main->FieldCount(); ++i) colunas.push_back(main->Fields(i)->FieldName());
  EXPECT_EQ(colunas, (std::vector<String>{"TIPO_REGISTRO", "COD_CONTABIL", "COD_FISCAL", "NATUREZA", "VALOR_CONTABIL",
                                          "BASE_CALCULO", "IMPOSTO_CRED_DEB", "ISENTAS_NTRIB", "OUTRAS"}));
  EXPECT_EQ(Dados(*r), linhas);
  // February printed its page without movement.
  EXPECT_FALSE(r->Sections(13).empty());

  r = Print(Periodo("01/01/2026", "28/02/2026", {{"pImprimirTermos", "1"}, {"pAtualizarControleLivro", "1"}}));
  EXPECT_EQ(r->rec.LastPass(), 2);
  EXPECT_EQ(Dados(*r), linhas);
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 6"), 2);
}

// A print that fails on its way hands over the lines it kept, and still fails.
TEST_P(IcmsAssessmentBookPBTest, AFailedPrintHandsOverTheLinesKeptSoFar) {
  Saida(1, "2026-01-20", 2000);
  Debito("2026-01-31", 1, 360);
  auto r = std::make_unique<booktest::BookRun>(FBook);
  ReportLayout layout = booktest::CarregarLayout(*r->plugin);
  layout.Sections.erase(std::remove_if(layout.Sections.begin(), layout.Sections.end(),
                                       [](const LayoutSection& s) { return s.Number == 19; }),
                        layout.Sections.end());
  EXPECT_THROW(booktest::ImprimirLayout(*r, layout, Jan({{"pEstado", "PB"}})), Exception);
  EXPECT_EQ(Dados(*r),
            (Lista{"SAÍDA|3.1.1|5102|Venda de mercadoria|2000|2000|360|0|0",
                   "SAÍDA||***|Total No Estado|2000|2000|360|0|0", "SAÍDA||***|Total Geral Saídas|2000|2000|360|0|0"}));
}

// Entries and exits on the same pages: the exits' heading in place only under entries of the period.
TEST_P(IcmsAssessmentBookPBTest, ExitsHeadingUnderTheEntries) {
  Total(1, 0, 22500, 360);
  Saida(1, "2026-01-20", 2000);
  auto r = Print(Jan({{"pImprimirMovimento", "2"}}));
  EXPECT_EQ(r->Sections(8).size(), 1u);  // the page header's
  Entrada(2, "2026-01-10", 1000);
  r = Print(Jan({{"pImprimirMovimento", "2"}}));
  EXPECT_EQ(r->Sections(8).size(), 2u);
  // The entries' closing rule only with each side on its own pages; the exits' always.
  EXPECT_EQ(r->Sections(21).size(), 2u);  // the exits' and the empty debits'
  r = Print(Jan({{"pImprimirMovimento", "1"}}));
  EXPECT_EQ(r->Sections(21).size(), 3u);
}

TEST(IcmsAssessmentBookPBPanel, Version) {
  booktest::Painel painel("IcmsAssessmentBookPB");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.1.88.0]");
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookPBTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
