// The book-numbering service: shared numbering states, sheet arithmetic, history look-ups and recording.
#include "host/fiscal/Ndmcontrolelivro_u.h"

#include <map>
#include <set>
#include <tuple>

#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutildb.h"
#include "host/data/SchemaCatalog.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace Ndmcontrolelivro_u {

// Identifies one run of sheet numbers: the same company and establishment count separately for
// each book type and annex. The ordering serves the registry map, the equality serves Resolve.
struct NumberingKey {
  int Empresa = 0, Estab = 0, Tipo = 1, Anexo = 0;
  bool operator<(const NumberingKey& o) const {
    return std::tie(Empresa, Estab, Tipo, Anexo) < std::tie(o.Empresa, o.Estab, o.Tipo, o.Anexo);
  }
  bool operator==(const NumberingKey& o) const {
    return std::tie(Empresa, Estab, Tipo, Anexo) == std::tie(o.Empresa, o.Estab, o.Tipo, o.Anexo);
  }
};

// A LivroIni of 0 means that no first sheet was noted yet; TakeTermSheet relies on this.
struct PeriodNumbers {
  int LivroIni = 0, FolhaIni = 0, LivroFim = 0, FolhaFim = 0;
};

// Held by shared pointer both in the registry and in the FEstados of each object that resolved its
// key, so a sub-book with the same key continues the sheets of the outer book.
struct NumberingState {
  NumberingKey Key;
  TnDMControleLivro* Owner = nullptr;  // the object that created it; the registry forgets it when it dies
  bool Used = false;                   // a sheet or a set-up flag was asked for: recorded by InserirPeriodoBanco

  // Set-up.
  bool Existe = false;
  // These defaults stand when neither the book's set-up nor the company's configuration gives a
  // value.
  int QtdeFolhas = 500;
  String DescricaoFolha = "Folha";
  String IncLivroMes;
  bool FrenteVerso = false;
  int TipoImpNumeracao = 0;
  int LivroInicial = 1, FolhaInicial = 1;

  TDateTime DataInicial, DataFinal;

  // Numbering taken.
  bool Started = false;
  // The last sheet given out, not the next free one; before the first page both are 0.
  int Livro = 0, Folha = 0;
  int UltimoMes = 0;                         // year * 12 + month of the last call's period end
  // Term sheets carry no period of their own and are filed under this one.
  double UltimoPeriodo = 0;                  // period end of the last sheet taken
  std::map<double, PeriodNumbers> Periodos;  // period end -> first and last sheet
};

