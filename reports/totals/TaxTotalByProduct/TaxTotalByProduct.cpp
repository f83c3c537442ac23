// The tax totals by product: parameters, the module run per company, and the analytic and synthetic listings.
//
// Mended on purpose: a product or entry line whose amounts sum to a negative figure (returns, adjustments) is
// printed and totalled like a positive one (the product total, read from the module, holds those lines anyway);
// zero products still print, zero entry lines are still skipped.
#include "reports/totals/TaxTotalByProduct/TaxTotalByProduct.h"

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

constexpr const char* kModulo = "TnFisDPListarLctoFisProdutoTotal";
constexpr int kQuebra = 10, kTotal = 11, kLancamento = 12, kTotalPaisagem = 15;

String Valor(double v) { return FormatFloat("#,##0.00", v); }

int Indice(TnClientDataSet* ds, const String& nome) {
  TField* f = ds->FindField(nome);
  return f ? f->Index() : -1;
}

}  // namespace

TTaxTotalByProduct::TTaxTotalByProduct(TnrwReport* rep)
    : TnrwBaseDll(rep), FPainel(this, produto::DiferencasPainel{}) {}

TTaxTotalByProduct::~TTaxTotalByProduct() { Liberar(); }

void TTaxTotalByProduct::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  FPainel.DepoisConfigurar();
}

void TTaxTotalByProduct::Liberar() {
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
  cdsTotal = cdsDetalhe = nullptr;
}

void TTaxTotalByProduct::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

void TTaxTotalByProduct::CarregarParametros() {
  auto inteiro = [&](const char* nome, int def) { return StrToIntDef(Trim(RepParam(nome)), def); };
  auto texto = [&](const char* nome) { return Trim(RepParam(nome)); };
  // Filters of the layouts that offer them; empty otherwise.
  auto opcional = [&](const char* nome) {
    return Rep()->GetParams()->ParamUnCheck(nome) ? texto(nome) : String();
  };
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
  FListarISS = FListarISS && FImposto == "ISS";
  FListarIPI = FListarIPI && FImposto == "IPI";
  FListarSubTribut = FListarSubTribut && FImposto == "SUBTRIBUT";
  FListarPISCOFINS = FListarPISCOFINS && FImposto == "PISCOFINS";
  FMultiplaSelecaoFilial = StrToIntDef(texto("pCodigoEstab"), 0) == 0;
  for (const char* v : {"RQuantidade", "RReceita", "RBaseCalculo", "RVlrImposto", "RIsentas", "ROutras", "RAliqPIS",
                        "RValorPIS", "RAliqCOFINS", "RValorCOFINS"})
    RepParam(v, String());
}

void TTaxTotalByProduct::CarregarAgrupamento() {
  FAgruparRegistros = false;
  for (int codigo : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18})
    FAgruparRegistros = FAgruparRegistros || produto::VerificarOpcao(IntToStr(codigo), FAgrupar);
  FDetalharLancamento = FModelo == 1 || FAgruparRegistros ? 1 : 0;
}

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
  for (const char* n : {"linAliqPIS", "linAliqCOFINS"}) r->LabelByName(n)->SetVisible(FListarPISCOFINS);
  for (const char* n : {"lblCFOP", "lblCSTICMS", "lblAliqICMS"}) r->LabelByName(n)->SetVisible(FICMSProdPaissagem);
  static const std::pair<const char*, const char*> titulos[] = {{"ICMS", "ICMS"},
                                                                {"ISS", "ISS"},
                                                                {"IPI", "IPI"},
                                                                {"SUBTRIBUT", "ICMS substituição tributária"},
                                                                {"PISCOFINS", "PIS/COFINS"}};
  for (const auto& [w, t] : titulos)
    if (FImposto == w) RepParam("RTituloImposto", String("Totais por produto - ") + t);
  RepParam("RPeriodo", "Período de " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal));
}

