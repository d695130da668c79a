-- Provinces, numbered from 1.

DROP TABLE IF EXISTS `Sis_Provincias`;
CREATE TABLE `Sis_Provincias` (
    `CodProvincia` TINYINT NOT NULL AUTO_INCREMENT,
    `Provincia` VARCHAR(20) NOT NULL,
    PRIMARY KEY (`CodProvincia`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT INTO `Sis_Provincias` (`CodProvincia`, `Provincia`) VALUES
    (1, 'Capital Federal'),
    (2, 'Buenos Aires'),
    (3, 'Catamarca'),
    (4, 'Cordoba'),
    (5, 'Corrientes'),
    (6, 'Chaco'),
    (7, 'Chubut'),
    (8, 'Entre Rios'),
    (9, 'Formosa'),
    (10, 'Jujuy'),
    (11, 'La Pampa'),
    (12, 'La Rioja'),
    (13, 'Mendoza'),
    (14, 'Misiones'),
    (15, 'Neuquen'),
    (16, 'Rio Negro'),
    (17, 'Salta'),
    (18, 'San Juan'),
    (19, 'San Luis'),
    (20, 'Santa Cruz'),
    (21, 'Santa Fe'),
    (22, 'Santiago Del Estero'),
    (23, 'Tierra Del Fuego'),
    (24, 'Tucuman'),
    (25, 'Exterior');
