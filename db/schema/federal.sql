-- The federal statements: the Simples Federal revenue totals of a company by month (operations 1 to 3 the revenue
-- parts, 4 to 6 the parts deducted).
CREATE TABLE TOTALSIMPLESFEDERAL (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  DATATOTAL DATE NOT NULL,
  VALORTOTAL DOUBLE PRECISION,
  PRIMARY KEY (CODIGOEMPRESA, CODIGOOPERACAOFIS, DATATOTAL)
);
