// The RS annexes XIV and XV listing. A party or annex total is set back to zero at every break, also when it is
// not printed (a total that is not positive prints no line), so that a negative one is never carried into the next
// party, annex, sub-period or establishment. Without page breaks between annexes, the title of Annex XV follows the
// Annex XIV total only when a line of Annex XV follows.
#include "reports/declarations/AnnexesXIVXVRS/AnnexesXIVXVRS.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/report/PaginaSemMovimento.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Section numbers of the report layout, which must change together with it. The column heading,
// line, total, spacer, empty-period page and Annex XV title are each printed by number.
constexpr int kCabecalho = 8, kLinha = 9, kTotal = 10, kEspaco = 11, kSemMovimento = 12, kTituloXV = 14;
// The comma and the point stand for the locale's thousands and decimal separators, so 1000 prints
// as 1.000,00 under Brazilian settings.
const char* const kMascara = "##,###,##0.00";

// Everything but 14 gets the Annex XV title, so callers pass the annex of a real line whenever the
// text matters.
String TituloDe(int anexo) { return anexo == 14 ? "Demonstrativo Anexo XIV" : "Demonstrativo Anexo XV"; }

}  // namespace

TAnnexesXIVXVRS::TAnnexesXIVXVRS(TnrwReport* rep) : TnrwBaseDll(rep) {}

TAnnexesXIVXVRS::~TAnnexesXIVXVRS() = default;

// Hangs the heading, with its annex, establishment and dates, on section 1. It shows the
// parameters as they stand at that moment, so they must be set before a page opens.
void TAnnexesXIVXVRS::DoAfterSection(TObject*, int Section) {
  if (Section == 1) RepPrintSection(kCabecalho);
}

void TAnnexesXIVXVRS::CarregarAnexos() {
  // The values follow the order in which the placeholders appear in the SQL. The dates span the
  // whole requested range, not one sub-period.
  const Variant valores = VarArrayOf(
      {fld_CodigoEmpresa->AsInteger(), fld_CodigoEstab->AsInteger(), DateOf(FDataInicial), DateOf(FDataFinal)});
  if (!curAnexos) {
    // One row per annex amount: an entry with 50 in Annex XIV and 40 in Annex XV comes back twice,
    // repeating its VALORCONTABIL, which is printed but not totalled. The inner joins drop an
    // amount whose entry or party does not exist.
    curAnexos.reset(Nutildb::ExecutarSQL(
        "select L.DATALCTOCREDDEB, L.VALORDEBITOCREDITO, L.TIPOANEXO, LE.NUMERONF, LE.VALORCONTABIL, "
        "LE.CODIGOPESSOA, P.NOMEPESSOA, P.INSCRFEDERAL, P.INSCRESTAD, P.SIGLAESTADO from LCTOFISENTANEXORS L join "
        "LCTOFISENT LE on L.CODIGOEMPRESA = LE.CODIGOEMPRESA and L.CHAVELCTOFISENT = LE.CHAVELCTOFISENT join PESSOA P "
        "on P.CODIGOPESSOA = LE.CODIGOPESSOA where L.CODIGOEMPRESA = :pCodigoEmopresa and L.CODIGOESTAB = "
        ":pCodigoEstab and L.DATALCTOCREDDEB between :pDataInicial and :pDataFinal "
        "order by L.DATALCTOCREDDEB, LE.NUMERONF, L.SEQ",
        valores));
  } else {
    Nutildb::RefreshSQL(curAnexos.get(), valores);
  }
}

// Needs both data sets open, so it runs after CarregarAnexos and once cdsPeriodo has been
// generated.
void TAnnexesXIVXVRS::SetarFields() {
  fld_Data = curAnexos->FieldByName("DATALCTOCREDDEB");
  fld_NotaFiscal = curAnexos->FieldByName("NUMERONF");
  fld_Nome = curAnexos->FieldByName("NOMEPESSOA");
  fld_Cnpj = curAnexos->FieldByName("INSCRFEDERAL");
  fld_InscEstadual = curAnexos->FieldByName("INSCRESTAD");
  fld_SiglaEstado = curAnexos->FieldByName("SIGLAESTADO");
  fld_ValorContabil = curAnexos->FieldByName("VALORCONTABIL");
  fld_DifAliquota = curAnexos->FieldByName("VALORDEBITOCREDITO");
  fld_TipoAnexo = curAnexos->FieldByName("TIPOANEXO");
  fld_CodigoPessoa = curAnexos->FieldByName("CODIGOPESSOA");
  fld_DataPeriodoInicial = cdsPeriodo->FieldByName("DataInicial");
  fld_DataPeriodoFinal = cdsPeriodo->FieldByName("DataFinal");
}

void TAnnexesXIVXVRS::AtualizarTextosCabecalho() {
  TnClientDataSet* main = DataSet();
  TnpqPowerParam* p = Rep()->GetParams();
  const String cnpj = main->FieldByName("Inscrfederal")->AsString();
  const String ie = main->FieldByName("Inscrestad")->AsString();
  if (!Trim(cnpj).empty()) p->SetValues("pInscrFed", "CNPJ: " + cnpj);
  p->SetValues("pInscrEstad", Trim(ie).empty() ? String() : "Inscrição Estadual: " + ie);
  p->SetValues("pDataPeriodoIni", DateToStr(fld_DataPeriodoInicial->AsDateTime()));
  p->SetValues("pDataPeriodoFim", DateToStr(fld_DataPeriodoFinal->AsDateTime()));
}

