// Federal withholdings and special debits of the establishment: the entries with taxes withheld that no debit
// assessed yet, the debits assessed through the entries' withholdings, the exits whose withheld taxes were not
// credited up to the month's end, the REFIS/PAES instalments, and the PIS and COFINS withheld at source that the
// DACON and presumed-profit blocks kept for the EFD withholdings.
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMap.h"
#include "reports/closing/MonthlyClosingMap/MonthlyClosingMapFieldMaps.h"

namespace {

// One member per column the exit list prints, each named after a column alias of kSaidaRetida, so
// a renamed alias in the query has to be renamed here as well. Mapear ties the members to the open
// cursor before the print loop starts.
struct TMapRetidoNaoCreditado : nFieldMap {
  NFIELD(CHAVELCTOFISSAI);
  NFIELD(DATALCTOFIS);
  NFIELD(CODIGOPESSOA);
  NFIELD(NOMEPESSOA);
  NFIELD(NUMERONF);
  NFIELD(NUMERONFFINAL);
  NFIELD(ESPECIENF);
  NFIELD(SERIENF);
  NFIELD(SUBSERIENF);
  NFIELD(VALORCONTABIL);
  NFIELD(TIPOIMPOSTO);
  NFIELD(VALORIMPOSTO);
};

// The withheld taxes the lists name: IRRF, PIS, COFINS and CSLL.
String SiglaRetido(int tipo) {
  // The numbers are the TIPOIMPOSTO codes that the exit query also compares with, 20 for IRRF up
  // to 26 for CSLL. The empty string for other codes is a signal: the entry list skips such a row.
  switch (tipo) {
    case 20:
      return "IRRF";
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

// Template for one tax, filled by Format: %0 is the quoted tax name, %1 the amount column, %2 the
// situation column and %3 the tax code. VALORIMPOSTO is the withheld amount less the payments
// recorded for that exit and tax: 100.00 withheld with 30.00 paid gives 70.00, and coalesce makes
// it 100.00 when there is no payment row. There is only an upper date limit, so exits of earlier
// months are listed too.
const char* const kSaidaRetida =
    "select R.CHAVELCTOFISSAI ,R.DATALCTOFIS ,L.CODIGOPESSOA ,PES.NOMEPESSOA ,L.NUMERONF ,L.NUMERONFFINAL ,L.ESPECIENF "
    ",L.SERIENF ,L.SUBSERIENF ,L.VALORCONTABIL ,cast(%0:s as varchar(10)) TIPOIMPOSTO ,cast(R.%1:s - coalesce((select "
    "sum(P.Valor) from LCTOFISSAIRETIDOPAGAMENTO P where P.CODIGOEMPRESA = L.CODIGOEMPRESA and P.CHAVELCTOFISSAI = "
    "L.CHAVELCTOFISSAI and P.TIPOIMPOSTO = %3:S), 0) as numeric(14, 2)) as VALORIMPOSTO ,R.SITUACAOIRRF "
    "SITUACAOIMPOSTO from LCTOFISSAI L join LCTOFISSAIRETIDO R on R.CODIGOEMPRESA = L.CODIGOEMPRESA and "
    "R.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI join PESSOA PES on PES.CODIGOPESSOA = L.CODIGOPESSOA where "
    "L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS <= :pDataFinal and "
    "R.%1:s > 0 and R.%2:s in(1,2) ";

}  // namespace

// --- Entries withheld and not assessed ---

void TMonthlyClosingMap::AbrirImpostoRetido(bool lctoFisRetido) {
  // The module is created on the first call and kept. These three parameters have the same value
  // in every run, so they are set only here, while those that can change are set again below
  // before each run.
  if (!FDMImpostoRetido) {
    FDMImpostoRetido = CriarModulo("TnFisDPListarImpostoRetido");
    TnpqPowerParam* p = FDMImpostoRetido->Params();
    p->Param("pEntrada")->SetAsInteger(1);
    p->Param("pSaida")->SetAsInteger(0);
    p->Param("pImposto")->SetAsInteger(0);
  }
  TnpqPowerParam* p = FDMImpostoRetido->Params();
  p->Param("pLctoFisRetido")->SetAsString(lctoFisRetido ? "1" : "0");
  p->Param("pDataInicial")->SetAsDate(FDataInicial);
  p->Param("pDataFinal")->SetAsDate(FDataFinal);
  p->Param("pCodigoEmpresa")->SetAsString(IntToStr(FCodigoEmpresa));
  p->Param("pCodigoEstab")->SetAsString(IntToStr(FCodigoEstab));
  FDMImpostoRetido->Executar();
  // The member only points at the module's result set, so it is fetched after Executar and holds
  // the rows of the latest run, whichever caller asked for it.
  cdsImpostoRetido = Resultado(*FDMImpostoRetido, "cdsDados");
  // Sorting by entry key first keeps the lines of one entry together when several taxes were
  // withheld on it.
  cdsImpostoRetido->SetIndexFieldNames("CHAVELCTOFIS;NUMERONF;ESPECIENF;SERIENF;DATA");
}

void TMonthlyClosingMap::ImprimirEntradasRetidasNaoApuradas() {
  AbrirImpostoRetido(false);
  // Leaving before the heading is prepared means a month without such entries prints nothing, not
  // even a title.
  if (cdsImpostoRetido->IsEmpty()) return;
  // The heading state and its captions belong to the map and are shared with the other blocks, so
  // they are reset and refilled before IniciarBloco.
  FCabecalhoImpresso = false;
  RepParam("RSubTitulo", "IMPOSTOS FEDERAIS - ENTRADAS RETIDAS NÃO APURADAS NO PERÍODO");
  RepParam("CTipo", "Fornecedor");
  // The heading's caption, set before the heading prints.
  RepParam("pValorCtb", "Valor Contábil");
  // Section 26 is the heading that goes with detail section 27. The exit list uses the same pair
  // and changes only the captions, so a layout change in either section affects both lists.
  FDetalheCabecalho = 26;
  IniciarBloco();
  TnClientDataSet* d = cdsImpostoRetido;
  // The names come in a second result set of the same run. FindKey searches by the current index,
  // so the index on CODIGOPESSOA has to be set before the loop.
  TnClientDataSet* pessoa = Resultado(*FDMImpostoRetido, "cdsPessoa");
  pessoa->SetIndexFieldNames("CODIGOPESSOA");
  for (d->First(); !d->Eof(); d->Next()) {
    const String sigla = SiglaRetido(d->FieldByName("TIPOIMPOSTO")->AsInteger());
    if (sigla.empty()) continue;
    const int codigo = d->FieldByName("CODIGOPESSOA")->AsInteger();
    RepParam("R1", d->FieldByName("CHAVELCTOFIS")->AsString());
    // A code without a matching person sets R2 to blank, because otherwise the parameter would
    // keep the name printed on the previous line.
    RepParam("R2", pessoa->FindKey({codigo}) ? IntToStr(codigo) + "  " + pessoa->FieldByName("NOMEPESSOA")->AsString()
                                             : String());
    RepParam("R3", d->FieldByName("DATA")->AsString());
    // The number is padded to six digits, so 1234 prints as 001234.
    RepParam("R4", FormatFloat("000000", d->FieldByName("NUMERONF")->AsFloat()));
    RepParam("R5", d->FieldByName("ESPECIENF")->AsString());
    RepParam("R6", d->FieldByName("SERIENF")->AsString());
    RepParam("R7", Valor(d->FieldByName("VALORCONTABIL")->AsFloat()));
    RepParam("R8", sigla);
    RepParam("R9", Valor(d->FieldByName("VALOR")->AsFloat()));
    RepPrintSection(27);
  }
  FinalizarBloco();
}

// --- Federal debits: retentions assessed through the entries, REFIS/PAES ---

void TMonthlyClosingMap::AbrirDebitoFederal(std::unique_ptr<TnClientDataSet>& cursor, const String& sql,
                                            IndicesDebito& ix) {
  // The values are matched by position, so their order must be the order in which the names first
  // appear in the SQL: company, establishment, first date, last date. Both federal debit queries
  // keep that order.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal});
  // An open cursor is only refreshed with the new values. The SQL text, the index and the column
  // positions in ix stay as the first call left them, so each cursor must be passed with the same
  // SQL and the same ix every time.
  if (cursor) {
    Nutildb::RefreshSQL(cursor.get(), valores, true);
    return;
  }
  cursor.reset(Nutildb::ExecutarSQL(sql, valores));
  cursor->SetIndexFieldNames("DATALCTOCTR;CODIGOIMPOSTO;VARIACAOIMPOSTO;VALORDEBITO");
  // The positions are looked up once by name, so that the print loop can read the columns by
  // number. A query passed in here therefore has to select all six columns.
  ix.DataLctoCtr = cursor->FieldByName("DATALCTOCTR")->Index();
  ix.DataFinal = cursor->FieldByName("DATAFINAL")->Index();
  ix.CodigoImposto = cursor->FieldByName("CODIGOIMPOSTO")->Index();
  ix.VariacaoImposto = cursor->FieldByName("VARIACAOIMPOSTO")->Index();
  ix.DataVencimento = cursor->FieldByName("DATAVENCIMENTO")->Index();
  ix.ValorDebito = cursor->FieldByName("VALORDEBITO")->Index();
}

void TMonthlyClosingMap::AbrirRetencoesApuradasEntradas() {
  // The link to the entries is tested with exists instead of a join, so a debit tied to three
  // withheld entries still comes back as one row and its value is not listed three times.
  AbrirDebitoFederal(
      curEntRetidaApuDARF,
      "select D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.DATAVENCIMENTO ,D.VALORDEBITO from "
      "DEBITOFEDERAL D where D.CODIGOEMPRESA = :pCodigoEmpresa and D.CODIGOESTAB = :pCodigoEstab and D.FORMADEBITO "
      "<> 1 and D.DATAFINAL between :pDataInicial and :pDataFinal and exists (select 1 from "
      "LCTOFISENTRETIDODEBITOFED RDF where RDF.CODIGOEMPRESA = D.CODIGOEMPRESA and RDF.CODIGOESTAB = D.CODIGOESTAB "
      "and RDF.CHAVEDEBITOFED = D.CHAVEDEBITOFED) ",
      ixERA);
}

void TMonthlyClosingMap::AbrirDebitosREFIS() {
  // The tax table is joined on both code and variation, since the debit identifies its tax by the
  // pair, and is needed only for the group filter. The selected columns are the same as in the
  // entries query, which lets one routine print both.
  AbrirDebitoFederal(
      curREFISPAES,
      "select D.CODIGOIMPOSTO ,D.VARIACAOIMPOSTO ,D.DATALCTOCTR ,D.DATAFINAL ,D.DATAVENCIMENTO ,D.VALORDEBITO from "
      "DEBITOFEDERAL D join IMPOSTO I on I.CODIGOIMPOSTO = D.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = D.VARIACAOIMPOSTO "
      "where D.CODIGOEMPRESA = :pCodigoEmpresa and D.CODIGOESTAB = :pCodigoEstab and D.FORMADEBITO <> 1 and "
      "I.CODIGOGRUPOIMPOSTO = '1.92' and D.DATAFINAL between :pDataInicial and :pDataFinal ",
      ixREFIS);
}

// Prints either debit cursor. The positions in ix must have been taken from this same cursor by
// AbrirDebitoFederal, and an empty cursor returns before any heading is set up.
void TMonthlyClosingMap::ImprimirDebitosFederais(TnClientDataSet* cursor, const IndicesDebito& ix,
                                                 const String& subtitulo) {
  if (cursor->IsEmpty()) return;
  FCabecalhoImpresso = false;
  RepParam("RSubTitulo", subtitulo);
  FDetalheCabecalho = 28;
  IniciarBloco();
  for (cursor->First(); !cursor->Eof(); cursor->Next()) {
    // The period shows just the day of the start and the whole end date: a debit starting on the
    // 1st begins with "01 a " and the end date follows.
    RepParam("R1", FormatDateTime("dd", cursor->Fields(ix.DataLctoCtr)->AsDateTime()) + " a " +
                       cursor->Fields(ix.DataFinal)->AsString());
    RepParam("R2", DescricaoImposto(cursor->Fields(ix.CodigoImposto)->AsInteger(),
                                    cursor->Fields(ix.VariacaoImposto)->AsInteger()));
    RepParam("R3", cursor->Fields(ix.DataVencimento)->AsString());
    RepParam("R4", Valor(cursor->Fields(ix.ValorDebito)->AsFloat()));
    RepPrintSection(29);
  }
  FinalizarBloco();
}

void TMonthlyClosingMap::ImprimirRetencoesApuradasEntradas() {
  AbrirRetencoesApuradasEntradas();
  // The pointer is taken after the opening call because the cursor does not exist until the first
  // opening creates it.
  ImprimirDebitosFederais(curEntRetidaApuDARF.get(), ixERA, "IMPOSTOS FEDERAIS - RETENÇÕES APURADAS PELAS ENTRADAS");
}

void TMonthlyClosingMap::ImprimirREFISPAES() {
  AbrirDebitosREFIS();
  ImprimirDebitosFederais(curREFISPAES.get(), ixREFIS, "IMPOSTOS FEDERAIS - REFIS/PAES");
}

// --- Exits withheld and not credited ---

void TMonthlyClosingMap::AbrirSaidasRetidasNaoCreditadas() {
  // Each row fills the four placeholders of kSaidaRetida in order. The tax name carries its own
  // quotes because it becomes an SQL literal, while the columns and the code go in bare.
  const std::vector<std::vector<Variant>> impostos = {{"'IRRF'", "VALORIRRF", "SITUACAOIRRF", "20"},
                                                      {"'PIS'", "VALORPIS", "SITUACAOPIS", "24"},
                                                      {"'COFINS'", "VALORCOFINS", "SITUACAOCOFINS", "25"},
                                                      {"'CSLL'", "VALORCSLL", "SITUACAOCSLL", "26"}};
  String sql;
  // Four selects are joined by three UNIONs, the separator being left out only before the first.
  // The tax name is part of each row, so the same exit withheld for PIS and for COFINS stays as
  // two rows.
  for (const std::vector<Variant>& i : impostos) sql += String(sql.empty() ? "" : " UNION ") + Format(kSaidaRetida, i);
  // Each name stands in every part of the union and takes the same value there.
  const Variant valores = VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataFinal});
  if (curSaiRetidaNaoCred) {
    Nutildb::RefreshSQL(curSaiRetidaNaoCred.get(), valores, true);
    return;
  }
  curSaiRetidaNaoCred.reset(Nutildb::ExecutarSQL(sql, valores));
  // The taxes of one document follow each other, sorted by name: COFINS, CSLL, IRRF, PIS.
  curSaiRetidaNaoCred->SetIndexFieldNames("CHAVELCTOFISSAI;NUMERONF;ESPECIENF;SERIENF;SUBSERIENF;TIPOIMPOSTO");
}

