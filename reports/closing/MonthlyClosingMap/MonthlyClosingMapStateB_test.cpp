// The state blocks of RS, SC, PR, RJ, MT, GO and RO reached directly on the map's layout over a small office: which
// lines each prints from its state's totals, the filters and counts that decide it, and the labels the RO block
// moves and puts back.
#include "host/data/ClientDataSet.h"
#include "host/report/Layout.h"
#include "host/rtl/DateUtils.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMapFixture.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMapTestMap.h"

namespace {

using closingtest::Impressao;
using closingtest::Lista;
using closingtest::Mapa;
using closingtest::TestMap;

TDateTime Mes(int mes) { return EncodeDate(2026, mes, 1); }

// The titles in the order they print, without the blank ones and without a page header's repetition.
Lista Titulos(const Impressao& p) {
  Lista out;
  for (const String& t : p.Valores(10, "RSubTitulo"))
    if (!t.empty() && (out.empty() || out.back() != t)) out.push_back(t);
  return out;
}

class StateBlocksTest : public closingtest::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    if (IsSkipped()) return;
    for (const char* uf : {"PR", "RJ", "MT", "GO", "RO"})
      Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values (:uf, :uf, '1')", {uf});
    Estab(1, 3, "FILIAL CWB", "PR", "9012345678", "");
    Estab(1, 4, "FILIAL RIO", "RJ", "12345678", "");
    Estab(1, 5, "FILIAL CGB", "MT", "131234567", "");
    Estab(1, 6, "FILIAL GYN", "GO", "101234567", "");
    Estab(1, 7, "FILIAL PVH", "RO", "00000000123456", "");
  }
  void Periodo(int empresa, int estab, const char* inicio, const char* fim) {
    Exec(
        "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values (:e, "
        ":s, 1, :i, :f)",
        {empresa, estab, inicio, fim});
  }
  void Operacao(int codigo, const char* descricao) {
    Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (:c, :d)", {codigo, descricao});
  }
  // An item (SEQ 0, or the detail line given) of a state's totals table.
  void Total(const char* uf, int empresa, int estab, const char* data, int codigo, double valor, int seq = 0,
             Variant texto = Null) {
    Exec(String("insert into TOTALICMS") + uf +
             " (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values (:e, "
             ":s, :d, :q, :c, :t, :v)",
         {empresa, estab, data, seq, codigo, texto, valor});
  }
};

// --- RS ---

// Quadro B only when something besides the two balances to carry (1526, 1527) is positive, then all positives;
// quadro C only items 1535 to 1538, its line 32 a plain count; annex X's total only under two or more payments.
TEST_P(StateBlocksTest, RSNormalQuadrosAndAnnexX) {
  for (const auto& [c, d] : {std::pair{1501, "Crédito pelas entradas"}, std::pair{1526, "Saldo A"},
                             std::pair{1527, "Saldo B"}, std::pair{1535, "Número de empregados"},
                             std::pair{1536, "Folha de pagamento"}, std::pair{1540, "Fora do quadro"}})
    Operacao(c, d);
  Periodo(1, 2, "2026-01-01", "2026-01-31");
  Periodo(1, 2, "2026-02-01", "2026-02-28");
  Total("RS", 1, 2, "2026-01-01", 1526, 100);
  Total("RS", 1, 2, "2026-01-01", 1527, 50);
  Total("RS", 1, 2, "2026-01-01", 1535, 12);
  Total("RS", 1, 2, "2026-01-01", 1536, 0);
  Total("RS", 1, 2, "2026-01-01", 1540, 999);
  Total("RS", 1, 2, "2026-02-01", 1501, 300);
  Total("RS", 1, 2, "2026-02-01", 1526, 100);
  Total("RS", 1, 2, "2026-02-01", 1527, 0);
  auto anexo = [&](const char* mes, int seq, const char* vencimento, double proprio, double st) {
    Exec(
        "insert into TOTALICMSRSANEXOS (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, ANEXO, SEQ, INSCRESTAD, DATAINICIAL, "
        "DATAFINAL, DATAVENCIMENTO, ICMSPROPRIO, ICMSSUBTRIBUT) values (1, 2, :d, 10, :q, '0961234567', "
        "'2025-12-01', '2025-12-31', :v, :p, :s)",
        {mes, seq, vencimento, proprio, st});
  };
  anexo("2026-01-01", 1, "2026-01-12", 1000, 0);
  anexo("2026-02-01", 1, "2026-02-12", 700, 10);
  anexo("2026-02-01", 2, "2026-02-20", 300, 5);

  Mapa m;
  m.Rodar([](TestMap& t) {
    t.ComCabecalho();
    for (int mes : {1, 2}) {
      t.Preparar(1, 2, "RS", Mes(mes));
      t.ImprimirICMSRS();
    }
  });
  const Impressao p = m.Impresso();
  EXPECT_EQ(p.Linhas(13, 2),
            (Lista{"32  Número de empregados|12", "1  Crédito pelas entradas|300,00", "26  Saldo A|100,00"}));
  EXPECT_EQ(p.Linhas(35, 6),
            (Lista{"01/12/2025|31/12/2025|12/01/2026|1.000,00|0,00|0961234567",
                   "01/12/2025|31/12/2025|12/02/2026|700,00|10,00|0961234567",
                   "01/12/2025|31/12/2025|20/02/2026|300,00|5,00|0961234567", "*** Total:|||1.000,00|15,00|"}));
  EXPECT_EQ(p.Valores(12, "RTexto"), (Lista{"Quadro C - Informações Econômicas", "Quadro B - Apuração do ICMS"}));
}

