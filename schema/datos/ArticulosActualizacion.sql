-- Upgrade of the article table; it only adds, so it runs on a firm database in use as well as
-- right after its creation.

-- The code order (the code padded on the left to 20 places) as a stored column with its indexes:
-- first, last, next and prior article and the browser's code order read the index instead of
-- padding and sorting every article.
ALTER TABLE `Articulos` ADD COLUMN IF NOT EXISTS `CodigoOrden` VARCHAR(20) CHARACTER SET latin1
    COLLATE latin1_spanish_ci AS (LPAD(Codigo, 20, ' ')) PERSISTENT INVISIBLE;
ALTER TABLE `Articulos` ADD INDEX IF NOT EXISTS Inx11 (Id_Entidad, CodigoOrden);
ALTER TABLE `Articulos` ADD INDEX IF NOT EXISTS Inx12 (CodigoOrden);
