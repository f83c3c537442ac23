// Tests of the assessment modules on a fixture database: each module's cursors as the books read them
// (columns, order, index, the amount in the last column, month columns), the outputs, re-runs on the same
// cursor objects, and the state check that guards the totals table names.
#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"
#include "host/modules/asm/internal/ModuleRun.h"
#include "host/util/internal/TestDatabase.h"

namespace {

// Company 1 throughout, with the establishments kept apart by subject: 1 has the other-states
// totals and the ST and DIFAL/FCP figures, 2 the RS summary, 3 the simplified RS results, 4 SC and
// its state debits. The ICMS periods assessed (TIPOIMPOSTO 1) are January and February of
// establishment 1; its March is of type 13. Several rows are there to be left out, such as SEQ
// 1000, code 1570 and the 77 of establishment 2. Changing a figure here changes the expected rows
// of the tests below.
const char* const kData = R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('RS', 'Rio Grande do Sul', '1');
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('SC', 'Santa Catarina', '1');
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('SP', 'São Paulo', '1');
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('MG', 'Minas Gerais', '1');
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('BA', 'Bahia', '1');
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('AL', 'Alagoas', '1');
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('AM', 'Amazonas', '1');
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('EX', 'Exterior', '0');

insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values
  (1598, 'Por saídas com débito do imposto'), (1599, 'Outros débitos'), (1601, '(=) Total dos débitos'),
  (1604, 'Por entradas com crédito do imposto'), (1607, '(=) Total dos créditos'),
  (1608, '(=) Saldo devedor'), (1609, '(=) Saldo credor a transportar'), (1570, 'Anexo'),
  (1501, 'Créditos por entradas'), (1508, 'Débitos por saídas'), (1520, 'Saldo credor anterior'),
  (1532, 'ICMS a recolher'), (1571, 'Vencimento'),
  (1750, 'Débito por saídas'), (1754, 'Crédito por entradas'), (1760, '(=) Saldo devedor'), (572, 'Crédito presumido'),
  (690, 'Origem do documento'), (1780, 'ST'), (1790, 'Contábil'), (1794, 'Empregados'),
  (1010, 'Retenção do ICMS ST'), (1013, 'ICMS ST a recolher'), (1020, 'Base de cálculo ST'),
  (1030, 'Diferencial de alíquota'), (1100, 'DIFAL devido à UF de destino'), (1101, 'FCP devido'),
  (1120, 'Base da DIFAL'),
  (1401, 'Receita bruta do mês'), (1411, 'ICMS devido'), (1413, 'ICMS próprio a recolher'),
  (1414, 'ICMS ST a recolher'), (1416, 'Documentos emitidos'), (1450, 'Débitos vencidos');
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values
  (601, 'Receita bruta do simples', '00601');
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO)
  values (10, 'PRODUTOR RURAL', 1, '1', '1', 'SC');

insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values
  (1, 1, 1, '2026-01-01', '2026-01-31'), (1, 1, 1, '2026-02-01', '2026-02-28'),
  (1, 1, 13, '2026-03-01', '2026-03-31');

insert into TOTALICMSOUTROS (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 1, '2026-01-01', 0, 1598, null, 1000), (1, 1, '2026-01-01', 1, 1598, '(+) Vendas a contribuintes', 600),
  (1, 1, '2026-01-01', 2, 1598, null, 400), (1, 1, '2026-01-01', 0, 1601, null, 1000),
  (1, 1, '2026-01-01', 0, 1604, null, 700), (1, 1, '2026-01-01', 0, 1607, null, 700),
  (1, 1, '2026-01-01', 0, 1608, null, 300), (1, 1, '2026-01-01', 0, 1609, null, 0),
  (1, 1, '2026-01-01', 1000, 1598, 'documento', 1), (1, 1, '2026-01-01', 0, 1570, null, 5),
  (1, 1, '2026-02-01', 0, 1598, null, 500), (1, 2, '2026-01-01', 0, 1598, null, 77);
insert into TOTALICMSDETALHE (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, CLASSIF) values
  (1, 1, '2026-01-01', 2, 1598, 1599);

insert into TOTALICMSRS (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 2, '2026-01-01', 0, 1501, null, 200), (1, 2, '2026-01-01', 0, 1508, null, 500),
  (1, 2, '2026-01-01', 0, 1520, null, 0), (1, 2, '2026-01-01', 0, 1532, null, 300),
  (1, 2, '2026-01-01', 1000, 1571, '20/02/2026', 0),
  (1, 3, '2026-01-01', 0, 1401, null, 50000), (1, 3, '2026-01-01', 0, 1411, null, 1200),
  (1, 3, '2026-01-01', 0, 1413, null, 100), (1, 3, '2026-01-01', 0, 1414, null, 20),
  (1, 3, '2026-01-01', 0, 1416, null, 12), (1, 3, '2026-02-01', 0, 1413, null, 150),
  (1, 3, '2026-02-01', 0, 1401, null, 60000), (1, 3, '2026-01-01', 10, 1450, null, 30),
  (1, 3, '2026-01-01', 20, 1450, null, 5);

insert into TOTALICMSSC (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 4, '2026-01-01', 0, 1750, null, 900), (1, 4, '2026-01-01', 1, 1754, 'NF de produtor', 40),
  (1, 4, '2026-01-01', 0, 1754, null, 400), (1, 4, '2026-01-01', 0, 1760, null, 500),
  (1, 4, '2026-01-01', 0, 601, null, 12345), (1, 4, '2026-01-01', 1000, 690, 'Própria', 0),
  (1, 4, '2026-01-01', 0, 1780, null, 250), (1, 4, '2026-01-01', 0, 1790, null, 88000),
  (1, 4, '2026-01-01', 0, 1794, null, 7);
insert into TOTALICMSDETALHE (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, CLASSIF, CODIGOPESSOA,
  DATALCTOFIS, NUMERONF) values (1, 4, '2026-01-01', 1, 1754, 572, 10, '2026-01-12', 4321);
insert into DIMESCLINHA (QUADRO, ORDEM, LINHA, DESCRLINHA, CODIGOOPERACAOFIS) values
  (0, 1, '901', 'Valor contábil', 1790), (0, 2, '904', 'Número de empregados', 1794),
  (4, 1, '010', 'Valor contábil das entradas', 1790),
  (11, 1, ' ', 'Substituição tributária interna', null), (11, 2, '1', 'Débitos de ST', 1780),
  (11, 3, '2', 'Créditos de ST', 1781);
insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, TIPOIMPOSTO, CODIGORECEITA) values
  (1, 1, 'ICMS', 1, '1449');
insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, PERIODOAPURACAOFINAL,
  DATAVENCIMENTO) values (1, 1, '2026-01-01', '2026-01-31', '2026-02-10'),
  (1, 1, '2026-02-01', '2026-02-28', '2026-03-10');
insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, ORIGEMDADO,
  CHAVEORIGEM, FORMADEBITO, VALORDEBITO) values (1, 4, '2026-01-31', 1, 1, 1, 1, null, 1, 500),
  (1, 4, '2026-01-31', 2, 1, 1, 3, 'ACORDO-77', 2, 80), (1, 4, '2026-02-28', 1, 1, 1, 1, null, 1, 900);

insert into TOTALSUBTRIBUT (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, SIGLAESTADO, CODIGOOPERACAOFIS, VALORTOTAL) values
  (1, 1, '2026-01-01', 'SP', 1010, 100), (1, 1, '2026-01-01', 'SP', 1020, 588),
  (1, 1, '2026-01-01', 'SP', 1030, 15), (1, 1, '2026-01-01', 'MG', 1013, 50),
  (1, 1, '2026-02-01', 'SP', 1010, 120), (1, 1, '2026-03-01', 'SP', 1010, 999);
insert into TOTALDIFALFCP (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, SIGLAESTADO, CODIGOOPERACAOFIS,
  VALORTOTAL) values (1, 1, '2026-01-01', '2026-01-31', 'BA', 1100, 30),
  (1, 1, '2026-01-01', '2026-01-31', 'BA', 1120, 10), (1, 1, '2026-01-01', '2026-01-31', 'BA', 1101, 4);
)";

using modulerun::Cursor;
using modulerun::Executar;
using modulerun::Module;
using modulerun::Rows;

// Column names in field order. The tests compare the whole list, since readers take the amount by
// position, as the last column, and a column added or moved would shift it.
std::vector<String> Names(TnClientDataSet* ds) {
  std::vector<String> out;
  for (int i = 0; i < ds->FieldCount(); ++i) out.push_back(ds->Fields(i)->FieldName());
  return out;
}

// Reads the list through the property interface, by name. Fit only for modules that declare
// ListaUF (the ST and DIFAL/FCP ones): on another module the property is an empty variant, as
// BadDatesRaise checks, and there is no list to read.
std::vector<String> Lista(TnDMPowerParam& m) {
  auto* list = As<TStringList>(m.GetPropertyValue("ListaUF").AsObject());
  return list->Lines();
}

// Runs each test against a new database of the backend named by the parameter, filled with kData.
// Tests that need more states, items or totals insert them on top, so a key added to kData must
// not repeat one that a test inserts itself.
class AsmModules : public testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    // Null when the backend has no server to connect to. The skip returns from SetUp at once, so
    // the Exec below is not reached with a null pointer, and gtest then leaves the test body out.
    db = fixture::TestDatabase::CreateWithSchema(GetParam());
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set: no PostgreSQL server for this test";
    db->Exec(kData);
  }
  // A member of the fixture and not a local: the modules are locals of the test body and are
  // destroyed first, while the database still exists.
  std::unique_ptr<fixture::TestDatabase> db;
};

}  // namespace

