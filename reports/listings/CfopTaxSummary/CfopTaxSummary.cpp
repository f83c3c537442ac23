// The CFOP tax rules by regime: one query builder per rule table (told by a row of kModelos), three printers.
#include "reports/listings/CfopTaxSummary/CfopTaxSummary.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/FieldMapper.h"
#include "host/data/Nutilinclusao.h"
#include "host/fiscal/Nfissfuncoes_u.h"

namespace {
constexpr int kCabecalhoGrupo = 9, kSeparador = 11;
}  // namespace

// Columns a rule query may select; those it does not select stay unbound.
struct TCfopTaxSummary::TMapImposto : nFieldMap {
  NFIELD(CODIGOCFOP);
  NFIELD(DESCRCFOP);
  NFIELD(CODIGOOPERACAOFIS);
  NFIELD(DESCROPERACAOFIS);
  NFIELD(REGRABASECALCULO);
  NFIELD(REGRARECEITA);
  NFIELD(DESCRIMPOSTO);
  NFIELD(CODIGOIMPOSTO);
  NFIELD(TIPO);
  NFIELD(VARIACAOIMPOSTO);
  NFIELD(OPERACAO);
};

namespace {

// What differs between the rule tables: the query's columns and joins, what filters it adds and how it is
// ordered. Grouping 1 orders and searches by CFOP, the others by tax or operation.
struct Modelo {
  const char* Select;      // the base text up to its WHERE, placeholders included
  const char* Condicao;    // after the base text, before the filters
  const char* DescrCFOP;   // the description searched with grouping 1
  const char* DescrOutra;  // with the other groupings
  const char* IndiceCFOP;
  const char* IndiceOutro;
  bool TipoReceita;  // "pTipoReceita" filters CI.TIPO
};

#define FISREP_JOIN_CFOP_CI                                                                             \
  " join OPERACAOFIS O on O.CODIGOOPERACAOFIS = CI.CODIGOOPERACAOFIS join CFOP C on C.CODIGOEMPRESA = " \
  "CI.CODIGOEMPRESA and C.CODIGOESTAB = CI.CODIGOESTAB and C.CODIGOCFOP = CI.CODIGOCFOP "
#define FISREP_JOIN_IMPOSTO \
  " join IMPOSTO I on I.CODIGOIMPOSTO = CI.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = CI.VARIACAOIMPOSTO"
#define FISREP_WHERE_CI "where CI.CODIGOEMPRESA = :CodigoEmpresa and CI.CODIGOESTAB = :CodigoEstab"

const char* const kIndiceImpostoCFOP = "CODIGOCFOP;CODIGOIMPOSTO;VARIACAOIMPOSTO;CODIGOOPERACAOFIS";
const char* const kIndiceImpostoOutro = "CODIGOIMPOSTO;VARIACAOIMPOSTO;CODIGOOPERACAOFIS;CODIGOCFOP";

enum { mPresumido, mLucroReal, mSSimples, mContribPatronal, mLalur };

const Modelo kModelos[] = {
    // Presumed profit and Simples (tax 6106 only for the Simples template).
    {"select cast(CI.CODIGOCFOP as varchar(7)) as CODIGOCFOP, CI.CODIGOIMPOSTO, CI.VARIACAOIMPOSTO, "
     "CI.CODIGOOPERACAOFIS, CI.REGRABASECALCULO, CI.REGRARECEITA, I.DESCRIMPOSTO, O.DESCROPERACAOFIS, C.DESCRCFOP "
     "from CFOPIMPOSTO CI" FISREP_JOIN_IMPOSTO FISREP_JOIN_CFOP_CI FISREP_WHERE_CI " ",
     nullptr, "C.DESCRCFOP", "C.DESCRCFOP", kIndiceImpostoCFOP, kIndiceImpostoOutro, false},
    {"select cast(CI.CODIGOCFOP as varchar(7)) as CODIGOCFOP, CI.CODIGOIMPOSTO, CI.VARIACAOIMPOSTO, "
     "CI.CODIGOOPERACAOFIS, CI.REGRABASECALCULO, CI.TIPO, I.DESCRIMPOSTO, O.DESCROPERACAOFIS, C.DESCRCFOP "
     "from CFOPIMPOSTOLR CI" FISREP_JOIN_IMPOSTO FISREP_JOIN_CFOP_CI FISREP_WHERE_CI " ",
     "", "C.DESCRCFOP", "C.DESCRCFOP", kIndiceImpostoCFOP, kIndiceImpostoOutro, false},
    {"select cast(CI.CODIGOCFOP as varchar(7)) as CODIGOCFOP, CI.CODIGOIMPOSTO, CI.VARIACAOIMPOSTO, "
     "CI.CODIGOOPERACAOFIS, CI.REGRABASECALCULO, CI.TIPO, I.DESCRIMPOSTO, O.DESCROPERACAOFIS, C.DESCRCFOP "
     "from CFOPIMPOSTOSSIMPLES CI" FISREP_JOIN_IMPOSTO FISREP_JOIN_CFOP_CI FISREP_WHERE_CI " ",
     "", "C.DESCRCFOP", "C.DESCRCFOP", kIndiceImpostoCFOP, kIndiceImpostoOutro, false},
    {"select cast(CI.CODIGOCFOP as varchar(7)) as CODIGOCFOP, CI.CODIGOIMPOSTO, CI.VARIACAOIMPOSTO, "
     "CI.CODIGOOPERACAOFIS, CI.REGRABASECALCULO, CI.REGRARECEITA, CI.TIPO, I.DESCRIMPOSTO, O.DESCROPERACAOFIS, "
     "C.DESCRCFOP from CFOPIMPOSTOCONTPATRONAL CI" FISREP_JOIN_IMPOSTO FISREP_JOIN_CFOP_CI FISREP_WHERE_CI,
     "", "C.DESCRCFOP", "O.DESCROPERACAOFIS", "CODIGOCFOP;CODIGOOPERACAOFIS", "CODIGOOPERACAOFIS;CODIGOCFOP", true},
    {"select cast(CI.CODIGOCFOP as varchar(7)) as CODIGOCFOP, OP.DESCRCFOP, CI.CODIGOOPERACAOFIS, "
     "OPF.DESCROPERACAOFIS, CI.TIPO, CI.OPERACAO, CI.REGRABASECALCULO from CFOPIMPOSTOLA CI join CFOP OP on "
     "OP.CODIGOEMPRESA = CI.CODIGOEMPRESA and OP.CODIGOESTAB = CI.CODIGOESTAB and OP.CODIGOCFOP = CI.CODIGOCFOP "
     "join OPERACAOFIS OPF on OPF.CODIGOOPERACAOFIS = CI.CODIGOOPERACAOFIS where CI.CODIGOEMPRESA = "
     ":pCodigoEmpresa and CI.CODIGOESTAB = :pCodigoEstab ",
     "", "OP.DESCRCFOP", "OPF.DESCROPERACAOFIS", "CODIGOCFOP;CODIGOOPERACAOFIS", "CODIGOOPERACAOFIS;CODIGOCFOP", false},
};

#undef FISREP_JOIN_CFOP_CI
#undef FISREP_JOIN_IMPOSTO
#undef FISREP_WHERE_CI

String Texto(const TField* f) { return f ? f->AsString() : String(); }
int Inteiro(const TField* f) { return f && !f->IsNull() ? f->AsInteger() : 0; }

}  // namespace

