// The DF ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): the run over establishments and assessed periods, the recording question, the terms
// of each establishment, the movement's pages, the ST and DIFAL/FCP pages, the DF quadros with their adjustment
// lines and the state debits.
#include "host/data/Nutil.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/rtl/DateUtils.h"
#include "reports/assessment/common/testing/BookFixture.h"

namespace {

using booktest::Lista;
using booktest::Periodo;
using booktest::Values;

const char* const kPrefixo = "Empresa: 0001 ALVORADA FERRAGENS LTDA - Estab.: 0001 BSB : ";
const char* const kNaoApurado = "Não foi efetuada a apuração dos impostos estaduais no período ";

class IcmsAssessmentBookDFTest : public booktest::StateBookTest {
 protected:
  IcmsAssessmentBookDFTest()
      : StateBookTest("IcmsAssessmentBookDF", {"DF", "Distrito Federal", "GO", "Goiás", "ALVORADA FERRAGENS LTDA",
                                               "FILIAL BRASILIA", "BSB", "0712345600110", "3.1.1", 20}) {}
  void SetUp() override {
    StateBookTest::SetUp();
    if (IsSkipped()) return;
    Operacoes({{38400, "Por saídas com débito do imposto", nullptr},
               {38405, "Outros débitos", nullptr},
               {38409, "(=) Total dos débitos", nullptr},
               {38415, "Por entradas com crédito do imposto", nullptr},
               {38430, "(-) Deduções", nullptr},
               {38480, "ICMS a recolher", nullptr},
               {38010, "Estorno de crédito", "D"},
               {38520, "Débito de período anterior", "D"},
               {38160, "Dedução de incentivo", "X"},
               {38190, "Dedução de complemento", "X"},
               {38200, "Dedução apurada", "X"},
               {38600, "Fora dos quadros", "Z"},
               {1010, "ICMS ST retido", nullptr},
               {1020, "Base de cálculo da ST", nullptr},
               {1100, "DIFAL devido", nullptr},
               {1101, "FCP devido", nullptr},
               {1120, "Base da DIFAL", nullptr}});
    for (const int codigo : {38010, 38520, 38160, 38190, 38200, 38600})
      db->Exec("insert into OPERACAOFISAJUSTE values (" + IntToStr(codigo) + ", '2020-01-01', '2099-12-31', 99, 'DF" +
               IntToStr(codigo - 38000) + "')");
  }

