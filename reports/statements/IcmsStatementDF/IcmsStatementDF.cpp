// The DF statement: movement, totals by state, register lists and state debts on the monthly run.
#include "reports/statements/IcmsStatementDF/IcmsStatementDF.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/FieldMapper.h"

namespace {

// Fields of a cdsTotalUF row. TipoReg 2 marks the row that opens a state here, whereas in the
// movement cursors 2 marks a total.
struct TMapTotUF : nFieldMap {
  NFIELD(TipoReg);
  NFIELD(Origem);
  NFIELD(UF);
  NFIELD(ValorContabil);
  NFIELD(BaseCalculo);
  NFIELD(ValorImposto);
  NFIELD(ValorSubTribut);
  NFIELD(ValorCompl);
  NFIELD(ValorIsentas);
  NFIELD(ValorOutras);
};
// Fields of a cdsDebitoEst row, read by the row callback of ImprimirDebitosEstaduais.
struct TMapDebEst : nFieldMap {
  NFIELD(DataInicial);
  NFIELD(DataFinal);
  NFIELD(DataVencimento);
  NFIELD(CodigoImposto);
  NFIELD(ValorDebito);
};

const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSDF", .Cursores = statements::Liberacao::Liberar};

// Sections: subtitle, blank line, movement heading and row, register heading and row, state-debt heading and
// row, a state's totals heading and row.
constexpr int kSubtitulo = 16, kBranco = 17, kMovCab = 10, kMovLinha = 11, kRegCab = 13, kRegLinha = 14,
              kDebCab = 18, kDebLinha = 19, kUFCab = 20, kUFLinha = 21;

}  // namespace

// The names on the right are those of the datasets; note that cdsIApuracao is tied to
// "cdsApuracao".
TIcmsStatementDF::TIcmsStatementDF(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsEntrada, "cdsEntrada"},
                         {&cdsSaida, "cdsSaida"},
                         {&cdsTotalUF, "cdsTotalUF"},
                         {&cdsCredito, "cdsCredito"},
                         {&cdsDebito, "cdsDebito"},
                         {&cdsSubTribut, "cdsSubTribut"},
                         {&cdsIApuracao, "cdsApuracao"},
                         {&cdsObrigacao, "cdsObrigacao"},
                         {&cdsDebitoEst, "cdsDebitoEst"}}) {}

void TIcmsStatementDF::DoParamEnter(TObject* /*Sender*/, TnpqParamItem* /*item*/) {
  // The control is looked up by name because the one being entered may be a different one. A value
  // already there, such as "1", is left alone.
  TnpqParamItem* controle = Rep()->GetParams()->EdFindFieldControl("pOmitirValorZerado");
  if (controle && controle->GetAsString().empty()) controle->SetAsInteger(0);
}

void TIcmsStatementDF::ImprimirDemonstracao() {
  // "Etradas" is the title this statement has always printed.
  ImprimirMovimento(cdsEntrada, "Etradas");
  // Printed even if the entries block put nothing out. It runs while the movement heading is still
  // set, so a page started here repeats that heading.
  ImprimirLinhaVazia();
  ImprimirMovimento(cdsSaida, "Saídas");
  ImprimirTotalUF();
  ImprimirRegistro(cdsCredito, "Registro de Apuração - Créditos do Imposto");
  ImprimirRegistro(cdsDebito, "Registro de Apuração - Débitos do Imposto");
  ImprimirRegistro(cdsSubTribut, "Registro de Apuração - Substituição Tributária");
  ImprimirRegistro(cdsIApuracao, "Registro de Apuração - ICMS do Período");
  ImprimirRegistro(cdsObrigacao, "Registro de Apuração - Obrigações a Recolher");
  ImprimirDebitosEstaduais();
}

void TIcmsStatementDF::ImprimirSubtitulo(const String& texto) {
  Saida("pTexto", texto);
  RepPrintSection(kSubtitulo);
}

void TIcmsStatementDF::ImprimirLinhaVazia() { LinhaVazia(kBranco); }

