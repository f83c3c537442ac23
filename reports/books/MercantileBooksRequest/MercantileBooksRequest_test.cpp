// The authentication request as the runner prints it, on a small office (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set).
#include "reports/books/MercantileBooksRequest/MercantileBooksRequest.h"

#include "reports/common/testing/BookTest.h"

namespace {

using booktest::Lista;
using booktest::Values;

// Company 1 (sheet limit unset: 500): the head office, registered at the Junta Comercial, with its accountant,
// recorded entries (one book, pages 2 to 150), exits (book 1 page 400 to book 3 page 20 in January, on in book 3 in
// February) and the ICMS assessment; the branch, registered at a notary, without an accountant; a third
// establishment without periods. Company 2 (limit 200), registered at the OAB, one services book period.
const char* const kFixture = R"(
INSERT INTO ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) VALUES ('SP', 'São Paulo', '1');
INSERT INTO ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) VALUES ('RS', 'Rio Grande do Sul', '1');
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('SP', 3550308, 'São Paulo');
INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) VALUES ('RS', 4314902, 'Porto Alegre');
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV)
  VALUES (1, 'Alfa Comércio Ltda', 2, '11222333000181', '2020-01-01', '2100-12-31');
INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV)
  VALUES (2, 'Beta Advogados Associados', 2, '44555666000199', '2019-05-01', '2100-12-31');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, DATAINICIOATIV,
  DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC, ENDERECO, NUMEROENDERECO, ORGAOREGISTRO, NUMEROREGISTRO, DATAREGISTRO)
  VALUES (1, 1, 'Alfa Matriz', 2, '11222333000181', '110042490114', '2020-01-01', '2100-12-31', 'SP', 3550308,
  'Rua Augusta', '100', 'Junta Comercial', '35200011122', '2020-01-02');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, DATAINICIOATIV,
  DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC, ENDERECO, NUMEROENDERECO, ORGAOREGISTRO, NUMEROREGISTRO, DATAREGISTRO)
  VALUES (1, 2, 'Alfa Filial', 2, '11222333000262', '110042490220', '2020-01-01', '2100-12-31', 'SP', 3550308,
  'Avenida Paulista', '0', 'Cartório', '1234', '2021-03-15');
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV,
  SIGLAESTADO, CODIGOMUNIC) VALUES (1, 3, 'Alfa Depósito', 2, '11222333000343', '2020-01-01', '2100-12-31', 'SP',
  3550308);
INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, DATAINICIOATIV,
  DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC, ENDERECO, NUMEROENDERECO, ORGAOREGISTRO, NUMEROREGISTRO, DATAREGISTRO)
  VALUES (2, 1, 'Beta Porto Alegre', 2, '44555666000199', 'ISENTO', '2019-05-01', '2100-12-31', 'RS', 4314902,
  'Rua dos Andradas', '1234', 'OAB', '5678', '2019-05-01');
INSERT INTO CFGEMPRESAGEM (CODIGOEMPRESA, LIMITEFOLHALIVRO) VALUES (2, 200);
INSERT INTO CONTADOR (CODIGOCONT, NOMECONT, INSCRFEDERAL, NUMEROCRC, DDDFONE, NUMEROFONE, EMAIL, SIGLAESTADO,
  CODIGOMUNIC) VALUES (7, 'Marta Contábil', '98765432100', '1SP000777', '11', '32221100', 'marta@contabil.com.br',
  'SP', 3550308);
INSERT INTO CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB, CONTADORRESPFISCAL) VALUES (1, 1, 7);
INSERT INTO CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, QTDEFOLHASLIVRO,
  NUMLIVROINICIAL, NUMPAGINAINICIAL) VALUES (1, 1, 1, '0', 0, 500, 1, 1);
INSERT INTO CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, QTDEFOLHASLIVRO,
  NUMLIVROINICIAL, NUMPAGINAINICIAL) VALUES (1, 1, 2, '0', 0, 500, 1, 1);
INSERT INTO CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, QTDEFOLHASLIVRO,
  NUMLIVROINICIAL, NUMPAGINAINICIAL) VALUES (1, 1, 6, '0', 0, 500, 1, 1);
INSERT INTO CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, QTDEFOLHASLIVRO,
  NUMLIVROINICIAL, NUMPAGINAINICIAL) VALUES (1, 2, 1, '0', 0, 500, 1, 1);
