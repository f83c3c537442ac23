// The text of an accounting history: its template with a posting's complement put in place.
#pragma once

#include "host/rtl/SysUtils.h"

namespace Nutil {

// The text of an accounting history: the template (HISTORICOCTB.DESCRHISTCTB) with the posting's complement in place
// of its first "#", or after it with a blank when the template has no "#"; a trimmed template that is empty gives
// the complement alone.
FISHOST_API String MontarHist(const String& templ, const String& complement);

}  // namespace Nutil
