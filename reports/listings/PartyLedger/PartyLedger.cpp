// The party ledger: the run over establishments and periods, the movement built from the module's parcel files,
// the lines with their running balance, the period summary, and the book (numbering, terms, special pages) on the
// legal-book kit.
#include "reports/listings/PartyLedger/PartyLedger.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/listings/common/TradeNotes.h"

namespace {

using namespace listings::tradenotes;

// Section numbers as the layouts define them. kLinha serves the movement as well as the previous
// and the carried balance. kResumo is not printed here: its height tells whether the whole summary
// still fits on the page.
constexpr int kTopo = 8, kColunas = 9, kPessoa = 10, kLinha = 11, kTotal = 12, kQuebra = 13, kResumo = 14,
              kEspecial = 15, kFimPessoa = 16;

// The registers of trade notes receivable and payable: the customers' ledger and the suppliers'.
constexpr int kRegistroReceber = 17, kRegistroPagar = 18;

// BlankSection names the same section that ImprimirBlocoEspecial prints, so the kit and the ledger
// must keep to one number.
LegalBookPolicy Politica(int tipoLivro) {
  LegalBookPolicy p;
  p.BookType = tipoLivro;
  p.MonthBookBreak = false;
  p.BlankSection = kEspecial;
  return p;
}

// Sums work on the scaled integers, so running balances and totals gather no floating-point error.
Currency operator+(Currency a, Currency b) { return {a.Scaled + b.Scaled}; }
Currency operator-(Currency a, Currency b) { return {a.Scaled - b.Scaled}; }
Currency& operator+=(Currency& a, Currency b) { return a = a + b; }

}  // namespace

// Only this event is bound for the object's whole life, since it prepares the two passes before
// printing starts. The section and page events are bound by ImprimirInterno and released at the
// end of each pass.
TPartyLedger::TPartyLedger(TnrwReport* rep) : TnrwBaseDll(rep) {
  Rep()->OnBeforeReport.Bind(this, &TPartyLedger::DoBeforeReport);
}

// The report may outlive this object, so its handler is cleared before the bound pointer becomes
// invalid.
TPartyLedger::~TPartyLedger() {
  if (Rep()) Rep()->OnBeforeReport.Clear();
  Nutilform::DestruirDMDefinitivo(ADM);
}

// Reads the field that LerParametros fills; code that can run earlier, such as Kit, has to read
// the parameter itself.
bool TPartyLedger::Clientes() const { return listings::tradenotes::Clientes(FTipoPessoa); }

// "pTipoLivro" when it is a whole number, else the register of the parties asked: receivable for the customers,
// payable for the suppliers.
LegalBook& TPartyLedger::Kit() {
  // DoBeforeReport comes here before LerParametros has run, so the party type is read from the
  // parameter and not from FTipoPessoa. With an empty pTipoLivro, customers get 17 and suppliers
  // 18.
  const bool clientes = listings::tradenotes::Clientes(StrToIntDef(Trim(RepParam("pTipoPessoa")), 0));
  const int tipo = StrToIntDef(Trim(RepParam("pTipoLivro")), clientes ? kRegistroReceber : kRegistroPagar);
  // The kit carries state from the first pass to the second, so it is kept while the book type
  // stays the same. Another type builds a new kit, and both callbacks must then be set again.
  if (!FKit || FKit->Policy().BookType != tipo) {
    FKit = std::make_unique<LegalBook>(*this, Politica(tipo));
    // The lambdas hold this, which is sound because the kit is owned by this object and goes with
    // it.
    FKit->OnPaginaSemMovimento = [this](bool reservado) { ImprimirBlocoEspecial(reservado); };
    FKit->OnPaginaEspecial = [this] { FTipoCabecalho = 1; };
  }
  return *FKit;
}

// Also makes sure FKit exists, since the section and page handlers use it without a check.
void TPartyLedger::DoBeforeReport(TObject*) { Kit().PrepararDuasPassagens(); }

void TPartyLedger::DoBeforeSection(TObject*, int Section) {
  // The number must be set before section 1 prints, because it is part of what that page shows.
  if (Section == 1) FKit->NumerarPagina();
}

