// What both entries registers do the same way: their shared run, and the steps over the provider's cursor.
#include "reports/registers/common/EntriesShared.h"

#include <algorithm>
#include <map>
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/LegalBook.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/BaseDll.h"
#include "host/report/Report.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/registers/common/Resumos.h"
#include "reports/registers/ipi/nFisListarMovimentoIPI_U.h"

namespace RegistersCommon {

// Merges the rows of tax type 13 so that one is left per CHAVELCTO. It first reads the rows into
// memory and then edits, because deleting or posting during the scan would disturb the cursor
// being walked. Three ST rows of one entry with VALORIMPOSTO 10, 5 and 2.5 end as one row with
// 17.5. Other tax types are not touched.
void AgruparLinhasST(TnClientDataSet& e) {
  constexpr int kST = 13;
  TField* tipo = e.FieldByName("TIPOIMPOSTO");
  TField* chave = e.FieldByName("CHAVELCTO");
  TField* base = e.FieldByName("BASEIMPOSTO");
  TField* valor = e.FieldByName("VALORIMPOSTO");
  TField* isentas = e.FieldByName("ISENTASIMPOSTO");
  TField* outras = e.FieldByName("OUTRASIMPOSTO");
  // The rows of each entry in the order they were read, so that the sums and the row that keeps them do not
  // depend on the cursor's order.
  struct Linha {
    int64_t Marca;
    double B, V, I, O;
  };
  std::map<double, std::vector<Linha>> linhas;
  for (e.First(); !e.Eof(); e.Next())
    if (tipo->AsInteger() == kST)
      linhas[chave->AsFloat()].push_back(
          {e.Bookmark(), base->AsFloat(), valor->AsFloat(), isentas->AsFloat(), outras->AsFloat()});
  // With no ST row the method returns here and leaves the cursor at its end; after a merge it
  // stands on the first row. Callers should position the cursor themselves.
  if (linhas.empty()) return;
  // Rounding to four places is applied to the finished sums, not to the single rows, so small
  // differences do not add up.
  auto quatro = [](double v) { return Nutil::RoundValor(v, 4); };
  for (auto& [k, v] : linhas) {
    // Bookmarks serve as the reading order here. After the sort, v.back() is the row that is kept
    // and the ones before it are deleted.
    std::sort(v.begin(), v.end(), [](const Linha& a, const Linha& b) { return a.Marca < b.Marca; });
    double B = 0, V = 0, I = 0, O = 0;
    for (const Linha& l : v) {
      B += l.B;
      V += l.V;
      I += l.I;
      O += l.O;
    }
    // Rows are found again by bookmark: an edit may move a row in the cursor's order.
    for (size_t i = 0; i + 1 < v.size(); ++i) {
      e.GotoBookmark(v[i].Marca);
      e.Delete();
    }
    // The entry's last ST row takes the sums of all of them.
    e.GotoBookmark(v.back().Marca);
    // An entry with a single ST row also comes through here: nothing is deleted, and its four
    // amounts are written back rounded.
    e.Edit();
    base->SetAsFloat(quatro(B));
    valor->SetAsFloat(quatro(V));
    isentas->SetAsFloat(quatro(I));
    outras->SetAsFloat(quatro(O));
    e.Post();
  }
  e.First();
}

// Runs the observations module for the current establishment and period and prints its texts. The
// module must have been created, with its book type set, before the call; CriarObjetos does that
// for the shared run. The m1 layout wraps the text over several lines, the other prints one
// section per text.
void ImprimirObservacoes(TnrwBaseDll& book, TnDMPowerParam& modulo, TnClientDataSet& periodo, bool m1,
                         const TnpqLabel* etiObservacao, const std::function<void()>& antesTitulo) {
  TnClientDataSet* main = book.DataSet();
  TnpqPowerParam* p = modulo.Params();
  p->Param("pCodigoEmpresa")->SetValue(main->FieldByName("CodigoEmpresa")->AsString());
  p->Param("pCodigoEstab")->SetValue(main->FieldByName("CodigoEstab")->AsString());
  p->Param("pDataInicial")->SetValue(periodo.FieldByName("DataInicial")->AsString());
  p->Param("pDataFinal")->SetValue(periodo.FieldByName("DataFinal")->AsString());
  modulo.Executar();
  auto* obs = dynamic_cast<TnClientDataSet*>(modulo.FindComponent("nClientDataSet"));
  // Leaving before antesTitulo matters: the callback and the title section must not run when there
  // is nothing to list.
  if (!obs || obs->IsEmpty()) return;
  if (antesTitulo) antesTitulo();
  book.RepPrintSection(m1 ? 23 : 13);
  TField* texto = obs->FieldByName("Texto");
  for (obs->First(); !obs->Eof(); obs->Next()) {
    if (!m1) {
      book.RepParam("pDescricao", texto->AsString());
      book.RepPrintSection(14);
      continue;
    }
    TStringList linhas;
    linhas.Add(texto->AsString());
    if (etiObservacao) book.Rep()->WrapText(&linhas, etiObservacao, true, true);
    for (int i = 0; i < linhas.Count(); ++i) {
      // Section 22 is a test for room and is not printed here. When it does not fit, section 14
      // closes the block before the page ends, and the wrapped text goes on with section 24 on the
      // next page.
      if (!book.Rep()->CanPrintSection(22)) {
        book.RepPrintSection(14);
        book.RepEndOfPage(true);
      }
      book.RepParam("pDescricao", linhas[i]);
      book.RepPrintSection(24);
    }
    // A blank line separates one observation from the next. It is dropped at the foot of a page,
    // where it would just force a break.
    book.RepParam("pDescricao", "");
    if (book.Rep()->CanPrintSection(24)) book.RepPrintSection(24);
  }
  if (m1) book.RepPrintSection(14);
}

void ImprimirOutrasOperacoesGO(TnrwBaseDll& book, const LegalBook& kit, TnClientDataSet& periodo, int secaoTitulo,
                               int secaoLinha, const std::function<void()>& antesTitulo) {
  TnClientDataSet* main = book.DataSet();
  // The three parameters keep their values between sections, so they are emptied first. This
  // happens even when the query finds nothing and the method returns early.
  book.RepParam("pData", "");
  book.RepParam("pNumeroCheque", "");
  book.RepParam("pValor", "");
  // The values are matched to the SQL parameters by position: company, establishment, first date,
  // last date, operation code. The unique_ptr owns the returned cursor, which is therefore freed
  // on the early return and on an exception too.
  std::unique_ptr<TnClientDataSet> q(Nutildb::ExecutarSQL(
      "select OBSERVOUTRAOPERACAOFIS, VALOROUTRAOPERACAOFIS, DATALCTOFIS from OUTRAOPERACAOICMSGO where "
      "CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB   = :pCodigoEstab and DATALCTOFIS between :pDataInicial "
      "and :pDataFinal and CODIGOOPERACAOFIS = :pCodigoOperacao",
      VarArrayOf({main->FieldByName("CodigoEmpresa")->AsInteger(), main->FieldByName("CodigoEstab")->AsInteger(),
                  periodo.FieldByName("DataInicial")->AsDateTime(), periodo.FieldByName("DataFinal")->AsDateTime(),
                  39801})));
  if (q->IsEmpty()) return;
  if (antesTitulo) antesTitulo();
  if (!book.Rep()->CSLContinuo()) book.RepEndOfPage(true);
  book.RepPrintSection(secaoTitulo);
  double total = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    const double valor = q->FieldByName("VALOROUTRAOPERACAOFIS")->AsFloat();
    book.RepParam("pData", q->FieldByName("DATALCTOFIS")->AsString());
    book.RepParam("pNumeroCheque", q->FieldByName("OBSERVOUTRAOPERACAOFIS")->AsString());
    book.RepParam("pValor", kit.FormatarValor(valor, true));
    total += valor;
    book.RepPrintSection(secaoLinha);
  }
  // The total has no section of its own: it goes out through the line section, with its caption in
  // the date column and the description emptied so that the last row's text is not repeated.
  book.RepParam("pData", "Total ");
  book.RepParam("pNumeroCheque", "");
  book.RepParam("pValor", kit.FormatarValor(total, true));
  book.RepPrintSection(secaoLinha);
}

