// The accounting entry conference: the generator made once per run and run per establishment inside a read-write
// transaction of this report's own (recording is off: it writes nothing), then the posting store walked in the order
// asked for. A failing run is told and nothing is printed for its establishment: the store would still hold another
// establishment's postings.
#include "reports/conference/AccountingEntryCheck/AccountingEntryCheck.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/DMClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

constexpr int kLancamento = 8, kEmpresa = 10, kCabecalhoTotais = 11, kTotais = 12, kCabecalho = 13, kTitulo = 14;

}  // namespace

TAccountingEntryCheck::TAccountingEntryCheck(TnrwReport* rep) : TListing(rep) {}

TAccountingEntryCheck::~TAccountingEntryCheck() = default;

void TAccountingEntryCheck::ReleaseRun() {
  if (FDM) {
    TnDMPowerParam* m = FDM.release();
    Xorbfuncoes_u::DestruirDMDefinitivo(m);
  }
  curPlanoEspec.clear();
  curHistorico.reset();
  curVerifExiste.clear();
}

bool TAccountingEntryCheck::VerificarOpcao(const String& codigo) const {
  return AnsiUpperCase(RepParam("pContabilizar")).find(AnsiUpperCase(codigo)) != String::npos;
}

void TAccountingEntryCheck::CarregarPlanoEspec(int empresa) {
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select CONTACTB, DESCRCONTA from PLANOESPEC where CODIGOEMPRESA = :CodigoEmpresa", VarArrayOf({empresa})));
  curPlanoEspec.clear();
  for (c->First(); !c->Eof(); c->Next())
    curPlanoEspec[static_cast<int64_t>(c->Fields(0)->AsFloat())] = c->Fields(1)->AsString();
}

void TAccountingEntryCheck::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  FDataInicial = conference::DataObrigatoria(RepParam("pDataInicial"), "Data inicial inválida.");
  FDataFinal = conference::DataObrigatoria(RepParam("pDataFinal"), "Data final inválida.");
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser anteior a data final.");
  const String conferencia = RepParam("pConferencia");
  FConferencia = StrToIntDef(Trim(conferencia), 0) == 1;

  EndOfRun end{*this};
  CreateHeader({kCabecalho, kCabecalho}, false, kTitulo);
  FTotais = {};
  FDM.reset(TnDMPowerParam::Criar("TnFisDPContabilizacao"));
  auto* p = FDM->Params();
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  p->Param("pIndividual")->SetAsString("0");
  p->Param("pGravarLctoCtb")->SetAsString("0");
  p->Param("pConferencia")->SetAsString(conferencia);
  const char* const opcoes[][2] = {{"1", "pEntrada"}, {"2", "pEntradaRet"}, {"3", "pSaida"},
                                   {"4", "pDuplicataEnt"}, {"5", "pDuplicataSai"}};
  for (const auto& o : opcoes) p->Param(o[1])->SetAsInteger(VerificarOpcao(o[0]) ? 1 : 0);

  TnClientDataSet* main = DataSet();
  const int total = main->RecordCount();
  int feitos = 0, ultimaEmpresa = -1;
  for (main->First(); !main->Eof();) {
    FCodigoEmpresa = main->FieldByName("CODIGOEMPRESA")->AsInteger();
    FCodigoEstab = main->FieldByName("CODIGOESTAB")->AsInteger();
    const String nomeEmpresa = main->FieldByName("NOMEEMPRESA")->AsString();
    if (FCodigoEmpresa != ultimaEmpresa) CarregarPlanoEspec(FCodigoEmpresa);
    ultimaEmpresa = FCodigoEmpresa;
    FCabecalho->SetCodigoEstab(IntToStr(FCodigoEstab));
    FCabecalho->Executar(FCodigoEmpresa);
    curVerifExiste.clear();
    p->Param("pCodigoEmpresa")->SetAsString(IntToStr(FCodigoEmpresa));
    p->Param("pCodigoEstab")->SetAsString(IntToStr(FCodigoEstab));
    if (Gerar(main->FieldByName("NOMEESTAB")->AsString())) ImprimirLancamentos();
    if (Rep()->CSLShowProgress(++feitos, total)) return;
    main->Next();
    const bool outra = main->Eof() || main->FieldByName("CODIGOEMPRESA")->AsInteger() != FCodigoEmpresa;
    if (FTotais.Impresso && outra) {
      conference::ImprimirTotaisEmpresa(*this, FTotais, FCodigoEmpresa, nomeEmpresa, true);
      if (!main->Eof()) FCabecalho->Executar(main->FieldByName("CODIGOEMPRESA")->AsInteger());
      if (!Continuous()) Rep()->SetCSLIsPageEnd(true);
      Rep()->SetPageNo(0);
      FTotais = {};
    }
  }
}

