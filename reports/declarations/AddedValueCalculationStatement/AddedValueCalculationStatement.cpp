// The added-value calculation statement. The module is asked per establishment in both models: its "by company"
// listing would put the company's amounts on every establishment line of model 2. A block's filter is switched
// off after each establishment, so that the next one is judged on all its rows. In model 2 a company is opened by
// its first establishment with movement (one without it neither opens nor counts in its company).
#include "reports/declarations/AddedValueCalculationStatement/AddedValueCalculationStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Section 8 serves twice: as the page header's section in model 1 and as the company title in
// model 2.
constexpr int kCabecalho = 8, kEmpresa = 8, kLinhaFilial = 9;
constexpr int kTitulo = 10, kLinha = 11;  // kTitulo with an empty title: the blank separator of both models
constexpr int kRecuoLinha = 48, kRecuoTotal = 30;  // 30 + 18 x level, in layout units

String Valor(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

TAddedValueCalculationStatement::TAddedValueCalculationStatement(TnrwReport* rep) : TnrwBaseDll(rep) {}

TAddedValueCalculationStatement::~TAddedValueCalculationStatement() = default;

// Reads every parameter before checking any, and raises before the header or the module exists, so
// a refused period prints nothing.
void TAddedValueCalculationStatement::LerParametros() {
  // An absent or non-numeric text counts as 1, so the calculation option is on unless the report
  // says otherwise.
  FCalcularVlrAdicional = StrToIntDef(Trim(Rep()->GetParams()->GetValues("pCalcularVlrAdicional")), 1);
  FDataInicial = declaracao::LerCompetencia(this, "pCompetInicial", declaracao::Ajuste::InicioMes);
  FDataFinal = declaracao::LerCompetencia(this, "pCompetFinal", declaracao::Ajuste::FimMes);
  FModelo = declaracao::LerInteiro(this, "pModelo");
  const String estab = RepParam("pCodigoEstab");
  // Text that is no single number also reads as 0: "3" is one establishment, while "", "0" and
  // "1;2" count as several and make model 1 name each establishment above its blocks.
  FMultiplaSelecaoFilial = StrToIntDef(Trim(estab), 0) == 0;
  if (FDataInicial > FDataFinal) throw Exception("Período inicial superior ao final.");
  if (YearOf(FDataInicial) != YearOf(FDataFinal)) throw Exception("O ano do período final deve ser o mesmo do inicial.");
  if (FModelo == 0) throw Exception("pModelo não informado no relatório.");
}

// Bound in model 1 only, for the length of one run. The null test covers a section event that
// arrives while no header object is held.
void TAddedValueCalculationStatement::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

// Walks the establishments of the main data set and runs the module once for each. Model 1 prints
// the full detail of each one; model 2 prints one line each and adds company and office totals. An
// empty data set returns before the parameters are read, so it raises no parameter error.
void TAddedValueCalculationStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  // The totals are fields of the report object, so they are cleared here to keep a second run from
  // starting on the sums of the first.
  FTotalEmpresa = {};
  FTotalEscritorio = {};
  LerParametros();
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false,
                                                      VarArrayOf({kCabecalho, kCabecalho}), 9, 1, 1,
                                                      Trim(RepParam("pCodigoEstab")), "", false);
  // The destructor undoes the run's state on every way out, exceptions included. The event is
  // cleared only if it is still bound to this object. The module is declared later and so
  // destroyed earlier, which is why the cursor pointer taken from it is dropped here as well.
  struct Limpeza {
    TAddedValueCalculationStatement* Self;
    ~Limpeza() {
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
      Self->cdsTotal = nullptr;
      Self->FCabecalho.reset();
    }
  } limpeza{this};
  if (FModelo == 1) {
    Rep()->OnAfterSection.Bind(this, &TAddedValueCalculationStatement::DoAfterSection);
    // Section 8 heads the pages here: the company title of model 2 it also carries stays out of it.
    Rep()->LabelByName("RTotal")->SetVisible(false);
  }
  if (FModelo == 2)  // the column titles under each company's title
    for (const auto& [nome, titulo] : {std::pair{"RTitEmpresa", "Estabelecimento"},
                                       std::pair{"RTitSaidasBase", "Base Saídas"},
                                       std::pair{"RTitSaidasExclusoes", "Exclusões Saídas"},
                                       std::pair{"RTitEntradasBase", "Base Entradas"},
                                       std::pair{"RTitEntradasExclusoes", "Exclusões Entradas"},
                                       std::pair{"RTitValorAdicionado", "Valor Adicionado"}})
      RepParam(nome, titulo);
  RepParam("pDataInicial", DateToStr(FDataInicial));
  RepParam("pDataFinal", DateToStr(FDataFinal));

  // -1 means that no company has been opened yet; ImprimirFilial then leaves out the separator
  // before the first title.
  FOldCodigoEmpresa = -1;
  FQuantidadeFilial = 0;
  // One module serves the whole run: the period and options are set once here, and only the
  // company and establishment change in the loop.
  std::unique_ptr<TnDMPowerParam> modulo(TnDMPowerParam::Criar("TnFisDPListarDemoCalcValorAdicionado"));
  TnpqPowerParam* p = modulo->Params();
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  p->Param("pListarPorEmpresa")->SetAsInteger(0);
  p->Param("pCalcularVlrAdicional")->SetAsInteger(FCalcularVlrAdicional);

  TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  TField* fldEstab = main->FieldByName("CODIGOESTAB");
  const int total = main->RecordCount();
  int feitos = 0;
  // The step to the next row is inside the body because the company break is judged on the row
  // that follows, after the current establishment has printed.
  for (main->First(); !main->Eof();) {
    FCodigoEmpresa = fldEmpresa->AsInteger();
    FCodigoEstab = fldEstab->AsInteger();
    FTotalLiquidoSaida = FTotalLiquidoEntrada = 0;
    p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
    p->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
    modulo->Executar();
    // The cursor is fetched again after each execution, and the print methods read it through
    // cdsTotal.
    cdsTotal = modulo->ResultCursor("nClientDataSet");
    if (FModelo == 1) {
      FCabecalho->Executar(FCodigoEmpresa);
      ImprimirDetalhe();
    } else if (FModelo == 2 && ImprimirFilial()) {
      // Set only after the line has printed, since ImprimirFilial compares the old value with the
      // current company to decide whether to open a new one.
      FOldCodigoEmpresa = FCodigoEmpresa;
    }
    // A true answer leaves the loop at once, so neither the pending company total nor the office
    // total is printed.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    main->Next();
    if (FModelo != 2) continue;
    // The data set already stands on the next row here, so the finished company is known only from
    // FOldCodigoEmpresa.
    const bool outraEmpresa = main->Eof() || fldEmpresa->AsInteger() != FOldCodigoEmpresa;
    // A company with a single printed line gets no total, as it would repeat that line. Setting
    // the count to zero afterwards keeps the total from printing again when the next company
    // begins with establishments that have no movement.
    if (FQuantidadeFilial > 1 && outraEmpresa) {
      FTotalEmpresa.Nome = "TOTAL EMPRESA " + FormatFloat("0000", FOldCodigoEmpresa);
      ImprimirTotal(FTotalEmpresa);
      FQuantidadeFilial = 0;
    }
    // The office total closes the report after the last row, whatever the number of companies, and
    // with zeros if no establishment had movement.
    if (main->Eof()) {
      ImprimirSeparador();
      FTotalEscritorio.Nome = "TOTAL ESCRITÓRIO";
      ImprimirTotal(FTotalEscritorio);
    }
  }
}

