// The contribution on revenue by product and nature: the whole work table (natures, then products, per
// establishment) and its totalization table are built for all companies before anything is printed; the printing
// walks the work table in the order of the model with the group-break object.
#include "reports/totals/SocialSecurityTotalByProduct/SocialSecurityTotalByProduct.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/data/Nutilinclusao.h"
#include "host/fiscal/Nfissconsts.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/Nutilcontpatronal_u.h"
#include "host/fiscal/RegraBaseCalculo.h"
#include "host/modules/tot/GerarBaseCalculoContrPrevid.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/report/Quebra.h"

namespace {

// Report section numbers handed to CanPrintSection and RepPrintSection. kTotal serves two callers:
// the group totals of DoImprimirTotal and the TOTAL line of a totalization, so both fill the same
// parameters.
constexpr int kQuebra = 8, kDetalhe = 9, kTotal = 10, kFecho = 11, kTitulosTotalizacao = 12, kLinhaTotalizacao = 13,
              kTexto = 14;
// The two operations whose recorded percentages GerarMovimento reads for each establishment; they
// feed the 95 % tests, not the selection of rows.
constexpr int kOperacaoNaoIncidente = 13051, kOperacaoIncidente = 13052;
// This inclusive range divides the work between the two builders. GerarDadosProduto selects
// operations between the limits and GerarDadosNatureza filters to those outside them, so 13020 and
// 13035 come from product lines while 13036 comes from the natures. Changing one side alone would
// count revenue twice or drop it.
constexpr int kOperacaoProdutoInicial = 13020, kOperacaoProdutoFinal = 13035;

// 1 August 2012: from then on the generic activity codes apply; from 1 January 2014 on the natures are exempt only
// through the preponderant activity.
TDateTime Dia(int a, int m, int d) { return EncodeDate(a, m, d); }

String FormatarValor(double v) { return FormatFloat("#,##0.00", v); }

String Literal(int v) { return Nutil::ValorParaSQL(Variant(v), ftInteger); }

}  // namespace

TSocialSecurityTotalByProduct::TSocialSecurityTotalByProduct(TnrwReport* rep) : TnrwBaseDll(rep) {}

TSocialSecurityTotalByProduct::~TSocialSecurityTotalByProduct() { Liberar(); }

// Runs at the end of ImprimirInterno through its guard and again from the destructor, so each step
// has to tolerate having run before.
void TSocialSecurityTotalByProduct::Liberar() {
  FreeAndNil(cdsDados);
  FCabecalho.reset();
  // Clears the event only while it is still bound to this object, so that a handler another object
  // has since installed survives.
  if (Rep()->OnAfterSection.Object() == this) Rep()->OnAfterSection.Clear();
  FMapDado.reset();
  Nutildb::DestruirSQL(cdsMovimentoProduto);
  FreeAndNil(cdsTotal);
  FMapConfigNatureza.reset();
  Nutildb::DestruirSQL(cdsConfigNatureza);
  Nutildb::DestruirSQL(cdsPercDemostrativo);
  FQuebra.reset();
}