// RS annexes XIV (other credits) and XV (other debits) of the period, by annex and the supplier's state.
void ImprimirAnexosRS(TnrwBaseDll& book, const LegalBook& kit, TDateTime inicio, TDateTime fim, const OpcoesAnexosRS& o,
                      const std::function<void()>& limparLinha) {
  TnClientDataSet* main = book.DataSet();
  std::unique_ptr<TnClientDataSet> q(Nutildb::ExecutarSQL(
      "select LA.DATALCTOCREDDEB, LA.DATALCTOFIS, LA.VALORDEBITOCREDITO, LA.TIPOANEXO, LE.VALORCONTABIL, "
      "LE.NUMERONF, LE.SERIENF, LE.CODIGOPESSOA, LE.ESPECIENF , P.SIGLAESTADO from LCTOFISENTANEXORS LA join "
      "LCTOFISENT LE on LA.CODIGOEMPRESA = LE.CODIGOEMPRESA and LA.CHAVELCTOFISENT = LE.CHAVELCTOFISENT join "
      "PESSOA P on P.CODIGOPESSOA = LE.CODIGOPESSOA where LA.CODIGOEMPRESA = :pCodigoEmpresa and LA.CODIGOESTAB = "
      ":pCodigoEstab and LA.DATALCTOCREDDEB between :pDataInicial and :pDataFinal order by LA.TIPOANEXO,  "
      "P.SIGLAESTADO, LA.DATALCTOCREDDEB, LE.DATALCTOFIS",
      VarArrayOf({main->FieldByName("CodigoEmpresa")->AsInteger(), main->FieldByName("CodigoEstab")->AsInteger(),
                  inicio, fim})));
  if (q->IsEmpty()) return;
  TField* fUF = q->FieldByName("SIGLAESTADO");
  TField* fAnexo = q->FieldByName("TIPOANEXO");
  TField* fVc = q->FieldByName("VALORCONTABIL");
  TField* fVd = q->FieldByName("VALORDEBITOCREDITO");
  // Two levels of running sums, state within annex, rely on the query's order by TIPOANEXO and
  // SIGLAESTADO. With another order the same state would get several totals.
  double anexoVc = 0, anexoVd = 0, ufVc = 0, ufVd = 0;
  String ufAnterior;
  int anexoAnterior = 0;
  auto linhaTotal = [&](const String& texto, double vc, double vd) {
    book.RepParam("pDetalhe", texto);
    book.RepParam("pBaseCalculo", kit.FormatarValor(vc, false));
    book.RepParam("pValorImposto", kit.FormatarValor(vd, false));
    book.RepPrintSection(10);
    limparLinha();
  };
  // linhaTotal clears the line after printing, so the second section 10 is an empty one below the
  // total. The state sums restart here, while the annex sums run on.
  auto totalEstado = [&] {
    linhaTotal("***Total Estado " + ufAnterior, ufVc, ufVd);
    book.RepPrintSection(10);
    ufVc = ufVd = 0;
  };
  auto totalAnexo = [&] {
    linhaTotal(anexoAnterior == 14 ? "***Total Anexo XIV" : "***Total Anexo XV", anexoVc, anexoVd);
    // The loop starts at 1, so LinhasAposXIV = 3 prints two blank lines, and 0 or 1 prints none.
    if (anexoAnterior == 14)
      for (int i = 1; i < o.LinhasAposXIV; ++i) book.RepPrintSection(10);
    anexoVc = anexoVd = 0;
  };
  bool primeiro = true;
  for (q->First(); !q->Eof(); q->Next()) {
    // The room is tested before the row and before the totals that may precede it, so the closing
    // section and the page break come between two finished lines.
    if (o.Modelo1 && o.QuebraModelo1 && !book.Rep()->CanPrintSection(22) && !book.Rep()->CSLContinuo()) {
      book.RepPrintSection(o.SecaoFecho);
      book.RepEndOfPage(true);
    }
    const String uf = fUF->AsString();
    const int anexo = fAnexo->AsInteger();
    // The state total must come before the annex total and before ufAnterior changes. A new annex
    // closes the state as well, even if the next row has the same state: SP in annex 14 followed
    // by SP in annex 15 gives two state totals.
    if (!primeiro && (uf != ufAnterior || anexo != anexoAnterior)) totalEstado();
    limparLinha();
    if (primeiro || anexo != anexoAnterior) {
      // On the first row the sums are still zero, so no total is printed before the first heading.
      // An annex whose two sums are both zero gets no total line either.
      if (anexoVc != 0 || anexoVd != 0) totalAnexo();
      book.RepPrintSection(10);
      book.RepParam("pDetalhe", anexo == 14   ? " Anexo XIV - Outros Créditos"
                                : anexo == 15 ? " Anexo XV - Outros Débitos"
                                              : "");
      book.RepPrintSection(10);
      book.RepParam("pDetalhe", "");
      book.RepPrintSection(10);
    }
    anexoVc += fVc->AsFloat();
    anexoVd += fVd->AsFloat();
    ufVc += fVc->AsFloat();
    ufVd += fVd->AsFloat();
    book.RepParam("pBaseCalculo", kit.FormatarValor(fVc->AsFloat(), false));
    book.RepParam("pEspecieNF", q->FieldByName("ESPECIENF")->AsString());
    book.RepParam("pSerieNF", q->FieldByName("SERIENF")->AsString());
    book.RepParam("pDataEmissao", q->FieldByName("DATALCTOFIS")->AsString());
    book.RepParam("pValorImposto", kit.FormatarValor(fVd->AsFloat(), false));
    book.RepParam("pNumeroNF", Xorbfuncoes_u::FmtNumero(q->FieldByName("NUMERONF")->AsString(), 9));
    book.RepParam("pSiglaEstado", uf);
    book.RepParam("pCodigoPessoa", q->FieldByName("CODIGOPESSOA")->AsString());
    // "dd/mm", not "dd / mm": the entry-date column of the document lines holds five characters, the species or
    // the number start one blank after it, and the spaced date would lose its month there.
    book.RepParam("pDataEntrada", FormatDateTime("dd/mm", q->FieldByName("DATALCTOCREDDEB")->AsDateTime()));
    book.RepPrintSection(9);
    limparLinha();
    // The previous keys are updated after the row is printed, since the totals at the next change,
    // and those after the loop, must carry the names of the group that has ended.
    ufAnterior = uf;
    anexoAnterior = anexo;
    primeiro = false;
  }
  // No row follows the last group, so its totals are printed here. The query is known to have rows
  // at this point, so ufAnterior and anexoAnterior are set.
  totalEstado();
  if (anexoVc != 0 || anexoVd != 0) totalAnexo();
  if (o.Modelo1) book.RepPrintSection(o.SecaoFecho);
}

