-- VAT rates per own company (filled per company by InicTasasIVA).

DROP TABLE IF EXISTS `TasasIVA`;
CREATE TABLE `TasasIVA` (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    `Id_TasaIVA` TINYINT UNSIGNED,
    `Id_Entidad` BIGINT,
    `Descripcion` VARCHAR(30),
    `PorcIVA` DECIMAL(5,2) NOT NULL DEFAULT 0,
    `Activo` BOOL NOT NULL DEFAULT TRUE,
    INDEX Inx1 (Id_Entidad, Id_TasaIVA)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
