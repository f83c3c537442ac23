// A TrueType face read for the PDF sink: character to glyph, advances and ink boxes, and the subset of the
// glyphs a document used, written as a font program that keeps the glyph ids (unused outlines left empty,
// glyphs past the last used one dropped) so that the page content can name glyphs by their ids.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/rtl/System.h"

class FISHOST_API PdfFont {
 public:
  struct Box {
    int XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    bool Empty = true;  // no outline (a space)
  };

  // Reads a .ttf file; throws std::runtime_error when it is not a TrueType font with outlines.
  explicit PdfFont(const String& path);

  // The file fontconfig picks for a family and weight, as a desktop's font look-up does.
  static String Locate(const String& family, bool bold);

  int UnitsPerEm() const { return FUnitsPerEm; }
  uint16_t Glyph(char32_t c) const;  // 0 (.notdef) when the font has none
  int Advance(uint16_t glyph) const { return FAdvances[glyph < FAdvances.size() ? glyph : FAdvances.size() - 1]; }
  // The advance in whole thousandths of the size, as the document states it.
  int PdfWidth(uint16_t glyph) const {
    return static_cast<int>((Advance(glyph) * 1000L * 2 + FUnitsPerEm) / (2L * FUnitsPerEm));
  }
  const Box& Ink(uint16_t glyph) const;
  const String& PostScriptName() const { return FName; }
  int Ascent() const { return FAscent; }
  int Descent() const { return FDescent; }
  int CapHeight() const { return FCapHeight; }
  Box FontBox() const { return FBox; }

  // Marks a glyph as printed, with the character it stands for (the first one wins).
  void Use(uint16_t glyph, char32_t c) {
    if (glyph >= FUsed.size()) FUsed.resize(glyph + 1u, 0);
    if (!FUsed[glyph]) FUsed[glyph] = c ? c : 0xFFFD;
  }
  // Per glyph id, the character it was printed for; 0 = unused.
  const std::vector<char32_t>& Used() const { return FUsed; }
  bool AnyUsed() const;
  // The font program holding the used glyphs (and the parts of composite ones), glyph ids unchanged, with a
  // Unicode character map of the given characters (for readers that find glyphs through it).
  std::string Subset(const std::vector<char32_t>& mapped = {}) const;

 private:
  struct Table {
    uint32_t Offset = 0, Length = 0;
  };
  Table Find(const char* tag) const;
  uint32_t GlyphOffset(uint16_t g) const;
  uint32_t GlyphLength(uint16_t g) const;

  std::string FData;
  std::vector<std::pair<uint32_t, Table>> FTables;
  int FUnitsPerEm = 1000;
  int FNumGlyphs = 0;
  bool FLongLoca = false;
  int FAscent = 0, FDescent = 0, FCapHeight = 0;
  Box FBox;
  String FName;
  std::vector<uint16_t> FBmp;                             // BMP character -> glyph
  std::vector<std::pair<char32_t, uint16_t>> FAstral;     // beyond the BMP, sorted
  std::vector<uint16_t> FAdvances;                        // per glyph, font units
  mutable std::vector<Box> FInk;                          // per glyph, read on first use
  mutable std::vector<bool> FInkRead;
  std::vector<char32_t> FUsed;
};
