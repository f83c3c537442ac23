// The combined register's summaries of a sub-period: by CFOP, with subtotals of entries and exits within the
// state, to other states and abroad and the period total, and by state under ENTRADAS and SAÍDAS.
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "reports/registers/EntryExitBook/EntryExitBook.h"

namespace EntryExitBook {

namespace {

// Matched against the TipoImposto column. Rows of another tax type are read past but reach neither
// a printed line nor a total.
constexpr int kICMS = 1, kIPI = 10;

// The parameters of a section 18 line. ImprimirTituloResumo blanks this whole list, so a new
// summary column has to be added here too or title lines could repeat the previous line's value.
const char* const kResumo[] = {"pCodigo",      "pDescricao",    "pImposto", "pValorContabil",
                               "pBaseCalculo", "pValorImposto", "pIsentas", "pOutras"};

// Reads the row under the cursor, so callers take the values before calling Next.
TRecTotalResumo LerValores(TnClientDataSet* ds) {
  TRecTotalResumo r;
  r.ValorContabil = ds->FieldByName("ValorContabil")->AsFloat();
  r.BaseImposto = ds->FieldByName("BaseImposto")->AsFloat();
  r.ValorImposto = ds->FieldByName("ValorImposto")->AsFloat();
  r.IsentasImposto = ds->FieldByName("IsentasImposto")->AsFloat();
  r.OutrasImposto = ds->FieldByName("OutrasImposto")->AsFloat();
  return r;
}

// 0 within the state, 1 other states, 2 abroad, -1 for any other first digit.
int Grupo(const String& codigo) {
  // Keeps codigo[0] from being read on an empty code.
  if (codigo.empty()) return -1;
  switch (codigo[0]) {
    case '1':
    case '5':
      return 0;
    case '2':
    case '6':
      return 1;
    case '3':
    case '7':
      return 2;
    default:
      return -1;
  }
}

}  // namespace

void IniciarTotal(TRecTotalResumo& t) { t = TRecTotalResumo{}; }

// Adds field by field without rounding; rounding to cents is left to SubtotalTemValor and the
// formatting.
void CalcularTotal(TRecTotalResumo& total, const TRecTotalResumo& detalhe) {
  total.ValorContabil += detalhe.ValorContabil;
  total.BaseImposto += detalhe.BaseImposto;
  total.ValorImposto += detalhe.ValorImposto;
  total.IsentasImposto += detalhe.IsentasImposto;
  total.OutrasImposto += detalhe.OutrasImposto;
}

// Tests the rounded sum, so negative adjustments count: -250.00 accounting value and -250.00 in
// others give -500.00, which has value, while 0.004 rounds to zero and does not.
bool SubtotalTemValor(const TRecTotalResumo& t) {
  return Nutil::RoundValor(t.ValorContabil + t.BaseImposto + t.ValorImposto + t.IsentasImposto + t.OutrasImposto, 2) !=
         0;
}

void TEntryExitBook::ImprimirLinhaResumo(const String& codigo, const String& descricao, const String& imposto,
                                         const TRecTotalResumo& r) {
  // An IPI line continues the ICMS line of the same key, so the code and accounting value are
  // blanked instead of being shown twice.
  if (imposto == "IPI") {
    RepParam("pCodigo", " ");
    RepParam("pValorContabil", " ");
  } else {
    RepParam("pCodigo", codigo);
    RepParam("pValorContabil", FormatarValor(r.ValorContabil));
  }
  RepParam("pDescricao", descricao);
  RepParam("pImposto", imposto);
  RepParam("pBaseCalculo", FormatarValor(r.BaseImposto));
  RepParam("pValorImposto", FormatarValor(r.ValorImposto));
  RepParam("pIsentas", FormatarValor(r.IsentasImposto));
  RepParam("pOutras", FormatarValor(r.OutrasImposto));
  // Outside continuous mode, section 19 is printed first once section 16 no longer fits.
  if (!Rep()->CanPrintSection(16) && !Continuo()) RepPrintSection(19);
  RepPrintSection(18);
}

void TEntryExitBook::ImprimirTituloResumo(const String& texto) {
  // A blank text is only a spacer: it is dropped in continuous mode or when section 16 does not
  // fit. A real title is printed regardless.
  if (Trim(texto).empty() && (!Rep()->CanPrintSection(16) || Continuo())) return;
  for (const char* nome : kResumo) RepParam(nome, " ");
  RepParam("pDescricao", texto);
  RepPrintSection(18);
}

// The ICMS amounts decide whether anything is printed; the IPI line appears only beneath an ICMS
// one. FControle is set even when the amounts are zero, so a suppressed subtotal still counts as
// handled.
void TEntryExitBook::ImprimirSubtotal(const TRecTotalResumo& icms, const TRecTotalResumo& ipi, const String& titulo,
                                      bool linhaAposTitulo) {
  if (SubtotalTemValor(icms)) {
    ImprimirTituloResumo(" ");
    ImprimirLinhaResumo(" ", titulo, "ICMS", icms);
    if (SubtotalTemValor(ipi)) ImprimirLinhaResumo(" ", " ", "IPI", ipi);
    if (linhaAposTitulo) ImprimirTituloResumo(" ");
  }
  FControle = true;
}

// Control break over rows sorted by code and tax type: g gathers rows sharing a key such as
// "1102-1", and the line is printed once the cursor has moved to another key or the end.
void TEntryExitBook::ImprimirResumoCFOP() {
  if (!FTotalCFOP) return;
  auto* t = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsTotalCFOP"));
  if (!t) return;
  FiltrarPeriodo(t);
  // Returning before the page break means a sub-period without totals gets no summary page.
  if (t->IsEmpty()) return;
  auto* cfops = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsCFOP"));
  // FindKey searches the current index, so this order must be set before the lookups below.
  // Without the table, descriptions stay blank.
  if (cfops) cfops->SetIndexFieldNames("CodigoCFOP");
  FTipoCabecalho = 2;
  if (!Continuo()) RepEndOfPage(true);

  TRecTotalResumo g, icms[3], ipi[3], totalIcms, totalIpi;
  FControle = false;
  t->SetIndexFieldNames("CodigoCFOP;TipoImposto");
  TField* fTipo = t->FieldByName("TipoImposto");
  TField* fCodigo = t->FieldByName("CodigoCFOP");
  TField* fOrigem = t->FieldByName("Origem");
  auto chave = [&] { return Trim(fCodigo->AsString()) + "-" + fTipo->AsString(); };
  t->First();
  while (!t->Eof()) {
    // The fields follow the cursor, so the finished row's type, code and origin are copied before
    // Next.
    const int tipo = fTipo->AsInteger();
    const String codigo = Trim(fCodigo->AsString());
    const String origem = Trim(fOrigem->AsString());
    const String chaveGrupo = chave();
    CalcularTotal(g, LerValores(t));
    t->Next();
    const bool fimCursor = t->Eof();
    if (fimCursor || chave() != chaveGrupo) {
      const int grupo = Grupo(codigo);
      if (tipo == kICMS) {
        String descricao = " ";
        if (cfops && cfops->FindKey({StrToIntDef(codigo, 0)})) descricao = cfops->FieldByName("DescrCFOP")->AsString();
        ImprimirLinhaResumo(Nfissfuncoes_u::FormatarCFOP(codigo), descricao, "ICMS", g);
        if (grupo >= 0) CalcularTotal(icms[grupo], g);
        CalcularTotal(totalIcms, g);
      } else if (tipo == kIPI) {
        ImprimirLinhaResumo(Nfissfuncoes_u::FormatarCFOP(codigo), " ", "IPI", g);
        if (grupo >= 0) CalcularTotal(ipi[grupo], g);
        CalcularTotal(totalIpi, g);
      }
      const String palavra = origem == "A" ? "Entradas" : "Saídas";
      const String proximo = Trim(fCodigo->AsString());
      // A change of first digit closes the group: 1949 followed by 2102 prints the in-state
      // entries subtotal. The end of the cursor is tested first, since no next row exists then,
      // and the empty test guards proximo[0]. A group of 0 or more implies codigo is not empty.
      if (grupo >= 0 && (fimCursor || proximo.empty() || proximo[0] != codigo[0])) {
        static const char* const kOnde[] = {" no Estado", " nos Outros Estados", " no Exterior"};
        ImprimirSubtotal(icms[grupo], ipi[grupo], "*** Subtotal de " + palavra + kOnde[grupo], true);
      }
      IniciarTotal(g);
    }
    // Entries and exits keep subtotals of their own.
    if (!fimCursor && Trim(fOrigem->AsString()) != origem)
      for (int i = 0; i < 3; ++i) {
        IniciarTotal(icms[i]);
        IniciarTotal(ipi[i]);
      }
  }
  if (!FControle) {
    ImprimirSubtotal(icms[0], ipi[0], "*** Subtotal no Estado", false);
    ImprimirSubtotal(icms[1], ipi[1], "*** Subtotal nos Outros Estados", false);
    ImprimirSubtotal(icms[2], ipi[2], "*** Subtotal Exterior", false);
  }
  ImprimirSubtotal(totalIcms, totalIpi, "Total do Período de Entradas e Saídas", false);
  ImprimirSeCouber(19);
}

// Same read-ahead grouping as the CFOP summary, but sorted by origin first so that entries and
// exits form two titled blocks, without subtotals.
void TEntryExitBook::ImprimirResumoEstado() {
  if (!FTotalEstado) return;
  auto* t = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsTotalEstado"));
  if (!t) return;
  FiltrarPeriodo(t);
  if (t->IsEmpty()) return;
  auto* estados = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsEstado"));
  if (estados) estados->SetIndexFieldNames("SiglaEstado");
  if (!Continuo()) RepEndOfPage(true);
  FTipoCabecalho = 2;

  TRecTotalResumo g;
  t->SetIndexFieldNames("Origem;SiglaEstado;TipoImposto");
  TField* fTipo = t->FieldByName("TipoImposto");
  TField* fUF = t->FieldByName("SiglaEstado");
  TField* fOrigem = t->FieldByName("Origem");
  auto titulo = [&] { return Trim(fOrigem->AsString()) == "A" ? String("ENTRADAS") : String("SAÍDAS"); };
  auto chave = [&] { return Trim(fUF->AsString()) + "-" + fTipo->AsString(); };
  t->First();
  // The cursor must already be on the first row, because titulo reads its origin.
  ImprimirTituloResumo(titulo());
  while (!t->Eof()) {
    const int tipo = fTipo->AsInteger();
    const String uf = Trim(fUF->AsString());
    const String origem = Trim(fOrigem->AsString());
    const String chaveGrupo = chave();
    CalcularTotal(g, LerValores(t));
    t->Next();
    // The key holds only state and tax type, so origin is compared separately. If entries end with
    // SP and exits begin with SP, both keys are "SP-1" and the two sides would otherwise merge.
    const bool outraOrigem = !t->Eof() && Trim(fOrigem->AsString()) != origem;
    if (!t->Eof() && !outraOrigem && chave() == chaveGrupo) continue;
    String nome = " ";
    if (estados && estados->FindKey({uf})) nome = estados->FieldByName("NomeEstado")->AsString();
    if (tipo == kICMS)
      ImprimirLinhaResumo(uf, nome, "ICMS", g);
    else if (tipo == kIPI)
      ImprimirLinhaResumo(" ", " ", "IPI", g);
    // The cursor already stands on the first row of the other origin, so titulo gives the heading
    // of the block about to start.
    if (outraOrigem) {
      ImprimirTituloResumo(" ");
      ImprimirTituloResumo(titulo());
    }
    IniciarTotal(g);
  }
  ImprimirSeCouber(19);
}

}  // namespace EntryExitBook
