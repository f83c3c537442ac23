// Issued document list: the gaps of each species, series and subseries over the exits, the coupons cancelled in
// CF-e exits and the entries the establishment issued; overlapping rows, the number bounds at a group's edges, an
// outlier number, the pieces of a long list and the parameter checks.
#include <algorithm>
#include <vector>

#include "reports/conference/common/testing/ConferenceFixture.h"

namespace {

using conferencetest::Lista;
using conferencetest::ListingRun;
using conferencetest::Values;

class IssuedDocumentList : public conferencetest::ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "BETA COMERCIO LTDA", "SP", 1, "11222333000181", "110042490114");
  }
  // An exit of establishment 1 covering first..last.
  void Saida(int first, int last, const char* especie = "NFE", const char* serie = "1", const char* data = "2026-01-10",
             int estab = 1) {
    Documento({.Lado = "SAI",
               .Chave = ++FChave,
               .Estab = estab,
               .Pessoa = 20,
               .Data = data,
               .Numero = first,
               .NumeroFinal = last,
               .Especie = especie,
               .Serie = serie});
  }
  // An entry of establishment 1 issued by the establishment itself ("P") or by the party ("T").
  void Entrada(int numero, const char* emitente, const char* serie = "1") {
    Documento({.Lado = "ENT",
               .Chave = ++FChave,
               .Estab = 1,
               .Pessoa = 20,
               .Data = "2026-01-12",
               .Numero = numero,
               .Serie = serie});
    Exec("update LCTOFISENT set EMITENTENF = :e where CHAVELCTOFISENT = :k", {emitente, FChave});
  }
  // A coupon range cancelled within the last exit.
  void Cancelado(int first, int last) {
    Exec(
        "insert into LCTOFISSAICFECANC (CODIGOEMPRESA, CHAVELCTOFISSAI, NUMERONF, NUMERONFFINAL) values (1, :k, :n, "
        ":f)",
        {FChave, first, last});
  }
  std::unique_ptr<ListingRun> Run(Values values = {}) {
    values.insert(
        values.begin(),
        {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}});
    return Print("IssuedDocumentList", values);
  }
  static Lista Grupos(const ListingRun& r) {
    return r.Linhas(11, {"R1", "REspecie", "RSerie", "RSubSerie", "RNotaIniFin", "RNotas"});
  }
  int64_t FChave = 0;
};

