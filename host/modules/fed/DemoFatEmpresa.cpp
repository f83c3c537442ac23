// "TnFisDPDemoFatEmpresaSSimplesFederal": the Simples Nacional billing of a year by annex, a row per company of the
// list "pCodigoEmpresa" (all when empty) with a stored sheet "ANEXOS" of the year (TOTALFEDERAL tax kind 33, the
// operation the annex 1 to 5, VALOR1 the revenue), followed by a row per state of its establishments. The company
// row holds the company's limits of the year (LIMITESIMPLESNACIONAL) and whether its total exceeds the internal
// one; a state row holds the state sublimit as both limits and whether the state's total exceeds it. Without
// limits of the year nothing is exceeded. The company's type (1 ME, 2 EPP) is that of its Simples Nacional option
// in force at the end of the year. The two parameters are texts as the panel gave them: the year a date, the list
// validated by the host's list filter, each refused naming the parameter.
#include <map>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/MainData.h"
#include "host/rtl/DateUtils.h"

namespace {

const char* const kSoma =
    "from TOTALFEDERAL T join ESTAB S on S.CODIGOEMPRESA = T.CODIGOEMPRESA and S.CODIGOESTAB = T.CODIGOESTAB where "
    "T.TIPOIMPOSTO = 33 and T.FICHA = 'ANEXOS' and T.DATATOTAL between :pInicio and :pFim";

class TnFisDPDemoFatEmpresaSSimplesFederal : public TnDMPowerParam {
 public:
  explicit TnFisDPDemoFatEmpresaSSimplesFederal(TComponent* owner) : TnDMPowerParam(owner) {
    SetName("TnFisDPDemoFatEmpresaSSimplesFederal");
    DeclareParam("pAnoBase", ParamKind::Text);
    DeclareParam("pCodigoEmpresa", ParamKind::Text);
    DeclareResult("nClientDataSet", {{"CodigoEmpresa", ftInteger},
                                     {"CodigoEmpresaDisplay", ftInteger},
                                     {"NomeEmpresa", ftString, 100},
                                     {"MeEpp", ftInteger},
                                     {"SiglaEstado", ftString, 2},
                                     {"AnexoI", ftFloat},
                                     {"AnexoII", ftFloat},
                                     {"AnexoIII", ftFloat},
                                     {"AnexoIV", ftFloat},
                                     {"AnexoV", ftFloat},
                                     {"TotalFaturado", ftFloat},
                                     {"LimiteInterno", ftFloat},
                                     {"LimiteExterno", ftFloat},
                                     {"LimiteFed", ftInteger},
                                     {"LimiteEst", ftInteger}});
  }