// --- Small shared pieces ---

void CamposEntrada::Mapear(TnClientDataSet& e, bool exigirEmitente) {
  auto f = [&e](const char* nome) { return e.FieldByName(nome); };
  // The emitter columns may be absent when the provider was not asked for them. FindField then
  // leaves a null pointer, so code that reads NomePessoa, TipoInscr and the other emitter fields
  // must check it unless exigirEmitente was true.
  auto emitente = [&](const char* nome) { return exigirEmitente ? e.FieldByName(nome) : e.FindField(nome); };
  CodigoPessoa = f("CodigoPessoa");
  SiglaEstado = f("SiglaEstado");
  DataLctoFis = f("DataLctoFis");
  DataEmissao = f("DataEmissao");
  NumeroNF = f("NumeroNF");
  EspecieNF = f("EspecieNF");
  SerieNF = f("SerieNF");
  SubSerieNF = f("SubSerieNF");
  CodigoCFOP = f("CodigoCFOP");
  ValorContabil = f("ValorContabil");
  ValorContabilCFOP = f("ValorContabilCFOP");
  BaseImposto = f("BaseImposto");
  AliqImposto = f("AliqImposto");
  ValorImposto = f("ValorImposto");
  IsentasImposto = f("IsentasImposto");
  OutrasImposto = f("OutrasImposto");
  TipoImposto = f("TipoImposto");
  CodigoOperacaoFis = f("CodigoOperacaoFis");
  ComplHist = f("ComplHist");
  ContaCtbLivro = f("ContaCtbLivro");
  ValorExVlrAdicional = f("VALOREXVALORADICIONAL");
  ChaveLcto = f("ChaveLcto");
  NomePessoa = emitente("NomePessoa");
  TipoInscr = emitente("TipoInscr");
  InscrFederal = emitente("InscrFederal");
  InscrEstad = emitente("InscrEstad");
  SiglaEstadoPessoa = emitente("SiglaEstadoPessoa");
}

// "1" and "2" give "1/2"; when one of them is empty the other stands alone, without a slash.
String SerieSubSerie(const String& serie, const String& subSerie) {
  return !serie.empty() && !subSerie.empty() ? serie + "/" + subSerie : serie + subSerie;
}

// Type 4 shows the state registration in place of the federal one. In modelo1 types 1 to 3 get a
// caption, so type 2 gives "CNPJ: " and the number, then the state registration and the state;
// other types go without a caption. The second form has no captions and narrower gaps.
String TextoInscricaoEmitente(bool modelo1, int tipo, const String& fed, const String& est, const String& uf) {
  if (modelo1) {
    static const char* const kTipos[] = {"CPF: ", "CNPJ: ", "CEI: "};
    if (tipo >= 1 && tipo <= 3) return kTipos[tipo - 1] + fed + "    " + est + "   " + uf;
    if (tipo == 4) return "Ins.Estadual: " + est + "    " + uf;
    return fed + "    " + est + "   " + uf;
  }
  if (tipo == 4) return est + "  " + uf;
  return fed + "  " + est + " " + uf;
}

// The result is pasted as it is into the "in (...)" of the filter in ImprimirOperacoes, so it must
// stay a comma-separated list of numbers and not be empty. The state must come trimmed and in
// capitals, as that method passes it; other texts fall to the last list.
String CodigosOperacaoST(const String& uf) {
  if (uf == "SC") return "11400, 11401, 11404, 11410, 11411, 11412, 11420, 11414, 11422";
  if (uf == "RS") return "11400, 11401, 11404, 11413";
  if (uf == "PA") return "11400, 11401, 11404, 11415, 11416, 11417, 11418, 11419";
  if (uf == "AP") return "11400, 11401, 11404, 11421";
  return "11400, 11401, 11404, 11402";
}

// The cursor must be indexed by the key field, as ImprimirEstabelecimento does for cdsCFOP and
// cdsOperacaoFis. A null cursor or an unknown key gives one blank rather than an empty text. A
// successful search moves the cursor.
String DescricaoChave(TnClientDataSet* cursor, const Variant& chave, const char* campo) {
  if (cursor && cursor->FindKey({chave})) return cursor->FieldByName(campo)->AsString();
  return " ";
}

const char* TextoSubtotalCFOP(int classe) {
  static const char* const kSubtotais[] = {"", "*** Subtotal no Estado", "*** Subtotal nos Outros Estados",
                                           "*** Subtotal Exterior"};
  return classe >= 1 && classe <= 3 ? kSubtotais[classe] : "";
}

