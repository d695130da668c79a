DROP TABLE IF EXISTS Articulos_Imagenes;
CREATE TABLE Articulos_Imagenes (
    Id_ArtImagenes INT NOT NULL AUTO_INCREMENT,
    Id_Articulo BIGINT DEFAULT NULL,
    FechaHoraAlta TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
    Descripcion VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    FileName VARCHAR(200) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    FileNameServer VARCHAR(200) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Imagen BLOB(80000),
    Activa BOOLEAN DEFAULT TRUE,
    Id_Usuario INT DEFAULT NULL,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_ArtImagenes),
    KEY Inx1 (Id_Articulo, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
