// "TnArqDPGerarArqICMSGIAPE" as the GIA statement by state reads it (no file is written): the ICMS lines of the
// establishment's interstate documents of the range that are not cancelled (entries CFOP 2xxx, exits 6xxx), one row
// per state of the party; the exits split into contributors (VALORCONTABIL, BASECALCULO) and non-contributors by the
// document's mark. The ST rows are the documents' tax-substitution lines (LCTOFISENTSUBTRIBUT, LCTOFISSAISUBTRIBUT)
// one by one, with the document's and the party's state and their operation code (11401 petroleum and energy).
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

constexpr const char* kNaoContribuinte = "N.CONTRIBUINTE <> '1'";
constexpr const char* kContribuinte = "N.CONTRIBUINTE = '1'";

Cursor Totais(const char* nome, Fonte lado) {
  const bool saidas = lado == Fonte::Saidas;
  const int de = saidas ? 6000 : 2000;
  return {.Nome = nome,
          .Origem = lado,
          .Codigos = {{de, de + 999}},
          .Colunas = {{"SIGLAESTADO", ftString, 2, "P.SIGLAESTADO"},
                      {"NOMEESTADO", ftString, 40, "E.NOMEESTADO"},
                      {"VALORCONTABIL", ftFloat, 0,
                       saidas ? SomaImposto(1, "VALORCONTABIL", kContribuinte) : SomaImposto(1, "VALORCONTABIL")},
                      {"BASECALCULO", ftFloat, 0,
                       saidas ? SomaImposto(1, "BASEIMPOSTO", kContribuinte) : SomaImposto(1, "BASEIMPOSTO")},
                      {"OUTRAS", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                      {"CONTRIBUINTE", ftFloat, 0, saidas ? SomaImposto(1, "VALORCONTABIL", kContribuinte) : "0"},
                      {"ValorContabilNContrib", ftFloat, 0,
                       saidas ? SomaImposto(1, "VALORCONTABIL", kNaoContribuinte) : "0"},
                      {"BaseCalculoNContribuinte", ftFloat, 0,
                       saidas ? SomaImposto(1, "BASEIMPOSTO", kNaoContribuinte) : "0"}},
          .Juncao = "left join ESTADO E on E.SIGLAESTADO = P.SIGLAESTADO",
          .Agrupar = "P.SIGLAESTADO, E.NOMEESTADO",
          .Ordem = "P.SIGLAESTADO",
          .Indice = "SIGLAESTADO"};
}

Cursor SubTributaria(const char* nome, bool saidas) {
  const String lado = saidas ? "SAI" : "ENT";
  return {.Nome = nome,
          .Origem = Fonte::Tabela,
          .Colunas = {{"SIGLAESTADO", ftString, 2, "S.SIGLAESTADO"},
                      {"SIGLAESTADOPESSOA", ftString, 2, "P.SIGLAESTADO"},
                      {"CODIGOOPERACAOFIS", ftInteger, 0, "S.CODIGOOPERACAOFIS"},
                      {"VALORSUBTRIBUT", ftFloat, 0, "S.VALORSUBTRIBUT"}},
          .Filtro = "T.DATALCTOFIS between :pDataInicial and :pDataFinal and T.CANCELADA <> '1'",
          .Juncao = saidas ? "join LCTOFISSAISUBTRIBUT S on S.CODIGOEMPRESA = T.CODIGOEMPRESA and S.CHAVELCTOFISSAI = "
                             "T.CHAVELCTOFISSAI join PESSOA P on P.CODIGOPESSOA = T.CODIGOPESSOA"
                           : "join LCTOFISENTSUBTRIBUT S on S.CODIGOEMPRESA = T.CODIGOEMPRESA and S.CHAVELCTOFISENT = "
                             "T.CHAVELCTOFISENT join PESSOA P on P.CODIGOPESSOA = T.CODIGOPESSOA",
          .Ordem = saidas ? "T.CHAVELCTOFISSAI, S.SEQ" : "T.CHAVELCTOFISENT, S.SEQ",
          .Tabela = saidas ? "LCTOFISSAI" : "LCTOFISENT"};
}

const Modulo& GiaPE() {
  static const Modulo m{.Classe = "TnArqDPGerarArqICMSGIAPE",
                        .Estado = "PE",
                        .Datas = Periodo::Datas,
                        .Cursores = {Totais("cdsTotaisEntradas", Fonte::Entradas),
                                     Totais("cdsTotaisSaidas", Fonte::Saidas),
                                     SubTributaria("cdsTotaisSTEntradas", false),
                                     SubTributaria("cdsTotaisSTSaidas", true)}};
  return m;
}

QUADRO_REGISTRAR(GiaPE);

}  // namespace
