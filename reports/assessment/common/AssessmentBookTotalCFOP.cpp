// The TOTALCFOP books' movement, quadros, other operations and state debits.
#include "reports/assessment/common/AssessmentBookTotalCFOP.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"

namespace assessment {

namespace {

// Turns an integer into SQL text through the same helper as the other literals. GetSQLMovimento
// uses it for the tax types 1 and 3.
String Inteiro(int v) { return Nutil::ValorParaSQL(Variant(v), ftInteger); }

}  // namespace

TAssessmentBookTotalCFOP::TAssessmentBookTotalCFOP(TnrwReport* rep, const PerfilLivro& perfil, const char* modulo,
                                                   const char* chaveDebitos)
    : TAssessmentBookLater(rep, perfil), FModulo(modulo), FChaveDebitos(chaveDebitos) {}

// The qualified name makes it explicit that this class's own release runs, since a virtual call in
// a destructor never reaches a derived override.
TAssessmentBookTotalCFOP::~TAssessmentBookTotalCFOP() { TAssessmentBookTotalCFOP::LiberarObjetosLivro(); }

// --- Queries ---

String TAssessmentBookTotalCFOP::GetSQLCFOP() const {
  // The length is measured on the code as text, so 1102 is kept and a longer code that starts with
  // 1102 is left out. BuscarCFOP looks up the 4-digit codes that GetSQLMovimento produces, so both
  // queries must keep the same length.
  return "select CODIGOCFOP, DESCRCFOP, ContaCtbLivro from CFOP where {CHARACTER_LENGTH(cast(CODIGOCFOP as "
         "varchar(10)))} = 4 and CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB   = :pCodigoEstab order by CODIGOCFOP";
}

String TAssessmentBookTotalCFOP::GetSQLMovimento() const {
  // Longer codes are cut to their first four digits and add up under them. The stored period's
  // dates stay in the grouping because FiltrarMovimento filters on them later, and
  // PercorrerMovimento relies on the order by CFOP to find where one code ends.
  return "select DATAINICIAL, DATAFINAL, CAST(SUBSTR(cast(T.CODIGOCFOP as varchar(10)), 1, 4) as Integer) CODIGOCFOP, "
         "T.CODIGOOPERACAOFIS, cast(sum(T.VALORTOTAL) as numeric(14,2)) as VALORTOTAL from TOTALCFOP T where "
         "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB   = :pCodigoEstab and T.DATAINICIAL >= :pDataInicial "
         "and T.DATAFINAL <= :pDataFinal and T.TIPOIMPOSTO in  (" +
         Inteiro(1) + "," + Inteiro(3) +
         ") and SUBSTR(cast(T.CODIGOCFOP as varchar(10)), 1, 1) IN (%s) group by DATAINICIAL, DATAFINAL, "
         "SUBSTR(cast(T.CODIGOCFOP as varchar(10)), 1, 4), T.CODIGOOPERACAOFIS order by "
         "CAST(SUBSTR(cast(T.CODIGOCFOP as varchar(10)), 1, 4) as Integer)";
}

String TAssessmentBookTotalCFOP::GetSQLDebitoEstadual(const String& chave) {
  // The key is the book's own constant, never outside text.
  return " SELECT  D.DATAVENCIMENTO,  D.CODIGOIMPOSTO,  D.VARIACAOIMPOSTO,  D.VALORDEBITO  FROM DEBITOESTADUAL D  "
         "WHERE D.CODIGOEMPRESA = :CODIGOEMPRESA  AND D.CODIGOESTAB = :CODIGOESTAB  AND D.DATALCTOCTR BETWEEN "
         ":DATAINICIAL AND :DATAFINAL  AND D.CHAVEORIGEM = " +
         Nutil::ValorParaSQL(Variant(chave), ftString) +
         "  ORDER BY  DATAVENCIMENTO,  CODIGOIMPOSTO,  VARIACAOIMPOSTO ";
}

// --- Run ---

void TAssessmentBookTotalCFOP::CriarModulosLivro() { FDM = CriarModulo(FModulo); }

// cdsApuracao is a plain pointer taken from FDM, so it is cleared along with the module and not
// freed here. The other cursors are owned by this object.
void TAssessmentBookTotalCFOP::LiberarObjetosLivro() {
  cdsApuracao = nullptr;
  curCFOP.reset();
  cdsEntrada.reset();
  cdsSaida.reset();
  cdsRecolhimento.reset();
  Nutilform::DestruirDMDefinitivo(FDM);
}

void TAssessmentBookTotalCFOP::AbrirCursoresEstabelecimento() {
  CriarCurCFOP();
  CriarCurMovimento("'1', '2', '3'", cdsEntrada);
  CriarCurMovimento("'5', '6', '7'", cdsSaida);
}

void TAssessmentBookTotalCFOP::CriarCurCFOP() {
  // The values are positional: company, then establishment, in the order the query names its
  // parameters.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab});
  if (curCFOP)
    Nutildb::RefreshSQL(curCFOP.get(), valores);
  else
    curCFOP.reset(Nutildb::ExecutarSQL(GetSQLCFOP(), valores));
  // BuscarCFOP searches with FindKey, which works on this index.
  curCFOP->SetIndexFieldNames("CODIGOCFOP");
}

void TAssessmentBookTotalCFOP::CriarCurMovimento(const String& digitos, std::unique_ptr<TnClientDataSet>& ds) {
  // The whole months of the assessed periods, as each period's filter sees them: bounded by the report's range, a
  // last period that ends after it would print whole without its movement.
  TDateTime inicio = FDataInicial, fim = FDataFinal;
  // The first period replaces the report's range instead of widening it, so that range counts only
  // when there are no periods. Periods from 10 January to 20 March, once widened to whole months,
  // are read from 1 January to 31 March.
  bool primeiro = true;
  for (cdsPeriodo->First(); !cdsPeriodo->Eof(); cdsPeriodo->Next()) {
    if (primeiro || PeriodoDataInicial() < inicio) inicio = PeriodoDataInicial();
    if (primeiro || PeriodoDataFinal() > fim) fim = PeriodoDataFinal();
    primeiro = false;
  }
  // The loop leaves the cursor at its end, so it goes back to the first period.
  cdsPeriodo->First();
  const Variant valores =
      VarArrayOf({FCodigoEmpresa, FCodigoEstab, DateOf(StartOfTheMonth(inicio)), DateOf(EndOfTheMonth(fim))});
  // The digits enter the SQL text only when the cursor is created, and a refresh changes just the
  // values. Each cursor must therefore be passed with the same digit list every time.
  if (ds)
    Nutildb::RefreshSQL(ds.get(), valores);
  else
    ds.reset(Nutildb::ExecutarSQL(Format(GetSQLMovimento(), {digitos}), valores));
}

// Runs the state's module for the current period. It receives only the period's first date, and
// the parameters must be set before Executar.
void TAssessmentBookTotalCFOP::ExecutarDMsLivro() {
  FDM->Params()->Param("pDataInicial")->SetAsDate(PeriodoDataInicial());
  SetParam(FDM, "pCodigoEmpresa", IntToStr(FCodigoEmpresa));
  SetParam(FDM, "pCodigoEstab", IntToStr(FCodigoEstab));
  FDM->Executar();
}

void TAssessmentBookTotalCFOP::GetDMsLivro() {
  // The cursor belongs to the module, so it is fetched again on each call and not kept in a smart
  // pointer.
  cdsApuracao = Cursor(FDM, "cdsApuracao");
  if (!FChaveDebitos) return;
  // The debits of the period's own dates: over the report's range every period would list them all.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, PeriodoDataInicial(), PeriodoDataFinal()});
  // One cursor serves all periods: the first call creates it, and later ones only move its dates.
  if (cdsRecolhimento)
    Nutildb::RefreshSQL(cdsRecolhimento.get(), valores);
  else
    cdsRecolhimento.reset(Nutildb::ExecutarSQL(GetSQLDebitoEstadual(FChaveDebitos), valores));
}

// --- Movement ---

void TAssessmentBookTotalCFOP::CarregarMovimentoCFOP() {
  // Both sides are filtered together, because PeriodoComMovimento and the two listings test the
  // filtered cursors for emptiness.
  FiltrarMovimento(cdsEntrada.get());
  FiltrarMovimento(cdsSaida.get());
}

void TAssessmentBookTotalCFOP::FiltrarMovimento(TnClientDataSet* ds) {
  // Whole months: a period clipped to an activity that starts on the 10th still sees its month's totals.
  ds->SetFiltered(false);
  // A stored row passes only when it lies wholly inside the months. For a period from 10 to 31
  // March the bounds are 1 and 31 March, so a row stored for January to March stays out.
  ds->SetFilter(
      " DATAINICIAL >= " + Nutil::ValorParaFiltro(Variant(DateOf(StartOfTheMonth(FKit.FPeriodoInicial))), ftDate) +
      " and DATAFINAL <= " + Nutil::ValorParaFiltro(Variant(DateOf(EndOfTheMonth(FKit.FPeriodoFinal))), ftDate));
  ds->SetFiltered(true);
}

bool TAssessmentBookTotalCFOP::PeriodoComMovimento() { return !cdsEntrada->IsEmpty() || !cdsSaida->IsEmpty(); }

bool TAssessmentBookTotalCFOP::BuscarCFOP(const String& cfop) {
  TField* codigo = curCFOP->FieldByName("CODIGOCFOP");
  // The key must have the column's own type. For a numeric column, text that is not a number
  // becomes -1, which stands for no CFOP.
  return curCFOP->FindKey({codigo->DataType() == ftString ? Variant(cfop) : Variant(StrToIntDef(cfop, -1))});
}

// Adds rows up until the CFOP changes, then prints one line. With rows 1102/560 of 100, 1102/561
// of 80 and 1102/560 of 50, the line for 1102 shows an accounting value of 150 and a tax base of
// 80. The rows must arrive ordered by CFOP, or a code would print more than once.
void TAssessmentBookTotalCFOP::PercorrerMovimento(TnClientDataSet* ds, bool fecharGrupos, bool comDescricao) {
  TField* fCFOP = ds->FieldByName("CODIGOCFOP");
  TField* fCodigo = ds->FieldByName("CODIGOOPERACAOFIS");
  TField* fValor = ds->FieldByName("VALORTOTAL");
  IniciarTotal(FDetalhe);
  ds->First();
  while (!ds->Eof()) {
    // A CFOP's amounts add up over the stored periods inside the period (a quarter holds three months).
    const double valor = fValor->AsFloat();
    switch (fCodigo->AsInteger()) {
      case 560:
        FDetalhe.ValorContabil += valor;
        break;
      case 561:
        FDetalhe.BaseCalculo += valor;
        break;
      case 562:
        FDetalhe.ValorImposto += valor;
        break;
      case 563:
        FDetalhe.Isentas += valor;
        break;
      case 564:
        FDetalhe.Outras += valor;
        break;
      default:
        break;
    }
    // The code is saved before the cursor moves, because the field then reads the next row. That
    // look ahead tells whether this row was the CFOP's last.
    const String cfop = fCFOP->AsString();
    ds->Next();
    const bool fim = ds->Eof();
    // At the end there is no next row to read, so the current code stands in and fim alone closes
    // the line.
    const String proximo = fim ? cfop : fCFOP->AsString();
    if (fim || proximo != cfop) {
      // A CFOP missing from the table prints without a description or an account.
      String descricao = comDescricao ? "" : " ", conta;
      if (BuscarCFOP(cfop)) {
        if (comDescricao) descricao = curCFOP->FieldByName("DESCRCFOP")->AsString();
        conta = curCFOP->FieldByName("CONTACTBLIVRO")->AsString();
      }
      ImprimirBanda(cfop, descricao, FDetalhe, FPerfil.SecMovimentoLinha, conta, false);
      // A CFOP whose group number is 0 enters no group total but still counts in the grand total.
      if (const int n = GrupoCFOP(cfop)) CalcularTotal(*TotalDoGrupo(n), FDetalhe);
      CalcularTotal(FTotalGeral, FDetalhe);
      // Cleared only after the line is printed and both totals have taken the amounts.
      IniciarTotal(FDetalhe);
    }
    // Groups go by the first digit: passing from 1949 to 2102 closes the group of 1949. It comes
    // after the line above so that the subtotal already includes the group's last CFOP.
    if (fecharGrupos && (fim || Copy(proximo, 1, 1) != Copy(cfop, 1, 1))) FecharGrupo(cfop);
  }
}

void TAssessmentBookTotalCFOP::ListarEntradas() {
  if (cdsEntrada->IsEmpty()) return;
  LimparParametros();
  IniciarTotais();
  FTipoCabecalho = chMovimento;
  RepParam("pTipoOp", "Crédito");
  RepParam("pTipoImposto", "Creditado");
  if (FImpMovimento == 1) RepParam("pTipoMovimento", "E N T R A D A S");
  PercorrerMovimento(cdsEntrada.get(), true, true);
  ImprimirTotalGeral(true);
  // In mode 1 the entries close on their own. In mode 2 the closing section is left to
  // ListarSaidas.
  if (FImpMovimento == 1) RepPrintSection(FPerfil.SecFechamento);
  FTipoCabecalho = chNenhum;
}

void TAssessmentBookTotalCFOP::ListarSaidas() {
  if (cdsSaida->IsEmpty()) {
    // In mode 2 ListarEntradas did not print the closing section, so it is printed here even when
    // there are no exits.
    if (FImpMovimento == 2) RepPrintSection(FPerfil.SecFechamento);
    return;
  }
  LimparParametros();
  IniciarTotais();
  FTipoCabecalho = chMovimento;
  RepParam("pTipoOp", "Débito");
  RepParam("pTipoImposto", "Debitado");
  // The argument says whether the period also had entries, as seen through the current filter.
  IniciarSaidas(!cdsEntrada->IsEmpty());
  PercorrerMovimento(cdsSaida.get(), true, true);
  ImprimirTotalGeral(false);
  RepPrintSection(FPerfil.SecFechamento);
  FTipoCabecalho = chNenhum;
}

// --- Quadros and debits ---

void TAssessmentBookTotalCFOP::ImprimirQuadroApuracao() {
  TField* codigo = cdsApuracao->FieldByName("CodigoOperacao");
  TField* descricao = cdsApuracao->FieldByName("Descricao");
  TField* valor = cdsApuracao->FieldByName("Valor");
  // Clears the movement title that ListarEntradas may have set, so it does not carry over to the
  // quadros.
  RepParam("pTipoMovimento", "");
  cdsApuracao->First();
  while (!cdsApuracao->Eof()) {
    // Only a null value makes a title; a row whose value is zero prints as an ordinary line.
    if (valor->IsNull()) {
      ImprimirTituloApuracao(descricao->AsString());
      cdsApuracao->Next();
      continue;
    }
    const String quantia = FormatarValor(valor->AsFloat());
    const bool auxiliar = ColunaAuxiliar(codigo->AsFloat());
    // The amount goes to one of two columns, chosen by the operation code, and the other stays
    // blank.
    ImprimirLinhaApuracao(descricao->AsString(), auxiliar ? String() : quantia, auxiliar ? quantia : String());
    // Must come before Next, as the code is read from the current row.
    ImprimirOutrasOperacoes(codigo->AsInteger());
    cdsApuracao->Next();
    // The rule closes the list once, after the last row, when that row carries a value.
    if (cdsApuracao->Eof()) RepPrintSection(FPerfil.SecQuadroRegua);
  }
  FTipoCabecalho = chNenhum;
}

void TAssessmentBookTotalCFOP::ImprimirApuracao() {
  ImprimirQuadroApuracao();
  // Needs the cursor that GetDMsLivro opens only for a book with a debit key.
  TnClientDataSet* ds = cdsRecolhimento.get();
  // The fields are looked up once. The callback reads them at each call, so it gets the values of
  // the row the cursor is on.
  TField* data = ds->FieldByName("DataVencimento");
  TField* imposto = ds->FieldByName("CodigoImposto");
  TField* valor = ds->FieldByName("ValorDebito");
  // The tax's variation is read and not printed.
  ImprimirDebitosEstaduais(ds, [&] {
    RepParam("pNumero", imposto->AsString());
    RepParam("pData", data->AsString());
    RepParam("pValor", FormatarValor(valor->AsFloat()));
    RepParam("pOrigem", "");
  });
}

}  // namespace assessment
