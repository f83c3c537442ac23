// The PRODEPE statement under SEF II. "pSubApuracao" is a list of sub-assessment codes (";" or "," between them):
// a line is printed when its code is one of them, compared whole ("2" does not select "12"); a list whose first
// code is "1" also prints the non-incentivised lines ("12" first does not). The SEF II option is checked for every establishment before its
// months print.
#include "reports/declarations/ProdepSef2Statement/ProdepSef2Statement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/fiscal/Nutilicmspe_u.h"
#include "host/modules/DMPowerParam.h"

namespace {

// The pattern prints zero as a figure with two decimals, so a value that must not show has to be
// set to an empty text instead of being formatted.
String Valor(double v) { return FormatFloat("#,##0.00", v); }
// A missing field and a null value both count as 0, which lets the sums below run over columns
// that a line leaves empty.
double Num(TField* f) { return f == nullptr || f->IsNull() ? 0.0 : f->AsFloat(); }

// ImprimirMovimentacao clears these before each line. An entry line fills the entry values and an
// output line the output values, so without the clearing the previous line's figures would stay in
// the other columns.
const char* const kBrancos[] = {"pNumeroNF",
                                "pData",
                                "pPercentual",
                                "pCFOP",
                                "pEntradasInc",
                                "pEntradasNaoInc",
                                "pCredPresEnt",
                                "pSaidasNaoInc",
                                "pSaidasInc",
                                "pCredPresSai",
                                "pTotalEntIncentivados",
                                "pTotalEntNaoIncentivados",
                                "pTotalSaiNaoIncentivados",
                                "pTotalSaiIncentivados",
                                "pTotalSaldoDevedorICMS",
                                "pTotalCreditoPresumidoEnt",
                                "pTotalCreditoPresumidoSai",
                                "pTotalIncentivadoProdep",
                                "pTotalSaldoICMS",
                                "pEntradasIncAliqICMS",
                                "pEntradasNaoIncAliqICMS",
                                "pSaidasIncAliqICMS",
                                "pSaidasNaoIncAliqICMS",
                                "pEntradasIncICMS",
                                "pEntradasNaoIncICMS",
                                "pSaidasIncICMS",
                                "pSaidasNaoIncICMS"};

// ImprimirTotal clears these after each closing section. The values used solely by types other
// than 4 are mostly absent from the list, but that branch sets every one of its values again
// before printing.
const char* const kBrancosTotalizacao[] = {
    "pTotalEntIncentivados",     "pTotalEntNaoIncentivados",  "pTotalEntIncentivadosICMS",
    "pTotalEntNaoIncentivadosICMS", "pTotalSaiNaoIncentivados", "pTotalSaiIncentivadosICMS",
    "pTotalSaiNaoIncentivadosICMS", "pTotalSaiIncentivados",  "pTotalSaldoDevedorICMS",
    "pTotalCreditoPresumidoEnt", "pTotalCreditoPresumidoSai", "pTotalIncentivadoProdep",
    "pTotalIcmsPagar",           "pTotalICMSAntesProd",       "pTotalEntradaCreditoIncent"};

// The closing values of type 4 and of the other types: the layout shows one set (a label per value, named
// "<value>_<section>").
const char* const kValoresTipo4[] = {"pTotalEntIncentivadosICMS", "pTotalEntNaoIncentivadosICMS",
                                     "pTotalEntradaCreditoIncent", "pTotalSaiNaoIncentivadosICMS",
                                     "pTotalSaiIncentivadosICMS",  "pTotalSaldoDevedorICMS",
                                     "pTotalCreditoPresumidoEnt",  "pTotalCreditoPresumidoSai",
                                     "pTotalIncentivadoProdep",    "pTotalICMSAntesProd",
                                     "pTotalIcmsPagar"};
// pTotalSaldoDevedorICMS stands in both lists, which is why IniciarParams shows it again at the
// end. The names must match, letter for letter, the layout labels and the parameters set in
// ImprimirTotal.
const char* const kValoresOutros[] = {"pTotalSaiIncentivadosForaNordeste", "pTotalSaldoDevedorICMS",
                                      "pTotalCredPresumidoForaNordeste", "pTotalSaldoDevedorAntesProdep",
                                      "pTotalCreditoPresumidoProdep",   "pTotalIncentivoProdep",
                                      "pTotalSaldoICMSPAgar"};

}  // namespace

