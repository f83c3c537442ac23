// The PA DIEF. A cursor the module lacks is refused by name before anything of the establishment prints. The
// annex I option is the one in force on the date: the newest assessed option row not after it.
#include "reports/declarations/DiefDeclaration2009/DiefDeclaration2009.h"

#include <cmath>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/declarations/common/Declaracao.h"

namespace {

// Prints a month's declaration for each establishment of the main data set. One module computes
// everything for the establishment, TomarCursores stores its result cursors in the members, and
// the printing methods then go through the quadros and annexes that have rows. Those methods
// prepare their column titles and pass two callbacks to Linhas, which walks the cursor, omits zero
// lines on request and repeats the title on a new page. The cursor members are valid for the
// current row only, so they must be taken after each run of the module and before printing. An
// establishment without an assessment yields a message instead of pages.
constexpr int kTitulo = 10, kTitPadrao = 11, kLinhaPadrao = 12, kTitQuadro11 = 13, kLinhaQuadro11 = 14,
              kLinhaQuadro10 = 15, kTitAnexoI = 16, kLinhaAnexoI = 17, kTitAnexoIII = 18, kLinhaAnexoIII = 19,
              kTitAnexoV = 20, kLinhaAnexoV = 21, kMedida = 22;

String Texto(TnClientDataSet* ds, const char* coluna) { return ds->FieldByName(coluna)->AsString(); }
// Null counts as 0, both in the printed amounts and in the tests for zero lines.
double Numero(TnClientDataSet* ds, const char* coluna) {
  TField* f = ds->FieldByName(coluna);
  return f->IsNull() ? 0.0 : f->AsFloat();
}
String Moeda(double v) { return FormatFloat("#,##0.00", v); }
String Moeda(TnClientDataSet* ds, const char* coluna) { return Moeda(Numero(ds, coluna)); }

}  // namespace

TDiefDeclaration2009::TDiefDeclaration2009(TnrwReport* rep) : TnrwBaseDll(rep) {}

TDiefDeclaration2009::~TDiefDeclaration2009() = default;

