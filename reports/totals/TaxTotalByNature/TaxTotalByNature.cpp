// The totals by nature of operation: the run over the totals module per company (and, for the IPI of SP in totals
// only, per month), the report's own totals table, the two print models and the ST and IPI extras.
#include "reports/totals/TaxTotalByNature/TaxTotalByNature.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutilcontroleusarfdtablesqlite_u.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/data/SqliteWorkTable.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/totals/common/TotaisPorChave.h"

namespace {

// Prints the totals of one tax by CFOP, either with the document lines behind them (model 1) or as
// totals only (model 2). ImprimirInterno runs the module for each company and period, and
// AgregarTotal merges the results into cdsTotal, which is then adjusted, sorted and filtered. The
// print models walk cdsTotal once and notice the end of a group by comparing the next row with
// FTipo, FOldValor and FOldCodigoOperacaoFis. The sort order must therefore match the groups, and
// the running totals are printed before they are reset. Cursors taken from the module are
// borrowed, while clones belong to the report, and Liberar lets go of both.
constexpr int kQuebra = 8, kDocumento = 9, kTotal = 10;

String Valor(double v) { return FormatFloat("#,##0.00", v); }

// Halves go away from zero: 17,504 becomes 17,5 and 17,506 becomes 17,51. AgregarTotal needs this
// so that rates compare equal in a key.
double Arredondar2(double v) { return std::round(v * 100.0) / 100.0; }

// The amounts of a totals row: summed when rows merge (periods, four-digit CFOPs).
const char* const kMontantes[] = {"VALORCONTABIL",  "BASEIMPOSTO",           "VALORIMPOSTO",
                                  "ISENTASIMPOSTO", "OUTRASIMPOSTO",         "VALORSTDEDUZIDO",
                                  "VALORFCPST",     "VALOREXVALORADICIONAL", "VALORIPINAOCREDITADO"};

// Decides in AgruparCFOP whether a column is summed or becomes part of the group key; an amount
// missing from kMontantes would split the groups.
bool EhMontante(const String& nome) {
  for (const char* m : kMontantes)
    if (SameText(nome, m)) return true;
  return false;
}

// A column the table lacks counts as zero, so the same summing code serves totals rows and
// document lines with different columns.
double F(TnClientDataSet* ds, const char* nome) {
  const TField* f = ds->FindField(nome);
  return f ? f->AsFloat() : 0.0;
}

// Entries come out as 'A' and exits as 'B', the values ORIGEM has in the totals. The sum is also
// grouped by APURAIPI, so one document can give a row for flag 0 and another for flag 1. The
// marker %0:s stands in both halves of the union.
const char* const kConsultaIPI =
    " select                  L.CODIGOEMPRESA,      L.CODIGOESTAB,        cast('A' as varchar(1)) ORIGEM,   "
    "L.CHAVELCTOFISENT CHAVE,      C.APURAIPI,    SUM(L.VALORIPI) VALORIPI   from                    "
    "LCTOFISENTPRODUTO L    join CFOP C on C.CODIGOEMPRESA = L.CODIGOEMPRESA     AND C.CODIGOESTAB = "
    "L.CODIGOESTAB     AND C.CODIGOCFOP = L.CODIGOCFOP  where                   L.DATALCTOFIS BETWEEN "
    ":pDataInicial AND :pDataFinal    AND L.CODIGOEMPRESA = :pCodigoEmpresa    %0:s       AND L.VALORIPI > 0      "
    "              group by                    L.CODIGOEMPRESA, L.CODIGOESTAB, L.CHAVELCTOFISENT, C.APURAIPI      "
    "                      UNION                                               select                      "
    "L.CODIGOEMPRESA,      L.CODIGOESTAB,        cast('B' as varchar(1)) ORIGEM,    L.CHAVELCTOFISSAI CHAVE,      "
    "    C.APURAIPI,    SUM(L.VALORIPI) VALORIPI   from                        LCTOFISSAIPRODUTO L       join "
    "CFOP C on C.CODIGOEMPRESA = L.CODIGOEMPRESA     AND C.CODIGOESTAB = L.CODIGOESTAB     AND C.CODIGOCFOP = "
    "L.CODIGOCFOP  where                       L.DATALCTOFIS BETWEEN :pDataInicial AND :pDataFinal    AND "
    "L.CODIGOEMPRESA = :pCodigoEmpresa    %0:s    AND L.VALORIPI > 0  group by     L.CODIGOEMPRESA, "
    "L.CODIGOESTAB, L.CHAVELCTOFISSAI, C.APURAIPI ";

// The search resumes behind the inserted text. ClonarDataSet replaces "temp" by a text that itself
// starts with "temp", which would otherwise never end.
String Substituir(String texto, const String& de, const String& para) {
  for (size_t p = texto.find(de); p != String::npos; p = texto.find(de, p + para.size()))
    texto.replace(p, de.size(), para);
  return texto;
}

}  // namespace

TTaxTotalByNature::TTaxTotalByNature(TnrwReport* rep) : TnrwBaseDll(rep) {}

// A run already releases its data on leaving, so Liberar must be harmless when called a second
// time.
TTaxTotalByNature::~TTaxTotalByNature() { Liberar(); }

