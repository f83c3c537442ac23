// The RS Annex XVI listing: per establishment and month, the exits of a kind of service or supply (transport,
// electricity distribution and generation, communication, water, sales outside the establishment) with the RS
// municipality where each began, the entries returning from sales outside the establishment, and the amounts of
// the special regime; a month with none prints the empty-period page.
#pragma once

#include <memory>

#include "host/data/FieldMapper.h"
#include "host/report/BaseDll.h"

class TnClientDataSet;

namespace anexo16 {

struct TMapEntDetalhe : nFieldMap {
  NFIELD(CHAVELCTOFISENT);
  NFIELD(NUMERONF);
  NFIELD(DATALCTOFIS);
  NFIELD(CODIGOEMPRESA);
  NFIELD(VALORTOTAL);
  NFIELD(NOMEMUNIC);
  NFIELD(CODIGOMUNIC);
  NFIELD(SIGLAESTADO);
};

struct TMapRegimeEspecial : nFieldMap {
  NFIELD(CODIGOANEXO);
  NFIELD(SIGLAESTADO);
  NFIELD(VALORSERVICO);
  NFIELD(ATODECLARATORIO);
  NFIELD(CODIGOMUNICIPIO);
  NFIELD(CODIGOCFOP);
  NFIELD(VALORCUSTOS);
  NFIELD(NOMEMUNIC);
  NFIELD(CODIGONATUREZA);
  NFIELD(DATALCTOFIS);
};

struct TMapSai : nFieldMap {
  NFIELD(CHAVELCTOFISSAI);
  NFIELD(NUMERONF);
  NFIELD(DATALCTOFIS);
  NFIELD(CODIGOEMPRESA);
  NFIELD(CODIGOMUNICIPIO);
  NFIELD(CODIGOCFOP);
  NFIELD(CDMODELO);
  NFIELD(SIGLAESTADO);
  NFIELD(ATODECLARATORIO);
  NFIELD(VALORSERVICO);
  NFIELD(NOMEMUNIC);
};

struct TMapSaiDetalhe : nFieldMap {
  NFIELD(CHAVELCTOFISSAI);
  NFIELD(NUMERONF);
  NFIELD(SIGLAESTADO);
  NFIELD(CODIGOMUNICIPIO);
  NFIELD(DATALCTOFIS);
  NFIELD(VALORSERVICO);
  NFIELD(NOMEMUNIC);
};

struct TMapDadosImp : nFieldMap {
  NFIELD(Data);
  NFIELD(UFOrigem);
  NFIELD(NotaFiscal);
  NFIELD(NomeMunicipio);
  NFIELD(CodigoMunicipio);
  NFIELD(TipoNatureza);
  NFIELD(Descricao);
  NFIELD(Valor);
  NFIELD(Movimento);
};

// The kind of an exit (0: none of the listing's) from its CFOP text and document model; false when the CFOP does
// not begin with four digits.
bool ClassificarSaida(const String& cfop, const String& modelo, int& tipo);
// The kind's text ("Transporte" ...), "" outside 1 to 6.
String DescricaoTipo(int tipo);

}  // namespace anexo16

class TAnnexXVIReport : public TnrwBaseDll {
 public:
  explicit TAnnexXVIReport(TnrwReport* rep);
  ~TAnnexXVIReport() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DoAfterSection(TObject* Sender, int Section);

 private:
  void SetarFields();
  void CarregarPeriodo();
  void AtualizarTextosCabecalho();
  void LimparParametros();
  void ImprimirPeriodoSemMovimentacao();
  void CarregarSaidas(TDateTime inicio, TDateTime fim);
  void CarregarEntradas(TDateTime inicio, TDateTime fim);
  void CarregarRegimeEspecial(TDateTime inicio, TDateTime fim);
  void ImprimirListagem();
  void ImprimirRegimeEspecial();
  void Acrescentar(const String& data, const String& uf, double nota, const String& nomeMunic, int codigoMunic,
                   int tipo, double valor, int movimento);
  Variant Valores(TDateTime inicio, TDateTime fim) const;

  TDateTime FDataInicial, FDataFinal;
  int FOrdem = 0;
  int FTipoQuebra = 0;
  int FTipoServico = 0;
  int FCabecalhoPagina = 0;
  bool FListarRegimeEspecial = false;
  bool FListarVendas = false;
  String FOrdemField;
  TField* fld_CodigoEmpresa = nullptr;
  TField* fld_CodigoEstab = nullptr;
  TField* fld_Cnpj = nullptr;
  TField* fld_InscEstadual = nullptr;
  TField* fld_DataPeriodoInicial = nullptr;
  TField* fld_DataPeriodoFinal = nullptr;
  std::unique_ptr<TnClientDataSet> cdsRegimeEspecial;
  std::unique_ptr<TnClientDataSet> cdsPeriodo;
  std::unique_ptr<TnClientDataSet> cdsDadosImp;
  anexo16::TMapRegimeEspecial* MapRegimeEspecial = nullptr;
  anexo16::TMapDadosImp* MapDadosImp = nullptr;
};