// Under the SIMPLES regime the normal block prints nothing and the simplified one closes its statement with a line
// even when the statement is empty.
TEST_P(StateBlocksTest, RSSimplifiedClosesAnEmptyStatement) {
  Operacao(1501, "Crédito pelas entradas");
  Periodo(1, 2, "2026-01-01", "2026-01-31");
  Total("RS", 1, 2, "2026-01-01", 1501, 300);
  Exec("update OPCAOICMSRS set REGIMEAPURACAO = 1");
  Mapa m;
  m.Rodar([](TestMap& t) {
    t.ComCabecalho();
    t.Bloco("ANTES");
    t.ImprimirLinhaValor("antes", 1, true);
    t.Preparar(1, 2, "RS", Mes(1));
    t.ImprimirICMSRS();
    t.ImprimirICMSRSSimples();
  });
  const Impressao p = m.Impresso();
  EXPECT_EQ(p.Linhas(13, 2), Lista{"antes|1,00"});
  // The page header's separator, then the statement's closing line.
  EXPECT_EQ(p.Quantas(9), 2);
}

// --- SC ---

// "SIMPLES Nacional" is told from "SIMPLES" by its first nine letters: its title line alone, then quadros 9, 10 and
// 12 and the count of code 904; "SIMPLES" prints quadro 6; a regime whose quadros print nothing gets no count.
TEST_P(StateBlocksTest, SCRegimes) {
  Exec(
      "insert into DIMESCLINHA (QUADRO, ORDEM, LINHA, DESCRLINHA, CODIGOOPERACAOFIS) values (0, 1, '904', 'Número "
      "de empregados', 1794), (6, 2, '010', 'Receita bruta', 600), (9, 3, '100', 'Débito pelas saídas', 1750)");
  Exec(
      "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, TIPOIMPOSTO, CODIGORECEITA) values (1, 1, "
      "'ICMS', 1, '1449')");
  for (const char* mes : {"2026-01-01", "2026-02-01", "2026-03-01"}) Total("SC", 2, 1, mes, 1794, 7);
  Total("SC", 2, 1, "2026-01-01", 600, 5000);
  Total("SC", 2, 1, "2026-01-01", 1750, 300);
  Total("SC", 2, 1, "2026-02-01", 600, 4000);
  Periodo(2, 1, "2026-01-01", "2026-01-31");
  Periodo(2, 1, "2026-02-01", "2026-02-28");
  Periodo(2, 1, "2026-03-01", "2026-03-31");
  Exec(
      "insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "ORIGEMDADO, CHAVEORIGEM, FORMADEBITO, VALORDEBITO) values (2, 1, '2026-01-31', 1, 1, 1, 1, 'AC-9', 2, 80)");
  struct Caso {
    int Regime, Mes;
    Lista Titulos, Linhas13, Linhas33;
  } casos[] = {
      {10,
       1,
       {"IMPOSTOS ESTADUAIS - ICMS/SC - REGIME SIMPLES NACIONAL"},
       {"100  Débito pelas saídas|300,00", "DIME - Quadro 12|", "Número de empregados|7"},
       {"1|01 a 31/01/2026|1449|2|31/01/2026|AC-9|80,00"}},
      {1,
       2,
       {"IMPOSTOS ESTADUAIS - ICMS/SC - REGIME SIMPLES"},
       {"010  Receita bruta|4.000,00", "Número de empregados|7"},
       {}},
      {3, 3, {}, {}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Regime);
    Exec("update OPCAOICMSSC set REGIMEAPURACAO = :r", {c.Regime});
    Mapa m;
    m.Rodar([&](TestMap& t) {
      t.ComCabecalho();
      t.Preparar(2, 1, "SC", Mes(c.Mes));
      t.ImprimirICMSSC();
    });
    const Impressao p = m.Impresso();
    EXPECT_EQ(Titulos(p), c.Titulos);
    EXPECT_EQ(p.Linhas(13, 2), c.Linhas13);
    EXPECT_EQ(p.Linhas(33, 7), c.Linhas33);
  }
}