INSERT INTO CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, QTDEFOLHASLIVRO,
  NUMLIVROINICIAL, NUMPAGINAINICIAL) VALUES (2, 1, 9, '0', 0, 200, 1, 1);
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, 1, 0, '2026-01-31', 1, 2, 1, 150, NULL, '1');
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, 2, 0, '2026-01-31', 1, 400, 3, 20, NULL, '1');
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, 2, 0, '2026-02-28', 3, 20, 3, 45, NULL, '1');
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, 6, 0, '2026-03-31', 1, 1, 1, 10, NULL, '1');
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, 6, 0, '2026-04-30', 1, 10, 1, 30, NULL, '1');
INSERT INTO CONTROLELIVROPERIODO VALUES (1, 2, 1, 0, '2026-01-31', 1, 1, 1, 5, NULL, '1');
INSERT INTO CONTROLELIVROPERIODO VALUES (2, 1, 9, 0, '2026-02-28', 1, 150, 2, 10, NULL, '1');
)";

class Request : public booktest::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(kFixture);
  }
  std::unique_ptr<booktest::PluginRun<>> Print(const Values& extra, const String& layout = "") {
    auto r = std::make_unique<booktest::PluginRun<>>("MercantileBooksRequest");
    Values v = {{"pDataIniApur", "01/01/2026"},
                {"pDataFimApur", "31/03/2026"},
                {"pValorAutenticação", "12,50"},
                {"pDataReq", "31/03/2026"}};
    v.insert(v.end(), extra.begin(), extra.end());
    booktest::Imprimir(*r, v, layout);
    return r;
  }
  // A memo's text as one line.
  static String Memo(const RecordedEvent& s, const char* name) {
    return StringReplace(s.Value(name), "\r\n", " ", rfReplaceAll);
  }
  // "books type sheets" of every table line, blank fillers included.
  static Lista Table(const booktest::PluginRun<>& r) {
    Lista out;
    for (const RecordedEvent& s : r.Sections(10))
      out.push_back(Trim(s.Value("lblLivros") + " " + s.Value("lblEspecie") + " " + s.Value("lblFolhas")));
    return out;
  }
};

const String kPedidoMatriz =
    "ALFA COMÉRCIO LTDA estabelecida à rua RUA AUGUSTA nº 100 na cidade de SÃO PAULO, registrada na JUNTA "
    "COMERCIAL do Estado sob nº 35200011122, em data de 02/01/2020, no CNPJ sob nº 11.222.333/0001-81 e na Fazenda "
    "Estadual sob nº 110042490114, apresenta à JUNTA COMERCIAL DO ESTADO para autenticação, os livros abaixo "
    "relacionados:";

