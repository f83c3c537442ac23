// The demo office's part for the standard SPED ICMS statement: company 3's Manaus branch (3/9, AM) with its
// documents of March 2026 (two exits and an entry with ICMS, an exit's presumed-credit adjustment), the month's
// E110, E111, E115 and E116 as the office recorded them, and two sub-assessments (indicators 3 and 4) with their
// 1920 to 1926 rows. It adds rows only, from a random stream of its own.
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

// Builds one branch with a month of ICMS documents and the assessment rows that follow from them.
// SpedStatement inserts the branch, its CFOPs and one trading partner, then the exits and the
// entry, adding their tax to running sums in cents. Those sums feed the linhas lambda, which
// writes the E110 rows for the main assessment and again for each sub-assessment and returns the
// amount to pay for the E116 row. The documents must therefore be complete before the first call
// of linhas.
constexpr int kEmpresa = 3, kManaus = 9, kIbgeManaus = 1302603;

// Expects a query giving a single max value and returns it plus one, or 1 when the result is Null
// because there are no rows.
int64_t Proxima(TnDMConexao& conn, const String& sql) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, Variant(), true, true, -1, "", &conn));
  return (ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0 : ds->Fields(0)->AsLargeInt()) + 1;
}

}  // namespace

// The random draws happen in a fixed order, so adding or moving one changes the registration
// numbers and amounts after it.
void SpedStatement(TnDMConexao& conn, int /*scale*/) {
  Rng rng(4403);
  Inserter est(
      conn, "ESTAB",
      {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB", "TIPOINSCR", "INSCRFEDERAL", "INSCRESTAD", "CNAE",
       "DATAINICIOATIV", "DATAENCERATIV", "SIGLAESTADO", "CODIGOMUNIC", "ENDERECO", "NUMEROENDERECO", "BAIRRO", "CEP"});
  // The braces evaluate their items from left to right, so the state registration is always drawn
  // before the street number.
  est.Add({kEmpresa, kManaus, "Prisma Serviços - Filial Manaus", "Filial Manaus", 2, Cnpj("45128736", kManaus),
           Digits(rng, 9), "4649-4/99", Day(2024, 9, 2), Day(2100, 12, 31), "AM", kIbgeManaus, "Avenida Djalma Batista",
           IntToStr(rng.Int(100, 2999)), "Chapada", "69050-010"});
  Inserter(conn, "CFGESTABFIS", {"CODIGOEMPRESA", "CODIGOESTAB", "CONTADORRESPFISCAL", "QTDECASADECIMAL"})
      .Add({kEmpresa, kManaus, 3, 2});
  // One row for each CFOP the documents below use: 1102 for the entry, 5102 and 6102 for the
  // exits.
  Inserter cfop(conn, "CFOP", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI"});
  cfop.Add({kEmpresa, kManaus, 1102, "Compra para comercialização", 0});
  cfop.Add({kEmpresa, kManaus, 5102, "Venda de mercadoria adquirida de terceiros", 0});
  cfop.Add({kEmpresa, kManaus, 6102, "Venda de mercadoria adquirida de terceiros", 0});

  // Person codes are not divided by company, so the maximum is taken over the whole table.
  const int pessoa = static_cast<int>(Proxima(conn, "select max(CODIGOPESSOA) from PESSOA"));
  // The same partner is the customer of both exits and the supplier of the entry.
  Inserter(conn, "PESSOA",
           {"CODIGOPESSOA", "NOMEPESSOA", "TIPOINSCR", "INSCRFEDERAL", "INSCRESTAD", "PRODUTRURAL", "CONTRIBUINTE",
            "SIGLAESTADO", "CODIGOMUNIC"})
      .Add({pessoa, "Distribuidora Rio Negro Ltda", 2, Cnpj(Digits(rng, 8), 1), Digits(rng, 9), "0", "1", "AM",
            kIbgeManaus});

  Inserter saida(conn, "LCTOFISSAI",
                 {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "CODIGOMUNIC",
                  "DATALCTOFIS", "NUMERONF", "ESPECIENF", "SERIENF", "CONTRIBUINTE", "VALORCONTABIL", "CANCELADA"});
  Inserter entrada(conn, "LCTOFISENT",
                   {"CODIGOEMPRESA", "CHAVELCTOFISENT", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "CODIGOMUNIC",
                    "DATALCTOFIS", "NUMERONF", "ESPECIENF", "SERIENF", "VALORCONTABIL", "CANCELADA"});
  // The columns common to exit and entry lines, without the document key, whose name differs
  // between the two tables.
  const std::vector<String> linhaCols = {"CODIGOEMPRESA", "CODIGOCFOP",     "TIPOIMPOSTO",   "ALIQIMPOSTO",
                                         "CODIGOESTAB",   "DATALCTOFIS",    "VALORCONTABIL", "BASEIMPOSTO",
                                         "VALORIMPOSTO",  "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"};
  std::vector<String> colsSai = linhaCols, colsEnt = linhaCols;
  // The key goes in as the second column, right after the company, and the value lists below must
  // follow that order.
  colsSai.insert(colsSai.begin() + 1, "CHAVELCTOFISSAI");
  colsEnt.insert(colsEnt.begin() + 1, "CHAVELCTOFISENT");
  Inserter linhaSai(conn, "LCTOFISSAICFOP", colsSai);
  Inserter linhaEnt(conn, "LCTOFISENTCFOP", colsEnt);
  Inserter ajuste(conn, "SPEDAJUSTEDOCUMENTO",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "LADO", "CHAVELCTOFIS", "SEQ", "DATALCTOFIS", "CODAJUSTE",
                   "DESCRICAO", "BASECALCULO", "VALORICMS", "OUTROSVALORES"});

  // Read once before the exits are added, then counted up in the loop.
  int64_t chaveSai = Proxima(conn, "select max(CHAVELCTOFISSAI) from LCTOFISSAI where CODIGOEMPRESA = 3");
  Cents debitos = 0, creditos = 0, presumido = 0;
  const struct {
    // Only one exit may have CFOP 5102, because the presumed credit is assigned from it and not
    // summed.
    int Dia, Cfop;
    double Aliq;
  } saidas[] = {{6, 5102, 20.0}, {19, 6102, 12.0}};
  int nota = 301;
  for (const auto& s : saidas) {
    // The value is a whole amount from 15,000.00 to 48,000.00, held in cents; 20,000.00 at 20%
    // gives 4,000.00 of tax.
    const Cents valor = rng.Int(15000, 48000) * 100, icms = PercentOf(valor, s.Aliq);
    const TDateTime dia = Day(kDemoYear, 3, s.Dia);
    saida.Add({kEmpresa, Variant(chaveSai), kManaus, pessoa, "AM", kIbgeManaus, dia, nota++, "NFE", "1", "1",
               Money(valor), "0"});
    // Tax type 1 marks the line as ICMS; the service lines of the demo use 3 for the ISSQN.
    linhaSai.Add({kEmpresa, Variant(chaveSai), s.Cfop, 1, s.Aliq, kManaus, dia, Money(valor), Money(valor), Money(icms),
                  Money(0), Money(0), Money(0)});
    debitos += icms;
    if (s.Cfop == 5102) {
      // On a sale of 20,000.00 the credit is 600.00. It is kept for the month's assessment as well
      // as written on the document.
      presumido = PercentOf(valor, 3);
      ajuste.Add({kEmpresa, kManaus, "S", Variant(chaveSai), 1, dia, "AM10000003", "Crédito presumido - ZFM",
                  Money(valor), Money(presumido), Money(0)});
    }
    ++chaveSai;
  }
  const int64_t chaveEnt = Proxima(conn, "select max(CHAVELCTOFISENT) from LCTOFISENT where CODIGOEMPRESA = 3");
  // The value is drawn first, since the credit declared after it depends on it; 10,000.00 gives
  // 1,200.00.
  const Cents compra = rng.Int(9000, 22000) * 100, credito = PercentOf(compra, 12);
  const TDateTime diaEnt = Day(kDemoYear, 3, 4);
  entrada.Add(
      {kEmpresa, Variant(chaveEnt), kManaus, pessoa, "AM", kIbgeManaus, diaEnt, 8801, "NFE", "1", Money(compra), "0"});
  linhaEnt.Add({kEmpresa, Variant(chaveEnt), 1102, 1, 12.0, kManaus, diaEnt, Money(compra), Money(compra),
                Money(credito), Money(0), Money(0), Money(0)});
  creditos += credito;

  // One table holds all the record kinds, told apart by REGISTRO and by the assessment indicator.
  // Only the E116 rows fill the two dates.
  Inserter reg(conn, "SPEDAPURACAOICMS",
               {"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL", "INDSUBAPURACAO", "REGISTRO", "SEQ", "CODIGO",
                "DESCRICAO", "VALOR", "DATA1", "DATA2"});
  const TDateTime mes = Day(kDemoYear, 3, 1);
  // Writes the five E110 fields for one indicator and returns the amount to pay, so that the E116
  // row cannot differ from field 13.
  auto linhas = [&](const char* indicador, Cents deb, Cents cred, Cents ajusteCred) {
    // A surplus of credits gives zero, not a negative amount. The main assessment stays above it:
    // even exits of 15,000.00 each, with 4,800.00 of debits, less a 2,640.00 credit and 450.00
    // presumed, leave 1,710.00.
    const Cents recolher = deb - cred - ajusteCred > 0 ? deb - cred - ajusteCred : 0;
    const struct {
      const char* Campo;
      const char* Descricao;
      Cents Valor;
    } e110[] = {{"02", "Valor total dos débitos por saídas e prestações com débito do imposto", deb},
                {"06", "Valor total dos créditos por entradas e aquisições com crédito do imposto", cred},
                {"07", "Valor total dos ajustes a crédito decorrentes do documento fiscal", ajusteCred},
                {"11", "Valor do saldo devedor apurado", recolher},
                {"13", "Valor total do ICMS a recolher", recolher}};
    // Starts again for each indicator, so the rows of every assessment are numbered 1 to 5.
    int seq = 0;
    for (const auto& c : e110)
      reg.Add({kEmpresa, kManaus, mes, indicador, "E110", ++seq, c.Campo, c.Descricao, Money(c.Valor), Null, Null});
    return recolher;
  };
  const Cents recolher = linhas("0", debitos, creditos, presumido);
  // Shows the presumed credit again under its own code; the amount to pay has already been reduced
  // by it once, through field 07.
  reg.Add({kEmpresa, kManaus, mes, "0", "E111", 1, "AM020003", "Crédito presumido - Zona Franca de Manaus",
           Money(presumido), Null, Null});
  // Derived from the debits: 7,000.00 gives 35,000.00.
  reg.Add({kEmpresa, kManaus, mes, "0", "E115", 1, "AM000001", "Valor das operações incentivadas no mês",
           Money(debitos * 5), Null, Null});
  reg.Add(
      {kEmpresa, kManaus, mes, "0", "E116", 1, "000", "ICMS a recolher", Money(recolher), Day(kDemoYear, 4, 10), mes});

  // Describes the two indicators used in the loop below; a new one there needs its row here too.
  Inserter ind(conn, "INDSUBAPURACAOEMPRESA", {"CODIGOEMPRESA", "CODIGOESTAB", "INDICADOR", "DESCRICAOCOMPLEMENTAR"});
  ind.Add({kEmpresa, kManaus, "3", "Operações incentivadas - Lei 2.826/2003"});
  ind.Add({kEmpresa, kManaus, "4", "Fundo de Fomento às Micro e Pequenas Empresas"});
  for (const char* indicador : {"3", "4"}) {
    // Compares the first character because == on two C strings would compare addresses. Debits of
    // 7,000.00 give 2,800.00 for indicator 3 and 700.00 for indicator 4.
    const Cents deb = PercentOf(debitos, indicador[0] == '3' ? 40 : 10);
    // With no credits or adjustments passed, the amount due equals deb.
    const Cents devido = linhas(indicador, deb, 0, 0);
    // A tenth of the debit, 280.00 for 2,800.00, with any fraction of a cent dropped by the
    // integer division. It is added after the amount due is worked out and does not change it.
    reg.Add({kEmpresa, kManaus, mes, indicador, "E111", 1, "AM029999", "Ajuste da sub-apuração", Money(deb / 10), Null,
             Null});
    reg.Add({kEmpresa, kManaus, mes, indicador, "E115", 1, "AM000002", "Base incentivada", Money(deb * 4), Null, Null});
    // Falls due on 15 April, five days after the main assessment.
    reg.Add({kEmpresa, kManaus, mes, indicador, "E116", 1, "090", "ICMS da sub-apuração", Money(devido),
             Day(kDemoYear, 4, 15), mes});
  }
}

}  // namespace fisdb::demo
