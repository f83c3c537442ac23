/*
 * Finds a font file through fontconfig, reads its TrueType tables, and writes a smaller font with
 * the glyphs in use, the parts they are built of and .notdef. The constructor loads the whole file
 * into FData, checks the tables and builds the character map; the look-ups and Subset then read
 * the same big-endian bytes by table offset, through U16, which raises when a read would pass the
 * end. Subset takes its glyphs from FUsed, which is indexed by glyph number and must be filled
 * before the call.
 */
#include "host/report/PdfFont.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

uint16_t U16(const std::string& d, size_t at) {
  if (at + 2 > d.size()) throw std::runtime_error("font file cut short");
  return static_cast<uint16_t>(static_cast<unsigned char>(d[at]) << 8 | static_cast<unsigned char>(d[at + 1]));
}
int16_t S16(const std::string& d, size_t at) { return static_cast<int16_t>(U16(d, at)); }
uint32_t U32(const std::string& d, size_t at) { return uint32_t{U16(d, at)} << 16 | U16(d, at + 2); }
uint32_t Tag(const char* t) {
  return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 | uint8_t(t[3]);
}

void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v >> 8);
  s[at + 1] = static_cast<char>(v & 0xFF);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  Put16(s, at, static_cast<uint16_t>(v >> 16));
  Put16(s, at + 2, static_cast<uint16_t>(v & 0xFFFF));
}
void Append16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v >> 8));
  s.push_back(static_cast<char>(v & 0xFF));
}
void Append32(std::string& s, uint32_t v) {
  Append16(s, static_cast<uint16_t>(v >> 16));
  Append16(s, static_cast<uint16_t>(v & 0xFFFF));
}

uint32_t CheckSum(const std::string& s, size_t from, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i < length; i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k)
      word = word << 8 | (i + k < length ? static_cast<unsigned char>(s[from + i + k]) : 0u);
    sum += word;
  }
  return sum;
}

}  // namespace

String PdfFont::Locate(const String& family, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must run before FcFontMatch. The match is the nearest font installed, so an
  // unknown family usually gives another face, not an error.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  String file;
  FcChar8* name = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch) file = reinterpret_cast<char*>(name);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  if (file.empty()) throw std::runtime_error("no font found for " + family);
  return file;
}

