// The RS statement: item tables (values not 0 only, negatives included; Seq 15 as Sim/Não; sub-headings on two
// lines), annexes headed by the module's display labels and closed by their sums, Anexo VIII in its two groups,
// the page end only after an establishment that printed, the date check, and the demo office's March.
#include "reports/statements/common/testing/StatementFixture.h"

namespace {

using statementtest::Lista;

class IcmsStatementRSNormal : public statementtest::StatementTest {
 protected:
  IcmsStatementRSNormal() : StatementTest("IcmsStatementRSNormal") {}

  void SetUp() override {
    StatementTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('RS', 'Rio Grande do Sul', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('RS', 4314902, 'Porto Alegre');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 2, 'FILIAL PORTO ALEGRE', 'Filial POA', 2, '61432198000200', '0960012345', '2020-01-01', '2100-12-31', 'RS',
   4314902),
  (1, 3, 'FILIAL VAZIA', 'Filial RS', 2, '61432198000300', '0960054321', '2020-01-01', '2100-12-31', 'RS', 4314902);
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values
  (1, 2, 1102, 'Compra para comercialização', 0), (1, 2, 5102, 'Venda de mercadoria', 0);
)");
    Operacao(43050, "Débitos", "SUBTITULO");
    Operacao(43051, "Débito por saídas");
    Operacao(43052, "Ajuste de débitos");
    Operacao(43053, "Estorno zerado");
    Operacao(43060, "Créditos", "SUBTITULO");
    Operacao(43061, "Crédito por entradas");
    Operacao(43115, "Houve alteração de atividade no mês");
    Operacao(43116, "Número de empregados");
    Operacao(43215, "Pergunta de ST");
    Total("RS", 1, 2, 0, 43050, 900);
    Total("RS", 1, 2, 0, 43051, 1000);
    Total("RS", 1, 2, 0, 43052, -100);
    Total("RS", 1, 2, 0, 43053, 0);
    Total("RS", 1, 2, 0, 43060, 0);
    Total("RS", 1, 2, 0, 43061, 0);
    Total("RS", 1, 2, 0, 43115, 1);
    Total("RS", 1, 2, 0, 43116, 12);
    Total("RS", 1, 2, 0, 43215, 2);
    Anexo(1, 1, "CODIGOCFOP, VALORCONTABIL, BASECALCULO, VALORIMPOSTO, ISENTANAOTRIBUT, OUTRAS, IMPORTEXCLUIDAS",
          "1102, 1000, 800, 96, 150, 50, 0");
    Anexo(1, 2, "CODIGOCFOP, VALORCONTABIL, BASECALCULO, VALORIMPOSTO, ISENTANAOTRIBUT, OUTRAS, IMPORTEXCLUIDAS",
          "1102, 234.5, 200, 24, 0, 34.5, 0");
    Anexo(14, 1, "CODIGOANEXO, DESCRICAO, VALOR", "'0400', 'Crédito sobre energia elétrica', 120.4");
    // Anexo VIII stored out of order: the prazo group (1) prints before the taxable-event group (2).
    Anexo(8, 1, "TIPOAPURACAO, DATAINICIAL, DATAFINAL, DATAVENCIMENTO, INSCRESTAD, ICMSPROPRIO, ICMSSUBTRIBUT",
          "2, '2026-03-24', '2026-03-24', '2026-03-24', '0960012345', 30, 3");
    Anexo(8, 2, "TIPOAPURACAO, DATAINICIAL, DATAFINAL, DATAVENCIMENTO, INSCRESTAD, ICMSPROPRIO, ICMSSUBTRIBUT",
          "1, '2026-02-01', '2026-02-28', '2026-03-12', '0960012345', 500, 50");
    Anexo(8, 3, "TIPOAPURACAO, DATAINICIAL, DATAFINAL, DATAVENCIMENTO, INSCRESTAD, ICMSPROPRIO, ICMSSUBTRIBUT",
          "2, '2026-03-10', '2026-03-10', '2026-03-10', '0960012345', 20, 2");
  }

  void Anexo(int anexo, int seq, const String& colunas, const String& valores) {
    Exec("insert into TOTALICMSRSANEXOS (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, ANEXO, SEQ, " + colunas +
             ") values (1, 2, '2026-03-01', :a, :b, " + valores + ")",
         {anexo, seq});
  }
};

// Quadro B: the zero rows are left out, a negative one prints, a sub-heading whose value is 0 prints nothing;
// Seq 15 answers "Sim" for 1 and "Não" for any other value.
TEST_P(IcmsStatementRSNormal, ItemTables) {
  auto r = Print({{"pCodigoEstab", "2"}});
  EXPECT_EQ(
      r->Saidas(10, {"R1", "RTexto"}),
      (Lista{"Quadro B|Apuração do ICMS", "Quadro C|Informações Econômicas", "Anexo I|Discriminação das Entradas",
             "Anexo VII|Resumo Operações com Substituição Tributária",
             "Anexo VIII|Pagamentos de ICMS Efetuadas no Mês, Relativo a este Período", "Anexo XIV|Outros Créditos"}));
  EXPECT_EQ(r->Saidas(12, {"R1", "RTexto", "RValor1"}),
            (Lista{"Seq.|Descrição|Valor", "1|Débito por saídas|1.000,00", "2|Ajuste de débitos|-100,00",
                   "Seq.|Descrição|Valor", "15|Houve alteração de atividade no mês|Sim",
                   "16|Número de empregados|12,00", "Seq.|Descrição|Valor", "15|Pergunta de ST|Não"}));
  // The sub-heading: a blank line, then its text.
  EXPECT_EQ(r->Saidas(11, {"RTexto"}).at(0), "");
  EXPECT_EQ(r->Saidas(11, {"RTexto"}).at(1), "Débitos");
}

