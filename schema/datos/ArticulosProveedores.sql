DROP TABLE IF EXISTS Articulos_Proveedores;
CREATE TABLE Articulos_Proveedores (
    Id_ArtProveedor INT NOT NULL AUTO_INCREMENT,
    FechaAlta TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
    Id_Proveedor BIGINT DEFAULT 0,
    Id_Articulo BIGINT DEFAULT 0,
    CodigoPropio VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    CodigoProv CHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Observacion VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Estado TINYINT DEFAULT 20,
    PRIMARY KEY (Id_ArtProveedor),
    KEY Inx2 (Id_Proveedor, CodigoProv, Estado),
    KEY Inx3 (Id_Articulo, CodigoProv, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
