// The conference reports' key range and species filters.
#include "reports/conference/common/Conference.h"

#include <gtest/gtest.h>

#include "host/data/ClientDataSet.h"

namespace {

TEST(ConferenceKeys, SixtyFourBitKeysAndRefusedText) {
  // 4294967297 is 2^32 + 1 and would come back as 1 if the key passed through 32 bits. The last
  // value has 18 digits, the longest text accepted.
  const struct {
    const char* Texto;
    int64_t Chave;
  } bons[] = {{"", 0},
              {"  ", 0},
              {"0", 0},
              {"17", 17},
              {" 4294967297 ", 4294967297LL},
              {"900000000000000000", 900000000000000000LL}};
  for (const auto& c : bons) EXPECT_EQ(conference::ChaveLancamento(c.Texto, "pChaveInicial"), c.Chave) << c.Texto;
  // One text for each kind of refusal: a letter, a sign, an exponent, a decimal comma and a number
  // of 19 digits.
  for (const char* mau : {"12a", "-5", "1e9", "1,5", "9999999999999999999"}) {
    SCOPED_TRACE(mau);
    try {
      conference::ChaveLancamento(mau, "pChaveFinal");
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), String("Número de lançamento inválido em pChaveFinal: '") + mau + "'.");
    }
  }
}

TEST(ConferenceKeys, FiltersOfTheRangeAndTheSpecies) {
  EXPECT_EQ(conference::FiltroChaves(0, 0), "");
  EXPECT_EQ(conference::FiltroChaves(5, 0), "CHAVELCTOFIS >=  5 ");
  // The leading space stays when there is no lower bound, as it is part of the second half of the
  // filter.
  EXPECT_EQ(conference::FiltroChaves(0, 4294967297LL), " CHAVELCTOFIS <=  4294967297 ");
  EXPECT_EQ(conference::FiltroChaves(5, 9), "CHAVELCTOFIS >=  5  and CHAVELCTOFIS <=  9 ");
  EXPECT_EQ(conference::Especie("  nfe "), "NFE");
  // The quote inside the species is doubled, so it stays within the literal.
  EXPECT_EQ(conference::FiltroEspecie("N'F"), "Upper(ESPECIENF) =  'N''F' ");
  EXPECT_EQ(conference::DescricaoImposto(13), "Subst. Trib.");
  EXPECT_EQ(conference::DescricaoImposto(-1), "Vr Adicional");
  EXPECT_EQ(conference::DescricaoImposto(3), "");

  // The filters are also run on a real data set, since matching text alone would not show that the
  // cursor can parse them. The range 2 to 4294967297 keeps two of the three keys, its upper bound
  // included, and the species filter finds the one row stored in lower case.
  TnClientDataSetMem ds;
  ds.FieldDefs().Add("CHAVELCTOFIS", ftLargeint);
  ds.FieldDefs().Add("ESPECIENF", ftString, 5);
  ds.CreateDataSet();
  for (int64_t k : {1LL, 5LL, 4294967297LL}) ds.AppendRecord({k, k == 5 ? "nfe" : "NF"});
  ds.SetFilter(conference::FiltroChaves(2, 4294967297LL));
  ds.SetFiltered(true);
  EXPECT_EQ(ds.RecordCount(), 2);
  ds.SetFilter(conference::FiltroEspecie("NFE"));
  EXPECT_EQ(ds.RecordCount(), 1);
}

}  // namespace