// --- PR ---

// Normal regime: quadro 9 (1633 to 1680) and 10 (1690 to 1699); ten-day periods: three payment lines, each from its
// own period's column of line 1701 with its own due date.
TEST_P(StateBlocksTest, PRQuadrosAndPaymentsPerPeriod) {
  Exec(
      "insert into OPCAOICMSPR (CODIGOEMPRESA, CODIGOESTAB, DATAICMSPR, APURAICMSPR, REGIMEAPURACAO, PERIODOAPURACAO, "
      "CODIGOIMPOSTOICMS, VARIACAOIMPOSTOICMS) values (1, 3, '2025-01-01', '1', 2, 1, 1, 1)");
  for (const auto& [c, d] : {std::pair{1633, "Saídas com débito"}, std::pair{1690, "Saldo credor anterior"},
                             std::pair{1681, "Fora dos quadros"}, std::pair{1701, "ICMS a recolher"}})
    Operacao(c, d);
  const char* const inicios[] = {"2026-01-01", "2026-01-11", "2026-01-21"};
  const char* const fins[] = {"2026-01-10", "2026-01-20", "2026-01-31"};
  for (int i = 0; i < 3; ++i) {
    Periodo(1, 3, inicios[i], fins[i]);
    Total("PR", 1, 3, inicios[i], 1633, 100 * (i + 1));
    Total("PR", 1, 3, inicios[i], 1701, 10 * (i + 1));
    Exec(
        "insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, PERIODOAPURACAOFINAL, "
        "DATAVENCIMENTO, VENCIMENTOQUOTA1) values (1, 1, :i, :f, :f, :f)",
        {inicios[i], fins[i]});
  }
  Total("PR", 1, 3, "2026-01-21", 1690, 40);
  Total("PR", 1, 3, "2026-01-01", 1681, 77);
  Mapa m;
  m.Rodar([](TestMap& t) {
    t.ComCabecalho();
    t.Preparar(1, 3, "PR", Mes(1));
    t.ImprimirICMSPR();
  });
  const Impressao p = m.Impresso();
  EXPECT_EQ(p.Valores(12, "RTexto"), (Lista{"Quadro 9 - Débitos ICMS", "Quadro 10 - Crédito ICMS"}));
  // The module's last column is the third period's.
  EXPECT_EQ(p.Linhas(13, 2), (Lista{"1633  Saídas com débito|300,00", "1690  Saldo credor anterior|40,00"}));
  EXPECT_EQ(p.Linhas(39, 3), (Lista{"1/1|10/01/2026|10,00", "1/1|20/01/2026|20,00", "1/1|31/01/2026|30,00"}));
}

// Simplified regime: quadro 8 (1640 to 1676) only; a monthly periodicity keeps every payment line on the last column.
TEST_P(StateBlocksTest, PRSimplifiedMonthly) {
  Exec(
      "insert into OPCAOICMSPR (CODIGOEMPRESA, CODIGOESTAB, DATAICMSPR, APURAICMSPR, REGIMEAPURACAO, PERIODOAPURACAO, "
      "CODIGOIMPOSTOICMS, VARIACAOIMPOSTOICMS) values (1, 3, '2025-01-01', '1', 1, 3, 1, 1)");
  for (const auto& [c, d] :
       {std::pair{1633, "Saídas com débito"}, std::pair{1640, "Outros débitos"}, std::pair{1701, "ICMS a recolher"}})
    Operacao(c, d);
  Periodo(1, 3, "2026-01-01", "2026-01-15");
  Periodo(1, 3, "2026-01-16", "2026-01-31");
  for (const char* inicio : {"2026-01-01", "2026-01-16"}) {
    Total("PR", 1, 3, inicio, 1633, 100);
    Total("PR", 1, 3, inicio, 1640, 7);
  }
  Total("PR", 1, 3, "2026-01-01", 1701, 3);
  Total("PR", 1, 3, "2026-01-16", 1701, 4);
  Exec(
      "insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, PERIODOAPURACAOFINAL, "
      "DATAVENCIMENTO, VENCIMENTOQUOTA1) values (1, 1, '2026-01-01', '2026-01-31', '2026-02-20', '2026-02-20')");
  Mapa m;
  m.Rodar([](TestMap& t) {
    t.ComCabecalho();
    t.Preparar(1, 3, "PR", Mes(1));
    t.ImprimirICMSPR();
  });
  const Impressao p = m.Impresso();
  EXPECT_EQ(Titulos(p), Lista{"IMPOSTOS ESTADUAIS - ICMS/PR - SIMPLES"});
  EXPECT_EQ(p.Valores(12, "RTexto"), Lista{"Quadro 8 - Débitos ICMS"});
  EXPECT_EQ(p.Linhas(13, 2), Lista{"1640  Outros débitos|7,00"});
  // The second period has no due date of its own.
  EXPECT_EQ(p.Linhas(39, 3), (Lista{"1/1|20/02/2026|4,00", "1/1||4,00"}));
}

