// The tax totals by product: parameters, the module run per company, and the analytic and synthetic listings.
//
// Mended on purpose: a product or entry line whose amounts sum to a negative figure (returns, adjustments) is
// printed and totalled like a positive one (the product total, read from the module, holds those lines anyway);
// zero products still print, zero entry lines are still skipped.
#include "reports/totals/TaxTotalByProduct/TaxTotalByProduct.h"

#include <algorithm>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/Layout.h"
#include "host/report/Progress.h"
#include "host/report/Report.h"

namespace {

// ConfigurarDP creates the calculation module under this name and Liberar destroys it by the same
// name, so both must go on using this one constant.
constexpr const char* kModulo = "TnFisDPListarLctoFisProdutoTotal";
constexpr int kQuebra = 10, kTotal = 11, kLancamento = 12, kTotalPaisagem = 15;
// The CST layout: the entry line in two sections (document and CST columns, then amounts) and its own title.
constexpr int kLancamentoValores = 13, kLancamentoDocumento = 14, kTituloCst = 16;

// Zero gives a printed 0,00 rather than a blank, so a column that must stay empty needs its label
// hidden or an empty string passed instead.
String Valor(double v) { return FormatFloat("#,##0.00", v); }

// Takes its argument by value, so the caller's text is untouched. The erase-remove pair drops the
// dots in one pass: 8471.30.12 becomes 84713012.
String RemoverPontos(String s) {
  s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
  return s;
}

// A column the cursor does not have gives -1 instead of an error. Tot, Det, TextoDet and Somar
// read -1 as zero or empty text, but code that calls Fields(ix) directly needs the column to
// exist.
int Indice(TnClientDataSet* ds, const String& nome) {
  TField* f = ds->FindField(nome);
  return f ? f->Index() : -1;
}

}  // namespace

TTaxTotalByProduct::TTaxTotalByProduct(TnrwReport* rep)
    : TnrwBaseDll(rep), FPainel(this, produto::DiferencasPainel{}) {}

// ImprimirInterno already releases everything at the end of a print. This call covers a report
// destroyed in any other state, and FModuloCriado keeps the module from being destroyed twice.
TTaxTotalByProduct::~TTaxTotalByProduct() { Liberar(); }

void TTaxTotalByProduct::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  FPainel.DepoisConfigurar();
}

// Releases what one print created and puts the pointers back to null. It runs from the guard in
// ImprimirInterno and again from the destructor, so it must stay harmless when nothing is left to
// free.
void TTaxTotalByProduct::Liberar() {
  // The handler is cleared only while it still points at this object, so a binding made by another
  // object survives.
  if (Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
  Nutildb::DestruirSQL(cdsCFOP);
  Nutildb::DestruirSQL(cdsTabelaSped);
  Nutildb::DestruirSQL(curFilial);
  FCabecalho.reset();
  if (FModuloCriado) {
    Nutilform::DestruirDM(kModulo, "");
    FModuloCriado = false;
  }
  FDP = nullptr;
  // These cursors were handed out by the module's ResultCursor and are not freed here. They are
  // forgotten once the module is destroyed, so that no later call reads through them.
  cdsTotal = cdsDetalhe = cdsTotalAliq = nullptr;
  cdsTotalizacao.clear();
}

// Runs after each section the report prints and reacts to section 1 alone, where the page header
// is printed. The null test covers the time after Liberar has dropped FCabecalho.
void TTaxTotalByProduct::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

// Turns the text parameters into the fields the rest of the class reads. It must run before
// CarregarAgrupamento, the label set-up and ConfigurarDP, and it throws when the dates are
// inverted or no tax is chosen, before any module or cursor has been created.
void TTaxTotalByProduct::CarregarParametros() {
  // Blank or non-numeric text falls back to the default given, so a missing option behaves like
  // its default choice.
  auto inteiro = [&](const char* nome, int def) { return StrToIntDef(Trim(RepParam(nome)), def); };
  auto texto = [&](const char* nome) { return Trim(RepParam(nome)); };
  // Filters of the layouts that offer them; empty otherwise.
  auto opcional = [&](const char* nome) {
    // A parameter the layout does not declare gives empty text here, so its filter goes to the
    // module empty.
    return Rep()->GetParams()->ParamUnCheck(nome) ? texto(nome) : String();
  };
  // A date that cannot be read becomes 0. With a valid start and an empty end the order test
  // further down therefore throws, since the start is then greater than 0.
  FDataInicial = StrToDateDef(texto("pDataInicial"), TDateTime(0));
  FDataFinal = StrToDateDef(texto("pDataFinal"), TDateTime(0));
  FModelo = inteiro("pModelo", 0);
  FOrdenar = inteiro("pOrdenar", 0);
  FListarICMS = inteiro("pListarICMS", 0) == 1;
  FListarISS = inteiro("pListarISS", 0) == 1;
  FListarIPI = inteiro("pListarIPI", 0) == 1;
  FListarSubTribut = inteiro("pListarSUBTRIBUT", 0) == 1;
  FListarPISCOFINS = inteiro("pListarPISCOFINS", 0) == 1;
  FQuebraPorMovimento = inteiro("pQuebraPorMovimento", 0) == 1;
  FValor = inteiro("pValor", 0) == 1;
  FDetalharProdutos = inteiro("pDetalharProdutos", 1) == 2;
  // One parameter feeds two flags: 1 turns on the CFOP, CST and rate columns of ICMS, 2 turns on
  // landscape. They exclude each other, and with the parameter blank the defaults 0 and 1 leave
  // both off.
  FICMSProdPaissagem = inteiro("pModeloImpressao", 0) == 1;
  FPaisagem = inteiro("pModeloImpressao", 1) == 2;
  FSiglaEstado = texto("pSiglaEstado");
  FCodigoCstISS = opcional("pCodigoCSTISS");
  FCodigoSubTribut = opcional("pCodigoSubTribut");
  FCodigoCstIPI = opcional("pCodigoCstIpi");
  FCodigoServico = opcional("pCodigoServico");
  FCstIcms = texto("pCstIcms");
  FAliqIcms = texto("pAliqIcms");
  FCfop = texto("pCfop");
  FTipoCredito = texto("pTipoCredito");
  FTipoDebito = texto("pTipoDebito");
  FTotalizacao = texto("pGerarTotalizacao");
  FAgrupar = texto("pAgrupar");
  // Equal dates pass, so a period of a single day is valid.
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  // Several taxes chosen: the first of them is listed.
  if (FListarICMS)
    FImposto = "ICMS";
  else if (FListarISS)
    FImposto = "ISS";
  else if (FListarIPI)
    FImposto = "IPI";
  else if (FListarSubTribut)
    FImposto = "SUBTRIBUT";
  else if (FListarPISCOFINS)
    FImposto = "PISCOFINS";
  else
    throw Exception("O tipo de imposto não foi definido nos parâmetros do relatório.");
  // The flags are narrowed to the tax that won the choice above. With ISS and IPI both ticked,
  // FImposto is ISS and FListarIPI turns false. ICMS needs no line here because it is tested
  // first. Later branches rely on exactly one of the five flags being true.
  FListarISS = FListarISS && FImposto == "ISS";
  FListarIPI = FListarIPI && FImposto == "IPI";
  FListarSubTribut = FListarSubTribut && FImposto == "SUBTRIBUT";
  FListarPISCOFINS = FListarPISCOFINS && FImposto == "PISCOFINS";
  // Zero, blank or text that is not one whole number, such as a list of codes, counts as several
  // establishments and turns on the establishment breaks and the wider indentation. A single code
  // such as 1 turns them off.
  FMultiplaSelecaoFilial = StrToIntDef(texto("pCodigoEstab"), 0) == 0;
  // The amounts start empty so that a value left in the parameters by something printed earlier
  // cannot show on a line that does not fill that column.
  for (const char* v : {"RQuantidade", "RReceita", "RBaseCalculo", "RVlrImposto", "RIsentas", "ROutras", "RAliqPIS",
                        "RValorPIS", "RAliqCOFINS", "RValorCOFINS"})
    RepParam(v, String());
}

bool TTaxTotalByProduct::Agrupa(int codigo) const { return produto::VerificarOpcao(IntToStr(codigo), FAgrupar); }

// True when at least one of the CST codes is chosen and none of the codes in the second list is:
// codes 1 and 5 give true, 1 and 2 give false, no grouping gives false. The answer picks the
// column titles in ImprimirInterno and blanks the CFOP column of the grouped product lines.
bool TTaxTotalByProduct::SomenteAgrupamentoCST() const {
  bool cst = false, outro = false;
  for (int c : {1, 5, 9, 11, 12}) cst = cst || Agrupa(c);
  for (int c : {2, 3, 4, 6, 7, 8, 10, 13, 16, 17}) outro = outro || Agrupa(c);
  return cst && !outro;
}

// Derives the grouping and summary switches from FModelo, FAgrupar and FTotalizacao, so
// CarregarParametros must have run. The codes tested for grouping are the same ones kNiveis holds;
// a new code has to be added in both places, or the grouped listing would start without a level.
void TTaxTotalByProduct::CarregarAgrupamento() {
  FAgruparRegistros = false;
  for (int codigo : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18})
    FAgruparRegistros = FAgruparRegistros || produto::VerificarOpcao(IntToStr(codigo), FAgrupar);
  // Entry rows are requested for the analytic model and for any grouping. These are exactly the
  // cases in which ImprimirInterno later opens the entry cursor.
  FDetalharLancamento = FModelo == 1 || FAgruparRegistros ? 1 : 0;
  FGerarTotalizacao = false;
  for (int codigo : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18})
    FGerarTotalizacao = FGerarTotalizacao || Totaliza(codigo);
}

// Shows or hides the columns for the model and the tax. It depends on the narrowed tax flags, so
// it must run after CarregarParametros; labels of the other taxes are switched off explicitly
// because the layout holds the columns of all of them.
void TTaxTotalByProduct::ConfigurarEtiquetas() {
  TnrwReport* r = Rep();
  r->LabelByName("etiProduto")->SetVisible(FModelo == 2 || FModelo == 3);
  r->LabelByName("etiProduto")->SetCaption(FModelo == 3 ? "Classificação Fiscal" : "Produto");
  for (const char* n : {"etiNrLcto", "etiDataLcto", "etiNumero", "etiEspecie", "etiSerie", "etiPessoa"})
    r->LabelByName(n)->SetVisible(FModelo == 1);
  for (const char* n : {"etiCFOP", "etiCSTICMS", "etiAliqICMS"})
    r->LabelByName(n)->SetVisible(FModelo == 1 && FICMSProdPaissagem);
  const bool icmsIssIpi = FListarICMS || FListarISS || FListarIPI;
  r->LabelByName("etiQuantidade")->SetVisible(!FListarPISCOFINS);
  r->LabelByName("etiValorContabil")->SetVisible(!FListarPISCOFINS);
  r->LabelByName("etiValorImposto")->SetVisible(!FListarPISCOFINS);
  r->LabelByName("etiIsentas")->SetVisible(icmsIssIpi);
  r->LabelByName("etiOutras")->SetVisible(icmsIssIpi);
  for (const char* n : {"etiReceita", "etiValorPIS", "etiValorCOFINS"}) r->LabelByName(n)->SetVisible(FListarPISCOFINS);
  r->LabelByName("etiAliqPIS")->SetVisible(FListarPISCOFINS && FModelo == 1);
  // The amount columns of the other taxes stay blank on every line.
  for (const char* prefixo : {"lin", "tot", "pai"}) {
    const String p = prefixo;
    for (const char* n : {"Quantidade", "ValorContabil", "ValorImposto"})
      r->LabelByName(p + n)->SetVisible(!FListarPISCOFINS);
    for (const char* n : {"Isentas", "Outras"}) r->LabelByName(p + n)->SetVisible(icmsIssIpi);
    for (const char* n : {"Receita", "ValorPIS", "ValorCOFINS"}) r->LabelByName(p + n)->SetVisible(FListarPISCOFINS);
  }
  // The two rate columns exist on the entry line alone, so they stay out of the loop over the
  // three prefixes.
  for (const char* n : {"linAliqPIS", "linAliqCOFINS"}) r->LabelByName(n)->SetVisible(FListarPISCOFINS);
  for (const char* n : {"lblCFOP", "lblCSTICMS", "lblAliqICMS"}) r->LabelByName(n)->SetVisible(FICMSProdPaissagem);
  // Keyed by the values FImposto can take. A tax added to CarregarParametros needs a row here,
  // otherwise RTituloImposto keeps whatever it held before.
  static const std::pair<const char*, const char*> titulos[] = {{"ICMS", "ICMS"},
                                                                {"ISS", "ISS"},
                                                                {"IPI", "IPI"},
                                                                {"SUBTRIBUT", "ICMS substituição tributária"},
                                                                {"PISCOFINS", "PIS/COFINS"}};
  for (const auto& [w, t] : titulos)
    if (FImposto == w) RepParam("RTituloImposto", String("Totais por produto - ") + t);
  RepParam("RPeriodo", "Período de " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal));
}

