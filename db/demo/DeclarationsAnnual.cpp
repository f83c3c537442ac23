// The demo office's part for the annual municipal declaration of the services office (company 3): the expense lines
// of the declaration (operations 1264 to 1279) and each establishment's accounting rule for them, a small
// accounting plan with the postings of January to March 2026 (the payroll of those months as recorded, rent,
// utilities, services and fees; keys far above those of the trade notes, which post later), and the payroll of April
// to December 2026, so that the declaration of the 2026 base year counts December's employees. Rows are added only,
// from a random stream of its own.
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

constexpr int kEmpresa = 3;
constexpr int64_t kPrimeiraChave = 9000000000;  // the trade notes number their postings from 1
const char* const kCaixa = "1.1.1.01";

struct Despesa {
  int Codigo;
  const char* Descricao;
  const char* Regra;  // null: no rule (0)
};

const Despesa kDespesas[] = {
    {1264, "Salários e ordenados", "CTB('3.1.01')"},
    {1265, "Encargos sociais (INSS e FGTS)", "CTB('3.1.02')"},
    {1266, "Pró-labore", "CTB('3.1.03')"},
    {1267, "Aluguéis e condomínio", "CTB('3.1.04')"},
    {1268, "Energia elétrica", "CTB('3.1.05')"},
    {1269, "Água e esgoto", "CTB('3.1.06')"},
    {1270, "Telefone e internet", "CTB('3.1.07')"},
    {1271, "Material de expediente", "CTB('3.1.08')"},
    {1272, "Serviços de terceiros", "CTB('3.1.09')"},
    {1273, "Combustíveis e viagens", "CTB('3.1.10')"},
    {1274, "Manutenção e reparos", "CTB('3.1.11')"},
    {1275, "Impostos, taxas e contribuições", "CTB('3.1.12')"},
    {1276, "Despesas financeiras", "CTB('3.1.13') - CTB('3.2.01')"},
    {1277, "Depreciação e amortização", nullptr},
    {1278, "Outras despesas", "CTB('3.1.14')"},
    {1279, "Total das despesas", nullptr},
};

struct Conta {
  const char* Codigo;
  const char* Descricao;
  const char* Natureza;
  int Minimo, Maximo;  // a month's amount in reais at the head office (0: not drawn)
};

const Conta kContas[] = {
    {kCaixa, "Caixa e bancos", "D", 0, 0},
    {"3.1.01", "Salários e ordenados", "D", 0, 0},
    {"3.1.02", "Encargos sociais", "D", 0, 0},
    {"3.1.03", "Pró-labore", "D", 0, 0},
    {"3.1.04", "Aluguéis e condomínio", "D", 3800, 4200},
    {"3.1.05", "Energia elétrica", "D", 450, 900},
    {"3.1.06", "Água e esgoto", "D", 90, 180},
    {"3.1.07", "Telefone e internet", "D", 280, 420},
    {"3.1.08", "Material de expediente", "D", 150, 600},
    {"3.1.09", "Serviços de terceiros", "D", 1200, 3500},
    {"3.1.10", "Combustíveis e viagens", "D", 300, 1100},
    {"3.1.11", "Manutenção e reparos", "D", 0, 800},
    {"3.1.12", "Impostos, taxas e contribuições", "D", 200, 650},
    {"3.1.13", "Juros e tarifas bancárias", "D", 60, 240},
    {"3.1.14", "Outras despesas", "D", 50, 400},
    {"3.2.01", "Rendimentos de aplicações", "C", 0, 0},
};

}  // namespace

