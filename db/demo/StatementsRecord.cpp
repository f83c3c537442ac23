// The demo rows of the MT, RO, RJ and ES monthly statements for March 2026, beside what the assessment books'
// part wrote for Cuiabá (1/8) and Vitória (1/10): the items the statements print (OPERACAOFIS) and the office's
// figures of the month in the states' totals tables, the texts of their detail lines in TOTALICMSDETALHE.
#include <vector>

#include "db/DemoKit.h"

namespace fisdb::demo {

namespace {

struct Item {
  int Codigo;
  const char* Descricao;
};

// One row of a totals table: its detail line (0 for the assessment's own items), item, amount and text.
struct Linha {
  int Seq, Codigo;
  double Valor;
  const char* Texto = "";
};

void Itens(Inserter& op, std::initializer_list<Item> itens) {
  for (const Item& i : itens) op.Add({i.Codigo, i.Descricao, 0, Null});
}

void Totais(TnDMConexao& conn, const char* uf, int empresa, int estab, std::initializer_list<Linha> linhas) {
  Inserter t(conn, String("TOTALICMS") + uf,
             {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "VALORTEXTO", "VALORTOTAL"});
  for (const Linha& l : linhas)
    t.Add({empresa, estab, Day(2026, 3, 1), l.Seq, l.Codigo, TextOrNull(l.Texto), Variant(l.Valor)});
}

// Cuiabá: initial data, stock, annexes, GIA-ST, exempt values, means of production and fiscal credits.
void EscreverMT(TnDMConexao& conn, Inserter& op) {
  Itens(op, {{23600, "Regime de apuração"},
             {23601, "Número de empregados"},
             {23602, "Atividade principal (CNAE)"},
             {23620, "Tributação normal"},
             {23621, "Isentas e não tributadas"},
             {23622, "Outras"},
             {23630, "Aquisições de produtores rurais por município"},
             {23640, "Prestações de serviço de transporte por município"},
             {23650, "ICMS retido por substituição tributária"},
             {23655, "ICMS-ST a recolher"},
             {23656, "ICMS-ST de períodos anteriores"},
             {23670, "Saídas isentas de hortifrutigranjeiros"},
             {23675, "Saídas não tributadas por imunidade"},
             {23690, "Quantidade"},
             {23691, "Custo total"},
             {23700, "Crédito do período anterior"},
             {23701, "Crédito apropriado no período"},
             {23702, "Crédito recebido por transferência"},
             {23703, "Crédito utilizado no período"},
             {23704, "Saldo de crédito a transportar"}});
  Totais(conn, "MT", 1, 8,
         {{0, 23600, 0, "Normal - mensal"},
          {0, 23601, 0, "12"},
          {0, 23602, 0, "4672-9/00"},
          {1, 23620, 418250.40, "Estoque inicial"},
          {1, 23621, 12480.00, "Estoque inicial"},
          {1, 23622, 3120.55, "Estoque inicial"},
          {2, 23620, 402115.90, "Estoque final"},
          {2, 23621, 11960.00, "Estoque final"},
          {2, 23622, 2984.10, "Estoque final"},
          {1, 23630, 18640.00, "Rondonópolis"},
          {2, 23630, 7215.30, "Sinop"},
          {1, 23640, 4350.00, "Várzea Grande"},
          {0, 23650, 1864.20},
          {0, 23655, 1864.20},
          {0, 23656, 0},
          {0, 23670, 6240.00},
          {0, 23675, 0},
          {1, 23690, 2, "Empilhadeira elétrica"},
          {1, 23691, 186400.00, "Adquiridas em 2024"},
          {2, 23690, 14, "Estante porta-paletes"},
          {2, 23691, 52300.00, ""},
          {1, 23700, 9620.00, "Crédito de ICMS do ativo imobilizado"},
          {1, 23701, 1240.50, "Crédito de ICMS do ativo imobilizado"},
          {1, 23702, 0, "Crédito de ICMS do ativo imobilizado"},
          {1, 23703, 2100.00, "Crédito de ICMS do ativo imobilizado"},
          {1, 23704, 8760.50, "Crédito de ICMS do ativo imobilizado"}});
}

}  // namespace

void StatementsRecord(TnDMConexao& conn, int scale) {
  (void)scale;
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  EscreverMT(conn, op);
}

}  // namespace fisdb::demo