void TTaxTotalByProduct::ConfigurarDP() {
  FDP = dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDM(kModulo, nullptr, ""));
  FModuloCriado = true;
  if (!FDP) throw Exception(String("Módulo ") + kModulo + " não é um módulo de cálculo");
  TnpqPowerParam* p = FDP->Params();
  auto inteiro = [&](const char* nome) { return StrToIntDef(Trim(RepParam(nome)), 0); };
  const String movimento = RepParam("pTipoMovimento");
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  p->Param("pListarICMS")->SetAsInteger(inteiro("pListarICMS"));
  p->Param("pListarISS")->SetAsInteger(inteiro("pListarISS"));
  p->Param("pListarIPI")->SetAsInteger(inteiro("pListarIPI"));
  p->Param("pListarSubTribut")->SetAsInteger(inteiro("pListarSubTribut"));
  p->Param("pListarPISCOFINS")->SetAsInteger(inteiro("pListarPISCOFINS"));
  p->Param("pLancamentoIni")->SetAsFloat(StrToFloatDef(Trim(RepParam("pLancamentoIni")), 0));
  p->Param("pLancamentoFim")->SetAsFloat(StrToFloatDef(Trim(RepParam("pLancamentoFim")), 0));
  p->Param("pEntrada")->SetAsInteger(movimento.find('1') != String::npos ? 1 : 0);
  p->Param("pSaida")->SetAsInteger(movimento.find('2') != String::npos ? 1 : 0);
  p->Param("pListarDescrProduto")->SetAsInteger(FAgruparRegistros ? 1 : 0);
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
  if (inteiro("pDetalharProdutos") == 2) p->Param("pListarSomenteDACON")->SetAsInteger(1);
}

void TTaxTotalByProduct::CarregarIndices() {
  const String w = FImposto;
  const bool icmsIssIpiSt = !FListarPISCOFINS;
  const bool icmsIssIpi = FListarICMS || FListarISS || FListarIPI;
  TnClientDataSet* t = cdsTotal;
  ixTOT_ORIGEM = Indice(t, "ORIGEM");
  ixTOT_CODIGOESTAB = Indice(t, "CODIGOESTAB");
  ixTOT_BASECALCULO = Indice(t, "BASECALCULO" + w);
  ixTOT_DESCRPRODUTO = Indice(t, "DESCRPRODUTO");
  ixTOT_CODIGONCM = Indice(t, "CODIGONCM");
  ixTOT_CODIGOPRODUTO = Indice(t, "CODIGOPRODUTO");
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
}

double TTaxTotalByProduct::Tot(int ix) const { return ix < 0 ? 0 : cdsTotal->Fields(ix)->AsFloat(); }
double TTaxTotalByProduct::Det(int ix) const { return ix < 0 ? 0 : cdsDetalhe->Fields(ix)->AsFloat(); }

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

bool TTaxTotalByProduct::LancamentoComValor() const {
  if (FListarPISCOFINS) return ImprimirZerado(Det(ixDET_VALORPIS), Det(ixDET_VALORCOFINS), Det(ixDET_BASECALCULO),
                                              Det(ixDET_RECEITAPISCOFINS));
  double s = Det(ixDET_BASECALCULO) + Det(ixDET_VALOR) + Det(ixDET_VALORTOTAL);
  if (!FListarSubTribut) s += Det(ixDET_ISENTAS) + Det(ixDET_OUTRAS);
  return s != 0;  // zero lines are skipped, negative ones (returns) print
}

bool TTaxTotalByProduct::ImprimirZerado(double pis, double cofins, double base, double receita) const {
  return FValor || pis + cofins + base + receita != 0;
}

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
  curFilial->SetIndexFieldNames("CODIGOESTAB");
}

void TTaxTotalByProduct::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  CarregarParametros();
  CarregarAgrupamento();
  ConfigurarEtiquetas();
  struct Limpeza {
    TTaxTotalByProduct& r;
    ~Limpeza() {
      if (TnDM* dm = r.GetDMPower()) dm->SetProgressoVisivel(0);
      r.Liberar();
    }
  } limpeza{*this};
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}), 9,
                                                      1, 1, Trim(RepParam("pCodigoEstab")), "", false);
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
    p->Param("pSomenteTotais")->SetValue(FModelo == 1 || FAgruparRegistros ? "0" : "1");
    FDP->Executar();
    cdsTotal = FDP->ResultCursor("nClientDataSetTotal");
    cdsTotal->SetIndexFieldNames(OrdenarCampos());
    cdsDetalhe = nullptr;
    if (!cdsTotal->IsEmpty()) {
      FMaskQtdeCasaDecimal = produto::GetMaskQtdeCasaDecimal(Variant(FCodigoEmpresa));
      CriarCursorFilial();
      if (FModelo == 1) {
        cdsDetalhe = FDP->ResultCursor("nClientDataSet");
        cdsDetalhe->SetIndexFieldNames("ORIGEM;CODIGOPRODUTO;CODIGOESTAB;DATALCTOFIS;CHAVELCTOFIS");
        ImprimirAnalitico();
      } else {
        ImprimirSintetico();
      }
    }
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

