// The ICMS blocks of RN, CE, MG, MA, BA, DF, ES, MS and SE, which list their state module's cursors as
// description/value lines under their own titles, and the listings the other state blocks share: a module cursor's
// description/value lines and the state debits in the four layouts.
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Layout.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

// Prints a cursor as description/value lines and returns how many it printed. The field names come
// from campos, and its Forma selects between the RN rules and those of the other states.
int TMonthlyClosingMap::ImprimirListaModulo(TnDMPowerParam& modulo, const String& cursor, const String& titulo,
                                            const CamposLista& campos) {
  TnClientDataSet* c = Resultado(modulo, cursor);
  c->First();
  TField* descricao = c->FieldByName(campos.Descricao);
  TField* valor = c->FieldByName(campos.Valor);
  const bool rn = campos.Forma == FormaLista::RN;
  int linhas = 0;
  // The RN form prints its heading as soon as the cursor has a row, keeps the title's letter case
  // and lists zero amounts too.
  if (rn && !c->IsEmpty()) {
    RepParam("RSubTitulo", titulo);
    RepParam("RTexto", "Descrição");
    RepPrintSection(10);
    RepPrintSection(12);
  }
  for (; !c->Eof(); c->Next()) {
    if (!rn && valor->AsFloat() == 0) continue;
    // Outside RN the heading waits for the first nonzero amount, so a cursor with only zeros
    // prints nothing and returns 0. Negative amounts are listed.
    if (!rn && linhas == 0) {
      if (campos.Forma == FormaLista::SE) ImprimirTituloVazio();
      RepParam("RSubTitulo", AnsiUpperCase(titulo));
      RepParam("RTexto", "Descrição");
      RepPrintSection(10);
      RepPrintSection(12);
      RepParam("RSubTitulo", "");
    }
    RepParam("R1", descricao->AsString());
    RepParam("R2", Valor(valor->AsFloat()));
    RepPrintSection(13);
    ++linhas;
  }
  // RN closes according to Fechar alone, even after an empty cursor. Elsewhere the line count
  // decides, and the max keeps a minimum of 0 from closing a list that printed nothing: with a
  // minimum of 2, one line is left open and two are closed.
  if (rn ? campos.Fechar : linhas >= std::max(1, campos.MinimoParaFechar)) RepPrintSection(9);
  return linhas;
}

