// The closing map's federal blocks on small fixture databases (SQLite, and PostgreSQL when FISREP_TEST_PG is set):
// the dispatcher's order, the Simples statements, the DACON, LALUR and DIPJ sheets, the ECF registers, the
// EFD-Contribuições, presumed profit, IPI per assessment period, the contribution on revenue and the withholdings.
#include <algorithm>

#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMapFixture.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMapTestMap.h"

namespace {

using closingtest::Desenhadas;
using closingtest::Impressao;
using closingtest::Lista;
using closingtest::Mapa;
using closingtest::TestMap;

TDateTime Mes(int mes) { return EncodeDate(2026, mes, 1); }

// The titles in the order they print, without the blank ones and without a page's repetition of the title.
Lista Titulos(const Impressao& p) {
  Lista out;
  for (const String& t : p.Valores(10, "RSubTitulo"))
    if (!t.empty() && (out.empty() || out.back() != t)) out.push_back(t);
  return out;
}

class FederalTest : public closingtest::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    if (IsSkipped()) return;
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO) values (7, "
        "'CONSULTORIA ALFA LTDA', 2, '0', '0', 'SP'), (8, 'CLIENTE PUBLICO', 2, '0', '0', 'SP')");
  }
  // A line of the stored federal totals.
  void Total(int empresa, int tipo, const char* ficha, const char* data, int seq, const char* descricao,
             Variant v1 = Null, Variant v2 = Null, Variant v3 = Null, int tipoLinha = 0, Variant texto = Null,
             int estab = 1, int codigo = -1) {
    Exec(
        "insert into TOTALFEDERAL (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, "
        "DESCRICAO, VALOR1, VALOR2, VALOR3, VALORTEXTO, TIPO) values (:e, :s, :t, :f, :d, :q, :c, :ds, :v1, :v2, :v3, "
        ":tx, :tp)",
        {empresa, estab, tipo, ficha, data, seq, codigo >= 0 ? codigo : seq, descricao, v1, v2, v3, texto, tipoLinha});
  }
  void Periodo(int empresa, int estab, int tipo, const char* inicio, const char* fim) {
    Exec(
        "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values (:e, "
        ":s, :t, :i, :f)",
        {empresa, estab, tipo, inicio, fim});
  }
  void Periodos(int empresa, int tipo) {
    Periodo(empresa, 1, tipo, "2026-01-01", "2026-01-31");
    Periodo(empresa, 1, tipo, "2026-02-01", "2026-02-28");
    Periodo(empresa, 1, tipo, "2026-03-01", "2026-03-31");
  }
  void LucroReal(int regime = 1) {
    Exec(
        "insert into OPCAOLUCROREAL (CODIGOEMPRESA, DATALUCROREAL, APURALUCROREAL, REGIMEAPUPISCOFINS) values (1, "
        "'2025-01-01', '1', :r)",
        {regime});
  }
  void Presumido(int periodo) {
    Exec(
        "insert into OPCAOLUCROPRESUMIDO (CODIGOEMPRESA, DATALUCROPRESUMIDO, APURALUCROPRESUMIDO, PERIODOAPUIRPJCSLL) "
        "values (1, '2025-01-01', '1', :p)",
        {periodo});
  }
  // An exit of establishment 1 of company 1 to party 8.
  void Saida(int64_t chave, const char* data, double valor) {
    Exec(
        "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, "
        "NUMERONF, ESPECIENF, SERIENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values (1, :k, 1, 8, 'SP', :d, :n, "
        "'NFE', '1', '0', :v, '0')",
        {Variant(chave), data, static_cast<int>(chave) + 100, valor});
  }
};

// --- The dispatcher ---