  void Regime(const char* data, int regime) {
    db->Exec(String("insert into OPCAOICMSDF (CODIGOEMPRESA, CODIGOESTAB, DATAICMSDF, APURAICMSDF, REGIMEAPURACAO) "
                    "values (1, 1, '") +
             data + "', '1', " + IntToStr(regime) + ")");
  }
  // A second establishment of DF, with its book and the assessed months given.
  void Estab2(const char* inicioAtividade, std::initializer_list<int> meses) {
    db->Exec(String("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, "
                    "INSCRFEDERAL, INSCRESTAD, DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, "
                    "2, 'FILIAL TAGUATINGA', 'TAG', 2, '12345678000276', '0712345600200', '") +
             inicioAtividade +
             "', '2100-12-31', 'DF', 1);"
             "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
             "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, 2, 6, '0', 1, 500, "
             "'Folha', 1, 1);");
    for (int m : meses)
      db->Exec(
          "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) "
          "values (1, 2, 1, '2026-0" +
          IntToStr(m) + "-01', '2026-0" + IntToStr(m) + "-" + (m == 2 ? "28" : "31") + "')");
  }
  void SubTribut(const char* uf, int codigo, double valor) {
    db->Exec(String("insert into TOTALSUBTRIBUT values (1, 1, '2026-01-01', '") + uf + "', " + IntToStr(codigo) + ", " +
             Numero(valor) + ")");
  }
  void Difal(const char* uf, int codigo, double valor) {
    db->Exec(String("insert into TOTALDIFALFCP values (1, 1, '2026-01-01', '2026-01-31', '") + uf + "', " +
             IntToStr(codigo) + ", " + Numero(valor) + ")");
  }
  void Debito(const char* data, int seq, int imposto, double valor) {
    db->Exec(String("insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, "
                    "VARIACAOIMPOSTO, ORIGEMDADO, CHAVEORIGEM, FORMADEBITO, VALORDEBITO) values (1, 1, '") +
             data + "', " + IntToStr(seq) + ", " + IntToStr(imposto) + ", 1, 1, 'DF', 1, " + Numero(valor) + ")");
  }
  void ClearDocuments() {
    for (const char* t : {"LCTOFISENTCFOP", "LCTOFISENT", "LCTOFISSAICFOP", "LCTOFISSAI"})
      db->Exec(String("delete from ") + t);
  }
  static Lista Mensagens(const booktest::BookRun& r) {
    Lista out;
    for (const RunMessage& m : r.rep.Messages()) out.push_back(m.Text);
    return out;
  }
  // The first day of every period printed, in order.
  static Lista PeriodosImpressos(const booktest::BookRun& r) {
    Lista out;
    for (const RecordedEvent& h : r.Sections(1))
      if (out.empty() || out.back() != h.Value("pDataPeriodoIni")) out.push_back(h.Value("pDataPeriodoIni"));
    return out;
  }
  static bool Contem(const Lista& l, const String& texto) {
    return std::any_of(l.begin(), l.end(), [&](const String& s) { return s.find(texto) != String::npos; });
  }
};

// --- Run ---

// Periods chosen by their start in the range; only the days after the last one are warned; an establishment
// without any period gets one warning and nothing else, not even a term.
TEST_P(IcmsAssessmentBookDFTest, WalksTheAssessedPeriodsOfEachEstablishment) {
  db->Exec("delete from PERIODOAPURADOFIS where DATAINICIAL = '2026-02-01'");
  Estab2("2020-01-01", {});
  auto r = Print(Periodo("01/01/2026", "30/04/2026", {{"pImprimirTermos", "1"}}));
  EXPECT_EQ(PeriodosImpressos(*r), (Lista{"01/01/2026", "01/03/2026"}));
  for (const RecordedEvent& h : r->Sections(1)) EXPECT_EQ(h.Value("pNomeEstab"), "FILIAL BRASILIA");
  EXPECT_EQ(Mensagens(*r), (Lista{String(kPrefixo) + kNaoApurado + "(01/04/2026 a 30/04/2026)",
                                  "Empresa: 0001 ALVORADA FERRAGENS LTDA - Estab.: 0002 TAG : " + String(kNaoApurado) +
                                      "(01/01/2026 a 30/04/2026)"}));
  EXPECT_EQ(r->Terms().size(), 2u);

  // Without a numbering set-up the warning follows every period printed.
  db->Exec("delete from CONTROLELIVRO");
  r = Print(Periodo("01/01/2026", "30/04/2026", {{"pCodigoEstab", "1"}}));
  const String semNumeracao =
      String(kPrefixo) + "Não foi encontrada a implantação da numeração das páginas para este livro.";
  EXPECT_EQ(Mensagens(*r),
            (Lista{semNumeracao, semNumeracao, String(kPrefixo) + kNaoApurado + "(01/04/2026 a 30/04/2026)"}));
}

TEST_P(IcmsAssessmentBookDFTest, DatesAreCheckedBeforeTheQuestionAndAnyOutput) {
  DialogService::Instance().SetMode(DialogMode::Scripted);
  const bool semUsuario = Nutil::EhCloud();
  Nutil::SetUnattended(false);
  const struct {
    const char *Inicio, *Fim, *Mensagem;
  } casos[] = {{"01/02/2026", "31/01/2026", "A data inicial deve ser inferior a data final."},
               {"31/02/2026", "31/03/2026", "Parâmetro pDataInicial: data inválida \"31/02/2026\""},
               {"01/01/2026", "março", "Parâmetro pDataFinal: data inválida \"março\""}};
  for (const auto& c : casos) {
    auto r = std::make_unique<booktest::BookRun>(FBook);
    try {
      booktest::Imprimir(*r, Periodo(c.Inicio, c.Fim, {{"pEstado", "DF"}, {"pAtualizarControleLivro", "1"}}));
      ADD_FAILURE() << c.Mensagem;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem);
    }
    EXPECT_TRUE(r->rec.Sections(0).empty()) << c.Mensagem;
  }
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  Nutil::SetUnattended(semUsuario);
}

