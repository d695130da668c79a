-- The accounting tables of every own company: settings, fiscal years, chart of accounts, journal
-- entries with their lines and their links to documents, and the posting rules with their groups
-- and types. The script only creates what is missing and seeds what is missing, so it runs on a
-- firm database in use as well as right after its creation.

CREATE TABLE IF NOT EXISTS ContabDatos (
    Id_ContabDato TINYINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT(20) DEFAULT NULL,
    PCCantidadNiveles TINYINT UNSIGNED DEFAULT 5,
    PCLargoNivel1 TINYINT UNSIGNED DEFAULT 1,
    PCLargoNivel2 TINYINT UNSIGNED DEFAULT 1,
    PCLargoNivel3 TINYINT UNSIGNED DEFAULT 1,
    PCLargoNivel4 TINYINT UNSIGNED DEFAULT 2,
    PCLargoNivel5 TINYINT UNSIGNED DEFAULT 3,
    PCLargoNivel6 TINYINT UNSIGNED DEFAULT 3,
    PCLargoNivel7 TINYINT UNSIGNED DEFAULT 3,
    MaskCuenta VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT '#.#.#/##/###',
    Id_EjercicioActivo INT DEFAULT 0,
    ProxNroAsiento BIGINT DEFAULT 1,
    Id_CtaDefCptosVenta BIGINT(20) DEFAULT NULL,
    Id_CtaDefCptosCompra BIGINT(20) DEFAULT NULL,
    PreguntaImputacionCtaNuevoObjeto BOOLEAN DEFAULT FALSE,
    GeneraAsientosAuto BOOLEAN DEFAULT FALSE,
    LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_ContabDato),
    -- One row per own company: two workstations that open accounting at once must not make two
    -- rows, which would mean two entry counters.
    UNIQUE KEY InxEntidad (Id_Entidad),
    KEY Inx1 (Estado, Id_Entidad)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

CREATE TABLE IF NOT EXISTS ContabEjercicios (
    Id_Ejercicio INT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT(20) DEFAULT NULL,
    Periodo VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    FDesde DATE DEFAULT '2010-01-01',
    FHasta DATE DEFAULT '2010-12-31',
    Numero SMALLINT DEFAULT 1,
    LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_Ejercicio),
    KEY Inx1 (Estado, Id_Entidad)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

CREATE TABLE IF NOT EXISTS ContabCuentas (
    Id_CuentaContab BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT(20) DEFAULT NULL,
    Codigo VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Descripcion VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Imputable BOOLEAN DEFAULT FALSE,
    Habilitada BOOLEAN DEFAULT TRUE,
    SaldoHabitual ENUM('D','H') CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT 'D',
    LeyendaDebe VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    LeyendaHaber VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Id_CCPadre1 BIGINT DEFAULT NULL,
    Id_CCPadre2 BIGINT DEFAULT NULL,
    Id_CCPadre3 BIGINT DEFAULT NULL,
    Id_CCPadre4 BIGINT DEFAULT NULL,
    Id_CCPadre5 BIGINT DEFAULT NULL,
    Id_CCPadre6 BIGINT DEFAULT NULL,
    Id_CCPadre7 BIGINT DEFAULT NULL,
    Id_CCPadre8 BIGINT DEFAULT NULL,
    Id_CCPadre9 BIGINT DEFAULT NULL,
    Id_CCPadre10 BIGINT DEFAULT NULL,
    Id_CCPadre11 BIGINT DEFAULT NULL,
    Id_CCPadre12 BIGINT DEFAULT NULL,
    Id_CCPadre13 BIGINT DEFAULT NULL,
    Id_CCPadre14 BIGINT DEFAULT NULL,
    LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_CuentaContab),
    KEY Inx1 (Estado, Id_Entidad),
    KEY Inx2 (Id_Entidad, Codigo)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

CREATE TABLE IF NOT EXISTS ContabAsientos (
    Id_Asiento BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT(20) DEFAULT NULL,
    Id_Ejercicio INT DEFAULT NULL,
    Fecha DATE DEFAULT NULL,
    NroAsiento BIGINT DEFAULT NULL,
    Concepto VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Divisa CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT 'P',
    CotizacionDivisa DECIMAL(20,9) DEFAULT 1,
    LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_Asiento),
    KEY Inx1 (Estado, Id_Entidad, Id_Ejercicio)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

