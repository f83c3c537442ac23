// The ICMS assessment book of GO: the movement summed per four-digit CFOP (dots removed, shown as "1.102" with the
// description of the CFOP table), the quadros of the module, and the ICMS to pay in sections 15 and 16.
#include "reports/assessment/IcmsAssessmentBookGO/IcmsAssessmentBookGO.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"

namespace {

using namespace assessment;

// The heading of the ICMS to pay and one of its rows.
constexpr int kSecRecolherTitulo = 15, kSecRecolherLinha = 16;

const LivroTerceiro kLivroGO = {.Provedor = ProvedorTerceiro("TnFisDPGerarICMSGO"),
                                .ColunaDescricao = "Descricao",
                                .SecEspacoBanda = 9,
                                .QuebraSaidasSempre = false,
                                .ChaveSemPonto = true};

}  // namespace

TIcmsAssessmentBookGO::TIcmsAssessmentBookGO(TnrwReport* rep) : TAssessmentBookThird(rep, Perfil("GO"), kLivroGO) {}

void TIcmsAssessmentBookGO::GetDMsLivro() {
  TAssessmentBookThird::GetDMsLivro();
  cdsContrib = Cursor(FDM, "cdsContrib");
  cdsRecolhimento = Cursor(FDM, "cdsICMSRecolher");
}

void TIcmsAssessmentBookGO::ExecutarDMsLivro() {
  FDM->Params()->Param("pRelatorio")->SetAsInteger(1);
  TAssessmentBookThird::ExecutarDMsLivro();
}

void TIcmsAssessmentBookGO::AbrirCursoresEstabelecimento() {
  TAssessmentBookThird::AbrirCursoresEstabelecimento();
  Nfissfuncoes_u::AjustarCFOPcom7para4(curCFOP.get());
}

// Each side's page carries its own values; the joint page keeps those it finds.
void TIcmsAssessmentBookGO::ImprimirPeriodoSemMovimentacao(const String& movimento) {
  if (movimento == "E N T R A D A S") ValoresLado(true);
  if (movimento == "S A Í D A S") ValoresLado(false);
  TAssessmentBookThird::ImprimirPeriodoSemMovimentacao(movimento);
}

void TIcmsAssessmentBookGO::ValoresLado(bool entradas) {
  RepParam("pTipoOp", entradas ? "Créditos" : "Débitos");
  RepParam("pTipoImposto", entradas ? "Creditado" : "Debitado");
}

// The line of a four-digit code, whatever its sum.
void TIcmsAssessmentBookGO::GrupoMovimento(const String& chave, bool fimCodigo) {
  if (!fimCodigo) return;
  LimparParametros();
  String descricao, conta;
  BuscarCFOP(chave, descricao, conta);
  ImprimirBanda(Nfissfuncoes_u::FormatarCFOP(chave), descricao, FTotalCFOP);
  IniciarTotal(FTotalCFOP);
}

void TIcmsAssessmentBookGO::ImprimirDebitoCredito(TnClientDataSet* ds, int tipo) {
  const PerfilLivro& p = FPerfil;
  TField* descricao = ds->FieldByName("Descricao");
  TField* valor = ds->FieldByName("Valor");
  ds->First();
  if (!ds->IsEmpty()) {
    RepParam("pTipoResumo", tipo == 1 ? "Débito do Imposto" : "Crédito do Imposto");
    RepPrintSection(p.SecQuadroTitulo);
    RepPrintSection(p.SecQuadroRegua);
  }
  for (; !ds->Eof(); ds->Next()) {
    RepParam("pTexto", descricao->AsString());
    RepParam("pValor", FormatarValor(valor->AsFloat()));
    RepPrintSection(p.SecQuadroLinha);
  }
}

void TIcmsAssessmentBookGO::ImprimirApuracao() {
  RepParam("pTipoMovimento", "");
  ImprimirQuadro(cdsApuracao, "Apuração dos Saldos");
}

// The ICMS to pay: nothing at all, not even its heading, without a row.
void TIcmsAssessmentBookGO::ImprimirDebitosEstaduais() {
  const PerfilLivro& p = FPerfil;
  TnClientDataSet* ds = cdsRecolhimento;
  if (!AbrirDebitos(ds)) return;
  auto quebra = [&] {
    if (Continuo() || Rep()->CanPrintSection({{kSecRecolherTitulo, 1}, {kSecRecolherLinha, 1}})) return;
    RepPrintSection(p.SecQuadroRegua);
    RepEndOfPage(true);
  };
  quebra();
  RepPrintSection(p.SecQuadroRegua);
  RepPrintSection(kSecRecolherTitulo);
  for (; !ds->Eof(); ds->Next()) {
    EscreverDebito(ds);
    quebra();
    RepPrintSection(kSecRecolherLinha);
  }
  RepPrintSection(p.SecQuadroRegua);
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookGO)
