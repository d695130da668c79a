-- Discount percentage of a company per discount letter.

DROP TABLE IF EXISTS `Empresas_Descuentos`;
CREATE TABLE `Empresas_Descuentos` (
    `Id_EmpDescuento` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Empresa` BIGINT,
    `CodigoEmpresa` CHAR(10),
    `Codigo` VARCHAR(1),
    `Porcentaje` DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    `Fecha` DATETIME,
    `Usuario` VARCHAR(20),
    `Activo` BOOL,
    PRIMARY KEY (`Id_EmpDescuento`),
    INDEX Inx2 (Id_Empresa),
    INDEX Inx3 (Fecha)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