// The blocks of the month in their fixed order, with the EFD withholdings after the state blocks; the PIS/COFINS
// and IRPJ/CSLL settings choose DACON or EFD, LALUR or ECF, and a value other than 0 or 1 neither; the presumed
// profit's IRPJ and CSLL go with the DIPJ only; a branch prints none of the company's statements.
TEST_P(FederalTest, DispatcherCallsTheBlocksInTheirOrder) {
  Exec(
      "insert into OPCAOSSIMPLESFEDERAL (CODIGOEMPRESA, DATASSIMPLESFEDERAL, APURASSIMPLESFEDERAL, TIPOEMPRESA) "
      "values (1, '2025-01-01', '1', 1)");
  Periodos(1, 33);
  Total(1, 33, "APURACAO", "2026-01-01", 1, "Anexo I", 1000, 40, 4);
  LucroReal();
  Periodos(1, 32);
  Total(1, 32, "06A", "2026-01-01", 1, "Bens para revenda", 100, 0, 0);
  Total(1, 32, "16A", "2026-01-01", 1, "Bens para revenda", 100, 0, 0);
  Exec(
      "insert into OPCAOLALUR (CODIGOEMPRESA, DATALALUR, APURALALUR, REGIMEAPURACAO) values (1, '2025-01-01', '1', "
      "1)");
  Periodos(1, 34);
  Total(1, 34, "11", "2026-01-01", 1, "Imposto por estimativa", 77);
  Presumido(1);
  Periodos(1, 31);
  for (const char* imposto : {"PIS", "COFINS"}) Total(1, 39, imposto, "2026-01-01", 1, "Devido", 10);
  for (const char* imposto : {"IRPJ", "CSLL"}) Total(1, 40, imposto, "2026-01-01", 1, "Devido", 20);
  Exec(
      "insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI, PERIODOAPUIPI, "
      "CODIGOIMPOSTO, VARIACAOIMPOSTO) values (1, 1, '2025-01-01', 1, 1, 3, 10, 1)");
  Periodos(1, 10);
  Exec(
      "insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (420, 'Por saídas'), (432, 'Saldo "
      "devedor')");
  Exec(
      "insert into TOTALIPI (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, CODIGOOPERACAOFIS, VALORTOTAL) values (1, 1, "
      "'2026-01-01', 420, 50), (1, 1, '2026-01-01', 432, 50)");
  Exec(
      "insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, PERIODOAPURACAOFINAL, "
      "DATAVENCIMENTO, VENCIMENTOQUOTA1) values (10, 1, '2026-01-01', '2026-01-31', '2026-02-25', '2026-02-25')");
  Exec(
      "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO) values (1708, 1, 'IRRF', "
      "'1.10'), (7001, 1, 'REFIS', '1.92')");
  Exec(
      "insert into LCTOFISENTRETIDO (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, CODIGOESTAB, DATALCTOFIS, NUMERONF, "
      "CODIGOPESSOA, VALORCONTABIL, VALORIRRF) values (1, 1, 1, '2026-01-10', 55, 7, 1000, 15), (1, 2, 1, "
      "'2026-01-12', 56, 7, 1000, 15)");
  Exec(
      "insert into DEBITOFEDERAL (CODIGOEMPRESA, CHAVEDEBITOFED, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
      "DATALCTOCTR, DATAFINAL, DATAVENCIMENTO, VALORDEBITO, FORMADEBITO) values (1, 1, 1, 1708, 1, '2026-01-01', "
      "'2026-01-31', '2026-02-20', 15, 2), (1, 2, 1, 7001, 1, '2026-01-01', '2026-01-31', '2026-01-31', 900, 2)");
  Exec(
      "insert into LCTOFISENTRETIDODEBITOFED (CODIGOEMPRESA, CODIGOESTAB, CHAVELCTOFISENTRETIDO, TIPOIMPOSTO, "
      "CHAVEDEBITOFED) values (1, 1, 1, 20, 1)");
  Saida(1, "2026-01-15", 2000);
  Exec(
      "insert into LCTOFISSAIRETIDO (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, DATALCTOFIS, VALORPIS, SITUACAOPIS) "
      "values (1, 1, 1, '2026-01-15', 13, 1)");
  Exec(
      "insert into OPCAOCONTPATRONAL (CODIGOEMPRESA, DATACONTPATRONAL, APURACONTPATRONAL) values (1, '2025-01-01', "
      "'1')");
  Periodos(1, 45);
  Total(1, 45, "APURACAO", "2026-01-01", 1, "Fabricação", 1000, 1000, 10, 0, Null, 1, 1001);
  Exec(
      "insert into RETENCAOFONTEEFD (CODIGOEMPRESA, TIPOIMPOSTO, DATALCTOFIS, SEQ, INDNATRET, VLRETAPU) values (1, 24, "
      "'2026-01-20', 1, '01', 13)");

  const Lista empresa = {"IMPOSTOS FEDERAIS - IPI",
                         "IMPOSTOS FEDERAIS - ENTRADAS RETIDAS NÃO APURADAS NO PERÍODO",
                         "IMPOSTOS FEDERAIS - RETENÇÕES APURADAS PELAS ENTRADAS",
                         "IMPOSTOS FEDERAIS - SAÍDAS RETIDAS NÃO CREDITADAS NO PERÍODO",
                         "IMPOSTOS FEDERAIS - REFIS/PAES",
                         "CONTRIBUIÇÃO PREVIDENCIÁRIA"};
  auto imprimir = [&](const char* pisCofins, const char* irpjCsll, const char* estab = "1") {
    return Desenhadas(Imprimir(Meses("01/01/2026", "31/01/2026",
                                     {{"pCodigoEmpresa", "1"},
                                      {"pCodigoEstab", estab},
                                      {"pTipoApuracaoPisCofins", pisCofins},
                                      {"pTipoApuracaoIRPJCSLL", irpjCsll},
                                      {"pDetalhaRetencao", "1"}}))
                          ->rec);
  };
  const Impressao dipj = imprimir("0", "0");
  Lista esperado = {"OPÇÃO TRIBUTÁRIA",
                    "IMPOSTOS FEDERAIS - SUPER SIMPLES",
                    "LUCRO REAL - PIS",
                    "LUCRO REAL  - COFINS",
                    "LALUR - IRPJ",
                    "IMPOSTOS FEDERAIS - PIS",
                    "IMPOSTOS FEDERAIS - COFINS",
                    "IMPOSTOS FEDERAIS - IRPJ",
                    "IMPOSTOS FEDERAIS - CSLL",
                    "DEMONSTRATIVO - IPI - Jan2026"};
  esperado.insert(esperado.end(), empresa.begin(), empresa.end());
  EXPECT_EQ(Titulos(dipj), esperado);
  // The EFD withholdings close the month: after the contribution, before the totals by nature.
  const auto& s = dipj.Secoes;
  auto contribuicao = std::find_if(s.begin(), s.end(), [](const RecordedEvent& e) {
    return e.Number == 10 && e.Value("RSubTitulo") == "CONTRIBUIÇÃO PREVIDENCIÁRIA";
  });
  auto retencoes = std::find_if(
      s.begin(), s.end(), [](const RecordedEvent& e) { return e.Number == 13 && e.Value("R1_13") == "Retenções EFD"; });
  EXPECT_LT(contribuicao - s.begin(), retencoes - s.begin());
  EXPECT_NE(retencoes, s.end());

  Exec(
      "insert into OPCAOECF (CODIGOEMPRESA, DATAECF, APURAECF, FORMATRIBLUCRO, PERIODICIDADE) values (1, "
      "'2025-01-01', '1', 1, 1)");
  Exec("insert into OPCAOEFD (CODIGOEMPRESA, DATAEFD, APURAEFD, INCTRIBUTARIA) values (1, '2025-01-01', '1', 1)");
  Total(1, 50, "N620", "2026-01-01", 1, "IRPJ por estimativa", 300, Null, Null, 0, "26");
  Total(1, 51, "CONSOLIDACAO", "2026-01-01", 1, "Contribuição apurada", 10, 46, Null, 1);
  esperado = {"OPÇÃO TRIBUTÁRIA",
              "IMPOSTOS FEDERAIS - SUPER SIMPLES",
              "CONSOLIDAÇÃO DA CONTRIBUIÇÃO NO PERÍODO - EFD",
              "ECF Lucro Real - Cálculo do IRPJ Mensal por Estimativa",
              "IMPOSTOS FEDERAIS - PIS",
              "IMPOSTOS FEDERAIS - COFINS",
              "DEMONSTRATIVO - IPI - Jan2026"};
  esperado.insert(esperado.end(), empresa.begin(), empresa.end());
  EXPECT_EQ(Titulos(imprimir("1", "1")), esperado);

  esperado = {"OPÇÃO TRIBUTÁRIA", "IMPOSTOS FEDERAIS - SUPER SIMPLES", "IMPOSTOS FEDERAIS - PIS",
              "IMPOSTOS FEDERAIS - COFINS", "DEMONSTRATIVO - IPI - Jan2026"};
  esperado.insert(esperado.end(), empresa.begin(), empresa.end());
  EXPECT_EQ(Titulos(imprimir("2", "2")), esperado);

  // The branch: the blocks of its own (IPI and withholdings need its own rows) and none of the company's.
  EXPECT_EQ(Titulos(imprimir("0", "0", "2")), (Lista{"OPÇÃO TRIBUTÁRIA"}));
}

