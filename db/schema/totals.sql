-- The tax totals by product: the SPED table codes of the PIS/COFINS credit types ("4.3.07...") and debit types
-- ("4.3.05...", "4.3.10..." to "4.3.17...") the product reports look up and filter on.
CREATE TABLE TABELASPED (
  CODIGOTABSPED VARCHAR(20) NOT NULL,
  DESCRTABSPED VARCHAR(200),
  PRIMARY KEY (CODIGOTABSPED)
);
