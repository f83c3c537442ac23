// The quadro engine: builds each declared cursor's SQL from constant fragments and the validated totals
// table, loads it into the module's persistent cursor (pivoting amounts into month columns when asked, adding
// the declared total rows, dropping zero rows on request) and writes the outputs every assessment module shares.
#include "host/modules/asm/QuadroEngine.h"

#include <map>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutildb.h"
#include "host/data/SchemaCatalog.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/internal/QuadroRows.h"
#include "host/rtl/DateUtils.h"
#include "host/rtl/SysUtils.h"

namespace quadro {

namespace {

// The pieces Consulta assembles for a source: the tables with their joins, the base condition, the
// column the code ranges are compared with, and the date that places an amount in a pivoted
// column.
struct FonteSql {
  const char* De;
  const char* Onde;
  const char* Codigo;
  const char* Data;
};

// %T is the validated totals table.
const FonteSql& SqlDe(Fonte f) {
  // The inner join drops totals whose item is not in OPERACAOFIS, while the left join keeps totals
  // without a detail row and leaves the columns of D null.
  static const FonteSql kTotal{
      "%T T join OPERACAOFIS O on O.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS left join TOTALICMSDETALHE D on "
      "D.CODIGOEMPRESA = T.CODIGOEMPRESA and D.CODIGOESTAB = T.CODIGOESTAB and D.DATATOTAL = T.DATATOTAL and D.SEQ "
      "= T.SEQ and D.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and T.DATATOTAL between :pDataInicial "
      "and :pDataFinal",
      "T.CODIGOOPERACAOFIS", "T.DATATOTAL"};
  // The period is chosen by its first day alone: one that starts inside the range is read even
  // when it ends after it.
  static const FonteSql kSubTribut{
      "TOTALSUBTRIBUT T join OPERACAOFIS O on O.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and T.DATAINICIAL between "
      ":pDataInicial and :pDataFinal",
      "T.CODIGOOPERACAOFIS", "T.DATAINICIAL"};
  static const FonteSql kDifal{
      "TOTALDIFALFCP T join OPERACAOFIS O on O.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and T.DATAINICIAL between "
      ":pDataInicial and :pDataFinal",
      "T.CODIGOOPERACAOFIS", "T.DATAINICIAL"};
  // Starts from the table of lines, so a line without a stored total still gives a row. Company,
  // dates and SEQ are tested in the join for that reason: in the where clause they would drop the
  // unmatched lines. The condition 1 = 1 is there for Consulta to append its own conditions to.
  static const FonteSql kDime{
      "DIMESCLINHA R left join TOTALICMSSC T on T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = "
      ":pCodigoEstab and T.DATATOTAL between :pDataInicial and :pDataFinal and T.SEQ = 0 and "
      "T.CODIGOOPERACAOFIS = R.CODIGOOPERACAOFIS",
      "1 = 1", "R.CODIGOOPERACAOFIS", "T.DATATOTAL"};
  // Both joins are left joins, so a debit whose date falls in no due-date interval keeps its row
  // with the columns of V null; DebitosEstaduais then uses the debit's own date.
  static const FonteSql kDebito{
      "DEBITOESTADUAL T left join IMPOSTO I on I.CODIGOIMPOSTO = T.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = "
      "T.VARIACAOIMPOSTO left join IMPOSTOVENCIMENTO V on V.CODIGOIMPOSTO = T.CODIGOIMPOSTO and "
      "V.VARIACAOIMPOSTO = T.VARIACAOIMPOSTO and T.DATALCTOCTR between V.PERIODOAPURACAOINICIAL and "
      "V.PERIODOAPURACAOFINAL",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and T.DATALCTOCTR between "
      ":pDataInicial and :pDataFinal",
      "T.CODIGOIMPOSTO", "T.DATALCTOCTR"};
  // L is the document's line per CFOP, N the document and P its party. Expressions built by
  // SomaImposto, PorEstado and STDoCFOP rely on these aliases.
  static const FonteSql kEntradas{
      "LCTOFISENTCFOP L join LCTOFISENT N on N.CODIGOEMPRESA = L.CODIGOEMPRESA and N.CHAVELCTOFISENT = "
      "L.CHAVELCTOFISENT join PESSOA P on P.CODIGOPESSOA = N.CODIGOPESSOA left join CFOP C on C.CODIGOEMPRESA = "
      "L.CODIGOEMPRESA and C.CODIGOESTAB = L.CODIGOESTAB and C.CODIGOCFOP = L.CODIGOCFOP",
      "L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS between "
      ":pDataInicial and :pDataFinal and N.CANCELADA <> '1'",
      "L.CODIGOCFOP", "L.DATALCTOFIS"};
  // Shares the conditions of the entries, so both sources must keep the same aliases and column
  // names for L and N.
  static const FonteSql kSaidas{
      "LCTOFISSAICFOP L join LCTOFISSAI N on N.CODIGOEMPRESA = L.CODIGOEMPRESA and N.CHAVELCTOFISSAI = "
      "L.CHAVELCTOFISSAI join PESSOA P on P.CODIGOPESSOA = N.CODIGOPESSOA left join CFOP C on C.CODIGOEMPRESA = "
      "L.CODIGOEMPRESA and C.CODIGOESTAB = L.CODIGOESTAB and C.CODIGOCFOP = L.CODIGOCFOP",
      kEntradas.Onde, kEntradas.Codigo, kEntradas.Data};
  // Has no document or party, so a cursor over it can name only T and C. Tax kind 1 is already
  // part of the condition; STDoCFOP reaches the other tax kind it needs through a subquery of its
  // own.
  static const FonteSql kMovEntradas{
      "LCTOFISENTCFOP T left join CFOP C on C.CODIGOEMPRESA = T.CODIGOEMPRESA and C.CODIGOESTAB = T.CODIGOESTAB and "
      "C.CODIGOCFOP = T.CODIGOCFOP",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and T.DATALCTOFIS between :pDataInicial "
      "and :pDataFinal and T.TIPOIMPOSTO = 1",
      "T.CODIGOCFOP", "T.DATALCTOFIS"};
  static const FonteSql kMovSaidas{
      "LCTOFISSAICFOP T left join CFOP C on C.CODIGOEMPRESA = T.CODIGOEMPRESA and C.CODIGOESTAB = T.CODIGOESTAB and "
      "C.CODIGOCFOP = T.CODIGOCFOP",
      kMovEntradas.Onde, kMovEntradas.Codigo, kMovEntradas.Data};
  static const FonteSql kISSQN{
      "TOTALISSQN T join OPERACAOFIS O on O.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and T.DATATOTAL between :pDataInicial "
      "and :pDataFinal",
      "T.CODIGOOPERACAOFIS", "T.DATATOTAL"};
  // Puts both sides under the one alias L. The cancelled mark is tested inside each branch because
  // the document is not visible outside. It has to be union all: a plain union would merge two
  // equal lines and lose an amount. Only the columns selected here can be used by a cursor.
  static const FonteSql kLancamentos{
      "(select L.CODIGOEMPRESA, L.CODIGOESTAB, L.DATALCTOFIS, L.CODIGOCFOP, L.TIPOIMPOSTO, L.VALORCONTABIL, "
      "L.BASEIMPOSTO, L.VALORIMPOSTO, L.ISENTASIMPOSTO, L.OUTRASIMPOSTO from LCTOFISENTCFOP L join LCTOFISENT N on "
      "N.CODIGOEMPRESA = L.CODIGOEMPRESA and N.CHAVELCTOFISENT = L.CHAVELCTOFISENT where N.CANCELADA <> '1' union all "
      "select L.CODIGOEMPRESA, L.CODIGOESTAB, L.DATALCTOFIS, L.CODIGOCFOP, L.TIPOIMPOSTO, L.VALORCONTABIL, "
      "L.BASEIMPOSTO, L.VALORIMPOSTO, L.ISENTASIMPOSTO, L.OUTRASIMPOSTO from LCTOFISSAICFOP L join LCTOFISSAI N on "
      "N.CODIGOEMPRESA = L.CODIGOEMPRESA and N.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI where N.CANCELADA <> '1') L left "
      "join CFOP C on C.CODIGOEMPRESA = L.CODIGOEMPRESA and C.CODIGOESTAB = L.CODIGOESTAB and C.CODIGOCFOP = "
      "L.CODIGOCFOP",
      "L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS between "
      ":pDataInicial and :pDataFinal",
      "L.CODIGOCFOP", "L.DATALCTOFIS"};
  // The code ranges of a cursor over this source are compared with the annex, not with an
  // operation code.
  static const FonteSql kAnexosRS{
      "TOTALICMSRSANEXOS T left join CFOP C on C.CODIGOEMPRESA = T.CODIGOEMPRESA and C.CODIGOESTAB = "
      "T.CODIGOESTAB and C.CODIGOCFOP = T.CODIGOCFOP left join MUNICIPIO M on M.SIGLAESTADO = 'RS' and "
      "M.CODIGOMUNIC = T.CODIGOMUNIC",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and T.DATATOTAL between :pDataInicial "
      "and :pDataFinal",
      "T.ANEXO", "T.DATATOTAL"};
  // %X is the cursor's own Tabela. There is no date condition, so a cursor that must keep to the
  // period says so in its Filtro. The code 0 and the null date only fill the places, which is why
  // Consulta refuses code ranges, quadro titles and period columns here.
  static const FonteSql kTabela{"%X T", "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab", "0",
                                "null"};
  switch (f) {
    case Fonte::Tabela:
      return kTabela;
    case Fonte::AnexosRS:
      return kAnexosRS;
    case Fonte::Lancamentos:
      return kLancamentos;
    case Fonte::MovimentoEntradas:
      return kMovEntradas;
    case Fonte::MovimentoSaidas:
      return kMovSaidas;
    case Fonte::TotalISSQN:
      return kISSQN;
    case Fonte::TotalICMS:
      return kTotal;
    case Fonte::Entradas:
      return kEntradas;
    case Fonte::Saidas:
      return kSaidas;
    case Fonte::SubTribut:
      return kSubTribut;
    case Fonte::DifalFCP:
      return kDifal;
    case Fonte::DimeRegra:
      return kDime;
    // Leaves the switch for the return below, so that the function ends in a return on every path.
    case Fonte::DebitoEstadual:
      break;
  }
  return kDebito;
}

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
String Replace(String s, const String& from, const String& to) {
  for (size_t p = s.find(from); p != String::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

// Cuts the field name after its third character: a name of the form JAN2024 is labelled JAN/2024.
String RotuloMes(TDateTime month) {
  String name = Nfissfuncoes_u::NomeFieldMesAno(month);
  return name.substr(0, 3) + "/" + name.substr(3);
}

// The end of the assessed ICMS period that starts on the day; 0 when none does.
TDateTime FimPeriodoApurado(int empresa, int estab, TDateTime inicio) {
  // When several periods start on the same day, the descending order makes the one that ends last
  // win.
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select DATAFINAL from PERIODOAPURADOFIS where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = "
      ":pCodigoEstab and TIPOIMPOSTO = 1 and DATAINICIAL = :pDataInicial order by DATAFINAL desc",
      VarArrayOf({empresa, estab, inicio})));
  ds->First();
  // CalcularPeriodo tests for this 0 and then takes the calendar month instead.
  return ds->IsEmpty() || ds->Fields(0)->IsNull() ? TDateTime(0) : DateOf(ds->Fields(0)->AsDateTime());
}

// The types that count as amounts for hiding zero rows and for the total rows. Integer columns
// hold codes and numbers in this engine's cursors and must not be summed.
bool EhValor(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftBCD; }

// Rows whose float columns are all 0; a row without any amount (a heading, all null) is kept.
// The item codes of the rows, when the cursor keeps them, follow their rows.
void OcultarZerados(const Cursor& c, std::vector<std::vector<Variant>>& rows, std::vector<int>& codigos) {
  std::vector<std::vector<Variant>> kept;
  std::vector<int> codigosKept;
  // The codes list is either empty or parallel to the rows, and it has to stay so, since
  // ColocarFixas looks up the code by row index.
  for (size_t r = 0; r < rows.size(); ++r) {
    std::vector<Variant>& row = rows[r];
    // A pivoted row has month cells beyond the declared columns, so the index is checked before
    // the declaration is read.
    if (quadro_internal::LinhaZerada(row,
                                     [&c](size_t i) { return i < c.Colunas.size() && EhValor(c.Colunas[i].Tipo); }))
      continue;
    kept.push_back(std::move(row));
    if (r < codigos.size()) codigosKept.push_back(codigos[r]);
  }
  rows = std::move(kept);
  codigos = std::move(codigosKept);
}

// Compares names without regard to case. An unknown name raises an exception, so a misspelt column
// in a total's declaration shows at the first load that has rows.
int Indice(const Cursor& c, const char* nome) {
  for (size_t i = 0; i < c.Colunas.size(); ++i)
    if (SameText(c.Colunas[i].Nome, nome)) return static_cast<int>(i);
  throw Exception(String("Coluna ") + nome + " não declarada no cursor " + c.Nome);
}

// The declared total rows, each summing the cursor's own rows of its group (or all of them): the rows that open
// a group go before its first row (the overall ones first), those that close it after its last (the overall ones
// last), each kind in the order declared.
void Totalizar(const Cursor& c, std::vector<std::vector<Variant>>& rows) {
  // The code below reads the first row of each group, so it needs at least one row. An empty
  // cursor therefore gets no total rows, not even the overall ones.
  if (rows.empty() || c.Totais.empty()) return;
  const size_t n = c.Colunas.size();
  // Builds one total row from the rows de up to, but not including, ate. It reads the source rows
  // in place, so they may only be moved away after both passes of grupos.
  auto linha = [&](const Total& t, size_t de, size_t ate) {
    // Holds the declared columns only. In a pivoted cursor ColocarFixas later widens it with null
    // month cells.
    std::vector<Variant> row(n, Variant(Null));
    for (size_t i = 0; i < n; ++i) {
      if (!EhValor(c.Colunas[i].Tipo) || c.Colunas[i].Mascara) continue;
      double soma = 0;
      // Tells a column without any amount, which stays null in the total, from one whose amounts
      // add up to 0.
      bool algum = false;
      for (size_t r = de; r < ate; ++r)
        if (!rows[r][i].IsNull()) {
          soma += rows[r][i].AsFloat();
          algum = true;
        }
      if (algum) row[i] = Variant(soma);
    }
    // An empty key means an overall total. Otherwise the group's key value is repeated in the
    // total row, taken from the first row of the group.
    if (*t.Chave) {
      const size_t k = static_cast<size_t>(Indice(c, t.Chave));
      row[k] = rows[de][k];
    }
    // The type column receives the declared code, which marks the row as a total of that kind.
    row[static_cast<size_t>(Indice(c, t.Tipo))] = Variant(t.Codigo);
    // The legend is copied from a column of the group's first row when De names one; otherwise it
    // is the fixed text.
    if (t.Legenda)
      row[static_cast<size_t>(Indice(c, t.Legenda))] =
          t.De ? rows[de][static_cast<size_t>(Indice(c, t.De))] : Variant(String(t.Texto));
    return row;
  };
  // Per source row, the rows to put before and after it.
  std::vector<std::vector<std::vector<Variant>>> antes(rows.size()), depois(rows.size());
  // Handles either the keyed totals or the overall ones in a pass, so that the two kinds can be
  // collected apart and nested in the right order.
  auto grupos = [&](bool comChave) {
    for (const Total& t : c.Totais) {
      if (static_cast<bool>(*t.Chave) != comChave) continue;
      const int k = comChave ? Indice(c, t.Chave) : -1;
      for (size_t r = 0; r < rows.size();) {
        // A group is a run of neighbouring rows with an equal key, so the cursor's order must
        // bring equal keys together: keys A, A, B, A make three groups and three totals.
        size_t e = r + 1;
        while (k >= 0 && e < rows.size() && rows[e][static_cast<size_t>(k)] == rows[r][static_cast<size_t>(k)]) ++e;
        // Without a key the group is the whole cursor.
        if (k < 0) e = rows.size();
        (t.Antes ? antes[r] : depois[e - 1]).push_back(linha(t, r, e));
        r = e;
      }
    }
  };
  // Overall opening rows first, then the groups' own; groups' closing rows first, then the overall ones.
  std::vector<std::vector<std::vector<Variant>>> antesGerais(rows.size()), depoisGerais(rows.size());
  // Both passes write to antes and depois; the overall rows are swapped out after the first and
  // the two lists are made anew for the second.
  grupos(false);
  antesGerais.swap(antes);
  depoisGerais.swap(depois);
  antes.assign(rows.size(), {});
  depois.assign(rows.size(), {});
  grupos(true);
  std::vector<std::vector<Variant>> out;
  // With rows A1, A2, B1, a closing total per key and an overall closing one, the result is A1,
  // A2, total A, B1, total B, overall total.
  for (size_t r = 0; r < rows.size(); ++r) {
    for (auto& x : antesGerais[r]) out.push_back(std::move(x));
    for (auto& x : antes[r]) out.push_back(std::move(x));
    out.push_back(std::move(rows[r]));
    for (auto& x : depois[r]) out.push_back(std::move(x));
    for (auto& x : depoisGerais[r]) out.push_back(std::move(x));
  }
  rows = std::move(out);
}

// After the rows of each first character of the code, a row of their float columns' sums (see Subtotal).
void InserirSubtotais(std::vector<std::vector<Variant>>& rows, const std::vector<Coluna>& colunas, const Subtotal& s) {
  // An index equal to the number of columns means not found.
  size_t tipo = colunas.size(), codigo = colunas.size();
  for (size_t i = 0; i < colunas.size(); ++i) {
    if (SameText(colunas[i].Nome, s.ColunaTipo)) tipo = i;
    if (SameText(colunas[i].Nome, s.ColunaCodigo)) codigo = i;
  }
  if (tipo == colunas.size() || codigo == colunas.size()) throw Exception("Subtotal sem as colunas de tipo e código");
  // A null or empty code forms a group of its own, with an empty first character.
  auto primeiro = [&](const std::vector<Variant>& row) {
    const String c = row[codigo].IsNull() ? String() : row[codigo].AsString();
    return c.empty() ? String() : c.substr(0, 1);
  };
  std::vector<std::vector<Variant>> out;
  out.reserve(rows.size() + 10);
  std::vector<Variant> soma;
  for (size_t r = 0; r < rows.size(); ++r) {
    // The sums start as nulls for each group, so a column without amounts stays null in its
    // subtotal.
    if (soma.empty()) soma.assign(colunas.size(), Variant(Null));
    for (size_t i = 0; i < colunas.size(); ++i)
      if (colunas[i].Tipo == ftFloat && !rows[r][i].IsNull())
        soma[i] = Variant((soma[i].IsNull() ? 0.0 : soma[i].AsFloat()) + rows[r][i].AsFloat());
    // Read before the row is moved out, since the comparison below still needs it.
    const String digito = primeiro(rows[r]);
    out.push_back(std::move(rows[r]));
    // Only the next row is looked at, so rows must come ordered by the text of the code. Codes
    // 1101, 1102 and 2101 give a subtotal 1000 after 1102 and a subtotal 2000 after 2101.
    if (r + 1 < rows.size() && primeiro(rows[r + 1]) == digito) continue;
    soma[tipo] = Variant(s.Tipo);
    soma[codigo] = Variant(digito + "000");
    out.push_back(std::move(soma));
    // The vector was just moved from; clearing it gives it the known empty state that the top of
    // the loop tests for.
    soma.clear();
  }
  rows = std::move(out);
}

// A value column of a pivot: the dates it takes, its field name and its label.
struct Coluna2D {
  // Both days belong to the column.
  TDateTime De, Ate;
  String Nome, Rotulo;
};

// A month touched by the range gets a column even when it is cut: 15/01 to 10/03 gives January,
// February and March. The amounts remain limited to the range by the query itself.
std::vector<Coluna2D> Meses(TDateTime ini, TDateTime fim) {
  std::vector<Coluna2D> out;
  for (TDateTime m = StartOfTheMonth(ini); m <= fim; m = IncMonth(m))
    out.push_back({DateOf(m), DateOf(EndOfTheMonth(m)), Nfissfuncoes_u::NomeFieldMesAno(m), RotuloMes(m)});
  return out;
}

// Gives a column to each assessed period of the tax kind that starts within the range, even if it
// ends after it.
std::vector<Coluna2D> PeriodosApurados(int tipo, const Variant& empresa, const Variant& estab, TDateTime ini,
                                       TDateTime fim) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select DATAINICIAL, DATAFINAL from PERIODOAPURADOFIS where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = "
      ":pCodigoEstab and TIPOIMPOSTO = :pTipo and DATAINICIAL between :pDataInicial and :pDataFinal order by "
      "DATAINICIAL",
      VarArrayOf({empresa, estab, tipo, ini, fim})));
  std::vector<Coluna2D> out;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const TDateTime de = DateOf(ds->Fields(0)->AsDateTime()), ate = DateOf(ds->Fields(1)->AsDateTime());
    // The day is added only when the period does not start on the 1st, which keeps two periods of
    // one month apart: P2024_03 and P2024_03_16. These are field names in the result, so they have
    // to differ.
    String nome = "P" + FormatDateTime("yyyy_mm", de);
    if (DayOf(de) != 1) nome += FormatDateTime("_dd", de);
    // Only a full calendar month is labelled by month, as 03/2024; any other period shows its
    // first and last day.
    const bool mes = DayOf(de) == 1 && ate == DateOf(EndOfTheMonth(de));
    out.push_back({de, ate, nome, mes ? FormatDateTime("mm/yyyy", de) : DateToStr(de) + " a " + DateToStr(ate)});
  }
  return out;
}

