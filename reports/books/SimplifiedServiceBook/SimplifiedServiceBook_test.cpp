// The simplified services book on fixture databases, as the runner prints it: the days and their note ranges, the
// rate blocks, the summary, the complementary blocks, the run over establishments and periods, and the book run of
// the other legal books on it (terms, numbering, breaks, the question, recording).
#include <filesystem>

#include "host/data/Nutil.h"
#include "host/data/SqliteWorkTable.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "reports/books/common/testing/ServicesBookFixture.h"

namespace {

using namespace booktest;

// One run of the plugin together with readers that flatten the recorded sections into joined
// strings. The tests compare whole lines, so a wrong column or a changed number format shows up in
// the failure text.
struct Impressao : PluginRun<> {
  Impressao() : PluginRun("SimplifiedServiceBook") {}

  // The day lines of the rate blocks: "day|notes|gross|deduction|net".
  Lista Dias() const {
    Lista out;
    // The field names do not match their columns: pDeducaoFat carries the gross amount and
    // pDeducaoISSQN the deduction, as the expected lines of the tests show. Keep this order when
    // adding a column, since every expected string depends on it.
    for (const RecordedEvent& s : Sections(10))
      out.push_back(s.Value("pDia") + "|" + s.Value("etiNotas") + "|" + s.Value("pDeducaoFat") + "|" +
                    s.Value("pDeducaoISSQN") + "|" + s.Value("pLiquidoTrib"));
    return out;
  }
  String Dia(int dia) const {
    // The bar in the prefix keeps day 1 from matching days 10 to 19. With several rate blocks this
    // returns the day from the first block only; a test that needs a later block has to search
    // Dias(). A day that was not printed gives an empty string.
    for (const String& d : Dias())
      if (d.rfind(IntToStr(dia) + "|", 0) == 0) return d;
    return "";
  }
  // The summary lines: "text|value".
  Lista Resumo() const {
    Lista out;
    for (const RecordedEvent& s : Sections(25))
      out.push_back(s.Value("etiResumoTexto") + "|" + s.Value("etiResumoValor"));
    return out;
  }
  Lista Textos() const { return Values(12, "etiTexto"); }
  // Searches each value of each drawn section for a substring, so it suits titles whose section
  // number does not matter to the test.
  bool Imprimiu(const String& texto) const {
    for (const RecordedEvent& s : Drawn())
      for (const auto& [nome, valor] : s.Values)
        if (valor.find(texto) != String::npos) return true;
    return false;
  }
  Lista Mensagens() const {
    Lista out;
    for (const RunMessage& m : rep.Messages()) out.push_back(m.Text);
    return out;
  }
  // The page headers of the drawing pass: "book|sheet".
  Lista Folhas() const {
    Lista out;
    // A page whose header shows neither book nor sheet comes out as a lone "|", which the test on
    // numbering the fronts relies on.
    for (const RecordedEvent& s : Sections(1)) out.push_back(s.Value("pNumLivro") + "|" + s.Value("pNumFolha"));
    return out;
  }
};

// Matches part of an entry, so a message can be checked without the establishment text in front of
// it. Where the whole text matters, the tests use std::count or compare lists instead.
bool Contem(const Lista& l, const String& texto) {
  return std::any_of(l.begin(), l.end(), [&](const String& s) { return s.find(texto) != String::npos; });
}

// Each test runs once for each backend named in the suite instantiation at the end, so the SQL
// written here has to work on both of them.
class SimplifiedServiceBookTest : public ServicesBookTest {
 protected:
  // January 2026 of company 1, with more values after.
  std::unique_ptr<Impressao> Imprimir(const Values& extra = {}, const String& layout = "") {
    auto r = std::make_unique<Impressao>();
    Values v{{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}};
    // The extra values go after the defaults, so a test that passes pDataFinal again leaves two
    // entries of that name in the list. The February and March runs rely on the later entry being
    // the one that counts.
    v.insert(v.end(), extra.begin(), extra.end());
    // The namespace must be written out: the member of the same name hides the fixture's function,
    // and an unqualified call would look only at the member and not compile.
    booktest::Imprimir(*r, v, layout);
    return r;
  }
  // The text goes into the statement as it is and there is no where clause, so every row of the
  // book control is changed.
  void Livro(const String& sets) { Exec("update CONTROLELIVRO set " + sets); }
};

// --- Daily notes and monthly summary ---

TEST_P(SimplifiedServiceBookTest, EveryDayWithItsNoteRangesAndTheTotal) {
  Periodos(1, 1);
  for (int n : {100, 101, 102}) Nota({.Chave = n, .Data = "2026-01-05", .Numero = n, .Valor = 100});
  // The gap after 201 is the point: two consecutive numbers join into a range and 205 stands alone
  // after a comma.
  for (int n : {200, 201, 205}) Nota({.Chave = n, .Data = "2026-01-06", .Numero = n, .Valor = 100});
  // A single document that covers the numbers 300 to 302. It prints as a range but counts its
  // value once, 50,00.
  Nota({.Chave = 300, .Data = "2026-01-07", .Numero = 300, .Valor = 50, .NumeroFinal = 302});
  auto r = Imprimir();
  const Lista dias = r->Dias();
  ASSERT_EQ(dias.size(), 32u);  // 31 days and the period total
  EXPECT_EQ(r->Dia(5), "5|000000100 a 000000102|300,00|0,00|300,00");
  EXPECT_EQ(r->Dia(6), "6|000000200 a 000000201, 000000205|300,00|0,00|300,00");
  EXPECT_EQ(r->Dia(7), "7|000000300 a 000000302|50,00|0,00|50,00");
  EXPECT_EQ(r->Dia(1), "1||0,00|0,00|0,00");  // a day without notes
  // The total row has "**" in place of the day and closes the block: 300 + 300 + 50 = 650.
  EXPECT_EQ(dias.back(), "**|TOTAL DO PERÍODO|650,00|0,00|650,00");
  EXPECT_EQ(r->Values(9, "etiAliq").at(0), "Alíquota: 5,00 %");
  EXPECT_EQ(r->Sections(1).at(0).Value("pDataPeriodoIni"), "01/01/2026");
  EXPECT_EQ(r->Sections(1).at(0).Value("pInscrMunic"), "Inscrição Municipal: 44551");
  EXPECT_EQ(r->Sections(1).at(0).Value("pAtivMuncipal"), "Atividade Municipal: 1.04");
}

TEST_P(SimplifiedServiceBookTest, EachRateItsBlockAndPagesTheCancelledNotesAfterTheFirst) {
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10, .Aliq = 2, .Valor = 100});
  Nota({.Chave = 2, .Data = "2026-01-05", .Numero = 11, .Aliq = 2.5, .Valor = 200});
  Nota({.Chave = 3, .Data = "2026-01-09", .Numero = 12, .Aliq = 5, .Valor = 300});
  Nota({.Chave = 4, .Data = "2026-01-09", .Numero = 13, .Cancelada = true});
  // Deductions above the gross amount: the net taxable shows 0,00.
  Nota({.Chave = 5, .Data = "2026-01-20", .Numero = 14, .Aliq = 5, .Valor = 100, .Isentas = 60});
  // Key 5 now has 60 exempt and 80 withheld, a deduction of 140 against a gross amount of 100.
  Retido(5, "2026-01-20", 80, 4);
  auto r = Imprimir();
  const Lista aliquotas = r->Values(9, "etiAliq");
  ASSERT_EQ(aliquotas.size(), 3u);
  EXPECT_EQ(aliquotas, (Lista{"Alíquota: 2,00 %", "Alíquota: 2,50 %", "Alíquota: 5,00 %"}));
  // Each block on a page of its own.
  const auto blocos = r->Sections(9);
  EXPECT_LT(blocos[0].Page, blocos[1].Page);
  EXPECT_LT(blocos[1].Page, blocos[2].Page);
  // Keeps only the total rows, one for each rate block, in the order they print.
  const Lista totais = [&] {
    Lista t;
    for (const String& d : r->Dias())
      if (d.rfind("**", 0) == 0) t.push_back(d);
    return t;
  }();
  // The third net is the sum of the daily nets, not gross less deduction: day 9 gives 300 and day
  // 20 gives 0, so 300,00 is expected, while 400 - 140 would give 260.
  EXPECT_EQ(totais, (Lista{"**|TOTAL DO PERÍODO|100,00|0,00|100,00", "**|TOTAL DO PERÍODO|200,00|0,00|200,00",
                           "**|TOTAL DO PERÍODO|400,00|140,00|300,00"}));
  EXPECT_TRUE(Contem(r->Dias(), "20|000000014|100,00|140,00|0,00"));
  // The cancelled note once, after the first block's total.
  const Lista textos = r->Textos();
  EXPECT_EQ(std::count(textos.begin(), textos.end(), "Notas Canceladas: 000000013"), 1);
  const auto drawn = r->Drawn();
  // Both positions start at 0, so if either text were not found the strict comparison below would
  // fail or compare against the start. The count above has already checked that the cancelled line
  // is there once.
  size_t cancelada = 0, segundoBloco = 0;
  for (size_t i = 0; i < drawn.size(); ++i) {
    if (drawn[i].Value("etiTexto") == "Notas Canceladas: 000000013") cancelada = i;
    if (drawn[i].Number == 9 && drawn[i].Value("etiAliq") == "Alíquota: 2,50 %") segundoBloco = i;
  }
  EXPECT_LT(cancelada, segundoBloco);
  // The summary of each block, with its own net taxable.
  const Lista resumo = r->Resumo();
  // Three blocks with five summary lines each, so the first line of each block is at 0, 5 and 10.
  ASSERT_EQ(resumo.size(), 15u);
  EXPECT_EQ(resumo[0], "A) Soma mensal do líquido tributável em R$ 100,00|0,00");
  EXPECT_EQ(resumo[5], "A) Soma mensal do líquido tributável em R$ 200,00|0,00");
  EXPECT_EQ(resumo[10], "A) Soma mensal do líquido tributável em R$ 300,00|0,00");
}

