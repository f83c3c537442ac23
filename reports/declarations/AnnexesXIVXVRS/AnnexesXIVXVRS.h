// The RS annexes XIV and XV listing: per establishment and sub-period, the credits (XIV) and debits (XV) of rate
// difference recorded on entries, one line per amount with its document and party, in one of three orders, with
// totals per party (in the party order) and per annex; a sub-period without lines prints the empty-period page.
#pragma once

#include <memory>

#include "host/data/Field.h"
#include "host/report/BaseDll.h"

class TnClientDataSet;

class TAnnexesXIVXVRS : public TnrwBaseDll {
 public:
  explicit TAnnexesXIVXVRS(TnrwReport* rep);
  ~TAnnexesXIVXVRS() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  void DoAfterSection(TObject* Sender, int Section);

 private:
  void CarregarAnexos();
  void SetarFields();
  void AtualizarTextosCabecalho();
  void SetTituloAnexo(int anexo);
  void LimparParametros();
  void IniciarParametros();
  // seguinte: a line of the next annex follows on the same page (its title is printed after the total).
  void ImprimirTotais(const String& texto, double& total, bool deParte, bool seguinte = false);
  void ImprimirPeriodoSemMovimentacao();
  void ImprimirListagem();

  TField* fld_Data = nullptr;
  TField* fld_NotaFiscal = nullptr;
  TField* fld_Nome = nullptr;
  TField* fld_Cnpj = nullptr;
  TField* fld_InscEstadual = nullptr;
  TField* fld_SiglaEstado = nullptr;
  TField* fld_ValorContabil = nullptr;
  TField* fld_DifAliquota = nullptr;
  TField* fld_TipoAnexo = nullptr;
  TField* fld_CodigoPessoa = nullptr;
  TField* fld_DataPeriodoInicial = nullptr;
  TField* fld_DataPeriodoFinal = nullptr;
  TField* fld_CodigoEmpresa = nullptr;
  TField* fld_CodigoEstab = nullptr;
  double FTotalALiquota = 0;
  int FTotalizacao = 3;
  int FTipoAnexo = 0;
  int FOrdem = 0;
  int FTipoQuebra = 0;
  TDateTime FDataInicial, FDataFinal;
  String FAnexo;
  String FFiltroAnexo;
  std::unique_ptr<TnClientDataSet> curAnexos;
  std::unique_ptr<TnClientDataSet> cdsPeriodo;
  int FParteAnterior = 0;  // the party of the last line, kept from sub-period to sub-period
};