TProdepSef2Statement::TProdepSef2Statement(TnrwReport* rep) : TnrwBaseDll(rep) {}

// The destructor is defined here because the header just declares TnDMPowerParam, and the
// unique_ptr needs the complete type to delete it.
TProdepSef2Statement::~TProdepSef2Statement() = default;

// This must run before anything else in a run. It keeps the chosen codes in FCodigosSubApuracao,
// since ImprimirTotal later writes the code being closed into the same "pSubApuracao" parameter.
void TProdepSef2Statement::IniciarParams() {
  TnClientDataSet* main = DataSet();
  // These are field objects and not values: they read the main dataset's current row each time
  // they are asked, so they follow the establishment being printed.
  afld_CodigoEmpresa = main->FieldByName("CODIGOEMPRESA");
  afld_CodigoEstab = main->FieldByName("CODIGOESTAB");
  afld_TipoInscr = main->FieldByName("TipoInscr");
  afld_InscrFederal = main->FieldByName("InscrFederal");
  afld_InscrEstadual = main->FieldByName("INSCRESTAD");
  FDataInicial = declaracao::LerData(this, "pDataInicial");
  FDataFinal = declaracao::LerData(this, "pDataFinal");
  FMovimento = Trim(RepParam("pMovimento"));
  FTipoSubApuracao = Trim(RepParam("pSubApuracao"));
  // Clearing first keeps the codes of an earlier run on the same object out of this one.
  FCodigosSubApuracao.clear();
  // Commas become semicolons, then pieces are trimmed and blanks dropped: "1; 2,12" gives 1, 2 and
  // 12. Because blanks are dropped before the first code is looked at, ";1" still counts "1" as
  // the first.
  for (const String& c : Nutil::StrToStrArray(StringReplace(FTipoSubApuracao, ",", ";", rfReplaceAll), ";"))
    if (!Trim(c).empty()) FCodigosSubApuracao.push_back(Trim(c));
  FNaoIncentivado = !FCodigosSubApuracao.empty() && FCodigosSubApuracao.front() == "1";
  FTipoIncentivo = Trim(RepParam("pTipoIncentivo"));
  // An empty or non-numeric type becomes 0, which is neither 1 nor 4 and therefore takes sections
  // 8 to 13 and the closing set of the other types.
  const bool tipo1 = StrToIntDef(FTipoIncentivo, 0) == 1;
  FBandaCabEntradas = tipo1 ? 14 : 8;
  FBandaDetEntradas = tipo1 ? 15 : 9;
  FBandaCabSaidas = tipo1 ? 16 : 10;
  FBandaDetSaidas = tipo1 ? 17 : 11;
  FBandaTotalizacao = tipo1 ? 18 : 12;
  FBandaTotal = tipo1 ? 19 : 13;
  // Section 12 carries both closing sets (the debit balance shared): the one of this run shows.
  if (!tipo1) {
    const bool tipo4 = StrToIntDef(FTipoIncentivo, 0) == 4;
    // The leading "p" is cut so that both label names can be built: "pTotalIcmsPagar" gives
    // "pTotalIcmsPagar_12" for the value and "etiTotalIcmsPagar_12" for its caption.
    auto mostrar = [this](const char* valor, bool visivel) {
      const String nome = String(valor).substr(1) + "_12";
      Rep()->LabelByName("p" + nome)->SetVisible(visivel);
      Rep()->LabelByName("eti" + nome)->SetVisible(visivel);
    };
    for (const char* v : kValoresTipo4) mostrar(v, tipo4);
    for (const char* v : kValoresOutros) mostrar(v, !tipo4);
    // For type 4 the second loop has just hidden this shared label, so it is shown again. The line
    // must stay after both loops.
    mostrar("pTotalSaldoDevedorICMS", true);
  }
}

// The key is cleared before its parts are set, and the type is asked for last because the answer
// depends on that key. The option is looked up at the end date of the whole period, not month by
// month. A type of 1 raises the exception, which stops the report.
void TProdepSef2Statement::ValidarOpcao() {
  TnUtilICMSPE* pe = Nutilicmspe_u::ControleICMSPE();
  pe->LimparChave();
  pe->SetCodigoEmpresa(afld_CodigoEmpresa->AsInteger());
  pe->SetCodigoEstab(afld_CodigoEstab->AsInteger());
  pe->SetDataOpcao(FDataFinal);
  if (pe->GetTipoApuracao() == 1)
    throw Exception("Opção ICMS/PE SEFII não cadastrada. Efetuar a mesma antes de continuar!");
}

