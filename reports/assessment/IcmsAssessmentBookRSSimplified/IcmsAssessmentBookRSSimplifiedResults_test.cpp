// The results part of the simplified RS ICMS assessment book, against a stand-in of the simplified-regime
// module that returns the rows each test sets: item numbering, the value column taken by position whatever
// its name, the establishment-type line, the two lists and their titles. The stand-in replaces the module
// for the whole process, so these tests live in an executable of their own.
#include <tuple>

#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "reports/registers/common/testing/RegisterFixture.h"

namespace {

// Prints the book with a substitute for the simplified-regime module and checks the sections the
// book itself draws from that module's rows. A test fills the static scenario returned by Atual(),
// calls Print(), and compares Trilha(), which turns each drawn section into one string. The
// substitute takes its value column's name when it is constructed and its rows when Calcular runs,
// so the scenario must be complete before Print(). SetUp empties it, because it outlives the
// fixture object.
const char* const kBook = "IcmsAssessmentBookRSSimplified";

struct Item {
  int Codigo;
  String Descricao;
  int Seq;  // 0: a title row (no item number)
  double Valor;
  // Goes to the CLASSIF column. The summary test uses 1, 2 and 3 for its three title groups.
  int Classif = 1;
};

struct Cenario {
  String ColunaValor = "Valor";
  std::vector<Item> Dados;
  // Due date, own ICMS and ST amount of each row; the Ordem column is not set here but counted by
  // Calcular.
  std::vector<std::tuple<TDateTime, double, double>> ICMS;
  std::vector<std::pair<int, double>> Fator;
};

Cenario& Atual() {
  static Cenario c;
  return c;
}

// The field order declared here is the one Calcular writes by index, so a column added or moved
// must change in both places.
class TFakeICMSRSSimples : public TnDMPowerParam {
 public:
  explicit TFakeICMSRSSimples(TComponent* owner) : TnDMPowerParam(owner) {
    for (const char* p : {"pCodigoEmpresa", "pCodigoEstab", "pCompetenciaIni", "pCompetenciaFim"}) DeclareParam(p);
    DeclareParam("pDetalhar", ParamKind::Text, "0");
    // The fifth column is named by the scenario. Calcular reaches it as Fields(4), so a test can
    // rename it without touching the fill.
    DeclareResult("cdsDados", {{"Codigo", ftInteger},
                               {"Descricao", ftString, 200},
                               {"Seq", ftInteger},
                               {"CLASSIF", ftInteger},
                               {Atual().ColunaValor, ftFloat}});
    DeclareResult("cdsICMS",
                  {{"Ordem", ftInteger}, {"DataVencimento", ftDate}, {"ValorProprio", ftFloat}, {"ValorST", ftFloat}});
    DeclareResult("cdsFator", {{"DiaVencimento", ftInteger}, {"ValorProprio", ftFloat}});
  }

