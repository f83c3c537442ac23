// "TnFisDPGerarDIEF": the state declaration of PA as the assessment book reads it, for the assessed period that
// starts on "pDataInicial". Quadro 11 is the ICMS lines of the establishment's documents that are not cancelled, by
// CFOP and rate (TIPO 0; a CFOP taxed at two rates comes as two rows), each first digit closed by a subtotal row of
// TIPO 1, with the declaration's dotted column names. Quadros 18, 19 and 20 and annex III are the office's TOTALICMSPA
// items of the period (SEQ 0, described in OPERACAOFIS): 4300-4370 debits, 4371-4459 credits, 4460-4499 balances, their
// TIPO the item's classification ("1" when none; "2" an item that is shown only when it has an amount), the book adding
// the other operations typed for the period (OUTRAOPERACAOICMSPA) to these cursors; 4500-4599 the ICMS by tax code, the
// state's revenue code in VALORTEXTO, its refund or compensation (the closing map's column) a detail row of SEQ 1.
// "pExisteApuracao" is "0" for a period closed without TOTALICMSPA items.
// The declaration's other quadros are TOTALICMSPA items of the period as well, their line number the item's
// classification: 4200-4219 quadro 10 (the answer in VALORTEXTO), 4220-4239 quadro 12, 4240-4259 quadro 13,
// 4260-4279 quadros 14/16 (opening stock) and 4280-4299 quadros 15/17 (closing stock), these two as two rows per
// item, the previous year's value (detail row SEQ 1) first and the current year's (SEQ 0) second. Annex I is the
// items 4600-4609 (purchases from rural producers) and 4610-4619 (the outputs of the establishment's option) by
// municipality: their detail rows (SEQ 1 on) that name a PA municipality. Annex V is the month's credit-card sales
// the card administrators reported (VENDACARTAOPA), by administrator and brand.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

Cursor Quadro11(const char* nome, Fonte lado) {
  return MovimentoPorAliquota(
      nome, lado, {{"TIPO", ftInteger, 0, "0"}},
      {"CodigoCFOP", "DesrCFOP", "CodContabil", "VlrContabil", "OperacaoImposto.BaseCalculo",
       "OperacaoImposto.ValorImposto", "OperacaoSemImposto.Isentas", "OperacaoSemImposto.Outras"},
      {.ColunaTipo = "TIPO", .ColunaCodigo = "CodigoCFOP", .Tipo = 1});
}

Cursor QuadroApuracao(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"Codigo", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                      {"Valor", ftFloat, 0, "T.VALORTOTAL"},
                      {"Descr", ftString, 200, "O.DESCROPERACAOFIS"},
                      {"TIPO", ftString, 10, "coalesce(O.CLASSIFOPERACAOFIS, '1')"},
                      {"SEQ", ftInteger, 0, "T.SEQ"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS"};
}

const char* const kResComp =
    "(select sum(R.VALORTOTAL) from TOTALICMSPA R where R.CODIGOEMPRESA = T.CODIGOEMPRESA and R.CODIGOESTAB = "
    "T.CODIGOESTAB and R.DATATOTAL = T.DATATOTAL and R.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS and R.SEQ = 1)";

// A quadro of lines: the item's classification as line number, its description and amount.
Cursor QuadroLinhas(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"Seq", ftString, 10, "O.CLASSIFOPERACAOFIS"},
                      {"Descr", ftString, 200, "O.DESCROPERACAOFIS"},
                      {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS"};
}

// Two rows per item, whatever was stored: the previous year's (ANO 1, the item's detail row SEQ 1) and then the
// current year's (ANO 0). The description carries the line number before a "-", as the declaration lists it.
Cursor QuadroDoisAnos(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"Seq", ftString, 10, "O.CLASSIFOPERACAOFIS"},
                      {"Descr", ftString, 200,
                       "coalesce(O.CLASSIFOPERACAOFIS, '') || ' - ' || O.DESCROPERACAOFIS"},
                      {"Valor", ftFloat, 0, "sum(case when T.SEQ = Y.ANO then T.VALORTOTAL else 0 end)"}},
          .Filtro = "T.SEQ in (0, 1)",
          .Juncao = "join (select 1 as ANO union all select 0 as ANO) Y on 1 = 1",
          .Agrupar = "T.CODIGOOPERACAOFIS, O.CLASSIFOPERACAOFIS, O.DESCROPERACAOFIS, Y.ANO",
          .Ordem = "T.CODIGOOPERACAOFIS, Y.ANO desc"};
}