TCfopTaxSummary::TCfopTaxSummary(TnrwReport* rep) : TListing(rep) {}

TCfopTaxSummary::~TCfopTaxSummary() = default;

void TCfopTaxSummary::ImprimirInterno() {
  if (DataSet()->IsEmpty()) return;
  FQuebra = StrToIntDef(Trim(RepParam("pQuebra")), 1);
  if (FQuebra == 1) RepParam("pTipoOpev1", "Naturezas");
  if (FQuebra == 3) RepParam("pTipoOpev1", "Operações");
  const TnpqPowerParam* itens = Rep()->GetParams();
  FLucroReal = itens->ParamUnCheck("RTipo") != nullptr;
  FSSimples = itens->ParamUnCheck("RSSimples") != nullptr;
  FSimples = itens->ParamUnCheck("RSimples") != nullptr;
  FLalur = itens->ParamUnCheck("RLalur") != nullptr;
  FContribPatronal = itens->ParamUnCheck("RContribPatronal") != nullptr;
  FLucroPresumido = !FLucroReal && !FSSimples && !FSimples && !FLalur && !FContribPatronal;
  const bool secoes8 = FLucroReal || FSSimples || FLalur || FContribPatronal;
  FBandaDados = secoes8 ? 10 : 13;
  CreateHeader(secoes8 ? std::vector<int>{8, 8} : std::vector<int>{12, 12});

  // The first table that applies, in this order.
  FModelo = FLucroReal         ? mLucroReal
            : FSSimples        ? mSSimples
            : FLalur           ? mLalur
            : FContribPatronal ? mContribPatronal
                               : mPresumido;
  const Modelo& m = kModelos[FModelo];
  FDescricao = listings::DescriptionFilter(RepParam("pDescricao"));
  FFiltros = m.Condicao ? String(m.Condicao)
                        : String(FSimples ? " and CI.CODIGOIMPOSTO = 6106 " : " and CI.CODIGOIMPOSTO <> 6106 ");
  FFiltros += listings::CfopFilters(*this, "CI.CODIGOOPERACAOFIS", "CI.CODIGOCFOP", FDescricao,
                                    FQuebra == 1 ? m.DescrCFOP : m.DescrOutra);
  const String tipos = Trim(RepParam("pTipoReceita"));
  if (m.TipoReceita && !tipos.empty()) FFiltros += Nutilinclusao::FilterInterval({"CI.TIPO"}, tipos, {1}, true, 1);
  ForEachEstablishment([this] { return ImprimirEstab(); });
}

