// The ICMS assessment book of ES on the TOTALCFOP family unit: its own movement layout, quadro titles and ICMS to
// pay.
#include "reports/assessment/IcmsAssessmentBookES/IcmsAssessmentBookES.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutil.h"
#include "host/report/Report.h"

namespace {

using assessment::FormatarValor;

// Turns an operation code into SQL literal text, so GetSQLOutraOperacao can splice its codes into
// the query instead of binding them.
String Codigo(double v) { return Nutil::ValorParaSQL(Variant(v), ftFloat); }

// Both ends count: 47020 still falls in 47000 to 47020, while 47021 does not.
bool Entre(double c, double de, double ate) { return c >= de && c <= ate; }

}  // namespace

TIcmsAssessmentBookES::TIcmsAssessmentBookES(TnrwReport* rep)
    : TAssessmentBookTotalCFOP(rep, assessment::Perfil("ES"), "TnFisDPGerarICMSES", nullptr) {}

String TIcmsAssessmentBookES::GetSQLCFOP() const {
  // The name of the string-length function depends on the connection type: LENGTH for types 1 and
  // 3, STRLEN for the others. Codes whose text is not four characters long are left out, which
  // matches the four-digit codes GetSQLMovimento returns.
  const int tipo = Ndmconexao_u::PegarTipoCon();
  return String("select CODIGOCFOP, DESCRCFOP, ContaCtbLivro from CFOP where ") +
         (tipo == 1 || tipo == 3 ? "LENGTH" : "STRLEN") +
         "(cast(CODIGOCFOP as varchar(10))) = 4 and CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB   = "
         ":pCodigoEstab order by CODIGOCFOP";
}

String TIcmsAssessmentBookES::GetSQLMovimento() const {
  // Cuts a code to its first four characters, so 1102001 and 1102002 both become 1102 and are
  // summed into one row per operation and period. The select, the grouping and the ordering share
  // this one expression and must stay identical.
  const String cfop = "cast(SUBSTR(cast(T.CODIGOCFOP as varchar(10)), 1, 4) as integer)";
  // A total counts when its whole period lies within the requested dates; one that crosses either
  // end is left out. The %s has to be replaced by a list of first CFOP digits before the text is
  // valid SQL.
  return "select DATAINICIAL, DATAFINAL, " + cfop +
         " CODIGOCFOP, T.CODIGOOPERACAOFIS, cast(sum(T.VALORTOTAL) as numeric(16,2)) VALORTOTAL from TOTALCFOP T "
         "where T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB   = :pCodigoEstab and T.DATAINICIAL >= "
         ":pDataInicial and T.DATAFINAL <= :pDataFinal and T.TIPOIMPOSTO in  (" +
         Nutil::ValorParaSQL(Variant(1), ftInteger) + "," + Nutil::ValorParaSQL(Variant(3), ftInteger) +
         ")  AND SUBSTR(cast(T.CODIGOCFOP as varchar(10)), 1, 1) IN (%s) group by DATAINICIAL, DATAFINAL, " + cfop +
         ", T.CODIGOOPERACAOFIS order by " + cfop + " ";
}

String TIcmsAssessmentBookES::GetSQLOutraOperacao() {
  // Of the three codes listed singly, only 47065 lies outside both ranges. 47060 has a place among
  // the credits of ImprimirQuadro, yet no other operations are read for it here.
  return "SELECT CODIGOOPERACAOFIS, VALOROUTRAOPERACAOFIS, OBSERVOUTRAOPERACAOFIS FROM OUTRAOPERACAOICMSES WHERE "
         "CODIGOEMPRESA = :CODIGEMPRESA AND CODIGOESTAB = :CODIGOESTAB AND DATALCTOFIS BETWEEN :DATAINICIAL AND "
         ":DATAFINAL AND (CODIGOOPERACAOFIS IN (" +
         Codigo(47065) + ", " + Codigo(47045) + ", " + Codigo(47015) + ") OR (CODIGOOPERACAOFIS BETWEEN " +
         Codigo(47030) + " and " + Codigo(47055) + ") OR (CODIGOOPERACAOFIS BETWEEN " + Codigo(47000) + " and " +
         Codigo(47020) + "))AND OBSERVOUTRAOPERACAOFIS IS NOT NULL ORDER BY CODIGOOPERACAOFIS";
}

