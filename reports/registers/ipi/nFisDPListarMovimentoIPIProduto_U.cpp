// The products path of the IPI movement: the item lines of the documents summed by SQL per document and CFOP
// (registers) or per origin and CFOP (IPI assessment book), copied into the worker's memory tables.
#include "reports/registers/ipi/nFisDPListarMovimentoIPIProduto_U.h"

#include "host/data/Nutildb.h"
#include "host/rtl/SysUtils.h"

namespace {

// Written into TIPOIMPOSTO of every movement row in both modes. The query doesn't filter by it:
// the document lines it reads are those of tax types 1 and 3.
constexpr int kTipoImpostoIPI = 10;

// The table and key names that differ between entries and exits, so that one SQL builder serves
// both sides. They are spliced into the statement as text, while company, establishment and dates
// go in as parameters.
struct Lado {
  const char* Cfop;     // the CFOP lines of the document
  const char* Produto;  // its item lines
  const char* Chave;    // the document key
};
const Lado kEntradas{"LCTOFISENTCFOP", "LCTOFISENTPRODUTO", "CHAVELCTOFISENT"};
const Lado kSaidas{"LCTOFISSAICFOP", "LCTOFISSAIPRODUTO", "CHAVELCTOFISSAI"};

// An item belongs to the ICMS (or ISS) line of its document, CFOP and ICMS rate. The lines are reduced to
// distinct (document, CFOP, rate) first: a document line with both an ICMS and an ISS row must not count
// its items twice. The document key (unique in the company) already gives the establishment: an equality on
// the items' establishment would lead SQLite to scan all of them through the establishment index.
String Origem(const Lado& lado) {
  const String k = lado.Chave;
  // Example of the distinct: a document with two lines of CFOP 5101 at 18, one of type 1 and one
  // of type 3, yields a single L row, so an item of 100 adds 100 and not 200. All the joins are
  // inner: an item whose ICMS rate matches no line of its document and CFOP, or whose CFOP isn't
  // registered for its establishment, is left out of the sums.
  return String(" from (select distinct L1.CODIGOEMPRESA, L1.CODIGOESTAB, L1.") + k +
         ", L1.CODIGOCFOP, L1.ALIQIMPOSTO from " + lado.Cfop +
         " L1 where L1.CODIGOEMPRESA = :pCodigoEmpresa and L1.CODIGOESTAB = :pCodigoEstab and L1.DATALCTOFIS "
         "between :pDataInicial and :pDataFinal and L1.TIPOIMPOSTO in (1, 3)) L"
         " join " +
         lado.Produto + " LP on LP.CODIGOEMPRESA = L.CODIGOEMPRESA and LP." + k + " = L." + k +
         " and LP.CODIGOCFOP = L.CODIGOCFOP and L.ALIQIMPOSTO = LP.ALIQICMS"
         " join CFOP C on LP.CODIGOEMPRESA = C.CODIGOEMPRESA and LP.CODIGOESTAB = C.CODIGOESTAB and "
         "LP.CODIGOCFOP = C.CODIGOCFOP";
}

// Register mode: one row per document, CFOP and (when asked, always on the exits) rate.
String TextoRegistro(const Lado& lado, bool comAliquota) {
  // The same fragment goes into the select list and the group by, which must name the same
  // columns.
  const String aliquota = comAliquota ? " L.ALIQIMPOSTO, " : " ";
  const String k = String("LP.") + lado.Chave;
  return "select " + k + ", LP.CODIGOCFOP, C.DESCRCFOP," + aliquota +
         "C.APURAIPI, SUM(LP.VALORTOTAL) VALORTOTAL, SUM(LP.BASECALCULOIPI) BASECALCULOIPI, SUM(LP.VALORIPI) "
         "VALORIPI, SUM(LP.ISENTASIPI) ISENTASIPI, SUM(LP.OUTRASIPI) OUTRASIPI, SUM(LP.BASECALCULOSUBTRIBUT) "
         "BASECALCULOSUBTRIBUT, SUM(LP.VALORSUBTRIBUT) VALORSUBTRIBUT" +
         Origem(lado) + " group by " + k + ", LP.CODIGOCFOP, C.CODIGOCFOP, C.DESCRCFOP," + aliquota + "C.APURAIPI";
}

// IPI-book mode: entries ("A") and exits ("B") per CFOP.
String TextoLivroIPI() {
  // Builds one half of the union. Both halves must keep the same columns in the same order, and
  // the cast gives ORIGEM the one-character width of the memory table's column.
  auto metade = [](const Lado& lado, const char* origem) {
    return String("select cast( ('") + origem +
           "') as varChar(1)) ORIGEM, LP.CODIGOCFOP, C.DESCRCFOP, C.APURAIPI, SUM(LP.VALORTOTAL) VALORTOTAL, "
           "SUM(LP.BASECALCULOIPI) BASECALCULOIPI, SUM(LP.VALORIPI) VALORIPI, SUM(LP.ISENTASIPI) ISENTASIPI, "
           "SUM(LP.OUTRASIPI) OUTRASIPI, SUM(LP.VALORSUBTRIBUT) VALORSUBTRIBUT, SUM(LP.VALORDESPESA) VALORDESPESA, "
           "SUM(LP.VLRFRETE) VLRFRETE, SUM(LP.VLRSEGURO) VLRSEGURO, SUM(LP.VALORDESCONTO) VALORDESCONTO, "
           "SUM(LP.ABATNAOTRIB) ABATNAOTRIB" +
           Origem(lado) + " group by LP.CODIGOCFOP, C.CODIGOCFOP, C.DESCRCFOP, C.APURAIPI";
  };
  // The origin letter differs between the halves, so no row of one can repeat a row of the other
  // and a plain "union all" loses nothing.
  return metade(kEntradas, "A") + " union all " + metade(kSaidas, "B");
}

// The first four characters of the CFOP code (the code without its complement), as a number.
int CFOPQuatroDigitos(TField* f) { return StrToInt(Copy(f->AsString(), 1, 4)); }

void AdicionarCampos(TFieldDefs& defs, std::initializer_list<const char*> names, TFieldType type) {
  for (const char* n : names) defs.Add(n, type);
}

}  // namespace

