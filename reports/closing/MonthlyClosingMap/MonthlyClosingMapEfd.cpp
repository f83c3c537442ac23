// The EFD-Contribuições of the month: the operations by CST consolidated (when asked), the consolidation of the
// contribution, the credit proportions and the credit assessed per period (when asked and the company has no
// presumed-profit option). Each sub-block relabels the heading it prints and puts the layout back when it ends.
#include <vector>

#include "host/data/Nutil.h"
#include "host/modules/DMPowerParam.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMapFieldMaps.h"

namespace {

using closingmap::Mapear;

// Prints the contribution part of the monthly map from a single run of the FDMEFD module.
// ImprimirEFDContribuicoes sets the parameters, executes the module and then calls the sub-blocks,
// which fetch their result cursors by name and so must not run before it. A sub-block saves the
// labels it is about to change, sets captions and FDetalheCabecalho, opens its block, prints its
// rows and closes the block. The field maps give two of the sub-blocks named access to their
// columns.
struct TMapConsContrib : nFieldMap {
  NFIELD(TIPOREG);
  NFIELD(DESCRICAO);
  NFIELD(VALORPIS);
  NFIELD(VALORCOFINS);
};

struct TMapProporcaoCredito : nFieldMap {
  NFIELD(DESCRICAO);
  NFIELD(VALOR);
};

// Captions, alignment and font of labels, put back as they were when the sub-block ends.
class EtiquetasGuardadas {
 public:
  // Saves what the labels hold now, so the object has to be built before the sub-block makes its
  // first change. Each name must belong to a label of the layout. Position and visibility are not
  // saved.
  EtiquetasGuardadas(TnrwReport* rep, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes) {
      TnpqLabel* l = rep->LabelByName(n);
      FGuardadas.push_back({l, l->Caption(), l->Alignment(), l->Font().Style});
    }
  }
  // Runs however the scope is left, so a return or an exception halfway through the rows still
  // restores the labels.
  ~EtiquetasGuardadas() {
    for (const Guardada& g : FGuardadas) {
      g.Etiqueta->SetCaption(g.Legenda);
      g.Etiqueta->SetAlignment(g.Alinhamento);
      g.Etiqueta->Font().Style = g.Estilo;
    }
  }

 private:
  struct Guardada {
    TnpqLabel* Etiqueta;
    String Legenda;
    TAlignment Alinhamento;
    TFontStyles Estilo;
  };
  std::vector<Guardada> FGuardadas;
};

// Replaces the whole style and not just the bold flag: with false the label is left with no style
// at all. Callers therefore save the labels first.
void Negrito(TnrwReport* rep, std::initializer_list<const char*> nomes, bool negrito) {
  for (const char* n : nomes) rep->LabelByName(n)->Font().Style = negrito ? fsBold : 0;
}

// The braces initialise the list directly, so its backing array lives as long as the constant.
// Names added here must also be saved by ImprimirOperacoesCSTEFD, because FormatarLinhaCST changes
// their style.
const std::initializer_list<const char*> kLinhaCST = {"Etiqueta142", "Etiqueta93", "Etiqueta92",
                                                      "Etiqueta91",  "Etiqueta90", "Etiqueta138"};

}  // namespace

void TMonthlyClosingMap::ImprimirEFDContribuicoes() {
  const bool creditoPorPeriodo = FImprimirCredApurPerEFD && !LocalizarOpcao(31);
  // The module is created once and kept, while the parameters are set on each call so that a later
  // month does not run with an earlier date.
  if (!FDMEFD) FDMEFD = CriarModulo("TnFisDPGerarEFDContribuicoes");
  TnpqPowerParam* p = FDMEFD->Params();
  p->Param("pCompetenciaIni")->SetAsDate(FDataInicial);
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstabSCP")->SetAsString(CodigoEstabSCP(FCodigoEstab));
  p->Param("pDetalhar")->SetAsInteger(FImprimirDetalhamento);
  FDMEFD->Executar();
  if (FImprimirOperCSTConsEFD) ImprimirOperacoesCSTEFD();
  ImprimirConsolidacaoEFD();
  ImprimirProporcaoCredito();
  if (creditoPorPeriodo) ImprimirCreditoApuradoPeriodo();
}

void TMonthlyClosingMap::IniciarBlocoEFD(const String& titulo) { IniciarBlocoTitulo(titulo); }

