DROP TABLE IF EXISTS MediosCobrosElectComprobantes;
DROP TABLE IF EXISTS MediosCobrosElectronicosEntidades;
CREATE TABLE MediosCobrosElectronicosEntidades (
    Id_McElectEntidad SMALLINT NOT NULL AUTO_INCREMENT,
    EntidadMPE VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    CuitEntidad VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_McElectEntidad)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

INSERT INTO MediosCobrosElectronicosEntidades(EntidadMPE, CuitEntidad) VALUES
    ('PagoMisCuentas', '30-60479635-7'),
    ('PayPal', '30-71124529-0'),
    ('MercadoPago', '30-70308853-4'),
    ('Rapipago', '30-64399063-2'),
    ('PagoFacil', '33-70865015-9'),
    ('Credicoop', '30-57142135-2');

DROP TABLE IF EXISTS MediosCobrosElectronicos;
CREATE TABLE MediosCobrosElectronicos (
    Id_McElectronico INT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    FechaHoraAlta DATETIME DEFAULT NULL,
    Id_McElectEntidad SMALLINT DEFAULT NULL,
    Descripcion VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    IdAsignado VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Id_Banco BIGINT DEFAULT NULL,
    Metodo TINYINT DEFAULT NULL,
    ProxNroLote INT DEFAULT 1,
    FrmCupon VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    PathPdfsOUT VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Observacion MEDIUMTEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci,
    FTPServer VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    FTPPort SMALLINT DEFAULT 21,
    FTPUser VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    FTPPsw VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    FTPPathEnvio VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    FTPPathRespuesta VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_McElectronico),
    KEY Inx1 (Estado, Id_Entidad)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

DROP TABLE IF EXISTS MediosCobrosElectronicosLotes;
CREATE TABLE MediosCobrosElectronicosLotes (
    Id_McElectronicoLote BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    FechaHoraAlta DATETIME DEFAULT NULL,
    Id_McElectEntidad SMALLINT DEFAULT NULL,
    Id_McElectronico INT DEFAULT NULL,
    NroLote INT DEFAULT 1,
    Descripcion VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Id_Usuario SMALLINT DEFAULT NULL,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_McElectronicoLote),
    KEY Inx1 (Estado, Id_McElectEntidad)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

DROP TABLE IF EXISTS MediosCobrosElectLotesComprobantes;
CREATE TABLE MediosCobrosElectLotesComprobantes (
    Id_MpElectLoteComp INT NOT NULL AUTO_INCREMENT,
    Id_McElectronico SMALLINT DEFAULT NULL,
    Id_McElectronicoLote BIGINT DEFAULT NULL,
    Id_Comprobante BIGINT DEFAULT NULL,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_MpElectLoteComp),
    KEY Inx1 (Estado, Id_McElectronicoLote, Id_Comprobante)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

DROP FUNCTION IF EXISTS GetEntidadMedioCobroElectronico;
DROP FUNCTION IF EXISTS ExisteCompEnMediosCobrosElectLotesComprobantes;

DELIMITER //
CREATE FUNCTION GetEntidadMedioCobroElectronico(IdMcElectEntidad SMALLINT) RETURNS VARCHAR(60)
    READS SQL DATA
BEGIN
    RETURN (SELECT E.EntidadMPE
              FROM MediosCobrosElectronicosEntidades AS E
             WHERE E.Id_McElectEntidad = IdMcElectEntidad
             LIMIT 1);
END//

CREATE FUNCTION ExisteCompEnMediosCobrosElectLotesComprobantes(IdComp BIGINT) RETURNS BOOLEAN
    READS SQL DATA
BEGIN
    RETURN EXISTS(SELECT 1
                    FROM MediosCobrosElectLotesComprobantes AS L
                   WHERE L.Id_Comprobante = IdComp
                     AND NOT (L.Estado IN (3, 22)));
END//
DELIMITER ;
