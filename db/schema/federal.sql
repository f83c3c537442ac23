-- The federal statements: the Simples Federal revenue totals of a company by month (operations 1 to 3 the revenue
-- parts, 4 to 6 the parts deducted).
CREATE TABLE TOTALSIMPLESFEDERAL (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  DATATOTAL DATE NOT NULL,
  VALORTOTAL DOUBLE PRECISION,
  PRIMARY KEY (CODIGOEMPRESA, CODIGOOPERACAOFIS, DATATOTAL)
);
-- The Simples Nacional revenue limits of a year: the company's limits of revenue in the internal market and in
-- exports, and the state sublimit of each state's revenue. The billing by annex compares the year's revenue with
-- them.
CREATE TABLE LIMITESIMPLESNACIONAL (
  ANO INTEGER NOT NULL,
  LIMITEINTERNO DOUBLE PRECISION NOT NULL,
  LIMITEEXTERNO DOUBLE PRECISION NOT NULL,
  SUBLIMITEESTADUAL DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (ANO)
);
