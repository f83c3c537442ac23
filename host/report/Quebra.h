// TnQuebra: the group-break object of a report that walks a cursor ordered by its groups. Around each row the
// report calls IniciarBloco (the headings of the groups that start at the row, outer first) and FinalizarBloco
// (the row added to every group's totals, then, looking ahead to the next row, the totals of the groups that end
// with it, inner first, each with its page-break flag). Made directly by the report, which owns it.
// Two ways to hear it: the plain callbacks OnCabecalho/OnTotal (a heading only for groups with a description, whose
// text is the description alone), or the event slots OnImprimirQuebra/OnImprimirTotal (every group's heading, its
// title followed by the description or, without one, by the key as text). A group's sums are reset after its total.
#pragma once

#include <functional>
#include <vector>

#include "host/report/Events.h"
#include "host/rtl/Classes.h"
#include "host/rtl/Variant.h"

class TnClientDataSet;
class TField;

class FISHOST_API TnQuebra {
 public:
  // The heading of a starting group, with its text.
  using Cabecalho = std::function<void(const String& texto)>;
  // The totals of an ending group: its title, whether a page break follows it, the totals in registration order.
  using Total = std::function<void(const String& titulo, bool quebraPagina, const std::vector<double>& totais)>;

  explicit TnQuebra(TnClientDataSet* dados);

  Cabecalho OnCabecalho;
  Total OnTotal;
  TnEvent<const String&> OnImprimirQuebra;
  TnEvent<const String&, bool, const TnDoubleArray&> OnImprimirTotal;

  void AddTotalizador(TField* campo);
  // A group, inside those added before it: the title of its totals, its key field, the text of its heading for the
  // current row (none: no heading) and a printer of its own for the heading (none: OnCabecalho). level and flag are
  // kept for the reports that pass them.
  void AddQuebra(const String& titulo, TField* chave, std::function<String()> descricao = {},
                 std::function<void()> imprimir = {}, int nivel = 0, bool flag = false);
  // The group of this key field ends its totals with a page break.
  void SetFieldQuebraPagina(TField* chave);
  void IniciarBloco();
  void FinalizarBloco();
  // The position, from 0 (the outermost group), of the group being headed or totalled.
  int Nivel() const { return FNivel; }

 private:
  struct Grupo {
    String Titulo;
    TField* Chave = nullptr;
    std::function<String()> Descricao;
    std::function<void()> Imprimir;
    bool QuebraPagina = false;
    bool Aberto = false;
    Variant Valor;
    std::vector<double> Totais;
  };

  TnClientDataSet* FDados;
  std::vector<TField*> FTotalizadores;
  std::vector<Grupo> FGrupos;
  int FNivel = 0;
};
