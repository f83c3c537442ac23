// The totals module: parameters, the keys' result tables and the SQL the declarations run.
#include "host/modules/tot/ListarLctoFisTotal.h"

#include <algorithm>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/modules/tot/internal/Consulta.h"
#include "host/modules/tot/internal/Sides.h"
#include "host/modules/tot/internal/WorkFile.h"

namespace lctofistotal {

namespace {

std::vector<Coluna> ColunasNatureza() {
  return {{"TIPOIMPOSTO", ftInteger, 0, lctofistotal_internal::kTipoEntregue},
          {"CODIGOESTAB", ftInteger, 0, "LC.CODIGOESTAB"},
          {"CODIGOCFOP", ftInteger, 0, "LC.CODIGOCFOP"},
          {"CodigoOperacaoFis", ftInteger, 0, "LC.CODIGOOPERACAOFIS"}};
}

std::vector<Coluna> ColunasNaturezaEstado() {
  std::vector<Coluna> c = ColunasNatureza();
  c.push_back({"SIGLAESTADOORIGEM", ftString, 2, "L.SIGLAESTADO"});
  c.push_back({"ALIQIMPOSTO", ftFloat, 0, "LC.ALIQIMPOSTO"});
  return c;
}

std::vector<Coluna> SomasNatureza() {
  return {{"VALORSTDEDUZIDO", ftFloat, 0, "coalesce(LC.VALORSTDEDUZIDO, 0)", true},
          {"VALORFCPST", ftFloat, 0, "coalesce(LC.VALORFCPST, 0)", true},
          {"VALOREXVALORADICIONAL", ftFloat, 0, "LC.VALOREXVALORADICIONAL", true}};
}

}  // namespace

const std::vector<Chave>& Chaves() {
  // "4": per nature of operation (CFOP), the special operation code and the tax kind.
  static const std::vector<Chave> chaves = {
      // "3": per establishment and tax rate.
      {.Codigo = "3",
       .Resultado = "cdsTotal",
       .Antes = {{"CODIGOESTAB", ftInteger, 0, "LC.CODIGOESTAB"}, {"ALIQIMPOSTO", ftFloat, 0, "LC.ALIQIMPOSTO"}},
       .Depois = {},
       .Ordem = "ORIGEM, CODIGOESTAB, ALIQIMPOSTO",
       .Canceladas = false},
      // "5": per establishment and party, in the order of the parties' names.
      {.Codigo = "5",
       .Resultado = "cdsTotal",
       .Antes = {{"CODIGOESTAB", ftInteger, 0, "LC.CODIGOESTAB"},
                 {"CODIGOPESSOA", ftInteger, 0, "L.CODIGOPESSOA"},
                 {"NomePessoa", ftString, 100, "P.NOMEPESSOA"}},
       .Depois = {},
       .Ordem = "ORIGEM, NOMEPESSOA, CODIGOPESSOA, CODIGOESTAB",
       .Canceladas = false,
       .Documento = true},
      {.Codigo = "4",
       .Resultado = "cdsTotal",
       .Antes = {{"CODIGOCFOP", ftInteger, 0, "LC.CODIGOCFOP"}},
       .Depois = {{"CodigoOperacaoFis", ftInteger, 0, "LC.CODIGOOPERACAOFIS"},
                  {"TIPOIMPOSTO", ftInteger, 0, lctofistotal_internal::kTipoEntregue}},
       .Ordem = "ORIGEM, CODIGOCFOP, coalesce(CODIGOOPERACAOFIS, 0), TIPOIMPOSTO"},
      // "4" for the totals by nature: per tax kind, establishment, CFOP (with its complement) and operation, with
      // the ST amounts; the plain "4" above stays what the closing map reads.
      {.Codigo = "4",
       .Resultado = "cdsTotal",
       .Antes = ColunasNatureza(),
       .Depois = SomasNatureza(),
       .Ordem = "ORIGEM, TIPOIMPOSTO, CODIGOESTAB, CODIGOCFOP, coalesce(CODIGOOPERACAOFIS, 0)",
       .Canceladas = false,
       .Variante = "pColunasNatureza"},
      // "9": as the "4" of the totals by nature, per origin state (the document's) and rate.
      {.Codigo = "9",
       .Resultado = "cdsTotal",
       .Antes = ColunasNaturezaEstado(),
       .Depois = SomasNatureza(),
       .Ordem = "ORIGEM, TIPOIMPOSTO, CODIGOESTAB, CODIGOCFOP, coalesce(CODIGOOPERACAOFIS, 0), SIGLAESTADOORIGEM, "
                "ALIQIMPOSTO",
       .Canceladas = false,
       .Documento = true},
      // "7": per day and tax kind.
      {.Codigo = "7",
       .Resultado = "cdsTotal",
       .Antes = {{"DATALCTOFIS", ftDate, 0, "LC.DATALCTOFIS"}},
       .Depois = {{"TIPOIMPOSTO", ftInteger, 0, lctofistotal_internal::kTipoEntregue}},
       .Ordem = "ORIGEM, DATALCTOFIS, TIPOIMPOSTO"},
      // "7" per establishment, day and tax kind: the totals by date, cancelled documents left out as in their lists.
      {.Codigo = "7",
       .Resultado = "cdsTotal",
       .Antes = {{"CODIGOESTAB", ftInteger, 0, "LC.CODIGOESTAB"}, {"DATALCTOFIS", ftDate, 0, "LC.DATALCTOFIS"}},
       .Depois = {{"TIPOIMPOSTO", ftInteger, 0, lctofistotal_internal::kTipoEntregue}},
       .Ordem = "ORIGEM, CODIGOESTAB, DATALCTOFIS, TIPOIMPOSTO",
       .Canceladas = false,
       .Variante = "pPorEstabelecimento"},
      // "2": per establishment and the municipality the document records (0: none recorded).
      {.Codigo = "2",
       .Resultado = "cdsTotal",
       .Antes = {{"CODIGOESTAB", ftInteger, 0, "LC.CODIGOESTAB"},
                 {"CODIGOMUNICORIGEM", ftInteger, 0, lctofistotal_internal::kMunicipioDocumento}},
       .Depois = {},
       .Ordem = "ORIGEM, CODIGOESTAB, CODIGOMUNICORIGEM",
       .Canceladas = false,
       .Documento = true},
      // "6": per establishment, the document's fiscal history (0: none), special operation and tax kind, with the
      // value excluded from the value added; ICMS before ST.
      {.Codigo = "6",
       .Resultado = "cdsTotal",
       .Antes = {{"CODIGOESTAB", ftInteger, 0, "LC.CODIGOESTAB"},
                 {"CODIGOHISTFIS", ftInteger, 0, lctofistotal_internal::kHistoricoDocumento}},
       .Depois = {{"CODIGOOPERACAOFIS", ftInteger, 0, "LC.CODIGOOPERACAOFIS"},
                  {"TIPOIMPOSTO", ftInteger, 0, lctofistotal_internal::kTipoEntregue},
                  {"VALOREXVALORADICIONAL", ftFloat, 0, "LC.VALOREXVALORADICIONAL", true}},
       .Ordem = "ORIGEM, CODIGOESTAB, CODIGOHISTFIS, coalesce(CODIGOOPERACAOFIS, 0), TIPOIMPOSTO",
       .Canceladas = false,
       .Documento = true},
  };
  return chaves;
}

}  // namespace lctofistotal

