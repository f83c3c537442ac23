// The employer contribution on revenue: operation lines in the plain or the EFD-Reinf form by the option of each
// period, the extra column chosen per period across August 2012 and January 2013, the contribution without its
// sign, the processes, the percentages (only the first as an amount) and the balances, a page per period; the
// detail and the zero lines; an empty start refused; a second run making its module again.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

class EmployerContribution : public declaracaotest::DeclarationTest {
 protected:
  EmployerContribution() : DeclarationTest("EmployerContribution") {}

  void PeriodoEm(int empresa, TDateTime mes) {
    Exec(
        "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values "
        "(:a, 1, 45, :b, :c)",
        {empresa, mes, DateOf(EndOfTheMonth(mes))});
  }
  void LinhaEm(int empresa, TDateTime mes, int seq, int codigo, const char* descricao, int tipo, double receita,
               double base, double contribuicao) {
    Exec(
        "insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, "
        "DESCRICAO, VALOR1, VALOR2, VALOR3, TIPO) values (:a, 1, 45, 'APURACAO', :b, :c, :d, :e, :f, :g, :h, :i)",
        {empresa, mes, seq, codigo, String(descricao), receita, base, contribuicao, tipo});
  }
  // A line's adjustments: additions, exclusions, other revenue.
  void AjusteEm(TDateTime mes, int seq, int codigo, const char* descricao, double adicao, double exclusao,
                double outras) {
    Exec(
        "insert into TOTALCONTPATRONAL (CODIGOEMPRESA, DATATOTAL, TIPOREGISTRO, SEQ, CODIGOOPERACAOFIS, DESCRICAO, "
        "TIPO, ADICAO, EXCLUSAO, RECEITAOUTRAS) values (1, :a, 1, :b, :c, :d, 0, :e, :f, :g)",
        {mes, seq, codigo, String(descricao), adicao, exclusao, outras});
  }
  void PercentualEm(TDateTime mes, int seq, int codigo, const char* descricao, double valor, double percentual) {
    Exec(
        "insert into TOTALCONTPATRONAL (CODIGOEMPRESA, DATATOTAL, TIPOREGISTRO, SEQ, CODIGOOPERACAOFIS, DESCRICAO, "
        "VALOR, PERCENTUAL) values (1, :a, 2, :b, :c, :d, :e, :f)",
        {mes, seq, codigo, String(descricao), valor, percentual});
  }
  void ProcessoEm(TDateTime mes, double suspenso) {
    Exec(
        "insert into TOTALCONTPATRONAL (CODIGOEMPRESA, DATATOTAL, TIPOREGISTRO, SEQ, PROCESSOJUDADM, NUMEROPROC, "
        "CODIGOINDICSUSP, DECISAO, CODIGOATIVIDADE, VALORSUSPENSAO) values (1, :a, 3, 1, 'Judicial', "
        "'5001234-56.2025.4.04.7000', '01', '04 - Liminar em mandado de segurança', '20010017', :b)",
        {mes, suspenso});
  }
  void SaldoEm(TDateTime mes, double anterior, double utilizado) {
    Exec(
        "insert into TOTALCONTPATRONAL (CODIGOEMPRESA, DATATOTAL, TIPOREGISTRO, SEQ, DESCRICAO, SALDOANTERIOR, "
        "SALDOUTILIZADO, SALDOATUAL) values (1, :a, 4, 1, 'Recolhido a maior', :b, :c, :d)",
        {mes, anterior, utilizado, anterior - utilizado});
  }

  // Company 1 in February and March 2026, through the EFD-Reinf from March; company 2 without closed periods.
  void Dados2026() {
    db->Exec(R"(
insert into OPCAOCONTPATRONAL (CODIGOEMPRESA, DATACONTPATRONAL, APURACONTPATRONAL, APURAEFDREINF) values
  (1, '2020-01-01', '1', '0'), (1, '2026-03-01', '1', '1');
)");
    for (int m : {2, 3}) {
      const TDateTime mes = EncodeDate(2026, m, 1);
      PeriodoEm(1, mes);
      LinhaEm(1, mes, 1, 1001, "Fabricação de ferragens", 0, 10000 * m, 9000 * m, -135.5 * m);
      LinhaEm(1, mes, 2, 0, "", 10, 0, 0, 0);
      LinhaEm(1, mes, 3, 1002, "Revenda de mercadorias", 0, 1000, 0, 0);
      AjusteEm(mes, 1, 1001, "Fabricação de ferragens", 5 * m, 1000 * m, 0);
      PercentualEm(mes, 1, 13050, "Receita bruta total", 11000 + 10000 * (m - 1), 99);
      PercentualEm(mes, 2, 13051, "Receita das atividades", 0, 90.91);
      ProcessoEm(mes, 40.5 * m);
      SaldoEm(mes, 500, 100 * m);
    }
    LinhaEm(2, EncodeDate(2026, 2, 1), 1, 1001, "Fabricação", 0, 1, 1, 1);
  }

  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* empresas, const char* inicio,
                                                           const char* fim) {
    return Print({{"pCodigoEmpresa", empresas}, {"pDataInicial", inicio}, {"pDataFinal", fim}, {"pTipoImposto", "45"}});
  }
};

