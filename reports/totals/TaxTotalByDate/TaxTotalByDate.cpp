// The totals by date: key "7" of the totals module per establishment and day; the monthly model walks the months of
// the period over the day rows, the grouping by nature sums each day's tax lines per CFOP in a work table.
#include "reports/totals/TaxTotalByDate/TaxTotalByDate.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/rtl/DateUtils.h"

namespace {
// Prints one tax's fiscal entries by day as a TotaisPorChave variant, which holds the Total() and
// Imposto() data sets, the break state and the running totals. ImprimirEmpresa picks one of four
// layouts from model and grouping. ImprimirModelo1 and ImprimirModelo2 are inherited, so the
// overridden indexes, break value and captions shape them, while the monthly and nature layouts
// walk Total() themselves. They depend on the order from MontarIndiceTotal, which keeps the rows
// of one movement and one ValorQuebra together.
constexpr int kDiaCFOP = 13;
}  // namespace

TTaxTotalByDate::TTaxTotalByDate(TnrwReport* rep) : TotaisPorChave(rep) {}

TTaxTotalByDate::~TTaxTotalByDate() = default;

// Reacts to pQuebra alone and ignores a null item. Value 4 disables pOrdenar, any other value
// enables it again, and so does a panel without a pQuebra control.
void TTaxTotalByDate::DoParamChange(TObject*, TnpqParamItem* item) {
  if (!item || !SameText(item->Name(), "pQuebra")) return;
  TnpqPowerParam* params = Rep()->GetParams();
  const TnpqParamItem* quebra = params->EdFindFieldControl("pQuebra");
  params->EdEnabledField("pOrdenar", !quebra || Trim(quebra->GetAsString()) != "4");
}

// A month outside 1 to 12 gives an empty name, so month 13 of 2026 yields "/2026" and never reads
// past the table.
String TTaxTotalByDate::DescricaoMesAno(int mes, int ano) {
  static const char* const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                      "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  return String(mes >= 1 && mes <= 12 ? nomes[mes - 1] : "") + "/" + IntToStr(ano);
}

void TTaxTotalByDate::ParametrosChave(TnpqPowerParam* p) {
  p->Param("pCampoAdicional")->SetAsString("1");
  // One row per establishment and day: the groupings are by both.
  p->Param("pPorEstabelecimento")->SetAsInteger(1);
}

// The model and grouping as entered, before one establishment forces the grouping.
void TTaxTotalByDate::ValidarModelo() {
  // Grouping 2 passes with the monthly model because QuebraForcada turns it into 3. Grouping 4
  // with the monthly model falls through to the next check and gets that message.
  if (Modelo() == 3 && Quebra() == 1) throw Exception("O modelo mensal somente pode usar a quebra por filial.");
  if (Quebra() == 4 && Modelo() != 2) throw Exception("Quando a quebra é pela natureza, o modelo deve ser sintético!");
}

// Grouping 4 is tested first so that a single establishment cannot replace it through the
// inherited rule. The monthly model is held to grouping 3, by establishment, whatever else was
// entered.
int TTaxTotalByDate::QuebraForcada() const {
  if (Quebra() == 4) return 4;
  if (Modelo() == 3) return 3;
  return TotaisPorChave::QuebraForcada();
}

void TTaxTotalByDate::ImprimirEmpresa() {
  // Grouping 4 comes with model 2, so it has to be tested before the model, or the last branch
  // would print it as an ordinary summary.
  if (Quebra() == 4)
    ImprimirModeloNatureza();
  else if (Modelo() == 1)
    ImprimirModelo1();
  else if (Modelo() == 3)
    ImprimirModeloMensal();
  else
    ImprimirModelo2();
}

// The day groups (1 and 4) hold the day's rows of every establishment together.
String TTaxTotalByDate::MontarIndiceTotal() const {
  // ORIGEM leads both orders so that entries and exits never mix. The next field is the one
  // ValorQuebra returns, and a break is seen only when that value changes, so the two methods must
  // change together.
  return Quebra() == 1 || Quebra() == 4 ? "ORIGEM;DATALCTOFIS;CODIGOESTAB" : "ORIGEM;CODIGOESTAB;DATALCTOFIS";
}

