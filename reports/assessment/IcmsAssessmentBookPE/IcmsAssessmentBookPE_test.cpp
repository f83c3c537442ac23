// The PE ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): each establishment on the module of its assessment model with the other operations of
// that model's ranges, an establishment of no known model, the whole of a longer period, the accounts of the
// CFOPs, the dates checked first, the leading days, the numbering of a print with terms and the headers repeated
// by code across page ends.
#include "host/data/Nutil.h"
#include "host/report/Ndialogs.h"
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Periodo;

class IcmsAssessmentBookPETest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookPETest()
      : StateBookTest("IcmsAssessmentBookPE", {"PE", "Pernambuco", "GO", "Goiás", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL RECIFE", "REC", "181234567", "3.1.1", 18}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    Operacoes({{14001, "Estorno de crédito", nullptr},
               {14010, "Outros Débitos", nullptr},
               {14020, "Por entradas", nullptr},
               {14025, "Outros Créditos", nullptr},
               {14041, "Crédito presumido", nullptr},
               {14060, "Saldo devedor", nullptr},
               {35010, "Outros Débitos", nullptr},
               {35060, "Outros Créditos", nullptr},
               {35080, "Crédito presumido SEF II", nullptr},
               {35210, "Estorno de crédito SEF II", nullptr}});
    Modelo(1, 1);
  }
  void Modelo(int estab, int tipo) {
    db->Exec("insert into OPCAOICMSPE (CODIGOEMPRESA, CODIGOESTAB, DATAICMSPE, APURAICMSPE, TIPOAPURACAO) values (1, " +
             IntToStr(estab) + ", '2025-01-01', '1', " + IntToStr(tipo) + ")");
  }
  // Another establishment of the company with January assessed and a numbering set-up.
  void Estab(int estab, const char* nome) {
    db->Exec(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, "
        "INSCRESTAD, DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, " +
        IntToStr(estab) + ", '" + nome + "', 'X', 2, '12345678000276', '1', '2020-01-01', '2100-12-31', 'PE', 1)");
    db->Exec(
        "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values "
        "(1, " +
        IntToStr(estab) + ", 1, '2026-01-01', '2026-01-31')");
    db->Exec(
        "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
        "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, " +
        IntToStr(estab) + ", 6, '0', 1, 500, 'Folha', 1, 1)");
  }
  // An ICMS line of an entry, straight into the lines the module reads.
  void LinhaEntrada(int estab, int64_t chave, int cfop, const char* data, double valor) {
    db->Exec(
        "insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
        "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
        "VALOREXVALORADICIONAL) values (1, " +
        IntToStr(chave) + ", " + IntToStr(cfop) + ", 1, 18, " + IntToStr(estab) + ", '" + data + "', " + Numero(valor) +
        ", " + Numero(valor) + ", " + Numero(valor * 0.18) + ", 0, 0, 0)");
  }
  void Item(int estab, const char* data, int codigo, double valor) {
    db->Exec("insert into TOTALICMSPE values (1, " + IntToStr(estab) + ", '" + data + "', 0, " + IntToStr(codigo) +
             ", null, " + Numero(valor) + ")");
  }
  void OutraOperacao(int estab, int codigo, const char* data, double valor) {
    db->Exec("insert into OUTRAOPERACAOICMSPE values (1, " + IntToStr(estab) + ", " + IntToStr(codigo) + ", '" + data +
             "', 1, " + Numero(valor) + ")");
  }
  // The other-operation lines of each establishment printed: "name: text|value".
  static Lista OutrasOperacoes(const booktest::BookRun& r) {
    Lista out;
    String estab;
    for (const RecordedEvent& s : r.Drawn()) {
      if (s.Number == 1) estab = s.Value("pNomeEstab");
      if (s.Number == 21) out.push_back(estab + ": " + s.Value("pTextoOut") + "|" + s.Value("pValorOut"));
    }
    return out;
  }
};

