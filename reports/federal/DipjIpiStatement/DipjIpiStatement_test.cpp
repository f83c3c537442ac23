// The DIPJ IPI sheets: a module result of two rows per sheet gives the 43 values ("%10.2f" amounts), each sheet
// its heading, lines and closing; a second run creates and frees its module again; the stored module gives the
// establishment and the monthly balance of TOTALIPI.
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

int gCriados = 0, gVivos = 0;

// Two rows per sheet: texts "<sheet>.<position>.<row>", amounts 1234.5 * row.
class ModuloFicticio : public TnDMPowerParam {
 public:
  explicit ModuloFicticio(TComponent* owner) : TnDMPowerParam(owner) {
    ++gCriados;
    ++gVivos;
    for (const char* p : {"pDataInicial", "pDataFinal", "pCodigoEmpresa", "pCodigoEstab"}) DeclareParam(p);
    for (int k = 19; k <= 26; ++k) {
      std::vector<ResultColumn> c;
      for (int i = 0; i < Largura(k); ++i)
        c.push_back({"C" + IntToStr(i), Numero(k, i) ? ftFloat : ftString, Numero(k, i) ? 0 : 20});
      DeclareResult("cdsFicha" + IntToStr(k), c);
    }
  }
  ~ModuloFicticio() override { --gVivos; }
  static int Largura(int k) {
    static const int w[] = {7, 8, 4, 4, 4, 6, 4, 6};
    return w[k - 19];
  }
  static bool Numero(int k, int i) {
    if (k == 20) return i >= 3 && i <= 6;
    if (k == 21 || k == 22) return i >= 1;
    if (k == 23 || k == 25) return i == 2;
    if (k == 24 || k == 26) return i == 4;
    return false;
  }

 protected:
  void Calcular() override {
    for (int k = 19; k <= 26; ++k)
      for (int r = 1; r <= 2; ++r) {
        std::vector<Variant> v;
        for (int i = 0; i < Largura(k); ++i)
          v.push_back(Numero(k, i) ? Variant(1234.5 * r) : Variant(IntToStr(k) + "." + IntToStr(i) + "." + IntToStr(r)));
        Result("cdsFicha" + IntToStr(k))->AppendRecord(v);
      }
  }
};

TComponent* CriarFicticio(TComponent* owner) { return new ModuloFicticio(owner); }

class DipjIpiStatement : public declaracaotest::DeclarationTest {
 protected:
  DipjIpiStatement() : DeclarationTest("DipjIpiStatement") {}
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir() {
    return Print({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/2026"},
                  {"pDatafinal", "31/03/2026"}});
  }
};

TEST_P(DipjIpiStatement, SheetsByPositionAndTheModuleFreed) {
  Nutilform::ModuleFactory antes = Nutilform::SubstituirModulo("TnFisDPGerarDIPJIPI", &CriarFicticio);
  struct Volta {
    Nutilform::ModuleFactory F;
    ~Volta() { Nutilform::SubstituirModulo("TnFisDPGerarDIPJIPI", F); }
  } volta{antes};
  gCriados = gVivos = 0;
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(9, {"p19CnpjCpf", "p19TipoEstabelecimento", "p19DtFinal"}),
            (Lista{"19.0.1|19.1.1|19.6.1", "19.0.2|19.1.2|19.6.2"}));
  EXPECT_EQ(r->Linhas(12, {"p20Mes", "p20SaldoCred", "p20SaldoApurado", "p20CredorDevedor"}),
            (Lista{"20.1.1|   1234,50|   1234,50|20.7.1", "20.1.2|   2469,00|   2469,00|20.7.2"}));
  EXPECT_EQ(r->Values(15, "p21IPICred"), (Lista{"   1234,50", "   2469,00"}));
  EXPECT_EQ(r->Values(18, "p22CDebito"), (Lista{"   1234,50", "   2469,00"}));
  EXPECT_EQ(r->Linhas(21, {"p23Ordem", "p23Valor", "p23SubsTrib"}), (Lista{"23.0.1|   1234,50|23.3.1", "23.0.2|   2469,00|23.3.2"}));
  EXPECT_EQ(r->Linhas(24, {"p24ClassFisc", "p24Valor", "p24SubsTribut"}),
            (Lista{"24.1.1|   1234,50|24.5.1", "24.1.2|   2469,00|24.5.2"}));
  EXPECT_EQ(r->Values(27, "p25CnpjCpf"), (Lista{"25.1.1", "25.1.2"}));
  EXPECT_EQ(r->Values(30, "p26InsMerc"), (Lista{"26.3.1", "26.3.2"}));
  // Each sheet: heading, two lines, closing; the last heading no longer fits and opens a page.
  String t;
  for (const String& s : r->Trilha()) t += s + " ";
  EXPECT_EQ(t, "P 1 8 9 9 10 11 12 12 10 14 15 15 10 17 18 18 10 20 21 21 10 23 24 24 10 26 27 27 10 P 1 29 30 30 10 ");
  EXPECT_EQ(gCriados, 1);
  EXPECT_EQ(gVivos, 0);
  Imprimir();
  EXPECT_EQ(gCriados, 2);
  EXPECT_EQ(gVivos, 0);
}

