// The ICMS assessment book of AP: the family's declaration book on the columns of "TnFisDPGerarDIAP".
#include "reports/assessment/IcmsAssessmentBookAP/IcmsAssessmentBookAP.h"

#include "frame/nrwBaseDllReg.h"

namespace {

using namespace assessment;

// Entries and exits come from separate cursors that share one set of column names, which is why
// ImpostoEntradas and ImpostoSaidas are both VALORIMPOSTO. The names are plain text looked up at
// run time, so a column renamed in the module is not caught when this compiles. With
// UmaLinhaPorRegistro false, consecutive rows of one CFOP make one printed line: exits of 1000 and
// 500 under 5102, taxed at different rates, print as a single 1.500,00.
const LivroDeclaracao kLivroAP = {.Provedor = {.Modulo = "TnFisDPGerarDIAP",
                                               .Colunas = {.Entradas = "cdsEntradas",
                                                           .Saidas = "cdsSaidas",
                                                           .Pulados = {},
                                                           .Codigo = "CODIGOCFOP",
                                                           .Contabil = "VALORCONTABILIMPOSTO",
                                                           .Base = "BASECALCULOIMPOSTO",
                                                           .ImpostoEntradas = "VALORIMPOSTO",
                                                           .ImpostoSaidas = "VALORIMPOSTO",
                                                           .Isentas = "ISENTASIMPOSTO",
                                                           .Outras = "OUTRASIMPOSTO"},
                                               .MovimentoEntradas = "E N T R A D A S ",
                                               .MovimentoSaidas = "S A Í D A S",
                                               .CabecalhoDasSaidas = CabecalhoSaidas::ComEntradas,
                                               .CabecalhoInicial = chNenhum,
                                               .Cabecalho = {}},
                                  .Descricao = "DESCRCFOP",
                                  .Conta = "CODCONTABIL",
                                  .UmaLinhaPorRegistro = false};

}  // namespace

// The class overrides nothing, so what sets this book apart is the profile and kLivroAP. The table
// has static storage and outlives the reports built on it.
TIcmsAssessmentBookAP::TIcmsAssessmentBookAP(TnrwReport* rep)
    : TAssessmentBookDeclaration(rep, Perfil("AP"), kLivroAP) {}

FISREP_REPORT_CLASS(TIcmsAssessmentBookAP)
