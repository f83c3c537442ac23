// "TnFisDPGerarICMSMS": the ICMS of MS as its monthly statement reads it, for the assessed period that starts on
// "pDataInicial" (or the dates and ranges other callers give), from the office's TOTALICMSMS: the taxpayer's data
// (items 27000 to 27019, SEQ 0, the text in VALORTEXTO), the entries and exits by state (27100 to 27108 and
// 27110 to 27118, one detail line per state with the state in VALORTEXTO), the assessment, ST, stock, assets,
// liabilities and income statement (27200 to 27349, SEQ 0, numbered in order), the rate differential (27400 to
// 27402, one detail line per kind with its text in VALORTEXTO) and the state debts of MS. "pOcultarZerados"
// "1" drops the rows whose amounts are all 0.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

Cursor PorUF(const char* nome, int de) {
  const char* colunas[] = {"ValorContabil",  "BASECALCULO",   "ALIQIMPOSTO",   "VALORIMPOSTO",
                           "ISENTASIMPOSTO", "OUTRASIMPOSTO", "BASECALCULOST", "VALORST"};
  std::vector<Coluna> cs = {{"SIGLAESTADO", ftString, 2, "T.VALORTEXTO"}};
  for (int i = 0; i < 8; ++i) cs.push_back({colunas[i], ftFloat, 0, ValorItem({de + i})});
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, de + 7}},
          .Colunas = std::move(cs),
          .Filtro = "T.SEQ > 0",
          .Agrupar = "T.SEQ, T.VALORTEXTO",
          .Ordem = "T.VALORTEXTO, T.SEQ",
          .Contrato = Carga::Mensal};
}

Cursor Lista(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"Seq", ftInteger, 0, "0"},
                      {"Descricao", ftString, 100, "O.DESCROPERACAOFIS"},
                      {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
          .Numerar = "Seq",
          .Contrato = Carga::Mensal};
}

std::vector<Cursor> Demonstrativo() {
  return {{.Nome = "cdsContrib",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{27000, 27019}},
           .Colunas = {{"Descricao", ftString, 100, "O.DESCROPERACAOFIS"}, {"Valor", ftString, 200, "T.VALORTEXTO"}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
           .Contrato = Carga::Mensal},
          PorUF("cdsEntradas", 27100),
          PorUF("cdsSaidas", 27110),
          Lista("cdsApuracao", 27200, 27229),
          Lista("cdsSubTributaria", 27230, 27259),
          Lista("cdsEstoques", 27260, 27279),
          Lista("cdsAtivo", 27280, 27299),
          Lista("cdsPassivo", 27300, 27319),
          Lista("cdsDRE", 27320, 27349),
          {.Nome = "cdsDifAliq",
           .Origem = Fonte::TotalICMS,
           .Codigos = {{27400, 27402}},
           .Colunas = {{"Descricao", ftString, 100, "T.VALORTEXTO"},
                       {"ValorBaseCalculo", ftFloat, 0, ValorItem({27400})},
                       {"ValorAliq", ftFloat, 0, ValorItem({27401})},
                       {"ValorImposto", ftFloat, 0, ValorItem({27402})}},
           .Filtro = "T.SEQ > 0",
           .Agrupar = "T.SEQ, T.VALORTEXTO",
           .Ordem = "T.SEQ",
           .Contrato = Carga::Mensal},
          DebitosEstaduais("cdsImpostoRecolher", "T.CHAVEORIGEM = 'MS'", false)};
}

const Modulo& MS() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSMS",
                        .Estado = "MS",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Demonstrativo(), GrupoFaixa()})};
  return m;
}

QUADRO_REGISTRAR(MS);

}  // namespace