void TPartyLedger::DoAfterSection(TObject*, int Section) {
  // Printing the two heading sections raises this event again; the test for section 1 ends those
  // nested calls and prevents a recursion.
  if (Section != 1 || FTipoCabecalho != 1) return;
  RepPrintSection(kTopo);
  RepPrintSection(kColunas);
}

// Tells the kit whether the periods have run out. LiberarPassagem may already have released the
// dataset, hence the null check.
void TPartyLedger::DoAfterPage(TObject*) { FKit->DoAfterPage(cdsPeriodo && cdsPeriodo->Eof()); }

void TPartyLedger::LerParametros() {
  LegalBook& kit = Kit();
  // The numbering and the terms read the type resolved here.
  RepParam("pTipoLivro", IntToStr(kit.Policy().BookType));
  kit.IniciarPassagem();
  // Text that is no date becomes zero instead of raising here, so the checks below can name which
  // of the two dates is wrong.
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  FModelo = StrToIntDef(Trim(RepParam("pModelo")), 0);
  FImprimirSemMovimento = RepParam("pImprimirSemMovimento") == "1";
  FTipoPessoa = StrToIntDef(Trim(RepParam("pTipoPessoa")), 0);
  FTotalizacao = StrToIntDef(Trim(RepParam("pTotalizacao")), 3);
  FImpRelatorioFilial = RepParam("pImpRelCadaFilial");
  // A date that is not one reads as zero: said as such, not as dates out of order.
  if (FDataInicial == 0) throw Exception("Data inicial inválida.");
  if (FDataFinal == 0) throw Exception("Data final inválida.");
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  // Blank, zero or non-numeric text all mean several establishments. ImprimirMovimento then fills
  // the branch column, and the label is shown to match.
  FMultiplaSelecaoFilial = StrToIntDef(Trim(RepParam("pCodigoEstab")), 0) == 0;
  if (Rep()->ObjectNameExists("etiFilial")) Rep()->LabelByName("etiFilial")->SetVisible(FMultiplaSelecaoFilial);
  // The closing parenthesis of a previous balance stands after the column it is printed in.
  if (Rep()->ObjectNameExists("R1") && Rep()->ObjectNameExists(Clientes() ? "RDebito" : "RCredito")) {
    // The column must be the one ImprimirSaldoAnterior fills: debit for customers, credit for
    // suppliers. A column at 300 with a width of 80 puts the parenthesis at 380.
    TnpqLabel* coluna = Rep()->LabelByName(Clientes() ? "RDebito" : "RCredito");
    Rep()->LabelByName("R1")->SetLeft(coluna->Left() + coluna->Width());
  }
  RepParam("pDescrTipo", Clientes() ? "CLIENTES" : "FORNECEDORES");
}

