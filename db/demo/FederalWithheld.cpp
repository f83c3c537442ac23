// The demo office's part for the lists of withheld federal taxes: services taken by company 1's head office (1/1)
// from two suppliers in January to March 2026 with IRRF, PIS, COFINS and CSLL withheld (and IRPJ on the public
// body's services), January's and February's assessed in DARF debits of their own revenue codes (IRRF of group
// "1.02", the CSRF and IRPJ of group "1.11"), March's not assessed yet; the revenue code of each withheld kind for
// what is not assessed. Company 3's services head office (3/1, which controls the ISSQN receipts): the federal
// taxes its Curitiba customer withheld on one exit a month (January's received in two parts, February's fully,
// March's open) and the receipt of the ISSQN the municipality withheld in January. It adds rows only, from a random
// stream of its own.
#include <cmath>
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

// Gives the next free key: one more than the single value the query returns. A max() over no rows
// still yields one row holding null, so both that case and an empty set count as 0 and the first
// key is 1. It reads the table once, so a caller adding several rows must advance the key itself.
int64_t Proxima(TnDMConexao& conn, const String& sql) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, Variant(), true, true, -1, "", &conn));
  return (ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0 : ds->Fields(0)->AsLargeInt()) + 1;
}

// Takes one exit per month, writes its four withheld taxes as a single row and then the receipts
// that settle them, fully or in part. It draws no random values: all amounts follow from the
// exit's own value, so they change only if the exits do.
void SaidasRetidas(TnDMConexao& conn) {
  Inserter retido(conn, "LCTOFISSAIRETIDO",
                  {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "DATALCTOFIS", "VALORIRRF", "VALORPIS",
                   "VALORCOFINS", "VALORCSLL", "SITUACAOIRRF", "SITUACAOPIS", "SITUACAOCOFINS", "SITUACAOCSLL",
                   "DATAPREVIRRFIRPJ", "DATAPREVPISCOFINSCSLL"});
  Inserter pagamento(
      conn, "LCTOFISSAIRETIDOPAGAMENTO",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "TIPOIMPOSTO", "SEQ", "VALOR", "BASECALCULO", "DATAPAGAMENTO"});
  for (int m = 1; m <= 3; ++m) {
    // Exits that already have a withheld row are left out, so the insert below cannot give the
    // same exit a second one. Only the first row is read, and the order by key keeps that choice
    // stable between runs.
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
        "select L.CHAVELCTOFISSAI, L.DATALCTOFIS, L.VALORCONTABIL from LCTOFISSAI L join PESSOA P on P.CODIGOPESSOA "
        "= L.CODIGOPESSOA where L.CODIGOEMPRESA = 3 and L.CODIGOESTAB = 1 and P.NOMEPESSOA = 'Construtora Capital "
        "Paranaense Ltda' and L.DATALCTOFIS between :i and :f and not exists (select 1 from LCTOFISSAIRETIDO R "
        "where R.CODIGOEMPRESA = L.CODIGOEMPRESA and R.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI) order by "
        "L.CHAVELCTOFISSAI",
        VarArrayOf({Day(kDemoYear, m, 1), Day(kDemoYear, m, DaysInMonth(kDemoYear, m))}), true, true, -1, "", &conn));
    if (ds->IsEmpty()) continue;
    const Variant chave = ds->Fields(0)->AsVariant();
    // Rounding matters here: 0.29 * 100 is 28.999... in floating point, and plain truncation would
    // lose a cent.
    const Cents valor = std::llround(ds->Fields(2)->AsFloat() * 100);
    const Cents irrf = PercentOf(valor, 1.5), pis = PercentOf(valor, 0.65), cofins = PercentOf(valor, 3),
                csll = PercentOf(valor, 1);
    // Expected on the 15th of the following month (January's exit on 15 February); March's is set
    // to 31 March so that it stays within the quarter.
    const TDateTime previsao = m < 3 ? Day(kDemoYear, m + 1, 15) : Day(kDemoYear, 3, 31);
    retido.Add({3, chave, 1, ds->Fields(1)->AsVariant(), Money(irrf), Money(pis), Money(cofins), Money(csll), 1, 1, 1,
                1, previsao, previsao});
    // March has no branch here, so its row stays without receipts.
    if (m == 1) {
      // Half of each tax in February, the rest of the IRRF in March.
      int tipo = 20;
      // The order of this list must match the tax kinds that the step below produces: 20, 24, 25,
      // 26. Each receipt carries half the base along with half the tax; PIS, COFINS and CSLL get
      // no second receipt.
      for (Cents v : {irrf, pis, cofins, csll}) {
        pagamento.Add({3, chave, tipo, 1, Money(v / 2), Money(valor / 2), Day(kDemoYear, 2, 16)});
        tipo = tipo == 20 ? 24 : tipo + 1;
      }
      // SEQ 2 of the same tax kind. Subtracting the first half, instead of halving again, keeps
      // the odd cent: 1501 cents are received as 750 and then 751. The base is split the same way.
      pagamento.Add({3, chave, 20, 2, Money(irrf - irrf / 2), Money(valor - valor / 2), Day(kDemoYear, 3, 16)});
    } else if (m == 2) {
      int tipo = 20;
      for (Cents v : {irrf, pis, cofins, csll}) {
        pagamento.Add({3, chave, tipo, 1, Money(v), Money(valor), Day(kDemoYear, 3, 13)});
        tipo = tipo == 20 ? 24 : tipo + 1;
      }
    }
  }
  // The ISSQN the municipality withheld on its first note of January, received in February.
  std::unique_ptr<TnClientDataSet> iss(Nutildb::ExecutarSQL(
      "select CHAVELCTOFISSAI, BASECALCULOISSQN, VALORISSQN from LCTOFISSAIRETIDO where CODIGOEMPRESA = 3 and "
      "CODIGOESTAB = 1 and VALORISSQN > 0 and DATALCTOFIS between :i and :f order by CHAVELCTOFISSAI",
      VarArrayOf({Day(kDemoYear, 1, 1), Day(kDemoYear, 1, 31)}), true, true, -1, "", &conn));
  // Kind 23 stays apart from the federal kinds above. The receipt copies the stored tax and base,
  // so it settles the note in full; without an ISSQN row in January nothing is written.
  if (!iss->IsEmpty())
    pagamento.Add({3, iss->Fields(0)->AsVariant(), 23, 1, iss->Fields(2)->AsVariant(), iss->Fields(1)->AsVariant(),
                   Day(kDemoYear, 2, 10)});
}

}  // namespace

