// The range run: checks, providers per class given the range once, the matrix and the monthly sheets, and the
// column headings under every page header.
#include "reports/statements/common/RangeStatement.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace statements {

namespace {

// Prints each establishment of the main data set over a range of months inside one year, either as
// a matrix of up to four values per line or as one sheet per month. Provider modules are created
// once per class, given the range then, and executed again for each row with its company and
// establishment. FMeses holds the month columns in use and is shared by the row printers and by
// DoAfterSection, which rebuilds the column headings from it after each section 1.
constexpr int kCabecalho = 9, kLinhaMatriz = 10, kLinhaFicha = 11, kTexto = 12, kFechoCabecalho = 13;

// A date of the parameter, or none (0) when the text is not one.
TDateTime DataDe(const String& texto) {
  TDateTime d;
  return TryStrToDate(Trim(texto), d) ? d : TDateTime();
}

}  // namespace

// March to May 2024 gives "03/2024 a 05/2024"; a range inside one month gives just "03/2024".
String TextoPeriodo(TDateTime inicio, TDateTime fim) {
  const String ini = FormatDateTime("mm/yyyy", inicio), ult = FormatDateTime("mm/yyyy", fim);
  return ini == ult ? ini : ini + " a " + ult;
}

// Picks the visible columns whose label or name contains the year. With seguintes, every column
// after the first match is taken too, visible or not: Seq, Descricao, 01/2024, 02/2024, Total for
// 2024 yields the last three.
std::vector<TField*> ColunasDoAno(TnClientDataSet* ds, int ano, AnoNo onde, bool seguintes) {
  std::vector<TField*> out;
  const String texto = IntToStr(ano);
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    const bool doAno = f->Visible() && Pos(texto, onde == AnoNo::Rotulo ? f->DisplayLabel() : f->FieldName()) > 0;
    if (doAno || (seguintes && !out.empty())) out.push_back(f);
  }
  return out;
}

// Deals n values into slots 1 to 4 and prints whenever slot 4 or the last value is reached. Six
// values print twice, with slots 1 to 4 and then 1 and 2; n = 0 prints nothing.
void EscreverEmQuatro(int n, bool alinharDireita, const std::function<void(int slot, int i)>& valor,
                      const std::function<void()>& imprimir) {
  // Right alignment concerns only a set smaller than one line: 3 values start at slot 2, a single
  // one at slot 4.
  int slot = alinharDireita && n < 4 ? 5 - n : 1;
  for (int i = 0; i < n; ++i) {
    valor(slot, i);
    if (slot == 4 || i == n - 1) {
      imprimir();
      slot = 1;
    } else {
      ++slot;
    }
  }
}

TRangeStatement::TRangeStatement(TnrwReport* rep, const char* provedor) : TnrwBaseDll(rep), FClasse(provedor) {}

TRangeStatement::~TRangeStatement() { Liberar(); }

void TRangeStatement::LerParametros() {
  FCompetIni = DataDe(RepParam("pCompetInicial"));
  const TDateTime final = DataDe(RepParam("pCompetFinal"));
  if (FCompetIni == TDateTime() || final == TDateTime()) throw Exception("Competência não informada!");
  // Moved to the month's end before the comparison, so 15/03 to 01/03 of one year is accepted as a
  // range inside March.
  FCompetFim = EndOfTheMonth(final);
  if (FCompetIni > FCompetFim) throw Exception("Competência final menor que inicial!");
  // The month columns are searched by the year of FCompetIni alone, so a second year would not be
  // looked for.
  if (YearOf(FCompetIni) != YearOf(FCompetFim))
    throw Exception("A Competência inicial e final devem estar no mesmo Ano!");
  FFichaIndividual = StrToIntDef(Trim(RepParam("pFichaIndividual")), 0) == 1;
}

