// The fiscal-printer exit lists: a walk over the main data set that looks one row ahead to close a group; the rate
// lines of an establishment's period read once and ranged per document; the group totals kept per rate in rate
// order.
#include "reports/conference/common/EcfCheckList.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/conference/common/Conference.h"

namespace conference {

namespace {

constexpr int kDocumento = 9, kAliquota = 10, kTitulosTotal = 13, kSeparador = 14, kTitulosDocumento = 16,
              kTitulosAliquota = 17;

String Valor(double v) { return FormatFloat("#,##0.00", v); }

// ImprimirLinha blanks all of these before it fills a line, so a side without a rate does not
// repeat the values of the line before.
const char* const kValoresAliquota[] = {"pBaseiss",  "pAliqiss",   "pValoriss",  "pBasecalculoicms",
                                        "pAliqicms", "pValoricms", "pDescrTotal"};

// Establishment 1 is taken as the head office. The left join keeps its row when it has no street
// type.
const char* const kSqlMatriz =
    "select E.TIPOINSCR, E.INSCRFEDERAL, E.INSCRESTAD, TL.DESCRTIPOLOGRAD, E.ENDERECO ENDERECOESTAB, "
    "E.NUMEROENDERECO NUMENDERESTAB, E.COMPLEMENTO COMPLENDERESTAB from ESTAB E left join TIPOLOGRADOURO TL on "
    "TL.CODIGOTIPOLOGRAD = E.CODIGOTIPOLOGRAD where E.CODIGOEMPRESA = :pCodigoEmpresa and E.CODIGOESTAB = 1";

}  // namespace

TEcfCheckList::TEcfCheckList(TnrwReport* rep, const EcfModelo& modelo) : TListing(rep), FModelo(modelo) {}

TEcfCheckList::~TEcfCheckList() = default;

void TEcfCheckList::ReleaseRun() {
  curDadosEmpresa.reset();
  curICMS.reset();
  curISS.reset();
}

// An empty data set returns before the parameters are read, so bad dates or a bad grouping raise
// nothing when there is nothing to list.
void TEcfCheckList::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  if (main->IsEmpty()) return;
  const String ordem = Trim(RepParam("oStep_1"));
  // Only a whole number chooses the grouping.
  if (ordem.empty() || ordem.find_first_not_of("0123456789") != String::npos || ordem.size() > 9)
    throw Exception("Parâmetro oStep_1: '" + EchoText(ordem) + "' is not a valid integer value");
  // 1 groups by date and any other number by printer. The limit of nine digits above keeps
  // StrToInt within its range.
  FOrdem = StrToInt(ordem);
  FDataInicial = DataObrigatoria(RepParam("pDataInicial"), "Data inicial inválida.");
  FDataFinal = DataObrigatoria(RepParam("pDataFinal"), "Data final inválida.");
  CreateHeader({8, 8});
  // The handler must be bound before the first section prints, because it fills the head office
  // values that the page header shows.
  Rep()->OnBeforeSection.Bind(this, &TEcfCheckList::DoBeforeSection);
  EndOfRun fim{*this};
  Imprimir();
}

