// The MG value-added statement: its own month per establishment, five pages of two- and four-value lines, the
// value-added table summed from the movement pages. The cursors stay the module's; the filters set on them stay
// on (the next run of the module delivers them unfiltered).
#include "reports/statements/IcmsVafStatementMG/IcmsVafStatementMG.h"

#include <cmath>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "reports/statements/common/TextValueList.h"

using namespace icms_vaf_statement_mg;

namespace {

// Prints the five pages of an establishment: stock and operating result, entries, exits, value
// added and GI. ExecutarProvedor settles the month before the base class runs the module,
// AtribuirDataSets prepares the local totals table, and ImprimirDemonstracao prints from the
// cursors. The entry and exit pages share one set of field pointers, which ImprimirMovimento
// points at the cursor in use. While printing they also add their rows to cdsTotalDAMEF, so both
// must come before the value-added page that lists it.
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSMG", .Cursores = statements::Liberacao::Provedor};

constexpr int kTitulo = 10, kLinhaTotal = 11, kLinhaLista = 12, kSeparador = 13, kTotalMovimento = 14,
              kLinhaMovimento = 15, kAposTitulo = 20;

// A missing field and a null value both print as zero.
String F(TField* campo) { return FormatFloat("#,##0.00", campo && !campo->IsNull() ? campo->AsFloat() : 0.0); }

template <class T>
std::unique_ptr<T> Mapear(TnClientDataSet* ds) {
  // The mapped members are fields of the data set and follow its current record, so one mapping
  // made before a loop serves all its rows.
  auto m = std::make_unique<T>();
  Nfieldmapper_u::FieldMapper()->MapearFields(ds, m.get());
  return m;
}

String Filtro(const char* coluna, int codigo) {
  return String(" ") + coluna + " = " + Nutil::ValorParaFiltro(Variant(static_cast<double>(codigo)), ftFloat);
}

// A filter on for the scope of a pass, switched off and emptied however the pass ends.
struct FiltroAtivo {
  FiltroAtivo(TnClientDataSet* ds, const String& texto) : Ds(ds) {
    Ds->SetFilter(texto);
    Ds->SetFiltered(true);
  }
  // The filter is cleared, not put back to an earlier one, so two of these must not overlap on the
  // same data set.
  ~FiltroAtivo() {
    Ds->SetFiltered(false);
    Ds->SetFilter("");
  }
  TnClientDataSet* Ds;
};

}  // namespace

// cdsTotalDAMEF is absent from this table because it is not a module cursor: AtribuirDataSets
// builds it here.
TIcmsVafStatementMG::TIcmsVafStatementMG(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsEstoque, "cdsEstoque"},
                         {&cdsDRO, "cdsDRO"},
                         {&cdsEntradaDAMEF, "cdsEntradaDAMEF"},
                         {&cdsSaidaDAMEF, "cdsSaidaDAMEF"},
                         {&cdsEntOutraOpe, "cdsEntOutraOpe"},
                         {&cdsExclVAF, "cdsExclVAF"},
                         {&cdsTotalUFEnt, "cdsTotalUFEnt"},
                         {&cdsTotalUFSai, "cdsTotalUFSai"}}) {}

TIcmsVafStatementMG::~TIcmsVafStatementMG() = default;

