-- Pre-printed receipt books of a point of sale.

DROP TABLE IF EXISTS `PuntosDeVentas_Talonarios`;
CREATE TABLE `PuntosDeVentas_Talonarios` (
    `Id_PtoVtaTalonario` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `Id_PtoVta` INT,
    `NroPtoVta` VARCHAR(4),
    `TipoComprobante` TINYINT UNSIGNED,
    `FechaAlta` DATE,
    `FechaEnvio` DATE,
    `FechaRecibido` DATE,
    `NroDesde` INT,
    `NroHasta` INT,
    `Observacion` MEDIUMTEXT,
    `Id_Usuario` SMALLINT,
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_PtoVtaTalonario`),
    INDEX Inx2 (Id_Entidad, Id_PtoVta, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
