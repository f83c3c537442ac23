// The services of a period: one block per ISS rate with every day of the period (the notes issued that day and the
// day's gross amount, deduction and net taxable), the period total, the cancelled notes after the first block and
// the monthly summary with the signatures; and the printing helpers the complementary blocks share.

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/SQLDataSet.h"
#include "host/data/SqliteWorkTable.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Nrwutilapp.h"
#include "reports/books/SimplifiedServiceBook/SimplifiedServiceBook.h"

namespace SimplifiedServiceBook {

namespace {

String Valor(double v) { return FormatFloat("#,##0.00", v); }

String Literal(const Variant& v, TFieldType tipo) { return Nutil::ValorParaFiltro(v, tipo); }

// Built during static initialisation through a call to Nutil, so that function must not need
// anything set up later at start-up. Filters on documents and on tax lines start with this term.
const String kOrigemB = "ORIGEM = " + Nutil::ValorParaFiltro(Variant(String("B")), ftString);

// Documents of model 98 are left out; a document without a model is not of it.
const char* const kSemModelo98 = " and (CDMODELO is null or CDMODELO <> '98')";

// Nine digits with leading zeros: 105 becomes "000000105". MontarFaixas relies on this fixed form
// when it looks for the end of a range in its text.
String Numero(int n) { return FormatFloat("000000000", n); }

}  // namespace

// --- Totals ---

void IniciarTotal(TRecTotal& t) { t = TRecTotal{}; }

// Works from the raw amounts and overwrites the derived ones, so it can be called again after more
// is added. Gross 1000 with exempt 100, other 50 and withheld base 200 gives a deduction of 350,
// an ISSQN deduction of 200 and a net of 650. A deduction above the gross gives a net of 0.
void CalcularTotal(TRecTotal& t) {
  t.DeducaoFat = t.Isentas + t.Outras + t.BaseRetido;
  if (t.DeducaoFat < 0) t.DeducaoFat = 0;
  t.DeducaoISSQN = t.BaseRetido;
  t.LiquidoTrib = t.ValorContabil - t.DeducaoFat;
  if (t.LiquidoTrib < 0) t.LiquidoTrib = 0;
}

// Pass false while gathering raw amounts and true when adding a finished day to the period. The
// net is cut at 0 per day, before adding: a day of -50 and a day of 200 make 200, not 150.
void SomarTotal(TRecTotal& dest, const TRecTotal& src, bool final) {
  dest.ValorContabil += src.ValorContabil;
  dest.BaseCalculo += src.BaseCalculo;
  dest.BaseRetido += src.BaseRetido;
  dest.ValorImposto += src.ValorImposto;
  dest.ImpostoRetido += src.ImpostoRetido;
  dest.Isentas += src.Isentas;
  dest.Outras += src.Outras;
  if (!final) return;
  // The derived amounts are worked out on a copy, so src stays untouched and need not have been
  // calculated before.
  TRecTotal c = src;
  CalcularTotal(c);
  dest.DeducaoFat += c.DeducaoFat;
  // In an accumulated total this field holds withheld, exempt and other amounts together, unlike
  // the withheld base alone that CalcularTotal puts there. The period total line prints it as the
  // full deduction.
  dest.DeducaoISSQN += c.DeducaoISSQN + c.Isentas + c.Outras;
  dest.LiquidoTrib += c.LiquidoTrib;
}

// Expects the notes in ascending order and compares each one only with the note before it. For
// 100, 101, 102 and 105 the text grows from "000000100" to "000000100 a 000000101", then the end
// becomes 000000102, and ", 000000105" follows.
String MontarFaixas(const std::vector<Nota>& notas) {
  // An empty list returns a single blank, not an empty text, so callers trim before testing for
  // it.
  String texto = " ";
  bool primeira = true;
  int anteriorFinal = 0;
  for (const Nota& n : notas) {
    const String inicio = Numero(n.Numero), fim = Numero(n.NumeroFinal);
    const String nota = n.NumeroFinal != n.Numero ? inicio + " a " + fim : inicio;
    if (primeira) {
      texto = nota;
    } else if (n.Numero == anteriorFinal + 1) {
      // A run goes on: its last final number becomes this note's.
      const String cauda = " a " + Numero(anteriorFinal);
      // Tells an open range from a lone number. If the text already ends in " a " and the previous
      // final number, only that number is replaced; otherwise a range is opened. A note that is
      // itself a range extends the run to its own final number: 103 to 104 after 100 to 102 gives
      // 100 to 104.
      if (texto.size() >= cauda.size() && texto.compare(texto.size() - cauda.size(), cauda.size(), cauda) == 0)
        texto.replace(texto.size() - Numero(anteriorFinal).size(), Numero(anteriorFinal).size(), fim);
      else
        texto += " a " + fim;
    } else {
      texto += ", " + nota;
    }
    primeira = false;
    anteriorFinal = n.NumeroFinal;
  }
  return texto;
}

// --- Printing helpers ---

void TSimplifiedServiceBook::VerificarEspaco(int secao, int secaoTeste) {
  // The section tested can differ from the one printed next, so a caller can keep room for more
  // than one line. The other section closes the page being left. Continuous prints never break
  // here.
  if (!Rep()->CanPrintSection(secaoTeste) && !FKit.Continuo()) ImprimirSecao(secao, true);
}

void TSimplifiedServiceBook::ImprimirSecao(int secao, bool quebra) {
  // The closing section is dropped when it no longer fits, but a requested page break still
  // happens.
  if (Rep()->CanPrintSection(secao)) RepPrintSection(secao);
  if (quebra) FKit.ForcarFimPagina();
}

void TSimplifiedServiceBook::ImprimirTexto(const String& texto, bool negrito) {
  const bool destaque = Modelo1() && negrito && FEtqObs;
  if (destaque) FEtqObs->Font().Style = fsBold;
  RepParam("pTexto", texto);
  RepPrintSection(12);
  // The label is shared by all texts of section 12, so bold has to be switched off again or the
  // following lines would be bold too.
  if (destaque) FEtqObs->Font().Style = 0;
}

void TSimplifiedServiceBook::ImprimirTextoQuebrado(const String& texto, bool negrito) {
  // Overwrites the shared list FStrLista, so it must not be called while a caller is still walking
  // that list.
  FStrLista->SetText(texto);
  if (FEtqObs) Rep()->WrapText(FStrLista.get(), FEtqObs, true, true);
  for (int i = 0; i < FStrLista->Count(); ++i) {
    // The first line is printed without this test; only continuation lines may move to a new page.
    if (i > 0) VerificarEspaco(17, 12);
    ImprimirTexto(FStrLista->Strings(i), negrito);
  }
}

void TSimplifiedServiceBook::ImprimirLinhaEmBranco() {
  // Spacing is not worth a page break: at the foot of a page the blank line is left out.
  if (Rep()->CanPrintSection(12)) ImprimirTexto("", false);
}

void TSimplifiedServiceBook::ImprimirLinhaTracejada() {
  if (Modelo1()) return;
  RepParam("pTexto", String(200, '-'));
  if (Rep()->CanPrintSection(12)) RepPrintSection(12);
}

void TSimplifiedServiceBook::ImprimirLinhaTotal(const String& texto, const String& valor) {
  VerificarEspaco(25, 17);
  RepParam("pTexto", texto);
  RepParam("pTotal", valor);
  RepPrintSection(25);
}

void TSimplifiedServiceBook::EsconderLinhaResumo() {
  if (Modelo1() && Rep()->ObjectNameExists("etiLinhaVerticalResumo"))
    Rep()->ShapeByName("etiLinhaVerticalResumo")->SetVisible(false);
}

String TSimplifiedServiceBook::Aliquota(double aliq) const { return FormatFloat("#,##0.00", aliq); }

// --- Look-ups ---

bool TSimplifiedServiceBook::LocalizarChave(TnClientDataSet* ds, const Variant& chave) {
  // The SQLite work tables and the memory tables search their rows alike.
  return ds && ds->FindKey({chave});
}

bool TSimplifiedServiceBook::NotaCancelada() {
  // Moves the cursor of the documents to the one that owns the current tax line. A line whose
  // document is not found, for example because the filter leaves it out, counts as not cancelled.
  return LocalizarChave(cdsDocFiscal, cdsImposto->FieldByName("ChaveLctoFis")->Value()) &&
         cdsDocFiscal->FieldByName("Cancelada")->AsInteger() == 1;
}

// The option in force is the latest one dated on or before the first day of the period. With
// options of January and June, a period starting in April uses January's. With none that early the
// answer is false.
bool TSimplifiedServiceBook::EhRegimeEstimativa() {
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, PeriodoDataInicial()});
  if (!curOpcao) {
    curOpcao.reset(Nutildb::ExecutarSQL(
        "select DATAISSQN ,REGIMEESTIMAFIXA ,APURAISSQN from OPCAOISSQN where CODIGOEMPRESA = :pCodigoEmpresa and "
        "CODIGOESTAB = :pCodigoEstab and DATAISSQN <= :pDataInicial order by DATAISSQN desc ",
        valores));
  } else {
    Nutildb::RefreshSQL(curOpcao.get(), valores);
  }
  // The query sorts by descending date, so the first row is the one in force.
  curOpcao->First();
  if (curOpcao->IsEmpty()) return false;
  return Trim(curOpcao->FieldByName("APURAISSQN")->AsString()) == "1" &&
         curOpcao->FieldByName("REGIMEESTIMAFIXA")->AsInteger() == 1;
}

