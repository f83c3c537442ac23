// The fiscal entries of a period for one tax totalled by the municipality the documents record, per company,
// entries and exits apart and, with several establishments, per establishment; the municipality captioned with one
// of its official codes on request. Freight only: the transport exits of one establishment's state.
#pragma once

#include "reports/totals/common/TotaisPorChave.h"

class TTaxTotalByMunicipality : public totais::TotaisPorChave {
 public:
  explicit TTaxTotalByMunicipality(TnrwReport* rep) : TotaisPorChave(rep) {}
  static String Versao() { return "[versao: 1.1.22.0]"; }

 protected:
  const char* CodigoChave() const override { return "2"; }
  const char* CampoChave() const override { return "CODIGOMUNICORIGEM"; }
  void ParametrosChave(TnpqPowerParam* p) override;
  void ParametrosEmpresa(TnpqPowerParam* p) override;
  void LerParametrosChave() override;
  String Movimentos() const override;
  void CursoresChave(TnDMPowerParam& dm) override;
  void LegendasChave(bool grupo) override;
  void LegendasSubQuebra(const String& codigoEstab) override;
  std::vector<const char*> FiltroImpostos() const override { return {"ORIGEM", "CODIGOMUNICORIGEM", "CODIGOESTAB"}; }
  String MontarIndiceImposto() const override;
  void ConfigurarLabelsChave() override;
  void TituloMovimento() override;

 private:
  // The municipality's name, with the code pIncluirCodigoMunicipio names; "Município Não Identificado".
  String DescricaoMunicipio(int codigo) const;
  // Freight only, the state being the establishment's.
  bool EstadoDaFilial() const { return FSomenteFrete && !FFreteOutrosEstados; }

  TnClientDataSet* cdsMunicipio = nullptr;  // the module's
  int FIncluirCodigoMunicipio = 0, FCodigoEstab = 0;
  bool FSomenteFrete = false, FFreteOutrosEstados = false;
};
