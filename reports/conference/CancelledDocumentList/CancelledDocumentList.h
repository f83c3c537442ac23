// The cancelled document list: per company and establishment, the entry and then the exit documents of a period in
// the situations chosen (2 cancelled, 4 denied, 5 disused), one line per CFOP line, with the situation shown when
// more than one was chosen.
#pragma once

#include <memory>

#include "reports/conference/common/Conference.h"

class TCancelledDocumentList : public listings::TListing {
 public:
  explicit TCancelledDocumentList(TnrwReport* rep);
  ~TCancelledDocumentList() override;
  static String Versao() { return "[versao: 1.1.3.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}
  // "Cancelado", "Denegado", "Inutilizado" for 2, 4, 5; "" for any other code.
  static String DescricaoSituacao(int codigo);

 protected:
  void ReleaseRun() override;
  void DoAfterSection(TObject* Sender, int Section) override;

 private:
  void ValidarParametros();
  void MontarSituacao();
  String FiltroEstab(const String& coluna) const;
  void CarregarFiliais();
  void ImprimirEmpresa();
  void Imprimir(std::unique_ptr<TnClientDataSet>& cursor, const String& lado, const String& descricao,
                const String& tipoPessoa);
  String GetSqlDocumentos(const String& lado) const;
  void ImprimirDocumentos(TnClientDataSet* cursor);
  void linhaBranco();

  std::unique_ptr<TnClientDataSet> curEntrada, curSaida, curFilial;
  TDateTime FDataInicial, FDataFinal;
  int FOrdenar = 0;
  bool FEntrada = false, FSaida = false, FQuebrarPagina = false, FExibirSituacaoDoc = false;
  bool FPrimeiraEmpresa = true;
  String FFiltroSituacao, FFiltroEstab;
};
