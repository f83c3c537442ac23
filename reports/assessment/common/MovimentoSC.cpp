// The SC and AL books' shared steps: the movement by CFOP in their paging modes and the parties of the
// summary's document references.
#include "reports/assessment/common/MovimentoSC.h"

#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/asm/QuadroEngine.h"
#include "host/report/Report.h"

namespace assessment {

namespace {

const char* const kEntradasSaidas = "E N T R A D A S / S A Í D A S";

}  // namespace

String ValidarEstadoLivro(const String& texto) {
  try {
    return quadro::ValidarEstado(Trim(texto));
  } catch (const Exception&) {
    throw Exception("Parâmetro \"pEstado\" inválido: '" + texto +
                    "'. Informe a sigla de um estado brasileiro cadastrado (por exemplo, SC).");
  }
}

TAssessmentBookSC::~TAssessmentBookSC() = default;

void TAssessmentBookSC::DoAfterSection(TObject* Sender, int Section) {
  if (Section != 1) return;
  if (FTipoCabecalho == tcDocumentos)
    RepPrintSection(20);
  else if (FTipoCabecalho == tcRegime)
    RepPrintSection(13);
  else
    TAssessmentBook::DoAfterSection(Sender, Section);
}

void TAssessmentBookSC::ListarMovimento(const String& origem) {
  cdsDetalhe->SetFilter("ORIGEM = " + Nutil::ValorParaFiltro(Variant(origem), ftString));
  cdsDetalhe->SetFiltered(true);
  cdsDetalhe->First();
  FTipoCabecalho = tcMovimento;
  const bool entradas = origem == "A";
  const bool umaPagina = FImpMovimento == 2;
  if (entradas) {
    RepParam("pTipoMovimento", umaPagina ? kEntradasSaidas : "E N T R A D A S ");
    RepParam("pTipoOp", "Crédito");
    RepParam("pTipoImposto", "Creditado");
    FImpEnt = !cdsDetalhe->IsEmpty();
  } else {
    RepParam("pTipoMovimento", umaPagina ? kEntradasSaidas : "S A Í D A S");
    RepParam("pTipoOp", "Débito");
    RepParam("pTipoImposto", "Debitado");
  }
  if (FImpMovimento == 1) FimPagina();

  auto semMovimento = [this](const char* texto) {
    RepParam("pSemMov", texto);
    RepPrintSection(23);
    FImp = true;
  };
  if (cdsDetalhe->IsEmpty()) {
    if (!entradas && umaPagina && FImpEnt) semMovimento("Saídas Sem Movimento");
    // On one page the drawing waits for the exits: only a period empty on both sides gets it.
    if (!FImp && (!umaPagina || !entradas)) FKit.ImprimirPeriodoSemMovimentacao(false);
    return;
  }
  if (!entradas) FImpSai = true;

  TField* fCFOP = cdsDetalhe->FieldByName("CodigoCFOP");
  TField* fConta = cdsDetalhe->FieldByName("ContaCtbLivro");
  TRecTotal totalCFOP, totalEstado, totalOutroEstado, totalExterior, totalGeral;
  while (!cdsDetalhe->Eof()) {
    if (umaPagina) {
      if (entradas) {
        FImpLinha = false;
        FImpCab = true;
      } else {
        FImpCab = false;
      }
      // The exits' column header, once, under the entries of the same page.
      if (!FImpLinha && !FImpCab && (FCabecalhoSaidasSempre || !Continuo())) {
        RepPrintSection(9);
        FImpLinha = FImpCab = true;
      }
    }
    TRecTotal linha;
    linha.ValorContabil = cdsDetalhe->FieldByName("ValorContabil")->AsFloat();
    linha.BaseCalculo = cdsDetalhe->FieldByName("BaseImposto")->AsFloat();
    linha.ValorImposto = cdsDetalhe->FieldByName("ValorImposto")->AsFloat();
    linha.Isentas = cdsDetalhe->FieldByName("IsentasImposto")->AsFloat();
    linha.Outras = cdsDetalhe->FieldByName("OutrasImposto")->AsFloat();
    const String codigo = fCFOP->AsString();
    const char grupo = codigo.empty() ? ' ' : codigo[0];
    if (grupo == '1' || grupo == '5')
      CalcularTotal(totalEstado, linha);
    else if (grupo == '2' || grupo == '6')
      CalcularTotal(totalOutroEstado, linha);
    else if (grupo == '3' || grupo == '7')
      CalcularTotal(totalExterior, linha);
    CalcularTotal(totalCFOP, linha);
    CalcularTotal(totalGeral, linha);
    const String atual = codigo.substr(0, 4);
    const String conta = fConta->AsString();
    cdsDetalhe->Next();
    const bool fim = cdsDetalhe->Eof();
    const String proximo = fim ? atual : fCFOP->AsString().substr(0, 4);
    if (fim || proximo != atual) {
      LimparParametros();
      String descricao;
      if (cdsCFOP && cdsCFOP->FindKey({StrToIntDef(atual, -1)}))
        descricao = cdsCFOP->FieldByName("DESCRCFOP")->AsString();
      // The account of the CFOP's last line.
      RepParam("pContaCtb", conta);
      ValidarBanda(Nfissfuncoes_u::FormatarCFOP(atual), descricao, totalCFOP, 10);
      IniciarTotal(totalCFOP);
    }
    if (!fim && proximo.substr(0, 1) == atual.substr(0, 1)) continue;
    const TRecTotal* subtotal = nullptr;
    const char* texto = "";
    switch (grupo) {
      case '1':
      case '5':
        subtotal = &totalEstado, texto = "Total No Estado";
        break;
      case '2':
      case '6':
        subtotal = &totalOutroEstado, texto = "Total Outro Estado";
        break;
      case '3':
      case '7':
        subtotal = &totalExterior, texto = "Total Exterior";
        break;
      default:
        break;
    }
    if (subtotal && ValidarTotal(*subtotal)) {
      LimparParametros();
      ValidarBanda("***", texto, *subtotal, 10);
    }
    LimparParametros();
    RepPrintSection(10);
  }
  if (ValidarTotal(totalGeral)) {
    LimparParametros();
    ValidarBanda("***", entradas ? "Total Geral Entradas" : "Total Geral Saídas", totalGeral, 10);
  }
  if (!Continuo()) {
    if (Modelo1())
      RepPrintSection(11);
    else if (FKit.FModeloImpressao == 2)
      RepPrintSection(15);
  }
  if (!entradas && umaPagina && !FImpEnt && FImpSai) semMovimento("Entradas Sem Movimento");
}

bool TAssessmentBookSC::ReferenciaDocumento(const Variant& codigoPessoa, const String& numeroNF, const String& data,
                                            String& texto) {
  if (!curFornecedor) {
    // PRODUTRURAL is text: compared with a text literal on every engine.
    curFornecedor.reset(Nutildb::ExecutarSQL(
        "select CODIGOPESSOA ,NOMEPESSOA ,INSCRESTAD from PESSOA where TIPOINSCR > 1 or PRODUTRURAL = '1' order by "
        "CODIGOPESSOA ",
        Null));
    curFornecedor->SetIndexFieldNames("CODIGOPESSOA");
  }
  if (!curFornecedor->FindKey({codigoPessoa})) return false;
  texto = curFornecedor->FieldByName("NOMEPESSOA")->AsString() + "  " +
          curFornecedor->FieldByName("INSCRESTAD")->AsString() + " pela NF Nr. " + numeroNF + "  " + data;
  return true;
}

}  // namespace assessment
