// A sample report plug-in for the tests: the main data set lists the establishments of a company, and for
// each one an SQL query reads its entries of the period and prints one detail line per entry with totals.
#include <fstream>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/DBXDataModel.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/SqliteWorkTable.h"
#include "host/fiscal/Ndmcontrolelivro_u.h"
#include "host/report/Ndialogs.h"

namespace SampleReport {

class TSampleReport : public TnrwBaseDll {
 public:
  explicit TSampleReport(TnrwReport* rep) : TnrwBaseDll(rep) {
    Rep()->OnAfterSection.Bind(this, &TSampleReport::DoAfterSection);
  }
  static String Versao() { return "[versao: 1.0.0.0]"; }
  void ImprimirInterno() override;
  // Without detail lines the order means nothing: the panel disables it.
  void DoParamChange(TObject* Sender, TnpqParamItem* item) override {
    if (SameName(item->Name(), "pDetalhar")) Rep()->GetParams()->EdEnabledField("pOrdem", item->GetAsString() != "0");
  }

 private:
  // Column titles repeat under every page header.
  void DoAfterSection(TObject* Sender, int Section) {
    if (Section == 1) RepPrintSection(2);
  }
};

void TSampleReport::ImprimirInterno() {
  Rep()->MsgConfigurar({"Mensagem"});
  if (RepParam("pDeixarRastros") == "1") {
    // What a report may leave to the end of the run, and what the run tells it.
    std::ofstream(WorkFiles::NewFile()) << "rastro";
    Nutilform::DestruirDM("TnModuloInexistente");
    nDMDBXDataModel->SetFiltroGlobal("pRastro", "1");
    Rep()->MsgMensagem(1, String("Sem supervisão: ") + (Nutil::EhCloud() ? "sim" : "não") +
                              "; usuário: " + Ndmcontrolelivro_u::GetCodigoUsuario());
  }
  if (!RepParam("pFailWith").empty()) throw Exception(RepParam("pFailWith"));
  if (RepParam("pConfirmar") == "1" &&
      Ndialogs::nMessageDlg("Deseja realmente imprimir o relatório?", Ndialogs::mtConfirmation, {"Sim", "Não"}) != 0) {
    Rep()->MsgMensagem(0, "A impressão foi cancelada pelo usuário.");
    return;
  }
  TnClientDataSet* estab = DataSet();
  if (!estab || estab->IsEmpty()) {
    Rep()->MsgMensagem(1, "Nenhum estabelecimento encontrado.");
    return;
  }
  const TDateTime dataInicial = StrToDate(RepParam("pDataInicial"));
  const TDateTime dataFinal = StrToDate(RepParam("pDataFinal"));
  RepParam("pPeriodo", "Período: " + DateToStr(dataInicial) + " a " + DateToStr(dataFinal));
  const bool detalhar = RepParam("pDetalhar") != "0";
  const String ordem = RepParam("pOrdem") == "N" ? "L.NUMERONF, L.DATALCTOFIS" : "L.DATALCTOFIS, L.NUMERONF";
  const String sql =
      "SELECT L.DATALCTOFIS, L.NUMERONF, L.ESPECIENF, L.VALORCONTABIL FROM LCTOFISENT L "
      "WHERE L.CODIGOEMPRESA = :pCodigoEmpresa AND L.CODIGOESTAB = :pCodigoEstab "
      "AND L.DATALCTOFIS BETWEEN :pDataInicial AND :pDataFinal ORDER BY " +
      ordem;

  const int total = estab->RecordCount();
  int done = 0, linhas = 0;
  double totalGeral = 0;
  // The totals printed, which a report may hand to the main data set in place of what it walked.
  TnClientDataSet impressos;
  impressos.FieldDefs().Add("ESTABELECIMENTO", ftString, 100);
  impressos.FieldDefs().Add("TOTAL", ftFloat);
  impressos.CreateDataSet();
  TnClientDataSet* lctos = nullptr;
  for (estab->First(); !estab->Eof(); estab->Next()) {
    if (Rep()->CSLShowProgress(++done, total)) {
      Rep()->MsgMensagem(0, "Impressão interrompida pelo usuário.");
      break;
    }
    const int codigoEstab = estab->FieldByName("CODIGOESTAB")->AsInteger();
    Variant values =
        VarArrayOf({estab->FieldByName("CODIGOEMPRESA")->AsInteger(), codigoEstab, dataInicial, dataFinal});
    if (!lctos)
      lctos = Nutildb::ExecutarSQL(sql, values);
    else
      Nutildb::RefreshSQL(lctos, values);
    if (lctos->IsEmpty()) {
      Rep()->MsgMensagem(1, "Estabelecimento " + IntToStr(codigoEstab) + " sem lançamentos no período.");
      continue;
    }
    RepParam("pEstab", estab->FieldByName("NOMEESTAB")->AsString());
    // The heading keeps its first line company.
    if (!Rep()->CanPrintSection({{3, 1}, {4, 1}})) RepEndOfPage(true);
    RepPrintSection(3);
    double totalEstab = 0;
    for (lctos->First(); !lctos->Eof(); lctos->Next()) {
      const double valor = lctos->FieldByName("VALORCONTABIL")->AsFloat();
      totalEstab += valor;
      ++linhas;
      if (!detalhar) continue;
      RepParam("pData", lctos->FieldByName("DATALCTOFIS")->AsString());
      RepParam("pNota", lctos->FieldByName("NUMERONF")->AsInteger());
      RepParam("pEspecie", lctos->FieldByName("ESPECIENF")->AsString());
      RepParam("pValor", FormatFloat("#,##0.00", valor));
      RepPrintSection(4);
    }
    RepParam("pTotal", FormatFloat("#,##0.00", totalEstab));
    RepPrintSection(5);
    impressos.AppendRecord({estab->FieldByName("NOMEESTAB")->AsString(), totalEstab});
    totalGeral += totalEstab;
  }
  Nutildb::DestruirSQL(lctos);
  RepParam("pTotalGeral", FormatFloat("#,##0.00", totalGeral));
  RepPrintSection(6);
  Rep()->MsgMensagem(1, IntToStr(linhas) + " lançamentos no período.");
  if (RepParam("pEntregarLinhas") == "1") {
    estab->Close();
    estab->SetData(impressos.GetData());
  }
}

}  // namespace SampleReport

FISREP_REPORT_CLASS(SampleReport::TSampleReport)
