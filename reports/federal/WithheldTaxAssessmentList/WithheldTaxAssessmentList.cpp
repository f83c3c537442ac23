// The list of federal taxes withheld on entries. Models 0, 1 and 3 read "TnFisDPListarImpostoRetido"; model 2 its
// own query of the withheld entries linked to the period's federal debits, one block per DARF.
// The party filter of model 2 applies to the DARF rows too, so that no row prints without its supplier.
#include "reports/federal/WithheldTaxAssessmentList/WithheldTaxAssessmentList.h"

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/data/Nutilinclusao.h"
#include "host/modules/DMPowerParam.h"
#include "host/report/CabecalhoRelatorio.h"
#include "host/util/Xorbfuncoes_u.h"

namespace {

// kTexto carries the tax headings, the DARF headings, the branch banner and the blank lines alike,
// so a change to that section of the layout shows in all of them.
constexpr int kCabecalhoResumo = 8, kDetalhe = 10, kTotal = 11, kTexto = 12, kResumo = 13;

String Valor(double v) { return FormatFloat("#,##0.00", v); }

// pImposto element -> withheld tax kind (0: none).
int TipoDoElemento(int elemento) {
  // The element numbers do not follow the order of the kinds: 2 gives PIS (24), while 5 gives IRPJ
  // (21). A result of 0 adds no condition to the filter that ImprimirInterno builds.
  switch (elemento) {
    case 1:
      return 20;
    case 2:
      return 24;
    case 3:
      return 25;
    case 4:
      return 26;
    case 5:
      return 21;
    default:
      return 0;
  }
}

String SiglaTipo(int tipo) {
  switch (tipo) {
    case 20:
      return "IRRF";
    case 21:
      return "IRPJ";
    case 24:
      return "PIS";
    case 25:
      return "COFINS";
    case 26:
      return "CSLL";
    default:
      return "";
  }
}

}  // namespace

TWithheldTaxAssessmentList::TWithheldTaxAssessmentList(TnrwReport* rep) : TnrwBaseDll(rep) {}

TWithheldTaxAssessmentList::~TWithheldTaxAssessmentList() = default;

// Model 3 locks the establishment field. Whatever the new model is, the establishment goes back to
// "1", so a choice made earlier is lost when the model changes.
void TWithheldTaxAssessmentList::DoParamChange(TObject*, TnpqParamItem* item) {
  if (!item || !SameText(item->Name(), "pModelo")) return;
  TnpqPowerParam* params = Rep()->GetParams();
  const TnpqParamItem* modelo = params->EdFindFieldControl("pModelo");
  const String texto = modelo ? modelo->GetAsString() : String();
  params->EdEnabledField("pCodigoEstab", texto != "3");
  if (TnpqParamItem* estab = params->EdFindFieldControl("pCodigoEstab")) estab->SetValue("1");
}

// Bound to the report's OnAfterSection by ImprimirInterno, and answers to section 1 alone, so the
// headings it prints itself do not set it off again. Models 0 to 2 print the heading through
// FCabecalho, which exists for those models only; model 3 has a section of its own.
void TWithheldTaxAssessmentList::DoAfterSection(TObject*, int Section) {
  if (Section != 1) return;
  if (FModelo == 0)
    RepParam("RModelo", " Não Apurados");
  else if (FModelo == 1)
    RepParam("RModelo", " Apurados");
  else if (FModelo == 2)
    RepParam("RModelo", " por Darf Gerado");
  if (FModelo == 3)
    RepPrintSection(kCabecalhoResumo);
  else if (FModelo >= 0 && FModelo <= 2 && FCabecalho)
    FCabecalho->ImpressaoCabecalho();
}

void TWithheldTaxAssessmentList::LinhaEmBranco() {
  RepParam("RTexto", "");
  if (Rep()->CanPrintSection(kTexto)) RepPrintSection(kTexto);
}

