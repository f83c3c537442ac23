// The later-generation assessment books' run, CFOP movement, quadro blocks, state debits and ST and DIFAL/FCP
// pages, and the profile of each book.
#include "reports/assessment/common/AssessmentBookLater.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"

namespace assessment {

namespace {

const char* const kEntradasSaidas = "E N T R A D A S / S A Í D A S";
const char* const kDatasPE = "A data inicial deve ser menor que a data final!";

// The Reference matrix of the later books. Every book installs the before-report handler and checks the
// dates before the numbering question, whatever its original did; the messages are each book's own.
const PerfilLivro kPerfis[] = {
    {.Estado = "DF"},
    {.Estado = "BA", .LimiteQuebraST = 60, .LinhaPelosQuatroDigitos = true},
    {.Estado = "TO", .Titulos = TituloST::Espacado, .SecReguaTituloST = 12, .TotalNoEstado = "Total no Estado"},
    {.Estado = "MT",
     .LimiteQuebraST = 60,
     .RepetirTituloDebitos = TituloDebitos::Nunca,
     .CodigosAuxiliares = {{23290, 23330}},
     .RecuoOutrasOperacoes = 8},
    {.Estado = "MA",
     .LimiteQuebraST = 60,
     .RepetirTituloDebitos = TituloDebitos::Nunca,
     .CodigosAuxiliares = {{23290, 23330}}},
    {.Estado = "ES",
     .LimiteQuebraST = 0,
     .SecMovimentoTitulos = 0,
     .LinhasSemMovimento = 23,
     .RepetirTituloDebitos = TituloDebitos::UmaVez,
     .CabecalhoTexto = "",
     .CabecalhoAuxiliar = "COLUNA AUXILIAR",
     .CabecalhoValor = "SOMAS",
     .CodigosAuxiliares = {{47000, 47020}, {47030, 47055}, {47675, 47675}, {47680, 47680}}},
    // SP closes its blocks with rule 16: after each ST and DIFAL/FCP quadro and before each state's quadros.
    {.Estado = "SP",
     .AvisarDiasIniciais = true,
     .STSobPedido = true,
     .MovimentoDoModulo = true,
     .Banda = BandaMovimento::SemEstilo,
     .Titulos = TituloST::Espacado,
     .LimiteQuebraST = -1,
     .SecFechamento = 16},
    {.Estado = "PB", .SubstituicaoTributaria = false, .MovimentoDoModulo = true},
    {.Estado = "RN",
     .AvisarDiasIniciais = true,
     .SubstituicaoTributaria = false,
     .MovimentoDoModulo = true,
     .Banda = BandaMovimento::NegritoSempre},
    {.Estado = "CE",
     .AvisarDiasIniciais = true,
     .SubstituicaoTributaria = false,
     .MovimentoDoModulo = true,
     .Banda = BandaMovimento::NegritoSempre},
    // PE and GO: the movement heading with its rule, the quadros' rule closing every block and ST title, the
    // page of a period without movement on its text section 17.
    {.Estado = "PE",
     .MensagemDatas = kDatasPE,
     .AvisarDiasIniciais = true,
     .MovimentoDoModulo = true,
     .Titulos = TituloST::Espacado,
     .SecReguaTituloST = 12,
     .LimiteQuebraST = -1,
     .SecMovimentoTitulos = 12,
     .SecSemMovimento = 17,
     .SecFechamento = 12},
    {.Estado = "GO",
     .MensagemDatas = kDatasPE,
     .AvisarDiasIniciais = true,
     .MovimentoDoModulo = true,
     .Titulos = TituloST::Espacado,
     .SecReguaTituloST = 12,
     .LimiteQuebraST = -1,
     .SecMovimentoTitulos = 12,
     .SecSemMovimento = 17,
     .SecFechamento = 12},
    // AP and PA: the movement and the quadros come from the state's declaration module.
    {.Estado = "AP",
     .MensagemDatas = "A Data Final deve ser maior que a Data Inicial",
     .MensagemDataInicialInvalida = "Data inicial inválida!",
     .MensagemDataFinalInvalida = "Data Final inválida!",
     .AvisarDiasIniciais = true,
     .MovimentoDoModulo = true,
     .Titulos = TituloST::Espacado,
     .TitulosPeloEstadoDoLivro = true,
     .LimiteQuebraST = -1,
     .SecFechamento = 12,
     .ModulosEntrePassagens = true},
    // PA refuses a date that is no date as AP does.
    {.Estado = "PA",
     .MensagemDatas = kDatasPE,
     .MensagemDataInicialInvalida = "Data inicial inválida!",
     .MensagemDataFinalInvalida = "Data Final inválida!",
     .AvisarDiasIniciais = true,
     .MovimentoDoModulo = true,
     .Titulos = TituloST::Espacado,
     .TitulosPeloEstadoDoLivro = true,
     .LimiteQuebraST = 25,
     .EtiquetaQuebraST = "Memorando1",
     .SecFechamento = 12,
     .ModulosEntrePassagens = true},
};

// The kit as the later books use it: no month break, no reserved page, the page of a period without movement
// drawn on the profile's text section from the second diagonal step on, its closing left to the book.
LegalBookPolicy PoliticaLater(const PerfilLivro& perfil) {
  LegalBookPolicy p = PoliticaApuracao(6, true);
  p.MonthBookBreak = false;
  p.ReservedPage = false;
  p.BlankSection = perfil.SecSemMovimento;
  p.BlankLabel = "etiTexto";
  p.BlankValue = "pTexto";
  p.BlankClosingSection = 0;
  p.BlankFirstStep = 2;
  p.BlankSteps = perfil.LinhasSemMovimento;
  return p;
}

// A report date parameter: the profile's message, or one naming the parameter, for a text that is no date.
TDateTime LerData(TnrwBaseDll& book, const char* nome, const char* mensagem) {
  const String texto = Trim(book.RepParam(nome));
  TDateTime d;
  if (TryStrToDate(texto, d)) return DateOf(d);
  throw Exception(mensagem ? String(mensagem)
                           : "Parâmetro " + String(nome) + ": data inválida \"" + EchoText(texto) + "\"");
}

}  // namespace

const PerfilLivro& Perfil(const String& estado) {
  for (const PerfilLivro& p : kPerfis)
    if (SameText(estado, p.Estado)) return p;
  throw Exception("Livro de apuração do ICMS sem perfil para o estado " + estado);
}

TAssessmentBookLater::TAssessmentBookLater(TnrwReport* rep, const PerfilLivro& perfil)
    : TAssessmentBook(rep, PoliticaLater(perfil)), FPerfil(perfil) {
  // The before-report handler is the family's (TAssessmentBook installs it and removes it when destroyed), so
  // that every book prints its terms over two passes.
  FKit.OnPaginaEspecial = [this] { FTipoCabecalho = chNenhum; };
}

TAssessmentBookLater::~TAssessmentBookLater() { LiberarModulosComuns(); }

void TAssessmentBookLater::LiberarModulosComuns() {
  for (TnDMPowerParam** m : {&FDMFisco, &FDMSubstTrib, &FDMDifalFCP}) Nutilform::DestruirDMDefinitivo(*m);
}

// --- Run ---

void TAssessmentBookLater::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  // A refused question ends the whole print: the drawing pass of a print with terms neither asks it again nor
  // prints.
  if (!main || main->IsEmpty() || FImpressaoCancelada) return;
  ValidarParams();
  VerificarConfiguracao();
  if (!FKit.ConfirmarAtualizacaoLivro()) {
    FImpressaoCancelada = true;
    return;
  }
  InstalarEventos();
  try {
    CriarObjetos();
    FKit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    FKit.AtualizarControleLivro();
  } catch (...) {
    DestruirObjetos();
    throw;
  }
  DestruirObjetos();
}

