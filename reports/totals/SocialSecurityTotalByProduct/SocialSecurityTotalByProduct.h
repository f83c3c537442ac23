// The revenue subject to the employer's contribution on revenue, with its base, rate and contribution: one line per
// document of the natures whose rule is not tied to products (from the base-calculation module) and per product
// line of the products whose rule goes by NCM (own SQL), per company, grouped by the group-break object, with the
// totalization tables by nature (CFOP) and by fiscal classification (NCM) after each company.
#pragma once

#include <map>
#include <memory>

#include "host/data/FieldMapper.h"
#include "host/report/BaseDll.h"

// Declares a report whose public overrides are the entry points for printing and parameter events,
// while private methods load, calculate and print. Most of those methods return nothing and take
// few arguments, so rows, options and totals pass between them through the member datasets, field
// maps and parameter fields. That shared state has to be filled before a printing method reads it.
class TnCabecalhoRelatorio;
class TnClientDataSet;
class TnQuebra;

// The values combine as bits: 1 | 2 gives 3, both tables. Being an enum class, it needs an
// explicit cast to or from an integer parameter.
enum class tnTotalizar { tnTNenhum = 0, tnTNatureza = 1, tnTClassif = 2, tnTAmbos = 3 };

struct TMapMovto : nFieldMap {
  NFIELD(Movimento);
  NFIELD(CodigoEmpresa);
  NFIELD(CodigoEstab);
  NFIELD(ChaveLctoFis);
  NFIELD(DataLctofis);
  NFIELD(CodigoCFOP);
  NFIELD(DescrCFOP);
  NFIELD(CodigoPessoa);
  NFIELD(NumeroNF);
  NFIELD(Seq);
  NFIELD(CodigoProduto);
  NFIELD(ReferenProduto);
  NFIELD(CodigoNCM);
  NFIELD(CodigoAtividade);
  NFIELD(DescrProduto);
  NFIELD(CodigoOperacaoFis);
  NFIELD(Tipo);
  NFIELD(RegraReceita);
  NFIELD(RegraBaseCalculo);
  NFIELD(VlrProduto);
  NFIELD(VrDescontoProduto);
  NFIELD(VrDespesaAcessoriaProduto);
  NFIELD(VlrFreteProduto);
  NFIELD(VlrSeguroProduto);
  NFIELD(VlrIPIProduto);
  NFIELD(VrSubTributProduto);
  NFIELD(VrAbatimentoProduto);
  NFIELD(VlrSubTribut);
};

// Shares the identifying columns of TMapMovto but has no operation, type or rule columns, so
// whatever depends on those must be settled before a row is reduced to revenue, base, rate and
// contribution.
struct TMapDado : nFieldMap {
  NFIELD(Movimento);
  NFIELD(CodigoEmpresa);
  NFIELD(CodigoEstab);
  NFIELD(ChaveLctoFis);
  NFIELD(CodigoCFOP);
  NFIELD(DescrCFOP);
  NFIELD(DataLctofis);
  NFIELD(CodigoPessoa);
  NFIELD(Seq);
  NFIELD(NumeroNF);
  NFIELD(CodigoProduto);
  NFIELD(CodigoNCM);
  NFIELD(DescrProduto);
  NFIELD(CodigoAtividade);
  NFIELD(ValorReceita);
  NFIELD(BaseCalculo);
  NFIELD(Aliquota);
  NFIELD(ValorImposto);
};

struct TMapConfigNatureza : nFieldMap {
  NFIELD(CODIGOESTAB);
  NFIELD(CODIGOCFOP);
  NFIELD(DESCRCFOP);
  NFIELD(CODIGOOPERACAOFIS);
  NFIELD(TIPO);
  NFIELD(REGRABASECALCULO);
  NFIELD(REGRARECEITA);
};