namespace {

std::map<NumberingKey, std::shared_ptr<NumberingState>>& Registry() {
  static std::map<NumberingKey, std::shared_ptr<NumberingState>> r;
  return r;
}

// Counts nested runs; End cleans up when the outermost one closes.
int gDepth = 0;
std::set<TnDMControleLivro*>& RunObjects() {
  static std::set<TnDMControleLivro*> s;
  return s;
}

// One record for the whole process: printing may involve several services, but they are committed
// or rolled back together on one connection.
struct RecordState {
  bool Expected = false;
  bool Deferred = false;
  bool Written = false;
  TnDMConexao* Conn = nullptr;  // the connection holding the lock, until commit or rollback
};
RecordState& Record() {
  static RecordState r;
  return r;
}

// One advisory-lock key per book; a collision only makes two books wait for each other.
int64_t BookKey(int empresa, int estab, int tipo) {
  // The type fills the low 8 bits, the establishment starts at bit 8 and the company at bit 28.
  // Company 1, establishment 2, type 3 give 268435456 + 512 + 3 below the fixed top part. The
  // annex is left out, so the annexes of a book share one lock.
  return (static_cast<int64_t>(0x4C49) << 48) ^ (static_cast<int64_t>(empresa) << 28) ^
         (static_cast<int64_t>(estab) << 8) ^ static_cast<int64_t>(tipo & 0xff);
}

String& CodigoUsuario() {
  static String u = "1";
  return u;
}

// Neighbouring months differ by 1 even across a year end: December 2025 is 24312 and January 2026
// is 24313.
int MonthIndex(TDateTime d) { return YearOf(d) * 12 + MonthOf(d); }

// A missing column reads as null, which callers turn into their default, so a table without that
// column still loads.
Variant Opt(TnClientDataSet* ds, const char* column) {
  TField* f = ds->FindField(column);
  return f ? f->AsVariant() : Null;
}

const char* const kKeyWhere =
    "CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and TIPOLIVRO = :pTipoLivro and "
    "coalesce(ANEXO, 0) = :pAnexo";

// Fills the state from the book's own row first; the company's row then supplies just the sheet
// word and the limit that the book's row left open. Without a connection the defaults remain.
void LoadSetup(NumberingState& st, TnDMConexao* conn) {
  if (!conn) return;
  const NumberingKey& k = st.Key;
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select * from CONTROLELIVRO where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and "
      "TIPOLIVRO = :pTipoLivro and ANEXO = :pAnexo",
      VarArrayOf({k.Empresa, k.Estab, k.Tipo, k.Anexo}), true, true, -1, "", conn));
  // These flags are needed because a value equal to the default, such as 500 sheets, would not
  // show whether the set-up chose it.
  bool qtdeFromSetup = false, descrFromSetup = false;
  if (!ds->IsEmpty()) {
    ds->First();
    st.Existe = true;
    st.IncLivroMes = VarToStr(Opt(ds.get(), "INCLIVROMES"));
    st.FrenteVerso = Trim(VarToStr(Opt(ds.get(), "FRENTEVERSO"))) == "1";
    st.TipoImpNumeracao = Xorbfuncoes_u::VarToIntDef(Opt(ds.get(), "TIPOIMPNUMERACAO"), 0);
    int qtde = Xorbfuncoes_u::VarToIntDef(Opt(ds.get(), "QTDEFOLHASLIVRO"), 0);
    // Zero, null or a negative number counts as not set and leaves room for the company's limit.
    if (qtde > 0) {
      st.QtdeFolhas = qtde;
      qtdeFromSetup = true;
    }
    int livro = Xorbfuncoes_u::VarToIntDef(Opt(ds.get(), "NUMLIVROINICIAL"), 0);
    int folha = Xorbfuncoes_u::VarToIntDef(Opt(ds.get(), "NUMPAGINAINICIAL"), 0);
    if (livro > 0) st.LivroInicial = livro;
    if (folha > 0) st.FolhaInicial = folha;
    Variant descr = Opt(ds.get(), "DESCRICAOFOLHA");
    // A description that is not null counts as set even if it trims to nothing, and then the
    // company's word is not used.
    if (!descr.IsNull()) {
      st.DescricaoFolha = Trim(descr.AsString());
      descrFromSetup = true;
    }
  }
  // The company's sheet word and sheet limit, shared with the terms and the books request.
  if (!conn->Catalog().HasTable("CFGEMPRESAGEM")) return;
  std::unique_ptr<TnClientDataSet> cfg(
      Nutildb::ExecutarSQL("select * from CFGEMPRESAGEM where CODIGOEMPRESA = :pCodigoEmpresa", VarArrayOf({k.Empresa}),
                           true, true, -1, "", conn));
  if (cfg->IsEmpty()) return;
  cfg->First();
  Variant descr = Opt(cfg.get(), "DESCRFOLHALIVRO");
  // The company's word is normalised here, while the book's own word is only trimmed.
  if (!descr.IsNull() && !descrFromSetup) st.DescricaoFolha = AjustarDescricaoFolha(descr.AsString());
  int limite = Xorbfuncoes_u::VarToIntDef(Opt(cfg.get(), "LIMITEFOLHALIVRO"), 0);
  if (!qtdeFromSetup && limite > 0) st.QtdeFolhas = limite;
}