// --- RJ and MT ---

// RJ lists its three ranges over the whole month, an operation without totals skipped; MT lists each ten-day period
// with its own totals, the first titled "1º Decêndio".
TEST_P(StateBlocksTest, RJAndMTTotalsByOperation) {
  for (const auto& [c, d] :
       {std::pair{31750, "Débito próprio"}, std::pair{31751, "Sem totais"}, std::pair{31700, "Saldo de exportação"},
        std::pair{29700, "Débito do período"}, std::pair{29745, "ICMS recolhido"}})
    Operacao(c, d);
  Periodo(1, 4, "2026-01-01", "2026-01-31");
  Total("RJ", 1, 4, "2026-01-01", 31750, 500);
  Total("RJ", 1, 4, "2026-01-15", 31700, 20);
  Periodo(1, 5, "2026-01-01", "2026-01-10");
  Periodo(1, 5, "2026-01-11", "2026-01-20");
  Total("MT", 1, 5, "2026-01-01", 29700, 11);
  Total("MT", 1, 5, "2026-01-11", 29700, 22);
  Total("MT", 1, 5, "2026-01-11", 29745, 5);
  Mapa m;
  m.Rodar([](TestMap& t) {
    t.ComCabecalho();
    t.Preparar(1, 4, "RJ", Mes(1));
    t.ImprimirICMSRJ();
    t.ImprimirICMSMT();
    t.Preparar(1, 5, "MT", Mes(1));
    t.ImprimirICMSRJ();
    t.ImprimirICMSMT();
  });
  const Impressao p = m.Impresso();
  EXPECT_EQ(p.Linhas(13, 2), (Lista{"Débito próprio|500,00", "Saldo de exportação|20,00", "Débito do período|11,00",
                                    "Débito do período|22,00", "ICMS recolhido|5,00"}));
  EXPECT_EQ(Titulos(p), (Lista{"OPERAÇÕES PRÓPRIAS", "APURAÇÃO DOS SALDOS(EXPORTAÇÃO)", "APURAÇÃO - 1º DECÊNDIO",
                               "APURAÇÃO - 2º DECÊNDIO", "RECOLHIMENTO"}));
  EXPECT_EQ(TestMap::DescricaoDecendio(Mes(1), EndOfTheMonth(Mes(1))), "");
}

// --- GO ---

// Ten-day periods: each code once with the sum of the three runs, its text from the first run that has it; +100 and
// -100 sum to nothing and are left out. Monthly (3): one run over the month.
TEST_P(StateBlocksTest, GOSumsTheTenDayRuns) {
  Exec(
      "insert into OPCAOICMSGO (CODIGOEMPRESA, CODIGOESTAB, DATAICMSGO, APURAICMSGO, PERIODOAPUICMSGO) values (1, 6, "
      "'2025-01-01', '1', 1), (1, 6, '2026-02-01', '1', 3)");
  for (const auto& [c, d] :
       {std::pair{36405, "Saldo anterior"}, std::pair{36410, "Saldo devedor"}, std::pair{36505, "ICMS retido"}})
    Operacao(c, d);
  Periodo(1, 6, "2026-01-01", "2026-01-10");
  Periodo(1, 6, "2026-01-11", "2026-01-20");
  Periodo(1, 6, "2026-01-21", "2026-01-31");
  Periodo(1, 6, "2026-02-01", "2026-02-28");
  Total("GO", 1, 6, "2026-01-01", 36405, 100);
  Total("GO", 1, 6, "2026-01-11", 36405, -100);
  Total("GO", 1, 6, "2026-01-11", 36410, 40);
  Total("GO", 1, 6, "2026-01-21", 36410, 2);
  Total("GO", 1, 6, "2026-01-21", 36505, 9);
  Total("GO", 1, 6, "2026-02-01", 36410, 70);
  Total("GO", 1, 6, "2026-02-01", 36405, 0);
  Mapa m;
  m.Rodar([](TestMap& t) {
    t.ComCabecalho();
    for (int mes : {1, 2}) {
      t.Preparar(1, 6, "GO", Mes(mes));
      t.ImprimirICMSGO();
    }
  });
  const Impressao p = m.Impresso();
  EXPECT_EQ(p.Linhas(13, 2), (Lista{"Saldo devedor|42,00", "ICMS retido|9,00", "Saldo devedor|70,00"}));
  EXPECT_EQ(Titulos(p),
            (Lista{"APURAÇÃO ICMS NORMAL", "APURAÇÃO ICMS SUBSTITUIÇÃO TRIBUTÁRIA", "APURAÇÃO ICMS NORMAL"}));
}

