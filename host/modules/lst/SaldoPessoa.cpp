// The trade-note balance core: one text per side, the selection only through FilterInterval.
#include "host/modules/lst/SaldoPessoa.h"

#include "host/data/Field.h"
#include "host/data/Nutilinclusao.h"

namespace saldopessoa {

// Only 2 gives the SAI names; 0, 1 or any other number falls to ENT. The suffix goes into each
// name, so 2 yields DUPLICATASAI, DUPLICATASAIPARCELA, DUPLICATASAIPGTO, CHAVEDUPLICATASAI and
// NUMERODUPLICATASAI. These names are spliced into the SQL as they stand, so they must keep coming
// from literals and not from a parameter.
Lado LadoDe(int tipoMovimento) {
  const String s = tipoMovimento == 2 ? "SAI" : "ENT";
  return {"DUPLICATA" + s, "DUPLICATA" + s + "PARCELA", "DUPLICATA" + s + "PGTO", "CHAVEDUPLICATA" + s,
          "NUMERODUPLICATA" + s};
}

// The party and title conditions are fixed on the alias D, so a query that uses this must call the
// note table D. The establishment column is the caller's choice, because a payment is selected by
// its own establishment and not by the note's.
String Condicoes(const Selecao& s, const String& estab) {
  using Nutilinclusao::FilterInterval;
  using Nutilinclusao::tiExato;
  return FilterInterval(estab, s.Estab, tiExato, true, ftInteger) +
         FilterInterval("D.CODIGOPESSOA", s.Pessoa, tiExato, true, ftInteger) +
         FilterInterval("D.INDTITULO", s.TituloCredito, tiExato, true, ftString);
}

namespace {

// The notes D with their instalments or payments X of the company; the establishment is taken from the
// instalment or payment, so that a payment of a period is found by its own date index.
String Notas(const Lado& l, const String& outra) {
  // The text ends inside the where clause, so whatever a caller appends must begin with " and ".
  // The join gives one row per instalment or payment, and a note without any gives none.
  return " from " + l.Duplicata + " D join " + outra + " X on X.CODIGOEMPRESA = D.CODIGOEMPRESA and X." + l.Chave +
         " = D." + l.Chave + " where D.CODIGOEMPRESA = :pCodigoEmpresa";
}

}  // namespace

// A payment row that paid 95 and granted a discount of 5 comes out twice, as TIPO 2 with 95 and as
// TIPO 3 with 5; a zero amount gives no row. The branches of the union must keep the same columns
// in the same order, since the names come from the first one.
String SqlParcelas(const Lado& l, const Selecao& s) {
  const String cols = "select D.CODIGOPESSOA, D." + l.Numero + " as NUMERODUPLICATA, D.SERIEDUPLICATA, ";
  const String notas = Condicoes(s, "D.CODIGOESTAB"), pagamentos = Condicoes(s, "X.CODIGOESTAB");
  // The cast gives the empty payment date of the instalment rows the type that X.DATAPGTO has in
  // the other two branches.
  return cols + "1 as TIPO, D.DATALCTOFIS, cast(null as date) as DATAPGTO, X.VALORPARCELA as VALOR, D.CODIGOESTAB" +
         Notas(l, l.Parcela) + " and D.DATALCTOFIS between :pDataInicial and :pDataFinal" + notas + " union all " +
         cols + "2, D.DATALCTOFIS, X.DATAPGTO, X.VALORPAGO, D.CODIGOESTAB" + Notas(l, l.Pgto) +
         " and X.DATAPGTO between :pDataInicial and :pDataFinal and X.VALORPAGO <> 0" + pagamentos + " union all " +
         cols + "3, D.DATALCTOFIS, X.DATAPGTO, X.VALORDESCONTO, D.CODIGOESTAB" + Notas(l, l.Pgto) +
         " and X.DATAPGTO between :pDataInicial and :pDataFinal and X.VALORDESCONTO <> 0" + pagamentos +
         " order by 1, 2";
}

// Instalments and payments are summed from separate branches because joining them would repeat an
// instalment for each payment. For an instalment of 100 issued before the period, with 30 paid and
// 5 discounted before it and 40 paid in it, SANSALDO is 100 - 35 = 65 and MOVValorPago is 40.
String SqlPessoas(const Lado& l, const Selecao& s, bool comSaldoAnterior) {
  const String notas = Condicoes(s, "D.CODIGOESTAB"), pagamentos = Condicoes(s, "X.CODIGOESTAB");
  // Each branch gives one of the party's sums; the balance before the period first, so that :pDataInicial is
  // named before :pDataFinal.
  auto ramo = [&](const String& saldo, const String& total, const String& pgto, bool pagamento, const String& periodo) {
    // The pgto text brings its own five aliased columns, so every branch has the same eight
    // columns in the same order. The pagamento flag picks the joined table and the matching
    // establishment filter together.
    return "select D.CODIGOPESSOA, " + saldo + " as SALDO, " + total + " as TOTAL, " + pgto +
           Notas(l, pagamento ? l.Pgto : l.Parcela) + " and " + periodo + (pagamento ? pagamentos : notas);
  };
  const String semPgto = "0 as PAGO, 0 as TARIFA, 0 as JUROS, 0 as MULTA, 0 as DESCONTO";
  const String noPeriodo = " between :pDataInicial and :pDataFinal";
  String ramos;
  // These two branches have no lower date limit and so read the whole history before the period.
  // The strict "<" leaves a row dated on :pDataInicial to the movement branches, so that it is not
  // counted in both.
  if (comSaldoAnterior)
    ramos = ramo("X.VALORPARCELA", "0", semPgto, false, "D.DATALCTOFIS < :pDataInicial") + " union all " +
            ramo("-(X.VALORPAGO + X.VALORDESCONTO)", "0", semPgto, true, "X.DATAPGTO < :pDataInicial") + " union all ";
  // Without the previous balance the text starts here, which is why the block above ends in "
  // union all ". Both movement branches put 0 in SALDO, so SANSALDO is then 0.
  ramos += ramo("0", "X.VALORPARCELA", semPgto, false, "D.DATALCTOFIS" + noPeriodo) + " union all " +
           ramo("0", "0",
                "X.VALORPAGO as PAGO, X.VALORTARIFA as TARIFA, X.VALORJUROS as JUROS, X.VALORMULTA as MULTA, "
                "X.VALORDESCONTO as DESCONTO",
                true, "X.DATAPGTO" + noPeriodo);
  // The join to PESSOA is an inner one: a party without a row there is left out together with its
  // sums.
  return "select S.CODIGOPESSOA, P.NOMEPESSOA, P.INSCRFEDERAL as INSCRFEDERALPESSOA, sum(S.SALDO) as SANSALDO, "
         "sum(S.TOTAL) as MOVValorTotal, sum(S.PAGO) as MOVValorPago, sum(S.TARIFA) as MOVValorTarifa, sum(S.JUROS) "
         "as MOVValorJuros, sum(S.MULTA) as MOVValorMulta, sum(S.DESCONTO) as MOVValorDesconto from (" +
         ramos +
         ") S join PESSOA P on P.CODIGOPESSOA = S.CODIGOPESSOA group by S.CODIGOPESSOA, P.NOMEPESSOA, P.INSCRFEDERAL "
         "order by S.CODIGOPESSOA";
}

String SqlInstalments(const Lado& l, const Selecao& s) {
  // This text holds both the last join and the where keyword, so it must follow every other join
  // and come before the first " and " condition.
  const String estab =
      " join ESTAB E on E.CODIGOEMPRESA = X.CODIGOEMPRESA and E.CODIGOESTAB = X.CODIGOESTAB where D.CODIGOEMPRESA = "
      ":pCodigoEmpresa";
  const String nota = "D.CODIGOPESSOA, D." + l.Chave + " as CHAVEDUPLICATA, D." + l.Numero +
                      " as NUMERODUPLICATA, D.SERIEDUPLICATA, X.NUMEROPARCELA, ";
  // Payments are added up per instalment before the join; joined one by one, two payments would
  // list the instalment twice. There is no lower date limit, so payments made before the period
  // count as well. This subquery names :pDataFinal ahead of :pDataInicial, which sets the
  // parameter order of the whole statement.
  const String pagos = "(select G.CODIGOEMPRESA, G." + l.Chave +
                       ", G.NUMEROPARCELA, sum(G.VALORPAGO) as PAGO, sum(G.VALORJUROS) as JUROS, sum(G.VALORMULTA) as "
                       "MULTA, sum(G.VALORDESCONTO) as DESCONTO from " +
                       l.Pgto +
                       " G where G.CODIGOEMPRESA = :pCodigoEmpresa and G.DATAPGTO <= :pDataFinal group by "
                       "G.CODIGOEMPRESA, G." +
                       l.Chave + ", G.NUMEROPARCELA)";
  // An instalment of 100 with 60 paid and 5 discounted has a SALDO of 35; interest and fine do not
  // enter it. The left join keeps unpaid instalments, with coalesce turning their missing sums
  // into 0. VALORPGTO here may include payments that TIPO 2 lists again, so it must not be added
  // up over both types. The final order goes by column position (party, note number, instalment,
  // TIPO, SEQ), so a column inserted among the first ten changes the sorting.
  return "select 1 as TIPO, X.DATAVENCIMENTO as DATA, cast(null as date) as DATAPGTO, X.DATAVENCIMENTO, " + nota +
         "0 as SEQ, D.INDTITULO, X.CODIGOESTAB, E.APELIDOESTAB, X.VALORPARCELA as VALOR, coalesce(G.PAGO, 0) as "
         "VALORPGTO, coalesce(G.JUROS, 0) as VALORJUROS, coalesce(G.MULTA, 0) as VALORMULTA, coalesce(G.DESCONTO, 0) "
         "as VALORDESCONTO, cast(X.VALORPARCELA - coalesce(G.PAGO, 0) - coalesce(G.DESCONTO, 0) as numeric(15,2)) as "
         "SALDO from " +
         l.Duplicata + " D join " + l.Parcela + " X on X.CODIGOEMPRESA = D.CODIGOEMPRESA and X." + l.Chave + " = D." +
         l.Chave + " left join " + pagos + " G on G.CODIGOEMPRESA = X.CODIGOEMPRESA and G." + l.Chave + " = X." +
         l.Chave + " and G.NUMEROPARCELA = X.NUMEROPARCELA" + estab +
         " and X.DATAVENCIMENTO between :pDataInicial and :pDataFinal" + Condicoes(s, "X.CODIGOESTAB") +
         " union all select 2, G.DATAPGTO, G.DATAPGTO, X.DATAVENCIMENTO, " + nota +
         "G.SEQ, D.INDTITULO, X.CODIGOESTAB, E.APELIDOESTAB, G.VALORPAGO, G.VALORPAGO, G.VALORJUROS, G.VALORMULTA, "
         "G.VALORDESCONTO, 0 from " +
         l.Duplicata + " D join " + l.Parcela + " X on X.CODIGOEMPRESA = D.CODIGOEMPRESA and X." + l.Chave + " = D." +
         l.Chave + " join " + l.Pgto + " G on G.CODIGOEMPRESA = X.CODIGOEMPRESA and G." + l.Chave + " = X." + l.Chave +
         " and G.NUMEROPARCELA = X.NUMEROPARCELA" + estab + " and G.DATAPGTO between :pDataInicial and :pDataFinal" +
         Condicoes(s, "G.CODIGOESTAB") + " order by 5, 7, 9, 1, 10";
}

// Two payments of 30 and 20 by one party on the same day and at the same establishment give one
// row of 50. The establishment is the payment's, both in the filter and in the grouping.
String SqlPagamentosDia(const Lado& l, const Selecao& s) {
  return "select X.DATAPGTO as DATALCTOFIS, D.CODIGOPESSOA, X.CODIGOESTAB, E.APELIDOESTAB, sum(X.VALORPAGO) as "
         "MOVVALORPAGO, sum(X.VALORJUROS) as MOVVALORJUROS, sum(X.VALORMULTA) as MOVVALORMULTA, sum(X.VALORDESCONTO) "
         "as MOVVALORDESCONTO from " +
         l.Duplicata + " D join " + l.Pgto + " X on X.CODIGOEMPRESA = D.CODIGOEMPRESA and X." + l.Chave + " = D." +
         l.Chave +
         " join ESTAB E on E.CODIGOEMPRESA = X.CODIGOEMPRESA and E.CODIGOESTAB = X.CODIGOESTAB where D.CODIGOEMPRESA "
         "= :pCodigoEmpresa" +
         " and X.DATAPGTO between :pDataInicial and :pDataFinal" + Condicoes(s, "X.CODIGOESTAB") +
         " group by X.DATAPGTO, D.CODIGOPESSOA, X.CODIGOESTAB, E.APELIDOESTAB order by 1, 2, 3";
}

}  // namespace saldopessoa
