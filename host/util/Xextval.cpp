/*
 * Spells an amount of money in Portuguese words. The amount is first turned into whole cents, then
 * split into a whole part and cents that are worded separately. Each number is cut into groups of
 * three digits, each group is worded on its own, and the groups are joined with the word of their
 * scale. A flag travels back from that step to tell whether the currency needs "DE" before it.
 */
#include "host/util/Xextval.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Xextval {

namespace {

const char* const kUnidades[20] = {"ZERO",     "UM",     "DOIS",      "TRÊS",      "QUATRO",  "CINCO",   "SEIS",
                                   "SETE",     "OITO",   "NOVE",      "DEZ",       "ONZE",    "DOZE",    "TREZE",
                                   "QUATORZE", "QUINZE", "DEZESSEIS", "DEZESSETE", "DEZOITO", "DEZENOVE"};
const char* const kDezenas[10] = {"",          "",         "VINTE",   "TRINTA",  "QUARENTA",
                                  "CINQUENTA", "SESSENTA", "SETENTA", "OITENTA", "NOVENTA"};
const char* const kCentenas[10] = {"",           "CENTO",      "DUZENTOS",   "TREZENTOS",  "QUATROCENTOS",
                                   "QUINHENTOS", "SEISCENTOS", "SETECENTOS", "OITOCENTOS", "NOVECENTOS"};

// 1 to 999.
String Grupo(int n) {
  // Exactly one hundred has its own word; from 101 on the table's "CENTO" is used, as in "CENTO E
  // UM".
  if (n == 100) return "CEM";
  String s;
  auto junta = [&s](const String& parte) { s += s.empty() ? parte : " E " + parte; };
  if (n >= 100) junta(kCentenas[n / 100]);
  const int resto = n % 100;
  if (resto >= 20) {
    junta(kDezenas[resto / 10]);
    if (resto % 10) junta(kUnidades[resto % 10]);
  } else if (resto > 0) {
    junta(kUnidades[resto]);
  }
  return s;
}

// A whole number in words; the flag says whether it ends in exact millions or billions ("DE REAIS").
String Inteiro(int64_t n, bool& terminaEmMilhao) {
  terminaEmMilhao = false;
  if (n == 0) return kUnidades[0];
  struct Escala {
    int64_t Valor;
    const char* Singular;
    const char* Plural;
  };
  const Escala escalas[] = {
      {1000000000, "BILHÃO", "BILHÕES"}, {1000000, "MILHÃO", "MILHÕES"}, {1000, "MIL", "MIL"}, {1, "", ""}};
  // Groups of three digits from the highest, with the word of their scale.
  std::vector<std::pair<int, const Escala*>> grupos;
  for (const Escala& e : escalas) {
    // The remainder keeps every lower group under 1000. Only the billions are unbounded, and they
    // must stay under 1000 too, because Grupo uses the hundreds digit as a table index.
    const int g = static_cast<int>(n / e.Valor);
    n %= e.Valor;
    if (g) grupos.emplace_back(g, &e);
  }
  String s;
  for (size_t i = 0; i < grupos.size(); ++i) {
    const auto [g, e] = grupos[i];
    // One thousand is plain "MIL", never "UM MIL", while 21000 gives "VINTE E UM MIL".
    String parte = e->Valor == 1000 && g == 1 ? String("MIL") : Grupo(g);
    if (e->Valor > 1000) parte += String(" ") + (g == 1 ? e->Singular : e->Plural);
    if (e->Valor == 1000 && g != 1) parte += " MIL";
    if (i > 0) {
      // "MIL E DUZENTOS", "MIL E CINQUENTA", but "MIL DUZENTOS E CINQUENTA".
      const bool ultimo = i + 1 == grupos.size();
      // Only the last group may take "E", when it is under 100 or an exact hundred: 1200 gives
      // "MIL E DUZENTOS", while 1250 leaves 50 over the hundred and takes a space.
      s += ultimo && (g < 100 || g % 100 == 0) ? " E " : " ";
    }
    s += parte;
  }
  // The list cannot be empty, as zero returned earlier. 2000000 ends in the millions group and
  // sets the flag; 1000001 ends in units and does not.
  terminaEmMilhao = grupos.back().second->Valor >= 1000000;
  return s;
}

}  // namespace

String ValorPorExtenso(double valor, const String& moedaSingular, const String& moedaPlural) {
  // Rounding to an integer before splitting keeps both parts consistent: 13.57 becomes 1357, then
  // 13 and 57.
  int64_t centavos = std::llround(std::fabs(valor) * 100.0);
  const int64_t inteiro = centavos / 100;
  centavos %= 100;
  String singular = moedaSingular;
  if (singular.empty()) {
    if (moedaPlural == "REAIS")
      singular = "REAL";
    else if (!moedaPlural.empty() && (moedaPlural.back() == 'S' || moedaPlural.back() == 's'))
      singular = moedaPlural.substr(0, moedaPlural.size() - 1);
    else
      singular = moedaPlural;
  }
  String s;
  // The whole part is left out when there are only cents, but a zero amount still reads "ZERO
  // REAIS".
  if (inteiro > 0 || centavos == 0) {
    bool deMilhao = false;
    s = Inteiro(inteiro, deMilhao);
    s += inteiro == 1 ? " " + singular : (deMilhao ? " DE " : " ") + moedaPlural;
  }
  if (centavos > 0) {
    if (!s.empty()) s += " E ";
    bool unused = false;
    s += Inteiro(centavos, unused) + (centavos == 1 ? " CENTAVO" : " CENTAVOS");
  }
  // A negative amount that rounds to zero, such as -0.001, gets no "MENOS".
  if (valor < 0 && (inteiro > 0 || centavos > 0)) s = "MENOS " + s;
  return s;
}

}  // namespace Xextval
