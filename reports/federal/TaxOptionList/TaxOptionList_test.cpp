// The tax-regime option list on a fixture of option rows: per kind, the company or establishment line and the option
// line's values; the option in force (model 1) against every row; the refusals of the base date and the kind.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;
using declaracaotest::Values;

class TaxOptionList : public declaracaotest::DeclarationTest {
 protected:
  TaxOptionList() : DeclarationTest("TaxOptionList") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (6106, 1, 'Simples Federal'),
  (1234, 1, 'ICMS normal'), (3, 1, 'ISSQN próprio'), (5123, 1, 'IPI'), (4116, 1, 'Simples Nacional - DAS');
insert into ENQUADRAMENTOIMPOSTO (TIPOIMPOSTO, REGIME, PORTE, QUALIFICADOR, DESCRICAO) values
  (30, 0, 1, '', 'Microempresa'), (31, 0, 1, '', 'Microempresa'), (1, 1, 2, '', 'Normal'),
  (1, 1, 2, 'PR', 'RPA - Paraná'), (2, 1, 0, '', 'Estimativa fixa');
insert into OPCAOSIMPLESFEDERAL (CODIGOEMPRESA, DATASIMPLESFEDERAL, APURASIMPLESFEDERAL, TIPOEMPRESA, CODIGOIMPOSTO,
  VARIACAOIMPOSTO) values (1, '2024-01-01', '1', 1, 6106, 1);
insert into OPCAOLUCROPRESUMIDO (CODIGOEMPRESA, DATALUCROPRESUMIDO, APURALUCROPRESUMIDO, TIPOEMPRESA,
  PERIODOAPUIRPJCSLL, CODIGOIMPOSTOPISFAT, VARIACAOIMPOSTOPISFAT, CODIGOIMPOSTOCSLL, VARIACAOIMPOSTOCSLL,
  CODIGOIMPOSTOIRPJ, VARIACAOIMPOSTOIRPJ, CODIGOIMPOSTOIRPJME) values
  (2, '2025-01-01', '1', 1, 2, 8109, 1, 2372, 1, 2089, 1, 3373);
insert into OPCAOLUCROREAL (CODIGOEMPRESA, DATALUCROREAL, APURALUCROREAL, REGIMEAPUPISCOFINS, APURAPISFAT,
  CODIGOIMPOSTOPISFAT, VARIACAOIMPOSTOPISFAT, APURACOFINSFAT, CODIGOIMPOSTOCOFINSCUM, VARIACAOIMPOSTOCOFINSCUM)
  values (1, '2025-01-01', '1', 2, '1', 6912, 1, '0', 2172, 1);
insert into OPCAOSSIMPLESFEDERAL (CODIGOEMPRESA, DATASSIMPLESFEDERAL, APURASSIMPLESFEDERAL, TIPOEMPRESA, ICMSFIXO,
  ISSQNFIXO, VALORICMS, VALORISSQN, REGIMEAPURACAO, CODIGOIMPOSTO, VARIACAOIMPOSTO) values
  (2, '2025-01-01', '1', 2, 2, 1, 1234.5, 99, 1, 4116, 1);
insert into OPCAOLALUR (CODIGOEMPRESA, DATALALUR, APURALALUR, REGIMEAPURACAO, APURAIRPJ, CODIGOIMPOSTOIRPJ,
  VARIACAOIMPOSTOIRPJ, APURACSLL, CODIGOIMPOSTOCSLL, VARIACAOIMPOSTOCSLL) values
  (1, '2024-01-01', '0', 1, '1', 2089, 1, '1', 2372, 1), (1, '2025-07-01', '1', 2, '1', 2362, 1, '0', 2484, 1);
insert into OPCAOCONTPATRONAL (CODIGOEMPRESA, DATACONTPATRONAL, APURACONTPATRONAL, CODIGOIMPOSTOTIC,
  VARIACAOIMPOSTOTIC) values (1, '2025-01-01', '0', 2985, 1);
insert into OPCAOECF (CODIGOEMPRESA, DATAECF, APURAECF, FORMATRIBLUCRO, PERIODICIDADE) values
  (1, '2025-01-01', '1', 5, 2), (2, '2025-01-01', '1', 1, 1);
insert into OPCAOEFD (CODIGOEMPRESA, DATAEFD, APURAEFD, INCTRIBUTARIA, CODIGOIMPOSTOPISCUM, VARIACAOIMPOSTOPISCUM,
  CODIGOIMPOSTOCOFINSCUM, VARIACAOIMPOSTOCOFINSCUM) values (2, '2025-01-01', '1', 2, 8109, 1, 2172, 1);
insert into OPCAOICMSPR (CODIGOEMPRESA, CODIGOESTAB, DATAICMSPR, APURAICMSPR, REGIMEAPURACAO, TIPOESTABELECIMENTO,
  PORTEEMPRESA, PERIODOAPURACAO, CODIGOIMPOSTOICMS, VARIACAOIMPOSTOICMS) values
  (1, 1, '2025-01-01', '1', 1, 1, 2, 3, 1234, 1);
insert into OPCAOICMSRS (CODIGOEMPRESA, CODIGOESTAB, DATAICMSRS, APURAICMSRS, REGIMEAPURACAO, TIPOESTABELECIMENTO,
  PORTEEMPRESA, PERIODOAPURACAO, CODIGOIMPOSTOICMS, VARIACAOIMPOSTOICMS) values
  (1, 2, '2025-01-01', '1', 1, 3, 2, 1, 1234, 1);
insert into OPCAOISSQN (CODIGOEMPRESA, CODIGOESTAB, DATAISSQN, APURAISSQN, PERIODOAPUISSQN, REGIMEESTIMAFIXA,
  CODIGOIMPOSTO, VARIACAOIMPOSTO) values (2, 2, '2025-01-01', '1', 3, 1, 3, 1),
  (1, 1, '2024-01-01', '1', 3, 0, 3, 1), (1, 1, '2025-01-01', '0', 3, 0, 3, 1), (1, 2, '2025-01-01', '1', 2, 0, 3, 1);
insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI, PERIODOAPURACAO, CODIGOIMPOSTOIPI,
  VARIACAOIMPOSTOIPI) values (1, 2, '2025-01-01', 1, 1, 1, 5123, 1), (1, 1, '2027-01-01', 1, 1, 3, 5123, 1);
)");
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Listar(const String& tipo, Values extra = {}) {
    Values v{{"pDataBase", "31/03/2026"}, {"pTipoImposto", tipo}};
    v.insert(v.end(), extra.begin(), extra.end());
    auto r = std::make_unique<declaracaotest::DeclarationRun>(FReport);
    booktest::Imprimir(*r, v, "TaxOptionList-" + tipo + ".json");
    return r;
  }
};