// Follows one module through a run, a deletion by a reader, a period without assessment and a run
// that restores everything. CLASSIF shows its three cases in the rows of 1598: SEQ 0 gives 0, SEQ
// 1 has no detail record and falls back to 1598, SEQ 2 takes 1599 from its detail record. SEQ 2
// has no text of its own either, so it repeats the description of the item.
TEST_P(AsmModules, OtherStatesSummary) {
  auto m = Module("TnFisDPListarTotalICMSOutros");
  // The range of January alone also keeps out the 500 stored for 1598 on the first of February,
  // and establishment 1 keeps out the 77 of establishment 2.
  Executar(
      *m,
      {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
  TnClientDataSet* ds = Cursor(*m, "cdsDados");
  EXPECT_EQ(Names(ds),
            (std::vector<String>{"CODIGOOPERACAOFIS", "CLASSIF", "SEQUENCIA", "DESCROPERACAOFIS", "VALORTOTAL"}));
  // Items and their details; documents (SEQ 1000) and codes outside the summary stay out.
  EXPECT_EQ(Rows(ds, {"CODIGOOPERACAOFIS", "CLASSIF", "SEQUENCIA", "DESCROPERACAOFIS", "VALORTOTAL"}),
            (std::vector<String>{
                "1598|0|0|Por saídas com débito do imposto|1000", "1598|1598|1|(+) Vendas a contribuintes|600",
                "1598|1599|2|Por saídas com débito do imposto|400", "1601|0|0|(=) Total dos débitos|1000",
                "1604|0|0|Por entradas com crédito do imposto|700", "1607|0|0|(=) Total dos créditos|700",
                "1608|0|0|(=) Saldo devedor|300", "1609|0|0|(=) Saldo credor a transportar|0"}));
  // Comes from the periods assessed and not from the rows found: establishment 1 has a January
  // period of TIPOIMPOSTO 1.
  EXPECT_EQ(m->Param("pExisteApuracao"), "1");

  // The book's balance pruning: a row deleted through a shared clone is gone from the module's cursor.
  ds->SetIndexFieldNames("CODIGOOPERACAOFIS;CLASSIF;SEQUENCIA");
  // The clone works on the same rows under an index of its own, by the code alone, so that a key
  // of one value finds 1609.
  std::unique_ptr<TnClientDataSet> clone(ds->CloneCursor(true));
  clone->SetIndexFieldNames("codigooperacaofis");
  ASSERT_TRUE(clone->FindKey({Variant(1609)}));
  clone->Delete();
  // The clone goes before the count is taken: the deletion has to stay in the shared rows after
  // the cursor that made it is gone. Eight rows less one leave 7.
  clone.reset();
  EXPECT_EQ(ds->RecordCount(), 7);

  // March has no ICMS assessment (only an ST one): no rows, "0"; the next run brings the deleted row back.
  Executar(*m, {{"pDataInicial", "01/03/2026"}, {"pDataFinal", "31/03/2026"}});
  // The period found in March is of TIPOIMPOSTO 13, which does not count as an ICMS assessment.
  EXPECT_EQ(m->Param("pExisteApuracao"), "0");
  EXPECT_TRUE(ds->IsEmpty());
  Executar(*m, {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
  // A run refills the cursor object it made before. Readers that hold the pointer across runs, as
  // this test does with ds, depend on that.
  EXPECT_EQ(Cursor(*m, "cdsDados"), ds);
  EXPECT_EQ(ds->RecordCount(), 8);
  // The index a reader set is dropped by the run. This cursor declares none, so the name goes back
  // to empty and the rows to the order of the query.
  EXPECT_EQ(ds->GetIndexFieldNames(), "");
}

// The same summary over the tables of RS, SC and AL. SC and AL add the three document columns, and
// SC has a second cursor for the special regimes.
TEST_P(AsmModules, StateSummaries) {
  auto rs = Module("TnFisDPListarTotalICMSRS");
  // Set as an integer here and as text in the other calls; Executar below does not name the
  // establishment and leaves this value in force.
  rs->Params()->Param("pCodigoEstab")->SetAsInteger(2);
  Executar(*rs, {{"pCodigoEmpresa", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
  // The annex rows (1571, SEQ 1000) are the book's own reading.
  EXPECT_EQ(Rows(Cursor(*rs, "cdsDados"), {"CODIGOOPERACAOFIS", "CLASSIF", "VALORTOTAL"}),
            (std::vector<String>{"1501|0|200", "1508|0|500", "1520|0|0", "1532|0|300"}));

  auto sc = Module("TnFisDPListarTotalICMSSC");
  Executar(
      *sc,
      {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "4"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
  TnClientDataSet* ds = Cursor(*sc, "cdsDados");
  // The document columns follow VALORTOTAL, so in this cursor the amount is not the last column
  // and has to be read by its name.
  EXPECT_EQ(Names(ds), (std::vector<String>{"CODIGOOPERACAOFIS", "CLASSIF", "SEQUENCIA", "DESCROPERACAOFIS",
                                            "VALORTOTAL", "CODIGOPESSOA", "DATALCTOFIS", "NUMERONF"}));
  // Item 1754 comes before its detail because the order ends in SEQ. The detail has CLASSIF 572
  // and the person, date and number of its record in TOTALICMSDETALHE; rows without such a record
  // have these three null. The items 1780, 1790 and 1794 lie past the range 1750 to 1769, and 601
  // belongs to the cursor read next.
  EXPECT_EQ(
      Rows(ds, {"CODIGOOPERACAOFIS", "CLASSIF", "SEQUENCIA", "DESCROPERACAOFIS", "VALORTOTAL", "CODIGOPESSOA",
                "DATALCTOFIS", "NUMERONF"}),
      (std::vector<String>{"1750|0|0|Débito por saídas|900|||", "1754|0|0|Crédito por entradas|400|||",
                           "1754|572|1|NF de produtor|40|10|12/01/2026|4321", "1760|0|0|(=) Saldo devedor|500|||"}));
  // The regime demonstrative: a TnClientDataSet whose ClassifOperacaoFis ends in the printed number.
  TnClientDataSet* tot = Cursor(*sc, "cdsTotalICMS");
  // The cursor must also be found among the module's components under its name, with its real
  // class, and not just through the helper of these tests.
  ASSERT_NE(dynamic_cast<TnClientDataSet*>(sc->FindComponent("cdsTotalICMS")), nullptr);
  // 601 falls in the first of the three ranges, 600 to 608. The classification is text and keeps
  // its leading zeros.
  EXPECT_EQ(Rows(tot, {"CodigoOperacaoFis", "DescrOperacaoFis", "ValorTotal", "ClassifOperacaoFis"}),
            (std::vector<String>{"601|Receita bruta do simples|12345|00601"}));

  // AL has its table, empty here.
  auto al = Module("TnFisDPListarTotalICMSAL");
  Executar(
      *al,
      {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "4"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
  EXPECT_TRUE(Cursor(*al, "cdsDados")->IsEmpty());
  // A cursor without rows still has its full layout: the five columns of the summary and the three
  // of the document.
  EXPECT_EQ(Cursor(*al, "cdsDados")->FieldCount(), 8);
}

// Checks the ST figures by state, where each month of the range is a column, and what a second run
// on the same cursor keeps and what it resets.
TEST_P(AsmModules, SubstitutionPerState) {
  auto m = Module("TnFisDPGerarSubTribut");
  Executar(
      *m,
      {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
  TnClientDataSet* ds = Cursor(*m, "cdsDados");
  // The month column is added after the declared ones, which makes the amount the last column
  // whatever the module declares before it.
  EXPECT_EQ(Names(ds), (std::vector<String>{"SiglaEstado", "Descr", "Codigo", "TipoRegistro", "ORDEM", "Jan2026"}));
  // The field name has no slash, so that it can be used as an identifier; the label shown to the
  // reader has one.
  EXPECT_EQ(ds->Fields(5)->DisplayLabel(), "Jan/2026");
  // Declared by the module, so a reader can set a range on the state at once, without choosing an
  // index first.
  EXPECT_EQ(ds->GetIndexFieldNames(), "SIGLAESTADO");
  // One entry for each state with figures, in alphabetical order: SP has three rows in January and
  // is listed once.
  EXPECT_EQ(Lista(*m), (std::vector<String>{"MG", "SP"}));
  // The book ranges the cursor on a state and reads the last column.
  ds->SetRange({Variant("SP")}, {Variant("SP")});
  // The range leaves the three SP rows and hides MG. 1020 is the one code here between 1020 and
  // 1029, hence its TipoRegistro 1.
  EXPECT_EQ(Rows(ds, {"Codigo", "TipoRegistro", "Jan2026"}),
            (std::vector<String>{"1010|0|100", "1020|1|588", "1030|0|15"}));
  // Kept to compare with the field after the next run, which adds a month column to the same data
  // set.
  TField* sigla = ds->FieldByName("SiglaEstado");

  // The RS book leaves the rate difference out; a range of two months gives two month columns, the last
  // one being the amount column.
  m->Params()->Param("pIgnorarIcmsDifa")->SetAsInteger(1);
  m->Params()->Param("pDataInicial")->SetAsDate(EncodeDate(2026, 1, 1));
  // The final date has a time of day, 0.99 of a day or about 23:45, as a form may pass it. It must
  // still count as February: no column for March appears and the 999 stored on the first of March
  // stays out.
  m->Params()->Param("pDataFinal")->SetAsDate(EncodeDate(2026, 2, 28) + 0.99);
  m->Executar();
  // Pointers to the data set and to its declared fields survive a run even when the month columns
  // change, while the range set above is dropped. If the range stayed, MG would be missing from
  // the rows below.
  EXPECT_EQ(Cursor(*m, "cdsDados"), ds);
  EXPECT_EQ(ds->FieldByName("SiglaEstado"), sigla);
  EXPECT_FALSE(ds->RangeActive());
  EXPECT_EQ(Names(ds),
            (std::vector<String>{"SiglaEstado", "Descr", "Codigo", "TipoRegistro", "ORDEM", "Jan2026", "Fev2026"}));
  EXPECT_EQ(ds->Fields(6)->DisplayLabel(), "Fev/2026");
  // The declared index sorts by state alone; ORDEM is added to fix the order of the rows within a
  // state.
  ds->SetIndexFieldNames("SIGLAESTADO;ORDEM");
  // 1010 has both months in one row, 100 and 120. MG 1013 and SP 1020 have nothing in February and
  // show null, not zero. SP 1030 is gone because its range carries the name pIgnorarIcmsDifa and
  // that parameter is now 1.
  EXPECT_EQ(Rows(ds, {"SiglaEstado", "Codigo", "Jan2026", "Fev2026"}),
            (std::vector<String>{"MG|1013|50|", "SP|1010|100|120", "SP|1020|588|"}));

  // A state without figures in the period: empty cursor and list.
  Executar(*m, {{"pCodigoEstab", "2"}});
  // Parameters keep their values between runs, so this is still January and February, for an
  // establishment without ST rows. The list must be emptied too, or a reader would go through
  // states that have no rows.
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_TRUE(Lista(*m).empty());
}

// Same shape as the ST module over the DIFAL/FCP table, with one range of codes and no option to
// leave a part of it out.
TEST_P(AsmModules, DifalFcpPerState) {
  auto m = Module("TnFisDPGerarDIFALFCP");
  Executar(
      *m,
      {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
  TnClientDataSet* ds = Cursor(*m, "cdsDados");
  EXPECT_EQ(Names(ds), (std::vector<String>{"SIGLAESTADO", "CODIGO", "TIPOREGISTRO", "DESCR", "Jan2026"}));
  EXPECT_EQ(Lista(*m), (std::vector<String>{"BA"}));
  // FindKey needs an index: the one declared on SIGLAESTADO is active after the run, so one value
  // is the whole key.
  ASSERT_TRUE(ds->FindKey({Variant("BA")}));
  // Code order within the state, though 1120 was inserted before 1101. Only 1120 lies between 1120
  // and 1129 and gets TIPOREGISTRO 1.
  EXPECT_EQ(Rows(ds, {"CODIGO", "TIPOREGISTRO", "DESCR", "Jan2026"}),
            (std::vector<String>{"1100|0|DIFAL devido à UF de destino|30", "1101|0|FCP devido|4",
                                 "1120|1|Base da DIFAL|10"}));
  // Reiniciar takes the module back to its state before the run: the list and the rows go, while
  // the cursor object held in ds remains usable.
  m->Reiniciar();
  EXPECT_TRUE(Lista(*m).empty());
  EXPECT_TRUE(ds->IsEmpty());
}

// The quadros follow the layout in DIMESCLINHA: a line of the layout is a row even when no total
// is stored for its code. Only the initial date is given, since the module reads one month.
TEST_P(AsmModules, DimeQuadros) {
  auto m = Module("TnFisDPGerarDIME");
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "4"}, {"pDataInicial", "01/01/2026"}});
  // Three lines give three rows: the title has no operation code and 1781 has no total, so both
  // have a null amount, while 1780 finds its 250.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQuadro11"), {"SEQ", "DESCR", "VALOR"}),
            (std::vector<String>{" |Substituição tributária interna|", "1|Débitos de ST|250", "2|Créditos de ST|"}));
  EXPECT_TRUE(Cursor(*m, "cdsQuadro11")->FieldByName("VALOR")->IsNull());  // the last row has no amount
  // CODIGO is the text of the line cast to an integer. That works in quadro 0 because its lines
  // are numeric; quadro 11 has a blank line and keeps the text.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQuadro0"), {"CODIGO", "DESCR", "VALOR"}),
            (std::vector<String>{"901|Valor contábil|88000", "904|Número de empregados|7"}));
  // Code 1790 is a line of quadro 0 and of quadro 4, and the same 88000 appears in both. The line
  // stays text here, with its leading zero.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQuadro4"), {"DESCRICAO", "VALOR", "SEQ"}),
            (std::vector<String>{"Valor contábil das entradas|88000|010"}));
  EXPECT_TRUE(Cursor(*m, "cdsQuadro5")->IsEmpty());
  // A quadro without lines in the layout is an empty cursor with its columns, so a reader can bind
  // to it without asking first.
  EXPECT_EQ(Names(Cursor(*m, "cdsQuadro10")), (std::vector<String>{"DESCRICAO", "VALOR", "SEQ"}));
  // Both debits are posted on 31 January, inside the period that falls due on 10 February, which
  // gives the due date. The 900 posted in February belongs to the next month and stays out.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQuadro12"),
                 {"ORIGEM", "CODIGORECEITA", "CLASSEVENCIMENTO", "DATAVENCIMENTO", "VALOR", "NUMEROACORDO"}),
            (std::vector<String>{"1|1449|1|10/02/2026|500|", "3|1449|2|10/02/2026|80|ACORDO-77"}));
  // Any day of the month selects the month.
  Executar(*m, {{"pDataInicial", "15/02/2026"}});
  EXPECT_EQ(Rows(Cursor(*m, "cdsQuadro12"), {"DATAVENCIMENTO", "VALOR"}), (std::vector<String>{"10/03/2026|900"}));
  // No SC totals are stored for February, yet the three lines of the layout remain, all without an
  // amount.
  EXPECT_EQ(Rows(Cursor(*m, "cdsQuadro11"), {"VALOR"}), (std::vector<String>{"", "", ""}));
}

// Takes the module through one month, two months and a period without totals. It is the one module
// declared with a competence range and with fixed title rows, and it has two further cursors
// beside the main one.
TEST_P(AsmModules, SimplifiedRS) {
  auto m = Module("TnFisDPGerarICMSRSSimples");
  // The default of the declared parameter is there before the first run.
  EXPECT_EQ(m->Param("pDetalhar"), "0");
  // These two are set once and hold for all the runs below, which name just the months they
  // change.
  m->Params()->Param("pCodigoEmpresa")->SetAsInteger(1);
  m->Params()->Param("pCodigoEstab")->SetAsInteger(3);
  Executar(*m, {{"pCompetenciaIni", "01/01/2026"}, {"pCompetenciaFim", "31/01/2026"}});
  TnClientDataSet* ds = Cursor(*m, "cdsDados");
  // CLASSIF is (code - 1400) / 10 + 1 in whole numbers: 1401 gives 1 and 1411 gives 2. The titles
  // 1400 and 1410 have the fixed values 1 and 2, so under this index each title stands right
  // before its own items.
  EXPECT_EQ(ds->GetIndexFieldNames(), "CLASSIF;CODIGO");
  EXPECT_EQ(Names(ds), (std::vector<String>{"Codigo", "Descricao", "Seq", "CLASSIF", "Jan2026"}));
  // The value is the last column, and its name carries the year of the period.
  TField* valor = ds->Fields(ds->FieldCount() - 1);
  // The year in the name is what lets a reader recognise the month column without knowing the
  // month.
  EXPECT_NE(valor->FieldName().find("2026"), String::npos);
  // Seq is the code less 1400, so 1416 gives 16; the titles have neither Seq nor amount. The items
  // of 1450 are in none of the ranges of this cursor and come out in cdsFator.
  EXPECT_EQ(Rows(ds, {"Codigo", "Descricao", "Seq", "Jan2026"}),
            (std::vector<String>{"1400|RECEITA BRUTA||", "1401|Receita bruta do mês|1|50000", "1410|APURAÇÃO DO ICMS||",
                                 "1411|ICMS devido|11|1200", "1413|ICMS próprio a recolher|13|100",
                                 "1414|ICMS ST a recolher|14|20", "1416|Documentos emitidos|16|12"}));
  // The first row is the title 1400. Seq has to be a real null there, which the empty text of the
  // comparison above does not prove by itself.
  ds->First();
  EXPECT_TRUE(ds->FieldByName("Seq")->IsNull());
  TnClientDataSet* icms = Cursor(*m, "cdsICMS");
  // The rows of 1413 and 1414 fall into one group by due date, with 100 in one column and 20 in
  // the other. The January total meets the period that falls due on 10 February.
  EXPECT_EQ(Rows(icms, {"Ordem", "DataVencimento", "ValorProprio", "ValorST"}),
            (std::vector<String>{"1|10/02/2026|100|20"}));
  EXPECT_EQ(icms->FieldByName("ValorProprio")->DisplayLabel(), "ICMS Próprio");
  TnClientDataSet* fator = Cursor(*m, "cdsFator");
  // The SEQ of code 1450 is used as the due day, so the rows of SEQ 10 and 20 are days and not
  // details of an item.
  EXPECT_EQ(Rows(fator, {"DiaVencimento", "ValorProprio"}), (std::vector<String>{"10|30", "20|5"}));
  EXPECT_EQ(fator->FieldByName("DiaVencimento")->DisplayLabel(), "Dia do Vencimento");

  // The range form: a column per month, in order.
  Executar(*m, {{"pCompetenciaFim", "28/02/2026"}});
  // A longer range adds its month column after the ones already there; the declared columns keep
  // their places.
  EXPECT_EQ(Names(ds), (std::vector<String>{"Codigo", "Descricao", "Seq", "CLASSIF", "Jan2026", "Fev2026"}));
  // An item with a total in just one of the months keeps its single row: 1411 has 1200 in January
  // and null in February.
  EXPECT_EQ(Rows(ds, {"Codigo", "Jan2026", "Fev2026"}),
            (std::vector<String>{"1400||", "1401|50000|60000", "1410||", "1411|1200|", "1413|100|150", "1414|20|",
                                 "1416|12|"}));
  // February falls due on 10 March and so makes a second group; Ordem counts the groups from 1 in
  // the order of the due dates.
  EXPECT_EQ(Rows(icms, {"Ordem", "DataVencimento", "ValorProprio"}),
            (std::vector<String>{"1|10/02/2026|100", "2|10/03/2026|150"}));

  // No totals: no titles either.
  Executar(*m, {{"pCompetenciaIni", "01/06/2026"}, {"pCompetenciaFim", "30/06/2026"}});
  // The fixed titles are added only when there are items; otherwise a report would print headings
  // over nothing.
  EXPECT_TRUE(ds->IsEmpty());
  // The month column depends on the range and not on the rows, so it is there for June as well,
  // and still the last one.
  EXPECT_EQ(Names(ds).back(), "Jun2026");
}

// Checks which days the DF module reads: the whole period when an ICMS period starts on the given
// day, or else just the month of that day. It also checks how the codes are spread over the
// quadros and how the due date of a debit is found.
TEST_P(AsmModules, DFQuadrosOfTheAssessedPeriodThatStartsOnTheDay) {
  // Establishment 5 has an ICMS period from April to June and one of type 13 in July. To be left
  // out of the April run are a detail row (SEQ 1), a code outside the quadros (38500), a debit of
  // another state (77) and the totals of July and of establishment 6.
  db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('DF', 'Distrito Federal', '1');
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values
  (38400, 'Débitos por saídas'), (38405, 'Outros débitos'), (38409, '(=) Total dos débitos'),
  (38410, 'Outros créditos'), (38415, 'Créditos por entradas'), (38425, '(=) Saldo devedor'),
  (38430, 'Deduções'), (38480, 'ICMS a recolher'), (38499, '(=) Total a recolher'), (38500, 'Fora dos quadros'),
  (38010, 'Ajuste de débito');
insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values
  (1, 5, 1, '2026-04-01', '2026-06-30'), (1, 5, 13, '2026-07-01', '2026-07-31');
insert into TOTALICMSDF (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 5, '2026-04-01', 0, 38409, null, 300), (1, 5, '2026-04-01', 0, 38400, null, 250),
  (1, 5, '2026-04-01', 0, 38405, null, 50), (1, 5, '2026-04-01', 1, 38010, null, 50),
  (1, 5, '2026-04-01', 0, 38415, null, 120), (1, 5, '2026-04-01', 0, 38410, null, 0),
  (1, 5, '2026-04-01', 0, 38425, null, 180), (1, 5, '2026-04-01', 0, 38430, null, 0),
  (1, 5, '2026-04-01', 0, 38480, null, 180), (1, 5, '2026-04-01', 0, 38499, null, 180),
  (1, 5, '2026-04-01', 0, 38500, null, 1), (1, 5, '2026-06-01', 0, 38400, null, 7),
  (1, 5, '2026-07-01', 0, 38400, null, 900), (1, 5, '2026-07-01', 0, 38480, null, 900),
  (1, 6, '2026-04-01', 0, 38400, null, 11);
insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, ORIGEMDADO,
  CHAVEORIGEM, FORMADEBITO, VALORDEBITO) values (1, 5, '2026-06-30', 2, 13, 1, 1, 'DF', 1, 40),
  (1, 5, '2026-06-30', 1, 1, 1, 1, 'DF', 1, 180), (1, 5, '2026-05-31', 1, 1, 1, 1, 'GO', 1, 77),
  (1, 5, '2026-07-31', 1, 1, 1, 1, 'DF', 1, 900);
insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, PERIODOAPURACAOFINAL,
  DATAVENCIMENTO) values (1, 1, '2026-06-01', '2026-06-30', '2026-07-20');
)");
  auto m = Module("TnFisDPGerarICMSDF");
  // The quarter assessed from April is read whole from its first day.
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "5"}, {"pDataInicial", "01/04/2026"}});
  // The list lives as long as this variable, so the same columns can serve all the quadros below.
  const std::initializer_list<const char*> cols = {"CodigoOperacaoFis", "Descricao", "VALOR"};
  EXPECT_EQ(Names(Cursor(*m, "cdsDebito")), (std::vector<String>{"CodigoOperacaoFis", "Descricao", "VALOR"}));
  // 38400 has two rows because it is stored on two dates of the quarter, 250 on 1 April and 7 on 1
  // June: rows are listed, not added up. The 7 also shows that the run reads past the month of
  // April.
  EXPECT_EQ(Rows(Cursor(*m, "cdsDebito"), cols),
            (std::vector<String>{"38400|Débitos por saídas|250", "38400|Débitos por saídas|7",
                                 "38405|Outros débitos|50", "38409|(=) Total dos débitos|300"}));
  // An item with a stored amount of zero is still a row; only items that are not stored are
  // missing.
  EXPECT_EQ(Rows(Cursor(*m, "cdsCredito"), cols),
            (std::vector<String>{"38410|Outros créditos|0", "38415|Créditos por entradas|120"}));
  EXPECT_EQ(Rows(Cursor(*m, "cdsApuracao"), cols),
            (std::vector<String>{"38425|(=) Saldo devedor|180", "38430|Deduções|0"}));
  // 38500 is stored for the same date but comes right after the last code of this quadro and is
  // not taken.
  EXPECT_EQ(Rows(Cursor(*m, "cdsObrigacao"), cols),
            (std::vector<String>{"38480|ICMS a recolher|180", "38499|(=) Total a recolher|180"}));
  // The debits of DF in the period, in posting order, due on the tax's date or on the posting date.
  EXPECT_EQ(Rows(Cursor(*m, "cdsDebitoEst"), {"CodigoImposto", "DataVencimento", "ValorDebito"}),
            (std::vector<String>{"1|20/07/2026|180", "13|30/06/2026|40"}));
  // The quarter itself is the assessed period: one of TIPOIMPOSTO 1 that starts on the day given.
  EXPECT_EQ(m->Param("pExisteApuracao"), "1");

  // No ICMS period starts in July (only ST): the month alone, without an ICMS assessment.
  Executar(*m, {{"pDataInicial", "01/07/2026"}});
  // The July totals are read all the same; what is missing is the assessment and not the figures.
  EXPECT_EQ(Rows(Cursor(*m, "cdsDebito"), cols), (std::vector<String>{"38400|Débitos por saídas|900"}));
  EXPECT_EQ(Rows(Cursor(*m, "cdsObrigacao"), cols), (std::vector<String>{"38480|ICMS a recolher|900"}));
  // Falls back to 0 on the same module object: the answer of the earlier run must not linger.
  EXPECT_EQ(m->Param("pExisteApuracao"), "0");
  // A day inside the quarter that no period starts on: its month only.
  Executar(*m, {{"pDataInicial", "15/06/2026"}});
  // 15 June is inside the quarter but starts no period, so the April rows stay out and the 7
  // stored on 1 June is the single row.
  EXPECT_EQ(Rows(Cursor(*m, "cdsDebito"), cols), (std::vector<String>{"38400|Débitos por saídas|7"}));
}

// The modules of the BA, TO, MT, MA and ES books over their totals tables.
TEST_P(AsmModules, LaterBooksStateModules) {
  // Establishment 6 has a first quarter assessed for ICMS and totals in the tables of BA, MT and
  // ES; establishment 7 has TO totals and no assessed period. The rows are inserted out of code
  // order on purpose, so that the order expected below has to come from the modules. Nothing is
  // stored for MA.
  db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('TO', 'Tocantins', '1'), ('MT', 'Mato Grosso', '1'),
  ('MA', 'Maranhão', '1'), ('ES', 'Espírito Santo', '1');
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values
  (30050, 'Débitos por saídas'), (30075, 'Créditos por entradas'), (30115, 'Imposto a recolher'), (30121, 'Outro'),
  (170001, 'Débitos por saídas'), (170007, 'Créditos por entradas'),
  (23200, 'Débitos por saídas'), (23249, '(=) Total dos débitos'), (23290, 'Saldo devedor'),
  (23340, 'ICMS a recolher'), (29705, 'Outros débitos'), (29799, 'Fora dos quadros'),
  (47000, 'Débitos por saídas'), (47030, 'Créditos por entradas'), (47680, 'Informação complementar');
insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values
  (1, 6, 1, '2026-01-01', '2026-03-31');
insert into TOTALICMSBA (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 6, '2026-01-01', 0, 30115, null, 80), (1, 6, '2026-01-01', 0, 30050, null, 200),
  (1, 6, '2026-01-01', 0, 30075, null, 120), (1, 6, '2026-01-01', 0, 30121, null, 1),
  (1, 6, '2026-01-01', 1, 30050, null, 5);
insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, ORIGEMDADO,
  CHAVEORIGEM, FORMADEBITO, VALORDEBITO, DATAVENCIMENTO) values
  (1, 6, '2026-03-31', 1, 1, 1, 1, 'BA', 1, 80, '2026-04-09'), (1, 6, '2026-03-31', 2, 1, 2, 1, 'BA', 1, 7, null),
  (1, 6, '2026-03-31', 3, 1, 1, 1, 'ES', 1, 9, null), (1, 6, '2026-04-30', 1, 1, 1, 1, 'BA', 1, 99, null);
insert into TOTALICMSTO (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 7, '2026-01-01', 0, 170007, null, 30), (1, 7, '2026-01-01', 0, 170001, null, 70),
  (1, 7, '2026-02-01', 0, 170001, null, 50);
insert into TOTALICMSMT (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 6, '2026-01-01', 0, 23340, null, 40), (1, 6, '2026-01-01', 0, 29705, null, 15),
  (1, 6, '2026-01-01', 0, 23200, null, 100), (1, 6, '2026-01-01', 0, 23249, null, 115),
  (1, 6, '2026-01-01', 0, 23290, null, 40), (1, 6, '2026-01-01', 0, 29799, null, 3);
insert into TOTALICMSES (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values
  (1, 6, '2026-01-01', 0, 47680, null, 12), (1, 6, '2026-01-01', 0, 47030, null, 60),
  (1, 6, '2026-01-01', 0, 47000, null, 90);
)");
  // Shared by BA, MT, MA and ES. There is no final date: an assessed period starts on 1 January,
  // and its end is the end of what is read.
  const std::initializer_list<std::pair<const char*, const char*>> periodo = {
      {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "6"}, {"pDataInicial", "01/01/2026"}};
  auto ba = Module("TnFisDPGerarICMSBA");
  Executar(*ba, periodo);
  // Items numbered in code order; the ICMS to pay of BA in the quarter, due on the date entered or posted.
  EXPECT_EQ(Rows(Cursor(*ba, "cdsQuadro14"), {"Ordem", "operacao", "Descricao", "VALOR"}),
            (std::vector<String>{"1|30050|Débitos por saídas|200,00", "2|30075|Créditos por entradas|120,00",
                                 "3|30115|Imposto a recolher|80,00"}));
  // The code column of this quadro is a float although it holds whole numbers; a reader that asks
  // for the type depends on it.
  EXPECT_EQ(Cursor(*ba, "cdsQuadro14")->FieldByName("operacao")->DataType(), ftFloat);
  // The first debit has its own date, 9 April. The second has none, and no due date is on record
  // for its variation, so its posting date is used. The debit of ES and the one posted in April
  // stay out.
  EXPECT_EQ(Rows(Cursor(*ba, "cdsICMSRecolher"), {"DataVencimento", "CodigoImposto", "VariacaoImposto", "Valor"}),
            (std::vector<String>{"09/04/2026|1|1|80", "31/03/2026|1|2|7"}));

  // One column per month of the competence range; the first month's holds what is stored on its first day.
  auto to = Module("TnFisDPGerarICMSTO");
  Executar(*to, {{"pCodigoEmpresa", "1"},
                 {"pCodigoEstab", "7"},
                 {"pCompetenciaIni", "01/01/2026"},
                 {"pCompetenciaFim", "31/03/2026"}});
  TnClientDataSet* dados = Cursor(*to, "cdsDados");
  // March gets its column though nothing is stored for it: the columns come from the range of
  // months.
  EXPECT_EQ(Names(dados), (std::vector<String>{"CODIGO", "Seq", "Descricao", "Jan2026", "Fev2026", "Mar2026"}));
  // The columns are asked for in capitals while their names are Jan2026 and so on: fields are
  // found regardless of case. 170007 has a January value only, so its other two months are null.
  EXPECT_EQ(Rows(dados, {"CODIGO", "JAN2026", "FEV2026", "MAR2026"}),
            (std::vector<String>{"170001|70|50|", "170007|30||"}));

  // The quadros of MT in one cursor: each title (a null value) before its first item, items of two ranges in one
  // quadro, a quadro without items untitled, an item of no quadro last.
  auto mt = Module("TnFisDPGerarICMSMT");
  Executar(*mt, periodo);
  TnClientDataSet* apuracao = Cursor(*mt, "cdsApuracao");
  // 29705 stands before 23290 in spite of its higher code, because it belongs to the quadro of the
  // debits. No credit item is stored, so no title for credits appears between the two quadros that
  // have items.
  EXPECT_EQ(Rows(apuracao, {"Descricao", "CodigoOperacao", "Valor"}),
            (std::vector<String>{"DÉBITO DO IMPOSTO||", "Débitos por saídas|23200|100",
                                 "(=) Total dos débitos|23249|115", "Outros débitos|29705|15", "APURAÇÃO DOS SALDOS||",
                                 "Saldo devedor|23290|40", "ICMS a recolher|23340|40", "Fora dos quadros|29799|3"}));
  apuracao->First();
  // A title must be null and not zero, since that is how a reader tells it from an item without
  // movement.
  EXPECT_TRUE(apuracao->FieldByName("Valor")->IsNull());
  // No items: no titles either.
  auto ma = Module("TnFisDPGerarICMSMA");
  Executar(*ma, periodo);
  // The establishment has an assessed period but no MA rows: the period alone does not bring out
  // the titles.
  EXPECT_TRUE(Cursor(*ma, "cdsApuracao")->IsEmpty());

  auto es = Module("TnFisDPGerarICMSES");
  Executar(*es, periodo);
  // Code order, the reverse of the order in which the rows were inserted.
  EXPECT_EQ(Rows(Cursor(*es, "cdsApuracao"), {"CodigoOperacao", "Descricao", "Valor"}),
            (std::vector<String>{"47000|Débitos por saídas|90", "47030|Créditos por entradas|60",
                                 "47680|Informação complementar|12"}));
  // The debits of BA posted on the same day stay out. The due dates on record end with the
  // February period, so a posting on 31 March falls back to its own date.
  EXPECT_EQ(Rows(Cursor(*es, "cdsICMSRecolher"), {"DataVencimento", "CodigoImposto", "Valor"}),
            (std::vector<String>{"31/03/2026|1|9"}));
}

