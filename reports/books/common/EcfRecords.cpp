// The ECF exit check books' shared steps: their kit settings, records, rate rows, values and block totals.
#include "reports/books/common/EcfRecords.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/report/BaseDll.h"
#include "reports/books/common/ServicesBook.h"

namespace books {

namespace {

// Reads the ECF records of an establishment with their rate rows, writes them into report
// parameters and adds them up by block. AbrirRegistrosEcf yields the record cursor; for a record,
// TAliquotasEcf::Carregar fetches the ICMS and ISSQN rows by its key, EscreverRegistroEcf and
// EscreverAliquotaRegistro write the values, and TTotaisEcf::Somar adds them in. Somar needs the
// rate rows of the same record, so Carregar has to run before it. Limpar starts the next block
// once EscreverBase and EscreverAliquota have written the totals. Values travel through named
// parameters that keep their contents between prints, hence the clearing before a rate line is
// written.
constexpr int kTipoLivroEcf = 7;

// The six amounts of a record, in the order of T1 .. T6.
const char* const kValoresBase[] = {"TOTALBRUTO",  "VALORCANCELADO", "VALORDESCONTO",
                                    "VALORISENTO", "VALORSUBTRIBUT", "VALORNAOINCIDENCIA"};

// Only pads, never cuts: "12" at width 4 gives "0012", "12345" stays whole, and an empty text
// becomes "0000".
String Zeros(const String& texto, size_t largura) {
  const String t = Trim(texto);
  return t.size() >= largura ? t : String(largura - t.size(), '0') + t;
}

// The test is on the exact value, before rounding: 0 prints as nothing, while 0.004 still prints
// as zero with two decimals.
String ValorOuVazio(double v) { return v == 0 ? String() : FormatarEcf(v); }

// Empties both tax halves and the "Totais:" caption together, so a line with only one tax does not
// repeat the other tax from the line before, and a record line after a totals line loses the
// caption.
void LimparAliquotas(TnrwBaseDll& book) {
  for (const char* n :
       {"pBaseiss", "pAliqiss", "pValoriss", "pBasecalculoicms", "pAliqicms", "pValoricms", "pDescrTotal"})
    book.RepParam(n, "");
}

}  // namespace

// Both models use the same terms sub-report for portrait and portrait graphic; the graphic flag
// picks which one. The closing section of the blank page and the text model value exclude each
// other: graphic gives 14 and 0, text gives 0 and 208.
LegalBookPolicy PoliticaEcf(bool grafico) {
  LegalBookPolicy p;
  p.BookType = kTipoLivroEcf;
  p.TermsPortrait = grafico ? "TermsSubReportGrafico" : "TermsSubReport";
  p.TermsPortraitGraphic = p.TermsPortrait;
  p.MonthBookBreak = false;
  p.SkipQuestionUnattended = grafico;
  p.SendDataEncExercSocial = grafico;
  p.BlankSection = 13;
  p.BlankLabel = "etiDescrTotal";
  p.BlankValue = "pDescrTotal";
  p.BlankClosingSection = grafico ? 14 : 0;
  p.BlankClosingEveryModel = grafico;
  p.BlankShapes.clear();
  p.BlankSteps = 24;
  p.BlankOffset = 15;
  p.TextModelValue = grafico ? 0 : 208;
  p.TextModelEveryModel = true;
  p.LastClosingAtPageEnd = false;
  return p;
}

// The aliases matter because EscreverRegistroEcf and TTotaisEcf::Somar read both sources by the
// same field names; NUMEROREDUCAO, for one, has to arrive as CONTADORREDUCAOZ. The join to
// IMPRESSORAFISCAL adds no column but drops records whose printer is not registered for the
// establishment. Ordering by printer first keeps the records of one printer together, which a
// total per printer relies on.
String SqlRegistrosEcf(bool sped) {
  if (sped)
    return "select L.CODIGOREDUCAOZ, L.DATALCTOFIS, L.CODIGOIMPRESSORAFISCAL, L.NUMEROREDUCAO CONTADORREDUCAOZ, "
           "L.CONTADORREINICIOOPERACAO, L.TOTALBRUTO, L.TOTALGERAL, "
           "(L.VALORCANCELADOICMS + L.VALORCANCELADOISSQN) VALORCANCELADO, "
           "(L.VALORDESCONTOICMS + L.VALORDESCONTOISSQN) VALORDESCONTO, "
           "(L.VALORISENTOISSQN + L.VALORISENTOICMS) VALORISENTO, "
           "(L.VALORSUBTRIBUTISSQN + L.VALORSUBTRIBUTICMS) VALORSUBTRIBUT, "
           "(L.VALORNAOINCIDENCIAISSQN + L.VALORNAOINCIDENCIAICMS) VALORNAOINCIDENCIA "
           "from LCTOFISSAIREDUCAOZ L join IMPRESSORAFISCAL I on L.CODIGOEMPRESA = I.CODIGOEMPRESA and "
           "L.CODIGOESTAB = I.CODIGOESTAB and L.CODIGOIMPRESSORAFISCAL = I.CODIGOIMPRESSORAFISCAL "
           "where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCODIGOESTAB and L.DATALCTOFIS between "
           ":pDataIni and :pDataFim order by L.CODIGOIMPRESSORAFISCAL, L.DATALCTOFIS, L.CODIGOREDUCAOZ";
  // A coupon exit takes its date from its exit document.
  return "select L.CHAVELCTOFISSAI, S.DATALCTOFIS, L.CODIGOIMPRESSORAFISCAL, L.CONTADORREDUCAOZ, "
         "L.CONTADORREINICIOOPERACAO, L.TOTALBRUTO, L.TOTALGERAL, L.VALORCANCELADO, L.VALORDESCONTO, L.VALORISENTO, "
         "L.VALORSUBTRIBUT, L.VALORNAOINCIDENCIA "
         "from LCTOFISSAIECF L join LCTOFISSAI S on S.CODIGOEMPRESA = L.CODIGOEMPRESA and "
         "S.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI "
         "join IMPRESSORAFISCAL I on L.CODIGOEMPRESA = I.CODIGOEMPRESA and L.CODIGOESTAB = I.CODIGOESTAB and "
         "L.CODIGOIMPRESSORAFISCAL = I.CODIGOIMPRESSORAFISCAL "
         "where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCODIGOESTAB and S.DATALCTOFIS between "
         ":pDataIni and :pDataFim order by L.CODIGOIMPRESSORAFISCAL, S.DATALCTOFIS, L.CHAVELCTOFISSAI";
}

// The values follow the order in which the parameters first appear in both statements: company,
// establishment, start, end. A change to either statement has to keep that order.
TnClientDataSet* AbrirRegistrosEcf(bool sped, int empresa, int estab, TDateTime inicio, TDateTime fim) {
  return Nutildb::ExecutarSQL(SqlRegistrosEcf(sped), VarArrayOf({empresa, estab, inicio, fim}));
}

// Replaces both lists with the rows of one record, so one object can serve a whole walk. The key
// must come from the same source as the sped flag: CODIGOREDUCAOZ for the Z reductions,
// CHAVELCTOFISSAI for the coupon exits.
void TAliquotasEcf::Carregar(bool sped, int empresa, int estab, const Variant& chave) {
  // The key is bound as it was read: an integer never passes through a floating-point text.
  const String onde = sped ? String("where CODIGOEMPRESA = :CodigoEmpresa and CODIGOREDUCAOZ = :Chave ")
                           : String(
                                 "where CODIGOEMPRESA = :CodigoEmpresa and CODIGOESTAB = :CodigoEstab and "
                                 "CHAVELCTOFISSAI = :Chave ");
  // The reduction tables are searched without the establishment, so its value is left out here
  // too; the array must hold one value for each parameter named in the condition.
  const Variant valores = sped ? VarArrayOf({empresa, chave}) : VarArrayOf({empresa, estab, chave});
  auto ler = [&](const String& sql, std::vector<TAliquotaEcf>& destino) {
    destino.clear();
    std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(sql, valores));
    // Columns are read by position into Aliq, Base and Valor, so each select must list rate, base
    // and tax in that order.
    for (c->First(); !c->Eof(); c->Next())
      destino.push_back({c->Fields(0)->AsFloat(), c->Fields(1)->AsFloat(), c->Fields(2)->AsFloat()});
  };
  ler("select ALIQICMS, BASECALCULOICMS, VALORICMS from " +
          String(sped ? "LCTOFISSAIREDUCAOZICMS" : "LCTOFISSAIECFICMS") + " " + onde + "order by ALIQICMS",
      Icms);
  ler("select ALIQISSQN, BASECALCULOISSQN, VALORISSQN from " +
          String(sped ? "LCTOFISSAIREDUCAOZISSQN" : "LCTOFISSAIECFISSQN") + " " + onde + "order by ALIQISSQN",
      Iss);
}