PdfFont::PdfFont(const String& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read font " + path);
  std::stringstream buf;
  buf << in.rdbuf();
  FData = buf.str();
  const std::string& d = FData;
  const uint32_t version = U32(d, 0);
  // Fonts with CFF outlines start with another tag and stop here, since Subset works on glyf and
  // loca.
  if (version != 0x00010000 && version != Tag("true"))
    throw std::runtime_error("not a TrueType font with outlines: " + path);
  const int numTables = U16(d, 4);
  for (int i = 0; i < numTables; ++i) {
    const size_t r = 12 + 16 * static_cast<size_t>(i);
    Table t{U32(d, r + 8), U32(d, r + 12)};
    // Added in 64 bits: two large 32-bit values could wrap and look as if they fit.
    if (uint64_t{t.Offset} + t.Length > d.size()) throw std::runtime_error("font table outside the file: " + path);
    FTables.push_back({U32(d, r), t});
  }
  for (const char* need : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cmap"})
    if (!Find(need).Length) throw std::runtime_error(String("font without ") + need + ": " + path);

  const Table head = Find("head");
  FUnitsPerEm = U16(d, head.Offset + 18);
  FBox = {S16(d, head.Offset + 36), S16(d, head.Offset + 38), S16(d, head.Offset + 40), S16(d, head.Offset + 42),
          false};
  FLongLoca = S16(d, head.Offset + 50) != 0;
  FNumGlyphs = U16(d, Find("maxp").Offset + 4);
  const Table hhea = Find("hhea");
  FAscent = S16(d, hhea.Offset + 4);
  FDescent = S16(d, hhea.Offset + 6);
  FCapHeight = FAscent;
  // Capital height sits at byte 88 of OS/2 from version 2 on; with an older or shorter table the
  // ascent stands in.
  if (const Table os2 = Find("OS/2"); os2.Length >= 90 && U16(d, os2.Offset) >= 2) FCapHeight = S16(d, os2.Offset + 88);

  // Only the first numMetrics glyphs have an advance of their own, and later ones repeat the last:
  // with 3 metrics, glyph 5 takes the advance of glyph 2.
  const int numMetrics = std::max(1, static_cast<int>(U16(d, hhea.Offset + 34)));
  const Table hmtx = Find("hmtx");
  FAdvances.resize(std::max(1, FNumGlyphs));
  for (int g = 0; g < FNumGlyphs; ++g)
    FAdvances[g] = g < numMetrics ? U16(d, hmtx.Offset + 4 * static_cast<size_t>(g)) : FAdvances[numMetrics - 1];
  FInk.resize(FAdvances.size());
  FInkRead.resize(FAdvances.size());

  // The character map: a Windows Unicode one, full repertoire first.
  const Table cmap = Find("cmap");
  size_t best = 0;
  int bestRank = 0;
  for (int i = 0, n = U16(d, cmap.Offset + 2); i < n; ++i) {
    const size_t r = cmap.Offset + 4 + 8 * static_cast<size_t>(i);
    const int platform = U16(d, r), encoding = U16(d, r + 2);
    const size_t sub = cmap.Offset + U32(d, r + 4);
    const int format = U16(d, sub);
    // Format 12 reaches characters above 0xFFFF, so it beats format 4. The comparison with
    // bestRank is strict, so the first of equal rank stays.
    int rank = 0;
    if (format == 12 && (platform == 3 || platform == 0)) rank = 3;
    else if (format == 4 && platform == 3 && encoding == 1) rank = 2;
    else if (format == 4 && platform == 0) rank = 1;
    if (rank > bestRank) bestRank = rank, best = sub;
  }
  if (!bestRank) throw std::runtime_error("font without a Unicode character map: " + path);
  FBmp.assign(0x10000, 0);
  if (U16(d, best) == 4) {
    const int segs = U16(d, best + 6) / 2;
    // Four parallel arrays of segs entries, with 2 padding bytes after the ends: for 3 segments
    // they start at 14, 22, 28 and 34 from the subtable.
    const size_t ends = best + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs, ranges = deltas + 2 * segs;
    for (int s = 0; s < segs; ++s) {
      const uint32_t end = U16(d, ends + 2 * s), start = U16(d, starts + 2 * s);
      const uint16_t delta = U16(d, deltas + 2 * s), range = U16(d, ranges + 2 * s);
      for (uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
        uint16_t g = 0;
        if (!range) {
          // The sum wraps at 16 bits, which is how a delta goes down: 0x41 plus 0xFFE3 gives glyph
          // 36.
          g = static_cast<uint16_t>(c + delta);
        } else {
          const size_t at = ranges + 2 * s + range + 2 * (c - start);
          g = U16(d, at);
          if (g) g = static_cast<uint16_t>(g + delta);
        }
        FBmp[c] = g < FNumGlyphs ? g : 0;
      }
    }
  } else {
    const uint32_t groups = U32(d, best + 12);
    for (uint32_t i = 0; i < groups; ++i) {
      const size_t r = best + 16 + 12 * size_t{i};
      // The end is cut to the last Unicode character, so a damaged group cannot loop over billions
      // of codes.
      const uint32_t start = U32(d, r), end = std::min<uint32_t>(U32(d, r + 4), 0x10FFFF), first = U32(d, r + 8);
      for (uint32_t c = start; c <= end; ++c) {
        const uint32_t g = first + (c - start);
        if (g >= static_cast<uint32_t>(FNumGlyphs)) break;
        if (c < 0x10000) FBmp[c] = static_cast<uint16_t>(g);
        else FAstral.push_back({c, static_cast<uint16_t>(g)});
      }
    }
    std::sort(FAstral.begin(), FAstral.end());
  }

  // The PostScript name, for the document's font entries.
  if (const Table name = Find("name"); name.Length) {
    const size_t strings = name.Offset + U16(d, name.Offset + 4);
    for (int i = 0, n = U16(d, name.Offset + 2); i < n && FName.empty(); ++i) {
      const size_t r = name.Offset + 6 + 12 * static_cast<size_t>(i);
      if (U16(d, r + 6) != 6) continue;
      const int platform = U16(d, r), len = U16(d, r + 8);
      const size_t at = strings + U16(d, r + 10);
      if (at + len > d.size()) continue;
      String s;
      // Platforms 0 and 3 store two bytes a character; taking the low byte, from index 1 in steps
      // of 2, is enough for a PostScript name, which is plain ASCII.
      for (int k = platform == 3 || platform == 0 ? 1 : 0; k < len; k += platform == 3 || platform == 0 ? 2 : 1) s += d[at + k];
      FName = s;
    }
  }
  // A name is a PDF name: keep it to plain letters, digits and dashes.
  FName.erase(std::remove_if(FName.begin(), FName.end(),
                             [](char c) { return !(std::isalnum(static_cast<unsigned char>(c)) || c == '-'); }),
              FName.end());
  if (FName.empty()) FName = "Font";
}

PdfFont::Table PdfFont::Find(const char* tag) const {
  const uint32_t t = Tag(tag);
  for (const auto& [k, v] : FTables)
    if (k == t) return v;
  return {};
}

uint16_t PdfFont::Glyph(char32_t c) const {
  if (c < 0x10000) return FBmp[c];
  auto it = std::lower_bound(FAstral.begin(), FAstral.end(), std::pair<char32_t, uint16_t>{c, 0});
  return it != FAstral.end() && it->first == c ? it->second : 0;
}

// Entry g of loca is where glyph g starts and entry g + 1 where it ends. Short entries hold half
// the offset, so 0x0123 means 0x0246.
uint32_t PdfFont::GlyphOffset(uint16_t g) const {
  const Table loca = Find("loca");
  return FLongLoca ? U32(FData, loca.Offset + 4 * size_t{g}) : 2u * U16(FData, loca.Offset + 2 * size_t{g});
}

uint32_t PdfFont::GlyphLength(uint16_t g) const {
  const uint32_t a = GlyphOffset(g), b = GlyphOffset(static_cast<uint16_t>(g + 1));
  // Equal offsets mean a glyph without outline, such as a space; offsets that run backwards also
  // give 0 instead of a huge unsigned length.
  return b > a ? b - a : 0;
}

// Reads a box on first request and keeps it. A glyph number past the end is taken as 0, and a
// glyph shorter than the 10-byte header keeps its initial box.
const PdfFont::Box& PdfFont::Ink(uint16_t glyph) const {
  if (glyph >= FInk.size()) glyph = 0;
  if (!FInkRead[glyph]) {
    FInkRead[glyph] = true;
    if (GlyphLength(glyph) >= 10) {
      const size_t at = Find("glyf").Offset + GlyphOffset(glyph);
      FInk[glyph] = {S16(FData, at + 2), S16(FData, at + 4), S16(FData, at + 6), S16(FData, at + 8), false};
    }
  }
  return FInk[glyph];
}

bool PdfFont::AnyUsed() const {
  return std::any_of(FUsed.begin(), FUsed.end(), [](char32_t c) { return c != 0; });
}

// Glyph numbers do not change: a dropped glyph below the last kept one stays in the tables with
// length 0, so numbers already used for text still hold. With mapped empty the font gets no cmap.
std::string PdfFont::Subset(const std::vector<char32_t>& mapped) const {
  const std::string& d = FData;
  const size_t glyf = Find("glyf").Offset;
  // The used glyphs and, through composite glyphs, the glyphs they are built of. .notdef always stays.
  std::vector<bool> keep(FNumGlyphs, false);
  std::vector<uint16_t> todo{0};
  for (size_t g = 0; g < FUsed.size() && g < keep.size(); ++g)
    if (FUsed[g]) todo.push_back(static_cast<uint16_t>(g));
  // The keep test ends the loop even when composites refer to each other, and a glyph reached
  // twice is read once.
  while (!todo.empty()) {
    const uint16_t g = todo.back();
    todo.pop_back();
    if (g >= keep.size() || keep[g]) continue;
    keep[g] = true;
    if (GlyphLength(g) < 10 || S16(d, glyf + GlyphOffset(g)) >= 0) continue;
    size_t at = glyf + GlyphOffset(g) + 10;
    for (uint16_t flags = 0x20; flags & 0x20;) {
      flags = U16(d, at);
      todo.push_back(U16(d, at + 2));
      // Flags and glyph number take 4 bytes, the arguments 2 or 4, then a scale of 0, 2, 4 or 8.
      // Flags 0x21 mean an 8-byte record with another one after it.
      at += 4 + ((flags & 1) ? 4 : 2);
      if (flags & 0x8) at += 2;
      else if (flags & 0x40) at += 4;
      else if (flags & 0x80) at += 8;
    }
  }
  int count = 1;
  for (int g = 0; g < FNumGlyphs; ++g)
    if (keep[g]) count = g + 1;

  std::string newGlyf, newLoca;
  for (int g = 0; g < count; ++g) {
    // The offset is written before the glyph, so a dropped one shares its offset with the next and
    // has length 0; the entry after the loop closes the last glyph.
    const uint32_t at = static_cast<uint32_t>(newGlyf.size());
    if (FLongLoca) Append32(newLoca, at);
    else Append16(newLoca, static_cast<uint16_t>(at / 2));
    if (keep[g]) {
      newGlyf.append(d, glyf + GlyphOffset(static_cast<uint16_t>(g)), GlyphLength(static_cast<uint16_t>(g)));
      while (newGlyf.size() % 4) newGlyf.push_back('\0');
    }
  }
  if (FLongLoca) Append32(newLoca, static_cast<uint32_t>(newGlyf.size()));
  else Append16(newLoca, static_cast<uint16_t>(newGlyf.size() / 2));
  // Short entries hold half offsets up to 0xFFFF, so the largest is 131070; once the data reaches
  // 0x20000, or 131072, the closing entry has wrapped and the result must be dropped.
  if (!FLongLoca && newGlyf.size() >= 0x20000) throw std::runtime_error("font subset too large for short offsets");

  // Metrics: one advance per kept glyph.
  const Table hhea = Find("hhea"), hmtx = Find("hmtx");
  const int numMetrics = std::max(1, static_cast<int>(U16(d, hhea.Offset + 34)));
  std::string newHmtx;
  for (int g = 0; g < count; ++g) {
    const int m = std::min(g, numMetrics - 1);
    Append16(newHmtx, U16(d, hmtx.Offset + 4 * static_cast<size_t>(m)));
    // After the full 4-byte records come bare 2-byte side bearings: with 3 metrics, that of glyph
    // 5 lies at 12 + 4 = 16.
    const size_t lsb = g < numMetrics ? hmtx.Offset + 4 * static_cast<size_t>(g) + 2
                                      : hmtx.Offset + 4 * static_cast<size_t>(numMetrics) + 2 * static_cast<size_t>(g - numMetrics);
    Append16(newHmtx, lsb + 2 <= hmtx.Offset + hmtx.Length ? U16(d, lsb) : 0);
  }
  std::string newHhea = d.substr(hhea.Offset, hhea.Length);
  Put16(newHhea, 34, static_cast<uint16_t>(count));
  const Table maxp = Find("maxp");
  std::string newMaxp = d.substr(maxp.Offset, maxp.Length);
  Put16(newMaxp, 4, static_cast<uint16_t>(count));
  const Table head = Find("head");
  std::string newHead = d.substr(head.Offset, head.Length);
  Put32(newHead, 8, 0);  // checkSumAdjustment, set below

  std::map<uint32_t, std::string> tables;  // sorted by tag, as the directory must be
  tables[Tag("head")] = newHead;
  tables[Tag("hhea")] = newHhea;
  tables[Tag("maxp")] = newMaxp;
  tables[Tag("hmtx")] = newHmtx;
  tables[Tag("loca")] = newLoca;
  tables[Tag("glyf")] = newGlyf;
  if (!mapped.empty()) {
    // Format 4, a segment per character, in the Windows Unicode encoding.
    std::vector<char32_t> chars;
    // Characters from 0xFFFF up are left out: the subtable is 16-bit and 0xFFFF is its closing
    // segment.
    for (char32_t ch : mapped)
      if (ch < 0xFFFF && Glyph(ch)) chars.push_back(ch);
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    const uint16_t segs = static_cast<uint16_t>(chars.size() + 1);
    std::string sub;
    Append16(sub, 4);
    Append16(sub, static_cast<uint16_t>(16 + 8 * segs));
    Append16(sub, 0);
    Append16(sub, static_cast<uint16_t>(2 * segs));
    // Search hints from the largest power of two not above segs: 3 segments give 4, 1 and 2.
    uint16_t pow = 1, log = 0;
    while (pow * 2 <= segs) pow *= 2, ++log;
    Append16(sub, static_cast<uint16_t>(2 * pow));
    Append16(sub, log);
    Append16(sub, static_cast<uint16_t>(2 * segs - 2 * pow));
    for (char32_t ch : chars) Append16(sub, static_cast<uint16_t>(ch));
    Append16(sub, 0xFFFF);
    Append16(sub, 0);
    for (char32_t ch : chars) Append16(sub, static_cast<uint16_t>(ch));
    Append16(sub, 0xFFFF);
    // The delta leads from character to glyph modulo 65536: glyph 36 for 0x41 is stored as 0xFFE3.
    // The closing segment's 1 takes 0xFFFF to glyph 0.
    for (char32_t ch : chars) Append16(sub, static_cast<uint16_t>(Glyph(ch) - ch));
    Append16(sub, 1);
    for (uint16_t i = 0; i < segs; ++i) Append16(sub, 0);
    std::string cmapTable;
    Append16(cmapTable, 0);
    Append16(cmapTable, 1);
    Append16(cmapTable, 3);
    Append16(cmapTable, 1);
    Append32(cmapTable, 12);
    cmapTable += sub;
    tables[Tag("cmap")] = cmapTable;
  }
  for (const char* hinting : {"cvt ", "fpgm", "prep"})
    if (const Table t = Find(hinting); t.Length) tables[Tag(hinting)] = d.substr(t.Offset, t.Length);

  const uint16_t n = static_cast<uint16_t>(tables.size());
  // The directory has search hints of its own: 10 tables give a selector of 3, a range of 128 and
  // a shift of 32.
  uint16_t entrySelector = 0;
  while ((2u << entrySelector) <= n) ++entrySelector;
  const uint16_t searchRange = static_cast<uint16_t>(16u << entrySelector);
  std::string out;
  Append32(out, 0x00010000);
  Append16(out, n);
  Append16(out, searchRange);
  Append16(out, entrySelector);
  Append16(out, static_cast<uint16_t>(n * 16 - searchRange));
  size_t offset = 12 + 16 * size_t{n};
  for (const auto& [tag, data] : tables) {
    Append32(out, tag);
    Append32(out, CheckSum(data, 0, data.size()));
    Append32(out, static_cast<uint32_t>(offset));
    Append32(out, static_cast<uint32_t>(data.size()));
    // Directory lengths leave out the padding while offsets include it: a 5-byte table moves the
    // next by 8. The loop below must pad the same way and keep the same order, or the offsets
    // miss.
    offset += (data.size() + 3) & ~size_t{3};
  }
  size_t headAt = 0;
  for (const auto& [tag, data] : tables) {
    if (tag == Tag("head")) headAt = out.size();
    out += data;
    while (out.size() % 4) out.push_back('\0');
  }
  // The adjustment makes the sum of the whole file come to 0xB1B0AFBA. It is computed while the
  // field is still 0, so it must be the last change to out.
  Put32(out, headAt + 8, 0xB1B0AFBA - CheckSum(out, 0, out.size()));
  return out;
}
