-- The tax agency's units of measure.

DROP TABLE IF EXISTS `UnidadesDeMedida`;
CREATE TABLE `UnidadesDeMedida` (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    `Codigo` TINYINT,
    `DescAbrev` VARCHAR(10),
    `Descripcion` VARCHAR(50),
    INDEX Inx1 (Codigo)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

-- The list itself is the tax agency's, kept once in zttables (created before any firm database).
INSERT INTO `UnidadesDeMedida` (`Codigo`, `DescAbrev`, `Descripcion`)
SELECT `Codigo`, `DescAbrev`, `Descripcion` FROM zttables.afip_unidadesdemedida ORDER BY `Codigo`;
