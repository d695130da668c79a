-- The current-account ledger and the balance per company and own company kept from it.
--
-- The balance row is the whole sum of the company's live entries (not annulled, not deleted), so
-- it is recomputed, never adjusted, by every insert, update and delete of the ledger; the balance
-- table is transactional so that a save that fails rolls its balance back with it. A balance row
-- that is missing (an own company added after the company) is created by the first entry.

DROP TABLE IF EXISTS `CCEmpre`;
CREATE TABLE `CCEmpre` (
    `Id_CCEmpre` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `Id_Sucursal` TINYINT UNSIGNED,
    `Id_PtoVta` SMALLINT,
    `Id_Comprobante` BIGINT,
    `Id_SubComprobante` BIGINT,
    `TipoComprobante` TINYINT UNSIGNED,
    `NroPtoVta` VARCHAR(4),
    `NroComprobante` VARCHAR(20),
    `Id_Empresa` BIGINT,
    `CodigoEmpresa` CHAR(10),
    `Fecha` DATE,
    `Concepto` VARCHAR(80),
    `NombreEmpresa` VARCHAR(40),
    `Divisa` CHAR(1) NOT NULL DEFAULT 'P',
    `Cotizacion` DECIMAL(20,9) DEFAULT 1,
    `Importe` DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    `Conciliado` BOOLEAN DEFAULT FALSE,
    `Id_Usuario` INT,
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    `CompletoMySql` BOOL DEFAULT FALSE,
    PRIMARY KEY (`Id_CCEmpre`),
    KEY Inx2 (Id_Comprobante, Id_SubComprobante),
    KEY Inx3 (Id_Empresa, Estado, Fecha),
    KEY Inx4 (Fecha, Estado),
    KEY Inx5 (Id_Empresa, Id_Entidad, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `CCEmpreInxSaldos`;
CREATE TABLE `CCEmpreInxSaldos` (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    `Id_Emp` BIGINT,
    `Id_Entidad` BIGINT,
    `Clase` CHAR(1),
    `Divisa` CHAR(1),
    `Saldo` DECIMAL(20,9),
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    UNIQUE KEY Inx1 (Id_Emp, Id_Entidad)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP PROCEDURE IF EXISTS `ActualizaCCEmpreInxSaldos`;
DROP TRIGGER IF EXISTS `TrgAfterInsertCCEmpre`;
DROP TRIGGER IF EXISTS `TrgAfterUpdateCCEmpre`;
DROP TRIGGER IF EXISTS `TrgAfterDeleteCCEmpre`;

DELIMITER //
CREATE PROCEDURE `ActualizaCCEmpreInxSaldos`(IN IdEnt BIGINT, IN IdEmp BIGINT)
BEGIN
    DECLARE vSaldo DECIMAL(20,9);
    DECLARE vDivisa CHAR(1);
    DECLARE vClase CHAR(1);
    IF IdEmp IS NOT NULL THEN
        SELECT IFNULL(ROUND(SUM(Importe), 2), 0) INTO vSaldo
          FROM CCEmpre
         WHERE Id_Empresa = IdEmp AND Id_Entidad <=> IdEnt AND IFNULL(Estado, 20) NOT IN (3, 22);
        SET vDivisa = (SELECT Divisa FROM CCEmpre
                        WHERE Id_Empresa = IdEmp AND Id_Entidad <=> IdEnt AND IFNULL(Estado, 20) NOT IN (3, 22)
                        ORDER BY Id_CCEmpre DESC LIMIT 1);
        SET vClase = (SELECT Clase FROM Empresas WHERE Id_Empresa = IdEmp LIMIT 1);
        IF EXISTS (SELECT 1 FROM CCEmpreInxSaldos WHERE Id_Emp = IdEmp AND Id_Entidad <=> IdEnt) THEN
            UPDATE CCEmpreInxSaldos
               SET Saldo = vSaldo, Divisa = IFNULL(vDivisa, Divisa), Clase = IFNULL(vClase, Clase)
             WHERE Id_Emp = IdEmp AND Id_Entidad <=> IdEnt;
        ELSE
            INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado)
            VALUES (IdEmp, IdEnt, vClase, IFNULL(vDivisa, 'P'), vSaldo, 20);
        END IF;
    END IF;
END //

CREATE TRIGGER `TrgAfterInsertCCEmpre` AFTER INSERT ON `CCEmpre` FOR EACH ROW
BEGIN
    CALL ActualizaCCEmpreInxSaldos(NEW.Id_Entidad, NEW.Id_Empresa);
END //

CREATE TRIGGER `TrgAfterUpdateCCEmpre` AFTER UPDATE ON `CCEmpre` FOR EACH ROW
BEGIN
    CALL ActualizaCCEmpreInxSaldos(NEW.Id_Entidad, NEW.Id_Empresa);
    IF NOT (OLD.Id_Entidad <=> NEW.Id_Entidad) OR NOT (OLD.Id_Empresa <=> NEW.Id_Empresa) THEN
        CALL ActualizaCCEmpreInxSaldos(OLD.Id_Entidad, OLD.Id_Empresa);
    END IF;
END //

CREATE TRIGGER `TrgAfterDeleteCCEmpre` AFTER DELETE ON `CCEmpre` FOR EACH ROW
BEGIN
    CALL ActualizaCCEmpreInxSaldos(OLD.Id_Entidad, OLD.Id_Empresa);
END //
DELIMITER ;
