// The MG RET presumed-credit conference. The item cursors are read once per establishment with one query template
// of the side (read-only); an item counts only when its document carries the complement of the incentive's state
// operation code for that side and product. An item whose product falls under two incentives (one by product, one
// by NCM) is listed under each with that incentive's own rule and effective rate. The titles of a side are written
// at the start of every side, whatever the incentive's code. Without pCodigoEmpresa and pCodigoEstab each main
// row is checked on its own company and establishment.
#include "reports/declarations/PresumedCreditRetMGCheck/PresumedCreditRetMGCheck.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/Nutilicmsmg_u.h"
#include "host/fiscal/RegraBaseCalculo.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/Progress.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Section numbers of the printed layout. All but kCabecalho go to RepPrintSection; kCabecalho is
// handed to the page heading object instead, in ImprimirInterno.
constexpr int kCabecalho = 8, kTituloLado = 10, kDocumento = 11, kColunas = 12, kItem = 13, kTotalLado = 14,
              kTituloSaldos = 15, kSaldoDevedor = 16, kSaldoCredor = 17, kCredPresumido = 18, kRecolhimento = 19;

String Valor(double v) { return FormatFloat("#,##0.00", v); }
// A null amount counts as zero, so the totals and the variables of the calculation rule can add
// and multiply without testing each field.
double Num(TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); }

