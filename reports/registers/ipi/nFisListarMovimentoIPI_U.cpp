// The IPI movement facade: chooses the path and hands the inputs to its worker.
#include "reports/registers/ipi/nFisListarMovimentoIPI_U.h"

#include "reports/registers/ipi/nFisDPListarFisTotalMovimentoIPI_U.h"
#include "reports/registers/ipi/nFisDPListarMovimentoIPIProduto_U.h"

TnFisListarMovimentoIPI::TnFisListarMovimentoIPI() = default;

TnFisListarMovimentoIPI::~TnFisListarMovimentoIPI() = default;

void TnFisListarMovimentoIPI::Executar() {
  // The registers always read the item lines; the IPI book does when IPI is assessed per product.
  if (FIPIDetalhamento || !FEhLivroIPI)
    ExecutarProdutos();
  else
    ExecutarNotas();
}

void TnFisListarMovimentoIPI::ExecutarProdutos() {
  if (!FDPListarMovimentoIPIProdutos)
    FDPListarMovimentoIPIProdutos = std::make_unique<TnFisDPListarMovimentoIPIProduto>();
  TnFisDPListarMovimentoIPIProduto& w = *FDPListarMovimentoIPIProdutos;
  w.SetCodigoEmpresa(FCodigoEmpresa);
  w.SetCodigoEstab(FCodigoestab);
  w.SetDataInicial(FDataInicial);
  w.SetDataFinal(FDataFinal);
  w.SetQuebrarPorAliquota(FQuebrarPorAliquota);
  w.SetEhLivroIPI(FEhLivroIPI);
  w.SetEhSaida(FEhSaida);
  // Until the run has delivered, the old references must not be read as this period's.
  FCdsCFOP = nullptr;
  FCdsMovimentoIPI = nullptr;
  w.Executar();
  FCdsCFOP = w.CdsCFOP();
  FCdsMovimentoIPI = w.CdsMovimentoIPI();
}

void TnFisListarMovimentoIPI::ExecutarNotas() {
  if (!FDPListarMovimentoIPINotas) FDPListarMovimentoIPINotas = std::make_unique<TnFisDPListarFisTotalMovimentoIPI>();
  TnFisDPListarFisTotalMovimentoIPI& w = *FDPListarMovimentoIPINotas;
  w.SetCodigoEmpresa(FCodigoEmpresa);
  w.SetCodigoestab(FCodigoestab);
  w.SetDataInicial(FDataInicial);
  w.SetDataFinal(FDataFinal);
  w.SetIPIOutras(FIPIOutras);
  FCdsCFOP = nullptr;
  FCdsMovimentoIPI = nullptr;
  w.Executar();
  FCdsCFOP = w.CdsCFOP();
  FCdsMovimentoIPI = w.CdsMovimentoIPI();
}
