-- Exchange rates used by a document.

DROP TABLE IF EXISTS `ComprobantesCotizaciones`;
CREATE TABLE `ComprobantesCotizaciones` (
    `Id_CompCotizacion` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Comp` BIGINT,
    `CodDivisa` CHAR(1),
    `Valor` DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    `FechaUpd` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_CompCotizacion`),
    KEY Inx2 (Id_Comp, CodDivisa, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
