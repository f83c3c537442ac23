// The demo office's part for the state section of the monthly closing map (2026): the Campo Grande branch of
// company 2 (MS) moves to ICMS assessed with automatic codes in March, with its SPED registers E110 and E116 of
// that month worked out from its documents; the São Paulo head office gets other operations of ICMS tax
// substitution towards two states; and a municipal debit paid by the office's own guide (FORMADEBITO 2) for the
// ISSQN of February. Every row is added; none of the office is changed.
#include <map>

#include "db/Database.h"
#include "db/DemoKit.h"

namespace fisdb::demo {

namespace {

constexpr int kEmpresaMS = 2, kCampoGrande = 11, kMarco = 3;

// The ST other operations' items and the SE items, so that their descriptions print.
void Operacoes(TnDMConexao& conn) {
  Inserter op(conn, "OPERACAOFIS", {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS"});
  op.Add({1001, "Estorno de débito de ICMS ST"});
  op.Add({1002, "Ressarcimento de ICMS ST"});
  op.Add({1014, "ICMS ST antecipado"});
  op.Add({28000, "Por saídas/prestações com débito do imposto"});
  op.Add({28001, "Outros débitos"});
  op.Add({28030, "Por entradas/aquisições com crédito do imposto"});
  op.Add({28031, "Outros créditos"});
  op.Add({28060, "Saldo devedor"});
  op.Add({28061, "Saldo credor a transportar"});
}

// From March the MS branch's ICMS is assessed with automatic codes: a new option row in force from then.
void SpedPadrao(TnDMConexao& conn) {
  Inserter opcao(conn, "OPCAOICMSMS",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATAICMSMS", "APURAICMSMS", "REGIMEAPURACAO", "PERIODOAPURACAO",
                  "CODIGOIMPOSTOICMS", "VARIACAOIMPOSTOICMS", "CODIGOIMPOSTOSUBTRIBUT", "VARIACAOIMPOSTOSUBTRIBUT",
                  "APURACAOAUTOMATICA"});
  opcao.Add({kEmpresaMS, kCampoGrande, Day(kDemoYear, kMarco, 1), "1", 1, 3, 1, 1, 13, 1, "1"});

  const IcmsMes m = IcmsDoAno(conn, kEmpresaMS, kCampoGrande).at(kMarco);
  const TDateTime inicio = Day(kDemoYear, kMarco, 1);
  Inserter e110(conn, "SPEDE110",
                {"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL", "SEQ", "CAMPO", "DESCRICAO", "VALOR"});
  const struct {
    const char* Campo;
    const char* Descricao;
    Cents Valor;
  } campos[] = {{"02", "VL_TOT_DEBITOS - Débitos por saídas e prestações", m.Debito},
                {"06", "VL_TOT_CREDITOS - Créditos por entradas e aquisições", m.Credito},
                {"09", "VL_SLD_CREDOR_ANT - Saldo credor do período anterior", m.Anterior},
                {"10", "VL_SLD_APURADO - Saldo devedor apurado", m.Devedor},
                {"13", "VL_ICMS_RECOLHER - ICMS a recolher", m.Devedor},
                {"14", "VL_SLD_CREDOR_TRANSPORTAR - Saldo credor a transportar", m.Credor}};
  int seq = 0;
  for (const auto& c : campos)
    e110.Add({kEmpresaMS, kCampoGrande, inicio, ++seq, c.Campo, c.Descricao, Money(c.Valor)});
  Inserter e116(conn, "SPEDE116",
                {"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL", "SEQ", "CODIGOOBRIGACAO", "VALOR", "DATAVENCIMENTO"});
  e116.Add({kEmpresaMS, kCampoGrande, inicio, 1, "000", Money(m.Devedor), Day(kDemoYear, kMarco + 1, 10)});
  if (m.ST > 0)
    e116.Add({kEmpresaMS, kCampoGrande, inicio, 2, "002", Money(m.ST), Day(kDemoYear, kMarco + 1, 9)});
}

// The São Paulo head office's other operations of ST in January, towards RJ and MG.
void OutrasOperacoesST(TnDMConexao& conn) {
  Inserter oo(conn, "OUTRAOPERACAOSUBTRIBUT",
              {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOOPERACAOFIS", "DATALCTOFIS", "SEQ", "SIGLAESTADO",
               "OBSERVOUTRAOPERACAOFIS", "VALOROUTRAOPERACAOFIS"});
  oo.Add({1, 1, 1001, Day(kDemoYear, 1, 20), 1, "RJ", "Devolução da NF 10482", Money(18745)});
  oo.Add({1, 1, 1002, Day(kDemoYear, 1, 27), 2, "MG", Null, Money(9310)});
}

// The ISSQN of February of the São Paulo head office, paid by the office's own guide; the tax the office's municipal
// debits are recorded under, which had no description.
void DebitoMunicipal(TnDMConexao& conn) {
  Inserter imposto(conn, "IMPOSTO", {"CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DESCRIMPOSTO", "SIGLAIMPOSTO", "TIPOIMPOSTO"});
  imposto.Add({3, 1, "ISSQN - Imposto sobre Serviços de Qualquer Natureza", "ISSQN", 2});
  Inserter debito(conn, "DEBITOMUNICIPAL",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOCTR", "SEQ", "CODIGOIMPOSTO", "VARIACAOIMPOSTO",
                   "DATAFINAL", "DATAVENCIMENTO", "VALORDEBITO", "FORMADEBITO"});
  debito.Add({1, 1, Day(kDemoYear, 2, 5), 901, 3, 1, Day(kDemoYear, 2, 28), Day(kDemoYear, 3, 10), Money(41250), 2});
}

}  // namespace

void ClosingState(TnDMConexao& conn, int /*scale*/) {
  Operacoes(conn);
  SpedPadrao(conn);
  OutrasOperacoesST(conn);
  DebitoMunicipal(conn);
}

}  // namespace fisdb::demo
