// Tests of the federal modules on a fixture database: the declared cursors as the closing map reads them (columns
// and their order, the amounts of each month, quarter or IPI sub-period, the sheet of each pass), the company, SCP
// and per-establishment scopes, the amounts delivered as text, the contribution's data-set handle and the withheld
// taxes of the documents.
#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Handles.h"
#include "host/data/Nutil.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/internal/TestDatabase.h"

namespace {

// Loaded afresh for each test, so a row added here can shift the expected lines of several tests.
// Many rows are decoys that a filter has to drop: the 999 of establishment 3 (marked as SCP) must
// stay out of the company's M300, the 999 of establishment 2 out of the IPI of establishment 1,
// and the 900 of sheet 16A out of the first DACON pass. The text runs on both backends, so it has
// to keep to SQL that SQLite and PostgreSQL both accept.
const char* const kData = R"(
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, DATAINICIOATIV, DATAENCERATIV,
  SIGLAESTADO, CODIGOMUNIC, SOCIEDADECONTAPARTICIPACAO) values
  (1, 1, 'MATRIZ', 'Matriz SP', 2, '2000-01-01', '2100-12-31', 'SP', 1, '0'),
  (1, 2, 'LOJA', 'Loja Centro', 2, '2000-01-01', '2100-12-31', 'SP', 1, null),
  (1, 3, 'SCP', 'SCP Obras', 2, '2000-01-01', '2100-12-31', 'SP', 1, '1');
insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, DESCRICAO,
  VALOR1, VALOR2, VALOR3, VALOR4, VALORTEXTO, TIPO) values
  (1, 1, 32, '06A', '2026-01-01', 1, 1, 'Bens para revenda', 100, 10, 1, null, null, 0),
  (1, 1, 32, '06A', '2026-02-01', 1, 1, 'Bens para revenda', 200, null, 2, null, null, 0),
  (1, 1, 32, '06A', '2026-02-01', 2, 2, 'Energia elétrica', 50, 0, 0, null, null, 0),
  (1, 1, 32, '16A', '2026-02-01', 1, 1, 'Bens para revenda', 900, 90, 9, null, null, 0),
  (1, 1, 32, '08A', '2026-02-01', 1, 1, 'Receita cumulativa', 1000, 1000, 6.5, null, null, 0),
  (1, 1, 32, '09A', '2026-02-01', 1, 1, 'Combustíveis', 500, 400, 5.08, 20.32, null, 0),
  (1, 1, 32, '14', '2026-02-01', 1, 1, 'Saldo anterior', 7, null, null, null, null, 0),
  (1, 1, 32, '14', '2026-02-01', 2, 2, 'Créditos do mês', null, null, null, null, null, 2),
  (1, 1, 32, '13', '2026-02-01', 1, 1, 'Aquisições - tributadas', 33, null, null, null, '01/2026', 2),
  (1, 1, 30, 'APURACAO', '2026-02-01', 1, 1, 'Receita bruta', null, null, null, null, null, 1),
  (1, 1, 30, 'APURACAO', '2026-01-01', 2, 2, 'Vendas', 100, null, null, null, null, 0),
  (1, 1, 30, 'APURACAO', '2026-02-01', 2, 2, 'Vendas', 150, null, null, null, null, 0),
  (1, 2, 30, 'APURACAO', '2026-02-01', 2, 2, 'Vendas', 50, null, null, null, null, 0),
  (1, 1, 33, 'APURACAO', '2026-02-01', 1, 1, 'Anexo I', 8000, 320, 4, null, null, 0),
  (1, 1, 39, 'PIS', '2026-02-01', 1, 1, 'PIS devido', 65, null, null, null, null, 0),
  (1, 1, 40, 'IRPJ', '2026-03-01', 1, 1, 'IRPJ devido', 1500, null, null, null, null, 0),
  (1, 1, 50, 'M300', '2026-01-01', 1, 1, 'Adições', 10, null, null, null, '2', 0),
  (1, 1, 50, 'M300', '2026-03-01', 1, 1, 'Adições', 30, null, null, null, '2', 0),
  (1, 3, 50, 'M300', '2026-03-01', 1, 1, 'Adições', 999, null, null, null, '2', 0),
  (1, 1, 51, 'CONSOLIDACAO', '2026-02-01', 1, 1, 'Contribuição apurada', 1234.5, 5686, null, null, null, 1),
  (1, 1, 51, 'CONSOLIDACAO', '2026-02-01', 2, 2, 'Retenções', null, null, null, null, null, 0),
  (1, 1, 34, '21', '2026-02-01', 1, 1, 'Entradas do estado', 10, 20, 1.5, null, null, 0),
  (1, 2, 34, '21', '2026-02-01', 1, 1, 'Entradas do estado', 30, 40, 3, null, null, 0),
  (1, 1, 34, '11', '2026-02-01', 1, 1, 'Imposto por estimativa', 77, null, null, null, null, 0),
  (1, 1, 45, 'APURACAO', '2026-02-01', 1, 1001, 'Fabricação de ferragens', 10000, 9000, 135, null, null, 0);
