// The BA statement: the sectioned blocks on the monthly run's block pattern, the six lists on the family's grouped
// text-and-value list, each list value read from its pt-BR text.
#include "reports/statements/IcmsStatementBA/IcmsStatementBA.h"

#include <memory>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "reports/statements/common/TextValueList.h"

using namespace icms_statement_ba;

namespace {

// Prints the Bahia statement for an establishment, one block after another, each from a dataset of
// its own. A block method returns at once if its dataset is null or empty, otherwise it maps the
// fields into a struct and hands the row loop to shared code, with lambdas that read the current
// row through that struct. Sectioned blocks go through ImprimirBlocoBA, the grouped lists through
// ImprimirListaAgrupada. The lists also set FDetalheTitulo, which they must clear again so that
// their column heading is not repeated in later blocks.
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSBA"};

// These are section numbers of the layout. The lists passed to ManterJunto repeat them as plain
// numbers, such as {17, 1} and {22, 1}, so a change here has to be made there too.
constexpr int kTitulo = 17, kCabecalhoLista = 18, kLinhaLista = 19, kLinhaVazia = 22, kCabecalhoGrupo = 16;

// Ties the members of T to ds once, before the loop. The lambdas capture the returned object by
// reference, so it has to live until the print call returns. Callers check ds for null first.
template <class T>
std::unique_ptr<T> Mapear(TnClientDataSet* ds) {
  auto m = std::make_unique<T>();
  Nfieldmapper_u::FieldMapper()->MapearFields(ds, m.get());
  return m;
}

}  // namespace

// The base receives the addresses of the members, not their values. Their nullptr initializers run
// after the base constructor, so a dataset assigned during that constructor would be lost; it has
// to be bound later.
TIcmsStatementBA::TIcmsStatementBA(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsQuadro08, "cdsQuadro08"},
                         {&cdsQuadro09, "cdsQuadro09"},
                         {&cdsQuadro12, "cdsQuadro12"},
                         {&cdsQuadro13, "cdsQuadro13"},
                         {&cdsQuadro14, "cdsQuadro14"},
                         {&cdsQuadro15a18, "cdsQuadro15a18"},
                         {&cdsQuadro19e20, "cdsQuadro19e20"},
                         {&cdsQuadro21, "cdsQuadro21"},
                         {&cdsCSDMA, "cdsCSDMA"},
                         {&cdsICMSRecolher, "cdsICMSRecolher"},
                         {&cdsDesenvolve, "cdsDesenvolve"}}) {}

TIcmsStatementBA::~TIcmsStatementBA() = default;

// The call order is the order on paper. Each block decides for itself whether it has anything to
// print, so a missing dataset leaves no gap for the others to handle.
void TIcmsStatementBA::ImprimirDemonstracao() {
  ImprimirQuadro08();
  ImprimirQuadro09();
  ImprimirEstoque();
  ImprimirListaAgrupada(cdsQuadro13, "cdsQuadro13", "Valores Fiscais Dedutíveis");
  ImprimirListaAgrupada(cdsQuadro14, "cdsQuadro14", "Apuração do Imposto");
  // The Desenvolve list has its place between quadro 14 and quadros 15 to 18, although its dataset
  // comes last in the constructor.
  ImprimirListaAgrupada(cdsDesenvolve, "cdsDesenvolve", "Apuração Desenvolve");
  ImprimirListaAgrupada(cdsQuadro15a18, "cdsQuadro15a18", "ICMS Subst. e Importação/Diferimento/Imp. Recolhido");
  ImprimirListaAgrupada(cdsQuadro19e20, "cdsQuadro19e20", "Crédito Fiscal Acumulado");
  ImprimirListaAgrupada(cdsQuadro21, "cdsQuadro21", "Informações Complementares");
  ImprimirCSDMA();
  ImprimirICMSARecolher();
}

void TIcmsStatementBA::ImprimirSubtitulo(const String& texto) {
  // The value has to be set before the section is printed, as in the row lambdas below.
  Saida("pTexto", texto);
  RepPrintSection(kTitulo);
}

void TIcmsStatementBA::ImprimirLinhaVazia() { LinhaVazia(kLinhaVazia); }

// pares lists the sections, with their counts, that must fit on the page together: title, blank
// line, column heading and the first row or rows. zerado may be nullptr, which gives a block
// without a zero test.
void TIcmsStatementBA::ImprimirBlocoBA(TnClientDataSet* ds, bool primeiro, const char* titulo,
                                       std::vector<SectionCount> pares, int cabecalho, std::function<bool()> zerado,
                                       std::function<void()> linha) {
  // primeiro decides two things: the first block has no blank line above it, and it leaves
  // ZeraNoFim off.
  ImprimirBloco({.Cursor = ds,
                 .Titulo =
                     [&] {
                       // Printed before the room is checked, so this line belongs to the block
                       // above and is not counted in pares; the 22 in there is the blank line
                       // after the title.
                       if (!primeiro) ImprimirLinhaVazia();
                       // Must come before the title, or the title could be left alone at the foot
                       // of a page.
                       ManterJunto(pares);
                       ImprimirSubtitulo(titulo);
                       ImprimirLinhaVazia();
                     },
                 .Cabecalho = cabecalho,
                 .Zerado = std::move(zerado),
                 .Linha = std::move(linha),
                 .ZeraNoFim = !primeiro});
}