// An annex: heading from the display labels (one literal), the CFOP as code and description, TOTAL: the sums.
TEST_P(IcmsStatementRSNormal, AnnexHeadingAndTotal) {
  auto r = Print({{"pCodigoEstab", "2"}});
  EXPECT_EQ(r->Saidas(13, {"RTexto", "RValor1", "RValor2", "RValor3", "RValor4", "RValor5", "RValor6"}),
            (Lista{"CFOP|Valor Contábil|Base de Cálculo|Crédito|Isentas/ñ Trib|Outras|Imp. Excluídas",
                   "1102 - Compra para comercialização|1.000,00|800,00|96,00|150,00|50,00|0,00",
                   "1102 - Compra para comercialização|234,50|200,00|24,00|0,00|34,50|0,00",
                   "TOTAL:|1.234,50|1.000,00|120,00|150,00|84,50|0,00"}));
  EXPECT_EQ(r->Saidas(18, {"R1", "R2", "RValor1"}),
            (Lista{"Código|Especificação|Valor", "0400|Crédito sobre energia elétrica|120,40", "TOTAL:||120,40"}));
}

// Anexo VIII: kind 1 first (its heading, the period as "day-end"), a subtotal, a blank line, kind 2 by date, its
// subtotal, the total of both.
TEST_P(IcmsStatementRSNormal, AnnexVIIIGroups) {
  auto r = Print({{"pCodigoEstab", "2"}});
  EXPECT_EQ(r->Saidas(16, {"RData1", "RData2", "R1", "R2", "R3"}),
            (Lista{"Período Apuração|Vencimento|ICMS Próprio|ICMS Sub Tribut|Inscrição Estadual",
                   "1-28/02/2026|12/03/2026|500,00|50,00|0960012345"}));
  EXPECT_EQ(r->Saidas(17, {"R1", "RValor1", "RValor2", "R2"}),
            (Lista{"Subtotal:|500,00|50,00|", "||ICMS Próprio|ICMS Sub Tribut Exceto Diferimento", "||20,00|2,00",
                   "||30,00|3,00", "Subtotal:|50,00|5,00|", "TOTAL:|550,00|55,00|"}));
  const Lista textos = r->Saidas(11, {"RTexto"});
  const Lista esperado{"2) Pagamentos nos Prazos", "",
                       "1) Pagamento na Ocorrência de Fato Gerador e Pagamentos Antecipados"};
  EXPECT_TRUE(std::search(textos.begin(), textos.end(), esperado.begin(), esperado.end()) != textos.end());
}

// A page end follows an establishment that printed; one whose tables are all empty prints nothing and asks for none.
TEST_P(IcmsStatementRSNormal, PageEndOnlyAfterPrintedEstablishment) {
  auto vazio = Print({{"pCodigoEstab", "3"}});
  EXPECT_TRUE(vazio->Saidas(10, {"R1"}).empty());
  auto r = Print();
  const Lista t = r->Trilha();
  EXPECT_EQ(std::count(t.begin(), t.end(), "P"), 1);
}

// A date that cannot be read stops the run before anything prints.
TEST_P(IcmsStatementRSNormal, UnreadableDate) {
  for (const char* data : {"", "31/02/2026", "março"}) {
    try {
      Print({{"pDataInicial", data}});
      ADD_FAILURE() << data;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Data inicial inválida.") << data;
    }
  }
}

// The demo office in March: every table of the return, for Porto Alegre and Pelotas.
class IcmsStatementRSNormalDemo : public statementtest::DemoTest {
 protected:
  IcmsStatementRSNormalDemo() : DemoTest("IcmsStatementRSNormal") {}
};

TEST_P(IcmsStatementRSNormalDemo, EveryTableOfMarch) {
  auto r = Print();
  const Lista nomes = r->Saidas(10, {"R1"});
  EXPECT_EQ(
      statementtest::Distintos(nomes),
      (Lista{"Quadro A",   "Quadro B", "Quadro C", "Quadro E", "Anexo I",   "Anexo II",  "Anexo III",  "Anexo IIIa",
             "Anexo IV",   "Anexo V",  "Anexo Va", "Anexo Vb", "Anexo VI",  "Anexo VII", "Anexo VIIa", "Anexo VIIb",
             "Anexo VIII", "Anexo IX", "Anexo X",  "Anexo XI", "Anexo XII", "Anexo XIV", "Anexo XV",   "Anexo XVI"}));
  // March's Annex XVI tables, the special-regime amounts of company 3's Porto Alegre branch among them.
  EXPECT_EQ(std::count(nomes.begin(), nomes.end(), "Anexo XVI"), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementRSNormal, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, IcmsStatementRSNormalDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