// The columns of the CST layout's title and entry lines follow the tax listed, as those of the plain layout do.
void TTaxTotalByProduct::ConfigurarEtiquetasCst() {
  TnrwReport* r = Rep();
  const bool icmsIssIpi = FListarICMS || FListarISS || FListarIPI;
  for (const char* prefixo : {"ecs", "cst"}) {
    const String p = prefixo;
    for (const char* n : {"Quantidade", "ValorContabil", "ValorImposto"})
      r->LabelByName(p + n)->SetVisible(!FListarPISCOFINS);
    for (const char* n : {"Isentas", "Outras"}) r->LabelByName(p + n)->SetVisible(icmsIssIpi);
    for (const char* n : {"Receita", "ValorPIS", "ValorCOFINS", "AliqPIS", "SPED"})
      r->LabelByName(p + n)->SetVisible(FListarPISCOFINS);
    for (const char* n : {"CSTICMS", "AliqICMS"}) r->LabelByName(p + n)->SetVisible(FICMSProdPaissagem);
  }
  // The COFINS rate is switched on the entry line alone, so it is set outside the loop that
  // handles title and line together.
  r->LabelByName("cstAliqCOFINS")->SetVisible(FListarPISCOFINS);
}

// Creates the module once per print and sets the parameters that are the same for every company.
// The company, the establishment and the totals-only switch are set in the loop of ImprimirInterno
// before each run.
void TTaxTotalByProduct::ConfigurarDP() {
  FDP = dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDM(kModulo, nullptr, ""));
  // Set before the cast is checked: if the module turns out to be of another type the exception
  // still leaves the flag on, and Liberar destroys what was created.
  FModuloCriado = true;
  if (!FDP) throw Exception(String("Módulo ") + kModulo + " não é um módulo de cálculo");
  TnpqPowerParam* p = FDP->Params();
  auto inteiro = [&](const char* nome) { return StrToIntDef(Trim(RepParam(nome)), 0); };
  const String movimento = RepParam("pTipoMovimento");
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  // The tax switches go over as they were ticked, not as narrowed in CarregarParametros. The
  // module may thus be asked for several taxes while the listing reads the columns of FImposto.
  p->Param("pListarICMS")->SetAsInteger(inteiro("pListarICMS"));
  p->Param("pListarISS")->SetAsInteger(inteiro("pListarISS"));
  p->Param("pListarIPI")->SetAsInteger(inteiro("pListarIPI"));
  p->Param("pListarSubTribut")->SetAsInteger(inteiro("pListarSubTribut"));
  p->Param("pListarPISCOFINS")->SetAsInteger(inteiro("pListarPISCOFINS"));
  p->Param("pLancamentoIni")->SetAsFloat(StrToFloatDef(Trim(RepParam("pLancamentoIni")), 0));
  p->Param("pLancamentoFim")->SetAsFloat(StrToFloatDef(Trim(RepParam("pLancamentoFim")), 0));
  // The movement parameter is searched for the characters 1 and 2, so 1;2 turns on both entries
  // and exits, and 2 alone turns on exits only.
  p->Param("pEntrada")->SetAsInteger(movimento.find('1') != String::npos ? 1 : 0);
  p->Param("pSaida")->SetAsInteger(movimento.find('2') != String::npos ? 1 : 0);
  p->Param("pListarDescrProduto")->SetAsInteger(FAgruparRegistros ? 1 : 0);
  // Model 3 asks the module for totals by NCM; the other models get them by product.
  p->Param("pAgruparPorCodigoNCM")->SetValue(FModelo == 3 ? "1" : "0");
  p->Param("pCodigoProduto")->SetValue(Trim(RepParam("pCodigoProduto")));
  p->Param("pCodigoServico")->SetAsString(FCodigoServico);
  p->Param("pClassifFiscal")->SetAsString(RepParam("pClassifFiscal"));
  p->Param("pEspecie")->SetAsString(Trim(RepParam("pEspecie")));
  p->Param("pSerie")->SetAsString(Trim(RepParam("pSerie")));
  p->Param("pCodigoCST")->SetAsString(Trim(RepParam("pCST")));
  p->Param("pDetalharLancamentos")->SetAsInteger(FDetalharLancamento);
  p->Param("pTipoCredito")->SetAsString(Trim(FTipoCredito));
  p->Param("pTipoDebito")->SetAsString(Trim(FTipoDebito));
  p->Param("pCodigoCSTICMS")->SetAsString(FCstIcms);
  p->Param("pAliquotaICMS")->SetAsString(FAliqIcms);
  p->Param("pCFOP")->SetAsString(FCfop);
  p->Param("pReferenciaProduto")->SetAsString("");
  p->Param("pListarCFOP")->SetAsString("1");
  p->Param("pCodigoCSTISS")->SetAsString(FCodigoCstISS);
  p->Param("pCodigoSubTribut")->SetAsString(FCodigoSubTribut);
  p->Param("pCodigoCSTIpi")->SetAsString(FCodigoCstIPI);
  p->Param("pTotalizaAliqPC")->SetAsInteger(1);
  p->Param("pSiglaEstado")->SetAsString(FSiglaEstado);
  p->Param("pListarSiglaEstado")->SetAsString(FListarSubTribut ? "1" : "0");
  // Set only for the choice 2. In the other cases the parameter is not touched and the new module
  // keeps its own default.
  if (inteiro("pDetalharProdutos") == 2) p->Param("pListarSomenteDACON")->SetAsInteger(1);
}

// Looks the column positions up once per company so the loops can read by index. It runs again
// after each module run, because the cursors are fetched anew. A position of -1 marks a column
// that does not apply to the tax or the model, which lets the reading code skip most tax tests.
void TTaxTotalByProduct::CarregarIndices() {
  const String w = FImposto;
  const bool icmsIssIpiSt = !FListarPISCOFINS;
  const bool icmsIssIpi = FListarICMS || FListarISS || FListarIPI;
  TnClientDataSet* t = cdsTotal;
  ixTOT_ORIGEM = Indice(t, "ORIGEM");
  ixTOT_CODIGOESTAB = Indice(t, "CODIGOESTAB");
  // The tax name completes the column name: with ICMS in FImposto this reads BASECALCULOICMS, and
  // the lines below read VALORICMS, ISENTASICMS and OUTRASICMS in the same way.
  ixTOT_BASECALCULO = Indice(t, "BASECALCULO" + w);
  ixTOT_DESCRPRODUTO = Indice(t, "DESCRPRODUTO");
  ixTOT_CODIGONCM = Indice(t, "CODIGONCM");
  ixTOT_CODIGOPRODUTO = Indice(t, "CODIGOPRODUTO");
  // PIS/COFINS works with the revenue column instead of the total value, so this position is
  // switched off for it.
  ixTOT_VALORTOTAL = FListarPISCOFINS ? -1 : Indice(t, "VALORTOTAL");
  ixTOT_REFERENPRODUTO = FModelo != 3 ? Indice(t, "REFERENPRODUTO") : -1;
  ixTOT_DACONCODIGOESPEC = FModelo != 3 && FListarPISCOFINS ? Indice(t, "DACONCODIGOESPEC") : -1;
  ixTOT_VALOR = icmsIssIpiSt ? Indice(t, "VALOR" + w) : -1;
  ixTOT_QUANTIDADE = icmsIssIpiSt ? Indice(t, "QUANTIDADE") : -1;
  ixTOT_ISENTAS = icmsIssIpi ? Indice(t, "ISENTAS" + w) : -1;
  ixTOT_OUTRAS = icmsIssIpi ? Indice(t, "OUTRAS" + w) : -1;
  ixTOT_RECEITAPISCOFINS = FListarPISCOFINS ? Indice(t, "RECEITAPISCOFINS") : -1;
  ixTOT_VALORPIS = FListarPISCOFINS ? Indice(t, "VALORPIS") : -1;
  ixTOT_VALORCOFINS = FListarPISCOFINS ? Indice(t, "VALORCOFINS") : -1;
  // The synthetic listing has no entry cursor and stops here. The entry positions then keep their
  // earlier values, so Det and TextoDet must not be used in that listing.
  if (!cdsDetalhe) return;
  TnClientDataSet* d = cdsDetalhe;
  ixDET_ORIGEM = Indice(d, "ORIGEM");
  ixDET_CODIGOESTAB = Indice(d, "CODIGOESTAB");
  ixDET_CODIGOPRODUTO = Indice(d, "CODIGOPRODUTO");
  ixDET_CHAVELCTOFIS = Indice(d, "CHAVELCTOFIS");
  ixDET_DATALCTOFIS = Indice(d, "DATALCTOFIS");
  ixDET_CODIGOPESSOA = Indice(d, "CODIGOPESSOA");
  ixDET_NUMERONF = Indice(d, "NUMERONF");
  ixDET_ESPECIENF = Indice(d, "ESPECIENF");
  ixDET_SERIENF = Indice(d, "SERIENF");
  ixDET_SUBSERIENF = Indice(d, "SUBSERIENF");
  ixDET_CODIGOCFOP = Indice(d, "CODIGOCFOP");
  ixDET_BASECALCULO = Indice(d, "BASECALCULO" + w);
  ixDET_VALORTOTAL = FListarPISCOFINS ? -1 : Indice(d, "VALORTOTAL");
  ixDET_ALIQICMS = FListarPISCOFINS ? -1 : Indice(d, "ALIQICMS");
  ixDET_CODIGOSITUACAOTRIBUT = FListarPISCOFINS ? -1 : Indice(d, "CODIGOSITUACAOTRIBUT");
  ixDET_VALOR = icmsIssIpiSt ? Indice(d, "VALOR" + w) : -1;
  ixDET_QUANTIDADE = icmsIssIpiSt ? Indice(d, "QUANTIDADE") : -1;
  ixDET_ISENTAS = icmsIssIpi ? Indice(d, "ISENTAS" + w) : -1;
  ixDET_OUTRAS = icmsIssIpi ? Indice(d, "OUTRAS" + w) : -1;
  ixDET_RECEITAPISCOFINS = FListarPISCOFINS ? Indice(d, "RECEITAPISCOFINS") : -1;
  ixDET_ALIQPIS = FListarPISCOFINS ? Indice(d, "ALIQPIS") : -1;
  ixDET_VALORPIS = FListarPISCOFINS ? Indice(d, "VALORPIS") : -1;
  ixDET_ALIQCOFINS = FListarPISCOFINS ? Indice(d, "ALIQCOFINS") : -1;
  ixDET_VALORCOFINS = FListarPISCOFINS ? Indice(d, "VALORCOFINS") : -1;
  // The PIS/COFINS CSTs whenever a listing may read them (PIS/COFINS or CST grouping), not only with a CST layout.
  ixDET_CSTPIS = Indice(d, "CDSITUATRIBUTPIS");
  ixDET_CSTCOFINS = Indice(d, "CDSITUATRIBUTCOFINS");
  ixDET_TABELASPED = Indice(d, "TABELASPED");
  ixDET_CODLST = Indice(d, "CODLST");
  ixDET_CODIGONCM = Indice(d, "CODIGONCM");
  ixDET_SIGLAESTADO = FListarSubTribut ? Indice(d, "SIGLAESTADO") : -1;
  ixDET_REFERENCIAPRODUTO = Indice(d, "REFERENPRODUTO");
  ixDET_DESCRPRODUTO = Indice(d, "DESCRPRODUTO");
  ixDET_CSTISS = FListarISS ? Indice(d, "CSTISS") : -1;
  ixDET_ALIQISS = FListarISS ? Indice(d, "ALIQISS") : -1;
  ixDET_CSTSTICMS = FListarSubTribut ? Indice(d, "CSTSTICMS") : -1;
  ixDET_CSTIPI = FListarIPI ? Indice(d, "CSTIPI") : -1;
  ixDET_ALIQIPI = FListarIPI ? Indice(d, "ALIQIPI") : -1;
}

