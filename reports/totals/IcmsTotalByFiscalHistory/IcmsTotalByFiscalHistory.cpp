// The ICMS totals by fiscal history: key "6" of the totals module with ICMS and ST, the rows of special operations
// filtered out, a key's ICMS row and the ST row of the same key read as one line, the documents one line each.
#include "reports/totals/IcmsTotalByFiscalHistory/IcmsTotalByFiscalHistory.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"

namespace {
// Walks the totals dataset row by row, grouped by establishment or by history as Quebra selects,
// and prints headings, lines and totals for each movement, entries or exits. Model 1 lists the
// documents under each key and builds the group and period totals from them; model 2 prints one
// line per key and sums those lines. Both loops share an order that must hold: open the group,
// read the key's values, advance, then let FimGrupo and FimMovimento compare the new row with the
// group just printed. Reading a key may itself move the cursor one row, onto its ST row.
constexpr int kDocumento = 9, kTotal = 10;
}  // namespace

void TIcmsTotalByFiscalHistory::ParametrosChave(TnpqPowerParam* p) {
  for (const char* nome : {"pListarICMS", "pListarSubTribut", "pListarHistorico", "pCalcularVlrAdicional"})
    p->Param(nome)->SetAsString("1");
}

void TIcmsTotalByFiscalHistory::CursoresChave(TnDMPowerParam& dm) {
  cdsHistorico = Nutildb::CDS(dm.FindComponent("cdsHistoricoFis"));
  // DescricaoHistorico searches with FindKey, which uses the active index, so the history code has
  // to be its key.
  cdsHistorico->SetIndexFieldNames("CODIGOHISTFIS");
  cdsHistorico->First();
  // ImprimirDocumentosHistorico applies the same null test to the tax lines. The two must agree,
  // or a key's total would cover different operations from the documents listed above it.
  Total()->SetFilter("CODIGOOPERACAOFIS is null");
  Total()->SetFiltered(true);
}

// ORIGEM comes first to keep each movement together, then the break field and the inner field.
// TIPOIMPOSTO comes last so that the ST row directly follows the ICMS row of its key, the only
// place where LerTotalImposto looks for it.
String TIcmsTotalByFiscalHistory::MontarIndiceTotal() const {
  return String("ORIGEM;") + (Quebra() == 2 ? "CODIGOESTAB;CODIGOHISTFIS" : "CODIGOHISTFIS;CODIGOESTAB") +
         ";TIPOIMPOSTO";
}

// A document's lines together, ICMS before ST.
String TIcmsTotalByFiscalHistory::MontarIndiceImposto() const {
  // Both orders keep a document's lines adjacent, as the document loop needs; the first needs them
  // to share one date.
  return Ordenar() == 1 ? "DATALCTOFIS;CHAVELCTOFIS;TIPOIMPOSTO" : "CHAVELCTOFIS;TIPOIMPOSTO";
}

// Level 0 is at 30. With several establishments, level 1 is at 48 and level 2 at 66. With a single
// one, level 2 moves back to 48, the place of level 1.
int TIcmsTotalByFiscalHistory::CalcularRecuo(int nivel) const {
  if (nivel == 0) return 30;
  if (!MultiplaSelecaoFilial() && nivel > 1) return 30 + 18 * (nivel - 1);
  return 30 + 18 * nivel;
}

void TIcmsTotalByFiscalHistory::ConfigurarLabelsChave() {
  TnpqLabel* nrLcto = Rep()->LabelByName("etiNrLcto");
  if (Modelo() == 2 && Quebra() == 2) {
    // Lines up the column title with the history lines, which model 2 prints through
    // ImprimirTotal7 at level 2.
    nrLcto->SetLeft(CalcularRecuo(2));
    Rep()->SetObjCaption("etiNrLcto", "Histórico");
  }
  for (const char* nome : {"etiNumeroNF", "etiSerieNF"}) Rep()->LabelByName(nome)->SetVisible(false);
  RepParam("RDataLctoFis", "");
}