const char* const kEmpresa1 = "Empresa: 0001  ESCRITORIO TECNICO LTDA, 61.432.198/0001-00";
const char* const kEmpresa2 = "Empresa: 0002  PRESTADORA SUL LTDA, 83.571.246/0001-00";

TEST_P(TaxOptionList, EachKindWritesItsValues) {
  struct Caso {
    const char* Tipo;
    Values Extra;
    std::initializer_list<const char*> Rotulos;
    Lista Textos, Opcoes;
  };
  const Caso casos[] = {
      {"30", {}, {"ROpcao", "RDataOpcao", "RImposto", "REnquadramento"}, {kEmpresa1, ""},
       {"Sim|01/01/2024|6106/1  Simples Federal|Microempresa"}},
      // A micro-enterprise pays IRPJ under the second code.
      {"31", {}, {"REnquadramento", "RPIS", "RCOFINS", "RPeriodo1", "RCSLL", "RIRPJ", "RPeriodo2"}, {kEmpresa2, ""},
       {"Microempresa|8109/1||Mensal|2372/1|3373|Trimestral"}},
      {"32", {}, {"REnquadramento", "RApuraPISFat", "RPIS", "RPISCumula", "RApuraCOFINSFat", "RCOFINS", "RCOFINSCumula"},
       {kEmpresa1, ""}, {"Não-Cumulativo e Cumulativo|Sim|6912/1||Não||2172/1"}},
      {"33", {}, {"RRegime", "REnquadramento", "RImposto", "RICMSFixo", "RValorICMS", "RISSQNFixo", "RValorISSQN"},
       {kEmpresa2, ""}, {"Competência|EPP|4116/1  Simples Nacional - DAS|Fixo|1.234,50|Junto SIMPLES|"}},
      {"34", {}, {"ROpcao", "REnquadramento", "RApuraIRPJ", "pIRPJ", "RApuraCSLL", "pCSLL"}, {kEmpresa1, ""},
       {"Sim|Trimestral|Sim|2362 / 1|Não|2484 / 1"}},
      // Not opted, listed with every row: the three pairs print all the same; a pair without codes is " / ".
      {"45", {{"pModelo", "2"}}, {"ROpcao", "RImpostoTIC", "RImpostoComercio", "RImpostoOUTROS"}, {kEmpresa1, ""},
       {"Não|2985 / 1| / | / "}},
      {"71", {}, {"pFormaTributacao", "pRegimeApuracao"}, {kEmpresa1, "", kEmpresa2, ""},
       {"Lucro presumido|Trimestral", "Lucro Real|Mensal"}},
      {"71", {{"pFormaTributacao", "1"}}, {"pFormaTributacao"}, {kEmpresa2, ""}, {"Lucro Real"}},
      {"76", {}, {"pRegimeApuracao", "pPis", "pPisCum", "pCofins", "pCofinsCum"}, {kEmpresa2, ""},
       {"Cumalativo| / |8109/1||2172/1"}},
      {"76", {{"pIncidenciaTributaria", "1"}}, {"pRegimeApuracao"}, {}, {}},
      // ICMS of the state asked for; the state's own classification name before the one for every state.
      {"1", {{"pEstado", "PR"}}, {"RImposto", "RPeriodo", "REstabelecimento", "REnquadramento"},
       {"Empresa: 1  1 - MATRIZ, PR, ", ""}, {"1234/1  ICMS normal|Mensal|Único|RPA - Paraná"}},
      // Without a state each establishment's own table.
      {"1", {}, {"RPeriodo", "REstabelecimento", "REnquadramento"},
       {"Empresa: 1  1 - MATRIZ, PR, ", "", "Empresa: 1  2 - FILIAL POA, RS, ", ""},
       {"Mensal|Único|RPA - Paraná", "Decendial|Centralizador|Normal"}},
      // The option in force of every establishment: 1/1 gave its option up in 2025.
      {"2", {}, {"RImposto", "RPeriodo", "REnquadramento"},
       {"Empresa: 1  1 - MATRIZ, Ravuvurediz / PR", "", "Empresa: 1  2 - FILIAL POA, Porto Alegre / RS", "",
        "Empresa: 2  2 - FILIAL CURITIBA, Curitiba / PR", ""},
       {"3/1  ISSQN próprio|Quinzenal|", "3/1  ISSQN próprio|Mensal|Estimativa fixa"}},
      // Every row: the establishment line stays for rows not opted, which print no option line.
      {"2", {{"pModelo", "2"}, {"pCodigoEmpresa", "1"}}, {"RDataOpcao"},
       {"Empresa: 1  1 - MATRIZ, Ravuvurediz / PR", "", "Empresa: 1  2 - FILIAL POA, Porto Alegre / RS", ""},
       {"01/01/2024", "01/01/2025"}},
      // An option dated after the base date is not listed.
      {"10", {}, {"RImposto", "RPeriodo"}, {"Empresa: 1  2 - FILIAL POA, 123.456.789-09", ""},
       {"5123/1  IPI|Decendial"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(String(c.Tipo) + (c.Extra.empty() ? "" : " " + c.Extra.front().second));
    auto r = Listar(c.Tipo, c.Extra);
    EXPECT_EQ(r->Linhas(8, {"RTexto"}), c.Textos);
    EXPECT_EQ(r->Linhas(9, c.Rotulos), c.Opcoes);
  }
}

TEST_P(TaxOptionList, InForceAgainstEveryRow) {
  // LALUR: the 2024 row not opted, the 2025 one opted. Model 1 shows the option in force only; with every row, the
  // row not opted has its values cleared, its flag and date too (the clearing names them in capitals).
  auto r = Listar("34");
  EXPECT_EQ(r->Linhas(9, {"ROpcao", "RDataOpcao", "REnquadramento"}), (Lista{"Sim|01/07/2025|Trimestral"}));
  r = Listar("34", {{"pModelo", "2"}});
  EXPECT_EQ(r->Linhas(8, {"RTexto"}), (Lista{kEmpresa1, ""}));
  EXPECT_EQ(r->Linhas(9, {"ROpcao", "RDataOpcao", "REnquadramento", "pIRPJ"}),
            (Lista{"|||", "Sim|01/07/2025|Trimestral|2362 / 1"}));
  // The option in force not opted: nothing but the blank line.
  Exec("update OPCAOLALUR set APURALALUR = '0'");
  r = Listar("34");
  EXPECT_EQ(r->Linhas(8, {"RTexto"}), (Lista{""}));
  EXPECT_TRUE(r->Linhas(9, {"ROpcao"}).empty());
  // At the end of 2024 the 2024 row was the one in force.
  r = Listar("34", {{"pDataBase", "31/12/2024"}, {"pModelo", "x"}});
  EXPECT_EQ(r->Linhas(8, {"RTexto"}), (Lista{""}));
  // A kind outside the list prints nothing.
  r = Listar("30", {{"pTipoImposto", "13"}});
  EXPECT_TRUE(r->Drawn().empty() || r->Linhas(8, {"RTexto"}).empty());
}

TEST_P(TaxOptionList, BaseDateAndKindAreRequired) {
  EXPECT_EQ(Recusa({{"pTipoImposto", "30"}}), "Data Inválida!");
  EXPECT_EQ(Recusa({{"pTipoImposto", "30"}, {"pDataBase", "31/02/2026"}}), "Data Inválida!");
  EXPECT_EQ(Recusa({{"pDataBase", "31/03/2026"}}), "Tipo imposto não informado internamente.");
  EXPECT_EQ(Recusa({{"pDataBase", "31/03/2026"}, {"pTipoImposto", "1"}, {"pCodigoEmpresa", "99"}}), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, TaxOptionList, ::testing::Values("sqlite", "pg"));

}  // namespace