Cursor AnexoI(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"CodigoMunic", ftString, 10, "'' || T.CODIGOMUNIC"},
                      {"NomeMunic", ftString, 60, "M.NOMEMUNIC"},
                      {"Valor", ftFloat, 0, "sum(T.VALORTOTAL)"}},
          .Filtro = "T.SEQ > 0 and T.CODIGOMUNIC is not null",
          .Juncao = "left join MUNICIPIO M on M.SIGLAESTADO = 'PA' and M.CODIGOMUNIC = T.CODIGOMUNIC",
          .Agrupar = "T.CODIGOMUNIC, M.NOMEMUNIC",
          .Ordem = "M.NOMEMUNIC, T.CODIGOMUNIC"};
}

Cursor AnexoV() {
  return {.Nome = "cdsAnexoV",
          .Origem = Fonte::Tabela,
          .Colunas = {{"InscrFederal", ftString, 20, "T.INSCRFEDERAL"},
                      {"RazaoSocial", ftString, 100, "T.RAZAOSOCIAL"},
                      {"Bandeira", ftString, 40, "T.BANDEIRA"},
                      {"TotalVenda", ftFloat, 0, "sum(T.TOTALVENDA)"},
                      {"TotalEstorno", ftFloat, 0, "sum(T.TOTALESTORNO)"}},
          .Filtro = "T.DATAVENDA between :pDataInicial and :pDataFinal",
          .Agrupar = "T.INSCRFEDERAL, T.RAZAOSOCIAL, T.BANDEIRA",
          .Ordem = "T.RAZAOSOCIAL, T.INSCRFEDERAL, T.BANDEIRA",
          .Tabela = "VENDACARTAOPA"};
}

std::vector<Cursor> DeclaracaoPA() {
  return {{.Nome = "cdsQ10",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{4200, 4219}},
           .Colunas = {{"Seq", ftString, 10, "O.CLASSIFOPERACAOFIS"},
                       {"Descr", ftString, 200, "O.DESCROPERACAOFIS"},
                       {"ValorTexto", ftString, 200, "T.VALORTEXTO"},
                       {"Valor", ftString, 200, "T.VALORTEXTO"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS"},
          QuadroLinhas("cdsQ12", 4220, 4239),
          QuadroLinhas("cdsQ13", 4240, 4259),
          QuadroDoisAnos("cdsQ14e16", 4260, 4279),
          QuadroDoisAnos("cdsQ15e17", 4280, 4299),
          AnexoI("cdsAnexoIEnt", 4600, 4609),
          AnexoI("cdsAnexoISai", 4610, 4619),
          AnexoV()};
}

std::vector<Cursor> LivroPA() {
  return {Quadro11("cdsQ11Ent", Fonte::Entradas),
          Quadro11("cdsQ11Sai", Fonte::Saidas),
          QuadroApuracao("cdsQ18", 4300, 4370),
          QuadroApuracao("cdsQ19", 4371, 4459),
          QuadroApuracao("cdsQ20", 4460, 4499),
          {.Nome = "cdsAnexoIII",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{4500, 4599}},
           .Colunas = {{"CodigoImposto", ftString, 20, "T.VALORTEXTO"},
                       {"DescrImposto", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"ValorICMS", ftFloat, 0, "T.VALORTOTAL"},
                       // The closing map's: the refund or compensation of the item, its detail line of SEQ 1.
                       {"ValorResComp", ftFloat, 0, String("coalesce(") + kResComp + ", 0)"},
                       {"ValorTotal", ftFloat, 0, String("T.VALORTOTAL + coalesce(") + kResComp + ", 0)"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS"}};
}

const Modulo& PA() {
  static const Modulo m{.Classe = "TnFisDPGerarDIEF",
                        .Estado = "PA",
                        .Datas = Periodo::PeriodoApurado,
                        .Cursores = Juntar({LivroPA(), DeclaracaoPA()}),
                        .ApuracaoComTotais = true};
  return m;
}

QUADRO_REGISTRAR(PA);

}  // namespace