void TMonthlyClosingMap::ImprimirSaidasRetidasNaoCreditadas() {
  AbrirSaidasRetidasNaoCreditadas();
  TnClientDataSet* c = curSaiRetidaNaoCred.get();
  if (c->IsEmpty()) return;
  FCabecalhoImpresso = false;
  RepParam("RSubTitulo", "IMPOSTOS FEDERAIS - SAÍDAS RETIDAS NÃO CREDITADAS NO PERÍODO");
  RepParam("CTipo", "Cliente");
  RepParam("pValorCtb", "Valor Contábil");
  FDetalheCabecalho = 26;
  IniciarBloco();
  // The map is built from the open cursor, after the empty check, and mapa keeps it alive for as
  // long as m refers to it.
  const auto mapa = closingmap::Mapear<TMapRetidoNaoCreditado>(c);
  const TMapRetidoNaoCreditado& m = *mapa;
  for (c->First(); !c->Eof(); c->Next()) {
    RepParam("R1", m.CHAVELCTOFISSAI->AsString());
    RepParam("R2", m.CODIGOPESSOA->AsString() + "  " + m.NOMEPESSOA->AsString());
    RepParam("R3", m.DATALCTOFIS->AsString());
    RepParam("R4", FormatFloat("000000", m.NUMERONF->AsFloat()));
    RepParam("R5", m.ESPECIENF->AsString());
    RepParam("R6", m.SERIENF->AsString());
    RepParam("R7", Valor(m.VALORCONTABIL->AsFloat()));
    RepParam("R8", m.TIPOIMPOSTO->AsString());
    // This is the balance worked out by the query, after payments, and not the amount first
    // withheld.
    RepParam("R9", Valor(m.VALORIMPOSTO->AsFloat()));
    RepPrintSection(27);
  }
  FinalizarBloco();
}

