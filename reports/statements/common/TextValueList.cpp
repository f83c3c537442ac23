// The grouped text-and-value list and the line of a text and its values.
#include "reports/statements/common/TextValueList.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/report/Report.h"

namespace statements {

namespace {

// Reads amounts delivered as pt-BR text and prints lists of text and value under group lines.
// TextoParaValor accepts a text only after FormaBR has checked its shape, with Digitos testing
// each run of digits. ImprimirListaTextoValor walks the cursor once and sends its lines through
// one lambda that places the title and separators. The callbacks read the cursor's current row.
bool Digitos(const String& s, size_t de, size_t ate) {
  // An empty run is refused, so "12," and ",50" both fail.
  if (de >= ate) return false;
  for (size_t i = de; i < ate; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// "1.234,56": an optional minus, digits grouped by threes with "." (or not grouped at all), "," and the decimals.
bool FormaBR(const String& s) {
  const size_t virgula = s.find(',');
  if (virgula == String::npos || s.find(',', virgula + 1) != String::npos) return false;
  if (!Digitos(s, virgula + 1, s.size())) return false;
  const size_t ini = !s.empty() && s[0] == '-' ? 1 : 0;
  const String inteira = s.substr(ini, virgula - ini);
  if (inteira.find('.') == String::npos) return Digitos(inteira, 0, inteira.size());
  size_t p = inteira.find('.');
  if (p == 0 || p > 3 || !Digitos(inteira, 0, p)) return false;
  // Each pass checks the group between one dot and the next, or the end: "1.2345,00" fails on a
  // group of four digits.
  while (p != String::npos) {
    const size_t q = inteira.find('.', p + 1);
    const size_t fim = q == String::npos ? inteira.size() : q;
    if (fim - p - 1 != 3 || !Digitos(inteira, p + 1, fim)) return false;
    p = q;
  }
  return true;
}

String Formatado(const std::optional<double>& v) { return v ? FormatFloat("#,##0.00", *v) : String(); }

}  // namespace

std::optional<double> TextoParaValor(TField* valor, const String& cursor) {
  if (valor->IsNull()) return std::nullopt;
  const String texto = Trim(valor->AsString());
  if (!FormaBR(texto))
    throw Exception("Valor \"" + EchoText(texto) + "\" do cursor " + cursor +
                    " não está no formato 1.234,56 esperado.");
  // Only the dots go; the comma stays as the decimal separator: "1.234,56" becomes "1234,56".
  String numero;
  for (char ch : texto)
    if (ch != '.') numero += ch;
  return Nutil::RoundValor(StrToFloat(numero), 2);
}

bool ImprimirListaTextoValor(const ListaTextoValor& l) {
  bool impresso = false;
  // The group line held back, with its text and value.
  bool pendente = false;
  String textoGrupo, valorGrupo;
  auto linha = [&](bool grupo, const String& texto, const String& valor) {
    if (!impresso) {
      if (l.Titulo) l.Titulo();
    } else if (grupo && l.Separador) {
      l.Separador();
    }
    impresso = true;
    l.Linha(grupo, texto, valor);
  };
  for (l.Cursor->First(); !l.Cursor->Eof(); l.Cursor->Next()) {
    const bool grupo = l.Grupo();
    const std::optional<double> valor = l.Valor();
    // Skipped before the held group is touched, so the group keeps waiting for a later detail.
    if (!grupo && l.Omitir && valor.value_or(0.0) == 0.0) continue;
    if (grupo && l.Adiar) {
      pendente = true;
      // Text and value are copied now because the cursor will have moved on when the group prints.
      textoGrupo = l.Texto();
      valorGrupo = Formatado(valor);
      continue;
    }
    if (!grupo && pendente) linha(true, textoGrupo, valorGrupo);
    // Cleared so that the group's next details do not print it again. A group still held when the
    // cursor ends is dropped.
    pendente = false;
    linha(grupo, l.Texto(), Formatado(valor));
  }
  return impresso;
}

void ImprimirLinhaValores(TnrwReport* rep, int secao, const String& texto, std::initializer_list<String> valores) {
  rep->RepParam("pTexto", texto);
  int i = 0;
  for (const String& v : valores) rep->RepParam("pValor" + IntToStr(++i), v);
  rep->RepPrintSection(secao);
}

}  // namespace statements
