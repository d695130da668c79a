-- Companies, their narrow look-up index and the category backup of a recategorisation.
-- The triggers keep EmpresasInx and the balance rows of CCEmpreInxSaldos in step with Empresas.

DROP TABLE IF EXISTS `Empresas`;
CREATE TABLE `Empresas` (
    `Id_Empresa` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `Id_Sucursal` TINYINT,
    `Codigo` CHAR(10),
    `Nombre` VARCHAR(60),
    `Direccion` VARCHAR(60),
    `Expreso` VARCHAR(80),
    `CodigoProvincia` TINYINT DEFAULT 0,
    `Provincia` VARCHAR(20),
    `Localidad` VARCHAR(60),
    `Telefono` VARCHAR(20),
    `Telefono2` VARCHAR(20),
    `Telefono3` VARCHAR(20),
    `Telefono4` VARCHAR(20),
    `CodPostal` CHAR(10),
    `Contacto` VARCHAR(60),
    `Contacto2` VARCHAR(60),
    `Contacto3` VARCHAR(60),
    `Contacto4` VARCHAR(60),
    `PorcComisionVenta` DECIMAL(5,2) DEFAULT '0.00',
    `Recargo` DECIMAL(5,2) DEFAULT '0.00',
    `Lista` TINYINT UNSIGNED,
    `Id_ListaEspecial` BIGINT,
    `CodCondIVA` TINYINT UNSIGNED,
    `Id_CondicionPago` SMALLINT,
    `TipoDocumento` SMALLINT DEFAULT 80,
    `CUIT` VARCHAR(20),
    `Id_Cobrador` BIGINT,
    `Cod_Cobrador` CHAR(10),
    `CodigoParaElCliente` VARCHAR(30),
    `Clase` VARCHAR(1),
    `Id_Categoria` SMALLINT,
    `Descuento` VARCHAR(8),
    `CuentaCC` BOOLEAN DEFAULT TRUE,
    `Divisa` VARCHAR(1) DEFAULT 'P',
    `TipoPrecio` TINYINT UNSIGNED DEFAULT 2,
    `Id_Vendedor` BIGINT,
    `CodigoVendedor` CHAR(10),
    `FechaCreacion` DATE,
    `FechaUltimaOper` DATE,
    `FechaCambioDatos` DATE,
    `TieneMensaje` BOOL,
    `ComisionCobrador` DECIMAL(5,2) DEFAULT '0.00',
    `Id_Garante` BIGINT,
    `Cod_Garante` CHAR(10),
    `Interes` DECIMAL(20,9),
    `Rubro` VARCHAR(20),
    `LimiteCtaCte` DECIMAL(20,9) DEFAULT '0.00',
    `TIngBrutos` TINYINT DEFAULT 1,
    `NroIngBrutos` VARCHAR(15),
    `FAX` VARCHAR(15),
    `Horario` VARCHAR(30),
    `Id_Transporte` BIGINT,
    `Cod_Transporte` CHAR(10),
    `SueldoTransporte` DECIMAL(20,9),
    `Observaciones` VARCHAR(40),
    `Actividad` VARCHAR(30),
    `CuentaBancaria` VARCHAR(30),
    `NombreFantasia` VARCHAR(40),
    `EMail` VARCHAR(120),
    `EMail2` VARCHAR(120),
    `EMailCC` VARCHAR(120),
    `PaginaWeb` VARCHAR(40),
    `Id_Pais` SMALLINT NOT NULL DEFAULT 200,
    `Pais` VARCHAR(40) DEFAULT 'ARGENTINA',
    `Id_SubCCCpto` BIGINT,
    `Grupos` VARCHAR(20),
    `RecibeComprobantesMiPyMEs` BOOLEAN DEFAULT FALSE,
    `DoInsUpt` BOOLEAN DEFAULT FALSE,
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_Empresa`),
    INDEX Inx2 (Id_Entidad, Id_Sucursal, Estado),
    INDEX Inx4 (Clase, Estado, Id_Sucursal, Id_Entidad),
    INDEX Inx5 (Codigo, Estado, Id_Sucursal, Id_Entidad),
    INDEX Inx6 (Nombre, Estado, Id_Sucursal, Id_Entidad),
    INDEX Inx7 (CUIT, Estado, Id_Sucursal, Id_Entidad),
    INDEX Inx8 (Provincia, Estado, Id_Sucursal, Id_Entidad),
    INDEX Inx9 (Id_Vendedor, Estado, Id_Sucursal, Id_Entidad),
    INDEX Inx10 (Id_Empresa, CuentaCC, Clase),
    INDEX Inx11 (Codigo, DoInsUpt)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `EmpresasInx`;
CREATE TABLE `EmpresasInx` (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    `Id_Emp` BIGINT,
    `Id_Entidad` BIGINT,
    `Id_Sucursal` TINYINT,
    `Clase` CHAR(1),
    `Codigo` CHAR(10),
    `Nombre` CHAR(30),
    `Id_Vendedor` BIGINT,
    `Estado` TINYINT DEFAULT 20,
    INDEX Inx1 (Estado, Id_Sucursal, Id_Entidad, Clase),
    INDEX Inx2 (Estado, Id_Vendedor),
    INDEX Inx3 (Id_Emp)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `EmpCatBak`;
CREATE TABLE `EmpCatBak` (
    `Id_EmpCatBak` BIGINT NOT NULL AUTO_INCREMENT,
    `FechaHora` DATETIME,
    `Id_Empresa` BIGINT,
    `Id_CatEmp` INT,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_EmpCatBak`),
    INDEX Inx2 (Id_Empresa, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TRIGGER IF EXISTS `TriggerInsertEmpAux`;
DROP TRIGGER IF EXISTS `TrgBeforeUpdateEmpresas`;
DROP TRIGGER IF EXISTS `TrgAfterDeleteEmpresas`;

DELIMITER //
CREATE TRIGGER `TriggerInsertEmpAux` AFTER INSERT ON `Empresas` FOR EACH ROW
BEGIN
    INSERT INTO EmpresasAux (Id_Emp, CodEmp) VALUES (NEW.Id_Empresa, NEW.Codigo);

    INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado)
    SELECT NEW.Id_Empresa, E.Id_Entidad, NEW.Clase, NEW.Divisa, 0, 20
      FROM Entidades E
     WHERE E.Estado = 20 AND E.Id_Entidad IS NOT NULL
    ON DUPLICATE KEY UPDATE Clase = NEW.Clase;

    IF IFNULL(TRIM(NEW.Codigo), '') <> '' THEN
        INSERT INTO EmpresasInx (Id_Emp, Id_Entidad, Id_Sucursal, Clase, Codigo, Nombre, Id_Vendedor, Estado)
        VALUES (NEW.Id_Empresa, NEW.Id_Entidad, NEW.Id_Sucursal, NEW.Clase, NEW.Codigo,
                IF(CHAR_LENGTH(NEW.Nombre) > 30, CONCAT(LEFT(NEW.Nombre, 27), '...'), NEW.Nombre),
                NEW.Id_Vendedor, IFNULL(NEW.Estado, 20));
    END IF;
