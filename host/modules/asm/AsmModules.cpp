// The ICMS assessment modules of the assessment books, each a declaration of the quadro engine: the summary
// of the other states, RS, SC and AL, the ST and DIFAL/FCP assessments per state, the SC DIME quadros and the
// simplified RS results; and the range statements' modules of the states whose modules go by other names.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// Summary rows of a state's totals table: SEQ 0 is the item (CLASSIF 0), SEQ 1 to 999 its detail rows,
// classified by the operation of TOTALICMSDETALHE or by the item itself; SEQ 1000 on are documents the
// books read themselves.
const std::vector<Coluna> kResumo = {
    {"CODIGOOPERACAOFIS", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
    {"CLASSIF", ftInteger, 0, "case when T.SEQ = 0 then 0 else coalesce(D.CLASSIF, T.CODIGOOPERACAOFIS) end"},
    {"SEQUENCIA", ftInteger, 0, "T.SEQ"},
    {"DESCROPERACAOFIS", ftString, 200,
     "case when T.SEQ = 0 then O.DESCROPERACAOFIS else coalesce(T.VALORTEXTO, O.DESCROPERACAOFIS) end"},
    {"VALORTOTAL", ftFloat, 0, "T.VALORTOTAL"},
};

// The summary with the document behind each detail row (SC, AL).
std::vector<Coluna> ResumoComDocumento() {
  std::vector<Coluna> c = kResumo;
  c.push_back({"CODIGOPESSOA", ftInteger, 0, "D.CODIGOPESSOA"});
  c.push_back({"DATALCTOFIS", ftDate, 0, "D.DATALCTOFIS"});
  c.push_back({"NUMERONF", ftInteger, 0, "D.NUMERONF"});
  return c;
}

Cursor Resumo(std::vector<Faixa> codigos, std::vector<Coluna> colunas = kResumo) {
  return {.Nome = "cdsDados",
          .Origem = Fonte::TotalICMS,
          .Codigos = std::move(codigos),
          .Colunas = std::move(colunas),
          .Filtro = "T.SEQ < 1000",
          .Ordem = "T.DATATOTAL, T.CODIGOOPERACAOFIS, T.SEQ"};
}

// Items: 1598 to 1601 debits, 1604 to 1607 credits, 1608 debit balance, 1609 credit balance.
const Modulo& Outros() {
  static const Modulo m{.Classe = "TnFisDPListarTotalICMSOutros",
                        .Estado = "",
                        .Datas = Periodo::Datas,
                        .Cursores = {Resumo({{1598, 1609}})}};
  return m;
}

// Items: 1501 to 1507 credits, 1508 to 1514 debits, 1520 to 1532 balances.
const Modulo& RS() {
  static const Modulo m{.Classe = "TnFisDPListarTotalICMSRS",
                        .Estado = "RS",
                        .Datas = Periodo::Datas,
                        .Cursores = {Resumo({{1501, 1507}, {1508, 1514}, {1520, 1532}})}};
  return m;
}

// Items: 1750 on debits, 1754 on credits, 1760 on balances. cdsTotalICMS: the codes of the special regimes
// (600 to 608 simples, 610 to 616 bars and restaurants, 620 to 626 estimate).
const Modulo& SC() {
  static const Modulo m{.Classe = "TnFisDPListarTotalICMSSC",
                        .Estado = "SC",
                        .Datas = Periodo::Datas,
                        .Cursores = {Resumo({{1750, 1769}}, ResumoComDocumento()),
                                     {.Nome = "cdsTotalICMS",
                                      .Origem = Fonte::TotalICMS,
                                      .Codigos = {{600, 608}, {610, 616}, {620, 626}},
                                      .Colunas = {{"CodigoOperacaoFis", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                                  {"DescrOperacaoFis", ftString, 100, "O.DESCROPERACAOFIS"},
                                                  {"ValorTotal", ftFloat, 0, "T.VALORTOTAL"},
                                                  {"ClassifOperacaoFis", ftString, 20, "O.CLASSIFOPERACAOFIS"}},
                                      .Filtro = "T.SEQ = 0",
                                      .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL"}}};
  return m;
}

const Modulo& AL() {
  static const Modulo m{.Classe = "TnFisDPListarTotalICMSAL",
                        .Estado = "AL",
                        .Datas = Periodo::Datas,
                        .Cursores = {Resumo({{1750, 1769}}, ResumoComDocumento())}};
  return m;
}

// ST per state: 1010 to 1019 printed lines, 1020 to 1029 working lines (TipoRegistro 1), 1030 to 1039 the
// rate difference, left out with "pIgnorarIcmsDifa".
const Modulo& SubTribut() {
  static const Modulo m{
      .Classe = "TnFisDPGerarSubTribut",
      .Estado = "",
      .Datas = Periodo::Datas,
      .Cursores = {{.Nome = "cdsDados",
                    .Origem = Fonte::SubTribut,
                    .Codigos = {{1010, 1029}, {1030, 1039, "pIgnorarIcmsDifa"}},
                    .Colunas = {{"SiglaEstado", ftString, 2, "T.SIGLAESTADO"},
                                {"Descr", ftString, 100, "O.DESCROPERACAOFIS"},
                                {"Codigo", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                {"TipoRegistro", ftInteger, 0,
                                 "case when T.CODIGOOPERACAOFIS between 1020 and 1029 then 1 else 0 end"},
                                {"ORDEM", ftInteger, 0, "T.CODIGOOPERACAOFIS"}},
                    .Ordem = "T.SIGLAESTADO, T.CODIGOOPERACAOFIS, T.DATAINICIAL",
                    .Indice = "SIGLAESTADO",
                    .PorMes = true}},
      .Parametros = {{"pIgnorarIcmsDifa", "0"}},
      .ListaUF = "cdsDados"};
  return m;
}

// DIFAL/FCP per state: 1100 to 1119 printed lines, 1120 to 1129 working lines (TIPOREGISTRO 1).
const Modulo& DifalFCP() {
  static const Modulo m{
      .Classe = "TnFisDPGerarDIFALFCP",
      .Estado = "",
      .Datas = Periodo::Datas,
      .Cursores = {{.Nome = "cdsDados",
                    .Origem = Fonte::DifalFCP,
                    .Codigos = {{1100, 1129}},
                    .Colunas = {{"SIGLAESTADO", ftString, 2, "T.SIGLAESTADO"},
                                {"CODIGO", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                {"TIPOREGISTRO", ftInteger, 0,
                                 "case when T.CODIGOOPERACAOFIS between 1120 and 1129 then 1 else 0 end"},
                                {"DESCR", ftString, 100, "O.DESCROPERACAOFIS"}},
                    .Ordem = "T.SIGLAESTADO, T.CODIGOOPERACAOFIS, T.DATAINICIAL",
                    .Indice = "SIGLAESTADO",
                    .PorMes = true}},
      .ListaUF = "cdsDados"};
  return m;
}

// A DIME quadro laid out by DIMESCLINHA.
Cursor QuadroDime(const char* nome, const char* filtro, std::vector<Coluna> colunas) {
  return {
      .Nome = nome, .Origem = Fonte::DimeRegra, .Colunas = std::move(colunas), .Filtro = filtro, .Ordem = "R.ORDEM"};
}

Cursor QuadroDime(const char* nome, const char* filtro) {
  return QuadroDime(nome, filtro,
                    {{"DESCRICAO", ftString, 200, "R.DESCRLINHA"},
                     {"VALOR", ftFloat, 0, "T.VALORTOTAL"},
                     {"SEQ", ftString, 10, "R.LINHA"}});
}

// The DIME of the month of pDataInicial.
const Modulo& Dime() {
  static const Modulo m{
      .Classe = "TnFisDPGerarDIME",
      .Estado = "SC",
      .Datas = Periodo::MesInicial,
      .Cursores = {QuadroDime("cdsQuadro0", "R.QUADRO = 0",
                              {{"CODIGO", ftInteger, 0, "cast(R.LINHA as integer)"},
                               {"DESCR", ftString, 200, "R.DESCRLINHA"},
                               {"VALOR", ftFloat, 0, "T.VALORTOTAL"}}),
                   QuadroDime("cdsQuadro4", "R.QUADRO = 4"),
                   QuadroDime("cdsQuadro5", "R.QUADRO = 5"),
                   QuadroDime("cdsQuadro6", "R.QUADRO = 6"),
                   QuadroDime("cdsQuadro7", "R.QUADRO = 7"),
                   QuadroDime("cdsQuadro8", "R.QUADRO = 8"),
                   QuadroDime("cdsQuadro9", "R.QUADRO = 9"),
                   QuadroDime("cdsQuadro10", "R.QUADRO = 10"),
                   QuadroDime("cdsQuadro11", "R.QUADRO = 11",
                              {{"SEQ", ftString, 10, "R.LINHA"},
                               {"DESCR", ftString, 200, "R.DESCRLINHA"},
                               {"VALOR", ftFloat, 0, "T.VALORTOTAL"}}),
                   {.Nome = "cdsQuadro12",
                    .Origem = Fonte::DebitoEstadual,
                    .Colunas = {{"ORIGEM", ftInteger, 0, "T.ORIGEMDADO"},
                                {"CODIGORECEITA", ftString, 10, "I.CODIGORECEITA"},
                                {"CLASSEVENCIMENTO", ftInteger, 0, "T.FORMADEBITO"},
                                {"DATAVENCIMENTO", ftDate, 0, "coalesce(V.DATAVENCIMENTO, T.DATALCTOCTR)"},
                                {"VALOR", ftFloat, 0, "T.VALORDEBITO"},
                                {"NUMEROACORDO", ftString, 30, "T.CHAVEORIGEM"}},
                    .Ordem = "T.DATALCTOCTR, T.SEQ"}}};
  return m;
}

// Simplified RS: titles 1400 and 1410, items 1401 to 1409 (revenue) and 1411 to 1419 (assessment; 1413
// own ICMS, 1414 ST, 1416 a count), 1450 own debits overdue by due day (SEQ).
const Modulo& RSSimples() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSRSSimples",
      .Estado = "RS",
      .Datas = Periodo::Competencia,
      .Cursores = {{.Nome = "cdsDados",
                    .Origem = Fonte::TotalICMS,
                    .Codigos = {{1401, 1409}, {1411, 1419}},
                    .Colunas = {{"Codigo", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                {"Descricao", ftString, 200, "O.DESCROPERACAOFIS"},
                                {"Seq", ftInteger, 0, "T.CODIGOOPERACAOFIS - 1400"},
                                {"CLASSIF", ftInteger, 0, "(T.CODIGOOPERACAOFIS - 1400) / 10 + 1"}},
                    .Filtro = "T.SEQ = 0",
                    .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
                    .Indice = "CLASSIF;CODIGO",
                    .PorMes = true,
                    .Fixas = {{{1400, "RECEITA BRUTA", Null, 1}}, {{1410, "APURAÇÃO DO ICMS", Null, 2}}}},
                   {.Nome = "cdsICMS",
                    .Origem = Fonte::TotalICMS,
                    .Codigos = {{1413, 1414}},
                    .Colunas = {{"Ordem", ftInteger, 0, "0", "Ordem"},
                                {"DataVencimento", ftDate, 0, "V.DATAVENCIMENTO", "Vencimento"},
                                {"ValorProprio", ftFloat, 0,
                                 "sum(case when T.CODIGOOPERACAOFIS = 1413 then T.VALORTOTAL else 0 end)",
                                 "ICMS Próprio"},
                                {"ValorST", ftFloat, 0,
                                 "sum(case when T.CODIGOOPERACAOFIS = 1414 then T.VALORTOTAL else 0 end)",
                                 "ICMS Subst. Tributária"}},
                    .Filtro = "T.SEQ = 0",
                    .Juncao =
                        "join IMPOSTOVENCIMENTO V on V.CODIGOIMPOSTO = 1 and V.VARIACAOIMPOSTO = 1 and T.DATATOTAL "
                        "between V.PERIODOAPURACAOINICIAL and V.PERIODOAPURACAOFINAL",
                    .Agrupar = "V.DATAVENCIMENTO",
                    .Ordem = "V.DATAVENCIMENTO",
                    .Numerar = "Ordem"},
                   {.Nome = "cdsFator",
                    .Origem = Fonte::TotalICMS,
                    .Codigos = {{1450, 1450}},
                    .Colunas = {{"DiaVencimento", ftInteger, 0, "T.SEQ", "Dia do Vencimento"},
                                {"ValorProprio", ftFloat, 0, "sum(T.VALORTOTAL)", "Valor Próprio"}},
                    .Agrupar = "T.SEQ",
                    .Ordem = "T.SEQ"}},
      .Parametros = {{"pDetalhar", "0"}}};
  return m;
}

// SC, AL, AP and PA keep their assessments in their own tables but their modules are named after their
// declarations (DIME, DACAL, DIAP, DIEF): under the state's own name they serve the range statements.
const Modulo& FaixaSC() {
  static const Modulo m = ModuloFaixa("TnFisDPGerarICMSSC", "SC");
  return m;
}
const Modulo& FaixaAL() {
  static const Modulo m = ModuloFaixa("TnFisDPGerarICMSAL", "AL");
  return m;
}
const Modulo& FaixaAP() {
  static const Modulo m = ModuloFaixa("TnFisDPGerarICMSAP", "AP");
  return m;
}
const Modulo& FaixaPA() {
  static const Modulo m = ModuloFaixa("TnFisDPGerarICMSPA", "PA");
  return m;
}

QUADRO_REGISTRAR(Outros);
QUADRO_REGISTRAR(RS);
QUADRO_REGISTRAR(SC);
QUADRO_REGISTRAR(AL);
QUADRO_REGISTRAR(SubTribut);
QUADRO_REGISTRAR(DifalFCP);
QUADRO_REGISTRAR(Dime);
QUADRO_REGISTRAR(RSSimples);
QUADRO_REGISTRAR(FaixaSC);
QUADRO_REGISTRAR(FaixaAL);
QUADRO_REGISTRAR(FaixaAP);
QUADRO_REGISTRAR(FaixaPA);

}  // namespace
