// The quadro engine: builds each declared cursor's SQL from constant fragments and the validated totals
// table, loads it into the module's persistent cursor (pivoting amounts into month columns when asked) and
// writes the outputs every assessment module shares.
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

namespace quadro {

namespace {

struct FonteSql {
  const char* De;
  const char* Onde;
  const char* Codigo;
  const char* Data;
};

// %T is the validated totals table.
const FonteSql& SqlDe(Fonte f) {
  static const FonteSql kTotal{
      "%T T join OPERACAOFIS O on O.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS left join TOTALICMSDETALHE D on "
      "D.CODIGOEMPRESA = T.CODIGOEMPRESA and D.CODIGOESTAB = T.CODIGOESTAB and D.DATATOTAL = T.DATATOTAL and D.SEQ "
      "= T.SEQ and D.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and T.DATATOTAL between :pDataInicial "
      "and :pDataFinal",
      "T.CODIGOOPERACAOFIS", "T.DATATOTAL"};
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
  static const FonteSql kDime{
      "DIMESCREGRA R left join TOTALICMSSC T on T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = "
      ":pCodigoEstab and T.DATATOTAL between :pDataInicial and :pDataFinal and T.SEQ = 0 and "
      "T.CODIGOOPERACAOFIS = R.CODIGOOPERACAOFIS",
      "1 = 1", "R.CODIGOOPERACAOFIS", "T.DATATOTAL"};
  static const FonteSql kDebito{
      "DEBITOESTADUAL T left join IMPOSTO I on I.CODIGOIMPOSTO = T.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = "
      "T.VARIACAOIMPOSTO left join IMPOSTOVENCIMENTO V on V.CODIGOIMPOSTO = T.CODIGOIMPOSTO and "
      "V.VARIACAOIMPOSTO = T.VARIACAOIMPOSTO and T.DATALCTOCTR between V.PERIODOAPURACAOINICIAL and "
      "V.PERIODOAPURACAOFINAL",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and T.DATALCTOCTR between "
      ":pDataInicial and :pDataFinal",
      "T.CODIGOIMPOSTO", "T.DATALCTOCTR"};
  static const FonteSql kEntradas{
      "LCTOFISENTCFOP T left join CFOP C on C.CODIGOEMPRESA = T.CODIGOEMPRESA and C.CODIGOESTAB = T.CODIGOESTAB and "
      "C.CODIGOCFOP = T.CODIGOCFOP",
      "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and T.DATALCTOFIS between :pDataInicial "
      "and :pDataFinal and T.TIPOIMPOSTO = 1",
      "T.CODIGOCFOP", "T.DATALCTOFIS"};
  static const FonteSql kSaidas{
      "LCTOFISSAICFOP T left join CFOP C on C.CODIGOEMPRESA = T.CODIGOEMPRESA and C.CODIGOESTAB = T.CODIGOESTAB and "
      "C.CODIGOCFOP = T.CODIGOCFOP",
      kEntradas.Onde, kEntradas.Codigo, kEntradas.Data};
  switch (f) {
    case Fonte::MovimentoEntradas:
      return kEntradas;
    case Fonte::MovimentoSaidas:
      return kSaidas;
    case Fonte::TotalICMS:
      return kTotal;
    case Fonte::SubTribut:
      return kSubTribut;
    case Fonte::DifalFCP:
      return kDifal;
    case Fonte::DimeRegra:
      return kDime;
    case Fonte::DebitoEstadual:
      break;
  }
  return kDebito;
}

String Replace(String s, const String& from, const String& to) {
  for (size_t p = s.find(from); p != String::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

String RotuloMes(TDateTime month) {
  String name = Nfissfuncoes_u::NomeFieldMesAno(month);
  return name.substr(0, 3) + "/" + name.substr(3);
}

// The end of the assessed ICMS period that starts on the day; 0 when none does.
TDateTime FimPeriodoApurado(int empresa, int estab, TDateTime inicio) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select DATAFINAL from PERIODOAPURADOFIS where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = "
      ":pCodigoEstab and TIPOIMPOSTO = 1 and DATAINICIAL = :pDataInicial order by DATAFINAL desc",
      VarArrayOf({empresa, estab, inicio})));
  ds->First();
  return ds->IsEmpty() || ds->Fields(0)->IsNull() ? TDateTime(0) : DateOf(ds->Fields(0)->AsDateTime());
}

// After the rows of each first character of the code, a row of their float columns' sums (see Subtotal).
void InserirSubtotais(std::vector<std::vector<Variant>>& rows, const std::vector<Coluna>& colunas, const Subtotal& s) {
  size_t tipo = colunas.size(), codigo = colunas.size();
  for (size_t i = 0; i < colunas.size(); ++i) {
    if (SameText(colunas[i].Nome, s.ColunaTipo)) tipo = i;
    if (SameText(colunas[i].Nome, s.ColunaCodigo)) codigo = i;
  }
  if (tipo == colunas.size() || codigo == colunas.size()) throw Exception("Subtotal sem as colunas de tipo e código");
  auto primeiro = [&](const std::vector<Variant>& row) {
    const String c = row[codigo].IsNull() ? String() : row[codigo].AsString();
    return c.empty() ? String() : c.substr(0, 1);
  };
  std::vector<std::vector<Variant>> out;
  out.reserve(rows.size() + 10);
  std::vector<Variant> soma;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (soma.empty()) soma.assign(colunas.size(), Variant(Null));
    for (size_t i = 0; i < colunas.size(); ++i)
      if (colunas[i].Tipo == ftFloat && !rows[r][i].IsNull())
        soma[i] = Variant((soma[i].IsNull() ? 0.0 : soma[i].AsFloat()) + rows[r][i].AsFloat());
    const String digito = primeiro(rows[r]);
    out.push_back(std::move(rows[r]));
    if (r + 1 < rows.size() && primeiro(rows[r + 1]) == digito) continue;
    soma[tipo] = Variant(s.Tipo);
    soma[codigo] = Variant(digito + "000");
    out.push_back(std::move(soma));
    soma.clear();
  }
  rows = std::move(out);
}

