// "TnFisDPGerarICMSRS": the monthly ICMS return of RS as its statement reads it, for the assessed period that starts
// on "pDataInicial" (or the dates and ranges other callers give): the quadros and the summary of tax substitution
// from the items of TOTALICMSRS (SEQ 0), the annexes from the lines of TOTALICMSRSANEXOS, every column with the
// display label the statement prints as its heading. Each family adds its own group of cursors to this
// declaration.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

// Items of TOTALICMSRS, SEQ 0: Quadro A 43000-43049, B 43050-43099, C 43100-43149, E 43150-43199 and Anexo VII
// 43200-43249; the item's number in its quadro ("Seq") is its code less the quadro's first. An item whose
// OPERACAOFIS is classified "SUBTITULO" is a sub-heading (no number): its text heads the items after it.
Cursor Quadro(const char* nome, int de) {
  const String seq =
      "case when O.CLASSIFOPERACAOFIS = 'SUBTITULO' then null else T.CODIGOOPERACAOFIS - " + IntToStr(de) + " end";
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, de + 49}},
          .Colunas = {{"Seq", ftInteger, 0, seq, "Seq."},
                      {"Descr", ftString, 100, "O.DESCROPERACAOFIS", "Descrição"},
                      {"Valor", ftFloat, 0, "T.VALORTOTAL", "Valor"},
                      {"Codigo", ftInteger, 0, "T.CODIGOOPERACAOFIS", "Código"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
          .Contrato = Carga::Mensal};
}

// The lines of one annex (see TOTALICMSRSANEXOS) in their order.
Cursor Anexo(const char* nome, int anexo, std::vector<Coluna> colunas) {
  return {.Nome = nome,
          .Origem = Fonte::AnexosRS,
          .Codigos = {{anexo, anexo}},
          .Colunas = std::move(colunas),
          .Ordem = "T.SEQ",
          .Contrato = Carga::Mensal};
}

const Coluna kCFOP{"CodigoCFOP", ftInteger, 0, "T.CODIGOCFOP", "CFOP"};
const Coluna kDescrCFOP{"DescrCFOP", ftString, 100, "C.DESCRCFOP", "Descrição do CFOP"};
const Coluna kBase{"BaseCalculo", ftFloat, 0, "T.BASECALCULO", "Base de Cálculo"};
const Coluna kCodigoAnexo{"CodigoAnexo", ftString, 20, "T.CODIGOANEXO", "Código"};
const Coluna kValorCredito{"ValorCredito", ftFloat, 0, "T.VALOR", "Valor do Crédito"};
const Coluna kInscr{"InscrEstad", ftString, 20, "T.INSCRESTAD", "Inscrição Estadual"};
const Coluna kDataInicial{"DataInicial", ftDate, 0, "T.DATAINICIAL", "Apuração Inicial"};
const Coluna kDataFinal{"DataFinal", ftDate, 0, "T.DATAFINAL", "Apuração Final"};
const Coluna kVencimento{"DataVencimento", ftDate, 0, "T.DATAVENCIMENTO", "Vencimento"};
const Coluna kProprio{"ICMSProprio", ftFloat, 0, "T.ICMSPROPRIO", "ICMS Próprio"};
const Coluna kST{"ICMSSubTribut", ftFloat, 0, "T.ICMSSUBTRIBUT", "ICMS Sub. Tributária"};

std::vector<Coluna> PorCFOP(const char* imposto, const char* rotulo) {
  return {kCFOP,
          kDescrCFOP,
          {"ValorContabil", ftFloat, 0, "T.VALORCONTABIL", "Valor Contábil"},
          kBase,
          {imposto, ftFloat, 0, "T.VALORIMPOSTO", rotulo},
          {"IsentaNaoTribut", ftFloat, 0, "T.ISENTANAOTRIBUT", "Isentas/Não Trib."},
          {"Outras", ftFloat, 0, "T.OUTRAS", "Outras"},
          {"ImportExcluidas", ftFloat, 0, "T.IMPORTEXCLUIDAS", "Imp. Excluídas"}};
}

std::vector<Coluna> SaidasCFOP() {
  return {kCFOP, kDescrCFOP, kCodigoAnexo, {"ValorSaida", ftFloat, 0, "T.VALOR", "Valor"}};
}

std::vector<Coluna> SubTribut(const char* imposto, const char* rotulo) {
  return {kCFOP, kDescrCFOP, kBase, {imposto, ftFloat, 0, "T.VALORIMPOSTO", rotulo}};
}

std::vector<Coluna> Outros() {
  return {{"CODIGOANEXO", ftString, 20, "T.CODIGOANEXO", "Código"},
          {"Especificacao", ftString, 200, "T.DESCRICAO", "Especificação"},
          {"VALORDEBITOCREDITO", ftFloat, 0, "T.VALOR", "Valor"}};
}

std::vector<Coluna> MovimentoUF(Coluna lugar, std::vector<Coluna> mais = {}) {
  std::vector<Coluna> c{std::move(lugar)};
  for (Coluna& m : mais) c.push_back(std::move(m));
  c.push_back({"Entradas", ftFloat, 0, "T.ENTRADAS", "Entradas"});
  c.push_back({"Saidas", ftFloat, 0, "T.SAIDAS", "Saídas"});
  return c;
}

// The closing map reads quadros B and C as the items of the assessment (1501 to 1548, those the book totals and
// the other operations of OUTRAOPERACAOICMSRS use) rather than the return's: it asks so with "pMapa".
Cursor SemMapa(Cursor c) {
  c.SemValor = "pMapa";
  return c;
}