void TCfopTaxSummary::ReleaseRun() {
  cdsImposto.reset();
  FMap = nullptr;
}

void TCfopTaxSummary::CarregarImposto() {
  const Modelo& m = kModelos[FModelo];
  if (listings::OpenOrRefresh(cdsImposto, m.Select + FFiltros,
                              listings::EstablishmentValues(FCodigoEmpresa, FCodigoEstab, FDescricao),
                              FQuebra == 1 ? m.IndiceCFOP : m.IndiceOutro))
    FMap = cdsImposto->MapearClasse<TMapImposto>();
}

bool TCfopTaxSummary::ImprimirEstab() {
  CarregarImposto();
  if (cdsImposto->IsEmpty()) return false;
  switch (FQuebra) {
    case 1:
      ImprimirPorCFOP();
      break;
    case 2:
      // The LALUR rules name no tax: grouped by tax they group by their operation.
      if (FLalur)
        ImprimirPorOperacao();
      else
        ImprimirPorImposto();
      break;
    case 3:
      ImprimirPorOperacao();
      break;
    default:
      break;
  }
  return true;
}

template <class Chave, class Texto, class Linha>
void TCfopTaxSummary::Imprimir(Chave chave, Texto texto, Linha linha) {
  TnClientDataSet* c = cdsImposto.get();
  bool primeiro = true;
  decltype(chave()) anterior{};
  for (c->First(); !c->Eof(); c->Next()) {
    const auto atual = chave();
    if (primeiro || atual != anterior) {
      PrintSeparator(kSeparador, primeiro);
      RepParam("RTexto", texto());
      RepPrintSection(kCabecalhoGrupo);
      anterior = atual;
      primeiro = false;
    }
    linha();
    RepPrintSection(FBandaDados);
  }
}

void TCfopTaxSummary::ValoresDeTipo() {
  const TMapImposto& m = *FMap;
  if (FLucroPresumido || FContribPatronal) RepParam("RRegraReceita", Texto(m.REGRARECEITA));
  const int tipo = Inteiro(m.TIPO);
  if (FLucroReal) RepParam("RTipo", tipo == 1 ? "Receita" : tipo == 4 ? "Automático" : "Base de Cálculo");
  if (FSSimples) RepParam("RTipo", tipo == 1 ? "Receita" : "Dedução");
  if (FContribPatronal) {
    if (tipo == 1) RepParam("RTipoReceita", "Receita Tributada");
    if (tipo == 2) RepParam("RTipoReceita", "Outras Atividades");
  }
}

