// The AP statement: the DIAP blocks by one row pattern (title band and block title, zero omission over every
// printed amount, a page keep measured by section 38 from a block's second row on). Amounts null read as 0.
#include "reports/statements/IcmsStatementAP/IcmsStatementAP.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"

namespace {

// Handed to the base constructor as this statement's settings. Designated initializers must keep
// the order in which the fields of statements::Variacao are declared, so a new setting has to be
// slotted in at its declared place.
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarDIAP",
                                     .RepeteCabecalho = false,
                                     .Cursores = statements::Liberacao::Provedor,
                                     .Mensagens = true};

// Section numbers that the code refers to by name; the blocks' other sections stay as literals in
// ImprimirDemonstracao. Section 38 is only measured here, never printed. Section 22 has two roles:
// it is the line of both annex blocks and the height that ImprimirTituloQuadro measures for any
// block.
constexpr int kBanda = 10, kEstoque = 11, kSubtituloApuracao = 15, kLinhaApuracao = 16, kMedida = 38, kLinhaAnexo = 22;
// Compared with OpeFisTribNormal in the inventory block; a matching row switches the band from
// initial to final inventory.
constexpr int kEstoqueFinal = 12535;

// Gives the group caption that goes in front of a block title. Groups 1, 4 and 7 hold several
// blocks, so their captions end in " - " and the title follows. Groups 2, 3, 5 and 6 hold one
// block each, and their captions are spelled exactly like that block's title, which is how
// ImprimirTituloQuadro knows to drop them. Change one spelling without the other and the same
// words appear twice in the heading.
String GrupoQuadro(int quadro) {
  switch (quadro) {
    case 1:
      return "Anexo I/AnexoII, Isenções/Redução e GI/ICMS - ";
    case 2:
      return "Dados DIAP";
    case 3:
      return "Estoque";
    case 4:
      return "Entradas/Saídas e Apuracão - ";
    case 5:
      return "Recolhimento";
    case 6:
      return "Operações/Substituição Tributária";
    case 7:
      return "Importação - ";
    default:
      return "";
  }
}

}  // namespace

// Pairs the address of each dataset pointer with the name of its dataset; note that cdsAnexoI and
// cdsAnexoII go by "cdsAnexo1" and "cdsAnexo2". The base constructor runs before this class's own
// members are initialised, so it can keep these addresses but must not count on values stored
// through them at that point. A block whose pointer is still null is skipped by ImprimirQuadro.
TIcmsStatementAP::TIcmsStatementAP(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsDadosDIAP, "cdsDadosDIAP"},
                         {&cdsEstoque, "cdsEstoque"},
                         {&cdsEntradas, "cdsEntradas"},
                         {&cdsSaidas, "cdsSaidas"},
                         {&cdsApuracao, "cdsApuracao"},
                         {&cdsOutrosCred, "cdsOutrosCred"},
                         {&cdsAnexoI, "cdsAnexo1"},
                         {&cdsAnexoII, "cdsAnexo2"},
                         {&cdsIsenRed, "cdsIsenRed"},
                         {&cdsGIICMSEnt, "cdsGIICMSEnt"},
                         {&cdsGIICMSSai, "cdsGIICMSSai"},
                         {&cdsOperacSubs, "cdsOperacSubs"},
                         {&cdsDetalhaDI, "cdsDetalhaDI"},
                         {&cdsTotaisDI, "cdsTotaisDI"},
                         {&cdsRecolhimento, "cdsRecolhimento"}}) {}

// The members are plain pointers, so the defaulted destructor does not delete the datasets they
// point to.
TIcmsStatementAP::~TIcmsStatementAP() = default;