void TIcmsAssessmentBookES::GetDMsLivro() {
  TAssessmentBookTotalCFOP::GetDMsLivro();
  // ImprimirApuracao dereferences this cursor, which is null until this method has run.
  cdsICMSRecolher = assessment::Cursor(FDM, "cdsICMSRecolher");
}

void TIcmsAssessmentBookES::LimparParametros() {
  TAssessmentBookTotalCFOP::LimparParametros();
  RepParam("pDescrTotal", "");
}

// --- Movement ---

void TIcmsAssessmentBookES::VerificarPeriodoSemMovimento() {
  if (FImpMovimento != 2) return;
  if (!PeriodoComMovimento()) ImprimirPeriodoSemMovimentacao("E N T R A D A S / S A Í D A S");
  // Set with or without movement, because ListarEntradas writes this title itself only in mode 1.
  RepParam("pTipoMovimento", "E N T R A D A S / S A Í D A S");
}

void TIcmsAssessmentBookES::ImprimirSubTotais(bool entradas) {
  static const char* const kEntradas[] = {"1.00", "DO ESTADO", "2.00", "DE OUTROS ESTADOS", "3.00", "DO EXTERIOR"};
  static const char* const kSaidas[] = {"5.00", "PARA O ESTADO",  "6.00", "PARA OUTROS ESTADOS",
                                        "7.00", "PARA O EXTERIOR"};
  // Each array holds code and title pairs, so group g sits at 2g-2 and 2g-1: g = 2 gives "2.00"
  // and "DE OUTROS ESTADOS". Exits use the same group numbers, with 5.00 as group 1.
  const char* const* textos = entradas ? kEntradas : kSaidas;
  const int secao = 22;
  // The heading row takes an empty total and an extra false; its amount columns come out blank,
  // not as 0,00.
  ImprimirBanda("    ", "SUB TOTAIS", assessment::TRecTotal(), secao, "", false, false);
  for (int g = 1; g <= 3; ++g) ImprimirBanda(textos[2 * g - 2], textos[2 * g - 1], *TotalDoGrupo(g), secao, "", false);
  ImprimirBanda("    ", "TOTAIS", FTotalGeral, secao, "", false);
}

void TIcmsAssessmentBookES::ImprimirSemMovimentoDoOutroLado(const char* texto) {
  RepParam("pTexto", texto);
  RepPrintSection(FPerfil.SecSemMovimento);
  RepPrintSection(FPerfil.SecFechamento);
}

void TIcmsAssessmentBookES::ListarEntradas() {
  // Outside mode 1 an empty list returns silently: in mode 2, VerificarPeriodoSemMovimento reports
  // a period with no movement at all, and ListarSaidas reports missing entries under its own
  // totals.
  if (cdsEntrada->IsEmpty()) {
    if (FImpMovimento == 1) ImprimirPeriodoSemMovimentacao("E N T R A D A S");
    return;
  }
  LimparParametros();
  // Totals restart before the rows are walked, since ImprimirSubTotais prints what this pass has
  // accumulated.
  IniciarTotais();
  FTipoCabecalho = assessment::chMovimento;
  RepParam("pTipoOp", "CRÉDITO");
  RepParam("pTipoImposto", "CREDITADO");
  if (FImpMovimento == 1) RepParam("pTipoMovimento", "E N T R A D A S");
  PercorrerMovimento(cdsEntrada.get(), false, false);
  RepPrintSection(FPerfil.SecFechamento);
  ImprimirSubTotais(true);
  RepPrintSection(FPerfil.SecFechamento);
  // The exits say here that they have nothing: their list prints nothing.
  if (FImpMovimento != 1 && cdsSaida->IsEmpty()) ImprimirSemMovimentoDoOutroLado("Saídas Sem Movimento");
  FTipoCabecalho = assessment::chNenhum;
}

