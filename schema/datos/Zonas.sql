-- Zones of the own company.

DROP TABLE IF EXISTS `Zonas`;
CREATE TABLE `Zonas` (
    `Id_Zona` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Codigo` CHAR(10),
    `Descripcion` VARCHAR(40),
    `Estado` BIGINT,
    PRIMARY KEY (`Id_Zona`),
    INDEX Inx2 (Id_Entidad, Estado),
    INDEX Inx3 (Codigo)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