// The items of a side: "SAI" outputs, "ENT" entries.
String SqlItens(const String& lado, const String& empresa, const String& estab, const String& inicio,
                const String& fim) {
  // The side decides more than the table suffix. Outputs take the presence indicator and the
  // contributor flag from the document itself; entries take the flag from the person and a
  // constant 10 as indicator, a code TextoIndicador has no text for, so it prints blank. The
  // person is left-joined: an entry without one has a null flag and matches only a detail row
  // whose CONTRIBUINTEICMS is 2.
  const bool saida = lado == "SAI";
  const String natureza = saida ? "SAIDA" : "ENTRADA";
  const String presenca = saida ? "LS.INDICADORPRESENCA" : "10";
  const String operacao = saida ? "DEB" : "CRED";
  const String contribuinte = saida ? "LS.CONTRIBUINTE" : "PE.CONTRIBUINTE";
  const String vigente = "((CAR.DATAINICIO <= " + inicio + " and CAR.DATAFINAL is null) or (CAR.DATAINICIO <= " +
                         inicio + " and CAR.DATAFINAL between " + inicio + " and " + fim +
                         ") or (CAR.DATAINICIO <= " + inicio + " and CAR.DATAFINAL >= " + fim +
                         ") or (CAR.DATAINICIO between " + inicio + " and " + fim + " and (CAR.DATAFINAL between " +
                         inicio + " and " + fim + " or CAR.DATAFINAL is null)))";
  // Condition with a placeholder for the table alias. An incentive is accepted when it reached the
  // item by product or by NCM. If product 10 has incentive 1 by product and incentive 2 by NCM, CM
  // matches twice and the item comes back as two rows.
  const String doIncentivo = "(%1.CODIGOINCENTIVO = CFGPRO.CODIGOINCENTIVOPRO or %1.CODIGOINCENTIVO = "
                             "CFGNCM.CODIGOINCENTIVONCM)";
  auto incentivoDe = [&](const char* alias) { return StringReplace(doIncentivo, "%1", alias, rfReplaceAll); };
  // One row per item and incentive. The subqueries CFGPRO and CFGNCM find the candidate
  // incentives, the latter by NCM prefix, so a configured 8471 takes in 84713012. The inner joins
  // to CM and CD then drop an item unless its CFOP, CST, ICMS rate and contributor flag match a
  // configured detail row; 2 there accepts either flag. When both routes lead to the same
  // incentive, the coalesce prefers the product's rule and uses the NCM's only if that is null.
  // ORIGEM carries a literal that ImprimirLado tests to choose the credit formula.
  return "select distinct CM.CODIGOINCENTIVO, LS.CODIGOEMPRESA, LS.CODIGOESTAB, LS.CHAVELCTOFIS" + lado +
         " as CHAVELCTOFIS, LP.DATALCTOFIS, PE.CODIGOPESSOA, PE.NOMEPESSOA as DESCRICAO, LS.NUMERONF, " + contribuinte +
         " as CONTRIBUINTE, PE.TIPOINSCR, " + presenca +
         " as INDICADORPRESENCA, LP.SEQ, LP.CODIGOPRODUTO, PR.CODIGONCM, LP.CODIGOCFOP, LP.CSTICMS as "
         "CODIGOSITUACAOTRIBUT, LP.BASECALCULOICMS, LP.ALIQICMS, LP.VALORICMS, LP.VALORTOTAL, LP.VALORIPI, "
         "LP.VALORSUBTRIBUT, LP.VALORDESCONTO, LP.VALORDESPESA, LP.VLRFRETE, LP.VLRPEDAGIO, LP.VLRSEGURO, "
         "CD.ALIQRECOLHIMENTOEFETIVO, CM.CODIGOOPERACAOEST" +
         operacao +
         " as CODIGOOPERACAOEST, coalesce(case when CM.CODIGOINCENTIVO = CFGPRO.CODIGOINCENTIVOPRO then "
         "CFGPRO.REGRACALCULOFIS end, case when CM.CODIGOINCENTIVO = CFGNCM.CODIGOINCENTIVONCM then "
         "CFGNCM.REGRACALCULOFIS end) as REGRACALCULOFIS, '" +
         natureza + "' as ORIGEM from LCTOFIS" + lado +
         "PRODUTO LP join PRODUTO PR on PR.CODIGOEMPRESA = LP.CODIGOEMPRESA and PR.CODIGOPRODUTO = LP.CODIGOPRODUTO "
         "join LCTOFIS" +
         lado + " LS on LS.CODIGOEMPRESA = LP.CODIGOEMPRESA and LS.CODIGOESTAB = LP.CODIGOESTAB and LS.CHAVELCTOFIS" +
         lado + " = LP.CHAVELCTOFIS" + lado +
         " left join PESSOA PE on PE.CODIGOPESSOA = LS.CODIGOPESSOA left join (select CAR.CODIGOINCENTIVO as "
         "CODIGOINCENTIVOPRO, RP.CODIGOPRODUTO, CAR.CODIGOEMPRESA, CAR.CODIGOESTAB, RP.REGRACALCULOFIS from "
         "CFGAUTORETMG CAR join CFGAUTORETRELACREGPROMG RP on RP.CODIGOEMPRESA = CAR.CODIGOEMPRESA and RP.CODIGOESTAB "
         "= CAR.CODIGOESTAB and RP.CODIGOINCENTIVO = CAR.CODIGOINCENTIVO where CAR.CODIGOEMPRESA = " +
         empresa + " and CAR.CODIGOESTAB = " + estab + " and " + vigente +
         " group by CAR.CODIGOINCENTIVO, RP.CODIGOPRODUTO, CAR.CODIGOEMPRESA, CAR.CODIGOESTAB, RP.REGRACALCULOFIS) "
         "CFGPRO on CFGPRO.CODIGOEMPRESA = LP.CODIGOEMPRESA and CFGPRO.CODIGOESTAB = LP.CODIGOESTAB and "
         "CFGPRO.CODIGOPRODUTO = LP.CODIGOPRODUTO left join (select CAR.CODIGOINCENTIVO as CODIGOINCENTIVONCM, "
         "AUTORETNCM.CODIGONCM, CAR.CODIGOEMPRESA, CAR.CODIGOESTAB, P.CODIGOPRODUTO, AUTORETNCM.REGRACALCULOFIS from "
         "CFGAUTORETMG CAR join CFGAUTORETRELACREGNCMMG AUTORETNCM on AUTORETNCM.CODIGOEMPRESA = CAR.CODIGOEMPRESA and "
         "AUTORETNCM.CODIGOESTAB = CAR.CODIGOESTAB and AUTORETNCM.CODIGOINCENTIVO = CAR.CODIGOINCENTIVO join PRODUTO "
         "P on P.CODIGOEMPRESA = CAR.CODIGOEMPRESA and P.CODIGONCM like {CONCAT(AUTORETNCM.CODIGONCM, '%')} where "
         "CAR.CODIGOEMPRESA = " +
         empresa + " and CAR.CODIGOESTAB = " + estab + " and " + vigente +
         " group by CAR.CODIGOINCENTIVO, AUTORETNCM.CODIGONCM, CAR.CODIGOEMPRESA, CAR.CODIGOESTAB, P.CODIGOPRODUTO, "
         "AUTORETNCM.REGRACALCULOFIS) CFGNCM on CFGNCM.CODIGOEMPRESA = LP.CODIGOEMPRESA and CFGNCM.CODIGOESTAB = "
         "LP.CODIGOESTAB and CFGNCM.CODIGOPRODUTO = LP.CODIGOPRODUTO join CFGAUTORETCOMPLMG CM on CM.CODIGOEMPRESA = "
         "LP.CODIGOEMPRESA and CM.CODIGOESTAB = LP.CODIGOESTAB and " +
         incentivoDe("CM") +
         " join CFGAUTORETCOMPLMGDET CD on CD.CODIGOEMPRESA = LP.CODIGOEMPRESA and CD.CODIGOESTAB = LP.CODIGOESTAB "
         "and CD.CODIGOINCENTIVO = CM.CODIGOINCENTIVO and CD.NATUREZA" +
         natureza +
         " = LP.CODIGOCFOP and CD.CST = LP.CSTICMS and CD.ALIQICMS = LP.ALIQICMS and (CD.CONTRIBUINTEICMS = cast(" +
         contribuinte + " as smallint) or CD.CONTRIBUINTEICMS = 2) where LP.CODIGOEMPRESA = " + empresa +
         " and LP.CODIGOESTAB = " + estab +
         " and (CFGPRO.CODIGOINCENTIVOPRO is not null or CFGNCM.CODIGOINCENTIVONCM is not null) and LP.DATALCTOFIS "
         "between " +
         inicio + " and " + fim;
}