// The map's quadros: B the assessment items 1501 to 1534 numbered from 1501, C the economic information 1535 to
// 1548 numbered from 32 (1535, its line 32, is the number of employees: a count, not an amount).
Cursor QuadroMapa(const char* nome, int de, int ate, int primeiraLinha) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"Seq", ftInteger, 0, "T.CODIGOOPERACAOFIS - " + IntToStr(de - primeiraLinha)},
                      {"Descr", ftString, 100, "O.DESCROPERACAOFIS"},
                      {"Valor", ftFloat, 0, "T.VALORTOTAL"},
                      {"Codigo", ftInteger, 0, "T.CODIGOOPERACAOFIS"}},
          .Filtro = "T.SEQ = 0",
          .Ordem = "T.CODIGOOPERACAOFIS, T.DATATOTAL",
          .Contrato = Carga::Mensal,
          .ComValor = "pMapa"};
}

std::vector<Cursor> Mapa() {
  return {QuadroMapa("cdsQuadroB", 1501, 1534, 1), QuadroMapa("cdsQuadroC", 1535, 1548, 32)};
}

// The statement's group: the 24 tables in the order it prints them.
std::vector<Cursor> Demonstrativo() {
  return {
      Quadro("cdsQuadroA", 43000),
      SemMapa(Quadro("cdsQuadroB", 43050)),
      SemMapa(Quadro("cdsQuadroC", 43100)),
      Quadro("cdsQuadroE", 43150),
      Anexo("cdsAnexoI", 1, PorCFOP("Credito", "Crédito")),
      Anexo("cdsAnexoII", 2, {kCodigoAnexo, kInscr, kValorCredito}),
      Anexo("cdsAnexoIII", 3, {kCodigoAnexo, {"ValorCHPLIC", ftString, 200, "T.DESCRICAO", "CH/PLIC"}, kValorCredito}),
      Anexo("cdsAnexoIIIa", 31,
            {kCodigoAnexo,
             {"ClasseAnexo", ftString, 20, "T.CLASSEANEXO", "Classe"},
             {"NumeroAutorizacao", ftString, 30, "T.NUMEROAUTORIZACAO", "Autorização"},
             {"NumeroParcela", ftInteger, 0, "T.NUMEROPARCELA", "Parcela"},
             kInscr,
             kValorCredito}),
      Anexo("cdsAnexoIV", 4,
            {kDataInicial,
             kDataFinal,
             kVencimento,
             {"ValorDevido", ftFloat, 0, "T.VALORIMPOSTO", "Valor Devido"},
             {"ValorPago", ftFloat, 0, "T.VALORPAGO", "Valor Pago"},
             kValorCredito}),
      Anexo("cdsAnexoV", 5, PorCFOP("Debito", "Débito")),
      Anexo("cdsAnexoVa", 51, SaidasCFOP()),
      Anexo("cdsAnexoVb", 52, SaidasCFOP()),
      Anexo("cdsAnexoVI", 6, {kCodigoAnexo, kInscr, kValorCredito}),
      Quadro("cdsAnexoVII", 43200),
      Anexo("cdsAnexoVIIa", 71, SubTribut("Credito", "Crédito")),
      Anexo("cdsAnexoVIIb", 72, SubTribut("Debito", "Débito")),
      Anexo("cdsAnexoVIII", 8,
            {kDataInicial,
             kDataFinal,
             kVencimento,
             kProprio,
             kST,
             kInscr,
             {"TipoApuracao", ftInteger, 0, "T.TIPOAPURACAO", "Tipo"},
             {"PgtoFatoGeradorICMS", ftFloat, 0, "case when T.TIPOAPURACAO = 2 then T.ICMSPROPRIO end", "ICMS Próprio"},
             {"PgtoFatoGeradorSubTribut", ftFloat, 0, "case when T.TIPOAPURACAO = 2 then T.ICMSSUBTRIBUT end",
              "ICMS Sub. Tributária"}}),
      Anexo("cdsAnexoIX", 9, {kVencimento, kProprio, kST, kInscr}),
      Anexo("cdsAnexoX", 10, {kDataInicial, kDataFinal, kVencimento, kProprio, kST, kInscr}),
      Anexo("cdsAnexoXI", 11, MovimentoUF({"SiglaEstado", ftString, 2, "T.SIGLAESTADO", "UF"})),
      Anexo("cdsAnexoXII", 12,
            MovimentoUF({"CodigoPais", ftInteger, 0, "T.CODIGOPAIS", "País"},
                        {{"DescrPais", ftString, 100, "T.DESCRICAO", "Nome do País"}})),
      Anexo("cdsAnexoXIV", 14, Outros()),
      Anexo("cdsAnexoXV", 15, Outros()),
      Anexo("cdsAnexoXVI", 16,
            {{"NOMEMUNIC", ftString, 100, "M.NOMEMUNIC", "Município"},
             {"DESCRTIPONATUREZA", ftString, 200, "T.DESCRICAO", "Natureza"},
             {"VALORSERVICO", ftFloat, 0, "T.VALOR", "Valor dos Serviços"},
             {"VALORCUSTOS", ftFloat, 0, "T.VALORCUSTOS", "Valor dos Custos"}}),
  };
}

const Modulo& RS() {
  static const Modulo m{.Classe = "TnFisDPGerarICMSRS",
                        .Estado = "RS",
                        .Datas = Periodo::Qualquer,
                        .Cursores = Juntar({Demonstrativo(), Mapa(), GrupoFaixa()}),
                        .Parametros = {{"pMapa", ""}}};
  return m;
}

QUADRO_REGISTRAR(RS);

}  // namespace
