-- National holidays of the fixed and Easter-bound dates of one year; movable ones are added
-- by the operator.
DROP TABLE IF EXISTS zttables.Feriados;
CREATE TABLE zttables.Feriados (
  `Id_Feriado` INT NOT NULL AUTO_INCREMENT,
  `Fecha` DATE DEFAULT NULL,
  `Descripcion` VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Estado` TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (`Id_Feriado`),
  KEY `Fecha` (`Fecha`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.Feriados (Fecha, Descripcion) VALUES
  ('2017-01-01', 'Año Nuevo'),
  ('2017-02-27', 'Carnaval'),
  ('2017-02-28', 'Carnaval'),
  ('2017-03-24', 'Día Nacional de la Memoria por la Verdad y la Justicia'),
  ('2017-04-02', 'Día del Veterano y de los Caídos en la Guerra de Malvinas'),
  ('2017-04-14', 'Viernes Santo'),
  ('2017-05-01', 'Día del Trabajador'),
  ('2017-05-25', 'Día de la Revolución de Mayo'),
  ('2017-06-20', 'Paso a la Inmortalidad del General Manuel Belgrano'),
  ('2017-07-09', 'Día de la Independencia'),
  ('2017-12-08', 'Inmaculada Concepción de María'),
  ('2017-12-25', 'Navidad');