END //

-- A company saved first without a code has no index row yet: it gets one as soon as it has a code.
-- A change of class is carried to the balance rows too, which report balances by class.
CREATE TRIGGER `TrgBeforeUpdateEmpresas` BEFORE UPDATE ON `Empresas` FOR EACH ROW
BEGIN
    DECLARE vNombre CHAR(30);
    SET vNombre = IF(CHAR_LENGTH(NEW.Nombre) > 30, CONCAT(LEFT(NEW.Nombre, 27), '...'), NEW.Nombre);
    IF EXISTS (SELECT 1 FROM EmpresasInx WHERE Id_Emp = OLD.Id_Empresa) THEN
        UPDATE EmpresasInx
           SET Id_Emp = NEW.Id_Empresa, Id_Entidad = NEW.Id_Entidad, Id_Sucursal = NEW.Id_Sucursal,
               Clase = NEW.Clase, Codigo = NEW.Codigo, Nombre = vNombre,
               Id_Vendedor = NEW.Id_Vendedor, Estado = IFNULL(NEW.Estado, 20)
         WHERE Id_Emp = OLD.Id_Empresa;
    ELSEIF IFNULL(TRIM(NEW.Codigo), '') <> '' THEN
        INSERT INTO EmpresasInx (Id_Emp, Id_Entidad, Id_Sucursal, Clase, Codigo, Nombre, Id_Vendedor, Estado)
        VALUES (NEW.Id_Empresa, NEW.Id_Entidad, NEW.Id_Sucursal, NEW.Clase, NEW.Codigo, vNombre,
                NEW.Id_Vendedor, IFNULL(NEW.Estado, 20));
    END IF;
    IF NOT (NEW.Clase <=> OLD.Clase) OR NEW.Id_Empresa <> OLD.Id_Empresa THEN
        UPDATE CCEmpreInxSaldos SET Id_Emp = NEW.Id_Empresa, Clase = NEW.Clase
         WHERE Id_Emp = OLD.Id_Empresa;
    END IF;
END //

-- Physical deletion (the delete routines may choose it) must not leave orphan rows behind.
CREATE TRIGGER `TrgAfterDeleteEmpresas` AFTER DELETE ON `Empresas` FOR EACH ROW
BEGIN
    DELETE FROM EmpresasInx WHERE Id_Emp = OLD.Id_Empresa;
    DELETE FROM EmpresasAux WHERE Id_Emp = OLD.Id_Empresa;
    DELETE FROM CCEmpreInxSaldos WHERE Id_Emp = OLD.Id_Empresa;
END //
DELIMITER ;
