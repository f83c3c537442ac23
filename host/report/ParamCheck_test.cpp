// The checks every report's parameters pass before it runs: kinds, bounds, lists, pairs, and the one line that
// names the parameter.
#include "host/report/ParamCheck.h"

#include <gtest/gtest.h>

namespace {

// Parsed once, on the first call, and shared by the tests below. It has a parameter of each of the
// ten kinds, and their order counts: the pairs expected further down are compared in order and
// follow this list. pDataInicial and pDataFinal carry defaults, which the pair checks fall back
// on.
const ReportLayout& Panel() {
  static const ReportLayout layout = ReportLayout::Parse(R"({"name": "Painel", "params": [
    {"name": "pCodigoEstab", "kind": "text", "range": true},
    {"name": "pDataInicial", "kind": "date", "default": "01/01/2026"},
    {"name": "pDataFinal", "kind": "date", "default": "31/01/2026", "maxMonths": 24},
    {"name": "pCompetInicial", "kind": "date"},
    {"name": "pCompetFinal", "kind": "date", "reportChecksOrder": true},
    {"name": "pLctoIni", "kind": "code", "maxLength": 18},
    {"name": "pLctoFin", "kind": "code", "maxLength": 18},
    {"name": "pDataAnterior", "kind": "date"},
    {"name": "pDataAtual", "kind": "date"},
    {"name": "pQtdeVia", "kind": "integer", "min": 1, "max": 99},
    {"name": "pValor", "kind": "amount"},
    {"name": "pAliquota", "kind": "rate"},
    {"name": "pAliquotas", "kind": "rate", "multi": true},
    {"name": "pSerie", "kind": "code", "letters": true, "maxLength": 3},
    {"name": "pNCM", "kind": "code", "multi": true, "range": true, "dots": true, "maxLength": 10},
    {"name": "pEstado", "kind": "state"},
    {"name": "pEstados", "kind": "state", "multi": true},
    {"name": "pImpostos", "kind": "list", "multi": true, "choices": ["1", "2", "10"]},
    {"name": "pModelo", "kind": "list", "choices": ["1", "2"]},
    {"name": "pDetalhar", "kind": "flag"},
    {"name": "pTitulo", "kind": "text", "maxLength": 20},
    {"name": "pValorImpresso", "kind": "output"}
  ]})",
                                                         "painel.json");
  return layout;
}

// The line of the refusal, "" when the values pass.
String Refusal(const std::vector<String>& given) {
  // Values that pass are thrown away here, and only an EParamError turns into text. Any other
  // exception leaves this function and fails the test that called it instead of passing for a
  // refusal.
  try {
    CheckRunParams(Panel(), given);
    return "";
  } catch (const EParamError& e) {
    return e.Message();
  }
}

// The cases expect the whole line, so the wording, the name and the quoted value are all pinned.
// pQtdeVia allows 1 to 99: 0 and 100000 fail as out of range, while abc fails as no integer at
// all. The escape byte in pTitulo must come back as the four visible characters \x1B, not as the
// raw byte.
TEST(ParamCheck, EachKindRefusesWhatItCannotHoldNamingTheParameter) {
  const struct {
    String Given, Line;
  } cases[] = {
      {"pQtdeVia=100000", "parameter pQtdeVia: \"100000\" is not a whole number from 1 to 99"},
      {"pQtdeVia=0", "parameter pQtdeVia: \"0\" is not a whole number from 1 to 99"},
      {"pQtdeVia=abc", "parameter pQtdeVia: \"abc\" is not an integer"},
      {"pValor=1e308", "parameter pValor: \"1e308\" is not an amount from 0,00 to below 10.000.000.000.000,00"},
      {"pValor=-5", "parameter pValor: \"-5\" is not an amount from 0,00 to below 10.000.000.000.000,00"},
      {"pValor=12.50", "parameter pValor: \"12.50\" is not an amount (such as 1234,56)"},
      {"pAliquota=101", "parameter pAliquota: \"101\" is not a rate from 0,00 to 100,00"},
      {"pAliquota=abc", "parameter pAliquota: \"abc\" is not a rate (a percentage such as 12 or 12,5)"},
      {"pAliquotas=12;150", "parameter pAliquotas: \"12;150\" is not a list of rates from 0 to 100 (7.5;12)"},
      {"pDataInicial=31/02/2026", "parameter pDataInicial: \"31/02/2026\" is not a date (dd/mm/yyyy)"},
      {"pDataInicial=01/01/0001", "parameter pDataInicial: \"01/01/0001\" is outside the years 1900 to 2100"},
      {"pSerie=A-1", "parameter pSerie: \"A-1\" is not a code (letters and digits, up to 3)"},
      {"pLctoIni=" + String(25, '9'),
       "parameter pLctoIni: \"9999999999999999999999999\" is not a code (digits, up to 18)"},
      {"pNCM=7209.16.00;8471-8473;abc",
       "parameter pNCM: \"7209.16.00;8471-8473;abc\" is not a list of codes (digits and dots, up to 10 a code; "
       "ranges as 5-9)"},
      {"pEstado=ZZ", "parameter pEstado: \"ZZ\" is not a state (SP, MG...)"},
      {"pEstados=SP;XX", "parameter pEstados: \"SP;XX\" is not a list of states (SP;MG)"},
      {"pImpostos=1;abc", "parameter pImpostos: \"1;abc\" holds \"abc\", which is not one of its choices"},
      {"pModelo=3", "parameter pModelo: \"3\" is not one of its choices"},
      {"pModelo=1;2", "parameter pModelo: \"1;2\" takes one choice"},
      {"pDetalhar=2", "parameter pDetalhar: \"2\" is not a flag (0 or 1)"},
      {"pTitulo=" + String(21, 'x'), "parameter pTitulo: \"xxxxxxxxxxxxxxxxxxxxx\" is longer than 20 characters"},
      {"pTitulo=a\x1B[2Jb", "parameter pTitulo: \"a\\x1B[2Jb\" holds control characters"},
      {"pValorImpresso=x", "parameter pValorImpresso: \"x\" is printed by the report: it takes no value"},
      {"pCodigoEstab=1,x",
       "parameter pCodigoEstab: \"1,x\" is not a list of codes and ranges (1,3,5-9; up to 9 digits a code)"},
      {"pNada=1", "unknown parameter pNada for report Painel"},
      {"semigual", "-p needs NAME=VALUE, got \"semigual\""},
  };
  // The value goes in alone, in a list of one, so no refusal can come from another given value;
  // the text after << tells which case failed.
  for (const auto& c : cases) EXPECT_EQ(Refusal({c.Given}), c.Line) << c.Given;
}