TnFisDPListarMovimentoIPIProduto::TnFisDPListarMovimentoIPIProduto() = default;

TnFisDPListarMovimentoIPIProduto::~TnFisDPListarMovimentoIPIProduto() = default;

// The mode is read at each run, so one worker can switch between them. The exit and rate options
// matter to register mode only.
void TnFisDPListarMovimentoIPIProduto::Executar() {
  if (FEhLivroIPI)
    ExecutarLivroIPI();
  else
    ExecutarRegistro();
}

// `madeFor` is the caller's record of the layout the table has now. Any layout other than "CFOP"
// and "LIVRO" takes the register branch, which reads FEhSaida and FQuebrarPorAliquota directly;
// the layout text must therefore change whenever one of them changes the columns, or a table with
// the wrong columns would be reused.
void TnFisDPListarMovimentoIPIProduto::PrepararTabela(std::unique_ptr<TnClientDataSetMem>& table, String& madeFor,
                                                      const String& layout, const String& index) {
  if (table && madeFor == layout) {
    // A range or filter left by a reader would hide the new rows.
    table->CancelRange();
    table->SetFiltered(false);
    table->EmptyDataSet();
  } else {
    // An existing table object is kept even when its columns change, since callers may still hold
    // the pointer from the getters.
    if (!table) table = std::make_unique<TnClientDataSetMem>(nullptr);
    TFieldDefs& defs = table->FieldDefs();
    defs.Clear();
    if (layout == "CFOP") {
      defs.Add("CODIGOESTAB", ftInteger);
      // A float here but an integer in the movement table, hence the cast to double where the IPI
      // book looks a code up.
      defs.Add("CODIGOCFOP", ftFloat);
      defs.Add("DESCRCFOP", ftString, 50);
    } else if (layout == "LIVRO") {
      defs.Add("ORIGEM", ftString, 1);
      AdicionarCampos(defs, {"CODIGOESTAB", "TIPOIMPOSTO", "CODIGOCFOP"}, ftInteger);
      AdicionarCampos(defs,
                      {"VALORTOTAL", "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO"},
                      ftFloat);
    } else {
      defs.Add("CODIGOESTAB", ftInteger);
      // The key column is named after the side, which is why entries and exits count as different
      // layouts.
      defs.Add(FEhSaida ? "CHAVELCTOFISSAI" : "CHAVELCTOFISENT", ftLargeint);
      AdicionarCampos(defs, {"TIPOIMPOSTO", "APURAIPI", "CODIGOCFOP"}, ftInteger);
      AdicionarCampos(defs,
                      {"VALORTOTAL", "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO",
                       "VALORSUBTRIBUT", "BASECALCULOSUBTRIBUT"},
                      ftFloat);
      if (FQuebrarPorAliquota) defs.Add("ALIQIMPOSTO", ftFloat);
    }
    // The old index may name columns the new layout lacks, such as the document key when going
    // from register to book, so it is dropped before the table is created.
    table->SetIndexFieldNames("");
    table->CreateDataSet();
    // The rows are only a working copy, so no change log is kept for them.
    table->SetLogChanges(false);
    madeFor = layout;
  }
  // Set on both paths: a reused table may have been given another order by a reader, and the key
  // lookup of the IPI book depends on this one.
  table->SetIndexFieldNames(index);
}

