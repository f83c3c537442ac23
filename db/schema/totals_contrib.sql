-- The contribution on revenue by product and nature (tax totals): the rates and activity codes of the NCMs and
-- operations, the operations' validity, and the monthly figures of the contribution statement.

-- Rules in force from DATAINICIAL: either an NCM prefix (digits only, the longest matching prefix wins) with the
-- manufacturing activity code, or a fiscal operation with the service activity code; ALIQUOTA in percent.
CREATE TABLE OPCAOCONTPATRONALNCM (
  CODIGOEMPRESA INTEGER NOT NULL,
  DATAINICIAL DATE NOT NULL,
  SEQ INTEGER NOT NULL,
  CODIGONCM VARCHAR(10),
  CODIGOOPERACAOFIS INTEGER,
  ALIQUOTA DOUBLE PRECISION NOT NULL,
  CODIGOATIVIDADE VARCHAR(15),
  PRIMARY KEY (CODIGOEMPRESA, DATAINICIAL, SEQ)
);

-- The period in which a contribution operation may be configured on a CFOP.
CREATE TABLE CFGOPERACAOCONTRIBUICAOPREV (
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  DATAINICIAL DATE NOT NULL,
  DATAFINAL DATE NOT NULL,
  PRIMARY KEY (CODIGOOPERACAOFIS, DATAINICIAL)
);