String FormatarEcf(double valor) { return FormatFloat("#,##0.00", valor); }

// Reads the current row of the book's main data set, which must already stand on the establishment
// being printed.
void EscreverEstabelecimentoEcf(TnrwBaseDll& book) {
  book.RepParam("pNomeEstab", book.DataSet()->FieldByName("NOMEESTAB")->AsString());
  book.RepParam("pInscrFed", InscricaoFederal(book));
  book.RepParam("pInscrEstad", InscricaoEstadual(book));
}

// Reads the current row of the cursor and does not move it. TOTALGERAL is written here although
// TTotaisEcf leaves it out of its sums.
void EscreverRegistroEcf(TnrwBaseDll& book, TnClientDataSet* r, bool reinicioComZeros) {
  book.RepParam("pCodigoimpressorafiscal", Zeros(r->FieldByName("CODIGOIMPRESSORAFISCAL")->AsString(), 4));
  book.RepParam("pContadorreducaoz", Zeros(r->FieldByName("CONTADORREDUCAOZ")->AsString(), 6));
  const String reinicio = r->FieldByName("CONTADORREINICIOOPERACAO")->AsString();
  // With the flag a stored "3" prints as "000003"; without it the text goes out unchanged.
  book.RepParam("pContadorreiniciooperacao", reinicioComZeros ? Zeros(reinicio, 6) : reinicio);
  const struct {
    const char *valor, *campo;
  } valores[] = {{"pTotalbruto", "TOTALBRUTO"},
                 {"pValorcancelado", "VALORCANCELADO"},
                 {"pValordesconto", "VALORDESCONTO"},
                 {"pTotalgeral", "TOTALGERAL"},
                 {"pValorisento", "VALORISENTO"},
                 {"pValorsubtribut", "VALORSUBTRIBUT"},
                 {"pValornaoincidencia", "VALORNAOINCIDENCIA"}};
  for (const auto& v : valores) book.RepParam(v.valor, FormatarEcf(r->FieldByName(v.campo)->AsFloat()));
}

