-- The Simples Nacional payroll analysis. The payroll figures by establishment and month are FOLHAFUNCIONARIO's
-- (SALCONTRIB, VALORINSS, VALORFGTS, VALORFGTSMULTARESCISAO); the CPP part of the DAS is a line of the sheet "DAS"
-- of the stored federal totals of the Simples Nacional (TOTALFEDERAL, TIPOIMPOSTO 33): one line per establishment,
-- month and tax of the DAS, CODIGOOPERACAOFIS the tax (1 IRPJ, 2 CSLL, 3 COFINS, 4 PIS/PASEP, 5 CPP, 6 ICMS,
-- 7 ISS), VALOR1 its amount.

-- The payroll processing groups: the companies whose payroll is processed together.
CREATE TABLE GRUPOPROCEMPRESA (
  CODIGOGRUPOPROC INTEGER NOT NULL,
  CODIGOEMPRESA INTEGER NOT NULL,
  PRIMARY KEY (CODIGOGRUPOPROC, CODIGOEMPRESA)
);
