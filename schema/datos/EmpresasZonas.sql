-- Zones a company belongs to.

DROP TABLE IF EXISTS `Empresas_Zonas`;
CREATE TABLE `Empresas_Zonas` (
    `Id_EmpZona` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Empresa` BIGINT,
    `Id_Zona` BIGINT,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_EmpZona`),
    INDEX Inx2 (Id_Empresa, Id_Zona, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
