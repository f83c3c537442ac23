// The billing listings' fixture on top of the listings' office: sale CFOPs 5102 and 5405 of billing code 501,
// purchase CFOP 1102 of code 504, parties 20 to 26, and documents of one CFOP line added by the tests.
#pragma once

#include "reports/listings/common/testing/ListingFixture.h"

namespace listingtest {

class BillingTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    Exec("update CFOP set OPERACAOFISFAT = '501;502', FORMAFATURAMENTO = 1 where CODIGOCFOP in (5102, 5405)");
    Exec("update CFOP set OPERACAOFISFAT = '504', FORMAFATURAMENTO = 0 where CODIGOCFOP = 1102");
    const struct {
      int Codigo, Tipo;
      const char *Nome, *Inscr;
    } pessoas[] = {{20, 2, "ALFA COMERCIO LTDA", "11222333000181"},
                   {21, 1, "BRUNO SILVA", "12345678909"},
                   {22, 2, "CASA DAS FERRAGENS LTDA", "99888777000166"},
                   {23, 2, "DELTA SA", "11444777000161"},
                   {24, 1, "EVA SOUZA", "98765432100"},
                   {25, 2, "FOX LTDA", "45723174000110"},
                   {26, 2, "GAMA IND LTDA", "33000167000101"}};
    for (const auto& p : pessoas)
      Exec(
          "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, "
          "SIGLAESTADO) values (:c, :n, :t, :i, '0', '1', 'SP')",
          {p.Codigo, p.Nome, p.Tipo, p.Inscr});
  }
  // A document of one CFOP line ("SAI" or "ENT"); the key is the next of its side.
  void Documento(const String& lado, int empresa, int estab, int pessoa, const String& data, int cfop, double valor,
                 const Variant& indPagto = Null) {
    const int chave = ++FChave;
    Exec("insert into LCTOFIS" + lado + " (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF, ESPECIENF, VALORCONTABIL, CANCELADA, "
             "INDPAGTO" +
             (lado == "SAI" ? ", CONTRIBUINTE" : "") + ") values (:e, :k, :s, :p, 'SP', :d, :n, 'NF', :v, '0', :ip" +
             (lado == "SAI" ? ", '1'" : "") + ")",
         {empresa, chave, estab, pessoa, data, chave, valor, indPagto});
    Exec("insert into LCTOFIS" + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
             "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values (:e, :k, :c, 1, 0, :s, :d, "
             ":v, 0, 0, 0, 0, 0)",
         {empresa, chave, cfop, estab, data, valor});
  }

 private:
  int FChave = 0;
};

}  // namespace listingtest
