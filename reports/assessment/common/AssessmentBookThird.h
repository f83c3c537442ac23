// The third-generation ICMS assessment books (PE, GO): the state's module delivers the CFOP movement and the
// assessment quadros of each period. The book sums the movement into six totals (a row, its CFOP, the three groups
// of the first digit and the list), prints the module's quadros under their titles, its state debits or ICMS to
// pay, and the ST and DIFAL/FCP pages with letter-spaced titles. A book gives its table (LivroTerceiro), its line
// and group steps and its quadros.
#pragma once

#include <vector>

#include "reports/assessment/common/AssessmentBookProvider.h"

namespace assessment {

// The sections of these books beside the family's: the room test of a quadro, a blank line before the exits'
// heading in place (text model).
constexpr int kSecEspacoQuadro = 15, kSecAntesSaidas = 20;

// What a third-generation book differs in.
struct LivroTerceiro {
  LivroProvedor Provedor;
  const char* ColunaDescricao;  // the description column of the module's quadros
  int SecEspacoBanda;           // the room a movement band needs before it prints
  // With each side on its own pages, the exits start on a new page after a rule even without entries.
  bool QuebraSaidasSempre;
  bool ChaveSemPonto;  // a CFOP's key is taken after its dots are removed ("1.102" and "1102" are one code)
};

// The module-fed part of a third-generation book: the module's movement cursors, "Entradas" and "Saídas" on pages of
// their own, the page without movement ending with its rule, the header repeats (movement 8 and 12, quadro 10 and
// 12).
LivroProvedor ProvedorTerceiro(const char* modulo);

class TAssessmentBookThird : public TAssessmentBookProvider {
 public:
  TAssessmentBookThird(TnrwReport* rep, const PerfilLivro& perfil, const LivroTerceiro& livro);
  ~TAssessmentBookThird() override;

 protected:
  void GetDMsLivro() override;
  // The module cursors the book holds are freed first (each leaves its module), then the modules.
  void LiberarObjetosLivro() override;
  void LiberarCursoresModulo();
  // The book's own module cursors, freed with the shared ones.
  virtual std::vector<TnClientDataSet**> CursoresLivro() { return {}; }

  // --- Period ---
  // The page(s) without movement, the entries and the credits, the exits and the debits, the balances and the
  // state debits.
  void ImprimirMovimentoEApuracao() override;
  virtual void ImprimirDebitoCredito(TnClientDataSet* ds, int tipo) = 0;
  using TAssessmentBookProvider::ImprimirDebitosEstaduais;
  virtual void ImprimirDebitosEstaduais() = 0;

  // --- Movement ---
  // The page of a period without movement prints its own heading: the page header repeats none.
  void ImprimirPeriodoSemMovimentacao(const String& movimento) override;
  void ListarLado(bool entradas) override;
  // "pTipoOp" and "pTipoImposto" of a side.
  virtual void ValoresLado(bool entradas) = 0;
  // The line step of a movement row (its amounts in FDetalhe), and the group step once the cursor is on the next
  // row: fimCodigo when that row has another key or there is none.
  virtual void LinhaMovimento(const String& cfop, const String& natureza) {}
  virtual void GrupoMovimento(const String& chave, bool fimCodigo) {}
  // The first four characters of the CFOP text (dots removed when the book says so).
  String ChaveCFOP(const String& cfop) const;
  // A band: the room test of the book's section first (a page that ends prints an empty quadro line at its foot).
  void ImprimirBanda(const String& codigo, const String& descricao, const TRecTotal& valor);
  // The opening of the state debits: no movement heading, the quadro's header repeat, the first row; false when
  // there is none.
  bool AbrirDebitos(TnClientDataSet* ds);
  // The state debit of the cursor's row: its period, due date, tax and amount.
  void EscreverDebito(TnClientDataSet* ds);

  // --- Quadros ---
  // A quadro of the module: title, rule and column heads when it has rows (again on the next page when they do
  // not fit), one line per row, a closing rule.
  using TAssessmentBookLater::ImprimirQuadro;
  void ImprimirQuadro(TnClientDataSet* ds, const String& titulo);
  // ST and DIFAL/FCP titles leave nothing to repeat under the next page header.
  void ImprimirNomeQuadro(const String& titulo) override;

  const LivroTerceiro& FTerceiro;
  TRecTotal FTotalCFOP;
  TnClientDataSet *cdsDebitos = nullptr, *cdsCreditos = nullptr, *cdsApuracao = nullptr;
};

}  // namespace assessment
