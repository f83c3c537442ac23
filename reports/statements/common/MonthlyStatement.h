// The monthly run the state ICMS statements share: for each establishment of the main data set the state's
// provider module is run for the month of "pDataInicial" and the statement prints its result cursors block after
// block under the company header, repeating a block's column heading on a new page. A statement is a variation
// record (provider, page ends, what a new page repeats, how its cursors are released), its cursor fields and its
// blocks; the helpers below are the pattern every block printer follows.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "host/report/BaseDll.h"

class TnCabecalhoRelatorio;
class TnDMPowerParam;
class TField;

namespace statements {

// How a statement lets go of its cursor fields at the end of the run (before the provider is freed).
enum class Liberacao {
  Liberar,      // each cursor freed
  DestruirSQL,  // each cursor released with Nutildb::DestruirSQL
  Provedor,     // left to the provider; the fields only emptied
};

// What the monthly statements differ in.
struct Variacao {
  const char* Provedor;                  // the provider's registered class name
  bool QuebraPorEstabelecimento = true;  // "pQuebra" = 1 ends the page after each establishment
  bool QuebraPorEmpresa = false;         // an establishment of another company always starts a page
  int TituloRepetido = 0;                // a new page prints this section before the repeated heading; 0 none
  bool RepeteCabecalho = true;           // a new page repeats FDetalheTitulo under the header
  Liberacao Cursores = Liberacao::Liberar;
  bool DataFinal = true;          // writes "pDataFinal", the month's last day
  bool InscricaoEstadual = true;  // writes "pInscrEstadual" for each establishment
  // The message list ("Mensagem") set up once; progress counted at the start of each row, skipped rows too.
  bool Mensagens = false;
};

// A cursor field of the statement and the provider's component it takes after every run.
struct CampoCursor {
  TnClientDataSet** Campo;
  const char* Componente;
};

class TMonthlyStatement : public TnrwBaseDll {
 public:
  TMonthlyStatement(TnrwReport* rep, const Variacao& variacao, std::vector<CampoCursor> cursores);
  ~TMonthlyStatement() override;
  void ImprimirInterno() override;
  void DoAfterSection(TObject* Sender, int Section);

  TDateTime DataInicial() const { return FDataInicial; }
  void SetDataInicial(TDateTime v) { FDataInicial = v; }
  TDateTime DataFinal() const { return FDataFinal; }
  void SetDataFinal(TDateTime v) { FDataFinal = v; }
  bool OmitirVlrZerado() const { return FOmitirVlrZerado; }
  void SetOmitirVlrZerado(bool v) { FOmitirVlrZerado = v; }
  int Quebra() const { return FQuebra; }
  void SetQuebra(int v) { FQuebra = v; }
  int CodigoEmpresa() const { return FCodigoEmpresa; }
  void SetCodigoEmpresa(int v) { FCodigoEmpresa = v; }
  int CodigoEstab() const { return FCodigoEstab; }
  void SetCodigoEstab(int v) { FCodigoEstab = v; }

 protected:
  // The provider's inputs ("pDataInicial" as entered, company, establishment, then ParametrosProvedor) and its run.
  virtual void ExecutarProvedor();
  // More inputs of the provider, set before each run.
  virtual void ParametrosProvedor(TnpqPowerParam* /*params*/) {}
  // The cursor fields from the provider's components, in field order.
  virtual void AtribuirDataSets();
  // The statement's blocks, in their fixed order, for the current establishment.
  virtual void ImprimirDemonstracao() = 0;
  // First of all, once the main data set has rows: what the statement needs before the parameters are read.
  virtual void Preparar() {}
  // The header block of the run.
  virtual std::unique_ptr<TnCabecalhoRelatorio> CriarCabecalho(bool individual);
  // Whether the next row (its company and establishment) starts a page; the current row's codes are in the fields.
  virtual bool QuebraAntesDe(int empresa, int estab) const;
  // The font style of every label and memo of one section, until set again.
  void AlterarFonteTag(int section, TFontStyles style);
  // Whether the current row (its codes in the fields) prints; false skips it: nothing printed, no page end.
  virtual bool Selecionar() { return true; }
  // The provider of the run, created before the first row; a statement that chooses one per row does it in
  // Selecionar, after LiberarProvedor.
  virtual void CriarProvedor();
  // The cursors as the variation releases them, then the provider.
  void LiberarProvedor();
  // A kind-1 message of the list set up by Variacao::Mensagens.
  void Aviso(const String& texto);
  // The font style of the labels named, bold or normal, until set again.
  void Negrito(const std::vector<const char*>& rotulos, bool negrito);

