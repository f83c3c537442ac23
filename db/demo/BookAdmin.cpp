// The demo office's part for the book administration documents: the users who print the books, and the periods
// of the first quarter that the head offices' books recorded in the book control, as the books print them on this
// demo (sheets continuing from the periods of 2025 that the office writes). Company 1's exits, ICMS assessment and
// the issuers list annex of its entries; company 2's entries (February printed by a login the office never
// registered as a user) and its services book. The head office's entries register stays unrecorded for 2026, as
// the book-numbering examples expect. Rows are added only.
#include "db/Database.h"
#include "db/DemoKit.h"

namespace fisdb::demo {

void BookAdmin(TnDMConexao& conn, int /*scale*/) {
  Inserter users(conn, "USUARIO", {"CODIGOUSUARIO", "NOMEUSUARIO"});
  users.Add({"1", "Administrador"});
  users.Add({"ana.ferreira", "Ana Ferreira"});
  users.Add({"bruno.souza", "Bruno Souza"});

  Inserter recorded(conn, "CONTROLELIVROPERIODO",
                    {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOLIVRO", "ANEXO", "DATAPERIODO", "NUMLIVROINICIAL",
                     "NUMPAGINAINICIAL", "NUMLIVROFINAL", "NUMPAGINAFINAL", "DATAHORAIMPRESSAO", "CODIGOUSUARIO"});
  struct Period {
    int Empresa, Estab, Tipo, Anexo, Mes, LivroIni, FolhaIni, LivroFim, FolhaFim;
    double Hora;  // the print, some days into the next month
    const char* Usuario;
  };
  const Period periods[] = {
      {1, 1, 2, 0, 1, 3, 1, 3, 3, 0.40, "ana.ferreira"},  {1, 1, 2, 0, 2, 3, 4, 3, 5, 0.41, "ana.ferreira"},
      {1, 1, 2, 0, 3, 3, 6, 3, 8, 0.62, "ana.ferreira"},  {1, 1, 6, 0, 1, 1, 1, 1, 5, 0.45, "ana.ferreira"},
      {1, 1, 6, 0, 2, 1, 6, 1, 10, 0.46, "ana.ferreira"}, {1, 1, 6, 0, 3, 1, 11, 1, 15, 0.66, "ana.ferreira"},
      {1, 1, 1, 1, 3, 1, 9, 1, 9, 0.70, "ana.ferreira"},  {2, 1, 1, 0, 1, 1, 1, 1, 1, 0.38, "bruno.souza"},
      {2, 1, 1, 0, 2, 1, 2, 1, 2, 0.52, "carla"},         {2, 1, 9, 0, 1, 1, 1, 1, 4, 0.39, "bruno.souza"},
      {2, 1, 9, 0, 2, 1, 5, 1, 8, 0.53, "bruno.souza"},   {2, 1, 9, 0, 3, 1, 9, 1, 14, 0.58, "1"},
  };
  for (const Period& p : periods) {
    const TDateTime end(Day(kDemoYear, p.Mes + 1, 1).Value - 1);
    recorded.Add({p.Empresa, p.Estab, p.Tipo, p.Anexo, end, p.LivroIni, p.FolhaIni, p.LivroFim, p.FolhaFim,
                  TDateTime(Day(kDemoYear, p.Mes + 1, 4 + p.Mes).Value + p.Hora), p.Usuario});
  }
}

}  // namespace fisdb::demo
