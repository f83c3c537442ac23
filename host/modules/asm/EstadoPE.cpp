// "TnFisDPGerarICMSPE" (SEF I) and "TnFisDPGerarICMSPESEFII" (SEF II): the ICMS assessment of PE as its book reads
// it, for the assessed period that starts on "pDataInicial", one module per assessment model of the establishment's
// option. The movement is the establishment's ICMS lines by CFOP: the entries with each first digit closed by a
// subtotal row of TipoReg 1, which the book skips, the exits without; SEF II shows its CFOPs as its form does
// ("1.102"). The quadros are the office's TOTALICMSPE items of the period (SEQ 0), by model:
//   SEF I:  14007-14019 debits, 14020-14039 credits, 14060-14079 balances, 14080-14099 obligations;
//   SEF II: 35000-35049 debits, 35050-35074 credits, 35251-35274 balances, 35275-35299 obligations;
// the other operations typed in OUTRAOPERACAOICMSPE (SEF I 14000-14006 and 14040-14055, SEF II 35205-35250 and
// 35075-35165) stand under the items "Outros Débitos" and "Outros Créditos", whose amounts the office enters.
// cdsContrib holds the model's annex rows (SEQ 1000 on), for the state statements. The state debits are those of
// PE with their assessed period. The monthly statement reads the same cursors, the quadros' item code as Seq and
// the ST columns by their names there ("ICMSSubs.*"): the ST lines of the CFOP on documents that are not cancelled,
// those of documents of PE (entries "Fonte", exits "Estado") apart from those of the other states ("Entradas",
// "OutrasUF"). The SEF I module, the state's by the name the range statements build, also serves their competence
// ranges.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

Cursor Quadro(const char* nome, Faixa itens) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {itens},
          .Colunas = {{"Descr", ftString, 100, "O.DESCROPERACAOFIS"},
                      {"Valor", ftFloat, 0, "T.VALORTOTAL"},
                      {"Seq", ftInteger, 0, "T.CODIGOOPERACAOFIS"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL"};
}

// The ICMS lines of one side by CFOP, ordered by the code's text (a code with a complement stays among the codes of
// its first digit), the entries' first digits closed by a subtotal row of TipoReg 1; SEF II shows the CFOP dotted.
Cursor MovimentoPE(const char* nome, Fonte lado, bool ponto) {
  const bool entradas = lado == Fonte::MovimentoEntradas;
  Cursor c = Movimento(
      nome, lado,
      {{"CFOP", ftString, 12, ponto ? "T.CODIGOCFOP" : "'' || T.CODIGOCFOP", nullptr, ponto ? kMascaraCFOP : nullptr},
       {"Natureza", ftString, 100, "C.DESCRCFOP"},
       {"ValorContabil", ftFloat, 0, "sum(T.VALORCONTABIL)"},
       {"BaseCalculo", ftFloat, 0, "sum(T.BASEIMPOSTO)"},
       {entradas ? "ICMSCreditado" : "ICMSDebitado", ftFloat, 0, "sum(T.VALORIMPOSTO)"},
       {"Isentas", ftFloat, 0, "sum(T.ISENTASIMPOSTO)"},
       {"Outras", ftFloat, 0, "sum(T.OUTRASIMPOSTO)"},
       {"TipoReg", ftInteger, 0, "0"},
       {entradas ? "ICMSSubs.Fonte" : "ICMSSubs.Estado", ftFloat, 0, STDoCFOP(lado, "PE")},
       {entradas ? "ICMSSubs.Entradas" : "ICMSSubs.OutrasUF", ftFloat, 0, STDoCFOP(lado, "PE", false)}},
      entradas ? Subtotal{.ColunaTipo = "TipoReg", .ColunaCodigo = "CFOP", .Tipo = 1} : Subtotal{});
  c.Ordem = "'' || T.CODIGOCFOP";
  return c;
}

struct Modelo {
  Faixa Debitos, Creditos, Apuracao, Obrigacoes, Todos;
};

std::vector<Cursor> Livro(const Modelo& m, bool ponto) {
  return {MovimentoPE("cdsEntradas", Fonte::MovimentoEntradas, ponto),
          MovimentoPE("cdsSaidas", Fonte::MovimentoSaidas, ponto),
          Quadro("cdsDebitos", m.Debitos),
          Quadro("cdsCreditos", m.Creditos),
          Quadro("cdsApuracao", m.Apuracao),
          Quadro("cdsObrigacoes", m.Obrigacoes),
          DebitosEstaduais("cdsDebitosEst", "T.CHAVEORIGEM = 'PE'", true),
          {.Nome = "cdsContrib",
           .Origem = Fonte::TotalICMS,
           .Codigos = {m.Todos},
           .Colunas = {{"Codigo", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                       {"Texto", ftString, 200, "T.VALORTEXTO"},
                       {"Valor", ftFloat, 0, "T.VALORTOTAL"}},
           .Filtro = "T.SEQ >= 1000",
           .Ordem = "T.CODIGOOPERACAOFIS, T.SEQ"}};
}

const Modulo& SEFI() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSPE",
      .Estado = "PE",
      .Datas = Periodo::Qualquer,
      .Cursores =
          Juntar({Livro({{14007, 14019}, {14020, 14039}, {14060, 14079}, {14080, 14099}, {14000, 14099}}, false),
                  GrupoFaixa()})};
  return m;
}

const Modulo& SEFII() {
  static const Modulo m{
      .Classe = "TnFisDPGerarICMSPESEFII",
      .Estado = "PE",
      .Datas = Periodo::PeriodoApurado,
      .Cursores = Livro({{35000, 35049}, {35050, 35074}, {35251, 35274}, {35275, 35299}, {35000, 35299}}, true)};
  return m;
}

QUADRO_REGISTRAR(SEFI);
QUADRO_REGISTRAR(SEFII);

}  // namespace
