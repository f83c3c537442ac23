// The demo office's part for the state declarations by quadro: the tax substitution charged on the interstate
// documents of 3/6 (Recife, PE) from January to March 2026, so that the GIA by state splits the entries' ST into
// petroleum and energy (operation 11401) and the other products (11446), and shows the exits' ST (11402). Every
// interstate entry of the establishment gets an ST line of each kind and every interstate exit one, due to its
// party's state (no state of its own). It adds rows only, from a random stream of its own.
#include <memory>
#include <vector>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

namespace {

constexpr int kEmpresa = 3, kRecife = 6;

void SubstituicaoTributaria(TnDMConexao& conn, Rng& rng, bool entrada) {
  const String lado = entrada ? "ENT" : "SAI";
  std::unique_ptr<TnClientDataSet> docs(conn.ExecuteQuery(
      "select N.CHAVELCTOFIS" + lado + " as CHAVE, min(L.CODIGOCFOP) as CFOP, sum(L.BASEIMPOSTO) as BASE from LCTOFIS" +
      lado + " N join LCTOFIS" + lado + "CFOP L on L.CODIGOEMPRESA = N.CODIGOEMPRESA and L.CHAVELCTOFIS" + lado +
      " = N.CHAVELCTOFIS" + lado + " where N.CODIGOEMPRESA = " + IntToStr(kEmpresa) + " and N.CODIGOESTAB = " + IntToStr(kRecife) +
      " and N.CANCELADA <> '1' and " +
      "L.TIPOIMPOSTO = 1 and N.DATALCTOFIS between '2026-01-01' and '2026-03-31' and L.CODIGOCFOP between " +
      (entrada ? "2000 and 2999" : "6000 and 6999") + " group by N.CHAVELCTOFIS" + lado + " order by 1"));
  Inserter st(conn, "LCTOFIS" + lado + "SUBTRIBUT",
              {"CODIGOEMPRESA", "CHAVELCTOFIS" + lado, "SEQ", "SIGLAESTADO", "CODIGOOPERACAOFIS", "CODIGOCFOP",
               "VALORSUBTRIBUT", "CODIGOPRODUTO"});
  for (docs->First(); !docs->Eof(); docs->Next()) {
    const double base = docs->FieldByName("BASE")->IsNull() ? 0.0 : docs->FieldByName("BASE")->AsFloat();
    const Cents centavos = std::llround(base * 100);
    // The entries' fuel and energy apart from the other products; the exits' ST of one operation.
    const std::vector<int> operacoes = entrada ? std::vector<int>{11401, 11446} : std::vector<int>{11402};
    int seq = 0;
    for (int operacao : operacoes) {
      const Cents valor = PercentOf(centavos, operacao == 11401 ? rng.Int(1, 3) : rng.Int(3, 8));
      if (valor <= 0) continue;
      st.Add({kEmpresa, docs->FieldByName("CHAVE")->AsVariant(), ++seq, Null, operacao,
              docs->FieldByName("CFOP")->AsInteger(), Money(valor), Null});
    }
  }
}

}  // namespace

void DeclarationsQuadro(TnDMConexao& conn, int scale) {
  (void)scale;
  Rng rng(20260340);
  SubstituicaoTributaria(conn, rng, true);
  SubstituicaoTributaria(conn, rng, false);
}

}  // namespace fisdb::demo
