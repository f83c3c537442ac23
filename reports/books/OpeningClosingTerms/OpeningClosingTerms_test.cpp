// The terms plug-in as the runner and the books load it, on a small fixture office (SQLite always,
// PostgreSQL when FISREP_TEST_PG names a server), read back through the recorder.
#include "host/data/Nutilform.h"
#include "host/fiscal/Nutilipi_u.h"
#include "host/report/DMReport.h"
#include "reports/common/testing/BookTest.h"

namespace {

const char* const kEntradas = "R E G I S T R O   D E   E N T R A D A S";
const char* const kSaidas = "R E G I S T R O   D E   S A Í D A S";

// Company 1 has two establishments (the second opened after the start of 2026), a registered-name change in
// June 2026, its sheet word, partner, accountant and a book printed on both sides; company 2 has none of
// these; company 3 has no establishment.
const char* const kFixture = R"(
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('SP', 3550308, 'São Paulo');
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('RS', 4314902, 'Porto Alegre');
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV)
  VALUES (1, 'Alfa Comércio Ltda', 2, '11222333000181', '2020-01-01', '2100-12-31');
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV)
  VALUES (2, 'Beta Serviços Ltda', 2, '44555666000199', '2019-05-01', '2100-12-31');
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV)
  VALUES (3, 'Gama Participações Ltda', 2, '77888999000100', '2018-01-01', '2100-12-31');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, INSCRMUNIC,
  CODIGOATIVMUNIC, DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC, ENDERECO, NUMEROENDERECO, BAIRRO,
  ORGAOREGISTRO, NUMEROREGISTRO, DATAREGISTRO)
  VALUES (1, 1, 'Alfa Matriz', 2, '11222333000181', '110042490114', '1234567', '7.02', '2020-01-01',
  '2100-12-31', 'SP', 3550308, 'Rua Augusta', '100', 'Consolação', 'Junta Comercial', '35200011122', '2020-01-01');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, DATAINICIOATIV,
  DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC, ORGAOREGISTRO)
  VALUES (1, 2, 'Alfa Filial', 2, '11222333000262', '110042490220', '2026-03-15', '2100-12-31', 'SP', 3550308,
  'Cartório');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, DATAINICIOATIV,
  DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC)
  VALUES (2, 1, 'Beta Porto Alegre', 2, '44555666000199', '0961234567', '2019-05-01', '2100-12-31', 'RS', 4314902);
INSERT INTO ESTABHISTORICO (CODIGOEMPRESA, CODIGOESTAB, DATAHISTORICO, NOMEESTABCOMPLETO, TIPOINSCR, INSCRFEDERAL,
  INSCRESTAD, SIGLAESTADO, CODIGOMUNIC, ENDERECO, NUMEROENDERECO, ORGAOREGISTRO, NUMEROREGISTRO, DATAREGISTRO)
  VALUES (1, 1, '2020-01-01', 'Alfa Comércio Ltda', 2, '11222333000181', '110042490114', 'SP', 3550308,
  'Rua Augusta', '100', 'Junta Comercial', '35200011122', '2020-01-01');
INSERT INTO ESTABHISTORICO (CODIGOEMPRESA, CODIGOESTAB, DATAHISTORICO, NOMEESTABCOMPLETO, TIPOINSCR, INSCRFEDERAL,
  SIGLAESTADO, CODIGOMUNIC, ENDERECO, NUMEROENDERECO)
  VALUES (1, 1, '2026-06-01', 'Alfa Comércio e Indústria Ltda', 2, '11222333000181', 'SP', 3550308,
  'Avenida Paulista', '900');
INSERT INTO CFGEMPRESAGEM (CODIGOEMPRESA, DESCRFOLHALIVRO, SOCIORESPCNPJ) VALUES (1, 'PÁGINAS', 1);
INSERT INTO SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, INSCRFEDERAL, CARGOSOCIO)
  VALUES (1, 1, 'Carlos Alfa', '12345678909', 'Sócio administrador');
