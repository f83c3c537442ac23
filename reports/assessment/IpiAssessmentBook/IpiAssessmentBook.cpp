// The IPI assessment book: the run and the IPI steps; numbering, terms, periods and special pages are the
// assessment family's and the legal-book kit's, the movement comes from the IPI listing facade.
#include "reports/assessment/IpiAssessmentBook/IpiAssessmentBook.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/Nutilipi_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"
#include "reports/registers/ipi/nFisListarMovimentoIPI_U.h"

using assessment::TRecTotal;

namespace {

using assessment::CriarModulo;
using assessment::SetParam;

constexpr int kTipoLivro = 5;
constexpr int kIPI = 10;

// The parameters of section 10, the same seven that ImprimirBandaIPI fills. A column added to the
// band has to join both places, or LimparParametros leaves its last amount on the blank rows.
const char* const kParamsBanda[] = {"pCodigoCFOP",   "pDescrCFOP", "pValorContabil", "pBaseCalculo",
                                    "pValorImposto", "pIsentas",   "pOutras"};

// The total's conditions stand in the join, not in the where, so an operation with no total for
// the period still comes, with a null VALORTOTAL that prints as 0,00. The constant ordem column is
// only a place for ListarResumo to write its print order.
const char* const kSqlTotalIPI =
    "select O.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS, T.VALORTOTAL, 0 ordem from OPERACAOFIS O left join TOTALIPI T "
    "on T.CODIGOOPERACAOFIS = O.CODIGOOPERACAOFIS and T.CODIGOEMPRESA = :CodigoEmpresa and T.CODIGOESTAB = "
    ":CodigoEstab and T.DATATOTAL = :DataPeriodo where CODIGOGRUOPERACAOFIS = 7 order by O.CODIGOOPERACAOFIS ";

// SqlComplemento's select is joined to this one by union all, so both must keep the same eight
// columns in the same order and the same parameter names.
const char* const kSqlOutraOperacao =
    "select OU.CODIGOOPERACAOFIS,        OP.DESCROPERACAOFIS,        OU.DATALCTOFIS,        OU.SEQ,        "
    "OU.OBSERVOUTRAOPERACAOFIS,        OU.VALOROUTRAOPERACAOFIS,        OU.TIPODOCUMENTO,        "
    "OU.NUMERODOCUMENTO from OUTRAOPERACAOFIS OU join OPERACAOFIS OP on OU.CODIGOOPERACAOFIS = "
    "OP.CODIGOOPERACAOFIS where OU.CODIGOEMPRESA = :pCodigoEmpresa   and OU.CODIGOESTAB = :pCodigoEstab   and "
    "OU.CODIGOOPERACAOFIS = :pCODIGOOPERACAOFIS   and OU.DATALCTOFIS between :pDataInicial and :pDataFinal ";

// Gives the complement rows the shape of kSqlOutraOperacao: VALORCOMPL takes the value's column
// name, and the observation, document kind and number come as NULL, so ImprimirOutrasOperacoes
// falls back to the operation's description for their text. The table name is pasted into the SQL
// and cannot be a parameter; callers pass literals.
String SqlComplemento(const char* tabela) {
  return String(
             "select L.CODIGOOPERACAOFIS,        OP.DESCROPERACAOFIS,        L.DATALCTOFIS,        L.SEQ,        "
             "NULL OBSERVOUTRAOPERACAOFIS,        L.VALORCOMPL VALOROUTRAOPERACAOFIS,        NULL TIPODOCUMENTO,   "
             "     NULL NUMERODOCUMENTO from ") +
         tabela +
         " L join OPERACAOFIS OP ON L.CODIGOOPERACAOFIS = OP.CODIGOOPERACAOFIS where L.CODIGOEMPRESA = "
         ":pCodigoEmpresa   and L.CODIGOESTAB = :pCodigoEstab   and L.CODIGOOPERACAOFIS = :pCODIGOOPERACAOFIS   and "
         "L.DATALCTOFIS between :pDataInicial and :pDataFinal ";
}

// The text a document kind adds to the line, with a leading dash when the line already has text.
String TextoTipoDocumento(int tipo, bool comTexto) {
  // A kind outside the four cases adds nothing, not even the dash. Kind 2 gives " - PER/DCOMP "
  // after a text and " PER/DCOMP " on an empty one.
  const char* texto = nullptr;
  switch (tipo) {
    case 0:
      texto = "Processo Judicial ";
      break;
    case 1:
      texto = "Processo Administrativo ";
      break;
    case 2:
      texto = "PER/DCOMP ";
      break;
    case 9:
      texto = "Outros ";
      break;
    default:
      return "";
  }
  return String(comTexto ? " - " : " ") + texto;
}

// The five amounts of a movement row of the IPI facade (both paths name them alike).
TRecTotal LerLinhaIPI(TField* const campos[5]) {
  // The fields are read by position: the array built in ListarMovimento must keep this order, or
  // amounts land in the wrong column without any error.
  TRecTotal t;
  t.ValorContabil = campos[0]->AsFloat();
  t.BaseCalculo = campos[1]->AsFloat();
  t.ValorImposto = campos[2]->AsFloat();
  t.Isentas = campos[3]->AsFloat();
  t.Outras = campos[4]->AsFloat();
  return t;
}

// 1 or 5 in the state, 2 or 6 other states, 3 or 7 abroad, 0 none.
int GrupoCFOP(const String& cfop) {
  // The result also indexes totalGrupo and kTextos in ListarMovimento, so a new group needs a slot
  // in both. A row of group 0 still counts in its CFOP line and in the grand total.
  if (cfop.empty()) return 0;
  const char c = cfop[0];
  if (c == '1' || c == '5') return 1;
  if (c == '2' || c == '6') return 2;
  if (c == '3' || c == '7') return 3;
  return 0;
}

}  // namespace