// --- Simples ---

// The federal Simples prints the module's statement; the Simples Nacional its lines, a caption without amounts and
// amounts of zero or less empty; a branch of a company with several establishments prints neither.
TEST_P(FederalTest, SimplesAndSimplesNacional) {
  Exec(
      "insert into OPCAOSIMPLESFEDERAL (CODIGOEMPRESA, DATASIMPLESFEDERAL, APURASIMPLESFEDERAL, TIPOEMPRESA) values "
      "(2, '2025-01-01', '1', 1)");
  Periodos(2, 30);
  Total(2, 30, "APURACAO", "2026-01-01", 1, "Receita bruta", Null, Null, Null, 1);
  Total(2, 30, "APURACAO", "2026-01-01", 2, "Vendas", 150);
  Exec(
      "insert into OPCAOSSIMPLESFEDERAL (CODIGOEMPRESA, DATASSIMPLESFEDERAL, APURASSIMPLESFEDERAL, TIPOEMPRESA) "
      "values (1, '2025-01-01', '1', 1)");
  Periodos(1, 33);
  Total(1, 33, "APURACAO", "2026-01-01", 1, "Receita bruta do mês", 999, 99, 9, 2);
  Total(1, 33, "APURACAO", "2026-01-01", 2, "Anexo I", 8000, 320, 4);
  Total(1, 33, "APURACAO", "2026-01-01", 3, "Anexo II", 0, -5, 0);
  struct Case {
    int Empresa, Estab;
    const char* Uf;
    Lista Linhas13, Linhas43;
  } cases[] = {
      {2, 1, "SC", {"Receita bruta|", "2  Vendas|150,00"}, {}},
      {1, 1, "SP", {}, {"1  Receita bruta do mês|||", "2  Anexo I|8.000,00|320,00|4,00", "3  Anexo II|||"}},
      {1, 2, "RS", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(IntToStr(c.Empresa) + "/" + IntToStr(c.Estab));
    Mapa m;
    m.Rodar([&](TestMap& t) {
      t.ComCabecalho();
      t.Preparar(c.Empresa, c.Estab, c.Uf, Mes(1));
      t.ImprimirSimples();
      t.ImprimirSuperSimples();
    });
    const Impressao p = m.Impresso();
    EXPECT_EQ(p.Linhas(13, 2), c.Linhas13);
    EXPECT_EQ(p.Linhas(43, 4), c.Linhas43);
  }
}

// --- DACON ---

// The PIS pass then the COFINS pass with its subtitle after a blank title line; the month's column; sheet 15B by
// the option's regime; a null amount empty; sheet 25A names the COFINS; sheet 14 in steps of 13 rows, a step
// without amounts left out; the sequence labels back in place afterwards.
TEST_P(FederalTest, DaconSheetsOfBothPasses) {
  LucroReal(1);
  Periodos(1, 32);
  Total(1, 32, "06A", "2026-03-01", 1, "Bens para revenda", 100, 10, 0);
  Total(1, 32, "06A", "2026-02-01", 1, "Bens para revenda", 555, 5, 5);
  Total(1, 32, "16A", "2026-03-01", 1, "Bens para revenda", 400, 40, 0);
  Total(1, 32, "08A", "2026-03-01", 1, "Receita cumulativa", 1000, 1000);
  Total(1, 32, "15B", "2026-03-01", 1, "Contribuição apurada", 70, 8);
  Total(1, 32, "25A", "2026-03-01", 1, "Contribuição cumulativa", 30);
  for (int seq = 1; seq <= 26; ++seq)
    Total(1, 32, "14", "2026-03-01", seq, seq <= 12 ? "Linha do grupo" : "Linha sem valor",
          seq == 2 ? Variant(7.0) : Variant(Null), Null, Null, seq == 3 ? 2 : 0);
  Mapa m(400);
  m.Rodar([&](TestMap& t) {
    t.ComCabecalho();
    t.Preparar(1, 1, "SP", Mes(3));
    t.ImprimirLucroRealDACON();
    EXPECT_EQ(t.Rep()->LabelByName("Etiqueta160")->Left(), 30);
    EXPECT_EQ(t.Rep()->LabelByName("Etiqueta136")->Left(), 438);
  });
  EXPECT_EQ(TestMap::NomeColunaMes(Mes(3)), "Mar2026");
  const Impressao p = m.Impresso();
  const Lista titulos = p.Valores(10, "RSubTitulo");
  const auto cofins = std::find(titulos.begin(), titulos.end(), "LUCRO REAL  - COFINS");
  ASSERT_NE(cofins, titulos.end());
  EXPECT_EQ(*(cofins - 1), "");
  EXPECT_EQ(std::count(titulos.begin(), titulos.end(), "LUCRO REAL - PIS"), 1);
  const Lista linhas13 = p.Linhas(13, 2);
  EXPECT_NE(std::find(linhas13.begin(), linhas13.end(), "Ficha 25A - Resumo - Cofins - Regime Cumulativo|"),
            linhas13.end());
  // Sheet 14: the twelve lines of the first step (a caption indented), none of the second.
  const Lista ficha14 = {"Linha do grupo|", "Linha do grupo|7,00", "    Linha do grupo|"};
  auto inicio = std::search(linhas13.begin(), linhas13.end(), ficha14.begin(), ficha14.end());
  ASSERT_NE(inicio, linhas13.end());
  EXPECT_EQ(std::count(linhas13.begin(), linhas13.end(), "Linha do grupo|"), 10);
  EXPECT_EQ(std::count(linhas13.begin(), linhas13.end(), "    Linha do grupo|"), 1);
  EXPECT_EQ(std::count(linhas13.begin(), linhas13.end(), "Linha sem valor|"), 0);
  // The month's amounts, the sequence in its column; 15B of a non-cumulative option in its last column alone.
  EXPECT_EQ(p.Linhas(17, 5), (Lista{"Bens para revenda|1|100,00|10,00|0,00", "Contribuição apurada|1|||70,00",
                                    "Bens para revenda|1|400,00|40,00|0,00"}));
  EXPECT_EQ(p.Linhas(31, 6), (Lista{"Receita cumulativa|||1.000,00|1.000,00|", "Contribuição cumulativa|||||30,00"}));
  const Lista c3 = p.Valores(16, "C3"), c4 = p.Valores(16, "C4");
  const auto regime = std::find(c4.begin(), c4.end(), "Não-Cumulativo");
  ASSERT_NE(regime, c4.end());
  EXPECT_EQ(c3[static_cast<size_t>(regime - c4.begin())], "");
  EXPECT_EQ(std::find(c4.begin(), c4.end(), "Cumulativo"), c4.end());
}

// --- ECF ---

// A quarterly ECF prints in the quarter's last month only, from the option's date when the option began within the
// quarter; the form of taxation picks the registers, another form prints none.
TEST_P(FederalTest, EcfRegistersByPeriodicityAndForm) {
  Exec(
      "insert into OPCAOECF (CODIGOEMPRESA, DATAECF, APURAECF, FORMATRIBLUCRO, PERIODICIDADE) values (2, "
      "'2026-02-10', '1', 5, 2)");
  for (const char* data : {"2026-01-01", "2026-02-01", "2026-02-10", "2026-03-01"})
    Total(2, 50, "P300", data, String(data) == "2026-02-01" ? 2 : 1, "IRPJ", 100, Null, Null, 0, "3");
  Total(2, 50, "U180", "2026-03-01", 1, "Imunes", 5, Null, Null, 0, "1");
  Total(2, 50, "M300", "2026-03-01", 1, "Adições", 9, Null, Null, 0, "2");
  auto imprimir = [&](int mes) {
    Mapa m;
    TDateTime inicio;
    m.Rodar([&](TestMap& t) {
      t.ComCabecalho();
      t.Preparar(2, 1, "SC", Mes(mes));
      t.ImprimirECF();
      inicio = t.InicioPeriodoECF();
    });
    return std::make_pair(m.Impresso(), inicio);
  };
  for (int mes : {1, 2}) EXPECT_TRUE(imprimir(mes).first.Secoes.empty()) << mes;
  const auto [marco, inicio] = imprimir(3);
  EXPECT_EQ(inicio, EncodeDate(2026, 2, 10));
  EXPECT_EQ(Titulos(marco), Lista{"ECF Lucro Presumido - Cálculo do IRPJ"});
  // The quarter's column from the option's date: the rows of the 10th of February and of March.
  EXPECT_EQ(marco.Linhas(13, 2), Lista{"3 - IRPJ|200,00"});
  struct Forma {
    int Codigo;
    const char* Titulo;
  } formas[] = {{9, "ECF Imunes e Isentas - IRPJ"}, {1, "ECF Lucro Real - Lançamentos da Parte A do e-Lalur"}, {3, ""}};
  for (const Forma& f : formas) {
    Exec("update OPCAOECF set FORMATRIBLUCRO = :f", {f.Codigo});
    const Lista titulos = Titulos(imprimir(3).first);
    EXPECT_EQ(titulos, *f.Titulo ? Lista{f.Titulo} : Lista{}) << f.Codigo;
  }
}

// --- EFD-Contribuições ---

// The CST sub-block with its codes made two digits and its totals; the consolidation without a row that has a
// description and no amounts; the credit per period only when asked and without presumed profit; every caption,
// alignment and font the sub-blocks change is back as the layout has it.
TEST_P(FederalTest, EfdContributionsSubBlocks) {
  Total(1, 51, "CONSOLIDACAO", "2026-02-01", 1, "Contribuição não cumulativa", Null, Null, Null, 2);
  Total(1, 51, "CONSOLIDACAO", "2026-02-01", 2, "Contribuição apurada", 1234.5, 5686, Null, 1);
  Total(1, 51, "CONSOLIDACAO", "2026-02-01", 3, "", 1, 2);
  Total(1, 51, "PROPORCAO", "2026-02-01", 1, "Receita não cumulativa", 100);
  Total(1, 51, "CREDITO", "2026-02-01", 1, "Insumos", 10, 46, Null, 0, Null, 1, 101);
  Total(1, 51, "CREDITO", "2026-02-01", 2, "Energia", 1, 4.6, Null, 0, Null, 1, 102);
  Saida(1, "2026-02-07", 2000);
  Exec(
      "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, "
      "DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) "
      "values (1, 1, 5102, 1, 18, 1, '2026-02-07', 2000, 2000, 360, 0, 0, 0)");
  Exec(
      "insert into LCTOFISSAIPISCOFINS (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, CODIGOESTAB, DATALCTOFIS, CSTPIS, "
      "BASEPIS, ALIQPIS, VALORPIS, CSTCOFINS, BASECOFINS, ALIQCOFINS, VALORCOFINS) values (1, 1, 5102, 1, "
      "'2026-02-07', '1', 2000, 1.65, 33, '1', 2000, 7.6, 152)");
  const char* const etiquetas[] = {"Etiqueta114", "Etiqueta137", "Etiqueta72", "Etiqueta74", "Etiqueta18",
                                   "Etiqueta15",  "Etiqueta17",  "Etiqueta19", "Etiqueta20", "Etiqueta142",
                                   "Etiqueta73",  "Etiqueta152", "Etiqueta36", "Etiqueta93"};
  auto estado = [&](TestMap& t) {
    Lista out;
    for (const char* e : etiquetas) {
      TnpqLabel* l = t.Rep()->LabelByName(e);
      out.push_back(l->Caption() + "|" + IntToStr(l->Alignment()) + "|" + IntToStr(l->Font().Style));
    }
    return out;
  };
  auto imprimir = [&](bool credito) {
    Mapa m(400);
    m.Rodar([&](TestMap& t) {
      t.ComCabecalho();
      t.Preparar(1, 1, "SP", Mes(2));
      t.FImprimirOperCSTConsEFD = true;
      t.FImprimirCredApurPerEFD = credito;
      const Lista antes = estado(t);
      t.ImprimirEFDContribuicoes();
      EXPECT_EQ(estado(t), antes);
    });
    return m.Impresso();
  };
  const Impressao p = imprimir(true);
  EXPECT_EQ(Titulos(p),
            (Lista{"OPERAÇÕES CST CONSOLIDADO - EFD - PIS/PASEP", "OPERAÇÕES CST CONSOLIDADO - EFD - COFINS",
                   "CONSOLIDAÇÃO DA CONTRIBUIÇÃO NO PERÍODO - EFD", "PROPORÇÕES DE CRÉDITO",
                   "CRÉDITO APURADO PERÍODO - EFD"}));
  EXPECT_EQ(p.Linhas(23, 6),
            (Lista{"01|||2.000,00|2.000,00|33,00", "TOTAL RECEITAS/SAÍDAS|||2.000,00|2.000,00|33,00",
                   "01|||2.000,00|2.000,00|152,00", "TOTAL RECEITAS/SAÍDAS|||2.000,00|2.000,00|152,00"}));
  EXPECT_EQ(p.Valores(22, "Etiqueta19"), (Lista{"Base Cálculo PIS/PASEP", "Base Cálculo COFINS"}));
  // R1, R3 (COFINS), R4 (PIS).
  EXPECT_EQ(p.Linhas(43, 4), (Lista{"Contribuição apurada||5.686,00|1.234,50", "||2,00|1,00",
                                    "Receita não cumulativa||100,00|", "Insumos||46,00|10,00", "Energia||4,60|1,00"}));
  EXPECT_EQ(imprimir(false).Quantas(43), 3);
  Presumido(1);
  EXPECT_EQ(imprimir(true).Quantas(43), 3);
}

// --- LALUR and DIPJ ---

// The regime of the month printed: monthly in January, quarterly from February, so that March assesses from
// 1 January; the IPI sheets of an establishment whose nickname has blanks; a run that prints no sheet prints no
// closing line and puts the labels back.
TEST_P(FederalTest, LalurRegimeOfTheMonthAndItsSheets) {
  Exec(
      "insert into OPCAOLALUR (CODIGOEMPRESA, DATALALUR, APURALALUR, REGIMEAPURACAO) values (1, '2025-01-01', '1', "
      "1), (1, '2026-02-01', '1', 2)");
  Periodo(1, 1, 34, "2026-01-01", "2026-03-31");
  Total(1, 34, "11", "2026-03-01", 1, "Imposto por estimativa", 77);
  Total(1, 34, "21", "2026-03-01", 1, "Entradas do estado", 10, 20, 1.5);
  Mapa m;
  struct Apurado {
    int Regime;
    TDateTime Inicio, Fim;
  };
  std::vector<Apurado> meses;
  m.Rodar([&](TestMap& t) {
    t.ComCabecalho();
    for (int mes = 1; mes <= 3; ++mes) {
      t.Preparar(1, 1, "SP", EncodeDate(2026, mes, 1));
      t.ImprimirLALUR();
      meses.push_back({t.FRegimeApuracao,
                       t.FDMLalur ? t.FDMLalur->Params()->Param("pCompetenciaIni")->GetAsDate() : TDateTime(),
                       t.FDMLalur ? t.FDMLalur->Params()->Param("pCompetenciaFim")->GetAsDate() : TDateTime()});
      for (const char* e : {"Etiqueta77", "Etiqueta160"}) EXPECT_EQ(t.Rep()->LabelByName(e)->Left(), 30);
      for (const char* e : {"Etiqueta4", "Etiqueta136"}) EXPECT_EQ(t.Rep()->LabelByName(e)->Left(), 438);
    }
  });
  ASSERT_EQ(meses.size(), 3u);
  EXPECT_EQ(meses[0].Regime, 1);
  EXPECT_EQ(meses[1].Regime, 2);
  EXPECT_EQ(meses[2].Inicio, EncodeDate(2026, 1, 1));
  EXPECT_EQ(DateOf(meses[2].Fim), EncodeDate(2026, 3, 31));
  const Impressao p = m.Impresso();
  EXPECT_EQ(Titulos(p), (Lista{"LALUR - IRPJ", "LALUR - IPI"}));
  const Lista linhas = p.Linhas(13, 1);
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "Ficha 21 - Entradas e Créditos - MATRIZ SP"), linhas.end());
  EXPECT_EQ(p.Linhas(17, 5), (Lista{"Imposto por estimativa|1|||77,00", "Entradas do estado|1|10,00|20,00|1,50"}));
  // January printed nothing: besides the page headers' the only closing line is March's.
  EXPECT_EQ(p.Quantas(9) - static_cast<int>(m.rec.Of(RecordedEvent::PageStart).size()), 1);
}

