// The tax options in force for the company and the establishment in the month: the register cdsOpcaoTributaria,
// which later blocks consult, loaded from the option tables and the EFD and ECF option objects, and the
// "OPÇÃO TRIBUTÁRIA" block that prints it.
#include <map>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/SQLDataSet.h"
#include "host/fiscal/IcmsOptionTable.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/Nutilopcaoecf_u.h"
#include "host/fiscal/Nutilopcaoefd_u.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

namespace {

// The register's columns, in creation order; the enumeration is their index.
enum Opcao {
  // Opc reaches a field by this number, and several loads fill runs of neighbouring columns with
  // one copy. A new column goes at the same place here and in kColunas, and outside such a run.
  oCodigo,
  oDescricao,
  oDataOpcao,
  oPorteEmpresa,
  oRegimeApuracao,
  oTipoEstabelecimento,
  oDadosAdicionais,
  oPeriodoApuracao,
  // Each tax code is directly followed by its variation; DetalheOpcao relies on this when it reads
  // column c and c + 1 as a pair.
  oCodigoImposto,
  oVariacaoImposto,
  oEstado,
  oContribIPI,
  oContribISS,
  oContribAliq,
  // Eight columns, PIS to IRPJ, in the order in which the Presumido field list returns its codes
  // and variations; one copy of eight values fills them.
  oCodigoImpostoPIS,
  oVariacaoImpostoPIS,
  oCodigoImpostoCOFINS,
  oVariacaoImpostoCOFINS,
  oCodigoImpostoCSLL,
  oVariacaoImpostoCSLL,
  oCodigoImpostoIRPJ,
  oVariacaoImpostoIRPJ,
  // DIFA stands before ST here, while the ICMS query returns ST before DIFA. That is why the two
  // pairs are copied separately.
  oCodigoImpostoDIFA,
  oVariacaoImpostoDIFA,
  oCodigoImpostoST,
  oVariacaoImpostoST,
  oCodigoImpostoPRODEC,
  oVariacaoImpostoPRODEC,
  oCodigoImpostoFUNDOPOB,
  oVariacaoImpostoFUNDOPOB,
  oCodigoImpostoFECP,
  oVariacaoImpostoFECP,
  oCodigoImpostoFECEP,
  oVariacaoImpostoFECEP,
  // Both flags come first and then both amounts, as in the Simples Nacional field list, so that
  // one copy of four values fills them.
  oICMSFixo,
  oISSQNFixo,
  oValorICMS,
  oValorISSQN,
  // Ten columns filled in one copy for the Real option: the PIS flag with its two code pairs, then
  // the same five for COFINS.
  oApuraPISFat,
  oCodigoImpostoPISFat,
  oVariacaoImpostoPISFat,
  oCodigoImpostoPISCum,
  oVariacaoImpostoPISCum,
  oApuraCOFINSFat,
  oCodigoImpostoCOFINSFat,
  oVariacaoImpostoCOFINSFat,
  oCodigoImpostoCOFINSCum,
  oVariacaoImpostoCOFINSCum,
  // Six columns filled in one copy for the Lalur option: flag, code and variation of IRPJ, then of
  // CSLL.
  oLAApuraIRPJ,
  oLACodigoImpostoIRPJ,
  oLAVariacaoImpostoIRPJ,
  oLAApuraCSLL,
  oLACodigoImpostoCSLL,
  oLAVariacaoImpostoCSLL,
  oCodigoImpostoTIC,
  oVariacaoImpostoTIC,
  oCodigoImpostoOutros,
  oVariacaoImpostoOutros,
  oIndIncTribEFD,
  oCodImpostoPISNCEFD,
  oVarImpostoPISNCEFD,
  oCodImpostoPISCumEFD,
  oVarImpostoPISCumEFD,
  oCodImpostoCOFINSNCEFD,
  oVarImpostoCOFINSNCEFD,
  oCodImpostoCOFINSCumEFD,
  oVarImpostoCOFINSCum,
  oFormaTributLucroECF,
  oRegimeApuracaoECF,
  oCodigoImpostoIRPJECF,
  oVariacaoImpostoIRPJECF,
  oCodigoImpostoIRPJAnuECF,
  oVariacaoIRPJAnuECF,
  oCodigoImpostoIRPJLMEECF,
  oVariacaoImpostoIRPJLMEECF,
  oCodigoImpostoCSLLECF,
  oVariacaoImpostoCSLLECF,
  oCodigoImpostoCSLLAnuECF,
  oVariacaoCSLLAnuECF,
};

// Fields are created in this order, so entry n must describe enumerator n. Tamanho is the length
// of a text column and 0 for the other types.
const struct {
  const char* Nome;
  TFieldType Tipo;
  int Tamanho;
} kColunas[] = {
    {"CODIGO", ftInteger, 0},
    {"DESCRICAO", ftString, 30},
    {"DATAOPCAO", ftDateTime, 0},
    {"PORTEEMPRESA", ftString, 40},
    {"REGIMEAPURACAO", ftString, 40},
    {"TIPOESTABELECIMENTO", ftString, 40},
    {"DADOSADICIONAIS", ftString, 40},
    {"PERIODOAPURACAO", ftInteger, 0},
    {"CODIGOIMPOSTO", ftInteger, 0},
    {"VARIACAOIMPOSTO", ftInteger, 0},
    {"ESTADO", ftString, 2},
    {"CONTRIBIPI", ftSmallint, 0},
    {"CONTRIBISS", ftSmallint, 0},
    {"CONTRIBALIQ", ftSmallint, 0},
    {"CODIGOIMPOSTOPIS", ftInteger, 0},
    {"VARIACAOIMPOSTOPIS", ftInteger, 0},
    {"CODIGOIMPOSTOCOFINS", ftInteger, 0},
    {"VARIACAOIMPOSTOCOFINS", ftInteger, 0},
    {"CODIGOIMPOSTOCSLL", ftInteger, 0},
    {"VARIACAOIMPOSTOCSLL", ftInteger, 0},
    {"CODIGOIMPOSTOIRPJ", ftInteger, 0},
    {"VARIACAOIMPOSTOIRPJ", ftInteger, 0},
    {"CODIGOIMPOSTODIFA", ftInteger, 0},
    {"VARIACAOIMPOSTODIFA", ftInteger, 0},
    {"CODIGOIMPOSTOST", ftInteger, 0},
    {"VARIACAOIMPOSTOST", ftInteger, 0},
    {"CODIGOIMPOSTOPRODEC", ftInteger, 0},
    {"VARIACAOIMPOSTOPRODEC", ftInteger, 0},
    {"CODIGOIMPOSTOFUNDOPOB", ftInteger, 0},
    {"VARIACAOIMPOSTOFUNDOPOB", ftInteger, 0},
    {"CODIGOIMPOSTOFECP", ftInteger, 0},
    {"VARIACAOIMPOSTOFECP", ftInteger, 0},
    {"CODIGOIMPOSTOFECEP", ftInteger, 0},
    {"VARIACAOIMPOSTOFECEP", ftInteger, 0},
    {"ICMSFIXO", ftSmallint, 0},
    {"ISSQNFIXO", ftSmallint, 0},
    {"VALORICMS", ftFloat, 0},
    {"VALORISSQN", ftFloat, 0},
    {"APURAPISFAT", ftString, 1},
    {"CODIGOIMPOSTOPISFAT", ftFloat, 0},
    {"VARIACAOIMPOSTOPISFAT", ftFloat, 0},
    {"CODIGOIMPOSTOPISCUM", ftFloat, 0},
    {"VARIACAOIMPOSTOPISCUM", ftFloat, 0},
    {"APURACOFINSFAT", ftString, 1},
    {"CODIGOIMPOSTOCOFINSFAT", ftFloat, 0},
    {"VARIACAOIMPOSTOCOFINSFAT", ftFloat, 0},
    {"CODIGOIMPOSTOCOFINSCUM", ftFloat, 0},
    {"VARIACAOIMPOSTOCOFINSCUM", ftFloat, 0},
    {"LAAPURAIRPJ", ftString, 1},
    {"LACODIGOIMPOSTOIRPJ", ftFloat, 0},
    {"LAVARIACAOIMPOSTOIRPJ", ftFloat, 0},
    {"LAAPURACSLL", ftString, 1},
    {"LACODIGOIMPOSTOCSLL", ftFloat, 0},
    {"LAVARIACAOIMPOSTOCSLL", ftFloat, 0},
    {"CODIGOIMPOSTOTIC", ftFloat, 0},
    {"VARIACAOIMPOSTOTIC", ftFloat, 0},
    {"CODIGOIMPOSTOOUTROS", ftFloat, 0},
    {"VARIACAOIMPOSTOOUTROS", ftFloat, 0},
    {"INDINCTRIBEFD", ftString, 60},
    {"CODIMPOSTOPISNCEFD", ftInteger, 0},
    {"VARIMPOSTOPISNCEFD", ftSmallint, 0},
    {"CODIMPOSTOPISCUMEFD", ftInteger, 0},
    {"VARIMPOSTOPISCUMEFD", ftSmallint, 0},
    {"CODIMPOSTOCOFINSNCEFD", ftInteger, 0},
    {"VARIMPOSTOCOFINSNCEFD", ftSmallint, 0},
    {"CODIMPOSTOCOFINSCUMEFD", ftInteger, 0},
    {"VARIMPOSTOCOFINSCUM", ftSmallint, 0},
    {"FORMATRIBUTLUCROECF", ftInteger, 0},
    {"REGIMEAPURACAOECF", ftString, 18},
    {"CODIGOIMPOSTOIRPJECF", ftInteger, 0},
    {"VARIACAOIMPOSTOIRPJECF", ftInteger, 0},
    {"CODIGOIMPOSTOIRPJANUECF", ftInteger, 0},
    {"VARIACAOIRPJANUECF", ftInteger, 0},
    {"CODIGOIMPOSTOIRPJLMEECF", ftInteger, 0},
    {"VARIACAOIMPOSTOIRPJLMEECF", ftInteger, 0},
    {"CODIGOIMPOSTOCSLLECF", ftInteger, 0},
    {"VARIACAOIMPOSTOCSLLECF", ftInteger, 0},
    {"CODIGOIMPOSTOCSLLANUECF", ftInteger, 0},
    {"VARIACAOCSLLANUECF", ftInteger, 0},
};
// Catches a column added to one list and not to the other. It compares the counts, not the order,
// so two swapped entries would still compile and send values to the wrong field.
static_assert(sizeof(kColunas) / sizeof(kColunas[0]) == oVariacaoCSLLAnuECF + 1);

using Textos = std::map<int, const char*>;

// The ICMS texts of a state: the company size from V[2] and the regime from V[4] (or a fixed regime text), and
// the two extra columns V[11], V[12] that some states carry.
struct TextosICMS {
  // Matched against the state passed to CarregarOpcao, which is the table suffix or "OT".
  const char* Estado;
  // Empty for states whose size is not described; Texto then finds nothing and the size column
  // stays Null.
  Textos Porte;
  Textos Regime;
  // When set, it is used whatever V[4] holds. With neither this nor a Regime list, as for RN, the
  // regime stays Null.
  const char* RegimeFixo;
  int Extra;  // the register column of V[11] (its variation follows), -1 none
};

// The shared lists are copied into kTextosICMS when it is initialised, so they have to be defined
// above it.
const Textos kPorteSC = {
    {1, "ME (Microempresa)"}, {2, "EPP (Empresa de Pequeno Porte)"}, {3, "Normal"}, {9, "Produtor Primário"}};
const Textos kPorteSimples = {{1, "MicroEmpresa"}, {3, "Empresa de Pequeno Porte"}, {4, "Normal"}};
const Textos kRegimeSimples = {{1, "SIMPLES"}, {2, "Normal"}, {7, "Bares e Restaurantes"}};

// "OT" must remain the last entry, since TextosDoEstado falls back on the last one. A state with
// an Extra column also needs its two fields appended to the query in CarregarOpcoesTributarias, or
// V[11] and V[12] would not be there to copy.
const TextosICMS kTextosICMS[] = {
    {"RS",
     {{1, "MicroEmpresa"}, {2, "MicroEmpresa Produto Rural"}, {3, "Empresa de Pequeno Porte"}, {4, "Normal"}},
     {{1, "SIMPLES"}, {2, "Normal"}},
     nullptr,
     -1},
    {"SC",
     kPorteSC,
     {{1, "SIMPLES"},
      {2, "Normal"},
      {3, "Estimativa Fiscal"},
      {7, "Bares e Restaurantes"},
      {9, "Produtor Primário"},
      {10, "SIMPLES Nacional"}},
     nullptr,
     oCodigoImpostoPRODEC},
    {"AL",
     {{1, "ME (Microempresa)"}, {2, "EPP (Empresa de Pequeno Porte)"}, {3, "Normal"}},
     {{1, "Normal"},
      {2, "Produtor Rural ou Extrator"},
      {3, "Substituto Tributário"},
      {4, "Especial"},
      {5, "Simples Nacional"}},
     nullptr,
     -1},
    {"SP",
     {{1, "ME (Microempresa)"},
      {2, "EPP (Empresa de Pequeno Porte)"},
      {3, "Normal"},
      {9, "Produtor Primário (desativado em 01/07/2007)"}},
     {{1, "RPA(Regime Periódico de Apuração)"},
      {2, "RES(Regime por Estimativa)"},
      {3, "RPA-DISPENSADO"},
      {4, "Simples-ST"}},
     nullptr,
     -1},
    {"CE",
     {},
     {{1, "Normal"},
      {2, "EPP"},
      {3, "Microempresa"},
      {4, "Microempresa Social"},
      {5, "Regime Especial"},
      {6, "Regime Outros"},
      {7, "Microempresa - Simples Nacional"},
      {8, "EPP - Simples Nacional"},
      {9, "Produtor Rural"}},
     nullptr,
     -1},
    {"MG", {}, {}, "Normal(Débito/Crédito)", -1},
    {"MA", {}, {}, "Normal", -1},
    {"RO", {}, {}, "Normal", -1},
    {"DF", {}, {}, "Normal", -1},
    {"ES", {}, {}, "Normal", -1},
    {"SE", {}, {}, "Normal", -1},
    {"MS", {}, {{1, "Normal"}, {2, "Estimativa"}}, nullptr, -1},
    {"BA", {}, {}, "Normal", oCodigoImpostoFUNDOPOB},
    {"RJ", {}, {}, "Normal", oCodigoImpostoFECP},
    {"RN", {}, {}, nullptr, -1},
    {"PE", {}, {}, nullptr, oCodigoImpostoFECEP},
    {"PR", kPorteSimples, kRegimeSimples, nullptr, -1},
    {"MT", kPorteSimples, kRegimeSimples, nullptr, -1},
    {"GO", kPorteSimples, kRegimeSimples, nullptr, -1},
    {"OT", kPorteSimples, kRegimeSimples, nullptr, -1},
};

// A state without an entry gets the texts of the last row, so the returned reference is valid for
// any input and no caller has to test it.
const TextosICMS& TextosDoEstado(const String& estado) {
  for (const TextosICMS& t : kTextosICMS)
    if (estado == t.Estado) return t;
  return kTextosICMS[sizeof(kTextosICMS) / sizeof(kTextosICMS[0]) - 1];
}

// The text of a code; Null when the code is not listed (the column stays empty).
Variant Texto(const Textos& textos, const Variant& codigo) {
  // A missing code is told apart here from a listed one, so that the register keeps Null and
  // DetalheOpcao leaves the item out.
  if (codigo.IsNull() || codigo.IsEmpty()) return Null;
  // The default -1 is a key that none of the lists uses, so a value that does not convert also
  // ends as Null.
  auto it = textos.find(Xorbfuncoes_u::VarToIntDef(codigo, -1));
  return it == textos.end() ? Null : Variant(String(it->second));
}

// An empty text is no text: the register keeps Null.
Variant TextoOuNulo(const String& s) { return s.empty() ? Null : Variant(s); }

}  // namespace

