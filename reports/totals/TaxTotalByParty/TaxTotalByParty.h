// The fiscal entries of a period for one tax totalled by party (supplier, customer or rural producer), per company,
// entries and exits apart and, with several establishments, per establishment; or gathered by the parties' federal
// registration (grouping 3).
#pragma once

#include <memory>

#include "reports/totals/common/TotaisPorChave.h"

class TTaxTotalByParty : public totais::TotaisPorChave {
 public:
  explicit TTaxTotalByParty(TnrwReport* rep);
  ~TTaxTotalByParty() override;
  static String Versao() { return "[versao: 1.1.22.0]"; }
  // The parties' registrations on a line of their own are a choice of the totals-only model.
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;

 protected:
  const char* CodigoChave() const override { return "5"; }
  const char* CampoChave() const override { return "CODIGOPESSOA"; }
  void ParametrosChave(TnpqPowerParam* p) override;
  void LerParametrosChave() override;
  void CursoresChave(TnDMPowerParam& dm) override;
  void LegendasChave(bool grupo) override;
  void LegendasSubQuebra(const String& codigoEstab) override;
  std::vector<const char*> FiltroImpostos() const override { return {"ORIGEM", "CODIGOPESSOA", "CODIGOESTAB"}; }
  String MontarIndiceTotal() const override;
  String MontarIndiceImposto() const override;
  void ConfigurarLabelsChave() override;
  void TituloMovimento() override;
  String LegendaSubTotal() const override { return "Total " + FDescrSubTotal; }
  void AntesLinhaTotal() override;
  void ImprimirModelo1() override;
  void ImprimirModelo2() override;

 private:
  // The party's name; unless only the name is asked for, with its federal and state (or producer) registrations.
  String DescrPessoa(const String& codigo, bool somenteNome) const;
  bool ListarInfAdicional() const { return RepParam("pListarInfAdicional") == "1"; }
  // Grouping 3: the movement's parties in the order of their registrations.
  void ImprimirPorInscricao();
  void ImprimirPorInscricaoTotais();
  void BlocoPorInscricao(const String& origem);
  void BlocoPorInscricaoTotais(const String& origem);
  // Walks cdsPessoa by registration with cdsTotal ranged on the movement; index and range set back after.
  template <class F>
  void PorInscricao(const String& origem, F&& porPessoa);

  TnClientDataSet* cdsPessoa = nullptr;               // the module's
  std::unique_ptr<TnClientDataSet> FPessoaPorCodigo;  // a second cursor on its rows, for the captions
  bool FListarAgropecuario = false, FTemMovimentoEnt = false, FControleValor = false;
  String FDescPessoa, FDescrQuebraTotal, AOldQuebraCPFCNPJ;
};
