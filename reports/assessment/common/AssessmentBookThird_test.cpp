// The third-generation books' period without a database, over module cursors given in memory: the movement walk
// (line and group steps, the subtotals, the rows that are no lines, a code that starts with no digit), where the
// exits start, the quadros' title blocks around page ends, and the empty quadro line at the foot of a full page.
#include "reports/assessment/common/AssessmentBookThird.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/report/Report.h"
#include "host/report/Sink.h"

using namespace assessment;

namespace {

// The sections of the PE and GO layouts, one line each but the page header.
const char* const kLayout = R"({
 "name": "ThirdBookProbe", "page": {"portrait": {"lines": %LINES%, "columns": 136}},
 "sections": [{"number": 1, "height": 2}, {"number": 8, "height": 1}, {"number": 9, "height": 1},
              {"number": 10, "height": 1}, {"number": 11, "height": 1}, {"number": 12, "height": 1},
              {"number": 15, "height": 3}, {"number": 17, "height": 1}, {"number": 18, "height": 1},
              {"number": 20, "height": 1}],
 "labels": [
  {"name": "etiDuasPassagens", "section": 1, "col": 0, "width": 1, "caption": "", "visible": false},
  {"name": "pTipoMovimento", "section": 8, "col": 0, "width": 40},
  {"name": "pCodigoCFOP", "section": 9, "col": 0, "width": 9},
  {"name": "pDescrCFOP", "section": 9, "col": 10, "width": 36},
  {"name": "pContaCtb", "section": 9, "col": 47, "width": 12},
  {"name": "pValorContabil", "section": 9, "col": 60, "width": 14},
  {"name": "pTipoResumo", "section": 10, "col": 0, "width": 40},
  {"name": "pTexto", "section": 11, "col": 0, "width": 93},
  {"name": "pValor", "section": 11, "col": 100, "width": 20}]})";

struct Linha {
  const char* Cfop;
  double Contabil;
  int Tipo = 0;
};

std::unique_ptr<TnClientDataSet> Movimento(const std::vector<Linha>& linhas, bool entradas) {
  auto ds = std::make_unique<TnClientDataSetMem>();
  ds->FieldDefs().Add("CFOP", ftString, 12);
  ds->FieldDefs().Add("Natureza", ftString, 40);
  for (const char* c :
       {"ValorContabil", "BaseCalculo", entradas ? "ICMSCreditado" : "ICMSDebitado", "Isentas", "Outras"})
    ds->FieldDefs().Add(c, ftFloat);
  ds->FieldDefs().Add("TipoReg", ftInteger);
  ds->CreateDataSet();
  for (const Linha& l : linhas) {
    ds->Append();
    ds->Fields(0)->SetAsString(l.Cfop);
    ds->Fields(1)->SetAsString(String("Natureza ") + l.Cfop);
    ds->Fields(2)->SetAsFloat(l.Contabil);
    for (int i = 3; i < 7; ++i) ds->Fields(i)->SetAsFloat(0);
    ds->Fields(7)->SetAsInteger(l.Tipo);
    ds->Post();
  }
  return ds;
}

std::unique_ptr<TnClientDataSet> Quadro(int linhas) {
  auto ds = std::make_unique<TnClientDataSetMem>();
  ds->FieldDefs().Add("Descr", ftString, 40);
  ds->FieldDefs().Add("Valor", ftFloat);
  ds->CreateDataSet();
  for (int i = 1; i <= linhas; ++i) {
    ds->Append();
    ds->Fields(0)->SetAsString("Linha " + IntToStr(i));
    ds->Fields(1)->SetAsFloat(i);
    ds->Post();
  }
  return ds;
}

// A book of either kind: PE's (a line per row, the exits after a page end even without entries) or GO's (a line
// per four-digit code, dots removed). Its steps are recorded; it prints its movement and then its balances.
struct Caso {
  std::vector<Linha> Entradas = {}, Saidas = {};
  bool GO = false;
  int ImpMovimento = 0;
  int LinhasQuadro = 0;  // rows of the balance quadro
  int LinhasPagina = 66;
  bool Grafico = false;
  int LinhasAntes = 0;  // quadro lines printed before the movement (left in pTexto and pValor)
};

