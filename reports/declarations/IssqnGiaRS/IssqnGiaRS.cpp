// The RS GIA-ISSQN. The withheld amounts are a document's: they are added once per document, however many ISSQN
// lines it has; the payroll totals add the module's values as they are (1234.56 stays 1234.56). A month that is
// not a date is refused before anything is printed.
#include "reports/declarations/IssqnGiaRS/IssqnGiaRS.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Handles.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/Nutilissqn_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Prints one form per establishment row of the main data set for a single month. ImprimirInterno
// reads the month and the order, then for each row prints the opening and the registration kind,
// fills R1 to R5 from one SQL sum and R6 and R7 from two payroll modules, and prints the values
// section last. Both modules go through Apurar, which lends them the same work table and adds up
// what they leave in it. The current company and establishment are members, so they must be set
// before any of these steps.
constexpr int kAbertura = 8, kInscricao = 9, kValores = 10;
constexpr int kISSQN = 2;

String Valor(double v) { return FormatFloat("#,##0.00", v); }

}  // namespace

TIssqnGiaRS::TIssqnGiaRS(TnrwReport* rep) : TnrwBaseDll(rep) {}

TIssqnGiaRS::~TIssqnGiaRS() = default;

// The month is read before the parameter is overwritten with its mm/yyyy text, and later steps use
// FData, not the parameter.
void TIssqnGiaRS::LerParametros() {
  FData = declaracao::LerCompetencia(this, "pMesAno");
  FOrdenacao = declaracao::LerInteiro(this, "pOrdenacao");
  RepParam("pMesAno", FormatDateTime("mm/yyyy", FData));
}

void TIssqnGiaRS::ImprimirInterno() {
  LerParametros();
  TnClientDataSet* main = DataSet();
  // Order 1 sorts by registration kind; any other value sorts by company name.
  main->SetIndexFieldNames(FOrdenacao == 1 ? "TIPOINSCR" : "NOMEEMPRESA");
  if (main->IsEmpty()) return;
  TField* fldEstab = main->FieldByName("CODIGOESTAB");
  TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  // Kept as an index so that ImprimirTipoInscricao can read the current row's field without
  // looking it up by name for every establishment.
  ixTipoInscrContador = main->FieldByName("TIPOINSCR")->Index();
  // Frees the work table on every way out, including an exception from a module.
  struct Limpeza {
    TIssqnGiaRS* Self;
    ~Limpeza() { Self->FcdsTotalFunc.reset(); }
  } limpeza{this};
  CriarTotalFunc();
  FDMFunc = nullptr;
  const int total = main->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEstab = fldEstab->AsInteger();
    FCodigoEmpresa = fldEmpresa->AsInteger();
    RepPrintSection(kAbertura);
    ImprimirTipoInscricao();
    ImprimirValoresISSQN();
    ImprimirFuncionarios();
    // Printed after the three calls above because R1 to R7 must already hold this establishment's
    // amounts.
    RepPrintSection(kValores);
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

// Builds the table once per run; Apurar empties it between uses instead of creating it again.
void TIssqnGiaRS::CriarTotalFunc() {
  if (FcdsTotalFunc) return;
  FcdsTotalFunc = std::make_unique<TnClientDataSet>();
  TFieldDefs& d = FcdsTotalFunc->FieldDefs();
  d.Add("CodigoEmpresa", ftInteger);
  d.Add("CodigoEstab", ftInteger);
  // A float, in line with the pCodigoOperacaoFis parameter, which Apurar also passes as a float.
  d.Add("CodigoOperacaoFis", ftFloat);
  d.Add("DataTotal", ftDate);
  d.Add("Seq", ftInteger);
  d.Add("ValorTotal", ftFloat);
  d.Add("ValorTexto", ftString, 25);
  FcdsTotalFunc->CreateDataSet();
}

void TIssqnGiaRS::ImprimirTipoInscricao() {
  // Kind 2 is CNPJ; any other value prints as CPF.
  RepParam("pTipoContIncrFederal", DataSet()->Fields(ixTipoInscrContador)->AsInteger() == 2 ? "CNPJ" : "CPF");
  RepPrintSection(kInscricao);
}

// Sums the month in the database. An aggregate without grouping returns one row even when no
// document matches, and coalesce turns its NULL sums into 0, so an establishment without exits
// prints 0 in R1 to R5.
void TIssqnGiaRS::ImprimirValoresISSQN() {
  const String sql =
      "select coalesce(sum(S.VALORCONTABIL), 0) as VALORCONTABIL, coalesce(sum(S.BASEIMPOSTO), 0) as "
      "VALORBASECALCULO, coalesce(sum(S.VALORIMPOSTO), 0) as VALORIMPOSTO, "
      "coalesce(sum(S.BASECALCULOISSQN), 0) as VALORBASECALCULORETIDO, coalesce(sum(S.VALORISSQN), 0) "
      "as VALORIMPOSTORETIDO from " +
      declaracao::SaidasISSQN(IntToStr(kISSQN),
                              "L.CODIGOEMPRESA = :pEmpresa and L.CODIGOESTAB = :pEstab and "
                              "L.DATALCTOFIS between :pInicio and :pFim") +
      " S";
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      sql, VarArrayOf({FCodigoEmpresa, FCodigoEstab, StartOfTheMonth(FData), DateOf(EndOfTheMonth(FData))})));
  // The map finds the columns by name, so the aliases in the SQL have to match its fields. It is
  // used only while ds is alive.
  const gia_rs::TMapISSQN* m = ds->MapearClasse<gia_rs::TMapISSQN>();
  auto num = [](TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); };
  RepParam("R1", Valor(num(m->ValorContabil)));
  RepParam("R2", Valor(num(m->ValorBaseCalculo)));
  RepParam("R3", Valor(num(m->ValorImposto)));
  RepParam("R4", Valor(num(m->ValorBaseCalculoRetido)));
  RepParam("R5", Valor(num(m->ValorImpostoRetido)));
}

