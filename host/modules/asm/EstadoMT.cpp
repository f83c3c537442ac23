// "TnFisDPGerarICMSMT": the ICMS assessment of MT as its book reads it, for the assessed period that starts on
// "pDataInicial": the items of TOTALICMSMT (SEQ 0) in one cursor, quadro by quadro, each quadro opened by a title
// row whose "Valor" is null. The state statements add their own groups of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// The book's group. Debits: 23200 to 23249 and 29700 to 29719 (29705 other debits, 29710 reversed credits);
// credits: 23250 to 23289 and 29720 to 29739 (29725 other credits); balances: 23290 to 23399, whose items 23290 to
// 23330 the book prints in the auxiliary column. The other operations typed in OUTRAOPERACAOICMSMT print under
// 29705, 29710 and 29725.
std::vector<Cursor> Livro() {
  return {{.Nome = "cdsApuracao",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{23200, 23399}, {29700, 29799}},
           .Colunas = {{"CodigoOperacao", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                       {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                       {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
           .Fixas = {{{Null, "DÉBITO DO IMPOSTO", Null}, {{23200, 23249}, {29700, 29719}}},
                     {{Null, "CRÉDITO DO IMPOSTO", Null}, {{23250, 23289}, {29720, 29739}}},
                     {{Null, "APURAÇÃO DOS SALDOS", Null}, {{23290, 23399}}}}}};
}

const Modulo& MT() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSMT", .Estado = "MT", .Datas = Periodo::PeriodoApurado, .Cursores = Livro()};
  return m;
}

QUADRO_REGISTRAR(MT);

}  // namespace
