// The SP statement: eleven blocks on the monthly run; a new page repeats the block's title and heading.
#include "reports/statements/IcmsStatementSP/IcmsStatementSP.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/FieldMapper.h"

namespace {

// Prints eleven data sets as eleven titled blocks, one after another. Each block method maps its
// data set to one of the structs below and hands ImprimirBloco a description: the title, the
// heading section, the sections to keep together, and where needed a sort order and a zero test.
// The row callback copies the current row's fields into named report parameters, then prints the
// section that suits the row. Those parameters are shared by all blocks, so a callback has to fill
// what its section shows before printing it.
struct TMapEntradas : nFieldMap {
  NFIELD(TipoRegistro);
  NFIELD(CodigoCFOP);
  NFIELD(ValorContabil);
  NFIELD(BaseCalculo);
  NFIELD(ValorImposto);
  NFIELD(ValorIsentas);
  NFIELD(ValorOutros);
  NFIELD(ValorSubstituicao);
  NFIELD(ValorOutrosImpostos);
};
// Inherits the nine entry fields, so ImprimirResumoCFOP works on either type; a field added for
// the entries is mapped for the exits too.
struct TMapSaidas : TMapEntradas {};
// One CFOP can come in several rows, one per state, such as 2.102 for MG and again for RJ.
struct TMapEntInter : nFieldMap {
  NFIELD(TipoRegistro);
  NFIELD(CodigoCFOP);
  NFIELD(SiglaEstado);
  NFIELD(ValorContabil);
  NFIELD(BaseCalculo);
  NFIELD(Imposto);
  NFIELD(Outras);
  NFIELD(PetroleoEnergia);
  NFIELD(OutrosProdutos);
};
// Contábil value and base come in two pairs, Contrib and NContrib, while the tax and the remaining
// amounts are not split.
struct TMapSaiInter : nFieldMap {
  NFIELD(TipoRegistro);
  NFIELD(CodigoCFOP);
  NFIELD(SiglaEstado);
  NFIELD(ValorContabilContrib);
  NFIELD(BaseCalculoContrib);
  NFIELD(ValorContabilNContrib);
  NFIELD(BaseCalculoNContrib);
  NFIELD(Imposto);
  NFIELD(Outras);
  NFIELD(Substituicao);
};
// The row kinds share this layout but use different parts of it: kind 1 prints only the CFOP, kind
// 3 the document's fields, kind 4 only Valor.
struct TMapZonaFranca : nFieldMap {
  NFIELD(TipoRegistro);
  NFIELD(CodigoCFOP);
  NFIELD(DataEmissao);
  NFIELD(NumeroNF);
  NFIELD(SiglaEstado);
  NFIELD(CodigoMunic);
  NFIELD(CodigoRAIS);
  NFIELD(NomeMunic);
  NFIELD(InscricaoFederal);
  NFIELD(Valor);
};
// ImprimirDIPAMB reads TipoRegistro, NomeMunic, Classificacao and Valor by these names. Both this
// struct and TMapDIPAMB2 must keep them, or the template no longer compiles.
struct TMapDIPAMB1 : nFieldMap {
  NFIELD(TipoRegistro);
  NFIELD(CodigoOperacao);
  NFIELD(CODIGOESTAD);
  NFIELD(CodigoMunic);
  NFIELD(NomeMunic);
  NFIELD(Classificacao);
  NFIELD(Valor);
};
struct TMapDIPAMB2 : nFieldMap {
  NFIELD(TipoRegistro);
  NFIELD(CodigoOperacao);
  NFIELD(CodigoMunic);
  NFIELD(NomeMunic);
  NFIELD(Classificacao);
  NFIELD(Valor);
  NFIELD(CODIGOESTAD);
};
// Has no TipoRegistro, unlike the other two DIPAM-B maps, which is why this block has its own
// method and a single row section.
struct TMapDIPAMB3 : nFieldMap {
  NFIELD(CodigoOperacao);
  NFIELD(Classificacao);
  NFIELD(Valor);
};
// The classification is called Classif here, not Classificacao, and ImprimirApuracao relies on
// that name.
struct TMapProp : nFieldMap {
  NFIELD(TipoRegistro);
  NFIELD(CodigoOperacao);
  NFIELD(Classif);
  NFIELD(Descricao);
  NFIELD(Valor);
};
struct TMapSubstTribut : TMapProp {};
struct TMapExportacao : nFieldMap {
  NFIELD(NumeroRegistro);
};

// "pQuebra" is read but ends no page here; a new page repeats the title (section 10) before the heading.
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSSP",
                                     .QuebraPorEstabelecimento = false,
                                     .TituloRepetido = 10,
                                     .Cursores = statements::Liberacao::Liberar};

}  // namespace