// --- Presumed profit ---

// PIS and COFINS every month, a quarterly IRPJ and CSLL in the quarter's last month; lines indented by their
// sequence's width; without the presumed-profit option nothing.
TEST_P(FederalTest, PresumedProfitQuarterlyIrpjCsll) {
  Periodos(1, 31);
  for (int mes = 1; mes <= 3; ++mes) {
    const String data = "2026-0" + IntToStr(mes) + "-01";
    Total(1, 39, "PIS", data.c_str(), 12, "PIS devido", 65);
    Total(1, 40, "IRPJ", data.c_str(), 1, "IRPJ devido", 1500);
  }
  auto imprimir = [&](int mes) {
    Mapa m;
    m.Rodar([&](TestMap& t) {
      t.ComCabecalho();
      t.Preparar(1, 1, "SP", Mes(mes));
      std::unique_ptr<TnDMPowerParam> pis, irpj;
      t.ImprimirLucroPresumido(15, "Impostos Federais - PIS", pis);
      t.ImprimirLucroPresumido(21, "Impostos Federais - IRPJ", irpj);
    });
    return m.Impresso();
  };
  EXPECT_TRUE(imprimir(1).Secoes.empty());
  Presumido(2);
  EXPECT_EQ(Titulos(imprimir(1)), Lista{"IMPOSTOS FEDERAIS - PIS"});
  EXPECT_EQ(imprimir(1).Linhas(13, 2), Lista{"    PIS devido|65,00"});
  EXPECT_EQ(Titulos(imprimir(3)), (Lista{"IMPOSTOS FEDERAIS - PIS", "IMPOSTOS FEDERAIS - IRPJ"}));
}

