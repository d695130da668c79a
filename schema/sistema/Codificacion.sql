-- Automatic codes for new records.

DROP TABLE IF EXISTS `Codificacion`;
CREATE TABLE `Codificacion` (
    `Id_Codificacion` SMALLINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `Id_Objeto` SMALLINT,
    `Objeto` VARCHAR(60),
    `Id_ConjuntoArt` BIGINT DEFAULT 0,
    `Prefijo` CHAR(5),
    `CompletaCharRelleno` BOOLEAN DEFAULT FALSE,
    `CharRelleno` CHAR(1) DEFAULT '0',
    `LargoTotal` TINYINT UNSIGNED DEFAULT 10,
    `ProxNroCodigo` BIGINT,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_Codificacion`),
    INDEX Inx2 (Id_Entidad, Id_Objeto, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
