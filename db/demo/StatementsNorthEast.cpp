// The demo rows of the RN, CE, PE, PB and AP monthly statements for March 2026, beside what the assessment books'
// part wrote for Natal (1/12), Fortaleza (1/13), Recife (1/14, 1/15), João Pessoa (1/11) and Macapá (1/16): the
// items only the statements print and the office's figures of them, all of March.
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

// Macapá's declaration beyond the book's quadros: the DIAP answers, the stock (initial and final inventory), an
// other credit, the annexes by municipality, a base reduction, the ST operations and two import declarations, one
// in dollars and one in euros, with their totals.
void EscreverAP(TnDMConexao& conn, Inserter& op) {
  struct Item {
    int Codigo;
    const char* Descr;
  };
  for (const Item& i : {Item{16200, "Possui estabelecimento filial no estado"},
                        {16201, "Optante pelo Simples Nacional"},
                        {16202, "Houve alteração cadastral no período"},
                        {16203, "Número de empregados"},
                        {12530, "Mercadorias para revenda - inventário inicial"},
                        {12531, "Materiais de uso e consumo - inventário inicial"},
                        {12535, "Mercadorias para revenda - inventário final"},
                        {12536, "Materiais de uso e consumo - inventário final"},
                        {16120, "Crédito de ICMS do ativo permanente"},
                        {16140, "Compras de mercadorias de produtores do estado"},
                        {16150, "Devoluções de vendas a consumidores"},
                        {16160, "Redução de base de cálculo - cesta básica"},
                        {16170, "ICMS ST devido ao estado"},
                        {16171, "ICMS ST retido nas entradas"},
                        {16172, "ICMS ST retido na fonte"},
                        {16180, "Valor da importação na moeda"},
                        {16181, "Valor da importação convertido"},
                        {16182, "Moeda da importação"},
                        {16190, "Valor FOB"},
                        {16191, "Valor CIF"}})
    op.Add({i.Codigo, i.Descr, 0, Null});
  struct Linha {
    int Seq, Codigo;
    Cents Valor;
    const char* Texto = "";
  };
  TotaisICMS ap(conn, "AP", 1, 16, 2026);
  for (const Linha& l : {Linha{0, 16200, 0, "N"},
                         {0, 16201, 0, "N"},
                         {0, 16202, 0, "S"},
                         {0, 16203, 0, "14"},
                         {1, 12530, 18543000},
                         {2, 12530, 0},
                         {3, 12530, 0},
                         {1, 12531, 0},
                         {2, 12531, 0},
                         {3, 12531, 1278000},
                         {1, 12535, 17916500},
                         {2, 12535, 0},
                         {3, 12535, 0},
                         {1, 12536, 0},
                         {2, 12536, 0},
                         {3, 12536, 1194000},
                         {0, 16120, 4860},
                         {1, 16140, 1245000, "Macapá"},
                         {2, 16140, 386000, "Santana"},
                         {1, 16150, 52000, "Macapá"},
                         {0, 16160, 31850},
                         {1, 16170, 17520, "ICMS ST - combustíveis"},
                         {1, 16171, 0},
                         {1, 16172, 0},
                         {2, 16170, 0, "ICMS ST - mercadorias de outros estados"},
                         {2, 16171, 9840},
                         {2, 16172, 0},
                         {1, 16180, 1250000, "DI 26/0412345-7"},
                         {1, 16181, 6437500},
                         {1, 16182, 100},
                         {2, 16180, 480000, "DI 26/0419876-1"},
                         {2, 16181, 2860800},
                         {2, 16182, 200},
                         {1, 16190, 9298300, "Total das declarações de importação do mês"},
                         {1, 16191, 9612400}})
    ap.Add(3, l.Seq, l.Codigo, l.Valor, l.Texto);
  // The import declarations' dates, those of their entries.
  Inserter detalhe(conn, "TOTALICMSDETALHE",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "DATALCTOFIS"});
  detalhe.Add({1, 16, Day(2026, 3, 1), 1, 16180, Day(2026, 3, 9)});
  detalhe.Add({1, 16, Day(2026, 3, 1), 2, 16180, Day(2026, 3, 23)});
}

}  // namespace

void StatementsNorthEast(TnDMConexao& conn, int scale) {
  (void)scale;
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  EscreverCE(conn, op);
  EscreverPB(conn, op);
  EscreverAP(conn, op);
}

}  // namespace fisdb::demo
