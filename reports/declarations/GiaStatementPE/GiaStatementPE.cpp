// The PE GIA statement by state. The ST cursors are filtered on a state through the filter literal renderer: the
// state's text never reaches the filter unquoted.
#include "reports/declarations/GiaStatementPE/GiaStatementPE.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Prints, for each establishment of the main data set, a block of entries and a block of exits
// with one row per state. ImprimirInterno runs the generator module, borrows its four cursors and
// hands each list two cursors: one to walk and one to position on the walked state. Swapping those
// two roles is all that separates "states with movement" from "every state". For each state the ST
// cursors are filtered and summed into members, which the lists print right after. Parameters,
// states and cursors must therefore be loaded before a list runs.
constexpr int kTitEntradas = 9, kEntrada = 10, kTitSaidas = 11, kSaida = 12, kFecho = 13;

String Valor(double v) { return FormatFloat("##,###,##0.00", v); }

// A mapped amount of the cursor's current row; 0 on an empty cursor (a state without movement).
double Num(TnClientDataSet* ds, TField* f) { return ds->IsEmpty() || f->IsNull() ? 0.0 : f->AsFloat(); }

}  // namespace

TGiaStatementPE::TGiaStatementPE(TnrwReport* rep) : TnrwBaseDll(rep) {}

TGiaStatementPE::~TGiaStatementPE() = default;

void TGiaStatementPE::CarregarParams() {
  FDataInicial = declaracao::LerData(this, "pDataInicial");
  FDataFinal = declaracao::LerData(this, "pDataFinal");
  // An empty or unreadable parameter becomes 0 and means states with movement only.
  FListarEstado = StrToIntDef(Trim(RepParam("pListarEstado")), 0) == 1;
}

void TGiaStatementPE::CarregarEstado() {
  curEstado.reset(
      Nutildb::ExecutarSQL(" Select * from ESTADO where (ESTADOBRASIL = '1') and (SIGLAESTADO <> 'ZF')  ", Variant()));
  // SetRange works on the current index, so PosicionarCursor needs this one; it also gives the
  // order of the rows when the states are walked.
  curEstado->SetIndexFieldNames("SIGLAESTADO");
  curEstado->First();
  // The map belongs to the data set just loaded, so it is taken again on every reload; the earlier
  // one goes with the old cursor.
  FEstado = curEstado->MapearClasse<gia_pe::TMapEstado>();
}

// Narrows the cursor to one state by a range whose two ends are equal. A state without a row
// leaves the cursor empty, which the callers turn into zeros or a blank name.
void TGiaStatementPE::PosicionarCursor(TnClientDataSet* cursor, const String& estado) {
  // Drops the range of the previous state, including the one the entries left on curEstado before
  // the exits use it.
  cursor->CancelRange();
  cursor->SetRange({Variant(estado)}, {Variant(estado)});
  cursor->First();
}

// Lets through the rows due to the state and those whose party is in it. That is wider than what
// counts: for SP it also passes a row due to PR with a party in SP, so the callers test
// SIGLAESTADO again.
void TGiaStatementPE::FiltrarST(TnClientDataSet* cursor, const String& estado) {
  const String s = Nutil::ValorParaFiltro(Variant(estado), ftString);
  cursor->SetFiltered(false);
  cursor->SetFilter(" (SIGLAESTADO = " + s + ") or (SIGLAESTADOPESSOA = " + s + ")");
  cursor->SetFiltered(true);
  cursor->First();
}

void TGiaStatementPE::BuscarValoresSTEntrada(const String& estado) {
  // The sums are members read by ListarEntradas after the call; without the reset a state would
  // carry the amounts of the one before.
  FValorSTPetroEnergia = FValorSTOutros = 0;
  TnClientDataSet* c = curLctoEntST;
  FiltrarST(c, estado);
  for (; !c->Eof(); c->Next()) {
    const String uf = Trim(c->FieldByName("SIGLAESTADO")->AsString());
    // A row with no state of its own counts for the party's state, which the filter has matched. A
    // row naming another state is skipped here and counted when that state's turn comes, so it is
    // not added twice.
    if (!uf.empty() && uf != estado) continue;
    const double v = c->FieldByName("VALORSUBTRIBUT")->AsFloat();
    if (c->FieldByName("CODIGOOPERACAOFIS")->AsInteger() == 11401)
      FValorSTPetroEnergia += v;
    else
      FValorSTOutros += v;
  }
}

// Follows the same state rule as the entries, but with a single sum and no split by operation.
void TGiaStatementPE::BuscarValoresSTSaida(const String& estado) {
  FValorSTOutrosProd = 0;
  TnClientDataSet* c = curLctoSaiST;
  FiltrarST(c, estado);
  for (; !c->Eof(); c->Next()) {
    const String uf = Trim(c->FieldByName("SIGLAESTADO")->AsString());
    if (!uf.empty() && uf != estado) continue;
    FValorSTOutrosProd += c->FieldByName("VALORSUBTRIBUT")->AsFloat();
  }
}