// Pairs the address of each data set pointer with its component name in the provider. The base
// constructor runs before the nullptr initializers of these members, so a pointer stored that
// early would be wiped again; the addresses can only be filled after construction. A new data set
// needs its member, its pair here and its struct.
TIcmsStatementSP::TIcmsStatementSP(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsEntrada, "cdsEntrada"},
                         {&cdsSaida, "cdsSaida"},
                         {&cdsEntInter, "cdsEntInter"},
                         {&cdsSaiInter, "cdsSaiInter"},
                         {&cdsZonaFranca, "cdsZonaFranca"},
                         {&cdsDIPAMB1, "cdsDIPAMB1"},
                         {&cdsDIPAMB2, "cdsDIPAMB2"},
                         {&cdsDIPAMB3, "cdsDIPAMB3"},
                         {&cdsProp, "cdsProp"},
                         {&cdsSubstTribut, "cdsSubstTribut"},
                         {&cdsExportacao, "cdsExportacao"}}) {}

// The order of the calls is the order of the blocks on paper. Every call is made each time; a
// block without rows prints neither title nor heading, so no check is needed here.
void TIcmsStatementSP::ImprimirDemonstracao() {
  ImprimirEntradas();
  ImprimirSaidas();
  ImprimirEntradasInterestaduais();
  ImprimirSaidasInterestaduais();
  ImprimirZonaFranca();
  ImprimirDIPAMB1();
  ImprimirDIPAMB2();
  ImprimirDIPAMB3();
  ImprimirOperacoesProprias();
  ImprimirSubstTribut();
  ImprimirExportacao();
}

// The text has to be set before section 10 prints, because the section shows the parameter's value
// at that moment.
void TIcmsStatementSP::ImprimirTitulo(const String& texto) {
  Saida("pDescricaoCabecalho", texto);
  RepPrintSection(10);
}

// Entries and exits by CFOP: lines 12, total 13. Every printed amount is tested, the base too: a row that only
// has a base is not left out.
template <class TMap>
void TIcmsStatementSP::ImprimirResumoCFOP(TnClientDataSet* ds, const String& titulo, const char* ordem) {
  // Mapped once, before any row is visited. The callbacks get no row argument, so they read
  // whatever row the data set stands on through m. With no data set m is null, and the callbacks
  // use it unchecked, so they may only run when there is a cursor.
  TMap* m = ds ? ds->MapearClasse<TMap>() : nullptr;
  // ManterJunto asks for room for the title, the heading and one line before the block starts.
  // With 9 body lines to a page and 7 used, the 2 left cannot hold these 3, so the block opens on
  // the next page. The title lambda holds titulo by reference and must not outlive this call.
  ImprimirBloco({.Cursor = ds,
                 .ManterJunto = {{10, 1}, {11, 1}, {12, 1}},
                 .Titulo = [&] { ImprimirTitulo(titulo); },
                 .Cabecalho = 11,
                 .Ordem = ordem,
                 .Zerado =
                     [m] {
                       // Keep this list equal to the amounts printed below: one left out here
                       // could make a row vanish although it has something to show. The row kind
                       // plays no part, so a total whose amounts are all 0 is tested like any
                       // line.
                       return Zerados({m->ValorContabil, m->BaseCalculo, m->ValorImposto, m->ValorIsentas,
                                       m->ValorOutros, m->ValorSubstituicao, m->ValorOutrosImpostos});
                     },
                 .Linha =
                     [this, m] {
                       // On a total row this field carries the caption, such as "Total", so lines
                       // and totals fill the same parameters.
                       Saida("pCFOP", m->CodigoCFOP->AsString());
                       Valor("pValorContabil", m->ValorContabil);
                       Valor("pBaseCalculo", m->BaseCalculo);
                       Valor("pValorImposto", m->ValorImposto);
                       Valor("pIsentas", m->ValorIsentas);
                       Valor("pOutros", m->ValorOutros);
                       Valor("pSubstituicao", m->ValorSubstituicao);
                       Valor("pOutrosImpostos", m->ValorOutrosImpostos);
                       // The kind is looked at only after the parameters are filled, as both
                       // sections use them. A row of a kind other than 3 or 4 prints nothing.
                       const int tipo = m->TipoRegistro->AsInteger();
                       if (tipo == 3) RepPrintSection(12);
                       if (tipo == 4) RepPrintSection(13);
                     }});
}