// Names the branch when pCodigoEstab was 0 or not a number, that is, when the run was not asked
// for one establishment. Both callers make sure there are rows first, so a branch without data
// gets no banner.
void TWithheldTaxAssessmentList::Banner() {
  if (!FMultiplaSelecaoFilial) return;
  RepParam("RTexto", "Filial: " + Xorbfuncoes_u::CriarTextoItemEstab(DataSet(), true));
  RepPrintSection(kTexto);
  LinhaEmBranco();
}

// The accounting value and the base are added up only for model 2 with element 1 (IRRF). FImposto
// holds the pImposto element, not the kind, hence 1 and not 20. LinhaTotal tests the same
// condition, and the two must change together or a total would print as zero or go missing.
void TWithheldTaxAssessmentList::Somar(TTotal& t, TnClientDataSet* ds, const String& base, const String& valor) const {
  t.Valor += ds->FieldByName(valor)->AsFloat();
  if (FModelo == 2 && FImposto == 1) {
    t.Contabil += ds->FieldByName("VALORCONTABIL")->AsFloat();
    t.Base += ds->FieldByName(base)->AsFloat();
  }
}

void TWithheldTaxAssessmentList::LinhaTotal(const String& texto, const TTotal& t) {
  RepParam("RTexto", texto);
  const bool completo = FModelo == 2 && FImposto == 1;
  RepParam("RValorContabil", completo ? Valor(t.Contabil) : String());
  RepParam("RBaseCalculo", completo ? Valor(t.Base) : String());
  RepParam("RValor", Valor(t.Valor));
  RepPrintSection(kTotal);
}

// Loaded at the first detail line of model 2 and kept for the whole run, across establishments and
// taxes. The index is what FindKey in Detalhe searches by. curPessoa merely points at this set, so
// it must be cleared before the set is released.
void TWithheldTaxAssessmentList::CarregarPessoasDARF() {
  if (curPessoaDARF) return;
  String sql = "select CODIGOPESSOA ,NOMEPESSOA ,SIGLAESTADO ,INSCRFEDERAL from PESSOA ";
  if (!FCodigoPessoa.empty())
    sql += " where " +
           Nutilinclusao::FilterInterval("CODIGOPESSOA", FCodigoPessoa, Nutilinclusao::tiExato, false, ftInteger);
  curPessoaDARF.reset(Nutildb::ExecutarSQL(sql, Variant()));
  curPessoaDARF->SetIndexFieldNames("CODIGOPESSOA");
  curPessoa = curPessoaDARF.get();
}

void TWithheldTaxAssessmentList::Detalhe(TnClientDataSet* ds, int tipo, const String& base, const String& aliq,
                                         const String& valor) {
  // The supplier's three values are blanked first because the lookup below may find nothing, and
  // the line would then show the supplier of the row before.
  RepParam("RInscrFederal", "");
  RepParam("RFornecedor", "");
  RepParam("RUF", "");
  RepParam("RChaveLctoFis", ds->FieldByName("CHAVELCTOFIS")->AsString());
  RepParam("RDataEmissao", ds->FieldByName("DATALCTOFIS")->AsString());
  RepParam("RNumero", ds->FieldByName("NUMERONF")->AsString());
  RepParam("REspecie", ds->FieldByName("ESPECIENF")->AsString());
  // The DARF query has no DATA column: model 2 shows the debit's due date here, the other models
  // the DATA of the module's row.
  RepParam("RDataBase", ds->FieldByName(FModelo == 2 ? "DATAVENCIMENTO" : "DATA")->AsString());
  RepParam("RValorContabil", Valor(ds->FieldByName("VALORCONTABIL")->AsFloat()));
  if (FModelo == 2) CarregarPessoasDARF();
  TField* pessoa = ds->FieldByName("CODIGOPESSOA");
  if (curPessoa && curPessoa->FindKey({pessoa->AsInteger()})) {
    RepParam("RFornecedor", pessoa->AsString() + "  " + curPessoa->FieldByName("NOMEPESSOA")->AsString());
    RepParam("RUF", curPessoa->FieldByName("SIGLAESTADO")->AsString());
    RepParam("RInscrFederal", curPessoa->FieldByName("INSCRFEDERAL")->AsString());
  }
  RepParam("RBaseCalculo", Valor(ds->FieldByName(base)->AsFloat()));
  RepParam("RAliquota", Valor(ds->FieldByName(aliq)->AsFloat()));
  RepParam("RValor", Valor(ds->FieldByName(valor)->AsFloat()));
  RepParam("RImposto", SiglaTipo(tipo));
  RepPrintSection(kDetalhe);
}

