// The automatic-code ICMS controllers: immutable steps of (state, company, establishment, date).
#include "host/fiscal/Nautocodcontroleicmsfactory_u.h"

#include "host/fiscal/IcmsOptionTable.h"
#include "host/fiscal/OpcaoDatada.h"

namespace Nautocodcontroleicmsfactory_u {

IControleICMS::~IControleICMS() = default;
IControleICMSFactory::~IControleICMSFactory() = default;

namespace {

// Each step copies the fields it does not change into a new object, so a controller already held
// by a caller keeps its answer.
class TControleICMS final : public IControleICMS {
 public:
  TControleICMS(String suffix, int empresa, int estab, TDateTime data, int passos)
      : FSufixo(std::move(suffix)), FEmpresa(empresa), FEstab(estab), FData(data), FPassos(passos) {}

  IControleICMSRef PorEmpresa(int codigoEmpresa) const override {
    // The step is a constant, not FPassos + 1, so the chain relies on being called in the order
    // company, establishment, date. Choosing another company falls back to 2, and the question
    // raises until a date is given again.
    return std::make_shared<TControleICMS>(FSufixo, codigoEmpresa, FEstab, FData, 2);
  }
  IControleICMSRef PorEstab(int codigoEstab) const override {
    return std::make_shared<TControleICMS>(FSufixo, FEmpresa, codigoEstab, FData, 3);
  }
  IControleICMSRef PorData(TDateTime data) const override {
    return std::make_shared<TControleICMS>(FSufixo, FEmpresa, FEstab, data, 4);
  }
  bool EhApuracaoAutomatica() const override {
    // Before step 4 the fields may still hold the zeros of PorEstado, which would look up an
    // option row of no real establishment.
    if (FPassos < 4) throw Exception("Controle de ICMS sem empresa, estabelecimento e data");
    TnUtilOpcaoDatada opcao("OPCAOICMS" + FSufixo, "DATAICMS" + FSufixo);
    opcao.SetCodigoEmpresa(FEmpresa);
    opcao.SetCodigoEstab(FEstab);
    opcao.SetDataOpcao(FData);
    return opcao.ValorFlag("APURACAOAUTOMATICA");
  }

 private:
  String FSufixo;
  int FEmpresa, FEstab;
  TDateTime FData;
  int FPassos;  // how far the chain was narrowed: 1 state ... 4 date
};

class TFactory final : public IControleICMSFactory {
 public:
  IControleICMSRef PorEstado(const String& uf) const override {
    // Company, establishment and date are placeholders until the later steps replace them.
    return std::make_shared<TControleICMS>(IcmsOptionTable::Suffix(uf), 0, 0, TDateTime(), 1);
  }
};

}  // namespace

const IControleICMSFactory& Factory() {
  // Built once, on the first call; it has no fields, so callers can share it.
  static const TFactory factory;
  return factory;
}

}  // namespace Nautocodcontroleicmsfactory_u