namespace {

using lctofistotal::Chave;
using lctofistotal::Coluna;
using lctofistotal_internal::Side;

// The amounts of every key, from the CFOP line.
const char* const kMontantes[] = {"VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO"};

// The columns of a key's result, in order (the amounts without an expression: they depend on the grouping).
std::vector<Coluna> Colunas(const Chave& c) {
  std::vector<Coluna> out{{"ORIGEM", ftString, 1, nullptr}};
  out.insert(out.end(), c.Antes.begin(), c.Antes.end());
  for (const char* m : kMontantes) out.push_back({m, ftFloat, 0, nullptr});
  out.insert(out.end(), c.Depois.begin(), c.Depois.end());
  return out;
}

// The select list of one side and the grouping of a key.
String Selecao(const Chave& c, const Side& lado) {
  String s = String("select '") + lado.Origem + "' as ORIGEM";
  for (const Coluna& k : c.Antes) s += String(", ") + k.Expr + " as " + k.Nome;
  for (const char* m : kMontantes)
    s += c.Agrupar ? String(", sum(LC.") + m + ") as " + m : String(", LC.") + m + " as " + m;
  for (const Coluna& k : c.Depois)
    s += String(", ") + (k.Soma && c.Agrupar ? "sum(" + String(k.Expr) + ")" : String(k.Expr)) + " as " + k.Nome;
  return s;
}

String Agrupamento(const Chave& c) {
  if (!c.Agrupar) return "";
  String s;
  for (const auto* parte : {&c.Antes, &c.Depois})
    for (const Coluna& k : *parte)
      if (!k.Soma) s += (s.empty() ? " group by " : ", ") + String(k.Expr);
  return s;
}

// The declaration of a code; of its variants, the one whose flag is set, else the plain one.
template <class Flag>
const Chave& ChaveDe(const String& codigo, Flag&& flag) {
  const Chave* simples = nullptr;
  for (const Chave& c : lctofistotal::Chaves()) {
    if (Trim(codigo) != c.Codigo) continue;
    if (!c.Variante && !simples) simples = &c;
    if (c.Variante && flag(c.Variante)) return c;
  }
  if (simples) return *simples;
  throw Exception("TnFisDPListarLctoFisTotal: tipo de total não previsto: \"" + EchoText(codigo) + "\"");
}

}  // namespace

