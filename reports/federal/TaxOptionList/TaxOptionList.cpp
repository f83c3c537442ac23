// The tax-regime option list. Sections: 8 a text line (company, establishment or blank line, RTexto), 9 the option
// line; which of the values written each kind's layout shows is the layout's (TaxOptionList-<kind>.json).
#include "reports/federal/TaxOptionList/TaxOptionList.h"

#include <vector>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfisrepositorioimpoptante_u.h"
#include "host/fiscal/Nutilicmspe_u.h"
#include "host/util/Nrwutilapp.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

// Lists companies' tax options for one kind of tax, following one of two paths chosen by Federal.
// Federal kinds print a company line followed by its options; kinds 1, 2 and 10 group the options
// by establishment. In both, Carregar fills an option cursor and a map that reads its current row,
// and ImprimeDescricoes turns that row into report parameters. Parameters keep their values
// between prints, so LimparParametros has to blank what an earlier row left. Model 1 shows only
// the option in force, other models go through all the rows.
constexpr int kTexto = 8, kOpcao = 9;

String SimNao(int v) { return v == 1 ? "Sim" : "Não"; }

// Drops the slash when there is no variation: "1234" and "02" give "1234/02", while "1234" and an
// empty variation give "1234".
String FormatarImposto(const String& codigo, const String& variacao) {
  return variacao.empty() ? codigo : codigo + "/" + variacao;
}

// Unlike FormatarImposto, the separator is written even when a part is empty, so "1234" with no
// variation gives "1234 / ".
String ParEspacado(const String& codigo, const String& variacao) { return codigo + " / " + variacao; }

String TipoEstabelecimento(int tipo) {
  switch (tipo) {
    case 1:
      return "Único";
    case 2:
      return "Centralizado";
    case 3:
      return "Centralizador";
    default:
      return "";
  }
}

String FormaTributacao(int forma) {
  switch (forma) {
    case 1:
      return "Lucro Real";
    case 5:
      return "Lucro presumido";
    case 9:
      return "Imune e Isentas";
    default:
      return "";
  }
}

// The office's texts as they print (spelling included).
String Incidencia(int incidencia) {
  switch (incidencia) {
    case 1:
      return "Não-Cumalativo";
    case 2:
      return "Cumalativo";
    case 3:
      return "Não-Cumalativo e Cumulativo";
    default:
      return "";
  }
}

// Value 2 is the only one for which kind 33 also prints an amount.
String Fixo(int opcao) { return opcao == 1 ? "Junto SIMPLES" : opcao == 2 ? "Fixo" : "Não"; }

}  // namespace

TTaxOptionList::TTaxOptionList(TnrwReport* rep) : TnrwBaseDll(rep) {}

TTaxOptionList::~TTaxOptionList() { Liberar(); }

// Called before a run, after it and from the destructor, so it has to tolerate members that are
// already null. fldDescrImposto is only cleared, not deleted, because it is obtained together with
// curImposto.
void TTaxOptionList::Liberar() {
  Nutildb::DestruirSQL(curEstab);
  Nutildb::DestruirSQL(curMunicipio);
  Nutildb::DestruirSQL(curImposto);
  Nutildb::DestruirSQL(curOpcaoImposto);
  delete FMapEstab;
  FMapEstab = nullptr;
  delete FMapOpcaoImposto;
  FMapOpcaoImposto = nullptr;
  fldDescrImposto = nullptr;
}

// Decides more than the path: it also tells which columns the main data set must have and whether
// ImprimeDescricoes clears the values of a row not opted.
bool TTaxOptionList::Federal() const {
  switch (FTipoImposto) {
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 45:
    case 71:
    case 76:
      return true;
    default:
      return false;
  }
}

