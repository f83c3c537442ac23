// General report helpers: the period table of a range, registration-number and document-number display
// forms, the company/establishment warning prefix, tolerant Variant conversions and work-table clean-up.
#pragma once

#include "host/data/Nutilform.h"
#include "host/rtl/SysUtils.h"
#include "host/rtl/Variant.h"

class TnClientDataSet;

// Registration kind of a federal number: TIPOINSCR - 1.
enum TnTipoInscrFederal { tiCPF = 0, tiCNPJ = 1, tiCEI = 2 };

namespace Xorbfuncoes_u {

// Kinds of period split (the assessment-period codes of the option tables).
enum TipoPeriodo {
  tpUnico = 0,  // one row for the whole range (also any unknown kind)
  tpDecendial = 1,
  tpQuinzenal = 2,
  tpMensal = 3,
  tpBimestral = 4,
  tpTrimestral = 5,
  tpSemestral = 6,
  tpAnual = 7
};

// Caller-owned table (Seq Integer, DataInicial Date, DataFinal Date) of contiguous sub-periods covering
// [start, end] exactly, the first and last clipped to the range. Empty when start is after end.
FISHOST_API TnClientDataSet* GerarDataPeriodo(TDateTime start, TDateTime end, int kind);
// True when start <= end, start opens a sub-period of the kind and end closes one.
FISHOST_API bool ValidarDataPeriodo(TDateTime start, TDateTime end, int kind);
// First day of the sub-period containing date (1 -> day 1, 11 or 21; 2 -> day 1 or 16; 3 -> day 1).
FISHOST_API TDateTime PegarDataPeriodoInicial(TDateTime date, int periodType);
// Last day of the sub-period that starts at start, with the time of day of endOfStartMonth.
FISHOST_API TDateTime PegarDataPeriodoFinal(TDateTime start, TDateTime endOfStartMonth, int periodType);
// Calendar months from a's month to b's month, both included; 0 when b is before a.
FISHOST_API int MonthsBetween(TDateTime a, TDateTime b);

// CPF "999.999.999-99", CNPJ "99.999.999/9999-99", CEI "99.999.99999/99"; another kind, or a number
// longer than its mask, gives the text back trimmed.
FISHOST_API String FormatarInscrFederal(int kind, const String& text, int company, bool flag);
FISHOST_API String FormatarInscrFederal(int kind, const String& text, bool flag);
// Trimmed; all-digit numbers of the lengths of the common state masks are grouped; anything else
// ("ISENTO", already punctuated text) is returned trimmed.
FISHOST_API String FormatarInscricaoEstadual(const String& text);
// The document number left-padded with zeros to width (a longer number is kept whole).
FISHOST_API String FmtNumero(const String& numberText, int width);
// "Empresa: 0001 NAME" and, with withEstab, " - Estab.: 0002 NICKNAME" from the current row of the
// main data set (columns CodigoEmpresa, NomeEmpresa, CodigoEstab, ApelidoEstab or NomeEstab).
FISHOST_API String CriarTextoItemEmpresa(TnClientDataSet* ds, bool withEstab);
// "Estab.: 0002 NICKNAME", with the company text before it when withEmpresa.
FISHOST_API String CriarTextoItemEstab(TnClientDataSet* ds, bool withEmpresa);

// The default for Null, Unassigned, or a value that does not convert.
FISHOST_API double VarToFloatDef(const Variant& v, double def);
FISHOST_API int VarToIntDef(const Variant& v, int def);

// Deletes every row, keeping fields and index. nil accepted.
FISHOST_API void LimparCDS(TnClientDataSet* ds);
FISHOST_API void EmptyDataSetCDS(TnClientDataSet* ds);
// Frees the (class, instance) module of the host's instance table.
FISHOST_API void DestruirDM(const String& className, const String& instanceName);
template <class T>
void DestruirDMDefinitivo(T*& m) {
  Nutilform::DestruirDMDefinitivo(m);
}
// The quotation in reais of a currency (MOEDA, COTACAO) valid on date: the newest quotation dated on or before the
// day Nutil::RetornaDataValidaCotacao gives for the currency's quote type; 0 when there is none.
FISHOST_API double PegarValorMoeda(int currency, TDateTime date);
// Count of "." plus one: "1" -> 1, "1.2" -> 2; "" -> 0.
FISHOST_API int QtdNiveis(const String& code);

// Month 1..12 as "Janeiro".."Dezembro"; "" outside that range.
FISHOST_API String NomeMes(int month);
// Month 1..12 as "Jan".."Dez"; "" outside that range.
FISHOST_API String MesAbreviado(int month);
// "Mar2026": the stem the module cursors name their month columns with.
FISHOST_API String MesAbreviadoAno(TDateTime date);

}  // namespace Xorbfuncoes_u