// A blank code returns false even if the list is full; ImprimirMovimentacao admits blank lines
// through FNaoIncentivado instead.
bool TProdepSef2Statement::VerificarOpcao(const String& codigo) const {
  const String c = Trim(codigo);
  if (c.empty()) return false;
  for (const String& s : FCodigosSubApuracao)
    if (s == c) return true;
  return false;
}

void TProdepSef2Statement::ImprimirInterno() {
  IniciarParams();
  // The destructor also runs when ValidarOpcao or a month throws, so no state of a failed run is
  // left behind. The raw pointers are cleared before the module and the totals dataset they refer
  // to are released.
  struct Limpeza {
    TProdepSef2Statement* Self;
    ~Limpeza() {
      Self->curDados = nullptr;
      Self->FMapLctos = Self->FMapTotSubApu = nullptr;
      Self->FDM.reset();
      Self->cdsTotalGerarSubApuracao.reset();
    }
  } limpeza{this};
  FTipoInscr = tiCPF;
  declaracao::PorLinhaEMes(
      this, FDataInicial, FDataFinal, [this] { ValidarOpcao(); },
      [this](TDateTime inicio, TDateTime fim) {
        // The month is kept in fields because ConfigurarCabecalho and ConfigurarDM take no
        // arguments, so both must be set before those calls. ConfigurarDM must also precede
        // ImprimirMovimentacao, which reads its cursor.
        FInicioMes = inicio;
        FFimMes = fim;
        ConfigurarCabecalho();
        ConfigurarDM();
        ImprimirMovimentacao();
      });
}

void TProdepSef2Statement::ConfigurarCabecalho() {
  declaracao::CabecalhoMes(this, FInicioMes, FFimMes, FTipoInscr);
}

void TProdepSef2Statement::ConfigurarDM() {
  // The module is created for the first month and reused for the others; each month sets its
  // parameters again before running it.
  if (!FDM) FDM.reset(TnDMPowerParam::Criar("TnFisDPGerarICMSPEProdepSEFII"));
  TnpqPowerParam* p = FDM->Params();
  p->Param("pDataInicial")->SetAsDate(FInicioMes);
  p->Param("pDataFinal")->SetAsDate(FFimMes);
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(afld_CodigoEmpresa->AsInteger()));
  p->Param("pCodigoEstab")->SetValue(IntToStr(afld_CodigoEstab->AsInteger()));
  p->Param("pTipoIncentivo")->SetValue(FTipoIncentivo);
  p->Param("pMovimento")->SetValue(FMovimento);
  FDM->Executar();
  curDados = FDM->ResultCursor("curSaldoMovimento");
  // The printing relies on this order. Entries (type 1) come before outputs, and lines of one
  // sub-assessment stand together within each movement; otherwise a code's total would be printed
  // in several pieces.
  curDados->SetIndexFieldNames("TipoMov;SUBAPURACAOBENEFICIO");
  // The cursor is fetched anew after each execution, so the mapping is taken again from it and not
  // kept from the month before.
  FMapLctos = curDados->MapearClasse<prodep_sef2::TMapLctos>();
}

// The totals dataset copies the cursor's columns, so one mapping type serves both and Totalizar
// can address the same column in each. A new dataset every month keeps one month's sums out of the
// next.
void TProdepSef2Statement::CriarTotalSubApuracao() {
  cdsTotalGerarSubApuracao = std::make_unique<TnClientDataSet>();
  for (int i = 0; i < curDados->FieldCount(); ++i) {
    TField* f = curDados->Fields(i);
    cdsTotalGerarSubApuracao->FieldDefs().Add(f->FieldName(), f->DataType(), f->Size());
  }
  cdsTotalGerarSubApuracao->CreateDataSet();
  // Totalizar's FindKey searches on this index. It also puts the blank code first, which
  // ImprimirTotal needs to carry the non-incentivised amounts into the first closing.
  cdsTotalGerarSubApuracao->SetIndexFieldNames("SUBAPURACAOBENEFICIO");
  FMapTotSubApu = cdsTotalGerarSubApuracao->MapearClasse<prodep_sef2::TMapLctos>();
}