String TTaxTotalByDate::MontarIndiceImposto() const {
  // The chosen document order is ignored here, since this grouping prints sums per CFOP and no
  // documents.
  if (Quebra() == 4) return "DATALCTOFIS;CODIGOCFOP";
  switch (Ordenar()) {
    case 1:
      return "DATALCTOFIS";
    case 2:
      return "CHAVELCTOFIS";
    case 3:
      return "ALIQIMPOSTO";
    default:
      return "NUMERONF";
  }
}

String TTaxTotalByDate::TextoData() const { return Total()->FieldByName("DATALCTOFIS")->AsString(); }

// The value that tells one group from the next, compared as text with ValorAnterior. It must
// follow the second field of MontarIndiceTotal.
String TTaxTotalByDate::ValorQuebra() const {
  return Quebra() == 1 || Quebra() == 4 ? TextoData() : Total()->FieldByName("CODIGOESTAB")->AsString();
}

// Fills the heading and total captions from the current row of Total(), for the group when grupo
// is true and for the level below it otherwise. It must therefore run while the cursor is still on
// a row of that group.
void TTaxTotalByDate::LegendasChave(bool grupo) {
  if (grupo) {
    if (Quebra() == 3) {
      const String codigo = FormatFloat("0000", Total()->FieldByName("CODIGOESTAB")->AsInteger());
      const totais::TRecFilial f = BuscarFilial(codigo);
      FDescrQuebra = "Filial: " + codigo + "  " + f.NomeEstab + " - " + f.ApelidoEstab;
      FDescrTotal = "Total Filial: " + codigo + "  " + f.ApelidoEstab;
    } else {
      FDescrQuebra = "Dia: " + TextoData();
      FDescrTotal = "Total " + FDescrQuebra;
    }
    return;
  }
  FDescrSubQuebra = (Modelo() == 1 ? "Dia: " : "") + TextoData();
  FDescrSubTotal = "Dia: " + TextoData();
}

void TTaxTotalByDate::LegendaNrLcto() {
  if (Modelo() == 2 && Quebra() == 2)
    Rep()->SetObjCaption("etiNrLcto", "Data");
  else if (Modelo() == 3)
    Rep()->SetObjCaption("etiNrLcto", "Mês");
  else if (Quebra() == 4)
    Rep()->SetObjCaption("etiNrLcto", "Data");
}

// Sets up the column titles per model. Models 2 and 3 use the entry number column for their line
// label, moved to the first indent and left aligned.
void TTaxTotalByDate::ConfigurarLabelsChave() {
  TnpqLabel* nrLcto = Rep()->LabelByName("etiNrLcto");
  if (Modelo() == 2) {
    nrLcto->SetLeft(CalcularRecuo(1));
    nrLcto->SetAlignment(taLeftJustify);
    Rep()->SetObjCaption("etiNrLcto", Quebra() == 2 ? "Data" : "Filial");
    nrLcto->SetVisible(true);
  } else if (Modelo() == 3) {
    nrLcto->SetLeft(CalcularRecuo(1));
    nrLcto->SetAlignment(taLeftJustify);
    Rep()->SetObjCaption("etiNrLcto", "Mês");
    nrLcto->SetVisible(true);
  }
  for (const char* nome : {"etiPessoa", "etiNumeroNF", "etiEspecieNF", "etiSerieNF", "etiCodigoCFOP", "etiAliqImposto"})
    Rep()->LabelByName(nome)->SetVisible(Modelo() == 1);
  // Must follow the loop above, which hides the CFOP title for every model but 1; this grouping
  // needs it back. The rate title stays hidden.
  if (Quebra() == 4) {
    nrLcto->SetVisible(true);
    for (const char* nome : {"etiPessoa", "etiNumeroNF", "etiEspecieNF", "etiSerieNF"})
      Rep()->LabelByName(nome)->SetVisible(false);
    Rep()->LabelByName("etiCodigoCFOP")->SetVisible(true);
  }
}

// The column caption is set before the inherited title runs, and the person caption after it.
// FTipo "A" marks entries, whose counterpart is a supplier.
void TTaxTotalByDate::TituloMovimento() {
  LegendaNrLcto();
  TotaisPorChave::TituloMovimento();
  if (QuebraPorMovimento() || Terminou()) Rep()->SetObjCaption("etiPessoa", FTipo == "A" ? "Fornecedor" : "Cliente");
}

