// IPI and ST that the SP option puts into the exempt and other ICMS columns of a register line, found in the
// IPI movement by product and taken out again; the deductions kept per CFOP and per state for the summaries.
#pragma once

#include <map>
#include <vector>

#include "host/rtl/Variant.h"

class TnClientDataSet;

namespace RegistersCommon {

struct Deducao {
  double Outras = 0, Isentas = 0;
};

// What comes off the other column first, the rest off the exempt column. A deduction never exceeds the
// amount of its column and is never negative, so a column of the book never goes below zero.
Deducao CalcularDeducao(double valorProdutos, double isentas, double outras);

// Deductions of one period, keyed by a CFOP code text or a state code (or whatever key a book chooses).
class TabelaDeducoes {
 public:
  void Acumular(const String& chave, const Deducao& d);
  Deducao Obter(const String& chave) const;  // zeros when absent
  void Limpar() { FItens.clear(); }
  bool Vazia() const { return FItens.empty(); }

 private:
  std::map<String, Deducao> FItens;
};

// Retained amounts of the items of one document line.
struct Retido {
  double IPI = 0;     // positive item IPI only
  double BaseST = 0;  // ST base
  double ST = 0;      // ST tax
  // " IPI: x ", "BC. ST. Ret: y ", "ICMS ST.Ret: z ": the parts that are not zero.
  std::vector<String> Partes() const;
  // " IPI: x BC. ST. Ret: y ICMS ST.Ret: z " with the parts that are not zero; empty when all are.
  String Texto() const;
  // The text on as many lines of at most `largura` characters as it needs, broken only between its parts, so that
  // no amount parts from its caption; none when all are zero.
  std::vector<String> Linhas(int largura) const;
};

// Over the rows of the movement table (register mode) in the range of the key (a prefix of its index fields):
// the sum of VALORIMPOSTO + VALORSUBTRIBUT. The range is cancelled on the way out, also on an exception.
double SomarMovimentoIPI(TnClientDataSet& movimento, const std::vector<Variant>& chave);
Retido SomarRetido(TnClientDataSet& movimento, const std::vector<Variant>& chave);

// The SP option of the establishment in force at the date deducts ST and IPI.
bool DeduzSTeIPI(int empresa, int estab, TDateTime data);

}  // namespace RegistersCommon