// Refused, nothing is printed or recorded; unattended, no question and one record of the print's numbering,
// made in the drawing pass of a print with terms.
TEST_P(IcmsAssessmentBookDFTest, RecordingIsAskedUnlessUnattended) {
  Estab2("2020-01-01", {1});
  const bool semUsuario = Nutil::EhCloud();
  const Values v = Periodo("01/01/2026", "31/01/2026", {{"pAtualizarControleLivro", "1"}, {"pImprimirTermos", "1"}});
  DialogService::Instance().SetMode(DialogMode::Scripted);
  DialogService::Instance().QueueAnswers({"Não"});
  Nutil::SetUnattended(false);
  auto recusado = Print(v);
  EXPECT_TRUE(recusado->rec.Sections(0).empty());
  ASSERT_EQ(DialogService::Instance().Asked().size(), 1u);
  ASSERT_EQ(recusado->rep.Messages().size(), 1u);
  EXPECT_EQ(recusado->rep.Messages()[0].Kind, 0);
  EXPECT_EQ(recusado->rep.Messages()[0].Text, "A impressão foi cancelada pelo usuário.");
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO"), 0);

  DialogService::Instance().Reset();
  Nutil::SetUnattended(true);
  auto r = Print(v);
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  EXPECT_EQ(r->Terms().size(), 4u);
  EXPECT_EQ(Scalar("select count(distinct CODIGOESTAB) from CONTROLELIVROPERIODO where TIPOLIVRO = 6"), 2);
  const double registros = Scalar("select count(*) from CONTROLELIVROPERIODO");
  // Printed again: the same periods, recorded once.
  Print(v);
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO"), registros);
  Nutil::SetUnattended(semUsuario);
}

// The drawing pass's opening terms give the sheets the first pass counted, each establishment its own dates;
// an activity that starts within a period shows on its header while the modules read the whole period.
// A main data set without an end of activity (still active) clips nothing.
TEST_P(IcmsAssessmentBookDFTest, TermsOfEachEstablishmentAndActivityWithinAPeriod) {
  db->Exec("update ESTAB set DATAINICIOATIV = '2026-01-10' where CODIGOESTAB = 1");
  Saida(1, "2026-01-05", 100);
  Estab2("2020-01-01", {1, 2});
  auto r = std::make_unique<booktest::BookRun>(FBook);
  ReportLayout layout = booktest::CarregarLayout(*r->plugin);
  const size_t fim = layout.MainSQL.find("E.DATAENCERATIV");
  ASSERT_NE(fim, String::npos);
  layout.MainSQL.replace(fim, String("E.DATAENCERATIV").size(), "cast(null as date) as DATAENCERATIV");
  booktest::ImprimirLayout(*r, layout,
                           Periodo("01/01/2026", "28/02/2026", {{"pImprimirTermos", "1"}, {"pEstado", "DF"}}));
  const Lista termos = r->Terms();
  ASSERT_EQ(termos.size(), 4u);
  EXPECT_NE(termos[0].find("a partir de 10/01/2026"), String::npos) << termos[0];
  EXPECT_NE(termos[1].find("no período de 10/01/2026 a 28/02/2026"), String::npos) << termos[1];
  EXPECT_NE(termos[2].find("a partir de 01/01/2026"), String::npos) << termos[2];
  EXPECT_NE(termos[3].find("no período de 01/01/2026 a 28/02/2026"), String::npos) << termos[3];
  // The opening term states the sheets its closing term took in the first pass.
  for (size_t i : {0u, 2u}) {
    const size_t p = termos[i + 1].find("contém ");
    ASSERT_NE(p, String::npos);
    const String folhas = termos[i + 1].substr(p, termos[i + 1].find(" folhas", p) - p);
    EXPECT_NE(termos[i].find(folhas + " folhas"), String::npos) << termos[i];
    EXPECT_EQ(termos[i].find("contém 0 folhas"), String::npos) << termos[i];
  }
  const auto cabecalhos = r->Sections(1);
  ASSERT_FALSE(cabecalhos.empty());
  EXPECT_EQ(cabecalhos.front().Value("pDataPeriodoIni"), "10/01/2026");
  EXPECT_EQ(r->Values(9, "pCodigoCFOP").front(), "5102");  // the sale of 05/01
}

