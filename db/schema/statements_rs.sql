-- ===================================================================================================
-- State ICMS statements: the annex lines of the RS monthly return (its quadros are items 43000 to 43249 of
-- TOTALICMSRS).
-- ===================================================================================================

-- One line of an annex of the RS return per period (DATATOTAL: the month's first day). ANEXO numbers the annex:
-- 1 to 16 for I to XVI, 31 for IIIa, 51 and 52 for Va and Vb, 71 and 72 for VIIa and VIIb. An annex fills only
-- the columns it prints: CFOP amounts (I, V, VIIa, VIIb), credits by code (II, III, IIIa, VI, Va, Vb, XIV, XV in
-- VALOR), payments (IV, VIII, IX, X; TIPOAPURACAO 2 is a payment on the taxable event), movement by state or
-- country (XI, XII) and services by municipality of RS (XVI). DESCRICAO is the annex's text column (CH/PLIC,
-- country, the item's description, nature of the service).
CREATE TABLE TOTALICMSRSANEXOS (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  DATATOTAL DATE NOT NULL,
  ANEXO INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  CODIGOCFOP INTEGER,
  CODIGOANEXO VARCHAR(20),
  CLASSEANEXO VARCHAR(20),
  NUMEROAUTORIZACAO VARCHAR(30),
  NUMEROPARCELA INTEGER,
  INSCRESTAD VARCHAR(20),
  SIGLAESTADO VARCHAR(2),
  CODIGOPAIS INTEGER,
  CODIGOMUNIC INTEGER,
  DESCRICAO VARCHAR(200),
  TIPOAPURACAO INTEGER,
  DATAINICIAL DATE,
  DATAFINAL DATE,
  DATAVENCIMENTO DATE,
  VALORCONTABIL DOUBLE PRECISION,
  BASECALCULO DOUBLE PRECISION,
  VALORIMPOSTO DOUBLE PRECISION,
  ISENTANAOTRIBUT DOUBLE PRECISION,
  OUTRAS DOUBLE PRECISION,
  IMPORTEXCLUIDAS DOUBLE PRECISION,
  VALOR DOUBLE PRECISION,
  VALORPAGO DOUBLE PRECISION,
  ICMSPROPRIO DOUBLE PRECISION,
  ICMSSUBTRIBUT DOUBLE PRECISION,
  ENTRADAS DOUBLE PRECISION,
  SAIDAS DOUBLE PRECISION,
  VALORCUSTOS DOUBLE PRECISION,
  -- The Annex XVI special regime (TIPOANEXO 16, CODIGONATUREZA 9): the day, the service's value, the declaratory
  -- act and the RS municipality (IBGE code) of each amount.
  DATALCTOFIS DATE,
  TIPOANEXO INTEGER,
  CODIGONATUREZA INTEGER,
  VALORSERVICO DOUBLE PRECISION,
  ATODECLARATORIO VARCHAR(30),
  CODIGOMUNICIPIO INTEGER,
  PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, ANEXO, SEQ)
);
