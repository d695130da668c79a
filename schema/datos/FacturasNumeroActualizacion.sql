-- Upgrade of the documents' indexes; it only adds, so it runs on a firm database in use as well as
-- right after its creation.

-- A document looked up by its number within its point of sale and kind, as numbering checks that
-- the number it hands out is free: without the number in the index the check reads every document
-- of the point of sale and kind.
ALTER TABLE `Facturas`
    ADD INDEX IF NOT EXISTS Inx12 (Id_PtoVta, TipoComprobante, NroComprobante);
