// The received trade-note detail: the one query of every company's payments with their apportioned taxes, the
// groups of the break object and the heading, line and total printers.
#include "reports/listings/ReceivedTradeNoteDetail/ReceivedTradeNoteDetail.h"

#include <set>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/fiscal/Nfissconsts.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/Quebra.h"
#include "host/report/Report.h"

namespace {

// Lists the payments of trade notes with their share of the document's taxes, in nested groups
// with totals. ImprimirInterno completes the query text, reads it into CdsDado and calls
// MontarQuebras, which sets up the breaks and the matching sort order. Each row then goes through
// FQuebra, whose callbacks print the headings and totals around ImprimirLinha. FPorDataReceb must
// be set before the query is built, because it chooses the starting table, the company condition,
// the date column and the date shown.
constexpr int kGrupo = 8, kLinha = 9, kTotal = 10, kSeparador = 11;

// The share of a document's amounts a payment carries: paid (or paid and discounted) over the note's instalments,
// 0 for a note whose instalments add up to nothing. The PIS/COFINS base is the document's per CFOP, spread over the
// CFOP's item lines. %0: the notes' tables from the one whose date the run selects; %1: the run's conditions; %2:
// the date column; %3: the note's instalments added up (kParcelas).
const char* const kSql =
    "select L.CODIGOEMPRESA, E.NOMEEMPRESA, L.DATALCTOFIS, D.INDTITULO, DI.DESCRICAO, DU.DATAVENCIMENTO, "
    "CF.CODIGOCFOP, CF.DESCRCFOP as DescrCfop, DPP.NUMERODUPLICATASAI, DPP.NUMEROPARCELA, DPP.DATAPGTO, "
    "coalesce(PC.CSTPIS, PC.CSTCOFINS) as CDSITUATRIBUT, L.VALORCONTABIL, DPP.VALORPAGO, DU.VALORPARCELA, "
    "cast(sum(LP.VALORIPI * case when %3 = 0 then 0 else DPP.VALORPAGO / %3 end) as numeric(15,2)) as VALORIPI, "
    "cast(sum(LP.VALORSUBTRIBUT * case when %3 = 0 then 0 else DPP.VALORPAGO / %3 end) as numeric(15,2)) as "
    "VALORSUBTRIBUT, cast(sum(LP.VALORDESCONTO * case when %3 = 0 then 0 else DPP.VALORPAGO / %3 end) as "
    "numeric(15,2)) as VALORDESCONTO, cast(sum(PC.BASEPIS / IC.N * case when %3 = 0 then 0 else (DPP.VALORPAGO + "
    "DPP.VALORDESCONTO) / %3 end) as numeric(15,2)) as BASECALCULOPISCOFINS from %0 cross join LCTOFISSAIPRODUTO LP "
    "cross join VLCTOFISSAIPISCOFINSCFOP PC cross join (select CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP, count(*) "
    "as N from LCTOFISSAIPRODUTO group by CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOCFOP) IC cross join "
    "DUPLICATAINDTITULO DI cross join EMPRESA E cross join CFOP CF where DU.CODIGOEMPRESA = D.CODIGOEMPRESA and "
    "DU.CODIGOESTAB = D.CODIGOESTAB and DU.CHAVEDUPLICATASAI = D.CHAVEDUPLICATASAI and D.CODIGOEMPRESA = "
    "L.CODIGOEMPRESA and D.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI and DPP.CODIGOEMPRESA = DU.CODIGOEMPRESA and "
    "DPP.CODIGOESTAB = DU.CODIGOESTAB and DPP.CHAVEDUPLICATASAI = DU.CHAVEDUPLICATASAI and DPP.NUMEROPARCELA = "
    "DU.NUMEROPARCELA and LP.CODIGOEMPRESA = L.CODIGOEMPRESA and LP.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI and "
    "PC.CODIGOEMPRESA = L.CODIGOEMPRESA and PC.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI and PC.CODIGOESTAB = "
    "L.CODIGOESTAB and PC.CODIGOCFOP = LP.CODIGOCFOP and IC.CODIGOEMPRESA = LP.CODIGOEMPRESA and IC.CHAVELCTOFISSAI "
    "= LP.CHAVELCTOFISSAI and IC.CODIGOCFOP = LP.CODIGOCFOP and DI.INDTITULO = D.INDTITULO and E.CODIGOEMPRESA = "
    "L.CODIGOEMPRESA and CF.CODIGOCFOP = LP.CODIGOCFOP and CF.CODIGOEMPRESA = L.CODIGOEMPRESA and CF.CODIGOESTAB = "
    "L.CODIGOESTAB and %1 AND %2 between :DATAINICIAL and :DATAFINAL group by L.CODIGOEMPRESA, E.NOMEEMPRESA, "
    "L.DATALCTOFIS, D.INDTITULO, DI.DESCRICAO, DU.DATAVENCIMENTO, CF.CODIGOCFOP, CF.DESCRCFOP, "
    "DPP.NUMERODUPLICATASAI, DPP.NUMEROPARCELA, DPP.SEQ, DPP.DATAPGTO, coalesce(PC.CSTPIS, PC.CSTCOFINS), "
    "L.VALORCONTABIL, DPP.VALORPAGO, DU.VALORPARCELA order by L.CODIGOEMPRESA, L.DATALCTOFIS, "
    "DPP.NUMERODUPLICATASAI, DPP.NUMEROPARCELA, DPP.DATAPGTO, DPP.SEQ, CF.CODIGOCFOP, 12";

// Searched by the note's key for each row: a grouped table of every note's sum is rescanned for each row by
// PostgreSQL's plan, or read first by SQLite's.
const char* const kParcelas =
    "(select cast(sum(X.VALORPARCELA) as numeric(18,7)) from DUPLICATASAIPARCELA X where X.CODIGOEMPRESA = "
    "D.CODIGOEMPRESA and X.CODIGOESTAB = D.CODIGOESTAB and X.CHAVEDUPLICATASAI = D.CHAVEDUPLICATASAI)";

// The run reads the instalments due (or the payments made) in the period through their date's index, then each
// one's note, document, payments (or instalment) and lines by their keys. Cross joins keep that order on SQLite:
// without statistics its planner would start from every exit, line or note's sum of the company and search the
// payments of the period for each.
const char* const kPorVencimento =
    "DUPLICATASAIPARCELA DU cross join DUPLICATASAI D cross join LCTOFISSAI L cross join DUPLICATASAIPGTO DPP";
// Here the payment carries the selected date, so it comes first and its instalment is found by
// key.
const char* const kPorRecebimento =
    "DUPLICATASAIPGTO DPP cross join DUPLICATASAIPARCELA DU cross join DUPLICATASAI D cross join LCTOFISSAI L";

// A grouping the panel can ask for: Codigo is its entry in pAgrupar and pQuebrarPagina, Coluna the
// query column whose change ends the group, and Total the caption of its total line.
struct Agrupamento {
  const char *Codigo, *Coluna, *Total;
};
// In the order they nest.
const Agrupamento kAgrupamentos[] = {{"1", "DATAVENCIMENTO", "Total do Vencimento"},
                                     {"4", "DATAPGTO", "Total do Recebimento"},
                                     {"2", "CODIGOCFOP", "Total da Natureza"},
                                     {"3", "CDSITUATRIBUT", "Total da Situação Tributária"},
                                     {"5", "INDTITULO", "Total do Título de Crédito"}};

// Compares whole items, trimmed and without regard to case: "4" is found in "1; 4" but not in
// "14".
bool NaLista(const String& lista, const String& codigo) {
  for (const String& item : Nutil::StrToStrArray(lista, ";"))
    if (SameText(Trim(item), codigo)) return true;
  return false;
}

String Valor(double v) { return FormatFloat("#,##0.00", v); }

// Finds the entry by its first two characters, so cst must already be padded to two. Without a
// match the heading shows its caption alone.
String DescricaoCST(const String& cst) {
  for (const String& s : Nfissconsts::LstCSTCxPIS())
    if (s.substr(0, 2) == cst) return s;
  return "";
}

// Pads with zeros on the left up to n characters: "5" with n = 2 gives "05", and an empty text
// gives "00". A longer text is kept whole.
String Esquerda(const String& s, size_t n) { return s.size() >= n ? s : String(n - s.size(), '0') + s; }

}  // namespace