// Accepts exactly two unaccented letters. The callers put the value into SQL text or a table name,
// where it cannot be bound as a parameter, so the check must come first.
bool EhSigla(const String& uf) {
  if (uf.size() != 2) return false;
  for (char ch : uf)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) return false;
  return true;
}

}  // namespace

// The source must have the alias L with TIPOIMPOSTO. Rows that do not match add 0, so a group that
// has rows but no match gives 0 instead of null.
String SomaImposto(int tipoImposto, const char* coluna, const char* condicao) {
  String quando = "L.TIPOIMPOSTO = " + IntToStr(tipoImposto);
  // The brackets keep an "or" inside the condition from escaping the test of the tax kind.
  if (condicao) quando += String(" and (") + condicao + ")";
  return "sum(case when " + quando + " then L." + coluna + " else 0 end)";
}

// Has no else branch, so a group without any of the items gives null, which tells "not stored"
// from a stored 0. The list needs at least one code: ValorItem({10, 20}) tests for in (10, 20).
String ValorItem(std::initializer_list<int> codigos) {
  String lista;
  for (int c : codigos) lista += (lista.empty() ? "" : ", ") + IntToStr(c);
  return "sum(case when T.CODIGOOPERACAOFIS in (" + lista + ") then T.VALORTOTAL end)";
}

