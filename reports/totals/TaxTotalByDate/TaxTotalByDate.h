// The fiscal entries of a period for one tax totalled by day (and establishment), per company, entries and exits
// apart: document detail, totals per day, one line per month of the period (months without movement included), or
// per day the day's totals and its CFOPs (grouping by nature).
#pragma once

#include <memory>

#include "reports/totals/common/TotaisPorChave.h"

class TTaxTotalByDate : public totais::TotaisPorChave {
 public:
  explicit TTaxTotalByDate(TnrwReport* rep);
  ~TTaxTotalByDate() override;
  static String Versao() { return "[versao: 1.1.22.0]"; }
  // The order of the documents means nothing to the grouping by nature.
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override;
  // "Janeiro/2026".
  static String DescricaoMesAno(int mes, int ano);

 protected:
  const char* CodigoChave() const override { return "7"; }
  const char* CampoChave() const override { return "DATALCTOFIS"; }
  void ParametrosChave(TnpqPowerParam* p) override;
  void ValidarModelo() override;
  int QuebraForcada() const override;
  bool ListaDocumentos() const override { return Modelo() == 1 || Quebra() == 4; }
  void ImprimirEmpresa() override;
  bool QuebraVaziaAposGrupo() const override { return Modelo() == 1 || Quebra() == 4; }
  bool QuebraVaziaAntesTotalPeriodo() const override {
    return (Modelo() == 2 && !MultiplaSelecaoFilial()) || Modelo() == 3;
  }
  void MovimentoContinua() override;
  void LegendasChave(bool grupo) override;
  std::vector<const char*> FiltroImpostos() const override { return {"ORIGEM", "DATALCTOFIS", "CODIGOESTAB"}; }
  String MontarIndiceTotal() const override;
  String MontarIndiceImposto() const override;
  String ValorQuebra() const override;
  void ConfigurarLabelsChave() override;
  void TituloMovimento() override;
  String LegendaSubTotal() const override { return "Total " + FDescrSubTotal; }

 private:
  void ImprimirModeloMensal();
  void ImprimirModeloNatureza();
  void ImprimirDiaCFOP();
  String TextoData() const;
  void LegendaNrLcto();

  totais::TRecTotal FTotalFilial;
  std::unique_ptr<TnClientDataSet> cdsContrl;  // the day's CFOPs
};