// Blanks the output values that the blocks below fill in, so that a section printed before its
// block has set a value shows nothing in that place. A value added to a block belongs in this list
// as well.
void TIcmsStatementAP::Preparar() {
  for (const char* v : {"pDescrQuadro",
                        "pTituloTipEstoq",
                        "pDescricaoEstoq",
                        "pValTribNormal",
                        "pValIsentNTrib",
                        "pValOutras",
                        "pCodigoCFOP",
                        "pSiglaEstado",
                        "pValorContabilImposto",
                        "pBaseCalculoImposto",
                        "pValorImposto",
                        "pIsentasImposto",
                        "pOutrasImposto",
                        "pValorIPI",
                        "pValorSubtribut",
                        "pDescrApuracao",
                        "pValApuracao",
                        "pCodigoOutrosCred",
                        "pDescrOutrosCred",
                        "pValOutrosCred",
                        "pDescrRecol",
                        "pValNormalRecol",
                        "pValorImportacaoRecol",
                        "pValDifAliquotaImob",
                        "pValDifAliqMat",
                        "pValSubsTrib",
                        "pCodigoAnexo",
                        "pDescrAnexo",
                        "pValorAnexo",
                        "pQuadro",
                        "pCodigoIsenRed",
                        "pDescrIsenRed",
                        "pValIsenRed",
                        "pSiglaEstGIICMSEnt",
                        "pValContabImpGIICMSEnt",
                        "pBaseCalcImpGIICMSEnt",
                        "pOutrImpGIICMSEnt",
                        "pDemaisValGIICMSEnt",
                        "pPetroleoGIICMSEnt",
                        "pOutrosProdGIICMSEnt",
                        "pSiglaEstGIICMSSai",
                        "pValContabImpGIICMSSai",
                        "pValContNaoGIICMSSai",
                        "pBaseCalcImpGIICMSSai",
                        "pBaseCalcNaoGIICMSSai",
                        "pOutrImpGIICMSSai",
                        "pDemaisValGIICMSSai",
                        "pValorSubTribGIICMSSai",
                        "pDescrST",
                        "pValSTEstado",
                        "pValRetEntrada",
                        "pValRetFonte",
                        "pNumeroDI",
                        "pDataLCTOFIS",
                        "pVlrOriMoeda",
                        "pConvMoeda",
                        "pDescrDIAP",
                        "pValorDIAP",
                        "pDescrDI",
                        "pValFOB",
                        "pValCIF",
                        "pDescrApuracaoTit",
                        "pNomeMunic",
                        "pTipoMoeda"})
    Saida(v, "");
}

// The module keeps the date set once; its runs of the statement load the statement's own movement.
void TIcmsStatementAP::CriarProvedor() {
  // The base goes first because the lines after it already write to the parameters of FDM.
  TMonthlyStatement::CriarProvedor();
  // Selecionar sets only company and establishment for each run, so the month has to be in place
  // from here on.
  FDM->Params()->Param("pDataInicial")->SetAsDate(FDataInicial);
  FDM->Params()->Param("pDemonstrativo")->SetValue("1");
}

// The module runs before anything prints: an establishment without an assessment of the month is only named.
bool TIcmsStatementAP::Selecionar() {
  // Works in a fixed order: company and establishment go in, the module runs, and only then is
  // pExisteApuracao read, since it reports on that run. The return value tells whether this
  // establishment has something to print.
  TnpqPowerParam* p = FDM->Params();
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
  p->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
  FDM->Executar();
  // Only the exact text "0" counts as no assessment; any other content lets the establishment
  // print.
  if (p->Param("pExisteApuracao")->GetAsString() != "0") return true;
  TnClientDataSet* main = DataSet();
  // The company code is padded to four digits, so company 7 is announced as "Empresa: 0007",
  // followed by the company name and the establishment's short name from the current row of the
  // main data set.
  Aviso("Empresa: " + FormatFloat("0000", FCodigoEmpresa) + " " + main->FieldByName("NOMEEMPRESA")->AsString() + " - " +
        main->FieldByName("APELIDOESTAB")->AsString() + "  -  Não possui apuração no período informado!");
  return false;
}

// Copies the column of the current row as text, without the amount formatting that Montante leaves
// to Valor.
void TIcmsStatementAP::Texto(const char* valor, TnClientDataSet* ds, const char* coluna) {
  Saida(valor, ds->FieldByName(coluna)->AsString());
}

// Hands over the field itself rather than its text, so that Valor decides how the amount is shown.
void TIcmsStatementAP::Montante(const char* valor, TnClientDataSet* ds, const char* coluna) {
  Valor(valor, ds->FieldByName(coluna));
}

// True only when all the listed columns of the current row are zero; the first one that is not
// ends the search. With ValFOB 0 and ValCIF 150 the answer is false and the row is kept. An empty
// list would give true, so a caller has to name at least one column.
bool TIcmsStatementAP::Zero(TnClientDataSet* ds, std::initializer_list<const char*> colunas) {
  for (const char* c : colunas)
    if (!Zerados({ds->FieldByName(c)})) return false;
  return true;
}

