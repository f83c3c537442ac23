// "TnFisDPGerarICMSRN": the ICMS assessment of RN as its book reads it, for the assessed period that starts on
// "pDataInicial" (or the competence range of the range statements). The movement is the establishment's ICMS lines by
// CFOP (TipoReg 0), each first digit closed by a subtotal row of TipoReg 1, which the book skips; Natureza is the
// CFOP's description, and the ST columns the ST lines of the CFOP on documents that are not cancelled, those of
// documents of RN (entries Fonte, exits Estado) apart from those of the other states (Entradas, OutrasUF). The four
// quadros are the office's TOTALICMSRN items of the period (SEQ 0): 24000-24019 debits, 24020-24039 credits,
// 24040-24059 the balances, 24060-24079 the ICMS of the period; an item whose operation is classified "T" (a total)
// has TipoReg 1. The state debits are those of RN with their assessed period. The monthly statement reads the same
// seven cursors (the ST columns also under its names "ICMSSubs.*", TipoReg also on the ICMS quadro). The state
// statements add their own groups of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

Cursor MovimentoRN(const char* nome, Fonte lado) {
  const bool entradas = lado == Fonte::MovimentoEntradas;
  return Movimento(nome, lado,
                   {{"TipoReg", ftInteger, 0, "0"},
                    {"CFOP", ftString, 10, "T.CODIGOCFOP"},
                    {"Natureza", ftString, 100, "C.DESCRCFOP"},
                    {"ValorContabil", ftFloat, 0, "sum(T.VALORCONTABIL)"},
                    {"BaseCalculo", ftFloat, 0, "sum(T.BASEIMPOSTO)"},
                    {entradas ? "ICMSCreditado" : "ICMSDebitado", ftFloat, 0, "sum(T.VALORIMPOSTO)"},
                    {entradas ? "Fonte" : "Estado", ftFloat, 0, STDoCFOP(lado, "RN")},
                    {entradas ? "Entradas" : "OutrasUF", ftFloat, 0, STDoCFOP(lado, "RN", false)},
                    {"Isentas", ftFloat, 0, "sum(T.ISENTASIMPOSTO)"},
                    {"Outras", ftFloat, 0, "sum(T.OUTRASIMPOSTO)"},
                    // The statement's names of the same ST columns.
                    {entradas ? "ICMSSubs.Fonte" : "ICMSSubs.Estado", ftFloat, 0, STDoCFOP(lado, "RN")},
                    {entradas ? "ICMSSubs.Entradas" : "ICMSSubs.OutrasUF", ftFloat, 0, STDoCFOP(lado, "RN", false)}},
                   {.ColunaTipo = "TipoReg", .ColunaCodigo = "CFOP", .Tipo = 1});
}

Cursor Quadro(const char* nome, int de, int ate, bool tipo) {
  std::vector<Coluna> colunas = {{"Descr", ftString, 100, "O.DESCROPERACAOFIS"}, {"Valor", ftFloat, 0, "T.VALORTOTAL"}};
  if (tipo) colunas.push_back({"TipoReg", ftInteger, 0, "case when O.CLASSIFOPERACAOFIS = 'T' then 1 else 0 end"});
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = std::move(colunas),
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL"};
}

// The book's group.
std::vector<Cursor> Livro() {
  return {MovimentoRN("cdsEntradas", Fonte::MovimentoEntradas),
          MovimentoRN("cdsSaidas", Fonte::MovimentoSaidas),
          Quadro("cdsDebitos", 24000, 24019, true),
          Quadro("cdsCreditos", 24020, 24039, true),
          Quadro("cdsApuracao", 24040, 24059, false),
          Quadro("cdsICMS", 24060, 24079, true),
          DebitosEstaduais("cdsDebitosEst", "T.CHAVEORIGEM = 'RN'", true)};
}

const Modulo& RN() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSRN",
                        .Estado = "RN",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Livro(), GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(RN);

}  // namespace
