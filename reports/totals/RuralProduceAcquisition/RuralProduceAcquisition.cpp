// The acquisitions of rural production: four cursors per company over the acquisition lines of the entries, the
// two print models walked once per tax option, group, sub-group, option and period totals.
//
// An entry's accounting value belongs to the document, not to its acquisition lines: the lines are summed per
// document (and indicator and option) before the join to the entry, and the accounting value is taken once, on
// the group that holds the document's first line, so that a document with several lines counts once in every total
// and lists once.
#include "reports/totals/RuralProduceAcquisition/RuralProduceAcquisition.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Field.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/data/SQLDataSet.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/Params.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

// Section numbers handed to RepPrintSection. The heading section serves the group, sub-group and
// indicator headings alike, told apart by the indent set on etiQuebra beforehand.
constexpr int kQuebra = 8, kDocumento = 9, kTotal = 10;

String Valor(double v) { return FormatFloat("#,##0.00", v); }

// The acquisition lines summed per document, establishment, indicator and option; PRIMEIRA marks the group that
// holds the document's first line. %ESTAB% takes the establishments' filter.
const char* const kAquisicoes =
    "(select LR.CODIGOEMPRESA, LR.CODIGOESTAB, LR.CHAVELCTOFISENT, LR.INDAQUISICAO, LR.OPCAOTRIBPRODUTORRURAL, "
    "max(case when LR.SEQ = P.PRIMEIRASEQ then 1 else 0 end) PRIMEIRA, sum(LA.VALORBRUTO) VALORBRUTO, "
    "sum(LA.CONTRIBPREVID) CONTRIBPREVID, sum(LA.RAT) RAT, sum(LA.SENAR) SENAR "
    "from LCTOFISENTFUNRURAL LR "
    "join LCTOFISENTFUNRURALAQUISICAO LA on LA.CODIGOEMPRESA = LR.CODIGOEMPRESA "
    "and LA.CHAVELCTOFISENT = LR.CHAVELCTOFISENT and LA.SEQ = LR.SEQ "
    "join (select CODIGOEMPRESA, CHAVELCTOFISENT, min(SEQ) PRIMEIRASEQ from LCTOFISENTFUNRURAL "
    "where CODIGOEMPRESA = :pCodigoEmpresa group by CODIGOEMPRESA, CHAVELCTOFISENT) P "
    "on P.CODIGOEMPRESA = LR.CODIGOEMPRESA and P.CHAVELCTOFISENT = LR.CHAVELCTOFISENT "
    "where LR.CODIGOEMPRESA = :pCodigoEmpresa%ESTAB% "
    "group by LR.CODIGOEMPRESA, LR.CODIGOESTAB, LR.CHAVELCTOFISENT, LR.INDAQUISICAO, LR.OPCAOTRIBPRODUTORRURAL) D "
    "join LCTOFISENT L on L.CODIGOEMPRESA = D.CODIGOEMPRESA and L.CHAVELCTOFISENT = D.CHAVELCTOFISENT "
    "where L.DATALCTOFIS >= :pDataInicial and L.DATALCTOFIS <= :pDataFinal";

// PRIMEIRA keeps the accounting value from being counted again when a document splits into several
// rows of D. A document of 1000 with SEQ 1 under option 1 and SEQ 2 under option 2 gives two rows:
// 1000 goes to option 1 and 0 to option 2, while the gross value and the contributions are summed
// from both.
const char* const kSomas =
    "sum(case when D.PRIMEIRA = 1 then L.VALORCONTABIL else 0 end) VALORCONTABIL, sum(D.VALORBRUTO) VALORBRUTO, "
    "sum(D.CONTRIBPREVID) CONTRIBPREVID, sum(D.RAT) RAT, sum(D.SENAR) SENAR";