// Prints the heading of a block: the band, then the block's own title section. Both texts are set
// before either section prints. It serves for the first heading as well as for the repeat after a
// page change.
void TIcmsStatementAP::ImprimirTituloQuadro(int secao, int quadro, const String& titulo) {
  const String grupo = GrupoQuadro(quadro);
  // For quadro 5 with the title "Recolhimento" the caption equals the title, so pQuadro stays
  // blank. For quadro 4 with "Outros Créditos" they differ, and the caption "Entradas/Saídas e
  // Apuracão - " is shown in front.
  Saida("pQuadro", grupo != titulo ? grupo : String());
  Saida("pDescrQuadro", titulo);
  // The room is tested before the band is printed, so that a heading does not start at the foot of
  // a page that is already full. The height tested is that of the annex line, whichever block is
  // being printed.
  if (!Rep()->CanPrintSection(kLinhaAnexo)) Rep()->SetCSLIsPageEnd(true);
  Rep()->RepPrintSection(kBanda);
  Rep()->RepPrintSection(secao);
}

// Only asks whether section 38 still fits and prints nothing; the caller flags the page end and
// repeats the heading.
bool TIcmsStatementAP::VerificarFimPagina() { return !Rep()->CanPrintSection(kMedida); }

// The common path of the blocks. A null or empty cursor prints nothing, not even a heading.
// Otherwise the heading comes first and the rows follow in cursor order, each passing through
// Antes, the omission test, Valores, the page check and its line. The heading is printed before
// any row is tested, so a block whose rows are all omitted still shows its title.
void TIcmsStatementAP::ImprimirQuadro(const Quadro& q) {
  if (!q.Cursor || q.Cursor->IsEmpty()) return;
  ImprimirTituloQuadro(q.SecaoTitulo, q.Numero, q.Titulo);
  for (q.Cursor->First(); !q.Cursor->Eof(); q.Cursor->Next()) {
    // Runs ahead of the omission test, so whatever a block prints here, such as a subtitle or a
    // second band, appears even when the row itself is left out.
    if (q.Antes) q.Antes();
    // Omitir is consulted only when the option to omit zero values is on. The continue still moves
    // the cursor, because Next sits in the loop header.
    if (FOmitirVlrZerado && q.Omitir()) continue;
    // Valores fills the output values and tells whether the row has a line of its own. The page
    // check below runs in either case.
    const bool linha = q.Valores();
    // The first record is exempt because the heading just printed has made its own check for room.
    // From record 2 on, a lack of room flags the page end and repeats the heading on top of the
    // next page. The heading rewrites only pQuadro and pDescrQuadro, so the row values set just
    // before survive for the line.
    if (q.Cursor->RecNo() > 1 && VerificarFimPagina()) {
      Rep()->SetCSLIsPageEnd(true);
      ImprimirTituloQuadro(q.SecaoTitulo, q.Numero, q.Titulo);
    }
    if (linha) Rep()->RepPrintSection(q.SecaoLinha);
  }
}

