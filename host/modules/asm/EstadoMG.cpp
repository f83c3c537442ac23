// "TnFisDPGerarICMSMG": the ICMS of MG as its monthly statement and its value-added statement read it, for the
// assessed period that starts on "pDataInicial" (or the dates and ranges other callers give), from the office's
// TOTALICMSMG. A movement line is an operation item (OPERACAOFIS) with one row per amount: SEQ tells the group
// and the amount (group * 100 + amount on the monthly movement, group * 10 + amount on the value-added one), so
// that one operation may appear in several groups. The text-and-value quadros are items of SEQ 0 under the
// headings of their ranges; the lines by state are detail lines (SEQ > 0) with the state in VALORTEXTO.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The amount of index n of a movement line whose SEQ is group * base + amount.
String Montante(int base, int n) {
  return "sum(case when T.SEQ % " + IntToStr(base) + " = " + IntToStr(n) + " then T.VALORTOTAL end)";
}

// The closing row of each group (CodigoOperacaoFis the group's code, CodigoOperacaoFisTotal 0: a total of the
// top level) summing its lines.
Total TotalGrupo() {
  return {.Tipo = "CodigoOperacaoFisTotal",
          .Codigo = 0,
          .Chave = "CodigoOperacaoFisTotal",
          .Legenda = "CodigoOperacaoFis",
          .De = "CodigoOperacaoFisTotal"};
}

// The monthly movement of one side: items de..ate, SEQ = group (1 to 3) * 100 + amount (1 accounting value,
// 2 base, 3 tax, 4 tax without credit (entries), 5 exempt, 6 not taxed, 7 reduced base, 8 ST, 9 deferred,
// 10 suspended, 11 other), the groups' codes g1, g2, g3.
Cursor Movimento(const char* nome, int de, int ate, int g1, int g2, int g3, bool entrada) {
  const String grupo = "case T.SEQ / 100 when 1 then " + IntToStr(g1) + " when 2 then " + IntToStr(g2) + " else " +
                       IntToStr(g3) + " end";
  std::vector<Coluna> colunas = {{"CodigoOperacaoFis", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                 {"CodigoOperacaoFisTotal", ftInteger, 0, grupo},
                                 {"Seq", ftInteger, 0, "T.SEQ / 100"},
                                 {"DescrOperacaoFis", ftString, 100, "O.DESCROPERACAOFIS"},
                                 {"ValorContabil", ftFloat, 0, Montante(100, 1)},
                                 {"BaseCalculo", ftFloat, 0, Montante(100, 2)},
                                 {"ValorImposto", ftFloat, 0, Montante(100, 3)}};
  if (entrada) colunas.push_back({"ValorImpostoSemAprov", ftFloat, 0, Montante(100, 4)});
  const std::pair<const char*, int> resto[] = {
      {"ValorIsentas", 5},  {"ValorNaoTributada", 6}, {"ValorParcReduzida", 7}, {"ValorSubsTribut", 8},
      {"ValorDiferida", 9}, {"ValorSuspensa", 10},    {"ValorOutras", 11}};
  for (const auto& [coluna, n] : resto) colunas.push_back({coluna, ftFloat, 0, Montante(100, n)});
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = std::move(colunas),
          .Filtro = "T.SEQ between 101 and 399",
          .Agrupar = "T.SEQ / 100, T.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS",
          .Ordem = "T.SEQ / 100, T.CODIGOOPERACAOFIS",
          .Totais = {TotalGrupo()},
          .Contrato = Carga::Mensal};
}

// A text-and-value quadro: items of SEQ 0 (TipoReg 2) under the headings of their ranges (TipoReg 1, no value).
Cursor Quadro(const char* nome, int de, int ate, std::vector<std::pair<const char*, Faixa>> titulos) {
  std::vector<Fixa> fixas;
  for (const auto& [texto, faixa] : titulos)
    fixas.push_back({{Variant(1), Variant(Null), Variant(String(texto)), Variant(Null)}, {faixa}});
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"TipoReg", ftInteger, 0, "2"},
                      {"Seq", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                      {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                      {"ValorTotal", ftFloat, 0, "T.VALORTOTAL"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
          .Fixas = std::move(fixas),
          .Contrato = Carga::Mensal};
}

// The monthly statement's group: entries (operations 25200 to 25299; groups 23015 of the state, 23020 of other
// states, 23025 from abroad) and exits (25300 to 25399; 23035, 23040, 23045), the quadros VI to XI and the
// Simples Nacional information (25400 to 25539), the state debts of MG.
std::vector<Cursor> Mensal() {
  return {Movimento("cdsEntrada", 25200, 25299, 23015, 23020, 23025, true),
          Movimento("cdsSaida", 25300, 25399, 23035, 23040, 23045, false),
          Quadro("cdsOutroCredDeb", 25400, 25419,
                 {{"Outros créditos", {25400, 25409}}, {"Outros débitos", {25410, 25419}}}),
          Quadro("cdsSubTribut", 25420, 25439,
                 {{"Operações próprias", {25420, 25429}}, {"Substituição tributária", {25430, 25439}}}),
          Quadro("cdsApuracao", 25440, 25459, {{"Débitos", {25440, 25449}}, {"Créditos e saldos", {25450, 25459}}}),
          Quadro("cdsObrigacoes", 25460, 25479, {{"ICMS a recolher", {25460, 25479}}}),
          Quadro("cdsInfoCompl", 25480, 25499, {{"Informações complementares", {25480, 25499}}}),
          Quadro("cdsInfoEconom", 25500, 25519, {{"Informações econômicas", {25500, 25519}}}),
          Quadro("cdsInfoSimplesNacional", 25520, 25539, {{"Simples Nacional", {25520, 25539}}}),
          DebitosEstaduais("cdsICMSRecolher", "T.CHAVEORIGEM = 'MG'", true)};
}

// A movement page of the value-added statement: operations 23055 to 23099, SEQ = group * 10 + amount (1
// accounting value, 2 base, 3 tax, 4 without credit or debit), groups 1 to 3 the entries' (23016, 23021, 23026)
// and 4 to 6 the exits' (23036, 23041, 23046); each group closed by its subtotal, the page by its total.
Cursor Damef(const char* nome, bool entrada) {
  const String grupo = entrada ? "case T.SEQ / 10 when 1 then 23016 when 2 then 23021 else 23026 end"
                               : "case T.SEQ / 10 when 4 then 23036 when 5 then 23041 else 23046 end";
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{23055, 23099}},
          .Colunas = {{"CodigoOperacaoFis", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                      {"CodigoOperacaoFisTotal", ftInteger, 0, grupo},
                      {"DescrOperacaoFis", ftString, 100, "O.DESCROPERACAOFIS"},
                      {"ValorContabil", ftFloat, 0, Montante(10, 1)},
                      {"BaseCalculo", ftFloat, 0, Montante(10, 2)},
                      {"ValorImposto", ftFloat, 0, Montante(10, 3)},
                      {entrada ? "OperSemCred" : "OperSemDeb", ftFloat, 0, Montante(10, 4)}},
          .Filtro = entrada ? "T.SEQ between 11 and 39" : "T.SEQ between 41 and 69",
          .Agrupar = "T.SEQ / 10, T.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS",
          .Ordem = "T.SEQ / 10, T.CODIGOOPERACAOFIS",
          .Totais = {TotalGrupo(), {.Tipo = "CodigoOperacaoFis", .Codigo = entrada ? 23031 : 23051}},
          .Contrato = Carga::Mensal};
}

