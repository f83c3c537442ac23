// The closing map's state section on small fixture databases (SQLite, and PostgreSQL when FISREP_TEST_PG is set):
// the SPED standard statement, ICMS tax substitution by state, the ISSQN block with its municipal debits, the
// listing blocks and the blocks with layouts of their own, each establishment following its own state.
#include "host/data/ClientDataSet.h"
#include "host/rtl/DateUtils.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMapFixture.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMapTestMap.h"

namespace {

using closingtest::Desenhadas;
using closingtest::Impressao;
using closingtest::Lista;
using closingtest::TestMap;

// The titles in the order they print, without the blank ones and without a page's repetition of the title.
Lista Titulos(const Impressao& p) {
  Lista out;
  for (const String& t : p.Valores(10, "RSubTitulo"))
    if (!t.empty() && (out.empty() || out.back() != t)) out.push_back(t);
  return out;
}

bool Tem(const Lista& l, const String& s) { return std::find(l.begin(), l.end(), s) != l.end(); }

class StateTest : public closingtest::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    if (IsSkipped()) return;
    for (const char* uf : {"CE", "MS", "PE", "RJ", "MG"})
      Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values (:uf, :uf, '1')", {uf});
  }
  void Periodo(int empresa, int estab, int tipo, const char* inicio, const char* fim) {
    Exec(
        "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values (:e, "
        ":s, :t, :i, :f)",
        {empresa, estab, tipo, inicio, fim});
  }
  void Operacao(int codigo, const char* descricao, Variant classif = Null) {
    Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values (:c, :d, :k)",
         {codigo, descricao, classif});
  }
  void TotalICMS(const char* uf, int empresa, int estab, int codigo, double valor, int seq = 0) {
    Exec(String("insert into TOTALICMS") + uf +
             " (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTOTAL) values (:e, :s, "
             "'2026-01-01', :q, :c, :v)",
         {empresa, estab, seq, codigo, valor});
  }
  Impressao Janeiro(const char* empresa, const char* estab) {
    return Desenhadas(
        Imprimir(Meses("01/01/2026", "31/01/2026", {{"pCodigoEmpresa", empresa}, {"pCodigoEstab", estab}}))->rec);
  }
};

// --- SPED standard statement and ST by state ---

// An establishment assessed with automatic codes prints the SPED standard statement (E110, then E116) and the ST
// block only; ST totals 1010, 1013 and 1014 per destination state and overall, other codes nowhere; the other
// operations of ST list with their state and a total.
TEST_P(StateTest, SpedStandardAndTaxSubstitutionByState) {
  // Regime 4 of SP reads "Simples-ST".
  Exec(
      "update OPCAOICMSSP set APURACAOAUTOMATICA = '1', REGIMEAPURACAO = 4 where CODIGOEMPRESA = 1 and CODIGOESTAB = "
      "1");
  Periodo(1, 1, 1, "2026-01-01", "2026-01-31");
  Operacao(17005, "Por saídas com débito do imposto");
  TotalICMS("SP", 1, 1, 17005, 900);
  Exec(
      "insert into SPEDE110 (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, SEQ, CAMPO, DESCRICAO, VALOR) values (1, 1, "
      "'2026-01-01', 1, 'VL_TOT_DEBITOS', 'Total dos débitos', 1000), (1, 1, '2026-01-01', 2, 'VL_ICMS_RECOLHER', "
      "'ICMS a recolher', 300)");
  Exec(
      "insert into SPEDE116 (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, SEQ, CODIGOOBRIGACAO, VALOR, DATAVENCIMENTO) "
      "values (1, 1, '2026-01-01', 1, '000', 300, '2026-02-20')");
  for (const auto& [codigo, descr] : {std::pair{1010, "ST retido"}, std::pair{1013, "ST a recolher"},
                                      std::pair{1014, "ST antecipado"}, std::pair{1020, "Base de trabalho"},
                                      std::pair{1001, "Estorno de ST"}})
    Operacao(codigo, descr);
  Exec(
      "insert into TOTALSUBTRIBUT (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, SIGLAESTADO, CODIGOOPERACAOFIS, "
      "VALORTOTAL) values (1, 1, '2026-01-01', 'RJ', 1010, 100), (1, 1, '2026-01-01', 'RJ', 1013, 40), (1, 1, "
      "'2026-01-01', 'RJ', 1020, 999), (1, 1, '2026-01-01', 'MG', 1014, 7)");
  Exec(
      "insert into OUTRAOPERACAOSUBTRIBUT (CODIGOEMPRESA, CODIGOESTAB, CODIGOOPERACAOFIS, DATALCTOFIS, SEQ, "
      "SIGLAESTADO, OBSERVOUTRAOPERACAOFIS, VALOROUTRAOPERACAOFIS) values (1, 1, 1001, '2026-01-10', 1, 'RJ', null, "
      "12.5)");

  const Impressao p = Janeiro("1", "1");
  const Lista titulos = Titulos(p);
  EXPECT_TRUE(Tem(titulos, "IMPOSTOS ESTADUAIS - ICMS/SP - SIMPLES")) << ::testing::PrintToString(titulos);
  EXPECT_TRUE(Tem(titulos, "IMPOSTOS ESTADUAIS - ICMS - SUBSTITUIÇÃO TRIBUTÁRIA"));
  EXPECT_FALSE(Tem(titulos, "APURAÇÃO DO ICMS / SP"));
  EXPECT_TRUE(Tem(p.Valores(13, "R1"), "VL_TOT_DEBITOS Total dos débitos"));
  EXPECT_TRUE(Tem(p.Valores(13, "R1"), "Obrigações ICMS Recolhido ou a Recolher (E116)"));
  EXPECT_EQ(p.Linhas(29, 4), (Lista{"01 a 31/01/2026|000|20/02/2026|300,00"}));
  EXPECT_EQ(p.Linhas(41, 4), (Lista{"MG|0,00|0,00|7,00", "RJ|100,00|40,00|0,00", "*** Total|100,00|40,00|7,00"}));
  const Lista r1 = p.Valores(13, "R1");
  EXPECT_TRUE(Tem(r1, "*** Total das outras operações"));
  EXPECT_NE(std::find_if(r1.begin(), r1.end(), [](const String& s) { return s.rfind("RJ  ", 0) == 0; }), r1.end());

  // A regime that is neither normal nor simplified ("RPA...") prints no statement; the ST block stays.
  Exec("update OPCAOICMSSP set REGIMEAPURACAO = 1");
  const Impressao rpa = Janeiro("1", "1");
  EXPECT_EQ(rpa.Quantas(29), 0);
  EXPECT_TRUE(Tem(Titulos(rpa), "IMPOSTOS ESTADUAIS - ICMS - SUBSTITUIÇÃO TRIBUTÁRIA"));
  // Without E110 rows the statement prints nothing, E116 included.
  Exec("update OPCAOICMSSP set REGIMEAPURACAO = 4");
  Exec("delete from SPEDE110");
  const Impressao vazio = Janeiro("1", "1");
  EXPECT_FALSE(Tem(Titulos(vazio), "IMPOSTOS ESTADUAIS - ICMS/SP - SIMPLES"));
  EXPECT_EQ(vazio.Quantas(29), 0);
}