void TnFisDPListarMovimentoIPIProduto::ExecutarRegistro() {
  const String chave = FEhSaida ? "CHAVELCTOFISSAI" : "CHAVELCTOFISENT";
  String indice = chave + ";CODIGOCFOP";
  if (FQuebrarPorAliquota) indice += ";ALIQIMPOSTO";
  // For example "REGISTRO;S;ALIQ" for exits split by rate and "REGISTRO;E" for entries without the
  // split.
  const String layout = String("REGISTRO;") + (FEhSaida ? "S" : "E") + (FQuebrarPorAliquota ? ";ALIQ" : "");
  PrepararTabela(FCdsMovimentoIPI, FLayoutMovimento, layout, indice);
  // Register mode makes no CFOP table: one left by an IPI-book run must not pass for this period's.
  if (FCdsCFOP) {
    FCdsCFOP->CancelRange();
    FCdsCFOP->SetFiltered(false);
    FCdsCFOP->EmptyDataSet();
  }

  // Exits are grouped by rate even when no split was asked. A document with CFOP 5102 at 12 and at
  // 18 then gives two rows with the same key and CFOP, and no rate column to tell them apart.
  const String sql = FEhSaida ? TextoRegistro(kSaidas, true) : TextoRegistro(kEntradas, FQuebrarPorAliquota);
  try {
    // The values follow the order in which the parameters first appear in the SQL: company,
    // establishment, first date, last date.
    curDados.reset(Nutildb::ExecutarSQLMem(
        sql, VarArrayOf({FCodigoEmpresa, FCodigoEstab, Variant(FDataInicial), Variant(FDataFinal)})));

    TnClientDataSetMem& mov = *FCdsMovimentoIPI;
    TField* dChave = curDados->FieldByName(chave);
    TField* dCFOP = curDados->FieldByName("CODIGOCFOP");
    TField* dApuraIPI = curDados->FieldByName("APURAIPI");
    TField* dTotal = curDados->FieldByName("VALORTOTAL");
    TField* dBaseIPI = curDados->FieldByName("BASECALCULOIPI");
    TField* dIPI = curDados->FieldByName("VALORIPI");
    TField* dIsentas = curDados->FieldByName("ISENTASIPI");
    TField* dOutras = curDados->FieldByName("OUTRASIPI");
    TField* dBaseST = curDados->FieldByName("BASECALCULOSUBTRIBUT");
    TField* dST = curDados->FieldByName("VALORSUBTRIBUT");
    // Null unless the split was asked, together with `mAliq` below; the loop tests only the
    // latter.
    TField* dAliq = FQuebrarPorAliquota ? curDados->FieldByName("ALIQIMPOSTO") : nullptr;

    TField* mEstab = mov.FieldByName("CODIGOESTAB");
    TField* mChave = mov.FieldByName(chave);
    TField* mTipo = mov.FieldByName("TIPOIMPOSTO");
    TField* mApuraIPI = mov.FieldByName("APURAIPI");
    TField* mCFOP = mov.FieldByName("CODIGOCFOP");
    TField* mTotal = mov.FieldByName("VALORTOTAL");
    TField* mContabil = mov.FieldByName("VALORCONTABIL");
    TField* mBase = mov.FieldByName("BASEIMPOSTO");
    TField* mImposto = mov.FieldByName("VALORIMPOSTO");
    TField* mIsentas = mov.FieldByName("ISENTASIMPOSTO");
    TField* mOutras = mov.FieldByName("OUTRASIMPOSTO");
    TField* mST = mov.FieldByName("VALORSUBTRIBUT");
    TField* mBaseST = mov.FieldByName("BASECALCULOSUBTRIBUT");
    TField* mAliq = FQuebrarPorAliquota ? mov.FieldByName("ALIQIMPOSTO") : nullptr;

    for (curDados->First(); !curDados->Eof(); curDados->Next()) {
      mov.Append();
      mEstab->SetAsInteger(FCodigoEstab);
      mTipo->SetAsInteger(kTipoImpostoIPI);
      mApuraIPI->SetAsInteger(dApuraIPI->AsInteger());
      mCFOP->SetAsInteger(CFOPQuatroDigitos(dCFOP));
      mBaseST->SetAsFloat(dBaseST->AsFloat());
      mChave->SetAsLargeInt(dChave->AsLargeInt());
      mST->SetAsFloat(dST->AsFloat());
      // With APURAIPI 1 the summed IPI columns are copied as they are. Otherwise the whole total
      // goes to "other": a total of 1000 gives VALORCONTABIL 1000 and OUTRASIMPOSTO 1000, while
      // VALORTOTAL, BASEIMPOSTO and ISENTASIMPOSTO are not assigned.
      if (dApuraIPI->AsInteger() == 1) {
        mTotal->SetAsFloat(dTotal->AsFloat());
        mContabil->SetAsFloat(dTotal->AsFloat());
        mBase->SetAsFloat(dBaseIPI->AsFloat());
        mImposto->SetAsFloat(dIPI->AsFloat());
        mIsentas->SetAsFloat(dIsentas->AsFloat());
        mOutras->SetAsFloat(dOutras->AsFloat());
      } else {
        mContabil->SetAsFloat(dTotal->AsFloat());
        mOutras->SetAsFloat(dTotal->AsFloat());
        mImposto->SetAsFloat(dIPI->AsFloat());
      }
      if (mAliq) mAliq->SetAsFloat(dAliq->AsFloat());
      mov.Post();
    }
  } catch (...) {
    // Drops the half-filled row so that the table leaves insert state before the error goes on.
    // Rows already posted stay until the next run empties the table.
    if (FCdsMovimentoIPI->State() == dsInsert) FCdsMovimentoIPI->Cancel();
    curDados.reset();
    throw;
  }
  curDados.reset();
  FCdsMovimentoIPI->First();
}

