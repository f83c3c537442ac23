// The ICMS assessment book of AL: the run, the summary with document references and the ST and DIFAL/FCP
// blocks printed through the memo wrap; the movement is the SC family's on one page.
#include "reports/assessment/IcmsAssessmentBookAL/IcmsAssessmentBookAL.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/modules/asm/QuadroEngine.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"

using assessment::CriarModulo;
using assessment::ListaUF;
using assessment::SetParam;

namespace {

constexpr int kTipoLivro = 6;

TnClientDataSet* Cursor(TnDMPowerParam* m, const char* nome) {
  TnClientDataSet* ds = Nutildb::CDS(m->FindComponent(nome));
  if (!ds) throw Exception(String("Cursor ") + nome + " não encontrado no módulo");
  return ds;
}

}  // namespace

TIcmsAssessmentBookAL::TIcmsAssessmentBookAL(TnrwReport* rep)
    // Nobody can answer the numbering confirmation of an unattended run: it records without asking.
    : TAssessmentBookSC(rep, assessment::PoliticaApuracao(kTipoLivro, true)) {
  FKit.OnExisteOutroLivro = [this](TDateTime) { return ExisteOutroLivroSC(); };
  FImpMovimento = 2;
  FCabecalhoSaidasSempre = true;
}

TIcmsAssessmentBookAL::~TIcmsAssessmentBookAL() { LiberarModulos(); }

void TIcmsAssessmentBookAL::LiberarModulos() {
  for (TnDMPowerParam** m : {&FDMFisco, &FDMObs, &FDMTotalICMS, &FDMSubstTrib, &FDMDifalFCP})
    Nutilform::DestruirDMDefinitivo(*m);
}

// --- Run ---

