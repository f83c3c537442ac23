// The CIAP control sheet of model D over the host's main data set. A month met in several rows of an asset prints
// one cell: the credits summed and the factor the mean of the rows' factors (their sum over the count). A header
// repeated after a page break of the matrix prints the asset whose matrix goes on, not the next one.
#include "reports/assetcredit/AssetCreditCardModelD/AssetCreditCardModelD.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/rtl/DateUtils.h"
#include "host/util/Xorbfuncoes_u.h"
#include "reports/assetcredit/common/AssetCredit.h"

namespace {
// Walks the main data set once, gathering each asset's appropriations by month in a memory table
// and printing them as a matrix with one line per calendar month and the years side by side. The
// rows must come grouped by asset and in date order, since ImprimirInterno compares only
// neighbouring rows to find a new asset or month. A new asset prints its header and empties the
// table; its last row triggers ImprimirMatriz and FecharFicha. The parameters R1 to R15 serve both
// the sale section and the matrix lines, so they are cleared before each use.
constexpr int kTesteLinha = 8, kFecho = 9, kBem = 10, kVenda = 11, kLinha = 12, kEnchimento = 13, kDescricao = 14;
constexpr int kColunas = 15;  // five years of three columns: the longest rule, 60 months
}  // namespace

TAssetCreditCardModelD::TAssetCreditCardModelD(TnrwReport* rep) : TnrwBaseDll(rep) {}

TAssetCreditCardModelD::~TAssetCreditCardModelD() = default;