// A position of -1 counts as 0, so sums can include columns the tax does not have. Otherwise
// cdsTotal must be standing on a row.
double TTaxTotalByProduct::Tot(int ix) const { return ix < 0 ? 0 : cdsTotal->Fields(ix)->AsFloat(); }
double TTaxTotalByProduct::Det(int ix) const { return ix < 0 ? 0 : cdsDetalhe->Fields(ix)->AsFloat(); }

// Both listings detect a new movement or establishment by comparing neighbouring rows, which is
// why the orders start with ORIGEM and CODIGOESTAB. Order 1 sorts by reference for companies that
// use it, except in model 3; any other value of FOrdenar gives an empty list.
String TTaxTotalByProduct::OrdenarCampos() const {
  switch (FOrdenar) {
    case 1:
      return FUsarReferenciaProduto && FModelo != 3 ? "ORIGEM;CODIGOESTAB;REFERENPRODUTO"
                                                    : "ORIGEM;CODIGOESTAB;CODIGOPRODUTO";
    case 2:
      return "ORIGEM;CODIGOESTAB;DESCRPRODUTO";
    case 3:
      return "ORIGEM;CODIGOESTAB;CODIGONCM";
    default:
      return "";
  }
}

bool TTaxTotalByProduct::ProdutoComValor() const {
  if (FListarPISCOFINS) return true;  // zero products pass; the PIS/COFINS zeros are judged by ImprimirZerado
  // Any sum passes, a negative one (returns) as a positive one.
  return true;
}

// Decides whether an entry line prints. Outside PIS/COFINS the sum of the amounts is tested: base
// 100, tax 12 and total 100 give 212 and print; a return of -100, -12 and -100 gives -212 and
// prints too.
bool TTaxTotalByProduct::LancamentoComValor() const {
  if (FListarPISCOFINS) return ImprimirZerado(Det(ixDET_VALORPIS), Det(ixDET_VALORCOFINS), Det(ixDET_BASECALCULO),
                                              Det(ixDET_RECEITAPISCOFINS));
  double s = Det(ixDET_BASECALCULO) + Det(ixDET_VALOR) + Det(ixDET_VALORTOTAL);
  if (!FListarSubTribut) s += Det(ixDET_ISENTAS) + Det(ixDET_OUTRAS);
  return s != 0;  // zero lines are skipped, negative ones (returns) print
}

// With FValor on, everything prints. Otherwise the four amounts must not add up to zero: PIS 1.65,
// COFINS 7.60, base 100 and revenue 100 give 209.25 and print.
bool TTaxTotalByProduct::ImprimirZerado(double pis, double cofins, double base, double receita) const {
  return FValor || pis + cofins + base + receita != 0;
}

// The query is created for the first company and refreshed with the new company code for the later
// ones. The column positions are looked up once, since the selected columns do not change.
void TTaxTotalByProduct::CriarCursorFilial() {
  const Variant v = VarArrayOf({FCodigoEmpresa});
  if (curFilial) {
    Nutildb::RefreshSQL(curFilial, v);
  } else {
    curFilial = Nutildb::ExecutarSQL(
        "select CODIGOESTAB, NOMEESTAB, APELIDOESTAB from ESTAB where CODIGOEMPRESA = :CodigoEmpresa", v);
    ixFIL_CODIGOESTAB = Indice(curFilial, "CODIGOESTAB");
    ixFIL_NOMEESTAB = Indice(curFilial, "NOMEESTAB");
    ixFIL_APELIDOESTAB = Indice(curFilial, "APELIDOESTAB");
  }
  // FindKey looks establishments up by code through this index, both in the establishment break
  // and in the grouped listing.
  curFilial->SetIndexFieldNames("CODIGOESTAB");
}