void TCfopTaxSummary::ValoresLalur() {
  static const char* const tipos[] = {"Total", "Parcela não Dedutível", "Atividades em Geral", "Atividade Rural",
                                      "Valor 1"};
  // Only the LALUR query selects both; other values leave the texts as they were.
  if (!FMap->TIPO || !FMap->OPERACAO) return;
  const int tipo = Inteiro(FMap->TIPO);
  if (tipo >= 1 && tipo <= 5) RepParam("pTipo", tipos[tipo - 1]);
  if (!FMap->OPERACAO->IsNull()) {
    const int operacao = FMap->OPERACAO->AsInteger();
    if (operacao == 0) RepParam("pOperacao", "Diminuir");
    if (operacao == 1) RepParam("pOperacao", "Somar");
  }
}

void TCfopTaxSummary::ImprimirPorCFOP() {
  const TMapImposto& m = *FMap;
  Imprimir(
      [&] { return Inteiro(m.CODIGOCFOP); },
      [&] {
        return listings::CodeAndDescription(Nfissfuncoes_u::FormatarCFOP(Texto(m.CODIGOCFOP)), Texto(m.DESCRCFOP));
      },
      [&] {
        const String operacao = listings::CodeAndDescription(Texto(m.CODIGOOPERACAOFIS), Texto(m.DESCROPERACAOFIS));
        if (FLalur) {
          RepParam("pImpostoouOperacao", operacao);
        } else {
          RepParam("RImposto", Texto(m.CODIGOIMPOSTO) + "/" + Texto(m.VARIACAOIMPOSTO) + "  " + Texto(m.DESCRIMPOSTO));
          RepParam("ROperacao", operacao);
        }
        RepParam("RRegra", Texto(m.REGRABASECALCULO));
        ValoresDeTipo();
        if (FLalur) ValoresLalur();
      });
}

void TCfopTaxSummary::ImprimirPorImposto() {
  const TMapImposto& m = *FMap;
  Imprimir([&] { return Texto(m.CODIGOIMPOSTO) + ";" + Texto(m.VARIACAOIMPOSTO); },
           [&] { return Texto(m.CODIGOIMPOSTO) + "/" + Texto(m.VARIACAOIMPOSTO) + "  " + Texto(m.DESCRIMPOSTO); },
           [&] {
             RepParam("RImposto", listings::CodeAndDescription(Nfissfuncoes_u::FormatarCFOP(Texto(m.CODIGOCFOP)),
                                                               Texto(m.DESCRCFOP)));
             RepParam("ROperacao", listings::CodeAndDescription(Texto(m.CODIGOOPERACAOFIS), Texto(m.DESCROPERACAOFIS)));
             RepParam("RRegra", Texto(m.REGRABASECALCULO));
             ValoresDeTipo();
           });
}

void TCfopTaxSummary::ImprimirPorOperacao() {
  const TMapImposto& m = *FMap;
  Imprimir([&] { return Inteiro(m.CODIGOOPERACAOFIS); },
           [&] { return listings::CodeAndDescription(Texto(m.CODIGOOPERACAOFIS), Texto(m.DESCROPERACAOFIS)); },
           [&] {
             RepParam("pImpostoouOperacao", listings::CodeAndDescription(
                                                Nfissfuncoes_u::FormatarCFOP(Texto(m.CODIGOCFOP)), Texto(m.DESCRCFOP)));
             ValoresLalur();
             if (FContribPatronal) ValoresDeTipo();
             RepParam("RRegra", Texto(m.REGRABASECALCULO));
             if (FLucroPresumido) RepParam("RRegraReceita", Texto(m.REGRARECEITA));
           });
}

FISREP_REPORT_CLASS(TCfopTaxSummary)
