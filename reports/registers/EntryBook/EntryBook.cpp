// The entries register: the run, the page events it hangs on the legal-book kit, and the document lines and
// totals of each period.
#include "reports/registers/EntryBook/EntryBook.h"

#include <climits>
#include <cmath>
#include <iterator>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/DMReport.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/registers/common/EntriesShared.h"
#include "reports/registers/common/Resumos.h"
#include "reports/registers/ipi/nFisListarMovimentoIPI_U.h"

namespace EntryBook {

namespace {

// Values of the TIPOIMPOSTO column. The period's sort puts the tax type after the CFOP, so within
// one document and CFOP the ICMS row comes before the IPI row, and the IPI row before the ST row.
// The line loop relies on this when it adds the accounting value.
constexpr int kICMS = 1, kIPI = 10, kST = 13;

LegalBookPolicy Politica() {
  LegalBookPolicy p;
  p.BookType = 1;
  p.TermsLandscape = "TermsSubReportPaisagem";
  p.TermsLandscapeGraphic = "TermsSubReportGraficoPaisagem";
  return p;
}

// Names of the line parameters that LimparParametros blanks. FItensLinhas runs parallel to this
// array by index. A line column left out of the list would keep the previous line's value on the
// detail-only lines.
const char* const kLinhas[] = {"pDataEntrada",     "pNumeroNF",    "pEspecieNF",     "pSerieNF",       "pDataEmissao",
                               "pCodigoPessoa",    "pSiglaEstado", "pValorContabil", "pContaCtbLivro", "pCodigoCFOP",
                               "pImposto",         "pBaseCalculo", "pAliquota",      "pValorImposto",  "pSemImposto",
                               "pValorSemImposto", "pDetalhe",     "pCodImp",        "pComplHist"};

// Takes the first text off the list, so successive calls consume it one printed line at a time. An
// empty list gives an empty string, which lets two lists of different lengths be drained side by
// side.
String Primeira(TStringList& lista) {
  if (lista.Count() == 0) return "";
  String s = lista[0];
  lista.Delete(0);
  return s;
}

// Objects moved or resized in landscape: (name, moves its left edge, applies in model 2, applies in the others).
struct Ajuste {
  const char* Nome;
  bool Esquerda;
  bool Modelo2;
  bool Outros;
};
// As an example, Retangulo2 is left alone in model 2, and in the other models it is adjusted
// without moving its left edge. LinhaVertical1 is also skipped in model 2 but does move its left
// edge.
const Ajuste kAjustes[] = {
    {"EtqLivroFolha", true, true, true},
    {"EtqPeriodo", true, true, true},
    {"EtqCodigoValoresFiscais", true, true, true},
    {"EtqOperacoesComCreditoImposto", true, true, true},
    {"EtqOperacoesSemCreditoImpostoIsentas", true, true, true},
    {"EtqOperacoesSemCreditoImpostoOutras", true, true, true},
    {"EtqTitulo", false, true, true},
    {"EtiSemMovimento", false, true, true},
    {"LinhaHorizontalValoresFiscais", true, false, true},
    {"LinhaVertical1", true, false, true},
    {"Retangulo1", true, false, true},
    {"Retangulo2", false, false, true},
    {"LinhaHTotal", false, false, true},
    // This layout's own right-hand header labels.
    {"pNumLivro", true, true, true},
    {"pNumFolha", true, true, true},
    {"pModelo", true, true, true},
};

}  // namespace

// Tests the rounded sum of the six amounts, so a residue such as 0.004 left by subtracting
// deductions counts as no value. Amounts of opposite sign cancel: 10 and -10 also give false. The
// page totals, period totals and summaries use this to decide what to print.
bool TotalTemValor(const TRecTotal& t) {
  const double soma = t.ValorContabil + t.BaseCalculo + t.ValorImposto + t.Isentas + t.Outras + t.ValorExcAdic;
  return Nutil::RoundValor(soma, 2) != 0;
}

void ZerarTotal(TRecTotal& t) { t = TRecTotal{}; }

// The fields are listed by hand. A new amount in TRecTotal must be added here, in TotalTemValor
// and in Registro, or it will be missing from the summary totals.
void SomarTotal(TRecTotal& into, const TRecTotal& from) {
  RegistersCommon::SomarCampos(into, from, &TRecTotal::ValorContabil, &TRecTotal::BaseCalculo, &TRecTotal::ValorImposto,
                               &TRecTotal::Isentas, &TRecTotal::Outras, &TRecTotal::ValorExcAdic);
}

TEntryBook::TEntryBook(TnrwReport* rep) : TRegistroEntradas(rep, Politica()) {
  FTipoCabecalhoLCE = 4;
  FCabecalhos = {{1, 8, 8, {}}, {2, 11, 11, {"LinhaVTotal1", "LinhaVTotal2"}}, {3, 31, 25, {}}, {0, 15, 0, {}}};
}

void TEntryBook::DepoisConfigurar(TObject* parent) {
  TnrwBaseDll::DepoisConfigurar(parent);
  // The base destructor clears this slot when the panel instance goes first.
  Rep()->OnBeforePrint.Bind(this, &TEntryBook::AjustarLayout);
}

// Bound to the report's OnBeforePrint. It only gathers the names that apply to the chosen model,
// and AjustarPaisagem does the work. That call is made in portrait too, with the orientation as an
// argument and FGeometriaRetrato as the store for the portrait positions.
void TEntryBook::AjustarLayout(TObject*) {
  // An empty or non-numeric ReportFor becomes 0 and takes the path of the other models.
  const bool modelo2 = StrToIntDef(Trim(RepParam("ReportFor")), 0) == 2;
  std::vector<LegalBook::AjustePaisagem> ajustes;
  for (const Ajuste& a : kAjustes)
    if (modelo2 ? a.Modelo2 : a.Outros) ajustes.push_back({a.Nome, a.Esquerda});
  // The ruled lines of the graphic model span the page width.
  for (int i = 1; i <= 21; ++i) ajustes.push_back({"LinhaHorizontal" + IntToStr(i), false});
  // In landscape the complement history has a column of its own.
  std::vector<String> complHist = {"EtqTituloComplHist", "EtqComplHist", "EtqComplHist2"};
  if (modelo2) {
    complHist.push_back("ComplHistLinhaHor1");
    complHist.push_back("ComplHistLinhaHor2");
  } else {
    for (int i = 1; i <= 21; ++i) complHist.push_back("ComplHistLinhaVer" + IntToStr(i));
  }
  LegalBook::AjustarPaisagem(Rep(), EhPaisagem(), ajustes, complHist, FGeometriaRetrato);
}

// --- Run ---

void TEntryBook::LerParametros() {
  TRegistroEntradas::LerParametros();
  // Starting value only: IniciarEstabelecimento sets the totals section again for each
  // establishment.
  FDetalhe = 20;
  FQuebrarPorAliquotaCfop = true;
}

void TEntryBook::AntesDaImpressao() {
  if (nDMConexao) nDMConexao->CommitRO(1);
  // The exempt and other value lines set this flag. PreencherDocumento and the operations summary
  // read it to choose how a tax amount is formatted.
  FImpNul = false;
}

void TEntryBook::CriarObjetosProprios() {
  // The label is looked up on both passes and is null when the layout has none, so users of the
  // pointer must test it, as PreencherDocumento does before wrapping.
  FEtqComplHist = Rep()->ObjectNameExists("EtqComplHist") ? Rep()->LabelByName("EtqComplHist") : nullptr;
  // The text lists are created on the first pass and kept for the second. Creating them again here
  // would throw away the objects carried over.
  if (FKit.FSegundaPassagem) return;
  FListaDetalhe = std::make_unique<TStringList>();
  FListaComplHist = std::make_unique<TStringList>();
  FStrTemp = std::make_unique<TStringList>();
}

void TEntryBook::IniciarEstabelecimento() {
  // FDetalhe is the section that prints page and period totals, and PrecisaQuebrarPagina also
  // measures with it. Both values are assigned here so that an establishment outside RS does not
  // inherit 28 from an RS one before it.
  FDetalhe = SameText(Trim(DataSet()->FieldByName("SIGLAESTADO")->AsString()), "RS") ? 28 : 20;
  // Looks for ST rows by narrowing the data to that tax type. The index has to be set first
  // because SetRange works on the index fields, and the range has to be cancelled afterwards or
  // later steps would see only the ST rows.
  cdsEntrada->SetIndexFieldNames("TIPOIMPOSTO");
  cdsEntrada->SetRange({kST}, {kST});
  FTemSubs = !cdsEntrada->IsEmpty();
  cdsEntrada->CancelRange();
}

void TEntryBook::ImprimirPeriodo() {
  // Deductions of the SP option, from the IPI movement by product.
  TnClientDataSet* main = DataSet();
  // Must be known before the next two steps and the line loop: it decides whether the IPI movement
  // is generated, whether the deductions table is created and whether the summaries subtract from
  // it.
  FDetalheProdIPI = RegistersCommon::DeduzSTeIPI(main->FieldByName("CodigoEmpresa")->AsInteger(),
                                                 main->FieldByName("CodigoEstab")->AsInteger(), FKit.FPeriodoFinal);
  CarregarCFOPDetalhe();
  if (FDetalheProdIPI) GerarMovimentoIPI(true);

  // Both the page and the period totals start from zero here. ImprimirTotaisPeriodo prints the
  // last page's totals without clearing them, so this is where they are dropped before the next
  // period.
  for (TRecTotal* t : {&FTotalPagICMS, &FTotalPagIPI, &FTotalPagSubs, &FTotalPeriodoICMS, &FTotalPeriodoIPI,
                       &FTotalPeriodoSubs, &FRecDetalhaIPI})
    ZerarTotal(*t);
  EscreverCabecalhoPeriodo();

  // The opening term is printed only while no book has been started; later periods find FLivAtual
  // already set.
  if (FKit.FLivAtual == 0) FKit.ImprimirTermo(1, 0, 0);

  // Both sort orders keep the rows of one document and CFOP together, with tax type and rate last.
  // The line loop compares each row's key with the previous one, so a sort that scattered those
  // rows would print the document as new several times and add its accounting value again.
  FiltrarPeriodo(" ((CodigoOperacaoFis =  " + Nutil::ValorParaFiltro(Variant(11404.0), ftFloat) +
                     ") or (CodigoOperacaoFis is null)) ",
                 FOrdenar == 1
                     ? "DATALCTOFIS;CODIGOPESSOA;NUMERONF;ESPECIENF;SERIENF;CODIGOCFOP;TIPOIMPOSTO;ALIQIMPOSTO"
                     : "DATALCTOFIS;ChaveLcto;NUMERONF;ESPECIENF;SERIENF;CODIGOCFOP;TIPOIMPOSTO;ALIQIMPOSTO");
  if (cdsEntrada->IsEmpty()) {
    FKit.ImprimirPeriodoSemMovimentacao(false);
  } else {
    // The order matters. The line loop fills the totals that ImprimirTotaisPeriodo prints and the
    // deductions that the state and CFOP summaries subtract, so it has to run first.
    ImprimirLancamentos();
    ImprimirTotaisPeriodo();
    ImprimirResumoOperacoes();
    ImprimirResumos();
  }
  RegistersCommon::ImprimirObservacoes(*this, *FDMObs, *cdsPeriodo, Modelo1(), FEtqObs, [this] { FTipoCabecalho = 0; });
  if (SameText(Trim(main->FieldByName("SIGLAESTADO")->AsString()), "GO"))
    RegistersCommon::ImprimirOutrasOperacoesGO(*this, FKit, *cdsPeriodo, Modelo1() ? 29 : 23, Modelo1() ? 30 : 24,
                                               [this] { FTipoCabecalho = 3; });
}

void TEntryBook::EscreverCabecalhoPeriodo() {
  RepParam("pModelo", "Modelo P1-A");
  // TipoInscr is stored from 1, while the argument counts from 0.
  PreencherCabecalhoEstabelecimento(DataSet()->FieldByName("TipoInscr")->AsInteger() - 1);
  if (Modelo1()) {
    if (Rep()->ObjectNameExists("etiImposto")) {
      String c = "ICMS\r\nST";  // also with neither IPI nor ST, as the book has always printed it
      if (FTemIPI && FTemSubs)
        c = "ICMS\r\nIPI\r\nST";
      else if (FTemIPI)
        c = "ICMS\r\nIPI";
      RepObjCaption("etiImposto", c);
    }
  } else if (Rep()->ObjectNameExists("etiIPI")) {
    RepObjCaption("etiIPI", FTemIPI || FTemSubs ? "IPI" : "");
  }
}

// Called with false, it keeps the text lists for the drawing pass but still drops the deductions
// table, which ImprimirLancamentos builds again. Called with true, it frees the lists as well.
void TEntryBook::LiberarObjetosProprios(bool liberar) {
  FStrTemp ? FStrTemp->Clear() : void();
  FLstTotalEstadoCFOP.reset();
  if (!liberar) return;
  FListaDetalhe.reset();
  FListaComplHist.reset();
  FStrTemp.reset();
}

void TEntryBook::ImprimirListaEmitentes() {
  RepParam("pDescricao", "LISTA DE CÓDIGOS DE EMITENTES - LCE");
  if (Modelo1())
    ImprimirEmitentes({{14, 24, 25}, 26, 27, {27, 25, 27}});
  else
    ImprimirEmitentes({{16, 15, 17, 15}, 18, 15, {17, 15}});
}

// --- Lines and totals ---

String TEntryBook::ChaveDocumento() const {
  // The CFOP is part of the key, so a note with CFOPs 1102 and 1403 counts as two documents: each
  // prints its own first line and adds its own accounting value. Rows that differ only in tax type
  // or rate share the key.
  return F.CodigoPessoa->AsString() + ";" + F.NumeroNF->AsString() + ";" + F.EspecieNF->AsString() + ";" +
         F.SerieNF->AsString() + ";" + F.SubSerieNF->AsString() + ";" + F.CodigoCFOP->AsString();
}

// As RepParam(nome, ""), through the items once found: it runs several times per document.
void TEntryBook::LimparParametros() {
  constexpr size_t n = std::size(kLinhas);
  // The item pointers are found on first use and reused. An item that was not found stays null and
  // is looked up again on the next call.
  if (FItensLinhas.size() != n) FItensLinhas.assign(n, nullptr);
  for (size_t i = 0; i < n; ++i) {
    TnpqParamItem*& item = FItensLinhas[i];
    if (!item) item = Rep()->GetParams()->ParamUnCheck(kLinhas[i]);
    if (item) item->SetAsString("");
  }
}

// Walks the period's rows once, printing up to three value lines per row and adding to the page
// and period totals. Ends of documents and page breaks are decided after moving to the next row,
// so those steps already see the following row under the cursor.
void TEntryBook::ImprimirLancamentos() {
  if (cdsEntrada->IsEmpty()) return;
  // A table left from an earlier period is emptied rather than rebuilt. It may therefore exist
  // while the option is off, which is why the summaries test FDetalheProdIPI as well as the
  // pointer.
  if (FLstTotalEstadoCFOP)
    FLstTotalEstadoCFOP->Limpar();
  else if (FDetalheProdIPI)
    FLstTotalEstadoCFOP = std::make_unique<RegistersCommon::TabelaDeducoes>();
  // Forgets the previous period's last document. Otherwise a first row with the same key would be
  // taken as a continuation and lose its identification, accounting value or deduction.
  FOldChave.clear();
  FoldCodigoCFOP.clear();
  FIdent.Valida = false;
  FOldChaveDetalheIPITotalizacao.clear();
  FOldChaveDetalheIPI.clear();
  RegistersCommon::AgruparLinhasST(*cdsEntrada);

  cdsEntrada->First();
  // The key of the row under the cursor, read once per row.
  String chave = ChaveDocumento();
  while (!cdsEntrada->Eof()) {
    FNovoDocumento = chave != FOldChave;
    FCodigoCFOP = F.CodigoCFOP->AsString();
    // Has to come before CalcularDeducoes: for a new document this call empties the detail list,
    // and the retained IPI and ST texts are added to that list afterwards.
    PreencherDocumento(FNovoDocumento);

    double dOutras = 0, dIsentas = 0;
    CalcularDeducoes(dOutras, dIsentas);

    const int tipo = F.TipoImposto->AsInteger();
    if (FTemIPI || FTemSubs) {
      if (tipo == kICMS)
        RepParam("pImposto", "ICMS");
      else if (tipo == kIPI)
        RepParam("pImposto", "IPI");
      else if (tipo == kST)
        RepParam("pImposto", "ST");
    } else {
      RepParam("pImposto", "ICMS");
    }
    // The taxed, exempt and other lines set the rate themselves. This value is the one printed by
    // the branch below for a row with neither exempt nor other amounts.
    if (tipo == kICMS)
      RepParam("pAliquota", FormatarValor(F.AliqImposto->AsFloat(), false));
    else if (tipo == kIPI)
      RepParam("pAliquota", " ");
    else if (tipo == kST)
      RepParam("pAliquota", "");

    const double B = F.BaseImposto->AsFloat(), V = F.ValorImposto->AsFloat(), I = F.IsentasImposto->AsFloat(),
                 O = F.OutrasImposto->AsFloat(), X = F.ValorExVlrAdicional->AsFloat();
    // Must run before the first ImprimirLinha, which clears FNovoDocumento. The accounting value
    // is that of the whole document: with ICMS rows at 12 and 18 percent and a value of 1000, the
    // first row adds 1000 and the second adds only its base, tax and other amounts.
    auto somar = [&](TRecTotal& t) {
      if (tipo == kICMS) {
        if (FNovoDocumento) t.ValorContabil += F.ValorContabil->AsFloat();
        t.BaseCalculo += B;
        t.ValorImposto += V;
        t.Isentas += I - dIsentas;
        t.Outras += O - dOutras;
        t.ValorExcAdic += X;
      } else if (tipo == kIPI) {
        t.BaseCalculo += B;
        t.ValorImposto += V;
        t.Isentas += I - dIsentas;
        t.Outras += O - dOutras;
        t.ValorExcAdic += X;
      } else if (tipo == kST) {
        t.BaseCalculo += B;
        t.ValorImposto += V;
      }
    };
    if (tipo == kICMS) {
      somar(FTotalPagICMS);
      somar(FTotalPeriodoICMS);
    } else if (tipo == kIPI) {
      somar(FTotalPagIPI);
      somar(FTotalPeriodoIPI);
    } else if (tipo == kST) {
      somar(FTotalPagSubs);
      somar(FTotalPeriodoSubs);
    }

    // Value lines: taxed "1", exempt "2", other "3".
    bool impresso = false;
    // After printing, the accounting value, account and CFOP are blanked so that further lines of
    // the same row do not repeat them. The flag impresso keeps the branches below from printing
    // the taxed line twice.
    auto linhaTributada = [&] {
      RepParam("pCodImp", "1");
      RepParam("pAliquota", FormatarValor(F.AliqImposto->AsFloat(), false));
      RepParam("pBaseCalculo", FormatarValor(B, false));
      RepParam("pValorImposto", FormatarValor(V, true));
      ImprimirLinha();
      RepParam("pValorImposto", "");
      RepParam("pValorContabil", " ");
      RepParam("pContaCtbLivro", " ");
      RepParam("pCodigoCFOP", " ");
      impresso = true;
    };
    auto linhaIsentas = [&] {
      RepParam("pBaseCalculo", FormatarValor(I - dIsentas, false));
      RepParam("pCodImp", "2");
      RepParam("pAliquota", "");
      FImpNul = true;
      RepParam("pValorImposto", "");
      ImprimirLinha();
      RepParam("pCodigoCFOP", " ");
    };
    auto linhaOutras = [&] {
      RepParam("pBaseCalculo", FormatarValor(O - dOutras, false));
      RepParam("pCodImp", "3");
      RepParam("pAliquota", "");
      FImpNul = true;
      RepParam("pValorImposto", "");
      ImprimirLinha();
      RepParam("pCodigoCFOP", " ");
    };
    // Example: base 1000, tax 180, exempt 200 and other 0 print line "1" with 1000 and 180, then
    // line "2" with 200. With base 0, tax 0 and other 500, only line "3" with 500 is printed.
    if (V != 0 && B != 0) linhaTributada();
    // Gives a row without any value line still one printed line, using the base and tax already
    // set by PreencherDocumento. An IPI row with no tax is coded "3", other rows "1".
    if (I == 0 && O == 0 && !impresso) {
      RepParam("pValorSemImposto", "");
      RepParam("pCodImp", tipo == kIPI && V == 0 ? "3" : "1");
      ImprimirLinha();
      RepParam("pCodigoCFOP", " ");
    } else if (I != 0 && O == 0) {
      // Reached with a base but no tax, for instance base 1000, tax 0, exempt 200: the base still
      // gets its own line before the exempt one.
      if (B != 0 && !impresso) linhaTributada();
      linhaIsentas();
    } else if (I == 0 && O != 0) {
      linhaOutras();
    } else if (I != 0 && O != 0) {
      // Both amounts are present, so the exempt line carries the document columns and they are
      // blanked before the other line. Without this the accounting value would appear twice.
      linhaIsentas();
      RepParam("pValorContabil", " ");
      RepParam("pContaCtbLivro", " ");
      RepParam("pCodigoCFOP", " ");
      linhaOutras();
    }

    // The range has to be set while the cursor is still on this row, since its key fields change
    // with Next. Each row replaces it, so at the end of a document ImprimirIPINaoCreditado prints
    // what matches that document's last row.
    if (cdsCFOPICMSSP) {
      cdsCFOPICMSSP->SetRange({F.ChaveLcto->AsVariant(), tipo, F.CodigoCFOP->AsInteger()},
                              {F.ChaveLcto->AsVariant(), tipo, F.CodigoCFOP->AsInteger()});
    }
    // The key and the note number are saved before Next because the document-end and page-break
    // tests below compare them with the row that follows.
    FOldChave = chave;
    const int numeroNF = F.NumeroNF->AsInteger();
    cdsEntrada->Next();
    if (!cdsEntrada->Eof()) chave = ChaveDocumento();
    const bool fimDocumento = cdsEntrada->Eof() || chave != FOldChave;
    if (TemDetalhePendente(fimDocumento)) ImprimirDetalhesPendentes();
    if (fimDocumento) ImprimirIPINaoCreditado();
    if (PrecisaQuebrarPagina(numeroNF)) ImprimirTotalPagina();
  }
  if (cdsCFOPICMSSP) cdsCFOPICMSSP->CancelRange();
  // ImprimirTotalPagina prints this section itself before its totals, but ImprimirTotaisPeriodo
  // does not, so the loop prints it after the last line.
  if (Modelo1()) RepPrintSection(18);
}

// Loads the report parameters of a row. A continuation row gets blank accounting value and
// account. A new document also refills the detail and history lists, which ImprimirLinha then
// takes line by line.
void TEntryBook::PreencherDocumento(bool novoDocumento) {
  Identificacao& d = FIdent;
  // The identification texts are formatted once per entry and reused for its other rows. A null
  // entry key marks the cache invalid, so such rows are formatted every time.
  if (!d.Valida || F.ChaveLcto->IsNull() || F.ChaveLcto->AsFloat() != d.ChaveLcto) {
    d.Valida = !F.ChaveLcto->IsNull();
    d.ChaveLcto = d.Valida ? F.ChaveLcto->AsFloat() : 0;
    d.Texto = FormatarIdentificacao(F.DataLctoFis->AsDateTime(), F.NumeroNF->AsString(), F.EspecieNF->AsString(),
                                    F.SerieNF->AsString(), F.SubSerieNF->AsString(), F.DataEmissao->AsString(),
                                    F.CodigoPessoa->AsString(), F.SiglaEstado->AsString());
  }
  PreencherIdentificacao(d.Texto);
  RepParam("pBaseCalculo", FormatarValor(F.BaseImposto->AsFloat(), true));
  RepParam("pValorImposto", FormatarValor(F.ValorImposto->AsFloat(), !FImpNul));
  if (!novoDocumento) {
    RepParam("pValorContabil", "");
    RepParam("pContaCtbLivro", "");
    return;
  }
  // FoldCodigoCFOP is cleared before the line loop and not set inside it, so there this test
  // passes for a row that has a CFOP. The operations summary makes both values equal to skip the
  // block.
  if (FCodigoCFOP != FoldCodigoCFOP) {
    RepParam("pValorContabil", FormatarValor(F.ValorContabil->AsFloat(), true));
    RepParam("pCodigoCFOP", FormatFloat("#,###", F.CodigoCFOP->AsInteger()));
    RepParam("pContaCtbLivro", F.ContaCtbLivro->AsString());
  }
  FListaDetalhe->Clear();
  if (FListarEmitente && F.NomePessoa) {
    FListaDetalhe->Add(F.NomePessoa->AsString());
    const int tipoInscr = F.TipoInscr ? F.TipoInscr->AsInteger() : 0;
    const String fed = F.InscrFederal ? F.InscrFederal->AsString() : "";
    const String est = F.InscrEstad ? F.InscrEstad->AsString() : "";
    const String uf = F.SiglaEstadoPessoa ? F.SiglaEstadoPessoa->AsString() : "";
    // The graphic model prints no registration line for a kind it does not know.
    if (!Modelo1() || (tipoInscr >= 1 && tipoInscr <= 4))
      FListaDetalhe->Add(RegistersCommon::TextoInscricaoEmitente(Modelo1(), tipoInscr, fed, est, uf));
  }
  FListaComplHist->Clear();
  const String hist = Trim(F.ComplHist->AsString());
  if (!hist.empty()) {
    TStringList linhas;
    linhas.Add(hist);
    // In landscape the history is wrapped to its own column and kept in its own list. In portrait
    // it is wrapped to the detail label and queued after the emitter's texts. Without a label it
    // stays as one line.
    const TnpqLabel* label = EhPaisagem() ? FEtqComplHist : FEtqTemp;
    if (label) Rep()->WrapText(&linhas, label, true, true);
    TStringList& destino = EhPaisagem() ? *FListaComplHist : *FListaDetalhe;
    for (int i = 0; i < linhas.Count(); ++i) destino.Add(linhas[i]);
  }
}

// The first line of a document uses section 9 and later ones section 10. Only section 10 takes a
// detail text, so the emitter's name appears from the second line on, while the history starts on
// the first.
void TEntryBook::ImprimirLinha() {
  RepParam("pComplHist", Primeira(*FListaComplHist));
  if (FNovoDocumento) {
    // The rule between documents is printed only if a line has come out since the last page total,
    // so a new page does not open with one.
    if (Modelo1() && FEmitirLinhaHorizontal && FPodeEmitirLinhaH) RepPrintSection(17);
    RepPrintSection(9);
    FNovoDocumento = false;
  } else {
    RepParam("pDetalhe", Primeira(*FListaDetalhe));
    RepPrintSection(10);
  }
  if (Modelo1() && FEmitirLinhaHorizontal) FPodeEmitirLinhaH = true;
}

bool TEntryBook::TemDetalhePendente(bool fimDocumento) const {
  return fimDocumento && (FListaDetalhe->Count() > 0 || FListaComplHist->Count() > 0);
}

void TEntryBook::ImprimirDetalhesPendentes() {
  // Runs until both lists are empty. With three detail texts and one history line it prints three
  // lines, the last two with a blank history. The parameters are cleared each time so that the
  // document's own columns are not repeated.
  while (FListaDetalhe->Count() > 0 || FListaComplHist->Count() > 0) {
    LimparParametros();
    RepParam("pDetalhe", Primeira(*FListaDetalhe));
    RepParam("pComplHist", Primeira(*FListaComplHist));
    RepPrintSection(10);
  }
}

// Estimates the lines taken by the rows from the cursor on that share one note number, and moves
// the cursor, which the caller must restore. Example with emitter listing and no history: a first
// row with base and exempt amounts counts 1+1+2, a second row without exempt amounts 2+2, giving
// 8, plus 2 in model 2 or 4 otherwise.
int TEntryBook::ContarLinhasDocumento() {
  const int numero = F.NumeroNF->AsInteger();
  int linhas = 0;
  bool primeira = true;
  for (; !cdsEntrada->Eof() && F.NumeroNF->AsInteger() == numero; cdsEntrada->Next()) {
    linhas += primeira ? 1 : 2;
    primeira = false;
    if (F.BaseImposto->AsFloat() != 0 && F.IsentasImposto->AsFloat() != 0) ++linhas;
    if (!F.ComplHist->AsString().empty()) ++linhas;
    if (FListarEmitente) linhas += 2;
  }
  return linhas + (FKit.FModeloImpressao == 2 ? 2 : 4);
}

bool TEntryBook::PrecisaQuebrarPagina(int numeroNFAnterior) {
  // After the last row there is no page break: ImprimirTotaisPeriodo prints the totals of the
  // final page.
  if (cdsEntrada->Eof()) return false;
  // Cheap test first: while the totals section and nine lines still fit, the next document is not
  // counted. After that, a page is closed only between different note numbers, and only when the
  // next note would not fit together with the totals.
  if (Rep()->CanPrintSection({{FDetalhe, 1}, {10, 9}})) return false;
  if (F.NumeroNF->AsInteger() == numeroNFAnterior) return false;
  const int64_t marca = cdsEntrada->Bookmark();
  const int linhas = ContarLinhasDocumento();
  cdsEntrada->GotoBookmark(marca);
  return !Rep()->CanPrintSection({{FDetalhe, 1}, {10, linhas}});
}

void TEntryBook::SetTituloTotal(const String& caption) {
  for (const char* nome : {"EtiTituloTotal", "EtiTituloTotal2"})
    if (Rep()->ObjectNameExists(nome)) RepObjCaption(nome, caption);
}

void TEntryBook::ImprimirTotalPagina() {
  if (Modelo1()) RepPrintSection(18);
  SetTituloTotal("Total da Página");
  PreencherTotais(FTotalPagICMS, FTotalPagIPI, FTotalPagSubs);
  RepPrintSection(FDetalhe);
  // Cleared only after printing, so the next page starts from zero. The period totals are separate
  // and keep growing.
  ZerarTotal(FTotalPagICMS);
  ZerarTotal(FTotalPagIPI);
  ZerarTotal(FTotalPagSubs);
  if (!Rep()->CanPrintSection(19)) RepEndOfPage(true);
  if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  FPodeEmitirLinhaH = false;
}

void TEntryBook::ImprimirTotaisPeriodo() {
  SetTituloTotal("Total da Página");
  PreencherTotais(FTotalPagICMS, FTotalPagIPI, FTotalPagSubs);
  RepPrintSection(FDetalhe);
  SetTituloTotal("Total do Período");
  PreencherTotais(FTotalPeriodoICMS, FTotalPeriodoIPI, FTotalPeriodoSubs);
  RepPrintSection(FDetalhe);
}

// A tax whose total has no value gets an empty title. ST has fewer columns than the other two,
// only base and tax, and its parameter names end in Subs.
void TEntryBook::PreencherTotais(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st) {
  // ICMS and IPI name their values alike, but for the excluded additional value of ICMS.
  auto imposto = [this](const String& nome, const TRecTotal& t, const String& excluido) {
    const bool tem = TotalTemValor(t);
    RepParam("pTotalTitulo" + nome, tem ? " - " + nome : "");
    PreencherValores({{"pTotalVlrContabil" + nome, t.ValorContabil}}, false, tem);
    PreencherValores({{"pTotalBs" + nome, t.BaseCalculo},
                      {"pTotalVlr" + nome, t.ValorImposto},
                      {"pTotalIse" + nome, t.Isentas},
                      {"pTotalOut" + nome, t.Outras},
                      {excluido, t.ValorExcAdic}},
                     true, tem);
  };
  imposto("ICMS", icms, "pTotalVlrExc");
  imposto("IPI", ipi, "pTotalVlrExcIPI");
  const bool temST = TotalTemValor(st);
  RepParam("pTotalTituloSubs", temST ? " - ST" : "");
  PreencherValores({{"pTotalBsSubs", st.BaseCalculo}, {"pTotalVlrSubs", st.ValorImposto}}, false, temST);
}

// --- IPI and ST steps of the line loop ---

void TEntryBook::CarregarCFOPDetalhe() {
  // The range set in the line loop gives entry, tax type and CFOP, the first three fields of this
  // index, in the same order. Changing the index means changing that range too.
  AbrirNaoCreditado(
      "select L.CHAVELCTOFISENT, L.TIPOIMPOSTO, L.CODIGOCFOP, L.ALIQIMPOSTO, L.OUTRAS from LCTOFISENTCFOPDET L "
      "where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS between "
      ":pDataIni and :pDataFim order by L.CHAVELCTOFISENT, L.TIPOIMPOSTO, L.CODIGOCFOP, L.ALIQIMPOSTO",
      "CHAVELCTOFISENT;TIPOIMPOSTO;CODIGOCFOP;ALIQIMPOSTO");
}

void TEntryBook::ImprimirIPINaoCreditado() {
  // Does nothing when the data set was not opened or no row has set a range yet.
  if (!cdsCFOPICMSSP || !cdsCFOPICMSSP->RangeActive()) return;
  LimparParametros();
  for (cdsCFOPICMSSP->First(); !cdsCFOPICMSSP->Eof(); cdsCFOPICMSSP->Next()) {
    RepParam("pDetalhe", "IPI não Creditado: " + FormatarValor(FOutrasNaoCreditado->AsFloat(), false));
    RepPrintSection(10);
  }
  // Clears the text so that it does not stay in the parameters for the next line.
  LimparParametros();
}

// Under the SP option that deducts ST and IPI, the first row of each document line (entry, CFOP and rate)
// gives back the IPI and ST its items carry, off the other column first, then off the exempt one.
void TEntryBook::CalcularDeducoes(double& deducaoOutras, double& deducaoIsentas) {
  // The results are zeroed before the early return, so with the option off the caller subtracts
  // nothing from the exempt and other amounts.
  deducaoOutras = 0;
  deducaoIsentas = 0;
  FRecDetalhaIPI.Isentas = 0;
  FRecDetalhaIPI.Outras = 0;
  if (!FDetalheProdIPI || !cdsMovimentoIPI) return;
  const String cfop = F.CodigoCFOP->AsString();
  const String k1 = F.ChaveLcto->AsString() + cfop;
  const String k2 = k1 + "_" + F.AliqImposto->AsString();
  const Variant chave(static_cast<int64_t>(F.ChaveLcto->AsFloat()));
  const int codigoCFOP = F.CodigoCFOP->AsInteger();
  // Two keys with different reach. For entry 501, CFOP 1102 and rates 12 and 18, k1 is 5011102 for
  // both rates, so the retained texts are queued once. k2 is 5011102_12 and then 5011102_18, so a
  // deduction is worked out for each rate.
  if (k1 != FOldChaveDetalheIPITotalizacao) {
    MontarDetalheIPI(chave, codigoCFOP);
    FOldChaveDetalheIPITotalizacao = k1;
  }
  RegistersCommon::Deducao d;
  if (k2 != FOldChaveDetalheIPI) {
    const double t =
        RegistersCommon::SomarMovimentoIPI(*cdsMovimentoIPI, {chave, Variant(codigoCFOP), F.AliqImposto->AsVariant()});
    d = RegistersCommon::CalcularDeducao(t, F.IsentasImposto->AsFloat(), F.OutrasImposto->AsFloat());
    FOldChaveDetalheIPI = k2;
  }
  deducaoOutras = d.Outras;
  deducaoIsentas = d.Isentas;
  FRecDetalhaIPI.Isentas = d.Isentas;
  FRecDetalhaIPI.Outras = d.Outras;
  if (FLstTotalEstadoCFOP) {
    // One table serves both summaries, keyed by CFOP and by state. The two kinds of key cannot
    // clash, as one is numeric and the other is letters.
    FLstTotalEstadoCFOP->Acumular(cfop, d);
    FLstTotalEstadoCFOP->Acumular(F.SiglaEstado->AsString(), d);
  }
}

// A retained text wider than the detail label goes on to a further detail line rather than lose a digit.
void TEntryBook::MontarDetalheIPI(const Variant& chave, int cfop) {
  const RegistersCommon::Retido retido = RegistersCommon::SomarRetido(*cdsMovimentoIPI, {chave, Variant(cfop)});
  for (const String& linha : retido.Linhas(FEtqTemp ? Rep()->Columns(*FEtqTemp) : INT_MAX)) FListaDetalhe->Add(linha);
}

// --- Period-end blocks ---

namespace {

// The positions follow the declaration order of TRecTotal. The field lists given to
// PercorrerPorChave in both summaries must keep the same order and hold six names.
TRecTotal Registro(const std::vector<double>& s) { return {s[0], s[1], s[2], s[3], s[4], s[5]}; }

}  // namespace

// The period's lines of a special fiscal operation, by tax type and operation, with state totals for ST.
void TEntryBook::ImprimirResumoOperacoes() {
  if (!FImprimirComplementar) return;
  // The cache may still hold the last document of the line loop, so the first line here formats
  // its texts anew.
  FIdent.Valida = false;
  OpcoesOperacoes o;
  o.Limpar = [this] { LimparParametros(); };
  o.ImprimirLinha = [this] {
    FCodigoCFOP = F.CodigoCFOP->AsString();
    // Making the two CFOPs equal keeps PreencherDocumento from writing the accounting value, the
    // CFOP and the account. Passing true still makes it load the emitter and history texts for
    // every line.
    FoldCodigoCFOP = FCodigoCFOP;
    PreencherDocumento(true);
    const int tipo = F.TipoImposto->AsInteger();
    RepParam("pImposto", tipo == kIPI ? "IPI" : tipo == kST ? "ST" : "ICMS");
    RepParam("pAliquota", FormatarValor(F.AliqImposto->AsFloat(), false));
    if (!Rep()->CanPrintSection(22)) {
      RepPrintSection(27);
      RepEndOfPage(true);
    }
    RepPrintSection(9);
    // The texts are printed right after their line because the next call of PreencherDocumento
    // empties both lists.
    if (FListaDetalhe->Count() > 0 || FListaComplHist->Count() > 0) ImprimirDetalhesPendentes();
  };
  o.SecaoFecho = Modelo1() ? 27 : 0;
  o.LinhaAposTotalOperacao = true;
  o.ImpostoZeroComoTexto = !FImpNul;
  ImprimirOperacoes(o);
  RegistersCommon::OpcoesAnexosRS anexos;
  anexos.Modelo1 = Modelo1();
  RegistersCommon::ImprimirAnexosRS(*this, FKit, FKit.FPeriodoInicial, FKit.FPeriodoFinal, anexos,
                                    [this] { LimparParametros(); });
}

void TEntryBook::ImprimirResumos() {
  ImprimirResumoEstado();
  ImprimirResumoCFOP();
}

// The code and the accounting value appear on the ICMS line only, since the IPI and ST lines
// belong to the same state or CFOP. ST also leaves the exempt, other and excluded columns empty.
void TEntryBook::ImprimirLinhaResumo(const String& codigo, const String& descricao, const String& imposto,
                                     const TRecTotal& total) {
  if (FTemIPI || FTemSubs) RepParam("pImposto", imposto);
  const bool ipi = imposto == "IPI", st = imposto == "ST";
  RepParam("pCod", ipi || st ? " " : codigo);
  RepParam("pTotalVlrContabil", ipi || st ? " " : FormatarValor(total.ValorContabil, true));
  RepParam("pDescricao", descricao);
  RepParam("pTotalBsCalculo", FormatarValor(total.BaseCalculo, true));
  RepParam("pTotalVlrImposto", FormatarValor(total.ValorImposto, true));
  RepParam("pTotalIsentas", st ? "" : FormatarValor(total.Isentas, true));
  RepParam("pTotalOutras", st ? "" : FormatarValor(total.Outras, true));
  RepParam("pTotalVlrExc", st ? "" : FormatarValor(total.ValorExcAdic, true));
  if (Modelo1() && !Rep()->CanPrintSection(22) && !Rep()->CSLContinuo()) RepPrintSection(13);
  RepPrintSection(12);
}

bool TEntryBook::ImprimirGrupoResumo(const TRecTotal& icms, const TRecTotal& ipi, const TRecTotal& st,
                                     const String& descricao, bool separador) {
  // The ICMS total decides for the whole group: without it nothing is printed and the result is
  // false. IPI and ST are then printed only if they have values of their own.
  if (!TotalTemValor(icms)) return false;
  ImprimirSeparadorResumo();
  ImprimirLinhaResumo(" ", descricao, "ICMS", icms);
  if (TotalTemValor(ipi)) ImprimirLinhaResumo(" ", " ", "IPI", ipi);
  if (TotalTemValor(st)) ImprimirLinhaResumo(" ", " ", "ST", st);
  if (separador) ImprimirSeparadorResumo();
  return true;
}

void TEntryBook::ImprimirResumoEstado() {
  if (!FTotalEstado) return;
  TnClientDataSet* estados = nullptr;
  TnClientDataSet* totais = AbrirResumoEstado(estados);
  if (!totais) return;
  TRecTotal periodoICMS, periodoIPI, periodoST;
  RepParam("pDescrDados", "RESUMO MENSAL DE OPERAÇÕES E PRESTAÇÕES POR ESTADO");
  TField* fUF = totais->FieldByName("SiglaEstado");
  TField* fTipo = totais->FieldByName("TipoImposto");
  RegistersCommon::PercorrerPorChave(
      *totais, {"SiglaEstado", "TipoImposto"},
      {"ValorContabil", "BaseImposto", "ValorImposto", "IsentasImposto", "OutrasImposto", "ExVlrAdicional"},
      [&](const std::vector<double>& somas, const std::vector<Variant>&) {
        TRecTotal t = Registro(somas);
        const String uf = fUF->AsString();
        switch (fTipo->AsInteger()) {
          case kICMS: {
            const String nome = RegistersCommon::DescricaoChave(estados, uf, "NomeEstado");
            // The deduction is taken from the ICMS line before it is added to the period total, so
            // the printed states and their total agree. The line loop did the same to its own
            // totals.
            if (FDetalheProdIPI && FLstTotalEstadoCFOP) {
              const RegistersCommon::Deducao d = FLstTotalEstadoCFOP->Obter(uf);
              t.Outras -= d.Outras;
              t.Isentas -= d.Isentas;
            }
            ImprimirSeparadorResumo();
            ImprimirLinhaResumo(uf, nome, "ICMS", t);
            SomarTotal(periodoICMS, t);
            break;
          }
          case kIPI:
            ImprimirLinhaResumo(" ", " ", "IPI", t);
            SomarTotal(periodoIPI, t);
            break;
          case kST:
            ImprimirLinhaResumo(" ", " ", "ST", t);
            SomarTotal(periodoST, t);
            break;
          default:
            break;
        }
      });
  ImprimirGrupoResumo(periodoICMS, periodoIPI, periodoST, "Total do Período", false);
  if (Modelo1()) RepPrintSection(13);
}

void TEntryBook::ImprimirResumoCFOP() {
  if (!FTotalCFOP) return;
  TnClientDataSet* totais = AbrirResumoCFOP();
  if (!totais) return;
  // ICMS, IPI and ST of the classes 1 (in the state), 2 (other states) and 3 (abroad), and of the period.
  TRecTotal classe[4][3] = {};
  // The second index of classe, like the index here, is 0 for ICMS, 1 for IPI and 2 for ST. The
  // first index of classe is the CFOP class itself, so row 0 stays unused.
  TRecTotal periodo[3] = {};
  RepParam("pDescrDados", "RESUMO MENSAL DE OPERAÇÕES E PRESTAÇÕES POR CFOP");
  TField* fCFOP = totais->FieldByName("CodigoCFOP");
  TField* fTipo = totais->FieldByName("TipoImposto");
  RegistersCommon::PercorrerPorChave(
      *totais, {"CodigoCFOP", "TipoImposto"},
      {"ValorContabil", "BaseImposto", "ValorImposto", "IsentasImposto", "OutrasImposto", "VlrExAdicional"},
      [&](const std::vector<double>& somas, const std::vector<Variant>& proxima) {
        TRecTotal t = Registro(somas);
        const int codigo = fCFOP->AsInteger();
        const int c = RegistersCommon::ClasseCFOP(codigo);
        const bool temClasse = c >= 1 && c <= 3;
        int imposto = -1;
        switch (fTipo->AsInteger()) {
          case kICMS: {
            const String descricao = RegistersCommon::DescricaoChave(cdsCFOP, codigo, "DescrCFOP");
            if (FDetalheProdIPI && FLstTotalEstadoCFOP) {
              // The key must be the text the line loop stored, the plain CFOP number, and not the
              // formatted code printed on the line.
              const RegistersCommon::Deducao d = FLstTotalEstadoCFOP->Obter(IntToStr(codigo));
              t.Outras -= d.Outras;
              t.Isentas -= d.Isentas;
            }
            ImprimirLinhaResumo(Nfissfuncoes_u::FormatarCFOP(codigo), descricao, "ICMS", t);
            imposto = 0;
            break;
          }
          case kST:
            ImprimirLinhaResumo(Nfissfuncoes_u::FormatarCFOP(codigo), " ", "ST", t);
            imposto = 2;
            break;
          case kIPI:
            ImprimirLinhaResumo(Nfissfuncoes_u::FormatarCFOP(codigo), " ", "IPI", t);
            imposto = 1;
            break;
          default:
            break;
        }
        // An unknown tax type leaves imposto at -1 and enters no total. A CFOP outside classes 1
        // to 3 has no subtotal but still counts in the period total.
        if (imposto >= 0) {
          if (temClasse) SomarTotal(classe[c][imposto], t);
          SomarTotal(periodo[imposto], t);
        }
        // Comes after the sums so that the class's last row is included in its subtotal. The key
        // of the following row tells whether the class ends here.
        if (temClasse && RegistersCommon::FimClasseCFOP(c, proxima))
          ImprimirGrupoResumo(classe[c][0], classe[c][1], classe[c][2], RegistersCommon::TextoSubtotalCFOP(c), true);
      });
  ImprimirGrupoResumo(periodo[0], periodo[1], periodo[2], "Total do Período", false);
  if (Modelo1()) RepPrintSection(13);
}

}  // namespace EntryBook

FISREP_REPORT_CLASS(EntryBook::TEntryBook)