void TTaxOptionList::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (!main || main->IsEmpty()) return;
  const int total = main->RecordCount();
  FModelo = StrToIntDef(Trim(RepParam("pModelo")), 1);
  // An unreadable or empty date falls back to zero, which the next line refuses, so the rest can
  // count on a real base date.
  FDataBase = StrToDateDef(Trim(RepParam("pDataBase")), TDateTime(0));
  if (FDataBase == TDateTime(0)) throw Exception("Data Inválida!");
  FTipoImposto = StrToIntDef(Trim(RepParam("pTipoImposto")), 0);
  if (FTipoImposto == 0) throw Exception("Tipo imposto não informado internamente.");
  // Only kinds 71 and 76 take a filter, each from its own parameter. It is reset first so that a
  // value from an earlier run cannot remain.
  FFiltro = 0;
  if (FTipoImposto == 71) FFiltro = StrToIntDef(Trim(RepParam("pFormaTributacao")), 0);
  if (FTipoImposto == 76) FFiltro = StrToIntDef(Trim(RepParam("pIncidenciaTributaria")), 0);

  // Drops whatever an earlier run left. The tax and municipality cursors are created once and
  // reused for all companies of the run, so this is where they are renewed.
  Liberar();
  // Releases the cursors and maps on every way out, including an exception or the break on
  // progress.
  struct Limpeza {
    TTaxOptionList& r;
    ~Limpeza() { r.Liberar(); }
  } limpeza{*this};

  ixCodigoEmpresa = main->FieldByName("CODIGOEMPRESA")->Index();
  // The name and registration columns are looked up only for federal kinds, since
  // ImprimirEmpresaInscricao, which uses these indexes, is reached only from that path. The other
  // kinds can do without these columns.
  if (Federal()) {
    ixNomeEmpresa = main->FieldByName("NomeEmpresa")->Index();
    ixInscrFederal = main->FieldByName("InscrFederal")->Index();
    ixTipoInscr = main->FieldByName("TipoInscr")->Index();
  }
  int n = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEmpresa = main->Fields(ixCodigoEmpresa)->AsInteger();
    Listar();
    // A true result from the progress call ends the list after the company just printed.
    if (Rep()->CSLShowProgress(++n, total)) break;
  }
}

void TTaxOptionList::Listar() {
  if (!Federal()) {
    ListarOpcaoImposto();
    return;
  }
  Carregar();
  ControlarImpressaoImpostos();
}

// The option list of the company for the kind listed.
void TTaxOptionList::Carregar() {
  // The key holds the company and the base date, in that order, for all the loaders.
  const Variant chave = VarArrayOf({FCodigoEmpresa, FDataBase});
  using R = TnFisRepositorioImpOptante;
  switch (FTipoImposto) {
    case 30:
      R::CarregarOpcaoSimplesFederal(curOpcaoImposto, FMapOpcaoImposto, chave);
      break;
    case 31:
      R::CarregarOpcaoLucroPresumido(curOpcaoImposto, FMapOpcaoImposto, chave);
      break;
    case 32:
      R::CarregarOpcaoLucroRealPisCofins(curOpcaoImposto, FMapOpcaoImposto, chave);
      break;
    case 33:
      R::CarregarOpcaoSimplesNacional(curOpcaoImposto, FMapOpcaoImposto, chave);
      break;
    case 34:
      R::CarregarOpcaoLalur(curOpcaoImposto, FMapOpcaoImposto, chave);
      break;
    case 45:
      R::CarregarOpcaoContribPatronal(curOpcaoImposto, FMapOpcaoImposto, chave);
      break;
    case 71:
      R::CarregarOpcaoECF(curOpcaoImposto, FMapOpcaoImposto, chave, FFiltro);
      break;
    case 76:
      R::CarregarOpcaoEFD(curOpcaoImposto, FMapOpcaoImposto, chave, FFiltro);
      break;
    case 1:
      R::CarregarOpcaoICMS(curOpcaoImposto, FMapOpcaoImposto, chave, Trim(RepParam("pEstado")));
      break;
    case 2:
      R::CarregarOpcaoISSQN(curOpcaoImposto, FMapOpcaoImposto, chave);
      break;
    case 10:
      R::CarregarOpcaoIPI(curOpcaoImposto, FMapOpcaoImposto, chave);
      break;
    default:
      break;
  }
}

