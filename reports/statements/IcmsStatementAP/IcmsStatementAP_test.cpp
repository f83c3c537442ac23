// The AP statement: the DIAP blocks from the module's statement runs, the warning for an establishment without an
// assessment, the omission over every printed amount, the final inventory's band, the currency of each import
// declaration, the page keep, and the demo office's March.
#include "host/data/Nutilform.h"
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

// Seeds two establishments in Amapá, prints the statement and compares what each section of the
// report received. SetUp writes the operation codes, their totals and the invoices, so the numbers
// expected in the cases come straight from its lists. Linhas gives one text per printed section,
// its fields joined by "|", and Trilha gives the sequence of sections with "P" for a page start.
// The demo fixture further down adds no rows and leans on the data of its base. Both fixtures run
// once on sqlite and once on pg.
class IcmsStatementAP : public statementtest::StatementTest {
 protected:
  IcmsStatementAP() : StatementTest("IcmsStatementAP") {}

  void SetUp() override {
    StatementTest::SetUp();
    // A skip in the base SetUp returns from that call alone, so this one has to stop by itself
    // before it touches db.
    if (IsSkipped()) return;
    // 1/16 assessed in March; 2/7 without an assessment.
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('AP', 'Amapá', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('AP', 1600303, 'Macapá');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 16, 'FILIAL MACAPA', 'Filial MCP', 2, '61432198001600', '030123456', '2020-01-01', '2100-12-31', 'AP', 1600303),
  (2, 7, 'LOJA SANTANA', 'Loja Santana', 2, '83571246000700', '030654321', '2020-01-01', '2100-12-31', 'AP', 1600303);
insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values
  (1, 16, 1, '2026-03-01', '2026-03-31'), (2, 7, 1, '2026-03-01', '2026-03-31');
)");
    // The first element names its type and so fixes pair<int, const char*> for the braced ones
    // after it. The codes are those the three invoices below use.
    for (const auto& [cfop, descr] :
         {std::pair{2102, "Compra de outro estado"}, {2652, "Compra de combustível"}, {5102, "Venda de mercadoria"}})
      Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (1, 16, :c, :d, 0)",
           {cfop, descr});
    // One row is an operation code with one total of the month; the text goes with the total, not
    // with the code.
    struct Item {
      int Codigo;
      const char* Descr;
      // Tells repeated occurrences apart: 16180, 16181 and 16182 under 1 make up one import
      // declaration, the same codes under 2 the next.
      int Seq;
      double Valor;
      const char* Texto = "";
    };
    // The zeros are there for the omission case: 12535 is 0 beside 12536 with 50, and 16040 is 0
    // beside 16010 with 90. The DIAP codes 16200 to 16203 have 0 as amount and differ in their
    // text.
    for (const Item& i : std::initializer_list<Item>{{16200, "Possui filial no estado", 0, 0, "s"},
                                                     {16201, "Optante do Simples", 0, 0, "N"},
                                                     {16202, "Número de empregados", 0, 0, "0"},
                                                     {16203, "Observação", 0, 0, ""},
                                                     {12530, "Mercadorias - inventário inicial", 1, 100},
                                                     {12535, "Mercadorias - inventário final", 1, 0},
                                                     {12536, "Materiais - inventário final", 1, 50},
                                                     {16040, "Por entradas com crédito", 0, 0},
                                                     {16010, "Por saídas com débito", 0, 90},
                                                     {16000, "Conferência", 0, 10},
                                                     {16120, "Crédito presumido", 0, 5},
                                                     {16100, "ICMS normal", 1, 80, "ICMS do período"},
                                                     {16140, "Compras", 1, 300, "Macapá"},
                                                     {16160, "Redução de base", 0, 7},
                                                     {16170, "ST", 1, 9, "ST de combustíveis"},
                                                     {16180, "Valor na moeda", 1, 100, "DI 26/0001"},
                                                     {16181, "Valor convertido", 1, 520},
                                                     {16182, "Moeda", 1, 2},
                                                     {16180, "Valor na moeda", 2, 50, "DI 26/0002"},
                                                     {16181, "Valor convertido", 2, 260},
                                                     {16182, "Moeda", 2, 3},
                                                     {16190, "FOB", 1, 150, "Total das D.I."},
                                                     {16191, "CIF", 1, 160}}) {
      // Replaces a code the catalogue may already hold, so the test's own description counts.
      // Codes 16180 to 16182 come a second time with Seq 2; without the condition they would be
      // deleted and entered again after their first total was written.
      if (i.Seq <= 1) Exec("delete from OPERACAOFIS where CODIGOOPERACAOFIS = :c", {i.Codigo});
      if (i.Seq <= 1) Operacao(i.Codigo, i.Descr);
      // Runs for every item, also those with Seq 2, which bring a new total for a code already
      // entered.
      Total("AP", 1, 16, i.Seq, i.Codigo, i.Valor, i.Texto);
    }
    // The base of 250 is the sole amount of this entry, so under zero omission CFOP 2102 stays on
    // its base alone.
    Documento(true, 1, 16, 1, 2, "MG", "05/03/2026", {{2102, 1, 0, 250, 0, 0, 0}});
    // Two lines of the same CFOP: the one marked 13 carries 30, expected later as
    // pValorSubtribut_14 and as the fuel amount of MG in section 26.
    Documento(true, 1, 16, 2, 2, "MG", "06/03/2026", {{2652, 1, 0, 0, 0, 0, 0}, {2652, 13, 0, 0, 30, 0, 0}});
    // The line marked 10 carries the 20 that is expected as pValorIPI_14 of CFOP 5102.
    Documento(false, 1, 16, 1, 3, "AP", "10/03/2026", {{5102, 1, 500, 500, 90, 0, 0}, {5102, 10, 0, 0, 20, 0, 0}});
  }
};

