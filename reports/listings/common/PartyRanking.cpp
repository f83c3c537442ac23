// The rankings of parties: the module's cursor ordered by value, largest first, and cut after N rows.
#include "reports/listings/common/PartyRanking.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/listings/common/Listing.h"

namespace listings {

namespace {

// Prints a ranking of parties for each row of the main data set. ImprimirInterno checks the
// parameters, runs a calculation module per row, orders its result by value and prints the leading
// parties, a blank line and their total. One module instance serves the whole run, so its
// parameters must be set anew before each execution. RankingKind selects the module, the texts and
// the grouping, and the derived class supplies each party's registration through LocalizarPessoa.
constexpr int kLinha = 9, kAssinaturas = 10, kAssinaturaNomes = 11;

}  // namespace

TPartyRanking::TPartyRanking(TnrwReport* rep, const RankingKind& kind) : TnrwBaseDll(rep), FKind(kind) {}

TPartyRanking::~TPartyRanking() = default;

void TPartyRanking::DoParamChange(TObject*, TnpqParamItem*) {
  TnpqPowerParam* params = Rep()->GetParams();
  // A panel without "pAssinCont" gives a null item, which leaves the accountant's code disabled.
  const TnpqParamItem* assinCont = params->EdFindFieldControl("pAssinCont");
  params->EdEnabledField("pCodigoCont", assinCont && assinCont->GetAsString() == "1");
}

void TPartyRanking::DoAfterSection(TObject*, int Section) {
  if (Section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

void TPartyRanking::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  const String estab = RepParam("pCodigoEstab");
  FAssContador = StrToIntDef(Trim(RepParam("pAssinCont")), 0) == 1;
  FAssSocio = StrToIntDef(Trim(RepParam("pAssinSocio")), 0) > 0;
  FCodigoCont = Trim(Rep()->GetParams()->GetValues("pCodigoCont"));
  // Unreadable or empty dates have become 0 by now, so a missing final date with a real initial
  // one is refused here. Equal dates pass.
  if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser inferior a data final.");
  // A ranking of no party, or of fewer than none, prints nothing worth having: it is refused.
  FNumMaxPessoas = StrToIntDef(Trim(RepParam("pNumMaxPessoa")), 0);
  if (FNumMaxPessoas <= 0) throw Exception("Informe o número máximo de pessoa.");
  const bool logo = StrToIntDef(Trim(RepParam("pIncluirLogo")), 0) == 1;
  Rep()->LabelByName("etiLogotipo")->SetVisible(logo);
  for (const char* nome : {"etiNomeEmpresa", "etiInscrFed"}) {
    // Both variants end at the same right edge: 126 + 420 and 30 + 516 are both 546. The logo only
    // takes room on the left.
    Rep()->LabelByName(nome)->SetLeft(logo ? 126 : 30);
    Rep()->LabelByName(nome)->SetWidth(logo ? 420 : 516);
  }
  RepParam("RTipoPessoa", FKind.PartyKind);

  struct Limpeza {
    TPartyRanking& r;
    // Runs on every exit, exceptions and a user's stop included. cdsDados belongs to the module,
    // so the pointer is dropped before FDM destroys what it points to.
    ~Limpeza() {
      r.FCabecalho.reset();
      r.cdsDados = nullptr;
      r.FDM.reset();
      r.LiberarPessoas();
      r.Rep()->ClearEventsOf(&r);
    }
  } limpeza{*this};
  const TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  const TField* fldNome = main->FieldByName("NOMEEMPRESA");
  // A null fldEstab also marks the ranking per company in the tests further down.
  const TField* fldEstab = FKind.PerEstablishment ? main->FieldByName("CODIGOESTAB") : nullptr;
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}), -1,
                                                      1, 1, Trim(estab), "", false);
  Rep()->OnAfterSection.Bind(this, &TPartyRanking::DoAfterSection);
  FDM.reset(As<TnDMPowerParam>(Nutilform::CriarDMNovo(FKind.Module)));
  TnpqPowerParam* p = FDM->Params();
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  p->Param(FKind.TypeParam)->SetAsString(RepParam(FKind.TypeParam));
  // Per company, the establishment selection is the same for the whole run and is set once; per
  // establishment, the loop sets it for each row.
  if (!FKind.PerEstablishment) p->Param("pCodigoEstab")->SetAsString(estab);

  const int total = main->RecordCount();
  int feitos = 0;
  main->First();
  while (!main->Eof()) {
    FCodigoEmpresa = fldEmpresa->AsInteger();
    if (fldEstab) FCodigoEstab = fldEstab->AsInteger();
    // Copied now because main has already moved to the next row when the signature block needs
    // this name.
    const String nome = fldNome->AsString();
    FCabecalho->Executar(FCodigoEmpresa);
    p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
    if (fldEstab) p->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
    FDM->Executar();
    cdsDados = Nutildb::CDS(FDM->FindComponent(FKind.Result));
    // A company without billing prints nothing at all; an establishment without purchases prints its zero total.
    if (!FKind.PerEstablishment && cdsDados->IsEmpty()) {
      main->Next();
      continue;
    }
    // The definitions are cleared first so that a further pass over the same result does not add
    // "ixIndice" twice.
    cdsDados->IndexDefs().Clear();
    cdsDados->IndexDefs().Add("ixIndice", "ValorFat", ixDescending);
    cdsDados->SetIndexName("ixIndice");
    TField* valor = cdsDados->FieldByName("ValorFat");
    TField* codigo = cdsDados->FieldByName("CodigoPessoa");
    double soma = 0;
    cdsDados->First();
    while (!cdsDados->Eof()) {
      Pessoa pessoa;
      // A party that is not found prints no line and adds nothing to the total, which therefore
      // equals the sum of the printed lines.
      if (LocalizarPessoa(codigo->AsInteger(), pessoa)) {
        RepParam("RNome", pessoa.Nome);
        RepParam("RInscrFederal",
                 Xorbfuncoes_u::FormatarInscrFederal(pessoa.TipoInscr - 1, pessoa.InscrFederal, false));
        RepParam("RValor", FormatFloat("#,##0.00", valor->AsFloat()));
        RepPrintSection(kLinha);
        soma += valor->AsFloat();
      }
      cdsDados->Next();
      // The limit goes by record position in the ranking: with a maximum of 3, the move after the
      // third record gives RecNo 4 and ends the loop.
      if (cdsDados->Eof() || cdsDados->RecNo() > FNumMaxPessoas) break;
    }
    // The blank line and the total reuse the party line's section, so its values must be
    // overwritten before each print.
    for (const char* n : {"RNome", "RInscrFederal", "RValor"}) RepParam(n, FKind.Blank);
    RepPrintSection(kLinha);
    RepParam("RNome", FKind.TotalCaption);
    if (!FKind.PerEstablishment) RepParam("RInscrFederal", " ");
    RepParam("RValor", FormatFloat("#,##0.00", soma));
    RepPrintSection(kLinha);
    // A stop leaves before the signature block; limpeza still releases the run.
    if (Rep()->CSLShowProgress(++feitos, total)) return;

    main->Next();
    // main already stands on the next row, while the members hold the codes just printed. Eof is
    // tested first, as there is then no next row to compare.
    const bool fimGrupo =
        main->Eof() || fldEmpresa->AsInteger() != FCodigoEmpresa || (fldEstab && fldEstab->AsInteger() != FCodigoEstab);
    if (!fimGrupo) continue;
    if ((FAssContador || FAssSocio) && !cdsDados->IsEmpty()) {
      ClearValues(*this, 12);
      // In a ranking per company FCodigoEstab is still 0, the same value as the default of
      // PrintSignatures.
      PrintSignatures(*this, kAssinaturas, kAssinaturaNomes, FCodigoEmpresa, nome, FAssContador, FDataFinal,
                      FCodigoCont, FCodigoEstab);
    }
    // Each group starts its own pages.
    if (!main->Eof() && !Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
  }
}

}  // namespace listings