// The ISSQN statement: a column per period assessed for ISSQN in the range (other kinds left out), named after its
// start and labelled with it, the value of the last period last; each group of items under its title.
TEST_P(AsmModules, IssqnStatementPerAssessedPeriod) {
  // Three periods of TIPOIMPOSTO 2, with February split in two on the 16th, and a March period of
  // type 1 that must give no column. The 99 is a detail row (SEQ 3) and the 5 belongs to another
  // establishment; neither may show up.
  db->Exec(R"(
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (440, 'Outros débitos'),
  (447, 'Receita bruta de serviços'), (450, 'ISSQN sobre os serviços'), (458, 'ISSQN devido');
insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values
  (1, 5, 2, '2026-01-01', '2026-01-31'), (1, 5, 2, '2026-02-01', '2026-02-15'), (1, 5, 2, '2026-02-16', '2026-02-28'),
  (1, 5, 1, '2026-03-01', '2026-03-31');
insert into TOTALISSQN (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTOTAL) values
  (1, 5, '2026-01-01', 0, 447, 1000), (1, 5, '2026-01-01', 0, 450, 50), (1, 5, '2026-02-01', 0, 447, 700),
  (1, 5, '2026-02-16', 0, 447, 300), (1, 5, '2026-02-16', 0, 440, 12), (1, 5, '2026-02-16', 0, 458, 62),
  (1, 5, '2026-02-16', 3, 458, 99), (1, 6, '2026-01-01', 0, 447, 5);
)");
  auto m = Module("TnFisDPGerarISSQN");
  m->Params()->Param("pCodigoEmpresa")->SetAsInteger(1);
  m->Params()->Param("pCodigoEstab")->SetAsInteger(5);
  Executar(*m, {{"pCompetenciaIni", "01/01/2026"}, {"pCompetenciaFim", "31/03/2026"}});
  TnClientDataSet* ds = Cursor(*m, "cdsDados");
  // A period that starts on the first of a month is named by year and month. One that starts later
  // has its day added, without which the two halves of February would have the same name.
  EXPECT_EQ(Names(ds),
            (std::vector<String>{"CODIGO", "SEQ", "DESCRICAO", "TIPO", "P2026_01", "P2026_02", "P2026_02_16"}));
  EXPECT_EQ(ds->FieldByName("P2026_01")->DisplayLabel(), "01/2026");
  // The label gives both dates for a period that starts within the month; January, a whole month,
  // is labelled by month and year.
  EXPECT_EQ(ds->FieldByName("P2026_02_16")->DisplayLabel(), "16/02/2026 a 28/02/2026");
  EXPECT_TRUE(ds->FieldByName("P2026_02")->Visible());
  // Titles have TIPO 1 and no SEQ. Items are numbered by their place in the group and not one
  // after another: in the second group 447 is 1, 450 is 4 and 458 is 12, which is the code less
  // 446.
  EXPECT_EQ(Rows(ds, {"TIPO", "SEQ", "DESCRICAO", "P2026_01", "P2026_02", "P2026_02_16"}),
            (std::vector<String>{"1||OUTRAS OPERAÇÕES|||", "0|1|Outros débitos|||12", "1||APURAÇÃO DO ISSQN|||",
                                 "0|1|Receita bruta de serviços|1000|700|300", "0|4|ISSQN sobre os serviços|50||",
                                 "0|12|ISSQN devido|||62"}));
  EXPECT_EQ(m->Param("pExisteApuracao"), "1");
  // One period: its column is the last; no period assessed, no rows.
  Executar(*m, {{"pCompetenciaIni", "01/01/2026"}, {"pCompetenciaFim", "31/01/2026"}});
  // The columns of the earlier and wider range must be gone, since the value is read from the last
  // field.
  EXPECT_EQ(ds->Fields(ds->FieldCount() - 1)->FieldName(), "P2026_01");
  // The only period in March is of type 1. It is an assessment, but not one of ISSQN, so there are
  // no rows and the answer is 0.
  Executar(*m, {{"pCompetenciaIni", "01/03/2026"}, {"pCompetenciaFim", "31/03/2026"}});
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_EQ(m->Param("pExisteApuracao"), "0");
}