void TSocialSecurityTotalByProduct::DoAfterSection(TObject*, int section) {
  if (section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

// Builds everything first and prints afterwards: parameters, then the work tables, then the index
// and the group breaks, and only then the walk over cdsDados. With no selected rows it returns
// before binding the event or creating the header.
void TSocialSecurityTotalByProduct::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  Rep()->OnAfterSection.Bind(this, &TSocialSecurityTotalByProduct::DoAfterSection);
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({16, 16}),
                                                      -1, 1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  // Releases the tables and unbinds the event on normal return, on cancellation and on an
  // exception, for example the one CarregarParametros throws for an inverted period.
  struct Limpeza {
    TSocialSecurityTotalByProduct& r;
    ~Limpeza() { r.Liberar(); }
  } limpeza{*this};
  CarregarParametros();
  GerarMovimento();
  const int total = cdsDados->RecordCount();
  // Has to follow GerarMovimento: the breaks hold fields of cdsDados, and the index set here
  // decides the order of the loop below.
  MontarQuebras();
  int feitos = 0;
  for (cdsDados->First(); !cdsDados->Eof(); cdsDados->Next()) {
    FCabecalho->Executar(FMapDado->CodigoEmpresa->AsInteger());
    // IniciarBloco and FinalizarBloco enclose each detail line. Headings and totals reach the
    // report through the callbacks set in MontarQuebras, so nothing here prints them directly.
    FQuebra->IniciarBloco();
    ImprimirLinhaDetalhe();
    FQuebra->FinalizarBloco();
    // A true result from the progress call ends the printing early; the guard still cleans up.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

void TSocialSecurityTotalByProduct::CarregarParametros() {
  FModelo = StrToIntDef(Trim(RepParam("pModelo")), 0);
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime(0));
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime(0));
  const String movimento = Trim(RepParam("pTipoMovimento"));
  // "1;2" means both movements and becomes 3, "2" stays 2, and an empty or unreadable value
  // becomes 1. GerarDadosNatureza and GerarDadosProduto both test for the value 3.
  FTipoMvto = CompareText(movimento, "1;2") == 0 ? 3 : StrToIntDef(movimento, 1);
  FImpItemZerado = StrToIntDef(Trim(RepParam("pImprItemZerado")), 0) == 1;
  FQuebraPorMovimento = StrToIntDef(Trim(RepParam("pQuebraPorMovimento")), 0) == 1;
  FCodigoProduto = RepParam("pCodigoProduto");
  FClassifFiscal = RepParam("pClassifFiscal");
  FCfop = RepParam("pCfop");
  FOrdenar = StrToIntDef(Trim(RepParam("pOrdenar")), 1);
  FTipoReceita = StrToIntDef(Trim(RepParam("pTipoReceita")), 0);
  FAgrupar = Trim(RepParam("pAgrupar"));
  FTotalizador = Trim(RepParam("pTotalizador"));
  // Apart from "1;2", the number is cast straight to the enumeration, so the parameter's numbering
  // has to match the values of tnTotalizar. An empty parameter gives the enumerator with value 0.
  FTotalizar = CompareText(FTotalizador, "1;2") == 0 ? tnTotalizar::tnTAmbos
                                                     : static_cast<tnTotalizar>(StrToIntDef(FTotalizador, 0));
  // Equal dates pass, so a period of one day is accepted. Unreadable dates have already become 0
  // at this point, which means a valid initial date with an unreadable final one also ends here.
  if (FDataInicial > FDataFinal) throw Exception("A data inicial deve ser inferior a data final.");
}

// Creates the two in-memory tables shared by the whole run: cdsDados with one row per printed
// line, and cdsTotal with one row per accumulated key. Called once, before the loop over
// establishments, because rows of all of them are gathered in the same tables.
void TSocialSecurityTotalByProduct::CriarTabelas() {
  cdsDados = new TnClientDataSet();
  TFieldDefs& d = cdsDados->FieldDefs();
  d.Add("Movimento", ftSmallint);
  d.Add("CodigoEmpresa", ftInteger);
  d.Add("CodigoEstab", ftInteger);
  d.Add("ChaveLctoFis", ftFloat);
  d.Add("DataLctoFis", ftDate);
  d.Add("CodigoCFOP", ftInteger);
  d.Add("DescrCFOP", ftString, 100);
  d.Add("CodigoPessoa", ftInteger);
  d.Add("Seq", ftString, 5);
  d.Add("NumeroNF", ftString, 10);
  d.Add("CodigoProduto", ftString, 20);
  d.Add("CodigoNCM", ftString, 20);
  d.Add("DescrProduto", ftString, 150);
  d.Add("CodigoAtividade", ftString, 15);
  for (const char* v : {"ValorReceita", "BaseCalculo", "Aliquota", "ValorImposto"}) d.Add(v, ftFloat);
  cdsDados->CreateDataSet();
  // The map binds the columns to field objects, so the rest of the class reads and writes the
  // current row of cdsDados through FMapDado. Moving the cursor changes what every user of the map
  // sees.
  FMapDado = std::make_unique<TMapDado>();
  Nfieldmapper_u::FieldMapper()->MapearFields(cdsDados, FMapDado.get());

  cdsTotal = new TnClientDataSet();
  TFieldDefs& t = cdsTotal->FieldDefs();
  t.Add("TipoTotal", ftInteger);
  t.Add("CodigoEmpresa", ftInteger);
  t.Add("Codigo", ftInteger);
  t.Add("Descricao", ftString, 150);
  for (const char* v : {"VlrReceita", "VlrBaseCalculo", "VlrImposto"}) t.Add(v, ftFloat);
  cdsTotal->CreateDataSet();
  // SomarTotal's FindKey and the range in ImprimirTotalizacao pass their values in exactly this
  // column order.
  cdsTotal->SetIndexFieldNames("TipoTotal;CodigoEmpresa;Codigo");
}

// Each row of the main dataset is one company and establishment. The codes are kept in members
// because the queries and builders called below read them from there instead of taking arguments.
void TSocialSecurityTotalByProduct::GerarMovimento() {
  CriarTabelas();
  TnClientDataSet* main = DataSet();
  const TField* empresa = main->FieldByName("CODIGOEMPRESA");
  const TField* estab = main->FieldByName("CODIGOESTAB");
  TnUtilContPatronal* opcao = Nutilcontpatronal_u::UtilControlePatronal();
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEmpresa = empresa->AsInteger();
    FCodigoEstab = estab->AsInteger();
    // The control object is shared, and the tax codes, rates and main activity used below are
    // asked of it. Company and dates therefore have to be set before anything in this iteration
    // uses it.
    opcao->SetCodigoEmpresa(FCodigoEmpresa);
    opcao->SetDataFinal(FDataFinal);
    opcao->RegrasNCM()->SetDataInicial(FDataInicial);
    FvlrPercIncidente = PercentualDemonstrativo(kOperacaoIncidente);
    FvlrPercNIncidente = PercentualDemonstrativo(kOperacaoNaoIncidente);
    // True when the activity with the highest revenue is not the company's main activity. Only
    // GerarDadosNatureza uses it, for periods starting in 2014 or later. Without any recorded
    // total the left side is 0.
    FDesonerarOperacoes = AtividadePreponderante() != opcao->AtividadePrincipal();
    GerarDadosNatureza();
    GerarDadosProduto();
  }
}

// Called twice per establishment with different operations. The query is opened on the first call
// and only refreshed with new values afterwards, so its text must not depend on the arguments.
double TSocialSecurityTotalByProduct::PercentualDemonstrativo(int operacao) {
  const Variant valores = VarArrayOf({FCodigoEmpresa, FDataInicial, FDataFinal, operacao});
  // The period's first month that has the figure: with several months the rows come in date order, so that the
  // 95 % rules never depend on the order the database returns them in.
  if (!cdsPercDemostrativo)
    cdsPercDemostrativo = Nutildb::ExecutarSQL(
        "select T.VALORTOTAL1 from TOTALCONTPATRONAL T where T.CODIGOEMPRESA = :pCodigoEmpresa and T.DATATOTAL "
        "between :pDataInicial and :pDataFinal and T.CODIGOOPERACAOFIS = :pOperIni and T.TIPOREGISTRO = 5 order by "
        "T.DATATOTAL",
        valores);
  else
    Nutildb::RefreshSQL(cdsPercDemostrativo, valores);
  // No row and a null figure both count as 0. That leaves EhReceitaNaoIncidentePredominante false,
  // but it lets EhAtividadeNaoIncidente go on to test the activity code.
  if (cdsPercDemostrativo->IsEmpty()) return 0.0;
  cdsPercDemostrativo->First();
  const TField* f = cdsPercDemostrativo->Fields(0);
  return f->IsNull() ? 0.0 : f->AsFloat();
}

// Sorts the period's type 5 totals by VALORTOTAL3 in descending order and takes the operation of
// the first row, leaving out the six listed codes. Rows of 500 for 13020 and 800 for 13030 give
// 13030. Rows are compared singly, without summing the months, and 0 is returned when there are
// none.
int TSocialSecurityTotalByProduct::AtividadePreponderante() {
  String codigos;
  for (int op : {13050, 13051, 13052, 13062, 13071, 13072}) codigos += (codigos.empty() ? "" : ",") + Literal(op);
  // Ties on the revenue go to the lowest operation code, so that the answer is the same on every engine.
  const String sql = "select CODIGOOPERACAOFIS       ,VALORTOTAL3  from totalcontpatronal where CODIGOEMPRESA = " +
                     Literal(FCodigoEmpresa) + "  and TIPOREGISTRO = 5 and DATATOTAL between " +
                     Nutil::ValorParaSQL(Variant(FDataInicial), ftDate) + " and " +
                     Nutil::ValorParaSQL(Variant(FDataFinal), ftDate) + "  and CODIGOOPERACAOFIS not in(" + codigos +
                     ") " + " order by VALORTOTAL3 desc , CODIGOOPERACAOFIS";
  TnClientDataSet* ds = Nutildb::ExecutarSQL(sql, Null);
  int resultado = 0;
  if (!ds->IsEmpty() && !ds->Fields(0)->IsNull()) resultado = ds->Fields(0)->AsInteger();
  Nutildb::DestruirSQL(ds);
  return resultado;
}