void TTaxTotalByNature::Liberar() {
  // Unbinds the event only if it still points to this object, so that another object's handler
  // stays in place.
  if (Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
  cdsImpostoICMS.reset();
  cdsTotalOperacao.reset();
  cdsTotal.reset();
  cdsLcto.reset();
  cdsNatureza.reset();
  cdsPeriodo.reset();
  // These point into the module's data, so they are cleared before ADM is destroyed.
  cdsFilial = cdsOperacao = cdsPessoa = cdsImposto = cdsDocFiscal = nullptr;
  FModulo = nullptr;
  ADM.reset();
  FCabecalho.reset();
  FLstChave.clear();
  // The copies are the report's: they go with it (the runner also empties the work directory at the end).
  for (const String& f : FCopias) {
    // The error code overload keeps a failed removal from throwing, which matters because the
    // destructor comes through here. The clones were closed above, before their files are removed.
    std::error_code ec;
    std::filesystem::remove(f, ec);
  }
  FCopias.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Run

void TTaxTotalByNature::ImprimirInterno() {
  Nutilcontroleusarfdtablesqlite_u::ControleUsarFDTableSQLiteDestroy();
  IniciarTotal(FTotalClassif);
  TnClientDataSet* main = DataSet();
  if (!main) return;
  // Without a company row the run ends here, before any parameter is checked or module created.
  main->First();
  if (main->IsEmpty()) return;
  FExisteExValorAdicionado = false;
  int feitos = 0;
  const int total = main->RecordCount();
  // Must come before ConfigurarLabels, which positions and hides labels by model, break and number
  // of establishments.
  LerParametros();
  ConfigurarLabels();
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({11, 11}),
                                                      12, 1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  Rep()->OnAfterSection.Bind(this, &TTaxTotalByNature::DoAfterSection);
  FFiltro = "";
  // Its destructor calls Liberar on a normal end as well as on an exception, so the module, the
  // event binding and the copied files do not outlive the run.
  struct Limpeza {
    TTaxTotalByNature& r;
    ~Limpeza() { r.Liberar(); }
  } limpeza{*this};

  ADM.reset(As<TnDMPowerParam>(Nutilform::CriarDMNovo("TnFisDPListarLctoFisTotal", nullptr)));
  // FModulo is the same object as ADM seen through its own type; ADM owns it.
  FModulo = dynamic_cast<TnFisDPListarLctoFisTotal*>(ADM.get());
  ParametrosModulo();
  TnpqPowerParam* p = ADM->Params();
  const TField* empresa = main->FieldByName("CODIGOEMPRESA");
  for (; !main->Eof(); main->Next()) {
    // The table starts afresh for each company but is kept across the periods below, so that
    // AgregarTotal can add them up.
    cdsTotal.reset();
    FCodigoEmpresa = empresa->AsInteger();
    // Usually one period covering the whole range; for the IPI of SP in model 2 there are several,
    // and each is a separate run of the module.
    for (cdsPeriodo->First(); !cdsPeriodo->Eof(); cdsPeriodo->Next()) {
      FOldValor = "";
      FOldCodigoOperacaoFis = "";
      FCabecalho->Executar(FCodigoEmpresa);
      p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
      p->Param("pCodigoEstab")->SetValue(Rep()->GetParams()->GetValues("pCodigoEstab"));
      p->Param("pDataInicial")->SetAsDate(cdsPeriodo->FieldByName("DataInicial")->AsDateTime());
      p->Param("pDataFinal")->SetAsDate(cdsPeriodo->FieldByName("DataFinal")->AsDateTime());
      ADM->Executar();
      // The period's totals are merged before the next Executar.
      AgregarTotal(FModulo->cdsTotal());
    }
    CarregarIPINaoCreditado();
    // The report works on its own list of CFOPs because AgruparCFOP appends four-digit codes to
    // it. The index serves the FindKey calls by code.
    cdsNatureza.reset(Nutildb::CloneCDS(FModulo->cdsCFOP(), false));
    cdsNatureza->SetIndexFieldNames("CODIGOCFOP");
    // Must precede CriarTotalIPISP: CFOPSemApuracaoIPI answers from the map filled here.
    CarregarApuraIpi();
    if (FEhIpiSP) CriarTotalIPISP();
    // From here on the row order is the print order; the print models rely on rows of one group
    // being adjacent.
    cdsTotal->SetIndexFieldNames(MontarIndiceTotal());
    cdsNatureza->First();
    // For tax 13 only rows with an operation count, and model 2 leaves out operation 11407 as
    // well. The text is kept in FFiltro so that MontarIndiceImposto can put the same condition on
    // the document lines.
    if (FTipoImposto == 13) {
      FFiltro = "(TipoImposto = " + Nutil::ValorParaFiltro(13, ftInteger) + ")" +
                (FModelo == 1 ? String(" and (CodigoOperacaoFis > 0)")
                              : " and (CodigoOperacaoFis > 0) and (CodigoOperacaoFis <> " +
                                    Nutil::ValorParaSQL(11407, ftInteger) + ")");
      cdsTotal->SetFilter(FFiltro);
      cdsTotal->SetFiltered(true);
    } else if (FExisteExValorAdicionado) {
      // With this option a row without an excluded value is not printed, so it is kept out of the
      // walk altogether.
      cdsTotal->SetFilter("VALOREXVALORADICIONAL <> 0");
      cdsTotal->SetFiltered(true);
    }
    cdsFilial = Nutildb::CDS(ADM->FindComponent("cdsFilial"));
    cdsFilial->SetIndexFieldNames("CODIGOESTAB");
    cdsOperacao = nullptr;
    // Operation descriptions are needed only by these two options; otherwise cdsOperacao stays
    // null and DescricaoOperacao returns an empty text.
    if (FQuebraInicialPorOperacao || FDetalharOperacao) {
      cdsOperacao = Nutildb::CDS(ADM->FindComponent("cdsOperacaoFis"));
      cdsOperacao->SetIndexFieldNames("CODIGOOPERACAOFIS");
    }
    cdsImposto = nullptr;
    cdsImpostoICMS.reset();
    cdsTotalOperacao.reset();
    if (FModelo == 1 || FTipoImposto == 13) {
      cdsImposto = FModulo->cdsImposto();
      // The module's list keeps what the company before left on it.
      cdsImposto->SetFiltered(false);
      cdsImposto->SetFilter("");
      cdsImposto->CancelRange();
      // Runs with filter and range lifted so that it sees the lines of tax 13 whatever was set
      // before, and ahead of the clones below so that the dropped lines are missing from them too.
      RemoverSTDuplicada(cdsImposto);
      if (FDetalharOperacao) {
        cdsTotalOperacao.reset(ClonarDataSet(cdsImposto, "TotOpe"));
        FModulo->AtualizarIndice(cdsTotalOperacao.get(), "Origem;TipoImposto;CodigoOperacaoFis");
      }
    }
    cdsDocFiscal = FModulo->cdsDocFiscal();
    cdsPessoa = Nutildb::CDS(ADM->FindComponent("cdsPessoa"));
    if (cdsPessoa) cdsPessoa->SetIndexFieldNames("CODIGOPESSOA");
    if (FTipoImposto == 13 && cdsImposto) {
      // A second cursor is needed because BuscarICMSProprio searches for the ICMS while
      // ImprimirDocumentos stands on an ST line. It is cloned before the filter for tax 13 is set,
      // which would hide the lines of tax 1.
      cdsImpostoICMS.reset(ClonarDataSet(cdsImposto, "ImpICMS"));
      FModulo->AtualizarIndice(cdsImpostoICMS.get(), "Origem;TipoImposto;CodigoCFOP;ChaveLctoFis;AliqImposto;");
    }
    // Comes last because it sets the order and the filter in which the lines are printed, while
    // the steps above need them unfiltered.
    MontarIndiceImposto();
    if (FModelo == 1)
      ImprimirModelo1();
    else
      ImprimirModelo2();
    cdsLcto.reset();
    cdsNatureza.reset();
    // A true result stops the run after the company just printed; Limpeza still releases
    // everything.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

void TTaxTotalByNature::ParametrosModulo() {
  // Sets what stays the same for the whole run; company, establishments and dates are set in the
  // loop of ImprimirInterno.
  TnpqPowerParam* p = ADM->Params();
  p->Param("pTipoTotal")->SetAsString(FModelo == 2 && FDetalharNoEstado ? "9" : "4");
  p->Param("pColunasNatureza")->SetAsInteger(1);
  p->Param("pListarDadosPessoa")->SetAsInteger(1);
  // ICMS also for ST: the ST lines show the document's own ICMS.
  p->Param("pListarICMS")->SetAsString(FTipoImposto == 1 || FTipoImposto == 13 ? "1" : "0");
  // The key pListarICMS is passed over so that it cannot overwrite the value chosen above, which
  // is "1" for tax 13 as well.
  for (const auto& [nome, valor] : totais::ChavesImposto(FTipoImposto))
    if (nome != "pListarICMS") p->Param(nome)->SetAsString(valor);
  const String movimento = RepParam("pTipoMovimento");
  // Each movement is switched on separately, so a choice such as "1;2" asks for both sides.
  p->Param("pSaida")->SetAsInteger(StrToInt(totais::VerificarOpcao(movimento, "2")));
  p->Param("pEntrada")->SetAsInteger(StrToInt(totais::VerificarOpcao(movimento, "1")));
  p->Param("pCodigoCFOP")->SetAsString(RepParam("pCodigoCFOP"));
  p->Param("pListarAgropecuario")->SetAsInteger(StrToIntDef(Trim(RepParam("pListarAgropecuario")), 0));
  p->Param("pCampoAdicional")->SetAsString("1");
  // Set before the module runs, since both options change what it is asked to deliver for the IPI
  // of SP.
  if (FEhIpiSP) {
    p->Param("pEhTotalIPISP")->SetAsBoolean(true);
    p->Param("pApurarIPIDetProd")->SetAsInteger(1);
  }
  if (FTipoImposto == 13) p->Param("pOperacaoFisST")->SetAsString(RepParam("pOperacaoFiscal"));
  p->Param("pControleDados")->SetAsString(FModelo == 1 ? "0" : "1");
  // Totals only: the module need not list the documents unless the ST lines are read.
  p->Param("pSomenteTotais")->SetAsString(FModelo == 1 || FTipoImposto == 13 ? "0" : "1");
  // Read here although it also steers the printing: SomarTotal, ImprimirTotal and the filter of
  // cdsTotal depend on it later.
  FExisteExValorAdicionado = StrToIntDef(Trim(RepParam("pExValorAdicionado")), 0) == 1;
  if (FExisteExValorAdicionado)
    p->Param("pCalcularVlrAdicional")->SetAsInteger(StrToIntDef(Trim(RepParam("pCalcularVlrAdicional")), 0));
}

void TTaxTotalByNature::LerParametros() {
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  // Equal dates pass, so a period of a single day is allowed.
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  FModelo = StrToIntDef(Trim(RepParam("pModelo")), 0);
  FQuebra = StrToIntDef(Trim(RepParam("pQuebra")), 0);
  FOrdenar = StrToIntDef(Trim(RepParam("pOrdenar")), 0);
  FEhIpiSP = StrToIntDef(Trim(RepParam("pEhIpiSP")), 0) == 1;
  FTipoImposto = StrToIntDef(Trim(RepParam("pTipoImposto")), 0);
  if (FTipoImposto == 0) throw Exception("O tipo de imposto não foi definido.");
  if (StrToIntDef(Trim(RepParam("pCalcularVlrAdicional")), 0) == 1)
    throw Exception(
        "Parâmetro pCalcularVlrAdicional: o valor excluído do valor adicionado é o que cada lançamento "
        "guarda; este sistema não o calcula.");
  // Model 2 splits the range into periods here; other runs get a table with one row, so that
  // ImprimirInterno can use the same loop for both.
  if (FModelo == 2 && FEhIpiSP)
    cdsPeriodo.reset(Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, 3));
  else {
    cdsPeriodo = std::make_unique<TnClientDataSet>();
    cdsPeriodo->FieldDefs().Add("Seq", ftSmallint);
    cdsPeriodo->FieldDefs().Add("DataInicial", ftDate);
    cdsPeriodo->FieldDefs().Add("DataFinal", ftDate);
    cdsPeriodo->CreateDataSet();
    cdsPeriodo->AppendRecord({1, FDataInicial, FDataFinal});
  }
  cdsPeriodo->SetIndexFieldNames("Seq");
  const auto opcao = [this](const char* nome) { return StrToIntDef(Trim(RepParam(nome)), 0) == 1; };
  FDetalharOperacao = opcao("pDetalharOperacao");
  FQuebraInicialPorOperacao = opcao("pQuebraInicialPorOperacao");
  FQuebraPorMovimento = opcao("pQuebraPorMovimento");
  // The detail by state exists in model 2 only; in model 1 the option is ignored.
  FDetalharNoEstado = FModelo == 2 && opcao("pDetalharNoEstado");
  FDetalharNoMunicipio = opcao("pDetalharNoMunicipio");
  // The state wins when both details are asked for. A value other than 0 also suppresses some
  // blank lines in ImprimirTotalQuebra and FinalizarMovimento.
  FDetalharOrigem = FDetalharNoEstado ? 1 : FDetalharNoMunicipio ? 2 : 0;
  // Both options use FTotalOperacao, one for the open operation group and the other in
  // ImprimirTotaisOperacao, so together they would overwrite each other's sums.
  if (FQuebraInicialPorOperacao && FDetalharOperacao)
    throw Exception(
        "Opções de inválidas. Não é possível Quebra Inicial Por Operação e Detalhar Operação, simultaneamente.");
  // A text that is not a single number falls back to 0: an empty text and "1,2" mean several
  // establishments, "3" means one.
  FMultiplaSelecaoFilial = StrToIntDef(Trim(RepParam("pCodigoEstab")), 0) == 0;
  if (!FMultiplaSelecaoFilial) {
    // With one establishment pQuebra is overruled. Model 2 then lists CFOPs under an establishment
    // whose heading is not printed, and model 1 breaks by CFOP.
    if (FModelo == 2) FQuebra = 2;
    if (FModelo == 1) FQuebra = 1;
  }
  FTipoTotal = StrToIntDef(Trim(RepParam("pTipoTotal")), 0);
}

void TTaxTotalByNature::ConfigurarLabels() {
  // The indents come from CalcularRecuo, so the caption lines up with the lines that ImprimirTotal
  // places later.
  totais::ConfigurarEtiquetaLcto(Rep(), FModelo, FQuebra, CalcularRecuo(2), CalcularRecuo(0), 42, "Natureza");
  if (FTipoImposto == 12) Rep()->LabelByName("etiAliqImposto")->SetVisible(FModelo == 1);
  // These columns belong to a single document, so they are hidden when only totals are printed.
  // Visibility is set both ways rather than only switched off.
  for (const char* nome : {"etiPessoa", "etiDataLctoFis", "etiNumeroNF", "etiEspecieNF", "etiSerieNF", "etiCodigoCFOP"})
    Rep()->LabelByName(nome)->SetVisible(FModelo == 1);
  // The document's own ICMS is gathered from the lines in model 1 only, so model 2 has nothing to
  // show in these columns.
  if (FTipoImposto == 13)
    for (const char* nome : {"etiBaseICMS", "etiValorICMS", "etqTotalBaseImposto", "etqTotalValorImposto"})
      Rep()->LabelByName(nome)->SetVisible(FModelo == 1);
}

// Merges one period's totals into the company's table. The key holds the operation too (rows of two operations
// of one CFOP stay apart) and, with the state detail, the rate rounded to cents, so that a rate such as 17,5 finds
// its row of the month before.
void TTaxTotalByNature::AgregarTotal(TnClientDataSet* total) {
  // Works on a copy, so the walk below does not move the module's cursor.
  std::unique_ptr<TnClientDataSet> copia(Nutildb::CloneCDS(total, true));
  const bool estado = FModelo == 2 && FDetalharNoEstado;
  // The first period defines the columns; later periods are merged into the same table.
  if (!cdsTotal) {
    cdsTotal = std::make_unique<TnClientDataSet>();
    for (int i = 0; i < copia->FieldCount(); ++i) {
      const TField* f = copia->Fields(i);
      cdsTotal->FieldDefs().Add(f->FieldName(), f->DataType(), f->Size());
    }
    // Added when the module does not deliver it, because CriarTotalIPISP addresses this column by
    // name.
    if (!cdsTotal->FindField("VALORIPINAOCREDITADO")) cdsTotal->FieldDefs().Add("VALORIPINAOCREDITADO", ftFloat);
    cdsTotal->CreateDataSet();
  }
  // The fields must stand in the same order as the values in chave below, since FindKey compares
  // them by position.
  cdsTotal->SetIndexFieldNames(String("ORIGEM;TIPOIMPOSTO;CODIGOESTAB;CODIGOCFOP;CODIGOOPERACAOFIS") +
                               (estado ? ";SIGLAESTADOORIGEM;ALIQIMPOSTO" : ""));
  TField* aliq = estado ? copia->FieldByName("ALIQIMPOSTO") : nullptr;
  for (copia->First(); !copia->Eof(); copia->Next()) {
    std::vector<Variant> chave = {
        copia->FieldByName("ORIGEM")->AsString(), copia->FieldByName("TIPOIMPOSTO")->AsInteger(),
        copia->FieldByName("CODIGOESTAB")->AsInteger(), copia->FieldByName("CODIGOCFOP")->AsInteger(),
        copia->FieldByName("CODIGOOPERACAOFIS")->AsVariant()};
    if (estado) {
      chave.push_back(copia->FieldByName("SIGLAESTADOORIGEM")->AsString());
      // The rate is rounded in the key just as it is when stored, so both sides compare equal.
      chave.push_back(Arredondar2(aliq->AsFloat()));
    }
    // A known key is added to and a new one becomes a row: 100,00 in one period and 50,00 in the
    // next end as a single row of 150,00.
    if (cdsTotal->FindKey(chave)) {
      cdsTotal->Edit();
      for (const char* m : kMontantes) {
        TField* f = cdsTotal->FindField(m);
        // Only amounts present on both sides are added; the other columns keep the values of the
        // first period.
        if (f && copia->FindField(m)) f->SetAsFloat(f->AsFloat() + copia->FieldByName(m)->AsFloat());
      }
    } else {
      cdsTotal->Append();
      for (int i = 0; i < copia->FieldCount(); ++i) {
        const TField* f = copia->Fields(i);
        cdsTotal->FieldByName(f->FieldName())->SetAsVariant(f->AsVariant());
      }
      // Overwrites the copied rate with the rounded one; with the raw rate in the table, the key
      // of the next period might miss this row.
      if (estado) cdsTotal->FieldByName("ALIQIMPOSTO")->SetAsFloat(Arredondar2(aliq->AsFloat()));
      cdsTotal->FieldByName("VALORIPINAOCREDITADO")->SetAsFloat(0);
    }
    cdsTotal->Post();
  }
}

// Builds the sort order from the break options. With FQuebra 2 and no further option it is
// "Origem;CodigoEstab;CodigoCFOP", so the CFOPs of one establishment follow each other. Movement
// comes first because a change of movement closes every group inside it.
String TTaxTotalByNature::MontarIndiceTotal() const {
  return String("Origem;") + (FQuebraInicialPorOperacao ? "CodigoOperacaoFis;" : "") +
         (FQuebra == 2 ? "CodigoEstab;CodigoCFOP" : "CodigoCFOP;CodigoEstab") +
         (FDetalharOperacao ? ";CodigoOperacaoFis" : "") + (FDetalharNoEstado ? ";SIGLAESTADOORIGEM;ALIQIMPOSTO" : "");
}

// The lines of a totals row are a range of this index (movement, CFOP, tax), in the order asked for.
void TTaxTotalByNature::MontarIndiceImposto() {
  // There are no document lines in model 2 except for tax 13.
  if (!cdsImposto) return;
  String indice;
  // For tax 13 the rate follows the document, so ST lines of the same document and rate stand
  // together. Movement and CFOP lead in each variant because ImprimirDocumentos sets its range on
  // these two fields.
  if (FTipoImposto == 13)
    indice = FOrdenar == 1 ? "ORIGEM;CODIGOCFOP;TipoImposto;DATALCTOFIS;CHAVELCTOFIS;ALIQIMPOSTO"
                           : "ORIGEM;CODIGOCFOP;TipoImposto;CHAVELCTOFIS;ALIQIMPOSTO";
  else
    indice = FOrdenar == 1   ? "ORIGEM;CODIGOCFOP;TipoImposto;DATALCTOFIS;CHAVELCTOFIS"
             : FOrdenar == 2 ? "ORIGEM;CODIGOCFOP;TipoImposto;CHAVELCTOFIS"
             : FOrdenar == 3 ? "ORIGEM;CODIGOCFOP;TipoImposto;ALIQIMPOSTO;CHAVELCTOFIS"
                             : "ORIGEM;CODIGOCFOP;TipoImposto;NUMERONF";
  FModulo->AtualizarIndice(cdsImposto, indice);
  // FFiltro is filled for tax 13 only and limits the lines as it limits the totals rows.
  if (!FFiltro.empty()) {
    cdsImposto->SetFilter(FFiltro);
    cdsImposto->SetFiltered(true);
  }
  if (cdsDocFiscal) {
    // Matches the key with which ImprimirDocumentos looks a document up: movement, establishment,
    // document key.
    FModulo->AtualizarIndice(cdsDocFiscal, "ORIGEM;CODIGOESTAB;CHAVELCTOFIS");
    // Cancelled documents are in no total: their lines are not listed either.
    cdsDocFiscal->SetFilter("CANCELADA = 0");
    cdsDocFiscal->SetFiltered(true);
  }
}

// A copy the report owns. A table of a work file is copied as a file: "temp" of the file's name (never of its
// folder) becomes "temp_" + suffix, in the work directory, removed with the report; the copy is refused onto the
// file itself.
TnClientDataSet* TTaxTotalByNature::ClonarDataSet(TnClientDataSet* ds, const String& sufixo) {
  TnFDTableSQLite* tabela = dynamic_cast<TnFDTableSQLite*>(ds);
  // Data that is not in a work file is cloned through CloneCDS, and the clone is freed of filter
  // and range so that the caller starts from the full set.
  if (!tabela || !FModulo->UsaSQLite()) {
    TnClientDataSet* c = Nutildb::CloneCDS(ds, false);
    c->SetFilter("");
    c->SetFiltered(false);
    c->CancelRange();
    return c;
  }
  const std::filesystem::path origem(tabela->Connection().Params().Database());
  // A file "temp1.db" with the suffix "Subs" becomes "temp_Subs1.db", so the copies for different
  // purposes do not collide.
  const String nome = Substituir(origem.filename().string(), "temp", "temp_" + sufixo);
  const String copia = (std::filesystem::path(WorkFiles::Dir()) / nome).string();
  Nutilarquivo::CopyFile(origem.string(), copia, true);
  // Registered at once, so that Liberar removes the file even if a later step fails.
  FCopias.push_back(copia);
  // The lines as they stand now (the duplicated ST lines already gone), as a memory copy would hold them.
  const String filtro = tabela->Filter();
  const bool filtrado = tabela->Filtered();
  tabela->SetFiltered(false);
  tabela->CancelRange();
  TnFDTableSQLite::WriteTable(tabela, copia, tabela->TableName());
  tabela->SetFilter(filtro);
  tabela->SetFiltered(filtrado);
  auto t = std::make_unique<TnFDTableSQLite>();
  t->Close();
  t->Connection().Params().SetDatabase(copia);
  t->SetTableName(tabela->TableName());
  // The copy starts with the order of the source; callers that need another one change it
  // themselves.
  t->SetIndexFieldNames(tabela->GetIndexFieldNames());
  t->Open();
  // Ownership passes to the caller, which keeps the result in a unique_ptr.
  return t.release();
}

// ---------------------------------------------------------------------------------------------------------------
// Panel

void TTaxTotalByNature::DoParamChange(TObject*, TnpqParamItem* item) {
  // Reacts to a change of pModelo only; a null item is ignored.
  if (!item || CompareText(item->Name(), "pModelo") != 0) return;
  FDetalhar = StrToIntDef(Trim(RepParam("pDetalhar")), 0);
  if (FDetalhar != 1) return;
  TnpqPowerParam* params = Rep()->GetParams();
  TnpqParamItem* modelo = params->EdFindFieldControl("pModelo");
  // The operation detail is offered unless the model is "2"; a missing pModelo counts as active.
  // When offered it is also required.
  const bool ativo = !modelo || modelo->GetAsString() != "2";
  params->EdEnabledField("pDetalharOperacao", ativo);
  params->EdRequiredField("pDetalharOperacao", ativo);
}

void TTaxTotalByNature::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // The panel's lookup of pOperacaoFiscal asks FiltrarOperacaoFiscal for its condition (the headless panel has no
  // lookup control to hook).
}

void TTaxTotalByNature::FiltrarOperacaoFiscal(TObject*, String& condicao) {
  TnpqPowerParam* params = Rep()->GetParams();
  const auto texto = [&](const char* nome) {
    // A field missing from the panel counts as an empty text, which puts no limit on the states.
    TnpqParamItem* item = params->EdFindFieldControl(nome);
    return item ? item->GetAsString() : String();
  };
  const String st = FFiltroST.Condicao(texto("pCodigoEmpresa"), texto("pCodigoEstab"));
  // Extends the condition passed in instead of replacing it: "X = 1" becomes "X = 1 and (
  // CODIGOOPERACAOFIS in (...) ) ". The brackets keep the added part together.
  condicao = condicao.empty() ? st : condicao + " and (" + st + ") ";
}

// ---------------------------------------------------------------------------------------------------------------
// Totals and group lines

void TTaxTotalByNature::SomarTotal(TRecTotal& t, TnClientDataSet* ds, bool primeira) {
  // Rows such as 1102999 are the subtotal rows that AgruparCFOP adds for FTipoTotal 2. Their
  // amounts are already in the rows they sum up, so adding them would count them twice.
  if (FTipoTotal == 2) {
    const TField* cfop = ds->FindField("CodigoCFOP");
    if (cfop && cfop->AsString().size() >= 7 && cfop->AsString().substr(4, 3) == "999") return;
  }
  if (FExisteExValorAdicionado) {
    const double ex = F(ds, "VALOREXVALORADICIONAL");
    // With this option a row without an excluded value adds nothing at all, not even its
    // accounting value.
    if (ex == 0) return;
    t.ValorExAdicional += ex;
  }
  t.ValorContabil += F(ds, "VALORCONTABIL");
  if (FTipoImposto == 13) {
    // The document's own ICMS is found per document, CFOP and rate, while several ST lines can
    // share that key. It is added with the first of them only.
    if (primeira) {
      t.BaseImposto += FBaseICMS;
      t.ValorImposto += FValorICMS;
    }
    // For tax 13 the amounts of the row are the ST amounts and go to the ST fields; base and tax
    // keep meaning the document's ICMS.
    t.BaseCalculoSubTribut += F(ds, "BASEIMPOSTO");
    t.ValorSubTribut += F(ds, "VALORIMPOSTO");
    t.ValorSTDeduzido += F(ds, "VALORSTDEDUZIDO");
    t.ValorFCPST += F(ds, "VALORFCPST");
  } else {
    t.ValorIpiNaoCreditado += F(ds, "VALORIPINAOCREDITADO");
    t.BaseImposto += F(ds, "BASEIMPOSTO");
    // In model 1 the tax of a CFOP that assesses no IPI stays out of the tax column;
    // ImprimirModelo1 and ImprimirDocumentos bring it in as IPI not credited.
    if (!(FModelo == 1 && CFOPSemApuracaoIPI(ds))) t.ValorImposto += F(ds, "VALORIMPOSTO");
  }
  if (ListaIsentasOutras()) {
    t.IsentasImposto += F(ds, "ISENTASIMPOSTO");
    t.OutrasImposto += F(ds, "OUTRASIMPOSTO");
  }
}

bool TTaxTotalByNature::TotalPreenchido(const TRecTotal& t) {
  return t.ValorContabil + t.BaseImposto + t.ValorImposto + t.IsentasImposto + t.OutrasImposto +
             t.ValorIpiNaoCreditado + t.BaseCalculoSubTribut + t.ValorExAdicional + t.ValorSubTribut !=
         0;
}

void TTaxTotalByNature::ImprimirTotal(TnClientDataSet* ds, TRecTotal t, const String& legenda, int nivel,
                                      bool comValores) {
  // With a row given, its amounts replace those in t; with null, t is printed as accumulated.
  // Because t is a copy, the caller's running total stays as it was.
  if (ds) {
    if (FExisteExValorAdicionado && F(ds, "VALOREXVALORADICIONAL") == 0) return;
    t.ValorContabil = F(ds, "VALORCONTABIL");
    if (FExisteExValorAdicionado) t.ValorExAdicional = F(ds, "VALOREXVALORADICIONAL");
    if (FTipoImposto == 13) {
      t.BaseCalculoSubTribut = F(ds, "BASEIMPOSTO");
      t.ValorSubTribut = F(ds, "VALORIMPOSTO");
      t.ValorSTDeduzido = F(ds, "VALORSTDEDUZIDO");
      t.ValorFCPST = F(ds, "VALORFCPST");
    } else {
      // Added to what came in with t; callers that pass a row pass FTotalNulo along with it.
      t.ValorIpiNaoCreditado += F(ds, "VALORIPINAOCREDITADO");
      t.BaseImposto = F(ds, "BASEIMPOSTO");
      t.ValorImposto = F(ds, "VALORIMPOSTO");
    }
    if (ListaIsentasOutras()) {
      t.IsentasImposto = F(ds, "ISENTASIMPOSTO");
      t.OutrasImposto = F(ds, "OUTRASIMPOSTO");
    }
  }
  Rep()->LabelByName("etiTotal")->SetLeft(CalcularRecuo(nivel));
  RepParam("RTotal", legenda);
  if (comValores) {
    EscreverValores(t);
  } else {
    // Without values the line is only a heading, so the parameters are blanked; otherwise it would
    // repeat the amounts of the line printed before.
    for (const char* nome :
         {"RValorContabil", "RBaseImposto", "RValorImposto", "RBaseCalculoSubTribut", "RValorSubTribut",
          "RValorSTDeduzido", "RValorFCPST", "RIsentasImposto", "ROutrasImposto", "RValorIPINaoCreditado"})
      RepParam(nome, "");
    if (FExisteExValorAdicionado) RepParam("RValorAdicional", "");
  }
  RepPrintSection(kTotal);
}

// Writes the amounts without printing, so that total lines and document lines can share it; the
// caller sets the caption and prints the section.
void TTaxTotalByNature::EscreverValores(const TRecTotal& t) {
  RepParam("RValorContabil", Valor(t.ValorContabil));
  RepParam("RBaseImposto", Valor(t.BaseImposto));
  RepParam("RValorImposto", Valor(t.ValorImposto));
  RepParam("RBaseCalculoSubTribut", Valor(t.BaseCalculoSubTribut));
  RepParam("RValorSubTribut", Valor(t.ValorSubTribut));
  RepParam("RValorSTDeduzido", Valor(t.ValorSTDeduzido));
  RepParam("RValorFCPST", Valor(t.ValorFCPST));
  RepParam("RIsentasImposto", Valor(t.IsentasImposto));
  RepParam("ROutrasImposto", Valor(t.OutrasImposto));
  RepParam("RValorIPINaoCreditado", Valor(t.ValorIpiNaoCreditado));
  if (FExisteExValorAdicionado) RepParam("RValorAdicional", Valor(t.ValorExAdicional));
}

// Level 0 starts at 30 and each step adds 18. With several establishments and no operation break,
// levels 1, 2 and 3 give 30, 48 and 66. An initial operation break pushes them one step further
// in. With a single establishment, levels from 2 on move one step back, because the heading above
// them is not needed.
int TTaxTotalByNature::CalcularRecuo(int nivel) const {
  if (nivel == 0) return 30;
  const int a = FQuebraInicialPorOperacao ? 0 : 1;
  const int b = nivel > 1 && !FMultiplaSelecaoFilial ? 1 : 0;
  return 30 + 18 * (nivel - a - b);
}

// Prints at most one blank line in a row: FLinhaEmBranco stays set until DoAfterSection sees
// another kind of line. Callers can therefore ask for a blank line without checking what was
// printed last.
void TTaxTotalByNature::ImprimirQuebraVazia() {
  if (FLinhaEmBranco) return;
  Rep()->LabelByName("etiQuebra")->SetLeft(CalcularRecuo(0));
  RepParam("RQuebra", "");
  if (Rep()->CanPrintSection(kQuebra)) RepPrintSection(kQuebra);
  FLinhaEmBranco = true;
}

void TTaxTotalByNature::ImprimirLinhaQuebra(int nivel, const String& texto) {
  Rep()->LabelByName("etiQuebra")->SetLeft(CalcularRecuo(nivel));
  RepParam("RQuebra", texto);
  RepPrintSection(kQuebra);
}

// Section 1 brings in the page header. Printing anything other than an empty break line clears the
// mark, so that the next request for a blank line is honoured.
void TTaxTotalByNature::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
  if (section != kQuebra || !RepParam("RQuebra").empty()) FLinhaEmBranco = false;
}

void TTaxTotalByNature::ImprimirCabecalhoMovimento() {
  // The period total restarts here, so FinalizarMovimento has to print it before calling this
  // method.
  IniciarTotal(FTotalPeriodo);
  FBaseICMS = FValorICMS = 0;
  // Past the last row FTipo keeps the movement just closed, as there is no row left to read.
  if (!cdsTotal->Eof()) FTipo = cdsTotal->FieldByName("ORIGEM")->AsString();
  const bool entrada = FTipo == "A";
  // With a break by movement the type goes into RTipo rather than a line of its own; the end of
  // the rows is treated the same way, so no heading follows the last total.
  if (FQuebraPorMovimento || cdsTotal->Eof()) {
    RepParam("RTipo", entrada ? " - Entrada" : " - Saída");
    Rep()->SetObjCaption("etiPessoa", entrada ? "Fornecedor" : "Cliente");
    return;
  }
  RepParam("RTipo", "");
  Rep()->SetObjCaption("etiPessoa", "Pessoa");
  ImprimirLinhaQuebra(0, entrada ? "- Entradas" : "- Saídas");
  ImprimirQuebraVazia();
}

// The end of the rows counts as a change and is tested first, so callers may use this after Next
// without checking for it themselves.
bool TTaxTotalByNature::MudouMovimento() const {
  return cdsTotal->Eof() || cdsTotal->FieldByName("ORIGEM")->AsString() != FTipo;
}

void TTaxTotalByNature::FinalizarMovimento() {
  if (!MudouMovimento()) return;
  // In this layout ImprimirTotalQuebra prints neither total nor blank line, so the space before
  // the period total is made here.
  if (FModelo == 2 && !FQuebraInicialPorOperacao && !FMultiplaSelecaoFilial && !FDetalharOperacao &&
      FDetalharOrigem == 0)
    ImprimirQuebraVazia();
  // Must precede ImprimirCabecalhoMovimento, which resets FTotalPeriodo and moves FTipo on to the
  // next movement.
  ImprimirTotalPeriodo();
  if ((cdsTotal->Eof() && !FDetalharOperacao) || FQuebraPorMovimento)
    RepEndOfPage(true);
  else
    ImprimirQuebraVazia();
  ImprimirCabecalhoMovimento();
  // Makes ImprimirQuebra open a new group for the next row, even if that row has the same CFOP or
  // establishment as the last one.
  FOldValor = "";
}

void TTaxTotalByNature::ImprimirTotalPeriodo() {
  const String legenda = "Total" +
                         (FQuebraPorMovimento ? String() : " de " + String(FTipo == "A" ? "Entradas" : "Saídas")) +
                         " do Período de " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal);
  ImprimirTotal(nullptr, FTotalPeriodo, legenda, 0, true);
  // FTipo still names the movement being closed, so the totals by operation cover the same side.
  if (FDetalharOperacao) ImprimirTotaisOperacao(FTipo);
}

