// "TnFisDPListarImpostoRetido": the taxes withheld on an establishment's documents of a range, one row per document
// and tax (20 IRRF, 21 IRPJ, 23 ISS, 24 PIS, 25 COFINS, 26 CSLL), with the documents' parties. The entries
// ("pEntrada") are the services taken with withholding (LCTOFISENTRETIDO), a tax settled once a federal debit
// assesses it; the exits ("pSaida") the withholdings of customers (LCTOFISSAIRETIDO), a tax settled once a payment
// or credit is recorded for it. "pLctoFisRetido" "0" lists what is not settled yet, "1" what is; "pImposto" other
// than 0 one tax only; "pCodigoPessoa" a list or range of parties.
// The revenue code of a row (CODIGOIMPOSTO/VARIACAOIMPOSTO) is the one of the federal debit that assessed it; a
// tax not assessed yet takes the code the office recorded for its kind in IMPOSTORETIDO (0/0 when none).
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/modules/DMPowerParam.h"

namespace {

struct Lado {
  const char* Parametro;
  const char* De;       // the document's withholdings R and whatever gives its columns
  const char* Pessoa;   // the document's party column
  const char* Colunas;  // CODIGOPESSOA ... DATA, in the result's order
  const char* Quitado;  // the condition that the tax %d of R is settled
  bool Entrada;
};

const Lado kEntradas{
    "pEntrada",
    "LCTOFISENTRETIDO R",
    "R.CODIGOPESSOA",
    "R.CODIGOPESSOA, R.CHAVELCTOFISENTRETIDO as CHAVELCTOFIS, R.NUMERONF, R.ESPECIENF, R.SERIENF, R.VALORCONTABIL, "
    "R.DATALCTOFIS as DATA",
    "exists (select 1 from LCTOFISENTRETIDODEBITOFED V where V.CODIGOEMPRESA = R.CODIGOEMPRESA and "
    "V.CHAVELCTOFISENTRETIDO = R.CHAVELCTOFISENTRETIDO and V.TIPOIMPOSTO = %d)",
    true};
const Lado kSaidas{
    "pSaida",
    "LCTOFISSAIRETIDO R join LCTOFISSAI L on L.CODIGOEMPRESA = R.CODIGOEMPRESA and L.CHAVELCTOFISSAI = "
    "R.CHAVELCTOFISSAI",
    "L.CODIGOPESSOA",
    "L.CODIGOPESSOA, R.CHAVELCTOFISSAI as CHAVELCTOFIS, L.NUMERONF, L.ESPECIENF, L.SERIENF, L.VALORCONTABIL, "
    "R.DATALCTOFIS as DATA",
    "exists (select 1 from LCTOFISSAIRETIDOPAGAMENTO V where V.CODIGOEMPRESA = R.CODIGOEMPRESA and "
    "V.CHAVELCTOFISSAI = R.CHAVELCTOFISSAI and V.TIPOIMPOSTO = %d)",
    false};

const struct {
  int Tipo;
  const char* Coluna;
  const char* Sufixo;  // of the entries' base and rate columns
} kImpostos[] = {{20, "VALORIRRF", "IRRF"}, {21, "VALORIRPJ", "IRPJ"},     {23, "VALORISSQN", "ISSQN"},
                 {24, "VALORPIS", "PIS"},   {25, "VALORCOFINS", "COFINS"}, {26, "VALORCSLL", "CSLL"}};

// The revenue code (column "CODIGOIMPOSTO" or "VARIACAOIMPOSTO") of the entries' tax t: the assessing debit's,
// else the kind's.
String CodigoEntrada(const char* coluna, int t) {
  const String c = coluna, tipo = IntToStr(t);
  return "coalesce((select min(D." + c +
         ") from LCTOFISENTRETIDODEBITOFED V join DEBITOFEDERAL D on D.CODIGOEMPRESA = V.CODIGOEMPRESA and "
         "D.CHAVEDEBITOFED = V.CHAVEDEBITOFED where V.CODIGOEMPRESA = R.CODIGOEMPRESA and V.CHAVELCTOFISENTRETIDO = "
         "R.CHAVELCTOFISENTRETIDO and V.TIPOIMPOSTO = " +
         tipo + "), (select C." + c + " from IMPOSTORETIDO C where C.TIPOIMPOSTO = " + tipo + "), 0) as " + c;
}

String CodigoTipo(const char* coluna, int t) {
  const String c = coluna;
  return "coalesce((select C." + c + " from IMPOSTORETIDO C where C.TIPOIMPOSTO = " + IntToStr(t) + "), 0) as " + c;
}

class TnFisDPListarImpostoRetido : public TnDMPowerParam {
 public:
  explicit TnFisDPListarImpostoRetido(TComponent* owner) : TnDMPowerParam(owner) {
    SetName("TnFisDPListarImpostoRetido");
    DeclareParam("pEntrada", ParamKind::Integer, "1");
    DeclareParam("pSaida", ParamKind::Integer, "0");
    DeclareParam("pImposto", ParamKind::Integer, "0");
    DeclareParam("pLctoFisRetido", ParamKind::Text, "0");
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareParam("pCodigoPessoa", ParamKind::Text);
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Integer);
    DeclareResult("cdsDados", {{"CODIGOPESSOA", ftInteger},
                               {"CHAVELCTOFIS", ftLargeint},
                               {"NUMERONF", ftInteger},
                               {"ESPECIENF", ftString, 5},
                               {"SERIENF", ftString, 3},
                               {"VALORCONTABIL", ftFloat},
                               {"DATA", ftDate},
                               {"VALOR", ftFloat},
                               {"TIPOIMPOSTO", ftInteger},
                               {"CODIGOIMPOSTO", ftInteger},
                               {"VARIACAOIMPOSTO", ftInteger},
                               {"INSCRFEDERAL", ftString, 20},
                               {"DATALCTOFIS", ftDate},
                               {"BASECALCULO", ftFloat},
                               {"ALIQ", ftFloat}});
    DeclareResult("cdsPessoa",
                  {{"CODIGOPESSOA", ftInteger},
                   {"NOMEPESSOA", ftString, 100},
                   {"SIGLAESTADO", ftString, 2},
                   {"INSCRFEDERAL", ftString, 20}},
                  "CODIGOPESSOA");
  }

