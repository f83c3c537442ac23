// The conference reports' part of the demo office: the freight documents (transport bills) of a tenth of the
// exits, sent by the establishment to the exit's party, and the PIS and COFINS recorded item by item on the exits of
// the headquarters' first week of January (the other items keep theirs per CFOP only); and the issued documents of
// the Blumenau branch (2/5) the document-control lists show: a series of exits with two gaps and a row inside an
// earlier range, CF-e coupons with one cancelled within an exit, an entry the branch issued itself, and cancelled,
// denied and disused documents. At a scale above 1 a series of that branch takes scale x 40 000 numbers with
// scale x 40 gaps (at most 10^6 numbers, from scale 25), for the benchmark of the issued document list. Then the export
// exits of that branch, and the fiscal printers of the Campinas store with the coupon exits and Z reductions they made.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

void WriteFreight(TnDMConexao& conn) {
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select S.CODIGOEMPRESA, S.CHAVELCTOFISSAI, S.CODIGOESTAB, S.DATALCTOFIS, S.VALORCONTABIL, E.SIGLAESTADO, "
      "E.INSCRFEDERAL, E.INSCRESTAD, P.SIGLAESTADO, P.INSCRFEDERAL, P.INSCRESTAD from LCTOFISSAI S join ESTAB E on "
      "E.CODIGOEMPRESA = S.CODIGOEMPRESA and E.CODIGOESTAB = S.CODIGOESTAB join PESSOA P on P.CODIGOPESSOA = "
      "S.CODIGOPESSOA where S.CANCELADA = '0' order by S.CODIGOEMPRESA, S.CODIGOESTAB, S.CHAVELCTOFISSAI",
      Null, true, true, -1, "", &conn));
  Inserter frete(conn, "LCTOFISSAICONFRETE",
                 {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "SEQ", "CODIGOESTAB", "DATALCTOFIS", "SIGLAESTADO",
                  "INSCRFEDERAL", "INSCRESTAD", "SIGLAESTADODEST", "INSCRFEDERALDEST", "INSCRESTADDEST", "NUMERONF",
                  "ESPECIENF", "SERIENF", "SUBSERIENF", "VALORTOTALNF"});
  Rng rng(20260117);
  int numero = 0, estab = -1;
  for (c->First(); !c->Eof(); c->Next()) {
    const int estabAtual = c->Fields(0)->AsInteger() * 100 + c->Fields(2)->AsInteger();
    if (estabAtual != estab) numero = 1000 * (estabAtual % 100);
    estab = estabAtual;
    if (c->Fields(1)->AsInteger() % 10 != 0) continue;
    const Cents valor = std::llround(c->Fields(4)->AsFloat() * 100);
    const int conhecimentos = rng.Int(1, 3);
    for (int seq = 1; seq <= conhecimentos; ++seq)
      frete.Add({c->Fields(0)->AsVariant(), c->Fields(1)->AsVariant(), seq, c->Fields(2)->AsVariant(),
                 c->Fields(3)->AsVariant(), c->Fields(5)->AsVariant(), c->Fields(6)->AsVariant(),
                 c->Fields(7)->AsVariant(), c->Fields(8)->AsVariant(), c->Fields(9)->AsVariant(),
                 c->Fields(10)->AsVariant(), ++numero, "CTE", "1", seq == 3 ? Variant("A") : Null,
                 Money(PercentOf(valor, rng.Int(2, 6)) + rng.Int(0, 99))});
  }
}

void WriteItemPisCofins(TnDMConexao& conn) {
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select P.CODIGOEMPRESA, P.CHAVELCTOFISSAI, P.SEQ, P.VALORTOTAL from LCTOFISSAIPRODUTO P where "
      "P.CODIGOEMPRESA = 1 and P.CODIGOESTAB = 1 and P.DATALCTOFIS between :i and :f order by P.CHAVELCTOFISSAI, "
      "P.SEQ",
      VarArrayOf({Day(2026, 1, 1), Day(2026, 1, 7)}), true, true, -1, "", &conn));
  auto update = conn.Driver()->Prepare(
      "UPDATE LCTOFISSAIPRODUTO SET BASECALCULOPISCOFINS = :b, ALIQPIS = :ap, VALORPIS = :vp, ALIQCOFINS = :ac, "
      "VALORCOFINS = :vc WHERE CODIGOEMPRESA = :e AND CHAVELCTOFISSAI = :k AND SEQ = :s");
  for (c->First(); !c->Eof(); c->Next()) {
    const Cents base = std::llround(c->Fields(3)->AsFloat() * 100);
    update->Execute({Money(base), 1.65, Money(PercentOf(base, 1.65)), 7.6, Money(PercentOf(base, 7.6)),
                     c->Fields(0)->AsVariant(), c->Fields(1)->AsVariant(), c->Fields(2)->AsVariant()});
  }
}

