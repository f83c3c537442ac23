// The RJ statement on the monthly run: its own header and page ends, the eight groups, the internal CFOP tables with
// their bold totals, the free-zone list of the documents only.
#include "reports/statements/IcmsStatementRJ/IcmsStatementRJ.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/rtl/DateUtils.h"

namespace {

// The header block prints no title section; "pDataFinal" is written through the record.
const statements::Variacao kVariacao{.Provedor = "TnFisDPGerarICMSRJ",
                                     .QuebraPorEstabelecimento = false,
                                     .RepeteCabecalho = false,
                                     .Cursores = statements::Liberacao::Provedor,
                                     .DataFinal = false,
                                     .InscricaoEstadual = false};

// The group title is two sections, 9 and then 15. Section 10 serves both as sub-title and, with an
// empty text, as blank line.
constexpr int kGrupo = 9, kGrupoFim = 15, kTitulo = 10;
const char* const kInternas = "OPERAÇÕES INTERNAS";
const char* const kST = "SUBSTITUIÇÃO TRIBUTÁRIA INTERNAS";

// A cursor that is still null counts as one without rows, so the blocks can be called for any of
// the 27 members without a check of their own.
bool Vazio(TnClientDataSet* ds) { return !ds || ds->IsEmpty(); }

String Texto(TnClientDataSet* ds, const char* campo) { return ds->FieldByName(campo)->AsString(); }

// A null amount prints as zero, not as an empty cell.
String Quantia(TnClientDataSet* ds, const char* campo) {
  TField* f = ds->FieldByName(campo);
  return FormatFloat("#,##0.00", f->IsNull() ? 0.0 : f->AsFloat());
}

String Serie(TnClientDataSet* ds, const char* serie, const char* subserie) {
  return Texto(ds, serie) + "/" + Texto(ds, subserie);
}

}  // namespace

// Each member's address is paired with its cursor name, so the base can set the pointers. The base
// constructor runs before the members' own "= nullptr" initialisers: a pointer stored through
// these addresses during that constructor would be wiped, so they can only be filled later.
TIcmsStatementRJ::TIcmsStatementRJ(TnrwReport* rep)
    : TMonthlyStatement(rep, kVariacao,
                        {{&cdsZonaFranca, "cdsZonaFranca"},
                         {&cdsCompensacaoProprio, "cdsCompensacaoProprio"},
                         {&cdsOperacoesProprias, "cdsOperacoesProprias"},
                         {&cdsICMRecolher, "cdsICMRecolher"},
                         {&cdsOperInternaEntrada, "cdsOperInternaEntrada"},
                         {&cdsOperInternaSaida, "cdsOperInternaSaida"},
                         {&cdsSTEntrada, "cdsSTEntrada"},
                         {&cdsSTSaida, "cdsSTSaida"},
                         {&cdsOperInternaOutrosCreditos, "cdsOperInternaOutrosCreditos"},
                         {&cdsOperInternaOutrosDebitos, "cdsOperInternaOutrosDebitos"},
                         {&cdsOperInternaEstornoCreditos, "cdsOperInternaEstornoCreditos"},
                         {&cdsOperInternaEstornoDebitos, "cdsOperInternaEstornoDebitos"},
                         {&cdsOperInternaDeducoes, "cdsOperInternaDeducoes"},
                         {&cdsOperInternaPrazosEspeciais, "cdsOperInternaPrazosEspeciais"},
                         {&cdsSTOutrosCreditos, "cdsSTOutrosCreditos"},
                         {&cdsSTOutrosDebitos, "cdsSTOutrosDebitos"},
                         {&cdsSTEstornoCreditos, "cdsSTEstornoCreditos"},
                         {&cdsSTEstornoDebitos, "cdsSTEstornoDebitos"},
                         {&cdsSTDeducao, "cdsSTDeducao"},
                         {&cdsSTPrazosEspeciais, "cdsSTPrazosEspeciais"},
                         {&cdsOutrosICMSDevidos, "cdsOutrosICMSDevidos"},
                         {&cdsOperInterEstaduaisEntrada, "cdsOperInterEstaduaisEntrada"},
                         {&cdsOperInterEstaduaisSaida, "cdsOperInterEstaduaisSaida"},
                         {&cdsOperacoesST, "cdsOperacoesST"},
                         {&cdsCompensacaoEstab, "cdsCompensacaoEstab"},
                         {&cdsCreditosRecebidos, "cdsCreditosRecebidos"},
                         {&cdsApuracaoSaldos, "cdsApuracaoSaldos"}}) {}

