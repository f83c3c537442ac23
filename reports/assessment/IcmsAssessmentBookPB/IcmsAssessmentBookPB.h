// The ICMS assessment book of PB (book type 6, second generation): per establishment and assessed period, the CFOP
// movement of "TnFisDPGerarICMSPB", its three quadros with the other operations typed under their lines, and the
// state debits; every line printed is kept and handed to the report's main data set at the end of the print.
#pragma once

#include <memory>

#include "reports/assessment/common/AssessmentBookProvider.h"

class TIcmsAssessmentBookPB : public assessment::TAssessmentBookProvider {
 public:
  explicit TIcmsAssessmentBookPB(TnrwReport* rep);
  ~TIcmsAssessmentBookPB() override;
  static String Versao() { return "[versao: 1.1.88.0]"; }

 protected:
  String GetSQLOutraOperacao() override;
  void CriarModulosLivro() override;
  void LiberarObjetosLivro() override;
  void GetDMsLivro() override;
  void ImprimirApuracao() override;
  void DepoisDaLinhaQuadro(TnClientDataSet* ds) override;
  void GuardarLinha(bool entradas, const String& conta, const String& codigo, const String& descricao,
                    const assessment::TRecTotal& valor) override;
  void DepoisDoTotalGeral(bool entradas) override;

 private:
  void CriarCdsDados();
  void AdicionarDados(const String& tipoRegistro, const String& codContabil, const String& codFiscal,
                      const String& natureza, double valorContabil, double baseCalculo, double imposto, double isentas,
                      double outras);
  // The rows kept, in place of the establishments, once the book is drawn for good.
  void CarregarDadosRelatorio();
  void ImprimirQuadro(TnClientDataSet* ds, const String& titulo);
  // Those of the line's code, or of the codes that stand under it.
  void ImprimirOutrasOperacoesLinha(int codigo);

  TnClientDataSet *cdsCreditos = nullptr, *cdsDebitos = nullptr, *cdsICMS = nullptr, *cdsDebitosEst = nullptr;
  std::unique_ptr<TnClientDataSet> cdsDados;
  String FQuadro;  // the title of the quadro being printed
};
