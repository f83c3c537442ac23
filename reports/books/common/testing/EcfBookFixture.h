// The ECF exit check books' tests: the services books' fixture database with the book control of type 7, two fiscal
// printers of the establishment and the rows a test adds: SPED Z reductions and coupon exits with their rates, the
// establishment's SPED option (SQLite, and PostgreSQL when FISREP_TEST_PG is set).
#pragma once

#include <vector>

#include "reports/books/common/testing/ServicesBookFixture.h"

namespace booktest {

struct AliquotaTeste {
  double Aliq, Base, Valor;
};

// A record of a printer's day: its amounts and rates, and what is not the usual.
struct RegistroEcf {
  int64_t Chave;
  const char* Data;  // yyyy-mm-dd
  const char* Impressora = "1";
  double Bruto = 1000;
  std::vector<AliquotaTeste> Icms = {{18, 800, 144}};
  std::vector<AliquotaTeste> Iss = {};
  int Estab = 1;
  int Crz = 1;
  Variant Cro = 3;
  double Cancelado = 10, Desconto = 5, Isento = 100, St = 50, NaoIncidencia = 0;
};

class EcfBookTest : public ServicesBookTest {
 protected:
  void SetUp() override {
    ServicesBookTest::SetUp();
    if (IsSkipped()) return;
    Preparar(1);
  }

  // The book control of type 7 and the two printers of an establishment.
  void Preparar(int estab) {
    Exec(
        "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, FRENTEVERSO, TIPOIMPNUMERACAO, "
        "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, :e, 7, '0', 0, 500, 'Folha', "
        "1, 1)",
        {estab});
    for (const char* codigo : {"1", "2"})
      Exec(
          "insert into IMPRESSORAFISCAL (CODIGOEMPRESA, CODIGOESTAB, CODIGOIMPRESSORAFISCAL, DESCRIMPRESSORAFISCAL) "
          "values (1, :e, :c, 'Caixa')",
          {estab, codigo});
  }
  void Sped(int estab, bool operante) {
    Exec("insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB, OPERANTESPED) values (1, :e, :o)",
         {estab, operante ? 1 : 0});
  }

  // A SPED Z reduction: the amounts are split, the ICMS part taking all but one cent of each.
  void Z(const RegistroEcf& r) {
    Exec(
        "insert into LCTOFISSAIREDUCAOZ (CODIGOEMPRESA, CODIGOREDUCAOZ, CODIGOESTAB, DATALCTOFIS, "
        "CODIGOIMPRESSORAFISCAL, NUMEROREDUCAO, CONTADORREINICIOOPERACAO, TOTALBRUTO, TOTALGERAL, VALORCANCELADOICMS, "
        "VALORCANCELADOISSQN, VALORDESCONTOICMS, VALORDESCONTOISSQN, VALORISENTOICMS, VALORISENTOISSQN, "
        "VALORSUBTRIBUTICMS, VALORSUBTRIBUTISSQN, VALORNAOINCIDENCIAICMS, VALORNAOINCIDENCIAISSQN, "
        "VALORACRESCIMOICMS, VALORACRESCIMOISSQN, VENDALIQUIDA) values (1, :k, :e, :d, :i, :crz, :cro, :b, :gt, :c1, "
        "0.01, :d1, 0.01, :i1, 0.01, :s1, 0.01, :n1, 0, 0, 0, 0)",
        {r.Chave, r.Estab, Data(r.Data), r.Impressora, r.Crz, r.Cro, r.Bruto, r.Bruto * 10, r.Cancelado - 0.01,
         r.Desconto - 0.01, r.Isento - 0.01, r.St - 0.01, r.NaoIncidencia});
    for (const AliquotaTeste& a : r.Icms)
      Exec("insert into LCTOFISSAIREDUCAOZICMS values (1, :k, :a, :b, :v)", {r.Chave, a.Aliq, a.Base, a.Valor});
    for (const AliquotaTeste& a : r.Iss)
      Exec("insert into LCTOFISSAIREDUCAOZISSQN values (1, :k, :a, :b, :v)", {r.Chave, a.Aliq, a.Base, a.Valor});
  }

