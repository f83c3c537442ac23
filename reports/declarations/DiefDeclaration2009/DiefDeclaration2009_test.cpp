// The PA DIEF: an establishment without assessment gets its message and prints nothing; the quadros without a
// figure are left out whatever the zero option says; the stock quadros merge both years into one line in the text
// order of their line numbers; a long quadro repeats its title on the next page; the annex I caption comes from the
// option in force; page ends between establishments only when asked. Then the demo office prints every quadro.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/util/Xorbfuncoes_u.h"
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class DiefDeclaration2009 : public declaracaotest::DeclarationTest {
 protected:
  DiefDeclaration2009() : DeclarationTest("DiefDeclaration2009") {}

  void SetUp() override {
    DeclarationTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be checked
    // again here before the database is used.
    if (IsSkipped()) return;
    // CLASSIFOPERACAOFIS is printed as the line number and a null one prints as "0". Code 4262 has
    // '2' without a leading zero on purpose: the stock test needs it to sort after '10' as text.
    // The codes go to quadros by range: 4200 on to quadro 10, 4220 on to 12, 4240 on to 13, 4260
    // and 4280 to the stock quadros.
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('PA', 'Pará', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('PA', 1501402, 'Belém'), ('PA', 1506807, 'Santarém');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 3, 'FILIAL BELEM', 'Filial BEL', 2, '61432198000300', '151234567', '2020-01-01', '2100-12-31', 'PA', 1501402),
  (2, 3, 'FILIAL SANTAREM', 'Filial STM', 2, '83571246000300', '159876543', '2020-01-01', '2100-12-31', 'PA', 1506807);
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values
  (4200, 'Regime de recolhimento', '01'), (4201, 'Declaração retificadora', '02'),
  (4220, 'Entradas de ativo', '01'), (4221, 'Entradas de uso e consumo', '02'), (4222, 'Transferências', '03'),
  (4240, 'Aluguéis', '01'), (4260, 'Estoque', '01'), (4261, 'Em poder de terceiros', '10'),
  (4262, 'Uso e consumo', '2'), (4280, 'Estoque', '01'), (4300, 'Débitos por saídas', null),
  (4600, 'Compras de produtor rural', null), (4610, 'Saídas da opção', null);
)");
    Periodo(1, 3, 3, 1);
    Periodo(2, 3, 3, 1);
    // This figure gives company 1 something to print in every test, so its quadro 18 line
    // "0|500,00" turns up at the end of most expected lists of section 12.
    Total(1, 0, 4300, 500);
  }
  // Stores one figure for establishment 3 in March 2026. In the stock quadros seq 1 is the
  // previous year and seq 0 the current one. A missing texto and a municipio of 0 are stored as
  // null, not as an empty text or a zero code.
  void Total(int empresa, int seq, int codigo, double valor, const char* texto = nullptr, int municipio = 0) {
    Exec(
        "insert into TOTALICMSPA (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, "
        "VALORTOTAL, CODIGOMUNIC) values (:a, 3, '2026-03-01', :b, :c, :d, :e, :f)",
        {empresa, seq, codigo, texto ? Variant(String(texto)) : Variant(Null), valor,
         municipio ? Variant(municipio) : Variant(Null)});
  }
  void Opcao(const char* data, int anexo) {
    Exec("insert into OPCAOICMSPA (CODIGOEMPRESA, CODIGOESTAB, DATAICMSPA, APURAICMSPA, ANEXOI) values (1, 3, :a, '1', :b)",
         {StrToDate(data), anexo});
  }
  // Prints March 2026 for company 1 unless told otherwise. A parameter in mais replaces the
  // default of the same name, so {"pCodigoEmpresa", "2"} does not leave two companies in the list;
  // an unknown name such as pQuebra is appended.
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(declaracaotest::Values mais = {}, int linhas = 0) {
    declaracaotest::Values v{{"pDataInicial", "01/03/2026"}, {"pCodigoEmpresa", "1"}};
    for (const auto& p : mais) {
      auto it = std::find_if(v.begin(), v.end(), [&](const auto& x) { return x.first == p.first; });
      if (it != v.end())
        it->second = p.second;
      else
        v.push_back(p);
    }
    return Print(v, linhas);
  }
};