// Federal path for one company. With no option rows it prints nothing at all, not even the company
// line.
void TTaxOptionList::ControlarImpressaoImpostos() {
  if (curOpcaoImposto->IsEmpty()) return;
  CriarCurImposto();
  if (FModelo == 1) {
    // Model 1 looks at the last row only: rows with OPCAO 1 then 0 mean that the company is not
    // listed, while 0 then 1 lists it with the second row.
    curOpcaoImposto->Last();
    if (FMapOpcaoImposto->Inteiro("OPCAO") == 1) {
      ImprimirEmpresaInscricao();
      ImprimeDescricoes();
    } else {
      LimparParametros();
    }
  } else {
    ImprimirEmpresaInscricao();
    // Here rows not opted are printed too; ImprimeDescricoes decides what they show.
    for (curOpcaoImposto->First(); !curOpcaoImposto->Eof(); curOpcaoImposto->Next()) ImprimeDescricoes();
  }
  LinhaEmBranco();
}

void TTaxOptionList::ListarOpcaoImposto() {
  // Other kinds must stop here, because Carregar has no loader for them and the cursor and map are
  // dereferenced right after it.
  if (FTipoImposto != 1 && FTipoImposto != 2 && FTipoImposto != 10) return;
  Carregar();
  CriarCurImposto();
  // Establishments are read again for each company, while the tax and municipality tables are kept
  // from the first one.
  CarregarCurEstab();
  if (FTipoImposto == 2) CriarCurMunicipio();
  TnClientDataSet& c = *curOpcaoImposto;
  const TMapOpcaoImposto& m = *FMapOpcaoImposto;
  if (FModelo == 1) {
    // The option in force is each establishment's last row: the list's last row alone would leave every other
    // establishment of the company out.
    std::vector<int> ultimas;
    int anterior = 0;
    // Notes the record number of the last row of each run of equal establishments: rows of
    // establishments 1, 1, 2 give records 2 and 3. It relies on the rows of one establishment
    // being adjacent; if they were scattered, it would be listed more than once. The empty test
    // makes the first row always open an entry, whatever its code.
    for (c.First(); !c.Eof(); c.Next()) {
      const int estab = m.Inteiro("CODIGOESTAB");
      if (!ultimas.empty() && estab == anterior)
        ultimas.back() = c.RecNo();
      else
        ultimas.push_back(c.RecNo());
      anterior = estab;
    }
    for (int recNo : ultimas) {
      // The map reads the cursor's current row, so moving the cursor is enough to make the calls
      // below see this option.
      c.SetRecNo(recNo);
      ImprimirEstabelecimento();
      // The establishment line appears even when its last option is not opted; only the option
      // line is left out.
      if (m.Inteiro("OPCAO") == 1)
        ImprimeDescricoes();
      else
        LimparParametros();
      LinhaEmBranco();
    }
    return;
  }
  c.First();
  while (!c.Eof()) {
    const int estab = m.Inteiro("CODIGOESTAB");
    ImprimirEstabelecimento();
    // The end test comes first, so that the establishment code is not read past the last row. The
    // inner loop does all the advancing, leaving the cursor on the next establishment for the
    // outer loop.
    while (!c.Eof() && m.Inteiro("CODIGOESTAB") == estab) {
      if (m.Inteiro("OPCAO") == 1)
        ImprimeDescricoes();
      else
        LimparParametros();
      c.Next();
    }
    LinhaEmBranco();
  }
}

void TTaxOptionList::ImprimirEmpresaInscricao() {
  TnClientDataSet* main = DataSet();
  // Reads the main data set where ImprimirInterno left it, on the current company. The code is
  // padded to four digits, so 7 prints as 0007.
  const int codigo = main->Fields(ixCodigoEmpresa)->AsInteger();
  RepParam("RTexto", "Empresa: " + FormatFloat("0000", codigo) + "  " + main->Fields(ixNomeEmpresa)->AsString() +
                         ", " +
                         Xorbfuncoes_u::FormatarInscrFederal(main->Fields(ixTipoInscr)->AsInteger() - 1,
                                                             main->Fields(ixInscrFederal)->AsString(), codigo, true));
  RepPrintSection(kTexto);
}

// Positions curEstab as well as testing for the row, so FMapEstab may be read only after this has
// returned true.
bool TTaxOptionList::LocalizarEstab(int codigoEstab) { return curEstab->FindKey({codigoEstab}); }

