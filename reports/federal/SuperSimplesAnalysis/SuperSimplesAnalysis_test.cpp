// The Simples Nacional payroll and DAS analysis: the columns the list of codes shows (the DAS asked only for code
// 50), month lines and establishment totals, page breaks by company or establishment, the months of the regime,
// the activity dates, the order by name, refusals, and the modules' results reached through their handles.
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;
using declaracaotest::Values;

Nutilform::ModuleFactory gDasOriginal = nullptr;
int gDasCriados = 0;
TComponent* DasContado(TComponent* owner) {
  ++gDasCriados;
  return gDasOriginal(owner);
}

// Puts a factory under a module name for the test's length.
struct Substituir {
  String Nome;
  Nutilform::ModuleFactory Antes;
  Substituir(const String& nome, Nutilform::ModuleFactory f) : Nome(nome), Antes(Nutilform::SubstituirModulo(nome, f)) {}
  ~Substituir() { Nutilform::SubstituirModulo(Nome, Antes); }
};

class SuperSimplesAnalysis : public declaracaotest::DeclarationTest {
 protected:
  SuperSimplesAnalysis() : DeclarationTest("SuperSimplesAnalysis") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    // Company 1 under the Simples Nacional all along, company 2 from 10 February; 1/2 closed in 2015.
    db->Exec(R"(
insert into OPCAOSSIMPLESFEDERAL (CODIGOEMPRESA, DATASSIMPLESFEDERAL, APURASSIMPLESFEDERAL) values
  (1, '2020-01-01', '1'), (2, '2020-01-01', '0'), (2, '2026-02-10', '1');
update ESTAB set DATAINICIOATIV = '2010-02-01', DATAENCERATIV = '2015-06-30' where CODIGOEMPRESA = 1 and CODIGOESTAB = 2;
insert into FOLHAFUNCIONARIO (CODIGOEMPRESA, CODIGOESTAB, COMPETENCIA, SALCONTRIB, VALORINSS, VALORFGTS,
  VALORFGTSMULTARESCISAO) values
  (1, 1, '2026-01-01', 1000, 200, 80, 0), (1, 1, '2026-02-01', 2000, 400, 160, 50),
  (1, 2, '2026-01-01', 500, 100, 40, 0),
  (2, 1, '2026-01-01', 300, 60, 24, 0), (2, 1, '2026-02-01', 700, 140, 56, 10),
  (1, 1, '2025-12-01', 9999, 9999, 9999, 9999);
insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS,
  DESCRICAO, VALOR1) values
  (1, 1, 33, 'DAS', '2026-01-01', 1, 1, 'IRPJ', 999), (1, 1, 33, 'DAS', '2026-01-01', 5, 5, 'CPP', 150),
  (2, 1, 33, 'DAS', '2026-02-01', 5, 5, 'CPP', 70), (2, 1, 33, 'APURACAO', '2026-02-01', 5, 5, 'CPP', 888);
)");
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(Values extra = {}, int linhasPagina = 0) {
    Values v = {{"pCompetInicial", "01/01/2026"}, {"pCompetFinal", "28/02/2026"}, {"pImpostosExibir", "10;20;30;40;50"},
                {"pQuebrar", "1"}};
    for (const auto& e : extra) {
      bool trocado = false;
      for (auto& x : v)
        if (x.first == e.first) x.second = e.second, trocado = true;
      if (!trocado) v.push_back(e);
    }
    return Print(v, linhasPagina);
  }
  static String Trilha(const declaracaotest::DeclarationRun& r) {
    String t;
    for (const String& s : r.Trilha()) t += s + " ";
    return t;
  }
};

// The columns the list shows: captions, the line's values and its total over the shown columns only; the DAS
// module is created only when code 50 is in the list.
TEST_P(SuperSimplesAnalysis, ColumnsChosenByTheList) {
  Substituir volta("TnFisDPCalculaDAS", &DasContado);
  gDasOriginal = volta.Antes;
  struct Caso {
    const char* Lista;
    const char* Titulos;
    const char* Janeiro;  // 1/1's January line: R2..R6, R99
    int Das;
  } casos[] = {
      {"20;30", "|INSS|FGTS||", "|200,00|80,00|||280,00", 0},
      {"10;20;30;40;50", "Salário Contribuição|INSS|FGTS|CPP (DAS)|FGTS S/Multa Rescisória",
       "1.000,00|200,00|80,00|150,00|0,00|1.430,00", 1},
      {"5;10", "Salário Contribuição||||", "1.000,00|||||1.000,00", 0},
      {"50;40", "|||CPP (DAS)|FGTS S/Multa Rescisória", "|||150,00|0,00|150,00", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Lista);
    gDasCriados = 0;
    auto r = Imprimir({{"pImpostosExibir", c.Lista}});
    EXPECT_EQ(r->Linhas(1, {"pImpR2", "pImpR3", "pImpR4", "pImpR5", "pImpR6"}).at(0), c.Titulos);
    EXPECT_EQ(r->Saidas(9, {"R2", "R3", "R4", "R5", "R6", "R99"}).at(0), c.Janeiro);
    EXPECT_EQ(gDasCriados, c.Das);
  }
}