void TAssetCreditCardModelD::ImprimirInterno() {
  TnClientDataSet* ds = DataSet();
  if (!ds) return;
  FModoImpressao = StrToIntDef(Trim(RepParam("ReportFor")), 2);
  // The positions are looked up once for the whole walk; BemMudou and AcumularMes read through
  // them, so they must be set before the loop.
  ixCodigoEmpresa = ds->FieldByName("CodigoEmpresa")->Index();
  ixCodigoEstab = ds->FieldByName("CodigoEstab")->Index();
  ixChaveLctoBem = ds->FieldByName("ChaveLctoBem")->Index();
  ixSeq = ds->FieldByName("Seq")->Index();
  ixDataApuracao = ds->FieldByName("DataApuracao")->Index();
  ixFatorCalculo = ds->FieldByName("FatorCalculo")->Index();
  ixValorCredito = ds->FieldByName("ValorCredito")->Index();
  ixInscrEstad = ds->FieldByName("InscrEstad")->Index();
  ixDescrBem = ds->FieldByName("DescrBem")->Index();
  ixTipoVenda = ds->FieldByName("TipoVenda")->Index();
  ixNumeroNFVenda = ds->FieldByName("NumeroNFVenda")->Index();
  ixSerieNFVenda = ds->FieldByName("SerieNFVenda")->Index();
  ixSubSerieNFVenda = ds->FieldByName("SubSerieNFVenda")->Index();
  ixEspecieNFVenda = ds->FieldByName("EspecieNFVenda")->Index();
  ixObservVenda = ds->FieldByName("ObservVenda")->Index();
  ixDataVenda = ds->FieldByName("DataVenda")->Index();
  const int total = ds->RecordCount();
  // No real key is expected to be -1, so the first row counts as a new asset and gets its header.
  FCodigoEmpresaAnt = FCodigoEstabAnt = FChaveLctoBemAnt = -1;
  FStr = std::make_unique<TStringList>();
  CriarApropriacaoMensal();
  // The destructor frees the text list and the memory table however the method ends, including by
  // an exception.
  struct Fim {
    TAssetCreditCardModelD& r;
    ~Fim() {
      r.FStr.reset();
      r.cdsApropriacaoMensal.reset();
    }
  } fim{*this};
  int feitas = 0;
  for (ds->First(); !ds->Eof();) {
    if (BemMudou()) {
      // A copy is needed because ds->Next() has already left the asset when ImprimirMatriz runs,
      // and a page break there prints the header again.
      FCabecalho = {ds->Fields(ixInscrEstad)->AsString(),
                    ds->Fields(ixDescrBem)->AsString(),
                    ds->Fields(ixNumeroNFVenda)->AsString(),
                    ds->Fields(ixEspecieNFVenda)->AsString(),
                    ds->Fields(ixSerieNFVenda)->AsString(),
                    ds->Fields(ixSubSerieNFVenda)->AsString(),
                    ds->Fields(ixObservVenda)->AsString(),
                    ds->Fields(ixTipoVenda)->AsInteger(),
                    ds->Fields(ixDataVenda)->IsNull() ? TDateTime(0) : ds->Fields(ixDataVenda)->AsDateTime()};
      ImprimirCabecalhoBem();
      // AcumularMes searches by year and month, so this order must be back in place after the
      // previous asset's matrix was printed in another.
      cdsApropriacaoMensal->SetIndexFieldNames("Ano;Mes");
      cdsApropriacaoMensal->EmptyDataSet();
      FCodigoEmpresaAnt = ds->Fields(ixCodigoEmpresa)->AsInteger();
      FCodigoEstabAnt = ds->Fields(ixCodigoEstab)->AsInteger();
      FChaveLctoBemAnt = ds->Fields(ixChaveLctoBem)->AsInteger();
      FSeqMes = 1;
    }
    // Uses FSeqMes as it stands for the current row, so the number is advanced only afterwards,
    // for the row to come.
    AcumularMes();
    const int mes = MonthOf(ds->Fields(ixDataApuracao)->AsDateTime());
    ds->Next();
    // Numbers the months from the asset's first one and starts again after twelve: from March
    // 2025, March is 1, December 10, January 11, February 12 and March 2026 is 1 again. Further
    // rows of the same month keep the number.
    if (!ds->Eof() && MonthOf(ds->Fields(ixDataApuracao)->AsDateTime()) != mes && ++FSeqMes == 13) FSeqMes = 1;
    if (ds->Eof() || BemMudou()) {
      // Puts the same month of successive years together, March 2025 next to March 2026, which is
      // what ImprimirMatriz needs to fill a line.
      cdsApropriacaoMensal->SetIndexFieldNames("Seq;Mes;Ano");
      ImprimirMatriz();
      FecharFicha();
      // Each asset on a sheet of its own.
      if (!Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
    }
    // A true result ends the walk at once; months gathered for an asset whose last row was not
    // reached are not printed.
    if (Rep()->CSLShowProgress(++feitas, total)) break;
  }
}

// Reads the current row, so it must not be asked at the end of the data. Company and establishment
// count too: the same asset key in another establishment is a different asset.
bool TAssetCreditCardModelD::BemMudou() const {
  TnClientDataSet* ds = DataSet();
  return ds->Fields(ixCodigoEmpresa)->AsInteger() != FCodigoEmpresaAnt ||
         ds->Fields(ixCodigoEstab)->AsInteger() != FCodigoEstabAnt ||
         ds->Fields(ixChaveLctoBem)->AsInteger() != FChaveLctoBemAnt;
}

void TAssetCreditCardModelD::CriarApropriacaoMensal() {
  cdsApropriacaoMensal = std::make_unique<TnClientDataSetMem>();
  TFieldDefs& d = cdsApropriacaoMensal->FieldDefs();
  d.Add("Seq", ftInteger);
  d.Add("Mes", ftInteger);
  d.Add("Ano", ftInteger);
  d.Add("Descricao", ftString, 8);
  d.Add("Fator", ftFloat);
  d.Add("Valor", ftFloat);
  d.Add("QtdeAprop", ftInteger);
  cdsApropriacaoMensal->CreateDataSet();
}

// Adds the current row to its month's cell, creating the cell on first meeting. For factors 0.5,
// 0.7 and 0.9 the mean goes from 0.5 to (0.5 * 1 + 0.7) / 2 = 0.6 and then (0.6 * 2 + 0.9) / 3 =
// 0.7, so QtdeAprop must be raised together with the factor.
void TAssetCreditCardModelD::AcumularMes() {
  TnClientDataSet* ds = DataSet();
  TnClientDataSetMem* t = cdsApropriacaoMensal.get();
  const TDateTime data = ds->Fields(ixDataApuracao)->AsDateTime();
  const int ano = YearOf(data), mes = MonthOf(data);
  const double fator = ds->Fields(ixFatorCalculo)->AsFloat(), valor = ds->Fields(ixValorCredito)->AsFloat();
  if (t->FindKey({ano, mes})) {
    t->Edit();
    const int qtde = t->FieldByName("QtdeAprop")->AsInteger() + 1;
    t->FieldByName("QtdeAprop")->SetAsInteger(qtde);
    t->FieldByName("Valor")->SetAsFloat(t->FieldByName("Valor")->AsFloat() + valor);
    // The mean so far times the rows before gives back their sum.
    t->FieldByName("Fator")->SetAsFloat((t->FieldByName("Fator")->AsFloat() * (qtde - 1) + fator) / qtde);
  } else {
    t->Append();
    t->FieldByName("Seq")->SetAsInteger(FSeqMes);
    t->FieldByName("Mes")->SetAsInteger(mes);
    t->FieldByName("Ano")->SetAsInteger(ano);
    t->FieldByName("Descricao")->SetAsString(assetcredit::AbreviaturaMes(mes) + "/" + IntToStr(ano));
    t->FieldByName("Valor")->SetAsFloat(valor);
    t->FieldByName("Fator")->SetAsFloat(fator);
    t->FieldByName("QtdeAprop")->SetAsInteger(1);
  }
  t->Post();
}

// Prints from FCabecalho and never from the data set, since ImprimirMatriz also calls it after a
// page break.
void TAssetCreditCardModelD::ImprimirCabecalhoBem() {
  const CabecalhoBem& c = FCabecalho;
  RepParam("pInscrEstad", Xorbfuncoes_u::FormatarInscricaoEstadual(c.InscrEstad));
  RepPrintSection(kBem);
  FStr->SetText(c.DescrBem);
  // Breaks the description to fit the label; each resulting line then prints as a section of its
  // own.
  Rep()->WrapText(FStr.get(), Rep()->LabelByName("etiDescrBem"), true, true);
  for (int i = 0; i < FStr->Count(); ++i) {
    RepParam("pDescricaoBem", FStr->Strings(i));
    RepPrintSection(kDescricao);
  }
  LimparColunas();
  // Type 1 is a sale and fills R1 to R5; type 2 is a loss, which has no invoice, and fills R6 and
  // R7. For other types the section still prints, with blank fields.
  if (c.TipoVenda == 1) {
    RepParam("R1", c.NumeroNFVenda);
    RepParam("R2", c.EspecieNFVenda);
    // Series 1 with subseries 2 prints as 1/2; a blank subseries leaves the series alone, without
    // the slash.
    RepParam("R3", Trim(c.SubSerieNFVenda).empty() ? c.SerieNFVenda : c.SerieNFVenda + "/" + c.SubSerieNFVenda);
    RepParam("R4", assetcredit::Data(c.DataVenda));
    RepParam("R5", c.ObservVenda);
  } else if (c.TipoVenda == 2) {
    RepParam("R6", assetcredit::Data(c.DataVenda));
    RepParam("R7", c.ObservVenda);
  }
  RepPrintSection(kVenda);
}

void TAssetCreditCardModelD::LimparColunas() {
  for (int i = 1; i <= kColunas; ++i) RepParam("R" + IntToStr(i), String());
}

void TAssetCreditCardModelD::ImprimirMatriz() {
  TnClientDataSetMem* t = cdsApropriacaoMensal.get();
  if (t->IsEmpty()) return;
  t->First();
  while (!t->Eof()) {
    // The test comes before the cells are filled because the header printed on the new page uses
    // the same R parameters.
    if (!Rep()->CanPrintSection(kTesteLinha)) {
      RepPrintSection(kFecho);
      if (!Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
      ImprimirCabecalhoBem();
    }
    // An asset with fewer years fills fewer columns; without this the cells on the right would
    // keep values from an earlier line or from the sale section.
    LimparColunas();
    int coluna = 1;
    int mes = 0;
    // Each year of the month takes three columns, label, factor and credit: the first year goes to
    // R1 to R3, the second to R4 to R6 and a fifth to R13 to R15. The line ends when the month
    // changes.
    do {
      mes = t->FieldByName("Mes")->AsInteger();
      RepParam("R" + IntToStr(coluna), t->FieldByName("Descricao")->AsString());
      RepParam("R" + IntToStr(coluna + 1), FormatFloat("0.00000000", t->FieldByName("Fator")->AsFloat()));
      RepParam("R" + IntToStr(coluna + 2), assetcredit::Valor(t->FieldByName("Valor")->AsFloat()));
      t->Next();
      coluna += 3;
    } while (!t->Eof() && t->FieldByName("Mes")->AsInteger() == mes);
    RepPrintSection(kLinha);
  }
}

// In mode 1, fills the rest of the page with blank lines for as long as one more still leaves room
// for the closing section, which therefore stays on the same page. Other modes print no closing
// here.
void TAssetCreditCardModelD::FecharFicha() {
  if (FModoImpressao != 1) return;
  while (Rep()->CanPrintSectionList({kEnchimento, kFecho})) RepPrintSection(kEnchimento);
  RepPrintSection(kFecho);
}

FISREP_REPORT_CLASS(TAssetCreditCardModelD)
