// The correction notice: a walk over the main data set, a notice per run of rows of one document.
#include "reports/conference/RectifiedEntryList/RectifiedEntryList.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"

namespace {

// One forward pass over the main data set prints everything. The origin parameter chooses the key
// column and which of two parameter sets is filled; sections then show what RepParam last stored,
// so values must be set before their section prints. The heading and the party check read the row
// under the cursor, and the inner line loop alone advances it. Rows of one document must therefore
// arrive together, or it gets several notices.
constexpr int kBranco = 12, kIrregularidade = 14, kFecho = 15;

}  // namespace

TRectifiedEntryList::TRectifiedEntryList(TnrwReport* rep) : TnrwBaseDll(rep) {}

// Sets FOrigem, which ImprimirInterno reads right after. "A" marks the party's box; any other
// value marks ours.
void TRectifiedEntryList::VerificaEntradaouSaida() {
  FOrigem = RepParam("pOrigem");
  const bool entrada = FOrigem == "A";
  RepParam("pXNossa", entrada ? "[     ]" : "[ X ]");
  RepParam("pXVossa", entrada ? "[ X ]" : "[     ]");
}

void TRectifiedEntryList::ImprimirInterno() {
  TnClientDataSet* ds = DataSet();
  if (ds->Eof()) return;
  VerificaEntradaouSaida();
  const bool entrada = FOrigem == "A";
  const TField* chave = ds->FieldByName(entrada ? "CHAVELCTOFISENT" : "CHAVELCTOFISSAI");
  const TField* empresa = ds->FieldByName("CODIGOEMPRESA");
  auto f = [ds](const char* campo) { return ds->FieldByName(campo); };
  static const char* const kEntrada[] = {"pNumeroNotaent", "pserienf", "pdataemissao", "pEspecieNF"};
  static const char* const kSaida[] = {"pNumeroNotasai", "pserienfsai", "pdatalctofis", "pEspecieNFsai"};
  // Blanks both sides once, because the loop fills just the side in use and the other must print
  // empty.
  for (const char* const* lado : {kEntrada, kSaida})
    for (int i = 0; i < 4; ++i) RepParam(lado[i], "");
  Rep()->MsgConfigurar({"Mensagem"});
  while (!ds->Eof()) {
    VerificarCadastroPessoa();
    // Copied before the cursor moves. The company is compared too, since two companies can hold
    // the same document key.
    const String documento = chave->AsString(), codigoEmpresa = empresa->AsString();
    RepParam("pInscrFederal",
             String(f("TIPOINSCR")->AsInteger() == 2 ? "CNPJ: " : "CPF: ") + f("INSCRFEDERALEMP")->AsString());
    const char* const* valores = entrada ? kEntrada : kSaida;
    RepParam(valores[0], IntToStr(f("NUMERONF")->AsLargeInt()));
    RepParam(valores[1], f("SERIENF")->AsString());
    RepParam(valores[2], f("DATALCTO")->IsNull() ? String() : DateToStr(f("DATALCTO")->AsDateTime()));
    RepParam(valores[3], f("ESPECIENF")->AsString());
    RepPrintSection(8);
    RepPrintSection(9);
    linhaBranco();
    for (int s : {10, 11, 13}) RepPrintSection(s);
    auto linhas = [&] {
      // Starts on the row the heading used, so at least one line prints and the outer loop always
      // advances.
      for (; !ds->Eof() && chave->AsString() == documento && empresa->AsString() == codigoEmpresa; ds->Next()) {
        RepParam("pCodigoIrregularidade", IntToStr(f("CODIGOIRREGULARIDADE")->AsLargeInt()));
        RepParam("pIrregularidade", f("IRREGULARIDADE")->AsString());
        RepPrintSection(kIrregularidade);
      }
    };
    try {
      linhas();
    } catch (...) {
      // The closing part ends the notice however its lines end.
      RepPrintSection(kFecho);
      throw;
    }
    RepPrintSection(kFecho);
    Rep()->SetCSLIsPageEnd(true);
  }
}

// Called on a document's first row, so its warning appears once however many irregularities
// follow; a name of blanks counts as missing.
void TRectifiedEntryList::VerificarCadastroPessoa() {
  TnClientDataSet* ds = DataSet();
  const String nome = ds->FieldByName("NomePessoa")->AsString();
  String aviso;
  if (Trim(ds->FieldByName("NomeMunic")->AsString()).empty())
    aviso += "Cadastro da pessoa " + nome + " incompleto, Município em branco, verificar. ";
  if (Trim(ds->FieldByName("SiglaEstado")->AsString()).empty())
    aviso += "Cadastro da pessoa " + nome + " incompleto, Sigla do Estado em branco, verificar. ";
  if (!aviso.empty()) Rep()->MsgMensagem(1, aviso);
}

// The spacer is dropped when it no longer fits on the page.
void TRectifiedEntryList::linhaBranco() {
  if (!Rep()->CanPrintSection(kBranco)) return;
  RepParam("RTexto", "");
  RepPrintSection(kBranco);
}

FISREP_REPORT_CLASS(TRectifiedEntryList)