// Prints the company header after section 1, as long as the header object exists; the cleanup in
// ImprimirInterno removes it.
void TDiefDeclaration2009::DoAfterSection(TObject*, int Section) {
  if (Section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

String TDiefDeclaration2009::DescricaoTipoAnexoI(int codigo) {
  switch (codigo) {
    case 1:
      return "Transporte";
    case 2:
      return "Comunicação";
    case 3:
      return "Fornecimento Água";
    case 4:
      return "Fornecimento Energia";
    case 5:
      return "Outros";
    case 6:
      return "Extração Minério";
    default:
      return "";
  }
}

// Tells whether a quadro is worth a title. Quadro 10 holds texts, so there any value other than
// empty or "0" counts; the others are judged as numbers. The cursor is left wherever the search
// ended, which does no harm because Linhas goes back to the first row.
bool TDiefDeclaration2009::TemValor(TnClientDataSet* ds, int quadro) {
  double soma = 0;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    TField* valor = ds->FieldByName("Valor");
    if (quadro == 10) {
      if (!valor->IsNull() && !valor->AsString().empty() && valor->AsString() != "0") return true;
    } else {
      soma += valor->IsNull() ? 0.0 : valor->AsFloat();
      // Tested inside the loop, not after it: with 5 and -5 the first row already answers true,
      // while a total taken at the end would be 0 and hide the quadro.
      if (soma != 0) return true;
    }
  }
  return false;
}

void TDiefDeclaration2009::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  FDataInicial = declaracao::LerData(this, "pDataInicial");
  // The period is the rest of the month of the initial date: 01/02/2009 gives 28/02/2009. The end
  // is written back to pDataFinal, whatever that parameter held.
  FDataFinal = EndOfTheMonth(FDataInicial);
  FOmitirVlrZerado = declaracao::LerInteiro(this, "pOmitirValorZerado") == 1;
  FQuebra = declaracao::LerInteiro(this, "pQuebra");
  const bool individual = declaracao::LerInteiro(this, "pImpressaoIndividual") == 1;
  const String estabs = Trim(RepParam("pCodigoEstab"));
  TField* fEmpresa = main->FieldByName("CODIGOEMPRESA");
  TField* fNomeEmpresa = main->FieldByName("NOMEEMPRESA");
  TField* fEstab = main->FieldByName("CODIGOESTAB");
  TField* fApelido = main->FieldByName("APELIDOESTAB");
  TField* fInscr = main->FieldByName("INSCRESTAD");

  RepParam("pDataFinal", DateToStr(FDataFinal));
  Rep()->MsgConfigurar({"Mensagem"});
  // Drops the module and the header and unbinds the section handler however the method ends, by
  // cancelling or by exception too. A handler bound by another object stays.
  struct Limpeza {
    TDiefDeclaration2009* Self;
    ~Limpeza() {
      Self->FDM.reset();
      Self->FCabecalho.reset();
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};
  Rep()->OnAfterSection.Bind(this, &TDiefDeclaration2009::DoAfterSection);
  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, individual, false, true, VarArrayOf({8, 8}),
                                                      9, -1, -1, estabs, "", false);
  // A single module serves all the rows. The initial date is set once here; company and
  // establishment change in the loop.
  FDM.reset(TnDMPowerParam::Criar("TnFisDPGerarDIEF"));
  FDM->Params()->Param("pDataInicial")->SetAsDate(FDataInicial);

  const int total = main->RecordCount();
  int feitos = 0;
  main->First();
  while (!main->Eof()) {
    if (Rep()->CSLShowProgress(++feitos, total)) break;
    FCodigoEmpresa = fEmpresa->AsInteger();
    FCodigoEstab = fEstab->AsInteger();
    FDM->Params()->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
    FDM->Params()->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
    FDM->Executar();
    // Read after Executar, since it tells the outcome of that run.
    if (FDM->Params()->Param("pExisteApuracao")->GetAsString() == "0") {
      Rep()->MsgMensagem(1, "Empresa: " + FormatFloat("0000", FCodigoEmpresa) + " " + fNomeEmpresa->AsString() +
                                " - " + fApelido->AsString() + "  -  Não possui apuração no período informado!");
      // The loop has no step of its own, so this branch must advance the cursor before continuing;
      // without it the same establishment would be run again and again.
      main->Next();
      continue;
    }
    TomarCursores();
    RepParam("pInscrEstadual", "Inscrição Estadual: " + Xorbfuncoes_u::FormatarInscricaoEstadual(fInscr->AsString()));
    FCabecalho->Executar(FCodigoEmpresa);

    // Quadro 10 gets no heading for its value column, as its values are texts of different kinds.
    if (!cdsQuadro10->IsEmpty() && TemValor(cdsQuadro10, 10))
      ImprimirQuadroPadrao(cdsQuadro10, 10, "Dados do Contribuinte", "Descrição", "", "");
    if (!cdsQuadro11Ent->IsEmpty())
      ImprimirQuadro11(cdsQuadro11Ent, "Livro de Apuração - Entradas", "Operações com Crédito de Imposto",
                       "Operações sem Crédito de Imposto", "Imposto Creditado");
    if (!cdsQuadro11Sai->IsEmpty())
      ImprimirQuadro11(cdsQuadro11Sai, "Livro de Apuração - Saídas", "Operações com Débito de Imposto",
                       "Operações sem Débito de Imposto", "Imposto Debitado");
    // The tables copy the cursor pointers, so they have to be built after TomarCursores. They are
    // three because quadros 14 to 17 print in the two-year layout and must come between 13 and 18.
    const struct {
      TnClientDataSet* Ds;
      int Quadro;
      const char* Descricao;
    } padrao1[] = {{cdsQuadro12, 12, "Outras Informações do Mês"}, {cdsQuadro13, 13, "Despesas do Ano Anterior"}},
      doisAnos[] = {{cdsQuadro14e16, 1416, "Estoque Inicial (Ano Anterior e Atual)"},
                    {cdsQuadro15e17, 1517, "Estoque Final (Ano Anterior e Atual)"}},
      padrao2[] = {{cdsQuadro18, 18, "Apuração do ICMS - Débitos do Imposto"},
                   {cdsQuadro19, 19, "Apuração do ICMS - Créditos do Imposto"},
                   {cdsQuadro20, 20, "Apuração do ICMS"}};
    // The -1 is no quadro number: it just selects the numeric test of TemValor.
    for (const auto& q : padrao1)
      if (!q.Ds->IsEmpty() && TemValor(q.Ds, -1)) ImprimirQuadroPadrao(q.Ds, q.Quadro, q.Descricao, "Descrição", "", "Valor");
    for (const auto& q : doisAnos)
      if (!q.Ds->IsEmpty() && TemValor(q.Ds, -1))
        ImprimirQuadroDoisAnos(q.Ds, q.Quadro, q.Descricao, "Descrição", "Ano Anterior", "Ano Atual");
    for (const auto& q : padrao2)
      if (!q.Ds->IsEmpty() && TemValor(q.Ds, -1)) ImprimirQuadroPadrao(q.Ds, q.Quadro, q.Descricao, "Descrição", "", "Valor");
    if (!cdsAnexoIEnt->IsEmpty()) ImprimirAnexoI(cdsAnexoIEnt, "Compras de Produtor Rural - Entradas");
    // The option is looked up only when there are exits to print, and it affects the title, not
    // the rows.
    if (!cdsAnexoISai->IsEmpty()) ImprimirAnexoI(cdsAnexoISai, DescricaoTipoAnexoI(OpcaoAnexoI()) + " - Saídas");
    if (!cdsAnexoIII->IsEmpty()) ImprimirAnexoIII(cdsAnexoIII);
    if (!cdsAnexoV->IsEmpty()) ImprimirAnexoV(cdsAnexoV);

    main->Next();
    // Tested after moving on, so a break is made only when another establishment follows and the
    // last one leaves no blank page.
    if (!main->Eof() && FQuebra == 1) declaracao::QuebrarPagina(this);
  }
}

