// The demo office's part for the state declarations by quadro. AL: the DAC of February and March 2026 of 2/4 (Maceió;
// February has cancelled exits): its items in TOTALICMSAL (initial information, the month's debits, credits and balance
// as its documents give them, stock and balance-sheet values at the start and end of the month with one zero line,
// complementary information and other expenses), the payment in March of February's ICMS, the printing authorisations
// of its exit series (the range its documents use) and, as it also runs a fuel station, two pumps with their nozzles
// and seals, three tanks and the month's movement of each. It adds rows only, from a random stream of its own.
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

constexpr int kEmpresaAL = 2, kMaceio = 4, kFevereiro = 2, kMarco = 3;

const ItemOperacao kItensDAC[] = {
    {48600, "Período de referência", "01"},
    {48601, "Tipo de declaração", "02"},
    {48602, "Indicador de movimento no período", "03"},
    {48603, "Indicador de declaração retificadora", "04"},
    {48604, "Indicador de posto revendedor de combustíveis", "05"},
    {48605, "Regime de apuração", "06"},
    {48620, "Débito do imposto pelas saídas", "01"},
    {48621, "Outros débitos", "02"},
    {48622, "Estorno de créditos", "03"},
    {48623, "Total dos débitos", "04"},
    {48640, "Crédito do imposto pelas entradas", "01"},
    {48641, "Outros créditos", "02"},
    {48642, "Estorno de débitos", "03"},
    {48643, "Total dos créditos", "04"},
    {48660, "Saldo credor do período anterior", "01"},
    {48661, "Saldo devedor (imposto a recolher)", "02"},
    {48662, "Saldo credor a transportar", "03"},
    {48680, "Mercadorias tributadas", "01"},
    {48681, "Mercadorias isentas ou não tributadas", "02"},
    {48682, "Combustíveis", "03"},
    {48700, "Ativo circulante", "01"},
    {48701, "Ativo não circulante", "02"},
    {48702, "Passivo circulante", "03"},
    {48703, "Patrimônio líquido", "04"},
    {48720, "Folha de pagamento do mês", "01"},
    {48721, "Pró-labore", "02"},
    {48740, "Aluguel", "01"},
    {48741, "Energia elétrica", "02"},
    {48742, "Telefone e comunicação", "03"},
};

struct Faixa {
  String Serie, Modelo, Especie;
  int De = 0, Ate = 0;
};

// The establishment's own exit series of the months and the numbers they used.
std::vector<Faixa> SeriesSaida(TnDMConexao& conn) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select coalesce(SERIENF, ''), coalesce(CDMODELO, ''), ESPECIENF, min(NUMERONF), max(NUMERONF) from LCTOFISSAI "
      "where CODIGOEMPRESA = :e and CODIGOESTAB = :s and EMITENTENF = 'P' and DATALCTOFIS between :d1 and :d2 group "
      "by coalesce(SERIENF, ''), coalesce(CDMODELO, ''), ESPECIENF order by 1, 2, 3",
      VarArrayOf({kEmpresaAL, kMaceio, Day(kDemoYear, kFevereiro, 1), Day(kDemoYear, kMarco, 31)}), true, true, -1, "",
      &conn));
  std::vector<Faixa> out;
  for (ds->First(); !ds->Eof(); ds->Next())
    out.push_back({ds->Fields(0)->AsString(), ds->Fields(1)->AsString(), ds->Fields(2)->AsString(),
                   ds->Fields(3)->AsInteger(), ds->Fields(4)->AsInteger()});
  return out;
}

