// The ICMS blocks of SP, PA, PB, PE, AP and AL, each printing its state module's cursors in a layout of its own:
// SP with a classification column, PA with the four-column annex of its declaration, PB with titled groups and
// its state debits, PE with the module of the state's assessment model, AP with three listings and AL with the
// regime in the title and indented groups.
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/fiscal/Nutilicmspe_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Layout.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

namespace {

// Labels whose place, size, visibility and caption a block changes, put back when the block ends.
class LabelsGuardados {
 public:
  // Takes a snapshot of the labels' state, so it must be built before the block changes them. The
  // label pointers are borrowed from the report, which has to outlive this object.
  LabelsGuardados(TnrwReport* rep, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes) {
      TnpqLabel* l = rep->LabelByName(n);
      FGuardados.push_back({l, l->Left(), l->Width(), l->Visible(), l->Caption()});
    }
  }
  // Runs on every way out of the block, early returns and exceptions included.
  ~LabelsGuardados() {
    for (const Guardado& g : FGuardados) {
      g.Label->SetLeft(g.Left);
      g.Label->SetWidth(g.Width);
      g.Label->SetVisible(g.Visivel);
      g.Label->SetCaption(g.Legenda);
    }
  }

 private:
  struct Guardado {
    TnpqLabel* Label;
    int Left, Width;
    bool Visivel;
    String Legenda;
  };
  std::vector<Guardado> FGuardados;
};

}  // namespace

// --- SP ---

void TMonthlyClosingMap::ImprimirICMSSP() {
  // The module runs first and its cursor is tested before anything is printed, so an empty result
  // leaves no title behind.
  if (!EstadoDoBloco("SP")) return;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSSP, "TnFisDPGerarICMSSP");
  TnClientDataSet* c = Resultado(m, "cdsProp");
  c->First();
  if (c->IsEmpty()) return;
  RepParam("RSubTitulo", "APURAÇÃO DO ICMS / SP");
  RepPrintSection(10);
  // The column titles are a heading section of their own, so that a page the rows run on to repeats them.
  FDetalheCabecalho = 44;
  RepPrintSection(44);
  // Prints one row through section 29. R3 is set to empty for each row, which keeps the third
  // column blank between the description and the value.
  auto linha = [&](const String& r1, const String& r2, const String& r4) {
    RepParam("R1", r1);
    RepParam("R2", r2);
    RepParam("R3", "");
    RepParam("R4", r4);
    RepPrintSection(29);
  };
  TField* codigo = c->FieldByName("CodigoOperacao");
  TField* descricao = c->FieldByName("Descricao");
  TField* valor = c->FieldByName("Valor");
  // TipoRegistro 1 marks a row whose value column stays blank whatever Valor holds. Rows of other
  // types print their value even when it is zero.
  TField* tipo = c->FieldByName("TipoRegistro");
  for (; !c->Eof(); c->Next())
    linha(codigo->AsString(), descricao->AsString(), tipo->AsInteger() == 1 ? String() : Valor(valor->AsFloat()));
  RepPrintSection(9);
}

// --- PA ---