void TTaxTotalByDate::MovimentoContinua() {
  if (Modelo() == 3 && MultiplaSelecaoFilial()) ImprimirQuebraVazia();
}

// One line per month of the period for each establishment of a block. A row dated outside the months of the
// period, or out of date order, is passed over: every turn moves the cursor on.
void TTaxTotalByDate::ImprimirModeloMensal() {
  TnClientDataSet* total = Total();
  CarregarIndices();
  total->First();
  ImprimirCabecalhoMovimento();
  const TField* data = total->FieldByName("DATALCTOFIS");
  const TField* origem = total->FieldByName("ORIGEM");
  // A row belongs to the block while both establishment and movement match. The movement test
  // matters when one establishment is chosen: its exits follow its entries with the same
  // ValorQuebra.
  const auto doBloco = [&] { return !total->Eof() && ValorQuebra() == ValorAnterior() && origem->AsString() == FTipo; };
  const int anoInicial = YearOf(DataInicial()), anoFinal = YearOf(DataFinal());
  while (!total->Eof()) {
    // Has to come before the month loops, because doBloco compares the row with ValorAnterior and
    // FTipo. If these did not match the current row, no loop below would consume it.
    ImprimirQuebra();
    IniciarTotal(FTotalFilial);
    for (int ano = anoInicial; ano <= anoFinal; ++ano) {
      // Only the first and last years are cut short. From 15/11/2025 to 10/02/2026 the loops run
      // months 11 and 12, then 1 and 2, giving four lines.
      const int primeiro = ano == anoInicial ? MonthOf(DataInicial()) : 1;
      const int ultimo = ano == anoFinal ? MonthOf(DataFinal()) : 12;
      for (int mes = primeiro; mes <= ultimo; ++mes) {
        IniciarTotal(FTotalQuebra);
        const TDateTime inicio = EncodeDate(ano, mes, 1);
        const TDateTime fim = EndOfTheMonth(inicio);
        for (; doBloco(); total->Next()) {
          const TDateTime dia = data->AsDateTime();
          // The row is left under the cursor, so the turn of its own month picks it up.
          if (dia > fim) break;  // a later month's
          if (dia < inicio) continue;  // before this month: out of order or before the period
          SomarTotal(FTotalQuebra, total);
          SomarTotal(FTotalPeriodo, total);
          SomarTotal(FTotalFilial, total);
        }
        // Printed even when no row was added, which is how a month without movement gets its zero
        // line.
        ImprimirTotal(nullptr, FTotalQuebra, DescricaoMesAno(mes, ano), 1);
      }
    }
    // Rows after the last month of the period.
    while (doBloco()) total->Next();
    // The cursor has already left the block, so the label comes from the stored caption and not
    // from the current row.
    if (MultiplaSelecaoFilial()) ImprimirTotal(nullptr, FTotalFilial, "Total Filial: " + FDescrSubQuebra, 0);
    FinalizarMovimento();
  }
}

void TTaxTotalByDate::ImprimirModeloNatureza() {
  if (DocFiscal()->IsEmpty()) return;
  TnClientDataSet* total = Total();
  CarregarIndices();
  total->First();
  ImprimirCabecalhoMovimento();
  while (!total->Eof()) {
    ImprimirQuebra();
    // Reads the current row's day, establishment and movement, so it must run before Next. The
    // totals below come from the row of Total(), not from the tax lines.
    ImprimirDiaCFOP();
    SomarTotal(FTotalQuebra, total);
    SomarTotal(FTotalPeriodo, total);
    total->Next();
    ImprimirTotalQuebra();
    FinalizarMovimento();
  }
}

