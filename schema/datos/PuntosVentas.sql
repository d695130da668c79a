-- Points of sale of the own companies and the web-service certificates of each.

DROP TABLE IF EXISTS `PuntosDeVentas`;
CREATE TABLE `PuntosDeVentas` (
    `Id_PtoVta` SMALLINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `Id_PtoVtaClase` TINYINT UNSIGNED DEFAULT 1,
    `FechaCreacion` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `NroPtoVta` VARCHAR(4),
    `Descripcion` VARCHAR(40),
    `CodActividad` INT UNSIGNED,
    `TipoPapel` TINYINT UNSIGNED DEFAULT 7,
    `MismoNroFactNDebNCre` BOOL NOT NULL DEFAULT FALSE,
    `RemitoEmiteGuiaT` BOOL NOT NULL DEFAULT FALSE,
    `ChkCAI` BOOLEAN DEFAULT FALSE,
    `ConfirmaAlAutorizarFE` BOOLEAN DEFAULT TRUE,
    `Usuario` VARCHAR(20),
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_PtoVta`),
    INDEX Inx2 (Id_Entidad, ConfirmaAlAutorizarFE, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `CrtsWSAFIP`;
CREATE TABLE `CrtsWSAFIP` (
    `Id_CrtsWSAFIP` INT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `Id_PtoVta` INT,
    `FechaVto` DATE,
    `FileCRTName` VARCHAR(200),
    `FileCRTBin` MEDIUMTEXT,
    `FileKEYBin` MEDIUMTEXT,
    `Estado` TINYINT UNSIGNED DEFAULT 20.,
    PRIMARY KEY (`Id_CrtsWSAFIP`),
    INDEX Inx2 (Id_PtoVta, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
