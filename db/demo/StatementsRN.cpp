// The demo rows of the RN interstate-operations statement: the ST of some of Natal's (1/12) interstate entries and
// exits of March 2026 by state and operation (LCTOFISENTSUBTRIBUT, LCTOFISSAISUBTRIBUT): petroleum and energy
// (11401) and other products (11446, 11447) on the entries, 11402, 11444, 11445 and 11403 on the exits; most rows
// without a state of their own (the party's counts), one due to another state than the party's, one to a state
// without exits, and one to a state outside ESTADO's Brazilian list.
#include <memory>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

void StatementsRN(TnDMConexao& conn, int scale) {
  (void)scale;
  Rng rng(20260801);
  for (const bool entrada : {true, false}) {
    const String lado = entrada ? "ENT" : "SAI";
    std::unique_ptr<TnClientDataSet> docs(conn.ExecuteQuery(
        "select L.CHAVELCTOFIS" + lado + " as CHAVE, min(C.CODIGOCFOP) as CFOP from LCTOFIS" + lado +
        " L join LCTOFIS" + lado + "CFOP C on C.CODIGOEMPRESA = L.CODIGOEMPRESA and C.CHAVELCTOFIS" + lado +
        " = L.CHAVELCTOFIS" + lado +
        " where L.CODIGOEMPRESA = 1 and L.CODIGOESTAB = 12 and L.CANCELADA = '0' and L.DATALCTOFIS between "
        "'2026-03-01' and '2026-03-31' and C.CODIGOCFOP between " +
        (entrada ? "2000 and 2999" : "6000 and 6999") + " group by L.CHAVELCTOFIS" + lado + " order by 1"));
    Inserter st(conn, "LCTOFIS" + lado + "SUBTRIBUT",
                {"CODIGOEMPRESA", "CHAVELCTOFIS" + lado, "SEQ", "SIGLAESTADO", "CODIGOOPERACAOFIS", "CODIGOCFOP",
                 "VALORSUBTRIBUT", "CODIGOPRODUTO"});
    const std::vector<int> operacoes =
        entrada ? std::vector<int>{11401, 11446, 11447} : std::vector<int>{11402, 11444, 11445, 11403};
    // The state of each row: the party's, but for three rows.
    const std::vector<const char*> estados =
        entrada ? std::vector<const char*>{"", "PB", "", "EX"} : std::vector<const char*>{"", "", "CE", ""};
    int i = 0;
    for (docs->First(); !docs->Eof() && i < 6; docs->Next(), ++i) {
      const char* uf = estados[static_cast<size_t>(i) % estados.size()];
      st.Add({1, docs->FieldByName("CHAVE")->AsLargeInt(), 1, *uf ? Variant(String(uf)) : Variant(Null),
              operacoes[static_cast<size_t>(i) % operacoes.size()], docs->FieldByName("CFOP")->AsInteger(),
              Money(rng.Int(5000, 60000)), Null});
    }
  }
}

}  // namespace fisdb::demo
