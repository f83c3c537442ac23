// The MG RET conference on one incentive: two output items of one tax key (one matched by NCM prefix, one by its
// product), an output item without its complement left out, two entry items (a product rule winning over the NCM
// one), the rule values, rates, item credits, side totals and balances; a side without complements; an incentive
// coded 0 titled on both sides; the refusals; and the demo's Belo Horizonte branch in March.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;
using declaracaotest::Values;

// Each test starts from the same seeded branch, number 4 of company 1, and changes it with SQL
// before printing, so the expected figures below can be worked out from SetUp alone.
class PresumedCreditRetMGCheck : public declaracaotest::DeclarationTest {
 protected:
  PresumedCreditRetMGCheck() : DeclarationTest("PresumedCreditRetMGCheck") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    // A skip raised in the base SetUp ends just that function, so it must be tested here before
    // the database is used.
    if (IsSkipped()) return;
    // Product 1 has a rule of its own and an NCM that starts with 8471, so both rules fit it.
    // Product 3 is reached by the prefix alone and product 2 by its product rule alone. The two
    // detail rows give the effective rates: 3 for nature 5102 at 18% and 1.5 for nature 2102 at
    // 12%.
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL, REGIAO) values ('MG', 'Minas Gerais', '1', 'SE'),
  ('SP', 'São Paulo', '1', 'SE');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('MG', 3106200, 'Belo Horizonte');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 4, 'FILIAL BH', 'BH', 2, '61432198000400', '0623456789012', '2020-01-01', '2100-12-31', 'MG', 3106200);
insert into OPCAOICMSMG (CODIGOEMPRESA, CODIGOESTAB, DATAICMSMG, APURAICMSMG, REGIMEESPECIALAUTOMATIZADO) values
  (1, 4, '2025-01-01', '1', 2);
insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values
  (1, 4, 1, '2026-03-01', '2026-03-31');
insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM) values (1, 1, 'Notebook', '84713012'),
  (1, 2, 'Monitor', '85285200'), (1, 3, 'Desktop', '84715010');
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO)
  values (20, 'CLIENTE BH', 2, '20202020000120', '0', '1', 'MG'), (21, 'FORNECEDOR SP', 2, '21212121000121', '0',
  '1', 'SP');
insert into CFGAUTORETMG (CODIGOEMPRESA, CODIGOESTAB, CODIGOINCENTIVO, DESCRINCENTIVO, DATAINICIO, DATAFINAL)
  values (1, 4, 5, 'Informática', '2025-01-01', null);
insert into CFGAUTORETRELACREGPROMG (CODIGOEMPRESA, CODIGOESTAB, CODIGOINCENTIVO, CODIGOPRODUTO, REGRACALCULOFIS)
  values (1, 4, 5, 2, 'BASECALCULOICMS'), (1, 4, 5, 1, 'VALORTOTAL * 0,5');
insert into CFGAUTORETRELACREGNCMMG (CODIGOEMPRESA, CODIGOESTAB, CODIGOINCENTIVO, CODIGONCM, REGRACALCULOFIS)
  values (1, 4, 5, '8471', 'VALORTOTAL - VALORDESCONTO');
insert into CFGAUTORETCOMPLMG (CODIGOEMPRESA, CODIGOESTAB, CODIGOINCENTIVO, CODIGOOPERACAOESTDEB,
  CODIGOOPERACAOESTCRED) values (1, 4, 5, 501, 502);