TEST_P(SimplifiedServiceBookTest, DocumentsWithoutTaxLinesPrintThePageWithoutMovementAndAZeroSummary) {
  Periodos(1, 1);
  // The document exists but has no tax line, so the period is assessed and printed without any day
  // to list.
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10, .SemLinha = true});
  auto r = Imprimir();
  // The diagonal: 26 lines of "**" three blanks further each, the centre text, the rest while they fit.
  const Lista textos = r->Textos();
  const auto centro = std::find(textos.begin(), textos.end(), "P E R Í O D O    S E M    M O V I M E N T O");
  ASSERT_NE(centro, textos.end());
  // Twenty-six diagonal lines come before the centre text. The first has 3 blanks and each next
  // one 3 more, so the last one has 26 x 3 = 78.
  EXPECT_EQ(centro - textos.begin(), 26);
  EXPECT_EQ(textos[0], "   **");
  EXPECT_EQ(textos[25], String(78, ' ') + "**");
  EXPECT_TRUE(r->Sections(10).empty());
  ASSERT_GE(r->Resumo().size(), 1u);
  EXPECT_EQ(r->Resumo()[0], "A) Soma mensal do líquido tributável em R$ 0,00|0,00");
  EXPECT_EQ(r->Values(9, "etiAliq").at(0), "");  // no rate over the page without movement
}

