// The demo office's part for the state declarations by quadro: the tax substitution charged on the interstate
// documents of 3/6 (Recife, PE) from January to March 2026, so that the GIA by state splits the entries' ST into
// petroleum and energy (operation 11401) and the other products (11446), and shows the exits' ST (11402). Every
// interstate entry of the establishment gets an ST line of each kind and every interstate exit one, due to its
// party's state (no state of its own). ES: the DOT items 47600 to 47670 of 1/10 (Vitória) for January to March 2026
// in TOTALICMSES, two of them zero, those of rural production, private persons, electricity and communication
// detailed by ES municipality (detail rows SEQ 1 on, summing to the item). It adds rows only, from a random stream
// of its own. RJ: the DECLAN-IPM items of 2/8 (Rio de Janeiro) for the whole of 2026 in TOTALICMSRJ (58600 to 58739:
// identification texts, then the summaries and the value-added adjustment by month, subtitles classified "0").
#include <memory>
#include <vector>

#include "db/Database.h"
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

const ItemOperacao kItensDOT[] = {
    {47600, "Entradas de mercadorias do estado"},
    {47605, "Aquisições de produção rural própria"},
    {47610, "Aquisições de pessoas físicas"},
    {47615, "Entradas de mercadorias de outros estados"},
    {47620, "Saídas de mercadorias para o estado"},
    {47625, "Saídas de mercadorias para outros estados"},
    {47630, "Saídas para o exterior"},
    {47635, "Devoluções de mercadorias"},
    {47640, "Energia elétrica"},
    {47645, "Outras"},
    {47650, "Água"},
    {47655, "Extração de petróleo"},
    {47660, "Serviços de comunicação"},
    {47665, "Serviços de transporte"},
    {47670, "Outros valores"},
};

constexpr int kEmpresaES = 1, kVitoria = 10, kMunicVitoria = 3205309;

void DotES(TnDMConexao& conn, Rng& rng) {
  InserirItens(conn, kItensDOT);
  Inserter munic(conn, "MUNICIPIO", {"SIGLAESTADO", "CODIGOMUNIC", "NOMEMUNIC"});
  munic.Add({"ES", 3205200, "Vila Velha"});
  munic.Add({"ES", 3205002, "Serra"});
  munic.Add({"ES", 3201308, "Cariacica"});
  const int municipios[] = {kMunicVitoria, 3205200, 3205002, 3201308};
  Inserter tot(conn, "TOTALICMSES",
               {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "VALORTEXTO", "VALORTOTAL",
                "CODIGOMUNIC"});
  for (int mes = 1; mes <= 3; ++mes) {
    const TDateTime data = Day(2026, mes, 1);
    for (const ItemOperacao& item : kItensDOT) {
      const int c = item.Codigo;
      if (c == 47635 || c == 47655) {
        tot.Add({kEmpresaES, kVitoria, data, 0, c, Null, Money(0), Null});
        continue;
      }
      const bool detalhado = c == 47605 || c == 47610 || c == 47640 || c == 47660;
      Cents total = 0;
      if (detalhado) {
        int seq = 0;
        for (int m : municipios) {
          if (m != kMunicVitoria && rng.Chance(30)) continue;
          const Cents v = rng.Int(20000, 900000);
          total += v;
          tot.Add({kEmpresaES, kVitoria, data, ++seq, c, Null, Money(v), m});
        }
      } else {
        total = c <= 47635 ? rng.Int(1000000, 30000000) : rng.Int(50000, 2000000);
      }
      tot.Add({kEmpresaES, kVitoria, data, 0, c, Null, Money(total), Null});
    }
  }
}

const ItemOperacao kItensDECLAN[] = {
    {58600, "Tipo de declaração"},
    {58601, "Regime de apuração"},
    {58602, "Código de atividade (CNAE)"},
    {58620, "Entradas", "0"},
    {58621, "Entradas do estado"},
    {58622, "Entradas de outros estados"},
    {58623, "Entradas do exterior"},
    {58630, "Saídas", "0"},
    {58631, "Saídas para o estado"},
    {58632, "Saídas para outros estados"},
    {58633, "Saídas para o exterior"},
    {58660, "Mercadorias", "0"},
    {58661, "Estoque inicial"},
    {58662, "Estoque final"},
    {58663, "Compras de mercadorias"},
    {58700, "Ajustes", "0"},
    {58701, "Prestações de serviços de transporte"},
    {58702, "Outras exclusões"},
};

constexpr int kEmpresaRJ = 2, kRio = 8;

void DeclanRJ(TnDMConexao& conn, Rng& rng) {
  InserirItens(conn, kItensDECLAN);
  TotaisICMS tot(conn, "RJ", kEmpresaRJ, kRio, 2026);
  tot.Add(12, 0, 58600, 0, "Original");
  tot.Add(12, 0, 58601, 0, "Normal");
  tot.Add(12, 0, 58602, 0, "4639-7/01");
  for (int mes = 1; mes <= 12; ++mes)
    for (const ItemOperacao& i : kItensDECLAN) {
      if (i.Codigo < 58620) continue;
      if (i.Classif) {  // a subtitle: a row of its own, without amount
        if (mes == 1) tot.Add(mes, 0, i.Codigo, 0);
        continue;
      }
      if (i.Codigo == 58661 && mes != 1) continue;
      if (i.Codigo == 58662 && mes != 12) continue;
      tot.Add(mes, 0, i.Codigo, rng.Int(i.Codigo >= 58700 ? 10000 : 500000, i.Codigo >= 58700 ? 300000 : 9000000));
    }
}

}  // namespace

void DeclarationsQuadro(TnDMConexao& conn, int scale) {
  (void)scale;
  Rng rng(20260340);
  SubstituicaoTributaria(conn, rng, true);
  SubstituicaoTributaria(conn, rng, false);
  DotES(conn, rng);
  DeclanRJ(conn, rng);
}

}  // namespace fisdb::demo
