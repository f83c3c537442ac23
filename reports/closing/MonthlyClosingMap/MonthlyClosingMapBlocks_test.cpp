// The closing map's blocks reached directly on the map's layout: the line protocol and its printers, the
// assessment gates, the option register, the IPI statement per sub-period, the other and complementary operations,
// and the clean-up after a block that fails.
#include <functional>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMapFixture.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMapTestMap.h"

namespace {

using closingtest::Desenhadas;
using closingtest::Lista;
using closingtest::Mapa;
using closingtest::Provedor;
using closingtest::TestMap;

// --- Line protocol ---

// A block whose title no longer fits goes to the next page, which shows the header, the separator, the title and
// the heading once; two blocks on one page each print their own title.
TEST(MonthlyClosingMapLines, TitleThatNoLongerFitsMovesToTheNextPage) {
  Mapa m(16);
  m.Rodar([](TestMap& t) {
    t.ComCabecalho();
    t.Bloco("BLOCO A");
    t.ImprimirLinhaValor("a", 1, true);
    t.FinalizarBloco();
    t.Bloco("BLOCO B");
    t.ImprimirLinhaValor("b", 1, true);
    while (t.Rep()->CanPrintSection(11)) t.ImprimirLinhaValor("b", 1, true);
    t.FinalizarBloco();
    t.Bloco("BLOCO C");
    t.ImprimirLinhaValor("c", 1, true);
  });
  const String trace = m.rec.Trace();
  EXPECT_EQ(trace.rfind("P1 S1 S8 S9 S10 S12 S13 S9 S10 S12 S13", 0), 0u) << trace;
  EXPECT_EQ(trace.substr(trace.find("P2")), "P2 S1 S8 S9 S10 S12 S13 E2") << trace;
  EXPECT_EQ(m.Impresso().Valores(10, "RSubTitulo"), (Lista{"BLOCO A", "BLOCO B", "BLOCO C"}));
}

// In a continuous print no page end is forced and a block's title is only marked as printed.
TEST(MonthlyClosingMapLines, ContinuousPrintForcesNoPageEnd) {
  Mapa m(16);
  m.rep.SetCSLContinuo(true);
  m.Rodar([](TestMap& t) {
    t.ComCabecalho();
    t.Bloco("BLOCO A");
    for (int i = 0; i < 30; ++i) t.ImprimirLinhaValor("a", 1, true);
    t.Bloco("BLOCO B");
    EXPECT_TRUE(t.FCabecalhoImpresso);
    t.ImprimirLinhaValor("b", 1, true);
    t.IniciarBlocoColunas38();
  });
  EXPECT_EQ(m.rec.Of(RecordedEvent::PageStart).size(), 1u);
  EXPECT_EQ(m.Impresso().Valores(10, "RSubTitulo"), (Lista{"BLOCO A", ""}));
}

// A blank title line spaces two parts of a block; the pages the block runs on to still show its title.
TEST(MonthlyClosingMapLines, BlankTitleKeepsTheBlockTitleForTheNextPage) {
  Mapa m(16);
  m.Rodar([](TestMap& t) {
    t.ComCabecalho();
    t.Bloco("BLOCO A");
    t.ImprimirLinhaValor("a", 1, true);
    t.ImprimirTituloVazio();
    for (int i = 0; i < 12; ++i) t.ImprimirLinhaValor("a", 1, true);
  });
  EXPECT_EQ(m.Impresso().Valores(10, "RSubTitulo"), (Lista{"BLOCO A", "", "BLOCO A"}));
}

TEST(MonthlyClosingMapLines, LinePrinters) {
  Mapa m;
  m.Rodar([](TestMap& t) {
    struct {
      double Valor;
      bool Formatar;
      const char* Texto;
    } valores[] = {{0, true, ""}, {-5, false, ""}, {12, false, "12"}, {1234.5, true, "1.234,50"}, {-7, true, "-7,00"}};
    for (const auto& v : valores) t.ImprimirLinhaValor(v.Texto, v.Valor, v.Formatar);
    const TRecTotalMapa total{1, 2, 3, 4, 0.75};
    t.ImprimirLinhaTotais("todos", 31, total);
    t.ImprimirLinhaTotaisImposto("imposto", 31, total);
    t.ImprimirLinhaTotaisBase("base", 31, total);
    t.ImprimirTotalGeral("Mês", total, 17, "0.0000");
  });
  const auto p = m.Impresso();
  EXPECT_EQ(p.Linhas(13, 2), (Lista{"|", "|", "12|12", "1.234,50|1.234,50", "-7,00|-7,00"}));
  EXPECT_EQ(p.Linhas(31, 6),
            (Lista{"todos|1,00|2,00|3,00|4,00|0,75", "imposto|||3,00|4,00|0,75", "base|1,00|2,00|3,00||"}));
  EXPECT_EQ(p.Linhas(17, 7), Lista{"*** Total Geral|Mês|1,00|2,00|3,00|4,00|0,7500"});
}

// The generic printer: positives only prints nothing for a cursor of zeros; a heading prints only when an item
// follows it; taxes 31, 39 and 40 print blanks in place of the sequence; the filter is off afterwards.
TEST(MonthlyClosingMapLines, ProviderCursorPrinter) {
  struct Case {
    std::unique_ptr<TnClientDataSet> Cursor;
    bool Positivos;
    int Imposto;
    Lista Linhas;
  };
  std::vector<Case> cases;
  cases.push_back({Provedor({{-1, "Grupo", 0}, {1, "Zero", 0}}), true, 0, {}});
  cases.push_back({Provedor({{-1, "Grupo A", 0}, {-1, "Grupo B", 0}, {1, "Item", 10}, {-1, "Fim", 0}}),
                   true,
                   0,
                   {"Grupo B|", "1  Item|10,00"}});
  cases.push_back({Provedor({{-1, "Grupo", 0}, {2, "Zero", 0}, {3, "Item", 5}}), true, 0, {"Grupo|", "3  Item|5,00"}});
  cases.push_back({Provedor({{2, "Zero", 0}, {12, "Item", 5}}), false, 0, {"2  Zero|", "12  Item|5,00"}});
  for (int imposto : {31, 39, 40}) cases.push_back({Provedor({{12, "Item", 5}}), true, imposto, {"    Item|5,00"}});
  for (Case& c : cases) {
    Mapa m;
    m.Rodar([&](TestMap& t) {
      t.ComCabecalho();
      t.ImprimirDadosProvedor("Impostos", "", c.Cursor.get(), c.Positivos, true, "", c.Imposto);
    });
    EXPECT_EQ(m.Impresso().Linhas(13, 2), c.Linhas);
    if (c.Linhas.empty()) {
      EXPECT_TRUE(m.rec.Sections().empty());
    } else {
      EXPECT_EQ(m.Impresso().Valores(10, "RSubTitulo"), Lista{"IMPOSTOS"});
    }
    EXPECT_FALSE(c.Cursor->Filtered());
  }
}

TEST(MonthlyClosingMapLines, StatementHelpers) {
  EXPECT_DOUBLE_EQ(TestMap::CalcularFator(1000, 250), 0.75);
  EXPECT_DOUBLE_EQ(TestMap::CalcularFator(0, 250), 1);
  EXPECT_EQ(FormatFloat("0.0000", TestMap::CalcularFator(1000, 250)), "0,7500");
  struct {
    TDateTime Inicio, Fim;
    const char* Texto;
  } periodos[] = {{EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 15), "1ª Qui. Jan2026"},
                  {EncodeDate(2026, 1, 16), EncodeDate(2026, 1, 31), "2ª Qui. Jan2026"},
                  {EncodeDate(2026, 2, 1), EncodeDate(2026, 2, 10), "1º Dec. Fev2026"},
                  {EncodeDate(2026, 2, 11), EncodeDate(2026, 2, 20), "2º Dec. Fev2026"},
                  {EncodeDate(2026, 2, 21), EncodeDate(2026, 2, 28), "3º Dec. Fev2026"},
                  {EncodeDate(2015, 12, 1), EncodeDate(2015, 12, 31), "Dez2015"}};
  for (const auto& p : periodos) EXPECT_EQ(TestMap::DescricaoPeriodoIPI(p.Inicio, p.Fim), p.Texto);

