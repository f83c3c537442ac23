// The ICMS by destination state: one query per run, re-run for each establishment with its parameters.
// Each ICMS line of a document is listed and summed once, its freight records' destination states shown together
// ("SP/RJ"): a join with the freight records would repeat the line once per state and inflate the totals, and the
// document's lines of other taxes are left out. The state filter keeps the documents with a freight record to that
// state. The state is bound as a parameter.
#include "reports/totals/IcmsTotalByDestinationState/IcmsTotalByDestinationState.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/Report.h"

namespace {

// Prints one block per establishment of the main dataset: header, detail lines, CFOP totals and a
// period total. The run reads its parameters once, then loads two cursors for each establishment:
// the tax lines, and the freight states folded into a map by document key. The print loop depends
// on the query's CFOP order, because a group opens or closes when the code changes from one record
// to the next. Model 1 prints headings and details, model 2 only totals, and another model number
// details and totals without headings. Cursors, header and event binding last for one run and are
// released on every exit.
constexpr int kTitulo = 9, kQuebra = 10, kDetalhe = 11, kTotal = 12;

String Valor(double v) { return FormatFloat("0.00", v); }

}  // namespace

TIcmsTotalByDestinationState::TIcmsTotalByDestinationState(TnrwReport* rep) : TnrwBaseDll(rep) {}

TIcmsTotalByDestinationState::~TIcmsTotalByDestinationState() { Liberar(); }

// The handler is unbound before the header it uses is destroyed, and only when it belongs to this
// object, so another object's binding survives. With the cursors reset to null, the next run
// builds its SQL again from its own filters. A second call, such as the destructor's after a run,
// finds nothing left to release.
void TIcmsTotalByDestinationState::Liberar() {
  if (Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
  FCabecalho.reset();
  FMapDados.reset();
  curDados.reset();
  curEstados.reset();
}

void TIcmsTotalByDestinationState::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

// An unreadable date becomes 0 and an unreadable model becomes 0. Equal dates pass, giving a
// one-day period, and only a start after the end throws. ImprimirInterno calls this before it
// creates anything, so the exception leaves nothing to release.
void TIcmsTotalByDestinationState::LerParametros() {
  FDataInicial = StrToDateDef(RepParam("pDataInicial"), TDateTime(0));
  FDataFinal = StrToDateDef(RepParam("pDataFinal"), TDateTime(0));
  FModelo = StrToIntDef(RepParam("pModelo"), 0);
  FCodigoCfop = Trim(RepParam("pCodigoCFOP"));
  FEstado = Trim(RepParam("pSiglaEstado"));
  if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser inferior a data final.");
}

void TIcmsTotalByDestinationState::ConfigurarLabels() {
  Rep()->SetObjCaption("etiNrLcto", FModelo == 2 ? "Natureza" : "Nr Lcto");
  for (const char* n : {"etiPessoa", "etiDataLctoFis", "etiNumeroConhec", "etiEspecieNF", "etiSerieNF", "etiUFDest"})
    Rep()->LabelByName(n)->SetVisible(FModelo == 1);
}

void TIcmsTotalByDestinationState::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  LerParametros();
  ConfigurarLabels();
  const TField* estab = main->FieldByName("CODIGOESTAB");
  const TField* empresa = main->FieldByName("CODIGOEMPRESA");
  // Declared before the header and the cursors are created, so the loop's early break and an
  // exception from a query or from printing both end in Liberar.
  struct Limpeza {
    TIcmsTotalByDestinationState& r;
    ~Limpeza() { r.Liberar(); }
  } limpeza{*this};
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}),
                                                      kTitulo, 1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  Rep()->OnAfterSection.Bind(this, &TIcmsTotalByDestinationState::DoAfterSection);
  const int total = main->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEstab = estab->AsInteger();
    FCodigoEmpresa = empresa->AsInteger();
    // The establishment's code and header are set before its data is loaded and printed, because
    // CarregarDados binds FCodigoEstab and FCodigoEmpresa as query values.
    FCabecalho->SetCodigoEstab(IntToStr(FCodigoEstab));
    FCabecalho->Executar(FCodigoEmpresa);
    CarregarDados();
    ImprimirDados();
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

