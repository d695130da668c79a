-- Registry perception and withholding rates of a company.

DROP TABLE IF EXISTS `Empresas_PercRet`;
CREATE TABLE `Empresas_PercRet` (
    `Id_EmpresaPercRet` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `Id_Sucursal` TINYINT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_Empresa` BIGINT,
    `CUIT` VARCHAR(50),
    `Id_TipoTributo` TINYINT,
    `Id_Provincia` SMALLINT,
    `FPublicacion` DATE,
    `FDesde` DATE,
    `FHasta` DATE,
    `ClaseARBA` CHAR(1),
    `Alta_BajaARBA` CHAR(1),
    `CambioUltPerARBA` CHAR(1),
    `Percepcion` DECIMAL(10,3),
    `Retencion` DECIMAL(10,3),
    `GrupoPercepcionARBA` TINYINT UNSIGNED,
    `GrupoRetencionARBA` TINYINT UNSIGNED,
    `ModoSincro` BOOLEAN DEFAULT FALSE,
    `Usuario` VARCHAR(20),
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_EmpresaPercRet`),
    INDEX Inx2 (Id_Empresa, Id_TipoTributo, Id_Provincia, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
