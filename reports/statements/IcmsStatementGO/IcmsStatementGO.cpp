// The GO statement: ten blocks on the monthly run, each row clearing the values of the one before.
#include "reports/statements/IcmsStatementGO/IcmsStatementGO.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

using namespace icms_statement_go;

namespace {

// A new company always starts a page; the cursors stay the provider's.
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSGO",
                                     .QuebraPorEmpresa = true,
                                     .Cursores = statements::Liberacao::Provedor};

// Section 21 is printed ahead of a block's title. Section 22 is never printed in this code; it
// serves as the measure of the space a title needs.
constexpr int kLinhaBloco = 21, kEspacoTitulo = 22;

// A new map object bound to the cursor, replacing (and so releasing) the one before.
template <class T>
T* Mapear(std::unique_ptr<T>& campo, TnClientDataSet* ds) {
  // The assignment destroys the earlier map, so a pointer returned for the same member before this
  // call is no longer valid. With a null cursor the new map is returned unbound.
  campo = std::make_unique<T>();
  if (ds) Nfieldmapper_u::FieldMapper()->MapearFields(ds, campo.get());
  return campo.get();
}

}  // namespace

TIcmsStatementGO::TIcmsStatementGO(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&curEntradas, "cdsEntradas"},
                         {&cdsSaidas, "cdsSaidas"},
                         {&curDebitos, "cdsDebitos"},
                         {&curCreditos, "cdsCreditos"},
                         {&curInformacoesAdicionais, "cdsInformacoesAdicionais"},
                         {&curAbatimentoDeducao, "cdsAbatimentoDed"},
                         {&curControleCreditoFiscais, "cdsControleCred"},
                         {&curApuracao, "cdsApuracao"},
                         {&curSubstituicaoTributaria, "cdsSubTributaria"},
                         {&curICMSARecolher, "cdsICMSRecolher"}}) {}

TIcmsStatementGO::~TIcmsStatementGO() = default;

// The calls follow the order on paper. Debits must be finished before credits begin, since both
// use MapDebitoCredito and the second call replaces the map of the first.
void TIcmsStatementGO::ImprimirDemonstracao() {
  ImprimirEntradas();
  ImprimirSaidas();
  ImprimirDebitos();
  ImprimirCreditos();
  ImprimirInformacoesAdicionais();
  ImprimirAbatimentos();
  ImprimirControleCreditos();
  ImprimirQuadroApuracao();
  ImprimirSubstTributaria();
  ImprimirICMSARecolher();
}

// Covers the parameters that rows of different sections share, such as R1 to R5. pValor and
// pOperacao are not in the list; the rows that print them set them every time.
void TIcmsStatementGO::LimparValores() {
  for (const char* nome : {"pCFOP", "pDescricao", "pValorContabil", "pBaseCalculo", "pImposto", "pImpostoST",
                           "pIsentas", "pOutras", "R1", "R2", "R3", "R4", "R5"})
    Saida(nome, "");
}

// Made whatever the continuous mode says, as this statement always did.
void TIcmsStatementGO::VerificarEspacoTitulo() {
  // When section 22 no longer fits, the page is marked as ended.
  if (!Rep()->CanPrintSection(kEspacoTitulo)) Rep()->SetCSLIsPageEnd(true);
}

// This statement never repeats a heading on a new page: FDetalheTitulo stays 0.
void TIcmsStatementGO::ImprimirBlocoGO(TnClientDataSet* ds, const char* titulo, int cabecalho, bool omiteZerado,
                                       TField* valor, const std::function<void()>& linha) {
  // The functions capture this call's parameters by reference, so they are good only until it
  // returns and must not be stored.
  ImprimirBloco({.Cursor = ds,
                 .Titulo =
                     [&] {
                       // Section 21 goes out before the space is measured, so the test sees the
                       // room left after it.
                       RepPrintSection(kLinhaBloco);
                       Saida("pTitulo", titulo);
                       VerificarEspacoTitulo();
                     },
                 .Cabecalho = cabecalho,
                 .Zerado = omiteZerado ? std::function<bool()>([valor] { return Zerados({valor}); }) : nullptr,
                 .Linha =
                     [&] {
                       // Clearing must come before linha, which sets the values and prints the row
                       // at once; a column that the row does not set then prints blank.
                       LimparValores();
                       linha();
                     },
                 .RepeteCabecalho = false});
}

void TIcmsStatementGO::ImprimirEntradas() {
  // The map must be bound before the block starts. The row function keeps the pointer m and reads
  // the fields again for each row the cursor stands on.
  TMapLcto* m = Mapear(MapLctosEnt, curEntradas);
  ImprimirBlocoGO(curEntradas, "Entradas", 10, false, nullptr, [this, m] {
    Saida("pCFOP", m->CFOP->AsString());
    Saida("pDescricao", m->Natureza->AsString());
    Valor("pValorContabil", m->ValorContabil);
    Valor("pBaseCalculo", m->BaseCalculo);
    Valor("pImposto", m->ICMSCreditado);
    Valor("pImpostoST", m->ICMSSubs);
    Valor("pIsentas", m->Isentas);
    Valor("pOutras", m->Outras);
    RepPrintSection(11);
  });
}

