-- ===================================================================================================
-- Monthly closing map, state section: the ICMS totals of SE and the other operations of the ICMS tax substitution
-- by destination state.
-- ===================================================================================================

-- ICMS assessment totals of SE per period, sequence and item code (items 28000 to 28099).
CREATE TABLE TOTALICMSSE (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  DATATOTAL DATE NOT NULL,
  SEQ INTEGER NOT NULL,
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  VALORTEXTO VARCHAR(200),
  VALORTOTAL DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS)
);

-- Other operations of the ICMS tax substitution (items 1000 to 1020), per destination state.
CREATE TABLE OUTRAOPERACAOSUBTRIBUT (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  DATALCTOFIS DATE NOT NULL,
  SEQ INTEGER NOT NULL,
  SIGLAESTADO VARCHAR(2) NOT NULL,
  OBSERVOUTRAOPERACAOFIS VARCHAR(200),
  VALOROUTRAOPERACAOFIS DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, CODIGOOPERACAOFIS, DATALCTOFIS, SEQ)
);