INSERT INTO CONTADOR (CODIGOCONT, NOMECONT, INSCRFEDERAL, NUMEROCRC) VALUES (7, 'Marta Contábil', '98765432100', '1SP000777');
INSERT INTO CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB, CONTADORRESPFISCAL) VALUES (1, 1, 7);
INSERT INTO CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, QTDEFOLHASLIVRO,
  NUMLIVROINICIAL, NUMPAGINAINICIAL) VALUES (1, 1, 1, '1', 0, 500, 1, 1);
INSERT INTO OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI) VALUES (1, 1, '2020-01-01', 2, 1);
)";

using booktest::Values;

class Terms : public booktest::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(kFixture);
  }

  // One print as the runner makes it: the plug-in, one of its layouts, the panel values, the recorder.
  struct Print {
    std::unique_ptr<LoadedPlugin> plugin = PluginLoader::Load("OpeningClosingTerms");
    TnrwReport rep;
    RecorderSink rec;
    Print(const Values& values, const String& layout, bool continuous) {
      rep.SetLayout(ReportLayout::Load(String(FISREP_PLUGIN_DIR) + "/" + layout + ".json"));
      rep.GetParams()->SetValues("pDataInicial", "01/01/2026");
      rep.GetParams()->SetValues("pDataFinal", "31/12/2026");
      for (const auto& [name, value] : values) rep.GetParams()->SetValues(name, value);
      rep.SetSink(&rec);
      rep.SetCSLContinuo(continuous);
      plugin->Imprimir(&rep);
    }
    // The page headers printed, in order: one per term page.
    std::vector<RecordedEvent> Headers() const { return Of(1); }
    std::vector<RecordedEvent> Of(int section) const {
      std::vector<RecordedEvent> out;
      for (const RecordedEvent& s : rec.Sections())
        if (s.Number == section) out.push_back(s);
      return out;
    }
    std::vector<String> Kinds() const {
      std::vector<String> out;
      for (const RecordedEvent& h : Headers()) out.push_back(h.Value("EtiquetaTipoTermo"));
      return out;
    }
    // The registration value printed under a legend, on the n-th block of the run.
    String Registro(const String& legend, int block = 0) const {
      int seen = -1;
      for (const RecordedEvent& s : rec.Sections()) {
        if (s.Number == 8) ++seen;
        if (s.Number == 9 && seen == block && s.Value("pLegenda").rfind(legend + " .", 0) == 0)
          return StringReplace(s.Value("pTexto"), "\r\n", " ", rfReplaceAll);
      }
      return "<none>";
    }
    int Pages() const { return static_cast<int>(rec.Of(RecordedEvent::PageStart).size()); }
  };

  std::unique_ptr<Print> Run(const Values& values, const String& layout = "OpeningClosingTerms",
                             bool continuous = false) {
    return std::make_unique<Print>(values, layout, continuous);
  }
};

const String kAbertura = "A B E R T U R A", kEncerramento = "E N C E R R A M E N T O";

TEST_P(Terms, TheTermsPrintedFollowPTermo) {
  struct Case {
    const char* termo;
    std::vector<String> kinds;
  };
  for (const Case& c : {Case{"", {kAbertura, kEncerramento}}, Case{"3", {kAbertura, kEncerramento}},
                        Case{"x", {kAbertura, kEncerramento}}, Case{"1", {kAbertura}}, Case{"2", {kEncerramento}}}) {
    auto p = Run({{"pCodigoEmpresa", "2"}, {"pTermo", c.termo}});
    EXPECT_EQ(p->Kinds(), c.kinds) << "pTermo " << c.termo;
    // Each term on a page of its own.
    EXPECT_EQ(p->Pages(), static_cast<int>(c.kinds.size())) << "pTermo " << c.termo;
    EXPECT_EQ(p->Of(10).size(), c.kinds.size());
  }
}

TEST_P(Terms, AContinuousPrintForcesNoPageEnd) {
  auto p = Run({{"pCodigoEmpresa", "1,2"}}, "OpeningClosingTerms", true);
  EXPECT_EQ(p->Pages(), 1);
  // The header is printed once; the three establishments' six terms follow on the one page.
  EXPECT_EQ(p->Of(8).size(), 6u);
  EXPECT_EQ(p->Of(10).size(), 6u);
}