void TAssessmentBookLater::ValidarParams() {
  LerParametros();
  // A date that is no date would print a range from 30/12/1899: the run refuses it by name.
  FDataInicial = LerData(*this, "pDataInicial", FPerfil.MensagemDataInicialInvalida);
  FDataFinal = LerData(*this, "pDataFinal", FPerfil.MensagemDataFinalInvalida);
  FImpMovimento = StrToIntDef(Trim(RepParam("pImprimirMovimento")), 0);
  FImprimirApuracaoST = FPerfil.STSobPedido && StrToIntDef(Trim(RepParam("pImprimirApuracaoST")), 0) == 1;
  RepParam("pTipoLivro", IntToStr(FKit.Policy().BookType));
  FKit.FFolhaAtual = 0;
  FTipoCabecalho = chNenhum;
  cdsPeriodo.reset();
  if (FDataInicial > FDataFinal) throw Exception(FPerfil.MensagemDatas);
}

void TAssessmentBookLater::CriarObjetos() {
  if (!FModulosMantidos) {
    if (FPerfil.SubstituicaoTributaria) {
      FDMSubstTrib = CriarModulo("TnFisDPGerarSubTribut");
      FDMSubstTrib->Params()->Param("pIgnorarIcmsDifa")->SetAsInteger(1);
      FDMDifalFCP = CriarModulo("TnFisDPGerarDIFALFCP");
    }
    CriarModulosLivro();
  }
  FModulosMantidos = false;
  FEtqDescrCFOP = Rep()->ObjectNameExists("pDescrCFOP") ? Rep()->LabelByName("pDescrCFOP") : nullptr;
  FStrLista = std::make_unique<TStringList>();
  FKit.CriarControleLivro();
  // Created and run as the other reports do, never printed: the legal books head their pages themselves.
  const auto [secao1, secao2] = SecoesCabecalho();
  FCabecalho =
      std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({secao1, secao2}), -1,
                                             1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  if (FKit.FImprimirTermos) {
    FKit.CriarConfigLivro();
    CriarTermoOuAvisar();
  }
  Rep()->MsgConfigurar({"Mensagem"});
}

