-- Saved filters of a mailing to companies.

DROP TABLE IF EXISTS `Empresas_Mailing`;
CREATE TABLE `Empresas_Mailing` (
    `Id_EmpMailing` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `Id_Sucursal` TINYINT UNSIGNED,
    `TipoCuentaMail` TINYINT UNSIGNED,
    `FechaAlta` DATE,
    `Descripcion` VARCHAR(50),
    `FClase` VARCHAR(1),
    `FId_Categoria` SMALLINT,
    `FCodCondIVA` TINYINT UNSIGNED,
    `FId_Vendedor` BIGINT,
    `FPorCodigo` BOOLEAN DEFAULT FALSE,
    `FCodigoDesde` CHAR(10),
    `FCodigoHasta` CHAR(10),
    `FPorNombre` BOOLEAN DEFAULT FALSE,
    `FNombre1` VARCHAR(60),
    `FNombre2` VARCHAR(60),
    `FCodigoProvincia` TINYINT UNSIGNED DEFAULT 0,
    `FLocalidad` VARCHAR(60),
    `FTipoPrecio` TINYINT UNSIGNED DEFAULT 0,
    `Usuario` VARCHAR(20),
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_EmpMailing`),
    INDEX Inx2 (Id_Entidad, Id_Sucursal, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
