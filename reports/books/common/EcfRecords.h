// What the graphic and the text model of the ECF exit check book (book type 7) share: the policy of their book run,
// the Z-reduction records of an establishment from either source, the rate rows of a record, the values of a record
// and of its rate lines, and the totals of a block of records.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "host/fiscal/LegalBook.h"

class TnrwBaseDll;
class TnClientDataSet;

namespace books {

// Book type 7 on the kit: the diagonal of the reserved page on section 13 ("pDescrTotal"), closed by section 14 in
// the graphic model; no month break, no page without movement; the closing term from the run.
LegalBookPolicy PoliticaEcf(bool grafico);

// The records of an establishment in a range, from the SPED Z reductions (each amount the sum of its ICMS and ISSQN
// parts) or from the coupon exits, by printer, date and record, under the same column names; the key column is
// CODIGOREDUCAOZ or CHAVELCTOFISSAI. Bound: pCodigoEmpresa, pCODIGOESTAB, pDataIni, pDataFim.
String SqlRegistrosEcf(bool sped);
// Opens the records of an establishment.
TnClientDataSet* AbrirRegistrosEcf(bool sped, int empresa, int estab, TDateTime inicio, TDateTime fim);

struct TAliquotaEcf {
  double Aliq = 0, Base = 0, Valor = 0;
};

// The ICMS and ISSQN rate rows of one record, in rate order.
struct TAliquotasEcf {
  std::vector<TAliquotaEcf> Icms, Iss;
  void Carregar(bool sped, int empresa, int estab, const Variant& chave);
  // The n-th ISSQN rate and the n-th ICMS rate share a line.
  size_t Linhas() const { return std::max(Icms.size(), Iss.size()); }
};

// "#,##0.00".
String FormatarEcf(double valor);
// The establishment's page-header values: pNomeEstab, pInscrFed, pInscrEstad.
void EscreverEstabelecimentoEcf(TnrwBaseDll& book);
// The record's values of section 9: the printer code and the Z-reduction counter filled with zeros, the restart
// counter filled too or as stored.
void EscreverRegistroEcf(TnrwBaseDll& book, TnClientDataSet* registro, bool reinicioComZeros);
// The i-th rate line under a record: zeros empty, the ICMS zeros formatted when asked.
void EscreverAliquotaRegistro(TnrwBaseDll& book, const TAliquotasEcf& aliquotas, size_t i, bool icmsZeroFormatado);
// "Total da Impressora Fiscal: " and the printer code as a number formatted "000" (0 when it is not one).
String LegendaImpressora(const String& codigo);

// The totals of a block of records: the six amounts (the grand total is not added up) and the bases and taxes of
// each rate.
class TTotaisEcf {
 public:
  void Somar(TnClientDataSet* registro, const TAliquotasEcf& aliquotas);
  bool TemRegistro() const { return FRegistros > 0; }
  void Limpar();
  // T1 .. T6.
  void EscreverBase(TnrwBaseDll& book) const;
  // The "Totais:" lines in ascending rate, zeros formatted.
  size_t LinhasAliquota() const { return std::max(FIcms.size(), FIss.size()); }
  void EscreverAliquota(TnrwBaseDll& book, size_t i) const;

 private:
  int FRegistros = 0;
  double FBase[6] = {};
  std::map<double, std::pair<double, double>> FIcms, FIss;
};

}  // namespace books
