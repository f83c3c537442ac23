// The conference summary: parameters and their checks, the provider run per establishment, the report's cursors,
// the PIS and COFINS work tables and the removal of doubled tax-substitution lines. The printing is in
// FiscalEntryCheckSummaryPrint.cpp.
#include "reports/conference/FiscalEntryCheckSummary/FiscalEntryCheckSummary.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/report/Progress.h"

namespace {

// Shared by the two lists below, so a new detail section has to be added only here to be striped
// and to change colour.
const std::vector<int> kSecoesZebradas = {10, 11, 12, 13, 14, 16, 17, 18, 19};

}  // namespace

TFiscalEntryCheckSummary::TFiscalEntryCheckSummary(TnrwReport* rep) : TListing(rep) {}

TFiscalEntryCheckSummary::~TFiscalEntryCheckSummary() = default;

// Stripes are asked for only when ReportFor is other than 2; a blank or unreadable value counts as
// 2 and gives an empty list.
std::vector<int> TFiscalEntryCheckSummary::CriarListaSectionsParaZebrar() {
  return StrToIntDef(Trim(RepParam("ReportFor")), 2) != 2 ? kSecoesZebradas : std::vector<int>{};
}

std::vector<int> TFiscalEntryCheckSummary::CriarListaSectionsTrocaCor() { return kSecoesZebradas; }

// The cursors are dropped because their SQL depends on the options of the run, and a cursor kept
// would be refreshed with the old text. The plain pointers refer to the provider's datasets and
// end with it.
void TFiscalEntryCheckSummary::ReleaseRun() {
  ADM.reset();
  for (auto* c : {&curProduto, &curOperacaoFis, &curTotalProduto, &curTotalFrete, &curLctoProduto, &curMunicipio})
    c->reset();
  cdsPis.reset();
  cdsCofins.reset();
  FMunicipios.clear();
  cdsImposto = cdsDocFiscal = cdsPisCofins = cdsNatureza = cdsPessoa = cdsTotal = nullptr;
}

// The code is searched with a semicolon on both sides, so 1 is not found inside 10 or 11. This
// needs the list in the form IniciarParametros leaves it, such as ";1;10;"; in a bare "1;10"
// neither would be found.
String TFiscalEntryCheckSummary::VerificarImposto(int tipo) const {
  return RepParam("pTipoImposto").find(";" + IntToStr(tipo) + ";") != String::npos ? "1" : "0";
}

// Looks for the digit anywhere in the text: a movement of 1 turns on entries only, 2 exits only,
// and 12 both.
int TFiscalEntryCheckSummary::VerificarOpcao(int n) const {
  return AnsiContainsText(RepParam("pTipoMovimento"), IntToStr(n)) ? 1 : 0;
}

// Amounts above 1000000 are printed without thousands separators, which keeps them shorter;
// exactly 1000000 still has them.
String TFiscalEntryCheckSummary::FormatValor(double x) const {
  return FormatFloat(x > 1000000 ? "###0.00" : "#,##0.00", x);
}

// The counter goes up by one per call whatever linha.Contador holds, so adding a subtotal through
// here counts it as a single line.
void TFiscalEntryCheckSummary::CalcularTotal(TRecTotal& total, const TRecTotal& linha) {
  ++total.Contador;
  total.ValorContabil += linha.ValorContabil;
  total.BaseImposto += linha.BaseImposto;
  total.ValorImposto += linha.ValorImposto;
  total.IsentasImposto += linha.IsentasImposto;
  total.OutrasImposto += linha.OutrasImposto;
}

// Without a data module there is no progress display, and the run goes on silently.
void TFiscalEntryCheckSummary::Progresso(const String& texto) {
  if (TnDM* dm = GetDMPower()) dm->GetProgresso()->IncProgressoTotal(texto, 0);
}