TEST_P(SimplifiedServiceBookTest, TheWorkFileModePrintsWhatTheMemoryModePrints) {
  Periodos(1, 2);
  // Odd numbers fall in January and even ones in February, every third note has the 2 % rate, and
  // note 7 is cancelled. Both periods therefore get two rates, and the cancelled note falls in
  // January.
  for (int i = 0; i < 40; ++i)
    Nota({.Chave = 1000 + i,
          .Data = i % 2 ? "2026-01-15" : "2026-02-03",
          .Numero = 500 + i,
          .Aliq = i % 3 ? 5.0 : 2.0,
          .Valor = 10.0 + i,
          .Cancelada = i == 7});
  Retido(1001, "2026-01-15", 11, 0.55);
  // Reduces a run to its section numbers and values in drawing order. Page numbers are left out of
  // the comparison.
  auto sections = [](const Impressao& r) {
    Lista out;
    for (const RecordedEvent& s : r.Drawn()) {
      String linha = IntToStr(s.Number);
      for (const auto& [n, v] : s.Values) linha += "|" + v;
      out.push_back(linha);
    }
    return out;
  };
  auto memoria = Imprimir({{"pDataFinal", "28/02/2026"}});
  // The threshold is a static setting shared by the whole process, so its value is kept and put
  // back straight after the run; otherwise later tests would also use the work file.
  const int limite = TnFisDPListarLctoFisTotal::WorkFileThreshold();
  // With a threshold of 0 even these 40 notes go through the work file, while the run before it
  // used the default.
  TnFisDPListarLctoFisTotal::SetWorkFileThreshold(0);
  auto arquivo = Imprimir({{"pDataFinal", "28/02/2026"}});
  TnFisDPListarLctoFisTotal::SetWorkFileThreshold(limite);
  EXPECT_EQ(sections(*memoria), sections(*arquivo));
  // The working copies and the module's file go with the run.
  for (const auto& f : std::filesystem::directory_iterator(WorkFiles::Dir())) ADD_FAILURE() << f.path();
}

TEST_P(SimplifiedServiceBookTest, TheSummaryLinesByRegimeAndPaidTax) {
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10, .Valor = 1000});
  // The last figure, 10, is the withheld tax that all three cases expect in the substitution line.
  Tomado(1, "2026-01-06", 77, "A", 200, 10);  // withheld by the establishment: the substitution line
  Estabelecimento(2, "2020-01-01");
  Debito(1, "2026-02-10");
  // It is dated later than establishment 1's debit, so if it were picked up line C would show
  // 20/02/2026 and not 10/02/2026.
  Debito(1, "2026-02-20", 2);  // another establishment's debit of the same month
  // The stored total is 123,45, but the normal regime expects 50,00, which is 5 % of 1.000,00.
  // Only under the estimate does the stored amount print, in lines B and C, while line A loses
  // both its figures.
  struct Case {
    const char* nome;
    bool estimativa, total458, pago;
    Lista resumo;
  } cases[] = {
      {"normal without its total",
       false,
       false,
       false,
       {"A) Soma mensal do líquido tributável em R$ 1.000,00|0,00", "B) Estimativa Fiscal|",
        "C) Total Recolhido do mês em |",
        "D) Total Recolhido em                     p/ intimação ou ato de infração nr.|",
        "Imposto recolhido por substituição tributária: |10,00"}},
      {"normal with its total, paid",
       false,
       true,
       true,
       {"A) Soma mensal do líquido tributável em R$ 1.000,00|50,00", "B) Estimativa Fiscal|",
        "C) Total Recolhido do mês em 10/02/2026|50,00",
        "D) Total Recolhido em                     p/ intimação ou ato de infração nr.|",
        "Imposto recolhido por substituição tributária: |10,00"}},
      {"estimate, paid",
       true,
       true,
       true,
       {"A) Soma mensal do líquido tributável em R$ |", "B) Estimativa Fiscal|123,45",
        "C) Total Recolhido do mês em 10/02/2026|123,45",
        "D) Total Recolhido em                     p/ intimação ou ato de infração nr.|",
        "Imposto recolhido por substituição tributária: |10,00"}},
  };
  for (const Case& c : cases) {
    // The option and the total are cleared for each case, so that none inherits the regime or the
    // 458 row of the one before. The notes and debits stay the same for all three.
    Exec("delete from OPCAOISSQN");
    Exec("delete from TOTALISSQN");
    Opcao("2025-01-01", c.estimativa);
    if (c.total458) Total(1, 458, 123.45);
    auto r = Imprimir({{"pCodigoEstab", "1"}, {"pConsiderarImpostoPago", c.pago ? "1" : "0"}});
    EXPECT_EQ(r->Resumo(), c.resumo) << c.nome;
  }
}

// --- Complementary blocks ---