bool EhSigla(const String& uf) {
  if (uf.size() != 2) return false;
  for (char ch : uf)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) return false;
  return true;
}

}  // namespace

Cursor Movimento(const char* nome, Fonte lado, std::vector<Coluna> colunas, Subtotal subtotais) {
  return {.Nome = nome,
          .Origem = lado,
          .Colunas = std::move(colunas),
          .Agrupar = "T.CODIGOCFOP, C.DESCRCFOP, C.CONTACTBLIVRO",
          .Ordem = "T.CODIGOCFOP",
          .Subtotais = subtotais};
}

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

bool ExisteTabela(const String& name) {
  if (!nDMConexao) throw Exception("Sem conexão com o banco de dados");
  return nDMConexao->Catalog().HasTable(name);
}

String ValidarEstado(const String& uf) {
  const String sigla = UpperCase(uf);
  if (EhSigla(uf)) {
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
        "select SIGLAESTADO from ESTADO where SIGLAESTADO = :pSigla and ESTADOBRASIL = '1'", VarArrayOf({sigla})));
    if (!ds->IsEmpty()) return sigla;
  }
  throw Exception("Estado inválido: '" + EchoText(uf) + "'. Informe a sigla de um estado brasileiro.");
}

String TabelaTotalICMS(const String& uf) {
  const String tabela = uf.empty() ? String("TOTALICMSOUTROS") : "TOTALICMS" + ValidarEstado(uf);
  if (!ExisteTabela(tabela))
    throw Exception("O estado " + uf + " não tem tabela própria de totais do ICMS (" + tabela + ").");
  return tabela;
}

}  // namespace quadro

using namespace quadro;

TnFisDPQuadro::TnFisDPQuadro(TComponent* owner, const Modulo& decl) : TnDMPowerParam(owner), FDecl(decl) {
  SetName(decl.Classe);
  DeclareParam("pCodigoEmpresa", ParamKind::Integer);
  DeclareParam("pCodigoEstab", ParamKind::Integer);
  if (decl.Datas == Periodo::Competencia) {
    DeclareParam("pCompetenciaIni", ParamKind::Date);
    DeclareParam("pCompetenciaFim", ParamKind::Date);
  } else {
    DeclareParam(decl.Datas == Periodo::Datas ? decl.ParamDataInicial : "pDataInicial", ParamKind::Date);
    if (decl.Datas == Periodo::Datas) DeclareParam(decl.ParamDataFinal, ParamKind::Date);
  }
  for (const auto& [name, def] : decl.Parametros) DeclareParam(name, ParamKind::Text, def);
  DeclareParam("pExisteApuracao", ParamKind::Text, "0");
  for (const Cursor& c : decl.Cursores) {
    std::vector<ResultColumn> cols;
    for (const Coluna& col : c.Colunas) cols.push_back({col.Nome, col.Tipo, col.Tamanho});
    DeclareResult(c.Nome, std::move(cols), c.Indice);
  }
}