// Reads the options into fields and then checks them together. It must run before
// PrepararProvedor, which uses these fields and the tax list completed here.
void TFiscalEntryCheckSummary::IniciarParametros() {
  auto flag = [this](const char* nome) { return StrToIntDef(Trim(RepParam(nome)), 0) == 1; };
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  FListarTotalImposto = flag("pListarTotalImposto");
  // Both summaries come from the same parameter, so at most one of them is on.
  FListarResumoCFOP = StrToIntDef(Trim(RepParam("pTotalizar")), 0) == 4;
  FListarResumoDia = StrToIntDef(Trim(RepParam("pTotalizar")), 0) == 7;
  FTipoMovimento = StrToIntDef(Trim(RepParam("pTipoMovimento")), 0);
  FListarOutrasInfo = flag("pListarOutrasInfo");
  FExibirDadosPessoa = flag("pExibirDadosPessoa");
  FExibirDadosProduto = flag("pExibirDadosProduto");
  FLinhaHorizontal = flag("pLinhaHorizontal");
  FOrdenacao = StrToIntDef(Trim(RepParam("pOrdenacao")), 2);
  FModeloImpressao = StrToIntDef(Trim(RepParam("ReportFor")), 2);
  // Keys are 64-bit: a bound is read whole or refused, never taken as an open end.
  FChaveInicial = conference::ChaveLancamento(RepParam("pChaveInicial"), "pChaveInicial");
  FChaveFinal = conference::ChaveLancamento(RepParam("pChaveFinal"), "pChaveFinal");
  FEspecie = conference::Especie(RepParam("pEspecie"));
  FExibirDadosNatureza = flag("pExibirDadosNatureza");
  FArquivoMagOrdemProd = flag("pArquivoMagOrdemProd");
  FTipoPeriodo = StrToIntDef(Trim(RepParam("pTipoPeriodo")), 1);
  // The hours arrive in minutes and become the fraction of a day that TDateTime uses: 90 / 1440 =
  // 0.0625, which is 01:30.
  FHoraInicial = TDateTime(StrToFloatDef(Trim(RepParam("pHoraInicial")), 0) / 1440);
  FHoraFinal = TDateTime(StrToFloatDef(Trim(RepParam("pHoraFinal")), 0) / 1440);

  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  // The hours are compared only within a single day. Over several days a start at 22:00 and an end
  // at 06:00 is a valid period.
  if (FTipoPeriodo != 1 && FDataInicial == FDataFinal && FHoraInicial > FHoraFinal)
    throw Exception("Hora inicial deve ser menor que hora final.");
  // A final key of 0 is an open end, so 10 with 0 passes while 10 with 9 is refused.
  if (FChaveInicial > FChaveFinal && FChaveFinal > 0)
    throw Exception("Número de lançamento inicial deve ser inferior ao número de lançamento final.");
  if (FTipoMovimento == 0) throw Exception("Tipo do movimento não definido para este relatório.");
  String tipos = RepParam("pTipoImposto");
  // Completes the list for VerificarImposto: "1;10" becomes "1;10;" and then ";1;10;". An empty
  // list becomes a single semicolon, which also makes the call to front() on the next line valid,
  // and it is then refused for having no main tax.
  if (tipos.empty() || tipos.back() != ';') RepParam("pTipoImposto", tipos += ";");
  if (tipos.front() != ';') RepParam("pTipoImposto", tipos = ";" + tipos);
  if (VerificarImposto(1) == "0" && VerificarImposto(2) == "0" && VerificarImposto(11) == "0")
    throw Exception("Selecione ICMS, ISS ou FunRural para listar os demais tipos de impostos.");
  // Type 10 is IPI and type 1 ICMS: IPI may not be chosen alone or with ISS only.
  if (VerificarImposto(10) == "1" && VerificarImposto(1) == "0")
    throw Exception("Tipo de imposto ICMS deve ser selecionado junto com o tipo de imposto IPI");
}

