// A result sink that loads into a cursor: a driver may then write typed cells straight into its rows
// (LoadNewRow/Load*/LoadPost) instead of handing over a row of Variants.
#pragma once

#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"

class SqlCursorSink : public SqlResultSink {
 public:
  // The cursor being loaded, valid after Columns.
  virtual TnClientDataSet* Target() = 0;
  // The declared length of a text column, known to the driver only once every row was read.
  virtual void ColumnSize(int column, int size) = 0;
  // Called after each row the driver wrote straight into the target (LoadPost done).
  virtual void RowLoaded() {}
};