  // A coupon exit: its exit document and its ECF record.
  void Cupom(const RegistroEcf& r) {
    Exec(
        "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, CODIGOMUNIC, "
        "DATALCTOFIS, NUMERONF, ESPECIENF, SERIENF, CDMODELO, CONTRIBUINTE, VALORCONTABIL, CANCELADA) values (1, :k, "
        ":e, 1, 'SC', 4205407, :d, :k2, 'CF', '1', '2D', '0', :b, '0')",
        {r.Chave, r.Estab, Data(r.Data), r.Chave, r.Bruto});
    Exec(
        "insert into LCTOFISSAIECF (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, CODIGOIMPRESSORAFISCAL, TOTALBRUTO, "
        "VALORCANCELADO, VALORDESCONTO, VALORISENTO, VALORSUBTRIBUT, VALORNAOINCIDENCIA, CONTADORREDUCAOZ, "
        "CONTADORREINICIOOPERACAO, TOTALGERAL) values (1, :k, :e, :i, :b, :c, :d, :is, :st, :n, :crz, :cro, :gt)",
        {r.Chave, r.Estab, r.Impressora, r.Bruto, r.Cancelado, r.Desconto, r.Isento, r.St, r.NaoIncidencia, r.Crz,
         r.Cro, r.Bruto * 10});
    for (const AliquotaTeste& a : r.Icms)
      Exec("insert into LCTOFISSAIECFICMS values (1, :e, :k, :a, :b, :v)", {r.Estab, r.Chave, a.Aliq, a.Base, a.Valor});
    for (const AliquotaTeste& a : r.Iss)
      Exec("insert into LCTOFISSAIECFISSQN values (1, :e, :k, :a, :b, :v)",
           {r.Estab, r.Chave, a.Aliq, a.Base, a.Valor});
  }

  static Variant Data(const char* iso) {
    const String s(iso);
    return Variant(EncodeDate(StrToInt(s.substr(0, 4)), StrToInt(s.substr(5, 2)), StrToInt(s.substr(8, 2))));
  }
};

// The book's lines in print order: "R printer|counter|restart|gross|grand total", "A iss base|iss rate|iss|icms
// base|icms rate|icms|caption" for the rate lines, "C caption" for the totals captions, "T t1|..|t6" for the base
// totals, "O text" for the observations, "B" for a reserved page and "H" for a page header.
inline Lista LinhasEcf(const std::vector<RecordedEvent>& secoes) {
  Lista out;
  auto juntar = [](const RecordedEvent& s, std::initializer_list<const char*> nomes) {
    String l;
    bool primeiro = true;
    for (const char* n : nomes) {
      l += (primeiro ? "" : "|") + s.Value(n);
      primeiro = false;
    }
    return l;
  };
  for (const RecordedEvent& s : secoes) {
    if (s.Number == 1) out.push_back("H");
    if (s.Number == 9)
      out.push_back("R " + juntar(s, {"pCodigoimpressorafiscal", "pContadorreducaoz", "pContadorreiniciooperacao",
                                      "pTotalbruto", "pTotalgeral"}));
    if (s.Number == 10)
      out.push_back("A " + juntar(s, {"pBaseiss", "pAliqiss", "pValoriss", "pBasecalculoicms", "pAliqicms",
                                      "pValoricms", "etiDescrAliq"}));
    if (s.Number == 12) out.push_back("T " + juntar(s, {"T1", "T2", "T3", "T4", "T5", "T6"}));
    const String descr = s.Value("etiDescrTotal");
    if (s.Number == 13 && descr.find("E M     B R A N C O") != String::npos) out.push_back("B");
    if (s.Number == 13 && descr.find("Total") != String::npos) out.push_back("C " + descr);
    if (s.Number == 17 && !s.Value("pTexto").empty()) out.push_back("O " + s.Value("pTexto"));
  }
  return out;
}

}  // namespace booktest