 protected:
  void Calcular() override {
    const bool quitados = Flag("pLctoFisRetido");
    const int imposto = Integer("pImposto");
    const String listaPessoa = Trim(Param("pCodigoPessoa"));
    String sql, pessoas;
    for (const Lado* lado : {&kEntradas, &kSaidas}) {
      if (Integer(lado->Parametro) != 1) continue;
      // A malformed list is refused here, before any SQL, naming the column.
      const String filtroPessoa =
          Nutilinclusao::FilterInterval(lado->Pessoa, listaPessoa, Nutilinclusao::tiExato, true, ftInteger);
      const String onde = String(" from ") + lado->De +
                          " where R.CODIGOEMPRESA = :pCodigoEmpresa and R.CODIGOESTAB = :pCodigoEstab and "
                          "R.DATALCTOFIS between :pDataInicial and :pDataFinal" +
                          filtroPessoa;
      for (const auto& i : kImpostos) {
        if (imposto != 0 && imposto != i.Tipo) continue;
        const String sufixo = i.Sufixo;
        String extras;
        if (lado->Entrada)
          extras = CodigoEntrada("CODIGOIMPOSTO", i.Tipo) + ", " + CodigoEntrada("VARIACAOIMPOSTO", i.Tipo) +
                   ", R.DATALCTOFIS, R.BASECALCULO" + sufixo + " as BASECALCULO, R.ALIQ" + sufixo + " as ALIQ";
        else
          extras = CodigoTipo("CODIGOIMPOSTO", i.Tipo) + ", " + CodigoTipo("VARIACAOIMPOSTO", i.Tipo) +
                   ", R.DATALCTOFIS, " + (i.Tipo == 23 ? "R.BASECALCULOISSQN" : "cast(null as double precision)") +
                   " as BASECALCULO, cast(null as double precision) as ALIQ";
        sql += String(sql.empty() ? "" : " union all ") + "select " + lado->Colunas + ", R." + i.Coluna +
               " as VALOR, " + IntToStr(i.Tipo) + " as TIPOIMPOSTO, " + extras +
               ", (select P.INSCRFEDERAL from PESSOA P where P.CODIGOPESSOA = " + lado->Pessoa + ") as INSCRFEDERAL" +
               onde + " and R." + i.Coluna + " > 0 and " + (quitados ? "" : "not ") + Format(lado->Quitado, {i.Tipo});
      }
      pessoas += String(pessoas.empty() ? "" : " union ") + "select " + lado->Colunas + onde;
    }
    if (sql.empty()) return;
    const Variant valores =
        VarArrayOf({Integer("pCodigoEmpresa"), Integer("pCodigoEstab"), Date("pDataInicial"), Date("pDataFinal")});
    LoadQuery("cdsDados", "select * from (" + sql + ") D order by DATA, CHAVELCTOFIS, TIPOIMPOSTO", valores);
    LoadQuery("cdsPessoa",
              "select P.CODIGOPESSOA, P.NOMEPESSOA, P.SIGLAESTADO, P.INSCRFEDERAL from PESSOA P where P.CODIGOPESSOA "
              "in (select D.CODIGOPESSOA from (" +
                  pessoas + ") D)",
              valores);
  }
};

TComponent* Criar(TComponent* owner) { return new TnFisDPListarImpostoRetido(owner); }
const bool kRegistrado = (Nutilform::RegisterModule("TnFisDPListarImpostoRetido", Criar), true);

}  // namespace