std::vector<Cursor> Juntar(std::initializer_list<std::vector<Cursor>> grupos) {
  std::vector<Cursor> out;
  for (const std::vector<Cursor>& g : grupos) out.insert(out.end(), g.begin(), g.end());
  return out;
}

// One row per CFOP. The given columns must be aggregates or one of the three grouped columns, and
// the source must use the aliases T and C, as the two Movimento sources do.
Cursor Movimento(const char* nome, Fonte lado, std::vector<Coluna> colunas, Subtotal subtotais) {
  return {.Nome = nome,
          .Origem = lado,
          .Colunas = std::move(colunas),
          .Agrupar = "T.CODIGOCFOP, C.DESCRCFOP, C.CONTACTBLIVRO",
          .Ordem = "T.CODIGOCFOP",
          .Subtotais = subtotais};
}

// One row per CFOP and rate: the caller's own columns first, then eight fixed ones that it only
// names. The source's L must have ALIQIMPOSTO, which Entradas and Saidas offer and the union of
// Lancamentos does not select.
Cursor MovimentoPorAliquota(const char* nome, Fonte lado, std::vector<Coluna> antes,
                            const std::vector<const char*>& nomes, Subtotal subtotais) {
  // The CFOP is turned into text so that subtotals can group by its first character, and the same
  // expression is used in the order so that rows sort as text too. The account loses its dots and
  // becomes a number: 3.1.02 gives 3102, and a null or empty one gives 0.
  static const char* const kExpr[] = {"'' || L.CODIGOCFOP",
                                      "C.DESCRCFOP",
                                      "cast(coalesce(nullif(replace(C.CONTACTBLIVRO, '.', ''), ''), '0') as integer)",
                                      "sum(L.VALORCONTABIL)",
                                      "sum(L.BASEIMPOSTO)",
                                      "sum(L.VALORIMPOSTO)",
                                      "sum(L.ISENTASIMPOSTO)",
                                      "sum(L.OUTRASIMPOSTO)"};
  static const TFieldType kTipo[] = {ftString, ftString, ftInteger, ftFloat, ftFloat, ftFloat, ftFloat, ftFloat};
  static const int kTamanho[] = {12, 100, 0, 0, 0, 0, 0, 0};
  // Names, types, sizes and expressions are matched by position, so a shorter or longer list would
  // pair them wrongly or read past the arrays.
  if (nomes.size() != 8) throw Exception(String("Movimento por alíquota sem as oito colunas: ") + nome);
  for (size_t i = 0; i < nomes.size(); ++i) antes.push_back({nomes[i], kTipo[i], kTamanho[i], kExpr[i]});
  return {.Nome = nome,
          .Origem = lado,
          .Colunas = std::move(antes),
          .Filtro = "L.TIPOIMPOSTO = 1",
          .Agrupar = "L.CODIGOCFOP, L.ALIQIMPOSTO, C.DESCRCFOP, C.CONTACTBLIVRO",
          .Ordem = "'' || L.CODIGOCFOP, L.ALIQIMPOSTO",
          .Subtotais = subtotais};
}