// Runs once per pass: read the parameters, ask about the recording, bind the events, create the
// data, print each establishment and update the book control. An empty dataset ends the run before
// anything is read or bound.
void TPartyLedger::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  Rep()->MsgConfigurar({"Mensagem"});
  LerParametros();
  FKit->FImpressaoReservado = false;
  // Leaves before the events are bound, so a declined run has nothing to release.
  if (!FKit->ConfirmarAtualizacaoLivro()) return;

  FKit->FTermo = false;
  Rep()->OnAfterSection.Bind(this, &TPartyLedger::DoAfterSection);
  Rep()->OnBeforeSection.Bind(this, &TPartyLedger::DoBeforeSection);
  Rep()->OnAfterPage.Bind(this, &TPartyLedger::DoAfterPage);
  try {
    CriarObjetos();
    // The terms state the range asked, not moved to an establishment's activity.
    FKit->FPeriodoTermoIni = FDataInicial;
    FKit->FPeriodoTermoFim = FDataFinal;
    // The second pass starts again from the first row. With the last company still remembered, a
    // report of a single company would skip all its rows in that pass.
    FOldCodigoEmpresa = 0;
    FKit->PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    // Comes after the last establishment, so a run that fails halfway does not reach the update.
    FKit->AtualizarControleLivro();
  } catch (...) {
    // Without this a failed run would leave its handlers bound to the report. The exception then
    // goes on to the caller.
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

void TPartyLedger::CriarObjetos() {
  FKit->CriarControleLivro();
  // The second pass works on the periods and the module made in the first, which is why
  // LiberarPassagem must not free them in between.
  if (FKit->FSegundaPassagem) return;
  cdsPeriodo.reset(Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, FTotalizacao));
  cdsPeriodo->SetIndexFieldNames("Seq");
  Nutilform::DestruirDMDefinitivo(ADM);
  ADM = CriarModulo("TnFisDPGerarSaldoPessoaDuplicata");
  TnpqPowerParam* p = ADM->Params();
  p->Param("pCodigoPessoa")->SetAsString(RepParam("pCodigoPessoa"));
  p->Param("pTipoAgruparData")->SetValue("2");
  p->Param("pTipoMovimento")->SetAsInteger(FTipoPessoa);
  // These options are fixed because GerarMovimento needs the single parcels, and
  // ImprimirSaldoAnterior the balance before the period.
  for (const char* n : {"pDetalharParcela", "pListarMovimento", "pListarSaldoAnterior", "pListarParcelaPorTipo",
                        "pLevarTotalParcela", "pListarAcrescimosDescontoParcela"})
    p->Param(n)->SetValue("1");
  for (const char* n : {"pRelacionarEstab", "pListarProvisao", "pListarSomenteParcelasPendente"})
    p->Param(n)->SetValue("0");
  p->Param("pTotalizarEstab")->SetValue(FImpRelatorioFilial);
  p->Param("pTituloCredito")->SetAsString(RepParam("pTituloCredito"));
  if (FKit->FImprimirTermos) {
    FKit->CriarConfigLivro();
    try {
      FKit->CriarTermo();
    } catch (const Exception& e) {
      // The ledger prints without its terms.
      Rep()->MsgMensagem(0, e.Message());
    }
  }
}

void TPartyLedger::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  const int empresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  const int estab = main->FieldByName("CodigoEstab")->AsInteger();
  // One ledger per company: its later rows are passed over, the host's rows left as they are.
  if (FImpRelatorioFilial == "0") {
    if (empresa == FOldCodigoEmpresa) return;
    FOldCodigoEmpresa = empresa;
    FInscrFederalEmp = main->FieldByName("InscrFederal")->AsString();
    FTipoInscr = main->FieldByName("TipoInscr")->AsInteger();
    FInscrEstaduaEmp = main->FieldByName("InscrEstad")->AsString();
  }
  FKit->IniciarEstabelecimento(empresa, estab, FDataInicial, FDataFinal);
  TnpqPowerParam* p = ADM->Params();
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(empresa));
  // In company mode the establishment is not set, and the module gets the company alone.
  if (FImpRelatorioFilial == "1") p->Param("pCodigoEstab")->SetValue(IntToStr(estab));

  const TDateTime inicioAtiv = LegalBook::InicioAtividade(main->FindField("DataInicioAtiv"));
  FKit->FiltrarPeriodosAtividade(cdsPeriodo.get(), "DataInicial", "DataFinal");
  // Both field pointers follow the cursor, so they give the new period's dates as soon as Next has
  // run.
  TField* dataIni = cdsPeriodo->FieldByName("DataInicial");
  TField* dataFim = cdsPeriodo->FieldByName("DataFinal");
  bool primeiro = true;
  for (cdsPeriodo->First(); !cdsPeriodo->Eof();) {
    // Stays true until a party is printed for this period; if none is, the page without movement
    // is printed at the end of the loop.
    FImpSemMov = true;
    FTipoCabecalho = 1;
    // Balances added by ImprimirSemMovimento would otherwise remain in a period without movement,
    // where no summary clears them, and be counted in the next one.
    FTotal = {};
    FPeriodoIni = dataIni->AsDateTime();
    FPeriodoFim = dataFim->AsDateTime();
    // Only the first period is moved. With activity starting on 10/01/2026, January is headed from
    // 10/01, while the module is still asked from 01/01.
    FKit->FPeriodoInicial = primeiro && inicioAtiv > FPeriodoIni ? inicioAtiv : FPeriodoIni;
    FKit->FPeriodoFinal = FPeriodoFim;
    primeiro = false;
    // The heading values must be in place before a section is printed, since the first one may
    // open a page.
    ValoresCabecalho();
    if (FKit->FLivAtual == 0) FKit->ImprimirTermo(1, 0, 0);

    p->Param("pDataInicial")->SetAsDate(FPeriodoIni);
    p->Param("pDataFinal")->SetAsDate(FPeriodoFim);
    ADM->Executar();
    // The cursors belong to the module and are looked up again after each run. A missing component
    // or one of another type gives null, which stops the report here.
    cdsDuplicata = dynamic_cast<TnClientDataSet*>(ADM->FindComponent("nClientDataSetDuplicata"));
    cdsParcela = dynamic_cast<TnClientDataSet*>(ADM->FindComponent("nClientDataSetParcela"));
    cdsRangePessoa = dynamic_cast<TnClientDataSet*>(ADM->FindComponent("cdsRangePessoa"));
    if (!cdsDuplicata || !cdsParcela || !cdsRangePessoa)
      throw Exception("Cursores não encontrados no módulo TnFisDPGerarSaldoPessoaDuplicata");
    GerarMovimento();
    // Parties with a balance but no movement come first. Their balances go into FTotal and so into
    // the summary that ImprimirMovimento prints afterwards.
    if (FImprimirSemMovimento) ImprimirSemMovimento();
    if (!cdsMovimento->IsEmpty()) ImprimirMovimento();
    if (FImpSemMov) ImprimirBlocoEspecial(false);

    // Saved before Next, because at the end there is no following row to read. The reserved page
    // takes the end date of the period that follows, or this one's after the last period.
    const TDateTime fimAtual = dataFim->AsDateTime();
    cdsPeriodo->Next();
    FKit->ImprimirEspacoReservado(cdsPeriodo->Eof() ? fimAtual : dataFim->AsDateTime());
    if (!Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
  }
  FKit->FimEstabelecimento(false);
}

