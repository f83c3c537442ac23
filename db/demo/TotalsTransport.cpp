// The ICMS by destination state's demo rows: transport bills (CT-e, model 57) the Florianópolis branch of company 1
// (1/3, SC) issued in January 2027, a month not yet assessed, for freight it carried, each with the freight record
// of where the goods went: to SP, to RJ, one bill whose load went to two states (RJ and MG), one to PR under the
// industrial CFOP and one within SC, plus a cancelled bill the report leaves out. The transport CFOPs are added to
// the establishment's CFOP table when missing. Not the headquarters: its January IPI book is checked against its
// item lines, which bills lack.
#include <memory>

#include "db/Database.h"
#include "db/DemoKit.h"
#include "host/data/ClientDataSet.h"
#include "host/data/Connection.h"

namespace fisdb::demo {

void TotalsTransport(TnDMConexao& conn, int /*scale*/) {
  struct Cfop {
    int Codigo;
    const char* Descricao;
  };
  for (const Cfop& c : {Cfop{5353, "Prestação de serviço de transporte a estabelecimento comercial"},
                        Cfop{6353, "Prestação de serviço de transporte a estabelecimento comercial"},
                        Cfop{6352, "Prestação de serviço de transporte a estabelecimento industrial"}}) {
    std::unique_ptr<TnClientDataSet> existe(conn.ExecuteQuery(
        "select count(*) as N from CFOP where CODIGOEMPRESA = 1 and CODIGOESTAB = 3 and CODIGOCFOP = " +
        IntToStr(c.Codigo)));
    if (existe->FieldByName("N")->AsInteger() == 0)
      Inserter(conn, "CFOP", {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOCFOP", "DESCRCFOP", "APURAIPI", "APURAICMS"})
          .Add({1, 3, c.Codigo, String(c.Descricao), 0, 1});
  }
  std::unique_ptr<TnClientDataSet> pessoa(
      conn.ExecuteQuery("select min(CODIGOPESSOA) as P from PESSOA where SIGLAESTADO = 'SC'"));
  const int codigoPessoa = pessoa->FieldByName("P")->AsInteger();
  std::unique_ptr<TnClientDataSet> k(
      conn.ExecuteQuery("select max(CHAVELCTOFISSAI) as K from LCTOFISSAI where CODIGOEMPRESA = 1"));
  int64_t chave = k->FieldByName("K")->AsLargeInt();

  struct Conhecimento {
    int Dia, Cfop;
    Cents Valor;
    double Aliquota;
    std::vector<const char*> Destinos;
    bool Cancelado = false;
  };
  const Conhecimento bills[] = {
      {5, 6353, 150000, 12, {"SP"}}, {9, 6353, 200000, 12, {"RJ"}}, {14, 6353, 320000, 12, {"RJ", "MG"}},
      {20, 6352, 87550, 12, {"PR"}}, {22, 5353, 41000, 17, {"SC"}}, {27, 6353, 99000, 12, {"SP"}, true},
  };
  Inserter sai(
      conn, "LCTOFISSAI",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOESTAB", "CODIGOPESSOA", "SIGLAESTADO", "DATALCTOFIS", "DATAEMISSAO",
       "NUMERONF", "ESPECIENF", "SERIENF", "CDMODELO", "CONTRIBUINTE", "VALORCONTABIL", "CANCELADA"});
  Inserter linhas(
      conn, "LCTOFISSAICFOP",
      {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "CODIGOCFOP", "TIPOIMPOSTO", "ALIQIMPOSTO", "CODIGOESTAB", "DATALCTOFIS",
       "VALORCONTABIL", "BASEIMPOSTO", "VALORIMPOSTO", "ISENTASIMPOSTO", "OUTRASIMPOSTO", "VALOREXVALORADICIONAL"});
  Inserter frete(conn, "LCTOFISSAICONFRETE",
                 {"CODIGOEMPRESA", "CHAVELCTOFISSAI", "SEQ", "CODIGOESTAB", "DATALCTOFIS", "SIGLAESTADO",
                  "SIGLAESTADODEST", "NUMERONF", "ESPECIENF", "SERIENF", "VALORTOTALNF"});
  int numero = 7100, nota = 52000;
  for (const Conhecimento& b : bills) {
    const TDateTime data = Day(2027, 1, b.Dia);
    ++chave;
    sai.Add({1, chave, 3, codigoPessoa, String("SC"), data, data, ++numero, String("CTE"), String("1"), String("57"),
             String("1"), Money(b.Valor), String(b.Cancelado ? "1" : "0")});
    const Cents imposto = PercentOf(b.Valor, b.Aliquota);
    linhas.Add(
        {1, chave, b.Cfop, 1, b.Aliquota, 3, data, Money(b.Valor), Money(b.Valor), Money(imposto), 0.0, 0.0, 0.0});
    int seq = 0;
    for (const char* uf : b.Destinos)
      frete.Add({1, chave, ++seq, 3, data, String("SC"), String(uf), ++nota, String("NFE"), String("1"),
                 Money(b.Valor * 12 / static_cast<Cents>(b.Destinos.size()))});
  }
}

}  // namespace fisdb::demo
