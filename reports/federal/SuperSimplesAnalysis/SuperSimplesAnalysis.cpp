// The Simples Nacional payroll and DAS analysis. The modules hand their results out as data-set handles; the
// payroll module lives until the end of the run (its rows drive it), the DAS result is copied and its module freed.
#include "reports/federal/SuperSimplesAnalysis/SuperSimplesAnalysis.h"

#include <array>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Prints payroll rows as month lines grouped by establishment, each group opened by a heading and
// closed by a total. ImprimirInterno reads the parameters, runs the payroll module, runs the DAS
// module if code 50 is listed, then walks the payroll rows once, looking up each month's CPP in
// the DAS copy. The report parameters are both the user's input and the printed fields, so the
// input is held in locals before the first heading overwrites it.
constexpr int kEstabelecimento = 8, kMes = 9, kTotal = 10;
constexpr int kCodigoCpp = 50;
// An establishment whose closing date falls on this day gets a heading with its opening date
// alone.
const TDateTime kAtivo = EncodeDate(2100, 12, 31);

// The value columns in print order: the code the user picks, its caption and layout values, its payroll column
// (none for the CPP, which the DAS gives).
struct Coluna {
  int Codigo;
  const char* Titulo;
  const char* Rotulo;
  const char* Valor;
  const char* Campo;
};
// The position in this table is also the index into exibir, campos and totais in ImprimirInterno,
// so the order here is the print order: code 50 prints before 40. A null Campo makes the month
// line take its value from the DAS lookup.
constexpr std::array<Coluna, 5> kColunas = {{{10, "Salário Contribuição", "pImpR2", "R2", "SalContrib"},
                                             {20, "INSS", "pImpR3", "R3", "ValorINSS"},
                                             {30, "FGTS", "pImpR4", "R4", "ValorFGTS"},
                                             {kCodigoCpp, "CPP (DAS)", "pImpR5", "R5", nullptr},
                                             {40, "FGTS S/Multa Rescisória", "pImpR6", "R6", "ValorFGTSMultaRescisao"}}};

// A whole code of the ";" list: 5 never matches 50.
bool Exibir(const String& lista, int codigo) { return Pos(";" + IntToStr(codigo) + ";", ";" + lista + ";") > 0; }

String Valor(double v) { return FormatFloat("#,##0.00", v); }

// Holds a named module for the length of a scope. The destructor releases it by class and instance
// name, also when the calculation throws, so that a later run can create it again.
struct Modulo {
  const char* Classe;
  const char* Instancia;
  TnDMPowerParam* M = nullptr;
  Modulo(const char* classe, const char* instancia) : Classe(classe), Instancia(instancia) {
    TComponent* c = Nutilform::CriarDM(Classe, nullptr, Instancia);
    M = dynamic_cast<TnDMPowerParam*>(c);
    // The cast gives null for a missing component as well as for one of another type. A
    // constructor that throws never reaches its destructor, so the name has to be released here.
    if (!M) {
      Nutilform::DestruirDM(Classe, Instancia);
      throw Exception(String("Módulo ") + Classe + " não é um módulo de cálculo");
    }
  }
  ~Modulo() { Nutilform::DestruirDM(Classe, Instancia); }
  // A copy would release the same named instance twice.
  Modulo(const Modulo&) = delete;
  Modulo& operator=(const Modulo&) = delete;
};

}  // namespace

TSuperSimplesAnalysis::TSuperSimplesAnalysis(TnrwReport* rep) : TnrwBaseDll(rep) {
  if (TnpqParamItem* p = Rep()->GetParams()->ParamUnCheck("pImpostosExibir")) p->SetMultiSelecao(true);
}

// Defined here because the header only forward-declares TnClientDataSet, and unique_ptr needs the
// complete type to delete it.
TSuperSimplesAnalysis::~TSuperSimplesAnalysis() = default;

