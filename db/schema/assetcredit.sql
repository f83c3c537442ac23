-- What the CIAP reports read besides the asset register (LCTOBEM, LCTOBEMCREDITO): the establishment's CIAP option
-- and the index currencies an asset's credit may be kept in, with their quotations.

-- The CIAP option of an establishment, a dated row as the other options: APURACIAP 1 the establishment takes its
-- fixed assets' ICMS credit month by month, GERACREDCIAPCOMP 1 its components (IDENTIFICACAOMERCADORIA 2) are
-- credited too.
CREATE TABLE OPCAOCIAP (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  DATACIAP DATE NOT NULL,
  APURACIAP VARCHAR(1) NOT NULL,
  GERACREDCIAPCOMP VARCHAR(1),
  PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, DATACIAP)
);

-- An index currency. TIPOCOTACAO says which quotation is valid on a day: 0 or 1 the day's own (daily quotations),
-- 2 the one of the month's first day (monthly), 3 the one of the year's first day (yearly); the newest quotation
-- dated on or before that day is taken.
CREATE TABLE MOEDA (
  CODIGOMOEDA INTEGER NOT NULL,
  NOMEMOEDA VARCHAR(40) NOT NULL,
  SIMBOLOMOEDA VARCHAR(5),
  NUMERODECIMAL INTEGER,
  TIPOCOTACAO INTEGER,
  PRIMARY KEY (CODIGOMOEDA)
);

-- The quotations of a currency in reais.
CREATE TABLE COTACAO (
  CODIGOMOEDA INTEGER NOT NULL,
  DATACOTACAO DATE NOT NULL,
  VALORCOTACAO DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (CODIGOMOEDA, DATACOTACAO)
);