// The text depends only on FEstado and FCodigoCfop, which stay fixed during a run, so one prepared
// query serves all establishments. The freight test is an exists, which selects a document without
// multiplying its lines, and it applies even when no state is chosen.
String TIcmsTotalByDestinationState::PegarSQL() const {
  String sql =
      "select S.CHAVELCTOFISSAI, S.CODIGOPESSOA, S.DATALCTOFIS, S.NUMERONF, S.ESPECIENF, S.SERIENF, c.CODIGOCFOP, "
      "O.DESCRCFOP, c.VALORCONTABIL as VALORCONTABILIMPOSTO, c.BASEIMPOSTO as BASECALCULOIMPOSTO, c.VALORIMPOSTO, "
      "c.ISENTASIMPOSTO, c.OUTRASIMPOSTO from LCTOFISSAI S join LCTOFISSAICFOP c on c.CODIGOEMPRESA = "
      "s.CODIGOEMPRESA and c.CHAVELCTOFISSAI = s.CHAVELCTOFISSAI join CFOP O on O.CODIGOEMPRESA = C.CODIGOEMPRESA "
      "and O.CODIGOESTAB = C.CODIGOESTAB and O.CODIGOCFOP = C.CODIGOCFOP where s.CODIGOEMPRESA = :pCodigoEmpresa "
      "and s.CODIGOESTAB = :pCodigoEstab and s.DATALCTOFIS between :pDataInicial and :pDataFinal and "
      "c.TIPOIMPOSTO = 1 and exists (select 1 from LCTOFISSAICONFRETE F where F.CODIGOEMPRESA = S.CODIGOEMPRESA and "
      "F.CHAVELCTOFISSAI = S.CHAVELCTOFISSAI ";
  if (!FEstado.empty()) sql += "and F.SIGLAESTADODEST = :pSiglaEstado ";
  sql += ") ";
  if (!FCodigoCfop.empty()) sql += Nutilinclusao::FilterInterval("C.CODIGOCFOP", FCodigoCfop, 1, true, 0, -1) + " ";
  sql += "and s.CANCELADA <> '1' ";
  sql += "and s.CDMODELO in('10','11','26','57','8','8B','9') ";
  // CFOP must come first: ImprimirQuebra and VerificarTotalQuebra compare neighbouring records
  // only, so a code that came back later would get a second group and total.
  sql += "order by C.CODIGOCFOP, S.DATALCTOFIS, S.CHAVELCTOFISSAI, c.ALIQIMPOSTO";
  return sql;
}

void TIcmsTotalByDestinationState::CarregarDados() {
  std::vector<Variant> valores = {FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal};
  // The fifth value is added under the same condition that puts :pSiglaEstado in the SQL, so the
  // value list matches the placeholders. The CFOP filter adds no value here.
  if (!FEstado.empty()) valores.push_back(FEstado);
  const Variant parametros = VarArrayOf(valores);
  if (curDados) {
    // Later establishments reuse the open cursor with new values, and the field map made for the
    // first one stays in use.
    Nutildb::RefreshSQL(curDados.get(), parametros, true);
  } else {
    curDados.reset(Nutildb::ExecutarSQL(PegarSQL(), parametros, false, true, -1, "", nullptr, true));
    FMapDados = std::make_unique<TnMapDados>();
    Nfieldmapper_u::FieldMapper()->MapearFields(curDados.get(), FMapDados.get());
  }
  CarregarEstados();
}

// The selected state is not applied here, so a document chosen for MG still shows "RJ/MG".
// Documents that the main query leaves out may get entries too, but ImprimirDetalhe never looks
// them up.
void TIcmsTotalByDestinationState::CarregarEstados() {
  const Variant parametros = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal});
  if (curEstados) {
    Nutildb::RefreshSQL(curEstados.get(), parametros, true);
  } else {
    curEstados.reset(Nutildb::ExecutarSQL(
        "select F.CHAVELCTOFISSAI, F.SIGLAESTADODEST from LCTOFISSAICONFRETE F join LCTOFISSAI S on "
        "S.CODIGOEMPRESA = F.CODIGOEMPRESA and S.CHAVELCTOFISSAI = F.CHAVELCTOFISSAI where S.CODIGOEMPRESA = "
        ":pCodigoEmpresa and S.CODIGOESTAB = :pCodigoEstab and S.DATALCTOFIS between :pDataInicial and "
        ":pDataFinal order by F.CHAVELCTOFISSAI, F.SEQ",
        parametros, false, true, -1, "", nullptr, true));
  }
  // Without this, the map would keep growing with the documents of establishments already printed.
  FEstadosDestino.clear();
  for (curEstados->First(); !curEstados->Eof(); curEstados->Next()) {
    const String uf = Trim(curEstados->Fields(1)->AsString());
    if (uf.empty()) continue;
    String& estados = FEstadosDestino[curEstados->Fields(0)->AsLargeInt()];
    bool repetido = false;
    // Steps through the list one code and one slash at a time, which relies on codes of equal
    // length. For the records RJ, MG, RJ, the list becomes "RJ", then "RJ/MG" since MG is not at
    // position 0, and the last RJ matches at position 0 and is dropped. The bound is written as a
    // sum so that an empty list ends the loop at once.
    for (size_t i = 0; i + uf.size() <= estados.size() && !repetido; i += uf.size() + 1)
      repetido = estados.compare(i, uf.size(), uf) == 0;
    if (!repetido) estados += (estados.empty() ? "" : "/") + uf;
  }
}

void TIcmsTotalByDestinationState::ImprimirDados() {
  // Forgets the previous establishment's last CFOP, so a first record with the same code still
  // opens a group and clears the group total.
  FOldCFOP = 0;
  IniciarTotal(FTotalPeriodo);
  for (curDados->First(); !curDados->Eof();) {
    // ImprimirQuebra runs before the sums because it clears FTotalQuebra. VerificarTotalQuebra
    // runs after Next because it looks at the following record to decide whether the group has
    // ended.
    ImprimirQuebra();
    ImprimirDetalhe();
    SomarTotal(FTotalQuebra);
    SomarTotal(FTotalPeriodo);
    curDados->Next();
    VerificarTotalQuebra();
  }
  ImprimirTotalPeriodo();
}

