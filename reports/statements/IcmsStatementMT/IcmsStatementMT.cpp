// The MT statement: thirteen blocks in one frame (16, the title in 18, the heading, the rows, 17) on the monthly
// run, the values through the parameter record, a page for each company (and, with "pQuebra", each establishment).
#include "reports/statements/IcmsStatementMT/IcmsStatementMT.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

namespace {

// The statement keeps no period end: it writes no "pDataFinal".
const statements::Variacao kVariacao{
    .Provedor = "TnFisDPGerarICMSMT", .Cursores = statements::Liberacao::Provedor, .DataFinal = false};

// The sections of the frame that every block shares; heading and row sections differ and are
// passed to Bloco. The initial data therefore print as 16, 18, 10, 11, 17.
constexpr int kAntesTitulo = 16, kTitulo = 18, kFechamento = 17;

}  // namespace

// Only addresses are handed over: the cursor members and FParams are initialised after the base
// constructor has run, so nothing may be stored in them before that. The list is not in printing
// order, which ImprimirDemonstracao decides.
TIcmsStatementMT::TIcmsStatementMT(TnrwReport* rep)
    : TRecordStatement(rep, kVariacao,
                       {{&cdsApuracao, "cdsApuracao"},
                        {&cdsEstoque, "cdsEstoque"},
                        {&cdsDadosIniciais, "cdsDadosIniciais"},
                        {&cdsAnexoI, "cdsAnexoI"},
                        {&cdsAnexoII, "cdsAnexoII"},
                        {&cdsEntradaSaida, "cdsEntradaSaida"},
                        {&cdsGI_ICMS_Ent, "cdsGI_ICMS_Ent"},
                        {&cdsGI_ICMS_SAI, "cdsGI_ICMS_SAI"},
                        {&cdsGiaST, "cdsGiaST"},
                        {&cdsIsencao, "cdsIsencao"},
                        {&cdsMeioProducao, "cdsMeioProducao"},
                        {&cdsICMRecolher, "cdsICMRecolher"},
                        {&cdsCredFiscais, "cdsCredFiscais"}}) {}

// FParams owns the record bound to this report. QuebraRegistro and the blocks dereference it
// without a check, so this has to run before either of them.
void TIcmsStatementMT::Preparar() { FParams = statements::Vincular<icmsstatementmt::TnReportParams>(Rep()); }

// Turns a block's description into the frame call: the title goes through pTitulo, the three
// opening sections are passed in order, and the row step prints only if valores agrees. With
// mesmoVazio the frame is printed even without rows; otherwise an empty cursor prints nothing.
void TIcmsStatementMT::Bloco(TnClientDataSet* ds, const char* titulo, int cabecalho, int linha,
                             const std::function<bool()>& valores, bool mesmoVazio) {
  // No block heading is repeated on a new page; this also drops a heading left by an earlier
  // block.
  FDetalheTitulo = 0;
  // The row step refers to valores and linha by reference, so it may run only while this call
  // lasts and must not be kept.
  ImprimirQuadro({.Cursor = ds,
                  .MesmoVazio = mesmoVazio,
                  .Titulo = FParams->pTitulo,
                  .Texto = titulo,
                  .Cabecalho = {kAntesTitulo, kTitulo, cabecalho},
                  .Linha =
                      [&] {
                        // Returning false leaves out just this row, not the rest of the block.
                        if (valores()) RepPrintSection(linha);
                      },
                  .Fechamento = kFechamento});
}

// Only "1" itself omits; a row of operation 0 (a heading) always prints, without a value.
void TIcmsStatementMT::BlocoApuracao(TnClientDataSet* ds, const char* titulo) {
  Bloco(ds, titulo, 19, 20, [this, ds] {
    TField* valor = ds->FieldByName("Valor");
    // Operation 0 marks a heading among the rows, such as "CRÉDITO DO IMPOSTO".
    const bool operacao = ds->FieldByName("CodigoOperacao")->AsInteger() != 0;
    // Decided before anything is written. With "1", an operation row of 0 is dropped while the
    // heading above it stays, even if no row is left under it.
    if (FParams->pOmitirValorZerado->GetAsString() == "1" && operacao && Zerados({valor})) return false;
    Texto(FParams->pDescricao, ds, "Descricao");
    // The else branch matters because pValor keeps its last content: a heading after a row of
    // 120,00 would otherwise repeat that amount.
    if (operacao)
      Quantia(FParams->pValor, ds, "Valor");
    else
      FParams->pValor->SetAsString("");
    return true;
  });
}