void TTaxTotalByNature::ImprimirQuebraOperacao() {
  if (!FQuebraInicialPorOperacao) return;
  const String op = cdsTotal->FieldByName("CODIGOOPERACAOFIS")->AsString();
  // Consecutive rows of the open operation need no new heading; the sort order of
  // MontarIndiceTotal keeps them together.
  if (op == FOldCodigoOperacaoFis) return;
  IniciarTotal(FTotalOperacao);
  // Kept because the total is printed after the cursor has moved on, when the current row may
  // already show another operation.
  FOldDescricaoOperacaoFis = DescricaoOperacao(op);
  FOldCodigoOperacaoFis = op;
  String descr;
  if (cdsOperacao && cdsOperacao->FindKey({StrToIntDef(op, 0)}))
    descr = cdsOperacao->FieldByName("DESCROPERACAOFIS")->AsString();
  FDescrQuebra = "Operação " + op + " - " + descr;
  ImprimirLinhaQuebra(0, FDescrQuebra);
  // Forces the inner heading to be printed again under the new operation, though the CFOP or
  // establishment may be unchanged.
  FOldValor = "";
  if (!(FModelo == 2 && !FMultiplaSelecaoFilial)) ImprimirQuebraVazia();
}

void TTaxTotalByNature::ImprimirTotalOperacao() {
  if (!FQuebraInicialPorOperacao) return;
  // Called after Next, so it compares the row ahead with the operation still open; the end of the
  // movement closes it too.
  if (MudouMovimento() || cdsTotal->FieldByName("CODIGOOPERACAOFIS")->AsString() != FOldCodigoOperacaoFis) {
    ImprimirTotal(nullptr, FTotalOperacao, "Total " + FOldDescricaoOperacaoFis, 0, true);
    ImprimirQuebraVazia();
  }
}

