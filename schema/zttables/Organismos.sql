DROP TABLE IF EXISTS zttables.Organismos;
CREATE TABLE zttables.Organismos (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Id_Organismo` TINYINT UNSIGNED NOT NULL,
  `Nombre` VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Activo` BOOLEAN NOT NULL DEFAULT TRUE,
  KEY `Id_Organismo` (`Id_Organismo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.Organismos (Id_Organismo, Nombre, Activo) VALUES
  (1, 'AFIP', TRUE),
  (2, 'AGIP', TRUE),
  (3, 'ARBA', TRUE),
  (4, 'Municipalidad de ...', FALSE);
