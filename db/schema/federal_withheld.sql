-- The revenue code under which a withheld tax kind (20 IRRF, 21 IRPJ, 23 ISS, 24 PIS, 25 COFINS, 26 CSLL) is
-- assessed: what the lists of withheld taxes show for a withholding no federal debit has assessed yet.
CREATE TABLE IMPOSTORETIDO (
  TIPOIMPOSTO INTEGER NOT NULL,
  CODIGOIMPOSTO INTEGER NOT NULL,
  VARIACAOIMPOSTO INTEGER NOT NULL,
  PRIMARY KEY (TIPOIMPOSTO)
);