// The texts carry their own code number, so callers print them as they are. A code outside 1 to 7
// gives an empty text, and the row is still printed under it with its amounts.
String DescricaoIndicativo(int indicativo) {
  switch (indicativo) {
    case 1:
      return "1 Aquisição de produtor rural pessoa física ou segurado especial em geral";
    case 2:
      return "2 Aquisição de produtor rural pessoa física ou segurado especial em geral por entidade executora do "
             "Programa de Aquisição de Alimentos - PAA";
    case 3:
      return "3 Aquisição de produtor rural pessoa jurídica por entidade executora do PAA";
    case 4:
      return "4 Aquisição de produtor rural pessoa física ou segurado especial em geral - Produção isenta (Lei "
             "13.606/2018)";
    case 5:
      return "5 Aquisição de produtor rural pessoa física ou segurado especial em geral por entidade executora do PAA "
             "- Produção isenta (Lei 13.606/2018)";
    case 6:
      return "6 Aquisição de produtor rural pessoa jurídica por entidade executora do PAA - Produção isenta (Lei "
             "13.606/2018)";
    case 7:
      return "7 Aquisição de produtor rural pessoa física ou segurado especial para fins de exportação";
    default:
      return "";
  }
}

}  // namespace

TRuralProduceAcquisition::TRuralProduceAcquisition(TnrwReport* rep) : TnrwBaseDll(rep) {}

TRuralProduceAcquisition::~TRuralProduceAcquisition() { Liberar(); }