bool TAccountingEntryCheck::Gerar(const String& nomeEstab) {
  // Only a transaction opened here is committed or rolled back: one the caller holds is left to it.
  const bool propria = !nDMConexao->InTransaction();
  if (propria) nDMConexao->StartTransaction(1, true, false);
  bool ok = true;
  try {
    FDM->Executar();
  } catch (const Exception& e) {
    ok = false;
    if (propria) nDMConexao->RollBack(1);
    Rep()->MsgMensagem(0, "Estabelecimento " + FormatFloat("0000", FCodigoEmpresa) + "/" +
                              FormatFloat("0000", FCodigoEstab) + " " + nomeEstab +
                              ": os lançamentos não foram gerados (" + e.Message() + "); nada foi impresso para ele.");
  }
  if (ok && propria && nDMConexao->InTransaction()) nDMConexao->CommitAll(1);
  nDMConexao->StartTransactionRO(1);
  return ok;
}

void TAccountingEntryCheck::ImprimirLancamentos() {
  TnClientDataSet* c = Nutildb::PrepararDM("TnFisDMLctoFisCtb", "", false, true, "")->DataSet();
  c->SetFiltered(false);
  c->SetFilter("");
  const int ordem = StrToIntDef(Trim(RepParam("pOrdenacao")), 2);
  c->SetIndexFieldNames(ordem == 1 ? "CHAVEORIGEM;DATALCTOCTB" : ordem == 2 ? "DATALCTOCTB;CHAVEORIGEM" : "");
  auto f = [c](const char* n) { return c->FieldByName(n); };
  for (c->First(); !c->Eof(); c->Next()) {
    const String chave = f("CHAVEORIGEM")->AsString();
    const conference::OrigemDecodificada o = conference::DecodificarOrigem(chave, FConferencia);
    const bool informar = f("Informar")->AsInteger() == 1;
    const String tipo = (informar ? "*" : "") + o.Tipo;
    const double valor = f("VALORLCTOCTB")->AsFloat();
    const String data = f("DATALCTOCTB")->IsNull() ? String() : DateToStr(f("DATALCTOCTB")->AsDateTime());
    std::vector<String> chaveLista{tipo,
                                   o.Documento,
                                   data,
                                   f("CONTACTBDEB")->AsString(),
                                   f("CONTACTBCRED")->AsString(),
                                   FormatFloat("0.00", valor),
                                   f("CODIGOHISTCTB")->AsString(),
                                   f("COMPLHIST")->AsString(),
                                   o.Numero};
    if (!curVerifExiste.insert(chaveLista).second) continue;
    const bool debito = !f("CONTACTBDEB")->IsNull() && f("CONTACTBDEB")->AsFloat() != 0;
    const bool credito = !f("CONTACTBCRED")->IsNull() && f("CONTACTBCRED")->AsFloat() != 0;
    RepParam("R1", tipo);
    RepParam("R2", o.Documento);
    RepParam("R3", data);
    RepParam("R4", debito ? FormatFloat("0", f("CONTACTBDEB")->AsFloat()) : String());
    RepParam("R5", credito ? FormatFloat("0", f("CONTACTBCRED")->AsFloat()) : String());
    RepParam("R6", FormatFloat("#,##0.00", valor));
    RepParam("R7", Historico(f("CODIGOHISTCTB"), f("COMPLHIST")->AsString()));
    RepParam("R8", conference::MarcaExistencia(FConferencia, o.Numero, f("Informar")->AsInteger() == 2));
    RepParam("R9", DescrConta(f("CONTACTBDEB")));
    RepParam("R10", DescrConta(f("CONTACTBCRED")));
    RepPrintSection(kLancamento);
    FTotais.Somar(debito, credito, valor, informar);
  }
}

String TAccountingEntryCheck::DescrConta(const TField* conta) const {
  if (conta->IsNull()) return "";
  const auto it = curPlanoEspec.find(static_cast<int64_t>(conta->AsFloat()));
  return it == curPlanoEspec.end() ? String() : it->second;
}

String TAccountingEntryCheck::Historico(const TField* codigo, const String& complemento) {
  if (!curHistorico) {
    curHistorico = std::make_unique<std::map<int, String>>();
    std::unique_ptr<TnClientDataSet> h(
        Nutildb::ExecutarSQL("select CODIGOHISTCTB, DESCRHISTCTB from HISTORICOCTB", Null));
    for (h->First(); !h->Eof(); h->Next()) (*curHistorico)[h->Fields(0)->AsInteger()] = h->Fields(1)->AsString();
  }
  if (codigo->IsNull()) return complemento;
  const auto it = curHistorico->find(codigo->AsInteger());
  return it == curHistorico->end() ? complemento : Nutil::MontarHist(it->second, complemento);
}

FISREP_REPORT_CLASS(TAccountingEntryCheck)
