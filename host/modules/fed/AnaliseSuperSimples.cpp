// The Simples Nacional payroll analysis and the CPP part of the DAS, both read from stored tables and handed out as
// data-set handles in output parameters (the results stay the module's until it is freed).
// "TnFpaDPAnaliseSuperSimples": the payroll figures of FOLHAFUNCIONARIO by establishment and month ("pRefer"), and
// the establishments of the selection with their company's name ("pRefer2"). "TnFisDPCalculaDAS": the CPP line
// (operation 5) of the sheet "DAS" of the Simples Nacional totals (TOTALFEDERAL 33) by establishment and month
// ("pReferCDS"); it calculates nothing: the DAS is what the user stored.
// The regime parameter: 1, only the months in which the company is under the Simples Nacional (an option of
// OPCAOSSIMPLESFEDERAL that applies in force on some day of the month); 2, every month.
#include <map>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/fiscal/Nutilsimplesfederal_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"

namespace {

constexpr int kSomenteSimples = 1, kTodos = 2;

String Filtro(const String& coluna, const String& lista) {
  return Nutilinclusao::FilterInterval(coluna, Trim(lista), Nutilinclusao::tiExato, true, static_cast<int>(ftInteger));
}

int Regime(int valor, const String& nome) {
  if (valor != kSomenteSimples && valor != kTodos) throw Exception("Parâmetro " + nome + ": regime inválido (1 ou 2)");
  return valor;
}

// Drops the rows of months in which the row's company is not under the Simples Nacional.
void ManterMesesDoSimples(TnClientDataSet* ds, const String& colunaData) {
  TField* empresa = ds->FieldByName("CodigoEmpresa");
  TField* data = ds->FieldByName(colunaData);
  std::map<std::pair<int, double>, bool> vigora;
  TnUtilSSimplesFederal opcao;
  for (ds->First(); !ds->Eof();) {
    const TDateTime mes = StartOfTheMonth(data->AsDateTime());
    const auto chave = std::make_pair(empresa->AsInteger(), mes.Value);
    auto it = vigora.find(chave);
    if (it == vigora.end()) {
      opcao.SetCodigoEmpresa(chave.first);
      opcao.SetDataInicial(mes);
      opcao.SetDataFinal(DateOf(EndOfTheMonth(mes)));
      it = vigora.emplace(chave, opcao.PegarDataOpcaoFinal() != TDateTime()).first;
    }
    if (it->second)
      ds->Next();
    else
      ds->Delete();
  }
  ds->First();
}

class TnFpaDPAnaliseSuperSimples : public TnDMPowerParam {
 public:
  explicit TnFpaDPAnaliseSuperSimples(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("CompetInicial", ParamKind::Date);
    DeclareParam("CompetFinal", ParamKind::Date);
    DeclareParam("CodigoGrupoProc");
    DeclareParam("CodigoEmpresa");
    DeclareParam("CodigoEstab");
    DeclareParam("pRegimeSSimplesExterno", ParamKind::Integer, "1");
    DeclareParam("Ordenacao", ParamKind::Text, "1");
    DeclareParam("pRefer", ParamKind::Integer, "0");
    DeclareParam("pRefer2", ParamKind::Integer, "0");
    DeclareResult("cdsFolha", {{"CodigoEmpresa", ftInteger},
                               {"CodigoEstab", ftInteger},
                               {"Compet", ftDate},
                               {"SalContrib", ftFloat},
                               {"ValorINSS", ftFloat},
                               {"ValorFGTS", ftFloat},
                               {"ValorFGTSMultaRescisao", ftFloat}});
    DeclareResult("cdsEstab", {{"CodigoEmpresa", ftInteger},
                               {"CodigoEstab", ftInteger},
                               {"NomeEmpresa", ftString, 100},
                               {"ApelidoEstab", ftString, 40},
                               {"DataInicioAtiv", ftDate},
                               {"DataEncerAtiv", ftDate}},
                  "CodigoEmpresa;CodigoEstab");
  }

