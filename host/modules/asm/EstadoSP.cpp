// "TnFisDPGerarICMSSP": the ICMS of SP as its statement reads it (and the book, with its own group, from the
// same declaration): the month's movement by CFOP, by CFOP and state and the exits to the free-trade zones from
// the documents; the own-operation and ST assessments, the DIPAM-B codes and the export registrations from the
// office's TOTALICMSSP. Each family adds its own group of cursors to this declaration.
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

// The SP book sets the period it prints and whether ST and IPI leave the exempt and other columns.
const Modulo& SP() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSSP",
                        .Estado = "SP",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({CursoresDemonstrativoSP()}),
                        .Parametros = {{"pDataInicialEspec", ""}, {"pDataFinalEspec", ""}, {"pDeduzSTeIPI", "0"}}};
  return m;
}

QUADRO_REGISTRAR(SP);

}  // namespace