// Creates the provider and sets what is common to the whole run; company and establishment are set
// by ImprimirEstab before each execution.
void TFiscalEntryCheckSummary::PrepararProvedor() {
  ADM = conference::CriarProvedor();
  auto* p = ADM->Params();
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  // The provider lists and, for a summary, totals per CFOP ("4") or per day ("7"); nothing else is a summary.
  p->Param("pTipoTotal")->SetAsString(FListarResumoCFOP ? "4" : FListarResumoDia ? "7" : "0");
  // Pairs each provider flag with the code searched for in pTipoImposto, so a further tax needs
  // one more row here.
  const struct {
    const char* Nome;
    int Tipo;
  } impostos[] = {{"pListarICMS", 1},       {"pListarISS", 2},       {"pListarIPI", 10},
                  {"pListarPISCOFINS", 15}, {"pListarFunRural", 11}, {"pListarComplementar", 12},
                  {"pListarSubTribut", 13}};
  for (const auto& i : impostos) p->Param(i.Nome)->SetAsString(VerificarImposto(i.Tipo));
  p->Param("pSaida")->SetAsInteger(VerificarOpcao(2));
  p->Param("pEntrada")->SetAsInteger(VerificarOpcao(1));
  p->Param("pCodigoPessoa")->SetAsString(RepParam("pCodigoPessoa"));
  p->Param("pCodigoCFOP")->SetAsString(RepParam("pCodigoCFOP"));
  p->Param("pListarHistorico")->SetAsString("1");
  p->Param("pListarDadosPessoa")->SetAsString(RepParam("pExibirDadosPessoa"));
  p->Param("pNaoUsaFinalidadeNormal")->SetAsInteger(StrToIntDef(Trim(RepParam("pArquivoMagOrdemProd")), 0));
  p->Param("pEspecie")->SetAsString(FEspecie);
  p->Param("pTipoPeriodo")->SetAsInteger(FTipoPeriodo);
  // The provider receives the hours as given in the parameters, in minutes, not the day fractions
  // kept in FHoraInicial and FHoraFinal.
  p->Param("pHoraInicial")->SetAsVariant(Variant(RepParam("pHoraInicial")));
  p->Param("pHoraFinal")->SetAsVariant(Variant(RepParam("pHoraFinal")));
  p->Param("pCodigoUsuario")->SetAsString(RepParam("pCodigoUsuario"));
  // Follows the print order chosen: orders 3 and 4 sort by NumeroNF and order 5 by NomePessoa in
  // ImprimirEstab, while the others sort by neither.
  p->Param("pCampoAdicional")->SetValue(FOrdenacao == 3 || FOrdenacao == 4 ? "1" : FOrdenacao == 5 ? "2" : "0");
}

// Runs the steps in their required order: parameters, provider, then each establishment. With no
// rows in the main dataset nothing is read or checked.
void TFiscalEntryCheckSummary::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  TnDM* dm = GetDMPower();
  if (dm) {
    dm->SetProgressoVisivel(2);
    dm->GetProgresso()->SetEhCircular(true);
  }
  // Hides the progress display when the method is left, also when a parameter check throws.
  struct Esconder {
    TnDM* dm;
    ~Esconder() {
      if (dm) dm->SetProgressoVisivel(0);
    }
  } esconder{dm};
  Progresso("Iniciar Parametros");
  IniciarParametros();
  CreateHeader({8, 8}, true);
  Progresso("Preparar TnFisDPListarLctoFisTotal");
  PrepararProvedor();
  // Forgets the company of an earlier run; ImprimirEstab stores the current one after each
  // establishment.
  FOldCodigoEmpresa = -1;
  Progresso("Preparado TnFisDPListarLctoFisTotal");
  ForEachEstablishment([this] { return ImprimirEstab(); });
  Progresso("Concluido");
}

// Executes the provider, orders its datasets, splits PIS and COFINS and prints the lines and the
// summary, if asked for. The datasets are fetched again after each execution. It returns true even
// when nothing was found.
bool TFiscalEntryCheckSummary::ImprimirEstab() {
  ADM->Params()->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
  ADM->Params()->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
  Progresso("Executar TnFisDPListarLctoFisTotal Empresa: " + IntToStr(FCodigoEmpresa) +
            " Filial: " + IntToStr(FCodigoEstab));
  ADM->Executar();
  Progresso("Processar dados");
  cdsImposto = ADM->cdsImposto();
  // Every order has the document key followed by the tax type, which keeps the lines of a document
  // together. The option counts from 1 and the table from 0; a value outside 1 to 5 leaves the
  // index as the provider set it.
  static const char* const ordens[] = {
      "DATALCTOFIS;CHAVELCTOFIS;TIPOIMPOSTO", "CHAVELCTOFIS;TIPOIMPOSTO", "NumeroNF;CHAVELCTOFIS;TipoImposto",
      "DATALCTOFIS;NumeroNF;CHAVELCTOFIS;TipoImposto", "DATALCTOFIS;NomePessoa;CHAVELCTOFIS;TipoImposto"};
  if (FOrdenacao >= 1 && FOrdenacao <= 5) ADM->AtualizarIndice(cdsImposto, ordens[FOrdenacao - 1]);
  cdsDocFiscal = ADM->cdsDocFiscal();
  ADM->AtualizarIndice(cdsDocFiscal, "CHAVELCTOFIS");
  cdsPisCofins = ADM->cdsPisCofins();
  ADM->AtualizarIndice(cdsPisCofins, "CHAVELCTOFIS");
  AdicionarPISCOFINS();
  cdsPessoa = Nutildb::CDSM(ADM->FindComponent("cdsPessoa"));
  cdsPessoa->SetIndexFieldNames("CODIGOPESSOA");
  // cdsNatureza is set only under these options, so code that reads it must depend on the same
  // ones; otherwise the pointer is null.
  if (FListarResumoCFOP || FExibirDadosNatureza || FListarResumoDia) {
    cdsNatureza = Nutildb::CDSM(ADM->FindComponent("cdsCFOP"));
    cdsNatureza->SetIndexFieldNames("CODIGOCFOP");
  }
  Progresso("Imprimir Conferencia");
  ImprimirConferencia();
  if (FListarResumoCFOP || FListarResumoDia) {
    cdsTotal = Nutildb::CDSM(ADM->FindComponent("cdsTotal"));
    Progresso("Imprimir Totalizacao");
    ImprimirTotalizacao();
  }
  // An establishment whose lines all belong to documents filtered out still ends its page.
  if (!cdsImposto->IsEmpty() && cdsDocFiscal->IsEmpty()) Rep()->SetCSLIsPageEnd(true);
  // The filters are lifted because the datasets belong to the provider, which is executed again
  // for the next establishment. The one on cdsPisCofins was set by AdicionarPISCOFINS.
  cdsImposto->SetFiltered(false);
  cdsDocFiscal->SetFiltered(false);
  cdsPisCofins->SetFiltered(false);
  FOldCodigoEmpresa = FCodigoEmpresa;
  return true;
}