// Gives the field of the register's current row: while a load is appending, that is the row being
// filled; in DetalheOpcao, the row the print loop stands on.
TField* TMonthlyClosingMap::Opc(int coluna) const { return cdsOpcaoTributaria->Fields(coluna); }

// A type that does not convert is looked up as 0. Callers pass the result through TextoOuNulo, so
// an empty description is stored as Null.
String TMonthlyClosingMap::DescricaoTipoEstabelecimento(const Variant& tipo) {
  return Nfissfuncoes_u::DescricaoTipoEstabelecimento(Xorbfuncoes_u::VarToIntDef(tipo, 0));
}

// Any period other than 1 and 2 gives an empty text, which AcrescentarOpcaoECF stores as Null.
String TMonthlyClosingMap::DescricaoPeriodoECF(int periodo) {
  return periodo == 1 ? "Périodo Mensal" : periodo == 2 ? "Périodo Trimestral" : "";
}

// An indicator outside 1 to 3 gives an empty text, stored as Null by CarregarOpcaoEFD.
String TMonthlyClosingMap::DescricaoIncidenciaEFD(int indicador) {
  switch (indicador) {
    case 1:
      return "Incidência Exclusivamente no Regime Não-Cumulativo";
    case 2:
      return "Incidência Exclusivamente no Regime Cumulativo";
    case 3:
      return "Incidência nos Regimes Não-Cumulativo e Cumulativo";
    default:
      return "";
  }
}

