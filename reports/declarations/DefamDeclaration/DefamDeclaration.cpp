// The expense lines come in code order, so that line 1279 (the running sum of the lines printed before it and its
// own value) closes quadro J. The exercise must be a date and the company-type marks codes 1 to 6: anything else
// is refused before a page prints, never written as a value name.
#include "reports/declarations/DefamDeclaration/DefamDeclaration.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/DBXDataModel.h"
#include "host/data/Handles.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/fiscal/RegraBaseCalculo.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

constexpr int kQuebra = 8, kEspaco = 9, kTituloQuadro = 10, kQuadroB = 13, kLinhaK = 14, kLinhaIJ = 15;
constexpr int kTotalDespesas = 1279;

String Valor(double v) { return FormatFloat("#,##0.00", v); }

// A null field counts as 0, so the sums below need no test of their own.
double Numero(TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); }

}  // namespace

// The work table is created once and lives as long as the report, because the employee module gets
// a handle to it and writes its result rows there.
TDefamDeclaration::TDefamDeclaration(TnrwReport* rep) : TnrwBaseDll(rep) {
  cdsFunc = std::make_unique<TnClientDataSet>();
  TFieldDefs& d = cdsFunc->FieldDefs();
  d.Add("CodigoEmpresa", ftInteger);
  d.Add("CodigoEstab", ftInteger);
  d.Add("CodigoOperacaoFis", ftFloat);
  d.Add("DataTotal", ftDateTime);
  d.Add("ValorTotal", ftFloat);
  cdsFunc->CreateDataSet();
}

// FDMSaldo is a plain pointer to a module kept in the host's instance table, so it must be
// destroyed through Nutilform. The three cursors set to null are not owned here.
TDefamDeclaration::~TDefamDeclaration() {
  CmdRegras.reset();
  Nutilform::DestruirDMDefinitivo(FDMSaldo);
  cdsTotal = nullptr;
  cdsDadosFat = nullptr;
  cdsSaldo = nullptr;
}

// Bound to the report's section event: once section 1 has printed, the company header follows. The
// test on FCabecalho covers the time after the cleanup has dropped it.
void TDefamDeclaration::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

