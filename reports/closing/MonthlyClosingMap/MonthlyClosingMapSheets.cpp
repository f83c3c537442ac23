// The sheets of the federal statements the map copies for the month: the DACON sheets of real-profit PIS and
// COFINS, and the LALUR and DIPJ sheets of IRPJ, CSLL and IPI, with the LALUR regime that decides whether the
// assessed period is the month or the year to the quarter's end.
#include "host/data/ClientDataSet.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/fiscal/Nutillalur_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"

namespace {

// How a DACON sheet lays out its rows.
enum class Linhas {
  Cadastro04A,  // Descricao, the two rates
  Cadastro05A,  // Descricao, the two rates, the unit
  Creditos,     // DISCRIMINACAO, SEQUENCIA, M.Tributada, M.NaoTributada, M.Exportacao
  Calculo,      // DISCRIMINACAO, M.Receita, M.Base, M.Valor (section 31)
  Resumo,       // DISCRIMINACAO, M (section 31)
  Calculo07B,   // DISCRIMINACAO, SEQUENCIA, M.Receita, M.Base, M.Contribuicao
  Aliquotas,    // DISCRIMINACAO, M.Receita, M.BaseQuant, M.Aliq, M.Valor (section 31)
  Ficha13,      // two lines per credit
  Ficha14,      // steps of 13 rows
  Ficha15B,     // by the regime of the real-profit option
  Disponiveis,  // the credits available
  Proporcao,    // the credit proportions
};

// The captions of the heading: C1 to C5 of section 16, or those of the rate sheets' section 30 (the description
// column, "Etiqueta110", "etqBase", "etqValor", "etqIsentas", "etqOutras").
struct Ficha {
  // Name of the result set in the DACON module; for sheets printed in both passes the same name
  // serves PIS and COFINS.
  const char* Cursor;
  int Passos;  // 1 PIS, 2 COFINS, 3 both
  // Null for a sheet that Passos leaves out of the PIS pass, as TituloCOFINS is for the COFINS
  // pass. The bit test on Passos keeps the null from being read, so title and bits must agree.
  const char* TituloPIS;
  const char* TituloCOFINS;
  bool Sequencia;  // the labels make room for the sequence column
  bool Subtitulo;
  Linhas Tipo;
  // Sheets on section 30 use all six captions, the first one for the description. Sheets on
  // section 16 use the first five, with the sequence caption last although its column prints
  // second.
  const char* Legendas[6];
};

const char* const kDisc = "Discriminação";

// The sheets print in the order of this table, once for each pass named in Passos. A new sheet
// needs an entry here, and a new value of Linhas when no existing row layout fits it.
const Ficha kFichas[] = {
    {"cdsFicha04A",
     1,
     "Ficha 04A - Cadastro de Produtos Sujeitos a Alíquotas Diferenciadas",
     nullptr,
     false,
     false,
     Linhas::Cadastro04A,
     {kDisc, "", "Aliquota Pis", "Aliquotas Cofins", ""}},
    {"cdsFicha05A",
     1,
     "Ficha 05A - Cadastro de Produtos Sujeitos a Alíquotas por Unidade de Medida",
     nullptr,
     false,
     false,
     Linhas::Cadastro05A,
     {kDisc, "Aliquota Pis", "Aliquotas Cofins", "Unidade de Medida", ""}},
    {"cdsFicha06A",
     3,
     "Ficha 06A - Apuração dos Créditos de PIS/PASEP - Aquisições no Mercado Interno - Regime Não-Cumulativo",
     "Ficha 16A - Apuração dos Créditos da Cofins - Aquisições no Mercado Interno - Regime Não-Cumulativo",
     true,
     true,
     Linhas::Creditos,
     {kDisc, "Tributada", "Não-Tributada", "Exportação", "Seq"}},
    {"cdsFicha06B",
     3,
     "Ficha 06B - Apuração dos Créditos de PIS/PASEP - Importação - Regime Não-Cumulativo",
     "Ficha 16B - Apuração dos Créditos da Cofins - Importação - Regime Não-Cumulativo",
     true,
     true,
     Linhas::Creditos,
     {kDisc, "Tributada", "Não-Tributada", "Exportação", "Seq"}},
    {"cdsFicha08A",
     1,
     "Ficha 08A - Cálculo da Contribuição para o PIS/PASEP - Regime Cumulativo",
     nullptr,
     false,
     false,
     Linhas::Calculo,
     {kDisc, "", "", "Receita", "Base Calc.", "Vlr Apurado"}},
    {"cdsFicha15A",
     1,
     "Ficha 15A - Resumo - Contribuição para o PIS/PASEP - Regime Cumulativo",
     nullptr,
     false,
     false,
     Linhas::Resumo,
     {kDisc, "", "", "", "", "Vlr Apurado"}},
    {"cdsFicha18A",
     2,
     nullptr,
     "Ficha 18A - Cálculo da Cofins - Regime Cumulativo",
     false,
     false,
     Linhas::Calculo,
     {kDisc, "", "", "Receita", "Base Calc.", "Vlr Apurado"}},
    // The COFINS summary names its own contribution, as sheet 25B does.
    {"cdsFicha25A",
     2,
     nullptr,
     "Ficha 25A - Resumo - Cofins - Regime Cumulativo",
     false,
     false,
     Linhas::Resumo,
     {kDisc, "", "", "", "", "Vlr Apurado"}},
    {"cdsFicha07B",
     3,
     "Ficha 07B - Cálculo da Contribuição para o PIS/PASEP - Regimes Não-Cumulativo e Cumulativo",
     "Ficha 17B - Cálculo da Cofins - Regimes Não-Cumulativo e Cumulativo",
     true,
     true,
     Linhas::Calculo07B,
     {kDisc, "Receita", "Base de Cálculo", "Contribuição", "Seq"}},
    {"cdsFicha09A",
     3,
     "Ficha 09A - Cálculo da Contribuição para o PIS/Pasep Alíquotas Diferenciadas",
     "Ficha 19A - Cálculo da Contribuição para o COFINS Alíquotas Diferenciadas",
     false,
     false,
     Linhas::Aliquotas,
     {kDisc, "", "Receita", "Base Calc.", "Alíquota", "Vlr Apurado"}},
    {"cdsFicha10A",
     3,
     "Ficha 10A - Cálculo da Contribuição para o PIS/Pasep Aliq. por Unidade de Medida de Produto",
     "Ficha 20A - Cálculo da Contribuição para o COFINS AlÍq. por Unidade de Medida de Produto",
     false,
     false,
     Linhas::Aliquotas,
     {kDisc, "", "Receita", "Quantidade", "Alíquota", "Vlr Apurado"}},
    {"cdsFicha13",
     3,
     "Ficha 13 - Créditos Descontados no Mês - PIS/PASEP - Regime Não-Cumulativo",
     "Ficha 23 - Créditos Descontados no Mês - Cofins - Regime Não-Cumulativo",
     false,
     true,
     Linhas::Ficha13,
     {"Origem/Tipo de Crédito", "", "", "Crédito", ""}},
    {"cdsFicha14",
     3,
     "Ficha 14 - Controle de Utilização dos Créditos no Mês - PIS/PASEP - Regime Não-Cumulativo",
     "Ficha 24 - Controle de Utilização dos Créditos no Mês - Cofins - Regime Não-Cumulativo",
     false,
     true,
     Linhas::Ficha14,
     {kDisc, "", "", "Valor", ""}},
    {"cdsFicha15B",
     3,
     "Ficha 15B - Resumo - Contribuição para o PIS/PASEP - Regimes Não-Cumulativo e Cumulativo",
     "Ficha 25B - Resumo - Cofins - Regimes Não-Cumulativo e Cumulativo",
     true,
     true,
     Linhas::Ficha15B,
     {kDisc, "", "", "", "Seq"}},
    {"cdsCreditosDisponiveis",
     3,
     "Créditos Disponíveis",
     "Créditos Disponíveis",
     false,
     true,
     Linhas::Disponiveis,
     {"Tipo", "", "Data de Crédito", "Valor do Crédito", ""}},
    {"cdsProporcao",
     3,
     "Proporção dos Créditos",
     "Proporção dos Créditos",
     false,
     true,
     Linhas::Proporcao,
     {"Descrição", "", "", "Proporção(%)", ""}},
};

// The rate sheets print on section 30: their captions go to its labels.
bool SecaoTaxas(Linhas t) { return t == Linhas::Calculo || t == Linhas::Resumo || t == Linhas::Aliquotas; }

// In the order of Legendas[1] to Legendas[5], which stand over the values R2 to R6 of section 31.
const char* const kLegendas30[] = {"Etiqueta110", "etqBase", "etqValor", "etqIsentas", "etqOutras"};

}  // namespace

