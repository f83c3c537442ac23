-- ===================================================================================================
-- State ICMS statements of MG and MS: the assessment totals their modules read (those of BA are the BA book's
-- table, items 30050 to 30512 for both).
-- ===================================================================================================

-- ICMS totals of MG: the value-added statement's items 23055 to 23099 and 25000 to 25149, the monthly statement's
-- 25200 to 25539 (SEQ as the MG module reads it).
CREATE TABLE TOTALICMSMG (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  DATATOTAL DATE NOT NULL,
  SEQ INTEGER NOT NULL,
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  VALORTEXTO VARCHAR(200),
  VALORTOTAL DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS)
);

-- ICMS totals of MS (items 27000 to 27402 of the MS module).
CREATE TABLE TOTALICMSMS (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  DATATOTAL DATE NOT NULL,
  SEQ INTEGER NOT NULL,
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  VALORTEXTO VARCHAR(200),
  VALORTOTAL DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS)
);