void TIcmsTotalByDestinationState::ImprimirQuebra() {
  const int cfop = FMapDados->CODIGOCFOP->AsInteger();
  if (cfop == FOldCFOP) return;
  // Code and description are kept in fields because the group total is printed after the cursor
  // has moved to the next group. The total is cleared before the model test, since the models
  // without headings print group totals too.
  FOldCFOP = cfop;
  FOldDescrCfop = FMapDados->DESCRCFOP->AsString();
  IniciarTotal(FTotalQuebra);
  if (FModelo != 1) return;
  if (FOldCFOP != 0) LinhaEmBranco();
  RepParam("pQuebra", "Natureza: " + FMapDados->CODIGOCFOP->AsString() + " - " + FMapDados->DESCRCFOP->AsString());
  RepPrintSection(kQuebra);
}

void TIcmsTotalByDestinationState::ImprimirDetalhe() {
  if (FModelo == 2) return;
  const TnMapDados& m = *FMapDados;
  RepParam("pNrLcto", m.CHAVELCTOFISSAI->AsString());
  RepParam("pCliente", m.CODIGOPESSOA->AsString());
  RepParam("pDataLcto", m.DATALCTOFIS->AsString());
  RepParam("pNrConhec", m.NUMERONF->AsString());
  RepParam("pEspecie", m.ESPECIENF->AsString());
  RepParam("pSerie", m.SERIENF->AsString());
  auto estados = FEstadosDestino.find(m.CHAVELCTOFISSAI->AsLargeInt());
  // A document without an entry prints an empty state. Using find instead of the index operator
  // avoids adding one to the map.
  RepParam("pUFDestino", estados == FEstadosDestino.end() ? String() : estados->second);
  RepParam("pVlrContabil", Valor(m.VALORCONTABILIMPOSTO->AsFloat()));
  RepParam("pBaseICMS", Valor(m.BASECALCULOIMPOSTO->AsFloat()));
  RepParam("pValorICMS", Valor(m.VALORIMPOSTO->AsFloat()));
  RepParam("pIsentasICMS", Valor(m.ISENTASIMPOSTO->AsFloat()));
  RepParam("pOutrasICMS", Valor(m.OUTRASIMPOSTO->AsFloat()));
  RepPrintSection(kDetalhe);
}

void TIcmsTotalByDestinationState::SomarTotal(TRecTotal& total) const {
  const TnMapDados& m = *FMapDados;
  total.ValorContabil += m.VALORCONTABILIMPOSTO->AsFloat();
  total.BaseImposto += m.BASECALCULOIMPOSTO->AsFloat();
  total.ValorImposto += m.VALORIMPOSTO->AsFloat();
  total.IsentasImposto += m.ISENTASIMPOSTO->AsFloat();
  total.OutrasImposto += m.OUTRASIMPOSTO->AsFloat();
}

void TIcmsTotalByDestinationState::VerificarTotalQuebra() {
  // Eof is tested first: after the last record the fields can still show that record's CFOP, and
  // the comparison alone would leave the last group without its total.
  if (curDados->Eof() || FMapDados->CODIGOCFOP->AsInteger() != FOldCFOP) ImprimirTotal(FTotalQuebra, DescricaoTotal());
}

String TIcmsTotalByDestinationState::DescricaoTotal() const {
  return String(FModelo == 1 ? "Total Natureza: " : "") + IntToStr(FOldCFOP) + " - " + FOldDescrCfop;
}

// Uses the same value parameters as the detail line, so all of them are rewritten just before the
// section prints. Group and period totals differ only in the sums and caption passed in.
void TIcmsTotalByDestinationState::ImprimirTotal(const TRecTotal& total, const String& caption) {
  RepParam("pTotalQuebra", caption);
  RepParam("pVlrContabil", Valor(total.ValorContabil));
  RepParam("pBaseICMS", Valor(total.BaseImposto));
  RepParam("pValorICMS", Valor(total.ValorImposto));
  RepParam("pIsentasICMS", Valor(total.IsentasImposto));
  RepParam("pOutrasICMS", Valor(total.OutrasImposto));
  RepPrintSection(kTotal);
}

// Also runs when the establishment had no records, and then prints the zeros set at the start of
// ImprimirDados.
void TIcmsTotalByDestinationState::ImprimirTotalPeriodo() {
  LinhaEmBranco();
  ImprimirTotal(FTotalPeriodo, "Total do Período de " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal));
}

void TIcmsTotalByDestinationState::LinhaEmBranco() {
  RepParam("pQuebra", "");
  if (Rep()->CanPrintSection(kQuebra)) RepPrintSection(kQuebra);
}

FISREP_REPORT_CLASS(TIcmsTotalByDestinationState)
