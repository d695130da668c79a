-- Upgrade of the payment detail; it only adds, so it runs on a firm database in use as well as
-- right after its creation.

-- The collections and payments of a period, as their browser asks for them, with the columns it
-- sums, so the period is read from the index alone.
ALTER TABLE `ComprobantesFormaPagoDetalle`
    ADD INDEX IF NOT EXISTS Inx4 (Fecha, Tipo, Estado, Id_Comprobante, TipoMovCaja, Importe);