// The issued documents of the Blumenau branch, on keys above the office's.
class IssuedDocuments {
 public:
  explicit IssuedDocuments(TnDMConexao& conn)
      : FConn(conn),
        FSai(conn, "LCTOFISSAI",
             {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "CODIGOMUNIC",
              "DATALCTOFIS", "DATAEMISSAO", "NUMERONF", "NUMERONFFINAL", "ESPECIENF", "SERIENF", "CDMODELO",
              "EMITENTENF", "CONTRIBUINTE", "VALORCONTABIL", "CANCELADA", "CDSITUACAO"}),
        FEnt(conn, "LCTOFISENT",
             {"CODIGOEMPRESA", "CHAVELCTOFISENT", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "CODIGOMUNIC",
              "DATALCTOFIS", "DATAEMISSAO", "NUMERONF", "NUMERONFFINAL", "ESPECIENF", "SERIENF", "CDMODELO",
              "EMITENTENF", "VALORCONTABIL", "CANCELADA", "CDSITUACAO"}),
        FSaiCfop(conn, "LCTOFISSAICFOP", Cfop("CHAVELCTOFISSAI")),
        FEntCfop(conn, "LCTOFISENTCFOP", Cfop("CHAVELCTOFISENT")),
        FCanc(conn, "LCTOFISSAICFECANC", {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "NUMERONF", "NUMERONFFINAL"}),
        FIrreg(conn, "LCTOFISIRREGULARIDADE",
               {"CODIGOEMPRESA", "ORIGEM", "CHAVELCTOFIS", "CODIGOIRREGULARIDADE", "IRREGULARIDADE"}),
        FSaiProd(conn, "LCTOFISSAIPRODUTO",
                 {"CODIGOEMPRESA",   "CHAVELCTOFISSAI", "SEQ",           "CODIGOESTAB",
                  "DATALCTOFIS",     "CODIGOPRODUTO",   "CODIGOCFOP",    "QUANTIDADE",
                  "VALORUNITARIO",   "VALORTOTAL",      "VALORDESCONTO", "VALORDESPESA",
                  "VLRFRETE",        "VLRSEGURO",       "ABATNAOTRIB",   "ALIQICMS",
                  "BASECALCULOICMS", "VALORICMS",       "ALIQIPI",       "BASECALCULOIPI",
                  "VALORIPI",        "ISENTASIPI",      "OUTRASIPI",     "BASECALCULOSUBTRIBUT",
                  "VALORSUBTRIBUT"}),
        FExport(conn, "LCTOFISSAIEXPORT",
                {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "SEQEXPORT", "CODIGOESTAB", "NUMERODECLAEXPORT", "DATADECLAEXPORT",
                 "NATUREZAEXPORT", "NUMEROMEMORANDO", "DATAREGEXPORT", "NUMEROCONHECEMBARQUE", "DATACONHECEMBARQUE",
                 "TIPOCONHECEMBARQUE", "DATAAVERBACAOEXPORT"}),
        FExpEnt(conn, "LCTOFISSAIEXPENT",
                {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "SEQEXPORT", "CHAVELCTOFISENT", "SEQSAI", "QUANTIDADE"}) {
    FChaveSai = Maximo("select max(CHAVELCTOFISSAI) from LCTOFISSAI where CODIGOEMPRESA = 2");
    FChaveEnt = Maximo("select max(CHAVELCTOFISENT) from LCTOFISENT where CODIGOEMPRESA = 2");
    std::unique_ptr<TnClientDataSet> p(Nutildb::ExecutarSQL(
        "select CODIGOPESSOA, SIGLAESTADO, CODIGOMUNIC from PESSOA where SIGLAESTADO = 'SC' and CODIGOMUNIC is not "
        "null order by CODIGOPESSOA",
        Null, true, true, -1, "", &conn));
    FPessoa = p->Fields(0)->AsVariant();
    std::unique_ptr<TnClientDataSet> x(Nutildb::ExecutarSQL(
        "select min(CODIGOPESSOA) from PESSOA where SIGLAESTADO = 'EX'", Null, true, true, -1, "", &conn));
    FExterior = x->Fields(0)->AsVariant();
    FUf = p->Fields(1)->AsVariant();
    FMunic = p->Fields(2)->AsVariant();
  }

