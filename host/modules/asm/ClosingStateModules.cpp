// The state modules the monthly closing map reads that no book or statement declared before:
// - "TnFisDPDemonstrativoSPEDPadrao": the SPED registers E110 (assessment values: field, text, amount) and E116
//   (obligations: code, amount, due date) of the month of the assessment "pIndSubApuracao" asks for, as the office
//   stored them: the establishment's own in SPEDE110 and SPEDE116, a sub-assessment's in SPEDAPURACAOICMS under its
//   indicator; the module computes nothing. "pTipoApuracao" is taken and kept for its callers. The standard SPED
//   statement reads more of it (below).
// - "TnFisDPGerarICMSOutrosEstados": the ICMS of the states without a table of their own, items 1598 to 1609 of
//   TOTALICMSOUTROS (1598 to 1603 debits, 1604 to 1607 credits, 1608 and 1609 balances) as description/value lines
//   under the titles of their groups (SEQ null), summed over the range.
// - "TnFisDPGerarICMSSE": the ICMS of SE from TOTALICMSSE, items 28000 to 28029 debits, 28030 to 28059 credits and
//   28060 to 28099 balances, one cursor each, for the assessed period that starts on "pDataInicial"; and the range
//   statements' items by month over a competence range.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The ICMS summary of a side's lines (LCTOFISENTCFOP or LCTOFISSAICFOP) of the month by rate and CFOP, documents
// not cancelled.
Cursor ResumoICMS(const char* nome, const char* tabela, const char* filtro) {
  return {.Nome = nome,
          .Origem = Fonte::Tabela,
          .Colunas = {{"ALIQUOTA", ftFloat, 0, "T.ALIQIMPOSTO", "Alíquota"},
                      {"CODIGOCFOP", ftInteger, 0, "T.CODIGOCFOP", "CFOP"},
                      {"VALORCONTABIL", ftFloat, 0, "sum(T.VALORCONTABIL)", "Valor Operação"},
                      {"BASECALCULO", ftFloat, 0, "sum(T.BASEIMPOSTO)", "Base Cálculo"},
                      {"VALORICMS", ftFloat, 0, "sum(T.VALORIMPOSTO)", "Valor ICMS"},
                      {"ISENTASOUTRAS", ftFloat, 0, "sum(T.ISENTASIMPOSTO + T.OUTRASIMPOSTO)", "Isentas/Outras"}},
          .Filtro = filtro,
          .Agrupar = "T.ALIQIMPOSTO, T.CODIGOCFOP",
          .Ordem = "T.ALIQIMPOSTO, T.CODIGOCFOP",
          .Tabela = tabela};
}

// The document adjustments (SPEDAJUSTEDOCUMENTO) of a side of the month by code.
Cursor ResumoAjustes(const char* nome, const char* filtro) {
  return {.Nome = nome,
          .Origem = Fonte::Tabela,
          .Colunas = {{"CODAJUSTE", ftString, 10, "T.CODAJUSTE", "Código Ajuste"},
                      {"DESCRICAO", ftString, 200, "min(T.DESCRICAO)", "Descrição"},
                      {"BASECALCULO", ftFloat, 0, "sum(T.BASECALCULO)", "Base Cálculo"},
                      {"VALORICMS", ftFloat, 0, "sum(T.VALORICMS)", "Valor ICMS"},
                      {"OUTROSVALORES", ftFloat, 0, "sum(T.OUTROSVALORES)", "Outros Valores"}},
          .Filtro = filtro,
          .Agrupar = "T.CODAJUSTE",
          .Ordem = "T.CODAJUSTE",
          .Tabela = "SPEDAJUSTEDOCUMENTO"};
}