void TAssessmentBookLater::DestruirObjetos() {
  const bool manter = FPerfil.ModulosEntrePassagens && !IsDrawNormal();
  // The book's own objects first: a book may free the module cursors it holds before the modules go.
  if (!manter) LiberarObjetosLivro();
  cdsDetalhe = cdsCFOP = cdsSubstTrib = nullptr;
  curOutraOper.reset();
  FCabecalho.reset();
  FStrLista.reset();
  if (!manter) LiberarModulosComuns();
  FModulosMantidos = manter;
  cdsPeriodo.reset();
  curEstado.reset();
  FKit.FinalizarPassagem();
  RemoverEventos();
}

void TAssessmentBookLater::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  FCodigoEstab = main->FieldByName("CodigoEstab")->AsInteger();
  FCodigoEmpresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  FCabecalho->Executar(FCodigoEmpresa);
  FKit.IniciarEstabelecimento(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  EscreverEstabelecimento();
  // Each establishment's terms show its own activity within the range.
  FKit.CalcularPeriodoTermo(main, FDataInicial, FDataFinal);
  CriarCurPeriodoApuradoFis(1);
  AbrirCursoresEstabelecimento();
  VerificarPeriodoInicial();
  if (cdsPeriodo->IsEmpty()) {
    AvisoPeriodoNaoApurado(FDataInicial, FDataFinal);
    return;
  }
  FPrimeiroPeriodo = true;
  while (!cdsPeriodo->Eof()) ImprimirPeriodo();
  // Only the days after the last period are warned: a gap between periods is not.
  if (FDataFinal > FKit.FPeriodoFinal) AvisoPeriodoNaoApurado(IncDay(FKit.FPeriodoFinal, 1), FDataFinal);
  // The numbering warnings were given after each period.
  FKit.FimEstabelecimento(false);
}

void TAssessmentBookLater::VerificarPeriodoInicial() {
  if (FPerfil.AvisarDiasIniciais && !cdsPeriodo->IsEmpty() && PeriodoDataInicial() > FDataInicial)
    AvisoPeriodoNaoApurado(FDataInicial, IncDay(PeriodoDataInicial(), -1));
}

