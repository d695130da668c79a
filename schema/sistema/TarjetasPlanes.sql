-- Instalment plans of a card.

DROP TABLE IF EXISTS `TarjetasPlanes`;
CREATE TABLE `TarjetasPlanes` (
    `Id_TarjetaPlan` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `Id_Sucursal` TINYINT UNSIGNED,
    `Id_Tarjeta` BIGINT NOT NULL,
    `FechaAlta` DATETIME,
    `EsDebito` BOOLEAN DEFAULT FALSE,
    `NroPlan` SMALLINT,
    `Descripcion` VARCHAR(80),
    `Cuotas` SMALLINT,
    `PorcInteres` DECIMAL(20,9) NOT NULL DEFAULT 0,
    `Id_BcoAcred` BIGINT,
    `Id_Usuario` SMALLINT,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_TarjetaPlan`),
    INDEX Inx2 (Id_Tarjeta, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