// Reads the CFOP configuration of the whole company, not of one establishment. An operation
// qualifies when its validity contains the final date of the period, and configurations without a
// base rule are left out.
String TSocialSecurityTotalByProduct::SQLConfigNatureza() {
  return "select C.CODIGOESTAB, C.CODIGOCFOP, CF.DESCRCFOP, C.CODIGOOPERACAOFIS, C.TIPO, C.REGRABASECALCULO, "
         "C.REGRARECEITA from CFOPIMPOSTOCONTPATRONAL C  join CFGOPERACAOCONTRIBUICAOPREV F  on F.CODIGOOPERACAOFIS = "
         "C.CODIGOOPERACAOFIS join CFOP CF   on CF.CODIGOEMPRESA = C.CODIGOEMPRESA  and CF.CODIGOESTAB = "
         "C.CODIGOESTAB  and CF.CODIGOCFOP = C.CODIGOCFOP where C.CODIGOEMPRESA = :pCodigoEmpresa and "
         "((C.CODIGOIMPOSTO = :pCodigoImposto and C.VARIACAOIMPOSTO = :pVariacaoImposto) or (C.CODIGOIMPOSTO = "
         ":pCodigoImpostoOutro and C.VARIACAOIMPOSTO = :pVariacaoImpostoOutro) or (C.CODIGOIMPOSTO = "
         ":pCodigoImpostoComercio and C.VARIACAOIMPOSTO = :pVariacaoImpostoComercio)) and not C.REGRABASECALCULO is "
         "null and F.DATAINICIAL <= :pDataFinal and F.DATAFINAL >= :pDataFinal and C.TIPO = :pTipoReceita  order by "
         "C.CODIGOESTAB, C.CODIGOCFOP ";
}

// Opens the configuration anew for each establishment. The map is dropped together with the
// dataset because its fields belong to it, and it has to be mapped again after the new query.
void TSocialSecurityTotalByProduct::CarregarConfigNatureza() {
  if (cdsConfigNatureza) {
    Nutildb::DestruirSQL(cdsConfigNatureza);
    FMapConfigNatureza.reset();
  }
  TnUtilContPatronal* o = Nutilcontpatronal_u::UtilControlePatronal();
  // The nine values follow the order in which the parameter names first appear in
  // SQLConfigNatureza. pDataFinal occurs twice there but takes one value.
  const Variant valores =
      VarArrayOf({FCodigoEmpresa, o->GetCodigoImpostoTIC(), o->GetVariacaoImpostoTIC(), o->GetCodigoImpostoOUTROS(),
                  o->GetVariacaoImpostoOUTROS(), o->GetCodigoImpostoComercio(), o->GetVariacaoImpostoComercio(),
                  FDataFinal, FTipoReceita});
  cdsConfigNatureza = Nutildb::ExecutarSQL(SQLConfigNatureza(), valores);
  FMapConfigNatureza = std::make_unique<TMapConfigNatureza>();
  Nfieldmapper_u::FieldMapper()->MapearFields(cdsConfigNatureza, FMapConfigNatureza.get());
}

// Tells whether an activity code is one of the generic ones that carry no contribution. An
// incident percentage above 95 switches the rule off: at 96 even "00009999" is taxed, while at
// exactly 95 it is still exempt.
bool TSocialSecurityTotalByProduct::EhAtividadeNaoIncidente(const String& codigo) const {
  if (FvlrPercIncidente > 95) return false;
  return codigo == "00009999" || codigo == "00999999" || codigo == "09999999" || codigo == "99999999";
}

// Strictly above 95: a percentage of 95 changes nothing, while 95.01 zeroes the contribution of
// every row that reaches this test, whatever its activity.
bool TSocialSecurityTotalByProduct::EhReceitaNaoIncidentePredominante() const { return FvlrPercNIncidente > 95; }

// Replaces the specific activity code by a generic one, chosen by the operation's list. Type 1
// keeps its own code, and so does any period that starts before August 2012: one from 01/07/2012
// to 31/08/2012 is still unchanged, because only the initial date is tested. Callers pass a null
// type as 0, which takes the generic path.
String TSocialSecurityTotalByProduct::AtividadeGenerica(int tipo, int operacao, const String& codigo) const {
  if (tipo == 1 || FDataInicial < Dia(2012, 8, 1)) return codigo;
  if (Nutil::InIntArray(operacao, Nfissconsts::Lst_Contr_Patronal_Natureza_PrestServico())) return "00009999";
  if (Nutil::InIntArray(operacao, Nfissconsts::Lst_Contr_Patronal_Natureza_Comercio())) return "00999999";
  return "09999999";
}

double TSocialSecurityTotalByProduct::AliquotaOperacao(int operacao) {
  return Nutilcontpatronal_u::UtilControlePatronal()->RegrasNCM()->GetAliquotaOperacao(operacao);
}

double TSocialSecurityTotalByProduct::AliquotaNCM(const String& ncm) {
  return Nutilcontpatronal_u::UtilControlePatronal()->RegrasNCM()->GetAliquotaNCM(ncm);
}

// Rounds the tax of each line to cents, so totals are sums of rounded lines: a base of 1234.56 at
// 1.5 % gives 18.5184, stored as 18.52.
double TSocialSecurityTotalByProduct::CalcularImposto(double base, double aliquota) {
  return Nutil::RoundValor(base * (aliquota / 100), 2);
}