// The policy is built in a lambda because the base class needs it complete as its constructor
// argument, before this class has a body to run.
TIpiAssessmentBook::TIpiAssessmentBook(TnrwReport* rep)
    : TAssessmentBook(rep, [] {
        LegalBookPolicy p = assessment::PoliticaApuracao(kTipoLivro, true);
        p.SendDataEncExercSocial = true;
        // The special pages close the frame with section 15 (as high as 17, the family's closing line).
        p.BlankClosingSection = 15;
        return p;
      }()) {
  // Only a next period that closes its own month may open a new book.
  FKit.OnExisteOutroLivro = [this](TDateTime) { return ExisteOutroLivro(true); };
}

TIpiAssessmentBook::~TIpiAssessmentBook() {
  Nutilform::DestruirDMDefinitivo(FDMObs);
  FGerarMovimentoIPI.reset();
  // The shared IPI option object goes with the book; the next ControleIPI makes a fresh one. Nobody keeps
  // the pointer: every user asks ControleIPI each time.
  Nutilipi_u::ControleIPIDestroy();
}

// FSeq numbers the lines of the other operations. It is set to 1 here and not per period, so the
// numbers run on from one period or establishment to the next.
void TIpiAssessmentBook::ImprimirInterno() {
  if (!IniciarExecucao()) return;
  FQuebra = true;
  FSeq = 1;
  curTotalIPI.reset();
  ExecutarPassagem();
}

void TIpiAssessmentBook::PrepararPassagem() {
  // One facade per pass: the one an earlier pass left is released first.
  FGerarMovimentoIPI.reset();
  // make_unique builds the new object before the assignment frees the old one; without the reset
  // above, two facades would exist at the same time.
  FGerarMovimentoIPI = std::make_unique<TnFisListarMovimentoIPI>();
}

