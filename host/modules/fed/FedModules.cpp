// The federal modules of the closing map and of the federal statements, each a declaration of the federal engine
// over the stored federal totals (TOTALFEDERAL: the tax kind and sheet of each cursor), the IPI totals, the PIS and
// COFINS lines of the documents and the controlled withholdings of the EFD, and the Simples Nacional window of the
// months before (a module of its own around its declaration). The figures are the stored lines. A detail line
// (TIPO 3) stands under the item of its SEQ and has no number of its own: the LALUR, contribution and Simples
// Nacional modules give it only with "pDetalhar" 1, and the first two drop their zero lines with "pOcultar" 1.
// The other modules take "pDetalhar", "pOcultar" and "pSituacaoEspecial" and change nothing with them yet.
#include "host/data/ClientDataSet.h"
#include "host/data/Handles.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/fed/FederalEngine.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

using namespace federal;

const std::vector<Parametro> kDetalhe = {{"pDetalhar", ParamKind::Integer, "0"}, {"pOcultar", ParamKind::Integer, "1"}};

std::vector<Parametro> ComPasso(ParamKind tipo) {
  std::vector<Parametro> p = kDetalhe;
  p.push_back({"pTipoImposto", tipo, nullptr});
  return p;
}

// A line of a sheet: its sequence, null on headings (TIPO 1).
const Coluna kSeqLinha{"SEQ", ftInteger, 0, "case when T.TIPO = 1 then null else T.SEQ end"};
const Coluna kDescricao{"DESCRICAO", ftString, 200, "T.DESCRICAO"};
const Coluna kDiscriminacao{"DISCRIMINACAO", ftString, 200, "T.DESCRICAO"};
const Coluna kSequencia{"SEQUENCIA", ftInteger, 0, "case when T.TIPO = 3 then null else T.SEQ end"};
// A line's detail lines share its SEQ and follow it.
const char* const kOrdem = "T.SEQ, coalesce(T.TIPO, 0), T.CODIGOOPERACAOFIS, T.DATATOTAL";

// A sheet of TOTALFEDERAL by pass: PIS ("1") and COFINS ("2") or the same in every pass.
std::vector<Ficha> Fichas(int tipo, const char* pis, const char* cofins) {
  std::vector<Ficha> f;
  if (pis) f.push_back({"1", tipo, pis});
  if (cofins) f.push_back({"2", tipo, cofins});
  return f;
}

// The month columns of a sheet, with the amounts of each month as its children (".Receita"...) or as the month.
Cursor Mensal(const char* nome, std::vector<Ficha> fichas, std::vector<Coluna> colunas, std::vector<Valor> valores) {
  return {.Nome = nome,
          .Origem = Fonte::TotalFederal,
          .Fichas = std::move(fichas),
          .Colunas = std::move(colunas),
          .Valores = std::move(valores),
          .Por = Mes,
          .Ordem = kOrdem};
}

// The lines as stored, without periods.
Cursor Linhas(const char* nome, std::vector<Ficha> fichas, std::vector<Coluna> colunas) {
  return {.Nome = nome,
          .Origem = Fonte::TotalFederal,
          .Fichas = std::move(fichas),
          .Colunas = std::move(colunas),
          .Ordem = "T.DATATOTAL, T.SEQ"};
}

// A description/value/sequence statement over the range: the printer of the closing map reads it.
Cursor Demonstrativo(std::vector<Ficha> fichas) {
  return {.Nome = "cdsDados",
          .Origem = Fonte::TotalFederal,
          .Fichas = std::move(fichas),
          .Colunas = {kSeqLinha, kDescricao, {"CODIGO", ftInteger, 0, "T.CODIGOOPERACAOFIS"}},
          .Valores = {{"VALOR", "T.VALOR1"}},
          .Por = Total,
          .Ordem = kOrdem};
}

