-- Payment conditions.

DROP TABLE IF EXISTS `CondicionesPago`;
CREATE TABLE `CondicionesPago` (
    `Id_CondicionPago` SMALLINT NOT NULL AUTO_INCREMENT,
    `TipoCondicionPago` TINYINT UNSIGNED DEFAULT 1,
    `Descripcion` VARCHAR(100),
    `PorcRecargo` DECIMAL(20,9) DEFAULT 0,
    `PorcDescuento` DECIMAL(20,9) DEFAULT 0,
    `DiasFVtoComprobante` SMALLINT DEFAULT 0,
    `Usuario` VARCHAR(20),
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_CondicionPago`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT INTO `CondicionesPago` (`Id_CondicionPago`, `TipoCondicionPago`, `Descripcion`, `PorcRecargo`, `PorcDescuento`, `DiasFVtoComprobante`, `Estado`) VALUES
    (1, 1, 'Contado', 0, 0, 0, 20),
    (2, 5, 'Preguntar', 0, 0, 0, 20),
    (3, 2, 'Cta.Cte 15 días F.F.', 0, 0, 15, 20),
    (4, 2, 'Cta.Cte 30 días F.F.', 0, 0, 30, 20),
    (5, 2, 'Cta.Cte 40 días F.F.', 0, 0, 40, 20),
    (6, 2, 'Cta.Cte 60 días F.F.', 0, 0, 60, 20),
    (7, 2, 'Cta.Cte 30/60 días F.F.', 0, 0, 60, 20),
    (8, 2, 'Cta.Cte 30/60/90 días F.F.', 0, 0, 90, 20);