void TIpiAssessmentBook::CriarModulos() {
  Nutilform::DestruirDMDefinitivo(FDMObs);
  FDMObs = CriarModulo("TnGemDPListarControleLivroObs");
  SetParam(FDMObs, "pTipoLivro", IntToStr(kTipoLivro));
  FStrObs = std::make_unique<TStringList>();
  const char* etiqueta = Modelo1() ? "etiTexto" : "etiObservacao";
  // A layout without the label leaves this null, and ImprimirObservacao then prints the
  // observation lines without wrapping them.
  FEtqObs = Rep()->ObjectNameExists(etiqueta) ? Rep()->LabelByName(etiqueta) : nullptr;
  if (FKit.FImprimirTermos) {
    FKit.CriarConfigLivro();
    CriarTermoOuAvisar();
  }
}

// Works on the current row of the main data set. The facade gets here what holds for the whole
// establishment; the dates and the detailing option follow in ImprimirPeriodo, before it executes.
void TIpiAssessmentBook::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  FCodigoEmpresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  FCodigoEstab = main->FieldByName("CodigoEstab")->AsInteger();
  FGerarMovimentoIPI->SetCodigoEmpresa(FCodigoEmpresa);
  FGerarMovimentoIPI->SetCodigoestab(FCodigoEstab);
  FGerarMovimentoIPI->SetIPIOutras(RepParam("pDetalharIPI"));
  FGerarMovimentoIPI->SetEhLivroIPI(true);
  FKit.IniciarEstabelecimento(FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal);
  CriarCurPeriodoApuradoFis(kIPI);
  // Only an establishment with at least one assessed period is written, while ImprimirPeriodos and
  // FimEstabelecimento run in either case, so that IniciarEstabelecimento is always paired with
  // its end.
  if (!cdsPeriodo->IsEmpty()) EscreverEstabelecimento();
  ImprimirPeriodos(true);
  FKit.FimEstabelecimento();
}

void TIpiAssessmentBook::ImprimirPeriodo() {
  // The option object is shared, so company, establishment and date are set again for each period
  // before GetTipoApuracao is asked; otherwise the answer could belong to the previous one.
  TnUtilIPI* opcao = Nutilipi_u::ControleIPI();
  opcao->SetCodigoEmpresa(FCodigoEmpresa);
  opcao->SetCodigoEstab(FCodigoEstab);
  opcao->SetDataInicial(FKit.FPeriodoInicial);
  FGerarMovimentoIPI->SetIPIDetalhamento(opcao->GetTipoApuracao() == 1);
  FGerarMovimentoIPI->SetDataInicial(FKit.FPeriodoInicial);
  FGerarMovimentoIPI->SetDataFinal(FKit.FPeriodoFinal);
  FGerarMovimentoIPI->Executar();

  cdsDetalhe = FGerarMovimentoIPI->CdsMovimentoIPI();
  // ListarMovimento finds its breaks by comparing neighbouring rows, so rows of one CFOP, and of
  // one first digit, must stand together. Without this index a code could print on several lines.
  cdsDetalhe->SetIndexFieldNames("ORIGEM;CODIGOCFOP");
  cdsCFOP = FGerarMovimentoIPI->CdsCFOP();
  // The CFOP cursor may be missing; the lines then print with an empty description. The index is
  // the one FindKey searches in ListarMovimento.
  if (cdsCFOP) {
    cdsCFOP->SetIndexFieldNames("CODIGOCFOP");
    Nfissfuncoes_u::AjustarCFOPcom7para4(cdsCFOP);
  }

  if (FKit.FLivAtual == 0) FKit.ImprimirTermo(1, 0, 0);
  ListarMovimento("A");
  ListarMovimento("B");
  ListarResumo();
  ImprimirObservacao();
}

void TIpiAssessmentBook::LiberarModulos() { Nutilform::DestruirDMDefinitivo(FDMObs); }

// The cursors go after every pass. The facade, the text list and the label go only when
// IsDrawNormal holds; after any other pass the facade stays until PrepararPassagem replaces it.
void TIpiAssessmentBook::LiberarPassagem() {
  curTotalIPI.reset();
  curObsEstIPI.reset();
  FSqlObsEstIPI.clear();
  if (IsDrawNormal()) {
    FGerarMovimentoIPI.reset();
    FStrObs.reset();
    FEtqObs = nullptr;
  }
  TAssessmentBook::LiberarPassagem();
}