void TPartyLedger::ValoresCabecalho() {
  // Parameters are filled just when the report is really drawn; a measuring pass leaves them
  // alone.
  if (!IsDrawNormal()) return;
  TnClientDataSet* main = DataSet();
  TnpqPowerParam* params = Rep()->GetParams();
  // Per branch the registrations come from the current row, otherwise from the company row kept by
  // ImprimirEstabelecimento.
  const bool porFilial = FImpRelatorioFilial == "1";
  const String federal = porFilial ? main->FieldByName("InscrFederal")->AsString() : FInscrFederalEmp;
  const String estadual = porFilial ? main->FieldByName("InscrEstad")->AsString() : FInscrEstaduaEmp;
  const int tipo = porFilial ? main->FieldByName("TipoInscr")->AsInteger() : FTipoInscr;
  params->SetValues("pNomeEstab", main->FieldByName("NomeEmpresa")->AsString());
  // The stored type counts from 1 and the formatter from 0, so type 2 is passed as 1.
  params->SetValues("pInscrFed", Xorbfuncoes_u::FormatarInscrFederal(
                                     tipo - 1, federal, main->FieldByName("CodigoEmpresa")->AsInteger(), true));
  params->SetValues("pInscrEstad", "Inscrição Estadual: " + Xorbfuncoes_u::FormatarInscricaoEstadual(estadual));
  params->SetValues("pDataPeriodoIni", DateToStr(FKit->FPeriodoInicial));
  params->SetValues("pDataPeriodoFim", DateToStr(FKit->FPeriodoFinal));
}