// One pass over the sorted cursor prints the lines and feeds three sets of sums: the current
// sub-assessment, the current movement and the month's closing rows. The order of totals is fixed:
// a sub-assessment's comes after its last line, the movement's after that, and the closing at the
// end.
void TProdepSef2Statement::ImprimirMovimentacao() {
  IniciarTotalMovimento();
  IniciarTotalSubApuracao();
  CriarTotalSubApuracao();
  const prodep_sef2::TMapLctos* m = FMapLctos;
  bool cabEntradas = true, cabSaidas = true, algum = false;
  int movimento = 0;
  curDados->First();
  while (!curDados->Eof()) {
    // The code is copied as text because the mapped field will show the next row after Next.
    const String codigo = m->SUBAPURACAOBENEFICIO->AsString();
    if (!((Trim(codigo).empty() && FNaoIncentivado) || VerificarOpcao(codigo))) {
      curDados->Next();
      continue;
    }
    for (const char* v : kBrancos) RepParam(v, "");
    RepParam("pNumeroNF", m->NUMERONF->AsString());
    RepParam("pData", m->DATALCTOFIS->AsString());
    RepParam("pPercentual", Valor(Num(m->PERCENTUAL)));
    RepParam("pCFOP", m->CodigoCFOP->AsString());
    if (m->TipoMov->AsInteger() == 1) {
      if (cabEntradas) {
        RepPrintSection(FBandaCabEntradas);
        cabEntradas = false;
      }
      RepParam("pEntradasInc", Valor(Num(m->EntradasIncentivadas)));
      RepParam("pEntradasNaoInc", Valor(Num(m->EntradasNaoIncentivadas)));
      RepParam("pEntradasIncAliqICMS", Valor(Num(m->EntradasIncentivadasAliqICMS)));
      RepParam("pEntradasNaoIncAliqICMS", Valor(Num(m->EntradasNaoIncentivadasAliqICMS)));
      RepParam("pEntradasIncICMS", Valor(Num(m->EntradasIncentivadasICMS)));
      RepParam("pEntradasNaoIncICMS", Valor(Num(m->EntradasNaoIncentivadasICMS)));
      RepParam("pCredPresEnt", Valor(Num(m->CreditoPresumidosEntradas)));
      movimento = 1;
      // The entries header is listed three times as a measure of the room needed. If the test
      // fails, the page is marked as ended and the header is printed again, so the line does not
      // stand without its headings.
      if (!Rep()->CanPrintSectionList({FBandaCabEntradas, FBandaCabEntradas, FBandaCabEntradas})) {
        Rep()->SetCSLIsPageEnd(true);
        RepPrintSection(FBandaCabEntradas);
      }
      RepPrintSection(FBandaDetEntradas);
      // The three calls read the cursor's current row, so they must come before Next; their order
      // among themselves does not matter.
      Totalizar();
      TotalizarSubApuracao();
      TotalizarMovimento();
    } else {
      if (cabSaidas) {
        // The first output line closes the entries. Printing also zeroes FTotalMovimento, so the
        // outputs start from 0; with no entry line before, there is nothing to close.
        if (movimento == 1) ImprimirTotalMovimento();
        RepPrintSection(FBandaCabSaidas);
        cabSaidas = false;
      }
      RepParam("pSaidasInc", Valor(Num(m->SaidasIncentivadas)));
      RepParam("pSaidasNaoInc", Valor(Num(m->SaidasNaoIncentivadas)));
      RepParam("pSaidasIncAliqICMS", Valor(Num(m->SaidasIncentivadasAliqICMS)));
      RepParam("pSaidasNaoIncAliqICMS", Valor(Num(m->SaidasNaoIncentivadasAliqICMS)));
      RepParam("pSaidasIncICMS", Valor(Num(m->SaidasIncentivadasICMS)));
      RepParam("pSaidasNaoIncICMS", Valor(Num(m->SaidasNaoIncentivadasICMS)));
      RepParam("pCredPresSai", Valor(Num(m->CreditoPresumidoSaidas)));
      movimento = 2;
      // The entries header's number also serves this test.
      if (!Rep()->CanPrintSectionList({FBandaCabEntradas, FBandaCabEntradas})) {
        Rep()->SetCSLIsPageEnd(true);
        RepPrintSection(FBandaCabSaidas);
      }
      RepPrintSection(FBandaDetSaidas);
      TotalizarSubApuracao();
      Totalizar();
      TotalizarMovimento();
    }
    algum = true;
    // The code is kept for the title of the total, which is printed after the cursor has moved on.
    FSubApuracao = codigo;
    curDados->Next();
    // The end is tested first because there is no row to compare after it. The movement is
    // compared too: if code 2 ends the entries and also begins the outputs, each part gets its own
    // total. A following row that the filter will skip closes the total as well, since its code
    // differs.
    if (curDados->Eof() || m->SUBAPURACAOBENEFICIO->AsString() != FSubApuracao ||
        m->TipoMov->AsInteger() != movimento)
      ImprimirTotalSubApuracao();
  }
  // cabSaidas is false once an output line has printed, and the sums then hold outputs alone.
  if (!cabSaidas) ImprimirTotalMovimento();
  if (algum) ImprimirTotal();
}