void TMonthlyClosingMap::ImprimirICMSPA() {
  // Prints three lists and then the annex. The subtitle and the heading section are set before the
  // period check, so they change for a PA establishment even when no period was assessed.
  if (FSiglaEstadoEstab != "PA") return;
  RepParam("RSubTitulo", "");
  FDetalheCabecalho = 10;
  if (!ExistePeriodoApurado(1)) return;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSPA, "TnFisDPGerarDIEF");
  // With a minimum of 2, a list that printed a single line gets no closing section 9, while one
  // with two lines does.
  const CamposLista pa{.Descricao = "Descr", .MinimoParaFechar = 2};
  ImprimirListaModulo(m, "cdsQ18", "Débitos do Imposto", pa);
  ImprimirListaModulo(m, "cdsQ19", "Créditos do Imposto", pa);
  ImprimirListaModulo(m, "cdsQ20", "Apuração do ICMS", pa);

  // The annex's four columns take the place of the description's right end; put back afterwards.
  TnClientDataSet* c = Resultado(m, "cdsAnexoIII");
  c->First();
  // An annex without rows ends the method here, before a label is read or moved.
  if (c->IsEmpty()) return;
  TnpqLabel* e76 = Rep()->LabelByName("Etiqueta76");
  TnpqLabel* e139 = Rep()->LabelByName("Etiqueta139");
  TnpqLabel* e75 = Rep()->LabelByName("Etiqueta75");
  const int left76 = e76->Left(), left75 = e75->Left(), width75 = e75->Width();
  struct Voltar {
    TnpqLabel *e76, *e139, *e75;
    int left76, left75, width75;
    // The restore sits in a destructor so that the labels also return to their places when
    // printing throws.
    ~Voltar() {
      e76->SetLeft(left76);
      e139->SetLeft(left76);
      e75->SetLeft(left75);
      e75->SetWidth(width75);
    }
  } voltar{e76, e139, e75, left76, left75, width75};
  int linhas = 0;
  for (; !c->Eof(); c->Next()) {
    // ValorICMS alone decides whether a row prints: one with zero ICMS is dropped even if its
    // compensation or total is not zero.
    if (c->FieldByName("ValorICMS")->AsFloat() == 0) continue;
    // The post-increment is zero for the first row kept, so the captions, the label moves and the
    // heading happen once, and not at all when the rows are all dropped.
    if (linhas++ == 0) {
      RepParam("C1", "Descrição");
      RepParam("C2", "ICMS");
      RepParam("C3", "Ressarcimento/Compensação");
      RepParam("C4", "Total");
      RepParam("RSubTitulo", AnsiUpperCase(String("Imposto Devido no Mês")));
      e76->SetLeft(402);
      e139->SetLeft(402);
      e75->SetWidth(192);
      // Starting at 486 with a width of 192, the label ends at 678.
      e75->SetLeft(486);
      RepPrintSection(10);
      RepPrintSection(16);
      RepParam("RSubTitulo", "");
      // The rows below fill R1, R3, R4 and R5 but never R2, so emptying it once keeps it blank for
      // the whole annex.
      RepParam("R2", "");
    }
    RepParam("R1", c->FieldByName("DescrImposto")->AsString());
    RepParam("R3", Valor(c->FieldByName("ValorICMS")->AsFloat()));
    RepParam("R4", Valor(c->FieldByName("ValorResComp")->AsFloat()));
    RepParam("R5", Valor(c->FieldByName("ValorTotal")->AsFloat()));
    RepPrintSection(17);
  }
  if (linhas > 0) RepPrintSection(9);
}

// --- PB ---

void TMonthlyClosingMap::ImprimirICMSPB() {
  // Prints the titled groups in a fixed order and then the state debits under a subtitle of their
  // own. The main title and the column heading come out before the cursors are examined, so they
  // appear even if the groups are empty.
  if (!EstadoDoBloco("PB")) return;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSPB, "TnFisDPGerarICMSPB");
  ImprimirTituloVazio();
  RepParam("RSubTitulo", "APURAÇÃO DO ICMS / PB");
  RepPrintSection(10);
  RepParam("RTexto", "Descrição");
  RepPrintSection(12);
  FDetalheCabecalho = 12;
  // The array order is the print order. A cursor added here must have the fields Descr and Valor,
  // which the loop reads from each group.
  const std::pair<const char*, const char*> grupos[] = {
      {"cdsCreditos", "CRÉDITOS DE ICMS"},
      {"cdsCreditosPresum", "CRÉDITOS PRESUMIDOS"},
      {"cdsChequeHabit", "CRÉDITOS PROG. DE GOVERNO - HABITAÇÃO"},
      {"cdsChequeEduc", "CRÉDITOS PROG. DE GOVERNO - EDUCAÇÃO"},
      {"cdsDebitos", "DÉBITOS DE ICMS"},
      {"cdsICMS", "APURAÇÃO DO ICMS"},
      {"cdsOutrasInf", "OUTRAS INFORMAÇÕES"},
      {"cdsInfSimples", "SIMPLES NACIONAL"}};
  for (const auto& [cursor, titulo] : grupos) {
    TnClientDataSet* c = Resultado(m, cursor);
    c->First();
    if (c->IsEmpty()) continue;
    // The group title is printed before the rows are filtered, so a group holding nothing but
    // recorded zeros still shows its title.
    RepParam("R1", titulo);
    RepParam("R2", "");
    RepPrintSection(13);
    TField* descricao = c->FieldByName("Descr");
    TField* valor = c->FieldByName("Valor");
    for (; !c->Eof(); c->Next()) {
      // A missing value prints as zero; a recorded zero is left out.
      if (!valor->IsNull() && valor->AsFloat() == 0) continue;
      RepParam("R1", descricao->AsString());
      RepParam("R2", Valor(valor->AsFloat()));
      RepPrintSection(13);
    }
    ImprimirTituloVazio();
  }

  TnClientDataSet* d = Resultado(m, "cdsDebitosEst");
  d->First();
  if (d->IsEmpty()) return;
  RepParam("RSubTitulo", "DÉBITOS ESTADUAIS");
  RepPrintSection(10);
  // Numbers the values by position: the first goes to R1, the sixth to R6. A blank column
  // therefore needs its own empty entry, or the values after it would shift one column left.
  auto linha = [&](std::initializer_list<String> valores) {
    int i = 1;
    for (const String& v : valores) RepParam("R" + IntToStr(i++), v);
    RepPrintSection(35);
  };
  linha({"Data Inicial", "Data Final", "Vencimento", "Código Imposto", "  ", "Valor Débito"});
  FDetalheCabecalho = 35;
  for (; !d->Eof(); d->Next())
    linha({d->FieldByName("DataInicial")->AsString(), d->FieldByName("DataFinal")->AsString(),
           d->FieldByName("DataVencimento")->AsString(), d->FieldByName("CodigoImposto")->AsString(), "",
           Valor(d->FieldByName("ValorDebito")->AsFloat())});
  RepPrintSection(9);
}

