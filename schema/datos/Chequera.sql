DROP TABLE IF EXISTS Chequeras;
CREATE TABLE Chequeras (
    Id_Chequera INT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Id_Sucursal TINYINT DEFAULT NULL,
    Id_PtoVta SMALLINT DEFAULT NULL,
    NroChequera SMALLINT(4) DEFAULT NULL,
    FechaCreacion DATE DEFAULT NULL,
    FechaVencimiento DATE DEFAULT NULL,
    Id_BancoPropio BIGINT DEFAULT NULL,
    CodigoBanco CHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Divisa CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT 'P',
    NroChqDesde BIGINT DEFAULT NULL,
    NroChqHasta BIGINT DEFAULT NULL,
    CantidadChq BIGINT DEFAULT NULL,
    EsECheque BOOLEAN DEFAULT FALSE,
    Id_Usuario INT DEFAULT NULL,
    Estado TINYINT DEFAULT 20,
    PRIMARY KEY (Id_Chequera),
    KEY Inx2 (Id_Entidad, Id_Sucursal, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
