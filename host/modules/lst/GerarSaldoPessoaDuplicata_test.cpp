// The ledger's trade-note module on a fixture database: the balance before the period and the period's movement
// per party, on the customers' or the suppliers' notes, the parcel rows written a range of parties a file, the
// selection refused when malformed, and the files gone once the module is freed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/internal/TestDatabase.h"

namespace {

// Runs the two trade-note modules over one small set of notes whose balances can be worked out by
// hand. Each test has Notas create the schema and the notes, creates its module by name, sets the
// inputs and compares the result cursors through Linhas. One module object is executed several
// times with a few inputs changed; the values set earlier stay in force, so the order of the steps
// matters. The ledger module also leaves files on disk, whose paths are kept to check when they
// disappear.
class SaldoPessoaDuplicata : public testing::TestWithParam<String> {
 protected:
  // Expects a database without tables, as it creates the schema itself. A payment is tied to its
  // note, instalment and SEQ: note 501 is paid on instalment 1 in December and on instalment 2 in
  // January. Customer 11's note is the only one in establishment 2, which the selections by
  // establishment rely on.
  static void Notas(fixture::TestDatabase* db) {
    db->CreateSchema();
    // Customer 10: a note of December (300 in 3 instalments, 100 paid in December, 100 in January with 10 off) and
    // one of January (50, one instalment); customer 11 only pays in January; customer 12 moves in February only;
    // supplier 20 has an entry note of January.
    db->Exec(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, DATAINICIOATIV, "
        "DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 1, 'LOJA 1', 'L1', 2, '2020-01-01', '2100-12-31', 'SP', "
        "1), "
        "(1, 2, 'LOJA 2', 'L2', 2, '2020-01-01', '2100-12-31', 'SP', 1);"
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, "
        "SIGLAESTADO) "
        "values (10, 'CLIENTE A', 2, '111', '0', '1', 'SP'), (11, 'CLIENTE B', 2, '222', '0', '1', 'SP'), "
        "(12, 'CLIENTE C', 2, '333', '0', '1', 'SP'), (20, 'FORNECEDOR', 2, '444', '0', '1', 'SP');"
        "insert into DUPLICATASAI (CODIGOEMPRESA, CHAVEDUPLICATASAI, CODIGOESTAB, NUMERODUPLICATASAI, SERIEDUPLICATA, "
        "CODIGOPESSOA, DATALCTOFIS, INDTITULO, VALORDUPLICATA) values (1, 1, 1, 501, 'A', 10, '2025-12-10', '00', "
        "300), "
        "(1, 2, 1, 502, null, 10, '2026-01-05', '00', 50), (1, 3, 2, 503, null, 11, '2025-11-05', '01', 80), "
        "(1, 4, 1, 504, null, 12, '2026-02-05', '00', 70);"
        "insert into DUPLICATASAIPARCELA (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, CODIGOESTAB, "
        "NUMERODUPLICATASAI, DATAVENCIMENTO, VALORPARCELA) values (1, 1, 1, 1, 501, '2025-12-31', 100), "
        "(1, 1, 2, 1, 501, '2026-01-31', 100), (1, 1, 3, 1, 501, '2026-02-28', 100), (1, 2, 1, 1, 502, '2026-02-05', "
        "50), (1, 3, 1, 2, 503, '2025-12-05', 80), (1, 4, 1, 1, 504, '2026-03-05', 70);"
        "insert into DUPLICATASAIPGTO (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, SEQ, CODIGOESTAB, "
        "NUMERODUPLICATASAI, DATAPGTO, VALORPAGO, VALORJUROS, VALORMULTA, VALORDESCONTO) values "
        "(1, 1, 1, 1, 1, 501, '2025-12-31', 100, 0, 0, 0), (1, 1, 2, 1, 1, 501, '2026-01-20', 90, 0, 0, 10), "
        "(1, 3, 1, 1, 2, 503, '2026-01-15', 80, 1.5, 2, 0);"
        "insert into DUPLICATAENT (CODIGOEMPRESA, CHAVEDUPLICATAENT, CODIGOESTAB, NUMERODUPLICATAENT, CODIGOPESSOA, "
        "DATALCTOFIS, VALORDUPLICATA) values (1, 1, 1, 900, 20, '2026-01-02', 40);"
        "insert into DUPLICATAENTPARCELA (CODIGOEMPRESA, CHAVEDUPLICATAENT, NUMEROPARCELA, CODIGOESTAB, "
        "NUMERODUPLICATAENT, DATAVENCIMENTO, VALORPARCELA) values (1, 1, 1, 1, 900, '2026-02-02', 40);");
  }
  // Walks the whole cursor and leaves it at its end, so a caller that reads a field afterwards
  // must call First again.
  static std::vector<String> Linhas(TnClientDataSet* ds, std::initializer_list<const char*> campos) {
    std::vector<String> out;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      String l;
      // The bar is left out while the line is still empty, so the first column asked for must have
      // a value. A null further on leaves two bars together, as in "10|502||1".
      for (const char* c : campos) l += (l.empty() ? "" : "|") + ds->FieldByName(c)->AsString();
      out.push_back(l);
    }
    return out;
  }
};

