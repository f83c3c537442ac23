// The monthly ICMS statement of Rio de Janeiro: per establishment, the 27 cursors of "TnFisDPGerarICMSRJ" in eight
// groups (internal operations, internal tax substitution, other ICMS due, interstate operations, free zone and
// free-trade areas, export credit balance, summary, ICMS to pay), each group titled only when it has rows, its
// values written through the statement's parameter record.
#pragma once

#include <functional>
#include <memory>

#include "reports/statements/common/RecordStatement.h"

namespace icmsstatementrj {

// The output values, each the report parameter of its name.
struct TnReportParams : nParamMap {
  NPARAM(pOmitirValorZerado);
  NPARAM(pDataFinal);
  NPARAM(pTitulo);
  NPARAM(pValor1);
  NPARAM(pValor2);
  NPARAM(pValor3);
  NPARAM(pValor4);
  NPARAM(pValor5);
  NPARAM(pValor6);
  NPARAM(pValor7);
  NPARAM(pValor8);
  NPARAM(pValor9);
  NPARAM(pQuebra);
  NPARAM(pNomeEstab);
};

}  // namespace icmsstatementrj

class TIcmsStatementRJ : public statements::TMonthlyStatement {
 public:
  explicit TIcmsStatementRJ(TnrwReport* rep);
  static String Versao() { return "[versao: 1.0.0.0]"; }

 protected:
  void Preparar() override;
  std::unique_ptr<TnCabecalhoRelatorio> CriarCabecalho(bool individual) override;
  bool QuebraAntesDe(int empresa, int estab) const override;
  void ImprimirDemonstracao() override;

 private:
  void ImprimirTitulo(const String& texto);
  void ImprimirLinhaVazia();
  void LimparValores();
  void ImprimirGrupo(const String& titulo);
  // A block under its group's title with a sub-title: a page end inside its rows repeats the group title, the
  // sub-title (or repetido) and the heading.
  void Bloco(TnClientDataSet* ds, const String& grupo, const String& subtitulo, const String& repetido, int cabecalho,
             int linha, const std::function<void()>& valores);
  // A list that titles itself (other ICMS due, free zone, ICMS to pay).
  void Lista(TnClientDataSet* ds, const String& titulo, int cabecalho, int linha, bool repeteTitulo, bool fecha,
             const std::function<void()>& valores);
  void ImprimirCFOPs(TnClientDataSet* ds, const String& subtitulo);
  void ImprimirLinhaCFOP(const String& subtitulo);
  void Ajustes(TnClientDataSet* ds, const String& grupo, const String& subtitulo, const String& repetido = "");
  void CFOPsST(TnClientDataSet* ds, const String& subtitulo);
  void Valores(std::initializer_list<String> textos);
  void ImprimirZonaFranca();

  std::unique_ptr<icmsstatementrj::TnReportParams> FParams;
  bool FDataFinalEscrita = false;
  TnClientDataSet *cdsZonaFranca = nullptr, *cdsCompensacaoProprio = nullptr, *cdsOperacoesProprias = nullptr,
                  *cdsICMRecolher = nullptr, *cdsOperInternaEntrada = nullptr, *cdsOperInternaSaida = nullptr,
                  *cdsSTEntrada = nullptr, *cdsSTSaida = nullptr, *cdsOperInternaOutrosCreditos = nullptr,
                  *cdsOperInternaOutrosDebitos = nullptr, *cdsOperInternaEstornoCreditos = nullptr,
                  *cdsOperInternaEstornoDebitos = nullptr, *cdsOperInternaDeducoes = nullptr,
                  *cdsOperInternaPrazosEspeciais = nullptr, *cdsSTOutrosCreditos = nullptr,
                  *cdsSTOutrosDebitos = nullptr, *cdsSTEstornoCreditos = nullptr, *cdsSTEstornoDebitos = nullptr,
                  *cdsSTDeducao = nullptr, *cdsSTPrazosEspeciais = nullptr, *cdsOutrosICMSDevidos = nullptr,
                  *cdsOperInterEstaduaisEntrada = nullptr, *cdsOperInterEstaduaisSaida = nullptr,
                  *cdsOperacoesST = nullptr, *cdsCompensacaoEstab = nullptr, *cdsCreditosRecebidos = nullptr,
                  *cdsApuracaoSaldos = nullptr;
};