CREATE TABLE IF NOT EXISTS ContabAsientosDetalle (
    Id_AsientoDet BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT(20) DEFAULT NULL,
    Id_Ejercicio INT DEFAULT NULL,
    Fecha DATE DEFAULT NULL,
    Id_Asiento BIGINT(20) DEFAULT NULL,
    Id_CuentaContab BIGINT(20) DEFAULT NULL,
    ValorDebe DECIMAL(20,9) DEFAULT NULL,
    ValorHaber DECIMAL(20,9) DEFAULT NULL,
    LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_AsientoDet),
    KEY Inx1 (Estado, Id_Entidad, Id_Ejercicio),
    KEY Inx2 (Id_Asiento)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

CREATE TABLE IF NOT EXISTS ContabRAsientosComprobantes (
    Id_RAsientoComp BIGINT NOT NULL AUTO_INCREMENT,
    Id_Asiento BIGINT(20) DEFAULT NULL,
    Id_Comp BIGINT(20) DEFAULT NULL,
    TipoComp TINYINT UNSIGNED DEFAULT NULL,
    LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_RAsientoComp),
    KEY Inx1 (Estado, Id_Comp),
    KEY Inx2 (Id_Asiento)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

CREATE TABLE IF NOT EXISTS ContabGruposImputacion (
    Id_GrupoImputacionContab SMALLINT NOT NULL AUTO_INCREMENT,
    Descripcion VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_GrupoImputacionContab)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT IGNORE INTO ContabGruposImputacion (Id_GrupoImputacionContab, Descripcion) VALUES
  (1, 'Impuestos'),
  (2, 'Movimientos Comerciales'),
  (3, 'Finanzas'),
  (4, 'Activo Fijo');

CREATE TABLE IF NOT EXISTS ContabTiposImputacion (
    Id_TipoImputContab SMALLINT NOT NULL,
    Id_GrupoImputacionContab SMALLINT DEFAULT NULL,
    Descripcion VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_TipoImputContab)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT IGNORE INTO ContabTiposImputacion (Id_TipoImputContab, Id_GrupoImputacionContab, Descripcion) VALUES
  (1, 1, 'IVA'),
  (2, 1, 'Percepciones'),
  (3, 1, 'Retenciones'),
  (4, 1, 'Conceptos No Gravados'),
  (20, 2, 'Clientes'),
  (21, 2, 'Proveedores'),
  (22, 2, 'Conceptos'),
  (30, 3, 'Cajas'),
  (31, 3, 'Cuentas Bancarias'),
  (32, 3, 'Tarjetas'),
  (40, 3, 'Orígenes Varios'),
  (41, 3, 'Aplicaciones Varias'),
  (42, 3, 'Cheques de Terceros / Otros'),
  (43, 3, 'Diferencias de Cotización'),
  (44, 3, 'Situaciones'),
  (45, 3, 'Causas de Emisión'),
  (46, 4, 'Ajuste por Inflación'),
  (47, 4, 'Causas de Ajuste'),
  (48, 4, 'Causas de Baja'),
  (49, 4, 'Funciones'),
  (50, 4, 'Bienes');

CREATE TABLE IF NOT EXISTS ContabImputacion (
    Id_ImputacionContab BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT(20) DEFAULT NULL,
    Id_GrupoImputacionContab SMALLINT DEFAULT NULL,
    Id_TipoImputContab SMALLINT DEFAULT NULL,
    Id_Objeto BIGINT DEFAULT NULL,
    Id_Provincia SMALLINT NOT NULL DEFAULT 0,
    Divisa CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Codigo VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Descripcion VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Id_CuentaContab1 BIGINT DEFAULT NULL,
    Id_CuentaContab2 BIGINT DEFAULT NULL,
    Id_CuentaContab3 BIGINT DEFAULT NULL,
    Id_CuentaContabAper BIGINT DEFAULT NULL,
    Id_CuentaContabCierre BIGINT DEFAULT NULL,
    LastUpdate TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_ImputacionContab)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

-- The look-ups read the newest rule of one object of one type: this key serves them.
CREATE INDEX IF NOT EXISTS Inx1 ON ContabImputacion (Id_Entidad, Id_TipoImputContab, Id_Objeto);

