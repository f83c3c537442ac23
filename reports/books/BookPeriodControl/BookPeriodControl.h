// The listing of the periods the legal books recorded in the book control (CONTROLELIVROPERIODO, written by the
// book numbering when a book is printed with recording): per establishment and book type, each period with its
// main book or annex, first and last book and page, when it was printed and by whom. Reads only.
#pragma once

#include "host/report/BaseDll.h"

class TField;
class TnClientDataSet;

class TBookPeriodControl : public TnrwBaseDll {
 public:
  explicit TBookPeriodControl(TnrwReport* rep) : TnrwBaseDll(rep) {}
  ~TBookPeriodControl() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;

  // The name of a book type, 1 to 22; "" for any other code.
  static String DescricaoTipoLivro(int tipoLivro);
  // The heading of the current book type repeats under the page header of every new page.
  void AfterSectionPeriodo(TObject* Sender, int Section);

 private:
  struct TMapControle;

  void LerParametros();
  void AbrirPeriodos();
  void ImprimirPeriodos();
  void ImprimirTipoLivro();
  void LimparValoresLinha();

  int FCodigoEmpesa = 0;
  int FOldCodigoEmpesa = 0;
  int FCodigoEstab = 0;
  int FOldCodigoEstab = 0;
  String FTipoLivro;
  bool FQuebrarFilial = false;
  bool FQuebra = false;
  TDateTime FDataInicial, FDataFinal;
  TField *afld_CodigoEmpresa = nullptr, *afld_CodigoEstab = nullptr, *afld_InscFederal = nullptr,
         *afld_InscEstadual = nullptr;
  TnClientDataSet* cdsDados = nullptr;
  TMapControle* FMap = nullptr;
};
