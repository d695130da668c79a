DROP TABLE IF EXISTS Articulos_Mensajes;
CREATE TABLE Articulos_Mensajes (
    Id_Articulo_Mensaje INT NOT NULL AUTO_INCREMENT,
    Id_Articulo BIGINT DEFAULT NULL,
    CodArticulo VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Fecha DATE DEFAULT NULL,
    Mensaje TEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci,
    Id_Usuario INT DEFAULT NULL,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_Articulo_Mensaje),
    KEY Inx2 (Id_Articulo, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