void TIcmsTotalByFiscalHistory::TituloMovimento() {
  // Each movement starts from zero, whether its title is printed as a line or only placed in
  // RTipo.
  FTotalPeriodo7 = FTotalQuebra7 = TRecTotal{};
  RepParam("RTipo", "");
  if (QuebraPorMovimento() || Terminou()) {
    RepParam("RTipo", FTipo == "A" ? " - Entrada" : " - Saída");
    return;
  }
  ImprimirLinhaQuebra(0, FTipo == "A" ? "- Entradas" : "- Saídas");
  ImprimirQuebraVazia();
}

void TIcmsTotalByFiscalHistory::AcumularTotal(TRecTotal& destino, const TRecTotal& origem) {
  destino.ValorContabil += origem.ValorContabil;
  destino.BaseImposto += origem.BaseImposto;
  destino.ValorImposto += origem.ValorImposto;
  destino.IsentasImposto += origem.IsentasImposto;
  destino.OutrasImposto += origem.OutrasImposto;
  destino.ValorSubTribut += origem.ValorSubTribut;
  destino.ValorExValorAdicional += origem.ValorExValorAdicional;
}

// An ST row pairs with the ICMS row before it only when both are of one movement, establishment and history: the
// ST of a key without ICMS stays on a line of its own.
void TIcmsTotalByFiscalHistory::LerTotalImposto(TRecTotal& total) {
  TnClientDataSet* ds = Total();
  total = TRecTotal{};
  const auto st = [&] { return ds->FieldByName("TIPOIMPOSTO")->AsInteger() == 13; };
  if (st()) {
    total.ValorSubTribut = ds->FieldByName("VALORIMPOSTO")->AsFloat();
    return;
  }
  total.ValorContabil = ds->FieldByName("VALORCONTABIL")->AsFloat();
  total.BaseImposto = ds->FieldByName("BASEIMPOSTO")->AsFloat();
  total.ValorImposto = ds->FieldByName("VALORIMPOSTO")->AsFloat();
  total.IsentasImposto = ds->FieldByName("ISENTASIMPOSTO")->AsFloat();
  total.OutrasImposto = ds->FieldByName("OUTRASIMPOSTO")->AsFloat();
  total.ValorExValorAdicional = ds->FieldByName("VALOREXVALORADICIONAL")->AsFloat();
  const String chave = ds->FieldByName("ORIGEM")->AsString() + "|" + ds->FieldByName("CODIGOESTAB")->AsString() +
                       "|" + ds->FieldByName("CODIGOHISTFIS")->AsString();
  ds->Next();
  // Prior must not run here: Next did not leave the last row, so stepping back would land on the
  // row before it and the caller would read the last row again.
  if (ds->Eof()) return;  // still on the last row
  const String proxima = ds->FieldByName("ORIGEM")->AsString() + "|" + ds->FieldByName("CODIGOESTAB")->AsString() +
                         "|" + ds->FieldByName("CODIGOHISTFIS")->AsString();
  if (st() && proxima == chave)
    total.ValorSubTribut = ds->FieldByName("VALORIMPOSTO")->AsFloat();
  else
    ds->Prior();
}

// A document without a history is delivered with code 0: its key prints as the empty text.
String TIcmsTotalByFiscalHistory::TextoHistorico() const {
  const int codigo = Total()->FieldByName("CODIGOHISTFIS")->AsInteger();
  return codigo == 0 ? String() : IntToStr(codigo);
}

String TIcmsTotalByFiscalHistory::DescricaoHistorico(const String& codigo) const {
  int n = 0;
  // The empty text of a document without a history fails the number conversion, so it gets the
  // unknown description without a search.
  if (cdsHistorico && TryStrToInt(codigo, n) && cdsHistorico->FindKey({n}))
    return cdsHistorico->FieldByName("DESCRHISTFIS")->AsString();
  return "Histórico desconhecido";
}