// FParams has to be bound before anything else here prints, because the title and value helpers
// dereference it without a check.
void TIcmsStatementRJ::Preparar() {
  FParams = statements::Vincular<icmsstatementrj::TnReportParams>(Rep());
  FParams->pTitulo->SetAsString("");
}

std::unique_ptr<TnCabecalhoRelatorio> TIcmsStatementRJ::CriarCabecalho(bool /*individual*/) {
  return std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}), -1, 1, 1,
                                                Trim(RepParam("pCodigoEstab")), "", FQuebra == 1);
}

// Another company or another establishment starts a page: establishment 1 of a second company does not print
// under the first company's header.
bool TIcmsStatementRJ::QuebraAntesDe(int empresa, int estab) const {
  return empresa != FCodigoEmpresa || estab != FCodigoEstab;
}

// The title travels through the pTitulo parameter, so it has to be set before the section prints.
void TIcmsStatementRJ::ImprimirTitulo(const String& texto) {
  FParams->pTitulo->SetAsString(texto);
  RepPrintSection(kTitulo);
}

// A blank line is the title section with an empty text. It is dropped when the page has no room
// for it, so it never starts a page by itself. pTitulo stays empty afterwards, so a title that
// follows must be set after this call.
void TIcmsStatementRJ::ImprimirLinhaVazia() {
  FParams->pTitulo->SetAsString("");
  if (Rep()->CanPrintSection(kTitulo)) RepPrintSection(kTitulo);
}

// Valores writes only as many parameters as it is given, so each table clears all nine before its
// first row. Otherwise a two-column table would keep the third to ninth values of the table
// printed before it.
void TIcmsStatementRJ::LimparValores() {
  for (TnpqParamItem* v : {FParams->pValor1, FParams->pValor2, FParams->pValor3, FParams->pValor4, FParams->pValor5,
                           FParams->pValor6, FParams->pValor7, FParams->pValor8, FParams->pValor9})
    v->SetAsString("");
}

// Fills pValor1 onwards in the order given and leaves the rest as they were. The caller may pass
// at most nine texts, the size of the array.
void TIcmsStatementRJ::Valores(std::initializer_list<String> textos) {
  TnpqParamItem* itens[] = {FParams->pValor1, FParams->pValor2, FParams->pValor3, FParams->pValor4, FParams->pValor5,
                            FParams->pValor6, FParams->pValor7, FParams->pValor8, FParams->pValor9};
  size_t i = 0;
  for (const String& t : textos) itens[i++]->SetAsString(t);
}

// The title is set after the blank line, since that call empties pTitulo.
void TIcmsStatementRJ::ImprimirGrupo(const String& titulo) {
  ImprimirLinhaVazia();
  FParams->pTitulo->SetAsString(titulo);
  RepPrintSection(kGrupo);
  RepPrintSection(kGrupoFim);
}