TEST_P(EmployerContribution, EveryBlockOfEachPeriodOnAPageOfItsOwn) {
  Dados2026();
  auto r = Imprimir("1-2", "01/02/2026", "15/03/2026");
  EXPECT_EQ(r->Values(1, "RPeriodo"), (Lista{"02/2026", "03/2026"}));
  // February in the plain form, March in the EFD-Reinf's; the blank line of TIPO 10; the contribution unsigned.
  EXPECT_EQ(r->Linhas(10, {"pOperacao", "pReceita", "pBaseCalculo", "pReceitaImposto", "pOutras", "pAdicoes"}),
            (Lista{"Fabricação de ferragens|20.000,00|18.000,00|271,00|2.000,00|10,00",
                   "Revenda de mercadorias|1.000,00|0,00|0,00|0,00|0,00"}));
  EXPECT_EQ(r->Linhas(17, {"eOperacaoReinf", "eReceitaReinf", "eAdicoesReinf", "eOutrasReinf", "eBaseReinf",
                           "eCPRBReinf"}),
            (Lista{"Fabricação de ferragens|30.000,00|15,00|3.000,00|27.000,00|406,50",
                   "Revenda de mercadorias|1.000,00|0,00|0,00|0,00|0,00"}));
  EXPECT_EQ(r->Linhas(9, {"pTituloOutras"}), Lista{"Exclusões"});
  EXPECT_EQ(r->Linhas(16, {"etiOutrasReinf"}), Lista{"Exclusões"});
  EXPECT_EQ(r->Linhas(20, {"pDescricao", "pNumero", "pIndicativo", "pExigibilidade", "pAtividade", "pValor"}),
            (Lista{"Judicial|5001234-56.2025.4.04.7000|01|04|20010017|81,00",
                   "Judicial|5001234-56.2025.4.04.7000|01|04|20010017|121,50"}));
  // Only the first percentage is an amount; the others carry the stored figure and a literal "%".
  EXPECT_EQ(r->Linhas(13, {"ePercOperacao", "ePercValor"}),
            (Lista{"Receita bruta total|21.000,00", "Receita das atividades|90,91%", "Receita bruta total|31.000,00",
                   "Receita das atividades|90,91%"}));
  EXPECT_EQ(r->Linhas(15, {"eSaldoOperacao", "pSaldoAnterior", "pSaldoUtilizado", "pSaldoAtual"}),
            (Lista{"Recolhido a maior|500,00|200,00|300,00", "Recolhido a maior|500,00|300,00|200,00"}));
  EXPECT_EQ(r->Linhas(12, {"pTitulo"}),
            (Lista{"Processos Judiciais/Administrativos", "Percentuais Receita", "Saldos",
                   "Processos Judiciais/Administrativos", "Percentuais Receita", "Saldos"}));
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "8", "9", "10", "11", "10", "11", "12", "19", "20", "11", "12", "18", "13",
                                "13", "11", "12", "14", "15", "P", "1", "8", "16", "17", "11", "17", "11", "12", "19",
                                "20", "11", "12", "18", "13", "13", "11", "12", "14", "15"}));
  // Company 2 has no closed period: nothing of it prints.
  EXPECT_EQ(r->Values(8, "CabNomeEmpresa"), (Lista{"ESCRITORIO TECNICO LTDA", "ESCRITORIO TECNICO LTDA"}));
}