// Builds the heading from the current option row. If the establishment is not found, the line has
// the company code alone; otherwise the end of the text depends on the kind: state registration,
// municipality or federal registration.
void TTaxOptionList::ImprimirEstabelecimento() {
  const int estab = FMapOpcaoImposto->Inteiro("CODIGOESTAB");
  String texto = "Empresa: " + IntToStr(FCodigoEmpresa);
  if (LocalizarEstab(estab)) {
    const TMapEstab& e = *FMapEstab;
    texto += "  " + e.CodigoEstab() + " - " + e.NomeEstab();
    if (FTipoImposto == 1) {
      texto += ", " + e.SiglaEstado() + ", " + Xorbfuncoes_u::FormatarInscricaoEstadual(e.InscrEstad());
      if (UpperCase(e.SiglaEstado()) == "PE") texto += ", " + GetDescricaoICMSPE(estab);
    } else if (FTipoImposto == 2) {
      texto += ", " + GetMunicipio(e.SiglaEstado(), e.CodigoMunic());
    } else if (FTipoImposto == 10) {
      texto += ", " + Nrwutilapp::FormatarInscrFed(e.TipoInscr(), e.InscrFederal(), true);
    }
  }
  RepParam("RTexto", texto);
  RepPrintSection(kTexto);
}

String TTaxOptionList::GetDescricaoICMSPE(int codigoEstab) {
  TnUtilICMSPE* pe = Nutilicmspe_u::ControleICMSPE();
  // The company, establishment and date must all be set before the type is asked for. The object
  // is obtained from the unit and is not freed here.
  pe->SetCodigoEmpresa(FCodigoEmpresa);
  pe->SetCodigoEstab(codigoEstab);
  pe->SetDataOpcao(FDataBase);
  switch (pe->GetTipoApuracao()) {
    case 1:
      return " SEF I";
    case 2:
      return " SEF II";
    default:
      return "";
  }
}

String TTaxOptionList::GetMunicipio(const String& uf, int codigoMunic) {
  // The key parts follow the order of the index set in CriarCurMunicipio. When the municipality is
  // not found, the state alone is shown.
  if (curMunicipio && curMunicipio->FindKey({uf, codigoMunic}))
    return curMunicipio->Fields(ixMUN_NomeMunic)->AsString() + " / " + uf;
  return uf;
}

// Adds the description to the code when the tax table has one. With "1234" and "02" the text
// starts as "1234/02" and the search key is 1234 and 2. A blank or non-numeric part is searched as
// -1, and when nothing is found the code stands alone.
String TTaxOptionList::GetDescrImposto(const String& codigo, const String& variacao) {
  String texto = FormatarImposto(codigo, variacao);
  if (!texto.empty() && curImposto &&
      curImposto->FindKey({StrToIntDef(Trim(codigo), -1), StrToIntDef(Trim(variacao), -1)}))
    texto += "  " + fldDescrImposto->AsString();
  return texto;
}

// The qualifier comes from the current option row, so the option cursor must be on the row being
// printed.
String TTaxOptionList::GetEnquadramento(int regime, int porte) {
  return TnFisRepositorioImpOptante::GetEnquadramento(FTipoImposto, regime, porte,
                                                      FMapOpcaoImposto->Texto("QUALIFICADOR"));
}