// Each entry pairs the address of a member with the name of the module's cursor, and the loop
// fills the members through those addresses. A new cursor needs an entry here, or its member would
// keep an old value.
void TDiefDeclaration2009::TomarCursores() {
  struct {
    TnClientDataSet** Campo;
    const char* Nome;
  } const cursores[] = {{&cdsQuadro10, "cdsQ10"},       {&cdsQuadro11Ent, "cdsQ11Ent"},
                        {&cdsQuadro11Sai, "cdsQ11Sai"}, {&cdsQuadro12, "cdsQ12"},
                        {&cdsQuadro13, "cdsQ13"},       {&cdsQuadro14e16, "cdsQ14e16"},
                        {&cdsQuadro15e17, "cdsQ15e17"}, {&cdsQuadro18, "cdsQ18"},
                        {&cdsQuadro19, "cdsQ19"},       {&cdsQuadro20, "cdsQ20"},
                        {&cdsAnexoIEnt, "cdsAnexoIEnt"}, {&cdsAnexoISai, "cdsAnexoISai"},
                        {&cdsAnexoIII, "cdsAnexoIII"},  {&cdsAnexoV, "cdsAnexoV"}};
  for (const auto& c : cursores) *c.Campo = FDM->ResultCursor(c.Nome);
  // Quadro 11 lists the CFOP lines; the module's subtotal rows (TIPO 1) are the assessment book's.
  for (TnClientDataSet* ds : {cdsQuadro11Ent, cdsQuadro11Sai}) {
    // Set again for each establishment because the cursors have just been fetched, and before
    // ImprimirInterno asks whether they are empty.
    ds->SetFilter("TIPO = 0");
    ds->SetFiltered(true);
  }
}