// --- Movement by CFOP ---

void TIpiAssessmentBook::LimparParametros() {
  for (const char* nome : kParamsBanda) RepParam(nome, "");
}

// TODO(assessment family): the family's ListarMovimento with the account column optional and unwrapped
// bands; move it there once the family unit takes those two options.
void TIpiAssessmentBook::ListarMovimento(const String& origem) {
  cdsDetalhe->SetFilter("ORIGEM = " + Nutil::ValorParaFiltro(Variant(origem), ftString));
  cdsDetalhe->SetFiltered(true);
  // The heading kind and its three texts are in place before FimPagina, so that a page opened from
  // there on carries this side's heading and not the previous one's.
  FTipoCabecalho = assessment::tcMovimento;
  const bool entradas = origem == "A";
  RepParam("pTipoMovimento", entradas ? "E N T R A D A S" : "S A Í D A S");
  RepParam("pTipoOp", entradas ? "Crédito" : "Débito");
  RepParam("pTipoImposto", entradas ? "Creditado" : "Debitado");
  FimPagina();
  cdsDetalhe->First();
  // An empty side prints the notice and leaves before any total or closing line.
  if (cdsDetalhe->IsEmpty()) {
    FKit.ImprimirPeriodoSemMovimentacao(false);
    return;
  }
  TField* fCFOP = cdsDetalhe->FieldByName("CODIGOCFOP");
  TField* const valores[5] = {cdsDetalhe->FieldByName("VALORCONTABIL"), cdsDetalhe->FieldByName("BASEIMPOSTO"),
                              cdsDetalhe->FieldByName("VALORIMPOSTO"), cdsDetalhe->FieldByName("ISENTASIMPOSTO"),
                              cdsDetalhe->FieldByName("OUTRASIMPOSTO")};
  TRecTotal totalCFOP, totalGrupo[4], totalGeral;
  while (!cdsDetalhe->Eof()) {
    // The row is copied before Next, because the loop needs the following code to know whether a
    // line ends here. With 1101, 1101, 1102, 2102: the second row prints the line of 1101; the
    // third prints 1102, "Total No Estado" and a blank row; the last prints 2102, "Total Outro
    // Estado" and a blank row. The grand total follows the loop.
    const TRecTotal linha = LerLinhaIPI(valores);
    const String codigo = fCFOP->AsString();
    if (const int g = GrupoCFOP(codigo)) assessment::CalcularTotal(totalGrupo[g], linha);
    assessment::CalcularTotal(totalCFOP, linha);
    assessment::CalcularTotal(totalGeral, linha);
    // Only the first four characters make the line, so longer codes that share them are added
    // together: 110201 and 110202 both go into 1102.
    const String atual = codigo.substr(0, 4);
    cdsDetalhe->Next();
    const bool fim = cdsDetalhe->Eof();
    // At the end there is no next row to read; the current code stands in, and fim forces both
    // breaks.
    const String proximo = fim ? atual : fCFOP->AsString().substr(0, 4);
    if (fim || proximo != atual) {
      String descricao;
      // A code that is not a number is searched as -1 instead of raising a conversion error.
      if (cdsCFOP && cdsCFOP->FindKey({StrToIntDef(atual, -1)}))
        descricao = cdsCFOP->FieldByName("DESCRCFOP")->AsString();
      ValidarBandaIPI(Nfissfuncoes_u::FormatarCFOP(atual), descricao, totalCFOP);
      assessment::IniciarTotal(totalCFOP);
    }
    // The inner break is on the first digit: going from 1101 to 1102 ends a line but not the
    // group.
    if (!fim && proximo.substr(0, 1) == atual.substr(0, 1)) continue;
    static const char* const kTextos[] = {"", "Total No Estado", "Total Outro Estado", "Total Exterior"};
    const int g = GrupoCFOP(atual);
    if (g && assessment::ValidarTotal(totalGrupo[g])) ValidarBandaIPI("***", kTextos[g], totalGrupo[g]);
    // Section 10 with its parameters emptied is the blank row after a group; without the clearing
    // it would repeat the last band printed.
    LimparParametros();
    RepPrintSection(10);
  }
  if (assessment::ValidarTotal(totalGeral)) ValidarBandaIPI("***", "Total Geral", totalGeral);
  if (!Continuo() && Modelo1()) RepPrintSection(11);
}