String TMonthlyClosingMap::NomeColunaMes(TDateTime data) { return Nfissfuncoes_u::NomeFieldMesAno(data); }

void TMonthlyClosingMap::PosicionarColunaSequencia(bool sequencia) {
  // The first row is the normal layout and the second makes room for the sequence: the first two
  // labels move from 30 to 60 and the last two from 438 to 30. The positions stay on the report's
  // labels, so a caller that passes true must pass false afterwards.
  const int esquerda[2][4] = {{30, 30, 438, 438}, {60, 60, 30, 30}};
  const char* const nomes[] = {"Etiqueta77", "Etiqueta160", "Etiqueta4", "Etiqueta136"};
  for (int i = 0; i < 4; ++i) Rep()->LabelByName(nomes[i])->SetLeft(esquerda[sequencia ? 1 : 0][i]);
}

void TMonthlyClosingMap::ImprimirCabecalhoFicha(int secao, int secaoAjuste) {
  // The heading is printed here only in continuous output or when secaoAjuste still fits.
  // Otherwise the page is ended, which is why callers set every caption before calling.
  if (Rep()->CSLContinuo() || Rep()->CanPrintSection(secaoAjuste))
    ImprimirCabecalhoColunas(secao);
  else
    RepEndOfPage(true);
}

// --- DACON ---