// The page ends of this statement do not look at the continuous mode.
void TIcmsStatementRJ::Bloco(TnClientDataSet* ds, const String& grupo, const String& subtitulo, const String& repetido,
                             int cabecalho, int linha, const std::function<void()>& valores) {
  // Nothing prints for a cursor without rows, not even the sub-title. Otherwise valores is called
  // once per row to copy the current record into the pValor parameters; it must not move the
  // cursor.
  if (Vazio(ds)) return;
  ImprimirTitulo(subtitulo);
  RepPrintSection(cabecalho);
  LimparValores();
  for (ds->First(); !ds->Eof();) {
    // The row is already held in the parameters when the cursor moves on, so the section printed
    // at the end of the loop still shows the record just read and not the next one.
    valores();
    ds->Next();
    // The room is checked before the row prints. The titles repeated on the new page change only
    // pTitulo, so the pending row keeps its values and prints right under the heading. A block
    // with sections 13 and 14 thus opens its next page with 10, 9, 15, 10, 13, 14.
    if (!Rep()->CanPrintSection({{linha, 2}})) {
      RepEndOfPage(true);
      ImprimirGrupo(grupo);
      ImprimirTitulo(repetido.empty() ? subtitulo : repetido);
      RepPrintSection(cabecalho);
    }
    RepPrintSection(linha);
  }
  ImprimirLinhaVazia();
}

void TIcmsStatementRJ::Lista(TnClientDataSet* ds, const String& titulo, int cabecalho, int linha, bool repeteTitulo,
                             bool fecha, const std::function<void()>& valores) {
  // Works like Bloco, but prints its own group title, so the caller needs no separate call for it,
  // and has a blank line where Bloco has the sub-title.
  if (Vazio(ds)) return;
  auto parteTitulo = [&] {
    ImprimirGrupo(titulo);
    ImprimirLinhaVazia();
  };
  parteTitulo();
  RepPrintSection(cabecalho);
  LimparValores();
  for (ds->First(); !ds->Eof();) {
    valores();
    ds->Next();
    if (!Rep()->CanPrintSection({{linha, 2}})) {
      RepEndOfPage(true);
      // With repeteTitulo the new page opens with the whole title part, for instance 10, 9, 15,
      // 10, 18, 19; without it only the heading returns, as in 34, 35, 35.
      if (repeteTitulo) parteTitulo();
      RepPrintSection(cabecalho);
    }
    RepPrintSection(linha);
  }
  if (fecha) ImprimirLinhaVazia();
}

// Prints whatever Valores wrote last, so the caller fills the parameters first. The TOTAL row
// comes through here too and can therefore be the one that opens a new page, under the repeated
// titles.
void TIcmsStatementRJ::ImprimirLinhaCFOP(const String& subtitulo) {
  if (!Rep()->CanPrintSection({{12, 2}})) {
    RepEndOfPage(true);
    ImprimirGrupo(kInternas);
    ImprimirTitulo(subtitulo);
    RepPrintSection(11);
  }
  RepPrintSection(12);
}

// The only tables with a total: the sums of the rows as read, the TOTAL row bold.
void TIcmsStatementRJ::ImprimirCFOPs(TnClientDataSet* ds, const String& subtitulo) {
  if (Vazio(ds)) return;
  ImprimirTitulo(subtitulo);
  RepPrintSection(11);
  LimparValores();
  // One index ties the column to its sum: campos[i] is printed as value i + 2, after the CFOP, and
  // added to somas[i]. A new column has to be added to both arrays, to both Valores calls and to
  // the label range below.
  const char* campos[] = {"ValorContabil", "BaseCalculo", "ValorImposto", "Isentas", "Outras"};
  double somas[5] = {0, 0, 0, 0, 0};
  // Unlike in Bloco, the cursor moves only at the end of the pass, because the sums still read the
  // current record after its row has printed.
  for (ds->First(); !ds->Eof(); ds->Next()) {
    Valores({Nfissfuncoes_u::FormatarCFOP(Texto(ds, "CodigoCFOP")), Quantia(ds, campos[0]), Quantia(ds, campos[1]),
             Quantia(ds, campos[2]), Quantia(ds, campos[3]), Quantia(ds, campos[4])});
    ImprimirLinhaCFOP(subtitulo);
    for (int i = 0; i < 5; ++i) somas[i] += ds->FieldByName(campos[i])->AsFloat();
  }
  Valores({"TOTAL", FormatarValor(somas[0]), FormatarValor(somas[1]), FormatarValor(somas[2]), FormatarValor(somas[3]),
           FormatarValor(somas[4])});
  // The six labels Etiqueta14 to Etiqueta19 carry the six values of section 12. Ordinary rows
  // print with the same labels, so the bold has to be taken off again after the total, or the rows
  // of the next table would be bold as well.
  auto estilo = [this](TFontStyles s) {
    for (int i = 14; i <= 19; ++i) Rep()->LabelByName("Etiqueta" + IntToStr(i))->Font().Style = s;
  };
  estilo(fsBold);
  ImprimirLinhaCFOP(subtitulo);
  estilo(0);
  ImprimirLinhaVazia();
}

