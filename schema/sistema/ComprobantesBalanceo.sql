-- How far a document header is from balancing: its total against the sum of its parts (taxed and
-- untaxed net, VAT and other taxes). 0 when it balances or when the document does not exist.

DROP FUNCTION IF EXISTS ChkComprobanteBalancea;
DELIMITER //
CREATE FUNCTION ChkComprobanteBalancea(IdComp BIGINT) RETURNS DECIMAL(20,9)
    READS SQL DATA
BEGIN
    RETURN IFNULL((SELECT IFNULL(F.Total, 0)
                          - (IFNULL(F.NetoGravado, 0) + IFNULL(F.NetoNoGravado, 0) + IFNULL(F.IVA, 0)
                             + IFNULL(F.TotalOtrosTributos, 0))
                   FROM Facturas AS F WHERE F.Id_Comprobante = IdComp), 0);
END//
DELIMITER ;
