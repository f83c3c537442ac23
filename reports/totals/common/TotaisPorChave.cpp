// The tax totals frame: parameters and their checks, the totals module per company, the two print models and the
// group, sub-group and period lines.
#include "reports/totals/common/TotaisPorChave.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/tot/ListarLctoFisTotal.h"
#include "host/report/CabecalhoRelatorio.h"

namespace totais {

namespace {

// Prints a period's tax totals company by company: the parameters are read once, the totals module
// is run for each company of the report's dataset, and its cursors go to one of two print models.
// Both walk cdsTotal in an index that begins with the movement, and close a group or movement by
// comparing the next row with the one just printed. The print routines share the cursor's
// position, FTipo, FOldValor and the running totals, so their order in the loops matters: what
// reads the current row comes before Next, and what closes a group comes after it.
constexpr int kQuebra = 8, kDocumento = 9, kTotal = 10;

}  // namespace

// Searches for plain text, not whole options: "1" would also be found in "11". It suits the
// movement list, whose options are "1" and "2".
String VerificarOpcao(const String& lista, const String& opcao) {
  return AnsiUpperCase(lista).find(AnsiUpperCase(opcao)) != String::npos ? "1" : "0";
}

// Returns all six switches each time, so setting them also turns off the ones not wanted. Code 10
// gives "1" for pListarIPI and "0" for the other five; a code outside the table gives "0" for all.
std::vector<std::pair<String, String>> ChavesImposto(int tipoImposto) {
  const std::pair<const char*, int> chaves[] = {{"pListarICMS", 1},          {"pListarISS", 2},
                                                {"pListarIPI", 10},          {"pListarFunRural", 11},
                                                {"pListarComplementar", 12}, {"pListarSubTribut", 13}};
  std::vector<std::pair<String, String>> out;
  for (const auto& [nome, codigo] : chaves) out.emplace_back(nome, codigo == tipoImposto ? "1" : "0");
  return out;
}

TotaisPorChave::TotaisPorChave(TnrwReport* rep) : TnrwBaseDll(rep) {}

TotaisPorChave::~TotaisPorChave() { Liberar(); }

// Runs at the end of a print and again from the destructor, so it must bear being repeated. The
// cursors and FModulo belong to the module ADM owns and are dropped before it. The section event
// is cleared only while it is still bound to this object.
void TotaisPorChave::Liberar() {
  if (Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
  cdsFilial = cdsTotal = cdsImposto = cdsDocFiscal = nullptr;
  FModulo = nullptr;
  ADM.reset();
  FCabecalho.reset();
}

void TotaisPorChave::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

void TotaisPorChave::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  const int total = main->RecordCount();
  int feitos = 0;
  // Comes before anything is hooked or created, so a failed check leaves nothing to release. The
  // labels come next because they depend on the model, grouping and establishments read here.
  LerParametros();
  ConfigurarLabels();
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({11, 11}),
                                                      12, 1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  Rep()->OnAfterSection.Bind(this, &TotaisPorChave::DoAfterSection);
  // Releases the module and the section hook however the print ends, including an early break or
  // an exception from the module.
  struct Limpeza {
    TotaisPorChave& r;
    ~Limpeza() { r.Liberar(); }
  } limpeza{*this};

  ADM.reset(As<TnDMPowerParam>(Nutilform::CriarDMNovo("TnFisDPListarLctoFisTotal", nullptr)));
  FModulo = dynamic_cast<TnFisDPListarLctoFisTotal*>(ADM.get());
  TnpqPowerParam* p = ADM->Params();
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  p->Param("pTipoTotal")->SetAsString(CodigoChave());
  for (const auto& [nome, valor] : ChavesImposto(FTipoImposto)) p->Param(nome)->SetAsString(valor);
  const String movimento = Movimentos();
  p->Param("pSaida")->SetAsInteger(StrToInt(VerificarOpcao(movimento, "2")));
  p->Param("pEntrada")->SetAsInteger(StrToInt(VerificarOpcao(movimento, "1")));
  ParametrosChave(p);
  p->Param("pCodigoCFOP")->SetAsString(RepParam("pCodigoCFOP"));
  p->Param("pControleDados")->SetAsString(ListaDocumentos() ? "0" : "1");
  // Totals only: the module need not list the documents.
  p->Param("pSomenteTotais")->SetAsString(ListaDocumentos() ? "0" : "1");

  const TField* empresa = main->FieldByName("CODIGOEMPRESA");
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEmpresa = empresa->AsInteger();
    FCabecalho->Executar(FCodigoEmpresa);
    FOldValor = "";
    ParametrosEmpresa(p);
    p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
    p->Param("pCodigoEstab")->SetValue(Rep()->GetParams()->GetValues("pCodigoEstab"));
    // The module must have run for this company before its cursors are taken, indexed and printed.
    ADM->Executar();
    cdsTotal = FModulo->cdsTotal();
    cdsTotal->SetIndexFieldNames(MontarIndiceTotal());
    cdsFilial = As<TnClientDataSet>(ADM->FindComponent("cdsFilial"));
    cdsFilial->SetIndexFieldNames("CODIGOESTAB");
    CursoresChave(*ADM);
    if (!cdsTotal->IsEmpty()) {
      if (ListaDocumentos()) {
        cdsImposto = FModulo->cdsImposto();
        // The row's tax lines are a range of this index, in the order asked for.
        String indice;
        // These fields lead the index because ImprimirDocumentos sets a range on them. If a report
        // gave ORIGEM and CODIGOCFOP and the order were 1, the index would be
        // "ORIGEM;CODIGOCFOP;DATALCTOFIS".
        for (const char* campo : FiltroImpostos()) indice += String(campo) + ";";
        FModulo->AtualizarIndice(cdsImposto, indice + MontarIndiceImposto());
        cdsDocFiscal = FModulo->cdsDocFiscal();
        // An entry and an exit may share a key number: a line finds its document by side and establishment too.
        FModulo->AtualizarIndice(cdsDocFiscal, "ORIGEM;CODIGOESTAB;CHAVELCTOFIS");
        // Cancelled documents are in no total: their lines are not listed either.
        cdsDocFiscal->SetFilter("CANCELADA = 0");
        cdsDocFiscal->SetFiltered(true);
      }
      ImprimirEmpresa();
    }
    // Companies with empty totals count as done too, so the progress reaches the total.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

void TotaisPorChave::ImprimirEmpresa() {
  if (FModelo == 1)
    ImprimirModelo1();
  else
    ImprimirModelo2();
}

// With one establishment, model 2 becomes grouping 2: ImprimirQuebra then prints no establishment
// line and each row's key prints as the sub-group. Model 1 becomes grouping 1, with the key as the
// group, even if grouping 2 was entered.
int TotaisPorChave::QuebraForcada() const {
  // Grouping 3 (the parties by registration) is not one of key and establishment: one establishment keeps it.
  if (!FMultiplaSelecaoFilial && FQuebra != 3) {
    if (FModelo == 2) return 2;
    if (FModelo == 1) return 1;
  }
  return FQuebra;
}

void TotaisPorChave::LerParametros() {
  // A date that cannot be read becomes 0, so a valid start with a blank end fails the check below.
  // Equal dates pass, as a period of one day.
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  FModelo = StrToIntDef(Trim(RepParam("pModelo")), 0);
  FQuebra = StrToIntDef(Trim(RepParam("pQuebra")), 0);
  FOrdenar = StrToIntDef(Trim(RepParam("pOrdenar")), 0);
  ValidarModelo();
  FQuebraPorMovimento = StrToIntDef(Trim(RepParam("pQuebraPorMovimento")), 0) == 1;
  FTipoImposto = StrToIntDef(Trim(RepParam("pTipoImposto")), 0);
  if (FTipoImposto == 0 && ExigeTipoImposto()) throw Exception("O tipo de imposto não foi definido.");
  // One establishment means the text is a single non-zero number: "3" does, while "1,3" does not
  // convert, falls back to 0 and counts as several, as does a blank.
  FMultiplaSelecaoFilial = StrToIntDef(Trim(RepParam("pCodigoEstab")), 0) == 0;
  // Needs the model, the grouping and the establishment selection already read, and must precede
  // LerParametrosChave so that a key report sees the grouping that will print.
  FQuebra = QuebraForcada();
  LerParametrosChave();
}

// Each branch sets the visibility, so the label never keeps the state of an earlier run with
// another model.
void ConfigurarEtiquetaLcto(TnrwReport* rep, int modelo, int quebra, int recuoGrupo, int recuoLcto, int larguraLcto,
                            const String& tituloGrupo) {
  TnpqLabel* nrLcto = rep->LabelByName("etiNrLcto");
  if (modelo == 2 && quebra == 2) {
    nrLcto->SetLeft(recuoGrupo);
    nrLcto->SetWidth(60);
    nrLcto->SetAlignment(taLeftJustify);
    rep->SetObjCaption("etiNrLcto", tituloGrupo);
    nrLcto->SetVisible(true);
  } else if (modelo == 1) {
    nrLcto->SetLeft(recuoLcto);
    nrLcto->SetWidth(larguraLcto);
    nrLcto->SetAlignment(taRightJustify);
    rep->SetObjCaption("etiNrLcto", "Nr Lcto");
    nrLcto->SetVisible(true);
  } else {
    nrLcto->SetVisible(false);
  }
}

void TotaisPorChave::ConfigurarLabels() {
  ConfigurarEtiquetaLcto(Rep(), FModelo, FQuebra, CalcularRecuo(1), CalcularRecuo(0), 42, "");
  for (const char* nome : {"etiDataLctoFis", "etiNumeroNF", "etiSerieNF"})
    Rep()->LabelByName(nome)->SetVisible(FModelo == 1);
  ConfigurarLabelsChave();
}

void TotaisPorChave::ConfigurarLabelsChave() {
  for (const char* nome : {"etiEspecieNF", "etiCodigoCFOP", "etiAliqImposto", "etiPessoa"})
    Rep()->LabelByName(nome)->SetVisible(FModelo == 1);
}

// With one establishment, levels above 0 move a step to the left: level 1 gives 30 and level 2
// gives 48, against 48 and 66 with several. Level 0 is handled apart, since the formula would put
// it at 12.
int RecuoNivel(int nivel, bool multiplaSelecaoFilial) {
  if (nivel == 0) return 30;
  return 30 + 18 * (multiplaSelecaoFilial ? nivel : nivel - 1);
}

void LinhaQuebraVazia(TnrwBaseDll& rel, int recuo) {
  rel.Rep()->LabelByName("etiQuebra")->SetLeft(recuo);
  rel.RepParam("RQuebra", "");
  if (rel.Rep()->CanPrintSection(kQuebra)) rel.RepPrintSection(kQuebra);
}

// The code is searched as a number, so "0012" finds establishment 12. A missing cursor or an
// unknown code gives empty names rather than an error. The search moves the cursor.
TRecFilial LocalizarFilial(TnClientDataSet* cdsFilial, const String& codigo) {
  TRecFilial f;
  if (cdsFilial && cdsFilial->FindKey({StrToIntDef(codigo, 0)})) {
    f.ApelidoEstab = cdsFilial->FieldByName("APELIDOESTAB")->AsString();
    f.NomeEstab = cdsFilial->FieldByName("NOMEESTAB")->AsString();
  }
  return f;
}

int TotaisPorChave::CalcularRecuo(int nivel) const { return RecuoNivel(nivel, FMultiplaSelecaoFilial); }

// ORIGEM must come first, to keep a movement's rows together, and the field ValorQuebra reads must
// come second, or one group would be split and totalled several times. A report that overrides one
// of the two must keep the other in step.
String TotaisPorChave::MontarIndiceTotal() const {
  const String chave = CampoChave();
  return "ORIGEM;" + (FQuebra == 2 ? "CODIGOESTAB;" + chave : chave + ";CODIGOESTAB");
}

String TotaisPorChave::MontarIndiceImposto() const {
  return FOrdenar == 1 ? "DATALCTOFIS" : FOrdenar == 2 ? "CHAVELCTOFIS" : "NUMERONF";
}

String TotaisPorChave::ValorQuebra() const {
  return cdsTotal->Fields(FQuebra == 2 ? ixTOT_CODIGOESTAB : ixTOT_CHAVE)->AsString();
}

// Looks the field positions up once per company, after the module has run, so that the row loops
// can read by position.
void TotaisPorChave::CarregarIndices() {
  ixTOT_ORIGEM = cdsTotal->FieldByName("ORIGEM")->Index();
  ixTOT_CODIGOESTAB = cdsTotal->FieldByName("CODIGOESTAB")->Index();
  ixTOT_CHAVE = cdsTotal->FieldByName(CampoChave())->Index();
  // In totals only, the document and tax-line cursors were not taken.
  if (!ListaDocumentos()) return;
  ixIMP_ORIGEM = cdsImposto->FieldByName("ORIGEM")->Index();
  ixIMP_CODIGOESTAB = cdsImposto->FieldByName("CODIGOESTAB")->Index();
  ixIMP_CHAVELCTOFIS = cdsImposto->FieldByName("CHAVELCTOFIS")->Index();
  ixIMP_CODIGOCFOP = cdsImposto->FieldByName("CODIGOCFOP")->Index();
  ixIMP_ALIQIMPOSTO = cdsImposto->FieldByName("ALIQIMPOSTO")->Index();
  ixDOC_DATALCTOFIS = cdsDocFiscal->FieldByName("DATALCTOFIS")->Index();
  ixDOC_NUMERONF = cdsDocFiscal->FieldByName("NUMERONF")->Index();
  ixDOC_ESPECIENF = cdsDocFiscal->FieldByName("ESPECIENF")->Index();
  ixDOC_SERIENF = cdsDocFiscal->FieldByName("SERIENF")->Index();
  ixDOC_CODIGOPESSOA = cdsDocFiscal->FieldByName("CODIGOPESSOA")->Index();
}

void TotaisPorChave::ImprimirModelo1() {
  if (cdsDocFiscal->IsEmpty()) return;
  CarregarIndices();
  cdsTotal->First();
  ImprimirCabecalhoMovimento();
  while (!cdsTotal->Eof()) {
    ImprimirQuebra();
    ImprimirSubQuebra();
    ImprimirDocumentos();
    ImprimirSubTotal();
    // The sub-total reads the row just printed, so it comes before this step. The two calls after
    // it look at the row ahead to decide whether the group or the movement has ended.
    cdsTotal->Next();
    ImprimirTotalQuebra();
    FinalizarMovimento();
  }
}

void TotaisPorChave::ImprimirModelo2() {
  CarregarIndices();
  cdsTotal->First();
  ImprimirCabecalhoMovimento();
  while (!cdsTotal->Eof()) {
    ImprimirQuebra();
    AntesLinhaTotal();
    ImprimirTotal(cdsTotal, FTotalNulo, FDescrSubQuebra, 1);
    // Here the running totals add up the cdsTotal rows, while model 1 adds up the tax lines it
    // prints. With grouping 1, rows of key A with 100 and 50 and of key B with 30 give group
    // totals of 150 and 30 and a period total of 180.
    SomarTotal(FTotalQuebra, cdsTotal);
    SomarTotal(FTotalPeriodo, cdsTotal);
    cdsTotal->Next();
    ImprimirTotalQuebra();
    FinalizarMovimento();
  }
}

void TotaisPorChave::ImprimirLinhaQuebra(int nivel, const String& texto) {
  Rep()->LabelByName("etiQuebra")->SetLeft(CalcularRecuo(nivel));
  RepParam("RQuebra", texto);
  RepPrintSection(kQuebra);
}

// Opens a movement block. It zeroes the period total and replaces FTipo, so FinalizarMovimento
// must print the old block's total before calling it.
void TotaisPorChave::ImprimirCabecalhoMovimento() {
  IniciarTotal(FTotalPeriodo);
  // Past the last row the last block's movement stays.
  if (!cdsTotal->Eof()) FTipo = cdsTotal->Fields(ixTOT_ORIGEM)->AsString();
  TituloMovimento();
}

bool TotaisPorChave::Terminou() const { return cdsTotal->Eof(); }

void TotaisPorChave::TituloMovimento() {
  const bool entrada = FTipo == "A";
  // When movements are separated by page, the movement goes into RTipo; otherwise it prints as a
  // line of its own. At the end no line is printed, as no rows would follow it.
  if (FQuebraPorMovimento || cdsTotal->Eof()) {
    RepParam("RTipo", entrada ? " - Entrada" : " - Saída");
    Rep()->SetObjCaption("etiPessoa", entrada ? "Fornec" : "Cliente");
    return;
  }
  RepParam("RTipo", "");
  Rep()->SetObjCaption("etiPessoa", "Pessoa");
  ImprimirLinhaQuebra(0, entrada ? "- Entradas" : "- Saídas");
  ImprimirQuebraVazia();
}

void TotaisPorChave::ImprimirQuebra() {
  const String codigo = FormatFloat("0000", cdsTotal->Fields(ixTOT_CODIGOESTAB)->AsInteger());
  if (ValorQuebra() != FOldValor) {
    if (FMultiplaSelecaoFilial || FQuebra == 1) {
      if (FQuebra == 2) {
        const TRecFilial f = BuscarFilial(codigo);
        FDescrQuebra = "Filial: " + codigo + "  " + f.NomeEstab + " - " + f.ApelidoEstab;
        FDescrTotal = "Total Filial: " + codigo + "  " + f.ApelidoEstab;
      } else {
        LegendasChave(true);
      }
      ImprimirLinhaQuebra(0, FDescrQuebra);
    }
    // Done even when no group line was printed, as with one establishment under grouping 2, so
    // that the group's total still starts from zero.
    FOldValor = ValorQuebra();
    IniciarTotal(FTotalQuebra);
  }
  // Runs for every row, since the sub-group caption can change while the group stays the same.
  LegendasSubQuebra(codigo);
}

void TotaisPorChave::LegendasSubQuebra(const String& codigoEstab) {
  if (FQuebra == 2)
    LegendasChave(false);
  else
    FDescrSubQuebra = codigoEstab + "  " + BuscarFilial(codigoEstab).ApelidoEstab;
}

// With one establishment grouped by key, the sub-group would only repeat that establishment, so
// its line is left out. ImprimirSubTotal uses the same condition, so every sub-group line has its
// total.
void TotaisPorChave::ImprimirSubQuebra() {
  if (FMultiplaSelecaoFilial || FQuebra == 2) ImprimirLinhaQuebra(1, FDescrSubQuebra);
}

void TotaisPorChave::ImprimirDocumentos() {
  std::vector<Variant> chave;
  for (const char* campo : FiltroImpostos()) chave.push_back(cdsTotal->FieldByName(campo)->AsVariant());
  // The same values serve as start and end, which selects exactly this row's tax lines. They must
  // be in the order of the index built in ImprimirInterno.
  cdsImposto->SetRange(chave, chave);
  const bool isentasOutras = ListaIsentasOutras();
  for (cdsImposto->First(); !cdsImposto->Eof(); cdsImposto->Next()) {
    // A line without a listed document is neither printed nor added, so the group and period
    // totals match the lines above them.
    if (!LocalizarDocumento()) continue;
    RepParam("RDataLctoFis", cdsDocFiscal->Fields(ixDOC_DATALCTOFIS)->AsString());
    RepParam("RNumeroNF", cdsDocFiscal->Fields(ixDOC_NUMERONF)->AsString());
    RepParam("REspecieNF", cdsDocFiscal->Fields(ixDOC_ESPECIENF)->AsString());
    RepParam("RSerieNF", cdsDocFiscal->Fields(ixDOC_SERIENF)->AsString());
    RepParam("RCodigoPessoa", cdsDocFiscal->Fields(ixDOC_CODIGOPESSOA)->AsString());
    RepParam("RChaveLctoFis", cdsImposto->Fields(ixIMP_CHAVELCTOFIS)->AsString());
    RepParam("RAliqImposto", Valor(cdsImposto->Fields(ixIMP_ALIQIMPOSTO)->AsFloat()));
    RepParam("RCodigoCFOP", Nfissfuncoes_u::FormatarCFOP(cdsImposto->Fields(ixIMP_CODIGOCFOP)->AsInteger()));
    TRecTotal linha;
    SomarTotal(linha, cdsImposto);
    RepParam("RValorContabil", Valor(linha.ValorContabil));
    RepParam("RBaseImposto", Valor(linha.BaseImposto));
    RepParam("RValorImposto", Valor(linha.ValorImposto));
    // Other taxes: every line writes the two columns, as zero.
    RepParam("RIsentasImposto", Valor(isentasOutras ? linha.IsentasImposto : 0));
    RepParam("ROutrasImposto", Valor(isentasOutras ? linha.OutrasImposto : 0));
    PreencherDocumentoChave();
    RepPrintSection(kDocumento);
    SomarTotal(FTotalQuebra, cdsImposto);
    SomarTotal(FTotalPeriodo, cdsImposto);
  }
}

bool TotaisPorChave::LocalizarDocumento() {
  return cdsDocFiscal->FindKey({cdsImposto->Fields(ixIMP_ORIGEM)->AsString(),
                                cdsImposto->Fields(ixIMP_CODIGOESTAB)->AsInteger(),
                                cdsImposto->Fields(ixIMP_CHAVELCTOFIS)->AsFloat()});
}

void TotaisPorChave::ImprimirSubTotal() {
  if (FMultiplaSelecaoFilial || FQuebra == 2) ImprimirTotal(cdsTotal, FTotalNulo, LegendaSubTotal(), 1);
}

// The end counts as a change and is tested first, so no field is read past the last row.
bool TotaisPorChave::MudouMovimento() const {
  return cdsTotal->Eof() || cdsTotal->Fields(ixTOT_ORIGEM)->AsString() != FTipo;
}

void TotaisPorChave::ImprimirTotalQuebra() {
  // A change of movement closes the group even if the key stays the same: key 5 ending the entries
  // and key 5 opening the exits get separate totals. FOldValor still holds the group just printed.
  if ((MudouMovimento() || ValorQuebra() != FOldValor) && (FMultiplaSelecaoFilial || FQuebra == 1)) {
    ImprimirTotal(nullptr, FTotalQuebra, FDescrTotal, 0);
    ImprimirQuebraVazia();
    return;
  }
  if (QuebraVaziaAposGrupo()) ImprimirQuebraVazia();
}

void TotaisPorChave::FinalizarMovimento() {
  if (!MudouMovimento()) {
    MovimentoContinua();
    return;
  }
  if (QuebraVaziaAntesTotalPeriodo()) ImprimirQuebraVazia();
  ImprimirTotalPeriodo();
  if (cdsTotal->Eof() || FQuebraPorMovimento)
    RepEndOfPage(true);
  else
    ImprimirQuebraVazia();
  ImprimirCabecalhoMovimento();
  // Without this, a new movement starting with the previous one's last key would get no group line
  // and would add to the old group's total.
  FOldValor = "";
}

void TotaisPorChave::ImprimirTotalPeriodo() {
  const String legenda = "Total" +
                         (FQuebraPorMovimento ? String() : " de " + String(FTipo == "A" ? "Entradas" : "Saídas")) +
                         " do Período de " + Periodo();
  ImprimirTotal(nullptr, FTotalPeriodo, legenda, 0);
}

bool TotaisPorChave::ListaIsentasOutras() const { return FTipoImposto == 1 || FTipoImposto == 2 || FTipoImposto == 10; }

// With a cursor, the line shows the current row's amounts and registro is only a starting value,
// which is why those callers pass FTotalNulo. Without one, registro holds the accumulated amounts
// to print.
void TotaisPorChave::ImprimirTotal(TnClientDataSet* ds, const TRecTotal& registro, const String& legenda, int nivel) {
  TRecTotal t = registro;
  if (ds) {
    TRecTotal linha;
    SomarTotal(linha, ds);
    t.ValorContabil = linha.ValorContabil;
    t.BaseImposto = linha.BaseImposto;
    t.ValorImposto = linha.ValorImposto;
    if (ListaIsentasOutras()) {
      t.IsentasImposto = linha.IsentasImposto;
      t.OutrasImposto = linha.OutrasImposto;
    }
  }
  // Other taxes print the two columns as zero on every line, totals included, so that no total shows an amount
  // the lines above it do not.
  if (!ListaIsentasOutras()) t.IsentasImposto = t.OutrasImposto = 0;
  Rep()->LabelByName("etiTotal")->SetLeft(CalcularRecuo(nivel));
  RepParam("RTotal", legenda);
  EscreverTotal(t);
  RepPrintSection(kTotal);
}

void TotaisPorChave::EscreverTotal(const TRecTotal& t) {
  RepParam("RValorContabil", Valor(t.ValorContabil));
  RepParam("RBaseImposto", Valor(t.BaseImposto));
  RepParam("RValorImposto", Valor(t.ValorImposto));
  RepParam("RIsentasImposto", Valor(t.IsentasImposto));
  RepParam("ROutrasImposto", Valor(t.OutrasImposto));
}

void TotaisPorChave::ImprimirQuebraVazia() { LinhaQuebraVazia(*this, CalcularRecuo(0)); }

// Adds to what total already holds, so callers wanting a single row's amounts pass a fresh
// TRecTotal. Fields are found by name because it serves both cdsTotal and cdsImposto.
void TotaisPorChave::SomarTotal(TRecTotal& total, TnClientDataSet* ds) const {
  total.ValorContabil += ds->FieldByName("VALORCONTABIL")->AsFloat();
  total.BaseImposto += ds->FieldByName("BASEIMPOSTO")->AsFloat();
  total.ValorImposto += ds->FieldByName("VALORIMPOSTO")->AsFloat();
  total.IsentasImposto += ds->FieldByName("ISENTASIMPOSTO")->AsFloat();
  total.OutrasImposto += ds->FieldByName("OUTRASIMPOSTO")->AsFloat();
}

TRecFilial TotaisPorChave::BuscarFilial(const String& codigo) const { return LocalizarFilial(cdsFilial, codigo); }

}  // namespace totais
