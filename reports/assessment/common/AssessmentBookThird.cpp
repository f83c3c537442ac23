// The third-generation assessment books' period: the movement summed into six totals, the module's quadros with
// their titles, and the clean-up of the module cursors the book holds.
#include "reports/assessment/common/AssessmentBookThird.h"

#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"

namespace assessment {

LivroProvedor ProvedorTerceiro(const char* modulo) {
  return {.Modulo = modulo,
          .Colunas = {},
          .MovimentoEntradas = "Entradas",
          .MovimentoSaidas = "Saídas",
          .CabecalhoDasSaidas = CabecalhoSaidas::ComEntradas,
          .SemMovimentoRegua = 12,
          .SemMovimentoReguaQuadro = true,
          .Cabecalho = {{chMovimento, {8, 12}}, {chQuadroRepetido, {10, 12}}}};
}

TAssessmentBookThird::TAssessmentBookThird(TnrwReport* rep, const PerfilLivro& perfil, const LivroTerceiro& livro)
    : TAssessmentBookProvider(rep, perfil, livro.Provedor), FTerceiro(livro) {}

TAssessmentBookThird::~TAssessmentBookThird() { LiberarCursoresModulo(); }

void TAssessmentBookThird::GetDMsLivro() {
  TAssessmentBookProvider::GetDMsLivro();
  cdsDebitos = Cursor(FDM, "cdsDebitos");
  cdsCreditos = Cursor(FDM, "cdsCreditos");
  cdsApuracao = Cursor(FDM, "cdsApuracao");
}

void TAssessmentBookThird::LiberarCursoresModulo() {
  std::vector<TnClientDataSet**> cursores = {&cdsCreditos, &FEntradas, &FSaidas, &cdsDebitos, &cdsApuracao};
  for (TnClientDataSet** c : CursoresLivro()) cursores.push_back(c);
  for (TnClientDataSet** c : cursores) {
    delete *c;
    *c = nullptr;
  }
}

void TAssessmentBookThird::LiberarObjetosLivro() {
  LiberarCursoresModulo();
  delete cdsSubstTrib;
  cdsSubstTrib = nullptr;
  TAssessmentBookProvider::LiberarObjetosLivro();
}

// --- Period ---

// No page end between the movement and the quadros: the credits follow the entries, the debits the exits.
void TAssessmentBookThird::ImprimirMovimentoEApuracao() {
  VerificarPeriodoSemMovimento();
  if (!FEntradas->IsEmpty()) {
    ListarEntradas();
    ImprimirDebitoCredito(cdsCreditos, -1);
  }
  if (!FSaidas->IsEmpty()) {
    ListarSaidas();
    ImprimirDebitoCredito(cdsDebitos, 1);
  }
  ImprimirApuracao();
  ImprimirDebitosEstaduais();
}

// --- Movement ---

void TAssessmentBookThird::ImprimirPeriodoSemMovimentacao(const String& movimento) {
  FTipoCabecalho = chNenhum;
  TAssessmentBookProvider::ImprimirPeriodoSemMovimentacao(movimento);
}

String TAssessmentBookThird::ChaveCFOP(const String& cfop) const {
  return Copy(FTerceiro.ChaveSemPonto ? StringReplace(cfop, ".", "", rfReplaceAll) : cfop, 1, 4);
}

void TAssessmentBookThird::ListarLado(bool entradas) {
  TnClientDataSet* ds = entradas ? FEntradas : FSaidas;
  const PerfilLivro& p = FPerfil;
  LimparParametros();
  IniciarTotais();
  IniciarTotal(FTotalCFOP);
  FTipoCabecalho = chMovimento;
  ValoresLado(entradas);
  // On a page that has not begun the page header brings the exits' heading: the page is neither closed empty
  // nor given the heading twice.
  const bool paginaAberta = !Continuo() && Rep()->PageOpen();
  if (FImpMovimento == 1) {
    RepParam("pTipoMovimento", entradas ? "Entradas" : "Saídas");
    if (!entradas && paginaAberta && (FTerceiro.QuebraSaidasSempre || !FEntradas->IsEmpty())) {
      RepPrintSection(p.SecQuadroRegua);
      RepEndOfPage(true);
    }
  } else if (!entradas && !ds->IsEmpty() && paginaAberta) {
    // The exits go on under the entries' quadros with a heading of their own, on the next page when the heading
    // and a first line do not fit.
    if (!Rep()->CanPrintSection({{kSecAntesSaidas, 1},
                                 {p.SecMovimentoCabecalho, 1},
                                 {p.SecMovimentoTitulos, 1},
                                 {p.SecMovimentoLinha, 1}})) {
      RepEndOfPage(true);
    } else {
      if (!Modelo1()) RepPrintSection(kSecAntesSaidas);
      RepPrintSection(p.SecMovimentoCabecalho);
      RepPrintSection(p.SecMovimentoTitulos);
    }
  }
  if (!entradas) {
    ds->SetFilter("CFOP <> 0");
    ds->SetFiltered(true);
  }

  TField* fCFOP = ds->FieldByName("CFOP");
  TField* natureza = ds->FieldByName("Natureza");
  TField* valores[] = {ds->FieldByName("ValorContabil"), ds->FieldByName("BaseCalculo"),
                       ds->FieldByName(entradas ? "ICMSCreditado" : "ICMSDebitado"), ds->FieldByName("Isentas"),
                       ds->FieldByName("Outras")};
  TField* tipo = ds->FieldByName("TipoReg");
  // The entries' rows of type 1 are no lines (the module's subtotals): passed over, also when the next row's key
  // is looked at, so that they never split a group.
  auto pular = [&] {
    while (entradas && !ds->Eof() && tipo->AsInteger() == 1) ds->Next();
  };
  TRecTotal* grupos[] = {nullptr, &FTotalEstado, &FTotalOutroEstado, &FTotalExterior};
  ds->First();
  pular();
  while (!ds->Eof()) {
    const String cfop = fCFOP->AsString();
    FDetalhe = {valores[0]->AsFloat(), valores[1]->AsFloat(), valores[2]->AsFloat(), valores[3]->AsFloat(),
                valores[4]->AsFloat()};
    // A code that does not start with a digit belongs to no group: it counts in the list's total only.
    if (const int g = GrupoCFOP(cfop)) CalcularTotal(*grupos[g], FDetalhe);
    CalcularTotal(FTotalCFOP, FDetalhe);
    CalcularTotal(FTotalGeral, FDetalhe);
    LinhaMovimento(cfop, natureza->AsString());
    const String chave = ChaveCFOP(cfop);
    ds->Next();
    pular();
    const bool fim = ds->Eof();
    const String proxima = fim ? String() : ChaveCFOP(fCFOP->AsString());
    GrupoMovimento(chave, fim || proxima != chave);
    if (!fim && Copy(proxima, 1, 1) == Copy(chave, 1, 1)) continue;
    // Each group closes once: the module delivers the rows ordered by code.
    const int g = GrupoCFOP(chave);
    if (!g) continue;
    if (ValidarTotal(*grupos[g])) ImprimirBanda("***", TextoTotalGrupo(g), *grupos[g]);
    IniciarTotal(*grupos[g]);
  }
  if (ValidarTotal(FTotalGeral))
    ImprimirBanda("***", entradas ? "Total Geral Entradas" : "Total Geral Saídas", FTotalGeral);
}

void TAssessmentBookThird::ImprimirBanda(const String& codigo, const String& descricao, const TRecTotal& valor) {
  const PerfilLivro& p = FPerfil;
  if (!Continuo() && !Rep()->CanPrintSection({{FTerceiro.SecEspacoBanda, 1}, {p.SecQuadroLinha, 1}})) {
    // The empty quadro line at the page's foot: not the last line of a quadro printed before.
    RepParam("pTexto", "");
    RepParam("pValor", "");
    RepPrintSection(p.SecQuadroLinha);
    RepEndOfPage(true);
  }
  // A total shows no account: not the one of the last line listed.
  RepParam("pContaCtb", "");
  RepParam("pDescrCFOP", descricao);
  RepParam("pCodigoCFOP", codigo);
  EscreverValores(valor);
  RepPrintSection(p.SecMovimentoLinha);
}

bool TAssessmentBookThird::AbrirDebitos(TnClientDataSet* ds) {
  RepParam("pTipoMovimento", "");
  FTipoCabecalho = chQuadroRepetido;
  ds->First();
  return !ds->IsEmpty();
}

void TAssessmentBookThird::EscreverDebito(TnClientDataSet* ds) {
  RepParam("pDataInicialImp", ds->FieldByName("DataInicial")->AsString());
  RepParam("pDataFinalImp", ds->FieldByName("DataFinal")->AsString());
  RepParam("pDataVencImp", ds->FieldByName("DataVencimento")->AsString());
  RepParam("pCodImposto", ds->FieldByName("CodigoImposto")->AsString());
  RepParam("pValorDeb", FormatarValor(ds->FieldByName("ValorDebito")->AsFloat()));
}

// --- Quadros ---

void TAssessmentBookThird::ImprimirQuadro(TnClientDataSet* ds, const String& titulo) {
  const PerfilLivro& p = FPerfil;
  FTipoCabecalho = chQuadroRepetido;
  TField* texto = ds->FieldByName(FTerceiro.ColunaDescricao);
  TField* valor = ds->FieldByName("Valor");
  ds->First();
  if (ds->IsEmpty()) return;
  RepParam("pTipoResumo", titulo);
  RepParam("pTexto", "Descrição");
  RepParam("pValor", "Valor");
  // The title block goes whole on the next page when it does not fit here, printed once: a page it opens
  // repeats nothing under its header.
  FTipoCabecalho = chNenhum;
  if (!Rep()->CanPrintSection(kSecEspacoQuadro)) RepEndOfPage(true);
  RepPrintSection(p.SecQuadroTitulo);
  RepPrintSection(p.SecQuadroRegua);
  RepPrintSection(p.SecQuadroLinha);
  FTipoCabecalho = chQuadroRepetido;
  for (; !ds->Eof(); ds->Next()) {
    RepParam("pTexto", texto->AsString());
    RepParam("pValor", FormatarValor(valor->AsFloat()));
    // The rule closes a full page under its last line.
    if (!Continuo() && !Rep()->CanPrintSection({{p.SecQuadroLinha, 1}, {p.SecQuadroRegua, 1}})) {
      RepPrintSection(p.SecQuadroRegua);
      RepEndOfPage(true);
    }
    RepPrintSection(p.SecQuadroLinha);
  }
  RepPrintSection(p.SecQuadroRegua);
}

void TAssessmentBookThird::ImprimirNomeQuadro(const String& titulo) {
  FTipoCabecalho = chNenhum;
  TAssessmentBookProvider::ImprimirNomeQuadro(titulo);
}

}  // namespace assessment
