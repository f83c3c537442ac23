// The demo office's Simples Federal calculation of the year: company 6 (the micro company of the Simples Federal
// statement) gets, month by month of 2026, the calculation lines of its sheet "CALCULO" from its stored revenue
// parts (TOTALSIMPLESFEDERAL): the groups 01 to 04 with their lines by establishment and CFOP, the month's base
// (09), the year's revenue and service revenue (10, 11) and the service share (12), the rates in force (15 the
// Simples, 23 the ISS of the municipal agreement; 18 the IPI it does not owe), the tax of the month (50, 51), the
// selected lines 46 to 49 and the credit carried to the next month (52); and the calculation-base rules of its
// CFOPs under the Simples Federal tax (group '1.91').
// It adds rows only, from a random stream of its own.
#include <cmath>
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

constexpr int kEmpresa = 6;
constexpr double kAliquotaSimples = 5.4, kAliquotaISS = 0.5;

Cents Parte(TnDMConexao& conn, int operacao, int mes) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select VALORTOTAL from TOTALSIMPLESFEDERAL where CODIGOEMPRESA = :e and CODIGOOPERACAOFIS = :o and "
      "DATATOTAL = :d",
      VarArrayOf({kEmpresa, operacao, Day(kDemoYear, mes, DaysInMonth(kDemoYear, mes))}), true, true, -1, "", &conn));
  return ds->IsEmpty() ? 0 : std::llround(ds->Fields(0)->AsFloat() * 100.0);
}

}  // namespace

void FederalCalculo(TnDMConexao& conn, int /*scale*/) {
  Rng rng(3903);
  Inserter t(conn, "TOTALFEDERAL",
             {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "FICHA", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS",
              "DESCRICAO", "VALOR1", "VALORTEXTO", "TIPO"});
  Cents receitaAno = 0, servicosAno = 0, devidoAnterior = rng.Int(140000, 180000);
  for (int m = 1; m <= 12; ++m) {
    const TDateTime mes = Day(kDemoYear, m, 1);
    int seq = 0;
    // The line's number goes to VALORTEXTO; the code orders the lines.
    auto linha = [&](const char* numero, int codigo, const String& descricao, const Variant& valor, int tipo = 0) {
      t.Add({kEmpresa, 1, 30, "CALCULO", mes, ++seq, codigo, descricao, valor, numero, tipo});
    };
    const Cents revenda = Parte(conn, 1, m), servicos = Parte(conn, 2, m), devolucoes = Parte(conn, 4, m);
    const Cents interestadual = PercentOf(revenda, rng.Int(12, 25));
    linha("01", 100, "Receita de revenda de mercadorias", Money(revenda), 2);
    linha("01.1", 101, "Matriz - 5.102 Venda de mercadoria adquirida de terceiros", Money(revenda - interestadual),
          3);
    linha("01.2", 102, "Matriz - 6.102 Venda de mercadoria adquirida de terceiros a outro estado",
          Money(interestadual), 3);
    linha("02", 200, "Receita de prestação de serviços", Money(servicos), 2);
    linha("02.1", 201, "Matriz - 5.933 Prestação de serviço tributado pelo ISSQN", Money(servicos), 3);
    linha("03", 300, "(-) Devoluções de vendas", Money(devolucoes), 2);
    linha("03.1", 301, "Matriz - 1.202 Devolução de venda de mercadoria adquirida de terceiros", Money(devolucoes),
          3);
    linha("04", 400, "Receita de exportação", Money(0), 2);
    const Cents base = revenda + servicos - devolucoes;
    receitaAno += base;
    servicosAno += servicos;
    const Cents simples = PercentOf(base, kAliquotaSimples), iss = PercentOf(base, kAliquotaISS);
    const Cents credito = m % 3 == 0 ? PercentOf(devolucoes, kAliquotaSimples + kAliquotaISS) : 0;
    linha("09", 900, "BASE DE CÁLCULO DO MÊS", Money(base));
    linha("10", 1000, "Receita bruta acumulada no ano", Money(receitaAno));
    linha("11", 1100, "Receita de serviços acumulada no ano", Money(servicosAno));
    linha("12", 1200, "Participação dos serviços na receita (%)",
          std::round(static_cast<double>(servicosAno) * 10000.0 / static_cast<double>(receitaAno)) / 100.0);
    linha("15", 1500, "Alíquota do Simples Federal (%)", kAliquotaSimples);
    linha("18", 1800, "Alíquota do IPI (%)", 0.0);
    linha("23", 2300, "Alíquota do ISS incluído no Simples (%)", kAliquotaISS);
    linha("46", 4600, "SIMPLES FEDERAL DEVIDO", Money(simples + iss));
    linha("47", 4700, "(-) DARF-SIMPLES PAGOS", Money(devidoAnterior));
    linha("48", 4800, "(-) COMPENSAÇÕES", Money(credito));
    linha("49", 4900, "SALDO A RECOLHER", Money(simples + iss - devidoAnterior - credito));
    linha("50", 5000, "Simples Federal do mês", Money(simples));
    linha("51", 5100, "ISS incluído no Simples do mês", Money(iss));
    linha("52", 5200, "Crédito para o mês seguinte", Money(credito));
    devidoAnterior = simples + iss;
  }

  // The calculation-base rules of its CFOPs under the Simples Federal tax.
  Inserter(conn, "IMPOSTO",
           {"CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DESCRIMPOSTO", "SIGLAIMPOSTO", "TIPOIMPOSTO", "CODIGOGRUPOIMPOSTO",
            "CODIGORECEITA"})
      .Add({6100, 1, "Simples Federal - DARF-Simples", "SIMPLES", 30, "1.91", "6106"});
  Inserter regra(conn, "CFOPIMPOSTO",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "CODIGOIMPOSTO", "VARIACAOIMPOSTO",
                  "CODIGOOPERACAOFIS", "REGRABASECALCULO", "REGRARECEITA"});
  regra.Add({kEmpresa, 1, 5102, 6100, 1, 900, "VALORCONTABIL - VALORIPI", "VALORCONTABIL"});
  regra.Add({kEmpresa, 1, 6102, 6100, 1, 900, "VALORCONTABIL - VALORIPI - VALORICMSST", "VALORCONTABIL"});
  regra.Add({kEmpresa, 1, 5933, 6100, 1, 900, "VALORSERVICO", "VALORSERVICO"});
}

}  // namespace fisdb::demo