// Prints without omission, so rows of zero have to appear as well.
TEST_P(IcmsStatementAP, EveryBlock) {
  auto r = Print();
  // Checks titles and their order. Text before the "|" is the group, which is empty for blocks
  // that stand alone, as in "|Dados DIAP". Annex II and the exits by state are absent from these
  // thirteen; the demo case covers all fifteen.
  EXPECT_EQ(
      r->Linhas(10, {"pQuadro_10", "pDescrQuadro_10"}),
      (Lista{"|Dados DIAP", "|Estoque",
             "Entradas/Saídas e Apuracão - |Entradas de Mercadorias, Produtos e Serviços de Transporte e "
             "Comunicação",
             "Entradas/Saídas e Apuracão - |Saídas de Mercadorias, Produtos e Serviços de Transporte e Comunicação",
             "Entradas/Saídas e Apuracão - |Apuração Normal/Estimativa",
             "Entradas/Saídas e Apuracão - |Outros Créditos", "|Recolhimento",
             "Anexo I/AnexoII, Isenções/Redução e GI/ICMS - |ANEXO I - Compra ou Venda de Mercadorias e/ou "
             "Aquisição ou Prestação de Serviços",
             "Anexo I/AnexoII, Isenções/Redução e GI/ICMS - |Isenções e Reduções da Base de Cálc - Det. Valor "
             "Reduz. na Base de Cálc. nas Saídas de Mercad.",
             "Anexo I/AnexoII, Isenções/Redução e GI/ICMS - |Entradas/UF - Guia de Informação das Operações e "
             "Prestações Interrestaduais",
             "|Operações/Substituição Tributária", "Importação - |Detalhamento D.I", "Importação - |Totais D.I"}));
  // The seeded "s" becomes SIM and "N" becomes NÃO, while "0" and the empty text come out
  // unchanged.
  EXPECT_EQ(r->Linhas(34, {"pDescrDIAP_34", "pValorDIAP_34"}),
            (Lista{"Possui filial no estado|SIM", "Optante do Simples|NÃO", "Número de empregados|0", "Observação|"}));
  // The final inventory under its own band.
  EXPECT_EQ(r->Linhas(11, {"pTituloTipEstoq_11"}),
            (Lista{"Estoque Inventariado Inicial", "Estoque Inventariado Final"}));
  // The two lines of CFOP 2652 are merged into one row for MG, and the two of 5102 into one for
  // AP.
  EXPECT_EQ(r->Linhas(14, {"pCodigoCFOP_14", "pSiglaEstado_14", "pValorIPI_14", "pValorSubtribut_14"}),
            (Lista{"2102|MG|0,00|0,00", "2652|MG|0,00|30,00", "5102|AP|20,00|0,00"}));
  // Sub-titles for Tipo 1, the rows in their order.
  EXPECT_EQ(r->Linhas(15, {"pDescrApuracaoTit_15"}), (Lista{"Conferência"}));
  // The order is not that of the seed: 16010 prints before 16040, which was entered first. Code
  // 16000 goes to section 15 as a sub-title and not here.
  EXPECT_EQ(r->Linhas(16, {"pDescrApuracao_16", "pValApuracao_16"}),
            (Lista{"Por saídas com débito|90,00", "Por entradas com crédito|0,00"}));
  // A currency other than dollar and euro shows its code.
  EXPECT_EQ(r->Linhas(32, {"pNumeroDI_32", "pTipoMoeda_32", "pConvMoeda_32"}),
            (Lista{"DI 26/0001|Euro|520,00", "DI 26/0002|3|260,00"}));
  // The establishment without an assessment: the warning, nothing printed for it.
  ASSERT_EQ(r->rep.Messages().size(), 1u);
  // The ASSERT before it ends the case on an empty list, so index 0 exists here.
  EXPECT_EQ(r->rep.Messages()[0].Kind, 1);
  // The company number is padded to four digits, and the establishment shows its APELIDOESTAB,
  // "Loja Santana", not its NOMEESTAB.
  EXPECT_EQ(r->rep.Messages()[0].Text,
            "Empresa: 0002 CATARINENSE ALIMENTOS LTDA - Loja Santana  -  Não possui apuração no período informado!");
  // Progress counts the establishment without an assessment too, hence two steps although one is
  // printed.
  EXPECT_EQ(r->Progresso(), (Lista{"1/2", "2/2"}));
}

