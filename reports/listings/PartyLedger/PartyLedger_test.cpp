// The party ledger on the listings' fixture office: the movement of each party with its running balance and the
// period summary, the customers' and suppliers' columns, parties without movement, parcels in several files, one
// ledger per company, and the book: sheets continuing the record, back pages, terms in two passes, the reserved
// page, the recording and its confirmation.
#include "host/data/Nutil.h"
#include "reports/listings/common/testing/ListingFixture.h"

namespace {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

class PartyLedger : public listingtest::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    for (int p : {10, 11, 12}) Pessoa(p);
    // Customer 10, establishment 1.1: note 501/A of December (300 in three), 100 paid in December; in January 60
    // and 30 paid on the second instalment and 10 off it, note 502 of January (two instalments of 25 and 25).
    Nota(1, 1, 1, 501, "A", 10, "2025-12-10", {100, 100, 100});
    Pgto(1, 1, 1, 1, "2025-12-31", 100, 0);
    Pgto(1, 1, 2, 1, "2026-01-10", 60, 0);
    Pgto(1, 1, 2, 2, "2026-01-12", 30, 10);
    Nota(1, 2, 1, 502, "", 10, "2026-01-05", {25, 25});
    // Customer 11: note 601 of February at establishment 1.2; customer 12 owes 40 since December and never moves.
    Nota(1, 3, 2, 601, "", 11, "2026-02-03", {80});
    Nota(1, 4, 1, 701, "", 12, "2025-12-01", {40});
  }
  void Pessoa(int codigo) {
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, "
        "SIGLAESTADO) values (:c, :n, 2, :f, '0', '1', 'SP')",
        {codigo, "CLIENTE " + IntToStr(codigo), "110000000001" + IntToStr(codigo)});
  }
  void Nota(int empresa, int chave, int estab, int numero, const String& serie, int pessoa, const String& data,
            std::initializer_list<double> parcelas) {
    double total = 0;
    for (double v : parcelas) total += v;
    Exec(
        "insert into DUPLICATASAI (CODIGOEMPRESA, CHAVEDUPLICATASAI, CODIGOESTAB, NUMERODUPLICATASAI, SERIEDUPLICATA, "
        "CODIGOPESSOA, DATALCTOFIS, INDTITULO, VALORDUPLICATA) values (:e, :k, :s, :n, :r, :p, :d, '00', :v)",
        {empresa, chave, estab, numero, serie.empty() ? Null : Variant(serie), pessoa, data, total});
    int i = 0;
    for (double v : parcelas)
      Exec(
          "insert into DUPLICATASAIPARCELA (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, CODIGOESTAB, "
          "NUMERODUPLICATASAI, DATAVENCIMENTO, VALORPARCELA) values (:e, :k, :i, :s, :n, :d, :v)",
          {empresa, chave, ++i, estab, numero, data, v});
  }
  void Pgto(int empresa, int chave, int parcela, int seq, const String& data, double pago, double desconto) {
    Exec(
        "insert into DUPLICATASAIPGTO (CODIGOEMPRESA, CHAVEDUPLICATASAI, NUMEROPARCELA, SEQ, CODIGOESTAB, "
        "NUMERODUPLICATASAI, DATAPGTO, VALORPAGO, VALORDESCONTO) select CODIGOEMPRESA, CHAVEDUPLICATASAI, "
        "NUMEROPARCELA, :q, CODIGOESTAB, NUMERODUPLICATASAI, :d, :v, :x from DUPLICATASAIPARCELA where "
        "CODIGOEMPRESA = :e and CHAVEDUPLICATASAI = :k and NUMEROPARCELA = :p",
        {seq, data, pago, desconto, empresa, chave, parcela});
  }
  // The customers' ledger's set-up of establishment 1.1 (the register of notes receivable, book type 17) and its
  // record of December (sheets 1 to 12).
  void Controle(const char* frenteVerso, int tipoImpNumeracao, int folhas = 200) {
    Exec(
        "insert into CONTROLELIVRO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, ANEXO, FRENTEVERSO, TIPOIMPNUMERACAO, "
        "QTDEFOLHASLIVRO, DESCRICAOFOLHA, NUMLIVROINICIAL, NUMPAGINAINICIAL) values (1, 1, 17, 0, :fv, :t, :q, "
        "'Folha', 1, 1)",
        {frenteVerso, tipoImpNumeracao, folhas});
    Exec(
        "insert into CONTROLELIVROPERIODO (CODIGOEMPRESA, CODIGOESTAB, TIPOLIVRO, ANEXO, DATAPERIODO, NUMLIVROINICIAL, "
        "NUMPAGINAINICIAL, NUMLIVROFINAL, NUMPAGINAFINAL) values (1, 1, 17, 0, '2025-12-31', 1, 1, 1, 12)");
  }
  std::unique_ptr<ListingRun> Run(Values values = {}, const String& layout = "", int linhas = 0) {
    values.insert(values.begin(), {{"pDataInicial", "01/01/2026"},
                                   {"pDataFinal", "28/02/2026"},
                                   {"pTipoPessoa", "2"},
                                   {"pCodigoEmpresa", "1"},
                                   {"pImpRelCadaFilial", "1"}});
    return Print("PartyLedger", values, layout, linhas);
  }
  static Lista Movimento(const ListingRun& r) {
    return r.Linhas(11, {"RData", "RHistorico", "RFilial", "RDebito", "RCredito", "RSaldo"});
  }
  // The sheet of each page of the ledger (the terms' pages left out).
  static Lista Folhas(const ListingRun& r) {
    Lista out;
    for (const RecordedEvent& s : r.Sections(1))
      if (s.Owner == "PartyLedger") out.push_back(s.Value("pNumFolha"));
    return out;
  }
  int Gravados() { return static_cast<int>(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = 17")); }
};

TEST_P(PartyLedger, RunningBalanceAndPeriodSummaryAddUp) {
  auto r = Run({{"pCodigoEstab", "1"}});
  EXPECT_EQ(r->Values(10, "RPessoa"), Lista{"Cliente: 10 - CLIENTE 10"});
  // The payments of the second instalment make one line at the later date; the discount a line of its own.
  EXPECT_EQ(Movimento(*r), (Lista{"|Saldo Anterior em 31/12/2025||200,00||200,00",
                                  "05/01/2026|Duplicata a Receber ref. 502||50,00||250,00",
                                  "12/01/2026|Recebimento Duplicata ref. 501/A|||90,00|160,00",
                                  "12/01/2026|Desconto Concedido Duplicata ref. 501/A|||10,00|150,00"}));
  EXPECT_EQ(
      r->Linhas(12, {"RTotal", "RSaldoTotal"}),
      (Lista{"Total do Período 01/01/2026 a 31/01/2026|", "(+) Saldo Anterior|200,00", "(+) Duplicatas a Receber|50,00",
             "(-) Recebimentos|90,00", "(-) Descontos Concedidos|10,00", "(=) Saldo Devedor|150,00"}));
  // February has no movement at 1.1: its page says so.
  const Lista especiais = r->Values(15, "EtiSemMovimento");
  EXPECT_NE(std::find(especiais.begin(), especiais.end(), "P E R Í O D O    S E M    M O V I M E N T O"),
            especiais.end());
  EXPECT_EQ(r->Values(1, "pDataPeriodoIni")[1], "01/02/2026");
}

TEST_P(PartyLedger, OneRuleForColumnsBalancesAndTexts) {
  Exec(
      "insert into DUPLICATAENT (CODIGOEMPRESA, CHAVEDUPLICATAENT, CODIGOESTAB, NUMERODUPLICATAENT, CODIGOPESSOA, "
      "DATALCTOFIS, VALORDUPLICATA) values (1, 1, 1, 900, 11, '2025-12-20', 70), (1, 2, 1, 901, 11, '2026-01-20', 5)");
  Exec(
      "insert into DUPLICATAENTPARCELA (CODIGOEMPRESA, CHAVEDUPLICATAENT, NUMEROPARCELA, CODIGOESTAB, "
      "NUMERODUPLICATAENT, DATAVENCIMENTO, VALORPARCELA) values (1, 1, 1, 1, 900, '2026-01-20', 70), "
      "(1, 2, 1, 1, 901, '2026-02-20', 5)");
  Exec(
      "insert into DUPLICATAENTPGTO (CODIGOEMPRESA, CHAVEDUPLICATAENT, NUMEROPARCELA, SEQ, CODIGOESTAB, "
      "NUMERODUPLICATAENT, DATAPGTO, VALORPAGO) values (1, 1, 1, 1, 1, 900, '2026-01-25', 100)");
  // Any value but 2 lists the suppliers, the notes on the credit side and the payments on the debit side; an
  // overpaid balance is shown between parentheses.
  for (const char* tipo : {"1", "3"}) {
    auto r = Run({{"pCodigoEstab", "1"}, {"pTipoPessoa", tipo}, {"pDataFinal", "31/01/2026"}});
    EXPECT_EQ(r->Values(10, "RPessoa"), Lista{"Fornecedor: 11 - CLIENTE 11"}) << tipo;
    EXPECT_EQ(Movimento(*r), (Lista{"|Saldo Anterior em 31/12/2025|||70,00|70,00",
                                    "20/01/2026|Duplicata a Pagar ref. 901|||5,00|75,00",
                                    "25/01/2026|Pagamento Duplicata ref. 900||100,00||(25,00"}))
        << tipo;
    EXPECT_EQ(r->Values(11, "R3").back(), ")");
    EXPECT_EQ(r->Linhas(12, {"RTotal", "RSaldoTotal"}).back(), "(=) Saldo Devedor|(25,00");
    EXPECT_EQ(r->Linhas(12, {"RTotal"})[3], "(-) Pagamentos ");
  }
}

TEST_P(PartyLedger, PartiesWithoutMovementOnRequest) {
  auto sem = Run({{"pCodigoEstab", "1"}, {"pDataInicial", "01/02/2026"}, {"pImprimirSemMovimento", "1"}});
  // Customer 10's balance moved in January; customer 12 never did. No summary for such a period.
  EXPECT_EQ(sem->Values(10, "RPessoa"), (Lista{"Cliente: 10 - CLIENTE 10", "Cliente: 12 - CLIENTE 12"}));
  EXPECT_EQ(Movimento(*sem),
            (Lista{"|Saldo Anterior em 31/01/2026||150,00||150,00", "|Saldo Anterior em 31/01/2026||40,00||40,00"}));
  EXPECT_TRUE(sem->Sections(12).empty());
  EXPECT_TRUE(sem->Sections(15).empty());
  auto com = Run({{"pCodigoEstab", "1"}, {"pDataInicial", "01/02/2026"}});
  EXPECT_TRUE(com->Sections(10).empty());
  EXPECT_FALSE(com->Sections(15).empty());
}

TEST_P(PartyLedger, PartiesBeyondOneParcelFileAllPrint) {
  // More parties than one parcel file holds: each with a note of January.
  db->Conn().StartTransaction();
  for (int p = 1000; p < 1505; ++p) {
    Pessoa(p);
    Nota(2, p, 1, p, "", p, "2026-01-15", {1});
  }
  db->Conn().CommitAll();
  auto r = Run({{"pCodigoEmpresa", "2"}, {"pDataFinal", "31/01/2026"}});
  const Lista pessoas = r->Values(10, "RPessoa");
  ASSERT_EQ(pessoas.size(), 505u);
  EXPECT_EQ(pessoas.front(), "Cliente: 1000 - CLIENTE 1000");
  EXPECT_EQ(pessoas.back(), "Cliente: 1504 - CLIENTE 1504");
  EXPECT_EQ(r->Linhas(12, {"RTotal", "RSaldoTotal"}).back(), "(=) Saldo Devedor|505,00");
}

TEST_P(PartyLedger, OneLedgerPerCompanyLeavesTheMainRowsAlone) {
  auto r = Run({{"pImpRelCadaFilial", "0"}});
  // Company 1 once, with both establishments' notes and the establishment column.
  EXPECT_EQ(r->main->RecordCount(), 2);
  EXPECT_EQ(r->Values(1, "pInscrFed").front(), "12.345.678/0001-11");
  const Lista linhas = r->Linhas(11, {"RHistorico", "RFilial"});
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "Duplicata a Receber ref. 601|2"), linhas.end());
  EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "Duplicata a Receber ref. 502|1"), 1);
  auto estab = Run({{"pCodigoEstab", "2"}});
  EXPECT_EQ(estab->Linhas(11, {"RHistorico", "RFilial"}),
            (Lista{"Saldo Anterior em 31/01/2026|", "Duplicata a Receber ref. 601|"}));
}

