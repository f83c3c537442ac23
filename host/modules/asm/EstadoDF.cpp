// "TnFisDPGerarICMSDF": the ICMS of DF as its book and its statement read it, for the assessed period that
// starts on "pDataInicial" (or the dates and ranges other callers give). The assessment is stored by the office
// in TOTALICMSDF (SEQ 0, one row per item of the period); this module only splits it by item range, adds the
// state debits of the period and, for the statement, the period's movement by CFOP. Each family adds its own
// group of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// Items of the DF assessment: 38400 to 38409 debits, 38410 to 38419 credits, 38420 to 38469 balances, 38470 to
// 38499 amounts to pay. The adjustment lines the book prints under 38405, 38410, 38430, 38435 and 38485 come
// from the book's own query, not from here.
Cursor Quadro(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"CodigoOperacaoFis", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                      {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                      {"VALOR", ftFloat, 0, "T.VALORTOTAL"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL"};
}

// The book's group: the four quadros (the statement's register lists read them too) and the debits of DF due for
// the period (by the tax's due date of the period, or the posting date when the tax has none), with the
// assessment period the tax's due date belongs to (none when the tax has no due date for it).
std::vector<Cursor> Livro() {
  return {Quadro("cdsDebito", 38400, 38409),
          Quadro("cdsCredito", 38410, 38419),
          Quadro("cdsApuracao", 38420, 38469),
          Quadro("cdsObrigacao", 38470, 38499),
          {.Nome = "cdsDebitoEst",
           .Origem = Fonte::DebitoEstadual,
           .Colunas = {{"CodigoImposto", ftInteger, 0, "T.CODIGOIMPOSTO"},
                       {"DataVencimento", ftDate, 0, "coalesce(V.DATAVENCIMENTO, T.DATALCTOCTR)"},
                       {"ValorDebito", ftFloat, 0, "T.VALORDEBITO"},
                       {"DataInicial", ftDate, 0, "V.PERIODOAPURACAOINICIAL"},
                       {"DataFinal", ftDate, 0, "V.PERIODOAPURACAOFINAL"}},
           .Filtro = "T.CHAVEORIGEM = 'DF'",
           .Ordem = "T.DATALCTOCTR, T.SEQ"}};
}

// A movement side of the statement: one row per CFOP ("5.102 - Venda de mercadoria") with the ICMS amounts,
// TipoReg 1, and a total row, TipoReg 2.
Cursor Movimento(const char* nome, Fonte lado) {
  const char* cfop =
      "substr(cast(L.CODIGOCFOP as varchar(7)), 1, 1) || '.' || substr(cast(L.CODIGOCFOP as varchar(7)), 2, 3) || "
      "' - ' || coalesce(C.DESCRCFOP, '')";
  return {.Nome = nome,
          .Origem = lado,
          .Colunas = {{"Movimento", ftString, 120, cfop},
                      {"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                      {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                      {"ValorImposto", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                      {"Isentas", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                      {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                      {"TipoReg", ftInteger, 0, "1"}},
          .Filtro = "L.TIPOIMPOSTO = 1",
          .Agrupar = "L.CODIGOCFOP, C.DESCRCFOP",
          .Ordem = "L.CODIGOCFOP",
          .Totais = {{.Tipo = "TipoReg", .Codigo = 2, .Legenda = "Movimento", .Texto = "Total"}},
          .Contrato = Carga::Mensal};
}

// The statement's group. Items of TOTALICMSDF it reads besides the quadros: 38550 to 38569 the ST of the
// period; 38600 to 38606 (entries) and 38610 to 38616 (exits) the totals of one state, one detail line
// (SEQ 1, 2...) per state and side with the state in VALORTEXTO: contábil value, base, tax, ST, complement,
// exempt and other amounts. Each state's rows are opened by a row of TipoReg 2.
std::vector<Cursor> CursoresDemonstrativoDF() {
  auto par = [](int entrada) { return ValorItem({entrada, entrada + 10}); };
  return {Movimento("cdsEntrada", Fonte::Entradas),
          Movimento("cdsSaida", Fonte::Saidas),
          {.Nome = "cdsTotalUF",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{38600, 38616}},
           .Colunas = {{"TipoReg", ftInteger, 0, "1"},
                       {"Origem", ftString, 10,
                        "case when T.CODIGOOPERACAOFIS / 10 = 3861 then 'Saídas' else 'Entradas' end"},
                       {"UF", ftString, 2, "T.VALORTEXTO"},
                       {"ValorContabil", ftFloat, 0, par(38600)},
                       {"BaseCalculo", ftFloat, 0, par(38601)},
                       {"ValorImposto", ftFloat, 0, par(38602)},
                       {"ValorSubTribut", ftFloat, 0, par(38603)},
                       {"ValorCompl", ftFloat, 0, par(38604)},
                       {"ValorIsentas", ftFloat, 0, par(38605)},
                       {"ValorOutras", ftFloat, 0, par(38606)}},
           .Filtro = "T.SEQ > 0",
           .Agrupar = "T.SEQ, T.VALORTEXTO, T.CODIGOOPERACAOFIS / 10",
           .Ordem = "T.VALORTEXTO, T.CODIGOOPERACAOFIS / 10, T.SEQ",
           .Totais = {{.Tipo = "TipoReg", .Codigo = 2, .Chave = "UF", .Antes = true}},
           .Contrato = Carga::Mensal},
          Quadro("cdsSubTribut", 38550, 38569)};
}

const Modulo& DF() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSDF",
                        .Estado = "DF",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Livro(), CursoresDemonstrativoDF(), GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(DF);

}  // namespace