insert into CFGAUTORETCOMPLMGDET (CODIGOEMPRESA, CODIGOESTAB, CODIGOINCENTIVO, SEQ, NATUREZASAIDA, NATUREZAENTRADA,
  CST, ALIQICMS, CONTRIBUINTEICMS, ALIQRECOLHIMENTOEFETIVO) values (1, 4, 5, 1, 5102, 1102, '000', 18, 2, 3),
  (1, 4, 5, 2, 6102, 2102, '000', 12, 1, 1.5);
)");
    // Both items share nature, CST and rate, so they fall under one tax key: base 1000 + 500 =
    // 1500 and ICMS 180 + 90 = 270.
    Documento("SAI", 1, 4, 1, 20, "05/03/2026", {{1, 3, 5102, 1000, 18, 180}, {2, 2, 5102, 500, 18, 90}});
    Documento("SAI", 1, 4, 2, 20, "10/03/2026", {{1, 2, 5102, 300, 18, 54}});
    Documento("ENT", 1, 4, 3, 21, "02/03/2026", {{1, 1, 2102, 2000, 12, 240}, {2, 3, 2102, 800, 12, 96}});
    Documento("SAI", 1, 4, 4, 20, "02/04/2026", {{1, 2, 5102, 700, 18, 126}});  // outside the period
    Complemento("SAI", 1, 501, 3);
    Complemento("SAI", 1, 501, 2);
    Complemento("SAI", 2, 999, 2);  // another operation: the item is left out
    // Entries are tied to the incentive by the credit operation 502, outputs by the debit
    // operation 501.
    Complemento("ENT", 3, 502, 1);
    Complemento("ENT", 3, 502, 3);
  }
  // The side text completes both the table name and its key column: "SAI" gives LCTOFISSAICOMPL
  // and CHAVELCTOFISSAI. The amount and date are fixed, because the tests need the row to exist
  // for the product and operation and do not check its value.
  void Complemento(const char* lado, int chave, int operacao, int produto) {
    // The counter is shared by all calls in the process, so two complements of one document never
    // get the same SEQ. Its value depends on which tests ran before and must not be expected in a
    // result.
    static int seq = 0;
    Exec(String("insert into LCTOFIS") + lado + "COMPL (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOOPERACAOFIS, SEQ, CODIGOESTAB, DATALCTOFIS, VALORCOMPL, CODIGOPRODUTO) values (1, :a, :b, :c, "
             "4, '2026-03-05', 1, :d)",
         {chave, operacao, ++seq, produto});
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* quebra = "0", const char* inicio = "01/03/2026") {
    return Print({{"pCodigoEmpresa", "1"},
                  {"pCodigoEstab", "4"},
                  {"pDataInicial", inicio},
                  {"pDataFinal", "31/03/2026"},
                  {"pQuebrarPagina", quebra}});
  }
};