TnFisDPListarLctoFisTotal::TnFisDPListarLctoFisTotal(TComponent* owner) : TnDMPowerParam(owner) {
  for (const char* p : {"pEntrada", "pSaida", "pListarICMS", "pListarISS", "pListarIPI", "pListarSubTribut"})
    DeclareParam(p, ParamKind::Flag, "0");
  // "1" keeps the results in memory; the module keeps large lists in a work file all the same.
  DeclareParam("pControleDados", ParamKind::Text, "1");
  DeclareParam("pTipoTotal", ParamKind::Text, "4");
  DeclareParam("pCodigoEmpresa", ParamKind::Integer);
  DeclareParam("pCodigoEstab", ParamKind::Text);
  DeclareParam("pDataInicial", ParamKind::Date);
  DeclareParam("pDataFinal", ParamKind::Date);
  // One rate ("12", "17,5"): the totals and tax lines of that rate only; empty: every rate.
  DeclareParam("pAliquota", ParamKind::Text);
  // Keys that fill the same result share it: it has the columns of them all, those of another key stay null.
  std::vector<std::pair<String, std::vector<ResultColumn>>> resultados;
  for (const Chave& c : lctofistotal::Chaves()) {
    auto it = std::find_if(resultados.begin(), resultados.end(), [&](const auto& r) { return r.first == c.Resultado; });
    if (it == resultados.end()) it = resultados.insert(resultados.end(), {c.Resultado, {}});
    for (const Coluna& k : Colunas(c))
      if (std::none_of(it->second.begin(), it->second.end(),
                       [&](const ResultColumn& r) { return SameName(r.Name, k.Nome); }))
        it->second.push_back({k.Nome, k.Tipo, k.Tamanho});
  }
  for (auto& [nome, colunas] : resultados) DeclareResult(nome, std::move(colunas));
  DeclareResult(
      "cdsCFOP",
      {{"CODIGOCFOP", ftInteger}, {"DESCRCFOP", ftString, 100}, {"CODIGOESTAB", ftInteger}, {"APURAIPI", ftInteger}},
      "CODIGOCFOP");
  DeclareResult("cdsOperacaoFis", {{"CODIGOOPERACAOFIS", ftInteger}, {"DESCROPERACAOFIS", ftString, 100}},
                "CODIGOOPERACAOFIS");
  // The totals by nature: its key "4" and the results named with it. The IPI options are accepted: the lines
  // already carry what the report reads of the IPI (its product query does the rest).
  DeclareParam("pColunasNatureza", ParamKind::Flag, "0");
  DeclareParam("pOperacaoFisST", ParamKind::Text);
  DeclareParam("pEhTotalIPISP", ParamKind::Flag, "0");
  DeclareParam("pApurarIPIDetProd", ParamKind::Integer, "0");
  DeclareParam("pCalcularVlrAdicional", ParamKind::Integer, "0");
  DeclararListas();
}

TnFisDPListarLctoFisTotal::~TnFisDPListarLctoFisTotal() = default;

TnClientDataSet* TnFisDPListarLctoFisTotal::cdsTotal() { return Result("cdsTotal"); }
TnClientDataSet* TnFisDPListarLctoFisTotal::cdsCFOP() { return Result("cdsCFOP"); }

void TnFisDPListarLctoFisTotal::AtualizarIndice(TnClientDataSet* ds, const String& fields) {
  if (!ds) return;
  String lista;
  for (const String& campo : Nutil::StrToStrArray(fields, ";"))
    if (!Trim(campo).empty()) lista += (lista.empty() ? "" : ";") + Trim(campo);
  ds->SetIndexFieldNames(lista);
}

