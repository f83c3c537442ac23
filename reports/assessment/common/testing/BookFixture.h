// The assessment books' tests: what the recorder kept of a book's own sections; for the state ICMS books
// (SC, AL, RS) also the fixture database they share: one establishment in the book's state with its book
// control, three parties, two CFOPs and the assessed months January to March 2026 (SQLite, and PostgreSQL
// when FISREP_TEST_PG is set).
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "reports/common/testing/BookTest.h"

namespace booktest {

// One print of a book plug-in and its own sections.
struct BookRun : PluginRun<> {
  using PluginRun::PluginRun;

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
  // The quadros' lines from the first quadro title on: "10:title", then "text|auxiliary|value".
  Lista Quadros() const {
    Lista out;
    bool dentro = false;
    for (const RecordedEvent& s : Drawn()) {
      if (s.Number == 10) {
        dentro = true;
        out.push_back("10:" + s.Value("pTipoResumo"));
      }
      if (dentro && s.Number == 11)
        out.push_back(s.Value("pTexto") + "|" + s.Value("pAuxiliar") + "|" + s.Value("pValor"));
    }
    return out;
  }
  // The book's sections of the drawing pass with the page they print on, pages counted as they start.
  std::vector<std::pair<int, RecordedEvent>> Paginado() const {
    std::vector<std::pair<int, RecordedEvent>> out;
    int pagina = 0;
    for (const RecordedEvent& ev : rec.Events()) {
      if (!ev.Drawing || ev.Pass != rec.LastPass()) continue;
      if (ev.What == RecordedEvent::PageStart) ++pagina;
      if (ev.What == RecordedEvent::Section && ev.Owner == Book) out.emplace_back(pagina, ev);
    }
    return out;
  }
  // The later books' movement page by page, up to the first quadro: "8:heading", "14", "9:code" (or the block
  // line "22:code"), "13:text", "sem" (a page of a period without movement) and "21", each page one string.
  Lista PaginasMovimento() const {
    Lista paginas;
    int pagina = -1;
    for (const auto& [p, x] : Paginado()) {
      if (x.Number == 10) break;
      String item;
      if (x.Number == 8) item = "8:" + x.Value("pTipoMovimento");
      if (x.Number == 14 || x.Number == 21) item = IntToStr(x.Number);
      if (x.Number == 9) item = "9:" + x.Value("pCodigoCFOP");
      if (x.Number == 22) item = "22:" + x.Value("etiSubCodigo");
      if (x.Number == 13) {
        const String texto = x.Value("etiTexto");
        if (texto.find("S E M") != String::npos)
          item = "sem";
        else if (!texto.empty() && texto.find("**") == String::npos)
          item = "13:" + texto;
      }
      if (item.empty()) continue;
      if (p != pagina)
        paginas.push_back(item);
      else
        paginas.back() += " " + item;
      pagina = p;
    }
    return paginas;
  }
  // The movement lines: code|description|account|accounting value|tax base|tax (section 9, and the lines of a
  // block of group totals in section 22, whose labels are "etiSub...").
  Lista Bandas() const {
    Lista out;
    for (const RecordedEvent& s : Drawn()) {
      if (s.Number == 9)
        out.push_back(s.Value("pCodigoCFOP") + "|" + s.Value("pDescrCFOP") + "|" + s.Value("pContaCtb") + "|" +
                      s.Value("pValorContabil") + "|" + s.Value("pBaseCalculo") + "|" + s.Value("pValorImposto"));
      if (s.Number == 22)
        out.push_back(s.Value("etiSubCodigo") + "|" + s.Value("etiSubDescricao") + "||" +
                      s.Value("etiSubValorContabil") + "|" + s.Value("etiSubBaseCalculo") + "|" +
                      s.Value("etiSubValorImposto"));
    }
    return out;
  }
  // Summary and block lines: text (of the given label)|auxiliary|value.
  Lista Linhas14(const char* texto) const {
    Lista out;
    for (const RecordedEvent& s : Sections(14))
      out.push_back(s.Value(texto) + "|" + s.Value("pAuxiliar") + "|" + s.Value("etiResumoValor"));
    return out;
  }
};

// The establishment of the fixture and what differs between the states' fixtures.
struct Estabelecimento {
  const char* Uf;
  const char* NomeEstado;
  const char* OutraUf;  // a state without a book of its own
  const char* NomeOutroEstado;
  const char* Empresa;
  const char* Nome;
  const char* Apelido;
  const char* InscrEstad;
  const char* ContaVenda;  // the book account of CFOP 5102
  int Aliquota;            // the ICMS rate of the documents
};

class StateBookTest : public DatabaseTest {
 protected:
  StateBookTest(const char* book, const Estabelecimento& estab) : FBook(book), FEstab(estab) {}

  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    const String uf = FEstab.Uf;
    db->Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('" + uf + "', '" + FEstab.NomeEstado +
             "', '1');");
    db->Exec(String("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('") + FEstab.OutraUf + "', '" +
             FEstab.NomeOutroEstado + "', '1');");
    db->Exec(String("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, "
                    "DATAENCERATIV) values (1, '") +
             FEstab.Empresa + "', 2, '12345678000195', '2020-01-01', '2100-12-31');");
    db->Exec(String("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, "
                    "INSCRFEDERAL, INSCRESTAD, DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, 1, "
                    "'") +
             FEstab.Nome + "', '" + FEstab.Apelido + "', 2, '12345678000195', '" + FEstab.InscrEstad +
             "', '2020-01-01', '2100-12-31', '" + uf + "', 1);");
    db->Exec(
        "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
        "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, 1, 6, '0', 1, 500, 'Folha', "
        "1, 1);");
    // A company, a rural producer and a private person.
    const struct {
      int Codigo;
      const char *Nome, *Tipo, *Inscr, *IE, *Rural, *Contribuinte;
    } pessoas[] = {{1, "FORNECEDOR", "2", "11111111000101", "111", "0", "1"},
                   {2, "SITIO BOA VISTA", "1", "12345678909", "777", "1", "1"},
                   {3, "CONSUMIDOR", "1", "98765432100", "", "0", "0"}};
    for (const auto& p : pessoas)
      db->Exec(
          "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, PRODUTRURAL, "
          "CONTRIBUINTE, SIGLAESTADO) values (" +
          IntToStr(p.Codigo) + ", '" + p.Nome + "', " + p.Tipo + ", '" + p.Inscr + "', '" + p.IE + "', '" + p.Rural +
          "', '" + p.Contribuinte + "', '" + uf + "');");
    db->Exec(
        "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) values "
        "(1, 1, 1102, 'Compra para comercialização', 0, '1.1.4');");
    db->Exec(String("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI, CONTACTBLIVRO) "
                    "values (1, 1, 5102, 'Venda de mercadoria', 0, '") +
             FEstab.ContaVenda + "');");
    for (int m = 1; m <= 3; ++m)
      db->Exec(
          "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) "
          "values (1, 1, 1, '2026-0" +
          IntToStr(m) + "-01', '2026-0" + IntToStr(m) + "-" + (m == 2 ? "28" : "31") + "')");
  }