void TDefamDeclaration::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  FSubstitutiva = static_cast<uint8_t>(declaracao::LerInteiro(this, "pSubstitutiva"));
  // Only the value 1 counts as set. Any other input, such as "x", selects the rule that adds the
  // directors.
  FTrabalhadores = declaracao::LerInteiro(this, "pTrabalhadores") == 1;
  // Only the year of the date matters: 15/06/2026 gives exercise 2026 and the window 01/01/2025 to
  // 31/12/2025.
  const int exercicio = YearOf(declaracao::LerCompetencia(this, "pExercicio"));
  FDataInicial = EncodeDate(exercicio - 1, 1, 1);
  FDataFinal = EncodeDate(exercicio - 1, 12, 31);
  // Must stay ahead of the header and the first section, since it throws on a bad code.
  MarcarTiposEmpresa();
  RepParam("pDataInicial", DateToStr(FDataInicial));
  RepParam("pDataFinal", DateToStr(FDataFinal));

  TStringList linhas;
  TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  TField* fldEstab = main->FieldByName("CODIGOESTAB");
  TField* fldInscrMunic = main->FieldByName("INSCRMUNIC");
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({11, 11}),
                                                      12, 1, 1, "", "", false);
  Rep()->OnAfterSection.Bind(this, &TDefamDeclaration::DoAfterSection);
  // Runs on the normal end, on a cancelled run and on an exception alike. The handler is cleared
  // only if it is still bound to this object, so another listener is left alone.
  struct Limpeza {
    TDefamDeclaration* Self;
    ~Limpeza() {
      Self->FCabecalho.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};

  // Four steps per establishment, matching the four CSLShowProgress calls in the loop: 3 rows make
  // 12. Adding or removing a call means changing the factor. A true result from any of them leaves
  // the loop.
  const int total = 4 * main->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEmpresa = fldEmpresa->AsInteger();
    FCodigoEstab = fldEstab->AsString();
    // The header takes the establishment when it loads the company.
    FCabecalho->SetCodigoEstab(FCodigoEstab);
    FCabecalho->Executar(FCodigoEmpresa);
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    CarregarModulos();
    CarregarRegras();
    if (Rep()->CSLShowProgress(++feitos, total)) break;

    linhas.Clear();
    linhas.Add("QUADRO B");
    linhas.Add("QUADRO C - Inscrição Municipal nr.: " + fldInscrMunic->AsString());
    linhas.Add(String("QUADRO D - Substitutiva: ") + (FSubstitutiva == 1 ? "Sim" : "Não"));
    // The employee module runs here, while the text is built, so a failure in it comes before the
    // first quadro of this establishment prints. The same holds for the billing module in quadro
    // H.
    linhas.Add("QUADRO E - Nr. Empregados: " + CalcularEmpregados());
    linhas.Add("QUADRO F - Exercicio: " + IntToStr(exercicio));
    linhas.Add("QUADRO G - Ano-Base: " + IntToStr(exercicio - 1));
    linhas.Add("QUADRO H - Receita Bruta Total: " + CalcularReceitaBruta());
    linhas.Add("QUADRO I - Prestação de Serviços");
    linhas.Add("QUADRO J - Detalhamento das Despesas");
    linhas.Add("QUADRO K - Declaramos, sob as penas da lei, que as informações são verdadeiras");
    linhas.Add("QUADRO L - Observações:");
    linhas.Add("QUADRO M - Para uso do Orgão Receptor");
    if (Rep()->CSLShowProgress(++feitos, total)) break;

    ImprimirCabecalhoQuadro(linhas[0], false);
    RepPrintSection(kQuadroB);
    for (int i = 1; i <= 6; ++i) ImprimirCabecalhoQuadro(linhas[i], true);
    ImprimirCabecalhoQuadro(linhas[7], true, linhas[8]);
    ImprimirQuadrosIJ();
    ImprimirCabecalhoQuadro(linhas[9], true);
    ImprimirResponsaveis(FCodigoEmpresa);
    ImprimirCabecalhoQuadro(linhas[10], true);
    ImprimirCabecalhoQuadro(linhas[11], true);
    ImprimirRevisor();
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

// Works in two passes: every code is parsed and checked before the first mark is written, so a
// refused list leaves the marks as they were. " 2; 5 ;;" marks 2 and 5, "2;x" throws at the second
// part. A repeated code just writes the same X again.
void TDefamDeclaration::MarcarTiposEmpresa() {
  std::vector<int> marcas;
  for (const String& parte : Nutil::StrToStrArray(RepParam("pTipoEmpresa"), ";")) {
    const String codigo = Trim(parte);
    if (codigo.empty()) continue;
    int n = 0;
    if (!TryStrToInt(codigo, n) || n < 1 || n > 6)
      throw Exception("Tipo de empresa inválido (pTipoEmpresa): '" + EchoText(parte) + "'. Informe códigos de 1 a 6.");
    marcas.push_back(n);
  }
  // All six marks are blanked first, otherwise one left by an earlier value would still print.
  for (int n = 1; n <= 6; ++n) RepParam("pT" + IntToStr(n), "");
  for (int n : marcas) RepParam("pT" + IntToStr(n), "X");
}

// Runs the fiscal totals and then the accounting balances for the current establishment, and hands
// the balances to the rule evaluator. Period and options of the fiscal module are set only when it
// is created, as they do not vary between rows; its company and establishment are set on each
// call.
void TDefamDeclaration::CarregarModulos() {
  if (!FDMFis) {
    FDMFis.reset(As<TnDMPowerParam>(Nutilform::CriarDMNovo("TnFisDPListarLctoFisTotal")));
    TnpqPowerParam* p = FDMFis->Params();
    p->Param("pDataInicial")->SetAsDate(FDataInicial);
    p->Param("pDataFinal")->SetAsDate(FDataFinal);
    p->Param("pTipoTotal")->SetValue("7");
    p->Param("pListarISS")->SetValue("1");
    // Quadro I is the ISSQN services: an amended declaration reports the same services as the original, so the
    // substitute flag brings no ICMS-ST line into it.
    p->Param("pListarSubTribut")->SetValue("0");
    p->Param("pSaida")->SetAsInteger(1);
    p->Param("pEntrada")->SetAsInteger(0);
    p->Param("pCodigoCFOP")->SetValue("");
    p->Param("pCampoAdicional")->SetAsInteger(0);
  }
  const String inicio = DateToStr(FDataInicial), fim = DateToStr(FDataFinal);
  // The accounting modules read the window from the host's global filter values; they never outlive this load.
  TnFiltroGlobalScope filtro(
      {{"gFiltroLctoCtbDataInicial", inicio}, {"gFiltroLctoCtbDataFinal", fim}, {"gFiltroLctoCtb", "ZZ"}});
  if (!FDMSaldo) FDMSaldo = As<TnDMPowerParam>(Nutilform::CriarDM("TnCtbDPGerarSaldoCtbIndividual", nullptr, "DIMECtb"));

  TnpqPowerParam* p = FDMFis->Params();
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetValue(FCodigoEstab);
  FDMFis->Executar();

  // This module is restarted for each row and therefore gets its whole parameter set again, dates
  // included.
  FDMSaldo->Reiniciar();
  p = FDMSaldo->Params();
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
  p->Param("pDataInicial")->SetValue(inicio);
  p->Param("pDataFinal")->SetValue(fim);
  p->Param("pConsiderarFiltroLctoCtb")->SetValue("1");
  p->Param("pCodigoEstab")->SetValue(FCodigoEstab);
  FDMSaldo->Executar();

  if (!FDMRegra) {
    FDMRegra = std::make_unique<TnDMRegraBaseCalculo>();
    FDMRegra->RegistrarCTB();
  }
  // The cursor is fetched again after each run and passed on, so the formulas of quadro J work on
  // this establishment's balances and not on the previous row's.
  cdsSaldo = FDMSaldo->ResultCursor("nClientDataSet");
  cdsSaldo->SetIndexFieldNames("ContaCtb");
  FDMRegra->SetcdsPlano(cdsSaldo);
}

void TDefamDeclaration::CarregarRegras() {
  // The company and establishment conditions belong in the ON clause: in the WHERE they would drop
  // the expense lines without a rule, which must still print. The order by code puts 1279 last, as
  // the running sum needs. A non-numeric establishment is looked up as 0.
  CmdRegras.reset(Nutildb::ExecutarSQL(
      "select O.CODIGOOPERACAOFIS, O.DESCROPERACAOFIS, D.REGRAOPERACAOFIS from OPERACAOFIS O left join DIMESCREGRA D "
      "on D.CODIGOOPERACAOFIS = O.CODIGOOPERACAOFIS and D.CODIGOEMPRESA = :pEmpresa and D.CODIGOESTAB = :pEstab "
      "where O.CODIGOOPERACAOFIS between 1264 and 1279 order by O.CODIGOOPERACAOFIS",
      VarArrayOf({FCodigoEmpresa, StrToIntDef(FCodigoEstab, 0)})));
}

String TDefamDeclaration::CalcularEmpregados() {
  // Emptied before each run, or the employees of the previous establishment would be added to this
  // one's.
  Xorbfuncoes_u::EmptyDataSetCDS(cdsFunc.get());
  if (!FDMFunc) {
    FDMFunc.reset(As<TnDMPowerParam>(Nutilform::CriarDMNovo("TnFisDPApurarNumeroFuncionario")));
    TnpqPowerParam* p = FDMFunc->Params();
    // The window is December of the base year alone, not the whole year used elsewhere.
    p->Param("pDataInicial")->SetAsDate(EncodeDate(YearOf(FDataFinal), 12, 1));
    p->Param("pDataFinal")->SetAsDate(FDataFinal);
    // With 12 employees and 3 directors in December, the first rule gives 12 and the second 15.
    p->Param("pRegra")->SetValue(FTrabalhadores ? "FpaQtdFunAtu" : "FpaQtdFunAtu+FpaQtdDirAtu");
    p->Param("pCodigoOperacaoFis")->SetAsFloat(1);
    p->Param("pCdsTotalRef")->SetAsInteger(Handles::Register(cdsFunc.get()));
  }
  TnpqPowerParam* p = FDMFunc->Params();
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetValue(FCodigoEstab);
  FDMFunc->Executar();
  double soma = 0;
  TField* valor = cdsFunc->FieldByName("ValorTotal");
  for (cdsFunc->First(); !cdsFunc->Eof(); cdsFunc->Next()) soma += Numero(valor);
  return FloatToStr(soma);
}

// Runs the billing module over the base year and adds up the billed totals of its rows, null ones
// as 0. In the test 1000 + 2000.5 + 700 comes out as "3.700,50".
String TDefamDeclaration::CalcularReceitaBruta() {
  if (!FDMFat) {
    FDMFat.reset(As<TnDMPowerParam>(Nutilform::CriarDMNovo("TnFisDPGerarFaturamento")));
    TnpqPowerParam* p = FDMFat->Params();
    p->Param("pDataInicial")->SetAsDate(FDataInicial);
    p->Param("pDataFinal")->SetAsDate(FDataFinal);
    p->Param("pCodigoMoeda")->SetAsInteger(0);
    p->Param("pIndexarMoeda")->SetAsInteger(0);
    p->Param("pTipoFaturamento")->SetValue("501");
  }
  TnpqPowerParam* p = FDMFat->Params();
  p->Param("pCodigoEmpresa")->SetAsInteger(FCodigoEmpresa);
  p->Param("pCodigoEstab")->SetValue(FCodigoEstab);
  FDMFat->Executar();
  cdsDadosFat = FDMFat->ResultCursor("cdsFaturamento");
  double soma = 0;
  TField* total = cdsDadosFat->FieldByName("TOTALFATURADO");
  for (cdsDadosFat->First(); !cdsDadosFat->Eof(); cdsDadosFat->Next()) soma += Numero(total);
  return Valor(soma);
}

// Both columns are written on each call. The default empty coluna2 clears the text of quadro J,
// which would otherwise repeat beside the titles after it.
void TDefamDeclaration::ImprimirCabecalhoQuadro(const String& texto, bool espaco, const String& coluna2) {
  if (espaco) RepPrintSection(kEspaco);
  RepParam("RQuadros", texto);
  RepParam("RQuadroCol2", coluna2);
  RepPrintSection(kTituloQuadro);
}

void TDefamDeclaration::ImprimirQuadrosIJ() {
  cdsTotal = Nutildb::CDSM(FDMFis->FindComponent("cdsTotal"));
  // One establishment per run: the day orders the rows.
  cdsTotal->SetIndexFieldNames("DATALCTOFIS");
  RepParam("pMes", "Mês");
  RepParam("pValorContabil", "Valor Contábil");
  RepParam("pBaseCalculo", "Base Cálculo");
  RepParam("pValorImposto", "Valor Imposto");
  RepParam("pQJcol1", "");
  RepParam("pQJcol2", "");
  RepPrintSection(kLinhaIJ);

  TField* data = cdsTotal->FieldByName("DATALCTOFIS");
  TField* contabil = cdsTotal->FieldByName("VALORCONTABIL");
  TField* base = cdsTotal->FieldByName("BASEIMPOSTO");
  TField* imposto = cdsTotal->FieldByName("VALORIMPOSTO");
  TField* codigo = CmdRegras->FieldByName("CODIGOOPERACAOFIS");
  TField* descricao = CmdRegras->FieldByName("DESCROPERACAOFIS");
  TField* regra = CmdRegras->FieldByName("REGRAOPERACAOFIS");
  cdsTotal->First();
  CmdRegras->First();
  double despesas = 0;
  // Two independent lists share the rows: months on the left, expense lines on the right. The loop
  // runs until both are done, so 16 expense lines give 16 rows, the last four without a month, and
  // fewer than 12 still give all the months.
  for (int i = 1; i <= 12 || !CmdRegras->Eof(); ++i) {
    for (const char* v : {"pMes", "pValorContabil", "pBaseCalculo", "pValorImposto"}) RepParam(v, "");
    double somaContabil = 0, somaBase = 0, somaImposto = 0;
    // Takes the rows of month i and leaves the cursor on the first row of a later one. This relies
    // on the date index and on a period within a single year; a row out of order would stop the
    // cursor there and leave the months after it at zero.
    for (; !cdsTotal->Eof() && MonthOf(data->AsDateTime()) == i; cdsTotal->Next()) {
      somaContabil += Numero(contabil);
      somaBase += Numero(base);
      somaImposto += Numero(imposto);
    }
    if (i <= 12) {
      RepParam("pMes", NomeMesDeclaracao(i));
      RepParam("pValorContabil", Valor(somaContabil));
      RepParam("pBaseCalculo", Valor(somaBase));
      RepParam("pValorImposto", Valor(somaImposto));
    }
    RepParam("pQJcol1", "");
    RepParam("pQJcol2", "");
    if (!CmdRegras->Eof()) {
      const double valor = FDMRegra->ExecutarFormulaCTB(regra->AsString());
      despesas += valor;
      RepParam("pQJcol1", descricao->AsString());
      RepParam("pQJcol2", Valor(codigo->AsInteger() == kTotalDespesas ? despesas : valor));
    }
    RepPrintSection(kLinhaIJ);
    if (!CmdRegras->Eof()) CmdRegras->Next();
  }
}

void TDefamDeclaration::ImprimirLinhaQuadroK(const String& a, const String& b, const String& c) {
  RepParam("pQuadroKcol1", a);
  RepParam("pQuadroKcol2", b);
  RepParam("pQuadroKcol3", c);
  RepPrintSection(kLinhaK);
}

void TDefamDeclaration::ImprimirResponsaveis(int empresa) {
  // The accountant, the officer and the municipality are inner joins, so a row comes back only
  // when all three are found. The street type is optional.
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select con.NOMECONT, TL.DESCRTIPOLOGRAD as LOGRADCONT, con.ENDERECOCONT, con.NUMENDERCONT, "
      "con.COMPLENDERCONT, con.INSCRFEDERAL, con.DDDFONE, con.NUMEROFONE, con.NUMEROREG, mun.CODIGOMUNIC, "
      "mun.NOMEMUNIC, so.NOMESOCIO, so.DDDFONE, so.NUMEROFONE, so.INSCRFEDERAL from CFGEMPRESAGEM cfg "
      "join CONTADOR con on cfg.CONTADORRESPCNPJ = con.CODIGOCONT "
      "join SOCIO so on so.CODIGOEMPRESA = cfg.CODIGOEMPRESA and cfg.SOCIORESPCNPJ = so.CODIGOSOCIO "
      "join MUNICIPIO mun on mun.CODIGOMUNIC = con.CODIGOMUNIC and mun.SIGLAESTADO = con.SIGLAESTADO "
      "left join TIPOLOGRADOURO TL on TL.CODIGOTIPOLOGRAD = con.CODIGOTIPOLOGRAD where cfg.CODIGOEMPRESA = :pEmpresa",
      VarArrayOf({empresa})));
  // Fields are read by position because the select has DDDFONE, NUMEROFONE and INSCRFEDERAL twice:
  // 5 to 7 are the accountant's, 12 to 14 the officer's. Changing the select list means
  // renumbering the calls below. Without a row each field is empty and the labels still print.
  auto f = [&](int i) { return ds->IsEmpty() ? String() : ds->Fields(i)->AsString(); };
  ImprimirLinhaQuadroK("Contador Responsável", "", "");
  ImprimirLinhaQuadroK("  Nome: " + f(0), "CPF: " + f(5), "CRC: " + f(8));
  ImprimirLinhaQuadroK("  Endereço: " + f(1) + " " + f(2) + " " + f(3), "", "Telefone: " + f(6) + " " + f(7));
  ImprimirLinhaQuadroK("  Complemento: " + f(4), "Município: " + f(10), "Assinatura: ");
  RepParam("RQuebra", "");
  RepPrintSection(kQuebra);
  ImprimirLinhaQuadroK("Responsável pela Empresa nessa Declaração", "", "");
  ImprimirLinhaQuadroK("  Nome: " + f(11), "", "Telefone: " + f(12) + " " + f(13));
  ImprimirLinhaQuadroK("  CPF: " + f(14), "", "Assinatura: ");
}

// Prints the labels alone, with no data behind them.
void TDefamDeclaration::ImprimirRevisor() {
  RepParam("RQuebra", "");
  RepPrintSection(kQuebra);
  ImprimirLinhaQuadroK("Revisor", "", "");
  ImprimirLinhaQuadroK("  Nome:", "Cargo:", "Rubrica:");
}

// The trailing space is part of the printed value; the test compares with "Janeiro ".
String TDefamDeclaration::NomeMesDeclaracao(int mes) { return Xorbfuncoes_u::NomeMes(mes) + " "; }

FISREP_REPORT_CLASS(TDefamDeclaration)
