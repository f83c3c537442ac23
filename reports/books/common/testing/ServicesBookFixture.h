// The services books' tests: a fixture database of one company with a services establishment in Florianópolis (its
// book control, two parties, the ISSQN items) and the rows a test adds: assessed periods, service notes with their
// ISSQN lines, withheld and taken services, other operations, totals, options, debits and observations (SQLite,
// and PostgreSQL when FISREP_TEST_PG is set).
#pragma once

#include <algorithm>

#include "reports/common/testing/BookTest.h"

namespace booktest {

// A note of the fixture: number and date, the ISSQN rate and gross amount, and what is not the usual.
struct NotaServico {
  int64_t Chave;
  const char* Data;  // yyyy-mm-dd
  int Numero;
  double Aliq = 5;
  double Valor = 1000;
  int NumeroFinal = 0;  // 0: the same number
  bool Cancelada = false;
  double Isentas = 0, Outras = 0;
  bool SemLinha = false;  // a document without tax lines
  int Estab = 1;
  const char* Serie = "1";
  const char* Modelo = "99";
};

// The closing terms of the drawing pass, each counted once, failing the test when a section of the book prints
// between a closing term and the next opening.
inline int FechamentosSemPaginasDepois(const RecorderSink& rec, const String& livro) {
  int fechamentos = 0;
  bool fechado = false;
  for (const RecordedEvent& s : rec.Sections(-1)) {
    if (!s.Drawing) continue;
    if (s.Owner == "OpeningClosingTerms") {
      const String termo = Plain(s.Value("pTextoTermo"));
      if (termo.find(" serviu ") != String::npos && !fechado) {
        ++fechamentos;
        fechado = true;
      }
      if (termo.find(" servirá ") != String::npos) fechado = false;
    } else if (s.Owner.rfind(livro, 0) == 0) {
      EXPECT_FALSE(fechado) << "section " << s.Number << " after the closing term";
    }
  }
  return fechamentos;
}

class ServicesBookTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('SC', 'Santa Catarina', '1')");
    Exec(
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('SC', 4205407, 'Florianópolis'), "
        "('SC', 4209102, 'Joinville')");
    Exec(
        "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) "
        "values (1, 'SERVICOS TESTE LTDA', 2, '12345678000195', '2020-01-01', '2100-12-31')");
    Estabelecimento(1, "2020-01-01");
    Exec(
        "insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, INSCRFEDERAL, CARGOSOCIO) values "
        "(1, 1, 'ANA SOCIA', '12345678909', 'Sócia administradora'), (1, 2, 'BRUNO SOCIO', '98765432100', null)");
    Exec(
        "insert into CFGEMPRESAGEM (CODIGOEMPRESA, DESCRFOLHALIVRO, LIMITEFOLHALIVRO, SOCIORESPCNPJ) values "
        "(1, 'Folha', 500, 1)");
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, "
        "SIGLAESTADO, CODIGOMUNIC) values (1, 'TOMADOR UM LTDA', 2, '11111111000101', '0', '0', 'SC', 4205407), "
        "(2, 'PRESTADOR DOIS LTDA', 2, '22222222000102', '0', '0', 'SC', 4209102)");
    Exec(
        "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values "
        "(1, 1, 5933, 'Prestação de serviço tributado pelo ISSQN', 0), "
        "(1, 1, 1933, 'Aquisição de serviço tributado pelo ISSQN', 0)");
    const struct {
      int Codigo;
      const char* Descr;
    } operacoes[] = {{440, "Outros débitos do ISSQN"},           {443, "Serviços não tributados"},
                     {445, "Outros créditos do ISSQN"},          {447, "Receita bruta de serviços"},
                     {450, "ISSQN sobre os serviços prestados"}, {458, "ISSQN devido no período"},
                     {461, "ISSQN retido dos prestadores"}};
    for (const auto& o : operacoes)
      Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (" + IntToStr(o.Codigo) + ", '" +
           o.Descr + "')");
  }

  // An establishment in Florianópolis with its book control (type 9) from its activity start.
  void Estabelecimento(int codigo, const char* inicio, const char* fim = "2100-12-31") {
    Exec(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, "
        "INSCRMUNIC, CODIGOATIVMUNIC, DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, " +
        IntToStr(codigo) + ", 'SERVICOS TESTE " + IntToStr(codigo) + "', 'ESTAB " + IntToStr(codigo) +
        "', 2, '12345678000195', '4455" + IntToStr(codigo) + "', '1.04', '" + inicio + "', '" + fim +
        "', 'SC', 4205407)");
    Exec(
        "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
        "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, " +
        IntToStr(codigo) + ", 9, '0', 0, 500, 'Folha', 1, 1)");
  }

  // The months of 2026 assessed for ISSQN (tax kind 2) of an establishment.
  void Periodos(int deMes, int ateMes, int estab = 1, int tipo = 2) {
    for (int m = deMes; m <= ateMes; ++m)
      Exec(
          "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values "
          "(1, " +
          IntToStr(estab) + ", " + IntToStr(tipo) + ", '" + Dia(m, 1) + "', '" + Dia(m, UltimoDia(m)) + "')");
  }

  void Nota(const NotaServico& n) {
    Exec(
        "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, "
        "CODIGOMUNIC, DATALCTOFIS, NUMERONF, NUMERONFFINAL, ESPECIENF, SERIENF, CDMODELO, CONTRIBUINTE, "
        "VALORCONTABIL, CANCELADA) values (1, " +
        IntToStr(n.Chave) + ", " + IntToStr(n.Estab) + ", 1, 'SC', 4205407, '" + n.Data + "', " + IntToStr(n.Numero) +
        ", " + (n.NumeroFinal ? IntToStr(n.NumeroFinal) : String("null")) + ", 'NFS', '" + n.Serie + "', '" + n.Modelo +
        "', '0', " + Numero(n.Cancelada ? 0 : n.Valor) + ", '" + (n.Cancelada ? "1" : "0") + "')");
    if (n.SemLinha) return;
    const double valor = n.Cancelada ? 0 : n.Valor;
    const double base = valor - n.Isentas - n.Outras;
    Exec(
        "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
        "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
        "VALOREXVALORADICIONAL) values (1, " +
        IntToStr(n.Chave) + ", 5933, 3, " + Numero(n.Cancelada ? 0 : n.Aliq) + ", " + IntToStr(n.Estab) + ", '" +
        n.Data + "', " + Numero(valor) + ", " + Numero(base) + ", " + Numero(base * n.Aliq / 100) + ", " +
        Numero(n.Cancelada ? 0 : n.Isentas) + ", " + Numero(n.Cancelada ? 0 : n.Outras) + ", 0)");
  }

  // ISSQN the customer withheld from an exit.
  void Retido(int64_t chave, const char* data, double base, double valor, int estab = 1) {
    Exec(
        "insert into LCTOFISSAIRETIDO (CODIGOEMPRESA, CODIGOESTAB, CHAVELCTOFISSAI, DATALCTOFIS, BASECALCULOISSQN, "
        "VALORISSQN, VALORIRRF, VALORIRPJ, VALORINSS, VALORPIS, VALORCOFINS, VALORCSLL) values (1, " +
        IntToStr(estab) + ", " + IntToStr(chave) + ", '" + data + "', " + Numero(base) + ", " + Numero(valor) +
        ", 0, 0, 0, 0, 0, 0)");
  }

  // A service taken from party 2 with ISSQN withheld by the establishment (on a CFOP when cfop is not 0).
  void Tomado(int64_t chave, const char* data, int numero, const char* serie, double base, double valor,
              int finalidade = 1, int cfop = 0) {
    Exec(
        "insert into LCTOFISENTRETIDO (CODIGOEMPRESA, CODIGOESTAB, CHAVELCTOFISENTRETIDO, DATALCTOFIS, NUMERONF, "
        "ESPECIENF, SERIENF, CODIGOPESSOA, FINALIDADE, VALORCONTABIL, BASECALCULOISSQN, ALIQISSQN, VALORISSQN, "
        "BASECALCULOIRRF, ALIQIRRF, VALORIRRF, BASECALCULOPIS, ALIQPIS, VALORPIS, BASECALCULOCOFINS, ALIQCOFINS, "
        "VALORCOFINS, BASECALCULOCSLL, ALIQCSLL, VALORCSLL, BASECALCULOIRPJ, ALIQIRPJ, VALORIRPJ, CODIGOCFOP, "
        "DATAEMISSAO) values (1, 1, " +
        IntToStr(chave) + ", '" + data + "', " + IntToStr(numero) + ", 'NFS', '" + serie + "', 2, " +
        IntToStr(finalidade) + ", " + Numero(base) + ", " + Numero(base) + ", 5, " + Numero(valor) +
        ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, " + (cfop ? IntToStr(cfop) : String("null")) + ", '" + data +
        "')");
  }

  void Outra(int codigo, const char* data, int seq, double valor, const char* obs = nullptr) {
    Exec(
        "insert into OUTRAOPERACAOFIS (CODIGOEMPRESA, CODIGOESTAB, CODIGOOPERACAOFIS, DATALCTOFIS, SEQ, "
        "OBSERVOUTRAOPERACAOFIS, VALOROUTRAOPERACAOFIS) values (1, 1, " +
        IntToStr(codigo) + ", '" + data + "', " + IntToStr(seq) + ", " +
        (obs ? "'" + String(obs) + "'" : String("null")) + ", " + Numero(valor) + ")");
  }

  // The book control of another book type for an establishment, as the fixture's own.
  void ControleLivro(int tipo, int estab = 1) {
    Exec(
        "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
        "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, " +
        IntToStr(estab) + ", " + IntToStr(tipo) + ", '0', 0, 500, 'Folha', 1, 1)");
  }

  // An entry from party 2 (a service taken) with one tax line per (tax kind, amount) on CFOP 1933.
  struct LinhaEntrada {
    int Tipo;  // 1 ICMS, 3 ISSQN, 10 IPI
    double Base, Aliq;
    double Isentas = 0, Outras = 0;
  };
  void Entrada(int64_t chave, const char* data, int numero, double valor, std::initializer_list<LinhaEntrada> linhas,
               const char* modelo = "99", int estab = 1) {
    Exec(
        "insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, "
        "CODIGOMUNIC, DATALCTOFIS, DATAEMISSAO, NUMERONF, ESPECIENF, SERIENF, CDMODELO, VALORCONTABIL, CANCELADA) "
        "values (1, " +
        IntToStr(chave) + ", " + IntToStr(estab) + ", 2, 'SC', 4209102, '" + data + "', '" + data + "', " +
        IntToStr(numero) + ", 'NFS', '1', '" + modelo + "', " + Numero(valor) + ", '0')");
    for (const LinhaEntrada& l : linhas)
      Exec(
          "insert into LCTOFISENTCFOP (CODIGOEMPRESA, CHAVELCTOFISENT, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
          "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
          "VALOREXVALORADICIONAL) values (1, " +
          IntToStr(chave) + ", 1933, " + IntToStr(l.Tipo) + ", " + Numero(l.Aliq) + ", " + IntToStr(estab) + ", '" +
          data + "', " + Numero(valor) + ", " + Numero(l.Base) + ", " + Numero(l.Base * l.Aliq / 100) + ", " +
          Numero(l.Isentas) + ", " + Numero(l.Outras) + ", 0)");
  }

  // An item of the ISSQN assessment of the month (DATATOTAL its first day).
  void Total(int mes, int codigo, double valor, int estab = 1) {
    Exec(
        "insert into TOTALISSQN (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTOTAL) values "
        "(1, " +
        IntToStr(estab) + ", '" + Dia(mes, 1) + "', 0, " + IntToStr(codigo) + ", " + Numero(valor) + ")");
  }

  void Opcao(const char* data, bool estimativa, int estab = 1) {
    Exec(
        "insert into OPCAOISSQN (CODIGOEMPRESA, CODIGOESTAB, DATAISSQN, APURAISSQN, PERIODOAPUISSQN, "
        "REGIMEESTIMAFIXA) values (1, " +
        IntToStr(estab) + ", '" + data + "', '1', 3, " + (estimativa ? "1" : "0") + ")");
  }

  // The municipal debit of the month with its due date.
  void Debito(int mes, const char* vencimento, int estab = 1) {
    Exec(
        "insert into DEBITOMUNICIPAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
        "DATAFINAL, DATAVENCIMENTO, VALORDEBITO) values (1, " +
        IntToStr(estab) + ", '" + Dia(mes, 1) + "', 1, 3, 1, '" + Dia(mes, UltimoDia(mes)) + "', '" + vencimento +
        "', 100)");
  }

  void Observacao(int seq, const char* inicio, const char* fim, const char* texto) {
    Exec(
        "insert into CONTROLELIVROOBS (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, SEQ, DATAINICIAL, DATAFINAL, TEXTO) "
        "values (1, 1, 9, " +
        IntToStr(seq) + ", '" + inicio + "', '" + fim + "', '" + texto + "')");
  }

  static String Dia(int mes, int dia) { return "2026-" + Pad2(mes) + "-" + Pad2(dia); }
  static int UltimoDia(int mes) { return mes == 2 ? 28 : (mes == 4 || mes == 6 || mes == 9 || mes == 11) ? 30 : 31; }
  static String Pad2(int n) { return (n < 10 ? "0" : "") + IntToStr(n); }
  // A number as SQL text, whatever the decimal separator of the runtime.
  static String Numero(double v) {
    String s = FloatToStr(v);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
  }
};

}  // namespace booktest