TEST_P(PresumedCreditRetMGCheck, ItemsRulesCreditsTotalsAndBalances) {
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(10, {"pIncentivo", "pDescrIncentivo", "pTipoMovimento"}),
            (Lista{"5|Informática|- Saídas", "5|Informática|- Entradas"}));
  // Document 2 is absent because its complement has operation 999, and document 4 because it is
  // dated in April.
  EXPECT_EQ(r->Linhas(11, {"pChaveLcto", "pPessoa", "pDescricaoPessoa", "pContrICMS", "pTipoInscrFederal"}),
            (Lista{"1|20|CLIENTE BH|Sim|CNPJ", "3|21|FORNECEDOR SP|Sim|CNPJ"}));
  // An output's credit is its ICMS less the rule value at the effective rate: 180 - 1000 x 3% =
  // 150 and 90 - 500 x 3% = 75. An entry's credit is the rule value at the rate itself: 1000 x
  // 1.5% = 15 and 800 x 1.5% = 12. Product 1 shows 1.000,00 because its product rule halves 2000;
  // the NCM rule would have given 2.000,00.
  EXPECT_EQ(r->Linhas(13, {"pSeq", "pProduto", "pNCM", "pNatureza", "pCSTICMS", "pBaseCalculo", "pAliqICMS",
                           "pValorICMS", "pRegraCalculo", "pAliqEfetiva", "pCredPresumido"}),
            (Lista{"1|3|84715010|5102|000|1.000,00|18,00|180,00|1.000,00|3,00|150,00",
                   "2|2|85285200|5102|000|500,00|18,00|90,00|500,00|3,00|75,00",
                   "1|1|84713012|2102|000|2.000,00|12,00|240,00|1.000,00|1,50|15,00",
                   "2|3|84715010|2102|000|800,00|12,00|96,00|800,00|1,50|12,00"}));
  EXPECT_EQ(r->Linhas(14, {"pOrigem", "pTotalBaseCalculo", "pTotalValorICMS", "pTotalRegraCalculo",
                           "pTotalValorPresumido"}),
            (Lista{"Saídas|1.500,00|270,00|1.500,00|225,00", "Entradas|2.800,00|336,00|1.800,00|27,00"}));
  EXPECT_EQ(r->Linhas(16, {"pDescrSaldoDevedor", "pSaldoDevedor"}), (Lista{"Saldo Devedor - Saídas|270,00"}));
  // The credit balance is the entries' presumed credit, 15 + 12, and not their ICMS of 336.
  EXPECT_EQ(r->Linhas(17, {"pDescrSaldoCredor", "pSaldoCredor"}), (Lista{"Saldo Credor - Entradas|27,00"}));
  EXPECT_EQ(r->Linhas(18, {"pDescrCredPresumido", "pValorCredPresumido"}), (Lista{"Valor Crédito Presumido|225,00"}));
  // The amount to collect is the debit balance less both credits: 270 - 27 - 225 = 18.
  EXPECT_EQ(r->Linhas(19, {"pDescrRecolhimentoEfetivo", "pTotalRecolhimentoEfetivo"}),
            (Lista{"Valor Recolhimento Efetivo|18,00"}));
  // The closing sections 15 to 19 come once, after both sides of the incentive, while 10 to 14
  // repeat for each side.
  EXPECT_EQ(r->Trilha(), (Lista{"P", "1", "8", "10", "11", "12", "13", "13", "14", "10", "11", "12", "13", "13", "14",
                                "15", "16", "17", "18", "19"}));
  // With the page break on, the entries side starts a new page and so repeats the heading sections
  // 1 and 8. The closing sections stay on the page of the last side.
  auto q = Imprimir("1");
  EXPECT_EQ(q->Trilha(), (Lista{"P", "1", "8", "10", "11", "12", "13", "13", "14", "P", "1", "8", "10", "11", "12",
                                "13", "13", "14", "15", "16", "17", "18", "19"}));
}

// Two items of one tax key: each prints its own credit (180,05 - 25,0075 and 90,05 - 12,5075), the side's presumed
// credit is computed once on their sums (270,10 - 37,52).
TEST_P(PresumedCreditRetMGCheck, OutputCreditsSummedByTaxKey) {
  // Total and base rise together because product 3's rule reads VALORTOTAL and product 2's reads
  // BASECALCULOICMS; both rule values must gain the 0,30.
  Exec("update LCTOFISSAIPRODUTO set VALORTOTAL = VALORTOTAL + 0.3, BASECALCULOICMS = BASECALCULOICMS + 0.3, "
       "VALORICMS = VALORICMS + 0.05");
  // SEQ 1 is the 5102 row, so the entries keep their 1.5% and their credits of 15 and 12.
  Exec("update CFGAUTORETCOMPLMGDET set ALIQRECOLHIMENTOEFETIVO = 2.5 where SEQ = 1");
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(13, {"pRegraCalculo", "pCredPresumido"}),
            (Lista{"1.000,30|155,04", "500,30|77,54", "1.000,00|15,00", "800,00|12,00"}));
  // Rounding order decides the last cent: 1.500,60 x 2.5% = 37.515 is rounded to 37,52 before it
  // is subtracted, giving 232,58. The unrounded difference would be 232.585.
  EXPECT_EQ(r->Linhas(14, {"pTotalValorICMS", "pTotalValorPresumido"}), (Lista{"270,10|232,58", "336,00|27,00"}));
}

// Outputs without their complements: no outputs side, no debit or presumed credit lines, a negative amount to
// collect still printed.
TEST_P(PresumedCreditRetMGCheck, SideWithoutComplementsAndNegativeCollection) {
  // The output documents themselves stay, so the side disappears for want of complements and not
  // for want of movement.
  Exec("delete from LCTOFISSAICOMPL");
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(10, {"pTipoMovimento"}), (Lista{"- Entradas"}));
  EXPECT_TRUE(r->Linhas(16, {"pSaldoDevedor"}).empty());
  EXPECT_TRUE(r->Linhas(18, {"pValorCredPresumido"}).empty());
  // With no outputs the sum is 0 - 27 - 0, and the minus sign is kept.
  EXPECT_EQ(r->Linhas(19, {"pTotalRecolhimentoEfetivo"}), (Lista{"-27,00"}));
}

