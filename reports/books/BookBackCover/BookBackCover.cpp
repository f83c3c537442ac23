#include "reports/books/BookBackCover/BookBackCover.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/rtl/DateUtils.h"

namespace {

constexpr int kCapa = 8, kEstabelecimento = 9;

// The prefixes hold two, one and two blanks so that the numbers line up under each other. Another kind of
// registration prints the number alone.
String InscricaoFederal(int tipo, const String& inscricao) {
  switch (tipo) {
    case 1:
      return "CPF:  " + inscricao;
    case 2:
      return "CNPJ: " + inscricao;
    case 3:
      return "CEI:  " + inscricao;
    default:
      return inscricao;
  }
}

}  // namespace

void TBookBackCover::ImprimirInterno() {
  TnClientDataSet* estabs = DataSet();
  if (estabs->IsEmpty()) return;
  TnpqPowerParam* params = Rep()->GetParams();
  // Both dates are read before anything prints: one that is not a date ends the run here.
  const String dataInicial = params->GetValues("pDataInicial"), dataFinal = params->GetValues("pDataFinal");
  const int primeiroAno = YearOf(StrToDate(Trim(dataInicial))), ultimoAno = YearOf(StrToDate(Trim(dataFinal)));

  const int total = estabs->RecordCount();
  // Accented letters too: "LIVRO DE APURAÇÃO", not "LIVRO DE APURAçãO".
  params->SetValues("pTituloLivro", AnsiUpperCase(params->GetValues("pTituloLivro")));
  params->SetValues("pNumeroLivro", "Nº " + params->GetValues("pNumero"));
  String ano = "ANO " + IntToStr(primeiroAno);
  if (ultimoAno != primeiroAno) ano += "/" + IntToStr(ultimoAno);
  params->SetValues("pAno", ano);
  params->SetValues("pExercicio", params->GetValues("pGeraInfExercicio") == "1"
                                      ? "EXERCÍCIO " + dataInicial + " a " + dataFinal
                                      : "");

  TField* nome = estabs->FieldByName("NomeEstabCompleto");
  TField* tipoInscr = estabs->FieldByName("TipoInscr");
  TField* inscrFederal = estabs->FieldByName("InscrFederal");
  int feitos = 0;
  for (estabs->First(); !estabs->Eof(); estabs->Next()) {
    params->SetValues("pNomeEstab", AnsiUpperCase(nome->AsString()));
    params->SetValues("pInscrFederal", InscricaoFederal(tipoInscr->AsInteger(), inscrFederal->AsString()));
    RepPrintSection(kCapa);
    RepPrintSection(kEstabelecimento);
    // The walk runs to the last establishment whatever the progress display answers.
    Rep()->CSLShowProgress(++feitos, total);
  }
}

FISREP_REPORT_CLASS(TBookBackCover)
