// "TnArqDPICMSDFExportacaoDARICMS" and "TnArqDPICMSDFExportacaoDARISS": the DF collection documents (DAR) of a
// month, one row per debt of the establishment in "nClientDataSet": the state debits (DEBITOESTADUAL, entered in
// the month) of the ICMS taxes of group "2.18", or the municipal debits (DEBITOMUNICIPAL, of periods ending in the
// month) of the ISS taxes of group "3.01"; a tax code and variation narrow them when given. DATAFINAL of a state
// debit is the month's last day. The form's default export writes one line per document, its fields joined by
// ";", dates "dd/mm/yyyy", amounts with two decimals: a simple layout of ours.
#include <ostream>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParamTab.h"
#include "host/rtl/DateUtils.h"

namespace {

// One class serves both modules: a flag set at construction picks state or municipal debts.
// Calcular checks the parameter texts, builds one query with bound values and loads its rows into
// nClientDataSet; ExportarPadrao runs no query in its own body and turns those rows into text. The
// names below set the column order of the exported line, and each must match a field declared for
// nClientDataSet.
const char* const kCampos[] = {"NOMEESTAB",     "DESCRTIPOLOGRAD", "ENDERECOESTAB",  "NUMENDERESTAB",  "COMPLENDERESTAB",
                               "BAIRROENDERESTAB", "INSCRESTAD",   "CODIGOIMPOSTO",  "VARIACAOIMPOSTO", "DESCRIMPOSTO",
                               "DATAFINAL",     "DATAVENCIMENTO",  "VALORDEBITO",    "PREVVALORMULTA", "PREVVALORJUROS"};

class TnArqDPExportacaoDARDF : public TnDMPowerParamTab {
 public:
  TnArqDPExportacaoDARDF(TComponent* owner, bool icms) : TnDMPowerParamTab(owner), FIcms(icms) {
    DeclareParam("pCodigoEmpresa");
    DeclareParam("pCodigoEstab");
    DeclareParam("pCodigoImposto");
    DeclareParam("pVariacaoImposto");
    DeclareParam("pPeriodo", ParamKind::Date);
    DeclareResult("nClientDataSet",
                  {{"NOMEESTAB", ftString, 100},
                   {"DESCRTIPOLOGRAD", ftString, 30},
                   {"ENDERECOESTAB", ftString, 100},
                   {"NUMENDERESTAB", ftString, 10},
                   {"COMPLENDERESTAB", ftString, 40},
                   {"BAIRROENDERESTAB", ftString, 60},
                   {"INSCRESTAD", ftString, 20},
                   {"CODIGOIMPOSTO", ftInteger},
                   {"VARIACAOIMPOSTO", ftInteger},
                   {"DESCRIMPOSTO", ftString, 100},
                   {"DATAFINAL", ftDate},
                   {"DATAVENCIMENTO", ftDate},
                   {"VALORDEBITO", ftFloat},
                   {"PREVVALORMULTA", ftFloat},
                   {"PREVVALORJUROS", ftFloat}});
  }

  // Returns the number of lines written, which is 0 with no output when the data set is empty. No
  // heading line is written, and the walk leaves the data set's cursor at the end.
  int ExportarPadrao(std::ostream& out) override {
    TnClientDataSet* ds = ResultCursor("nClientDataSet");
    int linhas = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      bool primeiro = true;
      for (const char* c : kCampos) {
        TField* f = ds->FieldByName(c);
        String v;
        // A null becomes an empty text but keeps its separator, so later columns do not shift.
        // Integers take the last branch along with the texts, where a ";" inside a value becomes
        // ",": "Rua A; 2" is written "Rua A, 2".
        if (f->IsNull())
          v = "";
        else if (f->DataType() == ftDate)
          v = FormatDateTime("dd/mm/yyyy", f->AsDateTime());
        else if (f->DataType() == ftFloat)
          v = FormatFloat("0.00", f->AsFloat());
        else
          v = StringReplace(Trim(f->AsString()), ";", ",", rfReplaceAll);
        // The separator goes before every field but the first, so the 15 fields give 14 semicolons
        // and none at the end of the line.
        out << (primeiro ? "" : ";") << v;
        primeiro = false;
      }
      out << '\n';
      ++linhas;
    }
    return linhas;
  }

