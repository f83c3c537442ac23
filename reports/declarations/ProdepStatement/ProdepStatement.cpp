// The PRODEPE statement. An item line brings its own value (VALORTOTAL) as its accounting value, never its
// document's, so that a document with several PRODEPE lines is not counted once per line. The summarised entries
// line sums every marking other than "01" into the incentivised pair; its outputs line counts as incentivised only
// the marking "02" (the other markings still count outside the Northeast).
#include "reports/declarations/ProdepStatement/ProdepStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/rtl/DateUtils.h"

namespace {

// These are the section numbers of the report layout, and the tests look the printed sections up
// by them, so a change here must go together with both.
constexpr int kTitEntradas = 8, kLinhaEntrada = 9, kTitSaidas = 10, kLinhaSaida = 11, kMovimento = 12,
              kTotalEntrada = 13, kTotalSaida = 14, kFimEntradas = 15;
// A pModelo that is neither of these, such as 3, prints the totals without lines.
constexpr int kDetalhado = 1, kSintetico = 2;

// In the mask the comma asks for thousands grouping and the point marks the decimals; the
// characters printed are those of the regional settings, as in 1.000,00.
String Valor(double v) { return FormatFloat("#,##0.00", v); }
String Zero() { return Valor(0); }
// A null amount counts as zero, so it can be added and printed like the others.
double Num(TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); }

}  // namespace

TProdepStatement::TProdepStatement(TnrwReport* rep) : TnrwBaseDll(rep) {}

TProdepStatement::~TProdepStatement() = default;

// Has to run before anything else in ImprimirInterno, since the period, the movement and the model
// steer every later step.
void TProdepStatement::IniciarParams() {
  FDataInicial = declaracao::LerData(this, "pDataInicial");
  FDataFinal = declaracao::LerData(this, "pDataFinal");
  FMovimento = declaracao::LerInteiro(this, "pMovimento");
  FAgruparMovimento = declaracao::LerInteiro(this, "pMesmaPagina");
  FModelo = declaracao::LerInteiro(this, "pModelo");
}

void TProdepStatement::ImprimirInterno() {
  IniciarParams();
  // Releases the rows on the way out, also when a query or a section throws. FEntradas and FSaidas
  // are obtained from curDados, so they must not be used after this.
  struct Limpeza {
    TProdepStatement* Self;
    ~Limpeza() { Self->curDados.reset(); }
  } limpeza{this};
  FTipoInscr = tiCPF;
  declaracao::PorLinhaEMes(
      this, FDataInicial, FDataFinal, [] {},
      [this](TDateTime inicio, TDateTime fim) {
        // The header and both queries read the month from these fields, so they are set before
        // either is called.
        FInicioMes = inicio;
        FFimMes = fim;
        ConfigurarCabecalho();
        ImprimirMovimento();
      });
}

void TProdepStatement::ConfigurarCabecalho() { declaracao::CabecalhoMes(this, FInicioMes, FFimMes, FTipoInscr); }

// Both movements go through the one curDados, so each load must come directly before its own
// printing. A pMovimento outside 1 to 3 prints nothing.
void TProdepStatement::ImprimirMovimento() {
  if (FMovimento == 1 || FMovimento == 3) {
    Carregar(1, FModelo == kDetalhado);
    ImprimirEntradas();
  }
  if (FMovimento == 2 || FMovimento == 3) {
    Carregar(2, FModelo == kDetalhado);
    ImprimirSaidas();
  }
}

// Only the detailed model needs a row per item; the summarised and the totals-only models both
// work from rows already summed by the database.
void TProdepStatement::Carregar(int movimento, bool analitico) {
  if (analitico)
    CarregarDadosAnalitico(movimento);
  else
    CarregarDadosSintetico(movimento);
}

namespace {

// The item lines with a PRODEPE marking of one side ("ENT" or "SAI") of the establishment's month.
String Origem(const char* lado) {
  // A String is needed here, because two plain character pointers cannot be joined with +.
  const String l = lado;
  // The inner joins leave out items without a marking. SEQ must be part of the last join: without
  // it each item would pair with every marking of its document, and three items with three
  // markings would give nine rows.
  String sql = " from LCTOFIS" + l + " L join LCTOFIS" + l + "PRODUTO LP on LP.CODIGOEMPRESA = L.CODIGOEMPRESA and " +
               "LP.CHAVELCTOFIS" + l + " = L.CHAVELCTOFIS" + l + " join LCTOFIS" + l +
               "PRODUTOPRODEP P on P.CODIGOEMPRESA = LP.CODIGOEMPRESA and P.CHAVELCTOFIS" + l + " = LP.CHAVELCTOFIS" +
               l + " and P.SEQ = LP.SEQ";
  // Left joins keep an output whose buyer has no state; its region is then null. The alias ES
  // exists only for outputs, so the region expression cannot be used in the entries queries.
  if (l == "SAI")
    sql += " left join PESSOA PE on PE.CODIGOPESSOA = L.CODIGOPESSOA left join ESTADO ES on ES.SIGLAESTADO = "
           "PE.SIGLAESTADO";
  // Both ends of the period are included. The callers pass their values in the order of these
  // parameters: company, establishment, start, end.
  return sql +
         " where L.CODIGOEMPRESA = :PCODIGOEMPRESA and L.CODIGOESTAB = :PCODIGOESTAB and L.DATALCTOFIS between "
         ":PDATAINI and :PDATAFIM";
}

}  // namespace