// Each establishment runs on the module of its own model and lists the other operations of that model's ranges
// under its "Outros" lines; an establishment of another model is warned and printed neither on its own figures
// nor on those of the establishment before.
TEST_P(IcmsAssessmentBookPETest, EachEstablishmentOnTheModuleOfItsModel) {
  Estab(2, "FILIAL CARUARU");
  Estab(3, "FILIAL PETROLINA");
  Modelo(2, 2);
  Modelo(3, 3);
  for (int estab = 1; estab <= 3; ++estab) {
    LinhaEntrada(estab, 10 + estab, 1102, "2026-01-10", 100);
    db->Exec(
        "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
        "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
        "VALOREXVALORADICIONAL) values (1, " +
        IntToStr(20 + estab) + ", 5102, 1, 18, " + IntToStr(estab) + ", '2026-01-20', 200, 200, 36, 0, 0, 0)");
    for (int codigo : {14025, 14010, 35060, 35010}) Item(estab, "2026-01-01", codigo, 10);
    for (int codigo : {14001, 14041, 35080, 35210}) OutraOperacao(estab, codigo, "2026-01-15", codigo / 1000);
  }
  auto r = Print(Jan());
  EXPECT_EQ(OutrasOperacoes(*r),
            (Lista{"FILIAL RECIFE: 14041 - Crédito presumido|14,00", "FILIAL RECIFE: 14001 - Estorno de crédito|14,00",
                   "FILIAL CARUARU: 35080 - Crédito presumido SEF II|35,00",
                   "FILIAL CARUARU: 35210 - Estorno de crédito SEF II|35,00"}));
  // SEF II shows its codes dotted.
  EXPECT_EQ(r->Values(9, "pCodigoCFOP"),
            (Lista{"1102", "***", "***", "5102", "***", "***", "1.102", "***", "***", "5.102", "***", "***"}));
  ASSERT_EQ(r->rep.Messages().size(), 1u);
  EXPECT_EQ(r->rep.Messages()[0].Kind, 1);
  EXPECT_NE(r->rep.Messages()[0].Text.find("Estab.: 0003"), String::npos) << r->rep.Messages()[0].Text;
  EXPECT_NE(r->rep.Messages()[0].Text.find("ICMS PE (3)"), String::npos) << r->rep.Messages()[0].Text;
  for (const String& nome : r->Values(1, "pNomeEstab")) EXPECT_NE(nome, "FILIAL PETROLINA");
}

// A quarter lists the other operations of its three months, one line per code and date; "1.102" finds the
// account of 1102 and a CFOP the table lacks prints no account; a line that differs from "Outros Créditos" in
// letter case lists nothing.
TEST_P(IcmsAssessmentBookPETest, AQuarterAndTheAccountsOfItsCFOPs) {
  db->Exec("delete from OPCAOICMSPE");
  Modelo(1, 2);
  db->Exec("delete from PERIODOAPURADOFIS");
  db->Exec(
      "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values (1, 1, "
      "1, "
      "'2026-01-01', '2026-03-31')");
  Entrada(1, "2026-01-10", 1000);
  LinhaEntrada(1, 2, 1403, "2026-02-10", 50);
  Operacoes({{35061, "Outros créditos", nullptr}});
  Item(1, "2026-01-01", 35060, 60);
  Item(1, "2026-01-01", 35061, 1);
  OutraOperacao(1, 35080, "2026-01-20", 10);
  OutraOperacao(1, 35080, "2026-02-10", 20);
  OutraOperacao(1, 35080, "2026-03-05", 30);
  OutraOperacao(1, 35080, "2026-04-01", 99);
  auto r = Print(Periodo("01/01/2026", "31/03/2026"));
  EXPECT_EQ(OutrasOperacoes(*r), (Lista{"FILIAL RECIFE: 35080 - Crédito presumido SEF II|10,00",
                                        "FILIAL RECIFE: 35080 - Crédito presumido SEF II|20,00",
                                        "FILIAL RECIFE: 35080 - Crédito presumido SEF II|30,00"}));
  Lista contas;
  for (const RecordedEvent& s : r->Sections(9))
    if (s.Value("pCodigoCFOP") != "***") contas.push_back(s.Value("pCodigoCFOP") + "|" + s.Value("pContaCtb"));
  EXPECT_EQ(contas, (Lista{"1.102|1.1.4", "1.403|"}));
}

