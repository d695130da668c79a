-- How far the journal entries a document is posted in are from balancing: debits minus credits of
-- the lines (not deleted) of every entry that an active link ties to the document. 0 when it
-- balances, and for a document that is not posted.

DROP FUNCTION IF EXISTS ChkComprobanteBalancea;
DELIMITER //
CREATE FUNCTION ChkComprobanteBalancea(IdComp BIGINT) RETURNS DECIMAL(20,9)
    READS SQL DATA
BEGIN
    RETURN IFNULL((SELECT SUM(IFNULL(D.ValorDebe, 0) - IFNULL(D.ValorHaber, 0))
                   FROM ContabAsientosDetalle AS D
                   WHERE NOT (D.Estado = 22)
                     AND D.Id_Asiento IN (SELECT R.Id_Asiento FROM ContabRAsientosComprobantes AS R
                                          WHERE R.Id_Comp = IdComp AND R.Estado = 20)), 0);
END//
DELIMITER ;