void TProdepStatement::CarregarDadosAnalitico(int movimento) {
  // One row per marked item. Ordering by date, document key and SEQ keeps a document's items
  // together and in their own order. The aliases carry the names that the field maps look for.
  const String sql =
      movimento == 1
          ? "select LP.VALORTOTAL as VALORCONTABIL, L.CHAVELCTOFISENT, P.INDESPECIAL, LP.VALORICMS" + Origem("ENT") +
                " order by L.DATALCTOFIS, L.CHAVELCTOFISENT, LP.SEQ"
          : "select LP.VALORTOTAL as VALORCONTABIL, L.CHAVELCTOFISSAI, P.INDESPECIAL, LP.VALORICMS, L.CODIGOPESSOA, " +
                declaracao::RegiaoGeografica("ES") + " as REGIAOGEOGR" + Origem("SAI") +
                " order by L.DATALCTOFIS, L.CHAVELCTOFISSAI, LP.SEQ";
  curDados.reset(Nutildb::ExecutarSQL(sql, VarArrayOf({DataSet()->FieldByName("CODIGOEMPRESA")->AsInteger(),
                                                       DataSet()->FieldByName("CODIGOESTAB")->AsInteger(),
                                                       FInicioMes, FFimMes})));
}

void TProdepStatement::CarregarDadosSintetico(int movimento) {
  const String regiao = declaracao::RegiaoGeografica("ES");
  // One row per marking, and for outputs one per marking and region. The 4 in the ordering is the
  // position of the region column, so a column added before it would change the order. No document
  // key is selected, so the maps' key field may only be read in the detailed model.
  const String sql =
      movimento == 1
          ? "select sum(LP.VALORTOTAL) as VALORCONTABIL, sum(LP.VALORICMS) as VALORICMS, P.INDESPECIAL" +
                Origem("ENT") + " group by P.INDESPECIAL order by P.INDESPECIAL"
          : "select sum(LP.VALORTOTAL) as VALORCONTABIL, sum(LP.VALORICMS) as VALORICMS, P.INDESPECIAL, " + regiao +
                " as REGIAOGEOGR" + Origem("SAI") + " group by P.INDESPECIAL, " + regiao +
                " order by P.INDESPECIAL, 4";
  curDados.reset(Nutildb::ExecutarSQL(sql, VarArrayOf({DataSet()->FieldByName("CODIGOEMPRESA")->AsInteger(),
                                                       DataSet()->FieldByName("CODIGOESTAB")->AsInteger(),
                                                       FInicioMes, FFimMes})));
}

// Adds the whole record, so the caller must clear FDetalhe after each row: a 100 left from a "01"
// row would be added again with the next row of 200.
void TProdepStatement::Totalizar(const TRecTotal& d) {
  FTotal.NIncentivadas += d.NIncentivadas;
  FTotal.ICMSNIncentivadas += d.ICMSNIncentivadas;
  FTotal.Incentivas += d.Incentivas;
  FTotal.ICMSIncentivadas += d.ICMSIncentivadas;
  FTotal.IncentivadaForaNO += d.IncentivadaForaNO;
  FTotal.ICMSForaNO += d.ICMSForaNO;
}