void TAssessmentBookLater::ImprimirPeriodo() {
  // A period is chosen by its start: one that ends after the range prints whole.
  CalcularPeriodo(FPrimeiroPeriodo);
  FPrimeiroPeriodo = false;
  CriarCurOutraOperacao();
  ConfigurarPeriodoLivro();
  ExecutarDMs();
  GetDMs();
  // A period the book passes over (after its own warning) opens no book and forces no page end.
  if (!PeriodoImprimivel()) {
    cdsPeriodo->Next();
    return;
  }
  if (FKit.FLivAtual == 0) FKit.ImprimirTermo(1, 0, 0);
  ImprimirMovimentoEApuracao();
  if (FPerfil.SubstituicaoTributaria) ImprimirSubTributEDifalFCP();
  // After every period, as the books always did: an establishment without numbering is warned once a period.
  FKit.VerifNumeracaoLivro();
  cdsPeriodo->Next();
  FimPagina();
}

void TAssessmentBookLater::ImprimirMovimentoEApuracao() {
  VerificarPeriodoSemMovimento();
  ListarEntradas();
  ListarSaidas();
  FimPagina();
  ImprimirApuracao();
}

void TAssessmentBookLater::ExecutarDMs() {
  ExecutarDMsLivro();
  CarregarMovimentoCFOP();
  const String empresa = IntToStr(FCodigoEmpresa), estab = IntToStr(FCodigoEstab);
  for (TnDMPowerParam* m : {FDMSubstTrib, FDMDifalFCP}) {
    if (!m) continue;
    SetParam(m, "pCodigoEmpresa", empresa);
    SetParam(m, "pCodigoEstab", estab);
  }
}

TnDMPowerParam* TAssessmentBookLater::ExecutarDMFisco(TDateTime inicio, TDateTime fim) {
  if (!FDMFisco) FDMFisco = CriarModuloLancamentosICMS();
  SetParam(FDMFisco, "pCodigoEmpresa", IntToStr(FCodigoEmpresa));
  SetParam(FDMFisco, "pCodigoEstab", IntToStr(FCodigoEstab));
  SetParam(FDMFisco, "pDataInicial", DateToStr(inicio));
  SetParam(FDMFisco, "pDataFinal", DateToStr(fim));
  FDMFisco->Executar();
  return FDMFisco;
}

void TAssessmentBookLater::CarregarMovimentoCFOP() {
  if (FPerfil.MovimentoDoModulo) return;
  // The modules get the period's own dates, not those clipped to the activity.
  CarregarMovimento(ExecutarDMFisco(PeriodoDataInicial(), PeriodoDataFinal()));
}

void TAssessmentBookLater::GetDMs() { GetDMsLivro(); }

void TAssessmentBookLater::DoAfterSection(TObject*, int Section) {
  if (Section != 1) return;
  if (FTipoCabecalho == chMovimento) {
    RepPrintSection(FPerfil.SecMovimentoCabecalho);
    if (FPerfil.SecMovimentoTitulos) RepPrintSection(FPerfil.SecMovimentoTitulos);
  } else if (FTipoCabecalho == chDebitos) {
    if (FPerfil.RepetirTituloDebitos != TituloDebitos::Nunca) RepPrintSection(FPerfil.SecDebitoTitulo);
    if (FPerfil.RepetirTituloDebitos != TituloDebitos::Sempre) FTipoCabecalho = chQuadro;
  }
}

// --- CFOP movement ---

bool TAssessmentBookLater::PeriodoComMovimento() {
  cdsDetalhe->SetFiltered(false);
  return !cdsDetalhe->IsEmpty();
}

void TAssessmentBookLater::VerificarPeriodoSemMovimento() {
  if (!PeriodoComMovimento()) {
    if (FImpMovimento == 1) {
      ImprimirPeriodoSemMovimentacao("E N T R A D A S");
      ImprimirPeriodoSemMovimentacao("S A Í D A S");
    } else {
      ImprimirPeriodoSemMovimentacao(kEntradasSaidas);
    }
  }
  if (FImpMovimento == 2) RepParam("pTipoMovimento", kEntradasSaidas);
}

