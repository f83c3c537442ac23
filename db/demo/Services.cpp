// The demo office's part for the services books: the Joinville head office of company 2 (normal regime, its book
// breaking in January and July) and the Florianópolis branch of company 1 (estimate regime, active from 16 March)
// render services. Their service notes of the first quarter at two ISSQN rates (with a cancelled note and a note
// range), the ISSQN customers withheld and the ISSQN withheld from their providers, other operations, an
// observation, the assessed ISSQN periods (Joinville January to March, Florianópolis March, so that
// the book warns about January and February), the assessment totals worked out from those rows and the municipal
// debits with their due dates. It adds rows only and runs after the closing map's part, whose totals it leaves
// as they were.
#include <map>
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

// Writes a quarter of service notes, taken services and ISSQN assessments for each establishment
// in a fixed table. Services inserts the operation codes, then handles one Prestador at a time:
// its setup rows, its party names turned into person codes, the next free keys, and a month loop
// that inserts documents while adding the same cents to a Mes. A second loop adds the other
// operations, and only then does a last loop turn each Mes into total rows and a municipal debit.
// The totals come from those sums, not from reading rows back, so an amount inserted but not added
// to its Mes would be lacking there.
struct Prestador {
  int Empresa, Estab;
  const char* Municipio;
  int Ibge;
  // Must be the month of Inicio: an earlier month would still get a period, taken services and
  // totals, though no service notes.
  int PrimeiroMes;   // the first month assessed
  TDateTime Inicio;  // the first day with services
  // Decides three things in Services: the start date of the ISSQN option, its REGIMEESTIMAFIXA
  // flag, and whether the amount due is fixed or calculated.
  bool Estimativa;
  // A null pointer is stored as a database Null, not as an empty text.
  const char* IncLivroMes;
  // Each establishment has its own random stream, so a change in the draws of one leaves the notes
  // of the other as they were.
  uint64_t Seed;
  // The order matters, since only positions 0 and 1 can withhold. The list must not be empty,
  // because a note draws its customer from 0 to size - 1.
  std::vector<const char*> Clientes;  // parties of the notes, the first ones withholding the ISSQN
  // Each one gives one taken service a month, and its position sets the day and the note number.
  std::vector<const char*> Fornecedores;
};

// Built on the first call and kept until the program ends, so the reference returned stays valid.
const std::vector<Prestador>& Prestadores() {
  static const std::vector<Prestador> p = {
      {2,
       1,
       "Joinville",
       4209102,
       1,
       Day(kDemoYear, 1, 1),
       false,
       "1;7",
       3201,
       {"Prefeitura Municipal de Joinville", "Atacadista Joinvilense Ltda", "Construtora Litoral Norte Ltda",
        "Supermercado Vale do Itajaí Ltda"},
       {"Transportes Catarinense Ltda", "Têxtil Blumenau S.A."}},
      {1,
       3,
       "Florianópolis",
       4205407,
       3,
       Day(kDemoYear, 3, 16),
       true,
       nullptr,
       3202,
       {"Construtora Litoral Norte Ltda", "Cervejaria Ilha Bela Ltda", "Atacadista Joinvilense Ltda"},
       {"Transportes Catarinense Ltda"}},
  };
  return p;
}

// The ISSQN items of the books and statements: 440 to 446 the other operations (440 to 442 add to the tax, 445
// and 446 deduct from it, 443 and 444 inform), 447 to 459 the assessment of the services rendered, 460 on the
// ISSQN withheld from the services taken.
const struct {
  // Services writes total rows only for some of these codes; 441, 442, 444 and 446 get a
  // description but no amounts here.
  int Codigo;
  const char* Descr;
} kOperacoes[] = {
    {440, "Outros débitos do ISSQN"},
    {441, "Estorno de créditos do ISSQN"},
    {442, "Ajustes a débito do ISSQN"},
    {443, "Serviços não tributados (informativo)"},
    {444, "Serviços isentos (informativo)"},
    {445, "Outros créditos do ISSQN"},
    {446, "Estorno de débitos do ISSQN"},
    {447, "Receita bruta de serviços prestados"},
    {448, "Deduções da receita (ISSQN retido pelos tomadores)"},
    {449, "Base de cálculo do ISSQN próprio"},
    {450, "ISSQN sobre os serviços prestados"},
    {451, "ISSQN retido pelos tomadores"},
    {452, "Outros débitos"},
    {453, "Outros créditos"},
    {458, "ISSQN devido no período"},
    {460, "Serviços tomados com retenção"},
    {461, "ISSQN retido dos prestadores"},
};