void TProdepStatement::ImprimirEntradas() {
  // Parameters keep their text between sections and months, so the previous month's values are
  // blanked before the first section.
  for (const char* v : {"pNIncentivadas", "pValorICMSNInc", "pIncentivas", "pValorICMSInc", "pChaveLcto", "pTotalIncent"})
    RepParam(v, "");
  IniciarTotal();
  LimparDetalhe();
  // Must be asked for again after every load, because Carregar replaces the dataset that the map
  // was taken from.
  FEntradas = curDados->MapearClasse<prodep::TMapEntrada>();
  // Returning before the titles keeps a month without entries from printing an empty block.
  if (curDados->IsEmpty()) return;
  RepParam("pMovimento", "Entradas");
  RepPrintSection(kMovimento);
  RepPrintSection(kTitEntradas);
  const bool detalhado = FModelo == kDetalhado;
  // Record which kinds were read. In the summarised line a kind that never came up stays blank and
  // does not show 0,00.
  bool naoIncentivado = false, incentivado = false;
  for (curDados->First(); !curDados->Eof(); curDados->Next()) {
    const double contabil = Num(FEntradas->ValorContabil), icms = Num(FEntradas->ValorICMS);
    // Any marking other than "01" falls on the incentivised side, "03" as well as "02".
    if (Trim(FEntradas->IndEspecial->AsString()) == "01") {
      RepParam("pNIncentivadas", Valor(contabil));
      RepParam("pValorICMSNInc", Valor(icms));
      FDetalhe.NIncentivadas = contabil;
      FDetalhe.ICMSNIncentivadas = icms;
      // The other pair still holds the previous line's text; without the zeros the 200,00 line
      // would also show the 100,00 of the item before it.
      if (detalhado) {
        RepParam("pIncentivas", Zero());
        RepParam("pValorICMSInc", Zero());
      }
      naoIncentivado = true;
    } else {
      RepParam("pIncentivas", Valor(contabil));
      RepParam("pValorICMSInc", Valor(icms));
      FDetalhe.Incentivas = contabil;
      FDetalhe.ICMSIncentivadas = icms;
      if (detalhado) {
        RepParam("pNIncentivadas", Zero());
        RepParam("pValorICMSNInc", Zero());
      }
      incentivado = true;
    }
    Totalizar(FDetalhe);
    LimparDetalhe();
    if (detalhado) {
      RepParam("pChaveLcto", FEntradas->ChaveLctoFisEnt->AsString());
      RepPrintSection(kLinhaEntrada);
    } else {
      RepParam("pChaveLcto", "");
    }
  }
  // The summarised model prints its only line here, from the month's sums: groups "02" with 200
  // and "03" with 50 give 250,00. It has no total section, while the other models print only that
  // from here on.
  if (FModelo == kSintetico) {
    // Every incentivised group summed, not only the last one read.
    if (incentivado) {
      RepParam("pIncentivas", Valor(FTotal.Incentivas));
      RepParam("pValorICMSInc", Valor(FTotal.ICMSIncentivadas));
    }
    if (naoIncentivado) {
      RepParam("pNIncentivadas", Valor(FTotal.NIncentivadas));
      RepParam("pValorICMSNInc", Valor(FTotal.ICMSNIncentivadas));
    }
    RepPrintSection(kLinhaEntrada);
  } else {
    ImprimirTotalEntrada();
    IniciarTotal();
  }
}

void TProdepStatement::ImprimirTotalEntrada() {
  RepParam("pTotalNIncent", Valor(FTotal.NIncentivadas));
  RepParam("pTotalICMSNIncent", Valor(FTotal.ICMSNIncentivadas));
  RepParam("pTotalIncent", Valor(FTotal.Incentivas));
  // The ICMS total uses the same parameter as the lines do, which is why it is blanked again after
  // printing.
  RepParam("pValorICMSInc", Valor(FTotal.ICMSIncentivadas));
  RepPrintSection(kTotalEntrada);
  RepPrintSection(kFimEntradas);
  // Starts the outputs on a new page, unless the report is printed continuously. Only the models
  // that print this total get here, so the summarised one stays on the same page.
  if (FAgruparMovimento == 1 && !Rep()->CSLContinuo()) RepEndOfPage(true);
  for (const char* v : {"pTotalNIncent", "pTotalICMSNIncent", "pTotalIncent", "pValorICMSInc"}) RepParam(v, "");
}