// Each pass prints one row, saves its group fields, moves to the next row and compares the two.
// The group totals therefore print with the cursor already past the group and rely on the saved
// fields, not on the data set.
void TEcfCheckList::Imprimir() {
  TnClientDataSet* main = DataSet();
  const int total = main->RecordCount();
  FTotaisBase.assign(FModelo.Totais.size(), 0.0);
  FOldCodigoEmpresa.clear();
  FEmpresaMatriz = -1;
  // Clearing this key makes the first row load the rate cursors for the dates of this run, even if
  // its establishment is the one read last.
  FEstabAliquotas.clear();
  int feitos = 0;
  while (!main->Eof()) {
    const int empresa = main->FieldByName("CODIGOEMPRESA")->AsInteger();
    const int estab = main->FieldByName("CODIGOESTAB")->AsInteger();
    // The header and the rate lines change with the establishment, not with every document.
    if (feitos == 0 || empresa != FCodigoEmpresa || estab != FCodigoEstab) {
      FCodigoEmpresa = empresa;
      FCodigoEstab = estab;
      // The establishment is set before Executar, which is called with the company alone.
      FCabecalho->SetCodigoEstab(IntToStr(FCodigoEstab));
      FCabecalho->Executar(FCodigoEmpresa);
      CarregarAliquotas();
    }
    if (FModelo.Reducao) {
      SalvarLinha();
      SomarDocumento();
      // A row starts on a new page when three of the break section no longer fit, so its amounts
      // and rate titles are not parted from it.
      if (!Rep()->CanPrintSection({{FModelo.SecaoQuebra, 3}})) Rep()->SetCSLIsPageEnd(true);
      ValoresDocumento();
      for (int s : {kDocumento, 19, 20, kTitulosAliquota}) RepPrintSection(s);
      ImprimirAliquotas();
    } else {
      ImprimirDocumento();
      SomarDocumento();
      ImprimirAliquotas();
      SalvarLinha();
    }
    // A true result stops the run at once, leaving the open group without its totals.
    if (Rep()->CSLShowProgress(++feitos, total)) return;
    main->Next();
    // The totals come before the page change below, so the last group of a company closes before
    // the next company's page begins.
    if (FimDoGrupo()) ImprimirTotais();
    if (!main->Eof() && main->FieldByName("CODIGOEMPRESA")->AsString() != FOldCodigoEmpresa) {
      // Each company's pages are numbered from 1.
      Rep()->SetCSLIsPageEnd(true);
      // Zero here makes the next page come out as number 1.
      Rep()->SetPageNo(0);
    }
  }
}

// Keeps what FimDoGrupo and ImprimirTotais need once the cursor has moved on. It must run before
// main->Next(), and the values are held as text because they are compared and printed that way.
void TEcfCheckList::SalvarLinha() {
  TnClientDataSet* main = DataSet();
  FOldCodigoEmpresa = main->FieldByName("CODIGOEMPRESA")->AsString();
  FOldCodEstab = main->FieldByName("CODIGOESTAB")->AsString();
  FOldDataLctoFis = main->FieldByName("DATALCTOFIS")->AsString();
  FOldCodImpFiscal = main->FieldByName("CODIGOIMPRESSORAFISCAL")->AsString();
  FOldNomeImpFiscal = main->FieldByName("DESCRIMPRESSORAFISCAL")->AsString();
}

// D1 and T1 come from the same entry of FModelo.Totais, so changing the order of that list moves
// the document amounts and the group amounts together.
void TEcfCheckList::ValoresDocumento() {
  TnClientDataSet* main = DataSet();
  for (size_t i = 0; i < FModelo.Totais.size(); ++i)
    RepParam("D" + IntToStr(int(i + 1)), Valor(main->FieldByName(FModelo.Totais[i])->AsFloat()));
}

void TEcfCheckList::ImprimirDocumento() {
  // The exit's surcharge and other IPI, empty where it has none.
  TnClientDataSet* main = DataSet();
  ValoresDocumento();
  // A null leaves the value blank, while a stored zero prints as 0,00.
  for (const char* n : {"ACRESCIMOFINANCEIRO", "OUTRASIPI"}) {
    const TField* f = main->FieldByName(n);
    RepParam(String(n) == "OUTRASIPI" ? "pOutrasIpi" : "pAcrescimofinanceiro",
             f->IsNull() ? String() : Valor(f->AsFloat()));
  }
  RepPrintSection(kDocumento);
}

void TEcfCheckList::SomarDocumento() {
  TnClientDataSet* main = DataSet();
  for (size_t i = 0; i < FModelo.Totais.size(); ++i) FTotaisBase[i] += main->FieldByName(FModelo.Totais[i])->AsFloat();
  FGrupoComDocumento = true;
}

// The key "company/establishment" spares a new query while the rows stay within one establishment.
// It leaves the period out, which works because the dates are fixed for the run and Imprimir
// clears the key.
void TEcfCheckList::CarregarAliquotas() {
  // The rate lines of the establishment's period, read once for all its documents.
  const String estab = IntToStr(FCodigoEmpresa) + "/" + IntToStr(FCodigoEstab);
  if (estab == FEstabAliquotas) return;
  FEstabAliquotas = estab;
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal});
  // ImprimirAliquotas ranges on CHAVE, so it must lead the index; ALIQ after it puts the rates of
  // a document in ascending order.
  listings::OpenOrRefresh(curICMS, FModelo.SqlIcms, valores, "CHAVE;ALIQ");
  listings::OpenOrRefresh(curISS, FModelo.SqlIss, valores, "CHAVE;ALIQ");
}