// The PIS ("1", tax kind 24) or COFINS ("2", 25) withheld at source, as the EFD controls it.
Cursor RetidosNaFonte() {
  return {.Nome = "cdsRetidosNaFonte",
          .Origem = Fonte::RetencaoFonte,
          .Fichas = {{"1", 24, ""}, {"2", 25, ""}},
          .Colunas = {{"DataLctoFis", ftDate, 0, "T.DATALCTOFIS"},
                      {"IndNatRet", ftString, 2, "T.INDNATRET", nullptr,
                       "01=Retenção por Órgãos, Autarquias e Fundações Federais\r\n"
                       "02=Retenção por outras Entidades da Administração Pública Federal\r\n"
                       "03=Retenção por Pessoas Jurídicas de Direito Privado\r\n"
                       "04=Recolhimento por Sociedade Cooperativa\r\n"
                       "05=Retenção por Fabricante de Máquinas e Veículos\r\n"
                       "99=Outras Retenções"},
                      {"PrRecRet", ftString, 6, "T.PRRECRET"},
                      {"TipoDebito", ftString, 20, "T.TIPODEBITO"},
                      {"VlRetApu", ftFloat, 0, "T.VLRETAPU"},
                      {"VlRetDed", ftFloat, 0, "T.VLRETDED"},
                      {"VlRetPer", ftFloat, 0, "T.VLRETPER"},
                      {"VlRetDComp", ftFloat, 0, "T.VLRETDCOMP"},
                      {"SldRet", ftFloat, 0, "T.SLDRET"}},
          .Ordem = "T.DATALCTOFIS, T.SEQ"};
}