TReceivedTradeNoteDetail::TReceivedTradeNoteDetail(TnrwReport* rep) : TListing(rep) {}

TReceivedTradeNoteDetail::~TReceivedTradeNoteDetail() { ReleaseRun(); }

// FQuebra was built on CdsDado and its fields, so it goes first. Calling this again is harmless,
// since resetting an empty pointer does nothing.
void TReceivedTradeNoteDetail::ReleaseRun() {
  FQuebra.reset();
  CdsDado.reset();
}

// Keeps the panel's grouping parameters consistent with each other when one of them changes; other
// parameters are ignored.
void TReceivedTradeNoteDetail::DoParamChange(TObject*, TnpqParamItem* item) {
  if (!item) return;
  TnpqPowerParam* p = Rep()->GetParams();
  // Drops the page breaks of groupings no longer chosen: with pAgrupar "2;3", a pQuebrarPagina of
  // "1;2" becomes "2".
  auto alinharQuebras = [&] {
    String quebras;
    for (const String& c : Nutil::StrToStrArray(p->GetValues("pQuebrarPagina"), ";"))
      if (NaLista(p->GetValues("pAgrupar"), Trim(c))) quebras += (quebras.empty() ? "" : ";") + Trim(c);
    p->SetValues("pQuebrarPagina", quebras);
  };
  if (SameText(item->Name(), "pAgrupar")) {
    alinharQuebras();
  } else if (SameText(item->Name(), "pGerarPorDataReceb")) {
    // By payment date the payment-date grouping replaces the due-date one, and the other way round.
    const bool receb = p->GetValues("pGerarPorDataReceb") == "1";
    // The date grouping goes to the front and the others keep their order: "1;2;3" becomes "4;2;3"
    // when the run changes to payment dates. An empty list becomes the date grouping alone.
    String agrupar = receb ? "4" : "1";
    for (const String& c : Nutil::StrToStrArray(p->GetValues("pAgrupar"), ";"))
      if (Trim(c) != "1" && Trim(c) != "4" && !Trim(c).empty()) agrupar += ";" + Trim(c);
    p->SetValues("pAgrupar", agrupar);
    // Must follow the storing of pAgrupar, because alinharQuebras reads the list back from the
    // parameters.
    alinharQuebras();
  }
}

