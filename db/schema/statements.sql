-- ===================================================================================================
-- State ICMS statements: the monthly rates of the interest on late SP payments (GARE).
-- ===================================================================================================

-- The interest rate of a month, in percent (MESREFERENCIA is the month's first day).
CREATE TABLE TAXAJUROSGARE (
  MESREFERENCIA DATE NOT NULL,
  PERCENTUAL DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (MESREFERENCIA)
);
