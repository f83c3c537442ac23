// The federal option objects on a fixture database: the row in force at a date, a range in which some row
// applies, the EFD and ECF codes and records; and the automatic-code ICMS controllers narrowed step by step.
#include <gtest/gtest.h>

#include "host/fiscal/Nautocodcontroleicmsfactory_u.h"
#include "host/fiscal/Nutilcontpatronal_u.h"
#include "host/fiscal/Nutillalur_u.h"
#include "host/fiscal/Nutillucropresumido_u.h"
#include "host/fiscal/Nutillucroreal_u.h"
#include "host/fiscal/Nutilopcaoecf_u.h"
#include "host/fiscal/Nutilopcaoefd_u.h"
#include "host/rtl/DateUtils.h"
#include "host/util/internal/TestDatabase.h"

namespace {

// Test dates are written day first, while the inserts use year-month-day.
TDateTime D(const char* s) { return StrToDate(s); }

// The parameter is the backend name, so each case below runs once per database.
class FederalOptions : public testing::TestWithParam<String> {};

// Presumed profit applied in 2025, stopped on 31/01/2026 and came back on 15/03/2026.
TEST_P(FederalOptions, PresumedAndRealProfit) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(
      "insert into OPCAOLUCROPRESUMIDO (CODIGOEMPRESA, DATALUCROPRESUMIDO, APURALUCROPRESUMIDO) values "
      "(1, '2025-01-01', '1'), (1, '2026-01-31', '0'), (1, '2026-03-15', '1');"
      "insert into OPCAOLUCROREAL (CODIGOEMPRESA, DATALUCROREAL, APURALUCROREAL) values (1, '2026-01-31', '1');");
  // The accessor hands out one shared object, as the next check proves. The company and dates set
  // on it stay until they are changed.
  TnUtilLucroPresumido* p = Nutillucropresumido_u::ControleLucroPresumido();
  EXPECT_EQ(Nutillucropresumido_u::ControleLucroPresumido(), p);
  p->SetCodigoEmpresa(1);
  struct Faixa {
    const char *Inicio, *Fim;
    // January is true although the stop is dated on its last day, because the 2025 row still
    // covers the days before. February has only the stopped row in force. March starts stopped but
    // holds the return of the 15th. The last range is reversed and gives false, even though the
    // 15th lies between its two dates.
    bool Apura;
  } faixas[] = {{"01/01/2026", "31/01/2026", true},   // in force on the first days
                {"01/02/2026", "28/02/2026", false},  // stopped before the range
                {"01/03/2026", "31/03/2026", true},   // came back within the range
                {"01/01/2024", "31/12/2024", false},
                {"31/03/2026", "01/03/2026", false}};
  // Both ends are set anew for each range, since the object keeps the previous ones.
  for (const Faixa& f : faixas) {
    p->SetDataInicial(D(f.Inicio));
    p->SetDataFinal(D(f.Fim));
    EXPECT_EQ(p->ApuraLucroPresumido(), f.Apura) << f.Inicio;
  }
  // Asked with a single date, only the row in force that day counts, and a row takes effect on its
  // own date: the 30th is still assessed, the 31st is not. The zero date gives false.
  EXPECT_TRUE(p->ApuraLucroPresumido(D("30/01/2026")));
  EXPECT_FALSE(p->ApuraLucroPresumido(D("31/01/2026")));
  EXPECT_FALSE(p->ApuraLucroPresumido(TDateTime()));

  TnUtilLucroReal* r = Nutillucroreal_u::ControleLucroReal();
  r->LimparDados();
  r->SetCodigoEmpresa(1);
  // The zero date is the answer when no option has started yet. One day later the option dated
  // 31/01 is found.
  EXPECT_EQ(r->ProcurarDataOpcao(D("30/01/2026")), TDateTime());
  EXPECT_EQ(r->ProcurarDataOpcao(EndOfTheMonth(D("01/01/2026"))), D("31/01/2026"));
  EXPECT_TRUE(r->ApuraLucroReal(D("31/01/2026")));
  EXPECT_FALSE(r->ApuraLucroReal(D("30/01/2026")));
  // The objects are shared, so each test ends by destroying the ones it used instead of leaving
  // its company and dates in them.
  Nutillucroreal_u::ControleLucroRealDestroy();
  Nutillucropresumido_u::ControleLucroPresumidoDestroy();
}

