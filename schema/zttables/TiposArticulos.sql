DROP TABLE IF EXISTS zttables.TiposArticulo;
CREATE TABLE zttables.TiposArticulo (
  `TipoArticulo` SMALLINT NOT NULL,
  `Nombre` VARCHAR(30) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Activo` BOOLEAN NOT NULL DEFAULT TRUE,
  PRIMARY KEY (`TipoArticulo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.TiposArticulo (TipoArticulo, Nombre) VALUES
  (1, 'Artículo'),
  (2, 'Servicio'),
  (3, 'Gasto'),
  (4, 'Insumo'),
  (5, 'Artículo Base'),
  (6, 'Vehiculo'),
  (7, 'Recargo'),
  (8, 'Artículo Compuesto');
