// The amounts the product lines carry besides their value (discount, accessory expenses, freight, insurance and
// non-taxed rebate), with quantity and total, per company and movement: model 1 one line per product, document and
// CFOP under a heading per product, models 2 and 3 one line per product. Each movement ends with its total and, on
// request, the same sums by fiscal classification and by CFOP.
#pragma once

#include <memory>

#include "host/data/FieldMapper.h"
#include "host/report/BaseDll.h"

// Declarations suffice here because the members only hold these types through unique_ptr; the
// source file includes the full ones.
class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnQuebra;

// Runs once per report through ImprimirInterno. The header object lasts for the whole run, the
// detail cursor with its map and break object for one company, and the totalization cursors for
// one movement total. Methods pass data to each other through these members and through the
// report's parameters, so the order of calls in ImprimirInterno matters.
class TOtherTotalsByProduct : public TnrwBaseDll {
 public:
  explicit TOtherTotalsByProduct(TnrwReport* rep);
  // Defined in the source file, where the types held by the unique_ptr members are complete, as
  // their deletion requires.
  ~TOtherTotalsByProduct() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

  // The SQL texts, public so that the tests can read them.
  String PegarSQLDetalhe(int origem, bool ordenar) const;
  String PegarSQLTotalClassFiscal(int origem) const;
  String PegarSQLTotalCFOP(int origem, bool ordenar) const;

 private:
  // ConfigurarQuebra acts on tnqTipoMovimento alone; ImprimirInterno sets either that value or
  // tnqNenhum.
  enum TnQuebras { tnqNenhum, tnqCodigoEmpresa, tnqTipoMovimento, tnqNatureza, tnqProduto };

  // The names must match the columns of the detail query. All models share this map, which is why
  // models 2 and 3 select constants for the document columns.
  struct TMapDetalhe : nFieldMap {
    NFIELD(ORIGEM);
    NFIELD(CODIGOEMPRESA);
    NFIELD(CODIGOPRODUTO);
    NFIELD(CODIGONCM);
    NFIELD(DESCRPRODUTO);
    NFIELD(CHAVELCTOFIS);
    NFIELD(CODIGOPESSOA);
    NFIELD(DATALCTOFIS);
    NFIELD(NUMERONF);
    NFIELD(ESPECIENF);
    NFIELD(SERIENF);
    NFIELD(SUBSERIENF);
    NFIELD(CODIGOCFOP);
    NFIELD(QUANTIDADE);
    NFIELD(VALORTOTAL);
    NFIELD(VALORDESCONTO);
    NFIELD(VALORDESPESA);
    NFIELD(VLRFRETE);
    NFIELD(VLRSEGURO);
    NFIELD(ABATNAOTRIB);
  };
  struct TMapCFOP : nFieldMap {
    NFIELD(CODIGOCFOP);
    NFIELD(DESCRCFOP);
    NFIELD(QUANTIDADE);
    NFIELD(VALORTOTAL);
    NFIELD(VALORDESCONTO);
    NFIELD(VALORDESPESA);
    NFIELD(VLRFRETE);
    NFIELD(VLRSEGURO);
    NFIELD(ABATNAOTRIB);
  };
  struct TMapCLASSFIS : nFieldMap {
    NFIELD(CODIGONCM);
    NFIELD(QUANTIDADE);
    NFIELD(VALORTOTAL);
    NFIELD(VALORDESCONTO);
    NFIELD(VALORDESPESA);
    NFIELD(VLRFRETE);
    NFIELD(VLRSEGURO);
    NFIELD(ABATNAOTRIB);
  };

  void DoAfterSection(TObject*, int section);
  void CarregarParametros();
  String GetMaskQtdeCasaDecimal() const;
  void ConfigurarColunas();
  void CarregarDados();
  // comAlias is true for the select list and false for the group by.
  String PegarCamposDocumento(const String& tabela, bool comAlias) const;
  static String PegarCamposDocumentoVazios();
  String FiltroEstab() const;
  String FiltroProduto() const;
  String FiltroClassFiscal() const;
  String FiltroCFOP() const;
  String FiltroValoresZerados() const;
  String Formatar(const char* modelo, int origem, const String& ordem) const;
  void ConfigurarQuebra();
  void DoImprimirQuebra(const String& texto);
  // The positions in totais follow the order in which ConfigurarQuebra adds the totalizers.
  void DoImprimirTotal(const String& titulo, bool quebraPagina, const TnDoubleArray& totais);
  String DescrTipoMovimento() const;
  String DescrProduto() const;
  void LimparCampos();
  void ImprimirDetalhe();
  void EscreverSomas(double qtde, double total, double desconto, double despesa, double frete, double seguro,
                     double naoTrib);
  void GerarTotalizacao();
  void ListarTotalizacaoClassFiscal(int origem);
  void ListarTotalizacaoCFOP(int origem);
  void ImprimirTitulo(const String& titulo, const String& coluna);
  void LinhaEmBranco();
  void LinhaSeparadora();
  void LiberarEmpresa();
  void Liberar();

  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  std::unique_ptr<TnClientDataSet> cdsDetalhe;
  int FCodigoEmpresa = 0;
  TDateTime FDataInicial, FDataFinal;
  bool FQuebraPorMovimento = false;
  bool FImprimirRegZerado = false;
  String FTipoMovimento, FCodigoProduto, FCodigoEstab, FCodigoCFOP, FGerarTotalizacao, FClassFiscal;
  // Replaced for each company before its rows are read.
  String FMaskQtdeCasaDecimal = "#,##0.000000";
  std::unique_ptr<TnQuebra> Quebra;
  TnQuebras FQuebraPagina = tnqNenhum;
  int FOrdenar = 1;
  // Filled only while GerarTotalizacao runs, which empties them again when it ends.
  std::unique_ptr<TnClientDataSet> cdsCfop, cdsClassFiscal;
  int FModelo = 1;
  // Declared after Quebra, so implicit destruction would remove the map first, although the break
  // object reads its fields; LiberarEmpresa therefore resets the two explicitly in the opposite
  // order.
  std::unique_ptr<TMapDetalhe> FMapDetalhe;
  std::unique_ptr<TMapCFOP> FMapCfop;
  std::unique_ptr<TMapCLASSFIS> FMapClassFis;
};
