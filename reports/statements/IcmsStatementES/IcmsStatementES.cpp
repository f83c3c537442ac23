// The ES statement on the monthly run: eight blocks whose headings stay in FDetalheTitulo after them, headings of
// Quadro F and of the accumulated credits (TipoRegistro "0") bold and without amounts, the zero rows left to the
// module.
#include "reports/statements/IcmsStatementES/IcmsStatementES.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/report/Params.h"

namespace {

const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSES", .Cursores = statements::Liberacao::Liberar};

// These numbers are passed to RepPrintSection and must match the sections of the report layout.
// Sections 16 to 25 appear as plain numbers where they are printed: 16 and 17 for the fuel totals,
// 18 and 19 for the fuel stock, 20 and 21 for the GI entries, 22 and 23 for the ICMS to pay, 24
// and 25 for the GI exits.
constexpr int kTitulo = 10, kBranco = 11, kCabecalho = 12, kLinha = 13, kQuadroFCab = 14, kQuadroF = 15;

// Reads the row the cursor stands on. The printers also call it right after Next, to learn whether
// a heading comes next.
bool Titulo(TnClientDataSet* ds) { return ds->FieldByName("TipoRegistro")->AsString() == "0"; }

// A null volume counts as zero. The comma and the point in the mask mark positions, and the locale
// supplies the characters: with Brazilian separators 1234.5 becomes "1.234,500".
String Volume(TField* f) { return FormatFloat("#,##0.000", f->IsNull() ? 0.0 : f->AsFloat()); }

// A null pointer counts as empty, so a cursor member still at its initial nullptr skips its block
// instead of being dereferenced. Test this before calling First or FieldByName.
bool Vazio(TnClientDataSet* ds) { return !ds || ds->IsEmpty(); }

}  // namespace

// Pairs the address of each cursor member with its name in the provider's result. The base
// constructor runs before the members get their nullptr initializers, so a pointer written through
// these addresses during construction would be overwritten; they are good for filling in later.
TIcmsStatementES::TIcmsStatementES(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsDadosIniciais, "cdsDadosIniciais"},
                         {&cdsEstoque, "cdsEstoque"},
                         {&cdsCustoseDespesas, "cdsCustoseDespesas"},
                         {&cdsQuadroFEntradas, "cdsQuadroFEntradas"},
                         {&cdsQuadroFSaidas, "cdsQuadroFSaidas"},
                         {&cdsQuadroFTotais, "cdsQuadroFTotais"},
                         {&cdsApuracao, "cdsApuracao"},
                         {&cdsRecolhimento, "cdsRecolhimento"},
                         {&cdsOutrosDebitos, "cdsOutrosDebitos"},
                         {&cdsOutrosCreditos, "cdsOutrosCreditos"},
                         {&cdsCreditosAcumulados, "cdsCreditosAcumulados"},
                         {&cdsCombustivelTotais, "cdsCombustivelTotais"},
                         {&cdsCombustivelEstoque, "cdsCombustivelEstoque"},
                         {&cdsServEnEletrica, "cdsServEnEletrica"},
                         {&cdsServTransportes, "cdsServTransportes"},
                         {&cdsServComunicacao, "cdsServComunicacao"},
                         {&cdsGIEntradas, "cdsGIEntradas"},
                         {&cdsGISaidas, "cdsGISaidas"},
                         {&cdsSubsTribut, "cdsSubsTribut"},
                         {&cdsICMSRecolher, "cdsICMSRecolher"}}) {}

// The module leaves out the zero rows; the printers test no amounts.
void TIcmsStatementES::ParametrosProvedor(TnpqPowerParam* params) {
  // With "0" the zero rows come back and print as 0,00, since the loops below test no amounts.
  params->Param("pOcultarZerados")->SetValue(FOmitirVlrZerado ? "1" : "0");
}