namespace {

String Onde(int empresa, int estab) {
  return "CODIGOEMPRESA = " + Nutil::ValorParaSQL(Variant(empresa), ftInteger) +
         " and CODIGOESTAB = " + Nutil::ValorParaSQL(Variant(estab), ftInteger);
}

Variant PegarValorCampo(const String& tabela, const String& campo, const String& onde) {
  // Uses the shared data module when there is one, otherwise a temporary one on the same
  // connection that lives only for this call.
  if (nDMSQLDataSet) return nDMSQLDataSet->PegarValorCampo(tabela, campo, onde);
  TnDMSQLDataSet local(nullptr, nDMConexao);
  return local.PegarValorCampo(tabela, campo, onde);
}

}  // namespace

// Reads the total stored for operation 458 on the first day of the period. No row gives an empty
// text and a stored zero gives "0,00"; ImprimirResumo relies on that difference.
String TSimplifiedServiceBook::PegarValorEstimativa() {
  const Variant v = PegarValorCampo(
      "TOTALISSQN", "VALORTOTAL",
      Onde(FCodigoEmpresa, FCodigoEstab) + " and CODIGOOPERACAOFIS = " + Nutil::ValorParaSQL(Variant(458), ftInteger) +
          " and DATATOTAL = " + Nutil::ValorParaSQL(Variant(PeriodoDataInicial()), ftDate));
  return v.IsNull() || v.IsEmpty() ? String() : Valor(v.AsFloat());
}