// Prints the column headings right after section 1: 9 or 10 according to FTipoCabecalho, then 11.
// The base handler is reached for section 1 only.
void TFiscalEntryCheckSummary::DoAfterSection(TObject* Sender, int Section) {
  if (Section != 1) return;
  TListing::DoAfterSection(Sender, Section);
  RepPrintSection(FTipoCabecalho == 1 ? 9 : 10);
  RepPrintSection(11);
}

// ---- Cursors ----

void TFiscalEntryCheckSummary::CarregarCurProduto() {
  // Products belong to a company, so this cursor is refreshed with the current one at every call.
  listings::OpenOrRefresh(curProduto,
                          "select CODIGOPRODUTO, DESCRPRODUTO, CODIGONCM from PRODUTO  where CODIGOEMPRESA = "
                          ":CodigoEmpresa",
                          VarArrayOf({FCodigoEmpresa}), "CODIGOPRODUTO");
}

void TFiscalEntryCheckSummary::CarregarCurOperacaoFis() {
  // The operations are read without a company condition, so one load serves the whole run;
  // ReleaseRun drops it.
  if (curOperacaoFis) return;
  listings::OpenOrRefresh(curOperacaoFis, "select CODIGOOPERACAOFIS, DESCROPERACAOFIS from OPERACAOFIS", Variant(),
                          "CODIGOOPERACAOFIS");
}