TEST_P(PartyLedger, SheetsTermsAndRecording) {
  Controle("0", 0);
  Nutil::SetUnattended(true);
  auto r = Run({{"pCodigoEstab", "1"}, {"pImprimirTermos", "1"}});
  ASSERT_EQ(r->rec.LastPass(), 2);
  // January and February continue December's twelve sheets; the closing term takes the next one.
  EXPECT_EQ(Folhas(*r), (Lista{"Folha: 0013", "Folha: 0014"}));
  const Lista termos = r->Terms();
  ASSERT_EQ(termos.size(), 2u);
  EXPECT_NE(termos[0].find("contém 15 folhas"), String::npos) << termos[0];
  EXPECT_NE(termos[1].find("contém 15 folhas"), String::npos) << termos[1];
  EXPECT_NE(termos[0].find("01/01/2026"), String::npos) << termos[0];
  EXPECT_EQ(Gravados(), 1);
  Run({{"pCodigoEstab", "1"}, {"pAtualizarControleLivro", "1"}});
  EXPECT_TRUE(DialogService::Instance().Asked().empty());
  EXPECT_EQ(Gravados(), 3);
  EXPECT_EQ(Scalar("select max(NUMPAGINAFINAL) from CONTROLELIVROPERIODO where TIPOLIVRO = 17"), 14);
}