void TMonthlyClosingMap::ImprimirSubtituloLucroReal() {
  // Called by each sheet that wants the subtitle, but printed by the first one of the pass only.
  // ImprimirLucroRealDACON clears the flag when a pass starts.
  if (FSubtituloImpresso) return;
  if (FPassoCOFINS) ImprimirTituloVazio();
  IniciarBlocoTitulo(FPassoCOFINS ? "LUCRO REAL  - COFINS" : "LUCRO REAL - PIS");
  FSubtituloImpresso = true;
}

void TMonthlyClosingMap::ImprimirLucroRealDACON() {
  // The captions are blanked before the tests below, so they are cleared even when the block does
  // not print.
  for (int i = 1; i <= 5; ++i) RepParam("C" + IntToStr(i), "");
  if (!LocalizarOpcao(32) || !ExistePeriodoApurado(32) || !FEmpresaMatriz) return;
  // Sheet 15B follows the regime of the real-profit option in force.
  const bool naoCumulativo = cdsOpcaoTributaria->FieldByName("REGIMEAPURACAO")->AsString() == "Não-Cumulativo";
  if (!FDMLucroReal) FDMLucroReal = CriarModulo("TnFisDPGerarLRDACON");
  FCabecalhoImpresso = false;
  const String mes = NomeColunaMes(FDataInicial);
  // The pass number does three jobs: it is the tax type given to the module, the bit looked up in
  // Ficha::Passos, and the choice between the PIS and COFINS titles.
  for (int passo = 1; passo <= 2; ++passo) {
    FSubtituloImpresso = false;
    FPassoCOFINS = passo == 2;
    DefinirParametros(*FDMLucroReal, "pCompetenciaIni", "pCompetenciaFim", FDataInicial, FDataFinal);
    FDMLucroReal->Params()->Param("pTipoImposto")->SetAsString(IntToStr(passo));
    FDMLucroReal->Executar();
    // The module runs again for COFINS, so the withholdings of each pass are copied out right
    // after its run. ImprimirRetencoesEFD prints the copies and frees them, and so has to be
    // called after this block.
    if (FDetalhaRetencao) (FPassoCOFINS ? FCdsRetencaoCOFINS : FCdsRetencaoPIS) = CopiarRetencoes(*FDMLucroReal);
    FDetalheCabecalho = 16;

    for (const Ficha& f : kFichas) {
      // Passos is a set of bits: a sheet marked 3 passes in both runs (3 & 1 = 1, 3 & 2 = 2),
      // while one marked 1 is skipped in the second (1 & 2 = 0).
      if (!(f.Passos & passo)) continue;
      TnClientDataSet* c = Resultado(*FDMLucroReal, f.Cursor);
      if (c->IsEmpty()) continue;
      // The month's amounts: "Mar2026" or its children "Mar2026.Receita"...
      auto campo = [&](const char* filho) { return c->FieldByName(*filho ? mes + "." + filho : mes); };
      // A null amount prints as blank and does not go through Valor, so it is not shown as a
      // number.
      auto valor = [](TField* v) { return v->IsNull() ? String() : Valor(v->AsFloat()); };
      const String titulo = FPassoCOFINS ? f.TituloCOFINS : f.TituloPIS;
      // Puts the labels back when the sheet's turn in the loop ends, including through the
      // continue of the Ficha14 branch, and only if this sheet had moved them.
      struct Posicao {
        TMonthlyClosingMap* map;
        bool ativa;
        ~Posicao() {
          if (ativa) map->PosicionarColunaSequencia(false);
        }
      } posicao{this, f.Sequencia};
      if (f.Sequencia) PosicionarColunaSequencia(true);
      // The clearing has to come before abrir, which fills the title and the captions.
      if (f.Tipo == Linhas::Ficha13) LimparParametros();

      // Title line, heading values and the heading.
      auto abrir = [&] {
        if (f.Subtitulo) ImprimirSubtituloLucroReal();
        RepParam("R1", titulo);
        RepParam("R2", "");
        RepPrintSection(13);
        if (SecaoTaxas(f.Tipo)) {
          // The description column's caption is the heading's own, so that a new page still repeats the title.
          RepParam("CTipo", f.Legendas[0]);
          // These captions are written straight to the labels. For sheet 08A the first two are
          // blank and "Receita", "Base Calc." and "Vlr Apurado" land over R4, R5 and R6, where its
          // rows put those amounts.
          for (int i = 0; i < 5; ++i) Rep()->SetObjCaption(kLegendas30[i], f.Legendas[i + 1]);
          RepParam("R3", "");
          ImprimirCabecalhoFicha(30);
          return;
        }
        // C1 stands over R1, but C2, C3 and C4 stand over R3, R4 and R5, because R2 holds the
        // sequence, whose caption is C5.
        for (int i = 0; i < 5; ++i) RepParam("C" + IntToStr(i + 1), f.Legendas[i]);
        // The captions have to match the row written for Ficha15B below: under the non-cumulative
        // regime the single amount is in R5 under C4 and C3 is blank; otherwise R4 holds the
        // non-cumulative amount and R5 the cumulative one.
        if (f.Tipo == Linhas::Ficha15B) {
          RepParam("C3", naoCumulativo ? "" : "Não-Cumulativo");
          RepParam("C4", naoCumulativo ? "Não-Cumulativo" : "Cumulativo");
        }
        ImprimirCabecalhoFicha(16, f.Tipo == Linhas::Proporcao ? 12 : 11);
      };

      if (f.Tipo == Linhas::Ficha14) {
        // Read in steps of 13 rows: the 12 lines of a group when any has the month's amount, then one row over.
        TField* seq = c->FieldByName("SEQ");
        TField* disc = c->FieldByName("DISCRIMINACAO");
        TField* tipo = c->FieldByName("TIPO");
        TField* m = campo("");
        // The title waits for the first group that has an amount, so a sheet whose groups are all
        // without one prints nothing.
        bool aberta = false;
        c->First();
        while (!c->Eof()) {
          const int inicio = seq->AsInteger();
          bool comValor = false;
          // The loop runs through the whole group even after an amount is found, because the
          // cursor must end just past its twelfth row. The Eof test allows for a shorter last
          // group.
          for (int i = 0; i < 12 && !c->Eof(); ++i, c->Next()) comValor = comValor || !m->IsNull();
          if (comValor) {
            if (!aberta) abrir();
            aberta = true;
            // Returns to the first row of the group, whose SEQ was noted before the scan, to read
            // the same twelve rows again for printing.
            c->FindKey({inicio});
            for (int i = 0; i < 12 && !c->Eof(); ++i, c->Next()) {
              // Rows of TIPO 2 are indented by four spaces under the others.
              RepParam("R1", (tipo->AsInteger() == 2 ? "    " : "") + disc->AsString());
              RepParam("R2", valor(m));
              RepPrintSection(13);
            }
            ImprimirTituloVazio();
          }
          // The cursor is past the twelfth row whether or not the group was printed, and the
          // thirteenth is skipped here. With SEQ counting from 1, the groups begin at 1, 14, 27
          // and so on.
          if (!c->Eof()) c->Next();
        }
        if (aberta) ImprimirTituloVazio();
        continue;
      }

      abrir();
      for (c->First(); !c->Eof(); c->Next()) {
        auto texto = [&](const char* nome) { return c->FieldByName(nome)->AsString(); };
        // The line's values; the columns it leaves are empty (the five-column section has seven).
        auto linha = [&](std::initializer_list<String> r, int secao) {
          // Fills R1 onwards with the values given and blanks the rest up to R7, since a parameter
          // would otherwise keep what an earlier line or sheet left in it. Five values, for
          // example, leave R6 and R7 to be blanked.
          int i = 0;
          for (const String& v : r) RepParam("R" + IntToStr(++i), v);
          while (i < 7) RepParam("R" + IntToStr(++i), "");
          RepPrintSection(secao);
        };
        switch (f.Tipo) {
          case Linhas::Cadastro04A:
            // This break leaves only the switch, so a row without a description prints nothing and
            // the loop goes on to the next one. Most of the other layouts do the same.
            if (texto("Descricao").empty()) break;
            linha({texto("Descricao"), "", "", valor(c->FieldByName("AliqPIS")), valor(c->FieldByName("AliqCOFINS"))},
                  17);
            break;
          case Linhas::Cadastro05A:
            if (texto("Descricao").empty()) break;
            // The rates sit one column further left than in sheet 04A, because the unit of measure
            // takes R5.
            linha({texto("Descricao"), "", valor(c->FieldByName("AliqPIS")), valor(c->FieldByName("AliqCOFINS")),
                   texto("UnidadeMedida")},
                  17);
            break;
          case Linhas::Creditos:
            if (texto("DISCRIMINACAO").empty()) break;
            linha({texto("DISCRIMINACAO"), texto("SEQUENCIA"), valor(campo("Tributada")), valor(campo("NaoTributada")),
                   valor(campo("Exportacao"))},
                  17);
            break;
          case Linhas::Calculo:
            if (texto("DISCRIMINACAO").empty()) break;
            linha(
                {texto("DISCRIMINACAO"), "", "", valor(campo("Receita")), valor(campo("Base")), valor(campo("Valor"))},
                31);
            break;
          case Linhas::Resumo:
            if (texto("DISCRIMINACAO").empty()) break;
            // The empty child name makes campo read the month's column itself, as the summary has
            // a single amount per month.
            linha({texto("DISCRIMINACAO"), "", "", "", "", valor(campo(""))}, 31);
            break;
          case Linhas::Calculo07B:
            if (texto("DISCRIMINACAO").empty()) break;
            linha({texto("DISCRIMINACAO"), texto("SEQUENCIA"), valor(campo("Receita")), valor(campo("Base")),
                   valor(campo("Contribuicao"))},
                  17);
            break;
          case Linhas::Aliquotas:
            if (texto("DISCRIMINACAO").empty()) break;
            // BaseQuant serves both sheets of this layout: it stands under "Base Calc." in 09A and
            // under "Quantidade" in 10A.
            linha({texto("DISCRIMINACAO"), "", valor(campo("Receita")), valor(campo("BaseQuant")), valor(campo("Aliq")),
                   valor(campo("Valor"))},
                  31);
            break;
          case Linhas::Ficha13:
            // Each credit takes two lines of section 13, the period first and then the indented
            // origin and type with the value. VALORCRED is a plain column and is not looked up by
            // month.
            linha({texto("PERIODO"), ""}, 13);
            linha({"    " + texto("ORIGEM") + " - " + texto("TIPOCRED"), valor(c->FieldByName("VALORCRED"))}, 13);
            break;
          case Linhas::Ficha15B:
            if (texto("DISCRIMINACAO").empty()) break;
            linha({texto("DISCRIMINACAO"), texto("SEQUENCIA"), "",
                   naoCumulativo ? String() : valor(campo("NaoCumulativo")),
                   valor(campo(naoCumulativo ? "NaoCumulativo" : "Cumulativo"))},
                  17);
            break;
          case Linhas::Disponiveis: {
            if (texto("TIPO").empty()) break;
            // A row with a null credit prints flush left as a caption, and rows with a value are
            // indented four spaces beneath it. The proportion sheet tells its rows apart in the
            // same way.
            TField* credito = c->FieldByName("VALORCREDITO");
            linha({(credito->IsNull() ? "" : "    ") + texto("TIPO"), "", "", texto("DATACREDITO"), valor(credito)},
                  17);
            break;
          }
          case Linhas::Proporcao: {
            TField* v = c->FieldByName("VALOR");
            linha({(v->IsNull() ? "" : "    ") + texto("DESCRICAO"), "", "", "", valor(v)}, 17);
            break;
          }
          // The rows of this sheet were printed above and its branch ended in continue, so the
          // case is here only to complete the switch.
          case Linhas::Ficha14:
            break;
        }
      }
      // A blank line separates each sheet from the next. The proportion sheet is the last in
      // kFichas and gets none.
      if (f.Tipo != Linhas::Proporcao) ImprimirTituloVazio();
    }
  }
  FinalizarBloco();
}

