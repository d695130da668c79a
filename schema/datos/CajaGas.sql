DROP TABLE IF EXISTS CajaGas;
CREATE TABLE CajaGas (
    Id_CajaGas BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT DEFAULT NULL,
    Id_Sucursal TINYINT UNSIGNED DEFAULT NULL,
    Id_PtoVta SMALLINT DEFAULT NULL,
    Id_Comprobante BIGINT DEFAULT NULL,
    CompTipo TINYINT UNSIGNED DEFAULT NULL,
    CompPtoVta VARCHAR(4) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    CompNro CHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Id_CjaRubGas BIGINT DEFAULT NULL,
    CODIGO SMALLINT(4) DEFAULT NULL,
    FECHA DATE DEFAULT NULL,
    DESCRIPCION VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Importe DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    Divisa CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    VALDIVISA DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    VARIOS VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Estado TINYINT UNSIGNED DEFAULT NULL,
    PRIMARY KEY (Id_CajaGas),
    KEY Inx2 (Id_Entidad, Id_Sucursal, Estado),
    KEY Inx3 (Id_Entidad, Id_Sucursal, Estado, Id_Comprobante),
    KEY Inx4 (Id_Entidad, Id_Sucursal, Estado, Fecha),
    KEY Inx5 (Id_Entidad, Id_Sucursal, Estado, Id_Comprobante, Fecha),
    KEY Inx6 (Id_Entidad, Id_Sucursal, Estado, Id_Comprobante, Fecha, Codigo),
    KEY Inx7 (Id_Entidad, Id_Sucursal, Estado, Codigo),
    -- Marking the rows of an annulled or deleted document touches only its own rows.
    KEY Inx8 (Id_Comprobante)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
