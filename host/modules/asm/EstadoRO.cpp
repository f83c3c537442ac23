// "TnFisDPGerarICMSRO": the ICMS of RO as its monthly statement reads it, for the assessed period that starts on
// "pDataInicial" (or the dates and ranges other callers give): the period's ICMS lines by CFOP for the state, the
// other states and abroad on each side, and from the office's TOTALICMSRO the assessment, the stock, the
// complementary information and the anticipated credit, with the state debits of the period.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The ICMS lines of one side whose CFOP begins with the digit: one row per CFOP ("1.102").
Cursor PorCFOP(const char* nome, Fonte lado, int digito) {
  return {.Nome = nome,
          .Origem = lado,
          .Codigos = {{digito * 1000, digito * 1000 + 999}},
          .Colunas = {{"CFOP", ftString, 10, "L.CODIGOCFOP", nullptr, kMascaraCFOP},
                      {"DescrCFOP", ftString, 100, "C.DESCRCFOP"},
                      {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                      {"ValorImposto", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                      {"Isentas", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                      {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                      {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")}},
          .Filtro = "L.TIPOIMPOSTO = 1",
          .Agrupar = "L.CODIGOCFOP, C.DESCRCFOP",
          .Ordem = "L.CODIGOCFOP",
          .Contrato = Carga::Mensal};
}

// A row per detail line (SEQ 1, 2...) of the items.
Cursor Detalhe(const char* nome, int de, int ate, std::vector<Coluna> colunas) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = std::move(colunas),
          .Filtro = "T.SEQ > 0",
          .Agrupar = "T.SEQ",
          .Ordem = "T.SEQ",
          .Contrato = Carga::Mensal};
}

String Texto(int codigo) {
  return "max(case when T.CODIGOOPERACAOFIS = " + IntToStr(codigo) + " then T.VALORTEXTO end)";
}

// Items of TOTALICMSRO: 59000-59019 debits, 59020-59039 credits, 59040-59099 the balances (SEQ 0), each quadro
// opened by a title row (TIPOREG 1, OPERACAO null); the stock, a detail line per inventory with 59100 and 59101
// the initial taxed and other or exempt values (the inventory's date in 59100's VALORTEXTO), 59102 and 59103 the
// final ones (the date in 59102's); the complementary information, a detail line per operation with 59200 the
// value (its operation in VALORTEXTO), 59201 the tax incentive (the description) and 59202 the ICMS debit (the
// revenue code), the operation's code in TOTALICMSDETALHE.CLASSIF; the anticipated credit, items 59300-59399
// one per detail line, with the document in TOTALICMSDETALHE.NUMERONF and the instalment in VALORTEXTO.
std::vector<Cursor> Demonstrativo() {
  return {PorCFOP("cdsEntEstado", Fonte::Entradas, 1),
          PorCFOP("cdsEntOutEstado", Fonte::Entradas, 2),
          PorCFOP("cdsEntExterior", Fonte::Entradas, 3),
          PorCFOP("cdsSaiEstado", Fonte::Saidas, 5),
          PorCFOP("cdsSaiOutEstado", Fonte::Saidas, 6),
          PorCFOP("cdsSaiExterior", Fonte::Saidas, 7),
          {.Nome = "cdsApuracao",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{59000, 59099}},
           .Colunas = {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"Valor", ftFloat, 0, "T.VALORTOTAL"},
                       {"TIPOREG", ftInteger, 0, "0"},
                       {"OPERACAO", ftInteger, 0, "T.CODIGOOPERACAOFIS"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
           .Fixas = {{{"DÉBITO DO IMPOSTO", Null, 1, Null}, {{59000, 59019}}},
                     {{"CRÉDITO DO IMPOSTO", Null, 1, Null}, {{59020, 59039}}},
                     {{"APURAÇÃO DOS SALDOS", Null, 1, Null}, {{59040, 59099}}}},
           .Contrato = Carga::Mensal},
          Detalhe("cdsEstoque", 59100, 59103,
                  {{"DATAINVINICIAL", ftString, 20, Texto(59100)},
                   {"VLRINICIALTRIBUTAR", ftFloat, 0, ValorItem({59100})},
                   {"VLRINICIALOUTRASISENTAS", ftFloat, 0, ValorItem({59101})},
                   {"DATAINVFINAL", ftString, 20, Texto(59102)},
                   {"VLRFINALTRIBUTAR", ftFloat, 0, ValorItem({59102})},
                   {"VLRFINALOUTRASISENTAS", ftFloat, 0, ValorItem({59103})}}),
          Detalhe("cdsInfCompl", 59200, 59202,
                  {{"Operacao", ftString, 10, "cast(max(D.CLASSIF) as varchar(10))"},
                   {"Descricao", ftString, 200, Texto(59200)},
                   {"VALOR", ftFloat, 0, ValorItem({59200})},
                   {"INCENTFIS", ftFloat, 0, ValorItem({59201})},
                   {"DEBITOICMS", ftFloat, 0, ValorItem({59202})},
                   {"RECEITA", ftString, 20, Texto(59202)}}),
          {.Nome = "cdsCredFisAnt",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{59300, 59399}},
           .Colunas = {{"Operacao", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                       {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"Documento", ftString, 20, "cast(D.NUMERONF as varchar(20))"},
                       {"Parcela", ftString, 20, "T.VALORTEXTO"},
                       {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
           .Filtro = "T.SEQ > 0",
           .Ordem = "T.SEQ, T.CODIGOOPERACAOFIS",
           .Contrato = Carga::Mensal},
          [] {
            Cursor c = DebitosEstaduais("cdsDebitosEst", "1 = 1", true);
            c.Contrato = Carga::Mensal;
            return c;
          }()};
}

const Modulo& RO() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSRO",
                        .Estado = "RO",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Demonstrativo(), GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(RO);

}  // namespace