// The complements posted to the side's documents in the same period. The first five columns are
// what ExisteComplemento searches by; CODIGOOPERACAOFIS is the one compared with the operation
// code configured for the incentive.
String SqlComplementos(const String& lado, const String& empresa, const String& estab, const String& inicio,
                       const String& fim) {
  return "select LC.CODIGOEMPRESA, LC.CODIGOESTAB, LC.CHAVELCTOFIS" + lado +
         " as CHAVELCTOFIS, LC.CODIGOPRODUTO, LC.CODIGOOPERACAOFIS, LC.VALORCOMPL as VALORICMS, LC.BASECALCULOCOMPL "
         "from LCTOFIS" +
         lado + "COMPL LC where LC.CODIGOEMPRESA = " + empresa + " and LC.CODIGOESTAB = " + estab +
         " and LC.DATALCTOFIS between " + inicio + " and " + fim;
}

// ImprimirLado turns a blank flag into 0 before calling this, so a missing flag prints as "Não";
// the empty text is left for other codes.
String TextoContribuinte(int v) { return v == 0 ? "Não" : v == 1 ? "Sim" : ""; }

// The caller passes 0 for a null type, which falls to the default and prints blank.
String TextoTipoInscr(int v) {
  switch (v) {
    case 1:
      return "CPF";
    case 2:
      return "CNPJ";
    case 3:
      return "CNO";
    case 4:
      return "Outros (exterior)";
    default:
      return "";
  }
}

// Zero has a text of its own here, so the caller passes -1 for a null indicator to get a blank.
String TextoIndicador(int v) {
  switch (v) {
    case 0:
      return "Não se Aplica";
    case 1:
      return "Operação Presencial";
    case 2:
      return "Operação Não Presencial, pela Internet";
    case 3:
      return "Operação Não presencial, Teleatendimento";
    case 4:
      return "NFC-e em Operação com Entrega a Domicílio";
    case 5:
      return "Operação Presencial, Fora do Estabelecimento";
    case 9:
      return "Operação Não Presencial, Outros";
    default:
      return "";
  }
}

}  // namespace

TPresumedCreditRetMGCheck::TPresumedCreditRetMGCheck(TnrwReport* rep) : TnrwBaseDll(rep) {}

// Defined here and not in the header because the header only forward-declares the heading and rule
// classes held by unique_ptr; destroying them needs their full types.
TPresumedCreditRetMGCheck::~TPresumedCreditRetMGCheck() = default;

// Must run before Validar and CarregarCursores, which use the dates. A zero company or
// establishment makes ImprimirInterno fall back to the codes of the main row.
void TPresumedCreditRetMGCheck::LerParametros() {
  FCodigoEmpresa = declaracao::LerInteiro(this, "pCodigoEmpresa");
  FCodigoEstab = declaracao::LerInteiro(this, "pCodigoEstab");
  FQuebrarPagina = declaracao::LerInteiro(this, "pQuebrarPagina");
  FDataInicial = declaracao::LerData(this, "pDataInicial");
  FDataFinal = declaracao::LerData(this, "pDataFinal");
}

