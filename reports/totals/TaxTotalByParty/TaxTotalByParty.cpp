// The totals by party: key "5" of the totals module with the documents' parties, their captions with the
// registrations (a producer's own), the registrations on a line of their own in totals only, and grouping 3, the
// parties of a movement in the order of their federal registrations, those of one registration under one line.
#include "reports/totals/TaxTotalByParty/TaxTotalByParty.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/util/Xorbfuncoes_u.h"

TTaxTotalByParty::TTaxTotalByParty(TnrwReport* rep) : TotaisPorChave(rep) {}

TTaxTotalByParty::~TTaxTotalByParty() = default;

// Only a change of pModelo matters here. The additional-information option is enabled when the
// model reads as 2; a missing control, blank text or non-numeric text counts as another model and
// disables it.
void TTaxTotalByParty::DoParamChange(TObject*, TnpqParamItem* item) {
  if (!item || !SameText(item->Name(), "pModelo")) return;
  TnpqPowerParam* params = Rep()->GetParams();
  const TnpqParamItem* modelo = params->EdFindFieldControl("pModelo");
  params->EdEnabledField("pListarInfAdicional", modelo && StrToIntDef(Trim(modelo->GetAsString()), 0) == 2);
}

void TTaxTotalByParty::ParametrosChave(TnpqPowerParam* p) {
  p->Param("pCodigoPessoa")->SetAsString(RepParam("pCodigoPessoa"));
  p->Param("pListarAgropecuario")->SetAsInteger(StrToIntDef(Trim(RepParam("pListarAgropecuario")), 0));
  p->Param("pListarDadosPessoa")->SetAsInteger(1);
  p->Param("pCampoAdicional")->SetAsString("3");
}

// The flag is on only for exactly 1; blank or non-numeric text falls back to 0. TituloMovimento
// reads it to choose the producer captions.
void TTaxTotalByParty::LerParametrosChave() {
  FListarAgropecuario = StrToIntDef(Trim(RepParam("pListarAgropecuario")), 0) == 1;
}

void TTaxTotalByParty::CursoresChave(TnDMPowerParam& dm) {
  cdsPessoa = Nutildb::CDS(dm.FindComponent("cdsPessoa"));
  cdsPessoa->SetIndexFieldNames("CODIGOPESSOA");
  // Grouping 3 walks cdsPessoa by registration while the captions look parties up by code.
  FPessoaPorCodigo.reset(Nutildb::CloneCDS(cdsPessoa, true));
  FPessoaPorCodigo->SetIndexFieldNames("CODIGOPESSOA");
}

// Looks the party up in the clone, so the cursor and order of cdsPessoa stay put while
// PorInscricao walks it. A non-numeric code is searched as 0, and an unknown party, or a call
// before CursoresChave, gives an empty text.
String TTaxTotalByParty::DescrPessoa(const String& codigo, bool somenteNome) const {
  TnClientDataSet* p = FPessoaPorCodigo.get();
  if (!p || !p->FindKey({StrToIntDef(codigo, 0)})) return "";
  const String nome = p->FieldByName("NOMEPESSOA")->AsString();
  if (somenteNome) return nome;
  const bool produtor = p->FieldByName("PRODUTRURAL")->AsString() == "1";
  // The formatter takes the registration type counted one lower than TIPOINSCR stores it: a stored
  // 2 is passed as 1.
  return nome + " - Inscr. Federal: " +
         Xorbfuncoes_u::FormatarInscrFederal(p->FieldByName("TIPOINSCR")->AsInteger() - 1,
                                             p->FieldByName("INSCRFEDERAL")->AsString(), false) +
         " - " +
         (produtor
              ? "Inscr. Produtor: " + Xorbfuncoes_u::FormatarInscricaoEstadual(p->FieldByName("INSCRPROD")->AsString())
              : "Inscr. Estadual: " +
                    Xorbfuncoes_u::FormatarInscricaoEstadual(p->FieldByName("INSCRESTAD")->AsString()));
}

// ORIGEM leads in both forms, so entries and exits never mix. Grouping 2 puts the establishment
// above the party: with order 5 it gives ORIGEM;CODIGOESTAB;NOMEPESSOA, where the other groupings
// give ORIGEM;NOMEPESSOA;CODIGOESTAB. PorInscricao replaces this index while it runs.
String TTaxTotalByParty::MontarIndiceTotal() const {
  const bool nome = Ordenar() == 5;
  if (Quebra() == 2) return String("ORIGEM;CODIGOESTAB;") + (nome ? "NOMEPESSOA" : "CODIGOPESSOA");
  return String("ORIGEM;") + (nome ? "NOMEPESSOA" : "CODIGOPESSOA") + ";CODIGOESTAB";
}