// Rebuilds the register for the current company, establishment and month. The dataset is created
// on the first call and emptied on later ones, so rows of one month do not mix with those of the
// next while the fields and the index are kept.
void TMonthlyClosingMap::CarregarOpcoesTributarias() {
  if (cdsOpcaoTributaria) {
    Xorbfuncoes_u::LimparCDS(cdsOpcaoTributaria.get());
  } else {
    cdsOpcaoTributaria = std::make_unique<TnClientDataSetMem>();
    for (const auto& c : kColunas) cdsOpcaoTributaria->FieldDefs().Add(c.Nome, c.Tipo, c.Tamanho);
    cdsOpcaoTributaria->CreateDataSet();
    // The register is a work table whose edits are not sent anywhere from here, so no change log
    // needs to be kept for the rows.
    cdsOpcaoTributaria->SetLogChanges(false);
    // Rows are walked by code and not in load order: ICMS (1) and ISSQN (2) come first, then IPI
    // (10), and PIS/COFINS (76) last, although ICMS and ISSQN are loaded at the end.
    cdsOpcaoTributaria->SetIndexFieldNames("CODIGO");
  }
  // The older Simples option is tried only when Simples Nacional yields no row, so the register
  // cannot hold both 33 and 30. In each of these field lists the flag is first and the date
  // second, and CarregarOpcao reads the rest by position: reordering a list means changing its
  // case there.
  if (!CarregarOpcao(33, "", "Simples Nacional", "OPCAOSSIMPLESFEDERAL",
                     "APURASSIMPLESFEDERAL,DATASSIMPLESFEDERAL,TIPOEMPRESA,ICMSFIXO,ISSQNFIXO,VALORICMS,VALORISSQN,"
                     "REGIMEAPURACAO",
                     "DATASSIMPLESFEDERAL", false))
    CarregarOpcao(30, "", "Simples", "OPCAOSIMPLESFEDERAL",
                  "APURASIMPLESFEDERAL,DATASIMPLESFEDERAL,TIPOEMPRESA,CONTRIBIPI,CONTRIBISS,CONTRIBALIQDIFERENCIADA",
                  "DATASIMPLESFEDERAL", false);
  // Position 3 is the period and positions 4 to 11 are the four code pairs, copied as one run
  // starting at oCodigoImpostoPIS.
  CarregarOpcao(31, "", "Presumido", "OPCAOLUCROPRESUMIDO",
                "APURALUCROPRESUMIDO,DATALUCROPRESUMIDO,TIPOEMPRESA,PERIODOAPUIRPJCSLL,CODIGOIMPOSTOPISFAT,"
                "VARIACAOIMPOSTOPISFAT,CODIGOIMPOSTOCOFINSFAT,VARIACAOIMPOSTOCOFINSFAT,CODIGOIMPOSTOCSLL,"
                "VARIACAOIMPOSTOCSLL,CODIGOIMPOSTOIRPJ,VARIACAOIMPOSTOIRPJ",
                "DATALUCROPRESUMIDO", false);
  // Position 2 is the regime; positions 3 to 12 match the ten columns from oApuraPISFat on.
  CarregarOpcao(32, "", "Real", "OPCAOLUCROREAL",
                "APURALUCROREAL,DATALUCROREAL,REGIMEAPUPISCOFINS,APURAPISFAT,CODIGOIMPOSTOPISFAT,"
                "VARIACAOIMPOSTOPISFAT,CODIGOIMPOSTOPISCUM,VARIACAOIMPOSTOPISCUM,APURACOFINSFAT,"
                "CODIGOIMPOSTOCOFINSFAT,VARIACAOIMPOSTOCOFINSFAT,CODIGOIMPOSTOCOFINSCUM,VARIACAOIMPOSTOCOFINSCUM",
                "DATALUCROREAL", false);
  CarregarOpcao(34, "", "Lalur", "OPCAOLALUR",
                "APURALALUR, DATALALUR, REGIMEAPURACAO, APURAIRPJ, CODIGOIMPOSTOIRPJ, VARIACAOIMPOSTOIRPJ, "
                "APURACSLL, CODIGOIMPOSTOCSLL, VARIACAOIMPOSTOCSLL",
                "DATALALUR", false);
  // IPI, like ICMS and ISSQN below, is kept per establishment, hence the true at the end; the
  // federal options above are looked up by company alone.
  CarregarOpcao(10, "", "IPI", "OPCAOIPI",
                "APURAIPI,DATAIPI,TIPOESTABELECIMENTO,PERIODOAPUIPI,CODIGOIMPOSTO,VARIACAOIMPOSTO", "DATAIPI", true);
  CarregarOpcao(45, "", "Contribuição Previdenciária", "OPCAOCONTPATRONAL",
                "APURACONTPATRONAL,DATACONTPATRONAL,CODIGOIMPOSTOTIC,VARIACAOIMPOSTOTIC,CODIGOIMPOSTOOUTROS,"
                "VARIACAOIMPOSTOOUTROS,OBSERVACAO",
                "DATACONTPATRONAL", false);
  // These two do not read the tables through CarregarOpcao but ask the EFD and ECF option objects,
  // and leave those objects set for the company and date that ImprimirOpcaoTributaria relies on.
  CarregarOpcaoEFD(76, "PIS/COFINS");
  CarregarOpcaoECF(71, "IRPJ/CSLL");

  // The ICMS option of the establishment's own state (an establishment of another state than the run's first
  // has its option in its own state's table).
  const String sufixo = IcmsOptionTable::Suffix(FSiglaEstadoEstab);
  // Without a table of its own the state is loaded under the name "OT", which selects the last set
  // of texts and the label for the remaining states; table and column names still take the suffix.
  const bool propria = IcmsOptionTable::HasOwnTable(FSiglaEstadoEstab);
  // These eleven fields take positions 0 to 10. For SP the first two are APURAICMSSP and
  // DATAICMSSP, read from OPCAOICMSSP.
  String campos = "APURAICMS" + sufixo + ",DATAICMS" + sufixo +
                  ",PORTEEMPRESA,TIPOESTABELECIMENTO,REGIMEAPURACAO,CODIGOIMPOSTOICMS,VARIACAOIMPOSTOICMS,"
                  "CODIGOIMPOSTOSUBTRIBUT,VARIACAOIMPOSTOSUBTRIBUT,CODIGOIMPOSTODIFA,VARIACAOIMPOSTODIFA";
  // State-specific fields go after the common ones, so that they land on positions 11 and 12 and
  // leave the others where CarregarOpcao expects them. The suffixes exclude one another, so at
  // most one of these additions applies.
  if (sufixo == "SC") campos += ",CODIGOIMPOSTOPRODEC,VARIACAOIMPOSTOPRODEC";
  if (sufixo == "PE") campos += ",CODIGOIMPOSTOFECEP,VARIACAOIMPOSTOFECEP";
  if (sufixo == "BA") campos += ",CODIGOIMPOSTOFUNDOPOB,VARIACAOIMPOSTOFUNDOPOB";
  if (sufixo == "RJ") campos += ",CODIGOIMPOSTOFECP,VARIACAOIMPOSTOFECP";
  // MG adds a single field, a flag at position 11 and not a code pair, which is why its entry in
  // kTextosICMS has no Extra column.
  if (sufixo == "MG") campos += ",ESCRITCENTRALIZADA";
  CarregarOpcao(1, propria ? sufixo : String("OT"), propria ? "ICMS/" + sufixo : String("ICMS/Demais Estados"),
                "OPCAOICMS" + sufixo, campos, "DATAICMS" + sufixo, true);

  CarregarOpcao(2, "", "ISSQN", "OPCAOISSQN",
                "APURAISSQN,DATAISSQN,PERIODOAPUISSQN,REGIMEESTIMAFIXA,CODIGOIMPOSTO,VARIACAOIMPOSTO", "DATAISSQN",
                true);
}