void TAssessmentBookLater::ImprimirPeriodoSemMovimentacao(const String& movimento) {
  FimPagina();
  RepParam("pTexto", "");
  RepParam("pTipoMovimento", movimento);
  RepPrintSection(FPerfil.SecMovimentoCabecalho);
  RepPrintSection(FPerfil.SecSemMovimento);
  FTipoCabecalho = chNenhum;
  FKit.ImprimirPeriodoSemMovimentacao(false);
  RepPrintSection(FPerfil.SecFechamento);
  RepEndOfPage(true);
}

void TAssessmentBookLater::EscreverValores(const TRecTotal& valor) {
  RepParam("pValorContabil", FormatarValor(valor.ValorContabil));
  RepParam("pBaseCalculo", FormatarValor(valor.BaseCalculo));
  RepParam("pValorImposto", FormatarValor(valor.ValorImposto));
  RepParam("pIsentas", FormatarValor(valor.Isentas));
  RepParam("pOutras", FormatarValor(valor.Outras));
}

void TAssessmentBookLater::IniciarTotais() {
  for (TRecTotal* t : {&FDetalhe, &FTotalEstado, &FTotalOutroEstado, &FTotalExterior, &FTotalGeral}) IniciarTotal(*t);
}

int TAssessmentBookLater::GrupoCFOP(const String& codigo) {
  const char c = codigo.empty() ? ' ' : codigo[0];
  return c == '1' || c == '5' ? 1 : c == '2' || c == '6' ? 2 : c == '3' || c == '7' ? 3 : 0;
}

TRecTotal* TAssessmentBookLater::TotalDoGrupo(int grupo) {
  TRecTotal* grupos[] = {nullptr, &FTotalEstado, &FTotalOutroEstado, &FTotalExterior};
  return grupos[grupo];
}

String TAssessmentBookLater::TextoTotalGrupo(int grupo) const {
  return grupo == 1 ? String(FPerfil.TotalNoEstado) : grupo == 2 ? "Total Outro Estado" : "Total Exterior";
}

void TAssessmentBookLater::FecharGrupo(const String& codigo) {
  const int n = GrupoCFOP(codigo);
  if (!n || !ValidarTotal(*TotalDoGrupo(n))) return;
  ImprimirBanda("***", TextoTotalGrupo(n), *TotalDoGrupo(n), FPerfil.SecMovimentoLinha, "", true);
}

void TAssessmentBookLater::ImprimirTotalGeral(bool entradas) {
  if (ValidarTotal(FTotalGeral))
    ImprimirBanda("***", entradas ? "Total Geral Entradas" : "Total Geral Saídas", FTotalGeral,
                  FPerfil.SecMovimentoLinha, "", true);
}

void TAssessmentBookLater::IniciarSaidas(bool entradasComLinhas) {
  const PerfilLivro& p = FPerfil;
  if (FImpMovimento == 1) {
    RepParam("pTipoMovimento", "S A Í D A S");
    FimPagina();
    return;
  }
  std::vector<SectionCount> cabecalho = {{p.SecMovimentoCabecalho, 1}, {p.SecMovimentoLinha, 1}};
  if (p.SecMovimentoTitulos) cabecalho.push_back({p.SecMovimentoTitulos, 1});
  if (!Continuo() && !Rep()->CanPrintSection(cabecalho)) {
    FimPagina();
  } else if (entradasComLinhas) {
    RepPrintSection(p.SecMovimentoCabecalho);
    if (p.SecMovimentoTitulos) RepPrintSection(p.SecMovimentoTitulos);
  }
}