// Produces the rows that come from whole documents. The calculation module runs once for the
// establishment, and its result is then walked once per configured CFOP, with the revenue and base
// formulas evaluated on each result row.
void TSocialSecurityTotalByProduct::GerarDadosNatureza() {
  CarregarConfigNatureza();
  // Keeps the operations that GerarDadosProduto does not select. The filter stays on through the
  // loop below, since the module receives this same dataset and must not see the product
  // operations either.
  cdsConfigNatureza->SetFilter("CODIGOOPERACAOFIS < " + Literal(kOperacaoProdutoInicial) + " or CODIGOOPERACAOFIS > " +
                               Literal(kOperacaoProdutoFinal));
  cdsConfigNatureza->SetFiltered(true);
  if (cdsConfigNatureza->IsEmpty()) {
    cdsConfigNatureza->SetFiltered(false);
    cdsConfigNatureza->SetFilter("");
    return;
  }
  TnUtilContPatronal* opcao = Nutilcontpatronal_u::UtilControlePatronal();
  TnContPatronalNCM* regras = opcao->RegrasNCM();
  // Both are this establishment's own and freed whatever happens (the module is the instance created here).
  auto regra = std::make_unique<TnDMRegraBaseCalculo>(nullptr);
  // The component is owned by criado while the cast is made. Afterwards modulo owns the same
  // object, and release() gives up the first ownership so that it is not deleted twice.
  std::unique_ptr<TComponent> criado(Nutilform::CriarDMNovo("TnFisDPGerarBaseCalculoContrPrevid", nullptr));
  std::unique_ptr<TnFisDPGerarBaseCalculoContrPrevid> modulo(As<TnFisDPGerarBaseCalculoContrPrevid>(criado.get()));
  criado.release();
  modulo->Inicializar();
  TnpqPowerParam* p = modulo->Params();
  p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
  p->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
  p->Param("pDataInicial")->SetValue(DateToStr(FDataInicial));
  p->Param("pDataFinal")->SetValue(DateToStr(FDataFinal));
  // Type 3 switches both directions on; type 1 gives "1" and "0", type 2 gives "0" and "1".
  p->Param("pEntrada")->SetValue(FTipoMvto == 1 || FTipoMvto == 3 ? "1" : "0");
  p->Param("pSaida")->SetValue(FTipoMvto == 2 || FTipoMvto == 3 ? "1" : "0");
  p->Param("pCarregarPISCOFINSOutros")->SetValue("0");
  modulo->SetFormulaBasica(false);
  modulo->SetConfigNatureza(cdsConfigNatureza);
  modulo->Executar();
  TnClientDataSet* resultado = modulo->cdsResultado();
  // Ties the rule object to this dataset so that ExecutarFormulaFIS works on its current row. The
  // matching UnRegistrarFields after the loop runs while the module that supplied the dataset
  // still exists; modulo, declared after regra, is destroyed first.
  regra->RegistrarFields(resultado);
  // SetRange below passes establishment and CFOP in this order and depends on this index.
  resultado->SetIndexFieldNames("CODIGOESTAB;CODIGOCFOP");
  const TField* rOrigem = resultado->FieldByName("ORIGEM");
  const TField* rPessoa = resultado->FieldByName("CODIGOPESSOA");
  const TField* rChave = resultado->FieldByName("CHAVELCTOFIS");
  const TField* rData = resultado->FieldByName("DATALCTOFIS");
  const TField* rNumero = resultado->FieldByName("NUMERONF");
  const TMapConfigNatureza& c = *FMapConfigNatureza;
  const TMapDado& d = *FMapDado;
  for (cdsConfigNatureza->First(); !cdsConfigNatureza->Eof(); cdsConfigNatureza->Next()) {
    const int cfop = c.CODIGOCFOP->AsInteger();
    const int operacao = c.CODIGOOPERACAOFIS->AsInteger();
    const int tipo = c.TIPO->IsNull() ? 0 : c.TIPO->AsInteger();
    resultado->SetRange({c.CODIGOESTAB->AsInteger(), cfop}, {c.CODIGOESTAB->AsInteger(), cfop});
    // Cancels the range at the end of each pass, also when a formula throws, so the next CFOP
    // starts from the full result.
    struct Intervalo {
      TnClientDataSet* ds;
      ~Intervalo() { ds->CancelRange(); }
    } intervalo{resultado};
    for (resultado->First(); !resultado->Eof(); resultado->Next()) {
      cdsDados->Append();
      // Origin "A" is stored as movement 1, printed as "Movimento Entrada"; every other origin
      // becomes 2, the same coding the product query uses.
      d.Movimento->SetAsInteger(rOrigem->AsString() == "A" ? 1 : 2);
      d.CodigoEmpresa->SetAsInteger(FCodigoEmpresa);
      d.CodigoEstab->SetAsInteger(FCodigoEstab);
      d.CodigoPessoa->SetAsInteger(rPessoa->AsInteger());
      d.CodigoProduto->SetAsString("");
      d.DescrProduto->SetAsString("");
      d.Seq->SetAsString("");
      d.CodigoCFOP->SetAsInteger(cfop);
      d.DescrCFOP->SetAsString(c.DESCRCFOP->AsString());
      d.ChaveLctoFis->SetAsFloat(rChave->AsFloat());
      d.DataLctofis->SetAsDateTime(rData->AsDateTime());
      d.NumeroNF->SetAsString(rNumero->AsString());
      // Has to be written before the exemption test, which reads the code back from this field.
      // CodigoNCM is not filled for these rows, since they stand for a document and not a product.
      d.CodigoAtividade->SetAsString(AtividadeGenerica(tipo, operacao, regras->GetCodAtividadePrestServico(operacao)));
      // The revenue is recorded for exempt rows too; only base, rate and tax are zeroed below.
      d.ValorReceita->SetAsFloat(Nutil::RoundValor(regra->ExecutarFormulaFIS(c.REGRARECEITA->AsString()), 2));
      // From 2014 a row is exempt only if FDesonerarOperacoes is set and its operation is not the
      // main activity: with main activity 13040, a row of 13040 keeps its base and one of 13045
      // gets zero. Earlier periods use the export CFOP, generic activity and 95 % rules instead.
      // The initial date alone picks the branch.
      bool isenta;
      if (FDataInicial >= Dia(2014, 1, 1))
        isenta = FDesonerarOperacoes && opcao->AtividadePrincipal() != operacao;
      else
        isenta = Nfissfuncoes_u::EhCFOPExportacao(cfop) || EhAtividadeNaoIncidente(d.CodigoAtividade->AsString()) ||
                 EhReceitaNaoIncidentePredominante();
      if (isenta) {
        d.BaseCalculo->SetAsFloat(0);
        d.Aliquota->SetAsFloat(0);
        d.ValorImposto->SetAsFloat(0);
      } else {
        d.BaseCalculo->SetAsFloat(Nutil::RoundValor(regra->ExecutarFormulaFIS(c.REGRABASECALCULO->AsString()), 2));
        d.Aliquota->SetAsFloat(AliquotaOperacao(operacao));
        d.ValorImposto->SetAsFloat(CalcularImposto(d.BaseCalculo->AsFloat(), d.Aliquota->AsFloat()));
      }
      cdsDados->Post();
      // The totals are taken from the current row of cdsDados, so they must be added right after
      // Post, before the cursor moves.
      if (FTotalizar != tnTotalizar::tnTNenhum) {
        SomarTotalNatureza();
        SomarTotalClassificacao();
      }
    }
  }
  regra->UnRegistrarFields(resultado);
}