// Prints the whole report, one company after another: parameters and labels first, then header and
// module, then for each company a module run followed by one of the three listings. The order
// matters, as ConfigurarDP sends values worked out by CarregarParametros and CarregarAgrupamento.
void TTaxTotalByProduct::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  // Leaves before the parameters are read, so an empty data set prints nothing and raises no
  // parameter error.
  if (!main || main->IsEmpty()) return;
  FImprimeNovo = false;
  CarregarParametros();
  CarregarAgrupamento();
  ConfigurarEtiquetas();
  // The presence of the parameter pCst in the layout, not its value, marks the CST layout. The
  // layout's extra sections are used only with model 1.
  FParam = Rep()->GetParams()->ParamUnCheck("pCst");
  FImprimeNovo = FParam && FModelo == 1;
  if (FImprimeNovo) ConfigurarEtiquetasCst();
  // Its destructor runs on every way out from here on, exceptions included, so the progress
  // display is reset and the module, the cursors and the header are released even if a company
  // fails.
  struct Limpeza {
    TTaxTotalByProduct& r;
    ~Limpeza() {
      if (TnDM* dm = r.GetDMPower()) dm->SetProgressoVisivel(0);
      r.Liberar();
    }
  } limpeza{*this};
  // The title section follows the layout: kTituloCst for the CST layout, 21 for a grouping that
  // goes beyond CST codes, 9 for everything else.
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}),
                                                      FImprimeNovo                                      ? kTituloCst
                                                      : FAgruparRegistros && !SomenteAgrupamentoCST() ? 21
                                                                                                      : 9,
                                                      1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  // Bound once the header object exists, since the handler prints through it; Liberar takes the
  // binding away again.
  Rep()->OnAfterSection.Bind(this, &TTaxTotalByProduct::DoAfterSection);
  const TField* empresa = main->FieldByName("CODIGOEMPRESA");
  const int total = main->RecordCount();
  int feitos = 0;
  TnFraProgresso* progresso = GetDMPower() ? GetDMPower()->GetProgresso() : nullptr;
  if (progresso) {
    GetDMPower()->SetProgressoVisivel(2);
    progresso->SetEhCircular(true);
    progresso->IncProgressoTotal("Iniciando Configurações", 0);
  }
  // The table of SPED types does not depend on the company, so it is read once, outside the loop.
  cdsTabelaSped = Nutildb::ExecutarSQL("select CODIGOTABSPED, DESCRTABSPED from TABELASPED order by CODIGOTABSPED",
                                       Variant());
  ConfigurarDP();
  for (main->First(); !main->Eof(); main->Next()) {
    if (progresso) progresso->LimparExibirCountTotal();
    FCodigoEmpresa = empresa->AsInteger();
    FCabecalho->Executar(FCodigoEmpresa);
    FUsarReferenciaProduto = FUsaReferencia(Variant(FCodigoEmpresa));
    TnpqPowerParam* p = FDP->Params();
    p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
    p->Param("pCodigoEstab")->SetValue(Trim(RepParam("pCodigoEstab")));
    // Totals alone are requested just for the synthetic listing, the one that reads no entry rows.
    p->Param("pSomenteTotais")->SetValue(FModelo == 1 || FAgruparRegistros ? "0" : "1");
    FDP->Executar();
    // The cursors are fetched after each run of the module rather than kept from the previous
    // company.
    cdsTotal = FDP->ResultCursor("nClientDataSetTotal");
    cdsTotalAliq = FDP->ResultCursor("nClientDataSetTotalAliq");
    // Starts the summaries empty, so nothing gathered for the previous company is added to this
    // one.
    cdsTotalizacao.clear();
    cdsTotal->SetIndexFieldNames(OrdenarCampos());
    // Must be null before the synthetic listing, because CarregarIndices takes a non-null pointer
    // as a sign that entry columns can be looked up.
    cdsDetalhe = nullptr;
    // A company without totals gets no listing, and the loop still goes on to the progress step.
    if (!cdsTotal->IsEmpty()) {
      FMaskQtdeCasaDecimal = produto::GetMaskQtdeCasaDecimal(Variant(FCodigoEmpresa));
      CriarCursorFilial();
      // The SQL text depends on pCodigoEstab, which stays the same during a print, so after the
      // first company a refresh with the new company code is enough.
      if (cdsCFOP)
        Nutildb::RefreshSQL(cdsCFOP, VarArrayOf({FCodigoEmpresa}));
      else
        cdsCFOP = Nutildb::ExecutarSQL(produto::PegarSQLCFOP(RepParam("pCodigoEstab")), VarArrayOf({FCodigoEmpresa}));
      // Model 1 is tested first: with a grouping chosen as well, the analytic listing is still the
      // one printed.
      if (FModelo == 1) {
        cdsDetalhe = FDP->ResultCursor("nClientDataSet");
        // The first three fields must stay in this order, because FindKey is called with movement,
        // product and establishment. Date and entry key then order the lines inside one product.
        cdsDetalhe->SetIndexFieldNames("ORIGEM;CODIGOPRODUTO;CODIGOESTAB;DATALCTOFIS;CHAVELCTOFIS");
        ImprimirAnalitico();
      } else if (!FAgruparRegistros) {
        ImprimirSintetico();
      } else {
        cdsDetalhe = FDP->ResultCursor("nClientDataSet");
        ListarAgrupamento();
      }
    }
    // A true result ends the loop after the current company; the guard declared above still cleans
    // up.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

// --- Listings ---

void TTaxTotalByProduct::ImprimirAnalitico() {
  FTotalPeriodo = TRecTotal{};
  CarregarIndices();
  cdsTotal->First();
  IniciarMovimento();
  // Each total row stands for one product of one establishment and movement, and leads to its
  // entry rows by key. After the step to the next row, FimMovimento tells whether the movement
  // just ended and its total is due.
  while (!cdsTotal->Eof()) {
    if (ProdutoComValor()) {
      // The key is kept in fields because ImprimirLancamentos searches with it again, and
      // ListarTotalizacaoAliquota later selects its rates by the same movement.
      FTotOrigemAux = cdsTotal->Fields(ixTOT_ORIGEM)->AsString();
      FTotCodigoProdutoAux = cdsTotal->Fields(ixTOT_CODIGOPRODUTO)->AsFloat();
      FTotCodigoEstabAux = cdsTotal->Fields(ixTOT_CODIGOESTAB)->AsInteger();
      bool imprimir = cdsDetalhe->FindKey(
          {Variant(FTotOrigemAux), Variant(FTotCodigoProdutoAux), Variant(FTotCodigoEstabAux)});
      // For PIS/COFINS the product prints only if at least one of its entries would. The scan
      // stops at the first such line and moves the cursor, which is why ImprimirLancamentos
      // positions it again. For the other taxes one entry found is enough.
      if (imprimir && FListarPISCOFINS) {
        imprimir = false;
        for (; !cdsDetalhe->Eof() && !imprimir; cdsDetalhe->Next()) {
          if (cdsDetalhe->Fields(ixDET_ORIGEM)->AsString() != FTotOrigemAux ||
              cdsDetalhe->Fields(ixDET_CODIGOPRODUTO)->AsFloat() != FTotCodigoProdutoAux ||
              cdsDetalhe->Fields(ixDET_CODIGOESTAB)->AsInteger() != FTotCodigoEstabAux)
            break;
          imprimir = LancamentoComValor();
        }
      }
      if (imprimir) {
        // In landscape the product heading is not printed, so the total line has to name the
        // product by code and description.
        String caption = "*** Total Produto";
        if (FPaisagem)
          caption += " " + cdsTotal->Fields(ixTOT_CODIGOPRODUTO)->AsString() + " - " +
                     cdsTotal->Fields(ixTOT_DESCRPRODUTO)->AsString();
        ImprimirQuebraFilialProduto();
        ImprimirLancamentos();
        // Passing the cursor makes the product total come from the module's own row. The movement
        // total is built separately, from the entry lines that ImprimirLancamentos printed.
        ImprimirTotal(cdsTotal, FTotalNulo, caption, 0, true, true);
        // Records that the movement has printed something; without it ImprimirTotalMovimento
        // leaves out the total.
        FControle = true;
      }
    }
    // The cursor moves before the test, because FimMovimento compares the next row with the
    // movement still open.
    cdsTotal->Next();
    if (FimMovimento()) ImprimirTotalMovimento();
  }
}

// Prints one line per total row and reads no entries. The movement total therefore adds up the
// module's rows, unlike the analytic listing, which adds the entry lines.
void TTaxTotalByProduct::ImprimirSintetico() {
  CarregarIndices();
  cdsTotal->First();
  IniciarMovimento();
  while (!cdsTotal->Eof()) {
    if (ProdutoComValor()) {
      ImprimirQuebraFilialProduto();
      String caption;
      if (FModelo == 3 || !FUsarReferenciaProduto)
        caption = cdsTotal->Fields(ixTOT_CODIGONCM)->AsString();
      else
        caption = cdsTotal->Fields(ixTOT_REFERENPRODUTO)->AsString().substr(0, 15) + "  " +
                  cdsTotal->Fields(ixTOT_CODIGONCM)->AsString() + "  " +
                  cdsTotal->Fields(ixTOT_DESCRPRODUTO)->AsString();
      // The DACON code goes in brackets after the caption when it is not blank. The position test
      // matters because the column may be missing from the cursor.
      if (FListarPISCOFINS && FModelo == 2 && ixTOT_DACONCODIGOESPEC >= 0) {
        const String espec = Trim(cdsTotal->Fields(ixTOT_DACONCODIGOESPEC)->AsString());
        if (!espec.empty()) caption += " (" + espec + ")";
      }
      bool imprimir = true;
      // A PIS/COFINS product without amounts is left out unless FValor asks for it. COFINS is
      // rounded to two places before the test, so 0.004 by itself counts as zero.
      if (FListarPISCOFINS)
        imprimir = ImprimirZerado(Tot(ixTOT_VALORPIS), Nutil::RoundValor(Tot(ixTOT_VALORCOFINS), 2),
                                  Tot(ixTOT_BASECALCULO), Tot(ixTOT_RECEITAPISCOFINS));
      if (imprimir) {
        ImprimirTotal(cdsTotal, FTotalNulo, caption, 0, false, true);
        // Stays inside the test so that the movement total covers just the products that were
        // printed.
        Somar(FTotalPeriodo, cdsTotal, false);
        FControle = true;
      }
    }
    cdsTotal->Next();
    if (FimMovimento()) ImprimirTotalMovimento();
  }
}

// With a single establishment chosen this is false throughout, so no establishment heading prints.
bool TTaxTotalByProduct::MudouFilial() const {
  return FMultiplaSelecaoFilial && cdsTotal->Fields(ixTOT_CODIGOESTAB)->AsInteger() != FOldCodEstab;
}

// The end of the cursor is tested first, so no field is compared there. It is true both for the
// last movement and between two movements.
bool TTaxTotalByProduct::FimMovimento() const {
  return cdsTotal->Eof() || cdsTotal->Fields(ixTOT_ORIGEM)->AsString() != FOldOrigem;
}

// Unlike FimMovimento it is false at the end of the cursor: it answers whether another movement
// follows and must be opened.
bool TTaxTotalByProduct::MudouMovimento() const {
  return !cdsTotal->Eof() && cdsTotal->Fields(ixTOT_ORIGEM)->AsString() != FOldOrigem;
}

// Opens a movement and resets what belongs to it: the last establishment and product, the printed
// flag and the running total. cdsTotal must already stand on the movement's first row, whose
// ORIGEM becomes the one to compare with.
void TTaxTotalByProduct::IniciarMovimento() {
  FOldOrigem = cdsTotal->Fields(ixTOT_ORIGEM)->AsString();
  // The value -1 makes the first comparison fail, so the first establishment and the first product
  // are treated as new.
  FOldCodEstab = -1;
  FOldCodProduto = -1;
  FControle = false;
  FTotalPeriodo = TRecTotal{};
  RepParam("pDescrTipo", String());
  if (FModelo == 1) Rep()->SetObjCaption("etiPessoa", "Pessoa");
  // ORIGEM A stands for entries, and any other value is captioned as exits.
  RepParam("RQuebra", FOldOrigem == "A" ? "- Entradas" : "- Saídas");
  Rep()->LabelByName("etiQuebra")->SetLeft(produto::RetornaTabulacao(0, FMultiplaSelecaoFilial));
  RepPrintSection(kQuebra);
  produto::LinhaEmBranco(this);
}

void TTaxTotalByProduct::ImprimirQuebraFilialProduto() {
  if (!MudouFilial()) return;
  // Separates this establishment from the previous one; at the start of a movement FControle is
  // false and no extra line appears.
  if ((FModelo == 2 || FModelo == 3) && FControle) produto::LinhaEmBranco(this);
  const int estab = cdsTotal->Fields(ixTOT_CODIGOESTAB)->AsInteger();
  FDescrFilial = String();
  // The code is padded to four digits, 7 giving 0007. An establishment not found leaves the
  // description empty and the break still prints.
  if (curFilial->FindKey({Variant(estab)}))
    FDescrFilial = FormatFloat("0000", estab) + "  " + curFilial->Fields(ixFIL_NOMEESTAB)->AsString() + " - " +
                   curFilial->Fields(ixFIL_APELIDOESTAB)->AsString();
  RepParam("RQuebra", "Filial: " + FDescrFilial);
  if (FModelo != 1) RepPrintSection(kQuebra);
  produto::LinhaEmBranco(this);
  FOldCodEstab = estab;
  // The same product may open the next establishment too; without this reset its heading would be
  // taken as already printed.
  FOldCodProduto = -1;
}

// Called before every printed entry line, but prints once per product, because FOldCodProduto
// remembers the last one. As it runs after the amounts test, a product whose entries are all
// skipped gets no heading.
void TTaxTotalByProduct::ImprimirCabecalhoProduto() {
  const double codigo = cdsTotal->Fields(ixTOT_CODIGOPRODUTO)->AsFloat();
  if (codigo == FOldCodProduto) return;
  String texto = FUsarReferenciaProduto
                     ? cdsTotal->Fields(ixTOT_REFERENPRODUTO)->AsString().substr(0, 15) + "  "
                     : cdsTotal->Fields(ixTOT_CODIGOPRODUTO)->AsString() + "  ";
  texto += cdsTotal->Fields(ixTOT_CODIGONCM)->AsString() + "  " + cdsTotal->Fields(ixTOT_DESCRPRODUTO)->AsString();
  if (FListarPISCOFINS && ixTOT_DACONCODIGOESPEC >= 0) {
    const String espec = Trim(cdsTotal->Fields(ixTOT_DACONCODIGOESPEC)->AsString());
    if (!espec.empty()) texto += " (" + espec + ")";
  }
  if (!FImprimeNovo) {
    RepParam("RQuebra", texto);
    // In landscape the text is stored but no heading section is printed; the total line identifies
    // the product there.
    if (!FPaisagem) RepPrintSection(kQuebra);
  } else {
    RepParam("RReferencia", cdsTotal->Fields(ixTOT_REFERENPRODUTO)->AsString().substr(0, 15));
    RepParam("RCodigoProduto", cdsTotal->Fields(ixTOT_CODIGOPRODUTO)->AsString());
    RepParam("RNCM", RemoverPontos(cdsTotal->Fields(ixTOT_CODIGONCM)->AsString()));
    RepParam("RDescricaoProduto", cdsTotal->Fields(ixTOT_DESCRPRODUTO)->AsString());
    if (!FPaisagem) {
      // Section 10 also carries the movement and blank lines: the product columns show on this line only.
      TnrwReport* r = Rep();
      const char* colunas[] = {"lblReferencia", "lblCodigoProduto", "lblNCM", "lblDescricaoProduto"};
      r->LabelByName("etiQuebra")->SetVisible(false);
      for (const char* n : colunas) r->LabelByName(n)->SetVisible(true);
      RepPrintSection(kQuebra);
      for (const char* n : colunas) r->LabelByName(n)->SetVisible(false);
      r->LabelByName("etiQuebra")->SetVisible(true);
    }
  }
  FOldCodProduto = codigo;
}

// Prints the entries of the product whose key is in the three FTot fields. The search is repeated
// here because the PIS/COFINS scan in ImprimirAnalitico may have moved the cursor.
void TTaxTotalByProduct::ImprimirLancamentos() {
  TnClientDataSet& d = *cdsDetalhe;
  if (!d.FindKey({Variant(FTotOrigemAux), Variant(FTotCodigoProdutoAux), Variant(FTotCodigoEstabAux)})) return;
  const bool icmsIssIpiSt = !FListarPISCOFINS;
  const bool icmsIssIpi = FListarICMS || FListarISS || FListarIPI;
  for (; !d.Eof(); d.Next()) {
    // The index keeps the rows of one key together, so the first row that differs in any of the
    // three fields ends the product.
    if (d.Fields(ixDET_ORIGEM)->AsString() != FTotOrigemAux ||
        d.Fields(ixDET_CODIGOPRODUTO)->AsFloat() != FTotCodigoProdutoAux ||
        d.Fields(ixDET_CODIGOESTAB)->AsInteger() != FTotCodigoEstabAux)
      break;
    if (FGerarTotalizacao) GerarTotalizacao();  // printed or not
    if (!LancamentoComValor()) continue;
    ImprimirCabecalhoProduto();
    RepParam("RNrLcto", d.Fields(ixDET_CHAVELCTOFIS)->AsString());
    RepParam("RDataLcto", DateToStr(d.Fields(ixDET_DATALCTOFIS)->AsDateTime()));
    RepParam("REspecie", d.Fields(ixDET_ESPECIENF)->AsString());
    if (FImprimeNovo) ImprimirLancamentoCst();
    const TField* subserie = d.Fields(ixDET_SUBSERIENF);
    // Series 1 with subseries 2 prints as 1/2; a null subseries prints the series alone, without
    // the slash.
    RepParam("RSerie", subserie->IsNull() ? d.Fields(ixDET_SERIENF)->AsString()
                                          : d.Fields(ixDET_SERIENF)->AsString() + "/" + subserie->AsString());
    RepParam("RNumero", d.Fields(ixDET_NUMERONF)->AsString());
    RepParam("RPessoa", d.Fields(ixDET_CODIGOPESSOA)->AsString());
    RepParam("RBaseCalculo", Valor(Det(ixDET_BASECALCULO)));
    if (FICMSProdPaissagem) {
      RepParam("RCFOP", Nfissfuncoes_u::FormatarCFOP(d.Fields(ixDET_CODIGOCFOP)->AsInteger()));
      // The ICMS situation is filled with zeros to three digits, 60 becoming 060. It stays blank
      // when the column is not there.
      RepParam("RCSTICMS", ixDET_CODIGOSITUACAOTRIBUT < 0
                               ? String()
                               : Nutil::PadCharLeft(Trim(d.Fields(ixDET_CODIGOSITUACAOTRIBUT)->AsString()), 3, '0'));
      RepParam("RAliqICMS", Valor(Det(ixDET_ALIQICMS)));
    }
    if (icmsIssIpiSt) {
      RepParam("RVlrImposto", Valor(Det(ixDET_VALOR)));
      RepParam("RQuantidade", FormatFloat(FMaskQtdeCasaDecimal, Det(ixDET_QUANTIDADE)));
    }
    if (icmsIssIpi) {
      RepParam("RIsentas", Valor(Det(ixDET_ISENTAS)));
      RepParam("ROutras", Valor(Det(ixDET_OUTRAS)));
    }
    if (FListarPISCOFINS) {
      RepParam("RReceita", Valor(Det(ixDET_RECEITAPISCOFINS)));
      RepParam("RAliqPIS", FormatFloat("#,##0.0000", Det(ixDET_ALIQPIS)));
      RepParam("RValorPIS", Valor(Det(ixDET_VALORPIS)));
      RepParam("RAliqCOFINS", FormatFloat("#,##0.0000", Det(ixDET_ALIQCOFINS)));
      RepParam("RValorCOFINS", Valor(Det(ixDET_VALORCOFINS)));
    } else {
      RepParam("RTotal", Valor(Det(ixDET_VALORTOTAL)));
    }
    // In portrait the CST line is too wide for one section and takes two, document first and
    // amounts second. In landscape and in the plain layout one section holds it.
    if (FImprimeNovo && !FPaisagem) {
      RepPrintSection(kLancamentoDocumento);
      RepPrintSection(kLancamentoValores);
    } else {
      RepPrintSection(kLancamento);
    }
    // Added after printing and past the skip above, so the movement total is the sum of the lines
    // on paper.
    Somar(FTotalPeriodo, cdsDetalhe, true);
  }
}

// An entry line without a PIS or COFINS situation leaves its column blank rather than print a "00" no table has.
void TTaxTotalByProduct::ImprimirLancamentoCst() {
  // Two digits are enforced through a numeric format, so a stored 1 prints as 01.
  auto cst = [&](int ix) {
    const String v = Trim(TextoDet(ix));
    return v.empty() ? String() : FormatFloat("00", StrToFloatDef(v, 0));
  };
  RepParam("RSPED", TextoDet(ixDET_TABELASPED));
  RepParam("RCFOP", Nfissfuncoes_u::FormatarCFOP(cdsDetalhe->Fields(ixDET_CODIGOCFOP)->AsInteger()));
  RepParam("RCSTPIS", cst(ixDET_CSTPIS));
  RepParam("RCSTCofins", cst(ixDET_CSTCOFINS));
}

// Adds the current row to a running total from either cursor. The flag picks the entry positions
// or the total positions and must match the cursor passed, otherwise positions of one cursor would
// be used on the other.
void TTaxTotalByProduct::Somar(TRecTotal& t, TnClientDataSet* ds, bool detalhe) const {
  auto v = [&](int ixTot, int ixDet) {
    const int ix = detalhe ? ixDet : ixTot;
    return ix < 0 ? 0.0 : ds->Fields(ix)->AsFloat();
  };
  // Rounding after every addition keeps binary remainders from building up: 0.1 plus 0.2 is held
  // as 0.30 instead of 0.30000000000000004.
  auto somar = [](double& campo, double valor) { campo = Nutil::RoundValorBcd(campo + valor, 2); };
  somar(t.BaseImposto, v(ixTOT_BASECALCULO, ixDET_BASECALCULO));
  if (!FListarPISCOFINS) {
    somar(t.ValorTotal, v(ixTOT_VALORTOTAL, ixDET_VALORTOTAL));
    somar(t.ValorImposto, v(ixTOT_VALOR, ixDET_VALOR));
    somar(t.Quantidade, v(ixTOT_QUANTIDADE, ixDET_QUANTIDADE));
  }
  if (FListarICMS || FListarISS || FListarIPI) {
    somar(t.IsentasImposto, v(ixTOT_ISENTAS, ixDET_ISENTAS));
    somar(t.OutrasImposto, v(ixTOT_OUTRAS, ixDET_OUTRAS));
  }
  if (FListarPISCOFINS) {
    // For PIS/COFINS the field ValorContabil carries the revenue, and ImprimirTotal prints it in
    // the revenue column.
    somar(t.ValorContabil, v(ixTOT_RECEITAPISCOFINS, ixDET_RECEITAPISCOFINS));
    somar(t.ValorCOFINS, v(ixTOT_VALORCOFINS, ixDET_VALORCOFINS));
    somar(t.ValorPIS, v(ixTOT_VALORPIS, ixDET_VALORPIS));
  }
}

// Works in two ways. With a cursor, the amounts come from the current row of cdsTotal through Tot;
// with null, they are those of the record passed, as for the movement total. The record is a copy,
// so filling it does not change FTotalNulo.
void TTaxTotalByProduct::ImprimirTotal(TnClientDataSet* ds, TRecTotal t, const String& caption, int nivel,
                                       bool linhaDepois, bool comQuantidade) {
  if (ds) {
    t.BaseImposto = Tot(ixTOT_BASECALCULO);
    if (!FListarPISCOFINS) {
      t.Quantidade = Tot(ixTOT_QUANTIDADE);
      t.ValorImposto = Tot(ixTOT_VALOR);
      t.ValorTotal = Tot(ixTOT_VALORTOTAL);
    }
    if (FListarICMS || FListarISS || FListarIPI) {
      t.IsentasImposto = Tot(ixTOT_ISENTAS);
      t.OutrasImposto = Tot(ixTOT_OUTRAS);
    }
    if (FListarPISCOFINS) {
      t.ValorContabil = Tot(ixTOT_RECEITAPISCOFINS);
      t.ValorCOFINS = Nutil::RoundValor(Tot(ixTOT_VALORCOFINS), 2);
      t.ValorPIS = Nutil::RoundValor(Tot(ixTOT_VALORPIS), 2);
    }
  }
  // The quantity is formatted with the company's own mask and is left blank for PIS/COFINS, which
  // lists none.
  RepParam("RQuantidade", comQuantidade && !FListarPISCOFINS ? FormatFloat(FMaskQtdeCasaDecimal, t.Quantidade)
                                                              : String());
  RepParam("RIsentas", Valor(t.IsentasImposto));
  RepParam("ROutras", Valor(t.OutrasImposto));
  RepParam("RBaseCalculo", Valor(t.BaseImposto));
  RepParam("RVlrImposto", Valor(t.ValorImposto));
  RepParam("RValorCOFINS", Valor(t.ValorCOFINS));
  RepParam("RValorPIS", Valor(t.ValorPIS));
  RepParam("RReceita", Valor(t.ValorContabil));
  // The caption takes the room up to the quantity column, whatever its indentation (a period's caption is 56
  // characters long).
  const int left = produto::RetornaTabulacao(nivel, FMultiplaSelecaoFilial);
  for (const char* nome : {"etiDescricao", "etiDescricaoPaisagem"}) {
    TnpqLabel* descricao = Rep()->LabelByName(nome);
    descricao->SetLeft(left);
    // With the quantity column at 300 and the caption at 20, the width is 274, which leaves a gap
    // of 6 before the amounts.
    descricao->SetWidth(Rep()->LabelByName("totQuantidade")->Left() - left - 6);
  }
  RepParam("RDescricao", caption);
  RepParam("RTotal", Valor(t.ValorTotal));
  // A blank pEHPISCOFINS counts as 1 and the line prints whatever its amounts. With another
  // number, only a total with a positive tax amount prints. The blank line after it does not
  // depend on this test.
  if (t.ValorImposto > 0 || StrToIntDef(Trim(RepParam("pEHPISCOFINS")), 1) == 1)
    RepPrintSection(FPaisagem ? kTotalPaisagem : kTotal);
  if (linhaDepois) produto::LinhaEmBranco(this);
}

// Closes the movement in FOldOrigem although the cursor already stands on the next row or at the
// end. The order is total, summaries, then the opening of the next movement, because
// IniciarMovimento overwrites both the origin and the running total.
void TTaxTotalByProduct::ImprimirTotalMovimento() {
  if (FControle) {
    if (FModelo == 2 || FModelo == 3) produto::LinhaEmBranco(this);
    String texto;
    // When each movement has its own pages the caption leaves out its name. Otherwise it reads,
    // for example, Total de Entradas do Período de 01/01/2026 a 31/01/2026.
    if (!FQuebraPorMovimento) texto = String(" de ") + (FOldOrigem == "A" ? "Entradas" : "Saídas");
    texto += " do Período de " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal);
    ImprimirTotal(nullptr, FTotalPeriodo, "Total" + texto, 0, false, true);
    if (FGerarTotalizacao && !cdsTotalizacao.empty()) ImprimirTotalizacao();
  }
  if (MudouMovimento()) {
    // The break comes before IniciarMovimento, so the heading of the next movement lands on the
    // new page or below the blank line.
    if (FQuebraPorMovimento)
      RepEndOfPage(true);
    else
      produto::LinhaEmBranco(this);
    IniciarMovimento();
  }
}

