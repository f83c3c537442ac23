// The trade-note list: the company walk, the detail table of the company's instalments with the party names, its
// order by the grouping asked, and the group, establishment and period totals.
#include "reports/listings/TradeNoteList/TradeNoteList.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/DMClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/Report.h"
#include "host/util/Nrwutilapp.h"
#include "reports/listings/common/TradeNotes.h"

namespace {

// Prints the list from a per-company table. ImprimirInterno reads the parameters once, then for
// each company runs the balance module, has MontarDetalhe copy the module's instalments into a
// sorted memory table, and has ImprimirEmpresa walk that table. The totals close when the next row
// differs from the last, so they rely on the index MontarDetalhe sets. FOldCodigoEstab and
// FOldValorQuebra carry the last printed establishment and group between ImprimirEmpresa and
// ImprimirParcela. Text reaches the page through RepParam values, which must be set before the
// section that shows them is printed.
constexpr int kGrupo = 8, kParcela = 11, kTotal = 12, kBlocoPessoa = 13;
constexpr int kEsquerda = 30;

String Sublinhado(int n) { return String(static_cast<size_t>(n), '_'); }
String Valor(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

TTradeNoteList::TTradeNoteList(TnrwReport* rep) : TListing(rep) {}

// Inside a destructor the virtual call binds to this class's own ReleaseRun.
TTradeNoteList::~TTradeNoteList() { ReleaseRun(); }

// Keeps the panel consistent: the base date is open only for pendency 2, the detail mode only for
// grouping 1.
void TTradeNoteList::DoParamChange(TObject*, TnpqParamItem* item) {
  if (!item) return;
  TnpqPowerParam* p = Rep()->GetParams();
  if (SameText(item->Name(), "pTipoPendencia")) {
    p->EdEnabledField("pDataBaseNow", p->GetValues("pTipoPendencia") == "2");
  } else if (SameText(item->Name(), "pQuebra")) {
    p->EdEnabledField("pDetalharParcela", p->GetValues("pQuebra") == "1");
    // Cleared on a change to either grouping. LerParametros lets the detail mode force grouping 1,
    // so a leftover "1" would override a choice of grouping by day.
    p->SetValues("pDetalharParcela", "0");
  }
}

void TTradeNoteList::ReleaseRun() {
  curFilial.reset();
  curPessoa.reset();
  cdsDetalhe.reset();
  // Borrowed from ADM, which holds the component, so the pointer is dropped before the module is
  // destroyed.
  cdsAux = nullptr;
  Nutilform::DestruirDMDefinitivo(ADM);
}

void TTradeNoteList::LerParametros() {
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  // Equal dates pass, so a period of one day is accepted. An unreadable date has become 0 by now,
  // and with a real start date an unreadable end date throws here.
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  FQuebra = StrToIntDef(Trim(RepParam("pQuebra")), 0);
  FOrdem = StrToIntDef(Trim(RepParam("pOrdem")), 0);
  FTipoMovimento = StrToIntDef(Trim(RepParam("pTipoMovimento")), 0);
  FDetalharParcela = RepParam("pDetalharParcela") == "1";
  FTipoPendencia = StrToIntDef(Trim(RepParam("pTipoPendencia")), 0);
  FDataBase = StrToDateDef(Trim(RepParam("pDataBaseNow")), TDateTime(0));
  // 0 is also the fallback for an empty or unreadable date, so both are refused, but only when the
  // base date will be used as a filter.
  if (FTipoPendencia == 2 && FDataBase == 0) throw Exception("Informe a data base.");
  // The module's rule: 2 the customers, any other value the suppliers, so the texts name whose notes they are.
  FDescrPessoa = listings::tradenotes::Clientes(FTipoMovimento) ? "Cliente" : "Fornecedor";
  // The city and telephone block is printed when the party changes under grouping 1, so the detail
  // mode overrides the grouping asked. Must come after FQuebra is read and before the index is
  // built from it.
  if (FDetalharParcela) FQuebra = 1;
  if (Rep()->ObjectNameExists("etiPessoa"))
    RepObjCaption("etiPessoa", FDetalharParcela ? String("Observação") : FDescrPessoa);
  // True for anything that does not read as one nonzero number: empty, "0" or a list of codes.
  // Only then are establishment headings and totals printed; with "1" they would just repeat the
  // period total.
  FMultiplaSelecaoFilial = StrToIntDef(Trim(RepParam("pCodigoEstab")), 0) == 0;
}

void TTradeNoteList::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  LerParametros();
  const int total = main->RecordCount();
  CreateHeader({9, 9}, false, 10);
  EndOfRun fim{*this};
  ADM = listings::tradenotes::CriarModulo("TnFisDPGerarSaldoPessoa");
  TnpqPowerParam* p = ADM->Params();
  // These parameters hold for the whole run and are set once; company and establishment are set
  // inside the loop. The base date is not passed to the module: ImprimirEmpresa applies it as a
  // filter.
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  p->Param("pCodigoPessoa")->SetValue(RepParam("pCodigoPessoa"));
  p->Param("pTipoMovimento")->SetValue(IntToStr(FTipoMovimento));
  for (const char* n : {"pListarSomenteParcelasPendente", "pTipoAgruparData", "pTotalizarEstab", "pListarSaldoAnterior",
                        "pListarProvisao", "pListarMovimento"})
    p->Param(n)->SetValue("0");
  for (const char* n : {"pDetalharParcela", "pRelacionarEstab", "pListarParcelaPorTipo",
                        "pListarAcrescimosDescontoParcela", "pListarSomentePagamentosNoPeriodo"})
    p->Param(n)->SetValue("1");
  p->Param("pTituloCredito")->SetAsString(RepParam("pTituloCredito"));

  const String pessoas = Trim(RepParam("pCodigoPessoa"));
  String sql = "select CODIGOPESSOA, NOMEPESSOA, DDDFONE, NUMEROFONE, SIGLAESTADO, CODIGOMUNIC from PESSOA";
  // With no party selected the whole register is loaded, and the "where" is left out with its
  // condition.
  if (!pessoas.empty())
    sql += " where " +
           Nutilinclusao::FilterInterval({"CODIGOPESSOA"}, pessoas, {Nutilinclusao::tiExato}, false, ftInteger);
  curPessoa.reset(Nutildb::ExecutarSQL(sql, Variant()));
  // FindKey searches on this index; MontarDetalhe and ImprimirParcela both look parties up by
  // code.
  curPessoa->SetIndexFieldNames("CODIGOPESSOA");
  if (FDetalharParcela) {
    FDMMunic = Nutildb::PrepararDM("TnGemDCMunicipio", "", false, true, "");
    TnClientDataSet* m = FDMMunic->DataSet();
    // The field order must match the key ImprimirParcela passes, state first and then municipality
    // code. The index is left alone when it is already the right one.
    if (!SameText(m->GetIndexFieldNames(), "SiglaEstado;CodigoMunic")) m->SetIndexFieldNames("SiglaEstado;CodigoMunic");
  }

  int feitos = 0;
  for (main->First(); !main->Eof();) {
    FCodigoEmpresa = main->FieldByName("CODIGOEMPRESA")->AsInteger();
    FCabecalho->Executar(FCodigoEmpresa);
    p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
    p->Param("pCodigoEstab")->SetValue(RepParam("pCodigoEstab"));
    ADM->Executar();
    // Looked up again after each Executar. The cast gives null for a missing component and for one
    // of another type, and both end in the exception below.
    cdsAux = dynamic_cast<TnClientDataSet*>(ADM->FindComponent("nClientDataSetParcela"));
    if (!cdsAux) throw Exception("Cursor nClientDataSetParcela não encontrado no módulo TnFisDPGerarSaldoPessoa");
    MontarDetalhe();
    const bool imprimiu = ImprimirEmpresa();
    // A true result ends the run after the current company.
    if (Rep()->CSLShowProgress(++feitos, total)) return;
    main->Next();
    // Breaks the page only between companies, and only after one that printed, so a company with
    // nothing open leaves no blank page behind it.
    if (!main->Eof() && imprimiu) RepEndOfPage(true);
  }
}

// Builds the company's table anew from the module's cursor, adding the party name as a field of
// its own so that the index can sort by it.
void TTradeNoteList::MontarDetalhe() {
  cdsDetalhe = std::make_unique<TnClientDataSetMem>();
  for (int i = 0; i < cdsAux->FieldDefs().Count(); ++i) cdsDetalhe->FieldDefs().Add(cdsAux->FieldDefs()[i]);
  cdsDetalhe->FieldDefs().Add("NomePessoa", ftString, 300);
  cdsDetalhe->CreateDataSet();
  TField* pessoa = cdsAux->FieldByName("CODIGOPESSOA");
  TField* nome = cdsDetalhe->FieldByName("NomePessoa");
  TField* nomeCadastro = curPessoa->FieldByName("NOMEPESSOA");
  for (cdsAux->First(); !cdsAux->Eof(); cdsAux->Next()) {
    cdsDetalhe->Append();
    cdsDetalhe->CopyFields(cdsAux);
    // A party that is not in curPessoa keeps its instalments in the list and is sorted under
    // "Desconhecido".
    nome->SetAsString(curPessoa->FindKey({pessoa->AsInteger()}) ? nomeCadastro->AsString() : String("Desconhecido"));
    cdsDetalhe->Post();
  }
  // Establishment comes first, then the group, so equal groups lie together. Grouping 1 with order
  // 0 gives CodigoEstab;NomePessoa;CodigoPessoa, where the code keeps two parties of the same name
  // apart; grouping 2 with order 1 gives CodigoEstab;Data;CodigoPessoa. Note and instalment number
  // close the key in each case.
  String ordem = "CodigoEstab;";
  if (FQuebra != 1) ordem += "Data;";
  ordem += FOrdem == 0 ? "NomePessoa;" : "";
  if (FQuebra == 1 || FOrdem != 0) ordem += "CodigoPessoa;";
  cdsDetalhe->SetIndexFieldNames(ordem + "NumeroDuplicata;NumeroParcela");
}

// Reads the current row, so the result depends on where the cursor stands: ImprimirEmpresa calls
// it before Next for the row being printed and after Next for the one that follows.
Variant TTradeNoteList::ValorQuebra() const {
  return FQuebra == 2 ? Variant(cdsDetalhe->FieldByName("DATA")->AsDateTime())
                      : Variant(cdsDetalhe->FieldByName("CODIGOPESSOA")->AsInteger());
}

// One section serves as establishment heading, ruled line and, with an empty text, blank spacer.
void TTradeNoteList::LinhaGrupo(const String& texto) {
  Rep()->LabelByName("etiQuebra")->SetLeft(kEsquerda);
  RepParam("RQuebra", texto);
  RepPrintSection(kGrupo);
}

// Uses the same value parameters as ImprimirParcela, so each of the two sets all four again before
// printing its section.
void TTradeNoteList::ImprimirTotal(const String& titulo, const TRecTotalParcela& t, bool linhaEmBranco) {
  Rep()->LabelByName("etiTotal")->SetLeft(kEsquerda);
  RepParam("RTotal", titulo);
  RepParam("RValorParcela", Valor(t.ValorParcela));
  RepParam("RValorPgto", Valor(t.ValorPgto));
  RepParam("RValorDesconto", Valor(t.ValorDesconto));
  RepParam("RSaldo", Valor(t.Saldo));
  RepPrintSection(kTotal);
  if (linhaEmBranco) LinhaGrupo("");
}

// Returns false when no row passes the filter, which tells ImprimirInterno that no page was used.
bool TTradeNoteList::ImprimirEmpresa() {
  String filtro = "Saldo > 0";
  // Strictly before: with a base date of 01/03/2026 an instalment due 10/02 stays, one due on
  // 01/03 itself goes.
  if (FTipoPendencia == 2) filtro += " and Data < " + Nutil::ValorParaFiltro(Variant(FDataBase), ftDate);
  cdsDetalhe->SetFilter(filtro);
  cdsDetalhe->SetFiltered(true);
  if (cdsDetalhe->IsEmpty()) return false;

  // Differs from the first row's establishment code, so the first pass opens an establishment.
  FOldCodigoEstab = -1;
  String sql = "select CODIGOESTAB, NOMEESTAB from ESTAB where CODIGOEMPRESA = " +
               Nutil::ValorParaSQL(Variant(FCodigoEmpresa), ftInteger);
  const String estabs = Trim(RepParam("pCodigoEstab"));
  // The "true" differs from the party query because this condition follows one already in the
  // where clause.
  if (!estabs.empty())
    sql += Nutilinclusao::FilterInterval({"CODIGOESTAB"}, estabs, {Nutilinclusao::tiExato}, true, ftInteger);
  curFilial.reset(Nutildb::ExecutarSQL(sql, Variant()));
  curFilial->SetIndexFieldNames("CODIGOESTAB");
  // Cleared per company, so the period total covers one company and not the whole run.
  FTotalFilial = FTotalQuebra = FTotalPeriodo = {};
  TField* estab = cdsDetalhe->FieldByName("CODIGOESTAB");
  TField* apelido = cdsDetalhe->FieldByName("APELIDOESTAB");
  TField* valor = cdsDetalhe->FieldByName("VALOR");
  TField* pago = cdsDetalhe->FieldByName("VALORPGTO");
  TField* desconto = cdsDetalhe->FieldByName("VALORDESCONTO");
  TField* saldo = cdsDetalhe->FieldByName("SALDO");
  TField* data = cdsDetalhe->FieldByName("DATA");
  String descricao;
  for (cdsDetalhe->First(); !cdsDetalhe->Eof();) {
    if (estab->AsInteger() != FOldCodigoEstab) {
      if (curFilial->FindKey({estab->AsInteger()}))
        descricao = FormatFloat("0000", estab->AsInteger()) + "  " + curFilial->FieldByName("NOMEESTAB")->AsString() +
                    " - " + apelido->AsString();
      if (FMultiplaSelecaoFilial) {
        LinhaGrupo("Filial: " + descricao);
        LinhaGrupo("");
      }
      FOldCodigoEstab = estab->AsInteger();
      FDescrFilial = "*** Total da Filial: " + descricao;
      // Forgets the last group, so a party with notes in two establishments is named again in the
      // second.
      FOldValorQuebra = Variant(-1);
    }
    ImprimirParcela(ValorQuebra());
    for (TRecTotalParcela* t : {&FTotalQuebra, &FTotalFilial, &FTotalPeriodo}) {
      t->ValorParcela += valor->AsFloat();
      t->ValorPgto += pago->AsFloat();
      t->ValorDesconto += desconto->AsFloat();
      t->Saldo += saldo->AsFloat();
    }
    // Taken before Next, because afterwards the date field belongs to the following row.
    const String grupo = FQuebra == 2 ? "Dia " + DateToStr(data->AsDateTime()) : FDescrPessoa;
    // The cursor moves on here, not in the loop header, so the tests below compare the following
    // row with the one just printed.
    cdsDetalhe->Next();
    const bool fim = cdsDetalhe->Eof();
    // Testing the end first avoids comparing a row that does not exist; the end counts as a change
    // of establishment and so closes the last group too.
    const bool outraFilial = fim || estab->AsInteger() != FOldCodigoEstab;
    if (outraFilial || !(ValorQuebra() == FOldValorQuebra)) {
      ImprimirTotal("*** Total do " + grupo, FTotalQuebra, false);
      LinhaGrupo(Sublinhado(240));
      FTotalQuebra = {};
    }
    // Comes after the group total, so the group closes inside its establishment.
    if (FMultiplaSelecaoFilial && outraFilial) {
      ImprimirTotal(FDescrFilial, FTotalFilial, true);
      FTotalFilial = {};
    }
  }
  ImprimirTotal("Total do Período de " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal), FTotalPeriodo, false);
  return true;
}

