// The ICMS block of RO: the assessment lines of the RO module, then its stock, complementary information and
// anticipated credit tables, for which the block moves and widens layout labels and puts them back afterwards.
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Layout.h"
#include "host/report/Report.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

namespace {

// A label's geometry in layout units; -1 leaves that measure as it is.
struct Geometria {
  const char* Rotulo;
  int Left, Width;
};

// The stock table's columns and the geometry they go back to (the layout's own, whose columns are wide enough for
// the PIS/COFINS captions that share these sections). The first column is two units wider than the old layout had
// it, so that its caption "Data Inicial" fits the grid; the fourth moves left beside the third.
const Geometria kEstoque[] = {{"Etiqueta93", 100, 100},  {"Etiqueta92", 150, 200}, {"Etiqueta90", 530, 100},
                              {"Etiqueta138", 585, 200}, {"Etiqueta91", 450, 70},  {"Etiqueta142", -1, 72}};
const Geometria kDepoisEstoque[] = {{"Etiqueta93", 312, 132},  {"Etiqueta92", 450, 132}, {"Etiqueta90", 726, 132},
                                    {"Etiqueta138", 864, 132}, {"Etiqueta91", 588, 132}, {"Etiqueta142", -1, 300}};

void Posicionar(TnrwReport* rep, const Geometria (&rotulos)[6]) {
  for (const Geometria& g : rotulos) {
    TnpqLabel* l = rep->LabelByName(g.Rotulo);
    if (g.Left >= 0) l->SetLeft(g.Left);
    if (g.Width >= 0) l->SetWidth(g.Width);
  }
}

}  // namespace

void TMonthlyClosingMap::ImprimirICMSRO() {
  if (!EstadoDoBloco("RO")) return;
  FDetalheCabecalho = 12;
  TnDMPowerParam& m = ExecutarModuloEstado(FDMICMSRO, "TnFisDPGerarICMSRO");
  ImprimirListaModulo(m, "cdsApuracao", "Apuração do Imposto");
  ImprimirEstoqueRO();
  ImprimirInfComplementaresRO();
  ImprimirCreditoAntecipadoRO();
}

void TMonthlyClosingMap::ImprimirEstoqueRO() {
  TnClientDataSet* c = Resultado(*FDMICMSRO, "cdsEstoque");
  if (c->IsEmpty()) return;
  {
    struct Repor {
      TnrwReport* rep;
      ~Repor() { Posicionar(rep, kDepoisEstoque); }
    } repor{Rep()};
    Posicionar(Rep(), kEstoque);
    LimparParametros();
    RepParam("RSubTitulo", "ESTOQUE/INVENTÁRIO");
    const char* const titulos[] = {"Data Inicial", "Valor Ini. Trib.", "Valor Ini. Outras/Isentas",
                                   "Data Final",   "Valor Fin. Trib.", "Valor Fin. Outras/Isentas"};
    for (int i = 0; i < 6; ++i) RepParam("R" + IntToStr(i + 1), titulos[i]);
    RepPrintSection(10);
    RepPrintSection(23);
    RepParam("RSubTitulo", "");
    for (c->First(); !c->Eof(); c->Next()) {
      RepParam("R1", c->FieldByName("DATAINVINICIAL")->AsString());
      RepParam("R2", Valor(c->FieldByName("VLRINICIALTRIBUTAR")->AsFloat()));
      RepParam("R3", Valor(c->FieldByName("VLRINICIALOUTRASISENTAS")->AsFloat()));
      RepParam("R4", c->FieldByName("DATAINVFINAL")->AsString());
      RepParam("R5", Valor(c->FieldByName("VLRFINALTRIBUTAR")->AsFloat()));
      RepParam("R6", Valor(c->FieldByName("VLRFINALOUTRASISENTAS")->AsFloat()));
      RepPrintSection(23);
    }
  }
  RepPrintSection(9);
}

void TMonthlyClosingMap::ImprimirInfComplementaresRO() {
  TnClientDataSet* c = Resultado(*FDMICMSRO, "cdsInfCompl");
  if (c->IsEmpty()) return;
  {
    // The receipt column widens for this listing: its heading label and, on this layout's grid, the line's label
    // too, which must hold the caption "Receita".
    TnpqLabel* titulo = Rep()->LabelByName("Etiqueta4");
    TnpqLabel* receita = Rep()->LabelByName("Etiqueta136");
    struct Repor {
      TnpqLabel *titulo, *receita;
      int largura;
      ~Repor() {
        titulo->SetWidth(24);
        receita->SetWidth(largura);
      }
    } repor{titulo, receita, receita->Width()};
    titulo->SetWidth(35);
    receita->SetWidth(42);
    LimparParametros();
    RepParam("RSubTitulo", "INFORMAÇÕES COMPLEMENTARES");
    const char* const titulos[] = {"Operação", "Receita", "Valor Total", "Incentivo Fiscal", "Débito ICMS"};
    for (int i = 0; i < 5; ++i) RepParam("R" + IntToStr(i + 1), titulos[i]);
    RepPrintSection(10);
    RepPrintSection(17);
    RepParam("RSubTitulo", "");
    for (c->First(); !c->Eof(); c->Next()) {
      RepParam("R1", c->FieldByName("OPERACAO")->AsString() + " - " + c->FieldByName("DESCRICAO")->AsString());
      RepParam("R2", c->FieldByName("RECEITA")->AsString());
      RepParam("R3", Valor(c->FieldByName("VALOR")->AsFloat()));
      RepParam("R4", Valor(c->FieldByName("INCENTFIS")->AsFloat()));
      RepParam("R5", Valor(c->FieldByName("DEBITOICMS")->AsFloat()));
      RepPrintSection(17);
    }
  }
  RepPrintSection(9);
}

void TMonthlyClosingMap::ImprimirCreditoAntecipadoRO() {
  TnClientDataSet* c = Resultado(*FDMICMSRO, "cdsCredFisAnt");
  if (c->IsEmpty()) return;
  LimparParametros();
  RepParam("RSubTitulo", "CRÉDITO FISCAL ANTECIPADO");
  RepParam("R1", "Operação");
  RepParam("R2", "Documento");
  RepParam("R4", "Parcela");
  RepParam("R3", "Valor Doc.");
  RepPrintSection(10);
  RepPrintSection(43);
  RepParam("RSubTitulo", "");
  for (c->First(); !c->Eof(); c->Next()) {
    RepParam("R1", c->FieldByName("operacao")->AsString() + " - " + c->FieldByName("Descricao")->AsString());
    RepParam("R2", c->FieldByName("documento")->AsString());
    // An instalment kept as "1/3" prints as it stands; a number with two digits.
    const String parcela = c->FieldByName("parcela")->AsString();
    const int numero = StrToIntDef(Trim(parcela), -1);
    RepParam("R4", numero >= 0 ? FormatFloat("00", numero) : parcela);
    RepParam("R3", Valor(c->FieldByName("Valor")->AsFloat()));
    RepPrintSection(43);
  }
  RepPrintSection(9);
}
