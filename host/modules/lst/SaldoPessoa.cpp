// The trade-note balance core: one text per side, the selection only through FilterInterval.
#include "host/modules/lst/SaldoPessoa.h"

#include "host/data/Field.h"
#include "host/data/Nutilinclusao.h"

namespace saldopessoa {

Lado LadoDe(int tipoMovimento) {
  const String s = tipoMovimento == 2 ? "SAI" : "ENT";
  return {"DUPLICATA" + s, "DUPLICATA" + s + "PARCELA", "DUPLICATA" + s + "PGTO", "CHAVEDUPLICATA" + s,
          "NUMERODUPLICATA" + s};
}

String Condicoes(const Selecao& s) {
  using Nutilinclusao::FilterInterval;
  using Nutilinclusao::tiExato;
  return FilterInterval("D.CODIGOESTAB", s.Estab, tiExato, true, ftInteger) +
         FilterInterval("D.CODIGOPESSOA", s.Pessoa, tiExato, true, ftInteger) +
         FilterInterval("D.INDTITULO", s.TituloCredito, tiExato, true, ftString);
}

namespace {

String Notas(const Lado& l, const String& outra) {
  return " from " + l.Duplicata + " D join " + outra + " X on X.CODIGOEMPRESA = D.CODIGOEMPRESA and X." + l.Chave +
         " = D." + l.Chave + " where D.CODIGOEMPRESA = :pCodigoEmpresa";
}

}  // namespace

String SqlParcelas(const Lado& l, const String& c) {
  const String cols = "select D.CODIGOPESSOA, D." + l.Numero + " as NUMERODUPLICATA, D.SERIEDUPLICATA, ";
  return cols + "1 as TIPO, D.DATALCTOFIS, cast(null as date) as DATAPGTO, X.VALORPARCELA as VALOR, D.CODIGOESTAB" +
         Notas(l, l.Parcela) + " and D.DATALCTOFIS between :pDataInicial and :pDataFinal" + c + " union all " + cols +
         "2, D.DATALCTOFIS, X.DATAPGTO, X.VALORPAGO, D.CODIGOESTAB" + Notas(l, l.Pgto) +
         " and X.DATAPGTO between :pDataInicial and :pDataFinal and X.VALORPAGO <> 0" + c + " union all " + cols +
         "3, D.DATALCTOFIS, X.DATAPGTO, X.VALORDESCONTO, D.CODIGOESTAB" + Notas(l, l.Pgto) +
         " and X.DATAPGTO between :pDataInicial and :pDataFinal and X.VALORDESCONTO <> 0" + c + " order by 1, 2";
}

String SqlPessoas(const Lado& l, const String& c, bool comSaldoAnterior) {
  auto soma = [&](const String& tabela, const String& colunas, const String& periodo) {
    return "(select D.CODIGOPESSOA, " + colunas + Notas(l, tabela) + " and " + periodo + c +
           " group by D.CODIGOPESSOA)";
  };
  const String noPeriodo = " between :pDataInicial and :pDataFinal";
  String sql =
      "select P.CODIGOPESSOA, P.NOMEPESSOA, P.INSCRFEDERAL as INSCRFEDERALPESSOA, ";
  sql += comSaldoAnterior ? "coalesce(A.VALOR, 0) - coalesce(B.VALOR, 0)" : "0";
  sql +=
      " as SANSALDO, coalesce(M.VALOR, 0) as MOVValorTotal, coalesce(N.PAGO, 0) as MOVValorPago, coalesce(N.TARIFA, "
      "0) as MOVValorTarifa, coalesce(N.JUROS, 0) as MOVValorJuros, coalesce(N.MULTA, 0) as MOVValorMulta, "
      "coalesce(N.DESCONTO, 0) as MOVValorDesconto from PESSOA P";
  // The balance before the period first, so that :pDataInicial is named before :pDataFinal.
  String onde = " where M.CODIGOPESSOA is not null or N.CODIGOPESSOA is not null";
  if (comSaldoAnterior) {
    sql += " left join " + soma(l.Parcela, "sum(X.VALORPARCELA) as VALOR", "D.DATALCTOFIS < :pDataInicial") +
           " A on A.CODIGOPESSOA = P.CODIGOPESSOA left join " +
           soma(l.Pgto, "sum(X.VALORPAGO + X.VALORDESCONTO) as VALOR", "X.DATAPGTO < :pDataInicial") +
           " B on B.CODIGOPESSOA = P.CODIGOPESSOA";
    onde += " or A.CODIGOPESSOA is not null or B.CODIGOPESSOA is not null";
  }
  sql += " left join " + soma(l.Parcela, "sum(X.VALORPARCELA) as VALOR", "D.DATALCTOFIS" + noPeriodo) +
         " M on M.CODIGOPESSOA = P.CODIGOPESSOA left join " +
         soma(l.Pgto,
              "sum(X.VALORPAGO) as PAGO, sum(X.VALORTARIFA) as TARIFA, sum(X.VALORJUROS) as JUROS, sum(X.VALORMULTA) "
              "as MULTA, sum(X.VALORDESCONTO) as DESCONTO",
              "X.DATAPGTO" + noPeriodo) +
         " N on N.CODIGOPESSOA = P.CODIGOPESSOA";
  return sql + onde + " order by P.CODIGOPESSOA";
}

}  // namespace saldopessoa