void TIcmsTotalByFiscalHistory::ImprimirGrupo() {
  const String codigo = FormatFloat("0000", Total()->FieldByName("CODIGOESTAB")->AsInteger());
  const String h = TextoHistorico();
  // True only on the first row of a group. Captions are stored in fields because FimGrupo prints
  // the total after the cursor has moved on. The group total is cleared even if no heading prints.
  if (ValorQuebra() != ValorAnterior()) {
    // With a single establishment and a break by establishment there would be only one group, so
    // its heading is omitted. FimGrupo uses the same condition for the matching total.
    if (MultiplaSelecaoFilial() || Quebra() == 1) {
      if (Quebra() == 2) {
        const totais::TRecFilial f = BuscarFilial(codigo);
        FDescrQuebra = "Filial: " + codigo + "  " + f.NomeEstab + " - " + f.ApelidoEstab;
        FDescrTotal = "Total Filial: " + codigo + "  " + f.ApelidoEstab;
      } else {
        FDescrQuebra = "Histórico: " + h + "  " + DescricaoHistorico(h);
        FDescrTotal = "Total " + FDescrQuebra;
      }
      ImprimirLinhaQuebra(1, FDescrQuebra);
    }
    ValorAnterior(ValorQuebra());
    FTotalQuebra7 = TRecTotal{};
  }
  if (Quebra() == 2)
    FDescrSubQuebra = (Modelo() == 2 ? "" : "Histórico: ") + h + "  " + DescricaoHistorico(h);
  else
    FDescrSubQuebra = codigo + "  " + BuscarFilial(codigo).ApelidoEstab;
}

void TIcmsTotalByFiscalHistory::ImprimirSubGrupo() {
  // Skipped when the inner level would be the only establishment. ImprimirModelo1 repeats this
  // condition for the inner total, so heading and total appear together.
  if (MultiplaSelecaoFilial() || Quebra() == 2) ImprimirLinhaQuebra(2, FDescrSubQuebra);
}

// One line per document of the row's key: its ICMS lines and its ST, the lines of special operations left out.
void TIcmsTotalByFiscalHistory::ImprimirDocumentosHistorico() {
  TnClientDataSet* imposto = Imposto();
  std::vector<Variant> chave;
  for (const char* campo : FiltroImpostos()) chave.push_back(Total()->FieldByName(campo)->AsVariant());
  // Equal lower and upper bounds limit the tax lines to the current totals row's key. This reads
  // Total(), so it has to run before LerTotalImposto moves that cursor.
  imposto->SetRange(chave, chave);
  const TField* lcto = imposto->FieldByName("CHAVELCTOFIS");
  imposto->First();
  while (!imposto->Eof()) {
    const String documento = lcto->AsString();
    const bool achado = LocalizarDocumento();
    TRecTotal doc;
    bool linhas = false;
    // The loop runs to the end of the document even when it was not located or its lines are
    // excluded; otherwise the outer loop would stay on the same document.
    for (; !imposto->Eof() && lcto->AsString() == documento; imposto->Next()) {
      if (!achado || !imposto->FieldByName("CODIGOOPERACAOFIS")->IsNull()) continue;
      linhas = true;
      if (imposto->FieldByName("TIPOIMPOSTO")->AsInteger() == 13) {
        doc.ValorSubTribut += imposto->FieldByName("VALORIMPOSTO")->AsFloat();
        // Of an ST line only the tax value counts; its other amounts stay out of the ICMS columns.
        continue;
      }
      doc.ValorContabil += imposto->FieldByName("VALORCONTABIL")->AsFloat();
      doc.BaseImposto += imposto->FieldByName("BASEIMPOSTO")->AsFloat();
      doc.ValorImposto += imposto->FieldByName("VALORIMPOSTO")->AsFloat();
      doc.IsentasImposto += imposto->FieldByName("ISENTASIMPOSTO")->AsFloat();
      doc.OutrasImposto += imposto->FieldByName("OUTRASIMPOSTO")->AsFloat();
      doc.ValorExValorAdicional += imposto->FieldByName("VALOREXVALORADICIONAL")->AsFloat();
    }
    // A document left with no counted line prints nothing. Past this point LocalizarDocumento has
    // succeeded, so DocFiscal is read only for a located document.
    if (!linhas) continue;
    RepParam("RDataLctoFis", DocFiscal()->FieldByName("DATALCTOFIS")->AsString());
    RepParam("RChaveLctoFis", documento);
    RepParam("RValorContabil", Valor(doc.ValorContabil));
    RepParam("RBaseImposto", Valor(doc.BaseImposto));
    RepParam("RValorImposto", Valor(doc.ValorImposto));
    RepParam("RIsentasImposto", Valor(doc.IsentasImposto));
    RepParam("ROutrasImposto", Valor(doc.OutrasImposto));
    RepParam("RValorSubTribut", Valor(doc.ValorSubTribut));
    RepParam("RExValorAdicional", Valor(doc.ValorExValorAdicional));
    RepPrintSection(kDocumento);
    AcumularTotal(FTotalQuebra7, doc);
    AcumularTotal(FTotalPeriodo7, doc);
  }
}