TEST_P(IssuedDocumentList, GapsOfEachGroup) {
  const struct {
    const char* Caso;
    std::vector<std::pair<int, int>> Linhas;
    Values Limites;
    Lista Esperado;  // span|missing numbers, one line per piece
  } casos[] = {
      {"gap", {{1, 5}, {8, 10}}, {}, {"000001 até 000010|000006 000007 "}},
      {"no gap", {{1, 5}, {6, 10}}, {}, {}},
      {"no gap inside the bounds", {{1, 5}, {6, 10}}, {{"pNumeroDocIni", "1"}, {"pNumeroDocFim", "10"}}, {}},
      {"a single row", {{4, 4}}, {}, {}},
      {"a row inside an earlier one", {{1, 10}, {5, 5}, {12, 12}}, {}, {"000001 até 000012|000011 "}},
      {"rows given out of order", {{8, 9}, {1, 3}}, {}, {"000001 até 000009|000004 000005 000006 000007 "}},
      {"the first bound before the group",
       {{3, 4}, {6, 7}},
       {{"pNumeroDocIni", "1"}},
       {"000001 até 000007|000001 000002 000005 "}},
      {"both bounds around a group without a gap",
       {{3, 5}, {6, 8}},
       {{"pNumeroDocIni", "2"}, {"pNumeroDocFim", "9"}},
       {"000002 até 000009|000002 000009 "}},
      {"the bounds cut rows out",
       {{1, 2}, {5, 6}, {20, 30}},
       {{"pNumeroDocIni", "5"}, {"pNumeroDocFim", "20"}},
       {"000005 até 000030|000007 000008 000009 000010 000011 000012 000013 000014 000015 000016 000017 000018 "
        "000019 "}},
      {"an outlier number", {{1, 5}, {999999999, 999999999}}, {}, {"000001 até 999999999|000006 até 999999998 "}},
      {"a long gap and an outlier",
       {{1, 1}, {3, 3}, {5000, 5000}},
       {},
       {"000001 até 005000|000002 000004 até 004999 "}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Exec("delete from LCTOFISSAI");
    for (const auto& [de, ate] : c.Linhas) Saida(de, ate);
    Lista esperado;
    for (const String& e : c.Esperado) esperado.push_back("|NFE|1||" + e);
    EXPECT_EQ(Grupos(*Run(c.Limites)), esperado);
  }
}

TEST_P(IssuedDocumentList, GroupsAndTheirSources) {
  Saida(1, 2, "NFE", "1");
  Saida(5, 5, "NFE", "1");
  Saida(3, 3, "NFE ", "1");  // blanks around the species: the same group
  Saida(1, 1, "NFE", "2");
  Saida(3, 3, "NFE", "2");
  Saida(10, 10, "CFE", "1");
  Cancelado(11, 12);  // coupons cancelled within an exit are issued numbers
  Saida(14, 14, "CFE", "1");
  Entrada(4, "P");                           // fills serie 1's gap
  Entrada(2, "T");                           // a party's document: not issued here
  Saida(40, 40, "NFE", "2", "2026-02-01");   // outside the period
  Saida(7, 7, "NFE", "2", "2026-01-10", 2);  // another establishment
  auto r = Run();
  EXPECT_EQ(Grupos(*r), (Lista{"|CFE|1||000010 até 000014|000013 ", "|NFE|2||000001 até 000003|000002 "}));
  EXPECT_EQ(r->Paginas(), "P1 8 9 10 11 12 10 11 12");
  EXPECT_EQ(Grupos(*Run({{"pSerie", "2"}})), (Lista{"|NFE|2||000001 até 000003|000002 "}));
  EXPECT_EQ(Grupos(*Run({{"pEspecie", "CFE"}, {"pNumeroDocFim", "16"}})),
            (Lista{"|CFE|1||000010 até 000016|000013 000015 000016 "}));
  // Entries the establishment issued follow the series filter as the exits do.
  Entrada(1, "P", "3");
  Entrada(3, "P", "3");
  EXPECT_EQ(Grupos(*Run({{"pSerie", "3"}})), (Lista{"|NFE|3||000001 até 000003|000002 "}));
}

TEST_P(IssuedDocumentList, LongListsPrintInPiecesAndContinueOnTheNextPage) {
  Saida(1, 1);
  Saida(21, 21);  // 19 missing numbers: 18 in a piece of 126 characters, then one
  EXPECT_EQ(Grupos(*Run()), (Lista{"|NFE|1||000001 até 000021|000002 000003 000004 000005 000006 000007 000008 "
                                   "000009 000010 000011 000012 000013 000014 000015 000016 000017 000018 000019 ",
                                   "|NFE|1||000001 até 000021|000020 "}));
  // A thousand missing numbers print one by one, and the lines past the page's end say they continue.
  Exec("delete from LCTOFISSAI");
  Saida(1, 1);
  Saida(1002, 1002);
  Saida(1, 1, "NFE", "2");
  Saida(3, 3, "NFE", "2");
  auto r = Print(
      "IssuedDocumentList",
      {{"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}},
      "", 30);
  const Lista serie1 = r->Values(11, "RNotas");
  ASSERT_EQ(serie1.size(), 56u + 1u);  // 7000 characters in pieces of 126, then series 2's line
  EXPECT_EQ(serie1[0].substr(0, 14), "000002 000003 ");
  EXPECT_EQ(serie1[55], "000992 000993 000994 000995 000996 000997 000998 000999 001000 001001 ");
  // The lines of the group past its first page say they continue; the next group starts plain.
  const Lista r1 = r->Values(11, "R1");
  const auto primeira = std::find(r1.begin(), r1.end(), "Continuação...");
  ASSERT_NE(primeira, r1.end());
  EXPECT_GT(primeira - r1.begin(), 0);
  EXPECT_TRUE(std::all_of(primeira, r1.begin() + 56, [](const String& s) { return s == "Continuação..."; }));
  EXPECT_EQ(r1.back(), "");
}

TEST_P(IssuedDocumentList, ParameterChecksInTheirOrder) {
  Saida(1, 1);
  Saida(3, 3);
  const struct {
    Values Valores;
    const char* Mensagem;
  } casos[] = {
      {{{"pDataInicial", ""}}, "Data inicial inválida."},
      {{{"pDataInicial", "32/01/2026"}, {"pDataFinal", ""}}, "Data inicial inválida."},
      {{{"pNumeroDocIni", "1;drop"}}, "Número de documento inválido em pNumeroDocIni: '1;drop'."},
      {{{"pNumeroDocFim", "-3"}, {"pDataFinal", ""}}, "Número de documento inválido em pNumeroDocFim: '-3'."},
      {{{"pDataFinal", "00/00/0000"}}, "Data final inválida."},
      {{{"pDataFinal", "31/12/2025"}}, "Data inicial deve ser inferior a data final."},
      {{{"pDataFinal", "01/01/2026"}}, ""},
      {{{"pSerie", "1' or '1'='1"}}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    EXPECT_EQ(conferencetest::Recusa([&] { Run(c.Valores); }), String(c.Mensagem));
  }
  // A quote in a text value is a value like any other: it matches no series.
  EXPECT_EQ(Grupos(*Run({{"pSerie", "1' or '1'='1"}})), Lista{});
}

INSTANTIATE_TEST_SUITE_P(Backends, IssuedDocumentList, ::testing::Values("sqlite", "pg"));

}  // namespace
