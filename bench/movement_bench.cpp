// The movement source of the module-fed assessment books alone: a state's module (by default
// "TnFisDPGerarICMSPB") run once a month over a year of one establishment, as its book runs it once a period.
// Prints the establishment's ICMS lines of the year, the movement rows the module delivered, the seconds of the
// slowest month and of the year, and the peak memory of the process.
//
//   movement_bench DB [--modulo NAME] [--empresa N] [--estab N] [--ano YYYY] [--deduz]
//
// "TnFisDPGerarICMSSP" takes the month as its two dates, and --deduz sets its "pDeduzSTeIPI".
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/BenchHost.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"

namespace {

using bench::Clock;
using bench::Since;

struct Options {
  String Db, Modulo = "TnFisDPGerarICMSPB";
  int Empresa = 1, Estab = 11, Ano = 2026;
  bool Deduz = false;
};

int Usage() {
  std::fprintf(stderr, "usage: movement_bench DB [--modulo NAME] [--empresa N] [--estab N] [--ano YYYY] [--deduz]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* a = argv[i];
    const char* v = nullptr;
    if (!std::strcmp(a, "--deduz")) {
      o.Deduz = true;
    } else if (!std::strcmp(a, "--modulo") && (v = next())) {
      o.Modulo = v;
    } else if (!std::strcmp(a, "--empresa") && (v = next())) {
      o.Empresa = std::atoi(v);
    } else if (!std::strcmp(a, "--estab") && (v = next())) {
      o.Estab = std::atoi(v);
    } else if (!std::strcmp(a, "--ano") && (v = next())) {
      o.Ano = std::atoi(v);
    } else if (a[0] != '-' && o.Db.empty()) {
      o.Db = a;
    } else {
      return Usage();
    }
  }
  if (o.Db.empty()) return Usage();
  try {
    bench::HostDatabase banco(o.Db);
    const Variant chave = VarArrayOf({o.Empresa, o.Estab, EncodeDate(o.Ano, 1, 1), EncodeDate(o.Ano, 12, 31)});
    long linhas = 0;
    for (const char* t : {"LCTOFISENTCFOP", "LCTOFISSAICFOP"}) {
      std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
          String("select count(*) from ") + t +
              " where CODIGOEMPRESA = :e and CODIGOESTAB = :s and DATALCTOFIS between :d1 and :d2 and TIPOIMPOSTO = 1",
          chave));
      linhas += c->Fields(0)->AsInteger();
    }
    const bool sp = SameText(o.Modulo, "TnFisDPGerarICMSSP");
    TComponent* c = Nutilform::CriarDMNovo(o.Modulo, nullptr);
    std::unique_ptr<TnDMPowerParam> m(dynamic_cast<TnDMPowerParam*>(c));
    if (!m) throw Exception(o.Modulo + " is not a calculation module");
    TnpqPowerParam* p = m->Params();
    p->Param("pCodigoEmpresa")->SetValue(IntToStr(o.Empresa));
    p->Param("pCodigoEstab")->SetValue(IntToStr(o.Estab));
    if (sp) p->Param("pDeduzSTeIPI")->SetAsBoolean(o.Deduz);
    long linhasModulo = 0;
    double pior = 0;
    const auto t0 = Clock::now();
    for (int mes = 1; mes <= 12; ++mes) {
      const TDateTime inicio = EncodeDate(o.Ano, mes, 1);
      if (sp) {
        p->Param("pDataInicialEspec")->SetAsDate(inicio);
        p->Param("pDataFinalEspec")->SetAsDate(DateOf(EndOfTheMonth(inicio)));
      } else {
        p->Param("pDataInicial")->SetAsDate(inicio);
      }
      const auto t = Clock::now();
      m->Executar();
      pior = std::max(pior, Since(t));
      for (const char* nome : {"cdsEntradas", "cdsSaidas", "cdsEntrada", "cdsSaida"})
        if (auto* ds = dynamic_cast<TnClientDataSet*>(m->FindComponent(nome))) linhasModulo += ds->RecordCount();
    }
    const double ano = Since(t0);
    std::printf("module %s establishment %d/%d year %d\n", o.Modulo.c_str(), o.Empresa, o.Estab, o.Ano);
    std::printf("icms_lines %ld movement_rows %ld year_seconds %.3f slowest_month_seconds %.3f peak_mb %.0f\n", linhas,
                linhasModulo, ano, pior, bench::PeakKb() / 1024.0);
    m.reset();
  } catch (const Exception& e) {
    std::fprintf(stderr, "movement_bench: %s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
