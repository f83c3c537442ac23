// "TnFisDPGerarICMSMT": the ICMS assessment of MT as its book and its monthly statement read it, for the assessed
// period that starts on "pDataInicial" (or the competence range of the range statements): the items of TOTALICMSMT
// (SEQ 0) in one cursor, quadro by quadro, each quadro opened by a title row whose "Valor" is null, and the
// statement's blocks from the same table, the period's documents and its state debits. Each family adds its own group
// of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The book's group. Debits: 23200 to 23249 and 29700 to 29719 (29705 other debits, 29710 reversed credits);
// credits: 23250 to 23289 and 29720 to 29739 (29725 other credits); balances: 23290 to 23399, whose items 23290 to
// 23330 the book prints in the auxiliary column. The other operations typed in OUTRAOPERACAOICMSMT print under
// 29705, 29710 and 29725.
std::vector<Cursor> Livro() {
  return {{.Nome = "cdsApuracao",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{23200, 23399}, {29700, 29799}},
           .Colunas = {{"CodigoOperacao", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                       {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
           .Fixas = {{{Null, "DÉBITO DO IMPOSTO", Null}, {{23200, 23249}, {29700, 29719}}},
                     {{Null, "CRÉDITO DO IMPOSTO", Null}, {{23250, 23289}, {29720, 29739}}},
                     {{Null, "APURAÇÃO DOS SALDOS", Null}, {{23290, 23399}}}}}};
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

// A row per detail line (T.SEQ) of items de..ate, the columns being sums or texts over its items.
Cursor Detalhe(const char* nome, int de, int ate, std::vector<Coluna> colunas) {
  Cursor c = Itens(nome, de, ate, std::move(colunas), true);
  c.Agrupar = "T.SEQ";
  c.Ordem = "T.SEQ";
  return c;
}

// The statement's group. Items of TOTALICMSMT: 23600-23619 the initial data (the value as text in VALORTEXTO);
// 23620-23622 the stock by taxation (tributação normal, isentas e não tributadas, outras), one detail line per
// stock with its description in VALORTEXTO; 23630-23639 annex I and 23640-23649 annex II, detail lines with the
// municipality in VALORTEXTO; 23650-23669 the tax substitution (GIA-ST) and 23670-23689 the exempt or untaxed
// values (SEQ 0); 23690 (quantity, the description in VALORTEXTO) and 23691 (cost, further information in
// VALORTEXTO) a detail line per means of production; 23700-23704 the control of fiscal credits as in GO.
std::vector<Cursor> Demonstrativo() {
  return {Itens("cdsDadosIniciais", 23600, 23619,
                {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"}, {"Valor", ftString, 100, "T.VALORTEXTO"}}),
          Detalhe("cdsEstoque", 23620, 23622,
                  {{"Descricao", ftString, 100, "max(T.VALORTEXTO)"},
                   {"TributacaoNormal", ftString, 20, ValorItem({23620}), nullptr, "#,##0.00"},
                   {"IsentaNaoTributada", ftString, 20, ValorItem({23621}), nullptr, "#,##0.00"},
                   {"Outras", ftString, 20, ValorItem({23622}), nullptr, "#,##0.00"}}),
          {.Nome = "cdsEntradaSaida",
           .Origem = Fonte::Lancamentos,
           .Colunas = {{"CodigoCFOP", ftInteger, 0, "L.CODIGOCFOP"},
                       {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                       {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                       {"ValorImposto", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                       {"Isentas", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                       {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                       {"IPI", ftFloat, 0, SomaImposto(10, "VALORIMPOSTO")},
                       {"Retido", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")}},
           .Agrupar = "L.CODIGOCFOP",
           .Ordem = "L.CODIGOCFOP",
           .Contrato = Carga::Mensal},
          Itens("cdsAnexoI", 23630, 23639,
                {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                 {"Municipio", ftString, 100, "T.VALORTEXTO"},
                 {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
                true),
          Itens("cdsAnexoII", 23640, 23649,
                {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                 {"Municipio", ftString, 100, "T.VALORTEXTO"},
                 {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
                true),
          PorEstado("cdsGI_ICMS_Ent", Fonte::Entradas,
                    {{"SiglaEstado", ftString, 2, "N.SIGLAESTADO"},
                     {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                     {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                     {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                     {"DemaisValores", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                     {"PetroleEnergia", ftFloat, 0, SomaSTPetroleo(true)},
                     {"OutrosProdutos", ftFloat, 0, SomaSTPetroleo(false)}}),
          PorEstado("cdsGI_ICMS_SAI", Fonte::Saidas,
                    {{"SiglaEstado", ftString, 2, "N.SIGLAESTADO"},
                     {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL", "N.CONTRIBUINTE = '1'")},
                     {"ValorContabilNaoContr", ftFloat, 0, SomaImposto(1, "VALORCONTABIL", "N.CONTRIBUINTE <> '1'")},
                     {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO", "N.CONTRIBUINTE = '1'")},
                     {"BaseCalculoNaoContr", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO", "N.CONTRIBUINTE <> '1'")},
                     {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                     {"DemaisValores", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                     {"ICMSST", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")}}),
          Itens("cdsGiaST", 23650, 23669,
                {{"CodigoOperacao", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                 {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                 {"Valor", ftFloat, 0, "T.VALORTOTAL"}}),
          Itens("cdsIsencao", 23670, 23689,
                {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"}, {"Valor", ftFloat, 0, "T.VALORTOTAL"}}),
          Detalhe("cdsMeioProducao", 23690, 23691,
                  {{"Descricao", ftString, 100, "max(case when T.CODIGOOPERACAOFIS = 23690 then T.VALORTEXTO end)"},
                   {"CodigoMeio", ftString, 10, "cast(T.SEQ as varchar(10))"},
                   {"Quantidade", ftString, 20, ValorItem({23690}), nullptr, "#,##0.###"},
                   {"ValorTotalCusto", ftString, 20, ValorItem({23691}), nullptr, "#,##0.00"},
                   {"InformacaoAdicional", ftString, 100,
                    "max(case when T.CODIGOOPERACAOFIS = 23691 then T.VALORTEXTO end)"}}),
          {.Nome = "cdsICMRecolher",
           .Origem = Fonte::DebitoEstadual,
           .Colunas = {{"CodigoImposto", ftInteger, 0, "T.CODIGOIMPOSTO"},
                       {"VariacaoImposto", ftInteger, 0, "T.VARIACAOIMPOSTO"},
                       {"Descricao", ftString, 100, "I.DESCRIMPOSTO"},
                       {"DataVencimento", ftDate, 0, "coalesce(T.DATAVENCIMENTO, V.DATAVENCIMENTO, T.DATALCTOCTR)"},
                       {"Valor", ftFloat, 0, "T.VALORDEBITO"}},
           .Ordem = "T.DATALCTOCTR, T.SEQ",
           .Contrato = Carga::Mensal},
          Detalhe("cdsCredFiscais", 23700, 23704,
                  {{"Descricao", ftString, 200, "max(T.VALORTEXTO)"},
                   {"CredPeriodoAnt", ftFloat, 0, ValorItem({23700})},
                   {"CredAproPeriodo", ftFloat, 0, ValorItem({23701})},
                   {"CredRecebTranf", ftFloat, 0, ValorItem({23702})},
                   {"CredUtilizadoPer", ftFloat, 0, ValorItem({23703})},
                   {"CredFiscalTransp", ftFloat, 0, ValorItem({23704})}})};
}

const Modulo& MT() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSMT",
                        .Estado = "MT",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Livro(), Demonstrativo(), GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(MT);

}  // namespace
