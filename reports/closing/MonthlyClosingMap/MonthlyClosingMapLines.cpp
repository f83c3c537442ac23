// The closing map's line protocol, which every block prints through: the block title printed once per page, the
// separator that closes a block, the description/value line, the lines of five amounts and the generic printer of
// a module's description/value/sequence cursor.
#include "host/data/ClientDataSet.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

// Runs on each way out of ImprimirDadosProvedor, the early return on an empty cursor included, and
// hands the caller's cursor back with no filter, whatever filter it came with.
TMonthlyClosingMap::FiltroDesligado::~FiltroDesligado() {
  Cursor->SetFiltered(false);
  Cursor->SetFilter("");
}

String TMonthlyClosingMap::Valor(double v) { return FormatFloat("#,##0.00", v); }

// True when the current page is finished or none is open; the printing helpers then hold back,
// because the next page brings its own header.
bool TMonthlyClosingMap::PaginaPendente() const { return Rep()->CSLIsPageEnd() || !Rep()->PageOpen(); }

void TMonthlyClosingMap::ImprimirCabecalhoColunas(int secao) {
  if (!PaginaPendente()) RepPrintSection(secao);
}

void TMonthlyClosingMap::LimparParametros() {
  for (int i = 1; i <= 8; ++i) RepParam("R" + IntToStr(i), "");
}

// Prints title and column heading at most once while FCabecalhoImpresso stays set.
// FDetalheCabecalho and RSubTitulo must be set before the call, since they decide what appears.
void TMonthlyClosingMap::IniciarBloco() {
  LimparParametros();
  // A page about to open prints the title itself.
  if (PaginaPendente() || FCabecalhoImpresso) return;
  // In continuous mode nothing is printed here, yet the title counts as printed, so FinalizarBloco
  // still draws its closing line.
  if (Rep()->CSLContinuo()) {
    FCabecalhoImpresso = true;
    return;
  }
  // Section 11 serves here as a test of the room left and is not itself printed; without that room
  // the page is ended instead of printing the title at its foot.
  if (Rep()->CanPrintSection(11)) {
    RepPrintSection(10);
    RepPrintSection(FDetalheCabecalho);
  } else {
    RepEndOfPage(true);
  }
  FCabecalhoImpresso = true;
}

void TMonthlyClosingMap::FinalizarBloco() {
  if (FCabecalhoImpresso) ImprimirLinhaSeparadora(false);
}

void TMonthlyClosingMap::ImprimirLinhaSeparadora(bool tracejada) {
  // Both labels belong to the line about to be printed, so exactly one is made visible each time,
  // whatever the previous call left.
  Rep()->LabelByName("etiLinha")->SetVisible(!tracejada);
  Rep()->LabelByName("etiTracejado")->SetVisible(tracejada);
  // A closing line never opens a page of its own.
  if (!PaginaPendente() && Rep()->CanPrintSection(9)) RepPrintSection(9);
}

void TMonthlyClosingMap::ImprimirTituloVazio() {
  if (PaginaPendente() || !Rep()->CanPrintSection(10)) return;
  // The blank title only spaces two parts of a block: the block's title stays for the pages that follow.
  const String titulo = RepParam("RSubTitulo");
  RepParam("RSubTitulo", "");
  RepPrintSection(10);
  RepParam("RSubTitulo", titulo);
}

void TMonthlyClosingMap::IniciarBlocoColunas38() {
  // The heading number is set before the possible page break, so that a new page already finds 38
  // as the block's heading.
  FDetalheCabecalho = 38;
  if (!Rep()->CSLContinuo() && !Rep()->CanPrintSection(11)) {
    RepEndOfPage(true);
    return;
  }
  if (FCabecalhoImpresso) {
    ImprimirTituloVazio();
    ImprimirCabecalhoColunas(38);
  } else {
    IniciarBloco();
  }
}

// Clearing FCabecalhoImpresso makes IniciarBloco treat the title as new even on a page that
// already carries another one. C1 to C5 are emptied so that no column caption of the previous
// block stays.
void TMonthlyClosingMap::IniciarBlocoTitulo(const String& titulo) {
  RepParam("RSubTitulo", titulo);
  FCabecalhoImpresso = false;
  LimparParametros();
  for (int i = 1; i <= 5; ++i) RepParam("C" + IntToStr(i), "");
  IniciarBloco();
}

void TMonthlyClosingMap::ImprimirLinhaValor(const String& texto, double valor, bool formatar) {
  RepParam("R1", texto);
  // Zero prints as blank in both modes. A negative value prints when formatted (-5 goes through
  // Valor) but is blank when unformatted, where a value must be above zero.
  RepParam("R2", formatar && valor != 0 ? Valor(valor) : !formatar && valor > 0 ? FloatToStr(valor) : String());
  RepPrintSection(13);
}

// The five values land in R2 to R6, after the text in R1; an empty string leaves its column blank.
void TMonthlyClosingMap::ImprimirLinhaCinco(const String& texto, int secao, const String (&valores)[5]) {
  RepParam("R1", texto);
  for (int i = 0; i < 5; ++i) RepParam("R" + IntToStr(i + 2), valores[i]);
  RepPrintSection(secao);
}

