-- The database's version rows and the maintenance-mode switch.

DROP TABLE IF EXISTS `DBInfo`;
CREATE TABLE `DBInfo` (
    `Id_DBInfo` INT NOT NULL AUTO_INCREMENT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Version` VARCHAR(20),
    `ModoMantenimiento` BOOLEAN DEFAULT FALSE,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_DBInfo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