// proxima holds the key of the next group with the CFOP in its first place. An empty vector means
// that no group follows, which also ends the class, so the last subtotal is not lost.
bool FimClasseCFOP(int classe, const std::vector<Variant>& proxima) {
  return proxima.empty() || ClasseCFOP(proxima[0].AsInteger()) != classe;
}

// --- The shared run ---

TRegistroEntradas::TRegistroEntradas(TnrwReport* rep, LegalBookPolicy politica)
    : TnrwBaseDll(rep), FKit(*this, std::move(politica)) {
  // Bound for the life of the object, unlike the section and page handlers, which ImprimirInterno
  // binds for one pass and LiberarPassagem clears. The destructor has to clear it, as the report
  // may outlive this object.
  Rep()->OnBeforeReport.Bind(this, &TRegistroEntradas::DoBeforeReport);
  FKit.OnPaginaEspecial = [this] { FTipoCabecalho = 1; };
}

TRegistroEntradas::~TRegistroEntradas() {
  if (Rep()) Rep()->OnBeforeReport.Clear();
  // These objects can still exist here, because LiberarPassagem keeps them when
  // LiberarNoFimDaPassagem returns false.
  Nutilform::DestruirDMDefinitivo(FDMFisco);
  Nutilform::DestruirDMDefinitivo(FDMObs);
  Nutildb::DestruirSQL(cdsCFOPICMSSP);
}

void TRegistroEntradas::DoBeforeReport(TObject*) { FKit.PrepararDuasPassagens(); }

void TRegistroEntradas::DoBeforeSection(TObject*, int Section) {
  // The number has to be set before section 1 is drawn; DoAfterSection then adds the column
  // headings below that section.
  if (Section == 1) FKit.NumerarPagina();
}

// Prints the column headings that go with FTipoCabecalho right after section 1. The first entry of
// that type decides, and a section number of 0 means that the layout in use has no headings for
// it. To change the headings of the coming pages, set FTipoCabecalho before their section 1 is
// printed.
void TRegistroEntradas::DoAfterSection(TObject*, int Section) {
  if (Section != 1) return;
  for (const CabecalhoColunas& c : FCabecalhos) {
    if (c.Tipo != FTipoCabecalho) continue;
    const int secao = Modelo1() ? c.SecaoGrafico : c.SecaoTexto;
    if (secao == 0) return;
    std::vector<TnpqShape*> formas;
    if (Modelo1())
      for (const String& nome : c.Formas)
        if (Rep()->ObjectNameExists(nome)) formas.push_back(Rep()->ShapeByName(nome));
    // The shapes are shown just while the heading section is printed and hidden again, so that
    // they do not appear with other sections. Names missing from the report layout were skipped
    // above.
    for (TnpqShape* f : formas) f->SetVisible(true);
    RepPrintSection(secao);
    for (TnpqShape* f : formas) f->SetVisible(false);
    return;
  }
}

// The kit is told whether the periods have run out. The null check covers a page that ends before
// CriarObjetos has built the period cursor.
void TRegistroEntradas::DoAfterPage(TObject*) { FKit.DoAfterPage(cdsPeriodo && cdsPeriodo->Eof()); }

void TRegistroEntradas::LerParametros() {
  FKit.IniciarPassagem();
  // Blank or unreadable dates become 0 instead of raising an error here; ImprimirInterno rejects
  // them with its own message when it validates. Totalização falls back to 3 and the order to 1 in
  // the same way.
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  FListarEmitente = RepParam("pImprimirDadosPessoa") == "1";
  FListarEmitentes = RepParam("pListarEmitentes") == "1";
  FTotalizacao = StrToIntDef(Trim(RepParam("pTotalizacao")), 3);
  FEmitirLinhaHorizontal = RepParam("pEmitirLinhaH") == "1";
  FTotalEstado = RepParam("pTotaisEstado") == "1";
  FTotalCFOP = RepParam("pTotaisNatureza") == "1";
  FImprimirComplementar = RepParam("pImprimirComplementar") == "1";
  FOrdenar = StrToIntDef(Trim(RepParam("pOrdenar")), 1);
  RepParam("pAno", IntToStr(YearOf(FDataInicial)));
}

// Runs one pass of the book. The order is fixed: parameters, checks, handlers, objects, then the
// establishments one by one through the kit, and last the book control record. An empty main
// cursor prints nothing.
void TRegistroEntradas::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  AntesDaImpressao();
  FKit.FImpressaoReservado = false;
  Rep()->MsgConfigurar({"Mensagem"});

  LerParametros();
  // Confirmation and date checks belong to the first pass of a book printed on its own. A second
  // pass or a book inside a composite report skips them, and also keeps the title and book type
  // already in the parameters.
  if (!FKit.FRelatorioComposto && !FKit.FSegundaPassagem) {
    if (!FKit.ConfirmarAtualizacaoLivro()) return;
    if (FDataInicial == 0) throw Exception("Data inicial inválida.");
    if (FDataFinal == 0) throw Exception("Data final inválida.");
    if (FDataInicial > FDataFinal) throw Exception("A Data Inicial deve ser menor que a Data Final!");
    RepParam("pTitulo", "L I V R O  R E G I S T R O   D E   E N T R A D A S");
    RepParam("pTipoLivro", "1");
  }

  FPodeEmitirLinhaH = false;
  FKit.FTermo = false;
  // The handlers are bound after the checks, so a refusal or an invalid date leaves none behind.
  // From here on both ways out go through LiberarPassagem, which clears them.
  Rep()->OnAfterSection.Bind(this, &TRegistroEntradas::DoAfterSection);
  Rep()->OnBeforeSection.Bind(this, &TRegistroEntradas::DoBeforeSection);
  Rep()->OnAfterPage.Bind(this, &TRegistroEntradas::DoAfterPage);
  try {
    CriarObjetos();
    FKit.CalcularPeriodoTermo(main, FDataInicial, FDataFinal);
    FKit.PercorrerEstabelecimentos(main, [this] { ImprimirEstabelecimento(); });
    FKit.AtualizarControleLivro();
  } catch (...) {
    // The release is done before the exception goes on, otherwise the report would keep calling
    // handlers of an interrupted pass.
    LiberarPassagem();
    throw;
  }
  LiberarPassagem();
}