// --- LALUR and DIPJ ---

void TMonthlyClosingMap::ObterRegimeLALUR() {
  // The regime in force in the month being printed.
  TnUtilLALUR* lalur = Nutillalur_u::ControleLALUR();
  lalur->SetCodigoEmpresa(FCodigoEmpresa);
  // The range covers the whole calendar year, so a run for March goes from 1 January to 31
  // December. Within it the option date is looked up from the first day printed, and the regime
  // found is kept for ImprimirLALUR.
  lalur->SetDataInicial(StartOfTheYear(FDataInicial));
  lalur->SetDataFinal(EndOfTheYear(FDataFinal));
  FRegimeApuracao = lalur->GetRegimeApuracao(lalur->ProcurarDataOpcao(FDataInicial));
}

void TMonthlyClosingMap::ImprimirSubtituloLALUR() {
  if (FSubtituloImpresso) return;
  // Pass 1 is IRPJ, pass 2 is CSLL and every later pass is titled IPI.
  IniciarBlocoTitulo(FPassoLALUR == 1 ? "LALUR - IRPJ" : FPassoLALUR == 2 ? "LALUR - CSLL" : "LALUR - IPI");
  FSubtituloImpresso = true;
}

void TMonthlyClosingMap::ImprimirLALUR() {
  ObterRegimeLALUR();
  TDateTime inicio = FDataInicial, fim = FDataFinal;
  // In this case the period runs from the start of the year to the end of the month printed: for
  // March, 1 January to 31 March. In all other cases the month's own dates stand, and
  // FRegimeApuracao must have been read before this test.
  if (FRegimeApuracao == 2 && MesDeTrimestre(FDataInicial)) {
    inicio = StartOfTheYear(FDataInicial);
    fim = EndOfTheMonth(FDataInicial);
  }
  // The assessed period is checked with the dates just chosen, the same ones the module receives
  // below.
  if (!LocalizarOpcao(34) || !ExistePeriodoApurado(34, inicio, fim) || !FEmpresaMatriz) return;
  if (!FDMLalur) FDMLalur = CriarModulo("TnFisDPGerarLADIPJ");
  FFichaLALURImpressa = false;
  FDetalheCabecalho = 16;
  // All the sheets of this block have the sequence column, so the labels are moved once for the
  // block and put back when the method ends.
  struct Posicao {
    TMonthlyClosingMap* map;
    ~Posicao() { map->PosicionarColunaSequencia(false); }
  } posicao{this};
  PosicionarColunaSequencia(true);
  TnpqPowerParam* p = FDMLalur->Params();
  // These parameters hold for all ten passes; only pTipoImposto changes inside the loop.
  p->Param("pCompetenciaIni")->SetAsDate(inicio);
  p->Param("pCompetenciaFim")->SetAsDate(fim);
  p->Param("pCodigoEmpresa")->SetAsString(IntToStr(FCodigoEmpresa));
  p->Param("pDetalhar")->SetAsInteger(FImprimirDetalhamento);
  p->Param("pOcultar")->SetAsInteger(1);
  // The counter is a member because ImprimirSubtituloLALUR reads it to choose the title. Clearing
  // the flag in each pass lets the first sheet with rows print a new subtitle.
  for (FPassoLALUR = 1; FPassoLALUR <= 10; ++FPassoLALUR) {
    FSubtituloImpresso = false;
    p->Param("pTipoImposto")->SetAsString(IntToStr(FPassoLALUR));
    FDMLalur->Executar();
    auto ficha = [&](const char* cursor, int numero) {
      TnClientDataSet* c = Resultado(*FDMLalur, cursor);
      if (!c->IsEmpty()) ImprimirFichaDIPJ(c, numero);
    };
    if (FPassoLALUR == 1) {
      // The number beside each cursor name is what ImprimirFichaDIPJ uses to choose the title, the
      // captions and the value columns.
      const std::pair<const char*, int> fichas[] = {{"cdsFicha04A", 4}, {"cdsFicha05A", 5}, {"cdsFicha06A", 6},
                                                    {"cdsFicha09A", 9}, {"cdsFicha11", 11}, {"cdsFicha12A", 12}};
      for (const auto& [cursor, numero] : fichas) ficha(cursor, numero);
    } else if (FPassoLALUR == 2) {
      ficha("cdsFicha16", 16);
      ficha("cdsFicha17", 17);
    } else {
      // From pass 3 on there is one result set per establishment, so sheet 21 prints for each of
      // them before sheet 22 starts. ImprimirFichaDIPJ reads the nickname from the row where
      // curEstab stands, so the cursor must not be moved in between.
      for (int numero : {21, 22})
        for (curEstab->First(); !curEstab->Eof(); curEstab->Next()) {
          String apelido;
          // The component name ends in the nickname without its spaces: "Loja Sul" gives
          // cdsFicha21LojaSul.
          for (char ch : curEstab->Fields(ixFil_ApelidoEstab)->AsString())
            if (ch != ' ') apelido += ch;
          // An establishment without a result set in this pass yields a null pointer and is passed
          // over.
          auto* c = dynamic_cast<TnClientDataSet*>(FDMLalur->FindComponent("cdsFicha" + IntToStr(numero) + apelido));
          if (c && !c->IsEmpty()) ImprimirFichaDIPJ(c, numero);
        }
    }
  }
  // The block is opened by the subtitle of the first sheet printed, so it is closed only if there
  // was one.
  if (FFichaLALURImpressa) FinalizarBloco();
}

