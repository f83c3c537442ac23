// The federal quadro engine: builds each declared cursor's SQL from constant fragments, reads its rows and lays
// their amounts out over the periods of the range, each period column named by the host's one naming helper
// (months and quarters, IPI sub-periods, the contribution's prefixed months), leaving out the detail and the zero
// lines where the module takes those options.
#include "host/modules/fed/FederalEngine.h"

#include <map>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/Nutilcontpatronal_u.h"
#include "host/fiscal/Nutilipi_u.h"
#include "host/modules/internal/QuadroRows.h"
#include "host/rtl/DateUtils.h"

namespace federal {

namespace {

// Carregar joins these fragments into one select, and a nullptr switches off its filter: with
// Estab null, an establishment code passed in changes nothing. Every column is qualified with T
// because the declarations' own expressions are written against that alias.
struct FonteSql {
  const char* De;
  const char* Onde;   // company and range
  const char* Data;   // the date that places a row in the periods
  const char* Estab;  // the establishment column; nullptr for a company's source
  const char* Ficha;  // the conditions of the sheet; nullptr when the source has none
  const char* Tipo;   // the kind of line (3 a detail line); nullptr when the source has no lines of a statement
};

// The fragments are static, so the reference returned stays valid for as long as Carregar needs
// it. RetencaoFonte leaves the switch by its break, and the last return serves it.
const FonteSql& SqlDe(Fonte f) {
  static const FonteSql kTotal{
      "TOTALFEDERAL T",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.DATATOTAL between :pDataInicial and :pDataFinal",
      "T.DATATOTAL",
      "T.CODIGOESTAB",
      "T.TIPOIMPOSTO = :pTipo and T.FICHA = :pFicha",
      "T.TIPO"};
  // The left join keeps the totals whose operation code has no row in OPERACAOFIS. An inner join
  // would lose their amounts.
  static const FonteSql kIPI{"TOTALIPI T left join OPERACAOFIS O on O.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS",
                             "T.CODIGOEMPRESA = :pCodigoEmpresa and T.DATATOTAL between :pDataInicial and :pDataFinal",
                             "T.DATATOTAL",
                             "T.CODIGOESTAB",
                             nullptr,
                             nullptr};
  static const FonteSql kSaidas{
      "VLCTOFISSAIPISCOFINSCFOP T",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.DATALCTOFIS between :pDataInicial and :pDataFinal",
      "T.DATALCTOFIS",
      "T.CODIGOESTAB",
      nullptr,
      nullptr};
  static const FonteSql kEntradas{
      "VLCTOFISENTPISCOFINSCFOP T",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.DATALCTOFIS between :pDataInicial and :pDataFinal",
      "T.DATALCTOFIS",
      "T.CODIGOESTAB",
      nullptr,
      nullptr};
  static const FonteSql kRetencao{
      "RETENCAOFONTEEFD T",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.DATALCTOFIS between :pDataInicial and :pDataFinal",
      "T.DATALCTOFIS",
      nullptr,
      "T.TIPOIMPOSTO = :pTipo",
      nullptr};
  // Both branches carry the same columns; the adjustments have no establishment.
  static const FonteSql kContPatronal{
      "(select CODIGOEMPRESA, CODIGOESTAB, TIPOIMPOSTO, FICHA, DATATOTAL, SEQ, CODIGOOPERACAOFIS, DESCRICAO, TIPO, "
      "VALOR1, VALOR2, VALOR3, null as VALOR4, null as VALOR5, null as VALOR6 from TOTALFEDERAL union all "
      "select CODIGOEMPRESA, 0, 45, 'APURACAO', DATATOTAL, SEQ, CODIGOOPERACAOFIS, DESCRICAO, TIPO, null, null, null, "
      "ADICAO, EXCLUSAO, RECEITAOUTRAS from TOTALCONTPATRONAL where TIPOREGISTRO = 1) T",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.DATATOTAL between :pDataInicial and :pDataFinal",
      "T.DATATOTAL",
      nullptr,
      "T.TIPOIMPOSTO = :pTipo and T.FICHA = :pFicha",
      "T.TIPO"};
  // Here the sheet's Tipo, bound as pTipo, is compared with TIPOREGISTRO and not with a tax kind.
  static const FonteSql kTotalContPatronal{
      "TOTALCONTPATRONAL T",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.DATATOTAL between :pDataInicial and :pDataFinal",
      "T.DATATOTAL",
      nullptr,
      "T.TIPOREGISTRO = :pTipo",
      nullptr};
  switch (f) {
    case Fonte::ContPatronal:
      return kContPatronal;
    case Fonte::TotalContPatronal:
      return kTotalContPatronal;
    case Fonte::TotalFederal:
      return kTotal;
    case Fonte::TotalIPI:
      return kIPI;
    case Fonte::PisCofinsSaidas:
      return kSaidas;
    case Fonte::PisCofinsEntradas:
      return kEntradas;
    case Fonte::RetencaoFonte:
      break;
  }
  return kRetencao;
}

// Nome is empty for the two whole-range kinds, whose columns take the name of the amount instead.
struct Periodo {
  unsigned Tipo;
  String Nome;
  TDateTime Inicio, Fim;  // days, both included
};

// The IPI sub-periods of a month by the option in force on its last day: ten days (1), fortnights (2) or the month.
void SubperiodosIPI(int empresa, int estab, TDateTime mes, std::vector<Periodo>& out) {
  // Company, establishment and date must all be set before ValorInteiro is called, because the
  // option is looked up for them.
  TnUtilIPI* ipi = Nutilipi_u::ControleIPI();
  ipi->SetCodigoEmpresa(empresa);
  ipi->SetCodigoEstab(estab);
  ipi->SetDataOpcao(DateOf(EndOfTheMonth(mes)));
  const int tipo = ipi->ValorInteiro("PERIODOAPUIPI", 3);
  const int ultimo = DayOf(EndOfTheMonth(mes));
  // The whole month is the starting value, so any option other than 1 or 2 ends up there. For
  // February 2026, option 1 gives 1-10, 11-20 and 21-28, and option 2 gives 1-15 and 16-28.
  std::vector<std::pair<int, int>> partes = {{1, ultimo}};
  if (tipo == 1) partes = {{1, 10}, {11, 20}, {21, ultimo}};
  if (tipo == 2) partes = {{1, 15}, {16, ultimo}};
  for (const auto& [de, ate] : partes) {
    const TDateTime ini = EncodeDate(YearOf(mes), MonthOf(mes), de), fim = EncodeDate(YearOf(mes), MonthOf(mes), ate);
    out.push_back({PeriodoIPI, Nfissfuncoes_u::NomeFieldPeriodoIPI(ini, fim), ini, fim});
  }
}

// The order of these blocks fixes the order of the columns, whatever the order of the bits in por.
// Months and quarters are whole even when the range is not: 15/01 to 10/03 gives full January,
// February and March, and the query's own dates keep outside rows away.
std::vector<Periodo> PeriodosDe(unsigned por, TDateTime ini, TDateTime fim, int empresa, int estab) {
  std::vector<Periodo> out;
  if (por & Total) out.push_back({Total, "", ini, fim});
  if (por & Mes)
    for (TDateTime m = StartOfTheMonth(ini); m <= fim; m = IncMonth(m))
      out.push_back({Mes, Nfissfuncoes_u::NomeFieldMesAno(m), m, DateOf(EndOfTheMonth(m))});
  if (por & Trimestre) {
    // Integer division finds the first month of the quarter: August gives (8 - 1) / 3 * 3 + 1 = 7,
    // so the quarter starts on 1 July.
    const TDateTime primeiro = EncodeDate(YearOf(ini), (MonthOf(ini) - 1) / 3 * 3 + 1, 1);
    for (TDateTime q = primeiro; q <= fim; q = IncMonth(q, 3))
      out.push_back({Trimestre, Nfissfuncoes_u::NomeFieldTrimestreAno(q), q, DateOf(EndOfTheMonth(IncMonth(q, 2)))});
  }
  if (por & PeriodoIPI)
    for (TDateTime m = StartOfTheMonth(ini); m <= fim; m = IncMonth(m)) SubperiodosIPI(empresa, estab, m, out);
  if (por & Acumulado) out.push_back({Acumulado, "", ini, fim});
  return out;
}

// The whole-range kinds are tested first because their period has no name to build on. An amount
// with an empty name comes next, so neither the prefix nor the dotted form is ever built from an
// empty part.
String NomeColuna(const Periodo& p, const Valor& v, Nomes nomes) {
  if (p.Tipo == Total || p.Tipo == Acumulado) return v.Nome;
  if (!*v.Nome) return p.Nome;
  if (nomes == Nomes::Prefixo) return TnUtilContPatronal::NomeFieldMes(v.Nome, p.Inicio);
  if (nomes == Nomes::Periodo) return p.Nome;
  return p.Nome + "." + v.Nome;
}

std::vector<TnDMPowerParam::ResultColumn> ColunasDeclaradas(const Cursor& c) {
  std::vector<TnDMPowerParam::ResultColumn> cols;
  for (const Coluna& col : c.Colunas) cols.push_back({col.Nome, col.Tipo, col.Tamanho});
  return cols;
}

String SemBrancos(const String& s) {
  String out;
  for (char ch : s)
    if (ch != ' ') out += ch;
  return out;
}

}  // namespace

}  // namespace federal