// --- ISSQN and the municipal debits ---

// Only municipal debits of FORMADEBITO 2 list, with the posting day and the period end; an empty module result
// with debits prints the block's title through the debit listing.
TEST_P(StateTest, IssqnWithMunicipalDebits) {
  Exec(
      "insert into OPCAOISSQN (CODIGOEMPRESA, CODIGOESTAB, DATAISSQN, APURAISSQN, PERIODOAPUISSQN) values (1, 1, "
      "'2025-01-01', '1', 1)");
  Periodo(1, 1, 2, "2026-01-01", "2026-01-31");
  Exec(
      "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) values (3, 1, 'ISSQN', "
      "'3.01')");
  Exec(
      "insert into DEBITOMUNICIPAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO) values (1, 1, '2026-01-05', 1, 3, 1, '2026-01-31', "
      "'2026-02-10', 150, 2), (1, 1, '2026-01-06', 2, 3, 1, '2026-01-31', '2026-02-10', 99, 1), (1, 1, "
      "'2026-02-05', 3, 3, 1, '2026-02-28', '2026-03-10', 80, 2)");
  const Impressao p = Janeiro("1", "1");
  EXPECT_TRUE(Tem(Titulos(p), "IMPOSTOS MUNICIPAIS"));
  EXPECT_EQ(p.Linhas(29, 4), (Lista{"05 a 31/01/2026|3/1  ISSQN|10/02/2026|150,00"}));
}

// --- Listing blocks ---

