// The lists of a period of the ISS book: the document lines copied from the document module, the services taken
// with ISSQN withheld laid over them, the services rendered merged by document, CFOP and CST, the withheld list and
// the adjustments of code 445 with their totals.
#include <algorithm>
#include <tuple>

#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"
#include "host/modules/DMPowerParam.h"
#include "host/rtl/DateUtils.h"
#include "reports/books/IssBookFlorianopolis/IssBookFlorianopolis.h"

namespace IssBookFlorianopolis {

namespace {

// Loads the lists of one period and prints them with their totals. CarregarMovimento fills the CST
// map, the withheld services rendered and the document lines, then lays the withheld services
// taken over those lines; AgruparSaidas merges the services rendered by document.
// ImprimirMovimento prints one list and, for origin "B", the withheld services and the adjustments
// after it. Its helpers talk through shared members: ATotalGeral, FTotalISS and FTotalComp carry
// the sums, while FTemRetida, FTotalRetido, FTotalRetidoISS and FTemSaiRetida decide the headings
// and the kind of total. The order in which these are set and cleared is therefore part of the
// result.
constexpr int kCodigoAjuste = 445;

String Valor(double v) { return FormatFloat("#,##0.00", v); }

// "n  a  m" for a range of numbers; the number alone without a different last one.
String Numeros(const String& numero, const String& final) {
  // "10" with a last number "12" gives "10  a  12"; "10" with "10" or with nothing gives "10".
  return final.empty() || final == numero ? numero : numero + "  a  " + final;
}

// A missing field reads as empty text, the same as a blank one, so callers need no test of their
// own.
String Texto(TField* f) { return f ? Trim(f->AsString()) : String(); }

// The withheld ISSQN of the services rendered: in the receipts mode by the receipts (tax kind 23) dated in the
// period, else by the withheld rows booked in it; only documents with a CFOP assessed for withheld ISSQN. A
// document without a model is none of model 98.
String SqlSaidasRetidas(bool recebimento) {
  // The subselect yields one value per document, so several CFOP rows do not multiply the withheld
  // row. With 5101 and 5933 on the same document, the greater prefix, 5933, is the one shown.
  const String cfop =
      "(select MAX(SUBSTR(cast(LC.CODIGOCFOP as varchar(10)), 1, 4)) CODIGOCFOP from LCTOFISSAICFOP LC WHERE "
      "LC.CODIGOEMPRESA = :CodigoEmpresa and LC.CODIGOESTAB = :CodigoEstab and LC.CHAVELCTOFISSAI = "
      "R.CHAVELCTOFISSAI) CODIGOCFOP";
  // The alias whose key the exists clause is tied to: the document table in the receipts query,
  // the withheld table in the other. Both aliases must keep existing in the query that uses them.
  const String documento = recebimento ? "S" : "R";
  const String apura =
      " and exists (select 1 from LCTOFISSAICFOP LC join CFOP C on C.CODIGOEMPRESA = LC.CODIGOEMPRESA and "
      "C.CODIGOESTAB = LC.CODIGOESTAB and C.CODIGOCFOP = LC.CODIGOCFOP where LC.CODIGOEMPRESA = " +
      documento + ".CODIGOEMPRESA and LC.CODIGOESTAB = " + documento +
      ".CODIGOESTAB and LC.CHAVELCTOFISSAI = " + documento + ".CHAVELCTOFISSAI and C.APURAISSQNRET = '1')";
  // This query gives one row per receipt, with the base and tax of that receipt, so a document
  // received in two parts within the period appears twice. Both queries return the column names
  // that CarregarSaidasRetidas reads.
  if (recebimento)
    return "select R.CHAVELCTOFISSAI, P.VALOR as VALORISSQN, P.BASECALCULO as BASECALCULOISSQN, P.DATAPAGAMENTO as "
           "DATAPGTOISSQN, S.NumeroNF, S.NumeroNFFinal, S.EspecieNF, S.SerieNF, S.CDModelo, " +
           cfop +
           " from LCTOFISSAIRETIDO R join LCTOFISSAIRETIDOPAGAMENTO P on P.CODIGOEMPRESA = R.CODIGOEMPRESA and "
           "P.CHAVELCTOFISSAI = R.CHAVELCTOFISSAI and P.TIPOIMPOSTO = 23 join LCTOFISSAI S on S.CODIGOEMPRESA = "
           "R.CODIGOEMPRESA and S.CHAVELCTOFISSAI = R.CHAVELCTOFISSAI and coalesce(S.CDModelo, '') <> '98' and "
           "P.DATAPAGAMENTO between :DataInicial and :DataFinal where R.CODIGOEMPRESA = :CodigoEmpresa and "
           "R.CODIGOESTAB = :CodigoEstab" +
           apura;
  return "select R.CODIGOEMPRESA, R.CODIGOESTAB, R.CHAVELCTOFISSAI, R.VALORISSQN, R.BASECALCULOISSQN, "
         "R.DATAPGTOISSQN, S.NumeroNF, S.NumeroNFFinal, S.EspecieNF, S.SerieNF, S.CDModelo, " +
         cfop +
         " from LCTOFISSAIRETIDO R join LCTOFISSAI S on S.CODIGOEMPRESA = R.CODIGOEMPRESA and S.CHAVELCTOFISSAI = "
         "R.CHAVELCTOFISSAI where R.CODIGOEMPRESA = :CodigoEmpresa and R.CODIGOESTAB = :CodigoEstab and "
         "R.DATALCTOFIS between :DataInicial and :DataFinal and coalesce(S.CDModelo, '') <> '98'" +
         apura;
}

// The services taken with ISSQN withheld over the whole range; a CFOP whose purpose was never set is no adjustment.
const char* const kSqlEntradasRetidas =
    "select R.DATALCTOFIS, R.NUMERONF, R.ESPECIENF, R.SERIENF, R.CODIGOCFOP, R.VALORCONTABIL, R.BASECALCULOISSQN "
    "BASEIMPOSTO, R.ALIQISSQN ALIQIMPOSTO, R.VALORISSQN VALORIMPOSTO, P.NOMEPESSOA, P.CODIGOMUNIC, R.CODIGOPESSOA, "
    "P.SIGLAESTADO, P.INSCRFEDERAL, R.CODIGOESTAB, C.CONTACTBLIVRO, R.CHAVELCTOFISENTRETIDO CHAVELCTO from "
    "LCTOFISENTRETIDO R join CFOP C on C.CODIGOEMPRESA = R.CODIGOEMPRESA and C.CODIGOESTAB = R.CODIGOESTAB and "
    "C.CODIGOCFOP = R.CODIGOCFOP join PESSOA P on P.CODIGOPESSOA = R.CODIGOPESSOA where R.CODIGOEMPRESA = "
    ":pCodigoEmpresa and R.CODIGOESTAB = :pCodigoEstab and R.DATALCTOFIS between :pDataInicial and :pDataFinal and "
    "((R.BASECALCULOISSQN <> 0) or (R.ALIQISSQN <> 0) or (R.VALORISSQN <> 0)) and coalesce(C.FINALIDADE, 0) <> 3";

// Six fields of an adjustment's observation: a field ends at ";", "#", a blank or the end of the text; one ended by
// "#" does not count, and reading past the end gives empty fields that do. Gives the count.
int LerCampos(const String& texto, String (&campos)[6]) {
  // Traced with "NF;1;123;5933;0": four fields end at ";", the fifth takes the rest of the text,
  // and the sixth is read past the end as empty, so the count is 6. With "NF#1;123;5933;0" the
  // first field is still stored but not counted, and the result is 5. Two separators in a row give
  // an empty field, and text after the sixth field is ignored.
  size_t pos = 0;
  int contados = 0;
  for (String& campo : campos) {
    if (pos >= texto.size()) {
      campo.clear();
      ++contados;
      continue;
    }
    const size_t fim = texto.find_first_of(";# ", pos);
    if (fim == String::npos) {
      campo = texto.substr(pos);
      pos = texto.size();
      ++contados;
      continue;
    }
    campo = texto.substr(pos, fim - pos);
    if (texto[fim] != '#') ++contados;
    pos = fim + 1;
  }
  return contados;
}

}  // namespace

// A document without a row in the map gives "0", while a row whose CST is null gives empty text.
// AgruparSaidas compares these results, so the two cases count as different situations.
String TIssBookFlorianopolis::Cst(const String& origem, int64_t chave) const {
  auto it = cdsAdic.find({origem, chave});
  if (it == cdsAdic.end()) return "0";
  return it->second.IsNull() ? String() : it->second.AsString();
}

// The map and the lists belong to one period and are rebuilt on each call. FDMFisco must already
// have been executed for the period, and CarregarEntradasRetidas must come last because it changes
// the lines copied here.
void TIssBookFlorianopolis::CarregarMovimento() {
  CarregarInfAdicionais();
  CarregarSaidasRetidas();
  // The module's lines, each list a copy of its own: the services rendered, and the services taken with those
  // whose ISSQN the establishment withheld.
  cdsSaidas.clear();
  cdsEntradas.clear();
  TnClientDataSet* ds = FDMFisco->ResultCursor("nClientDataSet");
  TField* origem = ds->FieldByName("Origem");
  TField* data = ds->FieldByName("DataLctoFis");
  TField* final = ds->FieldByName("NumeroNFFinal");
  for (ds->First(); !ds->Eof(); ds->Next()) {
    TLinha l;
    l.Origem = Texto(origem);
    l.CodigoEstab = ds->FieldByName("CodigoEstab")->AsInteger();
    l.CodigoPessoa = ds->FieldByName("CodigoPessoa")->AsInteger();
    l.SiglaEstado = Texto(ds->FieldByName("SiglaEstado"));
    l.CodigoMunic = ds->FieldByName("CodigoMunic")->AsInteger();
    // The time of day is dropped because the line is later compared with whole dates. A document
    // of 31 March at 14:00 would otherwise fall after a period end of 31 March and miss the
    // withheld row of the same day.
    l.DataLctoFis = DateOf(data->AsDateTime());
    l.NumeroNF = Texto(ds->FieldByName("NumeroNF"));
    l.NumeroNFFinal = final->IsNull() ? String() : Texto(final);
    l.EspecieNF = Texto(ds->FieldByName("EspecieNF"));
    l.SerieNF = Texto(ds->FieldByName("SerieNF"));
    l.SubSerieNF = Texto(ds->FieldByName("SubSerieNF"));
    l.CodigoCFOP = Texto(ds->FieldByName("CodigoCFOP"));
    l.CDModelo = Texto(ds->FieldByName("CDMODELO"));
    // The line's own accounting value: a service document has no ICMS line to share it from.
    l.ValorContabil = ds->FieldByName("ValorContabilCFOP")->AsFloat();
    l.BaseImposto = ds->FieldByName("BaseImposto")->AsFloat();
    l.AliqImposto = ds->FieldByName("AliqImposto")->AsFloat();
    l.ValorImposto = ds->FieldByName("ValorImposto")->AsFloat();
    l.Isentas = ds->FieldByName("IsentasImposto")->AsFloat();
    l.Outras = ds->FieldByName("OutrasImposto")->AsFloat();
    l.ContaCtbLivro = Texto(ds->FieldByName("ContaCtbLivro"));
    l.ChaveLcto = ds->FieldByName("ChaveLcto")->AsLargeInt();
    l.Cancelada = StrToIntDef(Texto(ds->FieldByName("Cancelada")), 0) == 1;
    (l.Origem == "B" ? cdsSaidas : cdsEntradas).push_back(std::move(l));
  }
  CarregarEntradasRetidas();
}

void TIssBookFlorianopolis::CarregarInfAdicionais() {
  // Made on first use and kept for the following periods; Reiniciar comes before the parameters
  // are set anew for each execution.
  if (!FDMISS) FDMISS = TnDMPowerParam::Criar("TnFisDPListarLctoFisISS");
  FDMISS->Reiniciar();
  auto set = [this](const char* nome, const String& valor) { FDMISS->Params()->Param(nome)->SetValue(valor); };
  set("pCodigoEmpresa", IntToStr(FCodigoEmpresa));
  set("pCodigoEstab", IntToStr(FCodigoEstab));
  // In the receipts mode a period takes receipts of documents of earlier years.
  set("pDataInicial", DateToStr(FOPcaoVcto ? EncodeDate(2009, 1, 1) : FDataInicial));
  set("pDataFinal", DateToStr(FDataFinal));
  set("pListarSaida", "1");
  set("pListarEntradaRet", "1");
  set("pListarEntrada", FListarServicoEnt ? "1" : "0");
  FDMISS->Executar();
  // The key joins origin and document key, so equal key numbers of different origins stay apart.
  // If the module repeats a pair, the last row wins.
  cdsAdic.clear();
  TnClientDataSet* ds = FDMISS->ResultCursor("nClientDataSet");
  TField* cst = ds->FindField("CST");
  for (ds->First(); !ds->Eof(); ds->Next())
    cdsAdic[{Texto(ds->FieldByName("ORIGEM")), ds->FieldByName("CHAVELCTOFIS")->AsLargeInt()}] =
        cst ? cst->AsVariant() : Variant();
}

void TIssBookFlorianopolis::CarregarSaidasRetidas() {
  cdsSaidasRet.clear();
  // The four values stand in the order in which their names first appear in either form of the
  // query: company, establishment, first date, last date. A change to the SQL must keep that order
  // in step with this array.
  std::unique_ptr<TnClientDataSet> ds(
      Nutildb::ExecutarSQL(SqlSaidasRetidas(FOPcaoVcto),
                           VarArrayOf({FCodigoEmpresa, FCodigoEstab, FPeriodos.DataInicial(), FPeriodos.DataFinal()})));
  ds->SetIndexFieldNames("CHAVELCTOFISSAI");
  TField* final = ds->FieldByName("NumeroNFFinal");
  for (ds->First(); !ds->Eof(); ds->Next()) {
    TRetida r;
    r.Base = ds->FieldByName("BASECALCULOISSQN")->AsFloat();
    r.Valor = ds->FieldByName("VALORISSQN")->AsFloat();
    r.NumeroNF = Texto(ds->FieldByName("NumeroNF"));
    r.NumeroNFFinal = final->IsNull() ? String() : Texto(final);
    r.Especie = Texto(ds->FieldByName("EspecieNF"));
    r.Serie = Texto(ds->FieldByName("SerieNF"));
    r.Chave = ds->FieldByName("CHAVELCTOFISSAI")->AsLargeInt();
    r.CFOP = Texto(ds->FieldByName("CODIGOCFOP")).substr(0, 4);
    cdsSaidasRet.push_back(std::move(r));
  }
}

void TIssBookFlorianopolis::CarregarEntradasRetidas() {
  curEntradasRet.reset(
      Nutildb::ExecutarSQL(kSqlEntradasRetidas, VarArrayOf({FCodigoEmpresa, FCodigoEstab, FDataInicial, FDataFinal})));
  curEntradasRet->SetIndexFieldNames("DATALCTOFIS;NUMERONF;ESPECIENF;SERIENF");
  // Without pListarServico only the services taken with withheld ISSQN are listed.
  if (!FListarServicoEnt) cdsEntradas.clear();
  auto chave = [](const TLinha& l) {
    return std::make_tuple(l.DataLctoFis, l.CodigoPessoa, l.NumeroNF, l.EspecieNF, l.SerieNF, l.SubSerieNF);
  };
  // The search below does not compare the sub-series, while this sort does. Among lines equal in
  // all the compared fields, the one with the lowest sub-series therefore comes first and is the
  // one found.
  std::stable_sort(cdsEntradas.begin(), cdsEntradas.end(),
                   [&](const TLinha& a, const TLinha& b) { return chave(a) < chave(b); });
  TnClientDataSet* ds = curEntradasRet.get();
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const TDateTime data = DateOf(ds->FieldByName("DATALCTOFIS")->AsDateTime());
    const int pessoa = ds->FieldByName("CODIGOPESSOA")->AsInteger();
    const String numero = Texto(ds->FieldByName("NUMERONF"));
    const String especie = Texto(ds->FieldByName("ESPECIENF"));
    const String serie = Texto(ds->FieldByName("SERIENF"));
    auto it = std::find_if(cdsEntradas.begin(), cdsEntradas.end(), [&](const TLinha& l) {
      return l.DataLctoFis == data && l.CodigoPessoa == pessoa && l.NumeroNF == numero && l.EspecieNF == especie &&
             l.SerieNF == serie;
    });
    TLinha novo;
    // The reference stands for the matching line or for a new one, so the four amounts below are
    // written once for both cases. On a match they replace the module's amounts and are not added:
    // a line with base 1,000.00 and a withheld row with base 800.00 ends with 800.00.
    TLinha& l = it != cdsEntradas.end() ? *it : novo;
    l.ValorContabil = ds->FieldByName("VALORCONTABIL")->AsFloat();
    l.BaseImposto = ds->FieldByName("BASEIMPOSTO")->AsFloat();
    l.AliqImposto = ds->FieldByName("ALIQIMPOSTO")->AsFloat();
    l.ValorImposto = ds->FieldByName("VALORIMPOSTO")->AsFloat();
    // A matched line keeps its own origin, CFOP and document key; only an unmatched row goes on to
    // be completed and appended.
    if (it != cdsEntradas.end()) continue;
    l.Origem = "C";
    l.CodigoEstab = ds->FieldByName("CODIGOESTAB")->AsInteger();
    l.CodigoPessoa = pessoa;
    l.CodigoMunic = ds->FieldByName("CODIGOMUNIC")->AsInteger();
    l.DataLctoFis = data;
    // First and last number are set equal so that Numeros prints the number alone.
    l.NumeroNF = l.NumeroNFFinal = numero;
    l.EspecieNF = especie;
    l.SerieNF = l.SubSerieNF = serie;
    l.CodigoCFOP = Texto(ds->FieldByName("CODIGOCFOP"));
    l.ContaCtbLivro = Texto(ds->FieldByName("CONTACTBLIVRO"));
    l.ChaveLcto = ds->FieldByName("CHAVELCTO")->AsLargeInt();
    cdsEntradas.push_back(std::move(l));
  }
  // New lines were appended at the end, so the list is sorted again to put them in date order
  // among the others. The stable sort leaves lines with equal keys in their present order.
  std::stable_sort(cdsEntradas.begin(), cdsEntradas.end(),
                   [&](const TLinha& a, const TLinha& b) { return chave(a) < chave(b); });
}