// Builds the query for one direction, 1 for entries and 2 for outgoing documents. Both halves
// return the same columns, which the "Union all" in GerarDadosProduto requires.
String TSocialSecurityTotalByProduct::MontarSQLProduto(int movimento) {
  String filtro;
  if (!Trim(FCfop).empty())
    filtro += Nutilinclusao::FilterInterval({"LP.CODIGOCFOP"}, FCfop, {Nutilinclusao::tiExato}, true, -1);
  if (!Trim(FCodigoProduto).empty())
    filtro += Nutilinclusao::FilterInterval({"LP.CODIGOPRODUTO"}, FCodigoProduto, {Nutilinclusao::tiExato}, true, -1);
  if (!Trim(FClassifFiscal).empty())
    filtro += Nutilinclusao::FilterInterval({"P.CODIGONCM"}, FClassifFiscal, {Nutilinclusao::tiPrefixo}, true, -1);
  // Entries take part only with the CFOPs of the returns list; outgoing documents have no such
  // restriction.
  if (movimento == 1)
    filtro += " and " + Nfissfuncoes_u::MontarFiltroCFOP(Nfissconsts::LstCFOPDevolucao(), "LP.CODIGOCFOP");
  const String ncm = Nutilcontpatronal_u::UtilControlePatronal()->RegrasNCM()->GetFiltoSQLNCM("P.CODIGONCM");
  // Splits type 1 lines by whether their NCM meets the rule's filter: those that do belong to
  // revenue type 1, those that do not join the type 2 lines. In SQL "and" binds tighter than "or",
  // so the outer parentheses are what keeps the "or" from escaping the rest of the where clause.
  if (FTipoReceita == 1)
    filtro += " and CP.TIPO = " + Literal(1) + " and (" + ncm + ")";
  else
    filtro += " and (CP.TIPO = " + Literal(2) + " or CP.TIPO = " + Literal(1) + " and not (" + ncm + "))";
  const String lado = movimento == 1 ? "ENT" : "SAI";
  // The caller sorts by "1, 4, 5", which are MOVIMENTO, CHAVELCTOFIS and SEQ by position, so a new
  // column belongs after SEQ. Cancelled documents are excluded. An operation's validity has to
  // cover the whole period here: one that starts on 1 February is left out of a January to
  // February run.
  return "select distinct " + IntToStr(movimento) + " MOVIMENTO , LP.CODIGOEMPRESA , LP.CODIGOESTAB , LP.CHAVELCTOFIS" +
         lado +
         " CHAVELCTOFIS , LP.SEQ , L.DATALCTOFIS , L.CODIGOPESSOA , L.NUMERONF , LP.CODIGOPRODUTO , P.REFERENPRODUTO "
         ", P.CODIGONCM , P.DESCRPRODUTO , CP.CODIGOOPERACAOFIS , CP.TIPO , CP.REGRABASECALCULO , CP.REGRARECEITA , "
         "LP.CODIGOCFOP , CF.DESCRCFOP , LP.VALORTOTAL vlrProduto , LP.VALORDESCONTO vlrDescontoProduto, "
         "LP.VALORDESPESA vlrDespesaAcessoriaProduto, LP.VLRFRETE vlrFreteProduto, LP.VLRSEGURO vlrSeguroProduto, "
         "LP.VALORIPI vlrIPIProduto, LP.VALORSUBTRIBUT vlrSubTributProduto, LP.ABATNAOTRIB vlrAbatimentoProduto, "
         "STS.VALORSUBTRIBUT VlrSubTribut from LCTOFIS" +
         lado + "PRODUTO LP join LCTOFIS" + lado + " L on L.CODIGOEMPRESA = LP.CODIGOEMPRESA and L.CHAVELCTOFIS" +
         lado + " = LP.CHAVELCTOFIS" + lado +
         " and L.CODIGOESTAB = LP.CODIGOESTAB join PRODUTO P on P.CODIGOPRODUTO = LP.CODIGOPRODUTO and "
         "P.CODIGOEMPRESA = LP.CODIGOEMPRESA join CFOPIMPOSTOCONTPATRONAL CP on LP.CODIGOCFOP = CP.CODIGOCFOP and "
         "LP.CODIGOEMPRESA = CP.CODIGOEMPRESA and LP.CODIGOESTAB = CP.CODIGOESTAB and CP.CODIGOOPERACAOFIS between "
         ":pOpeFisInicial and :pOpeFisFinal and not CP.REGRABASECALCULO is null and ((CP.CODIGOIMPOSTO = "
         ":pCodigoImposto and CP.VARIACAOIMPOSTO = :pVariacaoImposto) or (CP.CODIGOIMPOSTO = :pCodigoImpostoOutro and "
         "CP.VARIACAOIMPOSTO = :pVariacaoImpostoOutro) or (CP.CODIGOIMPOSTO = :pCodigoImpostoComercio and "
         "CP.VARIACAOIMPOSTO = :pVariacaoImpostoComercio))  join CFGOPERACAOCONTRIBUICAOPREV F  on "
         "F.CODIGOOPERACAOFIS = CP.CODIGOOPERACAOFIS join CFOP CF   on CF.CODIGOEMPRESA = L.CODIGOEMPRESA  and "
         "CF.CODIGOESTAB = L.CODIGOESTAB  and CF.CODIGOCFOP = LP.CODIGOCFOP left join LCTOFIS" +
         lado + "SUBTRIBUT STS on STS.codigoempresa = LP.CODIGOEMPRESA and STS.chavelctofis" + lado +
         " = LP.CHAVELCTOFIS" + lado +
         " and STS.seq = LP.seq and STS.CODIGOPRODUTO = LP.CODIGOPRODUTO where L.CODIGOEMPRESA = :pCodigoEmpresa   "
         "and L.CODIGOESTAB   = :pcodigoEstab   " +
         filtro +
         " and L.DATALCTOFIS between :DataInicial and :DataFinal and F.DATAINICIAL <= :DataInicial and F.DATAFINAL "
         ">= :DataFinal and L.CANCELADA = '0' ";
}

