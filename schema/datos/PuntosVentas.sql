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

-- The access tickets of the agency's authentication service, one per CUIT, service and environment
-- (0 production, 1 homologation), shared by every workstation: the service refuses a second ticket
-- while one is valid. Renewal locks the row.
CREATE TABLE IF NOT EXISTS `WSAATickets` (
    `CUIT` BIGINT NOT NULL,
    `Servicio` VARCHAR(20) NOT NULL,
    `Entorno` TINYINT NOT NULL,
    `Token` MEDIUMTEXT,
    `Sign` TEXT,
    `Vence` DATETIME,
    PRIMARY KEY (`CUIT`, `Servicio`, `Entorno`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

-- A request for authorisation sent to the agency whose answer has not been stored yet: when the
-- answer is lost, the next attempt asks the agency what became of number Numero before sending again.
CREATE TABLE IF NOT EXISTS `WSFEIntentos` (
    `Id_Comp` BIGINT NOT NULL,
    `Entorno` TINYINT NOT NULL,
    `PtoVta` INT NOT NULL,
    `CbteTipo` INT NOT NULL,
    `Numero` BIGINT NOT NULL,
    `Fecha` DATETIME,
    PRIMARY KEY (`Id_Comp`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