// --- PE ---

void TMonthlyClosingMap::EscolherModuloPE() {
  // The options must be set before GetTipoApuracao is called. The model's name is refreshed on
  // each call, whereas the module is created just once.
  TnUtilICMSPE* opcao = Nutilicmspe_u::ControleICMSPE();
  opcao->SetCodigoEmpresa(FCodigoEmpresa);
  opcao->SetCodigoEstab(FCodigoEstab);
  opcao->SetDataOpcao(FDataFinal);
  const int tipo = opcao->GetTipoApuracao();
  // Types 1 and 2 give a model name; another type leaves it empty, and the subtitle then ends
  // after its dash.
  FModeloPE = tipo == 1 ? "SEF I" : tipo == 2 ? "SEF II" : "";
  // The module of the first model found stays for the run.
  if (!FDMICMSPE && (tipo == 1 || tipo == 2))
    FDMICMSPE = CriarModulo(tipo == 1 ? "TnFisDPGerarICMSPE" : "TnFisDPGerarICMSPESEFII");
}

// The model is chosen first because the subtitle includes its name. Both happen before the period
// check, so the subtitle is set even when the block prints nothing.
void TMonthlyClosingMap::ImprimirICMSPE() {
  if (FSiglaEstadoEstab != "PE") return;
  EscolherModuloPE();
  RepParam("RSubTitulo", "IMPOSTOS ESTADUAIS - ICMS/PE  - " + FModeloPE);
  if (!ExistePeriodoApurado(1)) return;
  FDetalheCabecalho = 12;
  // Without an assessment model no module was ever chosen: the title alone says so.
  if (!FDMICMSPE) {
    RepPrintSection(10);
    return;
  }
  // The class name is empty because FDMICMSPE already holds the module picked by EscolherModuloPE.
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSPE, "");
  // This flag spans both cursors, while linhas restarts for each. If cdsApuracao has only zeros
  // and cdsObrigacoes has two amounts, the second cursor prints section 10 once, its own title
  // once, two rows and one closing section.
  bool subtituloPendente = true;
  for (const auto& [cursor, titulo] : {std::pair{"cdsApuracao", "Apuração"}, std::pair{"cdsObrigacoes", "Obrigação"}}) {
    TnClientDataSet* c = Resultado(m, cursor);
    TField* descricao = c->FieldByName("Descr");
    TField* valor = c->FieldByName("Valor");
    int linhas = 0;
    for (c->First(); !c->Eof(); c->Next()) {
      if (valor->AsFloat() == 0) continue;
      if (subtituloPendente) {
        RepPrintSection(10);
        subtituloPendente = false;
      }
      if (linhas++ == 0) {
        RepParam("RTexto", titulo);
        RepPrintSection(12);
      }
      RepParam("R1", descricao->AsString());
      RepParam("R2", Valor(valor->AsFloat()));
      RepPrintSection(13);
    }
    if (linhas > 0) RepPrintSection(9);
  }
  ImprimirDebitosEstaduais(m, "cdsDebitosEst", LayoutDebito::A);
}

// --- AP ---

