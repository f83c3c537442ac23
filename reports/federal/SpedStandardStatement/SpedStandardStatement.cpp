// The standard SPED ICMS statement. Every row of the main data set gets a statement of its own, with its company,
// establishment and module results.
#include "reports/federal/SpedStandardStatement/SpedStandardStatement.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/fiscal/Nfissfuncoes_u.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"

namespace {

// Prints the statement as numbered blocks, each fed by one cursor of a data module. For each
// establishment ImprimirInterno runs the module through criar and passes it to ImprimirBloco:
// exits, entries and the E registers each end a page, then each sub-assessment gets a module and
// page of its own. ImprimirBloco takes headings and values from the cursor's columns, and the
// block number decides sections and formats. FImprimeTituloGeral, FIndexInicial and FPeriodo are
// passed through members, so they must be set before a block is printed.
constexpr int kCabecalhoResumo = 9, kLinhaResumo = 10, kTotalResumo = 11, kTitulo = 12, kAbertura = 13,
              kCabecalhoAjuste = 14, kLinhaAjuste = 15, kLinhaRegistro = 16, kCabecalhoRegistro = 17, kTituloGeral = 18;

// A block's printed title and the name of the module component that holds its rows.
struct Bloco {
  const char* Titulo;
  const char* Cursor;
};
// The position is the block number minus one, and ImprimirBloco tests those numbers (1-2, 3-4,
// 5-8, 9-12, and 8, 11 and 12 on their own). Inserting or moving an entry means changing those
// tests and the calls too.
const Bloco kBlocos[] = {
    {"RESUMO TOTAIS DOS DOCUMENTOS DE ENTRADA DE MERCADORIAS E AQUISIÇÃO DE SERVIÇOS", "nClientDataSetResumoICMSEnt"},
    {"RESUMO TOTAIS DOS DOCUMENTOS DE SAÍDAS DE MERCADORIAS E PRESTAÇÃO DE SERVIÇOS", "nClientDataSetResumoICMSSai"},
    {"RESUMO DOS AJUSTES DOS DOCUMENTOS DE ENTRADA DE MERCADORIAS E AQUISIÇÃO DE SERVIÇOS",
     "nClientDataSetResumoAjustesEnt"},
    {"RESUMO DOS AJUSTES DOS DOCUMENTOS DE SAÍDA DE MERCADORIAS E AQUISIÇÃO DE SERVIÇOS",
     "nClientDataSetResumoAjustesSai"},
    {"REGISTROS FISCAIS DA APURAÇÃO DO ICMS - OPERAÇÕES PRÓPRIAS - E110", "nClientDataSetE110"},
    {"DEMONSTRATIVO DOS AJUSTES - E111", "nClientDataSetE111"},
    {"DEMONSTRATIVO DOS VALORES DECLARATÓRIOS - E115", "nClientDataSetE115"},
    {"OBRIGAÇÕES DO ICMS PRÓPRIO RECOLHIDO OU A RECOLHER - E116", "nClientDataSetE116"},
    {"SUB-APURAÇÃO DO ICMS - 1920", "nClientDataSetReg1920"},
    {"AJUSTE/BENEFÍCIO/INCENTIVO - 1921", "nClientDataSetReg1921"},
    {"VALORES DECLARATÓRIOS - 1925", "nClientDataSetReg1925"},
    {"OBRIGAÇÕES ICMS RECOLHIDO OU A RECEBER - 1926", "nClientDataSetReg1926"},
};

String Valor(TField* f) { return FormatFloat("#,##0.00", f->AsFloat()); }

}  // namespace

TSpedStandardStatement::TSpedStandardStatement(TnrwReport* rep) : TnrwBaseDll(rep) {}

TSpedStandardStatement::~TSpedStandardStatement() = default;

void TSpedStandardStatement::DoAfterSection(TObject*, int Section) {
  if (Section == 1 && FCabecalho) FCabecalho->ImpressaoCabecalho();
}

// Blocks differ in their number of columns, so every slot is blanked before a block; otherwise a
// narrow one would show the last columns of a wider one before it.
void TSpedStandardStatement::Limpar() {
  for (int i = 0; i <= 5; ++i) {
    RepParam("CTexto" + IntToStr(i), "");
    RepParam("RValor" + IntToStr(i), "");
  }
  RepParam("RTexto", "");
  RepParam("RTitulo", "");
  for (int i = 0; i <= 2; ++i) RepParam("RTotal" + IntToStr(i), "");
  RepParam("RTextoTotal", "");
}

// Prints the title section without text as a spacer, if the section can be printed. It leaves the
// label not bold and RTextoSub empty, so the caller has to set both again before a real title.
void TSpedStandardStatement::LinhaTituloEmBranco() {
  if (!Rep()->CanPrintSection(kTitulo)) return;
  Rep()->LabelByName("etiTitulo")->Font().Style = 0;
  RepParam("RTextoSub", "");
  RepPrintSection(kTitulo);
}

