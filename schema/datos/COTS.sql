-- Transport operations declared to the provincial agency for their transport permit (COT), and the
-- documents whose goods travel in each. Created only when missing: the tables hold the permits
-- already obtained.
CREATE TABLE IF NOT EXISTS COTS (
    Id_COT BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT NOT NULL DEFAULT 0,
    NroIntCOT BIGINT NOT NULL DEFAULT 0,
    FechaAlta DATE DEFAULT NULL,
    Id_DepositoOri BIGINT NOT NULL DEFAULT 0,
    Id_Pais SMALLINT NOT NULL DEFAULT 200,
    Pais VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT 'ARGENTINA',
    CodigoProvOri TINYINT UNSIGNED NOT NULL DEFAULT 0,
    ProvinciaOri VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    LocalidadOri VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    CodPostalOri VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    DireccionOri VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    DireccionNroOri SMALLINT UNSIGNED NOT NULL DEFAULT 0,
    PisoOri VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    DptoOri VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    NroPlantaOri SMALLINT UNSIGNED NOT NULL DEFAULT 0,
    NroPuertaOri SMALLINT UNSIGNED NOT NULL DEFAULT 0,
    Id_EmpTransporte BIGINT NOT NULL DEFAULT 0,
    CUITTransporte BIGINT NOT NULL DEFAULT 0,
    FechaSalida DATE DEFAULT NULL,
    HoraSalida TIME DEFAULT NULL,
    Patente VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    PatenteAcoplado VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Observaciones TEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    CodigoCOT VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Id_Usuario BIGINT NOT NULL DEFAULT 0,
    LastUpdate DATETIME DEFAULT NULL,
    Estado TINYINT UNSIGNED NOT NULL DEFAULT 5,
    PRIMARY KEY (Id_COT),
    KEY Inx1 (Id_Entidad, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

CREATE TABLE IF NOT EXISTS COTSComprobantes (
    Id_COTComp BIGINT NOT NULL AUTO_INCREMENT,
    Id_COT BIGINT NOT NULL DEFAULT 0,
    Id_Comp BIGINT NOT NULL DEFAULT 0,
    Id_EmpLugarEntrega BIGINT NOT NULL DEFAULT 0,
    Id_EmpTranspDestino BIGINT NOT NULL DEFAULT 0,
    CUITTransporte BIGINT NOT NULL DEFAULT 0,
    CodigoProvDestino TINYINT UNSIGNED NOT NULL DEFAULT 0,
    ProvinciaDestino VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    LocalidadDestino VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    CodPostalDestino VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    DireccionDestino VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    DireccionNroDestino SMALLINT UNSIGNED NOT NULL DEFAULT 0,
    PisoDestino VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    DptoDestino VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Estado TINYINT UNSIGNED NOT NULL DEFAULT 0,
    -- The document while its association is live: a document travels in one live operation only,
    -- which the unique key holds across workstations and the nodes of a cluster.
    CompVivo BIGINT AS (IF(Estado IN (3,22), NULL, Id_Comp)) PERSISTENT,
    PRIMARY KEY (Id_COTComp),
    KEY Inx1 (Id_COT, Estado),
    KEY Inx2 (Id_Comp, Estado),
    UNIQUE KEY Inx3 (CompVivo)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

-- One row per own company: the last internal number given to an obtained permit. The success write
-- takes it FOR UPDATE and writes it, so two workstations never give the same number, on one server
-- and across the nodes of a cluster.
CREATE TABLE IF NOT EXISTS COTSNumeradores (
    Id_Entidad BIGINT NOT NULL,
    UltNroIntCOT BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Id_Entidad)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
