-- One row per own company and own-code table of the VAT book: the seeding of the defaults takes it
-- FOR UPDATE and writes it, so two workstations never insert the defaults twice, on one server and
-- across the nodes of a cluster.
CREATE TABLE IF NOT EXISTS LibroIvaBloqueos (
    Id_Entidad BIGINT NOT NULL,
    Tabla VARCHAR(40) NOT NULL,
    Usos BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Id_Entidad, Tabla)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
