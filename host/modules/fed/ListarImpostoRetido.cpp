// "TnFisDPListarImpostoRetido": the taxes withheld on an establishment's documents of a range, one row per document
// and tax (20 IRRF, 23 ISS, 24 PIS, 25 COFINS, 26 CSLL), with the documents' parties. The entries ("pEntrada") are
// the services taken with withholding (LCTOFISENTRETIDO), a tax settled once a federal debit assesses it; the exits
// ("pSaida") the withholdings of customers (LCTOFISSAIRETIDO), a tax settled once a payment or credit is recorded
// for it. "pLctoFisRetido" "0" lists what is not settled yet, "1" what is; "pImposto" other than 0 one tax only.
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"

namespace {

struct Lado {
  const char* Parametro;
  const char* De;       // the document's withholdings R and whatever gives its columns
  const char* Colunas;  // CODIGOPESSOA ... DATA, in the result's order
  const char* Quitado;  // the condition that the tax %d of R is settled
};

const Lado kEntradas{
    "pEntrada", "LCTOFISENTRETIDO R",
    "R.CODIGOPESSOA, R.CHAVELCTOFISENTRETIDO as CHAVELCTOFIS, R.NUMERONF, R.ESPECIENF, R.SERIENF, R.VALORCONTABIL, "
    "R.DATALCTOFIS as DATA",
    "exists (select 1 from LCTOFISENTRETIDODEBITOFED V where V.CODIGOEMPRESA = R.CODIGOEMPRESA and "
    "V.CHAVELCTOFISENTRETIDO = R.CHAVELCTOFISENTRETIDO and V.TIPOIMPOSTO = %d)"};
const Lado kSaidas{
    "pSaida",
    "LCTOFISSAIRETIDO R join LCTOFISSAI L on L.CODIGOEMPRESA = R.CODIGOEMPRESA and L.CHAVELCTOFISSAI = "
    "R.CHAVELCTOFISSAI",
    "L.CODIGOPESSOA, R.CHAVELCTOFISSAI as CHAVELCTOFIS, L.NUMERONF, L.ESPECIENF, L.SERIENF, L.VALORCONTABIL, "
    "R.DATALCTOFIS as DATA",
    "exists (select 1 from LCTOFISSAIRETIDOPAGAMENTO V where V.CODIGOEMPRESA = R.CODIGOEMPRESA and "
    "V.CHAVELCTOFISSAI = R.CHAVELCTOFISSAI and V.TIPOIMPOSTO = %d)"};

const struct {
  int Tipo;
  const char* Coluna;
} kImpostos[] = {{20, "VALORIRRF"}, {23, "VALORISSQN"}, {24, "VALORPIS"}, {25, "VALORCOFINS"}, {26, "VALORCSLL"}};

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
                               {"TIPOIMPOSTO", ftInteger}});
    DeclareResult("cdsPessoa", {{"CODIGOPESSOA", ftInteger}, {"NOMEPESSOA", ftString, 100}}, "CODIGOPESSOA");
  }

 protected:
  void Calcular() override {
    const bool quitados = Flag("pLctoFisRetido");
    const int imposto = Integer("pImposto");
    String sql, pessoas;
    for (const Lado* lado : {&kEntradas, &kSaidas}) {
      if (Integer(lado->Parametro) != 1) continue;
      const String onde = String(" from ") + lado->De +
                          " where R.CODIGOEMPRESA = :pCodigoEmpresa and R.CODIGOESTAB = :pCodigoEstab and "
                          "R.DATALCTOFIS between :pDataInicial and :pDataFinal";
      for (const auto& i : kImpostos) {
        if (imposto != 0 && imposto != i.Tipo) continue;
        sql += String(sql.empty() ? "" : " union all ") + "select " + lado->Colunas + ", R." + i.Coluna +
               " as VALOR, " + IntToStr(i.Tipo) + " as TIPOIMPOSTO" + onde + " and R." + i.Coluna + " > 0 and " +
               (quitados ? "" : "not ") + Format(lado->Quitado, {i.Tipo});
      }
      pessoas += String(pessoas.empty() ? "" : " union ") + "select " + lado->Colunas + onde;
    }
    if (sql.empty()) return;
    const Variant valores =
        VarArrayOf({Integer("pCodigoEmpresa"), Integer("pCodigoEstab"), Date("pDataInicial"), Date("pDataFinal")});
    LoadQuery("cdsDados", "select * from (" + sql + ") D order by DATA, CHAVELCTOFIS, TIPOIMPOSTO", valores);
    LoadQuery("cdsPessoa",
              "select P.CODIGOPESSOA, P.NOMEPESSOA from PESSOA P where P.CODIGOPESSOA in (select D.CODIGOPESSOA "
              "from (" +
                  pessoas + ") D)",
              valores);
  }
};

TComponent* Criar(TComponent* owner) { return new TnFisDPListarImpostoRetido(owner); }
const bool kRegistrado = (Nutilform::RegisterModule("TnFisDPListarImpostoRetido", Criar), true);

}  // namespace
