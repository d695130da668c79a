DROP TABLE IF EXISTS Articulos_Conjuntos;
CREATE TABLE Articulos_Conjuntos (
    Id_Conjunto INT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Id_Sucursal TINYINT DEFAULT NULL,
    CodConjunto SMALLINT DEFAULT NULL,
    Nombre VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    ConjuntoRubros VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Nota TEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci,
    Activo BOOLEAN DEFAULT TRUE,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_Conjunto),
    KEY Inx1 (CodConjunto, Activo, Estado),
    KEY Inx2 (Nombre, Activo, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