// Produces one row per product line of the establishment. It follows the same steps as
// GerarDadosNatureza, but the query itself joins the configuration, so there is no loop over
// CFOPs.
void TSocialSecurityTotalByProduct::GerarDadosProduto() {
  TnUtilContPatronal* o = Nutilcontpatronal_u::UtilControlePatronal();
  // Twelve values in the order the parameter names first appear in MontarSQLProduto. With both
  // directions the names repeat in the second half, and the array still holds each value once.
  const Variant valores =
      VarArrayOf({static_cast<double>(kOperacaoProdutoInicial), static_cast<double>(kOperacaoProdutoFinal),
                  o->GetCodigoImpostoTIC(), o->GetVariacaoImpostoTIC(), o->GetCodigoImpostoOUTROS(),
                  o->GetVariacaoImpostoOUTROS(), o->GetCodigoImpostoComercio(), o->GetVariacaoImpostoComercio(),
                  FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal});
  // The text is built for the first establishment and reused by the following ones, so any value
  // that changes between establishments has to travel as a parameter.
  if (!cdsMovimentoProduto) {
    const String sql =
        FTipoMvto == 3 ? MontarSQLProduto(1) + " Union all " + MontarSQLProduto(2) : MontarSQLProduto(FTipoMvto);
    // One order for both engines: the lines of a model that keeps the built order print alike everywhere.
    cdsMovimentoProduto = Nutildb::ExecutarSQL(sql + " order by 1, 4, 5", valores);
  } else {
    Nutildb::RefreshSQL(cdsMovimentoProduto, valores);
  }
  FMapMovto = std::make_unique<TMapMovto>();
  Nfieldmapper_u::FieldMapper()->MapearFields(cdsMovimentoProduto, FMapMovto.get());
  auto regra = std::make_unique<TnDMRegraBaseCalculo>(nullptr);
  regra->RegistrarFields(cdsMovimentoProduto);
  // The dataset outlives this call, while the rule object and the map do not. Being declared after
  // regra, this guard is destroyed before it, so the fields are unregistered while the rule object
  // still exists, also on an exception.
  struct Limpeza {
    TSocialSecurityTotalByProduct& r;
    TnDMRegraBaseCalculo& regra;
    ~Limpeza() {
      regra.UnRegistrarFields(r.cdsMovimentoProduto);
      r.FMapMovto.reset();
    }
  } limpeza{*this, *regra};
  TnContPatronalNCM* regras = o->RegrasNCM();
  const TMapMovto& m = *FMapMovto;
  const TMapDado& d = *FMapDado;
  for (cdsMovimentoProduto->First(); !cdsMovimentoProduto->Eof(); cdsMovimentoProduto->Next()) {
    const String ncm = m.CodigoNCM->AsString();
    const int cfop = m.CodigoCFOP->AsInteger();
    cdsDados->Append();
    d.Movimento->SetAsInteger(m.Movimento->AsInteger());
    d.CodigoEmpresa->SetAsInteger(FCodigoEmpresa);
    d.CodigoEstab->SetAsInteger(FCodigoEstab);
    d.CodigoPessoa->SetAsInteger(m.CodigoPessoa->AsInteger());
    d.CodigoProduto->SetAsString(IntToStr(m.CodigoProduto->AsInteger()));
    d.DescrProduto->SetAsString(m.DescrProduto->AsString());
    d.CodigoCFOP->SetAsInteger(cfop);
    d.DescrCFOP->SetAsString(m.DescrCFOP->AsString());
    d.Seq->SetAsString(m.Seq->AsString());
    d.CodigoNCM->SetAsString(ncm);
    d.CodigoAtividade->SetAsString(AtividadeGenerica(m.Tipo->IsNull() ? 0 : m.Tipo->AsInteger(),
                                                     m.CodigoOperacaoFis->AsInteger(),
                                                     regras->GetCodAtividadeFabrica(ncm)));
    d.ChaveLctoFis->SetAsFloat(m.ChaveLctoFis->AsFloat());
    d.DataLctofis->SetAsDateTime(m.DataLctofis->AsDateTime());
    d.NumeroNF->SetAsString(m.NumeroNF->AsString());
    d.ValorReceita->SetAsFloat(Nutil::RoundValor(regra->ExecutarFormulaFISProd(m.RegraReceita->AsString()), 2));
    // Unlike the natures, product lines use these three tests whatever the period, and the main
    // activity plays no part.
    if (Nfissfuncoes_u::EhCFOPExportacao(cfop) || EhAtividadeNaoIncidente(d.CodigoAtividade->AsString()) ||
        EhReceitaNaoIncidentePredominante()) {
      d.BaseCalculo->SetAsFloat(0);
      d.Aliquota->SetAsFloat(0);
      d.ValorImposto->SetAsFloat(0);
    } else {
      d.BaseCalculo->SetAsFloat(Nutil::RoundValor(regra->ExecutarFormulaFISProd(m.RegraBaseCalculo->AsString()), 2));
      // The rate depends on the product's NCM here, whereas the natures take it from the
      // operation.
      d.Aliquota->SetAsFloat(AliquotaNCM(ncm));
      d.ValorImposto->SetAsFloat(CalcularImposto(d.BaseCalculo->AsFloat(), d.Aliquota->AsFloat()));
    }
    cdsDados->Post();
    if (FTotalizar != tnTotalizar::tnTNenhum) {
      SomarTotalNatureza();
      SomarTotalClassificacao();
    }
  }
}

// Adds the current row of cdsDados to its total, creating the total on first use. A new record has
// null amounts, which count as 0: revenues of 100 and then 50 under one key leave 150. The
// description is rewritten each time, so the last one stays.
void TSocialSecurityTotalByProduct::SomarTotal(int tipo, int codigo, const String& descricao) {
  const int empresa = FMapDado->CodigoEmpresa->AsInteger();
  if (cdsTotal->FindKey({tipo, empresa, codigo}))
    cdsTotal->Edit();
  else
    cdsTotal->Append();
  cdsTotal->FieldByName("TipoTotal")->SetAsInteger(tipo);
  cdsTotal->FieldByName("CodigoEmpresa")->SetAsInteger(empresa);
  cdsTotal->FieldByName("Codigo")->SetAsInteger(codigo);
  cdsTotal->FieldByName("Descricao")->SetAsString(descricao);
  const std::pair<const char*, TField*> somas[] = {{"VlrReceita", FMapDado->ValorReceita},
                                                   {"VlrBaseCalculo", FMapDado->BaseCalculo},
                                                   {"VlrImposto", FMapDado->ValorImposto}};
  for (const auto& [coluna, valor] : somas) {
    TField* f = cdsTotal->FieldByName(coluna);
    f->SetAsFloat((f->IsNull() ? 0.0 : f->AsFloat()) + valor->AsFloat());
  }
  cdsTotal->Post();
}

void TSocialSecurityTotalByProduct::SomarTotalNatureza() {
  SomarTotal(1, FMapDado->CodigoCFOP->AsInteger(),
             FMapDado->CodigoCFOP->AsString() + " - " + FMapDado->DescrCFOP->AsString());
}

void TSocialSecurityTotalByProduct::SomarTotalClassificacao() {
  const String ncm = FMapDado->CodigoNCM->AsString();
  // The key is the cleaned number, so totals are listed in numeric order, and codes that differ
  // only in what the cleaning removes share a line. The text shown remains the code as stored.
  SomarTotal(2, StrToInt(Nutil::LimparStrToInteger(ncm, "0")), ncm);
}

// ---- printing

