// What the services books (the simplified services book, the ISS book and the services-taken book) share: the
// kit's settings of their book run, their whole-number parameters, the ISSQN periods assessed for an establishment
// with the warnings about the stretches of the range left unassessed, and the establishment and period values of
// their page header.
#pragma once

#include <memory>

#include "host/fiscal/LegalBook.h"

class TnrwBaseDll;
class TnClientDataSet;
class TnDMPowerParam;
class TField;

namespace books {

// The kit's settings the services books share: numbers written in both passes, the diagonal pages on section 12
// (label "etiTexto", value "pTexto") closed by section 17, the ISSQN warnings, no reserved page of its own.
LegalBookPolicy PoliticaServicos(int tipoLivro);

// The first pass's terms when they are printed: the configuration table and the terms sub-report; a sub-report
// that cannot be made is a message, and the book prints without terms.
void CriarTermos(LegalBook& kit, TnrwBaseDll& book);

// A whole-number parameter of the panel: empty reads as the default; any other text must be a whole number,
// else the run ends with a message naming the parameter.
int ParametroInteiro(const String& valor, const char* nome, int padrao = 0);

// The ISSQN (tax kind 2) or Simples Nacional (33) periods assessed for an establishment, each once, whose start
// lies in the range, ordered by start; the periods outside the establishment's activity are hidden. Opened once
// per pass and refreshed for each establishment.
class TPeriodosApurados {
 public:
  explicit TPeriodosApurados(LegalBook& kit);
  ~TPeriodosApurados();

  void Abrir(int empresa, int estab, TDateTime dataInicial, TDateTime dataFinal);
  void Liberar();
  TnClientDataSet* Cursor() const { return FCursor.get(); }
  bool Vazio() const;
  TDateTime DataInicial() const;  // of the current period
  TDateTime DataFinal() const;

  // The warnings of the drawing pass: the whole range when no period was assessed, else the stretch before the
  // first period and the one after the last (Fim: called after the walk, with the end of the last period printed).
  void AvisarInicio(TnrwBaseDll& book);
  void AvisarFim(TnrwBaseDll& book, TDateTime fimUltimo);

 private:
  LegalBook& FKit;
  std::unique_ptr<TnClientDataSet> FCursor;
  TField* FDataInicial = nullptr;
  TField* FDataFinal = nullptr;
  TDateTime FInicioRelatorio, FFimRelatorio;
};

// The page header's establishment values from the main data set's row: "pNomeEstab", "pInscrFed" (the
// registration in its kind), "pInscrMunic" ("Inscrição Municipal: " and the number) and "pAtivMuncipal"
// ("Atividade Municipal: " and the code, empty without one).
void EscreverEstabelecimento(TnrwBaseDll& book);
// The main data set row's federal registration in its kind (TipoInscr 1 CPF, 2 CNPJ, 3 CEI; another kind as it is)
// and "Inscrição Estadual: " with its state registration.
String InscricaoFederal(TnrwBaseDll& book);
String InscricaoEstadual(TnrwBaseDll& book);
// The observations module of a book type, made for a print.
TnDMPowerParam* CriarObservacoes(int tipoLivro);
// "pDataPeriodoIni" and "pDataPeriodoFim".
void EscreverPeriodo(TnrwBaseDll& book, TDateTime inicio, TDateTime fim);

}  // namespace books