// The request and the terms of the same books state one registration, the one in force on the books' last day: a
// change recorded in February shows in the request for the first quarter as in its closing terms, one of June does
// not (`fisrep run MercantileBooksRequest` printed the establishment's own record while the terms printed its
// history).
TEST_P(Request, TheRegistrationInForceOnTheBooksLastDayAsTheirTermsPrintIt) {
  db->Exec(R"(
INSERT INTO ESTABHISTORICO (CODIGOEMPRESA, CODIGOESTAB, DATAHISTORICO, NOMEESTABCOMPLETO, TIPOINSCR, INSCRFEDERAL,
  INSCRESTAD, SIGLAESTADO, CODIGOMUNIC, ENDERECO, NUMEROENDERECO, ORGAOREGISTRO, NUMEROREGISTRO, DATAREGISTRO)
  VALUES (1, 1, '2026-02-01', 'Alfa Matriz', 2, '11222333000181', '110042490999', 'SP', 3550308,
  'Rua Haddock Lobo', '595', 'Junta Comercial', '35200099988', '2026-01-20');
INSERT INTO ESTABHISTORICO (CODIGOEMPRESA, CODIGOESTAB, DATAHISTORICO, NOMEESTABCOMPLETO, TIPOINSCR, INSCRFEDERAL,
  INSCRESTAD, SIGLAESTADO, CODIGOMUNIC, ENDERECO, NUMEROENDERECO, ORGAOREGISTRO, NUMEROREGISTRO, DATAREGISTRO)
  VALUES (1, 1, '2026-06-01', 'Alfa Matriz', 2, '11222333000181', '110042490777', 'RS', 4314902,
  'Rua dos Andradas', '12', 'Cartório', '777', '2026-05-20');
)");
  auto r = Print({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
  const String pedido = Memo(r->Sections(8).at(0), "memTexto");
  EXPECT_NE(pedido.find("estabelecida à rua RUA HADDOCK LOBO nº 595 na cidade de SÃO PAULO, registrada na JUNTA "
                        "COMERCIAL do Estado sob nº 35200099988, em data de 20/01/2026"),
            String::npos)
      << pedido;
  EXPECT_NE(pedido.find("Fazenda Estadual sob nº 110042490999"), String::npos) << pedido;
  EXPECT_EQ(r->Values(8, "lblEstado"), Lista{"SÃO PAULO"});

  booktest::PluginRun<> termos("OpeningClosingTerms");
  booktest::Imprimir(termos, {{"pCodigoEmpresa", "1"},
                              {"pCodigoEstab", "1"},
                              {"pTermo", "2"},
                              {"pTipoLivro", "2"},
                              {"pNumeroLivro", "3"},
                              {"pNumeroFolha", "45"},
                              {"pDataInicial", "01/01/2026"},
                              {"pDataFinal", "31/03/2026"}});
  const Lista registro = termos.Values(9, "pTexto");
  EXPECT_NE(std::find(registro.begin(), registro.end(), "Rua Haddock Lobo, 595"), registro.end());
  EXPECT_NE(std::find(registro.begin(), registro.end(), "sob o nº 35200099988 em 20/01/2026"), registro.end());
}

TEST_P(Request, OneRequestPerEstablishmentWithPeriods) {
  auto r = Print({{"pCodigoEmpresa", "1"}});
  // The head office, then the branch on a new page; the third establishment has no periods and prints nothing.
  Lista pages;
  for (const RecordedEvent& s : r->Sections(8)) pages.push_back(IntToStr(s.Page) + " " + s.Value("lblEstado"));
  EXPECT_EQ(pages, (Lista{"1 SÃO PAULO", "2 SÃO PAULO"}));
  EXPECT_EQ(Memo(r->Sections(8).at(0), "memTexto"), kPedidoMatriz);
  // The branch: a notary's clauses, no street number for 0.
  const String filial = Memo(r->Sections(8).at(1), "memTexto");
  EXPECT_NE(filial.find("AVENIDA PAULISTA nº  na cidade"), String::npos) << filial;
  EXPECT_NE(filial.find(", registrado no CARTÓRIO do Estado sob nº 1234, em data de 15/03/2021"), String::npos)
      << filial;
  EXPECT_NE(filial.find(", apresenta ao CARTÓRIO DO ESTADO para autenticação"), String::npos) << filial;

  // Three book types, then blank lines up to fifteen; the branch's one type and fourteen blanks.
  Lista expected = {"1 Livro Registro Entradas 148", "3 Livro Registro Saídas 645", "1 Livro Apuração do ICMS 9"};
  expected.resize(15);
  Lista filialLines = {"1 Livro Registro Entradas 4"};
  filialLines.resize(15);
  expected.insert(expected.end(), filialLines.begin(), filialLines.end());
  EXPECT_EQ(Table(*r), expected);

  // Five books at 12,50 for the head office, one for the branch.
  const auto totals = r->Sections(11);
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(Memo(totals[0], "memTotal"),
            "TOTAL A RECOLHER PELA AUTENTICAÇÃO DOS LIVROS ACIMA: R$ 62,50  ( SESSENTA E DOIS REAIS E CINQUENTA "
            "CENTAVOS )");
  EXPECT_EQ(Memo(totals[1], "memTotal"),
            "TOTAL A RECOLHER PELA AUTENTICAÇÃO DOS LIVROS ACIMA: R$ 12,50  ( DOZE REAIS E CINQUENTA CENTAVOS )");

  // The accountant in charge of the head office; the branch has none.
  const auto blocks = r->Sections(12);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].Value("lblContador"), "Marta Contábil");
  EXPECT_EQ(blocks[0].Value("lblFone"), "(11) 3222-1100");
  EXPECT_EQ(blocks[0].Value("lblEmail"), "marta@contabil.com.br");
  EXPECT_EQ(blocks[0].Value("lblLocalData"), "São Paulo - SP, 31/03/2026");
  EXPECT_EQ(blocks[1].Value("lblContador"), "");
  EXPECT_EQ(blocks[1].Value("lblLocalData"), " - , 31/03/2026");
}

