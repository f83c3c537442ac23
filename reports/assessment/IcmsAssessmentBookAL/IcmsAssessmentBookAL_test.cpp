// The AL ICMS assessment book as the host runs it, on a small fixture database (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set): entries and exits on one page, the summary and ST lines wrapped into memo lines with
// their values on the first line, the document references and the unattended recording.
#include <gtest/gtest.h>

#include <cstdlib>

#include "db/Database.h"
#include "host/data/ClientDataSet.h"
#include "host/report/BaseDll.h"
#include "host/report/MainData.h"
#include "host/report/Ndialogs.h"
#include "host/report/PluginLoader.h"
#include "host/util/internal/TestDatabase.h"

namespace {

using Values = std::vector<std::pair<String, String>>;
using Lista = std::vector<String>;

struct BookRun {
  std::unique_ptr<LoadedPlugin> plugin = PluginLoader::Load("IcmsAssessmentBookAL");
  TnrwReport rep;
  RecorderSink rec;
  std::unique_ptr<TnClientDataSet> main;
  std::unique_ptr<TnrwBaseDll> panel;

  std::vector<RecordedEvent> Drawn() const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& s : rec.Sections(-1))
      if (s.Drawing && s.Owner == "IcmsAssessmentBookAL") out.push_back(s);
    return out;
  }
  std::vector<RecordedEvent> Sections(int numero) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& s : Drawn())
      if (s.Number == numero) out.push_back(s);
    return out;
  }
  Lista Values(int numero, const char* nome) const {
    Lista out;
    for (const RecordedEvent& s : Sections(numero)) out.push_back(s.Value(nome));
    return out;
  }
  // The movement's track: column headers, CFOP bands, "sem movimento" lines and pages.
  Lista Movimento() const {
    Lista out;
    for (const RecordedEvent& s : Drawn()) {
      if (s.Number == 9) out.push_back("9:" + s.Value("pTipoMovimento"));
      if (s.Number == 10 && !s.Value("pCodigoCFOP").empty() && s.Value("pCodigoCFOP") != "***")
        out.push_back("10:" + s.Value("pCodigoCFOP"));
      if (s.Number == 23) out.push_back("23:" + s.Value("pSemMov"));
      if (s.Number == 12 && s.Value("etiTexto").find("S E M") != String::npos) out.push_back("sem movimento");
    }
    return out;
  }
  // Summary and demonstrative lines: text|auxiliary|value.
  Lista Linhas14() const {
    Lista out;
    for (const RecordedEvent& s : Sections(14))
      out.push_back(s.Value("pTextoMemo") + "|" + s.Value("pAuxiliar") + "|" + s.Value("etiResumoValor"));
    return out;
  }
};

class IcmsAssessmentBookALTest : public ::testing::TestWithParam<String> {
 protected:
  void SetUp() override {
    setenv("FISREP_PLUGIN_PATH", FISREP_PLUGIN_DIR, 1);
    db = fixture::TestDatabase::Create(GetParam());
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG is not set";
    fisdb::CreateSchema(db->Conn());
    DialogService::Instance().Reset();
    db->Exec(
        "insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('AL', 'Alagoas', '1');"
        "insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('PR', 'Paraná', '1');"
        "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) "
        "values (1, 'COMERCIAL CATARINENSE LTDA', 2, '12345678000195', '2020-01-01', '2100-12-31');"
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, "
        "INSCRESTAD, DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 1, 'LOJA MACEIO', "
        "'MCZ', 2, '12345678000195', '251234567', '2020-01-01', '2100-12-31', 'AL', 1);"
        "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
        "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, 1, 6, '0', 1, 500, 'Folha', "
        "1, 1);"
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, PRODUTRURAL, "
        "CONTRIBUINTE, SIGLAESTADO) values (1, 'FORNECEDOR', 2, '11111111000101', '111', '0', '1', 'AL');"
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, PRODUTRURAL, "
        "CONTRIBUINTE, SIGLAESTADO) values (2, 'SITIO BOA VISTA', 1, '12345678909', '777', '1', '1', 'AL');"
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, PRODUTRURAL, "
        "CONTRIBUINTE, SIGLAESTADO) values (3, 'CONSUMIDOR', 1, '98765432100', '', '0', '0', 'AL');"
        "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values "
        "(1, 1, 1102, 'Compra para comercialização', 0, '1.1.4');"
        "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values "
        "(1, 1, 5102, 'Venda de mercadoria', 0, '3.1.1');");
    for (int m = 1; m <= 3; ++m)
      db->Exec(
          "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) "
          "values (1, 1, 1, '2026-0" +
          IntToStr(m) + "-01', '2026-0" + IntToStr(m) + "-" + (m == 2 ? "28" : "31") + "')");
    const struct {
      int Codigo;
      const char* Descr;
      const char* Classif;
    } ops[] = {{1750, "Débito pelas saídas", ""},
               {1753, "(=) Total dos débitos", ""},
               {1754, "Crédito pelas entradas", ""},
               {1755, "Outros créditos", ""},
               {1760, "(=) Saldo devedor", ""},
               {1758, "Item sem bloco", ""},
               {572, "Crédito presumido - produtor rural", ""},
               {600, "Receita bruta do mês", "12"},
               {601, "Receita acumulada", "00615"},
               {602, "ICMS devido", "A-X"},
               {620, "Estimativa mensal", "620"},
               {690, "Origem", ""},
               {691, "Número", ""},
               {693, "Data", ""},
               {694, "Valor", ""},
               {1780, "ICMS retido", ""},
               {1010, "ICMS ST retido", ""}};
    for (const auto& o : ops)
      db->Exec(
          "insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS, "
          "CLASSIFOPERACAOFIS) values (" +
          IntToStr(o.Codigo) + ", '" + o.Descr + "', 0, '" + o.Classif + "')");
  }
  void TearDown() override { DialogService::Instance().Reset(); }