void TSpedStandardStatement::ImprimirBloco(TnDMPowerParam& modulo, int bloco) {
  Limpar();
  const Bloco& b = kBlocos[bloco - 1];
  RepParam("RTextoSub", b.Titulo);
  // The cursor is looked up in the module, which must stay alive until the block is printed.
  TnClientDataSet* ds = Nutildb::CDS(modulo.FindComponent(b.Cursor));
  const bool resumoICMS = bloco <= 2, resumoAjuste = bloco == 3 || bloco == 4, blocoE = bloco >= 5 && bloco <= 8;
  (resumoICMS     ? FcdsDadosResumoICMS
   : resumoAjuste ? FcdsDadosResumoAjuste
   : blocoE       ? FcdsDadosBlocoE
                  : FcdsDadosBloco1900) = ds;
  // A cursor already moved off its start gets a spacer first. One at its start and empty ends the
  // block before any title, so a register without rows leaves no trace on the page.
  if (!ds->Bof()) {
    LinhaTituloEmBranco();
  } else if (ds->IsEmpty()) {
    return;
  }
  if (FImprimeTituloGeral) {
    RepParam("RTexto", "DEMONSTRATIVO SPED PADRÃO - ICMS PRÓPRIO - PERÍODO: " + FPeriodo);
    RepPrintSection(kTituloGeral);
  }
  RepPrintSection(kAbertura);
  Rep()->LabelByName("etiTitulo")->Font().Style = fsBold;
  ds->First();
  // Set a second time because the spacer may have emptied it.
  RepParam("RTextoSub", b.Titulo);
  RepPrintSection(kTitulo);

  const int colunas = ds->FieldCount();
  for (int i = FIndexInicial; i < colunas; ++i) {
    // Block 11 swaps its second and third columns: field 1 goes to slot 2 and field 2 to slot 1.
    // The row loop below repeats the mapping, and the two must agree or values stand under the
    // wrong heading.
    const int destino = bloco == 11 ? (i == 0 ? 0 : i == 1 ? 2 : 1) : i;
    if (destino <= 5) RepParam("CTexto" + IntToStr(destino), ds->Fields(i)->DisplayName());
  }
  RepPrintSection(resumoICMS ? kCabecalhoResumo : resumoAjuste ? kCabecalhoAjuste : kCabecalhoRegistro);

  // In these two blocks the second column is an amount and the later ones are dates; elsewhere the
  // second is text and the later ones amounts.
  const bool obrigacao = bloco == 8 || bloco == 12;
  for (; !ds->Eof(); ds->Next()) {
    // The layout has six value slots, 0 to 5; further fields are not printed.
    for (int i = FIndexInicial; i < colunas && i <= 5; ++i) {
      TField* f = ds->Fields(i);
      String texto;
      int destino = i;
      if (i == 0) {
        texto = f->AsString();
      } else if (bloco == 11) {
        destino = i == 1 ? 2 : 1;
        texto = i == 1 ? Valor(f) : f->AsString();
      } else if (i == 1) {
        // The second column is a CFOP in the summaries (5102 prints as 5.102), an amount in the
        // obligations and plain text otherwise.
        texto = resumoICMS ? Nfissfuncoes_u::FormatarCFOP(f->AsString()) : obrigacao ? Valor(f) : f->AsString();
      } else if (obrigacao) {
        // A missing date prints as blank rather than as a formatted zero date.
        texto = f->IsNull() ? String() : FormatDateTime("DD/MM/YYYY", f->AsDateTime());
      } else {
        texto = Valor(f);
      }
      RepParam("RValor" + IntToStr(destino), texto);
    }
    RepPrintSection(resumoICMS ? kLinhaResumo : resumoAjuste ? kLinhaAjuste : kLinhaRegistro);
  }

  if (resumoICMS) {
    LinhaTituloEmBranco();
    double somas[3] = {0, 0, 0};
    // A second pass from the first row, as the printing loop left the cursor at the end. Only
    // columns 3 to 5 are summed, each into slot c - 3; column 2 gets no total. Bases of 3.000 and
    // 500 give 3.500,00 in RTotal0.
    for (ds->First(); !ds->Eof(); ds->Next())
      for (int c = 3; c <= 5; ++c)
        if (c < colunas) somas[c - 3] += ds->Fields(c)->AsFloat();
    RepParam("RTextoTotal", "Total");
    for (int t = 0; t < 3; ++t) RepParam("RTotal" + IntToStr(t), FormatFloat("#,##0.00", somas[t]));
    RepPrintSection(kTotalResumo);
  }
}

