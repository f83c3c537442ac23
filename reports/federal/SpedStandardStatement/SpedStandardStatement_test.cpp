// The standard SPED statement on an AM establishment (1/9) of March 2026: the summaries of its exits and entry,
// an exit adjustment, E110 to E116 and one sub-assessment; the registers of the assessment the indicator asks for; a
// second establishment prints a statement of its own.
#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

// Seeds an AM establishment with two exits, one entry, an adjustment, its own E registers and
// those of sub-assessment 3, then prints the report and compares the values section by section.
// The first test follows a whole statement in print order, the second checks that two
// establishments do not mix, and the third varies the indicator. The expected lists depend on the
// seeded amounts and on the order of the blocks, so a change to either shows in several lists at
// once.
class SpedStandardStatement : public declaracaotest::DeclarationTest {
 protected:
  SpedStandardStatement() : DeclarationTest("SpedStandardStatement") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    // A skip raised in the base SetUp ends only that function, so it has to be tested here before
    // the inserts run.
    if (IsSkipped()) return;
    // The E registers are stored rows, not sums of the invoices: the exits below carry 180 + 60 +
    // 360 = 600 of tax while E110 says 690, so a report that recalculated would fail. Within the
    // register 690 - 84 = 606, the amount that E116 repeats. In SPEDAPURACAOICMS the indicator '0'
    // marks the establishment's own row and '3' the sub-assessment's. Establishment 2/1 has an
    // indicator too, but lies outside AM.
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('AM', 'Amazonas', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('AM', 1302603, 'Manaus');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 9, 'FILIAL MANAUS', 'Manaus', 2, '61432198000900', '041234567', '2020-01-01', '2100-12-31', 'AM', 1302603);
insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  ESPECIENF, VALORCONTABIL, CANCELADA) values (1, 300, 9, 2, 'PR', '2026-03-03', 77, 'NFE', 800, '0');
insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB,
  DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values
  (1, 300, 2102, 1, 12, 9, '2026-03-03', 800, 700, 84, 100, 0, 0);
insert into SPEDAJUSTEDOCUMENTO (CODIGOEMPRESA, CODIGOESTAB, LADO, CHAVELCTOFIS, SEQ, DATALCTOFIS, CODAJUSTE,
  DESCRICAO, BASECALCULO, VALORICMS, OUTROSVALORES) values
  (1, 9, 'S', 100, 1, '2026-03-05', 'AM10000001', 'Crédito presumido', 1000, 30, 0);
insert into SPEDAPURACAOICMS (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, INDSUBAPURACAO, REGISTRO, SEQ, CODIGO,
  DESCRICAO, VALOR, DATA1, DATA2) values
  (1, 9, '2026-03-01', '0', 'E111', 1, 'AM020001', 'Estorno de crédito', 12.5, null, null),
  (1, 9, '2026-03-01', '3', 'E110', 1, '02', 'Débitos da sub-apuração', 50, null, null),
  (1, 9, '2026-03-01', '3', 'E115', 1, 'AM000001', 'Valor incentivado', 25, null, null),
  (1, 9, '2026-03-01', '3', 'E116', 1, '090', null, 50, '2026-04-15', null);
insert into SPEDE110 (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, SEQ, CAMPO, DESCRICAO, VALOR) values
  (1, 9, '2026-03-01', 1, '02', 'Valor total dos débitos', 690),
  (1, 9, '2026-03-01', 2, '06', 'Valor total dos créditos', 84),
  (1, 9, '2026-03-01', 3, '13', 'Valor total do ICMS a recolher', 606),
  (2, 1, '2026-03-01', 1, '02', 'Valor total dos débitos', 10);
insert into SPEDE116 (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, SEQ, CODIGOOBRIGACAO, VALOR, DATAVENCIMENTO) values
  (1, 9, '2026-03-01', 1, '000', 606, '2026-04-09');
