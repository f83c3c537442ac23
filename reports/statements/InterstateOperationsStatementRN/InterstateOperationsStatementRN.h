// The RN interstate-operations statement: per establishment of the main data set, the interstate operations of the
// period ("pDataInicial" to "pDataFinal") by state, read from the fiscal documents with its own SQL: the entries by
// state of origin (accounting value, base, other amounts, use and consumption, fixed assets, the ST on petroleum and
// energy and on other products) and the exits by state of destination (taxpayers and others apart, other amounts,
// ST), each block closed by its "TOTAIS". States outside ESTADO's Brazilian list, or none, go to one line of their
// own, so that the totals are the same whether every state is listed ("pListarEstado" = 1) or only those with
// operations.
#pragma once

#include <map>
#include <vector>

#include "host/report/BaseDll.h"

class TInterstateOperationsStatementRN : public TnrwBaseDll {
 public:
  explicit TInterstateOperationsStatementRN(TnrwReport* rep);
  static String Versao() { return "[versao: 1.1.2.0]"; }
  void ImprimirInterno() override;

  // The nine amounts of a state's line, or of the block's totals.
  struct TRecTotal {
    double VALORCONTABIL = 0, BASECALCULO = 0, OUTRAS = 0, VALORCONTABILNCONT = 0, BASECALCULONCONT = 0,
           VLRUSOCONSUMO = 0, VLRATIVOIMOB = 0, PETROLEOENERG = 0, OUTROSPRODUTOS = 0;
    void Somar(const TRecTotal& o);
  };
  // The SQL of the totals (entries: 1; exits: 0) and of the ST of a side with its operations, from constant parts.
  static String GetSql(int mov);
  static String GetSqlST(int mov);

 private:
  void CarregarParams();
  void CarregarEstado();
  void CarregarTotais(int empresa, int estab);
  // A state of the list keeps its code; any other state, or none, is the line of the others ("").
  String Chave(const String& sigla) const;
  void ListarEntradas();
  void ListarSaida();
  void Imprimir(int secao, const String& estado, const TRecTotal& r, bool entradas);

  TDateTime FDataInicial;
  TDateTime FDataFinal;
  bool FListarEstado = false;
  std::vector<std::pair<String, String>> FEstados;  // code and name, in code order
  std::map<String, TRecTotal> FEntradas, FSaidas;
};
