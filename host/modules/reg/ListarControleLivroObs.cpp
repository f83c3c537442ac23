// "TnGemDPListarControleLivroObs": the observations a book prints at the end of a period, the
// CONTROLELIVROOBS rows of the book type that overlap the period.
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"

namespace {

class TnGemDPListarControleLivroObs : public TnDMPowerParam {
 public:
  explicit TnGemDPListarControleLivroObs(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pTipoLivro", ParamKind::Integer);
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Integer);
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareResult("nClientDataSet", {{"Texto", ftString, 2000}});
  }

 protected:
  // Company and establishment narrow the list only when given (one book passes the dates alone).
  void Calcular() override {
    String sql = "select TEXTO from CONTROLELIVROOBS where 1 = 1";
    std::vector<Variant> values;
    auto add = [&](const char* param, const char* condition, const Variant& v) {
      if (!HasValue(param)) return;
      sql += condition;
      values.push_back(v);
    };
    add("pTipoLivro", " and TIPOLIVRO = :pTipoLivro", Integer("pTipoLivro"));
    add("pCodigoEmpresa", " and CODIGOEMPRESA = :pCodigoEmpresa", Integer("pCodigoEmpresa"));
    add("pCodigoEstab", " and CODIGOESTAB = :pCodigoEstab", Integer("pCodigoEstab"));
    add("pDataFinal", " and DATAINICIAL <= :pDataFinal", Date("pDataFinal"));
    add("pDataInicial", " and DATAFINAL >= :pDataInicial", Date("pDataInicial"));
    sql += " order by CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, DATAINICIAL, SEQ";
    LoadQuery("nClientDataSet", sql, values.empty() ? Null : VarArrayOf(values));
  }
};

TComponent* Create(TComponent* owner) { return new TnGemDPListarControleLivroObs(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnGemDPListarControleLivroObs", Create), true);

}  // namespace
