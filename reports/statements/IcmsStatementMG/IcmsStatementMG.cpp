// The MG statement: the movement blocks by group through cursor filters, the quadros on the family's grouped
// text-and-value list (a heading under zero omission only when a valued line follows it), the state debts.
#include "reports/statements/IcmsStatementMG/IcmsStatementMG.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "reports/statements/common/TextValueList.h"

namespace {

// Only the data provider is named here; the other members of Variacao keep their defaults.
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSMG"};

// Only these four sections have names. The movement and debt sections, and the ManterJunto lists,
// use literal numbers, so renumbering a section means changing those places too.
constexpr int kLinhaVazia = 16, kCabecalhoRegistro = 17, kLinhaRegistro = 18, kTitulo = 20;

}  // namespace

// Each entry ties a member pointer to a cursor name. The base constructor runs before this class's
// members are initialised, so it can only keep the addresses: a pointer stored during that
// constructor would be reset to null by the initialisers in the header.
TIcmsStatementMG::TIcmsStatementMG(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsEntrada, "cdsEntrada"},
                         {&cdsSaida, "cdsSaida"},
                         {&cdsOutroCredDeb, "cdsOutroCredDeb"},
                         {&cdsSubTribut, "cdsSubTribut"},
                         {&cdsApuracao, "cdsApuracao"},
                         {&cdsObrigacoes, "cdsObrigacoes"},
                         {&cdsICMSRecolher, "cdsICMSRecolher"},
                         {&cdsInfoCompl, "cdsInfoCompl"},
                         {&cdsInfoEconom, "cdsInfoEconom"},
                         {&cdsInfoSimplesNacional, "cdsInfoSimplesNacional"}}) {}

TIcmsStatementMG::~TIcmsStatementMG() = default;

// The call order is the print order, and it does not follow the quadro numbers: the obligations, a
// second Quadro IV, come after Quadro VIII. Each block returns by itself when its cursor is null
// or empty, so no check is needed here.
void TIcmsStatementMG::ImprimirDemonstracao() {
  ImprimirEntradas();
  ImprimirSaidas();
  ImprimirRegistro(cdsOutroCredDeb, "Quadro VI - Outros Créditos / Débitos");
  ImprimirRegistro(cdsSubTribut, "Quadro VII - ICMS Substituto Tributário");
  ImprimirRegistro(cdsApuracao, "Quadro VIII - Apuração do ICMS no Período");
  ImprimirRegistro(cdsObrigacoes, "Quadro IV - Obrigações do Período");
  ImprimirRegistro(cdsInfoCompl, "Quadro X - Informações Complementares");
  ImprimirRegistro(cdsInfoEconom, "Quadro XI - Informações Econômicas");
  ImprimirRegistro(cdsInfoSimplesNacional, "Informações Simpples Nacional");
  ImprimirDebitosEstaduais();
}

void TIcmsStatementMG::ImprimirSubtitulo(const String& texto) {
  Saida("pTexto", texto);
  RepPrintSection(kTitulo);
}

void TIcmsStatementMG::ImprimirLinhaVazia() { LinhaVazia(kLinhaVazia); }

// Entries and exits share these field pointers, so they must be looked up again for each cursor
// before its passes run.
void TIcmsStatementMG::LocalizarCampos(TnClientDataSet* ds, bool entrada) {
  fldCodOperFis = ds->FieldByName("CodigoOperacaoFis");
  fldCodOperFisTotal = ds->FieldByName("CodigoOperacaoFisTotal");
  fldSeq = ds->FieldByName("Seq");
  fldDescrOperacaoFis = ds->FieldByName("DescrOperacaoFis");
  fldValorContabil = ds->FieldByName("ValorContabil");
  fldBaseCalculo = ds->FieldByName("BaseCalculo");
  fldValorImposto = ds->FieldByName("ValorImposto");
  // Exits have no tax without credit. The null pointer also keeps a value of the previous entries
  // cursor out of the zero test, which then covers ten amounts instead of eleven.
  fldValorImpostoSemAprov = entrada ? ds->FieldByName("ValorImpostoSemAprov") : nullptr;
  fldValorIsentas = ds->FieldByName("ValorIsentas");
  fldValorNaoTributada = ds->FieldByName("ValorNaoTributada");
  fldValorParcReduzida = ds->FieldByName("ValorParcReduzida");
  fldValorSubsTrib = ds->FieldByName("ValorSubsTribut");
  fldValorDiferida = ds->FieldByName("ValorDiferida");
  fldValorSuspensa = ds->FieldByName("ValorSuspensa");
  fldValorOutras = ds->FieldByName("ValorOutras");
}