TEST_P(FederalOptions, EfdAndEcf) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  // Within each row the tax codes all differ, and so do their variations, so a getter reading a
  // neighbouring column fails the comparison.
  db->Exec(
      "insert into OPCAOEFD (CODIGOEMPRESA, DATAEFD, APURAEFD, INCTRIBUTARIA, CODIGOIMPOSTOPISNCUM, "
      "VARIACAOIMPOSTOPISNCUM, CODIGOIMPOSTOPISCUM, VARIACAOIMPOSTOPISCUM, CODIGOIMPOSTOCOFINSNCUM, "
      "VARIACAOIMPOSTOCOFINSNCUM, CODIGOIMPOSTOCOFINSCUM, VARIACAOIMPOSTOCOFINSCUM) values "
      "(1, '2025-01-01', '1', 3, 6912, 1, 8109, 2, 5856, 3, 2172, 4);"
      "insert into OPCAOECF (CODIGOEMPRESA, DATAECF, APURAECF, FORMATRIBLUCRO, PERIODICIDADE, CODIGOIMPOSTOIRPJ, "
      "VARIACAOIMPOSTOIRPJ, CODIGOIMPOSTOIRPJANUAL, VARIACAOIMPOSTOIRPJANUAL, CODIGOIMPOSTOIRPJLME, "
      "VARIACAOIMPOSTOIRPJLME, CODIGOIMPOSTOCSLL, VARIACAOIMPOSTOCSLL, CODIGOIMPOSTOCSLLANUAL, "
      "VARIACAOIMPOSTOCSLLANUAL) values (1, '2025-01-01', '1', 5, 2, 2089, 1, 2430, 2, 3373, 3, 2372, 4, 6773, 5);");
  TnUtilOpcaoEFD* efd = Nutilopcaoefd_u::ControleOpcaoEFD();
  efd->SetCodigoEmpresa(1);
  // The day before the only option: not opted, and the option date is zero.
  efd->SetDataOpcao(D("31/12/2024"));
  EXPECT_FALSE(efd->GetEhOptanteEFD());
  EXPECT_EQ(efd->GetDataEFD(), TDateTime());
  // No later row replaces the option of 01/01/2025, so it is still in force a year on, and the
  // date returned is the option's, not the one asked for.
  efd->SetDataOpcao(D("01/01/2026"));
  EXPECT_TRUE(efd->GetEhOptanteEFD());
  EXPECT_EQ(efd->GetDataEFD(), D("01/01/2025"));
  EXPECT_EQ(efd->GetIncTributaria(), 3);
  // The getters are listed in the order of the inserted columns, which makes the expected list the
  // tail of the inserted row.
  EXPECT_EQ((std::vector<int>{efd->GetCodigoImpostoPISNCum(), efd->GetVariacaoImpostoPISNCum(),
                              efd->GetCodigoImpostoPISCum(), efd->GetVariacaoImpostoPISCum(),
                              efd->GetCodigoImpostoCOFINSNCum(), efd->GetVariacaoImpostoCOFINSNCum(),
                              efd->GetCodigoImpostoCOFINSCum(), efd->GetVariacaoImpostoCOFINSCum()}),
            (std::vector<int>{6912, 1, 8109, 2, 5856, 3, 2172, 4}));

  TnUtilOpcaoECF* ecf = Nutilopcaoecf_u::ControleOpcaoECF();
  ecf->SetCodigoEmpresa(1);
  ecf->SetDataOpcao(D("01/01/2026"));
  EXPECT_TRUE(ecf->EhOptanteECF());
  EXPECT_EQ(ecf->GetFormaTribLucro(), 5);
  EXPECT_EQ(ecf->GetPeriodicidade(), 2);
  EXPECT_EQ(ecf->GetDataECF(), D("01/01/2025"));
  // The period comes from PERIODICIDADE, here 2. The annual codes are not part of this comparison;
  // they are checked on the other record below.
  const TLucroPresumido p = ecf->GetLucroPresumido();
  EXPECT_EQ((std::vector<int>{p.Periodo, p.CodigoImpostoIRPJ, p.VariacaoImpostoIRPJ, p.CodigoImpostoIRPJLME,
                              p.VariacaoImpostoIRPJLME, p.CodigoImpostoCSLL, p.VariacaoImpostoCSLL}),
            (std::vector<int>{2, 2089, 1, 3373, 3, 2372, 4}));
  // Here the annual pairs are expected: 2430 with variation 2 and 6773 with variation 5.
  const TLucroReal r = ecf->GetLucroReal();
  EXPECT_EQ((std::vector<int>{r.CodigoImpostoIRPJAnual, r.VariacaoImpostoIRPJAnual, r.CodigoImpostoCSLLAnual,
                              r.VariacaoImpostoCSLLAnual}),
            (std::vector<int>{2430, 2, 6773, 5}));
  Nutilopcaoefd_u::ControleOpcaoEFDDestroy();
  Nutilopcaoecf_u::ControleOpcaoECFDestroy();
}