// The order of the calls is the order on paper. It also decides which heading a new page repeats,
// because a block without rows leaves FDetalheTitulo as the block before it set it. Of the blocks
// printed by ImprimirSimples, costs and expenses number their rows, and the initial data print
// their value as text.
void TIcmsStatementES::ImprimirDemonstracao() {
  ImprimirSimples(cdsDadosIniciais, "Dados Iniciais", false, true);
  ImprimirSimples(cdsEstoque, "Estoque", false, false);
  ImprimirSimples(cdsCustoseDespesas, "Custos e Despesas", true, false);
  ImprimirQuadroF();
  ImprimirApuracaoRecolhimento();
  ImprimirGI();
  ImprimirSimples(cdsSubsTribut, "ICMS Substituição Tributária", false, false);
  ImprimirICMSRecolher();
}

void TIcmsStatementES::ImprimirTituloBloco(const String& texto) {
  Saida("pTexto", texto);
  RepPrintSection(kTitulo);
}

void TIcmsStatementES::ImprimirLinhaEmBranco() { LinhaVazia(kBranco); }

// The values stay set after printing, so callers pass an empty string for every amount column of
// the section; otherwise the sub-title would show the amounts of the row printed before it.
void TIcmsStatementES::SubtituloNegrito(int secao, const std::vector<std::pair<const char*, String>>& valores) {
  AlterarFonteTag(secao, fsBold);
  for (const auto& [nome, texto] : valores) Saida(nome, texto);
  RepPrintSection(secao);
  // The same section prints the ordinary rows that follow, which would come out bold without this.
  AlterarFonteTag(secao, 0);
}

// Prints a block of description and value: title, blank line, column heading, one line per row and
// a closing blank line. An empty cursor prints nothing, not even the title.
void TIcmsStatementES::ImprimirSimples(TnClientDataSet* ds, const char* titulo, bool comSeq, bool valorTexto) {
  if (Vazio(ds)) return;
  ImprimirTituloBloco(titulo);
  ImprimirLinhaEmBranco();
  RepPrintSection(kCabecalho);
  // From here on, a page that starts inside the block repeats section 12.
  FDetalheTitulo = kCabecalho;
  TField* descricao = ds->FieldByName("Descricao");
  TField* valor = ds->FieldByName("Valor");
  // Seq is looked up just for the block that numbers its rows; the other cursors are not asked for
  // that field.
  TField* seq = comSeq ? ds->FieldByName("Seq") : nullptr;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // With Seq 1 and description "Salários" the line reads "1 Salários".
    Saida("pDescricao", seq ? seq->AsString() + " " + descricao->AsString() : descricao->AsString());
    // The initial data hold words as well as figures, such as "Normal" for the type of
    // contributor, so their value skips the amount formatting.
    if (valorTexto)
      Saida("pValor", valor->AsString());
    else
      Valor("pValor", valor);
    RepPrintSection(kLinha);
  }
  ImprimirLinhaEmBranco();
}

// Quadro F prints its title even without rows.
void TIcmsStatementES::ImprimirQuadroF() {
  // Asks for room for the title, the blank line, the column heading and one row together, so that
  // the title is not left alone at the foot of a page.
  ManterJunto({{kTitulo, 1}, {kBranco, 1}, {kQuadroFCab, 1}, {kQuadroF, 1}});
  ImprimirTituloBloco("Quadro F");
  ImprimirLinhaEmBranco();
  // Without rows in any of the three cursors the block ends after title and blank line, and
  // FDetalheTitulo keeps the heading of an earlier block.
  if (!Vazio(cdsQuadroFEntradas) || !Vazio(cdsQuadroFSaidas) || !Vazio(cdsQuadroFTotais)) {
    RepPrintSection(kQuadroFCab);
    FDetalheTitulo = kQuadroFCab;
  }
  // The totals are rows of their own cursor; nothing is added up here.
  ImprimirLinhasQuadroF(cdsQuadroFEntradas);
  ImprimirLinhasQuadroF(cdsQuadroFSaidas);
  ImprimirLinhasQuadroF(cdsQuadroFTotais);
}

