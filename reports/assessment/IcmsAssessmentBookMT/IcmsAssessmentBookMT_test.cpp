// The MT ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): the movement of the stored CFOP totals, the quadros of "cdsApuracao" with the other
// operations under their lines, the debits of the period, and the set-up check of the selection.
#include <functional>

#include "host/data/Nutil.h"
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Periodo;
using booktest::Values;

class IcmsAssessmentBookMTTest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookMTTest()
      : StateBookTest("IcmsAssessmentBookMT", {"MT", "Mato Grosso", "GO", "Goiás", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL CUIABA", "CGB", "1234567890", "3.1.1", 17}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    Opcao(1, "1");
    Operacoes({{23200, "Por saídas com débito do imposto", nullptr},
               {29705, "Outros débitos", nullptr},
               {23289, "(=) Total dos créditos", nullptr},
               {23290, "Saldo devedor", nullptr},
               {23330, "Saldo credor", nullptr},
               {23331, "(=) ICMS a recolher", nullptr}});
  }
  void Opcao(int estab, const char* apura) {
    db->Exec("insert into OPCAOICMSMT (CODIGOEMPRESA, CODIGOESTAB, DATAICMSMT, APURAICMSMT) values (1, " +
             IntToStr(estab) + ", '2020-01-01', '" + apura + "')");
  }
  // The five amounts of a CFOP in a stored period.
  void Cinco(const char* inicio, const char* fim, int cfop, double contabil, double base, double imposto) {
    const double valores[] = {contabil, base, imposto, 0, 0};
    for (int i = 0; i < 5; ++i) TotalCFOP(inicio, fim, cfop, 560 + i, valores[i]);
  }
  void Meses(std::initializer_list<std::pair<const char*, const char*>> periodos) {
    db->Exec("delete from PERIODOAPURADOFIS");
    for (const auto& [ini, fim] : periodos)
      db->Exec(String("insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) "
                      "values (1, 1, 1, '") +
               ini + "', '" + fim + "')");
  }
};

const char* const kJan[] = {"2026-01-01", "2026-01-31"};

// The stored totals of codes 560 to 564, added per 4-digit CFOP over the stored months inside the period.
TEST_P(IcmsAssessmentBookMTTest, MovementFromTheStoredCFOPTotals) {
  struct Caso {
    const char* Nome;
    std::function<void()> Dados;
    Values Valores;
    Lista Bandas;
  } casos[] = {
      {"a CFOP with a complement falls into its 4-digit CFOP",
       [&] {
         Cinco(kJan[0], kJan[1], 5102, 1000, 1000, 170);
         Cinco(kJan[0], kJan[1], 51021, 500, 500, 85);
       },
       booktest::Jan(),
       {"5102|Venda de mercadoria|3.1.1|1.500,00|1.500,00|255,00", "***|Total No Estado||1.500,00|1.500,00|255,00",
        "***|Total Geral Saídas||1.500,00|1.500,00|255,00"}},
      {"tax types 1 and 3 are summed, others not read; a code outside 560 to 564 changes nothing",
       [&] {
         TotalCFOP(kJan[0], kJan[1], 5102, 560, 100, 1);
         TotalCFOP(kJan[0], kJan[1], 5102, 560, 50, 3);
         TotalCFOP(kJan[0], kJan[1], 5102, 560, 999, 2);
         TotalCFOP(kJan[0], kJan[1], 5102, 565, 777);
       },
       booktest::Jan(),
       {"5102|Venda de mercadoria|3.1.1|150,00|0,00|0,00", "***|Total No Estado||150,00|0,00|0,00",
        "***|Total Geral Saídas||150,00|0,00|0,00"}},
      {"a CFOP missing from the CFOP table prints without description or account",
       [&] { TotalCFOP(kJan[0], kJan[1], 5949, 560, 10); },
       booktest::Jan(),
       {"5949|||10,00|0,00|0,00", "***|Total No Estado||10,00|0,00|0,00", "***|Total Geral Saídas||10,00|0,00|0,00"}},
      {"a period clipped to an activity from the 10th sees its month's totals",
       [&] {
         db->Exec("update ESTAB set DATAINICIOATIV = '2026-01-10'");
         TotalCFOP(kJan[0], kJan[1], 1102, 560, 40);
       },
       booktest::Jan(),
       {"1102|Compra para comercialização|1.1.4|40,00|0,00|0,00", "***|Total No Estado||40,00|0,00|0,00",
        "***|Total Geral Entradas||40,00|0,00|0,00"}},
      {"two stored months inside one quarterly period are added, not the later one kept",
       [&] {
         Meses({{"2026-01-01", "2026-03-31"}});
         TotalCFOP(kJan[0], kJan[1], 5102, 560, 100);
         TotalCFOP("2026-02-01", "2026-02-28", 5102, 560, 50);
         TotalCFOP("2026-04-01", "2026-04-30", 5102, 560, 7);
       },
       Periodo("01/01/2026", "31/03/2026"),
       {"5102|Venda de mercadoria|3.1.1|150,00|0,00|0,00", "***|Total No Estado||150,00|0,00|0,00",
        "***|Total Geral Saídas||150,00|0,00|0,00"}},
      {"the last period, printed whole after the report's end, prints its movement",
       [&] { TotalCFOP(kJan[0], kJan[1], 5102, 560, 30); },
       Periodo("01/01/2026", "15/01/2026"),
       {"5102|Venda de mercadoria|3.1.1|30,00|0,00|0,00", "***|Total No Estado||30,00|0,00|0,00",
        "***|Total Geral Saídas||30,00|0,00|0,00"}},
  };
  for (Caso& c : casos) {
    db->Exec("delete from TOTALCFOP");
    db->Exec("update ESTAB set DATAINICIOATIV = '2020-01-01'");
    Meses({{"2026-01-01", "2026-01-31"}, {"2026-02-01", "2026-02-28"}, {"2026-03-01", "2026-03-31"}});
    c.Dados();
    auto r = Print(c.Valores);
    EXPECT_EQ(r->Bandas(), c.Bandas) << c.Nome;
    EXPECT_EQ(r->PaginasMovimento().front().find("sem"), String::npos) << c.Nome;
  }
}

