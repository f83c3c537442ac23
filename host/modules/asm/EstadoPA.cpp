// "TnFisDPGerarDIEF": the state declaration of PA as the assessment book reads it, for the assessed period that
// starts on "pDataInicial". Quadro 11 is the ICMS lines of the establishment's documents that are not cancelled, by
// CFOP and rate (TIPO 0; a CFOP taxed at two rates comes as two rows), each first digit closed by a subtotal row of
// TIPO 1, with the declaration's dotted column names. Quadros 18, 19 and 20 and annex III are the office's TOTALICMSPA
// items of the period (SEQ 0, described in OPERACAOFIS): 4300-4370 debits, 4371-4459 credits, 4460-4499 balances, their
// TIPO the item's classification ("1" when none; "2" an item that is shown only when it has an amount), the book adding
// the other operations typed for the period (OUTRAOPERACAOICMSPA) to these cursors; 4500-4599 the ICMS by tax code, the
// state's revenue code in VALORTEXTO, its refund or compensation (the closing map's column) a detail row of SEQ 1.
// "pExisteApuracao" is "0" for a period closed without TOTALICMSPA items.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

Cursor Quadro11(const char* nome, Fonte lado) {
  return MovimentoPorAliquota(
      nome, lado, {{"TIPO", ftInteger, 0, "0"}},
      {"CodigoCFOP", "DesrCFOP", "CodContabil", "VlrContabil", "OperacaoImposto.BaseCalculo",
       "OperacaoImposto.ValorImposto", "OperacaoSemImposto.Isentas", "OperacaoSemImposto.Outras"},
      {.ColunaTipo = "TIPO", .ColunaCodigo = "CodigoCFOP", .Tipo = 1});
}

Cursor QuadroApuracao(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"Codigo", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                      {"Valor", ftFloat, 0, "T.VALORTOTAL"},
                      {"Descr", ftString, 200, "O.DESCROPERACAOFIS"},
                      {"TIPO", ftString, 10, "coalesce(O.CLASSIFOPERACAOFIS, '1')"},
                      {"SEQ", ftInteger, 0, "T.SEQ"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS"};
}

const char* const kResComp =
    "(select sum(R.VALORTOTAL) from TOTALICMSPA R where R.CODIGOEMPRESA = T.CODIGOEMPRESA and R.CODIGOESTAB = "
    "T.CODIGOESTAB and R.DATATOTAL = T.DATATOTAL and R.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS and R.SEQ = 1)";

std::vector<Cursor> LivroPA() {
  return {Quadro11("cdsQ11Ent", Fonte::Entradas),
          Quadro11("cdsQ11Sai", Fonte::Saidas),
          QuadroApuracao("cdsQ18", 4300, 4370),
          QuadroApuracao("cdsQ19", 4371, 4459),
          QuadroApuracao("cdsQ20", 4460, 4499),
          {.Nome = "cdsAnexoIII",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{4500, 4599}},
           .Colunas = {{"CodigoImposto", ftString, 20, "T.VALORTEXTO"},
                       {"DescrImposto", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"ValorICMS", ftFloat, 0, "T.VALORTOTAL"},
                       // The closing map's: the refund or compensation of the item, its detail line of SEQ 1.
                       {"ValorResComp", ftFloat, 0, String("coalesce(") + kResComp + ", 0)"},
                       {"ValorTotal", ftFloat, 0, String("T.VALORTOTAL + coalesce(") + kResComp + ", 0)"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS"}};
}

const Modulo& PA() {
  static const Modulo m{.Classe = "TnFisDPGerarDIEF",
                        .Estado = "PA",
                        .Datas = Periodo::PeriodoApurado,
                        .Cursores = LivroPA(),
                        .ApuracaoComTotais = true};
  return m;
}

QUADRO_REGISTRAR(PA);

}  // namespace
