// The complementary blocks of a period: the withheld notes of the services rendered and taken under their
// "OBSERVAÇÕES" title, the other operations, the book's observations, the ISS statement and, in the period that
// ends the range, the printing-authorization and occurrence-term pages.
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/Nrwutilapp.h"
#include "reports/books/SimplifiedServiceBook/SimplifiedServiceBook.h"

namespace SimplifiedServiceBook {

namespace {

String Valor(double v) { return FormatFloat("#,##0.00", v); }

// Quotes the origin through ValorParaFiltro, so ImprimirRetidos can limit the notes and their tax
// rows with the same term.
String Origem(const String& origem) { return "ORIGEM = " + Nutil::ValorParaFiltro(Variant(origem), ftString); }

}  // namespace

void TSimplifiedServiceBook::ImprimirTituloObservacoes() {
  FTipoCabecalho = 0;
  EsconderLinhaResumo();
  RepParam("pSubTitulo", Nrwutilapp::PorEspacosEntreLetras("OBSERVAÇÕES"));
  // ImprimirMovimento leaves this list filtered to one origin. With the filter off, rows of both
  // origins count when deciding whether the title is needed.
  cdsDocFiscalRet->SetFiltered(false);
  if (cdsDocFiscalRet->IsEmpty()) return;
  FImprimiu = true;
  FKit.ForcarFimPagina();
  RepPrintSection(13);
}

// Joins two lists in memory: the notes are walked in number order, and the tax rows of a note are
// found through the key index set here. An origin of "C" prints as entries, any other as outputs.
// It returns before printing anything when the filter leaves no note.
void TSimplifiedServiceBook::ImprimirRetidos(const String& origem) {
  const bool entradas = origem == "C";
  // Cancelled notes stay out of both lists. For outputs the null test keeps documents that have no
  // model, which the comparison with '98' alone could drop.
  cdsDocFiscalRet->SetFilter(Origem(origem) + " and CANCELADA = 0 " +
                             (entradas ? " and FINALIDADE <> 3 " : " and (CDMODELO is null or CDMODELO <> '98') "));
  cdsDocFiscalRet->SetFiltered(true);
  if (cdsDocFiscalRet->IsEmpty()) return;
  FImprimiu = true;
  // The index below holds only the document key, and a key number can exist under both origins.
  // Without this filter the look-up could add the tax of a document of the other origin.
  cdsImpostoRet->SetFilter(Origem(origem));
  cdsImpostoRet->SetFiltered(true);
  cdsImpostoRet->SetIndexFieldNames("CHAVELCTOFIS");
  // The heading goes with the list's pages, not with a page the title starts.
  FTipoCabecalho = 0;
  // Section 26 only measures the room left and is not printed here. The break comes before the
  // title, so the title and the column heading are not left at the foot of a page without notes
  // below them.
  if (!Rep()->CanPrintSection(26) && !FKit.Continuo()) FKit.ForcarFimPagina();
  ImprimirTexto(String("NOTAS FISCAIS RETIDAS - ") + (entradas ? "ENTRADAS" : "SAÍDAS"), true);
  RepParam("CPessoa", String(entradas ? "Prestador" : "Tomador") + " do Serviço");
  if (!FKit.Continuo()) {
    ImprimirLinhaTracejada();
    RepPrintSection(18);
  }
  FTipoCabecalho = 2;

  // The number must come first in the index: the loop that sums a note number stops at the first
  // different number, so equal numbers have to be adjacent.
  cdsDocFiscalRet->SetIndexFieldNames("NUMERONF;ESPECIENF;SERIENF;SUBSERIENF");
  TField* numero = cdsDocFiscalRet->FieldByName("NumeroNF");
  TField* final = cdsDocFiscalRet->FieldByName("NumeroNFFinal");
  TField* especie = cdsDocFiscalRet->FieldByName("EspecieNF");
  TField* serie = cdsDocFiscalRet->FieldByName("SerieNF");
  TField* subserie = cdsDocFiscalRet->FieldByName("SubserieNF");
  TField* chave = cdsDocFiscalRet->FieldByName("ChaveLctoFis");
  TField* pessoa = cdsDocFiscalRet->FieldByName("CodigoPessoa");
  TField* municipio = cdsDocFiscalRet->FieldByName("CodigoMunicOrigem");
  TField* uf = cdsDocFiscalRet->FieldByName("SiglaEstadoOrigem");
  TField* chaveRet = cdsImpostoRet->FieldByName("ChaveLctoFis");
  TField* baseRet = cdsImpostoRet->FieldByName("BaseImpostoRet");
  TField* valorRet = cdsImpostoRet->FieldByName("ValorImpostoRet");
  TRecTotal lista;
  // No step forward in this header, because the inner loop over the same number moves the cursor.
  // It reads at least the current row, so the walk always advances.
  for (cdsDocFiscalRet->First(); !cdsDocFiscalRet->Eof();) {
    const int nota = numero->AsInteger();
    String texto = FormatFloat("000000000", nota);
    // Only outputs show a range: number 100 with final number 102 gives "000000100-000000102". A
    // null or equal final number leaves the single number.
    if (!entradas && !final->IsNull() && final->AsInteger() != nota)
      texto += "-" + FormatFloat("000000000", final->AsInteger());
    RepParam("pNumeroNF", texto);
    RepParam("pEspecie", especie->AsString());
    const String sub = Trim(subserie->AsString());
    RepParam("pSerie", !entradas && !sub.empty() ? serie->AsString() + "/" + sub : serie->AsString());
    // Both branches set the name and the registration, so a note whose person is null or not found
    // prints them blank instead of depending on what the previous note left.
    if (!pessoa->IsNull() && cdsPessoa->FindKey({pessoa->AsInteger()})) {
      RepParam("pPessoa", pessoa->AsString() + " " + cdsPessoa->FieldByName("NomePessoa")->AsString());
      RepParam("pCNPJ", cdsPessoa->FieldByName("InscrFederal")->AsString());
    } else {
      RepParam("pPessoa", "");
      RepParam("pCNPJ", "");
    }
    // The null tests come first because the look-up needs both parts of its key, state and city
    // code. The state is printed even when the city is not found.
    const bool achou =
        !uf->IsNull() && !municipio->IsNull() && cdsMunicipio->FindKey({uf->AsString(), municipio->AsInteger()});
    RepParam("pMunicipio", achou ? cdsMunicipio->FieldByName("NomeMunic")->AsString() : String());
    RepParam("pUF", uf->AsString());
    // One line per note number: the rows of other series sum into it.
    TRecTotal linha;
    // Kind, series, person and city were already taken from the first row of the number; later
    // rows add only amounts. Number 15 with 10.00 withheld in one series and 5.00 in another
    // prints one line of 15.00.
    for (; !cdsDocFiscalRet->Eof() && numero->AsInteger() == nota; cdsDocFiscalRet->Next()) {
      const Variant key = chave->Value();
      // A document without tax rows adds nothing, but its number still gets a line, with 0,00 if
      // no other row of that number has tax.
      if (!cdsImpostoRet->FindKey({key})) continue;
      // A document can have several tax rows. The key index keeps them together, so the loop ends
      // at the first row of another key.
      for (; !cdsImpostoRet->Eof() && chaveRet->Value() == key; cdsImpostoRet->Next()) {
        linha.BaseRetido += baseRet->AsFloat();
        linha.ImpostoRetido += valorRet->AsFloat();
      }
    }
    lista.BaseRetido += linha.BaseRetido;
    lista.ImpostoRetido += linha.ImpostoRetido;
    RepParam("pBaseISSQNRet", Valor(linha.BaseRetido));
    RepParam("pValorISSQNRet", Valor(linha.ImpostoRetido));
    // When the page is full, section 20 closes the table before the break and the note goes to the
    // next page.
    VerificarEspaco(20, 26);
    RepPrintSection(19);
  }
  if (Rep()->CanPrintSection(20)) RepPrintSection(20);
  // The total reuses the amount parameters of the note lines, so they can be overwritten only
  // after the last note has been printed.
  RepParam("pTexto", String("Total das retenções de ") + (entradas ? "entradas" : "saídas"));
  RepParam("pBaseISSQNRet", Valor(lista.BaseRetido));
  RepParam("pValorISSQNRet", Valor(lista.ImpostoRetido));
  RepPrintSection(29);
  if (Rep()->CanPrintSection(30)) RepPrintSection(30);
}

void TSimplifiedServiceBook::ImprimirOutrasOperacoes() {
  // The order of the values follows the order of the parameters in the SQL text, and the refresh
  // for later periods passes the same array. The last two are the inclusive limits of the
  // operation codes.
  const Variant valores =
      VarArrayOf({FCodigoEmpresa, FCodigoEstab, PeriodoDataInicial(), PeriodoDataFinal(), 440, 446});
  // The first call of a pass opens the query; later periods run it again on the same cursor with
  // their own dates.
  if (!curOutraOperacao) {
    curOutraOperacao.reset(Nutildb::ExecutarSQL(
        "select OO.CODIGOOPERACAOFIS ,OO.DATALCTOFIS ,OO.VALOROUTRAOPERACAOFIS ,OO.OBSERVOUTRAOPERACAOFIS "
        ",O.DESCROPERACAOFIS from OUTRAOPERACAOFIS OO join OPERACAOFIS O on O.CODIGOOPERACAOFIS = "
        "OO.CODIGOOPERACAOFIS where OO.CODIGOEMPRESA = :CodigoEmpresa and OO.CODIGOESTAB = :CodigoEstab and "
        "OO.DATALCTOFIS between :DataInicial and :DataFinal and OO.CODIGOOPERACAOFIS between :CodInicial and "
        ":CodFinal ",
        valores));
  } else {
    Nutildb::RefreshSQL(curOutraOperacao.get(), valores);
  }
  curOutraOperacao->SetIndexFieldNames("DATALCTOFIS");
  curOutraOperacao->First();
  if (curOutraOperacao->IsEmpty()) return;
  FImprimiu = true;
  FTipoCabecalho = 0;
  EsconderLinhaResumo();
  if (!Rep()->CanPrintSection(26) && !FKit.Continuo()) FKit.ForcarFimPagina();
  ImprimirTexto("OUTRAS OPERAÇÕES", true);
  if (!FKit.Continuo()) {
    ImprimirLinhaTracejada();
    RepPrintSection(31);
  }
  // Changed only once the title and the first column heading are out, so pages started from here
  // on belong to the list.
  FTipoCabecalho = 5;
  TField* codigo = curOutraOperacao->FieldByName("CodigoOperacaoFis");
  TField* data = curOutraOperacao->FieldByName("DataLctoFis");
  TField* valor = curOutraOperacao->FieldByName("ValorOutraOperacaoFis");
  TField* obs = curOutraOperacao->FieldByName("ObservOutraOperacaoFis");
  TField* descr = curOutraOperacao->FieldByName("DescrOperacaoFis");
  // The label is optional in the layout. Without it the text is printed as SetText split it, with
  // no wrapping to a width.
  TnpqLabel* etiqueta = Rep()->ObjectNameExists("etiTextoOutras") ? Rep()->LabelByName("etiTextoOutras") : nullptr;
  double soma = 0, deducao = 0;
  for (; !curOutraOperacao->Eof(); curOutraOperacao->Next()) {
    const String observacao = Trim(obs->AsString());
    FStrLista->SetText(observacao.empty() ? descr->AsString() : descr->AsString() + " - " + observacao);
    // A long observation goes on under the first line, the date and value with the first.
    if (etiqueta) Rep()->WrapText(FStrLista.get(), etiqueta, true, true);
    for (int i = 0; i < FStrLista->Count(); ++i) {
      RepParam("pData", i == 0 ? DateToStr(data->AsDateTime()) : String());
      RepParam("pTexto", FStrLista->Strings(i));
      RepParam("pValor", i == 0 ? Valor(valor->AsFloat()) : String());
      RepPrintSection(32);
    }
    const int c = codigo->AsInteger();
    // The total is not the plain sum of the listed lines: 440 to 442 add, 445 and 446 subtract,
    // and 443 and 444 are listed without counting. With 100.00 in 441, 50.00 in 443 and 30.00 in
    // 445, the total is 70.00.
    if (c >= 440 && c <= 442) soma += valor->AsFloat();
    if (c == 445 || c == 446) deducao += valor->AsFloat();
  }
  // The total goes through the same section as the operations, so the date has to be blanked for
  // it.
  RepParam("pData", "");
  RepParam("pTexto", "Total das Outras Operações");
  RepParam("pValor", Valor(soma - deducao));
  RepPrintSection(32);
  if (Rep()->CanPrintSection(33)) RepPrintSection(33);
}

// Runs the observations module for the current period and prints its texts wrapped to the label,
// with a blank line after each text. A period without observations prints nothing and leaves the
// page header type as it was.
void TSimplifiedServiceBook::ImprimirObservacao() {
  // The module receives the period as text dates. They must be set before Executar, and the result
  // cursor is taken after it.
  FDMObs->Params()->Param("pDataInicial")->SetValue(DateToStr(PeriodoDataInicial()));
  FDMObs->Params()->Param("pDataFinal")->SetValue(DateToStr(PeriodoDataFinal()));
  FDMObs->Executar();
  TnClientDataSet* obs = FDMObs->ResultCursor("nClientDataSet");
  obs->First();
  if (obs->IsEmpty()) return;
  FImprimiu = true;
  // No column heading over the observations' pages.
  FTipoCabecalho = 0;
  if (Modelo1()) {
    if (FEtqObs) FEtqObs->SetAlignment(taLeftJustify);
    EsconderLinhaResumo();
  }
  ImprimirTexto("OUTRAS OBSERVAÇÕES", true);
  if (Rep()->CanPrintSection(17)) RepPrintSection(17);
  TField* texto = obs->FieldByName("Texto");
  for (; !obs->Eof(); obs->Next()) {
    FStrLista->SetText(texto->AsString());
    if (FEtqObs) Rep()->WrapText(FStrLista.get(), FEtqObs, true, true);
    for (int i = 0; i < FStrLista->Count(); ++i) {
      // Tested for each wrapped line, so a long observation can continue on the next page; section
      // 17 closes the page it leaves.
      VerificarEspaco(17, 12);
      ImprimirTexto(FStrLista->Strings(i), false);
    }
    ImprimirLinhaEmBranco();
  }
  if (Rep()->CanPrintSection(17)) RepPrintSection(17);
}

// Runs the statement module for the period and prints its rows in the order they come. A row with
// a null Seq is a group title, any other is a numbered line with a value.
void TSimplifiedServiceBook::ImprimirDemonstrativoISS() {
  FDMDemo->Params()->Param("pCompetenciaIni")->SetValue(DateToStr(PeriodoDataInicial()));
  FDMDemo->Params()->Param("pCompetenciaFim")->SetValue(DateToStr(PeriodoDataFinal()));
  FDMDemo->Executar();
  TnClientDataSet* dados = FDMDemo->ResultCursor("cdsDados");
  dados->First();
  if (dados->IsEmpty()) return;
  FImprimiu = true;
  TField* seq = dados->FieldByName("Seq");
  TField* descricao = dados->FieldByName("Descricao");
  // The value is found by position, as the last column of the result, so a column added after it
  // in the module would be printed in its place.
  TField* valor = dados->Fields(dados->FieldCount() - 1);
  FKit.ForcarFimPagina();
  EsconderLinhaResumo();
  FTipoCabecalho = 0;
  RepParam("pSubTitulo", Nrwutilapp::PorEspacosEntreLetras("ISS - DEMONSTRATIVO DA APURAÇÃO"));
  RepPrintSection(13);
  // EsconderLinhaResumo has just hidden this line for the title. It is shown again because the
  // statement rows below use it in model 1.
  if (Modelo1() && Rep()->ObjectNameExists("etiLinhaVerticalResumo"))
    Rep()->ShapeByName("etiLinhaVerticalResumo")->SetVisible(true);
  for (bool primeira = true; !dados->Eof(); dados->Next(), primeira = false) {
    // A title first closes the group above it with section 15. The first row has no group above,
    // so nothing is closed there.
    if (seq->IsNull()) {
      // A group title.
      if (!primeira) RepPrintSection(15);
      RepParam("pSubTitulo", descricao->AsString());
      RepPrintSection(13);
      continue;
    }
    VerificarEspaco(15, 14);
    // The sequence is text and is padded to two digits: "3" becomes "03 - " before the
    // description, and text that is not a number becomes "00".
    RepParam("pTexto", FormatFloat("00", StrToFloatDef(Trim(seq->AsString()), 0)) + " - " + descricao->AsString());
    // Zero and negative values print as blank, not as 0,00.
    RepParam("pValor", valor->AsFloat() > 0 ? Valor(valor->AsFloat()) : String());
    RepPrintSection(14);
  }
  if (Rep()->CanPrintSection(15)) RepPrintSection(15);
}

// Shared by the two forms that close the range. It starts a new page, prints the form's heading
// section and repeats its line section while the page has room. The caller chooses the title and
// both sections.
void TSimplifiedServiceBook::ImprimirPaginaFormulario(const String& titulo, int secaoTitulo, int secaoLinha) {
  FKit.ForcarFimPagina();
  EsconderLinhaResumo();
  // The page header repeats the title on the pages of the form.
  FTipoCabecalho = 6;
  RepParam("pSubTitulo", Nrwutilapp::PorEspacosEntreLetras(titulo));
  // On a continuous print the title is printed here; on a paged print it comes with the page
  // header chosen above.
  if (FKit.Continuo()) RepPrintSection(13);
  RepPrintSection(secaoTitulo);
  // Lines to fill in by hand down to the foot of the page (one on a continuous print, which has no foot).
  do {
    // Printed before the room is tested, so the form has at least one line.
    RepPrintSection(secaoLinha);
  } while (!FKit.Continuo() && Rep()->CanPrintSection(26));
  if (Rep()->CanPrintSection(17)) RepPrintSection(17);
}

void TSimplifiedServiceBook::ImprimirAutorizacaoNF() {
  // Periods that end before the range does are skipped: a range from January to March prints this
  // page with March only.
  if (FKit.FPeriodoFinal != FDataFinal) return;
  ImprimirPaginaFormulario("AUTORIZAÇÃO DE IMPRESSÃO DE DOCUMENTOS FISCAIS", 21, 22);
}

void TSimplifiedServiceBook::ImprimirTermoOcorrencia() {
  if (FKit.FPeriodoFinal != FDataFinal) return;
  // Same layout routine as the authorization page, with 23 as the heading section and 24 as the
  // line to fill in.
  ImprimirPaginaFormulario("TERMO DE OCORRÊNCIA", 23, 24);
}

}  // namespace SimplifiedServiceBook