void TAssessmentBookLater::ListarLado(bool entradas) {
  cdsDetalhe->SetFiltered(false);
  cdsDetalhe->SetFilter("ORIGEM = " + Nutil::ValorParaFiltro(Variant(String(entradas ? "A" : "B")), ftString));
  cdsDetalhe->SetFiltered(true);
  LimparParametros();
  IniciarTotais();
  TRecTotal linha;
  FTipoCabecalho = chMovimento;
  cdsDetalhe->First();
  const bool temLinhas = !cdsDetalhe->IsEmpty();
  (entradas ? FTemMovEntrada : FTemMovSaida) = temLinhas;
  RepParam("pTipoOp", entradas ? "Crédito" : "Débito");
  RepParam("pTipoImposto", entradas ? "Creditado" : "Debitado");
  if (entradas && FImpMovimento == 1) RepParam("pTipoMovimento", "E N T R A D A S");
  if (!entradas && (FImpMovimento == 1 || temLinhas)) IniciarSaidas(FTemMovEntrada);

  TField* fCFOP = cdsDetalhe->FieldByName("CodigoCFOP");
  TField* fConta = cdsDetalhe->FieldByName("ContaCtbLivro");
  TField* fDescr = cdsCFOP ? cdsCFOP->FieldByName("DESCRCFOP") : nullptr;
  while (!cdsDetalhe->Eof()) {
    const String codigo = fCFOP->AsString();
    const String g = Copy(codigo, 1, 4);
    // A code whose first four characters name no CFOP prints without a description.
    String descricao;
    if (fDescr && cdsCFOP->FindKey({StrToIntDef(g, -1)})) descricao = fDescr->AsString();
    const String conta = fConta->AsString();
    FDetalhe = LerLinhaMovimento(entradas);
    if (const int n = GrupoCFOP(codigo)) CalcularTotal(*TotalDoGrupo(n), FDetalhe);
    CalcularTotal(linha, FDetalhe);
    CalcularTotal(FTotalGeral, FDetalhe);
    cdsDetalhe->Next();
    const bool fim = cdsDetalhe->Eof();
    const String proximo = fim ? String() : fCFOP->AsString();
    // The next row joins this line when it cuts to this code; the provider's daily rows of one code with a
    // complement join it as well, so that a code never prints once a day. Some books join every code of the
    // same four characters.
    const bool junta = !fim && (FPerfil.LinhaPelosQuatroDigitos ? Copy(proximo, 1, 4) == g
                                                                : Copy(proximo, 1, 4) == codigo || proximo == codigo);
    if (!junta) {
      ImprimirBanda(codigo, descricao, linha, FPerfil.SecMovimentoLinha, conta, false);
      IniciarTotal(linha);
    }
    if (!fim && Copy(proximo, 1, 1) == Copy(g, 1, 1)) continue;
    // Each group closes once: the cursor is ordered by code.
    FecharGrupo(g);
  }
  ImprimirTotalGeral(entradas);
  if (!entradas || FImpMovimento == 1) RepPrintSection(FPerfil.SecFechamento);
}

void TAssessmentBookLater::ImprimirBanda(const String& codigo, const String& descricao, const TRecTotal& valor,
                                         int secao, const String& conta, bool negrito, bool valores) {
  FStrLista->Clear();
  FStrLista->Add(descricao);
  if (Length(FStrLista->Text()) > 38 && FEtqDescrCFOP) Rep()->WrapText(FStrLista.get(), FEtqDescrCFOP, true, true);
  const int n = FStrLista->Count();
  for (int i = 0; i < n; ++i) {
    // A band never leaves part of its lines on the page before.
    if (i == 0 && !Rep()->CanPrintSection({{secao, n}})) FimPagina();
    if (i == 0) {
      RepParam("pContaCtb", conta);
      RepParam("pCodigoCFOP", codigo);
    }
    RepParam("pDescrCFOP", FStrLista->Strings(i));
    if (i == n - 1 && valores) EscreverValores(valor);
    const BandaMovimento banda = FPerfil.Banda;
    if (banda == BandaMovimento::NegritoSempre || (banda == BandaMovimento::Padrao && Modelo1()))
      for (const char* nome : {"pDescrCFOP", "pValorContabil", "pBaseCalculo", "pValorImposto", "pIsentas", "pOutras"})
        if (Rep()->ObjectNameExists(nome)) Rep()->LabelByName(nome)->Font().Style = negrito ? fsBold : 0;
    if (banda == BandaMovimento::Padrao && !Rep()->CanPrintSection({{FPerfil.SecQuadroTitulo, 2}})) {
      RepPrintSection(FPerfil.SecFechamento);
      RepEndOfPage(true);
    }
    RepPrintSection(secao);
    if (i == 0) LimparParametros();
  }
  LimparParametros();
}

