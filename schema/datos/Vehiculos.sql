DROP TABLE IF EXISTS Vehiculos;
CREATE TABLE Vehiculos (
    Id_Vehiculo BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Id_Sucursal BIGINT DEFAULT NULL,
    FechaAlta DATE DEFAULT NULL,
    Id_Articulo BIGINT DEFAULT NULL,
    Id_Empresa BIGINT DEFAULT NULL,
    Patente VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    NroChasis VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    NroMotor VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Modelo VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Id_DespachoMotor BIGINT DEFAULT NULL,
    DespachoMotor VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Color VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Observacion TINYTEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci,
    Id_Usuario INT DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT DEFAULT 20,
    PRIMARY KEY (Id_Vehiculo),
    KEY Inx2 (Id_Entidad, Estado),
    KEY Inx3 (NroChasis, NroMotor, Id_Entidad, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS VehiculosComprobantes;
CREATE TABLE VehiculosComprobantes (
    Id_VehiculoComp BIGINT NOT NULL AUTO_INCREMENT,
    Id_Vehiculo BIGINT DEFAULT NULL,
    Id_Comprobante BIGINT DEFAULT NULL,
    TipoComprobante TINYINT UNSIGNED DEFAULT NULL,
    Id_CompDetalle BIGINT DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT DEFAULT 20,
    PRIMARY KEY (Id_VehiculoComp),
    KEY Inx2 (Id_Vehiculo, Estado),
    KEY Inx3 (Id_CompDetalle),
    KEY Inx4 (TipoComprobante, Id_Comprobante, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
