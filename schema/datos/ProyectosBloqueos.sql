-- One row per customer that has had a project: creating a project, generating a pack of
-- instalments and removing one take the customer's row FOR UPDATE and write it, so the "one live
-- project per customer" rule and the customer's instalment numbering hold on one server and
-- across the nodes of a cluster.
CREATE TABLE IF NOT EXISTS ProyectosBloqueos (
    Id_Empresa BIGINT NOT NULL,
    Usos BIGINT NOT NULL DEFAULT 0,
    PRIMARY KEY (Id_Empresa)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
