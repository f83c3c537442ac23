// "TnFisDPGerarICMSES": the ICMS assessment of ES as its book reads it, for the assessed period that starts on
// "pDataInicial": the items of TOTALICMSES (SEQ 0) in code order, and the ICMS to pay of the period. The state
// statements add their own groups of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The book's group. Items 47000 to 47080 (the book titles them by range: 47000 to 47020 debits, 47030 to 47070
// credits, 47075 to 47080 balances) and 47675 to 47680. The ICMS to pay: the debits of ES posted in the period, due
// on the date entered with the debit, else on the tax's due date of the period, else on the posting date.
std::vector<Cursor> Livro() {
  return {{.Nome = "cdsApuracao",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{47000, 47080}, {47675, 47680}},
           .Colunas = {{"CodigoOperacao", ftFloat, 0, "T.CODIGOOPERACAOFIS"},
                       {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL"},
          {.Nome = "cdsICMSRecolher",
           .Origem = Fonte::DebitoEstadual,
           .Colunas = {{"DataVencimento", ftDate, 0, "coalesce(T.DATAVENCIMENTO, V.DATAVENCIMENTO, T.DATALCTOCTR)"},
                       {"CodigoImposto", ftInteger, 0, "T.CODIGOIMPOSTO"},
                       {"Valor", ftFloat, 0, "T.VALORDEBITO"}},
           .Filtro = "T.CHAVEORIGEM = 'ES'",
           .Ordem = "T.DATALCTOCTR, T.SEQ"}};
}

const Modulo& ES() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSES", .Estado = "ES", .Datas = Periodo::PeriodoApurado, .Cursores = Livro()};
  return m;
}

QUADRO_REGISTRAR(ES);

}  // namespace
