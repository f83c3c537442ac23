// The conventions every declaration and federal statement follows: competence parameters read as dates (a text
// that is not one reads as 0) and moved to the start or end of their month or year, refused with the report's
// own exception when empty or unreadable; the blank line printed only where it fits, so that it never opens a
// page; a block heading that no longer fits starts a page; page ends between companies, establishments or
// months are skipped on continuous paper. The month names are the host's (Xorbfuncoes_u::NomeMes).
#pragma once

#include <functional>

#include "host/data/FieldMapper.h"
#include "host/report/BaseDll.h"
#include "host/util/Xorbfuncoes_u.h"

namespace declaracao {

// Where a competence is moved to.
enum class Ajuste { Nenhum, InicioMes, FimMes, InicioAno, FimAno };

// The date of the parameter moved as asked; 0 when the text is not a date.
TDateTime LerData(TnrwBaseDll* report, const String& nome, Ajuste ajuste = Ajuste::Nenhum);
// As LerData, but an empty or unreadable competence is refused before anything is printed: "Competência Inválida!
// (<name>)". A host exception, not a class of the plug-in: the message must outlive the plug-in's library.
TDateTime LerCompetencia(TnrwBaseDll* report, const String& nome, Ajuste ajuste = Ajuste::Nenhum);
// The integer of the parameter, def when the text is not one.
int LerInteiro(TnrwBaseDll* report, const String& nome, int def = 0);

// Writes the empty text into the value and prints the section, only when the section still fits.
void ImprimirLinhaEmBranco(TnrwBaseDll* report, int secao, const String& valor);
// Before a block heading: a page end when the sections of the heading no longer fit.
void AjustarCabecalho(TnrwBaseDll* report, std::initializer_list<int> secoes);
// A page end between companies, establishments or months, skipped on continuous paper.
void QuebrarPagina(TnrwBaseDll* report);

// The ISSQN exits as a derived table of one row per document: its CFOP lines of the tax types given (an SQL list
// such as "2" or "2, 3") added up (VALORCONTABIL, BASEIMPOSTO, VALORIMPOSTO) and the ISSQN its customer withheld
// (BASECALCULOISSQN, VALORISSQN, 0 when none) joined once per document, so that a document with two ISSQN lines
// never counts its withheld amounts twice. Columns also CODIGOEMPRESA, CODIGOESTAB, CHAVELCTOFISSAI,
// DATALCTOFIS, CODIGOPESSOA. condicao: more conditions on L (LCTOFISSAI) and LC (LCTOFISSAICFOP), "" for none:
// the run's company, establishments and dates belong there, so that only the documents the run reads are grouped.
String SaidasISSQN(const String& tipos, const String& condicao);

// The IBGE region of a state (1 North, 2 Northeast, 3 Southeast, 4 South, 5 Centre-West; null abroad or unknown)
// as an SQL expression over the stored region code REGIAO of the ESTADO alias given.
String RegiaoGeografica(const String& estado);

// The months of a range (Xorbfuncoes_u::GerarDataPeriodo of kind 3).
struct TMapPeriodo : nFieldMap {
  NFIELD(DataInicial);
  NFIELD(DataFinal);
};

// For every row of the main data set: its check (linha, may raise), then each month of the range printed (mes, with
// the month's first and last day), a page end after each month. Stops where the progress asks.
void PorLinhaEMes(TnrwBaseDll* report, TDateTime inicio, TDateTime fim, const std::function<void()>& linha,
                  const std::function<void(TDateTime, TDateTime)>& mes);

// The page-header values of an establishment's month, from the main row (CODIGOEMPRESA, TipoInscr, InscrFederal,
// INSCRESTAD): pDataPeriodoIni, pDataPeriodoFim, pInscrFederal, pInscrEstadual ("Inscrição Estadual: ...").
// tipo: the registration kind, taken from TipoInscr 1 to 3 and kept as it was for any other value.
void CabecalhoMes(TnrwBaseDll* report, TDateTime inicio, TDateTime fim, TnTipoInscrFederal& tipo);

}  // namespace declaracao
