// The monthly declaration of services rendered. Sound where the description was not: an exit counts its withheld
// base once per document (however many ISSQN lines it has); the range ends with the last day of the final month;
// the ISSQN due of a month is the establishment's stored item 458 dated in that month; the office code is a number
// bound as a parameter, never text pasted into the SQL.
#include "reports/declarations/MonthlyServicesRenderedDeclaration/MonthlyServicesRenderedDeclaration.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nutilissqn_u.h"
#include "host/fiscal/Nutilsimplesfederal_u.h"
#include "host/rtl/DateUtils.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Loads three result sets up front (exits, stored ISSQN totals, accountant) and then builds the
// declaration by scanning them in memory. The exits drive everything: they fix the first and last
// month, decide which months get a page, and are grouped by establishment through a change of key.
// Amounts gather first in an establishment record, which is added to the month's record when its
// line prints, and the month's record feeds the totals. The parameters must be read before the
// queries, and the date span found before the month loop.
constexpr int kLinha = 9, kTotais = 10, kRodape = 11;
constexpr int kMunicipio = 4105409;  // RAIS code of the municipality that asks for the declaration
constexpr int kISSDevido = 458;

String Valor(double v) { return FormatFloat("#,##0.00", v); }
// A null amount counts as zero, so an exit without a withheld base can be summed like the others.
double Num(TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); }

}  // namespace

TMonthlyServicesRenderedDeclaration::TMonthlyServicesRenderedDeclaration(TnrwReport* rep) : TnrwBaseDll(rep) {}

TMonthlyServicesRenderedDeclaration::~TMonthlyServicesRenderedDeclaration() = default;

void TMonthlyServicesRenderedDeclaration::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  Rep()->OnBeforeOpenDataSet.Bind(this, &TMonthlyServicesRenderedDeclaration::DoBeforeOpen);
}

// The office code must be one to nine digits. That limit keeps the largest value, 999999999,
// within an int, and signs, letters and blanks are refused before StrToInt sees them. A blank date
// stays zero, which leaves that side of the range open.
void TMonthlyServicesRenderedDeclaration::LerParametros() {
  const String escritorio = Trim(RepParam("pEscritorio"));
  bool digitos = !escritorio.empty() && escritorio.size() <= 9;
  for (char c : escritorio) digitos = digitos && c >= '0' && c <= '9';
  if (!digitos) throw Exception("Parâmetro pEscritorio: informe o código numérico do escritório (contador)");
  FEscritorio = StrToInt(escritorio);
  auto data = [&](const char* nome) {
    return Trim(RepParam(nome)).empty() ? TDateTime() : declaracao::LerCompetencia(this, nome);
  };
  FParamInicial = data("pDataInicial");
  FParamFinal = data("pDataFinal");
}

// Returns the SQL conditions and appends their values to the caller's list in the same step, so
// text and values stay in the same order. With both dates blank it returns an empty string and
// adds nothing. A final date in March 2026 gives "before 01/04/2026", so a row stamped 31/03/2026
// 18:00 is still included.
String TMonthlyServicesRenderedDeclaration::CriarFiltroDatas(const String& coluna,
                                                             std::vector<Variant>& valores) const {
  String filtro;
  if (FParamInicial != TDateTime()) {
    filtro += " and " + coluna + " >= :pInicio";
    valores.emplace_back(FParamInicial);
  }
  // Up to the last day of the final month: the first day of the next month is out.
  if (FParamFinal != TDateTime()) {
    filtro += " and " + coluna + " < :pFimExclusivo";
    valores.emplace_back(IncMonth(StartOfTheMonth(FParamFinal), 1));
  }
  return filtro;
}

