// The demo office's part for the DIEF of PA, for Belém (1/17) from January to March 2026: the declaration's items
// in TOTALICMSPA beside the assessment's (taxpayer data 4200-4219 as texts, other information of the month
// 4220-4239 with a zero line, the previous year's expenses 4240-4259, opening and closing stock 4260-4299 with the
// previous year as detail row SEQ 1), the annex I items by PA municipality (4600 purchases from rural producers,
// 4610 the outputs of the option, detail rows SEQ 1 on summing to the item), two ICMS options (the older one for
// "Outros", the 2026 one for transport, which is the one in force) and the credit-card sales of two administrators.
// It adds rows only, from a random stream of its own.
#include "db/Database.h"
#include "db/DemoKit.h"

namespace fisdb::demo {

namespace {

constexpr int kEmpresa = 1, kBelem = 17, kMunicBelem = 1501402;

const ItemOperacao kItensDIEF[] = {
    {4200, "Regime de recolhimento", "01"},
    {4201, "Atividade econômica principal (CNAE)", "02"},
    {4202, "Contabilista responsável (CRC)", "03"},
    {4203, "Declaração retificadora", "04"},
    {4220, "Valor das entradas de ativo imobilizado", "01"},
    {4221, "Valor das entradas de material de uso e consumo", "02"},
    {4222, "Valor das saídas em transferência", "03"},
    {4223, "Valor das operações com diferimento", "04"},
    {4240, "Salários, encargos e pró-labore", "01"},
    {4241, "Aluguéis", "02"},
    {4242, "Energia elétrica, água e telefone", "03"},
    {4243, "Outras despesas", "04"},
    {4260, "Mercadorias para revenda", "01"},
    {4261, "Materiais de uso e consumo", "02"},
    {4262, "Mercadorias em poder de terceiros", "03"},
    {4280, "Mercadorias para revenda", "01"},
    {4281, "Materiais de uso e consumo", "02"},
    {4282, "Mercadorias em poder de terceiros", "03"},
    {4600, "Compras de produtor rural"},
    {4610, "Saídas da opção do anexo I"},
};

}  // namespace

void DeclarationsDief(TnDMConexao& conn, int scale) {
  (void)scale;
  Rng rng(20260341);
  InserirItens(conn, kItensDIEF);
  Inserter munic(conn, "MUNICIPIO", {"SIGLAESTADO", "CODIGOMUNIC", "NOMEMUNIC"});
  munic.Add({"PA", 1500800, "Ananindeua"});
  munic.Add({"PA", 1502400, "Castanhal"});
  munic.Add({"PA", 1506807, "Santarém"});
  const int municipios[] = {kMunicBelem, 1500800, 1502400, 1506807};

  Inserter tot(conn, "TOTALICMSPA",
               {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "VALORTEXTO", "VALORTOTAL",
                "CODIGOMUNIC"});
  Inserter cartao(conn, "VENDACARTAOPA",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "DATAVENDA", "SEQ", "INSCRFEDERAL", "RAZAOSOCIAL", "BANDEIRA",
                   "TOTALVENDA", "TOTALESTORNO"});
  for (int mes = 1; mes <= 3; ++mes) {
    const TDateTime data = Day(2026, mes, 1);
    auto item = [&](int seq, int codigo, Cents valor, const Variant& texto = Variant(Null),
                    const Variant& municipio = Variant(Null)) {
      tot.Add({kEmpresa, kBelem, data, seq, codigo, texto, Money(valor), municipio});
    };
    item(0, 4200, 0, Variant(String("Normal")));
    item(0, 4201, 0, Variant(String("4744-0/99")));
    item(0, 4202, 0, Variant(String("PA-012345/O-8")));
    item(0, 4203, 0, Variant(String("Não")));
    for (int c = 4220; c <= 4223; ++c) item(0, c, c == 4223 ? 0 : rng.Int(50000, 2500000));
    for (int c = 4240; c <= 4243; ++c) item(0, c, rng.Int(200000, 4000000));
    // The stock of the year's opening stays the same all year; the previous year's is its detail row SEQ 1.
    for (int c : {4260, 4261, 4262, 4280, 4281, 4282}) {
      const Cents anterior = c == 4262 ? 0 : 3000000 + (c % 10) * 750000 + (c >= 4280 ? 410000 : 0);
      item(1, c, anterior);
      item(0, c, c == 4262 ? 0 : anterior + (c >= 4280 ? 1 : -1) * rng.Int(100000, 900000));
    }
    for (int c : {4600, 4610}) {
      Cents total = 0;
      int seq = 0;
      for (int m : municipios) {
        if (m != kMunicBelem && rng.Chance(35)) continue;
        const Cents v = rng.Int(30000, 1500000);
        total += v;
        item(++seq, c, v, Variant(Null), m);
      }
      item(0, c, total);
    }
    int seq = 0;
    for (const auto& [cnpj, nome] : {std::pair{"21457836000150", "Pagamentos Marajó S.A."},
                                     std::pair{"33618204000172", "Adquirência Tapajós S.A."}})
      for (const char* bandeira : {"Visa", "Mastercard"})
        for (int dia : {10, 20})
          cartao.Add({kEmpresa, kBelem, Day(2026, mes, dia), ++seq, cnpj, nome, bandeira,
                      Money(rng.Int(300000, 2500000)), Money(rng.Chance(30) ? rng.Int(5000, 60000) : 0)});
  }

  Inserter opcao(conn, "OPCAOICMSPA", {"CODIGOEMPRESA", "CODIGOESTAB", "DATAICMSPA", "APURAICMSPA", "ANEXOI"});
  opcao.Add({kEmpresa, kBelem, Day(2024, 1, 1), "1", 5});
  opcao.Add({kEmpresa, kBelem, Day(2026, 1, 1), "1", 1});
}

}  // namespace fisdb::demo