 protected:
  void Calcular() override {
    const String texto = Trim(Param("pAnoBase"));
    TDateTime base;
    if (!TryStrToDate(texto, base))
      throw Exception("Parâmetro pAnoBase: '" + EchoText(texto) + "' não é uma data válida");
    const TDateTime inicio = StartOfTheYear(base), fim = DateOf(EndOfTheYear(base));
    const String lista = RangeCondition("T.CODIGOEMPRESA", Param("pCodigoEmpresa"), "pCodigoEmpresa");

    double interno = 0, externo = 0, sublimite = 0;
    std::unique_ptr<TnClientDataSet> limites(Nutildb::ExecutarSQL(
        "select LIMITEINTERNO, LIMITEEXTERNO, SUBLIMITEESTADUAL from LIMITESIMPLESNACIONAL where ANO = :pAno",
        VarArrayOf({YearOf(base)})));
    const bool temLimites = !limites->IsEmpty();
    if (temLimites) {
      interno = limites->Fields(0)->AsFloat();
      externo = limites->Fields(1)->AsFloat();
      sublimite = limites->Fields(2)->AsFloat();
    }

    // Per company and state (the company's own first: its head office's state), the revenue by annex.
    std::unique_ptr<TnClientDataSet> somas(Nutildb::ExecutarSQL(
        String("select T.CODIGOEMPRESA, S.SIGLAESTADO, T.CODIGOOPERACAOFIS, sum(T.VALOR1) as VALOR ") + kSoma +
            " and " + lista +
            " group by T.CODIGOEMPRESA, S.SIGLAESTADO, T.CODIGOOPERACAOFIS order by T.CODIGOEMPRESA, "
            "S.SIGLAESTADO",
        VarArrayOf({inicio, fim})));
    struct Linha {
      double Anexos[5] = {0, 0, 0, 0, 0};
      double Total() const { return Anexos[0] + Anexos[1] + Anexos[2] + Anexos[3] + Anexos[4]; }
    };
    std::map<int, std::map<String, Linha>> porEmpresa;
    for (somas->First(); !somas->Eof(); somas->Next()) {
      const int anexo = somas->Fields(2)->AsInteger();
      if (anexo < 1 || anexo > 5) continue;
      porEmpresa[somas->Fields(0)->AsInteger()][somas->Fields(1)->AsString()].Anexos[anexo - 1] +=
          somas->Fields(3)->AsFloat();
    }

    TnClientDataSet* ds = Result("nClientDataSet");
    for (const auto& [empresa, estados] : porEmpresa) {
      std::unique_ptr<TnClientDataSet> dados(Nutildb::ExecutarSQL(
          "select M.NOMEEMPRESA, (select min(E.SIGLAESTADO) from ESTAB E where E.CODIGOEMPRESA = M.CODIGOEMPRESA and "
          "E.CODIGOESTAB = (select min(X.CODIGOESTAB) from ESTAB X where X.CODIGOEMPRESA = M.CODIGOEMPRESA)) as UF, "
          "(select O.TIPOEMPRESA from OPCAOSSIMPLESFEDERAL O where O.CODIGOEMPRESA = M.CODIGOEMPRESA and "
          "O.DATASSIMPLESFEDERAL = (select max(Y.DATASSIMPLESFEDERAL) from OPCAOSSIMPLESFEDERAL Y where "
          "Y.CODIGOEMPRESA = M.CODIGOEMPRESA and Y.DATASSIMPLESFEDERAL <= :pFim)) as TIPO from EMPRESA M where "
          "M.CODIGOEMPRESA = :pEmpresa",
          VarArrayOf({fim, empresa})));
      Linha soma;
      for (const auto& [uf, l] : estados)
        for (int i = 0; i < 5; ++i) soma.Anexos[i] += l.Anexos[i];
      auto linha = [&](const Linha& l, const Variant& display, const String& nome, const Variant& tipo,
                       const String& uf, double limInt, double limExt, const Variant& fed, const Variant& est) {
        ds->AppendRecord({empresa, display, nome, tipo, uf, l.Anexos[0], l.Anexos[1], l.Anexos[2], l.Anexos[3],
                          l.Anexos[4], l.Total(), limInt, limExt, fed, est});
      };
      linha(soma, empresa, dados->Fields(0)->AsString(), dados->Fields(2)->AsVariant(), dados->Fields(1)->AsString(),
            interno, externo, temLimites && soma.Total() > interno ? 1 : 0, Variant(Null));
      for (const auto& [uf, l] : estados) {
        std::unique_ptr<TnClientDataSet> estado(
            Nutildb::ExecutarSQL("select NOMEESTADO from ESTADO where SIGLAESTADO = :pUF", VarArrayOf({uf})));
        linha(l, Variant(Null), estado->IsEmpty() ? uf : estado->Fields(0)->AsString(), Variant(Null), uf, sublimite,
              sublimite, Variant(Null), temLimites && l.Total() > sublimite ? 1 : 0);
      }
    }
  }
};

TComponent* Criar(TComponent* owner) { return new TnFisDPDemoFatEmpresaSSimplesFederal(owner); }

const bool kRegistrado = (Nutilform::RegisterModule("TnFisDPDemoFatEmpresaSSimplesFederal", Criar), true);

}  // namespace
