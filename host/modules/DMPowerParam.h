// TnDMPowerParam: the base of the calculation modules the reports create by class name. Declared
// parameters (any setter accepted), named result cursors that stay the same objects from run to run,
// output parameters, and the delivery rules every module shares.
#pragma once

#include <cstdint>
#include <vector>

#include "host/data/Field.h"
#include "host/report/Params.h"
#include "host/rtl/Classes.h"

class TnClientDataSet;

class FISHOST_API TnDMPowerParam : public TComponent {
 public:
  explicit TnDMPowerParam(TComponent* owner = nullptr);
  ~TnDMPowerParam() override;

  // A new module of the class registered under the name, owned by the caller; a registered class that is not a
  // calculation module is freed and refused ("Módulo <name> não é um módulo de cálculo").
  static TnDMPowerParam* Criar(const String& className);
  // A result cursor of the module by name; a missing one is refused naming it.
  TnClientDataSet* ResultCursor(const String& name);

  // Inputs and outputs; an undeclared name raises "Parâmetro não existe: <name>".
  TnpqPowerParam* Params() { return &FParams; }
  // The text of a parameter (outputs included).
  String Param(const String& name);
  // The result data set an output designates (see SetOutputHandle): nullptr for 0 or an unset output; an id
  // that names no live data set raises "Referência de conjunto de dados inválida: <id>". The data set
  // belongs to the module and lives until the module is freed: a report copies what it keeps.
  TnClientDataSet* OutputDataSet(const String& name);

  // Runs the calculation. Afterwards every result cursor holds the results for the parameters given, on its
  // first row, unfiltered, without a range, in its delivered order; rows a report appended are gone and a
  // result the report freed is there again.
  void Executar();
  // Inputs back to their defaults, results emptied.
  virtual void Reiniciar();
  // Named properties of the module (lists, handles); Unassigned when the module has none of that name.
  virtual Variant GetPropertyValue(const String& name);

  struct ResultColumn {
    String Name;
    TFieldType Type;
    int Size = 0;
  };

 protected:
  void DeclareParam(const String& name, ParamKind kind = ParamKind::Text, const String& def = "");
  void DeclareResult(const String& name, std::vector<ResultColumn> columns, const String& index = "");
  // For a module whose tables no report writes while it prints: in the next pass of the same print, Executar
  // with the parameters of the last run gives that run's rows again without calculating, provided the
  // report left every result's rows as delivered (an edited or freed result is calculated again).
  void KeepResultsForNextPass() { FKeepForNextPass = true; }
  // The result cursor (made again when the report freed it).
  TnClientDataSet* Result(const String& name);
  virtual void Calcular() = 0;

  // Replaces the rows of a result with a query's rows, column by column by name and converted to the declared
  // types; a declared column the query lacks is Null, except seqColumn, numbered 1, 2, 3...
  void LoadQuery(const String& result, const String& sql, const Variant& values, const String& seqColumn = "");

  // Input readers, whatever setter the report used. A flag is "1", 1 or true.
  bool Flag(const String& name);
  int Integer(const String& name, int def = 0);
  bool HasValue(const String& name);
  TDateTime Date(const String& name);
  void SetOutput(const String& name, const String& text);
  // Outputs designating a data set through its handle id, "0"/0 for none (nullptr). A handle is written as
  // decimal text, a reference as an integer value; OutputDataSet resolves either. No pointer is ever written.
  void SetOutputHandle(const String& name, TnClientDataSet* ds);
  void SetOutputReference(const String& name, TnClientDataSet* ds);

 private:
  struct ResultDecl {
    String Name;
    std::vector<ResultColumn> Columns;
    String Index;
    std::vector<TFieldDef> Defs;
  };
  const ResultDecl& Decl(const String& name) const;
  TnClientDataSet* Make(const ResultDecl& d);
  void Deliver(TnClientDataSet* ds, const ResultDecl& d);
  bool KeptResultsValid();
  void KeepResults();

  TnpqPowerParam FParams{true};
  std::vector<std::pair<String, String>> FDefaults;  // declared inputs and their defaults
  std::vector<ResultDecl> FResults;

  // The last run, when kept: its print and pass, the parameters after it, each result and its rows.
  struct KeptRun {
    uint64_t Print = 0;
    int Pass = 0;
    std::vector<Variant> Params;
    std::vector<std::pair<TnClientDataSet*, uint64_t>> Results;
  };
  bool FKeepForNextPass = false;
  KeptRun FKept;
};