// Several options may be dated before the month: the one in force is the newest; none reads as "Outros".
int TDiefDeclaration2009::OpcaoAnexoI() {
  // The descending order makes the first row the newest. With options dated 01/01 and 01/06, a
  // declaration of March reads January's. DateOf drops a time of day from the limit.
  std::unique_ptr<TnClientDataSet> opcao(Nutildb::ExecutarSQL(
      "select ANEXOI from OPCAOICMSPA where CODIGOEMPRESA = :pEmpresa and CODIGOESTAB = :pEstab and DATAICMSPA <= "
      ":pData and APURAICMSPA = '1' order by DATAICMSPA desc",
      VarArrayOf({FCodigoEmpresa, FCodigoEstab, DateOf(FDataInicial)})));
  if (opcao->IsEmpty()) return 5;
  // A row whose ANEXOI cannot be read as a number falls back to 5, the same code as no row at all.
  return Xorbfuncoes_u::VarToIntDef(opcao->FieldByName("ANEXOI")->AsVariant(), 5);
}

// Asks whether a section of the size of kMedida still fits. That section serves here as a measure
// and is not printed.
bool TDiefDeclaration2009::PaginaCheia() { return !Rep()->CanPrintSection(kMedida); }

// Builds the name from the quadro number, then prints the common title and the column titles in
// secao. 1, 3 and 5 stand for the annexes, so no quadro may use them. A double number is split by
// hundreds: 1416 / 100 is 14 and 1416 % 100 is 16, which gives "Quadro 14 e 16". Other numbers get
// two digits.
void TDiefDeclaration2009::ImprimirTituloQuadro(int secao, int quadro, const String& descricao) {
  String nome;
  if (quadro == 1)
    nome = "Anexo I";
  else if (quadro == 3)
    nome = "Anexo III";
  else if (quadro == 5)
    nome = "Anexo V";
  else if (quadro == 1416 || quadro == 1517)
    nome = "Quadro " + IntToStr(quadro / 100) + " e " + IntToStr(quadro % 100);
  else
    nome = "Quadro " + FormatFloat("00", quadro);
  RepParam("pQuadro", nome);
  RepParam("pDescrQuadro", descricao);
  // The page end is flagged before the title prints, so the title goes with its lines and is not
  // left at the foot of a full page.
  if (PaginaCheia()) Rep()->SetCSLIsPageEnd(true);
  RepPrintSection(kTitulo);
  RepPrintSection(secao);
}

// Shared walk over a quadro's rows. zero tells whether the current row may be omitted, valores
// fills the parameters of its line; both read the row the cursor stands on. The caller has already
// printed the first title, so the first row does not check the page. An omitted row also ends that
// exemption, since the loop step runs after continue.
template <class Zero, class Valores>
void TDiefDeclaration2009::Linhas(TnClientDataSet* ds, int secaoTitulo, int quadro, const String& descricao,
                                  int secaoLinha, Zero zero, Valores valores) {
  bool primeira = true;
  for (ds->First(); !ds->Eof(); ds->Next(), primeira = false) {
    if (FOmitirVlrZerado && zero()) continue;
    valores();
    // The title writes only pQuadro and pDescrQuadro, so the line's values set just before survive
    // it. The column headings set by the caller are still in place and print again as they were.
    if (!primeira && PaginaCheia()) ImprimirTituloQuadro(secaoTitulo, quadro, descricao);
    RepPrintSection(secaoLinha);
  }
}

void TDiefDeclaration2009::ImprimirQuadroPadrao(TnClientDataSet* ds, int quadro, const String& descricao,
                                                const String& titDescricao, const String& titOrigem,
                                                const String& titValor) {
  // Set before the title because the title prints the column headings at once.
  RepParam("pTitDescricao", titDescricao);
  RepParam("pTitOrigem", titOrigem);
  RepParam("pTitValor", titValor);
  ImprimirTituloQuadro(kTitPadrao, quadro, descricao);
  if (quadro == 10) {
    // Quadro 10 is omitted by blank text, not by number, and prints ValorTexto as it stands: a
    // text "0" stays on the page even when zero lines are omitted.
    Linhas(
        ds, kTitPadrao, quadro, descricao, kLinhaQuadro10, [&] { return Trim(Texto(ds, "ValorTexto")).empty(); },
        [&] {
          RepParam("pSequencia", Texto(ds, "Seq"));
          RepParam("pDescricao", Texto(ds, "Descr"));
          RepParam("pOrigem", "");
          RepParam("pValor", Texto(ds, "ValorTexto"));
        });
    return;
  }
  Linhas(
      ds, kTitPadrao, quadro, descricao, kLinhaPadrao, [&] { return Numero(ds, "Valor") == 0; },
      [&] {
        RepParam("pSequencia", Texto(ds, "Seq"));
        RepParam("pDescricao", Texto(ds, "Descr"));
        RepParam("pOrigem", "");
        RepParam("pValor", Moeda(ds, "Valor"));
      });
}

