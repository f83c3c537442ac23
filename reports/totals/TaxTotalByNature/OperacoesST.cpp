// The ST operation condition of the operation picker: the states of the chosen establishments, each with its list
// of ST operations, and the default list.
#include "reports/totals/TaxTotalByNature/OperacoesST.h"

#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/fiscal/Nfissconsts.h"

namespace natureza {

namespace {

// Builds the SQL condition that limits a list of operations to the ST operations of certain
// states. Condicao turns the company and establishment texts into a query for the states, joins
// the code list of each state found with the default list "00", and keeps the result for a
// repeated call. The query goes through FConsulta, which a caller may replace; otherwise
// EstadosDoBanco runs it on the database.
struct ListaEstado {
  const char* Uf;
  const double* Codigos;
  int Quantos;
};

// The number must not exceed the length of the array beside it, because ListaOperacoesST reads
// that many elements through a bare pointer.
const ListaEstado kListas[] = {
    {"AP", Nfissconsts::ICMSSubTribut_Lst_AP, 1},  {"BA", Nfissconsts::ICMSSubTribut_Lst_BA_Ent, 3},
    {"CE", Nfissconsts::ICMSSubTribut_Lst_CE, 4},  {"DF", Nfissconsts::ICMSSubTribut_Lst_DF, 12},
    {"MA", Nfissconsts::ICMSSubTribut_Lst_MA, 2},  {"MG", Nfissconsts::ICMSSubTribut_MG, 5},
    {"MT", Nfissconsts::ICMSSubTribut_MT, 1},      {"PA", Nfissconsts::ICMSSubTribut_Lst_PA, 8},
    {"PB", Nfissconsts::ICMSSubTribut_Lst_PB, 6},  {"PE", Nfissconsts::ICMSSubTribut_Lst_PE, 6},
    {"RN", Nfissconsts::ICMSSubTribut_Lst_RN, 4},  {"RJ", Nfissconsts::ICMSSubTribut_RJ, 1},
    {"RS", Nfissconsts::ICMSSubTribut_Lst_RS, 26}, {"SC", Nfissconsts::ICMSSubTribut_Lst_SC, 17},
    {"SP", Nfissconsts::ICMSSubTribut_Lst_SP, 20}, {"00", Nfissconsts::ICMSSubTribut_Lst_Padrao, 29},
};

std::vector<String> EstadosDoBanco(const String& sql) {
  std::vector<String> out;
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, Null, true, false, 10, "", nullptr, true));
  for (ds->First(); !ds->Eof(); ds->Next()) out.push_back(ds->Fields(0)->AsString());
  return out;
}

}  // namespace

// The comparison is exact, so "sp" or a state without a list yields an empty text and adds nothing
// to the condition.
String ListaOperacoesST(const String& uf) {
  String out;
  for (const ListaEstado& l : kListas) {
    if (uf != l.Uf) continue;
    for (int i = 0; i < l.Quantos; ++i) out += FloatToStr(l.Codigos[i]) + ", ";
  }
  return out;
}

// An empty function cannot be called, so it is replaced by the database query.
FiltroOperacoesST::FiltroOperacoesST(Consulta consulta)
    : FConsulta(consulta ? std::move(consulta) : Consulta(EstadosDoBanco)) {}

String FiltroOperacoesST::Condicao(const String& empresa, const String& estab) {
  // FMontado is needed because the stored texts start out empty: without it a first call with two
  // empty texts would return an unbuilt condition.
  if (FMontado && empresa == FOldFiltroEmpresa && estab == FOldFiltroEstab) return FFiltroOperacao;
  FOldFiltroEmpresa = empresa;
  FOldFiltroEstab = estab;
  String sql = " SELECT E.SIGLAESTADO FROM ESTAB E ";
  if (!Trim(empresa + estab).empty()) {
    // The first condition opens the WHERE; the second joins it with its own " and ".
    const bool comEmpresa = !Trim(empresa).empty();
    sql += " WHERE " +
           (comEmpresa ? Nutilinclusao::FilterInterval("E.CODIGOEMPRESA", Trim(empresa), Nutilinclusao::tiExato, false,
                                                       static_cast<int>(ftInteger))
                       : String()) +
           (Trim(estab).empty() ? String()
                                : Nutilinclusao::FilterInterval("E.CODIGOESTAB", Trim(estab), Nutilinclusao::tiExato,
                                                                comEmpresa, static_cast<int>(ftInteger)));
  }
  // Each state comes back once however many establishments it has, so its codes are not repeated.
  sql += " GROUP BY E.SIGLAESTADO ";
  FFiltroOperacao = "";
  for (const String& uf : FConsulta(sql)) FFiltroOperacao += ListaOperacoesST(Trim(uf));
  FFiltroOperacao += ListaOperacoesST("00");
  FMontado = true;
  if (!FFiltroOperacao.empty()) {
    // Each code brings its own ", ", so the last two characters go before the bracket closes:
    // "11396, " becomes "11396".
    FFiltroOperacao.erase(FFiltroOperacao.size() - 2);
    FFiltroOperacao = " CODIGOOPERACAOFIS in ( " + FFiltroOperacao + ") ";
  }
  return FFiltroOperacao;
}

}  // namespace natureza
