// The ICMS assessment book of BA: the family's run and blocks, the movement merged over the sub-periods of a
// period, the quadros of "TnFisDPGerarICMSBA" with their observations and the ICMS to pay.
#include "reports/assessment/IcmsAssessmentBookBA/IcmsAssessmentBookBA.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

using assessment::FormatarValor;

// A period from 01/12/2025 to 31/01/2026 touches two years, so it gives two sub-periods and the
// provider runs twice; a period inside one year gives one run and no merge.
constexpr int kAnual = 7;  // the sub-periods of GerarDataPeriodo: one per calendar year

// The columns SomarMovimentoCFOP adds up. An amount column missing from this list would keep the
// first sub-period's figure and stay unset on the rows appended later.
const char* const kValores[] = {"ValorContabil", "BaseImposto", "ValorImposto", "IsentasImposto", "OutrasImposto"};

// An account that is no number above zero (empty, or zeros) keeps the one the earlier sub-periods gave.
bool ContaPositiva(TField* conta) {
  // The test works on text, so a long account cannot overflow a number: "3.1.2" has a digit other
  // than zero and passes, while "0" and an empty account do not.
  return Nutil::LimparStrToInteger(conta->AsString()).find_first_not_of('0') != String::npos;
}

}  // namespace

TIcmsAssessmentBookBA::TIcmsAssessmentBookBA(TnrwReport* rep) : TAssessmentBookLater(rep, assessment::Perfil("BA")) {}

// The release has to happen here, because once the base destructor runs this class's override can
// no longer be reached.
TIcmsAssessmentBookBA::~TIcmsAssessmentBookBA() { TIcmsAssessmentBookBA::LiberarObjetosLivro(); }

String TIcmsAssessmentBookBA::GetSQLOutraOperacao() {
  // The range spans the three quadros of ImprimirApuracao, so one query serves them all, and an
  // operation such as 30130 is not selected. Rows without an observation drop out too; the amount
  // on the quadro's own line is unaffected, as it comes from cdsQuadro14 and not from here.
  return "SELECT CODIGOOPERACAOFIS, VALOROUTRAOPERACAOFIS, OBSERVOUTRAOPERACAOFIS FROM OUTRAOPERACAOICMSBA WHERE "
         "CODIGOEMPRESA = :CODIGEMPRESA AND CODIGOESTAB = :CODIGOESTAB AND DATALCTOFIS BETWEEN :DATAINICIAL AND "
         ":DATAFINAL AND CODIGOOPERACAOFIS BETWEEN " +
         Nutil::ValorParaSQL(Variant(30050.0), ftFloat) + " and " + Nutil::ValorParaSQL(Variant(30120.0), ftFloat) +
         " AND OBSERVOUTRAOPERACAOFIS IS NOT NULL ORDER BY CODIGOOPERACAOFIS";
}

// --- Modules ---

void TIcmsAssessmentBookBA::CriarModulosLivro() { FDM = assessment::CriarModulo("TnFisDPGerarICMSBA"); }

void TIcmsAssessmentBookBA::LiberarObjetosLivro() {
  // The plain pointers are cleared before the objects behind them go: cdsCFOP and cdsDetalhe point
  // into the two owned copies, cdsQuadro14 and cdsICMSRecolher into the module.
  cdsQuadro14 = cdsICMSRecolher = nullptr;
  cdsDetalhe = cdsCFOP = nullptr;
  cdsCFOPRel.reset();
  cdsTotalCFOPRel.reset();
  Nutilform::DestruirDMDefinitivo(FDM);
}

void TIcmsAssessmentBookBA::ExecutarDMsLivro() {
  // The module receives the period's start and no end date; its parameters must be set before
  // Executar.
  FDM->Params()->Param("pDataInicial")->SetAsDate(PeriodoDataInicial());
  assessment::SetParam(FDM, "pCodigoEmpresa", IntToStr(FCodigoEmpresa));
  assessment::SetParam(FDM, "pCodigoEstab", IntToStr(FCodigoEstab));
  FDM->Executar();
}

