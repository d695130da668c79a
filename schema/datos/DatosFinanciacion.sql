DROP TABLE IF EXISTS DatosFinanciacion;
CREATE TABLE DatosFinanciacion (
    Id_DatoFinanciacion SMALLINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Metodo ENUM('Acumulativo','Sobre Capital') CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT 'Sobre Capital',
    Aplicacion ENUM('Mensual','Diaria') CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT 'Diaria',
    PorcInteresGral DECIMAL(20,9) DEFAULT 1,
    DivisaGral CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT 'P',
    CalculaPorVenc BOOLEAN DEFAULT FALSE,
    DiaVencimiento TINYINT DEFAULT 5,
    CalculaLunes BOOLEAN DEFAULT TRUE,
    CalculaMartes BOOLEAN DEFAULT TRUE,
    CalculaMiercoles BOOLEAN DEFAULT TRUE,
    CalculaJueves BOOLEAN DEFAULT TRUE,
    CalculaViernes BOOLEAN DEFAULT TRUE,
    CalculaSabado BOOLEAN DEFAULT FALSE,
    CalculaDomingo BOOLEAN DEFAULT FALSE,
    CalculaAutoInicSistema BOOLEAN DEFAULT TRUE,
    FechaUltCalcIntereses DATE DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT DEFAULT 20,
    PRIMARY KEY (Id_DatoFinanciacion)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
