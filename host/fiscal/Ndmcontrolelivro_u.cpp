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

struct NumberingKey {
  int Empresa = 0, Estab = 0, Tipo = 1, Anexo = 0;
  bool operator<(const NumberingKey& o) const {
    return std::tie(Empresa, Estab, Tipo, Anexo) < std::tie(o.Empresa, o.Estab, o.Tipo, o.Anexo);
  }
  bool operator==(const NumberingKey& o) const {
    return std::tie(Empresa, Estab, Tipo, Anexo) == std::tie(o.Empresa, o.Estab, o.Tipo, o.Anexo);
  }
};

struct PeriodNumbers {
  int LivroIni = 0, FolhaIni = 0, LivroFim = 0, FolhaFim = 0;
};

struct NumberingState {
  NumberingKey Key;
  TnDMControleLivro* Owner = nullptr;  // the object that created it; the registry forgets it when it dies
  bool Used = false;                   // a sheet or a set-up flag was asked for: recorded by InserirPeriodoBanco

  // Set-up.
  bool Existe = false;
  int QtdeFolhas = 500;
  String DescricaoFolha = "Folha";
  String IncLivroMes;
  bool FrenteVerso = false;
  int TipoImpNumeracao = 0;
  int LivroInicial = 1, FolhaInicial = 1;

  TDateTime DataInicial, DataFinal;

  // Numbering taken.
  bool Started = false;
  int Livro = 0, Folha = 0;
  int UltimoMes = 0;                         // year * 12 + month of the last call's period end
  std::map<double, PeriodNumbers> Periodos;  // period end -> first and last sheet
};

namespace {

std::map<NumberingKey, std::shared_ptr<NumberingState>>& Registry() {
  static std::map<NumberingKey, std::shared_ptr<NumberingState>> r;
  return r;
}

int gDepth = 0;
std::set<TnDMControleLivro*>& RunObjects() {
  static std::set<TnDMControleLivro*> s;
  return s;
}

String& CodigoUsuario() {
  static String u = "1";
  return u;
}

int MonthIndex(TDateTime d) { return YearOf(d) * 12 + MonthOf(d); }

Variant Opt(TnClientDataSet* ds, const char* column) {
  TField* f = ds->FindField(column);
  return f ? f->AsVariant() : Null;
}

const char* const kKeyWhere =
    "CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and TIPOLIVRO = :pTipoLivro and "
    "coalesce(ANEXO, 0) = :pAnexo";

bool SetupExists(TnDMConexao* conn, const NumberingKey& k) {
  std::unique_ptr<TnClientDataSet> ds(
      Nutildb::ExecutarSQL("select TIPOLIVRO from CONTROLELIVRO where CODIGOEMPRESA = :pCodigoEmpresa and "
                           "CODIGOESTAB = :pCodigoEstab and TIPOLIVRO = :pTipoLivro",
                           VarArrayOf({k.Empresa, k.Estab, k.Tipo}), true, true, -1, "", conn));
  return !ds->IsEmpty();
}

void LoadSetup(NumberingState& st, TnDMConexao* conn) {
  if (!conn) return;
  const NumberingKey& k = st.Key;
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select * from CONTROLELIVRO where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and "
      "TIPOLIVRO = :pTipoLivro",
      VarArrayOf({k.Empresa, k.Estab, k.Tipo}), true, true, -1, "", conn));
  bool qtdeFromSetup = false, descrFromSetup = false;
  if (!ds->IsEmpty()) {
    ds->First();
    st.Existe = true;
    st.IncLivroMes = VarToStr(Opt(ds.get(), "INCLIVROMES"));
    st.FrenteVerso = Trim(VarToStr(Opt(ds.get(), "FRENTEVERSO"))) == "1";
    st.TipoImpNumeracao = Xorbfuncoes_u::VarToIntDef(Opt(ds.get(), "TIPOIMPNUMERACAO"), 0);
    int qtde = Xorbfuncoes_u::VarToIntDef(Opt(ds.get(), "QTDEFOLHASLIVRO"), 0);
    if (qtde > 0) {
      st.QtdeFolhas = qtde;
      qtdeFromSetup = true;
    }
    int livro = Xorbfuncoes_u::VarToIntDef(Opt(ds.get(), "NUMLIVROINICIAL"), 0);
    int folha = Xorbfuncoes_u::VarToIntDef(Opt(ds.get(), "NUMPAGINAINICIAL"), 0);
    if (livro > 0) st.LivroInicial = livro;
    if (folha > 0) st.FolhaInicial = folha;
    Variant descr = Opt(ds.get(), "DESCRICAOFOLHA");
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
  if (!descr.IsNull() && !descrFromSetup) st.DescricaoFolha = AjustarDescricaoFolha(descr.AsString());
  int limite = Xorbfuncoes_u::VarToIntDef(Opt(cfg.get(), "LIMITEFOLHALIVRO"), 0);
  if (!qtdeFromSetup && limite > 0) st.QtdeFolhas = limite;
}