void TIssBookFlorianopolis::AgruparSaidas() {
  // Lines merge only when the document's six key values and the CST are all equal; different CSTs never merge.
  std::vector<TLinha> agrupadas;
  // Runs parallel to agrupadas: the key at a position describes the line at the same position, so
  // both vectors must grow together. The search is linear, and the merged lines keep the order in
  // which each key first appeared.
  std::vector<std::tuple<int, int, String, int, String, String, String>> chaves;
  for (TLinha& l : cdsSaidas) {
    auto k = std::make_tuple(l.CodigoEstab, l.CodigoPessoa, l.SiglaEstado, l.CodigoMunic, l.NumeroNF, l.CodigoCFOP,
                             Cst("B", l.ChaveLcto));
    auto it = std::find(chaves.begin(), chaves.end(), k);
    if (it == chaves.end()) {
      chaves.push_back(std::move(k));
      agrupadas.push_back(std::move(l));
      continue;
    }
    TLinha& h = agrupadas[static_cast<size_t>(it - chaves.begin())];
    // Only the amounts are added; date, series, rate and document key stay those of the first
    // line. Two lines of document 100 with the same key and bases of 60.00 and 40.00 become one
    // line with base 100.00. The CST printed later is looked up by the first line's key, which is
    // sound because the CST is part of the merge key.
    h.BaseImposto += l.BaseImposto;
    h.ValorContabil += l.ValorContabil;
    h.ValorImposto += l.ValorImposto;
    h.Isentas += l.Isentas;
    h.Outras += l.Outras;
  }
  cdsSaidas = std::move(agrupadas);
}

