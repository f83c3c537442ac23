// "TnFisDPGerarICMSCE": the ICMS assessment of CE as its book reads it, for the assessed period that starts on
// "pDataInicial" (or the competence range of the range statements). The movement is the establishment's ICMS lines by
// CFOP (TIPOREG 0), each first digit closed by a subtotal row of TIPOREG 1, which the book skips. cdsImposto is the
// office's TOTALICMSCE items of the period in the lines of the assessment form: item 26001 to 26014 is line 001 to 014
// (SEQ), its detail rows (SEQ 1 to 999, described by their text) TIPOREG 2, under the form's three titles (TIPOREG 1)
// placed before lines 001, 005 and 011; ORDEM, the delivered index, keeps them in that order. The state debits are
// those of CE with their assessed period; the monthly statement reads the movement's description also as DescCFOP. The
// state statements add their own groups of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

constexpr int kLinha0 = 26000;  // item kLinha0 + n is the form's line n

Cursor MovimentoCE(const char* nome, Fonte lado) {
  return Movimento(nome, lado,
                   {{"TIPOREG", ftInteger, 0, "0"},
                    {"CODIGOCFOP", ftString, 10, "T.CODIGOCFOP"},
                    {"DESCRCFOP", ftString, 100, "C.DESCRCFOP"},
                    {"VALORCONTABIL", ftFloat, 0, "sum(T.VALORCONTABIL)"},
                    {"BASECALCULOICMS", ftFloat, 0, "sum(T.BASEIMPOSTO)"},
                    {"VALORICMS", ftFloat, 0, "sum(T.VALORIMPOSTO)"},
                    {"VALORISENTAS", ftFloat, 0, "sum(T.ISENTASIMPOSTO)"},
                    {"VALOROUTRAS", ftFloat, 0, "sum(T.OUTRASIMPOSTO)"},
                    {"DescCFOP", ftString, 100, "C.DESCRCFOP"}},
                   {.ColunaTipo = "TIPOREG", .ColunaCodigo = "CODIGOCFOP", .Tipo = 1});
}

// A title of the form, placed right before its first line.
Fixa Titulo(const char* texto, int primeiraLinha) {
  return {{Null, texto, Null, 1, (kLinha0 + primeiraLinha) * 1000 - 1}};
}

// The book's group.
std::vector<Cursor> Livro() {
  return {
      MovimentoCE("cdsEntradas", Fonte::MovimentoEntradas),
      MovimentoCE("cdsSaidas", Fonte::MovimentoSaidas),
      {.Nome = "cdsImposto",
       .Origem = Fonte::TotalICMS,
       .Codigos = {{kLinha0, kLinha0 + 99}},
       .Colunas = {{"SEQ", ftInteger, 0, "T.CODIGOOPERACAOFIS - 26000"},
                   {"DESCRICAO", ftString, 200,
                    "case when T.SEQ = 0 then O.DESCROPERACAOFIS else coalesce(T.VALORTEXTO, O.DESCROPERACAOFIS) "
                    "end"},
                   {"VALOR", ftFloat, 0, "T.VALORTOTAL"},
                   {"TIPOREG", ftInteger, 0, "case when T.SEQ = 0 then 0 else 2 end"},
                   {"ORDEM", ftInteger, 0, "T.CODIGOOPERACAOFIS * 1000 + T.SEQ"}},
       .Filtro = "T.SEQ < 1000",
       .Ordem = "T.CODIGOOPERACAOFIS, T.SEQ, T.DATATOTAL",
       .Indice = "ORDEM",
       .Fixas = {Titulo("DÉBITO DO IMPOSTO", 1), Titulo("CRÉDITO DO IMPOSTO", 5), Titulo("APURAÇÃO DOS SALDOS", 11)}},
      DebitosEstaduais("cdsDebito", "T.CHAVEORIGEM = 'CE'", true)};
}

// The statement's group: the tax-substitution list, items 26100 to 26149 of the period in code order; an item
// classified "T" is a heading (TipoReg 1), its detail rows (SEQ 1 to 999, described by their text) TipoReg 2.
std::vector<Cursor> Demonstrativo() {
  return {{.Nome = "cdsSubstTrib",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{26100, 26149}},
           .Colunas = {{"Descricao", ftString, 200,
                        "case when T.SEQ = 0 then O.DESCROPERACAOFIS else coalesce(T.VALORTEXTO, O.DESCROPERACAOFIS) "
                        "end"},
                       {"Valor", ftFloat, 0, "T.VALORTOTAL"},
                       {"TipoReg", ftInteger, 0,
                        "case when T.SEQ > 0 then 2 when O.CLASSIFOPERACAOFIS = 'T' then 1 else 0 end"}},
           .Filtro = "T.SEQ < 1000",
           .Ordem = "T.CODIGOOPERACAOFIS, T.SEQ, T.DATATOTAL"}};
}

const Modulo& CE() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSCE",
                        .Estado = "CE",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Livro(), Demonstrativo(), GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(CE);

}  // namespace