// --- Listings ---

void TTaxTotalByProduct::ImprimirAnalitico() {
  FTotalPeriodo = TRecTotal{};
  CarregarIndices();
  cdsTotal->First();
  IniciarMovimento();
  while (!cdsTotal->Eof()) {
    if (ProdutoComValor()) {
      FTotOrigemAux = cdsTotal->Fields(ixTOT_ORIGEM)->AsString();
      FTotCodigoProdutoAux = cdsTotal->Fields(ixTOT_CODIGOPRODUTO)->AsFloat();
      FTotCodigoEstabAux = cdsTotal->Fields(ixTOT_CODIGOESTAB)->AsInteger();
      bool imprimir = cdsDetalhe->FindKey(
          {Variant(FTotOrigemAux), Variant(FTotCodigoProdutoAux), Variant(FTotCodigoEstabAux)});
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
        String caption = "*** Total Produto";
        if (FPaisagem)
          caption += " " + cdsTotal->Fields(ixTOT_CODIGOPRODUTO)->AsString() + " - " +
                     cdsTotal->Fields(ixTOT_DESCRPRODUTO)->AsString();
        ImprimirQuebraFilialProduto();
        ImprimirLancamentos();
        ImprimirTotal(cdsTotal, FTotalNulo, caption, 0, true, true);
        FControle = true;
      }
    }
    cdsTotal->Next();
    if (FimMovimento()) ImprimirTotalMovimento();
  }
}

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
      if (FListarPISCOFINS && FModelo == 2 && ixTOT_DACONCODIGOESPEC >= 0) {
        const String espec = Trim(cdsTotal->Fields(ixTOT_DACONCODIGOESPEC)->AsString());
        if (!espec.empty()) caption += " (" + espec + ")";
      }
      bool imprimir = true;
      if (FListarPISCOFINS)
        imprimir = ImprimirZerado(Tot(ixTOT_VALORPIS), Nutil::RoundValor(Tot(ixTOT_VALORCOFINS), 2),
                                  Tot(ixTOT_BASECALCULO), Tot(ixTOT_RECEITAPISCOFINS));
      if (imprimir) {
        ImprimirTotal(cdsTotal, FTotalNulo, caption, 0, false, true);
        Somar(FTotalPeriodo, cdsTotal, false);
        FControle = true;
      }
    }
    cdsTotal->Next();
    if (FimMovimento()) ImprimirTotalMovimento();
  }
}

bool TTaxTotalByProduct::MudouFilial() const {
  return FMultiplaSelecaoFilial && cdsTotal->Fields(ixTOT_CODIGOESTAB)->AsInteger() != FOldCodEstab;
}

bool TTaxTotalByProduct::FimMovimento() const {
  return cdsTotal->Eof() || cdsTotal->Fields(ixTOT_ORIGEM)->AsString() != FOldOrigem;
}

bool TTaxTotalByProduct::MudouMovimento() const {
  return !cdsTotal->Eof() && cdsTotal->Fields(ixTOT_ORIGEM)->AsString() != FOldOrigem;
}

void TTaxTotalByProduct::IniciarMovimento() {
  FOldOrigem = cdsTotal->Fields(ixTOT_ORIGEM)->AsString();
  FOldCodEstab = -1;
  FOldCodProduto = -1;
  FControle = false;
  FTotalPeriodo = TRecTotal{};
  RepParam("pDescrTipo", String());
  if (FModelo == 1) Rep()->SetObjCaption("etiPessoa", "Pessoa");
  RepParam("RQuebra", FOldOrigem == "A" ? "- Entradas" : "- Saídas");
  Rep()->LabelByName("etiQuebra")->SetLeft(produto::RetornaTabulacao(0, FMultiplaSelecaoFilial));
  RepPrintSection(kQuebra);
  produto::LinhaEmBranco(this);
}

void TTaxTotalByProduct::ImprimirQuebraFilialProduto() {
  if (!MudouFilial()) return;
  if ((FModelo == 2 || FModelo == 3) && FControle) produto::LinhaEmBranco(this);
  const int estab = cdsTotal->Fields(ixTOT_CODIGOESTAB)->AsInteger();
  FDescrFilial = String();
  if (curFilial->FindKey({Variant(estab)}))
    FDescrFilial = FormatFloat("0000", estab) + "  " + curFilial->Fields(ixFIL_NOMEESTAB)->AsString() + " - " +
                   curFilial->Fields(ixFIL_APELIDOESTAB)->AsString();
  RepParam("RQuebra", "Filial: " + FDescrFilial);
  if (FModelo != 1) RepPrintSection(kQuebra);
  produto::LinhaEmBranco(this);
  FOldCodEstab = estab;
  FOldCodProduto = -1;
}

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
  RepParam("RQuebra", texto);
  if (!FPaisagem) RepPrintSection(kQuebra);
  FOldCodProduto = codigo;
}