// Looks the establishment up on a cloned cursor, which leaves the order and position of the
// caller's data set alone. With no data set or no matching row it prints no heading, and the
// caller still prints the month lines and total.
void TSuperSimplesAnalysis::ImprimirEstabelecimento(TnClientDataSet* estabs, int empresa, int estab) {
  if (!estabs) return;
  std::unique_ptr<TnClientDataSet> clone(estabs->CloneCursor(false));
  clone->SetIndexFieldNames("CODIGOEMPRESA;CODIGOESTAB");
  if (!clone->FindKey({Variant(empresa), Variant(estab)})) return;
  // These two parameters also carried the user's selection; from here on they hold one
  // establishment's codes.
  RepParam("pCodigoEmpresa", clone->FieldByName("CodigoEmpresa")->AsString());
  RepParam("pCodigoEstab", clone->FieldByName("CodigoEstab")->AsString());
  RepParam("pNomeEmpresa", clone->FieldByName("NomeEmpresa")->AsString());
  RepParam("pApelidoEstab", clone->FieldByName("ApelidoEstab")->AsString());
  const String inicio = FormatDateTime("dd/mm/yyyy", clone->FieldByName("DataInicioAtiv")->AsDateTime());
  const TDateTime fim = clone->FieldByName("DataEncerAtiv")->AsDateTime();
  RepParam("pAtiv", DateOf(fim) == kAtivo
                        ? "Iníc.Ativ: " + inicio
                        : "Iníc.Ativ: " + inicio + " - " + " Encer.Ativ: " + FormatDateTime("dd/mm/yyyy", fim));
  declaracao::AjustarCabecalho(this, {kEstabelecimento, kMes});
  RepPrintSection(kEstabelecimento);
}