// Turns the parcel files into the lines ImprimirMovimento prints. Instalments of 100 and 150 of
// one note give one line of 250. Payments of 40 on 05/01 and 60 on 20/01 give one line of 100
// dated 20/01. A discount always gets its own line, and since parcels are read by payment date,
// one falling between two payments splits them into two lines.
void TPartyLedger::GerarMovimento() {
  cdsMovimento = std::make_unique<TnClientDataSetMem>();
  TFieldDefs& d = cdsMovimento->FieldDefs();
  d.Add("TIPO", ftInteger);
  d.Add("DATA", ftDate);
  d.Add("DESCRICAO", ftString, 40);
  d.Add("VALOR", ftCurrency);
  d.Add("CODIGOPESSOA", ftInteger);
  d.Add("NUMERODUPLICATA", ftString, 40);
  d.Add("ESTAB", ftInteger);
  cdsMovimento->CreateDataSet();
  TField* mTipo = cdsMovimento->FieldByName("TIPO");
  TField* mData = cdsMovimento->FieldByName("DATA");
  TField* mDescricao = cdsMovimento->FieldByName("DESCRICAO");
  TField* mValor = cdsMovimento->FieldByName("VALOR");
  TField* mPessoa = cdsMovimento->FieldByName("CODIGOPESSOA");
  TField* mNumero = cdsMovimento->FieldByName("NUMERODUPLICATA");
  TField* mEstab = cdsMovimento->FieldByName("ESTAB");

  cdsRangePessoa->SetIndexFieldNames("CodigoPessoaIni");
  cdsDuplicata->SetIndexFieldNames("CODIGOPESSOA");
  TField* fldFilePath = cdsRangePessoa->FieldByName("FilePath");
  TField* fldPessoa = cdsDuplicata->FieldByName("CODIGOPESSOA");
  String anterior;
  Currency pago;
  // Each row names a parcel file for a range of parties. The whole party list is walked for every
  // file; a party outside that file has an empty range and adds nothing.
  for (cdsRangePessoa->First(); !cdsRangePessoa->Eof(); cdsRangePessoa->Next()) {
    cdsParcela->LoadFromFile(fldFilePath->AsString());
    // The range below needs the party as first key; note and date keep the parcels of a note
    // together and in payment order, which the grouping relies on.
    cdsParcela->SetIndexFieldNames("CODIGOPESSOA;NUMERODUPLICATA;DATAPGTO;TIPO");
    TField* pEstab = cdsParcela->FieldByName("CODIGOESTAB");
    TField* pNumero = cdsParcela->FieldByName("NUMERODUPLICATA");
    TField* pTipo = cdsParcela->FieldByName("TIPO");
    TField* pDataLcto = cdsParcela->FieldByName("DATALCTOFIS");
    TField* pSerie = cdsParcela->FieldByName("SERIEDUPLICATA");
    TField* pDataPgto = cdsParcela->FieldByName("DATAPGTO");
    TField* pValor = cdsParcela->FieldByName("VALOR");
    for (cdsDuplicata->First(); !cdsDuplicata->Eof(); cdsDuplicata->Next()) {
      const int pessoa = fldPessoa->AsInteger();
      cdsParcela->SetRange({pessoa}, {pessoa});
      for (cdsParcela->First(); !cdsParcela->Eof(); cdsParcela->Next()) {
        const int tipo = pTipo->AsInteger();
        const String numero = Trim(pNumero->AsString());
        const String chave = numero + IntToStr(pessoa) + IntToStr(tipo);
        const String serie = pSerie->AsString();
        const String documento = serie.empty() ? numero : numero + "/" + serie;
        const bool novo = chave != anterior;
        // Set before unwanted types are skipped, so such a row also ends a group: a payment after
        // it starts a new line.
        anterior = chave;
        if (tipo != kParcela && tipo != kPagamento && tipo != kDesconto) continue;
        // Instalments of one note make one line, consecutive payments of one note one line at the last date.
        if (tipo == kDesconto || novo) {
          cdsMovimento->Append();
          pago = {};
        } else {
          // Last finds the line appended just before because the dataset has no index yet. An
          // index set before this point could make it edit another party's line.
          cdsMovimento->Last();
          cdsMovimento->Edit();
        }
        const Currency valor = pValor->AsCurrency();
        if (tipo == kParcela) {
          mData->SetAsDateTime(pDataLcto->AsDateTime());
          // A new line has no amount to add to, so the first instalment sets it and later ones are
          // added.
          mValor->SetAsCurrency(novo ? valor : mValor->AsCurrency() + valor);
        } else if (tipo == kPagamento) {
          // The sum is kept outside the dataset and returns to zero with every appended line. The
          // date is overwritten each time, so the last payment's date stays.
          pago += valor;
          mData->SetAsDateTime(pDataPgto->AsDateTime());
          mValor->SetAsCurrency(pago);
        } else {
          mData->SetAsDateTime(pDataPgto->AsDateTime());
          mValor->SetAsCurrency(valor);
        }
        const char* texto = tipo == kParcela     ? "DUPLICATA A PAGAR NR. "
                            : tipo == kPagamento ? "RECEBIMENTO REF. DUPLICATA NR. "
                                                 : "DESCONTO REF. DUPLICATA NR. ";
        mDescricao->SetAsString(texto + documento);
        mEstab->SetAsInteger(pEstab->AsInteger());
        mTipo->SetAsInteger(tipo);
        mPessoa->SetAsInteger(pessoa);
        mNumero->SetAsString(documento);
        cdsMovimento->Post();
      }
      cdsParcela->CancelRange();
    }
  }
}