// Entries and outputs go into the same five sums, so the caller has to print and clear a set
// before the movement changes. Nothing is rounded here; rounding is left to the formatting.
void TProdepSef2Statement::Somar(tnTotaisMovimento& t) {
  const prodep_sef2::TMapLctos* m = FMapLctos;
  if (m->TipoMov->AsInteger() == 1) {
    t.NaoIncentivadas += Num(m->EntradasNaoIncentivadas);
    t.NaoIncentivadasICMS += Num(m->EntradasNaoIncentivadasICMS);
    t.Incentivadas += Num(m->EntradasIncentivadas);
    t.IncentivadasICMS += Num(m->EntradasIncentivadasICMS);
    t.CreditoPresumido += Num(m->CreditoPresumidosEntradas);
  } else {
    t.NaoIncentivadas += Num(m->SaidasNaoIncentivadas);
    t.NaoIncentivadasICMS += Num(m->SaidasNaoIncentivadasICMS);
    t.Incentivadas += Num(m->SaidasIncentivadas);
    t.IncentivadasICMS += Num(m->SaidasIncentivadasICMS);
    t.CreditoPresumido += Num(m->CreditoPresumidoSaidas);
  }
}

void TProdepSef2Statement::TotalizarMovimento() { Somar(FTotalMovimento); }
void TProdepSef2Statement::TotalizarSubApuracao() { Somar(FTotalSubApuracao); }

// The set comes in by reference and is zeroed after printing, so printing a total also starts the
// next group.
void TProdepSef2Statement::ImprimirTotais(const String& titulo, tnTotaisMovimento& t) {
  RepParam("pTotal", titulo);
  RepParam("pTotalIncentivado", Valor(t.Incentivadas));
  RepParam("pTotalIncentivadoICMS", Valor(t.IncentivadasICMS));
  RepParam("pTotalNaoIncentivado", Valor(t.NaoIncentivadas));
  RepParam("pTotalNaoIncentivadoICMS", Valor(t.NaoIncentivadasICMS));
  RepParam("pTotalCredito", Valor(t.CreditoPresumido));
  RepPrintSection(FBandaTotal);
  t = {};
}

void TProdepSef2Statement::ImprimirTotalMovimento() { ImprimirTotais("Total", FTotalMovimento); }

void TProdepSef2Statement::ImprimirTotalSubApuracao() {
  // An empty code means that the lines just closed were the non-incentivised ones, let in by
  // FNaoIncentivado.
  ImprimirTotais(!FSubApuracao.empty() ? "Total:  Sub - Apuração" + FSubApuracao : "Total:  Produto Não Incentivado ",
                 FTotalSubApuracao);
}