// Writes the parameters of the current option row and prints one option line. A new parameter
// filled here also needs its name in LimparParametros, or a later row not opted could show the old
// value.
void TTaxOptionList::ImprimeDescricoes() {
  const TMapOpcaoImposto& m = *FMapOpcaoImposto;
  RepParam("ROpcao", SimNao(m.Inteiro("OPCAO")));
  RepParam("RDataOpcao", m.Texto("DATAOPCAO"));
  auto texto = [&](const char* par) { return FormatarImposto(m.Codigo(par), m.Variacao(par)); };
  auto espacado = [&](const char* par) { return ParEspacado(m.Codigo(par), m.Variacao(par)); };
  const bool opcao = Trim(m.Texto("OPCAO")) == "1";
  // A row not opted prints without the details of its kind. Kind 45 is exempt and fills its three
  // taxes whatever the option.
  if (FTipoImposto != 45 && !opcao) {
    // Kinds 1, 2 and 10 come here only when opted.
    if (Federal()) LimparParametros();
    RepPrintSection(kOpcao);
    return;
  }
  switch (FTipoImposto) {
    case 30:
      RepParam("RImposto", GetDescrImposto(m.Codigo("IMPOSTO"), m.Variacao("IMPOSTO")));
      RepParam("REnquadramento", GetEnquadramento(0, m.Inteiro("PORTE")));
      break;
    case 31:
      RepParam("REnquadramento", GetEnquadramento(0, m.Inteiro("PORTE")));
      RepParam("RPIS", texto("PIS"));
      RepParam("RCOFINS", texto("COFINS"));
      // The monthly label appears when either contribution has a code and is blank when both are
      // missing.
      RepParam("RPeriodo1", !m.Codigo("COFINS").empty() || !m.Codigo("PIS").empty() ? "Mensal" : "");
      RepParam("RCSLL", texto("CSLL"));
      // PORTE 1 takes the code from the IRPJ2 pair, any other value from IRPJ.
      RepParam("RIRPJ", m.Inteiro("PORTE") == 1 ? texto("IRPJ2") : texto("IRPJ"));
      RepParam("RPeriodo2", TnFisRepositorioImpOptante::GetPeriodo(31, m.Inteiro("PERIODOIRPJCSLL")));
      break;
    case 32:
      RepParam("REnquadramento",
               m.Inteiro("INCIDENCIA") == 1 ? "Não-Cumulativo" : "Não-Cumulativo e Cumulativo");
      RepParam("RApuraPISFat", SimNao(m.Inteiro("APURAPISFAT")));
      RepParam("RApuraCOFINSFat", SimNao(m.Inteiro("APURACOFINSFAT")));
      RepParam("RPIS", texto("PIS"));
      RepParam("RPISCumula", texto("PISCUM"));
      RepParam("RCOFINS", texto("COFINS"));
      RepParam("RCOFINSCumula", texto("COFINSCUM"));
      break;
    case 33: {
      RepParam("RRegime", m.Inteiro("REGIME") == 1 ? "Competência" : "Caixa");
      RepParam("REnquadramento", m.Inteiro("PORTE") == 1 ? "Microempresa" : "EPP");
      RepParam("RImposto", GetDescrImposto(m.Codigo("IMPOSTO"), m.Variacao("IMPOSTO")));
      const int icms = m.Inteiro("ICMSFIXO"), issqn = m.Inteiro("ISSQNFIXO");
      RepParam("RICMSFixo", Fixo(icms));
      RepParam("RISSQNFixo", Fixo(issqn));
      // The amount prints only for a fixed tax: ICMSFIXO 2 shows "Fixo" with the amount, 1 shows
      // "Junto SIMPLES" and a blank amount. ISSQN works the same way.
      RepParam("RValorICMS", icms == 2 ? FormatFloat("#,##0.00", m.Real("VALORICMS")) : String());
      RepParam("RValorISSQN", issqn == 2 ? FormatFloat("#,##0.00", m.Real("VALORISSQN")) : String());
      break;
    }
    case 34:
      RepParam("REnquadramento", m.Inteiro("REGIME") == 1 ? "Mensal" : "Trimestral");
      RepParam("RApuraIRPJ", SimNao(m.Inteiro("APURAIRPJ")));
      RepParam("RApuraCSLL", SimNao(m.Inteiro("APURACSLL")));
      RepParam("pIRPJ", espacado("IRPJ"));
      RepParam("pCSLL", espacado("CSLL"));
      break;
    case 45:
      RepParam("RImpostoTIC", espacado("TIC"));
      RepParam("RImpostoComercio", espacado("COMERCIO"));
      RepParam("RImpostoOUTROS", espacado("OUTROS"));
      break;
    case 71:
      RepParam("pFormaTributacao", FormaTributacao(m.Inteiro("FORMATRIBUTACAO")));
      RepParam("pRegimeApuracao", m.Inteiro("REGIME") == 1 ? "Mensal" : "Trimestral");
      break;
    case 76:
      RepParam("pRegimeApuracao", Incidencia(m.Inteiro("INCIDENCIA")));
      RepParam("pPis", espacado("PIS"));
      RepParam("pPisCum", texto("PISCUM"));
      RepParam("pCofins", texto("COFINS"));
      RepParam("pCofinsCum", texto("COFINSCUM"));
      break;
    case 1:
    case 2:
    case 10: {
      RepParam("RImposto", GetDescrImposto(m.Codigo("IMPOSTO"), m.Variacao("IMPOSTO")));
      RepParam("RPeriodo", TnFisRepositorioImpOptante::GetPeriodo(FTipoImposto, m.Inteiro("PERIODO")));
      if (FTipoImposto == 1) {
        RepParam("REstabelecimento", TipoEstabelecimento(m.Inteiro("TIPOESTABELECIMENTO")));
        RepParam("REnquadramento", GetEnquadramento(m.Inteiro("REGIME"), m.Inteiro("PORTEICMS")));
      } else if (FTipoImposto == 2) {
        RepParam("REnquadramento", GetEnquadramento(m.Inteiro("REGIMEISSQN"), 0));
      }
      // Has to come after the kind's own assignments, because it overrides the establishment type
      // written for kind 1.
      if (LocalizarEstab(m.Inteiro("CODIGOESTAB")) && FMapEstab->SiglaEstado() == "AP")
        RepParam("REstabelecimento", "");
      break;
    }
    default:
      break;
  }
  RepPrintSection(kOpcao);
}