  // An exit covering first..last (last 0: a single number); situation "" regular, else cancelled (2), denied (4)
  // or disused (5) with zero amounts. Regular documents carry one ICMS line of value.
  int64_t Saida(TDateTime dia, int first, int last, const char* especie, const char* serie, const char* modelo,
                Cents valor, const char* situacao = "", const Variant& pessoa = Null) {
    const bool regular = !*situacao;
    const Variant v = Money(regular ? valor : 0);
    FSai.Add({2, ++FChaveSai, 5, pessoa.IsNull() ? FPessoa : pessoa, FUf, pessoa.IsNull() ? FMunic : Null, dia, dia,
              first, last ? Variant(last) : Null, especie, serie, modelo, "P", "1", v, regular ? "0" : "1",
              TextOrNull(situacao)});
    Linha(FSaiCfop, FChaveSai, dia, 5102, regular ? valor : 0);
    return FChaveSai;
  }
  // A customer registered without its municipality.
  Variant PessoaSemMunicipio() {
    const int64_t codigo = Maximo("select max(CODIGOPESSOA) from PESSOA") + 1;
    std::unique_ptr<SqlStatement> ins(FConn.Driver()->Prepare(
        "INSERT INTO PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, PRODUTRURAL, CONTRIBUINTE, "
        "SIGLAESTADO, ENDERECO, NUMEROENDERECO, CEP) VALUES (:c, :n, 2, :f, '0', '1', 'SC', :e, :ne, :cep)"));
    ins->Execute(
        {codigo, "Mercearia Itoupava Ltda", Cnpj("45123987", 1), "Rua Dr. Pedro Zimmermann", "1520", "89068-001"});
    return Variant(codigo);
  }
  // An export exit to the party abroad, with its product lines (product, quantity, unit price in cents).
  int64_t Exportacao(TDateTime dia, int numero, const std::vector<std::tuple<int, double, Cents>>& itens) {
    Cents total = 0;
    for (const auto& [produto, quantidade, preco] : itens) total += std::llround(quantidade * preco);
    FSai.Add({2, ++FChaveSai, 5, FExterior, "EX", Null, dia, dia, numero, Null, "NFE", "5", "55", "P", "0",
              Money(total), "0", Null});
    FSaiCfop.Add({2, 7101, 1, 0.0, 5, dia, Money(total), 0.0, 0.0, 0.0, Money(total), 0.0, FChaveSai});
    int seq = 0;
    for (const auto& [produto, quantidade, preco] : itens) {
      const Variant valor = Money(std::llround(quantidade * preco));
      FSaiProd.Add({2,   FChaveSai, ++seq, 5,   dia, produto, 7101, quantidade, Money(preco), valor, 0.0, 0.0, 0.0,
                    0.0, 0.0,       0.0,   0.0, 0.0, 0.0,     0.0,  0.0,        0.0,          0.0,   0.0, 0.0});
    }
    return FChaveSai;
  }
  void RegistroExportacao(int64_t chave, int seq, TDateTime dia, int natureza, const char* declaracao,
                          const char* conhecimento, int tipo) {
    auto depois = [dia](int dias) { return TDateTime(dia.Value + dias); };
    FExport.Add({2, chave, seq, 5, declaracao, dia, natureza, natureza == 2 ? Variant("ME-0042/26") : Null, depois(1),
                 conhecimento, depois(3), tipo, depois(9)});
  }
  void Vinculo(int64_t saida, int seqExport, int64_t entrada, int seqSaida, double quantidade) {
    FExpEnt.Add({2, saida, seqExport, entrada, seqSaida, quantidade});
  }
  void Irregularidade(const char* origem, int64_t chave, int codigo, const char* texto) {
    FIrreg.Add({2, origem, chave, codigo, texto});
  }
  int64_t Entrada(TDateTime dia, int numero, const char* emitente, int cfop, Cents valor, const char* situacao = "") {
    const bool regular = !*situacao;
    FEnt.Add({2, ++FChaveEnt, 5, FPessoa, FUf, FMunic, dia, dia, numero, Null, "NFE", "7", "55", emitente,
              Money(regular ? valor : 0), regular ? "0" : "1", TextOrNull(situacao)});
    Linha(FEntCfop, FChaveEnt, dia, cfop, regular ? valor : 0);
    return FChaveEnt;
  }
  void Cancelado(int64_t chave, int first, int last) { FCanc.Add({2, chave, first, last}); }
  // Exits without lines, numbered first.. with a gap after every `passo` numbers, one per day of the year.
  void Serie(const char* serie, int quantidade, int passo) {
    int numero = 1;
    for (int i = 0; i < quantidade; ++i) {
      const TDateTime dia(Day(2026, 1, 1).Value + static_cast<int>(int64_t(i) * 365 / quantidade));
      FSai.Add({2, ++FChaveSai, 5, FPessoa, FUf, FMunic, dia, dia, numero, Null, "NFE", serie, "55", "P", "1",
                Money(1000), "0", Null});
      numero += (i + 1) % passo == 0 ? 3 : 1;
    }
  }

