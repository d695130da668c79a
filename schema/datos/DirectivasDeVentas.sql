DROP TABLE IF EXISTS DirectivasDeVentasParametros;
CREATE TABLE DirectivasDeVentasParametros (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    Id_DirectVenParam TINYINT UNSIGNED NOT NULL,
    Parametro VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Estado TINYINT UNSIGNED DEFAULT 20
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

INSERT INTO DirectivasDeVentasParametros(Id_DirectVenParam, Parametro) VALUES
    (0, 'Sin Parametro'),
    (1, 'Hasta superar el Importe'),
    (2, 'Hasta superar la Cantidad'),
    (3, 'Saldo de Cta.Cte Supererior a'),
    (4, 'Hasta un Stock mínimo de '),
    (5, 'Hasta superar el Importe de IVA'),
    (6, 'Denegar Descuentos'),
    (7, 'Al superar cantidad cambia Tipo de Precio');

DROP TABLE IF EXISTS DirectivasDeVentas;
CREATE TABLE DirectivasDeVentas (
    Id_Directiva INT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    FechaHoraAlta DATETIME DEFAULT NULL,
    Nombre VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    AplicaATodosArt BOOLEAN DEFAULT TRUE,
    FiltraPorRubros BOOLEAN DEFAULT FALSE,
    AplicaATodosEmp BOOLEAN DEFAULT TRUE,
    AplicaATodosVendedor BOOLEAN DEFAULT TRUE,
    AplicaATodosPtosVts BOOLEAN DEFAULT TRUE,
    Id_Plazo TINYINT UNSIGNED DEFAULT 0,
    FechoInicio DATE DEFAULT NULL,
    FechoVto DATE DEFAULT NULL,
    Id_DirectVenParam TINYINT UNSIGNED DEFAULT 0,
    ValorVariant VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Observacion MEDIUMTEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Usuario VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Activa BOOLEAN DEFAULT TRUE,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_Directiva),
    KEY Inx1 (Estado, Id_Entidad)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

DROP TABLE IF EXISTS DirectivasDeVentasEmpresas;
CREATE TABLE DirectivasDeVentasEmpresas (
    Id_DirectivaEmp BIGINT NOT NULL AUTO_INCREMENT,
    Id_Directiva INT DEFAULT NULL,
    Id_Empresa BIGINT DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_DirectivaEmp),
    KEY Inx1 (Id_Directiva, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

DROP TABLE IF EXISTS DirectivasDeVentasVendedores;
CREATE TABLE DirectivasDeVentasVendedores (
    Id_DirectivaVend BIGINT NOT NULL AUTO_INCREMENT,
    Id_Directiva INT DEFAULT NULL,
    Id_EmpVend BIGINT DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_DirectivaVend),
    KEY Inx1 (Id_Directiva, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

DROP TABLE IF EXISTS DirectivasDeVentasArticulos;
CREATE TABLE DirectivasDeVentasArticulos (
    Id_DirectivaArt BIGINT NOT NULL AUTO_INCREMENT,
    Id_Directiva INT DEFAULT NULL,
    Id_Articulo BIGINT DEFAULT NULL,
    TipoPrecio TINYINT UNSIGNED DEFAULT NULL,
    Porcentaje DECIMAL(20,9) DEFAULT NULL,
    ValorVariant VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_DirectivaArt),
    KEY Inx1 (Id_Directiva, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

DROP TABLE IF EXISTS DirectivasDeVentasPtosVtas;
CREATE TABLE DirectivasDeVentasPtosVtas (
    Id_DirectivaPtoVta BIGINT NOT NULL AUTO_INCREMENT,
    Id_Directiva INT DEFAULT NULL,
    Id_PtoVta BIGINT DEFAULT NULL,
    ValorVariant VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    LastUpdate TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_DirectivaPtoVta),
    KEY Inx1 (Id_Directiva, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
