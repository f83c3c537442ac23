-- ===================================================================================================
-- State ICMS statements: the assessment totals of GO and PR their modules read (those of SP are the SP book's table,
-- items 17000 to 17899 for both), and the monthly rates of the interest on late SP payments (GARE).
-- ===================================================================================================

-- The interest rate of a month, in percent (MESREFERENCIA is the month's first day).
CREATE TABLE TAXAJUROSGARE (
  MESREFERENCIA DATE NOT NULL,
  PERCENTUAL DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (MESREFERENCIA)
);

-- ICMS assessment totals of GO (items 36000 to 36999 of the GO module).
CREATE TABLE TOTALICMSGO (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  DATATOTAL DATE NOT NULL,
  SEQ INTEGER NOT NULL,
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  VALORTEXTO VARCHAR(200),
  VALORTOTAL DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS)
);

-- ICMS assessment totals of PR (items 1633 to 1701 of the PR module).
CREATE TABLE TOTALICMSPR (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  DATATOTAL DATE NOT NULL,
  SEQ INTEGER NOT NULL,
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  VALORTEXTO VARCHAR(200),
  VALORTOTAL DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS)
);