// A heading row is preceded by a blank line unless it opens the cursor.
void TIcmsStatementES::ImprimirLinhasQuadroF(TnClientDataSet* ds) {
  if (Vazio(ds)) return;
  // The two arrays are read with the same index: valores[i] is the report parameter that receives
  // the field campos[i]. Change them together, along with the 5 in the loop.
  const char* valores[] = {"pValorContabil", "pBaseCalculo", "pValorImposto", "pIsentas", "pOutros"};
  const char* campos[] = {"ValorContabil", "BaseCalculo", "ValorImposto", "Isentas", "Outros"};
  // The step is inside the body, because the row after the current one must be seen before the
  // loop goes round.
  for (ds->First(); !ds->Eof();) {
    Saida("pDescricao", ds->FieldByName("Descricao")->AsString());
    const bool titulo = Titulo(ds);
    // Set on every row, since a heading leaves the section bold for the detail row after it.
    AlterarFonteTag(kQuadroF, titulo ? fsBold : 0);
    for (int i = 0; i < 5; ++i) {
      // Empty strings clear the amounts of the previous row; formatting the heading's own fields
      // could print figures where the line must stay blank.
      if (titulo)
        Saida(valores[i], "");
      else
        Valor(valores[i], ds->FieldByName(campos[i]));
    }
    RepPrintSection(kQuadroF);
    ds->Next();
    // The test follows Next, so the first row of the cursor never passes through it and gets no
    // blank line above.
    if (Titulo(ds)) ImprimirLinhaEmBranco();
  }
  // A cursor ending on a heading would otherwise leave section 15 bold.
  AlterarFonteTag(kQuadroF, 0);
  ImprimirLinhaEmBranco();
}

// Like Quadro F, its title prints even when its cursors are all empty.
void TIcmsStatementES::ImprimirApuracaoRecolhimento() {
  ManterJunto({{kTitulo, 1}, {kBranco, 1}, {kCabecalho, 1}, {kLinha, 1}});
  ImprimirTituloBloco("Apuração e Recolhimento");
  ImprimirLinhaEmBranco();
  bool algum = false;
  // One cursor with rows is enough to print the column heading, and the three service cursors
  // count too. The heading is printed once here, not by the lists below.
  for (TnClientDataSet* ds :
       {cdsApuracao, cdsRecolhimento, cdsOutrosDebitos, cdsOutrosCreditos, cdsCreditosAcumulados, cdsCombustivelTotais,
        cdsCombustivelEstoque, cdsServEnEletrica, cdsServTransportes, cdsServComunicacao})
    algum = algum || !Vazio(ds);
  if (algum) {
    RepPrintSection(kCabecalho);
    FDetalheTitulo = kCabecalho;
  }
  ImprimirSubLista(cdsApuracao, "Apuração");
  ImprimirSubLista(cdsRecolhimento, "Recolhimento");
  ImprimirSubLista(cdsOutrosDebitos, "Outros Débitos");
  ImprimirSubLista(cdsOutrosCreditos, "Outros Créditos");
  ImprimirSubCreditosAcumulados();
  ImprimirSubCombustivelTotais();
  ImprimirSubCombustivelEstoque();
  ImprimirSubServicos();
}

// Prints a bold sub-title and then the numbered rows in the same section 13. The column heading
// has already been printed by the caller.
void TIcmsStatementES::ImprimirSubLista(TnClientDataSet* ds, const char* subtitulo) {
  if (Vazio(ds)) return;
  SubtituloNegrito(kLinha, {{"pDescricao", subtitulo}, {"pValor", ""}});
  for (ds->First(); !ds->Eof(); ds->Next()) {
    Saida("pDescricao", ds->FieldByName("Seq")->AsString() + " " + ds->FieldByName("Descricao")->AsString());
    Valor("pValor", ds->FieldByName("Valor"));
    RepPrintSection(kLinha);
  }
  ImprimirLinhaEmBranco();
}

// Works like ImprimirLinhasQuadroF, with the same look at the next row, but on section 13.
// Headings are numbered along with the details: "1 CRÉDITOS ACUMULADOS - ORIGEM" is followed by "2
// Saldo anterior".
void TIcmsStatementES::ImprimirSubCreditosAcumulados() {
  TnClientDataSet* ds = cdsCreditosAcumulados;
  if (Vazio(ds)) return;
  for (ds->First(); !ds->Eof();) {
    Saida("pDescricao", ds->FieldByName("Seq")->AsString() + " " + ds->FieldByName("Descricao")->AsString());
    const bool titulo = Titulo(ds);
    AlterarFonteTag(kLinha, titulo ? fsBold : 0);
    if (titulo)
      Saida("pValor", "");
    else
      Valor("pValor", ds->FieldByName("Valor"));
    RepPrintSection(kLinha);
    ds->Next();
    if (Titulo(ds)) ImprimirLinhaEmBranco();
  }
  // Section 13 also prints the fuel sub-titles, the services and the tax substitution, so it must
  // be handed back in normal type.
  AlterarFonteTag(kLinha, 0);
  ImprimirLinhaEmBranco();
}