TEST_P(SimplifiedServiceBookTest, WithheldNotesOneLinePerNumberWithTheirTotals) {
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10, .Valor = 1000});
  // The same number as key 1 in another series. Both end up on one line of the withheld list,
  // which shows the first one's series.
  Nota({.Chave = 2, .Data = "2026-01-05", .Numero = 10, .Valor = 500, .Serie = "2"});
  Nota({.Chave = 3, .Data = "2026-01-08", .Numero = 11, .Valor = 300});
  Retido(1, "2026-01-05", 1000, 50);
  Retido(2, "2026-01-05", 500, 25);
  // A service taken that shares the number of key 3: not the exit's withholding.
  Tomado(3, "2026-01-09", 900, "A", 400, 20);
  Tomado(4, "2026-01-09", 901, "A", 100, 5, 3);           // an adjustment: left out
  auto semRetidos = Imprimir({{"pListarRetidos", "0"}});  // the lists only when asked
  EXPECT_FALSE(semRetidos->Imprimiu("O B S E R V A Ç Õ E S"));
  auto r = Imprimir({{"pListarRetidos", "1"}});
  EXPECT_TRUE(r->Imprimiu("O B S E R V A Ç Õ E S"));
  // Exits come before entries. Number 10 appears once for keys 1 and 2, and the adjustment 901
  // does not appear.
  EXPECT_EQ(r->Values(19, "pNumeroNF"), (Lista{"000000010", "000000900"}));
  EXPECT_EQ(r->Values(19, "pSerie"), (Lista{"1", "A"}));
  // The joined line adds the two bases, 1.000 + 500 = 1.500,00. The entry list has only the 400,00
  // of note 900.
  EXPECT_EQ(r->Values(19, "pBaseISSQNRet"), (Lista{"1.500,00", "400,00"}));
  EXPECT_EQ(r->Values(19, "pPessoa"), (Lista{"1 TOMADOR UM LTDA", "2 PRESTADOR DOIS LTDA"}));
  EXPECT_EQ(r->Values(19, "pMunicipio"), (Lista{"Florianópolis", "Joinville"}));
  EXPECT_EQ(r->Values(18, "CPessoa"), (Lista{"Tomador do Serviço", "Prestador do Serviço"}));
  // The totals are of tax, not base: 50 + 25 = 75,00 for exits, and 20,00 for entries without the
  // adjustment's 5.
  EXPECT_EQ(r->Values(29, "etiValorTotalRet"), (Lista{"75,00", "20,00"}));
  EXPECT_EQ(r->Values(29, "etiTotalRetidos"),
            (Lista{"Total das retenções de saídas", "Total das retenções de entradas"}));
  // Day 8's exit keeps its whole amount: the taken service of the same key number is not its withholding.
  EXPECT_EQ(r->Dia(8), "8|000000011|300,00|0,00|300,00");
  // Both notes of the day are withheld in full, so the deduction equals the gross amount and
  // nothing is left to tax.
  EXPECT_EQ(r->Dia(5), "5|000000010|1.500,00|1.500,00|0,00");

  // With both tables empty the lists are still asked for, but neither the heading nor a line may
  // print.
  Exec("delete from LCTOFISSAIRETIDO");
  Exec("delete from LCTOFISENTRETIDO");
  auto vazio = Imprimir({{"pListarRetidos", "1"}});
  EXPECT_FALSE(vazio->Imprimiu("O B S E R V A Ç Õ E S"));
  EXPECT_TRUE(vazio->Sections(19).empty());
}

TEST_P(SimplifiedServiceBookTest, OtherOperationsAddDeductAndListOnly) {
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10});
  Outra(440, "2026-01-10", 1, 100, "Diferença apurada");
  Outra(443, "2026-01-11", 1, 50);
  Outra(445, "2026-01-12", 1, 30);
  auto r = Imprimir();
  // A description is added after a dash; without one the operation's own text stands alone. The
  // total is the last line.
  EXPECT_EQ(r->Values(32, "etiTextoOutras"),
            (Lista{"Outros débitos do ISSQN - Diferença apurada", "Serviços não tributados", "Outros créditos do ISSQN",
                   "Total das Outras Operações"}));
  // The 440 amount adds, the 445 amount deducts and the 443 amount is only listed: 100 - 30 = 70,
  // without the 50.
  EXPECT_EQ(r->Values(32, "etiValorOutras"), (Lista{"100,00", "50,00", "30,00", "70,00"}));
  EXPECT_EQ(r->Values(32, "pData").at(0), "10/01/2026");
}