String TSocialSecurityTotalByProduct::DescricaoEmpresa() {
  const int codigo = FMapDado->CodigoEmpresa->AsInteger();
  auto it = FNomesEmpresa.find(codigo);
  // Names are kept per company because the caption can be asked for repeatedly; a company that is
  // not found is remembered with an empty name and not queried again.
  if (it == FNomesEmpresa.end()) {
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
        "select NOMEEMPRESA from EMPRESA where CODIGOEMPRESA = :pCodigoEmpresa", VarArrayOf({codigo})));
    it = FNomesEmpresa.emplace(codigo, ds->IsEmpty() ? String() : Trim(ds->Fields(0)->AsString())).first;
  }
  return "Empresa: " + IntToStr(codigo) + " - " + it->second;
}

// Sets up the groups and the matching sort order. The index must begin with the break fields in
// the order the breaks are added, otherwise a group would be closed and opened again each time its
// value returns.
void TSocialSecurityTotalByProduct::MontarQuebras() {
  FQuebra = std::make_unique<TnQuebra>(cdsDados);
  FQuebra->OnCabecalho = [this](const String& texto) { DoImprimirQuebra(texto); };
  FQuebra->OnTotal = [this](const String& titulo, bool quebra, const std::vector<double>& totais) {
    DoImprimirTotal(titulo, quebra, totais);
  };
  TMapDado& d = *FMapDado;
  // The order of these three calls fixes the positions DoImprimirTotal reads: 0 revenue, 1 base, 2
  // tax.
  FQuebra->AddTotalizador(d.ValorReceita);
  FQuebra->AddTotalizador(d.BaseCalculo);
  FQuebra->AddTotalizador(d.ValorImposto);
  FQuebra->AddQuebra("Total Geral da Empresa Neste Período", d.CodigoEmpresa, [this] { return DescricaoEmpresa(); });
  // Model 1 breaks only by company and lists the lines by document. Models other than 1 and 2 also
  // get just the company break, but keep the order in which the rows were built.
  if (FModelo == 1) {
    cdsDados->SetIndexFieldNames("CODIGOEMPRESA;CHAVELCTOFIS;NumeroNF;SEQ");
    AcrescentarOrdem();
    return;
  }
  if (FModelo != 2) return;
  String indice = "CODIGOEMPRESA;MOVIMENTO";
  FQuebra->AddQuebra("Total do Movimento", d.Movimento,
                     [&d] { return String(d.Movimento->AsInteger() == 1 ? "Movimento Entrada" : "Movimento Saida"); });
  // The caption functions read the current row through FMapDado, so they may be called only while
  // that map exists.
  auto natureza = [&d] { return "Natureza: " + d.CodigoCFOP->AsString() + " " + d.DescrCFOP->AsString(); };
  auto classificacao = [&d] { return "Classificação Fiscal: " + d.CodigoNCM->AsString(); };
  // Each choice extends the breaks and the index together. With pAgrupar "1" and pOrdenar 1 the
  // final index is CODIGOEMPRESA;MOVIMENTO;CodigoCFOP;CODIGOPRODUTO: three break fields, then the
  // order inside the innermost group.
  if (CompareText(FAgrupar, "1;2") == 0) {
    indice += ";CodigoCFOP;CodigoNCM";
    FQuebra->AddQuebra("Total da Natureza", d.CodigoCFOP, natureza);
    FQuebra->AddQuebra("Total da Classificação", d.CodigoNCM, classificacao);
  } else if (CompareText(FAgrupar, "1") == 0) {
    indice += ";CodigoCFOP";
    FQuebra->AddQuebra("Total da Natureza", d.CodigoCFOP, natureza);
  } else if (CompareText(FAgrupar, "2") == 0) {
    indice += ";CodigoNCM";
    FQuebra->AddQuebra("Total da Classificação", d.CodigoNCM, classificacao);
  }
  cdsDados->SetIndexFieldNames(indice);
  AcrescentarOrdem();
  FQuebra->SetFieldQuebraPagina(FQuebraPorMovimento ? d.Movimento : d.CodigoEmpresa);
}

// Appends the chosen order behind the existing index, so it sorts only within the groups. Product
// codes are text in cdsDados, hence "10" comes before "9". Values other than 1 and 3 add nothing.
void TSocialSecurityTotalByProduct::AcrescentarOrdem() {
  if (FOrdenar == 1)
    cdsDados->SetIndexFieldNames(cdsDados->GetIndexFieldNames() + ";CODIGOPRODUTO");
  else if (FOrdenar == 3)
    cdsDados->SetIndexFieldNames(cdsDados->GetIndexFieldNames() + ";CodigoNCM");
}

void TSocialSecurityTotalByProduct::ImprimirSecao11() { RepPrintSection(kFecho); }

// The R parameters are shared by several sections with different meanings, so each printing method
// has to set its own just before printing.
void TSocialSecurityTotalByProduct::ImprimirLinhaDetalhe() {
  const TMapDado& d = *FMapDado;
  RepParam("R1", d.ChaveLctoFis->AsString());
  RepParam("R2", d.CodigoPessoa->AsString());
  RepParam("R3", DateToStr(d.DataLctofis->AsDateTime()));
  RepParam("R4", d.NumeroNF->AsString());
  RepParam("R5", d.Seq->AsString());
  RepParam("R6", d.CodigoProduto->AsString());
  RepParam("R7", d.CodigoNCM->AsString());
  RepParam("R8", d.CodigoAtividade->AsString());
  RepParam("R9", FormatarValor(d.ValorReceita->AsFloat()));
  RepParam("R10", FormatarValor(d.BaseCalculo->AsFloat()));
  RepParam("R11", FormatarValor(d.Aliquota->AsFloat()));
  RepParam("R12", FormatarValor(d.ValorImposto->AsFloat()));
  // When the room asked for is not available, the closing section is printed first and the page
  // marked as ended; only then does the line follow. The other printing methods repeat this
  // sequence.
  if (!Rep()->CanPrintSection({{kDetalhe, 2}})) {
    ImprimirSecao11();
    Rep()->SetCSLIsPageEnd(true);
  }
  RepPrintSection(kDetalhe);
}

void TSocialSecurityTotalByProduct::DoImprimirQuebra(const String& texto) {
  // Indents the heading by one blank per group level, so nested groups step to the right.
  RepParam("RQuebra", Nutil::PreencherEsquerda("", FQuebra->Nivel(), ' ') + texto);
  if (!Rep()->CanPrintSection({{kQuebra, 2}})) {
    ImprimirSecao11();
    Rep()->SetCSLIsPageEnd(true);
  }
  RepPrintSection(kQuebra);
}

