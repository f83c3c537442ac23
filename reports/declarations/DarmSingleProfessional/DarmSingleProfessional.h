// The municipal ISS payment document (DARM) of single professionals: one document per row of the main data set
// (the municipal debits of the tax asked in the competence range), each establishment selected in the ISSQN
// option object, and a new page when the company changes if one document set per company is asked
// ("pImprimirIndividual" 1).
#pragma once

#include <memory>

#include "host/data/FieldMapper.h"
#include "host/report/BaseDll.h"
#include "host/report/ParamMapper.h"

namespace darm {

struct TMapParam : nParamMap {
  NPARAM(pCodigoEmpresa);
  NPARAM(pCodigoEstab);
  NPARAM(pImprimirIndividual);
  NPARAM(pCompetInicial);
  NPARAM(pCompetFinal);
  NPARAM(pReceita);
  NPARAM(pDataVencimento);
  NPARAM(pCompetencia);
  NPARAM(pInfoComplementar);
  NPARAM(pValorTributo);
  NPARAM(pValorMora);
  NPARAM(pValorMulta);
  NPARAM(pValorTotal);
};

// The document's figures, columns of the main data set.
struct TMapDARM : nFieldMap {
  NFIELD(CODIGOIMPOSTO);
  NFIELD(VARIACAOIMPOSTO);
  NFIELD(DATAVENCIMENTO);
  NFIELD(DATALCTOCTR);
  NFIELD(VALORDEBITO);
  NFIELD(PREVVALORJUROS);
  NFIELD(PREVVALORMULTA);
};

}  // namespace darm

class TDarmSingleProfessional : public TnrwBaseDll {
 public:
  explicit TDarmSingleProfessional(TnrwReport* rep) : TnrwBaseDll(rep) {}
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;

 private:
  void ValidarDado() {}
  void DoAfterPage(TObject* /*Sender*/) {}
  void ImprimirDocumento();

  std::unique_ptr<darm::TMapParam> FParams;
  darm::TMapDARM* FDARM = nullptr;  // the main data set's map, owned by it
};
