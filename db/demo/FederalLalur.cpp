// The demo office's Lucro Real forms: the fiscal operations of the fichas 04A to 17 (codes 3000 to 3669, each
// ficha in its block), their order over the form in its two versions ("DIPJ2008v1.1" from 2008, "DIPJ2009v2.0"
// from 2009) and company 1's accounting rules for most of them (a few lines without a rule); company 1's fichas of
// January to March 2026 (monthly, its LALUR option), with the detail of the purchases of ficha 04A (its detail lines,
// TIPO 3, under the line's SEQ) and a line of ficha 05A without amounts in any month. It adds rows only, from random
// streams of its own.
#include "db/Database.h"
#include "db/DemoKit.h"

#include <iterator>
#include <string>

namespace fisdb::demo {

void FederalLalur(TnDMConexao& conn, int /*scale*/) {
  struct Linha {
    int Codigo;
    const char* Descricao;
    const char* Classif;
    const char* Regra1;  // first column's rule (nullptr: no rule)
    const char* Regra2;  // second column's rule
  };
  // The columns of each ficha: 04A/05A Total (1) and Parcela não Dedutível (2); 06A/09A/17 Atividades em Geral (3)
  // and Atividade Rural (4); 11/12A/16 Valor (5).
  const Linha linhas[] = {
      {3000, "Estoques no início do período", "F04A CUSTOS", "SALDOANTERIOR(1.1.4)", nullptr},
      {3001, "Compras de mercadorias e insumos", "F04A CUSTOS", "DEBITOS(4.1.1.01)", nullptr},
      {3002, "(-) Estoques no final do período", "F04A CUSTOS", "SALDOATUAL(1.1.4)", nullptr},
      {3003, "Custo dos bens e serviços vendidos", "F04A CUSTOS", "SALDOATUAL(4.1)", "SALDOATUAL(4.1.9)"},
      {3050, "Ordenados, salários e encargos", "F05A DESPESAS", "SALDOATUAL(4.2.1)", nullptr},
      {3051, "Multas", "F05A DESPESAS", "SALDOATUAL(4.2.7.03)", "SALDOATUAL(4.2.7.03)"},
      {3052, "Doações e patrocínios", "F05A DESPESAS", nullptr, nullptr},
      {3150, "Receita bruta de vendas de mercadorias", "F06A RESULTADO", "CREDITOS(3.1.1)", "CREDITOS(3.1.9)"},
      {3151, "(-) Vendas canceladas e devoluções", "F06A RESULTADO", "DEBITOS(3.1.2)", nullptr},
      {3152, "Lucro líquido antes do IRPJ", "F06A RESULTADO", "SALDOATUAL(3) - SALDOATUAL(4)", nullptr},
      {3250, "Lucro líquido antes do IRPJ", "F09A LUCRO REAL", "LINHA(3152)", nullptr},
      {3251, "Adições: multas indedutíveis", "F09A LUCRO REAL", "LINHA(3051)", nullptr},
      {3252, "Exclusões: dividendos recebidos", "F09A LUCRO REAL", nullptr, nullptr},
      {3253, "Lucro real", "F09A LUCRO REAL", "LINHA(3250) + LINHA(3251) - LINHA(3252)", nullptr},
      {3350, "Base de cálculo do imposto por estimativa", "F11 ESTIMATIVA", "CREDITOS(3.1.1) * 0,08", nullptr},
      {3351, "Imposto de renda à alíquota de 15%", "F11 ESTIMATIVA", "LINHA(3350) * 0,15", nullptr},
      {3400, "Imposto sobre o lucro real à alíquota de 15%", "F12A IRPJ", "LINHA(3253) * 0,15", nullptr},
      {3401, "Adicional", "F12A IRPJ", "(LINHA(3253) - 60000) * 0,10", nullptr},
      {3402, "(-) Imposto pago por estimativa", "F12A IRPJ", "SALDOATUAL(2.1.4.01)", nullptr},
      {3500, "Base de cálculo da CSLL por estimativa", "F16 CSLL ESTIM", "CREDITOS(3.1.1) * 0,12", nullptr},
      {3501, "CSLL à alíquota de 9%", "F16 CSLL ESTIM", nullptr, nullptr},
      {3550, "Base de cálculo da CSLL", "F17 CSLL", "LINHA(3253)", nullptr},
      {3551, "CSLL devida à alíquota de 9%", "F17 CSLL", "LINHA(3550) * 0,09", nullptr},
  };
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  Inserter ordem(conn, "OPERACAOFISORDEM", {"CODIGOOPERACAOFIS", "VERSAOVALIDADOR", "COMPETENCIA", "ORDEM"});
  Inserter regra(conn, "LALURREGRACTB", {"CODIGOEMPRESA", "CODIGOOPERACAOFIS", "TIPO", "REGRAOPERACAOFIS"});
  String classif;
  int n = 0, fichas = 0;
  for (const Linha& l : linhas) {
    op.Add({l.Codigo, l.Descricao, 0, l.Classif});
    ++n;
    if (classif != l.Classif) ++fichas;
    classif = l.Classif;
    // One order over the whole form; the 2009 version opened each ficha with a line of its own (not listed here),
    // moving the later lines down.
    ordem.Add({l.Codigo, "DIPJ2008v1.1", Day(2008, 1, 1), n});
    ordem.Add({l.Codigo, "DIPJ2009v2.0", Day(2009, 1, 1), n + fichas});
    const int ficha = std::stoi(String(l.Classif).substr(1, 2));
    const int primeira = ficha == 4 || ficha == 5 ? 1 : ficha == 11 || ficha == 12 || ficha == 16 ? 5 : 3;
    if (l.Regra1) regra.Add({1, l.Codigo, primeira, l.Regra1});
    if (l.Regra2) regra.Add({1, l.Codigo, primeira + 1, l.Regra2});
  }

  // The fichas of January to March 2026 as the LALUR module stores them (tax kind 34): each line a share of the
  // month's revenue (the second column, the non-deductible or rural part, where the ficha has one).
  Rng rng(4201);
  Inserter t(conn, "TOTALFEDERAL",
             {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "FICHA", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS",
              "DESCRICAO", "VALOR1", "VALOR2", "TIPO"});
  struct Parte {
    int Codigo;
    double Percentual, Segunda;  // of the revenue; the second column's share of the line
  };
  const Parte partes[] = {{3000, 22, 0},   {3001, 58, 0},    {3002, 20, 0},   {3003, 60, 1},   {3050, 12, 0},
                          {3051, 0.4, 100}, {3052, 0.3, 100}, {3150, 100, 3},  {3151, 1.5, 0},  {3152, 24, 2},
                          {3250, 24, 2},   {3251, 0.4, 0},   {3252, 0.8, 0},  {3253, 23.6, 2}, {3350, 8, 0},
                          {3351, 1.2, 0},  {3400, 3.54, 0},  {3401, 2.3, 0},  {3402, 1.2, 0},  {3500, 12, 0},
                          {3501, 1.08, 0}, {3550, 23.6, 2},  {3551, 2.12, 2}};
  Cents compras[3] = {};
  for (int m = 1; m <= 3; ++m) {
    const Cents receita = rng.Int(380000000, 460000000);
    int seq = 0;
    String ficha;
    for (size_t i = 0; i < std::size(linhas); ++i) {
      const Linha& l = linhas[i];
      const String nome = String(l.Classif).substr(1, String(l.Classif).find(' ') - 1);
      seq = nome == ficha ? seq + 1 : 1;
      ficha = nome;
      const Cents valor = PercentOf(receita, partes[i].Percentual);
      const Variant segunda = partes[i].Segunda > 0 ? Money(PercentOf(valor, partes[i].Segunda)) : Money(0);
      t.Add({1, 1, 34, nome, Day(kDemoYear, m, 1), seq, l.Codigo, l.Descricao, Money(valor), segunda, 0});
      if (l.Codigo == 3001) compras[m - 1] = valor;
    }
  }

  // The purchases (04A, line 2) split into goods for resale and production inputs; "Perdas no recebimento de
  // créditos" (05A) stored with nothing in it.
  Rng detalhe(4208);
  for (int m = 1; m <= 3; ++m) {
    const TDateTime mes = Day(kDemoYear, m, 1);
    const Cents revenda = PercentOf(compras[m - 1], detalhe.Int(35, 45));
    t.Add({1, 1, 34, "04A", mes, 2, 3004, "Mercadorias para revenda", Money(revenda), Money(0), 3});
    t.Add({1, 1, 34, "04A", mes, 2, 3005, "Insumos da produção", Money(compras[m - 1] - revenda), Money(0), 3});
    t.Add({1, 1, 34, "05A", mes, 4, 3053, "Perdas no recebimento de créditos", Money(0), Money(0), 0});
  }
}

}  // namespace fisdb::demo
