// "TnFisDPGerarDIPJIPI": the IPI sheets 19 to 26 of the DIPJ of one establishment over a range, from what the
// system stores: 19 the establishment (its CNPJ, head office when the CNPJ's branch is 0001, IPI substitute or
// substituted when its exits or entries carry IPI tax substitution in the range; the electronic bookkeeping flag
// is not known here and stays empty), 20 the monthly IPI balance of TOTALIPI (8203 the credit carried in, every
// debit item and every credit item of the IPI book's summary, 432 owed, 433 carried out), 21 and 22 the entries and
// exits with IPI by the CFOP's first digit (base with credit, exempt and other amounts, IPI), 23 and 25 the suppliers
// and customers of those lines by amount, 24 and 26 their goods by NCM (no EX code and no input/goods mark is kept
// here: both empty). The columns stand in the positions the DIPJ printout reads. The panel's texts arrive as typed:
// dates that do not read and codes that are no integers are refused naming the parameter.
#include <memory>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

// The items the IPI book adds up into its total debits and its total credits (the credit carried in, 8203, has its
// own column).
const char* const kDebitos = "420, 421, 422, 8302, 8303";
const char* const kCreditos = "424, 425, 426, 8202, 8210, 8211, 8212, 8213, 8219, 8298";

// The item lines with IPI of one side, their document and party (PE) and product (PR): ":pEmpresa", ":pEstab",
// ":pIni", ":pFim".
String Itens(const char* lado) {
  return String("from LCTOFIS") + lado + "PRODUTO P join LCTOFIS" + lado +
         " D on D.CODIGOEMPRESA = P.CODIGOEMPRESA and D.CHAVELCTOFIS" + lado + " = P.CHAVELCTOFIS" + lado +
         " left join PESSOA PE on PE.CODIGOPESSOA = D.CODIGOPESSOA left join PRODUTO PR on PR.CODIGOEMPRESA = "
         "P.CODIGOEMPRESA and PR.CODIGOPRODUTO = P.CODIGOPRODUTO where P.CODIGOEMPRESA = :pEmpresa and P.CODIGOESTAB = :pEstab and P.DATALCTOFIS between :pIni and :pFim "
         "and (P.VALORIPI <> 0 or P.BASECALCULOIPI <> 0 or P.ISENTASIPI <> 0 or P.OUTRASIPI <> 0)";
}

class TnFisDPGerarDIPJIPI : public TnDMPowerParam {
 public:
  explicit TnFisDPGerarDIPJIPI(TComponent* owner) : TnDMPowerParam(owner) {
    SetName("TnFisDPGerarDIPJIPI");
    for (const char* p : {"pDataInicial", "pDataFinal", "pCodigoEmpresa", "pCodigoEstab"})
      DeclareParam(p, ParamKind::Text);
    DeclareResult("cdsFicha19", {{"CnpjCpf", ftString, 20},
                                 {"TipoEstabelecimento", ftString, 10},
                                 {"Substituto", ftString, 1},
                                 {"Substituido", ftString, 1},
                                 {"EscrtElet", ftString, 1},
                                 {"DtInicial", ftString, 10},
                                 {"DtFinal", ftString, 10}});
    DeclareResult("cdsFicha20", {{"CnpjContrib", ftString, 20},
                                 {"Mes", ftString, 20},
                                 {"Periodo", ftString, 10},
                                 {"SaldoCred", ftFloat},
                                 {"Debito", ftFloat},
                                 {"Credito", ftFloat},
                                 {"SaldoApurado", ftFloat},
                                 {"CredorDevedor", ftString, 10}});
    for (const char* f : {"cdsFicha21", "cdsFicha22"})
      DeclareResult(f, {{"Descri", ftString, 60}, {"CComIPI", ftFloat}, {"SemIPI", ftFloat}, {"IPI", ftFloat}});
    for (const char* f : {"cdsFicha23", "cdsFicha25"})
      DeclareResult(f, {{"Ordem", ftString, 3},
                        {"CnpjCpf", ftString, 20},
                        {"Valor", ftFloat},
                        {"SubsTrib", ftString, 1}});
    for (const char* f : {"cdsFicha24", "cdsFicha26"})
      DeclareResult(f, {{"Ordem", ftString, 3},
                        {"ClassFisc", ftString, 10},
                        {"Ex", ftString, 3},
                        {"InsMerc", ftString, 1},
                        {"Valor", ftFloat},
                        {"SubsTribut", ftString, 1}});
  }