void TIcmsStatementMG::ImprimirEntradas() { ImprimirMovimento(cdsEntrada, true); }

void TIcmsStatementMG::ImprimirSaidas() { ImprimirMovimento(cdsSaida, false); }

// FDetalheTitulo keeps the heading after the block.
void TIcmsStatementMG::ImprimirMovimento(TnClientDataSet* ds, bool entrada) {
  // The array order is the print order. Each code selects both the lines of a group and its total
  // row.
  static const Grupo kEntradas[] = {
      {23015, "Entradas do Estado"}, {23020, "Entradas de Outros Estados"}, {23025, "Entradas do Exterior"}};
  static const Grupo kSaidas[] = {
      {23035, "Saídas do Estado"}, {23040, "Saídas de Outros Estados"}, {23045, "Saídas do Exterior"}};
  if (!ds || ds->IsEmpty()) return;
  // Cleared so that the previous block's heading is no longer current while this title prints; it
  // is set again once the new heading is out.
  FDetalheTitulo = 0;
  const int cabecalho = entrada ? 10 : 13;
  if (entrada) {
    // The pairs are section and count, and must match what prints up to the first row: title, one
    // blank line, heading, row.
    ManterJunto({{20, 1}, {16, 1}, {10, 1}, {11, 1}});
  } else {
    // Section 16 counts twice here, because the exits print a blank line before the title as well
    // as after it.
    ManterJunto({{20, 1}, {16, 2}, {13, 1}, {14, 1}});
    ImprimirLinhaVazia();
  }
  ImprimirSubtitulo(entrada ? "Quadro IV - Operações e Prestações de Entrada"
                            : "Quadro V - Operações e Prestações de Saída");
  ImprimirLinhaVazia();
  RepPrintSection(cabecalho);
  FDetalheTitulo = cabecalho;
  LocalizarCampos(ds, entrada);
  const Grupo* grupos = entrada ? kEntradas : kSaidas;
  for (int i = 0; i < 3; ++i) {
    // The blank line depends on the group's position, not on its rows: a group without rows still
    // gets its separator.
    if (i > 0) ImprimirLinhaVazia();
    ImprimirPassagem(ds, grupos[i], false, entrada);
    ImprimirPassagem(ds, grupos[i], true, entrada);
  }
}

// The filter stays on after the pass; the next one replaces it.
void TIcmsStatementMG::ImprimirPassagem(TnClientDataSet* ds, const Grupo& g, bool total, bool entrada) {
  const int linha = entrada ? 11 : 14;
  ds->SetFiltered(false);
  // For group 23015 the detail pass takes the rows whose CodigoOperacaoFisTotal is 23015, and the
  // total pass the row whose own CodigoOperacaoFis is 23015.
  ds->SetFilter(String(total ? "CodigoOperacaoFis = " : "CodigoOperacaoFisTotal = ") +
                Nutil::ValorParaFiltro(Variant(static_cast<double>(g.Codigo)), ftFloat));
  ds->SetFiltered(true);
  // The total of the group before may have left this section bold, so each pass starts from the
  // normal font.
  AlterarFonteTag(linha, 0);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // The test applies to total rows too, so a group whose total is all zeros loses that line as
    // well. An entry with only 7,00 of tax without credit still prints.
    if (FOmitirVlrZerado && Zerados({fldValorContabil, fldValorOutras, fldBaseCalculo, fldValorSubsTrib,
                                     fldValorImpostoSemAprov, fldValorIsentas, fldValorNaoTributada,
                                     fldValorParcReduzida, fldValorDiferida, fldValorSuspensa, fldValorImposto}))
      continue;
    // A row with 0 here belongs to no higher group: it is itself a total, printed in bold and only
    // by the total pass.
    const bool topo = fldCodOperFisTotal->AsInteger() == 0;
    if (!total && topo) continue;
    // A total takes its caption from the group table, not from the description in the data.
    Saida("pOperacao", total ? String(g.Legenda) : fldDescrOperacaoFis->AsString());
    Valor("pVlrContabil", fldValorContabil);
    Valor("pVlrBsCalculo", fldBaseCalculo);
    Valor("pICMSCreditado", fldValorImposto);
    if (entrada) Valor("pICMSNaoCreditado", fldValorImpostoSemAprov);
    Valor("pIsentas", fldValorIsentas);
    Valor("pNaoTrib", fldValorNaoTributada);
    Valor("pBaseCalcRed", fldValorParcReduzida);
    Valor("pDiferidas", fldValorDiferida);
    Valor("pSuspensas", fldValorSuspensa);
    Valor("pSubTrib", fldValorSubsTrib);
    Valor("pOutras", fldValorOutras);
    if (topo) AlterarFonteTag(linha, fsBold);
    RepPrintSection(linha);
  }
}