// Order 5, the party name, is settled in MontarIndiceTotal, so here it falls to the default and
// the documents go by number.
String TTaxTotalByParty::MontarIndiceImposto() const {
  switch (Ordenar()) {
    case 1:
      return "DATALCTOFIS";
    case 2:
      return "CHAVELCTOFIS";
    case 3:
      return "ALIQIMPOSTO";
    default:
      return "NUMERONF";
  }
}

void TTaxTotalByParty::ConfigurarLabelsChave() {
  for (const char* nome : {"etiEspecieNF", "etiCodigoCFOP", "etiAliqImposto"})
    Rep()->LabelByName(nome)->SetVisible(Modelo() == 1);
  Rep()->LabelByName("etiPessoa")->SetVisible(false);
}

// Sets FDescPessoa, the prefix LegendasChave and BlocoPorInscricao build their captions from, so
// it has to run before them in each movement.
void TTaxTotalByParty::TituloMovimento() {
  const bool entrada = FTipo == "A";
  const bool colunaPessoa = Modelo() == 2 && Quebra() == 2;
  auto legendas = [&](const char* prefixo, const char* coluna, const char* nrLcto) {
    FDescPessoa = prefixo;
    Rep()->SetObjCaption("etiPessoa", coluna);
    if (colunaPessoa) Rep()->SetObjCaption("etiNrLcto", nrLcto);
  };
  RepParam("RTipo", entrada ? " - Entrada" : " - Saída");
  // The order of the tests decides: the producer option wins over everything, then the neutral
  // caption serves movements that share pages, and only separate movements or the closing stage
  // name suppliers or customers.
  if (FListarAgropecuario)
    legendas("Produtor: ", "Produtor", "Produtor");
  else if (!QuebraPorMovimento() && !Terminou())
    legendas("Pessoa: ", "Pessoa", "Pessoa");
  else if (entrada)
    legendas("Fornecedor: ", "Fornec", "Fornecedor");
  else
    legendas("Cliente: ", "Cliente", "Cliente");
  // When movements share pages the heading cannot carry one movement, so RTipo is cleared again
  // and a line in the body names it instead.
  if (QuebraPorMovimento() || Terminou()) return;
  RepParam("RTipo", "");
  ImprimirLinhaQuebra(0, entrada ? "- Entradas" : "- Saídas");
  ImprimirQuebraVazia();
}

// As a group, the heading carries the registrations but the total only the name: "Total Cliente:
// 20  ALFA COMERCIO LTDA". As a line under a group, the registrations appear only in model 2 with
// the additional information.
void TTaxTotalByParty::LegendasChave(bool grupo) {
  const String codigo = Total()->FieldByName("CODIGOPESSOA")->AsString();
  if (grupo) {
    FDescrQuebraTotal = FDescPessoa + codigo + "  " + DescrPessoa(codigo, true);
    FDescrQuebra = FDescPessoa + codigo + "  " + DescrPessoa(codigo, false);
    FDescrTotal = "Total " + FDescrQuebraTotal;
    return;
  }
  const String texto = DescrPessoa(codigo, !(ListarInfAdicional() && Modelo() == 2));
  FDescrSubQuebra = ListarInfAdicional() ? FDescPessoa + codigo + "  " + texto : codigo + "  " + texto;
  FDescrSubTotal = texto;
}

// In grouping 3 cdsPessoa already stands on the party PorInscricao is visiting, so its fields are
// read without a lookup and the establishment is ignored.
void TTaxTotalByParty::LegendasSubQuebra(const String& codigoEstab) {
  if (Quebra() == 3 && Modelo() == 2)
    FDescrSubQuebra =
        cdsPessoa->FieldByName("INSCRFEDERAL")->AsString() + " - " + cdsPessoa->FieldByName("NOMEPESSOA")->AsString();
  else
    TotaisPorChave::LegendasSubQuebra(codigoEstab);
}

// The caption goes out on a line of its own and is then emptied, otherwise the total line that
// follows would repeat it.
void TTaxTotalByParty::AntesLinhaTotal() {
  if (!ListarInfAdicional()) return;
  ImprimirSubQuebra();
  FDescrSubQuebra = "";
}

void TTaxTotalByParty::ImprimirModelo1() {
  if (Quebra() == 3)
    ImprimirPorInscricao();
  else
    TotaisPorChave::ImprimirModelo1();
}

void TTaxTotalByParty::ImprimirModelo2() {
  if (Quebra() == 3)
    ImprimirPorInscricaoTotais();
  else
    TotaisPorChave::ImprimirModelo2();
}

void TTaxTotalByParty::ImprimirPorInscricao() {
  FTemMovimentoEnt = false;
  for (const char* origem : {"A", "B"}) BlocoPorInscricao(origem);
}

void TTaxTotalByParty::ImprimirPorInscricaoTotais() {
  FTemMovimentoEnt = false;
  for (const char* origem : {"A", "B"}) BlocoPorInscricaoTotais(origem);
}