void TAddedValueCalculationStatement::ImprimirSeparador() {
  RepParam("RTotal", "");
  RepPrintSection(kTitulo);
}

// Detail and total lines share one section, so the label is moved before every print; otherwise a
// line would keep the indent of the one before it.
void TAddedValueCalculationStatement::ImprimirLinha(const String& descricao, const String& regra, double valor,
                                                    bool recuado) {
  Rep()->LabelByName("etiDescricao")->SetLeft(recuado ? kRecuoLinha : kRecuoTotal);
  RepParam("RNatureza", descricao);
  RepParam("RRegra", regra);
  RepParam("RValorContabil", Valor(valor));
  RepPrintSection(kLinha);
}

// Prints the rows of one side ("B" exits, "A" entries) whose given column is positive, narrowed by
// the marker when there is one, in order of description. The sum is returned and also kept in the
// field that ImprimirDetalhe uses for the net total. The filter stays on when it returns; the next
// block replaces it.
double TAddedValueCalculationStatement::ImprimirBloco(const String& titulo, const char* lado, const char* coluna,
                                                      const char* marcador) {
  String filtro = "(ORIGEM = " + QuotedStr(lado) + ") and (" + coluna + " > 0)";
  if (*marcador) filtro += " and (ENTRABASEVALORADICIONAL = " + String(marcador) + ")";
  cdsTotal->SetFilter(filtro);
  cdsTotal->SetFiltered(true);
  cdsTotal->SetIndexFieldNames("DESCRCFOP");
  double soma = 0;
  if (!cdsTotal->IsEmpty()) {
    RepParam("RTotal", titulo);
    RepPrintSection(kTitulo);
    TField* cfop = cdsTotal->FieldByName("CODIGOCFOP");
    TField* descr = cdsTotal->FieldByName("DESCRCFOP");
    TField* regra = cdsTotal->FieldByName("REGRABASEEXVALORADICIONADO");
    TField* valor = cdsTotal->FieldByName(coluna);
    for (cdsTotal->First(); !cdsTotal->Eof(); cdsTotal->Next()) {
      ImprimirLinha(Nfissfuncoes_u::FormatarCFOP(cfop->AsInteger()) + "  " + descr->AsString(), regra->AsString(),
                    valor->AsFloat(), true);
      soma += valor->AsFloat();
    }
  }
  // A block without rows has a zero sum and prints nothing at all: no title, no total, no
  // separator.
  if (soma != 0) {
    ImprimirLinha("*** Total", "", soma, false);
    ImprimirSeparador();
  }
  // The column is tested first because the other-exclusions block has an empty marker. The totals
  // block, VALORCONTABIL without marker, matches no branch: its sum is printed but never enters
  // the net value.
  if (String(coluna) == "OUTRASEXCLUSOES")
    FOutrasExclusoes = soma;
  else if (String(marcador) == "1")
    FBaseValorAdicionado = soma;
  else if (String(marcador) == "2")
    FExclusoes = soma;
  return soma;
}

