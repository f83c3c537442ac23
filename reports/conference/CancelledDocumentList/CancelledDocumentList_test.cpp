// Cancelled document list: the situations chosen (captions, narrow or wide layout), entries then exits with the
// exits on a page of their own, one line per CFOP line, unknown parties, companies one after the other and the
// parameter checks.
#include "reports/conference/common/testing/ConferenceFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

class CancelledDocumentList : public conferencetest::ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "BETA COMERCIO LTDA", "SP", 1, "11222333000181", "110042490114");
    // Entries: 1 cancelled with three CFOP lines (and its IPI line), 2 regular, 3 disused in establishment 2.
    Doc("ENT", 1, 1, 20, "2026-01-05", 501, "2");
    Linha("ENT", 1, 1, "2026-01-05", 1102, 1, 18, 100, 100, 18);
    Linha("ENT", 1, 1, "2026-01-05", 1403, 1, 0, 50, 0, 0, 0, 50);
    Linha("ENT", 1, 1, "2026-01-05", 1556, 1, 0, 25.5, 0, 0, 25.5);
    Linha("ENT", 1, 1, "2026-01-05", 1102, 10, 10, 100, 100, 10);
    Doc("ENT", 2, 1, 20, "2026-01-06", 502, "");
    Doc("ENT", 3, 2, 20, "2026-01-07", 503, "5");
    // Exits: 4 denied to an unknown party, 5 cancelled (an earlier date, a later key), 6 of February.
    Doc("SAI", 4, 1, 99, "2026-01-20", 900, "4");
    Doc("SAI", 5, 1, 20, "2026-01-02", 901, "2");
    Doc("SAI", 6, 1, 20, "2026-02-02", 902, "2");
    for (int64_t k : {2, 3}) Linha("ENT", k, k == 3 ? 2 : 1, "2026-01-06", 1102, 1, 18, 10, 10, 1.8);
    for (int64_t k : {4, 5, 6}) Linha("SAI", k, 1, "2026-01-20", 5102, 1, 18, 1234.5, 1234.5, 222.21);
  }
  void Doc(const char* lado, int64_t chave, int estab, int pessoa, const char* data, int numero, const char* situacao) {
    Documento({.Lado = lado, .Chave = chave, .Estab = estab, .Pessoa = pessoa, .Data = data, .Numero = numero});
    Exec(String("update LCTOFIS") + lado + " set CDSITUACAO = :s where CHAVELCTOFIS" + lado + " = :k",
         {*situacao ? Variant(situacao) : Variant(), chave});
  }
  std::unique_ptr<ListingRun> Run(Values values = {}) {
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pCodigoEmpresa", "1"},
                                   {"pTipoMovimento", "1;2"},
                                   {"pTipoSituacaoDocumento", "2"},
                                   {"pOrdenar", "1"}});
    return Print("CancelledDocumentList", values);
  }
  static Lista Documentos(const ListingRun& r, int secao) {
    return secao == 12 ? r.Linhas(12, {"RNrLcto", "RPessoa", "RDataLcto", "RNumero", "RNatureza", "RValorContabil"})
                       : r.Linhas(13, {"RNrLctoS", "RNumeroS", "RNaturezaS", "RSituacaoDoc"});
  }
};

TEST_P(CancelledDocumentList, OneSituationNarrowEntriesThenExits) {
  auto r = Run();
  EXPECT_EQ(r->Values(9, "lblTipoSituacao").front(), "Cancelados");
  EXPECT_EQ(Documentos(*r, 12), (Lista{"1|20  BETA COMERCIO LTDA|05/01/2026|501|1.102|100,00",
                                       "1|20  BETA COMERCIO LTDA|05/01/2026|501|1.403|50,00",
                                       "1|20  BETA COMERCIO LTDA|05/01/2026|501|1.556|25,50",
                                       "5|20  BETA COMERCIO LTDA|02/01/2026|901|5.102|1.234,50"}));
  // The exits start on a new page, with their own title; no situation column.
  EXPECT_EQ(r->Paginas(), "P1 8 9 10 14 14 12 12 12 | P2 8 9 10 14 14 12");
  EXPECT_EQ(r->Values(9, "lblDescrMovimento"), (Lista{"Entradas", "Saídas"}));
  EXPECT_EQ(r->Values(14, "RQuebra"), (Lista{"0001  LOJA 1.1 - L1", "", "0001  LOJA 1.1 - L1", ""}));
  EXPECT_TRUE(Documentos(*r, 13).empty());
  // Exits only, by key: no page break before them.
  EXPECT_EQ(Run({{"pTipoMovimento", "2"}})->Paginas(), "P1 8 9 10 14 14 12");
}