TEST_P(DiefDeclaration2009, EstablishmentWithoutAssessmentGetsAMessageAndNothingPrinted) {
  Exec("delete from PERIODOAPURADOFIS where CODIGOEMPRESA = 2");
  auto r = Imprimir({{"pCodigoEmpresa", "2"}});
  // This has to be an ASSERT, because the next lines index the first message.
  ASSERT_EQ(r->rep.Messages().size(), 1u);
  EXPECT_EQ(r->rep.Messages()[0].Kind, 1);
  EXPECT_EQ(r->rep.Messages()[0].Text,
            "Empresa: 0002 PRESTADORA SUL LTDA - Filial STM  -  Não possui apuração no período informado!");
  EXPECT_TRUE(r->Linhas(10, {"pQuadro"}).empty());
  // No PA establishment selected: nothing printed, no message.
  auto vazio = Imprimir({{"pCodigoEmpresa", "9"}});
  EXPECT_TRUE(vazio->rep.Messages().empty());
  EXPECT_TRUE(vazio->Trilha().empty());
  // A period closed without the declaration's figures counts as not assessed either.
  auto fechado = Imprimir({{"pCodigoEmpresa", "1,2"}});
  // Company 2 adds its message while company 1 still prints quadro 18: one establishment without
  // assessment does not stop the others.
  EXPECT_EQ(fechado->rep.Messages().size(), 1u);
  EXPECT_EQ(fechado->Linhas(10, {"pQuadro"}), (Lista{"Quadro 18"}));
}

// Quadro 12 gets 5, -5 and 0. Its total is 0, but the running sum is already 5 after the first
// line, so the quadro is shown. Quadros 10 and 13 hold nothing but "0", null and 0 and stay out
// even without the option.
TEST_P(DiefDeclaration2009, QuadrosWithoutAFigureAreLeftOutAndZeroLinesByTheOption) {
  Total(1, 0, 4200, 0, "0");
  Total(1, 0, 4201, 0);
  Total(1, 0, 4220, 5);
  Total(1, 0, 4221, -5);
  Total(1, 0, 4222, 0);
  Total(1, 0, 4240, 0);
  auto todos = Imprimir();
  EXPECT_EQ(todos->Linhas(10, {"pQuadro", "pDescrQuadro"}),
            (Lista{"Quadro 12|Outras Informações do Mês", "Quadro 18|Apuração do ICMS - Débitos do Imposto"}));
  EXPECT_EQ(todos->Saidas(12, {"pSequencia", "pValor"}), (Lista{"01|5,00", "02|-5,00", "03|0,00", "0|500,00"}));
  auto omitidos = Imprimir({{"pOmitirValorZerado", "1"}});
  // The option drops the line of exactly 0 and keeps the negative one.
  EXPECT_EQ(omitidos->Saidas(12, {"pSequencia", "pValor"}), (Lista{"01|5,00", "02|-5,00", "0|500,00"}));
}

// Quadro 10 is judged by its text, not by VALORTOTAL: both rows store 0 there, yet "Normal"
// survives the option and only the blank text goes. Its lines use section 15 instead of 12.
TEST_P(DiefDeclaration2009, QuadroTenShowsItsTextsAndSkipsBlankOnesWhenOmitting) {
  Total(1, 0, 4200, 0, "Normal");
  Total(1, 0, 4201, 0, "   ");
  EXPECT_EQ(Imprimir()->Saidas(15, {"pSequencia", "pDescricao", "pValor"}),
            (Lista{"01|Regime de recolhimento|Normal", "02|Declaração retificadora|   "}));
  auto r = Imprimir({{"pOmitirValorZerado", "1"}});
  EXPECT_EQ(r->Saidas(15, {"pValor"}), (Lista{"Normal"}));
  EXPECT_EQ(r->Linhas(10, {"pQuadro", "pDescrQuadro"})[0], "Quadro 10|Dados do Contribuinte");
  EXPECT_EQ(r->Linhas(11, {"pTitDescricao", "pTitOrigem", "pTitValor"})[0], "Descrição||");
}

