// The RO statement on the monthly run: the CFOP sub-lists under their two group titles, then the assessment, stock,
// complementary-information and anticipated-credit blocks in their titled frame, and the state debts, whose
// heading a new page repeats.
#include "reports/statements/IcmsStatementRO/IcmsStatementRO.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

namespace {

// Prints one establishment's statement, mostly by describing each block to ImprimirQuadro: cursor,
// title, heading sections, a row step and a closing section. The row step copies the current
// record into the parameter record FParams and prints the row's section. Blocks share those
// parameters, so a row has to write each value its section shows or an earlier one may reappear.
// Preparar must come first, since FParams is null until then and the blocks, Omitir and
// QuebraRegistro dereference it. The state debts keep their own loop because they also control the
// heading repeated on new pages.
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSRO", .Cursores = statements::Liberacao::Provedor};

// Sections: the line before a title, the title, the closing blank line, a CFOP sub-title with its heading and row.
constexpr int kAntesTitulo = 17, kTitulo = 18, kFechamento = 16, kCFOPTitulo = 10, kCFOPLinha = 11;

}  // namespace

// The names on the right are the provider's and need not match the members: cdsEstoqueInv is tied
// to "cdsEstoque" and cdsDebEstadual to "cdsDebitosEst". The members are not yet initialised when
// the base receives their addresses, so they can only be filled after construction.
TIcmsStatementRO::TIcmsStatementRO(TnrwReport* rep)
    : TRecordStatement(rep, kVariacao,
                       {{&cdsEntEstado, "cdsEntEstado"},
                        {&cdsEntOutEstado, "cdsEntOutEstado"},
                        {&cdsEntExterior, "cdsEntExterior"},
                        {&cdsSaiEstado, "cdsSaiEstado"},
                        {&cdsSaiOutEstado, "cdsSaiOutEstado"},
                        {&cdsSaiExterior, "cdsSaiExterior"},
                        {&cdsCredFisAnt, "cdsCredFisAnt"},
                        {&cdsApuracao, "cdsApuracao"},
                        {&cdsInfCompl, "cdsInfCompl"},
                        {&cdsEstoqueInv, "cdsEstoque"},
                        {&cdsDebEstadual, "cdsDebitosEst"}}) {}

void TIcmsStatementRO::Preparar() { FParams = statements::Vincular<icmsstatementro::TnReportParams>(Rep()); }

// Only the number 1 turns omission on: " 1 " counts once trimmed, while an empty or non-numeric
// text falls back to 0 and, like 2, leaves zero rows in.
bool TIcmsStatementRO::Omitir() const { return StrToIntDef(Trim(FParams->pOmitirValorZerado->GetAsString()), 0) == 1; }

void TIcmsStatementRO::ImprimirDemonstracao() {
  ImprimirTituloGrupo("ENTRADAS");
  ImprimirCFOPs("Entradas do Estado", cdsEntEstado);
  ImprimirCFOPs("Entradas de Outros Estados", cdsEntOutEstado);
  ImprimirCFOPs("Entradas do Exterior", cdsEntExterior);
  ImprimirTituloGrupo("SAÍDAS");
  ImprimirCFOPs("Saídas para o Estado", cdsSaiEstado);
  ImprimirCFOPs("Saídas para Outros Estados", cdsSaiOutEstado);
  ImprimirCFOPs("Saídas para o Exterior", cdsSaiExterior);
  ImprimirApuracao();
  ImprimirEstoque();
  ImprimirInfCompl();
  ImprimirCredFisAnt();
  ImprimirDebitosEstaduais();
}

// There is no cursor here, so MesmoVazio is what makes the frame print. A group title therefore
// appears even when its three sub-lists are empty, as sections 17, 18 and 16.
void TIcmsStatementRO::ImprimirTituloGrupo(const char* titulo) {
  ImprimirQuadro({.MesmoVazio = true,
                  .PreTitulo = kAntesTitulo,
                  .Titulo = FParams->pTitulo,
                  .Texto = titulo,
                  .Cabecalho = {kTitulo, kFechamento}});
}

