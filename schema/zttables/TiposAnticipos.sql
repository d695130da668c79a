DROP TABLE IF EXISTS zttables.TipoAnticiposTributos;
CREATE TABLE zttables.TipoAnticiposTributos (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Id_TipoAnticipoTributo` TINYINT UNSIGNED NOT NULL,
  `Descripcion` VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.TipoAnticiposTributos (Id_TipoAnticipoTributo, Descripcion) VALUES
  (1, 'Percepción'),
  (2, 'Retención');