const LivroTerceiro& Livro(bool go) {
  static const LivroTerceiro pe = {.Provedor = ProvedorTerceiro(""),
                                   .ColunaDescricao = "Descr",
                                   .SecEspacoBanda = 18,
                                   .QuebraSaidasSempre = true,
                                   .ChaveSemPonto = false};
  static const LivroTerceiro gov = [] {
    LivroTerceiro l = pe;
    l.SecEspacoBanda = 9;
    l.QuebraSaidasSempre = false;
    l.ChaveSemPonto = true;
    return l;
  }();
  return go ? gov : pe;
}

class Probe : public TAssessmentBookThird {
 public:
  Probe(TnrwReport* rep, const Caso& c)
      : TAssessmentBookThird(rep, Perfil(c.GO ? "GO" : "PE"), Livro(c.GO)),
        FCaso(c),
        FEnt(Movimento(c.Entradas, true)),
        FSai(Movimento(c.Saidas, false)),
        FQuadro(Quadro(c.LinhasQuadro)) {}
  ~Probe() override { FEntradas = FSaidas = cdsApuracao = nullptr; }
  void ImprimirInterno() override {
    FKit.FModeloImpressao = FCaso.Grafico ? 1 : 0;
    InstalarEventos();
    FTipoCabecalho = chNenhum;
    FEntradas = FEnt.get();
    FSaidas = FSai.get();
    cdsApuracao = FQuadro.get();
    FImpMovimento = FCaso.ImpMovimento;
    for (int i = 0; i < FCaso.LinhasAntes; ++i) {
      RepParam("pTexto", "Antes");
      RepParam("pValor", "9,99");
      RepPrintSection(11);
    }
    FTipoCabecalho = chMovimento;
    if (!FEntradas->IsEmpty()) ListarEntradas();
    if (!FSaidas->IsEmpty()) ListarSaidas();
    ImprimirApuracao();
    FEntradas = FSaidas = cdsApuracao = nullptr;
    RemoverEventos();
  }
  void ImprimirApuracao() override { ImprimirQuadro(cdsApuracao, "Apuração dos Saldos"); }
  void ImprimirDebitoCredito(TnClientDataSet*, int) override {}
  void ImprimirDebitosEstaduais() override {}
  void ValoresLado(bool) override {}
  void LinhaMovimento(const String& cfop, const String&) override {
    if (!FCaso.GO) ImprimirBanda(cfop, "", FDetalhe);
  }
  void GrupoMovimento(const String& chave, bool fim) override {
    if (!FCaso.GO || !fim) return;
    ImprimirBanda(chave, "", FTotalCFOP);
    IniciarTotal(FTotalCFOP);
  }

 private:
  const Caso& FCaso;
  std::unique_ptr<TnClientDataSet> FEnt, FSai, FQuadro;
};

// What printed, page by page: "|" at a page start, the section numbers but the page header's, with the band's
// code and amount (9), the title (10) and the line (11).
String Imprimir(const Caso& c) {
  String layout = kLayout;
  layout.replace(layout.find("%LINES%"), 7, IntToStr(c.LinhasPagina));
  TnrwReport rep;
  rep.SetLayout(ReportLayout::Parse(layout, "probe"));
  RecorderSink rec;
  rep.SetSink(&rec);
  Probe book(&rep, c);
  rep.PrintReport(book);
  String out;
  for (const RecordedEvent& s : rec.Sections()) {
    if (s.Number == 1) {
      out += "|";
      continue;
    }
    out += " " + IntToStr(s.Number);
    if (s.Number == 9) out += ":" + s.Value("pCodigoCFOP") + "=" + s.Value("pValorContabil");
    if (s.Number == 10) out += ":" + s.Value("pTipoResumo");
    if (s.Number == 11 && !c.LinhasQuadro) out += ":" + s.Value("pTexto") + "=" + s.Value("pValor");
  }
  return out;
}

}  // namespace