// Federal Simples (tax kind 30): the lines by month ("Mar2026") and, as the last column, over the range, found
// again by their classification (the sheet), code and description. "pQuadro" picks the sheet: the statement's
// lines ("", APURACAO) or the calculation of the year ("CALCULO"), whose lines carry their hierarchical number
// ("09", "01.2") in VALORTEXTO and their establishment (the statement's lines are the company's, summed over its
// establishments).
const Modulo& SimplesFederal() {
  static const Modulo m{
      .Classe = "TnFisDPGerarSimplesFederal",
      .Inicio = "pCompetenciaIni",
      .Fim = "pCompetenciaFim",
      .Estabs = Escopo::Empresa,
      .Cursores = {{.Nome = "cdsDados",
                    .Origem = Fonte::TotalFederal,
                    .Fichas = {{"", 30, "APURACAO"}, {"CALCULO", 30, "CALCULO"}},
                    .Colunas = {{"SEQ", ftString, 20,
                                 "cast(case when T.TIPO = 1 then null when T.VALORTEXTO is not null then "
                                 "T.VALORTEXTO else cast(T.SEQ as varchar(20)) end as varchar(20))"},
                                kDescricao,
                                {"CODIGO", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                {"CLASSIF", ftString, 20, "T.FICHA"},
                                {"CODIGOESTAB", ftInteger, 0,
                                 "case when T.FICHA = 'CALCULO' then T.CODIGOESTAB else 0 end"}},
                    .Valores = {{"VALOR", "T.VALOR1", "Acumulado"}},
                    .Por = Mes | Acumulado,
                    .Nomear = Nomes::Periodo,
                    .Ordem = kOrdem,
                    .Indice = "CLASSIF;CODIGO;DESCRICAO"}},
      .Parametros = {kDetalhe[0], kDetalhe[1], {"pQuadro", ParamKind::Text, ""}},
      .Passo = "pQuadro"};
  return m;
}

// Simples Nacional (33): per month its base, the Simples due and the rate; the line's operation code tells the
// statements its titles and the month's revenue (2686) and payroll (2687), both in the line's Simples amount.
const Modulo& SSimplesFederal() {
  static const Modulo m{
      .Classe = "TnFisDPGerarSSimplesFederal",
      .Inicio = "pCompetInicial",
      .Fim = "pCompetFinal",
      .Estabs = Escopo::Empresa,
      .Cursores = {Mensal("cdsDados", {{nullptr, 33, "APURACAO"}},
                          {{"SEQ", ftInteger, 0, "T.SEQ"},
                           kDescricao,
                           {"TIPO", ftInteger, 0, "T.TIPO"},
                           {"CODIGOOPERACAOFIS", ftInteger, 0, "T.CODIGOOPERACAOFIS"}},
                          {{"Base", "T.VALOR1"}, {"Simples", "T.VALOR2"}, {"Aliquota", "T.VALOR3"}})},
      .Parametros = {kDetalhe[0], kDetalhe[1], {"pMesesAntAvaliarCompetFinal", ParamKind::Integer, "1"}},
      .Detalhe = true};
  return m;
}

// Beside the lines: the revenue and payroll of the twelve months before the first competence, oldest first, a
// row for every month (0 without lines), from the same sheet's lines 2686 and 2687; and the company's access
// code. "pMesesAntAvaliarCompetFinal" is accepted and changes nothing yet.
class TnFisDPGerarSSimplesFederal : public TnFisDPFederal {
 public:
  explicit TnFisDPGerarSSimplesFederal(TComponent* owner) : TnFisDPFederal(owner, SSimplesFederal()) {
    DeclareResult("cdsMesesAnteriores", {{"MES", ftString, 7}, {"RECEITA", ftFloat}, {"FOLHA", ftFloat}});
    DeclareResult("cdsCodigoAcesso", {{"CodigoAcesso", ftString, 20}});
  }

 protected:
  void Calcular() override {
    TnFisDPFederal::Calcular();
    const int empresa = Integer("pCodigoEmpresa");
    const TDateTime primeiro = IncMonth(StartOfTheMonth(Date("pCompetInicial")), -12);
    std::vector<double> receita(12, 0.0), folha(12, 0.0);
    std::unique_ptr<TnClientDataSet> q(Nutildb::ExecutarSQL(
        "select T.DATATOTAL, T.CODIGOOPERACAOFIS, T.VALOR2 from TOTALFEDERAL T where T.CODIGOEMPRESA = :pEmpresa and "
        "T.TIPOIMPOSTO = 33 and T.FICHA = 'APURACAO' and T.CODIGOOPERACAOFIS in (2686, 2687) and T.DATATOTAL "
        "between :pInicio and :pFim",
        VarArrayOf({empresa, primeiro, DateOf(EndOfTheMonth(IncMonth(primeiro, 11)))})));
    for (q->First(); !q->Eof(); q->Next()) {
      const TDateTime d = q->Fields(0)->AsDateTime();
      const int i = (YearOf(d) - YearOf(primeiro)) * 12 + MonthOf(d) - MonthOf(primeiro);
      if (i < 0 || i > 11) continue;
      (q->Fields(1)->AsInteger() == 2686 ? receita : folha)[static_cast<size_t>(i)] += q->Fields(2)->AsFloat();
    }
    TnClientDataSet* meses = Result("cdsMesesAnteriores");
    for (int i = 0; i < 12; ++i)
      meses->AppendRecord({Xorbfuncoes_u::MesAbreviadoAno(IncMonth(primeiro, i)), receita[static_cast<size_t>(i)],
                           folha[static_cast<size_t>(i)]});
    LoadQuery("cdsCodigoAcesso",
              "select CODIGOACESSOSN as CodigoAcesso from CFGEMPRESAFIS where CODIGOEMPRESA = :pEmpresa and "
              "CODIGOACESSOSN is not null",
              VarArrayOf({empresa}));
  }
};

TComponent* CriarSSimplesFederal(TComponent* owner) { return new TnFisDPGerarSSimplesFederal(owner); }

// The DACON sheets of real profit (32): the PIS pass "1", the COFINS pass "2" in the same cursors.
const Modulo& LRDACON() {
  static const std::vector<Valor> creditos = {
      {"Tributada", "T.VALOR1"}, {"NaoTributada", "T.VALOR2"}, {"Exportacao", "T.VALOR3"}};
  static const std::vector<Valor> calculo = {{"Receita", "T.VALOR1"}, {"Base", "T.VALOR2"}, {"Valor", "T.VALOR3"}};
  static const std::vector<Valor> aliquotas = {
      {"Receita", "T.VALOR1"}, {"BaseQuant", "T.VALOR2"}, {"Aliq", "T.VALOR3"}, {"Valor", "T.VALOR4"}};
  static const std::vector<Coluna> comSeq = {kDiscriminacao, kSequencia};
  static const Modulo m{
      .Classe = "TnFisDPGerarLRDACON",
      .Inicio = "pCompetenciaIni",
      .Fim = "pCompetenciaFim",
      .Estabs = Escopo::Empresa,
      .Cursores = {Linhas("cdsFicha04A", Fichas(32, "04A", nullptr),
                          {{"Descricao", ftString, 200, "T.DESCRICAO"},
                           {"AliqPIS", ftFloat, 0, "T.VALOR1"},
                           {"AliqCOFINS", ftFloat, 0, "T.VALOR2"}}),
                   Linhas("cdsFicha05A", Fichas(32, "05A", nullptr),
                          {{"Descricao", ftString, 200, "T.DESCRICAO"},
                           {"AliqPIS", ftFloat, 0, "T.VALOR1"},
                           {"AliqCOFINS", ftFloat, 0, "T.VALOR2"},
                           {"UnidadeMedida", ftString, 20, "T.VALORTEXTO"}}),
                   Mensal("cdsFicha06A", Fichas(32, "06A", "16A"), comSeq, creditos),
                   Mensal("cdsFicha06B", Fichas(32, "06B", "16B"), comSeq, creditos),
                   Mensal("cdsFicha08A", Fichas(32, "08A", nullptr), {kDiscriminacao}, calculo),
                   Mensal("cdsFicha18A", Fichas(32, nullptr, "18A"), {kDiscriminacao}, calculo),
                   Mensal("cdsFicha15A", Fichas(32, "15A", nullptr), {kDiscriminacao}, {{"", "T.VALOR1"}}),
                   Mensal("cdsFicha25A", Fichas(32, nullptr, "25A"), {kDiscriminacao}, {{"", "T.VALOR1"}}),
                   Mensal("cdsFicha07B", Fichas(32, "07B", "17B"), comSeq,
                          {{"Receita", "T.VALOR1"}, {"Base", "T.VALOR2"}, {"Contribuicao", "T.VALOR3"}}),
                   Mensal("cdsFicha09A", Fichas(32, "09A", "19A"), {kDiscriminacao}, aliquotas),
                   Mensal("cdsFicha10A", Fichas(32, "10A", "20A"), {kDiscriminacao}, aliquotas),
                   // Credits discounted: the period of origin, the origin (TIPO 2 an import) and the kind of credit.
                   Linhas(
                       "cdsFicha13", Fichas(32, "13", "23"),
                       {{"PERIODO", ftString, 20, "T.VALORTEXTO"},
                        {"ORIGEM", ftString, 20, "case when T.TIPO = 2 then 'Importação' else 'Mercado Interno' end"},
                        {"TIPOCRED", ftString, 200, "T.DESCRICAO"},
                        {"VALORCRED", ftFloat, 0, "T.VALOR1"}}),
                   [] {
                     Cursor c =
                         Mensal("cdsFicha14", Fichas(32, "14", "24"),
                                {{"SEQ", ftInteger, 0, "T.SEQ"}, kDiscriminacao, {"TIPO", ftInteger, 0, "T.TIPO"}},
                                {{"", "T.VALOR1"}});
                     c.Indice = "SEQ";
                     return c;
                   }(),
                   Mensal("cdsFicha15B", Fichas(32, "15B", "25B"), comSeq,
                          {{"NaoCumulativo", "T.VALOR1"}, {"Cumulativo", "T.VALOR2"}}),
                   Linhas("cdsCreditosDisponiveis", Fichas(32, "CREDITOSPIS", "CREDITOSCOFINS"),
                          {{"TIPO", ftString, 200, "T.DESCRICAO"},
                           {"DATACREDITO", ftString, 20, "T.VALORTEXTO"},
                           {"VALORCREDITO", ftFloat, 0, "T.VALOR1"}}),
                   Linhas("cdsProporcao", {{nullptr, 32, "PROPORCAO"}},
                          {{"DESCRICAO", ftString, 200, "T.DESCRICAO"}, {"VALOR", ftFloat, 0, "T.VALOR1"}}),
                   RetidosNaFonte()},
      .Parametros = ComPasso(ParamKind::Text),
      .Passo = "pTipoImposto"};
  return m;
}

// The ECF registers of one form of taxation (50): the amount per month and per quarter.
Cursor Registro(const char* nome, const char* ficha) {
  return {
      .Nome = nome,
      .Origem = Fonte::TotalFederal,
      .Fichas = {{nullptr, 50, ficha}},
      .Colunas = {{"CODIGOLANCAMENTO", ftString, 20, "T.VALORTEXTO"}, kDescricao, {"TipoReg", ftInteger, 0, "T.TIPO"}},
      .Valores = {{"", "T.VALOR1"}},
      .Por = Mes | Trimestre,
      .Ordem = kOrdem};
}

Modulo ECF(const char* classe, std::vector<Cursor> registros) {
  std::vector<Parametro> p = kDetalhe;
  p.push_back({"pTipoImposto", ParamKind::Integer, "0"});
  p.push_back({"pSituacaoEspecial", ParamKind::Integer, "0"});
  return {.Classe = classe,
          .Inicio = "pCompetenciaInicial",
          .Fim = "pCompetenciaFinal",
          .Estabs = Escopo::SCP,
          .Cursores = std::move(registros),
          .Parametros = std::move(p)};
}

const Modulo& ECFLucroReal() {
  static const Modulo m = ECF("TnFisDPGerarECFLucroReal",
                              {Registro("cdsM300", "M300"), Registro("cdsM350", "M350"), Registro("cdsN620", "N620"),
                               Registro("cdsN630", "N630"), Registro("cdsN660", "N660"), Registro("cdsN670", "N670")});
  return m;
}

const Modulo& ECFLucroPres() {
  static const Modulo m = ECF("TnFisDPGerarECFLucroPres", {Registro("cdsP200", "P200"), Registro("cdsP300", "P300"),
                                                           Registro("cdsP400", "P400"), Registro("cdsP500", "P500")});
  return m;
}

const Modulo& ECFImunesIsentas() {
  static const Modulo m =
      ECF("TnFisDPGerarECFImunesIsentas", {Registro("cdsU180", "U180"), Registro("cdsU182", "U182")});
  return m;
}

// The CST totals of the documents' PIS or COFINS lines, one row per CST and CFOP in CST order; the revenue is the
// accounting value of the CFOP's ICMS lines of the document.
struct LadoCST {
  Fonte Origem;
  const char* Receita;
};
const LadoCST kSaidas{Fonte::PisCofinsSaidas,
                      "(select sum(C.VALORCONTABIL) from LCTOFISSAICFOP C where C.CODIGOEMPRESA = T.CODIGOEMPRESA and "
                      "C.CHAVELCTOFISSAI = T.CHAVELCTOFISSAI and C.CODIGOCFOP = T.CODIGOCFOP and C.TIPOIMPOSTO = 1)"};
const LadoCST kEntradas{Fonte::PisCofinsEntradas,
                        "(select sum(C.VALORCONTABIL) from LCTOFISENTCFOP C where C.CODIGOEMPRESA = T.CODIGOEMPRESA "
                        "and C.CHAVELCTOFISENT = T.CHAVELCTOFISENT and C.CODIGOCFOP = T.CODIGOCFOP and "
                        "C.TIPOIMPOSTO = 1)"};
struct ImpostoCST {
  const char *Cst, *Base, *Valor, *Ordem;
};
const ImpostoCST kPIS{"T.CSTPIS", "T.BASEPIS", "T.VALORPIS", "T.CSTPIS, T.CODIGOCFOP"};
const ImpostoCST kCOFINS{"T.CSTCOFINS", "T.BASECOFINS", "T.VALORCOFINS", "T.CSTCOFINS, T.CODIGOCFOP"};

Cursor TotalCST(const char* nome, const LadoCST& lado, const ImpostoCST& imposto) {
  return {.Nome = nome,
          .Origem = lado.Origem,
          .Colunas = {{"CodigoCST", ftString, 2, imposto.Cst}, {"CODIGOCFOP", ftInteger, 0, "T.CODIGOCFOP"}},
          .Valores = {{"Receita", lado.Receita}, {"BaseCalculo", imposto.Base}, {"ValorContrib", imposto.Valor}},
          .Por = Total,
          .Ordem = imposto.Ordem};
}

// The EFD-Contribuições of the month (51): the consolidation, the credit proportions and the credits by kind, their
// amounts as text; and the CST totals of the month's documents.
const Modulo& EFDContribuicoes() {
  static const Modulo m{
      .Classe = "TnFisDPGerarEFDContribuicoes",
      .Inicio = "pCompetenciaIni",
      .Fim = nullptr,
      .Estabs = Escopo::SCP,
      .Cursores = {Linhas("cdsConsContrib", {{nullptr, 51, "CONSOLIDACAO"}},
                          {{"TIPOREG", ftInteger, 0, "T.TIPO"},
                           kDescricao,
                           {"VALORPIS", ftString, 20, "T.VALOR1", "#,##0.00"},
                           {"VALORCOFINS", ftString, 20, "T.VALOR2", "#,##0.00"}}),
                   Linhas("cdsProporcao", {{nullptr, 51, "PROPORCAO"}},
                          {kDescricao, {"VALOR", ftString, 20, "T.VALOR1", "#,##0.00"}}),
                   Linhas("cdsCredApuRel", {{nullptr, 51, "CREDITO"}},
                          {{"CodTipoCred", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                           {"Descricao", ftString, 200, "T.DESCRICAO"},
                           {"ValorPis", ftString, 20, "T.VALOR1", "#,##0.00"},
                           {"ValorCofins", ftString, 20, "T.VALOR2", "#,##0.00"}}),
                   TotalCST("cdsTotalCSTSaiPIS", kSaidas, kPIS), TotalCST("cdsTotalCSTEntPIS", kEntradas, kPIS),
                   TotalCST("cdsTotalCSTSaiCOFINS", kSaidas, kCOFINS),
                   TotalCST("cdsTotalCSTEntCOFINS", kEntradas, kCOFINS)},
      .Parametros = {{"pDetalhar", ParamKind::Integer, "0"}}};
  return m;
}

// The LALUR and DIPJ sheets (34): income tax in pass "1", CSLL in "2", the IPI sheets 21 and 22 of each
// establishment in "3" (the passes up to "10" find no sheet).
const Modulo& LADIPJ() {
  static const std::vector<Coluna> linha = {kDiscriminacao, kSequencia};
  static const std::vector<Valor> dois = {{"VALORTOTAL1", "T.VALOR1"}, {"VALORTOTAL2", "T.VALOR2"}};
  static const std::vector<Valor> tres = {
      {"VALORTOTAL1", "T.VALOR1"}, {"VALORTOTAL2", "T.VALOR2"}, {"VALORTOTAL3", "T.VALOR3"}};
  auto ipi = [](const char* nome, const char* ficha) {
    Cursor c = Mensal(nome, {{"3", 34, ficha}}, linha, tres);
    c.PorEstab = true;
    return c;
  };
  static const Modulo m{.Classe = "TnFisDPGerarLADIPJ",
                        .Inicio = "pCompetenciaIni",
                        .Fim = "pCompetenciaFim",
                        .Estabs = Escopo::Empresa,
                        .Cursores = {Mensal("cdsFicha04A", {{"1", 34, "04A"}}, linha, dois),
                                     Mensal("cdsFicha05A", {{"1", 34, "05A"}}, linha, dois),
                                     Mensal("cdsFicha06A", {{"1", 34, "06A"}}, linha, dois),
                                     Mensal("cdsFicha09A", {{"1", 34, "09A"}}, linha, dois),
                                     Mensal("cdsFicha11", {{"1", 34, "11"}}, linha, {{"", "T.VALOR1"}}),
                                     Mensal("cdsFicha12A", {{"1", 34, "12A"}}, linha, {{"", "T.VALOR1"}}),
                                     Mensal("cdsFicha16", {{"2", 34, "16"}}, linha, {{"", "T.VALOR1"}}),
                                     Mensal("cdsFicha17", {{"2", 34, "17"}}, linha, dois), ipi("cdsFicha21", "21"),
                                     ipi("cdsFicha22", "22")},
                        .Parametros = ComPasso(ParamKind::Text),
                        .Passo = "pTipoImposto",
                        .Detalhe = true,
                        .Zerados = true};
  return m;
}

// Presumed profit: PIS and COFINS (39), IRPJ and CSLL (40); "pTipoImposto" 1 to 4 is set when the module is made.
const Modulo& LucroPresumido() {
  static const Modulo m{
      .Classe = "TnFisDPGerarLucroPresumido",
      .Inicio = "pCompetenciaIni",
      .Fim = "pCompetenciaFim",
      .Estabs = Escopo::Empresa,
      .Cursores = {Demonstrativo({{"1", 39, "PIS"}, {"2", 39, "COFINS"}, {"3", 40, "IRPJ"}, {"4", 40, "CSLL"}})},
      .Parametros = ComPasso(ParamKind::Integer),
      .Passo = "pTipoImposto"};
  return m;
}

// The PIS and COFINS withheld at source of a presumed-profit company.
const Modulo& LPDACON() {
  static const Modulo m{.Classe = "TnFisDPGerarLPDACON",
                        .Inicio = "pCompetenciaIni",
                        .Fim = "pCompetenciaFim",
                        .Estabs = Escopo::Empresa,
                        .Cursores = {RetidosNaFonte()},
                        .Parametros = ComPasso(ParamKind::Text),
                        .Passo = "pTipoImposto"};
  return m;
}

// The IPI statement of the establishment (TOTALIPI): per line its amount in each IPI sub-period of the range, the
// sub-periods those of the establishment's IPI option in force in each month. No line is printed bold (TIPO 0).
const Modulo& IPI() {
  static const Modulo m{.Classe = "TnFisDPGerarIPI",
                        .Inicio = "pCompetenciaIni",
                        .Fim = "pCompetenciaFim",
                        .Estabs = Escopo::Estab,
                        .Cursores = {{.Nome = "cdsDados",
                                      .Origem = Fonte::TotalIPI,
                                      .Colunas = {{"CODIGO", ftInteger, 0, "T.CODIGOOPERACAOFIS"},
                                                  {"SEQ", ftInteger, 0, "0"},
                                                  {"DESCRICAO", ftString, 100, "O.DESCROPERACAOFIS"},
                                                  {"TIPO", ftInteger, 0, "0"}},
                                      .Valores = {{"", "T.VALORTOTAL"}},
                                      .Por = PeriodoIPI,
                                      .Ordem = "T.CODIGOOPERACAOFIS",
                                      .Numerar = "SEQ"}},
                        .Parametros = {{"pDetalhar", ParamKind::Integer, "0"}}};
  return m;
}

// The contribution on revenue (45): per month the revenue, the base and the contribution, "ReceitaMar2026"...,
// with the company's additions, exclusions and other revenue of each line; and the company's percentages of
// revenue, suspension processes and balances (TOTALCONTPATRONAL kinds 2, 3 and 4), each amount per month.
const Modulo& ContPatronal() {
  static const Modulo m{
      .Classe = "TnFisDPGerarContPatronal",
      .Inicio = "pCompetenciaIni",
      .Fim = "pCompetenciaFim",
      .Estabs = Escopo::Empresa,
      .Cursores = {{.Nome = "cdsContPatronal",
                    .Origem = Fonte::ContPatronal,
                    .Fichas = {{nullptr, 45, "APURACAO"}},
                    .Colunas = {{"TIPO", ftInteger, 0, "T.TIPO"},
                                kDescricao,
                                {"CODIGOOPERACAOFIS", ftInteger, 0, "T.CODIGOOPERACAOFIS"}},
                    .Valores = {{"Receita", "T.VALOR1"},
                                {"BASECALCULO", "T.VALOR2"},
                                {"ValorImposto", "T.VALOR3"},
                                {"Adicao", "T.VALOR4"},
                                {"Exclusao", "T.VALOR5"},
                                {"ReceitaOutras", "T.VALOR6"}},
                    .Por = Mes,
                    .Nomear = Nomes::Prefixo,
                    .Ordem = kOrdem},
                   {.Nome = "cdsPercentuais",
                    .Origem = Fonte::TotalContPatronal,
                    .Fichas = {{nullptr, 2, ""}},
                    .Colunas = {{"Descricao", ftString, 200, "T.DESCRICAO"},
                                {"CODIGOOPERACAO", ftInteger, 0, "T.CODIGOOPERACAOFIS"}},
                    .Valores = {{"Valor", "T.VALOR"}, {"Percentual", "T.PERCENTUAL"}},
                    .Por = Mes,
                    .Nomear = Nomes::Prefixo,
                    .Ordem = kOrdem},
                   {.Nome = "cdsProcessos",
                    .Origem = Fonte::TotalContPatronal,
                    .Fichas = {{nullptr, 3, ""}},
                    .Colunas = {{"PROCESSOJUDADM", ftString, 40, "T.PROCESSOJUDADM"},
                                {"NUMEROPROC", ftString, 30, "T.NUMEROPROC"},
                                {"CODIGOINDICSUSP", ftString, 20, "T.CODIGOINDICSUSP"},
                                {"DECISAO", ftString, 60, "T.DECISAO"},
                                {"CODIGOATIVIDADE", ftString, 20, "T.CODIGOATIVIDADE"}},
                    .Valores = {{"VALORSUSPENSAO", "T.VALORSUSPENSAO"}},
                    .Por = Mes,
                    .Nomear = Nomes::Prefixo,
                    .Ordem = kOrdem},
                   {.Nome = "cdsSaldos",
                    .Origem = Fonte::TotalContPatronal,
                    .Fichas = {{nullptr, 4, ""}},
                    .Colunas = {{"Descricao", ftString, 200, "T.DESCRICAO"}},
                    .Valores = {{"SaldoAnterior", "T.SALDOANTERIOR"},
                                {"SaldoUtilizado", "T.SALDOUTILIZADO"},
                                {"SaldoAtual", "T.SALDOATUAL"}},
                    .Por = Mes,
                    .Nomear = Nomes::Prefixo,
                    .Ordem = kOrdem}},
      .Parametros = {kDetalhe[0],
                     kDetalhe[1],
                     {"pcdsContPatronal", ParamKind::Text, "0"},
                     {"pcdsSaldos", ParamKind::Text, "0"},
                     {"pcdsPercentuais", ParamKind::Text, "0"},
                     {"pcdsProcessos", ParamKind::Text, "0"}},
      .Detalhe = true,
      .Zerados = true};
  return m;
}

// Its cursors reach the report as data-set handles in "pcdsContPatronal", "pcdsSaldos", "pcdsPercentuais" and
// "pcdsProcessos" ("0" when a cursor has no row).
class TnFisDPGerarContPatronal : public TnFisDPFederal {
 public:
  explicit TnFisDPGerarContPatronal(TComponent* owner) : TnFisDPFederal(owner, ContPatronal()) {}

 protected:
  void Calcular() override {
    TnFisDPFederal::Calcular();
    for (const auto& [saida, cursor] : {std::pair<const char*, const char*>{"pcdsContPatronal", "cdsContPatronal"},
                                        {"pcdsSaldos", "cdsSaldos"},
                                        {"pcdsPercentuais", "cdsPercentuais"},
                                        {"pcdsProcessos", "cdsProcessos"}}) {
      TnClientDataSet* ds = Result(cursor);
      SetOutputHandle(saida, ds->IsEmpty() ? nullptr : ds);
    }
  }
};

TComponent* CriarContPatronal(TComponent* owner) { return new TnFisDPGerarContPatronal(owner); }

FEDERAL_REGISTRAR(SimplesFederal);
FEDERAL_REGISTRAR(LRDACON);
FEDERAL_REGISTRAR(ECFLucroReal);
FEDERAL_REGISTRAR(ECFLucroPres);
FEDERAL_REGISTRAR(ECFImunesIsentas);
FEDERAL_REGISTRAR(EFDContribuicoes);
FEDERAL_REGISTRAR(LADIPJ);
FEDERAL_REGISTRAR(LucroPresumido);
FEDERAL_REGISTRAR(LPDACON);
FEDERAL_REGISTRAR(IPI);
const bool kRegistradoSSimples = (Nutilform::RegisterModule(SSimplesFederal().Classe, &CriarSSimplesFederal), true);
const bool kRegistradoContPatronal = (Nutilform::RegisterModule(ContPatronal().Classe, &CriarContPatronal), true);

}  // namespace