void TProdepStatement::ImprimirSaidas() {
  for (const char* v :
       {"pNIncentivadas", "pValorICMSNInc", "pIncentivas", "pValorICMSInc", "pIncentForaNE", "pVlrICMS", "pTotalIncent"})
    RepParam(v, "");
  IniciarTotal();
  FSaidas = curDados->MapearClasse<prodep::TMapSaida>();
  if (curDados->IsEmpty()) return;
  RepParam("pMovimento", "Saídas");
  RepPrintSection(kMovimento);
  RepPrintSection(kTitSaidas);
  // Region 2 is taken as the Northeast. A null region, from a buyer without a state, counts as
  // outside.
  auto foraDoNordeste = [this] { return FSaidas->REGIAOGEOGR->IsNull() || FSaidas->REGIAOGEOGR->AsInteger() != 2; };
  if (FModelo == kSintetico) {
    // In this branch FDetalhe gathers the whole month and is left filled on return, so it has to
    // start from zero each time.
    LimparDetalhe();
    for (curDados->First(); !curDados->Eof(); curDados->Next()) {
      const double contabil = Num(FSaidas->ValorContabil), icms = Num(FSaidas->ValorICMS);
      // A marking such as "03" joins neither pair below: outputs of 300, 500 and 40 marked "02"
      // and 80 marked "03" give 840,00 incentivised.
      const String marca = Trim(FSaidas->IndEspecial->AsString());
      if (marca == "01") {
        FDetalhe.NIncentivadas += contabil;
        FDetalhe.ICMSNIncentivadas += icms;
      } else if (marca == "02") {
        FDetalhe.Incentivas += contabil;
        FDetalhe.ICMSIncentivadas += icms;
      }
      // Does not look at the marking, so the "03" output counts here: 500, 80 and 40 give 620,00.
      if (foraDoNordeste()) {
        FDetalhe.IncentivadaForaNO += contabil;
        FDetalhe.ICMSForaNO += icms;
      }
    }
    RepParam("pNIncentivadas", Valor(FDetalhe.NIncentivadas));
    RepParam("pValorICMSNInce", Valor(FDetalhe.ICMSNIncentivadas));
    RepParam("pIncentivadas", Valor(FDetalhe.Incentivas));
    RepParam("pValorICMSInc", Valor(FDetalhe.ICMSIncentivadas));
    RepParam("pIncentForaNE", Valor(FDetalhe.IncentivadaForaNO));
    RepParam("pVlrICMS", Valor(FDetalhe.ICMSForaNO));
    RepPrintSection(kLinhaSaida);
    return;
  }
  const bool detalhado = FModelo == kDetalhado;
  // Serves the detailed and the totals-only models; the second takes the same path over the
  // grouped rows, without printing lines.
  for (curDados->First(); !curDados->Eof(); curDados->Next()) {
    const double contabil = Num(FSaidas->ValorContabil), icms = Num(FSaidas->ValorICMS);
    if (!foraDoNordeste()) {
      RepParam("pIncentForaNE", Zero());
      RepParam("pVlrICMS", Zero());
    } else {
      RepParam("pIncentForaNE", Valor(contabil));
      RepParam("pVlrICMS", Valor(icms));
      // Plain assignment is enough, because FDetalhe is emptied after every row and Totalizar does
      // the adding.
      FDetalhe.IncentivadaForaNO = contabil;
      FDetalhe.ICMSForaNO = icms;
    }
    // Here "03" counts as incentivised, unlike in the summarised line: the same outputs total
    // 920,00 and not 840,00.
    if (Trim(FSaidas->IndEspecial->AsString()) == "01") {
      RepParam("pNIncentivadas", Valor(contabil));
      RepParam("pValorICMSNInce", Valor(icms));
      if (detalhado) {
        RepParam("pIncentivadas", Zero());
        RepParam("pValorICMSInc", Zero());
      }
      FDetalhe.NIncentivadas = contabil;
      FDetalhe.ICMSNIncentivadas = icms;
    } else {
      RepParam("pIncentivadas", Valor(contabil));
      RepParam("pValorICMSInc", Valor(icms));
      if (detalhado) {
        RepParam("pNIncentivadas", Zero());
        RepParam("pValorICMSNInce", Zero());
      }
      FDetalhe.Incentivas = contabil;
      FDetalhe.ICMSIncentivadas = icms;
    }
    Totalizar(FDetalhe);
    LimparDetalhe();
    if (detalhado) {
      RepParam("pChaveLcto", FSaidas->ChaveLctoFisSai->AsString());
      RepPrintSection(kLinhaSaida);
    } else {
      RepParam("pChaveLcto", "");
    }
  }
  ImprimirTotalSaida();
  IniciarTotal();
}

// The amounts sold outside the Northeast are a second view of the same outputs, not a further
// share: 620,00 is already contained in the 100,00 and 920,00.
void TProdepStatement::ImprimirTotalSaida() {
  RepParam("pTotalNIncent", Valor(FTotal.NIncentivadas));
  RepParam("pTotalICMSNIncent", Valor(FTotal.ICMSNIncentivadas));
  RepParam("pTotalIncent", Valor(FTotal.Incentivas));
  RepParam("pValorICMSInc", Valor(FTotal.ICMSIncentivadas));
  RepParam("pTotalIncentForaNE", Valor(FTotal.IncentivadaForaNO));
  RepParam("pTotalVlrICMS", Valor(FTotal.ICMSForaNO));
  RepPrintSection(kTotalSaida);
  for (const char* v :
       {"pTotalNIncent", "pTotalICMSNIncent", "pTotalIncent", "pValorICMSInc", "pTotalIncentForaNE", "pTotalVlrICMS"})
    RepParam(v, "");
}

FISREP_REPORT_CLASS(TProdepStatement)
