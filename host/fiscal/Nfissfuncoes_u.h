// Fiscal helpers shared by the books: CFOP display and reduction, state lists, the DIFAL/FCP cut-over,
// assessed-period look-ups and the month and quarter column stems.
#pragma once

#include <vector>

#include "host/rtl/Classes.h"

class TnClientDataSet;
class TnrwReport;

namespace Nfissfuncoes_u {

// "5102" -> "5.102"; a code with its 3-digit complement "5102001" -> "5.102.001"; other texts trimmed.
FISHOST_API String FormatarCFOP(const String& codeText);
FISHOST_API String FormatarCFOP(int code);
// In place: every CODIGOCFOP with more than 4 digits becomes its first 4 digits. The cursor keeps its
// index, now on the reduced codes, and is left on its first row. nil accepted.
FISHOST_API void AjustarCFOPcom7para4(TnClientDataSet* ds);
// First digit 7.
FISHOST_API bool EhCFOPExportacao(const String& cfop);
FISHOST_API bool EhCFOPExportacao(int cfop);
// "column in (c1,c2,...)" over the first highIndex + 1 codes (all with highIndex < 0). Codes must be
// digits (an EConvertError names the bad one); an empty list gives a condition that matches nothing.
FISHOST_API String MontarFiltroCFOP(const std::vector<String>& list, int highIndex, const String& column);
FISHOST_API String MontarFiltroCFOP(const std::vector<String>& list, const String& column);
FISHOST_API String MontarFiltroCFOP(const std::vector<int>& list, const String& column);
// The kind of an exit of the RS Annex XVI by its CFOP (the first of the Nfissconsts lists of transport 1,
// electricity distribution 2, communication 3, sales outside the establishment 5, electricity generation 6 that
// holds it) or else its document model ("29", water: 4); 0 for none. Only the first four characters count; false
// when they are not digits.
FISHOST_API bool TipoOperacaoAnexoXVI(const String& cfop, const String& modelo, int& tipo);

// An SQL condition: the code (an SQL text expression) is one of the codes of the list (an SQL expression of codes
// separated by ";" or ","), compared whole: "501" is not in "1501;502".
FISHOST_API String CondicaoCodigoNaLista(const String& listExpr, const String& codeExpr);

// The CFOP check of the billing reports, as warnings (kind 1) on the report: kind 0 the billing CFOPs (CFOP
// FORMAFATURAMENTO 1) without a totaliser code in OPERACAOFISFAT, kind 1 the billing codes 501 to 503 on CFOPs that
// are not billing; each only for CFOPs that have document lines in [start, end]. companies and estabs are list or
// range texts (empty: all).
FISHOST_API void ValidarCFOPRelatoriosFaturamento(TnrwReport* report, int kind, const String& companies,
                                                  const String& estabs, TDateTime start, TDateTime end);

// A new caller-owned list: the union of a and b without duplicates, sorted, ownState first when it is
// in the union (it is not added otherwise). nil lists count as empty.
FISHOST_API TStringList* AgruparListasString(const TStringList* a, const TStringList* b, const String& ownState);

// True from the cut-over date of the newer DIFAL/FCP assessment (01/01/2017 unless configured).
FISHOST_API bool EhPeriodoNovaApuracaoDIFALFCP(TDateTime periodStart);
FISHOST_API void SetDataNovaApuracaoDIFALFCP(TDateTime cutOver);
FISHOST_API TDateTime GetDataNovaApuracaoDIFALFCP();

// PERIODOAPURADOFIS: a row of the tax type containing date / overlapping [start, end].
FISHOST_API bool ExisteApuracaoPeriodo(int company, int estab, int taxType, TDateTime date);
FISHOST_API bool ExisteApuracaoPeriodo(int company, int estab, int taxType, TDateTime start, TDateTime end);

// The kind of establishment of an option (TIPOESTABELECIMENTO): 1 "Único", 2 "Centralizado", 3 "Centralizador",
// anything else "".
FISHOST_API String DescricaoTipoEstabelecimento(int tipo);

// "170001,170004" for an " CODIGO IN (...)" condition.
FISHOST_API String MontarFiltroOperacao(const std::vector<int>& codes);
// "Mar2014": the pt-BR month abbreviation with a capital initial and the year.
FISHOST_API String NomeFieldMesAno(TDateTime date);
// "1Tri2014".
FISHOST_API String NomeFieldTrimestreAno(TDateTime date);
// The column of an IPI sub-period: the month's name with the prefix of its part of the month, "1ª Qui. " (1 to 15),
// "2ª Qui. " (from 16), "1º Dec. " (1 to 10), "2º Dec. " (from 11), "3º Dec. " (from 21); a whole month has none.
FISHOST_API String NomeFieldPeriodoIPI(TDateTime start, TDateTime end);
// number + "/" + instalment.
FISHOST_API String FormatarDuplicataParcela(const String& number, const String& instalment);

struct FISHOST_API TnFisFuncoes {
  // The origin key (LCTOCTB.CHAVEORIGEM) of the posting of a trade-note payment: "DR" for a customer's note
  // (prefix "F", party -1) or "DP" for a supplier's (prefix "E", with the party), then the note's key in 10
  // digits, the instalment, the payment's sequence and the establishment (and the party) joined by "/".
  static String PegarChaveOrigemDup(const String& prefix, int64_t noteKey, const String& instalment, int paymentSeq,
                                    int estab, int party);
};

}  // namespace Nfissfuncoes_u
