// "TnFisDPListarLctoFisRetidoTotal": the documents of a range with tax withheld and their withheld amounts, with
// the parties and municipalities they name. Issued ("D", pSaida): the exits with a LCTOFISSAIRETIDO row; received
// ("C", pEntrada): the services taken of LCTOFISENTRETIDO, each its own document, placed at its provider's
// municipality. Only the ISSQN is built (pListarISS): a document is listed when its ISSQN base or value withheld is
// not zero. Cancelled documents are listed with CANCELADA 1; an exit carries no purpose (FINALIDADE 1, normal).
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/modules/DMPowerParam.h"

namespace {

// The constructor declares the parameters and result tables; Calcular fills the tables from one
// derived table, so documents, amounts, municipalities and parties all come from the same
// selection.
class TnFisDPListarLctoFisRetidoTotal : public TnDMPowerParam {
 public:
  explicit TnFisDPListarLctoFisRetidoTotal(TComponent* owner) : TnDMPowerParam(owner) {
    // All flags start at "0": a caller must ask for ISS and for at least one side, or the run
    // loads nothing.
    for (const char* p : {"pListarDadosPessoa", "pEntrada", "pSaida", "pListarISS"})
      DeclareParam(p, ParamKind::Flag, "0");
    // "0", per document: the only grouping built.
    DeclareParam("pTipoTotal", ParamKind::Text, "0");
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Text);
    DeclareParam("pDataInicial", ParamKind::Date);
    DeclareParam("pDataFinal", ParamKind::Date);
    // The query behind this result also returns BASEIMPOSTORET and VALORIMPOSTORET, which are not
    // declared here; they belong to cdsImposto.
    DeclareResult("cdsDocFiscal", {{"ORIGEM", ftString, 1},
                                   {"CDMODELO", ftString, 2},
                                   {"CANCELADA", ftInteger},
                                   {"FINALIDADE", ftInteger},
                                   {"ChaveLctoFis", ftLargeint},
                                   {"DataLctoFis", ftDate},
                                   {"NumeroNF", ftInteger},
                                   {"NumeroNFFinal", ftInteger},
                                   {"EspecieNF", ftString, 5},
                                   {"SubserieNF", ftString, 3},
                                   {"SerieNF", ftString, 3},
                                   {"CodigoPessoa", ftInteger},
                                   {"CodigoMunicOrigem", ftInteger},
                                   {"SiglaEstadoOrigem", ftString, 2}});
    // A row belongs to its document by ORIGEM and ChaveLctoFis together: the keys of the two sides
    // come from different tables, so the same number can occur in both.
    DeclareResult("cdsImposto", {{"ORIGEM", ftString, 1},
                                 {"ChaveLctoFis", ftLargeint},
                                 {"DataLctoFis", ftDate},
                                 {"BaseImpostoRet", ftFloat},
                                 {"ValorImpostoRet", ftFloat}});
    DeclareResult("cdsMunicipio",
                  {{"SIGLAESTADO", ftString, 2}, {"CODIGOMUNIC", ftInteger}, {"NomeMunic", ftString, 60}},
                  "SIGLAESTADO;CODIGOMUNIC");
    DeclareResult("cdsPessoa",
                  {{"CODIGOPESSOA", ftInteger}, {"NomePessoa", ftString, 100}, {"InscrFederal", ftString, 20}},
                  "CODIGOPESSOA");
  }