// --- IPI ---

// Ten-day periods: a line on each day a due-date period starts (none on a day without one), its amounts from the
// period's column counted from the third-last; a missing statement row prints zero; more periods than columns stay
// on the last column.
TEST_P(FederalTest, IpiLinesPerAssessmentPeriod) {
  Exec(
      "insert into OPCAOIPI (CODIGOEMPRESA, CODIGOESTAB, DATAIPI, TIPOAPURACAO, APURAIPI, PERIODOAPUIPI, "
      "CODIGOIMPOSTO, VARIACAOIMPOSTO) values (1, 1, '2025-01-01', 1, 1, 1, 10, 1)");
  Periodo(1, 1, 10, "2026-03-01", "2026-03-10");
  Periodo(1, 1, 10, "2026-03-11", "2026-03-20");
  Periodo(1, 1, 10, "2026-03-21", "2026-03-31");
  Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (420, 'Por saídas'), (432, 'Saldo')");
  Exec(
      "insert into TOTALIPI (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, CODIGOOPERACAOFIS, VALORTOTAL) values (1, 1, "
      "'2026-03-01', 432, 10), (1, 1, '2026-03-11', 432, 20), (1, 1, '2026-03-21', 432, 30), (1, 1, '2026-03-25', "
      "420, 5), (1, 1, '2026-03-28', 420, 6)");
  Exec(
      "insert into IMPOSTOVENCIMENTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, PERIODOAPURACAOINICIAL, PERIODOAPURACAOFINAL, "
      "DATAVENCIMENTO, VENCIMENTOQUOTA1) values (10, 1, '2026-03-01', '2026-03-10', '2026-03-20', '2026-03-20'), "
      "(10, 1, '2026-03-11', '2026-03-20', '2026-03-30', '2026-03-30'), (10, 1, '2026-03-21', '2026-03-31', "
      "'2026-04-10', '2026-04-10'), (10, 1, '2026-03-25', '2026-03-31', '2026-04-15', '2026-04-15')");
  Mapa m;
  m.Rodar([&](TestMap& t) {
    t.ComCabecalho();
    t.Preparar(1, 1, "SP", Mes(3));
    t.ImprimirIPI();
  });
  EXPECT_EQ(m.Impresso().Linhas(25, 6), (Lista{"1º Dec. Mar2026|10/1 - IPI|20/03/2026|10,00|0,00|0,00",
                                               "2º Dec. Mar2026|10/1 - IPI|30/03/2026|20,00|0,00|0,00",
                                               "3º Dec. Mar2026|10/1 - IPI|10/04/2026|30,00|0,00|0,00",
                                               "3º Dec. Mar2026|10/1 - IPI|15/04/2026|30,00|0,00|0,00"}));
}

