// Correction notice: a page per document with its irregularities, entries or exits by the origin, the same key in
// two companies, the registration's caption and the warnings for a party without municipality or state.
#include "reports/conference/common/testing/ConferenceFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

class RectifiedEntryList : public conferencetest::ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "BETA COMERCIO LTDA", "SP", 1, "11222333000181", "110042490114");
    Pessoa(21, "GAMA SEM CADASTRO", "", Variant(), "12345678909");
    Documento({.Lado = "ENT", .Chave = 1, .Estab = 1, .Pessoa = 20, .Data = "2026-01-05", .Numero = 501});
    Documento({.Lado = "ENT", .Chave = 2, .Estab = 2, .Pessoa = 21, .Data = "2026-01-06", .Numero = 502, .Serie = "2"});
    Documento({.Lado = "SAI", .Chave = 1, .Estab = 1, .Pessoa = 21, .Data = "2026-01-07", .Numero = 900});
    // The same entry key in company 2.
    Documento({.Lado = "ENT", .Chave = 9, .Estab = 1, .Pessoa = 20, .Data = "2026-01-08", .Numero = 77});
    Exec("update LCTOFISENT set CODIGOEMPRESA = 2, CHAVELCTOFISENT = 1 where CHAVELCTOFISENT = 9");
    Exec("update ESTAB set TIPOINSCR = 1 where CODIGOEMPRESA = 2");
    Irregularidade(1, "A", 1, 3, "Alíquota do ICMS incorreta");
    Irregularidade(1, "A", 1, 1, "Razão social do destinatário");
    Irregularidade(1, "A", 1, 12, "Valor do frete");
    Irregularidade(1, "A", 2, 5, "Código fiscal da operação");
    Irregularidade(2, "A", 1, 7, "Data de saída");
    Irregularidade(1, "B", 1, 4, "Série do documento");
    Irregularidade(1, "A", 3, 4, "Documento que não existe");  // no entry of that key: no notice
  }
  void Irregularidade(int empresa, const char* origem, int64_t chave, int codigo, const char* texto) {
    Exec(
        "insert into LCTOFISIRREGULARIDADE (CODIGOEMPRESA, ORIGEM, CHAVELCTOFIS, CODIGOIRREGULARIDADE, "
        "IRREGULARIDADE) values (:e, :o, :k, :c, :t)",
        {empresa, origem, chave, codigo, texto});
  }
  std::unique_ptr<ListingRun> Run(Values values = {}) {
    values.insert(
        values.begin(),
        {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEmpresa", "1-2"}, {"pOrigem", "A"}});
    return Print("RectifiedEntryList", values);
  }
};

TEST_P(RectifiedEntryList, ANoticePerDocumentOfEachCompany) {
  auto r = Run();
  // Each document on a page of its own, its irregularities in code order.
  EXPECT_EQ(r->Paginas(), "P1 8 9 12 10 11 13 14 14 14 15 | P2 8 9 12 10 11 13 14 15 | P3 8 9 12 10 11 13 14 15");
  EXPECT_EQ(r->Linhas(14, {"lblCodigoIrregularidade", "lblIrregularidade"}),
            (Lista{"1|Razão social do destinatário", "3|Alíquota do ICMS incorreta", "12|Valor do frete",
                   "5|Código fiscal da operação", "7|Data de saída"}));
  EXPECT_EQ(r->Linhas(11, {"lblXNossa", "lblXVossa", "lblNumeroEnt", "lblSerieEnt", "lblDataEnt", "lblEspecieEnt",
                           "lblNumeroSai"}),
            (Lista{"[     ]|[ X ]|501|1|05/01/2026|NFE|", "[     ]|[ X ]|502|2|06/01/2026|NFE|",
                   "[     ]|[ X ]|77|1|08/01/2026|NFE|"}));
  // The establishment's registration: CNPJ, or CPF for any other kind.
  EXPECT_EQ(r->Values(8, "lblInscrFederal"),
            (Lista{"CNPJ: 12345678000111", "CNPJ: 12345678000112", "CPF: 12345678000121"}));
  // The party without municipality and state: one warning with both sentences.
  EXPECT_EQ(r->Mensagens(), (Lista{"Cadastro da pessoa GAMA SEM CADASTRO incompleto, Município em branco, verificar. "
                                   "Cadastro da pessoa GAMA SEM CADASTRO incompleto, Sigla do Estado em branco, "
                                   "verificar. "}));
}

TEST_P(RectifiedEntryList, ExitsFillTheirOwnValues) {
  auto r = Run({{"pOrigem", "B"}});
  EXPECT_EQ(r->Paginas(), "P1 8 9 12 10 11 13 14 15");
  EXPECT_EQ(r->Linhas(11, {"lblXNossa", "lblXVossa", "lblNumeroEnt", "lblNumeroSai", "lblSerieSai", "lblDataSai",
                           "lblEspecieSai"}),
            (Lista{"[ X ]|[     ]||900|1|07/01/2026|NFE"}));
  EXPECT_EQ(r->Mensagens().size(), 1u);
  // Nothing in the period: nothing printed, no warning.
  auto vazio = Run({{"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}});
  EXPECT_EQ(vazio->Paginas(), "");
  EXPECT_TRUE(vazio->Mensagens().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, RectifiedEntryList, ::testing::Values("sqlite", "pg"));

}  // namespace