// Month lines and the establishment totals; a month without DAS counts a CPP of 0; the DAS reads only the CPP line
// of its own sheet; company 2's January is left out (not yet under the Simples Nacional).
TEST_P(SuperSimplesAnalysis, MonthLinesAndTotals) {
  auto r = Imprimir();
  EXPECT_EQ(r->Saidas(9, {"R1", "R2", "R5", "R6", "R99"}),
            (Lista{"01/2026|1.000,00|150,00|0,00|1.430,00", "02/2026|2.000,00|0,00|50,00|2.610,00",
                   "01/2026|500,00|0,00|0,00|640,00", "02/2026|700,00|70,00|10,00|976,00"}));
  EXPECT_EQ(r->Saidas(10, {"R2", "R3", "R4", "R5", "R6", "R99"}),
            (Lista{"3.000,00|600,00|240,00|150,00|50,00|4.040,00", "500,00|100,00|40,00|0,00|0,00|640,00",
                   "700,00|140,00|56,00|70,00|10,00|976,00"}));
  EXPECT_EQ(r->Linhas(8, {"pCodigoEmpresa", "pCodigoEstab", "pNomeEmpresa", "pApelidoEstab", "pAtiv"}),
            (Lista{"1|1|ESCRITORIO TECNICO LTDA|Matriz|Iníc.Ativ: 01/01/2020",
                   "1|2|ESCRITORIO TECNICO LTDA|Filial POA|Iníc.Ativ: 01/02/2010 -  Encer.Ativ: 30/06/2015",
                   "2|1|PRESTADORA SUL LTDA|Matriz Sul|Iníc.Ativ: 01/01/2020"}));
  // Hidden columns print empty on the totals as on the lines.
  auto so = Imprimir({{"pImpostosExibir", "20"}});
  EXPECT_EQ(so->Saidas(10, {"R2", "R3", "R99"}), (Lista{"|600,00|600,00", "|100,00|100,00", "|140,00|140,00"}));
  // Every month, whatever the option.
  auto todos = Imprimir({{"pRegimeSSimples", "2"}});
  EXPECT_EQ(todos->Saidas(9, {"R1", "R99"}).size(), 5u);
  EXPECT_EQ(todos->Saidas(10, {"R99"}).back(), "1.360,00");
}

// Page ends by company ("2") or establishment ("3"), none with "1"; the company that follows each group.
TEST_P(SuperSimplesAnalysis, BreaksByCompanyOrEstablishment) {
  struct Caso {
    const char* Quebrar;
    const char* Trilha;
    const char* Controle;  // after the last group: the last row's own company
  } casos[] = {
      {"1", "P 1 8 9 9 10 8 9 10 8 9 10 ", ""},
      {"2", "P 1 8 9 9 10 8 9 10 P 1 8 9 10 ", "2"},
      {"3", "P 1 8 9 9 10 P 1 8 9 10 P 1 8 9 10 ", "2"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Quebrar);
    auto r = Imprimir({{"pQuebrar", c.Quebrar}});
    EXPECT_EQ(Trilha(*r), c.Trilha);
    EXPECT_EQ(r->rep.GetParams()->GetValues("pControleCustoEmpresa"), c.Controle);
  }
}

// The selection, the order by name and the processing groups.
TEST_P(SuperSimplesAnalysis, SelectionOrderAndGroups) {
  db->Exec("insert into GRUPOPROCEMPRESA (CODIGOGRUPOPROC, CODIGOEMPRESA) values (7, 2)");
  struct Caso {
    Values Extra;
    Lista Grupos;
  } casos[] = {
      {{{"pCodigoEmpresa", "1-2"}, {"pCodigoEstab", "1"}}, {"1|1", "2|1"}},
      {{{"pOrdenar", "2"}}, {"1|2", "1|1", "2|1"}},
      {{{"pCodigogrupoProc", "7"}}, {"2|1"}},
      {{{"pCodigogrupoProc", "8"}}, {}},
  };
  for (const Caso& c : casos) {
    auto r = Imprimir(c.Extra);
    EXPECT_EQ(r->Linhas(8, {"pCodigoEmpresa", "pCodigoEstab"}), c.Grupos);
  }
  // The DAS of both companies although the heading rewrote "pCodigoEmpresa" before the second group.
  auto r = Imprimir({{"pCodigoEmpresa", "1,2"}, {"pCodigoEstab", "1"}, {"pImpostosExibir", "50"}});
  EXPECT_EQ(r->Saidas(10, {"R5"}), (Lista{"150,00", "70,00"}));
}

