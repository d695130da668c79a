-- Next number per point of sale and document type.

DROP TABLE IF EXISTS `NumeradoresComprobantes`;
CREATE TABLE `NumeradoresComprobantes` (
    `Id_NumComp` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_PtoVta` SMALLINT NOT NULL,
    `Tipo` SMALLINT,
    `Nombre` VARCHAR(30),
    `NombreAbreviado` VARCHAR(10),
    `Activo` TINYINT(1),
    `Grupo` VARCHAR(20),
    `EsAutoIncremental` BOOLEAN DEFAULT FALSE,
    `ProximoNro` BIGINT NOT NULL DEFAULT 1,
    `Copias` TINYINT DEFAULT 0,
    `Nota` TINYBLOB,
    `CAI` VARCHAR(60),
    `CAIFechaVto` DATE,
    `CAICompHasta` INT,
    PRIMARY KEY (`Id_NumComp`),
    INDEX Inx2 (Id_PtoVta, Tipo)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