// Finds the code by the exact name and takes the first row if several match. A missing person
// throws, so a renamed party stops the load instead of leaving notes without a valid customer.
int Pessoa(TnDMConexao& conn, const char* nome) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL("select CODIGOPESSOA from PESSOA where NOMEPESSOA = :n",
                                                           VarArrayOf({String(nome)}), true, true, -1, "", &conn));
  if (ds->IsEmpty()) throw Exception(String("Demo: parte sem a pessoa ") + nome);
  return ds->Fields(0)->AsInteger();
}

// Returns the highest key of the company plus one, or 1 when it has no rows: max over no rows
// gives one row holding Null, hence the IsNull test. The names of table and column are joined into
// the text because SQL parameters can only carry values. The caller reads this once and then
// counts up by itself.
int64_t ProximaChave(TnDMConexao& conn, const char* tabela, const char* chave, int empresa) {
  std::unique_ptr<TnClientDataSet> ds(
      Nutildb::ExecutarSQL(String("select max(") + chave + ") from " + tabela + " where CODIGOEMPRESA = :e",
                           VarArrayOf({empresa}), true, true, -1, "", &conn));
  return (ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0 : ds->Fields(0)->AsLargeInt()) + 1;
}

// What a month of an establishment adds up to, for its assessment totals.
struct Mes {
  // All in cents. BaseRetida and Retido are the withheld part already contained in Bruto and
  // Imposto, while Tomado and RetidoTomado concern services taken and stay out of the amount due.
  Cents Bruto = 0, Imposto = 0, BaseRetida = 0, Retido = 0, Tomado = 0, RetidoTomado = 0;
  Cents Debitos = 0, Creditos = 0, Informativos = 0;
};

}  // namespace