// Fills both tables in one pass over the query: a movement row per result row, and a CFOP row the
// first time a code is met.
void TnFisDPListarMovimentoIPIProduto::ExecutarLivroIPI() {
  PrepararTabela(FCdsCFOP, FLayoutCFOP, "CFOP", "CODIGOESTAB;CODIGOCFOP");
  PrepararTabela(FCdsMovimentoIPI, FLayoutMovimento, "LIVRO", "ORIGEM;CODIGOCFOP");
  try {
    // The union names each parameter twice, once per half, but four values are passed, one for
    // each distinct name.
    curDados.reset(Nutildb::ExecutarSQLMem(
        TextoLivroIPI(), VarArrayOf({FCodigoEmpresa, FCodigoEstab, Variant(FDataInicial), Variant(FDataFinal)})));

    TnClientDataSetMem& mov = *FCdsMovimentoIPI;
    TnClientDataSetMem& cfop = *FCdsCFOP;
    TField* dOrigem = curDados->FieldByName("ORIGEM");
    TField* dCFOP = curDados->FieldByName("CODIGOCFOP");
    TField* dDescr = curDados->FieldByName("DESCRCFOP");
    TField* dApuraIPI = curDados->FieldByName("APURAIPI");
    TField* dTotal = curDados->FieldByName("VALORTOTAL");
    TField* dBaseIPI = curDados->FieldByName("BASECALCULOIPI");
    TField* dIPI = curDados->FieldByName("VALORIPI");
    TField* dIsentas = curDados->FieldByName("ISENTASIPI");
    TField* dST = curDados->FieldByName("VALORSUBTRIBUT");
    TField* dDespesa = curDados->FieldByName("VALORDESPESA");
    TField* dFrete = curDados->FieldByName("VLRFRETE");
    TField* dSeguro = curDados->FieldByName("VLRSEGURO");
    TField* dDesconto = curDados->FieldByName("VALORDESCONTO");
    TField* dAbatimento = curDados->FieldByName("ABATNAOTRIB");

    TField* mOrigem = mov.FieldByName("ORIGEM");
    TField* mEstab = mov.FieldByName("CODIGOESTAB");
    TField* mTipo = mov.FieldByName("TIPOIMPOSTO");
    TField* mCFOP = mov.FieldByName("CODIGOCFOP");
    TField* mTotal = mov.FieldByName("VALORTOTAL");
    TField* mContabil = mov.FieldByName("VALORCONTABIL");
    TField* mBase = mov.FieldByName("BASEIMPOSTO");
    TField* mImposto = mov.FieldByName("VALORIMPOSTO");
    TField* mIsentas = mov.FieldByName("ISENTASIMPOSTO");
    TField* mOutras = mov.FieldByName("OUTRASIMPOSTO");

    for (curDados->First(); !curDados->Eof(); curDados->Next()) {
      // Codes that differ only after the fourth character become the same number here, so the
      // movement table can hold several rows for one origin and CFOP.
      const int codigoCFOP = CFOPQuatroDigitos(dCFOP);
      mov.Append();
      mOrigem->SetAsString(dOrigem->AsString());
      mEstab->SetAsInteger(FCodigoEstab);
      mTipo->SetAsInteger(kTipoImpostoIPI);
      mCFOP->SetAsInteger(codigoCFOP);

      const double total = dTotal->AsFloat(), ipi = dIPI->AsFloat(), st = dST->AsFloat();
      const double despesa = dDespesa->AsFloat(), frete = dFrete->AsFloat(), seguro = dSeguro->AsFloat();
      const double desconto = dDesconto->AsFloat(), abatimento = dAbatimento->AsFloat();
      // Example: total 1000, IPI 50, substitution 30, expenses 10, freight 20, insurance 5 and
      // discount 15 give 1100.
      const double contabil = total + ipi + st + despesa + frete + seguro - (desconto + abatimento);
      mContabil->SetAsFloat(contabil);
      // Continuing that example with base 900 and exempt 60, "other" is 1065 - 975 = 90, and 50 +
      // 900 + 60 + 90 is again 1100. "Other" is derived here; the query's OUTRASIPI is not read.
      if (dApuraIPI->AsInteger() == 1) {
        const double base = dBaseIPI->AsFloat(), isentas = dIsentas->AsFloat();
        mTotal->SetAsFloat(total);
        mBase->SetAsFloat(base);
        mImposto->SetAsFloat(ipi);
        mIsentas->SetAsFloat(isentas);
        // Other = accounting value less IPI, base and exempt, so that the four columns add up to it.
        mOutras->SetAsFloat(total + st + despesa + frete + seguro - (desconto + abatimento + isentas + base));
      } else {
        // The accounting value less IPI, 1050 in the example. The total, base, tax and exempt
        // columns are not assigned in this case.
        mOutras->SetAsFloat(total + st + despesa + frete + seguro - (desconto + abatimento));
      }

      // The key values follow the index set by PrepararTabela, establishment then CFOP. A code met
      // in both entries and exits, or with several complements, gets one row, with the description
      // of the first one read.
      if (!cfop.FindKey({FCodigoEstab, static_cast<double>(codigoCFOP)})) {
        cfop.Append();
        cfop.FieldByName("CODIGOESTAB")->SetAsInteger(FCodigoEstab);
        cfop.FieldByName("CODIGOCFOP")->SetAsFloat(codigoCFOP);
        cfop.FieldByName("DESCRCFOP")->SetAsString(dDescr->AsString());
        cfop.Post();
      }
      mov.Post();
    }
  } catch (...) {
    // The error may come while either table has a row open, so both are checked.
    if (FCdsCFOP->State() == dsInsert) FCdsCFOP->Cancel();
    if (FCdsMovimentoIPI->State() == dsInsert) FCdsMovimentoIPI->Cancel();
    curDados.reset();
    throw;
  }
  curDados.reset();
  FCdsCFOP->First();
  FCdsMovimentoIPI->First();
}
