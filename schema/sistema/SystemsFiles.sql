-- Zipped print-form folders shared through the database.

DROP TABLE IF EXISTS `_SystemsFiles`;
CREATE TABLE `_SystemsFiles` (
    `Id_SystemFiles` INT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `Id_Sucursal` INT,
    `FechaHoraAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `FileName` VARCHAR(80),
    `FileBin` BLOB(80000),
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_SystemFiles`),
    INDEX Inx2 (Id_Entidad, Id_Sucursal, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_general_ci;