TEST_P(SaldoPessoaDuplicata, BalancesMovementAndParcelFilesPerRangeOfParties) {
  FIXTURE_DB_OR_SKIP(db);
  Notas(db.get());
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPGerarSaldoPessoaDuplicata"));
  auto* m = As<TnDMPowerParam>(c.get());
  TnpqPowerParam* p = m->Params();
  p->Param("pCodigoEmpresa")->SetValue("1");
  p->Param("pTipoMovimento")->SetAsInteger(2);
  // With anything but 1 here the module leaves pCodigoEstab out of the selection, and the notes of
  // both establishments count.
  p->Param("pTotalizarEstab")->SetValue("0");
  // One party a file puts customers 10 and 11 in two files; the default of 500 would put both in
  // one.
  p->Param("pPessoasPorArquivo")->SetAsInteger(1);
  p->Param("pDataInicial")->SetAsDate(StrToDate("01/01/2026"));
  p->Param("pDataFinal")->SetAsDate(StrToDate("31/01/2026"));
  m->Executar();
  TnClientDataSet* pessoas = Nutildb::CDS(m->FindComponent("nClientDataSetDuplicata"));
  // Customer 10 opens with 300 - 100 paid in December = 200, and January brings note 502's 50, a
  // payment of 90 and a discount of 10. Customer 11 opens with 80 and pays it, with interest of
  // 1,5 and a fine of 2 in columns of their own. Customer 12 has nothing up to the end of January
  // and so no row.
  EXPECT_EQ(Linhas(pessoas, {"CODIGOPESSOA", "NOMEPESSOA", "SANSALDO", "MOVValorTotal", "MOVValorPago", "MOVValorJuros",
                             "MOVValorMulta", "MOVValorDesconto"}),
            (std::vector<String>{"10|CLIENTE A|200|50|90|0|0|10", "11|CLIENTE B|80|0|80|1,5|2|0"}));
  // One file per party: 10's instalment of note 502, its payment and discount of note 501; 11's payment.
  TnClientDataSet* faixas = Nutildb::CDS(m->FindComponent("cdsRangePessoa"));
  ASSERT_EQ(faixas->RecordCount(), 2);
  TnClientDataSet* parcelas = Nutildb::CDS(m->FindComponent("nClientDataSetParcela"));
  // The module empties this cursor once its rows are in the files, which leaves it free for
  // loading them one at a time.
  EXPECT_TRUE(parcelas->IsEmpty());
  std::vector<String> linhas, arquivos;
  for (faixas->First(); !faixas->Eof(); faixas->Next()) {
    arquivos.push_back(faixas->FieldByName("FilePath")->AsString());
    // Loading replaces the rows of the previous file, so each pass sees the parties of one range
    // only.
    parcelas->LoadFromFile(arquivos.back());
    // Sorted after loading, so that the comparison does not hang on the order of the rows inside
    // the file.
    parcelas->SetIndexFieldNames("CODIGOPESSOA;NUMERODUPLICATA;TIPO");
    for (const String& l : Linhas(parcelas, {"CODIGOPESSOA", "NUMERODUPLICATA", "SERIEDUPLICATA", "TIPO", "DATALCTOFIS",
                                             "DATAPGTO", "VALOR", "CODIGOESTAB"}))
      linhas.push_back(faixas->FieldByName("CodigoPessoaIni")->AsString() + ": " + l);
  }
  // TIPO is 1 for an instalment, 2 for a payment and 3 for a discount. Instalments go by the
  // note's date, not the due date: 502, of 5 January, is listed though due in February, while
  // 501's instalment due on 31 January is not. The payment of 90 with 10 off gives two rows;
  // customer 11's interest and fine give none.
  EXPECT_EQ(linhas, (std::vector<String>{"10: 10|501|A|2|10/12/2025|20/01/2026|90|1",
                                         "10: 10|501|A|3|10/12/2025|20/01/2026|10|1", "10: 10|502||1|05/01/2026||50|1",
                                         "11: 11|503||2|05/11/2025|15/01/2026|80|2"}));

  // Per establishment: 2 holds customer 11 alone; a party list; the suppliers' side.
  p->Param("pTotalizarEstab")->SetValue("1");
  p->Param("pCodigoEstab")->SetValue("2");
  m->Executar();
  EXPECT_EQ(Linhas(pessoas, {"CODIGOPESSOA", "SANSALDO"}), (std::vector<String>{"11|80"}));
  p->Param("pCodigoEstab")->SetValue("");
  // A range of codes. 20 lies within it but has no customers' note, and 12's note of 5 February
  // counts because the period is now stretched to the end of February.
  p->Param("pCodigoPessoa")->SetValue("12-20");
  p->Param("pDataFinal")->SetAsDate(StrToDate("28/02/2026"));
  m->Executar();
  EXPECT_EQ(Linhas(pessoas, {"CODIGOPESSOA", "SANSALDO", "MOVValorTotal"}), (std::vector<String>{"12|0|70"}));
  // Turns to the suppliers' notes, with the period still running to the end of February; supplier
  // 20's note of 40 is the only one there.
  p->Param("pTipoMovimento")->SetAsInteger(1);
  p->Param("pCodigoPessoa")->SetValue("");
  m->Executar();
  EXPECT_EQ(Linhas(pessoas, {"CODIGOPESSOA", "MOVValorTotal"}), (std::vector<String>{"20|40"}));
  // The earlier runs' files are gone; a malformed party list never reaches SQL.
  for (const String& a : arquivos) EXPECT_FALSE(std::filesystem::exists(a)) << a;
  // The last good run wrote one file, for supplier 20. Its path is copied out because the cursor
  // goes away with the module.
  faixas->First();
  const String ultimo = faixas->FieldByName("FilePath")->AsString();
  EXPECT_TRUE(std::filesystem::exists(ultimo));
  p->Param("pCodigoPessoa")->SetValue("1; drop table PESSOA");
  EXPECT_THROW(m->Executar(), Exception);
  c.reset();
  EXPECT_FALSE(std::filesystem::exists(ultimo));
}