// --- Movement ---

TEST_P(IcmsAssessmentBookDFTest, MovementPagesByPrintMode) {
  const String es = "8:E N T R A D A S / S A Í D A S", e = "8:E N T R A D A S", s = "8:S A Í D A S";
  struct Caso {
    const char* Modo;
    bool Entradas, Saidas;
    Lista Paginas;
  } casos[] = {
      {"1", true, false, {e + " 14 9:1102 9:*** 9:*** 21", s + " 14 21"}},
      {"1", false, true, {e + " 14 21", s + " 14 9:5102 9:*** 9:*** 21"}},
      {"1", false, false, {e + " sem 21", s + " sem 21", e + " 14 21", s + " 14 21"}},
      {"2", true, false, {es + " 14 9:1102 9:*** 9:*** 21"}},
      {"2", false, true, {es + " 14 9:5102 9:*** 9:*** 21"}},
      {"2", false, false, {es + " sem 21", es + " 14 21"}},
      {"2", true, true, {es + " 14 9:1102 9:*** 9:*** " + es + " 14 9:5102 9:*** 9:*** 21"}},
  };
  int64_t chave = 0;
  for (const Caso& c : casos) {
    ClearDocuments();
    if (c.Entradas) Entrada(++chave, "2026-01-10", 1000);
    if (c.Saidas) Saida(++chave, "2026-01-20", 2000);
    auto r = Print(Jan({{"pImprimirMovimento", c.Modo}}));
    EXPECT_EQ(r->PaginasMovimento(), c.Paginas) << "modo " << c.Modo << " " << c.Entradas << c.Saidas;
  }
}

// --- ST and DIFAL/FCP ---

TEST_P(IcmsAssessmentBookDFTest, OnePagePerStateOfTheSTAndDifalLists) {
  db->Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) values (1011, '" +
           String(80, 'a') + " " + String(8, 'c') + "', 0), (1012, '" + String(88, 'b') + "', 0)");
  SubTribut("DF", 1010, 100);
  SubTribut("DF", 1011, 7);  // "02 - " and 89 characters: 94, wrapped
  SubTribut("DF", 1012, 8);  // 93: one line
  SubTribut("GO", 1010, 30);
  SubTribut("ZZ", 1010, 5);  // not a state of ESTADO: a title without a name
  Difal("GO", 1100, 45);
  Difal("GO", 1120, 10);  // a working row: neither printed nor numbered
  Difal("GO", 1101, 5);
  Difal("BA", 1100, 7);
  auto r = Print(Jan());
  const Lista quadros = r->Quadros();
  const auto st = std::find(quadros.begin(), quadros.end(), "10:ICMS - SUBSTITUIÇÃO TRIBUTÁRIA NO ESTADO");
  ASSERT_NE(st, quadros.end());
  EXPECT_EQ(Lista(st, quadros.end()),
            (Lista{"10:ICMS - SUBSTITUIÇÃO TRIBUTÁRIA NO ESTADO", "01 - ICMS ST retido||100,00",
                   "02 - " + String(80, 'a') + "||7,00", "cccccccc||", "03 - " + String(88, 'b') + "||8,00",
                   "10:ICMS - DIFAL/FCP OUTROS ESTADOS", "01 - DIFAL devido||7,00",
                   "10:ICMS - SUBSTITUIÇÃO TRIBUTÁRIA OUTROS ESTADOS  -  Goiás", "01 - ICMS ST retido||30,00",
                   "10:ICMS - DIFAL/FCP OUTROS ESTADOS  -  Goiás", "01 - DIFAL devido||45,00", "02 - FCP devido||5,00",
                   "10:ICMS - SUBSTITUIÇÃO TRIBUTÁRIA OUTROS ESTADOS", "01 - ICMS ST retido||5,00"}));
  // Each state on a page of its own: own state first, then the others in order.
  std::vector<int> paginas;
  for (const auto& [p, x] : r->Paginado())
    if (x.Number == 10 && x.Value("pTipoResumo").rfind("ICMS", 0) == 0) paginas.push_back(p);
  ASSERT_EQ(paginas.size(), 5u);
  EXPECT_LT(paginas[0], paginas[1]);
  EXPECT_LT(paginas[1], paginas[2]);
  EXPECT_EQ(paginas[2], paginas[3]);
  EXPECT_LT(paginas[3], paginas[4]);

  // Before the newer rules no DIFAL/FCP prints: BA, listed by that module alone, gets a page with the closing
  // rule only.
  Nfissfuncoes_u::SetDataNovaApuracaoDIFALFCP(EncodeDate(2027, 1, 1));
  r = Print(Jan());
  Nfissfuncoes_u::SetDataNovaApuracaoDIFALFCP(EncodeDate(2017, 1, 1));
  Lista titulos;
  std::map<int, Lista> porPagina;
  bool estados = false;
  for (const auto& [p, x] : r->Paginado()) {
    if (x.Number == 10 && x.Value("pTipoResumo").rfind("ICMS", 0) == 0) {
      estados = true;
      titulos.push_back(x.Value("pTipoResumo"));
    }
    if (estados && x.Number != 1) porPagina[p].push_back(IntToStr(x.Number));
  }
  EXPECT_EQ(titulos, (Lista{"ICMS - SUBSTITUIÇÃO TRIBUTÁRIA NO ESTADO",
                            "ICMS - SUBSTITUIÇÃO TRIBUTÁRIA OUTROS ESTADOS  -  Goiás",
                            "ICMS - SUBSTITUIÇÃO TRIBUTÁRIA OUTROS ESTADOS"}));
  ASSERT_EQ(porPagina.size(), 4u);
  EXPECT_EQ(std::next(porPagina.begin())->second, Lista{"21"});
}

