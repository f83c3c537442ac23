// The signature block a report prints into two sections of its own: the partners two to a row, the accountant (the
// one given or the one in charge of the establishment) beside them, and what could not be printed as a warning.
#include "host/util/ControleAssinaturas.h"

#include <gtest/gtest.h>

#include "host/report/BaseDll.h"
#include "host/util/Nrwutilapp.h"
#include "host/util/internal/TestDatabase.h"

namespace {

// Runs the signature block from Nrwutilapp::ImprimeAssinaturas down to the printed sections, with
// records the test inserts itself. Each case prints a small report into a recorder and compares
// the name pairs of section 28 and the returned warning with the expected ones. The layout gives
// the rules one line in section 27 and the name, role and document one line each in section 28,
// with the second signature starting at column 40.
const char* const kLayout = R"({"name": "T", "sections": [{"number": 1, "height": 0}, {"number": 27, "height": 1},
  {"number": 28, "height": 3}],
  "labels": [{"name": "etiAssinatura1", "section": 27, "col": 0, "width": 30, "caption": "______________________________"},
             {"name": "etiAssinatura2", "section": 27, "col": 40, "width": 30, "caption": "______________________________"},
             {"name": "pAssinNome1", "section": 28, "line": 0, "col": 0, "width": 30},
             {"name": "pAssinCargo1", "section": 28, "line": 1, "col": 0, "width": 30},
             {"name": "pAssinDoc1", "section": 28, "line": 2, "col": 0, "width": 30},
             {"name": "pAssinNome2", "section": 28, "line": 0, "col": 40, "width": 30},
             {"name": "pAssinCargo2", "section": 28, "line": 1, "col": 40, "width": 30},
             {"name": "pAssinDoc2", "section": 28, "line": 2, "col": 40, "width": 30}]})";

struct Caso {
  const char* nome;
  int socio;
  // Both flags must be true for the accountant to be printed.
  bool contador, imprimirCont;
  const char* codigoCont;
  // A lone signature leaves the part after the bar empty, as in "BRUNO|".
  std::vector<String> nomes;  // "name 1|name 2" per row
  const char* aviso;
};

class Assinaturas : public testing::TestWithParam<String> {};

TEST_P(Assinaturas, PartnersAndAccountantTwoToARow) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  // The responsible partner is the second one, and the accountant in charge (8) differs from the
  // one passed by code (7), so a wrong choice shows in the names.
  db->Exec(
      "insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, INSCRFEDERAL, CARGOSOCIO) values "
      "(1, 1, 'ANA', '12345678909', 'Sócia'), (1, 2, 'BRUNO', null, null), (1, 3, 'CARLA', null, null);"
      "insert into CFGEMPRESAGEM (CODIGOEMPRESA, SOCIORESPCNPJ) values (1, 2);"
      "insert into CONTADOR (CODIGOCONT, NOMECONT, NUMEROCRC) values (7, 'DORA', '1SC001'), (8, 'EDU', null);"
      "insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB, CONTADORRESPFISCAL) values (1, 1, 8);");
  // Three partners and DORA make four signatures, hence two full rows in the second case. In the
  // last case code 99 matches no row, so nothing is printed and only the warning remains.
  const Caso casos[] = {
      {"the responsible partner", 1, false, true, "", {"BRUNO|"}, ""},
      {"every partner and the accountant given", 2, true, true, "7", {"ANA|BRUNO", "CARLA|DORA"}, ""},
      {"the accountant in charge", 0, true, true, "", {"EDU|"}, ""},
      {"the accountant not printed", 1, true, false, "7", {"BRUNO|"}, ""},
      {"an accountant that does not exist", 0, true, true, "99", {}, "Contador não cadastrado."},
  };
  for (const Caso& c : casos) {
    struct Livro : TnrwBaseDll {
      using TnrwBaseDll::TnrwBaseDll;
      // Set after construction, since the inherited constructors know nothing of it; it must be in
      // place before PrintReport, because ImprimirInterno dereferences it.
      const Caso* caso = nullptr;
      String aviso;
      void ImprimirInterno() override {
        // ImprimirInterno returns nothing, so the warning is kept in a member for the check after
        // printing.
        aviso = Nrwutilapp::ImprimeAssinaturas(Rep(), 27, 28, caso->socio, 1, caso->contador, "31/01/2026",
                                               caso->imprimirCont, caso->codigoCont, false, false, 1);
      }
    };
    TnrwReport rep;
    RecorderSink rec;
    rep.SetLayout(ReportLayout::Parse(kLayout, "t.json"));
    rep.SetSink(&rec);
    Livro livro(&rep);
    livro.caso = &c;
    rep.PrintReport(livro);
    std::vector<String> nomes;
    // Section 28 is printed once per row of signatures, so its events give the pairs in print
    // order.
    for (const RecordedEvent& s : rec.Sections())
      if (s.Number == 28) nomes.push_back(s.Value("pAssinNome1") + "|" + s.Value("pAssinNome2"));
    EXPECT_EQ(nomes, c.nomes) << c.nome;
    EXPECT_EQ(livro.aviso, c.aviso) << c.nome;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, Assinaturas, testing::Values(String("sqlite"), String("pg")), fixture::BackendName);

}  // namespace