// Loads the four datasets of one establishment and keeps them while consecutive main rows belong
// to it, so several incentives share one reading. The period is not part of the test for reuse:
// that holds because the dates are fixed during a print and the cleanup in ImprimirInterno
// discards the datasets at its end.
void TPresumedCreditRetMGCheck::CarregarCursores(int empresa, int estab) {
  if (FCdsSaidas && empresa == FCursorEmpresa && estab == FCursorEstab) return;
  LiberarCursores();
  const String e = IntToStr(empresa), s = IntToStr(estab);
  // The dates are spliced into the SQL text, several times each, so they are turned into literals
  // once here.
  const String inicio = Nutil::ValorParaSQL(Variant(FDataInicial), ftDate);
  const String fim = Nutil::ValorParaSQL(Variant(FDataFinal), ftDate);
  auto ler = [](const String& sql) { return std::unique_ptr<TnClientDataSet>(Nutildb::ExecutarSQLRO(sql, Null)); };
  FCdsSaidas = ler(SqlItens("SAI", e, s, inicio, fim));
  FCdsEntradas = ler(SqlItens("ENT", e, s, inicio, fim));
  FCdsComplSai = ler(SqlComplementos("SAI", e, s, inicio, fim));
  FCdsComplEnt = ler(SqlComplementos("ENT", e, s, inicio, fim));
  // The maps read the fields of the dataset's current row: after each Next the same pointer shows
  // the next item. They are only usable while their dataset is alive.
  FMapSaidas = FCdsSaidas->MapearClasse<ret_mg::TnMapMovimento>();
  FMapEntradas = FCdsEntradas->MapearClasse<ret_mg::TnMapMovimento>();
  // This order carries the printing. FindKey searches by the first three fields, the items of an
  // incentive are contiguous so a loop can stop at the first different one, and the items of a
  // document stay together so its heading prints once.
  for (TnClientDataSet* c : {FCdsSaidas.get(), FCdsEntradas.get()})
    c->SetIndexFieldNames("CODIGOEMPRESA;CODIGOESTAB;CODIGOINCENTIVO;CHAVELCTOFIS;SEQ");
  // The field order must stay the same as the order of the values in ExisteComplemento's key.
  for (TnClientDataSet* c : {FCdsComplSai.get(), FCdsComplEnt.get()})
    c->SetIndexFieldNames("CODIGOEMPRESA;CODIGOESTAB;CHAVELCTOFIS;CODIGOPRODUTO;CODIGOOPERACAOFIS");
  // ImprimirLado builds its search key from these two, so they have to name the establishment just
  // loaded.
  FCursorEmpresa = empresa;
  FCursorEstab = estab;
}

// The map pointers are cleared along with the datasets they read from, so none is left pointing at
// released rows. The establishment codes are not reset here; the null FCdsSaidas is enough to
// force a new load.
void TPresumedCreditRetMGCheck::LiberarCursores() {
  FMapSaidas = FMapEntradas = nullptr;
  FCdsSaidas.reset();
  FCdsEntradas.reset();
  FCdsComplSai.reset();
  FCdsComplEnt.reset();
}

// Bound to the report's after-section event during a print: each time section 1 has been written,
// the page heading follows. The pointer is tested because the heading object exists only while
// ImprimirInterno runs.
void TPresumedCreditRetMGCheck::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

// Checks one main row before its items are read. The first condition that fails throws, and
// nothing in ImprimirInterno catches it, so the whole print ends and not just that row. Equal
// initial and final dates are accepted as a one-day period.
void TPresumedCreditRetMGCheck::Validar(int empresa, int estab) {
  const String nome = Fld_CodigoEmpresa->AsString() + " - " + Fld_NomeEmpresa->AsString();
  TnUtilICMSMG* mg = Nutilicmsmg_u::ControleICMSMG();
  mg->SetCodigoEmpresa(Fld_CodigoEmpresa->AsInteger());
  mg->SetCodigoEstab(Fld_CodigoEstab->AsInteger());
  mg->SetDataFinal(FDataInicial);
  if (!mg->EhOptanteICMSMG())
    throw Exception("A empresa " + nome + " não é optante do ICMS/MG no período informado, verificar configuração!");
  if (mg->GetRegimeEspecialAutomatizado() != 2)
    throw Exception("A empresa " + nome +
                    " não é optante do Regime Especial Tributário (RET) Completo, verificar configuração!");
  if (FDataInicial > FDataFinal) throw Exception("Data Inicial não pode ser maior que a data Final!");
  if (!Nfissfuncoes_u::ExisteApuracaoPeriodo(empresa, estab, 1, FDataInicial, FDataFinal))
    throw Exception("Não Existe apuração no período informado!");
}

