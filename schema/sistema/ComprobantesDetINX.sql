-- Narrow index of document lines for the sales charts and grids.

DROP TABLE IF EXISTS `ComprobantesDetINX`;
CREATE TABLE `ComprobantesDetINX` (
    `Id_CompDetINX` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Comp` BIGINT,
    `Id_CompDet` BIGINT,
    `Id_Entidad` BIGINT,
    `Id_Sucursal` TINYINT UNSIGNED,
    `Id_PtoVta` SMALLINT,
    `Fecha` DATE,
    `Hora` TIME,
    `TipoComp` TINYINT UNSIGNED,
    `Id_Empresa` BIGINT,
    `Rubro` MEDIUMINT DEFAULT 0,
    `Id_Articulo` BIGINT,
    `Id_ArtBase` BIGINT,
    `Precio` DECIMAL(20,9) NOT NULL DEFAULT 0,
    `Cantidad` DECIMAL(20,9) NOT NULL DEFAULT 0,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_CompDetINX`),
    KEY Inx2 (Id_Comp),
    KEY Inx3 (Fecha, TipoComp, Id_Entidad, Estado),
    KEY Inx4 (Id_Articulo, Fecha, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