// The state becomes part of a table name, which a query cannot take as a bound value, so the text
// must be proved to be a state before it is used. The result is in capitals whatever the input,
// and the empty state stands for the table shared by the other states.
TEST_P(AsmModules, StateSuffixIsValidated) {
  EXPECT_EQ(quadro::TabelaTotalICMS("RS"), "TOTALICMSRS");
  EXPECT_EQ(quadro::TabelaTotalICMS("sc"), "TOTALICMSSC");
  EXPECT_EQ(quadro::TabelaTotalICMS(""), "TOTALICMSOUTROS");
  EXPECT_EQ(quadro::ValidarEstado("mg"), "MG");
  // Spaces are not trimmed off: a state with one before or after it is refused. EX has the right
  // form and is in ESTADO, but with ESTADOBRASIL 0; XX is not in the table at all.
  for (const char* bad : {"R", "RS;DROP", "S;", "XX", "EX", " RS", "R1", "RS ", "rs'--"})
    EXPECT_THROW(quadro::ValidarEstado(bad), Exception) << bad;
  // A state without a totals table of its own.
  EXPECT_THROW(quadro::TabelaTotalICMS("AM"), Exception);
  // The value starts with a state that does have a table. The check has to take the whole text and
  // not its first two letters.
  EXPECT_THROW(quadro::TabelaTotalICMS("RS;DROP TABLE ESTADO"), Exception);
  // Table names are found in small letters too, though the scripts here write them in capitals.
  EXPECT_TRUE(quadro::ExisteTabela("estado"));
  // Only registered names resolve.
  EXPECT_THROW(Nutilform::CriarDMNovo("TnFisDPListarTotalICMSMG", nullptr), Exception);
  // The class name must match a registered one in full: the same name without its last character
  // is registered and would be found.
  EXPECT_THROW(Nutilform::CriarDMNovo("TnFisDPListarTotalICMSRS;", nullptr), Exception);
}

