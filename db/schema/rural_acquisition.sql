-- ===================================================================================================
-- Acquisitions of rural production with the fiscal entries: one row per acquisition line of an entry, with the
-- acquisition indicator (INDAQUISICAO 1 to 7) and the producer's tax option (OPCAOTRIBPRODUTORRURAL 1
-- commercialisation of the production, 2 payroll), and its amounts: the gross value (the contribution's base),
-- the social-security contribution, RAT and SENAR.
-- ===================================================================================================

CREATE TABLE LCTOFISENTFUNRURAL (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  CHAVELCTOFISENT BIGINT NOT NULL,
  SEQ INTEGER NOT NULL,
  INDAQUISICAO INTEGER NOT NULL,
  OPCAOTRIBPRODUTORRURAL INTEGER NOT NULL,
  PRIMARY KEY (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ)
);

CREATE TABLE LCTOFISENTFUNRURALAQUISICAO (
  CODIGOEMPRESA INTEGER NOT NULL,
  CHAVELCTOFISENT BIGINT NOT NULL,
  SEQ INTEGER NOT NULL,
  VALORBRUTO DOUBLE PRECISION NOT NULL,
  CONTRIBPREVID DOUBLE PRECISION NOT NULL,
  RAT DOUBLE PRECISION NOT NULL,
  SENAR DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (CODIGOEMPRESA, CHAVELCTOFISENT, SEQ)
);