// --- Quadros and state debits ---

void TAssessmentBookLater::ImprimirTituloApuracao(const String& titulo, int cabecalhoDepois, bool negrito, int linhas) {
  const PerfilLivro& p = FPerfil;
  RepParam("pTipoResumo", titulo);
  // The heads line shows no amount: not the auxiliary one the last line of the quadro before left.
  RepParam("pTexto", p.CabecalhoTexto);
  RepParam("pAuxiliar", p.CabecalhoAuxiliar);
  RepParam("pValor", p.CabecalhoValor);
  FTipoCabecalho = chNenhum;
  if (!Continuo() &&
      !Rep()->CanPrintSection({{p.SecQuadroTitulo, 1}, {p.SecQuadroRegua, 1}, {p.SecQuadroLinha, linhas}}))
    FimPagina();
  auto estilo = [this](TFontStyles s) {
    for (const char* nome : {"pTexto", "pAuxiliar", "pValor"})
      if (Rep()->ObjectNameExists(nome)) Rep()->LabelByName(nome)->Font().Style = s;
  };
  if (negrito && Modelo1()) estilo(fsBold);
  RepPrintSection(p.SecQuadroTitulo);
  RepPrintSection(p.SecQuadroLinha);
  RepPrintSection(p.SecQuadroRegua);
  FTipoCabecalho = cabecalhoDepois;
  estilo(0);
}

void TAssessmentBookLater::ImprimirLinhaApuracao(const String& texto, const String& valor, const String& auxiliar) {
  RepParam("pTexto", texto);
  RepParam("pValor", valor);
  RepParam("pAuxiliar", auxiliar);
  RepPrintSection(FPerfil.SecQuadroLinha);
}

void TAssessmentBookLater::ImprimirQuadro(TnClientDataSet* ds, const String& titulo, TField* texto, TField* valor) {
  ImprimirQuadro(
      ds, titulo, [texto] { return texto->AsString(); }, valor, false);
}

void TAssessmentBookLater::ImprimirQuadro(TnClientDataSet* ds, const String& titulo,
                                          const std::function<String()>& texto, TField* valor, bool vazioSemTitulo) {
  RepParam("pTipoMovimento", "");
  ds->First();
  if (vazioSemTitulo && ds->IsEmpty()) return;
  ImprimirTituloApuracao(titulo);
  if (ds->IsEmpty()) return;
  for (; !ds->Eof(); ds->Next()) {
    ImprimirLinhaApuracao(texto(), FormatarValor(valor->AsFloat()), "");
    DepoisDaLinhaQuadro(ds);
  }
  RepPrintSection(FPerfil.SecQuadroRegua);
}

bool TAssessmentBookLater::ColunaAuxiliar(double codigo) const {
  for (const auto& [de, ate] : FPerfil.CodigosAuxiliares)
    if (codigo >= de && codigo <= ate) return true;
  return false;
}

void TAssessmentBookLater::CriarCurOutraOperacao() {
  // The clipped period: what was typed in before the activity started is not the book's.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FKit.FPeriodoInicial, FKit.FPeriodoFinal});
  if (curOutraOper) {
    Nutildb::RefreshSQL(curOutraOper.get(), valores);
    return;
  }
  const String sql = GetSQLOutraOperacao();
  if (!sql.empty()) curOutraOper.reset(Nutildb::ExecutarSQL(sql, valores));
}

void TAssessmentBookLater::ImprimirOutrasOperacoes(int de, int ate) {
  if (!curOutraOper) return;
  // The cursor is ordered by the operation code, on which the range works.
  curOutraOper->CancelRange();
  curOutraOper->SetRange({de}, {ate});
  TField* observacao = curOutraOper->FieldByName("OBSERVOUTRAOPERACAOFIS");
  TField* valor = curOutraOper->FieldByName("VALOROUTRAOPERACAOFIS");
  const String recuo(static_cast<size_t>(FPerfil.RecuoOutrasOperacoes), ' ');
  for (curOutraOper->First(); !curOutraOper->Eof(); curOutraOper->Next())
    ImprimirLinhaApuracao(recuo + observacao->AsString(), "", FormatarValor(valor->AsFloat()));
}

