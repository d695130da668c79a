-- Towns of the country with their province. Loaded from the official list at installation; the
-- program carries no rows of its own.
DROP TABLE IF EXISTS zttables.Localidades;
CREATE TABLE zttables.Localidades (
  `Id_Localidad` INT NOT NULL,
  `Id_Provincia` TINYINT UNSIGNED NOT NULL DEFAULT 0,
  `Localidad` VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  PRIMARY KEY (`Id_Localidad`),
  KEY `Id_Provincia` (`Id_Provincia`),
  KEY `Localidad` (`Localidad`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