// Prints model 1 for the current establishment: four blocks and a net total for the exits, then
// the same for the entries, then the difference. The blocks must run before the net total, which
// is built from the fields they fill.
void TAddedValueCalculationStatement::ImprimirDetalhe() {
  if (cdsTotal->IsEmpty()) return;
  if (FMultiplaSelecaoFilial) {
    RepParam("RTotal", IntToStr(FCodigoEstab) + "  " + DataSet()->FieldByName("APELIDOESTAB")->AsString());
    RepPrintSection(kTitulo);
    ImprimirSeparador();
  }
  // The texts of one side and, in Guardado, the field that receives its net total, so that both
  // sides run through the same loop.
  struct Lado {
    const char* Codigo;
    const char* Totais;
    const char* Base;
    const char* Exclusoes;
    const char* Outras;
    const char* Liquido;
    double* Guardado;
  };
  const Lado lados[] = {{"B", "SAÍDAS - TOTAIS", "Saídas - (+) Base Valor Adicionado", "Saídas - (-) Exclusões",
                         "Saídas - (-) Outras Exclusões", "(+) SAÍDAS - TOTAL LÍQUIDO", &FTotalLiquidoSaida},
                        {"A", "ENTRADAS - TOTAIS", "Entradas - (+) Base Valor Adicionado", "Entradas - (-) Exclusões",
                         "Entradas - (-) Outras Exclusões", "(-) ENTRADAS - TOTAL LÍQUIDO", &FTotalLiquidoEntrada}};
  for (const Lado& l : lados) {
    FBaseValorAdicionado = FExclusoes = FOutrasExclusoes = 0;
    ImprimirBloco(l.Totais, l.Codigo, "VALORCONTABIL", "");
    ImprimirBloco(l.Base, l.Codigo, "VALORCONTABIL", "1");
    ImprimirBloco(l.Exclusoes, l.Codigo, "VALORCONTABIL", "2");
    ImprimirBloco(l.Outras, l.Codigo, "OUTRASEXCLUSOES", "");
    *l.Guardado = FBaseValorAdicionado - (FExclusoes + FOutrasExclusoes);
    ImprimirLinha(l.Liquido, "", *l.Guardado, false);
    ImprimirSeparador();
  }
  cdsTotal->SetFiltered(false);
  // With exits of 1000 in the base, 200 excluded and 50 in other exclusions, the net is 750; with
  // net entries of 400 the added value printed is 350.
  ImprimirLinha("(=) TOTAL DO VALOR ADICIONADO NO PERÍODO", "", FTotalLiquidoSaida - FTotalLiquidoEntrada, false);
  RepEndOfPage(true);
}