TnFisDPQuadro::~TnFisDPQuadro() = default;

Variant TnFisDPQuadro::GetPropertyValue(const String& name) {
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
  for (const Fixa& f : c.Fixas)
    if (!f.Lugar.empty()) return true;
  return false;
}

// The title of the first quadro whose ranges hold the code; the number of titles for none.
size_t QuadroDe(const Cursor& c, int codigo) {
  for (size_t i = 0; i < c.Fixas.size(); ++i)
    for (const Faixa& r : c.Fixas[i].Lugar)
      if (codigo >= r.De && codigo <= r.Ate) return i;
  return c.Fixas.size();
}

// The rows quadro by quadro, each after its title; the titles without a place after them all.
void ColocarFixas(const Cursor& c, std::vector<std::vector<Variant>>& rows, const std::vector<int>& codigos,
                  size_t largura) {
  if (rows.empty()) return;
  std::vector<std::vector<std::vector<Variant>>> quadros(c.Fixas.size() + 1);
  if (TemQuadros(c)) {
    for (size_t r = 0; r < rows.size(); ++r) quadros[QuadroDe(c, codigos[r])].push_back(std::move(rows[r]));
    rows.clear();
    for (size_t i = 0; i < quadros.size(); ++i) {
      if (quadros[i].empty()) continue;
      if (i < c.Fixas.size()) rows.push_back(c.Fixas[i].Linha);
      for (std::vector<Variant>& row : quadros[i]) rows.push_back(std::move(row));
    }
  }
  for (const Fixa& f : c.Fixas)
    if (f.Lugar.empty()) rows.push_back(f.Linha);
  for (std::vector<Variant>& row : rows) row.resize(largura, Variant(Null));
}

}  // namespace

String TnFisDPQuadro::Consulta(const Cursor& c, bool porMes) {
  const FonteSql& f = SqlDe(c.Origem);
  const bool flag = c.Flag && Flag(c.Flag);
  String cols;
  for (const Coluna& col : c.Colunas)
    cols += String(cols.empty() ? "" : ", ") + (flag && col.ExprFlag ? col.ExprFlag : col.Expr) + " as " + col.Nome;
  if (porMes) cols += String(", ") + f.Data + " as QPERIODO, " + (c.Valor ? c.Valor : "T.VALORTOTAL") + " as QVALOR";
  else if (TemQuadros(c))
    cols += String(", ") + f.Codigo + " as QCODIGO";
  String where = f.Onde;
  String codes;
  for (const Faixa& r : c.Codigos) {
    if (r.SalvoSe && Flag(r.SalvoSe)) continue;
    codes += String(codes.empty() ? "" : " or ") + f.Codigo + " between " + IntToStr(r.De) + " and " + IntToStr(r.Ate);
  }
  if (!c.Codigos.empty()) where += " and (" + (codes.empty() ? String("1 = 0") : codes) + ")";
  if (*c.Filtro) where += String(" and ") + c.Filtro;
  String sql = "select " + cols + " from " + Replace(f.De, "%T", FTabela) + " " + c.Juncao + " " +
               (flag ? c.JuncaoFlag : "") + " where " + where;
  if (*c.Agrupar) sql += String(" group by ") + c.Agrupar;
  if (*c.Ordem) sql += String(" order by ") + c.Ordem;
  return sql;
}