// Interstate lines by the state of the document: CFOP 2000 to 2999 for Entradas, 6000 to 6999 for
// any other source given. Carga::Mensal keeps the cursor out of runs over a competence range.
Cursor PorEstado(const char* nome, Fonte lado, std::vector<Coluna> colunas) {
  const int de = lado == Fonte::Entradas ? 2000 : 6000;
  return {.Nome = nome,
          .Origem = lado,
          .Codigos = {{de, de + 999}},
          .Colunas = std::move(colunas),
          .Agrupar = "N.SIGLAESTADO",
          .Ordem = "N.SIGLAESTADO",
          .Contrato = Carga::Mensal};
}

// The remainder by 1000 drops the CFOP's first digit, so one test serves every direction of the
// operation: 6652 gives 652, inside 650 to 669, while 6102 gives 102 and falls on the other side.
String SomaSTPetroleo(bool petroleo) {
  const char* combustivel = "L.CODIGOCFOP % 1000 between 650 and 669 or L.CODIGOCFOP % 1000 between 250 and 259";
  // The temporary text behind c_str lives until the end of this statement, and SomaImposto has
  // built its own String by then.
  return SomaImposto(13, "VALORIMPOSTO",
                     (petroleo ? String(combustivel) : "not (" + String(combustivel) + ")").c_str());
}

