DROP PROCEDURE IF EXISTS InsertStock;

DELIMITER //
-- Records one movement of StockComp (signed) on the stock key (article, own company, warehouse,
-- dispatch, lot, serial number) with the key's running balance, and leaves that movement as the
-- key's only active one; the trigger on Stock copies the balance into StockInx.
--
-- Reading the balance and writing the movement must be atomic per key, or two workstations moving
-- the same key at once would both start from the same balance. Inside a transaction the key's
-- active row, locked FOR UPDATE, keeps other writers waiting until the commit. Outside one each
-- statement of a procedure commits on its own and its row locks go with it, so a named lock on the
-- key serialises the whole read-insert-update instead (it also covers a key's first movement, which
-- has no row to lock). The body issues no COMMIT: InsertStockFunc calls it from inside a SELECT.
CREATE PROCEDURE InsertStock(IN IdArt BIGINT, IN IdEnt BIGINT, IN IdDeposito MEDIUMINT,
    IN IdDespacho BIGINT, IN IdLote BIGINT, IN IdSerie BIGINT, IN IdComp BIGINT,
    IN StockComp DECIMAL(20,9))
    MODIFIES SQL DATA
BEGIN
    DECLARE vIdAnterior BIGINT DEFAULT NULL;
    DECLARE vAnterior DECIMAL(20,9) DEFAULT 0;
    DECLARE vIdNuevo BIGINT DEFAULT NULL;
    DECLARE vCodArt VARCHAR(20) DEFAULT NULL;
    DECLARE vCandado VARCHAR(64) DEFAULT NULL;
    -- The caller's own LAST_INSERT_ID() must survive the insert below.
    DECLARE vUltimoIdLlamador BIGINT UNSIGNED DEFAULT LAST_INSERT_ID();

    DECLARE CONTINUE HANDLER FOR NOT FOUND SET vIdAnterior = NULL;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        IF vCandado IS NOT NULL THEN
            DO RELEASE_LOCK(vCandado);
        END IF;
        RESIGNAL;
    END;

    SET IdArt = IFNULL(IdArt, 0), IdEnt = IFNULL(IdEnt, 0), IdDeposito = IFNULL(IdDeposito, 0),
        IdDespacho = IFNULL(IdDespacho, 0), IdLote = IFNULL(IdLote, 0), IdSerie = IFNULL(IdSerie, 0),
        IdComp = IFNULL(IdComp, 0);

    IF @@in_transaction = 0 THEN
        SET vCandado = CONCAT('nvstk', MD5(CONCAT_WS(',', DATABASE(), IdArt, IdEnt, IdDeposito,
                                                     IdDespacho, IdLote, IdSerie)));
        IF IFNULL(GET_LOCK(vCandado, @@innodb_lock_wait_timeout), 0) = 0 THEN
            SET vCandado = NULL;
            SIGNAL SQLSTATE '45000'
                SET MESSAGE_TEXT = 'El stock del artículo está siendo modificado por otra terminal.';
        END IF;
    END IF;

    SELECT S.Id_Stock, S.Stock INTO vIdAnterior, vAnterior
      FROM Stock AS S
     WHERE S.Activo = TRUE
       AND S.Id_Articulo = IdArt
       AND S.Id_Entidad = IdEnt
       AND S.Id_Deposito = IdDeposito
       AND S.Id_Despacho = IdDespacho
       AND S.Id_Lote = IdLote
       AND S.Id_Serie = IdSerie
     ORDER BY S.Id_Stock DESC
     LIMIT 1
       FOR UPDATE;
    IF vIdAnterior IS NULL THEN
        SET vAnterior = 0;
    END IF;

    SELECT A.Codigo INTO vCodArt
      FROM Articulos AS A
     WHERE A.Id_Articulo = IdArt
     LIMIT 1;

    INSERT INTO Stock(Id_Entidad, Id_Articulo, Id_Deposito, Id_Comp, Id_Despacho, Id_Lote, Id_Serie,
                      CodArt, StkAnt, StkComp, Stock, Activo)
    VALUES (IdEnt, IdArt, IdDeposito, IdComp, IdDespacho, IdLote, IdSerie,
            vCodArt, vAnterior, StockComp, vAnterior + StockComp, TRUE);
    SET vIdNuevo = LAST_INSERT_ID();

    -- Every other active row of the key, not only the one read above: a movement left half-written
    -- outside a transaction (inserted, previous row still active) is mended by the next one.
    UPDATE Stock AS S
       SET S.Activo = FALSE
     WHERE S.Activo = TRUE
       AND S.Id_Articulo = IdArt
       AND S.Id_Entidad = IdEnt
       AND S.Id_Deposito = IdDeposito
       AND S.Id_Despacho = IdDespacho
       AND S.Id_Lote = IdLote
       AND S.Id_Serie = IdSerie
       AND S.Id_Stock <> vIdNuevo;

    IF vCandado IS NOT NULL THEN
        DO RELEASE_LOCK(vCandado);
    END IF;
    DO LAST_INSERT_ID(vUltimoIdLlamador);
END//
DELIMITER ;