void TIpiAssessmentBook::ValidarBandaIPI(const String& codigo, const String& descricao, const TRecTotal& valor) {
  // The graphic frame is closed before the band moves to the next page.
  if (!Continuo() && Modelo1() && !Rep()->CanPrintSection(18)) {
    RepPrintSection(11);
    RepEndOfPage(true);
  }
  ImprimirBandaIPI(codigo, descricao, valor);
}

void TIpiAssessmentBook::ImprimirBandaIPI(const String& codigo, const String& descricao, const TRecTotal& valor) {
  RepParam("pCodigoCFOP", codigo);
  RepParam("pDescrCFOP", descricao);
  RepParam("pValorContabil", assessment::FormatarValor(valor.ValorContabil));
  RepParam("pBaseCalculo", assessment::FormatarValor(valor.BaseCalculo));
  RepParam("pValorImposto", assessment::FormatarValor(valor.ValorImposto));
  RepParam("pIsentas", assessment::FormatarValor(valor.Isentas));
  RepParam("pOutras", assessment::FormatarValor(valor.Outras));
  RepPrintSection(10);
}

// --- Summary ---

void TIpiAssessmentBook::ListarResumo() {
  FTipoCabecalho = assessment::tcNenhum;
  // Totals are looked up by the first day of the assessed period as stored, not by
  // FKit.FPeriodoInicial, which the movement uses: DATATOTAL is compared for equality, so another
  // day would find no total.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, PeriodoDataInicial()});
  if (!curTotalIPI)
    curTotalIPI.reset(Nutildb::ExecutarSQL(kSqlTotalIPI, valores));
  else
    Nutildb::RefreshSQL(curTotalIPI.get(), valores);
  TnClientDataSet* ds = curTotalIPI.get();
  // The numbering below depends on ascending codes. A refreshed cursor may still carry the ORDEM
  // index of the previous period, and writing ORDEM under that index would move rows during the
  // scan.
  ds->SetIndexFieldNames("CODIGOOPERACAOFIS");
  TField* fCodigo = ds->FieldByName("CODIGOOPERACAOFIS");
  TField* fDescr = ds->FieldByName("DESCROPERACAOFIS");
  TField* fValor = ds->FieldByName("VALORTOTAL");
  TField* fOrdem = ds->FieldByName("ORDEM");

  // Debit items, then the debit complements from 8302, their total 423; credit items from 424, the credit
  // complements from 8202, their total 427; the balances from 428.
  int contador = 0;
  // A named code sets the counter and the codes after it count on: 420, 421, 422 get 1, 2, 3 and
  // 423 gets 5; 8202 gets 9 and 8302, 8303 get 3 and 4. From 8202 up to 8302 there is room for
  // seven codes, orders 9 to 15; an eighth would take 16, the place of the credit total.
  for (ds->First(); !ds->Eof(); ds->Next()) {
    switch (fCodigo->AsInteger()) {
      case 423:
        contador = 5;
        break;
      case 427:
        contador = 16;
        break;
      case 8202:
        contador = 9;
        break;
      case 8302:
        contador = 3;
        break;
      default:
        ++contador;
        break;
    }
    ds->Edit();
    fOrdem->SetAsInteger(contador);
    ds->Post();
  }
  // Rows of the same order keep the code order.
  ds->SetIndexFieldNames("ORDEM;CODIGOOPERACAOFIS");

  // One scan is enough because each total sorts after its items: orders 1 to 4 before 5, and 6 to
  // 15 before 16. The values read for 423 and 427 are replaced; debits of 100 and 50 make 423 show
  // 150. Orders from 17 on keep their stored value.
  double debitos = 0, creditos = 0;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const int ordem = fOrdem->AsInteger();
    if (ordem <= 4) {
      debitos += fValor->AsFloat();
    } else if (ordem >= 6 && ordem <= 15) {
      creditos += fValor->AsFloat();
    } else if (ordem == 5 || ordem == 16) {
      ds->Edit();
      fValor->SetAsFloat(ordem == 5 ? debitos : creditos);
      ds->Post();
    }
  }

  // Clears the heading text left by the movement of exits before the summary's page begins.
  RepParam("pTipoMovimento", "");
  FimPagina();
  bool primeira = true;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const int codigo = fCodigo->AsInteger();
    // Each block's title hangs on its first code. If 420, 424 or 428 is not among the operations,
    // its rows print under the block before, without a title or a rule between them.
    const char* titulo = codigo == 420   ? "D É B I T O   D O   I M P O S T O"
                         : codigo == 424 ? "C R É D I T O   D O  I M P O S T O"
                         : codigo == 428 ? "A P U R A Ç Ã O   D O S   S A L D O S"
                                         : nullptr;
    if (titulo) {
      if (!primeira) RepPrintSection(15);
      RepParam("pTipoResumo", titulo);
      RepPrintSection(13);
    }
    primeira = false;
    RepParam("pTexto", assessment::RetirarSinais(fDescr->AsString()));
    // Signed: a negative item still enters the totals 423 and 427, so it shows as it counts.
    RepParam("pValor", fValor->IsNull() ? String("0,00") : assessment::FormatarValor(fValor->AsFloat()));
    RepPrintSection(14);
  }
  RepPrintSection(15);
}

