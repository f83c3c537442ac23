// The accounting integration check: one postings query built at the first establishment and re-run for each
// further one; the account totals kept per account code and printed in the order of the accounts' classification.
#include "reports/conference/AccountingIntegrationCheck/AccountingIntegrationCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutil.h"
#include "host/data/NutilHist.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/data/SQLDataSet.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/report/CabecalhoRelatorio.h"

namespace {

// Prints accounting postings grouped by the CFOP of the fiscal line they came from, with account
// totals after each group and after the establishment. ImprimirInterno checks the parameters and
// builds the filters, then ImprimirEstab walks one sorted cursor for each establishment. Somar
// adds each posting to two maps, and BlocoCFOP prints and empties one of them before it opens the
// next group. FCFOP and the cursor's position link these steps: BlocoCFOP reads the next CFOP from
// the row the cursor stands on.
constexpr int kLancamento = 8, kTexto = 10, kTitulosTotais = 11, kTotal = 12, kFimCFOP = 13, kCabecalho = 14;

// Tabela, Chave and Prefixo are joined into the SQL text as they stand, so they must stay
// constants and never take a parameter's value.
struct Origem {
  const char* Titulo;
  const char* Tabela;
  const char* Chave;
  const char* Prefixo;
  bool Documento;  // matched on the document as well as on the origin key
};

// The position is the origin code less one, so code 3 reads the third row. A new row also needs
// the upper bound in OrigemDe raised.
const Origem kOrigens[] = {{"Entradas", "LCTOFISENTCFOP", "CHAVELCTOFISENT", "ME", true},
                           {"Entradas Retidas", "LCTOFISENTRETIDO", "CHAVELCTOFISENTRETIDO", "RE", false},
                           {"Saídas", "LCTOFISSAICFOP", "CHAVELCTOFISSAI", "MS", true}};

const Origem& OrigemDe(int origem) {
  if (origem < 1 || origem > 3)
    throw Exception("Origem inválida: " + IntToStr(origem) +
                    ". Informe 1 (Entradas), 2 (Entradas Retidas) ou 3 (Saídas).");
  return kOrigens[origem - 1];
}

String Valor(double v) { return FormatFloat("#,##0.00", v); }
String ValorOuVazio(double v) { return v == 0 ? String() : Valor(v); }

}  // namespace

TAccountingIntegrationCheck::TAccountingIntegrationCheck(TnrwReport* rep) : TListing(rep) {}

TAccountingIntegrationCheck::~TAccountingIntegrationCheck() = default;

// Dropping curLCTOCTB makes the next run build its query afresh, since the origin and filters are
// part of the SQL text. The maps are cleared too because BlocoCFOP empties only totals it has
// printed.
void TAccountingIntegrationCheck::ReleaseRun() {
  curLCTOCTB.reset();
  FCurHistorico.reset();
  FCdsTotalCFOP.clear();
  FCdsTotalGeralCFOP.clear();
}

