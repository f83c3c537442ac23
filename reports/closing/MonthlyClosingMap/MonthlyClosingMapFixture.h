// What the closing map's tests share: a small office on either backend (company 1 with a head office in SP and a
// branch in RS, company 2 with one establishment in SC), rows put in with bound values, and what the recorder kept
// of the map's sections.
#pragma once

#include <algorithm>
#include <memory>

#include "reports/common/testing/BookTest.h"

namespace closingtest {

using booktest::Lista;
using booktest::Values;

// The label of the map's layout that shows a value in a section (most are named <value>_<section>; the columns some
// blocks move or relabel keep the names the blocks know them by).
inline String Rotulo(int secao, const String& valor) {
  static const ReportLayout layout = ReportLayout::Load(String(FISREP_PLUGIN_DIR) + "/MonthlyClosingMap.json");
  for (const LayoutObjectDef& o : layout.Objects)
    if (o.Section == secao && o.Caption.empty() && o.Field.empty() && (o.Value.empty() ? o.Name : o.Value) == valor)
      return o.Name;
  return valor + "_" + IntToStr(secao);
}

// The printed values of the map's sections, by section number and value name.
struct Impressao {
  std::vector<RecordedEvent> Secoes;
  Lista Valores(int secao, const String& nome) const {
    Lista out;
    for (const RecordedEvent& s : Secoes)
      if (s.Number == secao) out.push_back(s.Value(s.Has(nome) ? nome : Rotulo(secao, nome)));
    return out;
  }
  // The sections' lines "R1|R2|..." of one section, its values from R1 to the last given.
  Lista Linhas(int secao, int ultimo) const {
    Lista out;
    for (const RecordedEvent& s : Secoes) {
      if (s.Number != secao) continue;
      String l;
      for (int i = 1; i <= ultimo; ++i) l += (i > 1 ? "|" : "") + s.Value(Rotulo(secao, "R" + IntToStr(i)));
      out.push_back(l);
    }
    return out;
  }
  int Quantas(int secao) const {
    return static_cast<int>(
        std::count_if(Secoes.begin(), Secoes.end(), [&](const RecordedEvent& s) { return s.Number == secao; }));
  }
};

inline Impressao Desenhadas(const RecorderSink& rec) {
  Impressao i;
  for (const RecordedEvent& s : rec.Sections(-1))
    if (s.Drawing && s.Owner == "MonthlyClosingMap") i.Secoes.push_back(s);
  return i;
}

class OfficeTest : public booktest::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    for (const char* uf : {"SP", "RS", "SC", "AM"})
      Exec("insert into ESTADO (SIGLAESTADO, NOMEESTADO, ESTADOBRASIL) values (:uf, :uf, '1')", {uf});
    Exec(
        "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) "
        "values (1, 'FERRAGENS ALVORADA LTDA', 2, '12345678000195', '2020-01-01', '2100-12-31')");
    Exec(
        "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA, TIPOINSCR, INSCRFEDERAL, DATAINICIOATIV, DATAENCERATIV) "
        "values (2, 'ALIMENTOS DO SUL LTDA', 2, '98765432000110', '2020-01-01', '2100-12-31')");
    Estab(1, 1, "MATRIZ SP", "SP", "123456789012", "88776655");
    Estab(1, 2, "FILIAL POA", "RS", "0961234567", "");
    Estab(2, 1, "MATRIZ JOINVILLE", "SC", "254123456", "4455");
    for (const auto& [codigo, descr] :
         {std::pair{1102, "Compra para comercialização"}, std::pair{5102, "Venda de mercadoria"},
          std::pair{5102001, "Venda a prazo"}, std::pair{5405, "Venda com ST"}})
      Exec("insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (1, 1, :c, :d, 0)",
           {codigo, descr});
    Exec(
        "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP, APURAIPI) values (1, 2, 5102, "
        "'Venda de mercadoria', 0)");
    // The ICMS options of the three establishments, in force from 2025.
    Exec(
        "insert into OPCAOICMSSP (CODIGOEMPRESA, CODIGOESTAB, DATAICMSSP, APURAICMSSP, DEDUZSTEIPI, "
        "REGIMEAPURACAO, CODIGOIMPOSTOICMS, VARIACAOIMPOSTOICMS) values (1, 1, '2025-01-01', '1', '0', 1, 1, 1)");
    Exec(
        "insert into OPCAOICMSRS (CODIGOEMPRESA, CODIGOESTAB, DATAICMSRS, APURAICMSRS, REGIMEAPURACAO) values (1, "
        "2, '2025-01-01', '1', 2)");
    Exec(
        "insert into OPCAOICMSSC (CODIGOEMPRESA, CODIGOESTAB, DATAICMSSC, APURAICMSSC, REGIMEAPURACAO, "
        "PORTEEMPRESA) values (2, 1, '2025-01-01', '1', 2, 3)");
  }

  void Estab(int empresa, int codigo, const char* apelido, const char* uf, const char* ie, const char* im) {
    Exec(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, APELIDOESTAB, TIPOINSCR, INSCRFEDERAL, "
        "INSCRESTAD, INSCRMUNIC, DATAINICIOATIV, DATAENCERATIV, SIGLAESTADO, CODIGOMUNIC) values (:e, :c, :n, :a, 2, "
        "'12345678000195', :ie, :im, '2020-01-01', '2100-12-31', :uf, 1)",
        {empresa, codigo, String("ESTABELECIMENTO ") + apelido, apelido, ie, *im ? Variant(im) : Variant(Null), uf});
  }
  // A month row of the assessment totals (CFOP 0, tax kind 0), dated on the day given.
  void TotalCFOP(int empresa, int estab, const char* data, int codigo, double valor) {
    Exec(
        "insert into TOTALCFOP (CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, DATAFINAL, CODIGOCFOP, TIPOIMPOSTO, "
        "CODIGOOPERACAOFIS, VALORTOTAL) values (:e, :s, :d, :d, 0, 0, :c, :v)",
        {empresa, estab, data, codigo, valor});
  }
  // A CFOP line of an entry ("ENT") or exit ("SAI") document of company 1.
  void Linha(const char* lado, int estab, int64_t chave, const char* data, int cfop, int tipo, double contabil,
             double base, double imposto, double isentas, double outras, Variant operacao = Null,
             double exAdicional = 0) {
    Exec(String("insert into LCTOFIS") + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
             "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL, CODIGOOPERACAOFIS) values (1, :k, "
             ":cfop, :t, 17, :s, :d, :vc, :b, :i, :is, :o, :ex, :op)",
         {Variant(chave), cfop, tipo, estab, data, contabil, base, imposto, isentas, outras, exAdicional, operacao});
  }
  std::unique_ptr<booktest::PluginRun<>> Imprimir(Values values, bool continuo = false) {
    auto r = std::make_unique<booktest::PluginRun<>>("MonthlyClosingMap");
    r->rep.SetCSLContinuo(continuo);
    booktest::Imprimir(*r, values);
    return r;
  }
  static Values Meses(const char* inicial, const char* final, Values extra = {}) {
    Values v{{"pCompetInicial", inicial}, {"pCompetFinal", final}};
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  }
};

}  // namespace closingtest