using namespace federal;

// FDecl is a reference, so the declaration must outlive the module. Cursors per establishment
// can't be declared here, since their names depend on the company chosen later; Calcular declares
// them.
TnFisDPFederal::TnFisDPFederal(TComponent* owner, const Modulo& decl) : TnDMPowerParam(owner), FDecl(decl) {
  SetName(decl.Classe);
  DeclareParam("pCodigoEmpresa", ParamKind::Integer);
  if (decl.Estabs == Escopo::Estab) DeclareParam("pCodigoEstab", ParamKind::Integer);
  if (decl.Estabs == Escopo::SCP) DeclareParam("pCodigoEstabSCP", ParamKind::Text);
  DeclareParam(decl.Inicio, ParamKind::Date);
  if (decl.Fim) DeclareParam(decl.Fim, ParamKind::Date);
  for (const Parametro& p : decl.Parametros) DeclareParam(p.Nome, p.Tipo, p.Padrao ? p.Padrao : "");
  for (const Cursor& c : decl.Cursores)
    if (!c.PorEstab) DeclareResult(c.Nome, ColunasDeclaradas(c), c.Indice);
}

TnFisDPFederal::~TnFisDPFederal() = default;

void TnFisDPFederal::Calcular() {
  const TDateTime inicio = Date(FDecl.Inicio);
  // Without an end parameter the range closes with the month: 10/03/2026 runs to 31/03/2026.
  const Faixa faixa{inicio, FDecl.Fim ? Date(FDecl.Fim) : DateOf(EndOfTheMonth(inicio))};
  // Equal dates pass, as a range of one day.
  if (faixa.Fim < faixa.Inicio) throw Exception("A data inicial deve ser menor que a data final!");
  // The limit bounds the number of period columns a cursor can grow to. From 01/01/2006, an end of
  // 01/01/2026 is accepted and 02/01/2026 is refused.
  if (IncMonth(faixa.Inicio, 240) < faixa.Fim) throw Exception("Período longo demais: no máximo 240 meses.");
  const String passo = FDecl.Passo ? Trim(Param(FDecl.Passo)) : String();
  int estab = 0;
  if (FDecl.Estabs == Escopo::Estab) estab = Integer("pCodigoEstab");
  // A blank parameter leaves estab at 0, which Carregar takes as every establishment that is no
  // SCP. A filled one must therefore give a positive code, or a bad entry would widen the result
  // to the company.
  if (FDecl.Estabs == Escopo::SCP && !Trim(Param("pCodigoEstabSCP")).empty()) {
    estab = Integer("pCodigoEstabSCP", -1);
    if (estab <= 0)
      throw Exception("Parâmetro pCodigoEstabSCP: '" + EchoText(Param("pCodigoEstabSCP")) +
                      "' não é um código de estabelecimento");
  }

  std::unique_ptr<TnClientDataSet> estabs;
  for (const Cursor& c : FDecl.Cursores) {
    const Ficha* ficha = nullptr;
    // The loop doesn't stop at the first match, so the last matching sheet wins. A sheet for every
    // pass must be declared before the specific ones that should override it.
    for (const Ficha& f : c.Fichas)
      if (!f.Passo || passo == f.Passo) ficha = &f;
    if (!c.Fichas.empty() && !ficha) continue;  // nothing of this sheet in the pass
    if (!c.PorEstab) {
      Carregar(c, c.Nome, ficha, estab, faixa);
      continue;
    }
    // The list is read once, by the first cursor that needs it, and rewound for the later ones.
    if (!estabs)
      estabs.reset(Nutildb::ExecutarSQL(
          "select CODIGOESTAB, APELIDOESTAB from ESTAB where CODIGOEMPRESA = :pCodigoEmpresa order by CODIGOESTAB",
          VarArrayOf({Integer("pCodigoEmpresa")})));
    for (estabs->First(); !estabs->Eof(); estabs->Next()) {
      const String nome = String(c.Nome) + SemBrancos(estabs->FieldByName("APELIDOESTAB")->AsString());
      // insert reports true only for a new name, so a second Calcular on the same module reuses
      // the result it has already declared.
      if (FPorEstab.insert(nome).second) DeclareResult(nome, ColunasDeclaradas(c), c.Indice);
      Carregar(c, nome, ficha, estabs->FieldByName("CODIGOESTAB")->AsInteger(), faixa);
    }
  }
}

