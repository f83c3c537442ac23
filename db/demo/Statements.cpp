// The demo rows of the state ICMS statements, for every month of the year (PR: January to June): the items of the
// SP, DF, GO and PR statements (OPERACAOFIS) and the office's totals behind them, worked out from each
// establishment's documents
// where they can be (own operations, ST, totals by state, the export registrations of the month's exports) and
// a few figures of its own stream where the documents say nothing (DIPAM-B, credit control, contributions);
// two sales of the São Paulo head office (1/1) to the free-trade zone of Manaus in March (exempt, so no
// assessment changes); and the monthly rates of the interest on late SP payments.
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

namespace {

constexpr int kYear = 2026;

using Item = ItemOperacao;

const Item kItens[] = {
    // SP: the headings of the own operations (their lines are the SP book's, written by its part of the demo),
    // ST (a heading has no classification), DIPAM-B, export registrations.
    {17000, "DÉBITO DO IMPOSTO", nullptr},
    {17024, "CRÉDITO DO IMPOSTO", nullptr},
    {17054, "APURAÇÃO DOS SALDOS", nullptr},
    {17600, "OPERAÇÕES COM IMPOSTO RETIDO", nullptr},
    {17605, "Por saídas com imposto retido", "051"},
    {17655, "Imposto retido a recolher", "063"},
    {17700, "Compras de produtores agropecuários", "1.1"},
    {17740, "Serviços de transporte por município de início", "2.1"},
    {17780, "Vendas fora do estabelecimento", "3.1"},
    {17781, "Vendas por meio de revendedores", "3.2"},
    {17800, "Registro de exportação", nullptr},
    // DF: the ST of the period and the totals by state (entries 38600-38606, exits 38610-38616).
    {38550, "ICMS retido por substituição tributária", nullptr},
    {38600, "Entradas - valor contábil", nullptr},
    {38601, "Entradas - base de cálculo", nullptr},
    {38602, "Entradas - imposto", nullptr},
    {38603, "Entradas - substituição tributária", nullptr},
    {38604, "Entradas - complementar", nullptr},
    {38605, "Entradas - isentas e não tributadas", nullptr},
    {38606, "Entradas - outras", nullptr},
    {38610, "Saídas - valor contábil", nullptr},
    {38611, "Saídas - base de cálculo", nullptr},
    {38612, "Saídas - imposto", nullptr},
    {38613, "Saídas - substituição tributária", nullptr},
    {38614, "Saídas - complementar", nullptr},
    {38615, "Saídas - isentas e não tributadas", nullptr},
    {38616, "Saídas - outras", nullptr},
    // GO.
    {36005, "Por saídas com débito do imposto", nullptr},
    {36010, "Outros débitos", nullptr},
    {36105, "Por entradas com crédito do imposto", nullptr},
    {36110, "Outros créditos", nullptr},
    {36205, "Valor das operações com ICMS retido por substituição", nullptr},
    {36305, "Dedução do crédito outorgado", nullptr},
    {36405, "Saldo credor do período anterior", nullptr},
    {36410, "Saldo devedor", nullptr},
    {36415, "Saldo credor a transportar", nullptr},
    {36505, "ICMS retido por substituição tributária", nullptr},
    {36600, "Crédito do período anterior", nullptr},
    {36601, "Crédito apropriado no período", nullptr},
    {36602, "Crédito recebido por transferência", nullptr},
    {36603, "Crédito utilizado no período", nullptr},
    {36604, "Saldo de crédito a transportar", nullptr},
    {36650, "Crédito outorgado - comércio atacadista", nullptr},
    {36705, "Contribuição ao fundo de proteção social (PROTEGE)", nullptr},
    // PR.
    {1633, "Saídas com débito do imposto", nullptr},
    {1640, "Outros débitos", nullptr},
    {1660, "Total dos débitos", nullptr},
    {1670, "Entradas com crédito do imposto", nullptr},
    {1676, "Outros créditos", nullptr},
    {1680, "Total dos créditos", nullptr},
    {1690, "Saldo credor do período anterior", nullptr},
    {1695, "Saldo devedor", nullptr},
    {1699, "Saldo credor a transportar", nullptr},
    {1700, "ICMS a recolher", nullptr},
    {1701, "ICMS retido por substituição tributária", nullptr},
};

int64_t Maximo(TnDMConexao& conn, const String& sql) {
  std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(sql));
  return ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0 : ds->Fields(0)->AsLargeInt();
}

