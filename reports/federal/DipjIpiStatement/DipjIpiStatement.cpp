// The DIPJ IPI sheets. The module is a named host instance: freed at the end of the run, so that the next run
// creates its own.
#include "reports/federal/DipjIpiStatement/DipjIpiStatement.h"

#include <vector>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"

namespace {

// Section numbers of the layout: from 8 up, each sheet has a heading and, one number higher, its
// line section, while this closing is shared by all of them. Stepping headings by 3 keeps them
// clear of it: 8 and 9, then 11 and 12.
constexpr int kFecho = 10;

struct Coluna {
  const char* Valor;
  bool Numero;
};

// The layout value of each position of each sheet, 19 to 26.
const std::vector<std::vector<Coluna>>& Mapa() {
  // Order is the only link to the data: entry 0 is sheet 19, and entry i of a sheet takes field i
  // of its cursor. A column inserted in the wrong place shifts every value after it.
  static const std::vector<std::vector<Coluna>> m = {
      {{"p19CnpjCpf", false},
       {"p19TipoEstabelecimento", false},
       {"p19Substituto", false},
       {"p19Substituido", false},
       {"p19EscrtElet", false},
       {"p19DtInicial", false},
       {"p19DtFinal", false}},
      {{"p20CnpjContrib", false},
       {"p20Mes", false},
       {"p20Periodo", false},
       {"p20SaldoCred", true},
       {"p20Debito", true},
       {"p20Credito", true},
       {"p20SaldoApurado", true},
       {"p20CredorDevedor", false}},
      {{"p21Descri", false}, {"p21CCredito", true}, {"p21SCredito", true}, {"p21IPICred", true}},
      {{"p22Descri", false}, {"p22CDebito", true}, {"p22SDebito", true}, {"p22IPIDebi", true}},
      {{"p23Ordem", false}, {"p23CnpjCpf", false}, {"p23Valor", true}, {"p23SubsTrib", false}},
      {{"p24Ordem", false},
       {"p24ClassFisc", false},
       {"p24Ex", false},
       {"p24InsMerc", false},
       {"p24Valor", true},
       {"p24SubsTribut", false}},
      {{"p25Ordem", false}, {"p25CnpjCpf", false}, {"p25Valor", true}, {"p25SubsTrib", false}},
      {{"p26Ordem", false},
       {"p26ClassFisc", false},
       {"p26Ex", false},
       {"p26InsMerc", false},
       {"p26Valor", true},
       {"p26SubsTribut", false}}};
  return m;
}

}  // namespace

void TDipjIpiStatement::MapearLinha(TnClientDataSet* ficha) {
  const String nome = ficha->Name();
  for (int k = 19; k <= 26; ++k) {
    if (!SameText(nome, "cdsFicha" + IntToStr(k))) continue;
    const std::vector<Coluna>& colunas = Mapa()[static_cast<size_t>(k - 19)];
    // The shorter of map and cursor sets the end, so a result with fewer columns leaves the
    // remaining layout values as they were. In cdsFicha21, field 1 holding 1234.5 reaches
    // p21CCredito padded to ten characters.
    for (size_t i = 0; i < colunas.size() && static_cast<int>(i) < ficha->FieldCount(); ++i) {
      TField* f = ficha->Fields(static_cast<int>(i));
      RepParam(colunas[i].Valor, colunas[i].Numero ? Format("%10.2f", {Variant(f->AsFloat())}) : f->AsString());
    }
  }
}

void TDipjIpiStatement::ImprimirFicha(TnClientDataSet* ficha, int cabecalho) {
  if (!ficha || ficha->RecordCount() < 1) return;
  const int linha = cabecalho + 1;
  if (!Rep()->CanPrintSection(cabecalho)) RepEndOfPage(true);
  RepPrintSection(cabecalho);
  // The row is copied into the layout values before Next, so the line printed below still shows it
  // although the cursor has moved on.
  for (ficha->First(); !ficha->Eof();) {
    MapearLinha(ficha);
    ficha->Next();
    // Room is asked for the line plus the closing, so the closing still fits after whichever line
    // turns out to be the last.
    if (!Rep()->CanPrintSection({{linha, 1}, {kFecho, 1}})) {
      RepPrintSection(kFecho);
      RepEndOfPage(true);
    }
    RepPrintSection(linha);
  }
  RepPrintSection(kFecho);
}

void TDipjIpiStatement::ImprimirInterno() {
  TnpqPowerParam* params = Rep()->GetParams();
  // A named instance of the host's table: released here, the Part's module never was.
  TnDMPowerParam* modulo = dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDM("TnFisDPGerarDIPJIPI", nullptr, ""));
  // Releases the module on leaving the function, by exception too. The cursors come from the
  // module, so printing must end before this runs.
  struct Limpeza {
    TnDMPowerParam*& M;
    ~Limpeza() { Nutilform::DestruirDMDefinitivo(M); }
  } limpeza{modulo};
  TnpqPowerParam* p = modulo->Params();
  p->Param("pDataInicial")->SetValue(params->GetValues("pDataInicial"));
  // The two names differ in case: the report's parameter is pDatafinal, the module's pDataFinal.
  p->Param("pDataFinal")->SetValue(params->GetValues("pDatafinal"));
  p->Param("pCodigoEmpresa")->SetValue(params->GetValues("pCodigoEmpresa"));
  p->Param("pCodigoEstab")->SetValue(params->GetValues("pCodigoEstab"));
  modulo->Executar();
  // Sheet 19 gets heading 8, sheet 20 gets 11 and sheet 26 gets 29.
  for (int k = 19; k <= 26; ++k)
    ImprimirFicha(modulo->ResultCursor("cdsFicha" + IntToStr(k)), 8 + 3 * (k - 19));
}

FISREP_REPORT_CLASS(TDipjIpiStatement)