insert into INDSUBAPURACAOEMPRESA (CODIGOEMPRESA, CODIGOESTAB, INDICADOR, DESCRICAOCOMPLEMENTAR) values
  (1, 9, '3', 'Incentivo da Zona Franca'), (2, 1, '3', 'Fora do Amazonas');
)");
    Saida(1, 9, 100, 1, "05/03/2026", {{5102, 1, 1000, 1000, 180}, {6102, 1, 500, 500, 60}});
    // Repeats CFOP 5102 in a second invoice so that the summary has something to group: 180 + 360
    // prints as one line of 540,00.
    Saida(1, 9, 101, 2, "10/03/2026", {{5102, 1, 2000, 2000, 360}});
  }
};

TEST_P(SpedStandardStatement, SummariesRegistersAndSubAssessment) {
  // A day in mid-month still asks for the whole month: the invoices of the 3rd, 5th and 10th are
  // all expected.
  auto r = Print({{"pCodigoEmpresa", "1"}, {"pCompetInicial", "15/03/2026"}});
  // One general title each for the exits, the entries and the E registers; the sub-assessment page
  // has none.
  EXPECT_EQ(r->Linhas(18, {"RTexto"}), (Lista(3, "DEMONSTRATIVO SPED PADRÃO - ICMS PRÓPRIO - PERÍODO: 03/2026")));
  // Exits come before entries. The empty strings are the spacers before the two totals. The entry
  // adjustments, E115 and 1921 have no rows and so no title.
  EXPECT_EQ(r->Linhas(12, {"etiTitulo"}),
            (Lista{"RESUMO TOTAIS DOS DOCUMENTOS DE SAÍDAS DE MERCADORIAS E PRESTAÇÃO DE SERVIÇOS", "",
                   "RESUMO DOS AJUSTES DOS DOCUMENTOS DE SAÍDA DE MERCADORIAS E AQUISIÇÃO DE SERVIÇOS",
                   "RESUMO TOTAIS DOS DOCUMENTOS DE ENTRADA DE MERCADORIAS E AQUISIÇÃO DE SERVIÇOS", "",
                   "REGISTROS FISCAIS DA APURAÇÃO DO ICMS - OPERAÇÕES PRÓPRIAS - E110",
                   "DEMONSTRATIVO DOS AJUSTES - E111", "OBRIGAÇÕES DO ICMS PRÓPRIO RECOLHIDO OU A RECOLHER - E116",
                   "DEMONSTRATIVO SPED PADRÃO - SUB-APURAÇÃO (3) - PERÍODO: 03/2026", "Incentivo da Zona Franca",
                   "SUB-APURAÇÃO DO ICMS - 1920", "VALORES DECLARATÓRIOS - 1925",
                   "OBRIGAÇÕES ICMS RECOLHIDO OU A RECEBER - 1926"}));
  EXPECT_EQ(r->Saidas(9, {"CTexto0", "CTexto1", "CTexto3", "CTexto5"}),
            (Lista(2, "Alíquota|CFOP|Base Cálculo|Isentas/Outras")));
  // Two exit lines, then the entry's: CFOP 5102 joins both invoices (1.000 + 2.000), while 6102
  // stays apart.
  EXPECT_EQ(r->Saidas(10, {"RValor0", "RValor1", "RValor2", "RValor3", "RValor4", "RValor5"}),
            (Lista{"5|5.102|3.000,00|3.000,00|540,00|0,00", "5|6.102|500,00|500,00|60,00|0,00",
                   "12|2.102|800,00|700,00|84,00|100,00"}));
  // Base, tax and exempt or other amounts of each summary: 3.000 + 500 and 540 + 60 for the exits,
  // the single line's own values for the entry.
  EXPECT_EQ(r->Linhas(11, {"RTextoTotal", "RTotal0", "RTotal1", "RTotal2"}),
            (Lista{"Total|3.500,00|600,00|0,00", "Total|700,00|84,00|100,00"}));
  EXPECT_EQ(r->Saidas(15, {"RValor0", "RValor1", "RValor2", "RValor3"}),
            (Lista{"AM10000001|Crédito presumido|1.000,00|30,00"}));
  // The first five lines are the establishment's own E110, E111 and E116, the last three those of
  // sub-assessment 3. The obligations show the amount in the second column and the due date in the
  // third; the fourth stays blank, as the second date of 1926 is null.
  EXPECT_EQ(r->Saidas(16, {"RValor0", "RValor1", "RValor2", "RValor3"}),
            (Lista{"02|Valor total dos débitos|690,00|", "06|Valor total dos créditos|84,00|",
                   "13|Valor total do ICMS a recolher|606,00|", "AM020001|Estorno de crédito|12,50|",
                   "000|606,00|09/04/2026|", "02|Débitos da sub-apuração|50,00|", "AM000001|Valor incentivado|25,00|",
                   "090|50,00|15/04/2026|"}));
  // 1925 puts the value in the third column and the description in the second, and so its headings.
  EXPECT_EQ(r->Saidas(17, {"CTexto0", "CTexto1", "CTexto2", "CTexto3"}),
            (Lista{"Campo|Descrição|Valor|", "Código Ajuste|Descrição|Valor|", "Código Obrigação|Valor|Vencimento|",
                   "Campo|Descrição|Valor|", "Código Informação|Descrição|Valor|",
                   "Código Obrigação|Valor|Vencimento|Referência"}));
  // The header repeats on later pages, so the first one is enough here.
  EXPECT_EQ(r->Values(8, "pInscrEstadual").front(), "Inscrição Estadual: 041234567");
}

