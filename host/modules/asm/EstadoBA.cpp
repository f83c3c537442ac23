// "TnFisDPGerarICMSBA": the ICMS assessment of BA as its book reads it, for the assessed period that starts on
// "pDataInicial". The office stores the assessment in TOTALICMSBA (SEQ 0, one row per item of the period); the
// module numbers its items in order and adds the ICMS to pay of the period. The state statements add their own
// groups of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The book's group. Items 30050 to 30070 debits, 30075 to 30100 credits, 30105 to 30120 balances (the book picks
// its three quadros by these ranges). The ICMS to pay: the debits of BA posted in the period, due on the date
// entered with the debit, else on the tax's due date of the period, else on the posting date.
std::vector<Cursor> Livro() {
  return {{.Nome = "cdsQuadro14",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{30050, 30120}},
           .Colunas = {{"Ordem", ftInteger, 0, "0"},
                       {"operacao", ftFloat, 0, "T.CODIGOOPERACAOFIS"},
                       {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"VALOR", ftFloat, 0, "T.VALORTOTAL"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
           .Numerar = "Ordem"},
          {.Nome = "cdsICMSRecolher",
           .Origem = Fonte::DebitoEstadual,
           .Colunas = {{"DataVencimento", ftDate, 0, "coalesce(T.DATAVENCIMENTO, V.DATAVENCIMENTO, T.DATALCTOCTR)"},
                       {"CodigoImposto", ftInteger, 0, "T.CODIGOIMPOSTO"},
                       {"VariacaoImposto", ftInteger, 0, "T.VARIACAOIMPOSTO"},
                       {"Valor", ftFloat, 0, "T.VALORDEBITO"}},
           .Filtro = "T.CHAVEORIGEM = 'BA'",
           .Ordem = "T.DATALCTOCTR, T.SEQ"}};
}

const Modulo& BA() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSBA", .Estado = "BA", .Datas = Periodo::PeriodoApurado, .Cursores = Livro()};
  return m;
}

QUADRO_REGISTRAR(BA);

}  // namespace
