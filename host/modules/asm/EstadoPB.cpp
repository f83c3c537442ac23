// "TnFisDPGerarICMSPB": the ICMS assessment of PB as its book reads it, for the assessed period that starts on
// "pDataInicial" (or the competence range of the range statements). The movement is the establishment's ICMS lines by
// CFOP (TIPOREG 0), each first digit closed by a subtotal row of TIPOREG 2, which the book skips. The three quadros
// are the office's TOTALICMSPB items of the period (SEQ 0), numbered in their order (SEQ): 22500-22549 debits,
// 22550-22629 credits, 22630-22670 the ICMS of the period; the other operations the book lists under them are its
// own query. The state debits are those of PB. The monthly statement reads the movement's description also as
// Natureza and its ST columns as "ICMSSubs.*": the ST lines of the CFOP on documents that are not cancelled, those of
// documents of PB (entries "Fonte", exits "Estado") apart from those of the other states ("Entradas", "OutrasUF");
// its own lists are items of the same table (below). The state statements add their own groups of cursors to this
// declaration.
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
       {"OUTRAS", ftFloat, 0, "sum(T.OUTRASIMPOSTO)"},
       {"Natureza", ftString, 100, "C.DESCRCFOP"},
       {lado == Fonte::MovimentoEntradas ? "ICMSSubs.Fonte" : "ICMSSubs.Estado", ftFloat, 0, STDoCFOP(lado, "PB")},
       {lado == Fonte::MovimentoEntradas ? "ICMSSubs.Entradas" : "ICMSSubs.OutrasUF", ftFloat, 0,
        STDoCFOP(lado, "PB", false)}},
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
          DebitosEstaduais("cdsDebitosEst", "T.CHAVEORIGEM = 'PB'", true)};
}

// A list of the statement: the items of the range (SEQ 0) numbered in code order; an item classified "T" is a
// sub-heading (Valor null), in the grouped lists also a group line (TipoReg 1).
Cursor Lista(const char* nome, int de, int ate, bool grupos) {
  Cursor c{.Nome = nome,
           .Origem = Fonte::TotalICMS,
           .Codigos = {{de, ate}},
           .Colunas = {{"Seq", ftInteger, 0, "0"},
                       {"Descr", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"Valor", ftFloat, 0, "case when O.CLASSIFOPERACAOFIS = 'T' then null else T.VALORTOTAL end"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
           .Numerar = "Seq"};
  if (grupos) c.Colunas.push_back({"TipoReg", ftInteger, 0, "case when O.CLASSIFOPERACAOFIS = 'T' then 1 else 0 end"});
  return c;
}

// The statement's group: the register lists by item range.
std::vector<Cursor> Demonstrativo() {
  return {Lista("cdsCreditosPresum", 22700, 22719, false), Lista("cdsChequeHabit", 22720, 22739, false),
          Lista("cdsChequeEduc", 22740, 22759, false),     Lista("cdsSubstTribut", 22760, 22799, false),
          Lista("cdsOutrasInf", 22800, 22829, false),      Lista("cdsDadosAnuais", 22830, 22859, true),
          Lista("cdsInfSimples", 22860, 22889, true)};
}

const Modulo& PB() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSPB",
                        .Estado = "PB",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Livro(), Demonstrativo(), GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(PB);

}  // namespace