void TMonthlyClosingMap::ImprimirConsolidacaoEFD() {
  TnClientDataSet* c = Resultado(*FDMEFD, "cdsConsContrib");
  // Tested before the labels are touched. A cursor with one column at most cannot hold the four
  // mapped fields.
  if (c->IsEmpty() || c->FieldCount() <= 1) return;
  EtiquetasGuardadas guardadas(Rep(),
                               {"Etiqueta114", "Etiqueta137", "Etiqueta72", "Etiqueta73", "Etiqueta152", "Etiqueta36"});
  Rep()->SetObjCaption("Etiqueta114", "");
  Rep()->SetObjCaption("Etiqueta137", "PIS/PASEP R$");
  Rep()->SetObjCaption("Etiqueta72", "COFINS R$");
  FDetalheCabecalho = 42;
  IniciarBlocoEFD("CONSOLIDAÇÃO DA CONTRIBUIÇÃO NO PERÍODO - EFD");
  auto map = Mapear<TMapConsContrib>(c);
  int ultimo = -1;
  for (c->First(); !c->Eof(); c->Next()) {
    const int tipo = map->TIPOREG->AsInteger();
    // The style is set only when TIPOREG changes: types 1, 1, 2 turn bold on at the first row and
    // off at the third. Starting from -1 makes the first row set it too.
    if (tipo != ultimo) {
      Negrito(Rep(), {"Etiqueta73", "Etiqueta152", "Etiqueta36"}, tipo == 1);
      ultimo = tipo;
    }
    const String descricao = map->DESCRICAO->AsString(), pis = map->VALORPIS->AsString(),
                 cofins = map->VALORCOFINS->AsString();
    // A description with neither amount is left out, but a row without a description still prints,
    // even as a blank line when its amounts are empty as well.
    if (!descricao.empty() && pis.empty() && cofins.empty()) continue;
    // R4 takes the PIS and R3 the COFINS, against their number order.
    // ImprimirCreditoApuradoPeriodo pairs them the same way.
    RepParam("R1", descricao);
    RepParam("R4", pis);
    RepParam("R3", cofins);
    RepPrintSection(43);
  }
  FinalizarBloco();
}

void TMonthlyClosingMap::ImprimirProporcaoCredito() {
  TnClientDataSet* c = Resultado(*FDMEFD, "cdsProporcao");
  if (c->IsEmpty()) return;
  EtiquetasGuardadas guardadas(Rep(), {"Etiqueta114", "Etiqueta137", "Etiqueta72", "Etiqueta74"});
  for (const char* n : {"Etiqueta114", "Etiqueta137", "Etiqueta72", "Etiqueta74"}) Rep()->SetObjCaption(n, "");
  // Its own heading, also when the consolidation before it printed nothing.
  FDetalheCabecalho = 42;
  IniciarBlocoEFD("PROPORÇÕES DE CRÉDITO");
  auto map = Mapear<TMapProporcaoCredito>(c);
  for (c->First(); !c->Eof(); c->Next()) {
    RepParam("R1", map->DESCRICAO->AsString());
    RepParam("R3", map->VALOR->AsString());
    RepPrintSection(43);
  }
  FinalizarBloco();
}

void TMonthlyClosingMap::ImprimirCreditoApuradoPeriodo() {
  TnClientDataSet* c = Resultado(*FDMEFD, "cdsCredApuRel");
  if (c->IsEmpty() || c->FieldCount() <= 1) return;
  EtiquetasGuardadas guardadas(Rep(), {"Etiqueta114", "Etiqueta137", "Etiqueta72"});
  Rep()->SetObjCaption("Etiqueta114", "");
  Rep()->SetObjCaption("Etiqueta137", "PIS/Pasep");
  Rep()->SetObjCaption("Etiqueta72", "COFINS");
  FDetalheCabecalho = 42;
  IniciarBlocoEFD("CRÉDITO APURADO PERÍODO - EFD");
  TField* tipo = c->FieldByName("CodTipoCred");
  TField* descricao = c->FieldByName("Descricao");
  TField* pis = c->FieldByName("ValorPis");
  TField* cofins = c->FieldByName("ValorCofins");
  c->First();
  int atual = tipo->AsInteger();
  while (!c->Eof()) {
    RepParam("R1", descricao->AsString());
    RepParam("R4", pis->AsString());
    RepParam("R3", cofins->AsString());
    RepPrintSection(43);
    // Moving on first lets tipo show the next row's code. With codes 101, 101, 102 the block
    // closes after the second row and again at the end. Rows of one code must be adjacent, or that
    // code gets several closing lines.
    c->Next();
    // A closing line after each kind of credit.
    if (c->Eof() || tipo->AsInteger() != atual) {
      FinalizarBloco();
      atual = tipo->AsInteger();
    }
  }
}

void TMonthlyClosingMap::FormatarLinhaCST(int alinhamento, bool negrito) {
  Rep()->LabelByName("Etiqueta142")->SetAlignment(static_cast<TAlignment>(alinhamento));
  Negrito(Rep(), kLinhaCST, negrito);
}

