-- Applications of amounts to the balances of documents.

DROP TABLE IF EXISTS `ComprobantesAfectadosSaldos`;
CREATE TABLE `ComprobantesAfectadosSaldos` (
    `Id_CompAfectadosSaldos` BIGINT NOT NULL AUTO_INCREMENT,
    `Fecha` DATE,
    `Tipo` TINYINT UNSIGNED,
    `Id_Comprobante` BIGINT,
    `TipoSub` TINYINT UNSIGNED,
    `Id_SubComprobante` BIGINT,
    `TipoAfectado` TINYINT UNSIGNED,
    `Id_ComprobanteAfectado` BIGINT,
    `SaldoAnt` DECIMAL(20,9) NOT NULL DEFAULT 0,
    `ImporteAplicado` DECIMAL(20,9) NOT NULL DEFAULT 0,
    `SaldoPos` DECIMAL(20,9) NOT NULL DEFAULT 0,
    `FechaUpd` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_CompAfectadosSaldos`),
    INDEX Inx2 (Tipo, Estado),
    INDEX Inx3 (TipoSub, Estado),
    INDEX Inx4 (TipoAfectado, Estado),
    INDEX Inx5 (Id_Comprobante, Estado),
    INDEX Inx6 (Id_SubComprobante, Estado),
    INDEX Inx7 (Id_ComprobanteAfectado, Estado),
    INDEX Inx8 (Tipo, Id_ComprobanteAfectado, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