void TIcmsStatementSP::ImprimirEntradas() {
  // No sort order: rows print as the provider delivers them. Given Total, 6.102, 5.102, the total
  // comes out first.
  ImprimirResumoCFOP<TMapEntradas>(cdsEntrada, "RESUMO POR CFOPs - ENTRADAS", nullptr);
}

void TIcmsStatementSP::ImprimirSaidas() {
  // Sorting by kind first puts the lines (3) ahead of the total (4): Total, 6.102, 5.102 prints as
  // 5.102, 6.102, Total.
  ImprimirResumoCFOP<TMapSaidas>(cdsSaida, "RESUMO POR CFOPs - SAÍDAS", "TipoRegistro;CodigoCFOP");
}

// The interstate blocks test their printed bases as well, for the same reason.
void TIcmsStatementSP::ImprimirEntradasInterestaduais() {
  TMapEntInter* m = cdsEntInter ? cdsEntInter->MapearClasse<TMapEntInter>() : nullptr;
  // The sort key does not include the state, so rows of one CFOP for MG and RJ tie on it.
  ImprimirBloco({.Cursor = cdsEntInter,
                 .ManterJunto = {{10, 1}, {14, 1}, {15, 1}},
                 .Titulo = [this] { ImprimirTitulo("ENTRADAS INTERESTADUAIS"); },
                 .Cabecalho = 14,
                 .Ordem = "TipoRegistro;CodigoCFOP",
                 .Zerado =
                     [m] {
                       // These are the six amounts the row prints. A 2.102 row for RJ with only a
                       // base of 40 stays under omission, while one for MG with nothing but zeros
                       // goes.
                       return Zerados({m->ValorContabil, m->BaseCalculo, m->Imposto, m->Outras, m->PetroleoEnergia,
                                       m->OutrosProdutos});
                     },
                 .Linha =
                     [this, m] {
                       Saida("pCFOP", m->CodigoCFOP->AsString());
                       Saida("pUF", m->SiglaEstado->AsString());
                       Valor("pValorContabil", m->ValorContabil);
                       Valor("pBaseCalculo", m->BaseCalculo);
                       Valor("pValorImposto", m->Imposto);
                       Valor("pOutros", m->Outras);
                       Valor("pPetroleoEnergia", m->PetroleoEnergia);
                       // OutrosProdutos goes out through pOutrosImpostos, a parameter the CFOP
                       // blocks fill from ValorOutrosImpostos; renaming it affects both.
                       Valor("pOutrosImpostos", m->OutrosProdutos);
                       const int tipo = m->TipoRegistro->AsInteger();
                       if (tipo == 3) RepPrintSection(15);
                       if (tipo == 4) RepPrintSection(16);
                     }});
}

