-- Upgrade of the articles' search and order keys; it only adds, so it runs on a firm database in use
-- as well as right after its creation.

-- The code order of the master screen (a code padded on the left to 20) kept in the row, so that the
-- first, last, next and prior article are read from a key instead of sorting every article. Hidden
-- from SELECT * and from inserts without a column list, as a copy of the table needs.
ALTER TABLE `Articulos`
    ADD COLUMN IF NOT EXISTS CodigoOrden VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci
        AS (LPAD(Codigo, 20, ' ')) PERSISTENT INVISIBLE,
    ADD INDEX IF NOT EXISTS InxCodigoOrden (CodigoOrden);

-- The browser's code search reads a code anywhere inside the code or at the start of the long code:
-- no key can seek it, but this one holds both columns behind the user's scope, so the search reads
-- the key alone instead of every row.
ALTER TABLE `Articulos`
    ADD INDEX IF NOT EXISTS InxBuscaCodigo (Id_Entidad, Id_Sucursal, Estado, Codigo, CodigoExtenso);