String TSimplifiedServiceBook::PegarVencimentoDebito() {
  // The debit of this establishment: another establishment's debit of the same dates is not its due date.
  const Variant v = PegarValorCampo("DEBITOMUNICIPAL", "DATAVENCIMENTO",
                                    Onde(FCodigoEmpresa, FCodigoEstab) + " and DATALCTOCTR = " +
                                        Nutil::ValorParaSQL(Variant(PeriodoDataInicial()), ftDate) +
                                        " and DATAFINAL = " + Nutil::ValorParaSQL(Variant(PeriodoDataFinal()), ftDate));
  // The empty text lets the summary line end after its wording when there is no debit.
  if (v.IsNull() || v.IsEmpty()) return "";
  TDateTime d;
  // The date can arrive as a real date or as text. Text is tried as ISO first and then in the
  // local format; if neither fits, it is printed as it came.
  if (v.VarType() == TVarType::varDate) return DateToStr(v.AsDateTime());
  if (TryISOToDateTime(Trim(v.AsString()), d) || TryStrToDate(Trim(v.AsString()), d)) return DateToStr(d);
  return v.AsString();
}

// --- The working copy of the tax lines ---

void TSimplifiedServiceBook::CriarCloneImposto() {
  // Frees a copy left from before. The copy lets the notes be looked up by key under a rate filter
  // without moving the cursor of cdsImposto, which is in the middle of its walk by rate and date.
  LiberarCloneImposto();
  FCopiaImposto = std::make_unique<Nutildb::CopiaLista>(cdsImposto);
  FCdsCloneImposto = FCopiaImposto->get();
}

