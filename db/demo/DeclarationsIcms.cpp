// The demo office's part for the state incentive statements, on company 3 (db/demo/Declarations.cpp) with the
// codes fixed there: 3/6 in Recife (PE), assessed under SEF II, whose items of two products carry the PRODEPE
// marking of sub-assessments "1" and "2", a third product marked non-incentivised and a fourth unmarked, with
// purchases and sales inside and outside the Northeast from January to March 2026; and 3/7 in Belo Horizonte (MG)
// under the complete automatic RET, with two incentives (0 by product, 1 by NCM prefix "8471"), their rules and
// complement details, its March entries and exits of those products (CST, rate and contributor variety, one item
// without its incentive's complement) and its closed ICMS period of March. Every document also has its ICMS lines
// by CFOP, so that the company has value added (a transfer and consumption excluded, part of the interstate
// sales excluded all the same). It adds rows only, from a random stream of its own.
#include <memory>
#include <vector>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

// Writes two establishments of company 3, their products, parties and incentive settings, and the
// entry and exit documents that use them. Documentos writes a document with its items and CFOP
// line, and hands the written items back so that the caller can attach complements to them. The
// master rows come first, because the documents take their product, party and CFOP codes from
// them. All random values share one generator with a fixed seed, so an added or removed draw
// shifts later values.
constexpr int kEmpresa = 3, kRecife = 6, kBeloHorizonte = 7;
// These are the codes of incentive 0, and each further incentive adds 10, so incentive 1 has 5011
// and 5012. The settings and the complements both apply this step and must change together.
constexpr int kOperacaoDebito = 5001, kOperacaoCredito = 5002;  // the RET complements' state operation codes

// Returns the first column of the first row as an integer. A max() over an empty table still
// yields one row, holding null, so both the empty and the null case are turned into 0 and
// numbering then starts at 1.
int Maximo(TnDMConexao& conn, const String& sql) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, Null, true, true, -1, "", &conn));
  return ds->IsEmpty() || ds->Fields(0)->IsNull() ? 0 : ds->Fields(0)->AsInteger();
}

struct Produto {
  int Codigo;
  const char* Descricao;
  const char* Ncm;
  // In cents: 89000 is 890.00 a unit.
  Cents Preco;
  // Must not be null, since Escrever reads its first character to decide whether the item gets a
  // marking row.
  const char* Marca;  // PRODEPE marking ("" none)
  const char* SubApuracao;
  // A zero is stored as null, not as zero percent.
  double Percentual;
};

// Points into the product table instead of copying the row, because the complements later tell
// products apart by address.
struct Linha {
  const Produto* P;
  int Quantidade;
};

