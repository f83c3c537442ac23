/*
 * Gives the release call an empty body, so repeated calls change nothing.
 */
#include "host/data/Nutilcontroleusarfdtablesqlite_u.h"

namespace Nutilcontroleusarfdtablesqlite_u {

void ControleUsarFDTableSQLiteDestroy() {}

}  // namespace Nutilcontroleusarfdtablesqlite_u