// Under zero omission the cursor keeps the filter of the lines that print (a negative amount prints: only an
// amount of exactly 0 is left out), and a heading prints only when a valued line follows it.
void TIcmsStatementMG::ImprimirRegistro(TnClientDataSet* ds, const String& titulo) {
  if (!ds || ds->IsEmpty()) return;
  FDetalheTitulo = 0;
  TField* descricao = ds->FieldByName("Descricao");
  TField* valor = ds->FieldByName("ValorTotal");
  ds->FieldByName("TipoReg");
  ds->FieldByName("Seq");
  if (FOmitirVlrZerado) {
    // Rows with a null value are the headings and must pass the filter. Of the values null, 10, -5
    // and 0, only the 0 is dropped. A quadro left with headings alone prints nothing, not even its
    // title, because headings are deferred.
    ds->SetFilter("ValorTotal is null or ValorTotal <> 0");
    ds->SetFiltered(true);
  }
  statements::ImprimirListaTextoValor({.Cursor = ds,
                                       .Grupo = [&] { return valor->IsNull(); },
                                       .Texto = [&] { return descricao->AsString(); },
                                       .Valor = [&]() -> std::optional<double> {
                                         // No value gives an empty text, as a heading needs;
                                         // returning 0 would show as 0,00.
                                         if (valor->IsNull()) return std::nullopt;
                                         return valor->AsFloat();
                                       },
                                       .Omitir = FOmitirVlrZerado,
                                       .Adiar = FOmitirVlrZerado,
                                       .Titulo =
                                           [&] {
                                             // Two blank lines are counted, one on each side of
                                             // the title, then the heading and the first row.
                                             ManterJunto({{20, 1}, {16, 2}, {17, 1}, {18, 1}});
                                             ImprimirLinhaVazia();
                                             ImprimirSubtitulo(titulo);
                                             ImprimirLinhaVazia();
                                             RepPrintSection(kCabecalhoRegistro);
                                             FDetalheTitulo = kCabecalhoRegistro;
                                           },
                                       .Separador = [&] { ImprimirLinhaVazia(); },
                                       .Linha =
                                           [&](bool grupo, const String& texto, const String& v) {
                                             // Set on every line in both directions, since the
                                             // bold of a heading would otherwise carry over to the
                                             // values below it.
                                             AlterarFonteTag(kLinhaRegistro,
                                                             grupo ? TFontStyles(fsBold) : TFontStyles(0));
                                             Saida("pTexto1", texto);
                                             Saida("pValor1", v);
                                             RepPrintSection(kLinhaRegistro);
                                           }});
}

// Zero omission is not consulted here: every debt row prints, whatever its amount.
void TIcmsStatementMG::ImprimirDebitosEstaduais() {
  if (!cdsICMSRecolher || cdsICMSRecolher->IsEmpty()) return;
  FDetalheTitulo = 0;
  TField* inicial = cdsICMSRecolher->FieldByName("DataInicial");
  TField* final_ = cdsICMSRecolher->FieldByName("DataFinal");
  TField* vencimento = cdsICMSRecolher->FieldByName("DataVencimento");
  TField* imposto = cdsICMSRecolher->FieldByName("CodigoImposto");
  TField* valor = cdsICMSRecolher->FieldByName("ValorDebito");
  ImprimirLinhaVazia();
  // The leading blank line is already printed at this point, so section 16 counts once, for the
  // one after the title.
  ManterJunto({{16, 1}, {20, 1}, {21, 1}, {22, 1}});
  ImprimirSubtitulo("Registro de Apuração - Débitos Estaduais");
  ImprimirLinhaVazia();
  RepPrintSection(21);
  FDetalheTitulo = 21;
  for (cdsICMSRecolher->First(); !cdsICMSRecolher->Eof(); cdsICMSRecolher->Next()) {
    // The dates go out as text, such as 01/03/2026, while the amount goes through Valor like the
    // other blocks' amounts.
    Saida("pDataInicialDebEst", DateToStr(inicial->AsDateTime()));
    Saida("pDataFinalDebEst", DateToStr(final_->AsDateTime()));
    Saida("pDataVencDebEst", DateToStr(vencimento->AsDateTime()));
    Saida("pCodImpostoDebEst", imposto->AsString());
    Valor("pValorDebitoEst", valor);
    RepPrintSection(22);
  }
}

FISREP_REPORT_CLASS(TIcmsStatementMG)