// Rebuilds the posting's origin key from the fiscal key: 1 + 10000000000 is 10000000001, the text
// from its second character is 0000000001, and the prefix makes ME0000000001. Where the origin
// also matches on the document, table code 4 becomes T4. The filters are appended straight after
// the last condition, so they must bring their own "and".
String TAccountingIntegrationCheck::SqlLancamentos(int origem, const String& filtros) {
  const Origem& o = OrigemDe(origem);
  // Held as a String because two plain character pointers cannot be joined with +.
  const String chave = o.Chave;
  // The posting's own key keeps two postings alike in every printed column apart; the distinct still drops the
  // copies of a posting that the fiscal entry's several tax lines make. The period's fiscal lines of the
  // establishment come first and each finds its postings by its origin key (the cross join keeps that order on
  // SQLite): read the other way round, every posting of the period searched the period's lines.
  String sql =
      "SELECT DISTINCT A.CHAVELCTOCTB, B.CODIGOCFOP as CFOP, A.DATALCTOCTB as DATALCTO, A.CONTACTBDEB as CODIGOCTBDEB, "
      "D.DESCRCONTA as DESCRCONTADEB, D.CLASSIFCONTA as CLASSIFCONTADEB, A.CONTACTBCRED as CODIGOCTBCRED, "
      "C.DESCRCONTA as DESCRCONTACRED, C.CLASSIFCONTA as CLASSIFCONTACRED, A.VALORLCTOCTB, A.CODIGOHISTCTB as "
      "CODIGOHISTORICO, A.COMPLHIST as COMPLEMENTOHISTORICO, B.CODIGOTABCTBFIS, B." +
      chave + " as ORIGEM from (select S.CODIGOEMPRESA, S.CODIGOCFOP, S.CODIGOTABCTBFIS, S." + chave +
      ", cast('" + o.Prefixo + "'||trim(substr(cast((S." + chave +
      " + 10000000000) as varchar(11)), 2, 11)) as varchar(25)) as CHAVE" +
      (o.Documento ? ", cast('T'||cast(S.CODIGOTABCTBFIS as varchar(6)) as varchar(10)) as DOC" : "") + " from " +
      o.Tabela +
      " S where S.CODIGOEMPRESA = :CODIGOEMPRESA and S.CODIGOESTAB = :CODIGOESTAB and S.DATALCTOFIS between "
      ":DATAINCIAL and :DATAFINAL) B cross join LCTOCTB A left join PLANOESPEC C on C.CODIGOEMPRESA = "
      "A.CODIGOEMPRESA and A.CONTACTBCRED = C.CONTACTB left join PLANOESPEC D on D.CODIGOEMPRESA = A.CODIGOEMPRESA "
      "and A.CONTACTBDEB = D.CONTACTB where A.CODIGOEMPRESA = B.CODIGOEMPRESA and A.CHAVEORIGEM = B.CHAVE" +
      (o.Documento ? " and A.NUMERODCTO = B.DOC" : "") +
      " and A.CODIGOESTAB = :CODIGOESTAB and A.DATALCTOCTB between :DATAINCIAL and :DATAFINAL" + filtros +
      " ORDER BY CFOP, D.CLASSIFCONTA, C.CLASSIFCONTA, A.CHAVELCTOCTB";
  return sql;
}

void TAccountingIntegrationCheck::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  // Equal dates pass, so a period of one day is accepted.
  if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser inferior a data final.");
  // Text that is not a number falls back to 1, but a number outside 1 to 3 is refused by OrigemDe
  // on the next line, before the header is created.
  FOrigem = StrToIntDef(Trim(RepParam("pOrigem")), 1);
  const Origem& origem = OrigemDe(FOrigem);
  // The lists reach SQL only through the host's validated conditions.
  FFiltros = Nutilinclusao::FilterInterval("CODIGOCFOP", Trim(RepParam("pCodigoCFOP")), Nutilinclusao::tiExato, true,
                                           ftString) +
             Nutilinclusao::FilterInterval("CODIGOTABCTBFIS", Trim(RepParam("pCodigoTabCtbFis")),
                                           Nutilinclusao::tiExato, true, ftString);
  RepParam("pTituloRel", origem.Titulo);
  CreateHeader({kCabecalho, kCabecalho});
  ForEachEstablishment([this] { return ImprimirEstab(); });
}

