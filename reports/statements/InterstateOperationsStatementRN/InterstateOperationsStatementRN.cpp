// The RN interstate-operations statement: the queries from constant templates, the states' lines with the others
// apart, the two blocks and their page ends.
#include "reports/statements/InterstateOperationsStatementRN/InterstateOperationsStatementRN.h"

#include <memory>

#include "frame/nrwBaseDllReg.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutil.h"
#include "host/data/Nutildb.h"

namespace {

// Section numbers of the report layout. State lines, the others' line and the TOTAIS line of a
// block share one section (10 or 12), and both blocks close with 13.
constexpr int kCabEntradas = 9, kEntrada = 10, kCabSaidas = 11, kSaida = 12, kFechamento = 13;
const char* const kOutros = "Outros / sem UF";

// The lines of one side (%0: ENT or SAI) whose CFOP begins with 2 or 6, every tax but ISSQN (%2), by the party's
// state; %1 the exits' taxpayer flag, %3 the entries' use-and-consumption and fixed-asset sums. The lines join their
// document by its key alone: with the establishment in the join too, SQLite walks all of the establishment's lines
// for each document.
const char* const kTotais =
    "select P.SIGLAESTADO SIGLAESTADO, %1:s %3:s cast(SUM(LC.VALORCONTABIL) as numeric(16,2)) VALORCONTABIL, "
    "cast(SUM(LC.BASEIMPOSTO) as numeric(16,2)) BASECALCULO, cast(SUM(LC.OUTRASIMPOSTO) as numeric(16,2)) OUTRAS "
    "from LCTOFIS%0:sCFOP LC join LCTOFIS%0:s L on LC.CODIGOEMPRESA = L.CODIGOEMPRESA and LC.CHAVELCTOFIS%0:s = "
    "L.CHAVELCTOFIS%0:s join PESSOA P on P.CODIGOPESSOA = L.CODIGOPESSOA "
    "where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS BETWEEN :pDataIni "
    "and :pDataFim and CAST(SUBSTR(cast(LC.CODIGOCFOP as varchar(10)), 1, 1) as integer) in (2, 6) and "
    "LC.TIPOIMPOSTO <> %2:s group by P.SIGLAESTADO %4:s";

// By the CFOP's first four digits: a CFOP with a complement (2556001) is of its four-digit code's kind.
const char* const kUsoConsumo =
    "cast(SUM(case when CAST(SUBSTR(cast(LC.CODIGOCFOP as varchar(10)), 1, 4) as integer) in (2556, 2407) then "
    "LC.VALORCONTABIL else 0 end) as numeric(16,2)) VLRUSOCONSUMO, cast(SUM(case when "
    "CAST(SUBSTR(cast(LC.CODIGOCFOP as varchar(10)), 1, 4) as integer) in (2551, 2406) then LC.VALORCONTABIL else 0 "
    "end) as numeric(16,2)) VLRATIVOIMOB, ";

// %0 is the side and %1 the operation filter. Grouping by the ST row's state and also by the
// party's state returns both, so CarregarTotais can choose between them row by row. The interstate
// test here is on the ST row's own CFOP.
const char* const kST =
    "select ST.SIGLAESTADO, ST.CODIGOOPERACAOFIS, P.SIGLAESTADO SIGLAESTADOPESSOA, cast(SUM(ST.VALORSUBTRIBUT) as "
    "numeric(16,2)) VALORSUBTRIBUT from LCTOFIS%0:s L join LCTOFIS%0:sSUBTRIBUT ST on ST.CODIGOEMPRESA = "
    "L.CODIGOEMPRESA and ST.CHAVELCTOFIS%0:s = L.CHAVELCTOFIS%0:s join PESSOA P on P.CODIGOPESSOA = L.CODIGOPESSOA "
    "where L.CODIGOEMPRESA = :pCodigoEmpresa and L.CODIGOESTAB = :pCodigoEstab and L.DATALCTOFIS BETWEEN :pDataIni "
    "and :pDataFim and CAST(SUBSTR(cast(ST.CODIGOCFOP as varchar(10)), 1, 1) as integer) in (2, 6) %1:s group by "
    "ST.SIGLAESTADO, ST.CODIGOOPERACAOFIS, P.SIGLAESTADO";

// Replaces each "%n:s" by its argument (the arguments are constants of this unit).
String Formatar(String texto, const std::vector<String>& args) {
  // Arguments are put in by position, one after another, so a marker with a higher number inside
  // an inserted text would be replaced too. With "ENT" as argument 0, "LCTOFIS%0:sCFOP" becomes
  // "LCTOFISENTCFOP".
  for (size_t i = 0; i < args.size(); ++i) {
    const String marca = "%" + IntToStr(static_cast<int>(i)) + ":s";
    // The search resumes after the inserted text, so an argument that contained its own marker
    // could not make the loop endless.
    for (size_t p = texto.find(marca); p != String::npos; p = texto.find(marca, p + args[i].size()))
      texto.replace(p, marca.size(), args[i]);
  }
  return texto;
}

// Builds the condition appended to the where clause of kST, hence the leading "and". The list must
// hold at least one code, because PostgreSQL rejects an empty IN ().
String Operacoes(std::initializer_list<int> codigos) {
  String s;
  for (int c : codigos) s += (s.empty() ? "" : ", ") + Nutil::ValorParaSQL(Variant(static_cast<double>(c)), ftFloat);
  return " and ST.CODIGOOPERACAOFIS IN (" + s + ")";
}

// A SUM over nothing but nulls is null; it counts as zero here so that the running sums stay
// usable.
double Num(TField* f) { return f->IsNull() ? 0.0 : f->AsFloat(); }

String Montante(double v) { return FormatFloat("##,###,##0.00", v); }

}  // namespace

