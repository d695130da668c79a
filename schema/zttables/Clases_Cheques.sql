DROP TABLE IF EXISTS zttables.Clases_Cheques;
CREATE TABLE zttables.Clases_Cheques (
  `Id_ClaseCheque` TINYINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `Nombre` VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Activo` BOOLEAN NOT NULL DEFAULT TRUE,
  PRIMARY KEY (`Id_ClaseCheque`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.Clases_Cheques (Nombre) VALUES
  ('Propio'),
  ('Terceros Propio'),
  ('Terceros');
