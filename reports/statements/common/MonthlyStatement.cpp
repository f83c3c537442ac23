// The monthly statement run, its clean-up, the after-section handler and the block printer pattern.
#include "reports/statements/common/MonthlyStatement.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace statements {

namespace {

// Runs a monthly statement over the main data set: each selected row has its codes copied to
// fields, the provider executed for them, the cursor fields refreshed and the blocks printed.
// FDetalheTitulo links the block printers to DoAfterSection: a printer stores its heading section
// there, and the handler reprints it when section 1 has gone out. Provider, header and event
// binding last for one run and are let go by Liberar on every way out.
int InteiroDe(const String& texto) { return StrToIntDef(Trim(texto), 0); }

}  // namespace

TMonthlyStatement::TMonthlyStatement(TnrwReport* rep, const Variacao& variacao, std::vector<CampoCursor> cursores)
    : TnrwBaseDll(rep), FVariacao(variacao), FCursores(std::move(cursores)) {}

TMonthlyStatement::~TMonthlyStatement() { Liberar(); }

void TMonthlyStatement::LerParametros(bool& individual) {
  // A date that cannot be read would print empty statements of 30/12/1899 as if all were well.
  TDateTime data;
  if (!TryStrToDate(Trim(RepParam("pDataInicial")), data)) throw Exception("Data inicial inválida.");
  FDataInicial = data;
  // The end is derived from the start, whose day stays as entered: 10/02/2024 gives 29/02/2024.
  FDataFinal = EndOfTheMonth(FDataInicial);
  // Text that is not a number reads as 0, which leaves this option and the two below off.
  SetOmitirVlrZerado(InteiroDe(RepParam("pOmitirValorZerado")) == 1);
  SetQuebra(InteiroDe(RepParam("pQuebra")));
  individual = InteiroDe(RepParam("pImpressaoIndividual")) == 1;
}

void TMonthlyStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  Preparar();
  bool individual = false;
  LerParametros(individual);
  if (FVariacao.DataFinal) Rep()->GetParams()->SetValues("pDataFinal", DateToStr(FDataFinal));
  TField* fldEstab = main->FieldByName("CODIGOESTAB");
  TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  TField* fldInscr = FVariacao.InscricaoEstadual ? main->FieldByName("INSCRESTAD") : nullptr;

  // The handler is bound before the header exists; DoAfterSection returns early as long as
  // FCabecalho is empty.
  Rep()->OnAfterSection.Bind(this, &TMonthlyStatement::DoAfterSection);
  // Whatever happens from the handler on, the report lets go of what it made.
  struct Limpeza {
    TMonthlyStatement* Self;
    ~Limpeza() { Self->Liberar(); }
  } limpeza{this};

  if (FVariacao.Mensagens) Rep()->MsgConfigurar({"Mensagem"});
  FCabecalho = CriarCabecalho(individual);
  CriarProvedor();

  FDetalheTitulo = 0;
  int feitos = 0;
  const int total = main->RecordCount();
  // The loop header does not advance, because a skipped row moves on by itself and a printed one
  // must move before the page check at the end.
  for (main->First(); !main->Eof();) {
    FCodigoEstab = fldEstab->AsInteger();
    FCodigoEmpresa = fldEmpresa->AsInteger();
    // Only one of the two progress calls runs in a given variation. Without Mensagens the count
    // rises after printing, so rows refused by Selecionar are not counted and feitos can end below
    // total.
    if (FVariacao.Mensagens && Rep()->CSLShowProgress(++feitos, total)) break;
    // Selecionar relies on the codes copied above, and may replace the provider before it is
    // executed below.
    if (!Selecionar()) {
      main->Next();
      continue;
    }
    FCabecalho->Executar(FCodigoEmpresa);
    if (FVariacao.InscricaoEstadual)
      Saida("pInscrEstadual", "Inscrição Estadual: " + Xorbfuncoes_u::FormatarInscricaoEstadual(fldInscr->AsString()));
    ExecutarProvedor();
    // The fields are looked up again after each execution, so the blocks read the cursors of the
    // provider now in FDM.
    AtribuirDataSets();
    ImprimirDemonstracao();
    if (!FVariacao.Mensagens && Rep()->CSLShowProgress(++feitos, total)) break;
    if (FQuebra == 1 && FVariacao.QuebraPorEstabelecimento) Rep()->SetCSLIsPageEnd(true);
    main->Next();
    // After Next the field objects read the coming row while FCodigoEmpresa still holds the
    // printed one. With QuebraPorEmpresa and companies 1, 1, 2, only the step from the second row
    // to the third ends the page here.
    if (!main->Eof() && QuebraAntesDe(fldEmpresa->AsInteger(), fldEstab->AsInteger())) Rep()->SetCSLIsPageEnd(true);
  }
}

std::unique_ptr<TnCabecalhoRelatorio> TMonthlyStatement::CriarCabecalho(bool individual) {
  return std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, individual, false, true, VarArrayOf({8, 8}), 9, -1,
                                                -1, Trim(RepParam("pCodigoEstab")), "", false);
}

