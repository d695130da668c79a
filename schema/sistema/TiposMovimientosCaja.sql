-- Means of payment and cash movements.

DROP TABLE IF EXISTS `TiposMovimientosCaja`;
CREATE TABLE `TiposMovimientosCaja` (
    `TipoMovCaja` TINYINT UNSIGNED NOT NULL,
    `Nombre` VARCHAR(30),
    `Abrev` VARCHAR(10),
    `Activo` BOOL NOT NULL DEFAULT TRUE,
    PRIMARY KEY (`TipoMovCaja`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT INTO `TiposMovimientosCaja` (`TipoMovCaja`, `Nombre`, `Abrev`, `Activo`) VALUES
    (1, 'InicioCajaContado', 'InicCEft', TRUE),
    (2, 'InicioCajaCheques', 'InicCChq', TRUE),
    (3, 'Efectivo', 'Eftvo', TRUE),
    (4, 'Cheque', 'Chq', TRUE),
    (5, 'Cheque Terceros', 'ChqTrc', TRUE),
    (6, 'Tarjeta de Credito', 'TrjCrd', TRUE),
    (7, 'Transferencia', 'TrfBco', TRUE),
    (8, 'Nota Crédito', 'NCred', TRUE),
    (9, 'Saldo Cta.Cte.', 'SldoCCe', TRUE),
    (10, 'Retención IVA', 'RetIVA', TRUE),
    (11, 'Retención Ganancias', 'RetGan', TRUE),
    (12, 'Retención Ing.Brut.', 'RetIB', TRUE),
    (13, 'Retención SUSS', 'RetPatr', TRUE),
    (14, 'Otra Retención', 'OtraRet', TRUE),
    (15, 'Tarjeta de Debito', 'TrjDbt', TRUE),
    (16, 'Cta.Cte.', 'CtaCte', TRUE),
    (100, 'CierreCajaContado', 'CierreEft', TRUE),
    (101, 'CierreCajaCheques', 'CierreCChq', TRUE);
