// The CFOP register listing over the main data set, with the complementary operations of CFOPCOMPL.
#include "reports/listings/CfopList/CfopList.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "reports/listings/common/Listing.h"

namespace {

// Prints the CFOPs of the main data set, either as one line each or as a full block with taxes,
// exclusion reason and complementary operations; pCompleto, kept in FTipo, picks the layout.
// ImprimirInterno walks the rows, opens a heading whenever the establishment changes and loads
// that establishment's complementary operations into curCompl, which both layouts search. Texts
// reach the sections through report parameters, so each parameter must be set before its section
// is printed.
constexpr int kCabecalhoResumido = 8, kLinhaResumida = 9, kCabecalhoCFOP = 10, kLinhaExtra = 11, kLinhaGrade = 12,
              kCabecalhoEstab = 13, kSeparador = 14, kAposEstab = 15;

// The position is the exclusion code less one, so the order of these texts must not change.
const char* const kMotivosExclusao[] = {
    "Destinadas a uso ou consumo ou ativo fixo",
    "Prestação de serviços sujeitas a ISS",
    "25% das transferências efetuadas a preço venda varejo",
    "Subsídio concedido por órgãos dos Governos Federal/Estadual/Municipal",
    "IPI relativo a aquisição e/ou saída matéria prima/mercadoria",
    "De conserto, reparo ou industrialização",
    "De demonstração, consignação e exposição",
    "Com destino a dep. fechado e/ou armazém geral",
    "Alienação fiduciaria em garantia",
    "Relativas as mercadorias de terceiros",
    "Parcela do ICMS paga na fonte (Substituição Tributária)",
    "Não considera no quadro \"M\" e nos Anexos",
};

}  // namespace

TCfopList::TCfopList(TnrwReport* rep) : TnrwBaseDll(rep) {}

TCfopList::~TCfopList() = default;

void TCfopList::DoAdd(TObject*, int Section) {
  // Reacting to section 1 alone also keeps the sections printed here from setting off further
  // ones.
  if (Section != 1) return;
  if (FTipo == 2) RepPrintSection(kCabecalhoResumido);
  if (FTipo == 1) RepPrintSection(kSeparador);
}

// Puts the label and the field's text into pRegraBase and tells the caller whether there is
// anything to print. The parameter is cleared first, so a null field leaves no text from an
// earlier call.
bool TCfopList::ExisteValor(const String& campo, const String& rotulo) {
  Rep()->GetParams()->SetValues("pRegraBase", "");
  const TField* f = DataSet()->FieldByName(campo);
  if (f->IsNull()) return false;
  String texto = f->AsString();
  // Code 0 means no exclusion. Codes 1 to 12 are replaced by their text, so 3 gives the third
  // entry; any other code prints as its number.
  if (SameText(campo, "ExvalorAdicional")) {
    const int codigo = StrToInt(texto);
    if (codigo == 0) return false;
    if (codigo >= 1 && codigo <= 12) texto = kMotivosExclusao[codigo - 1];
  }
  Rep()->GetParams()->SetValues("pRegraBase", rotulo + texto);
  return true;
}

// Fills one of the four grid columns with "Sim" or "Não" for a tax flag of the current row. A rate
// is added only when the flag is set and a rate field is named: a rate of 1.5 gives "Sim (1,50)".
void TCfopList::ExibirImposto(const String& _ACampo, const String& _ARotulo, const String& _AAliq, int _ACol) {
  const String valor = DataSet()->FieldByName(_ACampo)->AsInteger() != 0 ? "Sim" : "Não";
  String texto = _ARotulo + valor;
  if (!_AAliq.empty() && valor != "Não")
    texto = _ARotulo + "Sim" + FormatFloat(" (0.00)", DataSet()->FieldByName(_AAliq)->AsFloat());
  Rep()->GetParams()->SetValues("pCol" + IntToStr(_ACol), texto);
}

void TCfopList::CarregarComplementos(int empresa, int estab) {
  const Variant valores = VarArrayOf({empresa, estab});
  // The one-line layout only asks whether a CFOP has complements, so distinct codes are enough;
  // the full layout also needs each operation's code.
  if (FTipo == 2)
    listings::OpenOrRefresh(curCompl,
                            "select distinct(CODIGOCFOP) from CFOPCOMPL where CODIGOEMPRESA = :pCodigoEmpresa  and "
                            "CODIGOESTAB = :pCodigoEstab order by CODIGOCFOP",
                            valores);
  else
    listings::OpenOrRefresh(curCompl,
                            "select T0.CODIGOCFOP, T0.CODIGOOPERACAOFIS, T1.DESCROPERACAOFIS from CFOPCOMPL T0, "
                            "OPERACAOFIS T1 where T0.CODIGOOPERACAOFIS = T1.CODIGOOPERACAOFIS and T0.CODIGOEMPRESA = "
                            ":pCodigoEmpresa and T0.CODIGOESTAB = :pCodigoEstab order by T0.CODIGOCFOP, "
                            "T0.CODIGOOPERACAOFIS",
                            valores);
}