// Some of these sit right on a limit: pLctoIni has 18 digits of 18 allowed, and 7209.16.00 takes
// 10 characters of 10 with its dots. Others pin leniency: small letters in a state, a comma
// between states, stray semicolons around a list, a semicolon inside free text. An empty value
// passes even for pValorImpresso, which refuses x above.
TEST(ParamCheck, WhatAPersonTypesPasses) {
  const char* const good[] = {"pQtdeVia=2",
                              "pValor=1234,56",
                              "pValor=0",
                              "pAliquota=12,5",
                              "pAliquotas=7.5;12",
                              "pSerie=U1",
                              "pNCM=7209.16.00",
                              "pEstado=sp",
                              "pEstados=SP,MG",
                              "pImpostos=1;10",
                              "pImpostos=;1;2;",
                              "pModelo=2",
                              "pDetalhar=1",
                              "pTitulo=Livro d'Água; 2026",
                              "pLctoIni=123456789012345678",
                              "pCodigoEstab=1,3,5-9",
                              "pDataInicial=",
                              "pValorImpresso="};
  for (const char* g : good) EXPECT_EQ(Refusal({g}), "") << g;
}

TEST(ParamCheck, TheReportGetsListsJoinedBySemicolonsAndStatesInCapitals) {
  // The result holds the cleaned values in the order given. "sp, mg" loses its blank, turns its
  // comma into a semicolon and goes to capitals; "1,10" changes only its separator.
  const std::vector<GivenParam> given =
      CheckRunParams(Panel(), {"pEstados=sp, mg", "pImpostos=1,10", "pEstado=rj", "pCodigoEstab=1,3"});
  // ASSERT rather than EXPECT: with fewer than four values the indexing below would run past the
  // end of the vector.
  ASSERT_EQ(given.size(), 4u);
  EXPECT_EQ(given[0].Value, "SP;MG");
  EXPECT_EQ(given[1].Value, "1;10");
  EXPECT_EQ(given[2].Value, "RJ");
  EXPECT_EQ(given[3].Value, "1,3");  // a range list goes to the list filter as given
}

