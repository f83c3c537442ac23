// The demo office's part for the municipal declarations: company 3, a services office (lucro presumido) with its
// head office 3/1 in Ravuvurediz (PR, the municipality of RAIS code 4105409) and its branch 3/2 in Porto Alegre
// (RS). Its service exits of January to March 2026 with ISSQN lines (tax type 3 at the head office, 2 at the
// branch), some with the ISSQN withheld by the customer (one document with two ISSQN lines withheld once), customers in
// and outside the municipality; the closed ISSQN periods with their totals (458 the ISSQN due); the ISSQN options (3/1
// at 5%, 3/2 at 3%, with their payroll rules) and the Simples Nacional option of the company from 15 March; the payroll
// of 2025 and 2026; accountant 3, the office that files the declarations, in the same municipality; the partner
// responsible; and the ISS of the single professional (tax 3101) of January to March as municipal debits.
// Later issues add their establishments to company 3 with the codes fixed here: 1 services (PR), 2 RS, 3 PA, 4 ES,
// 5 RJ, 6 PE, 7 MG, 8 DF, 9 AM. It adds rows only, from a random stream of its own.
#include <map>
#include <memory>
#include <tuple>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Nutildb.h"

namespace fisdb::demo {

namespace {

constexpr int kEmpresa = 3;
constexpr int kMunicipio = 4105409;  // Ravuvurediz (PR), also its RAIS code
constexpr int kIssAutonomo = 3101;   // the municipal ISS of the single professional

int Valor(TnDMConexao& conn, const String& sql, const Variant& valores) {
  std::unique_ptr<TnClientDataSet> ds(Nutildb::ExecutarSQL(sql, valores, true, true, -1, "", &conn));
  if (ds->IsEmpty() || ds->Fields(0)->IsNull()) return 0;
  return ds->Fields(0)->AsInteger();
}

struct Estab {
  int Codigo;
  const char* Nome;
  const char* Apelido;
  const char* Uf;
  int Munic;
  const char* Endereco;
  const char* Bairro;
  const char* Cep;
  const char* Ddd;
  double Aliquota;
  int TipoImposto;  // of its ISSQN lines
  int Funcionarios, Diretores;
  double Salario;
};

}  // namespace

void Declarations(TnDMConexao& conn, int scale) {
  Rng rng(20260301);
  const int portoAlegre =
      Valor(conn, "select CODIGOMUNIC from MUNICIPIO where SIGLAESTADO = 'RS' and NOMEMUNIC = 'Porto Alegre'", Null);
  Inserter(conn, "MUNICIPIO", {"SIGLAESTADO", "CODIGOMUNIC", "NOMEMUNIC", "CODIGORAIS", "CODIGOESTAD"})
      .Add({"PR", kMunicipio, "Ravuvurediz", kMunicipio, "7725"});

  const String cnpjBase = "45128736";
  Inserter(conn, "EMPRESA",
           {"CODIGOEMPRESA", "NOMEEMPRESA", "APELIDOEMPRESA", "TIPOINSCR", "INSCRFEDERAL", "NATUREZAJURIDICA",
            "CAPITALSOCIAL", "DATAINICIOATIV", "DATAENCERATIV", "DATAENCEXERCSOCIAL"})
      .Add({kEmpresa, "Prisma Assessoria e Serviços Técnicos Ltda", "Prisma Serviços", 2, Cnpj(cnpjBase, 1), "206-2",
            120000.0, Day(2018, 5, 2), Day(2100, 12, 31), Day(kDemoYear, 12, 31)});
  Inserter(conn, "CFGEMPRESAGEM",
           {"CODIGOEMPRESA", "DESCRFOLHALIVRO", "LIMITEFOLHALIVRO", "SOCIORESPCNPJ", "CONTADORRESPCNPJ"})
      .Add({kEmpresa, "Folha", 500, 1, 3});
  Inserter(conn, "CFGEMPRESAFIS", {"CODIGOEMPRESA", "QTDECASADECIMAL", "DMED", "REGIMETRIBUTARIO"})
      .Add({kEmpresa, 2, 0, 2});
  Inserter(conn, "SOCIO",
           {"CODIGOEMPRESA", "CODIGOSOCIO", "NOMESOCIO", "INSCRFEDERAL", "CARGOSOCIO", "PERCCAPITAL", "DDDFONE",
            "NUMEROFONE"})
      .Add({kEmpresa, 1, "Marcelo Tavares Prisma", Cpf("274615839"), "Sócio administrador", 100.0, "43", "99812-4470"});
  Inserter(conn, "CONTADOR",
           {"CODIGOCONT", "NOMECONT", "INSCRFEDERAL", "NUMEROCRC", "SIGLAESTADOCRC", "SIGLAESTADO", "CODIGOMUNIC",
            "DDDFONE", "NUMEROFONE", "EMAIL", "CODIGOTIPOLOGRAD", "ENDERECOCONT", "NUMENDERCONT", "COMPLENDERCONT",
            "BAIRROENDERCONT", "CEPENDERCONT", "NUMEROREG"})
      .Add({3, "Escritório Contábil Ravuvurediz Ltda", Cnpj("39184620", 1), "PR-012345/O-7", "PR", "PR", kMunicipio,
            "43", "3254-1180", "contato@contabilravuvurediz.com.br", 2, "das Palmeiras", "450", "Sala 12", "Centro",
            "86990-000", "PR-012345/O-7"});

  const Estab estabs[] = {
      {1, "Prisma Serviços - Matriz Ravuvurediz", "Matriz Ravuvurediz", "PR", kMunicipio, "Rua das Acácias", "Centro",
       "86990-010", "43", 5.0, 3, 12, 2, 3150.0},
      {2, "Prisma Serviços - Filial Porto Alegre", "Filial POA", "RS", portoAlegre, "Avenida Ipiranga", "Partenon",
       "90610-000", "51", 3.0, 2, 7, 1, 2875.5},
  };
  Inserter est(conn, "ESTAB", {"CODIGOEMPRESA", "CODIGOESTAB", "NOMEESTAB",   "APELIDOESTAB", "TIPOINSCR",
                               "INSCRFEDERAL",  "INSCRESTAD",  "INSCRMUNIC",  "CNAE",         "DATAINICIOATIV",
                               "DATAENCERATIV", "SIGLAESTADO", "CODIGOMUNIC", "ENDERECO",     "NUMEROENDERECO",
                               "BAIRRO",        "CEP",         "DDDFONE",     "NUMEROFONE",   "EMAIL"});
  Inserter cfg(conn, "CFGESTABFIS", {"CODIGOEMPRESA", "CODIGOESTAB", "CONTADORRESPFISCAL", "QTDECASADECIMAL"});
  Inserter cfop(conn, "CFOP",
                {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "FORMAFATURAMENTO",
                 "OPERACAOFISFAT"});
  Inserter opcao(
      conn, "OPCAOISSQN",
      {"CODIGOEMPRESA", "CODIGOESTAB", "DATAISSQN", "APURAISSQN", "PERIODOAPUISSQN", "REGIMEESTIMAFIXA",
       "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "CONTROLARECEBIMENTO", "ALIQISSQN", "REGRAQTDEFUNC", "REGRATOTALFOLHAFUNC"});
  for (const Estab& e : estabs) {
    est.Add({kEmpresa,
             e.Codigo,
             e.Nome,
             e.Apelido,
             2,
             Cnpj(cnpjBase, e.Codigo),
             "ISENTO",
             Digits(rng, 8),
             "6920-6/01",
             Day(2018, 5, 2),
             Day(2100, 12, 31),
             e.Uf,
             e.Munic,
             e.Endereco,
             IntToStr(rng.Int(100, 2999)),
             e.Bairro,
             e.Cep,
             e.Ddd,
             "3" + Digits(rng, 3) + "-" + Digits(rng, 4),
             "fiscal@prismaservicos.com.br"});
    cfg.Add({kEmpresa, e.Codigo, 3, 2});
    // Every service counts for the federal billing (501) and the billing of services (503).
    cfop.Add({kEmpresa, e.Codigo, 5933, "Prestação de serviço tributado pelo ISSQN", 0, 1, "501;503"});
    cfop.Add({kEmpresa, e.Codigo, 6933, "Prestação de serviço a outro município", 0, 1, "501;503"});
    cfop.Add({kEmpresa, e.Codigo, 5949, "Outra prestação de serviço", 0, 1, "501;503"});
    opcao.Add({kEmpresa, e.Codigo, Day(2025, 1, 1), "1", 3, 0, 3, 1, "1", e.Aliquota, "FpaQtdFunAtu+FpaQtdDirAtu",
               "FpaTotalFolha"});
  }
  // Not under the Simples Nacional until 15 March 2026.
  Inserter(conn, "OPCAOSSIMPLESFEDERAL", {"CODIGOEMPRESA", "DATASSIMPLESFEDERAL", "APURASSIMPLESFEDERAL"})
      .Add({kEmpresa, Day(2025, 1, 1), "0"});
  Inserter(conn, "OPCAOSSIMPLESFEDERAL", {"CODIGOEMPRESA", "DATASSIMPLESFEDERAL", "APURASSIMPLESFEDERAL"})
      .Add({kEmpresa, Day(kDemoYear, 3, 15), "1"});

  // Customers: two in the municipality, one in Curitiba.
  int pessoa = Valor(conn, "select max(CODIGOPESSOA) from PESSOA", Null);
  const int curitiba = Valor(conn,
                             "select CODIGOMUNIC from MUNICIPIO where SIGLAESTADO = 'PR' and NOMEMUNIC = "
                             "'Curitiba'",
                             Null);
  Inserter cli(conn, "PESSOA",
               {"CODIGOPESSOA", "NOMEPESSOA", "TIPOINSCR", "INSCRFEDERAL", "PRODUTRURAL", "CONTRIBUINTE", "SIGLAESTADO",
                "CODIGOMUNIC"});
  std::vector<int> clientes;
  for (const auto& [nome, base, munic] : std::vector<std::tuple<const char*, const char*, int>>{
           {"Prefeitura Municipal de Ravuvurediz", "76208491", kMunicipio},
           {"Cooperativa Agroindustrial Ravuvurediz", "81537264", kMunicipio},
           {"Construtora Capital Paranaense Ltda", "65820193", curitiba}}) {
    cli.Add({++pessoa, nome, 2, Cnpj(base, 1), "0", "1", "PR", munic});
    clientes.push_back(pessoa);
  }

  Inserter doc(conn, "LCTOFISSAI",
               {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "CODIGOMUNIC",
                "DATALCTOFIS", "DATAEMISSAO", "NUMERONF", "NUMERONFFINAL", "ESPECIENF", "SERIENF", "EMITENTENF",
                "CONTRIBUINTE", "VALORCONTABIL", "CANCELADA"});
  Inserter linha(
      conn, "LCTOFISSAICFOP",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB", "DATALCTOFIS",
       "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
  Inserter retido(conn, "LCTOFISSAIRETIDO",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "CHAVELCTOFISSAI", "DATALCTOFIS", "BASECALCULOISSQN", "VALORISSQN",
                   "DATAPREVISSQN"});
  Inserter periodo(conn, "PERIODOAPURADOFIS",
                   {"CODIGOEMPRESA", "CODIGOESTAB", "TIPOIMPOSTO", "DATAINICIAL", "DATAFINAL", "CODIGOUSUARIO",
                    "DATAHORAUSUARIO", "ATUALIZADO"});
  Inserter total(conn, "TOTALISSQN",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "DATATOTAL", "SEQ", "CODIGOOPERACAOFIS", "VALORTOTAL"});
  Inserter(conn, "USUARIO", {"CODIGOUSUARIO", "NOMEUSUARIO"}).Add({"marcelo", "Marcelo Tavares Prisma"});

  int64_t chave = 1;
  for (const Estab& e : estabs) {
    int numero = 501;
    for (int m = 1; m <= 3; ++m) {
      Cents bruto = 0, imposto = 0, baseRetida = 0, ret = 0;
      const int notas = rng.Int(4, 7) * (scale < 1 ? 1 : scale);
      for (int n = 0; n < notas; ++n, ++chave) {
        const int dia = 3 + n * 3 + rng.Int(0, 2);
        const TDateTime data = Day(kDemoYear, m, dia);
        // The Curitiba customer only from the head office; the branch's notes go to the municipality's customers.
        const int cliente = clientes[static_cast<size_t>(rng.Int(0, e.Codigo == 1 ? 2 : 1))];
        const bool fora = cliente == clientes[2];
        const int cfopNota = fora ? 6933 : 5933;
        // The first note of February at the head office and of March at the branch have two ISSQN lines and their
        // ISSQN withheld once.
        const bool duasLinhas = (e.Codigo == 1 && m == 2 && n == 0) || (e.Codigo == 2 && m == 3 && n == 0);
        const Cents valor1 = rng.Int(800, 9500) * 100 + rng.Int(0, 99);
        const Cents valor2 = duasLinhas ? rng.Int(300, 1200) * 100 : 0;
        const Cents imp1 = PercentOf(valor1, e.Aliquota), imp2 = PercentOf(valor2, e.Aliquota);
        doc.Add({kEmpresa, Variant(chave), e.Codigo, cliente, "PR", Null, data, data, numero, numero, "NFSE", "U", "P",
                 "1", Money(valor1 + valor2), "0"});
        ++numero;
        linha.Add({kEmpresa, Variant(chave), cfopNota, e.TipoImposto, e.Aliquota, e.Codigo, data, Money(valor1),
                   Money(valor1), Money(imp1), Money(0), Money(0), Money(0)});
        if (duasLinhas)
          linha.Add({kEmpresa, Variant(chave), 5949, e.TipoImposto, e.Aliquota, e.Codigo, data, Money(valor2),
                     Money(valor2), Money(imp2), Money(0), Money(0), Money(0)});
        bruto += valor1 + valor2;
        imposto += imp1 + imp2;
        // The municipality withholds the ISSQN of its own notes.
        if (cliente == clientes[0] || duasLinhas) {
          retido.Add({kEmpresa, e.Codigo, Variant(chave), data, Money(valor1 + valor2), Money(imp1 + imp2),
                      Day(kDemoYear, m + 1, 10)});
          baseRetida += valor1 + valor2;
          ret += imp1 + imp2;
        }
      }
      const TDateTime ini = Day(kDemoYear, m, 1), fim = Day(kDemoYear, m, DaysInMonth(kDemoYear, m));
      periodo.Add({kEmpresa, e.Codigo, 2, ini, fim, "marcelo", TDateTime(fim.Value + 5.4), "1"});
      auto item = [&](int codigo, Cents v) { total.Add({kEmpresa, e.Codigo, ini, 0, codigo, Money(v)}); };
      item(447, bruto);
      item(448, baseRetida);
      item(449, bruto - baseRetida);
      item(450, imposto);
      item(451, ret);
      item(458, imposto - ret);
    }
  }

  // The payroll totals of every month of 2025 and of January to March 2026.
  Inserter folha(conn, "FOLHAFUNCIONARIO",
                 {"CODIGOEMPRESA", "CODIGOESTAB", "COMPETENCIA", "FPAQTDFUNATU", "FPAQTDDIRATU", "FPATOTALFOLHA",
                  "SALCONTRIB", "VALORINSS", "VALORFGTS", "VALORFGTSMULTARESCISAO"});
  for (const Estab& e : estabs)
    for (int ano : {2025, kDemoYear})
      for (int m = 1; m <= (ano == kDemoYear ? 3 : 12); ++m) {
        const int funcionarios = e.Funcionarios + (m % 4 == 0 ? 1 : 0);
        const Cents salarios = static_cast<Cents>(funcionarios * e.Salario * 100) + rng.Int(0, 9999);
        const Cents diretoria = e.Diretores * 850000;
        folha.Add({kEmpresa, e.Codigo, Day(ano, m, 1), funcionarios, e.Diretores, Money(salarios + diretoria),
                   Money(salarios), Money(PercentOf(salarios + diretoria, 20)), Money(PercentOf(salarios, 8)),
                   Money(m == 11 ? 184000 : 0)});
      }

  // The single professional's ISS: a fixed amount per month, due on the 15th of the next month.
  Inserter(conn, "IMPOSTO", {"CODIGOIMPOSTO", "VARIACAOIMPOSTO", "DESCRIMPOSTO", "SIGLAIMPOSTO", "TIPOIMPOSTO"})
      .Add({kIssAutonomo, 1, "ISS - Profissional autônomo", "ISS", 2});
  Inserter debito(conn, "DEBITOMUNICIPAL",
                  {"CODIGOEMPRESA", "CODIGOESTAB", "DATALCTOCTR", "SEQ", "CODIGOIMPOSTO", "VARIACAOIMPOSTO",
                   "DATAFINAL", "DATAVENCIMENTO", "VALORDEBITO", "PREVVALORJUROS", "PREVVALORMULTA", "FORMADEBITO"});
  for (int m = 1; m <= 3; ++m)
    debito.Add({kEmpresa, 1, Day(kDemoYear, m, 1), 2, kIssAutonomo, 1, Day(kDemoYear, m, DaysInMonth(kDemoYear, m)),
                Day(kDemoYear, m + 1, 15), Money(18650), Money(m == 1 ? 560 : 0), Money(m == 1 ? 373 : 0), 1});
}

}  // namespace fisdb::demo