// The dates are checked when the module runs and not when the values are set, so the two SetValue
// calls pass and Executar raises.
TEST_P(AsmModules, BadDatesRaise) {
  auto m = Module("TnFisDPListarTotalICMSOutros");
  m->Params()->Param("pDataInicial")->SetValue("01/02/2026");
  m->Params()->Param("pDataFinal")->SetValue("31/01/2026");
  // Both dates are valid by themselves; the initial one is a day after the final one.
  EXPECT_THROW(m->Executar(), Exception);
  m->Params()->Param("pDataFinal")->SetValue("não é data");
  // The same module object is used again after a failed run, and the second fault must be reported
  // as well.
  EXPECT_THROW(m->Executar(), Exception);
  // This module declares no ListaUF. Asking for it gives an empty variant and does not raise.
  EXPECT_EQ(m->GetPropertyValue("ListaUF").VarType(), TVarType::varEmpty);
}

// --- The modules of the SP, PB, RN and CE books: the movement by CFOP and the states' items ---

namespace {

// Establishment 1/9: ICMS lines of January (two rates of 1102, an import, an interstate purchase with its ST line
// and a sale), a line of February and one of another establishment; the items of an SP entry with IPI and ST.
const char* const kMovimento = R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('PB', 'Paraíba', '1'), ('RN', 'Rio Grande do Norte',
  '1'), ('CE', 'Ceará', '1');
insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values
  (1, 9, 1102, 'Compra para comercialização', 0, '1.1.4'), (1, 9, 2102, 'Compra de outro estado', 0, '1.1.5'),
  (1, 9, 5102, 'Venda de mercadoria', 0, '3.1.1');
insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values
  (1, 9, 1, '2026-01-01', '2026-01-31');
insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB,
  DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values
  (1, 1, 1102, 1, 18, 9, '2026-01-10', 1100, 800, 144, 100, 200, 0),
  (1, 2, 1102, 1, 12, 9, '2026-01-12', 500, 500, 60, 0, 0, 0),
  (1, 3, 2102, 1, 12, 9, '2026-01-15', 300, 300, 36, 0, 0, 0),
  (1, 3, 2102, 13, 18, 9, '2026-01-15', 300, 400, 72, 0, 0, 0),
  (1, 4, 3102, 1, 0, 9, '2026-01-20', 700, 0, 0, 0, 700, 0),
  (1, 5, 1102, 1, 18, 9, '2026-02-02', 9000, 9000, 1620, 0, 0, 0),
  (1, 6, 1102, 1, 18, 8, '2026-01-10', 8000, 8000, 1440, 0, 0, 0);
insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB,
  DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values
  (1, 1, 5102, 1, 18, 9, '2026-01-21', 2000, 2000, 360, 0, 0, 0);
insert into LCTOFISENTPRODUTO (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, CODIGOCFOP,
  QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, ABATNAOTRIB, ALIQICMS,
  BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI, BASECALCULOSUBTRIBUT,
  VALORSUBTRIBUT) values
  (1, 1, 1, 9, '2026-01-10', 7, 1102, 1, 800, 800, 0, 0, 0, 0, 0, 18, 800, 144, 10, 500, 50, 0, 0, 0, 100),
  (1, 1, 2, 9, '2026-01-10', 8, 1102, 1, 70, 70, 0, 0, 0, 0, 0, 18, 0, 0, 0, 0, -5, 0, 0, 0, 80);
)";

}  // namespace