// --- RO ---

// Every row of the three tables prints, zeros included; the instalment with two digits; the stock table's labels
// end at their values after the block whatever they held before, and the receipt column's width is back.
TEST_P(StateBlocksTest, ROTablesAndLabels) {
  for (const auto& [c, d] :
       {std::pair{59040, "Saldo devedor"}, std::pair{59100, "Estoque"}, std::pair{59101, "Estoque"},
        std::pair{59102, "Estoque"}, std::pair{59103, "Estoque"}, std::pair{59200, "Informação"},
        std::pair{59201, "Informação"}, std::pair{59202, "Informação"}, std::pair{59300, "Crédito antecipado"}})
    Operacao(c, d);
  Periodo(1, 7, "2026-01-01", "2026-01-31");
  Total("RO", 1, 7, "2026-01-01", 59040, 250);
  Total("RO", 1, 7, "2026-01-01", 59100, 1000, 1, "01/01/2026");
  Total("RO", 1, 7, "2026-01-01", 59101, 0, 1);
  Total("RO", 1, 7, "2026-01-01", 59102, 1200, 1, "31/01/2026");
  Total("RO", 1, 7, "2026-01-01", 59103, 0, 1);
  Total("RO", 1, 7, "2026-01-01", 59200, 0, 1, "Vendas a prazo");
  Total("RO", 1, 7, "2026-01-01", 59201, 0, 1);
  Total("RO", 1, 7, "2026-01-01", 59202, 30, 1, "1112");
  Total("RO", 1, 7, "2026-01-01", 59300, 45, 1, "3");
  Exec(
      "insert into TOTALICMSDETALHE (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, CLASSIF, "
      "NUMERONF) values (1, 7, '2026-01-01', 1, 59200, 510, null), (1, 7, '2026-01-01', 1, 59300, null, 4321)");
  Mapa m;
  m.Rodar([](TestMap& t) {
    t.ComCabecalho();
    t.Rep()->LabelByName("Etiqueta93")->SetLeft(6);
    t.Preparar(1, 7, "RO", Mes(1));
    t.ImprimirICMSRO();
  });
  const Impressao p = m.Impresso();
  EXPECT_EQ(p.Linhas(13, 2), (Lista{"Saldo devedor|250,00"}));
  EXPECT_EQ(p.Linhas(23, 6), (Lista{"Data Inicial|Valor Ini. Trib.|Valor Ini. Outras/Isentas|Data Final|Valor Fin. "
                                    "Trib.|Valor Fin. Outras/Isentas",
                                    "01/01/2026|1.000,00|0,00|31/01/2026|1.200,00|0,00"}));
  EXPECT_EQ(p.Linhas(17, 5), (Lista{"Operação|Receita|Valor Total|Incentivo Fiscal|Débito ICMS",
                                    "510 - Vendas a prazo|1112|0,00|0,00|30,00"}));
  EXPECT_EQ(p.Linhas(43, 4),
            (Lista{"Operação|Documento|Valor Doc.|Parcela", "59300 - Crédito antecipado|4321|45,00|03"}));
  const struct {
    const char* Rotulo;
    int Left, Width;
  } depois[] = {
      {"Etiqueta93", 312, 132}, {"Etiqueta92", 450, 132}, {"Etiqueta90", 726, 132}, {"Etiqueta138", 864, 132},
      {"Etiqueta91", 588, 132}};
  for (const auto& d : depois) {
    EXPECT_EQ(m.rep.LabelByName(d.Rotulo)->Left(), d.Left) << d.Rotulo;
    EXPECT_EQ(m.rep.LabelByName(d.Rotulo)->Width(), d.Width) << d.Rotulo;
  }
  EXPECT_EQ(m.rep.LabelByName("Etiqueta142")->Width(), 300);
  EXPECT_EQ(m.rep.LabelByName("Etiqueta4")->Width(), 24);
}

INSTANTIATE_TEST_SUITE_P(Backends, StateBlocksTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
