-- Geographic address of a company.

DROP TABLE IF EXISTS `Empresas_GeoRef`;
CREATE TABLE `Empresas_GeoRef` (
    `Id_EmpGeoRef` BIGINT NOT NULL AUTO_INCREMENT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_Empresa` BIGINT,
    `Id_Pais` SMALLINT NOT NULL DEFAULT 200,
    `Pais` VARCHAR(40) DEFAULT 'ARGENTINA',
    `CodigoProvincia` TINYINT UNSIGNED,
    `Provincia` VARCHAR(20),
    `Localidad` VARCHAR(20),
    `CodPostal` VARCHAR(10),
    `Calle` VARCHAR(60),
    `CalleEntre1` VARCHAR(60),
    `CalleEntre2` VARCHAR(60),
    `Numero` INT DEFAULT 0,
    `NumeroHasta` INT,
    `Barrio` VARCHAR(60),
    `Manzana` VARCHAR(60),
    `Torre` VARCHAR(60),
    `Piso` VARCHAR(20),
    `UF` VARCHAR(60),
    `Latitud` DECIMAL(20,9),
    `Longuitud` DECIMAL(20,9),
    `Elevacion` DECIMAL(20,9),
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_EmpGeoRef`),
    INDEX Inx2 (Id_Empresa, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