// The argument counts only when both annexes are listed; a report limited to 14 or 15 keeps its
// fixed title. FAnexo is overwritten too, with a shorter text than the totals use, which is why
// ImprimirListagem sets it again after each line.
void TAnnexesXIVXVRS::SetTituloAnexo(int anexo) {
  TnpqPowerParam* p = Rep()->GetParams();
  if (FTipoAnexo == 14) {
    p->SetValues("pAnexo", "Demonstrativo Anexo XIV");
    FAnexo = "Anexo XIV";
  } else if (FTipoAnexo == 15) {
    p->SetValues("pAnexo", "Demonstrativo Anexo XV");
    FAnexo = "Anexo XV";
  } else {
    p->SetValues("pAnexo", TituloDe(anexo));
    FAnexo = "Anexos ";
  }
}

void TAnnexesXIVXVRS::LimparParametros() {
  TnpqPowerParam* p = Rep()->GetParams();
  for (const char* nome : {"pData", "pNotaFiscal", "pCNPJ", "pInscrEstadual", "pUF", "pValorContabil", "pDifAliq"})
    p->SetValues(nome, "");
}

void TAnnexesXIVXVRS::IniciarParametros() {
  TnpqPowerParam* p = Rep()->GetParams();
  p->SetValues("pData", DateToStr(fld_Data->AsDateTime()));
  p->SetValues("pNotaFiscal", fld_NotaFiscal->AsString());
  p->SetValues("pNome", fld_Nome->AsString());
  p->SetValues("pCNPJ", fld_Cnpj->AsString());
  p->SetValues("pInscrEstadual", fld_InscEstadual->AsString());
  p->SetValues("pUF", fld_SiglaEstado->AsString());
  p->SetValues("pValorContabil", FormatFloat(kMascara, fld_ValorContabil->AsFloat()));
  p->SetValues("pDifAliq", FormatFloat(kMascara, fld_DifAliquota->AsFloat()));
}

// Prints and clears one accumulator. total is the caller's own variable, so a party total of -20
// prints nothing and the next party still starts from zero.
void TAnnexesXIVXVRS::ImprimirTotais(const String& texto, double& total, bool deParte, bool seguinte) {
  TnpqPowerParam* p = Rep()->GetParams();
  if (total > 0) {
    p->SetValues("pTotalAliquota", FormatFloat(kMascara, total));
    p->SetValues("pTotal", "Total  " + texto);
    RepPrintSection(kTotal);
    if (deParte) {
      // The comparison needs the full title in FAnexo, as ImprimirListagem leaves it, not the
      // short text from SetTituloAnexo.
      RepPrintSection(kEspaco);
    } else if (FTipoQuebra == 0 && FAnexo == "Demonstrativo Anexo XIV" && seguinte) {
      RepPrintSection(kEspaco);
      // texto may be a reference to FAnexo itself, which this call overwrites, so the total has to
      // be printed before it. The heading parameter changes as well, so a page opened from here on
      // is headed Annex XV.
      SetTituloAnexo(15);
      RepPrintSection(kTituloXV);
    }
    p->SetValues("pTotalAliquota", "");
  }
  total = 0;
}

void TAnnexesXIVXVRS::ImprimirPeriodoSemMovimentacao() {
  PaginaSemMovimento::Opcoes o;
  o.Secao = kSemMovimento;
  PaginaSemMovimento::Imprimir(this, o);
}