void TRangeStatement::ImprimirInterno() {
  TnClientDataSet* main = Main();
  if (!main || main->IsEmpty()) return;
  const int total = main->RecordCount();
  TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  TField* fldEstab = main->FieldByName("CODIGOESTAB");
  TField* fldInscr = main->FieldByName("INSCRESTAD");
  LerParametros();
  RepParam("pPeriodo", TextoPeriodo(FCompetIni, FCompetFim));

  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}), -1,
                                                      1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  Rep()->OnAfterSection.Bind(this, &TRangeStatement::DoAfterSection);
  // Whatever happens from here on, the report lets go of what it made.
  struct Limpeza {
    TRangeStatement* Self;
    ~Limpeza() { Self->Liberar(); }
  } limpeza{this};

  main->First();
  FProvedor = Provedor(ClasseProvedor());
  int feitos = 0;
  while (!main->Eof()) {
    // Output values keep their last text, so they are emptied before the header can print headings
    // or rows left by the previous establishment.
    LimparValores();
    FCabecalho->Executar(fldEmpresa->AsInteger());
    RepParam("pInscrEstadual", "Inscrição Estadual: " + Xorbfuncoes_u::FormatarInscricaoEstadual(fldInscr->AsString()));
    // The class is asked for again on each row; an unchanged one gets the module already created.
    FProvedor = Provedor(ClasseProvedor());
    TnpqPowerParam* p = FProvedor->Params();
    p->Param("pCodigoEmpresa")->SetValue(fldEmpresa->AsString());
    p->Param("pCodigoEstab")->SetValue(fldEstab->AsString());
    FProvedor->Executar();
    const bool quebra = ImprimirEstabelecimento();
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    main->Next();
    // A page ends only between establishments: the current one must have printed something and
    // another row must follow.
    if (quebra && !main->Eof() && !Rep()->CSLContinuo()) RepEndOfPage(true);
  }
}

String TRangeStatement::ClasseProvedor() { return FClasse; }

TnDMPowerParam* TRangeStatement::Provedor(const String& classe) {
  auto it = FProvedores.find(classe);
  if (it != FProvedores.end()) return it->second;
  TComponent* criado = Nutilform::CriarDMNovo(classe, nullptr);
  TnDMPowerParam* dm = nullptr;
  try {
    dm = As<TnDMPowerParam>(criado);
  } catch (...) {
    // The module is not in FProvedores yet, so Liberar would not find it if the cast fails.
    delete criado;
    throw;
  }
  // Stored before the parameters are set, so that Liberar also frees the module if one of the
  // lines below throws.
  FProvedores[classe] = dm;
  TnpqPowerParam* p = dm->Params();
  p->Param("pCompetenciaIni")->SetValue(DateToStr(FCompetIni));
  p->Param("pCompetenciaFim")->SetValue(DateToStr(FCompetFim));
  p->Param("pDetalhar")->SetValue("0");
  return dm;
}

// Searches the module in FProvedor, which must therefore be the one just executed for the current
// row.
TnClientDataSet* TRangeStatement::Cursor(const char* nome) const {
  TComponent* c = FProvedor->FindComponent(nome);
  if (!c) throw Exception(String("Cursor ") + nome + " não encontrado no módulo " + FProvedor->ClassName());
  return As<TnClientDataSet>(c);
}

bool TRangeStatement::ImprimirEstabelecimento() { return ImprimirDados(); }

// Returns false for an empty cursor, which also keeps the caller from ending the page after an
// establishment without data.
bool TRangeStatement::ImprimirDados() {
  cdsDados = Cursor("cdsDados");
  if (cdsDados->IsEmpty()) return false;
  FSeq = cdsDados->FieldByName("Seq");
  FDescricao = cdsDados->FieldByName("Descricao");
  FMeses = ColunasDoAno(cdsDados, YearOf(FCompetIni), AnoNo::Rotulo, true);
  if (FFichaIndividual && !FMeses.empty())
    ImprimirPorMes();
  else
    ImprimirPorColunas();
  return true;
}

void TRangeStatement::ImprimirPorColunas() {
  bool primeira = true;
  for (cdsDados->First(); !cdsDados->Eof(); cdsDados->Next(), primeira = false) {
    const String texto = FSeq->AsString() + "." + FDescricao->AsString();
    // A null Seq marks a title row. Other rows are numbered items, printed as "3.Compras" for Seq
    // 3 and Descricao "Compras", with text only when there are no month columns.
    if (FSeq->IsNull()) {
      if (!primeira) ImprimirLinhaEmBranco();
      ImprimirTitulo();
    } else if (FMeses.empty()) {
      ImprimirTextoSecao12(texto, false);
    } else {
      ImprimirLinha(texto, false);
    }
  }
}