// Omission goes by every printed amount (the entries' base, GI entries' fuel ST); the final inventory's band prints
// even when its marked row is left out; the assessment's sub-titles stay.
TEST_P(IcmsStatementAP, ZeroOmission) {
  auto r = Print({{"pOmitirValorZerado", "1"}});
  EXPECT_EQ(r->Linhas(14, {"pCodigoCFOP_14"}), (Lista{"2102", "2652", "5102"}));
  // Both entries come from MG and share a single row.
  EXPECT_EQ(r->Linhas(26, {"pSiglaEstGIICMSEnt_26", "pPetroleoGIICMSEnt_26"}), (Lista{"MG|30,00"}));
  EXPECT_EQ(r->Linhas(11, {"pTituloTipEstoq_11"}),
            (Lista{"Estoque Inventariado Inicial", "Estoque Inventariado Final"}));
  // 12535 with 0 drops out; 12530 with 100 and 12536 with 50 stay.
  EXPECT_EQ(r->Linhas(12, {"pDescricaoEstoq_12"}),
            (Lista{"Mercadorias - inventário inicial", "Materiais - inventário final"}));
  EXPECT_EQ(r->Linhas(15, {"pDescrApuracaoTit_15"}), (Lista{"Conferência"}));
  // 16040 with 0 is gone, 16010 with 90 remains.
  EXPECT_EQ(r->Linhas(16, {"pDescrApuracao_16"}), (Lista{"Por saídas com débito"}));
  // Here omission goes by the text: the amounts seeded for these rows are all 0, yet just the one
  // with an empty text is left out.
  EXPECT_EQ(r->Linhas(34, {"pValorDIAP_34"}), (Lista{"SIM", "NÃO", "0"}));
}

// A block's row from its second on that no longer fits starts a page under the block's band and title again.
TEST_P(IcmsStatementAP, PageKeep) {
  // Drives the run by hand, because the layout has to be changed between loading and printing.
  statementtest::StatementRun r("IcmsStatementAP");
  ReportLayout layout = booktest::CarregarLayout(*r.plugin, "");
  layout.Page.Landscape.Lines = 16;
  // Limited to establishment 16, so that the trail ends with its blocks.
  booktest::ImprimirLayout(r, layout, {{"pDataInicial", "01/03/2026"}, {"pCodigoEstab", "16"}});
  const Lista trilha = r.Trilha();
  // The second import declaration does not fit under the first: a new page, the band and title again.
  const Lista fim(trilha.end() - 11, trilha.end() - 4);
  // Reads as first declaration, new page, page header sections, the band 10 and the title 31
  // again. The slice is counted from the end of the trail, so a change in what prints after the
  // declarations shifts the offsets 11 and 4.
  EXPECT_EQ(fim, (Lista{"32", "P", "1", "8", "9", "10", "31"}));
  // Two declarations, two rows: the break neither loses nor repeats one.
  EXPECT_EQ(std::count(trilha.begin(), trilha.end(), "32"), 2);
}

TEST_P(IcmsStatementAP, RegisteredUnderBothSpellings) {
  // The two names differ in the case of "DP", and each must create a module.
  for (const char* nome : {"TnFisDPGerarDIAP", "TnFisdpGerarDIAP"}) {
    TComponent* m = Nutilform::CriarDMNovo(nome, nullptr);
    // EXPECT lets the loop go on to the second name when the first fails, and the streamed name
    // tells which one it was.
    EXPECT_NE(m, nullptr) << nome;
    // The module is destroyed in the same pass, before the next name is created.
    Nutilform::DestruirDMDefinitivo(m);
  }
}

// Has no SetUp of its own, so a change to the demo data can alter what is expected here.
class IcmsStatementAPDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementAPDemo() : DemoTest("IcmsStatementAP") {}
};

TEST_P(IcmsStatementAPDemo, EveryBlockOfMarch) {
  auto r = Print();
  // Titles can repeat, for instance on a new page, so they are reduced to distinct ones. Fifteen
  // is one for each dataset the report class declares.
  EXPECT_EQ(statementtest::Distintos(r->Linhas(10, {"pDescrQuadro_10"})).size(), 15u);
  // Santana has no figures of the declaration.
  ASSERT_EQ(r->rep.Messages().size(), 1u);
  EXPECT_EQ(r->rep.Messages()[0].Text,
            "Empresa: 0002 Comercial Catarinense de Alimentos Ltda - Filial Santana  -  Não possui apuração no período "
            "informado!");
}

// A parameterized fixture runs only where it is instantiated, so each of the two needs its own
// line; BackendName supplies the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementAPDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementAP, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