// Each main row is one incentive of an establishment. The row is validated, its heading values set
// and the cursors loaded or reused; then come the output items, the entry items and the balances.
// The members filled here are working state of a single print and are cleared on leaving.
void TPresumedCreditRetMGCheck::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  // Leaves before anything is created or bound, so there is nothing to undo.
  if (main->IsEmpty()) return;
  LerParametros();
  FDMRegra = std::make_unique<TnDMRegraBaseCalculo>(nullptr);
  FDMRegra->RegistrarFIS();
  FLstValoresTotalSaidas.clear();
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false,
                                                      VarArrayOf({kCabecalho, kCabecalho}), -1, -1, 1, "", "", true);
  Rep()->OnAfterSection.Bind(this, &TPresumedCreditRetMGCheck::DoAfterSection);
  // Undoes the setup on every way out of the loop: normal end, interruption or an exception from
  // Validar or a query. The rule module is unregistered before it is destroyed, and the cursor
  // codes return to -1 so that the next print reads its own period.
  struct Limpeza {
    TPresumedCreditRetMGCheck* Self;
    ~Limpeza() {
      if (Self->FDMRegra) Self->FDMRegra->UnRegistrarFIS();
      Self->LiberarCursores();
      Self->FCursorEmpresa = Self->FCursorEstab = -1;
      Self->FCabecalho.reset();
      Self->FDMRegra.reset();
      Self->FLstValoresTotalSaidas.clear();
      // The event is released only if it still points to this object, which leaves a handler bound
      // by someone else in place.
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};

  const int total = main->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    Fld_CodigoEmpresa = main->FieldByName("CodigoEmpresa");
    Fld_CodigoEstab = main->FieldByName("CodigoEstab");
    Fld_NomeEmpresa = main->FieldByName("NomeEmpresa");
    Fld_TipoInscr = main->FieldByName("TipoInscr");
    Fld_InscrFederal = main->FieldByName("InscrFederal");
    Fld_CodigoIncentivo = main->FieldByName("CodigoIncentivo");
    Fld_DescrIncentivo = main->FieldByName("DescrIncentivo");
    FOldCodigoIncentivo = 0;
    const int empresa = FCodigoEmpresa ? FCodigoEmpresa : Fld_CodigoEmpresa->AsInteger();
    const int estab = FCodigoEstab ? FCodigoEstab : Fld_CodigoEstab->AsInteger();
    Validar(empresa, estab);

    TnpqPowerParam* p = Rep()->GetParams();
    p->SetValues("pNomeEmpresa", Fld_NomeEmpresa->AsString());
    const int tipo = Fld_TipoInscr->AsInteger();
    // Types 1 to 3 are passed as 0 to 2, and any other type as 1, the same as type 2. Type 3 gives
    // 2; types 0 and 4 give 1.
    p->SetValues("pInscrFed",
                 Xorbfuncoes_u::FormatarInscrFederal(tipo >= 1 && tipo <= 3 ? tipo - 1 : 1,
                                                     Fld_InscrFederal->AsString(), Fld_CodigoEmpresa->AsInteger(),
                                                     true));
    FCabecalho->SetCodigoEstab(IntToStr(estab));
    FCabecalho->Executar(empresa);
    // A true answer stops the remaining rows; what has been printed stays and the cleanup still
    // runs. The counter advances before the row is known to have items, so skipped rows count
    // towards the progress too.
    if (Rep()->CSLShowProgress(++feitos, total)) break;

    CarregarCursores(empresa, estab);
    const std::vector<Variant> chave = {empresa, estab, Fld_CodigoIncentivo->AsInteger()};
    // An incentive without items on either side prints nothing, not even balances. One that has
    // items but no matching complement passes this test: both sides stay silent and only the
    // balances title and a zero collection are printed.
    if (!FCdsSaidas->FindKey(chave) && !FCdsEntradas->FindKey(chave)) continue;
    // Reset for each incentive because ImprimirLado may return without touching them; otherwise
    // the balances of the previous incentive would be printed again.
    FTotalSaldoDevedor = FTotalSaldoCredor = FTotalCreditoPresumido = FTotalRecolhimentoEfetivo = 0;
    // With a value other than these two neither side is printed and only the balances section
    // follows.
    if (FQuebrarPagina == qpNao || FQuebrarPagina == qpSim) {
      ImprimirLado(true);
      // The page is closed between outputs and entries, except when the report runs in continuous
      // mode.
      if (FQuebrarPagina == qpSim && !Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
      ImprimirLado(false);
    }
    ImprimirSaldos();
    FOldCodigoIncentivo = Fld_CodigoIncentivo->AsInteger();
  }
}