// Looks up one option and appends its row to the register, returning whether it did. Values are
// taken by their position in campos: 0 the flag, 1 the date, the rest as the case of that code
// reads them.
bool TMonthlyClosingMap::CarregarOpcao(int codigo, const String& estado, const String& descricao, const String& tabela,
                                       const String& campos, const String& campoData, bool porEstab) {
  // In force: the newest row dated up to the month's last day, that day included.
  String condicao = "CodigoEmpresa = " + Nutil::ValorParaSQL(FCodigoEmpresa, ftInteger) + " and " + campoData +
                    " <= " + Nutil::ValorParaSQL(FDataFinal, ftDate);
  if (porEstab) condicao += " and CODIGOESTAB = " + Nutil::ValorParaSQL(FCodigoEstab, ftInteger);
  // The 2 is the position of the date column, which is why each field list has to keep the date
  // second. The clause travels at the end of the condition text, so nothing may be appended to the
  // condition after it.
  condicao += " order by 2 desc";
  const Variant v = nDMSQLDataSet->PegarValorCampo(tabela, campos, condicao);
  // No row up to the month's end means the option was not yet in force; the register is left
  // untouched.
  if (v.IsNull() || v.IsEmpty()) return false;
  // A null flag counts as "0". As the newest row decides, a "0" row ends the option: with "1"
  // dated 2024-01-01 and "0" dated 2025-03-01, February 2025 loads the option and March does not,
  // without going back to the older row.
  const String aplica = v[0].IsNull() ? String("0") : Trim(v[0].AsString());
  if (aplica == "0") return false;

  TnClientDataSet* o = cdsOpcaoTributaria.get();
  o->Append();
  Opc(oCodigo)->SetAsInteger(codigo);
  Opc(oDescricao)->SetAsString(descricao);
  Opc(oDataOpcao)->SetAsVariant(v[1]);
  // Copies a run of query values into a run of register columns, Nulls included, which
  // DetalheOpcao later uses to skip absent items. preencher(oICMSFixo, 3, 4) puts v[3] to v[6]
  // into ICMSFIXO, ISSQNFIXO, VALORICMS and VALORISSQN.
  auto preencher = [&](int primeiraColuna, int primeiroValor, int quantos) {
    for (int i = 0; i < quantos; ++i) Opc(primeiraColuna + i)->SetAsVariant(v[primeiroValor + i]);
  };
  static const Textos porte = {{1, "Microempresa"}, {2, "Empresa de Pequeno Porte"}};
  // Each case depends both on the order of its field list and on the order of the enumeration;
  // columns not set here stay Null.
  switch (codigo) {
    case 33:
      Opc(oPorteEmpresa)->SetAsVariant(Texto(porte, v[2]));
      preencher(oICMSFixo, 3, 4);
      Opc(oRegimeApuracao)->SetAsVariant(Texto({{1, "Competência"}, {2, "Caixa"}}, v[7]));
      break;
    case 30:
      Opc(oPorteEmpresa)->SetAsVariant(Texto(porte, v[2]));
      preencher(oContribIPI, 3, 3);
      break;
    case 31:
      Opc(oPeriodoApuracao)->SetAsVariant(v[3]);
      preencher(oCodigoImpostoPIS, 4, 8);
      break;
    case 32:
      // DetalheOpcao compares this column with the text "Não-Cumulativo e Cumulativo" to decide on
      // the extra items, so the wording must be changed in both places together.
      Opc(oRegimeApuracao)->SetAsVariant(Texto({{1, "Não-Cumulativo"}, {2, "Não-Cumulativo e Cumulativo"}}, v[2]));
      preencher(oApuraPISFat, 3, 10);
      break;
    case 34:
      Opc(oRegimeApuracao)->SetAsVariant(Texto({{1, "Mensal"}, {2, "Trimestral"}}, v[2]));
      preencher(oLAApuraIRPJ, 3, 6);
      break;
    case 45:
      preencher(oCodigoImpostoTIC, 2, 4);
      break;
    case 10:
      Opc(oTipoEstabelecimento)->SetAsVariant(TextoOuNulo(DescricaoTipoEstabelecimento(v[2])));
      // A period that does not convert is taken as 3, which DetalheOpcao prints as "Período
      // Mensal".
      Opc(oPeriodoApuracao)->SetAsInteger(Xorbfuncoes_u::VarToIntDef(v[3], 3));
      preencher(oCodigoImposto, 4, 2);
      break;
    case 2:
      Opc(oPeriodoApuracao)->SetAsVariant(v[2]);
      // Any value other than 1 reads as "Normal", so the regime of an ISSQN row is not Null and
      // its detail starts with it.
      Opc(oRegimeApuracao)->SetAsString(Xorbfuncoes_u::VarToIntDef(v[3], 0) == 1 ? "Est. Fixa" : "Normal");
      preencher(oCodigoImposto, 4, 2);
      break;
    case 1: {
      const TextosICMS& t = TextosDoEstado(estado);
      Opc(oEstado)->SetAsString(estado);
      Opc(oTipoEstabelecimento)->SetAsVariant(TextoOuNulo(DescricaoTipoEstabelecimento(v[3])));
      Opc(oPorteEmpresa)->SetAsVariant(Texto(t.Porte, v[2]));
      // The fixed text comes first: for MG the regime is "Normal(Débito/Crédito)" whatever v[4]
      // holds, while SP with v[4] = 1 gets "RPA(Regime Periódico de Apuração)".
      Opc(oRegimeApuracao)->SetAsVariant(t.RegimeFixo ? Variant(String(t.RegimeFixo)) : Texto(t.Regime, v[4]));
      // The flag is set after the message, so that loading the register again for another month or
      // establishment does not repeat it while the flag stands. The row is still stored, with the
      // size left Null.
      if (estado == "SC" && v[2].IsNull() && !FSegundaPassagem) {
        Rep()->MsgMensagem(1, "Porte da Empresa não informado. Verifique o cadastro do Optante ICMS/SC!");
        FSegundaPassagem = true;
      }
      if (estado == "MG" && Xorbfuncoes_u::VarToIntDef(v[11], 0) == 1)
        Opc(oDadosAdicionais)->SetAsString("Escrituração Centralizada");
      preencher(oCodigoImposto, 5, 2);
      preencher(oCodigoImpostoST, 7, 2);
      preencher(oCodigoImpostoDIFA, 9, 2);
      // For SC, BA, RJ and PE the two fields appended to the query go to that state's own pair,
      // for example v[11] and v[12] to PRODEC for SC.
      if (t.Extra >= 0) preencher(t.Extra, 11, 2);
      break;
    }
    default:
      break;
  }
  o->Post();
  return true;
}