// The tax table is read once per run, at the first call. For code 1234, variation 1, the result is
// "1234/1" followed by two spaces and the description, or just "1234/1" when the table has no such
// pair.
String TWithheldTaxAssessmentList::TextoImposto(int codigo, int variacao) {
  if (!curImposto) {
    curImposto.reset(
        Nutildb::ExecutarSQL("select CODIGOIMPOSTO ,VARIACAOIMPOSTO ,DESCRIMPOSTO from IMPOSTO ", Variant()));
    curImposto->SetIndexFieldNames("CODIGOIMPOSTO;VARIACAOIMPOSTO");
  }
  String texto = IntToStr(codigo) + "/" + IntToStr(variacao);
  if (curImposto->FindKey({codigo, variacao})) texto += "  " + curImposto->FieldByName("DESCRIMPOSTO")->AsString();
  return texto;
}

void TWithheldTaxAssessmentList::ListarLancamentos() {
  TnClientDataSet* ds = cdsDados;
  ds->First();
  if (ds->Eof()) return;
  TField* codigo = ds->FieldByName("CODIGOIMPOSTO");
  TField* variacao = ds->FieldByName("VARIACAOIMPOSTO");
  TField* valor = ds->FieldByName("VALOR");
  TField* base = ds->FieldByName("BASECALCULO");
  TField* tipo = ds->FieldByName("TIPOIMPOSTO");
  TField* chave = ds->FieldByName("CHAVELCTOFIS");
  // Forgetting the last code and variation makes the first printed row open a group, even if the
  // previous establishment ended on the same tax.
  FOldCodigo = FOldVariacao = -1;
  TTotal imposto, periodo;
  String cabecalho;
  bool totalImpresso = false;
  Banner();
  // The variation follows the code in every order: two variations of one code would otherwise interleave and each
  // open its group again.
  if (FOrdenar == 1)
    ds->SetIndexFieldNames("CODIGOIMPOSTO;VARIACAOIMPOSTO;CHAVELCTOFIS;TIPOIMPOSTO");
  else if (FOrdenar == 2)
    ds->SetIndexFieldNames("CODIGOIMPOSTO;VARIACAOIMPOSTO;CODIGOPESSOA;DATALCTOFIS;CHAVELCTOFIS;TIPOIMPOSTO");
  else
    ds->SetIndexFieldNames("CODIGOIMPOSTO;VARIACAOIMPOSTO;DATALCTOFIS;CHAVELCTOFIS;TIPOIMPOSTO");
  // The new index changes the row order, so the cursor goes back to the start before the first
  // record's number is taken. That number keeps a blank line from being printed above a group that
  // opens on the very first row.
  ds->First();
  const int primeira = ds->RecNo();
  while (!ds->Eof()) {
    // Rows whose value and base add up to zero or less are neither printed nor totalled. Value 0
    // with base 100 still prints; value 0 with base 0 does not.
    if (valor->AsFloat() + base->AsFloat() > 0) {
      if (variacao->AsInteger() != FOldVariacao || codigo->AsInteger() != FOldCodigo) {
        if (ds->RecNo() != primeira) LinhaEmBranco();
        cabecalho = TextoImposto(codigo->AsInteger(), variacao->AsInteger());
        RepParam("RTexto", cabecalho);
        RepPrintSection(kTexto);
        FOldCodigo = codigo->AsInteger();
        FOldVariacao = variacao->AsInteger();
        imposto = TTotal();
      }
      Detalhe(ds, tipo->AsInteger(), "BASECALCULO", "ALIQ", "VALOR");
      Somar(imposto, ds, "BASECALCULO", "VALOR");
      Somar(periodo, ds, "BASECALCULO", "VALOR");
    }
    cdsBase.insert(chave->AsLargeInt());
    ds->Next();
    // After Next the fields already show the following row, so a difference from FOldCodigo or
    // FOldVariacao means the group has just ended. Eof is tested first because there is no next
    // row to compare. An empty cabecalho means no group is open, so a tax whose rows were all
    // skipped gets no total.
    if (!cabecalho.empty() &&
        (ds->Eof() || variacao->AsInteger() != FOldVariacao || codigo->AsInteger() != FOldCodigo)) {
      LinhaTotal("*** Total do Imposto " + cabecalho, imposto);
      cabecalho.clear();
      totalImpresso = true;
    }
  }
  if (totalImpresso) {
    LinhaEmBranco();
    LinhaTotal("*** Total do Período " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal), periodo);
    LinhaEmBranco();
  }
}