TEST(ParamCheck, ListsAndValuesHaveABoundAndAreQuotedCut) {
  String items;
  // i % 7 + 1 runs through 1 to 7 over and over, so the codes are valid by themselves and only
  // their count can be refused: 50000 items in 99999 characters.
  for (int i = 0; i < 50000; ++i) items += (i ? ";" : "") + IntToStr(i % 7 + 1);
  EXPECT_EQ(Refusal({"pCodigoEstab=" + items}).rfind("parameter pCodigoEstab: \"1;2;3;4;5;6;7;1;2;", 0), 0u);
  EXPECT_NE(Refusal({"pCodigoEstab=" + items}).find("has 50000 items, more than 1000"), String::npos);
  const String huge = Refusal({"pTitulo=" + String(100000, 'x')});
  // The value has 100000 characters and the message must stay under 120, so the quotation has to
  // be cut; the next check keeps it on one line.
  EXPECT_LT(huge.size(), 120u) << huge;
  EXPECT_EQ(huge.find('\n'), String::npos);
  // A list of choices holds each at most once, a list of states each state: more items are the same over again.
  EXPECT_EQ(Refusal({"pImpostos=1;2;10;1"}), "parameter pImpostos: \"1;2;10;1\" has 4 items, more than 3");
  String states;
  for (int i = 0; i < 29; ++i) states += (i ? ";" : "") + String("SP");
  // One item over the limit of 28. SP is a valid state, so the count alone is at fault.
  EXPECT_NE(Refusal({"pEstados=" + states}).find("has 29 items, more than 28"), String::npos);
  EXPECT_EQ(Refusal({"pImpostos=1;2;10", "pEstados=SP;MG;RJ"}), "");
  // A list is quoted whole, cut at its length, never at its first separator.
  EXPECT_EQ(Refusal({"pImpostos=1;2;abc"}),
            "parameter pImpostos: \"1;2;abc\" holds \"abc\", which is not one of its choices");
}

TEST(ParamCheck, PairsAreInOrderAndWithinWhatTheReportPrints) {
  EXPECT_EQ(Refusal({"pDataInicial=01/02/2026", "pDataFinal=01/01/2026"}),
            "parameter pDataFinal: \"01/01/2026\" is before pDataInicial \"01/02/2026\"");
  // Against the panel's default when only one of them is given.
  EXPECT_EQ(Refusal({"pDataInicial=01/03/2026"}),
            "parameter pDataFinal: \"31/01/2026\" is before pDataInicial \"01/03/2026\"");
  EXPECT_EQ(Refusal({"pDataAnterior=01/03/2026", "pDataAtual=01/02/2026"}),
            "parameter pDataAtual: \"01/02/2026\" is before pDataAnterior \"01/03/2026\"");
  EXPECT_EQ(Refusal({"pLctoIni=200", "pLctoFin=100"}), "parameter pLctoFin: \"100\" is before pLctoIni \"200\"");
  // The report refuses this one with a message of its own.
  EXPECT_EQ(Refusal({"pCompetInicial=01/02/2026", "pCompetFinal=01/01/2026"}), "");
  // The limit of 24 months counts both end months: 01/01/2024 to 31/12/2025 fills them exactly and
  // passes, and one day more, 01/01/2026, is refused just below.
  EXPECT_EQ(Refusal({"pDataInicial=01/01/2024", "pDataFinal=31/12/2025"}), "");
  EXPECT_EQ(Refusal({"pDataInicial=01/01/2024", "pDataFinal=01/01/2026"}),
            "parameter pDataFinal: \"01/01/2026\" is more than 24 months from pDataInicial \"01/01/2024\", more than "
            "the report prints at once");
  // reportChecksOrder lifts the order check only. This pair sets no maxMonths, yet January 2026 to
  // December 2100 is 900 months and still meets a limit of 120.
  EXPECT_NE(Refusal({"pCompetInicial=01/01/2026", "pCompetFinal=31/12/2100"}).find("more than 120 months"),
            String::npos);
  // pCompetFinal is not given and has no default, so there is nothing to compare the start with.
  EXPECT_EQ(Refusal({"pCompetInicial=01/01/2026"}), "");
}

TEST(ParamCheck, PairsAreFoundByTheirNames) {
  std::vector<std::pair<String, String>> found;
  for (const ParamPair& p : ParamPairs(Panel())) found.emplace_back(p.Start->Name, p.End->Name);
  // Three ways of naming the two ends are covered: Inicial with Final, Ini with Fin, Anterior with
  // Atual. A parameter without a partner, such as pSerie, must not turn up.
  const std::vector<std::pair<String, String>> expected = {{"pDataInicial", "pDataFinal"},
                                                           {"pCompetInicial", "pCompetFinal"},
                                                           {"pLctoIni", "pLctoFin"},
                                                           {"pDataAnterior", "pDataAtual"}};
  EXPECT_EQ(found, expected);
}

TEST(ParamCheck, ALayoutWithBoundsThatContradictIsRefused) {
  EXPECT_THROW(ReportLayout::Parse(R"({"params": [{"name": "p", "kind": "integer", "min": 5, "max": 1}]})", "x.json"),
               ELayoutError);
  // decimal is not among the names ParamKindFromName knows, so an unknown kind stops the parse too
  // instead of falling back to text.
  EXPECT_THROW(ReportLayout::Parse(R"({"params": [{"name": "p", "kind": "decimal"}]})", "x.json"), ELayoutError);
}

}  // namespace