void TIcmsStatementSP::ImprimirSaidasInterestaduais() {
  TMapSaiInter* m = cdsSaiInter ? cdsSaiInter->MapearClasse<TMapSaiInter>() : nullptr;
  ImprimirBloco({.Cursor = cdsSaiInter,
                 .ManterJunto = {{10, 1}, {17, 1}, {18, 1}},
                 .Titulo = [this] { ImprimirTitulo("SAÍDAS INTERESTADUAIS"); },
                 .Cabecalho = 17,
                 .Ordem = "TipoRegistro;CodigoCFOP",
                 .Zerado =
                     [m] {
                       // Both pairs are tested, so a 6.108 row whose only amount is a
                       // non-contributor base of 15 is kept.
                       return Zerados({m->ValorContabilContrib, m->BaseCalculoContrib, m->ValorContabilNContrib,
                                       m->BaseCalculoNContrib, m->Imposto, m->Outras, m->Substituicao});
                     },
                 .Linha =
                     [this, m] {
                       Saida("pCFOP", m->CodigoCFOP->AsString());
                       Saida("pUF", m->SiglaEstado->AsString());
                       // The plain parameters take the contributor pair and the NC ones the
                       // non-contributor pair. A 6.102 sale of 200 to a contributor prints 200,00
                       // and 0,00; a 6.108 sale of 150 to a non-contributor prints 0,00 and
                       // 150,00.
                       Valor("pValorContabil", m->ValorContabilContrib);
                       Valor("pBaseCalculo", m->BaseCalculoContrib);
                       Valor("pValorContabilNC", m->ValorContabilNContrib);
                       Valor("pBaseCalculoNC", m->BaseCalculoNContrib);
                       Valor("pValorImposto", m->Imposto);
                       Valor("pOutros", m->Outras);
                       Valor("pSubstituicao", m->Substituicao);
                       const int tipo = m->TipoRegistro->AsInteger();
                       if (tipo == 3) RepPrintSection(18);
                       if (tipo == 4) RepPrintSection(19);
                     }});
}

void TIcmsStatementSP::ImprimirZonaFranca() {
  TMapZonaFranca* m = cdsZonaFranca ? cdsZonaFranca->MapearClasse<TMapZonaFranca>() : nullptr;
  // No order is given, so the provider must deliver each CFOP row ahead of its documents and the
  // total last; sorting by kind would pull the CFOP rows away from their documents.
  ImprimirBloco({.Cursor = cdsZonaFranca,
                 .ManterJunto = {{10, 1}, {20, 1}, {22, 1}},
                 .Titulo = [this] { ImprimirTitulo("SAÍDAS PARA ZFM/ALC"); },
                 .Cabecalho = 20,
                 .Zerado = [m] { return Zerados({m->Valor}); },
                 .Linha =
                     [this, m] {
                       // Each kind fills only the parameters of its own section: 1 opens a CFOP, 3
                       // is one document, 4 the total. Other kinds fall through without printing.
                       switch (m->TipoRegistro->AsInteger()) {
                         case 1:
                           Saida("pCFOP", m->CodigoCFOP->AsString());
                           RepPrintSection(21);
                           break;
                         case 3:
                           Saida("pDataEmissao", m->DataEmissao->AsString());
                           Saida("pNumeroNF", m->NumeroNF->AsString());
                           Saida("pNomeMunicipio", m->NomeMunic->AsString());
                           // The parameter name is spelled exactly this way where the tests read
                           // it back, so changing it here alone would break the match.
                           Saida("pIncricaoFederal", m->InscricaoFederal->AsString());
                           Valor("pValorContabil", m->Valor);
                           RepPrintSection(22);
                           break;
                         case 4:
                           Valor("pValorContabil", m->Valor);
                           RepPrintSection(23);
                           break;
                       }
                     }});
}

template <class TMap>
void TIcmsStatementSP::ImprimirDIPAMB(TnClientDataSet* ds, const String& titulo) {
  TMap* m = ds ? ds->MapearClasse<TMap>() : nullptr;
  // Codes 1 and 2 share these sections and differ only in data set, map and title. Rows keep the
  // provider's order.
  ImprimirBloco({.Cursor = ds,
                 .ManterJunto = {{10, 1}, {27, 1}, {28, 1}},
                 .Titulo = [&] { ImprimirTitulo(titulo); },
                 .Cabecalho = 27,
                 .Zerado = [m] { return Zerados({m->Valor}); },
                 .Linha =
                     [this, m] {
                       Saida("pNomeMunicipio", m->NomeMunic->AsString());
                       Saida("pClassificacao", m->Classificacao->AsString());
                       Valor("pValorContabil", m->Valor);
                       // Municipality and classification are set for totals too, but the kind
                       // decides the section: 3 is a line in 28, 4 the total in 29.
                       const int tipo = m->TipoRegistro->AsInteger();
                       if (tipo == 3) RepPrintSection(28);
                       if (tipo == 4) RepPrintSection(29);
                     }});
}

