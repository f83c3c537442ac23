// The RS statement: the monthly run with its own header, the item tables, the annexes through the family's annex
// printer and the two groups of Anexo VIII.
#include "reports/statements/IcmsStatementRSNormal/IcmsStatementRSNormal.h"

#include <cmath>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "reports/statements/common/AnnexPrinter.h"

namespace {

using statements::ColunaAnexo;

// Handed to the base class by the constructor. The module name in Provedor is spelled out again in
// the error text of Cursor(), so the two have to change together.
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSRS",
                                     .QuebraPorEstabelecimento = false,
                                     .RepeteCabecalho = false,
                                     .Cursores = statements::Liberacao::Provedor,
                                     .DataFinal = false};

// Report sections shared by the tables: title, free text and blank lines, item rows. The annexes
// use sections 13 to 18, given in Tabela::Secao, and ImprimirAnexoVIII prints to 16 and 17
// directly.
constexpr int kTitulo = 10, kTexto = 11, kItem = 12;

// One entry per table of the return. Cursor is the component name looked up in the module, Nome
// and Titulo make the title line, and Secao with Colunas drives the annex printer. With Secao 0
// the columns stay empty, because ImprimirQuadroItens and ImprimirAnexoVIII know their own fields.
struct Tabela {
  const char* Cursor;
  const char* Nome;
  const char* Titulo;
  int Secao;                         // the annex's section; 0 for the item tables and Anexo VIII
  std::vector<ColunaAnexo> Colunas;  // the annex's values
};

std::vector<ColunaAnexo> CFOP(const char* imposto) {
  return {{"RTexto", "CodigoCFOP", false, nullptr, "DescrCFOP"},
          {"RValor1", "ValorContabil", true},
          {"RValor2", "BaseCalculo", true},
          {"RValor3", imposto, true},
          {"RValor4", "IsentaNaoTribut", true, "Isentas/ñ Trib"},
          {"RValor5", "Outras", true},
          {"RValor6", "ImportExcluidas", true}};
}

// The first column's field varies: the state registration for Anexos II and VI, ValorCHPLIC for
// Anexo III. CodigoAnexo sits in a value column but carries no sum flag, since it is a code.
std::vector<ColunaAnexo> Creditos(const char* texto) {
  return {{"RTexto", texto}, {"RValor1", "CodigoAnexo"}, {"RValor2", "ValorCredito", true}};
}

std::vector<ColunaAnexo> SaidasCFOP() {
  return {{"RTexto", "CodigoCFOP", false, nullptr, "DescrCFOP"},
          {"RValor1", "CodigoAnexo"},
          {"RValor2", "ValorSaida", true}};
}

std::vector<ColunaAnexo> SubTribut(const char* imposto) {
  return {{"RTexto", "CodigoCFOP", false, nullptr, "DescrCFOP"},
          {"RValor1", "BaseCalculo", true},
          {"RValor2", imposto, true}};
}

// A country is printed with its description, a state by its abbreviation alone; the two value
// columns are the same for both.
std::vector<ColunaAnexo> UFPais(bool pais) {
  return {
      pais ? ColunaAnexo{"RTexto", "CodigoPais", false, nullptr, "DescrPais"} : ColunaAnexo{"RTexto", "SiglaEstado"},
      {"RValor1", "Entradas", true},
      {"RValor2", "Saidas", true}};
}

std::vector<ColunaAnexo> Outros() {
  return {{"R1", "CODIGOANEXO"}, {"R2", "Especificacao"}, {"RValor1", "VALORDEBITOCREDITO", true}};
}

