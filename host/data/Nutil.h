// Literals for hand-built SQL and cursor filters (one syntax for both, quoted and escaped, self-delimiting),
// money rounding, and the run-mode flags the reports test before asking a question.
#pragma once

#include <memory>
#include <vector>

#include "host/data/Field.h"
#include "host/rtl/Classes.h"

namespace Nutil {

// " literal " with one blank on each side: strings quoted with quotes doubled, integers as digits, floats
// with "." in shortest form, dates 'YYYY-MM-DD', date-times 'YYYY-MM-DD HH:MM:SS.zzz', booleans 1/0, NULL.
// A value that does not convert to fieldType raises EConvertError; it never reaches SQL as text.
FISHOST_API String ValorParaSQL(const Variant& value, TFieldType fieldType);
FISHOST_API String ValorParaSQL(const Variant& value, int fieldType);
// Typed by the value itself.
FISHOST_API String ValorParaSQL(const Variant& value);
// "FIELDNAME op literal" from the field's current value (withName False: the literal only).
FISHOST_API String ValorParaSQL(const TField* field, const String& op, bool withName);
FISHOST_API String ValorParaFiltro(const Variant& value, TFieldType fieldType);
FISHOST_API String ValorParaFiltro(const Variant& value, int fieldType);
FISHOST_API String ValorParaFiltro(const Variant& value);
FISHOST_API String ValorParaFiltro(const TField* field, const String& op, bool withName);

// Rounds half away from zero at `decimals` places, reading the value as its shortest decimal text
// (2.675 -> 2.68, -2.675 -> -2.68).
FISHOST_API double RoundValor(double x, int decimals = 2);
// The rounding of running sums of amounts: as RoundValor, the value read as its decimal text, so that a sum of
// two-decimal amounts rounds as the same sum written by hand (0.1 + 0.2 at 2 places is 0.30, 1.005 is 1.01).
FISHOST_API double RoundValorBcd(double x, int decimals);
// Drops the digits after `decimals` places, toward zero (0.29 stays 0.29).
FISHOST_API double TruncDecimal(double x, int decimals = 2);

// The parts of the text between separators, empty ones kept: "a;;b;" -> {"a", "", "b", ""}; "" -> {}.
FISHOST_API std::vector<String> StrToStrArray(const String& text, const String& separator);

// a / b, 0 when b is 0: callers divide by amounts that may be zero.
FISHOST_API double Dividir(double a, double b);
// True when value is one of the list.
FISHOST_API bool InIntArray(int value, const std::vector<int>& list);
// Each word with its first letter upper case and the rest lower case ("SÃO PAULO" -> "São Paulo").
FISHOST_API String Capitalize(const String& text);
// The host's current date and time; a fixed instant once FixarAgora was given one (0 gives the clock back), so
// that a print dated "today" reads the same in every run of a test.
FISHOST_API TDateTime Now();
FISHOST_API void FixarAgora(TDateTime instant);

// The digits of the text in their order ("5.102-01" -> "510201"); the default when it has none. Codes typed
// with punctuation compare as the numbers they stand for.
FISHOST_API String LimparStrToInteger(const String& text, const String& padrao = "0");

// The day whose quotation is valid on date for a currency of the quote type (MOEDA.TIPOCOTACAO): 2 (monthly) the
// first day of its month, 3 (yearly) the first day of its year, any other type (daily) the date itself.
FISHOST_API TDateTime RetornaDataValidaCotacao(int quoteType, TDateTime date);

// The code list of a coded field as "code=description" lines, in the order the field declares them (empty when the
// field has none): Names(i) is a code, Values(code) its description.
FISHOST_API std::unique_ptr<TStringList> PegarDefinicao(const TField* field);

// The text with fill characters put before it up to width characters (a longer text stays whole).
FISHOST_API String PreencherEsquerda(const String& text, int width, char fill);
// The same padding under the name the product reports use.
FISHOST_API String PadCharLeft(const String& text, int width, char fill);

// True when the host runs unattended (cloud service, web process, `fisrep run --unattended` or no terminal):
// reports then ask nothing and take the default path. Set by the runner.
FISHOST_API bool EhCloud();
FISHOST_API bool EhHttpExe();
FISHOST_API void SetUnattended(bool unattended);

}  // namespace Nutil