// A control break over rows sorted by annex first. With orders 3 and no page breaks, XIV amounts
// of 100 for one party and 50 and 25 for another give party totals 100 and 75, then the annex
// total 175.
void TAnnexesXIVXVRS::ImprimirListagem() {
  int anexoAnterior = 0;
  // Keeps the name because the data set already stands on the next party's row when the total is
  // printed.
  String parteAnterior;
  double totalParte = 0;
  auto totalDaParte = [&] {
    if (FOrdem == 3) ImprimirTotais(parteAnterior, totalParte, true);
  };
  for (curAnexos->First(); !curAnexos->Eof(); curAnexos->Next()) {
    const int anexo = fld_TipoAnexo->AsInteger();
    const bool mudou = anexo != anexoAnterior && anexoAnterior != 0;
    // Both totals and the page end come before SetTituloAnexo, so they still belong to the annex
    // being closed.
    if (mudou && (FTipoQuebra == 1 || FTipoQuebra == 2)) {
      if (FTipoQuebra == 1) FAnexo = TituloDe(anexoAnterior);
      totalDaParte();
      ImprimirTotais(FAnexo, FTotalALiquota, false);
      RepEndOfPage(true);
    }
    // FParteAnterior survives from the previous sub-period, so the first line may enter here;
    // totalParte is then zero and nothing prints.
    if (FOrdem == 3 && fld_CodigoPessoa->AsInteger() != FParteAnterior && FParteAnterior != 0)
      ImprimirTotais(parteAnterior, totalParte, true);
    // With page breaks the annex's total is out already: a spacer here would open the next annex's page under
    // the previous annex's heading.
    if (mudou && FTipoQuebra == 0 && !Rep()->CSLContinuo()) {
      FAnexo = TituloDe(anexoAnterior);
      // Closes a party that ends one annex and also begins the next, which the party comparison
      // above does not notice.
      totalDaParte();
      ImprimirTotais(FAnexo, FTotalALiquota, false, true);
      RepPrintSection(kEspaco);
    }
    SetTituloAnexo(anexo);
    LimparParametros();
    IniciarParametros();
    RepPrintSection(kLinha);
    const double valor = fld_DifAliquota->AsFloat();
    FTotalALiquota += valor;
    totalParte += valor;
    anexoAnterior = anexo;
    FParteAnterior = fld_CodigoPessoa->AsInteger();
    parteAnterior = fld_Nome->AsString();
    FAnexo = TituloDe(anexo);
  }
  // The loop closes a group only when a following row differs, so the last party and the last
  // annex are closed here, party first.
  totalDaParte();
  ImprimirTotais(FAnexo, FTotalALiquota, false);
  RepEndOfPage(true);
}

void TAnnexesXIVXVRS::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  curAnexos.reset();
  FTotalALiquota = 0;
  FParteAnterior = 0;
  Rep()->OnAfterSection.Bind(this, &TAnnexesXIVXVRS::DoAfterSection);
  // Runs on every way out, including the refused dates and a stop from the progress call. The
  // handler is cleared only while it still belongs to this object.
  struct Limpeza {
    TAnnexesXIVXVRS* Self;
    ~Limpeza() {
      Self->curAnexos.reset();
      Self->cdsPeriodo.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};
  FDataInicial = declaracao::LerData(this, "pDataInicial");
  FDataFinal = declaracao::LerData(this, "pDataFinal");
  FTotalizacao = declaracao::LerInteiro(this, "pTotalizacao", 3);
  FTipoAnexo = declaracao::LerInteiro(this, "pTipoAnexo");
  FOrdem = declaracao::LerInteiro(this, "pOrdem");
  FTipoQuebra = declaracao::LerInteiro(this, "pQuebrarPag");
  if (!Xorbfuncoes_u::ValidarDataPeriodo(FDataInicial, FDataFinal, FTotalizacao))
    throw Exception("Data Inicial ou Final inválida para esta Totalização!");
  cdsPeriodo.reset(Xorbfuncoes_u::GerarDataPeriodo(FDataInicial, FDataFinal, FTotalizacao));
  cdsPeriodo->SetIndexFieldNames("Seq");
  // Appended to the date filter of each sub-period; a value other than 14 or 15 lists both
  // annexes.
  FFiltroAnexo = FTipoAnexo == 14   ? "and TIPOANEXO = 14 "
                 : FTipoAnexo == 15 ? "and TIPOANEXO = 15 "
                                    : "and TIPOANEXO in (14, 15)";
  SetTituloAnexo(0);
  fld_CodigoEmpresa = main->FieldByName("CODIGOEMPRESA");
  fld_CodigoEstab = main->FieldByName("CODIGOESTAB");
  // Progress steps: two establishments over three sub-periods make 6.
  const int total = main->RecordCount() * cdsPeriodo->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    CarregarAnexos();
    SetarFields();
    for (cdsPeriodo->First(); !cdsPeriodo->Eof(); cdsPeriodo->Next()) {
      AtualizarTextosCabecalho();
      // Narrows the rows loaded for the whole range to this sub-period, without another query.
      curAnexos->SetFilter(" DATALCTOCREDDEB  >= " + Nutil::ValorParaFiltro(fld_DataPeriodoInicial->AsVariant(), ftDate) +
                           " and DATALCTOCREDDEB  <= " +
                           Nutil::ValorParaFiltro(fld_DataPeriodoFinal->AsVariant(), ftDate) + " " + FFiltroAnexo);
      curAnexos->SetFiltered(true);
      // Each order begins with TIPOANEXO, since the breaks in ImprimirListagem need each annex's
      // rows together.
      if (FOrdem == 1)
        curAnexos->SetIndexFieldNames("TIPOANEXO;DATALCTOCREDDEB;NUMERONF");
      else if (FOrdem == 2)
        curAnexos->SetIndexFieldNames("TIPOANEXO;NUMERONF;DATALCTOCREDDEB");
      else if (FOrdem == 3)
        curAnexos->SetIndexFieldNames("TIPOANEXO;NOMEPESSOA;DATALCTOCREDDEB");
      curAnexos->First();
      if (curAnexos->Eof())
        ImprimirPeriodoSemMovimentacao();
      else
        ImprimirListagem();
      curAnexos->SetFiltered(false);
      if (Rep()->CSLShowProgress(++feitos, total)) return;
    }
  }
}

FISREP_REPORT_CLASS(TAnnexesXIVXVRS)
