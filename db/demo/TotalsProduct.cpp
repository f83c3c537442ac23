// The product totals' demo rows: SPED-table codes the credit-type (4.3.07) and debit-type (4.3.05, 4.3.10 to
// 4.3.17) lookups of the product panels offer (a row already there is kept), and the exits of January 2027 of
// the headquarters of company 1 (1/1, SP), a month not yet assessed, that show what the product listings print:
// products with references sharing their NCM with older products, quantities with three decimals, a bonus line
// of no amount, a return booked as a negative line, and a service note whose lines carry the ISS with its
// service code and situation. The goods lines have their PIS/COFINS per line, the bonus line none.
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"

namespace fisdb::demo {

namespace {

// The conflict clause needs a unique key on CODIGOTABSPED. It also lets this run before or after
// other code that inserts some of the same codes.
void TabelaSped(TnDMConexao& conn) {
  static const std::pair<const char*, const char*> codigos[] = {
      {"4.3.07.101", "Crédito vinculado exclusivamente a receita tributada no mercado interno - alíquota básica"},
      {"4.3.07.102",
       "Crédito vinculado exclusivamente a receita tributada no mercado interno - alíquotas diferenciadas"},
      {"4.3.07.201", "Crédito vinculado a receitas tributadas e não tributadas no mercado interno - alíquota básica"},
      {"4.3.07.301", "Crédito vinculado a receita de exportação - alíquota básica"},
      {"4.3.05.01", "Contribuição não cumulativa apurada a alíquota básica"},
      {"4.3.05.02", "Contribuição não cumulativa apurada a alíquotas diferenciadas"},
      {"4.3.05.31", "Contribuição apurada por substituição tributária"},
      {"4.3.10.001", "Produtos sujeitos à incidência monofásica - combustíveis"},
      {"4.3.13.101", "Produtos sujeitos à alíquota zero - insumos agropecuários"},
      {"4.3.16.901", "Operações sem incidência da contribuição - outras"},
  };
  for (const auto& [codigo, descricao] : codigos)
    conn.ExecSQL(
        "insert into TABELASPED (CODIGOTABSPED, DESCRTABSPED) values (:c, :d) on conflict (CODIGOTABSPED) do nothing",
        VarArrayOf({Variant(String(codigo)), Variant(String(descricao))}));
}

// A negative quantity goes with a negative Total, which is how the return is expressed. The two
// text fields stay null on goods lines and are then written through TextOrNull.
struct Item {
  int Produto;
  // Integer thousandths keep three decimals exact: 125375 is 125.375 units.
  int64_t Milesimos;  // quantity in thousandths
  Cents Total;
  double AliqIcms;
  const char* CodLst = nullptr;  // service lines: ISS at 5 %
  const char* CstIss = nullptr;
};

// Servico switches the whole note between ICMS and ISS, so goods and services cannot share one
// note.
struct Nota {
  int Dia, Cfop;
  bool Servico;
  std::vector<Item> Itens;
};

}  // namespace

// The SPED codes and the products go in first because the note lines below refer to them; the
// notes then take consecutive keys after the highest existing exit.
void TotalsProduct(TnDMConexao& conn, int /*scale*/) {
  TabelaSped(conn);
  // The two queries below spell out company 1 and establishment 1 in their text, so changing these
  // constants alone would not move the demo data.
  constexpr int kEmpresa = 1, kEstab = 1;
  struct Produto {
    int Codigo;
    const char* Descricao;
    const char* Ncm;
    const char* Referencia;
  };
  Inserter produto(conn, "PRODUTO",
                   {"CODIGOEMPRESA", "CODIGOPRODUTO", "DESCRPRODUTO", "CODIGONCM", "UNIDADE", "REFERENPRODUTO"});
  // A null Ncm or Referencia becomes a database null, not an empty text. The two services have no
  // NCM; 504 and 506 have no reference.
  for (const Produto& p : {Produto{501, "Chapa de aço laminado 2mm", "7209.16.00", "CH-LAM-2MM"},
                           Produto{502, "Chapa de aço laminado 3mm", "7209.16.00", "CH-LAM-3MM"},
                           Produto{503, "Arame recozido nº 18", "7217.20.90", "AR-REC-18"},
                           Produto{504, "Chaveiro promocional (brinde)", "8302.10.00", nullptr},
                           Produto{505, "Manutenção de máquinas industriais", nullptr, "SRV-MANUT"},
                           Produto{506, "Instalação de equipamentos", nullptr, nullptr}})
    produto.Add({kEmpresa, p.Codigo, String(p.Descricao), p.Ncm ? Variant(String(p.Ncm)) : Variant(Null), String("UN"),
                 p.Referencia ? Variant(String(p.Referencia)) : Variant(Null)});

  // Reuses a customer that already has a model 55 exit in this establishment, so those exits must
  // be loaded before this runs.
  std::unique_ptr<TnClientDataSet> cliente(
      conn.ExecuteQuery("select min(CODIGOPESSOA) as P from LCTOFISSAI where CODIGOEMPRESA = 1 and CODIGOESTAB = 1 and "
                        "CDMODELO = '55'"));
  const int pessoa = cliente->FieldByName("P")->AsInteger();
  // Read once, before the inserts, and then counted up in memory: all the notes are exits and
  // share one key sequence.
  std::unique_ptr<TnClientDataSet> k(
      conn.ExecuteQuery("select max(CHAVELCTOFISSAI) as K from LCTOFISSAI where CODIGOEMPRESA = 1"));
  int64_t chave = k->FieldByName("K")->AsLargeInt();

  // The sheet returned on the second note, 501, is the first note's product: -10000 and -36000 are
  // 10 units and 360.00 taken back, which leaves that note at 2100.00 - 360.00 = 1740.00.
  const Nota notas[] = {
      {11, 5102, false, {{501, 125375, 450000, 18}, {502, 40250, 322000, 18}, {504, 50000, 0, 18}}},
      // The return of part of the first note's sheet, booked on the customer's next note as a negative line.
      {18, 5102, false, {{503, 300000, 210000, 18}, {501, -10000, -36000, 18}}},
      {20, 5933, true, {{505, 1000, 180000, 0, "1401", "00"}, {506, 2000, 65000, 0, "1406", "01"}}},
  };
  Inserter sai(
      conn, "LCTOFISSAI",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "DATALCTOFIS", "DATAEMISSAO",
       "NUMERONF", "ESPECIENF", "SERIENF", "CDMODELO", "EMITENTENF", "CONTRIBUINTE", "VALORCONTABIL", "CANCELADA"});
  Inserter linha(
      conn, "LCTOFISSAICFOP",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB", "DATALCTOFIS",
       "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
  // Values are added by position. CSTISS comes before CODLST here, the reverse of their order in
  // Item.
  Inserter item(conn, "LCTOFISSAIPRODUTO", {"CODIGOEMPRESA",  "CHAVELCTOFISSAI", "SEQ",
                                            "CODIGOESTAB",    "DATALCTOFIS",     "CODIGOPRODUTO",
                                            "CODIGOCFOP",     "QUANTIDADE",      "VALORUNITARIO",
                                            "VALORTOTAL",     "VALORDESCONTO",   "VALORDESPESA",
                                            "VLRFRETE",       "VLRSEGURO",       "ABATNAOTRIB",
                                            "ALIQICMS",       "BASECALCULOICMS", "VALORICMS",
                                            "ALIQIPI",        "BASECALCULOIPI",  "VALORIPI",
                                            "ISENTASIPI",     "OUTRASIPI",       "BASECALCULOSUBTRIBUT",
                                            "VALORSUBTRIBUT", "CSTICMS",         "BASECALCULOISS",
                                            "ALIQISS",        "VALORISS",        "CSTISS",
                                            "CODLST"});
  Inserter pisCofins(
      conn, "LCTOFISSAIPISCOFINS",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "SEQ", "CODIGOPRODUTO", "CODIGOCFOP", "CODIGOESTAB", "DATALCTOFIS",
       "CDSITUATRIBUTPIS", "CDSITUATRIBUTCOFINS", "RECEITAPISCOFINS", "BASECALCULOPISCOFINS", "QUANTIDADE", "ALIQPIS",
       "VALORPIS", "ALIQCOFINS", "VALORCOFINS", "TIPODEBITO", "TIPODEBITOPIS"});
  int numero = 9800;
  for (const Nota& n : notas) {
    const TDateTime data = Day(2027, 1, n.Dia);
    ++chave;
    Cents total = 0, icms = 0, iss = 0;
    // Taxes are worked out per item and then summed, with the same PercentOf calls as the item
    // rows, so the tax line equals its items to the cent. First note: 810.00 + 579.60 + 0 =
    // 1389.60.
    for (const Item& i : n.Itens) {
      total += i.Total;
      icms += PercentOf(i.Total, i.AliqIcms);
      iss += n.Servico ? PercentOf(i.Total, 5) : 0;
    }
    // A service note has no document model, hence the null CDMODELO. The number is raised before
    // use, so the first note is 9801.
    sai.Add({kEmpresa, chave, kEstab, pessoa, String("SP"), data, data, ++numero, String(n.Servico ? "NFS" : "NFE"),
             String("1"), n.Servico ? Variant(Null) : Variant(String("55")), String("P"), String("1"), Money(total),
             String("0")});
    // A service note's line is its ISS (tax kind 3); the goods notes have one ICMS line per CFOP and rate.
    linha.Add({kEmpresa, chave, n.Cfop, n.Servico ? 3 : 1, n.Servico ? 5.0 : 18.0, kEstab, data, Money(total),
               Money(total), Money(n.Servico ? iss : icms), Money(0), Money(0), Money(0)});
    int seq = 0;
    for (const Item& i : n.Itens) {
      // Raised before the bonus line is skipped below, so a PIS/COFINS row has the same SEQ as its
      // product line.
      ++seq;
      const double qtd = static_cast<double>(i.Milesimos) / 1000.0;
      // Cents / 100 over thousandths / 1000 reduces to cents * 10 / thousandths: 322000 * 10 /
      // 40250 = 80.00. On the return both signs cancel and the price stays positive, 36.00. The
      // test avoids dividing by a zero quantity.
      const double unitario = i.Milesimos == 0 ? 0.0 : static_cast<double>(i.Total) * 10.0 / i.Milesimos;
      // The ICMS base is zero on a service, whose total goes to the ISS base instead.
      const Cents base = n.Servico ? 0 : i.Total;
      item.Add({kEmpresa,
                chave,
                seq,
                kEstab,
                data,
                i.Produto,
                n.Cfop,
                qtd,
                unitario,
                Money(i.Total),
                0.0,
                0.0,
                0.0,
                0.0,
                0.0,
                i.AliqIcms,
                Money(base),
                Money(PercentOf(base, i.AliqIcms)),
                0.0,
                0.0,
                0.0,
                0.0,
                0.0,
                0.0,
                0.0,
                String(n.Servico ? "041" : "000"),
                Money(n.Servico ? i.Total : 0),
                n.Servico ? 5.0 : 0.0,
                Money(n.Servico ? PercentOf(i.Total, 5) : 0),
                TextOrNull(i.CstIss ? i.CstIss : ""),
                TextOrNull(i.CodLst ? i.CodLst : "")});
      // The test is on the amount alone, so the negative return and the service lines do get a
      // row.
      if (i.Total == 0) continue;  // the bonus line has no PIS/COFINS
      // The return yields negative contributions that offset the sale: 1.65 % of -360.00 is -5.94.
      // The debit type is one of the codes TabelaSped inserts; as it is filled here, the update in
      // TotalsPisCofins, which takes only null types, leaves these rows alone.
      pisCofins.Add({kEmpresa, chave, seq, i.Produto, n.Cfop, kEstab, data, String("01"), String("01"), Money(i.Total),
                     Money(i.Total), qtd, 1.65, Money(PercentOf(i.Total, 1.65)), 7.6, Money(PercentOf(i.Total, 7.6)),
                     String("4.3.05.01"), String("4.3.05.01")});
    }
  }
}

}  // namespace fisdb::demo
