// The RJ statement: group titles only over rows, the internal CFOP tables with their bold total, the free-zone
// documents, what a page end inside a block repeats, the page end at each company and establishment, the demo.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

class IcmsStatementRJ : public statementtest::StatementTest {
 protected:
  IcmsStatementRJ() : StatementTest("IcmsStatementRJ") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('RJ', 3304557, 'Rio de Janeiro');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 20, 'FILIAL RIO', 'Filial RIO', 2, '61432198002000', '12345678', '2020-01-01', '2100-12-31', 'RJ', 3304557),
  (2, 20, 'LOJA RIO', 'Loja RIO', 2, '83571246002000', '12345679', '2020-01-01', '2100-12-31', 'RJ', 3304557);
insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (1, 1, 'ICMS normal');
update PESSOA set INSCRSUFRAMA = '200412345' where CODIGOPESSOA = 5;
)");
    for (const auto& [codigo, descr] : {std::pair{58100, "Crédito presumido"}, {58300, "ICMS na importação"}})
      Operacao(codigo, descr);
  }

  std::unique_ptr<statementtest::StatementRun> Estab(int empresa, booktest::Values mais = {}, int linhas = 0) {
    mais.push_back({"pCodigoEmpresa", IntToStr(empresa)});
    mais.push_back({"pCodigoEstab", "20"});
    return Print(mais, linhas);
  }
};

TEST_P(IcmsStatementRJ, GroupsWithRowsAndTheirBlocks) {
  Documento(true, 1, 20, 1, 1, "SP", "05/03/2026", {{2102, 1, 1000, 1000, 70, 0, 0}});
  Documento(true, 1, 20, 2, 3, "RJ", "06/03/2026", {{1102, 1, 300, 300, 54, 0, 0}});
  Documento(false, 1, 20, 1, 3, "RJ", "10/03/2026", {{5102, 1, 800, 800, 144, 0, 0}});
  Documento(false, 1, 20, 2, 3, "RJ", "11/03/2026", {{5102, 1, 200.5, 200.5, 36.09, 0, 0}});
  Documento(false, 1, 20, 3, 5, "AM", "12/03/2026", {{6109, 1, 500, 0, 0, 500, 0}}, "1", 1302603);
  Documento(false, 1, 20, 4, 5, "AM", "13/03/2026", {{6109, 1, 250, 0, 0, 250, 0}}, "1", 1302603);
  Total("RJ", 1, 20, 1, 58100, 40, "Decreto");
  Debito("RJ", 1, 20, 1, 1, "31/03/2026", 90);
  auto r = Estab(1);
  EXPECT_EQ(r->Saidas(9, {"pTitulo"}),
            (Lista{"OPERAÇÕES INTERNAS", "OPERAÇÕES INTERESTADUAIS", "ZONA FRANCA E ALC", "ICMS A RECOLHER"}));
  Lista subtitulos;
  for (const String& s : r->Saidas(10, {"pTitulo"}))
    if (!s.empty()) subtitulos.push_back(s);
  EXPECT_EQ(subtitulos, (Lista{"Entradas", "Saídas", "Outros Créditos", "Entradas", "Saída"}));
  // The internal tables: a row per CFOP, then the TOTAL in bold.
  EXPECT_EQ(r->Linhas(12, {"Etiqueta14", "Etiqueta15", "Etiqueta17"}),
            (Lista{"1.102|300,00|54,00", "TOTAL|300,00|54,00", "5.102|1.000,50|180,09", "TOTAL|1.000,50|180,09"}));
  EXPECT_EQ(r->rec.Negrito(12, "Etiqueta14"), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(r->Saidas(14, {"pValor1", "pValor4", "pValor5"}), (Lista{"Crédito presumido|40,00|Decreto"}));
  // The free zone: the documents only, not the module's total row.
  EXPECT_EQ(r->Saidas(25, {"pValor1", "pValor2", "pValor3", "pValor6", "pValor9"}),
            (Lista{"6.109|Manaus|200412345|3|500,00", "6.109|Manaus|200412345|4|250,00"}));
  EXPECT_EQ(r->Saidas(35, {"pValor1", "pValor2", "pValor3", "pValor4"}), (Lista{"1/1|ICMS normal|31/03/2026|90,00"}));
  EXPECT_EQ(r->rep.RepParam("pDataFinal"), "31/03/2026");
}

TEST_P(IcmsStatementRJ, WithoutRowsNothingPrints) { EXPECT_EQ(Estab(1)->Trilha(), Lista{}); }

// A page end inside a block: the group title, the sub-title and the heading again (other ICMS due: its whole title
// part; ICMS to pay: the heading only).
TEST_P(IcmsStatementRJ, APageEndInsideABlockRepeatsItsTitles) {
  for (int i = 1; i <= 40; ++i) {
    Total("RJ", 1, 20, i, 58100, i, "linha");
    Total("RJ", 1, 20, i, 58300, i, "linha");
    Debito("RJ", 1, 20, i, 1, "31/03/2026", i);
  }
  const Lista t = Estab(1, {}, 30)->Trilha();
  Lista inicios;  // the sections that open each page after the first, after its header
  for (size_t i = 1; i < t.size(); ++i) {
    if (t[i] != "P") continue;
    String s;
    for (size_t k = i + 3; k < t.size() && k < i + 9 && t[k] != "P"; ++k) s += (s.empty() ? "" : ",") + t[k];
    inicios.push_back(s);
  }
  for (const char* esperado : {"10,9,15,10,13,14", "10,9,15,10,18,19", "34,35,35,35,35,35"})
    EXPECT_NE(std::find(inicios.begin(), inicios.end(), esperado), inicios.end()) << esperado;
}

// Establishment 20 of the second company starts its own page, as every other establishment does.
TEST_P(IcmsStatementRJ, EachCompanyAndEstablishmentOnItsPage) {
  Debito("RJ", 1, 20, 1, 1, "31/03/2026", 90);
  Debito("RJ", 2, 20, 1, 1, "31/03/2026", 45);
  const Lista t = Print({{"pCodigoEstab", "20"}})->Trilha();
  EXPECT_EQ(
      t, (Lista{"P", "1", "8", "10", "9", "15", "10", "34", "35", "P", "1", "8", "10", "9", "15", "10", "34", "35"}));
}

class IcmsStatementRJDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementRJDemo() : DemoTest("IcmsStatementRJ") {}
};

// Rio de Janeiro in March: every group.
TEST_P(IcmsStatementRJDemo, EveryGroupOfMarch) {
  auto r = Print();
  EXPECT_EQ(
      statementtest::Distintos(r->Saidas(9, {"pTitulo"})),
      (Lista{"OPERAÇÕES INTERNAS", "SUBSTITUIÇÃO TRIBUTÁRIA INTERNAS", "OUTROS ICMS DEVIDOS",
             "OPERAÇÕES INTERESTADUAIS", "ZONA FRANCA E ALC", "SALDO CREDOR EXPORTAÇÃO", "RESUMO", "ICMS A RECOLHER"}));
  EXPECT_EQ(r->Saidas(25, {"pValor1"}), (Lista{"6.110", "6.110"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementRJDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementRJ, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
