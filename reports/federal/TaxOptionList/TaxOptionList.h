// The tax-regime option list: company by company, the options recorded for one tax kind (set by the host in
// pTipoImposto) as they stand at a base date, with the regime details each option carries. Federal kinds (30, 31,
// 32, 33, 34, 45, 71, 76) are listed per company, ICMS (1), ISSQN (2) and IPI (10) per establishment.
#pragma once

#include "host/report/BaseDll.h"

class TField;
class TnClientDataSet;
struct TMapEstab;
class TMapOpcaoImposto;

class TTaxOptionList : public TnrwBaseDll {
 public:
  explicit TTaxOptionList(TnrwReport* rep);
  ~TTaxOptionList() override;
  static String Versao() { return "[versao: 1.1.28.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  bool Federal() const;
  void Listar();
  void Carregar();
  void ControlarImpressaoImpostos();
  void ListarOpcaoImposto();
  void ImprimirEmpresaInscricao();
  void ImprimirEstabelecimento();
  void ImprimeDescricoes();
  void LimparParametros();
  void LinhaEmBranco();
  void CarregarCurEstab();
  void CriarCurImposto();
  void CriarCurMunicipio();
  String GetDescricaoICMSPE(int codigoEstab);
  String GetMunicipio(const String& uf, int codigoMunic);
  String GetDescrImposto(const String& codigo, const String& variacao);
  String GetEnquadramento(int regime, int porte);
  bool LocalizarEstab(int codigoEstab);
  void Liberar();

  TnClientDataSet *curEstab = nullptr, *curMunicipio = nullptr, *curImposto = nullptr, *curOpcaoImposto = nullptr;
  TMapEstab* FMapEstab = nullptr;
  TMapOpcaoImposto* FMapOpcaoImposto = nullptr;
  TField* fldDescrImposto = nullptr;
  int FTipoImposto = 0, FModelo = 1, FCodigoEmpresa = 0, FFiltro = 0;
  TDateTime FDataBase;
  int ixCodigoEmpresa = -1, ixNomeEmpresa = -1, ixInscrFederal = -1, ixTipoInscr = -1, ixMUN_NomeMunic = -1;
};
