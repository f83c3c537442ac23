// The CIAP reports' tests: the listings' fixture office (company 1 with establishments 1 and 2, company 2 with
// establishment 1) and the rows a test adds to it: assets, their monthly instalments, the CIAP option, currencies.
#pragma once

#include <cmath>

#include "host/fiscal/CiapRule.h"
#include "reports/listings/common/testing/ListingFixture.h"

namespace assetcredittest {

using listingtest::Lista;
using listingtest::ListingRun;
using listingtest::Values;

// An asset of the register; a date is "YYYY-MM-DD", "" for none.
struct Bem {
  int Empresa = 1, Estab = 1, Chave = 1;
  const char* Descr = "Bem";
  const char* Entrada = "2026-01-10";
  double Credito = 4800;
  int Regra = 2;
  int Ident = 1;
  const char* Venda = "";
  int TipoVenda = 0;
  int NumeroNF = 0;
};

class AssetCreditTest : public listingtest::ListingTest {
 protected:
  void Inserir(const Bem& b) {
    Exec(
        "insert into LCTOBEM (CODIGOEMPRESA, CHAVELCTOBEM, CODIGOESTAB, DESCRBEM, DATALCTOFIS, DATAVENDA, "
        "DATALIMITECALCULO, VALORCREDITOICMS, REGRACALCULO, IDENTIFICACAOMERCADORIA, TIPOVENDA, NUMERONF, ESPECIENF) "
        "values (:e, :k, :s, :d, :en, :v, :lim, :c, :r, :i, :tv, :nf, 'NFE')",
        {b.Empresa, b.Chave, b.Estab, b.Descr, b.Entrada, *b.Venda ? Variant(b.Venda) : Variant(Null), "2030-12-31",
         b.Credito, b.Regra, b.Ident, b.TipoVenda ? Variant(b.TipoVenda) : Variant(Null),
         b.NumeroNF ? Variant(b.NumeroNF) : Variant(Null)});
  }
  // The instalment seq of an asset in the month of `mes` ("YYYY-MM-01"): exits, exempt exits, the factor they give
  // and the credit taken (the asset's monthly share times the factor when credito < 0).
  void Parcela(const Bem& b, int seq, const char* mes, double vendas, double isentas, double credito = -1,
               int periodo = 3) {
    const double fator = vendas > 0 ? (vendas - isentas) / vendas : 0;
    if (credito < 0)
      credito = static_cast<double>(std::llround(b.Credito / CiapRule::Instalments(b.Regra) * fator * 100)) / 100;
    Exec(
        "insert into LCTOBEMCREDITO (CODIGOEMPRESA, CHAVELCTOBEM, SEQ, CODIGOESTAB, PERIODOAPURACAO, DATAAPURACAO, "
        "VALORTOTALVENDAS, VALORTOTALISENTAS, FATORCALCULO, VALORCREDITO) values (:e, :k, :q, :s, :p, :d, :v, :i, :f, "
        ":c)",
        {b.Empresa, b.Chave, seq, b.Estab, periodo, mes, vendas, isentas, fator, credito});
  }
  void OpcaoCiap(int empresa, int estab, const char* desde, bool apura, bool componentes) {
    Exec(
        "insert into OPCAOCIAP (CODIGOEMPRESA, CODIGOESTAB, DATACIAP, APURACIAP, GERACREDCIAPCOMP) values (:e, :s, "
        ":d, :a, :c)",
        {empresa, estab, desde, apura ? "1" : "0", componentes ? "1" : "0"});
  }
};

}  // namespace assetcredittest