// Returns the amount without its closing parenthesis, which goes to the named parameter so that it
// can stand in a field of its own after the digits. For -50 the text opens with "(" and the
// parameter gets ")"; for zero or more the parameter is cleared, removing what an earlier line
// left.
String TPartyLedger::Valor(Currency valor, const String& parenteses) {
  const double v = valor.ToDouble();
  RepParam(parenteses, v < 0 ? ")" : "");
  return v < 0 ? "(" + FormatFloat("#,##0.00", -v) : FormatFloat("#,##0.00", v);
}

// Reads the current row of cdsDuplicata, so the caller must have its cursor on the party.
void TPartyLedger::ImprimirPessoa() {
  RepParam("RPessoa", String(Clientes() ? "Cliente: " : "Fornecedor: ") +
                          cdsDuplicata->FieldByName("CODIGOPESSOA")->AsString() + " - " +
                          cdsDuplicata->FieldByName("NOMEPESSOA")->AsString());
  RepParam("RInscrFederal", "CNPJ: " + cdsDuplicata->FieldByName("INSCRFEDERALPESSOA")->AsString());
  RepPrintSection(kPessoa);
}

void TPartyLedger::ImprimirSaldoAnterior(Currency saldo) {
  RepParam("RData", "");
  RepParam("RFilial", "");
  // The date is the day before the period: 31/12/2025 for one that starts on 01/01/2026.
  RepParam("RHistorico", "Saldo Anterior em " + DateToStr(FPeriodoIni - 1.0));
  RepParam(Clientes() ? "RDebito" : "RCredito", Valor(saldo, "R1"));
  RepParam(Clientes() ? "RCredito" : "RDebito", "");
  // Every previous balance printed goes through here, so the summary's first figure is the sum of
  // the balances shown.
  FTotal.SaldoAnterior += saldo;
  RepParam("RSaldo", Valor(saldo, "R3"));
  RepPrintSection(kLinha);
  // Parameters keep their text from one section to the next, so these would be repeated on the
  // following line.
  for (const char* n : {"RDebito", "RCredito", "RSaldo", "R1"}) RepParam(n, "");
}

// Prints the parties whose balance is not zero and whose six movement amounts are all zero. A
// party with any of them is left to ImprimirMovimento.
void TPartyLedger::ImprimirSemMovimento() {
  cdsDuplicata->SetIndexFieldNames("CODIGOPESSOA");
  bool algum = false;
  for (cdsDuplicata->First(); !cdsDuplicata->Eof(); cdsDuplicata->Next()) {
    const Currency saldo = cdsDuplicata->FieldByName("SANSALDO")->AsCurrency();
    if (saldo.Scaled == 0) continue;
    bool parado = true;
    for (const char* n :
         {"MOVValorTotal", "MOVValorPago", "MOVValorTarifa", "MOVValorJuros", "MOVValorMulta", "MOVValorDesconto"})
      parado = parado && cdsDuplicata->FieldByName(n)->AsCurrency().Scaled == 0;
    if (!parado) continue;
    ImprimirPessoa();
    ImprimirSaldoAnterior(saldo);
    RepPrintSection(kFimPessoa);
    algum = true;
  }
  // The period counts as without movement unless a party was printed here; ImprimirMovimento can
  // still clear the flag afterwards.
  FImpSemMov = !algum;
}

