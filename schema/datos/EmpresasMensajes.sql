-- Text and audio messages of a company.

DROP TABLE IF EXISTS `Empresas_Mensajes`;
CREATE TABLE `Empresas_Mensajes` (
    `Id_Empresa_Mensaje` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Empresa` BIGINT,
    `CodEmpresa` CHAR(10),
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Mensaje` TEXT,
    `Activo` BOOLEAN DEFAULT TRUE,
    `Usuario` CHAR(10),
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_Empresa_Mensaje`),
    INDEX Inx2 (Id_Empresa, Estado),
    INDEX Inx3 (Id_Empresa, Estado, Activo)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `Empresas_MensajesAudio`;
CREATE TABLE `Empresas_MensajesAudio` (
    `Id_Empresa_Mensaje` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Empresa` BIGINT,
    `CodEmpresa` VARCHAR(10),
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `MsjeAudio` MEDIUMBLOB,
    `Descripcion` VARCHAR(40),
    `Activo` BOOLEAN DEFAULT TRUE,
    `Usuario` VARCHAR(10),
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_Empresa_Mensaje`),
    INDEX Inx2 (Id_Empresa, Estado),
    INDEX Inx3 (Id_Empresa, Estado, Activo)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