insert into RETENCAOFONTEEFD (CODIGOEMPRESA, TIPOIMPOSTO, DATALCTOFIS, SEQ, INDNATRET, PRRECRET, TIPODEBITO, VLRETAPU,
  VLRETDED, VLRETPER, VLRETDCOMP, SLDRET) values
  (1, 24, '2026-02-10', 1, '01', '022026', 'Não cumulativo', 65, 40, 0, 0, 25),
  (1, 25, '2026-02-10', 1, '03', '022026', 'Cumulativo', 300, 300, 0, 0, 0);
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (420, 'Por saídas'), (432, 'Saldo devedor');
insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI, PERIODOAPUIPI) values
  (1, 1, '2026-02-01', 1, 1, 1);
insert into TOTALIPI (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, CODIGOOPERACAOFIS, VALORTOTAL) values
  (1, 1, '2026-01-01', 420, 5), (1, 1, '2026-02-01', 420, 100), (1, 1, '2026-02-11', 420, 110),
  (1, 1, '2026-02-21', 432, 40), (1, 2, '2026-02-01', 420, 999);
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO) values
  (7, 'CONSULTORIA ALFA LTDA', 2, '0', '0', 'SP'), (8, 'PREFEITURA DE SAO PAULO', 2, '0', '0', 'SP');
insert into LCTOFISENTRETIDO (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, CODIGOESTAB, DATALCTOFIS, NUMERONF, ESPECIENF,
  SERIENF, CODIGOPESSOA, VALORCONTABIL, VALORISSQN, VALORIRRF, VALORPIS, VALORCOFINS, VALORCSLL) values
  (1, 501, 1, '2026-02-05', 77, 'NFS', '1', 7, 10000, 200, 150, 65, 300, 100),
  (1, 502, 1, '2026-03-05', 78, 'NFS', '1', 7, 500, null, 7.5, 0, 0, 0);
insert into LCTOFISENTRETIDODEBITOFED (CODIGOEMPRESA, CODIGOESTAB, CHAVELCTOFISENTRETIDO, TIPOIMPOSTO, CHAVEDEBITOFED)
  values (1, 1, 501, 20, 1);
insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF,
  ESPECIENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values (1, 900, 1, 8, 'SP', '2026-02-07', 4455, 'NFE', '0', 2000, '0');
insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB,
  DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values
  (1, 900, 5102, 1, 18, 1, '2026-02-07', 1500, 1500, 270, 0, 0, 0),
  (1, 900, 5102, 1, 12, 1, '2026-02-07', 500, 500, 60, 0, 0, 0);
insert into LCTOFISSAIPISCOFINS (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, CODIGOESTAB, DATALCTOFIS, CSTPIS, BASEPIS,
  ALIQPIS, VALORPIS, CSTCOFINS, BASECOFINS, ALIQCOFINS, VALORCOFINS) values
  (1, 900, 5102, 1, '2026-02-07', '1', 2000, 1.65, 33, '1', 2000, 7.6, 152);
insert into LCTOFISSAIRETIDO (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, DATALCTOFIS, VALORPIS, SITUACAOPIS) values
  (1, 900, 1, '2026-02-07', 13, 1);
)";

// Makes the module from its class name at run time, so a misspelt name shows only when the test
// runs. The result owns the module; the pointers Cursor hands out do not own anything and must not
// be used once it is gone.
std::unique_ptr<TnDMPowerParam> Modulo(const char* name) {
  return std::unique_ptr<TnDMPowerParam>(As<TnDMPowerParam>(Nutilform::CriarDMNovo(name, nullptr)));
}

// Gives null both when the module has no component of that name and when the component is of
// another type. The DIPJ test relies on this to show that a cursor has not been made yet; the
// other callers use the result unchecked, so a renamed cursor crashes the test instead of failing
// an expectation.
TnClientDataSet* Cursor(TnDMPowerParam& m, const String& name) {
  return dynamic_cast<TnClientDataSet*>(m.FindComponent(name));
}

// Sets only the parameters listed and then runs the module. The rest keep the values of the
// previous run, which is why later calls in a test name just what changes, and why the order of
// the calls matters. Values go in as text, dates as day/month/year.
void Executar(TnDMPowerParam& m, std::initializer_list<std::pair<const char*, const char*>> values) {
  for (const auto& [name, value] : values) m.Params()->Param(name)->SetValue(value);
  m.Executar();
}

// Turns the rows into text, the fields joined by bars, so one comparison covers order, content and
// number of rows. A null shows as nothing between two bars, while a stored zero shows as 0.
// Numbers come with a decimal comma, 5.08 as 5,08. The data set is left at its end, so a caller
// that needs a current row must call First again.
std::vector<String> Linhas(TnClientDataSet* ds) {
  std::vector<String> out;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    String line;
    for (int i = 0; i < ds->FieldCount(); ++i) line += (i ? "|" : "") + ds->Fields(i)->AsString();
    out.push_back(line);
  }
  return out;
}

// Reads the columns only, so it works on an empty data set too. The children of an object column
// are listed by their full name, as in Jan2026.Tributada, and the object column itself does not
// appear.
std::vector<String> Nomes(TnClientDataSet* ds) {
  std::vector<String> out;
  for (int i = 0; i < ds->FieldCount(); ++i) out.push_back(ds->Fields(i)->FieldName());
  return out;
}

using Lista = std::vector<String>;

// The parameter is the name of the backend. The database is a member of the fixture while the
// modules are locals of the test body, so a module is destroyed before the database it reads.
class FedModules : public testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    db = fixture::TestDatabase::CreateWithSchema(GetParam());
    // A null database means that the backend has no server here. The skip leaves SetUp at once, so
    // the rows are not loaded through a null pointer and the test body does not run.
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set: no PostgreSQL server for this test";
    db->Exec(kData);
  }
  std::unique_ptr<fixture::TestDatabase> db;
};

}  // namespace

