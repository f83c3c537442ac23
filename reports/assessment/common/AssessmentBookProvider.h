// The later ICMS assessment books whose CFOP movement comes ready from the state's own module (SP, PB, RN, CE):
// that one module per pass, the establishment's CFOP table, one line per movement row of the module's entries
// and exits read through the book's column table, the page of a period without movement, the header each code
// repeats under the page header, the state debits "Débitos Estaduais" and the leading unassessed days warned.
// A book is its table (LivroProvedor) and its own period steps and quadros.
#pragma once

#include <memory>
#include <vector>

#include "reports/assessment/common/AssessmentBookLater.h"

namespace assessment {

// The header-repeat codes of these books beside the family's: inside a quadro (its title and rule again), and
// inside the titled state debits.
enum CabecalhoProvedor { chQuadroRepetido = 5, chDebitosEstaduais = 6 };

// Where the movement rows come from: the module's two cursors and their columns.
struct ColunasMovimento {
  const char* Entradas = "cdsEntradas";
  const char* Saidas = "cdsSaidas";
  const char* TipoRegistro = nullptr;
  std::vector<int> Pulados;  // row types that are not movement lines (subtotals and the like)
  const char* Codigo = nullptr;
  const char *Contabil = nullptr, *Base = nullptr, *ImpostoEntradas = nullptr, *ImpostoSaidas = nullptr,
             *Isentas = nullptr, *Outras = nullptr;
};

// When the exits get their heading printed in place, under the entries of the same page ("pImprimirMovimento"
// other than 1): only when the period has entries too; whenever they print; whenever they print, not in
// continuous print.
enum class CabecalhoSaidas { ComEntradas, Sempre, SempreSalvoContinuo };

// The sections one header-repeat code prints under the page header, and the code that follows (-1: the same).
struct RepeticaoCabecalho {
  int Codigo;
  std::vector<int> Secoes;
  int Seguinte = -1;
};

// What a module-fed book differs in.
struct LivroProvedor {
  const char* Modulo;  // the state's module class
  ColunasMovimento Colunas;
  const char* MovimentoEntradas;  // "pTipoMovimento" of each side with "pImprimirMovimento" 1
  const char* MovimentoSaidas;
  CabecalhoSaidas CabecalhoDasSaidas;
  int CabecalhoInicial = chMovimento;  // the header-repeat code a pass starts with
  // The page of a period without movement: heading and text line (or the text line alone) at its start, the
  // header code it leaves, and its end: the closing rule and a page end always, or, while it fits, the quadro
  // rule and a page end.
  bool SemMovimentoComCabecalho = true;
  int SemMovimentoRegua = 0;  // a rule printed under that heading; 0 none
  int SemMovimentoCodigo = chNenhum;
  bool SemMovimentoReguaQuadro = false;
  std::vector<RepeticaoCabecalho> Cabecalho;
};

class TAssessmentBookProvider : public TAssessmentBookLater {
 public:
  TAssessmentBookProvider(TnrwReport* rep, const PerfilLivro& perfil, const LivroProvedor& livro);
  ~TAssessmentBookProvider() override;

 protected:
  // The module and the CFOP table, created and freed with the pass; the book's own ones after (and before) them.
  void CriarModulosLivro() override;
  void LiberarObjetosLivro() override;
  void AbrirCursoresEstabelecimento() override { CriarCurCFOP(); }
  // "pDataInicial" (the period's own start), the company and the establishment, then the run.
  void ExecutarDMsLivro() override;
  void GetDMsLivro() override;
  void DoAfterSection(TObject* Sender, int Section) override;

  // --- CFOP table ---
  static String GetSQLCFOP();
  void CriarCurCFOP();
  // The description and account of a movement code, by its digits; both empty for a code the table lacks.
  void BuscarCFOP(const String& codigo, String& descricao, String& conta);

  // --- Movement ---
  bool PeriodoComMovimento() override;
  void ImprimirPeriodoSemMovimentacao(const String& movimento) override;
  void ListarLado(bool entradas) override;
  // Each line and each total printed, for a book that keeps them.
  virtual void GuardarLinha(bool entradas, const String& conta, const String& codigo, const String& descricao,
                            const TRecTotal& valor) {}
  // After a side's grand total.
  virtual void DepoisDoTotalGeral(bool entradas) {}

  // --- State debits, titled "Débitos Estaduais" (RN, CE) ---
  using TAssessmentBookLater::ImprimirDebitosEstaduais;
  void ImprimirDebitosEstaduais(TnClientDataSet* ds);

  const LivroProvedor& FLivro;
  TnDMPowerParam* FDM = nullptr;
  TnClientDataSet* FEntradas = nullptr;  // the module's movement cursors
  TnClientDataSet* FSaidas = nullptr;
  std::unique_ptr<TnClientDataSet> curCFOP;
};

}  // namespace assessment
