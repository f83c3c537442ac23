// "TnFisDPGerarICMSSP": the ICMS assessment of SP as its book reads it, from "pDataInicialEspec" to
// "pDataFinalEspec" (the assessed period as stored, not clipped to the activity). The movement is the
// establishment's ICMS lines by CFOP (TipoRegistro 0), each first digit closed by a subtotal row of TipoRegistro
// 1, which the book skips. With "pDeduzSTeIPI" the exempt and other columns of a line leave out the IPI and ST of
// its items (same document, CFOP and rate), off the other column first and then off the exempt one, never below
// zero, as the registers deduct them; the ST and other-tax columns are not computed here (null). cdsProp holds the
// office's TOTALICMSSP items (SEQ below 1000, details described by their text): 17005-17020, 17100-17229 and
// 17470-17519 debits, 17025-17050, 17230-17469 and 17520-17549 credits, 17055-17070 and 17550 balances. The state
// statements add their own groups of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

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

Cursor MovimentoSP(const char* nome, Fonte lado) {
  Cursor c = Movimento(nome, lado,
                       {{"TipoRegistro", ftInteger, 0, "0"},
                        {"CodigoCFOP", ftString, 10, "T.CODIGOCFOP"},
                        {"ValorContabil", ftFloat, 0, "sum(T.VALORCONTABIL)"},
                        {"BaseCalculo", ftFloat, 0, "sum(T.BASEIMPOSTO)"},
                        {"ValorImposto", ftFloat, 0, "sum(T.VALORIMPOSTO)"},
                        {"ValorIsentas", ftFloat, 0, "sum(T.ISENTASIMPOSTO)", nullptr, Deduzidas().Isentas.c_str()},
                        {"ValorOutros", ftFloat, 0, "sum(T.OUTRASIMPOSTO)", nullptr, Deduzidas().Outras.c_str()},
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

const Modulo& SP() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSSP",
                        .Estado = "SP",
                        .Datas = Periodo::Datas,
                        .Cursores = Livro(),
                        .Parametros = {{"pDeduzSTeIPI", "0"}},
                        .ParamDataInicial = "pDataInicialEspec",
                        .ParamDataFinal = "pDataFinalEspec"};
  return m;
}

QUADRO_REGISTRAR(SP);

}  // namespace