void TSimplifiedServiceBook::LiberarCloneImposto() {
  // The pointer looks into the object that FCopiaImposto owns, so it is cleared before that object
  // goes.
  FCdsCloneImposto = nullptr;
  FCopiaImposto.reset();
}

void TSimplifiedServiceBook::FiltrarClone(const String& filtro) {
  // The condition is joined with "and", so a condition containing "or" must come in its own
  // parentheses, as the first one in ImprimirMovimento does.
  FCdsCloneImposto->SetFilter(kOrigemB + " and " + filtro);
  FCdsCloneImposto->SetFiltered(true);
  // CarregarNotas finds lines in the copy by document key and needs this index.
  FCdsCloneImposto->SetIndexFieldNames("CHAVELCTOFIS");
  FCdsCloneImposto->First();
}

// --- The movement ---

void TSimplifiedServiceBook::ImprimirMovimento() {
  // Frees the working copy on every way out of the method, the early returns and exceptions
  // included.
  struct Copia {
    TSimplifiedServiceBook* b;
    ~Copia() { b->LiberarCloneImposto(); }
  } copia{this};
  cdsDocFiscalRet->SetFilter("ORIGEM = " + Literal(Variant(String("D")), ftString) + kSemModelo98);
  cdsDocFiscalRet->SetFiltered(true);
  cdsDocFiscalRet->SetIndexFieldNames("ORIGEM;DATALCTOFIS;NUMERONF");
  cdsDocFiscal->SetFilter(kOrigemB + kSemModelo98);
  cdsDocFiscal->SetFiltered(true);
  // Index for LocalizarChave, which finds the document of a tax line by its key.
  FTotais->AtualizarIndice(cdsDocFiscal, "CHAVELCTOFIS");
  cdsImposto->SetFilter(kOrigemB);
  cdsImposto->SetFiltered(true);
  // The blocks depend on this order: equal rates together, and within a rate the dates ascending,
  // so that one pass over the days uses up the lines of one rate.
  FTotais->AtualizarIndice(cdsImposto, "ALIQIMPOSTO;DATALCTOFIS;CHAVELCTOFIS;");
  FImprimiuAliqZero = false;
  if (cdsDocFiscal->IsEmpty()) return;
  FImprimiu = true;
  cdsImposto->First();
  // Documents without tax lines still get the no-movement notice and a summary of zeros. With no
  // documents at all, the method has already returned without printing.
  if (cdsImposto->Eof()) {
    FKit.ImprimirPeriodoSemMovimentacao(false);
    ImprimirResumo(TRecTotal{});
    return;
  }
  TField* aliq = cdsImposto->FieldByName("AliqImposto");
  // Rates ascend, so if the first line is not at zero, no line is, unless a rate is negative.
  if (aliq->AsFloat() == 0) {
    // The zero rate holds the cancelled notes: the first block starts after them.
    FImprimiuAliqZero = true;
    // If all the lines belong to cancelled notes, the cursor is brought back from the end to the
    // last one. The block loop tests for the end, so without this step no block would be printed.
    while (NotaCancelada()) {
      cdsImposto->Next();
      if (cdsImposto->Eof()) {
        cdsImposto->Prior();
        break;
      }
    }
  }
  CriarCloneImposto();
  // Read after the skip: with cancelled notes at 0 followed by lines at 2, the first block is the
  // one of rate 2.
  FOldAliq = aliq->AsFloat();
  cdsImpostoRet->SetFiltered(false);
  cdsImpostoRet->SetIndexFieldNames("ORIGEM;CHAVELCTOFIS");
  const String taxa = Literal(Variant(FOldAliq), ftFloat);
  FiltrarClone(FImprimiuAliqZero ? "ALIQIMPOSTO = " + taxa : "(ALIQIMPOSTO = " + taxa + " or ALIQIMPOSTO = 0)");
  // Kept apart from FOldAliq, which moves on to the next rate in the middle of a block, while the
  // remaining days must still be printed for this rate.
  FAliqFiltro = FOldAliq;
  if (!cdsNotas) {
    cdsNotas = std::make_unique<TnClientDataSetMem>();
    cdsNotas->FieldDefs().Add("Dia", ftInteger);
    cdsNotas->FieldDefs().Add("NumeroNF", ftInteger);
    cdsNotas->FieldDefs().Add("NumeroNFFinal", ftInteger);
    cdsNotas->FieldDefs().Add("Cancelada", ftString, 1);
    cdsNotas->FieldDefs().Add("Aliq", ftFloat);
    cdsNotas->CreateDataSet();
    cdsNotas->SetLogChanges(false);
    // Serves both uses of the table: CarregarNotas looks for a number already loaded, and
    // MontarNotas reads the numbers in the ascending order that MontarFaixas expects.
    cdsNotas->SetIndexFieldNames("NumeroNF");
  }
  for (bool primeiro = true, fim = false; !cdsImposto->Eof() && !fim; primeiro = false)
    ImprimirBlocoAliquota(primeiro, fim);
}

