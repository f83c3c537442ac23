-- The state declarations by quadro. ES's DOT details some of its items (47605, 47610, 47640 to 47665) by
-- municipality: a detail row of an item (SEQ above 0) names its ES municipality.
ALTER TABLE TOTALICMSES ADD COLUMN CODIGOMUNIC INTEGER;
