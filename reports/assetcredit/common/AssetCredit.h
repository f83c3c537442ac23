// What the CIAP reports share: the texts of a rule, of a month and of an establishment's line, the amount and
// factor formats, the totals per appropriation term and per establishment, and the report base: the listings' walk
// over the establishments with one fixed-asset credit module per run and the establishment's CIAP option.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/data/FieldMapper.h"
#include "reports/listings/common/Listing.h"

class TnDMPowerParam;

namespace assetcredit {

// The fraction a rule appropriates a month, "1/60" for 1 to "1/30" for 7; another rule gives `outra`.
String TextoRegra(int regra, const String& outra = "");
// "1/" and the term in months.
String TextoPrazo(int meses);
// "Janeiro" to "Dezembro"; "" for another number.
String NomeMes(int mes);
// "Jan" to "Dez"; "" for another number.
String AbreviaturaMes(int mes);
// "Filial: 0001  NOME - APELIDO" (sep between the code and the name).
String LinhaFilial(int codigo, const String& nome, const String& apelido, const String& sep = "  ");
// An amount "#,##0.00" and a credit factor "#,##0.00000000".
String Valor(double v);
String Fator(double v);
// The date's text, "" for none (0).
String Data(TDateTime d);

// The columns of the fixed-asset credit module's cursor, bound by name.
struct CamposCreditos : nFieldMap {
  explicit CamposCreditos(TnClientDataSet* c);
  NFIELD(ChaveLctoBem);
  NFIELD(DescrLctoBem);
  NFIELD(NumeroNF);
  NFIELD(EspecieNF);
  NFIELD(DataEntrada);
  NFIELD(ValorCredito);
  NFIELD(TotalCredito);
  NFIELD(NrParcelaLimite);
  NFIELD(NrParcela);
  NFIELD(NrParcelaCred);
  NFIELD(NrParcelaACred);
  NFIELD(ValorCreditoNCred);
  NFIELD(ValorCreditoCred);
  NFIELD(ValorCreditoACred);
  NFIELD(ValorCreditoPeriodo);
  NFIELD(CodigoMoeda);
  NFIELD(TotalCreditoInd);
  NFIELD(ValorCreditoInd);
  NFIELD(DataVenda);
  NFIELD(IdentificacaoMercadoria);
  NFIELD(ValorTotalVendas);
  NFIELD(ValorTotalIsentas);
  NFIELD(RegraCalculo);
};

// The description lines of the CIAP checks (value `valor` of section `secao`): a blank one only while it fits, and
// the branch line, "Filial: " and the short name of the main data set's establishment, followed by a blank one.
void ImprimirLinhaEmBranco(TnrwBaseDll& report, const String& valor, int secao);
void ImprimirFilial(TnrwBaseDll& report, const String& valor, int secao);

// The asset line both fixed-asset credit checks print: description, key, document, entry, credit and the
// instalments credited and to credit with their amounts.
void EscreverBem(TnrwBaseDll& report, const CamposCreditos& c);

// Sums kept per appropriation term and per establishment, printed as a term line after the last asset of a term
// and an establishment line at the end: the caption goes to one value, the sums to the others (an empty name is a
// sum not printed).
class TotaisPorPrazo {
 public:
  struct Perfil {
    String Descricao;            // the value that takes the caption
    std::vector<String> Nomes;   // one per sum
    int SecaoPrazo, SecaoEstab;  // the sections of the two lines
    std::function<String(int)> LegendaPrazo;
    String LegendaEstab;
  };
  TotaisPorPrazo(TnrwBaseDll& report, Perfil perfil);
  // Adds to the term's sums and to the establishment's.
  void Somar(const std::vector<double>& valores);
  // The term line, then the sums of the term start again.
  void FecharPrazo(int meses);
  // The establishment line, then its sums start again.
  void FecharEstab();
  void Limpar();

 private:
  void Imprimir(const String& legenda, std::vector<double>& soma, int secao);
  TnrwBaseDll& FReport;
  Perfil FPerfil;
  std::vector<double> FPrazo, FEstab;
};

// Base of the CIAP reports that run the fixed-asset credit module.
class TAssetCreditReport : public listings::TListing {
 public:
  explicit TAssetCreditReport(TnrwReport* rep);
  ~TAssetCreditReport() override;

 protected:
  // Runs "TnFisDPGerarLctoBemCretidoTotal" for the current establishment and period (one module for the run,
  // started again each time) and gives its cursor, indexed by the asset key. chave: Unassigned for every asset,
  // an integer or a list text.
  TnClientDataSet* CarregarCreditos(TDateTime inicio, TDateTime fim, const Variant& chave = Variant(), int periodo = 0);
  // The order of "pOrdenar": 1 by key, 2 by entry date, 3 by description, each within its term; other values keep
  // the module's.
  static void Ordenar(TnClientDataSet* cursor, int ordem);
  // The current establishment's CIAP option at the date: whether it takes CIAP credit (EhOptanteCIAP) and credits
  // its components (GeraCredCiapComp).
  struct OpcaoCIAP {
    bool Optante = false, Componentes = false;
  };
  OpcaoCIAP Opcao(TDateTime data) const;
  void ReleaseRun() override;

 private:
  std::unique_ptr<TComponent> FModulo;
};

}  // namespace assetcredit
