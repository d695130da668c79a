-- Dashboard settings, one row per own company (the pages create the row of their company on first
-- use), and the indexes the dashboard pages read the document indexes by. Created only when
-- missing: the rows are the firm's own choices.

CREATE TABLE IF NOT EXISTS DashBoardConfig (
    Id_DashBrdCfg BIGINT NOT NULL AUTO_INCREMENT,
    Id_Entidad BIGINT,
    DivisaAMostrar CHAR(1) DEFAULT 'P',
    ActivosSaldosAlDebe BOOLEAN DEFAULT TRUE,
    ActivosSaldosAlDebeCaption VARCHAR(80) DEFAULT 'Saldos a Cobrar',
    ActivosSDebeClasesEmpIN VARCHAR(80) DEFAULT 'Todos',
    ActivosSDebeNOTEmpIN TEXT DEFAULT '',
    ActivoCaption VARCHAR(40) DEFAULT 'Activos',
    ActivosCajaEft BOOLEAN DEFAULT TRUE,
    ActivosCajaEftCaption VARCHAR(80) DEFAULT 'Efectivo en Caja',
    ActivosChequesEnCartera BOOLEAN DEFAULT TRUE,
    ActivosChqsEnCarteraCaption VARCHAR(80) DEFAULT 'Cheques en Cartera',
    ActivosStockVal BOOLEAN DEFAULT TRUE,
    ActivosStockValCaption VARCHAR(80) DEFAULT 'Stock Valorizado',
    ActivosStockValRubrosIN VARCHAR(255) DEFAULT '0-2047',
    ActivosStockValNOTIdArtsIN TEXT DEFAULT '',
    ActivosStockValTPrecio TINYINT DEFAULT 0,
    ActivosStockValRemitos BOOLEAN DEFAULT TRUE,
    PasivoCaption VARCHAR(40) DEFAULT 'Pasivos',
    PasivosSaldosAlHaber BOOLEAN DEFAULT TRUE,
    PasivosSaldosAlHaberCaption VARCHAR(80) DEFAULT 'Saldos a Pagar',
    PasivosSHaberClasesEmpIN VARCHAR(80) DEFAULT 'Todos',
    PasivosSHaberNOTEmpIN TEXT DEFAULT '',
    PasivosChequesRechazados BOOLEAN DEFAULT TRUE,
    PasivosChqsRechazadosCaption VARCHAR(80) DEFAULT 'Cheques Rechazados',
    MensualIVA BOOLEAN DEFAULT TRUE,
    IVAComprasCaption VARCHAR(80) DEFAULT 'IVA Compras',
    IVAVentasCaption VARCHAR(80) DEFAULT 'IVA Ventas',
    MensualVentas BOOLEAN DEFAULT TRUE,
    MensualRankVendedores BOOLEAN DEFAULT TRUE,
    MensualRankEmpresas BOOLEAN DEFAULT TRUE,
    MensualPedidos BOOLEAN DEFAULT TRUE,
    MensualRemitos BOOLEAN DEFAULT TRUE,
    MensualOrdenesTrabajo BOOLEAN DEFAULT TRUE,
    LastUpdate DATETIME DEFAULT NULL,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_DashBrdCfg),
    KEY Inx1 (Id_Entidad, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

-- The monthly page sums documents by kind over a month or a year (by date and by VAT-book date),
-- ranks them by seller and customer and counts them by state: every figure is read from the index
-- alone. The narrower indexes these two replace are dropped.
ALTER TABLE ComprobantesINX ADD INDEX IF NOT EXISTS Inx10
    (TipoComp, Fecha, Id_Entidad, Estado, SubTotal, Total, Id_Vendedor, Id_Empresa);
ALTER TABLE ComprobantesINX ADD INDEX IF NOT EXISTS Inx11 (TipoComp, FechaLIVA, Id_Entidad, Estado, IVA);
ALTER TABLE ComprobantesINX DROP INDEX IF EXISTS Inx8;
ALTER TABLE ComprobantesINX DROP INDEX IF EXISTS Inx9;
-- The articles page sums lines of a period by variant base.
ALTER TABLE ComprobantesDetINX ADD INDEX IF NOT EXISTS Inx5 (Id_ArtBase, Fecha);
-- Every chart and grid of the articles page sums a period's lines: read from the index alone.
ALTER TABLE ComprobantesDetINX ADD INDEX IF NOT EXISTS Inx6
    (Fecha, Id_Entidad, TipoComp, Estado, Rubro, Hora, Precio, Cantidad, Id_Articulo, Id_ArtBase);
-- The drill-down below a set reads one category, or a set's few, of the period: from the index alone
-- too, without passing over the other categories' lines.
ALTER TABLE ComprobantesDetINX ADD INDEX IF NOT EXISTS Inx7
    (Rubro, Fecha, Id_Entidad, TipoComp, Estado, Hora, Precio, Cantidad, Id_Articulo, Id_ArtBase);
