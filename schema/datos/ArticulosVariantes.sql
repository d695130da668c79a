DROP TABLE IF EXISTS Articulos_VariantesCab;
CREATE TABLE Articulos_VariantesCab (
    Id_ArtVarCab INT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Niveles TINYINT UNSIGNED DEFAULT 2,
    Descripcion VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Observacion TINYTEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_ArtVarCab)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS Articulos_VariantesDet;
CREATE TABLE Articulos_VariantesDet (
    Id_ArtVarDet INT NOT NULL AUTO_INCREMENT,
    Id_ArtVarCab INT DEFAULT NULL,
    Nivel TINYINT UNSIGNED DEFAULT 1,
    CodVariante CHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Descripcion VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Observacion TINYTEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_ArtVarDet)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