TEST_P(Terms, TitleAndModelLineByBookType) {
  struct Case {
    const char* tipo;
    const char* p1a;
    String titulo, modelo;
  };
  for (const Case& c :
       {Case{"1", "", kEntradas, "M O D E L O    P 1 - A"}, Case{"1", "1", kEntradas, "M O D E L O    P 1"},
        Case{"2", "", kSaidas, "M O D E L O    P 2"}, Case{"23", "", kSaidas, "M O D E L O    P 2"},
        Case{"6", "", "A P U R A Ç Ã O   D O   I C M  S", "M O D E L O    P 9"},
        Case{"22", "", "R E G I S T R O  D E  S E R V I Ç O S  T O M A D O S", ""}, Case{"99", "", "", ""},
        Case{"abc", "", kEntradas, ""}}) {
    auto p = Run({{"pCodigoEmpresa", "1"},
                  {"pCodigoEstab", "1"},
                  {"pTermo", "2"},
                  {"pTipoLivro", c.tipo},
                  {"pModeloP1A", c.p1a}});
    auto h = p->Headers();
    ASSERT_EQ(h.size(), 1u) << c.tipo;
    EXPECT_EQ(h[0].Value("pTituloDoLivro"), c.titulo) << c.tipo;
    EXPECT_EQ(h[0].Value("pModelo"), c.modelo) << c.tipo;
  }
  // Without the IPI assessment the exits book is model P2-A.
  auto p = Run({{"pCodigoEmpresa", "2"}, {"pTermo", "2"}, {"pTipoLivro", "2"}});
  EXPECT_EQ(p->Headers().at(0).Value("pModelo"), "M O D E L O    P 2 - A");
}

TEST_P(Terms, BookAndSheetNumbersAreTrimmedInTheTextAndFormattedOnTheBookLine) {
  auto abertura = Run({{"pCodigoEmpresa", "1"},
                       {"pCodigoEstab", "1"},
                       {"pTermo", "1"},
                       {"pTipoLivro", "2"},
                       {"pNumeroLivro", " 7 "},
                       {"pNumeroFolha", " 120 "}});
  const String texto = abertura->rep.GetParams()->GetValues("pTextoTermo");
  EXPECT_NE(texto.find("contém  120  folhas"), String::npos) << texto;
  EXPECT_NE(texto.find("número  7."), String::npos) << texto;
  EXPECT_NE(texto.find("servirá"), String::npos) << texto;
  // The company's sheet word PÁGINAS prints in the singular.
  EXPECT_EQ(abertura->Headers().at(0).Value("pLivro"), " Livro: 0007  Página: 0001");

  auto encerramento = Run({{"pCodigoEmpresa", "2"}, {"pTermo", "2"}, {"pNumeroLivro", "7"}, {"pNumeroFolha", "120"}});
  const String fim = encerramento->rep.GetParams()->GetValues("pTextoTermo");
  EXPECT_NE(fim.find("serviu"), String::npos) << fim;
  EXPECT_NE(fim.find("01/01/2026  a  31/12/2026"), String::npos) << fim;
  EXPECT_EQ(encerramento->Headers().at(0).Value("pLivro"), " Livro: 0007  Folha: 0120");

  // A book number that is not a number ends the run when the page is prepared.
  EXPECT_THROW(Run({{"pCodigoEmpresa", "2"}, {"pNumeroLivro", "sete"}}), EConvertError);
}

TEST_P(Terms, TheOpeningIsDatedOnTheStartOfActivityWhenLater) {
  auto p = Run({{"pCodigoEmpresa", "1"}});
  auto datas = p->Of(10);
  ASSERT_EQ(datas.size(), 4u);
  EXPECT_EQ(datas[0].Value("etiLocalData"), "São Paulo (SP),  1 de janeiro de 2026");
  EXPECT_EQ(datas[1].Value("etiLocalData"), "São Paulo (SP),  31 de dezembro de 2026");
  EXPECT_EQ(datas[2].Value("etiLocalData"), "São Paulo (SP),  15 de março de 2026");  // establishment 2
  EXPECT_EQ(datas[3].Value("etiLocalData"), "São Paulo (SP),  31 de dezembro de 2026");
}

