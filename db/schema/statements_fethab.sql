-- ===================================================================================================
-- State ICMS statements: the FETHAB contribution of MT recorded with the ICMS assessment.
-- ===================================================================================================

-- One FETHAB line of a document: the product, its destination (1 and 5 within the state, 2 and 6 to other states;
-- below 5 an entry, from 5 on an exit), the quantity in the product's unit, the percentage of the UPF due per unit,
-- the UPF's value, the amount, and PAGOATO '1' when it was paid at the act.
CREATE TABLE TOTALICMSFETHAB (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  DATA DATE NOT NULL,
  NUMERONF INTEGER NOT NULL,
  CODIGOPRODUTO INTEGER NOT NULL,
  DESTINACAO INTEGER NOT NULL,
  QUANTIDADE DOUBLE PRECISION NOT NULL,
  PERCENTUAL DOUBLE PRECISION NOT NULL,
  VALORUPF DOUBLE PRECISION NOT NULL,
  VALOR DOUBLE PRECISION NOT NULL,
  PAGOATO VARCHAR(1),
  PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, DATA, NUMERONF, CODIGOPRODUTO, DESTINACAO)
);
