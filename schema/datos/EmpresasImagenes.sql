-- Pictures of a company.

DROP TABLE IF EXISTS `Empresas_Imagenes`;
CREATE TABLE `Empresas_Imagenes` (
    `Id_EmpImagen` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Empresa` BIGINT,
    `CodEmppresa` CHAR(10),
    `FechaAlta` DATETIME,
    `Descripcion` VARCHAR(60),
    `Imagen` BLOB(100000),
    `FechaUpd` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_EmpImagen`),
    INDEX Inx2 (Id_Empresa, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_general_ci;