bool TAccountingIntegrationCheck::ImprimirEstab() {
  TnClientDataSet* c = nullptr;
  nDMConexao->StartTransactionRO(1);
  try {
    // The values stand in the order in which the parameter names first appear in the query; all
    // but the company are used there twice.
    const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal});
    listings::OpenOrRefresh(curLCTOCTB, SqlLancamentos(FOrigem, FFiltros), valores,
                            // The engines sort a missing account differently: the cursor's own order is the same.
                            "CFOP;CLASSIFCONTADEB;CLASSIFCONTACRED;CHAVELCTOCTB");
    c = curLCTOCTB.get();
    auto f = [c](const char* campo) { return c->FieldByName(campo); };
    // Zero means that no group is open. Without this reset the last CFOP of the establishment
    // before would make BlocoCFOP print a closing section first.
    FCFOP = 0;
    c->First();
    // Opens the first group, so the cursor must already be on its first row. With no rows this
    // prints at most an empty text line.
    BlocoCFOP(FCdsTotalCFOP);
    while (!c->Eof()) {
      // Tested before the row's values are set, because the filler line that ends a full page
      // clears them.
      if (!Rep()->CanPrintSection(kLancamento)) {
        listings::ClearValues(*this, 10);
        Rep()->SetCSLIsPageEnd(true);
        RepPrintSection(kLancamento);
      }
      // The cursor already stands on the new group's first row here, while the map still holds
      // only the group before. The call must therefore come ahead of Somar.
      if (f("CFOP")->AsInteger() != FCFOP) BlocoCFOP(FCdsTotalCFOP);
      // Read through a double, which holds whole numbers exactly up to 2^53, so a code beyond 32
      // bits survives. A null account becomes 0, which Somar ignores.
      const int64_t deb = static_cast<int64_t>(f("CODIGOCTBDEB")->AsFloat());
      const int64_t cred = static_cast<int64_t>(f("CODIGOCTBCRED")->AsFloat());
      const double valor = f("VALORLCTOCTB")->AsFloat();
      RepParam("R1", f("ORIGEM")->AsString());
      RepParam("R3", f("DATALCTO")->IsNull() ? String() : DateToStr(f("DATALCTO")->AsDateTime()));
      RepParam("R4", f("CODIGOCTBDEB")->IsNull() ? String() : IntToStr(deb));
      RepParam("R5", f("CODIGOCTBCRED")->IsNull() ? String() : IntToStr(cred));
      RepParam("R6", Valor(valor));
      RepParam("R7", Historico(f("CODIGOHISTORICO"), f("COMPLEMENTOHISTORICO")));
      RepParam("R8", f("CODIGOTABCTBFIS")->AsString());
      RepParam("R9", f("DESCRCONTADEB")->AsString());
      RepParam("R10", f("DESCRCONTACRED")->AsString());
      // Both maps are fed from the same posting; the first is emptied at each change of CFOP, the
      // second after the establishment's last group.
      for (Totais* t : {&FCdsTotalCFOP, &FCdsTotalGeralCFOP}) {
        Somar(*t, deb, f("CLASSIFCONTADEB")->AsString(), f("DESCRCONTADEB")->AsString(), valor, 0);
        Somar(*t, cred, f("CLASSIFCONTACRED")->AsString(), f("DESCRCONTACRED")->AsString(), 0, valor);
      }
      RepPrintSection(kLancamento);
      c->Next();
    }
  } catch (...) {
    // The transaction is closed on the failing path as well, and the exception then goes on to the
    // caller.
    nDMConexao->CommitRO(1);
    throw;
  }
  nDMConexao->CommitRO(1);
  // The cursor is at its end, so these two calls only print totals: first the last CFOP's, then
  // the establishment's. Neither reaches the CFOP description query, so they can follow the
  // commit.
  BlocoCFOP(FCdsTotalCFOP);
  BlocoCFOP(FCdsTotalGeralCFOP);
  return false;
}

// The first posting of an account fixes its classification and description; later ones only add
// amounts. Debits of 100 and 100 and a credit of 18 on account 40 leave 200 and 18.
void TAccountingIntegrationCheck::Somar(Totais& totais, int64_t conta, const String& classif, const String& descr,
                                        double debito, double credito) {
  if (conta == 0) return;
  auto [it, nova] = totais.try_emplace(conta);
  if (nova) {
    it->second.Classif = classif;
    it->second.Descr = descr;
  }
  it->second.Debito += debito;
  it->second.Credito += credito;
}

