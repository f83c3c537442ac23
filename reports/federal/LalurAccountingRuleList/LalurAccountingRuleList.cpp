// The LALUR accounting rule list. One query per company; the ficha group comes from the operation's
// classification ("F04A ...": its digits after the first character, up to the first blank).
#include "reports/federal/LalurAccountingRuleList/LalurAccountingRuleList.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nutillalur_u.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// kEspacoFicha is never printed; ImprimirFicha only passes it to CanPrintSection to ask whether a
// heading still fits on the page.
constexpr int kCabecalhoEmpresa = 8, kFicha = 9, kLinha = 10, kSeparador = 11, kEspacoFicha = 12;

}  // namespace

TLalurAccountingRuleList::~TLalurAccountingRuleList() = default;

// Takes the rule's TIPO. The caller turns a null TIPO into 0, so an operation without a rule gets
// a blank caption.
String TLalurAccountingRuleList::TituloColuna(int tipo) {
  switch (tipo) {
    case 1: return "Total";
    case 2: return "Parcela não Dedutível";
    case 3: return "Atividades em Geral";
    case 4: return "Atividade Rural";
    case 5: return "Valor";
    default: return "";
  }
}

// Takes the number read from the operation's classification. For a number not listed here
// ImprimirFicha still prints the heading section, with R1 blank.
String TLalurAccountingRuleList::TituloFicha(int ficha) {
  switch (ficha) {
    case 4: return "Ficha 04A - CUSTO DOS BENS E SERVIÇOS VENDIDOS";
    case 5: return "Ficha 05A - DESPESAS OPERACIONAIS";
    case 6: return "Ficha 06A - DEMONSTRAÇÃO DO RESULTADO";
    case 9: return "Ficha 09A - DEMONSTRAÇÃO DO LUCRO REAL";
    case 11: return "Ficha 11 - CÁLCULO DO IMPOSTO DE RENDA MENSAL POR ESTIMATIVA";
    case 12: return "Ficha 12A - CÁLCULO DO IMPOSTO DE RENDA SOBRE O LUCRO REAL";
    case 16: return "Ficha 16 - CÁLCULO DA CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO MENSAL POR ESTIMATIVA";
    case 17: return "Ficha 17 - CÁLCULO DA CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO";
    default: return "";
  }
}

// The panel's value-column choices follow the ficha; the whole range (ficha 1) takes no column.
void TLalurAccountingRuleList::DoParamChange(TObject* /*Sender*/, TnpqParamItem* item) {
  if (!item || !SameText(item->Name(), "pFicha")) return;
  TnpqPowerParam* params = Rep()->GetParams();
  const String ficha = Trim(item->GetAsString());
  if (TnpqParamItem* tipo = params->EdFindFieldControl("pTipo")) {
    // The single choice "Valor" is the starting point and stays for fichas 11, 12 and 16 and for
    // an empty ficha; the branches below replace it where there are two columns to choose from.
    std::vector<ParamChoice> escolhas = {{"5", "Valor"}};
    if (ficha == "4" || ficha == "5")
      escolhas = {{"10", "Ambos"}, {"1", "Total"}, {"2", "Parcela não Dedutível"}};
    else if (ficha == "6" || ficha == "9" || ficha == "17")
      escolhas = {{"10", "Ambos"}, {"3", "Atividades em Geral"}, {"4", "Atividade Rural"}};
    tipo->SetChoices(std::move(escolhas));
  }
  // ImprimirInterno does not read pTipo for ficha 1. Both calls need the same condition, or the
  // panel would require a value in a disabled field.
  params->EdEnabledField("pTipo", ficha != "1");
  params->EdRequiredField("pTipo", ficha != "1");
}

// Bound to the report while ImprimirInterno runs. It prints the company header again after section
// 1 and sets FImpCabecalho, so a ficha heading that follows directly skips its separator.
// FCabecalho must exist whenever that section prints.
void TLalurAccountingRuleList::DoAfterSection(TObject* /*Sender*/, int Section) {
  if (Section != 1) return;
  FCabecalho->ImpressaoCabecalho();
  FImpCabecalho = true;
}

void TLalurAccountingRuleList::Limpar() {
  for (int n = 1; n <= 4; ++n) RepParam("R" + IntToStr(n), "");
}

// FImpCabecalho means that nothing has been printed since the header. The room is tested before
// the separator, because a page break sets the flag and makes the separator needless at the top of
// the new page.
void TLalurAccountingRuleList::ImprimirFicha(int ficha) {
  Limpar();
  RepParam("R1", TituloFicha(ficha));
  if (!Rep()->CanPrintSection(kEspacoFicha)) {
    RepEndOfPage(true);
    FImpCabecalho = true;
  }
  if (!FImpCabecalho) RepPrintSection(kSeparador);
  RepPrintSection(kFicha);
  FImpCabecalho = false;
}

