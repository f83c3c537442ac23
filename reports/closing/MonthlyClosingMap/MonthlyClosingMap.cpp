// The closing map's run: parameters and their checks, the months of the range, the walk over establishments and
// months with the fixed order of a month's blocks, the page header, the clean-up, and the gates and small services
// the blocks share.
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/SQLDataSet.h"
#include "host/fiscal/Nautocodcontroleicmsfactory_u.h"
#include "host/fiscal/Nutillalur_u.h"
#include "host/fiscal/Nutillucropresumido_u.h"
#include "host/fiscal/Nutillucroreal_u.h"
#include "host/fiscal/Nutilopcaoefd_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/Ndialogs.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

// Reads and checks the parameters, then walks the selected establishments and, for each, the
// months of the range, and has every block print for the pair in progress. The blocks take no
// arguments: they read the company, establishment, state and month from members that the walk sets
// before calling ImprimirMes. The page header is printed from a section event bound for the length
// of the run, so it also appears when a page breaks inside a block. The company's branch list is
// opened once and refreshed when the company changes. LiberarObjetos runs before the run, at its
// end and on destruction.
TMonthlyClosingMap::TMonthlyClosingMap(TnrwReport* rep) : TnrwBaseDll(rep) {}

TMonthlyClosingMap::~TMonthlyClosingMap() { LiberarObjetos(); }

void TMonthlyClosingMap::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  if (TnpqParamItem* c = Rep()->GetParams()->EdFindFieldControl("pEFDCredApuPer")) c->SetValue("0");
}

// --- Run ---

