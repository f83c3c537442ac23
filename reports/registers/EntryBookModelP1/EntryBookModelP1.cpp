// The entries register in the P1 layout: the run on the legal-book kit, the work tables of documents and value
// lines, the documents printed with ICMS and IPI side by side, the totals by value code and the summaries.
#include "reports/registers/EntryBookModelP1/EntryBookModelP1.h"

#include <algorithm>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/Nutilipi_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/DMReport.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/registers/common/EntriesShared.h"
#include "reports/registers/common/Resumos.h"
#include "reports/registers/ipi/nFisListarMovimentoIPI_U.h"

namespace EntryBookModelP1 {

namespace {

// Tax types as TIPOIMPOSTO carries them. kST has a second use: it is stored as the value code of
// an ICMS-ST line, which keeps it apart from codes 1, 2 and 3 in the totals.
constexpr int kICMS = 1, kIPI = 10, kST = 13;
// Operation codes of the ICMS-ST lines the book prints (the ST value lines come only from these).
constexpr int kOperacaoSTIni = 11402, kOperacaoSTFim = 11413;
// The order the value lines are built in; the documents are sorted afterwards, so "pOrdenar" changes nothing.
const char* const kIndiceLinhas = "DATALCTOFIS;NUMERONF;ESPECIENF;SERIENF;CODIGOCFOP;TIPOIMPOSTO;ALIQIMPOSTO";

// Runs as an argument of the base constructor, before any member of the report exists, so it must
// stay free of the object's state.
LegalBookPolicy Politica() {
  LegalBookPolicy p;
  p.BookType = 1;
  p.TermsPortrait = "TermsSubReportTextoP1";
  p.TermsPortraitGraphic = "TermsSubReportGraficoP1";
  p.NumbersInCountingPass = true;
  return p;
}

// Every parameter LimparLinha blanks. Report parameters keep their last value, so a column added
// to the document line must be listed here too, or one document's value would show on the next
// line.
const char* const kLinha[] = {"pDataEntrada",   "pNumeroNF",      "pEspecieNF",      "pSerieNF",
                              "pDataEmissao",   "pCodigoPessoa",  "pSiglaEstado",    "pValorContabil",
                              "pContaCtbLivro", "pCodigoCFOP",    "pImposto",        "pBaseCalculo",
                              "pAliquota",      "pValorImposto",  "pSemImposto",     "pValorSemImposto",
                              "pDetalhe",       "pSemImpostoIPI", "pBaseCalculoIPI", "pValorImpostoIPI"};

// "pTotal" is left out on purpose of use: the label is set once before the total lines, and has to
// outlive the clearing between value codes.
const char* const kValoresTotal[] = {"pTotalSemImposto", "pTotalSemImpostoIPI", "pTotalBsICMS",    "pTotalVlrICMS",
                                     "pTotalBsIPI",      "pTotalVlrIPI",        "pSemImpostoIPI",  "pSemImposto",
                                     "pBaseCalculo",     "pValorImposto",       "pBaseCalculoIPI", "pValorImpostoIPI"};

// Turns a value code into its printed form: 13 gives "ST", while 1, 2 and 3 print as they are.
String CodigoTexto(int codigo) { return codigo == kST ? "ST" : IntToStr(codigo); }

}  // namespace

// Decides whether a total is worth a line. Base and tax are added first and then rounded to cents,
// so 0.003 plus 0.001 counts as empty while 0.01 prints.
bool TotalTemValor(const TRecTotal& t) { return Nutil::RoundValor(t.BaseCalculo + t.ValorImposto, 2) != 0; }

// Adds all five amounts, unlike AcumularTotaisPeriodo, which carries base and tax alone. The
// product IPI totals depend on this, as they keep the tax amount in ValorContabil.
void SomarTotal(TRecTotal& into, const TRecTotal& from) {
  RegistersCommon::SomarCampos(into, from, &TRecTotal::Isentas, &TRecTotal::Outras, &TRecTotal::ValorContabil,
                               &TRecTotal::BaseCalculo, &TRecTotal::ValorImposto);
}

// Value code of a summary line: 1 when nothing is exempt or other, 2 for exempt alone, 3 for other
// alone, and blank when both occur, since no single code fits. Amounts are rounded first, so
// Isentas of 0.004 with Outras of 0 still gives 1.
String CodigoValor(const TRecTotal& t) {
  const bool isentas = Nutil::RoundValor(t.Isentas, 2) != 0, outras = Nutil::RoundValor(t.Outras, 2) != 0;
  if (!isentas && !outras) return "1";
  if (isentas && !outras) return "2";
  if (!isentas && outras) return "3";
  return "";
}

TEntryBookModelP1::TEntryBookModelP1(TnrwReport* rep) : TRegistroEntradas(rep, Politica()) {
  FTipoCabecalhoLCE = 3;
  // The kit calls back here for a page without movement. The lambda holds this, so it is valid
  // just as long as the report object lives.
  FKit.OnPaginaSemMovimento = [this](bool reservado) { ImprimirPeriodoSemMovimentacao(reservado); };
  FCabecalhos = {{1, 8, 8, {}}, {2, 11, 11, {"LinhaVTotal1"}}, {0, 15, 0, {}}, {4, 29, 15, {}}};
}

// --- Events ---

void TEntryBookModelP1::DoBeforeSection(TObject*, int Section) {
  // Section 1 alone advances the page number; the event also comes for other sections, and
  // numbering there would move the count in the middle of a page.
  if (Section != 1) return;
  FKit.NumerarPagina();
}

// --- Run ---

void TEntryBookModelP1::LerParametros() {
  TRegistroEntradas::LerParametros();
  // The rule between documents survives only in the Modelo1 layout, whatever the user's parameter
  // says. This must follow the base call, which reads the parameters.
  FEmitirLinhaHorizontal = FEmitirLinhaHorizontal && Modelo1();
  FEhTotalCFOP = FEhTotalEstado = false;
}

void TEntryBookModelP1::ImprimirInterno() {
  RepParam("pDetalhe", "");
  TRegistroEntradas::ImprimirInterno();
}

// A terms sub-report that cannot be made leaves the book without terms.
void TEntryBookModelP1::CriarTermo() {
  try {
    FKit.CriarTermo();
  } catch (const Exception& e) {
    // The message is shown and the run goes on. An error of another type than Exception is not
    // caught and ends the run.
    Rep()->MsgMensagem(0, e.Message());
  }
}

// The two summary flags choose the product IPI table in ImprimirLinhaResumo, so a period must
// start with both off.
void TEntryBookModelP1::IniciarPeriodo() { FControle = FEhTotalCFOP = FEhTotalEstado = false; }

// Prints one period from start to end. The order matters: the value lines feed the documents, the
// documents feed the page and period totals, and the product IPI tables filled with the lines are
// read by the state and CFOP summaries at the end.
void TEntryBookModelP1::ImprimirPeriodo() {
  // Settled before anything else, because it decides how IPI lines are built, printed and summed
  // for the whole period.
  FApurarDetalheProd = EhApuracaoIPIPorProduto();
  AbrirIPINaoCreditado();
  for (TRecTotal* t :
       {&FTotalPagICMSOp1, &FTotalPagICMSOp2, &FTotalPagICMSOp3, &FTotalPagIPIOp1, &FTotalPagIPIOp2, &FTotalPagIPIOp3,
        &FTotalPagSubs, &FTotalPeriodoICMSOp1, &FTotalPeriodoICMSOp2, &FTotalPeriodoICMSOp3, &FTotalPeriodoIPIOp1,
        &FTotalPeriodoIPIOp2, &FTotalPeriodoIPIOp3, &FTotalPeriodoSubs, &FTotalPeriodoICMS, &FTotalPeriodoIPI})
    *t = TRecTotal{};
  PreencherCabecalho();
  // The opening term is requested only while the kit's current book counter is still 0, so later
  // periods in the same run do not repeat it once the counter has moved.
  if (FKit.FLivAtual == 0) FKit.ImprimirTermo(1, 0, 0);

  // Lines without an operation code, and the ICMS-ST operations whose lines the book prints.
  FiltrarPeriodo(" ((CodigoOperacaoFis is null) or (CodigoOperacaoFis >= " +
                     Nutil::ValorParaFiltro(Variant(double(kOperacaoSTIni)), ftFloat) + " and CodigoOperacaoFis <= " +
                     Nutil::ValorParaFiltro(Variant(double(kOperacaoSTFim)), ftFloat) + "))",
                 kIndiceLinhas);
  // The test comes after the filter, so a period whose rows are all filtered out is also printed
  // as one without movement.
  if (cdsEntrada->IsEmpty()) {
    ImprimirPeriodoSemMovimentacao(false);
  } else {
    // Must come before MontarLinhas, which reads the product movement for the IPI deduction and
    // for the product lines.
    if (FApurarDetalheProd) GerarMovimentoIPI(false);
    MontarLinhas();
    ImprimirNotas();
    // Relies on ImprimirNotas having just added the last page to the period totals.
    ImprimirTotaisPeriodo();
    ImprimirResumoOperacoes();
    ImprimirAnexosRS();
    ImprimirResumoEstado();
    ImprimirResumoCFOP();
  }
  // Observations, and for GO the other operations, are printed for an empty period as well.
  ImprimirObservacao();
  if (SameText(Trim(DataSet()->FieldByName("SIGLAESTADO")->AsString()), "GO")) ImprimirOutrasOperacoesGO();
}

// Asks the IPI helper how the establishment settles IPI on the period's first day; type 1 means by
// product. Company, establishment and date have to be set before the question, and come from the
// main dataset's current row.
bool TEntryBookModelP1::EhApuracaoIPIPorProduto() {
  TnClientDataSet* main = DataSet();
  TnUtilIPI* ipi = Nutilipi_u::ControleIPI();
  ipi->SetCodigoEmpresa(main->FieldByName("CodigoEmpresa")->AsInteger());
  ipi->SetCodigoEstab(main->FieldByName("CodigoEstab")->AsInteger());
  ipi->SetDataOpcao(FKit.FPeriodoInicial);
  return ipi->GetTipoApuracao() == 1;
}

// Loads the ICMS rows whose OUTRAS amount is printed as IPI not credited. The index starts with
// entry key and CFOP, the pair RestringirNaoCreditado sets its range on, so these two must stay in
// front.
void TEntryBookModelP1::AbrirIPINaoCreditado() {
  AbrirNaoCreditado(
      "select L.CHAVELCTOFISENT, L.CODIGOCFOP, L.ALIQIMPOSTO, L.OUTRAS from LCTOFISENTCFOPDET L where "
      "L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS between :pDataIni "
      "and :pDataFim and L.TIPOIMPOSTO = 1 order by L.CHAVELCTOFISENT, L.CODIGOCFOP, L.ALIQIMPOSTO",
      "CHAVELCTOFISENT;CODIGOCFOP;ALIQIMPOSTO");
}

void TEntryBookModelP1::PreencherCabecalho() {
  const int tipoInscr = DataSet()->FieldByName("TipoInscr")->AsInteger();
  // Turns registration types 1 to 3 into positions 0 to 2; anything else falls back to 1. So 3
  // gives 2, and both 0 and 7 give 1.
  PreencherCabecalhoEstabelecimento(tipoInscr >= 1 && tipoInscr <= 3 ? tipoInscr - 1 : 1);
}

// With terms printed, the objects are kept until the second pass is done; without terms they can
// go at the end of the pass at hand.
bool TEntryBookModelP1::LiberarNoFimDaPassagem() const { return FKit.FSegundaPassagem || !FKit.FImprimirTermos; }

// The index holds positions in FNotas, so the two are emptied together; a leftover index would
// point at documents that are gone.
void TEntryBookModelP1::LiberarObjetosProprios(bool liberar) {
  if (!liberar) return;
  FNotas.clear();
  FIndiceNotas.clear();
}

// The P1 page of a period without movement (and the reserved back page): a diagonal of asterisks around the text.
void TEntryBookModelP1::ImprimirPeriodoSemMovimentacao(bool reservado) {
  RepParam("pDescricao", "");
  FTipoCabecalho = 1;
  // Upper half of the diagonal: each line starts six spaces further right, from 6 on the first
  // line to 90 on the fifteenth.
  for (int i = 1; i <= 15; ++i) {
    RepParam("pDescricao", String(static_cast<size_t>(6 * i), ' ') + "**");
    RepPrintSection(16);
  }
  // The text and the asterisks share this label through section 16. Its alignment and font are
  // therefore changed for the text line alone and put back before the lower half prints.
  TnpqLabel* label = Rep()->LabelByName("EtiSemMovimento");
  label->SetAlignment(taCenter);
  if (reservado) {
    label->Font().Size = 12;
    label->Font().Style = fsBold;
    RepParam("pDescricao", "           E M     B R A N C O             ");
  } else {
    RepParam("pDescricao", "P E R Í O D O    S E M    M O V I M E N T O");
  }
  // The length of the text sets where the lower half starts. A text of 40 characters gives l = 50,
  // so the first line below it has 4 × 51 = 204 spaces.
  const int l = Length(RepParam("pDescricao")) + 10;
  RepPrintSection(16);
  label->SetAlignment(taLeftJustify);
  label->Font().Size = 8;
  label->Font().Style = 0;
  for (int j = 1; j <= 18; ++j) {
    RepParam("pDescricao", String(static_cast<size_t>(4 * (j + l)), ' ') + "**");
    // The lower half prints only as far as the page has room, so the diagonal does not spill over
    // to a new page.
    if (Rep()->CanPrintSection(16)) RepPrintSection(16);
  }
  if (Modelo1() && Rep()->CanPrintSection(14)) RepPrintSection(14);
}

// Chooses the section numbers for the emitter list, which differ between the graphic and the text
// layout.
void TEntryBookModelP1::ImprimirListaEmitentes() {
  const SecoesLCE grafico{{26, 17, 26}, 18, 26, {26, 17, 26}}, texto{{18, 17}, 21, 17, {18, 17}};
  ImprimirEmitentes(Modelo1() ? grafico : texto);
}

void TEntryBookModelP1::ImprimirObservacao() {
  RegistersCommon::ImprimirObservacoes(*this, *FDMObs, *cdsPeriodo, Modelo1(), FEtqObs, [this] { FTipoCabecalho = 0; });
}

void TEntryBookModelP1::ImprimirOutrasOperacoesGO() {
  RegistersCommon::ImprimirOutrasOperacoesGO(*this, FKit, *cdsPeriodo, Modelo1() ? 27 : 23, Modelo1() ? 28 : 24,
                                             [this] { FTipoCabecalho = 4; });
}

// Entry lines of special fiscal operations in the period, by tax and operation, with state totals for ST.
void TEntryBookModelP1::ImprimirResumoOperacoes() {
  if (!FImprimirComplementar) return;
  OpcoesOperacoes o;
  o.Limpar = [this] { LimparLinha(); };
  // Called with the entries cursor on the row to print. The rate is set here because
  // PreencherDocumento leaves it out, and the line is cleared afterwards so nothing carries over
  // to the totals that follow.
  o.ImprimirLinha = [this] {
    PreencherDocumento();
    RepParam("pAliquota", FormatarValorPositivo(F.AliqImposto->AsFloat()));
    RepPrintSection(9);
    LimparLinha();
  };
  o.SecaoFecho = Modelo1() ? 25 : 17;
  ImprimirOperacoes(o);
}

// RS annexes XIV (other credits) and XV (other debits) of the period, by annex and the supplier's state.
void TEntryBookModelP1::ImprimirAnexosRS() {
  if (!FImprimirComplementar) return;
  RegistersCommon::OpcoesAnexosRS o;
  o.Modelo1 = Modelo1();
  o.SecaoFecho = 25;
  o.QuebraModelo1 = true;
  o.LinhasAposXIV = 2;
  RegistersCommon::ImprimirAnexosRS(*this, FKit, FKit.FPeriodoInicial, FKit.FPeriodoFinal, o,
                                    [this] { LimparLinha(); });
}

// A register line from the entries cursor's current row (the operations summary).
void TEntryBookModelP1::PreencherDocumento() {
  PreencherIdentificacao(F.DataLctoFis->AsDateTime(), Xorbfuncoes_u::FmtNumero(F.NumeroNF->AsString(), 9),
                         F.EspecieNF->AsString(), F.SerieNF->AsString(), F.SubSerieNF->AsString(),
                         F.DataEmissao->AsString(), F.CodigoPessoa->AsString(), F.SiglaEstado->AsString());
  // One row holds one tax, so one side of the line is filled and the other blanked: type 10 goes
  // to the IPI columns, types 1 and 13 to the ICMS columns.
  const bool ipi = F.TipoImposto->AsInteger() == kIPI;
  const String base = FormatarValor(F.BaseImposto->AsFloat(), true),
               valor = FormatarValor(F.ValorImposto->AsFloat(), true);
  RepParam("pBaseCalculoIPI", ipi ? base : "");
  RepParam("pValorImpostoIPI", ipi ? valor : "");
  RepParam("pBaseCalculo", ipi ? "" : base);
  RepParam("pValorImposto", ipi ? "" : valor);
}

// --- Work tables and value lines ---

void TEntryBookModelP1::MontarLinhas() {
  // Walks the filtered entries once and turns them into documents with an ICMS and an IPI list of
  // value lines. Along the way it fills the product IPI totals by state and CFOP, which is why
  // those tables are emptied here too.
  FNotas.clear();
  FIndiceNotas.clear();
  FTotalEstadoIPI.clear();
  FTotalCFOPIPI.clear();
  RegistersCommon::AgruparLinhasST(*cdsEntrada);
  FOldCfop.clear();
  FOldChaveLcto.clear();
  FOldCodigoTrib = 0;
  FValorDeducaoIPI = 0;
  FID = 1;
  for (cdsEntrada->First(); !cdsEntrada->Eof(); cdsEntrada->Next()) {
    const double chave = F.ChaveLcto->AsFloat();
    const int cfop = F.CodigoCFOP->AsInteger();
    const int tipo = F.TipoImposto->AsInteger();
    // Has to be known before any line of this row is built: both ListarIPIProduto and the code 3
    // line below subtract it.
    FValorDeducaoIPI = CalcularDeducaoIPI(chave, cfop);
    // The reference points into FNotas and lasts only until the next document is added, so it must
    // not be kept beyond this row.
    Documento& doc = AdicionarNota();
    const String chaveCfop = F.ChaveLcto->AsString() + F.CodigoCFOP->AsString();
    const String chaveTipo = chaveCfop + F.TipoImposto->AsString();
    if (FOldChaveLcto != chaveCfop) {
      FOldCodigoTrib = 0;
      FOldCfop.clear();
    }
    const double base = F.BaseImposto->AsFloat(), valor = F.ValorImposto->AsFloat(), aliq = F.AliqImposto->AsFloat(),
                 isentas = F.IsentasImposto->AsFloat(), outras = F.OutrasImposto->AsFloat();
    if (tipo == kST) {
      // ICMS-ST rows without an operation code pass the period filter, but count as operation 0
      // here and give no value line. Their document is still created.
      const int op = F.CodigoOperacaoFis->IsNull() ? 0 : F.CodigoOperacaoFis->AsInteger();
      if (op > 11401 && op <= 11413) AdicionarLinhaValor(doc, kST, 1, base, aliq, valor);
    } else {
      // An entry can have several IPI rows for one CFOP, one per rate. The products are listed on
      // the first of them only, as a second listing would double their lines and totals.
      if (FApurarDetalheProd && tipo == kIPI && FOldChaveLcto != chaveTipo)
        ListarIPIProduto(doc, chave, cfop, F.SiglaEstado->AsString());
      // One row can give up to three lines: 1 taxed, 2 exempt, 3 other. With base 1000, rate 18,
      // tax 180, no exempt amount, other 50 and a deduction of 20, the result is a code 1 line of
      // 1000 and a code 3 line of 30.
      if (base != 0 || valor != 0) AdicionarLinhaValor(doc, tipo, 1, base, aliq, valor);
      if (isentas != 0) AdicionarLinhaValor(doc, tipo, 2, isentas, 0, 0);
      if (outras != 0) AdicionarLinhaValor(doc, tipo, 3, outras - FValorDeducaoIPI, 0, 0);
    }
    // Remembers entry, CFOP and tax together, which is what the product listing compares on the
    // next row.
    FOldChaveLcto = chaveTipo;
  }
  // Documents in order of date, emitter, number, species and series.
  std::stable_sort(FNotas.begin(), FNotas.end(), [](const Documento& a, const Documento& b) {
    return std::tie(a.DataLctoFis.Value, a.CodigoPessoa, a.NumeroNF, a.EspecieNF, a.SerieNF) <
           std::tie(b.DataLctoFis.Value, b.CodigoPessoa, b.NumeroNF, b.EspecieNF, b.SerieNF);
  });
  // Sorting has moved the documents, so the stored positions no longer match and must not be used
  // for lookups.
  FIndiceNotas.clear();
}

// Finds or creates the document of the cursor's row, identified by emitter, number, species and
// series. Header data come from the first row met; later rows add at most to the accounting value.
Documento& TEntryBookModelP1::AdicionarNota() {
  const auto chave = std::make_tuple(F.CodigoPessoa->AsInteger(), F.NumeroNF->AsInteger(), F.EspecieNF->AsString(),
                                     F.SerieNF->AsString());
  auto it = FIndiceNotas.find(chave);
  if (it != FIndiceNotas.end()) {
    Documento& doc = FNotas[it->second];
    // The accounting value comes with the rows of every tax, so only ICMS rows add to it. A
    // document with ICMS rows of 600 and 400 totals 1000, and an IPI row after them changes
    // nothing.
    if (F.TipoImposto->AsInteger() == kICMS) doc.ValorContabilCFOP += F.ValorContabilCFOP->AsFloat();
    return doc;
  }
  Documento d;
  d.CodigoPessoa = F.CodigoPessoa->AsInteger();
  d.NumeroNF = F.NumeroNF->AsInteger();
  d.EspecieNF = F.EspecieNF->AsString();
  d.SerieNF = F.SerieNF->AsString();
  d.SubSerieNF = F.SubSerieNF->AsString();
  d.SiglaEstado = F.SiglaEstado->AsString();
  d.ContaCtbLivro = F.ContaCtbLivro->AsString();
  d.ComplHist = F.ComplHist->AsString();
  d.ChaveLcto = F.ChaveLcto->AsString();
  d.DataLctoFis = F.DataLctoFis->AsDateTime();
  d.DataEmissao = F.DataEmissao->AsDateTime();
  d.ValorContabilCFOP = F.ValorContabilCFOP->AsFloat();
  // The emitter's details are copied only when they are to be listed; PreencherEmitente runs under
  // the same switch.
  if (FListarEmitente) {
    d.NomePessoa = F.NomePessoa->AsString();
    d.TipoInscr = F.TipoInscr->AsString();
    d.InscrFederal = F.InscrFederal->AsString();
    d.InscrEstad = F.InscrEstad->AsString();
    d.SiglaEstadoPessoa = F.SiglaEstadoPessoa->AsString();
  }
  FNotas.push_back(std::move(d));
  FIndiceNotas.emplace(chave, FNotas.size() - 1);
  // Makes the first ICMS line of the new document show its CFOP even when the previous document
  // ended on the same one.
  FOldCfop.clear();
  return FNotas.back();
}

// Appends a value line to the ICMS or the IPI side. When IPI is settled by product, IPI rows add
// nothing here, as ListarIPIProduto supplies that side; other tax types are dropped too.
void TEntryBookModelP1::AdicionarLinhaValor(Documento& doc, int tipo, int codigo, double base, double aliquota,
                                            double imposto) {
  const String cfop = F.CodigoCFOP->AsString();
  // The CFOP is written on the first ICMS line of a group and left blank on the rest: a code 1
  // line shows 1102, and the code 3 line after it shows nothing. ImprimirNotas reads a blank as
  // "same CFOP as above".
  const bool mostrarCfop = FOldCfop != cfop && codigo != FOldCodigoTrib;
  FOldCodigoTrib = codigo;
  LinhaValor l;
  l.Id = FID;
  l.Codigo = tipo == kST ? kST : codigo;
  l.Base = base;
  l.ValorImposto = imposto;
  if (mostrarCfop) l.CodigoCFOP = cfop;
  if (tipo == kICMS || tipo == kST) {
    if (mostrarCfop) FOldCfop = cfop;
    l.Aliquota = aliquota;
    doc.ICMS.push_back(l);
    ++FID;
  } else if (tipo == kIPI && !FApurarDetalheProd) {
    doc.IPI.push_back(l);
    ++FID;
  }
}

// Sums the IPI and the retained tax of all products of one entry and CFOP; two products with 10 +
// 2 and 5 + 0 give 17. The result is 0 when IPI is not settled by product, so callers can subtract
// it without a test.
double TEntryBookModelP1::CalcularDeducaoIPI(double chave, int cfop) {
  if (!FApurarDetalheProd || !cdsMovimentoIPI) return 0;
  double soma = 0;
  cdsMovimentoIPI->SetRange({chave, cfop}, {chave, cfop});
  try {
    TField* v = cdsMovimentoIPI->FieldByName("VALORIMPOSTO");
    TField* st = cdsMovimentoIPI->FieldByName("VALORSUBTRIBUT");
    for (cdsMovimentoIPI->First(); !cdsMovimentoIPI->Eof(); cdsMovimentoIPI->Next())
      soma += v->AsFloat() + st->AsFloat();
  } catch (...) {
    // The range is lifted on the error path as well, or later reads of the movement would see just
    // this entry's products.
    cdsMovimentoIPI->CancelRange();
    throw;
  }
  cdsMovimentoIPI->CancelRange();
  return soma;
}

// Builds the IPI lines of one entry and CFOP from its products, and adds the same amounts to the
// state and CFOP totals used by the summaries. It needs FValorDeducaoIPI already worked out for
// the current row.
void TEntryBookModelP1::ListarIPIProduto(Documento& doc, double chave, int cfop, const String& uf) {
  if (!cdsMovimentoIPI) return;
  TnClientDataSet* m = cdsMovimentoIPI;
  m->SetRange({chave, cfop}, {chave, cfop});
  try {
    TField* apura = m->FieldByName("APURAIPI");
    TField* base = m->FieldByName("BASEIMPOSTO");
    TField* valor = m->FieldByName("VALORIMPOSTO");
    TField* isentas = m->FieldByName("ISENTASIMPOSTO");
    TField* outras = m->FieldByName("OUTRASIMPOSTO");
    TField* baseST = m->FieldByName("BASECALCULOSUBTRIBUT");
    TField* valorST = m->FieldByName("VALORSUBTRIBUT");
    const String cfopTexto = IntToStr(cfop);
    bool primeiraLinha = true;
    for (m->First(); !m->Eof(); m->Next()) {
      const bool apuraIPI = apura->AsInteger() == 1;
      auto linha = [&](int codigo, double b, double v) {
        LinhaValor l;
        l.Id = FID++;
        l.Codigo = codigo;
        l.Base = b;
        l.ValorImposto = v;
        // Product lines carry their CFOP every time, unlike ICMS lines, because ImprimirNotas
        // matches them to the ICMS side by this text.
        l.CodigoCFOP = cfopTexto;
        if (primeiraLinha) {
          // The retained amounts go on one line only: the printing adds them up line by line.
          l.BaseST = baseST->AsFloat();
          l.ValorST = valorST->AsFloat();
          if (!apuraIPI) l.ValorIPI = valor->AsFloat();
          primeiraLinha = false;
        }
        doc.IPI.push_back(l);
      };
      TRecTotal t;
      if (apuraIPI) {
        // A settled product gives a line for each kind of amount it has, so one product can take
        // three lines, and one without amounts takes none.
        if (base->AsFloat() + valor->AsFloat() != 0) linha(1, base->AsFloat(), valor->AsFloat());
        if (isentas->AsFloat() != 0) linha(2, isentas->AsFloat(), 0);
        if (outras->AsFloat() != 0) linha(3, outras->AsFloat(), 0);
        t.BaseCalculo = base->AsFloat();
        t.ValorContabil = valor->AsFloat();
        t.Isentas = isentas->AsFloat();
        t.Outras = outras->AsFloat();
      } else {
        // A product outside the settlement takes its amount from the entry row, not from the
        // product: an accounting value of 500 with a deduction of 30 gives a code 3 line of 470.
        linha(3, F.ValorContabil->AsFloat() - FValorDeducaoIPI, 0);
        t.BaseCalculo = F.BaseImposto->AsFloat();
        t.Outras = F.ValorContabil->AsFloat() - FValorDeducaoIPI;
      }
      // Both tables get the same record. Their keys must match what the summaries look up later:
      // the state code as text and the CFOP as a plain number without formatting.
      SomarTotal(FTotalEstadoIPI[uf], t);
      SomarTotal(FTotalCFOPIPI[cfopTexto], t);
    }
  } catch (...) {
    m->CancelRange();
    throw;
  }
  m->CancelRange();
}

// --- Document lines ---

void TEntryBookModelP1::LimparLinha() {
  for (const char* nome : kLinha) RepParam(nome, "");
}

// Narrows the not-credited rows to one entry and CFOP. The range stays in force for
// ImprimirIPINaoCreditado, until the next call or until ImprimirNotas lifts it at the end.
void TEntryBookModelP1::RestringirNaoCreditado(const Documento& doc, int cfop) {
  if (!cdsCFOPICMSSP) return;
  const Variant chave(StrToFloatDef(doc.ChaveLcto, 0));
  cdsCFOPICMSSP->SetRange({chave, cfop}, {chave, cfop});
}

// Prints one detail line for each row in the range RestringirNaoCreditado last set, so it speaks
// for the last CFOP the ICMS side reached.
void TEntryBookModelP1::ImprimirIPINaoCreditado() {
  LimparLinha();
  if (!cdsCFOPICMSSP) return;
  for (cdsCFOPICMSSP->First(); !cdsCFOPICMSSP->Eof(); cdsCFOPICMSSP->Next()) {
    RepParam("pDetalhe", "IPI não Creditado: " + FormatarValor(FOutrasNaoCreditado->AsFloat(), false));
    RepPrintSection(10);
  }
}

// Prints the retained ST amounts on one line and the IPI on another, leaving out whatever is zero.
// The sums were gathered by the IPI side of the document just printed.
void TEntryBookModelP1::ImprimirRetidos() {
  String st;
  if (FBaseCalculoST != 0) st = "BC. ST. Ret: " + FormatarValor(FBaseCalculoST, false) + "  ";
  if (FValorST != 0) st += "ICMS ST. Ret: " + FormatarValor(FValorST, false);
  if (FBaseCalculoST != 0 || FValorST != 0) {
    RepParam("pDetalhe", st);
    RepPrintSection(10);
  }
  if (FVAlorIPI != 0) {
    RepParam("pDetalhe", "IPI: " + FormatarValor(FVAlorIPI, false));
    RepPrintSection(10);
  }
  // Reset per document: the IPI side only ever adds to these, so without this the next document
  // would include the amounts of this one.
  FBaseCalculoST = FValorST = FVAlorIPI = 0;
  RepParam("pDetalhe", "");
}

void TEntryBookModelP1::PreencherEmitente(const Documento& doc, int linha) {
  if (linha == 1) RepParam("pDetalhe", doc.NomePessoa);
  if (linha == 2)
    RepParam("pDetalhe",
             RegistersCommon::TextoInscricaoEmitente(Modelo1(), StrToIntDef(Trim(doc.TipoInscr), 0), doc.InscrFederal,
                                                     doc.InscrEstad, doc.SiglaEstadoPessoa));
}

void TEntryBookModelP1::ImprimirComplHist(const Documento& doc) {
  const String hist = Trim(doc.ComplHist);
  if (!hist.empty()) {
    TStringList linhas;
    linhas.SetText(hist);
    // Wraps the history to the label's width when there is one; otherwise the text keeps just its
    // own line breaks.
    if (FEtqTemp) Rep()->WrapText(&linhas, FEtqTemp, true, true);
    for (int i = 0; i < linhas.Count(); ++i) {
      LimparLinha();
      RepParam("pDetalhe", linhas[i]);
      RepPrintSection(10);
    }
  }
  // Comes after the history, so the retained amounts close the document's block.
  if (FApurarDetalheProd) ImprimirRetidos();
}

// Prints each document with its ICMS and IPI lists side by side, i walking the first and j the
// second, and adds each printed line to the page totals. A page is closed between documents, once
// the next one would not fit.
void TEntryBookModelP1::ImprimirNotas() {
  FTotalPagSubs = TRecTotal{};
  const bool modelo2 = FKit.FModeloImpressao == 2;
  for (const Documento& doc : FNotas) {
    LimparLinha();
    PreencherIdentificacao(doc.DataLctoFis, Xorbfuncoes_u::FmtNumero(IntToStr(doc.NumeroNF), 9), doc.EspecieNF,
                           doc.SerieNF, doc.SubSerieNF, DateToStr(doc.DataEmissao), IntToStr(doc.CodigoPessoa),
                           doc.SiglaEstado);
    RepParam("pValorContabil", FormatarValor(doc.ValorContabilCFOP, false));
    RepParam("pContaCtbLivro", doc.ContaCtbLivro);

    const std::vector<LinhaValor>& icms = doc.ICMS;
    const std::vector<LinhaValor>& ipi = doc.IPI;
    // The block is as tall as the longer list: 3 ICMS lines and 5 IPI lines give n = 5, so room
    // for 9 lines is asked for, plus the closing sections.
    const int n = static_cast<int>(std::max(icms.size(), ipi.size()));
    // True for a document with ICMS lines and no IPI at all; its IPI columns then show code 3 with
    // zero amounts instead of blanks.
    const bool preencherIPI = !icms.empty() && ipi.empty();
    const bool cabe =
        modelo2 ? Rep()->CanPrintSection({{9, n + 4}, {17, 3}}) : Rep()->CanPrintSection({{9, n + 4}, {15, 5}});
    if (!cabe) {
      // The page totals go into the period first, because ImprimirTotalPagina sets them back to
      // zero.
      AcumularTotaisPeriodo();
      ImprimirTotalPagina();
    }

    size_t i = 0, j = 0;
    int linha = 0, cfopAtual = 0;
    // Fills the IPI columns and books the line in the page total of its code. Each line must pass
    // through here once, or the totals would no longer agree with the print.
    auto ladoIPI = [&](const LinhaValor& l) {
      RepParam("pSemImpostoIPI", CodigoTexto(l.Codigo));
      RepParam("pBaseCalculoIPI", FormatarValor(l.Base, true));
      RepParam("pValorImpostoIPI", FormatarValorPositivo(l.ValorImposto));
      TRecTotal* t = l.Codigo == 1   ? &FTotalPagIPIOp1
                     : l.Codigo == 2 ? &FTotalPagIPIOp2
                     : l.Codigo == 3 ? &FTotalPagIPIOp3
                                     : nullptr;
      if (t) {
        t->BaseCalculo += l.Base;
        t->ValorImposto += l.ValorImposto;
      }
      if (FApurarDetalheProd) {
        FBaseCalculoST += l.BaseST;
        FValorST += l.ValorST;
        FVAlorIPI += l.ValorIPI;
      }
    };
    // Product IPI lines of the previous CFOP still waiting when the ICMS side has moved on print alone.
    auto pendente = [&]() {
      if (j >= ipi.size() || i >= icms.size()) return false;
      const int cfopICMS = StrToIntDef(icms[i].CodigoCFOP, 0);
      if (ipi[j].CodigoCFOP != IntToStr(cfopAtual) || cfopICMS == 0 || cfopICMS == cfopAtual) return false;
      LimparLinha();
      ladoIPI(ipi[j]);
      RepPrintSection(10);
      ++j;
      return true;
    };
    // Each turn uses up an ICMS line, or an IPI line once the ICMS side is done, so the loop comes
    // to an end even when the CFOPs of the two sides do not match.
    while (i < icms.size() || j < ipi.size()) {
      if (FApurarDetalheProd)
        while (pendente()) {
        }
      for (const char* nome : {"pSemImposto", "pSemImpostoIPI", "pBaseCalculoIPI", "pValorImpostoIPI", "pBaseCalculo",
                               "pValorImposto", "pAliquota"})
        RepParam(nome, "");
      bool fimGrupo = false;
      const bool tomouICMS = i < icms.size();
      if (tomouICMS) {
        const LinhaValor& l = icms[i];
        const int c = StrToIntDef(l.CodigoCFOP, 0);
        // A blank CFOP reads as 0 and leaves the current one in place, since the line belongs to
        // the same group.
        if (c != 0) {
          cfopAtual = c;
          RestringirNaoCreditado(doc, c);
        }
        RepParam("pSemImposto", CodigoTexto(l.Codigo));
        RepParam("pBaseCalculo", FormatarValor(l.Base, true));
        RepParam("pAliquota", FormatarValorPositivo(l.Aliquota));
        RepParam("pValorImposto", FormatarValorPositivo(l.ValorImposto));
        RepParam("pCodigoCFOP", l.CodigoCFOP);
        TRecTotal* t = l.Codigo == 1   ? &FTotalPagICMSOp1
                       : l.Codigo == 2 ? &FTotalPagICMSOp2
                       : l.Codigo == 3 ? &FTotalPagICMSOp3
                                       : &FTotalPagSubs;
        t->BaseCalculo += l.Base;
        t->ValorImposto += l.ValorImposto;
        ++i;
        const int proxima = i < icms.size() ? StrToIntDef(icms[i].CodigoCFOP, 0) : 0;
        // Looks one line ahead for the end of the CFOP group. For 1102, blank, 1403, the first
        // line is followed by 0 and does not end it; the second is followed by 1403 and does.
        fimGrupo = i >= icms.size() || (proxima != 0 && proxima != cfopAtual);
      }
      if (j < ipi.size()) {
        const LinhaValor& l = ipi[j];
        if (!FApurarDetalheProd) {
          ladoIPI(l);
          // The ICMS side has priority on the CFOP column; the IPI line fills it only when it is
          // still empty.
          if (RepParam("pCodigoCFOP").empty()) RepParam("pCodigoCFOP", l.CodigoCFOP);
          ++j;
        } else if (l.CodigoCFOP == IntToStr(cfopAtual)) {
          ladoIPI(l);
          ++j;
        } else if (!tomouICMS) {
          // A line of a CFOP the ICMS side has left (or never had) prints alone rather than vanish.
          ladoIPI(l);
          if (RepParam("pCodigoCFOP").empty()) RepParam("pCodigoCFOP", l.CodigoCFOP);
          ++j;
        }
      } else if (preencherIPI) {
        RepParam("pSemImpostoIPI", "3");
        RepParam("pBaseCalculoIPI", "0,00");
        RepParam("pValorImpostoIPI", "0,00");
      }
      if (FListarEmitente) {
        if (linha <= 2)
          PreencherEmitente(doc, linha);
        else
          RepParam("pDetalhe", "");
      }
      // The first line of a document uses section 9 and the following ones section 10.
      RepPrintSection(linha == 0 ? 9 : 10);
      if (fimGrupo && linha > 2) ImprimirIPINaoCreditado();
      ++linha;
      LimparLinha();
    }
    if (FListarEmitente && linha < 3) {
      for (; linha < 3; ++linha) {
        LimparLinha();
        PreencherEmitente(doc, linha);
        RepPrintSection(10);
      }
      ImprimirIPINaoCreditado();
    }
    ImprimirComplHist(doc);
    if (FEmitirLinhaHorizontal) RepPrintSection(15);
  }
  // Lifts the range left by the last document, so the next reader sees all rows again.
  if (cdsCFOPICMSSP) cdsCFOPICMSSP->CancelRange();
  // Adds the last page, which no page break has closed.
  AcumularTotaisPeriodo();
}

// --- Totals ---

void TEntryBookModelP1::AcumularTotaisPeriodo() {
  // Carries base and tax from the page to the period. The page totals are not cleared here, so
  // this must run once per page; a second call would count the page twice.
  const std::pair<TRecTotal*, TRecTotal*> pares[] = {
      {&FTotalPagICMSOp1, &FTotalPeriodoICMSOp1}, {&FTotalPagICMSOp2, &FTotalPeriodoICMSOp2},
      {&FTotalPagICMSOp3, &FTotalPeriodoICMSOp3}, {&FTotalPagSubs, &FTotalPeriodoSubs},
      {&FTotalPagIPIOp1, &FTotalPeriodoIPIOp1},   {&FTotalPagIPIOp2, &FTotalPeriodoIPIOp2},
      {&FTotalPagIPIOp3, &FTotalPeriodoIPIOp3}};
  for (const auto& [pagina, periodo] : pares) {
    periodo->BaseCalculo += pagina->BaseCalculo;
    periodo->ValorImposto += pagina->ValorImposto;
  }
}

void TEntryBookModelP1::ImprimirTotalPagina() {
  RepParam("pTotal", "Total da Página");
  ImprimirTotais(FTotalPagICMSOp1, FTotalPagICMSOp2, FTotalPagICMSOp3, FTotalPagIPIOp1, FTotalPagIPIOp2,
                 FTotalPagIPIOp3, FTotalPagSubs);
  RepEndOfPage(true);
  // Cleared after printing, so the new page starts from zero. The period totals must have taken
  // these amounts by then.
  for (TRecTotal* t : {&FTotalPagICMSOp1, &FTotalPagICMSOp2, &FTotalPagICMSOp3, &FTotalPagIPIOp1, &FTotalPagIPIOp2,
                       &FTotalPagIPIOp3, &FTotalPagSubs})
    *t = TRecTotal{};
  if (!Rep()->CanPrintSection(19)) RepEndOfPage(true);
}

// Prints the total of the last page and then that of the period. The page totals are left as they
// are, and the next period sets them to zero.
void TEntryBookModelP1::ImprimirTotaisPeriodo() {
  RepParam("pTotal", "Total da Página");
  ImprimirTotais(FTotalPagICMSOp1, FTotalPagICMSOp2, FTotalPagICMSOp3, FTotalPagIPIOp1, FTotalPagIPIOp2,
                 FTotalPagIPIOp3, FTotalPagSubs);
  RepParam("pTotal", "Total do Período");
  ImprimirTotais(FTotalPeriodoICMSOp1, FTotalPeriodoICMSOp2, FTotalPeriodoICMSOp3, FTotalPeriodoIPIOp1,
                 FTotalPeriodoIPIOp2, FTotalPeriodoIPIOp3, FTotalPeriodoSubs);
}

void TEntryBookModelP1::LimparValoresTotal() {
  for (const char* nome : kValoresTotal) RepParam(nome, "");
}

void TEntryBookModelP1::ImprimirTotais(const TRecTotal& icms1, const TRecTotal& icms2, const TRecTotal& icms3,
                                       const TRecTotal& ipi1, const TRecTotal& ipi2, const TRecTotal& ipi3,
                                       const TRecTotal& st) {
  bool impresso = false;
  // Prints one line per value code with ICMS and IPI beside each other, and leaves it out when
  // both are empty. Codes 2 and 3 show no tax column, as exempt and other amounts have none.
  auto codigo = [&](const String& cod, const TRecTotal& icms, const TRecTotal& ipi, bool comImposto) {
    LimparValoresTotal();
    const bool temICMS = TotalTemValor(icms), temIPI = TotalTemValor(ipi);
    if (temICMS) {
      RepParam("pTotalBsICMS", FormatarValor(icms.BaseCalculo, true));
      if (comImposto) RepParam("pTotalVlrICMS", FormatarValor(icms.ValorImposto, true));
      RepParam("pTotalSemImposto", cod);
    }
    if (temIPI) {
      RepParam("pTotalBsIPI", FormatarValor(ipi.BaseCalculo, true));
      if (comImposto) RepParam("pTotalVlrIPI", FormatarValor(ipi.ValorImposto, false));
      RepParam("pTotalSemImpostoIPI", cod);
    }
    if (temICMS || temIPI) {
      RepPrintSection(20);
      // The label belongs to the first line that really prints. If code 1 is empty and code 2 has
      // 50, "Total da Página" stands beside code 2.
      RepParam("pTotal", "");
      impresso = true;
    }
    LimparValoresTotal();
  };
  codigo("1", icms1, ipi1, true);
  codigo("2", icms2, ipi2, false);
  codigo("3", icms3, ipi3, false);
  // ST has a line of its own in the ICMS columns, because it has no IPI counterpart.
  if (TotalTemValor(st)) {
    LimparValoresTotal();
    RepParam("pTotalBsICMS", FormatarValor(st.BaseCalculo, true));
    RepParam("pTotalVlrICMS", FormatarValor(st.ValorImposto, true));
    RepParam("pTotalSemImposto", "ST");
    RepPrintSection(20);
    RepParam("pTotal", "");
    LimparValoresTotal();
    impresso = true;
  }
  // The closing section is skipped when no total was printed, and on continuous paper.
  if (impresso && !Rep()->CSLContinuo()) RepPrintSection(Modelo1() ? 25 : 17);
}

// --- Summaries ---

void TEntryBookModelP1::FecharResumo() { RepPrintSection(Modelo1() ? 25 : 17); }

// Prints one summary line, its shape chosen by the tax name: ICMS, IPI, or anything else as ST.
// For ICMS with IPI settled by product, the IPI found for chaveProduto, or the one handed in by
// the caller, is shown on the same line.
void TEntryBookModelP1::ImprimirLinhaResumo(const String& chave, const String& descricao, const String& imposto,
                                            const TRecTotal& total, const String& chaveProduto,
                                            const TRecTotal* ipiProduto) {
  // Also a result for the caller: ImprimirResumoCFOP reads the product IPI from here after the
  // ICMS line. The reset keeps a key without products from reusing the previous amounts.
  FRecTotalIPI = TRecTotal{};
  if (FTemIPI) RepParam("pImposto", imposto);
  const String codigo = CodigoValor(total);
  if (imposto == "ICMS") {
    FOldCodigo = chave;
    RepParam("pCod", chave);
    RepParam("pCodigo", codigo);
    RepParam("pCodigoIPI", "");
    PreencherValores({{"pTotalVlrContabil", total.ValorContabil},
                      {"pTotalBsCalculo", total.BaseCalculo},
                      {"pTotalVlrImposto", total.ValorImposto},
                      {"pIsentasICMS", total.Isentas},
                      {"pOutrasICMS", total.Outras}},
                     true);
    if (FApurarDetalheProd && (FEhTotalCFOP || FEhTotalEstado)) {
      const auto& tabela = FEhTotalCFOP ? FTotalCFOPIPI : FTotalEstadoIPI;
      auto it = tabela.find(chaveProduto);
      // Subtotals pass their own sum, because they have no key in the tables; a key that is not
      // found prints zeros.
      if (ipiProduto)
        FRecTotalIPI = *ipiProduto;
      else if (it != tabela.end())
        FRecTotalIPI = it->second;
      // The product IPI amount stands in the ValorContabil slot.
      PreencherValores({{"pTotalBsCalculoIPI", FRecTotalIPI.BaseCalculo},
                        {"pTotalVlrImpostoIPI", FRecTotalIPI.ValorContabil},
                        {"pIsentasIPI", FRecTotalIPI.Isentas},
                        {"pOutrasIPI", FRecTotalIPI.Outras}},
                       true);
      // Outside SP the ICMS "other" column shows the product IPI's other amount, replacing the
      // value set above. This has to stay after PreencherValores.
      if (!SameText(Trim(DataSet()->FieldByName("SIGLAESTADO")->AsString()), "SP"))
        RepParam("pOutrasICMS", FormatarValor(FRecTotalIPI.Outras, true));
    }
    RepParam("pDescricao", descricao);
    RepPrintSection(12);
  } else if (imposto == "IPI") {
    RepParam("pCodigoIPI", codigo);
    RepParam("pCodigo", "");
    for (const char* nome : {"pTotalBsCalculo", "pTotalVlrContabil", "pTotalVlrImposto", "pCod"}) RepParam(nome, " ");
    PreencherValores({{"pIsentasIPI", total.Isentas},
                      {"pOutrasIPI", total.Outras},
                      {"pTotalBsCalculoIPI", total.BaseCalculo},
                      {"pTotalVlrImpostoIPI", total.ValorImposto}},
                     true);
    RepParam("pDescricao", descricao);
    RepParam("pIsentasICMS", "");
    RepParam("pOutrasICMS", "");
    RepPrintSection(12);
  } else {
    for (const char* nome : {"pCod", "pCodigoIPI", "pTotalVlrContabil", "pTotalBsCalculoIPI", "pTotalVlrImpostoIPI",
                             "pIsentasICMS", "pOutrasICMS", "pIsentasIPI", "pOutrasIPI"})
      RepParam(nome, "");
    RepParam("pCodigo", codigo);
    RepParam("pTotalBsCalculo", FormatarValor(total.BaseCalculo, true));
    RepParam("pTotalVlrImposto", FormatarValor(total.ValorImposto, true));
    RepParam("pDescricao", "Valores da ST");
    RepPrintSection(12);
  }
  // When the next summary line would not fit, Modelo1 closes the frame at the foot of the page,
  // except on continuous paper.
  if (Modelo1() && !Rep()->CanPrintSection(22) && !Rep()->CSLContinuo()) RepPrintSection(25);
  RepParam("pCodigo", "");
  for (const char* nome : {"pTotalBsCalculo", "pTotalVlrContabil", "pTotalVlrImposto", "pTotalBsCalculoIPI",
                           "pTotalVlrImpostoIPI", "pIsentasIPI", "pOutrasIPI"})
    RepParam(nome, " ");
}

// Prints a subtotal or total block of up to three lines: ICMS, IPI and ST. The ICMS total decides:
// if it is empty, the whole block is left out and the result is false.
bool TEntryBookModelP1::ImprimirImpostosResumo(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st,
                                               const String& descricao, bool separador) {
  FControle = true;
  if (!TotalTemValor(icms)) return false;
  ImprimirSeparadorResumo();
  if (FApurarDetalheProd) {
    // The product IPI of the block stands beside its ICMS line.
    ImprimirLinhaResumo(" ", descricao, "ICMS", icms, "", &ipi);
  } else {
    ImprimirLinhaResumo(" ", descricao, "ICMS", icms);
    // IPI gets its own line only in this mode. By product, its tax amount is in ValorContabil, so
    // it has to go through the ICMS line, which reads that field.
    if (TotalTemValor(ipi)) ImprimirLinhaResumo(" ", " ", "IPI", ipi);
  }
  if (separador) ImprimirSeparadorResumo();
  if (TotalTemValor(st)) ImprimirLinhaResumo(" ", " ", "ICMS/ST", st);
  return true;
}

namespace {
// Expects the five sums in the order of the field list that both summaries pass to
// PercorrerPorChave. Changing that list without this function would put amounts in the wrong
// columns.
TRecTotal Registro(const std::vector<double>& s) {
  TRecTotal t;
  t.ValorContabil = s[0];
  t.BaseCalculo = s[1];
  t.ValorImposto = s[2];
  t.Isentas = s[3];
  t.Outras = s[4];
  return t;
}
}  // namespace

void TEntryBookModelP1::ImprimirResumoEstado() {
  if (!FTotalEstado) return;
  TnClientDataSet* estados = nullptr;
  TnClientDataSet* totais = AbrirResumoEstado(estados);
  if (!totais) return;
  // Makes ImprimirLinhaResumo look up the product IPI by state. It is turned off again at the end,
  // so later ICMS lines do not use this table.
  FEhTotalEstado = true;
  TField* fUF = totais->FieldByName("SiglaEstado");
  TField* fTipo = totais->FieldByName("TipoImposto");
  RegistersCommon::PercorrerPorChave(
      *totais, {"SiglaEstado", "TipoImposto"},
      {"ValorContabil", "BaseImposto", "ValorImposto", "IsentasImposto", "OutrasImposto"},
      [&](const std::vector<double>& somas, const std::vector<Variant>&) {
        const TRecTotal t = Registro(somas);
        const String uf = fUF->AsString();
        switch (fTipo->AsInteger()) {
          case kICMS: {
            // The ICMS line opens a state's block, so the separator is printed here and not before
            // its IPI and ST lines.
            ImprimirSeparadorResumo();
            ImprimirLinhaResumo(uf, RegistersCommon::DescricaoChave(estados, uf, "NomeEstado"), "ICMS", t, uf);
            break;
          }
          case kIPI:
            // By product, the IPI already stands on the state's ICMS line, and a line here would
            // show it twice.
            if (!FApurarDetalheProd) ImprimirLinhaResumo(" ", " ", "IPI", t);
            break;
          case kST:
            ImprimirLinhaResumo(" ", " ", "ICMS/ST", t);
            break;
          default:
            break;
        }
      });
  FecharResumo();
  // The switch stays on: every period with state totals prints its summary.
  FEhTotalEstado = false;
}

// Prints the totals by CFOP, a subtotal when a class of CFOPs ends, and the period total. Each
// printed amount is added to its class and to the period on the way, so both agree with the lines
// above them.
void TEntryBookModelP1::ImprimirResumoCFOP() {
  if (!FTotalCFOP) return;
  TnClientDataSet* totais = AbrirResumoCFOP();
  if (!totais) return;
  FEhTotalCFOP = true;
  FOldCodigo.clear();
  // Indexed by CFOP class and then by tax: 0 ICMS, 1 IPI, 2 ST. Classes run from 1 to 3, so row 0
  // stays unused.
  TRecTotal classe[4][3] = {};
  FTotalPeriodoICMS = FTotalPeriodoIPI = TRecTotal{};
  TRecTotal periodoST;
  TField* fCFOP = totais->FieldByName("CodigoCFOP");
  TField* fTipo = totais->FieldByName("TipoImposto");
  RegistersCommon::PercorrerPorChave(
      *totais, {"CodigoCFOP", "TipoImposto"},
      {"ValorContabil", "BaseImposto", "ValorImposto", "IsentasImposto", "OutrasImposto"},
      [&](const std::vector<double>& somas, const std::vector<Variant>& proxima) {
        const TRecTotal t = Registro(somas);
        const int codigo = fCFOP->AsInteger();
        const int c = RegistersCommon::ClasseCFOP(codigo);
        const bool temClasse = c >= 1 && c <= 3;
        // A CFOP outside classes 1 to 3 has no subtotal but still counts in the period total.
        auto somar = [&](int imposto, const TRecTotal& r) {
          if (temClasse) SomarTotal(classe[c][imposto], r);
          SomarTotal(imposto == 0 ? FTotalPeriodoICMS : imposto == 1 ? FTotalPeriodoIPI : periodoST, r);
        };
        switch (fTipo->AsInteger()) {
          case kICMS: {
            ImprimirLinhaResumo(Nfissfuncoes_u::FormatarCFOP(codigo),
                                RegistersCommon::DescricaoChave(cdsCFOP, codigo, "DescrCFOP"), "ICMS", t,
                                IntToStr(codigo));
            somar(0, t);
            if (FApurarDetalheProd) {
              // Takes the product IPI that ImprimirLinhaResumo has just left in FRecTotalIPI. It
              // must be read before another summary line prints, as each one resets it.
              somar(1, FRecTotalIPI);
              FRecTotalIPI = TRecTotal{};
            }
            break;
          }
          case kIPI:
            if (!FApurarDetalheProd) {
              ImprimirLinhaResumo(Nfissfuncoes_u::FormatarCFOP(codigo), " ", "IPI", t);
              somar(1, t);
            }
            break;
          case kST:
            ImprimirLinhaResumo(Nfissfuncoes_u::FormatarCFOP(codigo), " ", "ICMS/ST", t);
            somar(2, t);
            break;
          default:
            break;
        }
        // Checked after the amounts are added, so the last CFOP of a class is part of its
        // subtotal. The next keys tell whether the class ends here.
        if (temClasse && RegistersCommon::FimClasseCFOP(c, proxima))
          ImprimirImpostosResumo(classe[c][0], classe[c][1], classe[c][2], RegistersCommon::TextoSubtotalCFOP(c), true);
      });
  ImprimirImpostosResumo(FTotalPeriodoICMS, FTotalPeriodoIPI, periodoST, "Total do Período", false);
  FecharResumo();
  FEhTotalCFOP = false;
}

}  // namespace EntryBookModelP1

FISREP_REPORT_CLASS(EntryBookModelP1::TEntryBookModelP1)
