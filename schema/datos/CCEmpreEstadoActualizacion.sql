-- Upgrade of the ledger's indexes; it only adds, so it runs on a firm database in use as well as
-- right after its creation.

-- A company's statement reads every column it shows from this index, in date order, without
-- going back to the table row by row: over a long account those look-ups were most of the
-- statement's reading time.
ALTER TABLE `CCEmpre`
    ADD INDEX IF NOT EXISTS InxEstadoCtaCte (Id_Empresa, Fecha, Estado, Id_Entidad, Id_PtoVta, TipoComprobante,
        Id_Comprobante, Id_SubComprobante, NroPtoVta, NroComprobante, Importe, Id_Usuario, Concepto);

-- The balance reports sum every company's entries of one currency up to a date, and list the
-- currencies that have entries: this key holds every column they read, so neither goes back to
-- the table for each of the ledger's rows (the scope of the session user included: state,
-- own company, branch, point of sale).
ALTER TABLE `CCEmpre`
    ADD INDEX IF NOT EXISTS InxSaldosCtaCte (Id_Empresa, Divisa, Fecha, Estado, Id_Entidad, Id_Sucursal, Id_PtoVta,
        Importe);
