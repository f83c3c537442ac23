-- The other legal books: the ISSQN assessment totals and municipal debits of the services books (read also by the
-- closing map's ISSQN block), and the stock balances of the stock book. The taxes withheld on services rendered and
-- taken are the closing map's tables.

-- ISSQN assessment totals per period (DATATOTAL: the first day of the period) and item: SEQ 0 is the item of the
-- period. Items 440 to 446 the other operations, 447 to 459 the assessment of the services rendered (458 the
-- ISSQN due, the estimate under the estimate regime), 460 to 475 the ISSQN withheld from the services taken.
CREATE TABLE TOTALISSQN (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  DATATOTAL DATE NOT NULL,
  SEQ INTEGER NOT NULL,
  CODIGOOPERACAOFIS INTEGER NOT NULL,
  VALORTOTAL DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, DATATOTAL, SEQ, CODIGOOPERACAOFIS)
);

-- Municipal tax debits of an establishment: the period (DATALCTOCTR its first day, DATAFINAL its last), the tax
-- code, the due date and the amounts foreseen. FORMADEBITO 1 own assessment, 2 estimate, 3 notice of infraction.
CREATE TABLE DEBITOMUNICIPAL (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  DATALCTOCTR DATE NOT NULL,
  SEQ INTEGER NOT NULL,
  CODIGOIMPOSTO INTEGER NOT NULL,
  VARIACAOIMPOSTO INTEGER NOT NULL,
  DATAFINAL DATE NOT NULL,
  DATAVENCIMENTO DATE,
  VALORDEBITO DOUBLE PRECISION NOT NULL,
  PREVVALORJUROS DOUBLE PRECISION,
  PREVVALORMULTA DOUBLE PRECISION,
  FORMADEBITO INTEGER,
  PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, DATALCTOCTR, SEQ)
);


-- A product's stock balance at the end of a day (an inventory): the stock book's balance before its range starts
-- from the latest one dated before it, with the item lines after it.
CREATE TABLE ESTOQUEPRODUTO (
  CODIGOEMPRESA INTEGER NOT NULL,
  CODIGOESTAB INTEGER NOT NULL,
  CODIGOPRODUTO INTEGER NOT NULL,
  DATASALDO DATE NOT NULL,
  QUANTIDADE DOUBLE PRECISION NOT NULL,
  VALOR DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (CODIGOEMPRESA, CODIGOESTAB, CODIGOPRODUTO, DATASALDO)
);