void TSpedStandardStatement::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  const int total = main->RecordCount();
  const String compet = Rep()->GetParams()->GetValues("pCompetInicial");
  // Copy counts from 1, so "15/03/2026" gives "03/2026"; the parameter has to come as dd/mm/yyyy.
  FPeriodo = Copy(compet, 4, 7);
  const String indSub = Rep()->GetParams()->GetValues("pIndSubApuracao");

  FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({8, 8}), -1,
                                                      1, 1, Trim(RepParam("pCodigoEstab")), "", true);
  Rep()->OnAfterSection.Bind(this, &TSpedStandardStatement::DoAfterSection);
  // Runs on every way out, exceptions included, so the report keeps no handler of this object and
  // no cursor pointer outlives the run.
  struct Limpeza {
    TSpedStandardStatement* Self;
    ~Limpeza() {
      Self->FCabecalho.reset();
      Self->FcdsDadosResumoICMS = Self->FcdsDadosResumoAjuste = Self->FcdsDadosBlocoE = Self->FcdsDadosBloco1900 =
          nullptr;
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
    }
  } limpeza{this};

  // Creates and executes a new module for one assessment; the caller owns it. It reads
  // FCodigoEmpresa and FCodigoEstab, so both must hold the current row's values before the call.
  auto criar = [&](const String& indicador) {
    std::unique_ptr<TnDMPowerParam> m(TnDMPowerParam::Criar("TnFisDPDemonstrativoSPEDPadrao"));
    TnpqPowerParam* p = m->Params();
    p->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
    p->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
    p->Param("pTipoApuracao")->SetValue("5");
    p->Param("pIndSubApuracao")->SetValue(indicador);
    p->Param("pDataInicial")->SetValue(compet);
    m->Executar();
    return m;
  };

  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEmpresa = StrToIntDef(main->FieldByName("CODIGOEMPRESA")->AsString(), 0);
    FCodigoEstab = StrToIntDef(main->FieldByName("CODIGOESTAB")->AsString(), 0);
    RepParam("pInscrFederal", "CNPJ: " + main->FieldByName("INSCRFEDERAL")->AsString());
    RepParam("pInscrEstadual", "Inscrição Estadual: " + main->FieldByName("INSCRESTAD")->AsString());
    RepParam("pNomeEmpresa", main->FieldByName("NOMEESTAB")->AsString());
    FCabecalho->SetCodigoEstab(IntToStr(FCodigoEstab));
    FCabecalho->Executar(FCodigoEmpresa);
    std::unique_ptr<TnDMPowerParam> modulo = criar(indSub);
    FIndexInicial = 0;
    // Only the first block of each page asks for the general title; the flag is lowered before the
    // blocks that follow.
    FImprimeTituloGeral = true;
    ImprimirBloco(*modulo, 2);
    FImprimeTituloGeral = false;
    ImprimirBloco(*modulo, 4);
    RepEndOfPage(true);
    FImprimeTituloGeral = true;
    ImprimirBloco(*modulo, 1);
    FImprimeTituloGeral = false;
    ImprimirBloco(*modulo, 3);
    RepEndOfPage(true);
    FImprimeTituloGeral = true;
    ImprimirBloco(*modulo, 5);
    FImprimeTituloGeral = false;
    for (int b : {6, 7, 8}) ImprimirBloco(*modulo, b);
    RepEndOfPage(true);

    // The join keeps only establishments in AM: elsewhere the query is empty, even if indicators
    // are registered, and the loop prints nothing.
    std::unique_ptr<TnClientDataSet> subs(Nutildb::ExecutarSQL(
        "select I.CODIGOEMPRESA ,I.CODIGOESTAB ,I.INDICADOR ,I.DESCRICAOCOMPLEMENTAR from INDSUBAPURACAOEMPRESA I "
        "inner join ESTAB E on E.CODIGOEMPRESA = I.CODIGOEMPRESA and E.CODIGOESTAB = I.CODIGOESTAB where "
        "I.CODIGOEMPRESA = :pCodigoEmpresa and I.CODIGOESTAB = :pCodigoEstab and E.SIGLAESTADO = 'AM'",
        VarArrayOf({FCodigoEmpresa, FCodigoEstab})));
    for (subs->First(); !subs->Eof(); subs->Next()) {
      const String indicador = subs->FieldByName("INDICADOR")->AsString();
      RepParam("RTextoSub", "DEMONSTRATIVO SPED PADRÃO - SUB-APURAÇÃO (" + indicador + ")" + " - PERÍODO: " + FPeriodo);
      RepPrintSection(kTitulo);
      RepParam("RTextoSub", subs->FieldByName("DESCRICAOCOMPLEMENTAR")->AsString());
      RepPrintSection(kTitulo);
      std::unique_ptr<TnDMPowerParam> sub = criar(indicador);
      // The general title is still switched off here, so these pages carry just the two title
      // lines printed above.
      for (int b : {9, 10, 11, 12}) ImprimirBloco(*sub, b);
      RepEndOfPage(true);
    }
    Rep()->CSLShowProgress(++feitos, total);
  }
}

FISREP_REPORT_CLASS(TSpedStandardStatement)