// Runs in both passes. The labels, the book's own objects and the book control are set up each
// time; the period cursor and the calculation modules are built in the first pass and used again
// in the second.
void TRegistroEntradas::CriarObjetos() {
  FEtqTemp = Rep()->ObjectNameExists("etiDetalheCurto") ? Rep()->LabelByName("etiDetalheCurto") : nullptr;
  FEtqObs = Modelo1() && Rep()->ObjectNameExists("etiObservacao") ? Rep()->LabelByName("etiObservacao") : nullptr;
  CriarObjetosProprios();
  FKit.CriarControleLivro();
  // The second pass stops here and depends on LiberarPassagem having kept the modules, the period
  // cursor and their parameters.
  if (FKit.FSegundaPassagem) return;

  cdsPeriodo.reset(Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, FTotalizacao));
  cdsPeriodo->SetIndexFieldNames("Seq");

  // A module left from an earlier run is destroyed before its pointer is overwritten, or it would
  // be lost without being freed.
  Nutilform::DestruirDMDefinitivo(FDMFisco);
  FDMFisco = dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDMNovo("TnFisDPListarLctoFisFisco", nullptr));
  if (!FDMFisco) throw Exception("Módulo TnFisDPListarLctoFisFisco não é um módulo de cálculo");
  TnpqPowerParam* p = FDMFisco->Params();
  // No PIS/COFINS lines: the book prints none, and their query costs nearly as much as the lines'.
  for (const char* nome : {"pEntrada", "pListarICMS", "pListarIPI", "pListarSubTribut", "pListarCompl"})
    p->Param(nome)->SetValue("1");
  // These switches decide which cursors the module fills. The summaries opened by
  // AbrirResumoEstado and AbrirResumoCFOP read cdsTotalEstado and cdsTotalCFOP from this same
  // module.
  p->Param("pTotalEstado")->SetValue(FTotalEstado ? "1" : "0");
  p->Param("pTotalCFOP")->SetValue(FTotalCFOP ? "1" : "0");
  p->Param("pListarDadosPessoa")->SetValue(FListarEmitente ? "1" : "0");
  p->Param("pDetalharIPI")->SetValue(RepParam("pDetalharIPI"));

  Nutilform::DestruirDMDefinitivo(FDMObs);
  FDMObs = dynamic_cast<TnDMPowerParam*>(Nutilform::CriarDMNovo("TnGemDPListarControleLivroObs", nullptr));
  if (!FDMObs) throw Exception("Módulo TnGemDPListarControleLivroObs não é um módulo de cálculo");
  FDMObs->Params()->Param("pTipoLivro")->SetValue(RepParam("pTipoLivro"));

  if (FKit.FImprimirTermos) {
    FKit.CriarConfigLivro();
    CriarTermo();
  }
}

// Loads the lines of the establishment once for the whole date range and then prints period by
// period from that cursor. FDMFisco must exist, and IniciarEstabelecimento runs after the fields
// are mapped, so a derived book can use F there.
void TRegistroEntradas::ImprimirEstabelecimento() {
  TnClientDataSet* main = DataSet();
  const int empresa = main->FieldByName("CodigoEmpresa")->AsInteger();
  const int estab = main->FieldByName("CodigoEstab")->AsInteger();
  FKit.IniciarEstabelecimento(empresa, estab, FDataInicial, FDataFinal);

  TnpqPowerParam* p = FDMFisco->Params();
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(empresa));
  p->Param("pCodigoEstab")->SetValue(IntToStr(estab));
  p->Param("pDataInicial")->SetValue(DateToStr(FDataInicial));
  p->Param("pDataFinal")->SetValue(DateToStr(FDataFinal));
  FDMFisco->Executar();
  // The cursors are looked up after each Executar and belong to the module. They must not be freed
  // here, and they are set to null when LiberarPassagem destroys the module.
  cdsEntrada = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("nClientDataSet"));
  if (!cdsEntrada) throw Exception("Cursor nClientDataSet não encontrado no módulo TnFisDPListarLctoFisFisco");
  cdsCFOP = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsCFOP"));
  // FindKey searches by the current index, so DescricaoChave and ImprimirOperacoes depend on these
  // two index settings.
  if (cdsCFOP) cdsCFOP->SetIndexFieldNames("CodigoCFOP");
  cdsOperacaoFis = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsOperacaoFis"));
  if (cdsOperacaoFis) cdsOperacaoFis->SetIndexFieldNames("CodigoOperacaoFis");
  // The emitter columns are demanded just when FListarEmitente is on, the same switch that went to
  // the module as pListarDadosPessoa.
  F.Mapear(*cdsEntrada, FListarEmitente);
  IniciarEstabelecimento();

  const TDateTime inicioAtiv = LegalBook::InicioAtividade(main->FindField("DataInicioAtiv"));
  const TDateTime fimAtiv = LegalBook::FimAtividade(main->FindField("DataEncerAtiv"));
  TField* dataIni = cdsPeriodo->FieldByName("DataInicial");
  FKit.FiltrarPeriodosAtividade(cdsPeriodo.get(), "DataInicial", "DataFinal");
  TField* dataFim = cdsPeriodo->FieldByName("DataFinal");
  bool primeiro = true;
  // The loop header does not advance the cursor. Next() is called in the body, since the reserved
  // space needs the end of the following period before this turn is over.
  for (cdsPeriodo->First(); !cdsPeriodo->Eof();) {
    FTipoCabecalho = 1;
    FPodeEmitirLinhaH = false;
    FKit.FQuebrarLivro = false;
    FKit.FPeriodoInicial = dataIni->AsDateTime();
    // The kit's period is cut to the time of activity: a January period with activity starting on
    // the 10th runs from the 10th, and one that ends after the closing date stops at that date.
    // The rows of cdsPeriodo keep their full dates.
    if (primeiro && inicioAtiv > FKit.FPeriodoInicial) FKit.FPeriodoInicial = inicioAtiv;
    FKit.FPeriodoFinal = std::min<double>(dataFim->AsDateTime(), fimAtiv);
    primeiro = false;
    IniciarPeriodo();

    ImprimirPeriodo();

    // dataFim reads the current row, so the date is saved before Next(). After the last period
    // there is no next row, and the saved date is used.
    const TDateTime fimAtual = dataFim->AsDateTime();
    cdsPeriodo->Next();
    FKit.ImprimirEspacoReservado(cdsPeriodo->Eof() ? fimAtual : dataFim->AsDateTime());
    if (cdsPeriodo->Eof()) {
      // FTermo is raised just around the list of emitters that follows the last period. The
      // heading type is swapped for the list and put back, so the page ended below has the type it
      // had before.
      FKit.FTermo = true;
      if (FListarEmitentes) {
        const int tipo = FTipoCabecalho;
        FTipoCabecalho = FTipoCabecalhoLCE;
        ImprimirListaEmitentes();
        FTipoCabecalho = tipo;
      }
      FKit.FTermo = false;
    }
    if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  }
  // The kit warns in the drawing pass only, so a two-pass print lists each warning once.
  FKit.FimEstabelecimento();
}

