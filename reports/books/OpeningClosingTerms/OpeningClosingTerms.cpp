// The opening and closing terms: for every company and establishment selected, the opening term (with the back
// of its sheet when the book is printed on both sides) and the closing term, each on its own page.
#include "reports/books/OpeningClosingTerms/OpeningClosingTerms.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/data/SQLDataSet.h"
#include "host/fiscal/Nutilipi_u.h"
#include "host/util/Nrwutilapp.h"
#include "host/util/Xorbfuncoes_u.h"

namespace OpeningClosingTerms {

namespace {

// A book type finds its title at index type minus one, so the order of the entries is part of the
// data: type 6 reads index 5.
const char* const kTitulos[22] = {
    "R E G I S T R O   D E   E N T R A D A S",                                          // 1
    "R E G I S T R O   D E   S A Í D A S",                                              // 2
    "R E G I S T R O   D O S   S E R V I Ç O S   P R E S T A D O S",                    // 3
    "R E G I S T R O   D E   P R O D U Ç Ã O   E   E S T O Q U E",                      // 4
    "A P U R A Ç Ã O   D O   I P I",                                                    // 5
    "A P U R A Ç Ã O   D O   I C M  S",                                                 // 6
    "R E S U M O   D E   C U P O N S   F I S C A I S",                                  // 7
    "R E G I S T R O   D O   I C M S   S I M P L I F I C A D O   D A   E P P  -  R S",  // 8
    "R E G I S T R O   S E R V I Ç O S   S I M P L I F I C A D O",                      // 9
    "R E G I S T R O   E N T R A D A S   E   S A Í D A S",                              // 10
    "D O   I N V E N T Á R I O",                                                        // 11
    "R A Z Ã O",                                                                        // 12
    "D I Á R I O",                                                                      // 13
    "A P U R A Ç Ã O   D O   L A L U R",                                                // 14
    "R A Z Ã O   D U P L I C A T A S   A   R E C E B E R",                              // 15
    "R A Z Ã O   D U P L I C A T A S   A   P A G A R",                                  // 16
    "R E G I S T R O   D U P L I C A T A S   A   R E C E B E R",                        // 17
    "R E G I S T R O   D U P L I C A T A S   A   P A G A R",                            // 18
    "L A L U R  I R P J",                                                               // 19
    "L A L U R  C S L L",                                                               // 20
    "R E G I S T R O  D E  S E R V I Ç O S  I S S  F L O R I A N Ó P O L I S",          // 21
    "R E G I S T R O  D E  S E R V I Ç O S  T O M A D O S",                             // 22
};

// Book type 23 is the simplified exits register: it takes the exits title.
String TituloDoLivro(int tipoLivro) {
  if (tipoLivro == 23) return kTitulos[1];
  // Types outside 1 to 22 get an empty title here, which keeps the index on the next line within
  // the table.
  if (tipoLivro < 1 || tipoLivro > 22) return "";
  return kTitulos[tipoLivro - 1];
}

// An empty text counts as 0; any other text must be an integer (the runtime's conversion error otherwise).
int Inteiro(const String& text) {
  // Trimming comes first, so a text of blanks counts as empty and gives 0 as well.
  const String t = Trim(text);
  return t.empty() ? 0 : StrToInt(t);
}

// Unlike Inteiro, this raises no conversion error: an empty or malformed text gives def.
int InteiroDef(const String& text, int def) { return StrToIntDef(Trim(text), def); }

// The parts of a text between separators; empty parts are kept.
TnStringArray Separar(const String& text, const String& sep) {
  // With ";" as separator, "a;;b" gives "a", "" and "b", and an empty text gives one empty part,
  // so the result has at least one element. The separator must not be empty: find would match at
  // the same place each time and the loop would not end.
  TnStringArray parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    if (at == String::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

// Bytes of the UTF-8 character that starts the text.
size_t PrimeiroCaractere(const String& s) {
  // Reads the first byte without a check, so the caller must pass a text that is not empty.
  const auto c = static_cast<unsigned char>(s[0]);
  // The high bits of the lead byte give the length: 0xC3 shifted right by 5 is 6, so the character
  // takes 2 bytes. A byte that fits no lead pattern counts as 1.
  const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  // A text cut in the middle of a character must not give a length beyond its end.
  return std::min(n, s.size());
}

// Turns a configured word into a capitalised singular: "FOLHAS" becomes "Folhas" and then "Folha".
// The whole run of final s letters goes, so a text made of nothing else ends up empty.
String AjustarDescricaoFolha(const String& texto) {
  if (texto.empty()) return "";
  // The first character is measured in bytes because an accented capital takes two in UTF-8;
  // cutting after one byte would split it between the two case conversions.
  const size_t n = PrimeiroCaractere(texto);
  String s = AnsiUpperCase(texto.substr(0, n)) + AnsiLowerCase(texto.substr(n));
  while (!s.empty() && (s.back() == 's' || s.back() == 'S')) s.pop_back();
  return s;
}

// Builds the dotted leader that follows a caption: one blank and 101 pairs of dot and blank, 203
// characters.
String GerarPontilhado() {
  String s = " ";
  for (int i = 0; i < 101; ++i) s += ". ";
  return s;
}

String Literal(int codigo) { return Nutil::ValorParaSQL(Variant(codigo), ftInteger); }

// The same walk that frees the run's objects on every way out.
struct FimDaExecucao {
  // Both members are references, so the destructor acts on what the report object holds when the
  // run ends, not on what it held when the guard was built.
  TnClientDataSet*& Cursor;
  std::unique_ptr<TnControleAssinaturas>& Assinaturas;
  // Runs on the early return for an empty selection, on a cancelled loop and when a conversion or
  // query throws.
  ~FimDaExecucao() {
    Nutildb::DestruirSQL(Cursor);
    Assinaturas.reset();
  }
};

}  // namespace

TOpeningClosingTerms::~TOpeningClosingTerms() { Nutildb::DestruirSQL(curEmpresas); }

String TOpeningClosingTerms::Param(const String& name) const { return Rep()->GetParams()->GetValues(name); }

// Reads the parameters, opens one cursor over the selected establishments and prints the terms row
// by row. The steps talk through report parameters and member fields, so each row must be copied
// and its page configured before its sections are printed.
void TOpeningClosingTerms::ImprimirInterno() {
  TnpqPowerParam* params = Rep()->GetParams();
  // Cleared here because ConfigurarPaginaTermo writes it for book types 3 and 9 alone.
  RepParam("pAtivMuncipal", "");
  FCodigoCont = Trim(Param("pCodigoCont"));
  FModoGrafico = InteiroDef(RepParam("ReportFor"), 0) == 1;
  // The sense is inverted: 0 or a missing value turns resizing on, and other numbers turn it off.
  FRedimensionar = InteiroDef(RepParam("rRedimensionar"), 0) == 0;
  FFlag = false;
  params->SetValues("pModelo", "");
  // The number is kept as well as the flag, since the signature control receives the option itself
  // and not just whether a partner signs.
  const int assinSocio = Inteiro(Param("pAssinSocio"));
  FImpSocio = assinSocio == 1 || assinSocio == 2;
  FImpContador = Inteiro(Param("pAssinCont")) == 1;
  FDescPaginas = "Folha";
  params->SetValues("pTituloDoLivro", TituloDoLivro(InteiroDef(Param("pTipoLivro"), 1)));

  // The outer join keeps a company that has no establishment, with the F columns null. The
  // condition 0 = 0 lets the optional filters be appended whether none, one or both are present.
  String sql =
      "select E.CODIGOEMPRESA ,E.NOMEEMPRESA ,F.CODIGOESTAB ,F.DATAINICIOATIV ,F.INSCRMUNIC ,F.INSCRFEDERAL "
      ",F.TIPOINSCR ,F.INSCRESTAD ,F.CODIGOATIVMUNIC from EMPRESA E left outer join VESTABHISTORICOATUAL F on "
      "E.CODIGOEMPRESA = F.CODIGOEMPRESA where 0 = 0 ";
  // The lists are parsed and validated into literals: their text never reaches the SQL as such.
  const String empresas = Trim(Param("pCodigoEmpresa"));
  // An empty list adds no filter, so the companies are then not restricted.
  if (!empresas.empty()) sql += Nutilinclusao::FilterInterval("E.CODIGOEMPRESA", empresas, 1, true, 6) + "\r\n";
  const String estabs = Trim(Param("pCodigoEstab"));
  if (!estabs.empty()) sql += Nutilinclusao::FilterInterval("F.CODIGOESTAB", estabs, 1, true, 6) + "\r\n";
  // Company first, then establishment: the loop detects a new company by comparing neighbouring
  // rows, so the rows of one company must stay together.
  sql += "order by 1, 3";

  // Built before the query runs, so that a failure in any later step still releases the cursor and
  // the signature control.
  FimDaExecucao fim{curEmpresas, FControleAssinatura};
  // Releases a cursor left in the member before the pointer is overwritten.
  Nutildb::DestruirSQL(curEmpresas);
  curEmpresas = Nutildb::ExecutarSQL(sql, Null);
  curEmpresas->First();
  if (curEmpresas->IsEmpty()) return;

  // The column positions are looked up once here, and the rows are then read by index.
  ixCodigoEmpresa = curEmpresas->FieldByName("CODIGOEMPRESA")->Index();
  ixNomeEmpresa = curEmpresas->FieldByName("NOMEEMPRESA")->Index();
  ixCodigoEstab = curEmpresas->FieldByName("CODIGOESTAB")->Index();
  ixDataInicioAtiv = curEmpresas->FieldByName("DATAINICIOATIV")->Index();
  ixInscrFederal = curEmpresas->FieldByName("INSCRFEDERAL")->Index();
  ixInscrMunic = curEmpresas->FieldByName("INSCRMUNIC")->Index();
  ixTipoInscr = curEmpresas->FieldByName("TIPOINSCR")->Index();
  ixInscrEstad = curEmpresas->FieldByName("INSCRESTAD")->Index();
  ixCodigoAtivMunic = curEmpresas->FieldByName("CODIGOATIVMUNIC")->Index();

  // The record must be complete before the control is constructed from it below. Section 14, given
  // as the last one, is also the section PreencherPagina prints to close a page.
  TnControleAssinaturas::TRecParams rec;
  rec.Report = Rep();
  rec.SectionRules = 11;
  rec.SectionNames = 12;
  rec.SectionLast = 14;
  rec.OpcaoSocio = assinSocio;
  rec.ImprimirContador = FImpContador;
  // A final date that is empty or malformed becomes the zero date here instead of raising an
  // error.
  rec.Data = StrToDateDef(Trim(Param("pDataFinal")), TDateTime());
  rec.Redimensionar = FRedimensionar;
  rec.CodigoContador = FCodigoCont;
  rec.Flag = false;
  rec.Colunas = 1;
  rec.Linhas = 1;
  FControleAssinatura = std::make_unique<TnControleAssinaturas>(rec);
  const int total = curEmpresas->RecordCount();
  int feitos = 0;

  // Loads the sheet word of the first company; the loop reloads it only when the company changes.
  FDescPaginas = DescricaoFolhaEmpresa(curEmpresas->Fields(ixCodigoEmpresa)->AsInteger());
  Rep()->MsgConfigurar({"Mensagem"});

  // pTermo: 1 opening only, 2 closing only, 3 both; empty or not a number prints both.
  int termo = 3;
  // The result of the conversion is kept because a failed one must print both terms, whatever it
  // leaves in termo. A valid number other than 1, 2 or 3 selects neither term.
  const bool termoValido = TryStrToInt(Trim(Param("pTermo")), termo);
  const bool abertura = !termoValido || termo == 1 || termo == 3;
  const bool quebraEntreTermos = !termoValido || termo == 3;
  const bool encerramento = !termoValido || termo == 2 || termo == 3;

  while (!curEmpresas->Eof()) {
    params->SetValues("pControleCustoEmpresa", curEmpresas->Fields(ixCodigoEmpresa)->AsString());
    // Must come before ConfigurarModelo and the printing steps, which read the copied fields and
    // not the cursor.
    CopiarLinha();
    ConfigurarModelo();
    const String codigoEmpresa = curEmpresas->Fields(ixCodigoEmpresa)->AsString();
    const String codigoEstab = curEmpresas->Fields(ixCodigoEstab)->AsString();

    if (abertura) {
      // The last argument tells the layout variable which term to word: "1" for the opening, "2"
      // for the closing.
      params->SetValues("pTextoTermo", TextoTermo(codigoEmpresa, Trim(Param("pDataInicial")), Trim(Param("pDataFinal")),
                                                  Trim(Param("pNumeroLivro")), Trim(Param("pNumeroFolha")), "1"));
      ConfigurarPaginaTermo(true, 1, true, true);
      // ImprimirRegistro reads FItens, so the list has to be rebuilt for each term before that
      // call.
      FItens = Separar(DadosTermo(Param("pDataInicial"), codigoEmpresa, codigoEstab), kSeparadorDados);
      TField* inicioAtiv = curEmpresas->Fields(ixDataInicioAtiv);
      // The opening carries the later of two dates: if the establishment started in March and the
      // period in January, the March date is printed. A null start date falls back to the start of
      // the period.
      if (!inicioAtiv->IsNull() && inicioAtiv->AsDateTime() > StrToDate(Trim(Param("pDataInicial"))))
        ImprimirRegistro(inicioAtiv->AsString(), 1);
      else
        ImprimirRegistro(Param("pDataInicial"), 1);
      ImprimirVersoAbertura();
    }

    // This break separates the two terms of one row, so it is not needed when a single term is
    // selected.
    if (quebraEntreTermos && !Rep()->CSLContinuo()) RepEndOfPage(true);

    if (encerramento) {
      params->SetValues("pTextoTermo", TextoTermo(codigoEmpresa, Trim(Param("pDataInicial")), Trim(Param("pDataFinal")),
                                                  Trim(Param("pNumeroLivro")), Trim(Param("pNumeroFolha")), "2"));
      // The sheet argument 0 is not used for a closing, which takes its number from pNumeroFolha.
      ConfigurarPaginaTermo(false, 0, true, true);
      FItens = Separar(DadosTermo(Param("pDataFinal"), codigoEmpresa, codigoEstab), kSeparadorDados);
      ImprimirRegistro(Param("pDataFinal"), 2);
    }

    // Kept before the cursor moves, to be compared with the company of the next row.
    const int empresaImpressa = FCodigoEmpresa;
    ++feitos;
    // A true result ends the run at once, before the cursor advances and without the page end
    // below.
    if (Rep()->CSLShowProgress(feitos, total)) break;
    curEmpresas->Next();
    // Eof is tested first because there is no row to read after the last one. A new company gets
    // its own sheet word and may again report one signature message.
    if (!curEmpresas->Eof() && curEmpresas->Fields(ixCodigoEmpresa)->AsInteger() != empresaImpressa) {
      FFlag = false;
      FDescPaginas = DescricaoFolhaEmpresa(curEmpresas->Fields(ixCodigoEmpresa)->AsInteger());
    }
    // A continuous print runs the rows on without page ends.
    if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  }
}

String TOpeningClosingTerms::DescricaoFolhaEmpresa(int codigoEmpresa) {
  // A null setting gives "Folha"; a stored word goes through AjustarDescricaoFolha.
  const Variant v =
      nDMSQLDataSet->PegarValorCampo("CFGEMPRESAGEM", "DESCRFOLHALIVRO", "CODIGOEMPRESA = " + Literal(codigoEmpresa));
  return v.IsNull() ? String("Folha") : AjustarDescricaoFolha(v.AsString());
}

// Copies the current row into the fields shared by the later steps. The activity start date is not
// among them: ImprimirInterno reads it from the cursor.
void TOpeningClosingTerms::CopiarLinha() {
  FCodigoEmpresa = curEmpresas->Fields(ixCodigoEmpresa)->AsInteger();
  FCodigoEstab = curEmpresas->Fields(ixCodigoEstab)->AsInteger();
  FNomeEmpresa = curEmpresas->Fields(ixNomeEmpresa)->AsString();
  FTipoInscr = curEmpresas->Fields(ixTipoInscr)->AsInteger();
  FInscrFed = curEmpresas->Fields(ixInscrFederal)->AsString();
  FInscrMunicipal = curEmpresas->Fields(ixInscrMunic)->AsString();
  FInscrEstad = curEmpresas->Fields(ixInscrEstad)->AsString();
  FCodigoAtivMunic = curEmpresas->Fields(ixCodigoAtivMunic)->AsString();
}

void TOpeningClosingTerms::ConfigurarModelo() {
  TnUtilIPI* ipi = Nutilipi_u::ControleIPI();
  // The company, establishment and date are set on the control before GetApuraIPI is asked below,
  // as its answer should refer to this row.
  ipi->SetCodigoEmpresa(FCodigoEmpresa);
  ipi->SetCodigoEstab(FCodigoEstab);
  ipi->SetDataInicial(StrToDate(Trim(Param("pDataInicial"))));
  TnpqPowerParam* params = Rep()->GetParams();
  // Book types without a model line must print none, so the text is emptied before the cases are
  // tried.
  params->SetValues("pModelo", "");
  const String tipo = Trim(Param("pTipoLivro"));
  if (tipo == "1")
    params->SetValues("pModelo",
                      InteiroDef(Param("pModeloP1A"), 0) == 1 ? "M O D E L O    P 1" : "M O D E L O    P 1 - A");
  else if (tipo == "2" || tipo == "23")
    params->SetValues("pModelo", ipi->GetApuraIPI() ? "M O D E L O    P 2" : "M O D E L O    P 2 - A");
  else if (tipo == "6")
    params->SetValues("pModelo", "M O D E L O    P 9");
}

String TOpeningClosingTerms::TextoTermo(const String& codigoEmpresa, const String& dataInicial, const String& dataFinal,
                                        const String& numeroLivro, const String& numeroFolha, const String& termo) {
  // The arguments are matched by position, so their order must agree with what gemVTextoTermo
  // expects; it differs from the parameter order of this method.
  const String texto = FVariaveis.Evaluate(FVariaveis.IndexOf("gemVTextoTermo"), nullptr,
                                           {numeroLivro, numeroFolha, codigoEmpresa, dataInicial, dataFinal, termo});
  return Nrwutilapp::PorEspacosEntrePalavras(texto);
}

String TOpeningClosingTerms::DadosTermo(const String& data, const String& codigoEmpresa, const String& codigoEstab) {
  // The closing date of the social year is the reference when filled in; otherwise the final date
  // of the period is used.
  const String referencia =
      Trim(Param("pDataEncExercSocial")).empty() ? Param("pDataFinal") : Param("pDataEncExercSocial");
  return FVariaveis.Evaluate(FVariaveis.IndexOf("gemVDadosTermo"), nullptr,
                             {codigoEmpresa, codigoEstab, data, referencia});
}

// Sets up the heading for the sections printed afterwards. The folha argument counts for the
// opening only: 1 for the front of the sheet, 2 for its back.
void TOpeningClosingTerms::ConfigurarPaginaTermo(bool abertura, int folha, bool mostrarEtiqueta, bool mostrarLivro) {
  TnpqPowerParam* params = Rep()->GetParams();
  params->SetValues("pTipoTermo", abertura ? "A B E R T U R A" : "E N C E R R A M E N T O");
  const int numeroFolha = abertura ? folha : Inteiro(Param("pNumeroFolha"));
  // The visibility stays on the label after the page, so each call sets it both ways; the closing
  // shows again what the back of the opening hid.
  Rep()->LabelByName("EtiquetaTipoTermo")->SetVisible(mostrarEtiqueta);
  // The words before the term kind go with it.
  if (Rep()->ObjectNameExists("etiTermoDe")) Rep()->LabelByName("etiTermoDe")->SetVisible(mostrarEtiqueta);
  // Book 12 at sheet 1 with the word "Folha" gives " Livro: 0012  Folha: 0001".
  if (mostrarLivro)
    params->SetValues("pLivro", " Livro: " + FormatFloat("0000", Inteiro(Param("pNumeroLivro"))) + "  " + FDescPaginas +
                                    ": " + FormatFloat("0000", numeroFolha));
  else
    params->SetValues("pLivro", "");
  // When pexiste is empty the remaining heading parameters are left as they are.
  if (Param("pexiste").empty()) return;

  // An opening names the establishment as it was at the start of the period, a closing uses the
  // company name of the current row.
  params->SetValues("pCabecalho", abertura ? NomeEstabHistorico() : FNomeEmpresa);
  // The formatter takes the registration type one lower than the column stores it.
  params->SetValues("pInscrFed", Xorbfuncoes_u::FormatarInscrFederal(FTipoInscr - 1, FInscrFed, FCodigoEmpresa, true));
  const int tipoLivro = InteiroDef(Param("pTipoLivro"), 1);
  // Types 3 and 9 show the municipal registration and the activity, if there is one. Type 21
  // prefers the state registration and falls back to the municipal one when that is blank. The
  // other types show the state registration.
  if (tipoLivro == 3 || tipoLivro == 9) {
    RepParam("pInscrEstadMunicipal", "Inscrição Municipal: " + FInscrMunicipal);
    RepParam("pAtivMuncipal", FCodigoAtivMunic.empty() ? String() : "Atividade Municipal: " + FCodigoAtivMunic);
  } else if (tipoLivro == 21 && !Trim(FInscrEstad).empty()) {
    RepParam("pInscrEstadMunicipal", "Inscrição Estadual: " + Xorbfuncoes_u::FormatarInscricaoEstadual(FInscrEstad));
  } else if (tipoLivro == 21) {
    RepParam("pInscrEstadMunicipal", "Inscrição Municipal: " + FInscrMunicipal);
  } else {
    RepParam("pInscrEstadMunicipal", "Inscrição Estadual: " + Xorbfuncoes_u::FormatarInscricaoEstadual(FInscrEstad));
  }
}

String TOpeningClosingTerms::NomeEstabHistorico() {
  const TDateTime dataInicial = StrToDateDef(Trim(Param("pDataInicial")), TDateTime());
  // Picks the latest history row dated on or before the start of the period: with names from 2015
  // and 2019 and a start in 2018, the 2015 name is found. The alias EH must match the one in the
  // table argument below, as the subquery refers to it.
  const String where = "CODIGOEMPRESA = " + Literal(FCodigoEmpresa) + " AND CODIGOESTAB  = " + Literal(FCodigoEstab) +
                       " AND EH.DATAHISTORICO = (SELECT MAX(EH2.DATAHISTORICO) FROM ESTABHISTORICO EH2 " +
                       " WHERE EH2.CODIGOEMPRESA = EH.CODIGOEMPRESA " + " AND EH2.CODIGOESTAB = EH.CODIGOESTAB " +
                       " AND EH2.DATAHISTORICO <= " + Nutil::ValorParaSQL(Variant(dataInicial), ftDate) + ")";
  return VarToStr(nDMSQLDataSet->PegarValorCampo("VESTABHISTORICO EH", "EH.NOMEESTABCOMPLETO", where));
}

void TOpeningClosingTerms::ImprimirRegistro(const String& data, int termo) {
  TnpqPowerParam* params = Rep()->GetParams();
  RepPrintSection(8);
  // Signed on purpose: a list with one item gives a negative limit below and the loop is skipped,
  // where an unsigned subtraction would wrap round.
  const int quantidade = static_cast<int>(FItens.size());
  // Even items are captions and odd ones their values. An opening with 14 items stops at 12: items
  // 0 to 11 print six lines, and caption 12 stays in pLegenda while section 10 prints. A closing
  // leaves out one item more.
  const int ultimo = termo == 1 ? quantidade - 2 : quantidade - 3;
  for (int i = 0; i <= ultimo; ++i) {
    const String& item = FItens[static_cast<size_t>(i)];
    // A value completes its pair, so the line is printed here with the caption stored on the
    // previous turn.
    if (i % 2 == 1) {
      params->SetValues("pTexto", item);
      RepPrintSection(9);
      continue;
    }
    // The registry names get a lead-in that agrees in gender, "Registrado na OAB" but "Registrado
    // no Cartório". The match is exact, so other captions pass unchanged.
    String legenda = item;
    if (item == "OAB" || item == "Junta Comercial")
      legenda = "Registrado na " + item;
    else if (item == "Cartório")
      legenda = "Registrado no " + item;
    params->SetValues("pLegenda", legenda + GerarPontilhado());
  }
  // A registration text shorter than the layouts promise leaves the missing parts empty.
  auto itemOu = [&](size_t i) { return i < FItens.size() ? FItens[i] : String(); };
  // Joins item 7, item 13 in parentheses and the date in words. The quotes in the format keep the
  // d of "de" from being read as a day code.
  if (quantidade > 0)
    params->SetValues("pTexto", itemOu(7) + " (" + itemOu(13) + "), " +
                                    FormatDateTime(" d \"de\" mmmm \"de\" yyyy", StrToDate(Trim(data))));
  RepPrintSection(10);
  if (FImpSocio || FImpContador) ImprimirAssinaturasTermo();
  if (FModoGrafico) PreencherPagina();
}

// The graphic page is drawn to its foot: filler lines while there is room, then its closing section. A
// continuous page has no foot.
void TOpeningClosingTerms::PreencherPagina() {
  // Room is asked for section 15 while the lines printed are section 13, so the filling stops once
  // section 15 no longer fits.
  if (!Rep()->CSLContinuo())
    while (Rep()->CanPrintSection(15)) RepPrintSection(13);
  RepPrintSection(14);
}

void TOpeningClosingTerms::ImprimirAssinaturasTermo() {
  // The signatures are printed for every term; only the message about them is held back below.
  FControleAssinatura->ImprimirAssinaturas(FCodigoEmpresa, FCodigoEstab);
  const String msg = FControleAssinatura->Msg();
  // FFlag limits the message to one per company, however many establishments and terms it has. It
  // is set only after a message went out and is reset when the company changes.
  if (msg.empty() || FFlag) return;
  Rep()->MsgMensagem(1, "Empresa: " + FormatFloat("0000", FCodigoEmpresa) + " " + FNomeEmpresa + " - " + msg);
  FFlag = true;
}

void TOpeningClosingTerms::ImprimirVersoAbertura() {
  const int tipoLivro = InteiroDef(RepParam("pTipoLivro"), 1);
  const String where = String(" CODIGOEMPRESA = ") + Literal(FCodigoEmpresa) + " and " +
                       " CODIGOESTAB = " + Literal(FCodigoEstab) + " and " + " TIPOLIVRO = " + Literal(tipoLivro) +
                       " and ANEXO = 0";
  // Only the value 1 asks for a printed back; a value that cannot be read as a number counts as 0
  // and ends here.
  if (Xorbfuncoes_u::VarToIntDef(nDMSQLDataSet->PegarValorCampo("CONTROLELIVRO", "FRENTEVERSO", where), 0) != 1) return;
  // The front of the opening is still the current page, so it has to be ended before the back is
  // configured.
  if (!Rep()->CSLContinuo()) RepEndOfPage(true);
  const int tipoNumeracao =
      Xorbfuncoes_u::VarToIntDef(nDMSQLDataSet->PegarValorCampo("CONTROLELIVRO", "TIPOIMPNUMERACAO", where), 0);
  // The back is sheet 2 and hides the term label. Its book line shows only when the numbering type
  // is 0, which is also the default for an unreadable value.
  ConfigurarPaginaTermo(true, 2, false, tipoNumeracao == 0);
  if (RepParam("pImpMov") == "1") ImprimirPaginaEmBranco();
}

// Prints a rising indent of "**" marks, the words "E M  B R A N C O" in the middle and a second
// run of marks below. When IsDrawNormal is false the same sections are printed with an empty
// description.
void TOpeningClosingTerms::ImprimirPaginaEmBranco() {
  RepParam("pDescricao", "");
  const int secao = FModoGrafico ? 15 : 13;
  const bool retrato = Rep()->Orientation() == poPortrait;
  // Fewer lines go on a landscape page, so the marks step further sideways: the upper part ends at
  // 24 times 3, or 72 blanks, in portrait and at 15 times 5, or 75, in landscape.
  const int linhas = retrato ? 24 : 15;
  const int passoSuperior = retrato ? 3 : 5;
  const int deslocamentoMeio = retrato ? 15 : 10;
  const int passoInferior = retrato ? 3 : 4;
  const bool desenho = IsDrawNormal();

  for (int i = 1; i <= linhas; ++i) {
    if (desenho) RepParam("pDescricao", StringOfChar(' ', i * passoSuperior) + "**");
    RepPrintSection(secao);
  }
  TnpqLabel* etiqueta = Rep()->LabelByName("EtiSemMovimento");
  // The larger bold font is for the middle line alone; alignment, style and size are set back
  // right after it is printed.
  if (desenho) {
    etiqueta->SetAlignment(taCenter);
    etiqueta->Font().Size = 12;
    etiqueta->Font().Style = fsBold;
    RepParam("pDescricao", "            E M     B R A N C O            ");
  }
  // The length has to be taken now, because the loop below overwrites pDescricao. It makes the
  // lower marks start further right than the middle text's own offset.
  const int deslocamento = deslocamentoMeio + Length(RepParam("pDescricao"));
  RepPrintSection(secao);
  etiqueta->SetAlignment(taLeftJustify);
  etiqueta->Font().Style = 0;
  etiqueta->Font().Size = 8;
  for (int j = 1; j <= linhas; ++j) {
    if (desenho) RepParam("pDescricao", StringOfChar(' ', (j + deslocamento) * passoInferior) + "**");
    // The lower half checks for room before each line, so lines that no longer fit are dropped.
    if (Rep()->CanPrintSection(secao)) RepPrintSection(secao);
  }
  if (FModoGrafico) PreencherPagina();
}

}  // namespace OpeningClosingTerms

// Stands outside the namespace, so the class is named in full.
FISREP_REPORT_CLASS(OpeningClosingTerms::TOpeningClosingTerms)
