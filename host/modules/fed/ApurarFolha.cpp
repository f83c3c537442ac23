// "TnFisDPApurarNumeroFuncionario" and "TnFisDPApurarSalarioFuncionario": per month of the range, the rule
// ("FpaQtdFunAtu", "FpaQtdFunAtu+FpaQtdDirAtu", or the one the ISSQN option gives) evaluated over the payroll
// totals of that month (FOLHAFUNCIONARIO, its columns the rule's variables), summed over the establishments
// asked, and appended as a row to the caller's table whose handle arrives in "pCdsTotalRef". The two classes
// differ only in what their callers give as the rule. Each target column that exists is filled: CodigoEmpresa,
// CodigoEstab (the one asked, 0 for the whole company), CodigoOperacaoFis, DataTotal (the month's first day), Seq,
// ValorTotal, ValorTexto.
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Handles.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/fiscal/RegraBaseCalculo.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"

namespace {

class TnFisDPApurarFolha : public TnDMPowerParam {
 public:
  explicit TnFisDPApurarFolha(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Text);
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareParam("pRegra", ParamKind::Text);
    DeclareParam("pCodigoOperacaoFis", ParamKind::Text, "1");
    DeclareParam("pCdsTotalRef", ParamKind::Integer, "0");
  }

 protected:
  void Calcular() override {
    TnClientDataSet* alvo = Handles::ResolveOrRaise(Integer("pCdsTotalRef"));
    const regra::Formula formula(Param("pRegra"));
    const String estab = Trim(Param("pCodigoEstab"));
    const String sql =
        "select * from FOLHAFUNCIONARIO where CODIGOEMPRESA = :pCodigoEmpresa and COMPETENCIA between :pDataInicial "
        "and :pDataFinal" +
        Nutilinclusao::FilterInterval("CODIGOESTAB", estab, Nutilinclusao::tiExato, true, static_cast<int>(ftInteger)) +
        " order by COMPETENCIA, CODIGOESTAB";
    std::unique_ptr<TnClientDataSet> folha(Nutildb::ExecutarSQL(
        sql, VarArrayOf({Integer("pCodigoEmpresa"), StartOfTheMonth(Date("pDataInicial")), Date("pDataFinal")})));
    regra::Formula::Fontes fontes;
    fontes.Variavel = [&](const String& nome) {
      TField* f = folha->FindField(nome);
      if (!f) throw Exception("Variável desconhecida na fórmula: " + nome);
      return f->IsNull() ? 0.0 : f->AsFloat();
    };
    TField* competencia = folha->FieldByName("COMPETENCIA");
    const double operacao = StrToFloatDef(Trim(Param("pCodigoOperacaoFis")), 1);
    const int codigoEstab = estab.empty() ? 0 : StrToIntDef(estab, 0);
    int seq = 0;
    for (folha->First(); !folha->Eof();) {
      const TDateTime mes = StartOfTheMonth(competencia->AsDateTime());
      double valor = 0;
      for (; !folha->Eof() && StartOfTheMonth(competencia->AsDateTime()) == mes; folha->Next())
        valor += formula.Avaliar(fontes);
      alvo->Append();
      Escrever(alvo, "CodigoEmpresa", Variant(Integer("pCodigoEmpresa")));
      Escrever(alvo, "CodigoEstab", Variant(codigoEstab));
      Escrever(alvo, "CodigoOperacaoFis", Variant(operacao));
      Escrever(alvo, "DataTotal", Variant(mes));
      Escrever(alvo, "Seq", Variant(++seq));
      Escrever(alvo, "ValorTotal", Variant(valor));
      Escrever(alvo, "ValorTexto", Variant(FloatToStr(valor)));
      alvo->Post();
    }
  }

 private:
  static void Escrever(TnClientDataSet* ds, const char* coluna, const Variant& v) {
    if (TField* f = ds->FindField(coluna)) f->SetAsVariant(v);
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPApurarFolha(owner); }
const bool kNumero = (Nutilform::RegisterModule("TnFisDPApurarNumeroFuncionario", Create), true);
const bool kSalario = (Nutilform::RegisterModule("TnFisDPApurarSalarioFuncionario", Create), true);

}  // namespace