// --- Other operations and observations ---

void TIpiAssessmentBook::ImprimirObservacao() {
  // These flags steer ImprimirOutrasOperacoes and start afresh each period. FImprimiuEstorno
  // records that the observations title is already out, so that it prints once whichever part
  // comes first.
  FTemCreditos = FTemDebitos = FTemCreditosCompl = FTemDebitosCompl = FCredito = FDebito = false;
  FImprimiuEstorno = false;
  FTipoCabecalho = assessment::tcObservacao;
  TnrwReport* rep = Rep();
  const bool grafico = Modelo1();
  if (grafico) {
    if (rep->ObjectNameExists("etiTexto")) rep->LabelByName("etiTexto")->SetAlignment(taLeftJustify);
    // Hidden while free text prints and shown again at the end of this method, since the next
    // period's summary uses the same layout.
    if (rep->ObjectNameExists("etiLinhaVerticalResumo")) rep->ShapeByName("etiLinhaVerticalResumo")->SetVisible(false);
  }

  // Debits and credits each take two calls that share FTotal: the first lists the main operations,
  // the second adds the complements and prints the total. An operation 421 of 100 and a complement
  // 8302 of 20 give a Total of 120.
  FTotal = 0;
  FTemDebitos = true;
  ImprimirOutrasOperacoes({421, 426});
  // Each call lowers all four flags when it ends, so the flag is raised right before the call it
  // is meant for.
  FTemDebitosCompl = true;
  ImprimirOutrasOperacoes({8302, 8303});
  FTemCreditos = true;
  // Starts the credits from zero; without it their total would include the debits.
  FTotal = 0;
  ImprimirOutrasOperacoes({425, 422});
  FTemCreditosCompl = true;
  ImprimirOutrasOperacoes({8202, 8210, 8211, 8212, 8213, 8219, 8298});

  TnClientDataSet* main = DataSet();
  SetParam(FDMObs, "pCodigoEmpresa", main->FieldByName("CodigoEmpresa")->AsString());
  SetParam(FDMObs, "pCodigoEstab", main->FieldByName("CodigoEstab")->AsString());
  SetParam(FDMObs, "pDataInicial", DateToStr(PeriodoDataInicial()));
  SetParam(FDMObs, "pDataFinal", DateToStr(PeriodoDataFinal()));
  FDMObs->Executar();
  cdsObs = Nutildb::CDS(FDMObs->FindComponent("nClientDataSet"));
  if (!cdsObs) throw Exception("Cursor nClientDataSet não encontrado no módulo");
  cdsObs->First();
  const bool temObs = !cdsObs->IsEmpty();
  if (temObs) {
    // The title prints here only if no other operation has printed it; otherwise model 2 draws a
    // rule between the two parts.
    if (!FImprimiuEstorno) {
      RepParam("pTipoResumo", "O B S E R V A Ç Õ E S");
      RepPrintSection(13);
    } else if (FKit.FModeloImpressao == 2) {
      RepPrintSection(15);
    }
    TField* texto = cdsObs->FieldByName("Texto");
    for (; !cdsObs->Eof(); cdsObs->Next()) {
      if (!grafico) {
        // One line per observation, wrapped to the line when longer, so that no text is cut off.
        FStrObs->SetText(texto->AsString());
        if (FEtqObs) rep->WrapText(FStrObs.get(), FEtqObs, true, true);
        for (int i = 0; i < FStrObs->Count(); ++i) {
          RepParam("pTexto", FStrObs->Strings(i));
          RepPrintSection(11);
        }
        continue;
      }
      FStrObs->SetText(texto->AsString());
      if (FEtqObs) rep->WrapText(FStrObs.get(), FEtqObs, true, true);
      for (int i = 0; i < FStrObs->Count(); ++i) {
        // The frame is closed and the page ended by hand only after a Total has failed to fit,
        // which is what a false FQuebra means.
        if (!rep->CanPrintSection(13) && !FQuebra) {
          RepPrintSection(15);
          RepEndOfPage(true);
        }
        RepParam("pTexto", FStrObs->Strings(i));
        RepPrintSection(12);
      }
      // A blank line parts one observation from the next, left out when the page has no room for
      // it.
      RepParam("pTexto", "");
      if (rep->CanPrintSection(12)) RepPrintSection(12);
    }
  }
  if (grafico) {
    // The closing rule prints only if something was listed; with no operations and no observations
    // there is no block to close.
    if (FImprimiuEstorno || temObs) RepPrintSection(15);
    if (rep->ObjectNameExists("etiLinhaVerticalResumo")) rep->ShapeByName("etiLinhaVerticalResumo")->SetVisible(true);
  }
}

