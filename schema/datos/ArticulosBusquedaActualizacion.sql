-- Upgrade of the articles' search and order keys; it only adds, so it runs on a firm database in use
-- as well as right after its creation.

-- The code order of the master screen and the browser (a code padded on the left to 20) kept in the
-- row. Hidden from SELECT * and from inserts without a column list, as a copy of the table needs.
ALTER TABLE `Articulos`
    ADD COLUMN IF NOT EXISTS CodigoOrden VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
        AS (LPAD(Codigo, 20, ' ')) PERSISTENT INVISIBLE;

-- Each list order with what its searches read: the rows come in the order of the list (the id breaks
-- ties) and a search by code or by words of the description, within the user's scope, is checked on
-- the key alone, so the first page of a long list stops early and a rare code or word reads the key
-- instead of every row. The master screen's first, last, next and prior article come from the first.
ALTER TABLE `Articulos`
    ADD INDEX IF NOT EXISTS InxCodigoOrden
        (CodigoOrden, Id_Articulo, Codigo, CodigoExtenso, Estado, Id_Sucursal, Id_Entidad),
    ADD INDEX IF NOT EXISTS InxDescripcionOrden (Descripcion, Id_Articulo, Estado, Id_Sucursal, Id_Entidad);
