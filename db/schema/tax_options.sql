-- ===================================================================================================
-- The tax-regime option list: the tax codes the Simples options pay under, the second IRPJ code of presumed
-- profit (micro-enterprises), and the names of the option classifications.
-- ===================================================================================================

ALTER TABLE OPCAOSIMPLESFEDERAL ADD COLUMN CODIGOIMPOSTO INTEGER;
ALTER TABLE OPCAOSIMPLESFEDERAL ADD COLUMN VARIACAOIMPOSTO INTEGER;
ALTER TABLE OPCAOSSIMPLESFEDERAL ADD COLUMN CODIGOIMPOSTO INTEGER;
ALTER TABLE OPCAOSSIMPLESFEDERAL ADD COLUMN VARIACAOIMPOSTO INTEGER;
ALTER TABLE OPCAOLUCROPRESUMIDO ADD COLUMN CODIGOIMPOSTOIRPJME INTEGER;
ALTER TABLE OPCAOLUCROPRESUMIDO ADD COLUMN VARIACAOIMPOSTOIRPJME INTEGER;

-- The name of an option's classification, by tax kind (1 ICMS, 2 ISSQN, 30 Simples, 31 presumed profit, ...),
-- regime and size code as the option tables store them; QUALIFICADOR narrows a name to one state's ICMS table
-- ("SP", "OUTROS"...), empty for every table. The office keeps these names.
CREATE TABLE ENQUADRAMENTOIMPOSTO (
  TIPOIMPOSTO INTEGER NOT NULL,
  REGIME INTEGER NOT NULL,
  PORTE INTEGER NOT NULL,
  QUALIFICADOR VARCHAR(10) NOT NULL,
  DESCRICAO VARCHAR(60) NOT NULL,
  PRIMARY KEY (TIPOIMPOSTO, REGIME, PORTE, QUALIFICADOR)
);