bool MonthListed(const NumberingState& st, int monthIndex) {
  if (st.IncLivroMes.empty()) return false;
  // Taking 1 off first keeps December as 12: index 24312 gives 24311 % 12 + 1 = 12, where a plain
  // remainder would give 0.
  int month = (monthIndex - 1) % 12 + 1;
  // Semicolons around both texts keep month 1 from matching inside "11;12".
  return Pos(";" + IntToStr(month) + ";", ";" + st.IncLivroMes + ";") > 0;
}

// The sheet after (livro, folha) taken in the month prevMonth, for a page of the month month.
void NextSheet(const NumberingState& st, int& livro, int& folha, int prevMonth, int month) {
  // A new book opens when the current one is full or when a listed month begins. With 500 sheets,
  // 1/500 is followed by 2/1. A prevMonth of 0 means no earlier page, and pages within the same
  // month never open a book through the list.
  if (folha >= st.QtdeFolhas || (prevMonth > 0 && month > prevMonth && MonthListed(st, month))) {
    ++livro;
    folha = 1;
  } else {
    ++folha;
  }
}

struct SheetPos {
  int Livro = 0, Folha = 0;
  // The book decides before the sheet, so 1/500 comes before 2/1.
  bool operator<(const SheetPos& o) const { return std::tie(Livro, Folha) < std::tie(o.Livro, o.Folha); }
};

// The first sheet of the run for this state: a recorded period re-printed starts where it started; otherwise
// the sheet after the highest one recorded for any period outside the range, so that no sheet is ever given
// twice, whatever order the periods were printed in (in order, that is the last period before the range).
// Without history, the set-up's first sheet. A recording print holds the book's lock from here on.
void StartNumbering(NumberingState& st, TnDMConexao* conn, TDateTime periodEnd, int month) {
  // The set-up's first sheet is put in place first, so the early returns below leave a valid
  // position.
  st.Started = true;
  st.Livro = st.LivroInicial;
  st.Folha = st.FolhaInicial;
  if (!conn) return;
  // The lock must come before the history is read; otherwise two recording prints could read the
  // same last sheet and both continue from it.
  if (BookRecord::Expected()) BookRecord::Lock(conn, st.Key.Empresa, st.Key.Estab, st.Key.Tipo);
  const Variant key = VarArrayOf({st.Key.Empresa, st.Key.Estab, st.Key.Tipo, st.Key.Anexo, periodEnd});
  std::unique_ptr<TnClientDataSet> same(Nutildb::ExecutarSQL(
      String("select NUMLIVROINICIAL, NUMPAGINAINICIAL from CONTROLELIVROPERIODO where ") + kKeyWhere +
          " and DATAPERIODO = :pDataPeriodo order by NUMLIVROINICIAL, NUMPAGINAINICIAL",
      key, true, true, -1, "", conn));
  if (!same->IsEmpty()) {
    // The rows are ordered, so the first holds the lowest sheet. It is used as it stands, without
    // NextSheet, which gives a re-print its old numbers.
    same->First();
    st.Livro = Xorbfuncoes_u::VarToIntDef(same->Fields(0)->AsVariant(), st.LivroInicial);
    st.Folha = Xorbfuncoes_u::VarToIntDef(same->Fields(1)->AsVariant(), st.FolhaInicial);
    return;
  }
  // The printed range is left out of the history because its rows are about to be replaced. A
  // missing start falls back to the first period end, and the upper bound never lies before that
  // period end.
  const TDateTime lo = st.DataInicial.Value > 0 ? DateOf(st.DataInicial) : periodEnd;
  const TDateTime hi = st.DataFinal.Value > 0 && st.DataFinal > periodEnd ? DateOf(st.DataFinal) : periodEnd;
  std::unique_ptr<TnClientDataSet> outside(Nutildb::ExecutarSQL(
      String("select DATAPERIODO, NUMLIVROFINAL, NUMPAGINAFINAL from CONTROLELIVROPERIODO where ") + kKeyWhere +
          " and (DATAPERIODO < :pDataInicial or DATAPERIODO > :pDataFinal)",
      VarArrayOf({st.Key.Empresa, st.Key.Estab, st.Key.Tipo, st.Key.Anexo, lo, hi}), true, true, -1, "", conn));
  SheetPos from;
  double fromDate = 0;
  for (outside->First(); !outside->Eof(); outside->Next()) {
    const SheetPos p{Xorbfuncoes_u::VarToIntDef(outside->Fields(1)->AsVariant(), 0),
                     Xorbfuncoes_u::VarToIntDef(outside->Fields(2)->AsVariant(), 0)};
    // The highest sheet wins, not the latest date, and its date is kept to tell which month it
    // belongs to.
    if (from < p) {
      from = p;
      fromDate = outside->Fields(0)->AsDateTime().Value;
    }
  }
  // No row with a book number above 0 was found, so the set-up's first sheet stays.
  if (from.Livro <= 0) return;
  // The month of that sheet lets the month list work across separate prints. If the highest sheet
  // is 3/120 of December and January is listed, the run starts at 4/1; if not listed, at 3/121.
  NextSheet(st, from.Livro, from.Folha, MonthIndex(TDateTime(fromDate)), month);
  st.Livro = from.Livro;
  st.Folha = from.Folha;
}

}  // namespace