// Prints the block of the main data set's current row. The grid parameters are shared by all its
// lines, so each set of four is printed before the next one overwrites it.
void TCfopList::ImprimirCompleto(int cfop) {
  RepPrintSection(kCabecalhoCFOP);
  ExibirImposto("ApuraICMS", "ICMS: ", "", 1);
  ExibirImposto("ApuraFunRural", "FunRural: ", "", 2);
  ExibirImposto("ApuraIRRFRet", "Ret. IRRF: ", "AliqIRRFRet", 3);
  ExibirImposto("ApuraISSQNRet", "Ret. ISSQN: ", "AliqISSQNRet", 4);
  RepPrintSection(kLinhaGrade);
  ExibirImposto("ApuraISS", "ISS: ", "", 1);
  ExibirImposto("Apurasubtribut", "Sub. Tribut.: ", "", 2);
  ExibirImposto("ApuraIRPJRet", "Ret. IRPJ: ", "AliqIRPJRet", 3);
  // PIS, COFINS and CSLL share one flag field and differ only in their rate field.
  ExibirImposto("Apurapiscofinscsllret", "Ret. PIS: ", "AliqPISRet", 4);
  RepPrintSection(kLinhaGrade);
  ExibirImposto("ApuraIPI", "IPI: ", "", 1);
  ExibirImposto("Apurapiscofinsoutros", "PIS/COFINS/OUTROS: ", "", 2);
  ExibirImposto("ApuraINSSRet", "Ret. INSS: ", "AliqINSSRet", 3);
  ExibirImposto("Apurapiscofinscsllret", "Ret. COFINS: ", "AliqCOFINSRet", 4);
  RepPrintSection(kLinhaGrade);
  // The last grid line uses column 4 alone; without clearing, the other three would repeat the IPI
  // line's texts.
  for (const char* col : {"pCol1", "pCol2", "pCol3"}) Rep()->GetParams()->SetValues(col, "");
  ExibirImposto("Apurapiscofinscsllret", "Ret. CSLL: ", "AliqCSLLRet", 4);
  RepPrintSection(kLinhaGrade);

  // The second call overwrites pRegraBase, so the reason has to be printed first. The base rule is
  // looked at only when there is a reason.
  if (ExisteValor("ExvalorAdicional", "Exclusão do Valor Adicional: ")) {
    RepPrintSection(kLinhaExtra);
    if (ExisteValor("RegraBaseExvalorAdicional", "Regra Base Exclusão do Valor Adicional: "))
      RepPrintSection(kLinhaExtra);
  }
  if (!curCompl->FindKey({cfop})) return;
  String complementos;
  // curCompl holds the whole establishment, so the scan runs from its first row and picks out this
  // CFOP's operations.
  for (curCompl->First(); !curCompl->Eof(); curCompl->Next())
    if (curCompl->FieldByName("CODIGOCFOP")->AsInteger() == cfop)
      complementos += ", " + curCompl->FieldByName("CODIGOOPERACAOFIS")->AsString();
  // Each code was added with a leading ", ", and substr(2) drops the first one: ", 560, 561"
  // becomes "560, 561". The successful FindKey above means at least one code was collected, so the
  // text is long enough to cut.
  Rep()->GetParams()->SetValues("pRegraBase", "Complementar: Sim (" + complementos.substr(2) + ")");
  RepPrintSection(kLinhaExtra);
}

void TCfopList::ImprimirInterno() {
  // StrToInt raises on a pCompleto that is not a number, before anything is bound or printed.
  FTipo = StrToInt(RepParam("pCompleto"));
  TnClientDataSet* main = DataSet();
  main->First();
  Rep()->OnAfterSection.Bind(this, &TCfopList::DoAdd);
  // Releases the complements and unbinds the event on every exit, including a cancelled run or an
  // exception, so the report does not call back into this object afterwards.
  struct Limpeza {
    TCfopList& l;
    ~Limpeza() {
      l.curCompl.reset();
      l.Rep()->OnAfterSection.Clear();
    }
  } limpeza{*this};
  const int total = main->RecordCount();
  const listings::DescriptionFilter descricao(RepParam("pDescrCFOP"));
  const TField* descrCFOP = main->FieldByName("DescrCFOP");
  const TField* fEmpresa = main->FieldByName("CodigoEmpresa");
  const TField* fEstab = main->FieldByName("CodigoEstab");
  const TField* fCFOP = main->FieldByName("CodigoCFOP");
  int empresaAnterior = 0, estabAnterior = 0, feitos = 0;
  int complEmpresa = 0, complEstab = 0;
  bool inicioPagina = true;
  while (!main->Eof()) {
    // Rows filtered out by description are skipped before any heading is considered, so an
    // establishment with no matching CFOP prints nothing.
    if (!descricao.Matches(descrCFOP->AsString())) {
      main->Next();
      continue;
    }
    const int empresa = fEmpresa->AsInteger(), estab = fEstab->AsInteger(), cfop = fCFOP->AsInteger();
    if (empresa != empresaAnterior || estab != estabAnterior) {
      // The separator stands between establishments on the same page; at the start of a page there
      // is nothing to separate.
      if (!inicioPagina) RepPrintSection(kSeparador);
      inicioPagina = false;
      RepPrintSection(kCabecalhoEstab);
      if (FTipo == 2) RepPrintSection(kAposEstab);
    }
    empresaAnterior = empresa;
    estabAnterior = estab;
    // One establishment's complementary operations serve all its CFOPs.
    if (!curCompl || empresa != complEmpresa || estab != complEstab) {
      CarregarComplementos(empresa, estab);
      complEmpresa = empresa;
      complEstab = estab;
    }
    if (FTipo == 2) {
      Rep()->GetParams()->SetValues("pCompl", curCompl->FindKey({cfop}) ? "Sim" : "Não");
      RepPrintSection(kLinhaResumida);
    } else {
      ImprimirCompleto(cfop);
    }
    // The row is counted after it has printed, and a true result stops the loop there.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    main->Next();
    if (!main->Eof() && fEmpresa->AsInteger() != empresaAnterior) {
      // A new company always starts a page, continuous print or not.
      Rep()->SetCSLIsPageEnd(true);
      inicioPagina = true;
    }
  }
}

FISREP_REPORT_CLASS(TCfopList)
