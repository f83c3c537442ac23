// "TnFisDPGerarICMSGO": the ICMS of GO as its statement and its book read it (the closing map will add its own
// group to this declaration): the month's movement by CFOP from the documents, the assessment's quadros, the
// control of fiscal credits and the contributions from the office's TOTALICMSGO, and the ICMS to pay from the
// state debits of GO. The book's run ("pRelatorio" given) reads the movement without its total row, ordered by the
// code's text so that a code with a complement stays among those of its first digit; it shares the other cursors.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// Items of TOTALICMSGO (the demo seeds them in OPERACAOFIS): 36000-36099 debits, 36100-36199 credits,
// 36200-36299 additional information, 36300-36399 abatements and deductions, 36400-36499 the assessment,
// 36500-36599 tax substitution, 36700-36799 contributions to the state's funds; 36600-36604 the control of
// fiscal credits, one detail line (SEQ 1, 2...) per credit with its text in VALORTEXTO and the operation it
// stands for in TOTALICMSDETALHE.CLASSIF, the five items being its columns (credit from the period before,
// appropriated in the period, received by transfer, used in the period, balance carried).
// Movement rows are TipoReg 0, their total 2.
Cursor Movimento(const char* nome, Fonte lado, const char* imposto) {
  return {.Nome = nome,
          .Origem = lado,
          .Colunas = {{"CFOP", ftString, 10, "L.CODIGOCFOP", nullptr, kMascaraCFOP},
                      {"Natureza", ftString, 100, "C.DESCRCFOP"},
                      {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                      {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                      {imposto, ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                      {"ICMSSubs", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")},
                      {"ICMSSubsEstado", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO", "N.SIGLAESTADO = 'GO'")},
                      {"ICMSSubsOutrasUF", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO", "N.SIGLAESTADO <> 'GO'")},
                      {"Isentas", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                      {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                      {"TipoReg", ftInteger, 0, "0"}},
          .Filtro = "L.TIPOIMPOSTO in (1, 13)",
          .Agrupar = "L.CODIGOCFOP, C.DESCRCFOP",
          .Ordem = "L.CODIGOCFOP",
          .Totais = {{.Tipo = "TipoReg", .Codigo = 2, .Legenda = "Natureza", .Texto = "Total"}},
          .Contrato = Carga::Mensal};
}

// The movement of the statement's runs, or of the book's (livro, "pRelatorio" given): without the total row,
// ordered by the code's text.
Cursor MovimentoDe(const char* nome, Fonte lado, const char* imposto, bool livro) {
  Cursor c = Movimento(nome, lado, imposto);
  (livro ? c.ComValor : c.SemValor) = "pRelatorio";
  if (livro) {
    c.Totais = {};
    c.Ordem = "'' || L.CODIGOCFOP";
  }
  return c;
}

Cursor Quadro(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"CodigoOperacao", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                      {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                      {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS",
          .Contrato = Carga::Mensal};
}

// The statement's group.
std::vector<Cursor> CursoresDemonstrativoGO() {
  return {MovimentoDe("cdsEntradas", Fonte::Entradas, "ICMSCreditado", false),
          MovimentoDe("cdsSaidas", Fonte::Saidas, "ICMSDebitado", false),
          Quadro("cdsDebitos", 36000, 36099),
          Quadro("cdsCreditos", 36100, 36199),
          Quadro("cdsInformacoesAdicionais", 36200, 36299),
          Quadro("cdsAbatimentoDed", 36300, 36399),
          Quadro("cdsApuracao", 36400, 36499),
          Quadro("cdsSubTributaria", 36500, 36599),
          {.Nome = "cdsControleCred",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{36600, 36604}},
           .Colunas = {{"CodigoOperacao", ftInteger, 0, "max(D.CLASSIF)"},
                       {"Descricao", ftString, 200, "max(T.VALORTEXTO)"},
                       {"CredPerAnt", ftFloat, 0, ValorItem({36600})},
                       {"TotalCredAproPeriodo", ftFloat, 0, ValorItem({36601})},
                       {"TotalCredRecebTransf", ftFloat, 0, ValorItem({36602})},
                       {"TotalCreditUtilizadoPer", ftFloat, 0, ValorItem({36603})},
                       {"SaldoCreditoFiscalTransp", ftFloat, 0, ValorItem({36604})}},
           .Filtro = "T.SEQ > 0",
           .Agrupar = "T.SEQ",
           .Ordem = "T.SEQ",
           .Contrato = Carga::Mensal},
          {.Nome = "cdsICMSRecolher",
           .Origem = Fonte::DebitoEstadual,
           .Colunas = {{"DataInicial", ftDate, 0, "V.PERIODOAPURACAOINICIAL"},
                       {"DataFinal", ftDate, 0, "V.PERIODOAPURACAOFINAL"},
                       {"DataVencimento", ftDate, 0, "coalesce(V.DATAVENCIMENTO, T.DATALCTOCTR)"},
                       {"CodigoImposto", ftInteger, 0, "T.CODIGOIMPOSTO"},
                       {"ValorDebito", ftFloat, 0, "T.VALORDEBITO"}},
           .Filtro = "T.CHAVEORIGEM = 'GO'",
           .Ordem = "T.DATALCTOCTR, T.SEQ",
           .Contrato = Carga::Mensal},
          Quadro("cdsContrib", 36700, 36799)};
}

// The book's group: its movement; the quadros, the ICMS to pay and the contributions are the statement's.
std::vector<Cursor> CursoresLivroGO() {
  return {MovimentoDe("cdsEntradas", Fonte::Entradas, "ICMSCreditado", true),
          MovimentoDe("cdsSaidas", Fonte::Saidas, "ICMSDebitado", true)};
}

// The book asks for its report kind ("pRelatorio" 1).
const Modulo& GO() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSGO",
                        .Estado = "GO",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({CursoresDemonstrativoGO(), CursoresLivroGO(), GrupoFaixa()}),
                        .Parametros = {{"pRelatorio", ""}}};
  return m;
}

QUADRO_REGISTRAR(GO);

}  // namespace
