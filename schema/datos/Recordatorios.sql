DROP TABLE IF EXISTS Recordatorios;
CREATE TABLE Recordatorios (
    Id_Recordatorio BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Id_Sucursal TINYINT UNSIGNED DEFAULT NULL,
    Id_PtoVta SMALLINT DEFAULT NULL,
    FechaCreacion DATETIME DEFAULT NULL,
    Fecha DATETIME DEFAULT NULL,
    Descripcion VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    id_Clase TINYINT DEFAULT NULL,
    Privado TINYINT(1) DEFAULT NULL,
    Usuario VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Estado TINYINT DEFAULT NULL,
    PRIMARY KEY (Id_Recordatorio),
    KEY (Id_Entidad, Id_Sucursal, Estado),
    KEY (Id_Entidad, Id_Sucursal, Estado, Fecha)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
