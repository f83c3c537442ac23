// What the demo generator and its parts (db/demo/*.cpp) are written with: civil dates, a portable random stream,
// amounts in cents, registration numbers with valid check digits, and prepared inserts.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "host/data/Connection.h"
#include "host/data/Postgres.h"
#include "host/rtl/SysUtils.h"
#include "host/rtl/Variant.h"

namespace fisdb::demo {

inline int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

inline TDateTime Day(int y, int m, int d) {
  return TDateTime(static_cast<double>(DaysFromCivil(y, m, d) - DaysFromCivil(1899, 12, 30)));
}

inline int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}

// Zero-padded decimal.
inline String Pad(int64_t v, int width) {
  String s = std::to_string(v);
  return s.size() >= static_cast<size_t>(width) ? s : String(static_cast<size_t>(width) - s.size(), '0') + s;
}

inline void CivilFromSerial(TDateTime t, int& y, int& m, int& d) {
  int64_t z = static_cast<int64_t>(std::floor(t.Value)) + DaysFromCivil(1899, 12, 30) + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

inline bool IsSunday(int y, int m, int d) { return ((DaysFromCivil(y, m, d) % 7) + 7 + 4) % 7 == 0; }

// splitmix64: small, fast and the same on every platform.
class Rng {
 public:
  explicit Rng(uint64_t seed) : FState(seed) {}
  uint64_t Next() {
    uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1))];
  }

 private:
  uint64_t FState;
};

using Cents = int64_t;
inline Variant Money(Cents c) { return Variant(static_cast<double>(c) / 100.0); }
inline Cents PercentOf(Cents base, double rate) { return std::llround(static_cast<double>(base) * rate / 100.0); }
inline Variant IntOrNull(int v) { return v == 0 ? Null : Variant(v); }
inline Variant TextOrNull(const String& s) { return s.empty() ? Null : Variant(s); }

inline String Digits(Rng& rng, int n) {
  String s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng.Int(0, 9));
  return s;
}

// Check digits of CNPJ and CPF (mod 11), so that the demo registrations validate.
inline int Mod11Digit(const String& digits, int firstWeight, int maxWeight) {
  int sum = 0, w = firstWeight;
  for (char c : digits) {
    sum += (c - '0') * w;
    w = w == 2 ? maxWeight : w - 1;
  }
  int r = sum % 11;
  return r < 2 ? 0 : 11 - r;
}

inline String Cnpj(const String& base8, int branch) {
  String s = base8 + Pad(branch, 4);
  s += static_cast<char>('0' + Mod11Digit(s, 5, 9));
  s += static_cast<char>('0' + Mod11Digit(s, 6, 9));
  return s;
}

inline String Cpf(const String& base9) {
  String s = base9;
  s += static_cast<char>('0' + Mod11Digit(s, 10, 10));
  s += static_cast<char>('0' + Mod11Digit(s, 11, 11));
  return s;
}

// Times a step of the demo on stderr ("demo <step> <seconds>") when FISREP_DEMO_TIMES is set: where init-demo
// spends its time, per engine, without a profiler.
class StepTimer {
 public:
  explicit StepTimer(const char* step) : FStep(step), FStart(std::chrono::steady_clock::now()) {}
  ~StepTimer() {
    static const bool on = std::getenv("FISREP_DEMO_TIMES") != nullptr;
    if (!on) return;
    std::chrono::duration<double> d = std::chrono::steady_clock::now() - FStart;
    std::fprintf(stderr, "demo %s %.2f\n", FStep, d.count());
  }
  StepTimer(const StepTimer&) = delete;
  StepTimer& operator=(const StepTimer&) = delete;

 private:
  const char* FStep;
  std::chrono::steady_clock::time_point FStart;
};

// What a part works out of the documents (assessments, totals, CIAP factors) and what reads those figures: handed
// here, it runs once every part has written its documents, in the order handed (the office's first, then the parts'
// in name order), so that a month's figures take every document of the month whichever part wrote it.
void AfterDocuments(std::function<void()> step);

