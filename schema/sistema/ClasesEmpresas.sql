-- Class letters of companies per own company (filled by the companies data layer).

DROP TABLE IF EXISTS `Empresas_Clases`;
CREATE TABLE `Empresas_Clases` (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    `Tipo` CHAR(1) NOT NULL,
    `Id_Entidad` BIGINT,
    `Nombre` VARCHAR(15),
    `NombrePlural` VARCHAR(20),
    `Orden` TINYINT UNSIGNED,
    `Activo` BOOLEAN DEFAULT TRUE,
    KEY Inx1 (Tipo, Activo, Id_Entidad)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