// One layout serves all six cursors. Section 10 holds both the sub-title and the column heading,
// and a list without rows prints neither. The row step has no zero test, so the omission setting
// does not affect CFOP rows. It captures locals by reference and must run before this call
// returns.
void TIcmsStatementRO::ImprimirCFOPs(const char* subtitulo, TnClientDataSet* ds) {
  icmsstatementro::TnReportParams& p = *FParams;
  ImprimirQuadro({.Cursor = ds,
                  .Titulo = p.pTitulo,
                  .Texto = subtitulo,
                  .Cabecalho = {kCFOPTitulo},
                  .Linha =
                      [&] {
                        Texto(p.pCFOP, ds, "CFOP");
                        Texto(p.pDescricao, ds, "DescrCFOP");
                        Quantia(p.pValorContabil, ds, "ValorContabil");
                        Quantia(p.pImposto, ds, "ValorImposto");
                        Quantia(p.pIsentas, ds, "Isentas");
                        Quantia(p.pOutras, ds, "Outras");
                        Quantia(p.pBaseCalculo, ds, "BaseCalculo");
                        RepPrintSection(kCFOPLinha);
                      },
                  .Fechamento = kFechamento});
}

// A zero row is left out only when its operation is not 0; a title row (TIPOREG 1) prints bold without a value.
void TIcmsStatementRO::ImprimirApuracao() {
  icmsstatementro::TnReportParams& p = *FParams;
  TnClientDataSet* ds = cdsApuracao;
  // The line before the title, the heading and one row are kept together, so that the title does
  // not end a page without a row under it.
  ImprimirQuadro({.Cursor = ds,
                  .ManterJunto = {{kAntesTitulo, 1}, {12, 1}, {13, 1}},
                  .PreTitulo = kAntesTitulo,
                  .Titulo = p.pTitulo,
                  .Texto = "APURAÇÃO",
                  .Cabecalho = {12},
                  .Linha =
                      [&] {
                        TField* valor = ds->FieldByName("Valor");
                        // Returning here skips this row alone and the walk goes on. With omission
                        // on, an operation 59005 of 0,00 is dropped, while a title row with
                        // operation 0 stays.
                        if (Omitir() && Zerados({valor}) && ds->FieldByName("OPERACAO")->AsInteger() != 0) return;
                        Texto(p.pDescricao, ds, "Descricao");
                        if (ds->FieldByName("TIPOREG")->AsInteger() == 1) {
                          // pValor still holds the previous row's amount. Without clearing it, a
                          // title that follows a row of 0,00 would print that 0,00 as its own.
                          p.pValor->SetAsString("");
                          AlterarFonteTag(13, fsBold);
                          RepPrintSection(13);
                          // Bold belongs to section 13 and not to the row, and value rows set no
                          // font themselves, so it has to be taken off before the next one.
                          AlterarFonteTag(13, 0);
                          return;
                        }
                        Quantia(p.pValor, ds, "Valor");
                        RepPrintSection(13);
                      },
                  .Fechamento = kFechamento});
}

// The stock row has no omission test and prints even when its amounts are 0. R1 to R3 hold the
// opening inventory's date, taxable value and other or exempt value, R4 to R6 the same for the
// closing one.
void TIcmsStatementRO::ImprimirEstoque() {
  icmsstatementro::TnReportParams& p = *FParams;
  TnClientDataSet* ds = cdsEstoqueInv;
  ImprimirQuadro({.Cursor = ds,
                  .ManterJunto = {{kAntesTitulo, 1}, {kTitulo, 1}, {kFechamento, 1}, {21, 1}, {22, 1}},
                  .PreTitulo = kAntesTitulo,
                  .Titulo = p.pTitulo,
                  .Texto = "ESTOQUE/INVENTÁRIO",
                  .Cabecalho = {kTitulo, kFechamento, 21},
                  .Linha =
                      [&] {
                        Texto(p.R1, ds, "DATAINVINICIAL");
                        Quantia(p.R2, ds, "VLRINICIALTRIBUTAR");
                        Quantia(p.R3, ds, "VLRINICIALOUTRASISENTAS");
                        Texto(p.R4, ds, "DATAINVFINAL");
                        Quantia(p.R5, ds, "VLRFINALTRIBUTAR");
                        Quantia(p.R6, ds, "VLRFINALOUTRASISENTAS");
                        RepPrintSection(22);
                      },
                  .Fechamento = kFechamento});
}