// --- Grouped listing ---

namespace {

// The grouping codes in level order, with their level kind and the cursor column they break on.
struct NivelDef {
  // Codigo is the option the user picks; Tipo is the kind DescreverNivel switches on. The two
  // differ for several rows, as with code 5 and kind 7, and must not be swapped.
  int Codigo, Tipo;
  const char* Campo;
};
// The order of the rows fixes the nesting, not the order in which options were picked: with codes
// 2 and 5 chosen, the ICMS situation is the outer level and the CFOP the inner one. CODIGOCFOP
// appears under five codes, one for each tax.
constexpr NivelDef kNiveis[] = {{1, 1, "CDSITUATRIBUTPIS"},     {5, 7, "CODIGOSITUACAOTRIBUT"},
                                {2, 2, "CODIGOCFOP"},           {6, 8, "CODIGOCFOP"},
                                {3, 3, "TABELASPED"},           {4, 4, "ALIQPIS"},
                                {7, 6, "ALIQICMS"},             {9, 10, "CSTISS"},
                                {17, 17, "CODLST"},             {8, 11, "CODIGOCFOP"},
                                {11, 12, "CSTSTICMS"},          {10, 13, "CODIGOCFOP"},
                                {12, 14, "CSTIPI"},             {16, 16, "SIGLAESTADO"},
                                {13, 15, "CODIGOCFOP"},         {18, 18, "CODIGONCM"}};

String Taxa(double v) { return FormatFloat("#,####0.0000", v); }

}  // namespace

// Text counterpart of Det: a position of -1 gives an empty string, so a grouping on a column the
// cursor lacks does not fail here.
String TTaxTotalByProduct::TextoDet(int ix) const { return ix < 0 ? String() : cdsDetalhe->Fields(ix)->AsString(); }

// The description is looked up by establishment and CFOP together. When there is no match, the
// formatted code is used without a description.
String TTaxTotalByProduct::DescricaoCFOP() {
  const int cfop = cdsDetalhe->Fields(ixDET_CODIGOCFOP)->AsInteger();
  const String codigo = Nfissfuncoes_u::FormatarCFOP(cfop);
  if (cdsCFOP && cdsCFOP->Locate("CODIGOESTAB;CODIGOCFOP",
                                 {Variant(cdsDetalhe->Fields(ixDET_CODIGOESTAB)->AsInteger()), Variant(cfop)}))
    return codigo + " - " + cdsCFOP->FieldByName("DESCRCFOP")->AsString();
  return codigo;
}

// Compares the current entry with the key last printed for this level. An equal key only turns
// printing off; a new one is stored and its caption built. The stored key is also what
// ChaveNivelAtual uses to find the end of the group.
void TTaxTotalByProduct::DescreverNivel(TRecChave& n) {
  String valor = TextoDet(n.Indice);
  // Rates are compared through FloatToStr of their number. ChaveNivelRegistro must use the same
  // conversion for kinds 4 and 6, or the group would seem to change on every row.
  if (n.Tipo == 4 || n.Tipo == 6) valor = FloatToStr(Det(n.Indice));
  if (valor == n.Chave) {
    n.Imprimir = false;
    return;
  }
  n.Chave = valor;
  n.Imprimir = true;
  const String texto = TextoDet(n.Indice);
  const bool nulo = n.Indice < 0 || cdsDetalhe->Fields(n.Indice)->IsNull();
  switch (n.Tipo) {
    case 1:
      n.Dados = produto::RetornaCst(Nutil::PadCharLeft(Trim(texto), 2, '0'));
      break;
    case 7:
      n.Dados = produto::RetornaCstIcms(Nutil::PadCharLeft(Trim(texto), 3, '0'), FDataInicial);
      break;
    case 2:
    case 8:
    case 11:
    case 13:
    case 15:
      n.Dados = DescricaoCFOP();
      break;
    case 3:
      // The plain code stands as the caption unless the SPED table has a description for it.
      n.Dados = texto;
      if (cdsTabelaSped && cdsTabelaSped->Locate("CODIGOTABSPED", {Variant(texto)}))
        n.Dados = texto + " - " + cdsTabelaSped->FieldByName("DESCRTABSPED")->AsString();
      break;
    case 4:
      n.Dados = "Aliquota de " + Taxa(Det(n.Indice)) + " % Pis e " + Taxa(Det(n.Indice2)) + " % de Cofins";
      break;
    case 6:
      n.Dados = "Aliquota de " + Taxa(Det(n.Indice)) + " % de Icms";
      break;
    case 10:
      n.Dados = produto::RetornaCstIss(Nutil::PadCharLeft(Trim(texto), 2, '0'));
      break;
    case 17: {
      // 1401 is printed 14.01.
      const String digitos = Nutil::PadCharLeft(Trim(texto), 3, '0');
      n.Dados = nulo ? String()
                     : "Código de Serviço: " + digitos.substr(0, digitos.size() - 2) + "." +
                           digitos.substr(digitos.size() - 2);
      break;
    }
    case 12:
      n.Dados = produto::RetornaCstIcms2013(Nutil::PadCharLeft(Trim(texto), 3, '0'));
      break;
    case 14:
      n.Dados = nulo ? String() : produto::RetornaCstIpi(Nutil::PadCharLeft(Trim(texto), 2, '0'));
      break;
    default:  // state, NCM
      n.Dados = nulo ? String() : texto;
  }
}