void TnFisDPQuadro::Carregar(const Cursor& c, TDateTime ini, TDateTime fim) {
  std::map<String, Variant> values{{"PCODIGOEMPRESA", Variant(Integer("pCodigoEmpresa"))},
                                   {"PCODIGOESTAB", Variant(Integer("pCodigoEstab"))},
                                   {"PDATAINICIAL", Variant(ini)},
                                   {"PDATAFINAL", Variant(fim)}};
  const String sql = Consulta(c, c.PorMes);
  std::unique_ptr<TnClientDataSet> src(Nutildb::ExecutarSQL(sql, quadro_internal::ValoresPorNome(sql, values)));

  const size_t n = c.Colunas.size();
  std::vector<TField*> from;
  for (const Coluna& col : c.Colunas) from.push_back(src->FindField(col.Nome));

  // The months of the range, when pivoted.
  std::vector<TDateTime> months;
  if (c.PorMes)
    for (TDateTime m = StartOfTheMonth(ini); m <= fim; m = IncMonth(m)) months.push_back(DateOf(m));

  std::vector<std::vector<Variant>> rows;
  std::vector<int> codigos;
  std::map<String, size_t> byKey;
  TField* periodo = c.PorMes ? src->FieldByName("QPERIODO") : nullptr;
  TField* valor = c.PorMes ? src->FieldByName("QVALOR") : nullptr;
  TField* codigo = c.PorMes ? nullptr : src->FindField("QCODIGO");
  for (src->First(); !src->Eof(); src->Next()) {
    std::vector<Variant> row;
    row.reserve(n + months.size());
    for (size_t i = 0; i < n; ++i) row.push_back(FieldValueAs(from[i], c.Colunas[i].Tipo));
    if (!c.PorMes) {
      if (codigo) codigos.push_back(codigo->AsInteger());
      rows.push_back(std::move(row));
      continue;
    }
    const String key = quadro_internal::ChaveLinha(row, n);
    auto it = byKey.find(key);
    if (it == byKey.end()) {
      row.resize(n + months.size(), Variant(Null));
      it = byKey.emplace(key, rows.size()).first;
      rows.push_back(std::move(row));
    }
    if (periodo->IsNull() || valor->IsNull()) continue;
    const TDateTime p = DateOf(periodo->AsDateTime());
    for (size_t m = 0; m < months.size(); ++m) {
      if (p < months[m] || (m + 1 < months.size() && p >= months[m + 1])) continue;
      Variant& cell = rows[it->second][n + m];
      cell = Variant((cell.IsNull() ? 0.0 : cell.AsFloat()) + valor->AsFloat());
    }
  }
  if (c.Subtotais.ColunaTipo && !c.PorMes) {
    // Subtotal rows have no item code to place them under a quadro title.
    if (TemQuadros(c)) throw Exception("Subtotal e títulos de quadro no mesmo cursor: " + String(c.Nome));
    InserirSubtotais(rows, c.Colunas, c.Subtotais);
  }
  ColocarFixas(c, rows, codigos, n + months.size());

  if (c.Numerar)
    for (size_t i = 0; i < n; ++i)
      if (SameText(c.Colunas[i].Nome, c.Numerar))
        for (size_t r = 0; r < rows.size(); ++r) rows[r][i] = Variant(static_cast<int>(r + 1));

  TnClientDataSet* ds = Result(c.Nome);
  std::vector<TFieldDef> defs;
  for (const Coluna& col : c.Colunas) defs.emplace_back(col.Nome, col.Tipo, col.Tamanho, false);
  for (TDateTime m : months) defs.emplace_back(Nfissfuncoes_u::NomeFieldMesAno(m), ftFloat, 0, false);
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
    TField* f = ds->Fields(static_cast<int>(n + m));
    f->SetDisplayLabel(RotuloMes(months[m]));
    f->SetVisible(true);
  }
}

void TnFisDPQuadro::Calcular() {
  const int empresa = Integer("pCodigoEmpresa"), estab = Integer("pCodigoEstab");
  TDateTime ini, fim;
  switch (FDecl.Datas) {
    case Periodo::Datas:
      ini = Date(FDecl.ParamDataInicial);
      fim = Date(FDecl.ParamDataFinal);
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
      if (fim.Value == 0) {
        ini = StartOfTheMonth(ini);
        fim = DateOf(EndOfTheMonth(ini));
      }
      break;
  }
  if (fim < ini) throw Exception("A data inicial deve ser menor que a data final!");
  if (IncMonth(ini, 240) < fim) throw Exception("Período longo demais para a apuração: no máximo 240 meses.");

  bool totalICMS = false;
  for (const Cursor& c : FDecl.Cursores) totalICMS = totalICMS || c.Origem == Fonte::TotalICMS;
  if (totalICMS && FTabela.empty()) FTabela = TabelaTotalICMS(FDecl.Estado);

  SetOutput("pExisteApuracao",
            Nfissfuncoes_u::ExisteApuracaoPeriodo(empresa, estab, 1, ini, fim) ? String("1") : String("0"));
  for (const Cursor& c : FDecl.Cursores) Carregar(c, ini, fim);

  FListaUF.Clear();
  if (*FDecl.ListaUF) {
    TnClientDataSet* ds = Result(FDecl.ListaUF);
    TField* uf = ds->FieldByName("SIGLAESTADO");
    for (ds->First(); !ds->Eof(); ds->Next())
      if (FListaUF.IndexOf(uf->AsString()) < 0) FListaUF.Add(uf->AsString());
    FListaUF.Sort();
  }
}