void TMonthlyClosingMap::ImprimirLinhaTotais(const String& texto, int secao, const TRecTotalMapa& t) {
  ImprimirLinhaCinco(texto, secao, {Valor(t.A1), Valor(t.A2), Valor(t.A3), Valor(t.A4), Valor(t.A5)});
}

void TMonthlyClosingMap::ImprimirLinhaTotaisImposto(const String& texto, int secao, const TRecTotalMapa& t) {
  ImprimirLinhaCinco(texto, secao, {"", "", Valor(t.A3), Valor(t.A4), Valor(t.A5)});
}

void TMonthlyClosingMap::ImprimirLinhaTotaisBase(const String& texto, int secao, const TRecTotalMapa& t) {
  ImprimirLinhaCinco(texto, secao, {Valor(t.A1), Valor(t.A2), Valor(t.A3), "", ""});
}

// The text takes R2 here, so the amounts move one place on, to R3 to R7, and A5 has a format of
// its own.
void TMonthlyClosingMap::ImprimirTotalGeral(const String& texto, const TRecTotalMapa& total, int secao,
                                            const String& formato) {
  RepParam("R1", "*** Total Geral");
  RepParam("R2", texto);
  RepParam("R3", Valor(total.A1));
  RepParam("R4", Valor(total.A2));
  RepParam("R5", Valor(total.A3));
  RepParam("R6", Valor(total.A4));
  RepParam("R7", FormatFloat(formato, total.A5));
  RepPrintSection(secao);
}

void TMonthlyClosingMap::ZerarLinhaTotais() {
  RepParam("R1", "");
  RepParam("R2", "");
  for (int i = 3; i <= 7; ++i) RepParam("R" + IntToStr(i), "0,00");
}

void TMonthlyClosingMap::LimparTotal(TRecTotalMapa& total) { total = TRecTotalMapa(); }

void TMonthlyClosingMap::SomarTotal(TRecTotalMapa& destino, const TRecTotalMapa& origem) {
  destino.A1 += origem.A1;
  destino.A2 += origem.A2;
  destino.A3 += origem.A3;
  destino.A4 += origem.A4;
  destino.A5 += origem.A5;
}

void TMonthlyClosingMap::ImprimirDadosProvedor(const String& titulo, const String& tituloColuna,
                                               TnClientDataSet* cursor, bool somentePositivos, bool finalizar,
                                               const String& filtro, int tipoImposto) {
  FiltroDesligado desligar{cursor};
  // Cursors differ in their column names: the description is DESCRICAO or else DESCR, the value is
  // VALOR or else the last column. SEQ has no substitute.
  TField* descricao = cursor->FindField("DESCRICAO");
  if (!descricao) descricao = cursor->FieldByName("DESCR");
  TField* valor = cursor->FindField("VALOR");
  if (!valor) valor = cursor->Fields(cursor->FieldCount() - 1);
  TField* seq = cursor->FieldByName("SEQ");
  const String mais = filtro.empty() ? String() : " and " + filtro;

  if (somentePositivos) {
    // This first filter drops the headings too, as their value is not above zero, so that the
    // emptiness test below counts real items and not headings alone.
    cursor->SetFilter(valor->FieldName() + " > 0" + mais);
    cursor->SetFiltered(true);
  }
  if (cursor->IsEmpty()) return;
  // The headings (rows without a sequence) come back; the extra filter holds for them too.
  if (somentePositivos) {
    cursor->SetFilter("(" + valor->FieldName() + " > 0 or SEQ is Null)" + mais);
    cursor->SetFiltered(true);
  }

  FDetalheCabecalho = 12;
  RepParam("RTexto", tituloColuna.empty() ? String("Descrição") : tituloColuna);
  if (!Rep()->CSLContinuo() && !Rep()->CanPrintSection(11)) RepEndOfPage(true);
  if (FCabecalhoImpresso) {
    ImprimirTituloVazio();
    RepParam("RSubTitulo", AnsiUpperCase(titulo));
    ImprimirCabecalhoColunas(12);
  } else {
    RepParam("RSubTitulo", AnsiUpperCase(titulo));
    IniciarBloco();
  }

  // A heading prints only when an item follows it.
  const bool semSeq = tipoImposto == 31 || tipoImposto == 39 || tipoImposto == 40;
  cursor->First();
  while (!cursor->Eof()) {
    // The heading's text is saved before Next, because the fields then show the following row.
    // With headings A and B followed by an item, A is dropped and B is printed.
    if (seq->IsNull()) {
      const String cabecalho = descricao->AsString();
      cursor->Next();
      if (!cursor->Eof() && !seq->IsNull()) ImprimirLinhaValor(cabecalho, 0, true);
      continue;
    }
    const String s = seq->AsString();
    // For the three tax kinds in semSeq the sequence is replaced by as many blanks, so
    // descriptions stay aligned: "001" becomes three blanks plus the two separating ones.
    ImprimirLinhaValor((semSeq ? String(static_cast<size_t>(Length(s)), ' ') : s) + "  " + descricao->AsString(),
                       valor->AsFloat(), true);
    cursor->Next();
  }
  if (finalizar) FinalizarBloco();
}