// It has no owner component, so the caller deletes it, unless a run is open: then End deletes it
// if it is still alive.
TnDMControleLivro* CriarControleLivro() { return new TnDMControleLivro(nullptr); }

void SetCodigoUsuario(const String& codigo) { CodigoUsuario() = codigo; }
String GetCodigoUsuario() { return CodigoUsuario(); }

String AjustarDescricaoFolha(const String& texto) {
  if (texto.empty()) return "";
  // "FOLHAS" becomes "Folha": first letter upper, the rest lower, then each trailing s dropped. A
  // text of nothing but s ends up empty.
  String s = AnsiUpperCase(Copy(texto, 1, 1)) + AnsiLowerCase(Copy(texto, 2, Length(texto)));
  while (!s.empty() && (s.back() == 's' || s.back() == 'S')) s.pop_back();
  return s;
}

void TnControleLivroRun::Begin() { ++gDepth; }

void TnControleLivroRun::End() {
  // An End without a Begin is ignored, so the depth never goes negative.
  if (gDepth == 0) return;
  if (--gDepth > 0) return;
  // Services a sub-book left to the outer book, or that a report forgot.
  std::set<TnDMControleLivro*> leftovers;
  // The set is emptied by the swap before deleting, because each destructor erases itself from
  // RunObjects and would otherwise invalidate the loop's iterator.
  leftovers.swap(RunObjects());
  for (TnDMControleLivro* o : leftovers) delete o;
  // With the registry empty, the next run reads set-up and history afresh instead of continuing
  // the old sheets.
  Registry().clear();
}

int TnControleLivroRun::Depth() { return gDepth; }

}  // namespace Ndmcontrolelivro_u

using namespace Ndmcontrolelivro_u;

TnDMControleLivro::TnDMControleLivro(TComponent* owner) : TComponent(owner) {
  // An object created outside a run is not tracked, and End leaves it alone.
  if (gDepth > 0) RunObjects().insert(this);
}

TnDMControleLivro::~TnDMControleLivro() {
  // Leaving the set here keeps End from deleting an object a second time when its user has already
  // done so.
  RunObjects().erase(this);
  auto& reg = Registry();
  for (auto& st : FEstados) {
    // States created by another object stay registered, so a sub-book that dies does not end the
    // outer book's numbering.
    if (st->Owner != this) continue;
    st->Owner = nullptr;
    auto it = reg.find(st->Key);
    // The key may meanwhile lead to a newer state, so the entry goes only if it is this very one.
    // Objects still sharing the state keep it alive through their own pointer.
    if (it != reg.end() && it->second == st) reg.erase(it);
  }
}

