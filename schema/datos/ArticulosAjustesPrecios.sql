DROP TABLE IF EXISTS Articulos_AjustesPrecios;
CREATE TABLE Articulos_AjustesPrecios (
    Id_AjustePrecio INT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Id_Sucursal TINYINT DEFAULT NULL,
    FechaAlta DATE DEFAULT NULL,
    Id_TipoPrecio TINYINT DEFAULT NULL,
    Id_Proveedor BIGINT DEFAULT NULL,
    Rubros VARCHAR(100) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Porcentaje DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    Usuario VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Estado TINYINT DEFAULT 20,
    PRIMARY KEY (Id_AjustePrecio),
    KEY (Id_Entidad, Id_Sucursal, Estado),
    KEY (Id_Entidad, Id_Sucursal, Estado, FechaAlta),
    KEY (Id_Entidad, Id_Sucursal, Estado, Id_TipoPrecio)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