TEST_P(Terms, CompanyDataAtTheReferenceDate) {
  // The closing date is the reference by default: the name registered in June 2026.
  auto p = Run({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pTermo", "2"}});
  EXPECT_EQ(p->Registro("Nome Empresarial"), "Alfa Comércio e Indústria Ltda");
  EXPECT_EQ(p->Registro("Endereço"), "Avenida Paulista, 900");
  // The state registration the history row leaves empty comes from the establishment.
  EXPECT_EQ(p->Registro("Inscrição Estadual"), "110.042.490.114");
  // The closing heading names the company.
  EXPECT_EQ(p->Headers().at(0).Value("pCabecalho"), "Alfa Comércio Ltda");

  auto q = Run({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataEncExercSocial", "31/12/2025"}});
  for (int block : {0, 1}) {
    EXPECT_EQ(q->Registro("Nome Empresarial", block), "Alfa Comércio Ltda") << block;
    EXPECT_EQ(q->Registro("Registrado na Junta Comercial", block), "sob o nº 35200011122 em 01/01/2020") << block;
  }
  // The opening heading is the establishment's name in force on the opening date.
  EXPECT_EQ(q->Headers().at(0).Value("pCabecalho"), "Alfa Comércio Ltda");
  EXPECT_EQ(q->Headers().at(0).Value("pInscrFed"), "11.222.333/0001-81");
  EXPECT_EQ(q->Headers().at(0).Value("pInscrEstadMunicipal"), "Inscrição Estadual: 110.042.490.114");
  // The last pair (the state) is left out of the closing block, as its place-and-date line names it.
  EXPECT_EQ(q->Registro("Estado", 0), "SP");
  EXPECT_EQ(q->Registro("Estado", 1), "<none>");
  EXPECT_EQ(q->Of(9).size(), 13u);
}

TEST_P(Terms, Signatures) {
  struct Case {
    const char* socio;
    const char* contador;
    std::vector<std::pair<String, String>> names;  // per signature row: left, right
  };
  for (const Case& c : {Case{"", "", {}}, Case{"0", "0", {}}, Case{"3", "", {}}, Case{"1", "", {{"Carlos Alfa", ""}}},
                        Case{"2", "0", {{"Carlos Alfa", ""}}}, Case{"", "1", {{"Marta Contábil", ""}}},
                        Case{"1", "1", {{"Carlos Alfa", "Marta Contábil"}}}}) {
    auto p = Run({{"pCodigoEmpresa", "1"},
                  {"pCodigoEstab", "1"},
                  {"pTermo", "1"},
                  {"pAssinSocio", c.socio},
                  {"pAssinCont", c.contador}});
    auto rows = p->Of(12);
    ASSERT_EQ(rows.size(), c.names.size()) << c.socio << "/" << c.contador;
    EXPECT_EQ(p->Of(11).size(), c.names.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].Value("pAssinNome1"), c.names[i].first);
      EXPECT_EQ(rows[i].Value("pAssinNome2"), c.names[i].second);
    }
    EXPECT_TRUE(p->rep.Messages().empty());
  }
  auto both =
      Run({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pTermo", "1"}, {"pAssinSocio", "1"}, {"pAssinCont", "1"}});
  EXPECT_EQ(both->Of(12).at(0).Value("pAssinCargo2"), "Contador - CRC 1SP000777");
  EXPECT_EQ(both->Of(12).at(0).Value("pAssinDoc1"), "CPF: 123.456.789-09");

  // Not an integer: the conversion error, before anything is printed.
  for (const auto& [socio, contador] : {std::pair{"x", "0"}, std::pair{"0", "1a"}}) {
    std::unique_ptr<Print> p;
    try {
      Run({{"pCodigoEmpresa", "1"}, {"pAssinSocio", socio}, {"pAssinCont", contador}});
      ADD_FAILURE() << "no error for " << socio << "/" << contador;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + String(Trim(String(socio)) == "x" ? "x" : "1a") + "' is not a valid integer value");
    }
  }
}

TEST_P(Terms, AMissingSignatureIsWarnedOncePerCompany) {
  auto p = Run({{"pCodigoEmpresa", "1-2"}, {"pAssinCont", "1"}, {"pAssinSocio", "1"}});
  // Company 1's second establishment has no accountant in charge; company 2 has neither partner nor accountant.
  std::vector<String> texts;
  for (const RunMessage& m : p->rep.Messages()) {
    EXPECT_EQ(m.Kind, 1);
    texts.push_back(m.Text);
  }
  EXPECT_EQ(texts, (std::vector<String>{"Empresa: 0001 Alfa Comércio Ltda - Contador não cadastrado.",
                                        "Empresa: 0002 Beta Serviços Ltda - Sócio responsável não cadastrado. "
                                        "Contador não cadastrado."}));
}

TEST_P(Terms, ListsAndRangesOfCompaniesAndEstablishments) {
  struct Case {
    const char* empresas;
    const char* estabs;
    std::vector<String> inscricoes;  // the federal registration on each opening page
  };
  const String e11 = "11.222.333/0001-81", e12 = "11.222.333/0002-62", e21 = "44.555.666/0001-99";
  for (const Case& c : {Case{"1,2", "", {e11, e12, e21}}, Case{"", "", {e11, e12, e21, ""}},
                        Case{" 1 - 2 ", "2", {e12}}, Case{"2;1", "1", {e11, e21}}, Case{"99", "", {}}}) {
    auto p = Run({{"pCodigoEmpresa", c.empresas}, {"pCodigoEstab", c.estabs}, {"pTermo", "1"}});
    std::vector<String> got;
    for (const RecordedEvent& h : p->Headers()) got.push_back(h.Value("pInscrFed"));
    EXPECT_EQ(got, c.inscricoes) << c.empresas << " / " << c.estabs;
    EXPECT_TRUE(p->rep.Messages().empty());
  }
  // The company without establishments still gets its terms, with the company's own data.
  auto p = Run({{"pCodigoEmpresa", "3"}, {"pTermo", "2"}});
  ASSERT_EQ(p->Headers().size(), 1u);
  EXPECT_EQ(p->Headers()[0].Value("pCabecalho"), "Gama Participações Ltda");
  EXPECT_EQ(p->Registro("Nome Empresarial"), "Gama Participações Ltda");
  EXPECT_EQ(p->Of(10).at(0).Value("etiLocalData"), " (),  31 de dezembro de 2026");
}

TEST_P(Terms, AHostileListIsRefusedBeforeAnySql) {
  for (const char* text : {"1; drop table EMPRESA", "1) or (1=1", "1'--"}) {
    try {
      Run({{"pCodigoEmpresa", text}});
      ADD_FAILURE() << text;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("Lista ou intervalo inválido"), String::npos) << e.Message();
    }
    try {
      Run({{"pCodigoEstab", text}});
      ADD_FAILURE() << text;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("Lista ou intervalo inválido"), String::npos) << e.Message();
    }
  }
  // The companies are all still there.
  auto p = Run({{"pTermo", "1"}});
  EXPECT_EQ(p->Headers().size(), 4u);
}

TEST_P(Terms, BackOfTheOpeningSheet) {
  // Book type 1 of establishment 1/1 is printed on both sides.
  auto p = Run({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pImpMov", "1"}});
  auto h = p->Headers();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_TRUE(h[1].Has("pLivro"));
  EXPECT_EQ(h[1].Value("pLivro"), " Livro: 0001  Página: 0002");
  EXPECT_FALSE(h[1].Has("EtiquetaTipoTermo"));
  EXPECT_EQ(h[2].Value("EtiquetaTipoTermo"), kEncerramento);
  auto lines = p->Of(13);
  // 24 lines down to the notice, the notice, then the lower half as far as the foot of the page.
  ASSERT_EQ(lines.size(), 24u + 1u + 15u);
  EXPECT_EQ(lines[0].Value("EtiSemMovimento"), "   **");
  EXPECT_EQ(lines[23].Value("EtiSemMovimento"), String(72, ' ') + "**");
  EXPECT_EQ(lines[24].Value("EtiSemMovimento"), "            E M     B R A N C O            ");
  for (const RecordedEvent& s : lines) EXPECT_EQ(s.Page, 2);

  // Without pImpMov the page end is forced but no back page is printed.
  auto q = Run({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  EXPECT_EQ(q->Kinds(), (std::vector<String>{kAbertura, kEncerramento}));
  EXPECT_TRUE(q->Of(13).empty());
}

TEST_P(Terms, GraphicPagesAreFilledToTheFoot) {
  auto p = Run({{"pCodigoEmpresa", "2"}}, "OpeningClosingTermsGrafico");
  ASSERT_EQ(p->Pages(), 2);
  for (int page : {1, 2}) {
    String trace;
    for (const RecordedEvent& s : p->rec.Sections())
      if (s.Page == page) trace += IntToStr(s.Number) + " ";
    EXPECT_EQ(trace.rfind("1 8 9 ", 0), 0u) << trace;
    EXPECT_NE(trace.find("10 13 13 "), String::npos) << trace;
    EXPECT_EQ(trace.substr(trace.size() - 9), "13 13 14 ") << trace;
  }
  // In a continuous print there is no foot to fill.
  auto q = Run({{"pCodigoEmpresa", "2"}}, "OpeningClosingTermsGrafico", true);
  EXPECT_TRUE(q->Of(13).empty());
  EXPECT_EQ(q->Of(14).size(), 2u);
}

// A book prints the terms inline through the host's sub-report modules, with the parameters it sets.
// A book that prints one line, then the terms inline through one of the host's terms modules, as the legal books
// do: the sections recorded, the book's and the sub-report's.
struct InlineTerms {
  TnrwReport rep;
  RecorderSink rec;
  InlineTerms(const char* module, const Values& values) {
    const char* book = R"({"name": "Book", "page": {"portrait": {"lines": 66, "columns": 80}},
      "sections": [{"number": 1, "height": 1}, {"number": 2, "height": 1}],
      "labels": [{"name": "etiPagina", "section": 1, "col": 70, "width": 10, "caption": "@PageNo"}]})";
    rep.SetLayout(ReportLayout::Parse(book, "book.json"));
    rep.SetSink(&rec);
    struct Book : TnrwBaseDll {
      using TnrwBaseDll::TnrwBaseDll;
      String Module;
      Values Panel;
      void ImprimirInterno() override {
        RepPrintSection(2);
        std::unique_ptr<TComponent> m(Nutilform::CriarDMNovo(Module, nullptr));
        auto* terms = dynamic_cast<TnDMReport*>(m.get());
        ASSERT_NE(terms, nullptr);
        for (const auto& [n, v] : Panel) terms->GetParams()->SetValues(n, v);
        RepEndOfPage(true);
        RepInterno(terms);
      }
    } instance(&rep);
    instance.Module = module;
    instance.Panel = {{"pTermo", "2"},
                      {"pTipoLivro", "23"},
                      {"pNumeroLivro", "3"},
                      {"pNumeroFolha", "50"},
                      {"pDataInicial", "01/01/2026"},
                      {"pDataFinal", "31/01/2026"},
                      {"pAssinCont", ""},
                      {"pCodigoCont", ""},
                      {"pAssinSocio", ""},
                      {"pCodigoEmpresa", "2"},
                      {"pCodigoEstab", "1"},
                      {"pDataEncExercSocial", ""}};
    for (const auto& [n, v] : values) instance.Panel.emplace_back(n, v);
    rep.PrintReport(instance);
  }
};

TEST_P(Terms, PrintedInlineThroughTheTermsSubReportModules) {
  for (const char* module : {"TermsSubReport", "TermsSubReportGrafico", "TermsSubReportPaisagem",
                             "TermsSubReportGraficoPaisagem", "TermsSubReportGraficoP1", "TermsSubReportTextoP1"}) {
    InlineTerms p(module, {});
    auto sections = p.rec.Sections();
    ASSERT_GE(sections.size(), 4u) << module;
    EXPECT_EQ(sections[1].Owner, "Book") << module;
    // The closing term on the book's next page, with the sub-report's own page header.
    const RecordedEvent& header = sections[2];
    EXPECT_EQ(header.Owner, "OpeningClosingTerms") << module;
    EXPECT_EQ(header.Number, 1);
    EXPECT_EQ(header.Page, 2);
    EXPECT_EQ(header.Value("pTituloDoLivro"), kSaidas) << module;
    EXPECT_EQ(header.Value("pLivro"), " Livro: 0003  Folha: 0050") << module;
    EXPECT_EQ(header.Value("EtiquetaTipoTermo"), kEncerramento) << module;
    const bool grafico = String(module).find("Grafico") != String::npos;
    EXPECT_EQ(!p.rec.Sections().empty() && sections.back().Number == 14, grafico) << module;
    EXPECT_EQ(p.rec.Of(RecordedEvent::PageStart).size(), 2u) << module;
  }
}

// The books of stock, fiscal coupons, services and trade notes pass their own book types to the terms: each has
// its spaced title and no model line; the services books name the municipal registration, the Florianópolis ISS
// book the state one when the establishment has it.
TEST_P(Terms, TheOtherBooksTypesThroughTheTermsSubReport) {
  const String municipal = "Inscrição Municipal: 1234567", estadual = "Inscrição Estadual: 110.042.490.114";
  struct Case {
    const char* tipo;
    String titulo, registro, atividade;
  };
  const Case cases[] = {
      {"4", "R E G I S T R O   D E   P R O D U Ç Ã O   E   E S T O Q U E", estadual, ""},
      {"7", "R E S U M O   D E   C U P O N S   F I S C A I S", estadual, ""},
      {"9", "R E G I S T R O   S E R V I Ç O S   S I M P L I F I C A D O", municipal, "Atividade Municipal: 7.02"},
      {"15", "R A Z Ã O   D U P L I C A T A S   A   R E C E B E R", estadual, ""},
      {"17", "R E G I S T R O   D U P L I C A T A S   A   R E C E B E R", estadual, ""},
      {"21", "R E G I S T R O  D E  S E R V I Ç O S  I S S  F L O R I A N Ó P O L I S", estadual, ""},
      {"22", "R E G I S T R O  D E  S E R V I Ç O S  T O M A D O S", estadual, ""},
  };
  auto header = [](const char* tipo) {
    InlineTerms p("TermsSubReport", {{"pTipoLivro", tipo}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
    for (const RecordedEvent& s : p.rec.Sections())
      if (s.Owner == "OpeningClosingTerms" && s.Number == 1) return s;
    ADD_FAILURE() << "no terms page for type " << tipo;
    return RecordedEvent{};
  };
  for (const Case& c : cases) {
    const RecordedEvent h = header(c.tipo);
    EXPECT_EQ(h.Value("pTituloDoLivro"), c.titulo) << c.tipo;
    EXPECT_EQ(h.Value("pModelo"), "") << c.tipo;
    EXPECT_EQ(h.Value("pInscrEstadMunicipal"), c.registro) << c.tipo;
    EXPECT_EQ(h.Value("pAtivMuncipal"), c.atividade) << c.tipo;
  }
  // Without a state registration the Florianópolis book names the municipal one.
  db->Exec(
      "UPDATE ESTAB SET INSCRESTAD = NULL WHERE CODIGOEMPRESA = 1 AND CODIGOESTAB = 1;"
      "UPDATE ESTABHISTORICO SET INSCRESTAD = NULL WHERE CODIGOEMPRESA = 1 AND CODIGOESTAB = 1;");
  EXPECT_EQ(header("21").Value("pInscrEstadMunicipal"), municipal);
}

INSTANTIATE_TEST_SUITE_P(Backends, Terms, ::testing::Values(String("sqlite"), String("pg")),
                         [](const ::testing::TestParamInfo<String>& info) { return info.param; });

}  // namespace