  // Four-digit codes are completed with three zeros; the index comes back.
  auto c = std::make_unique<TnClientDataSetMem>();
  c->FieldDefs().Add("CODIGOCFOP", ftInteger);
  c->CreateDataSet();
  for (int codigo : {5102001, 5102, 1102}) c->AppendRecord({codigo});
  c->SetIndexFieldNames("CODIGOCFOP");
  TestMap::CompletarCFOP(c.get());
  EXPECT_EQ(c->GetIndexFieldNames(), "CODIGOCFOP");
  Lista codigos;
  for (c->First(); !c->Eof(); c->Next()) codigos.push_back(c->FieldByName("CODIGOCFOP")->AsString());
  EXPECT_EQ(codigos, (Lista{"1102000", "5102000", "5102001"}));
}

// --- Blocks on a database ---

class MonthlyClosingMapBlocks : public closingtest::OfficeTest {};

// An assessed period counts when it starts within the month; dates given as 0 (either of them) stand for the
// month in progress.
TEST_P(MonthlyClosingMapBlocks, AssessmentGates) {
  Exec(
      "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values "
      "(1, 1, 1, '2026-02-01', '2026-02-28'), (1, 1, 1, '2026-02-15', '2026-02-28'), "
      "(1, 1, 10, '2026-01-31', '2026-02-27'), (1, 1, 2, '2026-02-28', '2026-02-28')");
  Exec(
      "insert into OPCAOICMSSP (CODIGOEMPRESA, CODIGOESTAB, DATAICMSSP, APURAICMSSP, DEDUZSTEIPI, "
      "APURACAOAUTOMATICA) values (1, 1, '2026-02-28', '1', '0', '1')");
  Mapa m;
  TestMap& t = *m.map;
  t.Mes(1, 1, "SP", EncodeDate(2026, 2, 1));
  EXPECT_TRUE(t.ExistePeriodoApurado(1));
  EXPECT_FALSE(t.VerificarPeriodoICMS());
  EXPECT_FALSE(t.ExistePeriodoApurado(10));
  EXPECT_TRUE(t.ExistePeriodoApurado(10, EncodeDate(2026, 1, 31), EncodeDate(2026, 1, 31)));
  EXPECT_TRUE(t.ExistePeriodoApurado(2, TDateTime(), EncodeDate(2026, 1, 31)));
  EXPECT_FALSE(t.ExistePeriodoApurado(2, EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 31)));
  // Automatic-code ICMS from the option row in force on the month's last day.
  EXPECT_TRUE(t.EhApuracaoICMSAutomatica());
  t.Mes(1, 1, "SP", EncodeDate(2026, 1, 1));
  EXPECT_TRUE(t.VerificarPeriodoICMS());
  EXPECT_FALSE(t.EhApuracaoICMSAutomatica());
}