 protected:
  // The checks come before any SQL is built, then each requested side adds its select, and the
  // queries run last over the joined text.
  void Calcular() override {
    // This comes before the pListarISS test, so an unknown grouping is refused even when no tax is
    // asked for. Blanks around the "0" are accepted, an empty text is not.
    if (Trim(Param("pTipoTotal")) != "0")
      throw Exception("TnFisDPListarLctoFisRetidoTotal: tipo de total não previsto: \"" +
                      EchoText(Param("pTipoTotal")) + "\"");
    if (!Flag("pListarISS")) return;
    const String estab = Param("pCodigoEstab");
    // Each side filters its own column with the same list. The fragment is appended straight after
    // the date range, so it has to bring its own "and" or be empty.
    auto doEstab = [&](const char* coluna) {
      return Nutilinclusao::FilterInterval(coluna, estab, Nutilinclusao::tiExato, true, static_cast<int>(ftInteger));
    };
    // One derived table of both sides: the documents with their withheld amounts.
    String lados;
    // Dates, establishment and amounts come from the withheld row, the rest from the exit itself.
    // A document without a final number covers only itself: 700 gives 700 to 700. With a null base
    // and a value of 5 the "or" still holds and the row is listed; with both null or zero it is
    // not.
    if (Flag("pSaida"))
      lados +=
          "select 'D' as ORIGEM, L.CDMODELO, case when L.CANCELADA = '1' then 1 else 0 end as CANCELADA, 1 as "
          "FINALIDADE, R.CHAVELCTOFISSAI as CHAVELCTOFIS, R.DATALCTOFIS, L.NUMERONF, coalesce(L.NUMERONFFINAL, "
          "L.NUMERONF) as NUMERONFFINAL, L.ESPECIENF, L.SUBSERIENF, L.SERIENF, L.CODIGOPESSOA, L.CODIGOMUNIC as "
          "CODIGOMUNICORIGEM, L.SIGLAESTADO as SIGLAESTADOORIGEM, R.BASECALCULOISSQN as BASEIMPOSTORET, R.VALORISSQN "
          "as VALORIMPOSTORET from LCTOFISSAIRETIDO R join LCTOFISSAI L on L.CODIGOEMPRESA = R.CODIGOEMPRESA and "
          "L.CHAVELCTOFISSAI = R.CHAVELCTOFISSAI where R.CODIGOEMPRESA = :pCodigoEmpresa and R.DATALCTOFIS between "
          ":pDataInicial and :pDataFinal" +
          doEstab("R.CODIGOESTAB") + " and (R.BASECALCULOISSQN <> 0 or R.VALORISSQN <> 0)";
    // A union pairs columns by position, so this list must keep the order and count of the one
    // above; the nulls for CDMODELO and SUBSERIENF hold their places. The left join keeps an entry
    // whose party is not in PESSOA, with no municipality or state.
    if (Flag("pEntrada"))
      lados += String(lados.empty() ? "" : " union all ") +
               "select 'C' as ORIGEM, null as CDMODELO, 0 as CANCELADA, coalesce(E.FINALIDADE, 1) as FINALIDADE, "
               "E.CHAVELCTOFISENTRETIDO as CHAVELCTOFIS, E.DATALCTOFIS, E.NUMERONF, E.NUMERONF as NUMERONFFINAL, "
               "E.ESPECIENF, null as SUBSERIENF, E.SERIENF, E.CODIGOPESSOA, P.CODIGOMUNIC as CODIGOMUNICORIGEM, "
               "P.SIGLAESTADO as SIGLAESTADOORIGEM, E.BASECALCULOISSQN as BASEIMPOSTORET, E.VALORISSQN as "
               "VALORIMPOSTORET from LCTOFISENTRETIDO E left join PESSOA P on P.CODIGOPESSOA = E.CODIGOPESSOA where "
               "E.CODIGOEMPRESA = :pCodigoEmpresa and E.DATALCTOFIS between :pDataInicial and :pDataFinal" +
               doEstab("E.CODIGOESTAB") + " and (E.BASECALCULOISSQN <> 0 or E.VALORISSQN <> 0)";
    // With neither side asked for, the derived table would be "from () T", which is not valid SQL.
    if (lados.empty()) return;
    // Both sides use the same three parameter names in the same order, so this array serves one
    // side or two. A new parameter in either select needs its value here as well.
    const Variant valores = VarArrayOf({Integer("pCodigoEmpresa"), Date("pDataInicial"), Date("pDataFinal")});
    const String t = " from (" + lados + ") T";
    // "C" sorts before "D", so received documents come first. The key at the end settles the order
    // of documents with the same date and number.
    LoadQuery("cdsDocFiscal", "select *" + t + " order by ORIGEM, DATALCTOFIS, NUMERONF, CHAVELCTOFIS", valores);
    LoadQuery("cdsImposto",
              "select ORIGEM, CHAVELCTOFIS, DATALCTOFIS, BASEIMPOSTORET, VALORIMPOSTORET" + t +
                  " order by ORIGEM, CHAVELCTOFIS",
              valores);
    // Many documents can name the same municipality, hence the distinct. The join needs state and
    // code together, and a document lacking either adds no row here while staying in cdsDocFiscal.
    LoadQuery("cdsMunicipio",
              "select distinct M.SIGLAESTADO, M.CODIGOMUNIC, M.NOMEMUNIC" + t +
                  " join MUNICIPIO M on M.SIGLAESTADO = T.SIGLAESTADOORIGEM and M.CODIGOMUNIC = T.CODIGOMUNICORIGEM "
                  "order by M.SIGLAESTADO, M.CODIGOMUNIC",
              valores);
    // Parties are read only on request; otherwise cdsPessoa is not loaded. Each party comes once,
    // however many documents name it.
    if (Flag("pListarDadosPessoa"))
      LoadQuery("cdsPessoa",
                "select distinct P.CODIGOPESSOA, P.NOMEPESSOA, P.INSCRFEDERAL" + t +
                    " join PESSOA P on P.CODIGOPESSOA = T.CODIGOPESSOA order by P.CODIGOPESSOA",
                valores);
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPListarLctoFisRetidoTotal(owner); }
// The comma expression runs the registration while the program's static objects are initialised
// and gives the constant its value. The name must match the one callers pass to create the module.
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPListarLctoFisRetidoTotal", Create), true);

}  // namespace
