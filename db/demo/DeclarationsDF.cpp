// The DF establishment of company 3 (3/8, Brasília) and its DAR of March 2026: two ICMS debits (taxes of group
// "2.18") and one ISS debit (group "3.01"), with the taxes of both groups. Fresh codes; nothing written before is
// changed.
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

// Adds establishment 8 of company 3, then the taxes its debits refer to, and last two state debits
// and one municipal debit dated 31 March of the demo year. An establishment row that is already
// there ends the function at once, so a second run adds no taxes or debits either. The amounts and
// registration digits come from one generator with a fixed seed, so a draw added or removed shifts
// the values drawn after it.
void DeclarationsDF(TnDMConexao& conn, int scale) {
  (void)scale;
  Rng rng(20260165);
  constexpr int kEmpresa = 3, kEstab = 8;
  auto vazio = [&](const String& sql) {
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, Null, true, true, -1, "", &conn));
    return ds->IsEmpty();
  };
  if (!vazio("select 1 from ESTAB where CODIGOEMPRESA = 3 and CODIGOESTAB = 8")) return;
  Inserter(conn, "ESTAB",
           {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB", "TIPOINSCR", "INSCRFEDERAL", "INSCRESTAD",
            "INSCRMUNIC", "DATAINICIOATIV", "DATAENCERATIV", "SIGLAESTADO", "CODIGOMUNIC", "ENDERECO", "NUMEROENDERECO",
            "COMPLEMENTO", "BAIRRO", "CEP", "CODIGOTIPOLOGRAD"})
      .Add({kEmpresa, kEstab, "Prisma Serviços - Filial Brasília", "Filial BSB", 2, Cnpj("45128736", kEstab),
            "07." + Digits(rng, 3) + "." + Digits(rng, 3) + "/001-" + Digits(rng, 2), Digits(rng, 8), Day(2022, 3, 1),
            Day(2100, 12, 31), "DF", 5300108, "SCS Quadra 2 Bloco C", IntToStr(rng.Int(10, 300)), "Sala 401",
            "Asa Sul", "70302-000", 2});
  Inserter imp(conn, "IMPOSTO",
               {"CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DESCRIMPOSTO", "SIGLAIMPOSTO", "TIPOIMPOSTO", "CODIGOGRUPOIMPOSTO",
                "CODIGORECEITA"});
  const struct {
    int Codigo, Variacao;
    const char* Descr;
    const char* Sigla;
    int Tipo;
    const char* Grupo;
  } impostos[] = {{1317, 1, "ICMS - Apuração normal (DF)", "ICMS", 1, "2.18"},
                  {1325, 1, "ICMS - Diferencial de alíquota (DF)", "ICMS", 1, "2.18"},
                  {1783, 1, "ISS - Prestação de serviços (DF)", "ISS", 2, "3.01"}};
  // Each tax is looked up by code and variation, and only an absent one is added; a row that
  // exists keeps its own description and group.
  for (const auto& i : impostos)
    if (vazio("select 1 from IMPOSTO where CODIGOIMPOSTO = " + IntToStr(i.Codigo) +
              " and VARIACAOIMPOSTO = " + IntToStr(i.Variacao)))
      imp.Add({i.Codigo, i.Variacao, i.Descr, i.Sigla, i.Tipo, i.Grupo, IntToStr(i.Codigo)});
  // Draws whole reais and then the cents: a draw of 5 followed by 42 gives 542 cents, or 5.42.
  auto valor = [&](int de, int ate) { return Money(static_cast<Cents>(rng.Int(de, ate)) * 100 + rng.Int(0, 99)); };
  Inserter est(conn, "DEBITOESTADUAL",
               {"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOCTR", "SEQ", "CODIGOIMPOSTO", "VARIACAOIMPOSTO",
                "VALORDEBITO", "DATAVENCIMENTO", "PREVVALORJUROS", "PREVVALORMULTA"});
  est.Add({kEmpresa, kEstab, Day(kDemoYear, 3, 31), 1, 1317, 1, valor(2500, 6800), Day(kDemoYear, 4, 10), Money(0),
           Money(0)});
  // SEQ 2 tells this debit from the one above, which has the same date. It is also the one with
  // interest and a fine, drawn after the principal.
  est.Add({kEmpresa, kEstab, Day(kDemoYear, 3, 31), 2, 1325, 1, valor(300, 900), Day(kDemoYear, 4, 10),
           valor(3, 9), valor(10, 40)});
  Inserter(conn, "DEBITOMUNICIPAL",
           {"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOCTR", "SEQ", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DATAFINAL",
            "DATAVENCIMENTO", "VALORDEBITO", "PREVVALORJUROS", "PREVVALORMULTA", "FORMADEBITO"})
      .Add({kEmpresa, kEstab, Day(kDemoYear, 3, 31), 1, 1783, 1, Day(kDemoYear, 3, 31), Day(kDemoYear, 4, 15),
            valor(900, 2400), Money(0), Money(0), 1});
}

}  // namespace fisdb::demo