void TDiefDeclaration2009::ImprimirQuadro11(TnClientDataSet* ds, const String& descricao, const String& titCom,
                                            const String& titSem, const String& titImposto) {
  // The order matters: the same list feeds the zero test and, by index, the printed columns.
  // Moving a name would put its amount under another heading.
  static const char* const kValores[] = {"VlrContabil", "OperacaoImposto.BaseCalculo", "OperacaoImposto.ValorImposto",
                                         "OperacaoSemImposto.Isentas", "OperacaoSemImposto.Outras"};
  RepParam("pTitOperacoesCom", titCom);
  RepParam("pTitOperacoesSem", titSem);
  RepParam("pTitTipoImposto", titImposto);
  ImprimirTituloQuadro(kTitQuadro11, 11, descricao);
  Linhas(
      ds, kTitQuadro11, 11, descricao, kLinhaQuadro11,
      [&] {
        // A single amount other than zero keeps the CFOP line, so a line with only exempt
        // operations still prints.
        for (const char* c : kValores)
          if (Numero(ds, c) != 0) return false;
        return true;
      },
      [&] {
        RepParam("pCFOP", Texto(ds, "CodigoCFOP"));
        RepParam("pValorContabil", Moeda(ds, kValores[0]));
        RepParam("pBaseCalculo", Moeda(ds, kValores[1]));
        RepParam("pImpCredDeb", Moeda(ds, kValores[2]));
        RepParam("pNaoCreditado", Moeda(ds, kValores[3]));
        RepParam("pOutras", Moeda(ds, kValores[4]));
      });
}

// The first row of a line gives its description and the previous year's value, the next one the current year's.
void TDiefDeclaration2009::ImprimirQuadroDoisAnos(TnClientDataSet* ds, int quadro, const String& descricao,
                                                  const String& titDescricao, const String& titOrigem,
                                                  const String& titValor) {
  // Pairs the years in a table in memory, one row per Seq. The index on Seq serves FindKey and
  // also sets the printing order, whatever the order of the source rows.
  auto tabela = std::make_unique<TnClientDataSet>();
  tabela->FieldDefs().Add("Seq", ftString, 2);
  tabela->FieldDefs().Add("Descricao", ftString, 150);
  for (const char* nome : {"VlrAnt", "VlrAtu"}) {
    TFieldDef def(nome, ftBCD, 2, false);
    def.SetPrecision(18);
    tabela->FieldDefs().Add(def);
  }
  tabela->CreateDataSet();
  tabela->SetIndexFieldNames("Seq");
  // Rounds to the two decimals of the table's fields: 10.126 becomes 10.13, and halves go away
  // from zero.
  auto centavos = [](double v) { return std::round(v * 100) / 100; };
  for (ds->First(); !ds->Eof(); ds->Next()) {
    TField* seq = ds->FieldByName("Seq");
    // Without a sequence there is no key to pair the row by, so it is left out.
    if (seq->IsNull()) continue;
    // Cut to the width of the Seq field, so that the search uses the same key that was stored.
    const String chave = seq->AsString().substr(0, 2);
    const double valor = centavos(Numero(ds, "Valor"));
    // The position in the source decides the year: for values 100 and then 150 under "01", the
    // first creates the row with VlrAnt 100 and the second sets VlrAtu 150. A third would replace
    // the 150. With only one row VlrAtu stays null and prints as 0,00.
    if (tabela->FindKey({Variant(chave)})) {
      tabela->Edit();
      tabela->FieldByName("VlrAtu")->SetAsFloat(valor);
    } else {
      const String descr = Texto(ds, "Descr");
      // Keeps what follows the first dash, so "A-B-C" becomes "B-C"; a text without a dash is kept
      // whole.
      const size_t traco = descr.find('-');
      tabela->Append();
      tabela->FieldByName("Seq")->SetAsString(chave);
      tabela->FieldByName("Descricao")->SetAsString(traco == String::npos ? descr : descr.substr(traco + 1));
      tabela->FieldByName("VlrAnt")->SetAsFloat(valor);
    }
    tabela->Post();
  }
  TnClientDataSet* t = tabela.get();
  RepParam("pTitDescricao", titDescricao);
  RepParam("pTitOrigem", titOrigem);
  RepParam("pTitValor", titValor);
  ImprimirTituloQuadro(kTitPadrao, quadro, descricao);
  // A line is omitted only when both years are zero: stock that appeared or ran out during the
  // year still prints. The table must outlive this call, since the callbacks read it through t.
  Linhas(
      t, kTitPadrao, quadro, descricao, kLinhaPadrao,
      [&] { return Numero(t, "VlrAnt") == 0 && Numero(t, "VlrAtu") == 0; },
      [&] {
        RepParam("pSequencia", Texto(t, "Seq"));
        RepParam("pDescricao", Texto(t, "Descricao"));
        RepParam("pOrigem", Moeda(t, "VlrAnt"));
        RepParam("pValor", Moeda(t, "VlrAtu"));
      });
}

