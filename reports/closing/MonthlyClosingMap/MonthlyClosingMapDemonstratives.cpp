// The statements of the month: billing, purchases and exempt exits over billing (the CIAP factor) from the
// assessment totals TOTALCFOP, month and year to date per establishment; the CIAP credits from the credit module;
// the exclusions of the value added from the value-added module. Company-wide when the establishment speaks for
// the company.
#include <vector>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

namespace {

// Where each totalizer code prints on the statement's line: "R3", "R4" or "R5".
int ColunaDoCodigo(int codigo) {
  // The result is both the number in the parameter name and the index into the caller's amounts
  // array, so 503 goes to "R3" and to slot 3. A code added to a statement's list needs a case here
  // too, since 0 makes the caller skip the row.
  switch (codigo) {
    case 503:
    case 504:
    case 512:
      return 3;
    case 502:
    case 505:
    case 511:
      return 4;
    case 501:
      return 5;
    default:
      return 0;
  }
}

}  // namespace

// A base of zero gives 1, which avoids the division: 1000 with 250 exempt gives 0.75, and 0 with
// 250 gives 1.
double TMonthlyClosingMap::CalcularFator(double base, double isentas) { return base != 0 ? 1 - isentas / base : 1; }

String TMonthlyClosingMap::RotuloEstab(int codigoEstab) {
  String apelido;
  // FindKey moves curEstab, so a caller walking that list must not count on its position
  // afterwards. Without a list or a match the label is the four-digit code followed by an empty
  // name.
  if (curEstab && curEstab->FindKey({codigoEstab})) apelido = curEstab->Fields(ixFil_ApelidoEstab)->AsString();
  return FormatFloat("0000", codigoEstab) + "  " + apelido;
}

void TMonthlyClosingMap::AbrirTotalCFOP(CursorTotalCFOP& cursor, const String& codigos) {
  // One value per distinct parameter name, in the order the names first appear in the SQL. The
  // company and the establishment occur in both halves of the union but are given once.
  std::vector<Variant> valores{FCodigoEmpresa};
  if (!FEmpresaMatriz) valores.emplace_back(FCodigoEstab);
  valores.insert(valores.end(), {FDataInicial, FDataFinal, StartOfTheYear(FDataInicial), FDataFinal});
  // The SQL text depends on the establishment condition and the code list. Only the condition is
  // compared, so a cursor has to be used with the same codes on every call.
  if (cursor.Cursor && cursor.Empresa == FEmpresaMatriz) {
    Nutildb::RefreshSQL(cursor.Cursor.get(), VarArrayOf(valores), true);
    return;
  }
  // Opened again with the other establishment condition: the cursor it replaces is freed.
  const String estab = FEmpresaMatriz ? String() : String("and CODIGOESTAB = :pCodigoEstab");
  // Within an establishment "desc" puts the 'M' rows before the 'A' rows, and the printing loop
  // depends on that order. The year range ends on the same day as the month range and contains it,
  // so an establishment with a month row also has a year row.
  const String sql = Format(
      "select CODIGOESTAB ,'M' PERIODO ,CODIGOOPERACAOFIS ,cast(sum(VALORTOTAL) as numeric(14,2)) VALORTOTAL from "
      "TOTALCFOP where CODIGOEMPRESA = :pCodigoEmpresa %s and CODIGOOPERACAOFIS in (%s) and DATAINICIAL between "
      ":pDiaMesInicial and :pDiaMesFinal group by CODIGOESTAB, CODIGOOPERACAOFIS union select CODIGOESTAB ,'A' "
      "PERIODO ,CODIGOOPERACAOFIS ,cast(sum(VALORTOTAL) as numeric(14,2)) VALORTOTAL from TOTALCFOP where "
      "CODIGOEMPRESA = :pCodigoEmpresa %s and CODIGOOPERACAOFIS in (%s) and DATAINICIAL between :pDiaAnoInicial and "
      ":pDiaAnoFinal group by CODIGOESTAB, CODIGOOPERACAOFIS order by 1, 2 desc, 3 ",
      {estab, codigos, estab, codigos});
  cursor.Cursor.reset(Nutildb::ExecutarSQL(sql, VarArrayOf(valores)));
  cursor.Empresa = FEmpresaMatriz;
  // These indexes are shared by the three statement cursors. That works because all of them come
  // from this one select list, and a refresh leaves the columns as they are.
  ixTot_CodigoEstab = cursor.Cursor->FieldByName("CODIGOESTAB")->Index();
  ixTot_CodigoOperacaoFis = cursor.Cursor->FieldByName("CODIGOOPERACAOFIS")->Index();
  ixTot_Periodo = cursor.Cursor->FieldByName("PERIODO")->Index();
  ixTot_ValorTotal = cursor.Cursor->FieldByName("VALORTOTAL")->Index();
}