  // --- The block of rows by CFOP ---
  struct BlocoCFOP {
    TnClientDataSet* Cursor = nullptr;
    std::function<void()> Titulo{};      // prints the block's title
    std::function<void()> LinhaFinal{};  // prints the closing line after a printed last row
    bool TituloSemLinhas = false;        // an empty cursor still prints the title
    int Cabecalho = 10;                  // in FDetalheTitulo while the block runs, printed only there; 0 none
    int Linha = 11;
    const char* Cfop = "CFOP";
    const char* Natureza = "Natureza";
    // The amounts: output value and column, in writing order. A row is omitted only when all are 0.
    std::vector<std::pair<const char*, const char*>> Valores{};
    // Labels bold on rows of TipoReg TipoNegrito (none: no styling); CfopVazioNoNegrito: such a row shows no CFOP.
    std::vector<const char*> Negrito{};
    bool CfopVazioNoNegrito = false;
    int TipoNegrito = 1;
  };
  void ImprimirBlocoCFOP(const BlocoCFOP& b);
  // The state debts of the register-style statements: the title, heading 18 (repeated on new pages while the rows
  // print), a row 19 per debt, the closing line; nothing for an empty cursor.
  void ImprimirDebitosRegistro(TnClientDataSet* ds, const std::function<void()>& titulo,
                               const std::function<void()>& linhaFinal);

  // --- The block printer pattern ---
  struct Bloco {
    TnClientDataSet* Cursor = nullptr;
    std::vector<SectionCount> ManterJunto{};  // tested before the title; none: no test
    std::function<void()> Titulo{};           // prints the title
    int Cabecalho = 0;                        // the column heading, in FDetalheTitulo while the rows print
    const char* Ordem = nullptr;              // the rows' order ("TipoRegistro;CodigoCFOP"); none: the provider's
    std::function<bool()> Zerado{};           // every tested amount of the row is 0; none: no zero omission
    std::function<void()> Linha{};            // sets the row's values and prints its section
    bool RepeteCabecalho = true;              // false: a new page inside the block repeats nothing
    bool ZeraNoFim = true;                    // false: FDetalheTitulo keeps the heading after the rows
  };
  // Nothing for an empty cursor; else keep-together, title, heading, the rows not omitted.
  void ImprimirBloco(const Bloco& b);
  // A page end unless the pairs still fit; nothing in continuous mode.
  void ManterJunto(const std::vector<SectionCount>& pares);
  // The section only when it still fits, so that no page begins with a blank line.
  void LinhaVazia(int section);
  // Every amount is exactly 0 (null reads 0).
  static bool Zerados(std::initializer_list<TField*> valores);
  // An output value of the layout.
  void Saida(const String& nome, const String& texto);
  // An amount "#,##0.00" (null as 0,00).
  void Valor(const String& nome, TField* campo);
  static String FormatarValor(double valor);

  TnDMPowerParam* FDM = nullptr;
  std::unique_ptr<TnCabecalhoRelatorio> FCabecalho;
  int FDetalheTitulo = 0;
  int FCodigoEstab = 0;
  int FCodigoEmpresa = 0;
  TDateTime FDataInicial;
  TDateTime FDataFinal;
  bool FOmitirVlrZerado = false;
  int FQuebra = 0;

 private:
  void LerParametros(bool& individual);
  void Liberar();
  void LiberarCursores();

  const Variacao& FVariacao;
  std::vector<CampoCursor> FCursores;
};

}  // namespace statements
