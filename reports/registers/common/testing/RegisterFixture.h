// The registers' tests: the rows their fixture databases are built of (company, establishments, states,
// parties, book controls, documents of the entries and the exits with their tax lines), on either backend,
// with the shared option objects read afresh by every test.
#pragma once

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "host/fiscal/Nutilicmssp_u.h"
#include "host/fiscal/Nutilipi_u.h"
#include "reports/common/testing/BookTest.h"

namespace regtest {

using booktest::Values;

// A tax line of a document: tax 1 ICMS, 10 IPI, 13 ST.
struct Linha {
  int Cfop, Tipo;
  double Aliq, Vc, Base, Imposto, Isentas, Outras;
  std::optional<int> Operacao;
};

// A document of the entries (LCTOFISENT) or the exits (LCTOFISSAI); null columns where not given.
struct Nota {
  bool Entrada = true;
  int64_t Chave = 0;
  int Estab = 1, Pessoa = 1;
  String Uf = "SP";
  TDateTime Data;
  int Numero = 0;
  Variant NumeroFinal = Variant::MakeNull();
  String Especie = "NF", Serie = "1";
  Variant Modelo = Variant::MakeNull(), Emitente = Variant::MakeNull();
  Variant Contribuinte = Variant::MakeNull();  // of the exits only
  double ValorContabil = 0;
  bool Cancelada = false;
  String Hist;
};

class RegisterTest : public booktest::DatabaseTest {
 protected:
  void SetUp() override {
    booktest::DatabaseTest::SetUp();
    // The option objects are shared: start each test from a fresh read.
    LiberarOpcoes();
  }
  void TearDown() override {
    booktest::DatabaseTest::TearDown();
    // They keep cursors of this database: they must go before the database does.
    LiberarOpcoes();
  }
  static void LiberarOpcoes() {
    Nutilicmssp_u::ControleICMSSPDestroy();
    Nutilipi_u::ControleIPIDestroy();
  }

  void AddEmpresa(const String& nome = "COMERCIAL EXEMPLO LTDA") {
    Exec(
        "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) "
        "values (1, :n, 2, '12345678000195', :a, :b)",
        {nome, EncodeDate(2020, 1, 1), EncodeDate(2100, 12, 31)});
  }
  // Establishment e is "LOJA e" unless named.
  void AddEstab(int estab, const String& uf = "SP", TDateTime inicio = EncodeDate(2020, 1, 1), const String& nome = "",
                const String& apelido = "", const String& inscr = "", const String& ie = "123456789012") {
    Exec(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, "
        "INSCRESTAD, DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (1, :e, :n, :a, 2, :f, :ie, "
        ":i, :t, :uf, 1)",
        {estab, nome.empty() ? "LOJA " + IntToStr(estab) : nome, apelido.empty() ? "LOJA" + IntToStr(estab) : apelido,
         inscr.empty() ? "1234567800019" + IntToStr(estab) : inscr, ie, inicio, EncodeDate(2100, 12, 31), uf});
  }
  void AddEstados(std::initializer_list<std::pair<const char*, const char*>> estados) {
    for (const auto& [uf, nome] : estados)
      Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values (:u, :n, '1')", {uf, nome});
  }
  // Party p with the numbers the registers' fixtures give it unless given.
  void AddPessoa(int p, const String& nome, const String& uf, const String& contribuinte = "1",
                 const String& inscr = "", const String& ie = "") {
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, PRODUTRURAL, "
        "CONTRIBUINTE, SIGLAESTADO) values (:p, :n, 2, :f, :e, '0', :c, :uf)",
        {p, nome, inscr.empty() ? "1111111100010" + IntToStr(p) : inscr, ie.empty() ? "11111111" + IntToStr(p) : ie,
         contribuinte, uf});
  }
  // The book control of establishment 1.
  struct Controle {
    int Tipo = 1, Folhas = 500, TipoImpNumeracao = 0, LivroInicial = 1;
    String FrenteVerso = "0";
    String IncLivroMes;  // "": null
  };
  void AddControle(const Controle& c) {
    Exec(
        "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, INCLIVROMES, FRENTEVERSO, "
        "TIPOIMPNUMERACAO, QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, 1, :t, :m, "
        ":fv, :ti, :q, 'Folha', :l, 1)",
        {c.Tipo, c.IncLivroMes.empty() ? Variant::MakeNull() : Variant(c.IncLivroMes), c.FrenteVerso,
         c.TipoImpNumeracao, c.Folhas, c.LivroInicial});
  }

  void AddNota(const Nota& n) {
    // Only the exits say whether the party is a taxpayer.
    const String lado = n.Entrada ? "ENT" : "SAI";
    std::vector<Variant> values{Variant(n.Chave),
                                n.Estab,
                                n.Pessoa,
                                n.Uf,
                                n.Data,
                                n.Data,
                                n.Numero,
                                n.NumeroFinal,
                                n.Especie,
                                n.Serie,
                                n.Modelo,
                                n.Emitente,
                                n.ValorContabil,
                                n.Cancelada ? "1" : "0",
                                n.Hist.empty() ? Variant::MakeNull() : Variant(n.Hist)};
    if (!n.Entrada) values.push_back(n.Contribuinte);
    db->Conn().ExecSQL(
        "insert into LCTOFIS" + lado + " (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
            ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, DATALCTOFIS, DATAEMISSAO, NUMERONF, NUMERONFFINAL, "
            "ESPECIENF, SERIENF, SUBSERIENF, CDMODELO, EMITENTENF, VALORCONTABIL, CANCELADA, COMPLHIST" +
            (n.Entrada ? "" : ", CONTRIBUINTE") +
            ") values (1, :k, :e, :p, :uf, :d, :d2, :n, :nf, :esp, :s, '', :m, :em, :v, :can, :h" +
            (n.Entrada ? "" : ", :c") + ")",
        VarArrayOf(values));
  }
  // A tax line of the document n.
  void AddLinha(const Nota& n, const Linha& l) {
    const String lado = n.Entrada ? "ENT" : "SAI";
    Exec("insert into LCTOFIS" + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
             "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL, CODIGOOPERACAOFIS) values (1, :k, "
             ":c, :t, :a, :e, :d, :v, :b, :i, :is, :o, 0, :op)",
         {Variant(n.Chave), l.Cfop, l.Tipo, l.Aliq, n.Estab, n.Data, l.Vc, l.Base, l.Imposto, l.Isentas, l.Outras,
          l.Operacao ? Variant(*l.Operacao) : Variant::MakeNull()});
  }
  void AddNota(const Nota& n, const std::vector<Linha>& linhas) {
    AddNota(n);
    for (const Linha& l : linhas) AddLinha(n, l);
  }
};

}  // namespace regtest