bool TMonthlyStatement::QuebraAntesDe(int empresa, int /*estab*/) const {
  return FVariacao.QuebraPorEmpresa && empresa != FCodigoEmpresa;
}

void TMonthlyStatement::CriarProvedor() {
  TComponent* provedor = Nutilform::CriarDMNovo(FVariacao.Provedor, nullptr);
  try {
    FDM = As<TnDMPowerParam>(provedor);
  } catch (...) {
    // FDM does not hold the module yet when the cast fails, so Liberar could not reach it; it is
    // deleted here before the error goes on.
    delete provedor;
    throw;
  }
}

// Called by the guard in ImprimirInterno and again by the destructor, so each step has to bear
// being repeated.
void TMonthlyStatement::Liberar() {
  // The event is cleared only while it still points to this object; a handler bound by another one
  // stays.
  if (Rep() && Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
  FCabecalho.reset();
  LiberarProvedor();
}

void TMonthlyStatement::LiberarProvedor() {
  // The cursors go first because their fields may point to components inside the provider.
  LiberarCursores();
  Nutilform::DestruirDMDefinitivo(FDM);
}

void TMonthlyStatement::LiberarCursores() {
  for (const CampoCursor& c : FCursores) {
    switch (FVariacao.Cursores) {
      case Liberacao::Liberar:
        // The field is emptied after the delete, so a second pass deletes a null pointer, which
        // does nothing.
        delete *c.Campo;
        *c.Campo = nullptr;
        break;
      case Liberacao::DestruirSQL:
        Nutildb::DestruirSQL(*c.Campo);
        break;
      case Liberacao::Provedor:
        *c.Campo = nullptr;
        break;
    }
  }
}

void TMonthlyStatement::ExecutarProvedor() {
  TnpqPowerParam* p = FDM->Params();
  p->Param("pDataInicial")->SetValue(DateToStr(FDataInicial));
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
  p->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
  // The hook comes after the three standard inputs, so a statement can also overwrite them, and
  // before the run that reads them.
  ParametrosProvedor(p);
  FDM->Executar();
}

void TMonthlyStatement::AtribuirDataSets() {
  for (const CampoCursor& c : FCursores) {
    TComponent* componente = FDM->FindComponent(c.Componente);
    // A component name that does not match stops the run with both names in the message, before a
    // block can print from a stale or empty field.
    if (!componente)
      throw Exception(String("Cursor ") + c.Componente + " não encontrado no módulo " + FVariacao.Provedor);
    *c.Campo = As<TnClientDataSet>(componente);
  }
}

// Section 1 is the trigger for the page header. The sections printed from here carry other
// numbers, and for those the first test returns at once. A FDetalheTitulo of 0 means that no block
// wants its heading repeated.
void TMonthlyStatement::DoAfterSection(TObject* /*Sender*/, int Section) {
  if (Section != 1 || !FCabecalho) return;
  FCabecalho->ImpressaoCabecalho();
  if (!FVariacao.RepeteCabecalho || FDetalheTitulo <= 0) return;
  if (FVariacao.TituloRepetido > 0) Rep()->RepPrintSection(FVariacao.TituloRepetido);
  Rep()->RepPrintSection(FDetalheTitulo);
}

void TMonthlyStatement::AlterarFonteTag(int section, TFontStyles style) {
  for (int i = 0; i < Rep()->GetObjectCount(); ++i) {
    TnpqObject* o = Rep()->GetObjects(i);
    // An object's Tag holds the number of its section; objects of that section that are not a
    // TnpqLabel or derived from it keep their style.
    if (o->Tag() != section) continue;
    if (auto* label = dynamic_cast<TnpqLabel*>(o)) label->Font().Style = style;
  }
}

void TMonthlyStatement::Aviso(const String& texto) { Rep()->MsgMensagem(1, texto); }

void TMonthlyStatement::Negrito(const std::vector<const char*>& rotulos, bool negrito) {
  for (const char* r : rotulos) Rep()->LabelByName(r)->Font().Style = negrito ? fsBold : 0;
}

// The rows by CFOP of the register-style statements: no keep-together, the heading printed only under a new
// page's header.
void TMonthlyStatement::ImprimirBlocoCFOP(const BlocoCFOP& b) {
  const bool vazio = !b.Cursor || b.Cursor->IsEmpty();
  if (vazio && !b.TituloSemLinhas) return;
  // Set before the title, so a page begun while the title prints already repeats this heading. A
  // Cabecalho of 0 leaves FDetalheTitulo as it was.
  if (b.Cabecalho) FDetalheTitulo = b.Cabecalho;
  b.Titulo();
  if (!vazio) {
    std::vector<std::pair<const char*, TField*>> valores;
    for (const auto& [saida, coluna] : b.Valores) valores.push_back({saida, b.Cursor->FieldByName(coluna)});
    TField* cfop = b.Cursor->FieldByName(b.Cfop);
    TField* natureza = b.Cursor->FieldByName(b.Natureza);
    TField* tipo = b.Negrito.empty() ? nullptr : b.Cursor->FieldByName("TipoReg");
    for (b.Cursor->First(); !b.Cursor->Eof();) {
      bool zerado = true;
      // Amounts of 0, null and 0 make the row omissible; a single 0.01 among them keeps it.
      for (const auto& v : valores) zerado = zerado && Zerados({v.second});
      if (FOmitirVlrZerado && zerado) {
        b.Cursor->Next();
        continue;
      }
      const bool negrito = tipo && tipo->AsInteger() == b.TipoNegrito;
      Saida("pCFOP", negrito && b.CfopVazioNoNegrito ? String() : cfop->AsString());
      Saida("pNatureza", natureza->AsString());
      for (const auto& [saida, campo] : valores) Valor(saida, campo);
      // Label styles outlast the row, so they are set on each printed row, or a normal row after a
      // bold one would stay bold.
      if (tipo) Negrito(b.Negrito, negrito);
      Rep()->RepPrintSection(b.Linha);
      b.Cursor->Next();
      // Advancing first lets Eof tell whether the row just printed was the last. An omitted row
      // takes the branch above and does not get here.
      if (b.Cursor->Eof()) b.LinhaFinal();
    }
  }
  if (b.Cabecalho) FDetalheTitulo = 0;
}

void TMonthlyStatement::ImprimirDebitosRegistro(TnClientDataSet* ds, const std::function<void()>& titulo,
                                                const std::function<void()>& linhaFinal) {
  if (!ds || ds->IsEmpty()) return;
  constexpr int kCabecalho = 18, kLinha = 19;
  FDetalheTitulo = kCabecalho;
  titulo();
  Rep()->RepPrintSection(kCabecalho);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    Saida("pDataInicialDebEst", DateToStr(ds->FieldByName("DataInicial")->AsDateTime()));
    Saida("pDataFinalDebEst", DateToStr(ds->FieldByName("DataFinal")->AsDateTime()));
    Saida("pDataVencDebEst", DateToStr(ds->FieldByName("DataVencimento")->AsDateTime()));
    Saida("pCodImpostoDebEst", ds->FieldByName("CodigoImposto")->AsString());
    Valor("pValorDebitoEst", ds->FieldByName("ValorDebito"));
    Rep()->RepPrintSection(kLinha);
  }
  linhaFinal();
  // Cleared only after the closing line, so a page begun by that line still repeats heading 18.
  FDetalheTitulo = 0;
}