TEST_P(CancelledDocumentList, SeveralSituationsWideWithTheirCaptions) {
  const struct {
    const char* Situacoes;
    const char* Titulo;
    Lista Linhas;
  } casos[] = {
      {"2;4;5",
       "Cancelados/Denegado/Inutilizado",
       {"1|501|1.102|Cancelado", "1|501|1.403|Cancelado", "1|501|1.556|Cancelado", "3|503|1.102|Inutilizado",
        "4|900|5.102|Denegado", "5|901|5.102|Cancelado"}},
      {"2;9",
       "Cancelados/",
       {"1|501|1.102|Cancelado", "1|501|1.403|Cancelado", "1|501|1.556|Cancelado", "5|901|5.102|Cancelado"}},
      // No condition: every document, a regular one without a situation.
      {"", "", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Situacoes);
    auto r = Run({{"pTipoSituacaoDocumento", c.Situacoes}, {"pOrdenar", "2"}});
    EXPECT_EQ(r->Values(9, "lblTipoSituacao").front(), c.Titulo);
    if (*c.Situacoes) {
      EXPECT_EQ(Documentos(*r, 13), c.Linhas);
    }
  }
  // Every situation, narrow; the unknown party and the regular document among them; a regular line after a
  // cancelled one shows no situation.
  auto todos = Run({{"pTipoSituacaoDocumento", ""}, {"pOrdenar", "2"}});
  EXPECT_EQ(todos->Values(12, "RNrLcto"), (Lista{"1", "1", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(todos->Values(12, "RPessoa")[5], "99  Desconhecido");
  Exec("update LCTOFISENT set CDSITUACAO = '0' where CHAVELCTOFISENT = 2");
  auto dois = Run({{"pTipoSituacaoDocumento", "2;0"}, {"pTipoMovimento", "1"}, {"pOrdenar", "2"}});
  EXPECT_EQ(Documentos(*dois, 13),
            (Lista{"1|501|1.102|Cancelado", "1|501|1.403|Cancelado", "1|501|1.556|Cancelado", "2|502|1.102|"}));
}

TEST_P(CancelledDocumentList, CompaniesOneAfterTheOther) {
  Documento({.Lado = "SAI", .Chave = 7, .Estab = 1, .Pessoa = 20, .Data = "2026-01-09", .Numero = 77});
  Exec("update LCTOFISSAI set CODIGOEMPRESA = 2, CDSITUACAO = '2' where CHAVELCTOFISSAI = 7");
  Exec(
      "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
      "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
      "VALOREXVALORADICIONAL) values (2, 7, 5102, 1, 5, 1, '2026-01-09', 80, 80, 4, 0, 0, 0)");
  auto r = Run({{"pCodigoEmpresa", "1-2"}, {"pTipoMovimento", "2"}});
  // No page end between companies; a blank line before the second company's establishment.
  EXPECT_EQ(r->Paginas(), "P1 8 9 10 14 14 12 14 14 14 12");
  EXPECT_EQ(r->Values(14, "RQuebra"), (Lista{"0001  LOJA 1.1 - L1", "", "", "0001  LOJA 2.1 - L1", ""}));
  // The establishments asked for only.
  EXPECT_EQ(Run({{"pCodigoEstab", "2"}, {"pTipoSituacaoDocumento", "5"}})->Values(12, "RNrLcto"), (Lista{"3"}));
}

TEST_P(CancelledDocumentList, ParameterChecks) {
  const struct {
    Values Valores;
    const char* Mensagem;
  } casos[] = {
      {{{"pDataInicial", ""}}, "Data inicial inválida."},
      {{{"pDataInicial", "00/00/0000"}}, "Data inicial inválida."},
      {{{"pDataFinal", "31/02/2026"}}, "Data final inválida."},
      {{{"pDataFinal", "31/12/2025"}}, "Data inicial deve ser inferior a data final."},
      {{{"pTipoSituacaoDocumento", "2;x'"}}, "Lista ou intervalo inválido para L.CDSITUACAO: '2;x''"},
      {{{"pCodigoEstab", "1 or 1=1"}}, "Lista ou intervalo inválido para L.CODIGOESTAB: '1 or 1=1'"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    EXPECT_EQ(conferencetest::Recusa([&] { Run(c.Valores); }), String(c.Mensagem));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, CancelledDocumentList, ::testing::Values("sqlite", "pg"));

}  // namespace
