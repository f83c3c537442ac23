// The group-break object over a small cursor: headings outer first where a key changes, totals inner first where
// the next row changes it, each with its own sums and page-break flag, and every group closed after the last row.
#include "host/report/Quebra.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"

namespace {

TEST(TnQuebra, HeadingsOuterFirstTotalsInnerFirst) {
  TnClientDataSetMem ds;
  ds.FieldDefs().Add("EMPRESA", ftInteger);
  ds.FieldDefs().Add("DIA", ftInteger);
  ds.FieldDefs().Add("CST", ftString, 2);
  ds.FieldDefs().Add("VALOR", ftFloat);
  ds.CreateDataSet();
  for (const auto& [e, d, c, v] :
       {std::tuple{1, 1, "01", 10.0}, std::tuple{1, 1, "01", 5.0}, std::tuple{1, 1, "06", 1.0},
        std::tuple{1, 2, "06", 2.0}, std::tuple{2, 2, "06", 4.0}})
    ds.AppendRecord({e, d, c, v});
  TnQuebra q(&ds);
  std::vector<String> eventos;
  q.OnCabecalho = [&](const String& t) { eventos.push_back(IntToStr(q.Nivel()) + " " + t); };
  q.OnTotal = [&](const String& titulo, bool quebra, const std::vector<double>& t) {
    eventos.push_back(IntToStr(q.Nivel()) + " " + titulo + " " + FloatToStr(t[0]) + (quebra ? " |" : ""));
  };
  q.AddTotalizador(ds.FieldByName("VALOR"));
  q.AddQuebra("Total Geral", ds.FieldByName("EMPRESA"));
  q.AddQuebra("Total do Dia", ds.FieldByName("DIA"), [&] { return "Dia " + ds.FieldByName("DIA")->AsString(); });
  q.AddQuebra("Total do CST", ds.FieldByName("CST"), [&] { return "CST " + ds.FieldByName("CST")->AsString(); });
  q.SetFieldQuebraPagina(ds.FieldByName("DIA"));
  for (ds.First(); !ds.Eof(); ds.Next()) {
    q.IniciarBloco();
    eventos.push_back("  " + ds.FieldByName("VALOR")->AsString());
    q.FinalizarBloco();
  }
  EXPECT_EQ(eventos, (std::vector<String>{"1 Dia 1",
                                          "2 CST 01",
                                          "  10",
                                          "  5",
                                          "2 Total do CST 15",
                                          "2 CST 06",
                                          "  1",
                                          "2 Total do CST 1",
                                          "1 Total do Dia 16 |",
                                          "1 Dia 2",
                                          "2 CST 06",
                                          "  2",
                                          "2 Total do CST 2",
                                          "1 Total do Dia 2 |",
                                          "0 Total Geral 18",
                                          "1 Dia 2",
                                          "2 CST 06",
                                          "  4",
                                          "2 Total do CST 4",
                                          "1 Total do Dia 4 |",
                                          "0 Total Geral 4"}));
}

}  // namespace