// The totals of the demo year.
class Totais : public TotaisICMS {
 public:
  Totais(TnDMConexao& conn, const char* uf, int empresa, int estab) : TotaisICMS(conn, uf, empresa, estab, kYear) {}
};

// The own-operation lines the SP book's part of the demo wrote for an establishment: month -> item -> amount.
std::map<int, std::map<int, Cents>> LinhasSP(TnDMConexao& conn, int empresa, int estab) {
  std::map<int, std::map<int, Cents>> out;
  std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(
      "select DATATOTAL, CODIGOOPERACAOFIS, VALORTOTAL from TOTALICMSSP where SEQ = 0 and CODIGOEMPRESA = " +
      IntToStr(empresa) + " and CODIGOESTAB = " + IntToStr(estab)));
  for (ds->First(); !ds->Eof(); ds->Next()) {
    int y, m, d;
    CivilFromSerial(ds->Fields(0)->AsDateTime(), y, m, d);
    out[m][ds->Fields(1)->AsInteger()] = std::llround(ds->Fields(2)->AsFloat() * 100.0);
  }
  return out;
}

// The headings of the own operations (the totals of the book's lines under them), the ST of an SP establishment,
// DIPAM-B lines of its stream and the month's exports.
void EscreverSP(TnDMConexao& conn, int empresa, int estab, Rng& rng) {
  const std::map<int, std::map<int, Cents>> linhas = LinhasSP(conn, empresa, estab);
  Totais t(conn, "SP", empresa, estab);
  for (const auto& [mes, icms] : IcmsDoAno(conn, empresa, estab)) {
    auto linha = [&, m = mes](int codigo) {
      auto it = linhas.find(m);
      if (it == linhas.end()) return Cents(0);
      auto v = it->second.find(codigo);
      return v == it->second.end() ? Cents(0) : v->second;
    };
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{17000, linha(17020)},
                                                                          {17024, linha(17050)},
                                                                          {17054, linha(17055) + linha(17070)},
                                                                          {17600, icms.ST},
                                                                          {17605, icms.ST},
                                                                          {17655, icms.ST}})
      t.Add(mes, 0, codigo, valor);
    // DIPAM-B 1 and 2 by municipality (IBGE code), 3 as items.
    t.Add(mes, 1, 17700, rng.Int(150000, 900000), "3509502");
    t.Add(mes, 2, 17700, rng.Int(50000, 400000), "3552205");
    t.Add(mes, 1, 17740, rng.Int(20000, 90000), "3550308");
    t.Add(mes, 0, 17780, rng.Int(100000, 500000));
    t.Add(mes, 0, 17781, 0);
    // One registration per export of the month.
    std::unique_ptr<TnClientDataSet> exp(conn.ExecuteQuery(
        "select N.NUMERONF from LCTOFISSAI N where N.CODIGOEMPRESA = " + IntToStr(empresa) +
        " and N.CODIGOESTAB = " + IntToStr(estab) +
        " and N.CANCELADA = '0' and N.SIGLAESTADO = 'EX' and N.DATALCTOFIS between '" + DateToISO(Day(kYear, mes, 1)) +
        "' and '" + DateToISO(Day(kYear, mes, DaysInMonth(kYear, mes))) + "' order by N.DATALCTOFIS, N.NUMERONF"));
    int seq = 0;
    for (exp->First(); !exp->Eof(); exp->Next())
      t.Add(mes, ++seq, 17800, 0, "26" + Pad(mes, 2) + Pad(exp->Fields(0)->AsInteger(), 7) + "-001");
  }
}

