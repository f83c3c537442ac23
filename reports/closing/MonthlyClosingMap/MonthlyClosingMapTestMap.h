// The closing map with its blocks in reach of the tests, printing on its own layout into a recorder.
#pragma once

#include <functional>
#include <memory>
#include <tuple>

#include "host/data/ClientDataSet.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMapFixture.h"

namespace closingtest {

// The map with its blocks in reach; ImprimirInterno runs the test's body when one is given.
class TestMap : public TMonthlyClosingMap {
 public:
  using TMonthlyClosingMap::TMonthlyClosingMap;
  // Left empty, a run prints the real map; once Mapa::Rodar sets a body, it stays for later runs
  // of the same map until replaced.
  std::function<void(TestMap&)> Corpo;
  void ImprimirInterno() override {
    if (Corpo)
      Corpo(*this);
    else
      TMonthlyClosingMap::ImprimirInterno();
  }
  // The page header of a run, without a company.
  void ComCabecalho() {
    // Built by hand for tests that need a page header; Rep() must already point at the report, as
    // it does after Mapa's constructor.
    FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, true, false, true, VarArrayOf({8, 8}), -1,
                                                        1, 1, "", "", false);
    // Section events go back to the map through this handler. It captures this, so the report must
    // not print sections after the map is destroyed.
    Rep()->OnAfterSection.Set(this, [this](TObject* s, int n) { DoAfterSection(s, n); });
  }
  void Bloco(const String& titulo, int cabecalho = 12) {
    // Puts the map in the state that ImprimirIPIPorPeriodo also sets up before IniciarBloco:
    // heading not yet printed, heading section chosen, title in place. Change these before the
    // call, not after it.
    FCabecalhoImpresso = false;
    FDetalheCabecalho = cabecalho;
    RepParam("RSubTitulo", titulo);
    IniciarBloco();
  }
  void Mes(int empresa, int estab, const char* uf, TDateTime inicio) {
    // Sets only the fields that identify the month and loads nothing; a block that needs the
    // establishments or the options in force has to go through Preparar.
    FCodigoEmpresa = empresa;
    FCodigoEstab = estab;
    // Both state fields get the same value, so the block's state and the establishment's own state
    // never differ here.
    FSiglaEstado = FSiglaEstadoEstab = uf;
    FDataInicial = inicio;
    // The end follows from the start: 01/01/2026 gives a period that ends on 31/01/2026. Pass the
    // first day of the month, since a later day would shorten the period from the front.
    FDataFinal = EndOfTheMonth(inicio);
  }
  using TMonthlyClosingMap::CalcularFator;
  using TMonthlyClosingMap::CarregarOpcoesTributarias;
  using TMonthlyClosingMap::cdsOpcaoTributaria;
  using TMonthlyClosingMap::cdsPeriodo;
  using TMonthlyClosingMap::CompletarCFOP;
  using TMonthlyClosingMap::curComplementar;
  using TMonthlyClosingMap::curOutraOperacaoFis;
  using TMonthlyClosingMap::DescricaoImposto;
  using TMonthlyClosingMap::DescricaoPeriodoIPI;
  using TMonthlyClosingMap::DetalheOpcao;
  using TMonthlyClosingMap::EhApuracaoICMSAutomatica;
  using TMonthlyClosingMap::ExistePeriodoApurado;
  using TMonthlyClosingMap::FCabecalho;
  using TMonthlyClosingMap::FCabecalhoImpresso;
  using TMonthlyClosingMap::FinalizarBloco;
  using TMonthlyClosingMap::ImprimirDadosProvedor;
  using TMonthlyClosingMap::ImprimirIPIPorPeriodo;
  using TMonthlyClosingMap::ImprimirLinhaTotais;
  using TMonthlyClosingMap::ImprimirLinhaTotaisBase;
  using TMonthlyClosingMap::ImprimirLinhaTotaisImposto;
  using TMonthlyClosingMap::ImprimirLinhaValor;
  using TMonthlyClosingMap::ImprimirOpcaoTributaria;
  using TMonthlyClosingMap::ImprimirOperacoesComplementares;
  using TMonthlyClosingMap::ImprimirOutrasOperacoes;
  using TMonthlyClosingMap::ImprimirTituloVazio;
  using TMonthlyClosingMap::ImprimirTotalGeral;
  using TMonthlyClosingMap::IniciarBloco;
  using TMonthlyClosingMap::IniciarBlocoColunas38;
  using TMonthlyClosingMap::VerificarPeriodoICMS;
  // The federal blocks.
  using TMonthlyClosingMap::AbrirSaidasRetidasNaoCreditadas;
  using TMonthlyClosingMap::CarregarFiliais;
  using TMonthlyClosingMap::CarregarNaturezasRetencao;
  using TMonthlyClosingMap::curSaiRetidaNaoCred;
  using TMonthlyClosingMap::CursorDoHandle;
  using TMonthlyClosingMap::FCdsRetencaoCOFINS;
  using TMonthlyClosingMap::FCdsRetencaoPIS;
  using TMonthlyClosingMap::FCompetFinal;
  using TMonthlyClosingMap::FCompetInicial;
  using TMonthlyClosingMap::FDetalhaRetencao;
  using TMonthlyClosingMap::FDMLalur;
  using TMonthlyClosingMap::FEmpresaMatriz;
  using TMonthlyClosingMap::FImprimirCredApurPerEFD;
  using TMonthlyClosingMap::FImprimirOperCSTConsEFD;
  using TMonthlyClosingMap::FRegimeApuracao;
  using TMonthlyClosingMap::FResumoApuracao;
  using TMonthlyClosingMap::FTipoApuIRPJCSLL;
  using TMonthlyClosingMap::ImprimirContribuicaoPrevidenciaria;
  using TMonthlyClosingMap::ImprimirECF;
  using TMonthlyClosingMap::ImprimirEFDContribuicoes;
  using TMonthlyClosingMap::ImprimirEntradasRetidasNaoApuradas;
  using TMonthlyClosingMap::ImprimirImpostosFederais;
  using TMonthlyClosingMap::ImprimirIPI;
  using TMonthlyClosingMap::ImprimirLALUR;
  using TMonthlyClosingMap::ImprimirLucroPresumido;
  using TMonthlyClosingMap::ImprimirLucroRealDACON;
  using TMonthlyClosingMap::ImprimirRetencoesEFD;
  using TMonthlyClosingMap::ImprimirSaidasRetidasNaoCreditadas;
  using TMonthlyClosingMap::ImprimirSimples;
  using TMonthlyClosingMap::ImprimirSuperSimples;
  using TMonthlyClosingMap::InicioPeriodoECF;
  using TMonthlyClosingMap::LiberarObjetos;
  using TMonthlyClosingMap::NomeColunaMes;
  // The state section.
  using TMonthlyClosingMap::ImprimirICMSMS;
  using TMonthlyClosingMap::ImprimirICMSPE;
  // The month of an establishment as the run prepares it: its company's establishments, whether it speaks for
  // the company, the options in force.
  void Preparar(int empresa, int estab, const char* uf, TDateTime inicio) {
    // The steps depend on each other: Mes sets the company and the establishment first, and
    // curEstab is read only after CarregarFiliais.
    Mes(empresa, estab, uf, inicio);
    CarregarFiliais();
    // Establishment 1 speaks for the company, and so does an only establishment whatever its code.
    // Establishment 4 beside others gives false; alone it gives true.
    FEmpresaMatriz = estab == 1 || curEstab->RecordCount() == 1;
    CarregarOpcoesTributarias();
  }
  // The state blocks of RS, SC, PR, RJ, MT, GO and RO.
  using TMonthlyClosingMap::DescricaoDecendio;
  using TMonthlyClosingMap::ImprimirICMSGO;
  using TMonthlyClosingMap::ImprimirICMSMT;
  using TMonthlyClosingMap::ImprimirICMSPR;
  using TMonthlyClosingMap::ImprimirICMSRJ;
  using TMonthlyClosingMap::ImprimirICMSRO;
  using TMonthlyClosingMap::ImprimirICMSRS;
  using TMonthlyClosingMap::ImprimirICMSRSSimples;
  using TMonthlyClosingMap::ImprimirICMSSC;
};

