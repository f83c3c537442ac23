// The listings' tests: a listing printed as the runner prints it and read back from the recorder, and the fixture
// office they share: two companies, company 1 with establishments 1 and 2 and company 2 with establishment 1, the
// CFOPs 1102, 5102 and 5405 of each establishment and four fiscal operations (SQLite, and PostgreSQL when
// FISREP_TEST_PG is set). A test adds the rows its report lists.
#pragma once

#include <initializer_list>
#include <memory>

#include "reports/common/testing/BookTest.h"

namespace listingtest {

using booktest::Lista;
using booktest::Values;

// One print of a listing and what it printed.
struct ListingRun : booktest::PluginRun<> {
  using PluginRun::PluginRun;

  std::vector<RecordedEvent> Sections(int numero) const { return booktest::DoNumero(rec.Sections(), numero); }
  Lista Values(int numero, const char* nome) const { return booktest::Valores(Sections(numero), nome); }
  // The sections of the print, page by page: "P1 8 9 10 | P2 8 9 10" with the page-header section 1 left out.
  String Paginas() const {
    String out;
    for (const RecordedEvent& e : rec.Events()) {
      if (e.What == RecordedEvent::PageStart) out += String(out.empty() ? "" : " | ") + "P" + IntToStr(e.Page);
      if (e.What == RecordedEvent::Section && e.Number != 1) out += " " + IntToStr(e.Number);
    }
    return out;
  }
  // The named labels of each printed section n, joined by "|".
  Lista Linhas(int numero, std::initializer_list<const char*> nomes) const {
    Lista out;
    for (const RecordedEvent& s : Sections(numero)) {
      String linha;
      bool primeiro = true;
      for (const char* n : nomes) {
        linha += String(primeiro ? "" : "|") + s.Value(n);
        primeiro = false;
      }
      out.push_back(linha);
    }
    return out;
  }
  Lista Mensagens() const {
    Lista out;
    for (const RecordedEvent& m : rec.Of(RecordedEvent::Message)) out.push_back(m.Text);
    return out;
  }
  int Progressos() const { return static_cast<int>(rec.Of(RecordedEvent::Progress).size()); }
};

class ListingTest : public booktest::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('SP', 'São Paulo', '1')");
    Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values ('RS', 'Rio Grande do Sul', '1')");
    Exec("insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('SP', 1, 'São Paulo')");
    Exec("insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC) values ('RS', 2, 'Porto Alegre')");
    for (int e : {1, 2})
      Exec(
          "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, APELIDOEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, "
          "DATAENCERATIV) values (:e, :n, :a, 2, :f, :i, :t)",
          {e, "EMPRESA " + IntToStr(e) + " LTDA", "EMP" + IntToStr(e), "1234567800019" + IntToStr(e),
           EncodeDate(2020, 1, 1), EncodeDate(2100, 12, 31)});
    Estab(1, 1, "SP", 1);
    Estab(1, 2, "RS", 2);
    Estab(2, 1, "SP", 1);
    const struct {
      int Codigo;
      const char* Descr;
    } cfops[] = {{1102, "Compra para comercialização"},
                 {5102, "Venda de mercadoria adquirida de terceiros"},
                 {5405, "Venda de mercadoria com ST (substituído)"}};
    for (int empresa : {1, 2})
      for (int estab : {1, 2})
        for (const auto& c : cfops)
          if (empresa == 1 || estab == 1) Cfop(empresa, estab, c.Codigo, c.Descr);
    Operacao(560, "Valor contábil por CFOP");
    Operacao(561, "Base de cálculo por CFOP");
    Operacao(562, "Imposto por CFOP");
    Operacao(1400, "Receita bruta - 100% da venda");
  }

  void Estab(int empresa, int estab, const char* uf, int munic) {
    Exec(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, "
        "DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (:e, :s, :n, :a, 2, :f, '123456789', :i, "
        ":t, :uf, :m)",
        {empresa, estab, "LOJA " + IntToStr(empresa) + "." + IntToStr(estab), "L" + IntToStr(estab),
         "123456780001" + IntToStr(empresa * 10 + estab), EncodeDate(2020, 1, 1), EncodeDate(2100, 12, 31), uf, munic});
  }
  void Cfop(int empresa, int estab, int codigo, const String& descr) {
    Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (:e, :s, :c, :d, 0)",
         {empresa, estab, codigo, descr});
  }
  void Operacao(int codigo, const String& descr) {
    Exec("insert into OPERACAOFIS (CODIGOOPERACAOFIS, DESCROPERACAOFIS) values (:c, :d)", {codigo, descr});
  }

  std::unique_ptr<ListingRun> Print(const String& report, const Values& values, const String& layoutFile = "",
                                    int linhasPagina = 0, bool continuo = false) {
    auto r = std::make_unique<ListingRun>(report);
    r->rep.SetCSLContinuo(continuo);
    booktest::Imprimir(*r, values, layoutFile, linhasPagina);
    return r;
  }
};

}  // namespace listingtest