 protected:
  void Calcular() override {
    TnClientDataSet* dados = Result("cdsDados");
    for (const Item& i : Atual().Dados) {
      dados->Append();
      dados->Fields(0)->SetAsInteger(i.Codigo);
      dados->Fields(1)->SetAsString(i.Descricao);
      // Seq 0 is stored as null, not as zero; this is how a title row differs from a numbered
      // item.
      if (i.Seq)
        dados->Fields(2)->SetAsInteger(i.Seq);
      else
        dados->Fields(2)->Clear();
      dados->Fields(3)->SetAsInteger(i.Classif);
      dados->Fields(4)->SetAsFloat(i.Valor);
      dados->Post();
    }
    TnClientDataSet* icms = Result("cdsICMS");
    int ordem = 0;
    for (const auto& [data, proprio, st] : Atual().ICMS) {
      icms->Append();
      icms->Fields(0)->SetAsInteger(++ordem);
      icms->Fields(1)->SetAsDateTime(data);
      icms->Fields(2)->SetAsFloat(proprio);
      icms->Fields(3)->SetAsFloat(st);
      icms->Post();
    }
    // Only this column gets a label. The list's heading row is therefore expected to show "ICMS
    // Próprio" for it and the bare field name "ValorST" for its neighbour.
    icms->FieldByName("ValorProprio")->SetDisplayLabel("ICMS Próprio");
    TnClientDataSet* fator = Result("cdsFator");
    for (const auto& [dia, valor] : Atual().Fator) {
      fator->Append();
      fator->Fields(0)->SetAsInteger(dia);
      fator->Fields(1)->SetAsFloat(valor);
      fator->Post();
    }
  }
};

class ResultsTest : public regtest::RegisterTest {
 protected:
  // The substitution comes before the base SetUp, so FModulo already holds a value for TearDown if
  // the base skips the test. The inserts come after the skip check.
  void SetUp() override {
    FModulo = Nutilform::SubstituirModulo(
        "TnFisDPGerarICMSRSSimples", [](TComponent* owner) -> TComponent* { return new TFakeICMSRSSimples(owner); });
    Atual() = Cenario{};
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    AddEstados({{"RS", "Rio Grande do Sul"}});
    AddEmpresa("MERCADO PELOTENSE LTDA");
    AddEstab(1, "RS", EncodeDate(2020, 1, 1), "LOJA PELOTAS", "PEL", "12345678000195", "0961234567");
    // The assessed period has the same dates that Print() asks for; changing one without the other
    // leaves the book with no period to print.
    db->Exec(
        "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values "
        "(1, 1, 33, '2024-03-01', '2024-03-31');");
  }

  void TearDown() override {
    Nutilform::SubstituirModulo("TnFisDPGerarICMSRSSimples", FModulo);
    RegisterTest::TearDown();
  }
  Nutilform::ModuleFactory FModulo = nullptr;

  // Regime 3 is one the book accepts, and the option starts in 2020, well before the printed
  // month. Only the establishment type varies between tests.
  void TipoEstabelecimento(int tipo) {
    db->Exec(
        "insert into OPCAOICMSRS (CODIGOEMPRESA, CODIGOESTAB, DATAICMSRS, APURAICMSRS, REGIMEAPURACAO, "
        "TIPOESTABELECIMENTO) values (1, 1, '2020-01-01', '1', 3, " +
        IntToStr(tipo) + ")");
  }

  struct Run : booktest::PluginRun<> {
    Run() : PluginRun(kBook) {}

    // The book's own result sections in print order, each with the value it shows.
    std::vector<String> Trilha() const {
      // Sections of other owners, such as the inline registers, are dropped, and so is whatever
      // was recorded outside the drawing pass. Sections 13 and 14 give only their number, enough
      // to show where a block ends.
      std::vector<String> out;
      for (const RecordedEvent& s : rec.Sections(-1)) {
        if (!s.Drawing || s.Owner != kBook) continue;
        switch (s.Number) {
          case 9:
            out.push_back("9:" + s.Value("etiTexto") + "|" + s.Value("etiValor1") + "|" + s.Value("etiValor2"));
            break;
          case 10:
            out.push_back("10:" + s.Value("pTipoResumo"));
            break;
          case 11:
            out.push_back("11:" + s.Value("etiResumoTexto") + "|" + s.Value("etiResumoValor"));
            break;
          case 13:
          case 14:
            out.push_back(IntToStr(s.Number));
            break;
          default:
            break;
        }
      }
      return out;
    }
  };