// Builds the key of the open group from the values the level headings were printed for.
// ListarAgrupamento compares it with ChaveNivelRegistro, made from the row under the cursor: a
// stored 5102 against a row with 5405 ends the group. The bar keeps neighbouring values apart, so
// 1 and 23 do not look like 12 and 3.
String TTaxTotalByProduct::ChaveNivelAtual() const {
  String k = TextoDet(ixDET_ORIGEM) + "|" + TextoDet(ixDET_CODIGOESTAB);
  for (int i = 0; i < FNiveisUsados; ++i) k += "|" + FNiveis[i].Chave;
  return k;
}

String TTaxTotalByProduct::ChaveNivelRegistro() const {
  String k = TextoDet(ixDET_ORIGEM) + "|" + TextoDet(ixDET_CODIGOESTAB);
  for (int i = 0; i < FNiveisUsados; ++i) {
    const TRecChave& n = FNiveis[i];
    k += "|" + (n.Tipo == 4 || n.Tipo == 6 ? FloatToStr(Det(n.Indice)) : TextoDet(n.Indice));
  }
  return k;
}

// Adds the current entry to a product line. Amounts are summed, while descriptions and rates are
// taken from the latest entry, so the caller must pass only entries that belong on one line.
void TTaxTotalByProduct::AcumularLancamento(TRecProduto& l) {
  l.Produto = TextoDet(ixDET_CODIGOPRODUTO);
  l.Referencia = TextoDet(ixDET_REFERENCIAPRODUTO);
  l.NCM = TextoDet(ixDET_CODIGONCM);
  l.Descricao = TextoDet(ixDET_DESCRPRODUTO);
  l.CFOP = Nfissfuncoes_u::FormatarCFOP(cdsDetalhe->Fields(ixDET_CODIGOCFOP)->AsInteger());
  l.BaseCalc += Det(ixDET_BASECALCULO);
  if (FListarPISCOFINS) {
    l.TabSped = TextoDet(ixDET_TABELASPED);
    l.Receita += Det(ixDET_RECEITAPISCOFINS);
    l.Pis.Cst = Nutil::PadCharLeft(Trim(TextoDet(ixDET_CSTPIS)), 2, '0');
    l.Pis.Aliq = Det(ixDET_ALIQPIS);
    l.Pis.Valor += Det(ixDET_VALORPIS);
    l.Cofins.Cst = Nutil::PadCharLeft(Trim(TextoDet(ixDET_CSTCOFINS)), 2, '0');
    l.Cofins.Aliq = Det(ixDET_ALIQCOFINS);
    l.Cofins.Valor += Det(ixDET_VALORCOFINS);
    // PIS/COFINS ends here: the quantity, exempt and other amounts below belong to the remaining
    // taxes.
    return;
  }
  l.Quantidade += Det(ixDET_QUANTIDADE);
  // For these taxes the Receita field holds the total value of the entry, and it is printed in the
  // same column as the PIS/COFINS revenue.
  l.Receita += Det(ixDET_VALORTOTAL);
  if (!FListarSubTribut) {
    l.VlrIsentas += Det(ixDET_ISENTAS);
    l.VlrOutras += Det(ixDET_OUTRAS);
  }
  if (FListarISS) {
    l.Iss.Valor += Det(ixDET_VALOR);
    l.Iss.Aliq = Det(ixDET_ALIQISS);
    // An entry with a blank situation does not wipe out the one kept from an earlier entry of the
    // line.
    if (!Trim(TextoDet(ixDET_CSTISS)).empty()) l.Iss.Cst = Trim(TextoDet(ixDET_CSTISS));
  } else if (FListarIPI) {
    l.Ipi.Valor += Det(ixDET_VALOR);
    l.Ipi.Aliq = Det(ixDET_ALIQIPI);
    if (!Trim(TextoDet(ixDET_CSTIPI)).empty()) l.Ipi.Cst = Nutil::PadCharLeft(Trim(TextoDet(ixDET_CSTIPI)), 2, '0');
  } else if (FListarSubTribut) {
    l.SubTrib.Valor += Det(ixDET_VALOR);
    if (!Trim(TextoDet(ixDET_CSTSTICMS)).empty())
      l.SubTrib.Cst = Nutil::PadCharLeft(Trim(TextoDet(ixDET_CSTSTICMS)), 3, '0');
  } else {
    l.Icms.Valor += Det(ixDET_VALOR);
    l.Icms.Aliq = Det(ixDET_ALIQICMS);
    l.Icms.Cst = TextoDet(ixDET_CODIGOSITUACAOTRIBUT);
  }
}

// Reaches the labels by their tag, 22, so a label added to the product line must carry that tag to
// follow the bold. Only the bold bit changes; other font styles are kept.
void TTaxTotalByProduct::DefinirNegrito(bool negrito) {
  for (int i = 0; i < Rep()->GetObjectCount(); ++i) {
    auto* l = dynamic_cast<TnpqLabel*>(Rep()->GetObjects(i));
    if (!l || l->Tag() != 22) continue;
    TFontStyles& st = l->Font().Style;
    st = negrito ? (st | fsBold) : (st & ~fsBold);
  }
}

// Product lines and the group's total share section 22. The total is bold and leaves out the codes
// and rates, since it may join products that differ in them.
void TTaxTotalByProduct::ImprimirProdutoAgrupamento(const TRecProduto& l, bool total) {
  DefinirNegrito(total);
  // One step of three spaces deeper than the last level: with two levels the headings are indented
  // 3 and 6 spaces, and the products 9.
  const String recuo(static_cast<size_t>((FNiveisUsados + 1) * 3), ' ');
  if (total)
    RepParam("pAgruparProduto", recuo + "*** Totalização");
  else if (FModelo == 2)
    RepParam("pAgruparProduto", recuo + l.Referencia + "  " + l.NCM + "  " + l.Descricao);
  else if (FModelo == 3)
    RepParam("pAgruparProduto", recuo + l.NCM);
  RepParam("pAgruparCFOP", total || SomenteAgrupamentoCST() ? String() : l.CFOP);
  RepParam("pAgruparReceita", Valor(l.Receita));
  RepParam("pAgruparBase", Valor(l.BaseCalc));
  auto cst = [&](const String& c) { return total ? String() : c; };
  auto aliq = [&](double a, const String& mask) { return total ? String() : FormatFloat(mask, a); };
  if (FListarPISCOFINS) {
    RepParam("pAgruparSped", total ? String() : l.TabSped);
    RepParam("pAgruparPisCst", cst(l.Pis.Cst));
    RepParam("pAgruparCofinsCst", cst(l.Cofins.Cst));
    RepParam("pAgruparPisAliq", aliq(l.Pis.Aliq, "#,####0.0000"));
    RepParam("pAgruparCofinsAliq", aliq(l.Cofins.Aliq, "#,####0.0000"));
    RepParam("pAgruparPisValor", Valor(l.Pis.Valor));
    RepParam("pAgruparCofinsValor", Valor(l.Cofins.Valor));
  } else {
    RepParam("pAgruparQuantidade", FormatFloat(FMaskQtdeCasaDecimal, l.Quantidade));
    RepParam("pAgruparIsentas", Valor(l.VlrIsentas));
    RepParam("pAgruparOutras", Valor(l.VlrOutras));
    if (FListarISS) {
      RepParam("pAgruparIssCST", cst(l.Iss.Cst));
      RepParam("pAgruparIssAliq", aliq(l.Iss.Aliq, "#,##0.00"));
      RepParam("pAgruparIssValor", Valor(l.Iss.Valor));
    } else if (FListarIPI) {
      RepParam("pAgruparIpiCST", cst(l.Ipi.Cst));
      RepParam("pAgruparIpiAliq", aliq(l.Ipi.Aliq, "#,##0.00"));
      RepParam("pAgruparIpiValor", Valor(l.Ipi.Valor));
    } else if (FListarSubTribut) {
      RepParam("pAgruparSubTribCST", cst(l.SubTrib.Cst));
      RepParam("pAgruparSubTributValor", Valor(l.SubTrib.Valor));
    } else {
      RepParam("pAgruparIcmsCST", cst(l.Icms.Cst));
      RepParam("pAgruparIcmsAliq", aliq(l.Icms.Aliq, "#,##0.00"));
      // The spelling of this name is repeated in the label table of ListarAgrupamento; both have
      // to match the layout.
      RepParam("pAgruparImcsValor", Valor(l.Icms.Valor));
    }
  }
  RepPrintSection(22);
}

