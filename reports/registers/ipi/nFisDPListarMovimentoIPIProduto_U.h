// The IPI movement of one establishment and period summed from the item lines of the fiscal documents:
// per document, CFOP (and rate) for the registers, or per origin and CFOP with the CFOPs met for the IPI
// assessment book. The worker owns the two memory tables it fills.
#pragma once

#include <memory>

#include "host/data/ClientDataSet.h"

class TnFisDPListarMovimentoIPIProduto : public TObject {
 public:
  TnFisDPListarMovimentoIPIProduto();
  ~TnFisDPListarMovimentoIPIProduto() override;

  int CodigoEmpresa() const { return FCodigoEmpresa; }
  void SetCodigoEmpresa(int value) { FCodigoEmpresa = value; }
  int CodigoEstab() const { return FCodigoEstab; }
  void SetCodigoEstab(int value) { FCodigoEstab = value; }
  TDateTime DataInicial() const { return FDataInicial; }
  void SetDataInicial(TDateTime value) { FDataInicial = value; }
  TDateTime DataFinal() const { return FDataFinal; }
  void SetDataFinal(TDateTime value) { FDataFinal = value; }
  // IPI-book mode: one row per origin ("A" entries, "B" exits) and CFOP, and the CFOP table.
  bool EhLivroIPI() const { return FEhLivroIPI; }
  void SetEhLivroIPI(bool value) { FEhLivroIPI = value; }
  // Register mode: the exits instead of the entries.
  bool EhSaida() const { return FEhSaida; }
  void SetEhSaida(bool value) { FEhSaida = value; }
  // Register mode: one row per ICMS rate as well (column ALIQIMPOSTO).
  bool QuebrarPorAliquota() const { return FQuebrarPorAliquota; }
  void SetQuebrarPorAliquota(bool value) { FQuebrarPorAliquota = value; }

  // Owned by the worker, the same objects from the first run that makes them to the destructor; nil before.
  TnClientDataSetMem* CdsCFOP() const { return FCdsCFOP.get(); }
  TnClientDataSetMem* CdsMovimentoIPI() const { return FCdsMovimentoIPI.get(); }

  // Replaces the content of the tables with the movement of the period.
  void Executar();

 private:
  void ExecutarRegistro();
  void ExecutarLivroIPI();
  // Makes the table with the columns of `layout` (or empties it when it already has them) and sets its index.
  void PrepararTabela(std::unique_ptr<TnClientDataSetMem>& table, String& madeFor, const String& layout,
                      const String& index);

  int FCodigoEmpresa = 0;
  int FCodigoEstab = 0;
  TDateTime FDataInicial;
  TDateTime FDataFinal;
  bool FEhLivroIPI = false;
  bool FEhSaida = false;
  bool FQuebrarPorAliquota = false;
  std::unique_ptr<TnClientDataSetMem> FCdsCFOP;
  std::unique_ptr<TnClientDataSetMem> FCdsMovimentoIPI;
  // The column layout each table was made for, so that a run asking another one rebuilds it.
  String FLayoutCFOP, FLayoutMovimento;
  // The query result, only while a run lasts.
  std::unique_ptr<TnClientDataSet> curDados;
};