// Builds the conditions that replace %1. The query already has an "and" before that marker, so the
// company condition opens the text without one and each later condition brings its own.
String TReceivedTradeNoteDetail::Filtro() const {
  using Nutilinclusao::FilterInterval;
  using Nutilinclusao::tiExato;
  String empresas = Trim(RepParam("pCodigoEmpresa"));
  if (empresas.empty()) {
    // No company given: the companies of the main data set's rows.
    std::set<int> codigos;
    // The set removes repeats and sorts: rows of companies 2, 1 and 1 give "1;2". The loop leaves
    // the main data set at its end. ImprimirInterno has already returned if that set was empty, so
    // the list has at least one company.
    TnClientDataSet* main = DataSet();
    for (main->First(); !main->Eof(); main->Next()) codigos.insert(main->FieldByName("CODIGOEMPRESA")->AsInteger());
    for (int c : codigos) empresas += (empresas.empty() ? "" : ";") + IntToStr(c);
  }
  // On the table the run starts from, so that its date's index is read company by company.
  String f =
      FilterInterval(FPorDataReceb ? "DPP.CODIGOEMPRESA" : "DU.CODIGOEMPRESA", empresas, tiExato, false, ftInteger, -1);
  // These filters are optional: a blank parameter adds no condition.
  for (const auto& [coluna, parametro] :
       {std::pair{"L.CODIGOESTAB", "pCodigoEstab"}, std::pair{"CF.CODIGOCFOP", "pCfop"},
        std::pair{"DPP.NUMERODUPLICATASAI", "pNumeroDuplicata"}, std::pair{"DPP.NUMEROPARCELA", "pNumeroParcela"}}) {
    const String texto = Trim(RepParam(parametro));
    if (!texto.empty()) f += FilterInterval(coluna, texto, tiExato, true, ftInteger, -1);
  }
  const String titulo = Trim(RepParam("pTituloCredito"));
  if (!titulo.empty()) f += " AND D.INDTITULO = " + Nutil::ValorParaSQL(Variant(titulo), ftString);
  // A row passes when either its PIS or its COFINS code matches. The parentheses keep the "or"
  // from loosening the other conditions.
  const String cst = Trim(RepParam("pCst"));
  if (!cst.empty())
    f += " And(" + FilterInterval("PC.CSTPIS", cst, tiExato, false, ftString, -1) + " or " +
         FilterInterval("PC.CSTCOFINS", cst, tiExato, false, ftString, -1) + ")";
  return f;
}