// Prints the DARFs of one tax. The abbreviation completes the column names, so "PIS" reads
// BASECALCULOPIS, ALIQPIS and VALORPIS; the query in ImprimirInterno must have selected the
// columns of that same tax.
void TWithheldTaxAssessmentList::BlocoDARF(int tipo, const String& sigla, const String& grupo) {
  TnClientDataSet* ds = curDARF.get();
  const String base = "BASECALCULO" + sigla, aliq = "ALIQ" + sigla, valor = "VALOR" + sigla;
  ds->SetFiltered(false);
  // Keeps the rows of this kind and tax group in which at least one of base, rate and value is not
  // zero.
  ds->SetFilter(" TIPOIMPOSTORETIDO = " + IntToStr(tipo) +
                " and CODIGOGRUPOIMPOSTO = " + Nutil::ValorParaFiltro(Variant(grupo), ftString) + " and (" + base +
                " <> 0 or " + aliq + " <> 0 or " + valor + " <> 0)");
  ds->SetFiltered(true);
  ds->First();
  TField* chave = ds->FieldByName("CHAVEDEBITOFED");
  TField* b = ds->FieldByName(base);
  TField* a = ds->FieldByName(aliq);
  TField* v = ds->FieldByName(valor);
  int ultima = -1;
  TTotal darf;
  const String oito(8, ' ');
  while (!ds->Eof()) {
    if (b->AsFloat() == 0 && a->AsFloat() == 0 && v->AsFloat() == 0) {
      ds->Next();
      continue;
    }
    // A new debit key opens a DARF and restarts its total. This relies on the index starting with
    // CHAVEDEBITOFED: in another order one DARF would be split over several headings and totals.
    if (chave->AsInteger() != ultima) {
      RepParam("RTexto", "DARF: " + sigla + oito + "Código/Variação: " + ds->FieldByName("CODIGOIMPOSTO")->AsString() +
                             "/" + ds->FieldByName("VARIACAOIMPOSTO")->AsString() + oito +
                             "Período: " + ds->FieldByName("DATALCTOCTR")->AsString() + " a " +
                             ds->FieldByName("DATAFINAL")->AsString());
      RepPrintSection(kTexto);
      ultima = chave->AsInteger();
      darf = TTotal();
    }
    Detalhe(ds, tipo, base, aliq, valor);
    Somar(darf, ds, base, valor);
    Somar(FTotalGeral, ds, base, valor);
    ds->Next();
    // The key now belongs to the next row, while ultima still holds the DARF just printed; the end
    // of the data closes the last one.
    if (ds->Eof() || chave->AsInteger() != ultima) {
      LinhaTotal("*** Total do DARF " + sigla, darf);
      LinhaEmBranco();
    }
  }
}