TEST_P(SimplifiedServiceBookTest, ObservationsStatementAndTheFormsOfTheLastPeriod) {
  Periodos(1, 2);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10});
  Observacao(1, "2026-01-01", "2026-12-31", "Livro escriturado pelo escritório.");
  Total(1, 440, 12.5);
  Total(1, 447, 1000);
  Total(1, 450, 50);
  Total(1, 461, 0);
  // February gets a total too, so the statement prints for both months. That is why the lists
  // below are checked for a minimum size and only their first entries, January's, are compared.
  Total(2, 447, 800);
  auto r = Imprimir({{"pDataFinal", "28/02/2026"},
                     {"pListarApuracaoISSQN", "1"},
                     {"pListarAutorizacaoNF", "1"},
                     {"pListarTermoOcorrencia", "1"}});
  EXPECT_TRUE(Contem(r->Textos(), "Livro escriturado pelo escritório."));
  EXPECT_TRUE(Contem(r->Textos(), "OUTRAS OBSERVAÇÕES"));
  // January: the statement's title, its groups and lines; a value of 0 prints empty.
  const Lista titulos = r->Values(13, "pSubTitulo");
  ASSERT_GE(titulos.size(), 4u);
  EXPECT_EQ(titulos[0], "I S S   -   D E M O N S T R A T I V O   D A   A P U R A Ç Ã O");
  EXPECT_EQ(titulos[1], "OUTRAS OPERAÇÕES");
  EXPECT_EQ(titulos[2], "APURAÇÃO DO ISSQN");
  EXPECT_EQ(titulos[3], "ISSQN RETIDO DOS PRESTADORES");
  const Lista linhas = r->Values(14, "etiTextoISS");
  ASSERT_GE(linhas.size(), 4u);
  EXPECT_EQ(linhas[0], "01 - Outros débitos do ISSQN");
  EXPECT_EQ(linhas[1], "01 - Receita bruta de serviços");
  EXPECT_EQ(linhas[2], "04 - ISSQN sobre os serviços prestados");
  // The fourth line belongs to the total stored as 0. The line itself prints, only its amount is
  // empty.
  EXPECT_EQ(r->Values(14, "etiValorISS")[3], "");
  // The forms only after the period that ends the range.
  const auto formularios = r->Sections(21);
  // Exactly one form for a range of two periods shows that it does not print after each of them.
  ASSERT_EQ(formularios.size(), 1u);
  EXPECT_EQ(r->Sections(23).size(), 1u);
  EXPECT_GE(r->Sections(22).size(), 2u);
  const auto fevereiro = r->Sections(1);
  EXPECT_EQ(fevereiro.back().Value("pDataPeriodoIni"), "01/02/2026");
  EXPECT_TRUE(Contem(r->Values(13, "pSubTitulo"), "A U T O R I Z A Ç Ã O"));
  EXPECT_TRUE(Contem(r->Values(13, "pSubTitulo"), "T E R M O   D E   O C O R R Ê N C I A"));
}

// --- The run ---

TEST_P(SimplifiedServiceBookTest, AssessedPeriodsWithTheStretchLeftUnassessed) {
  Periodos(1, 3);
  // The temporary string behind c_str() lives until the end of this full expression, so the
  // pointer is valid while Nota runs and must not be kept longer.
  for (int m = 1; m <= 3; ++m) Nota({.Chave = m, .Data = Dia(m, 5).c_str(), .Numero = m});
  auto r = Imprimir({{"pDataFinal", "30/06/2026"}});
  EXPECT_EQ(r->Values(9, "etiAliq").size(), 3u);  // a block per period
  Lista inicios;
  for (const RecordedEvent& s : r->Sections(1)) inicios.push_back(s.Value("pDataPeriodoIni"));
  EXPECT_TRUE(Contem(inicios, "01/01/2026") && Contem(inicios, "01/02/2026") && Contem(inicios, "01/03/2026"));
  // The three months without assessment are reported as one stretch up to the end of the range,
  // not month by month.
  EXPECT_TRUE(Contem(r->Mensagens(), " : Não foi efetuada a apuração do ISSQN no período (01/04/2026 a 30/06/2026)"));

  // The same check at the start of the range: the hole is now before the first assessed period and
  // must end the day before it.
  Exec("delete from PERIODOAPURADOFIS where DATAINICIAL = '2026-01-01'");
  auto semJaneiro = Imprimir({{"pDataFinal", "31/03/2026"}});
  EXPECT_TRUE(
      Contem(semJaneiro->Mensagens(), " : Não foi efetuada a apuração do ISSQN no período (01/01/2026 a 31/01/2026)"));
}

TEST_P(SimplifiedServiceBookTest, ActivityFromTheTenthShowsTheTenthAndTheModulesReadTheMonth) {
  Exec("update ESTAB set DATAINICIOATIV = '2026-01-10'");
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10, .Valor = 70});
  auto r = Imprimir({{"pAssinSocio", "2"}, {"pAssinCont", ""}});
  EXPECT_EQ(r->Sections(1).at(0).Value("pDataPeriodoIni"), "10/01/2026");
  // The header starts on the tenth, yet the note of the fifth is still listed with its value,
  // because the services are read for the whole month.
  EXPECT_EQ(r->Dia(5), "5|000000010|70,00|0,00|70,00");
  // Every partner signs.
  EXPECT_EQ(r->Values(28, "pAssinNome1"), (Lista{"ANA SOCIA"}));
  EXPECT_EQ(r->Values(28, "pAssinNome2"), (Lista{"BRUNO SOCIO"}));
}

TEST_P(SimplifiedServiceBookTest, FlagParametersEmptyReadAsZeroAndNonNumbersAreRefused) {
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10});
  Retido(1, "2026-01-05", 100, 5);
  // An empty flag must behave like 0: the withheld note exists but is not listed, and no signature
  // section prints.
  auto r = Imprimir({{"pListarRetidos", ""}, {"pAssinSocio", ""}, {"pAssinCont", ""}});
  EXPECT_TRUE(r->Sections(19).empty());
  EXPECT_TRUE(r->Sections(28).empty());
  for (const char* nome : {"pListarRetidos", "pAssinCont", "pAssinSocio", "pListarTermoOcorrencia"}) {
    try {
      Imprimir({{nome, "sim"}});
      // Reached only if the run did not throw, so a parameter that accepts text fails the test by
      // name.
      ADD_FAILURE() << nome << " was read";
    } catch (const Exception& e) {
      // The message has to name the parameter, so that the user can tell which one was refused.
      EXPECT_NE(e.Message().find(nome), String::npos) << e.Message();
    }
  }
}

