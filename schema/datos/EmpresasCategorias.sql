-- Categories of companies.

DROP TABLE IF EXISTS `Empresas_Categorias`;
CREATE TABLE `Empresas_Categorias` (
    `Id_Categoria` SMALLINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `FechaHoraAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Categoria` VARCHAR(60),
    `Observacion` VARCHAR(200),
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_Categoria`),
    INDEX Inx2 (Id_Entidad, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_general_ci;
