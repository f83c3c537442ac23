// The origin keys of generated postings decoded, the tax captions and the existence mark.
#include "reports/conference/common/Postings.h"

#include <gtest/gtest.h>

namespace {

// Each row gives a key, the mode and the three decoded parts. In conference mode the last four
// digits are the appended number and stay out of the document key, so "DP0000200000000555020012"
// gives document 555-02 and number 12. Without that mode the number is cut from the key itself, as
// 5501 from note 555, instalment 01. The last two rows cover a non-numeric key and one shorter
// than its type.
TEST(ConferencePostings, OriginKeysDecoded) {
  const struct {
    const char* Chave;
    bool Conferencia;
    const char* Tipo;
    const char* Documento;
    const char* Numero;
  } casos[] = {
      {"ME0000000123", false, "ME", "123", "123"},
      {"MS00000001230007", true, "MS", "123", "7"},
      {"RE0000000042", false, "RE", "42", "42"},
      {"MOVDV0000000099", false, "DV", "", "99"},
      {"DR000000055501", false, "DR", "555-01", "5501"},
      {"DP000020000000055502", false, "DP", "555-02", "5502"},
      {"DP0000200000000555020012", true, "DP", "555-02", "12"},
      {"MEabc", false, "ME", "0", "0"},
      {"M", false, "M", "0", "0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Chave);
    const auto o = conference::DecodificarOrigem(c.Chave, c.Conferencia);
    EXPECT_EQ(o.Tipo, String(c.Tipo));
    EXPECT_EQ(o.Documento, String(c.Documento));
    EXPECT_EQ(o.Numero, String(c.Numero));
  }
}

// The caption depends on characters 4 and 5 alone, so text after them is ignored and non-digits
// there give "". Code 34 needs the lalur flag, and in conference mode the mark is the number
// whatever the existence flag says.
TEST(ConferencePostings, TaxCaptionsAndMarks) {
  EXPECT_EQ(conference::GetDescrImposto("IMP01...", "Subst Trib", false), String("ICMS"));
  EXPECT_EQ(conference::GetDescrImposto("IMP13", "Subst Tribut", true), String("Subst Tribut"));
  EXPECT_EQ(conference::GetDescrImposto("IMP34", "", false), String(""));
  EXPECT_EQ(conference::GetDescrImposto("IMP34", "", true), String("LALUR"));
  EXPECT_EQ(conference::GetDescrImposto("IMPxx", "", true), String(""));
  EXPECT_EQ(conference::MarcaExistencia(false, "7", true), String("Sim"));
  EXPECT_EQ(conference::MarcaExistencia(false, "7", false), String("Não"));
  EXPECT_EQ(conference::MarcaExistencia(true, "7", false), String("7"));
}

}  // namespace