void EscreverAliquotaRegistro(TnrwBaseDll& book, const TAliquotasEcf& a, size_t i, bool icmsZeroFormatado) {
  LimparAliquotas(book);
  if (i < a.Iss.size()) {
    book.RepParam("pBaseiss", ValorOuVazio(a.Iss[i].Base));
    book.RepParam("pAliqiss", ValorOuVazio(a.Iss[i].Aliq));
    book.RepParam("pValoriss", ValorOuVazio(a.Iss[i].Valor));
  }
  if (i < a.Icms.size()) {
    // The flag touches only the ICMS half: an exempt row with rate 0 prints formatted zeros with
    // it and blanks without it. ISSQN zeros are blank either way.
    auto icms = [&](double v) { return icmsZeroFormatado ? FormatarEcf(v) : ValorOuVazio(v); };
    book.RepParam("pBasecalculoicms", icms(a.Icms[i].Base));
    book.RepParam("pAliqicms", icms(a.Icms[i].Aliq));
    book.RepParam("pValoricms", icms(a.Icms[i].Valor));
  }
}

// Code "7" gives "007" and "1234" keeps its four digits. A code holding letters falls back to 0
// and prints "000", so two such printers share one caption.
String LegendaImpressora(const String& codigo) {
  return "Total da Impressora Fiscal: " + FormatFloat("000", StrToIntDef(Trim(codigo), 0));
}

// Adds one record to the block. Rows with the same rate meet in one map entry: 18 with base 100
// and tax 18, then 18 with base 50 and tax 9, leave base 150 and tax 27. The rate itself is the
// key, so rows merge only when their rates are exactly equal. Sums are not rounded here, only when
// written.
void TTotaisEcf::Somar(TnClientDataSet* registro, const TAliquotasEcf& aliquotas) {
  ++FRegistros;
  for (size_t i = 0; i < 6; ++i) FBase[i] += registro->FieldByName(kValoresBase[i])->AsFloat();
  for (const TAliquotaEcf& a : aliquotas.Icms) {
    auto& t = FIcms[a.Aliq];
    t.first += a.Base;
    t.second += a.Valor;
  }
  for (const TAliquotaEcf& a : aliquotas.Iss) {
    auto& t = FIss[a.Aliq];
    t.first += a.Base;
    t.second += a.Valor;
  }
}

// Clears the record count as well, so TemRegistro answers false until the next Somar.
void TTotaisEcf::Limpar() {
  FRegistros = 0;
  for (double& v : FBase) v = 0;
  FIcms.clear();
  FIss.clear();
}

// The parameter number is the array position plus one, so reordering kValoresBase would move
// amounts to other columns: T1 is TOTALBRUTO and T6 is VALORNAOINCIDENCIA.
void TTotaisEcf::EscreverBase(TnrwBaseDll& book) const {
  for (size_t i = 0; i < 6; ++i) book.RepParam("T" + IntToStr(static_cast<int>(i) + 1), FormatarEcf(FBase[i]));
}

// Call it for i below LinhasAliquota(). Each tax has its own ascending list, so the two rates on
// one line need not be equal: ISSQN 5 can stand beside ICMS 7.
void TTotaisEcf::EscreverAliquota(TnrwBaseDll& book, size_t i) const {
  LimparAliquotas(book);
  book.RepParam("pDescrTotal", "Totais:");
  if (i < FIss.size()) {
    // A map has no index, so the entry is reached by stepping from the start; the size check above
    // keeps that step inside the map.
    const auto& [aliq, t] = *std::next(FIss.begin(), static_cast<long>(i));
    book.RepParam("pBaseiss", FormatarEcf(t.first));
    book.RepParam("pAliqiss", FormatarEcf(aliq));
    book.RepParam("pValoriss", FormatarEcf(t.second));
  }
  if (i < FIcms.size()) {
    const auto& [aliq, t] = *std::next(FIcms.begin(), static_cast<long>(i));
    book.RepParam("pBasecalculoicms", FormatarEcf(t.first));
    book.RepParam("pAliqicms", FormatarEcf(aliq));
    book.RepParam("pValoricms", FormatarEcf(t.second));
  }
}

}  // namespace books
