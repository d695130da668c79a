-- Price types and the article column that holds each.

DROP TABLE IF EXISTS `TipoDePrecios`;
CREATE TABLE `TipoDePrecios` (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    `Tipo` TINYINT UNSIGNED,
    `Nombre` VARCHAR(15),
    `Activo` BOOL,
    `EqEnTablaArticulos` VARCHAR(20),
    INDEX Inx1 (Tipo, Activo)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT INTO `TipoDePrecios` (`Tipo`, `Nombre`, `Activo`, `EqEnTablaArticulos`) VALUES
    (1, 'Costo', TRUE, 'CostoUltimaCompra'),
    (2, 'Público', TRUE, 'PrecioVenta1'),
    (3, 'Gremio', TRUE, 'PrecioVenta2'),
    (4, 'Empresa', TRUE, 'PrecioVenta3'),
    (5, 'Especial A', TRUE, 'PrecioVenta4'),
    (6, 'Costo Promedio', FALSE, 'CostoPromedio'),
    (7, 'Especial B', TRUE, 'PrecioVenta5'),
    (8, 'Especial C', TRUE, 'PrecioVenta6'),
    (127, 'Preguntar', FALSE, NULL);