 private:
  static std::vector<String> Cfop(const char* chave) {
    return {"CODIGOEMPRESA",
            "CODIGOCFOP",
            "TIPOIMPOSTO",
            "ALIQIMPOSTO",
            "CODIGOESTAB",
            "DATALCTOFIS",
            "VALORCONTABIL",
            "BASEIMPOSTO",
            "VALORIMPOSTO",
            "ISENTASIMPOSTO",
            "OUTRASIMPOSTO",
            "VALOREXVALORADICIONAL",
            chave};
  }
  int64_t Maximo(const char* sql) {
    std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(sql, Null, true, true, -1, "", &FConn));
    return c->Fields(0)->AsLargeInt();
  }
  // The ICMS line of a document: its whole value under "other", so that the branch's assessed ICMS stays as the
  // office recorded it.
  void Linha(Inserter& ins, int64_t chave, TDateTime dia, int cfop, Cents valor) {
    ins.Add({2, cfop, 1, 0.0, 5, dia, Money(valor), 0.0, 0.0, 0.0, Money(valor), 0.0, chave});
  }

  TnDMConexao& FConn;
  Inserter FSai, FEnt, FSaiCfop, FEntCfop, FCanc, FIrreg, FSaiProd, FExport, FExpEnt;
  int64_t FChaveSai = 0, FChaveEnt = 0;
  Variant FPessoa, FUf, FMunic, FExterior;
};

void WriteCountries(TnDMConexao& conn) {
  Inserter pais(conn, "PAIS", {"CODIGOPAIS", "NOMEPAIS"});
  for (const auto& [codigo, nome] : std::vector<std::pair<int, const char*>>{
           {1058, "Brasil"}, {639, "Argentina"}, {1600, "China"}, {2496, "Estados Unidos"}, {5860, "Paraguai"}})
    pais.Add({codigo, nome});
  // The parties abroad of the office are all in the United States.
  auto update = conn.Driver()->Prepare("UPDATE ESTADO SET CODIGOPAIS = :p WHERE SIGLAESTADO = :s");
  update->Execute({1058, "SC"});
  update->Execute({2496, "EX"});
}