// Runs one query and turns its rows into a table in memory: source rows with equal columns share
// one line, and their amounts are added into one cell per period and amount. Then it drops zero
// items, numbers the lines and loads the result.
void TnFisDPFederal::Carregar(const Cursor& c, const String& resultado, const Ficha* ficha, int estab,
                              const Faixa& faixa) {
  const FonteSql& f = SqlDe(c.Origem);
  const bool valores = !c.Valores.empty();
  // Dropping zero lines needs the line kind to tell items from headings, so a source without Tipo
  // never does it, whatever pOcultar says.
  const bool zerados = f.Tipo && valores && FDecl.Zerados && Integer("pOcultar") == 1;
  String cols;
  for (const Coluna& col : c.Colunas) cols += String(cols.empty() ? "" : ", ") + col.Expr + " as " + col.Nome;
  if (valores) {
    // QDATA, QV0, QV1 and so on, and QTIPO are working columns: they are read back by these names
    // below and don't reach the result.
    cols += String(", ") + f.Data + " as QDATA";
    for (size_t i = 0; i < c.Valores.size(); ++i) cols += String(", ") + c.Valores[i].Expr + " as QV" + IntToStr(i);
  }
  if (zerados) cols += String(", ") + f.Tipo + " as QTIPO";
  String where = f.Onde;
  if (f.Ficha && ficha) where += String(" and ") + f.Ficha;
  // The coalesce keeps lines whose kind is null; a plain comparison with null would be unknown in
  // SQL and drop them.
  if (f.Tipo && FDecl.Detalhe && Integer("pDetalhar") != 1) where += String(" and coalesce(") + f.Tipo + ", 0) <> 3";
  if (f.Estab && estab > 0) where += String(" and ") + f.Estab + " = :pCodigoEstab";
  if (f.Estab && estab == 0 && FDecl.Estabs == Escopo::SCP && !c.PorEstab)
    where += String(" and not exists (select 1 from ESTAB E where E.CODIGOEMPRESA = T.CODIGOEMPRESA and ") +
             "E.CODIGOESTAB = " + f.Estab + " and E.SOCIEDADECONTAPARTICIPACAO = '1')";
  String sql = "select " + cols + " from " + f.De + " where " + where;
  if (*c.Ordem) sql += String(" order by ") + c.Ordem;
  // The map can hold more names than a statement uses: RetencaoFonte, for one, has no pFicha.
  // Every input value is bound this way, and the text itself is made only of constants.
  const std::map<String, Variant> nomeados{{"PCODIGOEMPRESA", Variant(Integer("pCodigoEmpresa"))},
                                           {"PCODIGOESTAB", Variant(estab)},
                                           {"PDATAINICIAL", Variant(faixa.Inicio)},
                                           {"PDATAFINAL", Variant(faixa.Fim)},
                                           {"PTIPO", ficha ? Variant(ficha->Tipo) : Variant(Null)},
                                           {"PFICHA", ficha ? Variant(String(ficha->Nome)) : Variant(Null)}};
  std::unique_ptr<TnClientDataSet> src(Nutildb::ExecutarSQL(sql, quadro_internal::ValoresPorNome(sql, nomeados)));

  const size_t n = c.Colunas.size();
  std::vector<TField*> from;
  for (const Coluna& col : c.Colunas) from.push_back(src->FieldByName(col.Nome));
  const std::vector<Periodo> periodos =
      valores ? PeriodosDe(c.Por, faixa.Inicio, faixa.Fim, Integer("pCodigoEmpresa"), estab) : std::vector<Periodo>();
  // With 3 columns, 13 periods and 2 amounts, a row has 3 + 13 * 2 = 29 cells.
  const size_t largura = n + periodos.size() * c.Valores.size();

  std::vector<std::vector<Variant>> rows;
  std::vector<bool> itens;  // with zerados: the row is an item, not a heading (1), caption (2) or blank line (10)
  // Holds positions and not pointers, because rows moves its elements as it grows.
  std::map<String, size_t> porChave;
  TField* data = valores ? src->FieldByName("QDATA") : nullptr;
  TField* tipo = zerados ? src->FieldByName("QTIPO") : nullptr;
  std::vector<TField*> qv;
  for (size_t i = 0; i < c.Valores.size(); ++i) qv.push_back(src->FieldByName("QV" + IntToStr(i)));
  for (src->First(); !src->Eof(); src->Next()) {
    std::vector<Variant> row;
    row.reserve(largura);
    for (size_t i = 0; i < n; ++i) {
      const Coluna& col = c.Colunas[i];
      if (col.Formato)
        row.push_back(from[i]->IsNull() ? Variant(Null) : Variant(FormatFloat(col.Formato, from[i]->AsFloat())));
      else
        row.push_back(FieldValueAs(from[i], col.Tipo));
    }
    // Without amounts nothing is merged, so equal source rows stay separate. itens isn't filled
    // here, which is harmless because zerados requires amounts.
    if (!valores) {
      rows.push_back(std::move(row));
      continue;
    }
    const String key = quadro_internal::ChaveLinha(row, n);
    auto it = porChave.find(key);
    if (it == porChave.end()) {
      // Amount cells start as Null and not 0, so a period without any amount stays distinct from
      // one that sums to 0. Lines keep the order in which their key first appears, which is how
      // the query's order reaches the result.
      row.resize(largura, Variant(Null));
      it = porChave.emplace(key, rows.size()).first;
      rows.push_back(std::move(row));
      if (tipo) {
        const int k = tipo->IsNull() ? 0 : tipo->AsInteger();
        itens.push_back(k != 1 && k != 2 && k != 10);
      }
    }
    if (data->IsNull()) continue;
    // The time is cut off because Fim is a bare day: 31/03 at 14:30 would compare as later than
    // 31/03 and miss March.
    const TDateTime d = DateOf(data->AsDateTime());
    for (size_t p = 0; p < periodos.size(); ++p) {
      // There is no break after a match, because periods of different kinds overlap: 10/02/2026
      // can count in the total, in February and in the first quarter.
      if (d < periodos[p].Inicio || d > periodos[p].Fim) continue;
      for (size_t v = 0; v < qv.size(); ++v) {
        if (qv[v]->IsNull()) continue;
        // Cells run period by period, with the amounts side by side inside each. With n = 3 and 2
        // amounts, period 2 and amount 1 land in cell 3 + 2 * 2 + 1 = 8.
        Variant& cell = rows[it->second][n + p * qv.size() + v];
        cell = Variant((cell.IsNull() ? 0.0 : cell.AsFloat()) + qv[v]->AsFloat());
      }
    }
  }
  // This waits until every source row is added, since 100 and -100 in the same cell only then make
  // 0.
  if (zerados) {
    std::vector<std::vector<Variant>> ficam;
    for (size_t r = 0; r < rows.size(); ++r)
      if (!itens[r] || !quadro_internal::LinhaZerada(rows[r], [n](size_t i) { return i >= n; }))
        ficam.push_back(std::move(rows[r]));
    rows = std::move(ficam);
  }
  // Numbering follows the removal of zero lines, so the sequence has no gaps.
  if (c.Numerar)
    for (size_t i = 0; i < n; ++i)
      if (SameText(c.Colunas[i].Nome, c.Numerar))
        for (size_t r = 0; r < rows.size(); ++r) rows[r][i] = Variant(static_cast<int>(r + 1));

  // The definitions must follow the layout of the cells exactly, columns first and then period by
  // period, because LoadRow receives bare values without names.
  std::vector<TFieldDef> defs;
  for (const Coluna& col : c.Colunas) {
    defs.emplace_back(col.Nome, col.Tipo, col.Tamanho, false);
    if (col.Definicao) defs.back().SetDefinicao(col.Definicao);
  }
  for (const Periodo& p : periodos)
    for (const Valor& v : c.Valores) defs.emplace_back(NomeColuna(p, v, c.Nomear), ftFloat, 0, false);
  TnClientDataSet* ds = Result(resultado);
  // The period columns change with the range, so a new run may need other fields. The definitions
  // are rebuilt only when a name, type or code list differs, and LoadBegin is told which case
  // applies.
  bool same = ds->FieldDefs().Count() == static_cast<int>(defs.size());
  for (size_t i = 0; same && i < defs.size(); ++i) {
    const TFieldDef& old = ds->FieldDefs().Items(static_cast<int>(i));
    same = SameText(old.Name(), defs[i].Name()) && old.DataType() == defs[i].DataType() &&
           old.Definicao() == defs[i].Definicao();
  }
  if (!same) {
    ds->FieldDefs().Clear();
    for (const TFieldDef& d : defs) ds->FieldDefs().Add(d);
  }
  ds->LoadBegin(same);
  for (std::vector<Variant>& row : rows) ds->LoadRow(std::move(row));
  ds->LoadEnd();
  // A month's heading is "Mar/2026", a sub-period's "1º Dec. Mar/2026".
  for (const Periodo& p : periodos)
    if ((p.Tipo == Mes || p.Tipo == PeriodoIPI) && p.Nome.size() > 4)
      if (TField* f = ds->FindField(p.Nome))
        f->SetDisplayLabel(p.Nome.substr(0, p.Nome.size() - 4) + "/" + p.Nome.substr(p.Nome.size() - 4));
  // The field is looked up by the amount's name, since this period has none of its own. An amount
  // without Rotulo keeps the label it has.
  for (const Periodo& p : periodos)
    if (p.Tipo == Acumulado)
      for (const Valor& v : c.Valores)
        if (v.Rotulo)
          if (TField* f = ds->FindField(v.Nome)) f->SetDisplayLabel(v.Rotulo);
}