// Serves both the entries and the exits; the description alone tells the two titles apart.
void TDiefDeclaration2009::ImprimirAnexoI(TnClientDataSet* ds, const String& descricao) {
  ImprimirTituloQuadro(kTitAnexoI, 1, descricao);
  Linhas(
      ds, kTitAnexoI, 1, descricao, kLinhaAnexoI, [&] { return Numero(ds, "Valor") == 0; },
      [&] {
        RepParam("pCodigoMunic", Texto(ds, "CodigoMunic"));
        RepParam("pNomeMunic", Texto(ds, "NomeMunic"));
        RepParam("pValor", Moeda(ds, "Valor"));
      });
}

// The description is kept in a variable because Linhas needs it again for the title on a new page.
// A tax is omitted only when all three of its amounts are zero.
void TDiefDeclaration2009::ImprimirAnexoIII(TnClientDataSet* ds) {
  const String descricao = "Impostos Devidos no Mês";
  ImprimirTituloQuadro(kTitAnexoIII, 3, descricao);
  Linhas(
      ds, kTitAnexoIII, 3, descricao, kLinhaAnexoIII,
      [&] { return Numero(ds, "ValorICMS") == 0 && Numero(ds, "ValorResComp") == 0 && Numero(ds, "ValorTotal") == 0; },
      [&] {
        RepParam("pImposto", Texto(ds, "CodigoImposto"));
        RepParam("pDescricao", Texto(ds, "DescrImposto"));
        RepParam("pVlrICMS", Moeda(ds, "ValorICMS"));
        RepParam("pVlrRessarc", Moeda(ds, "ValorResComp"));
        RepParam("pVlrTotal", Moeda(ds, "ValorTotal"));
      });
}

void TDiefDeclaration2009::ImprimirAnexoV(TnClientDataSet* ds) {
  const String descricao = "Vendas com Cartão de Crédito";
  ImprimirTituloQuadro(kTitAnexoV, 5, descricao);
  Linhas(
      ds, kTitAnexoV, 5, descricao, kLinhaAnexoV,
      [&] { return Numero(ds, "TotalVenda") == 0 && Numero(ds, "TotalEstorno") == 0; },
      [&] {
        RepParam("pCPFCNPJ", Texto(ds, "InscrFederal"));
        RepParam("pRazaoSocial", Texto(ds, "RazaoSocial"));
        RepParam("pBandeira", Texto(ds, "Bandeira"));
        RepParam("pVlrFatur", Moeda(ds, "TotalVenda"));
        RepParam("pVlrEstorno", Moeda(ds, "TotalEstorno"));
      });
}

FISREP_REPORT_CLASS(TDiefDeclaration2009)