void TIpiAssessmentBook::CriarCurOutrasOperacoes(int codigo) {
  String sql = kSqlOutraOperacao;
  // Code 421 also reads the complements of exits, 425 and 8219 those of entries; other codes read
  // OUTRAOPERACAOFIS alone.
  if (codigo == 421)
    sql += " union all " + SqlComplemento("LCTOFISSAICOMPL");
  else if (codigo == 425 || codigo == 8219)
    sql += " union all " + SqlComplemento("LCTOFISENTCOMPL");
  TnClientDataSet* main = DataSet();
  const Variant valores =
      VarArrayOf({main->FieldByName("CodigoEmpresa")->AsVariant(), main->FieldByName("CodigoEstab")->AsVariant(),
                  codigo, PeriodoDataInicial(), PeriodoDataFinal()});
  // The cursor is refreshed only while the SQL text stays the same: 8303 after 8302 just gets new
  // values, but 422 after 425 needs a new query because the union is gone.
  if (curObsEstIPI && sql == FSqlObsEstIPI) {
    Nutildb::RefreshSQL(curObsEstIPI.get(), valores);
  } else {
    curObsEstIPI.reset();
    curObsEstIPI.reset(Nutildb::ExecutarSQL(sql, valores, true, false, 10, "", nullptr, true));
    FSqlObsEstIPI = sql;
  }
  curObsEstIPI->First();
}