// Either pointer may be null, and that side of the line stays blank. The rate is the map key and
// the base and tax are its value, so document lines and group totals print through the same code.
void TEcfCheckList::ImprimirLinha(const Totais::value_type* iss, const Totais::value_type* icms) {
  for (const char* n : kValoresAliquota) RepParam(n, "");
  if (iss) {
    RepParam("pBaseiss", Valor(iss->second.Base));
    RepParam("pAliqiss", Valor(iss->first));
    RepParam("pValoriss", Valor(iss->second.Valor));
  }
  if (icms) {
    RepParam("pBasecalculoicms", Valor(icms->second.Base));
    RepParam("pAliqicms", Valor(icms->first));
    RepParam("pValoricms", Valor(icms->second.Valor));
  }
  RepPrintSection(kAliquota);
}

// Prints the rate lines of the current document and adds them to the group totals in the same
// pass. It must run once per document: a second call would count the rates twice.
void TEcfCheckList::ImprimirAliquotas() {
  const Variant chave = DataSet()->FieldByName(FModelo.Chave)->AsVariant();
  TnClientDataSet* icms = curICMS.get();
  TnClientDataSet* iss = curISS.get();
  icms->SetRange({chave}, {chave});
  iss->SetRange({chave}, {chave});
  auto linha = [](TnClientDataSet* c, Totais& totais) {
    const Totais::value_type out{c->FieldByName("ALIQ")->AsFloat(),
                                 {c->FieldByName("BASE")->AsFloat(), c->FieldByName("VALOR")->AsFloat()}};
    // The first use of a rate creates a zeroed entry and later ones add to it: 18 with 80 and
    // 14.40, then 18 with 40 and 7.20, gives 120 and 21.60. Rates are matched by exact value.
    Aliquota& t = totais[out.first];
    t.Base += out.second.Base;
    t.Valor += out.second.Valor;
    return out;
  };
  // Line i shows the i-th ISSQN rate beside the i-th ICMS rate.
  for (icms->First(), iss->First(); !icms->Eof() || !iss->Eof(); icms->Next(), iss->Next()) {
    // The loop runs until both cursors are at their end, so the shorter side prints blank on the
    // remaining lines.
    const bool comIss = !iss->Eof(), comIcms = !icms->Eof();
    const Totais::value_type a = comIss ? linha(iss, FTotaisISS) : Totais::value_type{};
    const Totais::value_type b = comIcms ? linha(icms, FTotaisICMS) : Totais::value_type{};
    ImprimirLinha(comIss ? &a : nullptr, comIcms ? &b : nullptr);
  }
  // The cursors serve all the documents of the establishment, so the range of this one is lifted
  // before they are used again.
  icms->CancelRange();
  iss->CancelRange();
}

// Called after main->Next(), so the cursor stands on the following row and the FOld fields hold
// the printed one. The end of the data closes the last group, and a new company or establishment
// closes a group even when the date or printer is the same.
bool TEcfCheckList::FimDoGrupo() const {
  TnClientDataSet* main = DataSet();
  if (main->Eof()) return true;
  if (main->FieldByName("CODIGOEMPRESA")->AsString() != FOldCodigoEmpresa ||
      main->FieldByName("CODIGOESTAB")->AsString() != FOldCodEstab)
    return true;
  return FOrdem == 1 ? main->FieldByName("DATALCTOFIS")->AsString() != FOldDataLctoFis
                     : main->FieldByName("CODIGOIMPRESSORAFISCAL")->AsString() != FOldCodImpFiscal;
}

