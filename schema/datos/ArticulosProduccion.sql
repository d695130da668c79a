DROP TABLE IF EXISTS Articulos_Insumos;
CREATE TABLE Articulos_Insumos (
    Id_Insumo BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Id_Articulo BIGINT DEFAULT NULL,
    Id_ArtInsumo BIGINT DEFAULT NULL,
    Cantidad DECIMAL(20,9) DEFAULT '0.00',
    Orden TINYINT UNSIGNED DEFAULT 0,
    Id_Usuario SMALLINT DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_Insumo),
    KEY Inx2 (Id_Entidad, Id_Articulo, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS Produccion;
CREATE TABLE Produccion (
    Id_Produccion BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Id_Sucursal INT DEFAULT NULL,
    Id_Comprobante BIGINT DEFAULT NULL,
    FechaHoraAlta DATETIME DEFAULT NULL,
    FechaMaxEntrega DATETIME DEFAULT NULL,
    FechaFinalizacion DATETIME DEFAULT NULL,
    Descripcion VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    TipoFinalidad TINYINT UNSIGNED DEFAULT 1,
    Id_CompPedido BIGINT DEFAULT NULL,
    Id_DepositoStock BIGINT DEFAULT NULL,
    Id_EmpResponsable BIGINT DEFAULT NULL,
    Observacion MEDIUMTEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Id_Usuario INT DEFAULT NULL,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_Produccion),
    KEY Inx1 (Estado, Id_Entidad, Id_Sucursal),
    KEY Inx2 (Estado, Id_CompPedido)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

DROP TABLE IF EXISTS ProduccionArticulos;
CREATE TABLE ProduccionArticulos (
    Id_ProduccionArts BIGINT NOT NULL AUTO_INCREMENT,
    Id_Produccion BIGINT DEFAULT NULL,
    Id_Comprobante BIGINT DEFAULT NULL,
    FechaHoraAlta DATETIME DEFAULT NULL,
    Id_Articulo BIGINT DEFAULT NULL,
    Cantidad DECIMAL(20,9) DEFAULT NULL,
    Id_Unidad TINYINT UNSIGNED DEFAULT 7,
    PrecioUnitXInsumos DECIMAL(20,9) DEFAULT NULL,
    PrecioResultado DECIMAL(20,9) DEFAULT NULL,
    PrecioResultadoUnit DECIMAL(20,9) DEFAULT NULL,
    Observacion MEDIUMTEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci,
    Orden SMALLINT UNSIGNED DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Id_Usuario INT DEFAULT NULL,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_ProduccionArts),
    KEY Inx1 (Estado, Id_Produccion, Id_Comprobante)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

DROP TABLE IF EXISTS ProduccionArticulosInsumos;
CREATE TABLE ProduccionArticulosInsumos (
    Id_ProduccionArtsIns BIGINT NOT NULL AUTO_INCREMENT,
    Id_Produccion BIGINT DEFAULT NULL,
    Id_Articulo BIGINT DEFAULT NULL,
    Id_ArtInsumo BIGINT DEFAULT NULL,
    Orden VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Nivel TINYINT UNSIGNED DEFAULT 1,
    CantidadOriIns DECIMAL(20,9) DEFAULT NULL,
    Cantidad DECIMAL(20,9) DEFAULT NULL,
    Id_Unidad TINYINT UNSIGNED DEFAULT 7,
    CostoUnit DECIMAL(20,9) DEFAULT NULL,
    CostoXCantidad DECIMAL(20,9) DEFAULT NULL,
    TieneInsumos BOOLEAN DEFAULT FALSE,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_ProduccionArtsIns),
    KEY Inx1 (Id_Produccion, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

DROP TABLE IF EXISTS ProduccionArticulosCostosIndirectos;
CREATE TABLE ProduccionArticulosCostosIndirectos (
    Id_ProdArtsCostosIndirectos BIGINT NOT NULL AUTO_INCREMENT,
    Id_Produccion BIGINT DEFAULT NULL,
    Id_ProduccionArts BIGINT DEFAULT NULL,
    Descripcion VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    TipoAplicacionCostoCIF TINYINT UNSIGNED DEFAULT 1,
    Id_CompOrdenTabajo BIGINT DEFAULT NULL,
    CostoCIF DECIMAL(20,9) DEFAULT NULL,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_ProdArtsCostosIndirectos),
    KEY Inx1 (Id_Produccion, Id_ProduccionArts, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

DROP TABLE IF EXISTS ProduccionTareas;
CREATE TABLE ProduccionTareas (
    Id_ProduccionTareas BIGINT NOT NULL AUTO_INCREMENT,
    Id_Produccion BIGINT DEFAULT NULL,
    FechaHoraAlta DATETIME DEFAULT NULL,
    FechaHoraFinalizada DATETIME DEFAULT NULL,
    Descripcion VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Imprime BOOLEAN DEFAULT FALSE,
    EsObligatoria BOOLEAN DEFAULT TRUE,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_ProduccionTareas),
    KEY Inx1 (Id_Produccion, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

DROP FUNCTION IF EXISTS ArticuloPoseeInsumos;
DROP FUNCTION IF EXISTS GetCantidadInsumo;
DROP FUNCTION IF EXISTS GetPrecioCostoArticulo;

DELIMITER //
CREATE FUNCTION ArticuloPoseeInsumos(IdArt BIGINT) RETURNS BOOLEAN
    READS SQL DATA
BEGIN
    RETURN EXISTS(SELECT 1
                    FROM Articulos_Insumos AS I
                   WHERE I.Id_Articulo = IdArt
                     AND I.Estado = 20);
END//

CREATE FUNCTION GetCantidadInsumo(IdArt BIGINT, IdArtIns BIGINT) RETURNS DECIMAL(20,9)
    READS SQL DATA
BEGIN
    RETURN (SELECT IFNULL(SUM(I.Cantidad), 0)
              FROM Articulos_Insumos AS I
             WHERE I.Id_Articulo = IdArt
               AND I.Id_ArtInsumo = IdArtIns
               AND I.Estado = 20);
END//

CREATE FUNCTION GetPrecioCostoArticulo(IdArt BIGINT) RETURNS DECIMAL(20,9)
    READS SQL DATA
BEGIN
    RETURN (SELECT A.CostoUltimaCompra
              FROM Articulos AS A
             WHERE A.Id_Articulo = IdArt
             LIMIT 1);
END//
DELIMITER ;