void TIssqnGiaRS::ImprimirFuncionarios() {
  // The head count uses the same format as the amounts, so it too is printed with two decimals.
  RepParam("R6", Valor(ApurarNumeroFuncionarios()));
  RepParam("R7", Valor(ApurarTotalFolha()));
}

double TIssqnGiaRS::ApurarNumeroFuncionarios() { return Apurar("TnFisDPApurarNumeroFuncionario", true); }

double TIssqnGiaRS::ApurarTotalFolha() { return Apurar("TnFisDPApurarSalarioFuncionario", false); }

// Runs one payroll module for the current establishment and month and returns the sum of
// VALORTOTAL over the rows in the work table. The flag chooses which rule goes to the module: head
// count or payroll total.
double TIssqnGiaRS::Apurar(const char* classe, bool quantidade) {
  // The table is shared by both calls and all establishments; rows left from an earlier call would
  // be added to this sum.
  Xorbfuncoes_u::EmptyDataSetCDS(FcdsTotalFunc.get());
  TnUtilISSQN* issqn = Nutilissqn_u::ControleISSQN();
  // The helper works on the company and establishment set in it, so both are set before the option
  // date and the rules are asked for.
  issqn->SetCodigoEmpresa(FCodigoEmpresa);
  issqn->SetCodigoEstab(FCodigoEstab);
  // The option is looked up at the last day of the month, and its date then selects the rule.
  const TDateTime dataOpcao = issqn->ProcurarDataOpcao(DateOf(EndOfTheMonth(FData)));
  TComponent* criado = Nutilform::CriarDM(classe, nullptr, "");
  FDMFunc = dynamic_cast<TnDMPowerParam*>(criado);
  if (!FDMFunc) return 0;
  // The module was created by class name and is destroyed by the same name, even if Executar
  // throws. The pointer is cleared first so that it does not outlive the module.
  struct Liberar {
    TIssqnGiaRS* Self;
    const char* Classe;
    ~Liberar() {
      Self->FDMFunc = nullptr;
      Nutilform::DestruirDM(Classe, "");
    }
  } liberar{this, classe};
  TnpqPowerParam* p = FDMFunc->Params();
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
  p->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
  p->Param("pDataInicial")->SetAsDate(StartOfTheMonth(FData));
  p->Param("pDataFinal")->SetAsDate(DateOf(EndOfTheMonth(FData)));
  p->Param("pRegra")->SetValue(quantidade ? issqn->GetRegraQtdeFunc(dataOpcao)
                                          : issqn->GetRegraTotalFolhaFunc(dataOpcao));
  p->Param("pCodigoOperacaoFis")->SetAsFloat(1);
  // The module receives the table as an integer handle, not as a pointer, so the table has to stay
  // alive until Executar returns.
  p->Param("pCdsTotalRef")->SetAsInteger(Handles::Register(FcdsTotalFunc.get()));
  FDMFunc->Executar();
  double soma = 0;
  TField* valor = FcdsTotalFunc->FieldByName("VALORTOTAL");
  // Null amounts count as 0, and an empty table gives 0.
  for (FcdsTotalFunc->First(); !FcdsTotalFunc->Eof(); FcdsTotalFunc->Next())
    soma += valor->IsNull() ? 0.0 : valor->AsFloat();
  return soma;
}

FISREP_REPORT_CLASS(TIssqnGiaRS)