// Report parameters keep their value from one printed section to the next, so the columns one list
// fills are emptied before another list or line uses the same layout.
void TIssBookFlorianopolis::LimparParametros() {
  for (const char* n : {"pNumeroNF",      "pEsp",         "pBs",           "pValorRet",    "pPessoa",
                        "pSerie",         "pCNPJ",        "pMunicipio",    "pUF",          "R1",
                        "pData",          "pTexto",       "pEspecieNF",    "pSerieNF",     "pContaCtbLivro",
                        "pValorContabil", "pBaseCalculo", "pValorImposto", "pAliqImposto", "pIsentas",
                        "pOutras",        "pCodigoCFOP"})
    RepParam(n, "");
}

void TIssBookFlorianopolis::ImprimirMovimento(const String& origem, const std::vector<TLinha>& lista) {
  LimparParametros();
  const TDateTime ini = FPeriodos.DataInicial(), fim = FPeriodos.DataFinal();
  // These pointers refer to elements of the list passed in, which must not be changed or reordered
  // until printing ends.
  std::vector<const TLinha*> linhas;
  for (const TLinha& l : lista) {
    if (origem == "A" && l.BaseImposto == 0 && l.AliqImposto == 0 && l.ValorImposto == 0) continue;
    // The withheld services taken are loaded for the whole range asked for, so in a run from
    // January to March the February call must drop the January and March lines here.
    if (l.DataLctoFis < ini || l.DataLctoFis > fim || l.CDModelo == "98") continue;
    linhas.push_back(&l);
  }
  // Each list its own totals, also after a list without lines.
  ATotalGeral = TRecTotal();
  if (linhas.empty()) FKit.ImprimirPeriodoSemMovimentacao(false);
  const bool retidas = origem == "B" && !cdsSaidasRet.empty();
  FKit.ForcarFimPagina();
  for (const TLinha* l : linhas) {
    LimparParametros();
    ImprimirLinha(*l);
    ATotalGeral.ValorContabil += l->ValorContabil;
    ATotalGeral.BaseCalculo += l->BaseImposto;
    ATotalGeral.ValorImposto += l->ValorImposto;
  }
  // Both adjustment flags are still false for the services rendered, so this prints the plain
  // total and leaves ATotalGeral intact for the ISS due worked out after the adjustments.
  if (!linhas.empty()) ImprimirTotal();
  FKit.ForcarFimPagina();
  if (retidas) {
    FKit.ForcarFimPagina();
    // Set before any withheld row is printed, because DoAfterSection reads it to choose the
    // headings of the page that receives the rows.
    FTemRetida = true;
    ImprimirRetidos();
    // ImprimirRetidos clears this flag before it returns, so it has to be set after the call. It
    // makes the next ImprimirTotal print the adjustments and the ISS due.
    FTotalRetido = true;
    if (!linhas.empty()) {
      ImprimirTotal();
      FTotalComp = 0;
    }
  } else if (origem == "B") {
    ImprimirOutrasOperacoes();
  }
  // FTemSaiRetida is false here when the services rendered had no withheld row with a value.
  // Adjustments may still have been printed, and FTemRetida then asks for their total. The flag
  // ends up true in either case, so the later call for the services taken in the same period skips
  // this block.
  if (!FTemSaiRetida) {
    if (FTemRetida) ImprimirTotal();
    FTemRetida = false;
    FTotalRetidoISS = false;
    FTemSaiRetida = true;
    FTotalComp = 0;
  }
  LimparParametros();
}