// Each establishment starts from the month entered: one without value-added figures takes that month, not the
// month found for the establishment before it.
void TIcmsVafStatementMG::BuscarPeriodo() {
  if (!FMesInformado) FMesInformado = FDataInicial;
  FDataInicial = *FMesInformado;
  FDataFinal = EndOfTheMonth(FDataInicial);
  // The search covers the whole year of the month entered, not just that month, and takes the
  // earliest date with an operation from 25000 to 25149. If May 2026 is entered and the first such
  // total is dated 10/03/2026, FDataInicial becomes 10/03/2026 and FDataFinal 31/03/2026.
  TnClientDataSet* ds = Nutildb::ExecutarSQL(
      "SELECT MIN(T.DATATOTAL) DATATOTAL FROM TOTALICMSMG T WHERE T.CODIGOEMPRESA = :PCODIGOEMPRESA AND "
      "T.CODIGOESTAB = :PCODIGOESTAB AND T.DATATOTAL BETWEEN :PDATAINICIAL AND :PDATAFINAL AND "
      "T.CODIGOOPERACAOFIS BETWEEN :PCODOPINI AND :PCODOPFIM",
      VarArrayOf({FCodigoEmpresa, FCodigoEstab, DateOf(StartOfTheYear(FDataInicial)),
                  DateOf(EndOfTheYear(FDataInicial)), 25000, 25149}),
      true, false, -1, "", nullptr, true);
  try {
    ds->First();
    // MIN without a GROUP BY returns a row even when nothing matches, so the null test is what
    // detects an establishment without figures; the month entered then stands.
    if (!ds->IsEmpty() && !ds->Fields(0)->IsNull()) {
      FDataInicial = DateOf(ds->Fields(0)->AsDateTime());
      FDataFinal = DateOf(EndOfTheMonth(FDataInicial));
    }
  } catch (...) {
    Nutildb::DestruirSQL(ds);
    throw;
  }
  Nutildb::DestruirSQL(ds);
}

void TIcmsVafStatementMG::ExecutarProvedor() {
  BuscarPeriodo();
  // Sent after the search, so the report shows the period found and not the one entered.
  Saida("pDataInicial", DateToStr(FDataInicial));
  Saida("pDataFinal", DateToStr(FDataFinal));
  FDM->Params()->Param("pOcultarZerados")->SetValue("0");
  TMonthlyStatement::ExecutarProvedor();
}

void TIcmsVafStatementMG::AtribuirDataSets() {
  TMonthlyStatement::AtribuirDataSets();
  // The table is created for the first establishment and only emptied for the later ones. That
  // keeps totals from carrying over while MapTotalDAMEF stays tied to the same fields.
  if (cdsTotalDAMEF) {
    cdsTotalDAMEF->EmptyDataSet();
    return;
  }
  cdsTotalDAMEF = std::make_unique<TnClientDataSet>();
  cdsTotalDAMEF->FieldDefs().Add(TFieldDef("OperaFis", ftFloat, 0, false));
  cdsTotalDAMEF->FieldDefs().Add(TFieldDef("DescrOpe", ftString, 120, false));
  cdsTotalDAMEF->FieldDefs().Add(TFieldDef("TotalEnt", ftFloat, 0, false));
  cdsTotalDAMEF->FieldDefs().Add(TFieldDef("TotalSai", ftFloat, 0, false));
  cdsTotalDAMEF->CreateDataSet();
  // FindKey in AcumularTotalDAMEF searches by this index, which also sets the order of the lines
  // on the value-added page.
  cdsTotalDAMEF->SetIndexFieldNames("OperaFis");
  MapTotalDAMEF = Mapear<TMapTotalDAMEF>(cdsTotalDAMEF.get());
}

// The pages end unconditionally: each of the five starts a page of its own.
void TIcmsVafStatementMG::ImprimirDemonstracao() {
  // The operating result decides for the whole establishment: without rows in it none of the five
  // pages is printed, whatever the other cursors hold.
  if (cdsDRO->IsEmpty()) return;
  RepParam("pTitulo", "DAMEF COMPLETA");
  ImprimirEstoque();
  ImprimirDRO();
  Rep()->SetCSLIsPageEnd(true);
  RepParam("pTitulo", "DAMEF - ENTRADA");
  ImprimirEntradasDAMEF();
  Rep()->SetCSLIsPageEnd(true);
  RepParam("pTitulo", "DAMEF - SAÍDA");
  ImprimirSaidasDAMEF();
  Rep()->SetCSLIsPageEnd(true);
  RepParam("pTitulo", "VALOR ADICIONAL FISCAL - VAF");
  ImprimirExclusoes();
  ImprimirVAF();
  Rep()->SetCSLIsPageEnd(true);
  RepParam("pTitulo", "GI");
  ImprimirGIEntradas();
  ImprimirGISaidas();
}

