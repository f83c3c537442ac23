// "TnFisDPGerarICMSES": the ICMS assessment of ES as its book and its monthly statement read it, for the assessed
// period that starts on "pDataInicial" (or the competence range of the range statements): the items of TOTALICMSES
// (SEQ 0) in code order, and the ICMS to pay of the period; for the statement, its blocks from the same table and the
// period's documents. With "pOcultarZerados" 1 the rows whose amounts are all 0 are left out. Each family adds its
// own group of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The book's group. Items 47000 to 47080 (the book titles them by range: 47000 to 47020 debits, 47030 to 47070
// credits, 47075 to 47080 balances) and 47675 to 47680. The ICMS to pay: the debits of ES posted in the period, due
// on the date entered with the debit, else on the tax's due date of the period, else on the posting date.
std::vector<Cursor> Livro() {
  return {{.Nome = "cdsApuracao",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{47000, 47080}, {47675, 47680}},
           .Colunas = {{"CodigoOperacao", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                       {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"Valor", ftFloat, 0, "T.VALORTOTAL"},
                       {"Seq", ftInteger, 0, "0"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
           .Numerar = "Seq"},
          {.Nome = "cdsICMSRecolher",
           .Origem = Fonte::DebitoEstadual,
           .Colunas = {{"DataVencimento", ftDate, 0, "coalesce(T.DATAVENCIMENTO, V.DATAVENCIMENTO, T.DATALCTOCTR)"},
                       {"CodigoImposto", ftInteger, 0, "T.CODIGOIMPOSTO"},
                       {"Valor", ftFloat, 0, "T.VALORDEBITO"},
                       {"VariacaoImposto", ftInteger, 0, "T.VARIACAOIMPOSTO"},
                       {"Descricao", ftString, 100, "I.DESCRIMPOSTO"}},
           .Filtro = "T.CHAVEORIGEM = 'ES'",
           .Ordem = "T.DATALCTOCTR, T.SEQ"}};
}

Cursor Itens(const char* nome, int de, int ate, std::vector<Coluna> colunas, bool detalhe = false) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = std::move(colunas),
          .Filtro = detalhe ? "T.SEQ > 0" : "T.SEQ = 0",
          .Ordem = detalhe ? "T.SEQ, T.CODIGOOPERACAOFIS" : "T.CODIGOOPERACAOFIS, T.DATATOTAL",
          .Contrato = Carga::Mensal};
}