// Layout D has a branch of its own, which skips zero debits and moves labels without restoring
// them, so its caller must save their geometry first. The other layouts list every row, zeros
// included.
void TMonthlyClosingMap::ImprimirDebitosEstaduais(TnDMPowerParam& modulo, const String& cursor, LayoutDebito layout) {
  TnClientDataSet* c = Resultado(modulo, cursor);
  c->First();
  auto texto = [&](const char* campo) { return c->FieldByName(campo)->AsString(); };
  auto valor = [&](const char* campo) { return Valor(c->FieldByName(campo)->AsFloat()); };
  // Fills R1, R2 and so on by position and then prints the given section. Headings and rows share
  // it, so both must pass their values in the same column order.
  auto linha = [&](int secao, std::initializer_list<String> valores) {
    int i = 1;
    for (const String& v : valores) RepParam("R" + IntToStr(i++), v);
    RepPrintSection(secao);
  };

  if (layout == LayoutDebito::D) {
    int linhas = 0;
    for (; !c->Eof(); c->Next()) {
      if (c->FieldByName("ValorDebito")->AsFloat() == 0) continue;
      // The heading and the label moves wait for the first nonzero debit; without one the report's
      // labels stay untouched.
      if (linhas++ == 0) {
        RepParam("RSubTitulo", AnsiUpperCase(String("Imposto a Recolher")));
        RepPrintSection(10);
        // The amounts to pay take the columns of the rate difference's base and rate; put back after the block.
        TnpqLabel* e64 = Rep()->LabelByName("Etiqueta64");
        TnpqLabel* e65 = Rep()->LabelByName("Etiqueta65");
        TnpqLabel* e129 = Rep()->LabelByName("Etiqueta129");
        TnpqLabel* e130 = Rep()->LabelByName("Etiqueta130");
        // Position and width are taken from the labels that are hidden just below, so the amount
        // columns fill exactly the space those leave.
        e65->SetLeft(e64->Left());
        e65->SetWidth(e64->Width());
        e130->SetLeft(e129->Left());
        e130->SetWidth(e129->Width());
        e64->SetVisible(false);
        e129->SetVisible(false);
        // In this layout the moved columns are the amount's, which the other blocks' lines do not show.
        e65->SetVisible(true);
        e130->SetVisible(true);
        // The heading of section 38 is the payments' five columns: these titles sit over the code, the due date
        // and the moved amount.
        const char* const titulos[] = {"Código Imposto", "Vencimento", "", "", "", "", "Valor Débito"};
        for (int i = 0; i < 7; ++i) RepParam("C" + IntToStr(i + 1), titulos[i]);
        RepPrintSection(38);
        RepParam("RSubTitulo", "");
      }
      linha(39, {texto("CodigoImposto"), texto("DataVencimento"), valor("ValorDebito")});
    }
    if (linhas > 0) RepPrintSection(9);
    return;
  }

  // The title line comes after this test, so a month without debits leaves no trace in the report.
  if (c->IsEmpty()) return;
  RepParam("R1", "Débitos Estaduais");
  RepParam("R2", " ");
  RepPrintSection(13);
  // The layouts differ in section and in fields: A reads ValorDebito and the period dates, while B
  // and the default read Valor, Descricao and VariacaoImposto.
  switch (layout) {
    case LayoutDebito::A:
      linha(35, {"Data Inicial", "Data Final", "Vencimento", "Código Imposto", "  ", "Valor Débito"});
      for (; !c->Eof(); c->Next())
        linha(35, {texto("DataInicial"), texto("DataFinal"), texto("DataVencimento"), texto("CodigoImposto"), "",
                   valor("ValorDebito")});
      break;
    case LayoutDebito::B:
      // The empty fourth entry keeps the amount in R5, in this heading and in the rows alike.
      linha(39, {"Descrição", "Vencimento", "Imposto / Variação", "", "Valor Débito"});
      for (; !c->Eof(); c->Next())
        linha(39, {texto("Descricao"), texto("DataVencimento"),
                   texto("CodigoImposto") + " / " + texto("VariacaoImposto"), "", valor("Valor")});
      break;
    // Layout C arrives here, since A and B have their own cases and D has already returned.
    default:
      linha(29, {"Código Imposto", "Descrição", "Vencimento", "Valor Débito"});
      for (; !c->Eof(); c->Next())
        linha(29, {texto("CodigoImposto") + "/" + texto("VariacaoImposto"), texto("Descricao"),
                   texto("DataVencimento"), valor("Valor")});
      break;
  }
  RepPrintSection(9);
}

// Reads FDMICMSMS directly instead of running it, so ImprimirICMSMS must have executed the module
// beforehand.
void TMonthlyClosingMap::ImprimirDiferencialAliquotaMS() {
  TnClientDataSet* c = Resultado(*FDMICMSMS, "cdsDifAliq");
  int linhas = 0;
  for (c->First(); !c->Eof(); c->Next()) {
    // The tax amount decides: a row with a base and a rate but no tax is left out.
    if (c->FieldByName("ValorImposto")->AsFloat() == 0) continue;
    if (linhas++ == 0) {
      RepParam("RSubTitulo", AnsiUpperCase(String("Diferencial de Alíquotas a Receber")));
      RepPrintSection(10);
      RepPrintSection(42);
      RepParam("RSubTitulo", "");
    }
    RepParam("R1", c->FieldByName("Descricao")->AsString());
    RepParam("R2", Valor(c->FieldByName("ValorBaseCalculo")->AsFloat()));
    // The rate goes to R4 and the tax to R3, so the columns run base, tax, rate although the rate
    // is set first.
    RepParam("R4", Valor(c->FieldByName("ValorAliq")->AsFloat()));
    RepParam("R3", Valor(c->FieldByName("ValorImposto")->AsFloat()));
    RepPrintSection(43);
  }
  if (linhas > 0) RepPrintSection(9);
}