void TIcmsTotalByFiscalHistory::ImprimirTotal7(const TRecTotal& t, const String& legenda, int nivel) {
  // One section serves the period, group and inner totals, so the label is moved on each call to
  // suit the level.
  Rep()->LabelByName("etiTotal")->SetLeft(CalcularRecuo(nivel));
  RepParam("RTotal", legenda);
  RepParam("RValorContabil", Valor(t.ValorContabil));
  RepParam("RBaseImposto", Valor(t.BaseImposto));
  RepParam("RValorImposto", Valor(t.ValorImposto));
  RepParam("RIsentasImposto", Valor(t.IsentasImposto));
  RepParam("ROutrasImposto", Valor(t.OutrasImposto));
  RepParam("RExValorAdicional", Valor(t.ValorExValorAdicional));
  RepParam("RValorSubTribut", Valor(t.ValorSubTribut));
  RepPrintSection(kTotal);
}

void TIcmsTotalByFiscalHistory::FimGrupo() {
  // The movement is tested as well, because entries can end and exits begin with the same
  // establishment or history, and the break value alone would show no change.
  if ((MudouMovimento() || ValorQuebra() != ValorAnterior()) && (MultiplaSelecaoFilial() || Quebra() == 1)) {
    ImprimirTotal7(FTotalQuebra7, FDescrTotal, 1);
    ImprimirQuebraVazia();
    return;
  }
  if (Modelo() == 1) ImprimirQuebraVazia();
}

// The period total carries no dates.
void TIcmsTotalByFiscalHistory::FimMovimento() {
  if (!MudouMovimento()) return;
  if (Modelo() == 2 && !MultiplaSelecaoFilial()) ImprimirQuebraVazia();
  ImprimirTotal7(FTotalPeriodo7,
                 "Total" + (QuebraPorMovimento() ? String() : String(FTipo == "A" ? " de Entradas" : " de Saídas")) +
                     " do Período",
                 0);
  if (Terminou() || QuebraPorMovimento())
    RepEndOfPage(true);
  else
    ImprimirQuebraVazia();
  ImprimirCabecalhoMovimento();
  // Emptied so that the next movement's first row opens a group even if its break value equals the
  // last one printed.
  ValorAnterior("");
}

void TIcmsTotalByFiscalHistory::ImprimirModelo1() {
  TnClientDataSet* total = Total();
  if (total->IsEmpty()) return;
  CarregarIndices();
  total->First();
  ImprimirCabecalhoMovimento();
  while (!total->Eof()) {
    ImprimirGrupo();
    ImprimirSubGrupo();
    ImprimirDocumentosHistorico();
    // The inner total comes from the totals row, while the group and period totals were already
    // summed from the printed documents. Adding this one to them would count the key twice.
    LerTotalImposto(FTotalSubQuebra7);
    if (MultiplaSelecaoFilial() || Quebra() == 2) ImprimirTotal7(FTotalSubQuebra7, "Total " + FDescrSubQuebra, 2);
    total->Next();
    FimGrupo();
    FimMovimento();
  }
}

void TIcmsTotalByFiscalHistory::ImprimirModelo2() {
  TnClientDataSet* total = Total();
  if (total->IsEmpty()) return;
  CarregarIndices();
  total->First();
  ImprimirCabecalhoMovimento();
  while (!total->Eof()) {
    // Must come before the sums, since it clears the group total on the first row of a group. Each
    // key is then added once, with its paired ST already in the same line.
    ImprimirGrupo();
    TRecTotal linha;
    LerTotalImposto(linha);
    ImprimirTotal7(linha, FDescrSubQuebra, 2);
    AcumularTotal(FTotalQuebra7, linha);
    AcumularTotal(FTotalPeriodo7, linha);
    total->Next();
    FimGrupo();
    FimMovimento();
  }
}

FISREP_REPORT_CLASS(TIcmsTotalByFiscalHistory)