void TIcmsAssessmentBookES::ListarSaidas() {
  if (cdsSaida->IsEmpty()) {
    if (FImpMovimento == 1) ImprimirPeriodoSemMovimentacao("S A Í D A S");
    return;
  }
  LimparParametros();
  IniciarTotais();
  FTipoCabecalho = assessment::chMovimento;
  RepParam("pTipoOp", "DÉBITO");
  RepParam("pTipoImposto", "DEBITADO");
  IniciarSaidas(!cdsEntrada->IsEmpty());
  PercorrerMovimento(cdsSaida.get(), false, false);
  RepPrintSection(FPerfil.SecFechamento);
  ImprimirSubTotais(false);
  RepPrintSection(FPerfil.SecFechamento);
  if (FImpMovimento == 2 && cdsEntrada->IsEmpty()) ImprimirSemMovimentoDoOutroLado("Entradas Sem Movimento");
  FTipoCabecalho = assessment::chNenhum;
}

// --- Quadros and ICMS to pay ---

void TIcmsAssessmentBookES::ImprimirQuadro() {
  TField* codigo = cdsApuracao->FieldByName("CodigoOperacao");
  TField* descricao = cdsApuracao->FieldByName("Descricao");
  TField* valor = cdsApuracao->FieldByName("Valor");
  RepParam("pTipoMovimento", "");
  // Each flag lets its title print once, so the items of a range need to arrive together. With
  // 47005, 47010 and 47035, the first opens the debits, the second adds no title and the third
  // opens the credits.
  bool debito = false, credito = false, saldo = false;
  cdsApuracao->First();
  while (!cdsApuracao->Eof()) {
    const double c = codigo->AsFloat();
    if (Entre(c, 47000, 47020) && !debito) {
      debito = true;
      ImprimirTituloApuracao("DÉBITO DO IMPOSTO");
    } else if ((Entre(c, 47030, 47055) || Entre(c, 47060, 47070)) && !credito) {
      credito = true;
      ImprimirTituloApuracao("CRÉDITO DO IMPOSTO");
    } else if (Entre(c, 47075, 47080) && !saldo) {
      saldo = true;
      ImprimirTituloApuracao("APURAÇÃO DO SALDO");
    }
    const String quantia = FormatarValor(valor->AsFloat());
    // The amount fills one column and the other stays empty: 47035 goes to the auxiliary column,
    // 47060 to the sums.
    const bool auxiliar = ColunaAuxiliar(c);
    ImprimirLinhaApuracao(descricao->AsString(), auxiliar ? String() : quantia, auxiliar ? quantia : String());
    ImprimirOutrasOperacoes(codigo->AsInteger());
    cdsApuracao->Next();
    // Checked after moving on, so the closing rule follows the last item and an empty set prints
    // none.
    if (cdsApuracao->Eof()) RepPrintSection(FPerfil.SecQuadroRegua);
  }
  FTipoCabecalho = assessment::chNenhum;
}

void TIcmsAssessmentBookES::ImprimirApuracao() {
  ImprimirQuadro();
  TField* data = cdsICMSRecolher->FieldByName("DataVencimento");
  TField* imposto = cdsICMSRecolher->FieldByName("CodigoImposto");
  TField* valor = cdsICMSRecolher->FieldByName("Valor");
  // The lambda fills the parameters from the row the cursor stands on. pOrigem is blanked so that
  // no earlier value shows in the line.
  ImprimirDebitosEstaduais(cdsICMSRecolher, [&] {
    RepParam("pNumero", imposto->AsString());
    RepParam("pData", data->AsString());
    RepParam("pValorInf", FormatarValor(valor->AsFloat()));
    RepParam("pOrigem", "");
  });
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookES)
