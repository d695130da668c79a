-- Means of payment of a document.

DROP TABLE IF EXISTS `ComprobantesFormaPagoDetalle`;
CREATE TABLE `ComprobantesFormaPagoDetalle` (
    `Id_CompFormaPagoDet` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Comprobante` BIGINT,
    `Tipo` TINYINT UNSIGNED,
    `Fecha` DATE,
    `TipoMovCaja` TINYINT UNSIGNED,
    `Importe` DECIMAL(20,9) NOT NULL DEFAULT 0,
    `Divisa` CHAR(1) DEFAULT 'P',
    `Cotizacion` DECIMAL(20,9) NOT NULL DEFAULT 0,
    `Id_ComprobanteModoPago` BIGINT,
    `TipoCompModoPago` TINYINT UNSIGNED,
    `Id_EmpresaModoPago` BIGINT,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_CompFormaPagoDet`),
    INDEX Inx2 (Id_Comprobante, Estado, TipoCompModoPago),
    -- The document a means of payment belongs to (a withholding's or transfer's parent).
    INDEX Inx3 (Id_ComprobanteModoPago)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