// The movement's heading stays in FDetalheTitulo after the rows: a page that a later blank line starts repeats
// it, as this statement always did.
void TIcmsStatementDF::ImprimirMovimento(TnClientDataSet* ds, const String& nome) {
  // The fields are looked up only when there are rows, and stay null otherwise; they may be used
  // only from the per-row callbacks below.
  if (!ds) return;
  TField *mov = nullptr, *contabil = nullptr, *base = nullptr, *imposto = nullptr, *isentas = nullptr,
         *outras = nullptr, *tipo = nullptr;
  if (!ds->IsEmpty()) {
    mov = ds->FieldByName("Movimento");
    contabil = ds->FieldByName("ValorContabil");
    base = ds->FieldByName("BaseCalculo");
    imposto = ds->FieldByName("ValorImposto");
    isentas = ds->FieldByName("Isentas");
    outras = ds->FieldByName("Outras");
    tipo = ds->FieldByName("TipoReg");
  }
  // The callbacks capture locals by reference, so they are valid only during this call. The block
  // asks for room for the title, a blank line, the heading and one row together, so a title is not
  // left alone at the foot of a page.
  ImprimirBloco({.Cursor = ds,
                 .ManterJunto = {{kSubtitulo, 1}, {kBranco, 1}, {kMovCab, 1}, {kMovLinha, 1}},
                 .Titulo =
                     [&] {
                       ImprimirSubtitulo("Registro de Apuração - " + nome);
                       ImprimirLinhaVazia();
                     },
                 .Cabecalho = kMovCab,
                 .Zerado = [&] { return Zerados({contabil, imposto, isentas, outras, base}); },
                 .Linha =
                     [&] {
                       Saida("pMovimento", mov->AsString());
                       Valor("pVlrContabil", contabil);
                       Valor("pVlrBsCalculo", base);
                       Valor("pValorImposto", imposto);
                       Valor("pIsentas", isentas);
                       Valor("pOutras", outras);
                       // The weight is set for every row, since 0 has to undo the bold of a total
                       // before it: entry, total, exit, exit, total gives normal, bold, normal,
                       // normal, bold.
                       AlterarFonteTag(kMovLinha, tipo->AsInteger() == 2 ? fsBold : 0);
                       RepPrintSection(kMovLinha);
                     },
                 .ZeraNoFim = false});
}

void TIcmsStatementDF::ImprimirTotalUF() {
  // With no rows even the closing blank line is left out.
  if (!cdsTotalUF || cdsTotalUF->IsEmpty()) return;
  TMapTotUF* m = cdsTotalUF->MapearClasse<TMapTotUF>();
  // Drops the movement heading that ImprimirMovimento left set, so a page started from here does
  // not repeat it over the state totals.
  FDetalheTitulo = 0;
  for (cdsTotalUF->First(); !cdsTotalUF->Eof(); cdsTotalUF->Next()) {
    // This test comes before the omission test, so a state's title prints even if all its rows are
    // then omitted as zero. The row carries only the state; its amounts are not printed.
    if (m->TipoReg->AsInteger() == 2) {
      ImprimirTituloUF(m->UF->AsString());
      continue;
    }
    // A row goes only when all seven amounts are zero: RJ with a book value of 200,00 and a tax of
    // 0,00 stays.
    if (FOmitirVlrZerado && Zerados({m->ValorContabil, m->BaseCalculo, m->ValorImposto, m->ValorSubTribut,
                                     m->ValorCompl, m->ValorIsentas, m->ValorOutras}))
      continue;
    Saida("pUF", m->UF->AsString());
    Valor("pVlrContabil", m->ValorContabil);
    Valor("pVlrBsCalculo", m->BaseCalculo);
    Valor("pValorImposto", m->ValorImposto);
    Valor("pValorST", m->ValorSubTribut);
    Valor("pValorCompl", m->ValorCompl);
    Valor("pIsentas", m->ValorIsentas);
    Valor("pOutras", m->ValorOutras);
    RepPrintSection(kUFLinha);
  }
  // One blank line closes the whole block, not each state: two states give 2 x 2 + 1 = 5 blank
  // lines.
  ImprimirLinhaVazia();
}