void TIpiAssessmentBook::ImprimirOutrasOperacoes(const std::vector<int>& codigos) {
  curObsEstIPI.reset();
  FSqlObsEstIPI.clear();
  TnrwReport* rep = Rep();
  const bool grafico = Modelo1();
  for (int codigo : codigos) {
    CriarCurOutrasOperacoes(codigo);
    TnClientDataSet* ds = curObsEstIPI.get();
    // A code without rows leaves the flags untouched, so the title and the caption wait for the
    // first code that has something to print.
    if (ds->IsEmpty()) continue;
    if (!FImprimiuEstorno) {
      RepParam("pTipoResumo", "O B S E R V A Ç Õ E S");
      RepPrintSection(13);
      FImprimiuEstorno = true;
    } else if (FKit.FModeloImpressao == 2) {
      RepParam("pTexto", "");
      RepPrintSection(12);
    }
    TField* fDescr = ds->FieldByName("DESCROPERACAOFIS");
    // The caption comes only in the calls for main operations and only above the first code with
    // rows, since its first printed row lowers both flags. The label is centred just for this line
    // and set back, because the lines below share it.
    if (FTemCreditos || FTemDebitos) {
      TnpqLabel* etq = rep->ObjectNameExists("etiTexto") ? rep->LabelByName("etiTexto") : nullptr;
      if (etq) etq->SetAlignment(taCenter);
      RepParam("pTexto", "IPI - " + fDescr->AsString());
      RepPrintSection(12);
      if (etq) etq->SetAlignment(taLeftJustify);
      if (grafico) RepPrintSection(15);
    }
    TField* fData = ds->FieldByName("DATALCTOFIS");
    TField* fObs = ds->FieldByName("OBSERVOUTRAOPERACAOFIS");
    TField* fValor = ds->FieldByName("VALOROUTRAOPERACAOFIS");
    TField* fTipo = ds->FieldByName("TIPODOCUMENTO");
    TField* fNumero = ds->FieldByName("NUMERODOCUMENTO");
    for (; !ds->Eof(); ds->Next()) {
      // Text, document kind and number are joined, skipping what is empty; if nothing remains the
      // operation's description is used. "Ajuste" with kind 1 and number 55 on 10/01/2026, as
      // first line, gives "10/01/2026 - 0001 - Ajuste - Processo Administrativo  - 55".
      String texto = fObs->AsString();
      if (!fTipo->IsNull()) texto += TextoTipoDocumento(fTipo->AsInteger(), !texto.empty());
      if (!fNumero->IsNull() && !fNumero->AsString().empty())
        texto = texto.empty() ? fNumero->AsString() : texto + " - " + fNumero->AsString();
      RepParam("pTexto", DateToStr(fData->AsDateTime()) + " - " + FormatFloat("0000", FSeq) + " - " +
                             (texto.empty() ? fDescr->AsString() : texto));
      ++FSeq;
      // The total adds the values at four decimals, not the two printed: three items of 0.004 each
      // show as zero but total 0.01.
      const double valor = Nutil::RoundValor(fValor->AsFloat(), 4);
      RepParam("pValor", FormatFloat("##,###,##0.00", valor));
      RepPrintSection(14);
      if (FTemCreditos) FCredito = true;
      if (FTemDebitos) FDebito = true;
      FTotal += valor;
      FTemCreditos = FTemDebitos = false;
    }
  }
  // FDebito and FCredito outlive the call that set them, which is how the call for the complements
  // knows that main operations were listed before it.
  if ((FDebito || FCredito) && (FTemCreditosCompl || FTemDebitosCompl)) {
    RepParam("pTexto", "Total");
    RepParam("pValor", FormatFloat("##,###,##0.00", FTotal));
    if (rep->CanPrintSection(20)) {
      RepPrintSection(14);
      if (!FCredito && grafico) RepPrintSection(15);
    } else {
      if (grafico) RepPrintSection(15);
      // With no room left, the frame is closed, the page end is flagged and the total prints in a
      // frame of its own. FQuebra then stays false, since only ImprimirInterno sets it to true
      // here.
      rep->SetCSLIsPageEnd(true);
      RepPrintSection(14);
      if (grafico) RepPrintSection(15);
      FQuebra = false;
    }
  }
  FTemCreditosCompl = FTemDebitosCompl = FTemCreditos = FTemDebitos = false;
  curObsEstIPI.reset();
  FSqlObsEstIPI.clear();
}

FISREP_REPORT_CLASS(TIpiAssessmentBook)
