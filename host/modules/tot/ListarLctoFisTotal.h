// "TnFisDPListarLctoFisTotal": a company's fiscal lines of a range, entries and exits, totalled by the key that
// "pTipoTotal" names, for the tax kinds switched on. Each key is a declaration (its columns with their SQL over the
// CFOP line LC and, when it needs it, the document L, its grouping and its order) run by one set of SQL texts, so a
// report that needs another key adds a declaration. Results are memory tables the report may edit.
//
// Beside the key's totals a run lists the documents it totals (see the lists below), unless "pSomenteTotais" is 1.
#pragma once

#include <memory>
#include <vector>

#include "host/modules/DMPowerParam.h"

class TnFDTableSQLite;

namespace lctofistotal_internal {
class Valores;
struct Side;
}  // namespace lctofistotal_internal

namespace lctofistotal {

// A result column: its name, type and size, and its SQL expression (a constant of the declaration).
struct Coluna {
  const char* Nome;
  TFieldType Tipo;
  int Tamanho;
  const char* Expr;
  bool Soma = false;  // an amount: summed over the group, not grouped by
};

struct Chave {
  const char* Codigo;     // the "pTipoTotal" that asks for it
  const char* Resultado;  // the result it fills
  // Columns before the five amounts (after ORIGEM, the side) and after them.
  std::vector<Coluna> Antes, Depois;
  const char* Ordem;       // order of the rows, over the result's column names
  bool Agrupar = true;     // one row per value of the columns, amounts summed; false: one row per line
  bool Canceladas = true;  // false: the lines of cancelled documents are left out
  // The expressions read the document L of the line and its party P (a party missing from the register: nulls).
  bool Documento = false;
  // A variant of the key, chosen when this module flag is 1 (the declaration without one otherwise).
  const char* Variante = nullptr;
};

// The keys built so far.
FISHOST_API const std::vector<Chave>& Chaves();

}  // namespace lctofistotal

class FISHOST_API TnFisDPListarLctoFisTotal : public TnDMPowerParam {
 public:
  explicit TnFisDPListarLctoFisTotal(TComponent* owner = nullptr);
  ~TnFisDPListarLctoFisTotal() override;

  // Key "3": ORIGEM, CODIGOESTAB, ALIQIMPOSTO and the five amounts ("pAliquota" narrows it to one rate).
  // Key "5": ORIGEM, CODIGOESTAB, CODIGOPESSOA, NomePessoa and the five amounts, by name.
  // Key "4": ORIGEM, CODIGOCFOP, the five amounts, CodigoOperacaoFis and TIPOIMPOSTO of each group.
  // Key "7": ORIGEM, DATALCTOFIS, the five amounts, TIPOIMPOSTO; with "pPorEstabelecimento" 1 also CODIGOESTAB.
  // Key "2": ORIGEM, CODIGOESTAB, CODIGOMUNICORIGEM (the document's municipality; 0 when it records none).
  // Key "6": ORIGEM, CODIGOESTAB, CODIGOHISTFIS (the document's fiscal history; 0 when it has none), the five
  // amounts, CODIGOOPERACAOFIS, TIPOIMPOSTO and VALOREXVALORADICIONAL: the ICMS row of a key before its ST row.
  // Key "4" with "pColunasNatureza" 1 (the totals by nature): ORIGEM, TIPOIMPOSTO, CODIGOESTAB, CODIGOCFOP,
  // CODIGOOPERACAOFIS, the five amounts, VALORSTDEDUZIDO, VALORFCPST and VALOREXVALORADICIONAL, cancelled documents
  // left out; key "9" the same per origin state (the document's SIGLAESTADOORIGEM) and rate (ALIQIMPOSTO). With
  // that flag "cdsCFOP" has a row per establishment and CFOP (CODIGOESTAB, APURAIPI) and "cdsOperacaoFis" holds
  // the fiscal operations (CODIGOOPERACAOFIS, DESCROPERACAOFIS).
  TnClientDataSet* cdsTotal();
  // The CFOPs of the company (of the establishments asked for): CODIGOCFOP, DESCRCFOP.
  // "pOperacaoFisST" (a list of operation codes) keeps, of the ST lines (13), those of the operations listed, in
  // the totals and in the lists.
  TnClientDataSet* cdsCFOP();
  // Orders one of the module's results by the fields given (empty items of the list, as in ";A;B;", are skipped).
  void AtualizarIndice(TnClientDataSet* ds, const String& fields);