// The day line and one line per CFOP of the current row's day, establishment and movement.
void TTaxTotalByDate::ImprimirDiaCFOP() {
  TnClientDataSet* imposto = Imposto();
  std::vector<Variant> chave;
  for (const char* campo : FiltroImpostos()) chave.push_back(Total()->FieldByName(campo)->AsVariant());
  // Equal bounds limit Imposto() to the tax lines of this movement, day and establishment, in the
  // field order of FiltroImpostos.
  imposto->SetRange(chave, chave);
  // The work table is created once and emptied for each later row. Its index serves FindKey and
  // also puts the CFOP lines in ascending order.
  if (!cdsContrl) {
    cdsContrl = std::make_unique<TnClientDataSetMem>();
    cdsContrl->FieldDefs().Add("DataLcto", ftDate);
    cdsContrl->FieldDefs().Add("CodigoCFOP", ftInteger);
    for (const char* m : {"ValorContabil", "BaseImposto", "ValorImposto", "IsentasImposto", "OutrasImposto"})
      cdsContrl->FieldDefs().Add(m, ftFloat);
    cdsContrl->CreateDataSet();
    cdsContrl->SetLogChanges(false);
    cdsContrl->SetIndexFieldNames("DataLcto;CodigoCFOP");
  } else {
    cdsContrl->EmptyDataSet();
  }
  const bool isentasOutras = ListaIsentasOutras();
  totais::TRecTotal dia;
  const char* const montantes[] = {"VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO"};
  const char* const colunas[] = {"ValorContabil", "BaseImposto", "ValorImposto", "IsentasImposto", "OutrasImposto"};
  for (imposto->First(); !imposto->Eof(); imposto->Next()) {
    // Tax lines for which no document is found are left out of both the CFOP sums and the day
    // line.
    if (!LocalizarDocumento()) continue;
    const Variant data = Total()->FieldByName("DATALCTOFIS")->AsVariant();  // the range's day
    const int cfop = imposto->FieldByName("CODIGOCFOP")->AsInteger();
    // A CFOP's first line appends a zero record and later ones find it, so either way the cursor
    // is on the record to add to.
    if (!cdsContrl->FindKey({data, cfop})) cdsContrl->AppendRecord({data, cfop, 0.0, 0.0, 0.0, 0.0, 0.0});
    cdsContrl->Edit();
    // Both name arrays run in parallel with the exempt and other amounts last. Stopping at 3
    // leaves those two at zero.
    for (int i = 0; i < (isentasOutras ? 5 : 3); ++i) {
      TField* campo = cdsContrl->FieldByName(colunas[i]);
      campo->SetAsFloat(campo->AsFloat() + imposto->FieldByName(montantes[i])->AsFloat());
    }
    cdsContrl->Post();
    totais::TRecTotal linha;
    SomarTotal(linha, imposto);
    dia.ValorContabil += linha.ValorContabil;
    dia.BaseImposto += linha.BaseImposto;
    dia.ValorImposto += linha.ValorImposto;
    if (isentasOutras) {
      dia.IsentasImposto += linha.IsentasImposto;
      dia.OutrasImposto += linha.OutrasImposto;
    }
  }
  // With no usable tax line neither the day line nor a CFOP line prints, though the caller still
  // adds the row to its totals.
  if (cdsContrl->IsEmpty()) return;
  // Other taxes: the two columns print 0,00 on the day and CFOP lines too.
  cdsContrl->First();
  RepParam("RQuebra", "Dia: " + cdsContrl->FieldByName("DataLcto")->AsString());
  RepParam("RCodigoCFOP", "");
  EscreverTotal(dia);
  // The day line and the CFOP lines share this section: the first has an empty CFOP, the others an
  // empty day.
  RepPrintSection(kDiaCFOP);
  for (; !cdsContrl->Eof(); cdsContrl->Next()) {
    RepParam("RQuebra", "");
    RepParam("RCodigoCFOP", Nfissfuncoes_u::FormatarCFOP(cdsContrl->FieldByName("CodigoCFOP")->AsInteger()));
    totais::TRecTotal t;
    t.ValorContabil = cdsContrl->FieldByName("ValorContabil")->AsFloat();
    t.BaseImposto = cdsContrl->FieldByName("BaseImposto")->AsFloat();
    t.ValorImposto = cdsContrl->FieldByName("ValorImposto")->AsFloat();
    t.IsentasImposto = cdsContrl->FieldByName("IsentasImposto")->AsFloat();
    t.OutrasImposto = cdsContrl->FieldByName("OutrasImposto")->AsFloat();
    EscreverTotal(t);
    RepPrintSection(kDiaCFOP);
  }
}

FISREP_REPORT_CLASS(TTaxTotalByDate)
