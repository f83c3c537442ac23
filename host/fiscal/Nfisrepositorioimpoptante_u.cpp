// The option repository: one reader over the option tables, driven by a declaration per kind.
#include "host/fiscal/Nfisrepositorioimpoptante_u.h"

#include <memory>
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutildb.h"
#include "host/data/SchemaCatalog.h"
#include "host/fiscal/IcmsOptionTable.h"
#include "host/rtl/DateUtils.h"

namespace {

// A value of the option record and the table column it comes from.
struct Coluna {
  // The alias the select gives the column, and so the key under which TMapOpcaoImposto finds the
  // value. Neither text is owned here, so both must outlive the declaration, which for most kinds
  // is a static.
  const char* Nome;
  const char* Coluna;
};

// How a kind's options are stored. Table and column names are these constants (and the ICMS tables' suffixes,
// themselves constants), never outside text.
struct Declaracao {
  // Table, date column and option column. Select renames the last two to DATAOPCAO and OPCAO, so
  // that callers read every kind under the same names.
  String Tabela, Data, Opcao;
  // True when the table is kept per establishment: CODIGOESTAB is then selected and becomes the
  // first sort key. False means the rows are the company's.
  bool PorEstab;
  std::vector<Coluna> Colunas;
  // Only Ecf and Efd set this. A nonzero filter must not be passed for a kind that leaves it null,
  // because Abrir would add a value that has no placeholder in the select.
  const char* Filtro = nullptr;  // the column the kind's integer filter selects on
};

// The pairs are declared by their column names; the record's names are CODIGO<par> and VARIACAO<par>.
struct ParColunas {
  // Suffix of the record's names. "PIS" with CODIGOIMPOSTOPISFAT and VARIACAOIMPOSTOPISFAT gives
  // CODIGOPIS and VARIACAOPIS, so a caller asks for "PIS" whatever the table calls its columns.
  const char* Par;
  const char* Codigo;
  const char* Variacao;
};

// Builds a declaration from the plain columns, then appends two columns for each pair. One value
// and one pair, as in SimplesFederal, end up as three entries in Colunas.
Declaracao Montar(String tabela, String data, String opcao, bool porEstab, std::vector<Coluna> valores,
                  std::initializer_list<ParColunas> pares, const char* filtro = nullptr) {
  // The initializers follow the field order of Declaracao, so a field added or moved there must be
  // matched here.
  Declaracao d{std::move(tabela), std::move(data), std::move(opcao), porEstab, std::move(valores), filtro};
  for (const ParColunas& p : pares) {
    // The names live as long as the program: kept in a static pool.
    static std::vector<std::unique_ptr<String>> nomes;
    // Held by pointer so that growth of the vector moves the pointers and not the strings;
    // otherwise the c_str() already stored in earlier columns could dangle.
    nomes.push_back(std::make_unique<String>(String("CODIGO") + p.Par));
    d.Colunas.push_back({nomes.back()->c_str(), p.Codigo});
    nomes.push_back(std::make_unique<String>(String("VARIACAO") + p.Par));
    d.Colunas.push_back({nomes.back()->c_str(), p.Variacao});
  }
  return d;
}

// Like the other declarations returned by reference, this one is built on the first call and
// reused afterwards, so the reference stays valid between calls.
const Declaracao& SimplesFederal() {
  static const Declaracao d = Montar("OPCAOSIMPLESFEDERAL", "DATASIMPLESFEDERAL", "APURASIMPLESFEDERAL", false,
                                     {{"PORTE", "TIPOEMPRESA"}}, {{"IMPOSTO", "CODIGOIMPOSTO", "VARIACAOIMPOSTO"}});
  return d;
}

// Two IRPJ pairs are read from the same row: "IRPJ" from the CODIGOIMPOSTOIRPJ columns and "IRPJ2"
// from those ending in IRPJME.
const Declaracao& LucroPresumido() {
  static const Declaracao d =
      Montar("OPCAOLUCROPRESUMIDO", "DATALUCROPRESUMIDO", "APURALUCROPRESUMIDO", false,
             {{"PORTE", "TIPOEMPRESA"}, {"PERIODOIRPJCSLL", "PERIODOAPUIRPJCSLL"}},
             {{"PIS", "CODIGOIMPOSTOPISFAT", "VARIACAOIMPOSTOPISFAT"},
              {"COFINS", "CODIGOIMPOSTOCOFINSFAT", "VARIACAOIMPOSTOCOFINSFAT"},
              {"CSLL", "CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL"},
              {"IRPJ", "CODIGOIMPOSTOIRPJ", "VARIACAOIMPOSTOIRPJ"},
              {"IRPJ2", "CODIGOIMPOSTOIRPJME", "VARIACAOIMPOSTOIRPJME"}});
  return d;
}

// "PIS" and "COFINS" come from the columns ending in FAT here, while Efd takes the same two names
// from the columns ending in NCUM. A caller can therefore read both kinds with the same pair
// names.
const Declaracao& LucroReal() {
  static const Declaracao d =
      Montar("OPCAOLUCROREAL", "DATALUCROREAL", "APURALUCROREAL", false,
             {{"INCIDENCIA", "REGIMEAPUPISCOFINS"}, {"APURAPISFAT", "APURAPISFAT"}, {"APURACOFINSFAT", "APURACOFINSFAT"}},
             {{"PIS", "CODIGOIMPOSTOPISFAT", "VARIACAOIMPOSTOPISFAT"},
              {"PISCUM", "CODIGOIMPOSTOPISCUM", "VARIACAOIMPOSTOPISCUM"},
              {"COFINS", "CODIGOIMPOSTOCOFINSFAT", "VARIACAOIMPOSTOCOFINSFAT"},
              {"COFINSCUM", "CODIGOIMPOSTOCOFINSCUM", "VARIACAOIMPOSTOCOFINSCUM"}});
  return d;
}

// The table, date and option names have a double S, unlike those of SimplesFederal. They are
// different tables, so the spelling must be kept.
const Declaracao& SimplesNacional() {
  static const Declaracao d = Montar("OPCAOSSIMPLESFEDERAL", "DATASSIMPLESFEDERAL", "APURASSIMPLESFEDERAL", false,
                                     {{"REGIME", "REGIMEAPURACAO"},
                                      {"PORTE", "TIPOEMPRESA"},
                                      {"ICMSFIXO", "ICMSFIXO"},
                                      {"ISSQNFIXO", "ISSQNFIXO"},
                                      {"VALORICMS", "VALORICMS"},
                                      {"VALORISSQN", "VALORISSQN"}},
                                     {{"IMPOSTO", "CODIGOIMPOSTO", "VARIACAOIMPOSTO"}});
  return d;
}

const Declaracao& Lalur() {
  static const Declaracao d =
      Montar("OPCAOLALUR", "DATALALUR", "APURALALUR", false,
             {{"REGIME", "REGIMEAPURACAO"}, {"APURAIRPJ", "APURAIRPJ"}, {"APURACSLL", "APURACSLL"}},
             {{"IRPJ", "CODIGOIMPOSTOIRPJ", "VARIACAOIMPOSTOIRPJ"}, {"CSLL", "CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL"}});
  return d;
}

// No plain values, just the three pairs; the option and its date are added by Select in any case.
const Declaracao& ContribPatronal() {
  static const Declaracao d = Montar("OPCAOCONTPATRONAL", "DATACONTPATRONAL", "APURACONTPATRONAL", false, {},
                                     {{"TIC", "CODIGOIMPOSTOTIC", "VARIACAOIMPOSTOTIC"},
                                      {"COMERCIO", "CODIGOIMPOSTOCOMERCIO", "VARIACAOIMPOSTOCOMERCIO"},
                                      {"OUTROS", "CODIGOIMPOSTOOUTROS", "VARIACAOIMPOSTOOUTROS"}});
  return d;
}

// FORMATRIBLUCRO is both read, under the alias FORMATRIBUTACAO, and filtered on. The filter uses
// the column name because a where clause does not see select aliases.
const Declaracao& Ecf() {
  static const Declaracao d = Montar("OPCAOECF", "DATAECF", "APURAECF", false,
                                     {{"FORMATRIBUTACAO", "FORMATRIBLUCRO"}, {"REGIME", "PERIODICIDADE"}}, {},
                                     "FORMATRIBLUCRO");
  return d;
}

const Declaracao& Efd() {
  static const Declaracao d = Montar("OPCAOEFD", "DATAEFD", "APURAEFD", false, {{"INCIDENCIA", "INCTRIBUTARIA"}},
                                     {{"PIS", "CODIGOIMPOSTOPISNCUM", "VARIACAOIMPOSTOPISNCUM"},
                                      {"PISCUM", "CODIGOIMPOSTOPISCUM", "VARIACAOIMPOSTOPISCUM"},
                                      {"COFINS", "CODIGOIMPOSTOCOFINSNCUM", "VARIACAOIMPOSTOCOFINSNCUM"},
                                      {"COFINSCUM", "CODIGOIMPOSTOCOFINSCUM", "VARIACAOIMPOSTOCOFINSCUM"}},
                                     "INCTRIBUTARIA");
  return d;
}

// Kept per establishment, as are Ipi and Icms, so the result holds the rows of all the company's
// establishments, sorted by establishment and then date.
const Declaracao& Issqn() {
  static const Declaracao d =
      Montar("OPCAOISSQN", "DATAISSQN", "APURAISSQN", true,
             {{"PERIODO", "PERIODOAPUISSQN"}, {"REGIMEISSQN", "REGIMEESTIMAFIXA"}},
             {{"IMPOSTO", "CODIGOIMPOSTO", "VARIACAOIMPOSTO"}});
  return d;
}

const Declaracao& Ipi() {
  static const Declaracao d =
      Montar("OPCAOIPI", "DATAIPI", "APURAIPI", true,
             {{"PERIODO", "PERIODOAPURACAO"}, {"TIPOESTABELECIMENTO", "TIPOESTABELECIMENTO"}},
             {{"IMPOSTO", "CODIGOIMPOSTOIPI", "VARIACAOIMPOSTOIPI"}});
  return d;
}

// Returned by value, not as a static, because the names depend on the suffix: "OUTROS" gives
// OPCAOICMSOUTROS, DATAICMSOUTROS and APURAICMSOUTROS.
Declaracao Icms(const String& sufixo) {
  return Montar("OPCAOICMS" + sufixo, "DATAICMS" + sufixo, "APURAICMS" + sufixo, true,
                {{"REGIME", "REGIMEAPURACAO"},
                 {"PORTEICMS", "PORTEEMPRESA"},
                 {"TIPOESTABELECIMENTO", "TIPOESTABELECIMENTO"},
                 {"PERIODO", "PERIODOAPURACAO"}},
                {{"IMPOSTO", "CODIGOIMPOSTOICMS", "VARIACAOIMPOSTOICMS"}});
}

// Reads the schema through the shared connection, so nDMConexao must be set before a list is
// loaded.
const SchemaCatalog& Catalogo() { return nDMConexao->Catalog(); }

// The select of a declaration's rows of :pCodigoEmpresa dated up to :pDataBase; a column the table lacks is left
// out (its value reads empty). qualificador: a constant written as the row's QUALIFICADOR; estabs: the
// establishments the rows are limited to (none: all).
String Select(const Declaracao& d, const char* qualificador = nullptr, const std::vector<int>* estabs = nullptr,
              bool filtro = false) {
  String sql = "select CODIGOEMPRESA, ";
  if (d.PorEstab) sql += "CODIGOESTAB, ";
  // Fixed aliases are needed by Abrir, whose order by names DATAOPCAO for every kind.
  sql += d.Opcao + " as OPCAO, " + d.Data + " as DATAOPCAO";
  // When the column is left out, the map has no field of that name: Texto gives an empty text,
  // Inteiro its default and Real 0.
  for (const Coluna& c : d.Colunas)
    if (Catalogo().HasColumn(d.Tabela, c.Coluna)) sql += String(", ") + c.Coluna + " as " + c.Nome;
  if (qualificador) sql += String(", '") + qualificador + "' as QUALIFICADOR";
  // Rows dated up to the base date all come back, not just the latest, so the caller gets the
  // history of the option and picks the row it needs.
  sql += " from " + d.Tabela + " where CODIGOEMPRESA = :pCodigoEmpresa and " + d.Data + " <= :pDataBase";
  // The placeholder must appear exactly when Abrir adds a third value, which is why Carregar
  // passes filtro != 0.
  if (filtro && d.Filtro) sql += String(" and ") + d.Filtro + " = :pFiltro";
  if (estabs) {
    String lista;
    // Establishments 1 and 4 give "in (1, 4)". The list must not be empty, since "in ()" is not
    // standard SQL; CarregarOpcaoICMS creates a list only when it has an establishment to put in
    // it.
    for (int e : *estabs) lista += (lista.empty() ? "" : ", ") + IntToStr(e);
    sql += " and CODIGOESTAB in (" + lista + ")";
  }
  return sql;
}

// Replaces the caller's dataset and points its map at the new one. On entry cur and map must each
// be null or a live heap object, because cur is deleted and map is reused. keys holds the company
// and then the base date.
void Abrir(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const String& sql, const Variant& keys, int filtro,
           bool porEstab) {
  // The values follow the placeholders: company, date, filter. A union of ICMS selects repeats the
  // first two names but still gets a single value for each. DateOf drops the time, so 31/01/2026
  // 14:30 asks for rows up to 31/01/2026 00:00.
  std::vector<Variant> valores{keys[0].AsInteger(), TDateTime(DateOf(keys[1].AsDateTime()))};
  if (filtro) valores.emplace_back(filtro);
  // Appended after the whole statement, so in a union it sorts the joined rows. It must use the
  // alias, as the date column has a different name in each ICMS table.
  const String ordem = porEstab ? " order by CODIGOESTAB, DATAOPCAO" : " order by DATAOPCAO";
  delete cur;
  // Cleared before the query runs, so that if the query throws the caller is not left with a
  // pointer to the deleted dataset.
  cur = nullptr;
  cur = Nutildb::ExecutarSQL(sql + ordem, VarArrayOf(valores));
  if (!map) map = new TMapOpcaoImposto;
  // Needed on every load, even when the map already existed: it keeps field pointers taken from
  // the dataset, and that has just been replaced.
  map->Bind(cur);
  cur->First();
}

void Carregar(const Declaracao& d, TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys,
              int filtro = 0) {
  // A filter of 0 selects every row.
  Abrir(cur, map, Select(d, nullptr, nullptr, filtro != 0), keys, filtro, d.PorEstab);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

void TMapOpcaoImposto::Bind(TnClientDataSet* ds) {
  // Drops the fields of the previous dataset first. With a null dataset the map stays empty and
  // its values read as absent.
  FCampos.clear();
  if (!ds) return;
  // Names are stored in upper case because a database may return them in another case; PostgreSQL
  // folds unquoted names to lower case.
  for (int i = 0; i < ds->FieldCount(); ++i) FCampos[UpperCase(ds->Fields(i)->FieldName())] = ds->Fields(i);
}

// The name must be given in upper case, as Bind stores it. Null means that the select did not have
// the column.
TField* TMapOpcaoImposto::Campo(const char* nome) const {
  auto it = FCampos.find(nome);
  return it == FCampos.end() ? nullptr : it->second;
}

// A missing column and a null value both read as empty text, so the caller cannot tell them apart.
String TMapOpcaoImposto::Texto(const char* nome) const {
  const TField* f = Campo(nome);
  return f && !f->IsNull() ? f->AsString() : String();
}

int TMapOpcaoImposto::Inteiro(const char* nome, int def) const {
  // Missing, null, blank or non-numeric text gives def; " 2 " gives 2.
  return StrToIntDef(Trim(Texto(nome)), def);
}

// Gives 0 for a missing column or a null, the same as for a stored zero.
double TMapOpcaoImposto::Real(const char* nome) const {
  const TField* f = Campo(nome);
  return f && !f->IsNull() ? f->AsFloat() : 0;
}

// Codigo("PIS") looks up CODIGOPIS, the alias that Montar made for the pair. The prefix here and
// in Variacao must match the one used there.
String TMapOpcaoImposto::Codigo(const char* par) const { return Texto((String("CODIGO") + par).c_str()); }

String TMapOpcaoImposto::Variacao(const char* par) const { return Texto((String("VARIACAO") + par).c_str()); }

// Looks the fields up once; the accessors then read whatever row the dataset stands on. Unlike the
// option map, they do not check for a missing field, so Bind must run before them.
void TMapEstab::Bind(TnClientDataSet* ds) {
  FCodigoEstab = ds->FieldByName("CODIGOESTAB");
  FSiglaEstado = ds->FieldByName("SIGLAESTADO");
  FNomeEstab = ds->FieldByName("NOMEESTAB");
  FInscrEstad = ds->FieldByName("INSCRESTAD");
  FInscrFederal = ds->FieldByName("INSCRFEDERAL");
  FTipoInscr = ds->FieldByName("TIPOINSCR");
  FCodigoMunic = ds->FieldByName("CODIGOMUNIC");
}

String TMapEstab::CodigoEstab() const { return FCodigoEstab->AsString(); }
String TMapEstab::SiglaEstado() const { return FSiglaEstado->AsString(); }
String TMapEstab::NomeEstab() const { return FNomeEstab->AsString(); }
String TMapEstab::InscrEstad() const { return FInscrEstad->AsString(); }
String TMapEstab::InscrFederal() const { return FInscrFederal->AsString(); }
// The stored value counts from 1 and the result from 0: 1 gives 0, 2 gives 1, and a stored 0 gives
// -1.
int TMapEstab::TipoInscr() const { return FTipoInscr->AsInteger() - 1; }
int TMapEstab::CodigoMunic() const { return FCodigoMunic->AsInteger(); }

// ---------------------------------------------------------------------------------------------------------------

void TnFisRepositorioImpOptante::CarregarOpcaoSimplesFederal(TnClientDataSet*& cur, TMapOpcaoImposto*& map,
                                                             const Variant& keys) {
  // In this and the following loaders keys is (company, base date). The declaration alone decides
  // the table, the columns and the order.
  Carregar(SimplesFederal(), cur, map, keys);
}

void TnFisRepositorioImpOptante::CarregarOpcaoLucroPresumido(TnClientDataSet*& cur, TMapOpcaoImposto*& map,
                                                             const Variant& keys) {
  Carregar(LucroPresumido(), cur, map, keys);
}

void TnFisRepositorioImpOptante::CarregarOpcaoLucroRealPisCofins(TnClientDataSet*& cur, TMapOpcaoImposto*& map,
                                                                 const Variant& keys) {
  Carregar(LucroReal(), cur, map, keys);
}

void TnFisRepositorioImpOptante::CarregarOpcaoSimplesNacional(TnClientDataSet*& cur, TMapOpcaoImposto*& map,
                                                              const Variant& keys) {
  Carregar(SimplesNacional(), cur, map, keys);
}

void TnFisRepositorioImpOptante::CarregarOpcaoLalur(TnClientDataSet*& cur, TMapOpcaoImposto*& map,
                                                    const Variant& keys) {
  Carregar(Lalur(), cur, map, keys);
}

void TnFisRepositorioImpOptante::CarregarOpcaoContribPatronal(TnClientDataSet*& cur, TMapOpcaoImposto*& map,
                                                              const Variant& keys) {
  Carregar(ContribPatronal(), cur, map, keys);
}

void TnFisRepositorioImpOptante::CarregarOpcaoIPI(TnClientDataSet*& cur, TMapOpcaoImposto*& map,
                                                  const Variant& keys) {
  Carregar(Ipi(), cur, map, keys);
}

void TnFisRepositorioImpOptante::CarregarOpcaoISSQN(TnClientDataSet*& cur, TMapOpcaoImposto*& map,
                                                    const Variant& keys) {
  Carregar(Issqn(), cur, map, keys);
}

void TnFisRepositorioImpOptante::CarregarOpcaoECF(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys,
                                                  int filtro) {
  // A nonzero filtro keeps the rows whose FORMATRIBLUCRO equals it; CarregarOpcaoEFD does the same
  // on INCTRIBUTARIA.
  Carregar(Ecf(), cur, map, keys, filtro);
}

void TnFisRepositorioImpOptante::CarregarOpcaoEFD(TnClientDataSet*& cur, TMapOpcaoImposto*& map, const Variant& keys,
                                                  int filtro) {
  Carregar(Efd(), cur, map, keys, filtro);
}

void TnFisRepositorioImpOptante::CarregarOpcaoICMS(TnClientDataSet*& cur, TMapOpcaoImposto*& map,
                                                   const Variant& keys, const String& siglaEstado) {
  // The state given only chooses among the tables (a constant suffix); the rows are those of its establishments.
  std::unique_ptr<TnClientDataSet> estabs(Nutildb::ExecutarSQL(
      "select CODIGOESTAB, SIGLAESTADO from ESTAB where CODIGOEMPRESA = :pCodigoEmpresa order by CODIGOESTAB",
      VarArrayOf({keys[0].AsInteger()})));
  // Establishments grouped by table suffix. States that give the same suffix share one list, so
  // each table is selected from once.
  std::map<String, std::vector<int>> porTabela;
  const String pedido = Trim(siglaEstado);
  for (estabs->First(); !estabs->Eof(); estabs->Next()) {
    const String uf = estabs->Fields(1)->AsString();
    // An empty request takes every state; otherwise the comparison ignores case and surrounding
    // blanks.
    if (!pedido.empty() && !SameText(Trim(uf), pedido)) continue;
    porTabela[IcmsOptionTable::Suffix(uf)].push_back(estabs->Fields(0)->AsInteger());
  }
  String sql;
  for (auto& [sufixo, lista] : porTabela) {
    // A table absent from the schema is passed over, since naming it would make the whole union
    // fail; its establishments then contribute no rows.
    if (!Catalogo().HasTable("OPCAOICMS" + sufixo)) continue;
    // QUALIFICADOR tells which table a row came from. Establishments 1 and 3 under one suffix and
    // 2 under another give two selects, limited to (1, 3) and (2).
    sql += (sql.empty() ? "" : " union all ") + Select(Icms(sufixo), sufixo.c_str(), &lista);
  }
  // No establishment of the state: an empty list of the shape of the others.
  if (sql.empty()) sql = Select(Icms("OUTROS"), "OUTROS") + " and 1 = 0";
  // Called directly and not through Carregar because the statement joins several declarations.
  // Sorting by establishment brings the rows of the different tables into one sequence.
  Abrir(cur, map, sql, keys, 0, true);
}

void TnFisRepositorioImpOptante::CarregarDadosEstab(TnClientDataSet*& cur, TMapEstab*& map, const Variant& keys) {
  delete cur;
  cur = Nutildb::ExecutarSQL(
      "select CODIGOESTAB, SIGLAESTADO, NOMEESTAB, INSCRESTAD, INSCRFEDERAL, TIPOINSCR, CODIGOMUNIC from ESTAB "
      "where CODIGOEMPRESA = :pCodigoEmpresa",
      VarArrayOf({keys[0].AsInteger()}));
  // The order comes from the dataset's index, as the query has no order by.
  cur->SetIndexFieldNames("CODIGOESTAB");
  if (!map) map = new TMapEstab;
  map->Bind(cur);
}

void TnFisRepositorioImpOptante::CarregarDadosImposto(TnClientDataSet*& cur, TField*& descricao) {
  delete cur;
  cur = Nutildb::ExecutarSQL("select CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO from IMPOSTO", Variant());
  // A tax is identified by code and variation together, so the index needs both fields.
  cur->SetIndexFieldNames("CODIGOIMPOSTO;VARIACAOIMPOSTO");
  // The field belongs to the dataset just opened and follows its current row. The caller must
  // position cur before reading it and drop the pointer when cur is replaced.
  descricao = cur->FieldByName("DESCRIMPOSTO");
}

String TnFisRepositorioImpOptante::GetEnquadramento(int tipoImposto, int regime, int porte,
                                                    const String& qualificador) {
  // The qualifier's own name first, then the one for every table.
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select QUALIFICADOR, DESCRICAO from ENQUADRAMENTOIMPOSTO where TIPOIMPOSTO = :pTipo and REGIME = :pRegime "
      "and PORTE = :pPorte and (QUALIFICADOR = :pQualificador or QUALIFICADOR = '') order by QUALIFICADOR desc",
      VarArrayOf({tipoImposto, regime, porte, Trim(qualificador)})));
  // Only the first row counts, so the descending order in the query decides which name wins. With
  // no row the result is an empty text.
  return c->IsEmpty() ? String() : c->Fields(1)->AsString();
}

// The same period code means different things by tax type: code 1 is "Mensal" for type 31 but
// "Decendial" for types 1, 2 and 10. An unlisted type or code gives an empty text.
String TnFisRepositorioImpOptante::GetPeriodo(int tipoImposto, int codigoPeriodo) {
  switch (tipoImposto) {
    case 31:  // PERIODOAPUIRPJCSLL
      return codigoPeriodo == 1 ? "Mensal" : codigoPeriodo == 2 ? "Trimestral" : "";
    case 1:
    case 2:
    case 10:  // PERIODOAPURACAO, PERIODOAPUISSQN: 1 ten days, 2 fortnight, 3 month
      return codigoPeriodo == 1 ? "Decendial" : codigoPeriodo == 2 ? "Quinzenal" : codigoPeriodo == 3 ? "Mensal" : "";
    default:
      return "";
  }
}