// A connection set on the object comes before the global one; the result may be null, which
// LoadSetup and StartNumbering accept and InserirPeriodoBanco rejects.
TnDMConexao* TnDMControleLivro::Conexao() const { return FConexao ? FConexao : nDMConexao; }

// Makes FAtual match the current key. It looks among the object's own states, then in the
// registry, and creates a new state last; the setters and the numbering methods rely on it before
// touching FAtual.
void TnDMControleLivro::Resolve() {
  NumberingKey key{FCodigoEmpresa, FCodigoEstab, FTipoLivro, FAnexo};
  if (!FAtual || !(FAtual->Key == key)) {
    std::shared_ptr<State> found;
    // Own states come first, so switching the type or annex back and forth resumes each sequence
    // even if the registry has dropped it.
    for (auto& st : FEstados)
      if (st->Key == key) found = st;
    if (!found) {
      auto& reg = Registry();
      auto it = reg.find(key);
      if (it != reg.end()) {
        found = it->second;
      } else {
        found = std::make_shared<State>();
        found->Key = key;
        found->Owner = this;
        // The range is copied only on creation; a state found in the registry keeps the range it
        // has until a date setter is called.
        found->DataInicial = FDataInicial;
        found->DataFinal = FDataFinal;
        // Loading comes before registering, so a failed query leaves no half-loaded state for
        // others to find.
        LoadSetup(*found, Conexao());
        reg[key] = found;
      }
      FEstados.push_back(found);
    }
    FAtual = found;
  }
  // Copied out again on each call, since switching the key may change both values.
  QtdeFolhasLivro = FAtual->QtdeFolhas;
  DescricaoFolha = FAtual->DescricaoFolha;
}

// Setting the parts of the key one at a time passes through intermediate keys, whose states are
// created too; with no sheet taken they are never recorded.
void TnDMControleLivro::SetTipoLivro(int tipo) {
  FTipoLivro = tipo;
  Resolve();
}

void TnDMControleLivro::SetLivroAnexo(int anexo) {
  FAnexo = anexo;
  Resolve();
}

void TnDMControleLivro::SetCodigoEmpresa(int codigo) {
  FCodigoEmpresa = codigo;
  Resolve();
}

void TnDMControleLivro::SetCodigoEstab(int codigo) {
  FCodigoEstab = codigo;
  Resolve();
}

void TnDMControleLivro::SetDataInicial(TDateTime data) {
  FDataInicial = DateOf(data);
  Resolve();
  // Written after Resolve because FAtual must exist; objects sharing the state see the new range
  // too.
  FAtual->DataInicial = FDataInicial;
}

void TnDMControleLivro::SetDataFinal(TDateTime data) {
  FDataFinal = DateOf(data);
  Resolve();
  FAtual->DataFinal = FDataFinal;
}

// Gives the next sheet for a page of the period ending at periodEnd and notes it for recording.
// The first call consults the history; later ones just count on from the state.
void TnDMControleLivro::PegarLivroFolha(int& livro, int& folha, TDateTime periodEnd) {
  Resolve();
  State& st = *FAtual;
  st.Used = true;
  TDateTime fim = DateOf(periodEnd);
  int month = MonthIndex(fim);
  if (!st.Started)
    StartNumbering(st, Conexao(), fim, month);
  else
    NextSheet(st, st.Livro, st.Folha, st.UltimoMes, month);
  // Updated after NextSheet, which compares the new month with the previous one.
  st.UltimoMes = month;
  st.UltimoPeriodo = fim.Value;
  // The first sheet is fixed when the period first appears, while the last moves with each page:
  // three pages from 1/1 leave the range 1/1 to 1/3.
  auto [it, inserted] = st.Periodos.try_emplace(fim.Value);
  if (inserted) {
    it->second.LivroIni = st.Livro;
    it->second.FolhaIni = st.Folha;
  }
  it->second.LivroFim = st.Livro;
  it->second.FolhaFim = st.Folha;
  livro = st.Livro;
  folha = st.Folha;
}

