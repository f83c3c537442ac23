// The state modules the monthly closing map reads that no book or statement declared before:
// - "TnFisDPDemonstrativoSPEDPadrao": the SPED registers E110 (assessment values: field, text, amount) and E116
//   (obligations: code, amount, due date) of the month, as the office stored them in SPEDE110 and SPEDE116; the
//   module computes nothing. "pTipoApuracao" and "pIndSubApuracao" are taken and kept for its callers: the tables
//   hold the main assessment ("1", "1") only.
// - "TnFisDPGerarICMSOutrosEstados": the ICMS of the states without a table of their own, items 1598 to 1609 of
//   TOTALICMSOUTROS (1598 to 1603 debits, 1604 to 1607 credits, 1608 and 1609 balances) as description/value lines
//   under the titles of their groups (SEQ null), summed over the range.
// - "TnFisDPGerarICMSSE": the ICMS of SE from TOTALICMSSE, items 28000 to 28029 debits, 28030 to 28059 credits and
//   28060 to 28099 balances, one cursor each, for the assessed period that starts on "pDataInicial".
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

const Modulo& SPEDPadrao() {
  static const Modulo m{
      .Classe = "TnFisDPDemonstrativoSPEDPadrao",
      .Estado = "",
      .Datas = Periodo::MesInicial,
      .Cursores = {{.Nome = "nClientDataSetE110",
                    .Origem = Fonte::Tabela,
                    .Colunas = {{"CAMPO", ftString, 20, "T.CAMPO"},
                                {"DESCRICAO", ftString, 200, "T.DESCRICAO"},
                                {"VALOR", ftFloat, 0, "T.VALOR"}},
                    .Filtro = "T.DATAINICIAL between :pDataInicial and :pDataFinal",
                    .Ordem = "T.SEQ",
                    .Tabela = "SPEDE110"},
                   {.Nome = "nClientDataSetE116",
                    .Origem = Fonte::Tabela,
                    .Colunas = {{"CODIGOOBRIGACAO", ftString, 10, "T.CODIGOOBRIGACAO"},
                                {"VALOR", ftFloat, 0, "T.VALOR"},
                                {"DATAVENCIMENTO", ftDate, 0, "T.DATAVENCIMENTO"}},
                    .Filtro = "T.DATAINICIAL between :pDataInicial and :pDataFinal",
                    .Ordem = "T.SEQ",
                    .Tabela = "SPEDE116"}},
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
  static const Modulo m{.Classe = "TnFisDPGerarICMSSE",
                        .Estado = "SE",
                        .Datas = Periodo::PeriodoApurado,
                        .Cursores = {ListaSE("cdsDebitosImposto", 28000, 28029),
                                     ListaSE("cdsCreditosImposto", 28030, 28059),
                                     ListaSE("cdsSaldo", 28060, 28099)}};
  return m;
}

QUADRO_REGISTRAR(SE);

}  // namespace