// One row per CFOP of the period's ICMS lines, ordered by CFOP, with the CFOP's description; each first digit
// closed by a subtotal row of the declared type; with the SP option, the items' IPI and ST come off the other
// column, the rest off the exempt one.
TEST_P(AsmModules, MovementByCfopOfTheStateModules) {
  // Adds the movement on top of kData, which already has the due dates but neither CFOPs nor
  // anything for establishment 9.
  db->Exec(kMovimento);
  auto pb = Module("TnFisDPGerarICMSPB");
  Executar(*pb, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "9"}, {"pDataInicial", "01/01/2026"}});
  // The dots are part of the last two names, so a reader has to ask for ICMSSubs.Fonte as one
  // field name.
  EXPECT_EQ(Names(Cursor(*pb, "cdsEntradas")),
            (std::vector<String>{"TIPOREG", "CFOP", "DESCRCFOP", "VALORCONTABIL", "BASECALCULO", "ICMSCREDITADO",
                                 "ISENTAS", "OUTRAS", "Natureza", "ICMSSubs.Fonte", "ICMSSubs.Entradas"}));
  // The two rates of 1102 add up to one row: 1100 + 500 = 1600 and 144 + 60 = 204. The ST line of
  // 2102 (type 13) repeats the document's 300 and is not added again. Each subtotal has the first
  // digit times 1000 as its code and TIPOREG 2. 3102 has no entry in CFOP and so no description.
  EXPECT_EQ(Rows(Cursor(*pb, "cdsEntradas"),
                 {"TIPOREG", "CFOP", "DESCRCFOP", "VALORCONTABIL", "ICMSCREDITADO", "ISENTAS", "OUTRAS"}),
            (std::vector<String>{"0|1102|Compra para comercialização|1600|204|100|200", "2|1000||1600|204|100|200",
                                 "0|2102|Compra de outro estado|300|36|0|0", "2|2000||300|36|0|0",
                                 "0|3102||700|0|0|700", "2|3000||700|0|0|700"}));
  // The sales have a subtotal too, even for a single CFOP, where it repeats the amount.
  EXPECT_EQ(Rows(Cursor(*pb, "cdsSaidas"), {"TIPOREG", "CFOP", "ICMSDEBITADO"}),
            (std::vector<String>{"0|5102|360", "2|5000|360"}));

  auto sp = Module("TnFisDPGerarICMSSP");
  // SP has date parameters of its own for the movement, an initial and a final one; the other
  // modules of this group are run with pDataInicial alone.
  sp->Params()->Param("pDataInicialEspec")->SetAsDate(EncodeDate(2026, 1, 1));
  sp->Params()->Param("pDataFinalEspec")->SetAsDate(EncodeDate(2026, 1, 31));
  Executar(*sp, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "9"}});
  const std::initializer_list<const char*> cols = {"TipoRegistro", "CodigoCFOP", "ValorIsentas", "ValorOutros",
                                                   "ValorSubstituicao"};
  // The same subtotals as in PB, but marked with TipoRegistro 1: the mark belongs to each module's
  // declaration. Without the option the exempt and other columns are as stored.
  EXPECT_EQ(Rows(Cursor(*sp, "cdsEntrada"), cols),
            (std::vector<String>{"0|1102|100|200|", "1|1000|100|200|", "0|2102|0|0|", "1|2000|0|0|", "0|3102|0|700|",
                                 "1|3000|0|700|"}));
  // IPI 50 (the negative one left out) and ST 180 of the 18% line: 200 off the other column, 30 off the exempt.
  sp->Params()->Param("pDeduzSTeIPI")->SetAsBoolean(true);
  // Runs again with all the parameters as they are; only the option has changed.
  sp->Executar();
  // The two items give IPI 50 and ST 100 + 80, in all 230. The other column holds 200 and goes to
  // 0, never below it; the remaining 30 come off the exempt 100 and leave 70. The subtotal 1000
  // follows the reduced row, and the CFOPs without items keep their values.
  EXPECT_EQ(Rows(Cursor(*sp, "cdsEntrada"), cols),
            (std::vector<String>{"0|1102|70|0|", "1|1000|70|0|", "0|2102|0|0|", "1|2000|0|0|", "0|3102|0|700|",
                                 "1|3000|0|700|"}));
  // The sale has no items in the data, and its book value is the same with the option on.
  EXPECT_EQ(Rows(Cursor(*sp, "cdsSaida"), {"CodigoCFOP", "ValorContabil"}),
            (std::vector<String>{"5102|2000", "5000|2000"}));
}

