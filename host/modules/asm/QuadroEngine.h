// The quadro engine: the ICMS assessment modules declared as tables (cursor name -> item codes over a totals
// table joined to OPERACAOFIS or over the period's document lines, columns, order, delivered index, optional
// month columns, total rows) and run by one implementation, with the state suffix of the totals tables
// validated before it reaches any SQL. A state's module is one declaration that every family reading it
// (books, statements, closing map) adds its own group of cursors to.
#pragma once

#include <initializer_list>
#include <vector>

#include "host/modules/DMPowerParam.h"

namespace quadro {

// Where the rows of a cursor come from. Every source has the aliases named here for the column expressions.
enum class Fonte {
  TotalICMS,       // T = TOTALICMS<UF>, O = OPERACAOFIS of the item, D = TOTALICMSDETALHE (left)
  SubTribut,       // T = TOTALSUBTRIBUT, O = OPERACAOFIS
  DifalFCP,        // T = TOTALDIFALFCP, O = OPERACAOFIS
  DimeRegra,       // R = DIMESCLINHA, T = TOTALICMSSC item of the period (left)
  DebitoEstadual,  // T = DEBITOESTADUAL, I = IMPOSTO (left), V = IMPOSTOVENCIMENTO of the period (left)
  // The lines of the period's documents that are not cancelled: L = LCTOFISENTCFOP or LCTOFISSAICFOP, N = the
  // document (LCTOFISENT, LCTOFISSAI), P = its party (PESSOA), C = the CFOP of the establishment (left). The
  // item codes filter the CFOP; the amounts of one tax are summed with SomaImposto.
  Entradas,
  Saidas,
  // T = the ICMS lines (TIPOIMPOSTO 1) of the establishment's entries (LCTOFISENTCFOP) or exits (LCTOFISSAICFOP)
  // dated in the period, C = their CFOP (left); the item code is the CFOP.
  MovimentoEntradas,
  MovimentoSaidas,
  TotalISSQN,  // T = TOTALISSQN, O = OPERACAOFIS of the item
  // The lines of both sides at once: L = the lines of the period's entries and exits that are not cancelled
  // (their company, establishment, date, CFOP, tax kind and amounts), C = the CFOP of the establishment (left).
  Lancamentos,
  // T = TOTALICMSRSANEXOS (the item code is the annex number), C = the CFOP of its line (left), M = the RS
  // municipality of its line (left).
  AnexosRS,
  // T = the rows of the establishment in the cursor's own Tabela (any other condition, the period's included,
  // in its Filtro over :pDataInicial and :pDataFinal); no item codes.
  Tabela,
};

// Item codes De..Ate inclusive; a range with SalvoSe is left out when that flag parameter is set.
struct Faixa {
  int De, Ate;
  const char* SalvoSe = nullptr;
};

// A result column: its name and type, the SQL expression over the source aliases (a constant of the
// declaration, never outside text) and an optional display label.
// A mask delivers the number of a column of type ftString as text formatted with FormatFloat ("#,##0.00" for
// the lists that expect "1.234,56"; kMascaraCFOP for a CFOP code); such a column is not summed by a total.
struct Coluna {
  const char* Nome;
  TFieldType Tipo;
  int Tamanho;
  String Expr;
  const char* Rotulo = nullptr;
  const char* Mascara = nullptr;
  // The expression while the cursor's flag parameter is set (none: Expr whatever the flag).
  const char* ExprFlag = nullptr;
};

// Movement cursors: after the rows of each first character of the code column, one row with the sums of their
// float columns, the character followed by "000" as code and Tipo in the type column; the other columns null.
struct Subtotal {
  const char* ColunaTipo = nullptr;  // none: no subtotal rows
  const char* ColunaCodigo = nullptr;
  int Tipo = 0;
};

// A row given by the declaration, over the declared columns. Without a place it goes after the source rows when
// there are any. With one (item code ranges) it is the title of a quadro: the source rows are delivered quadro by
// quadro in the order of the titles (rows of no quadro last), each after its title, and a quadro without rows has
// no title. Among value columns (PorMes, PorPeriodoApurado) a row takes the item code of its first source
// row.
struct Fixa {
  std::vector<Variant> Linha;
  std::vector<Faixa> Lugar = {};
};

// "5102" as "5.102".
inline constexpr const char* kMascaraCFOP = "0\".\"000";

// A row added to a cursor's rows: after all of them, or after (Antes: before) each group of rows with the same
// value in the column Chave (the rows come ordered by it). The row-kind column Tipo is set to Codigo, the column
// Legenda to Texto, the group's column Chave keeps its value, every float column holds the sum of the group (null
// when all its values are) and the other columns are null. With De, Legenda takes the value the group's first row
// has in that column instead of Texto (a heading named after its group).
struct Total {
  const char* Tipo;
  int Codigo;
  const char* Chave = "";
  const char* Legenda = nullptr;
  const char* Texto = "";
  bool Antes = false;
  const char* De = nullptr;
};

// Which runs load a cursor: a run for a month or a period, a run over a range of competences, or both. On the
// other runs the cursor is delivered empty.
enum class Carga { Sempre, Mensal, Faixa };

struct Cursor {
  const char* Nome;
  Fonte Origem;
  std::vector<Faixa> Codigos = {};  // empty: every code
  std::vector<Coluna> Colunas;
  const char* Filtro = "";   // more conditions over the aliases
  const char* Juncao = "";   // more joins
  const char* Agrupar = "";  // group by over the aliases
  const char* Ordem = "";    // order by over the aliases (qualified names, no output names)
  const char* Indice = "";   // the index the cursor is delivered with
  // Month columns: one float column per month of the range, named like "Mar2026" with the label
  // "Mar/2026", after the declared columns; the last column is the amount. Rows with the same declared
  // columns are one row. Valor is the amount expression.
  bool PorMes = false;
  const char* Valor = nullptr;
  // A column numbered 1, 2, 3... in the final order (its expression is ignored).
  const char* Numerar = nullptr;
  // Rows given by the declaration (titles).
  std::vector<Fixa> Fixas = {};
  std::vector<Total> Totais = {};
  Carga Contrato = Carga::Sempre;
  Subtotal Subtotais = {};
  // A flag parameter (declared in Parametros) that, when set, adds JuncaoFlag and takes each column's ExprFlag.
  const char* Flag = nullptr;
  const char* JuncaoFlag = "";
  // One module may serve two callers that read cursors of the same name and columns in different shapes: a cursor
  // with ComValor is loaded only on runs where that parameter has a value, one with SemValor only where it has
  // none. Cursors of one name share the first one's columns.
  const char* ComValor = nullptr;
  const char* SemValor = nullptr;
  // Period columns instead of month columns: one float column per period assessed for this tax kind
  // (PERIODOAPURADOFIS of the establishment) that starts within the range, in order, named "P<year>_<month>"
  // (with "_<day>" for a period that does not start on the 1st) and labelled "mm/yyyy" for a calendar month,
  // else "dd/mm/yyyy a dd/mm/yyyy"; a value goes to the period that holds its date. No assessed period: no
  // rows. Valor is the amount expression, as with PorMes.
  int PorPeriodoApurado = 0;
  // The table of Fonte::Tabela (a constant of the declaration).
  const char* Tabela = "";
};

// The sum of a line column (L.<coluna>) over the lines of one tax of a movement source (1 ICMS, 10 IPI, 13 ICMS
// ST), and of those that also meet the condition when one is given; 0 when none.
FISHOST_API String SomaImposto(int tipoImposto, const char* coluna, const char* condicao = nullptr);
// The amount of the items in a row per detail line of a totals table (grouped by T.SEQ): a column per item
// code, or per set of codes; null without them.
FISHOST_API String ValorItem(std::initializer_list<int> codigos);
// A module's cursor groups (the book's, the statement's...) as one list.
FISHOST_API std::vector<Cursor> Juntar(std::initializer_list<std::vector<Cursor>> grupos);

// How the period is given.
enum class Periodo {
  Datas,        // pDataInicial, pDataFinal
  MesInicial,   // pDataInicial only: its whole month
  Competencia,  // pCompetenciaIni, pCompetenciaFim
  // pDataInicial only: the assessed ICMS period (PERIODOAPURADOFIS, tax 1) of the establishment that starts on
  // that day, whatever its length; that day's month when none starts there.
  PeriodoApurado,
  // Whatever its callers give: pCompetenciaIni..pCompetenciaFim when pCompetenciaIni is given (a range run);
  // else pDataInicial..pDataFinal when pDataFinal is given; else as PeriodoApurado. Declares every parameter
  // any caller sets: the three dates and the range pair, "pDetalhar" and "pOcultarZerados" ("1": rows whose
  // float columns are all 0 are dropped; rows whose amounts are all null, headings, stay). A caller that gives
  // ParamDataInicial, when the module names its own, runs from it to ParamDataFinal.
  Qualquer,
};

struct Modulo {
  const char* Classe;
  // The totals table of Fonte::TotalICMS: "TOTALICMS" + this state; empty for the states without a table
  // of their own (TOTALICMSOUTROS).
  const char* Estado;
  Periodo Datas;
  std::vector<Cursor> Cursores;
  // Further input parameters and their defaults ("pIgnorarIcmsDifa" "0").
  std::vector<std::pair<const char*, const char*>> Parametros = {};
  // Cursor whose SIGLAESTADO values make the property "ListaUF"; empty for none.
  const char* ListaUF = "";
  // The names of the two dates of Periodo::Datas (and of Periodo::Qualquer's own run).
  const char* ParamDataInicial = "pDataInicial";
  const char* ParamDataFinal = "pDataFinal";
  // The tax kind of the output "pExisteApuracao" (an assessment recorded for the range): 1 ICMS, 2 ISSQN.
  int TipoImposto = 1;
  // "pExisteApuracao" is "1" only when the state's totals table also holds a row dated in the range: a period
  // closed without the declaration's figures counts as not assessed.
  bool ApuracaoComTotais = false;
};

// Declarations the state modules share.
// The ICMS lines of one side by CFOP: the columns given (amounts as sums over the lines of a CFOP, the CFOP's own
// columns over C), ordered by CFOP, each first digit closed by a subtotal row when one is declared.
FISHOST_API Cursor Movimento(const char* nome, Fonte lado, std::vector<Coluna> colunas, Subtotal subtotais = {});
// The ICMS lines of one side of the documents that are not cancelled (Fonte::Entradas or Fonte::Saidas) by CFOP and
// rate, so that a code taxed at two rates comes as two rows one after the other (ordered by the code's text): the
// columns given first, then under the eight names given the code as text, the CFOP's description, its book account's
// digits as a number (0 without one) and the sums of the accounting value, base, tax, exempt and other amounts.
FISHOST_API Cursor MovimentoPorAliquota(const char* nome, Fonte lado, std::vector<Coluna> antes,
                                        const std::vector<const char*>& nomes, Subtotal subtotais = {});
// The state debits posted in the period for a state (filtro: the condition on T.CHAVEORIGEM), in posting order,
// as CodigoImposto, DataVencimento (the tax's due date of the period, or the posting date) and ValorDebito; with
// periodo, DataInicial and DataFinal first: the tax's assessed period of that due date, or the posting date.
FISHOST_API Cursor DebitosEstaduais(const char* nome, const char* filtro, bool periodo);
// The ICMS lines of the period's interstate documents of one side (Fonte::Entradas, CFOPs 2000 to 2999, or
// Fonte::Saidas, 6000 to 6999), one row per state of the document (N.SIGLAESTADO) in state order.
FISHOST_API Cursor PorEstado(const char* nome, Fonte lado, std::vector<Coluna> colunas);
// The ST charged (tax kind 13) on fuel and energy, the CFOPs whose last three digits are 650 to 669 or 250 to 259,
// or, with petroleo false, on the other products.
FISHOST_API String SomaSTPetroleo(bool petroleo);
// The group a state's module serves the statements over a range of competences with, loaded on range runs only:
// "cdsDados" with the state's items (SEQ 0) in code order, the item code in "CODIGO" and as text in "Seq", its text
// in "Descricao" and one column per month of the range.
FISHOST_API std::vector<Cursor> GrupoFaixa();
// The ST (tax kind 13) on the CFOP of a movement row (Fonte::MovimentoEntradas or MovimentoSaidas, grouped by
// T.CODIGOCFOP), summed over the lines of the period's documents that are not cancelled as Fonte::Entradas and
// Saidas read them: of the documents of the state uf (a constant of the declaration) with proprio, else of the
// documents of the other states; 0 when none.
FISHOST_API String STDoCFOP(Fonte lado, const char* uf, bool proprio = true);
// The module named by the rule of the range statements ("TnFisDPGerarICMS" + the state) for a state whose other
// modules go by the names of its declarations: the range group alone.
FISHOST_API Modulo ModuloFaixa(const char* classe, const char* estado);

// "TOTALICMS" + uf after checking that uf is a state of ESTADO (two letters, any case) whose totals table
// exists in the database; an empty uf gives the table of the other states. Anything else raises.
FISHOST_API String TabelaTotalICMS(const String& uf);
// The two-letter code in upper case when it is a state of ESTADO; raises otherwise.
FISHOST_API String ValidarEstado(const String& uf);
// True when the table (or view) exists in the shared connection's database.
FISHOST_API bool ExisteTabela(const String& name);

}  // namespace quadro