// The LALUR regime of the option in force: quarterly in 2014, monthly from 2025; none before the first option.
TEST_P(FederalOptions, LalurRegimeAndContributionColumns) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(
      "insert into OPCAOLALUR (CODIGOEMPRESA, DATALALUR, APURALALUR, REGIMEAPURACAO) values (1, '2014-01-01', '1', "
      "2), (1, '2025-01-01', '1', 1);");
  TnUtilLALUR* l = Nutillalur_u::ControleLALUR();
  EXPECT_EQ(Nutillalur_u::ControleLALUR(), l);
  l->SetCodigoEmpresa(1);
  l->SetDataInicial(D("01/01/2014"));
  l->SetDataFinal(D("31/12/2014"));
  // The lookup goes in two steps: a day is first resolved to the date of its option, then the
  // regime is read with that date. 01/03/2014 resolves to 01/01/2014, regime 2.
  const TDateTime opcao = l->ProcurarDataOpcao(D("01/03/2014"));
  EXPECT_EQ(opcao, D("01/01/2014"));
  EXPECT_EQ(l->GetRegimeApuracao(opcao), 2);
  // 01/03/2026 resolves to the option of 01/01/2025, which gives regime 1.
  EXPECT_EQ(l->GetRegimeApuracao(l->ProcurarDataOpcao(D("01/03/2026"))), 1);
  EXPECT_EQ(l->ProcurarDataOpcao(D("31/12/2013")), TDateTime());
  // The zero date, which the lookup returns when no option is found, can be passed straight on and
  // gives 0 rather than an error.
  EXPECT_EQ(l->GetRegimeApuracao(TDateTime()), 0);
  Nutillalur_u::ControleLALURDestroy();

  // The field name is the prefix, the Portuguese month abbreviation and the four-digit year, so
  // December ends in "Dez". The call works on the class as well as on the shared object.
  EXPECT_EQ(TnUtilContPatronal::NomeFieldMes("Receita", D("15/03/2026")), "ReceitaMar2026");
  EXPECT_EQ(Nutilcontpatronal_u::UtilControlePatronal()->NomeFieldMes("ValorImposto", D("01/12/2025")),
            "ValorImpostoDez2025");
  Nutilcontpatronal_u::UtilControlePatronalDestroy();
}