// The items of four states for the same establishment and month, each module reading its own
// table. SP lists everything in one cursor, PB and RN split the items into a cursor for each
// quadro, and CE puts titles between them.
TEST_P(AsmModules, QuadrosOfTheSPPBRNAndCEModules) {
  db->Exec(kMovimento);
  // The totals are inserted without column names, so their values must keep the order of the
  // table: company, establishment, date, SEQ, code, text, amount. The debits are one of RN and one
  // of PB, both posted on 31 January.
  db->Exec(R"(
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values
  (17005, 'Por saídas', null), (17025, 'Por entradas', null), (17055, 'Saldo devedor', null), (17550, 'ST', null),
  (17080, 'Fora', null), (22500, 'Por saídas', null), (22547, 'Outros débitos', null), (22610, 'Outros créditos', null),
  (22606, 'Por entradas', null), (22650, 'ICMS a recolher', null), (24000, 'Por saídas', null),
  (24019, 'Total dos débitos', 'T'), (24040, 'Saldo devedor', null), (26001, 'Por saídas', null),
  (26002, 'Outros débitos', null), (26005, 'Por entradas', null), (26011, 'Saldo devedor', null);
insert into TOTALICMSSP values (1, 9, '2026-01-01', 0, 17005, null, 360), (1, 9, '2026-01-01', 0, 17025, null, 240),
  (1, 9, '2026-01-01', 1, 17025, 'Detalhe', 40), (1, 9, '2026-01-01', 0, 17055, null, 120),
  (1, 9, '2026-01-01', 0, 17550, null, 72), (1, 9, '2026-01-01', 0, 17080, null, 1);
insert into TOTALICMSPB values (1, 9, '2026-01-01', 0, 22500, null, 360), (1, 9, '2026-01-01', 0, 22547, null, 10),
  (1, 9, '2026-01-01', 0, 22606, null, 240), (1, 9, '2026-01-01', 0, 22610, null, 5),
  (1, 9, '2026-01-01', 0, 22650, null, 125), (1, 9, '2026-02-01', 0, 22500, null, 99);
insert into TOTALICMSRN values (1, 9, '2026-01-01', 0, 24000, null, 360), (1, 9, '2026-01-01', 0, 24019, null, 360),
  (1, 9, '2026-01-01', 0, 24040, null, 120);
insert into TOTALICMSCE values (1, 9, '2026-01-01', 0, 26001, null, 360), (1, 9, '2026-01-01', 0, 26002, null, 10),
  (1, 9, '2026-01-01', 1, 26002, 'Estorno de crédito de 2025', 10), (1, 9, '2026-01-01', 0, 26005, null, 240),
  (1, 9, '2026-01-01', 0, 26011, null, 130);
insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, ORIGEMDADO,
  CHAVEORIGEM, FORMADEBITO, VALORDEBITO) values (1, 9, '2026-01-31', 1, 1, 1, 1, 'RN', 1, 130),
  (1, 9, '2026-01-31', 2, 1, 1, 1, 'PB', 1, 125);
)");
  auto sp = Module("TnFisDPGerarICMSSP");
  Executar(*sp, {{"pCodigoEmpresa", "1"},
                 {"pCodigoEstab", "9"},
                 {"pDataInicialEspec", "01/01/2026"},
                 {"pDataFinalEspec", "31/01/2026"}});
  // A detail row follows its item, with TipoRegistro 2 and its own text in place of the item's
  // description. The rows are in code order, so 17080 stands before 17550.
  EXPECT_EQ(Rows(Cursor(*sp, "cdsProp"), {"TipoRegistro", "CodigoOperacao", "Descricao", "Valor"}),
            (std::vector<String>{"0|17005|Por saídas|360", "0|17025|Por entradas|240", "2|17025|Detalhe|40",
                                 "0|17055|Saldo devedor|120", "0|17080|Fora|1", "0|17550|ST|72"}));

  auto pb = Module("TnFisDPGerarICMSPB");
  Executar(*pb, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "9"}, {"pDataInicial", "01/01/2026"}});
  // The name hides the namespace quadro, of which nothing is used in this test.
  const std::initializer_list<const char*> quadro = {"SEQ", "CodOperFis", "Descr", "VALOR"};
  // SEQ starts again at 1 in each quadro and counts the items found, not their codes. The 99
  // stored for 22500 in February is outside the month.
  EXPECT_EQ(Rows(Cursor(*pb, "cdsDebitos"), quadro),
            (std::vector<String>{"1|22500|Por saídas|360", "2|22547|Outros débitos|10"}));
  // 22547 is a debit and 22606 a credit although both are above 22500: the quadro is decided by
  // the range of the code. 22610 was inserted before its description came in order, and still
  // comes second.
  EXPECT_EQ(Rows(Cursor(*pb, "cdsCreditos"), quadro),
            (std::vector<String>{"1|22606|Por entradas|240", "2|22610|Outros créditos|5"}));
  EXPECT_EQ(Rows(Cursor(*pb, "cdsICMS"), quadro), (std::vector<String>{"1|22650|ICMS a recolher|125"}));
  // Only the debit marked PB is read. Posted on 31 January, it falls in the period due on 10
  // February.
  EXPECT_EQ(Rows(Cursor(*pb, "cdsDebitosEst"), {"CodigoImposto", "DataVencimento", "ValorDebito"}),
            (std::vector<String>{"1|10/02/2026|125"}));

  auto rn = Module("TnFisDPGerarICMSRN");
  Executar(*rn, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "9"}, {"pDataInicial", "01/01/2026"}});
  // 24019, the item stored with the classification T, comes out with TipoReg 1 and the plain item
  // with 0, so a reader can set the total apart.
  EXPECT_EQ(Rows(Cursor(*rn, "cdsDebitos"), {"Descr", "Valor", "TipoReg"}),
            (std::vector<String>{"Por saídas|360|0", "Total dos débitos|360|1"}));
  // This quadro has no TipoReg: the RN cursors do not share one layout, and a reader may not
  // expect that column here.
  EXPECT_EQ(Names(Cursor(*rn, "cdsApuracao")), (std::vector<String>{"Descr", "Valor"}));
  EXPECT_EQ(Rows(Cursor(*rn, "cdsApuracao"), {"Descr", "Valor"}), (std::vector<String>{"Saldo devedor|120"}));
  EXPECT_TRUE(Cursor(*rn, "cdsCreditos")->IsEmpty());
  // The sales have a layout of their own, in which the ICMS is debited and the ST is split between
  // the state and the others.
  EXPECT_EQ(Names(Cursor(*rn, "cdsSaidas")),
            (std::vector<String>{"TipoReg", "CFOP", "Natureza", "ValorContabil", "BaseCalculo", "ICMSDebitado",
                                 "Estado", "OutrasUF", "Isentas", "Outras", "ICMSSubs.Estado", "ICMSSubs.OutrasUF"}));
  // The dates of the assessed period come with each debit, beside its due date.
  EXPECT_EQ(Rows(Cursor(*rn, "cdsDebitosEst"),
                 {"DataInicial", "DataFinal", "DataVencimento", "CodigoImposto", "ValorDebito"}),
            (std::vector<String>{"01/01/2026|31/01/2026|10/02/2026|1|130"}));

  // The form's lines under its titles, details unnumbered.
  auto ce = Module("TnFisDPGerarICMSCE");
  Executar(*ce, {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "9"}, {"pDataInicial", "01/01/2026"}});
  // SEQ is the line of the form, the code less 26000: 26005 gives 5 and 26011 gives 11, with gaps
  // where nothing is stored. The detail has TIPOREG 2 and the number of the line it belongs to.
  // Titles have TIPOREG 1 and neither number nor amount.
  EXPECT_EQ(Rows(Cursor(*ce, "cdsImposto"), {"TIPOREG", "SEQ", "DESCRICAO", "VALOR"}),
            (std::vector<String>{"1||DÉBITO DO IMPOSTO|", "0|1|Por saídas|360", "0|2|Outros débitos|10",
                                 "2|2|Estorno de crédito de 2025|10", "1||CRÉDITO DO IMPOSTO|", "0|5|Por entradas|240",
                                 "1||APURAÇÃO DOS SALDOS|", "0|11|Saldo devedor|130"}));
  // The two rates of 1102 once more, now with the base: 800 + 500 = 1300. Only the first row is
  // compared, as the rest of the movement is covered by the other modules.
  EXPECT_EQ(Rows(Cursor(*ce, "cdsEntradas"), {"TIPOREG", "CODIGOCFOP", "BASECALCULOICMS", "VALORICMS"}).front(),
            "0|1102|1300|204");
  // No debit in the data is marked CE; those of RN and PB must not be taken for it.
  EXPECT_TRUE(Cursor(*ce, "cdsDebito")->IsEmpty());
}