// Ends a pass, after success or failure. What the second pass needs survives when
// LiberarNoFimDaPassagem returns false; the handlers are cleared either way. The decision is taken
// before FinalizarPassagem is called, and the derived book frees its own objects first, while the
// shared cursors still exist.
void TRegistroEntradas::LiberarPassagem() {
  const bool liberar = LiberarNoFimDaPassagem();
  LiberarObjetosProprios(liberar);
  if (liberar) {
    // cdsMovimentoIPI comes from this generator, and FOutrasNaoCreditado is a field of
    // cdsCFOPICMSSP, so these pointers are set to null together with their owners.
    FGerarMovimentoIPI.reset();
    cdsMovimentoIPI = nullptr;
    cdsPeriodo.reset();
    Nutilform::DestruirDMDefinitivo(FDMObs);
    Nutilform::DestruirDMDefinitivo(FDMFisco);
    cdsEntrada = cdsCFOP = cdsOperacaoFis = nullptr;
    Nutildb::DestruirSQL(cdsCFOPICMSSP);
    FOutrasNaoCreditado = nullptr;
  }
  FKit.FinalizarPassagem();
  Rep()->OnAfterSection.Clear();
  Rep()->OnBeforeSection.Clear();
  Rep()->OnAfterPage.Clear();
  RepParam("pRelatorioComposto", "0");
}

// With preencher false the same parameters are emptied instead of filled, so that amounts of an
// earlier line do not show up again in the section.
void TRegistroEntradas::PreencherValores(std::initializer_list<std::pair<String, double>> valores, bool zeroComoTexto,
                                         bool preencher) {
  for (const auto& [nome, valor] : valores) RepParam(nome, preencher ? FormatarValor(valor, zeroComoTexto) : "");
}

// The index must begin with the entry date, because the range gives just that one value for each
// end. The filter narrows the rows within the range. The dates are the full ones of the cdsPeriodo
// row, not the period cut by the kit.
void TRegistroEntradas::FiltrarPeriodo(const String& filtroOperacao, const String& indice) {
  // The establishment's lines are sorted once; each period is a range of dates on that order.
  if (!SameText(cdsEntrada->GetIndexFieldNames(), indice)) cdsEntrada->SetIndexFieldNames(indice);
  cdsEntrada->SetFilter(filtroOperacao);
  cdsEntrada->SetFiltered(true);
  cdsEntrada->SetRange({Variant(cdsPeriodo->FieldByName("DataInicial")->AsDateTime())},
                       {Variant(cdsPeriodo->FieldByName("DataFinal")->AsDateTime())});
  cdsEntrada->First();
}

void TRegistroEntradas::AbrirNaoCreditado(const char* sql, const char* indice) {
  TnClientDataSet* main = DataSet();
  const Variant valores =
      VarArrayOf({main->FieldByName("CodigoEmpresa")->AsInteger(), main->FieldByName("CodigoEstab")->AsInteger(),
                  FKit.FPeriodoInicial, FKit.FPeriodoFinal});
  // The SQL text is run at the first call and later calls just refresh it with new values, so a
  // different text would be ignored until the cursor is released. Both ways expect the values in
  // the order company, establishment, first date, last date.
  if (!cdsCFOPICMSSP)
    cdsCFOPICMSSP = Nutildb::ExecutarSQL(sql, valores);
  else
    Nutildb::RefreshSQL(cdsCFOPICMSSP, valores);
  cdsCFOPICMSSP->SetIndexFieldNames(indice);
  // The field pointer is taken again after each opening, since it must belong to the cursor as it
  // stands now.
  FOutrasNaoCreditado = cdsCFOPICMSSP->FieldByName("OUTRAS");
}

void TRegistroEntradas::GerarMovimentoIPI(bool quebrarPorAliquota) {
  TnClientDataSet* main = DataSet();
  // The new generator replaces the previous one and frees it, so a cdsMovimentoIPI pointer kept
  // from an earlier period is no longer valid. The movement covers the period cut to the time of
  // activity.
  FGerarMovimentoIPI = std::make_unique<TnFisListarMovimentoIPI>();
  FGerarMovimentoIPI->SetCodigoEmpresa(main->FieldByName("CodigoEmpresa")->AsInteger());
  FGerarMovimentoIPI->SetCodigoestab(main->FieldByName("CodigoEstab")->AsInteger());
  FGerarMovimentoIPI->SetDataInicial(FKit.FPeriodoInicial);
  FGerarMovimentoIPI->SetDataFinal(FKit.FPeriodoFinal);
  FGerarMovimentoIPI->SetEhLivroIPI(false);
  if (quebrarPorAliquota) FGerarMovimentoIPI->SetQuebrarPorAliquota(true);
  FGerarMovimentoIPI->Executar();
  cdsMovimentoIPI = FGerarMovimentoIPI->CdsMovimentoIPI();
}

void TRegistroEntradas::PreencherCabecalhoEstabelecimento(int tipoInscrFederal) {
  TnClientDataSet* main = DataSet();
  // pResultTemIPI is read back from the module, so this method has to run after
  // FDMFisco->Executar(). Blank or unreadable text counts as no IPI.
  FTemIPI = StrToIntDef(Trim(FDMFisco->Param("pResultTemIPI")), 0) == 1;
  RepParam("pNomeEstab", main->FieldByName("NomeEmpresa")->AsString());
  RepParam("pInscrFed",
           Xorbfuncoes_u::FormatarInscrFederal(tipoInscrFederal, main->FieldByName("InscrFederal")->AsString(),
                                               main->FieldByName("CodigoEmpresa")->AsInteger(), true));
  RepParam("pInscrEstad", "Inscrição Estadual: " +
                              Xorbfuncoes_u::FormatarInscricaoEstadual(main->FieldByName("InscrEstad")->AsString()));
  RepParam("pDataPeriodoIni", DateToStr(FKit.FPeriodoInicial));
  RepParam("pDataPeriodoFim", DateToStr(FKit.FPeriodoFinal));
}

void TRegistroEntradas::PreencherIdentificacao(TDateTime data, const String& numero, const String& especie,
                                               const String& serie, const String& subSerie, const String& emissao,
                                               const String& pessoa, const String& uf) {
  PreencherIdentificacao(FormatarIdentificacao(data, numero, especie, serie, subSerie, emissao, pessoa, uf));
}