 protected:
  void Calcular() override {
    int empresa = 0, estab = 0;
    // Company and establishment are each a single required number: an empty text fails the
    // conversion and raises, as a list would.
    if (!TryStrToInt(Trim(Param("pCodigoEmpresa")), empresa))
      throw Exception("Empresa inválida (pCodigoEmpresa): '" + EchoText(Param("pCodigoEmpresa")) + "'");
    if (!TryStrToInt(Trim(Param("pCodigoEstab")), estab))
      throw Exception("Estabelecimento inválido (pCodigoEstab): '" + EchoText(Param("pCodigoEstab")) + "'");
    const TDateTime periodo = Date("pPeriodo");
    if (periodo == TDateTime()) throw Exception("Período inválido (pPeriodo)");
    // For 15/02/2026 the range is 01/02/2026 to 28/02/2026. DateOf drops the time of day, so fim
    // can also be stored as the plain date of DATAFINAL.
    const TDateTime inicio = StartOfTheMonth(periodo), fim = DateOf(EndOfTheMonth(periodo));
    // The values carry no names, so their order must follow that of the parameters in the SQL:
    // company, establishment, start, end, group. The optional filters come after :pGrupo in the
    // text, and their values are therefore pushed after these five, tax code before variation.
    std::vector<Variant> valores = {empresa, estab, inicio, fim, String(FIcms ? "2.18" : "3.01")};
    String filtro;
    int n = 0;
    // Blank means no filter, while "0" is a number and does filter.
    if (!Trim(Param("pCodigoImposto")).empty()) {
      if (!TryStrToInt(Trim(Param("pCodigoImposto")), n))
        throw Exception("Imposto inválido (pCodigoImposto): '" + EchoText(Param("pCodigoImposto")) + "'");
      filtro += " and D.CODIGOIMPOSTO = :pCodigoImposto";
      valores.push_back(n);
    }
    if (!Trim(Param("pVariacaoImposto")).empty()) {
      if (!TryStrToInt(Trim(Param("pVariacaoImposto")), n))
        throw Exception("Variação inválida (pVariacaoImposto): '" + EchoText(Param("pVariacaoImposto")) + "'");
      filtro += " and D.VARIACAOIMPOSTO = :pVariacaoImposto";
      valores.push_back(n);
    }
    const String tabela = FIcms ? "DEBITOESTADUAL" : "DEBITOMUNICIPAL";
    const String data = FIcms ? "D.DATALCTOCTR" : "D.DATAFINAL";
    // The inner join with IMPOSTO drops a debt whose tax code and variation are not registered
    // there; the left join keeps an establishment without a known street type, with
    // DESCRTIPOLOGRAD null. The ICMS select list leaves out DATAFINAL, which is filled in after
    // the load.
    LoadQuery("nClientDataSet",
              "select E.NOMEESTAB, T.DESCRTIPOLOGRAD, E.ENDERECO as ENDERECOESTAB, E.NUMEROENDERECO as "
              "NUMENDERESTAB, E.COMPLEMENTO as COMPLENDERESTAB, E.BAIRRO as BAIRROENDERESTAB, E.INSCRESTAD, "
              "D.CODIGOIMPOSTO, D.VARIACAOIMPOSTO, I.DESCRIMPOSTO, " +
                  String(FIcms ? "" : "D.DATAFINAL, ") +
                  "D.DATAVENCIMENTO, D.VALORDEBITO, D.PREVVALORMULTA, D.PREVVALORJUROS from " + tabela +
                  " D join ESTAB E on E.CODIGOEMPRESA = D.CODIGOEMPRESA and E.CODIGOESTAB = D.CODIGOESTAB left join "
                  "TIPOLOGRADOURO T on T.CODIGOTIPOLOGRAD = E.CODIGOTIPOLOGRAD join IMPOSTO I on I.CODIGOIMPOSTO = "
                  "D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO where D.CODIGOEMPRESA = :pCodigoEmpresa "
                  "and D.CODIGOESTAB = :pCodigoEstab and " +
                  data + " between :pInicio and :pFim and I.CODIGOGRUPOIMPOSTO = :pGrupo" + filtro + " order by " +
                  data + ", D.CODIGOIMPOSTO, D.VARIACAOIMPOSTO, D.SEQ",
              VarArrayOf(valores));
    if (FIcms) {
      TnClientDataSet* ds = ResultCursor("nClientDataSet");
      TField* f = ds->FieldByName("DATAFINAL");
      for (ds->First(); !ds->Eof(); ds->Next()) {
        ds->Edit();
        f->SetAsDateTime(fim);
        ds->Post();
      }
      // The loop ends past the last row, so the cursor goes back to the first for whoever reads
      // the result next.
      ds->First();
    }
  }

 private:
  bool FIcms;
};

// The comma expressions make both registrations run when this constant is initialised; the two
// factories differ only in the flag they pass.
const bool kRegistered = (Nutilform::RegisterModule("TnArqDPICMSDFExportacaoDARICMS",
                                                    [](TComponent* o) -> TComponent* {
                                                      return new TnArqDPExportacaoDARDF(o, true);
                                                    }),
                          Nutilform::RegisterModule("TnArqDPICMSDFExportacaoDARISS",
                                                    [](TComponent* o) -> TComponent* {
                                                      return new TnArqDPExportacaoDARDF(o, false);
                                                    }),
                          true);

}  // namespace
