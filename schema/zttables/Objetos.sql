DROP TABLE IF EXISTS zttables.Objetos;
CREATE TABLE zttables.Objetos (
  `Id_Objeto` SMALLINT NOT NULL,
  `Descripcion` VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Estado` TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (`Id_Objeto`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.Objetos (Id_Objeto, Descripcion) VALUES
  (1, 'Articulos'),
  (2, 'Servicios'),
  (3, 'Gastos'),
  (10, 'Clientes'),
  (12, 'Vendedores'),
  (13, 'Proveedores'),
  (14, 'Bancos'),
  (15, 'Garantes'),
  (16, 'Titular'),
  (60, 'Comprobantes');
