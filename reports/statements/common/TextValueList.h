// The grouped text-and-value lists of the monthly statements (the BA lists, the MG quadros): lines of a text and
// an amount under group lines, printed bold, with the list's title only before its first printed line, a blank
// line before every group line but the first, and, where the statement asks, a group line held back until a
// detail follows it, so that a group whose details were all left out does not print. And the line of a text and
// two or four values ("Total:", "Subtotal:", column headings) of the MG value-added statement.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>

#include "host/rtl/SysUtils.h"

class TField;
class TnClientDataSet;
class TnrwReport;

namespace statements {

struct ListaTextoValor {
  TnClientDataSet* Cursor = nullptr;
  std::function<bool()> Grupo;                   // the current row is a group line
  std::function<String()> Texto;                 // its text
  std::function<std::optional<double>()> Valor;  // its amount; none: an empty value column
  bool Omitir = false;                           // a detail whose amount is exactly 0 is left out (none reads 0)
  bool Adiar = false;                            // a group line waits for its first detail; a later group replaces it
  std::function<void()> Titulo;                  // before the first line printed
  std::function<void()> Separador;               // before a group line that is not the first line printed
  // Prints a line: a group line (bold) or a detail, its text and its amount "#,##0.00" (empty for none).
  std::function<void(bool grupo, const String& texto, const String& valor)> Linha;
};

// Walks the cursor from its first row and prints the list; nothing at all, title included, when no line prints.
// Answers whether any line printed.
bool ImprimirListaTextoValor(const ListaTextoValor& l);

// A value delivered as the pt-BR text "1.234,56" ("-1.234,56", "0,00"), rounded to cents; none for a null. Any
// other text raises, naming the cursor: reading "1234.56" as 123456 would print a wrong amount.
std::optional<double> TextoParaValor(TField* valor, const String& cursor);

// "pTexto" and "pValor1".."pValorN" set with the report's write form, then the section printed.
void ImprimirLinhaValores(TnrwReport* rep, int secao, const String& texto, std::initializer_list<String> valores);

}  // namespace statements
