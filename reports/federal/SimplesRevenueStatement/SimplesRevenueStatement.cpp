// The Simples Federal revenue limits. The limits by year: ME 120 000 and EPP 1 200 000 up to 2005 (10 000 and
// 100 000 a month of option), 240 000 and 2 400 000 from 2006, 360 000 and 3 600 000 from 2012 (20 000 and
// 200 000 a month from 2006); the limit itself counts as reached.
#include "reports/federal/SimplesRevenueStatement/SimplesRevenueStatement.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nutilsimplesfederal_u.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

constexpr int kLinha = 8, kGrupo = 9, kEmpresa = 10;

String Valor(double v) { return FormatFloat("#,##0.00", v); }

// The months of the option in the base year and the type of that period (1 ME, 2 EPP), from the option rows
// oldest first: an opt-in starts the period on its month's first day (or the next month's), a change of type keeps
// the start, an opt-out ends it. False without a period.
struct Opcao {
  TDateTime Data;
  String Apura;  // "1" opted in, "0" opted out
  int Tipo;
};

bool CalcularMesesOpcao(const std::vector<Opcao>& opcoes, TDateTime fim, int& meses, int& tipoPeriodo) {
  TDateTime inicio;
  tipoPeriodo = 0;
  for (const Opcao& o : opcoes) {
    if (o.Apura == "1") {
      if (inicio == TDateTime()) inicio = DayOf(o.Data) == 1 ? DateOf(o.Data) : StartOfTheMonth(IncMonth(o.Data));
      tipoPeriodo = o.Tipo;
    } else if (o.Apura == "0") {
      inicio = TDateTime();
      tipoPeriodo = 0;
    }
  }
  if (inicio == TDateTime() && tipoPeriodo == 0) return false;
  meses = std::min(Xorbfuncoes_u::MonthsBetween(inicio, fim), 12);
  return true;
}

// Whether a total reaches the limit of the year for a company of months of option (12: the whole year, by the
// current type; fewer: the monthly limit of the period's type times the months).
bool AcimaDoLimite(int ano, int meses, int tipoAtual, int tipoPeriodo, double total) {
  const bool antigo = ano <= 2005;
  const double me = antigo ? 120000 : ano < 2012 ? 240000 : 360000;
  const double epp = antigo ? 1200000 : ano < 2012 ? 2400000 : 3600000;
  const double mesME = antigo ? 10000 : 20000, mesEPP = antigo ? 100000 : 200000;
  if (meses == 12) return tipoAtual == 1 ? total >= me : tipoAtual == 2 && total >= epp;
  return tipoPeriodo == 1 ? total >= meses * mesME : tipoPeriodo == 2 && total >= meses * mesEPP;
}

}  // namespace

void TSimplesRevenueStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  const int total = main->RecordCount();
  TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  TField* fldNome = main->FieldByName("NOMEEMPRESA");
  // The companies over their limit; the company code an integer (a small integer would overflow above 32767).
  TnClientDataSet acima;
  acima.FieldDefs().Add(TFieldDef("CODIGOEMPRESA", ftInteger, 0, false));
  acima.FieldDefs().Add(TFieldDef("NOMEEMPRESA", ftString, 100, false));
  acima.FieldDefs().Add(TFieldDef("TIPOEMPRESA", ftInteger, 0, false));
  acima.CreateDataSet();

  const TDateTime base = declaracao::LerData(this, "pAnoBase");
  if (base == TDateTime()) throw Exception("Data Inicial Inválida!");
  const TDateTime inicio = StartOfTheYear(base), fim = EndOfTheYear(base);
  const int ano = YearOf(inicio);
  RepParam("pAnoBase", FormatDateTime("yyyy", inicio));
  // Unset or not a number: by company code.
  const int ordem = declaracao::LerInteiro(this, "oStep_1", 0);

  TnUtilSimplesFederal opcao;
  Rep()->MsgConfigurar({"Mensagem"});
  int feitos = 0;
  for (; !main->Eof(); main->Next()) {
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    const int empresa = fldEmpresa->AsInteger();
    opcao.SetCodigoEmpresa(empresa);
    const TDateTime dataOpcao = opcao.ProcurarDataOpcao(fim);
    if (dataOpcao == TDateTime()) {
      Rep()->MsgMensagem(0, Xorbfuncoes_u::CriarTextoItemEmpresa(main, false) +
                                " - Não foi possível obter a data de opção da empresa.");
      continue;
    }
    std::unique_ptr<TnClientDataSet> opcoes(Nutildb::ExecutarSQL(
        "select DATASIMPLESFEDERAL, APURASIMPLESFEDERAL, TIPOEMPRESA from OPCAOSIMPLESFEDERAL where CODIGOEMPRESA = "
        ":pCodigoEmpresa and DATASIMPLESFEDERAL <= :pDataSimpFederal order by DATASIMPLESFEDERAL",
        VarArrayOf({empresa, IncDay(fim, -1)})));
    std::vector<Opcao> linhas;
    for (opcoes->First(); !opcoes->Eof(); opcoes->Next())
      linhas.push_back(
          {opcoes->Fields(0)->AsDateTime(), Trim(opcoes->Fields(1)->AsString()), opcoes->Fields(2)->AsInteger()});
    int meses = 0, tipoPeriodo = 0;
    if (!CalcularMesesOpcao(linhas, fim, meses, tipoPeriodo)) {
      Rep()->MsgMensagem(0, FormatFloat("0000", empresa) + "  " + fldNome->AsString() + " - " +
                                "Empresa não é mais optante pelo Simples Federal!");
      continue;
    }

    double s[4] = {0, 0, 0, 0};
    std::unique_ptr<TnClientDataSet> totais(Nutildb::ExecutarSQL(
        "select CODIGOOPERACAOFIS, sum(VALORTOTAL) as VALORTOTAL from TOTALSIMPLESFEDERAL where CODIGOEMPRESA = "
        ":pCodigoEmpresa and CODIGOOPERACAOFIS between 1 and 6 and DATATOTAL between :pDataInicial and "
        ":pDataFinal group by CODIGOOPERACAOFIS order by CODIGOOPERACAOFIS",
        VarArrayOf({empresa, inicio, DateOf(fim)})));
    for (totais->First(); !totais->Eof(); totais->Next()) {
      const int codigo = totais->Fields(0)->AsInteger();
      s[codigo >= 1 && codigo <= 3 ? codigo - 1 : 3] += totais->Fields(1)->AsFloat();
    }
    const double soma = s[0] + s[1] + s[2] - s[3];

    std::unique_ptr<TnClientDataSet> atual(Nutildb::ExecutarSQL(
        "select TIPOEMPRESA from OPCAOSIMPLESFEDERAL where CODIGOEMPRESA = :pCodigoEmpresa and DATASIMPLESFEDERAL = "
        ":pData",
        VarArrayOf({empresa, DateOf(dataOpcao)})));
    const int tipoAtual = atual->IsEmpty() ? 0 : atual->Fields(0)->AsInteger();
    const int tipo = meses == 12 ? tipoAtual : tipoPeriodo;
    RepParam("R2", tipo == 1 ? "ME" : "EPP");
    for (int i = 0; i < 4; ++i) RepParam("R" + IntToStr(i + 3), Valor(s[i]));
    RepParam("R7", Valor(soma));
    if (AcimaDoLimite(ano, meses, tipoAtual, tipoPeriodo, soma))
      acima.AppendRecord({empresa, fldNome->AsString(), tipo});
    RepPrintSection(kLinha);
  }

  if (acima.IsEmpty()) return;
  acima.SetIndexFieldNames(String("TIPOEMPRESA;") + (ordem == 0 ? "CODIGOEMPRESA" : "NOMEEMPRESA"));
  String anterior;
  bool primeira = true;
  for (acima.First(); !acima.Eof(); acima.Next()) {
    const String tipo = acima.FieldByName("TIPOEMPRESA")->AsString();
    if (primeira || tipo != anterior) {
      RepParam("R1", tipo == "1" ? "Empresas que Ultrapassaram o Limite de ME"
                                 : "Empresas que Ultrapassaram o Limite de EPP");
      RepPrintSection(kGrupo);
    }
    anterior = tipo;
    primeira = false;
    RepParam("R1", FormatFloat("0000", acima.FieldByName("CODIGOEMPRESA")->AsInteger()) + "  " +
                       acima.FieldByName("NOMEEMPRESA")->AsString());
    RepPrintSection(kEmpresa);
  }
}

FISREP_REPORT_CLASS(TSimplesRevenueStatement)
