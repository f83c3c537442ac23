// "TnFisDPGerarDACAL": the monthly DAC of AL for the month of "pDataInicial", as its declaration and the closing
// map's AL block read it.
// - Lines of text quadros (I, VI, X, XI) are the office's TOTALICMSAL items of the month (SEQ 0), in code order,
//   their printed line number the item's classification and their text its description: 48600-48619 quadro I
//   (the answer in VALORTEXTO), 48620-48639 VI PI debits, 48640-48659 VI PII credits, 48660-48679 VI PIII balance,
//   48680-48699 X PI stock, 48700-48719 X PII balance sheet (in X the value at the start of the period is the
//   item's detail row SEQ 1), 48720-48739 X PIII, 48740-48759 XI; amounts as text "1.234,56".
// - II PI/PII: the ICMS lines of the month's documents that are not cancelled by CFOP, ST from the tax-13 lines;
//   II PI's total row sums every entry. III: the internal exits' items by municipality (the document's, else the
//   customer's) and product; IV: the internal exits by municipality. V: the interstate documents by state, ST on
//   fuel and energy apart (entries), contributors apart (exits).
// - IX PI: the state debits posted in the month with their revenue code and due date; IX PII: the obligations
//   paid in the month (PAGAMENTOESTADUAL).
// - XII PI: the printing authorisations (AIDF) granted up to the month's end; XII PII: the month's cancelled exits,
//   each with the authorisation whose series and range hold it.
// - XIII: the month's entries by supplier, those of AL with a state registration (PI) and the others (PII), their
//   returns (exits to the supplier with CFOP x201, x202, x410, x411) and, in PI, the ST reimbursed to them (x603).
// - XIV: the fuel station's pumps in service in the month, their nozzles and the seals applied by the month's end,
//   the month's movement of each nozzle and tank.
#include "host/data/Nutilform.h"
#include "host/modules/asm/QuadroEngine.h"

