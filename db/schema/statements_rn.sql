-- ===================================================================================================
-- State ICMS statements: the tax substitution of a document's lines by state, operation and CFOP (the RN
-- interstate-operations statement; the tax totals by product read them with their product).
-- ===================================================================================================

-- The ST of an entry: one row per state, operation, CFOP and product line (CODIGOPRODUTO null when not by product).
-- SIGLAESTADO is the state the ST is due to; empty, the party's state counts.
CREATE TABLE LCTOFISENTSUBTRIBUT (
  CODIGOEMPRESA INTEGER NOT NULL,
  CHAVELCTOFISENT BIGINT NOT NULL,
  SEQ INTEGER NOT NULL,
  SIGLAESTADO VARCHAR(2),
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  CODIGOCFOP INTEGER NOT NULL,
  VALORSUBTRIBUT DOUBLE PRECISION NOT NULL,
  CODIGOPRODUTO INTEGER,
  PRIMARY KEY (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ)
);

-- The same for an exit.
CREATE TABLE LCTOFISSAISUBTRIBUT (
  CODIGOEMPRESA INTEGER NOT NULL,
  CHAVELCTOFISSAI BIGINT NOT NULL,
  SEQ INTEGER NOT NULL,
  SIGLAESTADO VARCHAR(2),
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  CODIGOCFOP INTEGER NOT NULL,
  VALORSUBTRIBUT DOUBLE PRECISION NOT NULL,
  CODIGOPRODUTO INTEGER,
  PRIMARY KEY (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQ)
);