void TMonthlyClosingMap::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  // An empty selection ends here, before the parameters are read, so a wrong range raises no
  // message in that case.
  if (!main || main->IsEmpty()) return;
  if (IsDrawNormal()) Rep()->MsgConfigurar({"Mensagem"});
  LerParametrosMapa();
  ValidarParametros();

  // The column positions are taken once here, so the loop reads fields by index instead of
  // searching by name on every row.
  ixCodigoEstab = main->FieldByName("CODIGOESTAB")->Index();
  ixCodigoEmpresa = main->FieldByName("CODIGOEMPRESA")->Index();
  ixInscrEstad = main->FieldByName("INSCRESTAD")->Index();
  ixInscrMunic = main->FieldByName("INSCRMUNIC")->Index();
  ixSiglaEstado = main->FieldByName("SIGLAESTADO")->Index();
  FSiglaEstado = main->Fields(ixSiglaEstado)->AsString();

  InicializarObjetos();
  FSegundaPassagem = false;
  // The guard's destructor runs on a normal end, on the break below and on an exception from a
  // block, so the event binding and the modules never outlive the run.
  struct Liberar {
    TMonthlyClosingMap* map;
    ~Liberar() { map->LiberarObjetos(); }
  } liberar{this};

  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, true, false, true, VarArrayOf({8, 8}), -1, 1,
                                                      1, Trim(RepParam("pCodigoEstab")), "", false);
  // The binding has to follow InicializarObjetos, because LiberarObjetos, which that calls, clears
  // it.
  Rep()->OnAfterSection.Bind(this, &TMonthlyClosingMap::DoAfterSection);
  CriarTabelaPeriodos();

  const int total = main->RecordCount();
  int feitos = 0;
  // -1 differs from a real company code, so the first row counts as a change of company and loads
  // the branches.
  FCodigoEmpresa = -1;
  FEmpresaMatriz = false;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEstab = main->Fields(ixCodigoEstab)->AsInteger();
    if (main->Fields(ixCodigoEmpresa)->AsInteger() != FCodigoEmpresa) {
      FCodigoEmpresa = main->Fields(ixCodigoEmpresa)->AsInteger();
      CarregarFiliais();
      FEmpresaMatriz = FCodigoEstab == 1 || curEstab->RecordCount() == 1;
    }
    FSiglaEstadoEstab = main->Fields(ixSiglaEstado)->AsString();
    RepParam("pInscrEstad",
             "Inscrição Estadual: " + Xorbfuncoes_u::FormatarInscricaoEstadual(main->Fields(ixInscrEstad)->AsString()));
    // Without a registration the parameter becomes empty, so the label does not stand alone in the
    // header.
    const String inscrMunic = main->Fields(ixInscrMunic)->AsString();
    RepParam("pInscrMunic", inscrMunic.empty() ? String() : "Inscrição Municipal: " + inscrMunic);
    FCabecalho->Executar(FCodigoEmpresa);

    for (cdsPeriodo->First(); !cdsPeriodo->Eof(); cdsPeriodo->Next()) {
      // The blocks and the assessment gates below take the month from these two members, so they
      // must be set before ImprimirMes.
      FDataInicial = cdsPeriodo->FieldByName("DATAINICIAL")->AsDateTime();
      FDataFinal = cdsPeriodo->FieldByName("DATAFINAL")->AsDateTime();
      RepParam("RPeriodo", FormatDateTime("mm/yyyy", FDataInicial));
      // Each month starts on a page of its own.
      if (!Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
      ImprimirMes();
      if (!Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
    }
    // Progress counts establishments, not months, so a request to stop takes effect only after all
    // months of the current establishment.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

// The blocks of a month, in their fixed order; each decides by itself whether it prints.
void TMonthlyClosingMap::ImprimirMes() {
  ImprimirOpcaoTributaria();
  ImprimirDemonstrativoFaturamento();
  ImprimirDemonstrativoCompras();
  ImprimirDemonstrativoFatorCIAP();
  ImprimirCreditosCIAP();
  ImprimirExclusoesValorAdicionado();
  ImprimirImpostosFederais();
  ImprimirImpostosEstaduais();
  ImprimirISSQN();
  // Must stay after the federal blocks: the DACON and presumed-profit blocks keep the
  // withheld-at-source copies that this one prints.
  ImprimirRetencoesEFD();
  ImprimirTotaisPorNatureza();
}

// Every page repeats the report header, then the title and column heading of the block in progress.
void TMonthlyClosingMap::DoAfterSection(TObject*, int section) {
  // Only section 1 triggers the header; the other sections, including those printed from here,
  // pass through without effect.
  if (section != 1 || !FCabecalho) return;
  FCabecalho->ImpressaoCabecalho();
  ImprimirLinhaSeparadora(false);
  // FDetalheCabecalho is 0 until a block sets its heading section, so such a page gets the report
  // header alone.
  if (FDetalheCabecalho > 0) {
    RepPrintSection(10);
    RepPrintSection(FDetalheCabecalho);
  }
  FCabecalhoImpresso = true;
}

void TMonthlyClosingMap::LerParametrosMapa() {
  // Blank or unreadable text gives the zero date here and 0 in the integer reader below, so
  // reading parameters does not fail on bad input.
  auto data = [&](const char* nome) { return StrToDateDef(Trim(RepParam(nome)), TDateTime()); };
  auto inteiro = [&](const char* nome) { return StrToIntDef(Trim(Rep()->GetParams()->GetValues(nome)), 0); };
  FCompetInicial = data("pCompetInicial");
  // The final competence is stretched to the last moment of its month: 01/03/2016 becomes the end
  // of 31/03/2016, whatever day was typed.
  FCompetFinal = EndOfTheMonth(data("pCompetFinal"));
  FImprimirTotalNatureza = StrToIntDef(Trim(RepParam("pImprimirTotalNatureza")), 0) == 1;
  FImprimirDetalhamento = StrToIntDef(Trim(RepParam("pImprimirDetalhamento")), 0);
  FDetalhaRetencao = inteiro("pDetalhaRetencao") == 1;
  FImprimirOperCSTConsEFD = inteiro("pEFDOperCSTCons") == 1;
  FImprimirCredApurPerEFD = inteiro("pEFDCredApuPer") == 1;
  FResumoApuracao = inteiro("pTipoApuracaoPisCofins");
  FTipoApuIRPJCSLL = static_cast<TTipoApuIRPJCSLL>(inteiro("pTipoApuracaoIRPJCSLL"));
}

void TMonthlyClosingMap::ValidarParametros() {
  // As the final date is already a month's end, a range of one month passes: 01/05/2016 is
  // compared with the end of 31/05/2016.
  if (FCompetInicial > FCompetFinal) throw Exception("A data inicial deve ser inferior a data final.");
  // Rejects a range that crosses from 2014 into 2015, since the two sides rest on different
  // statements. 12/2014 to 01/2015 is refused, while 01/2013 to 12/2014 and 01/2015 to 06/2016
  // pass.
  if (YearOf(FCompetInicial) <= 2014 && YearOf(FCompetFinal) >= 2015) {
    const String texto =
        "O período selecionado não pode compreender as competências do ano calendário 2014 e 2015 no mesmo "
        "intervalo.\r\n\r\nAo informar competencia igual ou inferior a 12/2014 o Mapa de Fechamento será gerado com "
        "base no DACON.\r\nAo informar competencia igual ou superior a 01/2015 o Mapa de fechamento será gerado com "
        "base do Demonstrativo EFD Contribuições.";
    // Nobody reads a dialog of an unattended run: the same text ends it as an error.
    if (Nutil::EhCloud() || Nutil::EhHttpExe()) throw Exception(texto);
    Ndialogs::nMessageDlg(texto, Ndialogs::mtError, {"OK"});
    // The user has already read the text, so the run is ended with Abort rather than with a second
    // message.
    Abort();
  }
}

void TMonthlyClosingMap::InicializarObjetos() {
  LiberarObjetos();
  FCabecalhoImpresso = false;
  FDetalheCabecalho = 0;
}

// Frees what the run created, whatever way it ends; module cursors stay the modules', the withheld-at-source
// copies are the map's own.
void TMonthlyClosingMap::LiberarObjetos() {
  // Clears the event only when it is bound to this object, so another object's handler stays in
  // place. It comes before the header is freed, because the handler uses it.
  if (Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
  FCabecalho.reset();
  cdsPeriodo.reset();
  cdsOpcaoTributaria.reset();
  // These plain pointers refer to cursors owned by modules that are freed further down, so they
  // are nulled and not deleted.
  curCreditosCIAP = nullptr;
  cdsImpostoRetido = nullptr;
  curContribPatronal = nullptr;
  FCdsRetencaoPIS.reset();
  FCdsRetencaoCOFINS.reset();
  ADM.reset();
  FDMExcVlrAdic.reset();
  FDMTotalNatureza.reset();
  for (auto* m : {&FDMSimples, &FDMSuperSimples, &FDMLucroReal, &FDMEFD, &FDMECFLucroReal, &FDMECFLucroPres,
                  &FDMECFImuneIsent, &FDMLucroPresumido, &FDMLalur, &FDMPis, &FDMCofins, &FDMIRPJ, &FDMCSLL, &FDMIPI,
                  &FDMImpostoRetido, &FDMContribPatronal})
    m->reset();
  for (auto* c : {&curImpostoVcto, &curTotalIPI, &curEntRetidaApuDARF, &curREFISPAES, &curSaiRetidaNaoCred}) c->reset();
  Nutillalur_u::ControleLALURDestroy();
  for (CursorTotalCFOP* c : {&curFaturamento, &curCompras, &curFaturamentoCIAP}) c->Cursor.reset();
  // Dropping the cursor makes the next CarregarFiliais open the query again and take its column
  // positions anew.
  curEstab.reset();
  curOutraOperacaoFis.reset();
  curOperacaoFis.reset();
  curComplementar.reset();
  curImposto.reset();
  curPeriodoIPI.reset();
  LiberarEstaduais();
}

std::unique_ptr<TnDMPowerParam> TMonthlyClosingMap::CriarModulo(const String& classe) {
  // The component is held by a smart pointer while its type is checked, so a class of the wrong
  // type is freed when the exception leaves.
  std::unique_ptr<TComponent> c(Nutilform::CriarDMNovo(classe, nullptr));
  auto* m = dynamic_cast<TnDMPowerParam*>(c.get());
  if (!m) throw Exception("Módulo " + classe + " não é um módulo de cálculo");
  // Ownership moves to the typed pointer on the next line; without the release both pointers would
  // delete the same module.
  c.release();
  return std::unique_ptr<TnDMPowerParam>(m);
}

TnClientDataSet* TMonthlyClosingMap::Resultado(TnDMPowerParam& modulo, const String& nome) {
  // The cast yields null both for a missing component and for one of another type, so the same
  // error covers both. The cursor stays the module's property.
  auto* c = dynamic_cast<TnClientDataSet*>(modulo.FindComponent(nome));
  if (!c) throw Exception("Conjunto de dados " + nome + " não encontrado no módulo " + modulo.Name());
  return c;
}

bool TMonthlyClosingMap::LocalizarOpcao(int codigo) {
  // A successful search also moves the register to the row found, which is what callers read
  // afterwards. With no register loaded the answer is false.
  return cdsOpcaoTributaria && cdsOpcaoTributaria->FindKey({codigo});
}

// The mask 0x1248 has bits 3, 6, 9 and 12 set. June gives 1 << 6 = 0x40, which is in the mask; May
// gives 0x20, which is not.
bool TMonthlyClosingMap::MesDeTrimestre(TDateTime data) { return ((1 << MonthOf(data)) & 0x1248) != 0; }

void TMonthlyClosingMap::DefinirParametros(TnDMPowerParam& modulo, const char* inicio, const char* fim,
                                           TDateTime dataInicial, TDateTime dataFinal) {
  TnpqPowerParam* p = modulo.Params();
  p->Param("pDetalhar")->SetAsInteger(FImprimirDetalhamento);
  p->Param("pOcultar")->SetAsInteger(1);
  p->Param(inicio)->SetAsDate(dataInicial);
  p->Param(fim)->SetAsDate(dataFinal);
  p->Param("pCodigoEmpresa")->SetAsString(IntToStr(FCodigoEmpresa));
}

void TMonthlyClosingMap::CriarTabelaPeriodos() {
  // The table is built once per run; LiberarObjetos drops it, so a new range gets new rows.
  if (cdsPeriodo) return;
  cdsPeriodo = std::make_unique<TnClientDataSetMem>();
  cdsPeriodo->FieldDefs().Add("DATAINICIAL", ftDateTime);
  cdsPeriodo->FieldDefs().Add("DATAFINAL", ftDateTime);
  cdsPeriodo->CreateDataSet();
  cdsPeriodo->SetIndexFieldNames("DATAINICIAL");
  cdsPeriodo->SetLogChanges(false);
  const int anoInicial = YearOf(FCompetInicial), anoFinal = YearOf(FCompetFinal);
  for (int ano = anoInicial; ano <= anoFinal; ++ano) {
    // Only the first and last years are cut to the range; years between run from 1 to 12. For
    // 11/2015 to 02/2016, 2015 gives months 11 and 12 and 2016 gives 1 and 2, four rows in all.
    const int primeiro = ano == anoInicial ? MonthOf(FCompetInicial) : 1;
    const int ultimo = ano == anoFinal ? MonthOf(FCompetFinal) : 12;
    for (int mes = primeiro; mes <= ultimo; ++mes) {
      const TDateTime inicio = EncodeDate(ano, mes, 1);
      cdsPeriodo->AppendRecord({inicio, EndOfTheMonth(inicio)});
    }
  }
}

void TMonthlyClosingMap::CarregarFiliais() {
  if (curEstab) {
    // The query is run again with the new company, and the index and column positions taken at the
    // first opening stay in use.
    Nutildb::RefreshSQL(curEstab.get(), VarArrayOf({FCodigoEmpresa}), true);
    return;
  }
  curEstab.reset(
      Nutildb::ExecutarSQL(" SELECT CODIGOESTAB, APELIDOESTAB, SOCIEDADECONTAPARTICIPACAO  FROM ESTAB  WHERE "
                           "CODIGOEMPRESA = :CODIGOEMPRESA ",
                           VarArrayOf({FCodigoEmpresa})));
  // CodigoEstabSCP searches by establishment code with FindKey, which works on this index.
  curEstab->SetIndexFieldNames("CODIGOESTAB");
  ixFil_CodigoEstab = curEstab->FieldByName("CODIGOESTAB")->Index();
  ixFil_ApelidoEstab = curEstab->FieldByName("APELIDOESTAB")->Index();
  ixFil_SCP = curEstab->FieldByName("SOCIEDADECONTAPARTICIPACAO")->Index();
}

// Gives the establishment's code as text only when its flag is "1"; an unknown establishment, or a
// list not yet opened, gives an empty string. The search moves the current row of curEstab.
String TMonthlyClosingMap::CodigoEstabSCP(int codigoEstab) {
  if (!curEstab || !curEstab->FindKey({codigoEstab})) return "";
  return Trim(curEstab->Fields(ixFil_SCP)->AsString()) == "1" ? curEstab->Fields(ixFil_CodigoEstab)->AsString()
                                                              : String();
}

bool TMonthlyClosingMap::ApuraPisCofinsNoPeriodo() {
  // These controllers are shared objects, so the company and dates are set on each call before
  // anything is asked of them.
  TnUtilLucroPresumido* presumido = Nutillucropresumido_u::ControleLucroPresumido();
  presumido->SetCodigoEmpresa(FCodigoEmpresa);
  presumido->SetDataInicial(FDataInicial);
  presumido->SetDataFinal(FDataFinal);
  TnUtilLucroReal* real = Nutillucroreal_u::ControleLucroReal();
  real->LimparDados();
  real->SetCodigoEmpresa(FCodigoEmpresa);
  real->SetDataInicial(FDataInicial);
  real->SetDataFinal(FDataFinal);
  // The option date found for the month's end is passed to both profit checks; the presumed-profit
  // one is also asked without it.
  const TDateTime d = real->ProcurarDataOpcao(FDataFinal);
  TnUtilOpcaoEFD* efd = Nutilopcaoefd_u::ControleOpcaoEFD();
  efd->SetCodigoEmpresa(FCodigoEmpresa);
  efd->SetDataOpcao(FDataFinal);
  // One regime that applies is enough, and the checks after the first true one are not run.
  return presumido->ApuraLucroPresumido() || presumido->ApuraLucroPresumido(d) || real->ApuraLucroReal(d) ||
         efd->GetEhOptanteEFD();
}

// --- Assessment gates ---

bool TMonthlyClosingMap::ExistePeriodoApurado(int tipoImposto, TDateTime dataInicial, TDateTime dataFinal) {
  // If either date is 0, both are replaced by the month in progress, so a single given date is
  // ignored.
  if (dataInicial == 0 || dataFinal == 0) {
    dataInicial = FDataInicial;
    dataFinal = FDataFinal;
  }
  // Only the start of the assessed period has to fall within the dates. For March 2016 a period
  // starting on 16/03 counts, while one that started on 28/02 does not, even if it ends in March.
  const String condicao = "CODIGOEMPRESA = " + Nutil::ValorParaSQL(FCodigoEmpresa, ftSmallint) +
                          " and CODIGOESTAB = " + Nutil::ValorParaSQL(FCodigoEstab, ftSmallint) +
                          " and TIPOIMPOSTO = " + Nutil::ValorParaSQL(tipoImposto, ftInteger) +
                          " and DATAINICIAL between " + Nutil::ValorParaSQL(dataInicial, ftDate) + " and " +
                          Nutil::ValorParaSQL(dataFinal, ftDate);
  return nDMSQLDataSet->PegarQtdRegistro("PERIODOAPURADOFIS", "DATAINICIAL", condicao) > 0;
}

// True means that no such period is assessed for the month, the reverse of ExistePeriodoApurado.
bool TMonthlyClosingMap::VerificarPeriodoICMS() { return !ExistePeriodoApurado(1); }

// The lookup narrows by state, company, establishment and month's end in turn. It uses the state
// of the row in progress, not FSiglaEstado, which is read once before the walk.
bool TMonthlyClosingMap::EhApuracaoICMSAutomatica() {
  using namespace Nautocodcontroleicmsfactory_u;
  return Factory()
      .PorEstado(FSiglaEstadoEstab)
      ->PorEmpresa(FCodigoEmpresa)
      ->PorEstab(FCodigoEstab)
      ->PorData(FDataFinal)
      ->EhApuracaoAutomatica();
}

FISREP_REPORT_CLASS(TMonthlyClosingMap)
