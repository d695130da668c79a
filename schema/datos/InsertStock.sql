DROP PROCEDURE IF EXISTS InsertStockMovimiento;
DROP PROCEDURE IF EXISTS InsertStock;

DELIMITER //
-- Records one movement of StockComp (signed) on the stock key (article, own company, warehouse,
-- dispatch, lot, serial number) with the key's running balance, and leaves that movement as the
-- key's only active one; the trigger on Stock copies the balance into StockInx.
--
-- Reading the balance and writing the movement must be atomic per key, or two workstations moving
-- the same key at once would both start from the same balance. The key's StockClaves row (inserted
-- the first time, then locked and written by every movement) keeps other writers of the key waiting
-- until the caller's transaction ends; nothing else is locked but rows found by their primary key,
-- so movements of different keys never wait on each other's gaps. The row also points at the key's
-- active movement: a plain read could miss a movement committed after the caller's snapshot.
--
-- The body must run inside one transaction: InsertStock opens one when the caller has none, and
-- InsertStockFunc, called inside a SELECT, is already inside that statement's.
CREATE PROCEDURE InsertStockMovimiento(IN IdArt BIGINT, IN IdEnt BIGINT, IN IdDeposito MEDIUMINT,
    IN IdDespacho BIGINT, IN IdLote BIGINT, IN IdSerie BIGINT, IN IdComp BIGINT,
    IN StockComp DECIMAL(20,9))
    MODIFIES SQL DATA
BEGIN
    DECLARE vIdAnterior BIGINT DEFAULT NULL;
    DECLARE vAnterior DECIMAL(20,9) DEFAULT 0;
    DECLARE vIdNuevo BIGINT DEFAULT NULL;
    DECLARE vCodArt VARCHAR(20) DEFAULT NULL;
    DECLARE vMovimientos BIGINT DEFAULT 0;
    -- The caller's own LAST_INSERT_ID() must survive the insert below.
    DECLARE vUltimoIdLlamador BIGINT UNSIGNED DEFAULT LAST_INSERT_ID();
    DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;

    SET IdArt = IFNULL(IdArt, 0), IdEnt = IFNULL(IdEnt, 0), IdDeposito = IFNULL(IdDeposito, 0),
        IdDespacho = IFNULL(IdDespacho, 0), IdLote = IFNULL(IdLote, 0), IdSerie = IFNULL(IdSerie, 0),
        IdComp = IFNULL(IdComp, 0);

    INSERT INTO StockClaves(Id_Articulo, Id_Entidad, Id_Deposito, Id_Despacho, Id_Lote, Id_Serie)
    VALUES (IdArt, IdEnt, IdDeposito, IdDespacho, IdLote, IdSerie)
    ON DUPLICATE KEY UPDATE Movimientos = Movimientos;

    SELECT K.Id_StockActivo, K.Movimientos INTO vIdAnterior, vMovimientos
      FROM StockClaves AS K
     WHERE K.Id_Articulo = IdArt AND K.Id_Entidad = IdEnt AND K.Id_Deposito = IdDeposito
       AND K.Id_Despacho = IdDespacho AND K.Id_Lote = IdLote AND K.Id_Serie = IdSerie
       FOR UPDATE;

    -- A key row never moved through here: any movement the key has was written before it existed,
    -- so a plain read finds it.
    IF vMovimientos = 0 THEN
        SELECT MAX(S.Id_Stock) INTO vIdAnterior
          FROM Stock AS S
         WHERE S.Activo = TRUE AND S.Id_Articulo = IdArt AND S.Id_Entidad = IdEnt
           AND S.Id_Deposito = IdDeposito AND S.Id_Despacho = IdDespacho AND S.Id_Lote = IdLote
           AND S.Id_Serie = IdSerie;
    END IF;

    -- A pointer to a movement that is gone, or to a row of another key once an emptied table has
    -- given its id again, starts the key again from 0.
    IF vIdAnterior IS NOT NULL THEN
        SET vAnterior = NULL;
        SELECT S.Stock INTO vAnterior
          FROM Stock AS S
         WHERE S.Id_Stock = vIdAnterior AND S.Activo = TRUE AND S.Id_Articulo = IdArt
           AND S.Id_Entidad = IdEnt AND S.Id_Deposito = IdDeposito AND S.Id_Despacho = IdDespacho
           AND S.Id_Lote = IdLote AND S.Id_Serie = IdSerie
           FOR UPDATE;
        IF vAnterior IS NULL THEN
            SET vIdAnterior = NULL, vAnterior = 0;
        END IF;
    END IF;

    UPDATE StockClaves AS K
       SET K.Id_StockActivo = vIdAnterior, K.Movimientos = vMovimientos + 1
     WHERE K.Id_Articulo = IdArt AND K.Id_Entidad = IdEnt AND K.Id_Deposito = IdDeposito
       AND K.Id_Despacho = IdDespacho AND K.Id_Lote = IdLote AND K.Id_Serie = IdSerie;

    SELECT A.Codigo INTO vCodArt
      FROM Articulos AS A
     WHERE A.Id_Articulo = IdArt
     LIMIT 1;

    INSERT INTO Stock(Id_Entidad, Id_Articulo, Id_Deposito, Id_Comp, Id_Despacho, Id_Lote, Id_Serie,
                      CodArt, StkAnt, StkComp, Stock, Activo)
    VALUES (IdEnt, IdArt, IdDeposito, IdComp, IdDespacho, IdLote, IdSerie,
            vCodArt, vAnterior, StockComp, vAnterior + StockComp, TRUE);
    SET vIdNuevo = LAST_INSERT_ID();

    IF vIdAnterior IS NOT NULL THEN
        UPDATE Stock AS S SET S.Activo = FALSE WHERE S.Id_Stock = vIdAnterior;
    END IF;
    UPDATE StockClaves AS K
       SET K.Id_StockActivo = vIdNuevo
     WHERE K.Id_Articulo = IdArt AND K.Id_Entidad = IdEnt AND K.Id_Deposito = IdDeposito
       AND K.Id_Despacho = IdDespacho AND K.Id_Lote = IdLote AND K.Id_Serie = IdSerie;

    DO LAST_INSERT_ID(vUltimoIdLlamador);
END//

CREATE PROCEDURE InsertStock(IN IdArt BIGINT, IN IdEnt BIGINT, IN IdDeposito MEDIUMINT,
    IN IdDespacho BIGINT, IN IdLote BIGINT, IN IdSerie BIGINT, IN IdComp BIGINT,
    IN StockComp DECIMAL(20,9))
    MODIFIES SQL DATA
BEGIN
    DECLARE vPropia BOOLEAN DEFAULT FALSE;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        IF vPropia THEN
            ROLLBACK;
        END IF;
        RESIGNAL;
    END;

    IF @@in_transaction = 0 THEN
        SET vPropia = TRUE;
        START TRANSACTION;
    END IF;
    CALL InsertStockMovimiento(IdArt, IdEnt, IdDeposito, IdDespacho, IdLote, IdSerie, IdComp, StockComp);
    IF vPropia THEN
        COMMIT;
    END IF;
END//
DELIMITER ;
