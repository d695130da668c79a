DROP TABLE IF EXISTS Depositos;
CREATE TABLE Depositos (
    Id_Deposito BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Id_Sucursal TINYINT UNSIGNED DEFAULT NULL,
    Codigo CHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Nombre VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Id_Pais SMALLINT NOT NULL DEFAULT 200,
    Pais VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT 'ARGENTINA',
    CodigoProvincia TINYINT UNSIGNED DEFAULT NULL,
    Provincia VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Localidad VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    CodPostal VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Calle VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    CalleEntre1 VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    CalleEntre2 VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Numero INT DEFAULT 0,
    NumeroHasta INT DEFAULT NULL,
    Barrio VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Manzana VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Torre VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Piso VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    UF VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Latitud DECIMAL(20,9) DEFAULT NULL,
    Longuitud DECIMAL(20,9) DEFAULT NULL,
    Elevacion DECIMAL(20,9) DEFAULT NULL,
    Horario VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Telefono VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    EMail VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Contaco VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_Deposito),
    KEY Inx2 (Id_Entidad, Id_Sucursal, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS Depositos_Articulos;
CREATE TABLE Depositos_Articulos (
    Id_DeposArts BIGINT NOT NULL AUTO_INCREMENT,
    Id_Deposito BIGINT DEFAULT NULL,
    Id_Articulo BIGINT DEFAULT NULL,
    Ubicacion VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    StockMinimo DECIMAL(20,9) DEFAULT 0,
    StockMaximo DECIMAL(20,9) DEFAULT 0,
    Observacion TINYTEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_DeposArts),
    KEY Inx2 (Id_Deposito, Id_Articulo, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

-- The article's location in the warehouse: its first row there that is not deleted.
DROP FUNCTION IF EXISTS GetUbicacionArticuloFromDeposito;
DELIMITER //
CREATE FUNCTION GetUbicacionArticuloFromDeposito(IdDep BIGINT, IdArt BIGINT) RETURNS VARCHAR(60)
    READS SQL DATA
BEGIN
    RETURN (SELECT DA.Ubicacion FROM Depositos_Articulos AS DA
            WHERE DA.Id_Deposito = IdDep AND DA.Id_Articulo = IdArt AND NOT (DA.Estado <=> 22)
            ORDER BY DA.Id_DeposArts LIMIT 1);
END//
DELIMITER ;