// The scale multiplies only the number of notes per day; the taken services, other operations and
// setup rows stay the same at any scale.
void Services(TnDMConexao& conn, int scale) {
  Inserter op(conn, "OPERACAOFIS", {"CODIGOOPERACAOFIS", "DESCROPERACAOFIS", "CODIGOGRUOPERACAOFIS"});
  for (const auto& o : kOperacoes) op.Add({o.Codigo, o.Descr, 0});

  Inserter cfop(conn, "CFOP",
                {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "FORMAFATURAMENTO"});
  Inserter opcao(conn, "OPCAOISSQN",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATAISSQN", "APURAISSQN", "PERIODOAPUISSQN", "REGIMEESTIMAFIXA",
                  "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "CONTROLARECEBIMENTO", "ALIQISSQN"});
  Inserter livro(conn, "CONTROLELIVRO",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "INCLIVROMES", "FRENTEVERSO", "TIPOIMPNUMERACAO",
                  "QTDEFOLHASLIVRO", "DESCRICAOFOLHA", "NUMLIVROINICIAL", "NUMPAGINAINICIAL"});
  Inserter periodo(conn, "PERIODOAPURADOFIS",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "DATAINICIAL", "DATAFINAL"});
  Inserter doc(conn, "LCTOFISSAI",
               {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "CODIGOMUNIC",
                "DATALCTOFIS", "DATAEMISSAO", "NUMERONF", "NUMERONFFINAL", "ESPECIENF", "SERIENF", "CDMODELO",
                "EMITENTENF", "CONTRIBUINTE", "VALORCONTABIL", "CANCELADA"});
  Inserter linha(
      conn, "LCTOFISSAICFOP",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB", "DATALCTOFIS",
       "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
  Inserter retido(conn, "LCTOFISSAIRETIDO",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVELCTOFISSAI", "DATALCTOFIS", "BASECALCULOISSQN", "VALORISSQN",
                   "DATAPGTOISSQN", "VALORIRRF", "VALORIRPJ", "VALORINSS", "VALORPIS", "VALORCOFINS", "VALORCSLL",
                   "DATAPREVISSQN"});
  Inserter tomado(conn, "LCTOFISENTRETIDO", {"CODIGOEMPRESA",     "CODIGOESTAB", "CHAVELCTOFISENTRETIDO",
                                             "DATALCTOFIS",       "DATAEMISSAO", "NUMERONF",
                                             "ESPECIENF",         "SERIENF",     "CODIGOCFOP",
                                             "CODIGOPESSOA",      "FINALIDADE",  "VALORCONTABIL",
                                             "BASECALCULOISSQN",  "ALIQISSQN",   "VALORISSQN",
                                             "BASECALCULOIRRF",   "ALIQIRRF",    "VALORIRRF",
                                             "BASECALCULOPIS",    "ALIQPIS",     "VALORPIS",
                                             "BASECALCULOCOFINS", "ALIQCOFINS",  "VALORCOFINS",
                                             "BASECALCULOCSLL",   "ALIQCSLL",    "VALORCSLL",
                                             "BASECALCULOIRPJ",   "ALIQIRPJ",    "VALORIRPJ"});
  Inserter outra(conn, "OUTRAOPERACAOFIS",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOOPERACAOFIS", "DATALCTOFIS", "SEQ", "OBSERVOUTRAOPERACAOFIS",
                  "VALOROUTRAOPERACAOFIS"});
  Inserter obs(conn, "CONTROLELIVROOBS",
               {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "SEQ", "DATAINICIAL", "DATAFINAL", "TEXTO"});
  Inserter total(conn, "TOTALISSQN",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "VALORTOTAL"});
  Inserter debito(conn, "DEBITOMUNICIPAL",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOCTR", "SEQ", "CODIGOIMPOSTO", "VARIACAOIMPOSTO",
                   "DATAFINAL", "DATAVENCIMENTO", "VALORDEBITO", "PREVVALORJUROS", "PREVVALORMULTA", "FORMADEBITO"});

  for (const Prestador& p : Prestadores()) {
    Rng rng(p.Seed);
    // ServicesIssBooks later updates this row for establishment 3 of company 1, finding it by code
    // 5933, so the code must stay the same in both.
    cfop.Add({p.Empresa, p.Estab, 5933, "Prestação de serviço tributado pelo ISSQN", 0, 1});
    // Under the estimate regime the option starts on the first day with services, 16 March;
    // otherwise it is already in force from the year before.
    opcao.Add(
        {p.Empresa, p.Estab, p.Estimativa ? p.Inicio : Day(2025, 1, 1), "1", 3, p.Estimativa ? 1 : 0, 3, 1, "0", 5.0});
    livro.Add({p.Empresa, p.Estab, 9, p.IncLivroMes ? Variant(String(p.IncLivroMes)) : Variant(Null), "0", 0, 500, Null,
               1, 1});
    // The codes keep the order of the names, so positions 0 and 1 are still the customers that may
    // withhold.
    std::vector<int> clientes;
    for (const char* c : p.Clientes) clientes.push_back(Pessoa(conn, c));
    std::vector<int> fornecedores;
    for (const char* f : p.Fornecedores) fornecedores.push_back(Pessoa(conn, f));
    // Keys are counted per company and both are read before any document of this establishment is
    // added. The two tables have separate sequences.
    int64_t chave = ProximaChave(conn, "LCTOFISSAI", "CHAVELCTOFISSAI", p.Empresa);
    int64_t chaveTomado = ProximaChave(conn, "LCTOFISENTRETIDO", "CHAVELCTOFISENTRETIDO", p.Empresa);
    // The numbering runs on through the months and starts again only for the next establishment.
    int numero = 1001;
    std::map<int, Mes> meses;
    for (int m = p.PrimeiroMes; m <= 3; ++m) {
      const TDateTime ini = Day(kDemoYear, m, 1), fim = Day(kDemoYear, m, DaysInMonth(kDemoYear, m));
      periodo.Add({p.Empresa, p.Estab, 2, ini, fim});
      // The entry is created at zero here. References into a std::map stay valid when other months
      // are added.
      Mes& mes = meses[m];
      // Reset each month, so a month has at most one cancelled note and one note range.
      bool cancelou = false, faixa = false;
      for (int d = 1; d <= DaysInMonth(kDemoYear, m); ++d) {
        const TDateTime dia = Day(kDemoYear, m, d);
        // The tests run from left to right, so days before the start and Sundays use up no random
        // draw. Moving the Chance call forward would change all the later notes.
        if (dia < p.Inicio || IsSunday(kDemoYear, m, d) || rng.Chance(15)) continue;
        // A scale below 1 counts as 1. With a draw of 2, scale 3 gives 6 notes on that day.
        const int notas = rng.Int(1, 3) * (scale < 1 ? 1 : scale);
        // The key advances in the loop header, so the continue for a cancelled note still moves on
        // to a fresh key.
        for (int n = 0; n < notas; ++n, ++chave) {
          const int cliente = rng.Int(0, static_cast<int>(clientes.size()) - 1);
          // Engineering at 2%, the other services at 5%.
          const double aliq = rng.Chance(35) ? 2.0 : 5.0;
          const Cents bruto = rng.Int(150, 4800) * 100 + rng.Int(0, 99);
          // Picks the first note issued from 10 February on. An establishment that starts in March
          // therefore has none.
          const bool cancelada = !cancelou && m == 2 && d >= 10;
          // The first valid note from day 12 on covers three numbers with a single amount: if
          // numero is 1040, final is 1042 and the next note gets 1043.
          const int final = !faixa && !cancelada && d >= 12 ? numero + 2 : numero;
          cancelou = cancelou || cancelada;
          faixa = faixa || final != numero;
          // A cancelled note is kept as a row with its number and customer, but with zero amounts,
          // so the numbering shows no gap.
          doc.Add({p.Empresa, Variant(chave), p.Estab, clientes[static_cast<size_t>(cliente)], "SC", p.Ibge, dia, dia,
                   numero, final, "NFSE", "U", Null, "P", "0", Money(cancelada ? 0 : bruto), cancelada ? "1" : "0"});
          // In cents: 1,000.00 is 100000, and at 5% gives 5000, or 50.00.
          const Cents imposto = cancelada ? 0 : PercentOf(bruto, aliq);
          linha.Add({p.Empresa, Variant(chave), 5933, 3, cancelada ? 0.0 : aliq, p.Estab, dia,
                     Money(cancelada ? 0 : bruto), Money(cancelada ? 0 : bruto), Money(imposto), Money(0), Money(0),
                     Money(0)});
          numero = final + 1;
          // Leaves before the sums and the withholding, so a cancelled note never reaches the
          // totals.
          if (cancelada) continue;
          mes.Bruto += bruto;
          mes.Imposto += imposto;
          // The public body and the first customers withhold the ISSQN of some notes.
          if (cliente <= 1 && rng.Chance(40)) {
            // The whole tax of the note is withheld, never a part. The payment date stays Null and
            // the expected one is the 10th of the next month; m + 1 is at most 4, so it stays
            // within the year.
            retido.Add({p.Empresa, p.Estab, Variant(chave), dia, Money(bruto), Money(imposto), Null, Money(0), Money(0),
                        Money(0), Money(0), Money(0), Money(0), Day(kDemoYear, m + 1, 10)});
            mes.BaseRetida += bruto;
            mes.Retido += imposto;
          }
        }
      }
      // Services taken with the ISSQN withheld by the establishment.
      for (size_t f = 0; f < fornecedores.size(); ++f) {
        // The first supplier falls on day 8 and the second on day 17.
        TDateTime dia = Day(kDemoYear, m, 8 + static_cast<int>(f) * 9);
        // Moves a date before the start into the active period: 8 March becomes 18 March when
        // services begin on the 16th.
        if (dia < p.Inicio) dia = Day(kDemoYear, m, 18 + static_cast<int>(f));
        const Cents base = rng.Int(800, 3500) * 100;
        const Cents valor = PercentOf(base, 5);
        // The note number joins month and supplier position, so the second supplier in March gets
        // 331; ten or more suppliers would make numbers collide. The bases, rates and values of
        // the other taxes are zero.
        tomado.Add({p.Empresa,
                    p.Estab,
                    Variant(chaveTomado++),
                    dia,
                    dia,
                    300 + m * 10 + static_cast<int>(f),
                    "NFSE",
                    "A",
                    1933,
                    fornecedores[f],
                    1,
                    Money(base),
                    Money(base),
                    5.0,
                    Money(valor),
                    Money(0),
                    0.0,
                    Money(0),
                    Money(0),
                    0.0,
                    Money(0),
                    Money(0),
                    0.0,
                    Money(0),
                    Money(0),
                    0.0,
                    Money(0),
                    Money(0),
                    0.0,
                    Money(0)});
        mes.Tomado += base;
        mes.RetidoTomado += valor;
      }
    }
    // Runs before the totals are written, since it still adds to each Mes.
    for (int m = p.PrimeiroMes; m <= 3; ++m) {
      // The amount grows with the month, from 105.00 in January to 115.00 in March. The same
      // expression is added to Debitos below, and the two must change together.
      outra.Add({p.Empresa, p.Estab, 440, Day(kDemoYear, m, 20), 1, "Diferença de alíquota apurada na revisão",
                 Money(10000 + 500 * m)});
      outra.Add({p.Empresa, p.Estab, 443, Day(kDemoYear, m, 22), 1, Null, Money(5000)});
      outra.Add({p.Empresa, p.Estab, 445, Day(kDemoYear, m, 25), 1, "Compensação de pagamento a maior", Money(3000)});
      meses[m].Debitos += 10000 + 500 * m;
      meses[m].Informativos += 5000;
      meses[m].Creditos += 3000;
    }
    obs.Add({p.Empresa, p.Estab, 9, 1, Day(kDemoYear, 1, 1), Day(kDemoYear, 12, 31),
             "Notas fiscais de serviço eletrônicas emitidas pelo sistema da prefeitura; os recibos provisórios de "
             "serviço numerados em faixa foram convertidos no mês seguinte à emissão."});
    // Visits just the assessed months, in ascending order, because only those were put in the map.
    for (const auto& [m, mes] : meses) {
      const TDateTime ini = Day(kDemoYear, m, 1);
      // Every total is dated the first day of its month, with SEQ 0, so the code alone tells the
      // rows of a month apart.
      auto item = [&](int codigo, Cents valor) { total.Add({p.Empresa, p.Estab, ini, 0, codigo, Money(valor)}); };
      item(440, mes.Debitos);
      item(443, mes.Informativos);
      item(445, mes.Creditos);
      item(447, mes.Bruto);
      item(448, mes.BaseRetida);
      item(449, mes.Bruto - mes.BaseRetida);
      // The tax on all valid notes, including the withheld ones; the withheld part is taken off
      // through 451, not here.
      item(450, mes.Imposto);
      item(451, mes.Retido);
      item(452, mes.Debitos);
      item(453, mes.Creditos);
      // The estimate regime pays the amount fixed by the municipality.
      const Cents devido = p.Estimativa ? 35000 : mes.Imposto - mes.Retido + mes.Debitos - mes.Creditos;
      // With tax 1,000.00, withheld 200.00, debits 105.00 and credits 30.00, the due amount is
      // 875.00. It cannot fall below zero, as Retido never exceeds Imposto and the debits exceed
      // the credits. The fixed estimate is 350.00.
      item(458, devido);
      item(460, mes.Tomado);
      item(461, mes.RetidoTomado);
      // Carries the same amount as total 458 and the same tax code and variation, 3 and 1, as the
      // option row, and falls due on the 10th of the next month.
      debito.Add({p.Empresa, p.Estab, ini, 1, 3, 1, Day(kDemoYear, m, DaysInMonth(kDemoYear, m)),
                  Day(kDemoYear, m + 1, 10), Money(devido), Money(0), Money(0), 1});
    }
  }
}

}  // namespace fisdb::demo