// The DACON sheets: each pass reads its own sheet into the same cursors, every month of the range has its object
// column, a month without a value stays null, and a sheet the pass has not is empty.
TEST_P(FedModules, DaconSheetsByPassAndMonth) {
  auto m = Modulo("TnFisDPGerarLRDACON");
  Executar(*m, {{"pCodigoEmpresa", "1"},
                {"pCompetenciaIni", "01/01/2026"},
                {"pCompetenciaFim", "28/02/2026"},
                {"pTipoImposto", "1"}});
  TnClientDataSet* ds = Cursor(*m, "cdsFicha06A");
  EXPECT_EQ(Nomes(ds),
            (Lista{"DISCRIMINACAO", "SEQUENCIA", "Jan2026.Tributada", "Jan2026.NaoTributada", "Jan2026.Exportacao",
                   "Fev2026.Tributada", "Fev2026.NaoTributada", "Fev2026.Exportacao"}));
  // January has only the first line (100, 10, 1), so the second line has three blanks there before
  // February's 50, 0, 0. The null VALOR2 of February stays blank between 200 and 2, whereas the
  // stored zeros are kept as 0.
  EXPECT_EQ(Linhas(ds), (Lista{"Bens para revenda|1|100|10|1|200||2", "Energia elétrica|2||||50|0|0"}));
  // The month is a parent field of object type, and its amounts are the children reached with a
  // dot.
  EXPECT_EQ(ds->FieldByName("Fev2026")->DataType(), ftADT);
  // This sheet has four amounts a month and no sequence column: four blanks for January, then the
  // four values of February.
  EXPECT_EQ(Linhas(Cursor(*m, "cdsFicha09A")), (Lista{"Combustíveis|||||500|400|5,08|20,32"}));
  // The order of this sheet comes from an index on SEQ set on the cursor itself, so it is checked
  // apart from the rows.
  EXPECT_EQ(Cursor(*m, "cdsFicha14")->GetIndexFieldNames(), "SEQ");
  EXPECT_EQ(Linhas(Cursor(*m, "cdsFicha14")), (Lista{"1|Saldo anterior|0||7", "2|Créditos do mês|2||"}));
  // There is no column per month here: the first field is the VALORTEXTO of the row, not its
  // DATATOTAL of February. The word Importação is in no column of the inserted row, whose TIPO is
  // 2, so it is supplied when the sheet is read.
  EXPECT_EQ(Linhas(Cursor(*m, "cdsFicha13")), (Lista{"01/2026|Importação|Aquisições - tributadas|33"}));
  EXPECT_TRUE(Cursor(*m, "cdsFicha18A")->IsEmpty());

  // The company and the final month are kept from the first run; only the start of the range and
  // the pass change.
  Executar(*m, {{"pCompetenciaIni", "01/02/2026"}, {"pTipoImposto", "2"}});
  // The second pass must refill the same object, because a holder of the pointer, such as ds here,
  // goes on using it. Its columns are rebuilt as well: with the range now starting in February,
  // the January ones are gone.
  EXPECT_EQ(Cursor(*m, "cdsFicha06A"), ds);
  // In the second pass the cursor named after sheet 06A carries the rows stored under sheet 16A.
  EXPECT_EQ(Linhas(ds), (Lista{"Bens para revenda|1|900|90|9"}));
  // The fixture does have a row for sheet 08A, so the cursor is empty because of the pass and not
  // for want of data.
  EXPECT_TRUE(Cursor(*m, "cdsFicha08A")->IsEmpty());
}

// The withheld-at-source cursor of each pass, its nature of withholding a coded field with the EFD's list.
TEST_P(FedModules, WithheldAtSourceWithTheNatureList) {
  for (const char* classe : {"TnFisDPGerarLRDACON", "TnFisDPGerarLPDACON"}) {
    auto m = Modulo(classe);
    Executar(*m, {{"pCodigoEmpresa", "1"},
                  {"pCompetenciaIni", "01/02/2026"},
                  {"pCompetenciaFim", "28/02/2026"},
                  {"pTipoImposto", "2"}});
    TnClientDataSet* ds = Cursor(*m, "cdsRetidosNaFonte");
    // The second pass takes the row of tax 25 and leaves out that of tax 24, dated the same day.
    // The nature still reads as its code 03: the list goes with the field and does not replace its
    // text.
    EXPECT_EQ(Linhas(ds), (Lista{"10/02/2026|03|022026|Cumulativo|300|300|0|0|0"})) << classe;
    auto lista = Nutil::PegarDefinicao(ds->FieldByName("IndNatRet"));
    ASSERT_EQ(lista->Count(), 6);
    EXPECT_EQ(lista->Values("03"), "Retenção por Pessoas Jurídicas de Direito Privado");
    // A copy keeps the list.
    std::unique_ptr<TnClientDataSet> copia(ds->CloneCursor(false));
    // The list is looked up again from the field of the copy, so it has to travel with the field
    // definition and not hang on the original object.
    EXPECT_EQ(Nutil::PegarDefinicao(copia->FieldByName("IndNatRet"))->Count(), 6);
  }
}