// Lines and totals: a row per line (PE) or per four-digit code (GO); a group's subtotal only above zero; rows
// of type 1 among the entries are no lines and never split a group; an exit of CFOP 0 is left out.
TEST(ThirdBooks, MovementWalk) {
  struct {
    const char* Nome;
    Caso Dados;
    String Impresso;
  } casos[] = {
      {"a code that starts with no digit is in no subtotal, only in the grand total",
       {.Saidas = {{"5102", 20}, {"X102", 10}}},
       "| 8 12 9:5102=20,00 9:***=20,00 9:X102=10,00 9:***=30,00"},
      {"a group summing to zero prints no subtotal; the next group's does",
       {.Saidas = {{"5102", 10}, {"5405", -10}, {"6102", 30}}},
       "| 8 12 9:5102=10,00 9:5405=-10,00 9:6102=30,00 9:***=30,00 9:***=30,00"},
      {"the module's subtotal rows neither print nor close a group",
       {.Entradas = {{"1102", 10}, {"1000", 10, 1}, {"1403", 5}, {"1000", 5, 1}, {"2102", 7}, {"2000", 7, 1}}},
       "| 8 12 9:1102=10,00 9:1403=5,00 9:***=15,00 9:2102=7,00 9:***=7,00 9:***=22,00"},
      {"GO: \"1.102\" and \"1102\" are one line; a four-digit line of zero prints",
       {.Entradas = {{"1.102", 10}, {"1102", 5}, {"1.403", 0}, {"2.102", 3}}, .GO = true},
       "| 8 12 9:1102=15,00 9:1403=0,00 9:***=15,00 9:2102=3,00 9:***=3,00 9:***=18,00"},
      {"an exit of CFOP 0 is filtered out",
       {.Saidas = {{"0", 99}, {"5102", 1}}},
       "| 8 12 9:5102=1,00 9:***=1,00 9:***=1,00"},
  };
  for (const auto& c : casos) EXPECT_EQ(Imprimir(c.Dados), c.Impresso) << c.Nome;
}

// Where the exits start on a page begun: each side on its own pages (PE after a rule even without entries, GO
// only after entries), or in place under the entries (a blank line first in the text model). On a page not yet
// begun the page header brings their heading.
TEST(ThirdBooks, WhereTheExitsStart) {
  const std::vector<Linha> saidas = {{"5102", 1}};
  const String linhas = " 9:5102=1,00 9:***=1,00 9:***=1,00";
  struct {
    const char* Nome;
    Caso Dados;
    String Impresso;
  } casos[] = {
      {"PE, separate pages, no entries: a rule and a new page",
       {.Saidas = saidas, .ImpMovimento = 1, .LinhasAntes = 1},
       "| 11:Antes=9,99 12| 8 12" + linhas},
      {"GO, separate pages, no entries: no break",
       {.Saidas = saidas, .GO = true, .ImpMovimento = 1, .LinhasAntes = 1},
       "| 11:Antes=9,99" + linhas},
      {"same pages, text model: 20, then the heading and its rule",
       {.Saidas = saidas, .ImpMovimento = 2, .LinhasAntes = 1},
       "| 11:Antes=9,99 20 8 12" + linhas},
      {"same pages, graphic model: the heading and its rule",
       {.Saidas = saidas, .ImpMovimento = 2, .Grafico = true, .LinhasAntes = 1},
       "| 11:Antes=9,99 8 12" + linhas},
      {"same pages, on a page not begun: the page header's heading only",
       {.Saidas = saidas, .ImpMovimento = 2},
       "| 8 12" + linhas},
  };
  for (const auto& c : casos) EXPECT_EQ(Imprimir(c.Dados), c.Impresso) << c.Nome;
}

// Pages of 2 header lines and 8 body lines. A quadro's title, rule and column heads print once; a page that ends
// inside the quadro closes with a rule and the next repeats the title and rule; a quadro whose title block does
// not fit goes whole to the next page. A band that no longer fits leaves an empty quadro line at the foot.
TEST(ThirdBooks, PageEndsAroundQuadrosAndBands) {
  Caso quadro{.LinhasQuadro = 9, .LinhasPagina = 10};
  EXPECT_EQ(Imprimir(quadro),
            "| 10:Apuração dos Saldos 12 11 11 11 11 11 12| 10:Apuração dos Saldos 12 11 11 11 11 11 12");
  Caso tarde{.LinhasQuadro = 1, .LinhasPagina = 10, .LinhasAntes = 6};
  EXPECT_EQ(Imprimir(tarde), "| 11 11 11 11 11 11| 10:Apuração dos Saldos 12 11 11 12");
  Caso banda{.Saidas = {{"5102", 1}}, .GO = true, .ImpMovimento = 1, .LinhasPagina = 10, .LinhasAntes = 7};
  String antes;
  for (int i = 0; i < 7; ++i) antes += " 11:Antes=9,99";
  EXPECT_EQ(Imprimir(banda), "|" + antes + " 11:=| 8 12 9:5102=1,00 9:***=1,00 9:***=1,00");
}