void TIcmsAssessmentBookBA::GetDMsLivro() {
  cdsQuadro14 = assessment::Cursor(FDM, "cdsQuadro14");
  cdsICMSRecolher = assessment::Cursor(FDM, "cdsICMSRecolher");
}

// --- Movement ---

void TIcmsAssessmentBookBA::CarregarMovimentoCFOP() {
  // The period's own dates, not those clipped to the activity.
  std::unique_ptr<TnClientDataSet> subperiodos(
      Xorbfuncoes_u::GerarDataPeriodo(PeriodoDataInicial(), PeriodoDataFinal(), kAnual));
  TField* inicio = subperiodos->FieldByName("DataInicial");
  TField* fim = subperiodos->FieldByName("DataFinal");
  // These may still point at the copies made for the period before, which the first reset in the
  // loop destroys.
  cdsDetalhe = cdsCFOP = nullptr;
  for (subperiodos->First(); !subperiodos->Eof(); subperiodos->Next()) {
    TnDMPowerParam* fisco = ExecutarDMFisco(DateOf(inicio->AsDateTime()), DateOf(fim->AsDateTime()));
    TnClientDataSetMem* cfop = Nutildb::CDSM(fisco->FindComponent("cdsCFOP"));
    TnClientDataSetMem* total = Nutildb::CDSM(fisco->FindComponent("cdsTotalCFOP"));
    if (!cfop || !total) throw Exception("Cursor cdsCFOP ou cdsTotalCFOP não encontrado no módulo");
    // RecNo counts from 1: the first sub-period creates the copies and the later ones are added
    // into them.
    if (subperiodos->RecNo() > 1) {
      SomarMovimentoCFOP(cfop, total);
      continue;
    }
    cdsCFOPRel.reset(Nutildb::CloneCDS(cfop, false));
    cdsTotalCFOPRel.reset(Nutildb::CloneCDS(total, false));
    // SomarMovimentoCFOP searches both copies with FindKey, so the index fields must match the
    // keys it passes, in the same order.
    cdsCFOPRel->SetIndexFieldNames("CodigoCFOP");
    cdsTotalCFOPRel->SetIndexFieldNames("Origem;CodigoCFOP");
  }
  // The rows added went in at their key; the lists walk the copies from their first row.
  cdsCFOPRel->SetIndexFieldNames("CodigoCFOP");
  cdsTotalCFOPRel->SetIndexFieldNames("Origem;CodigoCFOP");
  // Applied after the loop, so that the merge compares the codes as the provider gave them.
  Nfissfuncoes_u::AjustarCFOPcom7para4(cdsCFOPRel.get());
  // The base's cursors are set only once both copies are complete; an exception in the loop leaves
  // them null.
  cdsCFOP = cdsCFOPRel.get();
  cdsDetalhe = cdsTotalCFOPRel.get();
}

// Adds one later sub-period in two passes, first the CFOPs missing from the list, then the totals
// by Origem and CFOP. With 5102 at 100 in December and 50 in January, its line ends at 150; 6102,
// sold only in January for 70, is appended to both copies.
void TIcmsAssessmentBookBA::SomarMovimentoCFOP(TnClientDataSetMem* cfop, TnClientDataSetMem* total) {
  std::unique_ptr<TnClientDataSetMem> cfopAux(Nutildb::CloneCDS(cfop, false)),
      totalAux(Nutildb::CloneCDS(total, false));
  // A CFOP already listed keeps its description and account.
  TField* codigo = cfopAux->FieldByName("CodigoCFOP");
  for (cfopAux->First(); !cfopAux->Eof(); cfopAux->Next()) {
    if (cdsCFOPRel->FindKey({codigo->AsVariant()})) continue;
    cdsCFOPRel->Append();
    for (const char* c : {"CodigoEstab", "CodigoCFOP", "DescrCFOP", "ContaCtbLivro"})
      cdsCFOPRel->FieldByName(c)->SetAsVariant(cfopAux->FieldByName(c)->AsVariant());
    cdsCFOPRel->Post();
  }
  TField* origem = totalAux->FieldByName("Origem");
  TField* cfopTotal = totalAux->FieldByName("CodigoCFOP");
  TField* conta = totalAux->FieldByName("ContaCtbLivro");
  for (totalAux->First(); !totalAux->Eof(); totalAux->Next()) {
    const bool achou = cdsTotalCFOPRel->FindKey({origem->AsString(), cfopTotal->AsVariant()});
    if (achou) {
      cdsTotalCFOPRel->Edit();
    } else {
      cdsTotalCFOPRel->Append();
      for (const char* c : {"CodigoEstab", "CodigoCFOP", "Origem"})
        cdsTotalCFOPRel->FieldByName(c)->SetAsVariant(totalAux->FieldByName(c)->AsVariant());
    }
    for (const char* c : kValores) {
      TField* f = cdsTotalCFOPRel->FieldByName(c);
      // A row just appended starts from 0 and takes the new amount alone.
      f->SetAsFloat((achou ? f->AsFloat() : 0) + totalAux->FieldByName(c)->AsFloat());
    }
    // The last sub-period with a usable account decides the one shown. An appended row whose
    // account fails the test leaves the column unset.
    if (ContaPositiva(conta)) cdsTotalCFOPRel->FieldByName("ContaCtbLivro")->SetAsVariant(conta->AsVariant());
    cdsTotalCFOPRel->Post();
  }
  cfopAux->EmptyDataSet();
  totalAux->EmptyDataSet();
}