void TMonthlyStatement::ImprimirBloco(const Bloco& b) {
  if (!b.Cursor || b.Cursor->IsEmpty()) return;
  // An earlier block may have left its heading here through ZeraNoFim; without this, a page begun
  // by the keep-together test or the title would repeat it.
  FDetalheTitulo = 0;
  if (!b.ManterJunto.empty()) ManterJunto(b.ManterJunto);
  if (b.Titulo) b.Titulo();
  Rep()->RepPrintSection(b.Cabecalho);
  // Set only after the heading is printed, so a page begun by the heading itself does not show it
  // twice.
  if (b.RepeteCabecalho) FDetalheTitulo = b.Cabecalho;
  if (b.Ordem) b.Cursor->SetIndexFieldNames(b.Ordem);
  for (b.Cursor->First(); !b.Cursor->Eof(); b.Cursor->Next()) {
    if (FOmitirVlrZerado && b.Zerado && b.Zerado()) continue;
    b.Linha();
  }
  if (b.ZeraNoFim) FDetalheTitulo = 0;
}

void TMonthlyStatement::ManterJunto(const std::vector<SectionCount>& pares) {
  // The fit test is skipped in continuous mode, where no page end is wanted.
  if (Rep()->CSLContinuo()) return;
  if (!Rep()->CanPrintSection(pares)) Rep()->SetCSLIsPageEnd(true);
}

void TMonthlyStatement::LinhaVazia(int section) {
  if (Rep()->CanPrintSection(section)) Rep()->RepPrintSection(section);
}

// A missing field counts as zero like a null one. The comparison is exact, so 0.004 is not zero
// although it prints as zero with two decimals.
bool TMonthlyStatement::Zerados(std::initializer_list<TField*> valores) {
  for (TField* f : valores)
    if (f && !f->IsNull() && f->AsFloat() != 0) return false;
  return true;
}

void TMonthlyStatement::Saida(const String& nome, const String& texto) { Rep()->GetParams()->SetValues(nome, texto); }

void TMonthlyStatement::Valor(const String& nome, TField* campo) {
  Saida(nome, FormatarValor(campo && !campo->IsNull() ? campo->AsFloat() : 0.0));
}

String TMonthlyStatement::FormatarValor(double valor) { return FormatFloat("#,##0.00", valor); }

}  // namespace statements
