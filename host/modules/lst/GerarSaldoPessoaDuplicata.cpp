// "TnFisDPGerarSaldoPessoaDuplicata": the party ledger's module. Per party of the company (and establishment, with
// "pTotalizarEstab" 1) its balance before the period and its movement in it ("nClientDataSetDuplicata"); the
// parcel rows of the period (instalments, payments, discounts: the SQL core of SaldoPessoa.h) are written, one
// file per range of parties, into the run's work folder and listed in "cdsRangePessoa" (CodigoPessoaIni,
// FilePath), so that a report over many parties holds one range in memory at a time. The files are the module's:
// those of a run are removed by the next run, by Reiniciar, when the module is freed and with the run's work
// folder. "nClientDataSetParcela" is delivered empty, for the report to load a file into. The flags that shape the
// other trade-note listings (pDetalharParcela, pListarMovimento, pRelacionarEstab, pListarProvisao,
// pListarSomenteParcelasPendente, pListarParcelaPorTipo, pLevarTotalParcela, pListarAcrescimosDescontoParcela,
// pTipoAgruparData) are accepted and give the ledger's form: one parcel row per instalment, payment and discount.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/data/SqliteWorkTable.h"
#include "host/modules/DMPowerParam.h"
#include "host/modules/lst/SaldoPessoa.h"

namespace {

std::atomic<int> gArquivos{0};

class TnFisDPGerarSaldoPessoaDuplicata : public TnDMPowerParam {
 public:
  explicit TnFisDPGerarSaldoPessoaDuplicata(TComponent* owner) : TnDMPowerParam(owner) {
    for (const char* n : {"pCodigoPessoa", "pTituloCredito", "pCodigoEstab"}) DeclareParam(n);
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    DeclareParam("pTipoMovimento", ParamKind::Integer, "1");
    DeclareParam("pListarSaldoAnterior", ParamKind::Text, "1");
    DeclareParam("pTotalizarEstab", ParamKind::Text, "1");
    for (const char* n : {"pTipoAgruparData", "pDetalharParcela", "pListarMovimento", "pRelacionarEstab",
                          "pListarProvisao", "pListarSomenteParcelasPendente", "pListarParcelaPorTipo",
                          "pLevarTotalParcela", "pListarAcrescimosDescontoParcela"})
      DeclareParam(n);
    // Parties a parcel file holds.
    DeclareParam("pPessoasPorArquivo", ParamKind::Integer, "500");
    DeclareResult("nClientDataSetDuplicata",
                  {{"CODIGOPESSOA", ftInteger},
                   {"NOMEPESSOA", ftString, 100},
                   {"INSCRFEDERALPESSOA", ftString, 20},
                   {"SANSALDO", ftCurrency},
                   {"MOVValorTotal", ftCurrency},
                   {"MOVValorPago", ftCurrency},
                   {"MOVValorTarifa", ftCurrency},
                   {"MOVValorJuros", ftCurrency},
                   {"MOVValorMulta", ftCurrency},
                   {"MOVValorDesconto", ftCurrency}},
                  "CODIGOPESSOA");
    DeclareResult("nClientDataSetParcela", {{"CODIGOPESSOA", ftInteger},
                                            {"NUMERODUPLICATA", ftString, 20},
                                            {"SERIEDUPLICATA", ftString, 5},
                                            {"TIPO", ftInteger},
                                            {"DATALCTOFIS", ftDate},
                                            {"DATAPGTO", ftDate},
                                            {"VALOR", ftCurrency},
                                            {"CODIGOESTAB", ftInteger}});
    DeclareResult("cdsRangePessoa", {{"CodigoPessoaIni", ftInteger}, {"FilePath", ftString, 250}});
  }
  ~TnFisDPGerarSaldoPessoaDuplicata() override { RemoverArquivos(); }

  void Reiniciar() override {
    RemoverArquivos();
    TnDMPowerParam::Reiniciar();
  }

 protected:
  void Calcular() override {
    RemoverArquivos();
    const saldopessoa::Lado lado = saldopessoa::LadoDe(Integer("pTipoMovimento", 1));
    saldopessoa::Selecao s;
    if (Param("pTotalizarEstab") == "1") s.Estab = Trim(Param("pCodigoEstab"));
    s.Pessoa = Trim(Param("pCodigoPessoa"));
    s.TituloCredito = Trim(Param("pTituloCredito"));
    const Variant values = VarArrayOf({Integer("pCodigoEmpresa"), Date("pDataInicial"), Date("pDataFinal")});
    LoadQuery("nClientDataSetDuplicata", saldopessoa::SqlPessoas(lado, s, Param("pListarSaldoAnterior") != "0"),
              values);
    LoadQuery("nClientDataSetParcela", saldopessoa::SqlParcelas(lado, s), values);
    Gravar(Result("nClientDataSetParcela"), Result("cdsRangePessoa"), std::max(1, Integer("pPessoasPorArquivo", 500)));
  }

 private:
  // The parcel rows, party by party, into files of porArquivo parties each; the cursor is left empty.
  void Gravar(TnClientDataSet* parcelas, TnClientDataSet* faixas, int porArquivo) {
    std::unique_ptr<TnClientDataSet> arquivo;
    int pessoas = 0, anterior = 0;
    auto fechar = [&] {
      if (!arquivo) return;
      const String path =
          WorkFiles::Dir() + "/fis-parcelas-" + std::to_string(::getpid()) + "-" + std::to_string(++gArquivos) + ".cds";
      FArquivos.push_back(path);
      arquivo->SaveToFile(path);
      faixas->FieldByName("FilePath")->SetAsString(path);
      faixas->Post();
      arquivo.reset();
    };
    TField* pessoa = parcelas->FieldByName("CODIGOPESSOA");
    for (parcelas->First(); !parcelas->Eof(); parcelas->Next()) {
      const int codigo = pessoa->AsInteger();
      if (!arquivo || codigo != anterior) {
        if (arquivo && pessoas == porArquivo) fechar();
        if (!arquivo) {
          arquivo = std::make_unique<TnClientDataSetMem>();
          for (int i = 0; i < parcelas->FieldDefs().Count(); ++i) arquivo->FieldDefs().Add(parcelas->FieldDefs()[i]);
          arquivo->CreateDataSet();
          pessoas = 0;
          faixas->Append();
          faixas->FieldByName("CodigoPessoaIni")->SetAsInteger(codigo);
        }
        ++pessoas;
        anterior = codigo;
      }
      arquivo->Append();
      arquivo->CopyFields(parcelas);
      arquivo->Post();
    }
    fechar();
    parcelas->EmptyDataSet();
    faixas->First();
  }

  void RemoverArquivos() {
    std::error_code ec;
    for (const String& f : FArquivos) std::filesystem::remove(f, ec);
    FArquivos.clear();
  }

  std::vector<String> FArquivos;
};

TComponent* Create(TComponent* owner) { return new TnFisDPGerarSaldoPessoaDuplicata(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPGerarSaldoPessoaDuplicata", Create), true);

}  // namespace