  // A number as SQL text, whatever the decimal separator of the runtime.
  static String Numero(double v) {
    String s = FloatToStr(v);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
  }
  // An entry of CFOP 1102 and an exit of CFOP 5102, one ICMS line each, the document number being the key.
  void Entrada(int64_t chave, const char* data, double base, double outras = 0, double exAdicional = 0,
               int cfop = 1102) {
    Documento("ENT", "", chave, data, cfop, base, outras, exAdicional);
  }
  void Saida(int64_t chave, const char* data, double base, int cfop = 5102) {
    Documento("SAI", ", CDMODELO, EMITENTENF, CONTRIBUINTE", chave, data, cfop, base, 0, 0);
  }
  // A stored CFOP total (TOTALCFOP) of a period, dates as 'yyyy-mm-dd'.
  void TotalCFOP(const char* inicio, const char* fim, int cfop, int codigo, double valor, int tipo = 1) {
    db->Exec(String("insert into TOTALCFOP values (1, 1, '") + inicio + "', '" + fim + "', " + IntToStr(cfop) + ", " +
             IntToStr(tipo) + ", " + IntToStr(codigo) + ", " + Numero(valor) + ")");
  }
  // A state debit of the establishment (vencimento: 'yyyy-mm-dd' or null).
  void DebitoEstadual(const char* data, int seq, int imposto, int variacao, const char* chave, double valor,
                      const char* vencimento = nullptr) {
    db->Exec(
        String("insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, "
               "VARIACAOIMPOSTO, ORIGEMDADO, CHAVEORIGEM, FORMADEBITO, VALORDEBITO, DATAVENCIMENTO) values (1, 1, '") +
        data + "', " + IntToStr(seq) + ", " + IntToStr(imposto) + ", " + IntToStr(variacao) + ", 1, '" + chave +
        "', 1, " + Numero(valor) + ", " + (vencimento ? "'" + String(vencimento) + "'" : String("null")) + ")");
  }
  // Another operation typed in (observation null when none).
  void OutraOperacao(const String& tabela, int codigo, const char* data, int seq, double valor,
                     const char* observacao) {
    db->Exec("insert into " + tabela +
             " (CODIGOEMPRESA, CODIGOESTAB, CODIGOOPERACAOFIS, DATALCTOFIS, SEQ, OBSERVOUTRAOPERACAOFIS, "
             "VALOROUTRAOPERACAOFIS) values (1, 1, " +
             IntToStr(codigo) + ", '" + data + "', " + IntToStr(seq) + ", " +
             (observacao ? "'" + String(observacao) + "'" : String("null")) + ", " + Numero(valor) + ")");
  }