void TMonthlyClosingMap::ImprimirOperacoesCSTEFD() {
  // The order matters, as the calls below use the index: 0 and 1 are PIS exits and entries, 2 and
  // 3 those of COFINS.
  TnClientDataSet* cursores[] = {Resultado(*FDMEFD, "cdsTotalCSTSaiPIS"), Resultado(*FDMEFD, "cdsTotalCSTEntPIS"),
                                 Resultado(*FDMEFD, "cdsTotalCSTSaiCOFINS"),
                                 Resultado(*FDMEFD, "cdsTotalCSTEntCOFINS")};
  bool algum = false;
  for (TnClientDataSet* c : cursores) algum = algum || !c->IsEmpty();
  // One cursor with rows is enough for both headings to print. ImprimirTotaisCST skips the empty
  // cursors, so a tax without rows shows its heading alone.
  if (!algum) return;
  EtiquetasGuardadas guardadas(
      Rep(), {"Etiqueta18", "Etiqueta15", "Etiqueta16", "Etiqueta17", "Etiqueta19", "Etiqueta20", "Etiqueta142",
              "Etiqueta93", "Etiqueta92", "Etiqueta91", "Etiqueta90", "Etiqueta138"});
  // Both taxes share these six labels, so this runs just before each IniciarBlocoEFD. For COFINS
  // the last two read "Base Cálculo COFINS" and "Valor COFINS".
  auto cabecalho = [&](const char* imposto) {
    const String legendas[] = {
        "CST", "", "", "Valor Total do Item", String("Base Cálculo ") + imposto, String("Valor ") + imposto};
    const char* const nomes[] = {"Etiqueta18", "Etiqueta15", "Etiqueta16", "Etiqueta17", "Etiqueta19", "Etiqueta20"};
    for (int i = 0; i < 6; ++i) Rep()->SetObjCaption(nomes[i], legendas[i]);
    Rep()->LabelByName("Etiqueta18")->SetAlignment(taCenter);
    FDetalheCabecalho = 22;
  };
  cabecalho("PIS/PASEP");
  IniciarBlocoEFD("OPERAÇÕES CST CONSOLIDADO - EFD - PIS/PASEP");
  ImprimirTotaisCST(cursores[0], "RECEITAS/SAÍDAS");
  ImprimirTotaisCST(cursores[1], "AQUIS/CUSTOS/ENTRADAS");
  ImprimirLinhaSeparadora(false);
  cabecalho("COFINS");
  IniciarBlocoEFD("OPERAÇÕES CST CONSOLIDADO - EFD - COFINS");
  ImprimirTotaisCST(cursores[2], "RECEITAS/SAÍDAS");
  ImprimirTotaisCST(cursores[3], "AQUIS/CUSTOS/ENTRADAS");
  FinalizarBloco();
}

// Keeps a subtotal per CST and a grand total. Rows with CST 1, 1, 6 and revenue 100, 50, 30 print
// 01 with 150, 06 with 30 and a total of 180. A change of code closes the group, so equal codes
// must be adjacent.
void TMonthlyClosingMap::ImprimirTotaisCST(TnClientDataSet* cursor, const String& rotulo) {
  if (cursor->IsEmpty()) return;
  TField* cst = cursor->FieldByName("CodigoCST");
  TField* receita = cursor->FieldByName("Receita");
  TField* base = cursor->FieldByName("BaseCalculo");
  TField* valor = cursor->FieldByName("ValorContrib");
  TRecTotalMapa grupo, geral;
  cursor->First();
  String atual = cst->AsString();
  while (!cursor->Eof()) {
    const TRecTotalMapa linha{0, 0, receita->AsFloat(), base->AsFloat(), valor->AsFloat()};
    SomarTotal(grupo, linha);
    SomarTotal(geral, linha);
    cursor->Next();
    if (cursor->Eof() || cst->AsString() != atual) {
      // The total line of an earlier call leaves these labels bold, so a CST line sets the plain
      // style again.
      FormatarLinhaCST(taCenter, false);
      // atual still holds the finished group's code, although the cursor already stands on the
      // next row. Only the printed text is padded, "1" becoming "01"; the comparison uses the raw
      // code.
      ImprimirLinhaTotaisImposto(Nutil::PreencherEsquerda(atual, 2, '0'), 23, grupo);
      LimparTotal(grupo);
      atual = cst->AsString();
    }
  }
  FormatarLinhaCST(taCenter, true);
  ImprimirLinhaTotaisImposto("TOTAL " + rotulo, 23, geral);
}