// The customers' ledger is the register of notes receivable, the suppliers' the register of notes payable, unless the
// panel gives the type: its terms are titled and its sheets recorded under it (`fisrep run PartyLedger -p
// pTipoPessoa=2 -p pImprimirTermos=1` on the demo titled the customers' terms "REGISTRO DUPLICATAS A PAGAR").
TEST_P(PartyLedger, TheBookTypeFollowsThePartiesUnlessGiven) {
  Nutil::SetUnattended(true);
  const struct {
    const char *Pessoa, *Tipo;
    int Livro;
    const char* Titulo;
  } casos[] = {{"2", "", 17, "R E G I S T R O   D U P L I C A T A S   A   R E C E B E R"},
               {"1", "", 18, "R E G I S T R O   D U P L I C A T A S   A   P A G A R"},
               {"2", "15", 15, "R A Z Ã O   D U P L I C A T A S   A   R E C E B E R"}};
  for (const auto& c : casos) {
    auto r = Run({{"pCodigoEstab", "1"},
                  {"pTipoPessoa", c.Pessoa},
                  {"pTipoLivro", c.Tipo},
                  {"pImprimirTermos", "1"},
                  {"pAtualizarControleLivro", "1"}});
    Lista titulos;
    for (const RecordedEvent& s : r->rec.Sections(-1))
      if (s.Drawing && s.Owner == "OpeningClosingTerms" && !s.Value("pTituloDoLivro").empty())
        titulos.push_back(s.Value("pTituloDoLivro"));
    ASSERT_FALSE(titulos.empty()) << c.Pessoa << " " << c.Tipo;
    for (const String& t : titulos) EXPECT_EQ(t, c.Titulo) << c.Pessoa << " " << c.Tipo;
    EXPECT_GT(Scalar("select count(*) from CONTROLELIVROPERIODO where TIPOLIVRO = " + IntToStr(c.Livro)), 0)
        << c.Pessoa << " " << c.Tipo;
  }
}