TEST_P(SpedStandardStatement, EachEstablishmentItsOwnStatement) {
  // Without pCodigoEmpresa both establishments are in the main data set.
  auto r = Print({{"pCompetInicial", "01/03/2026"}});
  Lista nomes;
  // The header is printed more than once per statement, so equal neighbours are reduced to one. A
  // name that came back after another would still show up as a third entry.
  for (const String& n : r->Values(8, "pNomeEmpresa"))
    if (nomes.empty() || nomes.back() != n) nomes.push_back(n);
  EXPECT_EQ(nomes, (Lista{"FILIAL MANAUS", "MATRIZ"}));
  // The PR establishment has no sub-assessment statement: its indicator is not of an AM establishment.
  const Lista linhas = r->Saidas(16, {"RValor0", "RValor2"});
  // 10,00 is the only E110 row seeded for 2/1: the second statement is built from its own data and
  // not from what the first one left behind.
  EXPECT_EQ(linhas.back(), "02|10,00");
}

// The main statement's E110 to E116 are those of the assessment asked for: the establishment's own by default (also
// "0" and the closing map's "1"), sub-assessment 3's with "3", none with an indicator the establishment has not;
// the sub-assessments' own pages follow as always.
TEST_P(SpedStandardStatement, RegistersOfTheIndicatorAsked) {
  // What the main statement prints from the establishment's own registers, in the order E110,
  // E111, E116.
  const Lista propria = {"02|Valor total dos débitos|690,00|", "06|Valor total dos créditos|84,00|",
                         "13|Valor total do ICMS a recolher|606,00|", "AM020001|Estorno de crédito|12,50|",
                         "000|606,00|09/04/2026|"};
  // What sub-assessment 3 prints, be it in the main statement's E blocks or on its own 1920 to
  // 1926 page.
  const Lista sub3 = {"02|Débitos da sub-apuração|50,00|", "AM000001|Valor incentivado|25,00|",
                      "090|50,00|15/04/2026|"};
  // Takes its first list by value, so joining does not change the lists shared by the cases.
  auto mais = [](Lista a, const Lista& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // With "3" the same three lines are expected twice, first as the main statement and then as the
  // sub-assessment's page. With "5" the main statement has no register lines, and only that page
  // remains.
  const std::pair<const char*, Lista> casos[] = {{"", mais(propria, sub3)},
                                                 {"0", mais(propria, sub3)},
                                                 {"1", mais(propria, sub3)},
                                                 {"3", mais(sub3, sub3)},
                                                 {"5", sub3}};
  for (const auto& [indicador, registros] : casos) {
    auto r = Print({{"pCodigoEmpresa", "1"}, {"pCompetInicial", "01/03/2026"}, {"pIndSubApuracao", indicador}});
    // The indicator is added to the message because all the cases share this one check.
    EXPECT_EQ(r->Saidas(16, {"RValor0", "RValor1", "RValor2", "RValor3"}), registros) << indicador;
  }
}

// Every test runs once per database, so the report's SQL has to give the same rows in the same
// order on both.
INSTANTIATE_TEST_SUITE_P(Backends, SpedStandardStatement, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
