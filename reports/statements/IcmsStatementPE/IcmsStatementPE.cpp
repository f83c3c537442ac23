// The PE statement: the module chosen per establishment by its PE option, the CFOP blocks of the family without
// bold rows or repeated headings, and two blocks of two lists side by side. The layout's values are cleared once
// before anything prints.
#include "reports/statements/IcmsStatementPE/IcmsStatementPE.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nutilicmspe_u.h"
#include "host/modules/DMPowerParam.h"

namespace {

// Prints the statement with a data module chosen anew for each establishment. Selecionar asks the
// PE option for the current company, establishment and start date, and either declines the
// establishment or puts a fresh module in FDM. ImprimirDemonstracao then reads the six cursors:
// entries and exits go through the inherited CFOP block, the other four are paired in
// ImprimirLadoALado. Since CriarProvedor does nothing in this class, nothing can be read before
// Selecionar has returned true.
const statements::Variacao kVariacao{
    .Provedor = "", .RepeteCabecalho = false, .Cursores = statements::Liberacao::Liberar, .Mensagens = true};

// Section 17 is printed both in front of each CFOP title and at the end of a block, so two of them
// in a row between entries and exits are expected.
constexpr int kCabecalhoCFOP = 10, kLinhaCFOP = 11, kCabecalhoLados = 13, kLinhaLados = 14, kTitulo = 16,
              kLinhaFinal = 17;

}  // namespace

TIcmsStatementPE::TIcmsStatementPE(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsEntradas, "cdsEntradas"},
                         {&cdsSaidas, "cdsSaidas"},
                         {&cdsDebitos, "cdsDebitos"},
                         {&cdsCreditos, "cdsCreditos"},
                         {&cdsApuracao, "cdsApuracao"},
                         {&cdsObrigacoes, "cdsObrigacoes"}}) {}

TIcmsStatementPE::~TIcmsStatementPE() = default;

void TIcmsStatementPE::Preparar() {
  // These are blanked once for the whole run, so code that fills a value for some lines only must
  // clear it itself, as ImprimirLadoALado does with its four.
  for (const char* v : {"pCFOP",
                        "pNatureza",
                        "pVlrContabil",
                        "pVlrBsCalculo",
                        "pICMSCreditado",
                        "pFonte",
                        "pEntradas",
                        "pIsentas",
                        "pOutras",
                        "pDescrTotal",
                        "pTotalVlrContabil",
                        "pTotalVlrBsCalculo",
                        "pTotalICMSCreditado",
                        "pTotalFonte",
                        "pTotalEntradas",
                        "pTotalIsentas",
                        "pTotalOutras",
                        "pDescr1",
                        "pDescr2",
                        "pTexto1",
                        "pTexto2",
                        "pValor1",
                        "pValor2",
                        "pDestino",
                        "pTexto"})
    Saida(v, "");
}

// The option in force on the date entered says whether the establishment prints and with which module; a model
// without a module of its own is reported rather than run with another establishment's module.
bool TIcmsStatementPE::Selecionar() {
  TnUtilICMSPE* opcao = Nutilicmspe_u::ControleICMSPE();
  // The two questions below take no arguments and answer for what is set here, so all three values
  // must be set first.
  opcao->SetCodigoEmpresa(FCodigoEmpresa);
  opcao->SetCodigoEstab(FCodigoEstab);
  opcao->SetDataOpcao(FDataInicial);
  if (!opcao->EhOptanteICMSPE()) return false;
  const int modelo = opcao->GetTipoApuracao();
  // Tested before the current module is released. Model 3 for establishment 2/7 gives a message
  // ending in "não suportado: 3" and no printing, whereas an establishment without the option is
  // passed over silently.
  if (modelo != 1 && modelo != 2) {
    Aviso("Empresa: " + FormatFloat("0000", FCodigoEmpresa) + " - Estabelecimento: " +
          FormatFloat("0000", FCodigoEstab) + " - Modelo de apuração do ICMS PE não suportado: " + IntToStr(modelo));
    return false;
  }
  // The module of the previous establishment goes before the next one is created, so its data
  // cannot carry over.
  LiberarProvedor();
  TComponent* provedor =
      Nutilform::CriarDMNovo(modelo == 1 ? "TnFisDPGerarICMSPE" : "TnFisDPGerarICMSPESEFII", nullptr);
  // The module is created without an owner, so until FDM holds it this function must free it: if
  // the cast throws, it is deleted and the error passed on.
  try {
    FDM = As<TnDMPowerParam>(provedor);
  } catch (...) {
    delete provedor;
    throw;
  }
  return true;
}

