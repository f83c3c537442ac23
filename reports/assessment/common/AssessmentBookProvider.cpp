// The module-fed later assessment books: the module, the CFOP table, the movement walk, the page of a period
// without movement, the header repeat by code and the titled state debits.
#include "reports/assessment/common/AssessmentBookProvider.h"

#include <algorithm>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilform.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/Report.h"

namespace assessment {

namespace {

// The sections of the titled state debits: heads and rule under the quadro title, one line each.
constexpr int kSecDebitoCabecalho = 15, kSecDebitoLinha = 16, kSecDebitoRegua = 17;

}  // namespace

TAssessmentBookProvider::TAssessmentBookProvider(TnrwReport* rep, const PerfilLivro& perfil, const LivroProvedor& livro)
    : TAssessmentBookLater(rep, perfil), FLivro(livro) {}

TAssessmentBookProvider::~TAssessmentBookProvider() { TAssessmentBookProvider::LiberarObjetosLivro(); }

void TAssessmentBookProvider::CriarModulosLivro() {
  FTipoCabecalho = FLivro.CabecalhoInicial;
  FDM = CriarModulo(FLivro.Modulo);
}

void TAssessmentBookProvider::LiberarObjetosLivro() {
  FEntradas = FSaidas = nullptr;
  curCFOP.reset();
  Nutilform::DestruirDMDefinitivo(FDM);
}

void TAssessmentBookProvider::ExecutarDMsLivro() {
  // The module reads the period that starts on this day, whatever the activity clips off it.
  FDM->Params()->Param("pDataInicial")->SetAsDate(PeriodoDataInicial());
  SetParam(FDM, "pCodigoEmpresa", IntToStr(FCodigoEmpresa));
  SetParam(FDM, "pCodigoEstab", IntToStr(FCodigoEstab));
  FDM->Executar();
}

void TAssessmentBookProvider::GetDMsLivro() {
  FEntradas = Cursor(FDM, FLivro.Colunas.Entradas);
  FSaidas = Cursor(FDM, FLivro.Colunas.Saidas);
}

void TAssessmentBookProvider::DoAfterSection(TObject*, int Section) {
  if (Section != 1) return;
  for (const RepeticaoCabecalho& r : FLivro.Cabecalho) {
    if (r.Codigo != FTipoCabecalho) continue;
    for (int secao : r.Secoes) RepPrintSection(secao);
    if (r.Seguinte >= 0) FTipoCabecalho = r.Seguinte;
    return;
  }
}

// --- CFOP table ---

String TAssessmentBookProvider::GetSQLCFOP() {
  return "select CODIGOCFOP, DESCRCFOP, ContaCtbLivro from CFOP where CODIGOEMPRESA = :pCodigoEmpresa and "
         "CODIGOESTAB   = :pCodigoEstab";
}

void TAssessmentBookProvider::CriarCurCFOP() {
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab});
  if (!curCFOP)
    curCFOP.reset(Nutildb::ExecutarSQL(GetSQLCFOP(), valores));
  else
    Nutildb::RefreshSQL(curCFOP.get(), valores);
  curCFOP->SetIndexFieldNames("CODIGOCFOP");
}

void TAssessmentBookProvider::BuscarCFOP(const String& codigo, String& descricao, String& conta) {
  descricao.clear();
  conta.clear();
  // A code the table lacks shows neither a description nor an account: not those of the row the search
  // happened to leave the table on.
  if (!curCFOP->FindKey({StrToInt64Def(Nutil::LimparStrToInteger(codigo, "0"), 0)})) return;
  descricao = curCFOP->FieldByName("DESCRCFOP")->AsString();
  conta = curCFOP->FieldByName("ContaCtbLivro")->AsString();
}

// --- Movement ---

bool TAssessmentBookProvider::PeriodoComMovimento() { return !FEntradas->IsEmpty() || !FSaidas->IsEmpty(); }

void TAssessmentBookProvider::ImprimirPeriodoSemMovimentacao(const String& movimento) {
  if (!FLivro.SemMovimentoReguaQuadro) {
    TAssessmentBookLater::ImprimirPeriodoSemMovimentacao(movimento);
    return;
  }
  const PerfilLivro& p = FPerfil;
  FimPagina();
  RepParam("pTexto", "");
  RepParam("pTipoMovimento", movimento);
  if (FLivro.SemMovimentoComCabecalho) RepPrintSection(p.SecMovimentoCabecalho);
  if (FLivro.SemMovimentoComCabecalho && FLivro.SemMovimentoRegua) RepPrintSection(FLivro.SemMovimentoRegua);
  RepPrintSection(p.SecSemMovimento);
  // The page leaves the book's code in force, also while the kit draws it.
  const int codigo = FLivro.SemMovimentoCodigo;
  FTipoCabecalho = codigo;
  auto especial = std::move(FKit.OnPaginaEspecial);
  FKit.OnPaginaEspecial = [this, codigo] { FTipoCabecalho = codigo; };
  struct Restaurar {
    LegalBook& kit;
    std::function<void()> especial;
    ~Restaurar() { kit.OnPaginaEspecial = std::move(especial); }
  } restaurar{FKit, std::move(especial)};
  FKit.ImprimirPeriodoSemMovimentacao(false);
  // A full page ends by itself.
  if (Rep()->CanPrintSection(p.SecQuadroRegua)) {
    RepPrintSection(p.SecQuadroRegua);
    RepEndOfPage(true);
  }
}

