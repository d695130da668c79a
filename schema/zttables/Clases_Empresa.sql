-- Names of the company classes, read by GetClaseEmpresa.
DROP TABLE IF EXISTS zttables.Clases_Empresa;
CREATE TABLE zttables.Clases_Empresa (
  `Tipo` CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci NOT NULL,
  `Nombre` VARCHAR(15) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  PRIMARY KEY (`Tipo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