void DeclarationsAnnual(TnDMConexao& conn, int /*scale*/) {
  Rng rng(20270115);
  Inserter operacao(conn, "OPERACAOFIS", {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS"});
  for (const Despesa& d : kDespesas) operacao.Add({d.Codigo, d.Descricao});
  Inserter plano(conn, "PLANOCONTA", {"CODIGOEMPRESA", "CONTACTB", "DESCRCONTA", "NATUREZA"});
  for (const Conta& c : kContas) plano.Add({kEmpresa, c.Codigo, c.Descricao, c.Natureza});

  std::unique_ptr<TnClientDataSet> estabs(
      Nutildb::ExecutarSQL("select CODIGOESTAB from ESTAB where CODIGOEMPRESA = :e order by CODIGOESTAB",
                           VarArrayOf({kEmpresa}), true, true, -1, "", &conn));
  Inserter regra(conn, "DIMESCREGRA", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOOPERACAOFIS", "REGRAOPERACAOFIS"});
  Inserter lancamento(conn, "LCTOCTB",
                      {"CODIGOEMPRESA", "CHAVELCTOCTB", "CODIGOESTAB", "DATALCTOCTB", "CONTACTBDEBITO",
                       "CONTACTBCREDITO", "VALORLCTOCTB", "HISTORICO", "CHAVEORIGEM"});
  Inserter folha(conn, "FOLHAFUNCIONARIO",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "COMPETENCIA", "FPAQTDFUNATU", "FPAQTDDIRATU", "FPATOTALFOLHA",
                  "SALCONTRIB", "VALORINSS", "VALORFGTS", "VALORFGTSMULTARESCISAO"});
  int64_t chave = kPrimeiraChave;
  auto lancar = [&](int estab, TDateTime data, const String& debito, const String& credito, Cents valor,
                    const String& historico) {
    if (valor > 0) lancamento.Add({kEmpresa, Variant(++chave), estab, data, debito, credito, Money(valor), historico, Null});
  };
  for (estabs->First(); !estabs->Eof(); estabs->Next()) {
    const int estab = estabs->Fields(0)->AsInteger();
    // The branch spends less than the head office.
    const int peso = estab == 1 ? 100 : 45;
    for (const Despesa& d : kDespesas) regra.Add({kEmpresa, estab, d.Codigo, d.Regra ? Variant(d.Regra) : Null});

    std::unique_ptr<TnClientDataSet> pagamentos(Nutildb::ExecutarSQL(
        "select COMPETENCIA, FPAQTDFUNATU, FPAQTDDIRATU, FPATOTALFOLHA, SALCONTRIB, VALORINSS, VALORFGTS from "
        "FOLHAFUNCIONARIO where CODIGOEMPRESA = :e and CODIGOESTAB = :s and COMPETENCIA between :d1 and :d2 order by "
        "COMPETENCIA",
        VarArrayOf({kEmpresa, estab, Day(kDemoYear, 1, 1), Day(kDemoYear, 3, 1)}), true, true, -1, "", &conn));
    auto centavos = [&](int i) { return std::llround(pagamentos->Fields(i)->AsFloat() * 100); };
    for (pagamentos->First(); !pagamentos->Eof(); pagamentos->Next()) {
      const TDateTime competencia = pagamentos->Fields(0)->AsDateTime();
      int ano, mes, dia;
      CivilFromSerial(competencia, ano, mes, dia);
      const TDateTime fim = Day(ano, mes, DaysInMonth(ano, mes));
      lancar(estab, fim, "3.1.01", kCaixa, centavos(4), "Folha de pagamento do mês");
      lancar(estab, fim, "3.1.02", kCaixa, centavos(5) + centavos(6), "INSS e FGTS do mês");
      lancar(estab, fim, "3.1.03", kCaixa, centavos(3) - centavos(4), "Pró-labore da diretoria");
      for (const Conta& c : kContas)
        if (c.Maximo > 0)
          lancar(estab, Day(ano, mes, rng.Int(5, 25)), c.Codigo, kCaixa,
                 static_cast<Cents>(rng.Int(c.Minimo, c.Maximo)) * peso + rng.Int(0, 99),
                 String(c.Descricao) + " do mês");
      lancar(estab, fim, kCaixa, "3.2.01", static_cast<Cents>(rng.Int(40, 160)) * peso, "Rendimento de aplicação");
    }

    // The rest of the year's payroll: March's staff, one more in August and December.
    pagamentos->Last();
    if (pagamentos->IsEmpty() || pagamentos->Fields(1)->AsFloat() <= 0) continue;
    const double funcionarios = pagamentos->Fields(1)->AsFloat(), diretores = pagamentos->Fields(2)->AsFloat();
    const Cents salarios = centavos(4), diretoria = centavos(3) - centavos(4);
    for (int m = 4; m <= 12; ++m) {
      const double qtde = funcionarios + (m % 4 == 0 ? 1 : 0);
      const Cents sal = salarios * static_cast<Cents>(qtde) / static_cast<Cents>(funcionarios) + rng.Int(0, 9999);
      folha.Add({kEmpresa, estab, Day(kDemoYear, m, 1), qtde, diretores, Money(sal + diretoria), Money(sal),
                 Money(PercentOf(sal + diretoria, 20)), Money(PercentOf(sal, 8)), Money(0)});
    }
  }
}

}  // namespace fisdb::demo
