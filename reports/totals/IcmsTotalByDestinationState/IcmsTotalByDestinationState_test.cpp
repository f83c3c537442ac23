// The ICMS by destination state on a small office: transport bills of establishment 1 (one with freight to two
// states, one with a line of another tax), and bills the report leaves out (cancelled, another model, without
// freight records, another month). Checks the models, the state and CFOP selections, each ICMS line counted once
// and the empty establishment's zero total.
#include "reports/totals/common/testing/TotalsFixture.h"

namespace {

using totalstest::Lista;
using totalstest::Values;

class IcmsTotalByDestinationState : public totalstest::TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "ALFA TRANSPORTES LTDA");
    Cfop(1, 1, 5353, "Transporte a comercial");
    Cfop(1, 1, 6353, "Transporte a comercial - fora");
    Conhecimento(
        Documento("SAI", 1, 20, "2026-01-05", 11, {{5353, 1, 12, 1000, 1000, 120}, {5353, 2, 5, 1000, 1000, 50}}),
        {"SP"});
    Conhecimento(Documento("SAI", 1, 20, "2026-01-08", 12, {{6353, 1, 12, 2000, 2000, 240}}), {"RJ", "MG", "RJ"});
    Conhecimento(Documento("SAI", 1, 20, "2026-01-09", 13, {{6353, 1, 12, 500, 400, 48, 0, 100}}), {"RJ"});
    // Left out: cancelled, an NF-e, a bill without freight records, another month.
    const int cancelado = Documento("SAI", 1, 20, "2026-01-10", 14, {{5353, 1, 12, 700, 700, 84}});
    Conhecimento(cancelado, {"SP"});
    Exec("update LCTOFISSAI set CANCELADA = '1' where CHAVELCTOFISSAI = :k", {cancelado});
    const int nfe = Documento("SAI", 1, 20, "2026-01-11", 15, {{5353, 1, 12, 300, 300, 36}});
    Conhecimento(nfe, {"SP"});
    Exec("update LCTOFISSAI set CDMODELO = '55' where CHAVELCTOFISSAI = :k", {nfe});
    Conhecimento(Documento("SAI", 1, 20, "2026-01-12", 16, {{5353, 1, 12, 900, 900, 108}}), {});
    Conhecimento(Documento("SAI", 1, 20, "2026-02-02", 17, {{5353, 1, 12, 800, 800, 96}}), {"SP"});
  }
  void Conhecimento(int chave, std::initializer_list<const char*> destinos) {
    Exec("update LCTOFISSAI set CDMODELO = '57', ESPECIENF = 'CTE' where CHAVELCTOFISSAI = :k", {chave});
    int seq = 0;
    for (const char* uf : destinos)
      Exec(
          "insert into LCTOFISSAICONFRETE (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOESTAB, DATALCTOFIS, "
          "SIGLAESTADO, SIGLAESTADODEST, NUMERONF, VALORTOTALNF) select CODIGOEMPRESA, CHAVELCTOFISSAI, :s, "
          "CODIGOESTAB, DATALCTOFIS, 'SP', :uf, 900 + :s, 10 from LCTOFISSAI where CHAVELCTOFISSAI = :k",
          {++seq, String(uf), chave});
  }
  std::unique_ptr<totalstest::TotalsRun> Run(Values values) {
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}});
    return Imprimir("IcmsTotalByDestinationState", values);
  }
  static Lista Linhas(const totalstest::TotalsRun& r) {
    Lista out;
    for (const RecordedEvent& s : r.Drawn()) {
      String valores;
      for (const char* n : {"VlrContabil", "BaseICMS", "ValorICMS", "IsentasICMS", "OutrasICMS"})
        valores += "|" + s.Value(String(s.Number == 12 ? "tot" : "lbl") + n);
      if (s.Number == 10)
        out.push_back("Q " + s.Value("lblQuebra"));
      else if (s.Number == 11)
        out.push_back("D " + s.Value("lblNrLcto") + "|" + s.Value("lblCliente") + "|" + s.Value("lblDataLcto") + "|" +
                      s.Value("lblNrConhec") + "|" + s.Value("lblEspecie") + "|" + s.Value("lblUFDestino") + valores);
      else if (s.Number == 12)
        out.push_back("T " + s.Value("lblTotalQuebra") + valores);
    }
    return out;
  }
};