void TTradeNoteList::ImprimirParcela(const Variant& quebra) {
  const int pessoa = cdsDetalhe->FieldByName("CODIGOPESSOA")->AsInteger();
  // Grouping by day names the party on each line; grouping by party names it only on the first
  // line of its group.
  if (FQuebra == 2 || (FQuebra == 1 && !(quebra == FOldValorQuebra))) {
    const bool achou = curPessoa->FindKey({pessoa});
    RepParam("RPessoa", (FDetalharParcela ? FDescrPessoa + ": " : String()) + IntToStr(pessoa) + "  " +
                            (achou ? curPessoa->FieldByName("NOMEPESSOA")->AsString() : String("Desconhecido")));
    if (FDetalharParcela) {
      // Start empty, so a party without city or telephone does not show those of the party before.
      String cidade, telefone;
      if (achou) {
        const String uf = curPessoa->FieldByName("SIGLAESTADO")->AsString();
        TnClientDataSet* m = FDMMunic->DataSet();
        // The party's own municipality, looked up before its name is tested.
        if (!m->FindKey({uf, curPessoa->FieldByName("CODIGOMUNIC")->AsVariant()}))
          cidade = "Desconhecido - " + uf;
        else if (!m->FieldByName("NOMEMUNIC")->AsString().empty())
          cidade = "Cidade: " + m->FieldByName("NOMEMUNIC")->AsString() + " - " + uf;
        const String fone = curPessoa->FieldByName("NUMEROFONE")->AsString();
        if (!fone.empty())
          telefone = "Telefone: " + Nrwutilapp::FormatarDddFone(curPessoa->FieldByName("DDDFONE")->AsString(), fone);
      }
      RepParam("RCidade", cidade);
      RepParam("RTelefone", telefone);
      RepPrintSection(kBlocoPessoa);
      // The block above has already printed the name; from here the same parameter carries the
      // ruled observation line of the instalment.
      RepParam("RPessoa", Sublinhado(80));
    }
    // ImprimirEmpresa compares the next row with this value to decide whether the group ends.
    FOldValorQuebra = quebra;
  } else {
    RepParam("RPessoa", FDetalharParcela ? Sublinhado(80) : String());
  }
  const String serie = cdsDetalhe->FieldByName("SERIEDUPLICATA")->AsString();
  RepParam("RDataVcto", DateToStr(cdsDetalhe->FieldByName("DATA")->AsDateTime()));
  RepParam("RTituloCredito", cdsDetalhe->FieldByName("INDTITULO")->AsString());
  // Number, series if present, then instalment: "501/A-1", or "601-1" without a series.
  RepParam("RDocumento", Trim(cdsDetalhe->FieldByName("NUMERODUPLICATA")->AsString()) +
                             (serie.empty() ? String() : "/" + serie) + "-" +
                             cdsDetalhe->FieldByName("NUMEROPARCELA")->AsString());
  RepParam("RValorParcela", Valor(cdsDetalhe->FieldByName("VALOR")->AsFloat()));
  RepParam("RValorPgto", Valor(cdsDetalhe->FieldByName("VALORPGTO")->AsFloat()));
  RepParam("RValorDesconto", Valor(cdsDetalhe->FieldByName("VALORDESCONTO")->AsFloat()));
  RepParam("RSaldo", Valor(cdsDetalhe->FieldByName("SALDO")->AsFloat()));
  RepPrintSection(kParcela);
}

FISREP_REPORT_CLASS(TTradeNoteList)