void TIcmsStatementDF::ImprimirTituloUF(const String& estado) {
  // Two blank lines are counted because one is printed before the subtitle and one after it. Room
  // for the heading and a first row is asked for as well, before anything prints.
  ManterJunto({{kSubtitulo, 1}, {kBranco, 2}, {kUFCab, 1}, {kUFLinha, 1}});
  ImprimirLinhaVazia();
  ImprimirSubtitulo("Registro de Apuração - Totalização por UF (" + estado + ")");
  ImprimirLinhaVazia();
  RepPrintSection(kUFCab);
  // From here on a new page repeats the state heading above the rows that follow.
  FDetalheTitulo = kUFCab;
}

// The title and heading come with the first row that prints; the blank line after the list comes always.
void TIcmsStatementDF::ImprimirRegistro(TnClientDataSet* ds, const String& titulo) {
  // A missing or empty cursor returns without the blank line; a cursor whose rows are all omitted
  // still reaches it at the end.
  if (!ds || ds->IsEmpty()) return;
  TField* descricao = ds->FieldByName("Descricao");
  TField* valor = ds->FieldByName("Valor");
  // Clears the heading of the block before, so a page started by this list's title does not carry
  // it.
  FDetalheTitulo = 0;
  bool impresso = false;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    if (FOmitirVlrZerado && Zerados({valor})) continue;
    // Runs once, at the first row that survives the omission test. Printing the title before the
    // loop would leave a title over nothing when all values are zero.
    if (!impresso) {
      ManterJunto({{kSubtitulo, 1}, {kRegCab, 1}, {kRegLinha, 2}});
      ImprimirSubtitulo(titulo);
      ImprimirCabecalhoApuracao();
      impresso = true;
    }
    Saida("pTexto1", descricao->AsString());
    // A null value prints as empty text, while a real zero prints as 0,00 when omission is off.
    Saida("pValor1", valor->IsNull() ? String() : FormatarValor(valor->AsFloat()));
    RepPrintSection(kRegLinha);
  }
  ImprimirLinhaVazia();
}

void TIcmsStatementDF::ImprimirCabecalhoApuracao() {
  ImprimirLinhaVazia();
  // Room is asked for again because the subtitle and the blank line have been printed since the
  // caller's request; the heading should still have two rows under it.
  ManterJunto({{kRegCab, 1}, {kRegLinha, 2}});
  RepPrintSection(kRegCab);
  // Set once the heading is out, so that later pages of the list repeat it. ImprimirRegistro
  // clears it again when the next list with rows starts.
  FDetalheTitulo = kRegCab;
}

// A missing date prints as the zero date (30/12/1899), as this statement always did.
void TIcmsStatementDF::ImprimirDebitosEstaduais() {
  // m is null only when the cursor is, and it is read only inside the row callback.
  TMapDebEst* m = cdsDebitoEst ? cdsDebitoEst->MapearClasse<TMapDebEst>() : nullptr;
  // No Zerado is given, so unlike the movement block this one names no amounts for zero omission.
  ImprimirBloco({.Cursor = cdsDebitoEst,
                 .ManterJunto = {{kSubtitulo, 1}, {kBranco, 1}, {kDebCab, 1}, {kDebLinha, 1}},
                 .Titulo =
                     [this] {
                       ImprimirSubtitulo("Registro de Apuração - Débitos Estaduais");
                       ImprimirLinhaVazia();
                     },
                 .Cabecalho = kDebCab,
                 .Linha =
                     [this, m] {
                       Saida("pDataInicialDebEst", DateToStr(m->DataInicial->AsDateTime()));
                       Saida("pDataFinalDebEst", DateToStr(m->DataFinal->AsDateTime()));
                       Saida("pDataVencDebEst", DateToStr(m->DataVencimento->AsDateTime()));
                       Saida("pCodImpostoDebEst", m->CodigoImposto->AsString());
                       Valor("pValorDebitoEst", m->ValorDebito);
                       RepPrintSection(kDebLinha);
                     }});
}

FISREP_REPORT_CLASS(TIcmsStatementDF)