// Two amounts of an item by SEQ 1 and 2.
String Lado(int seq) { return "sum(case when T.SEQ = " + IntToStr(seq) + " then T.VALORTOTAL end)"; }

// The value-added statement's group (items 25000 to 25149, the codes its month search looks for): stock by kind
// (25000 to 25009, SEQ 1 initial, 2 final), the operating result (25010 to 25049; an item classified "T" is a
// group line, TipoReg 1), other entry operations (25050 to 25059), exclusions (25060 to 25079, SEQ 1 entries, 2
// exits), entries and exits by state (25100 to 25104 and 25110 to 25115, one detail line per state); and the
// movement pages.
std::vector<Cursor> ValorAdicionado() {
  auto porUF = [](const char* nome, int de, std::vector<const char*> colunas) {
    std::vector<Coluna> cs = {{"UF", ftString, 2, "T.VALORTEXTO"}};
    for (size_t i = 0; i < colunas.size(); ++i)
      cs.push_back({colunas[i], ftFloat, 0, ValorItem({de + static_cast<int>(i)})});
    return Cursor{.Nome = nome,
                  .Origem = Fonte::TotalICMS,
                  .Codigos = {{de, de + static_cast<int>(colunas.size()) - 1}},
                  .Colunas = std::move(cs),
                  .Filtro = "T.SEQ > 0",
                  .Agrupar = "T.SEQ, T.VALORTEXTO",
                  .Ordem = "T.VALORTEXTO, T.SEQ",
                  .Contrato = Carga::Mensal};
  };
  return {{.Nome = "cdsEstoque",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{25000, 25009}},
           .Colunas = {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"Inicial", ftFloat, 0, Lado(1)},
                       {"Final", ftFloat, 0, Lado(2)}},
           .Agrupar = "T.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS",
           .Ordem = "T.CODIGOOPERACAOFIS",
           .Contrato = Carga::Mensal},
          {.Nome = "cdsDRO",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{25010, 25049}},
           .Colunas = {{"TipoReg", ftInteger, 0, "case when O.CLASSIFOPERACAOFIS = 'T' then 1 else 2 end"},
                       {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"ValorTotal", ftFloat, 0, "T.VALORTOTAL"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
           .Contrato = Carga::Mensal},
          Damef("cdsEntradaDAMEF", true),
          Damef("cdsSaidaDAMEF", false),
          {.Nome = "cdsEntOutraOpe",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{25050, 25059}},
           .Colunas = {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"}, {"ValorTotal", ftFloat, 0, "T.VALORTOTAL"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
           .Contrato = Carga::Mensal},
          {.Nome = "cdsExclVAF",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{25060, 25079}},
           .Colunas = {{"DescrOpe", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"ValorOpeEnt", ftFloat, 0, Lado(1)},
                       {"ValorOpeSai", ftFloat, 0, Lado(2)}},
           .Agrupar = "T.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS",
           .Ordem = "T.CODIGOOPERACAOFIS",
           .Contrato = Carga::Mensal},
          porUF("cdsTotalUFEnt", 25100, {"ValorContabil", "BaseCalculo", "Outras", "STPetroleo", "STOutros"}),
          porUF("cdsTotalUFSai", 25110,
                {"ValorContabilContrib", "ValorContabilNaoCont", "BaseCalculoContrib", "BaseCalculoNaoCont", "Outras",
                 "SubTribut"})};
}

const Modulo& MG() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSMG",
                        .Estado = "MG",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Mensal(), ValorAdicionado(), GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(MG);

}  // namespace