// --- Contribution on revenue ---

// The month's lines: one of zeros left out, a caption after a blank line, a line without an operation code empty;
// the block's own heading repeated on the next page; the cursor reached through its handle, an unknown one raising.
TEST_P(FederalTest, ContributionOnRevenue) {
  Exec(
      "insert into OPCAOCONTPATRONAL (CODIGOEMPRESA, DATACONTPATRONAL, APURACONTPATRONAL) values (1, '2025-01-01', "
      "'1')");
  Periodos(1, 45);
  Total(1, 45, "APURACAO", "2026-02-01", 1, "Receita da empresa", 1000, 900, 9, 2);
  Total(1, 45, "APURACAO", "2026-02-01", 2, "Fabricação", 1000, 900, 9, 0, Null, 1, 1001);
  Total(1, 45, "APURACAO", "2026-02-01", 3, "Exportações", 0, 0, 0, 0, Null, 1, 1003);
  Total(1, 45, "APURACAO", "2026-02-01", 4, "Sem código", 5, 0, 0, 0, Null, 1, 0);
  for (int seq = 5; seq <= 20; ++seq) Total(1, 45, "APURACAO", "2026-02-01", seq, "Outra", 1, 1, 1, 0, Null, 1, seq);
  Mapa m(18);
  m.Rodar([&](TestMap& t) {
    t.ComCabecalho();
    t.Preparar(1, 1, "SP", Mes(2));
    t.FCompetFinal = EndOfTheMonth(Mes(2));
    t.FCompetInicial = Mes(1);
    t.ImprimirContribuicaoPrevidenciaria();
    EXPECT_EQ(t.CursorDoHandle("0"), nullptr);
    try {
      t.CursorDoHandle("987654");
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Referência de conjunto de dados inválida: 987654");
    }
  });
  const Impressao p = m.Impresso();
  const Lista linhas = p.Linhas(17, 5);
  ASSERT_GE(linhas.size(), 4u);
  EXPECT_EQ(Lista(linhas.begin(), linhas.begin() + 4),
            (Lista{"||||", "Receita da empresa||1.000,00|900,00|9,00", "Fabricação||1.000,00|900,00|9,00", "||||"}));
  EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "Outra||1,00|1,00|1,00"), 16);
  // Every page the block runs on shows its title and its own heading.
  EXPECT_GT(m.rec.Of(RecordedEvent::PageStart).size(), 1u);
  EXPECT_EQ(Titulos(p), Lista{"CONTRIBUIÇÃO PREVIDENCIÁRIA"});
  EXPECT_EQ(p.Quantas(16), static_cast<int>(m.rec.Of(RecordedEvent::PageStart).size()));
}