// --- Quadros and ICMS to pay ---

void TIcmsAssessmentBookBA::ImprimirQuadro(double de, double ate, const String& titulo) {
  TField* ordem = cdsQuadro14->FieldByName("Ordem");
  TField* operacao = cdsQuadro14->FieldByName("operacao");
  TField* descricao = cdsQuadro14->FieldByName("Descricao");
  TField* valor = cdsQuadro14->FieldByName("VALOR");
  // The range left by the quadro before is dropped first. The new one relies on the "operacao"
  // index set in ImprimirApuracao and includes both ends.
  cdsQuadro14->CancelRange();
  cdsQuadro14->SetRange({de}, {ate});
  cdsQuadro14->First();
  if (cdsQuadro14->IsEmpty()) return;
  ImprimirTituloApuracao(titulo);
  while (!cdsQuadro14->Eof()) {
    // The number is the row's own Ordem padded to three digits, not a count per quadro, so it runs
    // on: credits 001 and 002 can be followed by 003 under the balances.
    ImprimirLinhaApuracao(FormatFloat("000", ordem->AsInteger()) + " - " + descricao->AsString(),
                          FormatarValor(valor->AsFloat()), "");
    // Must come before Next, while the operation is still that of the line just printed.
    ImprimirOutrasOperacoes(operacao->AsInteger());
    cdsQuadro14->Next();
    // Tested after Next, so the closing section prints once, below the last line and its
    // observations.
    if (cdsQuadro14->Eof()) RepPrintSection(FPerfil.SecQuadroRegua);
  }
}

void TIcmsAssessmentBookBA::ImprimirApuracao() {
  cdsQuadro14->SetIndexFieldNames("operacao");
  RepParam("pTipoMovimento", "");
  // The credits before the debits, as the book has always printed them.
  ImprimirQuadro(30075, 30100, "Crédito do Imposto");
  // The three ranges do not touch: an operation between them, such as 30102, would print in no
  // quadro.
  ImprimirQuadro(30050, 30070, "Débito do Imposto");
  ImprimirQuadro(30105, 30120, "Saldos Apurados");
  TField* data = cdsICMSRecolher->FieldByName("DataVencimento");
  TField* imposto = cdsICMSRecolher->FieldByName("CodigoImposto");
  TField* variacao = cdsICMSRecolher->FieldByName("VariacaoImposto");
  TField* valor = cdsICMSRecolher->FieldByName("Valor");
  // The callback only fills the parameters from the current row, and it holds these local fields
  // by reference, so it is valid only during this call. Tax 1 with variation 2 prints as "1 - 2".
  ImprimirDebitosEstaduais(cdsICMSRecolher, [&] {
    RepParam("pNumero", imposto->AsString() + " - " + variacao->AsString());
    RepParam("pData", data->AsString());
    RepParam("pValorInf", FormatarValor(valor->AsFloat()));
  });
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookBA)