// Prints the entries nested under the chosen groupings. It sorts the entry cursor by the levels,
// then walks it once: movement and establishment breaks, level headings, product lines made of
// neighbouring entries, and a total per group. It depends on the sort fields matching the breaks
// tested below.
void TTaxTotalByProduct::ListarAgrupamento() {
  CarregarIndices();
  // Only the selected tax's columns show on the product lines.
  const struct {
    const char* Nome;
    bool Visivel;
  } colunas[] = {{"pAgruparIcmsCST", FListarICMS}, {"pAgruparIcmsAliq", FListarICMS}, {"pAgruparImcsValor", FListarICMS},
                 {"pAgruparIssCST", FListarISS}, {"pAgruparIssAliq", FListarISS}, {"pAgruparIssValor", FListarISS},
                 {"pAgruparIpiCST", FListarIPI}, {"pAgruparIpiAliq", FListarIPI}, {"pAgruparIpiValor", FListarIPI},
                 {"pAgruparSubTribCST", FListarSubTribut}, {"pAgruparSubTributValor", FListarSubTribut},
                 {"pAgruparPisCst", FListarPISCOFINS}, {"pAgruparPisAliq", FListarPISCOFINS},
                 {"pAgruparPisValor", FListarPISCOFINS}, {"pAgruparCofinsCst", FListarPISCOFINS},
                 {"pAgruparCofinsAliq", FListarPISCOFINS}, {"pAgruparCofinsValor", FListarPISCOFINS},
                 {"pAgruparSped", FListarPISCOFINS}, {"pAgruparQuantidade", !FListarPISCOFINS},
                 {"pAgruparIsentas", FListarICMS || FListarISS || FListarIPI},
                 {"pAgruparOutras", FListarICMS || FListarISS || FListarIPI}};
  for (const auto& c : colunas) Rep()->LabelByName(c.Nome)->SetVisible(c.Visivel);

  // The levels are rebuilt for each company, so no key of the previous one can suppress a heading.
  FNiveisUsados = 0;
  for (TRecChave& n : FNiveis) n = TRecChave{};
  String campos;
  for (const NivelDef& d : kNiveis) {
    if (!Agrupa(d.Codigo)) continue;
    // The column joins the sort before the limit is checked. Past seven levels a grouping still
    // orders the rows, but gets no heading.
    campos += String(d.Campo) + ";";
    if (FNiveisUsados == 7) continue;
    TRecChave& n = FNiveis[FNiveisUsados];
    n.Tipo = d.Tipo;
    n.Indice = Indice(cdsDetalhe, d.Campo);
    n.Indice2 = d.Tipo == 4 ? ixDET_ALIQCOFINS : -1;
    // The grade counts from 1 and sets the indentation, so the outermost heading starts three
    // spaces in.
    n.Grau = ++FNiveisUsados;
  }
  // Drops the trailing separator, since every field added below brings its own in front.
  if (!campos.empty()) campos.pop_back();
  if (FModelo == 2) campos += ";REFERENPRODUTO";
  if (FModelo == 3) campos += ";CODIGONCM";
  // Different products with one reference (or none) never merge into one line.
  if (FOrdenar == 1) campos += ";CODIGOPRODUTO";
  if (FOrdenar == 2) campos += ";DESCRPRODUTO";
  if (FOrdenar == 3) campos += ";CODIGONCM";
  // The product code closes the order of model 2 unless ordering 1 has just added it.
  if (FModelo == 2 && FOrdenar != 1) campos += ";CODIGOPRODUTO";
  // With codes 1 and 2, model 2 and ordering 2 the index is
  // ORIGEM;CODIGOESTAB;CDSITUATRIBUTPIS;CODIGOCFOP;REFERENPRODUTO;DESCRPRODUTO;CODIGOPRODUTO.
  cdsDetalhe->SetIndexFieldNames("ORIGEM;CODIGOESTAB;" + campos);

  TnClientDataSet& d = *cdsDetalhe;
  d.First();
  if (d.Eof()) return;
  int estab = d.Fields(ixDET_CODIGOESTAB)->AsInteger();
  String origem = TextoDet(ixDET_ORIGEM);
  auto mudouOrigem = [&] { return d.Eof() || TextoDet(ixDET_ORIGEM) != origem; };
  // Prints the movement heading when the origin changes, or at once when forced for the first row.
  // It also updates the variable that mudouOrigem compares with.
  auto tipoMovimento = [&](bool forcar) {
    if (!forcar && TextoDet(ixDET_ORIGEM) == origem) return;
    origem = TextoDet(ixDET_ORIGEM);
    RepParam("RQuebra", origem == "A" ? "- Entradas" : "- Saídas");
    Rep()->LabelByName("etiQuebra")->SetLeft(produto::RetornaTabulacao(0, FMultiplaSelecaoFilial));
    RepPrintSection(kQuebra);
  };
  tipoMovimento(true);
  TRecProduto grupo;
  while (!d.Eof()) {
    // A new establishment.
    const int e = d.Fields(ixDET_CODIGOESTAB)->AsInteger();
    if (FMultiplaSelecaoFilial && e != estab) {
      produto::LinhaEmBranco(this);
      String texto;
      if (curFilial->FindKey({Variant(e)}))
        texto = FormatFloat("0000", e) + "  " + curFilial->Fields(ixFIL_NOMEESTAB)->AsString() + " - " +
                curFilial->Fields(ixFIL_APELIDOESTAB)->AsString();
      RepParam("RQuebra", "Filial: " + texto);
      RepPrintSection(kQuebra);
      produto::LinhaEmBranco(this);
      estab = e;
    }
    if (mudouOrigem() && FGerarTotalizacao && !cdsTotalizacao.empty()) ImprimirTotalizacao();
    // Updated only after the summaries are printed, because ListarTotalizacaoAliquota selects its
    // rates by this field and must still see the movement that ended.
    FTotOrigemAux = TextoDet(ixDET_ORIGEM);
    if (mudouOrigem()) {
      if (FQuebraPorMovimento) {
        RepEndOfPage(true);
      } else {
        produto::LinhaEmBranco(this);
        produto::LinhaEmBranco(this);
      }
    }
    // Must come after both tests of mudouOrigem: once it has stored the new origin, they would
    // report no change.
    tipoMovimento(false);
    for (int i = 0; i < FNiveisUsados; ++i) {
      TRecChave& n = FNiveis[i];
      DescreverNivel(n);
      if (!n.Imprimir) continue;
      // When an outer level changes, the inner ones need their headings again even with equal
      // values, as with CFOP 5102 under two different situations.
      for (int k = i + 1; k < FNiveisUsados; ++k) FNiveis[k].Chave = "\x01";  // prints again
      RepParam("pAgrupar", String(static_cast<size_t>(n.Grau * 3), ' ') + n.Dados);
      RepPrintSection(20);
      // The heading borrows the parameter that carries the user's grouping codes. Putting them
      // back keeps a later reading of pAgrupar from finding a caption instead.
      RepParam("pAgrupar", FAgrupar);
    }
    // The product lines of this group.
    for (;;) {
      TRecProduto linha;
      // Movement and product are kept before the cursor advances, so the next row can be compared
      // with the line being built.
      const String origemLinha = TextoDet(ixDET_ORIGEM);
      const double produtoLinha = d.Fields(ixDET_CODIGOPRODUTO)->AsFloat();
      for (;;) {
        AcumularLancamento(linha);
        if (FGerarTotalizacao) GerarTotalizacao();
        d.Next();
        if (d.Eof() || TextoDet(ixDET_ORIGEM) != origemLinha) break;
        // The product code is compared as well as the reference, since products without a
        // reference would otherwise share one line.
        if (FModelo == 2 && (TextoDet(ixDET_REFERENCIAPRODUTO) != linha.Referencia ||
                             d.Fields(ixDET_CODIGOPRODUTO)->AsFloat() != produtoLinha))
          break;
        if (FModelo == 3 && TextoDet(ixDET_CODIGONCM) != linha.NCM) break;
        if (ChaveNivelAtual() != ChaveNivelRegistro()) break;
      }
      // Counts product lines, not entries: a group with one product made of many entries still
      // counts 1.
      ++grupo.Itens;
      // The member pointers add the same set of amounts to the group that a total line prints; an
      // amount added to TRecProduto needs a place in one of these two lists.
      for (double TRecProduto::*m : {&TRecProduto::Receita, &TRecProduto::BaseCalc, &TRecProduto::Quantidade,
                                     &TRecProduto::VlrIsentas, &TRecProduto::VlrOutras})
        grupo.*m += linha.*m;
      for (TRecImposto TRecProduto::*t : {&TRecProduto::Pis, &TRecProduto::Cofins, &TRecProduto::Icms,
                                          &TRecProduto::Iss, &TRecProduto::Ipi, &TRecProduto::SubTrib})
        (grupo.*t).Valor += (linha.*t).Valor;
      ImprimirProdutoAgrupamento(linha, false);
      // Stays in this group for the next product until the data, the movement or any level key
      // ends it.
      if (d.Eof() || TextoDet(ixDET_ORIGEM) != origemLinha || ChaveNivelAtual() != ChaveNivelRegistro()) break;
    }
    // A group with a single product line gets no total, as it would repeat that line.
    if (grupo.Itens > 1) ImprimirProdutoAgrupamento(grupo, true);
    DefinirNegrito(false);
    grupo = TRecProduto{};
  }
  // The summaries of the last movement are printed here, because no later row comes to trigger
  // them inside the loop.
  if (FGerarTotalizacao && !cdsTotalizacao.empty()) ImprimirTotalizacao();
}

// --- Totalizations ---

bool TTaxTotalByProduct::Totaliza(int codigo) const {
  return produto::VerificarOpcao(IntToStr(codigo), FTotalizacao);
}

// Adds the current entry to every summary chosen, each of them independent of the others. The
// kinds passed are the first part of the map key and must agree with the table in
// ImprimirTotalizacao.
void TTaxTotalByProduct::GerarTotalizacao() {
  auto pad = [&](int ix, int n) { return Nutil::PadCharLeft(Trim(TextoDet(ix)), n, '0'); };
  // A blank situation keeps a blank key and forms its own line, instead of being filled up to
  // zeros like a real code.
  auto padOuVazio = [&](int ix, int n) { return Trim(TextoDet(ix)).empty() ? String() : pad(ix, n); };
  const String cfop = TextoDet(ixDET_CODIGOCFOP);
  if (Totaliza(1)) GerarTotalizacaoCds(1, pad(ixDET_CSTPIS, 2), Grupo::PisCofins);
  if (Totaliza(5)) GerarTotalizacaoCds(7, pad(ixDET_CODIGOSITUACAOTRIBUT, 3), Grupo::Icms);
  if (Totaliza(2)) GerarTotalizacaoCds(2, cfop, Grupo::PisCofins);
  if (Totaliza(6)) GerarTotalizacaoCds(8, cfop, Grupo::Icms);
  if (Totaliza(3)) GerarTotalizacaoCds(3, TextoDet(ixDET_TABELASPED), Grupo::PisCofins);
  if (Totaliza(4)) {
    // Nothing prints these two kinds directly, as the rate summary reads the module's own cursor.
    // They do keep the map from being empty, which is the condition for ImprimirTotalizacao to be
    // called when code 4 is the only one chosen.
    GerarTotalizacaoCds(4, FormatFloat("#,##0.00", Det(ixDET_ALIQPIS)), Grupo::Pis);
    GerarTotalizacaoCds(5, FormatFloat("#,##0.00", Det(ixDET_ALIQCOFINS)), Grupo::Cofins);
  }
  if (Totaliza(7))
    GerarTotalizacaoCds(6, "Alíquota  de " + FormatFloat("#,##0.00", Det(ixDET_ALIQICMS)) + " % de ICMS", Grupo::Icms);
  if (Totaliza(9)) GerarTotalizacaoCds(10, padOuVazio(ixDET_CSTISS, 2), Grupo::Iss);
  if (Totaliza(17)) GerarTotalizacaoCds(17, TextoDet(ixDET_CODLST), Grupo::Iss);
  if (Totaliza(8)) GerarTotalizacaoCds(11, cfop, Grupo::Iss);
  if (Totaliza(11)) GerarTotalizacaoCds(12, padOuVazio(ixDET_CSTSTICMS, 3), Grupo::SubTrib);
  if (Totaliza(10)) GerarTotalizacaoCds(13, cfop, Grupo::SubTrib);
  if (Totaliza(16)) GerarTotalizacaoCds(16, TextoDet(ixDET_SIGLAESTADO), Grupo::SubTrib);
  if (Totaliza(12)) GerarTotalizacaoCds(14, padOuVazio(ixDET_CSTIPI, 2), Grupo::Ipi);
  if (Totaliza(13)) GerarTotalizacaoCds(15, cfop, Grupo::Ipi);
  if (Totaliza(18)) GerarTotalizacaoCds(18, TextoDet(ixDET_CODIGONCM), Grupo::Icms);
}

// Finds or creates the summary line for kind and key and adds the entry's amounts for the tax
// group. The establishment is not part of the key, so entries of several establishments with one
// CFOP come together in one line.
void TTaxTotalByProduct::GerarTotalizacaoCds(int tipo, const String& chave, Grupo grupo) {
  auto [it, novo] = cdsTotalizacao.try_emplace({tipo, chave});
  TRecTotalizacao& r = it->second;
  if (novo) {
    r.Empresa = FCodigoEmpresa;
    // Kept from the first entry of the key and used later to look up the CFOP description.
    r.Estab = cdsDetalhe->Fields(ixDET_CODIGOESTAB)->AsInteger();
  }
  auto somar = [](double& campo, double valor) { campo = Nutil::RoundValorBcd(campo + valor, 2); };
  switch (grupo) {
    case Grupo::PisCofins:
    case Grupo::Pis:
    case Grupo::Cofins:
      somar(r.Receita, Det(ixDET_RECEITAPISCOFINS));
      somar(r.BaseCalculo, Det(ixDET_BASECALCULO));
      // The PIS summary leaves COFINS alone and the reverse; the joint group adds both.
      if (grupo != Grupo::Cofins) somar(r.Pis, Det(ixDET_VALORPIS));
      if (grupo != Grupo::Pis) somar(r.Cofins, Det(ixDET_VALORCOFINS));
      return;
    case Grupo::SubTrib:
      somar(r.Quantidade, Det(ixDET_QUANTIDADE));
      somar(r.BaseCalculo, Det(ixDET_BASECALCULO));
      somar(r.ValorSubsTrib, Det(ixDET_VALOR));
      return;
    default:
      break;
  }
  somar(r.Quantidade, Det(ixDET_QUANTIDADE));
  somar(r.Receita, Det(ixDET_VALORTOTAL));
  somar(r.BaseCalculo, Det(ixDET_BASECALCULO));
  // ICMS is the starting choice and the two tests below redirect the pointers for ISS and IPI, so
  // one set of sums serves the three taxes.
  double *valor = &r.ValorIcms, *isentas = &r.IsentasIcms, *outras = &r.OutrasIcms;
  if (grupo == Grupo::Iss) valor = &r.ValorIss, isentas = &r.IsentasIss, outras = &r.OutrasIss;
  if (grupo == Grupo::Ipi) valor = &r.ValorIpi, isentas = &r.IsentasIpi, outras = &r.OutrasIpi;
  somar(*valor, Det(ixDET_VALOR));
  somar(*isentas, Det(ixDET_ISENTAS));
  somar(*outras, Det(ixDET_OUTRAS));
}

