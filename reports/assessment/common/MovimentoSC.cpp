// The SC and AL books' shared steps: the movement by CFOP in their paging modes, the summary and the parties
// of its document references.
#include "reports/assessment/common/MovimentoSC.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/report/Report.h"

namespace assessment {

TAssessmentBookSC::TAssessmentBookSC(TnrwReport* rep, LegalBookPolicy policy)
    : TAssessmentBookICMS(rep, std::move(policy)) {
  // Any period that follows may open a new book, not only one that closes its month.
  FKit.OnExisteOutroLivro = [this](TDateTime) { return ExisteOutroLivro(false); };
}

TAssessmentBookSC::~TAssessmentBookSC() = default;

// Only section 1 triggers a header. The two complementary kinds print their own header section,
// and every other kind is left to TAssessmentBook.
void TAssessmentBookSC::DoAfterSection(TObject* Sender, int Section) {
  if (Section != 1) return;
  if (FTipoCabecalho == tcDocumentos)
    RepPrintSection(20);
  else if (FTipoCabecalho == tcRegime)
    RepPrintSection(13);
  else
    TAssessmentBook::DoAfterSection(Sender, Section);
}

void TAssessmentBookSC::LiberarPassagem() {
  // The parties' cursor survives the passes before the drawing one, so it is not queried again for
  // each. ReferenciaDocumento reopens it whenever it is empty.
  if (IsDrawNormal()) curFornecedor.reset();
  TAssessmentBookICMS::LiberarPassagem();
}

// Must be called for "A" before any other origin, because the exits' side decides its notes from
// the FImpEnt that the entries' side stored.
void TAssessmentBookSC::ListarMovimento(const String& origem) {
  const bool entradas = origem == "A";
  const bool umaPagina = FImpMovimento == 2;
  const bool temLinhas = IniciarMovimento(origem);
  if (entradas) FImpEnt = temLinhas;

  // Setting FImp keeps the drawing of a period without movement from being added after the note.
  auto semMovimento = [this](const char* texto) {
    RepParam("pSemMov", texto);
    RepPrintSection(23);
    FImp = true;
  };
  // In mode 2 with both sides empty, the call for the entries prints nothing and the call for the
  // exits makes the drawing. In the other modes each empty side asks for its own.
  if (!temLinhas) {
    if (!entradas && umaPagina && FImpEnt) semMovimento("Saídas Sem Movimento");
    // On one page the drawing waits for the exits: only a period empty on both sides gets it.
    if (!FImp && (!umaPagina || !entradas)) FKit.ImprimirPeriodoSemMovimentacao(false);
    return;
  }
  if (!entradas) FImpSai = true;
  ImprimirLinhasMovimento(entradas, entradas ? "Total Geral Entradas" : "Total Geral Saídas");
  // This note can only come after the exits' lines: until they are known to exist, the period
  // might be empty on both sides.
  if (!entradas && umaPagina && !FImpEnt && FImpSai) semMovimento("Entradas Sem Movimento");
}

void TAssessmentBookSC::ImprimirMovimentoEResumo() {
  PrepararPeriodo();
  // Cleared for every period: an FImp left true by one month would suppress the drawing of a later
  // month without movement.
  FImpEnt = FImpSai = FImp = false;
  ListarMovimento("A");
  ListarMovimento("B");
  ListarResumoSC(FDMTotalICMS);
}

// --- Summary ---

void TAssessmentBookSC::ImprimirLinhaResumo(const String& texto) {
  VerificarQuebraResumo();
  ImprimirTextoResumo(texto);
}

void TAssessmentBookSC::ImprimirTextoResumo(const String&) { RepPrintSection(14); }

void TAssessmentBookSC::ListarResumoSC(TnDMPowerParam* totalICMS) {
  if (!AbrirResumo(totalICMS)) return;
  TField* fCodigo = cdsResumo->FieldByName("CODIGOOPERACAOFIS");
  TField* fDescr = cdsResumo->FieldByName("DESCROPERACAOFIS");
  TField* fValor = cdsResumo->FieldByName("VALORTOTAL");
  TField* fClassif = cdsResumo->FieldByName("CLASSIF");
  TField* fSeq = cdsResumo->FieldByName("SEQUENCIA");
  TField* fPessoa = cdsResumo->FieldByName("CODIGOPESSOA");
  TField* fData = cdsResumo->FieldByName("DATALCTOFIS");
  TField* fNumero = cdsResumo->FieldByName("NUMERONF");
  AjustarDescricaoResumo();
  RepParam("pTipoMovimento", "");
  FimPagina();
  bool primeira = true;
  for (cdsResumo->First(); !cdsResumo->Eof(); cdsResumo->Next()) {
    // Drops the sign mark, so "(=) Total dos débitos" prints as "Total dos débitos".
    const String descr = RetirarSinais(fDescr->AsString());
    if (fClassif->AsInteger() != 0) {
      RepParam("pTexto", "- " + descr);
      RepParam("pValor", "");
      RepParam("pAuxiliar", FormatarValor(fValor->AsFloat()));
      // pTexto has the dash on every detail row, while the text handed to an override has it only
      // on the row with sequence 1.
      ImprimirLinhaResumo(fSeq->AsString() == "1" ? "- " + descr : descr);
    } else {
      const char* titulo = nullptr;
      // Only these three codes open a titled block; any other code continues under the block
      // already open.
      switch (fCodigo->AsInteger()) {
        case 1750:
          titulo = "D É B I T O   D O   I M P O S T O";
          break;
        case 1754:
          titulo = "C R É D I T O   D O  I M P O S T O";
          break;
        case 1760:
          titulo = "A P U R A Ç Ã O   D O S   S A L D O S";
          break;
        default:
          break;
      }
      if (titulo) AbrirBlocoResumo(titulo, primeira);
      RepParam("pTexto", descr);
      RepParam("pValor", FormatarValor(fValor->AsFloat()));
      RepParam("pAuxiliar", "");
      ImprimirLinhaResumo(descr);
    }
    // Set after every row, so a block that opens below an untitled row is not treated as the
    // first.
    primeira = false;
    String referencia;
    if (!fPessoa->IsNull() && fSeq->AsInteger() > 0 &&
        ReferenciaDocumento(fPessoa->AsVariant(), fNumero->AsString(), fData->AsString(), referencia)) {
      // ImprimirTextoResumo does not check the page, so the reference line needs its own check.
      VerificarQuebraResumo();
      RepParam("pTexto", referencia);
      RepParam("pValor", "");
      RepParam("pAuxiliar", "");
      ImprimirTextoResumo(referencia);
    }
  }
  RepPrintSection(15);
}

bool TAssessmentBookSC::ReferenciaDocumento(const Variant& codigoPessoa, const String& numeroNF, const String& data,
                                            String& texto) {
  // Opened on the first reference and then reused, so a summary without references costs no query.
  if (!curFornecedor) {
    // PRODUTRURAL is text: compared with a text literal on every engine.
    curFornecedor.reset(Nutildb::ExecutarSQL(
        "select CODIGOPESSOA ,NOMEPESSOA ,INSCRESTAD from PESSOA where TIPOINSCR > 1 or PRODUTRURAL = '1' order by "
        "CODIGOPESSOA ",
        Null));
    curFornecedor->SetIndexFieldNames("CODIGOPESSOA");
  }
  // A party outside the query, such as one with TIPOINSCR 1 and PRODUTRURAL '0', is not found; the
  // text is left as it was and no line prints.
  if (!curFornecedor->FindKey({codigoPessoa})) return false;
  // For party FORNECEDOR with registration 111 and document 12, the text starts "FORNECEDOR  111
  // pela NF Nr. 12" and ends with the date.
  texto = curFornecedor->FieldByName("NOMEPESSOA")->AsString() + "  " +
          curFornecedor->FieldByName("INSCRESTAD")->AsString() + " pela NF Nr. " + numeroNF + "  " + data;
  return true;
}

}  // namespace assessment