// An establishment without an assessed period is warned and prints nothing: no page, no term, no sheet recorded.
TEST_P(SimplifiedServiceBookTest, EstablishmentsWithoutPeriodsWarnAndPrintNothing) {
  // The establishment is created without any period, while Periodos below covers only
  // establishment 1.
  Estabelecimento(2, "2020-01-01");
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10});
  auto r = Imprimir({{"pImprimirTermos", "1"}, {"pAtualizarControleLivro", "1"}});
  EXPECT_TRUE(
      Contem(r->Mensagens(), "ESTAB 2 : Não foi efetuada a apuração do ISSQN no período (01/01/2026 a 31/01/2026)"));
  const Lista textos = r->Textos();
  EXPECT_EQ(std::count(textos.begin(), textos.end(), "P E R Í O D O    S E M    M O V I M E N T O"), 0);
  EXPECT_EQ(r->Terms().size(), 2u);  // establishment 1's opening and closing terms
  // Recording is on for this run, so the absence of rows comes from establishment 2 printing
  // nothing.
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where CODIGOESTAB = 2"), 0);
}

// --- The book run: terms, numbering, breaks, question, recording ---

TEST_P(SimplifiedServiceBookTest, OnePassWithoutTermsTwoWithThemAndTheOpeningStatesItsClosing) {
  Periodos(1, 2);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10});
  Nota({.Chave = 2, .Data = "2026-02-05", .Numero = 11});
  // Without terms nothing has to be known ahead of printing, so a single pass is enough and the
  // two-pass label stays empty.
  auto sem = Imprimir({{"pDataFinal", "28/02/2026"}});
  EXPECT_EQ(sem->rec.LastPass(), 1);
  EXPECT_EQ(sem->rep.LabelByName("etiDuasPassagens")->Caption(), "");
  EXPECT_TRUE(sem->Terms().empty());

  DialogService::Instance().SetMode(DialogMode::Scripted);
  // The question is asked only when a user is present. Left unattended, the queued answer would
  // not be used and the count of questions below would be 0.
  Nutil::SetUnattended(false);  // a user at the panel, answering from the script
  DialogService::Instance().QueueAnswers({"Sim"});
  auto com = Imprimir({{"pDataFinal", "28/02/2026"}, {"pImprimirTermos", "1"}, {"pAtualizarControleLivro", "1"}});
  EXPECT_EQ(com->rec.LastPass(), 2);
  // The run makes two passes but may ask only once.
  EXPECT_EQ(DialogService::Instance().Asked().size(), 1u);
  const Lista termos = com->Terms();
  ASSERT_EQ(termos.size(), 2u);
  // Only the page headers of the drawing pass are counted; including the first pass would count
  // each page twice.
  const size_t folhas = com->Folhas().size();
  // The closing term takes the sheet after the last page: the opening states that count.
  const String contem = "contém " + IntToStr(static_cast<int>(folhas) + 1) + " folhas";
  EXPECT_NE(termos[0].find(contem), String::npos) << termos[0];
  EXPECT_NE(termos[1].find(contem), String::npos) << termos[1];
  EXPECT_NE(termos[0].find("livro número 1."), String::npos) << termos[0];
}

TEST_P(SimplifiedServiceBookTest, AFullBookClosesMidPeriodAndTheNextOpens) {
  // Six rates, each on a page of its own, in books of two pages: the book is full after the second
  // rate block, in the middle of the period.
  Livro("QTDEFOLHASLIVRO = 2");
  Periodos(1, 1);
  for (int n = 0; n < 6; ++n)
    Nota({.Chave = n + 1, .Data = "2026-01-05", .Numero = 10 + n, .Aliq = 1.0 + n, .Valor = 100});
  auto r = Imprimir({{"pImprimirTermos", "1"}});
  const Lista termos = r->Terms();
  // Terms alternate between opening and closing, so entry 1 closes the first book and entry 2
  // opens the second.
  ASSERT_GE(termos.size(), 4u);
  EXPECT_NE(termos[0].find("livro número 1."), String::npos) << termos[0];
  EXPECT_NE(termos[0].find("contém 3 folhas"), String::npos) << termos[0];  // two pages and the closing term
  EXPECT_NE(termos[1].find("contém 3 folhas"), String::npos) << termos[1];
  EXPECT_NE(termos[2].find("livro número 2."), String::npos) << termos[2];
  const Lista folhas = r->Folhas();
  EXPECT_EQ(folhas.at(0), "Livro: 0001|Folha: 0001");
  // The third page is the first of book 2, so the sheet number starts again at 1.
  EXPECT_EQ(folhas.at(2), "Livro: 0002|Folha: 0001");
}

