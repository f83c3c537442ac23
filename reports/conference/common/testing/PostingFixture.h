// The posting conferences' tests: on the conference fixture, a chart of accounts, histories, the rules of two
// accounting-fiscal tables (purchases 4 with a cost centre on its first rule, sales 2 with one on its rule), an
// entry and an exit of establishment 1 in January (the exit's two ICMS rates give one posting twice), the entry
// already posted; and the accounts of ICMS (1, cost centre 1.01), ICMS ST (13) and ISS (3, cost centre 1.02) with
// their debts of January and February, January's ICMS already posted with its cost-centre entry.
#pragma once

#include "reports/conference/common/testing/ConferenceFixture.h"

namespace conferencetest {

class PostingTest : public ConferenceTest {
 protected:
  void SetUp() override {
    ConferenceTest::SetUp();
    if (IsSkipped()) return;
    Pessoa(20, "BETA COMERCIO LTDA", "SP", 1, "11222333000181");
    const struct {
      int Conta;
      const char* Descr;
    } contas[] = {{20, "Clientes"},        {30, "ICMS a recuperar"}, {40, "Estoque"}, {60, "Fornecedores"},
                  {70, "ICMS a recolher"}, {72, "ICMS ST"},          {73, "ISS"},     {80, "Vendas"},
                  {103, "ICMS apurado"},   {104, "ISS apurado"}};
    for (const auto& c : contas)
      Exec("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, DESCRCONTA) values (1, :c, :d)", {c.Conta, c.Descr});
    Exec("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Compra cfe. NF #')");
    Exec("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (7, 'Imposto de #')");
    const struct {
      int Tabela, Seq, Tipo, Deb, Cred;
      Variant Hist, Centro;
    } regras[] = {
        {4, 1, 1, 40, 60, 1, "1.03"}, {4, 2, 2, 30, 40, Variant(), Variant()}, {2, 1, 1, 20, 80, Variant(), "2.01"}};
    for (const auto& r : regras)
      Exec(
          "insert into TABELACTBFISREGRA (CODIGOEMPRESA, CODIGOTABCTBFIS, SEQ, TIPOVALOR, CONTACTBDEB, CONTACTBCRED, "
          "CODIGOHISTCTB, CODIGOCENTROCUSTO) values (1, :t, :s, :k, :d, :c, :h, :cc)",
          {r.Tabela, r.Seq, r.Tipo, r.Deb, r.Cred, r.Hist, r.Centro});
    Documento({.Lado = "ENT", .Chave = 1, .Estab = 1, .Pessoa = 20, .Data = "2026-01-05", .Numero = 10});
    Linha("ENT", 1, 1, "2026-01-05", 1102, 1, 18, 100, 100, 18);
    Documento({.Lado = "SAI", .Chave = 3, .Estab = 1, .Pessoa = 20, .Data = "2026-01-07", .Numero = 12});
    Linha("SAI", 3, 1, "2026-01-07", 5102, 1, 18, 300, 300, 54);
    Linha("SAI", 3, 1, "2026-01-07", 5102, 1, 12, 300, 300, 36);
    Exec("update LCTOFISENTCFOP set CODIGOTABCTBFIS = 4");
    Exec("update LCTOFISSAICFOP set CODIGOTABCTBFIS = 2");
    Exec(
        "insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, VALORLCTOCTB, CHAVEORIGEM) "
        "values (1, 1, 1, '2026-01-05', 100, 'ME0000000001')");

    const struct {
      int Imposto, Tipo, Deb, Cred;
      Variant Centro;
    } impostos[] = {{1, 1, 103, 70, "1.01"}, {13, 13, 103, 72, Variant()}, {3, 2, 104, 73, "1.02"}};
    for (const auto& i : impostos)
      Exec(
          "insert into IMPOSTOCTB (CODIGOEMPRESA, CODIGOIMPOSTO, VARIACAOIMPOSTO, TIPOIMPOSTO, CONTACTBDEB, "
          "CONTACTBCRED, CODIGOHISTCTB, CODIGOCENTROCUSTO) values (1, :i, 1, :t, :d, :c, 7, :cc)",
          {i.Imposto, i.Tipo, i.Deb, i.Cred, i.Centro});
    Debito("DEBITOESTADUAL", "2026-01-31", 1, 1, 500);
    Debito("DEBITOESTADUAL", "2026-01-31", 2, 13, 40);
    Debito("DEBITOESTADUAL", "2026-02-28", 1, 1, 650);
    Exec(
        "insert into DEBITOMUNICIPAL (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
        "DATAFINAL, VALORDEBITO) values (1, 1, '2026-01-01', 1, 3, 1, '2026-01-31', 75)");
    Exec(
        "insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, CONTACTBDEB, CONTACTBCRED, "
        "VALORLCTOCTB, CHAVEORIGEM) values (1, 2, 1, '2026-01-31', 103, 70, 500, 'IMP010001202601310001')");
    Exec(
        "insert into LCTOGER (CODIGOEMPRESA, CHAVELCTOCTB, SEQ, DATALCTOCTB, CODIGOCENTROCUSTO, NATURLCTOCTB, "
        "VALORLCTOGER) values (1, 2, 1, '2026-01-31', '1.01', 1, 500)");
  }
  void Debito(const char* tabela, const char* data, int seq, int imposto, double valor) {
    Exec(String("insert into ") + tabela +
             " (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ, CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORDEBITO) values (1, "
             "1, :d, :s, :i, 1, :v)",
         {String(data), seq, imposto, valor});
  }
  std::unique_ptr<ListingRun> Run(const char* report, Values values) {
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "31/01/2026"},
                                   {"pCodigoEmpresa", "1"},
                                   {"pCodigoEstab", "1"},
                                   {"pContabilizar", "1;3"}});
    return Print(report, values);
  }
  // Rows of every table a generator could write to.
  String Contagens() {
    String out;
    for (const char* t :
         {"LCTOCTB", "LCTOGER", "DEBITOESTADUAL", "DEBITOMUNICIPAL", "LCTOFISENTCFOP", "LCTOFISSAICFOP"})
      out += String(t) + "=" + FloatToStr(Scalar(String("select count(*) from ") + t)) + " ";
    return out;
  }
};

}  // namespace conferencetest
