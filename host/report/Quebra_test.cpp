// The group-break object over a small cursor: headings outer first where a key changes, totals inner first where
// the next row changes it, each with its own sums and page-break flag, and every group closed after the last row.
#include "host/report/Quebra.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/data/ClientDataSet.h"

namespace {

// The rows are built so that an inner key stays equal while an outer one changes: CST "06" runs
// across DIA 1 and 2, and DIA 2 across EMPRESA 1 and 2. The inner groups must still close and
// start again there.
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
  // Nivel is set before each callback, so the number in front of an event is the position of the
  // group that raised it.
  q.OnCabecalho = [&](const String& t) { eventos.push_back(IntToStr(q.Nivel()) + " " + t); };
  q.OnTotal = [&](const String& titulo, bool quebra, const std::vector<double>& t) {
    eventos.push_back(IntToStr(q.Nivel()) + " " + titulo + " " + FloatToStr(t[0]) + (quebra ? " |" : ""));
  };
  q.AddTotalizador(ds.FieldByName("VALOR"));
  // Without a description this group never reaches OnCabecalho, so the expected list holds "0
  // Total Geral 18" but no heading at level 0.
  q.AddQuebra("Total Geral", ds.FieldByName("EMPRESA"));
  // The description is evaluated inside IniciarBloco, while the cursor stands on the first row of
  // the group, so it can read the field directly.
  q.AddQuebra("Total do Dia", ds.FieldByName("DIA"), [&] { return "Dia " + ds.FieldByName("DIA")->AsString(); });
  q.AddQuebra("Total do CST", ds.FieldByName("CST"), [&] { return "CST " + ds.FieldByName("CST")->AsString(); });
  // This must follow AddQuebra: it marks only groups already added, found by comparing the field
  // pointer.
  q.SetFieldQuebraPagina(ds.FieldByName("DIA"));
  // FinalizarBloco steps to the next row to compare keys and then returns to its bookmark, so the
  // loop still has to advance the cursor itself.
  for (ds.First(); !ds.Eof(); ds.Next()) {
    q.IniciarBloco();
    eventos.push_back("  " + ds.FieldByName("VALOR")->AsString());
    q.FinalizarBloco();
  }
  // CST 01 sums 10 + 5 = 15, day 1 adds the 1 of CST 06 for 16, and company 1 adds the 2 of day 2
  // for 18. Only the DIA totals carry the page-break mark.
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

// The event slots: every group heads (title and description, or title and key), a change at an inner level closes
// only the levels from it inward, and the sums reach the totals in registration order.
TEST(TnQuebra, EventSlotsHeadEveryGroupAndCloseFromTheChangedLevel) {
  TnClientDataSetMem ds;
  ds.FieldDefs().Add("EMPRESA", ftInteger);
  ds.FieldDefs().Add("ORIGEM", ftInteger);
  ds.FieldDefs().Add("PRODUTO", ftString, 10);
  ds.FieldDefs().Add("QTDE", ftFloat);
  ds.FieldDefs().Add("VALOR", ftFloat);
  ds.CreateDataSet();
  // The quantities double from row to row, so a sum shows which rows went into it: 3 is rows one
  // and two, 7 the first three, 15 all four.
  for (const auto& [e, o, p, q, v] : {std::tuple{7, 1, "A", 1.0, 10.0}, std::tuple{7, 1, "A", 2.0, 20.0},
                                      std::tuple{7, 1, "B", 4.0, 40.0}, std::tuple{7, 2, "B", 8.0, 80.0}})
    ds.AppendRecord({e, o, p, q, v});
  TnQuebra q(&ds);
  std::vector<String> eventos;
  q.OnImprimirQuebra.Set(nullptr, [&](const String& t) { eventos.push_back(IntToStr(q.Nivel()) + " " + t); });
  q.OnImprimirTotal.Set(nullptr, [&](const String& titulo, bool quebra, const TnDoubleArray& t) {
    eventos.push_back(IntToStr(q.Nivel()) + " " + titulo + " " + FloatToStr(t[0]) + "/" + FloatToStr(t[1]) +
                      (quebra ? " |" : ""));
  });
  q.AddTotalizador(ds.FieldByName("QTDE"));
  q.AddTotalizador(ds.FieldByName("VALOR"));
  // With no description the event slot falls back to the key as text, which gives "Empresa 7".
  q.AddQuebra("Empresa", ds.FieldByName("EMPRESA"));
  q.AddQuebra("Tipo Movimento", ds.FieldByName("ORIGEM"),
              [&] { return String(ds.FieldByName("ORIGEM")->AsInteger() == 1 ? "- Entradas" : "- Saídas"); });
  q.AddQuebra("Produto", ds.FieldByName("PRODUTO"), [&] { return ds.FieldByName("PRODUTO")->AsString() + " -"; });
  q.SetFieldQuebraPagina(ds.FieldByName("ORIGEM"));
  for (ds.First(); !ds.Eof(); ds.Next()) {
    q.IniciarBloco();
    eventos.push_back("  " + ds.FieldByName("VALOR")->AsString());
    q.FinalizarBloco();
  }
  // When ORIGEM goes from 1 to 2, PRODUTO is "B" on both sides, yet its group closes with 4/40
  // before the outer 7/70. Empresa stays open, gets no second heading, and ends after the last row
  // with 15/150.
  EXPECT_EQ(eventos, (std::vector<String>{"0 Empresa 7", "1 Tipo Movimento - Entradas", "2 Produto A -", "  10", "  20",
                                          "2 Produto 3/30", "2 Produto B -", "  40", "2 Produto 4/40",
                                          "1 Tipo Movimento 7/70 |", "1 Tipo Movimento - Saídas", "2 Produto B -",
                                          "  80", "2 Produto 8/80", "1 Tipo Movimento 8/80 |", "0 Empresa 15/150"}));
}

TEST(TnQuebra, EmptyCursorRaisesNothing) {
  TnClientDataSetMem ds;
  ds.FieldDefs().Add("K", ftInteger);
  ds.CreateDataSet();
  TnQuebra q(&ds);
  int eventos = 0;
  q.OnImprimirQuebra.Set(nullptr, [&](const String&) { ++eventos; });
  q.OnImprimirTotal.Set(nullptr, [&](const String&, bool, const TnDoubleArray&) { ++eventos; });
  q.AddQuebra("K", ds.FieldByName("K"));
  // Events are raised only from the two calls in the body, and with no rows the body never runs,
  // so no heading or closing total can appear.
  for (ds.First(); !ds.Eof(); ds.Next()) {
    q.IniciarBloco();
    q.FinalizarBloco();
  }
  EXPECT_EQ(eventos, 0);
}

}  // namespace