// A page that starts inside the fuel rows repeats the sub-title line, with the values last set.
void TIcmsStatementES::ImprimirSubCombustivelTotais() {
  TnClientDataSet* ds = cdsCombustivelTotais;
  if (Vazio(ds)) return;
  SubtituloNegrito(kLinha, {{"pDescricao", "Combustível - Totais"}, {"pValor", ""}});
  FDetalheTitulo = kLinha;
  RepPrintSection(16);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // The loop sets none of pDescricao and pValor, so section 13 still holds "Combustível -
    // Totais" when a new page repeats it. Setting either one here would change that repeated line.
    Saida("pTipoCombustivel", ds->FieldByName("TipoCombustivel")->AsString());
    Saida("pUF", ds->FieldByName("UF")->AsString());
    Saida("pMovimento", ds->FieldByName("Movimento")->AsString());
    Saida("pVolume", Volume(ds->FieldByName("Volume")));
    Saida("pUnidade", ds->FieldByName("Unidade")->AsString());
    RepPrintSection(17);
  }
  ImprimirLinhaEmBranco();
}

// Each row carries the opening and the closing volume side by side. As in the totals, the loop
// leaves pDescricao and pValor alone, so a repeated section 13 still reads "Combustível -
// Estoque".
void TIcmsStatementES::ImprimirSubCombustivelEstoque() {
  TnClientDataSet* ds = cdsCombustivelEstoque;
  if (Vazio(ds)) return;
  SubtituloNegrito(kLinha, {{"pDescricao", "Combustível - Estoque"}, {"pValor", ""}});
  FDetalheTitulo = kLinha;
  RepPrintSection(18);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    Saida("pTipoCombustivel", ds->FieldByName("TipoCombustivel")->AsString());
    Saida("pUnidade", ds->FieldByName("Unidade")->AsString());
    Saida("pVolumeInicial", Volume(ds->FieldByName("VolumeInicial")));
    Saida("pVolumeFinal", Volume(ds->FieldByName("VolumeFinal")));
    RepPrintSection(19);
  }
  ImprimirLinhaEmBranco();
}

// Called at the end of the assessment, yet a block with its own title, which is left out when all
// three service cursors are empty.
void TIcmsStatementES::ImprimirSubServicos() {
  if (Vazio(cdsServEnEletrica) && Vazio(cdsServTransportes) && Vazio(cdsServComunicacao)) return;
  ManterJunto({{kTitulo, 1}, {kBranco, 1}, {kCabecalho, 1}, {kLinha, 1}});
  ImprimirTituloBloco("Serviços");
  ImprimirLinhaEmBranco();
  RepPrintSection(kCabecalho);
  // The fuel lists may have left section 13 as the heading to repeat; this puts the column heading
  // back.
  FDetalheTitulo = kCabecalho;
  // The first pair fixes the element type of the list, and the bare braces after it convert to
  // that type.
  for (const auto& [ds, subtitulo] : {std::pair{cdsServEnEletrica, "Energia Elétrica"},
                                      {cdsServTransportes, "Transportes"},
                                      {cdsServComunicacao, "Comunicação"}}) {
    if (Vazio(ds)) continue;
    SubtituloNegrito(kLinha, {{"pDescricao", subtitulo}, {"pValor", ""}});
    for (ds->First(); !ds->Eof(); ds->Next()) {
      // The rows are named by municipality and carry no sequence number.
      Saida("pDescricao", ds->FieldByName("Municipio")->AsString());
      Valor("pValor", ds->FieldByName("Valor"));
      RepPrintSection(kLinha);
    }
    ImprimirLinhaEmBranco();
  }
}

