// Rendering pages with cairo. A page's sections are kept until the page closes, so that continuous pages
// can be sized to what they hold; then the page is drawn and written.
#include "host/report/PdfSink.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kMargin = 0.4 * kPointsPerInch;

cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::ostream*>(closure);
  out->write(reinterpret_cast<const char*>(data), length);
  return *out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void SetColor(cairo_t* cr, int rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Texts of one face and size gathered into one cairo call: cairo records every call as a command that it
// analyses and writes again when the page ends, so a page of labels costs per call far more than per glyph.
class GlyphRun {
 public:
  // The glyphs of utf8 placed from (x, y) in the current font, as cairo_show_text would place them.
  bool Add(cairo_t* cr, double x, double y, const String& utf8) {
    // Held to cairo's 1/256 point grid, as a current point is, so that the glyphs land where show_text put them.
    x = std::nearbyint(x * 256) / 256;
    y = std::nearbyint(y * 256) / 256;
    cairo_glyph_t* glyphs = nullptr;
    cairo_text_cluster_t* clusters = nullptr;
    int nGlyphs = 0, nClusters = 0;
    cairo_text_cluster_flags_t flags{};
    if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), x, y, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &nGlyphs, &clusters, &nClusters, &flags) != CAIRO_STATUS_SUCCESS)
      return false;
    const bool forward = (flags & CAIRO_TEXT_CLUSTER_FLAG_BACKWARD) == 0;
    if (forward) {
      FGlyphs.insert(FGlyphs.end(), glyphs, glyphs + nGlyphs);
      FClusters.insert(FClusters.end(), clusters, clusters + nClusters);
      FText += utf8;
    }
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
    return forward;
  }

  void Show(cairo_t* cr) {
    if (FGlyphs.empty()) return;
    cairo_show_text_glyphs(cr, FText.data(), static_cast<int>(FText.size()), FGlyphs.data(),
                           static_cast<int>(FGlyphs.size()), FClusters.data(), static_cast<int>(FClusters.size()),
                           cairo_text_cluster_flags_t{});
    FGlyphs.clear();
    FClusters.clear();
    FText.clear();
  }

 private:
  std::vector<cairo_glyph_t> FGlyphs;
  std::vector<cairo_text_cluster_t> FClusters;
  String FText;
};

}  // namespace

struct PdfSink::State {
  std::ostream* Out = nullptr;
  cairo_surface_t* Surface = nullptr;
  cairo_t* Cr = nullptr;
  PageInfo Page;
  std::vector<PrintedSection> Sections;
  String Title;
  cairo_font_face_t* Faces[2] = {nullptr, nullptr};  // regular, bold
};