void TEcfCheckList::ImprimirTotais() {
  if (!Rep()->CanPrintSection({{FModelo.SecaoQuebra, 3}})) Rep()->SetCSLIsPageEnd(true);
  // A printer code of "1" shows as 001; one that is not a number shows as 000, followed by the
  // saved name.
  RepParam("pDescrTotal",
           FOrdem == 1 ? "Total em " + FOldDataLctoFis
                       : "Total da Impressora Fiscal: " + FormatFloat("000", StrToIntDef(Trim(FOldCodImpFiscal), 0)) +
                             " " + FOldNomeImpFiscal);
  // The title must print before any rate line, because ImprimirLinha blanks pDescrTotal.
  for (int s : {kSeparador, kTitulosTotal, kTitulosDocumento}) RepPrintSection(s);
  if (FGrupoComDocumento) {
    for (size_t i = 0; i < FTotaisBase.size(); ++i) RepParam("T" + IntToStr(int(i + 1)), Valor(FTotaisBase[i]));
    for (int s : FModelo.SecoesTotais) RepPrintSection(s);
  }
  if (!FTotaisICMS.empty() || !FTotaisISS.empty()) RepPrintSection(kTitulosAliquota);
  auto icms = FTotaisICMS.begin();
  auto iss = FTotaisISS.begin();
  // The i-th ISSQN rate stands beside the i-th ICMS rate, both ascending, without any match
  // between them: 5 may share a line with 18. The longer list goes on alone.
  while (icms != FTotaisICMS.end() || iss != FTotaisISS.end()) {
    ImprimirLinha(iss != FTotaisISS.end() ? &*iss : nullptr, icms != FTotaisICMS.end() ? &*icms : nullptr);
    if (icms != FTotaisICMS.end()) ++icms;
    if (iss != FTotaisISS.end()) ++iss;
  }
  RepPrintSection(kSeparador);
  // The sums are cleared only after printing, so the next group starts from zero.
  FTotaisBase.assign(FModelo.Totais.size(), 0.0);
  FGrupoComDocumento = false;
  FTotaisICMS.clear();
  FTotaisISS.clear();
}

// Section 1 is the page header, so the column titles follow it on each page, after the base class
// has done its own work.
void TEcfCheckList::DoAfterSection(TObject* Sender, int Section) {
  TListing::DoAfterSection(Sender, Section);
  if (Section == 1)
    for (int s : FModelo.SecoesTitulos) RepPrintSection(s);
}

// Runs before the header prints, so the values are in place when section 1 reads them. At the end
// of the data there is no row to name a company, and the values already loaded stay.
void TEcfCheckList::DoBeforeSection(TObject*, int Section) {
  // The head office of the company the page lists, loaded once per company.
  if (Section != 1 || DataSet()->Eof()) return;
  const int empresa = DataSet()->FieldByName("CODIGOEMPRESA")->AsInteger();
  if (empresa != FEmpresaMatriz) CarregarMatriz(empresa);
}

void TEcfCheckList::CarregarMatriz(int empresa) {
  // The company is noted before the query, so one without a head office row is not queried again
  // on each of its pages.
  FEmpresaMatriz = empresa;
  listings::OpenOrRefresh(curDadosEmpresa, kSqlMatriz, VarArrayOf({empresa}));
  // Blanked before the empty check, so a company without a head office does not show the address
  // of the one before.
  for (const char* n : {"pCNPJ", "pInscricao", "pEndereco"}) RepParam(n, "");
  TnClientDataSet* c = curDadosEmpresa.get();
  if (c->IsEmpty()) return;
  auto f = [c](const char* campo) { return c->FieldByName(campo)->AsString(); };
  const int tipo = c->FieldByName("TIPOINSCR")->AsInteger();
  RepParam("pCNPJ", Xorbfuncoes_u::FormatarInscrFederal(tipo == 1   ? 0
                                                        : tipo == 3 ? 2
                                                                    : 1,
                                                        f("INSCRFEDERAL"), empresa, true));
  // A registration of nine zeros, plain or dotted, is treated as none and leaves pInscricao blank.
  const String inscricao = f("INSCRESTAD");
  if (inscricao != "000000000" && inscricao != "000.000.000") RepParam("pInscricao", inscricao);
  RepParam("pEndereco",
           f("DESCRTIPOLOGRAD") + " " + f("ENDERECOESTAB") + " " + f("NUMENDERESTAB") + " - " + f("COMPLENDERESTAB"));
}

}  // namespace conference