void TMonthlyServicesRenderedDeclaration::CarregarCDSLctoFisSaiCPOP() {
  // The municipality goes in first because its placeholder comes before the date conditions in the
  // text. The date filter then appends to this same list, which is why the list is turned into the
  // parameter array only after the SQL has been built.
  std::vector<Variant> valores{kMunicipio};
  // The exits of the municipality's establishments in the range, grouped per document.
  const String saidas = declaracao::SaidasISSQN(
      "2, 3",
      "(L.CODIGOEMPRESA, L.CODIGOESTAB) in (select EM.CODIGOEMPRESA, EM.CODIGOESTAB from ESTAB EM join MUNICIPIO MM on "
      "MM.SIGLAESTADO = EM.SIGLAESTADO and MM.CODIGOMUNIC = EM.CODIGOMUNIC where MM.CODIGORAIS = :pMunicipio)" +
          CriarFiltroDatas("L.DATALCTOFIS", valores));
  // The customer's municipality is a left join, so an exit whose customer has none on record keeps
  // its row with a null RAIS code. The sort by company, establishment and date matters too: the
  // printing loop detects a new establishment by a change of key, and takes the rate from the
  // first exit it meets.
  const String sql =
      "select S.DATALCTOFIS, E.CODIGOEMPRESA, E.NOMEEMPRESA, ES.CODIGOESTAB, ES.APELIDOESTAB, MPL.CODIGORAIS as "
      "CODIGORAISMUNICPESSOA, S.VALORCONTABIL as VALORCONTABILIMPOSTO, S.BASECALCULOISSQN from " +
      saidas +
      " S join ESTAB ES on ES.CODIGOEMPRESA = S.CODIGOEMPRESA and ES.CODIGOESTAB = S.CODIGOESTAB join EMPRESA E on "
      "E.CODIGOEMPRESA = ES.CODIGOEMPRESA join PESSOA PL on PL.CODIGOPESSOA = S.CODIGOPESSOA left join MUNICIPIO MPL "
      "on MPL.SIGLAESTADO = PL.SIGLAESTADO and MPL.CODIGOMUNIC = PL.CODIGOMUNIC order by E.CODIGOEMPRESA, "
      "ES.CODIGOESTAB, S.DATALCTOFIS";
  FCDSLctoFisSaiCFOP.reset(Nutildb::ExecutarSQL(sql, VarArrayOf(valores)));
}

void TMonthlyServicesRenderedDeclaration::CarregarCDSValorTotalISSQN() {
  // Same order rule as for the exits: operation, municipality, then whatever dates the filter
  // adds.
  std::vector<Variant> valores{kISSDevido, kMunicipio};
  const String sql =
      "select T.CODIGOEMPRESA, T.CODIGOESTAB, T.DATATOTAL, T.VALORTOTAL from TOTALISSQN T join ESTAB ES on "
      "ES.CODIGOEMPRESA = T.CODIGOEMPRESA and ES.CODIGOESTAB = T.CODIGOESTAB join MUNICIPIO M on M.SIGLAESTADO = "
      "ES.SIGLAESTADO and M.CODIGOMUNIC = ES.CODIGOMUNIC where T.CODIGOOPERACAOFIS = :pOperacao and M.CODIGORAIS = "
      ":pMunicipio" +
      CriarFiltroDatas("T.DATATOTAL", valores) + " order by T.CODIGOEMPRESA, T.CODIGOESTAB, T.DATATOTAL";
  FCDSValorTotalISSQN.reset(Nutildb::ExecutarSQL(sql, VarArrayOf(valores)));
}

void TMonthlyServicesRenderedDeclaration::CarregarCDSEscritorio() {
  FCDSEscritorio.reset(Nutildb::ExecutarSQL(
      "select C.NOMECONT, TL.DESCRTIPOLOGRAD as LOGRADCONT, C.ENDERECOCONT, C.NUMENDERCONT, C.BAIRROENDERCONT, "
      "C.CEPENDERCONT, C.DDDFONE, C.NUMEROFONE, C.EMAIL, M.SIGLAESTADO, M.NOMEMUNIC from CONTADOR C join MUNICIPIO M "
      "on M.SIGLAESTADO = C.SIGLAESTADO and M.CODIGOMUNIC = C.CODIGOMUNIC left join TIPOLOGRADOURO TL on "
      "TL.CODIGOTIPOLOGRAD = C.CODIGOTIPOLOGRAD where C.CODIGOCONT = :pEscritorio",
      VarArrayOf({FEscritorio})));
  FCDSEscritorio->First();
  // The name is read again without the municipality join. An accountant whose municipality has no
  // match yields no row in the query above, so the heading stays blank, but the name for the
  // signature is still found here.
  std::unique_ptr<TnClientDataSet> nome(
      Nutildb::ExecutarSQL("select NOMECONT from CONTADOR where CODIGOCONT = :pEscritorio", VarArrayOf({FEscritorio})));
  FNomeContador = nome->IsEmpty() ? String() : nome->Fields(0)->AsString();
}

// Finds the earliest and latest exit dates. A full scan is needed because the rows are sorted by
// company before date, so the first and last rows need not hold the extremes. The first row sets
// both limits, replacing any left from an earlier call; on an empty set they would stay unchanged,
// so the caller checks for that first.
void TMonthlyServicesRenderedDeclaration::CarregaDatasInicialFinal() {
  TField* data = FCDSLctoFisSaiCFOP->FieldByName("DATALCTOFIS");
  bool primeira = true;
  for (FCDSLctoFisSaiCFOP->First(); !FCDSLctoFisSaiCFOP->Eof(); FCDSLctoFisSaiCFOP->Next(), primeira = false) {
    const TDateTime d = DateOf(data->AsDateTime());
    if (primeira || d < FDataInicial) FDataInicial = d;
    if (primeira || d > FDataFinal) FDataFinal = d;
  }
}

