-- The tax agency's activity codes of an own company.

DROP TABLE IF EXISTS `Entidades_Actividades`;
CREATE TABLE `Entidades_Actividades` (
    `Id_EntActividades` SMALLINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `CodActividad` INT UNSIGNED,
    `DescActividad` VARCHAR(170),
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_EntActividades`),
    INDEX Inx2 (Id_Entidad)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