// Statements summed over the range by line, headings without a sequence; the Simples Nacional's month objects.
TEST_P(FedModules, StatementsOverTheRange) {
  auto s = Modulo("TnFisDPGerarSimplesFederal");
  Executar(*s, {{"pCodigoEmpresa", "1"}, {"pCompetenciaIni", "01/01/2026"}, {"pCompetenciaFim", "28/02/2026"}});
  EXPECT_EQ(Nomes(Cursor(*s, "cdsDados")),
            (Lista{"SEQ", "DESCRICAO", "CODIGO", "CLASSIF", "CODIGOESTAB", "Jan2026", "Fev2026", "VALOR"}));
  // February adds the two establishments, 150 + 50 = 200, and VALOR adds the months, 100 + 200 =
  // 300. As the lines are sums over establishments, CODIGOESTAB is 0. The heading is the row with
  // TIPO 1: its SEQ is blanked and its amounts stay null.
  EXPECT_EQ(Linhas(Cursor(*s, "cdsDados")),
            (Lista{"|Receita bruta|1|APURACAO|0|||", "2|Vendas|2|APURACAO|0|100|200|300"}));
  EXPECT_EQ(Cursor(*s, "cdsDados")->FieldByName("Fev2026")->DisplayLabel(), "Fev/2026");
  EXPECT_EQ(Cursor(*s, "cdsDados")->FieldByName("VALOR")->DisplayLabel(), "Acumulado");
  // The calculation of the year: its own sheet, the line numbers as stored, by establishment.
  db->Exec(R"(
insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, DESCRICAO,
  VALOR1, VALOR2, VALOR3, VALOR4, VALORTEXTO, TIPO) values
  (1, 1, 30, 'CALCULO', '2026-01-01', 1, 101, 'Matriz - 5.102 Venda', 70, null, null, null, '01.1', 3),
  (1, 2, 30, 'CALCULO', '2026-02-01', 1, 101, 'Filial - 5.102 Venda', 30, null, null, null, '01.1', 3);
)");
  // Picks the sheet that the next run reads. The parameter stays set on this module, so a later
  // run would read CALCULO again unless it is changed back.
  s->Params()->Param("pQuadro")->SetValue("CALCULO");
  Executar(*s, {{"pCodigoEmpresa", "1"}, {"pCompetenciaIni", "01/01/2026"}, {"pCompetenciaFim", "28/02/2026"}});
  // Here SEQ is the VALORTEXTO of the row (01.1) and not its SEQ column. The two rows share both
  // the line number and the code 101, yet they are not added together: each keeps its
  // establishment, with 70 in January for one and 30 in February for the other.
  EXPECT_EQ(Linhas(Cursor(*s, "cdsDados")), (Lista{"01.1|Filial - 5.102 Venda|101|CALCULO|2||30|30",
                                                   "01.1|Matriz - 5.102 Venda|101|CALCULO|1|70||70"}));

  auto ss = Modulo("TnFisDPGerarSSimplesFederal");
  // This module names its range pCompetInicial and pCompetFinal, unlike the one above.
  Executar(*ss, {{"pCodigoEmpresa", "1"}, {"pCompetInicial", "01/02/2026"}, {"pCompetFinal", "28/02/2026"}});
  TnClientDataSet* ds = Cursor(*ss, "cdsDados");
  EXPECT_EQ(Nomes(ds), (Lista{"SEQ", "DESCRICAO", "TIPO", "CODIGOOPERACAOFIS", "Fev2026.Base", "Fev2026.Simples",
                              "Fev2026.Aliquota"}));
  // VALOR1, VALOR2 and VALOR3 land in Base, Simples and Aliquota in that order: 4% of 8000 is 320.
  EXPECT_EQ(Linhas(ds), (Lista{"1|Anexo I|0|1|8000|320|4"}));

  // One module per presumed-profit tax, chosen when it is made.
  auto irpj = Modulo("TnFisDPGerarLucroPresumido");
  // The parameter has its own numbering: 3 selects the rows stored with TIPOIMPOSTO 40. It must be
  // set before the run, which reads it to choose the tax.
  irpj->Params()->Param("pTipoImposto")->SetAsInteger(3);
  Executar(*irpj, {{"pCodigoEmpresa", "1"}, {"pCompetenciaIni", "01/01/2026"}, {"pCompetenciaFim", "31/03/2026"}});
  // The range gives a single amount and no month columns. The row is dated March, so the range has
  // to reach the end of the quarter to find it.
  EXPECT_EQ(Linhas(Cursor(*irpj, "cdsDados")), (Lista{"1|IRPJ devido|1|1500"}));
}