// Formats without touching the report, so the texts can be kept and sent later by the overload
// that takes a TextoIdentificacao. The values are given by position: their order must follow the
// fields of that struct. An entry of 5 March 2020 gives "2020" and "05/03".
TRegistroEntradas::TextoIdentificacao TRegistroEntradas::FormatarIdentificacao(
    TDateTime data, const String& numero, const String& especie, const String& serie, const String& subSerie,
    const String& emissao, const String& pessoa, const String& uf) {
  return {IntToStr(YearOf(data)),
          FormatDateTime("dd/mm", data),
          numero,
          especie,
          SerieSubSerie(serie, subSerie),
          emissao,
          pessoa,
          uf};
}

void TRegistroEntradas::PreencherIdentificacao(const TextoIdentificacao& t) {
  RepParam("pAno", t.Ano);
  RepParam("pDataEntrada", t.Dia);
  RepParam("pNumeroNF", t.Numero);
  RepParam("pEspecieNF", t.Especie);
  RepParam("pSerieNF", t.Serie);
  RepParam("pDataEmissao", t.Emissao);
  RepParam("pCodigoPessoa", t.Pessoa);
  RepParam("pSiglaEstado", t.UF);
}

// The list of emitter codes (LCE) of the whole printed range.
void TRegistroEntradas::ImprimirEmitentes(const SecoesLCE& secoes) {
  TnClientDataSet* main = DataSet();
  // The EXISTS clause keeps emitters with at least one CFOP line of the two tax types passed as
  // the last values. The date parameters occur twice in the text but have one value each in the
  // array, so it holds six values for six names.
  const String sql =
      "SELECT DISTINCT L.CODIGOPESSOA, P.NOMEPESSOA, P.SIGLAESTADO, P.INSCRFEDERAL, P.INSCRESTAD, P.TIPOINSCR, "
      "P.INSCRPROD, P.PRODUTRURAL FROM LCTOFISENT L, PESSOA P WHERE L.CODIGOPESSOA = P.CODIGOPESSOA AND "
      "L.CODIGOEMPRESA = :pCODIGOEMPRESA AND L.CODIGOESTAB = :pCODIGOESTAB AND L.DATALCTOFIS BETWEEN :pDATAINICIAL "
      "AND :pDATAFINAL AND EXISTS (SELECT 1 FROM LCTOFISENTCFOP LC WHERE LC.CODIGOEMPRESA = L.CODIGOEMPRESA AND "
      "LC.CHAVELCTOFISENT = L.CHAVELCTOFISENT AND LC.DATALCTOFIS BETWEEN :PDATAINICIAL AND :PDATAFINAL AND "
      "LC.TIPOIMPOSTO IN (:PICMS,:PISSICMS)) ORDER BY L.CODIGOPESSOA";
  std::unique_ptr<TnClientDataSet> q(
      Nutildb::ExecutarSQL(sql,
                           VarArrayOf({main->FieldByName("CodigoEmpresa")->AsInteger(),
                                       main->FieldByName("CodigoEstab")->AsInteger(), FDataInicial, FDataFinal, 1, 3}),
                           false, false, 10));
  auto imprimir = [this](const std::vector<int>& s) {
    for (int n : s) RepPrintSection(n);
  };
  if (!q->IsEmpty()) {
    // The dates of the whole range replace those of the last period before the page is ended, so
    // the pages of the list carry the range that the list covers.
    RepParam("pDataPeriodoIni", DateToStr(FDataInicial));
    RepParam("pDataPeriodoFim", DateToStr(FDataFinal));
    if (!Rep()->CSLContinuo()) RepEndOfPage(true);
    imprimir(secoes.Abertura);
  }
  for (q->First(); !q->Eof(); q->Next()) {
    RepParam("pCodigo", q->FieldByName("CODIGOPESSOA")->AsString());
    RepParam("pEmitente", q->FieldByName("NOMEPESSOA")->AsString());
    RepParam("pUF", q->FieldByName("SIGLAESTADO")->AsString());
    RepParam("pInscrFeder", q->FieldByName("INSCRFEDERAL")->AsString());
    RepParam("pInscrEst", q->FieldByName("INSCRESTAD")->AsString());
    RepPrintSection(secoes.Linha);
    // The room is tested after each line, so there is space for the closing section when the page
    // has to end. The new page starts with the Reabertura sections, which may differ from the
    // opening ones.
    if (!Rep()->CanPrintSection(22)) {
      RepPrintSection(secoes.Fecho);
      RepEndOfPage(true);
      imprimir(secoes.Reabertura);
    }
  }
  RepPrintSection(secoes.Fecho);
}