// --- Withholdings ---

// Entries: taxes other than IRRF, PIS, COFINS and CSLL left out, a party not found an empty column. Exits: every
// exit up to the month's end with a tax withheld whose situation is 1 or 2, net of what was paid.
TEST_P(FederalTest, WithheldEntriesAndExits) {
  Exec(
      "insert into LCTOFISENTRETIDO (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, CODIGOESTAB, DATALCTOFIS, NUMERONF, "
      "ESPECIENF, SERIENF, CODIGOPESSOA, VALORCONTABIL, VALORISSQN, VALORPIS) values (1, 5, 1, '2026-02-10', 77, "
      "'NFS', '1', 7, 1000, 50, 6.5), (1, 6, 1, '2026-02-11', 78, 'NFS', '1', 99, 500, null, 3.25)");
  Saida(1, "2026-01-15", 2000);
  Saida(2, "2026-02-15", 1000);
  Saida(3, "2026-03-01", 3000);
  Exec(
      "insert into LCTOFISSAIRETIDO (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, DATALCTOFIS, VALORIRRF, VALORPIS, "
      "VALORCOFINS, VALORCSLL, SITUACAOIRRF, SITUACAOPIS, SITUACAOCOFINS, SITUACAOCSLL) values (1, 1, 1, "
      "'2026-01-15', 24, 13, 60, 20, 1, 2, 1, 3), (1, 2, 1, '2026-02-15', 0, 6.5, 30, 10, 1, 1, 1, 1), (1, 3, 1, "
      "'2026-03-01', 36, 19.5, 90, 30, 1, 1, 1, 1)");
  Exec(
      "insert into LCTOFISSAIRETIDOPAGAMENTO (CODIGOEMPRESA, CHAVELCTOFISSAI, TIPOIMPOSTO, SEQ, VALOR) values (1, 1, "
      "25, 1, 20), (1, 1, 25, 2, 10), (1, 1, 24, 1, 13)");
  Mapa m;
  m.Rodar([&](TestMap& t) {
    t.ComCabecalho();
    t.Preparar(1, 1, "SP", Mes(2));
    t.ImprimirEntradasRetidasNaoApuradas();
    t.ImprimirSaidasRetidasNaoCreditadas();
  });
  const Impressao p = m.Impresso();
  EXPECT_EQ(p.Valores(26, "CTipo"), (Lista{"Fornecedor", "Cliente"}));
  EXPECT_EQ(p.Valores(26, "pValorCtb"), Lista(2, "Valor Contábil"));
  Lista linhas = p.Linhas(27, 9);
  std::sort(linhas.begin(), linhas.end());
  EXPECT_EQ(linhas, (Lista{"1|8  CLIENTE PUBLICO|15/01/2026|000101|NFE|1|2.000,00|COFINS|30,00",
                           "1|8  CLIENTE PUBLICO|15/01/2026|000101|NFE|1|2.000,00|IRRF|24,00",
                           "1|8  CLIENTE PUBLICO|15/01/2026|000101|NFE|1|2.000,00|PIS|0,00",
                           "2|8  CLIENTE PUBLICO|15/02/2026|000102|NFE|1|1.000,00|COFINS|30,00",
                           "2|8  CLIENTE PUBLICO|15/02/2026|000102|NFE|1|1.000,00|CSLL|10,00",
                           "2|8  CLIENTE PUBLICO|15/02/2026|000102|NFE|1|1.000,00|PIS|6,50",
                           "5|7  CONSULTORIA ALFA LTDA|10/02/2026|000077|NFS|1|1.000,00|PIS|6,50",
                           "6||11/02/2026|000078|NFS|1|500,00|PIS|3,25"}));
}

