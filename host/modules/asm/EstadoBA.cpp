// "TnFisDPGerarICMSBA": the ICMS assessment of BA as its book and its monthly statement (DMA) read it, for the
// assessed period that starts on "pDataInicial" (or the dates and ranges other callers give). The office stores
// the assessment in TOTALICMSBA: SEQ 0 one row per item of the period; SEQ 1, 2... the detail lines of the
// statement's quadros by state, stock nature or municipality, the line's text (state, nature, municipality) in
// VALORTEXTO and one item per amount. The module numbers the book's items in order and adds the ICMS to pay of
// the period. The state statements add their own groups of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The book's group. Items 30050 to 30070 debits, 30075 to 30100 credits, 30105 to 30120 balances (the book picks
// its three quadros by these ranges). The statement lists the same items as its "Apuração do Imposto", so the
// value is delivered as the text "1.234,56" the lists print; the book reads it back as a number. The ICMS to pay:
// the debits of BA posted in the period, due on the date entered with the debit, else on the tax's due date of
// the period, else on the posting date.
std::vector<Cursor> Livro() {
  return {{.Nome = "cdsQuadro14",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{30050, 30120}},
           .Colunas = {{"Ordem", ftInteger, 0, "0"},
                       {"operacao", ftFloat, 0, "T.CODIGOOPERACAOFIS"},
                       {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"Valor", ftString, 30, "T.VALORTOTAL", nullptr, "#,##0.00"},
                       {"TipoReg", ftInteger, 0, "2"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
           .Numerar = "Ordem"},
          {.Nome = "cdsICMSRecolher",
           .Origem = Fonte::DebitoEstadual,
           .Colunas = {{"DataVencimento", ftDate, 0, "coalesce(T.DATAVENCIMENTO, V.DATAVENCIMENTO, T.DATALCTOCTR)"},
                       {"CodigoImposto", ftInteger, 0, "T.CODIGOIMPOSTO"},
                       {"VariacaoImposto", ftInteger, 0, "T.VARIACAOIMPOSTO"},
                       {"Descricao", ftString, 100, "I.DESCRIMPOSTO"},
                       {"Valor", ftFloat, 0, "T.VALORDEBITO"}},
           .Filtro = "T.CHAVEORIGEM = 'BA'",
           .Ordem = "T.DATALCTOCTR, T.SEQ"}};
}

// A text-and-value list of the statement: its items (SEQ 0) under the group titles (TipoReg 1) of their ranges,
// each item TipoReg 2 with its value as the text "1.234,56".
Cursor Lista(const char* nome, int de, int ate, std::vector<std::pair<const char*, Faixa>> grupos) {
  std::vector<Fixa> titulos;
  for (const auto& [texto, faixa] : grupos)
    titulos.push_back({{Variant(Null), Variant(1), Variant(String(texto)), Variant(Null)}, {faixa}});
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"Ordem", ftInteger, 0, "0"},
                      {"TipoReg", ftInteger, 0, "2"},
                      {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                      {"Valor", ftString, 30, "T.VALORTOTAL", nullptr, "#,##0.00"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
          .Numerar = "Ordem",
          .Fixas = std::move(titulos),
          .Contrato = Carga::Mensal};
}

// A quadro of detail lines (SEQ > 0): one row per line with its text and one amount per item.
Cursor PorLinha(const char* nome, int de, int ate, std::vector<Coluna> colunas, const char* agrupar, const char* ordem,
                std::vector<Total> totais = {}) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = std::move(colunas),
          .Filtro = "T.SEQ > 0",
          .Agrupar = agrupar,
          .Ordem = ordem,
          .Totais = std::move(totais),
          .Contrato = Carga::Mensal};
}