TEST_P(PartyLedger, BacksUnnumberedAndTheReservedPage) {
  Controle("1", 1);
  auto r = Run({{"pCodigoEstab", "1"}, {"pDataFinal", "31/01/2026"}});
  // January's one page is a front: its back is reserved and takes no sheet.
  EXPECT_EQ(Folhas(*r), (Lista{"Folha: 0013", ""}));
  const Lista especiais = r->Values(15, "EtiSemMovimento");
  ASSERT_GT(especiais.size(), 25u);
  EXPECT_EQ(especiais[0], "   **");
  EXPECT_EQ(especiais[24], "     E S P A Ç O     R E S E R V A D O     ");
}

TEST_P(PartyLedger, DeclinedConfirmationAndBadDates) {
  DialogService::Instance().SetMode(DialogMode::Scripted);
  DialogService::Instance().QueueAnswers({"Não"});
  Nutil::SetUnattended(false);
  auto r = Run({{"pAtualizarControleLivro", "1"}});
  ASSERT_EQ(DialogService::Instance().Asked().size(), 1u);
  EXPECT_EQ(r->Mensagens(), Lista{"A impressão foi cancelada pelo usuário."});
  EXPECT_TRUE(r->rec.Sections().empty());
  EXPECT_EQ(Gravados(), 0);
  const struct {
    const char *Inicial, *Final, *Erro;
  } casos[] = {{"01/02/2026", "31/01/2026", "Data inicial deve ser inferior a data final."},
               {"01/01/2026", "31/02/2026", "Data final inválida."},
               {"x", "y", "Data inicial inválida."}};
  for (const auto& c : casos) {
    try {
      Run({{"pDataInicial", c.Inicial}, {"pDataFinal", c.Final}});
      ADD_FAILURE() << c.Inicial << " " << c.Final;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Erro);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, PartyLedger, ::testing::Values("sqlite", "pg"));

}  // namespace
