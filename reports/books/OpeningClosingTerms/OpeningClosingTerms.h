// The opening and closing terms of a fiscal book, for each company and establishment selected. Also the report
// behind the host's "TermsSubReport" modules, which the legal books print inline with the book's parameters.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"
#include "host/rtl/Classes.h"
#include "host/util/ControleAssinaturas.h"
#include "reports/books/OpeningClosingTerms/TermsVariables.h"

class TnClientDataSet;

namespace OpeningClosingTerms {

class TOpeningClosingTerms : public TnrwBaseDll {
 public:
  explicit TOpeningClosingTerms(TnrwReport* rep) : TnrwBaseDll(rep) {}
  ~TOpeningClosingTerms() override;
  static String Versao() { return "[versao: 1.1.23.0]"; }
  void ImprimirInterno() override;

 private:
  void ConfigurarModelo();
  String TextoTermo(const String& codigoEmpresa, const String& dataInicial, const String& dataFinal,
                    const String& numeroLivro, const String& numeroFolha, const String& termo);
  String DadosTermo(const String& data, const String& codigoEmpresa, const String& codigoEstab);
  void ConfigurarPaginaTermo(bool abertura, int folha, bool mostrarEtiqueta, bool mostrarLivro);
  String NomeEstabHistorico();
  void ImprimirRegistro(const String& data, int termo);
  void ImprimirAssinaturasTermo();
  void ImprimirVersoAbertura();
  void ImprimirPaginaEmBranco();
  void PreencherPagina();
  String Param(const String& name) const;
  String DescricaoFolhaEmpresa(int codigoEmpresa);
  void CopiarLinha();

  bool FModoGrafico = false;
  TnClientDataSet* curEmpresas = nullptr;
  String FDescPaginas;
  String FCodigoCont;
  bool FImpSocio = false;
  bool FImpContador = false;
  bool FRedimensionar = true;
  bool FFlag = false;
  String FNomeEmpresa;
  String FInscrFed;
  String FInscrMunicipal;
  String FInscrEstad;
  String FCodigoAtivMunic;
  int FCodigoEmpresa = 0;
  int FCodigoEstab = 0;
  int FTipoInscr = 0;
  int ixCodigoEmpresa = -1, ixNomeEmpresa = -1, ixCodigoEstab = -1;
  std::unique_ptr<TnControleAssinaturas> FControleAssinatura;

  // State of one run, shared by the steps.
  TnStringArray FItens;
  int ixDataInicioAtiv = -1, ixInscrFederal = -1, ixInscrMunic = -1, ixTipoInscr = -1, ixInscrEstad = -1,
      ixCodigoAtivMunic = -1;
  TLayoutVariables FVariaveis;
};

}  // namespace OpeningClosingTerms