// The ST of the period and the totals of each state and side of a DF establishment.
void EscreverDF(TnDMConexao& conn, int empresa, int estab) {
  Totais t(conn, "DF", empresa, estab);
  for (const auto& [mes, icms] : IcmsDoAno(conn, empresa, estab)) t.Add(mes, 0, 38550, icms.ST);
  for (const bool entrada : {true, false}) {
    // Entries from SEQ 101 and exits from 501 on, after the adjustment rows the book reads (SEQ 1).
    int seq = 0, mesAnterior = 0;
    const String lado = entrada ? "ENT" : "SAI";
    std::unique_ptr<TnClientDataSet> ds(conn.ExecuteQuery(
        "select extract(month from L.DATALCTOFIS) as MES, N.SIGLAESTADO, sum(case when L.TIPOIMPOSTO = 1 then "
        "L.VALORCONTABIL else 0 end) as CONTABIL, sum(case when L.TIPOIMPOSTO = 1 then L.BASEIMPOSTO else 0 end) as "
        "BASE, sum(case when L.TIPOIMPOSTO = 1 then L.VALORIMPOSTO else 0 end) as IMPOSTO, sum(case when "
        "L.TIPOIMPOSTO = 13 then L.VALORIMPOSTO else 0 end) as ST, sum(case when L.TIPOIMPOSTO = 1 then "
        "L.ISENTASIMPOSTO else 0 end) as ISENTAS, sum(case when L.TIPOIMPOSTO = 1 then L.OUTRASIMPOSTO else 0 end) "
        "as OUTRAS from LCTOFIS" +
        lado + "CFOP L join LCTOFIS" + lado + " N on N.CODIGOEMPRESA = L.CODIGOEMPRESA and N.CHAVELCTOFIS" + lado +
        " = L.CHAVELCTOFIS" + lado + " where N.CANCELADA = '0' and L.CODIGOEMPRESA = " + IntToStr(empresa) +
        " and L.CODIGOESTAB = " + IntToStr(estab) +
        " group by extract(month from L.DATALCTOFIS), N.SIGLAESTADO order by 1, 2"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const int mes = ds->FieldByName("MES")->AsInteger();
      if (mes != mesAnterior) seq = entrada ? 100 : 500;
      mesAnterior = mes;
      ++seq;
      const String uf = ds->FieldByName("SIGLAESTADO")->AsString();
      const int base = entrada ? 38600 : 38610;
      int k = 0;
      for (const char* coluna :
           std::initializer_list<const char*>{"CONTABIL", "BASE", "IMPOSTO", "ST", nullptr, "ISENTAS", "OUTRAS"}) {
        const Cents v = coluna ? std::llround(ds->FieldByName(coluna)->AsFloat() * 100.0) : 0;
        t.Add(mes, seq, base + k++, v, uf);
      }
    }
  }
}

// The GO assessment of each month, its credit control and a contribution.
void EscreverGO(TnDMConexao& conn, int empresa, int estab) {
  Totais t(conn, "GO", empresa, estab);
  Inserter detalhe(conn, "TOTALICMSDETALHE",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "CLASSIF"});
  Cents saldoOutorgado = 0;
  for (const auto& [mes, icms] : IcmsDoAno(conn, empresa, estab)) {
    const Cents outorgado = PercentOf(icms.Credito, 10);
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{36005, icms.Debito},
                                                                          {36010, 0},
                                                                          {36105, icms.Credito},
                                                                          {36110, 0},
                                                                          {36205, icms.ST * 10},
                                                                          {36305, 0},
                                                                          {36405, icms.Anterior},
                                                                          {36410, icms.Devedor},
                                                                          {36415, icms.Credor},
                                                                          {36505, icms.ST},
                                                                          {36705, PercentOf(icms.Devedor, 15)}})
      t.Add(mes, 0, codigo, valor);
    const Cents usado = std::min(saldoOutorgado + outorgado, PercentOf(icms.Devedor, 50));
    const String texto = "Crédito outorgado - comércio atacadista";
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{36600, saldoOutorgado},
                                                                          {36601, outorgado},
                                                                          {36602, 0},
                                                                          {36603, usado},
                                                                          {36604, saldoOutorgado + outorgado - usado}})
      t.Add(mes, 1, codigo, valor, texto);
    detalhe.Add({empresa, estab, Day(kYear, mes, 1), 1, 36600, 36650});
    saldoOutorgado += outorgado - usado;
  }
}

// The PR assessment of January to June, from the establishment's documents.
void EscreverPR(TnDMConexao& conn, int empresa, int estab) {
  Totais t(conn, "PR", empresa, estab);
  for (const auto& [mes, icms] : IcmsDoAno(conn, empresa, estab)) {
    if (mes > 6) continue;
    for (const auto& [codigo, valor] : std::vector<std::pair<int, Cents>>{{1633, icms.Debito},
                                                                          {1640, 0},
                                                                          {1660, icms.Debito},
                                                                          {1670, icms.Credito},
                                                                          {1676, 0},
                                                                          {1680, icms.Credito},
                                                                          {1690, icms.Anterior},
                                                                          {1695, icms.Devedor},
                                                                          {1699, icms.Credor},
                                                                          {1700, icms.Devedor},
                                                                          {1701, icms.ST}})
      t.Add(mes, 0, codigo, valor);
  }
}

