// The demo office's part for the ISS book of Florianópolis and the services-taken book. Florianópolis (company 1,
// establishment 3) gets its book control of type 21, the service situation (CST) of its ISSQN exit lines (1 for the
// engineering rate, 6 for the others), its service CFOP marked for withheld ISSQN with its accounts, an adjustment of
// code 445 typed in the six fields the ISS book reads, and a service taken without withholding; the São Paulo head
// office (1/1) gets its book control of type 22, the CFOP of the services it takes (its withheld ISSQN and IPI
// entries then list) and an observation of that book. It runs after the services books' own part and adds rows and
// the values of columns those rows left empty only.
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

void ServicesIssBooks(TnDMConexao& conn, int scale) {
  (void)scale;
  Inserter livro(conn, "CONTROLELIVRO",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "INCLIVROMES", "FRENTEVERSO", "TIPOIMPNUMERACAO",
                  "QTDEFOLHASLIVRO", "DESCRICAOFOLHA", "NUMLIVROINICIAL", "NUMPAGINAINICIAL"});
  livro.Add({1, 3, 21, Null, "0", 0, 500, Null, 1, 1});
  livro.Add({1, 1, 22, Null, "0", 0, 500, Null, 1, 1});

  Inserter cfop(conn, "CFOP",
                {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "CONTACTBLIVRO",
                 "APURAISSQNRET", "FINALIDADE"});
  for (int estab : {1, 3}) cfop.Add({1, estab, 1933, "Aquisição de serviço tributado pelo ISSQN", 0, "4102", 1, 1});
  conn.Driver()
      ->Prepare(
          "UPDATE CFOP SET APURAISSQNRET = 1, CONTACTBLIVRO = '3101', FINALIDADE = 1 WHERE CODIGOEMPRESA = 1 AND "
          "CODIGOESTAB = 3 AND CODIGOCFOP = 5933")
      ->Execute({});
  conn.Driver()
      ->Prepare(
          "UPDATE LCTOFISSAICFOP SET CSTISS = CASE WHEN ALIQIMPOSTO = 2 THEN 1 ELSE 6 END WHERE CODIGOEMPRESA = 1 AND "
          "CODIGOESTAB = 3 AND TIPOIMPOSTO = 3")
      ->Execute({});

  // The adjustment: species, series, number, CFOP, CST and a sixth field, separated by ";".
  Inserter outra(conn, "OUTRAOPERACAOFIS",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOOPERACAOFIS", "DATALCTOFIS", "SEQ", "OBSERVOUTRAOPERACAOFIS",
                  "VALOROUTRAOPERACAOFIS", "TIPOOPERACAO"});
  outra.Add({1, 3, 445, Day(kDemoYear, 3, 27), 2, "NFSE;U;1187;5933;6;Retenção a maior restituída", Money(4250), 1});

  // A service taken in Florianópolis with its ISSQN paid by the provider.
  std::unique_ptr<TnClientDataSet> pessoa(Nutildb::ExecutarSQL("select CODIGOPESSOA from PESSOA where NOMEPESSOA = :n",
                                                               VarArrayOf({String("Transportes Catarinense Ltda")}),
                                                               true, true, -1, "", &conn));
  std::unique_ptr<TnClientDataSet> chave(Nutildb::ExecutarSQL(
      "select max(CHAVELCTOFISENT) from LCTOFISENT where CODIGOEMPRESA = 1", Null, true, true, -1, "", &conn));
  const int64_t doc = chave->Fields(0)->AsLargeInt() + 1;
  const TDateTime dia = Day(kDemoYear, 3, 24);
  Inserter entrada(
      conn, "LCTOFISENT",
      {"CODIGOEMPRESA", "CHAVELCTOFISENT", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "CODIGOMUNIC", "DATALCTOFIS",
       "DATAEMISSAO", "NUMERONF", "ESPECIENF", "SERIENF", "CDMODELO", "EMITENTENF", "VALORCONTABIL", "CANCELADA"});
  entrada.Add({1, Variant(doc), 3, pessoa->Fields(0)->AsInteger(), "SC", 4209102, dia, dia, 2207, "NFSE", "A", Null,
               "T", Money(184000), "0"});
  Inserter linha(
      conn, "LCTOFISENTCFOP",
      {"CODIGOEMPRESA", "CHAVELCTOFISENT", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB", "DATALCTOFIS",
       "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
  linha.Add(
      {1, Variant(doc), 1933, 3, 3.0, 3, dia, Money(184000), Money(184000), Money(5520), Money(0), Money(0), Money(0)});

  Inserter obs(conn, "CONTROLELIVROOBS",
               {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "SEQ", "DATAINICIAL", "DATAFINAL", "TEXTO"});
  obs.Add({1, 1, 22, 1, Day(kDemoYear, 1, 1), Day(kDemoYear, 12, 31),
           "Serviços de transporte tomados com retenção do ISSQN na fonte conforme a legislação do município do "
           "prestador; as guias de recolhimento ficam arquivadas com as notas."});
}

}  // namespace fisdb::demo
