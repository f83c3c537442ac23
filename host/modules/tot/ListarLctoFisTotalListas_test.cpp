// The totals module's lists on a fixture office: the documents of the period and what narrows them (hours,
// parties, CFOPs, species), their tax lines and complementary amounts, PIS and COFINS of the items or of the
// CFOP, parties, establishments and municipalities; the same rows in memory and in a work file; the totals per
// day of the documents kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/SqliteWorkTable.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/util/internal/TestDatabase.h"

namespace {

using Linhas = std::vector<String>;

// Company 1, establishments 1 (SP) and 2; entries 1 to 6 and exits 1 and 2 (see each row's comment).
const char* const kCadastro = R"(
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('SP', 3550308, 'São Paulo'),
  ('SP', 3509502, 'Campinas'), ('RS', 4314902, 'Porto Alegre'), ('RS', 4304606, 'Canoas');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV,
  SIGLAESTADO, CODIGOMUNIC, ENDERECO, NUMEROENDERECO, BAIRRO, CEP, DDDFONE, NUMEROFONE) values
  (1, 1, 'Matriz', 2, '61432198000110', '2000-01-01', '2100-12-31', 'SP', 3550308, 'Rua A', '10', 'Centro',
   '01000-000', '11', '32221100'),
  (1, 2, 'Filial', 2, '61432198000200', '2000-01-01', '2100-12-31', 'RS', 4314902, null, null, null, null, null, null);
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, INSCRPROD, PRODUTRURAL, CONTRIBUINTE,
  SIGLAESTADO, CODIGOMUNIC) values
  (1, 'Fornecedor Um', 2, '11111111000191', '111', null, '0', '1', 'SP', 3509502),
  (2, 'Transportadora Dois', 2, '22222222000191', '222', null, '0', '1', 'RS', 4304606),
  (3, 'Cliente Três', 1, '12345678909', null, '998877', '1', '0', 'SP', 3550308);
)";

// Entries: 1 and 2 of the month with lines, 3 without lines, 4 with an ISS line only, 5 of establishment 2, 6 of
// February. Exit 1 with items that record their PIS and COFINS, exit 2 cancelled without lines.
const char* const kDocumentos = R"(
insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, CODIGOMUNIC,
  DATALCTOFIS, DATAEMISSAO, DATAHORALCTOFIS, NUMERONF, ESPECIENF, SERIENF, SUBSERIENF, CDMODELO, VALORCONTABIL,
  CANCELADA, COMPLHIST) values
  (1, 1, 1, 1, 'SP', 3509502, '2026-01-05', '2026-01-04', '2026-01-05 09:30:00', 100, 'NFE', '1', null, '55', 1100, '0',
   'Pedido 4521'),
  (1, 2, 1, 2, 'RS', 4304606, '2026-01-20', '2026-01-19', '2026-01-20 15:00:00', 200, 'CTE', '2', 'A', '57', 500, '0',
   null),
  (1, 3, 1, 1, 'SP', 3509502, '2026-01-25', '2026-01-25', '2026-01-25 10:00:00', 300, 'NFE', '1', null, '55', 0, '1',
   null),
  (1, 4, 1, 3, 'SP', 3550308, '2026-01-26', '2026-01-26', '2026-01-26 10:00:00', 400, 'NFS', '1', null, '99', 300, '0',
   null),
  (1, 5, 2, 1, 'SP', 3509502, '2026-01-06', '2026-01-06', '2026-01-06 10:00:00', 500, 'NFE', '1', null, '55', 700, '0',
   null),
  (1, 6, 1, 1, 'SP', 3509502, '2026-02-01', '2026-02-01', '2026-02-01 10:00:00', 600, 'NFE', '1', null, '55', 900, '0',
   null);
insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB,
  DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL,
  CODIGOOPERACAOFIS) values
  (1, 1, 1102, 1, 17, 1, '2026-01-05', 1100, 1000, 170, 0, 100, 0, null),
  (1, 1, 1102, 10, 10, 1, '2026-01-05', 1100, 1000, 100, 0, 0, 0, null),
  (1, 2, 1352, 1, 12, 1, '2026-01-20', 500, 500, 60, 0, 0, 25, null),
  (1, 4, 1933, 3, 5, 1, '2026-01-26', 300, 300, 15, 0, 0, 0, null),
  (1, 5, 1102, 1, 17, 2, '2026-01-06', 700, 700, 119, 0, 0, 0, null),
  (1, 6, 1102, 1, 17, 1, '2026-02-01', 900, 900, 153, 0, 0, 0, null);
