// The RS Annex XVI listing: the kinds of the exits by CFOP and model; one document per kind at Porto Alegre (1/2),
// one with two CFOP lines whose detail by municipality is listed once, one whose detail lies outside RS only, the
// sales outside the establishment with their return, the group and listing totals and the special regime; a month
// without movement; a CFOP that is not one; and the demo's Porto Alegre services branch.
#include "host/fiscal/Nfissfuncoes_u.h"

#include "reports/declarations/common/testing/DeclarationFixture.h"

namespace {

using declaracaotest::Lista;

TEST(AnnexXVIKinds, ByCfopListThenModel) {
  struct Caso {
    const char* Cfop;
    const char* Modelo;
    bool Valido;
    int Tipo;
  };
  const Caso casos[] = {{"5352", "", true, 1},  {"7358", "55", true, 1}, {"5253", "", true, 2},
                        {"6303", "", true, 3},  {"5102", "29", true, 4}, {"5352", "29", true, 1},
                        {"5904", "", true, 5},  {"5251", "", true, 6},   {"5102", "", true, 0},
                        {"5102001", "", true, 0}, {"X352", "", false, 0}, {"-5352", "", false, 0}, {"535", "29", true, 4}, {"", "29", false, 0}};
  for (const Caso& c : casos) {
    int tipo = -1;
    EXPECT_EQ(Nfissfuncoes_u::TipoOperacaoAnexoXVI(c.Cfop, c.Modelo, tipo), c.Valido) << c.Cfop;
    if (c.Valido) EXPECT_EQ(tipo, c.Tipo) << c.Cfop;
  }
}

class AnnexXVIReport : public declaracaotest::DeclarationTest {
 protected:
  AnnexXVIReport() : DeclarationTest("AnnexXVIReport") {}
  void SetUp() override {
    DeclarationTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC, CODIGOESTAD) values ('RS', 4316907, 'Santa Maria', '8711'),
  ('RS', 4305108, 'Caxias do Sul', '8301'), ('SC', 4209102, 'Joinville', '0001');
update ESTAB set INSCRESTAD = '0961234567' where CODIGOEMPRESA = 1 and CODIGOESTAB = 2;
)");
    // March: one exit per kind, transport with two CFOP lines and its detail (k 2), model 29 under a transport
    // CFOP (k 6), a sale outside the establishment known by its detail only (k 7), a CFOP of no kind (k 9), and
    // an exit whose detail lies outside RS only and which has no municipality of its own (k 10).
    Saida(1, 101, "05/03/2026", "", kSantaMaria, {{5352, 1000}});
    Saida(2, 102, "06/03/2026", "", kCaxias, {{5352, 300}, {6352, 200}}, {{"RS", 4316907, 350}, {"RS", 4305108, 150}});
    Saida(3, 103, "07/03/2026", "", kSantaMaria, {{5253, 400}});
    Saida(4, 104, "08/03/2026", "", kCaxias, {{5303, 250}});
    Saida(5, 105, "09/03/2026", "29", kCaxias, {{5102, 80}});
    Saida(6, 106, "10/03/2026", "29", kSantaMaria, {{5352, 60}});
    Saida(7, 107, "11/03/2026", "", 0, {{5904, 500}}, {{"RS", 4316907, 500}});
    Saida(8, 108, "12/03/2026", "", kSantaMaria, {{5251, 900}});
    Saida(9, 109, "13/03/2026", "", kSantaMaria, {{5102, 70}});
    Saida(10, 110, "14/03/2026", "", 0, {{5353, 45}}, {{"SC", 4209102, 45}});
    Exec(
        "insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, "
        "DATALCTOFIS, NUMERONF, ESPECIENF, VALORCONTABIL, CANCELADA) values (1, 1, 2, 1, 'RS', '2026-03-15', 201, "
        "'NF', 120, '0')");
    Exec(
        "insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
        "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
        "VALOREXVALORADICIONAL) values (1, 1, 1904, 1, 0, 2, '2026-03-15', 100, 0, 0, 0, 100, 0), (1, 1, 1414, 1, 0, "
        "2, '2026-03-15', 20, 0, 0, 0, 20, 0)");
    Exec(
        "insert into LCTOFISENTDETMUNICIPIOORIGEM (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ, CODIGOESTAB, DATALCTOFIS, "
        "SIGLAESTADO, CODIGOMUNIC, VALORTOTAL) values (1, 1, 1, 2, '2026-03-15', 'RS', 4305108, 120)");
    Exec(
        "insert into TOTALICMSRSANEXOS (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, ANEXO, SEQ, SIGLAESTADO, DATALCTOFIS, "
        "TIPOANEXO, CODIGONATUREZA, VALORSERVICO, CODIGOMUNICIPIO) values (1, 2, '2026-03-01', 16, 1, 'RS', "
        "'2026-03-20', 16, 9, 700, 4316907), (1, 2, '2026-03-01', 16, 2, 'RS', '2026-03-18', 16, 9, 30, 4305108), "
        "(1, 2, '2026-03-01', 16, 3, 'RS', '2026-03-19', 16, 5, 999, 4305108)");
  }

  static constexpr int kSantaMaria = 4316907, kCaxias = 4305108;
  struct Linha {
    int Cfop;
    double Valor;
  };
  struct Detalhe {
    const char* Uf;
    int Munic;
    double Valor;
  };
  void Saida(int chave, int numero, const char* data, const char* modelo, int origem, std::initializer_list<Linha> linhas,
             std::initializer_list<Detalhe> detalhe = {}) {
    const TDateTime d = StrToDate(data);
    double total = 0;
    for (const Linha& l : linhas) total += l.Valor;
    Exec(
        "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, "
        "NUMERONF, ESPECIENF, CDMODELO, CONTRIBUINTE, VALORCONTABIL, CANCELADA, SIGLAESTADOORIGEM, CODIGOMUNICORIGEM) "
        "values (1, :a, 2, 1, 'RS', :b, :c, 'NF', :d, '1', :e, '0', :f, :g)",
        {chave, d, numero, *modelo ? Variant(String(modelo)) : Variant(Null), total,
         origem ? Variant(String("RS")) : Variant(Null), origem ? Variant(origem) : Variant(Null)});
    for (const Linha& l : linhas)
      Exec(
          "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
          "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
          "VALOREXVALORADICIONAL) values (1, :a, :b, 1, 0, 2, :c, :d, 0, 0, 0, :d, 0)",
          {chave, l.Cfop, d, l.Valor});
    int seq = 0;
    for (const Detalhe& x : detalhe)
      Exec(
          "insert into LCTOFISSAIDETMUNICIPIOORIGEM (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOESTAB, DATALCTOFIS, "
          "SIGLAESTADO, CODIGOMUNIC, VALORTOTAL) values (1, :a, :b, 2, :c, :d, :e, :f)",
          {chave, ++seq, d, String(x.Uf), x.Munic, x.Valor});
  }
  std::unique_ptr<declaracaotest::DeclarationRun> Imprimir(const char* tipo, const char* inicio = "01/03/2026",
                                                           const char* ordem = "1") {
    return Print({{"pDataInicial", inicio}, {"pDataFinal", "31/03/2026"}, {"pTipoServico", tipo}, {"pOrdem", ordem},
                  {"pQuebra", "0"}});
  }
  static Lista Linhas(const declaracaotest::DeclarationRun& r) {
    return r.Linhas(9, {"pData", "pUFOrigem", "pNomeMunicipio", "pCodigoMunic", "pNotaFiscal", "pValor"});
  }
};

