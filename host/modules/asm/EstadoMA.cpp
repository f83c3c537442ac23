// "TnFisDPGerarICMSMA": the ICMS assessment of MA as its book reads it, for the assessed period that starts on
// "pDataInicial" (or the competence range of the range statements): the items of TOTALICMSMA (SEQ 0) in one cursor,
// quadro by quadro, each quadro opened by a title row whose "Valor" is null. The state statements add their own groups
// of cursors to this declaration; the closing map reads the month's state debits of MA as "cdsRecolhimento".
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The book's group. Debits 23200 to 23249, credits 23250 to 23289, balances 23290 to 23399, whose items 23290 to
// 23330 the book prints in the auxiliary column.
std::vector<Cursor> Livro() {
  return {{.Nome = "cdsApuracao",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{23200, 23399}},
           .Colunas = {{"CodigoOperacao", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                       {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
           .Fixas = {{{Null, "DÉBITO DO IMPOSTO", Null}, {{23200, 23249}}},
                     {{Null, "CRÉDITO DO IMPOSTO", Null}, {{23250, 23289}}},
                     {{Null, "APURAÇÃO DOS SALDOS", Null}, {{23290, 23399}}}}},
          // The closing map's: the state debits of MA posted in the period, by tax.
          {.Nome = "cdsRecolhimento",
           .Origem = Fonte::DebitoEstadual,
           .Colunas = {{"Descricao", ftString, 100, "I.DESCRIMPOSTO"},
                       {"DataVencimento", ftDate, 0, "coalesce(V.DATAVENCIMENTO, T.DATALCTOCTR)"},
                       {"Valor", ftFloat, 0, "T.VALORDEBITO"}},
           .Filtro = "T.CHAVEORIGEM = 'MA'",
           .Ordem = "T.DATALCTOCTR, T.SEQ"}};
}

const Modulo& MA() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSMA",
                        .Estado = "MA",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Livro(), GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(MA);

}  // namespace