// Two sales of the São Paulo head office to Manaus in March, exempt.
void VendasZonaFranca(TnDMConexao& conn, int empresa, int estab, Rng& rng) {
  Inserter cfop(
      conn, "CFOP",
      {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "CONTACTBLIVRO", "FORMAFATURAMENTO"});
  cfop.Add({empresa, estab, 6109, "Venda de produção destinada à ZFM ou ALC", 0, "3.1.1.01", 1});
  cfop.Add({empresa, estab, 6110, "Venda de mercadoria de terceiros destinada à ZFM ou ALC", 0, "3.1.1.02", 1});
  Inserter doc(conn, "LCTOFISSAI",
               {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "CODIGOMUNIC",
                "DATALCTOFIS", "DATAEMISSAO", "NUMERONF", "ESPECIENF", "SERIENF", "CDMODELO", "EMITENTENF",
                "CONTRIBUINTE", "VALORCONTABIL", "CANCELADA", "COMPLHIST"});
  Inserter linha(
      conn, "LCTOFISSAICFOP",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB", "DATALCTOFIS",
       "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
  std::unique_ptr<TnClientDataSet> pessoa(
      conn.ExecuteQuery("select min(CODIGOPESSOA) from PESSOA where SIGLAESTADO = 'AM' and CONTRIBUINTE = '1' and "
                        "CODIGOMUNIC = 1302603"));
  if (pessoa->IsEmpty() || pessoa->Fields(0)->IsNull()) return;
  const int cliente = pessoa->Fields(0)->AsInteger();
  int64_t chave =
      Maximo(conn, "select max(CHAVELCTOFISSAI) from LCTOFISSAI where CODIGOEMPRESA = " + IntToStr(empresa));
  // A series of their own, so that the numbers of series 1 keep following the dates.
  int64_t numero = Maximo(conn, "select max(NUMERONF) from LCTOFISSAI where CODIGOEMPRESA = " + IntToStr(empresa) +
                                    " and CODIGOESTAB = " + IntToStr(estab) + " and SERIENF = '2'");
  for (const auto& [dia, cfopVenda] : {std::pair{12, 6109}, {24, 6110}}) {
    const TDateTime data = Day(kYear, 3, dia);
    const Cents valor = rng.Int(1200000, 4800000);
    doc.Add({empresa, Variant(++chave), estab, cliente, "AM", 1302603, data, data, Variant(++numero), "NFE", "2", "55",
             "P", "1", Money(valor), "0", "Isenção do ICMS nas remessas à Zona Franca de Manaus."});
    linha.Add(
        {empresa, Variant(chave), cfopVenda, 1, 0.0, estab, data, Money(valor), 0.0, 0.0, Money(valor), 0.0, 0.0});
  }
}

// Monthly rates of the interest on late SP payments, in percent.
void TaxasGare(TnDMConexao& conn) {
  Inserter taxa(conn, "TAXAJUROSGARE", {"MESREFERENCIA", "PERCENTUAL"});
  const double taxas[] = {0.97, 0.99, 0.96, 1.06, 1.05, 1.10, 1.07, 1.16, 1.05, 1.12, 1.02, 1.11,
                          1.16, 0.99, 0.96, 1.05, 1.14, 1.10, 1.28, 1.16, 1.22, 1.28, 1.05, 1.22};
  for (int i = 0; i < 24; ++i) taxa.Add({Day(kYear - 1 + i / 12, i % 12 + 1, 1), taxas[i]});
}

}  // namespace

void Statements(TnDMConexao& conn, int scale) {
  (void)scale;
  Rng rng(20260725);
  InserirItens(conn, kItens);
  VendasZonaFranca(conn, 1, 1, rng);
  // The statements' totals come from the books' and the month's documents.
  AfterDocuments([&conn, rng]() mutable {
    EscreverSP(conn, 1, 1, rng);
    EscreverSP(conn, 2, 2, rng);
    EscreverDF(conn, 1, 5);
    EscreverGO(conn, 1, 4);
    EscreverPR(conn, 2, 6);
  });
  TaxasGare(conn);
}

}  // namespace fisdb::demo
