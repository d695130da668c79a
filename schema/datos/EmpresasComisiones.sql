-- Commission percentage of a company per commission letter.

DROP TABLE IF EXISTS `Empresas_Comisiones`;
CREATE TABLE `Empresas_Comisiones` (
    `Id_EmpComision` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Empresa` BIGINT,
    `CodigoEmpresa` CHAR(10),
    `Codigo` VARCHAR(1),
    `Porcentaje` DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    `Fecha` DATETIME,
    `Usuario` VARCHAR(20),
    `Activo` BOOL,
    PRIMARY KEY (`Id_EmpComision`),
    INDEX Inx2 (Id_Empresa),
    INDEX Inx3 (Fecha)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
