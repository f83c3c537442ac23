// The conference reports' tests: the listings' fixture office (company 1 with establishments 1 in SP and 2 in RS)
// and the rows a conference lists: parties, entry and exit documents with their tax lines, freight documents.
#pragma once

#include "reports/listings/common/testing/ListingFixture.h"

namespace conferencetest {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

// The message a print raises; "" when it printed.
template <class Print>
String Recusa(Print&& print) {
  try {
    print();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

class ConferenceTest : public listingtest::ListingTest {
 protected:
  // A party: its state and municipality, registrations.
  void Pessoa(int codigo, const String& nome, const char* uf, const Variant& munic, const String& inscrFederal,
              const String& inscrEstad = "") {
    Exec(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, PRODUTRURAL, "
        "CONTRIBUINTE, SIGLAESTADO, CODIGOMUNIC) values (:c, :n, 2, :f, :e, '0', '1', :uf, :m)",
        {codigo, nome, inscrFederal, inscrEstad, uf, munic});
  }
  // A document of the side "ENT" or "SAI" of company 1, with the party's state and municipality.
  struct Doc {
    const char* Lado;
    int64_t Chave;
    int Estab;
    int Pessoa;
    const char* Data;  // yyyy-mm-dd
    int Numero;
    Variant NumeroFinal = Variant();
    const char* Especie = "NFE";
    const char* Serie = "1";
    const char* SubSerie = "";
    Variant Valor = 100.0;
    const char* Uf = "SP";
    int Munic = 1;
    const char* Hora = "10:00:00";
    const char* Historico = "";
  };
  void Documento(const Doc& d) {
    const String lado = d.Lado;
    Exec("insert into LCTOFIS" + lado + " (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOESTAB, CODIGOPESSOA, SIGLAESTADO, CODIGOMUNIC, DATALCTOFIS, DATAEMISSAO, DATAHORALCTOFIS, "
             "NUMERONF, NUMERONFFINAL, ESPECIENF, SERIENF, SUBSERIENF, CDMODELO, VALORCONTABIL, CANCELADA, COMPLHIST" +
             (lado == "SAI" ? ", CONTRIBUINTE" : "") +
             ") values (1, :k, :e, :p, :uf, :m, :d, :d2, :dh, :n, :nf, :esp, :s, :ss, '55', :v, '0', :h" +
             (lado == "SAI" ? ", '1'" : "") + ")",
         {d.Chave, d.Estab, d.Pessoa, d.Uf, d.Munic, String(d.Data), String(d.Data), String(d.Data) + " " + d.Hora,
          d.Numero, d.NumeroFinal, d.Especie, d.Serie, *d.SubSerie ? Variant(d.SubSerie) : Variant(), d.Valor,
          *d.Historico ? Variant(d.Historico) : Variant()});
  }
  // A tax line of a document.
  void Linha(const char* lado, int64_t chave, int estab, const char* data, int cfop, int tipo, double aliq,
             double contabil, double base, double imposto, double isentas = 0, double outras = 0, double exValor = 0,
             const Variant& operacao = Variant()) {
    Exec(String("insert into LCTOFIS") + lado + "CFOP (CODIGOEMPRESA, CHAVELCTOFIS" + lado +
             ", CODIGOCFOP, TIPOIMPOSTO, ALIQIMPOSTO, CODIGOESTAB, DATALCTOFIS, VALORCONTABIL, BASEIMPOSTO, "
             "VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO, VALOREXVALORADICIONAL, CODIGOOPERACAOFIS) values (1, :k, "
             ":c, :t, :a, :e, :d, :vc, :b, :i, :is, :o, :x, :op)",
         {chave, cfop, tipo, aliq, estab, String(data), contabil, base, imposto, isentas, outras, exValor, operacao});
  }
  // A freight document of an exit.
  void Frete(int64_t chave, int seq, int estab, const char* data, int numero, double valor, const char* serie = "1",
             const char* subSerie = "") {
    Exec(
        "insert into LCTOFISSAICONFRETE (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ, CODIGOESTAB, DATALCTOFIS, SIGLAESTADO, "
        "INSCRFEDERAL, INSCRESTAD, SIGLAESTADODEST, INSCRFEDERALDEST, INSCRESTADDEST, NUMERONF, ESPECIENF, SERIENF, "
        "SUBSERIENF, VALORTOTALNF) values (1, :k, :s, :e, :d, 'SP', '11222333000181', '110042490114', 'RS', "
        "'99888777000166', '0960012345', :n, 'CTE', :se, :ss, :v)",
        {chave, seq, estab, String(data), numero, serie, *subSerie ? Variant(subSerie) : Variant(), valor});
  }
};

}  // namespace conferencetest