// The object must be given company and date before its getters are read. The date is the month's
// first day, whereas CarregarOpcao looks up to its last. The row is appended whether or not the
// company opted; ImprimirOpcaoTributaria leaves it out when it did not.
void TMonthlyClosingMap::CarregarOpcaoEFD(int codigo, const String& descricao) {
  TnUtilOpcaoEFD* efd = Nutilopcaoefd_u::ControleOpcaoEFD();
  efd->SetCodigoEmpresa(FCodigoEmpresa);
  efd->SetDataOpcao(FDataInicial);
  TnClientDataSet* o = cdsOpcaoTributaria.get();
  o->Append();
  Opc(oCodigo)->SetAsInteger(codigo);
  Opc(oDescricao)->SetAsString(descricao);
  Opc(oDataOpcao)->SetAsDateTime(efd->GetDataEFD());
  Opc(oIndIncTribEFD)->SetAsVariant(TextoOuNulo(DescricaoIncidenciaEFD(efd->GetIncTributaria())));
  // The getters return plain integers, so an absent code is stored as 0 and not as Null;
  // DetalheOpcao accordingly tests these columns against 0.
  Opc(oCodImpostoPISNCEFD)->SetAsInteger(efd->GetCodigoImpostoPISNCum());
  Opc(oVarImpostoPISNCEFD)->SetAsInteger(efd->GetVariacaoImpostoPISNCum());
  Opc(oCodImpostoPISCumEFD)->SetAsInteger(efd->GetCodigoImpostoPISCum());
  Opc(oVarImpostoPISCumEFD)->SetAsInteger(efd->GetVariacaoImpostoPISCum());
  Opc(oCodImpostoCOFINSNCEFD)->SetAsInteger(efd->GetCodigoImpostoCOFINSNCum());
  Opc(oVarImpostoCOFINSNCEFD)->SetAsInteger(efd->GetVariacaoImpostoCOFINSNCum());
  Opc(oCodImpostoCOFINSCumEFD)->SetAsInteger(efd->GetCodigoImpostoCOFINSCum());
  Opc(oVarImpostoCOFINSCum)->SetAsInteger(efd->GetVariacaoImpostoCOFINSCum());
  o->Post();
}