bool MonthListed(const NumberingState& st, int monthIndex) {
  if (st.IncLivroMes.empty()) return false;
  int month = (monthIndex - 1) % 12 + 1;
  return Pos(";" + IntToStr(month) + ";", ";" + st.IncLivroMes + ";") > 0;
}

// The sheet after (livro, folha) taken in the month prevMonth, for a page of the month month.
void NextSheet(const NumberingState& st, int& livro, int& folha, int prevMonth, int month) {
  if (folha >= st.QtdeFolhas || (prevMonth > 0 && month > prevMonth && MonthListed(st, month))) {
    ++livro;
    folha = 1;
  } else {
    ++folha;
  }
}

// The first sheet of the run for this state: a recorded period re-printed starts where it started; otherwise
// the sheet after the last period recorded before the range; without history, the set-up's first sheet.
void StartNumbering(NumberingState& st, TnDMConexao* conn, TDateTime periodEnd, int month) {
  st.Started = true;
  st.Livro = st.LivroInicial;
  st.Folha = st.FolhaInicial;
  if (!conn) return;
  std::unique_ptr<TnClientDataSet> same(Nutildb::ExecutarSQL(
      String("select NUMLIVROINICIAL, NUMPAGINAINICIAL from CONTROLELIVROPERIODO where ") + kKeyWhere +
          " and DATAPERIODO = :pDataPeriodo order by NUMLIVROINICIAL, NUMPAGINAINICIAL",
      VarArrayOf({st.Key.Empresa, st.Key.Estab, st.Key.Tipo, st.Key.Anexo, periodEnd}), true, true, -1, "", conn));
  if (!same->IsEmpty()) {
    same->First();
    st.Livro = Xorbfuncoes_u::VarToIntDef(same->Fields(0)->AsVariant(), st.LivroInicial);
    st.Folha = Xorbfuncoes_u::VarToIntDef(same->Fields(1)->AsVariant(), st.FolhaInicial);
    return;
  }
  TDateTime before = st.DataInicial.Value > 0 ? DateOf(st.DataInicial) : periodEnd;
  std::unique_ptr<TnClientDataSet> prev(Nutildb::ExecutarSQL(
      String("select DATAPERIODO, NUMLIVROFINAL, NUMPAGINAFINAL from CONTROLELIVROPERIODO where ") + kKeyWhere +
          " and DATAPERIODO < :pDataInicial order by DATAPERIODO desc, NUMLIVROFINAL desc, NUMPAGINAFINAL desc",
      VarArrayOf({st.Key.Empresa, st.Key.Estab, st.Key.Tipo, st.Key.Anexo, before}), true, true, -1, "", conn));
  if (prev->IsEmpty()) return;
  prev->First();
  int livro = Xorbfuncoes_u::VarToIntDef(prev->Fields(1)->AsVariant(), 0);
  int folha = Xorbfuncoes_u::VarToIntDef(prev->Fields(2)->AsVariant(), 0);
  if (livro <= 0) return;
  NextSheet(st, livro, folha, MonthIndex(prev->Fields(0)->AsDateTime()), month);
  st.Livro = livro;
  st.Folha = folha;
}

}  // namespace

TnDMControleLivro* CriarControleLivro() { return new TnDMControleLivro(nullptr); }

void SetCodigoUsuario(const String& codigo) { CodigoUsuario() = codigo; }
String GetCodigoUsuario() { return CodigoUsuario(); }

String AjustarDescricaoFolha(const String& texto) {
  if (texto.empty()) return "";
  String s = AnsiUpperCase(Copy(texto, 1, 1)) + AnsiLowerCase(Copy(texto, 2, Length(texto)));
  while (!s.empty() && (s.back() == 's' || s.back() == 'S')) s.pop_back();
  return s;
}

void TnControleLivroRun::Begin() { ++gDepth; }

void TnControleLivroRun::End() {
  if (gDepth == 0) return;
  if (--gDepth > 0) return;
  // Services a sub-book left to the outer book, or that a report forgot.
  std::set<TnDMControleLivro*> leftovers;
  leftovers.swap(RunObjects());
  for (TnDMControleLivro* o : leftovers) delete o;
  Registry().clear();
}

int TnControleLivroRun::Depth() { return gDepth; }

}  // namespace Ndmcontrolelivro_u

using namespace Ndmcontrolelivro_u;