// One sheet per month, all items on each; the page headers of a sheet head its month.
void TRangeStatement::ImprimirPorMes() {
  // A copy is needed because FMeses is cut down inside the loop.
  const std::vector<TField*> meses = FMeses;
  for (size_t i = 0; i < meses.size(); ++i) {
    // Puts the current month in front, where ImprimirLinha reads the sheet's heading. Of January,
    // February and March, the second sheet keeps February and March.
    FMeses.assign(meses.begin() + static_cast<std::ptrdiff_t>(i), meses.end());
    bool primeira = true;
    for (cdsDados->First(); !cdsDados->Eof(); cdsDados->Next(), primeira = false) {
      if (FSeq->IsNull()) {
        if (!primeira) ImprimirLinhaEmBranco();
        ImprimirTitulo();
        continue;
      }
      RepParam("RTexto", FSeq->AsString() + "." + FDescricao->AsString());
      RepParam("RValor1", FormatarValor(meses[i]->IsNull() ? 0.0 : meses[i]->AsFloat()));
      Rep()->RepPrintSection(kLinhaFicha);
    }
    // The last sheet ends no page here; that is left to the loop over establishments.
    if (i + 1 < meses.size() && !Rep()->CSLContinuo()) RepEndOfPage(true);
  }
}

void TRangeStatement::ImprimirTitulo() { ImprimirTextoSecao12(FDescricao->AsString(), true); }

void TRangeStatement::ImprimirLinhaEmBranco() {
  // Printed only if it still fits, so that a page does not begin with an empty line.
  if (Rep()->CanPrintSection(kTexto)) ImprimirTextoSecao12("", false);
}

void TRangeStatement::ImprimirTextoSecao12(const String& texto, bool negrito) {
  // The style stays on the label after printing, so it is set both ways on each call.
  Rep()->LabelByName("etiTitulo")->Font().Style = negrito ? fsBold : 0;
  RepParam("RTexto", texto);
  Rep()->RepPrintSection(kTexto);
}

// Serves headings and rows alike: cabecalho selects the "C" or "R" output values and the section
// they belong to.
void TRangeStatement::ImprimirLinha(const String& texto, bool cabecalho) {
  const String prefixo = cabecalho ? "C" : "R";
  const int secao = cabecalho ? kCabecalho : kLinhaMatriz;
  RepParam(prefixo + "Texto", texto);
  if (FFichaIndividual && !FMeses.empty()) {
    // The sheet's one month stands in the last heading position.
    RepParam("CValor4", FMeses.front()->DisplayLabel());
    Rep()->RepPrintSection(secao);
  } else if (!FMeses.empty()) {
    EscreverEmQuatro(
        static_cast<int>(FMeses.size()), false,
        [&](int slot, int i) {
          TField* f = FMeses[static_cast<size_t>(i)];
          RepParam(prefixo + "Valor" + IntToStr(slot),
                   cabecalho ? f->DisplayLabel() : FormatarValor(f->IsNull() ? 0.0 : f->AsFloat()));
        },
        [&] {
          Rep()->RepPrintSection(secao);
          // With more than four months the text stands on the first line only. Emptying the values
          // keeps a shorter second line clean: with six months, its slots 3 and 4 stay blank
          // instead of repeating months 3 and 4.
          RepParam(prefixo + "Texto", "");
          for (int k = 1; k <= 4; ++k) RepParam(prefixo + "Valor" + IntToStr(k), "");
        });
  } else {
    Rep()->RepPrintSection(secao);
  }
  // Closes the heading once, after all of its lines.
  if (cabecalho) Rep()->RepPrintSection(kFechoCabecalho);
}

void TRangeStatement::LimparValores() {
  for (const char* nome :
       {"CTexto", "CValor1", "CValor2", "CValor3", "CValor4", "RTexto", "RValor1", "RValor2", "RValor3", "RValor4"})
    RepParam(nome, "");
}

void TRangeStatement::DoAfterSection(TObject* /*Sender*/, int Section) {
  if (Section != 1 || !FCabecalho) return;
  // The column headings are printed even when the header fails; the error then continues to the
  // caller.
  try {
    FCabecalho->ImpressaoCabecalho();
  } catch (...) {
    ImprimirLinha("Discriminação", true);
    throw;
  }
  ImprimirLinha("Discriminação", true);
}

String TRangeStatement::FormatarValor(double valor) { return FormatFloat("#,##0.00", valor); }

void TRangeStatement::Liberar() {
  for (auto& [classe, dm] : FProvedores) Nutilform::DestruirDMDefinitivo(dm);
  FProvedores.clear();
  FProvedor = nullptr;
  // The cursor is a component of a module destroyed above, so the pointer is only emptied, not
  // deleted.
  cdsDados = nullptr;
  FCabecalho.reset();
  // A handler that another object has bound in the meantime is left in place.
  if (Rep() && Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
}

}  // namespace statements