void TLalurAccountingRuleList::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  main->First();
  if (main->Eof()) return;
  // An unreadable date becomes 01/01/2008, which is not below 2008 and so selects the 2009 form
  // version further down.
  const TDateTime ano = StrToDateDef(RepParam("pAnoCalendarioLA"), EncodeDate(2008, 1, 1));
  const int ficha = declaracao::LerInteiro(this, "pFicha");
  // 0 stands for no column choice. Both 0 and 10 ("Ambos") leave the query without a condition on
  // LR.TIPO, so for ficha 1 a value left in pTipo has no effect.
  const int tipo = ficha == 1 ? 0 : declaracao::LerInteiro(this, "pTipo");
  const bool ocultar = RepParam("pOcultar") == "1";
  const bool individual = declaracao::LerInteiro(this, "pImpressaoIndividual", 1) == 1;
  // Year and version are set together because the query matches both COMPETENCIA and
  // VERSAOVALIDADOR: 2007 reads the order of 01/01/2008, while 2026 reads that of 01/01/2009.
  if (YearOf(ano) < 2008) {
    FAnoCalendario = EncodeDate(2008, 1, 1);
    FVersaoValidador = "DIPJ2008v1.1";
  } else {
    FAnoCalendario = EncodeDate(2009, 1, 1);
    FVersaoValidador = "DIPJ2009v2.0";
  }
  Rep()->OnAfterSection.Bind(this, &TLalurAccountingRuleList::DoAfterSection);
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, individual, false, true,
                                                      VarArrayOf({kCabecalhoEmpresa, kCabecalhoEmpresa}), -1, 0, 0,
                                                      "", "", false);
  std::unique_ptr<TnClientDataSet> q;
  // The destructor does the cleanup, so it also runs when the loop breaks or an exception leaves
  // the method. The event is cleared only while it is still bound to this object, which keeps a
  // handler bound by another object.
  struct Limpeza {
    TLalurAccountingRuleList* Self;
    std::unique_ptr<TnClientDataSet>& Q;
    ~Limpeza() {
      Self->FCabecalho.reset();
      Q.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this, q};

  // Ficha 1 spans the operation codes 3000 to 3669; for another ficha the flag selects the first
  // (true) or last (false) code of its range. BETWEEN includes both ends.
  const int primeiro = ficha == 1 ? 3000 : Nutillalur_u::RetornaCodOpeFisConst(ficha, true);
  const int ultimo = ficha == 1 ? 3669 : Nutillalur_u::RetornaCodOpeFisConst(ficha, false);
  // The column condition sits in the order's inner join: with a left join of the rules, a column asked for still
  // lists only the operations that have a rule of that column.
  const String sql =
      "SELECT O.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS, O.CLASSIFOPERACAOFIS, ORD.ORDEM, LR.TIPO, "
      "LR.REGRAOPERACAOFIS FROM OPERACAOFIS O " +
      String(ocultar ? "INNER" : "LEFT") +
      " JOIN LALURREGRACTB LR ON LR.CODIGOOPERACAOFIS = O.CODIGOOPERACAOFIS AND LR.CODIGOEMPRESA = :pCodigoEmpresa "
      "INNER JOIN OPERACAOFISORDEM ORD ON ORD.CODIGOOPERACAOFIS = O.CODIGOOPERACAOFIS AND ORD.VERSAOVALIDADOR = "
      ":pValidador AND ORD.COMPETENCIA = :pAnoCalendario" +
      (tipo != 0 && tipo != 10 ? " AND LR.TIPO = " + IntToStr(tipo) : String()) +
      " WHERE O.CODIGOOPERACAOFIS BETWEEN " + IntToStr(primeiro) + " AND " + IntToStr(ultimo) +
      " ORDER BY ORD.ORDEM, LR.TIPO";

  const int total = main->RecordCount();
  String grupoAnterior;  // per company: a company's first ficha always gets its heading
  for (int feitas = 1; !main->Eof(); main->Next(), ++feitas) {
    if (Rep()->CSLShowProgress(feitas, total)) break;
    // The values carry no names: their order must follow that of the parameters in the SQL text,
    // company, form version, year.
    const Variant valores =
        VarArrayOf({main->FieldByName("CODIGOEMPRESA")->AsInteger(), FVersaoValidador, FAnoCalendario});
    // The SQL text is the same for the whole run, so the query is opened for the first company and
    // only refreshed with new values for the later ones.
    if (!q)
      q.reset(Nutildb::ExecutarSQL(sql, valores));
    else
      Nutildb::RefreshSQL(q.get(), valores);
    // Skipped before the header is prepared, so a company without operations to list leaves no
    // trace on paper, though it counts in the progress.
    if (q->IsEmpty()) continue;
    FCabecalho->Executar(main->FieldByName("CODIGOEMPRESA")->AsInteger());
    FImpCabecalho = true;
    grupoAnterior.clear();
    TField* classif = q->FieldByName("CLASSIFOPERACAOFIS");
    TField* descricao = q->FieldByName("DESCROPERACAOFIS");
    TField* fTipo = q->FieldByName("TIPO");
    TField* regra = q->FieldByName("REGRAOPERACAOFIS");
    TField* ordem = q->FieldByName("ORDEM");
    for (q->First(); !q->Eof(); q->Next()) {
      // For "F04A CUSTOS" the blank is at 4, so substr(1, 3) gives "04A" and the ficha is 4. A
      // blank at position 0 is excluded because branco - 1 would wrap around to a huge length.
      const String c = classif->AsString();
      const size_t branco = c.find(' ');
      const String grupo =
          Nutil::LimparStrToInteger(branco == String::npos || branco < 1 ? String() : c.substr(1, branco - 1), "0");
      // The rows come in the order of ORDEM, not by ficha, so a ficha whose operations are not
      // consecutive there gets its heading again.
      if (grupo != grupoAnterior) {
        ImprimirFicha(StrToIntDef(grupo, 0));
        grupoAnterior = grupo;
      }
      Limpar();
      String o = ordem->AsString();
      if (o.size() == 1) o = "0" + o;
      RepParam("R1", o);
      RepParam("R2", descricao->AsString());
      RepParam("R3", TituloColuna(fTipo->IsNull() ? 0 : fTipo->AsInteger()));
      RepParam("R4", regra->AsString());
      RepPrintSection(kLinha);
      // A line now stands below the header, so the next ficha heading has to print its separator.
      FImpCabecalho = false;
    }
  }
}

FISREP_REPORT_CLASS(TLalurAccountingRuleList)