  std::unique_ptr<Run> Print() {
    auto r = std::make_unique<Run>();
    booktest::Imprimir(*r, booktest::Periodo("01/03/2024", "31/03/2024"));
    return r;
  }
};

TEST_P(ResultsTest, SummaryNumbersItsItemsAndPrintsTheLastColumnWhateverItsName) {
  TipoEstabelecimento(3);
  // A period of 2024 whose value column does not carry the year.
  Atual().ColunaValor = "Valor";
  // Code 1416 is placed before 1411 but expected after it, so the test also proves that the
  // summary does not simply follow the order of the rows.
  Atual().Dados = {{1400, "RECEITA BRUTA", 0, 0},
                   {1401, "Receita bruta do mês", 1, 5000},
                   {1402, "Receita acumulada", 2, 61234.5},
                   {1409, "APURAÇÃO DO ICMS", 0, 0, 2},
                   {1410, "VALORES", 0, 0, 3},
                   {1416, "Documentos emitidos", 1016, 3, 3},
                   {1411, "ICMS devido", 10, 850.25, 3}};
  auto r = Print();
  // Number and dot fill five characters: "1." gets three blanks, "10." two, and "1016." none. The
  // type line follows item 1401 and has no value. Code 1416 prints 3 without decimals, while
  // 61234.5 becomes 61.234,50.
  EXPECT_EQ(r->Trilha(),
            (std::vector<String>{"10:RECEITA BRUTA", "11:1.   Receita bruta do mês|5.000,00",
                                 "11:XX.  Tipo Estabelecimento: Centralizador|", "11:2.   Receita acumulada|61.234,50",
                                 "13", "10:APURAÇÃO DO ICMS", "10:VALORES", "11:10.  ICMS devido|850,25",
                                 "11:1016.Documentos emitidos|3", "13"}));
}

TEST_P(ResultsTest, EstablishmentTypeLine) {
  // Type 7 stands for a number with no text: the line is still printed, with nothing after the
  // label.
  const struct {
    int Tipo;
    const char* Texto;
  } casos[] = {{1, "Único"}, {2, "Centralizado"}, {3, "Centralizador"}, {7, ""}};
  for (const auto& c : casos) {
    // Each case goes through SetUp again, so it starts from an empty scenario and inserts its own
    // option row.
    SetUp();
    TipoEstabelecimento(c.Tipo);
    Atual().Dados = {{1401, "Receita bruta do mês", 1, 10}};
    auto r = Print();
    const std::vector<String> t = r->Trilha();
    // With no title row in the data, the trail is the item, the type line and the closing section
    // 13, which puts the type line at index 1.
    ASSERT_EQ(t.size(), 3u) << c.Tipo;
    EXPECT_EQ(t[1], String("11:XX.  Tipo Estabelecimento: ") + c.Texto + "|") << c.Tipo;
  }
}

TEST_P(ResultsTest, TheListsCarryTheirTitlesWhereTheTitleSectionShowsThem) {
  TipoEstabelecimento(1);
  Atual().ICMS = {{EncodeDate(2024, 4, 20), 1500, 0}, {EncodeDate(2024, 5, 20), 0, 75.5}};
  Atual().Fator = {{5, 42}, {20, 1000.1}};
  auto r = Print();
  // Each list opens with a title and a heading row. The first numbers its rows from Ordem ("1º:");
  // the second pads the day to two digits, 5 becoming "05", and leaves the third column empty.
  // With no summary rows, no section 11 or 13 appears.
  EXPECT_EQ(r->Trilha(), (std::vector<String>{"10:ICMS A RECOLHER", "9:Data|ICMS Próprio|ValorST",
                                              "9:1º:  20/04/2024|1.500,00|0,00", "9:2º:  20/05/2024|0,00|75,50", "14",
                                              "10:DÉBITOS PRÓPRIOS VENCIDOS NA OCORRÊNCIA DO FATO GERADOR E NÃO PAGOS",
                                              "9:DiaVencimento|ValorProprio|", "9:05|42,00|", "9:20|1.000,10|", "14"}));
}

TEST_P(ResultsTest, EachListPrintsOnlyWithRowsOfItsOwn) {
  TipoEstabelecimento(1);
  Atual().Fator = {{10, 30}};
  auto r = Print();
  const std::vector<String> t = r->Trilha();
  ASSERT_FALSE(t.empty());
  // The ICMS list has no rows here, so the first section drawn must already be the title of the
  // other list.
  EXPECT_EQ(t.front(), "10:DÉBITOS PRÓPRIOS VENCIDOS NA OCORRÊNCIA DO FATO GERADOR E NÃO PAGOS");
  EXPECT_EQ(std::count(t.begin(), t.end(), "10:ICMS A RECOLHER"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ResultsTest, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