void TTaxTotalByProduct::ImprimirLancamentos() {
  TnClientDataSet& d = *cdsDetalhe;
  if (!d.FindKey({Variant(FTotOrigemAux), Variant(FTotCodigoProdutoAux), Variant(FTotCodigoEstabAux)})) return;
  const bool icmsIssIpiSt = !FListarPISCOFINS;
  const bool icmsIssIpi = FListarICMS || FListarISS || FListarIPI;
  for (; !d.Eof(); d.Next()) {
    if (d.Fields(ixDET_ORIGEM)->AsString() != FTotOrigemAux ||
        d.Fields(ixDET_CODIGOPRODUTO)->AsFloat() != FTotCodigoProdutoAux ||
        d.Fields(ixDET_CODIGOESTAB)->AsInteger() != FTotCodigoEstabAux)
      break;
    if (!LancamentoComValor()) continue;
    ImprimirCabecalhoProduto();
    RepParam("RNrLcto", d.Fields(ixDET_CHAVELCTOFIS)->AsString());
    RepParam("RDataLcto", DateToStr(d.Fields(ixDET_DATALCTOFIS)->AsDateTime()));
    RepParam("REspecie", d.Fields(ixDET_ESPECIENF)->AsString());
    const TField* subserie = d.Fields(ixDET_SUBSERIENF);
    RepParam("RSerie", subserie->IsNull() ? d.Fields(ixDET_SERIENF)->AsString()
                                          : d.Fields(ixDET_SERIENF)->AsString() + "/" + subserie->AsString());
    RepParam("RNumero", d.Fields(ixDET_NUMERONF)->AsString());
    RepParam("RPessoa", d.Fields(ixDET_CODIGOPESSOA)->AsString());
    RepParam("RBaseCalculo", Valor(Det(ixDET_BASECALCULO)));
    if (FICMSProdPaissagem) {
      RepParam("RCFOP", Nfissfuncoes_u::FormatarCFOP(d.Fields(ixDET_CODIGOCFOP)->AsInteger()));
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
    RepPrintSection(kLancamento);
    Somar(FTotalPeriodo, cdsDetalhe, true);
  }
}

void TTaxTotalByProduct::Somar(TRecTotal& t, TnClientDataSet* ds, bool detalhe) const {
  auto v = [&](int ixTot, int ixDet) {
    const int ix = detalhe ? ixDet : ixTot;
    return ix < 0 ? 0.0 : ds->Fields(ix)->AsFloat();
  };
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
    somar(t.ValorContabil, v(ixTOT_RECEITAPISCOFINS, ixDET_RECEITAPISCOFINS));
    somar(t.ValorCOFINS, v(ixTOT_VALORCOFINS, ixDET_VALORCOFINS));
    somar(t.ValorPIS, v(ixTOT_VALORPIS, ixDET_VALORPIS));
  }
}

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
    descricao->SetWidth(Rep()->LabelByName("totQuantidade")->Left() - left - 6);
  }
  RepParam("RDescricao", caption);
  RepParam("RTotal", Valor(t.ValorTotal));
  if (t.ValorImposto > 0 || StrToIntDef(Trim(RepParam("pEHPISCOFINS")), 1) == 1)
    RepPrintSection(FPaisagem ? kTotalPaisagem : kTotal);
  if (linhaDepois) produto::LinhaEmBranco(this);
}

void TTaxTotalByProduct::ImprimirTotalMovimento() {
  if (FControle) {
    if (FModelo == 2 || FModelo == 3) produto::LinhaEmBranco(this);
    String texto;
    if (!FQuebraPorMovimento) texto = String(" de ") + (FOldOrigem == "A" ? "Entradas" : "Saídas");
    texto += " do Período de " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal);
    ImprimirTotal(nullptr, FTotalPeriodo, "Total" + texto, 0, false, true);
  }
  if (MudouMovimento()) {
    if (FQuebraPorMovimento)
      RepEndOfPage(true);
    else
      produto::LinhaEmBranco(this);
    IniciarMovimento();
  }
}

FISREP_REPORT_CLASS(TTaxTotalByProduct)