// The statement's group. Items of TOTALICMSBA: 30200 to 30205 the entries by state (quadro 08) and 30210 to 30216
// the exits by state (quadro 09), one line per state; 30220 to 30222 the initial stock and 30225 to 30227 the
// final stock by nature (taxed, exempt, other), each opened by a heading row (TipoReg 1) with the stock's name
// and sums; the lists 30300 to 30419; 30500 to 30502 (entries) and 30510 to 30512 (exits) the supplementary
// schedule (CSDMA) by municipality, each side opened by its heading row.
std::vector<Cursor> Demonstrativo() {
  const char* porUF = "T.SEQ, T.VALORTEXTO";
  const char* ordemUF = "T.VALORTEXTO, T.SEQ";
  const char* estoque = "case when T.CODIGOOPERACAOFIS / 5 = 6044 then 'Estoque Inicial' else 'Estoque Final' end";
  const char* origem = "case when T.CODIGOOPERACAOFIS / 10 = 3050 then 'Entradas' else 'Saídas' end";
  return {
      PorLinha("cdsQuadro08", 30200, 30205,
               {{"SiglaEstado", ftString, 2, "T.VALORTEXTO"},
                {"ValorContabil", ftFloat, 0, ValorItem({30200})},
                {"BaseCalculo", ftFloat, 0, ValorItem({30201})},
                {"Isentas", ftFloat, 0, ValorItem({30202})},
                {"Outras", ftFloat, 0, ValorItem({30203})},
                {"PetroleoEnergia", ftFloat, 0, ValorItem({30204})},
                {"OutrosProdutos", ftFloat, 0, ValorItem({30205})}},
               porUF, ordemUF),
      PorLinha("cdsQuadro09", 30210, 30216,
               {{"SiglaEstado", ftString, 2, "T.VALORTEXTO"},
                {"VlContNaoContrib", ftFloat, 0, ValorItem({30210})},
                {"VlContContrib", ftFloat, 0, ValorItem({30211})},
                {"BCNaoContrib", ftFloat, 0, ValorItem({30212})},
                {"BCContrib", ftFloat, 0, ValorItem({30213})},
                {"Isentas", ftFloat, 0, ValorItem({30214})},
                {"Outras", ftFloat, 0, ValorItem({30215})},
                {"IcmsRetido", ftFloat, 0, ValorItem({30216})}},
               porUF, ordemUF),
      PorLinha("cdsQuadro12", 30220, 30227,
               {{"TipoEstoque", ftString, 20, estoque},
                {"TipoReg", ftInteger, 0, "2"},
                {"CodigoNatureza", ftInteger, 0, "T.SEQ"},
                {"DescrNatureza", ftString, 100, "T.VALORTEXTO"},
                {"Tributadas", ftFloat, 0, ValorItem({30220, 30225})},
                {"Isentas", ftFloat, 0, ValorItem({30221, 30226})},
                {"Outras", ftFloat, 0, ValorItem({30222, 30227})},
                {"Total", ftFloat, 0, ValorItem({30220, 30221, 30222, 30225, 30226, 30227})}},
               "T.SEQ, T.VALORTEXTO, T.CODIGOOPERACAOFIS / 5", "T.CODIGOOPERACAOFIS / 5, T.SEQ",
               {{.Tipo = "TipoReg",
                 .Codigo = 1,
                 .Chave = "TipoEstoque",
                 .Legenda = "DescrNatureza",
                 .Antes = true,
                 .De = "TipoEstoque"}}),
      Lista("cdsQuadro13", 30300, 30319,
            {{"Créditos fiscais", {30300, 30309}}, {"Outros valores dedutíveis", {30310, 30319}}}),
      Lista("cdsDesenvolve", 30320, 30339,
            {{"Parcela incentivada", {30320, 30329}}, {"Parcela não incentivada", {30330, 30339}}}),
      Lista("cdsQuadro15a18", 30340, 30379,
            {{"ICMS substituição tributária", {30340, 30349}},
             {"Importação", {30350, 30359}},
             {"Diferimento", {30360, 30369}},
             {"Imposto recolhido", {30370, 30379}}}),
      Lista("cdsQuadro19e20", 30380, 30399,
            {{"Crédito acumulado", {30380, 30389}}, {"Transferências de crédito", {30390, 30399}}}),
      Lista("cdsQuadro21", 30400, 30419,
            {{"Informações econômicas", {30400, 30409}}, {"Outras informações", {30410, 30419}}}),
      PorLinha(
          "cdsCSDMA", 30500, 30512,
          {{"Origem", ftString, 10, origem},
           {"TipoReg", ftInteger, 0, "2"},
           {"CodigoMunic", ftInteger, 0, "T.SEQ"},
           {"NomeMunic", ftString, 100, "T.VALORTEXTO"},
           {"BaseCalculo", ftFloat, 0, ValorItem({30500, 30510})},
           {"Isentas", ftFloat, 0, ValorItem({30501, 30511})},
           {"Outras", ftFloat, 0, ValorItem({30502, 30512})}},
          "T.SEQ, T.VALORTEXTO, T.CODIGOOPERACAOFIS / 10", "T.CODIGOOPERACAOFIS / 10, T.VALORTEXTO, T.SEQ",
          {{.Tipo = "TipoReg", .Codigo = 1, .Chave = "Origem", .Legenda = "NomeMunic", .Antes = true, .De = "Origem"}}),
  };
}

const Modulo& BA() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSBA",
                        .Estado = "BA",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Livro(), Demonstrativo(), GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(BA);

}  // namespace