PdfSink::PdfSink(std::ostream& out, const String& title) : F(std::make_unique<State>()) {
  F->Out = &out;
  F->Title = title;
  for (int bold = 0; bold < 2; ++bold)
    F->Faces[bold] = cairo_toy_font_face_create("DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                                                bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

PdfSink::~PdfSink() {
  for (cairo_font_face_t* f : F->Faces) cairo_font_face_destroy(f);
  if (F->Cr) cairo_destroy(F->Cr);
  if (F->Surface) {
    cairo_surface_finish(F->Surface);
    cairo_surface_destroy(F->Surface);
  }
}

void PdfSink::BeginPage(const PageInfo& page) {
  F->Page = page;
  F->Sections.clear();
}

void PdfSink::Section(const PrintedSection& section) { F->Sections.push_back(section); }

void PdfSink::EndPage(int) {
  const PageInfo& p = F->Page;
  const bool landscape = p.Orientation == poLandscape;
  const double width = (landscape ? 11.0 : 8.5) * kPointsPerInch;
  double height = (landscape ? 8.5 : 11.0) * kPointsPerInch;
  int lines = p.Lines;
  if (p.Continuous) {
    int used = 0;
    for (const PrintedSection& s : F->Sections) used = std::max(used, (s.Y + s.Height) / p.UnitsPerLine);
    lines = std::max(used, 1);
  }
  // Grid cells: the columns fill the printable width; lines keep the page's line height.
  const double cellW = (width - 2 * kMargin) / std::max(1, p.Columns);
  const double cellH = (height - 2 * kMargin) / std::max(1, p.Lines);
  if (p.Continuous) height = lines * cellH + 2 * kMargin;

  if (!F->Surface) {
    F->Surface = cairo_pdf_surface_create_for_stream(WriteToStream, F->Out, width, height);
    if (!F->Title.empty()) cairo_pdf_surface_set_metadata(F->Surface, CAIRO_PDF_METADATA_TITLE, F->Title.c_str());
    cairo_pdf_surface_set_metadata(F->Surface, CAIRO_PDF_METADATA_CREATOR, "fisrep");
    F->Cr = cairo_create(F->Surface);
  } else {
    cairo_pdf_surface_set_size(F->Surface, width, height);
  }
  cairo_t* cr = F->Cr;
  const double ux = cellW / p.UnitsPerColumn, uy = cellH / p.UnitsPerLine;
  auto X = [&](double units) { return kMargin + units * ux; };
  auto Y = [&](double units) { return kMargin + units * uy; };

  int face = -1;
  double fontSize = -1, advance = 0;
  GlyphRun run;
  for (const PrintedSection& s : F->Sections) {
    if (s.Background >= 0) {
      SetColor(cr, s.Background);
      cairo_rectangle(cr, kMargin, Y(s.Y), width - 2 * kMargin, s.Height * uy);
      cairo_fill(cr);
    }
    cairo_set_line_width(cr, 0.6);
    for (const PlacedShape& sh : s.Shapes) {
      const double x = X(sh.X), y = Y(sh.Y), w = std::max(1, sh.Width) * ux, h = std::max(1, sh.Height) * uy;
      switch (sh.Kind) {
        case ShapeKind::HLine:
          SetColor(cr, 0);
          cairo_move_to(cr, x, y + cellH / 2);
          cairo_line_to(cr, x + w, y + cellH / 2);
          cairo_stroke(cr);
          break;
        case ShapeKind::VLine:
          SetColor(cr, 0);
          cairo_move_to(cr, x, y);
          cairo_line_to(cr, x, y + h);
          cairo_stroke(cr);
          break;
        case ShapeKind::Box:
          SetColor(cr, 0);
          cairo_rectangle(cr, x, y, w, h);
          cairo_stroke(cr);
          break;
        case ShapeKind::Fill:
          SetColor(cr, sh.Color);
          cairo_rectangle(cr, x, y, w, h);
          cairo_fill(cr);
          break;
      }
    }
    SetColor(cr, 0);
    for (const PlacedText& t : s.Texts) {
      // The face and size change seldom: setting them only when they do spares cairo a font look-up per text.
      const int bold = t.Bold ? 1 : 0;
      if (bold != face) {
        run.Show(cr);
        cairo_set_font_face(cr, F->Faces[bold]);
        face = bold;
        fontSize = -1;
      }
      // The layout's size, held to the grid so that a label stays inside its cells.
      double size = std::min({t.FontSize > 0 ? t.FontSize + 1 : 9.0, cellH * 0.9, cellW / 0.6});
      if (size != fontSize) {
        run.Show(cr);
        cairo_set_font_size(cr, size);
        fontSize = size;
        cairo_text_extents_t ext;
        cairo_text_extents(cr, "0", &ext);
        advance = ext.x_advance;
      }
      const double boxW = t.Width * ux;
      for (size_t k = 0; k < t.Lines.size(); ++k) {
        const String& line = t.Lines[k];
        if (line.empty()) continue;
        // Left-aligned texts are not measured: monospaced, their width is the characters times the advance.
        double textW = static_cast<double>(Length(line)) * advance;
        if (t.Alignment == taRightJustify || t.Alignment == taCenter) {
          cairo_text_extents_t ext;
          cairo_text_extents(cr, line.c_str(), &ext);
          textW = ext.x_advance;
        }
        double x = X(t.X);
        if (t.Alignment == taRightJustify)
          x += boxW - textW;
        else if (t.Alignment == taCenter)
          x += (boxW - textW) / 2;
        const double baseline = Y(t.Y) + (static_cast<double>(k) + 0.8) * cellH;
        // Clipped only when it overflows its box (a clip per text makes the page costly to write).
        bool clip = textW > boxW + 1e-6 || x < X(t.X) - 1e-6;
        if (clip) {
          // Most overflow by a fraction of the last glyph's side bearing: when the ink stays well inside the
          // cell, the clip would take nothing away.
          constexpr double kInside = 0.25;
          cairo_text_extents_t ink;
          cairo_text_extents(cr, line.c_str(), &ink);
          const double left = X(t.X), top = Y(t.Y) + static_cast<double>(k) * cellH;
          clip = x + ink.x_bearing < left + kInside || x + ink.x_bearing + ink.width > left + boxW - kInside ||
                 baseline + ink.y_bearing < top + kInside ||
                 baseline + ink.y_bearing + ink.height > top + cellH - kInside;
        }
        if (!clip && run.Add(cr, x, baseline, line)) continue;
        run.Show(cr);
        if (clip) {
          cairo_save(cr);
          cairo_rectangle(cr, X(t.X), Y(t.Y) + k * cellH, boxW, cellH);
          cairo_clip(cr);
        }
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, line.c_str());
        if (clip) cairo_restore(cr);
      }
    }
    // The next section's stripes and lines change the colour.
    run.Show(cr);
  }
  cairo_show_page(cr);
  F->Sections.clear();
  ++FPages;
}

void PdfSink::Finish() {
  if (!F->Surface) {
    // A run that printed nothing still gives a valid document: one blank page.
    F->Surface = cairo_pdf_surface_create_for_stream(WriteToStream, F->Out, 8.5 * kPointsPerInch, 11 * kPointsPerInch);
    F->Cr = cairo_create(F->Surface);
    cairo_show_page(F->Cr);
  }
  cairo_destroy(F->Cr);
  F->Cr = nullptr;
  cairo_surface_finish(F->Surface);
  cairo_surface_destroy(F->Surface);
  F->Surface = nullptr;
  F->Out->flush();
}