TEST_P(Request, BooksAndSheetsByTheNumberingPeriods) {
  // Types 1 and 2: four books at 12,50 is 50,00.
  auto r =
      Print({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pTipoControleLivro", "1-2"}, {"PQtdLivrosRel", "2"}});
  EXPECT_EQ(Table(*r), (Lista{"1 Livro Registro Entradas 148", "3 Livro Registro Saídas 645"}));
  EXPECT_EQ(Memo(r->Sections(11).at(0), "memTotal"),
            "TOTAL A RECOLHER PELA AUTENTICAÇÃO DOS LIVROS ACIMA: R$ 50,00  ( CINQUENTA REAIS )");
  // January alone: book 1 page 400 to book 3 page 20 is 100 + 500 + 20 sheets.
  auto jan = Print({{"pCodigoEmpresa", "1"},
                    {"pCodigoEstab", "1"},
                    {"pTipoControleLivro", "2"},
                    {"pDataFimApur", "31/01/2026"},
                    {"PQtdLivrosRel", "0"}});
  EXPECT_EQ(Table(*jan), (Lista{"3 Livro Registro Saídas 620"}));
  // The company's sheet limit: book 1 page 150 to book 2 page 10 in books of 200 sheets; the OAB's clauses.
  auto oab = Print({{"pCodigoEmpresa", "2"}, {"PQtdLivrosRel", "1"}});
  EXPECT_EQ(Table(*oab), (Lista{"2 Livro Registro Serviços Simplificado 60"}));
  const String pedido = Memo(oab->Sections(8).at(0), "memTexto");
  EXPECT_NE(pedido.find(", registrada na OAB do Estado"), String::npos) << pedido;
  EXPECT_NE(pedido.find(", apresenta à OAB DO ESTADO"), String::npos) << pedido;
  EXPECT_EQ(oab->Sections(8).at(0).Value("lblEstado"), "RIO GRANDE DO SUL");
}

// The issuers list numbers as an annex of the entries book, with a set-up of its own: its periods count as books
// of their own and the set-up does not count the main book's periods twice.
TEST_P(Request, AnAnnexSetUpCountsItsOwnPeriodsOnce) {
  Exec(
      "INSERT INTO CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, ANEXO, FRENTEVERSO, TIPOIMPNUMERACAO, "
      "QTDEFOLHASLIVRO, NUMLIVROINICIAL, NUMPAGINAINICIAL) VALUES (1, 1, 1, 1, '1', 1, 500, 1, 1)");
  auto r = Print({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pTipoControleLivro", "1"}, {"PQtdLivrosRel", "0"}});
  EXPECT_EQ(Table(*r), (Lista{"1 Livro Registro Entradas 148"}));
  Exec("INSERT INTO CONTROLELIVROPERIODO VALUES (1, 1, 1, 1, '2026-01-31', 1, 1, 1, 8, NULL, '1')");
  r = Print({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pTipoControleLivro", "1"}, {"PQtdLivrosRel", "0"}});
  EXPECT_EQ(Table(*r), (Lista{"2 Livro Registro Entradas 155"}));
}

TEST_P(Request, TheGraphicModelWrapsTheSentenceAndTheTotal) {
  auto r =
      Print({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"ReportFor", "1"}}, "MercantileBooksRequestGrafico.json");
  Lista numbers;
  String sentence;
  for (const RecordedEvent& s : r->Drawn()) {
    if (numbers.empty() || numbers.back() != IntToStr(s.Number)) numbers.push_back(IntToStr(s.Number));
    if (s.Number == 13 && sentence.size() < kPedidoMatriz.size())
      sentence += (sentence.empty() ? "" : " ") + s.Value("EtqTexto");
  }
  EXPECT_EQ(numbers, (Lista{"1", "8", "13", "9", "10", "11", "13", "14", "12"}));
  EXPECT_EQ(sentence, kPedidoMatriz);
  EXPECT_EQ(r->Sections(8).at(0).Value("lblEstado"), "SÃO PAULO");
}

TEST_P(Request, AHostileBookTypeListIsRefusedBeforeAnySql) {
  auto r = std::make_unique<booktest::PluginRun<>>("MercantileBooksRequest");
  EXPECT_THROW(
      booktest::Imprimir(
          *r, {{"pDataIniApur", "01/01/2026"}, {"pDataFimApur", "31/03/2026"}, {"pTipoControleLivro", "1' or '1'='1"}}),
      Exception);
  EXPECT_TRUE(r->Drawn().empty());
}

TEST(BookCount, PeriodsOfOneType) {
  struct Period {
    int64_t bi, pi, bf, pf;
  };
  struct Case {
    std::vector<Period> periods;
    int64_t livros, folhas;
  };
  const Case cases[] = {
      {{{1, 2, 1, 150}}, 1, 148},
      {{{1, 400, 3, 20}}, 3, 620},
      {{{1, 400, 3, 20}, {3, 20, 3, 45}}, 3, 645},
      {{{1, 400, 3, 20}, {3, 20, 4, 30}}, 4, 1130},  // book 3 to its end (480), then book 4
      {{{1, 1, 1, 10}, {2, 1, 2, 10}}, 2, 18},
  };
  for (const Case& c : cases) {
    TMercantileBooksRequest::Contagem k;
    for (const Period& p : c.periods) k.Periodo(p.bi, p.pi, p.bf, p.pf, 500);
    EXPECT_EQ(k.Livros, c.livros);
    EXPECT_EQ(k.Folhas, c.folhas);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, Request, ::testing::Values(String("sqlite"), String("pg")),
                         [](const ::testing::TestParamInfo<String>& info) { return info.param; });

}  // namespace
