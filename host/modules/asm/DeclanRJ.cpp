// "TnFisDPGerarICMSRJDECLAN": the RJ DECLAN-IPM of the base year, the calendar year before "pDataInicial"'s year.
// Written by hand: the quadro engine's periods are those of the date given, not the year before it.
// - Quadros A to D: the office's TOTALICMSRJ items of the base year (SEQ 0) summed per item, in code order: 58600-58619
//   A (identification: the item's text), 58620-58659 B, 58660-58699 C, 58700-58739 D. An item
//   classified "0" in OPERACAOFIS is a subtitle row (TipoRegistro 0), any other a value row (1).
// - Quadro E: the accounting value of the establishment's exits of the base year inside RJ that are not cancelled
//   (ICMS lines), by municipality of the document (else of its customer), in the municipality's name order.
// - Quadro F: per month of the base year the gross revenue of the establishment and of the whole company (the
//   accounting value of their exits' ICMS lines, CFOP 5xxx to 7xxx, not cancelled), then a total row (TipoRegistro 0).
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

String Itens(int de, int ate, bool texto) {
  const String valor = texto ? "max(T.VALORTEXTO)" : "sum(T.VALORTOTAL)";
  return "select case when O.CLASSIFOPERACAOFIS = '0' then 0 else 1 end as TipoRegistro, O.DESCROPERACAOFIS as "
         "Descricao, " +
         valor +
         (texto ? " as ValorTexto" : " as Valor") + " from TOTALICMSRJ T join OPERACAOFIS O on O.CODIGOOPERACAOFIS = T.CODIGOOPERACAOFIS where "
         "T.CODIGOEMPRESA = :e and T.CODIGOESTAB = :s and T.DATATOTAL between :i and :f and T.SEQ = 0 and "
         "T.CODIGOOPERACAOFIS between " +
         IntToStr(de) + " and " + IntToStr(ate) +
         " group by T.CODIGOOPERACAOFIS, O.CLASSIFOPERACAOFIS, O.DESCROPERACAOFIS order by T.CODIGOOPERACAOFIS";
}

const char* const kMunicipios =
    "select 'RJ' as SiglaEstado, M.NOMEMUNIC as NomeMunic, sum(L.VALORCONTABIL) as Valor, '' || coalesce("
    "N.CODIGOMUNIC, P.CODIGOMUNIC) as Descricao from LCTOFISSAICFOP L join LCTOFISSAI N on N.CODIGOEMPRESA = "
    "L.CODIGOEMPRESA and N.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI join PESSOA P on P.CODIGOPESSOA = N.CODIGOPESSOA left "
    "join MUNICIPIO M on M.SIGLAESTADO = 'RJ' and M.CODIGOMUNIC = coalesce(N.CODIGOMUNIC, P.CODIGOMUNIC) where "
    "L.CODIGOEMPRESA = :e and L.CODIGOESTAB = :s and L.DATALCTOFIS between :i and :f and N.CANCELADA <> '1' and "
    "L.TIPOIMPOSTO = 1 and L.CODIGOCFOP between 5000 and 5999 group by coalesce(N.CODIGOMUNIC, P.CODIGOMUNIC), "
    "M.NOMEMUNIC order by M.NOMEMUNIC";

double Receita(int empresa, int estab, TDateTime ini, TDateTime fim) {
  String sql =
      "select sum(L.VALORCONTABIL) from LCTOFISSAICFOP L join LCTOFISSAI N on N.CODIGOEMPRESA = L.CODIGOEMPRESA and "
      "N.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI where L.CODIGOEMPRESA = :e and L.DATALCTOFIS between :i and :f and "
      "N.CANCELADA <> '1' and L.TIPOIMPOSTO = 1 and L.CODIGOCFOP between 5000 and 7999";
  Variant valores = VarArrayOf({empresa, ini, fim});
  if (estab > 0) {
    sql += " and L.CODIGOESTAB = :s";
    valores = VarArrayOf({empresa, ini, fim, estab});
  }
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, valores));
  return ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0.0 : ds->Fields(0)->AsFloat();
}

