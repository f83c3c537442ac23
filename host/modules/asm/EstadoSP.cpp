// "TnFisDPGerarICMSSP": the ICMS of SP, for its book and its statement, which read cursors of the same names in
// different shapes: a run given "pDataInicialEspec" (the book's, from it to "pDataFinalEspec", the assessed period
// as stored, not clipped to the activity) loads the book's group, any other run the statement's.
//
// The book's group: the establishment's ICMS lines by CFOP (TipoRegistro 0), each first digit closed by a subtotal
// row of TipoRegistro 1, which the book skips. With "pDeduzSTeIPI" the exempt and other columns of a line leave out
// the IPI and ST of its items (same document, CFOP and rate), off the other column first and then off the exempt
// one, never below zero, as the registers deduct them; the ST and other-tax columns are not computed there (null).
// cdsProp holds the office's TOTALICMSSP items (SEQ below 1000, details described by their text).
//
// The statement's group: the month's movement by CFOP, by CFOP and state and the exits to the free-trade zones from
// the documents; the own-operation and ST assessments, the DIPAM-B codes and the export registrations from the
// office's TOTALICMSSP.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// Items of TOTALICMSSP (the demo seeds them in OPERACAOFIS):
//   17000-17599 own operations (within them the book's credit 17025-17050, 17230-17469, 17520-17549, debit
//               17005-17020, 17100-17229, 17470-17519 and balance 17055-17070, 17550), and
//   17600-17699 tax substitution: an item without classification is a heading (TipoRegistro 1), one with a
//               classification a line (2), a detail line (SEQ 1, 2...) a line of its own text (3);
//   17700-17739 DIPAM-B code 1 and 17740-17779 code 2: one detail line per municipality, its IBGE code in
//               VALORTEXTO;
//   17780-17799 DIPAM-B code 3, the items themselves;
//   17800       export registrations: one detail line per registration, its number in VALORTEXTO.
// Movement rows are TipoRegistro 3, their total 4; the free-trade zone block opens each CFOP with a row of 1.
constexpr int kTipoLinha = 3, kTipoTotal = 4, kTipoCFOP = 1;

// The fuel and electricity CFOPs of the interstate entries' own column.
const char* const kPetroleoEnergia = "L.CODIGOCFOP between 2251 and 2257 or L.CODIGOCFOP between 2651 and 2659";

Coluna CFOP() { return {"CodigoCFOP", ftString, 10, "L.CODIGOCFOP", nullptr, kMascaraCFOP}; }
Coluna Linha() { return {"TipoRegistro", ftInteger, 0, IntToStr(kTipoLinha)}; }
Total TotalGeral() { return {.Tipo = "TipoRegistro", .Codigo = kTipoTotal, .Legenda = "CodigoCFOP", .Texto = "Total"}; }

// A CFOP's codes of one first digit, 4-digit or with a complement.
std::vector<Faixa> Digito(int d) { return {{d * 1000, d * 1000 + 999}, {d * 1000000, d * 1000000 + 999999}}; }

