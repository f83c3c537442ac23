// The row of a dated option table in force at a reference date: the newest row of (company[, estab])
// dated on or before it. The base of the option objects; every setter drops the cached row.
#pragma once

#include <memory>

#include "host/rtl/Variant.h"

class TnClientDataSet;

class FISHOST_API TnUtilOpcaoDatada : public TObject {
 public:
  // withEstab: the table is keyed by establishment too.
  TnUtilOpcaoDatada(String table, String dateColumn, bool withEstab = true);
  ~TnUtilOpcaoDatada() override;

  void SetCodigoEmpresa(int code);
  void SetCodigoEstab(int code);
  void SetDataOpcao(TDateTime date);
  void SetDataInicial(TDateTime date) { SetDataOpcao(date); }
  void SetDataFinal(TDateTime date) { SetDataOpcao(date); }
  void LimparChave();

  int CodigoEmpresa() const { return FCodigoEmpresa; }
  int CodigoEstab() const { return FCodigoEstab; }
  TDateTime DataOpcao() const { return FData; }

  // True when an option row is in force.
  bool ExisteOpcao();
  // A column of the row in force at another date; the reference date and its cached row stay.
  Variant ValorEm(const String& column, TDateTime date);
  bool ValorFlagEm(const String& column, TDateTime date);
  // True when a row whose flag column reads "1" is in force on some day from start to end.
  bool VigoraEntre(const String& flagColumn, TDateTime start, TDateTime end);
  // A column of the row in force; Null when no row is in force.
  Variant Valor(const String& column);
  int ValorInteiro(const String& column, int def = 0);
  // "1", 1 or true.
  bool ValorFlag(const String& column);

 private:
  TnClientDataSet* Row();
  // The rows of the key dated on or before date, newest first.
  TnClientDataSet* RowsUpTo(TDateTime date);
  void Invalidate();

  String FTable, FDateColumn;
  bool FWithEstab;
  int FCodigoEmpresa = 0, FCodigoEstab = 0;
  TDateTime FData;
  std::unique_ptr<TnClientDataSet> FRow;
};