// Runs once per establishment and pImposto element, and the grand total restarts here. "Total
// Geral" therefore covers one tax of one establishment, not the whole report.
void TWithheldTaxAssessmentList::ListarDARF() {
  if (curDARF->IsEmpty()) return;
  Banner();
  FTotalGeral = TTotal();
  switch (FImposto) {
    case 1:
      BlocoDARF(20, "IRRF", "1.02");
      break;
    case 2:
      BlocoDARF(24, "PIS", "1.11");
      break;
    case 3:
      BlocoDARF(25, "COFINS", "1.11");
      break;
    case 4:
      BlocoDARF(26, "CSLL", "1.11");
      break;
    default:
      break;
  }
  LinhaTotal("*** Total Geral", FTotalGeral);
  LinhaEmBranco();
}

// One line per code and variation, with the company's name and registration on the first line
// only, since linha empties them after printing. An establishment without rows still gets a line,
// as a sum of zero.
void TWithheldTaxAssessmentList::Resumo() {
  TnClientDataSet* main = DataSet();
  String nome = main->FieldByName("NomeEmpresa")->AsString();
  String inscricao = main->FieldByName("InscrFederal")->AsString();
  auto linha = [&](const String& imposto, double total) {
    RepParam("RNomeEmpresa", nome);
    RepParam("RInscrFederal", inscricao);
    // A sum of 0 prints "sem movimento" in place of the tax and no value; 150.5 prints the tax and
    // "150,50"; a negative sum prints the tax with the value left blank.
    RepParam("RImposto", total == 0 ? String("sem movimento") : imposto);
    RepParam("RValor", total > 0 ? Valor(total) : String());
    RepPrintSection(kResumo);
    nome.clear();
    inscricao.clear();
  };
  TnClientDataSet* ds = cdsDados;
  ds->SetIndexFieldNames("CODIGOIMPOSTO;VARIACAOIMPOSTO;INSCRFEDERAL;DATA;TIPOIMPOSTO");
  ds->First();
  if (ds->Eof()) {
    linha("", 0);
    return;
  }
  TField* codigo = ds->FieldByName("CODIGOIMPOSTO");
  TField* variacao = ds->FieldByName("VARIACAOIMPOSTO");
  TField* valor = ds->FieldByName("VALOR");
  double soma = 0;
  while (!ds->Eof()) {
    const int c = codigo->AsInteger(), v = variacao->AsInteger();
    soma += valor->AsFloat();
    ds->Next();
    if (ds->Eof() || codigo->AsInteger() != c || variacao->AsInteger() != v) {
      linha(IntToStr(c) + "/" + IntToStr(v), soma);
      soma = 0;
    }
  }
}

