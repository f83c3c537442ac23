// The state statements' tests: a fixture database (SQLite, and PostgreSQL when FISREP_TEST_PG is set) with two
// companies and one establishment in each state a statement prints (1/1 SP, 1/5 DF, 1/4 GO; company 2 has 2/2 in
// SP and 2/4 in GO), their parties, CFOPs and items, the documents and totals a test adds, and a print of a
// statement read back as its sections, values and page starts.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "reports/common/testing/BookTest.h"

namespace statementtest {

using booktest::Lista;
using booktest::Values;

// The recorder, keeping also which labels each section printed bold.
class StatementRecorder : public RecorderSink {
 public:
  void Section(const PrintedSection& section) override {
    RecorderSink::Section(section);
    std::vector<String> bold;
    for (const PlacedText& t : section.Texts)
      if (t.Bold) bold.push_back(t.Name);
    FBold.push_back(std::move(bold));
  }
  // Per printing of the section in the drawing pass: whether the label was bold.
  std::vector<bool> Negrito(int secao, const String& rotulo) const {
    std::vector<bool> out;
    size_t i = 0;
    for (const RecordedEvent& e : Events()) {
      if (e.What != RecordedEvent::Section) continue;
      if (e.Drawing && e.Pass == LastPass() && e.Number == secao)
        out.push_back(std::find(FBold[i].begin(), FBold[i].end(), rotulo) != FBold[i].end());
      ++i;
    }
    return out;
  }

 private:
  std::vector<std::vector<String>> FBold;
};

// One print of a statement plug-in.
struct StatementRun : booktest::PluginRun<StatementRecorder> {
  using PluginRun::PluginRun;

  std::vector<RecordedEvent> Drawn() const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& s : rec.Sections(-1))
      if (s.Drawing && s.Owner == Book) out.push_back(s);
    return out;
  }
  // The section numbers printed, with "P" where a page starts.
  Lista Trilha() const {
    Lista out;
    for (const RecordedEvent& e : rec.Events()) {
      if (!e.Drawing || e.Pass != rec.LastPass()) continue;
      if (e.What == RecordedEvent::PageStart) out.push_back("P");
      if (e.What == RecordedEvent::Section && e.Owner == Book) out.push_back(IntToStr(e.Number));
    }
    return out;
  }
  // The given labels of every printing of a section, joined by "|".
  Lista Linhas(int secao, std::initializer_list<const char*> rotulos) const {
    Lista out;
    for (const RecordedEvent& s : Drawn()) {
      if (s.Number != secao) continue;
      String line;
      bool first = true;
      for (const char* r : rotulos) {
        line += (first ? "" : "|") + s.Value(r);
        first = false;
      }
      out.push_back(line);
    }
    return out;
  }
  // The same for layouts that name a value's label "<value>_<section>": the values of every printing of a section.
  Lista Saidas(int secao, std::initializer_list<const char*> valores) const {
    Lista out;
    for (const RecordedEvent& s : Drawn()) {
      if (s.Number != secao) continue;
      String line;
      bool first = true;
      for (const char* v : valores) {
        line += (first ? "" : "|") + s.Value(String(v) + "_" + IntToStr(secao));
        first = false;
      }
      out.push_back(line);
    }
    return out;
  }
  // The progress steps reported: "done/total".
  Lista Progresso() const {
    Lista out;
    for (const RecordedEvent& e : rec.Of(RecordedEvent::Progress, -1))
      out.push_back(IntToStr(e.Number) + "/" + IntToStr(e.Total));
    return out;
  }
};

// A line of a document: CFOP, tax kind (1 ICMS, 10 IPI, 13 ST) and its amounts.
struct Linha {
  int Cfop, Tipo;
  double Contabil, Base, Imposto, Isentas, Outras;
};