// --- The modules of the PE book ---

// The two PE models read the same documents: SEF II shows the CFOPs as its form does, each its own item ranges
// (an item of the other model's range stays out); the codes ordered as text, a code with a complement among those
// of its first digit; only the entries close each first digit with a subtotal row.
TEST_P(AsmModules, MovementAndQuadrosOfThePEModules) {
  // The shared movement first; the insert after it adds one more entry of the same establishment,
  // with a CFOP of seven digits.
  db->Exec(kMovimento);
  db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('PE', 'Pernambuco', '1');
insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB,
  DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values
  (1, 7, 1102001, 1, 18, 9, '2026-01-22', 50, 50, 9, 0, 0, 0);
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (14007, 'Por saídas'), (14030, 'Outros Créditos'),
  (14060, 'Saldo devedor'), (14080, 'ICMS a recolher'), (35000, 'Por saídas'), (35050, 'Outros Créditos'),
  (35290, 'Anexo');
insert into TOTALICMSPE values (1, 9, '2026-01-01', 0, 14007, null, 360), (1, 9, '2026-01-01', 0, 14030, null, 5),
  (1, 9, '2026-01-01', 0, 14060, null, 355), (1, 9, '2026-01-01', 0, 14080, null, 355),
  (1, 9, '2026-01-01', 0, 35000, null, 360), (1, 9, '2026-01-01', 0, 35050, null, 7),
  (1, 9, '2026-01-01', 1000, 35290, 'Anexo', 1);
insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, ORIGEMDADO,
  CHAVEORIGEM, FORMADEBITO, VALORDEBITO) values (1, 9, '2026-01-31', 1, 1, 1, 1, 'PE', 1, 355);
)");
  // One period for both models, so that any difference between their results comes from the
  // models.
  const std::initializer_list<std::pair<const char*, const char*>> janeiro = {
      {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "9"}, {"pDataInicial", "01/01/2026"}};
  const std::initializer_list<const char*> movimento = {"TipoReg", "CFOP", "Natureza", "ValorContabil"};
  auto sef1 = Module("TnFisDPGerarICMSPE");
  Executar(*sef1, janeiro);
  // Here TipoReg comes after the amounts and not first as in PB and RN, which is why the rows
  // below are read by name.
  EXPECT_EQ(Names(Cursor(*sef1, "cdsEntradas")),
            (std::vector<String>{"CFOP", "Natureza", "ValorContabil", "BaseCalculo", "ICMSCreditado", "Isentas",
                                 "Outras", "TipoReg", "ICMSSubs.Fonte", "ICMSSubs.Entradas"}));
  // As numbers 1102001 would come after 3102; as text it follows 1102 and counts in the first
  // digit 1, whose subtotal is 1600 + 50 = 1650.
  EXPECT_EQ(Rows(Cursor(*sef1, "cdsEntradas"), movimento),
            (std::vector<String>{"0|1102|Compra para comercialização|1600", "0|1102001||50", "1|1000||1650",
                                 "0|2102|Compra de outro estado|300", "1|2000||300", "0|3102||700", "1|3000||700"}));
  // A single row: the sales of this module have no subtotal, unlike those of PB.
  EXPECT_EQ(Rows(Cursor(*sef1, "cdsSaidas"), {"TipoReg", "CFOP", "ICMSDebitado"}), (std::vector<String>{"0|5102|360"}));
  const std::initializer_list<const char*> quadro = {"Descr", "Valor"};
  EXPECT_EQ(Rows(Cursor(*sef1, "cdsDebitos"), quadro), (std::vector<String>{"Por saídas|360"}));
  // This item exists for both models with the same description, 5 under 14030 and 7 under 35050.
  // The amount tells which of the ranges was read.
  EXPECT_EQ(Rows(Cursor(*sef1, "cdsCreditos"), quadro), (std::vector<String>{"Outros Créditos|5"}));
  EXPECT_EQ(Rows(Cursor(*sef1, "cdsApuracao"), quadro), (std::vector<String>{"Saldo devedor|355"}));
  EXPECT_EQ(Rows(Cursor(*sef1, "cdsObrigacoes"), quadro), (std::vector<String>{"ICMS a recolher|355"}));
  EXPECT_EQ(Rows(Cursor(*sef1, "cdsDebitosEst"),
                 {"DataInicial", "DataFinal", "DataVencimento", "CodigoImposto", "ValorDebito"}),
            (std::vector<String>{"01/01/2026|31/01/2026|10/02/2026|1|355"}));
  // The one row of this kind has code 35290, which belongs to the other model.
  EXPECT_TRUE(Cursor(*sef1, "cdsContrib")->IsEmpty());

  auto sef2 = Module("TnFisDPGerarICMSPESEFII");
  Executar(*sef2, janeiro);
  // The point is set before the last three digits: 1102 becomes 1.102 and 1102001 becomes
  // 1102.001. The codes of the subtotal rows stay without one.
  EXPECT_EQ(Rows(Cursor(*sef2, "cdsEntradas"), {"CFOP"}),
            (std::vector<String>{"1.102", "1102.001", "1000", "2.102", "2000", "3.102", "3000"}));
  EXPECT_EQ(Rows(Cursor(*sef2, "cdsDebitos"), quadro), (std::vector<String>{"Por saídas|360"}));
  // The 7 of code 35050, against the 5 the first model read from the same table and month.
  EXPECT_EQ(Rows(Cursor(*sef2, "cdsCreditos"), quadro), (std::vector<String>{"Outros Créditos|7"}));
  // The balances stored, 14060 and 14080, are of the first model, so this quadro is empty although
  // the table has balances for the month.
  EXPECT_TRUE(Cursor(*sef2, "cdsApuracao")->IsEmpty());
  // A row of SEQ 1000, which the state summaries above leave out, is wanted here.
  EXPECT_EQ(Rows(Cursor(*sef2, "cdsContrib"), {"Codigo", "Texto", "Valor"}), (std::vector<String>{"35290|Anexo|1"}));
}

// A result cursor its reader frees leaves the module: the next run makes a new one, and freeing the module
// afterwards frees each cursor once (the books free the cursors they hold before the modules).
TEST_P(AsmModules, AResultFreedByItsReaderLeavesTheModule) {
  db->Exec(kMovimento);
  // PE is not among the states of kData, and the module refers to its state.
  db->Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('PE', 'Pernambuco', '1')");
  auto m = Module("TnFisDPGerarICMSPE");
  const std::initializer_list<std::pair<const char*, const char*>> janeiro = {
      {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "9"}, {"pDataInicial", "01/01/2026"}};
  Executar(*m, janeiro);
  // Taken after a run, when the result cursors exist; the later counts are compared with it.
  const int componentes = m->ComponentCount();
  // Freed directly and while the module is alive, as a reader would do. Each cursor has to leave
  // the component list as it is destroyed, or the module would keep a dangling pointer.
  delete Cursor(*m, "cdsSaidas");
  delete Cursor(*m, "cdsEntradas");
  EXPECT_EQ(m->ComponentCount(), componentes - 2);
  // The name is free again as well, so the next run can create a cursor under it.
  EXPECT_EQ(m->FindComponent("cdsSaidas"), nullptr);
  Executar(*m, janeiro);
  // Back to the same number: the two freed cursors were made again and none of the others twice.
  EXPECT_EQ(m->ComponentCount(), componentes);
  // The new cursor is filled like the first one and is not merely present.
  EXPECT_EQ(Rows(Cursor(*m, "cdsSaidas"), {"CFOP", "ICMSDebitado"}), (std::vector<String>{"5102|360"}));
  // One cursor is freed by the reader and the others are left to the module, so both ways of
  // freeing meet in the reset below. A cursor freed twice would show up there.
  delete Cursor(*m, "cdsSaidas");
  m.reset();
}

// Each test runs once for each backend, and the parameter is what SetUp passes on to create the
// database. The expected rows are the same for both, so a query has to give the same order, nulls
// and types on either.
INSTANTIATE_TEST_SUITE_P(Backends, AsmModules, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);