TEST_P(DiefDeclaration2009, StockQuadrosMergeTheTwoYearsInTextOrder) {
  // The seq 1 value must come out in pOrigem, under "Ano Anterior", and the seq 0 value in pValor,
  // under "Ano Atual".
  Total(1, 1, 4260, 100);
  Total(1, 0, 4260, 150);
  Total(1, 1, 4261, 0);
  Total(1, 0, 4261, 0);
  Total(1, 0, 4262, 30);  // only the current year stored: the previous one reads 0
  // The opposite case: only the previous year is stored, so the current one reads 0.
  Total(1, 1, 4280, 70);
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(10, {"pQuadro", "pDescrQuadro"}),
            (Lista{"Quadro 14 e 16|Estoque Inicial (Ano Anterior e Atual)",
                   "Quadro 15 e 17|Estoque Final (Ano Anterior e Atual)", "Quadro 18|Apuração do ICMS - Débitos do Imposto"}));
  EXPECT_EQ(r->Linhas(11, {"pTitDescricao", "pTitOrigem", "pTitValor"})[0], "Descrição|Ano Anterior|Ano Atual");
  // As text "10" comes before "2"; a numeric order would swap these two lines.
  EXPECT_EQ(r->Saidas(12, {"pSequencia", "pDescricao", "pOrigem", "pValor"}),
            (Lista{"01| Estoque|100,00|150,00", "10| Em poder de terceiros|0,00|0,00", "2| Uso e consumo|0,00|30,00",
                   "01| Estoque|70,00|0,00", "0|Débitos por saídas||500,00"}));
  auto omitidos = Imprimir({{"pOmitirValorZerado", "1"}});
  // A merged line is dropped only when both years are 0. Line "10" goes, while "2" with 0 and 30
  // and the final stock with 70 and 0 stay.
  EXPECT_EQ(omitidos->Saidas(12, {"pSequencia"}), (Lista{"01", "2", "01", "0"}));
}

// Twenty lines in each of quadros 12 and 13 run over a landscape page inside quadro 13.
TEST_P(DiefDeclaration2009, LongQuadroRepeatsItsTitleOnTheNextPage) {
  for (int c = 4220; c < 4260; ++c) {
    // SetUp already inserted 4220 to 4222 and 4240, so those are not inserted again. The line
    // number restarts every twenty codes: 4223 gives 3 + 1 = "04", 4239 gives "20" and 4241 gives
    // "02".
    if (c > 4222 && c != 4240)
      Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values (:a, 'Linha', :b)",
           {c, FormatFloat("00", c % 20 + 1)});
    // Values run from 20 to 59, so no line is zero.
    Total(1, 0, c, c - 4200);
  }
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(10, {"pQuadro"}), (Lista{"Quadro 12", "Quadro 13", "Quadro 13", "Quadro 18"}));
  // The page a line opens shows the quadro's title and column titles before it.
  const Lista trilha = r->Trilha();
  ASSERT_EQ(std::count(trilha.begin(), trilha.end(), String("P")), 2);
  // The search starts at the second entry to pass over the first page's own mark and find the
  // second page.
  const size_t p = std::find(trilha.begin() + 1, trilha.end(), String("P")) - trilha.begin();
  // Seven entries are copied from p, so p + 6 must still be a valid index.
  ASSERT_LT(p + 6, trilha.size());
  // After the page mark come the heading sections 1, 8 and 9, then the quadro title (10), the
  // column titles (11) and the line that opened the page (12).
  EXPECT_EQ((Lista{trilha.begin() + p, trilha.begin() + p + 7}), (Lista{"P", "1", "8", "9", "10", "11", "12"}));
  // Twenty lines in each quadro plus the quadro 18 line from SetUp make 41, so the page change
  // neither loses nor repeats a line.
  EXPECT_EQ(r->Saidas(12, {"pValor"}).size(), 41u);
}