class StatementTest : public booktest::DatabaseTest {
 protected:
  explicit StatementTest(const char* statement) : FStatement(statement) {}

  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('SP', 'São Paulo', '1'), ('DF', 'Distrito Federal', '1'),
  ('GO', 'Goiás', '1'), ('AM', 'Amazonas', '1'), ('RJ', 'Rio de Janeiro', '1'), ('MG', 'Minas Gerais', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('SP', 3550308, 'São Paulo'),
  ('SP', 3509502, 'Campinas'), ('AM', 1302603, 'Manaus'), ('GO', 5208707, 'Goiânia'), ('DF', 5300108, 'Brasília');
insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) values
  (1, 'ALVORADA FERRAGENS LTDA', 2, '61432198000100', '2020-01-01', '2100-12-31'),
  (2, 'CATARINENSE ALIMENTOS LTDA', 2, '83571246000100', '2020-01-01', '2100-12-31');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 1, 'MATRIZ SAO PAULO', 'Matriz SP', 2, '61432198000100', '110042490114', '2020-01-01', '2100-12-31', 'SP', 3550308),
  (1, 4, 'FILIAL GOIANIA', 'Filial GYN', 2, '61432198000400', '101234567', '2020-01-01', '2100-12-31', 'GO', 5208707),
  (1, 5, 'FILIAL BRASILIA', 'Filial BSB', 2, '61432198000500', '0712345600123', '2020-01-01', '2100-12-31', 'DF', 5300108),
  (2, 2, 'LOJA CAMPINAS', 'Loja Campinas', 2, '83571246000200', '244123456119', '2020-01-01', '2100-12-31', 'SP', 3509502),
  (2, 4, 'FILIAL GOIANIA', 'Filial GYN', 2, '83571246000400', '107654321', '2020-01-01', '2100-12-31', 'GO', 5208707);
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO) values
  (1, 'FORNECEDOR SP', 2, '11111111000101', '0', '1', 'SP'), (2, 'FORNECEDOR MG', 2, '22222222000102', '0', '1', 'MG'),
  (3, 'CLIENTE RJ', 2, '33333333000103', '0', '1', 'RJ'), (4, 'CONSUMIDOR RJ', 1, '12345678909', '0', '0', 'RJ'),
  (5, 'DISTRIBUIDORA MANAUS', 2, '55555555000105', '0', '1', 'AM');
)");
    for (const auto& [empresa, estab] : {std::pair{1, 1}, {1, 4}, {1, 5}, {2, 2}, {2, 4}})
      for (const auto& [cfop, descr] : {std::pair{1102, "Compra para comercialização"},
                                        {2102, "Compra de outro estado"},
                                        {5102, "Venda de mercadoria"},
                                        {6102, "Venda a outro estado"},
                                        {6108, "Venda a não contribuinte"},
                                        {6109, "Venda para a ZFM"}})
        Exec(
            "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (:e, :s, :c, :d, 0)",
            {empresa, estab, cfop, descr});
  }

  // A document and its lines, dated as given ("dd/mm/yyyy"); the key is the document number.
  void Documento(bool entrada, int empresa, int estab, int chave, int pessoa, const char* uf, const char* data,
                 std::initializer_list<Linha> linhas, const char* contribuinte = "1", int munic = 0) {
    const String lado = entrada ? "ENT" : "SAI";
    double total = 0;
    for (const Linha& l : linhas)
      if (l.Tipo == 1) total += l.Contabil;
    const Variant m = munic ? Variant(munic) : Variant(Null);
    const TDateTime d = StrToDate(data);
    if (entrada)
      Exec(
          "insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, "
          "CODIGOMUNIC, DATALCTOFIS, DATAEMISSAO, NUMERONF, ESPECIENF, VALORCONTABIL, CANCELADA) values (:a, :b, :c, "
          ":d, :e, :f, :g, :h, :i, 'NFE', :j, '0')",
          {empresa, chave, estab, pessoa, uf, m, d, d, chave, total});
    else
      Exec(
          "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, "
          "CODIGOMUNIC, DATALCTOFIS, DATAEMISSAO, NUMERONF, ESPECIENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values "
          "(:a, :b, :c, :d, :e, :f, :g, :h, :i, 'NFE', :k, :j, '0')",
          {empresa, chave, estab, pessoa, uf, m, d, d, chave, contribuinte, total});
    for (const Linha& l : linhas)
      Exec("insert into LCTOFIS" + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
               ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
               "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values (:a, :b, :c, :d, 12, :e, "
               ":f, :g, :h, :i, :j, :k, 0)",
           {empresa, chave, l.Cfop, l.Tipo, estab, d, l.Contabil, l.Base, l.Imposto, l.Isentas, l.Outras});
  }

  // An item (code, description, classification) of a state's assessment.
  void Operacao(int codigo, const char* descricao, const char* classif = nullptr) {
    Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CLASSIFOPERACAOFIS) values (:a, :b, :c)",
         {codigo, descricao, classif ? Variant(String(classif)) : Variant(Null)});
  }
  // A row of TOTALICMS<uf> of March 2026 (VALORTEXTO null when empty).
  void Total(const char* uf, int empresa, int estab, int seq, int codigo, double valor, const char* texto = "") {
    Exec(String("insert into TOTALICMS") + uf +
             " (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values "
             "(:a, :b, :c, :d, :e, :f, :g)",
         {empresa, estab, EncodeDate(2026, 3, 1), seq, codigo, *texto ? Variant(String(texto)) : Variant(Null), valor});
  }
  // A state debit of March 2026 (CHAVEORIGEM the state).
  void Debito(const char* uf, int empresa, int estab, int seq, int imposto, const char* data, double valor) {
    Exec(
        "insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
        "ORIGEMDADO, CHAVEORIGEM, FORMADEBITO, VALORDEBITO) values (:a, :b, :c, :d, :e, 1, 1, :f, 1, :g)",
        {empresa, estab, StrToDate(data), seq, imposto, uf, valor});
  }

  // Prints the statement for March 2026 (15/03/2026 as entered unless given), on pages of the given length.
  std::unique_ptr<StatementRun> Print(Values values = {}, int linhasPagina = 0) {
    bool data = false;
    for (const auto& v : values) data = data || v.first == "pDataInicial";
    if (!data) values.push_back({"pDataInicial", "15/03/2026"});
    auto r = std::make_unique<StatementRun>(FStatement);
    booktest::Imprimir(*r, values, "", linhasPagina);
    return r;
  }

  String FStatement;
};

// The demo office of `fisrep init-demo`, and a print of a statement from it for March 2026 as a user runs it.
class DemoTest : public booktest::DatabaseTest {
 protected:
  explicit DemoTest(const char* statement) : FStatement(statement) {}

  void SetUp() override {
    db = booktest::AbrirDemo(GetParam());
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG is not set";
  }

  std::unique_ptr<StatementRun> Print() {
    auto r = std::make_unique<StatementRun>(FStatement);
    booktest::Imprimir(*r, {{"pDataInicial", "01/03/2026"}});
    return r;
  }

  String FStatement;
};

// The texts in the order they first appear (a title repeated on a new page counts once).
inline Lista Distintos(const Lista& textos) {
  Lista out;
  for (const String& t : textos)
    if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  return out;
}

}  // namespace statementtest
