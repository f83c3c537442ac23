// Calendar arithmetic on TDateTime.
#pragma once

#include "host/rtl/SysUtils.h"

FISHOST_API int YearOf(TDateTime d);
FISHOST_API int MonthOf(TDateTime d);
FISHOST_API int DayOf(TDateTime d);
FISHOST_API TDateTime DateOf(TDateTime d);  // time part dropped
FISHOST_API TDateTime IncDay(TDateTime d, int n = 1);
FISHOST_API TDateTime IncMonth(TDateTime d, int n = 1);  // day clamped to the target month's end
FISHOST_API TDateTime IncYear(TDateTime d, int n = 1);
FISHOST_API TDateTime StartOfTheMonth(TDateTime d);
FISHOST_API TDateTime EndOfTheMonth(TDateTime d);  // last day at 23:59:59.999
FISHOST_API TDateTime StartOfTheYear(TDateTime d);
FISHOST_API TDateTime EndOfTheYear(TDateTime d);  // 31/12 at 23:59:59.999
FISHOST_API int DaysInMonth(int year, int month);
FISHOST_API bool IsLeapYear(int year);
FISHOST_API int DayOfWeek(TDateTime d);  // 1 = Sunday, as Delphi
FISHOST_API int DaysBetween(TDateTime a, TDateTime b);
