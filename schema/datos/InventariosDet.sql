DROP TABLE IF EXISTS InvetarioDetalle;
CREATE TABLE InvetarioDetalle (
    Id_InventDet BIGINT NOT NULL AUTO_INCREMENT,
    Id_CompInventario BIGINT DEFAULT NULL,
    Fecha DATE DEFAULT NULL,
    Id_Articulo BIGINT DEFAULT NULL,
    CodigoArt CHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Rubro MEDIUMINT DEFAULT 0,
    Id_Deposito INT DEFAULT NULL,
    Stock DECIMAL(20,9) DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_InventDet),
    KEY Inx2 (Estado, Id_CompInventario),
    KEY Inx3 (Estado, Id_Articulo, Fecha, Id_CompInventario)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