namespace {

using namespace quadro;

constexpr const char* kMoeda = "#,##0.00";

// A quadro of lines: Seq, Descr and Valor as text, plus the index column the report orders it by.
Cursor Linhas(const char* nome, int de, int ate, bool texto, const char* indice = "SEQ") {
  Cursor c{.Nome = nome,
           .Origem = Fonte::TotalICMS,
           .Codigos = {{de, ate}},
           .Colunas = {{"Seq", ftString, 10, "O.CLASSIFOPERACAOFIS"},
                       {"Descr", ftString, 200, "O.DESCROPERACAOFIS"},
                       texto ? Coluna{"Valor", ftString, 200, "T.VALORTEXTO"}
                             : Coluna{"Valor", ftString, 30, "T.VALORTOTAL", nullptr, kMoeda}},
           .Filtro = "T.SEQ = 0",
           .Ordem = "T.CODIGOOPERACAOFIS",
           .Indice = indice};
  if (SameText(indice, "INDICE")) c.Colunas.push_back({"INDICE", ftInteger, 0, "T.CODIGOOPERACAOFIS"});
  return c;
}

// Quadro X: the item's value at the end (SEQ 0) and at the start (SEQ 1) of the period.
Cursor Balanco(const char* nome, int de, int ate) {
  return {.Nome = nome,
          .Origem = Fonte::TotalICMS,
          .Codigos = {{de, ate}},
          .Colunas = {{"Seq", ftString, 10, "O.CLASSIFOPERACAOFIS"},
                      {"Descr", ftString, 200, "O.DESCROPERACAOFIS"},
                      {"ValorInicial", ftFloat, 0, "sum(case when T.SEQ = 1 then T.VALORTOTAL else 0 end)"},
                      {"ValorFinal", ftFloat, 0, "sum(case when T.SEQ = 0 then T.VALORTOTAL else 0 end)"}},
          .Filtro = "T.SEQ in (0, 1)",
          .Agrupar = "T.CODIGOOPERACAOFIS, O.CLASSIFOPERACAOFIS, O.DESCROPERACAOFIS",
          .Ordem = "T.CODIGOOPERACAOFIS"};
}

// Quadro II: the columns of a CFOP's lines (or of all of them, for the total row).
std::vector<Coluna> ColunasCFOP() {
  return {{"CodigoCFOP", ftString, 10, "'' || L.CODIGOCFOP"},
          {"VlrContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
          {"VlrSubstTrib", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")},
          {"OperacaoImposto.BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
          {"OperacaoImposto.ValorImposto", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
          {"OperacaoSemImposto.Isentas", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
          {"OperacaoSemImposto.Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")}};
}

Cursor PorCFOP(const char* nome, Fonte lado) {
  return {.Nome = nome,
          .Origem = lado,
          .Colunas = ColunasCFOP(),
          .Agrupar = "L.CODIGOCFOP",
          .Ordem = "L.CODIGOCFOP",
          .Indice = "CODIGOCFOP"};
}

// One row when the month has entries (grouped by the company, which the source fixes), none otherwise.
Cursor TotalEntradas() {
  return {.Nome = "cdsQIIPIReg25",
          .Origem = Fonte::Entradas,
          .Colunas = {{"ValorContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                      {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                      {"CreditoImposto", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                      {"Isentas", ftFloat, 0, SomaImposto(1, "ISENTASIMPOSTO")},
                      {"Outras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                      {"SubsTribut", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")}},
          .Agrupar = "L.CODIGOEMPRESA"};
}

// The internal exits' items with their document, municipality and product.
constexpr const char* kItensInternos =
    "join LCTOFISSAI N on N.CODIGOEMPRESA = T.CODIGOEMPRESA and N.CHAVELCTOFISSAI = T.CHAVELCTOFISSAI join PESSOA P on "
    "P.CODIGOPESSOA = N.CODIGOPESSOA left join PRODUTO R on R.CODIGOEMPRESA = T.CODIGOEMPRESA and R.CODIGOPRODUTO = "
    "T.CODIGOPRODUTO left join MUNICIPIO M on M.SIGLAESTADO = N.SIGLAESTADO and M.CODIGOMUNIC = "
    "coalesce(N.CODIGOMUNIC, P.CODIGOMUNIC)";
constexpr const char* kFiltroInternos =
    "T.DATALCTOFIS between :pDataInicial and :pDataFinal and N.CANCELADA <> '1' and T.CODIGOCFOP between 5000 and 5999";

Cursor PorMunicipio() {
  return {.Nome = "cdsQIII",
          .Origem = Fonte::Tabela,
          .Colunas = {{"CodigoMunicipio", ftString, 10, "'' || coalesce(N.CODIGOMUNIC, P.CODIGOMUNIC)"},
                      {"Municipio", ftString, 60, "M.NOMEMUNIC"},
                      {"CodigoProduto", ftString, 20, "'' || T.CODIGOPRODUTO"},
                      {"Unidade", ftString, 6, "R.UNIDADE"},
                      {"Quantidade", ftFloat, 0, "sum(T.QUANTIDADE)"},
                      {"ValorTotal", ftFloat, 0, "sum(T.VALORTOTAL)"}},
          .Filtro = kFiltroInternos,
          .Juncao = kItensInternos,
          .Agrupar = "coalesce(N.CODIGOMUNIC, P.CODIGOMUNIC), M.NOMEMUNIC, T.CODIGOPRODUTO, R.UNIDADE",
          .Ordem = "M.NOMEMUNIC, T.CODIGOPRODUTO",
          .Indice = "CODIGOMUNICIPIO",
          .Tabela = "LCTOFISSAIPRODUTO"};
}

Cursor TotalPorMunicipio() {
  return {.Nome = "cdsQIV",
          .Origem = Fonte::Tabela,
          .Colunas = {{"CodigoMunicipio", ftString, 10, "'' || coalesce(N.CODIGOMUNIC, P.CODIGOMUNIC)"},
                      {"Municipio", ftString, 60, "M.NOMEMUNIC"},
                      {"ValorTotal", ftFloat, 0, "sum(T.VALORTOTAL)"}},
          .Filtro = kFiltroInternos,
          .Juncao = kItensInternos,
          .Agrupar = "coalesce(N.CODIGOMUNIC, P.CODIGOMUNIC), M.NOMEMUNIC",
          .Ordem = "M.NOMEMUNIC",
          .Indice = "CODIGOMUNICIPIO",
          .Tabela = "LCTOFISSAIPRODUTO"};
}

Cursor EstadoEntradas() {
  Cursor c = PorEstado("cdsQVPI", Fonte::Entradas,
                       {{"SiglaEstado", ftString, 2, "N.SIGLAESTADO"},
                        {"VlrContabil", ftFloat, 0, SomaImposto(1, "VALORCONTABIL")},
                        {"BaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                        {"VlrOutras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                        {"VlrPetroleoEnergia", ftFloat, 0, SomaSTPetroleo(true)},
                        {"VlrOutrosProdutos", ftFloat, 0, SomaSTPetroleo(false)}});
  c.Indice = "SIGLAESTADO";
  return c;
}

Cursor EstadoSaidas() {
  constexpr const char* contribuinte = "N.CONTRIBUINTE = '1'";
  constexpr const char* naoContribuinte = "N.CONTRIBUINTE <> '1'";
  Cursor c =
      PorEstado("cdsQVPII", Fonte::Saidas,
                {{"SiglaEstado", ftString, 2, "N.SIGLAESTADO"},
                 {"VlrOutras", ftFloat, 0, SomaImposto(1, "OUTRASIMPOSTO")},
                 {"VlrSubstTributaria", ftFloat, 0, SomaImposto(13, "VALORIMPOSTO")},
                 {"ValorContabil.VCNaoContribuinte", ftFloat, 0, SomaImposto(1, "VALORCONTABIL", naoContribuinte)},
                 {"ValorContabil.VCContribuinte", ftFloat, 0, SomaImposto(1, "VALORCONTABIL", contribuinte)},
                 {"VlrBaseCalculo.BCNaoContribuinte", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO", naoContribuinte)},
                 {"VlrBaseCalculo.BCContribuinte", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO", contribuinte)}});
  c.Indice = "SIGLAESTADO";
  return c;
}

Cursor ObrigacoesApuradas() {
  return {.Nome = "cdsQIXPI",
          .Origem = Fonte::DebitoEstadual,
          .Colunas = {{"SEQ", ftInteger, 0, "0"},
                      {"Data", ftDate, 0, "coalesce(V.PERIODOAPURACAOINICIAL, T.DATALCTOCTR)"},
                      {"Receita", ftString, 10, "coalesce(I.CODIGORECEITA, '' || T.CODIGOIMPOSTO)"},
                      {"Vencimento", ftDate, 0, "coalesce(T.DATAVENCIMENTO, V.DATAVENCIMENTO)"},
                      {"Valor", ftFloat, 0, "T.VALORDEBITO"}},
          .Ordem = "T.DATALCTOCTR, T.SEQ",
          .Indice = "SEQ",
          .Numerar = "SEQ"};
}

Cursor ObrigacoesPagas() {
  return {.Nome = "cdsQIXPII",
          .Origem = Fonte::Tabela,
          .Colunas = {{"SEQ", ftInteger, 0, "0"},
                      {"Data", ftDate, 0, "T.DATAREFERENCIA"},
                      {"Receita", ftString, 10, "T.CODIGORECEITA"},
                      {"Pagamento", ftDate, 0, "T.DATAPAGAMENTO"},
                      {"Agente", ftString, 10, "T.AGENTEARRECAD"},
                      {"DescrAgente", ftString, 60, "T.DESCRAGENTE"},
                      {"Valor", ftFloat, 0, "T.VALORPAGO"}},
          .Filtro = "T.DATAPAGAMENTO between :pDataInicial and :pDataFinal",
          .Ordem = "T.DATAPAGAMENTO, T.SEQ",
          .Indice = "SEQ",
          .Numerar = "SEQ",
          .Tabela = "PAGAMENTOESTADUAL"};
}

std::vector<Coluna> ColunasAIDF(const char* aidf, const char* doc, const char* inicial, const char* final) {
  return {{"Seq", ftInteger, 0, "0"},
          {"NroADIF", ftString, 20, String(aidf) + ".NUMEROAIDF"},
          {"Modelo", ftString, 2, String(doc) + ".CDMODELO"},
          {"Especie", ftString, 5, String(doc) + ".ESPECIENF"},
          {"Serie", ftString, 3, String(doc) + ".SERIENF"},
          {"SubSerie", ftString, 3, String(doc) + ".SUBSERIENF"},
          {"NotaInicial", ftString, 12, inicial},
          {"NotaFinal", ftString, 12, final}};
}

Cursor Autorizacoes() {
  Cursor c{.Nome = "cdsQXIIPI",
           .Origem = Fonte::Tabela,
           .Colunas = ColunasAIDF("T", "T", "'' || T.NUMEROINICIAL", "'' || T.NUMEROFINAL"),
           .Filtro = "T.DATAAIDF <= :pDataFinal",
           .Ordem = "T.DATAAIDF, T.NUMEROAIDF",
           .Indice = "SEQ",
           .Numerar = "Seq",
           .Tabela = "AIDF"};
  c.Colunas.push_back({"QuantidadeCanceladas", ftFloat, 0, "T.QTDECANCELADAS"});
  return c;
}

Cursor Canceladas() {
  return {.Nome = "cdsQXIIPII",
          .Origem = Fonte::Tabela,
          .Colunas = ColunasAIDF("A", "T", "'' || T.NUMERONF", "'' || coalesce(T.NUMERONFFINAL, T.NUMERONF)"),
          .Filtro = "T.DATALCTOFIS between :pDataInicial and :pDataFinal and T.CANCELADA = '1'",
          .Juncao =
              "left join AIDF A on A.CODIGOEMPRESA = T.CODIGOEMPRESA and A.CODIGOESTAB = T.CODIGOESTAB and "
              "coalesce(A.SERIENF, '') = coalesce(T.SERIENF, '') and T.NUMERONF between A.NUMEROINICIAL and "
              "A.NUMEROFINAL",
          .Ordem = "T.SERIENF, T.NUMERONF",
          .Indice = "SEQ",
          .Numerar = "Seq",
          .Tabela = "LCTOFISSAI"};
}

// The month's returns to the supplier (exits), their accounting value or their ICMS.
String Devolucoes(const char* coluna) {
  return String("(select coalesce(sum(X.") + coluna +
         "), 0) from LCTOFISSAICFOP X join LCTOFISSAI Y on Y.CODIGOEMPRESA = X.CODIGOEMPRESA and Y.CHAVELCTOFISSAI = "
         "X.CHAVELCTOFISSAI where Y.CODIGOPESSOA = P.CODIGOPESSOA and X.CODIGOEMPRESA = :pCodigoEmpresa and "
         "X.CODIGOESTAB = :pCodigoEstab and X.DATALCTOFIS between :pDataInicial and :pDataFinal and Y.CANCELADA <> '1' "
         "and X.TIPOIMPOSTO = 1 and X.CODIGOCFOP % 1000 in (201, 202, 410, 411))";
}

constexpr const char* kInscritoAL = "P.SIGLAESTADO = 'AL' and coalesce(P.INSCRESTAD, '') <> ''";

Cursor Fornecedores(bool inscritos) {
  Cursor c{.Nome = inscritos ? "cdsQXIIIPI" : "cdsQXIIIPII",
           .Origem = Fonte::Entradas,
           .Colunas = {{"SEQ", ftInteger, 0, "0"}},
           .Filtro = inscritos ? kInscritoAL : "not (P.SIGLAESTADO = 'AL' and coalesce(P.INSCRESTAD, '') <> '')",
           .Agrupar = "P.CODIGOPESSOA, P.INSCRESTAD, P.INSCRFEDERAL",
           .Ordem = inscritos ? "P.INSCRESTAD, P.CODIGOPESSOA" : "P.INSCRFEDERAL, P.CODIGOPESSOA",
           .Indice = "SEQ",
           .Numerar = "SEQ"};
  if (inscritos)
    c.Colunas.push_back({"InscrEstadual", ftString, 20, "P.INSCRESTAD"});
  else
    c.Colunas.insert(c.Colunas.end(), {{"IncrFederal", ftString, 20, "P.INSCRFEDERAL"},
                                       // The interstate collection guide is not kept with the entries.
                                       {"GNER_DAR", ftString, 20, "null"}});
  c.Colunas.insert(c.Colunas.end(), {{"VlrBaseCalculo", ftFloat, 0, SomaImposto(1, "BASEIMPOSTO")},
                                     {"VlrICMS", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO")},
                                     {"VlrDevolucoes", ftFloat, 0, Devolucoes("VALORCONTABIL")},
                                     {"VlrICMSDevolucoes", ftFloat, 0, Devolucoes("VALORIMPOSTO")}});
  if (inscritos)
    c.Colunas.push_back({"VlrRessarcimentos", ftFloat, 0, SomaImposto(1, "VALORIMPOSTO", "L.CODIGOCFOP % 1000 = 603")});
  return c;
}

// A pump in service at some day of the month.
constexpr const char* kBombaEmUso =
    "P.DATAINSTALACAO <= :pDataFinal and (P.DATADESATIVACAO is null or P.DATADESATIVACAO >= :pDataInicial)";
constexpr const char* kDaBomba =
    "join BOMBACOMBUST P on P.CODIGOEMPRESA = T.CODIGOEMPRESA and P.CODIGOESTAB = T.CODIGOESTAB and P.SERIE = "
    "T.SERIE and P.FABRICANTE = T.FABRICANTE and P.MODELO = T.MODELO";

std::vector<Coluna> ChaveBomba() {
  return {{"SERIE", ftString, 30, "T.SERIE"},
          {"FABRICANTE", ftString, 60, "T.FABRICANTE"},
          {"MODELO", ftString, 30, "T.MODELO"}};
}

std::vector<Cursor> Combustiveis() {
  Cursor bombas{.Nome = "cdsQXIVPIBombas",
                .Origem = Fonte::Tabela,
                .Colunas = ChaveBomba(),
                .Filtro =
                    "T.DATAINSTALACAO <= :pDataFinal and (T.DATADESATIVACAO is null or T.DATADESATIVACAO >= "
                    ":pDataInicial)",
                .Ordem = "T.SERIE",
                .Indice = "SERIE",
                .Tabela = "BOMBACOMBUST"};
  bombas.Colunas.push_back({"SEQBOMBA", ftString, 5, "T.SEQBOMBA"});
  Cursor bicos{.Nome = "cdsQXIVPIBicos",
               .Origem = Fonte::Tabela,
               .Colunas = ChaveBomba(),
               .Filtro = kBombaEmUso,
               .Juncao =
                   "join BOMBACOMBUST P on P.CODIGOEMPRESA = T.CODIGOEMPRESA and P.CODIGOESTAB = T.CODIGOESTAB "
                   "and P.SERIE = T.SERIE and P.FABRICANTE = T.FABRICANTE and P.MODELO = T.MODELO left join "
                   "TANQUECOMBUST K on K.CODIGOEMPRESA = T.CODIGOEMPRESA and K.CODIGOESTAB = T.CODIGOESTAB and "
                   "K.NUMTANQUE = T.NUMTANQUE left join COMBUSTIVEL F on F.TIPOCOMBUST = K.TIPOCOMBUST",
               .Ordem = "T.SERIE, T.NUMBICO",
               .Indice = "NUMBICO",
               .Tabela = "BICOBOMBA"};
  bicos.Colunas.insert(bicos.Colunas.end(), {{"NUMBICO", ftString, 5, "T.NUMBICO"},
                                             {"TIPOCOMBUST", ftString, 10, "K.TIPOCOMBUST"},
                                             {"DESCRCOMBUST", ftString, 60, "F.DESCRCOMBUST"},
                                             {"NUMTANQUE", ftString, 5, "T.NUMTANQUE"}});
  Cursor lacres{.Nome = "cdsQXIVPILacres",
                .Origem = Fonte::Tabela,
                .Colunas = ChaveBomba(),
                .Filtro = "T.DATALACRE <= :pDataFinal",
                .Juncao = kDaBomba,
                .Ordem = "T.SERIE, T.NUMLACRE",
                .Indice = "NUMLACRE",
                .Tabela = "LACREBOMBA"};
  lacres.Colunas.push_back({"NUMLACRE", ftString, 20, "T.NUMLACRE"});
  Cursor movimento{
      .Nome = "cdsQXIVPII",
      .Origem = Fonte::Tabela,
      .Colunas = {{"SEQBOMBA", ftString, 5, "P.SEQBOMBA"},
                  {"SERIE", ftString, 30, "P.SERIE"},
                  {"NUMBICO", ftString, 5, "T.NUMBICO"},
                  {"DESCRCOMBUST", ftString, 60, "F.DESCRCOMBUST"},
                  {"NOVOLACRE", ftString, 20, "T.NOVOLACRE"},
                  {"ESTABERTURA", ftFloat, 0, "T.ESTABERTURA"},
                  {"ESTFECHAMENTO", ftFloat, 0, "T.ESTFECHAMENTO"},
                  {"SEMINTERVENCAO", ftFloat, 0, "T.SEMINTERVENCAO"},
                  {"COMINTERVENCAO", ftFloat, 0, "T.COMINTERVENCAO"},
                  {"AFERICAO", ftFloat, 0, "T.AFERICAO"},
                  {"PERDAGANHO", ftFloat, 0, "T.PERDAGANHO"}},
      .Filtro = "T.DATAMOVIMENTO between :pDataInicial and :pDataFinal",
      .Juncao =
          "join BICOBOMBA B on B.CODIGOEMPRESA = T.CODIGOEMPRESA and B.CODIGOESTAB = T.CODIGOESTAB and "
          "B.NUMBICO = T.NUMBICO join BOMBACOMBUST P on P.CODIGOEMPRESA = B.CODIGOEMPRESA and P.CODIGOESTAB = "
          "B.CODIGOESTAB and P.SERIE = B.SERIE and P.FABRICANTE = B.FABRICANTE and P.MODELO = B.MODELO left join "
          "TANQUECOMBUST K on K.CODIGOEMPRESA = B.CODIGOEMPRESA and K.CODIGOESTAB = B.CODIGOESTAB and "
          "K.NUMTANQUE = B.NUMTANQUE left join COMBUSTIVEL F on F.TIPOCOMBUST = K.TIPOCOMBUST",
      .Ordem = "P.SEQBOMBA, P.SERIE, T.NUMBICO",
      .Indice = "SEQBOMBA;SERIE;NUMBICO",
      .Tabela = "MOVIMENTOBICO"};
  Cursor tanques{.Nome = "cdsQXIVPIII",
                 .Origem = Fonte::Tabela,
                 .Colunas = {{"TANQUE", ftString, 5, "T.NUMTANQUE"},
                             {"TIPOCOMBUST", ftString, 10, "K.TIPOCOMBUST"},
                             {"DESCRCOMBUST", ftString, 60, "F.DESCRCOMBUST"},
                             {"ESTOQABERTURA", ftFloat, 0, "T.ESTOQABERTURA"},
                             {"ESTOQFECHAMENTO", ftFloat, 0, "T.ESTOQFECHAMENTO"},
                             {"VOLUMERECEB", ftFloat, 0, "T.VOLUMERECEB"}},
                 .Filtro = "T.DATAMOVIMENTO between :pDataInicial and :pDataFinal",
                 .Juncao =
                     "left join TANQUECOMBUST K on K.CODIGOEMPRESA = T.CODIGOEMPRESA and K.CODIGOESTAB = "
                     "T.CODIGOESTAB and K.NUMTANQUE = T.NUMTANQUE left join COMBUSTIVEL F on F.TIPOCOMBUST = "
                     "K.TIPOCOMBUST",
                 .Ordem = "T.NUMTANQUE",
                 .Indice = "TANQUE;TIPOCOMBUST",
                 .Tabela = "MOVIMENTOTANQUE"};
  return {bombas, bicos, lacres, movimento, tanques};
}

std::vector<Cursor> Declaracao() {
  std::vector<Cursor> c = {Linhas("cdsQI", 48600, 48619, true),
                           PorCFOP("cdsQIIPI", Fonte::Entradas),
                           TotalEntradas(),
                           PorCFOP("cdsQIIPII", Fonte::Saidas),
                           PorMunicipio(),
                           TotalPorMunicipio(),
                           EstadoEntradas(),
                           EstadoSaidas(),
                           Linhas("cdsQVIPI", 48620, 48639, false, "INDICE"),
                           Linhas("cdsQVIPII", 48640, 48659, false, "INDICE"),
                           Linhas("cdsQVIPIII", 48660, 48679, false),
                           ObrigacoesApuradas(),
                           ObrigacoesPagas(),
                           Balanco("cdsQXPI", 48680, 48699),
                           Balanco("cdsQXPII", 48700, 48719),
                           Linhas("cdsQXPIII", 48720, 48739, false),
                           Linhas("cdsQXI", 48740, 48759, false),
                           Autorizacoes(),
                           Canceladas(),
                           Fornecedores(true),
                           Fornecedores(false)};
  return Juntar({c, Combustiveis()});
}

const Modulo& AL() {
  static const Modulo m{
      .Classe = "TnFisDPGerarDACAL", .Estado = "AL", .Datas = Periodo::MesInicial, .Cursores = Declaracao()};
  return m;
}

QUADRO_REGISTRAR(AL);

}  // namespace