// Walks the days of the period while consuming the tax lines of one rate from cdsImposto. At a
// change of rate the cursor stays on the first line of the next rate, where the next call starts,
// and the remaining days are printed without amounts.
void TSimplifiedServiceBook::ImprimirBlocoAliquota(bool primeiro, bool& fim) {
  cdsNotas->SetFiltered(false);
  cdsNotas->EmptyDataSet();
  TRecTotal t;
  FTipoCabecalho = 1;
  // What the establishment withheld as taker: the ISSQN it pays by substitution.
  cdsImpostoRet->SetFilter("ORIGEM = " + Literal(Variant(String("C")), ftString));
  cdsImpostoRet->SetFiltered(true);
  TField* valorRet = cdsImpostoRet->FieldByName("ValorImpostoRet");
  // Not limited to a rate, so each block shows the sum for the whole period. The days add nothing
  // to this field: what is withheld from a service rendered is taken off the tax instead.
  for (cdsImpostoRet->First(); !cdsImpostoRet->Eof(); cdsImpostoRet->Next()) t.ImpostoRetido += valorRet->AsFloat();
  // The look-ups below need the rows of origin "D", which the filter just used would hide.
  cdsImpostoRet->SetFiltered(false);

  TField* data = cdsImposto->FieldByName("DataLctoFis");
  TField* chave = cdsImposto->FieldByName("ChaveLctoFis");
  TField* aliq = cdsImposto->FieldByName("AliqImposto");
  TField* baseRet = cdsImpostoRet->FieldByName("BaseImpostoRet");
  bool mudou = false;
  // Every day of the period, in date order (a period longer than a month shows each day's number).
  for (TDateTime dia = PeriodoDataInicial(); !(dia > PeriodoDataFinal()); dia = IncDay(dia, 1)) {
    CarregarNotas(dia);
    TRecTotal d, l, r;
    // The cursor moves only when its date equals the day, so the lines must be in date order and
    // within the period. DateOf removes a time of day that would spoil the comparison.
    while (!mudou && !cdsImposto->Eof() && DateOf(data->AsDateTime()) == dia) {
      const Variant key = chave->Value();
      // The withheld amounts of the document (its own origin: a service taken may share its key number).
      double retido = 0;
      if (cdsImpostoRet->FindKey({String("D"), key})) {
        // Gathered apart from the line amounts and added to the day once its lines are done, in
        // time for CalcularTotal to count it as a deduction.
        r.BaseRetido += baseRet->AsFloat();
        retido = valorRet->AsFloat();
      }
      IniciarTotal(l);
      if (LocalizarChave(cdsDocFiscal, key) && cdsDocFiscal->FieldByName("Cancelada")->AsInteger() == 0) {
        l.ValorContabil = cdsImposto->FieldByName("ValorContabil")->AsFloat();
        l.BaseCalculo = cdsImposto->FieldByName("BaseImposto")->AsFloat();
        l.Isentas = cdsImposto->FieldByName("IsentasImposto")->AsFloat();
        l.Outras = cdsImposto->FieldByName("OutrasImposto")->AsFloat();
        // A tax of 50.00 with 20.00 withheld by the taker leaves 30.00 for the establishment.
        l.ValorImposto = cdsImposto->FieldByName("VALORIMPOSTO")->AsFloat() - retido;
        SomarTotal(d, l, false);
      }
      cdsImposto->Next();
      // The rate field follows the cursor, so after Next it already shows the next line. The end
      // is tested first, as there is no line to read there.
      if (!cdsImposto->Eof() && aliq->AsFloat() != FOldAliq) {
        FOldAliq = aliq->AsFloat();
        // From here the copy holds the next rate. Notes loaded on the remaining days carry that
        // rate, and the rate condition in MontarNotas keeps them out of this block.
        FiltrarClone("ALIQIMPOSTO = " + Literal(Variant(FOldAliq), ftFloat));
        mudou = true;
      }
    }
    SomarTotal(d, r, false);
    // The order matters: the withheld base has to be in the day before its deduction and net are
    // worked out, and the day goes into the period only afterwards. Gross 1000 with a withheld
    // base of 200 prints 200 and 800.
    CalcularTotal(d);
    SomarTotal(t, d, true);
    ImprimirDia(dia, d);
  }
  VerificarEspaco(11, 10);
  RepParam("pDia", "**");
  RepParam("pNotas", "TOTAL DO PERÍODO");
  RepParam("pTotal", " ");
  // As in the day lines, this parameter carries the gross amount, and the next one carries the
  // deduction.
  RepParam("pDeducaoFat", Valor(t.ValorContabil));
  RepParam("pDeducaoISSQN", Valor(t.DeducaoISSQN));
  RepParam("pLiquidoTrib", Valor(t.LiquidoTrib));
  RepPrintSection(10);
  if (Rep()->CanPrintSection(11)) RepPrintSection(11);
  if (primeiro) ImprimirNotasCanceladas();
  ImprimirResumo(t);
  FKit.ForcarFimPagina();
  // The next block's rate takes over only now, after the days, the cancelled notes and the summary
  // of this block are out.
  FAliqFiltro = FOldAliq;
  // From the second block on, MontarNotas accepts only the block's exact rate and notes that are
  // not cancelled.
  FImprimiuAliqZero = true;
  // Without a change of rate the lines are done.
  fim = !mudou;
}

