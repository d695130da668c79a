-- The provincial registry line as text, as published.
DROP TABLE IF EXISTS zttables.SisARBAIB;
CREATE TABLE zttables.SisARBAIB (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Publicacion` CHAR(8) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Desde` CHAR(8) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Hasta` CHAR(8) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Cuit` CHAR(11) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Clase` CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Alta_Baja` CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `CambioUltPer` CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Percepcion` CHAR(4) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Retencion` CHAR(4) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `GrupoPercepcion` CHAR(2) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `GrupoRetencion` CHAR(2) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `CUIT` (`Cuit`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
