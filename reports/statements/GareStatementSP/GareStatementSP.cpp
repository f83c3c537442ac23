// The GARE-SP document: the copies and their page ends, the receipt code and the interest and fine.
#include "reports/statements/GareStatementSP/GareStatementSP.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/fiscal/CalculadoraGareSP.h"
#include "host/report/Ndialogs.h"

namespace {

// Section numbers of the report layout: the document itself, and the separator printed between two
// copies on one page.
constexpr int kDocumento = 8, kSeparador = 9;

String Valor(double v) { return FormatFloat("0.00", v); }

}  // namespace

TGareStatementSP::TGareStatementSP(TnrwReport* rep) : TnrwBaseDll(rep) {}

// Clears the page hook only when it still points at this object, so a handler bound by another
// object stays in place.
TGareStatementSP::~TGareStatementSP() {
  if (Rep() && Rep()->OnAfterPage.Object() == this) Rep()->OnAfterPage.Clear();
}

// Reads the control of "pCalcularMultaJuros" on each change of it: "1" enables and requires
// "pDataPagamento", while another value or a missing control turns both off.
void TGareStatementSP::DoParamChange(TObject* Sender, TnpqParamItem* item) {
  TnrwBaseDll::DoParamChange(Sender, item);
  if (!item || !SameText(item->Name(), "pCalcularMultaJuros")) return;
  TnpqPowerParam* p = Rep()->GetParams();
  TnpqParamItem* controle = p->EdFindFieldControl("pCalcularMultaJuros");
  const bool calcular = controle && controle->GetAsString() == "1";
  p->EdEnabledField("pDataPagamento", calcular);
  p->EdRequiredField("pDataPagamento", calcular);
}

void TGareStatementSP::ValidarDado() {
  FCalcularJurosMulta = RepParam("pCalcularMultaJuros") == "1";
  // Empty or non-numeric text becomes 0 and so fails the same check as "0" or "-1".
  FQtdeRegistro = StrToIntDef(Trim(RepParam("pQtdeVia")), 0);
  if (FQtdeRegistro <= 0) throw Exception("A quantidade de Vias Informada deverá ser maior que zero");
}

// "46200" gives "46" and then "046"; "1234" gives "1" and then "001"; "46" is short enough to be
// only padded, to "046".
String TGareStatementSP::CodigoReceita(const String& codigo) {
  String c = codigo;
  if (c.size() > 3) c = c.substr(0, c.size() - 3);
  return Nutil::PreencherEsquerda(c, 3, '0');
}

void TGareStatementSP::ImprimirInterno() {
  TnClientDataSet* ds = DataSet();
  if (!ds || ds->IsEmpty()) return;
  ValidarDado();
  Rep()->OnAfterPage.Bind(this, &TGareStatementSP::DoAfterPage);
  // Unhooks the page handler on each way out, including an exception in the middle of the loop.
  struct Limpeza {
    TGareStatementSP* Self;
    ~Limpeza() {
      if (Self->Rep()->OnAfterPage.Object() == Self) Self->Rep()->OnAfterPage.Clear();
    }
  } limpeza{this};
  FImprime = true;
  TField* codigo = ds->FieldByName("CodigoImposto");
  TField* variacao = ds->FieldByName("VariacaoImposto");
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // Worked out once per debt; the copies below all print the same parameters.
    CalcularJurosMulta();
    for (int via = 1; via <= FQtdeRegistro; ++via) {
      RepParam("pImpostoCompleto", CodigoReceita(codigo->AsString()) + " - " + variacao->AsString());
      RepPrintSection(kDocumento);
      // FImprime is true while the page still has room for a second copy. With three copies: the
      // first prints with a separator and clears it, the second ends the page, whereupon
      // DoAfterPage sets it again, and the third, being the last, ends its page at once. So the
      // next debt starts on a new page.
      if (via < FQtdeRegistro && FImprime) {
        RepPrintSection(kSeparador);
        FImprime = false;
      } else {
        RepEndOfPage(true);
      }
    }
  }
}

void TGareStatementSP::DoAfterPage(TObject* /*Sender*/) { FImprime = true; }

// After one failed computation the rest of the run takes the stored values, without asking again.
void TGareStatementSP::CalcularJurosMulta() {
  TnClientDataSet* ds = DataSet();
  TField* principal = ds->FieldByName("ValorDebito");
  double juros = 0, multa = 0;
  if (FCalcularJurosMulta) {
    try {
      TDateTime pagamento;
      // A missing or unreadable payment date goes to the calculator as date zero.
      if (!TryStrToDate(Trim(RepParam("pDataPagamento")), pagamento)) pagamento = TDateTime(0);
      const TGareSPAcrescimos a = TCalculadoraGareSP::Calcular(
          principal->AsFloat(), ds->FieldByName("DataVencimento")->AsDateTime(), pagamento);
      juros = a.Juros;
      multa = a.Multa;
    } catch (const Exception& e) {
      MostrarAvisoCalculo(e.Message());
      FCalcularJurosMulta = false;
    }
  }
  // A second test rather than an else: the catch above may just have cleared the flag, and this
  // same debt then needs its stored values, null counting as 0.
  if (!FCalcularJurosMulta) {
    TField* j = ds->FieldByName("Prevvalorjuros");
    TField* m = ds->FieldByName("Prevvalormulta");
    juros = j->IsNull() ? 0.0 : j->AsFloat();
    multa = m->IsNull() ? 0.0 : m->AsFloat();
  }
  RepParam("pValorJuros", Valor(juros));
  RepParam("pValorMulta", Valor(multa));
  // The document's principal and total, in the same form.
  RepParam("pValorPrincipal", Valor(principal->AsFloat()));
  RepParam("pValorTotal", Valor(principal->AsFloat() + juros + multa));
}

// Unattended nobody reads a dialog: the message list keeps the notice instead.
void TGareStatementSP::MostrarAvisoCalculo(const String& mensagem) {
  const String texto = mensagem + "\r\n" + "Juros e Multas serão carregados do lançamento de débito.";
  if (DialogService::Instance().Mode() == DialogMode::Unattended)
    Rep()->MsgMensagem(1, texto);
  else
    Ndialogs::nMessageDlg(texto, Ndialogs::mtInformation, {"Ok"});
}

FISREP_REPORT_CLASS(TGareStatementSP)