void TSimplifiedServiceBook::CarregarNotas(TDateTime dia) {
  // Date 0 loads the whole period, and its notes are stored with day 0.
  const bool todos = dia.Value == 0;
  String filtro = kOrigemB + kSemModelo98;
  if (!todos) filtro += " and DATALCTOFIS = " + Literal(Variant(dia), ftDate);
  cdsDocFiscal->SetFilter(filtro);
  TField* numero = cdsDocFiscal->FieldByName("NumeroNF");
  TField* final = cdsDocFiscal->FieldByName("NumeroNFFinal");
  TField* chave = cdsDocFiscal->FieldByName("ChaveLctoFis");
  TField* cancelada = cdsDocFiscal->FieldByName("Cancelada");
  TField* aliq = FCdsCloneImposto->FieldByName("AliqImposto");
  for (cdsDocFiscal->First(); !cdsDocFiscal->Eof(); cdsDocFiscal->Next()) {
    // The first document with a number wins; another with the same number, for instance of a
    // different series, is skipped while that number is still in the table.
    if (cdsNotas->FindKey({numero->AsInteger()})) continue;
    // Besides testing that the document has a line in the copy, this places the copy on that line,
    // and the rate stored below is read from there.
    if (!LocalizarChave(FCdsCloneImposto, chave->Value())) continue;
    // A null final number becomes the number itself, so the note counts as a range of one. The
    // cancelled mark is brought to plain number text, blank giving "0", because MontarNotas
    // compares it as text.
    cdsNotas->AppendRecord({todos ? 0 : DayOf(dia), numero->AsInteger(),
                            final->IsNull() ? numero->AsInteger() : final->AsInteger(),
                            IntToStr(StrToIntDef(cancelada->AsString(), 0)), aliq->AsFloat()});
  }
  // The documents' own filter again (model 98 stays out of the look-ups).
  cdsDocFiscal->SetFilter(kOrigemB + kSemModelo98);
}