void TnFisDPListarLctoFisTotal::Calcular() {
  FWorkFile.reset();
  // "0" lists the documents without totalling them.
  const Chave* chave = Trim(Param("pTipoTotal")) == "0"
                           ? nullptr
                           : &ChaveDe(Param("pTipoTotal"), [this](const char* nome) { return Flag(nome); });
  const bool natureza = Flag("pColunasNatureza");
  // The establishment list is validated into numbers before it reaches SQL.
  const String estab = Param("pCodigoEstab");
  const String estabLinhas =
      Nutilinclusao::FilterInterval("LC.CODIGOESTAB", estab, Nutilinclusao::tiExato, true, static_cast<int>(ftInteger));
  const String estabCFOP =
      Nutilinclusao::FilterInterval("C.CODIGOESTAB", estab, Nutilinclusao::tiExato, true, static_cast<int>(ftInteger));
  if (natureza) {
    LoadQuery("cdsCFOP",
              "select C.CODIGOCFOP, C.CODIGOESTAB, C.DESCRCFOP, C.APURAIPI from CFOP C where C.CODIGOEMPRESA = "
              ":pCodigoEmpresa" +
                  estabCFOP + " order by C.CODIGOCFOP, C.CODIGOESTAB",
              VarArrayOf({Integer("pCodigoEmpresa")}));
    LoadQuery("cdsOperacaoFis",
              "select O.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS from OPERACAOFIS O order by O.CODIGOOPERACAOFIS", Null);
  } else {
    LoadQuery("cdsCFOP",
              "select C.CODIGOCFOP, min(C.DESCRCFOP) as DESCRCFOP from CFOP C where C.CODIGOEMPRESA = "
              ":pCodigoEmpresa" +
                  estabCFOP + " group by C.CODIGOCFOP order by C.CODIGOCFOP",
              VarArrayOf({Integer("pCodigoEmpresa")}));
  }

  CarregarFiliais();
  const String codigo = chave ? String(chave->Codigo) : String();
  if (!Flag("pSomenteTotais")) {
    Listar();
  } else {
    if (Flag("pListarDadosPessoa")) CarregarPessoas();
    if (codigo == "2") CarregarMunicipios();
  }
  if (codigo == "6" || Flag("pListarHistorico")) CarregarHistoricos();
  const String tipos = TiposPedidos();
  const std::vector<const Side*> lados = Lados();
  if (!chave || tipos.empty() || lados.empty()) return;

  lctofistotal_internal::Valores valores;
  String sql;
  for (const Side* lado : lados) {
    if (!sql.empty()) sql += " union all ";
    sql += Selecao(*chave, *lado) + " from " + lado->Lines + " LC" +
           (chave->Documento
                ? " join " + String(lado->Documents) + " L on L.CODIGOEMPRESA = LC.CODIGOEMPRESA and L." + lado->Key +
                      " = LC." + lado->Key + " left join PESSOA P on P.CODIGOPESSOA = L.CODIGOPESSOA"
                : String()) +
           " where LC.CODIGOEMPRESA = " + valores("pCodigoEmpresa", Integer("pCodigoEmpresa")) +
           " and LC.DATALCTOFIS between " + valores("pDataInicial", Date("pDataInicial")) + " and " +
           valores("pDataFinal", Date("pDataFinal")) + estabLinhas + " and LC.TIPOIMPOSTO in (" + tipos + ")" +
           // The totals of the documents the lists keep.
           lctofistotal_internal::FiltroCodigos("LC.CODIGOCFOP", Param("pCodigoCFOP")) + FiltroAliquota(valores) +
           FiltroOperacaoST() +
           (chave->Canceladas ? String()
                              : " and not exists (select L.CODIGOEMPRESA from " + String(lado->Documents) +
                                    " L where L.CODIGOEMPRESA = LC.CODIGOEMPRESA and L." + lado->Key + " = LC." +
                                    lado->Key + " and L.CANCELADA = '1')") +
           (FiltraDocumento() ? " and exists (select L.CODIGOEMPRESA from " + String(lado->Documents) +
                                    " L where L.CODIGOEMPRESA = LC.CODIGOEMPRESA and L." + lado->Key + " = LC." +
                                    lado->Key + CondicoesDocumento(valores) + ")"
                              : String()) +
           Agrupamento(*chave);
  }
  sql = "select * from (" + sql + ") T order by " + chave->Ordem;
  LoadQuery(chave->Resultado, sql, valores.Array(sql));
}

namespace {
TComponent* Create(TComponent* owner) { return new TnFisDPListarLctoFisTotal(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPListarLctoFisTotal", Create), true);
}  // namespace