void TMonthlyClosingMap::ImprimirDemonstrativoFaturamento() {
  // The columns run against the order of the codes: 503 prints in "R3", 502 in "R4" and 501 in
  // "R5".
  static const Demonstrativo d{"501, 502, 503",
                               "DEMONSTRATIVO DO FATURAMENTO",
                               {"Matriz/Filial", "Serviço", "Estadual", "Federal"},
                               Quinta::Codigo};
  ImprimirDemonstrativo(curFaturamento, d);
}

void TMonthlyClosingMap::ImprimirDemonstrativoCompras() {
  static const Demonstrativo d{
      "504, 505", "DEMONSTRATIVO DAS COMPRAS", {"Matriz/Filial", "Mercadorias", "Produtos", "Total"}, Quinta::Soma};
  ImprimirDemonstrativo(curCompras, d);
}

void TMonthlyClosingMap::ImprimirDemonstrativoFatorCIAP() {
  // 512 lands in "R3" and is the factor's base; 511 lands in "R4" and is the exempt part. Swapping
  // them in ColunaDoCodigo would turn the fraction upside down.
  static const Demonstrativo d{"511, 512",
                               "DEMONSTRATIVO DO TOTAL DAS SAÍDAS ISENTAS/FATURAMENTO PARA O CIAP",
                               {"Matriz/Filial", "Faturamento", "Isentas", "Fator"},
                               Quinta::Fator};
  ImprimirDemonstrativo(curFaturamentoCIAP, d);
}

void TMonthlyClosingMap::ImprimirDemonstrativo(CursorTotalCFOP& cursor, const Demonstrativo& d) {
  AbrirTotalCFOP(cursor, d.Codigos);
  // Leaving before any parameter is set keeps a statement without rows from printing a title.
  if (cursor.Cursor->IsEmpty()) return;
  FCabecalhoImpresso = false;
  for (int i = 0; i < 4; ++i) RepParam("C" + IntToStr(i + 1), d.Colunas[i]);
  FDetalheCabecalho = 16;
  RepParam("RSubTitulo", d.Titulo);
  IniciarBloco();
  ImprimirDemonstrativoMesAno(cursor.Cursor.get(), 17, d);
}

