-- VAT by rate of a document.

DROP TABLE IF EXISTS `ComprobantesTasasIva`;
CREATE TABLE `ComprobantesTasasIva` (
    `Id_CompTasasIVA` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Comprobante` BIGINT,
    `Id_TasaIVA` TINYINT,
    `PorcIVA` DECIMAL(5,2),
    `BaseImp` DECIMAL(20,9),
    `ImpNoGrabado` DECIMAL(20,9),
    `ImporteIVA` DECIMAL(20,9),
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_CompTasasIVA`),
    KEY Inx1 (Id_Comprobante, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
