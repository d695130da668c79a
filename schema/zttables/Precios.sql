-- Names of the price kinds, read by GetPrecioNombre.
DROP TABLE IF EXISTS zttables.Precios;
CREATE TABLE zttables.Precios (
  `Tipo` TINYINT UNSIGNED NOT NULL,
  `Nombre` VARCHAR(15) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  PRIMARY KEY (`Tipo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
