-- Files attached to records (pictures, scans, certificates). A record keeps the server file name;
-- the bytes live here under that name, so no file ever touches the database server's disk.

DROP TABLE IF EXISTS `ArchivosServidor`;
CREATE TABLE `ArchivosServidor` (
    `FileNameServer` VARCHAR(200) NOT NULL,
    `FileBin` LONGBLOB NOT NULL,
    `FileSize` BIGINT NOT NULL DEFAULT 0,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (`FileNameServer`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_general_ci;