void TIssBookFlorianopolis::ImprimirLinha(const TLinha& l) {
  // The room on the page is tested before the parameters of the line are filled; when section 17
  // does not fit, the line starts on a new page under fresh headings.
  if (!Rep()->CanPrintSection(17)) FKit.ForcarFimPagina();
  RepParam("pData", DateToStr(l.DataLctoFis));
  RepParam("pEsp", l.EspecieNF);
  RepParam("pSerie", l.SerieNF);
  RepParam("pNumeroNF", Numeros(l.NumeroNF, l.NumeroNFFinal));
  RepParam("pCanc", l.Cancelada ? "Sim" : "Não");
  RepParam("pCodContabil", l.ContaCtbLivro);
  RepParam("pValorContabil", Valor(l.ValorContabil));
  RepParam("pBaseCalculo", Valor(l.BaseImposto));
  RepParam("pAliquota", Valor(l.AliqImposto));
  RepParam("pValorISS", Valor(l.ValorImposto));
  RepParam("pCfps", l.CodigoCFOP.substr(0, 4));
  RepParam("pCST", Cst(l.Origem, l.ChaveLcto));
  RepParam("pVlrComp", "");
  RepPrintSection(12);
}

void TIssBookFlorianopolis::ImprimirTotal() {
  RepParam("pTotalVlr", Valor(ATotalGeral.ValorContabil));
  RepParam("pTotalBS", Valor(ATotalGeral.BaseCalculo));
  RepParam("pTotalISS", Valor(ATotalGeral.ValorImposto));
  // Either flag turns the total into two rows of section 19, first the adjustments and then the
  // tax due. Both flags are cleared on the way out, so the next list gets a plain total again.
  if (FTotalRetido || FTotalRetidoISS) {
    RepParam("pTotalAjuste", "Total dos Ajustes");
    RepParam("pTotalGeralISS", Valor(FTotalISS));
    RepParam("pTotalGeralComp", Valor(FTotalComp));
    if (Modelo(2)) RepPrintSection(22);
    RepPrintSection(19);
    RepParam("pTotalGeralComp", "");
    // The tax of the services rendered less the withheld and the adjustment sums: 500.00 with
    // 120.00 withheld and 30.00 of adjustments leaves 350.00. The sums are zeroed only after this
    // has been worked out.
    RepParam("pTotalGeralISS", Valor(ATotalGeral.ValorImposto - FTotalISS - FTotalComp));
    ATotalGeral.ValorImposto = 0;
    FTotalISS = 0;
    RepParam("pTotalAjuste", "Total do ISS Devido");
    RepPrintSection(19);
    if (Modelo(2)) RepPrintSection(22);
    FTotalRetido = FTotalRetidoISS = false;
    FKit.ForcarFimPagina();
    return;
  }
  if (Modelo(1)) {
    RepPrintSection(13);
  } else {
    RepPrintSection(20);
    RepPrintSection(13);
    RepPrintSection(20);
  }
}

