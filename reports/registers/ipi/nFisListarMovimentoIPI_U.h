// The IPI movement facade the registers and the IPI assessment book share: given company, establishment,
// period and a few flags it returns the IPI movement by CFOP and the CFOP descriptions, through the products
// path (item lines) or the notes path (fiscal-lines provider).
#pragma once

#include <memory>

#include "host/data/ClientDataSet.h"

class TnFisDPListarFisTotalMovimentoIPI;
class TnFisDPListarMovimentoIPIProduto;

// Use in a book: create one facade per run (a new one replaces and frees the previous); per establishment and
// period set the inputs, call Executar, then take CdsMovimentoIPI (and CdsCFOP) again and read them until the
// next Executar. The tables belong to the facade's workers: never free them.
//
//   caller                 EhLivroIPI  IPIDetalhamento      path, result
//   registers              false       (ignored)            products, register mode: CdsMovimentoIPI only,
//                                                           index "CHAVELCTOFISENT;CODIGOCFOP[;ALIQIMPOSTO]"
//                                                           (CHAVELCTOFISSAI with EhSaida)
//   IPI assessment book    true        per product          products, IPI-book mode: both tables
//   IPI assessment book    true        false                notes path (provider "TnFisDPListarLctoFisFisco")
class TnFisListarMovimentoIPI : public TObject {
 public:
  TnFisListarMovimentoIPI();
  ~TnFisListarMovimentoIPI() override;

  int CodigoEmpresa() const { return FCodigoEmpresa; }
  void SetCodigoEmpresa(int value) { FCodigoEmpresa = value; }
  int Codigoestab() const { return FCodigoestab; }
  void SetCodigoestab(int value) { FCodigoestab = value; }
  TDateTime DataInicial() const { return FDataInicial; }
  void SetDataInicial(TDateTime value) { FDataInicial = value; }
  TDateTime DataFinal() const { return FDataFinal; }
  void SetDataFinal(TDateTime value) { FDataFinal = value; }
  // Sent unchanged as the provider's "pDetalharIPI" (notes path only).
  const String& IPIOutras() const { return FIPIOutras; }
  void SetIPIOutras(const String& value) { FIPIOutras = value; }
  bool EhLivroIPI() const { return FEhLivroIPI; }
  void SetEhLivroIPI(bool value) { FEhLivroIPI = value; }
  // Products path, register mode only: exits instead of entries.
  bool EhSaida() const { return FEhSaida; }
  void SetEhSaida(bool value) { FEhSaida = value; }
  // Products path, register mode only: one row per ICMS rate as well.
  bool QuebrarPorAliquota() const { return FQuebrarPorAliquota; }
  void SetQuebrarPorAliquota(bool value) { FQuebrarPorAliquota = value; }
  // The IPI book: IPI is assessed per product for the establishment on the period.
  bool IPIDetalhamento() const { return FIPIDetalhamento; }
  void SetIPIDetalhamento(bool value) { FIPIDetalhamento = value; }

  // Results of the last Executar (not owned; stale after the next one). In register mode CdsCFOP is nil or empty.
  TnClientDataSet* CdsCFOP() const { return FCdsCFOP; }
  TnClientDataSet* CdsMovimentoIPI() const { return FCdsMovimentoIPI; }

  void Executar();

  // The workers, each made on the first run that needs it and kept; nil before.
  TnFisDPListarFisTotalMovimentoIPI* DPListarMovimentoIPINotas() const { return FDPListarMovimentoIPINotas.get(); }
  TnFisDPListarMovimentoIPIProduto* DPListarMovimentoIPIProdutos() const { return FDPListarMovimentoIPIProdutos.get(); }

 private:
  void ExecutarProdutos();
  void ExecutarNotas();

  int FCodigoEmpresa = 0;
  int FCodigoestab = 0;
  TDateTime FDataInicial;
  TDateTime FDataFinal;
  String FIPIOutras;
  bool FEhLivroIPI = false;
  bool FEhSaida = false;
  bool FQuebrarPorAliquota = false;
  bool FIPIDetalhamento = false;
  TnClientDataSet* FCdsCFOP = nullptr;
  TnClientDataSet* FCdsMovimentoIPI = nullptr;
  std::unique_ptr<TnFisDPListarFisTotalMovimentoIPI> FDPListarMovimentoIPINotas;
  std::unique_ptr<TnFisDPListarMovimentoIPIProduto> FDPListarMovimentoIPIProdutos;
};