void TReceivedTradeNoteDetail::ImprimirInterno() {
  CreateHeader({12, 12});
  EndOfRun fim{*this};
  // Runs before the check for an empty data set, so the header is prepared even when nothing is
  // listed. A blank parameter or a list such as "1;2" is not a number and gives 0; the loop below
  // sets each company in turn.
  FCabecalho->Executar(StrToIntDef(Trim(RepParam("pCodigoEmpresa")), 0));
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  // A blank or unreadable date becomes date zero instead of raising an error here.
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  // Equal dates pass, so a period of one day can be listed.
  if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser inferior a data final.");
  FPorDataReceb = StrToIntDef(Trim(RepParam("pGerarPorDataReceb")), 0) == 1;
  // Cleared for each run, so that the first group heading has no separator or blank line above it.
  FImprimirLinhaSeparador = FimprimirLinhaEmBranco = false;
  RepParam("pCabVencReceb", FPorDataReceb ? "Recebimento" : "Vencimento");

  String sql = kSql;
  // The markers %0, %1 and %2 occur once each in kSql, so one replacement is enough.
  sql.replace(sql.find("%0"), 2, FPorDataReceb ? kPorRecebimento : kPorVencimento);
  sql.replace(sql.find("%1"), 2, Filtro());
  sql.replace(sql.find("%2"), 2, FPorDataReceb ? "DPP.DATAPGTO" : "DU.DATAVENCIMENTO");
  // The marker %3 occurs several times. The search resumes at the start of the inserted text,
  // which ends properly only because kParcelas contains no %3 itself.
  for (size_t p = sql.find("%3"); p != String::npos; p = sql.find("%3", p)) sql.replace(p, 2, kParcelas);
  CdsDado.reset(Nutildb::ExecutarSQL(sql, VarArrayOf({FDataInicial, FDataFinal})));
  // Also sets the sort order, so it must come before the loop's First.
  MontarQuebras();
  const int total = CdsDado->RecordCount();
  int feitos = 0, empresa = -1;
  TField* fldEmpresa = CdsDado->FieldByName("CODIGOEMPRESA");
  for (CdsDado->First(); !CdsDado->Eof(); CdsDado->Next()) {
    // The header changes before the new company's first row reaches the break object.
    if (fldEmpresa->AsInteger() != empresa) {
      empresa = fldEmpresa->AsInteger();
      FCabecalho->Executar(empresa);
    }
    FQuebra->IniciarBloco();
    ImprimirLinha();
    FQuebra->FinalizarBloco();
    // Stopping here also skips the closing separator.
    if (Rep()->CSLShowProgress(++feitos, total)) return;
  }
  if (Rep()->CanPrintSection(kSeparador)) RepPrintSection(kSeparador);
}

