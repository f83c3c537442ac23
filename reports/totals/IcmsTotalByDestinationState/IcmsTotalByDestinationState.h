// The ICMS of the exits that are transport documents with freight records, per establishment: one line per ICMS
// line of a document, with the destination states of its freight records, totalled by CFOP and for the period.
#pragma once

#include <map>
#include <memory>

#include "host/data/FieldMapper.h"
#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;

class TIcmsTotalByDestinationState : public TnrwBaseDll {
 public:
  explicit TIcmsTotalByDestinationState(TnrwReport* rep);
  ~TIcmsTotalByDestinationState() override;
  static String Versao() { return "[versao: 1.1.99.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  struct TRecTotal {
    double ValorContabil = 0, BaseImposto = 0, ValorImposto = 0, IsentasImposto = 0, OutrasImposto = 0;
  };
  struct TnMapDados : nFieldMap {
    NFIELD(CHAVELCTOFISSAI);
    NFIELD(CODIGOPESSOA);
    NFIELD(DATALCTOFIS);
    NFIELD(NUMERONF);
    NFIELD(ESPECIENF);
    NFIELD(SERIENF);
    NFIELD(CODIGOCFOP);
    NFIELD(DESCRCFOP);
    NFIELD(VALORCONTABILIMPOSTO);
    NFIELD(BASECALCULOIMPOSTO);
    NFIELD(VALORIMPOSTO);
    NFIELD(ISENTASIMPOSTO);
    NFIELD(OUTRASIMPOSTO);
  };

  void DoAfterSection(TObject*, int section);
  void LerParametros();
  void ConfigurarLabels();
  void CarregarDados();
  String PegarSQL() const;
  void CarregarEstados();
  void ImprimirDados();
  void ImprimirQuebra();
  void ImprimirDetalhe();
  void SomarTotal(TRecTotal& total) const;
  void VerificarTotalQuebra();
  String DescricaoTotal() const;
  void ImprimirTotal(const TRecTotal& total, const String& caption);
  static void IniciarTotal(TRecTotal& total) { total = TRecTotal{}; }
  void ImprimirTotalPeriodo();
  void LinhaEmBranco();
  void Liberar();

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnMapDados> FMapDados;
  std::unique_ptr<TnClientDataSet> curDados, curEstados;
  // The destination states of each document of the establishment, in the order of its freight records ("SP/RJ").
  std::map<int64_t, String> FEstadosDestino;
  String FEstado, FCodigoCfop, FOldDescrCfop;
  int FModelo = 0, FOldCFOP = 0, FCodigoEstab = 0, FCodigoEmpresa = 0;
  TDateTime FDataInicial, FDataFinal;
  TRecTotal FTotalQuebra, FTotalPeriodo;
};