void TIssBookFlorianopolis::ImprimirRetidos() {
  FTotalISS = 0;
  for (const TRetida& r : cdsSaidasRet) {
    // A row without withheld tax is neither printed nor counted. If every row is like that,
    // FTemSaiRetida stays false, which ImprimirMovimento tests afterwards.
    if (r.Valor == 0) continue;
    // The taker, its registration and town are not read: their columns print empty.
    RepParam("pNumeroNF", Numeros(r.NumeroNF, r.NumeroNFFinal));
    RepParam("pEsp", r.Especie);
    RepParam("pSerie", r.Serie);
    for (const char* n : {"pPessoa", "pCNPJ", "pMunicipio", "pUF"}) RepParam(n, "");
    RepParam("pBs", Valor(r.Base));
    RepParam("pValorRet", Valor(r.Valor));
    RepParam("pValorISS", Valor(r.Valor));
    RepParam("pCfps", r.CFOP.substr(0, 4));
    RepParam("pCST", Cst("B", r.Chave));
    // The tax total of the whole list, already complete because the document lines were printed
    // and summed first; the same figure repeats on each row.
    RepParam("pVlrAp", Valor(ATotalGeral.ValorImposto));
    RepParam("pVlrComp", "");
    FTotalISS += r.Valor;
    FTemSaiRetida = true;
    RepPrintSection(18);
  }
  // The adjustments follow the withheld rows while FTemRetida is still set, so they can share the
  // same headings. FTotalISS is left standing for the total that the caller prints next.
  ImprimirOutrasOperacoes();
  FTotalRetido = false;
  FTemRetida = false;
}

