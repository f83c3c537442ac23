// The production and stock register of the headquarters (1/1): its book set-up of type 4, the stock count of its
// products at the end of 2025 (the balances the book starts from) and an observation of the book.
#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

void StockBook(TnDMConexao& conn, int /*scale*/) {
  Inserter book(conn, "CONTROLELIVRO",
                {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "ANEXO", "FRENTEVERSO", "TIPOIMPNUMERACAO",
                 "QTDEFOLHASLIVRO", "DESCRICAOFOLHA", "NUMLIVROINICIAL", "NUMPAGINAINICIAL"});
  book.Add({1, 1, 4, 0, "0", 0, 500, "Folha", 1, 1});
  Inserter obs(conn, "CONTROLELIVROOBS",
               {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "SEQ", "DATAINICIAL", "DATAFINAL", "TEXTO"});
  obs.Add({1, 1, 4, 1, Day(2026, 1, 1), Day(2026, 12, 31),
           "Saldos iniciais conforme o inventário de 31/12/2025, levantado pela equipe de almoxarifado."});
  // The count of every product of the company, whether or not the headquarters moved it.
  Inserter count(conn, "ESTOQUEPRODUTO",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOPRODUTO", "DATASALDO", "QUANTIDADE", "VALOR"});
  std::unique_ptr<TnClientDataSet> p(
      Nutildb::ExecutarSQL("select CODIGOPRODUTO from PRODUTO where CODIGOEMPRESA = 1 order by CODIGOPRODUTO", Null,
                           true, true, -1, "", &conn));
  Rng rng(20251231);
  for (p->First(); !p->Eof(); p->Next()) {
    const Cents quantidade = rng.Int(40, 900) * 100;
    count.Add(
        {1, 1, p->Fields(0)->AsInteger(), Day(2025, 12, 31), Money(quantidade), Money(quantidade * rng.Int(3, 40))});
  }
}

}  // namespace fisdb::demo
