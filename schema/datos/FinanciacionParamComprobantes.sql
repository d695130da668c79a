DROP TABLE IF EXISTS FinanciacionParamComprobantes;
CREATE TABLE FinanciacionParamComprobantes (
    Id_FPComp BIGINT NOT NULL AUTO_INCREMENT,
    Id_Comp BIGINT DEFAULT NULL,
    Id_FinanciacionParam BIGINT DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT DEFAULT 20,
    PRIMARY KEY (Id_FPComp),
    KEY Inx2 (Id_Comp, Id_FinanciacionParam, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