void TIssBookFlorianopolis::ImprimirOutrasOperacoes() {
  // Starts from zero on each call, since the sum must hold only the adjustments of this period
  // when ImprimirTotal subtracts it.
  FTotalComp = 0;
  FTotalRetidoISS = false;
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      "select CODIGOEMPRESA,CODIGOESTAB,CODIGOOPERACAOFIS,DATALCTOFIS,SEQ,TIPOOPERACAO,VALOROUTRAOPERACAOFIS, "
      "VALOROUTRAOPERACAOFIS2,VALOROUTRAOPERACAOFIS3,TIPODOCUMENTO,NUMERODOCUMENTO,OBSERVOUTRAOPERACAOFIS from "
      "OUTRAOPERACAOFIS where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB   = :pCodigoEstab and DATALCTOFIS "
      "between :pDataIni and :pDataFim and CODIGOOPERACAOFIS = :pCodigOperacao order by DATALCTOFIS, SEQ",
      VarArrayOf({FCodigoEmpresa, FCodigoEstab, FPeriodos.DataInicial(), FPeriodos.DataFinal(), kCodigoAjuste})));
  if (ds->IsEmpty()) {
    FTemRetida = false;
    FTotalRetidoISS = false;
    return;
  }
  // The withheld amounts of the last withheld line are no adjustment's: cleared with the others.
  const char* const ajuste[] = {"pEsp",     "pSerie",    "pNumeroNF", "pCfps",    "pCST",
                                "pVlrComp", "pValorISS", "pBs",       "pValorRet"};
  RepParam("pVlrAp", Valor(ATotalGeral.ValorImposto));
  for (const char* n : ajuste) RepParam(n, "");
  TField* obs = ds->FieldByName("OBSERVOUTRAOPERACAOFIS");
  TField* valor = ds->FieldByName("VALOROUTRAOPERACAOFIS");
  for (ds->First(); !ds->Eof(); ds->Next()) {
    for (const char* n : ajuste) RepParam(n, "");
    const String texto = obs->IsNull() ? String() : obs->AsString();
    String campos[6];
    int contados = 0;
    if (!texto.empty() && texto != " ") {
      contados = LerCampos(texto, campos);
      // The first five names in ajuste must keep the order in which the fields are typed: kind,
      // series, number, CFPS and CST. The sixth field is read only for the count and is not
      // printed.
      for (int i = 0; i < 5; ++i) RepParam(ajuste[i], campos[i]);
    }
    RepParam("pVlrComp", Valor(valor->AsFloat()));
    // Only an adjustment with all six fields counted is printed and added to the sum. An empty
    // observation leaves the count at 0, and a field ended by "#" leaves it below 6; neither
    // changes the ISS due.
    if (contados != 6) continue;
    FTotalRetidoISS = true;
    // Set before the row is printed, so that a page opened by this row carries the adjustment
    // headings even when the period has no withheld services.
    FTemRetida = true;
    FTotalComp += valor->AsFloat();
    RepPrintSection(18);
  }
}

}  // namespace IssBookFlorianopolis