TnDMControleLivro::TnDMControleLivro(TComponent* owner) : TComponent(owner) {
  if (gDepth > 0) RunObjects().insert(this);
}

TnDMControleLivro::~TnDMControleLivro() {
  RunObjects().erase(this);
  auto& reg = Registry();
  for (auto& st : FEstados) {
    if (st->Owner != this) continue;
    st->Owner = nullptr;
    auto it = reg.find(st->Key);
    if (it != reg.end() && it->second == st) reg.erase(it);
  }
}

TnDMConexao* TnDMControleLivro::Conexao() const { return FConexao ? FConexao : nDMConexao; }

void TnDMControleLivro::Resolve() {
  NumberingKey key{FCodigoEmpresa, FCodigoEstab, FTipoLivro, FAnexo};
  if (!FAtual || !(FAtual->Key == key)) {
    std::shared_ptr<State> found;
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
        found->DataInicial = FDataInicial;
        found->DataFinal = FDataFinal;
        LoadSetup(*found, Conexao());
        reg[key] = found;
      }
      FEstados.push_back(found);
    }
    FAtual = found;
  }
  QtdeFolhasLivro = FAtual->QtdeFolhas;
  DescricaoFolha = FAtual->DescricaoFolha;
}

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
  FAtual->DataInicial = FDataInicial;
}

void TnDMControleLivro::SetDataFinal(TDateTime data) {
  FDataFinal = DateOf(data);
  Resolve();
  FAtual->DataFinal = FDataFinal;
}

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
  st.UltimoMes = month;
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

bool TnDMControleLivro::GetImpressaoTodasPaginas() {
  Resolve();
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
  return FAtual->Existe;
}

void TnDMControleLivro::InserirPeriodoBanco(bool /*termosImpressos*/) {
  TnDMConexao* conn = Conexao();
  if (!conn) throw EDatabaseError("Nenhuma conexão com o banco de dados");
  // Any transaction still open here is a read-only one: the book control is the only thing written.
  conn->CommitRO(1);
  if (conn->InTransaction()) conn->CommitAll(1);
  TDateTime agora = Now();
  conn->StartTransaction(1, true);
  try {
    for (auto& st : FEstados) {
      if (!st->Used) continue;
      const NumberingKey& k = st->Key;
      if (!SetupExists(conn, k))
        conn->ExecSQL(
            "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, INCLIVROMES, FRENTEVERSO, "
            "TIPOIMPNUMERACAO, QTDEFOLHASLIVRO, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (:pCodigoEmpresa, "
            ":pCodigoEstab, :pTipoLivro, null, :pFrenteVerso, :pTipoImpNumeracao, :pQtdeFolhas, :pLivro, :pFolha)",
            VarArrayOf({k.Empresa, k.Estab, k.Tipo, "0", 0, st->QtdeFolhas, 1, 1}));
      if (st->Periodos.empty()) continue;
      double lo = st->Periodos.begin()->first, hi = st->Periodos.rbegin()->first;
      if (st->DataInicial.Value > 0 && st->DataInicial.Value < lo) lo = st->DataInicial.Value;
      if (st->DataFinal.Value > hi) hi = st->DataFinal.Value;
      conn->ExecSQL(String("delete from CONTROLELIVROPERIODO where ") + kKeyWhere +
                        " and DATAPERIODO >= :pDataInicial and DATAPERIODO <= :pDataFinal",
                    VarArrayOf({k.Empresa, k.Estab, k.Tipo, k.Anexo, TDateTime(lo), TDateTime(hi)}));
      for (const auto& [fim, p] : st->Periodos)
        conn->ExecSQL(
            "insert into CONTROLELIVROPERIODO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, DATAPERIODO, ANEXO, "
            "NUMLIVROINICIAL, NUMPAGINAINICIAL, NUMLIVROFINAL, NUMPAGINAFINAL, DATAHORAIMPRESSAO, CODIGOUSUARIO) "
            "values (:pCodigoEmpresa, :pCodigoEstab, :pTipoLivro, :pDataPeriodo, :pAnexo, :pLivroIni, :pFolhaIni, "
            ":pLivroFim, :pFolhaFim, :pDataHora, :pCodigoUsuario)",
            VarArrayOf({k.Empresa, k.Estab, k.Tipo, TDateTime(fim), k.Anexo, p.LivroIni, p.FolhaIni, p.LivroFim,
                        p.FolhaFim, agora, CodigoUsuario()}));
    }
    conn->CommitAll(1);
  } catch (...) {
    conn->RollBack(1);
    conn->StartTransactionRO(1);
    throw;
  }
  conn->StartTransactionRO(1);
  for (auto& st : FEstados)
    if (st->Used) st->Existe = true;
}