void TnDMControleLivro::TakeTermSheet(int& livro, int& folha) {
  Resolve();
  State& st = *FAtual;
  if (!st.Started) {
    // A term before any numbered page (nothing printed in between): it takes the book's first sheet.
    PegarLivroFolha(livro, folha, st.DataFinal.Value > 0 ? st.DataFinal : st.DataInicial);
    return;
  }
  // A term stays in the current book whatever the sheet limit, so after 1/500 it takes 1/501; the
  // next numbered page then opens 2/1.
  ++st.Folha;
  PeriodNumbers& p = st.Periodos[st.UltimoPeriodo];
  // The lookup above creates an all-zero entry if the period has none, and the term sheet then
  // becomes its first.
  if (p.LivroIni == 0) {
    p.LivroIni = st.Livro;
    p.FolhaIni = st.Folha;
  }
  p.LivroFim = st.Livro;
  p.FolhaFim = st.Folha;
  livro = st.Livro;
  folha = st.Folha;
}

bool TnDMControleLivro::GetImpressaoTodasPaginas() {
  Resolve();
  // Marking the state as used is not enough to have it recorded: InserirPeriodoBanco also wants a
  // period with sheets.
  FAtual->Used = true;
  return FAtual->TipoImpNumeracao == 0;
}

bool TnDMControleLivro::GetFrenteVerso() {
  Resolve();
  FAtual->Used = true;
  return FAtual->FrenteVerso;
}

bool TnDMControleLivro::GetExisteNumeracaoLivro() {
  Resolve();
  FAtual->Used = true;
  // True when a set-up row was found at load time, or once this object has recorded the book.
  return FAtual->Existe;
}

// Unlike the getters above, this leaves Used unchanged.
bool TnDMControleLivro::TookSheets() {
  Resolve();
  return !FAtual->Periodos.empty();
}

namespace {

String SheetText(int livro, int folha) { return IntToStr(livro) + "/" + IntToStr(folha); }

// A period outside the printed range that holds one of the sheets just taken: recording would give that sheet
// twice (a re-print that grew into the next period, or a print that overlaps sheets recorded after it).
void CheckNoSheetRecordedTwice(TnDMConexao* conn, const NumberingState& st, TDateTime lo, TDateTime hi) {
  std::unique_ptr<TnClientDataSet> rows(Nutildb::ExecutarSQL(
      String("select DATAPERIODO, NUMLIVROINICIAL, NUMPAGINAINICIAL, NUMLIVROFINAL, NUMPAGINAFINAL from "
             "CONTROLELIVROPERIODO where ") +
          kKeyWhere + " and (DATAPERIODO < :pDataInicial or DATAPERIODO > :pDataFinal) order by DATAPERIODO",
      VarArrayOf({st.Key.Empresa, st.Key.Estab, st.Key.Tipo, st.Key.Anexo, lo, hi}), true, true, -1, "", conn));
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const SheetPos a{rows->Fields(1)->AsInteger(), rows->Fields(2)->AsInteger()};
    const SheetPos b{rows->Fields(3)->AsInteger(), rows->Fields(4)->AsInteger()};
    for (const auto& [fim, p] : st.Periodos) {
      const SheetPos c{p.LivroIni, p.FolhaIni}, d{p.LivroFim, p.FolhaFim};
      // Both ranges include their ends: sheets 1/1 to 1/12 clash with a row of 1/12 to 1/20, but
      // not with one that starts at 1/13.
      if (d < a || b < c) continue;
      throw Exception("Numeração não atualizada: as folhas " + SheetText(c.Livro, c.Folha) + " a " +
                      SheetText(d.Livro, d.Folha) + " do período " + DateToStr(TDateTime(fim)) +
                      " já estão registradas para o período " + DateToStr(rows->Fields(0)->AsDateTime()) + " (folhas " +
                      SheetText(a.Livro, a.Folha) + " a " + SheetText(b.Livro, b.Folha) +
                      "). Imprima também os períodos seguintes ou imprima sem atualizar o controle do livro.");
    }
  }
}

}  // namespace