// Lists the period's lines by fiscal operation, with a total for each operation and, for tax type
// 13, for each state inside it. Returns false when no line qualifies, and then no page is ended
// and nothing is printed. The filter set here stays on cdsEntrada; FiltrarPeriodo replaces it at
// its next call.
bool TRegistroEntradas::ImprimirOperacoes(const OpcoesOperacoes& o) {
  constexpr int kST = 13;
  const String uf = UpperCase(Trim(DataSet()->FieldByName("SIGLAESTADO")->AsString()));
  // The range 402 to 413 never meets a real code (all are 11400 or more): the ST clause only restates it.
  cdsEntrada->SetFilter("((CodigoOperacaoFis is not null) and (CodigoOperacaoFis in (" + CodigosOperacaoST(uf) +
                        ") and  TipoImposto = 13) or ((CodigoOperacaoFis is not null) and (CodigoOperacaoFis < 402 or "
                        "CodigoOperacaoFis > 413))) and " +
                        FiltroPeriodo(cdsPeriodo->FieldByName("DataInicial")->AsDateTime(),
                                      cdsPeriodo->FieldByName("DataFinal")->AsDateTime()) +
                        " and (BaseImposto <> 0 or ValorImposto <> 0)");
  cdsEntrada->SetFiltered(true);
  if (cdsEntrada->IsEmpty()) return false;
  if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  FTipoCabecalho = 1;
  // The order is saved because the group breaks below need another one. It is put back at the end,
  // so that FiltrarPeriodo finds the cursor sorted by date again for the next period.
  const String indice = cdsEntrada->GetIndexFieldNames();
  cdsEntrada->SetIndexFieldNames("TipoImposto;CodigoOperacaoFis;SiglaEstado");
  double opBase = 0, opImposto = 0, ufBase = 0, ufImposto = 0;
  String ufST;
  int grupoTipo = -1, grupoOp = -1;
  bool pulando = false;  // the rows of an operation of group 24
  // Clears the line before and after the total, so no column of a document line is printed beside
  // it and the total does not leak into the next line.
  auto total = [&](const String& texto, double base, double imposto, bool linhaApos) {
    o.Limpar();
    RepParam("pDetalhe", texto);
    RepParam("pBaseCalculo", FormatarValor(base, true));
    RepParam("pValorImposto", FormatarValor(imposto, o.ImpostoZeroComoTexto));
    RepPrintSection(10);
    o.Limpar();
    if (linhaApos) RepPrintSection(10);
  };
  auto fecharGrupo = [&] {
    // Nothing is closed before the first group, marked by grupoTipo -1, nor after a skipped
    // operation, which has no lines to total.
    if (grupoTipo < 0 || pulando) return;
    if (grupoTipo == kST && !ufST.empty()) total("*** Total Estado " + ufST, ufBase, ufImposto, true);
    total("*** Total Operação " + IntToStr(grupoOp), opBase, opImposto, o.LinhaAposTotalOperacao);
  };
  for (cdsEntrada->First(); !cdsEntrada->Eof(); cdsEntrada->Next()) {
    const double B = F.BaseImposto->AsFloat(), V = F.ValorImposto->AsFloat();
    if (B + V == 0) continue;
    const int tipo = F.TipoImposto->AsInteger(), op = F.CodigoOperacaoFis->AsInteger();
    // Operation 11400 of type 13 with SC 100 and 50, then RS 30, prints a total of 150 for SC at
    // the change of state. When the operation ends, fecharGrupo prints 30 for RS and then 180 for
    // the operation.
    if (tipo != grupoTipo || op != grupoOp) {
      fecharGrupo();
      grupoTipo = tipo;
      grupoOp = op;
      o.Limpar();
      opBase = opImposto = ufBase = ufImposto = 0;
      ufST.clear();
      String descricao;
      // The flag is reset after fecharGrupo, which still needs the value of the group that has
      // just ended.
      pulando = false;
      if (cdsOperacaoFis && cdsOperacaoFis->FindKey({op})) {
        pulando = cdsOperacaoFis->FieldByName("CodigoGruOperacaoFis")->AsInteger() == 24;
        descricao = cdsOperacaoFis->FieldByName("DescrOperacaoFis")->AsString();
      }
      // The group keys are already set, so the remaining rows of a skipped operation do not come
      // in here again and are passed over by the pulando branch below.
      if (pulando) continue;
      RepParam("pDetalhe", " ");
      if (FKit.FModeloImpressao == 2 && Rep()->CanPrintSection(10)) RepPrintSection(10);
      // A description longer than the detail label goes on to a second detail line.
      TStringList titulo;
      titulo.Add(IntToStr(op) + " " + descricao);
      if (FEtqTemp) Rep()->WrapText(&titulo, FEtqTemp, true, true);
      for (int i = 0; i < titulo.Count(); ++i) {
        RepParam("pDetalhe", titulo[i]);
        RepPrintSection(10);
      }
      RepParam("pDetalhe", " ");
      if (Rep()->CanPrintSection(10)) RepPrintSection(10);
    } else if (pulando) {
      continue;
    } else if (tipo == kST && !ufST.empty() && F.SiglaEstado->AsString() != ufST) {
      total("*** Total Estado " + ufST, ufBase, ufImposto, true);
      ufBase = ufImposto = 0;
    }
    // The callback prints the row on which cdsEntrada stands, so it must not move that cursor. The
    // amounts are added afterwards, and a total printed above therefore does not include this row.
    o.ImprimirLinha();
    opBase += B;
    opImposto += V;
    if (tipo == kST) {
      ufBase += B;
      ufImposto += V;
      ufST = F.SiglaEstado->AsString();
    }
  }
  fecharGrupo();
  cdsEntrada->SetIndexFieldNames(indice);
  if (o.SecaoFecho > 0) RepPrintSection(o.SecaoFecho);
  return true;
}

// Gives one of the module's total cursors, filtered to the current period and sorted as asked.
// Null means that the cursor does not exist or has no rows in the period, so callers skip the
// summary. The cursor stays the module's property.
TnClientDataSet* TRegistroEntradas::TotaisDoPeriodo(const char* nome, const char* indice) {
  auto* totais = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent(nome));
  if (!totais) return nullptr;
  totais->SetFilter(FiltroPeriodo(cdsPeriodo->FieldByName("DataInicial")->AsDateTime(),
                                  cdsPeriodo->FieldByName("DataFinal")->AsDateTime()));
  totais->SetFiltered(true);
  if (totais->IsEmpty()) return nullptr;
  totais->SetIndexFieldNames(indice);
  return totais;
}

// The estados cursor is set, possibly to null, even when the method returns null for the totals.
// Its index on SiglaEstado is what a search for the state's description needs.
TnClientDataSet* TRegistroEntradas::AbrirResumoEstado(TnClientDataSet*& estados) {
  estados = dynamic_cast<TnClientDataSet*>(FDMFisco->FindComponent("cdsEstado"));
  if (estados) estados->SetIndexFieldNames("SiglaEstado");
  TnClientDataSet* totais = TotaisDoPeriodo("cdsTotalEstado", "SiglaEstado;TipoImposto");
  if (!totais) return nullptr;
  if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  FTipoCabecalho = 2;
  return totais;
}

TnClientDataSet* TRegistroEntradas::AbrirResumoCFOP() {
  // The order by CFOP and then tax type brings the taxes of one CFOP together, so the summary can
  // be printed group by group.
  TnClientDataSet* totais = TotaisDoPeriodo("cdsTotalCFOP", "CodigoCFOP;TipoImposto");
  if (!totais) return nullptr;
  // DoAfterSection looks at this type when section 1 is printed, so moving this line past
  // RepEndOfPage could change which page gets the summary headings.
  FTipoCabecalho = 2;
  if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  return totais;
}

void TRegistroEntradas::ImprimirSeparadorResumo() {
  // Section 22 again serves as the test for room: at the foot of a page the separator is left out.
  if (!Modelo1() || !Rep()->CanPrintSection(22)) return;
  TnpqShape* linha = Rep()->ObjectNameExists("LinhaHTotal") ? Rep()->ShapeByName("LinhaHTotal") : nullptr;
  // Section 13 is printed without its horizontal line, which is made visible again at once because
  // other uses of the section expect it. A layout without the shape simply prints the section.
  if (linha) linha->SetVisible(false);
  RepPrintSection(13);
  if (linha) linha->SetVisible(true);
}

}  // namespace RegistersCommon