// Names no code ranges, so Consulta adds no code condition and each item with SEQ 0 in the range
// is read. Carga::Faixa loads the cursor only when CalcularPeriodo settles on the competence
// dates.
std::vector<Cursor> GrupoFaixa() {
  return {{.Nome = "cdsDados",
           .Origem = Fonte::TotalICMS,
           .Colunas = {{"CODIGO", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                       {"Seq", ftString, 10, "T.CODIGOOPERACAOFIS"},
                       {"Descricao", ftString, 200, "O.DESCROPERACAOFIS"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
           .PorMes = true,
           .Contrato = Carga::Faixa}};
}

// Returns a subquery to be used as a column of a movement cursor, with "proprio" choosing the
// documents of the state uf or those of the other states. It is tied to the outer row by
// T.CODIGOCFOP, so the outer query has to be grouped by CFOP, as Movimento does.
String STDoCFOP(Fonte lado, const char* uf, bool proprio) {
  if (lado != Fonte::MovimentoEntradas && lado != Fonte::MovimentoSaidas)
    throw Exception("ST por CFOP só sobre o movimento de entradas ou de saídas");
  // The state is written into the SQL as a literal, hence the check of its form before it is used.
  if (!uf || !EhSigla(uf)) throw Exception(String("ST por CFOP sem estado válido: ") + (uf ? uf : ""));
  const String condicao = "N.SIGLAESTADO " + String(proprio ? "=" : "<>") + " '" + UpperCase(uf) + "'";
  // The documents' own source, the one the statements' movement by CFOP reads, for the row's CFOP.
  const FonteSql& f = SqlDe(lado == Fonte::MovimentoEntradas ? Fonte::Entradas : Fonte::Saidas);
  // The subquery reuses the named company and date parameters of the outer query, so it follows
  // the same period. Without matching lines its sum is null, which coalesce turns into 0.
  return "coalesce((select " + SomaImposto(13, "VALORIMPOSTO", condicao.c_str()) + " from " + f.De + " where " +
         f.Onde + " and L.TIPOIMPOSTO = 13 and L.CODIGOCFOP = T.CODIGOCFOP), 0)";
}

Modulo ModuloFaixa(const char* classe, const char* estado) {
  return {.Classe = classe, .Estado = estado, .Datas = Periodo::Qualquer, .Cursores = GrupoFaixa()};
}

// One row per debit, without grouping. With "periodo" the two period columns go in front of the
// others; where no due-date interval matched, the debit's own date stands in for both.
Cursor DebitosEstaduais(const char* nome, const char* filtro, bool periodo) {
  std::vector<Coluna> colunas = {{"CodigoImposto", ftInteger, 0, "T.CODIGOIMPOSTO"},
                                 {"DataVencimento", ftDate, 0, "coalesce(V.DATAVENCIMENTO, T.DATALCTOCTR)"},
                                 {"ValorDebito", ftFloat, 0, "T.VALORDEBITO"}};
  if (periodo)
    colunas.insert(colunas.begin(), {{"DataInicial", ftDate, 0, "coalesce(V.PERIODOAPURACAOINICIAL, T.DATALCTOCTR)"},
                                     {"DataFinal", ftDate, 0, "coalesce(V.PERIODOAPURACAOFINAL, T.DATALCTOCTR)"}});
  return {.Nome = nome,
          .Origem = Fonte::DebitoEstadual,
          .Colunas = std::move(colunas),
          .Filtro = filtro,
          .Ordem = "T.DATALCTOCTR, T.SEQ"};
}

// A module of Periodo::Qualquer whose callers may give their own pair of dates.
static bool DatasProprias(const Modulo& m) { return !SameText(m.ParamDataInicial, "pDataInicial"); }

bool ExisteTabela(const String& name) {
  // The connection is a global pointer, tested so that a call without one ends in a readable
  // error.
  if (!nDMConexao) throw Exception("Sem conexão com o banco de dados");
  return nDMConexao->Catalog().HasTable(name);
}

// Returns the state in capitals, so "to" gives TO. Text of the wrong form never reaches the
// database; it falls through to the same error as an unknown or foreign state.
String ValidarEstado(const String& uf) {
  const String sigla = UpperCase(uf);
  if (EhSigla(uf)) {
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
        "select SIGLAESTADO from ESTADO where SIGLAESTADO = :pSigla and ESTADOBRASIL = '1'", VarArrayOf({sigla})));
    if (!ds->IsEmpty()) return sigla;
  }
  throw Exception("Estado inválido: '" + EchoText(uf) + "'. Informe a sigla de um estado brasileiro.");
}

// An empty state means the shared table TOTALICMSOUTROS; TO gives TOTALICMSTO. The name goes into
// the SQL as text, so it is built only from a validated state and must exist in the catalog.
String TabelaTotalICMS(const String& uf) {
  const String tabela = uf.empty() ? String("TOTALICMSOUTROS") : "TOTALICMS" + ValidarEstado(uf);
  if (!ExisteTabela(tabela))
    throw Exception("O estado " + uf + " não tem tabela própria de totais do ICMS (" + tabela + ").");
  return tabela;
}

}  // namespace quadro

using namespace quadro;

// Declares the parameters that the declaration's kind of period calls for, then one result per
// cursor name. Calcular reads only names declared here, or asks first whether they exist.
TnFisDPQuadro::TnFisDPQuadro(TComponent* owner, const Modulo& decl) : TnDMPowerParam(owner), FDecl(decl) {
  SetName(decl.Classe);
  DeclareParam("pCodigoEmpresa", ParamKind::Integer);
  DeclareParam("pCodigoEstab", ParamKind::Integer);
  const bool qualquer = decl.Datas == Periodo::Qualquer;
  if (decl.Datas == Periodo::Competencia || qualquer) {
    DeclareParam("pCompetenciaIni", ParamKind::Date);
    DeclareParam("pCompetenciaFim", ParamKind::Date);
  }
  // The remaining kinds need a single first day, from which CalcularPeriodo works out the last
  // one; Competencia takes neither.
  if (decl.Datas == Periodo::Datas) {
    DeclareParam(decl.ParamDataInicial, ParamKind::Date);
    DeclareParam(decl.ParamDataFinal, ParamKind::Date);
  } else if (decl.Datas != Periodo::Competencia) {
    DeclareParam("pDataInicial", ParamKind::Date);
  }
  if (qualquer) {
    DeclareParam("pDataFinal", ParamKind::Date);
    // The own pair is declared only when its name differs from pDataInicial, which has just been
    // declared.
    if (DatasProprias(decl)) {
      DeclareParam(decl.ParamDataInicial, ParamKind::Date);
      DeclareParam(decl.ParamDataFinal, ParamKind::Date);
    }
    DeclareParam("pDetalhar", ParamKind::Text, "0");
    DeclareParam("pOcultarZerados", ParamKind::Text, "0");
  }
  for (const auto& [name, def] : decl.Parametros) DeclareParam(name, ParamKind::Text, def);
  DeclareParam("pExisteApuracao", ParamKind::Text, "0");
  for (size_t i = 0; i < decl.Cursores.size(); ++i) {
    const Cursor& c = decl.Cursores[i];
    // Several cursors may share a name, for instance as alternatives chosen by ComValor and
    // SemValor. They share one result, declared from the first of them.
    const Cursor* primeiro = nullptr;
    for (size_t j = 0; j < i && !primeiro; ++j)
      if (SameText(decl.Cursores[j].Nome, c.Nome)) primeiro = &decl.Cursores[j];
    if (primeiro) {
      // Names and types must agree column by column, because the shared result can have only one
      // declared shape. Sizes are not compared.
      bool iguais = primeiro->Colunas.size() == c.Colunas.size();
      for (size_t k = 0; iguais && k < c.Colunas.size(); ++k)
        iguais =
            SameText(primeiro->Colunas[k].Nome, c.Colunas[k].Nome) && primeiro->Colunas[k].Tipo == c.Colunas[k].Tipo;
      if (!iguais) throw Exception(String("Cursor ") + c.Nome + " declarado com outras colunas em " + decl.Classe);
      continue;
    }
    std::vector<ResultColumn> cols;
    for (const Coluna& col : c.Colunas) cols.push_back({col.Nome, col.Tipo, col.Tamanho});
    DeclareResult(c.Nome, std::move(cols), c.Indice);
  }
}

