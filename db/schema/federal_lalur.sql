-- The accounting rules of the Lucro Real forms: per company and fiscal operation (a line of a ficha, codes 3000 to
-- 3669) the rule of each value column (TIPO 1 Total, 2 Parcela não Dedutível, 3 Atividades em Geral, 4 Atividade
-- Rural, 5 Valor), an expression over the accounting balances.
CREATE TABLE LALURREGRACTB (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  TIPO INTEGER NOT NULL,
  REGRAOPERACAOFIS VARCHAR(500),
  PRIMARY KEY (CODIGOEMPRESA, CODIGOOPERACAOFIS, TIPO)
);
-- The order of the fiscal operations in a version of the form (VERSAOVALIDADOR, with the competence it applies from).
CREATE TABLE OPERACAOFISORDEM (
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  VERSAOVALIDADOR VARCHAR(20) NOT NULL,
  COMPETENCIA DATE NOT NULL,
  ORDEM INTEGER NOT NULL,
  PRIMARY KEY (CODIGOOPERACAOFIS, VERSAOVALIDADOR, COMPETENCIA)
);