// The extra column follows each period's date: none before August 2012, other revenue until December 2012,
// exclusions from January 2013; the percentages and balances only from August 2012.
TEST_P(EmployerContribution, ExtraColumnChosenPerPeriod) {
  for (const TDateTime mes : {EncodeDate(2012, 7, 1), EncodeDate(2012, 12, 1), EncodeDate(2013, 1, 1)}) {
    PeriodoEm(1, mes);
    LinhaEm(1, mes, 1, 1001, "Fabricação", 0, 1000, 900, 9);
    AjusteEm(mes, 1, 1001, "Fabricação", 0, 7, 3);
    PercentualEm(mes, 1, 13050, "Receita bruta total", 1000, 0);
    SaldoEm(mes, 50, 5);
    ProcessoEm(mes, 1);
  }
  auto r = Imprimir("1", "01/07/2012", "31/01/2013");
  EXPECT_EQ(r->Values(1, "RPeriodo"), (Lista{"07/2012", "12/2012", "01/2013"}));
  EXPECT_EQ(r->Linhas(9, {"pTituloOutras"}), (Lista{"", "Outras Receitas", "Exclusões"}));
  EXPECT_EQ(r->Linhas(10, {"pOutras"}), (Lista{"", "3,00", "7,00"}));
  EXPECT_EQ(r->Linhas(20, {"pValor"}).size(), 3u);
  EXPECT_EQ(r->Linhas(13, {"ePercValor"}), (Lista{"1.000,00", "1.000,00"}));
  EXPECT_EQ(r->Linhas(15, {"pSaldoAtual"}), (Lista{"45,00", "45,00"}));
}

// The detail lines (TIPO 3, under their line's SEQ) only when detailed; a line whose amounts are all 0 left out when
// hidden, the blank line (TIPO 10, its amounts 0) kept; in the four combinations.
TEST_P(EmployerContribution, DetailAndZeroLines) {
  Dados2026();
  const TDateTime fev = EncodeDate(2026, 2, 1);
  LinhaEm(1, fev, 1, 1011, "Matriz", 3, 15000, 13500, -203.25);
  LinhaEm(1, fev, 1, 1012, "Filial", 3, 5000, 4500, -67.75);
  LinhaEm(1, fev, 4, 1003, "Exportações", 0, 0, 0, 0);
  const struct {
    const char *Detalhar, *Ocultar;
    Lista Operacoes;
  } casos[] = {
      {"0", "0", {"Fabricação de ferragens", "Revenda de mercadorias", "Exportações"}},
      {"1", "0", {"Fabricação de ferragens", "Matriz", "Filial", "Revenda de mercadorias", "Exportações"}},
      {"0", "1", {"Fabricação de ferragens", "Revenda de mercadorias"}},
      {"1", "1", {"Fabricação de ferragens", "Matriz", "Filial", "Revenda de mercadorias"}},
  };
  for (const auto& c : casos) {
    auto r = Print({{"pCodigoEmpresa", "1"},
                    {"pDataInicial", "01/02/2026"},
                    {"pDataFinal", "28/02/2026"},
                    {"pTipoImposto", "45"},
                    {"pDetalhar", c.Detalhar},
                    {"pOcultar", c.Ocultar}});
    EXPECT_EQ(r->Values(10, "pOperacao"), c.Operacoes) << c.Detalhar << c.Ocultar;
    // The blank line after the manufacturing line and its detail.
    const Lista trilha = r->Trilha();
    const size_t primeiraDepois = String(c.Detalhar) == "1" ? 3 : 1;
    ASSERT_GT(trilha.size(), 5 + primeiraDepois);
    EXPECT_EQ(trilha[4 + primeiraDepois], "11") << c.Detalhar << c.Ocultar;
  }
  auto detalhado = Print({{"pCodigoEmpresa", "1"},
                          {"pDataInicial", "01/02/2026"},
                          {"pDataFinal", "28/02/2026"},
                          {"pTipoImposto", "45"},
                          {"pDetalhar", "1"}});
  EXPECT_EQ(detalhado->Linhas(10, {"pOperacao", "pReceita", "pBaseCalculo", "pReceitaImposto"})[1],
            "Matriz|15.000,00|13.500,00|203,25");
}

TEST_P(EmployerContribution, EmptyStartRefusedAndASecondRunMakesItsModuleAgain) {
  Dados2026();
  for (const char* inicio : {"", "31/02/2026"})
    EXPECT_EQ(Recusa({{"pCodigoEmpresa", "1"}, {"pDataInicial", inicio}, {"pDataFinal", "31/03/2026"}}),
              "Competência Inválida! (pDataInicial)")
        << inicio;
  const Lista primeira = Imprimir("1", "01/02/2026", "28/02/2026")->Linhas(10, {"pOperacao", "pReceita"});
  EXPECT_EQ(Imprimir("1", "01/02/2026", "28/02/2026")->Linhas(10, {"pOperacao", "pReceita"}), primeira);
  EXPECT_EQ(primeira.size(), 2u);
  // A start within the month still reads that month's totals.
  EXPECT_EQ(Imprimir("1", "10/02/2026", "28/02/2026")->Linhas(10, {"pOperacao", "pReceita"}), primeira);
}

INSTANTIATE_TEST_SUITE_P(Backends, EmployerContribution, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
