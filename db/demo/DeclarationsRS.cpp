// The demo rows of the RS annex listings, at company 3's Porto Alegre branch (3/2), for January and March 2026
// (February is left without them, so that both listings show the empty-period page):
// - Annex XVI: exits of every kind (transport, one with two CFOP lines; electricity distribution; communication;
//   water, model 29; a shipment for sale outside the establishment and the return of part of it; electricity
//   generation), each begun in an RS municipality, some with their detail by municipality of origin; and the
//   special-regime amounts (TOTALICMSRSANEXOS, annex 16, nature 9);
// - Annexes XIV and XV: interstate purchases for use and consumption from three suppliers, with their credits
//   (XIV) and debits (XV) of rate difference.
// New municipalities, parties and documents take fresh codes; nothing written before is changed.
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

constexpr int kEmpresa = 3, kEstab = 2;

int64_t Maior(TnDMConexao& conn, const String& sql) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, Null, true, true, -1, "", &conn));
  if (ds->IsEmpty() || ds->Fields(0)->IsNull()) return 0;
  return ds->Fields(0)->AsLargeInt();
}

struct Munic {
  int Codigo;
  const char* Nome;
  const char* CodigoEstad;
};

// RS municipalities with their state codes, which the annex prints.
const Munic kMunics[] = {{4316907, "Santa Maria", "8711"},
                         {4314100, "Passo Fundo", "8515"},
                         {4315602, "Rio Grande", "8631"},
                         {4316808, "Santa Cruz do Sul", "8703"}};

}  // namespace

