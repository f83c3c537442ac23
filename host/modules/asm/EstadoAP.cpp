// "TnFisDPGerarDIAP": the state declaration of AP as the assessment book reads it, for the assessed period that
// starts on "pDataInicial". The movement is the ICMS lines of the establishment's documents that are not cancelled,
// by CFOP and rate, so that a CFOP taxed at two rates comes as two rows one after the other; CODCONTABIL is the
// CFOP's book account with its dots taken out, as a number (0 without one). The quadros and the amounts due are the
// office's TOTALICMSAP items of the period (items 16000 to 16199, described in OPERACAOFIS):
//   16000-16009 control items (Tipo 1, which the book does not print), 16010-16039 debits (Tipo 2), 16040-16069
//   credits (Tipo 3), 16070-16089 balances (Tipo 4), all on SEQ 0;
//   16100 normal, 16101 import, 16102 rate difference on fixed assets, 16103 on materials, 16104 tax substitution:
//   the amounts of each due item (SEQ 1, 2...), whose text is in VALORTEXTO.
// "pExisteApuracao" is "0" for a period closed without TOTALICMSAP items.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

Cursor MovimentoAP(const char* nome, Fonte lado) {
  return MovimentoPorAliquota(nome, lado, {},
                              {"CODIGOCFOP", "DESCRCFOP", "CODCONTABIL", "VALORCONTABILIMPOSTO", "BASECALCULOIMPOSTO",
                               "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO"});
}

std::vector<Cursor> LivroAP() {
  return {MovimentoAP("cdsEntradas", Fonte::Entradas),
          MovimentoAP("cdsSaidas", Fonte::Saidas),
          {.Nome = "cdsApuracao",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{16000, 16089}},
           .Colunas = {{"Descr", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"Tipo", ftInteger, 0,
                        "case when T.CODIGOOPERACAOFIS < 16010 then 1 when T.CODIGOOPERACAOFIS < 16040 then 2 "
                        "when T.CODIGOOPERACAOFIS < 16070 then 3 else 4 end"},
                       {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS"},
          {.Nome = "cdsRecolhimento",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{16100, 16104}},
           .Colunas = {{"Descr", ftString, 200, "max(T.VALORTEXTO)"},
                       {"ValNormal", ftFloat, 0, ValorItem({16100})},
                       {"ValImportacao", ftFloat, 0, ValorItem({16101})},
                       {"ValDifAliqImob", ftFloat, 0, ValorItem({16102})},
                       {"ValDifAliqMat", ftFloat, 0, ValorItem({16103})},
                       {"ValSubsTrib", ftFloat, 0, ValorItem({16104})}},
           .Filtro = "T.SEQ > 0",
           .Agrupar = "T.SEQ",
           .Ordem = "T.SEQ"}};
}

const Modulo& AP() {
  static const Modulo m{.Classe = "TnFisDPGerarDIAP",
                        .Estado = "AP",
                        .Datas = Periodo::PeriodoApurado,
                        .Cursores = LivroAP(),
                        .ApuracaoComTotais = true};
  return m;
}

QUADRO_REGISTRAR(AP);

}  // namespace