// --- The nine blocks ---

void TMonthlyClosingMap::ImprimirICMSRN() {
  // The block title is printed before the module's cursors are read, so it appears even when both
  // lists are empty.
  if (!EstadoDoBloco("RN")) return;
  // The rows are description/value lines: a page they run on to repeats that heading.
  FDetalheCabecalho = 12;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSRN, "TnFisDPGerarICMSRN");
  RepParam("RSubTitulo", "APURAÇÃO DO ICMS / RN");
  RepPrintSection(10);
  // The first list leaves the block open and the second closes it, so section 9 is printed once,
  // even if cdsICMS has no rows.
  const CamposLista rn{.Descricao = "Descr", .Forma = FormaLista::RN, .Fechar = false};
  ImprimirListaModulo(m, "cdsApuracao", "Apuração dos Saldos", rn);
  ImprimirListaModulo(m, "cdsICMS", "Obrigações a Recolher",
                      {.Descricao = "Descr", .Forma = FormaLista::RN, .Fechar = true});
}

void TMonthlyClosingMap::ImprimirICMSCE() {
  // The tax list and the debits are independent: either can be missing without affecting the
  // other.
  if (!EstadoDoBloco("CE")) return;
  FDetalheCabecalho = 12;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSCE, "TnFisDPGerarICMSCE");
  ImprimirListaModulo(m, "cdsImposto", "IMPOSTOS ESTADUAIS - ICMS/CE");
  ImprimirDebitosEstaduais(m, "cdsDebito", LayoutDebito::A);
}

void TMonthlyClosingMap::ImprimirICMSMG() {
  if (!EstadoDoBloco("MG")) return;
  FDetalheCabecalho = 12;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSMG, "TnFisDPGerarICMSMG");
  // The MG lists take their amount from ValorTotal and keep the default description field. The
  // quadros come out in the order of the calls, and one without nonzero amounts is skipped
  // together with its title.
  const CamposLista mg{.Valor = "ValorTotal"};
  ImprimirListaModulo(m, "cdsOutroCredDeb", "Quadro VI - Outros Créditos/Débitos", mg);
  ImprimirListaModulo(m, "cdsSubTribut", "Quadro VII – ICMS Substituto Tributário", mg);
  ImprimirListaModulo(m, "cdsApuracao", "Quadro VIII – Apuração do ICMS no Período", mg);
  ImprimirListaModulo(m, "cdsObrigacoes", "Quadro IX – Obrigações do Período", mg);
  ImprimirListaModulo(m, "cdsInfoCompl", "Quadro X – Informações Complementares", mg);
  ImprimirListaModulo(m, "cdsInfoEconom", "Quadro XI – Informações Econômicas", mg);
  ImprimirDebitosEstaduais(m, "cdsICMSRecolher", LayoutDebito::A);
}

void TMonthlyClosingMap::ImprimirICMSMA() {
  // MA consists of its two lists alone and prints no state debits.
  if (!EstadoDoBloco("MA")) return;
  FDetalheCabecalho = 12;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSMA, "TnFisDPGerarICMSMA");
  ImprimirListaModulo(m, "cdsApuracao", "Apuração do Imposto");
  ImprimirListaModulo(m, "cdsRecolhimento", "Recolhimento no Período");
}

void TMonthlyClosingMap::ImprimirICMSBA() {
  if (!EstadoDoBloco("BA")) return;
  FDetalheCabecalho = 12;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSBA, "TnFisDPGerarICMSBA");
  ImprimirListaModulo(m, "cdsQuadro14", "Apuração do Imposto");
  // Layout C joins code and variation in the first column, so code 10 with variation 2 prints as
  // 10/2.
  ImprimirDebitosEstaduais(m, "cdsICMSRecolher", LayoutDebito::C);
}

