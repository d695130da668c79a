DROP TABLE IF EXISTS CajaCentroDeCostosConceptos;
CREATE TABLE CajaCentroDeCostosConceptos (
    Id_CCCpto BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Codigo VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Descripcion VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Divisa CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT 'P',
    ChequearLimite BOOLEAN DEFAULT FALSE,
    Limite DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_CCCpto)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS CajaCentroDeCostosSubConceptos;
CREATE TABLE CajaCentroDeCostosSubConceptos (
    Id_SubCCCpto BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Id_CCCpto BIGINT DEFAULT NULL,
    Codigo VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Descripcion VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Divisa CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT 'P',
    ChequearLimite BOOLEAN DEFAULT FALSE,
    Limite DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_SubCCCpto)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS CajaCentroDeCostosDet;
CREATE TABLE CajaCentroDeCostosDet (
    Id_CajaCCsDet BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Id_Sucursal SMALLINT UNSIGNED DEFAULT NULL,
    Id_CajaEnt BIGINT DEFAULT NULL,
    Id_Comprobante BIGINT DEFAULT NULL,
    Id_CCCpto BIGINT DEFAULT NULL,
    Id_SubCCCpto BIGINT DEFAULT NULL,
    Id_Empresa BIGINT DEFAULT NULL,
    Fecha DATE DEFAULT NULL,
    Hora TIME DEFAULT NULL,
    Importe DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    Divisa CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT 'P',
    CotDivisa DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_CajaCCsDet),
    KEY Inx2 (Id_Entidad, Id_Sucursal, Estado, Fecha),
    KEY Inx3 (Id_Entidad, Id_Sucursal, Estado, Id_Comprobante),
    KEY Inx4 (Id_CCCpto, Fecha, Estado),
    KEY Inx5 (Id_SubCCCpto, Fecha, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP FUNCTION IF EXISTS GetCentroDeCostoGetIdCCCptoFromIdSubCCCpto;
DROP FUNCTION IF EXISTS GetCentroDeCostoConceptoDescripcion;
DROP FUNCTION IF EXISTS GetCentroDeCostoSubConceptoDescripcion;
DROP FUNCTION IF EXISTS GetConceptoComprobante;
DROP FUNCTION IF EXISTS GetZonaDescripcion;

DELIMITER //
CREATE FUNCTION GetCentroDeCostoGetIdCCCptoFromIdSubCCCpto(IdSubCCCpto BIGINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT S.Id_CCCpto
              FROM CajaCentroDeCostosSubConceptos AS S
             WHERE S.Id_SubCCCpto = IdSubCCCpto
             LIMIT 1);
END//

CREATE FUNCTION GetCentroDeCostoConceptoDescripcion(IdCCCpto BIGINT) RETURNS VARCHAR(80)
    READS SQL DATA
BEGIN
    RETURN (SELECT C.Descripcion
              FROM CajaCentroDeCostosConceptos AS C
             WHERE C.Id_CCCpto = IdCCCpto
             LIMIT 1);
END//

CREATE FUNCTION GetCentroDeCostoSubConceptoDescripcion(IdSubCCCpto BIGINT) RETURNS VARCHAR(80)
    READS SQL DATA
BEGIN
    RETURN (SELECT S.Descripcion
              FROM CajaCentroDeCostosSubConceptos AS S
             WHERE S.Id_SubCCCpto = IdSubCCCpto
             LIMIT 1);
END//

CREATE FUNCTION GetConceptoComprobante(IdComp BIGINT) RETURNS VARCHAR(80)
    READS SQL DATA
BEGIN
    RETURN (SELECT F.Concepto
              FROM Facturas AS F
             WHERE F.Id_Comprobante = IdComp
             LIMIT 1);
END//

CREATE FUNCTION GetZonaDescripcion(IdZona BIGINT) RETURNS VARCHAR(120)
    READS SQL DATA
BEGIN
    RETURN (SELECT Z.Descripcion
              FROM Zonas AS Z
             WHERE Z.Id_Zona = IdZona
             LIMIT 1);
END//
DELIMITER ;