// The adjustment blocks of both internal groups share this layout. An empty repetido, the default,
// makes a new page repeat subtitulo itself.
void TIcmsStatementRJ::Ajustes(TnClientDataSet* ds, const String& grupo, const String& subtitulo,
                               const String& repetido) {
  Bloco(ds, grupo, subtitulo, repetido, 13, 14, [this, ds] {
    Valores({Texto(ds, "Descricao"), Texto(ds, "Dado1"), Texto(ds, "Dado2"), Quantia(ds, "Valor"),
             Texto(ds, "DescrComplementar")});
  });
}

// The tax substitution tables carry two more amounts than the internal ones, BaseCalculoST and
// Retido, and go through Bloco, so they have no total row.
void TIcmsStatementRJ::CFOPsST(TnClientDataSet* ds, const String& subtitulo) {
  Bloco(ds, kST, subtitulo, "", 16, 17, [this, ds] {
    Valores({Nfissfuncoes_u::FormatarCFOP(Texto(ds, "CodigoCFOP")), Quantia(ds, "ValorContabil"),
             Quantia(ds, "BaseCalculo"), Quantia(ds, "ValorImposto"), Quantia(ds, "Isentas"), Quantia(ds, "Outras"),
             Quantia(ds, "BaseCalculoST"), Quantia(ds, "Retido")});
  });
}

// Only the documents (TipoRegistro 1) print; the filter is taken off whatever happens.
void TIcmsStatementRJ::ImprimirZonaFranca() {
  TnClientDataSet* ds = cdsZonaFranca;
  // This test runs before the filter is set, so it counts records of every TipoRegistro.
  if (Vazio(ds)) return;
  struct Filtro {
    TnClientDataSet* Ds;
    ~Filtro() {
      Ds->SetFiltered(false);
      Ds->SetFilter("");
    }
  };
  ImprimirGrupo("ZONA FRANCA E ALC");
  ImprimirLinhaVazia();
  RepPrintSection(24);
  LimparValores();
  {
    // The guard's destructor clears the filter when this scope ends, also when printing throws.
    // The filter belongs to the shared cursor and would otherwise go on hiding records from later
    // readers.
    Filtro filtro{ds};
    ds->SetFilter("TipoRegistro = 1");
    ds->SetFiltered(true);
    // First comes after the filter is switched on, so the loop starts at the first matching
    // record.
    for (ds->First(); !ds->Eof();) {
      Valores({Nfissfuncoes_u::FormatarCFOP(Texto(ds, "CodigoCFOP")), Texto(ds, "NomeMunicipio"),
               Texto(ds, "NrSuframaDestino"), Texto(ds, "InscrFederal"), Texto(ds, "DataEmissao"),
               Texto(ds, "NumeroNF"), Serie(ds, "Serie", "SubSerie"), Quantia(ds, "ValorICMSAbatido"),
               Quantia(ds, "Valor")});
      ds->Next();
      // Same order as in Bloco: the parameters hold the row, the cursor has moved on, and a new
      // page repeats group title, blank line and heading before the row prints.
      if (!Rep()->CanPrintSection({{25, 2}})) {
        RepEndOfPage(true);
        ImprimirGrupo("ZONA FRANCA E ALC");
        ImprimirLinhaVazia();
        RepPrintSection(24);
      }
      RepPrintSection(25);
    }
    ImprimirLinhaVazia();
  }
}

