-- Upgrade of the accounting tables. It only adds, so it runs on a firm database in use as well as
-- right after its creation.

-- The codes by which the outside books that receive the exported entries know this own company
-- and the user who imports them; empty until the firm sets them, and the export waits for both.
ALTER TABLE `ContabDatos` ADD COLUMN IF NOT EXISTS `CodigoEmpresaExporta` VARCHAR(4) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
ALTER TABLE `ContabDatos` ADD COLUMN IF NOT EXISTS `CodigoUsuarioExporta` VARCHAR(17) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;

-- The ledgers and the trial balance read a year's lines of one company by account: the key holds
-- every column they read, so the sums come from the key alone, already in account order.
CREATE INDEX IF NOT EXISTS Inx3 ON ContabAsientosDetalle (Id_Entidad, Id_Ejercicio, Id_CuentaContab, Estado, Fecha, ValorDebe, ValorHaber);