void TMonthlyClosingMap::ImprimirICMSDF() {
  // Both lists use the default fields and rules, so zero amounts are dropped.
  if (!EstadoDoBloco("DF")) return;
  FDetalheCabecalho = 12;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSDF, "TnFisDPGerarICMSDF");
  ImprimirListaModulo(m, "cdsApuracao", "Apuração do Imposto");
  ImprimirListaModulo(m, "cdsObrigacao", "Obrigações a Recolher");
}

void TMonthlyClosingMap::ImprimirICMSES() {
  if (!EstadoDoBloco("ES")) return;
  FDetalheCabecalho = 12;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSES, "TnFisDPGerarICMSES");
  ImprimirListaModulo(m, "cdsApuracao", "Apuração");
  ImprimirListaModulo(m, "cdsRecolhimento", "Recolhimento");
  ImprimirListaModulo(m, "cdsOutrosCreditos", "Outros Créditos");
  ImprimirListaModulo(m, "cdsCreditosAcumulados", "Créditos Acumulados");
  ImprimirListaModulo(m, "cdsOutrosDebitos", "Outros Débitos");
  // Layout B needs Descricao, DataVencimento, CodigoImposto, VariacaoImposto and Valor in this
  // cursor.
  ImprimirDebitosEstaduais(m, "cdsICMSRecolher", LayoutDebito::B);
}

void TMonthlyClosingMap::ImprimirICMSMS() {
  // The module has to run before the rate difference is printed, because that method takes its
  // cursor from the member set here. The debits come last, when the labels they move have been
  // saved.
  if (!EstadoDoBloco("MS")) return;
  FDetalheCabecalho = 12;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSMS, "TnFisDPGerarICMSMS");
  ImprimirListaModulo(m, "cdsApuracao", "Apuração");
  ImprimirListaModulo(m, "cdsSubTributaria", "Apuração ST");
  ImprimirDiferencialAliquotaMS();
  // Layout D moves and hides columns; they come back for the blocks that follow.
  struct Geometria {
    TnpqLabel* Etiqueta;
    int Left, Width;
    bool Visivel;
  };
  // The state is read before layout D runs, while the labels still have the place, width and
  // visibility the other blocks expect.
  std::vector<Geometria> guardadas;
  for (const char* n : {"Etiqueta64", "Etiqueta65", "Etiqueta129", "Etiqueta130"}) {
    TnpqLabel* l = Rep()->LabelByName(n);
    guardadas.push_back({l, l->Left(), l->Width(), l->Visible()});
  }
  struct Restaurar {
    // Holding a reference is sound because guardadas is declared earlier and so is destroyed after
    // restaurar, whose destructor still walks it.
    std::vector<Geometria>& g;
    ~Restaurar() {
      for (const Geometria& x : g) {
        x.Etiqueta->SetLeft(x.Left);
        x.Etiqueta->SetWidth(x.Width);
        x.Etiqueta->SetVisible(x.Visivel);
      }
    }
  } restaurar{guardadas};
  ImprimirDebitosEstaduais(m, "cdsImpostoRecolher", LayoutDebito::D);
}

void TMonthlyClosingMap::ImprimirICMSSE() {
  if (!EstadoDoBloco("SE")) return;
  FDetalheCabecalho = 12;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSSE, "TnFisDPGerarICMSSE");
  // The SE form makes each list that has amounts call ImprimirTituloVazio before its heading;
  // otherwise it follows the default rules, zero amounts dropped included.
  const CamposLista se{.Descricao = "DESCROPERACAOFIS", .Forma = FormaLista::SE};
  ImprimirListaModulo(m, "cdsDebitosImposto", "Débitos Impostos", se);
  ImprimirListaModulo(m, "cdsCreditosImposto", "Créditos Imposto", se);
  ImprimirListaModulo(m, "cdsSaldo", "Apuração Saldos", se);
}
