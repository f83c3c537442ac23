// The federal quadro engine: the federal calculation modules declared as tables (the sheets of the stored federal
// totals, or another source, with their columns and their amounts laid out over the periods of the range) and run
// by one implementation. A later statement that needs another cursor, parameter or column adds a declaration.
#pragma once

#include <set>
#include <vector>

#include "host/modules/DMPowerParam.h"

namespace federal {

// Where the rows come from. Every source is aliased T; its date places a row in the periods.
enum class Fonte {
  TotalFederal,       // TOTALFEDERAL of the sheet's tax kind and name
  TotalIPI,           // TOTALIPI, O = the line's OPERACAOFIS (left)
  PisCofinsSaidas,    // LCTOFISSAIPISCOFINS
  PisCofinsEntradas,  // LCTOFISENTPISCOFINS
  RetencaoFonte,      // RETENCAOFONTEEFD of the sheet's tax kind (the company's, without establishment)
  // The contribution on revenue: its TOTALFEDERAL lines (VALOR1..3) and the company's adjustments of the same
  // lines in TOTALCONTPATRONAL (kind 1, as VALOR4 addition, VALOR5 exclusion, VALOR6 other revenue); rows of the
  // same line are summed into one.
  ContPatronal,
  TotalContPatronal,  // TOTALCONTPATRONAL of the sheet's kind (TIPOREGISTRO), the company's
};

// The establishments a module reads.
enum class Escopo {
  Empresa,  // every establishment of the company
  Estab,    // "pCodigoEstab"
  SCP,      // "pCodigoEstabSCP": that establishment; empty, every establishment that is no SCP
};

// The sheet a cursor reads in a pass: the tax kind and the sheet (FICHA of TOTALFEDERAL).
struct Ficha {
  const char* Passo;  // the value of the module's pass parameter; nullptr: every pass
  int Tipo;
  const char* Nome;
};

// A column of the cursor: its name and type and its SQL over the source (a constant of the declaration).
struct Coluna {
  const char* Nome;
  TFieldType Tipo;
  int Tamanho;
  const char* Expr;
  const char* Formato = nullptr;    // an amount delivered as its text in this mask
  const char* Definicao = nullptr;  // the code list of a coded column, "01=...\r\n02=..."
};

// An amount laid out over the periods: its name within the period ("" the period's own column) and its SQL.
struct Valor {
  const char* Nome;
  const char* Expr;
  const char* Rotulo = nullptr;  // the display label of its Acumulado column
};

// The periods the amounts are laid out over, after the columns and in this order.
enum Periodos : unsigned {
  Total = 1,       // the whole range, one column per amount named by the amount
  Mes = 2,         // per month: "Mar2026"
  Trimestre = 4,   // per quarter: "1Tri2026"
  PeriodoIPI = 8,  // per IPI sub-period of the establishment's option in the month: "1º Dec. Mar2026"
  Acumulado = 16,  // the whole range again, last: the column a statement reads as "the last one"
};

// Several amounts of a period: object columns ("Mar2026.Base") or prefixed months ("ReceitaMar2026"); or one
// amount, named by the period alone ("Mar2026") beside its total over the range named by the amount.
enum class Nomes { Objeto, Prefixo, Periodo };

struct Cursor {
  const char* Nome;
  Fonte Origem;
  std::vector<Ficha> Fichas = {};  // TotalFederal and RetencaoFonte: without a sheet for the pass the cursor is empty
  std::vector<Coluna> Colunas;
  std::vector<Valor> Valores = {};  // none: one row per source row; otherwise rows summed by their columns
  unsigned Por = 0;
  Nomes Nomear = Nomes::Objeto;
  const char* Ordem = "";         // over the source (qualified names)
  const char* Indice = "";        // the index the cursor is delivered with
  const char* Numerar = nullptr;  // a column numbered 1, 2, 3... in the final order
  bool PorEstab = false;          // one cursor per establishment of the company: Nome + its nickname without blanks
};

struct Parametro {
  const char* Nome;
  ParamKind Tipo;
  const char* Padrao;
};

struct Modulo {
  const char* Classe;
  const char* Inicio;  // the parameters of the range; without Fim, the month of Inicio
  const char* Fim;
  Escopo Estabs;
  std::vector<Cursor> Cursores;
  // Further inputs the callers set: the pass parameter and those that only tune a printed statement.
  std::vector<Parametro> Parametros = {};
  const char* Passo = nullptr;  // the parameter whose value picks each cursor's sheet
  // The options of the statement's lines (the cursors over TOTALFEDERAL and the contribution's lines): with Detalhe
  // the detail lines (TIPO 3) come only when "pDetalhar" is 1; with Zerados "pOcultar" 1 drops the items whose
  // amounts over the range are all 0 (an item without amounts, a heading, a caption or a blank line stays).
  bool Detalhe = false;
  bool Zerados = false;
};

}  // namespace federal

// A module run from a federal declaration.
class FISHOST_API TnFisDPFederal : public TnDMPowerParam {
 public:
  TnFisDPFederal(TComponent* owner, const federal::Modulo& decl);
  ~TnFisDPFederal() override;
  const federal::Modulo& Declaracao() const { return FDecl; }

 protected:
  void Calcular() override;

 private:
  struct Faixa {
    TDateTime Inicio, Fim;
  };
  void Carregar(const federal::Cursor& c, const String& resultado, const federal::Ficha* ficha, int estab,
                const Faixa& faixa);

  const federal::Modulo& FDecl;
  std::set<String> FPorEstab;  // the per-establishment cursors made so far
};

namespace federal {

template <const Modulo& (*Decl)()>
TComponent* Criar(TComponent* owner) {
  return new TnFisDPFederal(owner, Decl());
}

}  // namespace federal

// Registers the module a declaration function returns under its class name.
#define FEDERAL_REGISTRAR(DeclFunc) \
  const bool kRegistrado_##DeclFunc = (Nutilform::RegisterModule(DeclFunc().Classe, &federal::Criar<&DeclFunc>), true)
