// The accounting conferences' origin keys, marks and company totals.
#include "reports/conference/common/Postings.h"

#include "host/data/ClientDataSet.h"
#include "host/data/DMClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/NutilHist.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/conference/common/Conference.h"

namespace conference {

// Normalises a run of digits by dropping leading zeros, "0012" becoming "12". Blank text, any
// other character or more than 18 digits gives "0" instead of an exception.
String LerNumero(const String& text) {
  const String t = Trim(text);
  int64_t n = 0;
  if (t.empty() || t.find_first_not_of("0123456789") != String::npos || t.size() > 18 || !TryStrToInt64(t, n))
    return "0";
  return IntToStr(n);
}

namespace {

// Characters from..to (1-based, inclusive), as many as the text has.
String Caracteres(const String& s, size_t from, size_t to) {
  // A start beyond the text gives an empty string and an end beyond it is clipped, so short keys
  // can be cut without checks by the caller: characters 3 to 9 of "AB123" are "123".
  if (from > s.size() || to < from) return "";
  return s.substr(from - 1, std::min(to, s.size()) - from + 1);
}

}  // namespace

// Splits an origin key by fixed positions. For "01000123450007" the type is "01" and the number is
// 7, from the last four characters. With conferencia the document is what lies between them,
// 12345; without it the document runs to the end of the key, 123450007.
OrigemDecodificada DecodificarOrigem(const String& chave, bool conferencia) {
  OrigemDecodificada o;
  const bool mov = chave.rfind("MOV", 0) == 0;
  o.Tipo = mov ? Caracteres(chave, 4, 5) : Caracteres(chave, 1, 2);
  // A key shorter than four characters is read whole, since substr could not start four from its
  // end.
  o.Numero = LerNumero(chave.size() >= 4 ? chave.substr(chave.size() - 4) : chave);
  const String tipo = AnsiUpperCase(o.Tipo);
  // Tested first, so a MOV key has no document even when its type is DP or DR. The other two types
  // carry the document and a two-character suffix at their own positions, whatever conferencia
  // says.
  if (mov)
    o.Documento = "";
  else if (tipo.find("DP") != String::npos)
    o.Documento = LerNumero(Caracteres(chave, 9, 18)) + "-" + Caracteres(chave, 19, 20);
  else if (tipo.find("DR") != String::npos)
    o.Documento = LerNumero(Caracteres(chave, 3, 12)) + "-" + Caracteres(chave, 13, 14);
  else if (conferencia)
    o.Documento = LerNumero(chave.size() > 6 ? Caracteres(chave, 3, chave.size() - 4) : "");
  else
    o.Documento = LerNumero(Caracteres(chave, 3, chave.size()));
  return o;
}

// The tax type is read from characters 4 and 5 of the key, where DecodificarOrigem finds the type
// of a MOV key. Anything but digits there becomes 0 and so an empty caption. For 13 the caller
// supplies the wording, and 34 has a caption only when lalur is set.
String GetDescrImposto(const String& chave, const String& substTrib, bool lalur) {
  const int tipo = StrToIntDef(LerNumero(Caracteres(chave, 4, 5)), 0);
  switch (tipo) {
    case 1:
    case 2:
    case 10:
    case 11:
      return DescricaoImposto(tipo);
    case 13:
      return substTrib;
    case 30:
      return "SIMPLES Fed";
    case 32:
      return "Lucro Real";
    case 33:
      return "Super SIMPLES";
    case 34:
      return lalur ? "LALUR" : "";
    case 39:
      return "LP(PIS/COFINS)";
    case 40:
      return "LP(IRPJ/CSLL)";
    default:
      return "";
  }
}

// In conference mode the number itself is shown and existe is ignored.
String MarcaExistencia(bool conferencia, const String& numero, bool existe) {
  if (conferencia) return numero;
  return existe ? "Sim" : "Não";
}

// A posting with both sides counts as one line but enters both sums. Rounding after each addition
// keeps binary fractions from building up over many lines. Impresso is what later lets Executar
// print the company's totals.
void TotaisEmpresa::Somar(bool debito, bool credito, double valor, bool informar) {
  ++Linhas;
  if (debito) {
    ++Debitos;
    ValorDeb = Nutil::RoundValor(ValorDeb + valor);
  }
  if (credito) {
    ++Creditos;
    ValorCred = Nutil::RoundValor(ValorCred + valor);
  }
  if (informar) ++Informar;
  Impresso = true;
}

void ImprimirTotaisEmpresa(TnrwBaseDll& report, const TotaisEmpresa& t, int empresa, const String& nome,
                           bool withMarked) {
  // R1 serves twice: the title must be printed by sections 10 and 11 before the line count
  // replaces it for section 12.
  report.RepParam("R1", "Total da Empresa: " + FormatFloat("0000", empresa) + " " + nome);
  report.RepPrintSection(10);
  report.RepPrintSection(11);
  report.RepParam("R1", t.Linhas);
  report.RepParam("R2", t.Debitos);
  report.RepParam("R3", t.Creditos);
  report.RepParam("R5", FormatFloat("#,##0.00", t.ValorDeb));
  report.RepParam("R6", FormatFloat("#,##0.00", t.ValorCred));
  if (withMarked) {
    report.RepParam("R4", t.Informar);
    // The balance is debits less credits, so it is negative when the credits are larger.
    report.RepParam("R7", FormatFloat("#,##0.00", Nutil::RoundValor(t.ValorDeb - t.ValorCred)));
  }
  report.RepPrintSection(12);
}

TPostingCheck::TPostingCheck(TnrwReport* rep) : TListing(rep) {}

TPostingCheck::~TPostingCheck() = default;

void TPostingCheck::ReleaseRun() {
  if (FDM) {
    // The pointer leaves FDM before the module is destroyed, so the smart pointer cannot delete it
    // a second time.
    TnDMPowerParam* m = FDM.release();
    Xorbfuncoes_u::DestruirDMDefinitivo(m);
  }
  FPlano.clear();
  FHistorico.reset();
}

// Equal dates are accepted as a period of one day. Only the number 1 turns the conference on;
// blank or unreadable text counts as off, and the raw text is kept beside the flag.
void TPostingCheck::LerDatas() {
  FDataInicial = DataObrigatoria(RepParam("pDataInicial"), "Data inicial inválida.");
  FDataFinal = DataObrigatoria(RepParam("pDataFinal"), "Data final inválida.");
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser anteior a data final.");
  FTextoConferencia = RepParam("pConferencia");
  FConferencia = StrToIntDef(Trim(FTextoConferencia), 0) == 1;
}

// Walks the establishments, looking one row ahead to close each company with its totals. FTotais
// gathers what the establishments of one company print and is emptied when that company closes.
void TPostingCheck::Executar(const String& gerador, bool withMarked) {
  EndOfRun end{*this};
  CreateHeader({13, 13}, false, 14);
  FTotais = {};
  // The generator must exist before PrepararGerador and ImprimirEstab run, as ParametrosEstab
  // writes straight into its parameters.
  FDM.reset(TnDMPowerParam::Criar(gerador));
  PrepararGerador();
  TnClientDataSet* main = DataSet();
  const int total = main->RecordCount();
  // -1 differs from the code of a real company, so the first row loads its plan of accounts.
  int feitos = 0, ultimaEmpresa = -1;
  for (main->First(); !main->Eof();) {
    FCodigoEmpresa = main->FieldByName("CODIGOEMPRESA")->AsInteger();
    FCodigoEstab = main->FieldByName("CODIGOESTAB")->AsInteger();
    FNomeEstab = main->FieldByName("NOMEESTAB")->AsString();
    // Copied before the cursor moves, because the totals print when it already stands on the next
    // company.
    const String nomeEmpresa = main->FieldByName("NOMEEMPRESA")->AsString();
    // The plan is read once per company and replaced as a whole, so DescrConta cannot find an
    // account of the company before.
    if (FCodigoEmpresa != ultimaEmpresa) {
      std::unique_ptr<TnClientDataSet> c(
          Nutildb::ExecutarSQL("select CONTACTB, DESCRCONTA from PLANOESPEC where CODIGOEMPRESA = :CodigoEmpresa",
                               VarArrayOf({FCodigoEmpresa})));
      FPlano.clear();
      for (c->First(); !c->Eof(); c->Next())
        FPlano[static_cast<int64_t>(c->Fields(0)->AsFloat())] = c->Fields(1)->AsString();
    }
    ultimaEmpresa = FCodigoEmpresa;
    FCabecalho->SetCodigoEstab(IntToStr(FCodigoEstab));
    FCabecalho->Executar(FCodigoEmpresa);
    ImprimirEstab();
    // Stopping here leaves the company without its totals block.
    if (Rep()->CSLShowProgress(++feitos, total)) return;
    main->Next();
    // The end is tested first, so no field is read when there is no next row.
    const bool outra = main->Eof() || main->FieldByName("CODIGOEMPRESA")->AsInteger() != FCodigoEmpresa;
    // A company whose establishments added no line gets neither a totals block nor a page break.
    if (FTotais.Impresso && outra) {
      ImprimirTotaisEmpresa(*this, FTotais, FCodigoEmpresa, nomeEmpresa, withMarked);
      // The header moves to the next company before the page break, so the new page does not open
      // under the old name.
      if (!main->Eof()) FCabecalho->Executar(main->FieldByName("CODIGOEMPRESA")->AsInteger());
      if (!Continuous()) Rep()->SetCSLIsPageEnd(true);
      Rep()->SetPageNo(0);
      FTotais = {};
    }
  }
}

// Valid only while FDM holds the generator, that is, between its creation in Executar and
// ReleaseRun.
void TPostingCheck::ParametrosEstab() {
  FDM->Params()->Param("pCodigoEmpresa")->SetAsString(IntToStr(FCodigoEmpresa));
  FDM->Params()->Param("pCodigoEstab")->SetAsString(IntToStr(FCodigoEstab));
}

namespace {

// What every run of a generator is given: the period, recording off, the report's conference text.
TnpqPowerParam* ParametrosComuns(TnDMPowerParam& gerador, TDateTime inicial, TDateTime final,
                                 const String& conferencia) {
  auto* p = gerador.Params();
  p->Param("pDataInicial")->SetAsDate(inicial);
  p->Param("pDataFinal")->SetAsDate(final);
  p->Param("pIndividual")->SetAsString("0");
  p->Param("pGravarLctoCtb")->SetAsString("0");
  p->Param("pConferencia")->SetAsString(conferencia);
  return p;
}

}  // namespace

void ParametrosMovimento(const TnrwBaseDll& report, TnDMPowerParam& gerador, TDateTime inicial, TDateTime final,
                         const String& conferencia) {
  auto* p = ParametrosComuns(gerador, inicial, final, conferencia);
  const String opcoes = AnsiUpperCase(report.RepParam("pContabilizar"));
  const char* const origens[][2] = {
      {"1", "pEntrada"}, {"2", "pEntradaRet"}, {"3", "pSaida"}, {"4", "pDuplicataEnt"}, {"5", "pDuplicataSai"}};
  // The digits are looked for anywhere in the text, so "1;3" and "13" both turn on pEntrada and
  // pSaida. The others are set to 0 outright, so nothing stays on from an earlier run.
  for (const auto& o : origens) p->Param(o[1])->SetAsInteger(opcoes.find(o[0]) != String::npos ? 1 : 0);
}

// Prints the cost centre rows of one posting, matched by company, origin key and sequence. Each
// row is a debit when its nature is 1 and a credit otherwise, and shows the posting's account on
// that side alone. The filter stays on ger afterwards.
void TPostingCheck::ImprimirCentrosCusto(TnClientDataSet* ger, TnClientDataSet* postings,
                                         const std::function<void()>& entry) {
  // Filtering is off while the text changes, so the new condition takes effect once, when it is
  // complete.
  ger->SetFiltered(false);
  ger->SetFilter(
      "CODIGOEMPRESA = " + Nutil::ValorParaFiltro(Variant(FCodigoEmpresa), ftInteger) +
      " and CHAVEORIGEM = " + Nutil::ValorParaFiltro(postings->FieldByName("CHAVEORIGEM")->AsVariant(), ftString) +
      " and SEQ = " + Nutil::ValorParaFiltro(postings->FieldByName("SEQ")->AsVariant(), ftInteger));
  ger->SetFiltered(true);
  const TField* deb = postings->FieldByName("CONTACTBDEB");
  const TField* cred = postings->FieldByName("CONTACTBCRED");
  // A null or zero account prints blank, and the plain "0" format keeps long codes free of
  // separators and exponents.
  auto conta = [](const TField* f) { return f->AsFloat() != 0 ? FormatFloat("0", f->AsFloat()) : String(); };
  for (ger->First(); !ger->Eof(); ger->Next()) {
    const double valor = ger->FieldByName("VALORLCTOGER")->AsFloat();
    const bool debito = ger->FieldByName("NATURLCTOCTB")->AsInteger() == 1;
    RepParam("R5", debito ? conta(deb) : String());
    RepParam("R10", debito ? DescrConta(deb) : String());
    RepParam("R6", debito ? String() : conta(cred));
    RepParam("R11", debito ? String() : DescrConta(cred));
    RepParam("R4", ger->FieldByName("CODIGOCENTROCUSTO")->AsString());
    RepParam("R7", FormatFloat("#,##0.00", valor));
    // The optional callback runs after the values are set and before the section prints, so it can
    // still add to them or replace them.
    if (entry) entry();
    RepPrintSection(8);
    // Each cost centre row counts as a line of its own in the company totals, with its own amount
    // and not that of the whole posting.
    FTotais.Somar(debito, !debito, valor, false);
  }
}

// The switches that ParametrosImposto turns off before a run; a new one must be added here, or it
// would keep its value from the run before.
const char* const kOpcoesImposto[10] = {"pContabilizarICMS",
                                        "pContabilizarISS",
                                        "pContabilizarIPI",
                                        "pContabilizarFunRural",
                                        "pContabilizarLucroPresumidoPISCOFINS",
                                        "pContabilizarSIMPLES",
                                        "pContabilizarLucroPresumidoIRPJCSLL",
                                        "pContabilizarLucroRealPISCOFINS",
                                        "pContabilizarSSIMPLES",
                                        "pContabilizarLucroRealIRPJCSLL"};

void ParametrosImposto(TnDMPowerParam& gerador, TDateTime inicial, TDateTime final, const String& conferencia,
                       int empresa, int estab, const String& opcao) {
  auto* p = ParametrosComuns(gerador, inicial, final, conferencia);
  p->Param("pCodigoEmpresa")->SetAsString(IntToStr(empresa));
  p->Param("pCodigoEstab")->SetAsString(IntToStr(estab));
  // All the switches go off first, so a generator run for one tax after another does not still
  // record the previous one. An empty opcao leaves them all off.
  for (const char* o : kOpcoesImposto) p->Param(o)->SetAsString("0");
  if (!opcao.empty()) p->Param(opcao)->SetAsString("1");
}

// Here pContabilizar is a list separated by semicolons, unlike the digits that ParametrosMovimento
// looks for; spaces around each entry are dropped.
std::vector<String> OpcoesImposto(const TnrwBaseDll& report) {
  std::vector<String> out;
  for (const String& o : Nutil::StrToStrArray(Trim(report.RepParam("pContabilizar")), ";")) out.push_back(Trim(o));
  return out;
}

ExistenciaLcto::ExistenciaLcto(String sql, String index) : FSql(std::move(sql)), FIndex(std::move(index)) {}

ExistenciaLcto::~ExistenciaLcto() = default;

// The cursor is read again only when the company or the origin key changes. The dates are not
// compared, so one instance must be used with a single period. The values must follow the field
// order of FIndex, which FindKey searches.
bool ExistenciaLcto::Existe(int empresa, TDateTime inicial, TDateTime final, const String& chave,
                            const std::vector<Variant>& valores) {
  if (!FCursor || empresa != FEmpresa || chave != FChave) {
    FEmpresa = empresa;
    FChave = chave;
    listings::OpenOrRefresh(FCursor, FSql, VarArrayOf({empresa, inicial, final, chave}), FIndex);
  }
  return FCursor->FindKey(valores);
}

String TPostingCheck::Ordem() const {
  // Blank or unreadable text means 2, by date and then origin; a number other than 1 or 2 gives no
  // order at all.
  const int ordem = StrToIntDef(Trim(RepParam("pOrdenacao")), 2);
  return ordem == 1 ? "CHAVEORIGEM;DATALCTOCTB" : ordem == 2 ? "DATALCTOCTB;CHAVEORIGEM" : "";
}

TnClientDataSet* TPostingCheck::Lancamentos(const String& modulo, bool ordenar) {
  TnClientDataSet* c = Nutildb::PrepararDM(modulo, "", false, true, "")->DataSet();
  // A filter left by an earlier use would hide postings, so it is removed before the data set is
  // handed over. The order is touched only when asked for.
  c->SetFiltered(false);
  c->SetFilter("");
  if (ordenar) c->SetIndexFieldNames(Ordem());
  return c;
}

String TPostingCheck::DescrConta(const TField* conta) const {
  if (conta->IsNull()) return "";
  // The same conversion as when the plan was loaded, so both sides give the same key. An account
  // missing from the plan has an empty description.
  const auto it = FPlano.find(static_cast<int64_t>(conta->AsFloat()));
  return it == FPlano.end() ? String() : it->second;
}

String TPostingCheck::Historico(const TField* codigo, const String& complemento) {
  // The texts are loaded at the first call and kept until ReleaseRun, so a run that prints none
  // does not query them.
  if (!FHistorico) {
    FHistorico = std::make_unique<std::map<int, String>>();
    std::unique_ptr<TnClientDataSet> h(
        Nutildb::ExecutarSQL("select CODIGOHISTCTB, DESCRHISTCTB from HISTORICOCTB", Null));
    for (h->First(); !h->Eof(); h->Next()) (*FHistorico)[h->Fields(0)->AsInteger()] = h->Fields(1)->AsString();
  }
  if (codigo->IsNull()) return complemento;
  const auto it = FHistorico->find(codigo->AsInteger());
  // A null or unknown code leaves the complement as the whole text; otherwise MontarHist joins it
  // to the standard one.
  return it == FHistorico->end() ? complemento : Nutil::MontarHist(it->second, complemento);
}

}  // namespace conference
