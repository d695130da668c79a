-- Tax-registration certificates of a company.

DROP TABLE IF EXISTS `Empresas_ConstanciasCUIT`;
CREATE TABLE `Empresas_ConstanciasCUIT` (
    `Id_EmpConsCUIT` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Empresa` BIGINT,
    `Id_Comprobante` BIGINT,
    `FechaHoraAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `FechaDesde` DATE,
    `FechaHasta` DATE,
    `Imagen` BLOB(100000),
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_EmpConsCUIT`),
    INDEX Inx2 (Id_Empresa),
    INDEX Inx3 (Id_Comprobante, FechaDesde, FechaHasta),
    INDEX Inx4 (Id_Empresa, FechaDesde, FechaHasta),
    INDEX Inx5 (Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_general_ci;