// Every kind, its detail once per document, the exits' total where the entries begin, the listing's total, and
// the special regime of nature 9 only.
TEST_P(AnnexXVIReport, KindsDetailTotalsAndSpecialRegime) {
  auto r = Imprimir("8");
  EXPECT_EQ(Linhas(*r), (Lista{"05/03/2026|RS|Santa Maria|8711|101|1.000,00",
                               "06/03/2026|RS|Santa Maria|4316907|102|350,00",
                               "06/03/2026|RS|Caxias do Sul|4305108|102|150,00",
                               "10/03/2026|RS|Santa Maria|8711|106|60,00",
                               "07/03/2026|RS|Santa Maria|8711|103|400,00",
                               "08/03/2026|RS|Caxias do Sul|8301|104|250,00",
                               "09/03/2026|RS|Caxias do Sul|8301|105|80,00",
                               "11/03/2026|RS|Santa Maria|4316907|107|500,00",
                               "15/03/2026|RS|Caxias do Sul|4305108|201|120,00",
                               "12/03/2026|RS|Santa Maria|8711|108|900,00"}));
  EXPECT_EQ(r->Values(15, "pTipoNatureza"),
            (Lista{"Transporte", "Energia Elétrica-Distribuição", "Comunicação", "Água",
                   "Vendas fora do Estabelecimento", "Energia Elétrica-Geração", "Regime Especial"}));
  EXPECT_EQ(r->Values(14, "EtiSemMovimento"), (Lista{"Movimento Saídas", "Movimento Entradas"}));
  EXPECT_EQ(r->Values(10, "pTotal"),
            (Lista{"1.560,00", "400,00", "250,00", "80,00", "500,00", "120,00", "3.810,00", "730,00"}));
  EXPECT_EQ(r->Linhas(12, {"pData_12", "pMunicipio", "pCodigoMunic_12", "pValorServico"}),
            (Lista{"20/03/2026|Santa Maria|8711|700,00", "18/03/2026|Caxias do Sul|8301|30,00"}));
  EXPECT_EQ(r->Values(8, "pInscrEstad_8").front(), "Inscrição Estadual: 0961234567");
}

