-- Credit and debit cards.

DROP TABLE IF EXISTS `Tarjetas`;
CREATE TABLE `Tarjetas` (
    `Id_Tarjeta` BIGINT NOT NULL AUTO_INCREMENT,
    `CodigoTarjeta` CHAR(10),
    `NombreTarjeta` VARCHAR(40),
    `Id_Clase` TINYINT UNSIGNED,
    `Id_BcoAcred` BIGINT,
    `Activo` BOOL DEFAULT TRUE,
    PRIMARY KEY (`Id_Tarjeta`),
    INDEX Inx2 (CodigoTarjeta),
    INDEX Inx3 (NombreTarjeta)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT INTO `Tarjetas` (`Id_Tarjeta`, `CodigoTarjeta`, `NombreTarjeta`, `Id_Clase`, `Activo`) VALUES
    (1, 'AMEX', 'American Express', 1, TRUE),
    (2, 'VISA', 'VISA', 1, TRUE),
    (3, 'MASTER', 'Master Card', 1, TRUE),
    (4, 'NARANJA', 'Tarjeta Naranja', 1, TRUE),
    (5, 'DINERS', 'Diners Club', 1, FALSE),
    (6, 'CREDENCIAL', 'Credencial', 1, FALSE),
    (7, 'ARGENCARD', 'Argencard', 1, FALSE),
    (8, 'SHOPPING', 'Tarjeta Shopping', 1, FALSE),
    (9, 'CMR', 'CMR Falabella', 1, FALSE),
    (10, 'GE', 'G & E Serv.Financieros', 1, FALSE),
    (11, 'ITALCRED', 'ItalCred', 1, FALSE),
    (12, 'CABAL', 'Cabal', 1, FALSE),
    (13, 'ELECTRON', 'VISA Electron', 2, FALSE),
    (14, 'MAESTRO', 'Maestro', 2, FALSE);
