DROP TABLE IF EXISTS zttables.CondicionesIVA;
CREATE TABLE zttables.CondicionesIVA (
  `Tipo` CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci NOT NULL,
  `Nombre` VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `NomAbreviado` VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Activo` BOOLEAN NOT NULL DEFAULT TRUE,
  PRIMARY KEY (`Tipo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.CondicionesIVA (Tipo, Nombre, NomAbreviado) VALUES
  ('R', 'Responsable Inscripto', 'RI'),
  ('N', 'Responsable No Inscripto', 'RNI'),
  ('M', 'Monotributo', 'MONO'),
  ('E', 'Exento', 'EX'),
  ('Q', 'No Responsable', 'NR'),
  ('Y', 'Exento Ley Especial', 'Ex.Ley'),
  ('X', 'Responsable Inscripto Exportación', 'RI.Exp'),
  ('C', 'Consumidor Final', 'CF'),
  ('*', 'Todas', 'Todas');