void TMonthlyClosingMap::ImprimirFichaDIPJ(TnClientDataSet* cursor, int ficha) {
  // Callers pass only cursors with rows, so a pass without data does not print its subtitle.
  ImprimirSubtituloLALUR();
  const String apelido = curEstab->Fields(ixFil_ApelidoEstab)->AsString();
  String titulo;
  switch (ficha) {
    case 4:
      titulo = "Ficha 04A - Custo dos Bens e Serviços Vendidos";
      break;
    case 5:
      titulo = "Ficha 05A - Despesas Operacionais";
      break;
    case 6:
      titulo = "Ficha 06A - Demonstração do Resultado";
      break;
    case 9:
      titulo = "Ficha 09A - Demonstração do Lucro Real";
      break;
    case 11:
      titulo = "Ficha 11 - Cálculo do Imposto de Renda Mensal por Estimativa";
      break;
    case 12:
      titulo = "Ficha 12A - Cálculo do Imposto de Renda sobre o Lucro Real";
      break;
    case 16:
      titulo = "Ficha 16 - Cálculo da Contribuição Social sobre o Lucro Líquido Mensal por Estimativa";
      break;
    case 17:
      titulo = "Ficha 17 - Cálculo da Contribuição Social sobre o Lucro Líquido";
      break;
    case 21:
      titulo = "Ficha 21 - Entradas e Créditos - " + apelido;
      break;
    case 22:
      titulo = "Ficha 22 - Saídas e Débitos - " + apelido;
      break;
    default:
      break;
  }
  RepParam("R1", titulo);
  RepParam("R2", "");
  RepPrintSection(13);

  RepParam("C5", "Seq");
  RepParam("C1", "Discriminação");
  RepParam("C2", "");
  // The captions go to C2, C3 and C4, over R3, R4 and R5. Sheets 11, 12 and 16 keep this default,
  // with "Valor" alone over R5; the other sheets replace the last two captions or all three.
  const char* colunas[3] = {"", "", "Valor"};
  if (ficha == 4 || ficha == 5) colunas[1] = "Total", colunas[2] = "Parc. Não Dedutíveis";
  if (ficha == 6 || ficha == 9 || ficha == 17) colunas[1] = "Ativ. em Geral", colunas[2] = "Ativ. Rural";
  if (ficha == 21) colunas[0] = "Com Créditos", colunas[1] = "Sem Créditos", colunas[2] = "IPI Creditado";
  if (ficha == 22) colunas[0] = "Com Débitos", colunas[1] = "Sem Débitos", colunas[2] = "IPI Debitado";
  for (int i = 0; i < 3; ++i) RepParam("C" + IntToStr(i + 2), colunas[i]);
  ImprimirCabecalhoFicha(16);

  const String mes = NomeColunaMes(FDataInicial);
  auto valor = [&](const String& coluna) {
    TField* f = cursor->FieldByName(coluna);
    return f->IsNull() ? String() : Valor(f->AsFloat());
  };
  TField* disc = cursor->FieldByName("DISCRIMINACAO");
  TField* seq = cursor->FieldByName("SEQUENCIA");
  for (cursor->First(); !cursor->Eof(); cursor->Next()) {
    if (disc->AsString().empty()) continue;
    // Which columns get a value depends on the sheet, and SEQUENCIA may be null, so all seven are
    // blanked before each row to keep out the previous one's values.
    for (int i = 1; i <= 7; ++i) RepParam("R" + IntToStr(i), "");
    if (!seq->IsNull()) RepParam("R2", seq->AsString());
    RepParam("R1", disc->AsString());
    // In these sheets the month's column is itself the amount; in the others it is a parent whose
    // children VALORTOTAL1 onwards hold the amounts.
    if (ficha == 11 || ficha == 12 || ficha == 16) {
      RepParam("R5", valor(mes));
    } else if (ficha == 21 || ficha == 22) {
      // Three totals fill R3 to R5: i = 1 puts VALORTOTAL1 in R3, and i = 3 puts VALORTOTAL3 in
      // R5.
      for (int i = 1; i <= 3; ++i) RepParam("R" + IntToStr(i + 2), valor(mes + ".VALORTOTAL" + IntToStr(i)));
    } else {
      // Sheets 4, 5, 6, 9 and 17 have two totals, placed in R4 and R5 under the captions C3 and
      // C4; R3 stays blank.
      RepParam("R4", valor(mes + ".VALORTOTAL1"));
      RepParam("R5", valor(mes + ".VALORTOTAL2"));
    }
    RepPrintSection(17);
  }
  ImprimirTituloVazio();
  // Tells ImprimirLALUR that there is a block to close.
  FFichaLALURImpressa = true;
}