// Records the sheets taken by this object's states. For each one it locks the book, ensures a
// set-up row, checks for clashes, removes stale periods and writes the new ones; the commit
// follows unless it is deferred.
void TnDMControleLivro::InserirPeriodoBanco(bool /*termosImpressos*/) {
  TnDMConexao* conn = Conexao();
  if (!conn) throw EDatabaseError("Nenhuma conexão com o banco de dados");
  // Taken once, so the rows of one print carry the same time.
  TDateTime agora = Now();
  try {
    for (auto& st : FEstados) {
      if (!st->Used || st->Periodos.empty()) continue;
      const NumberingKey& k = st->Key;
      BookRecord::Lock(conn, k.Empresa, k.Estab, k.Tipo);
      // The set-up row is created only if the book has none; an existing one keeps its values.
      conn->ExecSQL(
          "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, ANEXO, INCLIVROMES, FRENTEVERSO, "
          "TIPOIMPNUMERACAO, QTDEFOLHASLIVRO, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (:pCodigoEmpresa, "
          ":pCodigoEstab, :pTipoLivro, :pAnexo, null, :pFrenteVerso, :pTipoImpNumeracao, :pQtdeFolhas, :pLivro, "
          ":pFolha) on conflict (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, ANEXO) do nothing",
          VarArrayOf({k.Empresa, k.Estab, k.Tipo, k.Anexo, "0", 0, st->QtdeFolhas, 1, 1}));
      // The map is sorted, so its ends are the earliest and latest period; the requested dates can
      // only widen them. A print of January to March that produced just January and February still
      // covers March, whose old row is removed.
      double lo = st->Periodos.begin()->first, hi = st->Periodos.rbegin()->first;
      if (st->DataInicial.Value > 0 && st->DataInicial.Value < lo) lo = st->DataInicial.Value;
      if (st->DataFinal.Value > hi) hi = st->DataFinal.Value;
      // Checked before this state's periods are deleted or written, with the same bounds as the
      // deletion below.
      CheckNoSheetRecordedTwice(conn, *st, TDateTime(lo), TDateTime(hi));
      // Rows of the range that this print did not produce (another split of the same months) go.
      std::unique_ptr<TnClientDataSet> old(Nutildb::ExecutarSQL(
          String("select DATAPERIODO from CONTROLELIVROPERIODO where ") + kKeyWhere +
              " and DATAPERIODO >= :pDataInicial and DATAPERIODO <= :pDataFinal",
          VarArrayOf({k.Empresa, k.Estab, k.Tipo, k.Anexo, TDateTime(lo), TDateTime(hi)}), true, true, -1, "", conn));
      for (old->First(); !old->Eof(); old->Next()) {
        const TDateTime d = old->Fields(0)->AsDateTime();
        // Periods printed again are kept here and overwritten by the insert below. The time is cut
        // off because the map's keys are plain dates.
        if (st->Periodos.count(DateOf(d).Value)) continue;
        conn->ExecSQL(
            String("delete from CONTROLELIVROPERIODO where ") + kKeyWhere + " and DATAPERIODO = :pDataPeriodo",
            VarArrayOf({k.Empresa, k.Estab, k.Tipo, k.Anexo, d}));
      }
      for (const auto& [fim, p] : st->Periodos)
        conn->ExecSQL(
            "insert into CONTROLELIVROPERIODO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, DATAPERIODO, ANEXO, "
            "NUMLIVROINICIAL, NUMPAGINAINICIAL, NUMLIVROFINAL, NUMPAGINAFINAL, DATAHORAIMPRESSAO, CODIGOUSUARIO) "
            "values (:pCodigoEmpresa, :pCodigoEstab, :pTipoLivro, :pDataPeriodo, :pAnexo, :pLivroIni, :pFolhaIni, "
            ":pLivroFim, :pFolhaFim, :pDataHora, :pCodigoUsuario) "
            "on conflict (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, ANEXO, DATAPERIODO) do update set "
            "NUMLIVROINICIAL = excluded.NUMLIVROINICIAL, NUMPAGINAINICIAL = excluded.NUMPAGINAINICIAL, "
            "NUMLIVROFINAL = excluded.NUMLIVROFINAL, NUMPAGINAFINAL = excluded.NUMPAGINAFINAL, "
            "DATAHORAIMPRESSAO = excluded.DATAHORAIMPRESSAO, CODIGOUSUARIO = excluded.CODIGOUSUARIO",
            VarArrayOf({k.Empresa, k.Estab, k.Tipo, TDateTime(fim), k.Anexo, p.LivroIni, p.FolhaIni, p.LivroFim,
                        p.FolhaFim, agora, CodigoUsuario()}));
    }
  } catch (...) {
    // Undoes the books already written in this loop as well, so a print is recorded whole or not
    // at all.
    BookRecord::Rollback();
    throw;
  }
  // Set before the commit, which clears it; when deferred it stays set and makes Pending true.
  Record().Written = true;
  if (!Record().Deferred) BookRecord::Commit();
  // Reached only after the writes succeeded, so a failed recording does not claim that the set-up
  // exists.
  for (auto& st : FEstados)
    if (st->Used && !st->Periodos.empty()) st->Existe = true;
}