// Built on the first call and shared afterwards. The order of the entries is the printing order,
// and an entry's position is the index that ImprimirDemonstracao passes to the printing methods.
const std::vector<Tabela>& Tabelas() {
  static const std::vector<Tabela> t{
      {"cdsQuadroA", "Quadro A", "Resumo das Operações e Prestações do Mês de Referência", 0, {}},
      {"cdsQuadroB", "Quadro B", "Apuração do ICMS", 0, {}},
      {"cdsQuadroC", "Quadro C", "Informações Econômicas", 0, {}},
      {"cdsQuadroE", "Quadro E", "", 0, {}},
      {"cdsAnexoI", "Anexo I", "Discriminação das Entradas", 13, CFOP("Credito")},
      {"cdsAnexoII", "Anexo II", "Discriminação dos Créditos Recebidos por Transferência", 14, Creditos("InscrEstad")},
      {"cdsAnexoIII", "Anexo III", "Créditos Presumidos - Detalhamento", 14, Creditos("ValorCHPLIC")},
      {"cdsAnexoIIIa",
       "Anexo IIIa",
       "Créditos Fiscal ECF - Detalhamento",
       15,
       {{"R1", "CodigoAnexo"},
        {"R2", "ClasseAnexo"},
        {"R3", "NumeroAutorizacao"},
        {"R4", "NumeroParcela"},
        {"R5", "InscrEstad"},
        {"RValor1", "ValorCredito", true}}},
      {"cdsAnexoIV",
       "Anexo IV",
       "Créditos por Compensação por Pagamentos Indevidos",
       16,
       {{"RData1", "DataInicial", false, "Apuração Inicial"},
        {"RData2", "DataFinal", false, "Apuração Final"},
        {"RData3", "DataVencimento", false, "Data Vencimento"},
        {"R1", "ValorDevido", true},
        {"R2", "ValorPago", true},
        {"R3", "ValorCredito", true}}},
      {"cdsAnexoV", "Anexo V", "Discriminação das Saídas", 13, CFOP("Debito")},
      {"cdsAnexoVa", "Anexo Va", "Saídas Isentas ou não Tributadas - Detalhamento", 14, SaidasCFOP()},
      {"cdsAnexoVb", "Anexo Vb", "Outras Saídas - Detalhamento", 14, SaidasCFOP()},
      {"cdsAnexoVI", "Anexo VI", "Discriminação dos Créditos Transferidos", 14, Creditos("InscrEstad")},
      {"cdsAnexoVII", "Anexo VII", "Resumo Operações com Substituição Tributária", 0, {}},
      {"cdsAnexoVIIa", "Anexo VIIa", "Discriminação das Operações de Entrada com Substituição Tributária", 14,
       SubTribut("Credito")},
      {"cdsAnexoVIIb", "Anexo VIIb", "Discriminação das Operações de Saída com Substituição Tributária", 14,
       SubTribut("Debito")},
      {"cdsAnexoVIII", "Anexo VIII", "Pagamentos de ICMS Efetuadas no Mês, Relativo a este Período", 0, {}},
      {"cdsAnexoIX",
       "Anexo IX",
       "Discriminação dos Débitos Vencidos na Ocorrência do Fato Gerador e Não Pagos",
       17,
       {{"R1", "DataVencimento"},
        {"RValor1", "ICMSProprio", true},
        {"RValor2", "ICMSSubTribut", true},
        {"R2", "InscrEstad"}}},
      {"cdsAnexoX",
       "Anexo X",
       "Discriminação ICMS Recolhido, Inclusive Saldo Devedor Acumulado",
       16,
       {{"RData1", "DataInicial", false, "Apuração Inicial"},
        {"RData2", "DataFinal", false, "Apuração Final"},
        {"RData3", "DataVencimento", false, "Data Vencimento"},
        {"R1", "ICMSProprio", true},
        {"R2", "ICMSSubTribut", true, "ICMS Sub Tribut"},
        {"R3", "InscrEstad"}}},
      {"cdsAnexoXI", "Anexo XI", "Discriminação e Prestações Interestaduais - Detalhamento por UF", 14, UFPais(false)},
      {"cdsAnexoXII", "Anexo XII", "Operações e Prestações Internacionais - Detalhamento por País", 14, UFPais(true)},
      {"cdsAnexoXIV", "Anexo XIV", "Outros Créditos", 18, Outros()},
      {"cdsAnexoXV", "Anexo XV", "Outros Débitos", 18, Outros()},
      {"cdsAnexoXVI",
       "Anexo XVI",
       "Operações Intermunicipais",
       17,
       {{"R1", "NOMEMUNIC"},
        {"RValor1", "DESCRTIPONATUREZA"},
        {"RValor2", "VALORSERVICO", true},
        {"R2", "VALORCUSTOS", true}}},
  };
  return t;
}

constexpr int kAnexoVIII = 16;

// A null amount prints as zero, the same reading that valorDe uses for the sums of Anexo VIII.
String Quantia(TField* f) { return FormatFloat("#,##0.00", f->IsNull() ? 0.0 : f->AsFloat()); }

}  // namespace

TIcmsStatementRSNormal::TIcmsStatementRSNormal(TnrwReport* rep) : TMonthlyStatement(rep, kVariacao, {}) {}

// Clearing FDataEnviada here makes the next ExecutarProvedor send the date again. FDataInicial
// must already be set, as the reference month is formatted from it: a date in March 2026 gives
// "03/2026".
std::unique_ptr<TnCabecalhoRelatorio> TIcmsStatementRSNormal::CriarCabecalho(bool /*individual*/) {
  FDataEnviada = false;
  RepParam("pMesReferencia", FormatDateTime("mm/yyyy", FDataInicial));
  return std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}), 9, 1, 1,
                                                Trim(RepParam("pCodigoEstab")), "", false);
}