// A numbered list of items (SEQ 0): Seq, Descricao, Valor.
Cursor Lista(const char* nome, int de, int ate) {
  Cursor c = Itens(nome, de, ate,
                   {{"Seq", ftInteger, 0, "0"},
                    {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                    {"Valor", ftFloat, 0, "T.VALORTOTAL"}});
  c.Numerar = "Seq";
  return c;
}

// Quadro F of one side: the ICMS lines by CFOP under a heading row (TipoRegistro "0") per origin or destination.
Cursor QuadroF(const char* nome, Fonte lado, int digito, const char* estado, const char* outros, const char* exterior) {
  const char* cfop =
      "substr(cast(L.CODIGOCFOP as varchar(7)), 1, 1) || '.' || substr(cast(L.CODIGOCFOP as varchar(7)), 2, 3) || "
      "' - ' || coalesce(C.DESCRCFOP, '')";
  auto titulo = [](const char* texto, int d) {
    return Fixa{{texto, "0", Null, Null, Null, Null, Null}, {{d * 1000, d * 1000 + 999}}};
  };
  return {.Nome = nome,
          .Origem = lado,
          .Codigos = {{digito * 1000, digito * 1000 + 2999}},
          .Colunas = {{"Descricao", ftString, 120, cfop},
                      {"TipoRegistro", ftString, 1, "'1'"},
                      {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                      {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                      {"ValorImposto", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                      {"Isentas", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                      {"Outros", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")}},
          .Filtro = "L.TIPOIMPOSTO = 1",
          .Agrupar = "L.CODIGOCFOP, C.DESCRCFOP",
          .Ordem = "L.CODIGOCFOP",
          .Fixas = {titulo(estado, digito), titulo(outros, digito + 1), titulo(exterior, digito + 2)},
          .Contrato = Carga::Mensal};
}

// The statement's group. Items of TOTALICMSES: 47100-47119 the initial data (the value as text in VALORTEXTO),
// 47120-47139 the stock, 47140-47179 costs and expenses, 47200-47219 payments, 47220-47239 other debits,
// 47240-47259 other credits, 47260-47279 the accumulated credits' origins and 47280-47299 their use (SEQ 0);
// 47300-47309 the fuel entries and 47310-47319 the fuel exits, one item per fuel with its unit in
// OPERACAOFIS.CLASSIFOPERACAOFIS, a detail line per state (VALORTEXTO) with the volume; 47320 and 47321 the
// initial and final stock of a fuel, a detail line per fuel (its name in VALORTEXTO, the unit in 47320's
// classification); 47330, 47331 and 47332 the electricity, transport and communication services, a detail line
// per municipality (VALORTEXTO); 47340-47359 the tax substitution (SEQ 0).
std::vector<Cursor> Demonstrativo() {
  const char* movimento = "case when T.CODIGOOPERACAOFIS < 47310 then 'Entradas' else 'Saídas' end";
  auto servico = [](const char* nome, int codigo) {
    return Itens(nome, codigo, codigo,
                 {{"Municipio", ftString, 100, "T.VALORTEXTO"}, {"Valor", ftFloat, 0, "T.VALORTOTAL"}}, true);
  };
  Cursor estoque = Itens("cdsCombustivelEstoque", 47320, 47321,
                         {{"TipoCombustivel", ftString, 100, "max(T.VALORTEXTO)"},
                          {"Unidade", ftString, 10, "max(O.CLASSIFOPERACAOFIS)"},
                          {"VolumeInicial", ftFloat, 0, ValorItem({47320})},
                          {"VolumeFinal", ftFloat, 0, ValorItem({47321})}},
                         true);
  estoque.Agrupar = "T.SEQ";
  estoque.Ordem = "T.SEQ";
  Cursor acumulados = Itens("cdsCreditosAcumulados", 47260, 47299,
                            {{"Seq", ftInteger, 0, "0"},
                             {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                             {"TipoRegistro", ftString, 1, "'1'"},
                             {"Valor", ftFloat, 0, "T.VALORTOTAL"}});
  acumulados.Numerar = "Seq";
  acumulados.Fixas = {{{Null, "CRÉDITOS ACUMULADOS - ORIGEM", "0", Null}, {{47260, 47279}}},
                      {{Null, "CRÉDITOS ACUMULADOS - UTILIZAÇÃO", "0", Null}, {{47280, 47299}}}};
  return {Itens("cdsDadosIniciais", 47100, 47119,
                {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"}, {"Valor", ftString, 100, "T.VALORTEXTO"}}),
          Itens("cdsEstoque", 47120, 47139,
                {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"}, {"Valor", ftFloat, 0, "T.VALORTOTAL"}}),
          Lista("cdsCustoseDespesas", 47140, 47179),
          QuadroF("cdsQuadroFEntradas", Fonte::Entradas, 1, "ENTRADAS DO ESTADO", "ENTRADAS DE OUTROS ESTADOS",
                  "ENTRADAS DO EXTERIOR"),
          QuadroF("cdsQuadroFSaidas", Fonte::Saidas, 5, "SAÍDAS PARA O ESTADO", "SAÍDAS PARA OUTROS ESTADOS",
                  "SAÍDAS PARA O EXTERIOR"),
          {.Nome = "cdsQuadroFTotais",
           .Origem = Fonte::Lancamentos,
           .Colunas = {{"Descricao", ftString, 120,
                        "case when L.CODIGOCFOP < 4000 then 'Total das entradas' else 'Total das saídas' end"},
                       {"TipoRegistro", ftString, 1, "'1'"},
                       {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                       {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                       {"ValorImposto", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                       {"Isentas", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                       {"Outros", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")}},
           .Filtro = "L.TIPOIMPOSTO = 1",
           .Agrupar = "case when L.CODIGOCFOP < 4000 then 'Total das entradas' else 'Total das saídas' end",
           .Ordem = "1",
           .Contrato = Carga::Mensal},
          Lista("cdsRecolhimento", 47200, 47219),
          Lista("cdsOutrosDebitos", 47220, 47239),
          Lista("cdsOutrosCreditos", 47240, 47259),
          acumulados,
          Itens("cdsCombustivelTotais", 47300, 47319,
                {{"TipoCombustivel", ftString, 100, "O.DESCROPERACAOFIS"},
                 {"UF", ftString, 2, "T.VALORTEXTO"},
                 {"Movimento", ftString, 10, movimento},
                 {"Volume", ftFloat, 0, "T.VALORTOTAL"},
                 {"Unidade", ftString, 10, "O.CLASSIFOPERACAOFIS"}},
                true),
          estoque,
          servico("cdsServEnEletrica", 47330),
          servico("cdsServTransportes", 47331),
          servico("cdsServComunicacao", 47332),
          PorEstado("cdsGIEntradas", Fonte::Entradas,
                    {{"UF", ftString, 2, "N.SIGLAESTADO"},
                     {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                     {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                     {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                     {"ValorPetroleo", ftFloat, 0, SomaSTPetroleo(true)},
                     {"ValorOutrosProdutos", ftFloat, 0, SomaSTPetroleo(false)}}),
          PorEstado("cdsGISaidas", Fonte::Saidas,
                    {{"UF", ftString, 2, "N.SIGLAESTADO"},
                     {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL", "N.CONTRIBUINTE = '1'")},
                     {"ValorContabilNaoContrib", ftFloat, 0, SomaImposto(1, "VALORCONTABIL", "N.CONTRIBUINTE <> '1'")},
                     {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO", "N.CONTRIBUINTE = '1'")},
                     {"BaseCalculoNaoContrib", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO", "N.CONTRIBUINTE <> '1'")},
                     {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO", "N.CONTRIBUINTE = '1'")},
                     {"ValorOutrasNaoContrib", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO", "N.CONTRIBUINTE <> '1'")},
                     {"ValorST", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")}}),
          Itens("cdsSubsTribut", 47340, 47359,
                {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"}, {"Valor", ftFloat, 0, "T.VALORTOTAL"}})};
}

// The book gives "pDataInicial" alone: the assessed period that starts there.
const Modulo& ES() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSES",
                        .Estado = "ES",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Livro(), Demonstrativo(), GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(ES);

}  // namespace