// --- BookRecord ---

namespace Ndmcontrolelivro_u {

// Has to be called before the first sheet is taken, because StartNumbering asks for it just once
// per state.
void BookRecord::Expect() { Record().Expected = true; }
bool BookRecord::Expected() { return Record().Expected; }
void BookRecord::SetDeferred(bool deferred) { Record().Deferred = deferred; }
bool BookRecord::Pending() { return Record().Written && Record().Conn; }

void BookRecord::Lock(TnDMConexao* conn, int empresa, int estab, int tipo) {
  RecordState& r = Record();
  // Commit and Rollback act on a single connection, so locks on a second one would never be
  // released by them.
  if (r.Conn && r.Conn != conn) throw EDatabaseError("O controle dos livros está em uso por outra conexão");
  conn->LockForWrite(BookKey(empresa, estab, tipo), kWaitMs);
  // Noted after the lock succeeded; a wait that raises leaves the record as it was.
  r.Conn = conn;
}

void BookRecord::Commit() {
  RecordState& r = Record();
  TnDMConexao* conn = r.Conn;
  // The record is cleared before the database call, so an exception there does not leave the next
  // print tied to this connection.
  r.Conn = nullptr;
  r.Written = false;
  if (conn) conn->CommitAll(1);
}

void BookRecord::Rollback() {
  RecordState& r = Record();
  TnDMConexao* conn = r.Conn;
  r.Conn = nullptr;
  r.Written = false;
  // Without a lock there is no connection noted, and the call changes nothing in the database.
  if (conn) conn->RollBack(1);
}

// Closes a print. A failure rolls back even when deferred; a success commits although no rows may
// have been written, because the lock taken at the first sheet must be released. When deferred,
// that is left to a later Commit.
void BookRecord::PrintEnded(bool ok) {
  Record().Expected = false;
  if (!ok)
    Rollback();
  else if (!Record().Deferred)
    Commit();
}

}  // namespace Ndmcontrolelivro_u
