// "TnFisDPGerarDIAP": the state declaration of AP as the assessment book reads it, for the assessed period that
// starts on "pDataInicial". The movement is the ICMS lines of the establishment's documents that are not cancelled,
// by CFOP and rate, so that a CFOP taxed at two rates comes as two rows one after the other; CODCONTABIL is the
// CFOP's book account with its dots taken out, as a number (0 without one). The quadros and the amounts due are the
// office's TOTALICMSAP items of the period (items 16000 to 16199, described in OPERACAOFIS):
//   16000-16009 control items (Tipo 1, which the book does not print), 16010-16039 debits (Tipo 2), 16040-16069
//   credits (Tipo 3), 16070-16089 balances (Tipo 4), all on SEQ 0;
//   16100 normal, 16101 import, 16102 rate difference on fixed assets, 16103 on materials, 16104 tax substitution:
//   the amounts of each due item (SEQ 1, 2...), whose text is in VALORTEXTO.
// "pExisteApuracao" is "0" for a period closed without TOTALICMSAP items. The monthly statement's runs
// ("pDemonstrativo" given) load its own movement and quadros (below).
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The statement's flag: its runs load the movement by CFOP and state.
constexpr const char* kDemonstrativo = "pDemonstrativo";

// The book's movement, by CFOP and rate (the statement's columns empty).
Cursor MovimentoAP(const char* nome, Fonte lado) {
  Cursor c = MovimentoPorAliquota(nome, lado, {},
                                  {"CODIGOCFOP", "DESCRCFOP", "CODCONTABIL", "VALORCONTABILIMPOSTO",
                                   "BASECALCULOIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO"});
  for (const char* n : {"ValorIPI", "ValorSubtribut"}) c.Colunas.push_back({n, ftFloat, 0, "null"});
  c.Colunas.push_back({"SiglaEstado", ftString, 2, "null"});
  c.SemValor = kDemonstrativo;
  return c;
}