TnFisDPQuadro::~TnFisDPQuadro() = default;

Variant TnFisDPQuadro::GetPropertyValue(const String& name) {
  // The property exists only for modules that name a cursor for it. The pointer leads to the
  // module's own list, whose contents change with each run.
  if (*FDecl.ListaUF && SameText(name, "ListaUF")) return Variant(static_cast<TObject*>(&FListaUF));
  return TnDMPowerParam::GetPropertyValue(name);
}

void TnFisDPQuadro::Reiniciar() {
  TnDMPowerParam::Reiniciar();
  FListaUF.Clear();
}

namespace {

// The cursor has quadro titles: its rows carry their item code (QCODIGO) to be placed under them.
bool TemQuadros(const Cursor& c) {
  // A Fixa with ranges is the title of a quadro; one without ranges is just a row placed at the
  // end.
  for (const Fixa& f : c.Fixas)
    if (!f.Lugar.empty()) return true;
  return false;
}

// The title of the first quadro whose ranges hold the code; the number of titles for none.
size_t QuadroDe(const Cursor& c, int codigo) {
  // The first title that holds the code wins when ranges overlap. With the ISSQN ranges 440 to
  // 446, 447 to 459 and 460 to 475, code 450 gives index 1.
  for (size_t i = 0; i < c.Fixas.size(); ++i)
    for (const Faixa& r : c.Fixas[i].Lugar)
      if (codigo >= r.De && codigo <= r.Ate) return i;
  return c.Fixas.size();
}

// The rows quadro by quadro, each after its title; the titles without a place after them all.
void ColocarFixas(const Cursor& c, std::vector<std::vector<Variant>>& rows, const std::vector<int>& codigos,
                  size_t largura) {
  // Without data there are no titles either, so an empty statement stays empty.
  if (rows.empty()) return;
  // The extra place at the end takes the rows whose code belongs to no title; they follow the last
  // quadro without a heading.
  std::vector<std::vector<std::vector<Variant>>> quadros(c.Fixas.size() + 1);
  if (TemQuadros(c)) {
    // Needs one code per row in the same order, which is why rows must not be inserted without a
    // code before this point. Within a quadro the query's order is kept.
    for (size_t r = 0; r < rows.size(); ++r) quadros[QuadroDe(c, codigos[r])].push_back(std::move(rows[r]));
    rows.clear();
    for (size_t i = 0; i < quadros.size(); ++i) {
      // A quadro without rows does not show its title.
      if (quadros[i].empty()) continue;
      if (i < c.Fixas.size()) rows.push_back(c.Fixas[i].Linha);
      for (std::vector<Variant>& row : quadros[i]) rows.push_back(std::move(row));
    }
  }
  for (const Fixa& f : c.Fixas)
    if (f.Lugar.empty()) rows.push_back(f.Linha);
  // Title rows hold only the cells written in the declaration; the missing ones, month cells
  // included, become null so that each row has the full width.
  for (std::vector<Variant>& row : rows) row.resize(largura, Variant(Null));
}

}  // namespace

namespace {

// A dotted column name ("OperacaoImposto.BaseCalculo") is quoted as its alias; the others stay bare.
String AliasColuna(const char* nome) {
  const String n = nome;
  // Left bare, the dot would be read as table and column.
  return n.find('.') == String::npos ? n : "\"" + n + "\"";
}

}  // namespace

// Writes the whole select of a cursor. The fragments come from declarations and the table name
// from TabelaTotalICMS; the user's values enter only as named parameters. FTabela must already be
// set for a TotalICMS cursor.
String TnFisDPQuadro::Consulta(const Cursor& c, bool porMes) {
  const FonteSql& f = SqlDe(c.Origem);
  // When the cursor's flag parameter is on, columns with an ExprFlag use it in place of Expr and
  // JuncaoFlag is added to the joins.
  const bool flag = c.Flag && Flag(c.Flag);
  String cols;
  for (const Coluna& col : c.Colunas)
    cols += String(cols.empty() ? "" : ", ") + (flag && col.ExprFlag ? String(col.ExprFlag) : col.Expr) + " as " +
            AliasColuna(col.Nome);
  // The Q columns are for Carregar alone: it reads them to place amounts and titles, and they do
  // not reach the result.
  if (porMes) cols += String(", ") + f.Data + " as QPERIODO, " + (c.Valor ? c.Valor : "T.VALORTOTAL") + " as QVALOR";
  if (TemQuadros(c)) cols += String(", ") + f.Codigo + " as QCODIGO";
  String where = f.Onde;
  String codes;
  for (const Faixa& r : c.Codigos) {
    // A range with SalvoSe is left out while that parameter is on.
    if (r.SalvoSe && Flag(r.SalvoSe)) continue;
    codes += String(codes.empty() ? "" : " or ") + f.Codigo + " between " + IntToStr(r.De) + " and " + IntToStr(r.Ate);
  }
  // When the parameters switch off every declared range, the condition becomes 1 = 0 and no row is
  // read. Leaving it out would read all the items instead.
  if (!c.Codigos.empty()) where += " and (" + (codes.empty() ? String("1 = 0") : codes) + ")";
  if (*c.Filtro) where += String(" and ") + c.Filtro;
  if (c.Origem == Fonte::Tabela && (!*c.Tabela || !c.Codigos.empty() || porMes || TemQuadros(c)))
    throw Exception(String("Cursor ") + c.Nome + ": tabela própria sem nome, ou com códigos ou colunas por período");
  String sql = "select " + cols + " from " + Replace(Replace(f.De, "%T", FTabela), "%X", c.Tabela) + " " + c.Juncao +
               " " + (flag ? c.JuncaoFlag : "") + " where " + where;
  if (*c.Agrupar) sql += String(" group by ") + c.Agrupar;
  if (*c.Ordem) sql += String(" order by ") + c.Ordem;
  return sql;
}

