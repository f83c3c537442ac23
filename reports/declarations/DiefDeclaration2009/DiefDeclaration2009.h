// The monthly DIEF of the PA establishments: per establishment the cursors of the module "TnFisDPGerarDIEF",
// printed quadro by quadro (10 to 20) and annex by annex (I, III, V), skipping an establishment without an
// assessment for the month with a message. The report merges the two years of the stock quadros; every figure is
// the module's.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"
#include "host/report/CabecalhoRelatorio.h"

class TnDMPowerParam;

class TDiefDeclaration2009 : public TnrwBaseDll {
 public:
  explicit TDiefDeclaration2009(TnrwReport* rep);
  ~TDiefDeclaration2009() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DoAfterSection(TObject* Sender, int Section);

  static String DescricaoTipoAnexoI(int codigo);
  // Whether a quadro has anything to show: for quadro 10 a Valor text other than "0" or null, for the others a
  // running sum of Valor that is no longer 0.
  static bool TemValor(TnClientDataSet* ds, int quadro);

  TDateTime DataInicial() const { return FDataInicial; }
  TDateTime DataFinal() const { return FDataFinal; }
  bool OmitirVlrZerado() const { return FOmitirVlrZerado; }
  int Quebra() const { return FQuebra; }
  int CodigoEmpresa() const { return FCodigoEmpresa; }
  int CodigoEstab() const { return FCodigoEstab; }

 private:
  void TomarCursores();
  int OpcaoAnexoI();
  void ImprimirTituloQuadro(int secao, int quadro, const String& descricao);
  bool PaginaCheia();
  void ImprimirQuadroPadrao(TnClientDataSet* ds, int quadro, const String& descricao, const String& titDescricao,
                            const String& titOrigem, const String& titValor);
  void ImprimirQuadro11(TnClientDataSet* ds, const String& descricao, const String& titCom, const String& titSem,
                        const String& titImposto);
  void ImprimirQuadroDoisAnos(TnClientDataSet* ds, int quadro, const String& descricao, const String& titDescricao,
                              const String& titOrigem, const String& titValor);
  void ImprimirAnexoI(TnClientDataSet* ds, const String& descricao);
  void ImprimirAnexoIII(TnClientDataSet* ds);
  void ImprimirAnexoV(TnClientDataSet* ds);
  // The line loop every printer shares: zero lines left out when asked, the title block repeated on a new page.
  template <class Zero, class Valores>
  void Linhas(TnClientDataSet* ds, int secaoTitulo, int quadro, const String& descricao, int secaoLinha, Zero zero,
              Valores valores);

  std::unique_ptr<TnDMPowerParam> FDM;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  TDateTime FDataInicial, FDataFinal;
  bool FOmitirVlrZerado = false;
  int FQuebra = 0, FCodigoEmpresa = 0, FCodigoEstab = 0;
  TnClientDataSet *cdsQuadro10 = nullptr, *cdsQuadro11Ent = nullptr, *cdsQuadro11Sai = nullptr,
                  *cdsQuadro12 = nullptr, *cdsQuadro13 = nullptr, *cdsQuadro14e16 = nullptr,
                  *cdsQuadro15e17 = nullptr, *cdsQuadro18 = nullptr, *cdsQuadro19 = nullptr, *cdsQuadro20 = nullptr,
                  *cdsAnexoIEnt = nullptr, *cdsAnexoISai = nullptr, *cdsAnexoIII = nullptr, *cdsAnexoV = nullptr;
};
