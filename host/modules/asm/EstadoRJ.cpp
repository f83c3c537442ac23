// "TnFisDPGerarICMSRJ": the ICMS of RJ as its monthly statement reads it, for the assessed period that starts on
// "pDataInicial" (or the dates and ranges other callers give): the period's internal and tax-substitution
// operations by CFOP, the interstate ones by state and the exits to the free-trade areas by document, from the
// documents; the adjustment lists, other ICMS due, export credit balance and summary from the office's
// TOTALICMSRJ; the ICMS to pay from the state debits of the period.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The lines of one side whose CFOP is in de..ate, by CFOP, with the ICMS amounts and, with st, the ST ones.
Cursor PorCFOP(const char* nome, Fonte lado, int de, int ate, bool st) {
  std::vector<Coluna> colunas = {{"CodigoCFOP", ftInteger, 0, "L.CODIGOCFOP"},
                                 {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                                 {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                                 {"ValorImposto", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                                 {"Isentas", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                                 {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")}};
  if (st) {
    colunas.push_back({"BaseCalculoST", ftFloat, 0, SomaImposto(13, "BASEIMPOSTO")});
    colunas.push_back({"Retido", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")});
  }
  return {.Nome = nome,
          .Origem = lado,
          .Codigos = {{de, ate}},
          .Colunas = std::move(colunas),
          .Filtro = st ? "L.TIPOIMPOSTO in (1, 13)" : "L.TIPOIMPOSTO = 1",
          .Agrupar = "L.CODIGOCFOP",
          .Ordem = "L.CODIGOCFOP",
          .Contrato = Carga::Mensal};
}

// The detail lines (SEQ 1, 2...) of items de..ate, in line order.
Cursor Detalhe(const char* nome, int de, int ate, std::vector<Coluna> colunas, const char* juncao = "") {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = std::move(colunas),
          .Filtro = "T.SEQ > 0",
          .Juncao = juncao,
          .Ordem = "T.SEQ, T.CODIGOOPERACAOFIS",
          .Contrato = Carga::Mensal};
}

// An adjustment list: the item, the document of the line (its number and the operation it stands for), the amount
// and the line's text.
Cursor Ajuste(const char* nome, int de) {
  return Detalhe(nome, de, de + 9,
                 {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                  {"Dado1", ftString, 20, "cast(D.NUMERONF as varchar(20))"},
                  {"Dado2", ftString, 20, "cast(D.CLASSIF as varchar(20))"},
                  {"Valor", ftFloat, 0, "T.VALORTOTAL"},
                  {"DescrComplementar", ftString, 200, "T.VALORTEXTO"}});
}

// The items of a list (SEQ 0), amounts as numbers or, with texto, as the module's text "#,##0.00".
Cursor Itens(const char* nome, int de, int ate, const char* valor, bool texto) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                      texto ? Coluna{valor, ftString, 20, "T.VALORTOTAL", nullptr, "#,##0.00"}
                            : Coluna{valor, ftFloat, 0, "T.VALORTOTAL"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
          .Contrato = Carga::Mensal};
}

// The document a credit line of an export balance names: its series from the exit of that number and date, the
// registration of its party.
constexpr const char* kDocumento =
    "left join LCTOFISSAI N on N.CODIGOEMPRESA = T.CODIGOEMPRESA and N.CODIGOESTAB = T.CODIGOESTAB and N.NUMERONF "
    "= D.NUMERONF and N.DATALCTOFIS = D.DATALCTOFIS left join PESSOA P on P.CODIGOPESSOA = D.CODIGOPESSOA";

std::vector<Coluna> ColunasDocumento(bool processo) {
  std::vector<Coluna> c = {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                           {"SerieNF", ftString, 3, "N.SERIENF"},
                           {"SubSerieNF", ftString, 3, "N.SUBSERIENF"},
                           {"NumeroNF", ftString, 20, "cast(D.NUMERONF as varchar(20))"},
                           {"IscrFederalDest", ftString, 20, "P.INSCRFEDERAL"},
                           {"Valor", ftFloat, 0, "T.VALORTOTAL"}};
  if (processo) c.push_back({"Processo", ftString, 200, "T.VALORTEXTO"});
  c.push_back({"DadoComplementar", ftString, 200, processo ? "null" : "T.VALORTEXTO"});
  return c;
}

// Items of TOTALICMSRJ: the adjustment lists of internal operations, a detail line each (58100 other credits, 58110
// other debits, 58120 reversed credits, 58130 reversed debits, 58140 deductions, 58150 special terms, ten items
// each) and of tax substitution (58200 to 58259 likewise), 58300-58319 the other ICMS due (the party of the line in
// TOTALICMSDETALHE too), 58400-58419 the compensation of the establishment's own export balance (its text in
// VALORTEXTO), 58420-58439 the compensation between establishments and 58440-58459 the credits received (the
// document and its party in TOTALICMSDETALHE, the process in VALORTEXTO), 58460-58479 the balances, 58500-58519 the
// summary of own operations and 58520-58539 of tax substitution (SEQ 0).
std::vector<Cursor> Demonstrativo() {
  return {{.Nome = "cdsZonaFranca",
           .Origem = Fonte::Saidas,
           .Codigos = {{6109, 6110}},
           .Colunas = {{"CodigoCFOP", ftInteger, 0, "L.CODIGOCFOP"},
                       {"NomeMunicipio", ftString, 60, "M.NOMEMUNIC"},
                       {"NrSuframaDestino", ftString, 20, "P.INSCRSUFRAMA"},
                       {"InscrFederal", ftString, 20, "P.INSCRFEDERAL"},
                       {"DataEmissao", ftDate, 0, "N.DATAEMISSAO"},
                       {"NumeroNF", ftInteger, 0, "N.NUMERONF"},
                       {"Serie", ftString, 3, "N.SERIENF"},
                       {"SubSerie", ftString, 3, "N.SUBSERIENF"},
                       {"ValorICMSAbatido", ftFloat, 0, "coalesce(N.VALORDESCONTO, 0)"},
                       {"Valor", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                       {"TipoRegistro", ftInteger, 0, "1"}},
           .Filtro = "L.TIPOIMPOSTO = 1",
           .Juncao = "left join MUNICIPIO M on M.SIGLAESTADO = N.SIGLAESTADO and M.CODIGOMUNIC = N.CODIGOMUNIC",
           .Agrupar = "L.CODIGOCFOP, N.CHAVELCTOFISSAI, N.DATAEMISSAO, N.NUMERONF, N.SERIENF, N.SUBSERIENF, "
                      "N.VALORDESCONTO, M.NOMEMUNIC, P.INSCRSUFRAMA, P.INSCRFEDERAL",
           .Ordem = "L.CODIGOCFOP, N.DATAEMISSAO, N.NUMERONF",
           .Totais = {{.Tipo = "TipoRegistro", .Codigo = 2}},
           .Contrato = Carga::Mensal},
          Detalhe("cdsCompensacaoProprio", 58400, 58419,
                  {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                   {"Valor", ftFloat, 0, "T.VALORTOTAL"},
                   {"DadoComplementar", ftString, 200, "T.VALORTEXTO"}}),
          Itens("cdsOperacoesProprias", 58500, 58519, "valor", false),
          {.Nome = "cdsICMRecolher",
           .Origem = Fonte::DebitoEstadual,
           .Colunas = {{"CodigoImposto", ftInteger, 0, "T.CODIGOIMPOSTO"},
                       {"VariacaoImposto", ftInteger, 0, "T.VARIACAOIMPOSTO"},
                       {"Descricao", ftString, 100, "I.DESCRIMPOSTO"},
                       {"DataVencimento", ftDate, 0, "coalesce(T.DATAVENCIMENTO, V.DATAVENCIMENTO, T.DATALCTOCTR)"},
                       {"Valor", ftFloat, 0, "T.VALORDEBITO"}},
           .Ordem = "T.DATALCTOCTR, T.SEQ",
           .Contrato = Carga::Mensal},
          PorCFOP("cdsOperInternaEntrada", Fonte::Entradas, 1000, 1999, false),
          PorCFOP("cdsOperInternaSaida", Fonte::Saidas, 5000, 5999, false),
          PorCFOP("cdsSTEntrada", Fonte::Entradas, 1400, 1499, true),
          PorCFOP("cdsSTSaida", Fonte::Saidas, 5400, 5499, true),
          Ajuste("cdsOperInternaOutrosCreditos", 58100),
          Ajuste("cdsOperInternaOutrosDebitos", 58110),
          Ajuste("cdsOperInternaEstornoCreditos", 58120),
          Ajuste("cdsOperInternaEstornoDebitos", 58130),
          Ajuste("cdsOperInternaDeducoes", 58140),
          Ajuste("cdsOperInternaPrazosEspeciais", 58150),
          Ajuste("cdsSTOutrosCreditos", 58200),
          Ajuste("cdsSTOutrosDebitos", 58210),
          Ajuste("cdsSTEstornoCreditos", 58220),
          Ajuste("cdsSTEstornoDebitos", 58230),
          Ajuste("cdsSTDeducao", 58240),
          Ajuste("cdsSTPrazosEspeciais", 58250),
          Detalhe("cdsOutrosICMSDevidos", 58300, 58319,
                  {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                   {"Dado1", ftString, 20, "cast(D.NUMERONF as varchar(20))"},
                   {"Dado2", ftString, 20, "cast(D.CLASSIF as varchar(20))"},
                   {"Dado3", ftString, 20, "P.INSCRFEDERAL"},
                   {"Valor", ftFloat, 0, "T.VALORTOTAL"},
                   {"DescrComplementar", ftString, 200, "T.VALORTEXTO"}},
                  "left join PESSOA P on P.CODIGOPESSOA = D.CODIGOPESSOA"),
          PorEstado("cdsOperInterEstaduaisEntrada", Fonte::Entradas,
                    {{"SiglaEstado", ftString, 2, "N.SIGLAESTADO"},
                     {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                     {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                     {"ValorImposto", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                     {"Isentas", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                     {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                     {"PetroleEnergia", ftFloat, 0, SomaSTPetroleo(true)},
                     {"OutrosProdutos", ftFloat, 0, SomaSTPetroleo(false)}}),
          PorEstado("cdsOperInterEstaduaisSaida", Fonte::Saidas,
                    {{"SiglaEstado", ftString, 2, "N.SIGLAESTADO"},
                     {"ValorContabilNaoContrib", ftFloat, 0, SomaImposto(1, "VALORCONTABIL", "N.CONTRIBUINTE <> '1'")},
                     {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL", "N.CONTRIBUINTE = '1'")},
                     {"BaseCalculoNaoContrib", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO", "N.CONTRIBUINTE <> '1'")},
                     {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO", "N.CONTRIBUINTE = '1'")},
                     {"Isentas", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                     {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                     {"ImpostoST", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")}}),
          Itens("cdsOperacoesST", 58520, 58539, "valor", false),
          Detalhe("cdsCompensacaoEstab", 58420, 58439, ColunasDocumento(false), kDocumento),
          Detalhe("cdsCreditosRecebidos", 58440, 58459, ColunasDocumento(true), kDocumento),
          Itens("cdsApuracaoSaldos", 58460, 58479, "Valor", true)};
}

const Modulo& RJ() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSRJ",
                        .Estado = "RJ",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Demonstrativo(), GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(RJ);

}  // namespace