// --- DF quadros ---

// Each quadro line is followed by the adjustments whose posting it totals, from every source; an observation
// describes its posting; an empty quadro prints its title block alone.
TEST_P(IcmsAssessmentBookDFTest, QuadrosWithTheirAdjustmentLines) {
  Regime("2026-01-01", 2);
  Entrada(1, "2026-01-10", 1000);
  Total(1, 0, 38400, 1000);
  Total(1, 0, 38405, 50);
  Total(1, 0, 38409, 1050);
  Total(1, 0, 38430, 36);
  Total(1, 1, 38200, 9);  // an ICMS total read as an adjustment (regime 2)
  Total(1, 0, 38480, 500);
  db->Exec(
      "insert into OUTRAOPERACAOICMSDF values (1, 1, 38010, '2026-01-05', 1, 30, 'Mercadoria extraviada');"
      "insert into OUTRAOPERACAOICMSDF values (1, 1, 38520, '2026-01-06', 1, 20, null);"
      "insert into OUTRAOPERACAOICMSDF values (1, 1, 38600, '2026-01-06', 1, 99, null);"
      "insert into OUTRAAPURACAOICMSDF values (1, 1, 38160, '2026-01-07', 1, 15);"
      "insert into LCTOFISENTCOMPL (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOOPERACAOFIS, SEQ, CODIGOESTAB, DATALCTOFIS, "
      "VALORCOMPL) values (1, 1, 38190, 1, 1, '2026-01-10', 12);"
      // February: outside the period.
      "insert into OUTRAOPERACAOICMSDF values (1, 1, 38010, '2026-02-05', 1, 1000, null);");
  auto r = Print(Jan());
  EXPECT_EQ(r->Quadros(),
            (Lista{"10:Débitos do Imposto", "Descrição||Valor", "Por saídas com débito do imposto||1.000,00",
                   "Outros débitos||50,00", "    DF10  D - Mercadoria extraviada|30,00|",
                   "    DF520  D - Débito de período anterior|20,00|", "(=) Total dos débitos||1.050,00",
                   "10:Créditos dos Imposto", "Descrição||Valor", "10:Apuração dos Saldos", "Descrição||Valor",
                   "(-) Deduções||36,00", "    DF160  X - Dedução de incentivo|15,00|",
                   "    DF190  X - Dedução de complemento|12,00|", "    DF200  X - Dedução apurada|9,00|",
                   "10:Obrigações a Recolher", "Descrição||Valor", "ICMS a recolher||500,00"}));
  // The rules: after each title block and after each quadro with lines.
  EXPECT_EQ(r->Sections(12).size(), 7u);
}