void TIcmsStatementPE::ImprimirDemonstracao() {
  if (cdsEntradas && !cdsEntradas->IsEmpty()) {
    // The column heading prints once, ahead of the entries' title, and not again for the exits;
    // the sections run 10, 17, 16, then the rows.
    RepPrintSection(kCabecalhoCFOP);
    ImprimirCFOP(cdsEntradas, false);
  }
  if (cdsSaidas && !cdsSaidas->IsEmpty()) ImprimirCFOP(cdsSaidas, true);
  ImprimirLadoALado(cdsDebitos, cdsCreditos, "Débito do Imposto", "Crédito do Imposto", true);
  ImprimirLadoALado(cdsApuracao, cdsObrigacoes, "Apuração dos Saldos", "Obrigações a Recolher", false);
}

void TIcmsStatementPE::ImprimirTituloCFOP(bool saidas) {
  Saida("pTexto", saidas ? "Registro de Apuração Do ICMS - Das Saídas e Prestações"
                         : "Registro de Apuração Do ICMS - Das Entradas e Aquisições");
  RepPrintSection(kLinhaFinal);
  RepPrintSection(kTitulo);
}

void TIcmsStatementPE::ImprimirCFOP(TnClientDataSet* ds, bool saidas) {
  // Cabecalho is 0 because the column heading is printed by ImprimirDemonstracao. For exits the
  // same output columns take other fields: "pICMSCreditado" shows ICMSDebitado, and the two ST
  // columns show Estado and OutrasUF.
  ImprimirBlocoCFOP({.Cursor = ds,
                     .Titulo = [this, saidas] { ImprimirTituloCFOP(saidas); },
                     .LinhaFinal = [this] { RepPrintSection(kLinhaFinal); },
                     .Cabecalho = 0,
                     .Linha = kLinhaCFOP,
                     .Valores = {{"pVlrContabil", "ValorContabil"},
                                 {"pVlrBsCalculo", "BaseCalculo"},
                                 {"pICMSCreditado", saidas ? "ICMSDebitado" : "ICMSCreditado"},
                                 {"pFonte", saidas ? "ICMSSubs.Estado" : "ICMSSubs.Fonte"},
                                 {"pEntradas", saidas ? "ICMSSubs.OutrasUF" : "ICMSSubs.Entradas"},
                                 {"pIsentas", "Isentas"},
                                 {"pOutras", "Outras"}}});
}

// Collects both lists into pairs by position before printing, because the cursors can differ in
// length. With three debits and five credits there are five pairs, the last two with an empty left
// side.
void TIcmsStatementPE::ImprimirLadoALado(TnClientDataSet* esquerda, TnClientDataSet* direita, const char* titulo1,
                                         const char* titulo2, bool linhaFinal) {
  // An empty Descr stands for no line on that side.
  struct Lado {
    String Descr;
    double Valor = 0;
  };
  std::vector<std::pair<Lado, Lado>> linhas;
  auto lado = [&linhas](TnClientDataSet* ds, bool direito) {
    // A null cursor leaves its side empty and the other list still prints.
    if (!ds) return;
    TField* descr = ds->FieldByName("Descr");
    TField* valor = ds->FieldByName("Valor");
    size_t n = 0;
    for (ds->First(); !ds->Eof(); ds->Next(), ++n) {
      // Since n grows by one per row, adding one pair is enough; the second list reuses the pairs
      // of the first and extends them only past its end. A null amount is stored as 0.
      if (linhas.size() <= n) linhas.emplace_back();
      (direito ? linhas[n].second : linhas[n].first) = {descr->AsString(), valor->IsNull() ? 0.0 : valor->AsFloat()};
    }
  };
  lado(esquerda, false);
  lado(direita, true);
  // With no rows on either side the heading and the closing line are left out too.
  if (linhas.empty()) return;
  Saida("pDescr1", titulo1);
  Saida("pDescr2", titulo2);
  RepPrintSection(kCabecalhoLados);
  for (const auto& [e, d] : linhas) {
    // The values outlive a printed section, so without this the shorter side would repeat its last
    // line.
    for (const char* v : {"pValor1", "pTexto1", "pValor2", "pTexto2"}) Saida(v, "");
    if (!e.Descr.empty()) {
      Saida("pValor1", FormatarValor(e.Valor));
      Saida("pTexto1", e.Descr);
    }
    if (!d.Descr.empty()) {
      Saida("pValor2", FormatarValor(d.Valor));
      Saida("pTexto2", d.Descr);
    }
    RepPrintSection(kLinhaLados);
  }
  // The debits and credits close with section 17; the balances and obligations, the last block, do
  // not.
  if (linhaFinal) RepPrintSection(kLinhaFinal);
}

FISREP_REPORT_CLASS(TIcmsStatementPE)