// Runs from the destructor and at the end of a print run. AbrirCursores takes a non-null cursor
// pointer as already open, so a released cursor must not leave its pointer set. The section event
// is cleared only while it still points at this object, so a handler bound by another one stays.
void TRuralProduceAcquisition::Liberar() {
  Nutildb::DestruirSQL(cdsTotal);
  Nutildb::DestruirSQL(cdsFilial);
  Nutildb::DestruirSQL(cdsDocFiscal);
  Nutildb::DestruirSQL(cdsTotalIndAquisicao);
  FCabecalho.reset();
  FDicPessoa.clear();
  if (Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
}

// Bound only while ImprimirInterno runs. The header is drawn right after section 1, and the null
// test covers an event that arrives once Liberar has dropped the header object.
void TRuralProduceAcquisition::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

// Only model 2 reads pListarInfAdicional, so the option is enabled for that model alone. An empty
// or non-numeric model counts as 0 and disables it.
void TRuralProduceAcquisition::DoParamChange(TObject*, TnpqParamItem* item) {
  if (!item || !SameText(item->Name(), "pModelo")) return;
  TnpqPowerParam* params = Rep()->GetParams();
  const TnpqParamItem* modelo = params->EdFindFieldControl("pModelo");
  params->EdEnabledField("pListarInfAdicional", modelo && StrToIntDef(Trim(modelo->GetAsString()), 0) == 2);
}

// Goes through the main dataset company by company, while parameters and labels are set once for
// the run. LerParametros must come first: the labels depend on the model and grouping it settles.
// An empty dataset returns before the dates are even checked.
void TRuralProduceAcquisition::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  int feitos = 0;
  const int total = main->RecordCount();
  LerParametros();
  ConfigurarLabels();
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({11, 11}),
                                                      12, 1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  Rep()->OnAfterSection.Bind(this, &TRuralProduceAcquisition::DoAfterSection);
  const TField* empresa = main->FieldByName("CODIGOEMPRESA");
  FDicPessoa.clear();
  // Releases cursors, header, supplier cache and event binding however the loop ends: at the last
  // company, on a cancelled progress or by an exception from a query or filter.
  struct Limpeza {
    TRuralProduceAcquisition& r;
    ~Limpeza() { r.Liberar(); }
  } limpeza{*this};
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEmpresa = empresa->AsInteger();
    FCabecalho->Executar(FCodigoEmpresa);
    FOldValor = "";
    AbrirCursores();
    // A model other than 1 or 2 prints nothing for the company, though its cursors are opened and
    // the progress still advances.
    if (FModelo == 1)
      ImprimirModelo1();
    else if (FModelo == 2)
      ImprimirModelo2();
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

void TRuralProduceAcquisition::LerParametros() {
  // An unreadable or empty date becomes day zero. A start date with an empty end date is therefore
  // refused by the comparison below, while equal dates pass and give a one-day period.
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  FModelo = StrToIntDef(Trim(RepParam("pModelo")), 0);
  FQuebra = StrToIntDef(Trim(RepParam("pQuebra")), 0);
  FDetalharValoresIndicativo = StrToIntDef(Trim(RepParam("pDetalharValoresIndicativo")), 0) == 1;
  // Only a single non-zero integer counts as one establishment. An empty text or a list such as
  // "1,2" does not convert, falls back to 0 and means several.
  FMultiplaSelecaoFilial = StrToIntDef(Trim(RepParam("pCodigoEstab")), 0) == 0;
  // With one establishment the user's grouping is overridden. Model 2 goes by establishment, which
  // suppresses the group heading and total and leaves one line per supplier and option; model 1
  // goes by supplier, which makes the supplier the heading and drops the sub-group level.
  if (!FMultiplaSelecaoFilial) {
    if (FModelo == 2) FQuebra = 2;
    if (FModelo == 1) FQuebra = 1;
  }
}

void TRuralProduceAcquisition::ConfigurarLabels() {
  totais::ConfigurarEtiquetaLcto(Rep(), FModelo, FQuebra, CalcularRecuo(1), CalcularRecuo(0), 45, "");
  Rep()->LabelByName("etiPessoa")->SetVisible(false);
  for (const char* nome : {"etiDataLctoFis", "etiNumeroNF", "etiEspecieNF", "etiSerieNF"})
    Rep()->LabelByName(nome)->SetVisible(FModelo == 1);
}

// The grouping field has to lead the index. ImprimirTotalQuebra closes a group when the key
// changes, so rows of one group that were not adjacent would give repeated headings and split
// totals. A grouping other than 2 is treated as by supplier, as in ValorQuebra.
String TRuralProduceAcquisition::MontarIndiceTotal() const {
  return FQuebra == 2 ? "CodigoEstab;CodigoPessoa" : "CodigoPessoa;CodigoEstab";
}

// The filters come from parameters that stay the same throughout the run, so the SQL text is built
// the same for each company and only the company value changes. The values are listed in the order
// in which their names first appear in the SQL: company, start date, end date.
void TRuralProduceAcquisition::AbrirCursores() {
  const Variant valores = VarArrayOf({FCodigoEmpresa, FDataInicial, FDataFinal});
  const String estab = Trim(RepParam("pCodigoEstab")), pessoa = Trim(RepParam("pCodigoPessoa"));
  // Codes are validated as integers before any SQL; a malformed list stops the run naming the column.
  auto filtro = [](const char* coluna, const String& texto) {
    // An empty selection adds no condition. Otherwise the result is pasted directly behind an
    // existing where condition, so it has to bring its own connective.
    return texto.empty() ? String() : Nutilinclusao::FilterInterval(coluna, texto, Nutilinclusao::tiExato, true,
                                                                    ftInteger);
  };
  // The establishment filter goes inside the subquery, before the lines are summed. The supplier
  // belongs to the entry, so its filter can only follow the outer where clause, which is why the
  // constant must end in that clause.
  const String fonte = StringReplace(kAquisicoes, "%ESTAB%", filtro("LR.CODIGOESTAB", estab), rfReplaceAll) +
                       filtro("L.CODIGOPESSOA", pessoa);
  // The first company runs the query; later ones refresh the open cursor with new values, and the
  // SQL passed in is then ignored.
  auto abrir = [&](TnClientDataSet*& ds, const String& sql, const Variant& v) {
    if (ds)
      Nutildb::RefreshSQL(ds, v);
    else
      ds = Nutildb::ExecutarSQL(sql, v);
  };
  // One row per establishment, supplier and option. This cursor drives both models; the indicator
  // and document cursors only detail its current row.
  abrir(cdsTotal,
        String("select D.CODIGOEMPRESA, D.CODIGOESTAB, L.CODIGOPESSOA, ") + kSomas +
            ", D.OPCAOTRIBPRODUTORRURAL from " + fonte +
            " group by D.CODIGOEMPRESA, D.CODIGOESTAB, L.CODIGOPESSOA, D.OPCAOTRIBPRODUTORRURAL",
        valores);
  // The same sums split further by indicator, so the indicator rows of a supplier, establishment
  // and option add up to the matching row of cdsTotal.
  abrir(cdsTotalIndAquisicao,
        String("select D.CODIGOEMPRESA, D.CODIGOESTAB, D.INDAQUISICAO, L.CODIGOPESSOA, ") + kSomas +
            ", D.OPCAOTRIBPRODUTORRURAL from " + fonte +
            " group by D.CODIGOEMPRESA, D.CODIGOESTAB, L.CODIGOPESSOA, D.INDAQUISICAO, D.OPCAOTRIBPRODUTORRURAL",
        valores);
  // In date and entry order, the same on every engine.
  abrir(cdsDocFiscal,
        "select D.CODIGOEMPRESA, D.CODIGOESTAB, D.CHAVELCTOFISENT, D.INDAQUISICAO, L.DATALCTOFIS, L.NUMERONF, "
        "L.ESPECIENF, L.SERIENF, L.CODIGOPESSOA, case when D.PRIMEIRA = 1 then L.VALORCONTABIL else 0 end "
        "VALORCONTABIL, D.VALORBRUTO, D.CONTRIBPREVID, D.RAT, D.SENAR, D.OPCAOTRIBPRODUTORRURAL from " +
            fonte + " order by L.DATALCTOFIS, D.CHAVELCTOFISENT, D.INDAQUISICAO, D.OPCAOTRIBPRODUTORRURAL",
        valores);
  abrir(cdsFilial,
        "select E.CODIGOEMPRESA, E.CODIGOESTAB, E.APELIDOESTAB, E.NOMEESTAB from ESTAB E where E.CODIGOEMPRESA = "
        ":pCodigoEmpresa" +
            filtro("E.CODIGOESTAB", estab),
        VarArrayOf({FCodigoEmpresa}));
  // The previous company's option filter would hide the rows of another option.
  cdsTotal->SetFiltered(false);
  cdsTotal->SetIndexFieldNames(MontarIndiceTotal());
  // The field order must match the key that ImprimirIndicativos builds for SetRange: supplier,
  // establishment, option.
  cdsTotalIndAquisicao->SetIndexFieldNames("CODIGOPESSOA;CODIGOESTAB;OPCAOTRIBPRODUTORRURAL");
  cdsFilial->SetIndexFieldNames("CODIGOESTAB");
}

// Loads a supplier on first use and answers from the cache afterwards, across companies too. A
// code that is not found gives an empty name and is not cached, so it is looked up again on the
// next request.
String TRuralProduceAcquisition::BuscarNomePessoa(int codigo) {
  if (FDicPessoa.find(codigo) == FDicPessoa.end()) CarregarPessoa(codigo);
  auto it = FDicPessoa.find(codigo);
  return it == FDicPessoa.end() ? String() : it->second.NomePessoa;
}

// The values come back by position in the field list, so the indexes below must follow any change
// to it. Position 2, CODIGOMUNIC, is fetched but not kept.
void TRuralProduceAcquisition::CarregarPessoa(int codigo) {
  const Variant v = nDMSQLDataSet->PegarValorCampo(
      "PESSOA", "NOMEPESSOA, SIGLAESTADO, CODIGOMUNIC, PRODUTRURAL, TIPOINSCR, INSCRFEDERAL, INSCRPROD, INSCRESTAD",
      "CODIGOPESSOA = " + Nutil::ValorParaSQL(codigo, ftInteger));
  if (v.IsNull() || v.IsEmpty()) return;
  auto texto = [&](int i) { return v[i].IsNull() ? String() : v[i].AsString(); };
  TRecPessoa p;
  p.Codigo = codigo;
  p.NomePessoa = texto(0);
  p.SiglaEstado = texto(1);
  p.ProdutRural = Xorbfuncoes_u::VarToIntDef(v[3], 0);
  // A missing registration type becomes -1, which keeps it distinct from a stored 0.
  p.TipoInsc = Xorbfuncoes_u::VarToIntDef(v[4], -1);
  p.InscrFederal = texto(5);
  p.InscrProd = texto(6);
  p.InscrEstad = texto(7);
  FDicPessoa[codigo] = p;
}

// Field positions are looked up once per company, after the cursors are opened, so the row loops
// need no search by name. ValorQuebra and the printing methods depend on them.
void TRuralProduceAcquisition::CarregarIndices() {
  ixFIL_APELIDOESTAB = cdsFilial->FieldByName("APELIDOESTAB")->Index();
  ixFIL_NOMEESTAB = cdsFilial->FieldByName("NOMEESTAB")->Index();
  auto tot = [&](const char* n) { return cdsTotal->FieldByName(n)->Index(); };
  ixTOT_CODIGOESTAB = tot("CODIGOESTAB");
  ixTOT_CODIGOPESSOA = tot("CODIGOPESSOA");
  ixTOT_VALORCONTABIL = tot("VALORCONTABIL");
  ixTOT_VALORBRUTO = tot("VALORBRUTO");
  ixTOT_CONTRIBPREVID = tot("CONTRIBPREVID");
  ixTOT_RAT = tot("RAT");
  ixTOT_SENAR = tot("SENAR");
  ixTOT_OPCAOTRIBPRODUTORRURAL = tot("OPCAOTRIBPRODUTORRURAL");
  // Document positions are needed only by ImprimirDocumentos, which model 2 does not reach.
  if (FModelo != 1) return;
  auto doc = [&](const char* n) { return cdsDocFiscal->FieldByName(n)->Index(); };
  ixDOC_DATALCTOFIS = doc("DATALCTOFIS");
  ixDOC_NUMERONF = doc("NUMERONF");
  ixDOC_ESPECIENF = doc("ESPECIENF");
  ixDOC_SERIENF = doc("SERIENF");
  ixDOC_CODIGOPESSOA = doc("CODIGOPESSOA");
  ixDOC_CHAVELCTOFISENT = doc("CHAVELCTOFISENT");
  ixDOC_VALORCONTABIL = doc("VALORCONTABIL");
  ixDOC_VALORBRUTO = doc("VALORBRUTO");
  ixDOC_CONTRIBPREVID = doc("CONTRIBPREVID");
  ixDOC_RAT = doc("RAT");
  ixDOC_SENAR = doc("SENAR");
}

// FTotalGrupo holds the total of the option, while FTotalQuebra holds that of the supplier or
// establishment group. If the option has no rows the cursor is at its end at once, and the caller
// goes straight to an option total of zeros.
void TRuralProduceAcquisition::FiltrarOpcao(int opcao) {
  IniciarTotal(FTotalGrupo);
  // Each option opens its groups afresh: a supplier (or establishment) that ends one option and starts the next
  // would otherwise get no heading and a group total carrying the other option's amounts.
  FOldValor = "";
  cdsTotal->SetFiltered(false);
  cdsTotal->SetFilter("");
  cdsTotal->SetFilter(" OPCAOTRIBPRODUTORRURAL = " + Nutil::ValorParaFiltro(opcao, ftInteger));
  cdsTotal->SetFiltered(true);
  cdsTotal->First();
}

// Group totals are accumulated from the document lines as they print. Only options 1 and 2 are
// visited, so a row with another option is neither listed nor totalled.
void TRuralProduceAcquisition::ImprimirModelo1() {
  if (cdsTotal->IsEmpty()) return;
  CarregarIndices();
  cdsTotal->First();
  IniciarPeriodo();
  for (int opcao : {1, 2}) {
    FiltrarOpcao(opcao);
    while (!cdsTotal->Eof()) {
      ImprimirQuebra();
      ImprimirSubQuebra();
      if (FDetalharValoresIndicativo)
        ImprimirIndicativos();
      else
        ImprimirDocumentos(-1);
      // The sub-total reads the current row and must come before Next; the group total compares
      // the following row and must come after it. With rows for supplier 7 at establishments 1 and
      // 2, then supplier 9, the first Next still finds 7 and prints no group total, the second
      // finds 9 and closes 7, and the third reaches the end and closes 9.
      ImprimirSubTotal();
      cdsTotal->Next();
      ImprimirTotalQuebra();
    }
    ImprimirTotalOpcao(opcao);
  }
  FinalizarPeriodo();
}

// No documents are listed here, so the group and option totals are added from the cdsTotal rows
// themselves.
void TRuralProduceAcquisition::ImprimirModelo2() {
  if (cdsTotal->IsEmpty()) return;
  CarregarIndices();
  cdsTotal->First();
  IniciarPeriodo();
  for (int opcao : {1, 2}) {
    FiltrarOpcao(opcao);
    while (!cdsTotal->Eof()) {
      ImprimirQuebra();
      if (RepParam("pListarInfAdicional") == "1") {
        ImprimirSubQuebra();
        // The name has just been printed as a heading, so it is emptied to keep the total line
        // below from repeating it. ImprimirQuebra sets it again for the next row.
        FDescrSubQuebra = "";
      }
      ImprimirTotal(cdsTotal, FTotalNulo, FDescrSubQuebra, 1);
      if (FDetalharValoresIndicativo) ImprimirIndicativos();
      SomarTotal(FTotalQuebra, cdsTotal);
      SomarTotal(FTotalGrupo, cdsTotal);
      cdsTotal->Next();
      ImprimirTotalQuebra();
    }
    // ImprimirIndicativos already ends with a blank line, so one is added before the option total
    // only when the detail is off.
    if (!FDetalharValoresIndicativo) ImprimirQuebraVazia();
    ImprimirTotalOpcao(opcao);
  }
  FinalizarPeriodo();
}

// Called before the first option and again by FinalizarPeriodo, so the period total starts from
// zero for each company.
void TRuralProduceAcquisition::IniciarPeriodo() {
  IniciarTotal(FTotalPeriodo);
  FDescPessoa = "Fornecedor: ";
  Rep()->SetObjCaption("etiPessoa", "Fornec");
  if (FModelo == 2 && FQuebra == 2) Rep()->SetObjCaption("etiNrLcto", "Fornecedor");
}

String TRuralProduceAcquisition::ValorQuebra() const {
  return cdsTotal->Fields(FQuebra == 2 ? ixTOT_CODIGOESTAB : ixTOT_CODIGOPESSOA)->AsString();
}

// Opens a group when its key differs from FOldValor, which FiltrarOpcao empties so that the first
// row of an option opens one. The sub-group texts are renewed for every row, because they change
// within a group.
void TRuralProduceAcquisition::ImprimirQuebra() {
  const String codigo = FormatFloat("0000", cdsTotal->Fields(ixTOT_CODIGOESTAB)->AsInteger());
  const int pessoa = cdsTotal->Fields(ixTOT_CODIGOPESSOA)->AsInteger();
  if (ValorQuebra() != FOldValor) {
    // Only the heading is skipped when a single establishment is grouped by establishment. The key
    // and the group total below are still reset.
    if (FMultiplaSelecaoFilial || FQuebra == 1) {
      if (FQuebra == 2) {
        const totais::TRecFilial f = BuscarFilial(codigo);
        FDescrQuebra = "Filial: " + codigo + "  " + f.NomeEstab + " - " + f.ApelidoEstab;
        FDescrTotal = "Total Filial: " + codigo + "  " + f.ApelidoEstab;
      } else {
        FDescrQuebraTotal = FDescPessoa + IntToStr(pessoa) + "  " + BuscarNomePessoa(pessoa);
        FDescrQuebra = FDescrQuebraTotal;
        FDescrTotal = "Total " + FDescrQuebraTotal;
      }
      Rep()->LabelByName("etiQuebra")->SetLeft(CalcularRecuo(0));
      RepParam("RQuebra", FDescrQuebra);
      RepPrintSection(kQuebra);
    }
    FOldValor = ValorQuebra();
    IniciarTotal(FTotalQuebra);
  }
  if (FQuebra == 2) {
    FDescrSubQuebra = IntToStr(pessoa) + "  " + BuscarNomePessoa(pessoa);
    FDescrSubTotal = BuscarNomePessoa(pessoa);
  } else if (FModelo == 2) {
    FDescrSubQuebra = BuscarNomePessoa(pessoa);
  } else {
    FDescrSubQuebra = codigo + "  " + BuscarFilial(codigo).ApelidoEstab;
  }
}

void TRuralProduceAcquisition::ImprimirSubQuebra() {
  // With one establishment grouped by supplier, the group heading already names the supplier and
  // there is no second level to show.
  if (!FMultiplaSelecaoFilial && FQuebra != 2) return;
  Rep()->LabelByName("etiQuebra")->SetLeft(CalcularRecuo(1));
  RepParam("RQuebra", FDescrSubQuebra);
  RepPrintSection(kQuebra);
}

// Lists the documents behind the current cdsTotal row, narrowed to one indicator unless it is -1.
// It also adds them to the group and option totals, so a set of documents must be listed only once
// per row or it would be counted twice. The filter stays on afterwards and the next call replaces
// it.
void TRuralProduceAcquisition::ImprimirDocumentos(int indicativo) {
  String filtro = Nutil::ValorParaFiltro(cdsTotal->Fields(ixTOT_CODIGOPESSOA), "=", true) + " and " +
                  Nutil::ValorParaFiltro(cdsTotal->Fields(ixTOT_CODIGOESTAB), "=", true) + " and " +
                  Nutil::ValorParaFiltro(cdsTotal->Fields(ixTOT_OPCAOTRIBPRODUTORRURAL), "=", true);
  if (indicativo != -1) filtro += " and INDAQUISICAO = " + Nutil::ValorParaFiltro(indicativo, ftInteger);
  cdsDocFiscal->SetFilter(filtro);
  cdsDocFiscal->SetFiltered(true);
  TnClientDataSet& d = *cdsDocFiscal;
  // A document split between two indicators appears once under each, and the row without its first
  // line shows an accounting value of zero.
  for (d.First(); !d.Eof(); d.Next()) {
    RepParam("RDataLctoFis", d.Fields(ixDOC_DATALCTOFIS)->AsString());
    RepParam("RNumeroNF", d.Fields(ixDOC_NUMERONF)->AsString());
    RepParam("REspecieNF", d.Fields(ixDOC_ESPECIENF)->AsString());
    RepParam("RSerieNF", d.Fields(ixDOC_SERIENF)->AsString());
    RepParam("RChaveLctoFis", d.Fields(ixDOC_CHAVELCTOFISENT)->AsString());
    RepParam("RValorContabil", Valor(d.Fields(ixDOC_VALORCONTABIL)->AsFloat()));
    RepParam("RBaseFunRural", Valor(d.Fields(ixDOC_VALORBRUTO)->AsFloat()));
    RepParam("RContribPrevid", Valor(d.Fields(ixDOC_CONTRIBPREVID)->AsFloat()));
    RepParam("RRat", Valor(d.Fields(ixDOC_RAT)->AsFloat()));
    RepParam("RSenar", Valor(d.Fields(ixDOC_SENAR)->AsFloat()));
    RepPrintSection(kDocumento);
    SomarTotal(FTotalQuebra, cdsDocFiscal);
    SomarTotal(FTotalGrupo, cdsDocFiscal);
  }
}

void TRuralProduceAcquisition::ImprimirIndicativos() {
  TnClientDataSet& ind = *cdsTotalIndAquisicao;
  const std::vector<Variant> chave = {cdsTotal->Fields(ixTOT_CODIGOPESSOA)->AsVariant(),
                                      cdsTotal->Fields(ixTOT_CODIGOESTAB)->AsVariant(),
                                      cdsTotal->Fields(ixTOT_OPCAOTRIBPRODUTORRURAL)->AsVariant()};
  // Cancels the range on exit, also after an exception, so the cursor is not left restricted to
  // one supplier.
  struct Faixa {
    TnClientDataSet& ds;
    ~Faixa() { ds.CancelRange(); }
  } faixa{ind};
  // Equal bounds select exactly the rows of this supplier, establishment and option.
  ind.SetRange(chave, chave);
  const TField* indicativo = ind.FieldByName("INDAQUISICAO");
  for (ind.First(); !ind.Eof(); ind.Next()) {
    const int codigo = indicativo->AsInteger();
    if (FModelo == 1) {
      Rep()->LabelByName("etiQuebra")->SetLeft(CalcularRecuo(3));
      RepParam("RQuebra", DescricaoIndicativo(codigo));
      RepPrintSection(kQuebra);
      ImprimirDocumentos(codigo);
      // The amounts come from the indicator row, not from a running sum of the documents just
      // printed.
      ImprimirTotal(cdsTotalIndAquisicao, FTotalNulo, "Total", 3);
    } else {
      ImprimirTotal(cdsTotalIndAquisicao, FTotalNulo, DescricaoIndicativo(codigo), 3);
    }
  }
  ImprimirQuebraVazia();
}

void TRuralProduceAcquisition::ImprimirSubTotal() {
  // The exact opposite of the early return in ImprimirSubQuebra, so a sub-total appears only where
  // a sub-group heading was printed.
  if (FMultiplaSelecaoFilial || FQuebra == 2) ImprimirTotal(cdsTotal, FTotalNulo, "Total " + FDescrSubTotal, 1);
}

void TRuralProduceAcquisition::ImprimirTotalQuebra() {
  // The end of the cursor is tested first, because there is then no following row whose key could
  // be compared. The second part repeats the heading's condition in ImprimirQuebra, so headings
  // and totals stay paired.
  if ((cdsTotal->Eof() || ValorQuebra() != FOldValor) && (FMultiplaSelecaoFilial || FQuebra == 1)) {
    ImprimirTotal(nullptr, FTotalQuebra, FDescrTotal, 0);
    ImprimirQuebraVazia();
    return;
  }
  if (FModelo == 1) ImprimirQuebraVazia();
}

void TRuralProduceAcquisition::ImprimirTotalOpcao(int opcao) {
  const String legenda = opcao == 1 ? "***Totais Comercialização da Produção " : "***Totais Folha de Pagamento ";
  ImprimirTotal(nullptr, FTotalGrupo, legenda, 0);
  ImprimirQuebraVazia();
  // This has to happen before the next FiltrarOpcao, which clears the option total.
  AcumularTotalGrupo(FTotalPeriodo);
}

void TRuralProduceAcquisition::AcumularTotalGrupo(TRecTotal& total) const {
  total.ValorContabil += FTotalGrupo.ValorContabil;
  total.BaseFunRural += FTotalGrupo.BaseFunRural;
  total.ContribPrevid += FTotalGrupo.ContribPrevid;
  total.Rat += FTotalGrupo.Rat;
  total.Senar += FTotalGrupo.Senar;
}

// Expects the cursor at its end, where the loop of the last option leaves it. The page is then
// closed, so the next company starts on a new one.
void TRuralProduceAcquisition::FinalizarPeriodo() {
  if (!cdsTotal->Eof()) return;
  if (FModelo == 2 && !FMultiplaSelecaoFilial) ImprimirQuebraVazia();
  ImprimirTotalPeriodo();
  if (cdsTotal->Eof())
    RepEndOfPage(true);
  else
    ImprimirQuebraVazia();
  IniciarPeriodo();
  FOldValor = "";
}

void TRuralProduceAcquisition::ImprimirTotalPeriodo() {
  ImprimirTotal(nullptr, FTotalPeriodo,
                "Total do Período de " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal), 0);
}