TEST_P(IcmsTotalByDestinationState, Model1ListsEachIcmsLineOnceWithItsStates) {
  const Lista esperado = {"Q ",
                          "Q Natureza: 5353 - Transporte a comercial",
                          "D 1|20|05/01/2026|11|CTE|SP|1000,00|1000,00|120,00|0,00|0,00",
                          "T Total Natureza: 5353 - Transporte a comercial|1000,00|1000,00|120,00|0,00|0,00",
                          "Q ",
                          "Q Natureza: 6353 - Transporte a comercial - fora",
                          "D 2|20|08/01/2026|12|CTE|RJ/MG|2000,00|2000,00|240,00|0,00|0,00",
                          "D 3|20|09/01/2026|13|CTE|RJ|500,00|400,00|48,00|0,00|100,00",
                          "T Total Natureza: 6353 - Transporte a comercial - fora|2500,00|2400,00|288,00|0,00|100,00",
                          "Q ",
                          "T Total do Período de 01/01/2026 a 31/01/2026|3500,00|3400,00|408,00|0,00|100,00"};
  EXPECT_EQ(Linhas(*Run({{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pModelo", "1"}})), esperado);
  // An establishment without bills: a blank line and a zero period total.
  Lista ambos = esperado;
  for (const char* l : {"Q ", "T Total do Período de 01/01/2026 a 31/01/2026|0,00|0,00|0,00|0,00|0,00"})
    ambos.push_back(l);
  EXPECT_EQ(Linhas(*Run({{"pCodigoEmpresa", "1"}, {"pModelo", "1"}})), ambos);
}

TEST_P(IcmsTotalByDestinationState, StateAndCfopSelectionsAndModels) {
  const Values estab = {{"pCodigoEstab", "1"}, {"pCodigoEmpresa", "1"}};
  auto com = [&](Values extra) {
    Values v = estab;
    v.insert(v.end(), extra.begin(), extra.end());
    return Linhas(*Run(v));
  };
  // SP: the intrastate bill only; MG: the two-state bill, shown with both states and counted once.
  EXPECT_EQ(com({{"pModelo", "1"}, {"pSiglaEstado", "SP"}}).at(2),
            "D 1|20|05/01/2026|11|CTE|SP|1000,00|1000,00|120,00|0,00|0,00");
  EXPECT_EQ(com({{"pModelo", "2"}, {"pSiglaEstado", "MG"}}),
            (Lista{"T 6353 - Transporte a comercial - fora|2000,00|2000,00|240,00|0,00|0,00", "Q ",
                   "T Total do Período de 01/01/2026 a 31/01/2026|2000,00|2000,00|240,00|0,00|0,00"}));
  EXPECT_EQ(com({{"pModelo", "2"}, {"pSiglaEstado", "AM"}}),
            (Lista{"Q ", "T Total do Período de 01/01/2026 a 31/01/2026|0,00|0,00|0,00|0,00|0,00"}));
  // Model 2 with a CFOP list: one total per nature.
  EXPECT_EQ(com({{"pModelo", "2"}, {"pCodigoCFOP", "6353"}}),
            (Lista{"T 6353 - Transporte a comercial - fora|2500,00|2400,00|288,00|0,00|100,00", "Q ",
                   "T Total do Período de 01/01/2026 a 31/01/2026|2500,00|2400,00|288,00|0,00|100,00"}));
  // No model: detail lines without headings, totals without their caption.
  const Lista semModelo = com({{"pModelo", ""}, {"pCodigoCFOP", "5353"}});
  EXPECT_EQ(semModelo, (Lista{"D 1|20|05/01/2026|11|CTE|SP|1000,00|1000,00|120,00|0,00|0,00",
                              "T 5353 - Transporte a comercial|1000,00|1000,00|120,00|0,00|0,00", "Q ",
                              "T Total do Período de 01/01/2026 a 31/01/2026|1000,00|1000,00|120,00|0,00|0,00"}));
  // Equal dates pass; a start after the end stops the run.
  EXPECT_EQ(com({{"pModelo", "2"}, {"pDataInicial", "05/01/2026"}, {"pDataFinal", "05/01/2026"}}),
            (Lista{"T 5353 - Transporte a comercial|1000,00|1000,00|120,00|0,00|0,00", "Q ",
                   "T Total do Período de 05/01/2026 a 05/01/2026|1000,00|1000,00|120,00|0,00|0,00"}));
  EXPECT_THROW(Run({{"pDataInicial", "01/02/2026"}}), Exception);
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsTotalByDestinationState, ::testing::Values("sqlite", "pg"));

}  // namespace