  // A state debit of the establishment for the fixture's state (tax 1).
  void Debito(const char* data, int seq, double valor) {
    db->Exec(String("insert into DEBITOESTADUAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, "
                    "VARIACAOIMPOSTO, ORIGEMDADO, CHAVEORIGEM, FORMADEBITO, VALORDEBITO) values (1, 1, '") +
             data + "', " + IntToStr(seq) + ", 1, 1, 1, '" + FEstab.Uf + "', 1, " + Numero(valor) + ")");
  }
  // One row of the state's totals table dated on the first day of the month (VALORTEXTO null when empty).
  void Total(int mes, int seq, int codigo, double valor, const String& texto = "") {
    db->Exec(String("insert into TOTALICMS") + FEstab.Uf +
             " (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTEXTO, VALORTOTAL) values (1, 1, "
             "'2026-0" + IntToStr(mes) + "-01', " +
             IntToStr(seq) + ", " + IntToStr(codigo) + ", " + (texto.empty() ? String("null") : "'" + texto + "'") +
             ", " + Numero(valor) + ")");
  }
  // The document behind a summary detail row of January.
  void Detalhe(int seq, int codigo, int classif, int pessoa, int nf) {
    db->Exec("insert into TOTALICMSDETALHE values (1, 1, '2026-01-01', " + IntToStr(seq) + ", " + IntToStr(codigo) +
             ", " + IntToStr(classif) + ", " + IntToStr(pessoa) + ", '2026-01-15', " + IntToStr(nf) + ")");
  }
  // The assessment items (code, description, classification).
  struct Operacao {
    int Codigo;
    const char* Descr;
    const char* Classif;
  };
  void Operacoes(std::initializer_list<Operacao> ops) {
    for (const Operacao& o : ops)
      db->Exec(
          "insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS, CODIGOGRUOPERACAOFIS, "
          "CLASSIFOPERACAOFIS) values (" +
          IntToStr(o.Codigo) + ", '" + o.Descr + "', 0, " + (o.Classif ? "'" + String(o.Classif) + "'" : "null") + ")");
  }
  // Prints the book; "pEstado" is the fixture's state unless given. A page length other than the layout's
  // makes the blocks run over pages.
  std::unique_ptr<BookRun> Print(Values values, int linhasPagina = 0, const String& layoutFile = "") {
    if (std::none_of(values.begin(), values.end(), [](const auto& v) { return v.first == "pEstado"; }))
      values.push_back({"pEstado", FEstab.Uf});
    auto r = std::make_unique<BookRun>(FBook);
    Imprimir(*r, values, layoutFile, linhasPagina);
    return r;
  }
  static Values Jan(Values extra = {}) { return booktest::Jan(std::move(extra)); }

  String FBook;
  Estabelecimento FEstab;

 private:
  void Documento(const String& lado, const String& colunasSaida, int64_t chave, const char* data, int cfop, double base,
                 double outras, double exAdicional) {
    const String valor = Numero(base + outras), k = IntToStr(chave);
    db->Exec("insert into LCTOFIS" + lado + " (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, DATAEMISSAO, NUMERONF, ESPECIENF, SERIENF, "
             "SUBSERIENF" +
             colunasSaida + ", VALORCONTABIL, CANCELADA) values (1, " + k + ", 1, 1, '" + FEstab.Uf + "', '" + data +
             "', '" + data + "', " + k + ", 'NF', '1', ''" + (colunasSaida.empty() ? "" : ", '55', 'P', '1'") + ", " +
             valor + ", '0')");
    db->Exec("insert into LCTOFIS" + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
             "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL) values (1, " +
             k + ", " + IntToStr(cfop) + ", 1, " + IntToStr(FEstab.Aliquota) + ", 1, '" + data + "', " + valor + ", " +
             Numero(base) + ", " + Numero(base * FEstab.Aliquota / 100) + ", 0, " + Numero(outras) + ", " +
             Numero(exAdicional) + ")");
  }
};

// The SC and AL books' fixture: the state's items beside the establishment.
class SCBookTest : public StateBookTest {
 protected:
  using StateBookTest::StateBookTest;
  void SetUp() override {
    StateBookTest::SetUp();
    if (!IsSkipped()) OperacoesSC();
  }

  // The SC and AL items: the summary blocks, a detail description, the regime demonstratives, the
  // complementary documents and the ST items.
  void OperacoesSC() {
    Operacoes({{1750, "Débito pelas saídas", ""},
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
               {1010, "ICMS ST retido", ""}});
  }
};

}  // namespace booktest