// The conditions of the product and freight cursors over their lines P (or F): company, establishment, period by
// dates or by date-hours of the document (joined as LF), key range and species (the document joined as L). The
// values are bound, in the order the text names them.
String TFiscalEntryCheckSummary::FiltrosProduto(const char* alias, const char* chave, std::vector<Variant>& valores,
                                                String& juncoes) const {
  const String a = alias, k = chave;
  // The key column tells which document table to join: the entry key leads to LCTOFISENT, any
  // other to LCTOFISSAI.
  const String documento = k == "CHAVELCTOFISENT" ? "LCTOFISENT" : "LCTOFISSAI";
  String where;
  // Period type 1 compares the date held by the line itself and needs no join. Other types need
  // the date and hour, which are taken from the document through LF.
  if (FTipoPeriodo == 1) {
    where = " where " + a + ".CODIGOEMPRESA = :pCodigoEmpresa and " + a + ".CODIGOESTAB = :pCodigoEstab and " + a +
            ".DATALCTOFIS between :pDataInicial and :pDataFinal ";
    valores = {FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal};
  } else {
    juncoes += " join " + documento + " LF on LF.CODIGOEMPRESA = " + a + ".CODIGOEMPRESA and LF.CODIGOESTAB = " + a +
               ".CODIGOESTAB and LF.DATALCTOFIS = " + a + ".DATALCTOFIS and LF." + k + " = " + a + "." + k + " ";
    where =
        " where LF.CODIGOEMPRESA = :pCodigoEmpresa and LF.CODIGOESTAB = :pCodigoEstab and LF.DATAHORALCTOFIS "
        "between :pDataHoraInicial and :pDataHoraFinal ";
    // Adding the fraction to the date gives one continuous span: the initial hour applies to the
    // first day and the final hour to the last, not to each day between.
    valores = {FCodigoEmpresa, FCodigoEstab, TDateTime(FDataInicial.Value + FHoraInicial.Value),
               TDateTime(FDataFinal.Value + FHoraFinal.Value)};
  }
  // Applies to product lines only, since the freight cursor uses alias F and its rows are not
  // limited by sequence.
  if (a == "P") where += " and P.SEQ < 991 ";
  // A key of 0 means no bound. Each value is appended right where its condition is added, which
  // keeps the values in the order of the placeholders.
  if (FChaveInicial > 0) {
    where += " and " + a + "." + k + " >= :pChaveInicial ";
    valores.push_back(FChaveInicial);
  }
  if (FChaveFinal > 0) {
    where += " and " + a + "." + k + " <= :pChaveFinal ";
    valores.push_back(FChaveFinal);
  }
  if (!FEspecie.empty()) {
    // The species is bound after the conditions' values: it is named last in the text (joins come first there).
    juncoes += " join " + documento + " L on L." + k + " = " + a + "." + k + " and L.CODIGOEMPRESA = " + a +
               ".CODIGOEMPRESA and Upper(L.ESPECIENF) = :pEspecie ";
    // CarregarLinhas puts the joins before the conditions, so :pEspecie is the first placeholder
    // of the text and its value must lead the list, ahead of company, establishment and period.
    // Appending it would shift every other value by one.
    valores.insert(valores.begin(), FEspecie);
  }
  return where;
}

// Builds the query shared by the three cursors below. The key column is renamed CHAVELCTOFIS, so
// entries and exits are looked up alike. The extra columns must begin with a comma and, when
// agrupar is set, must be aggregates, since the rows are grouped by the key alone.
void TFiscalEntryCheckSummary::CarregarLinhas(std::unique_ptr<TnClientDataSet>& cursor, const char* alias,
                                              const String& tabela, const char* chave, const String& colunas,
                                              bool agrupar, const String& indice) {
  std::vector<Variant> valores;
  String juncoes;
  // Has to come before the text is put together, because this call also fills juncoes and valores.
  const String where = FiltrosProduto(alias, chave, valores, juncoes);
  const String a = alias;
  const String sql = "select " + a + "." + chave + " CHAVELCTOFIS " + colunas + " from " + tabela + " " + a + " " +
                     juncoes + where + (agrupar ? " group by " + a + "." + chave + " " : String());
  // The text changes with the run's options only, so the cursor made once is refreshed for each establishment.
  listings::OpenOrRefresh(cursor, sql, VarArrayOf(valores), indice);
}

// Gives one row per document with the quantity and value of its products added up. Movement 1
// reads the entry table and any other value the exit table.
void TFiscalEntryCheckSummary::CarregarTotalProduto() {
  const bool entradas = FTipoMovimento == 1;
  CarregarLinhas(curTotalProduto, "P", entradas ? "LCTOFISENTPRODUTO" : "LCTOFISSAIPRODUTO",
                 entradas ? "CHAVELCTOFISENT" : "CHAVELCTOFISSAI",
                 ",cast(sum(P.QUANTIDADE) as numeric(15,6)) as QTDETOTAL ,cast(sum(P.VALORTOTAL) as numeric(14,2)) as "
                 "VALORTOTAL",
                 true, "CHAVELCTOFIS");
}

// Not grouped: each product line keeps its own row, and the index brings the lines of a document
// out by product code.
void TFiscalEntryCheckSummary::CarregarLctoProduto() {
  const bool entradas = FTipoMovimento == 1;
  CarregarLinhas(curLctoProduto, "P", entradas ? "LCTOFISENTPRODUTO" : "LCTOFISSAIPRODUTO",
                 entradas ? "CHAVELCTOFISENT" : "CHAVELCTOFISSAI",
                 ",P.CODIGOPRODUTO ,P.QUANTIDADE ,P.VALORUNITARIO ,P.VALORTOTAL ,P.SEQ", false,
                 "CHAVELCTOFIS;CODIGOPRODUTO");
}