void TIcmsStatementES::ImprimirGI() {
  // The title is printed here and not in the halves, so it appears once whether entries, exits or
  // both have rows.
  if (!Vazio(cdsGIEntradas) || !Vazio(cdsGISaidas)) {
    ManterJunto({{kTitulo, 1}, {kBranco, 1}, {20, 1}, {21, 1}});
    ImprimirTituloBloco("GI / ICMS");
    ImprimirLinhaEmBranco();
  }
  ImprimirSubGIEntradas();
  ImprimirSubGISaidas();
}

void TIcmsStatementES::ImprimirSubGIEntradas() {
  TnClientDataSet* ds = cdsGIEntradas;
  if (Vazio(ds)) return;
  RepPrintSection(20);
  FDetalheTitulo = 20;
  // The name of the side goes into the state column, so the line reads "Entradas" with blank
  // amounts, above rows such as "SP".
  SubtituloNegrito(21, {{"pUF", "Entradas"},
                        {"pValorContabil", ""},
                        {"pBaseCalculo", ""},
                        {"pOutros", ""},
                        {"pPetroleo", ""},
                        {"pOutrosProdutos", ""}});
  for (ds->First(); !ds->Eof(); ds->Next()) {
    Saida("pUF", ds->FieldByName("UF")->AsString());
    Valor("pValorContabil", ds->FieldByName("ValorContabil"));
    Valor("pBaseCalculo", ds->FieldByName("BaseCalculo"));
    // The parameter pOutros is filled from the field Outras; the exits do the same.
    Valor("pOutros", ds->FieldByName("Outras"));
    Valor("pPetroleo", ds->FieldByName("ValorPetroleo"));
    Valor("pOutrosProdutos", ds->FieldByName("ValorOutrosProdutos"));
    RepPrintSection(21);
  }
  ImprimirLinhaEmBranco();
}

// The exits use sections 24 and 25, because they split the amounts between contributors and
// non-contributors and add the ST column.
void TIcmsStatementES::ImprimirSubGISaidas() {
  TnClientDataSet* ds = cdsGISaidas;
  if (Vazio(ds)) return;
  RepPrintSection(24);
  FDetalheTitulo = 24;
  // Drives both the sub-title and the rows: a column added here is blanked in the first and filled
  // in the second, so no old amount stays on the "Saídas" line.
  const std::pair<const char*, const char*> colunas[] = {{"pValorContabil", "ValorContabil"},
                                                         {"pValorContabilNaoContr", "ValorContabilNaoContrib"},
                                                         {"pBaseCalculo", "BaseCalculo"},
                                                         {"pBaseCalculoNaoContr", "BaseCalculoNaoContrib"},
                                                         {"pOutros", "Outras"},
                                                         {"pOutrosNaoContr", "ValorOutrasNaoContrib"},
                                                         {"pICMSST", "ValorST"}};
  std::vector<std::pair<const char*, String>> subtitulo{{"pUF", "Saídas"}};
  for (const auto& [valor, campo] : colunas) subtitulo.push_back({valor, ""});
  SubtituloNegrito(25, subtitulo);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    Saida("pUF", ds->FieldByName("UF")->AsString());
    for (const auto& [valor, campo] : colunas) Valor(valor, ds->FieldByName(campo));
    RepPrintSection(25);
  }
  ImprimirLinhaEmBranco();
}

void TIcmsStatementES::ImprimirICMSRecolher() {
  TnClientDataSet* ds = cdsICMSRecolher;
  if (Vazio(ds)) return;
  ImprimirTituloBloco("ICMS a Recolher");
  ImprimirLinhaEmBranco();
  RepPrintSection(22);
  // This is the last block of an establishment, so section 22 is still the heading to repeat if a
  // page ends before the next establishment sets another.
  FDetalheTitulo = 22;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    Saida("pImposto", ds->FieldByName("CodigoImposto")->AsString());
    Saida("pVariacao", ds->FieldByName("VariacaoImposto")->AsString());
    Saida("pDescricao", ds->FieldByName("Descricao")->AsString());
    Saida("pVencimento", ds->FieldByName("DataVencimento")->AsString());
    Valor("pValor", ds->FieldByName("Valor"));
    RepPrintSection(23);
  }
  ImprimirLinhaEmBranco();
}

FISREP_REPORT_CLASS(TIcmsStatementES)