// Calls porPessoa once for each party of cdsPessoa, with Total narrowed to that party's rows in
// the movement. The range may be empty, so callbacks must cope with no rows.
template <class F>
void TTaxTotalByParty::PorInscricao(const String& origem, F&& porPessoa) {
  TnClientDataSet* total = Total();
  const String indice = total->GetIndexFieldNames();
  // Its destructor puts back the ranges and both indexes on every way out, including the early
  // return for an empty movement and an exception.
  struct Restaurar {
    TnClientDataSet* total;
    TnClientDataSet* pessoa;
    String indice;
    ~Restaurar() {
      total->CancelRange();
      total->SetIndexFieldNames(indice);
      pessoa->SetIndexFieldNames("CODIGOPESSOA");
    }
  } restaurar{total, cdsPessoa, indice};
  // SetRange works on the leading index fields, so the movement and party ranges below need
  // exactly this order.
  total->SetIndexFieldNames("ORIGEM;CODIGOPESSOA");
  total->SetRange({origem}, {origem});
  if (total->IsEmpty()) return;
  // With the movements on pages of their own the exits start a page, unless no entries printed before them.
  if (FTemMovimentoEnt && QuebraPorMovimento() && origem == "B") RepEndOfPage(true);
  FTemMovimentoEnt = true;
  CarregarIndices();
  total->First();
  ImprimirCabecalhoMovimento();
  FControleValor = false;
  // No registration equals this one: the first party of the block, with a registration or without, opens a group.
  AOldQuebraCPFCNPJ = String(1, '\x01');
  // Brings parties of one registration together, so comparing with the previous one is enough to
  // detect a new group.
  cdsPessoa->SetIndexFieldNames("TIPOINSCR;INSCRFEDERAL");
  for (cdsPessoa->First(); !cdsPessoa->Eof(); cdsPessoa->Next()) {
    const String inscricao = cdsPessoa->FieldByName("INSCRFEDERAL")->AsString();
    const Variant codigo = cdsPessoa->FieldByName("CODIGOPESSOA")->AsInteger();
    total->CancelRange();
    total->SetRange({origem, codigo}, {origem, codigo});
    porPessoa(inscricao != AOldQuebraCPFCNPJ);
    AOldQuebraCPFCNPJ = inscricao;
  }
}

void TTaxTotalByParty::BlocoPorInscricao(const String& origem) {
  if (DocFiscal()->IsEmpty()) return;
  bool algum = false;
  // If parties 20 and 21 share a registration and 20 has no rows, FControleValor stays true
  // through 20 and the heading prints before the first row of 21.
  PorInscricao(origem, [&](bool novaInscricao) {
    if (novaInscricao) {
      FDescrQuebraTotal = FDescPessoa + cdsPessoa->FieldByName("INSCRFEDERAL")->AsString() + "  " +
                          cdsPessoa->FieldByName("NOMEPESSOA")->AsString();
      FDescrQuebra = FDescrQuebraTotal;
      FDescrTotal = "Total " + FDescrQuebraTotal;
      FDescrSubTotal = FDescrTotal;
      // The line prints only if the party has rows.
      FControleValor = true;
    }
    bool linhas = false;
    for (Total()->First(); !Total()->Eof(); Total()->Next()) {
      if (FControleValor) {
        ImprimirLinhaQuebra(0, FDescrQuebra);
        FControleValor = false;
      }
      ImprimirDocumentos();
      linhas = true;
    }
    // The total is printed and zeroed per party with rows, so the next party starts from nothing.
    if (linhas) {
      ImprimirTotal(nullptr, FTotalQuebra, FDescrTotal, 0);
      IniciarTotal(FTotalQuebra);
      ImprimirQuebraVazia();
    }
    algum = true;
  });
  if (!algum) return;
  ImprimirTotalPeriodo();
  ImprimirQuebraVazia();
}

void TTaxTotalByParty::BlocoPorInscricaoTotais(const String& origem) {
  bool algum = false;
  PorInscricao(origem, [&](bool) {
    for (Total()->First(); !Total()->Eof(); Total()->Next()) {
      ImprimirQuebra();
      if (ListarInfAdicional()) {
        ImprimirSubQuebra();
        FDescrSubQuebra = "";
      }
      ImprimirTotal(Total(), FTotalNulo, FDescrSubQuebra, 1);
      SomarTotal(FTotalQuebra, Total());
      SomarTotal(FTotalPeriodo, Total());
    }
    algum = true;
  });
  // An empty movement never reaches the callback, so it gets no period total.
  if (!algum) return;
  ImprimirTotal(nullptr, FTotalPeriodo,
                "Total das " + String(origem == "B" ? "Saídas" : "Entradas") + " do Período de " + Periodo(), 0);
  ImprimirQuebraVazia();
}

FISREP_REPORT_CLASS(TTaxTotalByParty)
