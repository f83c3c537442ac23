// The SQL core of the trade-note balance modules: the instalments, payments and discounts of a period and the
// balance before it, per party, over the customers' notes (DUPLICATASAI*, "pTipoMovimento" 2) or the
// suppliers' (DUPLICATAENT*, any other value).
#pragma once

#include "host/rtl/SysUtils.h"

namespace saldopessoa {

// The tables and columns of one side.
struct Lado {
  String Duplicata, Parcela, Pgto;  // DUPLICATASAI, DUPLICATASAIPARCELA, DUPLICATASAIPGTO
  String Chave, Numero;             // CHAVEDUPLICATASAI, NUMERODUPLICATASAI
};
// 2 customers, any other value suppliers.
Lado LadoDe(int tipoMovimento);

// What narrows the notes: establishments, parties and credit-title types as list or range texts (empty: all).
struct Selecao {
  String Estab, Pessoa, TituloCredito;
};
// " and ..." on the note D (the establishment on estab), each text through FilterInterval: a malformed text raises
// before any SQL runs.
String Condicoes(const Selecao& s, const String& estab);

// The parcel rows of the period, ordered by party and note: TIPO 1 each instalment of a note issued in the
// period (DATALCTOFIS the issue, VALOR the instalment), 2 each payment settled in it (DATAPGTO, VALOR paid),
// 3 each discount granted in it (DATAPGTO, VALOR the discount). Parameters :pCodigoEmpresa, :pDataInicial,
// :pDataFinal in that order. Columns CODIGOPESSOA, NUMERODUPLICATA, SERIEDUPLICATA, TIPO, DATALCTOFIS,
// DATAPGTO, VALOR, CODIGOESTAB.
String SqlParcelas(const Lado& l, const Selecao& s);

// One row per party with a note or payment up to the period end: SANSALDO (instalments issued before the period
// less what was paid and discounted before it, 0 unless comSaldoAnterior) and the period's movement
// MOVValorTotal, MOVValorPago, MOVValorTarifa, MOVValorJuros, MOVValorMulta, MOVValorDesconto, with NOMEPESSOA
// and INSCRFEDERALPESSOA. Same parameters. With comSaldoAnterior false only parties with movement.
String SqlPessoas(const Lado& l, const Selecao& s, bool comSaldoAnterior);

// The listings' instalment rows: TIPO 1 each instalment due in the period (DATA its due date) with what was paid
// (VALORPGTO, interest, fine) and discounted (VALORDESCONTO) on it up to the period end and its SALDO; TIPO 2 each
// payment dated in the period (DATA the payment date, VALOR and VALORPGTO what it paid, SEQ, SALDO 0). With the
// establishment's APELIDOESTAB. Parameters :pCodigoEmpresa, :pDataFinal, :pDataInicial in that order.
String SqlInstalments(const Lado& l, const Selecao& s);

// The payments of the period summed per day, party and establishment: DATALCTOFIS (the payment date),
// CODIGOPESSOA, CODIGOESTAB, APELIDOESTAB, MOVVALORPAGO, MOVVALORJUROS, MOVVALORMULTA, MOVVALORDESCONTO.
// Parameters :pCodigoEmpresa, :pDataInicial, :pDataFinal.
String SqlPagamentosDia(const Lado& l, const Selecao& s);

}  // namespace saldopessoa
