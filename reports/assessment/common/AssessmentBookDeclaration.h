// The ICMS assessment books whose movement and quadros come from the state's declaration module (AP, PA): each
// assessed period the module runs first and a period it finds without figures is warned and passed over; the CFOP
// movement with its subtotals and the graphic model's own band check, the page of a period without movement, the
// assessment quadros and the complementary information of AP, the ST and DIFAL/FCP pages; all on the sections of
// the layout model printed (graphic or text), which number them differently. The AP book is this unit; PA derives
// from it with its own period steps.
#pragma once

#include "reports/assessment/common/AssessmentBookProvider.h"

namespace assessment {

// The sections of one layout model, by role.
struct SecoesDeclaracao {
  int Cabecalho, Regua;  // a movement block's heading and its opening rule
  int Linha;             // a CFOP line, subtotal line or the empty line around one
  int FimBloco;          // the end of a movement block
  int DepoisEntradas;    // after the entries when the exits share their pages; 0 none
  int Sonda;             // the room probe of the band check (never printed); 0: no band check
  std::vector<int> TituloQuadro;
  int LinhaQuadro;
  int FimQuadro;                 // between two quadros, and around the page end inside one
  std::vector<int> FimApuracao;  // after the last quadro
  int AntesEstado;               // before each state's ST and DIFAL/FCP page, while section 12 fits
  int SemMovimentoLinha, SemMovimentoPassos, SemMovimentoPrimeiro;  // the diagonal of a period without movement
  int SemMovimentoFecho;                                            // its closing rule, when it fits; 0 none
  int InfoCabecalho, InfoLinha;  // the complementary information (AP) or annex III (PA)
};

const SecoesDeclaracao& SecoesGrafico();
const SecoesDeclaracao& SecoesTexto();

// What a declaration book reads from its module.
struct LivroDeclaracao {
  LivroProvedor Provedor;  // the module, its movement cursors and their code, account and amount columns
  const char* Descricao;   // the movement's description and account (an integer, 0 none) columns
  const char* Conta;
  // AP: consecutive rows of one code make one line, its description wrapped, code and account on the first printed
  // line and the amounts on the last, each subtotal followed by an empty line. PA: one line per row, unwrapped, the
  // grand total after an empty line.
  bool UmaLinhaPorRegistro;
};

class TAssessmentBookDeclaration : public TAssessmentBookProvider {
 public:
  TAssessmentBookDeclaration(TnrwReport* rep, const PerfilLivro& perfil, const LivroDeclaracao& livro);

 protected:
  const SecoesDeclaracao& S() const { return Modelo1() ? SecoesGrafico() : SecoesTexto(); }
  bool EhGrafico() const { return Modelo1(); }
  void QuebrarPagina() { FimPagina(); }

  // --- Run ---
  std::pair<int, int> SecoesCabecalho() const override { return EhGrafico() ? std::pair{8, 8} : std::pair{9, 9}; }
  // The text model starts below the page header.
  void DoBeforeSection(TObject* Sender, int Section) override;
  // Nothing is repeated under a page header: the graphic model repeats the movement heading by its band check.
  void DoAfterSection(TObject*, int) override {}
  // The declaration is the module's: no CFOP table.
  void AbrirCursoresEstabelecimento() override {}
  void GetDMsLivro() override;
  // "pExisteApuracao" "0": the period's own dates warned, nothing printed.
  bool PeriodoImprimivel() override;
  void ImprimirMovimentoEApuracao() override;

  // --- CFOP movement ---
  void ImprimirEntradasSaidas();
  // One movement block: its heading, lines, subtotals and grand total, its end.
  virtual void ImprimirQuadro(TnClientDataSet* ds, bool entradas);
  // The heading, lines, subtotals and grand total of a block.
  void ListarQuadroMovimento(TnClientDataSet* ds, bool entradas);
  void ValoresMovimento(bool entradas);
  void ImprimirQuebrando(int secao, const TRecTotal& total);
  void VerificarBanda();
  void ValidarBanda(const String& codigo, const String& descricao, const String& conta, const TRecTotal& valor,
                    int secao, bool pularLinha);
  // The page of a period without movement, ended by a page end; DesenharPeriodoSemMovimentacao without it.
  void ImprimirPeriodoSemMovimentacao(const String& titulo) override;
  void DesenharPeriodoSemMovimentacao(const String& titulo);

  // --- Quadros ---
  void ImprimirApuracao() override;
  void ImprimirTituloQuadro(int tipo);
  void ImprimirInfoCompl();
  // A quadro line wrapped to the profile's label when longer than its limit, the values on the first line only.
  void ImprimirTextoQuebrando(const String& texto);

  // --- ST and DIFAL/FCP ---
  void ImprimirSubTributEDifalFCP() override;
  void ImprimirLinhaQuadro(const String& texto, bool difal) override;
  void ImprimirNomeQuadro(const String& titulo) override;

  const LivroDeclaracao& FDecl;
  String AOldCodCFOP, AOldDescCFOP;
  int AOldCodCtb = 0;
  TnClientDataSet *cdsApuracao = nullptr, *cdsRecolhimento = nullptr;
};

}  // namespace assessment
