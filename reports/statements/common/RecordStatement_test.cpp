// The page end between establishments of the record statements, over sequences of main-data-set rows.
#include "reports/statements/common/RecordStatement.h"

#include <gtest/gtest.h>

namespace {

// Checks the page-end rule over sequences of company and establishment pairs, and the binding of a
// record to a report's parameters. Quebras applies the rule to each pair of neighbouring rows and
// collects the positions where a page starts. The binding tests build a report from a small JSON
// layout and pass it to Vincular, once with every member declared and once with one left out.
struct Linha {
  int Empresa, Estab;
};

// The rows before which a page starts, as their positions.
std::vector<int> Quebras(const std::vector<Linha>& linhas, int quebra) {
  std::vector<int> out;
  // Starts at 1 because a row is compared with the one before it, so the first row is never
  // listed: {1,1}, {1,2}, {2,1} with quebra 0 gives {2}.
  for (size_t i = 1; i < linhas.size(); ++i)
    if (statements::QuebraPorRegistro(linhas[i - 1].Empresa, linhas[i - 1].Estab, linhas[i].Empresa, linhas[i].Estab,
                                      quebra))
      out.push_back(static_cast<int>(i));
  return out;
}

TEST(RecordStatement, PageEndBetweenRows) {
  struct Caso {
    const char* Nome;
    std::vector<Linha> Linhas;
    int Quebra;
    std::vector<int> Esperado;
  };
  const Caso casos[] = {
      {"one company, no pQuebra: one page", {{1, 1}, {1, 2}, {1, 3}}, 0, {}},
      {"one company, pQuebra 1: a page each", {{1, 1}, {1, 2}, {1, 3}}, 1, {1, 2}},
      {"another company always starts a page", {{1, 1}, {1, 2}, {2, 1}}, 0, {2}},
      {"establishment 1 of company B after 1 of A", {{1, 1}, {2, 1}}, 0, {1}},
      {"a pQuebra other than 1 is none", {{1, 1}, {1, 2}, {2, 2}}, 2, {2}},
      {"the same establishment twice keeps its page", {{1, 4}, {1, 4}}, 1, {}},
      {"companies and establishments mixed", {{1, 1}, {1, 8}, {2, 8}, {2, 9}, {3, 9}}, 1, {1, 2, 3, 4}},
  };
  for (const Caso& c : casos) EXPECT_EQ(Quebras(c.Linhas, c.Quebra), c.Esperado) << c.Nome;
}

struct TRegistro : nParamMap {
  NPARAM(pTitulo);
  NPARAM(pValor1);
};

// The params text is spliced into the JSON array as it is, so each test chooses which parameters
// the layout declares. The returned pointer is the caller's own report.
TnrwReport* Relatorio(TnrwReport& rep, const char* params) {
  rep.SetLayout(ReportLayout::Parse(String(R"({"name": "T", "params": [)") + params + R"(],
      "sections": [{"number": 1, "height": 0}, {"number": 10, "height": 1}],
      "labels": [{"name": "pTitulo_10", "section": 10, "col": 0, "width": 20, "value": "pTitulo"}]})",
                                    "t.json"));
  return &rep;
}

// Each member is the report's parameter of its name: what the record writes is what a section shows.
TEST(RecordStatement, TheRecordWritesTheLayoutsValues) {
  TnrwReport rep;
  auto registro = statements::Vincular<TRegistro>(Relatorio(rep, R"({"name": "pTitulo"}, {"name": "pValor1"})"));
  registro->pTitulo->SetAsString("ENTRADAS");
  EXPECT_EQ(rep.GetParams()->GetValues("pTitulo"), "ENTRADAS");
  // Compares pointers: the member is the report's own parameter object, not a copy of it.
  EXPECT_EQ(rep.GetParams()->Param("pValor1"), registro->pValor1);
}

TEST(RecordStatement, AMemberTheLayoutLacksRaises) {
  TnrwReport rep;
  try {
    statements::Vincular<TRegistro>(Relatorio(rep, R"({"name": "pTitulo"})"));
    // Reached only when the binding does not raise.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Parâmetro pValor1 não existe no layout");
  }
}

}  // namespace
