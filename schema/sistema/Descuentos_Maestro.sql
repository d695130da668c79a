-- Discount letters.

DROP TABLE IF EXISTS `Descuentos_Maestro`;
CREATE TABLE `Descuentos_Maestro` (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    `Tipo` CHAR(1),
    `Nombre` VARCHAR(40),
    `Activo` BOOL,
    INDEX Inx1 (Tipo),
    INDEX Inx2 (Nombre)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT INTO `Descuentos_Maestro` (`Tipo`, `Nombre`, `Activo`) VALUES
    ('-', '-', TRUE),
    ('A', 'A', TRUE),
    ('B', 'B', TRUE),
    ('C', 'C', TRUE),
    ('D', 'D', TRUE),
    ('E', 'E', TRUE),
    ('F', 'F', TRUE),
    ('G', 'G', TRUE),
    ('H', 'H', TRUE),
    ('I', 'I', TRUE),
    ('J', 'J', TRUE),
    ('K', 'K', TRUE),
    ('L', 'L', TRUE),
    ('M', 'M', TRUE),
    ('N', 'N', TRUE),
    ('O', 'O', TRUE),
    ('P', 'P', TRUE),
    ('Q', 'Q', TRUE),
    ('R', 'R', TRUE),
    ('S', 'S', TRUE),
    ('T', 'T', TRUE),
    ('U', 'U', TRUE),
    ('V', 'V', TRUE),
    ('W', 'W', TRUE),
    ('X', 'X', TRUE),
    ('Y', 'Y', TRUE),
    ('Z', 'Z', TRUE);