// Quadro 08 keeps its heading for a page end after its rows.
void TIcmsStatementBA::ImprimirQuadro08() {
  // The null test has to come first, as IsEmpty is called on the same pointer. With no rows not
  // even the title prints.
  if (!cdsQuadro08 || cdsQuadro08->IsEmpty()) return;
  auto m = Mapear<TMapQuadro08>(cdsQuadro08);
  ImprimirBlocoBA(
      cdsQuadro08, true, "Entradas de Mercadorias, Bens e/ou Aquisições de Serviços",
      {{17, 1}, {22, 1}, {10, 1}, {11, 1}}, 10,
      [&] {
        // A row counts as zero on all six amounts together. SP with 1.000,00 and 800,00 stays,
        // while RJ with nothing but zeros is left out under omission.
        return Zerados(
            {m->ValorContabil, m->BaseCalculo, m->Isentas, m->Outras, m->PetroleoEnergia, m->OutrosProdutos});
      },
      [&] {
        Saida("pUF", m->SiglaEstado->AsString());
        Valor("pVlrContabilCtr", m->ValorContabil);
        Valor("pVlrBsCalculoCtr", m->BaseCalculo);
        Valor("pIsentas", m->Isentas);
        Valor("pOutras", m->Outras);
        Valor("pPetEnergia", m->PetroleoEnergia);
        Valor("pOutrosProd", m->OutrosProdutos);
        RepPrintSection(11);
      });
}

void TIcmsStatementBA::ImprimirQuadro09() {
  if (!cdsQuadro09 || cdsQuadro09->IsEmpty()) return;
  auto m = Mapear<TMapQuadro09>(cdsQuadro09);
  ImprimirBlocoBA(
      cdsQuadro09, false, "Saídas de Mercadorias e/ou Prestações de Serviços", {{17, 1}, {22, 1}, {12, 1}, {13, 1}}, 12,
      [&] {
        // The retained tax is tested along with the rest, so an exit that has no other amount
        // still prints.
        return Zerados({m->VlContNaoContrib, m->VlContContrib, m->BCNaoContrib, m->BCContrib, m->Isentas, m->Outras,
                        m->IcmsRetido});
      },
      [&] {
        Saida("pUF", m->SiglaEstado->AsString());
        // The NCtr outputs take the NaoContrib amounts and the Ctr outputs the Contrib ones. In
        // quadro 08 the same pVlrContabilCtr name carries the undivided ValorContabil.
        Valor("pVlrContabilNCtr", m->VlContNaoContrib);
        Valor("pVlrContabilCtr", m->VlContContrib);
        Valor("pVlrBsCalculoNCtr", m->BCNaoContrib);
        Valor("pVlrBsCalculoCtr", m->BCContrib);
        Valor("pIsentas", m->Isentas);
        Valor("pOutras", m->Outras);
        Valor("pICMSRetido", m->IcmsRetido);
        RepPrintSection(13);
      });
}

// A heading row (TipoReg 1) is omitted like a line, on its three amounts.
void TIcmsStatementBA::ImprimirEstoque() {
  if (!cdsQuadro12 || cdsQuadro12->IsEmpty()) return;
  auto m = Mapear<TMapQuadro12>(cdsQuadro12);
  // Room for two rows of section 15, where quadros 08 and 09 ask for one, because a heading row
  // can come before the first nature.
  ImprimirBlocoBA(
      cdsQuadro12, false, "Demonstrativo de Estoque", {{17, 1}, {22, 1}, {14, 1}, {15, 2}}, 14,
      [&] {
        // Total is printed but not tested: a row with 300,00 in Tributadas stays, one with zeros
        // in all three goes whatever its Total says.
        return Zerados({m->Tributadas, m->Isentas, m->Outras});
      },
      [&] {
        // A heading row has been through the zero test by now; it prints its description alone and
        // leaves before the amounts.
        if (m->TipoReg->AsInteger() == 1) {
          Saida("pCabecalho", m->DescrNatureza->AsString());
          RepPrintSection(kCabecalhoGrupo);
          return;
        }
        Saida("pNatureza", m->DescrNatureza->AsString());
        Valor("pTributadas", m->Tributadas);
        Valor("pIsentas", m->Isentas);
        Valor("pOutras", m->Outras);
        Valor("pTotal", m->Total);
        RepPrintSection(15);
      });
}

