// "TnFisDPGerarICMSDF": the ICMS assessment of DF as its book reads it, for the assessed period that starts on
// "pDataInicial". The assessment is stored by the office in TOTALICMSDF (SEQ 0, one row per item of the
// period); this module only splits it into the four quadros by item range and adds the state debits of the
// period. The state statements and the closing map add their own groups of cursors to this declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// Items of the DF assessment: 38400 to 38409 debits, 38410 to 38419 credits, 38420 to 38469 balances, 38470 to
// 38499 amounts to pay. The adjustment lines the book prints under 38405, 38410, 38430, 38435 and 38485 come
// from the book's own query, not from here.
Cursor Quadro(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"CodigoOperacaoFis", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                      {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                      {"VALOR", ftFloat, 0, "T.VALORTOTAL"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL"};
}

// The book's group: the four quadros and the debits of DF due for the period (by the tax's due date of the
// period, or the posting date when the tax has none).
std::vector<Cursor> Livro() {
  return {Quadro("cdsDebito", 38400, 38409), Quadro("cdsCredito", 38410, 38419), Quadro("cdsApuracao", 38420, 38469),
          Quadro("cdsObrigacao", 38470, 38499), DebitosEstaduais("cdsDebitoEst", "T.CHAVEORIGEM = 'DF'", false)};
}

const Modulo& DF() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSDF", .Estado = "DF", .Datas = Periodo::PeriodoApurado, .Cursores = Livro()};
  return m;
}

QUADRO_REGISTRAR(DF);

}  // namespace