// Gives the value whose change opens and closes a group, so ImprimirQuebra and ImprimirTotalQuebra
// must both go by it.
String TTaxTotalByNature::ValorQuebra() const {
  return cdsTotal->FieldByName(FQuebra == 2 ? "CODIGOESTAB" : "CODIGOCFOP")->AsString();
}

void TTaxTotalByNature::ImprimirQuebra() {
  const String codigo = FormatFloat("0000", cdsTotal->FieldByName("CODIGOESTAB")->AsInteger());
  const String cfop = cdsTotal->FieldByName("CODIGOCFOP")->AsString();
  if (ValorQuebra() != FOldValor) {
    // With one establishment broken by establishment the heading would say the same thing for the
    // whole report, so it is left out; FOldValor and the total are still updated.
    if (FMultiplaSelecaoFilial || FQuebra == 1) {
      if (FQuebra == 2) {
        const TRecFilial f = BuscarFilial(codigo);
        FDescrQuebra = "Filial: " + codigo + "  " + f.NomeEstab + " - " + f.ApelidoEstab;
        FDescrTotal = "Total Filial: " + codigo + "  " + f.ApelidoEstab;
      } else {
        FDescrQuebra = "Natureza: " + GambiFormatarCFOP(cfop) + "  " + DescricaoCFOP(cfop);
        // The total's caption is fixed when the group opens, because by the time it prints the
        // cursor is on the next row.
        FDescrTotal = "Total " + FDescrQuebra;
      }
      ImprimirLinhaQuebra(1, FDescrQuebra);
    }
    FOldValor = ValorQuebra();
    // Safe to clear only because ImprimirTotalQuebra has printed the previous group after the last
    // Next.
    IniciarTotal(FTotalQuebra);
  }
  // The inner line shows whichever of CFOP and establishment is not the outer break; model 2 drops
  // the word "Natureza" from it.
  if (FQuebra == 2 && FModelo == 2)
    FDescrSubQuebra = GambiFormatarCFOP(cfop) + "  " + DescricaoCFOP(cfop);
  else if (FQuebra == 2)
    FDescrSubQuebra = "Natureza: " + GambiFormatarCFOP(cfop) + "  " + DescricaoCFOP(cfop);
  else
    FDescrSubQuebra = codigo + "  " + BuscarFilial(codigo).ApelidoEstab;
}

