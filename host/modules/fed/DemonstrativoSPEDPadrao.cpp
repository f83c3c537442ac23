// "TnFisDPDemonstrativoSPEDPadrao": the standard SPED statement of an establishment's ICMS for one month
// ("pDataInicial", any day of it) and sub-assessment ("pIndSubApuracao", empty or "0" the establishment's own):
// the ICMS summaries of entries and exits by rate and CFOP over the month's document lines, the document
// adjustments by code (SPEDAJUSTEDOCUMENTO), and the registers E110, E111, E115 and E116 (for a sub-assessment 1920,
// 1921, 1925 and 1926) as stored in SPEDAPURACAOICMS: the module computes no assessment, it lays out what the
// office recorded. Each column carries the heading the statement shows as its display label. "pTipoApuracao" is
// accepted and changes nothing.
#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"

namespace {

using Rotulos = std::vector<std::pair<const char*, const char*>>;

// Lays out one month of ICMS as a set of declared cursors, each loaded straight from stored rows.
// The constructor fixes the parameters and the columns of every cursor, and Calcular then works
// through three tables of cursor names: the two rate and CFOP summaries, the two adjustment
// summaries and the eight registers. Each cursor goes through LoadQuery and then Rotular, except
// that half of the registers are labelled without being loaded. Cursor and column names are the
// link between the declarations, the SQL aliases and the label lists, so a rename has to be made
// in all of them.
class TnFisDPDemonstrativoSPEDPadrao : public TnDMPowerParam {
 public:
  explicit TnFisDPDemonstrativoSPEDPadrao(TComponent* owner) : TnDMPowerParam(owner) {
    SetName("TnFisDPDemonstrativoSPEDPadrao");
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Integer);
    DeclareParam("pTipoApuracao", ParamKind::Text, "5");
    DeclareParam("pIndSubApuracao", ParamKind::Text);
    DeclareParam("pDataInicial", ParamKind::Date);
    for (const char* n : {"nClientDataSetResumoICMSEnt", "nClientDataSetResumoICMSSai"})
      DeclareResult(n, {{"ALIQUOTA", ftFloat},
                        {"CODIGOCFOP", ftInteger},
                        {"VALORCONTABIL", ftFloat},
                        {"BASECALCULO", ftFloat},
                        {"VALORICMS", ftFloat},
                        {"ISENTASOUTRAS", ftFloat}});
    // BASECALCULO and VALORICMS recur from the summaries above, but these rows are keyed by
    // adjustment code, without rate or CFOP.
    for (const char* n : {"nClientDataSetResumoAjustesEnt", "nClientDataSetResumoAjustesSai"})
      DeclareResult(n, {{"CODAJUSTE", ftString, 10},
                        {"DESCRICAO", ftString, 200},
                        {"BASECALCULO", ftFloat},
                        {"VALORICMS", ftFloat},
                        {"OUTROSVALORES", ftFloat}});
    for (const char* n : {"nClientDataSetE110", "nClientDataSetE111", "nClientDataSetE115", "nClientDataSetReg1920",
                          "nClientDataSetReg1921"})
      DeclareResult(n, {{"CODIGO", ftString, 20}, {"DESCRICAO", ftString, 200}, {"VALOR", ftFloat}});
    // Declared apart from E115 because VALOR stands before DESCRICAO here; the label list for this
    // cursor in Calcular follows the same order.
    DeclareResult("nClientDataSetReg1925",
                  {{"CODIGO", ftString, 20}, {"VALOR", ftFloat}, {"DESCRICAO", ftString, 200}});
    // DATA1 and DATA2 are neutral names for the due date and the reference, as their labels in
    // Calcular show.
    for (const char* n : {"nClientDataSetE116", "nClientDataSetReg1926"})
      DeclareResult(n, {{"CODIGO", ftString, 20}, {"VALOR", ftFloat}, {"DATA1", ftDate}, {"DATA2", ftDate}});
  }

