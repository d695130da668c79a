-- Upgrade of the articles' indexes; it only adds, so it runs on a firm database in use as well as
-- right after its creation.

-- A scanned long code is looked up alone, without the branch the older index leads with.
ALTER TABLE `Articulos` ADD INDEX IF NOT EXISTS InxCodigoExtenso (CodigoExtenso);