void DacAL(TnDMConexao& conn, Rng& rng) {
  InserirItens(conn, kItensDAC);
  const std::map<int, IcmsMes> ano = IcmsDoAno(conn, kEmpresaAL, kMaceio);
  TotaisICMS t(conn, "AL", kEmpresaAL, kMaceio, kDemoYear);
  for (int m : {kFevereiro, kMarco}) {
    const IcmsMes& mes = ano.at(m);
    t.Add(m, 0, 48600, 0, Pad(m, 2) + "/2026");
    t.Add(m, 0, 48601, 0, "Normal");
    t.Add(m, 0, 48602, 0, "1");
    t.Add(m, 0, 48603, 0, "0");
    t.Add(m, 0, 48604, 0, "1");
    t.Add(m, 0, 48605, 0, "Conta corrente fiscal");
    t.Add(m, 0, 48620, mes.Debito);
    t.Add(m, 0, 48621, 0);
    t.Add(m, 0, 48622, 0);
    t.Add(m, 0, 48623, mes.Debito);
    t.Add(m, 0, 48640, mes.Credito);
    t.Add(m, 0, 48641, 0);
    t.Add(m, 0, 48642, 0);
    t.Add(m, 0, 48643, mes.Credito);
    t.Add(m, 0, 48660, mes.Anterior);
    t.Add(m, 0, 48661, mes.Devedor);
    t.Add(m, 0, 48662, mes.Credor);
    // Quadro X: the end of the month (SEQ 0) and its start (SEQ 1); the exempt goods' stock is nil.
    const Cents estoque = rng.Int(18000000, 26000000), combustivel = rng.Int(9000000, 14000000);
    auto balanco = [&](int codigo, Cents inicio, Cents fim) {
      t.Add(m, 0, codigo, fim);
      t.Add(m, 1, codigo, inicio);
    };
    balanco(48680, estoque, estoque + rng.Int(-1500000, 1500000));
    balanco(48681, 0, 0);
    balanco(48682, combustivel, combustivel - rng.Int(500000, 2000000));
    const Cents ativo = rng.Int(90000000, 120000000), naoCirc = rng.Int(40000000, 60000000);
    const Cents passivo = rng.Int(30000000, 50000000);
    balanco(48700, ativo, ativo + rng.Int(-2000000, 4000000));
    balanco(48701, naoCirc, naoCirc - rng.Int(100000, 300000));
    balanco(48702, passivo, passivo + rng.Int(-1000000, 1000000));
    balanco(48703, ativo + naoCirc - passivo, ativo + naoCirc - passivo + rng.Int(100000, 900000));
    t.Add(m, 0, 48720, rng.Int(6000000, 8000000));
    t.Add(m, 0, 48721, 1500000);
    t.Add(m, 0, 48740, 850000);
    t.Add(m, 0, 48741, rng.Int(300000, 500000));
    t.Add(m, 0, 48742, rng.Int(40000, 90000));
  }

  // February's ICMS paid on 9 March.
  Inserter pago(conn, "PAGAMENTOESTADUAL",
                {"CODIGOEMPRESA", "CODIGOESTAB", "DATAPAGAMENTO", "SEQ", "DATAREFERENCIA", "CODIGORECEITA",
                 "AGENTEARRECAD", "DESCRAGENTE", "VALORPAGO"});
  pago.Add({kEmpresaAL, kMaceio, Day(kDemoYear, kMarco, 9), 1, Day(kDemoYear, 2, 1), "1007", "001",
            "Banco do Brasil S.A.", Money(ano.at(2).Devedor > 0 ? ano.at(2).Devedor : 125000)});
  pago.Add({kEmpresaAL, kMaceio, Day(kDemoYear, kMarco, 20), 2, Day(kDemoYear, 2, 1), "1023", "104",
            "Caixa Econômica Federal", Money(rng.Int(50000, 150000))});

  // The authorisations of the exit series: the first covers the numbers used up to March, the second the next.
  Inserter aidf(conn, "AIDF",
                {"CODIGOEMPRESA", "CODIGOESTAB", "NUMEROAIDF", "DATAAIDF", "CDMODELO", "ESPECIENF", "SERIENF",
                 "SUBSERIENF", "NUMEROINICIAL", "NUMEROFINAL", "QTDECANCELADAS"});
  int n = 0;
  for (const Faixa& f : SeriesSaida(conn)) {
    const int fim = (f.Ate / 1000 + 1) * 1000;
    ++n;
    aidf.Add({kEmpresaAL, kMaceio, "2025" + Pad(4100 + n, 6), Day(2025, 11, 3), TextOrNull(f.Modelo), f.Especie,
              TextOrNull(f.Serie), Null, 1, fim, rng.Int(0, 3)});
    aidf.Add({kEmpresaAL, kMaceio, "2026" + Pad(4100 + n, 6), Day(kDemoYear, kMarco, 24), TextOrNull(f.Modelo),
              f.Especie, TextOrNull(f.Serie), Null, fim + 1, fim + 1000, 0});
  }

  // The fuel station: three tanks, two pumps with two nozzles each, their seals and the month's movement.
  Inserter comb(conn, "COMBUSTIVEL", {"TIPOCOMBUST", "DESCRCOMBUST"});
  comb.Add({"320102001", "Gasolina C comum"});
  comb.Add({"820101034", "Óleo diesel B S10"});
  comb.Add({"810101001", "Etanol hidratado comum"});
  Inserter tanque(conn, "TANQUECOMBUST", {"CODIGOEMPRESA", "CODIGOESTAB", "NUMTANQUE", "TIPOCOMBUST", "CAPACIDADE"});
  tanque.Add({kEmpresaAL, kMaceio, "1", "320102001", 30000.0});
  tanque.Add({kEmpresaAL, kMaceio, "2", "820101034", 30000.0});
  tanque.Add({kEmpresaAL, kMaceio, "3", "810101001", 15000.0});
  Inserter bomba(conn, "BOMBACOMBUST",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "SERIE", "FABRICANTE", "MODELO", "SEQBOMBA", "DATAINSTALACAO",
                  "DATADESATIVACAO"});
  bomba.Add(
      {kEmpresaAL, kMaceio, "MN-2019-04471", "Metalúrgica Nordeste de Bombas", "NB-4000", "1", Day(2021, 5, 10), Null});
  bomba.Add({kEmpresaAL, kMaceio, "EC-2022-00918", "Equipamentos Caeté", "CX-2 Duplex", "2", Day(2022, 8, 1), Null});
  // A pump replaced in 2025, no longer in service.
  bomba.Add({kEmpresaAL, kMaceio, "MN-2014-00107", "Metalúrgica Nordeste de Bombas", "NB-2000", "2", Day(2021, 5, 10),
             Day(2022, 7, 31)});
  Inserter bico(conn, "BICOBOMBA",
                {"CODIGOEMPRESA", "CODIGOESTAB", "NUMBICO", "SERIE", "FABRICANTE", "MODELO", "NUMTANQUE"});
  struct Bico {
    const char* Num;
    int Bomba;
    const char* Tanque;
  };
  const char* const series[] = {"MN-2019-04471", "EC-2022-00918"};
  const char* const fabricantes[] = {"Metalúrgica Nordeste de Bombas", "Equipamentos Caeté"};
  const char* const modelos[] = {"NB-4000", "CX-2 Duplex"};
  const Bico bicos[] = {{"01", 0, "1"}, {"02", 0, "2"}, {"03", 1, "3"}, {"04", 1, "1"}};
  for (const Bico& b : bicos)
    bico.Add({kEmpresaAL, kMaceio, b.Num, series[b.Bomba], fabricantes[b.Bomba], modelos[b.Bomba], b.Tanque});
  Inserter lacre(conn, "LACREBOMBA",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "NUMLACRE", "SERIE", "FABRICANTE", "MODELO", "DATALACRE"});
  lacre.Add({kEmpresaAL, kMaceio, "AL0012345", series[0], fabricantes[0], modelos[0], Day(2025, 6, 2)});
  lacre.Add({kEmpresaAL, kMaceio, "AL0012346", series[0], fabricantes[0], modelos[0], Day(2025, 6, 2)});
  lacre.Add({kEmpresaAL, kMaceio, "AL0013870", series[1], fabricantes[1], modelos[1], Day(kDemoYear, kMarco, 17)});
  Inserter movBico(conn, "MOVIMENTOBICO",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "DATAMOVIMENTO", "NUMBICO", "ESTABERTURA", "ESTFECHAMENTO",
                    "SEMINTERVENCAO", "COMINTERVENCAO", "AFERICAO", "PERDAGANHO", "NOVOLACRE"});
  for (const Bico& b : bicos) {
    const double abertura = rng.Int(1000000, 9000000) / 10.0;
    const double vendido = rng.Int(80000, 200000) / 10.0, interv = b.Bomba == 1 ? rng.Int(5000, 20000) / 10.0 : 0;
    const bool novoLacre = b.Bomba == 1 && String(b.Num) == "03";
    movBico.Add({kEmpresaAL, kMaceio, Day(kDemoYear, kMarco, 1), b.Num, abertura, abertura + vendido + interv, vendido,
                 interv, 20.0, rng.Int(-300, 100) / 10.0, novoLacre ? Variant(String("AL0013870")) : Variant(Null)});
  }
  Inserter movTanque(conn, "MOVIMENTOTANQUE",
                     {"CODIGOEMPRESA", "CODIGOESTAB", "DATAMOVIMENTO", "NUMTANQUE", "ESTOQABERTURA", "ESTOQFECHAMENTO",
                      "VOLUMERECEB"});
  for (const char* k : {"1", "2", "3"}) {
    const double abertura = rng.Int(40000, 140000) / 10.0, recebido = rng.Int(150000, 300000) / 10.0;
    movTanque.Add({kEmpresaAL, kMaceio, Day(kDemoYear, kMarco, 1), k, abertura,
                   abertura + recebido - rng.Int(140000, 150000) / 10.0, recebido});
  }
}

}  // namespace

void DeclarationsState(TnDMConexao& conn, int /*scale*/) {
  Rng rng(20260340);
  DacAL(conn, rng);
}

}  // namespace fisdb::demo