// One line per establishment and period ("Mês", then "Ano"): each code's amount in its column, the fifth column
// by the statement; with more than one establishment, the grand totals of the month and of the year, each amount
// in the column of its detail lines.
void TMonthlyClosingMap::ImprimirDemonstrativoMesAno(TnClientDataSet* cursor, int secao, const Demonstrativo& d) {
  TRecTotalMapa mes, ano;  // A1..A3: the sums of the columns "R3".."R5"
  auto imprimir = [&](const String& rotulo, const String& periodo, double r3, double r4, double r5) {
    ZerarLinhaTotais();
    RepParam("R1", rotulo);
    RepParam("R2", periodo);
    RepParam("R3", Valor(r3));
    RepParam("R4", Valor(r4));
    switch (d.R5) {
      case Quinta::Codigo:
        RepParam("R5", Valor(r5));
        break;
      case Quinta::Soma:
        RepParam("R5", Valor(r3 + r4));
        break;
      case Quinta::Fator:
        // On the grand total the factor comes from the summed amounts and not from the lines'
        // factors: 1000/250 and 3000/150 print 0,7500 and 0,9500, and their total is 1 - 400/4000
        // = 0,9000.
        RepParam("R5", FormatFloat("0.0000", CalcularFator(r3, r4)));
        break;
    }
    RepPrintSection(secao);
  };

  // -1 stands for no establishment yet, so no blank line is printed ahead of the first one.
  int estabAtual = -1, estabelecimentos = 0;
  String rotulo;
  cursor->First();
  while (!cursor->Eof()) {
    const int estab = cursor->Fields(ixTot_CodigoEstab)->AsInteger();
    const String periodo = cursor->Fields(ixTot_Periodo)->AsString();
    if (estab != estabAtual) {
      if (estabAtual != -1) ImprimirTituloVazio();
      estabAtual = estab;
      rotulo = RotuloEstab(estab);
      ++estabelecimentos;
      // Year-to-date amounts without a month row: the month prints as zeros.
      if (periodo == "A") {
        ZerarLinhaTotais();
        RepParam("R1", rotulo);
        RepParam("R2", "Mês");
        RepPrintSection(secao);
      }
    }
    // Indexed directly by column number, so slots 0 to 2 stay unused. It starts at zero for each
    // line, and a code without a row leaves its column at zero.
    double colunas[6] = {0, 0, 0, 0, 0, 0};
    TRecTotalMapa& soma = periodo == "M" ? mes : ano;
    // This inner loop is what advances the cursor for the outer one. It takes in at least the
    // current row, because the establishment and period were just read from it, and "continue"
    // still reaches Next.
    for (; !cursor->Eof() && cursor->Fields(ixTot_CodigoEstab)->AsInteger() == estab &&
           cursor->Fields(ixTot_Periodo)->AsString() == periodo;
         cursor->Next()) {
      const int coluna = ColunaDoCodigo(cursor->Fields(ixTot_CodigoOperacaoFis)->AsInteger());
      if (coluna == 0) continue;
      const double valor = cursor->Fields(ixTot_ValorTotal)->AsFloat();
      // A plain assignment is enough for the line, as the query groups to one row per code and
      // period; the grand total adds up across establishments.
      colunas[coluna] = valor;
      (coluna == 3 ? soma.A1 : coluna == 4 ? soma.A2 : soma.A3) += valor;
    }
    imprimir(rotulo, periodo == "M" ? "Mês" : "Ano", colunas[3], colunas[4], colunas[5]);
  }

  if (estabelecimentos > 1) {
    ImprimirTituloVazio();
    imprimir("*** Total Geral", "Mês", mes.A1, mes.A2, mes.A3);
    imprimir("*** Total Geral", "Ano", ano.A1, ano.A2, ano.A3);
  }
  FinalizarBloco();
}

void TMonthlyClosingMap::GerarCreditosCIAP() {
  // The module is created on the first call and kept; later calls only set its parameters and run
  // it again.
  if (!ADM) ADM = CriarModulo("TnFisDPGerarLctoBemCretidoTotal");
  TnpqPowerParam* p = ADM->Params();
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetAsInteger(FCodigoEstab);
  // The credits cover the whole calendar month of the final date, whatever the initial date is: a
  // final date of 15/01/2026 gives 01/01 to 31/01. DateOf drops the time that EndOfTheMonth
  // carries.
  p->Param("pDataInicialPer")->SetAsDate(StartOfTheMonth(FDataFinal));
  p->Param("pDataFinalPer")->SetAsDate(DateOf(EndOfTheMonth(FDataFinal)));
  p->Param("pAtualizaValorMoeda")->SetAsString("1");
  ADM->Executar();
  curCreditosCIAP = Nutildb::CDS(ADM->FindComponent("nClientDataset"));
  ixCre_ValorCreditoCred = curCreditosCIAP->FieldByName("VALORCREDITOCRED")->Index();
  ixCre_ValorCreditoNCred = curCreditosCIAP->FieldByName("VALORCREDITONCRED")->Index();
  ixCre_ValorCreditoACred = curCreditosCIAP->FieldByName("VALORCREDITOACRED")->Index();
  ixCre_ValorCreditoPeriodo = curCreditosCIAP->FieldByName("VALORCREDITOPERIODO")->Index();
}

void TMonthlyClosingMap::ImprimirCreditosCIAP() {
  GerarCreditosCIAP();
  if (curCreditosCIAP->IsEmpty()) return;
  // All the credit rows are added into one record, so the statement has a single line.
  TRecTotalMapa s;
  for (curCreditosCIAP->First(); !curCreditosCIAP->Eof(); curCreditosCIAP->Next()) {
    s.A1 += curCreditosCIAP->Fields(ixCre_ValorCreditoCred)->AsFloat();
    s.A2 += curCreditosCIAP->Fields(ixCre_ValorCreditoNCred)->AsFloat();
    s.A3 += curCreditosCIAP->Fields(ixCre_ValorCreditoACred)->AsFloat();
    s.A4 += curCreditosCIAP->Fields(ixCre_ValorCreditoPeriodo)->AsFloat();
  }
  FCabecalhoImpresso = false;
  FDetalheCabecalho = 20;
  RepParam("RSubTitulo", "DEMONSTRATIVO DOS CRÉDITOS DO CIAP");
  IniciarBloco();
  ImprimirLinhaTotais(RotuloEstab(FCodigoEstab), 21, s);
  FinalizarBloco();
}

