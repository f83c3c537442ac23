// What the MT, MA and ES books share beyond the later run: the CFOP movement read from the stored totals (TOTALCFOP,
// one value per CFOP, tax type and totalling code 560 to 564) by SQL once per establishment and narrowed to each
// period's months in memory, the state module's "cdsApuracao" printed as quadros whose title rows come in the cursor,
// the other operations under their quadro lines and the state debits of the period.
#pragma once

#include <memory>

#include "reports/assessment/common/AssessmentBookLater.h"

namespace assessment {

class TAssessmentBookTotalCFOP : public TAssessmentBookLater {
 public:
  // modulo: the state's module; chaveDebitos: the origin key (CHAVEORIGEM) of the state debits listed after the
  // quadros, null for a book that lists its module's ICMS to pay instead.
  TAssessmentBookTotalCFOP(TnrwReport* rep, const PerfilLivro& perfil, const char* modulo, const char* chaveDebitos);
  ~TAssessmentBookTotalCFOP() override;

  // The queries (exposed for their tests). The CFOP table's 4-digit codes; the movement of the CFOPs whose first
  // digit is in the list that takes the place of "%s" ("'1', '2', '3'" entries, "'5', '6', '7'" exits): one row per
  // stored period, 4-digit CFOP and totalling code, tax types 1 and 3 summed; the state debits of one key.
  virtual String GetSQLCFOP() const;
  virtual String GetSQLMovimento() const;
  static String GetSQLDebitoEstadual(const String& chave);

 protected:
  void CriarModulosLivro() override;
  void LiberarObjetosLivro() override;
  void AbrirCursoresEstabelecimento() override;
  void ExecutarDMsLivro() override;
  void GetDMsLivro() override;
  void CarregarMovimentoCFOP() override;
  bool PeriodoComMovimento() override;
  void ListarEntradas() override;
  void ListarSaidas() override;
  void ImprimirApuracao() override;

  // Narrows a movement cursor to the months of the current period.
  void FiltrarMovimento(TnClientDataSet* ds);
  // The filtered rows, one line per 4-digit CFOP with the five amounts its codes 560 to 564 add up to, the group
  // totals and the grand total summed; fecharGrupos: a group's subtotal line after its last CFOP; comDescricao:
  // the CFOP's description (otherwise a blank).
  void PercorrerMovimento(TnClientDataSet* ds, bool fecharGrupos, bool comDescricao);
  // The quadros of "cdsApuracao": a row with a null value opens a quadro with its description as title.
  void ImprimirQuadroApuracao();

  TnDMPowerParam* FDM = nullptr;
  TnClientDataSet* cdsApuracao = nullptr;
  std::unique_ptr<TnClientDataSet> curCFOP, cdsEntrada, cdsSaida, cdsRecolhimento;

 private:
  void CriarCurCFOP();
  // Runs (or re-runs) a movement cursor over the assessed periods of the establishment.
  void CriarCurMovimento(const String& digitos, std::unique_ptr<TnClientDataSet>& ds);
  bool BuscarCFOP(const String& cfop);

  const char* FModulo;
  const char* FChaveDebitos;
};

}  // namespace assessment