void TPartyLedger::ImprimirMovimento() {
  // The party must lead the index for SetRange to work; the date then puts notes, payments and
  // discounts in the order in which the balance runs.
  cdsMovimento->SetIndexFieldNames("CODIGOPESSOA;DATA");
  cdsDuplicata->SetIndexFieldNames("CODIGOPESSOA");
  TField* fTipo = cdsMovimento->FieldByName("TIPO");
  TField* fData = cdsMovimento->FieldByName("DATA");
  TField* fNumero = cdsMovimento->FieldByName("NUMERODUPLICATA");
  TField* fValor = cdsMovimento->FieldByName("VALOR");
  TField* fEstab = cdsMovimento->FieldByName("ESTAB");
  const bool clientes = Clientes();
  for (cdsDuplicata->First(); !cdsDuplicata->Eof(); cdsDuplicata->Next()) {
    const int pessoa = cdsDuplicata->FieldByName("CODIGOPESSOA")->AsInteger();
    cdsMovimento->SetRange({pessoa}, {pessoa});
    Currency saldo = cdsDuplicata->FieldByName("SANSALDO")->AsCurrency();
    // Parties without lines get neither a heading nor a balance here, and their previous balance
    // is not added to the totals.
    const bool temLinhas = !cdsMovimento->IsEmpty();
    if (temLinhas) {
      ImprimirPessoa();
      ImprimirSaldoAnterior(saldo);
    }
    for (cdsMovimento->First(); !cdsMovimento->Eof(); cdsMovimento->Next()) {
      // When the next line no longer fits, a carried balance is printed ahead of it. The balance
      // does not include that line yet, because it is changed further down.
      if (!Rep()->CanPrintSection(kLinha)) {
        for (const char* n : {"RData", "RFilial", "RDebito", "RCredito", "R1"}) RepParam(n, "");
        RepParam("RHistorico", "Saldo Transportado");
        RepParam("RSaldo", Valor(saldo, "R3"));
        RepPrintSection(kLinha);
        for (const char* n : {"RDebito", "RCredito", "RSaldo"}) RepParam(n, "");
      }
      const int tipo = fTipo->AsInteger();
      const Currency valor = fValor->AsCurrency();
      // Customers owe their notes (debit) and pay them off (credit); suppliers the other way round.
      const bool debito = (tipo == kParcela) == clientes;
      RepParam(debito ? "RDebito" : "RCredito", Valor(valor, "R3"));
      RepParam(debito ? "RCredito" : "RDebito", "");
      // Holds for both kinds of party, as only the columns are swapped: 100 before the period, a
      // note of 250 and a payment of 100 leave 250.
      saldo = tipo == kParcela ? saldo + valor : saldo - valor;
      // The balance must be formatted after the amount, since both write R3 and the parenthesis
      // has to follow the balance.
      RepParam("RSaldo", Valor(saldo, "R3"));
      RepParam("RData", DateToStr(fData->AsDateTime()));
      RepParam("RHistorico", Historico(tipo, clientes, fNumero->AsString()));
      RepParam("RFilial", FMultiplaSelecaoFilial ? fEstab->AsString() : String());
      FImpSemMov = false;
      RepPrintSection(kLinha);
      for (const char* n : {"RDebito", "RCredito", "RSaldo"}) RepParam(n, "");
      if (tipo == kParcela) FTotal.Duplicata += valor;
      if (tipo == kPagamento) FTotal.Parcial += valor;
      if (tipo == kDesconto) FTotal.Desconto += valor;
      FImprimirTotal = true;
    }
    if (temLinhas) RepPrintSection(kFimPessoa);
  }
  cdsMovimento->CancelRange();
  // The flag is set by the first line printed, so a period with nothing but idle parties gets no
  // summary.
  if (FImprimirTotal) {
    ImprimirResumo();
    FImprimirTotal = false;
    Rep()->SetCSLIsPageEnd(true);
  }
}

void TPartyLedger::ImprimirTotal(const String& titulo, Currency valor) {
  RepParam("RTotal", titulo);
  RepParam("RSaldo", Valor(valor, "R3"));
  RepPrintSection(kTotal);
  // Model 1 closes every total with the same section that ends a party.
  if (FModelo == 1) RepPrintSection(kFimPessoa);
}