void TAssessmentBookLater::ImprimirDebitosEstaduais(TnClientDataSet* ds, const std::function<void()>& valoresLinha,
                                                    bool manterCabecalho) {
  const PerfilLivro& p = FPerfil;
  ds->First();
  if (ds->IsEmpty()) {
    RepPrintSection(p.SecFechamento);
    return;
  }
  if (!Rep()->CanPrintSection({{p.SecDebitoTitulo, 1}, {p.SecDebitoLinha, 1}})) {
    RepPrintSection(p.SecFechamento);
    RepEndOfPage(true);
  }
  RepPrintSection(p.SecDebitoTitulo);
  FTipoCabecalho = chDebitos;
  for (; !ds->Eof(); ds->Next()) {
    valoresLinha();
    RepPrintSection(p.SecDebitoLinha);
  }
  if (!manterCabecalho) FTipoCabecalho = chNenhum;
}

// --- ST and DIFAL/FCP ---

void TAssessmentBookLater::CarregarModulosST() { CarregarDMSubTributEDifal(FDMSubstTrib, FDMDifalFCP); }

void TAssessmentBookLater::ImprimirSubTributEDifalFCP() {
  CarregarModulosST();
  std::unique_ptr<TStringList> ufs(
      Nfissfuncoes_u::AgruparListasString(ListaUF(FDMSubstTrib), ListaUF(FDMDifalFCP), FPerfil.Estado));
  // One page per state of the list, even one with nothing to print (a state listed for a DIFAL/FCP of a
  // period before the newer rules, or the own state the merge brings in): its page holds the closing rule.
  for (int i = 0; i < ufs->Count(); ++i) {
    const String uf = ufs->Strings(i);
    if (Rep()->CanPrintSection(FPerfil.SecFechamento)) RepPrintSection(FPerfil.SecFechamento);
    FimPagina();
    if (!FPerfil.STSobPedido || FImprimirApuracaoST) ImprimirSubstituicaoTributaria(FDMSubstTrib, uf);
    ImprimirApuracaoDIFALFCP(FDMDifalFCP, uf);
  }
}

void TAssessmentBookLater::ImprimirLinhaQuadro(const String& texto, bool difal) {
  RepParam(difal ? "pTextoM" : "pTexto", texto);
  ImprimirTextoQuebrando(texto);
}

void TAssessmentBookLater::FecharQuadroST() {
  if (Rep()->CanPrintSection(FPerfil.SecFechamento)) RepPrintSection(FPerfil.SecFechamento);
}

String TAssessmentBookLater::GetNomeQuadroSTOuDIFAL(const String& uf, int tipo) {
  return NomeQuadroSTOuDIFAL(uf, tipo, FPerfil.TitulosPeloEstadoDoLivro ? String(FPerfil.Estado) : FEstado,
                             FPerfil.Titulos == TituloST::Espacado);
}

void TAssessmentBookLater::ImprimirNomeQuadro(const String& titulo) {
  RepParam("pTipoResumo", titulo);
  RepPrintSection(FPerfil.SecQuadroTitulo);
  if (FPerfil.SecReguaTituloST) RepPrintSection(FPerfil.SecReguaTituloST);
}

void TAssessmentBookLater::ImprimirTextoQuebrando(const String& texto) {
  TStringList linhas;
  linhas.Add(texto);
  const int limite = FPerfil.LimiteQuebraST;
  if ((limite == 0 || (limite > 0 && Length(linhas.Text()) > limite)) &&
      Rep()->ObjectNameExists(FPerfil.EtiquetaQuebraST))
    Rep()->WrapText(&linhas, Rep()->LabelByName(FPerfil.EtiquetaQuebraST), true, true);
  RepParam("pAuxiliar", "");
  for (int i = 0; i < linhas.Count(); ++i) {
    RepParam("pTexto", linhas.Strings(i));
    if (i > 0) RepParam("pValor", "");
    RepPrintSection(FPerfil.SecQuadroLinha);
  }
}

}  // namespace assessment
