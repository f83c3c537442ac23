// The work file of the totals module's lists: its path and the three tables read back from it. The file goes with
// the object (the next run or the module).
#pragma once

#include <filesystem>
#include <memory>

#include "host/data/SqliteWorkTable.h"
#include "host/modules/tot/ListarLctoFisTotal.h"

struct TnFisDPListarLctoFisTotal::WorkFile {
  String Path;
  std::unique_ptr<TnFDTableSQLite> Tabelas[3];  // cdsDocFiscal, cdsImposto, cdsPisCofins
  ~WorkFile() {
    for (auto& t : Tabelas) t.reset();
    std::error_code ec;
    std::filesystem::remove(Path, ec);
  }
};
