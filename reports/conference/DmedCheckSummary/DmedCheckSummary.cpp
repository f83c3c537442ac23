// The DMED check summary: one cursor of exits and DMED lines per establishment, walked in entry (or taker) groups.
#include "reports/conference/DmedCheckSummary/DmedCheckSummary.h"

#include <cmath>
#include <set>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/report/Report.h"
#include "host/util/Nrwutilapp.h"

namespace {

// Control breaks over one sorted cursor drive the whole listing. ImprimirInterno reads the
// parameters, picks the sections and visits the establishments; ImprimirEstab opens the query and
// either walks its rows or prints the page without movement, then ends the page. In the walk, a
// group's keys are saved in members and the EhMesmo... methods compare the current row with them,
// so the ORDER BY must keep a group's rows together. Lines are printed by filling report
// parameters and then printing a section, and the section hooks add titles, stripes and page ends.
constexpr int kLinha = 11, kTexto = 12, kSemMovimento = 13, kVazia = 14;
constexpr int kCinza = 14540253;

// The parameters that ImprimirLcto and ImprimirDetalhe fill between them. LimparParams blanks them
// after each such line, so a field one line leaves unset does not show the value of the line
// before; a new line field belongs here too.
const char* const kValoresLinha[] = {"RChaveLctoFis", "RDataLctoFis",   "RNumeroNF", "REspecieNF", "RSerieNF",
                                     "RNomePessoa",   "RCPF",           "RDataNasc", "RValor",     "RNomePessoaTom",
                                     "RCPFToma",      "RNomePessoaBen", "RCPFBen"};

String Valor(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

TDmedCheckSummary::TDmedCheckSummary(TnrwReport* rep) : TListing(rep) {}

TDmedCheckSummary::~TDmedCheckSummary() = default;

void TDmedCheckSummary::ReleaseRun() { curDados.reset(); }

String TDmedCheckSummary::GetOrdenacao(int ordenacao, int totalizar) {
  // EhNovoDia closes a day when the date changes, so orders 2 and 5 move the date to the front for
  // daily totals. Order 1 already starts with it; 3 and 6 are the same in both cases.
  const bool diario = totalizar == 7;
  switch (ordenacao) {
    case 1:
      return " L.DATALCTOFIS, L.NUMERONF, TOMADOR ";
    case 2:
      return diario ? " L.DATALCTOFIS, L.CHAVELCTOFISSAI, TOMADOR " : " L.CHAVELCTOFISSAI, L.DATALCTOFIS, TOMADOR ";
    case 3:
      return "TOMADOR,INSCRFEDTOMAD";
    case 5:
      return diario ? " L.DATALCTOFIS, TOMADOR, L.CHAVELCTOFISSAI " : " TOMADOR, L.DATALCTOFIS, L.CHAVELCTOFISSAI ";
    case 6:
      return "INSCRFEDTOMAD,TOMADOR";
    default:
      return "";
  }
}

void TDmedCheckSummary::IniciarParametros() {
  // A zero or unreadable date would list every exit since 1899 or none at all: both are refused.
  FDataInicial = conference::DataObrigatoria(RepParam("pDataInicial"), "Data inicial inválida.");
  FDataFinal = conference::DataObrigatoria(RepParam("pDataFinal"), "Data final inválida.");
  FImpTotal = StrToIntDef(Trim(RepParam("pTotalizar")), 0);
  FLctoInicial = conference::ChaveLancamento(RepParam("pLctoIni"), "pLctoIni");
  FLctoFinal = conference::ChaveLancamento(RepParam("pLctoFin"), "pLctoFin");
  // Upper case here matches the upper(L.ESPECIENF) of the query, so "nfs" finds "NFS".
  FEspecie = AnsiUpperCase(Trim(RepParam("pEspecie")));
  const String ordem = Trim(RepParam("pOrdenacao"));
  // A blank order means 1, but an unreadable one becomes 0, for which GetOrdenacao returns "" and
  // the last check below refuses it.
  FOrdenacao = ordem.empty() ? 1 : StrToIntDef(ordem, 0);
  FGrafico = StrToIntDef(Trim(RepParam("ReportFor")), 2) == 1;
  FFiltroCodigoPessoa = Nutilinclusao::FilterInterval("L.CODIGOPESSOA", Trim(RepParam("pCodigoPessoa")),
                                                      Nutilinclusao::tiExato, true, ftInteger);
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  // A final number of 0 means no upper limit, so 5 to 0 is accepted while 5 to 2 is refused.
  if (FLctoFinal >= 1 && FLctoFinal < FLctoInicial)
    throw Exception("Número de lançamento inicial deve ser inferior ao número de lançamento final.");
  // Any other code would leave the query without an order.
  if (GetOrdenacao(FOrdenacao, FImpTotal).empty())
    throw Exception("Ordenação inválida (pOrdenacao): '" + EchoText(ordem) + "'.");
}

String TDmedCheckSummary::GetSqlDados() const {
  // Takes the DMED column, or the customer's when it is null or blank. An exit without DMED rows
  // has nulls here from the left join and so shows the customer as both taker and beneficiary.
  auto escolha = [](const char* dmed, const char* pessoa) {
    return String("case when ") + dmed + " is null or trim(" + dmed + ") = '' then " + pessoa + " else " + dmed +
           " end";
  };
  // The DMED registration counts only when it has 14 characters, as the punctuated 111.222.333-96
  // does. An unpunctuated 98765432100 has 11, so the customer's own registration is shown instead.
  auto inscricao = [](const char* dmed, const char* pessoa) {
    return String("case when STRLEN(trim(") + dmed + ")) = 14 then " + dmed + " else " + pessoa + " end";
  };
  // Orders 3 and 6 already begin with the two taker columns. Order 1 totalled by taker becomes
  // TOMADOR, INSCRFEDTOMAD, then date and number.
  String ordem = GetOrdenacao(FOrdenacao, FImpTotal);
  // Totalled by taker, a taker's rows must be one run whatever the order asked for.
  if (FImpTotal == 1 && FOrdenacao != 3 && FOrdenacao != 6) ordem = " TOMADOR, INSCRFEDTOMAD," + ordem;
  // The left join keeps exits that have no DMED row, so that their full amount can appear as a
  // difference. The CFOP condition is an exists and not a join because a document with several
  // matching CFOP lines would otherwise repeat its DMED rows and inflate the totals.
  String sql =
      "select L.CHAVELCTOFISSAI, L.DATALCTOFIS, L.NUMERONF, L.NUMERONFFINAL, L.ESPECIENF, L.SERIENF, "
      "L.VALORCONTABIL, " +
      escolha("LD.TOMADOR", "P.NOMEPESSOA") + " TOMADOR, " + inscricao("LD.INSCRFEDTOMAD", "P.INSCRFEDERAL") +
      " INSCRFEDTOMAD, " + escolha("LD.BENEFICIARIO", "P.NOMEPESSOA") + " BENEFICIARIO, " +
      inscricao("LD.INSCRFEDBENEF", "P.INSCRFEDERAL") +
      " INSCRFEDBENEF, LD.VALORDMED, LD.DATANASCBENEF from LCTOFISSAI L left join LCTOFISSAIDMED LD on "
      "LD.CODIGOEMPRESA = L.CODIGOEMPRESA and LD.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI join CFGEMPRESAFIS C on "
      "C.CODIGOEMPRESA = L.CODIGOEMPRESA and C.DMED = 1 join PESSOA P on L.CODIGOPESSOA = P.CODIGOPESSOA and "
      "P.TIPOINSCR = 1 where L.CODIGOEMPRESA = :CODIGOEMPRESA and L.CODIGOESTAB = :CODIGOESTAB and L.DATALCTOFIS "
      "between :DATAINICIAL and :DATAFINAL and exists (select 1 from LCTOFISSAICFOP LC join CFOP CF on "
      "CF.CODIGOEMPRESA = LC.CODIGOEMPRESA and CF.CODIGOESTAB = LC.CODIGOESTAB and CF.CODIGOCFOP = LC.CODIGOCFOP "
      "where LC.CODIGOEMPRESA = L.CODIGOEMPRESA and LC.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI and LC.TIPOIMPOSTO = 2 "
      "and CF.DETALHARDMED = 1)";
  // ImprimirEstab adds the fifth value under this same condition; the two must change together.
  if (!FEspecie.empty()) sql += " and upper(L.ESPECIENF) = :ESPECIE";
  if (FLctoInicial > 0) sql += " and L.CHAVELCTOFISSAI >= " + IntToStr(FLctoInicial);
  if (FLctoFinal > 0) sql += " and L.CHAVELCTOFISSAI <= " + IntToStr(FLctoFinal);
  // The entries and their DMED rows in a fixed order whatever the engine.
  sql += FFiltroCodigoPessoa + " order by " + ordem + ", L.CHAVELCTOFISSAI, LD.SEQ";
  const int tipo = Ndmconexao_u::PegarTipoCon();
  // Connection types 1 and 3 get LENGTH instead of STRLEN. The replacement runs on the finished
  // text, so it reaches each use that inscricao wrote.
  if (tipo == 1 || tipo == 3) sql = StringReplace(sql, "STRLEN(", "LENGTH(", rfReplaceAll);
  return sql;
}

void TDmedCheckSummary::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  // The parameters come first because FImpTotal decides the two sections below and DoBeforeSection
  // depends on FGrafico.
  IniciarParametros();
  FBandaTitulo = FImpTotal == 1 ? 15 : 9;
  FBandaDetalhe = FImpTotal == 1 ? 16 : 10;
  FCorZebra = kCinza;
  CreateHeader({8, 8}, true);
  Rep()->OnBeforeSection.Bind(this, &TDmedCheckSummary::DoBeforeSection);
  ForEachEstablishment([this] { return ImprimirEstab(); });
}

bool TDmedCheckSummary::ImprimirEstab() {
  // The values follow the order in which the parameters appear in GetSqlDados: company,
  // establishment, first date, last date, then the optional ESPECIE.
  std::vector<Variant> valores = {FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal};
  if (!FEspecie.empty()) valores.emplace_back(FEspecie);
  listings::OpenOrRefresh(curDados, GetSqlDados(), VarArrayOf(valores));
  if (curDados->IsEmpty())
    ImprimirPeriodoSemMov();
  else
    ProcessarMovimento();
  QuebrarPagina();
  return false;
}

// Registration and name together, so two takers of the same name with different registrations stay
// apart. It reads the current row, which must exist.
String TDmedCheckSummary::ChaveTomador() const {
  return curDados->FieldByName("INSCRFEDTOMAD")->AsString() + curDados->FieldByName("TOMADOR")->AsString();
}

// The end of the cursor is tested first, as there is no row left to compare; it also ends the
// inner loop of ProcessarMovimento.
bool TDmedCheckSummary::EhMesmoLancamento() const {
  if (curDados->Eof()) return false;
  return FImpTotal == 1 ? ChaveTomador() == FOldChaveTom
                        : curDados->FieldByName("CHAVELCTOFISSAI")->AsLargeInt() == AOldChaveLctoFis;
}

bool TDmedCheckSummary::EhMesmoBeneficiario() const {
  if (curDados->Eof()) return false;
  return curDados->FieldByName("INSCRFEDBENEF")->AsString() + curDados->FieldByName("BENEFICIARIO")->AsString() ==
         FOLdChaveBenef;
}

// Unlike the two tests above, the end of the cursor counts as a change here; otherwise the last
// day would get no total.
bool TDmedCheckSummary::EhNovoDia() const {
  return curDados->Eof() || curDados->FieldByName("DATALCTOFIS")->AsDateTime().Value != AOldDataLctoFis.Value;
}

void TDmedCheckSummary::ProcessarMovimento() {
  TnClientDataSet* c = curDados.get();
  auto f = [c](const char* campo) { return c->FieldByName(campo); };
  FTotalDiario = FTotal = 0;
  const int total = c->RecordCount();
  // Each taker's documents, each counted once however many DMED rows it has.
  std::map<String, double> porTomador;
  if (FImpTotal == 1) {
    // The head line shows the taker's total before the details are read, hence this first pass.
    // Ana's exit 1 has two DMED rows and exit 3 has one: the set lets each exit add its 100 once,
    // giving 200 and not 300.
    std::set<std::pair<String, int64_t>> contados;
    for (c->First(); !c->Eof(); c->Next())
      if (contados.insert({ChaveTomador(), f("CHAVELCTOFISSAI")->AsLargeInt()}).second)
        porTomador[ChaveTomador()] += f("VALORCONTABIL")->AsFloat();
  }
  int grupos = 0;
  for (c->First(); !c->Eof();) {
    const double v = FImpTotal == 1 ? porTomador[ChaveTomador()] : f("VALORCONTABIL")->AsFloat();
    // Must run before the inner loop, while the cursor is on the group's first row. By taker, the
    // line therefore carries the key, date and number of the taker's first document.
    ImprimirLcto(v);
    AOldDataLctoFis = f("DATALCTOFIS")->AsDateTime();
    AOldChaveLctoFis = f("CHAVELCTOFISSAI")->AsLargeInt();
    // Starts at the document amount and loses each DMED amount: 100 - 60 - 30 leaves 10. It may go
    // negative, as in 100 - 120 = -20, which is printed without its sign as 20,00.
    FDiferenca = v;
    FOldChaveTom = ChaveTomador();
    FValor = 0;
    while (EhMesmoLancamento()) {
      const double dmed = f("VALORDMED")->AsFloat();
      FDiferenca -= dmed;
      FTotalDiario += dmed;
      FTotal += dmed;
      // Copied to members because ImprimirDetalhe runs after Next, when the cursor may already be
      // on another beneficiary or at the end.
      FNomePessoa = f("BENEFICIARIO")->AsString();
      FCPFBen = f("INSCRFEDBENEF")->AsString();
      FDataNascimento = f("DATANASCBENEF")->IsNull() ? TDateTime(0) : f("DATANASCBENEF")->AsDateTime();
      FValor += dmed;
      FOLdChaveBenef = f("INSCRFEDBENEF")->AsString() + f("BENEFICIARIO")->AsString();
      c->Next();
      // By taker, one line per run of a beneficiary's rows within the taker's block.
      if (FImpTotal != 1 || !EhMesmoLancamento() || !EhMesmoBeneficiario()) {
        // Per entry, rows of 60 and 40 for one beneficiary give two lines; by taker they are added
        // in FValor and give one line of 100.
        ImprimirDetalhe();
        FValor = 0;
      }
    }
    // Amounts in cents: a document equal to its DMED lines shows no difference.
    if (std::llround(FDiferenca * 100) != 0) ImprimirValorTexto("Lançamento com Diferença", std::fabs(FDiferenca));
    ImprimirLinha();
    // The cursor already stands on the next group's first row, so the date compared is that
    // group's, while the one printed is the saved date of the day just closed.
    if (FImpTotal == 7 && EhNovoDia()) {
      ImprimirValorTexto("Total da DMED dia " + FormatDateTime("dd/mm/yyyy", AOldDataLctoFis), FTotalDiario);
      ImprimirLinha();
      FTotalDiario = 0;
    }
    // Groups are counted against rows, so the progress ends below the total when a group has
    // several rows.
    Rep()->CSLShowProgress(++grupos, total);
  }
  ImprimirValorTexto("Total da DMED no período", FTotal);
  ImprimirLinha();
}

void TDmedCheckSummary::LimparParams() {
  for (const char* n : kValoresLinha) RepParam(n, "");
}

void TDmedCheckSummary::ImprimirLcto(double valor) {
  TnClientDataSet* c = curDados.get();
  auto s = [c](const char* campo) { return c->FieldByName(campo)->AsString(); };
  RepParam("RChaveLctoFis", s("CHAVELCTOFISSAI"));
  RepParam("RDataLctoFis", FormatDateTime("dd/mm", c->FieldByName("DATALCTOFIS")->AsDateTime()));
  RepParam("RNumeroNF", s("NUMERONF") + " - " + s("NUMERONFFINAL"));
  RepParam("REspecieNF", s("ESPECIENF"));
  RepParam("RSerieNF", s("SERIENF"));
  // The same value goes to two parameters because the sections differ: section 10 shows
  // RNomePessoa and RCPF, section 16 has separate taker and beneficiary columns.
  for (const char* n : {"RNomePessoa", "RNomePessoaTom"}) RepParam(n, s("TOMADOR"));
  for (const char* n : {"RCPFToma", "RCPF"}) RepParam(n, s("INSCRFEDTOMAD"));
  RepParam("RValor", Valor(valor));
  RepPrintSection(FBandaDetalhe);
  LimparParams();
}

void TDmedCheckSummary::ImprimirDetalhe() {
  for (const char* n : {"RNomePessoa", "RNomePessoaBen"}) RepParam(n, FNomePessoa);
  for (const char* n : {"RCPFBen", "RCPF"}) RepParam(n, FCPFBen);
  // Zero stands for no birth date; the column then stays blank.
  if (FDataNascimento.Value != 0) RepParam("RDataNasc", FormatDateTime("dd/mm/yyyy", FDataNascimento));
  RepParam("RValor", Valor(FValor));
  RepPrintSection(FBandaDetalhe);
  LimparParams();
}

void TDmedCheckSummary::ImprimirValorTexto(const String& texto, double valor) {
  RepParam("RTexto", texto);
  RepParam("RValor", Valor(valor));
  RepPrintSection(kTexto);
}

void TDmedCheckSummary::ImprimirLinha() {
  if (!Rep()->CanPrintSection(kLinha)) return;
  RepPrintSection(kLinha);
  // Ends the page when the pair of the detail section and 2 no longer fits, so the next group
  // starts on a new page.
  if (!Rep()->CanPrintSection({{FBandaDetalhe, 2}})) Rep()->SetCSLIsPageEnd(true);
}

void TDmedCheckSummary::ImprimirTitulo() {
  if (FGrafico) ImprimirLinha();
  RepPrintSection(FBandaTitulo);
  ImprimirLinha();
}

void TDmedCheckSummary::DoAfterSection(TObject* Sender, int Section) {
  TListing::DoAfterSection(Sender, Section);
  // The titles follow section 1 wherever it is printed. ImprimirTitulo prints other sections only,
  // so it does not set itself off again.
  if (Section == 1) ImprimirTitulo();
}

void TDmedCheckSummary::DoBeforeSection(TObject*, int Section) {
  if (!FGrafico) return;
  // QuebrarPagina itself prints these two sections; checking them here would call it again from
  // within its own filling.
  if (Section != kLinha && Section != kVazia) VerificarQuebra(Section);
  // Detail, text and empty rows share FCorZebra, which lets the stripes continue from one kind of
  // row to the next.
  if (Section == kTexto || Section == kVazia || Section == FBandaDetalhe)
    Nrwutilapp::ZebrarSection(Rep(), Section, FCorZebra, true);
}

void TDmedCheckSummary::VerificarQuebra(int section) {
  if (!Rep()->CanPrintSection({{section, 2}}) && !Continuous()) QuebrarPagina();
}

void TDmedCheckSummary::QuebrarPagina() {
  // The graphic model fills the page's end with empty rows that go on alternating the stripes.
  if (FGrafico) {
    while (Rep()->CanPrintSection({{kVazia, 2}})) RepPrintSection(kVazia);
    if (Rep()->CanPrintSection(kLinha)) RepPrintSection(kLinha);
  }
  // Set last, since the empty rows and the closing rule belong to the page being ended.
  Rep()->SetCSLIsPageEnd(true);
}

void TDmedCheckSummary::ImprimirPeriodoSemMov() {
  TnpqLabel* texto = Rep()->LabelByName("etiTexto");
  // Draws a diagonal of asterisks by indenting: 3 spaces on the first row, 72 on the
  // twenty-fourth. The second loop carries it on below the title.
  for (int i = 1; i <= 24; ++i) {
    RepParam("RTexto", String(size_t(3 * i), ' ') + "**");
    RepPrintSection(kSemMovimento);
  }
  texto->SetAlignment(taCenter);
  const String titulo = "P E R Í O D O    S E M    M O V I M E N T O";
  RepParam("RTexto", titulo);
  int largura = 0;  // in characters, not bytes
  // Skips UTF-8 continuation bytes, so the accented letter counts once. The title is 43 characters
  // wide, and the first row after it is indented by 3 * (1 + 43 + 15) = 177 spaces.
  for (unsigned char ch : titulo) largura += (ch & 0xC0) != 0x80;
  RepPrintSection(kSemMovimento);
  // The rows below are placed by their leading spaces, which needs left alignment again.
  texto->SetAlignment(taLeftJustify);
  texto->Font().Style = 0;
  texto->Font().Size = 8;
  for (int i = 1; i <= 24; ++i) {
    RepParam("RTexto", String(size_t(3 * (i + largura + 15)), ' ') + "**");
    // Rows that no longer fit are dropped instead of running on to another page.
    if (Rep()->CanPrintSection(kSemMovimento)) RepPrintSection(kSemMovimento);
  }
  if (FGrafico && Rep()->CanPrintSection(kLinha)) QuebrarPagina();
}

FISREP_REPORT_CLASS(TDmedCheckSummary)