// The exits' tax columns are read by name: the entries' map has no ICMSDebitado.
void TIcmsStatementGO::ImprimirSaidas() {
  TMapLcto* m = Mapear(MapLctosSai, cdsSaidas);
  ImprimirBlocoGO(cdsSaidas, "Saídas", 10, false, nullptr, [this, m] {
    Saida("pCFOP", m->CFOP->AsString());
    Saida("pDescricao", m->Natureza->AsString());
    Valor("pValorContabil", m->ValorContabil);
    Valor("pBaseCalculo", m->BaseCalculo);
    Valor("pImposto", cdsSaidas->FieldByName("ICMSDebitado"));
    // Adds the substitution tax of the state and that of other states into the one ST column: 10
    // and 5 print as 15. The sum is a plain number and not a field, hence FormatarValor instead of
    // Valor.
    Saida("pImpostoST", FormatarValor(cdsSaidas->FieldByName("ICMSSubsEstado")->AsFloat() +
                                      cdsSaidas->FieldByName("ICMSSubsOutrasUF")->AsFloat()));
    Valor("pIsentas", m->Isentas);
    Valor("pOutras", m->Outras);
    RepPrintSection(11);
  });
}

// Serves the six blocks that have just a description and a value, in sections 12 and 13. Debits,
// credits, assessment and tax substitution pass true to apply the zero test; additional
// information and deductions pass false.
void TIcmsStatementGO::ImprimirDescricaoValor(TnClientDataSet* ds, std::unique_ptr<TMapDescricaoValor>& mapa,
                                              const char* titulo, bool omiteZerado) {
  TMapDescricaoValor* m = Mapear(mapa, ds);
  // m->Valor is read here as an argument, so Mapear has to run first.
  ImprimirBlocoGO(ds, titulo, 12, omiteZerado, m->Valor, [this, m] {
    Saida("pDescricao", m->Descricao->AsString());
    Valor("pValor", m->Valor);
    RepPrintSection(13);
  });
}

void TIcmsStatementGO::ImprimirDebitos() {
  ImprimirDescricaoValor(curDebitos, MapDebitoCredito, "Débito de Imposto", true);
}

void TIcmsStatementGO::ImprimirCreditos() {
  // Takes over the map member that the debits used; their rows are already printed, so the old map
  // is no longer needed.
  ImprimirDescricaoValor(curCreditos, MapDebitoCredito, "Crédito de Imposto", true);
}

void TIcmsStatementGO::ImprimirInformacoesAdicionais() {
  ImprimirDescricaoValor(curInformacoesAdicionais, MapInformacoesAdic, "Informações Adicionais", false);
}

void TIcmsStatementGO::ImprimirAbatimentos() {
  ImprimirDescricaoValor(curAbatimentoDeducao, MapDeducaoAbatimento, "Abatimento / Deduções", false);
}

void TIcmsStatementGO::ImprimirControleCreditos() {
  TMapCreditosFiscais* m = Mapear(MapCreditosFiscais, curControleCreditoFiscais);
  ImprimirBlocoGO(curControleCreditoFiscais, "Controle de Créditos Fiscais", 19, false, nullptr, [this, m] {
    Saida("pOperacao", m->CodigoOperacao->AsString());
    Saida("pDescricao", m->Descricao->AsString());
    // R1 to R5 hold amounts here, while the ICMS block puts dates and a tax code in R1 to R4, so
    // the meaning of these parameters depends on the section printed.
    Valor("R1", m->CredPerAnt);
    Valor("R2", m->TotalCredAproPeriodo);
    Valor("R3", m->TotalCredRecebTransf);
    Valor("R4", m->TotalCreditUtilizadoPer);
    Valor("R5", m->SaldoCreditoFiscalTransp);
    RepPrintSection(20);
  });
}

void TIcmsStatementGO::ImprimirQuadroApuracao() {
  ImprimirDescricaoValor(curApuracao, MapApuracao, "Apuração", true);
}

void TIcmsStatementGO::ImprimirSubstTributaria() {
  ImprimirDescricaoValor(curSubstituicaoTributaria, MapSubstituicaoTrib, "Substituição Tributária", true);
}

// The fit test comes first, for an empty cursor too, as this statement always did.
void TIcmsStatementGO::ImprimirICMSARecolher() {
  // For a cursor with rows the space is tested again when ImprimirBlocoGO prints the title.
  VerificarEspacoTitulo();
  TMapICMSARecolher* m = Mapear(MapICMSARecolher, curICMSARecolher);
  ImprimirBlocoGO(curICMSARecolher, "ICMS a Recolher", 23, false, nullptr, [this, m] {
    Saida("R1", m->DataInicial->AsString());
    Saida("R2", m->DataFinal->AsString());
    Saida("R3", m->DataVencimento->AsString());
    Saida("R4", m->CodigoImposto->AsString());
    // R5 is the one amount of this row; the four values before it are written as plain text.
    Valor("R5", m->ValorDebito);
    RepPrintSection(24);
  });
}

FISREP_REPORT_CLASS(TIcmsStatementGO)
