// The ICMS assessment book of PE: the module of each establishment's assessment model, the movement line by line
// with its account, the quadros with the other operations of OUTRAOPERACAOICMSPE under their "Outros" lines, and
// the state debits.
#include "reports/assessment/IcmsAssessmentBookPE/IcmsAssessmentBookPE.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nutilicmspe_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

using namespace assessment;

// The column heads of the state debits and a debit line.
constexpr int kSecDebitoTitulos = 18, kSecDebitoLinha = 19, kSecOutraOperacao = 21;

const LivroTerceiro kLivroPE = {.Provedor = ProvedorTerceiro("TnFisDPGerarICMSPE"),
                                .ColunaDescricao = "Descr",
                                .SecEspacoBanda = kSecDebitoTitulos,
                                .QuebraSaidasSempre = true,
                                .ChaveSemPonto = false};

// The codes of the other operations under a quadro line, by model (1 SEF I, 2 SEF II).
struct Faixa {
  int De, Ate;
};
const Faixa kOutrosCreditos[] = {{14040, 14055}, {35075, 35165}};
const Faixa kOutrosDebitos[] = {{14000, 14006}, {35205, 35250}};

String Filtro(const Faixa (&faixas)[2], int modelo) {
  if (modelo != 1 && modelo != 2) return "";
  const Faixa& f = faixas[modelo - 1];
  return " and (O.CODIGOOPERACAOFIS between " + Nutil::ValorParaSQL(Variant(double(f.De)), ftFloat) + " and " +
         Nutil::ValorParaSQL(Variant(double(f.Ate)), ftFloat) + ")";
}

}  // namespace

TIcmsAssessmentBookPE::TIcmsAssessmentBookPE(TnrwReport* rep) : TAssessmentBookThird(rep, Perfil("PE"), kLivroPE) {}

TIcmsAssessmentBookPE::~TIcmsAssessmentBookPE() { LiberarCursoresModulo(); }

void TIcmsAssessmentBookPE::CriarModulosLivro() { FTipoCabecalho = FLivro.CabecalhoInicial; }

void TIcmsAssessmentBookPE::LiberarObjetosLivro() {
  curOutraOperacaoPE.reset();
  TAssessmentBookThird::LiberarObjetosLivro();
}

void TIcmsAssessmentBookPE::GetDMsLivro() {
  TAssessmentBookThird::GetDMsLivro();
  cdsObrigacoes = Cursor(FDM, "cdsObrigacoes");
  cdsContrib = Cursor(FDM, "cdsContrib");
  cdsDebitosEst = Cursor(FDM, "cdsDebitosEst");
}

void TIcmsAssessmentBookPE::ImprimirEstabelecimento() {
  if (CriarDMApuracao()) TAssessmentBookThird::ImprimirEstabelecimento();
}

// The model in force at the report's end date; the module of the establishment before goes with its cursors.
bool TIcmsAssessmentBookPE::CriarDMApuracao() {
  TnClientDataSet* main = DataSet();
  TnUtilICMSPE* opcao = Nutilicmspe_u::ControleICMSPE();
  opcao->SetCodigoEmpresa(main->FieldByName("CodigoEmpresa")->AsInteger());
  opcao->SetCodigoEstab(main->FieldByName("CodigoEstab")->AsInteger());
  opcao->SetDataOpcao(FDataFinal);
  FTipoApuracao = opcao->GetTipoApuracao();
  LiberarCursoresModulo();
  Nutilform::DestruirDMDefinitivo(FDM);
  if (FTipoApuracao != 1 && FTipoApuracao != 2) {
    // Without a module of its own it would print on the figures of the establishment before.
    if (IsDrawNormal())
      Rep()->MsgMensagem(1, Xorbfuncoes_u::CriarTextoItemEmpresa(main, true) +
                                " : O modelo de apuração da opção do ICMS PE (" + IntToStr(FTipoApuracao) +
                                ") não é SEF I (1) nem SEF II (2): o estabelecimento não foi impresso.");
    return false;
  }
  FDM = CriarModulo(FTipoApuracao == 1 ? "TnFisDPGerarICMSPE" : "TnFisDPGerarICMSPESEFII");
  return true;
}

// --- Movement ---

void TIcmsAssessmentBookPE::ValoresLado(bool entradas) {
  RepParam("pTipoImposto", entradas ? "Creditado" : "Debitado");
  RepParam("pTipoOp", entradas ? "Crédito" : "Débito");
}

void TIcmsAssessmentBookPE::LinhaMovimento(const String& cfop, const String& natureza) {
  String descricao, conta;
  BuscarCFOP(cfop, descricao, conta);
  RepParam("pContaCtb", conta);
  RepParam("pCodigoCFOP", cfop);
  RepParam("pDescrCFOP", natureza);
  EscreverValores(FDetalhe);
  RepPrintSection(FPerfil.SecMovimentoLinha);
}

// --- Quadros ---