// Prints the blocks in their order on paper. Many share output values and sections, so each one
// writes its captions and values just before they are printed; moving a block, or a caption away
// from its block, can show another block's texts. The callbacks borrow locals by reference, which
// holds because each block is finished before the next statement.
void TIcmsStatementMT::ImprimirDemonstracao() {
  using P = icmsstatementmt::TnReportParams;
  P& p = *FParams;
  auto legendas = [](std::initializer_list<std::pair<TnpqParamItem*, const char*>> itens) {
    for (const auto& [item, texto] : itens) item->SetAsString(texto);
  };
  // The one block with mesmoVazio: an establishment without data still gets its frame and heading.
  Bloco(
      cdsDadosIniciais, "Dados Iniciais", 10, 11,
      [&] {
        Texto(p.pDescricao, cdsDadosIniciais, "Descricao");
        // Written as text, since the value may be words such as "Normal - mensal".
        Texto(p.pValor, cdsDadosIniciais, "Valor");
        return true;
      },
      true);
  // The captions belong to heading section 12, which prints before the first row, so they can't be
  // written by the row callback. The condition matches the one under which the frame appears.
  if (cdsEstoque && !cdsEstoque->IsEmpty())
    legendas(
        {{p.pDescrValor1, "Tributação Normal"}, {p.pDescrValor2, "Isentas e Não Trib."}, {p.pDescrValor3, "Outras"}});
  // The stock values are copied as the provider's text, so a column without a value stays blank:
  // "1.000,50", "20,00" and nothing for "Outras".
  Bloco(cdsEstoque, "Estoque", 12, 13, [&] {
    Texto(p.pDescricao, cdsEstoque, "Descricao");
    Texto(p.pValor1, cdsEstoque, "TributacaoNormal");
    Texto(p.pValor2, cdsEstoque, "IsentaNaoTributada");
    Texto(p.pValor3, cdsEstoque, "Outras");
    return true;
  });
  // Here the amounts go through Quantia, which prints a zero as "0,00" instead of leaving it
  // blank.
  Bloco(cdsEntradaSaida, "Entradas e Saídas", 14, 15, [&] {
    TnClientDataSet* ds = cdsEntradaSaida;
    Texto(p.pCFOP, ds, "CodigoCFOP");
    Quantia(p.pValorContabil, ds, "ValorContabil");
    Quantia(p.pBaseCalculo, ds, "BaseCalculo");
    Quantia(p.pValorImposto, ds, "ValorImposto");
    Quantia(p.pIsentas, ds, "Isentas");
    Quantia(p.pOutras, ds, "Outras");
    Quantia(p.pIPI, ds, "IPI");
    Quantia(p.pRetido, ds, "Retido");
    return true;
  });
  BlocoApuracao(cdsApuracao, "Apuração / Recolhimento");
  // The annexes differ only in cursor and title. The lambda takes its own copy of ds because a
  // structured binding can't be captured by name before C++20.
  for (const auto& [ds, titulo] : {std::pair{cdsAnexoI, "Anexo I"}, {cdsAnexoII, "Anexo II"}})
    Bloco(ds, titulo, 21, 22, [&, ds = ds] {
      Texto(p.pDescricao, ds, "Descricao");
      Texto(p.pMunicipio, ds, "Municipio");
      Quantia(p.pValor, ds, "Valor");
      return true;
    });
  // Stock and both GI blocks share the caption values. The first one is emptied on purpose, or
  // "Tributação Normal" would remain over a column that has no content here.
  if (cdsGI_ICMS_Ent && !cdsGI_ICMS_Ent->IsEmpty())
    legendas({{p.pDescrValor1, ""},
              {p.pDescrValor2, "Valor Contábil"},
              {p.pDescrValor3, "Base de Cálculo"},
              {p.pDescrValor4, "Outras"},
              {p.pDescrValor5, "Demais Valores"},
              {p.pDescrValor6, "Petróleo/Energia"},
              {p.pDescrValor7, "Outros Produtos"}});
  Bloco(cdsGI_ICMS_Ent, "GI - ICMS - Entradas", 23, 24, [&] {
    TnClientDataSet* ds = cdsGI_ICMS_Ent;
    Texto(p.pUF, ds, "SiglaEstado");
    // Clears the unused first column, which would otherwise show the value of the last stock row
    // on every state's line.
    p.pValor1->SetAsString("");
    Quantia(p.pValor2, ds, "ValorContabil");
    Quantia(p.pValor3, ds, "BaseCalculo");
    Quantia(p.pValor4, ds, "Outras");
    Quantia(p.pValor5, ds, "DemaisValores");
    Quantia(p.pValor6, ds, "PetroleEnergia");
    Quantia(p.pValor7, ds, "OutrosProdutos");
    return true;
  });
  // Has to come after the entries have printed: both blocks use heading section 23 with the same
  // caption values.
  if (cdsGI_ICMS_SAI && !cdsGI_ICMS_SAI->IsEmpty())
    legendas({{p.pDescrValor1, "Valor Contr."},
              {p.pDescrValor2, "Valor Não Contr."},
              {p.pDescrValor3, "Base Contr."},
              {p.pDescrValor4, "Base Não Contr."},
              {p.pDescrValor5, "Outras"},
              {p.pDescrValor6, "Demais Valores"},
              {p.pDescrValor7, "ICMS Cobrado Substituição"}});
  // The exits use all seven columns, with contributors and non-contributors side by side: exits to
  // RJ of 800 and 200 print as "800,00" and "200,00" on one line.
  Bloco(cdsGI_ICMS_SAI, "GI - ICMS - Saídas", 23, 24, [&] {
    TnClientDataSet* ds = cdsGI_ICMS_SAI;
    Texto(p.pUF, ds, "SiglaEstado");
    Quantia(p.pValor1, ds, "ValorContabil");
    Quantia(p.pValor2, ds, "ValorContabilNaoContr");
    Quantia(p.pValor3, ds, "BaseCalculo");
    Quantia(p.pValor4, ds, "BaseCalculoNaoContr");
    Quantia(p.pValor5, ds, "Outras");
    Quantia(p.pValor6, ds, "DemaisValores");
    Quantia(p.pValor7, ds, "ICMSST");
    return true;
  });
  BlocoApuracao(cdsGiaST, "Substituição Tributária - GIA - ST");
  // Shares sections 19 and 20 with the assessment but not its rules: zero rows stay whatever
  // pOmitirValorZerado says.
  Bloco(cdsIsencao, "Detalhamento do Valor das Isentas ou Não Tributadas", 19, 20, [&] {
    Texto(p.pDescricao, cdsIsencao, "Descricao");
    Quantia(p.pValor, cdsIsencao, "Valor");
    return true;
  });
  // All five values are copied as text, so the quantity appears as "3" and the cost as "1.500,00",
  // just as delivered.
  Bloco(cdsMeioProducao, "Meios de Produção", 25, 26, [&] {
    TnClientDataSet* ds = cdsMeioProducao;
    Texto(p.pDescricao, ds, "Descricao");
    Texto(p.pCodigo, ds, "CodigoMeio");
    Texto(p.pQuantidade, ds, "Quantidade");
    Texto(p.pValorTotal, ds, "ValorTotalCusto");
    Texto(p.pInfAdicional, ds, "InformacaoAdicional");
    return true;
  });
  // The description goes to pValor1 here, not to pDescricao, and the amounts start at pValor2.
  Bloco(cdsCredFiscais, "Controle de Créditos Fiscais", 29, 30, [&] {
    TnClientDataSet* ds = cdsCredFiscais;
    Texto(p.pValor1, ds, "Descricao");
    Quantia(p.pValor2, ds, "CredPeriodoAnt");
    Quantia(p.pValor3, ds, "CredAproPeriodo");
    Quantia(p.pValor4, ds, "CredRecebTranf");
    Quantia(p.pValor5, ds, "CredUtilizadoPer");
    Quantia(p.pValor6, ds, "CredFiscalTransp");
    return true;
  });
  Bloco(cdsICMRecolher, "ICMS a Recolher", 27, 28, [&] {
    TnClientDataSet* ds = cdsICMRecolher;
    // Code and variation are joined into one value: 1 and 1 print as "1 - 1".
    p.pCodigo->SetAsString(ds->FieldByName("CodigoImposto")->AsString() + " - " +
                           ds->FieldByName("VariacaoImposto")->AsString());
    Texto(p.pDescricao, ds, "Descricao");
    p.pVencimento->SetAsString(DateToStr(ds->FieldByName("DataVencimento")->AsDateTime()));
    Quantia(p.pValor, ds, "Valor");
    return true;
  });
}

FISREP_REPORT_CLASS(TIcmsStatementMT)
