-- The own company as perception or withholding agent.

DROP TABLE IF EXISTS `Entidades_AgentePercRet`;
CREATE TABLE `Entidades_AgentePercRet` (
    `Id_AgentePercRet` SMALLINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `FechaAlta` DATE,
    `Id_TipoTributo` TINYINT,
    `Id_Organismo` TINYINT,
    `Id_TipoTributoAFIP` TINYINT,
    `Id_GrupoAFIP` TINYINT,
    `Id_Provincia` SMALLINT,
    `TipoAgente` ENUM('Percepción', 'Retención'),
    `Concepto` VARCHAR(50),
    `CodCondIVA` TINYINT NOT NULL DEFAULT 0,
    `UsaPadron` BOOLEAN DEFAULT FALSE,
    `PorcDefault` DECIMAL(5,2),
    `PorcRetDefPorConvenio` DECIMAL(5,2),
    `ImporteMinimo` DECIMAL(5,2),
    `IdsPtosVtsNOT` VARCHAR(100),
    `Nota` TINYBLOB,
    `Usuario` VARCHAR(20),
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_AgentePercRet`),
    INDEX Inx2 (Id_Entidad, Id_TipoTributo, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
