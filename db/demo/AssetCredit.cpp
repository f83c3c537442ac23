// The demo office's part for the CIAP reports: the fixed assets of the Porto Alegre branch (company 1) and of the
// Campinas store (company 2), entered from 2023 to 2026 under the rules of 60, 48 and 24 months, a component of the
// branch's compressor, a weighbridge sold in March 2026 and a refrigerated counter lost in May 2026, one asset kept in
// an index currency with its monthly quotations, the establishments' CIAP options, and each asset's monthly
// instalments from its entry month to December 2026 (or to its term, sale or loss). A month's factor comes from the
// establishment's ICMS exits of that month as the credit factor weighs them (CiapRule::SaidasDoFator); the office
// books one year, so a month before it takes the exits of the same month of the booked year. It adds rows only, on
// establishments without assets before.
#include <cmath>
#include <map>
#include <utility>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/fiscal/CiapRule.h"
#include "host/rtl/DateUtils.h"

namespace fisdb::demo {

namespace {

constexpr int kMoeda = 956;

struct Ativo {
  int Empresa, Estab, Chave;
  const char* Descricao;
  TDateTime Entrada;
  Cents Credito;
  int Regra;  // 1: 60 months, 2: 48, 6: 24
  int NotaFiscal;
  int Ident = 1;  // 2: a component
  int TipoVenda = 0;
  TDateTime Venda = TDateTime(0);
  int NotaVenda = 0;
  const char* Observacao = "";
  bool EmMoeda = false;
};

int Meses(int regra) { return regra == 1 ? 60 : regra == 6 ? 24 : 48; }

// The quotation of the index currency in the month, from 1 in January 2025 up 0.4% a month.
double Cotacao(int ano, int mes) { return std::round(std::pow(1.004, (ano - 2025) * 12 + mes - 1) * 1e6) / 1e6; }

// The exits the credit factor weighs, per month of the booked year.
std::map<int, CiapRule::Saidas> Saidas(TnDMConexao& conn, int empresa, int estab) {
  std::map<int, CiapRule::Saidas> out;
  for (int m = 1; m <= 12; ++m)
    out[m] = CiapRule::SaidasDoFator(empresa, estab, Day(kDemoYear, m, 1), Day(kDemoYear, m, DaysInMonth(kDemoYear, m)),
                                     &conn);
  return out;
}

}  // namespace

void AssetCredit(TnDMConexao& conn, int /*scale*/) {
  Inserter moeda(conn, "MOEDA", {"CODIGOMOEDA", "NOMEMOEDA", "SIMBOLOMOEDA", "NUMERODECIMAL", "TIPOCOTACAO"});
  moeda.Add({kMoeda, "Índice de atualização do CIAP", "IAC", 6, 2});
  Inserter cotacao(conn, "COTACAO", {"CODIGOMOEDA", "DATACOTACAO", "VALORCOTACAO"});
  for (int ano : {2025, kDemoYear})
    for (int m = 1; m <= 12; ++m) cotacao.Add({kMoeda, Day(ano, m, 1), Cotacao(ano, m)});

  Inserter opcao(conn, "OPCAOCIAP", {"CODIGOEMPRESA", "CODIGOESTAB", "DATACIAP", "APURACIAP", "GERACREDCIAPCOMP"});
  opcao.Add({1, 2, Day(2023, 1, 1), "1", "1"});
  opcao.Add({2, 2, Day(2023, 1, 1), "1", "0"});

  const Ativo ativos[] = {
      {1, 2, 101, "Empilhadeira elétrica 2,5 t", Day(2023, 3, 14), 972000, 1, 5512},
      {1, 2, 102, "Porta-paletes de 400 posições", Day(2023, 9, 5), 1440000, 1, 6120},
      {1, 2, 103, "Caminhão baú 3/4 para entregas", Day(2024, 2, 20), 1872000, 2, 7044},
      {1, 2, 104, "Balança rodoviária 60 t", Day(2024, 7, 11), 960000, 2, 7391, 1, 1, Day(kDemoYear, 3, 18), 8841,
       "Venda à Transportes Guaíba Ltda"},
      {1, 2, 105, "Compressor de ar parafuso 20 HP", Day(2025, 1, 8), 288000, 6, 8012},
      {1, 2, 106, "Motor 15 CV do compressor", Day(2025, 1, 8), 86400, 6, 8012, 2},
      {1, 2, 107, "Paleteira elétrica 2 t", Day(2025, 5, 22), 312000, 2, 8377, 1, 0, TDateTime(0), 0, "", true},
      {1, 2, 108, "Rack de servidores do depósito", Day(kDemoYear, 2, 10), 432000, 2, 9105},
      {2, 2, 101, "Câmara fria para laticínios", Day(2023, 6, 12), 1260000, 1, 44120},
      {2, 2, 102, "Balcão refrigerado de autosserviço", Day(2024, 4, 3), 624000, 2, 47815, 1, 2, Day(kDemoYear, 5, 9),
       0, "Perda por incêndio no depósito"},
      {2, 2, 103, "Gerador a diesel 150 kVA", Day(2025, 10, 15), 1152000, 2, 52230},
      {2, 2, 104, "Checkouts com balança integrada", Day(kDemoYear, 1, 20), 480000, 6, 55871},
  };
  Inserter bem(
      conn, "LCTOBEM",
      {"CODIGOEMPRESA", "CHAVELCTOBEM", "CODIGOESTAB", "DESCRBEM", "DATALCTOFIS", "DATAVENDA", "DATALIMITECALCULO",
       "VALORCREDITOICMS", "VALORCREDITOICMSIND", "REGRACALCULO", "IDENTIFICACAOMERCADORIA", "TIPOVENDA", "NUMERONF",
       "ESPECIENF", "NUMERONFVENDA", "SERIENFVENDA", "ESPECIENFVENDA", "OBSERVVENDA", "CODIGOMOEDA"});
  Inserter credito(conn, "LCTOBEMCREDITO",
                   {"CODIGOEMPRESA", "CHAVELCTOBEM", "SEQ", "CODIGOESTAB", "PERIODOAPURACAO", "DATAAPURACAO",
                    "VALORTOTALVENDAS", "VALORTOTALISENTAS", "FATORCALCULO", "VALORCREDITO"});
  std::map<std::pair<int, int>, std::map<int, CiapRule::Saidas>> saidas;
  for (const Ativo& a : ativos) {
    const int meses = Meses(a.Regra);
    int ano, mes, dia;
    CivilFromSerial(a.Entrada, ano, mes, dia);
    const bool vendido = a.Venda.Value != 0;
    const double cotacao = Cotacao(ano, mes);
    bem.Add(
        {a.Empresa, a.Chave, a.Estab, a.Descricao, a.Entrada, vendido ? Variant(a.Venda) : Variant(Null),
         IncMonth(Day(ano, mes, 1), meses), Money(a.Credito),
         a.EmMoeda ? Variant(std::round(static_cast<double>(a.Credito) / 100.0 / cotacao * 100) / 100) : Variant(Null),
         a.Regra, a.Ident, IntOrNull(a.TipoVenda), a.NotaFiscal, "NFE", IntOrNull(a.NotaVenda),
         a.TipoVenda == 1 ? Variant("1") : Variant(Null), a.TipoVenda == 1 ? Variant("NFE") : Variant(Null),
         TextOrNull(a.Observacao), a.EmMoeda ? Variant(kMoeda) : Variant(Null)});
    auto& doEstab = saidas[{a.Empresa, a.Estab}];
    if (doEstab.empty()) doEstab = Saidas(conn, a.Empresa, a.Estab);
    // From the entry month while the term lasts, up to December of the booked year; none from the month the asset
    // left.
    for (int seq = 1; seq <= meses; ++seq) {
      const TDateTime inicio = IncMonth(Day(ano, mes, 1), seq - 1);
      int y, m, d;
      CivilFromSerial(inicio, y, m, d);
      if (y > kDemoYear || (vendido && a.Venda.Value < IncMonth(inicio, 1).Value)) break;
      const CiapRule::Saidas& doMes = doEstab.at(m);
      const double fator = CiapRule::Fator(doMes);
      const Cents valor = std::llround(static_cast<double>(a.Credito) / meses * fator);
      credito.Add({a.Empresa, a.Chave, seq, a.Estab, 3, inicio, Money(std::llround(doMes.Total * 100)),
                   Money(std::llround(doMes.Isentas * 100)), fator, Money(valor)});
    }
  }
}

}  // namespace fisdb::demo
