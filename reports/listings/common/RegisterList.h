// A register printed as the main data set delivers it: one section 8 per row whose description holds the filter
// text (every row when the text is blank), progress after every row walked.
#pragma once

#include "host/report/BaseDll.h"

namespace listings {

class TRegisterList : public TnrwBaseDll {
 public:
  // descriptionColumn nullptr: the main data set's second column.
  TRegisterList(TnrwReport* rep, const char* filterParam, const char* descriptionColumn);
  void ImprimirInterno() override;

 private:
  const char* FFilterParam;
  const char* FDescriptionColumn;
};

}  // namespace listings