 protected:
  void Calcular() override {
    const TDateTime ini = Data("pDataInicial"), fim = Data("pDataFinal");
    if (fim < ini) throw Exception("A data inicial deve ser menor que a data final!");
    const int empresa = Codigo("pCodigoEmpresa"), estab = Codigo("pCodigoEstab");
    const Variant chave = VarArrayOf({empresa, estab, ini, fim});

    std::unique_ptr<TnClientDataSet> e(Nutildb::ExecutarSQL(
        "select E.INSCRFEDERAL, case when exists (select 1 from LCTOFISSAIPRODUTO P where P.CODIGOEMPRESA = "
        "E.CODIGOEMPRESA and P.CODIGOESTAB = E.CODIGOESTAB and P.DATALCTOFIS between :pIni and :pFim and "
        "P.VALORSUBTRIBUT > 0) then 'S' else 'N' end, case when exists (select 1 from LCTOFISENTPRODUTO P where "
        "P.CODIGOEMPRESA = E.CODIGOEMPRESA and P.CODIGOESTAB = E.CODIGOESTAB and P.DATALCTOFIS between :pIni and "
        ":pFim and P.VALORSUBTRIBUT > 0) then 'S' else 'N' end from ESTAB E where E.CODIGOEMPRESA = :pEmpresa and "
        "E.CODIGOESTAB = :pEstab",
        VarArrayOf({ini, fim, empresa, estab})));
    if (e->IsEmpty()) return;
    const String cnpj = Xorbfuncoes_u::FormatarInscrFederal(tiCNPJ, e->Fields(0)->AsString(), false);
    const String digitos = e->Fields(0)->AsString();
    Result("cdsFicha19")->AppendRecord({cnpj, digitos.size() >= 12 && digitos.substr(8, 4) == "0001" ? "Matriz" : "Filial",
                                        e->Fields(1)->AsString(), e->Fields(2)->AsString(), "",
                                        FormatDateTime("dd/mm/yyyy", ini), FormatDateTime("dd/mm/yyyy", fim)});

    std::unique_ptr<TnClientDataSet> t(Nutildb::ExecutarSQL(
        String("select T.DATATOTAL, sum(case when T.CODIGOOPERACAOFIS = 8203 then T.VALORTOTAL else 0 end), sum(case "
               "when T.CODIGOOPERACAOFIS in (") +
            kDebitos + ") then T.VALORTOTAL else 0 end), sum(case when T.CODIGOOPERACAOFIS in (" + kCreditos +
            ") then T.VALORTOTAL else 0 end), sum(case when T.CODIGOOPERACAOFIS = 432 then T.VALORTOTAL else 0 end), "
            "sum(case when T.CODIGOOPERACAOFIS = 433 then T.VALORTOTAL else 0 end) from TOTALIPI T where "
            "T.CODIGOEMPRESA = :pEmpresa and T.CODIGOESTAB = :pEstab and T.DATATOTAL between :pIni and :pFim group by "
            "T.DATATOTAL order by T.DATATOTAL",
        chave));
    for (t->First(); !t->Eof(); t->Next()) {
      const TDateTime d = t->Fields(0)->AsDateTime();
      const double devedor = t->Fields(4)->AsFloat(), credor = t->Fields(5)->AsFloat();
      Result("cdsFicha20")->AppendRecord({cnpj, Xorbfuncoes_u::NomeMes(MonthOf(d)), FormatDateTime("mm/yyyy", d),
                                          t->Fields(1)->AsFloat(), t->Fields(2)->AsFloat(), t->Fields(3)->AsFloat(),
                                          devedor > 0 ? devedor : credor, devedor > 0 ? "Devedor" : "Credor"});
    }

    const char* const entradas[] = {"Entradas do estado", "Entradas de outros estados", "Entradas do exterior"};
    const char* const saidas[] = {"Saídas para o estado", "Saídas para outros estados", "Saídas para o exterior"};
    for (const auto& [lado, ficha, nomes, base] : {std::tuple{"ENT", "cdsFicha21", entradas, 1},
                                                  std::tuple{"SAI", "cdsFicha22", saidas, 5}}) {
      std::unique_ptr<TnClientDataSet> q(Nutildb::ExecutarSQL(
          "select P.CODIGOCFOP / 1000, sum(case when P.VALORIPI > 0 then P.BASECALCULOIPI else 0 end), "
          "sum(P.ISENTASIPI + P.OUTRASIPI), sum(P.VALORIPI) " + Itens(lado) +
              " group by P.CODIGOCFOP / 1000 order by 1",
          chave));
      for (q->First(); !q->Eof(); q->Next()) {
        const int grupo = q->Fields(0)->AsInteger() - base;
        if (grupo < 0 || grupo > 2) continue;
        Result(ficha)->AppendRecord(
            {nomes[grupo], q->Fields(1)->AsFloat(), q->Fields(2)->AsFloat(), q->Fields(3)->AsFloat()});
      }
    }
    for (const auto& [lado, partes, produtos] :
         {std::tuple{"ENT", "cdsFicha23", "cdsFicha24"}, std::tuple{"SAI", "cdsFicha25", "cdsFicha26"}}) {
      std::unique_ptr<TnClientDataSet> q(Nutildb::ExecutarSQL(
          "select PE.INSCRFEDERAL, PE.TIPOINSCR, sum(P.VALORTOTAL + P.VALORIPI), max(P.VALORSUBTRIBUT) " +
              Itens(lado) + " group by D.CODIGOPESSOA, PE.INSCRFEDERAL, PE.TIPOINSCR order by 3 desc, 1",
          chave));
      int n = 0;
      for (q->First(); !q->Eof(); q->Next())
        Result(partes)->AppendRecord({FormatFloat("00", ++n),
                                      Xorbfuncoes_u::FormatarInscrFederal(q->Fields(1)->AsInteger() == 1 ? tiCPF : tiCNPJ,
                                                                          q->Fields(0)->AsString(), false),
                                      q->Fields(2)->AsFloat(), q->Fields(3)->AsFloat() > 0 ? "S" : "N"});
      std::unique_ptr<TnClientDataSet> r(Nutildb::ExecutarSQL(
          "select coalesce(PR.CODIGONCM, ''), sum(P.VALORTOTAL + P.VALORIPI), max(P.VALORSUBTRIBUT) " + Itens(lado) +
              " group by coalesce(PR.CODIGONCM, '') order by 2 desc, 1",
          chave));
      n = 0;
      for (r->First(); !r->Eof(); r->Next())
        Result(produtos)->AppendRecord({FormatFloat("00", ++n), r->Fields(0)->AsString(), "", "",
                                        r->Fields(1)->AsFloat(), r->Fields(2)->AsFloat() > 0 ? "S" : "N"});
    }
  }

 private:
  TDateTime Data(const String& nome) {
    TDateTime d;
    if (!TryStrToDate(Trim(Param(nome)), d))
      throw Exception("Parâmetro " + nome + ": '" + EchoText(Param(nome)) + "' não é uma data válida");
    return d;
  }
  int Codigo(const String& nome) {
    int v = 0;
    if (!TryStrToInt(Trim(Param(nome)), v) || v <= 0)
      throw Exception("Parâmetro " + nome + ": '" + EchoText(Param(nome)) + "' não é um código");
    return v;
  }
};

TComponent* Criar(TComponent* owner) { return new TnFisDPGerarDIPJIPI(owner); }
const bool kRegistrado = (Nutilform::RegisterModule("TnFisDPGerarDIPJIPI", &Criar), true);

}  // namespace