// The Simples Nacional's window: twelve months before the first competence, oldest first, each with its revenue
// (2686) and payroll (2687), fresh after a report edited it; detail lines only when asked; the access code.
TEST_P(FedModules, SimplesNacionalMonthsBeforeAndAccessCode) {
  db->Exec(R"(
insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, DESCRICAO,
  VALOR1, VALOR2, VALOR3, VALOR4, VALORTEXTO, TIPO) values
  (1, 1, 33, 'APURACAO', '2025-01-01', 90, 2686, 'Receita bruta do mês', null, 4000, null, null, null, 0),
  (1, 1, 33, 'APURACAO', '2025-03-01', 90, 2686, 'Receita bruta do mês', null, 5000, null, null, null, 0),
  (1, 2, 33, 'APURACAO', '2025-03-01', 90, 2686, 'Receita bruta do mês', null, 250, null, null, null, 0),
  (1, 1, 33, 'APURACAO', '2025-03-01', 91, 2687, 'Folha de salários do mês', null, 1200, null, null, null, 0),
  (1, 1, 33, 'APURACAO', '2026-01-01', 90, 2686, 'Receita bruta do mês', null, 7000, null, null, null, 0),
  (1, 1, 33, 'APURACAO', '2026-02-01', 2, 2, 'Anexo I - loja', 3000, 120, 4, null, null, 3);
insert into CFGEMPRESAFIS (CODIGOEMPRESA, CODIGOACESSOSN) values (1, '123456789012');
)");
  auto m = Modulo("TnFisDPGerarSSimplesFederal");
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCompetInicial", "01/02/2026"}, {"pCompetFinal", "28/02/2026"}});
  TnClientDataSet* meses = Cursor(*m, "cdsMesesAnteriores");
  // With February 2026 as the first competence the window runs from February 2025 to January 2026,
  // so the 4000 of January 2025 falls just outside it. March adds both establishments, 5000 + 250
  // = 5250, with the payroll of 1200 beside it. A month without rows gives 0 and not a null.
  const Lista janela{"Fev2025|0|0", "Mar2025|5250|1200", "Abr2025|0|0", "Mai2025|0|0", "Jun2025|0|0", "Jul2025|0|0",
                     "Ago2025|0|0", "Set2025|0|0",       "Out2025|0|0", "Nov2025|0|0", "Dez2025|0|0", "Jan2026|7000|0"};
  EXPECT_EQ(Linhas(meses), janela);
  EXPECT_EQ(Linhas(Cursor(*m, "cdsCodigoAcesso")), (Lista{"123456789012"}));
  const Lista semDetalhe = Linhas(Cursor(*m, "cdsDados"));
  // The detail line is the row with TIPO 3. It lies in the same month and sheet but is absent, as
  // pDetalhar has not been set yet.
  EXPECT_EQ(semDetalhe, (Lista{"1|Anexo I|0|1|8000|320|4"}));

  // Spoils the cursor as a report might, dropping the oldest month and adding a foreign one. The
  // next run has to rebuild all twelve rows; if it kept or merged the old ones, the comparison
  // with janela would fail.
  meses->First();
  meses->Delete();
  meses->AppendRecord({"Fev2026", 1.0, 2.0});
  Executar(*m, {{"pDetalhar", "1"}});
  EXPECT_EQ(Linhas(Cursor(*m, "cdsMesesAnteriores")), janela);
  EXPECT_EQ(Linhas(Cursor(*m, "cdsDados")), (Lista{"1|Anexo I|0|1|8000|320|4", "2|Anexo I - loja|3|2|3000|120|4"}));

  // Without a code of its own the company's cursor is empty.
  Executar(*m, {{"pCodigoEmpresa", "2"}});
  EXPECT_TRUE(Cursor(*m, "cdsCodigoAcesso")->IsEmpty());
}

// ECF registers: a column per month and per quarter; without an SCP the SCP establishment is left out, with it
// only the SCP counts.
TEST_P(FedModules, EcfRegistersMonthQuarterAndScp) {
  auto m = Modulo("TnFisDPGerarECFLucroReal");
  Executar(*m, {{"pCodigoEmpresa", "1"},
                {"pCompetenciaInicial", "01/01/2026"},
                {"pCompetenciaFinal", "31/03/2026"},
                {"pCodigoEstabSCP", ""}});
  TnClientDataSet* ds = Cursor(*m, "cdsM300");
  // The quarter's column comes right after its three months, and the month columns are plain
  // fields here, not object fields.
  EXPECT_EQ(Nomes(ds),
            (Lista{"CODIGOLANCAMENTO", "DESCRICAO", "TipoReg", "Jan2026", "Fev2026", "Mar2026", "1Tri2026"}));
  // The quarter is 10 + 30 = 40, with February blank because it has no row. Had the SCP
  // establishment been counted, March would show 1029.
  EXPECT_EQ(Linhas(ds), (Lista{"2|Adições|0|10||30|40"}));
  EXPECT_TRUE(Cursor(*m, "cdsN670")->IsEmpty());
  // With an SCP given, the scope is that establishment alone: its 999 appears in March and in the
  // quarter, and the company's 10 and 30 are gone.
  Executar(*m, {{"pCodigoEstabSCP", "3"}});
  EXPECT_EQ(Linhas(ds), (Lista{"2|Adições|0|||999|999"}));
  // Set outside the helper so that the expectation covers the run and not the assignment. A text
  // that is not a number must raise an error instead of being read as no SCP.
  m->Params()->Param("pCodigoEstabSCP")->SetValue("x");
  EXPECT_ANY_THROW(m->Executar());
}