// Company and date are set here for the whole ECF load, as the functions called below fetch the
// same option object without setting them again.
void TMonthlyClosingMap::CarregarOpcaoECF(int codigo, const String& descricao) {
  TnUtilOpcaoECF* ecf = Nutilopcaoecf_u::ControleOpcaoECF();
  ecf->SetCodigoEmpresa(FCodigoEmpresa);
  ecf->SetDataOpcao(FDataInicial);
  // Only forms 1 and 5 add a row; with any other the register has no code 71.
  const int forma = ecf->GetFormaTribLucro();
  if (forma == 1) CarregarOpcaoECFLucroReal(codigo, descricao, forma);
  if (forma == 5) CarregarOpcaoECFLucroPresumido(codigo, descricao, forma);
}

// Passes just the columns this form uses. The LME pair stays Null, as the annual pairs do under
// form 5.
void TMonthlyClosingMap::CarregarOpcaoECFLucroReal(int codigo, const String& descricao, int forma) {
  const TLucroReal r = Nutilopcaoecf_u::ControleOpcaoECF()->GetLucroReal();
  AcrescentarOpcaoECF(codigo, descricao, forma, r.Periodo,
                      {{oCodigoImpostoIRPJECF, r.CodigoImpostoIRPJ},
                       {oVariacaoImpostoIRPJECF, r.VariacaoImpostoIRPJ},
                       {oCodigoImpostoIRPJAnuECF, r.CodigoImpostoIRPJAnual},
                       {oVariacaoIRPJAnuECF, r.VariacaoImpostoIRPJAnual},
                       {oCodigoImpostoCSLLECF, r.CodigoImpostoCSLL},
                       {oVariacaoImpostoCSLLECF, r.VariacaoImpostoCSLL},
                       {oCodigoImpostoCSLLAnuECF, r.CodigoImpostoCSLLAnual},
                       {oVariacaoCSLLAnuECF, r.VariacaoImpostoCSLLAnual}});
}

void TMonthlyClosingMap::CarregarOpcaoECFLucroPresumido(int codigo, const String& descricao, int forma) {
  const TLucroPresumido p = Nutilopcaoecf_u::ControleOpcaoECF()->GetLucroPresumido();
  AcrescentarOpcaoECF(codigo, descricao, forma, p.Periodo,
                      {{oCodigoImpostoIRPJECF, p.CodigoImpostoIRPJ},
                       {oVariacaoImpostoIRPJECF, p.VariacaoImpostoIRPJ},
                       {oCodigoImpostoIRPJLMEECF, p.CodigoImpostoIRPJLME},
                       {oVariacaoImpostoIRPJLMEECF, p.VariacaoImpostoIRPJLME},
                       {oCodigoImpostoCSLLECF, p.CodigoImpostoCSLL},
                       {oVariacaoImpostoCSLLECF, p.VariacaoImpostoCSLL}});
}