void FederalWithheld(TnDMConexao& conn, int /*scale*/) {
  // All draws share this stream in a fixed order, first the suppliers' CNPJs and then value and
  // day of each note. An extra draw in between changes every value after it.
  Rng rng(4401);
  Inserter imposto(conn, "IMPOSTO",
                   {"CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DESCRIMPOSTO", "SIGLAIMPOSTO", "TIPOIMPOSTO",
                    "CODIGOGRUPOIMPOSTO", "CODIGORECEITA"});
  imposto.Add({1708, 2, "IRRF - Serviços profissionais de pessoa jurídica", "IRRF", 20, "1.02", "1708"});
  imposto.Add({5952, 2, "CSRF - PIS/COFINS/CSLL retidos de pessoa jurídica", "CSRF", 24, "1.11", "5952"});
  imposto.Add({6190, 1, "IRPJ retido por órgão público", "IRPJ", 21, "1.11", "6190"});
  // Maps each withheld kind to a code and variation, which must be among the IMPOSTO rows above.
  // Kinds 24, 25 and 26 share 5952 because they are paid together.
  Inserter codigo(conn, "IMPOSTORETIDO", {"TIPOIMPOSTO", "CODIGOIMPOSTO", "VARIACAOIMPOSTO"});
  codigo.Add({20, 1708, 2});
  codigo.Add({21, 6190, 1});
  for (int t : {24, 25, 26}) codigo.Add({t, 5952, 2});

  Inserter pessoa(
      conn, "PESSOA",
      {"CODIGOPESSOA", "NOMEPESSOA", "TIPOINSCR", "INSCRFEDERAL", "PRODUTRURAL", "CONTRIBUINTE", "SIGLAESTADO"});
  int codigoPessoa = static_cast<int>(Proxima(conn, "select max(CODIGOPESSOA) from PESSOA"));
  const struct {
    const char* Nome;
    const char* Uf;
    bool Irpj;
  } fornecedores[] = {{"Horizonte Consultoria Empresarial Ltda", "SP", false},
                      {"Limpeza e Conservação Bandeirantes Ltda", "RJ", true}};
  // Runs parallel to fornecedores: the same index gives the supplier's key and whether IRPJ is
  // withheld.
  int pessoas[2];
  for (int i = 0; i < 2; ++i) {
    pessoas[i] = codigoPessoa++;
    pessoa.Add({pessoas[i], fornecedores[i].Nome, 2, Cnpj(Digits(rng, 8), 1), "0", "1", fornecedores[i].Uf});
  }

  Inserter entrada(conn, "LCTOFISENTRETIDO", {"CODIGOEMPRESA",     "CHAVELCTOFISENTRETIDO",
                                              "CODIGOESTAB",       "DATALCTOFIS",
                                              "DATAEMISSAO",       "NUMERONF",
                                              "ESPECIENF",         "SERIENF",
                                              "CODIGOPESSOA",      "VALORCONTABIL",
                                              "BASECALCULOIRRF",   "ALIQIRRF",
                                              "VALORIRRF",         "BASECALCULOPIS",
                                              "ALIQPIS",           "VALORPIS",
                                              "BASECALCULOCOFINS", "ALIQCOFINS",
                                              "VALORCOFINS",       "BASECALCULOCSLL",
                                              "ALIQCSLL",          "VALORCSLL",
                                              "BASECALCULOIRPJ",   "ALIQIRPJ",
                                              "VALORIRPJ"});
  Inserter vinculo(conn, "LCTOFISENTRETIDODEBITOFED",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVELCTOFISENTRETIDO", "TIPOIMPOSTO", "CHAVEDEBITOFED"});
  Inserter debito(conn, "DEBITOFEDERAL",
                  {"CODIGOEMPRESA", "CHAVEDEBITOFED", "CODIGOESTAB", "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DATALCTOCTR",
                   "DATAFINAL", "DATAVENCIMENTO", "VALORDEBITO", "FORMADEBITO"});
  int64_t chave = Proxima(conn, "select max(CHAVELCTOFISENTRETIDO) from LCTOFISENTRETIDO where CODIGOEMPRESA = 1");
  int chaveDebito =
      static_cast<int>(Proxima(conn, "select max(CHAVEDEBITOFED) from DEBITOFEDERAL where CODIGOEMPRESA = 1"));
  int nota = 2101;
  for (int m = 1; m <= 3; ++m) {
    Cents irrfMes = 0, csrfMes = 0, irpjMes = 0;
    // Key of each note and whether it had IRPJ, kept until the month's debits have their keys and
    // the links can be written.
    std::vector<std::pair<int64_t, bool>> notas;
    for (int i = 0; i < 2; ++i, ++chave) {
      // Whole reais turned into cents, plus loose cents: draws of 2500 and 37 give 250037, or
      // 2,500.37.
      const Cents valor = rng.Int(2500, 18000) * 100 + rng.Int(0, 99);
      const Cents irrf = PercentOf(valor, 1.5), pis = PercentOf(valor, 0.65), cofins = PercentOf(valor, 3),
                  csll = PercentOf(valor, 1);
      const Cents irpj = fornecedores[i].Irpj ? PercentOf(valor, 4.8) : 0;
      // Starting at 3 keeps the issue date, one day earlier, in the same month; 26 exists in
      // February too.
      const int dia = rng.Int(3, 26);
      entrada.Add({1,
                   Variant(chave),
                   1,
                   Day(kDemoYear, m, dia),
                   Day(kDemoYear, m, dia - 1),
                   nota++,
                   "NFS",
                   "1",
                   pessoas[i],
                   Money(valor),
                   Money(valor),
                   1.5,
                   Money(irrf),
                   Money(valor),
                   0.65,
                   Money(pis),
                   Money(valor),
                   3.0,
                   Money(cofins),
                   Money(valor),
                   1.0,
                   Money(csll),
                   irpj ? Money(valor) : Money(0),
                   irpj ? Variant(4.8) : Variant(0.0),
                   Money(irpj)});
      // The debits add up the rounded taxes of the notes, so each equals the sum of its linked
      // notes. A note of 1,000.00 adds 15.00 to the IRRF and 6.50 + 30.00 + 10.00 = 46.50 to the
      // CSRF.
      irrfMes += irrf;
      csrfMes += pis + cofins + csll;
      irpjMes += irpj;
      notas.push_back({chave, irpj != 0});
    }
    // March's notes are already stored; leaving here gives them neither debit nor link, which is
    // what makes them unassessed.
    if (m == 3) continue;
    const TDateTime ini = Day(kDemoYear, m, 1), fim = Day(kDemoYear, m, DaysInMonth(kDemoYear, m)),
                    vence = Day(kDemoYear, m + 1, 20);
    const int irrfDeb = chaveDebito++, csrfDeb = chaveDebito++, irpjDeb = chaveDebito++;
    debito.Add({1, irrfDeb, 1, 1708, 2, ini, fim, vence, Money(irrfMes), 2});
    debito.Add({1, csrfDeb, 1, 5952, 2, ini, fim, vence, Money(csrfMes), 2});
    debito.Add({1, irpjDeb, 1, 6190, 1, ini, fim, vence, Money(irpjMes), 2});
    // One link per note and tax kind, three of them to the same CSRF debit. The first supplier's
    // note gets four links and the second's five, as only the latter has IRPJ.
    for (const auto& [k, temIrpj] : notas) {
      vinculo.Add({1, 1, Variant(k), 20, irrfDeb});
      for (int t : {24, 25, 26}) vinculo.Add({1, 1, Variant(k), t, csrfDeb});
      if (temIrpj) vinculo.Add({1, 1, Variant(k), 21, irpjDeb});
    }
  }
  SaidasRetidas(conn);
}

}  // namespace fisdb::demo
