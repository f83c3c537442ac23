// What the graphic and the text model of the production and stock register (book type 4) share: the policy of their
// book run, the competence range, the establishment's products and movements from the stock module with the values of
// a product heading, a movement line and a product's totals, the totals rounded at every step, and the line count of
// the diagonal page.
#pragma once

#include <memory>
#include <utility>

#include "host/fiscal/LegalBook.h"

class TnrwBaseDll;
class TnClientDataSet;
class TnDMPowerParam;

namespace books {

// Book type 4 on the kit: the diagonal on section 14 ("pNumeroNF", label etiqueta), closed by section 15 in the
// graphic model; no month break; the question also unattended in the graphic model only.
LegalBookPolicy PoliticaEstoque(bool grafico, const String& etiqueta);

// The first day of the month of a date text, the last day of the month of another (an unreadable text is day zero).
TDateTime InicioCompetencia(const String& texto);
TDateTime FimCompetencia(const String& texto);
// The book's range, from "pCompetInicial" to "pCompetFinal" as above; one that ends before it starts is refused
// before anything prints or is recorded.
std::pair<TDateTime, TDateTime> LerCompetencia(TnrwBaseDll& book);

// "1/2" with both, else the two run together.
String SerieSubserie(const String& serie, const String& subserie);
// The product as the heading shows it: its reference (the first 15 characters) when the company shows references,
// else its code; a blank and the description.
String TextoProduto(int codigo, const String& referencia, const String& descricao, bool usaReferencia);
// Lines on each side of the title of the page without movement: 24, or with an establishment of r products and no
// movement (48 - r) / 2 when r <= 48, else (r mod 48) / 2.
int LinhasDiagonal(bool semMovimento, int produtos);

// The establishment of the main data set's row starts its stock control after the range starts: the message of the
// drawing pass, and true (the establishment is left out).
bool ControleEstoquePosterior(TnrwBaseDll& book, TDateTime competInicial);
// The product heading again on a new page: "Continuação..." in place of the balance, its caption hidden.
void ImprimirCabecalhoContinuado(TnrwBaseDll& book, int secao);

// A product's entry or exit totals, rounded at every step.
struct TTotalProduto {
  double Quantidade = 0, Valor = 0, ValorIPI = 0;
  void Somar(double quantidade, double valor, double ipi, int casasQuantidade);
};

// The stock of one establishment over the competence range: the module made once for the print (the range unclipped,
// only the lines that move a quantity), run per establishment; the product and movement cursors; the entry and exit
// totals of the current product.
class TEstoqueEstabelecimento {
 public:
  TEstoqueEstabelecimento();
  ~TEstoqueEstabelecimento();

  void Criar(TDateTime inicio, TDateTime fim);
  void Liberar();
  bool Criado() const { return FDM != nullptr; }
  // Runs the module for the establishment and reads its settings (decimal places, references).
  void Abrir(int empresa, int estab);
  TnClientDataSet* Produtos() const { return FProdutos; }
  TnClientDataSet* Movimento() const { return FMovimento; }
  bool ProdutosEsgotados() const;

  // The current product's heading values (pProduto, pUnidadeMedida, pClassifFiscal, pSaldoAnt); its totals to zero.
  void EscreverProduto(TnrwBaseDll& book);
  // The movement cursor shows the current product's lines (on its first), or every line.
  void FiltrarProduto();
  void LimparFiltro();
  // The current line's values, added to the product's totals.
  void EscreverMovimento(TnrwBaseDll& book);
  void EscreverTotais(TnrwBaseDll& book) const;
  const TTotalProduto& TotalEntradas() const { return FEntradas; }
  const TTotalProduto& TotalSaidas() const { return FSaidas; }

 private:
  TnDMPowerParam* FDM = nullptr;
  TnClientDataSet* FProdutos = nullptr;
  TnClientDataSet* FMovimento = nullptr;
  int FCasas = 0;
  bool FUsaReferencia = false;
  String FFormato;
  TTotalProduto FEntradas, FSaidas;
};

}  // namespace books