// The stored module: the head office (CNPJ branch 0001) and its months of TOTALIPI, owed or carried.
TEST_P(DipjIpiStatement, EstablishmentAndMonthlyBalance) {
  db->Exec(R"(
insert into TOTALIPI (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, CODIGOOPERACAOFIS, VALORTOTAL) values
  (1, 1, '2026-01-01', 420, 500), (1, 1, '2026-01-01', 424, 300), (1, 1, '2026-01-01', 432, 200),
  (1, 1, '2026-02-01', 420, 100), (1, 1, '2026-02-01', 424, 250), (1, 1, '2026-02-01', 433, 150),
  (1, 1, '2026-03-01', 8203, 150), (1, 2, '2026-01-01', 420, 999);
)");
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(9, {"p19CnpjCpf", "p19TipoEstabelecimento", "p19Substituto", "p19DtInicial", "p19DtFinal"}),
            (Lista{"61.432.198/0001-00|Matriz|N|01/01/2026|31/03/2026"}));
  EXPECT_EQ(r->Linhas(12, {"p20Mes", "p20Debito", "p20Credito", "p20SaldoApurado", "p20CredorDevedor"}),
            (Lista{"Janeiro|    500,00|    300,00|    200,00|Devedor", "Fevereiro|    100,00|    250,00|    150,00|Credor",
                   "Março|      0,00|      0,00|      0,00|Credor"}));
  EXPECT_EQ(r->Values(15, "p21Descri"), Lista{});  // no item lines: the sheet left out
  EXPECT_EQ(Recusa({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "x"}, {"pDataInicial", "01/01/2026"},
                    {"pDatafinal", "31/03/2026"}}),
            "Parâmetro pCodigoEstab: 'x' não é um código");
}

// The month's debits and credits are every item the IPI book totals, its other debits and credits and the
// complements of documents included, as its "Total dos débitos" and "Total dos créditos"; the credit carried in
// stays in its own column.
TEST_P(DipjIpiStatement, DebitsAndCreditsAreEveryItemOfTheMonth) {
  db->Exec(R"(
insert into TOTALIPI (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, CODIGOOPERACAOFIS, VALORTOTAL) values
  (1, 1, '2026-02-01', 420, 100), (1, 1, '2026-02-01', 421, 40), (1, 1, '2026-02-01', 422, 5),
  (1, 1, '2026-02-01', 8302, 3), (1, 1, '2026-02-01', 8303, 2), (1, 1, '2026-02-01', 423, 150),
  (1, 1, '2026-02-01', 424, 250), (1, 1, '2026-02-01', 425, 20), (1, 1, '2026-02-01', 426, 10),
  (1, 1, '2026-02-01', 8202, 7), (1, 1, '2026-02-01', 8219, 3), (1, 1, '2026-02-01', 8203, 60),
  (1, 1, '2026-02-01', 427, 350), (1, 1, '2026-02-01', 433, 200);
)");
  EXPECT_EQ(Imprimir()->Linhas(12, {"p20SaldoCred", "p20Debito", "p20Credito", "p20SaldoApurado", "p20CredorDevedor"}),
            (Lista{"     60,00|    150,00|    290,00|    200,00|Credor"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, DipjIpiStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