// The pages of the movement by "pImprimirMovimento": entries and exits each present or not.
TEST_P(IcmsAssessmentBookMTTest, MovementPagesByPrintMode) {
  const String es = "8:E N T R A D A S / S A Í D A S", e = "8:E N T R A D A S", s = "8:S A Í D A S";
  struct Caso {
    const char* Modo;
    bool Entradas, Saidas;
    Lista Paginas;
  } casos[] = {
      {"1", true, false, {e + " 14 9:1102 9:*** 9:*** 21"}},
      {"1", false, true, {s + " 14 9:5102 9:*** 9:*** 21"}},
      {"1", false, false, {e + " sem 21", s + " sem 21"}},
      {"2", true, false, {es + " 14 9:1102 9:*** 9:*** 21"}},
      {"2", false, true, {es + " 14 9:5102 9:*** 9:*** 21"}},
      {"2", false, false, {es + " sem 21", "21"}},  // the exits' rule, on a page of its own
      {"2", true, true, {es + " 14 9:1102 9:*** 9:*** " + es + " 14 9:5102 9:*** 9:*** 21"}},
  };
  Total(1, 0, 23200, 1);  // a quadro after the movement
  for (const Caso& c : casos) {
    db->Exec("delete from TOTALCFOP");
    if (c.Entradas) TotalCFOP(kJan[0], kJan[1], 1102, 560, 1000);
    if (c.Saidas) TotalCFOP(kJan[0], kJan[1], 5102, 560, 2000);
    auto r = Print(booktest::Jan({{"pImprimirMovimento", c.Modo}}));
    EXPECT_EQ(r->PaginasMovimento(), c.Paginas) << "modo " << c.Modo << " " << c.Entradas << c.Saidas;
  }
}

// Title rows (null value) open the quadros; 23290 to 23330 go to the auxiliary column; the other operations of
// the period's own codes print under their line, indented by eight blanks, an empty observation as blanks alone.
TEST_P(IcmsAssessmentBookMTTest, QuadrosWithTheirTitleRowsAndOtherOperations) {
  for (const auto& [codigo, valor] : std::vector<std::pair<int, double>>{
           {23200, 1000}, {29705, 60}, {23289, 500}, {23290, 560}, {23330, 0}, {23331, 560}})
    Total(1, 0, codigo, valor);
  const String tabela = "OUTRAOPERACAOICMSMT";
  OutraOperacao(tabela, 29705, "2026-01-10", 1, 45, "Diferencial de alíquota");
  OutraOperacao(tabela, 29705, "2026-01-12", 2, 15, nullptr);
  OutraOperacao(tabela, 29705, "2026-02-10", 3, 99, "Fevereiro");     // another period
  OutraOperacao(tabela, 23200, "2026-01-10", 4, 99, "Outro código");  // not one of the book's codes
  auto r = Print(booktest::Jan());
  EXPECT_EQ(
      r->Quadros(),
      (Lista{"10:DÉBITO DO IMPOSTO", "Descrição||Valor", "Por saídas com débito do imposto||1.000,00",
             "Outros débitos||60,00", "        Diferencial de alíquota|45,00|", "        |15,00|",
             "10:CRÉDITO DO IMPOSTO", "Descrição||Valor", "(=) Total dos créditos||500,00", "10:APURAÇÃO DOS SALDOS",
             "Descrição||Valor", "Saldo devedor|560,00|", "Saldo credor|0,00|", "(=) ICMS a recolher||560,00"}));
  // The rules: under each title, and once after the last line of the cursor.
  EXPECT_EQ(r->Sections(12).size(), 4u);
}