Cursor PorCFOP(const char* nome, Fonte lado) {
  return {.Nome = nome,
          .Origem = lado,
          .Colunas = {Linha(), CFOP(), {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                      {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                      {"ValorImposto", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                      {"ValorIsentas", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                      {"ValorOutros", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                      {"ValorSubstituicao", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")},
                      {"ValorOutrosImpostos", ftFloat, 0, SomaImposto(10, "VALORIMPOSTO")}},
          .Filtro = "L.TIPOIMPOSTO in (1, 10, 13)",
          .Agrupar = "L.CODIGOCFOP",
          .Ordem = "L.CODIGOCFOP",
          .Totais = {TotalGeral()},
          .Contrato = Carga::Mensal};
}

// An assessment of TOTALICMSSP: headings, lines and detail lines by item code.
Cursor Apuracao(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"TipoRegistro", ftInteger, 0,
                       "case when T.SEQ > 0 then 3 when O.CLASSIFOPERACAOFIS is null then 1 else 2 end"},
                      {"CodigoOperacao", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                      {"Classif", ftString, 20, "O.CLASSIFOPERACAOFIS"},
                      {"Descricao", ftString, 200, "coalesce(T.VALORTEXTO, O.DESCROPERACAOFIS)"},
                      {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
          .Ordem = "T.CODIGOOPERACAOFIS, T.SEQ",
          .Contrato = Carga::Mensal};
}

const char* const kClassificacaoDIPAM = "coalesce(O.CLASSIFOPERACAOFIS || ' - ', '') || O.DESCROPERACAOFIS";

// A DIPAM-B code by municipality: a line per detail line, a total row.
Cursor DipamPorMunicipio(const char* nome, int de, int ate, bool estadoNoFim) {
  std::vector<Coluna> cols = {Linha(),
                              {"CodigoOperacao", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                              {"CodigoMunic", ftString, 10, "T.VALORTEXTO"},
                              {"NomeMunic", ftString, 60, "M.NOMEMUNIC"},
                              {"Classificacao", ftString, 130, kClassificacaoDIPAM},
                              {"Valor", ftFloat, 0, "T.VALORTOTAL"}};
  const Coluna estado{"CODIGOESTAD", ftString, 2, "'SP'"};
  cols.insert(estadoNoFim ? cols.end() : cols.begin() + 2, estado);
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = std::move(cols),
          .Filtro = "T.SEQ > 0",
          .Juncao = "left join MUNICIPIO M on M.SIGLAESTADO = 'SP' and cast(M.CODIGOMUNIC as varchar(10)) = T.VALORTEXTO",
          .Ordem = "T.CODIGOOPERACAOFIS, M.NOMEMUNIC, T.SEQ",
          .Totais = {{.Tipo = "TipoRegistro", .Codigo = kTipoTotal}},
          .Contrato = Carga::Mensal};
}

// The IPI (positive) and ST of the items of each ICMS line of one side, for the deduction.
String JuncaoRetido(const String& produtos, const String& chave) {
  return "left join (select CODIGOEMPRESA, " + chave +
         " as CHAVE, CODIGOCFOP, ALIQICMS, sum(case when VALORIPI > 0 then VALORIPI else 0 end + VALORSUBTRIBUT) as "
         "RETIDO from " +
         produtos +
         " where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and DATALCTOFIS between "
         ":pDataInicial and :pDataFinal group by CODIGOEMPRESA, " +
         chave + ", CODIGOCFOP, ALIQICMS) P on P.CODIGOEMPRESA = T.CODIGOEMPRESA and P.CHAVE = T." + chave +
         " and P.CODIGOCFOP = T.CODIGOCFOP and P.ALIQICMS = T.ALIQIMPOSTO";
}

// The deducted columns: the retained amount comes off the other column first, the rest off the exempt one.
struct Deducao {
  String Outras, Isentas, JuncaoEntradas, JuncaoSaidas;
};
const Deducao& Deduzidas() {
  static const Deducao d = [] {
    const String r = "coalesce(P.RETIDO, 0)", o = "T.OUTRASIMPOSTO", i = "T.ISENTASIMPOSTO";
    const String resto = "(" + r + " - case when " + o + " > 0 then " + o + " else 0 end)";
    return Deducao{"sum(case when " + r + " <= 0 or " + o + " <= 0 then " + o + " when " + r + " < " + o + " then " +
                       o + " - " + r + " else 0 end)",
                   "sum(case when " + resto + " <= 0 or " + i + " <= 0 then " + i + " when " + resto + " < " + i +
                       " then " + i + " - " + resto + " else 0 end)",
                   JuncaoRetido("LCTOFISENTPRODUTO", "CHAVELCTOFISENT"),
                   JuncaoRetido("LCTOFISSAIPRODUTO", "CHAVELCTOFISSAI")};
  }();
  return d;
}

Coluna ComFlag(Coluna c, const String& expr) {
  c.ExprFlag = expr.c_str();
  return c;
}

Cursor MovimentoSP(const char* nome, Fonte lado) {
  Cursor c = Movimento(nome, lado,
                       {{"TipoRegistro", ftInteger, 0, "0"},
                        {"CodigoCFOP", ftString, 10, "T.CODIGOCFOP"},
                        {"ValorContabil", ftFloat, 0, "sum(T.VALORCONTABIL)"},
                        {"BaseCalculo", ftFloat, 0, "sum(T.BASEIMPOSTO)"},
                        {"ValorImposto", ftFloat, 0, "sum(T.VALORIMPOSTO)"},
                        ComFlag({"ValorIsentas", ftFloat, 0, "sum(T.ISENTASIMPOSTO)"}, Deduzidas().Isentas),
                        ComFlag({"ValorOutros", ftFloat, 0, "sum(T.OUTRASIMPOSTO)"}, Deduzidas().Outras),
                        {"ValorSubstituicao", ftFloat, 0, "null"},
                        {"ValorOutrosImpostos", ftFloat, 0, "null"}},
                       {.ColunaTipo = "TipoRegistro", .ColunaCodigo = "CodigoCFOP", .Tipo = 1});
  c.Flag = "pDeduzSTeIPI";
  c.JuncaoFlag = (lado == Fonte::MovimentoEntradas ? Deduzidas().JuncaoEntradas : Deduzidas().JuncaoSaidas).c_str();
  return c;
}

// The book's group: the movement of both sides and the assessment items.
std::vector<Cursor> Livro() {
  return {MovimentoSP("cdsEntrada", Fonte::MovimentoEntradas),
          MovimentoSP("cdsSaida", Fonte::MovimentoSaidas),
          {.Nome = "cdsProp",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{17005, 17550}},
           .Colunas = {{"TipoRegistro", ftInteger, 0, "case when T.SEQ = 0 then 0 else 2 end"},
                       {"CodigoOperacao", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                       {"Classif", ftString, 20, "O.CLASSIFOPERACAOFIS"},
                       {"Descricao", ftString, 200,
                        "case when T.SEQ = 0 then O.DESCROPERACAOFIS else coalesce(T.VALORTEXTO, O.DESCROPERACAOFIS) "
                        "end"},
                       {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
           .Filtro = "T.SEQ < 1000",
           .Ordem = "T.CODIGOOPERACAOFIS, T.SEQ, T.DATATOTAL"}};
}

// The run of the book is the one that gives its own dates.
std::vector<Cursor> SoNoLivro(std::vector<Cursor> cursores, bool livro) {
  for (Cursor& c : cursores) (livro ? c.ComValor : c.SemValor) = "pDataInicialEspec";
  return cursores;
}


// The statement's group.
std::vector<Cursor> CursoresDemonstrativoSP() {
  return {
      PorCFOP("cdsEntrada", Fonte::Entradas),
      PorCFOP("cdsSaida", Fonte::Saidas),
      {.Nome = "cdsEntInter",
       .Origem = Fonte::Entradas,
       .Codigos = Digito(2),
       .Colunas = {Linha(), CFOP(), {"SiglaEstado", ftString, 2, "N.SIGLAESTADO"},
                   {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                   {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                   {"Imposto", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                   {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                   {"PetroleoEnergia", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO", kPetroleoEnergia)},
                   {"OutrosProdutos", ftFloat, 0,
                    SomaImposto(13, "VALORIMPOSTO", (String("not (") + kPetroleoEnergia + ")").c_str())}},
       .Filtro = "L.TIPOIMPOSTO in (1, 13)",
       .Agrupar = "L.CODIGOCFOP, N.SIGLAESTADO",
       .Ordem = "L.CODIGOCFOP, N.SIGLAESTADO",
       .Totais = {TotalGeral()},
       .Contrato = Carga::Mensal},
      // Exits to other states, split by whether the customer is an ICMS taxpayer.
      {.Nome = "cdsSaiInter",
       .Origem = Fonte::Saidas,
       .Codigos = Digito(6),
       .Colunas = {Linha(), CFOP(), {"SiglaEstado", ftString, 2, "N.SIGLAESTADO"},
                   {"ValorContabilContrib", ftFloat, 0, SomaImposto(1, "VALORCONTABIL", "N.CONTRIBUINTE = '1'")},
                   {"BaseCalculoContrib", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO", "N.CONTRIBUINTE = '1'")},
                   {"ValorContabilNContrib", ftFloat, 0, SomaImposto(1, "VALORCONTABIL", "N.CONTRIBUINTE <> '1'")},
                   {"BaseCalculoNContrib", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO", "N.CONTRIBUINTE <> '1'")},
                   {"Imposto", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                   {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                   {"Substituicao", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")}},
       .Filtro = "L.TIPOIMPOSTO in (1, 13)",
       .Agrupar = "L.CODIGOCFOP, N.SIGLAESTADO",
       .Ordem = "L.CODIGOCFOP, N.SIGLAESTADO",
       .Totais = {TotalGeral()},
       .Contrato = Carga::Mensal},
      // Sales to the free-trade zones (CFOP 6109, 6110): per CFOP its row, its documents and its total.
      {.Nome = "cdsZonaFranca",
       .Origem = Fonte::Saidas,
       .Codigos = {{6109, 6110}, {6109000, 6110999}},
       .Colunas = {Linha(), CFOP(), {"DataEmissao", ftDate, 0, "N.DATAEMISSAO"},
                   {"NumeroNF", ftInteger, 0, "N.NUMERONF"}, {"SiglaEstado", ftString, 2, "N.SIGLAESTADO"},
                   {"CodigoMunic", ftInteger, 0, "N.CODIGOMUNIC"}, {"CodigoRAIS", ftString, 10, "null"},
                   {"NomeMunic", ftString, 60, "M.NOMEMUNIC"}, {"InscricaoFederal", ftString, 20, "P.INSCRFEDERAL"},
                   {"Valor", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")}},
       .Filtro = "L.TIPOIMPOSTO = 1",
       .Juncao = "left join MUNICIPIO M on M.SIGLAESTADO = N.SIGLAESTADO and M.CODIGOMUNIC = N.CODIGOMUNIC",
       .Agrupar = "L.CODIGOCFOP, N.CHAVELCTOFISSAI, N.DATAEMISSAO, N.NUMERONF, N.SIGLAESTADO, N.CODIGOMUNIC, "
                  "M.NOMEMUNIC, P.INSCRFEDERAL",
       .Ordem = "L.CODIGOCFOP, N.DATAEMISSAO, N.NUMERONF",
       .Totais = {{.Tipo = "TipoRegistro", .Codigo = kTipoCFOP, .Chave = "CodigoCFOP", .Antes = true},
                  {.Tipo = "TipoRegistro", .Codigo = kTipoTotal, .Chave = "CodigoCFOP"}},
       .Contrato = Carga::Mensal},
      DipamPorMunicipio("cdsDIPAMB1", 17700, 17739, false),
      DipamPorMunicipio("cdsDIPAMB2", 17740, 17779, true),
      {.Nome = "cdsDIPAMB3",
       .Origem = Fonte::TotalICMS,
       .Codigos = {{17780, 17799}},
       .Colunas = {{"CodigoOperacao", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                   {"Classificacao", ftString, 130, kClassificacaoDIPAM},
                   {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
       .Filtro = "T.SEQ = 0",
       .Ordem = "T.CODIGOOPERACAOFIS",
       .Contrato = Carga::Mensal},
      Apuracao("cdsProp", 17000, 17599),
      Apuracao("cdsSubstTribut", 17600, 17699),
      {.Nome = "cdsExportacao",
       .Origem = Fonte::TotalICMS,
       .Codigos = {{17800, 17800}},
       .Colunas = {{"NumeroRegistro", ftString, 20, "T.VALORTEXTO"}},
       .Filtro = "T.SEQ > 0",
       .Ordem = "T.SEQ",
       .Contrato = Carga::Mensal},
  };
}

const Modulo& SP() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSSP",
                        .Estado = "SP",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({SoNoLivro(Livro(), true), SoNoLivro(CursoresDemonstrativoSP(), false),
                                            GrupoFaixa()}),
                        .Parametros = {{"pDeduzSTeIPI", "0"}},
                        .ParamDataInicial = "pDataInicialEspec",
                        .ParamDataFinal = "pDataFinalEspec"};
  return m;
}

QUADRO_REGISTRAR(SP);

}  // namespace