// The rows of a register of SPEDAPURACAOICMS of the month: (code, description, value), for E115's 1925 (code, value,
// description), for E116's 1926 (code, value, due date, reference).
Cursor Registro(const char* nome, const char* filtro, const char* rotuloCodigo, int forma = 0) {
  const Coluna codigo{"CODIGO", ftString, 20, "T.CODIGO", rotuloCodigo};
  const Coluna descricao{"DESCRICAO", ftString, 200, "T.DESCRICAO", "Descrição"};
  const Coluna valor{"VALOR", ftFloat, 0, "T.VALOR", "Valor"};
  std::vector<Coluna> colunas = {codigo, descricao, valor};
  if (forma == 1) colunas = {codigo, valor, descricao};
  if (forma == 2)
    colunas = {
        codigo, valor, {"DATA1", ftDate, 0, "T.DATA1", "Vencimento"}, {"DATA2", ftDate, 0, "T.DATA2", "Referência"}};
  return {.Nome = nome,
          .Origem = Fonte::Tabela,
          .Colunas = colunas,
          .Filtro = filtro,
          .Ordem = "T.SEQ",
          .Tabela = "SPEDAPURACAOICMS"};
}

#define SPED_MES "T.DATAINICIAL between :pDataInicial and :pDataFinal"
// The assessment asked for: the establishment's own is stored under '0' and asked for as "", "0" or "1" (the closing
// map's name for it; a sub-assessment's indicator is 3 to 8).
#define SPED_INDICADOR \
  "T.INDSUBAPURACAO = case when :pIndSubApuracao in ('', '0', '1') then '0' else :pIndSubApuracao end"
// The E110 and E116 of every assessment: the own ones from their tables under '0', the sub-assessments' as stored.
#define SPED_REGISTRO(colunasProprias, tabelaPropria, colunas, registro)                                            \
  "(select CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, '0' as INDSUBAPURACAO, SEQ, " colunasProprias                   \
  " from " tabelaPropria " union all select CODIGOEMPRESA, CODIGOESTAB, DATAINICIAL, INDSUBAPURACAO, SEQ, " colunas \
  " from SPEDAPURACAOICMS where REGISTRO = '" registro "' and INDSUBAPURACAO <> '0')"
#define SPED_LINHAS(L)                                                                                                \
  "T.DATALCTOFIS between :pDataInicial and :pDataFinal and T.TIPOIMPOSTO = 1 and not exists (select 1 from LCTOFIS" L \
  " N where N.CODIGOEMPRESA = T.CODIGOEMPRESA and N.CHAVELCTOFIS" L " = T.CHAVELCTOFIS" L " and N.CANCELADA = '1')"

// The standard SPED statement reads, beside E110 and E116: the ICMS and adjustment summaries of the month, E111 and
// E115 of the same assessment (SPEDAPURACAOICMS), and the registers 1920 to 1926 of the sub-assessment
// "pIndSubApuracao" (SPEDAPURACAOICMS under that indicator).
const Modulo& SPEDPadrao() {
  static const Modulo m{
      .Classe = "TnFisDPDemonstrativoSPEDPadrao",
      .Estado = "",
      .Datas = Periodo::MesInicial,
      .Cursores = {{.Nome = "nClientDataSetE110",
                    .Origem = Fonte::Tabela,
                    .Colunas = {{"CAMPO", ftString, 20, "T.CAMPO", "Campo"},
                                {"DESCRICAO", ftString, 200, "T.DESCRICAO", "Descrição"},
                                {"VALOR", ftFloat, 0, "T.VALOR", "Valor"}},
                    .Filtro = SPED_MES " and " SPED_INDICADOR,
                    .Ordem = "T.SEQ",
                    .Tabela = SPED_REGISTRO("CAMPO, DESCRICAO, VALOR", "SPEDE110", "CODIGO, DESCRICAO, VALOR", "E110")},
                   {.Nome = "nClientDataSetE116",
                    .Origem = Fonte::Tabela,
                    .Colunas = {{"CODIGOOBRIGACAO", ftString, 10, "T.CODIGOOBRIGACAO", "Código Obrigação"},
                                {"VALOR", ftFloat, 0, "T.VALOR", "Valor"},
                                {"DATAVENCIMENTO", ftDate, 0, "T.DATAVENCIMENTO", "Vencimento"}},
                    .Filtro = SPED_MES " and " SPED_INDICADOR,
                    .Ordem = "T.SEQ",
                    .Tabela = SPED_REGISTRO("CODIGOOBRIGACAO, VALOR, DATAVENCIMENTO", "SPEDE116",
                                            "CODIGO, VALOR, DATA1", "E116")},
                   ResumoICMS("nClientDataSetResumoICMSEnt", "LCTOFISENTCFOP", SPED_LINHAS("ENT")),
                   ResumoICMS("nClientDataSetResumoICMSSai", "LCTOFISSAICFOP", SPED_LINHAS("SAI")),
                   ResumoAjustes("nClientDataSetResumoAjustesEnt",
                                 "T.DATALCTOFIS between :pDataInicial and :pDataFinal and T.LADO = 'E'"),
                   ResumoAjustes("nClientDataSetResumoAjustesSai",
                                 "T.DATALCTOFIS between :pDataInicial and :pDataFinal and T.LADO = 'S'"),
                   Registro("nClientDataSetE111", SPED_MES " and " SPED_INDICADOR " and T.REGISTRO = 'E111'",
                            "Código Ajuste"),
                   Registro("nClientDataSetE115", SPED_MES " and " SPED_INDICADOR " and T.REGISTRO = 'E115'",
                            "Código Informação"),
                   Registro("nClientDataSetReg1920",
                            SPED_MES " and T.INDSUBAPURACAO = :pIndSubApuracao and T.REGISTRO = 'E110'", "Campo"),
                   Registro("nClientDataSetReg1921",
                            SPED_MES " and T.INDSUBAPURACAO = :pIndSubApuracao and T.REGISTRO = 'E111'",
                            "Código Ajuste"),
                   Registro("nClientDataSetReg1925",
                            SPED_MES " and T.INDSUBAPURACAO = :pIndSubApuracao and T.REGISTRO = 'E115'",
                            "Código Informação", 1),
                   Registro("nClientDataSetReg1926",
                            SPED_MES " and T.INDSUBAPURACAO = :pIndSubApuracao and T.REGISTRO = 'E116'",
                            "Código Obrigação", 2)},
      .Parametros = {{"pTipoApuracao", "1"}, {"pIndSubApuracao", "1"}}};
  return m;
}