// ---------------------------------------------------------------------------------------------------
// Prepared inserts
// ---------------------------------------------------------------------------------------------------

// One INSERT prepared once and executed per row: the values follow the column list.
class Inserter {
 public:
  Inserter(TnDMConexao& conn, const String& table, std::vector<String> columns) : FColumns(std::move(columns)) {
    String names, params;
    for (const String& c : FColumns) {
      names += (names.empty() ? "" : ", ") + c;
      params += (params.empty() ? ":" : ", :") + c;
    }
    FStatement = conn.Driver()->Prepare("INSERT INTO " + table + " (" + names + ") VALUES (" + params + ")");
    FTable = table;
  }
  void Add(std::vector<Variant> values) {
    if (values.size() != FColumns.size())
      throw Exception("Demo: " + FTable + " takes " + IntToStr(static_cast<int64_t>(FColumns.size())) + " values");
    // On PostgreSQL rows go many to a statement: one round trip each made the demo minutes long.
    if (!DeferPostgresInsert(*FStatement, values)) FStatement->Execute(values);
    ++FRows;
  }
  int64_t Rows() const { return FRows; }

 private:
  std::vector<String> FColumns;
  std::unique_ptr<SqlStatement> FStatement;
  String FTable;
  int64_t FRows = 0;
};

// An item of the states' assessment totals (OPERACAOFIS): its code, text and classification (none: null).
struct ItemOperacao {
  int Codigo;
  const char* Descricao;
  const char* Classif = nullptr;
};
// Items whose code is in omitir (written by another part) are left as they are.
template <size_t N>
void InserirItens(TnDMConexao& conn, const ItemOperacao (&itens)[N], const std::set<int>& omitir = {}) {
  Inserter op(conn, "OPERACAOFIS",
              {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS", "CLASSIFOPERACAOFIS"});
  for (const ItemOperacao& i : itens)
    if (!omitir.count(i.Codigo))
      op.Add({i.Codigo, i.Descricao, 0, i.Classif ? Variant(String(i.Classif)) : Variant(Null)});
}

// Rows of a state's totals table (TOTALICMS<uf>) for one establishment, each dated on the first day of its month
// of the demo year (VALORTEXTO null when empty).
class TotaisICMS {
 public:
  TotaisICMS(TnDMConexao& conn, const char* uf, int empresa, int estab, int ano)
      : FIns(conn, String("TOTALICMS") + uf,
             {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "VALORTEXTO", "VALORTOTAL"}),
        FEmpresa(empresa),
        FEstab(estab),
        FAno(ano) {}
  void Add(int mes, int seq, int codigo, Cents valor, const String& texto = "") {
    FIns.Add({FEmpresa, FEstab, Day(FAno, mes, 1), seq, codigo, TextOrNull(texto), Money(valor)});
  }

 private:
  Inserter FIns;
  int FEmpresa, FEstab, FAno;
};

// An establishment's ICMS of a month as its documents give it (ICMS lines of documents not cancelled, within its
// activity): the exits' debit, the entries' credit and the ST the exits retained, the credit balance carried from the
// month before, and the month's balance to pay or to carry. The state totals tables of the demo are made from it.
struct IcmsMes {
  Cents Debito = 0, Credito = 0, ST = 0, Anterior = 0, Devedor = 0, Credor = 0;
};
// The twelve months of an establishment of the demo year, by month number.
std::map<int, IcmsMes> IcmsDoAno(TnDMConexao& conn, int empresa, int estab);

// One side of an establishment's ICMS lines of March 2026 (documents not cancelled), by a key expression over the
// line (L) and its document (N): accounting value, base, tax, exempt, other, and the ST base and tax of the same
// documents.
struct Soma {
  Cents Contabil = 0, Base = 0, Imposto = 0, Isentas = 0, Outras = 0, BaseST = 0, ST = 0;
};

std::map<String, Soma> Movimento(TnDMConexao& conn, int empresa, int estab, bool entrada, const String& chave);

}  // namespace fisdb::demo
