// The ICMS assessment book of PB: the module-fed run and movement of the family, the quadros "Débito do Imposto",
// "Crédito do Imposto" and "ICMS no Período" with the observations of OUTRAOPERACAOICMSPB, the state debits, and
// the printed lines kept in cdsDados.
#include "reports/assessment/IcmsAssessmentBookPB/IcmsAssessmentBookPB.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"

namespace {

using namespace assessment;

// The constructor hands this table to the base class. Designated initializers must follow the
// order in which the struct declares its fields, so a new entry has to go in its declared place.
const LivroProvedor kLivroPB = {.Modulo = "TnFisDPGerarICMSPB",
                                .Colunas = {.TipoRegistro = "TIPOREG",
                                            .Pulados = {2},
                                            .Codigo = "CFOP",
                                            .Contabil = "VALORCONTABIL",
                                            .Base = "BASECALCULO",
                                            .ImpostoEntradas = "ICMSCREDITADO",
                                            .ImpostoSaidas = "ICMSDEBITADO",
                                            .Isentas = "ISENTAS",
                                            .Outras = "OUTRAS"},
                                .MovimentoEntradas = "E N T R A D A S",
                                .MovimentoSaidas = "S A Í D A S",
                                .CabecalhoDasSaidas = CabecalhoSaidas::ComEntradas,
                                .CabecalhoInicial = chNenhum,
                                // The state debits' title under the next page header once.
                                .Cabecalho = {{chMovimento, {8, 14}}, {chDebitos, {19}, chQuadro}}};

// Operation codes whose other operations stand under another quadro line.
struct Faixa {
  // Both ends belong to the range: a single code is written {codigo, codigo}.
  int De, Ate;
};

String Numero(double v) { return Nutil::ValorParaSQL(Variant(v), ftFloat); }

}  // namespace

TIcmsAssessmentBookPB::TIcmsAssessmentBookPB(TnrwReport* rep) : TAssessmentBookProvider(rep, Perfil("PB"), kLivroPB) {}

TIcmsAssessmentBookPB::~TIcmsAssessmentBookPB() {
  // Freed without the hand-over: that belongs to the end of a pass.
  cdsDados.reset();
}

void TIcmsAssessmentBookPB::CriarModulosLivro() {
  TAssessmentBookProvider::CriarModulosLivro();
  // Replaces any earlier set, so the rows kept start from none each time the modules are created.
  CriarCdsDados();
}

// When terms are printed, a pass other than the second drops its rows here instead of handing them
// over. The hand-over replaces the establishments in the main data set, so doing it earlier would
// take them away from the pass that draws.
void TIcmsAssessmentBookPB::LiberarObjetosLivro() {
  // These are plain pointers that this class does not delete; they are cleared first so that none
  // is left to use once the base cleanup has run.
  cdsCreditos = cdsDebitos = cdsICMS = cdsDebitosEst = nullptr;
  TAssessmentBookProvider::LiberarObjetosLivro();
  // Whatever happened: after a failure the main data set holds the lines kept so far.
  if (cdsDados && (!FKit.FImprimirTermos || FKit.FSegundaPassagem)) CarregarDadosRelatorio();
  cdsDados.reset();
}

void TIcmsAssessmentBookPB::GetDMsLivro() {
  TAssessmentBookProvider::GetDMsLivro();
  cdsCreditos = Cursor(FDM, "cdsCreditos");
  cdsDebitos = Cursor(FDM, "cdsDebitos");
  cdsICMS = Cursor(FDM, "cdsICMS");
  cdsDebitosEst = Cursor(FDM, "cdsDebitosEst");
}

// --- The lines kept ---

void TIcmsAssessmentBookPB::CriarCdsDados() {
  cdsDados = std::make_unique<TnClientDataSet>();
  TFieldDefs& defs = cdsDados->FieldDefs();
  // Also receives the quadro titles, the longest being "Crédito do Imposto" with 18 characters; a
  // longer title needs a wider field.
  defs.Add("TIPO_REGISTRO", ftString, 20);
  defs.Add("COD_CONTABIL", ftString, 10);
  defs.Add("COD_FISCAL", ftString, 10);
  defs.Add("NATUREZA", ftString, 100);
  // The order of the columns is a contract with AdicionarDados, which fills them by index and not
  // by name.
  for (const char* c : {"VALOR_CONTABIL", "BASE_CALCULO", "IMPOSTO_CRED_DEB", "ISENTAS_NTRIB", "OUTRAS"})
    defs.Add(c, ftFloat);
  cdsDados->CreateDataSet();
  cdsDados->SetLogChanges(false);
}

void TIcmsAssessmentBookPB::AdicionarDados(const String& tipoRegistro, const String& codContabil,
                                           const String& codFiscal, const String& natureza, double valorContabil,
                                           double baseCalculo, double imposto, double isentas, double outras) {
  cdsDados->Append();
  cdsDados->Fields(0)->SetAsString(tipoRegistro);
  cdsDados->Fields(1)->SetAsString(codContabil);
  cdsDados->Fields(2)->SetAsString(codFiscal);
  cdsDados->Fields(3)->SetAsString(natureza);
  const double valores[] = {valorContabil, baseCalculo, imposto, isentas, outras};
  // The five values go to fields 4 to 8: i = 2, the tax, lands in field 6, IMPOSTO_CRED_DEB.
  for (int i = 0; i < 5; ++i) cdsDados->Fields(4 + i)->SetAsFloat(valores[i]);
  cdsDados->Post();
}