TEST_P(SimplifiedServiceBookTest, OnlyTheFrontsTakeASheetWhenTheBookSaysSo) {
  Livro("TIPOIMPNUMERACAO = 1");
  Periodos(1, 1);
  for (int n = 0; n < 3; ++n) Nota({.Chave = n + 1, .Data = "2026-01-05", .Numero = 10 + n, .Aliq = 1.0 + n});
  auto r = Imprimir();
  const Lista folhas = r->Folhas();
  ASSERT_GE(folhas.size(), 3u);
  EXPECT_EQ(folhas[0], "Livro: 0001|Folha: 0001");
  // The second page is a back: it shows no number and uses none, so the third page gets sheet 2,
  // not 3.
  EXPECT_EQ(folhas[1], "|");
  EXPECT_EQ(folhas[2], "Livro: 0001|Folha: 0002");
}

TEST_P(SimplifiedServiceBookTest, MonthBreaksFollowTheMonthsListed) {
  // Each book has an opening and a closing term, so 4 terms mean one break and 2 mean none. June
  // to July breaks because 7 is listed; December to January breaks with 1 listed but not with only
  // 10, so the change of year alone does not start a book.
  struct Case {
    const char* meses;
    int deMes, ateMes;
    size_t termos;
  } cases[] = {{";1;7;", 6, 7, 4}, {";1;7;", 2, 3, 2}, {";10;", 12, 13, 2}, {";1;7;", 12, 13, 4}};
  for (const Case& c : cases) {
    // The last two cases both use months 12 and 13, which are also the document keys, so the
    // previous case's rows must go before new ones are inserted.
    Exec("delete from PERIODOAPURADOFIS");
    Exec("delete from LCTOFISSAICFOP");
    Exec("delete from LCTOFISSAI");
    Livro("INCLIVROMES = '" + String(c.meses) + "'");
    // Month 13 is January 2027; month 12 December 2026.
    for (int m = c.deMes; m <= c.ateMes; ++m) {
      const int ano = m > 12 ? 2027 : 2026, mes = m > 12 ? m - 12 : m;
      const String ini = IntToStr(ano) + "-" + Pad2(mes) + "-01";
      const String fim = IntToStr(ano) + "-" + Pad2(mes) + "-" + Pad2(UltimoDia(mes));
      Exec(
          "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values "
          "(1, 1, 2, '" +
          ini + "', '" + fim + "')");
      const String data = IntToStr(ano) + "-" + Pad2(mes) + "-05";
      Nota({.Chave = m, .Data = data.c_str(), .Numero = m});
    }
    // Turns the running month into a date parameter: 13 gives 01/01/2027.
    const auto dia1 = [](int m) { return "01/" + Pad2(m > 12 ? m - 12 : m) + "/" + IntToStr(m > 12 ? 2027 : 2026); };
    const auto ultimo = [](int m) {
      return Pad2(UltimoDia(m > 12 ? m - 12 : m)) + "/" + Pad2(m > 12 ? m - 12 : m) + "/" +
             IntToStr(m > 12 ? 2027 : 2026);
    };
    auto r = Imprimir({{"pDataInicial", dia1(c.deMes)}, {"pDataFinal", ultimo(c.ateMes)}, {"pImprimirTermos", "1"}});
    EXPECT_EQ(r->Terms().size(), c.termos) << c.meses << " " << c.deMes;
  }
}

TEST_P(SimplifiedServiceBookTest, TheQuestionUnattendedAndRefused) {
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10});
  // Unattended: no question, the numbering recorded.
  auto r = Imprimir({{"pAtualizarControleLivro", "1"}});
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 9"), 1);
  // Refused: only the cancel notice, nothing printed or recorded.
  Exec("delete from CONTROLELIVROPERIODO");
  // From here a user is taken to be present, which the first half of the test must not have: it
  // checks that nothing was asked.
  DialogService::Instance().SetMode(DialogMode::Scripted);
  Nutil::SetUnattended(false);
  DialogService::Instance().QueueAnswers({"Não"});
  auto nao = Imprimir({{"pAtualizarControleLivro", "1"}, {"pImprimirTermos", "1"}});
  // Comparing the whole message list below also shows that no warning was issued besides the
  // cancel notice.
  EXPECT_TRUE(nao->rec.Sections(0).empty());
  EXPECT_EQ(nao->Mensagens(), (Lista{"A impressão foi cancelada pelo usuário."}));
  EXPECT_EQ(Scalar("select count(*) from CONTROLELIVROPERIODO"), 0);
}