// The EFD-Contribuições of the month: amounts as their text; CST totals by CST and CFOP with the revenue of the
// document's ICMS lines of the CFOP, entries and exits apart.
TEST_P(FedModules, EfdContributionsTextAmountsAndCstTotals) {
  auto m = Modulo("TnFisDPGerarEFDContribuicoes");
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCompetenciaIni", "01/02/2026"}, {"pCodigoEstabSCP", ""}});
  // The first field is TIPO, not SEQ, which is why the second line shows 0. The amounts are
  // already formatted text, with a dot for thousands and two decimals, so 5686 reads 5.686,00
  // where a numeric field would give 5686.
  EXPECT_EQ(Linhas(Cursor(*m, "cdsConsContrib")), (Lista{"1|Contribuição apurada|1.234,50|5.686,00", "0|Retenções||"}));
  // The revenue is the sum of the two ICMS lines of the CFOP, 1500 + 500 = 2000. The PIS line must
  // still count once: joined directly to both ICMS lines, its base of 2000 and its tax of 33 would
  // double to 4000 and 66.
  EXPECT_EQ(Linhas(Cursor(*m, "cdsTotalCSTSaiPIS")), (Lista{"1|5102|2000|2000|33"}));
  EXPECT_EQ(Linhas(Cursor(*m, "cdsTotalCSTSaiCOFINS")), (Lista{"1|5102|2000|2000|152"}));
  EXPECT_TRUE(Cursor(*m, "cdsTotalCSTEntPIS")->IsEmpty());
  Executar(*m, {{"pCompetenciaIni", "01/03/2026"}});
  EXPECT_TRUE(Cursor(*m, "cdsConsContrib")->IsEmpty());
}

// The DIPJ's IPI sheets: one cursor per establishment, named by its nickname without blanks, in the third pass.
TEST_P(FedModules, DipjIpiSheetsPerEstablishment) {
  auto m = Modulo("TnFisDPGerarLADIPJ");
  Executar(*m, {{"pCodigoEmpresa", "1"},
                {"pCompetenciaIni", "01/02/2026"},
                {"pCompetenciaFim", "28/02/2026"},
                {"pTipoImposto", "1"}});
  EXPECT_EQ(Linhas(Cursor(*m, "cdsFicha11")), (Lista{"Imposto por estimativa|1|77"}));
  // The cursors per establishment do not exist before the third pass, so the lookup itself gives
  // null.
  EXPECT_EQ(Cursor(*m, "cdsFicha21LojaCentro"), nullptr);
  Executar(*m, {{"pTipoImposto", "3"}});
  EXPECT_EQ(Linhas(Cursor(*m, "cdsFicha21MatrizSP")), (Lista{"Entradas do estado|1|10|20|1,5"}));
  EXPECT_EQ(Linhas(Cursor(*m, "cdsFicha21LojaCentro")), (Lista{"Entradas do estado|1|30|40|3"}));
  // Sheet 22 has no rows in the fixture, yet its cursor is made. A reader can thus tell an empty
  // sheet from one whose pass has not run.
  EXPECT_TRUE(Cursor(*m, "cdsFicha22LojaCentro")->IsEmpty());
  EXPECT_TRUE(Cursor(*m, "cdsFicha11")->IsEmpty());
  // The fourth pass does not remove what the third one made: the cursor is still found under its
  // name but has lost its rows.
  Executar(*m, {{"pTipoImposto", "4"}});
  EXPECT_TRUE(Cursor(*m, "cdsFicha21LojaCentro")->IsEmpty());
}

// The IPI statement: a column per sub-period of the option in force in each month (ten days in February, the month
// before the option), its lines numbered, the establishment's own totals only.
TEST_P(FedModules, IpiSubPeriodsOfTheOption) {
  auto m = Modulo("TnFisDPGerarIPI");
  Executar(*m, {{"pCodigoEmpresa", "1"},
                {"pCodigoEstab", "1"},
                {"pCompetenciaIni", "01/01/2026"},
                {"pCompetenciaFim", "28/02/2026"}});
  TnClientDataSet* ds = Cursor(*m, "cdsDados");
  // The option starts on 1 February, so January, with none in force, gets one column for the whole
  // month, while February gets three.
  EXPECT_EQ(Nomes(ds), (Lista{"CODIGO", "SEQ", "DESCRICAO", "TIPO", "Jan2026", "1º Dec. Fev2026", "2º Dec. Fev2026",
                              "3º Dec. Fev2026"}));
  // A total goes to the sub-period that its date opens: the 1st, 11th and 21st of February give
  // 100, 110 and 40. SEQ numbers the lines of the result, since the inserted totals carry none,
  // and the description comes from OPERACAOFIS.
  EXPECT_EQ(Linhas(ds), (Lista{"420|1|Por saídas|0|5|100|110|", "432|2|Saldo devedor|0||||40"}));
  // The headings the statements print.
  EXPECT_EQ(ds->FieldByName("Jan2026")->DisplayLabel(), "Jan/2026");
  EXPECT_EQ(ds->FieldByName("3º Dec. Fev2026")->DisplayLabel(), "3º Dec. Fev/2026");
}

