-- Active period of an own company for new documents.

DROP TABLE IF EXISTS `ComprobantesPeriodoActivoDatos`;
CREATE TABLE `ComprobantesPeriodoActivoDatos` (
    `Id_CompsPeriodoActDato` TINYINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `SoloMesEnCurso` BOOLEAN DEFAULT FALSE,
    `MesesAtras` TINYINT UNSIGNED DEFAULT 2,
    `MesesAdelante` TINYINT UNSIGNED DEFAULT 2,
    `Activo` BOOLEAN DEFAULT FALSE,
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_CompsPeriodoActDato`),
    INDEX Inx2 (Id_Entidad, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