// Each establishment prints the block of its own state in one run (SP, then CE); the CE listing skips zero
// lines, keeps the minus sign, and without debits prints no "Débitos Estaduais" line; with debits it prints them
// in layout A.
TEST_P(StateTest, EachEstablishmentPrintsItsOwnStateBlock) {
  Estab(1, 3, "FILIAL FORTALEZA", "CE", "061234567", "");
  Exec(
      "insert into OPCAOICMSCE (CODIGOEMPRESA, CODIGOESTAB, DATAICMSCE, APURAICMSCE, REGIMEAPURACAO) values (1, 3, "
      "'2025-01-01', '1', 1)");
  Periodo(1, 1, 1, "2026-01-01", "2026-01-31");
  Periodo(1, 3, 1, "2026-01-01", "2026-01-31");
  Operacao(17005, "Por saídas", "A");
  Operacao(17010, "Observação sem valor");
  TotalICMS("SP", 1, 1, 17005, 900);
  TotalICMS("SP", 1, 1, 17010, 0);
  Operacao(26001, "Por saídas");
  Operacao(26002, "Outros débitos");
  Operacao(26011, "Saldo credor");
  TotalICMS("CE", 1, 3, 26001, 360);
  TotalICMS("CE", 1, 3, 26002, 0);
  TotalICMS("CE", 1, 3, 26011, -25.5);

  const Impressao p = Janeiro("1", "1,3");
  const Lista titulos = Titulos(p);
  EXPECT_TRUE(Tem(titulos, "APURAÇÃO DO ICMS / SP")) << ::testing::PrintToString(titulos);
  EXPECT_TRUE(Tem(titulos, "IMPOSTOS ESTADUAIS - ICMS/CE"));
  // SP: every row, the one without a classification with an empty value.
  EXPECT_EQ(p.Quantas(44), 1);
  EXPECT_EQ(p.Linhas(29, 4), (Lista{"17005|Por saídas||900,00", "17010|Observação sem valor||"}));
  const Lista r1 = p.Valores(13, "R1");
  EXPECT_TRUE(Tem(r1, "Por saídas"));
  EXPECT_FALSE(Tem(r1, "Outros débitos"));
  EXPECT_TRUE(Tem(p.Valores(13, "R2"), "-25,50"));
  EXPECT_FALSE(Tem(r1, "Débitos Estaduais"));

  Exec(
      "insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "CHAVEORIGEM, VALORDEBITO, DATAVENCIMENTO) values (1, 3, '2026-01-31', 1, 12, 1, 'CE', 335, '2026-02-20')");
  const Impressao d = Janeiro("1", "3");
  EXPECT_TRUE(Tem(d.Valores(13, "R1"), "Débitos Estaduais"));
  const Lista debitos = d.Linhas(35, 6);
  ASSERT_EQ(debitos.size(), 2u);
  EXPECT_EQ(debitos[0], "Data Inicial|Data Final|Vencimento|Código Imposto|  |Valor Débito");
  EXPECT_NE(debitos[1].find("|12||335,00"), String::npos) << debitos[1];
}

// The MS amounts to pay move and hide columns while they print; the labels are back afterwards.
TEST_P(StateTest, MsLayoutLabelsComeBackAfterTheBlock) {
  closingtest::Mapa m;
  Estab(1, 4, "FILIAL CAMPO GRANDE", "MS", "283456789", "");
  Periodo(1, 4, 1, "2026-01-01", "2026-01-31");
  Exec(
      "insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "CHAVEORIGEM, VALORDEBITO, DATAVENCIMENTO) values (1, 4, '2026-01-31', 1, 12, 1, 'MS', 210, '2026-02-20')");
  const int left65 = m.rep.LabelByName("Etiqueta65")->Left();
  m.Rodar([&](TestMap& t) {
    t.Preparar(1, 4, "MS", EncodeDate(2026, 1, 1));
    t.ImprimirICMSMS();
  });
  const Impressao p = m.Impresso();
  EXPECT_TRUE(Tem(p.Valores(10, "RSubTitulo"), "IMPOSTO A RECOLHER"));
  // The amount takes the hidden column's place.
  EXPECT_EQ(p.Linhas(39, 2), (Lista{"12|31/01/2026"}));
  EXPECT_EQ(p.Valores(39, "Etiqueta130"), (Lista{"210,00"}));
  EXPECT_EQ(m.rep.LabelByName("Etiqueta65")->Left(), left65);
  EXPECT_TRUE(m.rep.LabelByName("Etiqueta64")->Visible());
  EXPECT_TRUE(m.rep.LabelByName("Etiqueta129")->Visible());
}

// --- PE ---

// The PE model chooses the module and the title; without a model only the title prints.
TEST_P(StateTest, PeModelChoosesModuleAndTitle) {
  Estab(1, 5, "FILIAL RECIFE", "PE", "032345678", "");
  Periodo(1, 5, 1, "2026-01-01", "2026-01-31");
  // An assessment line only the SEF II module reads.
  Operacao(35251, "Saldo devedor SEF II");
  TotalICMS("PE", 1, 5, 35251, 500);
  struct Caso {
    Variant Tipo;
    const char* Titulo;
  };
  for (const Caso& c : {Caso{2, "IMPOSTOS ESTADUAIS - ICMS/PE  - SEF II"}, Caso{Null, "IMPOSTOS ESTADUAIS - ICMS/PE  - "}}) {
    Exec("delete from OPCAOICMSPE");
    Exec(
        "insert into OPCAOICMSPE (CODIGOEMPRESA, CODIGOESTAB, DATAICMSPE, APURAICMSPE, TIPOAPURACAO) values (1, 5, "
        "'2025-01-01', '1', :t)",
        {c.Tipo});
    closingtest::Mapa m;
    m.Rodar([&](TestMap& t) {
      t.Preparar(1, 5, "PE", EncodeDate(2026, 1, 1));
      t.ImprimirICMSPE();
    });
    const Impressao p = m.Impresso();
    EXPECT_EQ(p.Valores(10, "RSubTitulo"), (Lista{c.Titulo})) << c.Titulo;
    EXPECT_EQ(Tem(p.Valores(13, "R1"), "Saldo devedor SEF II"), !c.Tipo.IsNull()) << c.Titulo;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, StateTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