DROP FUNCTION IF EXISTS GetDescripcionCuentaContab;
DROP FUNCTION IF EXISTS GetCodigoCuentaContab;
DROP FUNCTION IF EXISTS GetNroAsientoContab;
DROP FUNCTION IF EXISTS GetConceptoAsientoContab;
DROP FUNCTION IF EXISTS ComprobanteEnAsientoContable;
DROP FUNCTION IF EXISTS GetIdCuentaPadre;

DELIMITER //
CREATE FUNCTION GetDescripcionCuentaContab(IdCtaContab BIGINT) RETURNS VARCHAR(120)
    READS SQL DATA
BEGIN
    RETURN (SELECT C.Descripcion FROM ContabCuentas AS C WHERE C.Id_CuentaContab = IdCtaContab LIMIT 1);
END//

CREATE FUNCTION GetCodigoCuentaContab(IdCtaContab BIGINT) RETURNS VARCHAR(20)
    READS SQL DATA
BEGIN
    RETURN (SELECT C.Codigo FROM ContabCuentas AS C WHERE C.Id_CuentaContab = IdCtaContab LIMIT 1);
END//

CREATE FUNCTION GetNroAsientoContab(IdAsiento BIGINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT A.NroAsiento FROM ContabAsientos AS A WHERE A.Id_Asiento = IdAsiento LIMIT 1);
END//

CREATE FUNCTION GetConceptoAsientoContab(IdAsiento BIGINT) RETURNS VARCHAR(120)
    READS SQL DATA
BEGIN
    RETURN (SELECT A.Concepto FROM ContabAsientos AS A WHERE A.Id_Asiento = IdAsiento LIMIT 1);
END//

CREATE FUNCTION ComprobanteEnAsientoContable(IdComp BIGINT) RETURNS BOOLEAN
    READS SQL DATA
BEGIN
    RETURN EXISTS (SELECT 1 FROM ContabRAsientosComprobantes AS R
                   WHERE R.Id_Comp = IdComp AND NOT (R.Estado = 22));
END//

