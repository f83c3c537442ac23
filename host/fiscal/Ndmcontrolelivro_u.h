// The book-numbering service of the legal books: the book and sheet of every numbered page, from the
// book set-up (CONTROLELIVRO) and the recorded history (CONTROLELIVROPERIODO), and the recording of what
// a run printed. Objects of one run with the same (company, establishment, book type, annex) share one
// numbering state, so a register printed inline on the outer book's type continues its sheets.
#pragma once

#include <memory>
#include <vector>

#include "host/rtl/Classes.h"

class TnDMConexao;

namespace Ndmcontrolelivro_u {
struct NumberingState;
}

class FISHOST_API TnDMControleLivro : public TComponent {
 public:
  explicit TnDMControleLivro(TComponent* owner = nullptr);
  ~TnDMControleLivro() override;

  // Each setter selects the numbering state of the resulting key (or the range of the current one).
  void SetTipoLivro(int tipo);
  void SetLivroAnexo(int anexo);
  void SetCodigoEmpresa(int codigo);
  void SetCodigoEstab(int codigo);
  void SetDataInicial(TDateTime data);
  void SetDataFinal(TDateTime data);

  // The book and sheet of the page being started, for the period ending at periodEnd. Consecutive calls
  // give consecutive sheets; a new book starts after sheet QtdeFolhasLivro, and when periodEnd enters a
  // month listed in CONTROLELIVRO.INCLIVROMES after a call in an earlier month.
  void PegarLivroFolha(int& livro, int& folha, TDateTime periodEnd);

  // The sheet a closing term occupies: the one after the last sheet taken, in the same book. It belongs to the
  // period of the last numbered page and is recorded with it, so the next print continues after the term.
  void TakeTermSheet(int& livro, int& folha);

  // CONTROLELIVRO.TIPOIMPNUMERACAO is 0 (or no set-up): every page takes a sheet number; otherwise only
  // the fronts do (the terms report shows the number on the back of its page only with 0).
  bool GetImpressaoTodasPaginas();
  bool GetFrenteVerso();           // CONTROLELIVRO.FRENTEVERSO is 1
  bool GetExisteNumeracaoLivro();  // a CONTROLELIVRO row exists for the key
  bool TookSheets();               // the key took a sheet in this run (a page or a term)

  // Records the numbering of every period this object's keys printed, in the book record's transaction
  // (committed here unless the runner defers it): each printed period's row is written or updated, other rows
  // of the printed range go, and a default set-up is added where none existed; a key that took no sheet (its
  // establishment printed nothing) records nothing. Sheets that a period outside the range already holds are
  // refused with an error. On failure nothing is changed and the error passes.
  void InserirPeriodoBanco(bool termosImpressos);

  // Read directly by the books; they follow the current key.
  int QtdeFolhasLivro = 500;
  String DescricaoFolha = "Folha";

  // The connection used (the shared nDMConexao when not set).
  void SetConexao(TnDMConexao* conn) { FConexao = conn; }

 private:
  using State = Ndmcontrolelivro_u::NumberingState;
  void Resolve();
  TnDMConexao* Conexao() const;

  int FTipoLivro = 1, FAnexo = 0, FCodigoEmpresa = 0, FCodigoEstab = 0;
  TDateTime FDataInicial, FDataFinal;
  TnDMConexao* FConexao = nullptr;
  std::shared_ptr<State> FAtual;
  std::vector<std::shared_ptr<State>> FEstados;  // every state this object resolved, in order
};

namespace Ndmcontrolelivro_u {

// A new service owned by the caller.
FISHOST_API TnDMControleLivro* CriarControleLivro();

// The user recorded in CONTROLELIVROPERIODO.CODIGOUSUARIO ("1" unless the runner sets it).
FISHOST_API void SetCodigoUsuario(const String& codigo);
FISHOST_API String GetCodigoUsuario();

// Sheet word of CFGEMPRESAGEM.DESCRFOLHALIVRO: first letter upper, rest lower, trailing "s" removed.
FISHOST_API String AjustarDescricaoFolha(const String& texto);

// The recording of a print's numbering: one write transaction of the connection, held from the moment a
// recording print reads where a book starts until what it took is committed. Prints of one book (company,
// establishment, type) thus follow one another; on PostgreSQL prints of other books are not held up (SQLite
// has one writer per file). The runner defers the commit until the printed output is in place.
class FISHOST_API BookRecord {
 public:
  // The print under way records its numbering: each book is locked before its start is read.
  static void Expect();
  static bool Expected();
  // Deferred: InserirPeriodoBanco leaves its writes to Commit (or Rollback) instead of committing them.
  static void SetDeferred(bool deferred);
  // Locks the book on the connection, opening the transaction if needed.
  static void Lock(TnDMConexao* conn, int empresa, int estab, int tipo);
  // Something was written and waits for Commit.
  static bool Pending();
  static void Commit();
  static void Rollback();  // also releases a lock taken without writing; harmless when nothing is open
  // A top-level print ended: a failed one never records; a good one commits unless deferred.
  static void PrintEnded(bool ok);
  // How long a print waits for another print of the same book (SQLite; PostgreSQL waits as its server lets it).
  static constexpr int kWaitMs = 10 * 60 * 1000;
};

// The numbering context of one top-level pass. The engine calls Begin before the outermost report's
// pass and End after it (calls nest; only the outermost pair counts). At the outermost End every service
// created during the pass and still alive is freed and the shared states are forgotten, so the drawing
// pass of a two-pass print numbers from the same start as the counting pass.
class FISHOST_API TnControleLivroRun {
 public:
  static void Begin();
  static void End();
  static int Depth();

  // RAII form.
  class Scope {
   public:
    Scope() { Begin(); }
    ~Scope() { End(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };
};

}  // namespace Ndmcontrolelivro_u