class TSocialSecurityTotalByProduct : public TnrwBaseDll {
 public:
  explicit TSocialSecurityTotalByProduct(TnrwReport* rep);
  // Defined out of line because TnQuebra and TnCabecalhoRelatorio are incomplete here, and
  // unique_ptr needs the full types to delete them.
  ~TSocialSecurityTotalByProduct() override;
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject* sender, TnpqParamItem* item) override;
  void DoParamEnter(TObject*, TnpqParamItem*) override {}
  void DoParamExit(TObject*, TnpqParamItem*) override {}

 private:
  void DoAfterSection(TObject*, int section);
  void Liberar();
  // The data.
  void CarregarParametros();
  void CriarTabelas();
  void GerarMovimento();
  void GerarDadosNatureza();
  void GerarDadosProduto();
  void CarregarConfigNatureza();
  static String SQLConfigNatureza();
  String MontarSQLProduto(int movimento);
  double PercentualDemonstrativo(int operacao);
  int AtividadePreponderante();
  bool EhAtividadeNaoIncidente(const String& codigo) const;
  // Takes no argument and is const, so the state it judges must already be loaded when it is
  // called.
  bool EhReceitaNaoIncidentePredominante() const;
  String AtividadeGenerica(int tipo, int operacao, const String& codigo) const;
  double AliquotaOperacao(int operacao);
  double AliquotaNCM(const String& ncm);
  static double CalcularImposto(double base, double aliquota);
  void SomarTotalNatureza();
  void SomarTotalClassificacao();
  // The code is an int, so an NCM passed here loses a leading zero: 04012010 arrives as 4012010.
  void SomarTotal(int tipo, int codigo, const String& descricao);
  // The printing.
  void MontarQuebras();
  void AcrescentarOrdem();
  void ImprimirLinhaDetalhe();
  void DoImprimirQuebra(const String& texto);
  // Totals are matched by position only, so callers must keep the vector in the order the printing
  // expects.
  void DoImprimirTotal(const String& titulo, bool quebraPagina, const std::vector<double>& totais);
  void ImprimirTotalizacoes();
  void ImprimirTotalizacao(int tipo, const String& titulo);
  void ImprimirTituloTotalizacao(const String& titulo);
  void ImprimirTotalTotalizacao(double receita, double base, double imposto);
  void ImprimirLinhaVazia();
  void ImprimirSecao11();
  String DescricaoEmpresa();

  // Members are destroyed in reverse order of declaration, so this object outlives the field maps
  // and the header.
  std::unique_ptr<TnQuebra> FQuebra;
  TDateTime FDataInicial, FDataFinal;
  int FModelo = 0;
  bool FDesonerarOperacoes = false;
  int FOrdenar = 1;
  int FTipoMvto = 1;
  tnTotalizar FTotalizar = tnTotalizar::tnTNenhum;
  int FTipoReceita = 0;
  int FCodigoEmpresa = 0, FCodigoEstab = 0;
  String FCodigoProduto, FClassifFiscal, FCfop;
  String FAgrupar;
  String FTotalizador;
  std::unique_ptr<TMapMovto> FMapMovto;
  std::unique_ptr<TMapDado> FMapDado;
  std::unique_ptr<TMapConfigNatureza> FMapConfigNatureza;
  bool FQuebraPorMovimento = false;
  bool FImpItemZerado = false;
  // These dataset pointers start null and, being raw, are not freed by member destruction.
  TnClientDataSet* cdsMovimentoProduto = nullptr;
  TnClientDataSet* cdsDados = nullptr;
  TnClientDataSet* cdsTotal = nullptr;
  TnClientDataSet* cdsConfigNatureza = nullptr;
  TnClientDataSet* cdsPercDemostrativo = nullptr;
  double FvlrPercIncidente = 0;
  double FvlrPercNIncidente = 0;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  // Reading a missing key with operator[] would insert an empty name; find leaves the map
  // unchanged.
  std::map<int, String> FNomesEmpresa;
};