void TMonthlyClosingMap::ImprimirICMSAP() {
  // The lists differ in the fields they read: the first takes its description from Descr, the
  // second uses the default fields, and the third takes its amount from ValNormal.
  if (FSiglaEstadoEstab != "AP") return;
  RepParam("RSubTitulo", "");
  FDetalheCabecalho = 10;
  if (!ExistePeriodoApurado(1)) return;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSAP, "TnFisdpGerarDIAP");
  ImprimirListaModulo(m, "cdsApuracao", "Entrada/Saída e Apuração - Apuração Normal/Estimativa", {.Descricao = "Descr"});
  ImprimirListaModulo(m, "cdsOutrosCred", "Entrada/Saída e Apuração - Outros Créditos");
  ImprimirListaModulo(m, "cdsRecolhimento", "Recolhimento", {.Descricao = "Descr", .Valor = "ValNormal"});
}

// --- AL ---

void TMonthlyClosingMap::ImprimirICMSAL() {
  if (!OpcaoICMSDoEstado("AL") || !ExistePeriodoApurado(1)) return;
  const String regime = "IMPOSTOS ESTADUAIS - ICMS/AL - REGIME " + AnsiUpperCase(RegimeOpcao());
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSAL, "TnFisDPGerarDACAL");
  // Both flags live outside the loops, so the regime title and the receipt headings are printed
  // once for the block, by whichever cursor first has a row.
  bool regimePendente = true, titulosReceitaPendentes = true;
  RepParam("RTexto", "");
  // A page the block runs on to repeats its title over a blank heading: the value column's caption is blank in
  // this block only.
  FDetalheCabecalho = 12;
  LabelsGuardados guardados(Rep(), {"etiqueta22"});
  // The guard above must already exist at this point, since it has to store the caption before it
  // is blanked.
  Rep()->SetObjCaption("etiqueta22", "");
  auto titulo = [&]() {
    RepParam("RSubTitulo", regime);
    RepPrintSection(10);
  };
  auto linha = [&](const String& r1, const String& r2) {
    RepParam("R1", r1);
    RepParam("R2", r2);
    RepPrintSection(13);
  };

  for (const auto& [cursor, grupo] : {std::pair{"cdsQVIPI", "Débito do Imposto"},
                                      std::pair{"cdsQVIPII", "Crédito do Imposto"},
                                      std::pair{"cdsQVIPIII", "Apuração do Saldo"}}) {
    TnClientDataSet* c = Resultado(m, cursor);
    TField* descricao = c->FieldByName("Descr");
    TField* valor = c->FieldByName("Valor");
    bool primeira = true;
    for (c->First(); !c->Eof(); c->Next()) {
      // If cdsQVIPI is empty and cdsQVIPII has two rows, the second cursor prints the regime
      // title, the column heading, its group line and then its two rows. An empty cursor prints
      // nothing.
      if (primeira) {
        if (regimePendente) {
          titulo();
          linha("Descrição", "Valor");
        }
        linha(String("   ") + grupo, "");
        regimePendente = false;
        primeira = false;
      }
      // Zero amounts stay in these groups, and the value is the field's own text, not the output
      // of Valor used for the receipts below.
      linha("       " + descricao->AsString(), valor->AsString());
    }
  }

  for (const auto& [cursor, grupo] :
       {std::pair{"cdsQIXPI", "Obrigações Fiscais Apuradas"}, std::pair{"cdsQIXPII", "Obrigações Fiscais Pagas"}}) {
    TnClientDataSet* c = Resultado(m, cursor);
    TField* receita = c->FieldByName("Receita");
    TField* valor = c->FieldByName("Valor");
    bool primeira = true;
    for (c->First(); !c->Eof(); c->Next()) {
      // The room check comes before the titles and the row, so when the page is ended the heading
      // lines go to the new page together with the row they introduce. A continuous report skips
      // it.
      if (!Rep()->CSLContinuo() && !Rep()->CanPrintSection(11)) RepEndOfPage(true);
      // Still pending only when the three groups above had no rows; otherwise the regime title is
      // already out.
      if (regimePendente) titulo();
      if (titulosReceitaPendentes) {
        if (!Rep()->CSLContinuo()) {
          RepParam("RSubTitulo", "");
          RepPrintSection(10);
        }
        linha("Código Receita", "Valor");
        titulosReceitaPendentes = false;
      }
      if (primeira) {
        linha(String("   ") + grupo, "");
        primeira = false;
      }
      regimePendente = false;
      // A zero amount keeps its receipt code line and leaves the value blank.
      linha("       " + receita->AsString(), valor->AsFloat() == 0 ? String() : Valor(valor->AsFloat()));
    }
  }
}
