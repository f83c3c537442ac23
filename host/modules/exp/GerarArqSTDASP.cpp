// "TnArqDPGerarArqSTDASP": the ST-DAS worksheet of an SP Simples Nacional establishment for the year of the
// competence given, as the statement's grids A, B and C hold it. Its form's default export is a text file of one
// line per grid row: company;establishment;grid;state or title;January;...;December, amounts with two
// decimals, for every SP establishment of a Simples Nacional company the company and establishment texts select. A simple form of ours:
// the file a state program reads is not described here.
#include <ostream>

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/StDasSP.h"
#include "host/modules/DMPowerParamTab.h"
#include "host/report/MainData.h"
#include "host/rtl/DateUtils.h"

namespace {

class TnArqDPGerarArqSTDASP : public TnDMPowerParamTab {
 public:
  explicit TnArqDPGerarArqSTDASP(TComponent* owner) : TnDMPowerParamTab(owner) {
    DeclareParam("pCodigoEmpresa");
    DeclareParam("pCodigoEstab");
    DeclareParam("pCompet", ParamKind::Date);
  }

  int ExportarPadrao(std::ostream& out) override {
    const TDateTime compet = Date("pCompet");
    if (compet == TDateTime()) throw Exception("Competência inválida (pCompet)");
    // The establishments the panel's texts select (lists and ranges as the panel takes them, empty: all), among
    // the SP establishments of Simples Nacional companies, as the statement's.
    std::unique_ptr<TnClientDataSet> estabs(Nutildb::ExecutarSQL(
        "select E.CODIGOEMPRESA, E.CODIGOESTAB from ESTAB E where E.SIGLAESTADO = 'SP' and " +
            RangeCondition("E.CODIGOEMPRESA", Trim(Param("pCodigoEmpresa")), "pCodigoEmpresa") + " and " +
            RangeCondition("E.CODIGOESTAB", Trim(Param("pCodigoEstab")), "pCodigoEstab") +
            " and exists (select 1 from OPCAOSSIMPLESFEDERAL O where O.CODIGOEMPRESA = E.CODIGOEMPRESA and "
            "O.APURASSIMPLESFEDERAL = '1') order by E.CODIGOEMPRESA, E.CODIGOESTAB",
        Variant()));
    int linhas = 0;
    for (estabs->First(); !estabs->Eof(); estabs->Next()) {
      const int empresa = estabs->Fields(0)->AsInteger(), estab = estabs->Fields(1)->AsInteger();
      for (const stdassp::Linha& l : stdassp::Planilha(empresa, estab, YearOf(compet))) {
        out << empresa << ';' << estab << ';' << l.Grade << ';' << l.Titulo;
        for (double v : l.Meses) out << ';' << FormatFloat("0.00", v);
        out << '\n';
        ++linhas;
      }
    }
    return linhas;
  }

 protected:
  void Calcular() override {}
};

const bool kRegistered = (Nutilform::RegisterModule("TnArqDPGerarArqSTDASP",
                                                    [](TComponent* o) -> TComponent* {
                                                      return new TnArqDPGerarArqSTDASP(o);
                                                    }),
                          true);

}  // namespace