QUADRO_REGISTRAR(SPEDPadrao);

const Modulo& OutrosEstados() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSOutrosEstados",
      .Estado = "",
      .Datas = Periodo::Competencia,
      .Cursores = {{.Nome = "cdsDados",
                    .Origem = Fonte::TotalICMS,
                    .Codigos = {{1598, 1609}},
                    .Colunas = {{"CODIGO", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                {"SEQ", ftString, 3,
                                 "case when T.CODIGOOPERACAOFIS <= 1603 then T.CODIGOOPERACAOFIS - 1597 when "
                                 "T.CODIGOOPERACAOFIS <= 1607 then T.CODIGOOPERACAOFIS - 1603 else "
                                 "T.CODIGOOPERACAOFIS - 1607 end"},
                                {"DESCRICAO", ftString, 100, "O.DESCROPERACAOFIS"},
                                {"VALOR", ftFloat, 0, "sum(T.VALORTOTAL)"}},
                    .Filtro = "T.SEQ = 0",
                    .Agrupar = "T.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS",
                    .Ordem = "T.CODIGOOPERACAOFIS",
                    .Fixas = {{{Null, Null, "DÉBITOS", Null}, {{1598, 1603}}},
                              {{Null, Null, "CRÉDITOS", Null}, {{1604, 1607}}},
                              {{Null, Null, "APURAÇÃO DOS SALDOS", Null}, {{1608, 1609}}}}}},
      .Parametros = {{"pDetalhar", "0"}}};
  return m;
}

QUADRO_REGISTRAR(OutrosEstados);

Cursor ListaSE(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"CodigoOperacao", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                      {"DESCROPERACAOFIS", ftString, 100, "O.DESCROPERACAOFIS"},
                      {"Valor", ftFloat, 0, "sum(T.VALORTOTAL)"}},
          .Filtro = "T.SEQ = 0",
          .Agrupar = "T.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS",
          .Ordem = "T.CODIGOOPERACAOFIS"};
}

const Modulo& SE() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSSE",
      .Estado = "SE",
      .Datas = Periodo::Qualquer,
      .Cursores = Juntar({{ListaSE("cdsDebitosImposto", 28000, 28029), ListaSE("cdsCreditosImposto", 28030, 28059),
                           ListaSE("cdsSaldo", 28060, 28099)},
                          GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(SE);

}  // namespace