 protected:
  void Calcular() override {
    // Any day serves: 17/03/2026 gives 01/03/2026. This value is also matched by equality against
    // DATAINICIAL further down, so it must be exactly the first of the month.
    const TDateTime inicio = StartOfTheMonth(Date("pDataInicial"));
    // EndOfTheMonth carries the last instant of the day; DateOf cuts the time, leaving 31/03/2026
    // for the example above.
    const TDateTime fim = DateOf(EndOfTheMonth(inicio));
    String indicador = Trim(Param("pIndSubApuracao"));
    // Blank and "0" must meet in one value, since the indicator is both compared as text below and
    // bound to INDSUBAPURACAO.
    if (indicador.empty()) indicador = "0";
    const int empresa = Integer("pCodigoEmpresa"), estab = Integer("pCodigoEstab");

    // Lado becomes part of table and key names, so "ENT" gives LCTOFISENTCFOP, LCTOFISENT and
    // CHAVELCTOFISENT. It is concatenated into the SQL and has to stay a literal from this table.
    const struct {
      const char* Cursor;
      const char* Lado;
    } resumos[] = {{"nClientDataSetResumoICMSEnt", "ENT"}, {"nClientDataSetResumoICMSSai", "SAI"}};
    for (const auto& r : resumos) {
      const String l = r.Lado;
      // The document header N is joined only to leave out cancelled documents, and TIPOIMPOSTO = 1
      // keeps the ICMS lines. Two lines at 18% under CFOP 5102 with bases 100 and 50 become one
      // row of 150, while a 12% line under the same CFOP gets its own row. The values in the array
      // follow the order of the markers in the text.
      LoadQuery(
          r.Cursor,
          "select L.ALIQIMPOSTO as ALIQUOTA, L.CODIGOCFOP, sum(L.VALORCONTABIL) as VALORCONTABIL, sum(L.BASEIMPOSTO) "
          "as BASECALCULO, sum(L.VALORIMPOSTO) as VALORICMS, sum(L.ISENTASIMPOSTO + L.OUTRASIMPOSTO) as "
          "ISENTASOUTRAS from LCTOFIS" +
              l + "CFOP L join LCTOFIS" + l + " N on N.CODIGOEMPRESA = L.CODIGOEMPRESA and N.CHAVELCTOFIS" + l +
              " = L.CHAVELCTOFIS" + l +
              " where L.CODIGOEMPRESA = :e and L.CODIGOESTAB = :s and L.TIPOIMPOSTO = 1 and N.CANCELADA = '0' "
              "and L.DATALCTOFIS between :i and :f group by L.ALIQIMPOSTO, L.CODIGOCFOP order by "
              "L.ALIQIMPOSTO, L.CODIGOCFOP",
          VarArrayOf({empresa, estab, inicio, fim}));
      Rotular(r.Cursor, {{"ALIQUOTA", "Alíquota"},
                         {"CODIGOCFOP", "CFOP"},
                         {"VALORCONTABIL", "Valor Operação"},
                         {"BASECALCULO", "Base Cálculo"},
                         {"VALORICMS", "Valor ICMS"},
                         {"ISENTASOUTRAS", "Isentas/Outras"}});
    }
    const struct {
      const char* Cursor;
      const char* Lado;
    } ajustes[] = {{"nClientDataSetResumoAjustesEnt", "E"}, {"nClientDataSetResumoAjustesSai", "S"}};
    for (const auto& a : ajustes) {
      // Both sides share one table here, so the side is a bound value and not part of a name.
      // Grouping is by code alone: when the same code was stored with different descriptions,
      // min() picks the first in sort order and the amounts still add up in a single row.
      LoadQuery(a.Cursor,
                "select CODAJUSTE, min(DESCRICAO) as DESCRICAO, sum(BASECALCULO) as BASECALCULO, sum(VALORICMS) as "
                "VALORICMS, sum(OUTROSVALORES) as OUTROSVALORES from SPEDAJUSTEDOCUMENTO where CODIGOEMPRESA = :e "
                "and CODIGOESTAB = :s and LADO = :l and DATALCTOFIS between :i and :f group by CODAJUSTE order by "
                "CODAJUSTE",
                VarArrayOf({empresa, estab, String(a.Lado), inicio, fim}));
      Rotular(a.Cursor, {{"CODAJUSTE", "Código Ajuste"},
                         {"DESCRICAO", "Descrição"},
                         {"BASECALCULO", "Base Cálculo"},
                         {"VALORICMS", "Valor ICMS"},
                         {"OUTROSVALORES", "Outros Valores"}});
    }
    // Decides which half of the table below is loaded: false fills the E registers, true the 1900
    // ones.
    const bool sub = indicador != "0";
    // Registro is the code stored in the REGISTRO column, not the one in the cursor's name. The
    // rows of 1920 are stored as "E110" and differ from the establishment's own only by
    // INDSUBAPURACAO; the same holds for 1921, 1925 and 1926.
    const struct {
      const char* Cursor;
      const char* Registro;
      bool Sub;
      Rotulos Nomes;
    } registros[] = {
        {"nClientDataSetE110", "E110", false, {{"CODIGO", "Campo"}, {"DESCRICAO", "Descrição"}, {"VALOR", "Valor"}}},
        {"nClientDataSetE111",
         "E111",
         false,
         {{"CODIGO", "Código Ajuste"}, {"DESCRICAO", "Descrição"}, {"VALOR", "Valor"}}},
        {"nClientDataSetE115",
         "E115",
         false,
         {{"CODIGO", "Código Informação"}, {"DESCRICAO", "Descrição"}, {"VALOR", "Valor"}}},
        {"nClientDataSetE116",
         "E116",
         false,
         {{"CODIGO", "Código Obrigação"}, {"VALOR", "Valor"}, {"DATA1", "Vencimento"}, {"DATA2", "Referência"}}},
        {"nClientDataSetReg1920", "E110", true, {{"CODIGO", "Campo"}, {"DESCRICAO", "Descrição"}, {"VALOR", "Valor"}}},
        {"nClientDataSetReg1921",
         "E111",
         true,
         {{"CODIGO", "Código Ajuste"}, {"DESCRICAO", "Descrição"}, {"VALOR", "Valor"}}},
        {"nClientDataSetReg1925",
         "E115",
         true,
         {{"CODIGO", "Código Informação"}, {"VALOR", "Valor"}, {"DESCRICAO", "Descrição"}}},
        {"nClientDataSetReg1926",
         "E116",
         true,
         {{"CODIGO", "Código Obrigação"}, {"VALOR", "Valor"}, {"DATA1", "Vencimento"}, {"DATA2", "Referência"}}},
    };
    for (const auto& r : registros) {
      // The main statement's registers from the establishment's own rows, the 1900 ones from the sub-assessment's.
      if (r.Sub == sub)
        LoadQuery(r.Cursor,
                  "select CODIGO, DESCRICAO, VALOR, DATA1, DATA2 from SPEDAPURACAOICMS where CODIGOEMPRESA = :e and "
                  "CODIGOESTAB = :s and DATAINICIAL = :i and INDSUBAPURACAO = :n and REGISTRO = :r order by SEQ",
                  VarArrayOf({empresa, estab, inicio, indicador, String(r.Registro)}));
      // Outside the condition on purpose of the result: the cursors that were not loaded stay
      // without rows but still carry their headings.
      Rotular(r.Cursor, r.Nomes);
    }
  }

 private:
  // Sets the headings of an already declared cursor. Each first element must name one of its
  // columns; the pairs hold bare pointers, so both texts must outlive the list, as the literals
  // used here do.
  void Rotular(const char* cursor, const Rotulos& nomes) {
    TnClientDataSet* ds = Result(cursor);
    for (const auto& [campo, rotulo] : nomes) ds->FieldByName(campo)->SetDisplayLabel(rotulo);
  }
};

TComponent* Criar(TComponent* owner) { return new TnFisDPDemonstrativoSPEDPadrao(owner); }
// The comma expression runs the registration while the program's statics are initialised and
// yields true just to give the constant a value. The class is local to this file, so this entry,
// with Criar, is how the rest of the program reaches it by name.
const bool kRegistrado = (Nutilform::RegisterModule("TnFisDPDemonstrativoSPEDPadrao", Criar), true);

}  // namespace