// One kind alone; 4 takes model 29, listed under the transport when its CFOP is one; 7 the special regime only,
// ordered by day (pOrdem 2).
TEST_P(AnnexXVIReport, OneKindAndTheSpecialRegimeAlone) {
  auto transporte = Imprimir("1");
  EXPECT_EQ(transporte->Values(9, "pNotaFiscal"), (Lista{"101", "102", "102", "106"}));
  EXPECT_EQ(transporte->Values(10, "pTotal"), (Lista{"1.560,00"}));
  EXPECT_TRUE(transporte->Sections(12).empty());
  auto agua = Imprimir("4");
  EXPECT_EQ(agua->Values(15, "pTipoNatureza"), (Lista{"Transporte", "Água"}));
  EXPECT_EQ(agua->Values(10, "pTotal"), (Lista{"60,00", "140,00"}));
  auto regime = Imprimir("7", "01/03/2026", "2");
  EXPECT_TRUE(regime->Sections(9).empty());
  EXPECT_EQ(regime->Values(12, "pValorServico"), (Lista{"30,00", "700,00"}));
}

// February has nothing: its page is the empty-period page, March follows on a page of its own.
TEST_P(AnnexXVIReport, MonthWithoutMovementPrintsTheEmptyPeriodPage) {
  auto r = Imprimir("8", "01/02/2026");
  const Lista linhas = r->Values(14, "EtiSemMovimento");
  ASSERT_GE(linhas.size(), 25u);
  EXPECT_EQ(linhas[0], "   **");
  EXPECT_EQ(linhas[23], String(72, ' ') + "**");
  EXPECT_EQ(linhas[24], "P E R Í O D O    S E M    M O V I M E N T O");
  EXPECT_EQ(r->Values(8, "pDataPeriodoIni_8").front(), "01/02/2026");
  EXPECT_EQ(r->Values(8, "pDataPeriodoIni_8").back(), "01/03/2026");
}

// A CFOP that does not begin with four digits is left out with a warning naming the document; the rest is listed.
TEST_P(AnnexXVIReport, BadCfopIsSkippedWithAWarning) {
  Saida(11, 111, "16/03/2026", "", kSantaMaria, {{-5352, 10}});
  auto r = Imprimir("0");
  EXPECT_EQ(r->Values(9, "pNotaFiscal"), (Lista{"101", "102", "102", "106", "103", "104", "105", "107", "108"}));
  Lista mensagens;
  for (const RunMessage& m : r->rep.Messages()) mensagens.push_back(m.Text);
  EXPECT_EQ(mensagens, (Lista{"Saída 111 de 16/03/2026: CFOP inválido '-5352'; a linha não foi listada."}));
}

INSTANTIATE_TEST_SUITE_P(Backends, AnnexXVIReport, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

class AnnexXVIReportDemo : public declaracaotest::DemoTest {
 protected:
  AnnexXVIReportDemo() : DemoTest("AnnexXVIReport") {}
};

// The services office's Porto Alegre branch: every kind in January and March, February without movement.
TEST_P(AnnexXVIReportDemo, PortoAlegreBranchFirstQuarter) {
  auto r = Print({{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/03/2026"}, {"pTipoServico", "8"},
                  {"pOrdem", "1"}, {"pQuebra", "0"}, {"pCodigoEmpresa", "3"}, {"pCodigoEstab", "2"}});
  EXPECT_EQ(r->Values(15, "pTipoNatureza"),
            (Lista{"Transporte", "Energia Elétrica-Distribuição", "Comunicação", "Água",
                   "Vendas fora do Estabelecimento", "Energia Elétrica-Geração", "Regime Especial", "Transporte",
                   "Energia Elétrica-Distribuição", "Comunicação", "Água", "Vendas fora do Estabelecimento",
                   "Energia Elétrica-Geração", "Regime Especial"}));
  const Lista vazio = r->Values(14, "EtiSemMovimento");
  EXPECT_EQ(std::count(vazio.begin(), vazio.end(), "P E R Í O D O    S E M    M O V I M E N T O"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, AnnexXVIReportDemo, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