void TTaxTotalByNature::ImprimirSubQuebra() {
  // With one establishment and a break by CFOP the inner line would only repeat that
  // establishment, so it is skipped, as is its subtotal.
  if (FMultiplaSelecaoFilial || FQuebra == 2) ImprimirLinhaQuebra(2, FDescrSubQuebra);
}

void TTaxTotalByNature::ImprimirSubTotal() {
  // Prints the amounts of the current totals row, so it has to be called before the cursor moves
  // on.
  if (FMultiplaSelecaoFilial || FQuebra == 2)
    ImprimirTotal(cdsTotal.get(), FTotalNulo, "Total " + FDescrSubQuebra, 2, true);
}

void TTaxTotalByNature::ImprimirTotalQuebra() {
  // Tests the row ahead. MudouMovimento comes first so that the field comparisons are not reached
  // at the end of the rows. A new operation closes the group as well, even if the CFOP stays the
  // same.
  const bool fim =
      MudouMovimento() || ValorQuebra() != FOldValor ||
      (FQuebraInicialPorOperacao && cdsTotal->FieldByName("CODIGOOPERACAOFIS")->AsString() != FOldCodigoOperacaoFis);
  if (fim && (FMultiplaSelecaoFilial || FQuebra == 1)) {
    ImprimirTotal(nullptr, FTotalQuebra, FDescrTotal, 1, true);
    if (FDetalharOrigem == 0) ImprimirQuebraVazia();
    return;
  }
  if (FModelo == 1) ImprimirQuebraVazia();
}

TTaxTotalByNature::TRecFilial TTaxTotalByNature::BuscarFilial(const String& codigo) const {
  TRecFilial f;
  // An establishment not in the list gives empty names, and the headings then show its number
  // alone.
  if (cdsFilial && cdsFilial->FindKey({StrToIntDef(codigo, 0)})) {
    f.ApelidoEstab = cdsFilial->FieldByName("APELIDOESTAB")->AsString();
    f.NomeEstab = cdsFilial->FieldByName("NOMEESTAB")->AsString();
  }
  return f;
}

String TTaxTotalByNature::DescricaoCFOP(String cfop) {
  if (FTipoTotal == 2 && cfop.size() >= 7 && cfop.substr(4, 3) == "999") return "*** Totalização";
  if (!cdsNatureza) return "";
  // Undoes the padding of CompletarCFOP when the padded code is unknown: 1102000 is not found, so
  // 1102 is looked up instead.
  if (!cdsNatureza->FindKey({StrToIntDef(cfop, 0)}) && cfop.size() == 7 && cfop.substr(4) == "000")
    cfop = cfop.substr(0, 4);
  if (cdsNatureza->FindKey({StrToIntDef(cfop, 0)})) return cdsNatureza->FieldByName("DESCRCFOP")->AsString();
  return "";
}

String TTaxTotalByNature::GambiFormatarCFOP(const String& cfop) {
  // A code in the list is formatted whole; an unknown one, such as a padded 1102000 or a subtotal
  // 1102999, is formatted by its first four digits.
  if (cdsNatureza && cdsNatureza->FindKey({StrToIntDef(cfop, 0)})) return Nfissfuncoes_u::FormatarCFOP(cfop);
  return Nfissfuncoes_u::FormatarCFOP(cfop.substr(0, 4));
}

String TTaxTotalByNature::DescricaoOperacao(const String& op) {
  if (cdsOperacao && cdsOperacao->FindKey({StrToIntDef(op, 0)}))
    return "Operação " + op + " - " + cdsOperacao->FieldByName("DESCROPERACAOFIS")->AsString();
  return "";
}

// ---------------------------------------------------------------------------------------------------------------
// Model 1