void TSocialSecurityTotalByProduct::DoImprimirTotal(const String& titulo, bool quebraPagina,
                                                    const std::vector<double>& totais) {
  RepParam("RDescrTotalQuebra", titulo);
  RepParam("R1", FormatarValor(totais[0]));
  RepParam("R2", FormatarValor(totais[1]));
  RepParam("R3", FormatarValor(totais[2]));
  if (!Rep()->CanPrintSection({{kTotal, 2}})) {
    ImprimirSecao11();
    Rep()->SetCSLIsPageEnd(true);
  }
  RepPrintSection(kTotal);
  if (quebraPagina) {
    ImprimirSecao11();
    RepEndOfPage(true);
  }
  // Level 0 is the outermost total, that of the company, after which the company's totalizations
  // are printed.
  if (FQuebra->Nivel() == 0) {
    ImprimirSecao11();
    ImprimirTotalizacoes();
  }
}

void TSocialSecurityTotalByProduct::ImprimirTotalizacoes() {
  switch (FTotalizar) {
    case tnTotalizar::tnTNenhum:
      return;
    case tnTotalizar::tnTAmbos:
      ImprimirTotalizacao(1, "Totais Por Natureza(CFOP)");
      // Closes the first table before the second one starts.
      ImprimirSecao11();
      ImprimirTotalizacao(2, "Totais Por Classificação Fiscal");
      break;
    case tnTotalizar::tnTClassif:
      ImprimirTotalizacao(2, "Totais Por Classificação Fiscal");
      break;
    case tnTotalizar::tnTNatureza:
      ImprimirTotalizacao(1, "Totais Por Natureza(CFOP)");
      break;
    default:
      break;
  }
  if (Rep()->CanPrintSection(kQuebra)) ImprimirSecao11();
}

void TSocialSecurityTotalByProduct::ImprimirTotalizacao(int tipo, const String& titulo) {
  // Takes the company from the current row of cdsDados, so it relies on the cursor still standing
  // on a row of the company just totalled.
  const int empresa = FMapDado->CodigoEmpresa->AsInteger();
  cdsTotal->SetIndexFieldNames("TipoTotal;CodigoEmpresa;Codigo");
  // Only two of the three index columns are given, which selects all codes of this type and
  // company in ascending order.
  cdsTotal->SetRange({tipo, empresa}, {tipo, empresa});
  struct Intervalo {
    TnClientDataSet* ds;
    ~Intervalo() { ds->CancelRange(); }
  } intervalo{cdsTotal};
  // Without totals neither the titles nor the TOTAL line appear; the guard still cancels the
  // range.
  if (cdsTotal->IsEmpty()) return;
  double receita = 0, base = 0, imposto = 0;
  ImprimirTituloTotalizacao(titulo);
  const TField* descricao = cdsTotal->FieldByName("Descricao");
  const TField* vReceita = cdsTotal->FieldByName("VlrReceita");
  const TField* vBase = cdsTotal->FieldByName("VlrBaseCalculo");
  const TField* vImposto = cdsTotal->FieldByName("VlrImposto");
  for (cdsTotal->First(); !cdsTotal->Eof(); cdsTotal->Next()) {
    RepParam("R1", descricao->AsString());
    RepParam("R2", FormatarValor(vReceita->AsFloat()));
    RepParam("R3", FormatarValor(vBase->AsFloat()));
    RepParam("R4", FormatarValor(vImposto->AsFloat()));
    if (!Rep()->CanPrintSection({{kLinhaTotalizacao, 2}})) {
      ImprimirSecao11();
      Rep()->SetCSLIsPageEnd(true);
    }
    RepPrintSection(kLinhaTotalizacao);
    receita += vReceita->AsFloat();
    base += vBase->AsFloat();
    imposto += vImposto->AsFloat();
  }
  ImprimirTotalTotalizacao(receita, base, imposto);
}

void TSocialSecurityTotalByProduct::ImprimirTituloTotalizacao(const String& titulo) {
  ImprimirLinhaVazia();
  if (!Rep()->CanPrintSection({{kTexto, 3}})) {
    ImprimirSecao11();
    Rep()->SetCSLIsPageEnd(true);
  }
  // Must come after the blank line above, because ImprimirLinhaVazia prints the same section and
  // empties R1.
  RepParam("R1", titulo);
  RepPrintSection(kTexto);
  ImprimirLinhaVazia();
  RepPrintSection(kTitulosTotalizacao);
}

// Reuses the section of the group totals, so the amounts go to R1 to R3, while the lines above
// them use R2 to R4 with the description in R1.
void TSocialSecurityTotalByProduct::ImprimirTotalTotalizacao(double receita, double base, double imposto) {
  RepParam("RDescrTotalQuebra", "TOTAL");
  RepParam("R1", FormatarValor(receita));
  RepParam("R2", FormatarValor(base));
  RepParam("R3", FormatarValor(imposto));
  RepPrintSection(kTotal);
}

void TSocialSecurityTotalByProduct::ImprimirLinhaVazia() {
  RepParam("R1", "");
  RepPrintSection(kTexto);
}

void TSocialSecurityTotalByProduct::DoParamChange(TObject*, TnpqParamItem* item) {
  if (!item) return;
  TnpqPowerParam* params = Rep()->GetParams();
  auto texto = [&](const char* nome) {
    TnpqParamItem* i = params->EdFindFieldControl(nome);
    return i ? i->GetAsString() : String();
  };
  if (CompareText(item->Name(), "pModelo") == 0) {
    const bool ativo = StrToIntDef(Trim(texto("pModelo")), 0) == 2;
    // Only model 2 uses the grouping in MontarQuebras, so for other models the choice is emptied
    // as well as disabled.
    if (!ativo)
      if (TnpqParamItem* agrupar = params->EdFindFieldControl("pAgrupar")) agrupar->SetAsString("");
    params->EdEnabledField("pAgrupar", ativo);
  } else if (CompareText(item->Name(), "pCodigoEmpresa") == 0) {
    // Prepares the shared control object for the company being chosen, with unreadable values
    // becoming 0. GerarMovimento sets company and dates again for each establishment, so a run
    // does not depend on what is left here.
    TnUtilContPatronal* opcao = Nutilcontpatronal_u::UtilControlePatronal();
    opcao->SetCodigoEmpresa(StrToIntDef(Trim(texto("pCodigoEmpresa")), 0));
    opcao->SetDataFinal(StrToDateDef(Trim(texto("pDataFinal")), TDateTime(0)));
    opcao->RegrasNCM()->SetDataInicial(StrToDateDef(Trim(texto("pDataInicial")), TDateTime(0)));
    params->EdEnabledField("pCodigoProduto", true);
    params->EdEnabledField("pClassifFiscal", true);
  }
}

FISREP_REPORT_CLASS(TSocialSecurityTotalByProduct)