// --- EFD withholdings ---

void TMonthlyClosingMap::CarregarNaturezasRetencao(TnClientDataSet* cursor, std::map<String, String>& dicionario) {
  // Code -> description, as the withholdings are keyed.
  auto lista = Nutil::PegarDefinicao(cursor->FieldByName("IndNatRet"));
  for (int i = 0; i < lista->Count(); ++i) {
    // Each line of the definition reads "code=description" and is split at the first equals sign,
    // so a description may contain another one. Lines without the sign are passed over, and a
    // repeated code keeps its last description.
    const String& linha = lista->Strings(i);
    const size_t igual = linha.find('=');
    if (igual != String::npos) dicionario[linha.substr(0, igual)] = linha.substr(igual + 1);
  }
}

void TMonthlyClosingMap::ImprimirRetencoesEFD() {
  // The copies are the map's: freed once this block has run, whatever way it ends.
  struct Liberar {
    TMonthlyClosingMap* map;
    ~Liberar() {
      map->FCdsRetencaoPIS.reset();
      map->FCdsRetencaoCOFINS.reset();
    }
  } liberar{this};
  // This test comes after liberar is declared, so the copies are released on the early returns as
  // well.
  if (!FDetalhaRetencao) return;
  // A copy is null when the block that makes it did not run, and can also exist without rows. Both
  // count as nothing to print.
  auto comLinhas = [](const std::unique_ptr<TnClientDataSet>& c) { return c && !c->IsEmpty(); };
  if (!comLinhas(FCdsRetencaoPIS) && !comLinhas(FCdsRetencaoCOFINS)) return;

  std::map<String, String> naturezas;
  RepParam("R1", "Retenções EFD");
  RepParam("R2", "");
  // With option 32 found, the two extra labels are shown and each line prints TipoDebito in R4.
  // Otherwise the labels are hidden and R4 stays blank, so caption and column have to change
  // together.
  const bool real = LocalizarOpcao(32);
  Rep()->LabelByName("Etiqueta79")->SetVisible(real);
  Rep()->LabelByName("Etiqueta80")->SetVisible(real);
  // Asks for room for the listed sections together before the title prints, so that the title is
  // not left alone at the foot of a page. Continuous output skips the check.
  if (!Rep()->CSLContinuo() && !Rep()->CanPrintSection({{13, 1}, {9, 1}, {16, 1}, {17, 1}})) RepEndOfPage(true);
  RepPrintSection(13);
  RepPrintSection(18);
  const std::pair<TnClientDataSet*, const char*> passos[] = {{FCdsRetencaoPIS.get(), "PIS/Pasep"},
                                                             {FCdsRetencaoCOFINS.get(), "COFINS"}};
  for (const auto& [c, rotulo] : passos) {
    if (!c) continue;
    // Each tax brings its own list of codes, so the one read for PIS is dropped before the COFINS
    // list is loaded.
    naturezas.clear();
    CarregarNaturezasRetencao(c, naturezas);
    if (c->IsEmpty()) continue;
    RepParam("R1", rotulo);
    RepParam("R2", "");
    RepPrintSection(13);
    TField* natureza = c->FieldByName("IndNatRet");
    // The order is the column order: VlRetApu goes to R5, and so on up to SldRet in R9. Moving a
    // name here moves its amount under another caption.
    const char* const montantes[] = {"VlRetApu", "VlRetDed", "VlRetPer", "VlRetDComp", "SldRet"};
    for (c->First(); !c->Eof(); c->Next()) {
      const String codigo = natureza->AsString();
      const auto descricao = naturezas.find(codigo);
      RepParam("R1", c->FieldByName("DataLctoFis")->AsString());
      // A code the list does not hold prints as itself.
      RepParam("R2", descricao == naturezas.end() ? codigo : descricao->second);
      RepParam("R3", c->FieldByName("PrRecRet")->AsString());
      RepParam("R4", real ? c->FieldByName("TipoDebito")->AsString() : String());
      for (int i = 0; i < 5; ++i) RepParam("R" + IntToStr(i + 5), Valor(c->FieldByName(montantes[i])->AsFloat()));
      RepPrintSection(19);
    }
  }
  RepPrintSection(9);
}