// The contribution's cursor reached through its handle, with the prefixed month columns; no row gives "0".
TEST_P(FedModules, ContributionCursorThroughItsHandle) {
  auto m = Modulo("TnFisDPGerarContPatronal");
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCompetenciaIni", "01/02/2026"}, {"pCompetenciaFim", "31/03/2026"}});
  // The output parameter holds the handle as decimal text, so it is converted to a number before
  // it is resolved to the data set.
  TnClientDataSet* ds = Handles::ResolveOrRaise(StrToInt(m->Param("pcdsContPatronal")));
  EXPECT_EQ(ds, Cursor(*m, "cdsContPatronal"));
  EXPECT_EQ(Nomes(ds), (Lista{"TIPO", "DESCRICAO", "CODIGOOPERACAOFIS", "ReceitaFev2026", "BASECALCULOFev2026",
                              "ValorImpostoFev2026", "AdicaoFev2026", "ExclusaoFev2026", "ReceitaOutrasFev2026",
                              "ReceitaMar2026", "BASECALCULOMar2026", "ValorImpostoMar2026", "AdicaoMar2026",
                              "ExclusaoMar2026", "ReceitaOutrasMar2026"}));
  // The nine blanks are the three adjustment columns of February, for which there is no
  // TOTALCONTPATRONAL row, and the six columns of March.
  EXPECT_EQ(Linhas(ds), (Lista{"0|Fabricação de ferragens|1001|10000|9000|135|||||||||"}));
  for (const char* saida : {"pcdsSaldos", "pcdsPercentuais", "pcdsProcessos"}) EXPECT_EQ(m->Param(saida), "0");
  Executar(*m, {{"pCompetenciaIni", "01/04/2026"}, {"pCompetenciaFim", "30/04/2026"}});
  // The cursor was filled by the run before, so the parameter has to be written again on each run;
  // a handle left over would point the caller at a data set with nothing for April.
  EXPECT_EQ(m->Param("pcdsContPatronal"), "0");
}

// The company's adjustments join their line (summed over the establishments' lines without doubling); the
// percentages, processes and balances each through their own handle, amounts per month.
TEST_P(FedModules, ContributionAdjustmentsPercentagesProcessesAndBalances) {
  db->Exec(R"(
insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, DESCRICAO,
  VALOR1, VALOR2, VALOR3, TIPO) values
  (1, 2, 45, 'APURACAO', '2026-02-01', 1, 1001, 'Fabricação de ferragens', 500, 450, 6.75, 0);
insert into TOTALCONTPATRONAL (CODIGOEMPRESA, DATATOTAL, TIPOREGISTRO, SEQ, CODIGOOPERACAOFIS, DESCRICAO, TIPO, ADICAO,
  EXCLUSAO, RECEITAOUTRAS, VALOR, PERCENTUAL, PROCESSOJUDADM, NUMEROPROC, CODIGOINDICSUSP, DECISAO, CODIGOATIVIDADE,
  VALORSUSPENSAO, SALDOANTERIOR, SALDOUTILIZADO, SALDOATUAL) values
  (1, '2026-02-01', 1, 1, 1001, 'Fabricação de ferragens', 0, 20, 300, 40, null, null, null, null, null, null, null,
   null, null, null, null),
  (1, '2026-02-01', 2, 1, 13050, 'Receita bruta total', null, null, null, null, 10500, null, null, null, null, null,
   null, null, null, null, null),
  (1, '2026-02-01', 2, 2, 13051, 'Receita das atividades', null, null, null, null, null, 95.24, null, null, null, null,
   null, null, null, null, null),
  (1, '2026-03-01', 2, 2, 13051, 'Receita das atividades', null, null, null, null, null, 90, null, null, null, null,
   null, null, null, null, null),
  (1, '2026-02-01', 3, 1, 0, null, null, null, null, null, null, null, 'Judicial', '0001234-56.2025.4.03.6100',
   '01', '04 - Liminar em mandado de segurança', '12345678', 77.5, null, null, null),
  (1, '2026-02-01', 4, 1, 0, 'Saldo de contribuição retida', null, null, null, null, null, null, null, null, null,
   null, null, null, 100, 60, 40),
  (1, '2026-04-01', 4, 1, 0, 'Saldo de contribuição retida', null, null, null, null, null, null, null, null, null,
   null, null, null, 40, 40, 0);
)");
  auto m = Modulo("TnFisDPGerarContPatronal");
  Executar(*m, {{"pCodigoEmpresa", "1"}, {"pCompetenciaIni", "01/02/2026"}, {"pCompetenciaFim", "31/03/2026"}});
  // The two establishments add up to 10000 + 500 = 10500, 9000 + 450 = 9450 and 135 + 6.75 =
  // 141.75. The adjustments are stored once for the company, so they stay 20, 300 and 40; joined
  // to each establishment's line before the sum they would become 40, 600 and 80.
  EXPECT_EQ(Linhas(m->OutputDataSet("pcdsContPatronal")),
            (Lista{"0|Fabricação de ferragens|1001|10500|9450|141,75|20|300|40||||||"}));
  TnClientDataSet* perc = m->OutputDataSet("pcdsPercentuais");
  // An assertion and not an expectation, because the lines below use the pointer.
  ASSERT_NE(perc, nullptr);
  EXPECT_EQ(Nomes(perc), (Lista{"Descricao", "CODIGOOPERACAO", "ValorFev2026", "PercentualFev2026", "ValorMar2026",
                                "PercentualMar2026"}));
  // Each line fills only its own kind of column: the total has an amount and no percentage, the
  // activities the reverse, and March has just the 90.
  EXPECT_EQ(Linhas(perc),
            (Lista{"Receita bruta total|13050|10500|||", "Receita das atividades|13051||95,24||90"}));
  EXPECT_EQ(Linhas(m->OutputDataSet("pcdsProcessos")),
            (Lista{"Judicial|0001234-56.2025.4.03.6100|01|04 - Liminar em mandado de segurança|12345678|77,5|"}));
  // The April balance lies beyond the range, so March stays blank instead of borrowing it.
  EXPECT_EQ(Linhas(m->OutputDataSet("pcdsSaldos")), (Lista{"Saldo de contribuição retida|100|60|40|||"}));
  EXPECT_EQ(m->OutputDataSet("pcdsSaldos"), Cursor(*m, "cdsSaldos"));
}