// This keeps one row per sub-assessment, in which the entry and output lines of a code meet.
// ImprimirTotal later reads the finished rows.
void TProdepSef2Statement::Totalizar() {
  const prodep_sef2::TMapLctos* r = FMapLctos;
  const prodep_sef2::TMapLctos* a = FMapTotSubApu;
  TnClientDataSet* t = cdsTotalGerarSubApuracao.get();
  if (t->FindKey({r->SUBAPURACAOBENEFICIO->AsString()})) {
    t->Edit();
  } else {
    t->Append();
    // A new row starts with nulls; its float columns are set to 0 so that the sums begin from a
    // number.
    for (int i = 0; i < t->FieldCount(); ++i)
      if (t->Fields(i)->DataType() == ftFloat) t->Fields(i)->SetAsFloat(0);
  }
  // The percentage is replaced and not added, so the closing uses that of the last line of the
  // code.
  a->PERCENTUAL->SetAsFloat(Num(r->PERCENTUAL));
  a->SUBAPURACAOBENEFICIO->SetAsString(r->SUBAPURACAOBENEFICIO->AsString());
  // Each pointer to member picks the same column in the totals row and in the current line, so a
  // further summed column just needs to be added to this list.
  for (auto campo : {&prodep_sef2::TMapLctos::EntradasIncentivadas, &prodep_sef2::TMapLctos::EntradasNaoIncentivadas,
                     &prodep_sef2::TMapLctos::EntradasIncentivadasICMS,
                     &prodep_sef2::TMapLctos::EntradasCreditoIncentivado,
                     &prodep_sef2::TMapLctos::EntradasNaoIncentivadasICMS,
                     &prodep_sef2::TMapLctos::SaidasNaoIncentivadas, &prodep_sef2::TMapLctos::SaidasIncentivadas,
                     &prodep_sef2::TMapLctos::SaidasNaoIncentivadasICMS,
                     &prodep_sef2::TMapLctos::SaidasIncentivadasICMS,
                     &prodep_sef2::TMapLctos::CreditoPresumidosEntradas,
                     &prodep_sef2::TMapLctos::CreditoPresumidoSaidas,
                     &prodep_sef2::TMapLctos::SaidasIncentivadasForaNordeste,
                     &prodep_sef2::TMapLctos::CreditoPresumidoForaNordeste})
    (a->*campo)->SetAsFloat(Num(a->*campo) + Num(r->*campo));
  if (StrToIntDef(FTipoIncentivo, 0) == 1) {
    // An entry line lowers the balance and an output line raises it. With entry ICMS 100 and
    // output ICMS 180, both at 75%, the balance goes from -100 to 80 and the incentive from -75 to
    // 60.
    const double saldo = Num(r->SaidasIncentivadasICMS) - Num(r->EntradasIncentivadasICMS);
    a->SaldoDevedorICMS->SetAsFloat(Num(a->SaldoDevedorICMS) + saldo);
    a->TotalIncentivadoProdep->SetAsFloat(Num(a->TotalIncentivadoProdep) + saldo * Num(r->PERCENTUAL) / 100);
  } else {
    // This is assigned and not added, because the loop above has already accumulated both credits;
    // adding would count earlier lines again. The loop must therefore run first.
    a->TotalIncentivadoProdep->SetAsFloat(Num(a->CreditoPresumidosEntradas) + Num(a->CreditoPresumidoSaidas));
    // For these types the debit balance is taken from output lines; an entry line leaves it as it
    // is.
    if (r->TipoMov->AsInteger() != 1)
      a->SaldoDevedorICMS->SetAsFloat(Num(a->SaldoDevedorICMS) + Num(r->SaldoDevedorICMS));
  }
  a->SaldoICMS->SetAsFloat(Num(a->SaldoDevedorICMS) - Num(a->TotalIncentivadoProdep));
  t->Post();
}