// The EFD withholdings: the nature of each withholding described by its code (a code the list lacks printed as
// itself); the debit-kind column only with real profit; the copies gone once the block ran, even when it had nothing
// to print.
TEST_P(FederalTest, EfdWithholdings) {
  auto copia = [](std::initializer_list<std::pair<const char*, double>> linhas) {
    auto c = std::make_unique<TnClientDataSetMem>();
    TFieldDef natureza("IndNatRet", ftString, 2, false);
    natureza.SetDefinicao("01=Retenção por Órgãos, Autarquias e Fundações Federais\r\n99=Outras Retenções");
    c->FieldDefs().Add("DataLctoFis", ftDate);
    c->FieldDefs().Add(natureza);
    for (const char* n : {"PrRecRet", "TipoDebito"}) c->FieldDefs().Add(n, ftString, 20);
    for (const char* n : {"VlRetApu", "VlRetDed", "VlRetPer", "VlRetDComp", "SldRet"}) c->FieldDefs().Add(n, ftFloat);
    c->CreateDataSet();
    for (const auto& [codigo, valor] : linhas)
      c->AppendRecord({EncodeDate(2026, 2, 10), codigo, "022026", "Cumulativo", valor, valor, 0.0, 0.0, 0.0});
    return c;
  };
  struct Case {
    bool Real, Detalha;
    Lista Linhas;
  } cases[] = {
      {false,
       true,
       {"10/02/2026|Retenção por Órgãos, Autarquias e Fundações Federais|022026||6,50", "10/02/2026|77|022026||3,00",
        "10/02/2026|Outras Retenções|022026||30,00"}},
      {true,
       true,
       {"10/02/2026|Retenção por Órgãos, Autarquias e Fundações Federais|022026|Cumulativo|6,50",
        "10/02/2026|77|022026|Cumulativo|3,00", "10/02/2026|Outras Retenções|022026|Cumulativo|30,00"}},
      {true, false, {}},
  };
  bool real = false;
  for (const Case& c : cases) {
    if (c.Real && !real) LucroReal();
    real = real || c.Real;
    Mapa m;
    m.Rodar([&](TestMap& t) {
      t.ComCabecalho();
      t.Preparar(1, 1, "SP", Mes(2));
      t.FDetalhaRetencao = c.Detalha;
      t.FCdsRetencaoPIS = copia({{"01", 6.5}, {"77", 3}});
      t.FCdsRetencaoCOFINS = copia({{"99", 30}});
      t.ImprimirRetencoesEFD();
      EXPECT_EQ(t.FCdsRetencaoPIS, nullptr);
      EXPECT_EQ(t.FCdsRetencaoCOFINS, nullptr);
      EXPECT_EQ(t.Rep()->LabelByName("Etiqueta80")->Visible(), c.Real || !c.Detalha);
    });
    const Impressao p = m.Impresso();
    EXPECT_EQ(p.Linhas(19, 5), c.Linhas);
    if (!c.Linhas.empty()) {
      EXPECT_EQ(p.Valores(13, "R1"), (Lista{"Retenções EFD", "PIS/Pasep", "COFINS"}));
    }
  }
  // Copies present and empty print nothing; the clean-up frees whatever copies are left.
  Mapa m;
  m.Rodar([&](TestMap& t) {
    t.ComCabecalho();
    t.Preparar(1, 1, "SP", Mes(2));
    t.FDetalhaRetencao = true;
    t.FCdsRetencaoPIS = copia({});
    t.ImprimirRetencoesEFD();
    t.FCdsRetencaoCOFINS = copia({{"01", 1}});
    t.LiberarObjetos();
    EXPECT_EQ(t.FCdsRetencaoCOFINS, nullptr);
  });
  EXPECT_TRUE(m.rec.Sections().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, FederalTest, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