void TIcmsStatementRO::ImprimirInfCompl() {
  icmsstatementro::TnReportParams& p = *FParams;
  TnClientDataSet* ds = cdsInfCompl;
  ImprimirQuadro({.Cursor = ds,
                  .ManterJunto = {{kAntesTitulo, 1}, {kTitulo, 1}, {kFechamento, 1}, {19, 1}, {20, 1}},
                  .PreTitulo = kAntesTitulo,
                  .Titulo = p.pTitulo,
                  .Texto = "INFORMAÇÕES COMPLEMENTARES",
                  .Cabecalho = {kTitulo, kFechamento, 19},
                  .Linha =
                      [&] {
                        TField *valor = ds->FieldByName("VALOR"), *incentivo = ds->FieldByName("INCENTFIS"),
                               *debito = ds->FieldByName("DEBITOICMS");
                        // All three amounts must be 0 for the row to go: 480,00 with no incentive
                        // and a debit of 57,60 stays. Unlike the assessment, operation 0 gets no
                        // exception.
                        if (Omitir() && Zerados({valor, incentivo, debito})) return;
                        Texto(p.pOperacao, ds, "Operacao");
                        Texto(p.pDescricao, ds, "Descricao");
                        // R1 to R4 were last written by the stock block with other meanings, R4
                        // then being a date, so all four are set again on each row.
                        Quantia(p.R1, ds, "VALOR");
                        Quantia(p.R2, ds, "INCENTFIS");
                        Quantia(p.R3, ds, "DEBITOICMS");
                        Texto(p.R4, ds, "RECEITA");
                        RepPrintSection(20);
                      },
                  .Fechamento = kFechamento});
}

void TIcmsStatementRO::ImprimirCredFisAnt() {
  icmsstatementro::TnReportParams& p = *FParams;
  TnClientDataSet* ds = cdsCredFisAnt;
  ImprimirQuadro({.Cursor = ds,
                  .ManterJunto = {{kAntesTitulo, 1}, {14, 1}, {15, 1}},
                  .PreTitulo = kAntesTitulo,
                  .Titulo = p.pTitulo,
                  .Texto = "CRÉDITO FISCAL ANTECIPADO",
                  .Cabecalho = {14},
                  .Linha =
                      [&] {
                        // Same rule as the assessment: a zero value is dropped only if its
                        // operation is not 0. Operation 59305 with 0,00 goes, 59300 with 12,30
                        // stays.
                        if (Omitir() && Zerados({ds->FieldByName("Valor")}) &&
                            ds->FieldByName("Operacao")->AsInteger() != 0)
                          return;
                        Texto(p.pOperacao, ds, "Operacao");
                        Texto(p.pDescricao, ds, "Descricao");
                        Texto(p.pDocumento, ds, "Documento");
                        Texto(p.pParcela, ds, "Parcela");
                        Quantia(p.pValor, ds, "Valor");
                        RepPrintSection(15);
                      },
                  .Fechamento = kFechamento});
}

// The only block whose heading a page started inside its rows repeats.
void TIcmsStatementRO::ImprimirDebitosEstaduais() {
  TnClientDataSet* ds = cdsDebEstadual;
  if (!ds || ds->IsEmpty()) return;
  // Cleared first, so that a page started by the title sections below does not repeat a heading
  // before the debts have begun.
  FDetalheTitulo = 0;
  RepPrintSection(kAntesTitulo);
  // Section 17 is already printed at this point and is not part of the group, unlike in the framed
  // blocks. The title, blank line, heading and first debt stay together.
  ManterJunto({{kTitulo, 1}, {kFechamento, 1}, {23, 1}, {24, 1}});
  FParams->pTitulo->SetAsString("DÉBITOS ESTADUAIS");
  RepPrintSection(kTitulo);
  RepPrintSection(kFechamento);
  RepPrintSection(23);
  // Set only once the heading itself is printed; set earlier, a page started by section 23 would
  // carry it twice.
  FDetalheTitulo = 23;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // Written by parameter name instead of through FParams. The dates are converted from date
    // fields here, whereas the stock block takes its dates as text.
    Saida("R1", DateToStr(ds->FieldByName("DataInicial")->AsDateTime()));
    Saida("R2", DateToStr(ds->FieldByName("DataFinal")->AsDateTime()));
    Saida("R3", DateToStr(ds->FieldByName("DataVencimento")->AsDateTime()));
    Saida("R4", ds->FieldByName("CodigoImposto")->AsString());
    Valor("R5", ds->FieldByName("ValorDebito"));
    RepPrintSection(24);
  }
  // Left at 23, the debts' heading would also appear on the pages of the next establishment.
  FDetalheTitulo = 0;
}

FISREP_REPORT_CLASS(TIcmsStatementRO)