String TSimplifiedServiceBook::MontarNotas(bool canceladas, bool porAliquota, int dia) {
  String filtro;
  if (dia > 0) filtro = "Dia = " + IntToStr(dia) + " and ";
  const String um = Literal(Variant(String("1")), ftString), zero = Literal(Variant(String("0")), ftString);
  // Cancelled and valid notes are listed together only while the zero-rate flag is off and the
  // caller has not asked for cancelled ones.
  if (FImprimiuAliqZero || canceladas)
    filtro += " Cancelada = " + (canceladas ? um : zero);
  else
    filtro += " (Cancelada = " + zero + " or Cancelada = " + um + ") ";
  const String taxa = Literal(Variant(FAliqFiltro), ftFloat);
  if (porAliquota) filtro += FImprimiuAliqZero ? " and Aliq = " + taxa : " and (Aliq = " + taxa + " or Aliq = 0)";
  cdsNotas->SetFilter(filtro);
  cdsNotas->SetFiltered(true);
  std::vector<Nota> notas;
  TField* numero = cdsNotas->FieldByName("NumeroNF");
  TField* final = cdsNotas->FieldByName("NumeroNFFinal");
  for (cdsNotas->First(); !cdsNotas->Eof();) {
    notas.push_back({numero->AsInteger(), final->AsInteger()});
    // Deleting brings the next row under the cursor, so the loop has no Next. It also means a note
    // is printed once: when a longer period reaches the same day number again, the earlier notes
    // are gone.
    cdsNotas->Delete();
  }
  // The notes left (another day or rate) stay visible to the next look-ups.
  cdsNotas->SetFiltered(false);
  return MontarFaixas(notas);
}

// Notes that wrap over several lines share one day: the day number goes on the first line and the
// amounts on the last. With three lines, the middle one carries only notes.
void TSimplifiedServiceBook::ImprimirDia(TDateTime dia, const TRecTotal& d) {
  FStrLista->SetText(MontarNotas(false, true, DayOf(dia)));
  if (FEtqNotas) Rep()->WrapText(FStrLista.get(), FEtqNotas, true, true);
  // Keeps one line for a day without notes, so its number and amounts are still printed.
  if (FStrLista->Count() == 0) FStrLista->Add(" ");
  const int n = FStrLista->Count();
  for (int i = 0; i < n; ++i) {
    if (i > 0) VerificarEspaco(11, 26);
    RepParam("pNotas", FStrLista->Strings(i));
    RepParam("pDia", i == 0 ? IntToStr(DayOf(dia)) : String());
    RepParam("pTotal", " ");
    const bool ultima = i == n - 1;
    RepParam("pDeducaoFat", ultima ? Valor(d.ValorContabil) : String());
    RepParam("pDeducaoISSQN", ultima ? Valor(d.DeducaoFat) : String());
    RepParam("pLiquidoTrib", ultima ? Valor(d.LiquidoTrib) : String());
    RepPrintSection(10);
  }
}