TEST_P(SimplifiedServiceBookTest, OneClosingTermPerEstablishmentAfterItsLastPage) {
  // The start of activity differs from establishment 1's, so the date 15/01/2026 tells whose data
  // a term was filled with.
  Estabelecimento(2, "2026-01-15");
  Periodos(1, 2);
  // Both months are assessed for establishment 2 but it has no notes, so its pages come only from
  // the text without movement and the forms.
  Periodos(1, 2, 2);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10});
  Nota({.Chave = 2, .Data = "2026-02-05", .Numero = 11});
  // Pages after the last period's services: the observations and the forms.
  Observacao(1, "2026-01-01", "2026-12-31", "Observação do livro.");
  auto r = Imprimir({{"pDataFinal", "28/02/2026"},
                     {"pImprimirTermos", "1"},
                     {"pListarAutorizacaoNF", "1"},
                     {"pListarTermoOcorrencia", "1"}});
  const Lista termos = r->Terms();
  ASSERT_EQ(termos.size(), 4u);  // opening and closing of each establishment
  // Each establishment's closing term follows its last page (the second's, with no services, ends with its page
  // without movement after the forms), and nothing of the book prints between a closing and the next opening; the
  // second's terms state its own activity.
  String ultimo;
  int fechamentos = 0;
  // Set by a closing term and cleared by the next opening. While it is set, no section of the book
  // may be drawn.
  bool fechado = false;
  for (const RecordedEvent& s : r->rec.Sections(-1)) {
    // The counting pass records the same sections, so without this each closing would be seen
    // twice.
    if (!s.Drawing) continue;
    if (s.Owner == "OpeningClosingTerms") {
      const String termo = Plain(s.Value("pTextoTermo"));
      // The terms are told apart by the verb: " serviu " is in the closing and " servirá " in the
      // opening. Testing the flag keeps a closing that takes more than one event from being
      // counted again.
      if (termo.find(" serviu ") != String::npos && !fechado) {
        ++fechamentos;
        // Section 12 holds the text lines that Textos() reads. Before the first page the variable
        // is empty, so a closing without any page before it fails here too.
        EXPECT_TRUE(ultimo == "17" || ultimo == "12") << "after section " << ultimo;
        fechado = true;
      }
      if (termo.find(" servirá ") != String::npos) fechado = false;
    }
    if (s.Owner.rfind("SimplifiedServiceBook", 0) == 0) {
      EXPECT_FALSE(fechado) << "section " << s.Number << " after the closing term";
      ultimo = IntToStr(s.Number);
    }
  }
  EXPECT_EQ(fechamentos, 2);
  const Lista textos = r->Textos();
  // Establishment 2 has two months without services but the page prints once for the range, and
  // establishment 1 has none.
  EXPECT_EQ(std::count(textos.begin(), textos.end(), "P E R Í O D O    S E M    M O V I M E N T O"), 1);
  EXPECT_NE(termos[2].find("15/01/2026"), String::npos) << termos[2];
  EXPECT_EQ(termos[0].find("15/01/2026"), String::npos) << termos[0];
}

TEST_P(SimplifiedServiceBookTest, RecordingInBothPassesGivesTheSameRowsAndTheNextPeriodContinues) {
  Periodos(1, 3);
  for (int m = 1; m <= 3; ++m) Nota({.Chave = m, .Data = Dia(m, 5).c_str(), .Numero = m});
  const Values fev = {{"pDataFinal", "28/02/2026"}, {"pAtualizarControleLivro", "1"}};
  const String linhas =
      "select DATAPERIODO, NUMLIVROINICIAL, NUMPAGINAINICIAL, NUMLIVROFINAL, NUMPAGINAFINAL from CONTROLELIVROPERIODO "
      "where TIPOLIVRO = 9 order by DATAPERIODO";
  // Reads the recorded numbering as text, one string for each period, so that two runs can be
  // compared as lists.
  auto rows = [&] {
    // The caller owns the data set that the query returns, and the unique_ptr frees it.
    std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(linhas, Variant()));
    Lista out;
    for (c->First(); !c->Eof(); c->Next()) {
      String row;
      for (int i = 0; i < c->FieldCount(); ++i) row += c->Fields(i)->AsString() + "|";
      out.push_back(row);
    }
    return out;
  };
  Imprimir(fev);
  const Lista umaPassagem = rows();
  ASSERT_EQ(umaPassagem.size(), 2u);
  Values comTermos = fev;
  comTermos.emplace_back("pImprimirTermos", "1");
  Imprimir(comTermos);
  const Lista duasPassagens = rows();
  // The numbering of this range is already recorded when the reprint runs. It must give the same
  // rows again instead of continuing after them.
  Imprimir(comTermos);
  EXPECT_EQ(rows(), duasPassagens);  // a reprint gives the same numbers
  // March continues after February's last sheet (its closing term included).
  auto marco =
      Imprimir({{"pDataInicial", "01/03/2026"}, {"pDataFinal", "31/03/2026"}, {"pAtualizarControleLivro", "1"}});
  const Lista todas = rows();
  // One row was added for March, so February and January were not written a second time.
  ASSERT_EQ(todas.size(), 3u);
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select max(NUMPAGINAFINAL) from CONTROLELIVROPERIODO where TIPOLIVRO = 9 and DATAPERIODO < '2026-03-01'",
      Variant()));
  const int ultimaFev = c->Fields(0)->AsInteger();
  // If February ended on sheet 5, March would have to begin at "0006". The highest sheet number is
  // enough for this because all of it stays in book 1.
  EXPECT_EQ(marco->Folhas().at(0), "Livro: 0001|Folha: " + FormatFloat("0000", ultimaFev + 1));
}

TEST_P(SimplifiedServiceBookTest, TheGraphicModelHidesItsColumnRules) {
  Periodos(1, 1);
  Nota({.Chave = 1, .Data = "2026-01-05", .Numero = 10});
  // The other layout is chosen by file and by parameter together. The figures must be the same as
  // in the standard model; only the rules and labels differ.
  auto r = Imprimir({{"ReportFor", "1"}}, "SimplifiedServiceBookGrafico.json");
  EXPECT_EQ(r->Dia(5), "5|000000010|1.000,00|0,00|1.000,00");
  EXPECT_FALSE(r->rep.ShapeByName("Linha Vertical38")->Visible());
  EXPECT_TRUE(r->rep.LabelByName("Etiqueta65")->Visible());
  EXPECT_EQ(r->rep.LabelByName("Etiqueta13")->Caption(), "Doc. Comprobatórios");
}

INSTANTIATE_TEST_SUITE_P(Backends, SimplifiedServiceBookTest, testing::Values(String("sqlite"), String("pg")));

}  // namespace