void TWithheldTaxAssessmentList::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  if (main->IsEmpty()) return;
  FDataInicial = StrToDateDef(Trim(RepParam("pDataInicial")), TDateTime());
  FDataFinal = StrToDateDef(Trim(RepParam("pDataFinal")), TDateTime());
  FTipoImposto = Nutil::StrToStrArray(Trim(RepParam("pImposto")), ";");
  FModelo = StrToIntDef(Trim(RepParam("pModelo")), 0);
  FCodigoPessoa = Trim(RepParam("pCodigoPessoa"));
  FCodigoEstab = StrToIntDef(Trim(RepParam("pCodigoEstab")), 0);
  FOrdenar = StrToIntDef(Trim(RepParam("pOrdenar")), 0);
  // Must be taken here: the loop below overwrites FCodigoEstab with the establishment of the
  // current row.
  FMultiplaSelecaoFilial = FCodigoEstab == 0;
  FLctoFisRetido = FModelo > 0 ? 1 : 0;
  FImposto = 0;
  std::vector<int> elementos;
  for (const String& e : FTipoImposto) elementos.push_back(StrToInt(Trim(e)));
  // Equal dates pass, so a period of a single day is accepted.
  if (FDataInicial > FDataFinal) throw Exception("Data inicial deve ser inferior a data final.");
  // A malformed party list is refused before anything prints.
  Nutilinclusao::FilterInterval("CODIGOPESSOA", FCodigoPessoa, Nutilinclusao::tiExato, false, ftInteger);

  std::unique_ptr<TnDMPowerParam> modulo;
  // Undoes the run's state on any exit, exceptions included. It is declared after modulo, so it is
  // destroyed first. cdsDados, and curPessoa in models 0 and 1, point into the module's cursors
  // and are set to null rather than freed. The event is unbound only if it still belongs to this
  // report.
  struct Limpeza {
    TWithheldTaxAssessmentList* Self;
    std::unique_ptr<TnDMPowerParam>& Modulo;
    ~Limpeza() {
      Modulo.reset();
      Self->FCabecalho.reset();
      Self->curPessoa = nullptr;
      Self->curPessoaDARF.reset();
      Self->curImposto.reset();
      Self->curDARF.reset();
      Self->cdsDados = nullptr;
      if (Self->Rep()->OnAfterSection.Object() == Self) Self->Rep()->OnAfterSection.Clear();
      Self->cdsBase.clear();
    }
  } limpeza{this, modulo};

  if (FModelo >= 0 && FModelo <= 2)
    FCabecalho = std::make_unique<TnCabecalhoRelatorio>(Rep(), false, false, false, false, false, VarArrayOf({9, 9}),
                                                        -1, 1, 1, Trim(RepParam("pCodigoEstab")), "", false);
  Rep()->OnAfterSection.Bind(this, &TWithheldTaxAssessmentList::DoAfterSection);

  const bool usaModulo = FModelo == 0 || FModelo == 1 || FModelo == 3;
  if (usaModulo) {
    modulo.reset(TnDMPowerParam::Criar("TnFisDPListarImpostoRetido"));
    TnpqPowerParam* p = modulo->Params();
    p->Param("pDataInicial")->SetAsDate(FDataInicial);
    p->Param("pDataFinal")->SetAsDate(FDataFinal);
    p->Param("pEntrada")->SetValue("1");
    p->Param("pSaida")->SetValue("0");
    // The module is asked with tax 0; the kinds the user chose are applied afterwards, by the
    // filter on its result.
    p->Param("pImposto")->SetValue("0");
    p->Param("pLctoFisRetido")->SetValue(IntToStr(FLctoFisRetido));
    p->Param("pCodigoPessoa")->SetValue(FCodigoPessoa);
  }
  // With pImposto "1;3" this becomes " TIPOIMPOSTO = 20 or TIPOIMPOSTO = 25". If no element maps
  // to a kind it stays empty and the rows are not restricted by kind.
  String filtro;
  for (int e : elementos)
    if (const int t = TipoDoElemento(e))
      filtro += String(filtro.empty() ? " " : " or ") + "TIPOIMPOSTO = " + IntToStr(t);

  const int total = main->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof(); main->Next()) {
    FCodigoEmpresa = main->FieldByName("CODIGOEMPRESA")->AsInteger();
    FCodigoEstab = main->FieldByName("CODIGOESTAB")->AsInteger();
    if (FCabecalho) FCabecalho->Executar(FCodigoEmpresa);
    if (usaModulo) {
      modulo->Params()->Param("pCodigoEmpresa")->SetValue(IntToStr(FCodigoEmpresa));
      modulo->Params()->Param("pCodigoEstab")->SetValue(IntToStr(FCodigoEstab));
      modulo->Executar();
      cdsDados = modulo->ResultCursor("cdsDados");
      cdsDados->SetIndexFieldNames("CODIGOIMPOSTO;VARIACAOIMPOSTO;INSCRFEDERAL;DATA;TIPOIMPOSTO");
      cdsDados->SetFilter(filtro);
      cdsDados->SetFiltered(true);
      // Takes the filter off the module's cursor at the end of each pass, also when printing
      // throws, before the module runs for the next establishment.
      struct Filtro {
        TnClientDataSet* Ds;
        ~Filtro() {
          Ds->SetFilter("");
          Ds->SetFiltered(false);
        }
      } desliga{cdsDados};
      if (FModelo == 3) {
        Resumo();
      } else {
        curPessoa = modulo->ResultCursor("cdsPessoa");
        ListarLancamentos();
      }
    } else if (FModelo == 2) {
      // One query per chosen tax, since the selected columns and the tax group depend on it.
      // FImposto has to be set before ListarDARF, which picks the block by it, and Somar, which
      // picks the totals.
      for (int e : elementos) {
        FImposto = e;
        String colunas, grupo;
        const String sigla = e == 1 ? "IRRF" : e == 2 ? "PIS" : e == 3 ? "COFINS" : e == 4 ? "CSLL" : "";
        if (!sigla.empty()) {
          colunas = " ,R.BASECALCULO" + sigla + " ,R.ALIQ" + sigla + " ,R.VALOR" + sigla;
          grupo =
              " and I.CODIGOGRUPOIMPOSTO = " + Nutil::ValorParaSQL(Variant(String(e == 1 ? "1.02" : "1.11")), ftString);
        }
        // The period is tested against the debit's final date, not the entry's date, and debits
        // with FORMADEBITO 1 are left out. The aliases CHAVELCTOFIS and TIPOIMPOSTORETIDO are the
        // names that Detalhe and the filter in BlocoDARF look up.
        const String sql =
            "select RDF.CHAVEDEBITOFED ,RDF.TIPOIMPOSTO TIPOIMPOSTORETIDO ,I.CODIGOGRUPOIMPOSTO ,D.CODIGOIMPOSTO "
            ",D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.DATAVENCIMENTO ,R.CHAVELCTOFISENTRETIDO CHAVELCTOFIS "
            ",R.CODIGOPESSOA ,R.DATALCTOFIS ,R.NUMERONF ,R.ESPECIENF ,R.SERIENF ,R.VALORCONTABIL" +
            colunas +
            " from LCTOFISENTRETIDODEBITOFED RDF join LCTOFISENTRETIDO R on R.CODIGOEMPRESA = RDF.CODIGOEMPRESA and "
            "R.CODIGOESTAB = RDF.CODIGOESTAB and R.CHAVELCTOFISENTRETIDO = RDF.CHAVELCTOFISENTRETIDO join "
            "DEBITOFEDERAL D on D.CODIGOEMPRESA = RDF.CODIGOEMPRESA and D.CODIGOESTAB = RDF.CODIGOESTAB and "
            "D.CHAVEDEBITOFED = RDF.CHAVEDEBITOFED and D.FORMADEBITO <> 1 and D.DATAFINAL between :pDataInicial and "
            ":pDataFinal join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = "
            "D.VARIACAOIMPOSTO where RDF.CODIGOEMPRESA = :pCodigoEmpresa and RDF.CODIGOESTAB = :pCodigoEstab" +
            grupo +
            Nutilinclusao::FilterInterval("R.CODIGOPESSOA", FCodigoPessoa, Nutilinclusao::tiExato, true, ftInteger);
        // The values follow the order in which the parameters appear in the SQL: the two dates
        // from the join, then company and establishment from the where clause.
        curDARF.reset(Nutildb::ExecutarSQL(sql, VarArrayOf({FDataInicial, FDataFinal, FCodigoEmpresa, FCodigoEstab})));
        curDARF->SetIndexFieldNames("CHAVEDEBITOFED;CODIGOIMPOSTO;VARIACAOIMPOSTO;DATALCTOCTR");
        ListarDARF();
        curDARF.reset();
      }
    }
    // A true result stops the run after the current establishment; what has been printed stays,
    // and the cleanup still takes place.
    if (Rep()->CSLShowProgress(++feitos, total)) break;
  }
}

FISREP_REPORT_CLASS(TWithheldTaxAssessmentList)
