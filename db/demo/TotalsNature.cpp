// The demo rows of the totals by nature of operation, first quarter of 2026, company 1: entries from the state,
// from other states and from abroad (CFOPs 1, 2, 3) in the SP and the RS establishments and exits (5, 6, 7) in the
// SC establishment before its first assessed period (16/03) and in the RN one in January, before its own (the
// assessed months' stored items stay those of their documents); CFOP 5102 with its complements 001 and 002 in SC; two
// rates on one CFOP; IPI on CFOPs that assess it and on one that does not (1556); ST documents, one with the same ST
// booked under operations 11403 and 11407, another under a second operation; an export with excluded value added. The
// ST operations of the operation lists (11396 to 11424) complete OPERACAOFIS.
#include <algorithm>
#include <memory>
#include <vector>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

namespace {

struct Linha {
  int Cfop, Tipo;
  double Aliq, Valor, Base, Imposto, Isentas = 0, Outras = 0;
  int Operacao = 0;
  double StDeduzido = 0, FcpSt = 0, ExValorAdicional = 0;
};

struct Documento {
  bool Entrada;
  int Estab;
  const char* Uf;
  int Mes, Dia;
  std::vector<Linha> Linhas;
};

}  // namespace

void TotalsNature(TnDMConexao& conn, int scale) {
  (void)scale;
  // OPERACAOFIS: the ST block the operation lists are drawn from.
  for (int op = 11396; op <= 11424; ++op)
    conn.ExecSQL(
        "insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS) select " + IntToStr(op) +
        ", 'ICMS ST - operação " + IntToStr(op) +
        "', 0 from EMPRESA where CODIGOEMPRESA = 1 and not exists (select O.CODIGOOPERACAOFIS from OPERACAOFIS O "
        "where O.CODIGOOPERACAOFIS = " +
        IntToStr(op) + ")");
  const struct {
    int Estab, Cfop;
    const char* Descr;
    int ApuraIpi;
  } cfops[] = {
      {1, 1102, "Compra para comercialização", 1},
      {1, 2102, "Compra para comercialização - outros estados", 1},
      {1, 3102, "Compra para comercialização - exterior", 1},
      {1, 1556, "Compra de material para uso ou consumo", 0},
      {2, 1556, "Compra de material para uso ou consumo", 0},
      {3, 5102001, "Venda de mercadoria - varejo", 1},
      {3, 5102002, "Venda de mercadoria - atacado", 1},
      {3, 5405, "Venda de mercadoria com ST - substituído", 1},
      {3, 6102, "Venda de mercadoria - outros estados", 1},
      {3, 7102, "Venda de mercadoria - exterior", 1},
      {2, 2102, "Compra para comercialização - outros estados", 1},
      {12, 5102, "Venda de mercadoria adquirida de terceiros", 1},
      {12, 6102, "Venda de mercadoria - outros estados", 1},
  };
  for (const auto& c : cfops)
    conn.ExecSQL("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) select 1, " +
                 IntToStr(c.Estab) + ", " + IntToStr(c.Cfop) + ", '" + c.Descr + "', " + IntToStr(c.ApuraIpi) +
                 " from EMPRESA where CODIGOEMPRESA = 1 and not exists (select C.CODIGOCFOP from CFOP C where "
                 "C.CODIGOEMPRESA = 1 and C.CODIGOESTAB = " +
                 IntToStr(c.Estab) + " and C.CODIGOCFOP = " + IntToStr(c.Cfop) + ")");

  std::unique_ptr<TnClientDataSet> pessoa(
      conn.ExecuteQuery("select min(CODIGOPESSOA) as P from PESSOA where CODIGOPESSOA > 0"));
  const int codigoPessoa = pessoa->FieldByName("P")->AsInteger();
  std::unique_ptr<TnClientDataSet> primeiro(
      conn.ExecuteQuery("select min(CODIGOPRODUTO) as P from PRODUTO where CODIGOEMPRESA = 1"));
  const int produto = primeiro->FieldByName("P")->AsInteger();

  const Documento docs[] = {
      {true, 1, "SP", 1, 12, {{1102, 1, 18, 1000, 1000, 180}, {1102, 10, 10, 1000, 900, 90, 0, 10}}},
      {true, 1, "PR", 2, 10, {{2102, 1, 12, 2000, 2000, 240}, {2102, 1, 7, 500, 500, 35}}},
      {true, 1, "EX", 3, 5, {{3102, 1, 18, 800, 800, 144}}},
      {true, 2, "RS", 1, 20, {{1556, 1, 0, 300, 0, 0, 0, 300}, {1556, 10, 10, 300, 300, 30}}},
      {true, 2, "SC", 3, 14, {{2102, 1, 12, 450, 450, 54}}},
      {false, 3, "SC", 3, 2, {{5102001, 1, 18, 1500, 1500, 270}}},
      {false, 3, "SC", 3, 3, {{5102002, 1, 18, 700, 700, 126}, {5102002, 1, 12, 300, 300, 36}}},
      {false, 3, "RJ", 3, 4, {{6102, 1, 12, 900, 900, 108}}},
      {false, 3, "EX", 3, 5, {{7102, 1, 0, 1200, 0, 0, 1200, 0, 0, 0, 0, 1200}}},
      // The same ST under 11403 and 11407: the second is left out.
      {false,
       3,
       "SC",
       3,
       9,
       {{5405, 1, 18, 1000, 1000, 180},
        {5405, 13, 18, 1000, 1300, 54, 0, 0, 11403, 4, 2},
        {5405, 13, 0, 1000, 1300, 54, 0, 0, 11407}}},
      {false, 3, "SC", 3, 10, {{5405, 1, 18, 500, 500, 90}, {5405, 13, 18, 500, 650, 27, 0, 0, 11396, 0, 1}}},
      {false, 12, "RN", 1, 22, {{5102, 1, 17, 400, 400, 68}, {5102, 10, 10, 400, 400, 40}}},
      {false, 12, "PR", 1, 12, {{6102, 1, 12, 600, 600, 72}, {6102, 13, 12, 600, 780, 21.6, 0, 0, 11413}}},
  };
  int numero = 91000;
  for (const Documento& d : docs) {
    const String lado = d.Entrada ? "ENT" : "SAI";
    std::unique_ptr<TnClientDataSet> k(conn.ExecuteQuery("select max(CHAVELCTOFIS" + lado + ") as K from LCTOFIS" +
                                                         lado + " where CODIGOEMPRESA = 1"));
    const int64_t chave = k->FieldByName("K")->AsLargeInt() + 1;
    double total = 0;
    for (const Linha& l : d.Linhas)
      if (l.Tipo == 1) total += l.Valor;
    const TDateTime data = Day(2026, d.Mes, d.Dia);
    std::vector<String> colunas = {"CODIGOEMPRESA", "CHAVELCTOFIS" + lado, "CODIGOESTAB", "CODIGOPESSOA",
                                   "SIGLAESTADO",   "DATALCTOFIS",         "NUMERONF",    "ESPECIENF",
                                   "SERIENF",       "VALORCONTABIL",       "CANCELADA",   "CDMODELO"};
    std::vector<Variant> valores = {1,        chave,        d.Estab,     codigoPessoa, String(d.Uf), data,
                                    ++numero, String("NF"), String("1"), total,        String("0"),  String("55")};
    if (!d.Entrada) {
      colunas.push_back("CONTRIBUINTE");
      valores.push_back(String("1"));
    }
    Inserter(conn, "LCTOFIS" + lado, colunas).Add(valores);
    Inserter linhas(conn, "LCTOFIS" + lado + "CFOP",
                    {"CODIGOEMPRESA", "CHAVELCTOFIS" + lado, "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB",
                     "DATALCTOFIS", "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO",
                     "VALOREXVALORADICIONAL", "CODIGOOPERACAOFIS", "VALORSTDEDUZIDO", "VALORFCPST"});
    for (const Linha& l : d.Linhas)
      linhas.Add({1, chave, l.Cfop, l.Tipo, l.Aliq, d.Estab, data, l.Valor, l.Base, l.Imposto, l.Isentas, l.Outras,
                  l.ExValorAdicional, l.Operacao ? Variant(l.Operacao) : Variant(Null),
                  l.Tipo == 13 ? Variant(l.StDeduzido) : Variant(Null),
                  l.Tipo == 13 ? Variant(l.FcpSt) : Variant(Null)});
    // A document with IPI has its items, which add up to its lines (the IPI book reads either): an item per ICMS
    // line, the IPI and the first ST line of its CFOP on the CFOP's first item.
    Inserter itens(conn, "LCTOFIS" + lado + "PRODUTO",
                   {"CODIGOEMPRESA", "CHAVELCTOFIS" + lado, "SEQ", "CODIGOESTAB", "DATALCTOFIS", "CODIGOPRODUTO",
                    "CODIGOCFOP", "QUANTIDADE", "VALORUNITARIO", "VALORTOTAL", "VALORDESCONTO", "VALORDESPESA",
                    "VLRFRETE", "VLRSEGURO", "ABATNAOTRIB", "ALIQICMS", "BASECALCULOICMS", "VALORICMS", "ALIQIPI",
                    "BASECALCULOIPI", "VALORIPI", "ISENTASIPI", "OUTRASIPI", "BASECALCULOSUBTRIBUT", "VALORSUBTRIBUT"});
    int seq = 0;
    std::vector<int> comImpostos;
    const bool temIpi =
        std::any_of(d.Linhas.begin(), d.Linhas.end(), [](const Linha& l) { return l.Tipo == 10; });
    for (const Linha& l : d.Linhas) {
      if (l.Tipo != 1 || !temIpi) continue;
      const Linha* ipi = nullptr;
      const Linha* st = nullptr;
      if (std::find(comImpostos.begin(), comImpostos.end(), l.Cfop) == comImpostos.end()) {
        comImpostos.push_back(l.Cfop);
        for (const Linha& o : d.Linhas) {
          if (o.Cfop != l.Cfop) continue;
          if (o.Tipo == 10 && !ipi) ipi = &o;
          if (o.Tipo == 13 && !st) st = &o;
        }
      }
      // The line's accounting value holds the IPI on top of the goods.
      const double mercadoria = l.Valor - (ipi ? ipi->Imposto : 0);
      itens.Add({1, chave, ++seq, d.Estab, data, produto, l.Cfop, 1, mercadoria, mercadoria, 0, 0, 0, 0, 0, l.Aliq, l.Base,
                 l.Imposto, ipi ? ipi->Aliq : 0, ipi ? ipi->Base : 0, ipi ? ipi->Imposto : 0,
                 ipi ? ipi->Isentas : 0, ipi ? ipi->Outras : 0, st ? st->Base : 0, st ? st->Imposto : 0});
    }
  }
}

}  // namespace fisdb::demo