void TTaxTotalByNature::ImprimirModelo1() {
  if (cdsTotal->IsEmpty()) return;
  cdsTotal->First();
  ImprimirCabecalhoMovimento();
  int ultimoCFOP = 0;
  String ultimoMovimento;
  while (!cdsTotal->Eof()) {
    ImprimirQuebraOperacao();
    ImprimirQuebra();
    ImprimirSubQuebra();
    // The totals below are summed from document lines, so the amount of the totals row is added to
    // them separately.
    if (CFOPSemApuracaoIPI(cdsTotal.get())) {
      const double ipi = F(cdsTotal.get(), "VALORIPINAOCREDITADO");
      FTotalQuebra.ValorIpiNaoCreditado += ipi;
      FTotalOperacao.ValorIpiNaoCreditado += ipi;
      FTotalPeriodo.ValorIpiNaoCreditado += ipi;
    }
    const int cfop = cdsTotal->FieldByName("CODIGOCFOP")->AsInteger();
    const String origem = cdsTotal->FieldByName("ORIGEM")->AsString();
    // For tax 13 one CFOP can have several totals rows, one per operation, while
    // ImprimirDocumentos prints the lines of the whole CFOP. Printing only at the first of them
    // keeps the documents from being listed and summed again.
    if (FTipoImposto != 13 || cfop != ultimoCFOP || origem != ultimoMovimento) ImprimirDocumentos();
    ultimoCFOP = cfop;
    ultimoMovimento = origem;
    ImprimirSubTotal();
    // Moves on before the totals, which decide by looking at the row ahead. They then close from
    // the inside out: group, operation, movement.
    cdsTotal->Next();
    ImprimirTotalQuebra();
    ImprimirTotalOperacao();
    FinalizarMovimento();
    // Past the last row the page has ended: no empty line opens another.
    if (!cdsTotal->Eof()) ImprimirQuebraVazia();
  }
}

void TTaxTotalByNature::ImprimirDocumentos() {
  if (!cdsImposto || !cdsDocFiscal) return;
  const String origem = cdsTotal->FieldByName("ORIGEM")->AsString();
  const int estab = cdsTotal->FieldByName("CODIGOESTAB")->AsInteger();
  const int cfop = cdsTotal->FieldByName("CODIGOCFOP")->AsInteger();
  // The row's lines: a range of the lines' index (movement, CFOP) rather than a filter per row.
  cdsImposto->SetRange({origem, cfop}, {origem, cfop});
  TRecTotal linha;
  // The set spans the lines of one totals row, so the first occurrence of a key is judged anew for
  // each row.
  FLstChave.clear();
  bool ipiDoDocumento = false;
  String operacao;
  const TField* fChave = cdsImposto->FieldByName("CHAVELCTOFIS");
  const TField* fCfop = cdsImposto->FieldByName("CODIGOCFOP");
  const TField* fAliq = cdsImposto->FieldByName("ALIQIMPOSTO");
  const TField* fOp = cdsImposto->FieldByName("CODIGOOPERACAOFIS");
  cdsImposto->First();
  while (!cdsImposto->Eof()) {
    // BuscarICMSProprio reads FChaveLcto and FAliqCFOP, so both are set before it is called.
    FChaveLcto = fChave->AsFloat();
    FAliqCFOP = fAliq->AsFloat();
    operacao = fOp->AsString();
    const String chave = fChave->AsString() + ";" + fCfop->AsString() + ";" + fAliq->AsString();
    // Fails for cancelled documents, which the filter hides, and for documents of other
    // establishments, since the range covers movement and CFOP but not the establishment. Such
    // lines are passed over.
    const bool achou = cdsDocFiscal->FindKey({origem, estab, FChaveLcto});
    if (achou) {
      RepParam("RDataLctoFis", cdsDocFiscal->FieldByName("DATALCTOFIS")->AsString());
      RepParam("RNumeroNF", cdsDocFiscal->FieldByName("NUMERONF")->AsString());
      RepParam("REspecieNF", cdsDocFiscal->FieldByName("ESPECIENF")->AsString());
      RepParam("RSerieNF", cdsDocFiscal->FieldByName("SERIENF")->AsString());
      const String pessoa = cdsDocFiscal->FieldByName("CODIGOPESSOA")->AsString();
      RepParam("RCodigoPessoa", pessoa);
      RepParam("RNomePessoa", BuscarNomePessoa(pessoa));
      RepParam("RChaveLctoFis", fChave->AsString());
      RepParam("RCodigoCFOP", GambiFormatarCFOP(fCfop->AsString()));
      RepParam("RAliqImposto", Valor(FAliqCFOP));
      if (FExisteExValorAdicionado) RepParam("RValorAdicional", Valor(F(cdsImposto, "VALOREXVALORADICIONAL")));
      // True only the first time this document, CFOP and rate occur; a second ST line with the
      // same key gets false and brings no ICMS along.
      const bool primeira = FLstChave.insert(chave).second;
      // Must run before the SomarTotal calls, which take FBaseICMS and FValorICMS from it.
      BuscarICMSProprio(primeira);
      SomarTotal(linha, cdsImposto, primeira);
      // The document's IPI on products whose CFOP assesses none: once per document line.
      if (!ipiDoDocumento && cdsLcto) {
        ipiDoDocumento = true;
        // The final 0 is the APURAIPI flag, so only the part of the document's IPI under CFOPs
        // that assess none is found. It goes to the line alone, as ImprimirModelo1 adds the row's
        // amount to the totals.
        if (cdsLcto->FindKey({estab, origem, static_cast<int64_t>(FChaveLcto), 0}))
          linha.ValorIpiNaoCreditado += cdsLcto->FieldByName("VALORIPI")->AsFloat();
      }
      // The line goes straight into the three running totals, so the group totals in this model
      // are sums of the documents listed.
      SomarTotal(FTotalQuebra, cdsImposto, primeira);
      SomarTotal(FTotalPeriodo, cdsImposto, primeira);
      SomarTotal(FTotalOperacao, cdsImposto, primeira);
    }
    cdsImposto->Next();
    if (!achou) continue;
    // Lines of the same document that follow each other are merged: 1.000,00 and 500,00 under one
    // CFOP print as a single line of 1.500,00.
    if (!cdsImposto->Eof() && fChave->AsFloat() == FChaveLcto) continue;
    // Replaces the amounts with those of the merged line; the other parameters stay as the last of
    // its lines left them.
    EscreverValores(linha);
    if (FExisteExValorAdicionado) {
      RepParam("RValorAdicional", Valor(linha.ValorExAdicional));
      if (linha.ValorExAdicional != 0) RepPrintSection(kDocumento);
    } else {
      RepPrintSection(kDocumento);
    }
    if (FDetalharOperacao) {
      RepParam("RQuebra", DescricaoOperacao(operacao));
      RepPrintSection(kQuebra);
    }
    // Both are reset only after printing, so the next document starts from zero and may look up
    // its own IPI.
    IniciarTotal(linha);
    ipiDoDocumento = false;
  }
  // The range would otherwise still limit the lines after this row is done.
  cdsImposto->CancelRange();
}

String TTaxTotalByNature::BuscarNomePessoa(const String& codigo) {
  String nome;
  if (!cdsPessoa) return nome;
  if (cdsPessoa->FindKey({StrToIntDef(codigo, 0)})) nome = cdsPessoa->FieldByName("NOMEPESSOA")->AsString();
  return nome;
}

// ---------------------------------------------------------------------------------------------------------------
// Model 2

void TTaxTotalByNature::ImprimirModelo2() {
  if (cdsTotal->IsEmpty()) return;
  // Grouping has to come before padding: CompletarCFOP turns the four-digit codes that grouping
  // produces into seven digits.
  AgruparCFOP();
  CompletarCFOP();
  cdsTotal->First();
  ImprimirCabecalhoMovimento();
  while (!cdsTotal->Eof()) {
    ImprimirQuebraOperacao();
    ImprimirQuebra();
    // With the detail by state this line is only a heading without amounts; the amounts follow per
    // state and in the closing total.
    ImprimirTotal(cdsTotal.get(), FTotalNulo, FDescrSubQuebra, 2, !FDetalharNoEstado);
    if (FDetalharNoEstado) {
      // Moves the cursor past the rows of the CFOP itself, which is why there is no Next in this
      // branch.
      ImprimirDetalheEstado();
    } else {
      for (TRecTotal* t : {&FTotalQuebra, &FTotalClassif, &FTotalPeriodo, &FTotalOperacao})
        SomarTotal(*t, cdsTotal.get(), true);
      // Called before and after Next. The first call sets the class when the rows begin, and the
      // second prints its total as soon as the row ahead belongs to another class.
      ImprimirTotalClassificacao();
      cdsTotal->Next();
      ImprimirTotalClassificacao();
    }
    ImprimirTotalQuebra();
    ImprimirTotalOperacao();
    FinalizarMovimento();
  }
}