CREATE FUNCTION GetIdCuentaPadre(Nivel TINYINT, IdCta BIGINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN IFNULL((SELECT CASE Nivel
                              WHEN 1 THEN C.Id_CCPadre1 WHEN 2 THEN C.Id_CCPadre2
                              WHEN 3 THEN C.Id_CCPadre3 WHEN 4 THEN C.Id_CCPadre4
                              WHEN 5 THEN C.Id_CCPadre5 WHEN 6 THEN C.Id_CCPadre6
                              WHEN 7 THEN C.Id_CCPadre7 WHEN 8 THEN C.Id_CCPadre8
                              WHEN 9 THEN C.Id_CCPadre9 WHEN 10 THEN C.Id_CCPadre10
                              WHEN 11 THEN C.Id_CCPadre11 WHEN 12 THEN C.Id_CCPadre12
                              WHEN 13 THEN C.Id_CCPadre13 WHEN 14 THEN C.Id_CCPadre14
                              ELSE 0 END
                   FROM ContabCuentas AS C WHERE C.Id_CuentaContab = IdCta LIMIT 1), 0);
END//
DELIMITER ;

-- Posting rules: each look-up reads the newest rule of the own company for the object (also when
-- that rule has no account, which then hides older ones); no rule gives NULL.
DROP FUNCTION IF EXISTS GetIdCuentaCompraArticulo;
DROP FUNCTION IF EXISTS GetIdCuentaVentaArticulo;
DROP FUNCTION IF EXISTS GetIdCuentaIVADebito;
DROP FUNCTION IF EXISTS GetIdCuentaIVACredito;
DROP FUNCTION IF EXISTS GetIdCuentaPercCompra;
DROP FUNCTION IF EXISTS GetIdCuentaPercVenta;
DROP FUNCTION IF EXISTS GetIdCuentaRetPagos;
DROP FUNCTION IF EXISTS GetIdCuentaRetCobros;
DROP FUNCTION IF EXISTS GetIdCuentaCptosNoGravados;
DROP FUNCTION IF EXISTS GetIdCuentaProveedor;
DROP FUNCTION IF EXISTS GetIdCuentaCliente;
DROP FUNCTION IF EXISTS GetIdCuentaBanco;
DROP FUNCTION IF EXISTS GetIdCuentaTarjetaCredito;
DROP FUNCTION IF EXISTS GetIdCuentaChequesRecibidos;
DROP FUNCTION IF EXISTS GetIdCuentaCaja;
DROP FUNCTION IF EXISTS GetIdCtaDefCptosCompra;
DROP FUNCTION IF EXISTS GetIdCtaDefCptosVenta;

DELIMITER //
CREATE FUNCTION GetIdCuentaCompraArticulo(IdEnt BIGINT(20), IdArt BIGINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 2 AND I.Id_TipoImputContab = 22
               AND I.Id_Objeto = IdArt
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaVentaArticulo(IdEnt BIGINT(20), IdArt BIGINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab2 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 2 AND I.Id_TipoImputContab = 22
               AND I.Id_Objeto = IdArt
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaIVADebito(IdEnt BIGINT(20), IdTasa TINYINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 1
               AND I.Id_Objeto = IdTasa AND I.Codigo LIKE '%IVAdf%'
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaIVACredito(IdEnt BIGINT(20), IdTasa TINYINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 1
               AND I.Id_Objeto = IdTasa AND I.Codigo LIKE '%IVAcf%'
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaPercCompra(IdEnt BIGINT(20), IdTributo TINYINT, IdProvincia TINYINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 2
               AND I.Id_Objeto = IdTributo AND I.Id_Provincia = IdProvincia
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaPercVenta(IdEnt BIGINT(20), IdTributo TINYINT, IdProvincia TINYINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab2 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 2
               AND I.Id_Objeto = IdTributo AND I.Id_Provincia = IdProvincia
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaRetPagos(IdEnt BIGINT(20), IdTributo TINYINT, IdProvincia TINYINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 3
               AND I.Id_Objeto = IdTributo AND I.Id_Provincia = IdProvincia
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaRetCobros(IdEnt BIGINT(20), IdTributo TINYINT, IdProvincia TINYINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab2 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 3
               AND I.Id_Objeto = IdTributo AND I.Id_Provincia = IdProvincia
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaCptosNoGravados(IdEnt BIGINT(20)) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 1 AND I.Id_TipoImputContab = 4
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaProveedor(IdEnt BIGINT(20), IdEmp BIGINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 2 AND I.Id_TipoImputContab = 21
               AND I.Id_Objeto = IdEmp
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaCliente(IdEnt BIGINT(20), IdEmp BIGINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 2 AND I.Id_TipoImputContab = 20
               AND I.Id_Objeto = IdEmp
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaBanco(IdEnt BIGINT(20), IdEmpBco BIGINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 3 AND I.Id_TipoImputContab = 31
               AND I.Id_Objeto = IdEmpBco
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaTarjetaCredito(IdEnt BIGINT(20), IdEmisor BIGINT) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 3 AND I.Id_TipoImputContab = 32
               AND I.Id_Objeto = IdEmisor
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaChequesRecibidos(IdEnt BIGINT(20)) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 3 AND I.Id_TipoImputContab = 42
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCuentaCaja(IdEnt BIGINT(20)) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT I.Id_CuentaContab1 FROM ContabImputacion AS I
             WHERE I.Id_Entidad = IdEnt AND I.Id_GrupoImputacionContab = 3 AND I.Id_TipoImputContab = 30
               AND NOT (IFNULL(I.Estado, 20) = 22)
             ORDER BY I.Id_ImputacionContab DESC LIMIT 1);
END//

CREATE FUNCTION GetIdCtaDefCptosCompra(IdEnt BIGINT(20)) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT D.Id_CtaDefCptosCompra FROM ContabDatos AS D
             WHERE D.Id_Entidad = IdEnt AND NOT (IFNULL(D.Estado, 20) = 22) LIMIT 1);
END//

CREATE FUNCTION GetIdCtaDefCptosVenta(IdEnt BIGINT(20)) RETURNS BIGINT
    READS SQL DATA
BEGIN
    RETURN (SELECT D.Id_CtaDefCptosVenta FROM ContabDatos AS D
             WHERE D.Id_Entidad = IdEnt AND NOT (IFNULL(D.Estado, 20) = 22) LIMIT 1);
END//

DELIMITER ;