// Registers the totals and breaks on the current CdsDado, so it must run again for each new query
// result. The company is the outermost break and the chosen groupings nest inside it.
void TReceivedTradeNoteDetail::MontarQuebras() {
  FQuebra = std::make_unique<TnQuebra>(CdsDado.get());
  TnClientDataSet* c = CdsDado.get();
  FQuebra->OnCabecalho = [this](const String& texto) { ImprimirCabecalhoGrupo(texto); };
  FQuebra->OnTotal = [this](const String& titulo, bool quebra, const std::vector<double>& t) {
    ImprimirTotal(titulo, quebra, t);
  };
  // The same order as R6 to R12 in ImprimirLinha. ImprimirTotal numbers the sums by position, so
  // moving a field here moves its total to another column.
  for (const char* n : {"VALORCONTABIL", "VALORIPI", "VALORSUBTRIBUT", "VALORDESCONTO", "VALORPARCELA",
                        "BASECALCULOPISCOFINS", "VALORPAGO"})
    FQuebra->AddTotalizador(c->FieldByName(n));
  String ordem = "CODIGOEMPRESA";
  // The break is on the company, so each company has its own grand total. ImprimirTotal recognises
  // this total by its caption; change both texts together.
  FQuebra->AddQuebra("Total Geral", c->FieldByName("CODIGOEMPRESA"));
  const String agrupar = Trim(RepParam("pAgrupar"));
  // Without groupings only the company breaks, but the rows are still sorted by due date, CFOP and
  // tax situation.
  if (agrupar.empty()) ordem += ";DATAVENCIMENTO;CODIGOCFOP;CDSITUATRIBUT";
  // Returns a function instead of a text, because the heading must read the row that is current
  // when it prints. The last return serves code "5", the only one left in kAgrupamentos.
  auto texto = [c](const String& codigo) -> std::function<String()> {
    if (codigo == "1")
      return [c] { return "Vencimento: " + DateToStr(c->FieldByName("DATAVENCIMENTO")->AsDateTime()); };
    if (codigo == "4") return [c] { return "Recebimento: " + DateToStr(c->FieldByName("DATAPGTO")->AsDateTime()); };
    if (codigo == "2")
      return [c] {
        return "Natureza: " + Nfissfuncoes_u::FormatarCFOP(c->FieldByName("CODIGOCFOP")->AsString()) + " - " +
               c->FieldByName("DescrCfop")->AsString();
      };
    if (codigo == "3")
      return [c] {
        return "Situação Tributária: " + DescricaoCST(Esquerda(c->FieldByName("CDSITUATRIBUT")->AsString(), 2));
      };
    return [c] {
      return "Título de Crédito: " + Esquerda(c->FieldByName("INDTITULO")->AsString(), 2) + " - " +
             c->FieldByName("DESCRICAO")->AsString();
    };
  };
  // The nesting follows the table, not the order of the parameter: "3;1" gives due date first and
  // tax situation inside it.
  for (const Agrupamento& a : kAgrupamentos)
    if (!agrupar.empty() && NaLista(agrupar, a.Codigo)) {
      // Each break column also joins the sort order. Rows of a group must be adjacent, or the
      // group would open and total more than once.
      ordem += String(";") + a.Coluna;
      FQuebra->AddQuebra(a.Total, c->FieldByName(a.Coluna), texto(a.Codigo));
    }
  c->SetIndexFieldNames(ordem);
  const String quebrar = Trim(RepParam("pQuebrarPagina"));
  // A page break asked for a column that is not grouped is ignored, since no break was added for
  // it.
  for (const Agrupamento& a : kAgrupamentos)
    if (NaLista(quebrar, a.Codigo) && NaLista(agrupar, a.Codigo))
      FQuebra->SetFieldQuebraPagina(c->FieldByName(a.Coluna));
}

// Ends the current page, with the separator line if it still fits, so that the next section starts
// on a new one.
void TReceivedTradeNoteDetail::FecharPagina() {
  if (Rep()->CanPrintSection(kSeparador)) RepPrintSection(kSeparador);
  Rep()->SetCSLIsPageEnd(true);
}