// A module run from a declaration. Output "pExisteApuracao"; property "ListaUF" when declared.
class FISHOST_API TnFisDPQuadro : public TnDMPowerParam {
 public:
  TnFisDPQuadro(TComponent* owner, const quadro::Modulo& decl);
  ~TnFisDPQuadro() override;
  Variant GetPropertyValue(const String& name) override;
  void Reiniciar() override;
  const quadro::Modulo& Declaracao() const { return FDecl; }

 protected:
  void Calcular() override;

 private:
  void Carregar(const quadro::Cursor& c, TDateTime ini, TDateTime fim);
  void CalcularPeriodo(TDateTime& ini, TDateTime& fim, bool& faixa);
  String Consulta(const quadro::Cursor& c, bool porMes);

  const quadro::Modulo& FDecl;
  String FTabela;
  TStringList FListaUF;
};

namespace quadro {

template <const Modulo& (*Decl)()>
TComponent* Criar(TComponent* owner) {
  return new TnFisDPQuadro(owner, Decl());
}

}  // namespace quadro

// Registers the module a declaration function returns under its class name.
#define QUADRO_REGISTRAR(DeclFunc) \
  const bool kRegistrado_##DeclFunc = (Nutilform::RegisterModule(DeclFunc().Classe, &quadro::Criar<&DeclFunc>), true)