void TIcmsVafStatementMG::ImprimirTitulo(const String& texto) {
  Saida("pTexto", texto);
  RepPrintSection(kTitulo);
  RepPrintSection(kAposTitulo);
}

void TIcmsVafStatementMG::ImprimirLinhaTotal(const String& texto, const String& valor1, const String& valor2) {
  statements::ImprimirLinhaValores(Rep(), kLinhaTotal, texto, {valor1, valor2});
}

// The sums are taken from the field values, not from the formatted texts. An empty data set still
// prints the total line, with zeros.
void TIcmsVafStatementMG::ImprimirListaTotalizada(TnClientDataSet* ds, const char* texto, const char* coluna1,
                                                  const char* coluna2) {
  TField* t = ds->FieldByName(texto);
  TField* c1 = ds->FieldByName(coluna1);
  TField* c2 = ds->FieldByName(coluna2);
  double soma1 = 0, soma2 = 0;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    statements::ImprimirLinhaValores(Rep(), kLinhaLista, t->AsString(), {F(c1), F(c2)});
    soma1 += c1->AsFloat();
    soma2 += c2->AsFloat();
  }
  ImprimirLinhaTotal("Total:", FormatarValor(soma1), FormatarValor(soma2));
}

void TIcmsVafStatementMG::ImprimirCabecalhoGrupo(const String& tipo) {
  // The headings use the same section as the subtotals, so they stand in the columns of the
  // amounts below. The last one reads, for example, "Op.Prest.S/Crédito".
  statements::ImprimirLinhaValores(Rep(), kTotalMovimento, "",
                                   {"Valor Contábil", "Base de Cálculo", "ICMS", "Op.Prest.S/" + tipo});
}

String TIcmsVafStatementMG::DescricaoGrupo(int codigo) {
  switch (codigo) {
    case 23016:
      return "Entradas do Estado";
    case 23021:
      return "Entradas de Outros Estados";
    case 23026:
      return "Entradas do Exterior";
    case 23036:
      return "Saídas Para o Estado";
    case 23041:
      return "Saídas Para Outros Estados";
    case 23046:
      return "Saídas Para o Exterior";
  }
  return "";
}

// Adds the current movement row to the table under its operation, with two pairs of operations
// merged into one key each. An entry row 23055 of 100.00 and an exit row 23095 of 40.00 end in a
// single row 23055 with TotalEnt 100.00 and TotalSai 40.00.
void TIcmsVafStatementMG::AcumularTotalDAMEF(int codigo) {
  const int operacao = static_cast<int>(std::lround(fldOpeFis->AsFloat()));
  int chave = operacao;
  String descricao = fldDescrOpe->AsString();
  if (operacao == 23055 || operacao == 23095) {
    chave = 23055;
    descricao = "Compras/Vendas";
  } else if (operacao == 23070 || operacao == 23075) {
    chave = 23070;
    descricao = "Energia Elétrica + Comunicação";
  }
  TMapTotalDAMEF* m = MapTotalDAMEF.get();
  // Either way the right row is current afterwards: FindKey moves to an existing one, and a row
  // just posted stays current for the Edit below.
  if (!cdsTotalDAMEF->FindKey({Variant(static_cast<double>(chave))})) {
    cdsTotalDAMEF->Append();
    m->OperaFis->SetAsFloat(chave);
    m->DescrOpe->SetAsString(descricao);
    cdsTotalDAMEF->Post();
  }
  // The side follows from the group being printed, not from the row's own operation; any group
  // other than these three counts as exits.
  const bool entrada = codigo == 23016 || codigo == 23021 || codigo == 23026;
  TField* total = entrada ? m->TotalEnt : m->TotalSai;
  cdsTotalDAMEF->Edit();
  total->SetAsFloat(total->AsFloat() + fldValorContabil->AsFloat());
  cdsTotalDAMEF->Post();
}

