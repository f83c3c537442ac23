// The demo rows of the RN, CE, PE, PB and AP monthly statements for March 2026, beside what the assessment books'
// part wrote for Natal (1/12), Fortaleza (1/13), Recife (1/14, 1/15), João Pessoa (1/11) and Macapá (1/16): the
// items only the statements print and the office's figures of them.
#include "db/DemoKit.h"

namespace fisdb::demo {

namespace {

// Fortaleza's tax-substitution list: a heading, the ST withheld on its sales with the document it came from, and
// the ST paid on entries.
void EscreverCE(TnDMConexao& conn, Inserter& op) {
  op.Add({26100, "ICMS devido por substituição tributária", 0, "T"});
  op.Add({26101, "ICMS retido nas saídas", 0, Null});
  op.Add({26102, "ICMS ST recolhido nas entradas", 0, Null});
  TotaisICMS ce(conn, "CE", 1, 13, 2026);
  ce.Add(3, 0, 26100, 0);
  ce.Add(3, 0, 26101, 18450);
  ce.Add(3, 1, 26101, 18450, "Retido na NF-e 4512 - Distribuidora Cariri");
  ce.Add(3, 0, 26102, 7320);
}

// João Pessoa's register lists: presumed credits, the housing and education programme credits (each under a
// sub-heading), other information, ST, and the annual data and Simples Nacional lists by group.
void EscreverPB(TnDMConexao& conn, Inserter& op) {
  struct Item {
    int Codigo;
    const char* Descr;
    Cents Valor;
    const char* Classif = nullptr;
  };
  const Item itens[] = {{22700, "Crédito presumido - atacadista", 6300},
                        {22701, "Crédito presumido - indústria têxtil", 0},
                        {22720, "Programa Cheque Moradia", 0, "T"},
                        {22721, "Créditos recebidos no período", 25000},
                        {22722, "Créditos utilizados no período", 18000},
                        {22740, "Programa Cheque Educação", 0, "T"},
                        {22741, "Créditos utilizados no período", 9500},
                        {22760, "ICMS retido por substituição tributária", 4120},
                        {22761, "ICMS ST antecipado nas entradas", 2275},
                        {22800, "Valor das entradas de ativo imobilizado", 154000},
                        {22801, "Valor das entradas de material de uso e consumo", 47370},
                        {22830, "Estoques", 0, "T"},
                        {22831, "Estoque inicial do exercício", 41250000},
                        {22832, "Estoque final do exercício", 0},
                        {22835, "Folha de pagamento", 0, "T"},
                        {22836, "Número de empregados", 1200},
                        {22837, "Total da folha do exercício", 38640000},
                        {22860, "Receita bruta acumulada em 12 meses", 0, "T"},
                        {22861, "Receita bruta do mercado interno", 0},
                        {22862, "Receita bruta de exportação", 0}};
  TotaisICMS pb(conn, "PB", 1, 11, 2026);
  for (const Item& i : itens) {
    op.Add({i.Codigo, i.Descr, 0, i.Classif ? Variant(String(i.Classif)) : Variant(Null)});
    pb.Add(3, 0, i.Codigo, i.Valor);
  }
}

}  // namespace

void StatementsNorthEast(TnDMConexao& conn, int scale) {
  (void)scale;
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  EscreverCE(conn, op);
  EscreverPB(conn, op);
}

}  // namespace fisdb::demo