// Withheld taxes of the entries: every tax not yet assessed in a debit (the ISS too), or those assessed; the
// parties of the documents; the exits' withholdings when asked.
TEST_P(FedModules, WithheldTaxesOfTheDocuments) {
  auto m = Modulo("TnFisDPListarImpostoRetido");
  Executar(*m, {{"pLctoFisRetido", "0"},
                {"pDataInicial", "01/02/2026"},
                {"pDataFinal", "31/03/2026"},
                {"pCodigoEmpresa", "1"},
                {"pCodigoEstab", "1"}});
  TnClientDataSet* ds = Cursor(*m, "cdsDados");
  // One document gives a line for each tax withheld. The IRRF of 150 on document 501 is missing
  // because a debit is linked to it for tax 20; its other four taxes remain. On document 502 the
  // zero and null amounts give no line, which leaves the IRRF of 7.5. The entries are listed
  // although pEntrada has not been set.
  EXPECT_EQ(Linhas(ds), (Lista{"7|501|77|NFS|1|10000|05/02/2026|200|23|0|0||05/02/2026||",
                               "7|501|77|NFS|1|10000|05/02/2026|65|24|0|0||05/02/2026||",
                               "7|501|77|NFS|1|10000|05/02/2026|300|25|0|0||05/02/2026||",
                               "7|501|77|NFS|1|10000|05/02/2026|100|26|0|0||05/02/2026||",
                               "7|502|78|NFS|1|500|05/03/2026|7,5|20|0|0||05/03/2026||"}));
  EXPECT_EQ(Linhas(Cursor(*m, "cdsPessoa")), (Lista{"7|CONSULTORIA ALFA LTDA|SP|"}));
  Executar(*m, {{"pLctoFisRetido", "1"}});
  EXPECT_EQ(Linhas(ds), (Lista{"7|501|77|NFS|1|10000|05/02/2026|150|20|0|0||05/02/2026||"}));
  Executar(*m, {{"pLctoFisRetido", "0"}, {"pEntrada", "0"}, {"pSaida", "1"}});
  // The exit's party is now the only one in cdsPessoa, so that cursor follows the documents listed
  // and is refilled on each run.
  EXPECT_EQ(Linhas(ds), (Lista{"8|900|4455|NFE||2000|07/02/2026|13|24|0|0||07/02/2026||"}));
  EXPECT_EQ(Linhas(Cursor(*m, "cdsPessoa")), (Lista{"8|PREFEITURA DE SAO PAULO|SP|"}));

  // The revenue code: the assessing debit's, else the one recorded for the kind; the base and rate of the tax; the
  // IRPJ; a party list, refused when malformed.
  db->Exec(R"(
insert into IMPOSTORETIDO (TIPOIMPOSTO, CODIGOIMPOSTO, VARIACAOIMPOSTO) values (20, 1708, 2), (21, 6190, 1);
insert into DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, DATALCTOCTR,
  DATAFINAL, VALORDEBITO, FORMADEBITO) values (1, 1, 1, 1708, 1, '2026-02-01', '2026-02-28', 150, 2);
update PESSOA set INSCRFEDERAL = '07070707000107' where CODIGOPESSOA = 7;
update LCTOFISENTRETIDO set BASECALCULOIRRF = 500, ALIQIRRF = 1.5, BASECALCULOIRPJ = 500, ALIQIRPJ = 4.8,
  VALORIRPJ = 24 where CHAVELCTOFISENTRETIDO = 502;
)");
  Executar(*m, {{"pLctoFisRetido", "1"}, {"pEntrada", "1"}, {"pSaida", "0"}});
  // The debit and IMPOSTORETIDO have the same code 1708 but different variations, 1 and 2. The 1
  // shows that the debit's own code wins. The last two fields are blank as document 501 has no
  // base or rate recorded.
  EXPECT_EQ(Linhas(ds), (Lista{"7|501|77|NFS|1|10000|05/02/2026|150|20|1708|1|07070707000107|05/02/2026||"}));
  Executar(*m, {{"pLctoFisRetido", "0"}, {"pCodigoPessoa", "7"}, {"pDataInicial", "01/03/2026"}});
  // No debit is linked to document 502, so the variation is the 2 of IMPOSTORETIDO. Base and rate
  // belong to each tax: 500 at 1.5% gives 7.5 and 500 at 4.8% gives 24. The new start date drops
  // document 501.
  EXPECT_EQ(Linhas(ds), (Lista{"7|502|78|NFS|1|500|05/03/2026|7,5|20|1708|2|07070707000107|05/03/2026|500|1,5",
                               "7|502|78|NFS|1|500|05/03/2026|24|21|6190|1|07070707000107|05/03/2026|500|4,8"}));
  // Party 8 appears only on an exit, and pEntrada and pSaida still hold the values of the earlier
  // run, so nothing matches.
  Executar(*m, {{"pCodigoPessoa", "8"}});
  EXPECT_TRUE(ds->IsEmpty());
  m->Params()->Param("pCodigoPessoa")->SetValue("7; delete from PESSOA");
  EXPECT_THROW(m->Executar(), Exception);
}

// Each test runs once per backend against the same expected text, so the modules have to give
// equal columns, order and formatting on both. A difference between the two databases shows up as
// a failure of one instance only.
INSTANTIATE_TEST_SUITE_P(Backends, FedModules, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);