// An incentive coded 0 is titled on both its sides.
TEST_P(PresumedCreditRetMGCheck, IncentiveCodedZeroIsTitled) {
  // The five tables share the incentive code, so all must change together or the rules and rates
  // would no longer belong to the incentive.
  for (const char* t : {"CFGAUTORETMG", "CFGAUTORETRELACREGPROMG", "CFGAUTORETRELACREGNCMMG", "CFGAUTORETCOMPLMG",
                        "CFGAUTORETCOMPLMGDET"})
    Exec(String("update ") + t + " set CODIGOINCENTIVO = 0");
  auto r = Imprimir();
  EXPECT_EQ(r->Linhas(10, {"pIncentivo", "pDescrIncentivo"}), (Lista{"0|Informática", "0|Informática"}));
}

// The faults pile up: each step leaves the earlier ones in place, so a changed message also proves
// which check runs first.
TEST_P(PresumedCreditRetMGCheck, Refusals) {
  EXPECT_EQ(Recusa({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "4"}, {"pDataInicial", "31/03/2026"},
                    {"pDataFinal", "01/03/2026"}}),
            "Data Inicial não pode ser maior que a data Final!");
  Exec("delete from PERIODOAPURADOFIS");
  const Values periodo = {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "4"}, {"pDataInicial", "01/03/2026"},
                          {"pDataFinal", "31/03/2026"}};
  EXPECT_EQ(Recusa(periodo), "Não Existe apuração no período informado!");
  // The period is still missing here, so this message shows that the special regime is tested
  // before the assessed period.
  Exec("update OPCAOICMSMG set REGIMEESPECIALAUTOMATIZADO = 1");
  EXPECT_EQ(Recusa(periodo),
            "A empresa 1 - ESCRITORIO TECNICO LTDA não é optante do Regime Especial Tributário (RET) Completo, "
            "verificar configuração!");
  // The regime is still 1, so the ICMS/MG option is shown to be tested before the regime.
  Exec("update OPCAOICMSMG set APURAICMSMG = '0'");
  EXPECT_EQ(Recusa(periodo),
            "A empresa 1 - ESCRITORIO TECNICO LTDA não é optante do ICMS/MG no período informado, verificar "
            "configuração!");
}

// Every test runs once on SQLite and once on PostgreSQL with the same expectations, so the
// report's SQL has to give equal results and order on both.
INSTANTIATE_TEST_SUITE_P(Backends, PresumedCreditRetMGCheck, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

class PresumedCreditRetMGCheckDemo : public declaracaotest::DemoTest {
 protected:
  PresumedCreditRetMGCheckDemo() : DemoTest("PresumedCreditRetMGCheck") {}
};

// The demo's Belo Horizonte branch in March: both incentives (0 by product, 1 by NCM prefix), each with its
// outputs and entries and its balances.
TEST_P(PresumedCreditRetMGCheckDemo, BeloHorizonteInMarch) {
  // Titles and section counts are compared rather than amounts, so the test checks the structure
  // of the demo's report and not its figures.
  auto r = Print({{"pDataInicial", "01/03/2026"}, {"pDataFinal", "31/03/2026"}, {"pQuebrarPagina", "1"}});
  EXPECT_EQ(r->Linhas(10, {"pIncentivo", "pTipoMovimento"}),
            (Lista{"0|- Saídas", "0|- Entradas", "1|- Saídas", "1|- Entradas"}));
  EXPECT_EQ(r->Linhas(19, {"pDescrRecolhimentoEfetivo"}).size(), 2u);
  // The column is read just to count rows, one per incentive; the streamed number tells which
  // section failed.
  for (int secao : {16, 17, 18}) EXPECT_EQ(r->Linhas(secao, {"pSeq"}).size(), 2u) << secao;
}

INSTANTIATE_TEST_SUITE_P(Backends, PresumedCreditRetMGCheckDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