// The debits of each period's own dates under the book's origin key, by due date; an empty list is a rule alone.
TEST_P(IcmsAssessmentBookMTTest, StateDebitsOfEachPeriod) {
  DebitoEstadual("2026-01-31", 1, 1, 1, "FI-ICMSMTFIEF", 20, "2026-02-20");
  DebitoEstadual("2026-01-31", 2, 13, 1, "FI-ICMSMTFIEF", 10, "2026-02-09");
  DebitoEstadual("2026-01-31", 3, 1, 1, "MT", 99, "2026-02-20");
  DebitoEstadual("2026-02-28", 1, 1, 1, "FI-ICMSMTFIEF", 30, "2026-03-20");
  auto r = Print(Periodo("01/01/2026", "31/03/2026"));
  EXPECT_EQ(r->Values(20, "pNumero"), (Lista{"13", "1", "1"}));
  EXPECT_EQ(r->Values(20, "pData"), (Lista{"09/02/2026", "20/02/2026", "20/03/2026"}));
  EXPECT_EQ(r->Values(20, "etiDebitosValorLinha"), (Lista{"10,00", "20,00", "30,00"}));
  EXPECT_EQ(r->Sections(19).size(), 2u);
}

// One establishment of the selection not set up for ICMS/MT refuses the whole print, after the dates are checked
// and before the question: nothing is asked, printed or recorded.
TEST_P(IcmsAssessmentBookMTTest, AnEstablishmentNotSetUpRefusesTheWholeSelection) {
  for (int estab : {2, 3}) {
    db->Exec(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, "
        "INSCRESTAD, DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, " +
        IntToStr(estab) + ", 'FILIAL " + IntToStr(estab) +
        "', 'F', 2, '12345678000195', '1', '2020-01-01', '2100-12-31', 'MT', 1)");
  }
  Opcao(2, "0");
  Opcao(3, "1");
  DialogService::Instance().SetMode(DialogMode::Scripted);
  const bool semUsuario = Nutil::EhCloud();
  Nutil::SetUnattended(false);
  const struct {
    const char *Inicio, *Mensagem;
  } casos[] = {{"01/02/2026", "A data inicial deve ser inferior a data final."},
               {"01/01/2026", "Estabelecimento FILIAL 2, não está configurada para apurar ICMS/MT!"}};
  for (const auto& c : casos) {
    auto r = std::make_unique<booktest::BookRun>(FBook);
    try {
      booktest::Imprimir(*r, Periodo(c.Inicio, "31/01/2026",
                                     {{"pEstado", "MT"}, {"pAtualizarControleLivro", "1"}, {"pImprimirTermos", "1"}}));
      ADD_FAILURE() << c.Mensagem;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem);
    }
    EXPECT_TRUE(r->rec.Sections(0).empty()) << c.Mensagem;
  }
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO"), 0);
  Nutil::SetUnattended(semUsuario);
}

// The set-up check walks every establishment; the terms still print each establishment's own activity dates.
TEST_P(IcmsAssessmentBookMTTest, TermsOfEachEstablishmentAfterTheSetUpCheck) {
  db->Exec("update ESTAB set DATAINICIOATIV = '2026-01-10' where CODIGOESTAB = 1");
  db->Exec(
      "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, "
      "DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 2, 'FILIAL RONDONOPOLIS', 'ROO', 2, "
      "'12345678000276', '2', '2020-01-01', '2100-12-31', 'MT', 1);"
      "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
      "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, 2, 6, '0', 1, 500, 'Folha', 1, "
      "1);"
      "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values (1, 2, "
      "1, '2026-01-01', '2026-01-31')");
  Opcao(2, "1");
  auto r = Print(booktest::Jan({{"pImprimirTermos", "1"}}));
  const Lista termos = r->Terms();
  ASSERT_EQ(termos.size(), 4u);
  EXPECT_NE(termos[0].find("a partir de 10/01/2026"), String::npos) << termos[0];
  EXPECT_NE(termos[1].find("no período de 10/01/2026 a 31/01/2026"), String::npos) << termos[1];
  EXPECT_NE(termos[2].find("a partir de 01/01/2026"), String::npos) << termos[2];
  EXPECT_NE(termos[3].find("no período de 01/01/2026 a 31/01/2026"), String::npos) << termos[3];
}

TEST(IcmsAssessmentBookMTPanel, Version) {
  booktest::Painel painel("IcmsAssessmentBookMT");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.1.99.0]");
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookMTTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
