// "TnFisDPGerarICMSPB": the ICMS assessment of PB as its book reads it, for the assessed period that starts on
// "pDataInicial". The movement is the establishment's ICMS lines by CFOP (TIPOREG 0), each first digit closed by a
// subtotal row of TIPOREG 2, which the book skips. The three quadros are the office's TOTALICMSPB items of the
// period (SEQ 0), numbered in their order (SEQ): 22500-22549 debits, 22550-22629 credits, 22630-22670 the ICMS of
// the period; the other operations the book lists under them are its own query. The state debits are those of
// PB. The state statements add their own groups of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

Cursor MovimentoPB(const char* nome, Fonte lado) {
  return Movimento(
      nome, lado,
      {{"TIPOREG", ftInteger, 0, "0"},
       {"CFOP", ftString, 10, "T.CODIGOCFOP"},
       {"DESCRCFOP", ftString, 100, "C.DESCRCFOP"},
       {"VALORCONTABIL", ftFloat, 0, "sum(T.VALORCONTABIL)"},
       {"BASECALCULO", ftFloat, 0, "sum(T.BASEIMPOSTO)"},
       {lado == Fonte::MovimentoEntradas ? "ICMSCREDITADO" : "ICMSDEBITADO", ftFloat, 0, "sum(T.VALORIMPOSTO)"},
       {"ISENTAS", ftFloat, 0, "sum(T.ISENTASIMPOSTO)"},
       {"OUTRAS", ftFloat, 0, "sum(T.OUTRASIMPOSTO)"}},
      {.ColunaTipo = "TIPOREG", .ColunaCodigo = "CFOP", .Tipo = 2});
}

Cursor Quadro(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"SEQ", ftInteger, 0, "0"},
                      {"CodOperFis", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                      {"Descr", ftString, 100, "O.DESCROPERACAOFIS"},
                      {"VALOR", ftFloat, 0, "T.VALORTOTAL"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
          .Numerar = "SEQ"};
}

// The book's group.
std::vector<Cursor> Livro() {
  return {MovimentoPB("cdsEntradas", Fonte::MovimentoEntradas),
          MovimentoPB("cdsSaidas", Fonte::MovimentoSaidas),
          Quadro("cdsDebitos", 22500, 22549),
          Quadro("cdsCreditos", 22550, 22629),
          Quadro("cdsICMS", 22630, 22670),
          DebitosEstaduais("cdsDebitosEst", "T.CHAVEORIGEM = 'PB'", false)};
}

const Modulo& PB() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSPB", .Estado = "PB", .Datas = Periodo::PeriodoApurado, .Cursores = Livro()};
  return m;
}

QUADRO_REGISTRAR(PB);

}  // namespace