// Blanks the four common names for every kind, then those the kind adds. For kinds 1, 2, 10 and 30
// the common four cover all they write besides the option and its date. A name present in both
// lists is simply blanked twice.
void TTaxOptionList::LimparParametros() {
  for (const char* nome : {"RImposto", "RPeriodo", "REnquadramento", "REstabelecimento"}) RepParam(nome, "");
  std::vector<const char*> nomes;
  switch (FTipoImposto) {
    case 31:
      nomes = {"RPIS", "RCOFINS", "RPeriodo1", "RCSLL", "RIRPJ", "RPeriodo2"};
      break;
    case 32:
      nomes = {"RPIS", "RCOFINS", "RPISCumula", "RCOFINSCumula", "RApuraCOFINSFat", "RApuraPISFat"};
      break;
    case 33:
      nomes = {"RImposto", "RRegime", "REnquadramento", "RICMSFixo", "RValorICMS", "RISSQNFixo", "RValorISSQN"};
      break;
    case 34:
      // Value names compare without case: these clear ROpcao and RDataOpcao.
      nomes = {"REnquadramento", "pCSLL", "pIRPJ", "ROPCAO", "RDATAOPCAO", "RApuraIRPJ", "RApuraCSLL"};
      break;
    case 71:
      nomes = {"pFormaTributacao", "pRegimeApuracao"};
      break;
    case 76:
      nomes = {"pRegimeApuracao", "pPis", "pPisCum", "pCofins", "pCofinsCum"};
      break;
    default:
      break;
  }
  for (const char* nome : nomes) RepParam(nome, "");
}

// The spacing line is printed only if the report says that the section can print, whereas headings
// do not ask.
void TTaxOptionList::LinhaEmBranco() {
  RepParam("RTexto", "");
  if (Rep()->CanPrintSection(kTexto)) RepPrintSection(kTexto);
}

void TTaxOptionList::CarregarCurEstab() {
  TnFisRepositorioImpOptante::CarregarDadosEstab(curEstab, FMapEstab, VarArrayOf({FCodigoEmpresa}));
}

// Created on first use and then shared by all companies, since the tax table does not depend on
// the company.
void TTaxOptionList::CriarCurImposto() {
  if (curImposto) return;
  TnFisRepositorioImpOptante::CarregarDadosImposto(curImposto, fldDescrImposto);
}

void TTaxOptionList::CriarCurMunicipio() {
  if (curMunicipio) return;
  curMunicipio = Nutildb::ExecutarSQL("select SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC from MUNICIPIO", Variant());
  // GetMunicipio searches with state and then code, so these fields must keep that order.
  curMunicipio->SetIndexFieldNames("SIGLAESTADO;CODIGOMUNIC");
  ixMUN_NomeMunic = curMunicipio->FieldByName("NOMEMUNIC")->Index();
}

FISREP_REPORT_CLASS(TTaxOptionList)