void TAccountingIntegrationCheck::BlocoCFOP(Totais& totais) {
  listings::ClearValues(*this, 10);
  RepParam("RTexto", "");
  if (FCFOP != 0) RepPrintSection(kFimCFOP);
  if (!totais.empty()) {
    RepPrintSection(kTitulosTotais);
    // The pointers refer to entries inside the map, so the map may be cleared only after the
    // printing loop. The stable sort leaves accounts of equal classification in the order of their
    // codes.
    std::vector<const Totais::value_type*> ordem;
    for (const auto& t : totais) ordem.push_back(&t);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const auto* a, const auto* b) { return a->second.Classif < b->second.Classif; });
    double debito = 0, credito = 0;
    for (const auto* t : ordem) {
      const Conta& c = t->second;
      RepParam("RConta", FormatFloat("##,###,##0", static_cast<double>(t->first)));
      RepParam("RClassif", c.Classif);
      RepParam("RDescr", c.Descr);
      RepParam("RValorDeb", ValorOuVazio(c.Debito));
      RepParam("RValorCred", ValorOuVazio(c.Credito));
      // A difference is shown only if both sides moved: 200 against 18 gives 182,00, while 50
      // against nothing stays blank.
      RepParam("RDif", c.Debito != 0 && c.Credito != 0 ? Valor(std::fabs(c.Debito - c.Credito)) : String());
      RepPrintSection(kTotal);
      debito += c.Debito;
      credito += c.Credito;
    }
    RepParam("RConta", "*** Total");
    RepParam("RClassif", "");
    RepParam("RDescr", "");
    RepParam("RValorDeb", Valor(std::fabs(debito)));
    RepParam("RValorCred", Valor(std::fabs(credito)));
    RepParam("RDif", Valor(std::fabs(debito - credito)));
    RepPrintSection(kTotal);
    RepParam("RTexto", String(240, '_'));
    RepPrintSection(kTexto);
    totais.clear();
  }
  TnClientDataSet* c = curLCTOCTB.get();
  // At the end there is no next group to open. The spacer is printed only where it fits, so it
  // cannot start a page by itself.
  if (!c || c->Eof()) {
    RepParam("RTexto", "");
    if (Rep()->CanPrintSection(kTexto)) RepPrintSection(kTexto);
    return;
  }
  FCFOP = c->FieldByName("CFOP")->AsInteger();
  if (FCabecalho) FCabecalho->Executar(FCodigoEmpresa);
  const Variant descr =
      nDMSQLDataSet->PegarValorCampo("CFOP", "DESCRCFOP",
                                     "CODIGOEMPRESA = " + Nutil::ValorParaSQL(Variant(FCodigoEmpresa), ftInteger) +
                                         " AND CODIGOESTAB = " + Nutil::ValorParaSQL(Variant(FCodigoEstab), ftInteger) +
                                         " AND CODIGOCFOP = " + Nutil::ValorParaSQL(Variant(FCFOP), ftInteger));
  RepParam("RTexto", "Natureza: " + Nfissfuncoes_u::FormatarCFOP(IntToStr(FCFOP)) + " - " +
                         (VarIsNull(descr) ? String() : VarToStr(descr)));
  RepPrintSection(kTexto);
}

// The history table is loaded on first use and kept for the run; FindKey depends on the index set
// here. The text "Compra cfe. NF #" with complement "10" gives "Compra cfe. NF 10". A null or
// unknown code prints the complement alone.
String TAccountingIntegrationCheck::Historico(const TField* codigo, const TField* complemento) {
  if (!FCurHistorico) {
    FCurHistorico.reset(Nutildb::ExecutarSQL("select CODIGOHISTCTB, DESCRHISTCTB from HISTORICOCTB", Null));
    FCurHistorico->SetIndexFieldNames("CODIGOHISTCTB");
  }
  if (!codigo->IsNull() && FCurHistorico->FindKey({codigo->AsVariant()}))
    return Nutil::MontarHist(FCurHistorico->FieldByName("DESCRHISTCTB")->AsString(), complemento->AsString());
  return complemento->AsString();
}

FISREP_REPORT_CLASS(TAccountingIntegrationCheck)