TEST_P(DiefDeclaration2009, AnnexICaptionFromTheOptionInForce) {
  // Santarém has the lower SEQ, yet Belém is expected first, so the lines do not follow SEQ.
  Total(1, 1, 4600, 80, nullptr, 1506807);
  Total(1, 2, 4600, 20, nullptr, 1501402);
  Total(1, 1, 4610, 40, nullptr, 1501402);
  // The latest option dated up to March 2026 decides, whatever the insertion order: cases two and
  // three hold the same options swapped. In the fourth, 01/04/2026 is still to come, so 6 from
  // 2025 holds. No option gives "Outros", and the unknown code 9 leaves the caption empty before "
  // - Saídas".
  struct {
    std::vector<std::pair<const char*, int>> Opcoes;
    const char* Legenda;
  } const casos[] = {{{}, "Outros - Saídas"},
                     {{{"01/01/2025", 4}, {"01/01/2026", 1}}, "Transporte - Saídas"},
                     {{{"01/01/2026", 1}, {"01/01/2025", 4}}, "Transporte - Saídas"},
                     {{{"01/02/2025", 6}, {"01/04/2026", 2}}, "Extração Minério - Saídas"},
                     {{{"01/01/2026", 9}}, " - Saídas"}};
  for (const auto& c : casos) {
    // Each case starts without the options of the one before, which could otherwise win by date.
    Exec("delete from OPCAOICMSPA");
    for (const auto& [data, anexo] : c.Opcoes) Opcao(data, anexo);
    auto r = Imprimir();
    EXPECT_EQ(r->Linhas(10, {"pQuadro", "pDescrQuadro"}),
              (Lista{"Quadro 18|Apuração do ICMS - Débitos do Imposto", "Anexo I|Compras de Produtor Rural - Entradas",
                     String("Anexo I|") + c.Legenda}));
    EXPECT_EQ(r->Saidas(17, {"pCodigoMunic", "pNomeMunic", "pValor"}),
              (Lista{"1501402|Belém|20,00", "1506807|Santarém|80,00", "1501402|Belém|40,00"}));
  }
}

TEST_P(DiefDeclaration2009, PageEndsBetweenEstablishmentsOnlyWhenAsked) {
  // Company 2 needs a figure of its own here, so that two establishments print.
  Total(2, 0, 4300, 700);
  auto count = [](const Lista& t) { return std::count(t.begin(), t.end(), String("P")); };
  auto seguido = Imprimir({{"pCodigoEmpresa", "1,2"}});
  auto quebrado = Imprimir({{"pCodigoEmpresa", "1,2"}, {"pQuebra", "1"}});
  EXPECT_EQ(seguido->Saidas(12, {"pValor"}), (Lista{"500,00", "700,00"}));
  EXPECT_EQ(count(seguido->Trilha()), 1);
  EXPECT_EQ(count(quebrado->Trilha()), 2);
  // The last heading printed must carry the state registration of company 2, which shows that the
  // new page belongs to the second establishment.
  EXPECT_EQ(quebrado->Linhas(9, {"lblInscrEstadual"}).back(), "Inscrição Estadual: " +
                                                                   Xorbfuncoes_u::FormatarInscricaoEstadual("159876543"));
}

INSTANTIATE_TEST_SUITE_P(Backends, DiefDeclaration2009, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

class DiefDemo : public declaracaotest::DemoTest {
 protected:
  DiefDemo() : DemoTest("DiefDeclaration2009") {}
};

TEST_P(DiefDemo, BelemPrintsEveryQuadroAndAnnex) {
  auto r = Print({{"pDataInicial", "01/03/2026"}, {"pQuebra", "1"}});
  Lista quadros;
  // A title repeated on a continuation page follows its own quadro, so only neighbouring
  // duplicates are merged; a quadro that came back later would still show as an extra entry.
  for (const String& q : r->Linhas(10, {"pQuadro", "pDescrQuadro"}))
    if (quadros.empty() || quadros.back() != q) quadros.push_back(q);
  EXPECT_EQ(quadros, (Lista{"Quadro 10|Dados do Contribuinte", "Quadro 11|Livro de Apuração - Entradas",
                            "Quadro 11|Livro de Apuração - Saídas", "Quadro 12|Outras Informações do Mês",
                            "Quadro 13|Despesas do Ano Anterior", "Quadro 14 e 16|Estoque Inicial (Ano Anterior e Atual)",
                            "Quadro 15 e 17|Estoque Final (Ano Anterior e Atual)",
                            "Quadro 18|Apuração do ICMS - Débitos do Imposto",
                            "Quadro 19|Apuração do ICMS - Créditos do Imposto", "Quadro 20|Apuração do ICMS",
                            "Anexo I|Compras de Produtor Rural - Entradas", "Anexo I|Transporte - Saídas",
                            "Anexo III|Impostos Devidos no Mês", "Anexo V|Vendas com Cartão de Crédito"}));
  EXPECT_TRUE(r->rep.Messages().empty());
  // Quadro 11 lists CFOPs only, none of the module's subtotal rows.
  const Lista cfops = r->Linhas(14, {"pCFOP"});
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(cfops.empty());
  for (const String& c : cfops) EXPECT_NE(c.substr(1), "000");
}

INSTANTIATE_TEST_SUITE_P(Backends, DiefDemo, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