// One argument is curEstado and the other curLctoEnt, in either order. The amounts are read
// through curLctoEnt and the name through curEstado whatever their role, so the body serves both
// modes.
void TGiaStatementPE::ListarEntradas(TnClientDataSet* percorrido, TnClientDataSet* posicionado) {
  // Without movement neither title nor closing is printed. When the states are walked this test
  // sees ESTADO instead, so a block of zeros can appear.
  if (percorrido->IsEmpty()) return;
  RepPrintSection(kTitEntradas);
  for (percorrido->First(); !percorrido->Eof(); percorrido->Next()) {
    const String uf = percorrido->FieldByName("SIGLAESTADO")->AsString();
    PosicionarCursor(posicionado, uf);
    BuscarValoresSTEntrada(uf);
    // The name is blank when the movement's state is not among those loaded, as with 'ZF'.
    RepParam("pEstado", curEstado->IsEmpty() ? String() : FEstado->NOMEESTADO->AsString());
    RepParam("pValorContabil", Valor(Num(curLctoEnt, FLctoFisEnt->VALORCONTABIL)));
    RepParam("pBaseCalculo", Valor(Num(curLctoEnt, FLctoFisEnt->BASECALCULO)));
    RepParam("pOutras", Valor(Num(curLctoEnt, FLctoFisEnt->OUTRAS)));
    RepParam("pPetroleoEnergia", Valor(FValorSTPetroEnergia));
    RepParam("pOutrosProdutos", Valor(FValorSTOutros));
    RepPrintSection(kEntrada);
  }
  RepPrintSection(kFecho);
}

void TGiaStatementPE::ListarSaida(TnClientDataSet* percorrido, TnClientDataSet* posicionado) {
  // The page end is asked for before the empty test, so it does not depend on there being exits.
  if (!Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
  if (percorrido->IsEmpty()) return;
  RepPrintSection(kTitSaidas);
  for (percorrido->First(); !percorrido->Eof(); percorrido->Next()) {
    const String uf = percorrido->FieldByName("SIGLAESTADO")->AsString();
    PosicionarCursor(posicionado, uf);
    BuscarValoresSTSaida(uf);
    RepParam("pEstado", curEstado->IsEmpty() ? String() : FEstado->NOMEESTADO->AsString());
    RepParam("pVlrContabilCont", Valor(Num(curLctoSai, FLctoFisSai->VALORCONTABIL)));
    RepParam("pBaseCalcCont", Valor(Num(curLctoSai, FLctoFisSai->BASECALCULO)));
    RepParam("pVlrContabilNCont", Valor(Num(curLctoSai, FLctoFisSai->ValorContabilNContrib)));
    RepParam("pBaseCalcNCont", Valor(Num(curLctoSai, FLctoFisSai->BaseCalculoNContribuinte)));
    RepParam("pPetroleoEnergia", Valor(Num(curLctoSai, FLctoFisSai->OUTRAS)));
    RepParam("pOutrosProdutos", Valor(FValorSTOutrosProd));
    RepPrintSection(kSaida);
  }
  RepPrintSection(kFecho);
}

void TGiaStatementPE::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  std::unique_ptr<TnDMPowerParam> dm(TnDMPowerParam::Criar("TnArqDPGerarArqICMSGIAPE"));
  // Declared after dm and so destroyed before it: the borrowed cursors and maps are set to null
  // while the module still exists, on an early stop or an exception too.
  struct Limpeza {
    TGiaStatementPE* Self;
    ~Limpeza() {
      Self->curLctoEnt = Self->curLctoSai = Self->curLctoEntST = Self->curLctoSaiST = nullptr;
      Self->FLctoFisEnt = Self->FLctoFisSai = nullptr;
      Self->FEstado = nullptr;
      Self->curEstado.reset();
    }
  } limpeza{this};
  const int total = main->RecordCount();
  int feitos = 0;
  // The step is not in the loop header because the page end below depends on whether another
  // establishment follows.
  for (main->First(); !main->Eof();) {
    fld_CodigoEmpresa = main->FieldByName("CODIGOEMPRESA");
    fld_CodigoEstab = main->FieldByName("CODIGOESTAB");
    fld_NomeEstab = main->FieldByName("NOMEESTAB");
    fld_NomeEmpresa = main->FieldByName("NOMEEMPRESA");
    CarregarParams();
    CarregarEstado();
    TnpqPowerParam* p = dm->Params();
    p->Param("pCodigoEmpresa")->SetAsInteger(fld_CodigoEmpresa->AsInteger());
    p->Param("pCodigoEstab")->SetAsInteger(fld_CodigoEstab->AsInteger());
    p->Param("pDataInicial")->SetAsDate(FDataInicial);
    p->Param("pDataFinal")->SetAsDate(FDataFinal);
    dm->Executar();
    // The cursors belong to the module and are fetched after each Executar, for the establishment
    // just computed.
    curLctoEnt = dm->ResultCursor("cdsTotaisEntradas");
    curLctoEntST = dm->ResultCursor("cdsTotaisSTEntradas");
    curLctoSai = dm->ResultCursor("cdsTotaisSaidas");
    curLctoSaiST = dm->ResultCursor("cdsTotaisSTSaidas");
    // Needed by the ranges and for rows in state order. The ST cursors go without it because they
    // are filtered, not ranged.
    curLctoEnt->SetIndexFieldNames("SIGLAESTADO");
    curLctoSai->SetIndexFieldNames("SIGLAESTADO");
    FLctoFisEnt = curLctoEnt->MapearClasse<gia_pe::TMapLcto>();
    FLctoFisSai = curLctoSai->MapearClasse<gia_pe::TMapLcto>();
    if (FListarEstado) {
      ListarEntradas(curEstado.get(), curLctoEnt);
      ListarSaida(curEstado.get(), curLctoSai);
    } else {
      ListarEntradas(curLctoEnt, curEstado.get());
      ListarSaida(curLctoSai, curEstado.get());
    }
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    main->Next();
    // Starts a page between establishments, but not after the last one.
    if (!main->Eof() && !Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
  }
}

FISREP_REPORT_CLASS(TGiaStatementPE)