// Adds field by field. An amount added to the record must be added here too, or the TOTAIS line
// will leave it out.
void TInterstateOperationsStatementRN::TRecTotal::Somar(const TRecTotal& o) {
  VALORCONTABIL += o.VALORCONTABIL;
  BASECALCULO += o.BASECALCULO;
  OUTRAS += o.OUTRAS;
  VALORCONTABILNCONT += o.VALORCONTABILNCONT;
  BASECALCULONCONT += o.BASECALCULONCONT;
  VLRUSOCONSUMO += o.VLRUSOCONSUMO;
  VLRATIVOIMOB += o.VLRATIVOIMOB;
  PETROLEOENERG += o.PETROLEOENERG;
  OUTROSPRODUTOS += o.OUTROSPRODUTOS;
}

TInterstateOperationsStatementRN::TInterstateOperationsStatementRN(TnrwReport* rep) : TnrwBaseDll(rep) {}

String TInterstateOperationsStatementRN::GetSql(int mov) {
  // The exits carry the taxpayer flag in both the select list and the group by, so one state can
  // return two rows. The entries leave both places blank and fill %3 with the use-and-consumption
  // and fixed-asset sums instead.
  return mov == 1 ? Formatar(kTotais, {"ENT", " ", "2", kUsoConsumo, " "})
                  : Formatar(kTotais, {"SAI", "L.CONTRIBUINTE, ", "2", " ", ", L.CONTRIBUINTE"});
}

String TInterstateOperationsStatementRN::GetSqlST(int mov) {
  // Each side has its own operation codes; CarregarTotais later separates 11401 from the rest of
  // the entries' codes.
  return mov == 1 ? Formatar(kST, {"ENT", Operacoes({11401, 11446, 11447})})
                  : Formatar(kST, {"SAI", Operacoes({11402, 11444, 11445, 11403})});
}

void TInterstateOperationsStatementRN::ImprimirInterno() {
  TnClientDataSet* main = DataSet();
  // With no establishment nothing is printed, and the dates are not checked either.
  if (!main || main->IsEmpty()) return;
  TField* fldEmpresa = main->FieldByName("CODIGOEMPRESA");
  TField* fldEstab = main->FieldByName("CODIGOESTAB");
  main->FieldByName("NOMEESTAB");
  main->FieldByName("NOMEEMPRESA");
  // Parameters and states are the same for every establishment, so they are loaded once. The dates
  // must be read before pPeriodo is composed, and the states before CarregarTotais, which looks
  // them up through Chave.
  CarregarParams();
  CarregarEstado();
  RepParam("pPeriodo", DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal));
  const int total = main->RecordCount();
  int feitos = 0;
  for (main->First(); !main->Eof();) {
    CarregarTotais(fldEmpresa->AsInteger(), fldEstab->AsInteger());
    ListarEntradas();
    ListarSaida();
    Rep()->CSLShowProgress(++feitos, total);
    main->Next();
    // Outside continuous mode each establishment ends its page.
    if (!Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
  }
}