// Writes documents with their items and ICMS lines by CFOP; hands each item to a callback (key, seq, item values).
class Documentos {
 public:
  // The side, "ENT" or "SAI", completes the table and key column names: "ENT" gives LCTOFISENT and
  // CHAVELCTOFISENT. The column lists set here fix the order in which Escrever must pass its
  // values.
  Documentos(TnDMConexao& conn, const char* lado) : FLado(lado) {
    const String l = lado;
    // The highest stored key is read once, here, and counted on in memory. Nothing else may add
    // documents of the same side while this object is in use, or keys would repeat.
    FChave = Maximo(conn, "select max(CHAVELCTOFIS" + l + ") from LCTOFIS" + l) + 1;
    std::vector<String> colunas = {"CODIGOEMPRESA", "CHAVELCTOFIS" + l, "CODIGOESTAB",  "CODIGOPESSOA", "SIGLAESTADO",
                                   "DATALCTOFIS",   "DATAEMISSAO",     "NUMERONF",     "ESPECIENF",    "SERIENF",
                                   "CDMODELO",      "VALORCONTABIL",   "CANCELADA"};
    // Only exits have these two columns. They go at the end because Escrever appends their values
    // last, under the same condition.
    if (l == "SAI") colunas.insert(colunas.end(), {"CONTRIBUINTE", "INDICADORPRESENCA"});
    FDoc = std::make_unique<Inserter>(conn, "LCTOFIS" + l, colunas);
    FItem = std::make_unique<Inserter>(
        conn, "LCTOFIS" + l + "PRODUTO",
        std::vector<String>{"CODIGOEMPRESA", "CHAVELCTOFIS" + l, "SEQ", "CODIGOESTAB", "DATALCTOFIS", "CODIGOPRODUTO",
                            "CODIGOCFOP", "QUANTIDADE", "VALORUNITARIO", "VALORTOTAL", "VALORDESCONTO", "VALORDESPESA",
                            "VLRFRETE", "VLRSEGURO", "VLRPEDAGIO", "ABATNAOTRIB", "ALIQICMS", "BASECALCULOICMS",
                            "VALORICMS", "ALIQIPI", "BASECALCULOIPI", "VALORIPI", "ISENTASIPI", "OUTRASIPI",
                            "BASECALCULOSUBTRIBUT", "VALORSUBTRIBUT", "CSTICMS"});
    FCfop = std::make_unique<Inserter>(
        conn, "LCTOFIS" + l + "CFOP",
        std::vector<String>{"CODIGOEMPRESA", "CHAVELCTOFIS" + l, "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO",
                            "CODIGOESTAB", "DATALCTOFIS", "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO",
                            "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
    FProdep = std::make_unique<Inserter>(conn, "LCTOFIS" + l + "PRODUTOPRODEP",
                                         std::vector<String>{"CODIGOEMPRESA", "CHAVELCTOFIS" + l, "SEQ", "INDESPECIAL",
                                                             "SUBAPURACAOBENEFICIO", "PERCENTUAL"});
  }

  // What a caller needs to attach rows to an item: its document key, its sequence within the
  // document, its product and its amounts in cents.
  struct ItemEscrito {
    int64_t Chave;
    int Seq;
    const Produto* P;
    Cents Total, Base, Icms;
  };

  // One document of the establishment; cst per item ("000", or "020" with a third of the base reduced); the
  // part of the value excluded from the added value (percent).
  std::vector<ItemEscrito> Escrever(Rng& rng, int estab, int pessoa, const char* uf, TDateTime data, int cfop,
                                    double aliquota, const std::vector<Linha>& linhas, const char* cst = "000",
                                    int contribuinte = 1, int presenca = 1, double excluido = 0) {
    // One key joins the document to its items, markings and CFOP line, so it is taken once, before
    // any of them is written.
    const int64_t chave = FChave++;
    std::vector<ItemEscrito> out;
    Cents total = 0, base = 0, icms = 0;
    int seq = 0;
    for (const Linha& l : linhas) {
      const Cents valor = l.P->Preco * l.Quantidade;
      const Cents desconto = rng.Chance(30) ? PercentOf(valor, 2) : 0;
      // The amount is drawn in whole reais and turned into cents, and only when the chance hits,
      // so the number of draws varies from item to item.
      const Cents frete = rng.Chance(40) ? rng.Int(50, 400) * 100 : 0;
      // The discount and freight stay on the item for the rules that read them; the ICMS base is its value
      // (a third of it reduced under CST 020), and its value is what the document's line adds up.
      const Cents b = String(cst) == "020" ? valor - valor / 3 : valor;
      // Under CST 020 an item of 900.00 has a base of 600.00, which at 18 percent gives an ICMS of
      // 108.00; under CST 000 the base would be the full 900.00 and the ICMS 162.00.
      const Cents i = PercentOf(b, aliquota);
      FItem->Add({kEmpresa, Variant(chave), ++seq, estab, data, l.P->Codigo, cfop, l.Quantidade,
                  Money(l.P->Preco), Money(valor), Money(desconto), Money(0), Money(frete), Money(0), Money(0),
                  Money(0), aliquota, Money(b), Money(i), 0.0, Money(0), Money(0), Money(0), Money(0), Money(0),
                  Money(0), cst});
      // The marking reuses the item's seq, which ties the two rows together. A product with an
      // empty marking gets no row at all.
      if (*l.P->Marca)
        FProdep->Add({kEmpresa, Variant(chave), seq, l.P->Marca, TextOrNull(l.P->SubApuracao),
                      l.P->Percentual == 0 ? Variant(Null) : Variant(l.P->Percentual)});
      out.push_back({chave, seq, l.P, valor, b, i});
      total += valor;
      base += b;
      icms += i;
    }
    // The document row has to wait until the loop is done, because its value is the sum of the
    // items. Its number comes from a counter of this object, so entries and exits are each
    // numbered from 7001.
    std::vector<Variant> doc = {kEmpresa, Variant(chave), estab, pessoa, uf, data, data, FNumero++, "NF", "1",
                                "55", Money(total), "0"};
    // Must match the condition in the constructor, or values and columns would differ in number.
    // For entries the two arguments are simply not used.
    if (String(FLado) == "SAI") {
      doc.push_back(IntToStr(contribuinte));
      doc.push_back(presenca);
    }
    FDoc->Add(doc);
    // One line per document is enough because all its items share one CFOP and rate. What the base
    // leaves out goes to the "other" column, so base and other add up to the total: 600.00 and
    // 300.00 for a 900.00 document under CST 020. The last value is the excluded share, for
    // example 500.00 for 5 percent of 10,000.00.
    FCfop->Add({kEmpresa, Variant(chave), cfop, 1, aliquota, estab, data, Money(total), Money(base), Money(icms),
                Money(0), Money(total - base), Money(PercentOf(total, excluido))});
    return out;
  }

 private:
  // Borrowed, not copied, so the text must outlive the object; the callers pass literals.
  const char* FLado;
  // The key the next document will get.
  int64_t FChave;
  int FNumero = 7001;
  std::unique_ptr<Inserter> FDoc, FItem, FCfop, FProdep;
};

}  // namespace

// Establishments, CFOPs and products are added under fixed codes with no look at what is stored,
// so the function expects a database without them. Only party codes and document keys continue
// from existing rows. The scale multiplies documents, not master rows.
void DeclarationsIcms(TnDMConexao& conn, int scale) {
  Rng rng(20260641);
  const String cnpjBase = "45128736";
  Inserter est(conn, "ESTAB",
               {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB", "APELIDOESTAB", "TIPOINSCR", "INSCRFEDERAL", "INSCRESTAD",
                "CNAE", "DATAINICIOATIV", "DATAENCERATIV", "SIGLAESTADO", "CODIGOMUNIC", "ENDERECO", "NUMEROENDERECO",
                "BAIRRO", "CEP", "DDDFONE", "NUMEROFONE", "EMAIL"});
  est.Add({kEmpresa, kRecife, "Prisma Serviços - Filial Recife", "Filial Recife", 2, Cnpj(cnpjBase, kRecife),
           Digits(rng, 9), "4649-4/99", Day(2024, 2, 1), Day(2100, 12, 31), "PE", 2611606, "Avenida Recife",
           IntToStr(rng.Int(100, 2999)), "Imbiribeira", "51170-000", "81", "3" + Digits(rng, 3) + "-" + Digits(rng, 4),
           "recife@prismaservicos.com.br"});
  est.Add({kEmpresa, kBeloHorizonte, "Prisma Serviços - Filial Belo Horizonte", "Filial BH", 2,
           Cnpj(cnpjBase, kBeloHorizonte), Digits(rng, 13), "4651-6/01", Day(2024, 6, 3), Day(2100, 12, 31), "MG",
           3106200, "Avenida do Contorno", IntToStr(rng.Int(100, 2999)), "Funcionários", "30110-017", "31",
           "3" + Digits(rng, 3) + "-" + Digits(rng, 4), "bh@prismaservicos.com.br"});
  Inserter cfg(conn, "CFGESTABFIS", {"CODIGOEMPRESA", "CODIGOESTAB", "CONTADORRESPFISCAL", "QTDECASADECIMAL"});
  Inserter cfop(conn, "CFOP",
                {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "FORMAFATURAMENTO",
                 "ENTRABASEVALORADICIONAL", "REGRABASEEXVALORADICIONAL"});
  struct Natureza {
    int Codigo;
    const char* Descricao;
    int Base;  // 1 in the value-added base, 2 excluded
    const char* Regra;
  };
  // Every CFOP passed to Escrever below is listed here; a new one needs a row too. The entries
  // with a null rule are those kept out of the value-added base.
  const Natureza naturezas[] = {
      {1102, "Compra para comercialização", 1, "VALORCONTABIL"},
      {2102, "Compra para comercialização de outra UF", 1, "VALORCONTABIL"},
      {1556, "Compra de material para uso ou consumo", 2, nullptr},
      {5102, "Venda de mercadoria adquirida de terceiros", 1, "VALORCONTABIL - VALORIPI"},
      {6102, "Venda de mercadoria adquirida de terceiros a outra UF", 1, "VALORCONTABIL - VALORIPI - VALORSUBTRIBUT"},
      {5152, "Transferência de mercadoria adquirida de terceiros", 2, nullptr},
  };
  for (int e : {kRecife, kBeloHorizonte}) {
    cfg.Add({kEmpresa, e, 3, 2});
    for (const Natureza& n : naturezas)
      cfop.Add({kEmpresa, e, n.Codigo, n.Descricao, 0, 1, n.Base, n.Regra ? Variant(n.Regra) : Variant(Null)});
  }
  Inserter(conn, "OPCAOICMSPE",
           {"CODIGOEMPRESA", "CODIGOESTAB", "DATAICMSPE", "APURAICMSPE", "REGIMEAPURACAO", "TIPOAPURACAO"})
      .Add({kEmpresa, kRecife, Day(2025, 1, 1), "1", 1, 2});
  Inserter(conn, "OPCAOICMSMG",
           {"CODIGOEMPRESA", "CODIGOESTAB", "DATAICMSMG", "APURAICMSMG", "REGIMEAPURACAO", "PERIODOAPURACAO",
            "REGIMEESPECIALAUTOMATIZADO"})
      .Add({kEmpresa, kBeloHorizonte, Day(2025, 1, 1), "1", 1, 1, 2});

  // The order matters, since the names below are bound by position. The lines and written items
  // keep pointers into this array.
  static const Produto produtos[] = {
      {101, "Módulo fotovoltaico 550 W", "85414300", 89000, "02", "1", 75},
      {102, "Inversor solar 5 kW", "85044090", 465000, "02", "2", 47.5},
      {103, "Estrutura de fixação em alumínio", "76109000", 32000, "01", "", 0},
      {104, "Cabo solar 6 mm", "85446000", 1850, "", "", 0},
      {201, "Notebook 14 polegadas", "84713012", 389000, "", "", 0},
      {202, "Monitor LED 24 polegadas", "85285200", 99000, "", "", 0},
      {203, "Computador de mesa", "84715010", 429000, "", "", 0},
  };
  Inserter prod(conn, "PRODUTO", {"CODIGOEMPRESA", "CODIGOPRODUTO", "DESCRPRODUTO", "CODIGONCM", "UNIDADE"});
  for (const Produto& p : produtos) prod.Add({kEmpresa, p.Codigo, p.Descricao, p.Ncm, "UN"});
  // Inserting a product anywhere but at the end of the array would shift these names onto other
  // products.
  const Produto &modulo = produtos[0], &inversor = produtos[1], &estrutura = produtos[2], &cabo = produtos[3],
                &notebook = produtos[4], &monitor = produtos[5], &desktop = produtos[6];

  // Parties: buyers in PE, BA, SP and MG (one of them no ICMS contributor), suppliers in PE and SP.
  int pessoa = Maximo(conn, "select max(CODIGOPESSOA) from PESSOA");
  Inserter pes(conn, "PESSOA",
               {"CODIGOPESSOA", "NOMEPESSOA", "TIPOINSCR", "INSCRFEDERAL", "INSCRESTAD", "PRODUTRURAL", "CONTRIBUINTE",
                "SIGLAESTADO", "CODIGOMUNIC"});
  struct Parte {
    const char* Nome;
    const char* Uf;
    int Munic;
    bool Contribuinte;
    // Filled in when the party is inserted.
    int Codigo = 0;
  };
  Parte partes[] = {{"Solar Nordeste Instalações Ltda", "PE", 2611606, true},
                    {"Energia Limpa Bahia Ltda", "BA", 2927408, true},
                    {"Sol Paulista Comércio de Energia Ltda", "SP", 3550308, true},
                    {"Distribuidora Fotovoltaica Recife Ltda", "PE", 2611606, true},
                    {"Importadora Solar Paulista S.A.", "SP", 3550308, true},
                    {"Informática Mineira Ltda", "MG", 3106200, true},
                    {"Escola Técnica de Contagem", "MG", 3106200, false},
                    {"TecnoRio Distribuidora Ltda", "RJ", 3304557, true},
                    {"Atacado Digital Paulista Ltda", "SP", 3550308, true}};
  // Taken by reference so that the assigned code stays in the array, where the names below read
  // it. Codes continue from the highest stored one.
  for (Parte& p : partes) {
    p.Codigo = ++pessoa;
    // A party that is no contributor gets a null state registration, and no digits are drawn for
    // it.
    pes.Add({p.Codigo, p.Nome, 2, Cnpj(Digits(rng, 8), 1), p.Contribuinte ? Variant(Digits(rng, 9)) : Variant(Null),
             "0", p.Contribuinte ? "1" : "0", p.Uf, p.Munic});
  }
  // Bound by position, like the products, so a new party belongs at the end of the array.
  const Parte &clientePE = partes[0], &clienteBA = partes[1], &clienteSP = partes[2], &fornecedorPE = partes[3],
              &fornecedorSP = partes[4], &clienteMG = partes[5], &escolaMG = partes[6], &clienteRJ = partes[7],
              &fornecedorTI = partes[8];

  // Each side keeps its own key and number counters, so an entry and an exit may carry the same
  // values without being related.
  Documentos entradas(conn, "ENT"), saidas(conn, "SAI");
  // A scale below 1 still writes one round of documents.
  const int vezes = scale < 1 ? 1 : scale;

  // Recife, January to March.
  for (int m = 1; m <= 3; ++m)
    for (int v = 0; v < vezes; ++v) {
      // Moves the day forward by at most 3, so the latest call, with 24, ends on the 27th and fits
      // February too.
      auto dia = [&](int d) { return Day(kDemoYear, m, d + rng.Int(0, 3)); };
      entradas.Escrever(rng, kRecife, fornecedorPE.Codigo, "PE", dia(3), 1102, 18,
                        {{&modulo, rng.Int(20, 40)}, {&estrutura, rng.Int(10, 30)}, {&cabo, rng.Int(50, 200)}});
      entradas.Escrever(rng, kRecife, fornecedorSP.Codigo, "SP", dia(8), 2102, 12,
                        {{&inversor, rng.Int(4, 10)}, {&modulo, rng.Int(10, 20)}});
      entradas.Escrever(rng, kRecife, fornecedorPE.Codigo, "PE", dia(9), 1556, 18, {{&cabo, rng.Int(10, 40)}});
      saidas.Escrever(rng, kRecife, clientePE.Codigo, "PE", dia(12), 5102, 18,
                      {{&modulo, rng.Int(20, 36)}, {&inversor, rng.Int(4, 8)}, {&estrutura, rng.Int(10, 20)}});
      // The closing 5 is the percentage left out of the value added; the three arguments before it
      // repeat the defaults just to reach it.
      saidas.Escrever(rng, kRecife, clienteBA.Codigo, "BA", dia(16), 6102, 12,
                      {{&modulo, rng.Int(14, 26)}, {&cabo, rng.Int(80, 160)}}, "000", 1, 1, 5);
      saidas.Escrever(rng, kRecife, clienteSP.Codigo, "SP", dia(20), 6102, 12,
                      {{&inversor, rng.Int(4, 9)}, {&modulo, rng.Int(20, 40)}, {&estrutura, rng.Int(8, 16)}}, "000",
                      1, 2, 5);
      saidas.Escrever(rng, kRecife, clientePE.Codigo, "PE", dia(24), 5152, 18, {{&estrutura, rng.Int(3, 6)}});
    }

  // Belo Horizonte: the RET incentives and the March movement.
  Inserter(conn, "CFGAUTORETMG",
           {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOINCENTIVO", "DESCRINCENTIVO", "DATAINICIO", "DATAFINAL"})
      .Add({kEmpresa, kBeloHorizonte, 0, "Crédito presumido - monitores (por produto)", Day(2025, 1, 1), Null});
  Inserter(conn, "CFGAUTORETMG",
           {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOINCENTIVO", "DESCRINCENTIVO", "DATAINICIO", "DATAFINAL"})
      .Add({kEmpresa, kBeloHorizonte, 1, "Crédito presumido - computadores (NCM 8471)", Day(2025, 7, 1), Null});
  Inserter(conn, "CFGAUTORETRELACREGPROMG",
           {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOINCENTIVO", "CODIGOPRODUTO", "REGRACALCULOFIS"})
      .Add({kEmpresa, kBeloHorizonte, 0, monitor.Codigo, "BASECALCULOICMS"});
  // The prefix covers products 201 (84713012) and 203 (84715010) but not the monitor (85285200),
  // which has its rule by product above. As the rule reads, an item of 3,890.00 with a discount of
  // 77.80 and freight of 200.00 counts as 4,012.20.
  Inserter(conn, "CFGAUTORETRELACREGNCMMG",
           {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOINCENTIVO", "CODIGONCM", "REGRACALCULOFIS"})
      .Add({kEmpresa, kBeloHorizonte, 1, "8471", "VALORTOTAL - VALORDESCONTO + VLRFRETE"});
  Inserter configCompl(conn, "CFGAUTORETCOMPLMG",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOINCENTIVO", "CODIGOOPERACAOESTDEB", "CODIGOOPERACAOESTCRED"});
  Inserter det(conn, "CFGAUTORETCOMPLMGDET",
               {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOINCENTIVO", "SEQ", "NATUREZASAIDA", "NATUREZAENTRADA", "CST",
                "ALIQICMS", "CONTRIBUINTEICMS", "ALIQRECOLHIMENTOEFETIVO"});
  for (int incentivo : {0, 1}) {
    configCompl.Add({kEmpresa, kBeloHorizonte, incentivo, kOperacaoDebito + 10 * incentivo,
               kOperacaoCredito + 10 * incentivo});
    // The only one of the four rows whose effective rate depends on the incentive: 3 percent for
    // incentive 0 and 2.5 for incentive 1.
    det.Add({kEmpresa, kBeloHorizonte, incentivo, 1, 5102, 1102, "000", 18.0, 2, incentivo == 0 ? 3.0 : 2.5});
    // Same CFOPs and rate as the row above, so the CST is what separates them; the sale to the
    // school below is the one under "020".
    det.Add({kEmpresa, kBeloHorizonte, incentivo, 2, 5102, 1102, "020", 18.0, 2, 2.0});
    // This row and the next agree in CFOPs, CST and rate, and differ in the contributor flag,
    // which leads to 1.3 or 4 percent.
    det.Add({kEmpresa, kBeloHorizonte, incentivo, 3, 6102, 2102, "000", 12.0, 1, 1.3});
    det.Add({kEmpresa, kBeloHorizonte, incentivo, 4, 6102, 2102, "000", 12.0, 0, 4.0});
  }
  // The columns stand in the same order as those of the entry complements, because one lambda
  // fills both tables.
  Inserter complSai(conn, "LCTOFISSAICOMPL",
                    {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOOPERACAOFIS", "SEQ", "CODIGOESTAB", "DATALCTOFIS",
                     "VALORCOMPL", "CODIGOPRODUTO", "BASECALCULOCOMPL"});
  Inserter complEnt(conn, "LCTOFISENTCOMPL",
                    {"CODIGOEMPRESA", "CHAVELCTOFISENT", "CODIGOOPERACAOFIS", "SEQ", "CODIGOESTAB", "DATALCTOFIS",
                     "VALORCOMPL", "CODIGOPRODUTO", "BASECALCULOCOMPL"});
  // The complement of an item's incentive (monitors incentive 0, computers 1), skipped for the odd one.
  auto complemento = [&](Inserter& ins, int base, const std::vector<Documentos::ItemEscrito>& itens, TDateTime data,
                         bool pular = false) {
    for (const auto& i : itens) {
      // Sequences start at 1 in each document, so this passes over its first item only.
      if (pular && i.Seq == 1) continue;
      // Compares addresses, which works because the items point into the product array. Anything
      // other than the monitor counts as incentive 1, so only monitors and computers may be passed
      // in.
      const int incentivo = i.P == &monitor ? 0 : 1;
      // A computer on an exit gets 5001 + 10 = 5011. The amount is 3 percent of the item's ICMS
      // base, so 300.00 on 10,000.00.
      ins.Add({kEmpresa, Variant(i.Chave), base + 10 * incentivo, i.Seq, kBeloHorizonte, data,
               Money(PercentOf(i.Base, 3)), i.P->Codigo, Money(i.Base)});
    }
  };
  for (int v = 0; v < vezes; ++v) {
    auto dia = [&](int d) { return Day(kDemoYear, 3, d + rng.Int(0, 2)); };
    // The date is drawn once and kept, because the document and its complements must carry the
    // same one; a second call of dia could give another day.
    TDateTime d = dia(2);
    complemento(complEnt, kOperacaoCredito,
                entradas.Escrever(rng, kBeloHorizonte, fornecedorSP.Codigo, "SP", d, 2102, 12,
                                  {{&notebook, rng.Int(10, 20)}, {&monitor, rng.Int(10, 30)}}),
                d);
    d = dia(5);
    complemento(complEnt, kOperacaoCredito,
                entradas.Escrever(rng, kBeloHorizonte, fornecedorTI.Codigo, "SP", d, 2102, 12,
                                  {{&desktop, rng.Int(5, 12)}}),
                d);
    d = dia(9);
    complemento(complSai, kOperacaoDebito,
                saidas.Escrever(rng, kBeloHorizonte, clienteMG.Codigo, "MG", d, 5102, 18,
                                {{&notebook, rng.Int(8, 14)}, {&monitor, rng.Int(10, 20)}}),
                d);
    d = dia(12);
    // The buyer is no contributor and the items fall under CST 020, so the complements are taken
    // on a base reduced by a third.
    complemento(complSai, kOperacaoDebito,
                saidas.Escrever(rng, kBeloHorizonte, escolaMG.Codigo, "MG", d, 5102, 18,
                                {{&desktop, rng.Int(6, 12)}, {&monitor, rng.Int(8, 16)}}, "020", 0, 1),
                d);
    d = dia(16);
    complemento(complSai, kOperacaoDebito,
                saidas.Escrever(rng, kBeloHorizonte, clienteRJ.Codigo, "RJ", d, 6102, 12,
                                {{&notebook, rng.Int(3, 9)}, {&desktop, rng.Int(1, 4)}}, "000", 1, 2, 4),
                d);
    // A sale whose first item lacks its complement: the incentive leaves it out.
    d = dia(22);
    // The notebook is item 1 and gets no complement, while the monitor, item 2, still gets its own
    // under code 5001.
    complemento(complSai, kOperacaoDebito,
                saidas.Escrever(rng, kBeloHorizonte, clienteMG.Codigo, "MG", d, 5102, 18,
                                {{&notebook, rng.Int(1, 3)}, {&monitor, rng.Int(1, 3)}}, "000", 1, 9),
                d, true);
  }
  // Closes March for tax type 1, the type used in the CFOP lines. Adding 5.4 to the date moves it
  // five days and 0.4 of a day on, to 5 April at 09:36.
  Inserter(conn, "PERIODOAPURADOFIS",
           {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "DATAINICIAL", "DATAFINAL", "CODIGOUSUARIO",
            "DATAHORAUSUARIO", "ATUALIZADO"})
      .Add({kEmpresa, kBeloHorizonte, 1, Day(kDemoYear, 3, 1), Day(kDemoYear, 3, 31), "marcelo",
            TDateTime(Day(kDemoYear, 3, 31).Value + 5.4), "1"});
}

}  // namespace fisdb::demo
