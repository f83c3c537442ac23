// TnFisDPListarDadosICMSESDOT: the yearly DOT figures of an ES establishment, built on the quadro engine over the
// office's TOTALICMSES items 47600 to 47670. Operacoes: one row per item of the range (SEQ 0 rows of the items dated
// in DataInicial..DataFinal, summed), in code order. Detalhe: the item's detail rows (SEQ above 0) by the municipality
// they name (CODIGOMUNIC, an ES municipality), summed per item and municipality. The amounts are the office's: nothing
// is worked out from the documents. Constructed directly; the tables belong to the object and stay valid until it is
// freed or run again.
#pragma once

#include <memory>

#include "host/rtl/System.h"

class TnClientDataSet;
class TnFisDPQuadro;

class FISHOST_API TnFisDPListarDadosICMSESDOT {
 public:
  TnFisDPListarDadosICMSESDOT();
  ~TnFisDPListarDadosICMSESDOT();

  int CodigoEmpresa = 0;
  int CodigoEstab = 0;
  TDateTime DataInicial;
  TDateTime DataFinal;
  bool ListarDetalhamento = false;

  void Executar();
  // {CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS, CODIGOMUNIC, SIGLAESTADO, VALORTOTAL,
  // DESCROPERACAOFIS}
  TnClientDataSet* Operacoes() const;
  // {CODIGOOPERACAOFIS, CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC, VALORTOTAL}; empty unless ListarDetalhamento.
  TnClientDataSet* Detalhe() const;

 private:
  std::unique_ptr<TnFisDPQuadro> FDM;
};
