// The demo rows of the SP ST-DAS statement at the Simples Nacional delicatessen (4/1) for 2026: complements 17105
// and 17130 on some of its entries from other states, ST paid on interstate entries (11471) and GNRE in favour of
// SP (and one of another state, which the statement leaves out), ST on exits (11402) and on entries (11404,
// 11407), and the credit balance (1014) of December 2025 and of some months of 2026. Attached to documents the
// office already booked; nothing written before is changed.
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

void DeclarationsSTDAS(TnDMConexao& conn, int scale) {
  (void)scale;
  Rng rng(20260160);
  constexpr int kEmpresa = 4, kEstab = 1;
  auto consulta = [&](const String& sql) {
    return std::unique_ptr<TnClientDataSet>(Nutildb::ExecutarSQL(sql, Null, true, true, -1, "", &conn));
  };
  {
    Inserter op(conn, "OPERACAOFIS", {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS"});
    const std::pair<int, const char*> ops[] = {{17105, "Complemento de ICMS - diferencial de alíquota"},
                                               {17130, "Complemento de ICMS - antecipação"},
                                               {11471, "ICMS ST recolhido na entrada interestadual"},
                                               {11402, "ICMS ST nas saídas"},
                                               {11404, "ICMS ST nas entradas"},
                                               {11407, "ICMS ST nas entradas - ressarcimento"},
                                               {1014, "Saldo credor de ICMS ST a transportar"}};
    for (const auto& [codigo, descr] : ops)
      if (consulta("select 1 from OPERACAOFIS where CODIGOOPERACAOFIS = " + IntToStr(codigo))->IsEmpty())
        op.Add({codigo, descr});
  }
  Inserter compl_(conn, "LCTOFISENTCOMPL",
                  {"CODIGOEMPRESA", "CHAVELCTOFISENT", "CODIGOOPERACAOFIS", "SEQ", "CODIGOESTAB", "DATALCTOFIS",
                   "VALORCOMPL"});
  Inserter stEnt(conn, "LCTOFISENTSUBTRIBUT",
                 {"CODIGOEMPRESA", "CHAVELCTOFISENT", "SEQ", "SIGLAESTADO", "CODIGOOPERACAOFIS", "CODIGOCFOP",
                  "VALORSUBTRIBUT"});
  Inserter stSai(conn, "LCTOFISSAISUBTRIBUT",
                 {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "SEQ", "SIGLAESTADO", "CODIGOOPERACAOFIS", "CODIGOCFOP",
                  "VALORSUBTRIBUT"});
  Inserter gnre(conn, "GNRESTADUAL",
                {"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOFIS", "SEQ", "SIGLAESTADOFAVORECIDO", "VALORGNRE"});
  Inserter total(conn, "TOTALSUBTRIBUT",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL", "SIGLAESTADO", "CODIGOOPERACAOFIS", "VALORTOTAL"});
  auto valor = [&](int de, int ate) { return Money(static_cast<Cents>(rng.Int(de, ate)) * 100 + rng.Int(0, 99)); };

  total.Add({kEmpresa, kEstab, Day(kDemoYear - 1, 12, 1), "SP", 1014, valor(120, 380)});
  for (int m = 1; m <= 12; ++m) {
    const String inicio = "'" + IntToStr(kDemoYear) + "-" + Pad(m, 2) + "-01'";
    const String fim = "'" + IntToStr(kDemoYear) + "-" + Pad(m, 2) + "-" + Pad(DaysInMonth(kDemoYear, m), 2) + "'";
    // Entries from other states: the first three get complements, the next two the ST paid on entry.
    auto ent = consulta(
        "select L.CHAVELCTOFISENT, L.DATALCTOFIS, P.SIGLAESTADO from LCTOFISENT L join PESSOA P on P.CODIGOPESSOA = "
        "L.CODIGOPESSOA where L.CODIGOEMPRESA = 4 and L.CODIGOESTAB = 1 and L.CANCELADA = '0' and P.SIGLAESTADO <> "
        "'SP' and L.DATALCTOFIS between " +
        inicio + " and " + fim + " order by L.DATALCTOFIS, L.CHAVELCTOFISENT");
    int n = 0;
    for (ent->First(); !ent->Eof() && n < 5; ent->Next(), ++n) {
      const Variant chave = Variant(ent->Fields(0)->AsLargeInt());
      if (n < 3)
        compl_.Add({kEmpresa, chave, n == 1 ? 17130 : 17105, 1, kEstab, ent->Fields(1)->AsDateTime(), valor(15, 240)});
      else
        stEnt.Add({kEmpresa, chave, 901, "SP", 11471, 2403, valor(40, 310)});
    }
    // ST on the entries from SP suppliers (11404, 11407) and on the exits (11402).
    auto entSP = consulta(
        "select L.CHAVELCTOFISENT from LCTOFISENT L join PESSOA P on P.CODIGOPESSOA = L.CODIGOPESSOA where "
        "L.CODIGOEMPRESA = 4 and L.CODIGOESTAB = 1 and L.CANCELADA = '0' and P.SIGLAESTADO = 'SP' and "
        "L.DATALCTOFIS between " +
        inicio + " and " + fim + " order by L.DATALCTOFIS, L.CHAVELCTOFISENT");
    n = 0;
    for (entSP->First(); !entSP->Eof() && n < 2; entSP->Next(), ++n)
      stEnt.Add({kEmpresa, Variant(entSP->Fields(0)->AsLargeInt()), 902, "SP", n == 0 ? 11404 : 11407, 1403,
                 valor(m == 5 ? 1500 : 30, m == 5 ? 2000 : 160)});
    auto sai = consulta(
        "select CHAVELCTOFISSAI from LCTOFISSAI where CODIGOEMPRESA = 4 and CODIGOESTAB = 1 and CANCELADA = '0' and "
        "DATALCTOFIS between " +
        inicio + " and " + fim + " order by DATALCTOFIS, CHAVELCTOFISSAI");
    n = 0;
    for (sai->First(); !sai->Eof() && n < 4; sai->Next(), ++n)
      stSai.Add({kEmpresa, Variant(sai->Fields(0)->AsLargeInt()), 901, "SP", 11402, 5405, valor(90, 260)});
    // A GNRE in favour of SP most months; one of MG in March, which the statement leaves out.
    if (m % 4 != 0) gnre.Add({kEmpresa, kEstab, Day(kDemoYear, m, 10), 1, "SP", valor(50, 420)});
    if (m == 3) gnre.Add({kEmpresa, kEstab, Day(kDemoYear, m, 12), 2, "MG", valor(80, 200)});
    if (m == 2 || m == 5) total.Add({kEmpresa, kEstab, Day(kDemoYear, m, 1), "SP", 1014, valor(200, 500)});
  }
}

}  // namespace fisdb::demo
