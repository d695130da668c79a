-- Links between companies.

DROP TABLE IF EXISTS `Empresas_Relaciones`;
CREATE TABLE `Empresas_Relaciones` (
    `Id_EmpRelacion` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_EmpMaestro` BIGINT,
    `CodEmpMaestro` CHAR(10),
    `ClaseEmpMaestro` VARCHAR(1),
    `Id_EmpDet` BIGINT,
    `CodEmpDet` CHAR(10),
    `ClaseEmpDet` VARCHAR(1),
    `FechaUpd` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_EmpRelacion`),
    INDEX Inx2 (Id_EmpMaestro, Estado),
    INDEX Inx3 (Id_EmpMaestro, ClaseEmpDet, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