void TIcmsAssessmentBookPB::CarregarDadosRelatorio() {
  // A failure between Append and Post leaves a row open; it is posted so that the data handed over
  // includes it.
  if (cdsDados->State() == dsEdit || cdsDados->State() == dsInsert) cdsDados->Post();
  TnClientDataSet* main = DataSet();
  if (!main) return;
  if (main->Active()) main->Close();
  // The main data set takes over the columns as well as the rows, so fields such as the
  // establishment's code can no longer be read from it afterwards.
  main->SetData(cdsDados->GetData());
}

void TIcmsAssessmentBookPB::GuardarLinha(bool entradas, const String& conta, const String& codigo,
                                         const String& descricao, const TRecTotal& v) {
  AdicionarDados(entradas ? "ENTRADA" : "SAÍDA", conta, codigo, descricao, v.ValorContabil, v.BaseCalculo,
                 v.ValorImposto, v.Isentas, v.Outras);
}

// The exits are always closed; the entries only when FImpMovimento is 1, where each side has its
// own pages.
void TIcmsAssessmentBookPB::DepoisDoTotalGeral(bool entradas) {
  if (!entradas || FImpMovimento == 1) RepPrintSection(FPerfil.SecFechamento);
}

// --- Other operations ---

String TIcmsAssessmentBookPB::GetSQLOutraOperacao() {
  // The code limits are written into the text as literals, while company, establishment and dates
  // stay parameters. Codes 22641 to 22649 fall between the two ranges.
  return "SELECT CODIGOOPERACAOFIS, VALOROUTRAOPERACAOFIS, OBSERVOUTRAOPERACAOFIS FROM OUTRAOPERACAOICMSPB WHERE "
         "CODIGOEMPRESA = :CODIGEMPRESA AND CODIGOESTAB = :CODIGOESTAB AND DATALCTOFIS BETWEEN :DATAINICIAL AND "
         ":DATAFINAL AND ((CODIGOOPERACAOFIS BETWEEN " +
         Numero(22500) + " and " + Numero(22640) + ")  OR (CODIGOOPERACAOFIS BETWEEN " + Numero(22650) + " and " +
         Numero(22670) + "))AND OBSERVOUTRAOPERACAOFIS IS NOT NULL ORDER BY CODIGOOPERACAOFIS";
}

void TIcmsAssessmentBookPB::ImprimirOutrasOperacoesLinha(int codigo) {
  std::vector<Faixa> faixas = {{codigo, codigo}};
  // The ranges replace the line's own code instead of adding to it: under 22610 an operation coded
  // 22555 or 22590 is listed, but not one coded 22578 or 22610 itself.
  if (codigo == 22610) faixas = {{22550, 22575}, {22580, 22605}};
  if (codigo == 22547) faixas = {{22530, 22545}};
  for (const Faixa& f : faixas) ImprimirOutrasOperacoes(f.De, f.Ate);
}

// --- Quadros and state debits ---

void TIcmsAssessmentBookPB::ImprimirQuadro(TnClientDataSet* ds, const String& titulo) {
  // Must be set before the base prints, because DepoisDaLinhaQuadro runs during that call and
  // stores it as the type of each row.
  FQuadro = titulo;
  TField* seq = ds->FieldByName("SEQ");
  TField* descr = ds->FieldByName("Descr");
  // A quadro without rows prints nothing, not even its title.
  TAssessmentBookLater::ImprimirQuadro(
      ds, titulo, [=] { return FormatFloat("000", seq->AsInteger()) + " - " + descr->AsString(); },
      ds->FieldByName("VALOR"), true);
}

void TIcmsAssessmentBookPB::DepoisDaLinhaQuadro(TnClientDataSet* ds) {
  TField* codigo = ds->FieldByName("CodOperFis");
  // The line's value goes in the tax column and the other four stay zero; SEQ is kept unpadded, so
  // a line printed as "001 - Por saídas" with 360 is stored with "1", 22500 and 360.
  AdicionarDados(FQuadro, ds->FieldByName("SEQ")->AsString(), codigo->AsString(), ds->FieldByName("Descr")->AsString(),
                 0, 0, ds->FieldByName("VALOR")->AsFloat(), 0, 0);
  ImprimirOutrasOperacoesLinha(codigo->AsInteger());
}

void TIcmsAssessmentBookPB::ImprimirApuracao() {
  ImprimirQuadro(cdsDebitos, "Débito do Imposto");
  ImprimirQuadro(cdsCreditos, "Crédito do Imposto");
  ImprimirQuadro(cdsICMS, "ICMS no Período");
  // The fields are looked up once and read the current row each time the callback below runs. It
  // captures these local pointers by reference, so it must not be kept beyond this method.
  TField* data = cdsDebitosEst->FieldByName("DataVencimento");
  TField* imposto = cdsDebitosEst->FieldByName("CodigoImposto");
  TField* valor = cdsDebitosEst->FieldByName("ValorDebito");
  // The code stays after the debits: the next page header repeats their title once.
  ImprimirDebitosEstaduais(
      cdsDebitosEst,
      [&] {
        RepParam("pNumero", imposto->AsString());
        RepParam("pData", data->AsString());
        RepParam("pValorInf", FormatarValor(valor->AsFloat()));
        RepParam("pOrigem", "");
      },
      true);
}

FISREP_REPORT_CLASS(TIcmsAssessmentBookPB)