void TTaxTotalByProduct::ImprimirTotalTotalizacao(const TRecTotalizacao& r, Grupo grupo) {
  // Only the columns of the summary's group show.
  const bool pis = grupo == Grupo::PisCofins;
  for (const char* n : {"pTotalizacaoRec", "pTotalizacaoBas", "pTotalizacaoPis", "pTotalizacaoCof"})
    Rep()->LabelByName(n)->SetVisible(pis);
  const struct {
    const char* Nome;
    bool Visivel;
  } colunas[] = {{"pTotQuantidade", !pis},
                 {"pTotVlrContabil", !pis && grupo != Grupo::SubTrib},
                 {"pTotBaseCalculo", !pis},
                 {"pTotVlrIcms", grupo == Grupo::Icms},
                 {"pTotVlrIss", grupo == Grupo::Iss},
                 {"pTotVlrIpi", grupo == Grupo::Ipi},
                 {"pTotVlrSubTribut", grupo == Grupo::SubTrib},
                 {"pTotVlrIsentas", grupo == Grupo::Icms || grupo == Grupo::Iss || grupo == Grupo::Ipi},
                 {"pTotVlrOutras", grupo == Grupo::Icms || grupo == Grupo::Iss || grupo == Grupo::Ipi}};
  for (const auto& c : colunas) Rep()->LabelByName(c.Nome)->SetVisible(c.Visivel);
  if (pis) {
    RepParam("pTotalizacaoRec", Valor(r.Receita));
    RepParam("pTotalizacaoBas", Valor(r.BaseCalculo));
    RepParam("pTotalizacaoPis", Valor(Nutil::RoundValor(r.Pis, 2)));
    RepParam("pTotalizacaoCof", Valor(Nutil::RoundValor(r.Cofins, 2)));
  } else {
    RepParam("pTotQuantidade", Valor(r.Quantidade));
    RepParam("pTotVlrContabil", Valor(r.Receita));
    RepParam("pTotBaseCalculo", Valor(r.BaseCalculo));
    RepParam("pTotVlrIcms", Valor(r.ValorIcms));
    RepParam("pTotVlrIss", Valor(r.ValorIss));
    RepParam("pTotVlrIpi", Valor(r.ValorIpi));
    RepParam("pTotVlrSubTribut", Valor(r.ValorSubsTrib));
    const bool iss = grupo == Grupo::Iss, ipi = grupo == Grupo::Ipi;
    RepParam("pTotVlrIsentas", Valor(iss ? r.IsentasIss : ipi ? r.IsentasIpi : r.IsentasIcms));
    RepParam("pTotVlrOutras", Valor(iss ? r.OutrasIss : ipi ? r.OutrasIpi : r.OutrasIcms));
  }
  RepPrintSection(18);
}

// Prints the chosen summaries in the order of the table and then empties them. A caller must
// therefore have printed the movement's own lines first, and the next movement starts from
// nothing.
void TTaxTotalByProduct::ImprimirTotalizacao() {
  struct Resumo {
    int Codigo, Tipo;
    const char* Titulo;
    const char* Dsc;
    Grupo G;
  };
  // The second number must equal the kind GerarTotalizacao stored for that code. The kind 0 marks
  // the summary by rate, which has a routine and a cursor of its own.
  static const Resumo resumos[] = {
      {1, 1, "Totalização por Código da Situação Tributária Pis/Cofins", "Código da Situação Tributária Pis/Cofins",
       Grupo::PisCofins},
      {5, 7, "Totalização por Código da Situação Tributária ICMS", "Código da Situação Tributária ICMS", Grupo::Icms},
      {2, 2, "Totalização por Natureza da Operação (CFOP)", "Natureza da Operação (CFOP)", Grupo::PisCofins},
      {6, 8, "Totalização por Natureza da Operação (CFOP)", "Natureza da Operação (CFOP)", Grupo::Icms},
      {3, 3, "Totalização por Tipo de Crédito/Débito", "Tipo de Crédito/Débito", Grupo::PisCofins},
      {4, 0, "Totalização por Alíquota de Pis/Cofins", "Alíquota de Pis/Cofins", Grupo::PisCofins},
      {7, 6, "Totalização por Alíquota de ICMS", "Alíquota de ICMS", Grupo::Icms},
      {9, 10, "Totalização por Código da Situação Tributária ISS", "Código da Situação Tributária ISS", Grupo::Iss},
      {17, 17, "Totalização por Código de Servico - Tabela Lei 116/2003", "Códido de Serviço", Grupo::Iss},
      {8, 11, "Totalização por Natureza da Operação (CFOP)", "Natureza da Operação (CFOP)", Grupo::Iss},
      {11, 12, "Totalização por Código da Substituição Tributária", "Código da Substituição Tributária",
       Grupo::SubTrib},
      {10, 13, "Totalização por Natureza da Operação (CFOP)", "Natureza da Operação (CFOP)", Grupo::SubTrib},
      {16, 16, "Totalização por Estado da Substituição Tributária", "Estado ", Grupo::SubTrib},
      {12, 14, "Totalização por Código da Situação Tributária IPI", "Código da Situação Tributária IPI", Grupo::Ipi},
      {13, 15, "Totalização por Natureza da Operação (CFOP)", "Natureza da Operação (CFOP)", Grupo::Ipi},
      {18, 18, "Totalização por Classificação Fiscal/NCM", "Classificação Fiscal", Grupo::Icms},
  };
  // Empties the map on any way out, exceptions included, so the amounts of this movement cannot
  // run into the next.
  struct Esvaziar {
    std::map<std::pair<int, String>, TRecTotalizacao>& t;
    ~Esvaziar() { t.clear(); }
  } esvaziar{cdsTotalizacao};
  for (const Resumo& res : resumos) {
    if (!Totaliza(res.Codigo)) continue;
    if (res.Tipo == 0) {
      ListarTotalizacaoAliquota();
      continue;
    }
    RepParam("pTotalizacao", res.Titulo);
    RepParam("pTotalizacaoDsc", res.Dsc);
    const bool pis = res.G == Grupo::PisCofins;
    RepParam("pTotalizacaoPISCab", pis ? "R$ Pis" : "");
    RepParam("pTotalizacaoCOFINSCab", pis ? "R$ Cofins" : "");
    for (const char* n : {"etiTotQuantidade", "etiTotVlrContabil", "etiTotBaseCalculo", "etiTotVlrImposto",
                          "etiTotVlrIsentas", "etiTotVlrOutras"})
      Rep()->LabelByName(n)->SetVisible(!pis);
    RepPrintSection(19);
    RepPrintSection(17);
    RepPrintSection(19);
    // The map is ordered by kind and then by key, so the search lands on the first line of the
    // kind and the loop ends when the kind changes. Keys sort as text: a rate of 12,00 comes
    // before 7,00.
    for (auto it = cdsTotalizacao.lower_bound({res.Tipo, String()});
         it != cdsTotalizacao.end() && it->first.first == res.Tipo; ++it) {
      const String& chave = it->first.second;
      const TRecTotalizacao& r = it->second;
      // The key itself is the caption unless a case below replaces it, as happens for the ICMS
      // rate, the state and the NCM.
      String dsc = chave;
      switch (res.Tipo) {
        case 1:
          dsc = produto::RetornaCst(chave);
          break;
        case 7:
          dsc = produto::RetornaCstIcms(Nutil::PadCharLeft(chave, 3, '0'), FDataInicial);
          break;
        case 2:
        case 8:
        case 11:
        case 13:
        case 15: {
          const int cfop = StrToIntDef(chave, 0);
          dsc = Nfissfuncoes_u::FormatarCFOP(cfop);
          if (cdsCFOP && cdsCFOP->Locate("CODIGOESTAB;CODIGOCFOP", {Variant(r.Estab), Variant(cfop)}))
            dsc += " - " + cdsCFOP->FieldByName("DESCRCFOP")->AsString();
          break;
        }
        case 3:
          if (cdsTabelaSped && cdsTabelaSped->Locate("CODIGOTABSPED", {Variant(chave)}))
            dsc = chave + " - " + cdsTabelaSped->FieldByName("DESCRTABSPED")->AsString();
          break;
        case 10:
          dsc = chave.empty() ? String() : produto::RetornaCstIss(Nutil::PadCharLeft(chave, 2, '0'));
          break;
        case 17:
          if (!chave.empty()) {
            // 1401 prints 14.01, 101 prints 1.01.
            const String n = Nutil::PadCharLeft(IntToStr(static_cast<int>(StrToFloatDef(chave, 0) + 0.5)), 3, '0');
            dsc = n.substr(0, n.size() - 2) + "." + n.substr(n.size() - 2);
          }
          break;
        case 12:
          dsc = chave.empty() ? String() : produto::RetornaCstIcms2013(Nutil::PadCharLeft(chave, 3, '0'));
          break;
        case 14:
          dsc = chave.empty() ? String() : produto::RetornaCstIpi(Nutil::PadCharLeft(chave, 2, '0'));
          break;
        default:
          break;
      }
      RepParam("pTotalizacaoDscIt", dsc);
      ImprimirTotalTotalizacao(r, res.G);
    }
  }
}

// Prints the summary by rate from the module's cursor of rates, not from the map. It sets the
// visibility of both groups of columns itself, because ImprimirTotalTotalizacao may have left
// either of them showing.
void TTaxTotalByProduct::ListarTotalizacaoAliquota() {
  RepParam("pTotalizacao", "Totalização por Alíquota de Pis/Cofins");
  RepParam("pTotalizacaoDsc", "Alíquota de Pis/Cofins");
  RepParam("pTotalizacaoPISCab", "");
  RepParam("pTotalizacaoCOFINSCab", "R$ Imposto");
  for (const char* n : {"etiTotQuantidade", "etiTotVlrContabil", "etiTotBaseCalculo", "etiTotVlrImposto",
                        "etiTotVlrIsentas", "etiTotVlrOutras"})
    Rep()->LabelByName(n)->SetVisible(false);
  for (const char* n : {"pTotalizacaoRec", "pTotalizacaoBas", "pTotalizacaoPis", "pTotalizacaoCof"})
    Rep()->LabelByName(n)->SetVisible(true);
  for (const char* n : {"pTotQuantidade", "pTotVlrContabil", "pTotBaseCalculo", "pTotVlrIcms", "pTotVlrIss",
                        "pTotVlrIpi", "pTotVlrSubTribut", "pTotVlrIsentas", "pTotVlrOutras"})
    Rep()->LabelByName(n)->SetVisible(false);
  RepPrintSection(19);
  RepPrintSection(17);
  RepPrintSection(19);
  // The titles are already printed at this point; without the cursor just the lines are missing.
  if (!cdsTotalAliq) return;
  TnClientDataSet& a = *cdsTotalAliq;
  // The index has to begin with the two fields of the range below, and it places equal taxes and
  // rates next to each other, which the merging in the loop relies on.
  a.SetIndexFieldNames("CODIGOESTABSCP;ORIGEM;IMPOSTO;ALIQUOTA");
  a.SetRange({Variant(0), Variant(FTotOrigemAux)}, {Variant(0), Variant(FTotOrigemAux)});
  a.First();
  double receita = 0, base = 0;
  while (!a.Eof()) {
    receita += a.FieldByName("RECEITA")->AsFloat();
    base += a.FieldByName("BASECALCULO")->AsFloat();
    // Tax and rate are read before the cursor moves, since the line printed further down describes
    // the rows already added.
    const int imposto = a.FieldByName("IMPOSTO")->AsInteger();
    const double aliquota = a.FieldByName("ALIQUOTA")->AsFloat();
    a.Next();
    // Looks ahead: while the next row has the same tax and rate the sums go on, so bases of 100
    // and 200 at 1.65 give one line with 300.
    if (!a.Eof() && a.FieldByName("IMPOSTO")->AsInteger() == imposto && a.FieldByName("ALIQUOTA")->AsFloat() == aliquota)
      continue;
    RepParam("pTotalizacaoDscIt", "Alíquota de " + FormatFloat("0.00", aliquota) + " % de " +
                                      (imposto == 15 ? "Pis" : "Cofins"));
    RepParam("pTotalizacaoRec", Valor(receita));
    RepParam("pTotalizacaoBas", Valor(base));
    RepParam("pTotalizacaoPis", String());
    // The tax is worked out from the summed base and rounded once: 300 at 1.65 gives 4.95.
    RepParam("pTotalizacaoCof", Valor(Nutil::RoundValor(Nutil::Dividir(base * aliquota, 100), 2)));
    RepPrintSection(18);
    receita = base = 0;
  }
  // Lifts the range so that the module's cursor is whole again after this movement.
  a.CancelRange();
}

FISREP_REPORT_CLASS(TTaxTotalByProduct)