// Searches by the operation code of the item's own incentive, so an item listed under two
// incentives can count for one and not for the other. It moves the complement cursor only; the
// caller's position among the items is kept.
bool TPresumedCreditRetMGCheck::ExisteComplemento(TnClientDataSet* complementos, const ret_mg::TnMapMovimento* m) {
  return complementos->FindKey({m->CODIGOEMPRESA->AsInteger(), m->CODIGOESTAB->AsInteger(), m->CHAVELCTOFIS->AsLargeInt(),
                          m->CODIGOPRODUTO->AsLargeInt(), m->CODIGOOPERACAOEST->AsLargeInt()});
}

// Loads the item's amounts into the rule module's variables and evaluates the incentive's formula
// over them. The variables are shared by all items, so each call has to write them again before
// evaluating.
double TPresumedCreditRetMGCheck::CalcularRegra(const ret_mg::TnMapMovimento* m) {
  TnClientDataSet* v = FDMRegra->cdsVariaveisFIS();
  v->Edit();
  v->FieldByName("VALORTOTAL")->SetAsFloat(Num(m->VALORTOTAL));
  // Both variables receive the item's total value, so a formula gives the same result whichever of
  // the two it names.
  v->FieldByName("VALORPRODUTO")->SetAsFloat(Num(m->VALORTOTAL));
  v->FieldByName("BASECALCULOICMS")->SetAsFloat(Num(m->BASECALCULOICMS));
  v->FieldByName("VALORIPI")->SetAsFloat(Num(m->VALORIPI));
  v->FieldByName("VALORSUBTRIBUT")->SetAsFloat(Num(m->VALORSUBTRIBUT));
  v->FieldByName("VALORDESCONTO")->SetAsFloat(Num(m->VALORDESCONTO));
  v->FieldByName("VLRFRETE")->SetAsFloat(Num(m->VLRFRETE));
  v->FieldByName("VLRSEGURO")->SetAsFloat(Num(m->VLRSEGURO));
  v->FieldByName("VALORDESPESA")->SetAsFloat(Num(m->VALORDESPESA));
  v->FieldByName("VLRPEDAGIO")->SetAsFloat(Num(m->VLRPEDAGIO));
  // The variables this report does not supply are set to zero, so that a formula naming one gets
  // zero and not a leftover.
  for (const String& nome : TnDMRegraBaseCalculo::VariaveisFISZeradas()) v->FieldByName(nome)->SetAsFloat(0);
  v->Post();
  const String regra = m->REGRACALCULOFIS->AsString();
  // A blank rule is worth zero and is not sent to the evaluator. The effect differs by side: an
  // output with ICMS of 180.00 then shows the whole 180.00 as presumed credit, an entry shows
  // 0.00.
  return Trim(regra).empty() ? 0.0 : FDMRegra->ExecutarFormulaFIS(regra);
}

// Zero hides the progress display; any other mode shows it as circular, since the number of items
// is not counted beforehand. Without a data module the call does nothing.
void TPresumedCreditRetMGCheck::Progresso(int modo) {
  TnDM* dm = GetDMPower();
  if (!dm) return;
  dm->SetProgressoVisivel(modo);
  if (modo) {
    dm->GetProgresso()->SetEhCircular(true);
    dm->GetProgresso()->IncProgressoTotal("Carregando Dados... ", 0);
  }
}