void WriteIssuedDocuments(TnDMConexao& conn, int scale) {
  WriteCountries(conn);
  IssuedDocuments d(conn);
  // The CFOPs of the branch's added documents that its register lacks.
  std::unique_ptr<TnClientDataSet> cfops(Nutildb::ExecutarSQL(
      "select CODIGOCFOP from CFOP where CODIGOEMPRESA = 2 and CODIGOESTAB = 5", Null, true, true, -1, "", &conn));
  cfops->SetIndexFieldNames("CODIGOCFOP");
  Inserter cfop(conn, "CFOP", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI"});
  for (const auto& [codigo, descr] : std::vector<std::pair<int, const char*>>{
           {1102, "Compra para comercialização"},
           {1202, "Devolução de venda de mercadoria adquirida de terceiros"},
           {1501, "Entrada de mercadoria recebida com fim específico de exportação"},
           {5102, "Venda de mercadoria adquirida de terceiros"},
           {7101, "Venda de produção do estabelecimento para o exterior"}})
    if (!cfops->FindKey({codigo})) cfop.Add({2, 5, codigo, descr, 0});
  // NF-e series 7, January to March: 1 to 10 one by one, 11 to 20 in one row, 15 again (inside that row), 24 to 30
  // and 32 to 40: 21 to 23 and 31 are missing. Number 27 is an entry the branch issued itself (a return); 3 was
  // cancelled, 6 denied and 9 disused.
  const struct {
    int First, Last;
    const char* Situacao;
  } nfe[] = {{1, 0, ""},  {2, 0, ""},  {3, 0, "2"}, {4, 0, ""},   {5, 0, ""},  {6, 0, "4"}, {7, 0, ""},
             {8, 0, ""},  {9, 0, "5"}, {10, 0, ""}, {11, 20, ""}, {15, 0, ""}, {24, 0, ""}, {25, 0, ""},
             {26, 0, ""}, {28, 0, ""}, {29, 0, ""}, {30, 0, ""},  {32, 0, ""}, {33, 0, ""}, {34, 0, ""},
             {35, 0, ""}, {36, 0, ""}, {37, 0, ""}, {38, 0, ""},  {39, 0, ""}, {40, 0, ""}};
  // Exit 32 went to a customer registered without its municipality, and carries irregularities.
  const Variant semMunicipio = d.PessoaSemMunicipio();
  int i = 0;
  for (const auto& n : nfe) {
    const TDateTime dia = Day(2026, 1 + i * 3 / 27, 2 + (i * 9) % 26);
    const int64_t chave = d.Saida(dia, n.First, n.Last, "NFE", "7", "55", 125000 + 3750 * i, n.Situacao,
                                  n.First == 32 ? semMunicipio : Null);
    if (n.First == 32) {
      d.Irregularidade("B", chave, 1, "Nome ou razão social do destinatário");
      d.Irregularidade("B", chave, 6, "Endereço do destinatário");
    }
    ++i;
  }
  d.Entrada(Day(2026, 3, 4), 27, "P", 1202, 48900);
  // A supplier's document cancelled, and a regular one with irregularities: the supplier's numbers are not the
  // branch's.
  d.Entrada(Day(2026, 2, 10), 5512, "T", 1102, 0, "2");
  const int64_t fornecedor = d.Entrada(Day(2026, 2, 11), 5513, "T", 1102, 231450);
  d.Irregularidade("A", fornecedor, 3, "Alíquota do ICMS destacada a maior (18% em lugar de 17%)");
  d.Irregularidade("A", fornecedor, 9, "Inscrição estadual do emitente");
  d.Irregularidade("A", fornecedor, 15, "Classificação fiscal do produto");
  // CF-e coupons 101 to 110 of February: 105 was cancelled within the exit of 104.
  for (int numero = 101; numero <= 110; ++numero) {
    if (numero == 105) continue;
    const int64_t chave = d.Saida(Day(2026, 2, numero - 95), numero, 0, "CFE", "9", "59", 4590 + 130 * numero);
    if (numero == 104) d.Cancelado(chave, 105, 105);
  }
  // Three export exits of NF-e series 5 to the customer abroad: the first settles two entries of goods bought for
  // export, the other two show their own products, the last an indirect export of two records.
  const int64_t compra1 = d.Entrada(Day(2026, 1, 14), 88120, "T", 1501, 1840000);
  const int64_t compra2 = d.Entrada(Day(2026, 1, 21), 88187, "T", 1501, 920000);
  const int64_t direta = d.Exportacao(Day(2026, 2, 3), 1, {{105, 4000, 690}});
  d.RegistroExportacao(direta, 1, Day(2026, 2, 4), 1, "2602103345", "MSCU7781204", 10);
  d.Vinculo(direta, 1, compra1, 1, 2666.67);
  d.Vinculo(direta, 1, compra2, 1, 1333.33);
  const int64_t propria = d.Exportacao(Day(2026, 2, 17), 2, {{101, 1200, 2150}, {104, 800, 1890}});
  d.RegistroExportacao(propria, 1, Day(2026, 2, 18), 1, "2602187710", "MAEU5531870", 10);
  const int64_t indireta = d.Exportacao(Day(2026, 3, 9), 3, {{102, 2500, 870}, {105, 0.5, 690}});
  d.RegistroExportacao(indireta, 1, Day(2026, 3, 10), 2, "2603091122", "HLCU1200458", 12);
  d.RegistroExportacao(indireta, 2, Day(2026, 3, 12), 2, "2603120034", "AWB 176-2231", 1);
  if (scale > 1) d.Serie("8", std::min(scale, 25) * 40000, 1000);
}

// The two fiscal printers of the Campinas store (2/2) and its coupon exits: each exit of species CF is taken from
// one printer (odd keys the first, even the second), with its ICMS rates from its tax lines, a wrapping service
// under ISSQN on every fifth exit, cancellations and discounts on some; the Z reduction of each printer and day
// sums them.
void WriteFiscalPrinters(TnDMConexao& conn) {
  Inserter tipo(conn, "TIPOLOGRADOURO", {"CODIGOTIPOLOGRAD", "DESCRTIPOLOGRAD"});
  for (const auto& [codigo, nome] :
       std::vector<std::pair<int, const char*>>{{1, "Rua"}, {2, "Avenida"}, {3, "Rodovia"}, {4, "Praça"}})
    tipo.Add({codigo, nome});
  Inserter impressora(
      conn, "IMPRESSORAFISCAL",
      {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOIMPRESSORAFISCAL", "DESCRIMPRESSORAFISCAL", "NUMEROSERIE"});
  impressora.Add({2, 2, "1", "Caixa 01 - frente de loja", "BE091810100011250301"});
  impressora.Add({2, 2, "2", "Caixa 02 - hortifrúti", "EP111710000004512877"});
  Inserter ecf(conn, "LCTOFISSAIECF",
               {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOIMPRESSORAFISCAL", "TOTALBRUTO",
                "VALORCANCELADO", "VALORDESCONTO", "VALORISENTO", "VALORSUBTRIBUT", "VALORNAOINCIDENCIA"});
  Inserter ecfIcms(conn, "LCTOFISSAIECFICMS",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVELCTOFISSAI", "ALIQICMS", "BASECALCULOICMS", "VALORICMS"});
  Inserter ecfIss(conn, "LCTOFISSAIECFISSQN",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVELCTOFISSAI", "ALIQISSQN", "BASECALCULOISSQN", "VALORISSQN"});
  Inserter z(conn, "LCTOFISSAIREDUCAOZ",
             {"CODIGOEMPRESA",           "CODIGOREDUCAOZ",     "CODIGOESTAB",         "DATALCTOFIS",
              "CODIGOIMPRESSORAFISCAL",  "NUMEROREDUCAO",      "TOTALBRUTO",          "VALORCANCELADOICMS",
              "VALORCANCELADOISSQN",     "VALORDESCONTOICMS",  "VALORDESCONTOISSQN",  "VALORISENTOICMS",
              "VALORISENTOISSQN",        "VALORSUBTRIBUTICMS", "VALORSUBTRIBUTISSQN", "VALORNAOINCIDENCIAICMS",
              "VALORNAOINCIDENCIAISSQN", "VALORACRESCIMOICMS", "VALORACRESCIMOISSQN", "VENDALIQUIDA"});
  Inserter zIcms(conn, "LCTOFISSAIREDUCAOZICMS",
                 {"CODIGOEMPRESA", "CODIGOREDUCAOZ", "ALIQICMS", "BASECALCULOICMS", "VALORICMS"});
  Inserter zIss(conn, "LCTOFISSAIREDUCAOZISSQN",
                {"CODIGOEMPRESA", "CODIGOREDUCAOZ", "ALIQISSQN", "BASECALCULOISSQN", "VALORISSQN"});
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select L.CHAVELCTOFISSAI, L.DATALCTOFIS, L.VALORCONTABIL, C.ALIQIMPOSTO, C.BASEIMPOSTO, C.VALORIMPOSTO, "
      "C.ISENTASIMPOSTO, C.OUTRASIMPOSTO from LCTOFISSAI L join LCTOFISSAICFOP C on C.CODIGOEMPRESA = L.CODIGOEMPRESA "
      "and C.CHAVELCTOFISSAI = L.CHAVELCTOFISSAI and C.TIPOIMPOSTO = 1 where L.CODIGOEMPRESA = 2 and L.CODIGOESTAB = 2 "
      "and L.ESPECIENF = 'CF' and L.CANCELADA = '0' order by L.DATALCTOFIS, L.CHAVELCTOFISSAI, C.ALIQIMPOSTO",
      Null, true, true, -1, "", &conn));
  // One Z reduction per printer and day: its amounts and its rates, written when the day ends.
  struct Reducao {
    Cents Bruto = 0, Cancelado = 0, Desconto = 0, Isento = 0, St = 0, Iss = 0;
    std::map<double, std::pair<Cents, Cents>> Icms, Issqn;
  };
  std::map<int, Reducao> dia;
  int64_t codigoZ = 0;
  int numeros[3] = {0, 0, 0};
  TDateTime data;
  auto fecharDia = [&] {
    for (auto& [caixa, r] : dia) {
      ++codigoZ;
      const Cents liquida = r.Bruto - r.Cancelado - r.Desconto;
      z.Add({2,
             codigoZ,
             2,
             data,
             IntToStr(caixa),
             ++numeros[caixa],
             Money(r.Bruto),
             Money(r.Cancelado),
             0.0,
             Money(r.Desconto),
             0.0,
             Money(r.Isento),
             0.0,
             Money(r.St),
             0.0,
             0.0,
             0.0,
             0.0,
             0.0,
             Money(liquida)});
      for (const auto& [aliq, v] : r.Icms) zIcms.Add({2, codigoZ, aliq, Money(v.first), Money(v.second)});
      for (const auto& [aliq, v] : r.Issqn) zIss.Add({2, codigoZ, aliq, Money(v.first), Money(v.second)});
    }
    dia.clear();
  };
  Rng rng(20260211);
  auto cents = [](const TField* f) { return std::llround(f->AsFloat() * 100); };
  for (c->First(); !c->Eof();) {
    const int64_t chave = c->Fields(0)->AsLargeInt();
    if (c->Fields(1)->AsDateTime().Value != data.Value) {
      fecharDia();
      data = c->Fields(1)->AsDateTime();
    }
    const int caixa = chave % 2 ? 1 : 2;
    Reducao& r = dia[caixa];
    const Cents contabil = cents(c->Fields(2));
    const Cents cancelado = rng.Chance(15) ? rng.Int(150, 2400) : 0, desconto = rng.Chance(25) ? rng.Int(50, 900) : 0;
    Cents isento = 0, st = 0;
    for (; !c->Eof() && c->Fields(0)->AsLargeInt() == chave; c->Next()) {
      const double aliq = c->Fields(3)->AsFloat();
      isento += cents(c->Fields(6));
      st += cents(c->Fields(7));
      if (cents(c->Fields(4)) == 0) continue;
      ecfIcms.Add({2, 2, chave, aliq, c->Fields(4)->AsVariant(), c->Fields(5)->AsVariant()});
      auto& t = r.Icms[aliq];
      t.first += cents(c->Fields(4));
      t.second += cents(c->Fields(5));
    }
    const Cents bruto = contabil + cancelado + desconto;
    ecf.Add(
        {2, chave, 2, IntToStr(caixa), Money(bruto), Money(cancelado), Money(desconto), Money(isento), Money(st), 0.0});
    if (chave % 5 == 0) {
      const Cents servico = rng.Int(300, 1500);
      const double aliq = chave % 10 == 0 ? 5.0 : 2.0;
      ecfIss.Add({2, 2, chave, aliq, Money(servico), Money(PercentOf(servico, aliq))});
      auto& t = r.Issqn[aliq];
      t.first += servico;
      t.second += PercentOf(servico, aliq);
    }
    r.Bruto += bruto;
    r.Cancelado += cancelado;
    r.Desconto += desconto;
    r.Isento += isento;
    r.St += st;
  }
  fecharDia();
}

// The clinic (company 5, DMED declarant): a quarter of consultations and exams billed to patients, each with the
// DMED rows of who paid (a parent for the children) and who was attended; one exit declares less than it billed.
void WriteDmed(TnDMConexao& conn) {
  conn.Driver()->Prepare("UPDATE CFGEMPRESAFIS SET DMED = 1 WHERE CODIGOEMPRESA = 5")->Execute({});
  Inserter cfop(conn, "CFOP",
                {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "APURAISS", "DETALHARDMED"});
  cfop.Add({5, 1, 5933, "Prestação de serviço tributado pelo ISSQN", 0, 1, 1});
  std::unique_ptr<TnClientDataSet> c(Nutildb::ExecutarSQL(
      "select (select max(CODIGOPESSOA) from PESSOA), (select coalesce(max(CHAVELCTOFISSAI), 0) from LCTOFISSAI where "
      "CODIGOEMPRESA = 5), (select CODIGOMUNIC from MUNICIPIO where SIGLAESTADO = 'SP' and NOMEMUNIC = 'São Paulo')",
      Null, true, true, -1, "", &conn));
  int pessoa = c->Fields(0)->AsInteger();
  int64_t chave = c->Fields(1)->AsLargeInt();
  const Variant munic = c->Fields(2)->AsVariant();
  Inserter pessoas(conn, "PESSOA",
                   {"CODIGOPESSOA", "NOMEPESSOA", "TIPOINSCR", "INSCRFEDERAL", "PRODUTRURAL", "CONTRIBUINTE",
                    "SIGLAESTADO", "CODIGOMUNIC", "ENDERECO", "NUMEROENDERECO", "CEP"});
  struct Paciente {
    const char* Nome;
    const char* Cpf;
    const char* Dependente;  // a child attended under the patient's payment, "" none
    const char* CpfDependente;
    TDateTime Nascimento;
  };
  const Paciente pacientes[] = {
      {"Mariana Costa Ribeiro", "284615973", "Lucas Ribeiro", "731946285", Day(2016, 4, 11)},
      {"José Carlos Andrade", "519237846", "", "", TDateTime(0)},
      {"Patrícia Gomes Duarte", "603184529", "Sofia Duarte", "845120937", Day(2019, 9, 23)},
      {"Roberto Nakamura", "172593648", "", "", TDateTime(0)},
      {"Helena Vasconcelos", "936482715", "", "", TDateTime(0)},
  };
  std::vector<int> codigos;
  for (const Paciente& p : pacientes) {
    codigos.push_back(++pessoa);
    pessoas.Add(
        {pessoa, p.Nome, 1, Cpf(p.Cpf), "0", "0", "SP", munic, "Rua Tuim", IntToStr(100 + pessoa % 900), "04514-100"});
  }
  auto formatado = [](const String& cpf) {
    return cpf.substr(0, 3) + "." + cpf.substr(3, 3) + "." + cpf.substr(6, 3) + "-" + cpf.substr(9, 2);
  };
  Inserter sai(conn, "LCTOFISSAI",
               {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "CODIGOMUNIC",
                "DATALCTOFIS", "DATAEMISSAO", "NUMERONF", "NUMERONFFINAL", "ESPECIENF", "SERIENF", "EMITENTENF",
                "CONTRIBUINTE", "VALORCONTABIL", "CANCELADA"});
  Inserter linha(
      conn, "LCTOFISSAICFOP",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB", "DATALCTOFIS",
       "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
  Inserter dmed(conn, "LCTOFISSAIDMED",
                {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "SEQ", "TOMADOR", "INSCRFEDTOMAD", "BENEFICIARIO", "INSCRFEDBENEF",
                 "DATANASCBENEF", "VALORDMED"});
  Rng rng(20260505);
  int numero = 0;
  bool diferenca = false;
  for (int mes = 1; mes <= 3; ++mes) {
    for (int dia = 3; dia <= 27; dia += 4) {
      const size_t i = static_cast<size_t>(numero % 5);
      const Paciente& p = pacientes[i];
      const TDateTime data = Day(2026, mes, dia);
      const Cents consulta = 35000 + 5000 * rng.Int(0, 6);
      const bool filho = *p.Dependente && numero % 3 != 1;
      const Cents exame = filho ? 18000 : 0;
      const Cents total = consulta + exame;
      ++numero;
      sai.Add({5, ++chave, 1, codigos[i], "SP", munic, data, data, numero, numero, "NFS", "1", "P", "0", Money(total),
               "0"});
      // The service's ISSQN line, and its ICMS line of the whole value as not levied.
      linha.Add(
          {5, chave, 5933, 2, 2.0, 1, data, Money(total), Money(total), Money(PercentOf(total, 2)), 0.0, 0.0, 0.0});
      linha.Add({5, chave, 5933, 1, 0.0, 1, data, Money(total), 0.0, 0.0, 0.0, Money(total), 0.0});
      // The taker is the patient (the party's name and CPF stand) or, for a child's exam, the parent by name.
      dmed.Add({5, chave, 1, Null, Null, Null, Null, Null, Money(consulta)});
      if (!filho) continue;
      // The first child's exam of February was declared for less than it was billed.
      const bool menor = mes == 2 && !diferenca;
      diferenca = diferenca || menor;
      dmed.Add({5, chave, 2, p.Nome, formatado(Cpf(p.Cpf)), p.Dependente, formatado(Cpf(p.CpfDependente)), p.Nascimento,
                Money(menor ? exame - 4000 : exame)});
    }
  }
}

}  // namespace

void Conference(TnDMConexao& conn, int scale) {
  WriteFreight(conn);
  WriteItemPisCofins(conn);
  WriteIssuedDocuments(conn, scale);
  WriteFiscalPrinters(conn);
  WriteDmed(conn);
}

}  // namespace fisdb::demo