// Groups are found by comparing neighbouring rows, so the payroll module must deliver the rows of
// an establishment together; split rows would get a second heading and a second total.
void TSuperSimplesAnalysis::ImprimirInterno() {
  using declaracao::Ajuste;
  const TDateTime inicio = declaracao::LerCompetencia(this, "pCompetInicial", Ajuste::InicioMes);
  const TDateTime fim = declaracao::LerCompetencia(this, "pCompetFinal", Ajuste::FimMes);
  if (inicio > fim) throw Exception("Competência Inválida! (pCompetFinal)");
  const int regime = StrToInt(Trim(RepParam("pRegimeSSimples")));
  const String grupo = RepParam("pCodigogrupoProc"), empresas = RepParam("pCodigoEmpresa"),
               estabs = RepParam("pCodigoEstab");
  const String lista = RepParam("pImpostosExibir"), quebrar = Trim(RepParam("pQuebrar"));
  std::array<bool, kColunas.size()> exibir{};
  for (size_t i = 0; i < kColunas.size(); ++i) exibir[i] = Exibir(lista, kColunas[i].Codigo);
  const bool cpp = Exibir(lista, kCodigoCpp);

  // Drops the DAS copy however the run ends: at the last row, at the early return or by an
  // exception.
  struct Limpeza {
    std::unique_ptr<TnClientDataSet>& Das;
    ~Limpeza() { Das.reset(); }
  } limpeza{FCdsTotalDas};

  Modulo folha("TnFpaDPAnaliseSuperSimples", "AnaliseSuperSimples");
  TnpqPowerParam* p = folha.M->Params();
  p->Param("CompetInicial")->SetAsDate(inicio);
  p->Param("CompetFinal")->SetAsDate(fim);
  p->Param("CodigoGrupoProc")->SetAsString("");
  // A selection of blanks reaches the module as an empty text; any other goes on as typed.
  if (!Trim(grupo).empty()) p->Param("CodigoGrupoProc")->SetAsString(grupo);
  p->Param("CodigoEmpresa")->SetAsString("");
  if (!Trim(empresas).empty()) p->Param("CodigoEmpresa")->SetAsString(empresas);
  p->Param("CodigoEstab")->SetAsString("");
  if (!Trim(estabs).empty()) p->Param("CodigoEstab")->SetAsString(estabs);
  p->Param("pRegimeSSimplesExterno")->SetAsInteger(regime);
  p->Param("Ordenacao")->SetAsString(RepParam("pOrdenar"));
  folha.M->Executar();

  if (cpp) {
    Modulo das("TnFisDPCalculaDAS", "CalcDAS");
    TnpqPowerParam* d = das.M->Params();
    d->Param("pCodigoEmpresa")->SetAsString(empresas);
    d->Param("pCodigoEstab")->SetAsString(estabs);
    d->Param("pDataInicial")->SetAsDate(inicio);
    d->Param("pDataFinal")->SetAsDate(fim);
    d->Param("pRegimesSimples")->SetAsInteger(regime);
    das.M->Executar();
    // A copy of its own: the module's result goes with the module.
    if (TnClientDataSet* resultado = das.M->OutputDataSet("pReferCDS")) {
      FCdsTotalDas.reset(Nutildb::CloneCDS(resultado, false));
      // FindKey in the row loop passes its values in this order: company, establishment, month.
      FCdsTotalDas->SetIndexFieldNames("CodigoEmpresa;CodigoEstab;Compet");
    }
  }

  TnClientDataSet* ds = folha.M->OutputDataSet("pRefer");
  TnClientDataSet* estabelecimentos = folha.M->OutputDataSet("pRefer2");
  if (!ds) return;  // no payroll rows
  ds->First();
  TField* fEmpresa = ds->FieldByName("CodigoEmpresa");
  TField* fEstab = ds->FieldByName("CodigoEstab");
  TField* fCompet = ds->FieldByName("Compet");
  std::array<TField*, kColunas.size()> campos{};
  // The fields are looked up once and follow the cursor, so after each Next they read the new row.
  for (size_t i = 0; i < kColunas.size(); ++i)
    campos[i] = kColunas[i].Campo ? ds->FieldByName(kColunas[i].Campo) : nullptr;

  for (size_t i = 0; i < kColunas.size(); ++i) RepParam(kColunas[i].Rotulo, exibir[i] ? kColunas[i].Titulo : "");
  const int total = ds->RecordCount();
  int feitos = 0, empresa = 0, estab = 0;
  std::array<double, kColunas.size()> totais{};
  double totalLinhas = 0;

  while (!ds->Eof()) {
    if (fEmpresa->AsInteger() != empresa || fEstab->AsInteger() != estab) {
      empresa = fEmpresa->AsInteger();
      estab = fEstab->AsInteger();
      ImprimirEstabelecimento(estabelecimentos, empresa, estab);
    }
    const TDateTime compet = fCompet->AsDateTime();
    double cppMes = 0;
    // DateOf strips any time of day so that the month can match the key. A month without a DAS row
    // counts a CPP of 0.
    if (FCdsTotalDas && FCdsTotalDas->FindKey({Variant(empresa), Variant(estab), Variant(DateOf(compet))}))
      cppMes = FCdsTotalDas->FieldByName("VALORTOTAL")->AsFloat();

    RepParam("R1", FormatDateTime("mm/yyyy", compet));
    double linha = 0;
    for (size_t i = 0; i < kColunas.size(); ++i) {
      const double v = campos[i] ? campos[i]->AsFloat() : cppMes;
      // Totals gather hidden columns too, but only shown ones enter the line's sum: with "20;30",
      // a row of 1000, 200 and 80 gives 280.
      totais[i] += v;
      if (exibir[i]) linha += v;
      RepParam(kColunas[i].Valor, exibir[i] ? Valor(v) : "");
    }
    totalLinhas += linha;
    RepParam("R99", Valor(linha));
    RepPrintSection(kMes);
    // A true result leaves the loop at once, so the open group gets no total.
    if (Rep()->CSLShowProgress(++feitos, total)) break;

    // The step comes before the total because only the next row tells whether the group has ended.
    // The fields then read that next row, while empresa and estab still name the group just
    // printed.
    ds->Next();
    if (!ds->Eof() && fEmpresa->AsInteger() == empresa && fEstab->AsInteger() == estab) continue;

    for (size_t i = 0; i < kColunas.size(); ++i) RepParam(kColunas[i].Valor, exibir[i] ? Valor(totais[i]) : "");
    RepParam("R99", Valor(totalLinhas));
    RepPrintSection(kTotal);
    if (quebrar != "1") {
      // After the last group the cursor stays on the last row: its own company.
      RepParam("pControleCustoEmpresa", fEmpresa->AsString());
      if (!ds->Eof()) {
        const bool outraEmpresa = fEmpresa->AsInteger() != empresa;
        // Going from 1/1 to 1/2 breaks the page under "3" but not under "2"; going from 1/2 to 2/1
        // breaks it under both.
        if ((quebrar == "2" && outraEmpresa) || (quebrar == "3" && (outraEmpresa || fEstab->AsInteger() != estab)))
          declaracao::QuebrarPagina(this);
      }
    } else {
      RepParam("pControleCustoEmpresa", "");
    }
    totais.fill(0);
    totalLinhas = 0;
  }
}

FISREP_REPORT_CLASS(TSuperSimplesAnalysis)