  void Total(int mes, int seq, int codigo, double valor, const String& texto = "") {
    db->Exec("insert into TOTALICMSAL values (1, 1, '2026-0" + IntToStr(mes) + "-01', " + IntToStr(seq) + ", " +
             IntToStr(codigo) + ", " + (texto.empty() ? String("null") : "'" + texto + "'") + ", " + Numero(valor) +
             ")");
  }
  static String Numero(double v) {
    String s = FloatToStr(v);
    for (char& c : s)
      if (c == ',') c = '.';
    return s;
  }
  void Detalhe(int seq, int codigo, int classif, int pessoa, int nf) {
    db->Exec("insert into TOTALICMSDETALHE values (1, 1, '2026-01-01', " + IntToStr(seq) + ", " + IntToStr(codigo) +
             ", " + IntToStr(classif) + ", " + IntToStr(pessoa) + ", '2026-01-15', " + IntToStr(nf) + ")");
  }
  void Regime(const char* data, int regime) {
    db->Exec(String("insert into OPCAOICMSSC (CODIGOEMPRESA, CODIGOESTAB, DATAICMSSC, APURAICMSSC, "
                    "REGIMEAPURACAO) values (1, 1, '") +
             data + "', '1', " + IntToStr(regime) + ")");
  }
  void Quadro11(int ordem, const char* linha, const char* descr, int codigo) {
    db->Exec(String("insert into DIMESCREGRA values (11, ") + IntToStr(ordem) + ", '" + linha + "', '" + descr + "', " +
             (codigo ? IntToStr(codigo) : String("null")) + ")");
  }
  void Entrada(int64_t chave, const char* data, double base) {
    db->Exec(String("insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, "
                    "SIGLAESTADO, DATALCTOFIS, DATAEMISSAO, NUMERONF, ESPECIENF, SERIENF, SUBSERIENF, VALORCONTABIL, "
                    "CANCELADA) values (1, ") +
             IntToStr(chave) + ", 1, 1, 'AL', '" + data + "', '" + data + "', " + IntToStr(chave) +
             ", 'NF', '1', '', " + FloatToStr(base) + ", '0');" +
             "insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
             "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
             "VALOREXVALORADICIONAL) values (1, " +
             IntToStr(chave) + ", 1102, 1, 17, 1, '" + data + "', " + FloatToStr(base) + ", " + FloatToStr(base) +
             ", " + FloatToStr(base * 0.17) + ", 0, 0, 0)");
  }
  void Saida(int64_t chave, const char* data, double base) {
    db->Exec(String("insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, "
                    "SIGLAESTADO, DATALCTOFIS, DATAEMISSAO, NUMERONF, ESPECIENF, SERIENF, SUBSERIENF, CDMODELO, "
                    "EMITENTENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values (1, ") +
             IntToStr(chave) + ", 1, 1, 'AL', '" + data + "', '" + data + "', " + IntToStr(chave) +
             ", 'NF', '1', '', '55', 'P', '1', " + FloatToStr(base) + ", '0');" +
             "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
             "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
             "VALOREXVALORADICIONAL) values (1, " +
             IntToStr(chave) + ", 5102, 1, 17, 1, '" + data + "', " + FloatToStr(base) + ", " + FloatToStr(base) +
             ", " + FloatToStr(base * 0.17) + ", 0, 0, 0)");
  }