// Common part of both ECF forms: codigos pairs a register column with its value, so each form can
// fill different columns without a switch here.
void TMonthlyClosingMap::AcrescentarOpcaoECF(int codigo, const String& descricao, int forma, int periodo,
                                             std::initializer_list<std::pair<int, int>> codigos) {
  TnClientDataSet* o = cdsOpcaoTributaria.get();
  o->Append();
  Opc(oCodigo)->SetAsInteger(codigo);
  Opc(oDescricao)->SetAsString(descricao);
  Opc(oFormaTributLucroECF)->SetAsInteger(forma);
  // The date depends on the company and date that CarregarOpcaoECF has set on the object
  // beforehand.
  Opc(oDataOpcao)->SetAsDateTime(Nutilopcaoecf_u::ControleOpcaoECF()->GetDataECF());
  Opc(oRegimeApuracaoECF)->SetAsVariant(TextoOuNulo(DescricaoPeriodoECF(periodo)));
  for (const auto& [coluna, valor] : codigos) Opc(coluna)->SetAsInteger(valor);
  o->Post();
}

// Builds the detail text of the register's current row without moving the cursor. The parts are
// joined in a fixed order and absent ones are skipped: an SP row with regime 1, no size and ICMS
// code 1, variation 1 gives "Regime RPA(Regime Periódico de Apuração), ICMS(1/1)".
String TMonthlyClosingMap::DetalheOpcao() {
  String t;
  // The comma depends on the text gathered so far, so whichever part comes first goes without one.
  auto sep = [&]() { return t.empty() ? String() : String(", "); };
  auto nulo = [&](int c) { return Opc(c)->IsNull(); };
  auto texto = [&](int c) { return Opc(c)->AsString(); };
  // "(code/variation)"
  auto grupo = [&](int codigo, int variacao) { return "(" + texto(codigo) + "/" + texto(variacao) + ")"; };
  auto numero = [&](int c) { return Opc(c)->AsInteger(); };
  const int codigo = numero(oCodigo);

  // With a regime the size goes in brackets after it; without one it is printed by itself as
  // "Enquadramento".
  if (!nulo(oRegimeApuracao)) {
    t = "Regime " + texto(oRegimeApuracao);
    if (!nulo(oPorteEmpresa)) t += "(" + texto(oPorteEmpresa) + ")";
  } else if (!nulo(oPorteEmpresa)) {
    t += sep() + "Enquadramento " + texto(oPorteEmpresa);
  }
  if (!nulo(oTipoEstabelecimento)) t += sep() + "Estab. " + texto(oTipoEstabelecimento);
  if (!nulo(oDadosAdicionais)) t += sep() + texto(oDadosAdicionais);
  // The same number means different periods: under Presumido (31) 1 is monthly and 2 quarterly,
  // while under the other codes 1 is ten days, 2 fifteen days and 3 monthly. A Null period becomes
  // 0, which prints nothing in either branch.
  const int periodo = nulo(oPeriodoApuracao) ? 0 : numero(oPeriodoApuracao);
  if (codigo == 31) {
    if (periodo == 1) t += sep() + "Período Mensal";
    if (periodo == 2) t += sep() + "Período Trimestral";
    const std::pair<const char*, int> impostos[] = {{"PIS/Pasep", oCodigoImpostoPIS},
                                                    {"COFINS", oCodigoImpostoCOFINS},
                                                    {"CSLL", oCodigoImpostoCSLL},
                                                    {"IRPJ", oCodigoImpostoIRPJ}};
    // Just the code column is tested; its variation is the next column, c + 1.
    for (const auto& [nome, c] : impostos)
      if (!nulo(c)) t += sep() + nome + grupo(c, c + 1);
  } else {
    if (periodo == 1) t += sep() + "Período Decendial";
    if (periodo == 2) t += sep() + "Período Quinzenal";
    if (periodo == 3) t += sep() + "Período Mensal";
  }
  if (codigo == 32) {
    // The flags are one-character text columns and "1" means on; a Null reads as empty text and
    // therefore as off.
    const bool pis = texto(oApuraPISFat) == "1", cofins = texto(oApuraCOFINSFat) == "1";
    if (pis && !nulo(oCodigoImpostoPISFat))
      t += sep() + "PIS/Pasep" + grupo(oCodigoImpostoPISFat, oVariacaoImpostoPISFat);
    if (cofins && !nulo(oCodigoImpostoCOFINSFat))
      t += sep() + "COFINS" + grupo(oCodigoImpostoCOFINSFat, oVariacaoImpostoCOFINSFat);
    if (pis && !nulo(oCodigoImpostoPISCum))
      t += sep() + "PIS/Pasep" + grupo(oCodigoImpostoPISCum, oVariacaoImpostoPISCum);
    if (cofins && !nulo(oCodigoImpostoCOFINSCum))
      t += sep() + "COFINS" + grupo(oCodigoImpostoCOFINSCum, oVariacaoImpostoCOFINSCum);
    if (texto(oRegimeApuracao) == "Não-Cumulativo e Cumulativo") {
      if (pis) t += sep() + "PIS/Pasep CUM" + grupo(oCodigoImpostoPISCum, oVariacaoImpostoPISCum);
      if (cofins) t += sep() + "COFINS CUM" + grupo(oCodigoImpostoCOFINSCum, oVariacaoImpostoCOFINSCum);
    }
  }
  if (codigo == 34) {
    // Here the flag alone decides, and the code pair is printed as stored.
    if (texto(oLAApuraIRPJ) == "1") t += sep() + "IRPJ" + grupo(oLACodigoImpostoIRPJ, oLAVariacaoImpostoIRPJ);
    if (texto(oLAApuraCSLL) == "1") t += sep() + "CSLL" + grupo(oLACodigoImpostoCSLL, oLAVariacaoImpostoCSLL);
  }
  if (codigo == 10 && !nulo(oCodigoImposto)) t += sep() + "IPI" + grupo(oCodigoImposto, oVariacaoImposto);
  if (codigo == 1) {
    // The state-specific pairs are filled for their own state alone, so the Null test is enough to
    // keep, say, FECP out of a row that is not RJ's.
    const std::pair<const char*, int> icms[] = {{"ICMS", oCodigoImposto},
                                                {"ST", oCodigoImpostoST},
                                                {"DIFA", oCodigoImpostoDIFA},
                                                {"PRODEC", oCodigoImpostoPRODEC},
                                                {"FUNDO POB", oCodigoImpostoFUNDOPOB},
                                                {"FECP", oCodigoImpostoFECP},
                                                {"FECEP", oCodigoImpostoFECEP}};
    for (const auto& [nome, c] : icms)
      if (!nulo(c)) t += sep() + nome + grupo(c, c + 1);
  }
  if (codigo == 33) {
    const struct {
      int Fixo, Valor;
      const char *NomeFixo, *Junto;
    } fixos[] = {{oICMSFixo, oValorICMS, "ICMS Fixo(", "ICMS(Junto com Simples)"},
                 {oISSQNFixo, oValorISSQN, "ISSQN Fixo(", "ISSQN(Junto com Simples)"}};
    // The flag has two printed meanings: 2 prints the fixed amount, provided it is above zero, and
    // 1 says the tax is paid together with Simples. Any other value adds nothing.
    for (const auto& f : fixos) {
      if (nulo(f.Fixo)) continue;
      if (numero(f.Fixo) == 2 && Opc(f.Valor)->AsFloat() > 0)
        t += sep() + f.NomeFixo + Valor(Opc(f.Valor)->AsFloat()) + ")";
      if (numero(f.Fixo) == 1) t += sep() + f.Junto;
    }
  }
  if (codigo == 30) {
    // Remembers whether an item was already printed, so the word "Contribuinte" appears once; t
    // cannot tell, as it may already hold the size. Size 1 with the IPI and ISS flags on gives
    // "Enquadramento Microempresa, Contribuinte IPI, ISS".
    String itens;
    const std::pair<int, const char*> flags[] = {
        {oContribIPI, "IPI"}, {oContribISS, "ISS"}, {oContribAliq, "Aliq. Diferenciadas"}};
    for (const auto& [c, nome] : flags) {
      if (nulo(c) || numero(c) == 0) continue;
      t += sep() + (itens.empty() ? "Contribuinte " : "") + nome;
      itens += nome;
    }
  }
  if (codigo == 45) {
    // Rows of code 45 fill none of the columns read above, so the text is still empty here and
    // needs no separator.
    t += "Natureza e Detalhamento de Produtos";
    if (!nulo(oCodigoImpostoTIC)) t += ", TI/TIC" + grupo(oCodigoImpostoTIC, oVariacaoImpostoTIC);
    if (!nulo(oCodigoImpostoOutros)) t += ", DEMAIS" + grupo(oCodigoImpostoOutros, oVariacaoImpostoOutros);
  }
  if (codigo == 76) {
    // The incidence text starts the detail, followed by the pairs whose code is not 0 in the form
    // code/variation: a code 10 with variation 1 adds ", 10/1".
    t = texto(oIndIncTribEFD);
    const int efd[][2] = {{oCodImpostoPISNCEFD, oVarImpostoPISNCEFD},
                          {oCodImpostoPISCumEFD, oVarImpostoPISCumEFD},
                          {oCodImpostoCOFINSNCEFD, oVarImpostoCOFINSNCEFD},
                          {oCodImpostoCOFINSCumEFD, oVarImpostoCOFINSCum}};
    for (const auto& par : efd)
      if (numero(par[0]) != 0) t += ", " + texto(par[0]) + "/" + texto(par[1]);
  }
  if (codigo == 71) {
    // The period starts the detail. Pairs that this form did not fill are Null, which AsInteger
    // reads as 0, so they are skipped by the same test as a zero code.
    t = texto(oRegimeApuracaoECF);
    const int ecf[][2] = {{oCodigoImpostoIRPJECF, oVariacaoImpostoIRPJECF},
                          {oCodigoImpostoIRPJAnuECF, oVariacaoIRPJAnuECF},
                          {oCodigoImpostoCSLLECF, oVariacaoImpostoCSLLECF},
                          {oCodigoImpostoCSLLAnuECF, oVariacaoCSLLAnuECF}};
    for (const auto& par : ecf)
      if (numero(par[0]) != 0) t += ", " + texto(par[0]) + "/" + texto(par[1]);
  }
  return t;
}