// A row with TipoReg 1 opens a group, other rows are details. The title is passed as a callback,
// so it prints with the first line and not ahead of an empty list: under omission, quadros 15 to
// 18 with 0,00 in both details print no title and no groups.
void TIcmsStatementBA::ImprimirListaAgrupada(TnClientDataSet* ds, const char* componente, const String& titulo) {
  if (!ds || ds->IsEmpty()) return;
  auto m = Mapear<TMapCdsOperacao>(ds);
  statements::ImprimirListaTextoValor({.Cursor = ds,
                                       .Grupo = [&] { return m->TipoReg->AsInteger() == 1; },
                                       .Texto = [&] { return m->Descricao->AsString(); },
                                       .Valor = [&] { return statements::TextoParaValor(m->Valor, componente); },
                                       .Omitir = FOmitirVlrZerado,
                                       .Adiar = true,
                                       .Titulo = [&] { ImprimirTituloLista(titulo); },
                                       .Separador = [&] { ImprimirLinhaVazia(); },
                                       .Linha =
                                           [&](bool grupo, const String& texto, const String& valor) {
                                             // Sets the style in both directions before the line
                                             // prints: bold for a group, plain for a detail.
                                             AlterarFonteTag(kLinhaLista, grupo ? TFontStyles(fsBold) : TFontStyles(0));
                                             Saida("pTexto1", texto);
                                             Saida("pValor1", valor);
                                             RepPrintSection(kLinhaLista);
                                             // Puts section 19 back to plain at once, so a group
                                             // line does not leave the section bold behind it.
                                             if (grupo) AlterarFonteTag(kLinhaLista, 0);
                                           }});
  // Printed even when omission has left out every line of the list; only a null or empty dataset
  // skips it.
  ImprimirLinhaVazia();
  // The list is over, so a page started by a later block must not repeat heading 18.
  FDetalheTitulo = 0;
}

void TIcmsStatementBA::ImprimirTituloLista(const String& titulo) {
  // Unlike in ImprimirBlocoBA, the blank line is printed after this check and therefore counted as
  // {22, 1}. The two lines of section 19 give room for a group and its first detail.
  ManterJunto({{22, 1}, {17, 1}, {18, 1}, {19, 2}});
  ImprimirLinhaVazia();
  ImprimirSubtitulo(titulo);
  RepPrintSection(kCabecalhoLista);
  // Set after the heading has printed; from here on a new page repeats the column heading, but not
  // the title.
  FDetalheTitulo = kCabecalhoLista;
}

void TIcmsStatementBA::ImprimirCSDMA() {
  if (!cdsCSDMA || cdsCSDMA->IsEmpty()) return;
  auto m = Mapear<TMapCSDMA>(cdsCSDMA);
  // Passes nullptr for zerado, so municipalities are not left out for zeros. The room includes
  // {16, 1}, as a heading row comes before the municipalities.
  ImprimirBlocoBA(cdsCSDMA, false, "Cédula Suplementar de Declaração e Apuração Mensal do ICMS",
                  {{17, 1}, {22, 1}, {23, 1}, {16, 1}, {24, 1}}, 23, nullptr, [&] {
                    if (m->TipoReg->AsInteger() == 1) {
                      // In a heading row NomeMunic holds the name of the side, "Entradas" or
                      // "Saídas", instead of a municipality.
                      Saida("pCabecalho", m->NomeMunic->AsString());
                      RepPrintSection(kCabecalhoGrupo);
                      return;
                    }
                    Saida("pMunicipio", m->NomeMunic->AsString());
                    Valor("pVlrBsCalculoCtr", m->BaseCalculo);
                    Valor("pIsentas", m->Isentas);
                    Valor("pOutras", m->Outras);
                    RepPrintSection(24);
                  });
}

void TIcmsStatementBA::ImprimirICMSARecolher() {
  if (!cdsICMSRecolher || cdsICMSRecolher->IsEmpty()) return;
  auto m = Mapear<TMapICMSRecolher>(cdsICMSRecolher);
  // No zero test here either: a debit of zero is still listed.
  ImprimirBlocoBA(cdsICMSRecolher, false, "ICMS a Recolher", {{17, 1}, {22, 1}, {20, 1}, {21, 1}}, 20, nullptr, [&] {
    // Code and variation are joined into one text, so code 1 with variation 0 gives "1 - 0".
    Saida("pCodImpostoDebEst", m->CodigoImposto->AsString() + " - " + m->VariacaoImposto->AsString());
    Saida("pDescrImposto", m->Descricao->AsString());
    Saida("pDataVencDebEst", m->DataVencimento->AsString());
    Valor("pValorDebitoEst", m->Valor);
    RepPrintSection(21);
  });
}

FISREP_REPORT_CLASS(TIcmsStatementBA)