  std::unique_ptr<BookRun> Print(Values values) {
    auto r = std::make_unique<BookRun>();
    r->rep.SetLayout(ReportLayout::Load(r->plugin->Info().LayoutPath));
    r->panel.reset(r->plugin->ClassDll()->Create(&r->rep));
    r->panel->AntesConfigurar();
    r->panel->DepoisConfigurar(nullptr);
    if (std::none_of(values.begin(), values.end(), [](const auto& v) { return v.first == "pEstado"; }))
      values.push_back({"pEstado", "AL"});
    for (const auto& [n, v] : values) r->rep.GetParams()->SetValues(n, v);
    r->main = OpenMainDataSet(r->rep);
    r->rep.SetDataSet(r->main.get());
    r->rep.SetSink(&r->rec);
    r->plugin->Imprimir(&r->rep);
    return r;
  }
  static Values Jan(Values extra = {}) {
    Values v{{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}};
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  }

  std::unique_ptr<fixture::TestDatabase> db;
};

TEST_P(IcmsAssessmentBookALTest, EntriesAndExitsShareOnePage) {
  const String es = "9:E N T R A D A S / S A Í D A S";
  struct Case {
    bool entradas, saidas;
    Lista trilha;
  } cases[] = {
      {true, false, {es, "10:1.102", "23:Saídas Sem Movimento"}},
      {false, true, {es, "10:5.102", "23:Entradas Sem Movimento"}},
      {true, true, {es, "10:1.102", es, "10:5.102"}},
      {false, false, {es, "sem movimento"}},
  };
  int64_t chave = 0;
  for (const Case& c : cases) {
    for (const char* t : {"LCTOFISENTCFOP", "LCTOFISENT", "LCTOFISSAICFOP", "LCTOFISSAI"})
      db->Exec(String("delete from ") + t);
    if (c.entradas) Entrada(++chave, "2026-01-10", 1000);
    if (c.saidas) Saida(++chave, "2026-01-20", 2000);
    // The movement mode is not the AL book's to choose.
    auto r = Print(Jan({{"pImprimirMovimento", "1"}}));
    EXPECT_EQ(r->Movimento(), c.trilha) << c.entradas << c.saidas;
  }
}

TEST_P(IcmsAssessmentBookALTest, SummaryLinesWrapIntoMemoLines) {
  const String longo =
      "Crédito presumido sobre as aquisições de mercadorias de produtores rurais inscritos no cadastro estadual "
      "conforme o regulamento";
  Total(1, 0, 1750, 340);
  Total(1, 0, 1754, 170);
  Total(1, 1, 1754, 40, longo);
  Detalhe(1, 1754, 1754, 2, 501);  // a rural producer: referenced on PostgreSQL too
  Total(1, 2, 1754, 15, "Segunda nota");
  Total(1, 0, 1760, 110);
  db->Exec("update OPERACAOFIS set DESCROPERACAOFIS = '(=) Saldo\nsegunda linha' where CODIGOOPERACAOFIS = 1760");
  auto r = Print(Jan());
  const Lista linhas = r->Linhas14();
  ASSERT_GE(linhas.size(), 8u);
  EXPECT_EQ(linhas[0], "Débito pelas saídas||340,00");
  EXPECT_EQ(linhas[1], "Crédito pelas entradas||170,00");
  // The long detail: the dash on the first of SEQUENCIA 1, its value on the first line only.
  EXPECT_EQ(linhas[2].substr(0, 20), "- Crédito presumido");
  EXPECT_NE(linhas[2].find("|40,00|"), String::npos);
  size_t i = 3;
  String resto;
  for (; i < linhas.size() && linhas[i].find("SITIO") == String::npos; ++i) {
    EXPECT_EQ(linhas[i].substr(linhas[i].size() - 2), "||") << linhas[i];
    resto += linhas[i];
  }
  EXPECT_GT(i, 3u) << "the long description takes at least two lines";
  EXPECT_NE(resto.find("cadastro"), String::npos);
  ASSERT_LT(i + 1, linhas.size());
  EXPECT_EQ(linhas[i], "SITIO BOA VISTA  777 pela NF Nr. 501  15/01/2026||");
  EXPECT_EQ(linhas[i + 1], "Segunda nota|15,00|");  // SEQUENCIA 2: no dash
  // A text with a line break prints as two lines, the value on the first.
  EXPECT_EQ(Lista(linhas.end() - 2, linhas.end()), (Lista{"Saldo||110,00", "segunda linha||"}));
}

TEST_P(IcmsAssessmentBookALTest, UnattendedRunRecordsWithoutAskingAndPeriodEndIsThePeriods) {
  db->Exec("update ESTAB set DATAENCERATIV = '2026-01-20'");
  Total(1, 0, 1750, 10);
  auto r = Print(Jan({{"pAtualizarControleLivro", "1"}}));
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  ASSERT_FALSE(r->Sections(1).empty());
  EXPECT_EQ(r->Sections(1)[0].Value("pDataPeriodoFim"), "31/01/2026");
  EXPECT_TRUE(r->rep.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, IcmsAssessmentBookALTest, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