// Prints model 2's line for the current establishment and adds it to the totals. False means there
// were no rows and nothing was printed, so the caller leaves the company unopened. For
// establishments of companies 1, 1 and 2, the second only raises the count, and the third prints a
// separator and a new title.
bool TAddedValueCalculationStatement::ImprimirFilial() {
  if (cdsTotal->IsEmpty()) return false;
  if (FOldCodigoEmpresa != FCodigoEmpresa) {
    if (FOldCodigoEmpresa != -1) ImprimirSeparador();
    FQuantidadeFilial = 1;
    RepParam("RTotal", FormatFloat("0000", FCodigoEmpresa) + "  " + DataSet()->FieldByName("NOMEEMPRESA")->AsString());
    RepPrintSection(kEmpresa);
    // The previous company's total can be cleared here because the caller has already printed it,
    // if it was due, before moving to this row.
    FTotalEmpresa = {};
  } else {
    ++FQuantidadeFilial;
  }
  TRecTotalFilial linha;
  TField* origem = cdsTotal->FieldByName("ORIGEM");
  TField* entra = cdsTotal->FieldByName("ENTRABASEVALORADICIONAL");
  TField* contabil = cdsTotal->FieldByName("VALORCONTABIL");
  TField* outras = cdsTotal->FieldByName("OUTRASEXCLUSOES");
  // One pass over the unfiltered rows replaces the blocks of model 1. Any origin other than "B" is
  // counted as an entry.
  for (cdsTotal->First(); !cdsTotal->Eof(); cdsTotal->Next()) {
    const bool saida = origem->AsString() == "B";
    double& base = saida ? linha.SaidasBase : linha.EntradasBase;
    double& exclusoes = saida ? linha.SaidasExclusoes : linha.EntradasExclusoes;
    if (entra->AsInteger() == 1) base += contabil->AsFloat();
    if (entra->AsInteger() == 2) exclusoes += contabil->AsFloat();
    // Independent of the marker: a row marked 1 with 100 in VALORCONTABIL and 10 in
    // OUTRASEXCLUSOES adds 100 to the base and 10 to the exclusions.
    if (outras->AsFloat() > 0) exclusoes += outras->AsFloat();
  }
  linha.ValorAdicionado = (linha.SaidasBase - linha.SaidasExclusoes) - (linha.EntradasBase - linha.EntradasExclusoes);
  linha.Nome = FormatFloat("0000", FCodigoEstab) + " - " + DataSet()->FieldByName("APELIDOESTAB")->AsString();
  ImprimirTotal(linha);
  // The added value is a plain sum and difference of the other four figures, so adding it up line
  // by line agrees with the totals' own columns.
  for (TRecTotalFilial* t : {&FTotalEmpresa, &FTotalEscritorio}) {
    t->SaidasBase += linha.SaidasBase;
    t->SaidasExclusoes += linha.SaidasExclusoes;
    t->EntradasBase += linha.EntradasBase;
    t->EntradasExclusoes += linha.EntradasExclusoes;
    t->ValorAdicionado += linha.ValorAdicionado;
  }
  return true;
}

// Establishment, company and office lines share this section and differ only in the name, which
// the caller must set first.
void TAddedValueCalculationStatement::ImprimirTotal(const TRecTotalFilial& t) {
  RepParam("REmpresa", t.Nome);
  RepParam("RSaidasBase", Valor(t.SaidasBase));
  RepParam("RSaidasExclusoes", Valor(t.SaidasExclusoes));
  RepParam("REntradasBase", Valor(t.EntradasBase));
  RepParam("REntradasExclusoes", Valor(t.EntradasExclusoes));
  RepParam("RValorAdicionado", Valor(t.ValorAdicionado));
  RepPrintSection(kLinhaFilial);
}

FISREP_REPORT_CLASS(TAddedValueCalculationStatement)