// Borrows the working copy: its filter is saved, switched to rate 0 to load the notes of the whole
// period, and put back because the next block's look-ups depend on it.
void TSimplifiedServiceBook::ImprimirNotasCanceladas() {
  const String filtro = FCdsCloneImposto->Filter();
  FiltrarClone("ALIQIMPOSTO = 0");
  CarregarNotas(TDateTime(0));
  FCdsCloneImposto->SetFilter(filtro);
  FCdsCloneImposto->SetFiltered(true);
  // Asks for cancelled notes of any rate and any day.
  const String texto = MontarNotas(true, false, 0);
  if (Trim(texto).empty()) return;
  ImprimirTextoQuebrado("Notas Canceladas: " + texto, false);
  RepPrintSection(17);
}

// Closes a block with its summary lines and signatures. The lines are filled in two ways: under
// the estimate regime line A has no amounts and B carries the stored estimate; otherwise A carries
// the net sum and the tax, and B stays blank.
void TSimplifiedServiceBook::ImprimirResumo(const TRecTotal& t) {
  const bool estimativa = EhRegimeEstimativa();
  const String valor = PegarValorEstimativa();
  const String a = "A) Soma mensal do líquido tributável em R$ ";
  // Outside the regime, the tax is shown only if a stored total was found for the period; without
  // one the column shows 0,00, while the net sum in the text is still the real one.
  if (estimativa)
    ImprimirLinhaTotal(a, "");
  else
    ImprimirLinhaTotal(a + Valor(t.LiquidoTrib < 0 ? 0 : t.LiquidoTrib),
                       valor.empty() ? String("0,00") : Valor(t.ValorImposto));
  ImprimirLinhaTotal("B) Estimativa Fiscal", estimativa ? valor : String());
  // The due date is looked up only when paid tax is considered; otherwise the line is left to be
  // filled in by hand.
  if (FConsiderarImpostoPago)
    ImprimirLinhaTotal("C) Total Recolhido do mês em " + PegarVencimentoDebito(),
                       estimativa ? valor : Valor(t.ValorImposto));
  else
    ImprimirLinhaTotal("C) Total Recolhido do mês em ", "");
  ImprimirLinhaTotal("D) Total Recolhido em                     p/ intimação ou ato de infração nr.", "");
  ImprimirLinhaEmBranco();
  ImprimirLinhaTotal("Imposto recolhido por substituição tributária: ", Valor(t.ImpostoRetido));
  if (FImpSocio || FImpContador) {
    const String msg = Nrwutilapp::ImprimeAssinaturas(Rep(), 27, 28, FAssinSocio, FCodigoEmpresa, FImpContador,
                                                      DateToStr(FKit.FPeriodoFinal), FImprimirCont, FCodigoCont, false,
                                                      false, FCodigoEstab);
    // The signature message is passed on only when IsDrawNormal holds, so a pass where it does not
    // hold adds no message of its own.
    if (!msg.empty() && IsDrawNormal())
      Rep()->MsgMensagem(1, "Empresa: " + FormatFloat("0000", FCodigoEmpresa) + " " +
                                DataSet()->FieldByName("NomeEstab")->AsString() + " - " + msg);
  }
  ImprimirLinhaEmBranco();
  if (Rep()->CanPrintSection(17)) RepPrintSection(17);
}

}  // namespace SimplifiedServiceBook