// Regroups the company's rows to four-digit CFOPs (1) or adds a totalization row per four-digit CFOP of several
// complements (2). Every amount column is summed; the other columns but the CFOP are the key.
void TTaxTotalByNature::AgruparCFOP() {
  // With 0 the rows stay as the module delivered them.
  if (FTipoTotal == 0) return;
  struct Grupo {
    std::vector<Variant> Valores;
    int Count = 0;
  };
  std::vector<int> chaves, montantes;
  const int ixCFOP = cdsTotal->FieldByName("CODIGOCFOP")->Index();
  for (int i = 0; i < cdsTotal->FieldCount(); ++i) {
    const String nome = AnsiUpperCase(cdsTotal->Fields(i)->FieldName());
    // CDSITUACAO is neither key nor amount: it does not split the groups, and it stays empty in
    // the rows written below.
    if (i == ixCFOP || nome == "CDSITUACAO") continue;
    (EhMontante(nome) ? montantes : chaves).push_back(i);
  }
  std::map<String, size_t> posicao;
  std::vector<Grupo> grupos;
  const String indice = cdsTotal->GetIndexFieldNames();
  for (cdsTotal->First(); !cdsTotal->Eof(); cdsTotal->Next()) {
    // The first four digits make the group: 1102001 and 1102002 both fall under 1102.
    const int cfop4 = StrToInt(cdsTotal->Fields(ixCFOP)->AsString().substr(0, 4));
    String chave = IntToStr(cfop4);
    for (int i : chaves) chave += "|" + cdsTotal->Fields(i)->AsString();
    // An existing key returns its old position, so grupos keeps the order in which the groups
    // first appeared.
    auto [it, novo] = posicao.emplace(chave, grupos.size());
    if (novo) {
      Grupo g;
      g.Valores.resize(cdsTotal->FieldCount());
      for (int i : chaves) g.Valores[i] = cdsTotal->Fields(i)->AsVariant();
      for (int i : montantes) g.Valores[i] = 0.0;
      g.Valores[ixCFOP] = cfop4;
      grupos.push_back(std::move(g));
    }
    Grupo& g = grupos[it->second];
    const auto somar = [&](const char* nome, double v) {
      const TField* f = cdsTotal->FindField(nome);
      if (f) g.Valores[f->Index()] = g.Valores[f->Index()].AsFloat() + v;
    };
    // For a CFOP that assesses no IPI only the accounting value is carried over, and its tax moves
    // to the amount not credited; base, exempt and other amounts stay out.
    if (CFOPSemApuracaoIPI(cdsTotal.get())) {
      somar("VALORCONTABIL", F(cdsTotal.get(), "VALORCONTABIL"));
      somar("VALORIPINAOCREDITADO", F(cdsTotal.get(), "VALORIMPOSTO"));
    } else {
      for (int i : montantes) g.Valores[i] = g.Valores[i].AsFloat() + cdsTotal->Fields(i)->AsFloat();
    }
    ++g.Count;
  }
  const bool filtrado = cdsTotal->Filtered();
  // Type 1 replaces the rows by the groups. The filter is lifted first, so rows it hid are cleared
  // too and do not mix with the groups.
  if (FTipoTotal == 1) {
    cdsTotal->SetFiltered(false);
    cdsTotal->EmptyDataSet();
  }
  for (const Grupo& g : grupos) {
    // A group made from one row needs no subtotal row, as it would repeat that row.
    if (FTipoTotal == 2 && g.Count <= 1) continue;
    cdsTotal->Append();
    for (int i = 0; i < cdsTotal->FieldCount(); ++i)
      if (!g.Valores[i].IsEmpty()) cdsTotal->Fields(i)->SetAsVariant(g.Valores[i]);
    // 1102 becomes 1102999, which sorts behind its complements and which SomarTotal and
    // DescricaoCFOP recognise by the ending 999.
    if (FTipoTotal == 2) cdsTotal->Fields(ixCFOP)->SetAsInteger(g.Valores[ixCFOP].AsInteger() * 1000 + 999);
    cdsTotal->Post();
  }
  cdsTotal->SetFiltered(filtrado);
  // Setting the index again puts the appended rows in their place for printing.
  cdsTotal->SetIndexFieldNames(indice);
  if (FTipoTotal != 1 || !cdsNatureza) return;
  // Each four-digit CFOP takes the description of its first complement.
  std::set<std::pair<int, int>> tem;
  std::vector<std::vector<Variant>> novos;
  const int ixNat = cdsNatureza->FieldByName("CODIGOCFOP")->Index();
  const int ixEst = cdsNatureza->FieldByName("CODIGOESTAB")->Index();
  for (cdsNatureza->First(); !cdsNatureza->Eof(); cdsNatureza->Next())
    tem.insert({cdsNatureza->Fields(ixEst)->AsInteger(), cdsNatureza->Fields(ixNat)->AsInteger()});
  for (cdsNatureza->First(); !cdsNatureza->Eof(); cdsNatureza->Next()) {
    const String codigo = cdsNatureza->Fields(ixNat)->AsString();
    if (codigo.size() != 7) continue;
    const std::pair<int, int> chave{cdsNatureza->Fields(ixEst)->AsInteger(), StrToInt(codigo.substr(0, 4))};
    // Fails when the establishment already has this four-digit code, be it its own entry or one
    // taken from an earlier complement; the first description wins.
    if (!tem.insert(chave).second) continue;
    std::vector<Variant> linha;
    for (int i = 0; i < cdsNatureza->FieldCount(); ++i) linha.push_back(cdsNatureza->Fields(i)->AsVariant());
    linha[ixNat] = chave.second;
    novos.push_back(std::move(linha));
  }
  // Appended after the walk, so that the loop above does not run into its own new rows.
  for (auto& linha : novos) cdsNatureza->AppendRecord(linha);
}

void TTaxTotalByNature::CompletarCFOP() {
  const String indice = cdsTotal->GetIndexFieldNames();
  const bool filtrado = cdsTotal->Filtered();
  cdsTotal->SetFiltered(false);
  // Without an index the rows keep their place while the CFOP changes; under an index on that
  // field an edited row could move and be met twice or skipped.
  cdsTotal->SetIndexFieldNames("");
  TField* f = cdsTotal->FieldByName("CODIGOCFOP");
  for (cdsTotal->First(); !cdsTotal->Eof(); cdsTotal->Next()) {
    const String codigo = f->AsString();
    if (codigo.size() != 4) continue;
    cdsTotal->Edit();
    // 1102 becomes 1102000, so that it sorts among the seven-digit codes; compared as a number,
    // 1102 would come before all of them.
    f->SetAsInteger(StrToInt(codigo + "000"));
    cdsTotal->Post();
  }
  cdsTotal->SetIndexFieldNames(indice);
  cdsTotal->SetFiltered(filtrado);
}

void TTaxTotalByNature::ImprimirTotalClassificacao() {
  if (FTipoImposto == 12) return;
  const bool fim = cdsTotal->Eof();
  // Movement and first digit of the CFOP make the class: "A1" for an entry under 1102, "B6" for an
  // exit under 6102.
  const String classificacao =
      fim ? String()
          : cdsTotal->FieldByName("ORIGEM")->AsString() + cdsTotal->FieldByName("CODIGOCFOP")->AsString().substr(0, 1);
  if (!fim && classificacao == FClassif) return;
  String legenda;
  // The caption comes from the class being closed, not from the row ahead. Before the first row
  // FClassif is empty, so there is nothing to print yet.
  const char d = FClassif.size() >= 2 ? FClassif[1] : ' ';
  if (d == '1' || d == '5')
    legenda = "*** Totais no Estado";
  else if (d == '2' || d == '6')
    legenda = "*** Totais Outros Estados";
  else if (d == '3' || d == '7')
    legenda = "*** Totais no Exterior";
  FClassif = classificacao;
  if (legenda.empty()) return;
  ImprimirQuebraVazia();
  // A class whose amounts add up to zero gets no total line.
  if (TotalPreenchido(FTotalClassif)) {
    ImprimirTotal(nullptr, FTotalClassif, legenda, 1, true);
    ImprimirQuebraVazia();
  }
  // Reached only after a class has been closed. On the very first call the method returns earlier,
  // because FTotalClassif already holds the row just added.
  IniciarTotal(FTotalClassif);
}

// One line per origin state and rate of the CFOP, then the CFOP's total. The total follows the tax's rules (the
// ST amounts only in the ST columns) and an establishment change inside the CFOP closes the detail.
void TTaxTotalByNature::ImprimirDetalheEstado() {
  TRecTotal soma;
  while (!cdsTotal->Eof()) {
    const String legenda = cdsTotal->FieldByName("SIGLAESTADOORIGEM")->AsString() + " (" +
                           FormatFloat("#0.00", cdsTotal->FieldByName("ALIQIMPOSTO")->AsFloat()) + "%)";
    IniciarTotal(FTotalNulo);
    ImprimirTotal(cdsTotal.get(), FTotalNulo, legenda, 3, true);
    // The same row goes into the outer totals and into soma, the CFOP's own total printed below.
    for (TRecTotal* t : {&FTotalQuebra, &FTotalPeriodo, &FTotalOperacao, &soma}) SomarTotal(*t, cdsTotal.get(), true);
    // Remembered before Next, so that the row ahead can be compared with the one just printed.
    const String cfop = cdsTotal->FieldByName("CODIGOCFOP")->AsString();
    const String estab = cdsTotal->FieldByName("CODIGOESTAB")->AsString();
    const String origem = cdsTotal->FieldByName("ORIGEM")->AsString();
    cdsTotal->Next();
    if (!cdsTotal->Eof() && cdsTotal->FieldByName("CODIGOCFOP")->AsString() == cfop &&
        cdsTotal->FieldByName("CODIGOESTAB")->AsString() == estab &&
        cdsTotal->FieldByName("ORIGEM")->AsString() == origem)
      continue;
    // Prints the section directly instead of through ImprimirTotal, so the line keeps the indent
    // of the state lines above it.
    RepParam("RTotal", "*** Total");
    EscreverValores(soma);
    RepPrintSection(kTotal);
    break;
  }
  ImprimirQuebraVazia();
}

// ---------------------------------------------------------------------------------------------------------------
// ST and IPI