// The map printing on its own layout into a recorder (a page of the given lines when given).
struct Mapa {
  // Zero keeps the page length of the layout; a small positive number makes page breaks happen
  // after few lines.
  explicit Mapa(int linhas = 0) {
    // The plugin's own layout is loaded, so the section numbers and label names that tests check,
    // such as section 29 or Etiqueta65, come from that file.
    ReportLayout l = ReportLayout::Load(String(FISREP_PLUGIN_DIR) + "/MonthlyClosingMap.json");
    // The length is changed on the local layout before SetLayout hands it to the report; only
    // landscape pages are affected.
    if (linhas > 0) l.Page.Landscape.Lines = linhas;
    rep.SetLayout(l);
    rep.SetSink(&rec);
    map = std::make_unique<TestMap>(&rep);
  }
  void Rodar(std::function<void(TestMap&)> corpo) {
    // The body has to be in place before PrintReport, because ImprimirInterno decides from Corpo
    // what to print.
    map->Corpo = std::move(corpo);
    rep.PrintReport(*map);
  }
  closingtest::Impressao Impresso() const { return Desenhadas(rec); }

  TnrwReport rep;
  RecorderSink rec;
  // Declared last and so destroyed first, while the report it points to still exists.
  std::unique_ptr<TestMap> map;
};

// A module cursor: SEQ (null for a heading), DESCRICAO and VALOR.
inline std::unique_ptr<TnClientDataSet> Provedor(std::initializer_list<std::tuple<int, const char*, double>> linhas) {
  auto c = std::make_unique<TnClientDataSetMem>();
  // The field definitions must be complete before CreateDataSet, which builds the empty dataset
  // from them.
  c->FieldDefs().Add("SEQ", ftInteger);
  c->FieldDefs().Add("DESCRICAO", ftString, 100);
  c->FieldDefs().Add("VALOR", ftFloat);
  c->CreateDataSet();
  // Any negative number stands for a null SEQ, the mark of a heading row that
  // ImprimirIPIPorPeriodo also tests; 0 is kept as a real sequence number.
  for (const auto& [seq, descricao, valor] : linhas)
    c->AppendRecord({seq < 0 ? Variant(Null) : Variant(seq), descricao, valor});
  return c;
}

}  // namespace closingtest