// The EFD-Reinf flag of the contribution option in force: off before the option that sets it, and with no option.
TEST_P(FederalOptions, ContributionAssessedThroughEfdReinf) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  // The first row leaves the flag null, which must read as off. Company 2 has it explicitly '0',
  // and company 3 has no row at all.
  db->Exec(
      "insert into OPCAOCONTPATRONAL (CODIGOEMPRESA, DATACONTPATRONAL, APURACONTPATRONAL, APURAEFDREINF) values "
      "(1, '2014-01-01', '1', null), (1, '2026-03-01', '1', '1'), (2, '2014-01-01', '1', '0');");
  TnUtilContPatronal* c = Nutilcontpatronal_u::UtilControlePatronal();
  struct Caso {
    int Empresa;
    const char* Data;
    bool Reinf;
  };
  // Company 1 is asked a month before the flag is set, on the very day it is set, and before its
  // first option. Only the middle case is true.
  for (const Caso& k : {Caso{1, "01/02/2026", false}, Caso{1, "01/03/2026", true}, Caso{1, "01/01/2013", false},
                        Caso{2, "01/03/2026", false}, Caso{3, "01/03/2026", false}}) {
    c->SetCodigoEmpresa(k.Empresa);
    c->SetDataFinal(D(k.Data));
    EXPECT_EQ(c->GetApuraEFDReinf(), k.Reinf) << k.Empresa << " " << k.Data;
  }
  Nutilcontpatronal_u::UtilControlePatronalDestroy();
}

// The state's ICMS option table answers, for the establishment and the date; a state without a table of its own
// reads the other states' one.
TEST_P(FederalOptions, AutomaticCodeIcms) {
  FIXTURE_DB_WITH_SCHEMA_OR_SKIP(db);
  db->Exec(
      "insert into OPCAOICMSSP (CODIGOEMPRESA, CODIGOESTAB, DATAICMSSP, APURAICMSSP, DEDUZSTEIPI, "
      "APURACAOAUTOMATICA) values (1, 1, '2025-01-01', '1', '0', '0'), (1, 1, '2026-02-01', '1', '0', '1');"
      "insert into OPCAOICMSOUTROS (CODIGOEMPRESA, CODIGOESTAB, DATAICMSOUTROS, APURAICMSOUTROS, "
      "APURACAOAUTOMATICA) values (1, 2, '2025-01-01', '1', '1');");
  using namespace Nautocodcontroleicmsfactory_u;
  // Each call starts a new chain from Factory, so no state, company, establishment or date is
  // carried from one question to the next.
  auto automatico = [](const char* uf, int estab, const char* data) {
    return Factory().PorEstado(uf)->PorEmpresa(1)->PorEstab(estab)->PorData(D(data))->EhApuracaoAutomatica();
  };
  // In January the 2025 row with the flag off is in force; by 28/02 the row of 01/02 has replaced
  // it. The second question also shows that the state may be given in lower case.
  EXPECT_FALSE(automatico("SP", 1, "31/01/2026"));
  EXPECT_TRUE(automatico("sp", 1, "28/02/2026"));
  // Establishment 2 has a row only in OPCAOICMSOUTROS. Asked as SP it finds nothing and gives
  // false; asked as AM it finds that row.
  EXPECT_FALSE(automatico("SP", 2, "28/02/2026"));
  EXPECT_TRUE(automatico("AM", 2, "28/02/2026"));
  // Text that names no state gives false and does not raise.
  EXPECT_FALSE(automatico("AM'; drop table ESTAB; --", 1, "28/02/2026"));
  // The question needs the whole chain: without establishment and date it raises instead of
  // answering false.
  EXPECT_THROW(Factory().PorEstado("SP")->PorEmpresa(1)->EhApuracaoAutomatica(), Exception);
}

// A test added to this suite must pass on both databases, so its SQL has to be valid in each.
INSTANTIATE_TEST_SUITE_P(Backends, FederalOptions, testing::Values(String("sqlite"), String("pg")),
                         fixture::BackendName);

}  // namespace