void TIcmsAssessmentBookPE::ImprimirDebitoCredito(TnClientDataSet* ds, int tipo) {
  const PerfilLivro& p = FPerfil;
  TField* descricao = ds->FieldByName("Descr");
  TField* valor = ds->FieldByName("Valor");
  ds->First();
  if (!ds->IsEmpty()) {
    RepParam("pTipoResumo", tipo == 1 ? "Débito do Imposto" : "Crédito do Imposto");
    // The title always prints, on the next page when it does not fit with its first line.
    if (!Continuo() && !Rep()->CanPrintSection({{p.SecQuadroTitulo, 1}, {p.SecQuadroRegua, 1}, {p.SecQuadroLinha, 1}}))
      RepEndOfPage(true);
    RepPrintSection(p.SecQuadroTitulo);
    RepPrintSection(p.SecQuadroRegua);
  }
  for (; !ds->Eof(); ds->Next()) {
    const String texto = descricao->AsString();
    RepParam("pTexto", texto);
    RepParam("pValor", FormatarValor(valor->AsFloat()));
    RepPrintSection(p.SecQuadroLinha);
    // The line decides the codes, whatever the quadro; the text must match exactly.
    if (texto == "Outros Créditos")
      CriarCurOutraOperacao(GetFiltroOutrosCreditos());
    else if (texto == "Outros Débitos")
      CriarCurOutraOperacao(GetFiltroOutrosDebitos());
    if (curOutraOperacaoPE) ImprimirOutrasOperacoes();
  }
}

String TIcmsAssessmentBookPE::GetFiltroOutrosCreditos() const { return Filtro(kOutrosCreditos, FTipoApuracao); }

String TIcmsAssessmentBookPE::GetFiltroOutrosDebitos() const { return Filtro(kOutrosDebitos, FTipoApuracao); }

String TIcmsAssessmentBookPE::GetSQLOutraOperacao(const String& filtro) {
  return "select O.CODIGOOPERACAOFIS,        F.DESCROPERACAOFIS,        sum(O.VALOROUTRAOPERACAOFIS) "
         "VALOROUTRAOPERACAOFIS from OUTRAOPERACAOICMSPE O join OPERACAOFIS F on F.CODIGOOPERACAOFIS = "
         "O.CODIGOOPERACAOFIS where O.CODIGOEMPRESA = :pCodigoEmpresa   and O.CODIGOESTAB = :pCodigoEstab   and "
         "O.DATALCTOFIS between :pDataInicio and :pDataFim   " +
         filtro +
         " group by O.CODIGOOPERACAOFIS,          F.DESCROPERACAOFIS,          O.DATALCTOFIS order by "
         "O.CODIGOOPERACAOFIS, O.DATALCTOFIS";
}

// The whole period: a quarter lists the operations of its three months.
void TIcmsAssessmentBookPE::CriarCurOutraOperacao(const String& filtro) {
  curOutraOperacaoPE.reset(
      Nutildb::ExecutarSQL(GetSQLOutraOperacao(filtro),
                           VarArrayOf({FCodigoEmpresa, FCodigoEstab, PeriodoDataInicial(), PeriodoDataFinal()})));
  curOutraOperacaoPE->SetIndexFieldNames("CODIGOOPERACAOFIS");
}

// One line per code and posting date, in code order.
void TIcmsAssessmentBookPE::ImprimirOutrasOperacoes() {
  TField* codigo = curOutraOperacaoPE->FieldByName("CODIGOOPERACAOFIS");
  TField* descricao = curOutraOperacaoPE->FieldByName("DESCROPERACAOFIS");
  TField* valor = curOutraOperacaoPE->FieldByName("VALOROUTRAOPERACAOFIS");
  for (curOutraOperacaoPE->First(); !curOutraOperacaoPE->Eof(); curOutraOperacaoPE->Next()) {
    RepParam("pTextoOut", codigo->AsString() + " - " + descricao->AsString());
    RepParam("pValorOut", FormatarValor(valor->AsFloat()));
    RepPrintSection(kSecOutraOperacao);
  }
  curOutraOperacaoPE.reset();
}

void TIcmsAssessmentBookPE::ImprimirApuracao() {
  RepParam("pTipoMovimento", "");
  ImprimirQuadro(cdsApuracao, "Apuração dos Saldos");
  ImprimirQuadro(cdsObrigacoes, "Obrigações");
}

void TIcmsAssessmentBookPE::ImprimirDebitosEstaduais() {
  const PerfilLivro& p = FPerfil;
  TnClientDataSet* ds = cdsDebitosEst;
  if (!AbrirDebitos(ds)) return;
  RepParam("pTipoResumo", "Débitos Estaduais");
  // The title block always prints, whole on the next page when it does not fit with a first debit.
  FTipoCabecalho = chNenhum;
  if (!Continuo() && !Rep()->CanPrintSection(
                         {{p.SecQuadroTitulo, 1}, {p.SecQuadroRegua, 1}, {kSecDebitoTitulos, 1}, {kSecDebitoLinha, 1}}))
    RepEndOfPage(true);
  RepPrintSection(p.SecQuadroTitulo);
  RepPrintSection(p.SecQuadroRegua);
  RepPrintSection(kSecDebitoTitulos);
  FTipoCabecalho = chQuadroRepetido;
  for (; !ds->Eof(); ds->Next()) {
    EscreverDebito(ds);
    if (!Continuo() && !Rep()->CanPrintSection({{kSecDebitoLinha, 1}, {p.SecQuadroRegua, 1}})) {
      RepPrintSection(p.SecQuadroRegua);
      RepEndOfPage(true);
    }
    RepPrintSection(kSecDebitoLinha);
  }
  RepPrintSection(p.SecQuadroRegua);
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookPE)
