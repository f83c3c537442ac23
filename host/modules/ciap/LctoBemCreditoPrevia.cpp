// "TnFisDPLctoBemCreditoPrevia": the ICMS credit on fixed assets that an establishment would appropriate in each
// sub-period of a range ("pPeriodoApuracao", a period kind, monthly by default), before anything is recorded. Per
// sub-period, a summary row (no asset key) with the exits and the exempt exits the credit factor weighs
// (CiapRule::SaidasDoFator: exports with the taxed exits, cancelled documents in neither) and the factor, then a row
// per asset in appropriation: entered by the sub-period's end, not gone by then, and within its rule's term counted
// from its entry month. An asset's fixed share (Fixo) is its credit (in reais, see CiapRule::CreditoEmReais) times the
// rule's fraction (Fator); the credit is the share times the factor and the rest is not credited. The summary adds up
// the assets whose credit is taken: components (IDENTIFICACAOMERCADORIA 2) only when the establishment's CIAP
// option credits them. Numeric columns carry the display formats the preview prints with.
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/CiapRule.h"
#include "host/fiscal/Nutilciap_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

class TnFisDPLctoBemCreditoPrevia : public TnDMPowerParam {
 public:
  explicit TnFisDPLctoBemCreditoPrevia(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareParam("pPeriodoApuracao", ParamKind::Text);
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Integer);
    DeclareResult("nClientDataSet", {{"ChaveLctoBem", ftInteger},
                                     {"DescrBem", ftString, 100},
                                     {"DataInicial", ftDate},
                                     {"DataFinal", ftDate},
                                     {"ValorTotalVendas", ftFloat},
                                     {"ValorTotalIsentas", ftFloat},
                                     {"FatorCalculo", ftFloat},
                                     {"ValorCredito", ftFloat},
                                     {"ValorNCredito", ftFloat},
                                     {"Fixo", ftFloat},
                                     {"Fator", ftFloat},
                                     {"IdentificacaoMercadoria", ftInteger}});
  }

 protected:
  void Calcular() override {
    TnClientDataSet* ds = Result("nClientDataSet");
    Formatar(ds);
    const int empresa = Integer("pCodigoEmpresa"), estab = Integer("pCodigoEstab");
    const TDateTime inicio = Date("pDataInicial"), fim = Date("pDataFinal");
    if (inicio.Value == 0 || fim.Value == 0) return;
    TnUtilCIAP* ciap = Nutilciap_u::ControleCIAP();
    ciap->SetCodigoEmpresa(empresa);
    ciap->SetCodigoEstab(estab);
    ciap->SetDataReferencia(inicio);
    const bool componentes = ciap->EhOptanteCIAP() && ciap->GeraCredCiapComp();

    std::unique_ptr<TnClientDataSet> bens(Nutildb::ExecutarSQL(
        "select CHAVELCTOBEM, DESCRBEM, DATALCTOFIS, DATAVENDA, VALORCREDITOICMS, VALORCREDITOICMSIND, CODIGOMOEDA, "
        "REGRACALCULO, IDENTIFICACAOMERCADORIA from LCTOBEM where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = "
        ":pCodigoEstab and DATALCTOFIS <= :pDataFinal and (DATAVENDA is null or DATAVENDA > :pDataInicial) order by "
        "CHAVELCTOBEM",
        VarArrayOf({empresa, estab, fim, inicio})));
    std::unique_ptr<TnClientDataSet> periodos(
        Xorbfuncoes_u::GerarDataPeriodo(inicio, fim, StrToIntDef(Trim(Param("pPeriodoApuracao")), 3)));
    CiapRule::CreditoEmReais emReais;
    TField* chave = bens->FieldByName("CHAVELCTOBEM");
    TField* entrada = bens->FieldByName("DATALCTOFIS");
    TField* venda = bens->FieldByName("DATAVENDA");
    TField* regra = bens->FieldByName("REGRACALCULO");
    TField* ident = bens->FieldByName("IDENTIFICACAOMERCADORIA");
    TField* moeda = bens->FieldByName("CODIGOMOEDA");
    for (periodos->First(); !periodos->Eof(); periodos->Next()) {
      const TDateTime de = periodos->FieldByName("DataInicial")->AsDateTime();
      const TDateTime ate = periodos->FieldByName("DataFinal")->AsDateTime();
      int resumo = -1;  // the summary row, made with the sub-period's first asset
      double vendas = 0, isentas = 0, fator = 0, credito = 0, naoCreditado = 0, fixo = 0;
      for (bens->First(); !bens->Eof(); bens->Next()) {
        const int meses = CiapRule::Instalments(regra->AsInteger());
        const int parcela = Xorbfuncoes_u::MonthsBetween(entrada->AsDateTime(), ate);
        if (entrada->AsDateTime() > ate || (!venda->IsNull() && venda->AsDateTime() <= ate) || parcela > meses)
          continue;
        if (resumo < 0) {
          const CiapRule::Saidas saidas = CiapRule::SaidasDoFator(empresa, estab, de, ate);
          vendas = saidas.Total;
          isentas = saidas.Isentas;
          fator = CiapRule::Fator(saidas);
          ds->Append();
          ds->Post();
          resumo = ds->RecNo();
        }
        const double emReal = emReais(bens->FieldByName("VALORCREDITOICMS")->AsFloat(), !moeda->IsNull(),
                                      moeda->AsInteger(), bens->FieldByName("VALORCREDITOICMSIND")->AsFloat(), ate);
        const double parte = Nutil::RoundValor(emReal / meses, 2);
        const double valor = Nutil::RoundValor(parte * fator, 2);
        ds->Append();
        ds->FieldByName("ChaveLctoBem")->SetAsInteger(chave->AsInteger());
        ds->FieldByName("DescrBem")->SetAsString(bens->FieldByName("DESCRBEM")->AsString());
        ds->FieldByName("DataInicial")->SetAsDateTime(de);
        ds->FieldByName("DataFinal")->SetAsDateTime(ate);
        ds->FieldByName("FatorCalculo")->SetAsFloat(fator);
        ds->FieldByName("ValorCredito")->SetAsFloat(valor);
        ds->FieldByName("ValorNCredito")->SetAsFloat(Nutil::RoundValor(parte - valor, 2));
        ds->FieldByName("Fixo")->SetAsFloat(parte);
        ds->FieldByName("Fator")->SetAsFloat(1.0 / meses);
        if (!ident->IsNull()) ds->FieldByName("IdentificacaoMercadoria")->SetAsInteger(ident->AsInteger());
        ds->Post();
        if (ident->AsInteger() == 2 && !componentes) continue;
        credito += valor;
        naoCreditado += parte - valor;
        fixo += parte;
      }
      if (resumo < 0) continue;
      ds->SetRecNo(resumo);
      ds->Edit();
      ds->FieldByName("DataInicial")->SetAsDateTime(de);
      ds->FieldByName("DataFinal")->SetAsDateTime(ate);
      ds->FieldByName("ValorTotalVendas")->SetAsFloat(vendas);
      ds->FieldByName("ValorTotalIsentas")->SetAsFloat(isentas);
      ds->FieldByName("FatorCalculo")->SetAsFloat(fator);
      ds->FieldByName("ValorCredito")->SetAsFloat(Nutil::RoundValor(credito, 2));
      ds->FieldByName("ValorNCredito")->SetAsFloat(Nutil::RoundValor(naoCreditado, 2));
      ds->FieldByName("Fixo")->SetAsFloat(Nutil::RoundValor(fixo, 2));
      ds->Post();
      ds->Last();
    }
  }

 private:
  // The report prints each figure with its column's format (a result freed by the report comes back without).
  static void Formatar(TnClientDataSet* ds) {
    for (const char* f : {"ChaveLctoBem", "IdentificacaoMercadoria"}) ds->FieldByName(f)->SetDisplayFormat("0");
    for (const char* f : {"ValorTotalVendas", "ValorTotalIsentas", "ValorCredito", "ValorNCredito", "Fixo"})
      ds->FieldByName(f)->SetDisplayFormat("#,##0.00");
    for (const char* f : {"FatorCalculo", "Fator"}) ds->FieldByName(f)->SetDisplayFormat("#,##0.00000000");
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPLctoBemCreditoPrevia(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPLctoBemCreditoPrevia", Create), true);

}  // namespace
