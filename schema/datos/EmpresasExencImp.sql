-- Tax exemptions of a company with their certificate file.

DROP TABLE IF EXISTS `Empresas_ExencionesImp`;
CREATE TABLE `Empresas_ExencionesImp` (
    `Id_EmpExImp` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Empresa` BIGINT,
    `Id_AgentePercRet` SMALLINT,
    `FechaAlta` DATE,
    `FechaHasta` DATE,
    `CrtFileName` VARCHAR(80),
    `CrtFileBin` LONGBLOB,
    `Id_Usuario` INT,
    `FechaUpd` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_EmpExImp`),
    INDEX Inx2 (Id_Empresa, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_general_ci;