// The listings' module on the same notes: January's instalments due with what was paid on them by the month's end,
// January's payments, and the payments summed per day.
TEST_P(SaldoPessoaDuplicata, InstalmentsDueAndPaymentsOfThePeriod) {
  FIXTURE_DB_OR_SKIP(db);
  Notas(db.get());
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo("TnFisDPGerarSaldoPessoa"));
  auto* m = As<TnDMPowerParam>(c.get());
  TnpqPowerParam* p = m->Params();
  p->Param("pCodigoEmpresa")->SetValue("1");
  p->Param("pTipoMovimento")->SetValue("2");
  p->Param("pDataInicial")->SetAsDate(StrToDate("01/01/2026"));
  p->Param("pDataFinal")->SetAsDate(StrToDate("31/01/2026"));
  m->Executar();
  // Only 501's second instalment is due in January: 100 - 90 paid - 10 off leaves a balance of 0.
  // 503's fell due in December, so just its payment shows. An instalment row has SEQ 0, and a
  // payment row repeats the amount paid in VALOR. The rows are not in date order: the payment of
  // the 20th comes before that of the 15th.
  EXPECT_EQ(Linhas(Nutildb::CDS(m->FindComponent("nClientDataSetParcela")),
                   {"TIPO", "DATA", "CODIGOPESSOA", "NUMERODUPLICATA", "NUMEROPARCELA", "SEQ", "APELIDOESTAB", "VALOR",
                    "VALORPGTO", "VALORJUROS", "VALORDESCONTO", "SALDO"}),
            (std::vector<String>{"1|31/01/2026|10|501|2|0|L1|100|90|0|10|0", "2|20/01/2026|10|501|2|1|L1|90|90|0|10|0",
                                 "2|15/01/2026|11|503|1|1|L2|80|80|1,5|0|0"}));
  // These rows do run by date. Each day has a single payment, so the sums equal the payments
  // themselves.
  EXPECT_EQ(Linhas(Nutildb::CDS(m->FindComponent("nClientDataSet")),
                   {"DATALCTOFIS", "CODIGOPESSOA", "CODIGOESTAB", "MOVVALORPAGO", "MOVVALORJUROS", "MOVVALORMULTA"}),
            (std::vector<String>{"15/01/2026|11|2|80|1,5|2", "20/01/2026|10|1|90|0|0"}));
  // Establishment 2 has only note 503, whose instalment was due on 5 December, so the January
  // payment is the one row left.
  p->Param("pCodigoEstab")->SetValue("2");
  m->Executar();
  EXPECT_EQ(Nutildb::CDS(m->FindComponent("nClientDataSetParcela"))->RecordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, SaldoPessoaDuplicata, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