// Fills one cursor: query, pivot, hiding of zero rows, subtotals, totals, titles, numbering,
// masks, load. The order matters, since each step works on the rows as the previous ones left
// them.
void TnFisDPQuadro::Carregar(const Cursor& c, TDateTime ini, TDateTime fim) {
  // The names are in capitals, like those added below. The company and dates go in first and
  // emplace does not overwrite, so a module parameter of the same name cannot replace them.
  std::map<String, Variant> values{{"PCODIGOEMPRESA", Variant(Integer("pCodigoEmpresa"))},
                                   {"PCODIGOESTAB", Variant(Integer("pCodigoEstab"))},
                                   {"PDATAINICIAL", Variant(ini)},
                                   {"PDATAFINAL", Variant(fim)}};
  // The module's own parameters, as text, for a filter that names them (always bound, never spliced).
  for (const auto& [nome, padrao] : FDecl.Parametros) values.emplace(UpperCase(nome), Variant(Trim(Param(nome))));
  const String sql = Consulta(c, c.PorMes || c.PorPeriodoApurado);
  std::unique_ptr<TnClientDataSet> src(Nutildb::ExecutarSQL(sql, quadro_internal::ValoresPorNome(sql, values)));

  const size_t n = c.Colunas.size();
  std::vector<TField*> from;
  for (const Coluna& col : c.Colunas) from.push_back(src->FindField(col.Nome));

  // The value columns of the range, when pivoted.
  std::vector<Coluna2D> months;
  // Both kinds of pivot share the code that follows. PorPeriodoApurado holds the tax kind whose
  // periods become columns, and it wins if both are declared.
  if (c.PorPeriodoApurado)
    months = PeriodosApurados(c.PorPeriodoApurado, values.at("PCODIGOEMPRESA"), values.at("PCODIGOESTAB"), ini, fim);
  else if (c.PorMes)
    months = Meses(ini, fim);
  const bool pivot = c.PorMes || c.PorPeriodoApurado;

  std::vector<std::vector<Variant>> rows;
  std::vector<int> codigos;
  // For a pivot, leads from the declared cells of a row to its place in the result, so that the
  // row's later amounts find it again.
  std::map<String, size_t> byKey;
  TField* periodo = pivot ? src->FieldByName("QPERIODO") : nullptr;
  TField* valor = pivot ? src->FieldByName("QVALOR") : nullptr;
  TField* codigo = src->FindField("QCODIGO");
  // Without any assessed period a cursor by period stays empty, titles included, even if totals
  // are stored for the dates.
  for (src->First(); !src->Eof() && !(c.PorPeriodoApurado && months.empty()); src->Next()) {
    std::vector<Variant> row;
    row.reserve(n + months.size());
    // A masked column is read as a number here and turned into text only near the end.
    for (size_t i = 0; i < n; ++i)
      row.push_back(FieldValueAs(from[i], c.Colunas[i].Mascara ? ftFloat : c.Colunas[i].Tipo));
    if (!pivot) {
      if (codigo) codigos.push_back(codigo->AsInteger());
      rows.push_back(std::move(row));
      continue;
    }
    // Source rows that agree in all n declared columns become one row: item 440 with 100 in one
    // period and 50 in the next gives a single row with 100 and 50. A declared column that varies
    // by period would split it.
    const String key = quadro_internal::ChaveLinha(row, n);
    auto it = byKey.find(key);
    if (it == byKey.end()) {
      // Month cells start as null, so a month without an amount differs from one that stores 0.
      row.resize(n + months.size(), Variant(Null));
      // The index is taken before the row is added, so it is the place the row is about to get.
      it = byKey.emplace(key, rows.size()).first;
      if (codigo) codigos.push_back(codigo->AsInteger());
      rows.push_back(std::move(row));
    }
    // The row itself is already in the result: a DIME line without a total has no date, and must
    // still appear with empty months.
    if (periodo->IsNull() || valor->IsNull()) continue;
    const TDateTime p = DateOf(periodo->AsDateTime());
    for (size_t m = 0; m < months.size(); ++m) {
      // Both limits are included. An amount dated in none of the columns, such as between two
      // assessed periods, is not shown, though its row stays.
      if (p < months[m].De || p > months[m].Ate) continue;
      Variant& cell = rows[it->second][n + m];
      // Several source rows may fall in the same cell, and they are added up.
      cell = Variant((cell.IsNull() ? 0.0 : cell.AsFloat()) + valor->AsFloat());
      break;
    }
  }
  // Only modules of Periodo::Qualquer are given this parameter by the constructor, so its
  // existence is asked first. Hiding comes before the totals, so a total of 0 is still shown.
  if (Params()->ParamUnCheck("pOcultarZerados") && Flag("pOcultarZerados")) OcultarZerados(c, rows, codigos);
  if (c.Subtotais.ColunaTipo && !pivot) InserirSubtotais(rows, c.Colunas, c.Subtotais);
  Totalizar(c, rows);
  // Rows added above have no item code to place them under a quadro title.
  if (TemQuadros(c) && (c.Subtotais.ColunaTipo || !c.Totais.empty()))
    throw Exception("Totais e títulos de quadro no mesmo cursor: " + String(c.Nome));
  // Last step that adds rows. It also runs for cursors without titles, because it brings each row
  // to the full width.
  ColocarFixas(c, rows, codigos, n + months.size());

  // Numbers from 1 over the finished list, so titles and totals take a number too.
  if (c.Numerar)
    for (size_t i = 0; i < n; ++i)
      if (SameText(c.Colunas[i].Nome, c.Numerar))
        for (size_t r = 0; r < rows.size(); ++r) rows[r][i] = Variant(static_cast<int>(r + 1));

  for (size_t i = 0; i < n; ++i) {
    // Formatting turns numbers into text, so it waits until nothing needs to calculate any more.
    // Nulls and texts are left as they are.
    if (!c.Colunas[i].Mascara) continue;
    for (std::vector<Variant>& row : rows)
      if (row[i].IsNumeric()) row[i] = Variant(FormatFloat(c.Colunas[i].Mascara, row[i].AsFloat()));
  }

  TnClientDataSet* ds = Result(c.Nome);
  std::vector<TFieldDef> defs;
  for (const Coluna& col : c.Colunas) defs.emplace_back(col.Nome, col.Tipo, col.Tamanho, false);
  for (const Coluna2D& m : months) defs.emplace_back(m.Nome, ftFloat, 0, false);
  // The result outlives the run. Its fields are defined anew only when their number, names or
  // types change, as happens when another range brings other month columns.
  bool same = ds->FieldCount() == static_cast<int>(defs.size());
  for (size_t i = 0; same && i < defs.size(); ++i)
    same = SameText(ds->Fields(static_cast<int>(i))->FieldName(), defs[i].Name()) &&
           ds->Fields(static_cast<int>(i))->DataType() == defs[i].DataType();
  if (!same) {
    ds->FieldDefs().Clear();
    for (const TFieldDef& d : defs) ds->FieldDefs().Add(d);
  }
  ds->LoadBegin(same);
  for (std::vector<Variant>& row : rows) ds->LoadRow(std::move(row));
  ds->LoadEnd();
  for (const Coluna& col : c.Colunas)
    if (col.Rotulo) ds->FieldByName(col.Nome)->SetDisplayLabel(col.Rotulo);
  for (size_t m = 0; m < months.size(); ++m) {
    // The value columns follow the n declared ones, in the order of the months.
    TField* f = ds->Fields(static_cast<int>(n + m));
    f->SetDisplayLabel(months[m].Rotulo);
    f->SetVisible(true);
  }
}