std::vector<Cursor> LivroAP() {
  return {MovimentoAP("cdsEntradas", Fonte::Entradas),
          MovimentoAP("cdsSaidas", Fonte::Saidas),
          {.Nome = "cdsApuracao",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{16000, 16089}},
           .Colunas = {{"Descr", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"Tipo", ftInteger, 0,
                        "case when T.CODIGOOPERACAOFIS < 16010 then 1 when T.CODIGOOPERACAOFIS < 16040 then 2 "
                        "when T.CODIGOOPERACAOFIS < 16070 then 3 else 4 end"},
                       {"Valor", ftFloat, 0, "T.VALORTOTAL"},
                       {"Ordem", ftInteger, 0, "T.CODIGOOPERACAOFIS"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS"},
          {.Nome = "cdsRecolhimento",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{16100, 16104}},
           .Colunas = {{"Descr", ftString, 200, "max(T.VALORTEXTO)"},
                       {"ValNormal", ftFloat, 0, ValorItem({16100})},
                       {"ValImportacao", ftFloat, 0, ValorItem({16101})},
                       {"ValDifAliqImob", ftFloat, 0, ValorItem({16102})},
                       {"ValDifAliqMat", ftFloat, 0, ValorItem({16103})},
                       {"ValSubsTrib", ftFloat, 0, ValorItem({16104})}},
           .Filtro = "T.SEQ > 0",
           .Agrupar = "T.SEQ",
           .Ordem = "T.SEQ"}};
}

// The statement's movement: the lines of the documents that are not cancelled by CFOP and the document's state,
// the ICMS amounts with the IPI and the ST of the same documents; the columns of the book's cursor of the name.
Cursor MovimentoDemonstrativo(const char* nome, Fonte lado) {
  return {.Nome = nome,
          .Origem = lado,
          .Colunas = {{"CODIGOCFOP", ftString, 12, "'' || L.CODIGOCFOP"},
                      {"DESCRCFOP", ftString, 100, "C.DESCRCFOP"},
                      {"CODCONTABIL", ftInteger, 0,
                       "cast(coalesce(nullif(replace(C.CONTACTBLIVRO, '.', ''), ''), '0') as integer)"},
                      {"VALORCONTABILIMPOSTO", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                      {"BASECALCULOIMPOSTO", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                      {"VALORIMPOSTO", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                      {"ISENTASIMPOSTO", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                      {"OUTRASIMPOSTO", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                      {"ValorIPI", ftFloat, 0, SomaImposto(10, "VALORIMPOSTO")},
                      {"ValorSubtribut", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")},
                      {"SiglaEstado", ftString, 2, "N.SIGLAESTADO"}},
          .Filtro = "L.TIPOIMPOSTO in (1, 10, 13)",
          .Agrupar = "L.CODIGOCFOP, N.SIGLAESTADO, C.DESCRCFOP, C.CONTACTBLIVRO",
          .Ordem = "'' || L.CODIGOCFOP, N.SIGLAESTADO",
          .ComValor = kDemonstrativo};
}

// Items of the period (SEQ 0) with their code as text, description and amount.
Cursor Itens(const char* nome, int de, int ate, const char* descricao) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"Codigo", ftString, 10, "'' || T.CODIGOOPERACAOFIS"},
                      {descricao, ftString, 100, "O.DESCROPERACAOFIS"},
                      {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS"};
}

// An annex: its items' detail lines (SEQ 1 on), one per municipality, whose name is in VALORTEXTO.
Cursor Anexo(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"Codigo", ftString, 10, "'' || T.CODIGOOPERACAOFIS"},
                      {"Descr", ftString, 100, "O.DESCROPERACAOFIS"},
                      {"Municipio", ftString, 100, "T.VALORTEXTO"},
                      {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
          .Filtro = "T.SEQ > 0",
          .Ordem = "T.CODIGOOPERACAOFIS, T.SEQ"};
}

// The statement's group. The declaration's quadros are TOTALICMSAP items too: 16200-16219 the DIAP data (the
// answer in VALORTEXTO), 16120-16139 other credits, 16140-16149 annex I and 16150-16159 annex II (per
// municipality), 16160-16169 exemptions and reductions, 16170-16172 ST operations (ST of the state, withheld on
// entries, withheld at source, per detail line described in VALORTEXTO), 16180-16182 the import declarations
// (value in the currency, converted value, currency code 1 dollar / 2 euro, per detail line: the declaration's
// number in VALORTEXTO, its date that of the detail's document), 16190-16191 their FOB and CIF totals; the stock,
// items 12530-12534 the initial inventory and 12535-12539 the final one, each with its taxed, exempt and other
// amounts on SEQ 1, 2 and 3. The GI/ICMS is the interstate movement by state of the documents.
std::vector<Cursor> Demonstrativo() {
  return {MovimentoDemonstrativo("cdsEntradas", Fonte::Entradas),
          MovimentoDemonstrativo("cdsSaidas", Fonte::Saidas),
          {.Nome = "cdsDadosDIAP",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{16200, 16219}},
           .Colunas = {{"Descr", ftString, 100, "O.DESCROPERACAOFIS"}, {"Valor", ftString, 200, "T.VALORTEXTO"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS"},
          {.Nome = "cdsEstoque",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{12530, 12539}},
           .Colunas = {{"Descr", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"ValTribNormal", ftFloat, 0, "sum(case when T.SEQ = 1 then T.VALORTOTAL end)"},
                       {"ValIsentNTrib", ftFloat, 0, "sum(case when T.SEQ = 2 then T.VALORTOTAL end)"},
                       {"ValOutras", ftFloat, 0, "sum(case when T.SEQ = 3 then T.VALORTOTAL end)"},
                       {"OpeFisTribNormal", ftInteger, 0, "T.CODIGOOPERACAOFIS"}},
           .Filtro = "T.SEQ between 1 and 3",
           .Agrupar = "T.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS",
           .Ordem = "T.CODIGOOPERACAOFIS"},
          Itens("cdsOutrosCred", 16120, 16139, "Descricao"),
          Anexo("cdsAnexo1", 16140, 16149),
          Anexo("cdsAnexo2", 16150, 16159),
          Itens("cdsIsenRed", 16160, 16169, "Descr"),
          PorEstado("cdsGIICMSEnt", Fonte::Entradas,
                    {{"SiglaEstado", ftString, 2, "N.SIGLAESTADO"},
                     {"ValorContabilImposto", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                     {"BaseCalculoImposto", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                     {"OutrasImposto", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                     {"DemaisValores", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                     {"Petroleo", ftFloat, 0, SomaSTPetroleo(true)},
                     {"OutrosProd", ftFloat, 0, SomaSTPetroleo(false)}}),
          PorEstado("cdsGIICMSSai", Fonte::Saidas,
                    {{"SiglaEstado", ftString, 2, "N.SIGLAESTADO"},
                     {"ValorContabilImposto", ftFloat, 0, SomaImposto(1, "VALORCONTABIL", "N.CONTRIBUINTE = '1'")},
                     {"ValorContNao", ftFloat, 0, SomaImposto(1, "VALORCONTABIL", "N.CONTRIBUINTE <> '1'")},
                     {"BaseCalculoImposto", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO", "N.CONTRIBUINTE = '1'")},
                     {"BaseCalculoNao", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO", "N.CONTRIBUINTE <> '1'")},
                     {"OutrasImposto", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                     {"DemaisValores", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                     {"ValorSubTribut", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")}}),
          {.Nome = "cdsOperacSubs",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{16170, 16172}},
           .Colunas = {{"Descr", ftString, 200, "max(T.VALORTEXTO)"},
                       {"ValSTEstado", ftFloat, 0, ValorItem({16170})},
                       {"ValRetEntrada", ftFloat, 0, ValorItem({16171})},
                       {"ValRetFonte", ftFloat, 0, ValorItem({16172})}},
           .Filtro = "T.SEQ > 0",
           .Agrupar = "T.SEQ",
           .Ordem = "T.SEQ"},
          {.Nome = "cdsDetalhaDI",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{16180, 16182}},
           .Colunas = {{"NumeroDI", ftString, 30, "max(T.VALORTEXTO)"},
                       {"DataLCTOFIS", ftDateTime, 0, "max(D.DATALCTOFIS)"},
                       {"VlrOriMoeda", ftFloat, 0, ValorItem({16180})},
                       {"VlrConvMoeda", ftFloat, 0, ValorItem({16181})},
                       {"TipoMoeda", ftInteger, 0, ValorItem({16182})}},
           .Filtro = "T.SEQ > 0",
           .Agrupar = "T.SEQ",
           .Ordem = "T.SEQ"},
          {.Nome = "cdsTotaisDI",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{16190, 16191}},
           .Colunas = {{"Descr", ftString, 200, "max(T.VALORTEXTO)"},
                       {"ValFOB", ftFloat, 0, ValorItem({16190})},
                       {"ValCIF", ftFloat, 0, ValorItem({16191})}},
           .Filtro = "T.SEQ > 0",
           .Agrupar = "T.SEQ",
           .Ordem = "T.SEQ"}};
}

const Modulo& AP() {
  static const Modulo m{.Classe = "TnFisDPGerarDIAP",
                        .Estado = "AP",
                        .Datas = Periodo::PeriodoApurado,
                        .Cursores = Juntar({LivroAP(), Demonstrativo()}),
                        .Parametros = {{kDemonstrativo, ""}},
                        .ApuracaoComTotais = true};
  return m;
}

QUADRO_REGISTRAR(AP);

}  // namespace