void TIcmsAssessmentBookAL::ImprimirInterno() {
  const String estado = assessment::ValidarEstadoLivro(RepParam("pEstado"));
  if (!quadro::ExisteTabela("TOTALICMS" + estado))
    throw Exception("O estado " + estado + " informado em \"pEstado\" não tem a tabela TOTALICMS" + estado + ".");
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;

  FKit.FImpressaoReservado = false;
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  LerParametros();
  FEstado = estado;
  RepParam("pTipoLivro", IntToStr(kTipoLivro));
  if (!FKit.FSegundaPassagem) {
    if (!FKit.ConfirmarAtualizacaoLivro()) return;
    if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser menor que a data final!");
  }

  FTipoCabecalho = assessment::tcMovimento;
  FKit.FTermo = false;
  InstalarEventos();
  cdsResumo = cdsDetalhe = cdsSubstTrib = cdsObs = cdsCFOP = nullptr;
  try {
    FKit.CriarControleLivro();
    if (!FKit.FSegundaPassagem) CriarModulos();
    FKit.CalcularPeriodoTermo(main, FDataInicial, FDataFinal);
    FEtqDescrCFOP = Rep()->ObjectNameExists("etiDescrCFOP") ? Rep()->LabelByName("etiDescrCFOP") : nullptr;
    FEtqObs = Modelo1() && Rep()->ObjectNameExists("etiTexto") ? Rep()->LabelByName("etiTexto") : nullptr;
    FKit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); }, true);
    FKit.AtualizarControleLivro();
  } catch (...) {
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TIcmsAssessmentBookAL::CriarModulos() {
  LiberarModulos();
  FDMFisco = assessment::CriarModuloLancamentosICMS();
  FDMObs = CriarModulo("TnGemDPListarControleLivroObs");
  SetParam(FDMObs, "pTipoLivro", IntToStr(kTipoLivro));
  FDMTotalICMS = CriarModulo("TnFisDPListarTotalICMS" + FEstado);
  FDMSubstTrib = CriarModulo("TnFisDPGerarSubTribut");
  FDMDifalFCP = CriarModulo("TnFisDPGerarDIFALFCP");
  FStrLista = std::make_unique<TStringList>();
  if (FKit.FImprimirTermos) {
    FKit.CriarConfigLivro();
    CriarTermoOuAvisar();
  }
}

void TIcmsAssessmentBookAL::LiberarPassagem() {
  cdsPeriodo.reset();
  curEstado.reset();
  cdsResumo = cdsDetalhe = cdsSubstTrib = cdsObs = cdsCFOP = nullptr;
  if (IsDrawNormal()) {
    LiberarFornecedor();
    LiberarModulos();
    FStrLista.reset();
  }
  FKit.FinalizarPassagem();
  RemoverEventos();
}

void TIcmsAssessmentBookAL::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  FCodigoEmpresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  FCodigoEstab = main->FieldByName("CodigoEstab")->AsInteger();
  FKit.IniciarEstabelecimento(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  CriarCurPeriodoApuradoFis(1);
  if (!cdsPeriodo->IsEmpty()) {
    for (TnDMPowerParam* m : {FDMFisco, FDMObs, FDMTotalICMS, FDMSubstTrib, FDMDifalFCP}) {
      SetParam(m, "pCodigoEmpresa", IntToStr(FCodigoEmpresa));
      SetParam(m, "pCodigoEstab", IntToStr(FCodigoEstab));
    }
    EscreverEstabelecimento();
  }
  ImprimirPeriodos(false);
  FKit.VerifNumeracaoLivro();
}

void TIcmsAssessmentBookAL::ImprimirPeriodo() {
  // The printed end is the period's own, even when the activity ended within it.
  FKit.FPeriodoFinal = PeriodoDataFinal();
  RepParam("pDataPeriodoFim", DateToStr(FKit.FPeriodoFinal));
  FImpLinha = true;
  FImpCab = false;
  const String inicio = FMapPeriodo.DataInicial->AsString(), fim = FMapPeriodo.DataFinal->AsString();
  SetParam(FDMFisco, "pDataInicial", inicio);
  SetParam(FDMFisco, "pDataFinal", fim);
  FDMFisco->Executar();
  CarregarMovimento(FDMFisco);
  SetParam(FDMTotalICMS, "pDataInicial", inicio);
  SetParam(FDMTotalICMS, "pDataFinal", fim);
  FDMTotalICMS->Executar();

  if (FKit.FLivAtual == 0) FKit.ImprimirTermo(1, 0, 0);
  FImpEnt = FImpSai = FImp = false;
  ListarMovimento("A");
  ListarMovimento("B");
  ListarResumoAL();
  ImprimirObservacao(FDMObs, 115);
  ImprimirSubTributEDifalFCPAL();
}

// --- Memo lines ---

void TIcmsAssessmentBookAL::QuebraMemo(const String& texto) {
  TStringList linhas;
  linhas.SetText(texto);
  if (Rep()->ObjectNameExists("pTextoMemo")) Rep()->WrapText(&linhas, Rep()->LabelByName("pTextoMemo"), true, true);
  for (int i = 0; i < linhas.Count(); ++i) {
    RepParam("pTextoM", linhas.Strings(i));
    if (i > 0) {
      RepParam("pValor", "");
      RepParam("pAuxiliar", "");
    }
    if (Continuo() || Rep()->CanPrintSection({{14, 2}, {15, 1}})) {
      RepPrintSection(14);
    } else {
      RepPrintSection(14);
      RepPrintSection(15);
      RepEndOfPage(true);
      RepPrintSection(17);
    }
  }
}

// --- Summary ---

void TIcmsAssessmentBookAL::VerificarQuebraResumo() {
  if (Continuo() || Rep()->CanPrintSection(14)) return;
  RepPrintSection(15);
  RepEndOfPage(true);
  if (Modelo1()) {
    if (Rep()->ObjectNameExists("Linha1D11")) Rep()->ShapeByName("Linha1D11")->SetVisible(true);
    RepPrintSection(19);
  }
}

void TIcmsAssessmentBookAL::ListarResumoAL() {
  FTipoCabecalho = assessment::tcNenhum;
  cdsResumo = Cursor(FDMTotalICMS, "cdsDados");
  cdsResumo->SetIndexFieldNames("CODIGOOPERACAOFIS;CLASSIF;SEQUENCIA");
  cdsResumo->First();
  if (cdsResumo->IsEmpty()) return;
  TField* fCodigo = cdsResumo->FieldByName("CODIGOOPERACAOFIS");
  TField* fDescr = cdsResumo->FieldByName("DESCROPERACAOFIS");
  TField* fValor = cdsResumo->FieldByName("VALORTOTAL");
  TField* fClassif = cdsResumo->FieldByName("CLASSIF");
  TField* fSeq = cdsResumo->FieldByName("SEQUENCIA");
  TField* fPessoa = cdsResumo->FieldByName("CODIGOPESSOA");
  TField* fData = cdsResumo->FieldByName("DATALCTOFIS");
  TField* fNumero = cdsResumo->FieldByName("NUMERONF");
  RepParam("pTipoMovimento", "");
  FimPagina();
  bool primeira = true;
  for (; !cdsResumo->Eof(); cdsResumo->Next()) {
    const String descr = assessment::RetirarSinais(fDescr->AsString());
    if (fClassif->AsInteger() != 0) {
      RepParam("pTexto", "- " + descr);
      RepParam("pValor", "");
      RepParam("pAuxiliar", assessment::FormatarValor(fValor->AsFloat()));
      QuebraMemo(fSeq->AsString() == "1" ? "- " + descr : descr);
    } else {
      const char* titulo = nullptr;
      switch (fCodigo->AsInteger()) {
        case 1750:
          titulo = "D É B I T O   D O   I M P O S T O";
          break;
        case 1754:
          titulo = "C R É D I T O   D O  I M P O S T O";
          break;
        case 1760:
          titulo = "A P U R A Ç Ã O   D O S   S A L D O S";
          break;
        default:
          break;
      }
      if (titulo) {
        if (!primeira) RepPrintSection(15);
        RepParam("pTipoResumo", titulo);
        RepPrintSection(13);
      }
      RepParam("pTexto", descr);
      RepParam("pValor", assessment::FormatarValor(fValor->AsFloat()));
      RepParam("pAuxiliar", "");
      QuebraMemo(descr);
    }
    primeira = false;
    VerificarQuebraResumo();
    String referencia;
    if (!fPessoa->IsNull() && fSeq->AsInteger() > 0 &&
        ReferenciaDocumento(fPessoa->AsVariant(), fNumero->AsString(), fData->AsString(), referencia)) {
      VerificarQuebraResumo();
      RepParam("pTexto", referencia);
      RepParam("pValor", "");
      RepParam("pAuxiliar", "");
      QuebraMemo(referencia);
    }
  }
  RepPrintSection(15);
}

// --- ST and DIFAL/FCP ---

void TIcmsAssessmentBookAL::ImprimirSubTributEDifalFCPAL() {
  CarregarDMSubTributEDifal(FDMSubstTrib, FDMDifalFCP);
  RepParam("pAuxiliar", "");
  std::unique_ptr<TStringList> ufs(
      Nfissfuncoes_u::AgruparListasString(ListaUF(FDMSubstTrib), ListaUF(FDMDifalFCP), "AL"));
  for (int i = 0; i < ufs->Count(); ++i) {
    const String uf = ufs->Strings(i);
    FTipoCabecalho = assessment::tcNenhum;
    RepPrintSection(15);
    FimPagina();
    ImprimirSubstituicaoTributaria(FDMSubstTrib, uf);
    ImprimirDifalAL(uf);
  }
}

void TIcmsAssessmentBookAL::ImprimirSubstituicaoTributaria(TnDMPowerParam* st, const String& uf) {
  cdsSubstTrib = Cursor(st, "cdsDados");
  cdsSubstTrib->SetRange({uf}, {uf});
  cdsSubstTrib->First();
  if (cdsSubstTrib->IsEmpty()) return;
  ImprimirNomeQuadro(GetNomeQuadroSTOuDIFAL(uf, 13));
  TField* descr = cdsSubstTrib->FieldByName("Descr");
  TField* valor = cdsSubstTrib->Fields(cdsSubstTrib->FieldCount() - 1);
  int n = 0;
  for (; !cdsSubstTrib->Eof(); cdsSubstTrib->Next()) {
    const String texto = FormatFloat("00", ++n) + " - " + descr->AsString();
    RepParam("pTexto", texto);
    RepParam("pValor", assessment::FormatarValor(valor->AsFloat()));
    QuebraMemo(texto);
  }
  if (Rep()->CanPrintSection(15)) RepPrintSection(15);
}

void TIcmsAssessmentBookAL::ImprimirDifalAL(const String& uf) {
  if (!Nfissfuncoes_u::EhPeriodoNovaApuracaoDIFALFCP(PeriodoDataInicial())) return;
  TnClientDataSet* ds = Cursor(FDMDifalFCP, "cdsDados");
  ds->SetRange({uf}, {uf});
  ds->First();
  if (ds->IsEmpty()) return;
  ImprimirNomeQuadro(GetNomeQuadroSTOuDIFAL(uf, 77));
  TField* tipo = ds->FieldByName("TIPOREGISTRO");
  TField* descr = ds->FieldByName("DESCR");
  TField* valor = ds->Fields(ds->FieldCount() - 1);
  int n = 0;
  for (; !ds->Eof(); ds->Next()) {
    if (tipo->AsInteger() == 1) continue;
    const String texto = FormatFloat("00", ++n) + " - " + descr->AsString();
    RepParam("pValor", assessment::FormatarValor(valor->AsFloat()));
    QuebraMemo(texto);
  }
  if (Rep()->CanPrintSection(15)) RepPrintSection(15);
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookAL)