// Freight exists here for exits only, so the table and key are fixed whatever the movement. Each
// row holds the number of notes carried and their total value.
void TFiscalEntryCheckSummary::CarregarTotalFrete() {
  CarregarLinhas(curTotalFrete, "F", "LCTOFISSAICONFRETE", "CHAVELCTOFISSAI",
                 ",count(F.SEQ) QTDENOTAS ,cast(sum(F.VALORTOTALNF) as numeric(14,2)) as VALORTOTAL", true,
                 "CHAVELCTOFIS");
}

// ---- Work tables ----

void TFiscalEntryCheckSummary::AdicionarPISCOFINS() {
  // Rows with neither tax nor base are left out before the split. The filter stays on after this
  // method, and ImprimirEstab removes it.
  cdsPisCofins->SetFilter("(VALORPIS <> 0) or (VALORCOFINS <> 0) or (BASEPISCOFINS <> 0)");
  cdsPisCofins->SetFiltered(true);
  cdsPis = std::make_unique<Nutildb::CopiaLista>(cdsPisCofins);
  cdsCofins = std::make_unique<Nutildb::CopiaLista>(cdsPisCofins);
  // The copies are wanted for their field structure only, so their rows are emptied before the
  // loop fills them.
  for (auto* t : {cdsPis.get(), cdsCofins.get()}) (*t)->EmptyDataSet();
  auto f = [this](const char* campo) { return cdsPisCofins->FieldByName(campo); };
  for (cdsPisCofins->First(); !cdsPisCofins->Eof(); cdsPisCofins->Next()) {
    const double base = f("BASEPISCOFINS")->AsFloat();
    for (auto [tabela, tributo] : {std::pair{cdsPis.get(), "PIS"}, std::pair{cdsCofins.get(), "COFINS"}}) {
      const String aliq = String("ALIQ") + tributo, valor = String("VALOR") + tributo;
      // Each tax is judged by itself: a row with base 1000, a PIS rate of 1.65 and a COFINS rate
      // of 0 goes into the PIS table only. Without a base it goes into neither.
      if (f(aliq.c_str())->AsFloat() == 0 || base == 0) continue;
      TnClientDataSet* t = tabela->get();
      t->Append();
      for (const char* c : {"ORIGEM", "CODIGOPRODUTO", "CODIGOCFOP", "CHAVELCTOFIS", "VALORCONTABIL", "BASEPISCOFINS"})
        t->FieldByName(c)->SetAsVariant(f(c)->AsVariant());
      t->FieldByName(aliq)->SetAsFloat(f(aliq.c_str())->AsFloat());
      t->FieldByName(valor)->SetAsFloat(f(valor.c_str())->AsFloat());
      t->Post();
    }
  }
}

// Removes the type 13 line of operation 11407 that repeats one of operation 11403. Both must have
// the same document, CFOP and tax value: with 50.00 on both the 11407 line goes, with 50.00 and
// 40.00 both stay. The loop walks a copy, so deleting from cdsImposto does not disturb it.
void TFiscalEntryCheckSummary::ControleOpFis() {
  Nutildb::CopiaLista imp(cdsImposto);
  imp->SetFiltered(false);
  imp->SetIndexFieldNames("TIPOIMPOSTO;CODIGOOPERACAOFIS");
  imp->SetRange({13, 11403}, {13, 11403});
  if (imp->IsEmpty()) return;
  // The search needs an index of its own, so the print order chosen in ImprimirEstab is kept here
  // and put back at the end.
  const String indice = cdsImposto->GetIndexFieldNames();
  cdsImposto->SetIndexFieldNames("CHAVELCTOFIS;CODIGOCFOP;TIPOIMPOSTO;VALORIMPOSTO;CODIGOOPERACAOFIS");
  // Each 11403 line deletes at most one match, so two equal lines of 11403 are needed to remove
  // two of 11407.
  for (imp->First(); !imp->Eof(); imp->Next())
    if (cdsImposto->FindKey({imp->FieldByName("CHAVELCTOFIS")->AsVariant(), imp->FieldByName("CODIGOCFOP")->AsVariant(),
                             13, imp->FieldByName("VALORIMPOSTO")->AsVariant(), 11407}))
      cdsImposto->Delete();
  cdsImposto->SetIndexFieldNames(indice);
}

FISREP_REPORT_CLASS(TFiscalEntryCheckSummary)