// Settles the first and last day of the run and whether it goes over a competence range, which
// decides the cursors that load.
void TnFisDPQuadro::CalcularPeriodo(TDateTime& ini, TDateTime& fim, bool& faixa) {
  const int empresa = Integer("pCodigoEmpresa"), estab = Integer("pCodigoEstab");
  quadro::Periodo tipo = FDecl.Datas;
  const char *dataInicial = FDecl.ParamDataInicial, *dataFinal = FDecl.ParamDataFinal;
  if (tipo == quadro::Periodo::Qualquer) {
    // The module's own pair of dates is used only when its first date is given; otherwise the
    // standard pair applies.
    const bool proprias = DatasProprias(FDecl) && HasValue(dataInicial);
    if (!proprias) dataInicial = "pDataInicial", dataFinal = "pDataFinal";
    // A competence wins over the rest, then a pair of dates. With only pDataInicial given, that
    // day is taken as the start of an assessed period.
    tipo = HasValue("pCompetenciaIni")       ? quadro::Periodo::Competencia
           : proprias || HasValue(dataFinal) ? quadro::Periodo::Datas
                                             : quadro::Periodo::PeriodoApurado;
  }
  // Taken from the kind settled above, so it is also true for modules declared as Competencia from
  // the start.
  faixa = tipo == quadro::Periodo::Competencia;
  switch (tipo) {
    case Periodo::Datas:
      ini = Date(dataInicial);
      fim = Date(dataFinal);
      break;
    case Periodo::MesInicial:
      ini = StartOfTheMonth(Date("pDataInicial"));
      fim = DateOf(EndOfTheMonth(ini));
      break;
    case Periodo::Competencia:
      ini = Date("pCompetenciaIni");
      fim = Date("pCompetenciaFim");
      break;
    case Periodo::PeriodoApurado:
      ini = DateOf(Date("pDataInicial"));
      fim = FimPeriodoApurado(empresa, estab, ini);
      // No assessed ICMS period starts on that day, so its calendar month is used: 16/03/2024
      // gives 01/03/2024 to 31/03/2024.
      if (fim.Value == 0) {
        ini = StartOfTheMonth(ini);
        fim = DateOf(EndOfTheMonth(ini));
      }
      break;
    // Replaced by another kind above, so it does not arrive here; the case completes the switch.
    case quadro::Periodo::Qualquer:
      break;
  }
}

// Runs the module: period, checks, totals table, pExisteApuracao, cursors and the list of states.
// The table has to be known before the first Carregar, because Consulta puts its name into the
// SQL.
void TnFisDPQuadro::Calcular() {
  const int empresa = Integer("pCodigoEmpresa"), estab = Integer("pCodigoEstab");
  TDateTime ini, fim;
  bool faixa = false;
  CalcularPeriodo(ini, fim, faixa);
  // Equal dates pass, so a run over a single day is allowed.
  if (fim < ini) throw Exception("A data inicial deve ser menor que a data final!");
  // Also limits the number of month columns. From 01/01/2000 the last day accepted is 01/01/2020.
  if (IncMonth(ini, 240) < fim) throw Exception("Período longo demais para a apuração: no máximo 240 meses.");

  bool totalICMS = false;
  // Decides whether a cursor takes part in this run: its ComValor parameter must be filled, its
  // SemValor one empty, and Carga::Faixa cursors need a competence range while the others, except
  // Carga::Sempre, need its absence.
  auto carrega = [this, faixa](const Cursor& c) {
    if (c.ComValor && !HasValue(c.ComValor)) return false;
    if (c.SemValor && HasValue(c.SemValor)) return false;
    return c.Contrato == Carga::Sempre || (c.Contrato == Carga::Faixa) == faixa;
  };
  // The state's table is looked up only if a cursor of this run reads it, so a module without such
  // a cursor does not fail for lack of the table.
  for (const Cursor& c : FDecl.Cursores) totalICMS = totalICMS || (c.Origem == Fonte::TotalICMS && carrega(c));
  if (totalICMS && FTabela.empty()) FTabela = TabelaTotalICMS(FDecl.Estado);

  bool existe = Nfissfuncoes_u::ExisteApuracaoPeriodo(empresa, estab, FDecl.TipoImposto, ini, fim);
  // With ApuracaoComTotais the period must also have rows in the totals table; being marked as
  // assessed is not enough.
  if (existe && FDecl.ApuracaoComTotais) {
    if (FTabela.empty()) FTabela = TabelaTotalICMS(FDecl.Estado);
    std::unique_ptr<TnClientDataSet> t(Nutildb::ExecutarSQL(
        "select CODIGOEMPRESA from " + FTabela +
            " where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and DATATOTAL between "
            ":pDataInicial and :pDataFinal",
        VarArrayOf({empresa, estab, ini, fim})));
    existe = !t->IsEmpty();
  }
  SetOutput("pExisteApuracao", existe ? String("1") : String("0"));
  for (const Cursor& c : FDecl.Cursores)
    if (carrega(c)) Carregar(c, ini, fim);

  FListaUF.Clear();
  // ListaUF names one of the module's cursors, which must have a SIGLAESTADO column. The list is
  // taken from the loaded rows, so this comes after the cursors.
  if (*FDecl.ListaUF) {
    TnClientDataSet* ds = Result(FDecl.ListaUF);
    TField* uf = ds->FieldByName("SIGLAESTADO");
    for (ds->First(); !ds->Eof(); ds->Next())
      if (FListaUF.IndexOf(uf->AsString()) < 0) FListaUF.Add(uf->AsString());
    // Each state is in the list once by now, and sorting makes its order independent of the
    // cursor's.
    FListaUF.Sort();
  }
}
