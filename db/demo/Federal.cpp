// The demo office's part for the federal statements: company 4 (the Simples Nacional small company of the closing
// map) gets its Simples Nacional statement lines for January to March 2026 beside the lines the closing map wrote
// (a title, the month's gross revenue 2686 and payroll 2687, and a detail line per establishment), the revenue and
// payroll of the twelve months of 2025, its responsible partner and its access code; its establishment 2 in MG
// from April and the year's revenue by annex and state, with the limits of 2026. Company 6, a micro company
// under the Simples Federal (an EPP from 2027), with its revenue of 2026 by month above the micro company's limit
// and its Simples Federal statement lines of each month.
// It adds rows only (and the access code to company 4's fiscal settings), from a random stream of its own.
#include <memory>
#include <vector>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

constexpr int kEmpresa = 4;
constexpr int kSimplesFederal = 6;

// The closing map's lines of company 4 for a month: its resale (2) and substituted goods (3), base and Simples.
struct Anexo {
  Variant Base, Simples;
};
std::vector<Anexo> LinhasDoMes(TnDMConexao& conn, int mes) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select VALOR1, VALOR2 from TOTALFEDERAL where CODIGOEMPRESA = :e and TIPOIMPOSTO = 33 and FICHA = 'APURACAO' "
      "and DATATOTAL = :d and SEQ in (2, 3) order by SEQ",
      VarArrayOf({kEmpresa, Day(kDemoYear, mes, 1)}), true, true, -1, "", &conn));
  std::vector<Anexo> out;
  for (ds->First(); !ds->Eof(); ds->Next()) out.push_back({ds->Fields(0)->AsVariant(), ds->Fields(1)->AsVariant()});
  return out;
}

}  // namespace