insert into LCTOFISENTCOMPL (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOOPERACAOFIS, SEQ, CODIGOESTAB, DATALCTOFIS,
  VALORCOMPL) values (1, 2, 700, 1, 1, '2026-01-20', 10), (1, 2, 700, 2, 1, '2026-01-20', 5);
insert into LCTOFISENTPISCOFINS (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, CODIGOESTAB, DATALCTOFIS, BASEPIS,
  ALIQPIS, VALORPIS, BASECOFINS, ALIQCOFINS, VALORCOFINS) values
  (1, 1, 1102, 1, '2026-01-05', 1000, 1.65, 16.5, 900, 7.6, 68.4);
insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, CODIGOMUNIC,
  DATALCTOFIS, DATAEMISSAO, DATAHORALCTOFIS, NUMERONF, NUMERONFFINAL, ESPECIENF, SERIENF, CDMODELO, CONTRIBUINTE,
  VALORCONTABIL, CANCELADA) values
  (1, 1, 1, 3, 'SP', 3550308, '2026-01-10', '2026-01-10', '2026-01-10 11:00:00', 700, 702, 'nfe', '1', '55', '0',
   2000, '0'),
  (1, 2, 1, 3, 'SP', 3550308, '2026-01-11', '2026-01-11', '2026-01-11 16:00:00', 703, null, 'NFE', '1', '55', '0',
   0, '1');
insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB,
  DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL,
  CODIGOOPERACAOFIS) values
  (1, 1, 5102, 1, 18, 1, '2026-01-10', 1500, 1500, 270, 0, 0, 0, null),
  (1, 1, 5405, 1, 0, 1, '2026-01-10', 500, 0, 0, 0, 500, 0, null),
  (1, 1, 5405, 13, 18, 1, '2026-01-10', 500, 600, 18, 0, 0, 0, 11403);
insert into LCTOFISSAIPRODUTO (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO,
  CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, ABATNAOTRIB,
  ALIQICMS, BASECALCULOICMS, VALORICMS, ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI,
  BASECALCULOSUBTRIBUT, VALORSUBTRIBUT, BASECALCULOPISCOFINS, ALIQPIS, VALORPIS, ALIQCOFINS, VALORCOFINS) values
  (1, 1, 1, 1, '2026-01-10', 10, 5102, 2, 600, 1200, 0, 0, 0, 0, 0, 18, 1200, 216, 0, 0, 0, 0, 0, 0, 0,
   1200, 1.65, 19.8, 7.6, 91.2),
  (1, 1, 2, 1, '2026-01-10', 11, 5102, 1, 300, 300, 0, 0, 0, 0, 0, 18, 300, 54, 0, 0, 0, 0, 0, 0, 0,
   300, 1.65, 4.95, 7.6, 22.8),
  (1, 1, 3, 1, '2026-01-10', 12, 5405, 1, 500, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 600, 18,
   null, null, null, null, null);
insert into LCTOFISSAIPISCOFINS (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOCFOP, CODIGOESTAB, DATALCTOFIS, BASEPIS,
  ALIQPIS, VALORPIS, BASECOFINS, ALIQCOFINS, VALORCOFINS) values
  (1, 1, 1, 5102, 1, '2026-01-10', 1500, 1.65, 24.75, 1500, 7.6, 114),
  (1, 1, 2, 5405, 1, '2026-01-10', 500, 0.65, 3.25, 500, 3, 15);
)";

Linhas Rows(TnClientDataSet* ds, std::initializer_list<const char*> fields) {
  Linhas out;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    String row;
    for (const char* f : fields) row += (row.empty() ? "" : "|") + ds->FieldByName(f)->AsString();
    out.push_back(row);
  }
  return out;
}

using Valores = std::vector<std::pair<const char*, const char*>>;