// An ST line of operation 11407 with the document, CFOP and tax of an ST line of operation 11403 is the same
// tax booked twice: it leaves the lines and its amounts the totals row (13, 11407, CFOP).
void TTaxTotalByNature::RemoverSTDuplicada(TnClientDataSet* impostos) {
  // The copy is walked while lines are deleted from the original, so the deletions do not disturb
  // the loop.
  std::unique_ptr<TnClientDataSet> copia(ClonarDataSet(impostos, "Subs"));
  FModulo->AtualizarIndice(copia.get(), "TIPOIMPOSTO;CODIGOOPERACAOFIS");
  copia->SetRange({13, 11403}, {13, 11403});
  // Leaves before the index of the original has been touched, so there is nothing to restore.
  if (copia->IsEmpty()) return;
  const String salvo = impostos->GetIndexFieldNames();
  // Follows the order of the key searched below: document, CFOP, tax, value, operation. The value
  // is part of it, so a line of 11407 with another amount is kept.
  FModulo->AtualizarIndice(impostos, "CHAVELCTOFIS;CODIGOCFOP;TIPOIMPOSTO;VALORIMPOSTO;CODIGOOPERACAOFIS");
  const TField* chave = copia->FieldByName("CHAVELCTOFIS");
  const TField* cfop = copia->FieldByName("CODIGOCFOP");
  const TField* valor = copia->FieldByName("VALORIMPOSTO");
  for (copia->First(); !copia->Eof(); copia->Next()) {
    if (!impostos->FindKey({chave->AsLargeInt(), cfop->AsInteger(), 13, valor->AsFloat(), 11407})) continue;
    // Must come before Delete, because the amounts to subtract are read from the line about to go.
    DescontarTotalST(cfop->AsInteger(), impostos);
    impostos->Delete();
  }
  impostos->SetIndexFieldNames(salvo);
}

void TTaxTotalByNature::DescontarTotalST(int cfop, TnClientDataSet* linha) {
  const String salvo = cdsTotal->GetIndexFieldNames();
  cdsTotal->SetIndexFieldNames("TipoImposto;CodigoOperacaoFis;CodigoCFOP");
  if (cdsTotal->FindKey({13, 11407, cfop})) {
    // When the tax differs, the totals row holds other lines too and is reduced: 300,00 less a
    // line of 120,00 leaves 180,00. When it is equal, the line is all the tax the row has, and the
    // row goes.
    if (F(cdsTotal.get(), "VALORIMPOSTO") != F(linha, "VALORIMPOSTO")) {
      cdsTotal->Edit();
      for (const char* m : {"VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO",
                            "VALORSTDEDUZIDO", "VALORFCPST", "VALOREXVALORADICIONAL"}) {
        TField* f = cdsTotal->FieldByName(m);
        f->SetAsFloat(f->AsFloat() - F(linha, m));
      }
      cdsTotal->Post();
    } else {
      cdsTotal->Delete();
    }
  }
  // The order is put back because the caller goes on to print cdsTotal in it.
  cdsTotal->SetIndexFieldNames(salvo);
}

void TTaxTotalByNature::BuscarICMSProprio(bool primeira) {
  // Cleared on each call, so a line without ICMS of its own, or a repeated one, adds nothing left
  // over from the line before.
  FBaseICMS = FValorICMS = 0;
  if (FTipoImposto != 13 || !primeira || !cdsImpostoICMS) return;
  // The values follow the index set in ImprimirInterno: movement, tax 1, CFOP, document, rate.
  // ICMS booked at another rate than the ST line is not found.
  if (cdsImpostoICMS->FindKey({cdsTotal->FieldByName("ORIGEM")->AsString(), 1,
                               cdsTotal->FieldByName("CODIGOCFOP")->AsInteger(), static_cast<int64_t>(FChaveLcto),
                               FAliqCFOP})) {
    FBaseICMS += F(cdsImpostoICMS.get(), "BASEIMPOSTO");
    FValorICMS += F(cdsImpostoICMS.get(), "VALORIMPOSTO");
  }
}

void TTaxTotalByNature::ImprimirTotaisOperacao(const String& movimento) {
  IniciarTotal(FTotalizar);
  if (!cdsTotalOperacao) return;
  TnClientDataSet* ds = cdsTotalOperacao.get();
  ds->CancelRange();
  // Movement and tax are the first two fields of the copy's index, and operation is the third, so
  // the rows of an operation lie together. Taxes other than 13 leave the range empty, and the
  // method ends without printing.
  ds->SetRange({movimento, 13}, {movimento, 13});
  ds->SetFilter(" CodigoOperacaoFis > 0 ");
  ds->SetFiltered(true);
  ds->First();
  const String legenda = movimento == "A" ? "Total de Entradas por Operação" : "Total de Saídas por Operação";
  if (ds->IsEmpty()) return;
  // FTotalOperacao is free for use here because LerParametros refuses this detail together with
  // the initial break by operation.
  IniciarTotal(FTotalOperacao);
  ImprimirQuebraVazia();
  ImprimirLinhaQuebra(0, legenda);
  while (!ds->Eof()) {
    const String op = ds->FieldByName("CODIGOOPERACAOFIS")->AsString();
    SomarTotal(FTotalOperacao, ds, true);
    SomarTotal(FTotalizar, ds, true);
    ds->Next();
    // While the row ahead has the same operation the sum goes on; at a change or at the end its
    // total is printed and restarted.
    if (!ds->Eof() && ds->FieldByName("CODIGOOPERACAOFIS")->AsString() == op) continue;
    ImprimirTotalST(FTotalOperacao, DescricaoOperacao(op), 0);
    IniciarTotal(FTotalOperacao);
  }
  ImprimirQuebraVazia();
  ImprimirTotalST(FTotalizar, "Total das Operações", 0);
}

// Every value of the line is written: a value left alone would show the line's before.
void TTaxTotalByNature::ImprimirTotalST(const TRecTotal& t, const String& legenda, int nivel) {
  Rep()->LabelByName("etiTotal")->SetLeft(CalcularRecuo(nivel));
  RepParam("RTotal", legenda);
  for (const char* nome : {"RValorContabil", "RValorIPINaoCreditado", "RBaseImposto", "RValorImposto",
                           "RIsentasImposto", "ROutrasImposto", "RValorAdicional"})
    RepParam(nome, "");
  RepParam("RValorSubTribut", Valor(t.ValorSubTribut));
  RepParam("RValorSTDeduzido", Valor(t.ValorSTDeduzido));
  RepParam("RValorFCPST", Valor(t.ValorFCPST));
  RepParam("RBaseCalculoSubTribut", Valor(t.BaseCalculoSubTribut));
  RepPrintSection(kTotal);
}

// IPI of SP: the IPI of a CFOP that assesses none is IPI not credited.
void TTaxTotalByNature::CriarTotalIPISP() {
  const bool filtrado = cdsTotal->Filtered();
  // Rows hidden by a filter are adjusted as well, and the filter is restored afterwards.
  cdsTotal->SetFiltered(false);
  for (cdsTotal->First(); !cdsTotal->Eof(); cdsTotal->Next()) {
    if (!CFOPSemApuracaoIPI(cdsTotal.get())) continue;
    cdsTotal->Edit();
    TField* nc = cdsTotal->FieldByName("VALORIPINAOCREDITADO");
    TField* imposto = cdsTotal->FieldByName("VALORIMPOSTO");
    // A row with tax of 80,00 ends with 80,00 not credited, and unless FTipoTotal is 1 its tax
    // falls to zero.
    nc->SetAsFloat(nc->AsFloat() + imposto->AsFloat());
    // FTipoTotal 1 keeps the tax because AgruparCFOP still reads it from this row to fill the
    // amount not credited of the group.
    if (FTipoTotal != 1) imposto->SetAsFloat(0);
    cdsTotal->Post();
  }
  cdsTotal->SetFiltered(filtrado);
  cdsTotal->First();
}

void TTaxTotalByNature::CarregarApuraIpi() {
  // Emptied for each company, since establishment and CFOP alone do not tell companies apart.
  FApuraIpi.clear();
  // Reads the module's own list rather than cdsNatureza. A null APURAIPI is stored as 1, so only
  // an explicit 0 marks a CFOP that assesses no IPI.
  TnClientDataSet* cfops = FModulo->cdsCFOP();
  const TField* estab = cfops->FieldByName("CODIGOESTAB");
  const TField* cfop = cfops->FieldByName("CODIGOCFOP");
  const TField* apura = cfops->FieldByName("APURAIPI");
  for (cfops->First(); !cfops->Eof(); cfops->Next())
    FApuraIpi[{estab->AsInteger(), cfop->AsInteger()}] = apura->IsNull() ? 1 : apura->AsInteger();
}

// Looked up by establishment and CFOP: the flag is the establishment's. A CFOP missing from the list assesses IPI.
bool TTaxTotalByNature::CFOPSemApuracaoIPI(TnClientDataSet* ds) {
  if (!FEhIpiSP) return false;
  const int estab = ds->FieldByName("CODIGOESTAB")->AsInteger();
  String cfop = ds->FieldByName("CODIGOCFOP")->AsString();
  auto it = FApuraIpi.find({estab, StrToIntDef(cfop, 0)});
  // CompletarCFOP may have padded the code: 1102000 is tried as it stands first and then as 1102.
  if (it == FApuraIpi.end() && cfop.size() == 7 && cfop.substr(4) == "000")
    it = FApuraIpi.find({estab, StrToIntDef(cfop.substr(0, 4), 0)});
  return it != FApuraIpi.end() && it->second == 0;
}

void TTaxTotalByNature::CarregarIPINaoCreditado() {
  String condicao;
  const String estab = Trim(RepParam("pCodigoEstab"));
  // Without an establishment the marker is replaced by an empty text and the company's documents
  // are read for every establishment.
  if (!estab.empty())
    condicao = Nutilinclusao::FilterInterval("L.CODIGOESTAB", estab, Nutilinclusao::tiExato, true,
                                             static_cast<int>(ftInteger));
  const String sql = Substituir(kConsultaIPI, "%0:s", condicao);
  // The three values bind the start date, end date and company, whose names recur in both halves
  // of the union. The dates are those of the whole range, not of one period.
  cdsLcto.reset(Nutildb::ExecutarSQL(sql, VarArrayOf({FDataInicial, FDataFinal, FCodigoEmpresa}), true, false, 10, "",
                                     nullptr, true));
  // The order matches the search in ImprimirDocumentos: establishment, movement, document, flag.
  cdsLcto->SetIndexFieldNames("CODIGOESTAB;ORIGEM;CHAVE;APURAIPI");
}

FISREP_REPORT_CLASS(TTaxTotalByNature)
