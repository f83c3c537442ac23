// The CIAP control sheet of model D: a sheet per asset from the main data set (one row per asset and appropriated
// month, the rows of an asset together in date order), with the establishment's state registration, the wrapped
// description, the sale or loss data and the matrix of its monthly appropriations, a line per month of the
// appropriation year and three columns (month, factor, credit) per year.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnClientDataSetMem;
class TStringList;

class TAssetCreditCardModelD : public TnrwBaseDll {
 public:
  explicit TAssetCreditCardModelD(TnrwReport* rep);
  ~TAssetCreditCardModelD() override;
  static String Versao() { return "[versao: 1.1.25.0]"; }
  void ImprimirInterno() override;

 private:
  // What the sheet's header prints of an asset, kept for a header repeated after a page break.
  struct CabecalhoBem {
    String InscrEstad, DescrBem, NumeroNFVenda, EspecieNFVenda, SerieNFVenda, SubSerieNFVenda, ObservVenda;
    int TipoVenda = 0;
    TDateTime DataVenda;
  };
  bool BemMudou() const;
  void CriarApropriacaoMensal();
  void AcumularMes();
  void ImprimirCabecalhoBem();
  void LimparColunas();
  void ImprimirMatriz();
  void FecharFicha();

  int ixCodigoEmpresa = -1, ixCodigoEstab = -1, ixChaveLctoBem = -1, ixSeq = -1, ixDataApuracao = -1,
      ixFatorCalculo = -1, ixValorCredito = -1, ixInscrEstad = -1, ixDescrBem = -1, ixTipoVenda = -1,
      ixNumeroNFVenda = -1, ixSerieNFVenda = -1, ixSubSerieNFVenda = -1, ixEspecieNFVenda = -1, ixObservVenda = -1,
      ixDataVenda = -1;
  int FCodigoEmpresaAnt = -1, FCodigoEstabAnt = -1, FChaveLctoBemAnt = -1;
  int FSeqMes = 1;
  int FModoImpressao = 2;
  CabecalhoBem FCabecalho;
  std::unique_ptr<TStringList> FStr;
  std::unique_ptr<TnClientDataSetMem> cdsApropriacaoMensal;
};