 protected:
  void Calcular() override {
    const int regime = Regime(Integer("pRegimeSSimplesExterno", kSomenteSimples), "pRegimeSSimplesExterno");
    // The order is one of two fixed texts: the parameter never reaches the SQL.
    const String ordenacao = Trim(Param("Ordenacao"));
    String ordem;
    if (ordenacao.empty() || ordenacao == "1")
      ordem = "F.CODIGOEMPRESA, F.CODIGOESTAB, F.COMPETENCIA";
    else if (ordenacao == "2")
      ordem = "E.NOMEEMPRESA, F.CODIGOEMPRESA, S.APELIDOESTAB, F.CODIGOESTAB, F.COMPETENCIA";
    else
      throw Exception("Parâmetro Ordenacao: ordenação inválida: '" + EchoText(ordenacao) + "' (1 código, 2 nome)");

    String selecao = Filtro("S.CODIGOEMPRESA", Param("CodigoEmpresa")) + Filtro("S.CODIGOESTAB", Param("CodigoEstab"));
    const String grupos = Trim(Param("CodigoGrupoProc"));
    if (!grupos.empty())
      selecao += " and exists (select 1 from GRUPOPROCEMPRESA G where G.CODIGOEMPRESA = S.CODIGOEMPRESA" +
                 Filtro("G.CODIGOGRUPOPROC", grupos) + ")";
    const String origem =
        " from ESTAB S join EMPRESA E on E.CODIGOEMPRESA = S.CODIGOEMPRESA";

    LoadQuery("cdsFolha",
              "select F.CODIGOEMPRESA as CodigoEmpresa, F.CODIGOESTAB as CodigoEstab, F.COMPETENCIA as Compet, "
              "F.SALCONTRIB as SalContrib, F.VALORINSS as ValorINSS, F.VALORFGTS as ValorFGTS, "
              "F.VALORFGTSMULTARESCISAO as ValorFGTSMultaRescisao" +
                  origem +
                  " join FOLHAFUNCIONARIO F on F.CODIGOEMPRESA = S.CODIGOEMPRESA and F.CODIGOESTAB = S.CODIGOESTAB "
                  "where F.COMPETENCIA between :ini and :fim" +
                  selecao + " order by " + ordem,
              VarArrayOf({StartOfTheMonth(Date("CompetInicial")), DateOf(EndOfTheMonth(Date("CompetFinal")))}));
    TnClientDataSet* folha = Result("cdsFolha");
    if (regime == kSomenteSimples) ManterMesesDoSimples(folha, "Compet");

    LoadQuery("cdsEstab",
              "select S.CODIGOEMPRESA as CodigoEmpresa, S.CODIGOESTAB as CodigoEstab, E.NOMEEMPRESA as NomeEmpresa, "
              "S.APELIDOESTAB as ApelidoEstab, S.DATAINICIOATIV as DataInicioAtiv, S.DATAENCERATIV as DataEncerAtiv" +
                  origem + " where 1 = 1" + selecao + " order by S.CODIGOEMPRESA, S.CODIGOESTAB",
              Null);
    SetOutputReference("pRefer", folha);
    SetOutputReference("pRefer2", Result("cdsEstab"));
  }
};

class TnFisDPCalculaDAS : public TnDMPowerParam {
 public:
  explicit TnFisDPCalculaDAS(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pCodigoEmpresa");
    DeclareParam("pCodigoEstab");
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareParam("pRegimesSimples", ParamKind::Integer, "1");
    DeclareParam("pReferCDS", ParamKind::Integer, "0");
    DeclareResult("cdsTotalDas",
                  {{"CodigoEmpresa", ftInteger}, {"CodigoEstab", ftInteger}, {"Compet", ftDate}, {"VALORTOTAL", ftFloat}},
                  "CodigoEmpresa;CodigoEstab;Compet");
  }

 protected:
  void Calcular() override {
    const int regime = Regime(Integer("pRegimesSimples", kSomenteSimples), "pRegimesSimples");
    LoadQuery("cdsTotalDas",
              "select T.CODIGOEMPRESA as CodigoEmpresa, T.CODIGOESTAB as CodigoEstab, T.DATATOTAL as Compet, "
              "sum(T.VALOR1) as VALORTOTAL from TOTALFEDERAL T where T.TIPOIMPOSTO = 33 and T.FICHA = 'DAS' and "
              "T.CODIGOOPERACAOFIS = 5 and T.DATATOTAL between :ini and :fim" +
                  Filtro("T.CODIGOEMPRESA", Param("pCodigoEmpresa")) + Filtro("T.CODIGOESTAB", Param("pCodigoEstab")) +
                  " group by T.CODIGOEMPRESA, T.CODIGOESTAB, T.DATATOTAL order by T.CODIGOEMPRESA, T.CODIGOESTAB, "
                  "T.DATATOTAL",
              VarArrayOf({StartOfTheMonth(Date("pDataInicial")), DateOf(EndOfTheMonth(Date("pDataFinal")))}));
    TnClientDataSet* das = Result("cdsTotalDas");
    if (regime == kSomenteSimples) ManterMesesDoSimples(das, "Compet");
    SetOutputReference("pReferCDS", das);
  }
};

TComponent* CriarAnalise(TComponent* owner) { return new TnFpaDPAnaliseSuperSimples(owner); }
TComponent* CriarDas(TComponent* owner) { return new TnFisDPCalculaDAS(owner); }
const bool kAnalise = (Nutilform::RegisterModule("TnFpaDPAnaliseSuperSimples", CriarAnalise), true);
const bool kDas = (Nutilform::RegisterModule("TnFisDPCalculaDAS", CriarDas), true);

}  // namespace