void TAssessmentBookProvider::ListarLado(bool entradas) {
  TnClientDataSet* ds = entradas ? FEntradas : FSaidas;
  // A side without rows prints nothing at all, not even its heading.
  if (ds->IsEmpty()) return;
  const ColunasMovimento& c = FLivro.Colunas;
  const PerfilLivro& p = FPerfil;
  LimparParametros();
  IniciarTotais();
  FTipoCabecalho = chMovimento;
  RepParam("pTipoOp", entradas ? "Crédito" : "Débito");
  RepParam("pTipoImposto", entradas ? "Creditado" : "Debitado");
  if (FImpMovimento == 1) {
    RepParam("pTipoMovimento", entradas ? FLivro.MovimentoEntradas : FLivro.MovimentoSaidas);
    if (!entradas) FimPagina();
  } else if (!entradas) {
    // The exits under the entries of the same page: their own heading, or a new page when it would not fit.
    const CabecalhoSaidas quando = FLivro.CabecalhoDasSaidas;
    if (!(quando == CabecalhoSaidas::SempreSalvoContinuo && Continuo())) {
      if (!Continuo() && !Rep()->CanPrintSection(
                             {{p.SecMovimentoCabecalho, 1}, {p.SecMovimentoTitulos, 1}, {p.SecMovimentoLinha, 1}})) {
        FimPagina();
      } else if (quando != CabecalhoSaidas::ComEntradas || !FEntradas->IsEmpty()) {
        RepPrintSection(p.SecMovimentoCabecalho);
        RepPrintSection(p.SecMovimentoTitulos);
      }
    }
  }

  TField* tipo = ds->FieldByName(c.TipoRegistro);
  TField* fCodigo = ds->FieldByName(c.Codigo);
  TField* valores[] = {ds->FieldByName(c.Contabil), ds->FieldByName(c.Base),
                       ds->FieldByName(entradas ? c.ImpostoEntradas : c.ImpostoSaidas), ds->FieldByName(c.Isentas),
                       ds->FieldByName(c.Outras)};
  auto pulada = [&] { return std::find(c.Pulados.begin(), c.Pulados.end(), tipo->AsInteger()) != c.Pulados.end(); };
  TRecTotal* grupos[] = {nullptr, &FTotalEstado, &FTotalOutroEstado, &FTotalExterior};
  ds->First();
  while (!ds->Eof()) {
    if (pulada()) {
      ds->Next();
      continue;
    }
    // Every row is a line of its own, its code as the module gives it.
    const String codigo = fCodigo->AsString();
    String descricao, conta;
    BuscarCFOP(codigo, descricao, conta);
    FDetalhe = {valores[0]->AsFloat(), valores[1]->AsFloat(), valores[2]->AsFloat(), valores[3]->AsFloat(),
                valores[4]->AsFloat()};
    GuardarLinha(entradas, conta, codigo, descricao, FDetalhe);
    ImprimirBanda(codigo, descricao, FDetalhe, p.SecMovimentoLinha, conta, false);
    const int grupo = GrupoCFOP(codigo);
    if (grupo) CalcularTotal(*grupos[grupo], FDetalhe);
    CalcularTotal(FTotalGeral, FDetalhe);
    // The group goes on past the rows that are no line (a subtotal of the module's own among them), and a group
    // that comes back after another shows only its new lines.
    do {
      ds->Next();
    } while (!ds->Eof() && pulada());
    if (!ds->Eof() && Copy(fCodigo->AsString(), 1, 1) == Copy(codigo, 1, 1)) continue;
    if (!grupo) continue;
    if (ValidarTotal(*grupos[grupo])) {
      ImprimirBanda("***", TextoTotalGrupo(grupo), *grupos[grupo], p.SecMovimentoLinha, "", true);
      GuardarLinha(entradas, "", "***", TextoTotalGrupo(grupo), *grupos[grupo]);
    }
    IniciarTotal(*grupos[grupo]);
  }
  if (ValidarTotal(FTotalGeral)) {
    const String texto = entradas ? "Total Geral Entradas" : "Total Geral Saídas";
    ImprimirBanda("***", texto, FTotalGeral, p.SecMovimentoLinha, "", true);
    GuardarLinha(entradas, "", "***", texto, FTotalGeral);
  }
  DepoisDoTotalGeral(entradas);
}

// --- State debits ---

void TAssessmentBookProvider::ImprimirDebitosEstaduais(TnClientDataSet* ds) {
  const PerfilLivro& p = FPerfil;
  RepParam("pTipoMovimento", "");
  // Left in force after the debits, also when there are none: a later page header repeats their title.
  FTipoCabecalho = chDebitosEstaduais;
  ds->First();
  if (ds->IsEmpty()) return;
  RepParam("pTipoResumo", "Débitos Estaduais");
  if (Continuo() ||
      Rep()->CanPrintSection(
          {{p.SecQuadroTitulo, 1}, {kSecDebitoRegua, 1}, {kSecDebitoCabecalho, 1}, {kSecDebitoLinha, 1}})) {
    RepPrintSection(p.SecQuadroTitulo);
    RepPrintSection(kSecDebitoCabecalho);
    RepPrintSection(kSecDebitoRegua);
  } else {
    FimPagina();
  }
  TField* inicio = ds->FieldByName("DataInicial");
  TField* fim = ds->FieldByName("DataFinal");
  TField* vencimento = ds->FieldByName("DataVencimento");
  TField* imposto = ds->FieldByName("CodigoImposto");
  TField* valor = ds->FieldByName("ValorDebito");
  for (; !ds->Eof(); ds->Next()) {
    RepParam("pDataInicialImp", inicio->AsString());
    RepParam("pDataFinalImp", fim->AsString());
    RepParam("pDataVencImp", vencimento->AsString());
    RepParam("pCodigoImposto", imposto->AsString());
    RepParam("pValor", FormatarValor(valor->AsFloat()));
    RepPrintSection(kSecDebitoLinha);
  }
}

}  // namespace assessment