// Prints one closing section per coded row, in code order. Type 1 also goes through the branch of
// the other types, but on section 18.
void TProdepSef2Statement::ImprimirTotal() {
  FTotalSaidaNIncentivada = FTotalEntradaNIncentivada = 0;
  TnClientDataSet* t = cdsTotalGerarSubApuracao.get();
  const prodep_sef2::TMapLctos* a = FMapTotSubApu;
  const bool tipo4 = StrToIntDef(FTipoIncentivo, 0) == 4;
  for (t->First(); !t->Eof(); t->Next()) {
    // The non-incentivised amounts are carried, not read per row. If the blank row has 500 and
    // code 2 has 100 of its own, code 2 shows 600 and the next code starts again from 0.
    FTotalSaidaNIncentivada += Num(a->SaidasNaoIncentivadas);
    FTotalEntradaNIncentivada += Num(a->EntradasNaoIncentivadas);
    const String codigo = a->SUBAPURACAOBENEFICIO->AsString();
    // The blank row gets no section. Leaving here also skips the reset at the end of the loop,
    // which is what carries its amounts to the first coded row.
    if (Trim(codigo).empty()) continue;
    const double v = Num(a->SaidasIncentivadasICMS) - Num(a->EntradasCreditoIncentivado);
    // Type 4 needs both conditions for an incentive: a debit balance above 0 and output ICMS above
    // the incentivised entry credit. With 1000 and 200, v is 800; an incentive of 600 leaves 200
    // to pay. If either fails, incentive and payment print as zero.
    const bool devedor = Num(a->SaldoDevedorICMS) > 0, positivo = v > 0;
    RepParam("pSubApuracao", codigo);
    RepParam("pTotalEntIncentivados", Valor(Num(a->EntradasIncentivadas)));
    RepParam("pTotalEntNaoIncentivados", Valor(FTotalEntradaNIncentivada));
    RepParam("pTotalSaiIncentivados", Valor(Num(a->SaidasIncentivadas)));
    RepParam("pTotalSaiNaoIncentivados", Valor(FTotalSaidaNIncentivada));
    if (tipo4) {
      RepParam("pTotalEntIncentivadosICMS", Valor(Num(a->EntradasIncentivadasICMS)));
      RepParam("pTotalEntNaoIncentivadosICMS", Valor(Num(a->EntradasNaoIncentivadasICMS)));
      RepParam("pTotalEntradaCreditoIncent", Valor(Num(a->EntradasCreditoIncentivado)));
      RepParam("pTotalSaiNaoIncentivadosICMS", Valor(Num(a->SaidasNaoIncentivadasICMS)));
      RepParam("pTotalSaiIncentivadosICMS", Valor(Num(a->SaidasIncentivadasICMS)));
      RepParam("pTotalSaldoDevedorICMS", Valor(devedor ? Num(a->SaldoDevedorICMS) : 0));
      RepParam("pTotalCreditoPresumidoEnt", Valor(positivo ? Num(a->CreditoPresumidosEntradas) : 0));
      RepParam("pTotalCreditoPresumidoSai", Valor(positivo ? Num(a->CreditoPresumidoSaidas) : 0));
      RepParam("pTotalIncentivadoProdep", Valor(devedor && positivo ? Num(a->TotalIncentivadoProdep) : 0));
      RepParam("pTotalICMSAntesProd", Valor(positivo ? v : 0));
      RepParam("pTotalIcmsPagar", Valor(devedor && positivo ? v - Num(a->TotalIncentivadoProdep) : 0));
    } else {
      // A credit balance counts as 0 here. With s = 1000, f = 100 and 75%, p is 900 x 0.75 = 675,
      // the whole incentive is 775 and 225 remains to pay.
      const double s = std::max(Num(a->SaldoDevedorICMS), 0.0);
      // The credit is cut to cents and not rounded: 10,019 becomes 10,01. Every later amount is
      // computed from the cut value.
      const double f = Nutil::TruncDecimal(Num(a->CreditoPresumidoForaNordeste), 2);
      const double p = (s - f) * (Num(a->PERCENTUAL) / 100);
      RepParam("pTotalSaiIncentivadosForaNordeste", Valor(Num(a->SaidasIncentivadasForaNordeste)));
      RepParam("pTotalSaldoDevedorICMS", Valor(s));
      RepParam("pTotalCredPresumidoForaNordeste", Valor(f));
      RepParam("pTotalSaldoDevedorAntesProdep", Valor(s - f));
      RepParam("pTotalCreditoPresumidoProdep", Valor(p));
      RepParam("pTotalIncentivoProdep", Valor(p + f));
      // The incentive is rounded to cents before the subtraction: for s = 1000 and 775,126 the
      // amount to pay is 1000 - 775,13 = 224,87.
      RepParam("pTotalSaldoICMSPAgar", Valor(s - Nutil::RoundValor(p + f, 2)));
    }
    RepPrintSection(FBandaTotalizacao);
    for (const char* n : kBrancosTotalizacao) RepParam(n, "");
    // Once a coded section has printed, the carried amounts are used up and must not appear again
    // under the next code.
    FTotalSaidaNIncentivada = FTotalEntradaNIncentivada = 0;
  }
}

FISREP_REPORT_CLASS(TProdepSef2Statement)