void TIcmsVafStatementMG::ImprimirEstoque() {
  ImprimirTitulo("Estoque de Mercadorias e Produtos");
  ImprimirLinhaTotal("", "INICIAL(R$)", "FINAL(R$)");
  ImprimirListaTotalizada(cdsEstoque, "Descricao", "Inicial", "Final");
}

void TIcmsVafStatementMG::ImprimirDRO() {
  RepPrintSection(kSeparador);
  ImprimirTitulo("Demonstração do Resultado Operacional - DRO");
  auto m = Mapear<TMapDRO>(cdsDRO);
  // Only the second value is used in this list, so the first is blanked once, before the loop, to
  // keep an earlier text from showing.
  RepParam("pValor1", "");
  for (cdsDRO->First(); !cdsDRO->Eof(); cdsDRO->Next()) {
    RepParam("pTexto", m->Descricao->AsString());
    RepParam("pValor2", F(m->ValorTotal));
    // Rows with TipoReg 1 are printed in the total-line section, so the totals come from the
    // cursor and nothing is summed here.
    RepPrintSection(m->TipoReg->AsInteger() == 1 ? kLinhaTotal : kLinhaLista);
  }
}

// Prints nothing itself: it points the shared fields at the entry or exit cursor. It has to run
// before ImprimirGrupoDAMEF and ImprimirTotalDAMEF, which read whatever was set last.
void TIcmsVafStatementMG::ImprimirMovimento(TnClientDataSet* ds, bool entrada) {
  cdsDadosDAMEF = ds;
  fldOpeFis = ds->FieldByName("CodigoOperacaoFis");
  fldDescrOpe = ds->FieldByName("DescrOperacaoFis");
  fldValorContabil = ds->FieldByName("ValorContabil");
  fldBaseCalculo = ds->FieldByName("BaseCalculo");
  fldValorImposto = ds->FieldByName("ValorImposto");
  fldOperSemCred = ds->FieldByName(entrada ? "OperSemCred" : "OperSemDeb");
}

void TIcmsVafStatementMG::ImprimirEntradasDAMEF() {
  ImprimirMovimento(cdsEntradaDAMEF, true);
  ImprimirGrupoDAMEF(23016, "Crédito");
  RepPrintSection(kAposTitulo);
  // These rows come from a cursor of their own and are not passed to AcumularTotalDAMEF, so they
  // do not enter the value-added table.
  ImprimirOutrasEntradas();
  ImprimirGrupoDAMEF(23021, "Crédito");
  ImprimirGrupoDAMEF(23026, "Crédito");
  ImprimirTotalDAMEF("Total:", 23031);
}

void TIcmsVafStatementMG::ImprimirSaidasDAMEF() {
  ImprimirMovimento(cdsSaidaDAMEF, false);
  ImprimirGrupoDAMEF(23036, "Débito");
  ImprimirGrupoDAMEF(23041, "Débito");
  ImprimirGrupoDAMEF(23046, "Débito");
  ImprimirTotalDAMEF("Total:", 23051);
}

void TIcmsVafStatementMG::ImprimirGrupoDAMEF(int codigo, const String& tipo) {
  RepPrintSection(kSeparador);
  ImprimirTitulo(DescricaoGrupo(codigo));
  ImprimirCabecalhoGrupo(tipo);
  {
    // Selects the detail rows by the group they add up to. For 23016 these are the rows with
    // CodigoOperacaoFisTotal 23016, while the subtotal is the row whose own CodigoOperacaoFis is
    // 23016. The block ends this filter before ImprimirTotalDAMEF sets its own on the same cursor.
    FiltroAtivo filtro(cdsDadosDAMEF, Filtro("CodigoOperacaoFisTotal", codigo));
    for (cdsDadosDAMEF->First(); !cdsDadosDAMEF->Eof(); cdsDadosDAMEF->Next()) {
      statements::ImprimirLinhaValores(Rep(), kLinhaMovimento, fldDescrOpe->AsString(),
                                       {F(fldValorContabil), F(fldBaseCalculo), F(fldValorImposto), F(fldOperSemCred)});
      AcumularTotalDAMEF(codigo);
    }
  }
  ImprimirTotalDAMEF("Subtotal:", codigo);
}

