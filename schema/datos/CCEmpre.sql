-- The current-account ledger and the balance per company and own company kept from it.
--
-- The balance row is the sum of the company's live entries (not annulled, not deleted). Every
-- insert, update and delete of the ledger adjusts it by what the entry's live amount changed
-- (Saldo = Saldo + change), under the balance row's own lock: an adjustment reads the row as it
-- is committed now, so two workstations writing entries of one company at the same time both
-- count, whatever snapshot their transactions hold. The balance table is transactional, so a
-- save that fails rolls its balance back with it. A balance row that is missing (an own company
-- added after the company) is created by the first entry from the sum of its entries.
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
    KEY Inx5 (Id_Empresa, Id_Entidad, Estado),
    -- Marking the entries of a cheque, coupon or transfer touches only its own rows.
    KEY Inx6 (Id_SubComprobante)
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
DROP PROCEDURE IF EXISTS `AjustaCCEmpreInxSaldos`;
DROP FUNCTION IF EXISTS `ImporteVivoCCEmpre`;
DROP TRIGGER IF EXISTS `TrgAfterInsertCCEmpre`;
DROP TRIGGER IF EXISTS `TrgAfterUpdateCCEmpre`;
DROP TRIGGER IF EXISTS `TrgAfterDeleteCCEmpre`;

DELIMITER //
-- What an entry adds to its balance: its amount while it is neither annulled nor deleted.
CREATE FUNCTION `ImporteVivoCCEmpre`(Importe DECIMAL(20,9), Estado TINYINT UNSIGNED) RETURNS DECIMAL(20,9)
    DETERMINISTIC
BEGIN
    RETURN IF(IFNULL(Estado, 20) IN (3, 22), 0, IFNULL(Importe, 0));
END //

-- Adds the change to the balance row of the company and own company. The row is taken with a
-- locking read first, so the adjustment waits for any other writer of the same balance and adds
-- to what that writer committed. Without a row, the row is created from the live entries (this
-- one included) that can be seen. The currency shown is that of the latest live entry.
CREATE PROCEDURE `AjustaCCEmpreInxSaldos`(IN IdEnt BIGINT, IN IdEmp BIGINT, IN Cambio DECIMAL(20,9),
                                          IN ConClase BOOLEAN)
BEGIN
    DECLARE vFilas INT;
    DECLARE vClase CHAR(1);
    DECLARE vDivisa CHAR(1);
    IF IdEmp IS NOT NULL THEN
        SELECT COUNT(*) INTO vFilas FROM CCEmpreInxSaldos
         WHERE Id_Emp = IdEmp AND Id_Entidad <=> IdEnt
         FOR UPDATE;
        IF ConClase OR vFilas = 0 THEN
            SET vClase = (SELECT Clase FROM Empresas WHERE Id_Empresa = IdEmp LIMIT 1);
        END IF;
        SET vDivisa = (SELECT Divisa FROM CCEmpre
                        WHERE Id_Empresa = IdEmp AND Id_Entidad <=> IdEnt AND IFNULL(Estado, 20) NOT IN (3, 22)
                        ORDER BY Id_CCEmpre DESC LIMIT 1);
        IF vFilas > 0 THEN
            UPDATE CCEmpreInxSaldos
               SET Saldo = IFNULL(Saldo, 0) + Cambio,
                   Divisa = IFNULL(vDivisa, Divisa),
                   Clase = IF(ConClase, IFNULL(vClase, Clase), Clase)
             WHERE Id_Emp = IdEmp AND Id_Entidad <=> IdEnt;
        ELSE
            INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado)
            SELECT IdEmp, IdEnt, vClase, IFNULL(vDivisa, 'P'),
                   IFNULL(SUM(ImporteVivoCCEmpre(C.Importe, C.Estado)), 0), 20
              FROM CCEmpre AS C
             WHERE C.Id_Empresa = IdEmp AND C.Id_Entidad <=> IdEnt;
        END IF;
    END IF;
END //

CREATE TRIGGER `TrgAfterInsertCCEmpre` AFTER INSERT ON `CCEmpre` FOR EACH ROW
BEGIN
    CALL AjustaCCEmpreInxSaldos(NEW.Id_Entidad, NEW.Id_Empresa, ImporteVivoCCEmpre(NEW.Importe, NEW.Estado), TRUE);
END //

CREATE TRIGGER `TrgAfterUpdateCCEmpre` AFTER UPDATE ON `CCEmpre` FOR EACH ROW
BEGIN
    IF (OLD.Id_Entidad <=> NEW.Id_Entidad) AND (OLD.Id_Empresa <=> NEW.Id_Empresa) THEN
        CALL AjustaCCEmpreInxSaldos(NEW.Id_Entidad, NEW.Id_Empresa,
                                    ImporteVivoCCEmpre(NEW.Importe, NEW.Estado)
                                    - ImporteVivoCCEmpre(OLD.Importe, OLD.Estado), FALSE);
    ELSE
        CALL AjustaCCEmpreInxSaldos(OLD.Id_Entidad, OLD.Id_Empresa,
                                    -ImporteVivoCCEmpre(OLD.Importe, OLD.Estado), FALSE);
        CALL AjustaCCEmpreInxSaldos(NEW.Id_Entidad, NEW.Id_Empresa, ImporteVivoCCEmpre(NEW.Importe, NEW.Estado), TRUE);
    END IF;
END //

CREATE TRIGGER `TrgAfterDeleteCCEmpre` AFTER DELETE ON `CCEmpre` FOR EACH ROW
BEGIN
    CALL AjustaCCEmpreInxSaldos(OLD.Id_Entidad, OLD.Id_Empresa, -ImporteVivoCCEmpre(OLD.Importe, OLD.Estado),
                                FALSE);
END //
DELIMITER ;