// The blank line is a group heading with empty text. It overwrites RTexto, so callers must set
// their own text afterwards. Near the end of the page it is simply left out.
void TReceivedTradeNoteDetail::LinhaEmBranco() {
  RepParam("RTexto", "");
  if (Rep()->CanPrintSection(kGrupo)) RepPrintSection(kGrupo);
}

// Sets R1 to R13 afresh for every row, because ImprimirTotal writes its sums into R1 to R7 as
// well.
void TReceivedTradeNoteDetail::ImprimirLinha() {
  TnClientDataSet* c = CdsDado.get();
  auto valor = [c](const char* n) { return Valor(c->FieldByName(n)->AsFloat()); };
  // A null date prints as an empty text.
  auto data = [c](const char* n) {
    return c->FieldByName(n)->IsNull() ? String() : DateToStr(c->FieldByName(n)->AsDateTime());
  };
  RepParam("R1", data("DATALCTOFIS"));
  RepParam("R2", Nfissfuncoes_u::FormatarCFOP(c->FieldByName("CODIGOCFOP")->AsString()));
  RepParam("R3", Trim(c->FieldByName("NUMERODUPLICATASAI")->AsString()) + " \\ " +
                     c->FieldByName("NUMEROPARCELA")->AsString());
  // Shows the same date that selected the row.
  RepParam("R4", data(FPorDataReceb ? "DATAPGTO" : "DATAVENCIMENTO"));
  RepParam("R5", Esquerda(c->FieldByName("CDSITUATRIBUT")->AsString(), 2));
  RepParam("R6", valor("VALORCONTABIL"));
  RepParam("R7", valor("VALORIPI"));
  RepParam("R8", valor("VALORSUBTRIBUT"));
  RepParam("R9", valor("VALORDESCONTO"));
  RepParam("R10", valor("VALORPARCELA"));
  RepParam("R11", valor("BASECALCULOPISCOFINS"));
  RepParam("R12", valor("VALORPAGO"));
  RepParam("R13", Esquerda(c->FieldByName("INDTITULO")->AsString(), 2));
  if (!Rep()->CanPrintSection({{kLinha, 2}})) FecharPagina();
  RepPrintSection(kLinha);
}

void TReceivedTradeNoteDetail::ImprimirCabecalhoGrupo(const String& texto) {
  const int nivel = FQuebra->Nivel();
  // Only a heading of level 1 gets the separator and the blank line; inner headings follow
  // directly.
  if (FImprimirLinhaSeparador && nivel == 1 && Rep()->CanPrintSection(kSeparador)) RepPrintSection(kSeparador);
  if (FimprimirLinhaEmBranco && nivel == 1) LinhaEmBranco();
  // Any heading sets both flags, so from the second heading on, each one of level 1 is set apart.
  FImprimirLinhaSeparador = FimprimirLinhaEmBranco = true;
  // Indents by one space per level. This must come after LinhaEmBranco, which clears RTexto.
  RepParam("RTexto", String(static_cast<size_t>(nivel), ' ') + texto);
  if (!Rep()->CanPrintSection({{kGrupo, 2}})) FecharPagina();
  RepPrintSection(kGrupo);
}

// Prints the total line of a group that has ended, and ends the page when the grouping asks for
// it.
void TReceivedTradeNoteDetail::ImprimirTotal(const String& titulo, bool quebraPagina, const std::vector<double>& t) {
  RepParam("R0", titulo);
  // The sums take R1 onwards: t[0] goes to R1 and t[6] to R7.
  for (size_t i = 0; i < t.size(); ++i) RepParam("R" + IntToStr(static_cast<int>(i) + 1), Valor(t[i]));
  if (!Rep()->CanPrintSection({{kTotal, 2}})) FecharPagina();
  // Comes after the page check, so the blank line and the grand total are not parted by the page
  // closed just above.
  if (titulo == "Total Geral") LinhaEmBranco();
  RepPrintSection(kTotal);
  if (quebraPagina) {
    if (Rep()->CanPrintSection(kSeparador)) RepPrintSection(kSeparador);
    RepEndOfPage(true);
  }
}

FISREP_REPORT_CLASS(TReceivedTradeNoteDetail)