// The month goes to the module once, as a date; the establishment on every run.
void TIcmsStatementRSNormal::ExecutarProvedor() {
  TnpqPowerParam* p = FDM->Params();
  if (!FDataEnviada) p->Param("pDataInicial")->SetAsDate(FDataInicial);
  FDataEnviada = true;
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
  p->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
  // Runs last, once the date and both codes are in the parameters.
  FDM->Executar();
}

// Finds a cursor by component name. A name in Tabelas() that the module lacks stops the run with a
// message naming it, instead of leaving a null pointer to be used.
TnClientDataSet* TIcmsStatementRSNormal::Cursor(const char* nome) {
  TComponent* c = FDM->FindComponent(nome);
  if (!c) throw Exception(String("Cursor ") + nome + " não encontrado no módulo TnFisDPGerarICMSRS");
  return As<TnClientDataSet>(c);
}

// The tables in their order, then a page end when the establishment printed any (none in continuous mode).
void TIcmsStatementRSNormal::ImprimirDemonstracao() {
  // Reset for each establishment; otherwise one with no rows would inherit the flag of the one
  // before and end a page it never used.
  FEstabImpresso = false;
  const auto& tabelas = Tabelas();
  for (int i = 0; i < static_cast<int>(tabelas.size()); ++i) {
    const Tabela& t = tabelas[static_cast<size_t>(i)];
    TnClientDataSet* ds = Cursor(t.Cursor);
    if (ds->IsEmpty()) continue;
    // Tested before Secao because Anexo VIII also has section 0 and would otherwise go to
    // ImprimirQuadroItens, which reads other fields. The annex printer gets the title as a
    // callback that holds its own copy of the index.
    if (i == kAnexoVIII)
      ImprimirAnexoVIII(ds);
    else if (t.Secao == 0)
      ImprimirQuadroItens(i, ds);
    else
      statements::ImprimirAnexo(*this, ds, t.Secao, t.Colunas, [this, i] { ImprimirTitulo(i); });
    FEstabImpresso = true;
  }
  if (FEstabImpresso && !Rep()->CSLContinuo()) RepEndOfPage(true);
}

void TIcmsStatementRSNormal::ImprimirTitulo(int tabela) {
  const Tabela& t = Tabelas()[static_cast<size_t>(tabela)];
  RepParam("R1", t.Nome);
  RepParam("RTexto", t.Titulo);
  RepPrintSection(kTitulo);
}

// A row prints when its value is not 0: a negative figure is as much part of the return as a positive one.
void TIcmsStatementRSNormal::ImprimirQuadroItens(int tabela, TnClientDataSet* ds) {
  TField* seq = ds->FieldByName("Seq");
  TField* descr = ds->FieldByName("Descr");
  TField* valor = ds->FieldByName("Valor");
  // Title and column headings wait for the first row with a value, so a table whose rows are all
  // zero or null gets no heading.
  bool cabecalho = true;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    if (valor->IsNull() || valor->AsFloat() == 0) continue;
    if (cabecalho) {
      cabecalho = false;
      ImprimirTitulo(tabela);
      RepParam("R1", "Seq.");
      RepParam("RTexto", descr->DisplayLabel());
      RepParam("RValor1", valor->DisplayLabel());
      RepPrintSection(kItem);
    }
    // A row without Seq is a sub-heading: a blank line, then its text. Its value is not printed
    // and only decides whether the row appears: "Débitos" with 900 prints, "Créditos" with 0 is
    // skipped above.
    if (seq->IsNull()) {
      RepParam("RTexto", "");
      RepPrintSection(kTexto);
      RepParam("RTexto", descr->AsString());
      RepPrintSection(kTexto);
      continue;
    }
    RepParam("R1", seq->AsString());
    RepParam("RTexto", descr->AsString());
    // Seq 15 is a yes/no answer in every item table. Rounding lets a stored 0.9999999 still count
    // as 1. Zero never gets here, so "Não" comes from another value such as 2.
    if (seq->AsInteger() == 15)
      RepParam("RValor1", std::llround(valor->AsFloat()) == 1 ? "Sim" : "Não");
    else
      RepParam("RValor1", Quantia(valor));
    RepPrintSection(kItem);
  }
}