// Fixes the printing order of the blocks, which is not that of their group numbers: 2, 3, 4, 5, 1,
// 6, 7. Each Quadro is filled by position: cursor, title, group number, title section, line
// section, omission test, values and, where needed, the step before each row. Swapping two of the
// numbers compiles but prints the wrong section.
void TIcmsStatementAP::ImprimirDemonstracao() {
  // Entries and exits share sections 13 and 14 and the same output values; only the dataset and
  // the title differ.
  auto movimento = [this](TnClientDataSet* ds, const char* titulo) {
    ImprimirQuadro({ds, titulo, 4, 13, 14,
                    [ds] {
                      return Zero(ds, {"ValorContabilImposto", "BaseCalculoImposto", "ValorImposto", "IsentasImposto",
                                       "OutrasImposto", "ValorIPI", "ValorSubtribut"});
                    },
                    [this, ds] {
                      Texto("pCodigoCFOP", ds, "CodigoCFOP");
                      Texto("pSiglaEstado", ds, "SiglaEstado");
                      // The first pair is spelled out because it fixes the element type of the
                      // list; the bare braces after it could not be deduced on their own.
                      for (const auto& [v, c] : {std::pair{"pValorContabilImposto", "ValorContabilImposto"},
                                                 {"pBaseCalculoImposto", "BaseCalculoImposto"},
                                                 {"pValorImposto", "ValorImposto"},
                                                 {"pIsentasImposto", "IsentasImposto"},
                                                 {"pOutrasImposto", "OutrasImposto"},
                                                 {"pValorIPI", "ValorIPI"},
                                                 {"pValorSubtribut", "ValorSubtribut"}})
                        Montante(v, ds, c);
                      return true;
                    }});
  };
  // Both annexes use sections 21 and 22, so a change to either section shows in both.
  auto anexo = [this](TnClientDataSet* ds, const char* titulo) {
    ImprimirQuadro({ds, titulo, 1, 21, 22, [ds] { return Zero(ds, {"Valor"}); },
                    [this, ds] {
                      Texto("pCodigoAnexo", ds, "Codigo");
                      Texto("pDescrAnexo", ds, "Descr");
                      Texto("pNomeMunic", ds, "Municipio");
                      Montante("pValorAnexo", ds, "Valor");
                      return true;
                    }});
  };

  // Omission here looks for empty text instead of zero, because Valor can also hold the answers S
  // and N. A row storing "0" therefore still prints with omission on.
  ImprimirQuadro({cdsDadosDIAP, "Dados DIAP", 2, 33, 34,
                  [this] { return cdsDadosDIAP->FieldByName("Valor")->AsString().empty(); },
                  [this] {
                    Texto("pDescrDIAP", cdsDadosDIAP, "Descr");
                    const String v = cdsDadosDIAP->FieldByName("Valor")->AsString();
                    // The comparison ignores case: "s" prints as SIM and "N" as NÃO, while any
                    // other content, such as a number, is printed as stored.
                    Saida("pValorDIAP", SameText(v, "S") ? String("SIM") : SameText(v, "N") ? String("NÃO") : v);
                    return true;
                  }});

  // The final inventory's band goes before its first row even when omission leaves that row out.
  Saida("pTituloTipEstoq", "Estoque Inventariado Inicial");
  // The band title is set before this call because section 11 serves as the block's title section
  // and is printed before the first row is read.
  ImprimirQuadro({cdsEstoque, "Estoque", 3, kEstoque, 12,
                  [this] {
                    return Zero(cdsEstoque, {"ValTribNormal", "ValIsentNTrib", "ValOutras"});
                  },
                  [this] {
                    Texto("pDescricaoEstoq", cdsEstoque, "Descr");
                    for (const auto& [v, c] : {std::pair{"pValTribNormal", "ValTribNormal"},
                                               {"pValIsentNTrib", "ValIsentNTrib"},
                                               {"pValOutras", "ValOutras"}})
                      Montante(v, cdsEstoque, c);
                    return true;
                  },
                  [this] {
                    // Rows with any other code leave the band alone. Once the final title is set
                    // it stays, so a page change among the final rows repeats section 11 with
                    // "Estoque Inventariado Final".
                    if (cdsEstoque->FieldByName("OpeFisTribNormal")->AsInteger() != kEstoqueFinal) return;
                    Saida("pTituloTipEstoq", "Estoque Inventariado Final");
                    Rep()->RepPrintSection(kEstoque);
                  }});

  movimento(cdsEntradas, "Entradas de Mercadorias, Produtos e Serviços de Transporte e Comunicação");
  movimento(cdsSaidas, "Saídas de Mercadorias, Produtos e Serviços de Transporte e Comunicação");

  // Sorting by Ordem has to happen before the block starts its walk, as each subtitle row must
  // come ahead of the lines it heads. The null and empty test is repeated here because the one in
  // ImprimirQuadro comes only after this call.
  if (cdsApuracao && !cdsApuracao->IsEmpty()) cdsApuracao->SetIndexFieldNames("Ordem");
  ImprimirQuadro({cdsApuracao, "Apuração Normal/Estimativa", 4, 37, kLinhaApuracao,
                  [this] { return Zero(cdsApuracao, {"Valor"}); },
                  [this] {
                    // A row of Tipo 1 is a subtitle that the step before the row has already
                    // printed in section 15, so returning false keeps section 16 from printing for
                    // it. Rows with Tipo 1, 0, 0 give sections 15, 16, 16.
                    if (cdsApuracao->FieldByName("Tipo")->AsInteger() == 1) return false;
                    Texto("pDescrApuracao", cdsApuracao, "Descr");
                    Montante("pValApuracao", cdsApuracao, "Valor");
                    return true;
                  },
                  [this] {
                    // Printing the subtitle here keeps it even when its own Valor is zero and
                    // omission is on.
                    if (cdsApuracao->FieldByName("Tipo")->AsInteger() != 1) return;
                    Texto("pDescrApuracaoTit", cdsApuracao, "Descr");
                    Rep()->RepPrintSection(kSubtituloApuracao);
                  }});

  ImprimirQuadro({cdsOutrosCred, "Outros Créditos", 4, 17, 18, [this] { return Zero(cdsOutrosCred, {"Valor"}); },
                  [this] {
                    Texto("pCodigoOutrosCred", cdsOutrosCred, "Codigo");
                    Texto("pDescrOutrosCred", cdsOutrosCred, "Descricao");
                    Montante("pValOutrosCred", cdsOutrosCred, "Valor");
                    return true;
                  }});

  // A row goes only when all five amounts are zero, so a single import amount is enough to keep
  // it.
  ImprimirQuadro(
      {cdsRecolhimento, "Recolhimento", 5, 19, 20,
       [this] {
         return Zero(cdsRecolhimento, {"ValNormal", "ValDifAliqImob", "ValDifAliqMat", "ValSubsTrib", "ValImportacao"});
       },
       [this] {
         Texto("pDescrRecol", cdsRecolhimento, "Descr");
         // Output and column names do not follow one pattern here: ValDifAliqImob goes to
         // pValDifAliquotaImob, and ValImportacao to pValorImportacaoRecol. Check both sides when
         // adding a pair.
         for (const auto& [v, c] : {std::pair{"pValNormalRecol", "ValNormal"},
                                    {"pValDifAliquotaImob", "ValDifAliqImob"},
                                    {"pValDifAliqMat", "ValDifAliqMat"},
                                    {"pValSubsTrib", "ValSubsTrib"},
                                    {"pValorImportacaoRecol", "ValImportacao"}})
           Montante(v, cdsRecolhimento, c);
         return true;
       }});

  anexo(cdsAnexoI, "ANEXO I - Compra ou Venda de Mercadorias e/ou Aquisição ou Prestação de Serviços");
  anexo(cdsAnexoII, "ANEXO II - Devoluções de Compras /Venda de Mercadorias /Anulações de Valores de Serviços");

  // Has the same shape as an annex but its own sections and output values, and no municipality, so
  // it does not go through anexo.
  ImprimirQuadro({cdsIsenRed,
                  "Isenções e Reduções da Base de Cálc - Det. Valor Reduz. na Base de Cálc. nas Saídas de Mercad.", 1,
                  23, 24, [this] { return Zero(cdsIsenRed, {"Valor"}); },
                  [this] {
                    Texto("pCodigoIsenRed", cdsIsenRed, "Codigo");
                    Texto("pDescrIsenRed", cdsIsenRed, "Descr");
                    Montante("pValIsenRed", cdsIsenRed, "Valor");
                    return true;
                  }});

  // The entries by state have their own columns for petroleum and other products, which the exits
  // lack; hence two separate blocks instead of a shared helper like movimento.
  ImprimirQuadro({cdsGIICMSEnt, "Entradas/UF - Guia de Informação das Operações e Prestações Interrestaduais", 1, 25,
                  26,
                  [this] {
                    return Zero(cdsGIICMSEnt, {"ValorContabilImposto", "BaseCalculoImposto", "OutrasImposto",
                                               "DemaisValores", "Petroleo", "OutrosProd"});
                  },
                  [this] {
                    Texto("pSiglaEstGIICMSEnt", cdsGIICMSEnt, "SiglaEstado");
                    for (const auto& [v, c] : {std::pair{"pValContabImpGIICMSEnt", "ValorContabilImposto"},
                                               {"pBaseCalcImpGIICMSEnt", "BaseCalculoImposto"},
                                               {"pOutrImpGIICMSEnt", "OutrasImposto"},
                                               {"pDemaisValGIICMSEnt", "DemaisValores"},
                                               {"pPetroleoGIICMSEnt", "Petroleo"},
                                               {"pOutrosProdGIICMSEnt", "OutrosProd"}})
                      Montante(v, cdsGIICMSEnt, c);
                    return true;
                  }});

  ImprimirQuadro({cdsGIICMSSai, "Saídas/UF - Guia de Informação das Operações e Prestações Interrestaduais", 1, 27, 28,
                  [this] {
                    // The tested columns are the same seven that are printed below. A column added
                    // to the print but not to this test could vanish along with its row when the
                    // others are zero.
                    return Zero(cdsGIICMSSai, {"ValorContabilImposto", "ValorContNao", "BaseCalculoImposto",
                                               "BaseCalculoNao", "OutrasImposto", "DemaisValores", "ValorSubTribut"});
                  },
                  [this] {
                    Texto("pSiglaEstGIICMSSai", cdsGIICMSSai, "SiglaEstado");
                    for (const auto& [v, c] : {std::pair{"pValContabImpGIICMSSai", "ValorContabilImposto"},
                                               {"pValContNaoGIICMSSai", "ValorContNao"},
                                               {"pBaseCalcImpGIICMSSai", "BaseCalculoImposto"},
                                               {"pBaseCalcNaoGIICMSSai", "BaseCalculoNao"},
                                               {"pOutrImpGIICMSSai", "OutrasImposto"},
                                               {"pDemaisValGIICMSSai", "DemaisValores"},
                                               {"pValorSubTribGIICMSSai", "ValorSubTribut"}})
                      Montante(v, cdsGIICMSSai, c);
                    return true;
                  }});

  // The title must stay identical to the caption of group 6, or the heading would show both.
  ImprimirQuadro({cdsOperacSubs, "Operações/Substituição Tributária", 6, 29, 30,
                  [this] {
                    return Zero(cdsOperacSubs, {"ValSTEstado", "ValRetEntrada", "ValRetFonte"});
                  },
                  [this] {
                    Texto("pDescrST", cdsOperacSubs, "Descr");
                    for (const auto& [v, c] : {std::pair{"pValSTEstado", "ValSTEstado"},
                                               {"pValRetEntrada", "ValRetEntrada"},
                                               {"pValRetFonte", "ValRetFonte"}})
                      Montante(v, cdsOperacSubs, c);
                    return true;
                  }});

  // A currency code other than 1 and 2 prints as the code, not as the row before it's currency.
  ImprimirQuadro({cdsDetalhaDI, "Detalhamento D.I", 7, 31, 32,
                  [this] {
                    // Only the two amounts decide; a row with a document number and date but no
                    // amounts is left out when omission is on.
                    return Zero(cdsDetalhaDI, {"VlrOriMoeda", "VlrConvMoeda"});
                  },
                  [this] {
                    Texto("pNumeroDI", cdsDetalhaDI, "NumeroDI");
                    TField* data = cdsDetalhaDI->FieldByName("DataLCTOFIS");
                    // A null date prints as blank instead of being turned into a date.
                    Saida("pDataLCTOFIS", data->IsNull() ? String() : DateToStr(data->AsDateTime()));
                    const int moeda = cdsDetalhaDI->FieldByName("TipoMoeda")->AsInteger();
                    Saida("pTipoMoeda", moeda == 1 ? String("Dólar") : moeda == 2 ? String("Euro") : IntToStr(moeda));
                    Montante("pVlrOriMoeda", cdsDetalhaDI, "VlrOriMoeda");
                    Montante("pConvMoeda", cdsDetalhaDI, "VlrConvMoeda");
                    return true;
                  }});

  // Belongs to group 7 like the detail block before it, so its heading carries the same
  // "Importação - " caption, but it is a block of its own and prints even when the detail has no
  // rows.
  ImprimirQuadro({cdsTotaisDI, "Totais D.I", 7, 35, 36,
                  [this] {
                    return Zero(cdsTotaisDI, {"ValFOB", "ValCIF"});
                  },
                  [this] {
                    Texto("pDescrDI", cdsTotaisDI, "Descr");
                    Montante("pValFOB", cdsTotaisDI, "ValFOB");
                    Montante("pValCIF", cdsTotaisDI, "ValCIF");
                    return true;
                  }});
}

FISREP_REPORT_CLASS(TIcmsStatementAP)
