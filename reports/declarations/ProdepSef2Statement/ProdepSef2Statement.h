// The PRODEPE statement of a PE establishment under SEF II: month by month the entry and output lines of the
// module "TnFisDPGerarICMSPEProdepSEFII" with their incentivised and non-incentivised amounts, rates, ICMS and
// presumed credit, by sub-assessment with sub-assessment and movement totals, then per sub-assessment the closing
// computation of the incentive (type 4 or the others). Incentive type 1 prints on its own section set.
#pragma once

#include <memory>

#include "host/report/BaseDll.h"
#include "reports/declarations/common/Declaracao.h"

// A declaration is enough here because the class holds the module through a unique_ptr; the
// destructor is therefore defined in the .cpp.
class TnDMPowerParam;

namespace prodep_sef2 {
// Mapped on two datasets of equal structure: the module's cursor and the totals of Totalizar. The
// members refer to the current row, so their values change with Next, and their names have to
// match the columns.
struct TMapLctos : nFieldMap {
  NFIELD(DATALCTOFIS);
  NFIELD(PERCENTUAL);
  NFIELD(SUBAPURACAOBENEFICIO);
  NFIELD(TipoMov);
  NFIELD(CODIGOPESSOA);
  NFIELD(NUMERONF);
  NFIELD(CodigoCFOP);
  NFIELD(EntradasNaoIncentivadas);
  NFIELD(EntradasIncentivadas);
  NFIELD(SaidasNaoIncentivadas);
  NFIELD(SaidasIncentivadas);
  NFIELD(SaldoDevedorICMS);
  NFIELD(CreditoPresumidosEntradas);
  NFIELD(CreditoPresumidoSaidas);
  NFIELD(TotalIncentivadoProdep);
  NFIELD(ALIQICMS);
  NFIELD(SaldoICMS);
  NFIELD(EntradasNaoIncentivadasAliqICMS);
  NFIELD(EntradasIncentivadasAliqICMS);
  NFIELD(SaidasNaoIncentivadasAliqICMS);
  NFIELD(SaidasIncentivadasAliqICMS);
  NFIELD(EntradasNaoIncentivadasICMS);
  NFIELD(EntradasCreditoIncentivado);
  NFIELD(EntradasIncentivadasICMS);
  NFIELD(SaidasNaoIncentivadasICMS);
  NFIELD(SaidasIncentivadasICMS);
  NFIELD(SaidasIncentivadasForaNordeste);
  NFIELD(CreditoPresumidoForaNordeste);
};
}  // namespace prodep_sef2

class TProdepSef2Statement : public TnrwBaseDll {
 public:
  explicit TProdepSef2Statement(TnrwReport* rep);
  ~TProdepSef2Statement() override;
  static String Versao() { return "[versao: 1.1.2.0]"; }
  void ImprimirInterno() override;
  void DoParamChange(TObject*, TnpqParamItem*) override {}
  void DoParamEnter(TObject*, TnpqParamItem*) override {}

  // The zero defaults matter: assigning {} is how the sums are reset.
  struct tnTotaisMovimento {
    double NaoIncentivadas = 0, NaoIncentivadasICMS = 0, Incentivadas = 0, IncentivadasICMS = 0,
           CreditoPresumido = 0;
  };

 private:
  void ValidarOpcao();
  bool VerificarOpcao(const String& codigo) const;
  void IniciarParams();
  void ConfigurarCabecalho();
  void ConfigurarDM();
  void ImprimirMovimentacao();
  void Totalizar();
  void TotalizarSubApuracao();
  void TotalizarMovimento();
  void IniciarTotalSubApuracao() { FTotalSubApuracao = {}; }
  void IniciarTotalMovimento() { FTotalMovimento = {}; }
  void ImprimirTotalSubApuracao();
  void ImprimirTotalMovimento();
  void ImprimirTotal();
  void Somar(tnTotaisMovimento& total);
  void ImprimirTotais(const String& titulo, tnTotaisMovimento& total);
  void CriarTotalSubApuracao();

  TField *afld_CodigoEmpresa = nullptr, *afld_CodigoEstab = nullptr, *afld_TipoInscr = nullptr,
         *afld_InscrFederal = nullptr, *afld_InscrEstadual = nullptr;
  bool FNaoIncentivado = false;
  tnTotaisMovimento FTotalMovimento, FTotalSubApuracao;
  TDateTime FDataInicial, FDataFinal, FInicioMes, FFimMes;
  TnTipoInscrFederal FTipoInscr = tiCPF;
  // Code of the line printed last, needed for the title of its total when the cursor has already
  // left it.
  String FSubApuracao;
  // Non-incentivised amounts waiting for the next closing section, including those of the row with
  // a blank code.
  double FTotalSaidaNIncentivada = 0, FTotalEntradaNIncentivada = 0;
  // Not owned: each mapping belongs to its dataset and has to be taken again when that dataset is
  // replaced, as happens every month.
  prodep_sef2::TMapLctos *FMapLctos = nullptr, *FMapTotSubApu = nullptr;
  // Obtained from FDM after each execution and not released separately; it must not be used once
  // FDM is reset.
  TnClientDataSet* curDados = nullptr;
  // Recreated for each month, with one row per sub-assessment code.
  std::unique_ptr<TnClientDataSet> cdsTotalGerarSubApuracao;
  std::unique_ptr<TnDMPowerParam> FDM;
  String FTipoSubApuracao, FTipoIncentivo, FMovimento;
  // Trimmed codes without blanks, in the order given. The order counts, because FNaoIncentivado
  // depends on the first.
  std::vector<String> FCodigosSubApuracao;
  // The defaults are the sections for types other than 1. IniciarParams sets all six on each run,
  // and the type 1 numbers are each 6 higher.
  int FBandaCabEntradas = 8, FBandaDetEntradas = 9, FBandaCabSaidas = 10, FBandaDetSaidas = 11, FBandaTotal = 13,
      FBandaTotalizacao = 12;
};
