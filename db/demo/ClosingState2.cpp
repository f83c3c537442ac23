// The demo office's part for the closing map's state blocks of RS and SC, January to March: the economic
// information of Porto Alegre's RS assessment (items 1535 to 1538, the map's quadro C) and its ICMS paid by due
// date (annex X) in January and February, and the other operations of the RS and SC assessments kept in their own
// tables; and the PR option of Curitiba (2/6), whose assessment the statements' part stored, monthly under the
// normal regime. It adds rows only.
#include <vector>

#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"

namespace fisdb::demo {

namespace {

constexpr int kAno = 2026;

const ItemOperacao kItensRS[] = {
    {1535, "Número de empregados no último dia do mês"},
    {1536, "Valor da folha de pagamento do mês"},
    {1537, "Valor do estoque inicial"},
    {1538, "Valor do estoque final"},
};

// Porto Alegre (1/2): quadro C of each month, annex X of January (one payment) and February (the month's ICMS and a
// balance of December paid late).
void RS(TnDMConexao& conn) {
  TotaisICMS t(conn, "RS", 1, 2, kAno);
  const auto icms = IcmsDoAno(conn, 1, 2);
  for (int mes = 1; mes <= 3; ++mes) {
    t.Add(mes, 0, 1535, (18 + mes) * 100);
    t.Add(mes, 0, 1536, 4215000 + 12000 * mes);
    t.Add(mes, 0, 1537, 38250000 + 310000 * mes);
    t.Add(mes, 0, 1538, 38250000 + 310000 * (mes + 1));
  }
  Inserter anexo(conn, "TOTALICMSRSANEXOS",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "ANEXO", "SEQ", "INSCRESTAD", "DATAINICIAL", "DATAFINAL",
                  "DATAVENCIMENTO", "ICMSPROPRIO", "ICMSSUBTRIBUT"});
  std::unique_ptr<TnClientDataSet> ie(
      conn.ExecuteQuery("select INSCRESTAD from ESTAB where CODIGOEMPRESA = 1 and CODIGOESTAB = 2"));
  const String inscr = ie->Fields(0)->AsString();
  anexo.Add({1, 2, Day(kAno, 1, 1), 10, 1, inscr, Day(kAno - 1, 12, 1), Day(kAno - 1, 12, 31), Day(kAno, 1, 12),
             Money(icms.at(1).Devedor + 184500), Money(0)});
  anexo.Add({1, 2, Day(kAno, 2, 1), 10, 1, inscr, Day(kAno, 1, 1), Day(kAno, 1, 31), Day(kAno, 2, 12),
             Money(icms.at(1).Devedor), Money(0)});
  anexo.Add({1, 2, Day(kAno, 2, 1), 10, 2, inscr, Day(kAno - 1, 11, 1), Day(kAno - 1, 11, 30), Day(kAno, 2, 20),
             Money(96340), Money(12780)});
}

// The other operations of the RS assessments (Porto Alegre normal, Pelotas simplified) and of Joinville's DIME.
void OutrasOperacoes(TnDMConexao& conn) {
  const std::vector<String> colunas = {"CODIGOEMPRESA",        "CODIGOESTAB", "CODIGOOPERACAOFIS",
                                       "DATALCTOFIS",          "SEQ",         "OBSERVOUTRAOPERACAOFIS",
                                       "VALOROUTRAOPERACAOFIS"};
  Inserter rs(conn, "OUTRAOPERACAOICMSRS", colunas);
  rs.Add({1, 2, 1509, Day(kAno, 2, 27), 1, "Estorno de crédito de mercadoria furtada", Money(41870)});
  rs.Add({2, 3, 1420, Day(kAno, 3, 20), 1, "ICMS de diferença de alíquota sobre ativo imobilizado", Money(23650)});
  Inserter sc(conn, "OUTRAOPERACAOICMSSC", colunas);
  sc.Add({2, 1, 572, Day(kAno, 1, 30), 1, "Crédito presumido - produtor rural (ajuste de janeiro)", Money(15320)});
}

void OpcaoPR(TnDMConexao& conn) {
  Inserter pr(conn, "OPCAOICMSPR",
              {"CODIGOEMPRESA", "CODIGOESTAB", "DATAICMSPR", "APURAICMSPR", "REGIMEAPURACAO", "TIPOESTABELECIMENTO",
               "PORTEEMPRESA", "PERIODOAPURACAO", "CODIGOIMPOSTOICMS", "VARIACAOIMPOSTOICMS", "CODIGOIMPOSTOSUBTRIBUT",
               "VARIACAOIMPOSTOSUBTRIBUT"});
  pr.Add({2, 6, Day(2018, 1, 1), "1", 2, 1, 4, 3, 1, 1, 13, 1});
}

}  // namespace

void ClosingState2(TnDMConexao& conn, int /*scale*/) {
  InserirItens(conn, kItensRS);
  // The ICMS paid by due date is the month's assessment.
  AfterDocuments([&conn] { RS(conn); });
  OutrasOperacoes(conn);
  OpcaoPR(conn);
}

}  // namespace fisdb::demo