void TMonthlyClosingMap::ImprimirExclusoesValorAdicionado() {
  // Only the title is prepared here. The block is opened by the first establishment that has rows,
  // so without any the title is not started.
  FDetalheCabecalho = 22;
  RepParam("RSubTitulo", "EXCLUSÕES DO VALOR ADICIONADO");
  FCabecalhoImpresso = false;
  if (!FDMExcVlrAdic) {
    FDMExcVlrAdic = CriarModulo("TnFisDPListarDemoCalcValorAdicionado");
    FDMExcVlrAdic->Params()->Param("pListarPorEmpresa")->SetAsInteger(0);
  }
  TnpqPowerParam* p = FDMExcVlrAdic->Params();
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  p->Param("pCodigoEmpresa")->SetAsString(IntToStr(FCodigoEmpresa));
  TRecTotalMapa linha;
  if (FEmpresaMatriz) {
    TRecTotalMapa geral;
    int linhas = 0;
    // The codes first: each line's label looks its establishment up in the same list.
    std::vector<int> codigos;
    for (curEstab->First(); !curEstab->Eof(); curEstab->Next())
      codigos.push_back(curEstab->Fields(ixFil_CodigoEstab)->AsInteger());
    for (int codigo : codigos) {
      // A false return leaves "linha" with the previous establishment's amounts, so it must not be
      // added to the total.
      if (!ImprimirExclusaoValorAdicionado(codigo, linha)) continue;
      SomarTotal(geral, linha);
      ++linhas;
    }
    if (linhas > 1) ImprimirLinhaTotais("*** Total Geral", 23, geral);
  } else {
    ImprimirExclusaoValorAdicionado(FCodigoEstab, linha);
  }
  FinalizarBloco();
}

bool TMonthlyClosingMap::ImprimirExclusaoValorAdicionado(int codigoEstab, TRecTotalMapa& linha) {
  FDMExcVlrAdic->Params()->Param("pCodigoEstab")->SetAsString(IntToStr(codigoEstab));
  FDMExcVlrAdic->Executar();
  TnClientDataSet* c = Nutildb::CDS(FDMExcVlrAdic->FindComponent("nClientDataSet"));
  if (c->IsEmpty()) return false;
  LimparTotal(linha);
  const String rotulo = RotuloEstab(codigoEstab);
  // The flag was cleared by the caller, so the block opens once and later establishments continue
  // in it.
  if (!FCabecalhoImpresso) IniciarBloco();
  TField* origem = c->FieldByName("ORIGEM");
  TField* entra = c->FieldByName("ENTRABASEVALORADICIONAL");
  TField* contabil = c->FieldByName("VALORCONTABIL");
  TField* outras = c->FieldByName("OUTRASEXCLUSOES");
  for (c->First(); !c->Eof(); c->Next()) {
    // Origin "B" feeds A1 and A2, any other origin A3 and A4; the references let the rules below
    // serve both sides.
    const bool saida = origem->AsString() == "B";
    double& naBase = saida ? linha.A1 : linha.A3;
    double& excluido = saida ? linha.A2 : linha.A4;
    // 1 adds the book value to the base and 2 to the exclusions; another value adds it to neither.
    // Other exclusions count separately and only when positive, so a row with 2, 100 and 20
    // excludes 120.
    if (entra->AsInteger() == 1) naBase += contabil->AsFloat();
    if (entra->AsInteger() == 2) excluido += contabil->AsFloat();
    if (outras->AsFloat() > 0) excluido += outras->AsFloat();
  }
  // Net of "B" less net of the rest: 1000 - 100 against 600 - 50 gives 900 - 550 = 350. The result
  // can be negative.
  linha.A5 = (linha.A1 - linha.A2) - (linha.A3 - linha.A4);
  ImprimirLinhaTotais(rotulo, 23, linha);
  return true;
}