void TPartyLedger::ImprimirResumo() {
  RepParam("RQuebra", "");
  if (FModelo != 1 && Rep()->CanPrintSection(kQuebra)) RepPrintSection(kQuebra);
  // Starts a new page if the summary's full height does not fit, so that its lines are not split
  // between two pages.
  if (!Rep()->CanPrintSection(kResumo)) RepEndOfPage(true);
  RepPrintSection(kQuebra);
  RepPrintSection(kFimPessoa);
  RepParam("RTotal", "Total do Período " + DateToStr(FPeriodoIni) + " a " + DateToStr(FPeriodoFim));
  RepParam("RSaldo", "");
  // A negative balance printed earlier may have left ")" here, which would show beside the empty
  // amount of the title line.
  RepParam("R3", "");
  RepPrintSection(kTotal);
  if (FModelo == 1) RepPrintSection(kFimPessoa);
  const bool c = Clientes();
  ImprimirTotal(TextoSaldo(LinhaSaldo::SaldoAnterior, c), FTotal.SaldoAnterior);
  ImprimirTotal(TextoSaldo(LinhaSaldo::Duplicatas, c), FTotal.Duplicata);
  ImprimirTotal(TextoSaldo(LinhaSaldo::Recebimentos, c), FTotal.Parcial);
  ImprimirTotal(TextoSaldo(LinhaSaldo::Descontos, c), FTotal.Desconto);
  // With 100 before, notes of 250, payments of 100 and discounts of 5, the closing balance is 245.
  // It equals the sum of the parties' final balances when all their previous balances were added.
  FTotal.SaldoDevedor = FTotal.SaldoAnterior + FTotal.Duplicata - FTotal.Parcial - FTotal.Desconto;
  ImprimirTotal(TextoSaldo(LinhaSaldo::SaldoDevedor, c), FTotal.SaldoDevedor);
  FTotal = {};
}

// Fills a page with a diagonal of marks, a title in the middle and more marks below. It serves the
// period without movement and, through the kit's callback, the reserved page.
void TPartyLedger::ImprimirBlocoEspecial(bool reservado) {
  TnrwReport* rep = Rep();
  RepParam("pDescricao", "");
  FTipoCabecalho = 1;
  TnpqLabel* etiqueta = rep->LabelByName("EtiSemMovimento");
  // The marks move three blanks to the right on each line, from 3 to 72.
  for (int i = 1; i <= 24; ++i) {
    RepParam("pDescricao", String(static_cast<size_t>(3 * i), ' ') + "**");
    RepPrintSection(kEspecial);
  }
  etiqueta->SetAlignment(taCenter);
  RepParam("pDescricao",
           reservado ? "     E S P A Ç O     R E S E R V A D O     " : "P E R Í O D O    S E M    M O V I M E N T O");
  // The lower marks go on from an indent that depends on the title's length: a title of 40 gives n
  // = 55, so the first mark follows 3 * 56 = 168 blanks.
  const int n = Length(RepParam("pDescricao")) + 15;
  RepPrintSection(kEspecial);
  // The marks and the title share one label, so the alignment is put back before the next marks
  // are printed.
  etiqueta->SetAlignment(taLeftJustify);
  for (int j = 1; j <= 24; ++j) {
    RepParam("pDescricao", String(static_cast<size_t>(3 * (j + n)), ' ') + "**");
    // Unlike the upper half, these lines are printed only while there is room, so that the block
    // does not run over onto another page.
    if (rep->CanPrintSection(kEspecial)) RepPrintSection(kEspecial);
  }
  if (FKit->FModeloImpressao == 1 && rep->CanPrintSection(kEspecial)) RepPrintSection(kEspecial);
}

// Ends a pass, whether it succeeded or failed.
void TPartyLedger::LiberarPassagem() {
  // After a pass that is not the normal drawing the data stays, because CriarObjetos does not
  // build it again for the second pass.
  if (IsDrawNormal()) {
    Nutilform::DestruirDMDefinitivo(ADM);
    // These three point into the module just destroyed and must not be used again; the other two
    // datasets are owned here.
    cdsDuplicata = cdsParcela = cdsRangePessoa = nullptr;
    cdsPeriodo.reset();
    cdsMovimento.reset();
  }
  FKit->FinalizarPassagem();
  Rep()->OnAfterSection.Clear();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterPage.Clear();
}

FISREP_REPORT_CLASS(TPartyLedger)