// With a dataset, the current row replaces every amount of registro, and callers pass FTotalNulo
// as a filler. With null, the accumulated record is printed. The level sets the indent: 0 for
// group, option and period totals, 1 for sub-totals and 3 for indicators.
void TRuralProduceAcquisition::ImprimirTotal(TnClientDataSet* ds, const TRecTotal& registro, const String& legenda,
                                             int nivel) {
  TRecTotal t = registro;
  if (ds) {
    t.ValorContabil = ds->FieldByName("VALORCONTABIL")->AsFloat();
    t.BaseFunRural = ds->FieldByName("VALORBRUTO")->AsFloat();
    t.ContribPrevid = ds->FieldByName("CONTRIBPREVID")->AsFloat();
    t.Rat = ds->FieldByName("RAT")->AsFloat();
    t.Senar = ds->FieldByName("SENAR")->AsFloat();
  }
  Rep()->LabelByName("etiTotal")->SetLeft(CalcularRecuo(nivel));
  RepParam("RTotal", legenda);
  RepParam("RValorContabil", Valor(t.ValorContabil));
  RepParam("RBaseFunRural", Valor(t.BaseFunRural));
  RepParam("RContribPrevid", Valor(t.ContribPrevid));
  RepParam("RRat", Valor(t.Rat));
  RepParam("RSenar", Valor(t.Senar));
  RepPrintSection(kTotal);
}

// Fields are read by name because cdsTotal and cdsDocFiscal hold them at different positions.
void TRuralProduceAcquisition::SomarTotal(TRecTotal& total, TnClientDataSet* ds) {
  total.ValorContabil += ds->FieldByName("VALORCONTABIL")->AsFloat();
  total.BaseFunRural += ds->FieldByName("VALORBRUTO")->AsFloat();
  total.ContribPrevid += ds->FieldByName("CONTRIBPREVID")->AsFloat();
  total.Rat += ds->FieldByName("RAT")->AsFloat();
  total.Senar += ds->FieldByName("SENAR")->AsFloat();
}

void TRuralProduceAcquisition::ImprimirQuebraVazia() { totais::LinhaQuebraVazia(*this, CalcularRecuo(0)); }

FISREP_REPORT_CLASS(TRuralProduceAcquisition)