// A date that cannot be read would select the documents of 30/12/1899 as if all were well.
void TInterstateOperationsStatementRN::CarregarParams() {
  if (!TryStrToDate(Trim(RepParam("pDataInicial")), FDataInicial)) throw Exception("Data inicial inválida.");
  if (!TryStrToDate(Trim(RepParam("pDataFinal")), FDataFinal)) throw Exception("Data final inválida.");
  // A missing or non-numeric value counts as 0, which lists just the states with operations.
  FListarEstado = StrToIntDef(Trim(RepParam("pListarEstado")), 0) == 1;
}

void TInterstateOperationsStatementRN::CarregarEstado() {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(
      " Select SIGLAESTADO, NOMEESTADO from ESTADO where (ESTADOBRASIL = '1') and (SIGLAESTADO <> 'ZF') order by "
      "SIGLAESTADO ",
      Variant()));
  // The query's order by code becomes the print order of both blocks.
  FEstados.clear();
  for (ds->First(); !ds->Eof(); ds->Next())
    FEstados.emplace_back(ds->FieldByName("SIGLAESTADO")->AsString(), ds->FieldByName("NOMEESTADO")->AsString());
}

// The comparison is exact. "EX", whose ESTADOBRASIL is '0' in the tests, is not in the list and so
// yields "".
String TInterstateOperationsStatementRN::Chave(const String& sigla) const {
  for (const auto& e : FEstados)
    if (e.first == sigla) return sigla;
  return "";
}

// The totals and the ST of both sides by state. An ST row with a state of its own counts for that state, one without
// for the party's state; on the entries operation 11401 is petroleum and energy, the others other products.
void TInterstateOperationsStatementRN::CarregarTotais(int empresa, int estab) {
  // The values stand in the order in which the parameters appear in both templates: company,
  // establishment, start, end.
  const Variant valores = VarArrayOf({empresa, estab, FDataInicial, FDataFinal});
  // Both maps hold one establishment at a time; without clearing, the previous one's amounts would
  // be added to this one's.
  FEntradas.clear();
  FSaidas.clear();
  for (const int mov : {1, 0}) {
    auto& destino = mov == 1 ? FEntradas : FSaidas;
    std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(GetSql(mov), valores));
    for (ds->First(); !ds->Eof(); ds->Next()) {
      // The record is created with zeros on first use and then added to, because several rows can
      // share a key: the two taxpayer flags of one state, or several states outside the list under
      // "".
      TRecTotal& r = destino[Chave(ds->FieldByName("SIGLAESTADO")->AsString())];
      // The entries' query has no CONTRIBUINTE column, so mov is tested first and the field is
      // read for the exits alone.
      const bool contribuinte = mov == 1 || ds->FieldByName("CONTRIBUINTE")->AsString() == "1";
      (contribuinte ? r.VALORCONTABIL : r.VALORCONTABILNCONT) += Num(ds->FieldByName("VALORCONTABIL"));
      (contribuinte ? r.BASECALCULO : r.BASECALCULONCONT) += Num(ds->FieldByName("BASECALCULO"));
      // Other amounts are not split by taxpayer: both rows of a state add to the same field.
      r.OUTRAS += Num(ds->FieldByName("OUTRAS"));
      if (mov == 1) {
        r.VLRUSOCONSUMO += Num(ds->FieldByName("VLRUSOCONSUMO"));
        r.VLRATIVOIMOB += Num(ds->FieldByName("VLRATIVOIMOB"));
      }
    }
    // An ST row can create a state that has no totals of its own. In the tests Ceará gets an exits
    // line with 9,00 of ST and zeros elsewhere.
    std::unique_ptr<TnClientDataSet> st(Nutildb::ExecutarSQL(GetSqlST(mov), valores));
    for (st->First(); !st->Eof(); st->Next()) {
      const String proprio = Trim(st->FieldByName("SIGLAESTADO")->AsString());
      // For example, ST of 20 due to PB on a document of an SP party goes to Paraíba, while a row
      // without a state stays with SP.
      TRecTotal& r = destino[Chave(proprio.empty() ? st->FieldByName("SIGLAESTADOPESSOA")->AsString() : proprio)];
      const double valor = Num(st->FieldByName("VALORSUBTRIBUT"));
      (mov == 1 && st->FieldByName("CODIGOOPERACAOFIS")->AsInteger() == 11401 ? r.PETROLEOENERG : r.OUTROSPRODUTOS) +=
          valor;
    }
  }
}