class TotalsLists : public testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    db = fixture::TestDatabase::CreateWithSchema(GetParam());
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG not set: no PostgreSQL server for this test";
    db->Exec(kCadastro);
    db->Exec(kDocumentos);
    modulo.reset(Nutilform::CriarDMNovo("TnFisDPListarLctoFisTotal"));
    m = As<TnFisDPListarLctoFisTotal>(modulo.get());
  }
  void TearDown() override {
    modulo.reset();
    TnFisDPListarLctoFisTotal::SetWorkFileThreshold(limite);
  }
  // Entries and exits of establishment 1 in January, the taxes the conference lists.
  void Executar(const Valores& extra = {}) {
    m->Reiniciar();
    Valores v = {{"pTipoTotal", "0"},
                 {"pEntrada", "1"},
                 {"pSaida", "1"},
                 {"pListarICMS", "1"},
                 {"pListarISS", "1"},
                 {"pListarIPI", "1"},
                 {"pListarSubTribut", "1"},
                 {"pListarComplementar", "1"},
                 {"pListarPISCOFINS", "1"},
                 {"pListarHistorico", "1"},
                 {"pCodigoEmpresa", "1"},
                 {"pCodigoEstab", "1"},
                 {"pDataInicial", "01/01/2026"},
                 {"pDataFinal", "31/01/2026"}};
    v.insert(v.end(), extra.begin(), extra.end());
    for (const auto& [n, valor] : v) m->Params()->Param(n)->SetAsString(valor);
    m->Executar();
  }
  Linhas Documentos() { return Rows(m->cdsDocFiscal(), {"ORIGEM", "CHAVELCTOFIS", "NUMERONFFINAL", "COMPLHIST"}); }
  Linhas Impostos() {
    return Rows(m->cdsImposto(), {"ORIGEM", "CHAVELCTOFIS", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "VALORIMPOSTO",
                                  "CODIGOOPERACAOFIS", "NUMERONF"});
  }
  Linhas PisCofins() {
    return Rows(m->cdsPisCofins(), {"ORIGEM", "CHAVELCTOFIS", "CODIGOPRODUTO", "SEQ", "CODIGOCFOP", "VALORCONTABIL",
                                    "BASEPISCOFINS", "VALORPIS", "VALORCOFINS"});
  }
  TnClientDataSet* Componente(const char* nome) { return Nutildb::CDSM(m->FindComponent(nome)); }

  std::unique_ptr<fixture::TestDatabase> db;
  std::unique_ptr<TComponent> modulo;
  TnFisDPListarLctoFisTotal* m = nullptr;
  const int limite = TnFisDPListarLctoFisTotal::WorkFileThreshold();
};

TEST_P(TotalsLists, DocumentsLinesAndPisCofinsOfThePeriod) {
  Executar();
  EXPECT_FALSE(m->UsaSQLite());
  // Entry 3 has no line at all and is listed; entry 4's ISS line is listed as ISS (2); exit 2 is cancelled and
  // without lines; entries 5 and 6 are of another establishment and month.
  EXPECT_EQ(Documentos(), (Linhas{"A|1|100|Pedido 4521", "A|2|200|", "A|3|300|", "A|4|400|", "B|1|702|", "B|2|703|"}));
  EXPECT_EQ(Impostos(), (Linhas{"A|1|1102|1|17|170||100", "A|1|1102|10|10|100||100", "A|2|1352|1|12|60||200",
                                "A|2||12|0|15|700|200", "A|4|1933|2|5|15||400", "B|1|5102|1|18|270||700",
                                "B|1|5405|1|0|0||700", "B|1|5405|13|18|18|11403|700"}));
  // Exit 1: its items of 5102 record their own PIS and COFINS (the CFOP's row is not counted again), its CFOP
  // 5405 only per CFOP; entry 1 per CFOP, each tax with its base, the contábil value of the CFOP's ICMS lines.
  EXPECT_EQ(PisCofins(),
            (Linhas{"A|1|||1102|1100|1000|16,5|0", "A|1|||1102|1100|900|0|68,4", "B|1|10|1|5102|1200|1200|19,8|91,2",
                    "B|1|11|2|5102|300|300|4,95|22,8", "B|1|||5405|500|500|3,25|0", "B|1|||5405|500|500|0|15"}));
  EXPECT_EQ(Rows(Componente("cdsPessoa"), {"CODIGOPESSOA", "NOMEPESSOA", "PRODUTRURAL", "INSCRPROD"}),
            (Linhas{"1|Fornecedor Um|0|", "2|Transportadora Dois|0|", "3|Cliente Três|1|998877"}));
  EXPECT_EQ(Rows(Componente("cdsFilial"), {"CODIGOESTAB", "NOMEESTAB", "ENDERECOESTAB", "NUMENDERESTAB",
                                           "BAIRROENDERESTAB", "CEPENDERESTAB", "NUMEROFONE"}),
            (Linhas{"1|Matriz|Rua A|10|Centro|01000-000|32221100"}));
  EXPECT_EQ(Rows(Componente("cdsMunicipio"), {"SIGLAESTADO", "CODIGOMUNIC"}),
            (Linhas{"RS|4304606", "SP|3509502", "SP|3550308"}));
  EXPECT_TRUE(m->cdsTotal()->IsEmpty());  // "0" totals nothing

  // Only the ICMS asked for: entry 4 (ISS only) goes, entry 3 (no line) stays; no complement, no PIS/COFINS.
  Executar({{"pListarISS", "0"},
            {"pListarIPI", "0"},
            {"pListarSubTribut", "0"},
            {"pListarComplementar", "0"},
            {"pListarPISCOFINS", "0"},
            {"pListarHistorico", "0"},
            {"pSaida", "0"}});
  EXPECT_EQ(Documentos(), (Linhas{"A|1|100|", "A|2|200|", "A|3|300|"}));
  EXPECT_EQ(Impostos(), (Linhas{"A|1|1102|1|17|170||100", "A|2|1352|1|12|60||200"}));
  EXPECT_TRUE(m->cdsPisCofins()->IsEmpty());

  // Only the totals: no list.
  Executar({{"pTipoTotal", "4"}, {"pSomenteTotais", "1"}});
  EXPECT_TRUE(m->cdsDocFiscal()->IsEmpty());
  EXPECT_TRUE(m->cdsImposto()->IsEmpty());
  EXPECT_FALSE(m->cdsTotal()->IsEmpty());
}