// Prints one side of the current incentive in three passes: look for an item that counts, print
// the items while adding them up, and, for outputs, work out the totals by group. The side's
// results are then copied to the balance members, because the side totals are reset by the next
// call.
void TPresumedCreditRetMGCheck::ImprimirLado(bool saidas) {
  TnClientDataSet* cds = saidas ? FCdsSaidas.get() : FCdsEntradas.get();
  TnClientDataSet* complementos = saidas ? FCdsComplSai.get() : FCdsComplEnt.get();
  const ret_mg::TnMapMovimento* m = saidas ? FMapSaidas : FMapEntradas;
  FTotalBaseCalculo = FTotalValorICMS = FTotalRegraCalculo = FTotalValorPresumido = 0;
  FValorRegraItem = 0;
  FLstValoresTotalSaidas.clear();
  const int incentivo = Fld_CodigoIncentivo->AsInteger();
  const std::vector<Variant> chave = {FCursorEmpresa, FCursorEstab, incentivo};
  // Comparing the incentive alone is enough, as the cursor holds a single establishment and is
  // sorted by incentive.
  auto doIncentivo = [&] { return !cds->Eof() && m->CODIGOINCENTIVO->AsInteger() == incentivo; };

  // Nothing of the side without an item whose complement exists.
  if (!cds->FindKey(chave)) return;
  // Looks ahead so that the title and total sections are not printed for a side with nothing to
  // list. It stops at the first match.
  bool algum = false;
  for (; doIncentivo() && !algum; cds->Next()) algum = ExisteComplemento(complementos, m);
  if (!algum) return;

  // The look-ahead has moved the cursor past the match, so it goes back to the incentive's first
  // item.
  cds->FindKey(chave);
  // Zero stands for no document yet, which makes the first printed item open its document heading.
  FOldChaveLcto = 0;
  Progresso(2);
  // Hides the progress display when the method ends, also if a rule or a section throws.
  struct Ocultar {
    TPresumedCreditRetMGCheck* Self;
    ~Ocultar() { Self->Progresso(0); }
  } ocultar{this};
  RepParam("pTipoMovimento", saidas ? "- Saídas" : "- Entradas");
  RepParam("pIncentivo", Fld_CodigoIncentivo->AsString());
  RepParam("pDescrIncentivo", Fld_DescrIncentivo->AsString());
  RepPrintSection(kTituloLado);

  for (; doIncentivo(); cds->Next()) {
    // A skipped item leaves FOldChaveLcto unchanged, so the document heading appears with the
    // first item that counts, even if earlier items of the document do not.
    if (!ExisteComplemento(complementos, m)) continue;
    if (m->CHAVELCTOFIS->AsLargeInt() != FOldChaveLcto) {
      RepParam("pDataLcto", m->DATALCTOFIS->AsString());
      RepParam("pChaveLcto", m->CHAVELCTOFIS->AsString());
      RepParam("pPessoa", m->CODIGOPESSOA->AsString());
      RepParam("pDescricaoPessoa", m->DESCRICAO->AsString());
      RepParam("pNumeroNF", m->NUMERONF->AsString());
      RepParam("pContrICMS", TextoContribuinte(StrToIntDef(Trim(m->CONTRIBUINTE->AsString()), 0)));
      RepParam("pTipoInscrFederal", TextoTipoInscr(m->TIPOINSCR->IsNull() ? 0 : m->TIPOINSCR->AsInteger()));
      RepParam("pIndicador", TextoIndicador(m->INDICADORPRESENCA->IsNull() ? -1 : m->INDICADORPRESENCA->AsInteger()));
      RepPrintSection(kDocumento);
      RepPrintSection(kColunas);
    }
    FValorRegraItem = CalcularRegra(m);
    const double r = FValorRegraItem, a = Num(m->ALIQRECOLHIMENTOEFETIVO), icms = Num(m->VALORICMS);
    const bool saida = Trim(m->ORIGEM->AsString()) == "SAIDA";
    // On outputs the rate gives the tax to be collected and the credit is the rest of the ICMS; on
    // entries the rate gives the credit directly. With a rule value of 1,000.00 and a rate of 3,
    // an output with ICMS of 180.00 has a credit of 180 - 30 = 150.00, and an entry has 30.00. The
    // output's credit is left unrounded, as it is only displayed; its total comes from the groups
    // below.
    const double credito = saida ? icms - Nutil::Dividir(Nutil::RoundValor(r, 2) * a, 100)
                                 : Nutil::RoundValor(Nutil::Dividir(r * a, 100), 2);
    RepParam("pSeq", m->SEQ->AsString());
    RepParam("pProduto", m->CODIGOPRODUTO->AsString());
    RepParam("pNCM", m->CODIGONCM->AsString());
    RepParam("pNatureza", m->CODIGOCFOP->AsString());
    // Pads the code to three digits: 60 prints as 060, and a blank or non-numeric code as 000.
    RepParam("pCSTICMS", FormatFloat("000", StrToIntDef(Trim(m->CODIGOSITUACAOTRIBUT->AsString()), 0)));
    RepParam("pBaseCalculo", Valor(Num(m->BASECALCULOICMS)));
    RepParam("pAliqICMS", Valor(Num(m->ALIQICMS)));
    RepParam("pValorICMS", Valor(icms));
    RepParam("pRegraCalculo", Valor(r));
    RepParam("pAliqEfetiva", Valor(a));
    RepParam("pCredPresumido", Valor(credito));
    RepPrintSection(kItem);

    FTotalBaseCalculo += Num(m->BASECALCULOICMS);
    FTotalRegraCalculo += r;
    if (Trim(m->ORIGEM->AsString()) == "ENTRADA") {
      // Entries go straight into the totals, each with its credit already rounded, so the printed
      // total is the sum of the printed items.
      FTotalValorICMS = Nutil::RoundValor(FTotalValorICMS + icms, 2);
      FTotalValorPresumido += credito;
    } else {
      // Outputs are gathered by every field that tells one configuration from another. The
      // separator keeps neighbouring values apart: 1 and 12 would otherwise give the same key as
      // 11 and 2.
      String k;
      for (TField* f : {m->CODIGOEMPRESA, m->CODIGOESTAB, m->CODIGOCFOP, m->CODIGOSITUACAOTRIBUT, m->ALIQICMS,
                        m->CONTRIBUINTE, m->INDICADORPRESENCA, m->TIPOINSCR, m->CODIGOINCENTIVO,
                        m->ALIQRECOLHIMENTOEFETIVO})
        k += f->AsString() + "|";
      auto it = FLstValoresTotalSaidas.find(k);
      if (it == FLstValoresTotalSaidas.end()) {
        // The rate is stored once because it is part of the key and so equal for the whole group.
        FLstValoresTotalSaidas.emplace(k, TRecValoresTotal{icms, r, a});
      } else {
        it->second.ValorIcms += icms;
        it->second.ValorRegra += r;
      }
    }
    FOldChaveLcto = m->CHAVELCTOFIS->AsLargeInt();
  }
  if (saidas)
    for (const auto& [k, g] : FLstValoresTotalSaidas) {
      // The rounding is done once per group, so the total can differ by cents from the sum of the
      // printed items. Two items with ICMS of 1.82, rule value of 10.10 and rate of 3 print 1.52
      // each, 3.04 together; the group gives 3.64 - 0.61 = 3.03, from 20.20 x 0.03 = 0.606
      // rounded.
      const double presumido = g.ValorIcms - Nutil::RoundValor(g.ValorRegra * Nutil::Dividir(g.AliqRecolhimento, 100), 2);
      FTotalValorPresumido = Nutil::RoundValor(FTotalValorPresumido + presumido, 2);
      FTotalValorICMS = Nutil::RoundValor(FTotalValorICMS + g.ValorIcms, 2);
    }
  RepParam("pOrigem", saidas ? "Saídas" : "Entradas");
  RepParam("pTotalBaseCalculo", Valor(FTotalBaseCalculo));
  RepParam("pTotalValorICMS", Valor(FTotalValorICMS));
  RepParam("pTotalRegraCalculo", Valor(FTotalRegraCalculo));
  RepParam("pTotalValorPresumido", Valor(FTotalValorPresumido));
  RepPrintSection(kTotalLado);
  // Outputs supply the debit balance and the presumed credit. From entries only the credit is
  // carried over; their ICMS total is printed but does not enter the balances.
  if (saidas) {
    FTotalSaldoDevedor = FTotalValorICMS;
    FTotalCreditoPresumido = FTotalValorPresumido;
  } else {
    FTotalSaldoCredor = FTotalValorPresumido;
  }
  // Recalculated after each side, so it is right even when the other one has nothing to print and
  // its balances are still zero. With output ICMS of 180.00, presumed credit of 150.00 and entry
  // credit of 10.00 the result is 180 - (10 + 150) = 20.00.
  FTotalRecolhimentoEfetivo = FTotalSaldoDevedor - (FTotalSaldoCredor + FTotalCreditoPresumido);
}