// Fills the parameters of one line and then prints its section, so every value must be set before
// RepPrintSection. The two sides share some parameter names, which each call overwrites.
void TInterstateOperationsStatementRN::Imprimir(int secao, const String& estado, const TRecTotal& r, bool entradas) {
  RepParam("pEstado", estado);
  if (entradas) {
    RepParam("pValorContabil", Montante(r.VALORCONTABIL));
    RepParam("pBaseCalculo", Montante(r.BASECALCULO));
    RepParam("pOutras", Montante(r.OUTRAS));
    RepParam("pUsoConsumo", Montante(r.VLRUSOCONSUMO));
    RepParam("pAtivoImobilizado", Montante(r.VLRATIVOIMOB));
    RepParam("pPetroleoEnergia", Montante(r.PETROLEOENERG));
  } else {
    RepParam("pVlrContabilCont", Montante(r.VALORCONTABIL));
    RepParam("pBaseCalcCont", Montante(r.BASECALCULO));
    RepParam("pVlrContabilNCont", Montante(r.VALORCONTABILNCONT));
    RepParam("pBaseCalcNCont", Montante(r.BASECALCULONCONT));
    // On the exits this parameter carries the other amounts. PETROLEOENERG is filled for entries
    // alone and is zero here.
    RepParam("pPetroleoEnergia", Montante(r.OUTRAS));
  }
  RepParam("pOutrosProdutos", Montante(r.OUTROSPRODUTOS));
  RepPrintSection(secao);
}

// Listing every state or only those with operations, the others' line and the totals are the same.
void TInterstateOperationsStatementRN::ListarEntradas() {
  // Without entries the whole block is skipped, header and totals included, unless every state is
  // to be listed.
  if (!FListarEstado && FEntradas.empty()) return;
  RepPrintSection(kCabEntradas);
  TRecTotal total;
  for (const auto& [sigla, nome] : FEstados) {
    const auto it = FEntradas.find(sigla);
    if (it == FEntradas.end() && !FListarEstado) continue;
    Imprimir(kEntrada, nome, it == FEntradas.end() ? TRecTotal{} : it->second, true);
  }
  // The others' line appears only when something fell under "", in either listing mode.
  if (const auto it = FEntradas.find(""); it != FEntradas.end()) Imprimir(kEntrada, kOutros, it->second, true);
  // The sum runs over the map, not over the printed lines. In the tests 500 + 0 + 1200 + 300 gives
  // 2.000,00 in both modes.
  for (const auto& [chave, r] : FEntradas) total.Somar(r);
  Imprimir(kEntrada, "TOTAIS", total, true);
  RepPrintSection(kFechamento);
}

// Starts the exits on a new page unless the report is continuous. Unlike the entries, this block
// prints its header, a TOTAIS line and the closing section even when there are no exits.
void TInterstateOperationsStatementRN::ListarSaida() {
  if (!Rep()->CSLContinuo()) Rep()->SetCSLIsPageEnd(true);
  RepPrintSection(kCabSaidas);
  TRecTotal total;
  for (const auto& [sigla, nome] : FEstados) {
    const auto it = FSaidas.find(sigla);
    if (it == FSaidas.end() && !FListarEstado) continue;
    Imprimir(kSaida, nome, it == FSaidas.end() ? TRecTotal{} : it->second, false);
  }
  if (const auto it = FSaidas.find(""); it != FSaidas.end()) Imprimir(kSaida, kOutros, it->second, false);
  for (const auto& [chave, r] : FSaidas) total.Somar(r);
  Imprimir(kSaida, "TOTAIS", total, false);
  RepPrintSection(kFechamento);
}

FISREP_REPORT_CLASS(TInterstateOperationsStatementRN)