void TMonthlyServicesRenderedDeclaration::ImprimirInterno() {
  LerParametros();
  CarregarCDSLctoFisSaiCPOP();
  CarregarCDSValorTotalISSQN();
  // Stored totals alone print nothing: without an exit in the range the report ends here.
  if (FCDSLctoFisSaiCFOP->IsEmpty()) return;
  CarregaDatasInicialFinal();
  CarregarCDSEscritorio();

  TnClientDataSet* ex = FCDSLctoFisSaiCFOP.get();
  TField* fData = ex->FieldByName("DATALCTOFIS");
  TField* fEmpresa = ex->FieldByName("CODIGOEMPRESA");
  TField* fNomeEmpresa = ex->FieldByName("NOMEEMPRESA");
  TField* fEstab = ex->FieldByName("CODIGOESTAB");
  TField* fApelido = ex->FieldByName("APELIDOESTAB");
  TField* fRaisPessoa = ex->FieldByName("CODIGORAISMUNICPESSOA");
  TField* fContabil = ex->FieldByName("VALORCONTABILIMPOSTO");
  TField* fRetido = ex->FieldByName("BASECALCULOISSQN");
  TnClientDataSet* tot = FCDSValorTotalISSQN.get();
  TnClientDataSet* esc = FCDSEscritorio.get();

  TnUtilISSQN issqn;
  TnUtilSSimplesFederal simples;

  // Sums of the establishment being read. An empty Nome marks a record whose name, rate, option
  // and ISSQN due have not been looked up yet.
  struct Estab {
    String Nome, Opcao;
    double Tributavel = 0, Retido = 0, Fora = 0, Aliquota = 0, Devido = 0;
  } estab;
  struct Mes {
    double Tributavel = 0, Retido = 0, Fora = 0, Devido = 0;
    int Linhas = 0, Total = 0;
  } mes;

  auto limparValoresLinha = [&] {
    for (const char* v : {"pNome", "pReceitaTributavel", "pReceitaISSRetido", "pReceitaForaMunicipio", "pAliquota",
                          "pISSRecolher", "pOpcaoPeloSimples"})
      RepParam(v, "");
  };
  // Closes an establishment: adds its sums to the month, prints its line and resets the record.
  // The reset comes last because the line is filled from the record, and it empties Nome so that
  // the next establishment triggers its own lookups.
  auto imprimirEstabelecimento = [&] {
    limparValoresLinha();
    mes.Tributavel += estab.Tributavel;
    mes.Retido += estab.Retido;
    mes.Fora += estab.Fora;
    mes.Devido += estab.Devido;
    RepParam("pNome", estab.Nome);
    RepParam("pReceitaTributavel", Valor(estab.Tributavel));
    RepParam("pReceitaISSRetido", Valor(estab.Retido));
    RepParam("pReceitaForaMunicipio", Valor(estab.Fora));
    RepParam("pAliquota", Valor(estab.Aliquota) + "%");
    RepParam("pISSRecolher", Valor(estab.Devido));
    RepParam("pOpcaoPeloSimples", estab.Opcao);
    RepPrintSection(kLinha);
    Rep()->CSLShowProgress(++mes.Linhas, mes.Total);
    estab = Estab{};
  };
  // The ISSQN due of the establishment in the month: its item 458 dated within the month.
  auto devido = [&](int empresa, int codEstab, TDateTime inicio, TDateTime fim) {
    double soma = 0;
    TField* e = tot->FieldByName("CODIGOEMPRESA");
    TField* s = tot->FieldByName("CODIGOESTAB");
    TField* d = tot->FieldByName("DATATOTAL");
    TField* v = tot->FieldByName("VALORTOTAL");
    for (tot->First(); !tot->Eof(); tot->Next())
      if (e->AsInteger() == empresa && s->AsInteger() == codEstab && DateOf(d->AsDateTime()) >= inicio &&
          DateOf(d->AsDateTime()) <= fim)
        soma += Num(v);
    return soma;
  };

  const TDateTime ultimoMes = StartOfTheMonth(FDataFinal);
  // The test compares month starts, not days. With exits from 31/01/2026 to 02/03/2026, corrente
  // runs 31/01, 28/02, 28/03; comparing 28/03 itself with 02/03 would lose March.
  for (TDateTime corrente = FDataInicial; StartOfTheMonth(corrente) <= ultimoMes; corrente = IncMonth(corrente, 1)) {
    const TDateTime inicio = StartOfTheMonth(corrente), fim = DateOf(EndOfTheMonth(corrente));
    auto doMes = [&] {
      const TDateTime d = DateOf(fData->AsDateTime());
      return d >= inicio && d <= fim;
    };
    // A month without exits gets no page. The scan stops at the first match, and the printing loop
    // below goes back to the first row by itself.
    bool tem = false;
    for (ex->First(); !ex->Eof() && !tem; ex->Next()) tem = doMes();
    if (!tem) continue;
    mes = Mes{};
    mes.Total = ex->RecordCount();
    const String logradouro = esc->IsEmpty() ? String() : esc->FieldByName("LOGRADCONT")->AsString();
    // Gives an empty text when the accountant query found no row, so the heading prints blank.
    auto campo = [&](const char* n) { return esc->IsEmpty() ? String() : esc->FieldByName(n)->AsString(); };
    RepParam("pEscritorioNome", campo("NOMECONT"));
    RepParam("pEscritorioEndereco", esc->IsEmpty() ? String()
                                                   : logradouro + " " + campo("ENDERECOCONT") + ", " + "Nº " +
                                                         campo("NUMENDERCONT") + ", " + "Bairro " +
                                                         campo("BAIRROENDERCONT") + ", " + campo("NOMEMUNIC") + " - " +
                                                         campo("SIGLAESTADO") + "   " + campo("CEPENDERCONT"));
    RepParam("pEscritorioFone", esc->IsEmpty() ? String() : "(" + campo("DDDFONE") + ") " + campo("NUMEROFONE"));
    RepParam("pEscritorioEmail", campo("EMAIL"));
    RepParam("pMesAno", FormatDateTime("mm/yyyy", corrente));

    // The value -1 means that no exit of this month has been read yet, so the first one sets the
    // key without printing a line.
    int chaveEmpresa = -1, chaveEstab = -1;
    estab = Estab{};
    for (ex->First(); !ex->Eof(); ex->Next()) {
      if (!doMes()) continue;
      const int empresa = fEmpresa->AsInteger(), codEstab = fEstab->AsInteger();
      if (chaveEmpresa < 0) {
        chaveEmpresa = empresa;
        chaveEstab = codEstab;
      }
      // The key changed, so the previous establishment is complete and must print before this
      // row's amounts are added.
      if (empresa != chaveEmpresa || codEstab != chaveEstab) {
        imprimirEstabelecimento();
        chaveEmpresa = empresa;
        chaveEstab = codEstab;
      }
      // Runs once per establishment and month. The name begins with the company code, so it is not
      // empty afterwards and later exits skip the lookups. The rate is the one in force on the
      // date of the establishment's first exit of the month.
      if (estab.Nome.empty()) {
        estab.Nome = IntToStr(empresa) + " " + fNomeEmpresa->AsString() + " - " + IntToStr(codEstab) + " " +
                     fApelido->AsString();
        estab.Devido = devido(empresa, codEstab, inicio, fim);
        simples.SetCodigoEmpresa(empresa);
        simples.SetDataInicial(corrente);
        simples.SetDataFinal(IncMonth(corrente, 1));
        // A zero date from the lookup means that no option was found.
        estab.Opcao = simples.PegarDataOpcaoFinal() != TDateTime() ? "Optante" : "Não Optante";
        issqn.SetCodigoEmpresa(empresa);
        issqn.SetCodigoEstab(codEstab);
        estab.Aliquota = issqn.GetAliqISSQN(DateOf(fData->AsDateTime()));
      }
      // The three revenue columns overlap and are not parts of one sum. An exit of 1.000,00 with a
      // withheld base of 1.000,00 and a customer elsewhere adds 1.000,00 to each of them.
      estab.Tributavel += Num(fContabil);
      estab.Retido += Num(fRetido);
      // A customer without a known municipality counts as outside.
      if (fRaisPessoa->IsNull() || fRaisPessoa->AsInteger() != kMunicipio) estab.Fora += Num(fContabil);
    }
    // No change of key follows the last establishment, so its line is printed here. It must come
    // before the totals, which would otherwise lack its amounts. The month has at least one exit,
    // so the record is filled.
    imprimirEstabelecimento();
    RepParam("pTotalReceitaTributavel", Valor(mes.Tributavel));
    RepParam("pTotalReceitaISSRetido", Valor(mes.Retido));
    RepParam("pTotalReceitaForaMunicipio", Valor(mes.Fora));
    RepParam("pTotalISSRecolher", Valor(mes.Devido));
    RepPrintSection(kTotais);
    const TDateTime agora = Nutil::Now();
    RepParam("pContadorNome", FNomeContador);
    RepParam("pData", "Ravuvurediz, " + FormatDateTime("dd", agora) + " de " + FormatDateTime("mmmm", agora) + " de " +
                          FormatDateTime("yyyy", agora));
    RepPrintSection(kRodape);
    RepEndOfPage(true);
  }
}

FISREP_REPORT_CLASS(TMonthlyServicesRenderedDeclaration)
