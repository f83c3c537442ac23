// Fiscal document protocol: each establishment with its own recipient block, its entries and exits month by month
// two per line, each list with its count and total; the date checks.
#include "reports/conference/common/testing/ConferenceFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

// Fixture with two establishments whose documents lie on and around the edges of the default
// period, 15/01/2026 to 10/03/2026. Keys, numbers and amounts are simple enough for the expected
// counts and totals to be worked out by hand.
class FiscalDocumentProtocol : public conferencetest::ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    // Keeps the inserts from running when the base SetUp has skipped the test.
    if (IsSkipped()) return;
    Exec(
        "update ESTAB set ENDERECO = 'Rua das Flores', NUMEROENDERECO = '10', BAIRRO = 'Centro', CEP = '01000-000', "
        "DDDFONE = '11', NUMEROFONE = '32221100' where CODIGOEMPRESA = 1 and CODIGOESTAB = 1");
    // Establishment 2 gets no district, postal code or phone, so its address shows how missing
    // parts are left out.
    Exec(
        "update ESTAB set ENDERECO = 'Av. Ipiranga', NUMEROENDERECO = '2000', COMPLEMENTO = 'sala 3' where "
        "CODIGOEMPRESA = 1 and CODIGOESTAB = 2");
    Pessoa(20, "BETA COMERCIO LTDA", "SP", 1, "11222333000181");
    int64_t chave = 0;
    // Five entries in January (one of a party not registered), one in March, one before the period.
    for (const char* dia : {"2026-01-15", "2026-01-16", "2026-01-20", "2026-01-21", "2026-01-31"})
      Documento({.Lado = "ENT",
                 .Chave = ++chave,
                 .Estab = 1,
                 .Pessoa = chave == 3 ? 99 : 20,
                 .Data = dia,
                 .Numero = static_cast<int>(chave),
                 .SubSerie = chave == 2 ? "A" : "",
                 .Valor = 100.0 * chave});
    // Key 6 falls on the last day of the period and must be listed; key 7, on the next line, falls
    // one day before the first and must not.
    Documento({.Lado = "ENT", .Chave = ++chave, .Estab = 1, .Pessoa = 20, .Data = "2026-03-10", .Numero = 9});
    Documento({.Lado = "ENT", .Chave = ++chave, .Estab = 1, .Pessoa = 20, .Data = "2026-01-14", .Numero = 8});
    Documento(
        {.Lado = "SAI", .Chave = 50, .Estab = 1, .Pessoa = 20, .Data = "2026-02-02", .Numero = 700, .Valor = 1234.56});
    Documento({.Lado = "SAI", .Chave = 51, .Estab = 2, .Pessoa = 20, .Data = "2026-03-01", .Numero = 701});
  }
  // The defaults are put in front so that a test's own pair for the same name takes precedence.
  // The establishment default is a range covering both.
  std::unique_ptr<ListingRun> Run(Values values) {
    values.insert(values.begin(), {{"pDataInicial", "15/01/2026"},
                                   {"pDataFinal", "10/03/2026"},
                                   {"pCodigoEmpresa", "1"},
                                   {"pCodigoEstab", "1-2"}});
    return Print("FiscalDocumentProtocol", values);
  }
};

// Sides without documents in a month leave no heading: January has no exits and February no
// entries. The empty texts in the expected list are the blank lines printed before each count.
TEST_P(FiscalDocumentProtocol, RecipientsAndTheMonthsTwoDocumentsPerLine) {
  auto r = Run({});
  EXPECT_EQ(
      r->Values(11, "RTexto"),
      (Lista{"DESTINATÁRIO: LOJA 1.1  -  12.345.678/0001-11",
             "Endereço:  Rua das Flores, 10, Centro, São Paulo / SP - 01000-000   -   Telefone: (11) 3222-1100",
             "ENTRADAS de JANEIRO", "", "*** Quantidade de Notas de Entrada: 5    *** Valor Contábil Total 1.500,00",
             "SAÍDAS de FEVEREIRO", "", "*** Quantidade de Notas de Saída: 1    *** Valor Contábil Total 1.234,56",
             "ENTRADAS de MARÇO", "", "*** Quantidade de Notas de Entrada: 1    *** Valor Contábil Total 100,00",
             "DESTINATÁRIO: LOJA 1.2  -  12.345.678/0001-12",
             "Endereço:  Av. Ipiranga, 2000, sala 3, Porto Alegre / RS - ", "SAÍDAS de MARÇO", "",
             "*** Quantidade de Notas de Saída: 1    *** Valor Contábil Total 100,00"}));
  // The trailing bars are the blank second halves, as for the fifth January entry. The
  // registration is empty for document 3, whose party is unknown, and for every exit.
  EXPECT_EQ(r->Linhas(10, {"RDia1", "RSerie1", "RNrLcto1", "RInscrFederal1", "RValor1", "RDia2", "RSerie2", "RNrLcto2",
                           "RInscrFederal2", "RValor2"}),
            (Lista{"15/01/2026|1|1|11222333000181|100,00|16/01/2026|1/A|2|11222333000181|200,00",
                   "20/01/2026|1|3||300,00|21/01/2026|1|4|11222333000181|400,00",
                   "31/01/2026|1|5|11222333000181|500,00|||||", "02/02/2026|1|50||1.234,56|||||",
                   "10/03/2026|1|6|11222333000181|100,00|||||", "01/03/2026|1|51||100,00|||||"}));
  // Each establishment begins on a page of its own, with sections 8 and 9 printed again on top.
  EXPECT_EQ(r->Paginas(),
            "P1 8 9 11 11 12 11 10 10 10 11 11 12 11 10 11 11 12 11 10 11 11 12 | "
            "P2 8 9 11 11 12 11 10 11 11 12");
}

// A blank, a zero and an unreadable date are refused alike. The final date of 14/01/2026 is one
// day before the default start, the smallest reversal possible. Establishment 2 has its only
// document in March, so a period ending in February prints no page.
TEST_P(FiscalDocumentProtocol, DatesAreChecked) {
  for (const auto& [valores, mensagem] :
       {std::pair<Values, const char*>{{{"pDataInicial", ""}}, "Data inicial inválida."},
        {{{"pDataInicial", "00/00/0000"}}, "Data inicial inválida."},
        {{{"pDataFinal", "xx"}}, "Data final inválida."},
        {{{"pDataFinal", "14/01/2026"}}, "A data inicial deve ser inferior a data final."}}) {
    SCOPED_TRACE(mensagem);
    EXPECT_EQ(conferencetest::Recusa([&] { Run(valores); }), String(mensagem));
  }
  // An establishment without documents prints no recipient block.
  EXPECT_EQ(Run({{"pCodigoEstab", "2"}, {"pDataFinal", "28/02/2026"}})->Paginas(), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, FiscalDocumentProtocol, ::testing::Values("sqlite", "pg"));

}  // namespace