// Totals are read from a row the module delivers, not added up from the lines printed. If there is
// no row with that code, the line is left out.
void TIcmsVafStatementMG::ImprimirTotalDAMEF(const String& legenda, int codigo) {
  FiltroAtivo filtro(cdsDadosDAMEF, Filtro("CODIGOOPERACAOFIS", codigo));
  cdsDadosDAMEF->First();
  if (cdsDadosDAMEF->Eof()) return;
  statements::ImprimirLinhaValores(Rep(), kTotalMovimento, legenda,
                                   {F(fldValorContabil), F(fldBaseCalculo), F(fldValorImposto), F(fldOperSemCred)});
}

void TIcmsVafStatementMG::ImprimirOutrasEntradas() {
  TField* descricao = cdsEntOutraOpe->FieldByName("Descricao");
  TField* valor = cdsEntOutraOpe->FieldByName("ValorTotal");
  RepParam("pValor1", "");
  for (cdsEntOutraOpe->First(); !cdsEntOutraOpe->Eof(); cdsEntOutraOpe->Next()) {
    RepParam("pTexto", descricao->AsString());
    RepParam("pValor2", F(valor));
    RepPrintSection(kLinhaLista);
  }
}

void TIcmsVafStatementMG::ImprimirExclusoes() {
  ImprimirTitulo("Exclusões");
  ImprimirLinhaTotal("", "Entradas", "Saídas");
  ImprimirListaTotalizada(cdsExclVAF, "DescrOpe", "ValorOpeEnt", "ValorOpeSai");
}

void TIcmsVafStatementMG::ImprimirVAF() {
  RepPrintSection(kSeparador);
  ImprimirTitulo("VAF");
  ImprimirLinhaTotal("Total Operações", "Entradas", "Saídas");
  // Lists what the entry and exit pages accumulated. An operation found on one side only prints
  // zero on the other, because F turns the unset amount into zero.
  ImprimirListaTotalizada(cdsTotalDAMEF.get(), "DescrOpe", "TotalEnt", "TotalSai");
}

void TIcmsVafStatementMG::ImprimirGIEntradas() {
  ImprimirTitulo("Entradas");
  RepPrintSection(16);
  auto m = Mapear<TMapGIEnt>(cdsTotalUFEnt);
  for (cdsTotalUFEnt->First(); !cdsTotalUFEnt->Eof(); cdsTotalUFEnt->Next())
    statements::ImprimirLinhaValores(
        Rep(), 17, m->UF->AsString(),
        {F(m->ValorContabil), F(m->BaseCalculo), F(m->Outras), F(m->STPetroleo), F(m->STOutros)});
}

void TIcmsVafStatementMG::ImprimirGISaidas() {
  RepPrintSection(kSeparador);
  ImprimirTitulo("Saídas");
  RepPrintSection(18);
  auto m = Mapear<TMapGISai>(cdsTotalUFSai);
  for (cdsTotalUFSai->First(); !cdsTotalUFSai->Eof(); cdsTotalUFSai->Next())
    statements::ImprimirLinhaValores(Rep(), 19, m->UF->AsString(),
                                     {F(m->ValorContabilContrib), F(m->ValorContabilNaoCont), F(m->BaseCalculoContrib),
                                      F(m->BaseCalculoNaoCont), F(m->Outras), F(m->SubTribut)});
}

FISREP_REPORT_CLASS(TIcmsVafStatementMG)