class TnFisDPGerarICMSRJDECLAN : public TnDMPowerParam {
 public:
  explicit TnFisDPGerarICMSRJDECLAN(TComponent* owner) : TnDMPowerParam(owner) {
    DeclareParam("pDataInicial", ParamKind::Text);
    DeclareParam("pCodigoEmpresa", ParamKind::Integer);
    DeclareParam("pCodigoEstab", ParamKind::Integer);
    DeclareResult("cdsDeclanQuadroA", {{"TipoRegistro", ftInteger}, {"Descricao", ftString, 200}, {"Valor", ftString, 200}});
    for (const char* q : {"cdsDeclanQuadroB", "cdsDeclanQuadroC", "cdsDeclanQuadroD"})
      DeclareResult(q, {{"TipoRegistro", ftInteger}, {"Descricao", ftString, 200}, {"Valor", ftFloat}});
    DeclareResult("cdsDeclanQuadroE", {{"SiglaEstado", ftString, 2},
                                       {"NomeMunic", ftString, 60},
                                       {"Valor", ftFloat},
                                       {"Descricao", ftString, 20}});
    DeclareResult("cdsDeclanQuadroF", {{"TipoRegistro", ftInteger},
                                       {"Descricao", ftString, 20},
                                       {"ReceitaBrutaEstab", ftFloat},
                                       {"ReceitaBrutaEmpresa", ftFloat}});
  }

 protected:
  void Calcular() override {
    const int empresa = Integer("pCodigoEmpresa"), estab = Integer("pCodigoEstab");
    const TDateTime data = Date("pDataInicial");
    const TDateTime ini = StartOfTheYear(IncYear(data, -1)), fim = DateOf(EndOfTheYear(IncYear(data, -1)));
    const Variant valores = VarArrayOf({empresa, estab, ini, fim});
    Copiar(Itens(58600, 58619, true), valores, Result("cdsDeclanQuadroA"));
    LoadQuery("cdsDeclanQuadroB", Itens(58620, 58659, false), valores);
    LoadQuery("cdsDeclanQuadroC", Itens(58660, 58699, false), valores);
    LoadQuery("cdsDeclanQuadroD", Itens(58700, 58739, false), valores);
    LoadQuery("cdsDeclanQuadroE", kMunicipios, valores);
    TnClientDataSet* f = Result("cdsDeclanQuadroF");
    double totalEstab = 0, totalEmpresa = 0;
    for (int mes = 1; mes <= 12; ++mes) {
      const TDateTime i = IncMonth(ini, mes - 1), fm = DateOf(EndOfTheMonth(i));
      const double e = Receita(empresa, estab, i, fm), c = Receita(empresa, 0, i, fm);
      totalEstab += e;
      totalEmpresa += c;
      Linha(f, 1, Xorbfuncoes_u::NomeMes(mes), e, c);
    }
    Linha(f, 0, "Total", totalEstab, totalEmpresa);
    f->First();
  }

 private:
  // The rows of a query appended as texts, column by column by name.
  static void Copiar(const String& sql, const Variant& valores, TnClientDataSet* destino) {
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, valores));
    for (ds->First(); !ds->Eof(); ds->Next()) {
      destino->Append();
      destino->FieldByName("TipoRegistro")->SetAsInteger(ds->FieldByName("TipoRegistro")->AsInteger());
      destino->FieldByName("Descricao")->SetAsString(ds->FieldByName("Descricao")->AsString());
      destino->FieldByName("Valor")->SetAsString(ds->FieldByName("ValorTexto")->AsString());
      destino->Post();
    }
    destino->First();
  }
  static void Linha(TnClientDataSet* f, int tipo, const String& descricao, double estab, double empresa) {
    f->Append();
    f->FieldByName("TipoRegistro")->SetAsInteger(tipo);
    f->FieldByName("Descricao")->SetAsString(descricao);
    f->FieldByName("ReceitaBrutaEstab")->SetAsFloat(estab);
    f->FieldByName("ReceitaBrutaEmpresa")->SetAsFloat(empresa);
    f->Post();
  }
};

TComponent* Create(TComponent* owner) { return new TnFisDPGerarICMSRJDECLAN(owner); }
const bool kRegistered = (Nutilform::RegisterModule("TnFisDPGerarICMSRJDECLAN", Create), true);

}  // namespace