// Loads the register and prints it, one row or more of section 15 per option. The load comes first
// even when nothing gets printed, since later blocks consult the register.
void TMonthlyClosingMap::ImprimirOpcaoTributaria() {
  CarregarOpcoesTributarias();
  if (cdsOpcaoTributaria->IsEmpty()) return;
  // The title and heading come from the header of the page on which the month starts.
  FDetalheCabecalho = 14;
  RepParam("RSubTitulo", "OPÇÃO TRIBUTÁRIA");
  LimparParametros();
  TnUtilOpcaoEFD* efd = Nutilopcaoefd_u::ControleOpcaoEFD();
  TnUtilOpcaoECF* ecf = Nutilopcaoecf_u::ControleOpcaoECF();
  for (cdsOpcaoTributaria->First(); !cdsOpcaoTributaria->Eof(); cdsOpcaoTributaria->Next()) {
    const int codigo = Opc(oCodigo)->AsInteger();
    // Checked at print time, so the row remains in the register for later blocks although it is
    // not shown. The answer refers to the company and date set during the load just above.
    if (codigo == 76 && !efd->GetEhOptanteEFD()) continue;
    if (codigo == 71 && !ecf->EhOptanteECF()) continue;
    // A long detail goes on under the first line rather than being cut.
    TStringList linhas;
    linhas.Add(DetalheOpcao());
    // The text is broken to fit the label that will show it, R3_15, so a change to that label in
    // the layout also changes where the lines break.
    Rep()->WrapText(&linhas, Rep()->LabelByName("R3_15"), true, true);
    for (int i = 0; i < linhas.Count(); ++i) {
      // Description and date go on the first line alone; on the following ones they are emptied
      // explicitly, because a parameter keeps its value from one print to the next.
      RepParam("R1", i == 0 ? Opc(oDescricao)->AsString() : String());
      RepParam("R2", i == 0 ? DateToStr(Opc(oDataOpcao)->AsDateTime()) : String());
      RepParam("R3", linhas.Strings(i));
      RepPrintSection(15);
    }
  }
  // Draws the closing line if the title counts as printed, even when the last rows were skipped.
  FinalizarBloco();
}