void TIcmsStatementRJ::ImprimirDemonstracao() {
  // kVariacao switches DataFinal off, so the date is written here, without its time part. The flag
  // limits this to the first call on this object.
  if (!FDataFinalEscrita) {
    FParams->pDataFinal->SetAsDate(DateOf(FDataFinal));
    FDataFinalEscrita = true;
  }
  // A group title needs at least one cursor with rows; each block then skips itself if its own is
  // empty. The list given here must match the blocks printed below it: a cursor left out could
  // print its rows with no group title above them.
  auto algum = [](std::initializer_list<TnClientDataSet*> cursores) {
    for (TnClientDataSet* ds : cursores)
      if (!Vazio(ds)) return true;
    return false;
  };
  if (algum({cdsOperInternaEntrada, cdsOperInternaSaida, cdsOperInternaOutrosCreditos, cdsOperInternaOutrosDebitos,
             cdsOperInternaEstornoCreditos, cdsOperInternaEstornoDebitos, cdsOperInternaDeducoes,
             cdsOperInternaPrazosEspeciais}))
    ImprimirGrupo(kInternas);
  ImprimirCFOPs(cdsOperInternaEntrada, "Entradas");
  ImprimirCFOPs(cdsOperInternaSaida, "Saídas");
  Ajustes(cdsOperInternaOutrosCreditos, kInternas, "Outros Créditos");
  Ajustes(cdsOperInternaOutrosDebitos, kInternas, "Outros Débitos");
  Ajustes(cdsOperInternaEstornoCreditos, kInternas, "Estornos Créditos");
  Ajustes(cdsOperInternaEstornoDebitos, kInternas, "Estornos Débitos");
  Ajustes(cdsOperInternaDeducoes, kInternas, "Deduções");
  Ajustes(cdsOperInternaPrazosEspeciais, kInternas, "Prazos Especiais");

  if (algum({cdsSTEntrada, cdsSTSaida, cdsSTOutrosCreditos, cdsSTOutrosDebitos, cdsSTEstornoCreditos,
             cdsSTEstornoDebitos, cdsSTDeducao, cdsSTPrazosEspeciais}))
    ImprimirGrupo(kST);
  CFOPsST(cdsSTEntrada, "Entradas");
  CFOPsST(cdsSTSaida, "Saídas");
  Ajustes(cdsSTOutrosCreditos, kST, "Outros Créditos");
  Ajustes(cdsSTOutrosDebitos, kST, "Outros Débitos");
  Ajustes(cdsSTEstornoCreditos, kST, "Estorno Créditos");
  // "Estorno Déditos" is what this block has always repeated on a new page.
  Ajustes(cdsSTEstornoDebitos, kST, "Estorno Débitos", "Estorno Déditos");
  Ajustes(cdsSTDeducao, kST, "Deduções");
  Ajustes(cdsSTPrazosEspeciais, kST, "Prazos Especiais");

  TnClientDataSet* ds = cdsOutrosICMSDevidos;
  // The variable ds is reused for the blocks below. Each lambda copies the pointer and is called
  // before Lista or Bloco returns, so the next assignment cannot affect it.
  Lista(ds, "OUTROS ICMS DEVIDOS", 18, 19, true, true, [this, ds] {
    Valores({Texto(ds, "Descricao"), Texto(ds, "Dado1"), Texto(ds, "Dado2"), Texto(ds, "Dado3"), Quantia(ds, "Valor"),
             Texto(ds, "DescrComplementar")});
  });

  const char* const interestaduais = "OPERAÇÕES INTERESTADUAIS";
  if (algum({cdsOperInterEstaduaisEntrada, cdsOperInterEstaduaisSaida})) ImprimirGrupo(interestaduais);
  ds = cdsOperInterEstaduaisEntrada;
  Bloco(ds, interestaduais, "Entradas", "", 20, 21, [this, ds] {
    Valores({Texto(ds, "SiglaEstado"), Quantia(ds, "ValorContabil"), Quantia(ds, "BaseCalculo"),
             Quantia(ds, "ValorImposto"), Quantia(ds, "Isentas"), Quantia(ds, "Outras"), Quantia(ds, "PetroleEnergia"),
             Quantia(ds, "OutrosProdutos")});
  });
  ds = cdsOperInterEstaduaisSaida;
  Bloco(ds, interestaduais, "Saída", "", 22, 23, [this, ds] {
    // In this table the NaoContrib amount stands before its counterpart, for the book value and
    // again for the tax base.
    Valores({Texto(ds, "SiglaEstado"), Quantia(ds, "ValorContabilNaoContrib"), Quantia(ds, "ValorContabil"),
             Quantia(ds, "BaseCalculoNaoContrib"), Quantia(ds, "BaseCalculo"), Quantia(ds, "Isentas"),
             Quantia(ds, "Outras"), Quantia(ds, "ImpostoST")});
  });

  ImprimirZonaFranca();

  const char* const saldo = "SALDO CREDOR EXPORTAÇÃO";
  if (algum({cdsCompensacaoProprio, cdsCompensacaoEstab, cdsCreditosRecebidos, cdsApuracaoSaldos}))
    ImprimirGrupo(saldo);
  ds = cdsCompensacaoProprio;
  Bloco(ds, saldo, "Compensação do Próprio", "", 26, 27, [this, ds] {
    Valores({Texto(ds, "Descricao"), Quantia(ds, "Valor"), Texto(ds, "DadoComplementar")});
  });
  ds = cdsCompensacaoEstab;
  Bloco(ds, saldo, "Compensação Entre Estabelecimentos", "", 28, 29, [this, ds] {
    Valores({Texto(ds, "Descricao"), Serie(ds, "SerieNF", "SubSerieNF"), Texto(ds, "NumeroNF"),
             Texto(ds, "IscrFederalDest"), Quantia(ds, "Valor"), Texto(ds, "DadoComplementar")});
  });
  ds = cdsCreditosRecebidos;
  Bloco(ds, saldo, "Créditos Recebidos", "", 30, 31, [this, ds] {
    Valores({Texto(ds, "Descricao"), Serie(ds, "SerieNF", "SubSerieNF"), Texto(ds, "NumeroNF"),
             Texto(ds, "IscrFederalDest"), Quantia(ds, "Valor"), Texto(ds, "Processo"), Texto(ds, "DadoComplementar")});
  });
  ds = cdsApuracaoSaldos;
  // Valor is printed here as the field's own text, while the summary, which uses the same sections
  // 32 and 33, formats it as an amount.
  Bloco(ds, saldo, "Apuração dos Saldos", "", 32, 33, [this, ds] {
    Valores({Texto(ds, "Descricao"), Texto(ds, "Valor")});
  });

  const char* const resumo = "RESUMO";
  if (algum({cdsOperacoesProprias, cdsOperacoesST})) ImprimirGrupo(resumo);
  for (const auto& [cursor, subtitulo] :
       {std::pair{cdsOperacoesProprias, "Operações Próprias"}, {cdsOperacoesST, "Substituição Tributária Interna"}}) {
    TnClientDataSet* c = cursor;
    Bloco(c, resumo, subtitulo, "", 32, 33, [this, c] { Valores({Texto(c, "Descricao"), Quantia(c, "valor")}); });
  }

  ds = cdsICMRecolher;
  // Both flags are off: a new page repeats just heading 34, and no blank line follows the last
  // row, which ends the statement.
  Lista(ds, "ICMS A RECOLHER", 34, 35, false, false, [this, ds] {
    Valores({Texto(ds, "CodigoImposto") + "/" + Texto(ds, "VariacaoImposto"), Texto(ds, "Descricao")});
    // The due date is stored as a date, not as text, so it cannot go through Valores, which takes
    // strings; the amount follows by hand in the fourth place.
    FParams->pValor3->SetAsDate(ds->FieldByName("DataVencimento")->AsDateTime());
    FParams->pValor4->SetAsString(Quantia(ds, "Valor"));
  });
}

FISREP_REPORT_CLASS(TIcmsStatementRJ)