TEST_P(SuperSimplesAnalysis, Refusals) {
  struct Caso {
    Values Extra;
    const char* Mensagem;
  } casos[] = {
      {{{"pCompetInicial", ""}}, "Competência Inválida! (pCompetInicial)"},
      {{{"pCompetFinal", "31/13/2026"}}, "Competência Inválida! (pCompetFinal)"},
      {{{"pCompetInicial", "01/03/2026"}}, "Competência Inválida! (pCompetFinal)"},
      {{{"pCodigoEmpresa", "1;x"}}, "Lista ou intervalo inválido para S.CODIGOEMPRESA: '1;x'"},
      {{{"pOrdenar", "9"}}, "Parâmetro Ordenacao: ordenação inválida: '9' (1 código, 2 nome)"},
  };
  for (const Caso& c : casos) {
    Values v = {{"pCompetInicial", "01/01/2026"}, {"pCompetFinal", "28/02/2026"}, {"pQuebrar", "1"}};
    for (const auto& e : c.Extra) {
      bool trocado = false;
      for (auto& x : v)
        if (x.first == e.first) x.second = e.second, trocado = true;
      if (!trocado) v.push_back(e);
    }
    EXPECT_EQ(Recusa(v), c.Mensagem);
  }
  // The named modules were released: the next run creates them again.
  EXPECT_EQ(Imprimir()->Saidas(9, {"R1"}).size(), 4u);
}

// A payroll module of our own: rows of an establishment the establishment data lacks print without a heading; an
// output designating no data set is refused.
int gReferencia = 0;
class FolhaFicticia : public TnDMPowerParam {
 public:
  explicit FolhaFicticia(TComponent* owner) : TnDMPowerParam(owner) {
    for (const char* p : {"CompetInicial", "CompetFinal", "CodigoGrupoProc", "CodigoEmpresa", "CodigoEstab",
                          "pRegimeSSimplesExterno", "Ordenacao", "pRefer", "pRefer2"})
      DeclareParam(p);
    DeclareResult("cdsFolha", {{"CodigoEmpresa", ftInteger},
                               {"CodigoEstab", ftInteger},
                               {"Compet", ftDate},
                               {"SalContrib", ftFloat},
                               {"ValorINSS", ftFloat},
                               {"ValorFGTS", ftFloat},
                               {"ValorFGTSMultaRescisao", ftFloat}});
    DeclareResult("cdsEstab", {{"CodigoEmpresa", ftInteger},
                               {"CodigoEstab", ftInteger},
                               {"NomeEmpresa", ftString, 100},
                               {"ApelidoEstab", ftString, 40},
                               {"DataInicioAtiv", ftDate},
                               {"DataEncerAtiv", ftDate}});
  }

 protected:
  void Calcular() override {
    Result("cdsFolha")->AppendRecord({9, 9, EncodeDate(2026, 1, 1), 10.0, 1.0, 2.0, 3.0});
    if (gReferencia)
      SetOutput("pRefer", IntToStr(gReferencia));
    else
      SetOutputReference("pRefer", Result("cdsFolha"));
    SetOutputReference("pRefer2", Result("cdsEstab"));
  }
};
TComponent* CriarFolhaFicticia(TComponent* owner) { return new FolhaFicticia(owner); }

TEST_P(SuperSimplesAnalysis, ResultsThroughHandles) {
  Substituir volta("TnFpaDPAnaliseSuperSimples", &CriarFolhaFicticia);
  gReferencia = 0;
  auto r = Imprimir({{"pImpostosExibir", "10;20"}});
  EXPECT_EQ(Trilha(*r), "P 1 9 10 ");
  EXPECT_EQ(r->Saidas(9, {"R1", "R2", "R3", "R99"}), (Lista{"01/2026|10,00|1,00|11,00"}));
  gReferencia = 987654;
  EXPECT_EQ(Recusa({{"pCompetInicial", "01/01/2026"}, {"pCompetFinal", "28/02/2026"}}),
            "Referência de conjunto de dados inválida: 987654");
  gReferencia = 0;
}

// The demo office: company 3 in March (under the Simples Nacional from the 15th), company 4 all three months, each
// month with its CPP.
class SuperSimplesAnalysisDemo : public declaracaotest::DemoTest {
 protected:
  SuperSimplesAnalysisDemo() : DemoTest("SuperSimplesAnalysis") {}
};

TEST_P(SuperSimplesAnalysisDemo, EveryColumnFromTheDemo) {
  auto r = Print({{"pCompetInicial", "01/01/2026"}, {"pCompetFinal", "31/03/2026"},
                  {"pImpostosExibir", "10;20;30;40;50"}, {"pQuebrar", "1"}});
  EXPECT_EQ(r->Linhas(8, {"pCodigoEmpresa", "pCodigoEstab"}), (Lista{"3|1", "3|2", "4|1"}));
  const Lista meses = r->Saidas(9, {"R1"});
  EXPECT_EQ(meses, (Lista{"03/2026", "03/2026", "01/2026", "02/2026", "03/2026"}));
  for (const String& cpp : r->Saidas(9, {"R5"})) EXPECT_NE(cpp, "0,00");
  EXPECT_NE(r->Saidas(10, {"R6"}).back(), "0,00");  // the dismissal of February
}

INSTANTIATE_TEST_SUITE_P(Backends, SuperSimplesAnalysis, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

INSTANTIATE_TEST_SUITE_P(Backends, SuperSimplesAnalysisDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