  // The lists of a run, over the documents of the period (dates, or dates and hours with "pTipoPeriodo" other
  // than 1) of the sides asked for, narrowed by "pCodigoEstab", "pCodigoPessoa", "pCodigoCFOP" (lists) and
  // "pEspecie" (the species, case ignored), that carry a line of the taxes asked for or no line at all:
  // - cdsDocFiscal: one row per document: ORIGEM ("A" entries, "B" exits), CODIGOESTAB, CHAVELCTOFIS, DATALCTOFIS,
  //   DATAHORALCTOFIS, DATAEMISSAO, NUMERONF, NUMERONFFINAL (the number when the document has no range), SERIENF,
  //   SUBSERIENF, ESPECIENF, CODIGOPESSOA, SIGLAESTADOORIGEM and CODIGOMUNICORIGEM (the party's, as the document
  //   records them), COMPLHIST (with "pListarHistorico" 1), CODIGOTIPODCTOSINTEGRA and CDMODELO (the model),
  //   CANCELADA (0 or 1), VALORCONTABIL;
  // - cdsImposto: the documents' tax lines, one per document, tax, CFOP and rate as recorded: ORIGEM, CHAVELCTOFIS,
  //   CODIGOESTAB and CODIGOPESSOA (the document's), CODIGOCFOP, TIPOIMPOSTO (1 ICMS, 2 ISS, 10 IPI, 11 FunRural, 13
  //   ST; 12 the complementary amounts of the document by fiscal operation, without CFOP), ALIQIMPOSTO, the five
  //   amounts, VALOREXVALORADICIONAL, VALORSTDEDUZIDO, VALORFCPST (0 when not recorded), CODIGOOPERACAOFIS,
  //   DATALCTOFIS, NUMERONF and, with "pCampoAdicional" 2,
  //   NOMEPESSOA;
  // - cdsPisCofins (with "pListarPISCOFINS" 1): ORIGEM, CHAVELCTOFIS, CODIGOPRODUTO, SEQ, CODIGOCFOP, VALORCONTABIL,
  //   BASEPISCOFINS, ALIQPIS, VALORPIS, ALIQCOFINS, VALORCOFINS: the item lines that record their own PIS and
  //   COFINS; for a CFOP of a document whose items record none, the document's PIS and COFINS of that CFOP as two
  //   rows without item (one with the PIS, one with the COFINS, each with its own base), the contábil value being
  //   that of the CFOP's ICMS lines.
  //   The documents' municipality and fiscal history ride on their tax lines too (CODIGOMUNICORIGEM and
  //   CODIGOHISTFIS, 0 when none), so that a report ranges the lines of a key's row without a filter;
  // and the components "cdsPessoa" (the documents' parties; also in a run of totals only with
  // "pListarDadosPessoa" 1) and "cdsMunicipio" (the municipalities of the parties, of the documents and of the
  // establishments asked for, with their federal, state, RAIS and secondary codes; also in a run of totals only by
  // key "2"), memory tables; "cdsHistoricoFis" (CODIGOHISTFIS, DESCRHISTFIS: the company's fiscal histories, with
  // key "6" or "pListarHistorico" 1). Every run, totals only too, fills "cdsFilial": the
  // establishments asked for with their nickname, address and phone.
  // The three lists are the tables of a work file when UsaSQLite.
  TnClientDataSet* cdsDocFiscal();
  TnClientDataSet* cdsImposto();
  TnClientDataSet* cdsPisCofins();
  // The last run keeps its lists in a work file (TnFDTableSQLite tables of a file from WorkFiles::NewFile, the
  // same rows as in memory): the host chooses so when the tax lines reach WorkFileThreshold.
  bool UsaSQLite() const;
  // Tax lines from which the lists go to a work file (default 200 000, or FISREP_WORKFILE_ROWS when set); tests
  // set it low (0 puts every run in a file).
  static int WorkFileThreshold();
  static void SetWorkFileThreshold(int rows);

  void Reiniciar() override;

 protected:
  void Calcular() override;

 private:
  struct WorkFile;
  void DeclararListas();
  // The line types of the tax switches set, "1, 10, 13"; empty when none is.
  String TiposPedidos();
  // The documents L of the run: company, period (dates, or dates and hours) and establishments, and what
  // CondicoesDocumento adds.
  String DocumentosDoPeriodo(lctofistotal_internal::Valores& v);
  // What the run asks of a document L beyond its company, dates and establishment, each condition with its " and ":
  // the date-hour range, the parties, the species. FiltraDocumento: any of them.
  String CondicoesDocumento(lctofistotal_internal::Valores& v);
  bool FiltraDocumento();
  // " and LC.ALIQIMPOSTO = :pAliquota" for the rate "pAliquota" names (a number, else the run is refused).
  String FiltroAliquota(lctofistotal_internal::Valores& v);
  // " and (LC.TIPOIMPOSTO <> 13 or <the operation in pOperacaoFisST>)"; "" without a list.
  String FiltroOperacaoST();
  bool PorHora();
  // The sides "pEntrada" and "pSaida" ask for, entries first.
  std::vector<const lctofistotal_internal::Side*> Lados();
  void Listar();
  void CarregarFiliais();
  void CarregarPessoas();
  void CarregarMunicipios();
  void CarregarHistoricos();
  void MoveToWorkFile();
  std::unique_ptr<WorkFile> FWorkFile;
};
