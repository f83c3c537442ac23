// The trade-note list: per company of the main data set, the instalments of the customers or suppliers still
// open at the end of the period (or only those due before a base date), grouped by party or by due day, with
// totals per group, per establishment and for the period; a detail mode adds each party's city and telephone and
// an observation line per instalment. The instalments come from the module TnFisDPGerarSaldoPessoa.
#pragma once

#include <memory>

#include "reports/listings/common/Listing.h"

class TnDMPowerParam;
class TnDMClientDataSet;

class TTradeNoteList : public listings::TListing {
 public:
  explicit TTradeNoteList(TnrwReport* rep);
  ~TTradeNoteList() override;
  static String Versao() { return "[versao: 1.1.6.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 protected:
  void ReleaseRun() override;

 private:
  struct TRecTotalParcela {
    double ValorParcela = 0, ValorPgto = 0, ValorDesconto = 0, Saldo = 0;
  };

  void LerParametros();
  void MontarDetalhe();
  bool ImprimirEmpresa();
  void ImprimirParcela(const Variant& quebra);
  void ImprimirTotal(const String& titulo, const TRecTotalParcela& t, bool linhaEmBranco);
  void LinhaGrupo(const String& texto);
  Variant ValorQuebra() const;

  TnDMPowerParam* ADM = nullptr;
  TnDMClientDataSet* FDMMunic = nullptr;
  TnClientDataSet* cdsAux = nullptr;
  std::unique_ptr<TnClientDataSet> cdsDetalhe, curFilial, curPessoa;
  TRecTotalParcela FTotalFilial, FTotalQuebra, FTotalPeriodo;
  Variant FOldValorQuebra;
  int FOldCodigoEstab = -1, FTipoPendencia = 0, FOrdem = 0, FQuebra = 0, FTipoMovimento = 0;
  TDateTime FDataBase, FDataInicial, FDataFinal;
  String FDescrPessoa, FDescrFilial;
  bool FMultiplaSelecaoFilial = false, FDetalharParcela = false;
};
