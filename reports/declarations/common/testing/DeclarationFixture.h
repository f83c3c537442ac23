// The declarations' tests: a fixture database (SQLite, and PostgreSQL when FISREP_TEST_PG is set) with two
// companies, establishments in the municipality of RAIS code 4105409 (1/1 and 2/1), in Curitiba (2/2) and in
// Porto Alegre (1/2), the ISSQN items and what each test adds; a print read back as the statements' tests read
// theirs (sections, values, bold labels, page starts).
#pragma once

#include <memory>

#include "host/rtl/DateUtils.h"
#include "reports/statements/common/testing/StatementFixture.h"

namespace declaracaotest {

using booktest::Lista;
using booktest::Values;
using DeclarationRun = statementtest::StatementRun;

class DeclarationTest : public booktest::DatabaseTest {
 protected:
  explicit DeclarationTest(const char* report) : FReport(report) {}

  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('PR', 'Paraná', '1'), ('RS', 'Rio Grande do Sul', '1');
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC, CODIGORAIS) values ('PR', 4105409, 'Ravuvurediz', 4105409),
  ('PR', 4106902, 'Curitiba', 4106902), ('RS', 4314902, 'Porto Alegre', 4314902);
insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) values
  (1, 'ESCRITORIO TECNICO LTDA', 2, '61432198000100', '2020-01-01', '2100-12-31'),
  (2, 'PRESTADORA SUL LTDA', 2, '83571246000100', '2020-01-01', '2100-12-31');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRMUNIC,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 1, 'MATRIZ', 'Matriz', 2, '61432198000100', '1001', '2020-01-01', '2100-12-31', 'PR', 4105409),
  (1, 2, 'FILIAL POA', 'Filial POA', 1, '12345678909', '1002', '2020-01-01', '2100-12-31', 'RS', 4314902),
  (2, 1, 'MATRIZ', 'Matriz Sul', 2, '83571246000100', '2001', '2020-01-01', '2100-12-31', 'PR', 4105409),
  (2, 2, 'FILIAL CURITIBA', 'Filial CWB', 2, '83571246000200', '2002', '2020-01-01', '2100-12-31', 'PR', 4106902);
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO,
  CODIGOMUNIC) values (1, 'CLIENTE LOCAL', 2, '11111111000101', '0', '1', 'PR', 4105409),
  (2, 'CLIENTE CURITIBA', 2, '22222222000102', '0', '1', 'PR', 4106902);
insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (447, 'Receita bruta de serviços prestados'),
  (450, 'ISSQN sobre os serviços prestados'), (458, 'ISSQN devido no período');
)");
  }

  // An ISSQN option of the establishment from 2025 on, at the rate given.
  void Opcao(int empresa, int estab, double aliquota, const char* regraQtde = nullptr,
             const char* regraFolha = nullptr) {
    Exec(
        "insert into OPCAOISSQN (CODIGOEMPRESA, CODIGOESTAB, DATAISSQN, APURAISSQN, ALIQISSQN, REGRAQTDEFUNC, "
        "REGRATOTALFOLHAFUNC) values (:a, :b, '2025-01-01', '1', :c, :d, :e)",
        {empresa, estab, aliquota, regraQtde ? Variant(String(regraQtde)) : Variant(Null),
         regraFolha ? Variant(String(regraFolha)) : Variant(Null)});
  }
  // A closed ISSQN period (tax type 2) of a month of 2026.
  void Periodo(int empresa, int estab, int mes, int tipo = 2) {
    Exec(
        "insert into PERIODOAPURADOFIS (CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, DATAINICIAL, DATAFINAL) values "
        "(:a, :b, :c, :d, :e)",
        {empresa, estab, tipo, EncodeDate(2026, mes, 1), DateOf(EndOfTheMonth(EncodeDate(2026, mes, 1)))});
  }
  // A stored ISSQN total of a month of 2026.
  void Total(int empresa, int estab, int mes, int codigo, double valor, int dia = 1) {
    Exec(
        "insert into TOTALISSQN (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, VALORTOTAL) values "
        "(:a, :b, :c, 0, :d, :e)",
        {empresa, estab, EncodeDate(2026, mes, dia), codigo, valor});
  }
  // An exit of services ("dd/mm/yyyy") with its CFOP lines (tax type, accounting value, base, tax) and, when
  // given, the ISSQN its customer withheld.
  struct Linha {
    int Cfop, Tipo;
    double Contabil, Base, Imposto;
  };
  void Saida(int empresa, int estab, int chave, int pessoa, const char* data, std::initializer_list<Linha> linhas,
             double baseRetida = 0, double retido = 0) {
    const TDateTime d = StrToDate(data);
    double total = 0;
    for (const Linha& l : linhas) total += l.Contabil;
    Exec(
        "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, "
        "NUMERONF, ESPECIENF, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values (:a, :b, :c, :d, 'PR', :e, :g, 'NFSE', "
        "'1', :f, '0')",
        {empresa, chave, estab, pessoa, d, chave, total});
    for (const Linha& l : linhas)
      Exec(
          "insert into LCTOFISSAICFOP (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, "
          "CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, "
          "VALOREXVALORADICIONAL) values (:a, :b, :c, :d, 5, :e, :f, :g, :h, :i, 0, 0, 0)",
          {empresa, chave, l.Cfop, l.Tipo, estab, d, l.Contabil, l.Base, l.Imposto});
    if (baseRetida || retido)
      Exec(
          "insert into LCTOFISSAIRETIDO (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, DATALCTOFIS, BASECALCULOISSQN, "
          "VALORISSQN) values (:a, :b, :c, :d, :e, :f)",
          {empresa, chave, estab, d, baseRetida, retido});
  }

  // A goods document of a side ("ENT" or "SAI", "dd/mm/yyyy") and its item lines (product, CFOP, total value,
  // ICMS rate and amount, CST), the ICMS base being the item's value.
  struct Item {
    int Seq, Produto, Cfop;
    double Total, Aliquota, Icms;
    const char* Cst = "000";
  };
  void Documento(const char* lado, int empresa, int estab, int chave, int pessoa, const char* data,
                 std::initializer_list<Item> itens, double valorContabil = 0) {
    const String l = lado;
    const TDateTime d = StrToDate(data);
    double total = valorContabil;
    if (!valorContabil)
      for (const Item& i : itens) total += i.Total;
    Exec("insert into LCTOFIS" + l + " (CODIGOEMPRESA, CHAVELCTOFIS" + l +
             ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, NUMERONF, ESPECIENF, " +
             (l == "SAI" ? "CONTRIBUINTE, " : "") + "VALORCONTABIL, CANCELADA) values (:a, :b, :c, :d, 'PE', :e, :f, 'NF', " +
             (l == "SAI" ? "'1', " : "") + ":g, '0')",
         {empresa, chave, estab, pessoa, d, 1000 + chave, total});
    for (const Item& i : itens)
      Exec("insert into LCTOFIS" + l + "PRODUTO (CODIGOEMPRESA, CHAVELCTOFIS" + l +
               ", SEQ, CODIGOESTAB, DATALCTOFIS, CODIGOPRODUTO, CODIGOCFOP, QUANTIDADE, VALORUNITARIO, VALORTOTAL, "
               "VALORDESCONTO, VALORDESPESA, VLRFRETE, VLRSEGURO, ABATNAOTRIB, ALIQICMS, BASECALCULOICMS, VALORICMS, "
               "ALIQIPI, BASECALCULOIPI, VALORIPI, ISENTASIPI, OUTRASIPI, BASECALCULOSUBTRIBUT, VALORSUBTRIBUT, "
               "CSTICMS) values (:a, :b, :c, :d, :e, :f, :g, 1, :h, :h, 0, 0, 0, 0, 0, :i, :h, :j, 0, 0, 0, 0, 0, 0, "
               "0, :k)",
           {empresa, chave, i.Seq, estab, d, i.Produto, i.Cfop, i.Total, i.Aliquota, i.Icms, String(i.Cst)});
  }

  // A PE establishment 1/3 in Recife with buyers in PE (10), SP (11) and abroad (12), products 1 to 3.
  void EstabelecimentoPE() {
    db->Exec(R"(
insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL, REGIAO) values ('PE', 'Pernambuco', '1', 'NE'),
  ('SP', 'São Paulo', '1', 'SE'), ('EX', 'Exterior', '0', null);
insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('PE', 2611606, 'Recife');
insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD,
  DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values
  (1, 3, 'FILIAL RECIFE', 'Recife', 2, '61432198000300', '032145678', '2020-01-01', '2100-12-31', 'PE', 2611606);
insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, SIGLAESTADO)
  values (10, 'CLIENTE RECIFE', 2, '10101010000110', '0', '1', 'PE'), (11, 'CLIENTE PAULISTA', 2, '11111111000111',
  '0', '1', 'SP'), (12, 'CLIENT ABROAD', 2, '12121212000112', '0', '0', 'EX');
insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM) values (1, 1, 'Produto A', '84818099'),
  (1, 2, 'Produto B', '39174090'), (1, 3, 'Produto C', '73269090');
)");
  }
  // PRODEPE markings of items of a document of company 1: (seq, marking, sub-assessment, percentage).
  struct Marca {
    int Seq;
    const char* Indicador;
    const char* SubApuracao = "";
    double Percentual = 0;
  };
  void Marcar(const char* lado, int chave, std::initializer_list<Marca> marcas) {
    for (const Marca& m : marcas)
      Exec(String("insert into LCTOFIS") + lado + "PRODUTOPRODEP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
               ", SEQ, INDESPECIAL, SUBAPURACAOBENEFICIO, PERCENTUAL) values (1, :a, :b, :c, :d, :e)",
           {chave, m.Seq, String(m.Indicador), String(m.SubApuracao), m.Percentual});
  }

  std::unique_ptr<DeclarationRun> Print(const Values& values, int linhasPagina = 0) {
    auto r = std::make_unique<DeclarationRun>(FReport);
    booktest::Imprimir(*r, values, "", linhasPagina);
    return r;
  }

  // The message of what the print raised ("" when it printed).
  String Recusa(const Values& values) {
    try {
      Print(values);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }

  String FReport;
};

// The demo office of `fisrep init-demo`.
class DemoTest : public booktest::DatabaseTest {
 protected:
  explicit DemoTest(const char* report) : FReport(report) {}
  void SetUp() override {
    db = booktest::AbrirDemo(GetParam());
    if (!db) GTEST_SKIP() << "FISREP_TEST_PG is not set";
  }
  std::unique_ptr<DeclarationRun> Print(const Values& values) {
    auto r = std::make_unique<DeclarationRun>(FReport);
    booktest::Imprimir(*r, values);
    return r;
  }
  String FReport;
};

}  // namespace declaracaotest