void TIcmsStatementSP::ImprimirDIPAMB1() { ImprimirDIPAMB<TMapDIPAMB1>(cdsDIPAMB1, "DIPAM-B - CÓDIGO 1"); }

void TIcmsStatementSP::ImprimirDIPAMB2() { ImprimirDIPAMB<TMapDIPAMB2>(cdsDIPAMB2, "DIPAM-B - CÓDIGO 2"); }

void TIcmsStatementSP::ImprimirDIPAMB3() {
  TMapDIPAMB3* m = cdsDIPAMB3 ? cdsDIPAMB3->MapearClasse<TMapDIPAMB3>() : nullptr;
  // Uses its own heading and line sections, 30 and 31, as these rows have no municipality.
  ImprimirBloco({.Cursor = cdsDIPAMB3,
                 .ManterJunto = {{10, 1}, {30, 1}, {31, 1}},
                 .Titulo = [this] { ImprimirTitulo("DIPAM-B - CÓDIGO 3"); },
                 .Cabecalho = 30,
                 .Zerado = [m] { return Zerados({m->Valor}); },
                 .Linha =
                     [this, m] {
                       Saida("pClassificacao", m->Classificacao->AsString());
                       Valor("pValorContabil", m->Valor);
                       // There is no kind to choose by, so every row that passes the zero test
                       // prints in the same section, and no total follows.
                       RepPrintSection(31);
                     }});
}

// Headings (1) print their description; lines (2) and detail lines (3) their classification, text and amount.
template <class TMap>
void TIcmsStatementSP::ImprimirApuracao(TnClientDataSet* ds, const String& titulo) {
  TMap* m = ds ? ds->MapearClasse<TMap>() : nullptr;
  // The zero test covers heading rows as well, though their amount is never printed: under
  // omission the heading "DÉBITO DO IMPOSTO" with a Valor of 0 disappears while its lines of 54
  // and 30 stay.
  ImprimirBloco({.Cursor = ds,
                 .ManterJunto = {{10, 1}, {24, 1}, {26, 1}},
                 .Titulo = [&] { ImprimirTitulo(titulo); },
                 .Cabecalho = 24,
                 .Zerado = [m] { return Zerados({m->Valor}); },
                 .Linha =
                     [this, m] {
                       // Kinds 2 and 3 look alike on paper: "052|Outros débitos|30,00" may be
                       // followed by its detail "052|Diferença apurada em revisão|30,00". The
                       // amount repeats the one above and is not a further 30. Other kinds print
                       // nothing.
                       const int tipo = m->TipoRegistro->AsInteger();
                       if (tipo == 1) {
                         Saida("pDescricaoOperacao", m->Descricao->AsString());
                         RepPrintSection(25);
                       } else if (tipo == 2 || tipo == 3) {
                         Saida("pClassificacao", m->Classif->AsString());
                         Saida("pDescricaoOperacao", m->Descricao->AsString());
                         Valor("pValorContabil", m->Valor);
                         RepPrintSection(26);
                       }
                     }});
}

void TIcmsStatementSP::ImprimirOperacoesProprias() { ImprimirApuracao<TMapProp>(cdsProp, "OPERAÇÕES PRÓPRIAS"); }

void TIcmsStatementSP::ImprimirSubstTribut() {
  ImprimirApuracao<TMapSubstTribut>(cdsSubstTribut, "SUBSTITUIÇÃO TRIBUTÁRIA");
}

void TIcmsStatementSP::ImprimirExportacao() {
  TMapExportacao* m = cdsExportacao ? cdsExportacao->MapearClasse<TMapExportacao>() : nullptr;
  // No zero test is given: a row holds only a registration number, with no amount to judge it by.
  ImprimirBloco({.Cursor = cdsExportacao,
                 .ManterJunto = {{10, 1}, {32, 1}, {33, 1}},
                 .Titulo = [this] { ImprimirTitulo("REGISTRO DE EXPORTAÇÃO"); },
                 .Cabecalho = 32,
                 .Linha =
                     [this, m] {
                       Saida("pNumeroRegistro", m->NumeroRegistro->AsString());
                       RepPrintSection(33);
                     }});
}

FISREP_REPORT_CLASS(TIcmsStatementSP)