// The option register: the newest row in force up to the month's last day, that day included; a newest row that
// does not apply gives no row; the Simples Nacional leaves out the Simples; a state without a table of its own
// reads the other states' table; each option's detail text.
TEST_P(MonthlyClosingMapBlocks, TaxOptions) {
  Exec(
      "insert into OPCAOLUCROREAL (CODIGOEMPRESA, DATALUCROREAL, APURALUCROREAL, REGIMEAPUPISCOFINS, APURAPISFAT, "
      "CODIGOIMPOSTOPISFAT, VARIACAOIMPOSTOPISFAT, CODIGOIMPOSTOPISCUM, VARIACAOIMPOSTOPISCUM, APURACOFINSFAT, "
      "CODIGOIMPOSTOCOFINSFAT, VARIACAOIMPOSTOCOFINSFAT, CODIGOIMPOSTOCOFINSCUM, VARIACAOIMPOSTOCOFINSCUM) values "
      "(1, '2025-01-01', '1', 2, '1', 6912, 1, 8109, 1, '0', 5856, 1, 2172, 1)");
  Exec(
      "insert into OPCAOLALUR (CODIGOEMPRESA, DATALALUR, APURALALUR, REGIMEAPURACAO, APURAIRPJ, CODIGOIMPOSTOIRPJ, "
      "VARIACAOIMPOSTOIRPJ, APURACSLL, CODIGOIMPOSTOCSLL, VARIACAOIMPOSTOCSLL) values (1, '2025-01-01', '1', 1, "
      "'1', 2362, 1, '1', 2484, 1)");
  Exec(
      "insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI, CODIGOIMPOSTO, "
      "VARIACAOIMPOSTO) values (1, 1, '2025-01-01', 1, 1, 10, 1)");
  Exec(
      "insert into OPCAOCONTPATRONAL (CODIGOEMPRESA, DATACONTPATRONAL, APURACONTPATRONAL, CODIGOIMPOSTOTIC, "
      "VARIACAOIMPOSTOTIC, CODIGOIMPOSTOOUTROS, VARIACAOIMPOSTOOUTROS) values (1, '2025-01-01', '1', 2985, 1, 2991, "
      "1)");
  Exec(
      "insert into OPCAOEFD (CODIGOEMPRESA, DATAEFD, APURAEFD, INCTRIBUTARIA, CODIGOIMPOSTOPISNCUM, "
      "VARIACAOIMPOSTOPISNCUM, CODIGOIMPOSTOCOFINSNCUM, VARIACAOIMPOSTOCOFINSNCUM) values (1, '2025-01-01', '1', 1, "
      "6912, 1, 5856, 1)");
  Exec(
      "insert into OPCAOECF (CODIGOEMPRESA, DATAECF, APURAECF, FORMATRIBLUCRO, PERIODICIDADE, CODIGOIMPOSTOIRPJ, "
      "VARIACAOIMPOSTOIRPJ, CODIGOIMPOSTOIRPJANUAL, VARIACAOIMPOSTOIRPJANUAL, CODIGOIMPOSTOCSLL, "
      "VARIACAOIMPOSTOCSLL, CODIGOIMPOSTOCSLLANUAL, VARIACAOIMPOSTOCSLLANUAL) values (1, '2025-01-01', '1', 1, 1, "
      "2362, 1, 2430, 1, 2484, 1, 6773, 1)");
  Exec(
      "insert into OPCAOISSQN (CODIGOEMPRESA, CODIGOESTAB, DATAISSQN, APURAISSQN, PERIODOAPUISSQN, "
      "REGIMEESTIMAFIXA) values (1, 1, '2025-01-01', '1', 3, 1)");
  // Company 2: Simples Nacional beside an old Simples, presumed profit changed on the month's last day, real
  // profit that stopped applying, EFD not delivered, ICMS of SC without the company size.
  Exec(
      "insert into OPCAOSSIMPLESFEDERAL (CODIGOEMPRESA, DATASSIMPLESFEDERAL, APURASSIMPLESFEDERAL, TIPOEMPRESA, "
      "ICMSFIXO, ISSQNFIXO, VALORICMS, VALORISSQN, REGIMEAPURACAO) values (2, '2025-01-01', '1', 1, 2, 1, 150, 0, 2)");
  Exec(
      "insert into OPCAOSIMPLESFEDERAL (CODIGOEMPRESA, DATASIMPLESFEDERAL, APURASIMPLESFEDERAL, TIPOEMPRESA, "
      "CONTRIBIPI, CONTRIBISS) values (2, '2020-01-01', '1', 1, 1, 1)");
  Exec(
      "insert into OPCAOLUCROPRESUMIDO (CODIGOEMPRESA, DATALUCROPRESUMIDO, APURALUCROPRESUMIDO, PERIODOAPUIRPJCSLL, "
      "CODIGOIMPOSTOPISFAT, VARIACAOIMPOSTOPISFAT, CODIGOIMPOSTOIRPJ, VARIACAOIMPOSTOIRPJ) values (2, '2025-01-01', "
      "'1', 1, 8109, 1, 2089, 1), (2, '2026-01-31', '1', 2, 8109, 1, 2089, 1), (2, '2026-02-01', '0', 2, 1, 1, 1, 1)");
  Exec(
      "insert into OPCAOLUCROREAL (CODIGOEMPRESA, DATALUCROREAL, APURALUCROREAL) values (2, '2025-01-01', '1'), (2, "
      "'2026-01-10', '0')");
  Exec("insert into OPCAOEFD (CODIGOEMPRESA, DATAEFD, APURAEFD, INCTRIBUTARIA) values (2, '2025-01-01', '0', 2)");
  Exec(
      "update OPCAOICMSSC set PORTEEMPRESA = null, CODIGOIMPOSTOICMS = 1, VARIACAOIMPOSTOICMS = 1, "
      "CODIGOIMPOSTOPRODEC = 5, VARIACAOIMPOSTOPRODEC = 2");
  // A branch of company 2 in a state without a table of its own.
  Estab(2, 2, "FILIAL MANAUS", "AM", "041234567", "");
  Exec(
      "insert into OPCAOICMSOUTROS (CODIGOEMPRESA, CODIGOESTAB, DATAICMSOUTROS, APURAICMSOUTROS, REGIMEAPURACAO, "
      "PORTEEMPRESA, TIPOESTABELECIMENTO) values (2, 2, '2025-01-01', '1', 7, 4, 3)");

  // The company's options, which every establishment shows after its own.
  const Lista empresa1 = {
      "Real|01/01/2025|Regime Não-Cumulativo e Cumulativo, PIS/Pasep(6912/1), PIS/Pasep(8109/1), PIS/Pasep "
      "CUM(8109/1)",
      "Lalur|01/01/2025|Regime Mensal, IRPJ(2362/1), CSLL(2484/1)",
      "Contribuição Previdenciária|01/01/2025|Natureza e Detalhamento de Produtos, TI/TIC(2985/1), DEMAIS(2991/1)",
      "IRPJ/CSLL|01/01/2025|Périodo Mensal, 2362/1, 2430/1, 2484/1, 6773/1",
      "PIS/COFINS|01/01/2025|Incidência Exclusivamente no Regime Não-Cumulativo, 6912/1, 5856/1"};
  const Lista empresa2 = {
      "Presumido|31/01/2026|Período Trimestral, PIS/Pasep(8109/1), IRPJ(2089/1)",
      "Simples Nacional|01/01/2025|Regime Caixa(Microempresa), ICMS Fixo(150,00), ISSQN(Junto com Simples)"};
  auto com = [](Lista proprias, const Lista& empresa, size_t depois) {
    proprias.insert(proprias.begin() + static_cast<long>(depois), empresa.begin(), empresa.end());
    return proprias;
  };
  struct Case {
    int Empresa, Estab;
    const char* Uf;
    Lista Linhas;  // DESCRICAO|date|detail, in option code order
  } cases[] = {
      {1, 1, "SP",
       com({"ICMS/SP|01/01/2025|Regime RPA(Regime Periódico de Apuração), ICMS(1/1)",
            "ISSQN|01/01/2025|Regime Est. Fixa, Período Mensal", "IPI|01/01/2025|Período Mensal, IPI(10/1)"},
           empresa1, 3)},
      {1, 2, "RS", com({"ICMS/RS|01/01/2025|Regime Normal"}, empresa1, 1)},
      {2, 1, "SC", com({"ICMS/SC|01/01/2025|Regime Normal, ICMS(1/1), PRODEC(5/2)"}, empresa2, 1)},
      {2, 2, "AM",
       com({"ICMS/Demais Estados|01/01/2025|Regime Bares e Restaurantes(Normal), Estab. Centralizador"}, empresa2, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(IntToStr(c.Empresa) + "/" + IntToStr(c.Estab));
    Mapa m;
    m.Rodar([&](TestMap& t) {
      t.ComCabecalho();
      t.Mes(c.Empresa, c.Estab, c.Uf, EncodeDate(2026, 1, 1));
      t.ImprimirOpcaoTributaria();
      // Twice in the run: the SC warning is given once.
      t.ImprimirOpcaoTributaria();
    });
    Lista linhas = m.Impresso().Linhas(15, 3);
    ASSERT_EQ(linhas.size() % 2, 0u);
    linhas.resize(linhas.size() / 2);
    EXPECT_EQ(linhas, c.Linhas);
    EXPECT_EQ(m.rep.Messages().size(), String(c.Uf) == "SC" ? 1u : 0u);
    if (String(c.Uf) == "SC") {
      EXPECT_EQ(m.rep.Messages()[0].Text, "Porte da Empresa não informado. Verifique o cadastro do Optante ICMS/SC!");
    }
  }
}

// A detail longer than its column goes on under the first line.
TEST_P(MonthlyClosingMapBlocks, LongOptionDetailWraps) {
  Exec(
      "insert into OPCAOLUCROREAL (CODIGOEMPRESA, DATALUCROREAL, APURALUCROREAL, REGIMEAPUPISCOFINS, APURAPISFAT, "
      "CODIGOIMPOSTOPISFAT, VARIACAOIMPOSTOPISFAT, CODIGOIMPOSTOPISCUM, VARIACAOIMPOSTOPISCUM, APURACOFINSFAT, "
      "CODIGOIMPOSTOCOFINSFAT, VARIACAOIMPOSTOCOFINSFAT, CODIGOIMPOSTOCOFINSCUM, VARIACAOIMPOSTOCOFINSCUM) values "
      "(1, '2025-01-01', '1', 2, '1', 69121, 11, 81091, 11, '1', 58561, 11, 21721, 11)");
  Mapa m;
  m.Rodar([](TestMap& t) {
    t.ComCabecalho();
    t.Mes(1, 2, "RS", EncodeDate(2026, 1, 1));
    t.ImprimirOpcaoTributaria();
  });
  const Lista linhas = m.Impresso().Linhas(15, 3);
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[1].rfind("Real|01/01/2025|Regime Não-Cumulativo e Cumulativo, PIS/Pasep(69121/11)", 0), 0u);
  EXPECT_EQ(linhas[2], "||COFINS CUM(21721/11)");
}

// The IPI statement per assessed sub-period of the month: a block per period, amounts from its column.
TEST_P(MonthlyClosingMapBlocks, IpiStatementPerSubPeriod) {
  Exec(
      "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values "
      "(1, 1, 10, '2026-01-01', '2026-01-15'), (1, 1, 10, '2026-01-16', '2026-01-31')");
  auto c = std::make_unique<TnClientDataSetMem>();
  c->FieldDefs().Add("SEQ", ftInteger);
  c->FieldDefs().Add("DESCRICAO", ftString, 100);
  c->FieldDefs().Add("1ª Qui. Jan2026", ftFloat);
  c->FieldDefs().Add("2ª Qui. Jan2026", ftFloat);
  c->CreateDataSet();
  c->AppendRecord({Null, "Débitos", Null, Null});
  c->AppendRecord({1, "Saídas", 100.0, 0.0});
  c->AppendRecord({2, "Outros débitos", 0.0, 30.0});
  Mapa m;
  m.Rodar([&](TestMap& t) {
    t.ComCabecalho();
    t.Mes(1, 1, "SP", EncodeDate(2026, 1, 1));
    t.ImprimirIPIPorPeriodo(c.get());
  });
  const auto p = m.Impresso();
  EXPECT_EQ(p.Valores(10, "RSubTitulo"),
            (Lista{"DEMONSTRATIVO - IPI - 1ª Qui. Jan2026", "DEMONSTRATIVO - IPI - 2ª Qui. Jan2026"}));
  EXPECT_EQ(p.Linhas(13, 2), (Lista{"Débitos|", "1  Saídas|100,00", "Débitos|", "2  Outros débitos|30,00"}));
}

// Other operations: code 904 never listed, an observation in place of the registered description; complementary
// operations of the month's last day included, totals of zero or less left out, no heading without any.
TEST_P(MonthlyClosingMapBlocks, OtherAndComplementaryOperations) {
  Exec(
      "insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (570, 'Estorno de débito'), (580, "
      "'Outros créditos'), (590, 'Outros débitos'), (904, 'Documentos fiscais emitidos')");
  Exec(
      "insert into OUTRAOPERACAOFIS (CODIGOEMPRESA, CODIGOESTAB, CODIGOOPERACAOFIS, DATALCTOFIS, SEQ, "
      "OBSERVOUTRAOPERACAOFIS, VALOROUTRAOPERACAOFIS) values (1, 1, 570, '2026-01-10', 1, 'Estorno conforme "
      "processo 12/2026', 120), (1, 1, 580, '2026-01-31', 1, null, 80), (1, 1, 904, '2026-01-10', 1, null, 999)");
  Exec(
      "insert into LCTOFISENTCOMPL (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOOPERACAOFIS, SEQ, CODIGOESTAB, "
      "DATALCTOFIS, VALORCOMPL) values (1, 1, 580, 1, 1, '2026-01-31', 50), (1, 2, 600, 1, 1, '2026-01-20', 0)");
  Exec(
      "insert into LCTOFISSAICOMPL (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOOPERACAOFIS, SEQ, CODIGOESTAB, "
      "DATALCTOFIS, VALORCOMPL) values (1, 1, 590, 1, 1, '2026-01-15', -10), (1, 2, 580, 1, 1, '2026-01-16', 5)");
  Mapa m;
  m.Rodar([](TestMap& t) {
    t.ComCabecalho();
    t.Mes(1, 1, "SP", EncodeDate(2026, 1, 1));
    t.Bloco("IMPOSTOS");
    t.ImprimirOutrasOperacoes(567, 999, t.curOutraOperacaoFis, "", "");
    t.ImprimirOperacoesComplementares(567, 999);
    EXPECT_FALSE(t.curComplementar->Filtered());
    // A month without any prints no heading.
    t.Mes(1, 1, "SP", EncodeDate(2026, 2, 1));
    t.ImprimirOutrasOperacoes(567, 999, t.curOutraOperacaoFis, "", "");
    t.ImprimirOperacoesComplementares(567, 999);
  });
  const auto p = m.Impresso();
  EXPECT_EQ(p.Linhas(13, 2), (Lista{"00570  Estorno conforme processo 12/2026|120,00", "00580  Outros créditos|80,00",
                                    "Outros créditos|50,00", "Outros créditos|5,00"}));
  EXPECT_EQ(p.Valores(12, "RTexto"), (Lista{"Outras Operações", "Operações Complementares"}));
}

TEST_P(MonthlyClosingMapBlocks, TaxDescription) {
  Exec("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (10, 1, 'IPI')");
  Mapa m;
  EXPECT_EQ(m.map->DescricaoImposto(10, 1), "10/1  IPI");
  EXPECT_EQ(m.map->DescricaoImposto(10, 2), "");
}

// A block that fails ends the run, and the run still frees what it made and leaves no handler on the report.
TEST_P(MonthlyClosingMapBlocks, FailingModuleStillCleansUp) {
  Exec("drop table LCTOBEMCREDITO");
  Mapa m;
  m.rep.GetParams()->SetValues("pCodigoEmpresa", "1");
  m.rep.GetParams()->SetValues("pCompetInicial", "01/01/2026");
  m.rep.GetParams()->SetValues("pCompetFinal", "31/01/2026");
  auto main = OpenMainDataSet(m.rep);
  m.rep.SetDataSet(main.get());
  EXPECT_ANY_THROW(m.rep.PrintReport(*m.map));
  EXPECT_FALSE(m.rep.OnAfterSection.Assigned());
  EXPECT_EQ(m.map->FCabecalho, nullptr);
  EXPECT_EQ(m.map->cdsPeriodo, nullptr);
  EXPECT_EQ(m.map->cdsOpcaoTributaria, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, MonthlyClosingMapBlocks, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
