// The rankings of parties by value (customers by billing, suppliers by purchases): per company, or per
// establishment, a calculation module gives one value per party; the first N of the ranking print with their
// registration, then a blank line and a total, and the signature block closes the group.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnDMPowerParam;

namespace listings {

// What the two rankings differ in.
struct RankingKind {
  const char* Module;        // "TnFisDPGerarFaturamentoPessoa"
  const char* Result;        // "cdsFaturamento"
  const char* TypeParam;     // "pTipoFaturamento": passed to the module as the panel has it
  const char* PartyKind;     // "RTipoPessoa": "Clientes"
  const char* TotalCaption;  // "*** Total do Faturamento"
  const char* Blank;         // the blank line's values: " " or ""
  bool PerEstablishment;     // groups, the module's establishment and the signature block by establishment
};

class TPartyRanking : public TnrwBaseDll {
 public:
  TPartyRanking(TnrwReport* rep, const RankingKind& kind);
  ~TPartyRanking() override;
  static String Versao() { return "[versao: 1.1.25.0]"; }
  void ImprimirInterno() override;
  // The accountant's code is asked for only when the accountant signs.
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  void DoAfterSection(TObject* Sender, int Section);

 protected:
  struct Pessoa {
    String Nome;
    int TipoInscr = 0;
    String InscrFederal;
  };
  // The party of the code; false when there is none.
  virtual bool LocalizarPessoa(int codigo, Pessoa& pessoa) = 0;
  // Frees what the lookup made for the run.
  virtual void LiberarPessoas() {}

 private:
  RankingKind FKind;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnDMPowerParam> FDM;
  TnClientDataSet* cdsDados = nullptr;  // the module's
  int FCodigoEmpresa = 0, FCodigoEstab = 0, FNumMaxPessoas = 0;
  TDateTime FDataInicial, FDataFinal;
  bool FAssContador = false, FAssSocio = false;
  String FCodigoCont;
};

}  // namespace listings
