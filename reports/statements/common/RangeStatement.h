// The run the statements over a range of months of one year share: for each establishment of the main data set a
// provider module computes the range, and its cursor "cdsDados" prints as a matrix of items by month, four months
// to a printed line, or once per month on a sheet of its own ("pFichaIndividual"). Also the pieces another range
// statement with a run of its own reuses: the period columns of a cursor, the writer of values four slots to a
// line, and the text of the range.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnDMPowerParam;
class TField;

namespace statements {

// "03/2026" for a range within one month, "01/2026 a 06/2026" otherwise.
String TextoPeriodo(TDateTime inicio, TDateTime fim);

// Where the year of a period column is looked for.
enum class AnoNo { Rotulo, Nome };
// The period columns of a cursor, in cursor order: the visible columns whose display label or field name holds the
// four-digit year; with seguintes, the first of them and every column after it.
std::vector<TField*> ColunasDoAno(TnClientDataSet* ds, int ano, AnoNo onde, bool seguintes);

// Writes n values four slots to a printed line: valor(slot 1..4, i) for each value, imprimir() after each full line
// and after the last. A run of fewer than four values stands in the last slots when alinharDireita.
void EscreverEmQuatro(int n, bool alinharDireita, const std::function<void(int slot, int i)>& valor,
                      const std::function<void()>& imprimir);

class TRangeStatement : public TnrwBaseDll {
 public:
  // provedor: the class of the module that computes every establishment (none: ClasseProvedor decides).
  TRangeStatement(TnrwReport* rep, const char* provedor);
  ~TRangeStatement() override;
  void ImprimirInterno() override;
  void DoAfterSection(TObject* Sender, int Section);

 protected:
  // The class of the provider of the main data set's current row.
  virtual String ClasseProvedor();
  // Prints the current establishment from the provider's run; true when it printed what a page end must follow.
  virtual bool ImprimirEstabelecimento();
  // The provider's component of that name after its run.
  TnClientDataSet* Cursor(const char* nome) const;

  // Prints "cdsDados": nothing when empty, else its matrix or its monthly sheets; true when it has rows.
  bool ImprimirDados();
  void LimparValores();
  void ImprimirLinhaEmBranco();
  // "RTexto" through "etiTitulo", bold or not, in section 12.
  void ImprimirTextoSecao12(const String& texto, bool negrito);
  static String FormatarValor(double valor);

  TnClientDataSet* Main() const { return DataSet(); }
  TnClientDataSet* cdsDados = nullptr;
  TnDMPowerParam* FProvedor = nullptr;  // the current row's
  TDateTime FCompetIni;
  TDateTime FCompetFim;
  bool FFichaIndividual = false;

 private:
  void LerParametros();
  TnDMPowerParam* Provedor(const String& classe);
  void ImprimirPorColunas();
  void ImprimirPorMes();
  void ImprimirTitulo();
  void ImprimirLinha(const String& texto, bool cabecalho);
  void Liberar();

  const char* FClasse;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  // One module per class for the run, given the range once.
  std::map<String, TnDMPowerParam*> FProvedores;
  std::vector<TField*> FMeses;  // the month columns of the current cursor; in the sheet mode, from the one printed
  TField* FSeq = nullptr;
  TField* FDescricao = nullptr;
};

}  // namespace statements
