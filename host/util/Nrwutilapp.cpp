// Text helpers of the report layer.
#include "host/util/Nrwutilapp.h"

#include "host/report/Report.h"
#include "host/util/ControleAssinaturas.h"
#include "host/util/Xorbfuncoes_u.h"

namespace Nrwutilapp {

namespace {

// Byte length of the UTF-8 sequence that starts with c.
size_t SeqLen(unsigned char c) {
  // The high bits of the lead byte give the length: 0xC3, which starts "ç", has 110 on top and
  // yields 2. Continuation and malformed bytes count as 1, so a caller stepping by the result
  // always moves forward.
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 1;
}

String DigitsOf(const String& s) {
  String out;
  for (char c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

}  // namespace

String PorEspacosEntreLetras(const String& text) {
  String out;
  for (size_t i = 0; i < text.size();) {
    size_t n = SeqLen(static_cast<unsigned char>(text[i]));
    if (!out.empty()) out += ' ';
    // append stops at the end of the text, so a sequence cut short is copied as far as it goes and
    // the loop then ends.
    out.append(text, i, n);
    i += n;
  }
  return out;
}

String PorEspacosEntrePalavras(const String& text) {
  String out;
  for (char c : text) {
    out += c;
    if (c == ' ') out += ' ';
  }
  return out;
}

String FormatarDddFone(const String& ddd, const String& number, bool /*flag*/) {
  String d = DigitsOf(ddd), n = DigitsOf(number);
  // Long-distance prefixes are written with a leading zero ("051").
  while (d.size() > 2 && d[0] == '0') d.erase(0, 1);
  // "33334444" becomes "3333-4444". With another count of digits the original text is kept,
  // punctuation included, and only trimmed.
  String fone;
  if (n.size() == 8)
    fone = n.substr(0, 4) + "-" + n.substr(4);
  else if (n.size() == 9)
    fone = n.substr(0, 5) + "-" + n.substr(5);
  else
    fone = Trim(number);
  if (d.empty()) return fone;
  return "(" + d + ") " + fone;
}

String FormatarInscrFed(int kind, const String& number, bool flag) {
  return Xorbfuncoes_u::FormatarInscrFederal(kind, number, flag);
}

void ZebrarSection(TnrwReport* report, int section, int& colour, bool paint) {
  constexpr int kBranco = 0xFFFFFF, kCinza = 14540253;
  if (paint) report->SetSectionColor(section, colour);
  // The colour turns even when paint is false, so the alternation goes on over unpainted sections.
  // A starting value that is neither of the two turns to the grey.
  colour = colour == kCinza ? kBranco : kCinza;
}

int QtdNiveis(const String& code) { return Xorbfuncoes_u::QtdNiveis(code); }

String ImprimeAssinaturas(TnrwReport* report, int secaoLinhas, int secaoNomes, int assinSocio, int codigoEmpresa,
                          bool imprimirContador, const String& dataFinal, bool imprimirCont, const String& codigoCont,
                          bool redimensionar, bool flag, int codigoEstab) {
  TnControleAssinaturas::TRecParams rec;
  rec.Report = report;
  rec.SectionRules = secaoLinhas;
  rec.SectionNames = secaoNomes;
  rec.OpcaoSocio = assinSocio;
  rec.ImprimirContador = imprimirContador && imprimirCont;
  // A date that cannot be read becomes the default TDateTime instead of raising.
  rec.Data = StrToDateDef(Trim(dataFinal), TDateTime());
  rec.Redimensionar = redimensionar;
  rec.CodigoContador = Trim(codigoCont);
  rec.Flag = flag;
  TnControleAssinaturas assinaturas(rec);
  assinaturas.ImprimirAssinaturas(codigoEmpresa, codigoEstab);
  // Msg() refers to a member of the local object; returning String by value copies it before that
  // object is destroyed.
  return assinaturas.Msg();
}

}  // namespace Nrwutilapp