// The ICMS totals are adjustments under regimes 2 and 3 of each period (not of the first period printed), and
// regime 3 describes an adjustment by its operation's norm when it has one.
TEST_P(IcmsAssessmentBookDFTest, RegimeOfEachPeriodDecidesItsAdjustments) {
  Regime("2026-01-01", 1);
  Regime("2026-02-01", 2);
  Regime("2026-03-01", 3);
  db->Exec("insert into OPERACAOFISNORMADF values (38520, '2025-01-01', 'Norma do débito anterior')");
  for (int mes = 1; mes <= 3; ++mes) {
    Total(mes, 0, 38405, 20);
    Total(mes, 0, 38430, 9);
    Total(mes, 1, 38200, 9);
    db->Exec("insert into OUTRAOPERACAOICMSDF values (1, 1, 38520, '2026-0" + IntToStr(mes) + "-05', 1, 20, null)");
  }
  auto r = Print(Periodo("01/01/2026", "31/03/2026"));
  Lista ajustes;
  for (const String& l : r->Quadros())
    if (l.rfind("    ", 0) == 0) ajustes.push_back(l);
  EXPECT_EQ(ajustes, (Lista{"    DF520  D - Débito de período anterior|20,00|",
                            "    DF520  D - Débito de período anterior|20,00|", "    DF200  X - Dedução apurada|9,00|",
                            "    DF520  D - Norma do débito anterior|20,00|", "    DF200  X - Dedução apurada|9,00|"}));
}

// The state debits: a closing rule alone without any; with them, the title, one line each, and the title again
// under the header of a new page.
TEST_P(IcmsAssessmentBookDFTest, StateDebitsRepeatTheirTitleOnANewPage) {
  auto r = Print(Jan());
  EXPECT_TRUE(r->Sections(19).empty());
  EXPECT_TRUE(r->Sections(20).empty());
  EXPECT_FALSE(r->Sections(21).empty());

  for (int seq = 1; seq <= 40; ++seq) Debito("2026-01-31", seq, 1, seq);
  r = Print(Jan(), 30);
  const auto linhas = r->Sections(20);
  ASSERT_EQ(linhas.size(), 40u);
  EXPECT_EQ(linhas[0].Value("pNumero"), "1");
  EXPECT_EQ(linhas[0].Value("pData"), "31/01/2026");
  EXPECT_EQ(linhas[39].Value("pValorInf"), "40,00");
  // Every page the lines run onto starts with the title, on the later ones right under the page header.
  std::set<int> paginas, comTitulo;
  int anterior = 0;
  for (const auto& [p, x] : r->Paginado()) {
    if (x.Number == 20) paginas.insert(p);
    if (x.Number == 19) {
      if (!comTitulo.empty()) {
        EXPECT_EQ(anterior, 1);
      }
      comTitulo.insert(p);
    }
    anterior = x.Number;
  }
  ASSERT_GE(paginas.size(), 2u);
  EXPECT_EQ(comTitulo, paginas);
}

// Without terms no signatures; with terms both, and the accountant's code only with his signature.
TEST(IcmsAssessmentBookDFPanel, SignaturesFollowTheTerms) {
  booktest::Painel painel("IcmsAssessmentBookDF");
  EXPECT_EQ(painel.plugin->ClassDll()->Versao(), "[versao: 1.1.101.0]");
  const struct {
    const char *Termos, *AssinCont;
    bool Assinaturas, Contador;
  } casos[] = {{"0", "1", false, false}, {"1", "1", true, true}, {"1", "0", true, false}, {"2", "1", false, false}};
  for (const auto& c : casos) {
    painel.Mudar("pAssinCont", c.AssinCont);
    painel.Mudar("pImprimirTermos", c.Termos);
    for (const char* n : {"pAssinCont", "pAssinSocio"}) EXPECT_EQ(painel.Habilitado(n), c.Assinaturas) << n;
    EXPECT_EQ(painel.Habilitado("pCodigoCont"), c.Contador) << c.Termos << c.AssinCont;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookDFTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
