-- Documents attached to a company and their kinds.

DROP TABLE IF EXISTS `Empresas_Documentos`;
CREATE TABLE `Empresas_Documentos` (
    `Id_EmpDocumento` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Empresa` BIGINT,
    `TipoDocumento` TINYINT DEFAULT 1,
    `Fecha` DATE,
    `Descripcion` VARCHAR(80),
    `Observacion` MEDIUMTEXT,
    `FileName` VARCHAR(80),
    `FileNameServer` VARCHAR(180),
    `Id_Usuario` INT,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_EmpDocumento`),
    INDEX Inx2 (Id_Empresa, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_general_ci;

DROP TABLE IF EXISTS `TiposDocumentosEmpresas`;
CREATE TABLE `TiposDocumentosEmpresas` (
    `Id_TipoDocEmpresa` TINYINT UNSIGNED NOT NULL AUTO_INCREMENT,
    `Denominacion` VARCHAR(80),
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_TipoDocEmpresa`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT INTO `TiposDocumentosEmpresas` (`Id_TipoDocEmpresa`, `Denominacion`, `Estado`) VALUES
    (1, 'General', 20),
    (2, 'Interconsulta', 20),
    (3, 'Registro Fotografico', 20),
    (4, 'Orden de Estudio', 20);
