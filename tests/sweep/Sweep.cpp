// The run lines of every report and the prints they expand to.
#include "tests/sweep/Sweep.h"

#include <filesystem>
#include <sstream>

namespace sweep {
namespace {

// What makes a report print its blocks on the demo, beyond the month below and its defaults: one line per run
// (a report may have several). A report without a line prints once with its defaults.
struct RunLine {
  // Matched through SameName against the names of the listed plug-ins. A row whose name fits no
  // plug-in raises no error in AllPrints: it is never picked up, and the report it was meant for
  // falls back to a single run with defaults.
  const char* Report;
  // Items are split at blanks, so a value cannot contain one, while semicolons and commas stay
  // inside it: "pAgrupar=1;4;2;3;5" is one value. A text broken over several literals needs a
  // blank at the end of each piece but the last. Without it, "pImprimirDadosPessoa=1" and
  // "pListarEmitentes=1" would join into one item whose value is "1pListarEmitentes=1". The name
  // "layout" is reserved: Prints uses it to choose a file and does not pass it on as a parameter.
  const char* Params;  // "NAME=VALUE NAME=VALUE ..."
};
// Rows of one report need not stand together, as BillingReport shows, because RunLines scans the
// whole table. Their order still matters: it sets the order of the prints, and inserting a row
// moves later prints to other shards. A row that changes only pDataInicial, such as the one for
// IcmsStatementRN, still receives the February pDataFinal from kMonth if its layout has that
// parameter as an input, so a new row for another month may need both dates.
const RunLine kRuns[] = {
    {"EntryBook",
     "pImprimirComplementar=1 pTotaisEstado=1 pTotaisNatureza=1 pImprimirDadosPessoa=1 "
     "pListarEmitentes=1 pImprimirTermos=1"},
    {"EntryBookModelP1",
     "pImprimirComplementar=1 pTotaisEstado=1 pTotaisNatureza=1 pImprimirDadosPessoa=1 "
     "pListarEmitentes=1 pImprimirTermos=1"},
    {"ExitBook",
     "pImprimirComplementar=1 pTotaisEstado=1 pTotaisNatureza=1 pImprimirDadosPessoa=1 "
     "pImprimirTermos=1"},
    {"ExitBook", "pSimplificado=1 pTipoLivro=23 pListarCFAgrupado=1 pTotaisEstado=1 pTotaisNatureza=1"},
    {"EntryExitBook", "pExibirDadosEmitente=1 pTotaisNatureza=1 pTotaisEstado=1 pImprimirTermos=1"},
    {"IcmsAssessmentBookOtherStates", "pDetalhe=1 pImprimirTermos=1"},
    {"IcmsAssessmentBookRS", "pImprimirTermos=1"},
    {"IcmsAssessmentBookRSSimplified",
     "pTotaisNatureza=1 pTotaisEstado=1 pImprimirComplementar=1 "
     "pImprimirDadosEmitente=1 pImprimirDadosCliente=1 pImprimirTermos=1"},
    {"IcmsAssessmentBookSC", "pImprimirTermos=1"},
    {"IcmsAssessmentBookAL", "pImprimirTermos=1"},
    {"IcmsAssessmentBookDF", "pImprimirTermos=1"},
    {"IcmsAssessmentBookSP", "pImprimirTermos=1 pImprimirApuracaoST=1"},
    {"IcmsAssessmentBookPB", "pImprimirTermos=1"},
    {"IcmsAssessmentBookRN", "pImprimirTermos=1"},
    {"IcmsAssessmentBookCE", "pImprimirTermos=1"},
    {"IcmsAssessmentBookBA", "pImprimirTermos=1"},
    {"IcmsAssessmentBookTO", "pImprimirTermos=1"},
    {"IcmsAssessmentBookMT", "pImprimirTermos=1"},
    {"IcmsAssessmentBookMA", "pImprimirTermos=1"},
    {"IcmsAssessmentBookES", "pImprimirTermos=1"},
    {"IcmsAssessmentBookPE", "pImprimirTermos=1"},
    {"IcmsAssessmentBookPE", "pImprimirMovimento=2"},
    {"IcmsAssessmentBookGO", "pImprimirTermos=1"},
    // February is the AP establishment's month without the declaration's figures.
    {"IcmsAssessmentBookAP", "pImprimirTermos=1 pDataInicial=01/01/2026 pDataFinal=31/03/2026"},
    {"IcmsAssessmentBookAP", "pImprimirMovimento=2 pDataInicial=01/03/2026 pDataFinal=31/03/2026"},
    // The RN, CE, PE, PB and AP statements' lists and quadros are in March.
    {"IcmsStatementRN", "pDataInicial=01/03/2026"},
    {"IcmsStatementCE", "pDataInicial=01/03/2026"},
    {"IcmsStatementPE", "pDataInicial=01/03/2026"},
    {"IcmsStatementPB", "pDataInicial=01/03/2026"},
    {"IcmsStatementAP", "pDataInicial=01/03/2026"},
    {"IcmsAssessmentBookPA", "pImprimirTermos=1"},
    {"IcmsAssessmentBookPA", "pImprimirMovimento=2"},
    {"IpiAssessmentBook", "pDetalharIPI=1 pImprimirTermos=1"},
    {"MonthlyClosingMap", "pCompetInicial=01/02/2026 pCompetFinal=28/02/2026 pImprimirTotalNatureza=1"},
    {"MonthlyClosingMap",
     "pCompetInicial=01/03/2026 pCompetFinal=31/03/2026 pTipoApuracaoPisCofins=1 pTipoApuracaoIRPJCSLL=1 "
     "pDetalhaRetencao=1 pEFDOperCSTCons=1 pEFDCredApuPer=1"},
    {"MonthlyClosingMap",
     "pCodigoEmpresa=1 pCompetInicial=01/01/2014 pCompetFinal=31/03/2014 pTipoApuracaoPisCofins=0 "
     "pTipoApuracaoIRPJCSLL=0 pDetalhaRetencao=1"},
    {"CfopList", "pCompleto=1"},
    {"CfopList", "pCompleto=2"},
    {"CfopTaxSummary", "pQuebra=1"},
    {"CfopTaxSummary", "pQuebra=2"},
    {"CustomerSupplierMovement", "pTipoPessoas=1 pDetalhar=1"},
    {"PartyList", "pTipoRel=1 pTipoPessoa=3"},
    {"PartyLedger", "pTipoPessoa=2 pImprimirSemMovimento=1 pImprimirTermos=1"},
    {"PartyLedger", "pTipoPessoa=1 pImpRelCadaFilial=0 pModelo=1"},
    {"TradeNoteList", "pTipoMovimento=2 pQuebra=1"},
    {"TradeNoteList", "pTipoMovimento=1 pQuebra=2"},
    {"TradeNoteList", "pTipoMovimento=2 pDetalharParcela=1"},
    {"TradeNoteCashRegime", "pDataInicial=01/01/2026 pDataFinal=31/03/2026"},
    {"TradeNotePaymentMovement", "pModelo=1 pQuebra=1 pOrdenar=2 pIntegracaoContabil=1"},
    {"TradeNotePaymentMovement", "pModelo=2 pQuebra=2 pOrdenar=1 pTipoPessoa=1"},
    {"ReceivedTradeNoteDetail", "pAgrupar=1;4;2;3;5 pQuebrarPagina=2 pGerarPorDataReceb=0"},
    {"ReceivedTradeNoteDetail", "pAgrupar= pGerarPorDataReceb=1"},
    {"AssetCreditEntryCheck", "pTipoSituacao=3 pDataInicial=01/03/2026 pDataFinal=31/05/2026"},
    {"AssetCreditCardModelC", "pDataInicial=01/01/2026 pDataFinal=31/12/2026"},
    {"AssetCreditCardModelD", "pDataInicial=01/01/2023 pDataFinal=31/12/2026"},
    {"AssetEntryCheck", "pTipoSituacao=0"},
    {"AssetShortLongTermStatement", "pMesAnoBase=01/03/2026"},
    {"CiapBlockGCheck", "pDataInicialPer=01/02/2026 pDataFinalPer=31/03/2026"},
    {"FixedAssetCreditCheckIndividual", "pDataAnterior=01/02/2026 pDataAtual=01/03/2026"},
    {"FiscalEntryCheckSummary",
     "pTipoMovimento=2 pTotalizar=4 pListarTotalImposto=1 pListarOutrasInfo=1 pExibirDadosPessoa=1 "
     "pExibirDadosNatureza=1 pExibirDadosProduto=1 pLinhaHorizontal=1"},
    {"FiscalEntryCheckSummary", "pTipoMovimento=1 pTotalizar=7 pExibirDadosPessoa=1 pListarOutrasInfo=1"},
    {"ExitFreightList", "pOrdenar=2"},
    {"ExportExitCheckSummary", "pDataInicial=01/01/2026 pDataFinal=31/03/2026"},
    {"EcfExitCheckList", "oStep_1=1"},
    {"EcfExitCheckList", "oStep_1=2"},
    {"ZReductionExitCheckList", "oStep_1=2"},
    {"DmedCheckSummary", "pCodigoEmpresa=5 pDataInicial=01/01/2026 pDataFinal=31/03/2026 pTotalizar=1 pOrdenacao=3"},
    {"DmedCheckSummary", "pCodigoEmpresa=5 pDataInicial=01/01/2026 pDataFinal=31/03/2026 pTotalizar=7"},
    {"IssuedDocumentList", "pDataInicial=01/01/2026 pDataFinal=31/03/2026"},
    {"CancelledDocumentList", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pTipoSituacaoDocumento=2;4;5"},
    {"CancelledDocumentList", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pTipoSituacaoDocumento=2"},
    {"RectifiedEntryList", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pOrigem=A"},
    {"RectifiedEntryList", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pOrigem=B"},
    {"AccountingIntegrationCheck", "pOrigem=1"},
    {"AccountingIntegrationCheck", "pOrigem=2"},
    {"AccountingIntegrationCheck", "pOrigem=3"},
    {"AccountingEntryCheck", "pContabilizar=1;2;3"},
    {"AccountingEntryCheck", "pContabilizar=1;2;3 pConferencia=1 pOrdenacao=1"},
    {"GeneralEntryCheck", "pContabilizar=1;2;3"},
    {"AccountingEntryTaxCheck", "pContabilizar=1;2 pDataInicial=01/01/2026 pDataFinal=31/03/2026"},
    {"GeneralEntryTaxCheck", "pContabilizar=1;2 pDataInicial=01/01/2026 pDataFinal=31/03/2026"},
    {"EcfExitCheckBookGraphic", "pDataInicial=01/01/2026 pDataFinal=31/01/2026 pImprimirTermos=1"},
    {"EcfExitCheckBook", "pDataInicial=01/01/2026 pDataFinal=31/01/2026 oStep_1=1"},
    {"StockBookGraphic", "pCodigoEmpresa=1 pCodigoEstab=1 pCompetInicial=01/01/2026 pCompetFinal=31/01/2026 pImprimirTermos=1"},
    {"StockBook", "pCodigoEmpresa=1 pCodigoEstab=1 pCompetInicial=01/01/2026 pCompetFinal=31/01/2026"},
    {"IncomingTradeNoteBook", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pMovimento=1 pImprimirTermos=1"},
    {"IncomingTradeNoteBook", "pMovimento=2"},
    {"SimplifiedServiceBook",
     "pListarRetidos=1 pListarApuracaoISSQN=1 pListarAutorizacaoNF=1 pListarTermoOcorrencia=1 "
     "pConsiderarImpostoPago=1 pAssinSocio=2 pAssinCont=1 pImprimirTermos=1"},
    {"BookBackCover",
     "pCodigoEmpresa=1 pTituloLivro=Inventário pNumero=12 pDataInicial=01/07/2025 pDataFinal=30/06/2026 "
     "pGeraInfExercicio=1"},
    {"BookPeriodControl", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pTipoControleLivro=1-22 pQuebraFilial=1"},
    {"MercantileBooksRequest",
     "pDataIniApur=01/01/2026 pDataFimApur=31/03/2026 pValorAutenticação=12,50 pDataReq=31/03/2026"},
    {"BillingReport",
     "pCompetInicial=01/01/2026 pCompetFinal=31/12/2026 pModelo=4 pCodigoMoeda=220 pAssinCont=1 pAssinSocio=2"},
    {"BillingReport", "pCompetInicial=01/01/2026 pCompetFinal=31/12/2026 pModelo=5"},
    {"BillingByPaymentForm", "pCompetInicial=01/01/2026 pCompetFinal=31/12/2026 pModelo=2 pAssinCont=1"},
    {"BillingByPaymentForm", "pCompetInicial=01/01/2026 pCompetFinal=31/12/2026 pFormaPGTO=0;2"},
    {"FederalBilling", "pCompetInicial=01/01/2026 pCompetFinal=31/12/2026"},
    {"BillingByParty", "pDataInicial=01/01/2026 pDataFinal=31/12/2026 pAssinCont=1 pAssinSocio=2"},
    {"BillingTotalByParty", "pCompetInicial=01/01/2026 pCompetFinal=31/12/2026 pAssinSocio=1"},
    {"PurchasesByParty", "pDataInicial=01/01/2026 pDataFinal=31/12/2026 pAssinCont=1 pAssinSocio=1"},
    {"BillingReport",
     "pCompetInicial=01/01/2026 pCompetFinal=31/12/2026 pModelo=2 pTipoFaturamento=507 pCodigoMoeda=220"},
    {"IcmsStatementRSSimplified", "pCompetInicial=01/01/2026 pCompetFinal=01/06/2026"},
    {"IcmsStatementRSSimplified", "pCompetInicial=01/01/2026 pCompetFinal=01/03/2026 pFichaIndividual=1"},
    {"IcmsTaxSubstitutionStatement", "pDataInicial=01/01/2026 pDataFinal=30/06/2026"},
    {"IcmsStatementPR", "pCompetInicial=01/01/2026 pCompetFinal=01/06/2026"},
    {"IcmsStatementPR", "pCompetInicial=01/01/2026 pCompetFinal=01/02/2026 pFichaIndividual=1"},
    {"IcmsAutoCodeStatement", "pCompetInicial=01/01/2026 pCompetFinal=01/06/2026 pCodigoEmpresa=1 pCodigoEstab=1,4,5"},
    {"IcmsTaxSubstitutionStatement", "pDataInicial=01/03/2026 pDataFinal=31/03/2026"},
    {"IssBookFlorianopolis", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pImprimirTermos=1 pListarServico=1"},
    {"ServicesTakenBook",
     "pCodigoEmpresa=1 pCodigoEstab=1 pDataInicial=01/01/2026 pDataFinal=31/03/2026 pImprimirTermos=1 "
     "pImprimirDadosEmitente=1"},
    {"IssqnStatement", "pDataInicial=01/01/2026 pDataFinal=31/03/2026"},
    {"IssqnStatement", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pImpFichaIndiv=1"},
    {"IssqnGiaRS", "pMesAno=01/03/2026 pOrdenacao=1"},
    {"MonthlyServicesRenderedDeclaration", "pEscritorio=3 pDataInicial=01/01/2026 pDataFinal=31/03/2026"},
    {"DefamDeclaration", "pExercicio=01/01/2027 pTipoEmpresa=3 pSubstitutiva=1"},
    {"DarmSingleProfessional", "pCompetInicial=01/01/2026 pCompetFinal=31/03/2026 pImprimirIndividual=1"},
    {"DarStatementDF", "pCodigoEmpresa=3 pCodigoEstab=8 pPeriodo=01/03/2026 pTipoImposto=1"},
    {"StDasStatementSP", "pCompetencia=01/03/2026"},
    {"SuperSimplesStatement", "pCompetInicial=01/01/2026 pCompetFinal=31/03/2026 pDetalhar=1"},
    {"SuperSimplesStatement", "pCompetInicial=01/01/2026 pCompetFinal=31/03/2026 pImpFichaIndiv=1"},
    {"SimplesStatement", "pCompetInicial=01/01/2026 pCompetFinal=31/03/2026"},
    {"SimplesStatement", "pCompetInicial=01/01/2026 pCompetFinal=31/03/2026 pImpFichaIndiv=1"},
    {"SimplesRevenueStatement", "pAnoBase=01/01/2026"},
    {"SimplesCalculationStatement", "pCompetFinal=31/03/2026 pImprimirRegra=1"},
    {"SpedPisCofinsCreditBalance", "pCompetInicial=01/01/2026 pCompetFinal=31/03/2026 pImposto=3 pOrigem=3"},
    {"LalurAccountingRuleList", "pAnoCalendarioLA=01/01/2026 pFicha=1"},
    {"LalurStatement", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pTipoImposto=3 pDetalhar=1"},
    {"DipjIpiStatement", "pDataInicial=01/01/2026 pDatafinal=31/12/2026 pCodigoEmpresa=1 pCodigoEstab=1"},
    {"EmployerContribution", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pTipoImposto=45 pDetalhar=1"},
    {"SuperSimplesCompanyBilling", "pAnoBase=01/01/2026"},
    {"SuperSimplesAnalysis", "pCompetInicial=01/01/2026 pCompetFinal=31/03/2026 pImpostosExibir=10;20;30;40;50"},
    {"IpiStatement", "pDataInicial=01/01/2026 pDataFinal=31/03/2026"},
    {"IpiStatement", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pImpFichaIndiv=1"},
    {"WithheldTaxAssessmentList", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pModelo=0"},
    {"WithheldTaxAssessmentList", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pModelo=1"},
    {"WithheldTaxAssessmentList", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pModelo=2"},
    {"WithheldTaxAssessmentList", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pModelo=3"},
    {"ExitWithheldPaidEntries", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pTipoSituacao=1"},
    {"ExitWithheldPaidEntries", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pTipoSituacao=2"},
    {"SpedStandardStatement", "pCompetInicial=01/03/2026"},
    {"SpedStandardStatement", "pCompetInicial=01/03/2026 pIndSubApuracao=3"},
    {"RealEstateDevelopment", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pAgrupar=2 pOrdenar=1"},
    {"AddedValueCalculationStatement", "pCompetInicial=01/01/2026 pCompetFinal=31/12/2026 pModelo=1"},
    {"AddedValueCalculationStatement", "pCompetInicial=01/01/2026 pCompetFinal=31/12/2026 pModelo=2"},
    {"ProdepStatement", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pMovimento=3 pModelo=1"},
    {"ProdepStatement", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pMovimento=3 pModelo=2"},
    {"PresumedCreditRetMGCheck", "pDataInicial=01/03/2026 pDataFinal=31/03/2026 pQuebrarPagina=1"},
    {"ProdepSef2Statement", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pSubApuracao=1;2 pTipoIncentivo=4"},
    {"ProdepSef2Statement", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pSubApuracao=1;2 pTipoIncentivo=2"},
    {"ProdepSef2Statement", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pSubApuracao=1;2 pTipoIncentivo=1"},
    {"DacDeclaration2008", "pDataInicial=01/03/2026 pOmitirValorZerado=0"},
    {"GiaStatementPE", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pListarEstado=1"},
    {"DotAssessmentStatement", "pCompetencia=01/03/2026 pDetalhamento=1"},
    {"DeclanIpmStatementRJ", "pDataInicial=01/01/2027"},
    {"DiefDeclaration2009", "pDataInicial=01/03/2026 pQuebra=1"},
    {"IcmsStatementMT", "pDataInicial=01/03/2026 pQuebra=1"},
    {"IcmsStatementRO", "pDataInicial=01/03/2026"},
    {"IcmsStatementES", "pDataInicial=01/03/2026"},
    {"IcmsStatementRJ", "pDataInicial=01/03/2026"},
    {"IcmsStatementBA", "pDataInicial=01/03/2026"},
    {"IcmsStatementMG", "pDataInicial=01/03/2026"},
    {"IcmsVafStatementMG", "pDataInicial=01/03/2026"},
    {"IcmsStatementMS", "pDataInicial=01/03/2026"},
    // The nature's ST, complements and exports are in March (the SC establishment, 3).
    {"TaxTotalByNature", "pModelo=1 pCodigoEmpresa=1"},
    {"TaxTotalByNature", "pModelo=2 pTipoTotal=2 pDetalharNoEstado=1 pCodigoEmpresa=1"},
    {"TaxTotalByNature",
     "pTipoImposto=13 pDetalharOperacao=1 pCodigoEmpresa=1 pCodigoEstab=3 pDataInicial=01/03/2026 "
     "pDataFinal=31/03/2026"},
    {"TaxTotalByNature", "pModelo=2 pEhIpiSP=1 pTipoImposto=10 pExValorAdicionado=0 pCodigoEmpresa=1"},
    {"TaxTotalByRate", "pModelo=1 pQuebra=1"},
    {"TaxTotalByRate", "pModelo=1 pQuebra=2 pQuebraPorMovimento=1"},
    {"TaxTotalByRate", "pModelo=2 pQuebra=1"},
    {"TaxTotalByRate", "pModelo=2 pCodigoEstab=1"},
    {"CreditTransfer", "pModelo=1 pQuebra=1 pAliquota=12"},
    {"CreditTransfer", "pModelo=1 pQuebra=2 pAliquota=12"},
    {"CreditTransfer", "pModelo=2 pAliquota=12,5"},
    {"FinancialSurchargeTotal", ""},
    {"PisCofinsTotalByProduct", "pCodigoEmpresa=1 pModelo=1 pGerarDados=1;2;8;14;15 pGerarTotalizacao=1;2;3;4"},
    {"PisCofinsTotalByProduct", "pCodigoEmpresa=1 pModelo=1 pGerarDados=9;10;11;12;13 pModeloImpressao=2"},
    {"PisCofinsTotalByProduct", "pCodigoEmpresa=1 pModelo=2"},
    {"PisCofinsTotalByProduct", "pCodigoEmpresa=1 pModelo=3 pAgrupar=1;2;3;4 pGerarTotalizacao=1;2;3;4"},
    {"TaxTotalByProduct", "pModelo=1 pCodigoEmpresa=1"},
    {"TaxTotalByProduct", "pModelo=2 pCodigoEmpresa=1 pQuebraPorMovimento=1"},
    {"TaxTotalByProduct", "pModelo=3 pListarICMS=0 pListarIPI=1 pCodigoEmpresa=1"},
    {"TaxTotalByProduct", "pModelo=1 pModeloImpressao=2 pListarICMS=0 pListarPISCOFINS=1 pValor=1 pCodigoEmpresa=1"},
    {"TaxTotalByProduct",
     "layout=TaxTotalByProductCst pModelo=1 pListarICMS=0 pListarPISCOFINS=1 pValor=1 pCodigoEmpresa=1"},
    {"TaxTotalByProduct", "layout=TaxTotalByProductCst pModelo=1 pCodigoEmpresa=1"},
    {"OtherTotalsByProduct",
     "pModelo=1 pGerarTotalizacao=1;2 pCodigoEmpresa=1 pDataInicial=01/01/2027 pDataFinal=31/01/2027"},
    {"OtherTotalsByProduct",
     "pModelo=3 pImpItemZerado=1 pCodigoEmpresa=1 pDataInicial=01/01/2027 pDataFinal=31/01/2027"},
    {"IcmsTotalByDestinationState",
     "pModelo=1 pCodigoEmpresa=1 pDataInicial=01/01/2027 pDataFinal=31/01/2027"},
    {"IcmsTotalByDestinationState",
     "pModelo=2 pCodigoEmpresa=1 pDataInicial=01/01/2027 pDataFinal=31/01/2027"},
    {"SocialSecurityTotalByProduct", "pCodigoEmpresa=1 pModelo=1 pTotalizador=1;2"},
    {"SocialSecurityTotalByProduct",
     "pCodigoEmpresa=1 pModelo=2 pAgrupar=1;2 pTotalizador=1;2 pTipoReceita=2 pDataInicial=01/01/2026 "
     "pDataFinal=31/01/2026"},
    {"RuralProduceAcquisition", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pModelo=1 pQuebra=1"},
    {"RuralProduceAcquisition",
     "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pModelo=1 pCodigoEstab=1 pDetalharValoresIndicativo=1"},
    {"RuralProduceAcquisition",
     "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pModelo=2 pQuebra=2 pDetalharValoresIndicativo=1"},
    {"TaxOptionList", "pDataBase=31/03/2026 pTipoImposto=1 pModelo=2"},
    {"TaxOptionList", "pDataBase=31/03/2026 pTipoImposto=2 pModelo=2"},
    {"TaxOptionList", "pDataBase=31/03/2026 pTipoImposto=10 pModelo=2"},
    {"TaxOptionList", "pDataBase=31/03/2026 pTipoImposto=30 pModelo=2"},
    {"TaxOptionList", "pDataBase=31/03/2026 pTipoImposto=31 pModelo=2"},
    {"TaxOptionList", "pDataBase=31/03/2026 pTipoImposto=32 pModelo=2"},
    {"TaxOptionList", "pDataBase=31/03/2026 pTipoImposto=33 pModelo=2"},
    {"TaxOptionList", "pDataBase=31/03/2026 pTipoImposto=34 pModelo=2"},
    {"TaxOptionList", "pDataBase=31/03/2026 pTipoImposto=45 pModelo=2"},
    {"TaxOptionList", "pDataBase=31/03/2026 pTipoImposto=71 pModelo=2"},
    {"TaxOptionList", "pDataBase=31/03/2026 pTipoImposto=76 pModelo=2"},
    {"TaxTotalByParty", "pModelo=1 pQuebra=1"},
    {"TaxTotalByParty", "pModelo=1 pQuebra=3 pQuebraPorMovimento=1"},
    {"TaxTotalByParty", "pModelo=2 pQuebra=2 pListarInfAdicional=1"},
    {"TaxTotalByParty", "pModelo=2 pQuebra=3 pListarInfAdicional=1"},
    {"TaxTotalByDate", "pModelo=1 pQuebra=1"},
    {"TaxTotalByDate", "pModelo=2 pQuebra=4"},
    {"TaxTotalByDate", "pModelo=3 pQuebra=2 pQuebraPorMovimento=1"},
    {"TaxTotalByMunicipality", "pModelo=1 pQuebra=1 pIncluirCodigoMunicipio=1"},
    {"TaxTotalByMunicipality", "pModelo=2 pQuebra=2 pIncluirCodigoMunicipio=5"},
    {"IcmsTotalByFiscalHistory", "pModelo=1 pQuebra=1"},
    {"IcmsTotalByFiscalHistory", "pModelo=2 pQuebra=2"},
    {"IcmsStatementRSNormal", "pDataInicial=01/03/2026"},
    {"InterstateOperationsStatementRN", "pDataInicial=01/03/2026 pDataFinal=31/03/2026"},
    {"InterstateOperationsStatementRN", "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pListarEstado=1"},
    {"IcmsFethabStatementMT", "pDataInicial=01/03/2026"},
    {"IcmsFethabStatementMT", "pDataInicial=01/03/2026 pConvUnidadeMedida=0"},
    {"GareStatementSP",
     "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pQtdeVia=2 pCalcularMultaJuros=1 pDataPagamento=15/04/2026"},
};

// The month every run prints, where the report asks for dates.
const booktest::Values kMonth = {{"pDataInicial", "01/02/2026"}, {"pDataFinal", "28/02/2026"}};

// The values of a choice list of the layout; one empty value when the layout has no such list.
std::vector<String> Choices(const ReportLayout& layout, const char* name) {
  std::vector<String> out;
  // FindParam gives null for a name the layout lacks, which leaves the list empty just as a
  // parameter without choices does. The values keep the layout's order, and Prints follows that
  // order when it expands them.
  if (const ParamDef* p = layout.FindParam(name))
    for (const ParamChoice& c : p->Choices) out.push_back(c.Value);
  // Prints loops over this result, so an empty list would drop the report altogether instead of
  // printing it once. The empty string stands for "no choice to make": Prints runs one round for
  // it and adds no parameter.
  if (out.empty()) out.push_back("");
  return out;
}

}  // namespace

String Print::Describe() const {
  String s = Report;
  // Values are written in the order they were added, repeated names included. If the layout takes
  // both dates as inputs, a run with pDataInicial=01/03/2026 therefore shows 01/02/2026 first and
  // its own date later in the text. The layout is not part of the text, so two prints that differ
  // only in their layout read the same.
  for (const auto& [n, v] : Values) s += " " + n + "=" + v;
  return s;
}

// Turns a run line into name and value pairs, keeping their order and any repeated names. An empty
// line gives an empty list, which is how a report without a row adds nothing to the month and the
// layout choices.
booktest::Values Parse(const String& line) {
  booktest::Values out;
  std::istringstream in(line);
  String item;
  // Extraction skips any run of blanks, so leading, trailing or doubled blanks never produce an
  // empty item.
  while (in >> item) {
    // Only the first equals sign divides the item, so a value may contain further ones: "a=b=c"
    // gives the name "a" and the value "b=c".
    const size_t eq = item.find('=');
    // An item without an equals sign becomes a name with an empty value. The test for npos is
    // needed because npos + 1 wraps round to 0, and substr(0) would then return the whole item as
    // its own value. An item that ends in the sign, such as "pAgrupar=", also gets an empty value,
    // since substr accepts a start equal to the length.
    out.emplace_back(item.substr(0, eq), eq == String::npos ? String() : item.substr(eq + 1));
  }
  return out;
}

// Each text model of the report's layout ("ReportFor" other than 1) and, as the runner
// loads it for "ReportFor" 1, the graphic layout beside it; each in both orientations where the layout offers them.
std::vector<Print> Prints(const PluginInfo& info, const String& line) {
  // Each entry owns a copy of its layout, because the text layout is shared by several models and
  // the graphic one is loaded from another file. The string is the "ReportFor" value to pass, or
  // empty when the layout offers no such choice.
  std::vector<std::pair<ReportLayout, String>> models;  // layout, "ReportFor"
  // Starts from the report's own layout, which the two loops below may replace. Their order
  // matters: the "layout=" file is loaded first, so the search for a layout per value looks up its
  // parameters in that file, wherever the item stands in the line.
  ReportLayout text = ReportLayout::Load(info.LayoutPath);
  // "layout=<file name>" prints with a layout beside the report's own, as "--layout" does.
  for (const auto& [name, value] : Parse(line))
    if (name == "layout")
      text = ReportLayout::Load((std::filesystem::path(info.LayoutPath).parent_path() / (value + ".json")).string());
  // A report with a layout per value of a list parameter prints, as the runner loads it, with the value's layout.
  for (const auto& [name, value] : Parse(line)) {
    // Cuts the five characters of ".json" and adds the value, so "X.json" with the value 2 becomes
    // "X-2.json". This relies on LayoutPath ending in that extension. The base is the plug-in's
    // own layout even when "layout=" has replaced the text, and the parameter's name is not part
    // of the file name.
    const String form = info.LayoutPath.substr(0, info.LayoutPath.size() - 5) + "-" + value + ".json";
    const ParamDef* def = text.FindParam(name);
    // The parameter must be known to the layout and be a list, because the file name alone would
    // let any parameter with the value 2 claim "X-2.json". An empty value is refused since it
    // would look for "X-.json". The null check has to come before Kind is read, and the disk is
    // asked only when the other conditions hold.
    if (def && def->Kind == ParamKind::List && !value.empty() && std::filesystem::exists(form)) {
      // This overwrites the layout in which def was looked up, so def must not be read after this
      // point.
      text = ReportLayout::Load(form);
      // The first item of the line that has a file decides. Going on would look up the remaining
      // names in the new layout and could replace it once more.
      break;
    }
  }
  // Asks the layout chosen above, not necessarily the plug-in's own. Without a "ReportFor" list,
  // Choices returns one empty string, which differs from "1" and so gives one text model. If "1"
  // is the only choice, no text model is added, and the report prints only when the graphic file
  // below exists.
  for (const String& model : Choices(text, "ReportFor"))
    if (model != "1") models.emplace_back(text, model);
  // "X.json" becomes "XGrafico.json". The name comes from the plug-in's own path, so a run with
  // "layout=" or with a layout per value still gets this same graphic layout beside its text
  // models.
  const String graphic = info.LayoutPath.substr(0, info.LayoutPath.size() - 5) + "Grafico.json";
  // The file on disk decides, whether or not the text layout lists "1" among its choices. The
  // graphic model goes last, after the text ones, and is repeated for each run line of the report.
  if (std::filesystem::exists(graphic)) models.emplace_back(ReportLayout::Load(graphic), "1");
  std::vector<Print> out;
  // Every model is combined with each orientation of its own layout. With the "ReportFor" choices
  // 0, 1 and 2, a graphic file and two orientations everywhere, the models are 0, 2 and the
  // graphic 1, which makes 3 x 2 = 6 prints for one run line.
  for (const auto& [layout, model] : models) {
    for (const String& orientation : Choices(layout, "pOrientacao")) {
      // Values starts empty and is filled in a fixed order: the month, "ReportFor", the
      // orientation, then the run line. The line comes last so that its settings follow the
      // general ones. Nothing is replaced here: a line with its own pDataInicial leaves two
      // entries of that name, the month's first.
      Print p{info.Name, line, layout, {}};
      // A date the report prints of its own (a monthly statement's end) is no input.
      for (const auto& v : kMonth)
        if (const ParamDef* d = layout.FindParam(v.first); d && d->Kind != ParamKind::Output) p.Values.push_back(v);
      // An empty model means that the layout has no "ReportFor" list, so no value is passed for
      // it.
      if (!model.empty()) p.Values.emplace_back("ReportFor", model);
      // The orientations come from the layout of this model, so the graphic layout may offer
      // others than the text one, or none.
      if (!orientation.empty()) p.Values.emplace_back("pOrientacao", orientation);
      for (const auto& v : Parse(line))
        if (v.first != "layout") p.Values.push_back(v);
      // A Print carries a whole layout, so it is moved instead of copied; p is not used again in
      // this round.
      out.push_back(std::move(p));
    }
  }
  return out;
}

// Gives the parameter lines of one report in table order. The result always has at least one
// element, which AllPrints depends on to reach every plug-in.
std::vector<String> RunLines(const String& report) {
  std::vector<String> lines;
  for (const RunLine& r : kRuns)
    if (SameName(r.Report, report)) lines.push_back(r.Params);
  // The empty line parses to no values, so the report prints with the month and its defaults.
  // Without it, a report missing from the table would be left out of the sweep without any notice.
  // A row with empty parameters, like the one for FinancialSurchargeTotal, has the same effect.
  if (lines.empty()) lines.push_back("");
  return lines;
}

// Expands plug-ins, then their run lines, then the prints of each line. The position of a print in
// this list is what Shard divides by, so the order must be the same in every process that takes a
// shard. Layouts are read from disk again for each run line, so a caller that needs the list more
// than once should keep it.
std::vector<Print> AllPrints() {
  std::vector<Print> out;
  for (const PluginInfo& info : PluginLoader::List())
    for (const String& line : RunLines(info.Name))
      for (Print& p : Prints(info, line)) out.push_back(std::move(p));
  return out;
}

// Needs shards above zero, because the remainder below divides by it, and shard from 0 to shards -
// 1. A shard number outside that range matches no remainder and gives an empty list, not an error.
std::vector<Print> Shard(int shard, int shards) {
  // The full list is built for every shard, since a print's index is known only after all the
  // reports before it have been expanded.
  std::vector<Print> all = AllPrints(), out;
  // Deals the prints out in turn: with 8 prints and 3 shards, shard 0 takes 0, 3 and 6, shard 1
  // takes 1, 4 and 7, and shard 2 takes 2 and 5. Together the shards cover each print exactly
  // once, and neighbouring prints of one report go to different shards when there is more than
  // one. Moving out of the list is fine because it is local and each element is visited once.
  for (size_t i = 0; i < all.size(); ++i)
    if (static_cast<int>(i % shards) == shard) out.push_back(std::move(all[i]));
  return out;
}

}  // namespace sweep