void Federal(TnDMConexao& conn, int /*scale*/) {
  Rng rng(3901);
  Inserter t(conn, "TOTALFEDERAL",
             {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "FICHA", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS",
              "DESCRICAO", "VALOR1", "VALOR2", "VALOR3", "TIPO"});
  auto linha = [&](TDateTime mes, int seq, int codigo, const char* descricao, Variant base, Variant simples,
                   Variant aliquota, int tipo) {
    t.Add({kEmpresa, 1, 33, "APURACAO", mes, seq, codigo, descricao, base, simples, aliquota, tipo});
  };
  // 2025: the revenue and payroll the statement's first window shows.
  for (int m = 1; m <= 12; ++m) {
    const TDateTime mes = Day(kDemoYear - 1, m, 1);
    linha(mes, 6, 2686, "Receita bruta do mês (RPA)", Null, Money(rng.Int(38000000, 52000000)), Null, 0);
    linha(mes, 7, 2687, "Folha de salários do mês, encargos incluídos", Null, Money(rng.Int(3900000, 4700000)), Null,
          0);
  }
  // January to March 2026, after the closing map's lines 1 to 4; the detail lines are the head office's part of
  // lines 2 and 3 (the company's only establishment).
  for (int m = 1; m <= 3; ++m) {
    const TDateTime mes = Day(kDemoYear, m, 1);
    const std::vector<Anexo> anexos = LinhasDoMes(conn, m);
    const Variant receita = anexos.at(0).Base.AsFloat() + anexos.at(1).Base.AsFloat();
    linha(mes, 5, 2680, "Receita bruta e folha de salários do mês", Null, Null, Null, 2);
    linha(mes, 6, 2686, "Receita bruta do mês (RPA)", Null, receita, Null, 0);
    linha(mes, 7, 2687, "Folha de salários do mês, encargos incluídos", Null, Money(rng.Int(4100000, 4900000)), Null,
          0);
    linha(mes, 8, 2690, "Receita por estabelecimento", Null, Null, Null, 2);
    linha(mes, 9, 9, "Matriz - revenda de mercadorias", anexos[0].Base, anexos[0].Simples, 4.0, 3);
    linha(mes, 10, 10, "Matriz - mercadorias com ICMS retido", anexos[1].Base, anexos[1].Simples, 2.66, 3);
  }
  // Company 6: no establishment of its own; its revenue parts by month (1 to 3, 4 the returns deducted).
  Inserter(conn, "EMPRESA",
           {"CODIGOEMPRESA", "NOMEEMPRESA", "APELIDOEMPRESA", "TIPOINSCR", "INSCRFEDERAL", "DATAINICIOATIV",
            "DATAENCERATIV"})
      .Add({kSimplesFederal, "Oficina Mecânica Ponte Alta Ltda - ME", "Oficina Ponte Alta", 2, Cnpj("51837264", 1),
            Day(2019, 6, 3), Day(2100, 12, 31)});
  Inserter opcao(conn, "OPCAOSIMPLESFEDERAL",
                 {"CODIGOEMPRESA", "DATASIMPLESFEDERAL", "APURASIMPLESFEDERAL", "TIPOEMPRESA", "CONTRIBIPI",
                  "CONTRIBISS", "CONTRIBALIQDIFERENCIADA"});
  opcao.Add({kSimplesFederal, Day(2019, 6, 3), "1", 1, 0, 1, 0});
  opcao.Add({kSimplesFederal, Day(kDemoYear + 1, 1, 1), "1", 2, 0, 1, 0});
  // Its statement by month (tax kind 30): the revenue parts, the IPI it does not owe (a zero title leaves its line
  // blank), the differentiated contributions it has none of (a zero group left out) and the Simples due at the
  // rate of its option.
  Inserter receitas(conn, "TOTALSIMPLESFEDERAL", {"CODIGOEMPRESA", "CODIGOOPERACAOFIS", "DATATOTAL", "VALORTOTAL"});
  for (int m = 1; m <= 12; ++m) {
    const TDateTime fim = Day(kDemoYear, m, DaysInMonth(kDemoYear, m)), mes = Day(kDemoYear, m, 1);
    const Cents revenda = rng.Int(2400000, 3100000), servicos = rng.Int(600000, 900000),
                devolucoes = m % 3 == 0 ? rng.Int(40000, 90000) : 0;
    receitas.Add({kSimplesFederal, 1, fim, Money(revenda)});
    receitas.Add({kSimplesFederal, 2, fim, Money(servicos)});
    if (devolucoes) receitas.Add({kSimplesFederal, 4, fim, Money(devolucoes)});
    const Cents base = revenda + servicos - devolucoes;
    auto simples = [&](int codigo, const char* descricao, const Variant& valor, int tipo = 0) {
      t.Add({kSimplesFederal, 1, 30, "APURACAO", mes, codigo, codigo, descricao, valor, Null, Null, tipo});
    };
    simples(10, "RECEITA BRUTA DO MÊS", Null, 1);
    simples(11, "Revenda de mercadorias", Money(revenda));
    simples(12, "Prestação de serviços", Money(servicos));
    simples(13, "(-) Devoluções de vendas", Money(devolucoes));
    simples(15, "IPI", Money(0));
    simples(16, "IPI devido", Money(0));
    simples(20, "CONTRIBUIÇÕES COM ALÍQUOTA DIFERENCIADA", Null, 1);
    simples(21, "Receita sujeita à alíquota diferenciada", Money(0));
    simples(23, "Contribuição devida", Money(0));
    simples(40, "CÁLCULO DO SIMPLES FEDERAL", Null, 1);
    simples(50, "Base de cálculo do mês", Money(base));
    simples(51, "Alíquota da opção (%)", 5.4);
    simples(60, "Simples Federal a recolher", Money(PercentOf(base, 5.4)));
  }

  // Company 4's establishment 2 in Belo Horizonte (MG), opened in April 2026 (the books of the first quarter do not
  // know it), no documents of its own; the year's revenue by
  // annex of both establishments (sheet "ANEXOS": the operation is the annex, January to March the head office's
  // stored lines) and the limits of the year.
  std::unique_ptr<TnClientDataSet> bh(Nutildb::ExecutarSQL(
      "select CODIGOMUNIC from MUNICIPIO where SIGLAESTADO = 'MG' and NOMEMUNIC = 'Belo Horizonte'", Null, true, true,
      -1, "", &conn));
  Inserter(
      conn, "ESTAB",
      {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB", "TIPOINSCR", "INSCRFEDERAL", "INSCRESTAD",
       "DATAINICIOATIV", "DATAENCERATIV", "SIGLAESTADO", "CODIGOMUNIC", "ENDERECO", "NUMEROENDERECO", "BAIRRO", "CEP"})
      .Add({kEmpresa, 2, "Empório Vila Mariana - Filial Savassi", "Filial BHZ", 2, Cnpj("27450913", 2), "0627184930071",
            Day(kDemoYear, 4, 1), Day(2100, 12, 31), "MG", bh->Fields(0)->AsInteger(), "Rua Pernambuco", "1140",
            "Savassi", "30130151"});
  for (int m = 1; m <= 12; ++m) {
    const TDateTime mes = Day(kDemoYear, m, 1);
    const Variant revenda =
        m <= 3 ? Variant(LinhasDoMes(conn, m).at(0).Base.AsFloat() + LinhasDoMes(conn, m).at(1).Base.AsFloat())
               : Money(rng.Int(42000000, 52000000));
    t.Add({kEmpresa, 1, 33, "ANEXOS", mes, 1, 1, "Anexo I - Comércio", revenda, Null, Null, 0});
    if (m < 4) continue;
    t.Add(
        {kEmpresa, 2, 33, "ANEXOS", mes, 1, 1, "Anexo I - Comércio", Money(rng.Int(6000000, 9000000)), Null, Null, 0});
    t.Add(
        {kEmpresa, 2, 33, "ANEXOS", mes, 2, 3, "Anexo III - Serviços", Money(rng.Int(800000, 1200000)), Null, Null, 0});
  }
  Inserter(conn, "LIMITESIMPLESNACIONAL", {"ANO", "LIMITEINTERNO", "LIMITEEXTERNO", "SUBLIMITEESTADUAL"})
      .Add({kDemoYear, 4800000.0, 4800000.0, 3600000.0});

  Inserter(conn, "SOCIO", {"CODIGOEMPRESA", "CODIGOSOCIO", "NOMESOCIO", "TIPOINSCR", "INSCRFEDERAL", "CARGOSOCIO"})
      .Add({kEmpresa, 1, "Mariana Vila Nova Prado", 1, Cpf("274509130"), "Sócia administradora"});
  conn.Driver()
      ->Prepare("UPDATE CFGEMPRESAFIS SET CODIGOACESSOSN = '274509134051' WHERE CODIGOEMPRESA = 4")
      ->Execute({});
}

}  // namespace fisdb::demo