// Closes the incentive with the balances left by the two ImprimirLado calls. A balance that is
// zero or negative has its line omitted.
void TPresumedCreditRetMGCheck::ImprimirSaldos() {
  RepPrintSection(kTituloSaldos);
  if (FTotalSaldoDevedor > 0) {
    RepParam("pDescrSaldoDevedor", "Saldo Devedor - Saídas");
    RepParam("pSaldoDevedor", Valor(FTotalSaldoDevedor));
    RepPrintSection(kSaldoDevedor);
  }
  if (FTotalSaldoCredor > 0) {
    RepParam("pDescrSaldoCredor", "Saldo Credor - Entradas");
    RepParam("pSaldoCredor", Valor(FTotalSaldoCredor));
    RepPrintSection(kSaldoCredor);
  }
  if (FTotalCreditoPresumido > 0) {
    RepParam("pDescrCredPresumido", "Valor Crédito Presumido");
    RepParam("pValorCredPresumido", Valor(FTotalCreditoPresumido));
    RepPrintSection(kCredPresumido);
  }
  // Printed without a condition, so the collection line appears even when the value is zero, or
  // negative because the credits exceed the debit.
  RepParam("pDescrRecolhimentoEfetivo", "Valor Recolhimento Efetivo");
  RepParam("pTotalRecolhimentoEfetivo", Valor(FTotalRecolhimentoEfetivo));
  RepPrintSection(kRecolhimento);
}

FISREP_REPORT_CLASS(TPresumedCreditRetMGCheck)