// Sorted by kind and start; kind 2 (payments on the taxable event and in advance) and the others (payments within
// the term) each under their heading and closed by a subtotal, a blank line between the groups, the total last.
void TIcmsStatementRSNormal::ImprimirAnexoVIII(TnClientDataSet* ds) {
  // The loop notices a new group only by comparing neighbouring rows, so rows of one kind must be
  // adjacent. Stored kinds 2, 1, 2 are read as 1, 2, 2, with the two of kind 2 by start date.
  ds->SetIndexFieldNames("TipoApuracao;DataInicial");
  TField* tipo = ds->FieldByName("TipoApuracao");
  TField* inicial = ds->FieldByName("DataInicial");
  TField* final = ds->FieldByName("DataFinal");
  TField* vencimento = ds->FieldByName("DataVencimento");
  TField* proprio = ds->FieldByName("ICMSProprio");
  TField* st = ds->FieldByName("ICMSSubTribut");
  TField* inscr = ds->FieldByName("InscrEstad");
  TField* fgICMS = ds->FieldByName("PgtoFatoGeradorICMS");
  TField* fgST = ds->FieldByName("PgtoFatoGeradorSubTribut");
  ds->First();
  ImprimirTitulo(kAnexoVIII);
  // Starting at 0 makes a first row of kind 1 or 2 open its group.
  int grupo = 0;
  double total1 = 0, total2 = 0, sub1 = 0, sub2 = 0;
  // Adds a row to the group's subtotal and to the overall total at once; the first figure is the
  // own ICMS, the second the tax substitution. With 500/50 in kind 1 and 20/2 and 30/3 in kind 2,
  // the subtotals are 500/50 and 50/5, and the total is 550/55.
  auto somar = [&](double a, double b) {
    total1 += a;
    sub1 += a;
    total2 += b;
    sub2 += b;
  };
  auto valorDe = [](TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); };
  while (!ds->Eof()) {
    const int t = tipo->AsInteger();
    if (t != grupo) {
      // The numbers in the headings belong to the kind, not to the printing order: kind 1 sorts
      // first, so "2)" comes out before "1)".
      if (t == 2) {
        RepParam("RTexto", "1) Pagamento na Ocorrência de Fato Gerador e Pagamentos Antecipados");
        RepPrintSection(kTexto);
        RepParam("R1", "");
        RepParam("RValor1", "");
        RepParam("RValor2", "ICMS Próprio");
        RepParam("R2", "ICMS Sub Tribut Exceto Diferimento");
        RepPrintSection(17);
      } else {
        RepParam("RTexto", "2) Pagamentos nos Prazos");
        RepPrintSection(kTexto);
        RepParam("RData1", "Período Apuração");
        RepParam("RData2", vencimento->DisplayLabel());
        RepParam("RData3", "");
        RepParam("R1", proprio->DisplayLabel());
        RepParam("R2", "ICMS Sub Tribut");
        RepParam("R3", inscr->DisplayLabel());
        RepPrintSection(16);
      }
      grupo = t;
      // Only the subtotals restart; the totals run on across the groups.
      sub1 = sub2 = 0;
    }
    if (t == 2) {
      RepParam("RValor2", Quantia(fgICMS));
      RepParam("R2", Quantia(fgST));
      RepPrintSection(17);
      somar(valorDe(fgICMS), valorDe(fgST));
    } else {
      // Start day without leading zero, then the full end date: 01/02/2026 to 28/02/2026 gives
      // "1-28/02/2026".
      RepParam("RData1", IntToStr(DayOf(inicial->AsDateTime())) + "-" + final->AsString());
      RepParam("RData2", vencimento->AsString());
      RepParam("R1", Quantia(proprio));
      RepParam("R2", Quantia(st));
      RepParam("R3", inscr->AsString());
      RepPrintSection(16);
      somar(valorDe(proprio), valorDe(st));
    }
    ds->Next();
    // Looks at the row just reached to see whether the group is finished. Eof is tested first, so
    // the kind is not compared after the last row.
    if (ds->Eof() || tipo->AsInteger() != grupo) {
      RepParam("R1", "Subtotal:");
      RepParam("RValor1", FormatarValor(sub1));
      RepParam("RValor2", FormatarValor(sub2));
      // Subtotals use RValor1 and RValor2, while kind 2 rows put their second amount in R2, which
      // is therefore blanked here.
      RepParam("R2", "");
      RepPrintSection(17);
      if (ds->Eof()) {
        RepParam("R1", "TOTAL:");
        RepParam("RValor1", FormatarValor(total1));
        RepParam("RValor2", FormatarValor(total2));
        RepParam("R2", "");
        RepPrintSection(17);
      } else {
        RepParam("RTexto", "");
        RepPrintSection(kTexto);
      }
    }
  }
}

FISREP_REPORT_CLASS(TIcmsStatementRSNormal)
