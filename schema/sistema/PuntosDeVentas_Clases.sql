-- Issuing methods of points of sale.

DROP TABLE IF EXISTS `PuntosDeVentas_Clases`;
CREATE TABLE `PuntosDeVentas_Clases` (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    `Id_PtoVtaClase` TINYINT,
    `MetodoEmision` VARCHAR(60)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT INTO `PuntosDeVentas_Clases` (`Id_PtoVtaClase`, `MetodoEmision`) VALUES
    (1, 'Form.Imprenta'),
    (2, 'Impresora Fiscal'),
    (3, 'Form.Imprenta Exportación'),
    (4, 'Factura Electrónica WebService'),
    (5, 'Factura Electrónica Exportación WebService'),
    (6, 'Ticketeadora Comandera');