void DeclarationsRS(TnDMConexao& conn, int scale) {
  (void)scale;
  Rng rng(20260443);
  Inserter mu(conn, "MUNICIPIO", {"SIGLAESTADO", "CODIGOMUNIC", "NOMEMUNIC", "CODIGORAIS", "CODIGOESTAD"});
  for (const Munic& m : kMunics)
    if (!Maior(conn, "select count(*) from MUNICIPIO where SIGLAESTADO = 'RS' and CODIGOMUNIC = " +
                         IntToStr(m.Codigo)))
      mu.Add({"RS", m.Codigo, m.Nome, m.Codigo, m.CodigoEstad});

  int64_t pessoa = Maior(conn, "select max(CODIGOPESSOA) from PESSOA");
  Inserter pes(conn, "PESSOA",
               {"CODIGOPESSOA", "NOMEPESSOA", "TIPOINSCR", "INSCRFEDERAL", "INSCRESTAD", "PRODUTRURAL", "CONTRIBUINTE",
                "SIGLAESTADO", "CODIGOMUNIC"});
  const int64_t cliente = ++pessoa;
  pes.Add({Variant(cliente), "Distribuidora Gaúcha de Serviços Ltda", 2, Cnpj("52718364", 1), Digits(rng, 10), "0",
           "1", "RS", 4314902});
  struct Fornecedor {
    const char* Nome;
    const char* Base;
    const char* Uf;
  };
  const Fornecedor fornecedores[] = {{"Paulista Equipamentos de Escritório Ltda", "61829374", "SP"},
                                     {"Mineira Móveis Corporativos S.A.", "70215839", "MG"},
                                     {"Catarinense Informática Ltda", "48392017", "SC"}};
  std::vector<int64_t> fornec;
  for (const Fornecedor& f : fornecedores) {
    fornec.push_back(++pessoa);
    pes.Add({Variant(pessoa), f.Nome, 2, Cnpj(f.Base, 1), Digits(rng, 10), "0", "1", f.Uf, Null});
  }

  Inserter cfop(conn, "CFOP",
                {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "FORMAFATURAMENTO"});
  const std::pair<int, const char*> cfops[] = {
      {5352, "Prestação de serviço de transporte a estabelecimento industrial"},
      {6352, "Prestação de serviço de transporte a estabelecimento industrial (interestadual)"},
      {5253, "Venda de energia elétrica para estabelecimento comercial"},
      {5303, "Prestação de serviço de comunicação a estabelecimento comercial"},
      {5102, "Venda de mercadoria adquirida de terceiros"},
      {5904, "Remessa para venda fora do estabelecimento"},
      {5251, "Venda de energia elétrica para distribuição ou comercialização"},
      {1904, "Retorno de remessa para venda fora do estabelecimento"},
      {2556, "Compra de material para uso ou consumo"}};
  for (const auto& [codigo, descr] : cfops)
    if (!Maior(conn, "select count(*) from CFOP where CODIGOEMPRESA = 3 and CODIGOESTAB = 2 and CODIGOCFOP = " +
                         IntToStr(codigo)))
      cfop.Add({kEmpresa, kEstab, codigo, descr, 0, 0});

  Inserter sai(conn, "LCTOFISSAI",
               {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "DATALCTOFIS",
                "DATAEMISSAO", "NUMERONF", "ESPECIENF", "SERIENF", "CDMODELO", "CONTRIBUINTE", "VALORCONTABIL",
                "CANCELADA", "SIGLAESTADOORIGEM", "CODIGOMUNICORIGEM"});
  Inserter saiLinha(conn, "LCTOFISSAICFOP",
                    {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB",
                     "DATALCTOFIS", "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO",
                     "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
  Inserter saiDet(conn, "LCTOFISSAIDETMUNICIPIOORIGEM",
                  {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "SEQ", "CODIGOESTAB", "DATALCTOFIS", "SIGLAESTADO", "CODIGOMUNIC",
                   "VALORTOTAL"});
  Inserter ent(conn, "LCTOFISENT",
               {"CODIGOEMPRESA", "CHAVELCTOFISENT", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "DATALCTOFIS",
                "DATAEMISSAO", "NUMERONF", "ESPECIENF", "SERIENF", "CDMODELO", "VALORCONTABIL", "CANCELADA"});
  Inserter entLinha(conn, "LCTOFISENTCFOP",
                    {"CODIGOEMPRESA", "CHAVELCTOFISENT", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB",
                     "DATALCTOFIS", "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO",
                     "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
  Inserter entDet(conn, "LCTOFISENTDETMUNICIPIOORIGEM",
                  {"CODIGOEMPRESA", "CHAVELCTOFISENT", "SEQ", "CODIGOESTAB", "DATALCTOFIS", "SIGLAESTADO", "CODIGOMUNIC",
                   "VALORTOTAL"});
  Inserter anexo(conn, "LCTOFISENTANEXORS",
                 {"CODIGOEMPRESA", "CHAVELCTOFISENT", "SEQ", "CODIGOESTAB", "TIPOANEXO", "DATALCTOFIS",
                  "DATALCTOCREDDEB", "VALORDEBITOCREDITO"});
  Inserter regime(conn, "TOTALICMSRSANEXOS",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "ANEXO", "SEQ", "CODIGOCFOP", "CODIGOANEXO",
                   "SIGLAESTADO", "DATALCTOFIS", "TIPOANEXO", "CODIGONATUREZA", "VALORSERVICO", "ATODECLARATORIO",
                   "CODIGOMUNICIPIO", "VALORCUSTOS"});

  int64_t chaveSai = Maior(conn, "select max(CHAVELCTOFISSAI) from LCTOFISSAI where CODIGOEMPRESA = 3");
  int64_t chaveEnt = Maior(conn, "select max(CHAVELCTOFISENT) from LCTOFISENT where CODIGOEMPRESA = 3");
  int numeroSai = 8001, numeroEnt = 40001;

  // An exit of one or more ICMS lines (CFOP, cents), begun in the municipality given (0: none), with its detail
  // rows (municipality, cents).
  auto saida = [&](TDateTime dia, const char* modelo, int origem, std::vector<std::pair<int, Cents>> linhas,
                   std::vector<std::pair<int, Cents>> detalhe) {
    Cents total = 0;
    for (const auto& l : linhas) total += l.second;
    ++chaveSai;
    sai.Add({kEmpresa, Variant(chaveSai), kEstab, Variant(cliente), "RS", dia, dia, numeroSai++, "NF", "1",
             modelo ? Variant(String(modelo)) : Variant(Null), "1", Money(total), "0", origem ? Variant("RS") : Variant(Null), IntOrNull(origem)});
    for (const auto& [cfopLinha, valor] : linhas)
      saiLinha.Add({kEmpresa, Variant(chaveSai), cfopLinha, 1, 0.0, kEstab, dia, Money(valor), Money(0), Money(0),
                    Money(0), Money(valor), Money(0)});
    int seq = 0;
    for (const auto& [munic, valor] : detalhe)
      saiDet.Add({kEmpresa, Variant(chaveSai), ++seq, kEstab, dia, "RS", munic, Money(valor)});
  };
  auto entrada = [&](TDateTime dia, int64_t fornecedor, const char* uf, int cfopLinha, Cents valor) {
    ++chaveEnt;
    ent.Add({kEmpresa, Variant(chaveEnt), kEstab, Variant(fornecedor), uf, dia, dia, numeroEnt++, "NF", "1", "55",
             Money(valor), "0"});
    entLinha.Add({kEmpresa, Variant(chaveEnt), cfopLinha, 1, 0.0, kEstab, dia, Money(valor), Money(0), Money(0),
                  Money(0), Money(valor), Money(0)});
    return chaveEnt;
  };
  auto valor = [&](int de, int ate) { return static_cast<Cents>(rng.Int(de, ate)) * 100 + rng.Int(0, 99); };

  const int santaMaria = 4316907, passoFundo = 4314100, rioGrande = 4315602, santaCruz = 4316808;
  const int caxias = 4305108, canoas = 4304606;
  int seqRegime = 900;
  for (int m : {1, 3}) {
    auto dia = [&](int d) { return Day(kDemoYear, m, d); };
    // Transport with its detail by municipality; one with two CFOP lines, its detail listed once.
    const Cents t1 = valor(1800, 4200), t2 = valor(900, 2100);
    saida(dia(4), nullptr, santaMaria, {{5352, t1 + t2}}, {{santaMaria, t1}, {passoFundo, t2}});
    const Cents t3 = valor(1200, 2600), t4 = valor(600, 1400);
    saida(dia(11), nullptr, caxias, {{5352, t3}, {6352, t4}}, {{caxias, t3 + t4}});
    saida(dia(12), nullptr, santaCruz, {{5352, valor(700, 1600)}}, {});
    saida(dia(7), nullptr, rioGrande, {{5253, valor(5200, 9800)}}, {});
    saida(dia(9), nullptr, passoFundo, {{5303, valor(2100, 3900)}}, {});
    saida(dia(15), "29", santaCruz, {{5102, valor(400, 900)}}, {});
    const Cents v1 = valor(3000, 6000), v2 = valor(1500, 3000);
    saida(dia(17), nullptr, 0, {{5904, v1 + v2}}, {{canoas, v1}, {caxias, v2}});
    saida(dia(21), nullptr, rioGrande, {{5251, valor(12000, 25000)}}, {});
    // Part of the goods taken out comes back.
    const Cents volta = valor(400, 1200);
    const int64_t retorno = entrada(dia(24), cliente, "RS", 1904, volta);
    entDet.Add({kEmpresa, Variant(retorno), 1, kEstab, dia(24), "RS", canoas, Money(volta)});
    // The special regime of the month.
    for (int munic : {santaMaria, passoFundo})
      regime.Add({kEmpresa, kEstab, dia(1), 16, ++seqRegime, 5352, "RE-" + IntToStr(seqRegime), "RS", dia(rng.Int(2, 27)),
                  16, 9, Money(valor(800, 3500)), "AD " + IntToStr(rng.Int(100, 999)) + "/2025", munic,
                  Money(valor(100, 500))});
    // Annexes XIV and XV: purchases for use and consumption, the rate difference credited and debited.
    for (int i = 0; i < 4; ++i) {
      const size_t f = static_cast<size_t>(i % 3);
      const Cents compra = valor(1500, 8000);
      const TDateTime d = dia(3 + i * 6);
      const int64_t chave = entrada(d, fornec[f], fornecedores[f].Uf, 2556, compra);
      anexo.Add({kEmpresa, Variant(chave), 1, kEstab, 14, d, d, Money(PercentOf(compra, 5))});
      anexo.Add({kEmpresa, Variant(chave), 2, kEstab, 15, d, d, Money(PercentOf(compra, 5))});
    }
  }
}

}  // namespace fisdb::demo