// What narrows the documents narrows their lines, PIS/COFINS and parties alike; a species or party list that is
// not what it says is refused before any SQL.
TEST_P(TotalsLists, HoursPartiesCfopsAndSpecies) {
  const struct {
    Valores Filtro;
    Linhas Documentos;
  } casos[] = {
      // From 5 January 09:00 to 20 January 12:00 (hours in minutes of the day).
      {{{"pTipoPeriodo", "2"},
        {"pHoraInicial", "540"},
        {"pHoraFinal", "720"},
        {"pDataInicial", "05/01/2026"},
        {"pDataFinal", "20/01/2026"}},
       {"A|1|100|Pedido 4521", "B|1|702|", "B|2|703|"}},
      {{{"pTipoPeriodo", "2"},
        {"pHoraInicial", "540"},
        {"pHoraFinal", "600"},
        {"pDataInicial", "05/01/2026"},
        {"pDataFinal", "05/01/2026"}},
       {"A|1|100|Pedido 4521"}},
      {{{"pTipoPeriodo", "2"},
        {"pHoraInicial", "600"},
        {"pHoraFinal", "720"},
        {"pDataInicial", "05/01/2026"},
        {"pDataFinal", "05/01/2026"}},
       {}},
      {{{"pCodigoPessoa", "2-3"}}, {"A|2|200|", "A|4|400|", "B|1|702|", "B|2|703|"}},
      {{{"pEspecie", " Nfe "}}, {"A|1|100|Pedido 4521", "A|3|300|", "B|1|702|", "B|2|703|"}},
      {{{"pCodigoCFOP", "1352,5405"}}, {"A|2|200|", "B|1|702|"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Filtro[0].first);
    Executar(c.Filtro);
    EXPECT_EQ(Documentos(), c.Documentos);
  }
  // The CFOP list keeps those lines only.
  Executar({{"pCodigoCFOP", "5405"}, {"pEntrada", "0"}});
  EXPECT_EQ(Impostos(), (Linhas{"B|1|5405|1|0|0||700", "B|1|5405|13|18|18|11403|700"}));
  EXPECT_EQ(PisCofins(), (Linhas{"B|1|||5405|500|500|3,25|0", "B|1|||5405|500|500|0|15"}));
  // The party's name on the tax lines when asked for.
  Executar({{"pCampoAdicional", "2"}, {"pSaida", "0"}, {"pCodigoPessoa", "2"}});
  EXPECT_EQ(Rows(m->cdsImposto(), {"CHAVELCTOFIS", "NOMEPESSOA"}),
            (Linhas{"2|Transportadora Dois", "2|Transportadora Dois"}));

  for (const char* mau : {"1; drop table PESSOA", "x"}) {
    SCOPED_TRACE(mau);
    EXPECT_THROW(Executar({{"pCodigoPessoa", mau}}), Exception);
  }
  Executar({{"pEspecie", "NFE' or '1'='1"}});
  EXPECT_TRUE(m->cdsDocFiscal()->IsEmpty());
}

// The totals per day and tax kind of the documents the lists keep.
TEST_P(TotalsLists, TotalsPerDayOfTheDocumentsKept) {
  Executar({{"pTipoTotal", "7"}, {"pSaida", "0"}, {"pListarIPI", "0"}});
  EXPECT_EQ(Rows(m->cdsTotal(), {"ORIGEM", "DATALCTOFIS", "TIPOIMPOSTO", "VALORCONTABIL", "VALORIMPOSTO"}),
            (Linhas{"A|05/01/2026|1|1100|170", "A|20/01/2026|1|500|60", "A|26/01/2026|2|300|15"}));
  Executar({{"pTipoTotal", "7"}, {"pSaida", "0"}, {"pListarIPI", "0"}, {"pCodigoPessoa", "1"}});
  EXPECT_EQ(Rows(m->cdsTotal(), {"ORIGEM", "DATALCTOFIS", "TIPOIMPOSTO", "VALORCONTABIL", "VALORIMPOSTO"}),
            (Linhas{"A|05/01/2026|1|1100|170"}));
  Executar(
      {{"pTipoTotal", "4"}, {"pEntrada", "0"}, {"pTipoPeriodo", "2"}, {"pHoraInicial", "0"}, {"pHoraFinal", "720"}});
  EXPECT_EQ(Rows(m->cdsTotal(), {"CODIGOCFOP", "TIPOIMPOSTO", "VALORIMPOSTO", "CodigoOperacaoFis"}),
            (Linhas{"5102|1|270|", "5405|1|0|", "5405|13|18|11403"}));
}

// The keys of the totals by date per establishment, by municipality and by fiscal history, and what narrows them.
TEST_P(TotalsLists, TotalsByEstablishmentMunicipalityAndHistory) {
  const Valores icms = {{"pSomenteTotais", "1"}, {"pListarIPI", "0"}, {"pListarISS", "0"}, {"pListarSubTribut", "0"},
                        {"pCodigoEstab", ""}};
  const auto com = [&](Valores extra) {
    Valores v = icms;
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  };
  Executar(com({{"pTipoTotal", "7"}, {"pPorEstabelecimento", "1"}, {"pSaida", "0"}}));
  EXPECT_EQ(Rows(m->cdsTotal(), {"ORIGEM", "CODIGOESTAB", "DATALCTOFIS", "VALORCONTABIL"}),
            (Linhas{"A|1|05/01/2026|1100", "A|1|20/01/2026|500", "A|2|06/01/2026|700"}));

  const auto municipios = [&] {
    return Rows(m->cdsTotal(), {"ORIGEM", "CODIGOESTAB", "CODIGOMUNICORIGEM", "VALORCONTABIL", "VALORIMPOSTO"});
  };
  Executar(com({{"pTipoTotal", "2"}}));
  EXPECT_EQ(municipios(), (Linhas{"A|1|3509502|1100|170", "A|1|4304606|500|60", "A|2|3509502|700|119",
                                  "B|1|3550308|2000|270"}));
  // Totals only: the municipalities with their codes all the same.
  db->Exec("update MUNICIPIO set CODIGOFEDERAL = '6291', CODIGOSECUND = 'X1' where CODIGOMUNIC = 3509502");
  Executar(com({{"pTipoTotal", "2"}}));
  EXPECT_EQ(Rows(Nutildb::CDS(m->FindComponent("cdsMunicipio")), {"CODIGOMUNIC", "NOMEMUNIC", "CODIGOFEDERAL",
                                                                     "CODIGOSECUND"}),
            (Linhas{"4304606|Canoas||", "4314902|Porto Alegre||", "3509502|Campinas|6291|X1", "3550308|São Paulo||"}));
  Executar(com({{"pTipoTotal", "2"}, {"pSomenteFrete", "1"}}));
  EXPECT_EQ(municipios(), Linhas{"A|1|4304606|500|60"});
  Executar(com({{"pTipoTotal", "2"}, {"pSiglaEstado", "rs"}}));
  EXPECT_EQ(municipios(), Linhas{"A|1|4304606|500|60"});
  Executar(com({{"pTipoTotal", "2"}, {"pCodigoMunic", "3509502,3550308"}, {"pCodigoEstab", "1"}}));
  EXPECT_EQ(municipios(), (Linhas{"A|1|3509502|1100|170", "B|1|3550308|2000|270"}));
  for (const Valores& mau : {Valores{{"pSiglaEstado", "S' or '1'='1"}}, Valores{{"pCodigoMunic", "1; drop"}}}) {
    Valores v = com({{"pTipoTotal", "2"}});
    v.insert(v.end(), mau.begin(), mau.end());
    EXPECT_THROW(Executar(v), Exception) << mau[0].second;
  }

  // By history: the document's (0 without one), the special operations apart, ICMS before ST.
  db->Exec("insert into HISTORICOFIS (CODIGOEMPRESA, CODIGOHISTFIS, DESCRHISTFIS) values (1, 5, 'Compra')");
  db->Exec("update LCTOFISENT set CODIGOHISTFIS = 5 where CHAVELCTOFISENT = 1");
  Executar(com({{"pTipoTotal", "6"}, {"pListarSubTribut", "1"}, {"pCodigoEstab", "1"}}));
  EXPECT_EQ(Rows(m->cdsTotal(), {"ORIGEM", "CODIGOESTAB", "CODIGOHISTFIS", "CODIGOOPERACAOFIS", "TIPOIMPOSTO",
                                 "VALORCONTABIL", "VALORIMPOSTO", "VALOREXVALORADICIONAL"}),
            (Linhas{"A|1|0||1|500|60|25", "A|1|5||1|1100|170|0", "B|1|0||1|2000|270|0", "B|1|0|11403|13|500|18|0"}));
  EXPECT_EQ(Rows(Nutildb::CDS(m->FindComponent("cdsHistoricoFis")), {"CODIGOHISTFIS", "DESCRHISTFIS"}),
            Linhas{"5|Compra"});
  // The lists carry the documents' municipality and history on their tax lines (the complementary amounts too).
  Executar({{"pListarISS", "0"}, {"pListarIPI", "0"}, {"pSaida", "0"}});
  EXPECT_EQ(Rows(m->cdsImposto(), {"CHAVELCTOFIS", "TIPOIMPOSTO", "CODIGOMUNICORIGEM", "CODIGOHISTFIS"}),
            (Linhas{"1|1|3509502|5", "2|1|4304606|0", "2|12|4304606|0"}));
}

// Over the threshold the three lists are the tables of a work file: the same rows, re-indexed as in memory; the
// file goes with the next run and with the module.
TEST_P(TotalsLists, WorkFileHoldsTheSameRows) {
  Executar();
  const Linhas documentos = Documentos(), impostos = Impostos(), pisCofins = PisCofins();
  TnFisDPListarLctoFisTotal::SetWorkFileThreshold(0);
  Executar();
  ASSERT_TRUE(m->UsaSQLite());
  for (TnClientDataSet* ds : {m->cdsDocFiscal(), m->cdsImposto(), m->cdsPisCofins()})
    EXPECT_NE(Nutildb::FDTSQLite(ds), nullptr);
  EXPECT_EQ(Documentos(), documentos);
  EXPECT_EQ(Impostos(), impostos);
  EXPECT_EQ(PisCofins(), pisCofins);
  m->AtualizarIndice(m->cdsImposto(), ";VALORIMPOSTO;CHAVELCTOFIS;");
  EXPECT_EQ(m->cdsImposto()->GetIndexFieldNames(), "VALORIMPOSTO;CHAVELCTOFIS");
  m->cdsImposto()->First();
  EXPECT_EQ(m->cdsImposto()->FieldByName("VALORIMPOSTO")->AsFloat(), 0);

  const auto arquivos = [] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(WorkFiles::Dir()))
      n += e.path().filename().string().find("fis-temp-" + std::to_string(::getpid()) + "-") == 0;
    return n;
  };
  EXPECT_EQ(arquivos(), 1);
  Executar();
  EXPECT_EQ(arquivos(), 1);
  modulo.reset();
  EXPECT_EQ(arquivos(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, TotalsLists, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
