// The grouped text-and-value list on a small cursor (kind, text, value as the pt-BR text the modules deliver), and
// the reading of that text.
#include "reports/statements/common/TextValueList.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "host/data/ClientDataSet.h"

namespace {

// Runs the list printer over a small in-memory cursor and compares the order of title, separators,
// groups and details as one string. Imprimir builds the cursor from the rows of a case, and its
// callbacks append a mark for each thing printed. A separate test feeds TextoParaValor accepted
// and refused texts directly.
struct Row {
  bool Grupo;
  const char* Texto;
  const char* Valor;  // nullptr: null
};

// The lines printed: "T" the title, "-" a separator, "G:text=value" a group line, "text=value" a detail.
String Imprimir(std::initializer_list<Row> rows, bool omitir, bool adiar) {
  TnClientDataSet ds;
  ds.FieldDefs().Add(TFieldDef("Grupo", ftInteger, 0, false));
  ds.FieldDefs().Add(TFieldDef("Texto", ftString, 40, false));
  ds.FieldDefs().Add(TFieldDef("Valor", ftString, 30, false));
  ds.CreateDataSet();
  for (const Row& r : rows) {
    ds.Append();
    // 1 marks a group line, the value the Grupo callback below tests for; 2 marks a detail.
    ds.FieldByName("Grupo")->SetAsInteger(r.Grupo ? 1 : 2);
    ds.FieldByName("Texto")->SetAsString(r.Texto);
    // A nullptr leaves the field unset, so it reads as null and its value column comes out empty.
    if (r.Valor) ds.FieldByName("Valor")->SetAsString(r.Valor);
    ds.Post();
  }
  String out;
  // The callbacks capture ds by reference and read whatever row the list printer has moved it to.
  const bool impresso = statements::ImprimirListaTextoValor(
      {.Cursor = &ds,
       .Grupo = [&] { return ds.FieldByName("Grupo")->AsInteger() == 1; },
       .Texto = [&] { return ds.FieldByName("Texto")->AsString(); },
       .Valor = [&] { return statements::TextoParaValor(ds.FieldByName("Valor"), "cdsTeste"); },
       .Omitir = omitir,
       .Adiar = adiar,
       .Titulo = [&] { out += "T "; },
       .Separador = [&] { out += "- "; },
       .Linha = [&](bool grupo, const String& texto, const String& valor) {
         out += (grupo ? "G:" : "") + texto + "=" + valor + " ";
       }});
  // Checked for every case: the answer must be true exactly when something was written.
  EXPECT_EQ(impresso, !out.empty());
  return out;
}

TEST(TextValueList, GroupsTitleAndOmission) {
  const struct {
    const char* Caso;
    std::initializer_list<Row> Rows;
    bool Omitir, Adiar;
    const char* Linhas;
  } casos[] = {
      {"the title before the first line, a separator before every later group",
       {{true, "A", nullptr}, {false, "a1", "1.234,56"}, {true, "B", nullptr}, {false, "b1", "-7,00"}}, false, true,
       "T G:A= a1=1.234,56 - G:B= b1=-7,00 "},
      {"two groups in a row: only the second, before its detail",
       {{true, "A", nullptr}, {true, "B", nullptr}, {false, "b1", "2,00"}}, false, true, "T G:B= b1=2,00 "},
      {"a group whose details are all omitted does not print; nor does the title of an all-omitted list",
       {{true, "A", nullptr}, {false, "a1", "0,00"}, {false, "a2", nullptr}}, true, true, ""},
      {"omitted details are skipped, the group waits for the first one that prints",
       {{true, "A", nullptr}, {false, "a1", "0,00"}, {false, "a2", "-1,50"}, {true, "B", nullptr}}, true, true,
       "T G:A= a2=-1,50 "},
      {"without omission a zero and a null print, the null as an empty value",
       {{false, "x", "0,00"}, {false, "y", nullptr}}, false, true, "T x=0,00 y= "},
      {"headings not held back print where they stand, the first without a separator",
       {{true, "A", nullptr}, {true, "B", nullptr}, {false, "b1", "3,00"}}, false, false, "T G:A= - G:B= b1=3,00 "},
      {"a group line keeps its own value", {{true, "A", "10,00"}, {false, "a1", "10,00"}}, false, true,
       "T G:A=10,00 a1=10,00 "},
  };
  // In the case of the waiting group, A is held, a1 is skipped for its 0,00, and a2 brings out the
  // title, then A, then itself. B is held in turn, but the cursor ends before a detail follows, so
  // it leaves no mark.
  for (const auto& c : casos) EXPECT_EQ(Imprimir(c.Rows, c.Omitir, c.Adiar), c.Linhas) << c.Caso;
}

TEST(TextValueList, TextoParaValorReadsOnlyThePtBrForm) {
  TnClientDataSet ds;
  ds.FieldDefs().Add(TFieldDef("Valor", ftString, 30, false));
  ds.CreateDataSet();
  ds.Append();
  TField* f = ds.FieldByName("Valor");
  // The appended row has no value yet, so the field is null and gives no amount instead of
  // raising.
  EXPECT_FALSE(statements::TextoParaValor(f, "cdsQuadro13").has_value());
  for (const auto& [texto, valor] : {std::pair{"1.234,56", 1234.56},
                                     {"-1.234,56", -1234.56},
                                     {"0,00", 0.0},
                                     {"12.345.678,90", 12345678.90},
                                     {"999,5", 999.5},
                                     {" 1.000,00 ", 1000.0}}) {
    // The same field is rewritten for each text. "999,5" shows that one decimal is enough, and "
    // 1.000,00 " that outer spaces are trimmed before the shape is checked.
    f->SetAsString(texto);
    EXPECT_DOUBLE_EQ(statements::TextoParaValor(f, "cdsQuadro13").value(), valor) << texto;
  }
  // Deleting every "." first read "1234.56" as 123456.
  for (const char* texto : {"1234.56", "1.234", "abc", "1,234.56", "12.34,00", "1.2345,00", ".234,00", "1,2,3", "-"}) {
    // The texts break different rules: "1.234" has no comma, "1,234.56" a dot among the decimals,
    // "12.34,00" a group of two digits, ".234,00" nothing before its first dot, "1,2,3" a second
    // comma.
    f->SetAsString(texto);
    try {
      statements::TextoParaValor(f, "cdsQuadro13");
      // Records the failure without leaving the loop, so the remaining texts are still tried.
      ADD_FAILURE() << texto;
    } catch (const Exception& e) {
      EXPECT_NE(String(e.Message()).find("cdsQuadro13"), String::npos) << texto;
    }
  }
}

}  // namespace