// The range is checked before the numbering question, also unattended, in both books.
TEST_P(IcmsAssessmentBookPETest, TheRangeIsCheckedFirst) {
  Estab(9, "FILIAL GOIANIA");
  db->Exec("update ESTAB set SIGLAESTADO = 'GO' where CODIGOESTAB = 9");
  DialogService::Instance().SetMode(DialogMode::Scripted);
  const bool semUsuario = Nutil::EhCloud();
  for (const bool desatendido : {false, true})
    for (const char* livro : {"IcmsAssessmentBookPE", "IcmsAssessmentBookGO"}) {
      Nutil::SetUnattended(desatendido);
      auto r = std::make_unique<booktest::BookRun>(livro);
      try {
        booktest::Imprimir(*r, Periodo("01/02/2026", "31/01/2026", {{"pAtualizarControleLivro", "1"}}));
        ADD_FAILURE() << livro;
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "A data inicial deve ser menor que a data final!");
      }
      EXPECT_TRUE(r->rec.Sections(0).empty()) << livro;
    }
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  Nutil::SetUnattended(semUsuario);
}

// The days before the first assessed period are warned; a gap between periods is not. With terms the book is
// printed over two passes and its numbering recorded once per period.
TEST_P(IcmsAssessmentBookPETest, LeadingDaysAndTheNumberingOfAPrintWithTerms) {
  const String naoApurado = "Não foi efetuada a apuração dos impostos estaduais no período ";
  auto avisos = [&](const booktest::BookRun& r) {
    Lista out;
    for (const RunMessage& m : r.rep.Messages())
      if (m.Text.find(naoApurado) != String::npos) out.push_back(m.Text.substr(m.Text.find(naoApurado)));
    return out;
  };
  EXPECT_EQ(avisos(*Print(Periodo("01/01/2026", "31/03/2026"))), Lista{});
  db->Exec("delete from PERIODOAPURADOFIS where DATAINICIAL in ('2026-01-01', '2026-02-01')");
  db->Exec(
      "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values (1, 1, "
      "1, "
      "'2026-01-10', '2026-01-31')");
  EXPECT_EQ(avisos(*Print(Periodo("01/01/2026", "31/03/2026"))), Lista{naoApurado + "(01/01/2026 a 09/01/2026)"});

  const bool semUsuario = Nutil::EhCloud();
  Nutil::SetUnattended(true);
  auto r = Print(Periodo("01/01/2026", "31/03/2026", {{"pImprimirTermos", "1"}, {"pAtualizarControleLivro", "1"}}));
  Nutil::SetUnattended(semUsuario);
  EXPECT_EQ(r->rec.LastPass(), 2);
  EXPECT_EQ(r->Terms().size(), 2u);
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 6"), 2);
}

// A page that ends inside the movement repeats its heading and rule; inside a quadro, the quadro's title and
// rule.
TEST_P(IcmsAssessmentBookPETest, HeadersRepeatedByCodeAcrossPageEnds) {
  for (int i = 0; i < 40; ++i) {
    db->Exec(
        "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values "
        "(1, 1, " +
        IntToStr(1900 + i) + ", 'Entrada " + IntToStr(i) + "', 0, '1.1')");
    LinhaEntrada(1, 100 + i, 1900 + i, "2026-01-05", 10 + i);
  }
  for (int i = 0; i < 30; ++i) {
    Operacoes({{14061 + i, "Saldo", nullptr}});
    Item(1, "2026-01-01", 14061 + i, i);
  }
  auto r = Print(Jan(), 20);
  // What follows each page header: its first two sections, with the quadro's title.
  Lista inicios;
  const std::vector<RecordedEvent> s = r->Drawn();
  for (size_t i = 0; i + 2 < s.size(); ++i)
    if (s[i].Number == 1)
      inicios.push_back(IntToStr(s[i + 1].Number) + " " + IntToStr(s[i + 2].Number) +
                        (s[i + 1].Number == 10 ? ":" + s[i + 1].Value("pTipoResumo") : String()));
  ASSERT_GE(inicios.size(), 4u);
  EXPECT_EQ(inicios[0], "8 12");
  EXPECT_EQ(inicios[1], "8 12");
  // The balances run over two pages: both start with the title and its rule.
  EXPECT_EQ(std::count(inicios.begin(), inicios.end(), "10 12:Apuração dos Saldos"), 2);
}

TEST(IcmsAssessmentBookPEPanel, Version) {
  booktest::Painel painel("IcmsAssessmentBookPE");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.0.0.0]");
  EXPECT_EQ(painel.rep.GetParams()->Param("pEstado")->GetAsString(), "PE");
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookPETest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
