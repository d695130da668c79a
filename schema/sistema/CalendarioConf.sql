-- Working days and hours of the events calendar.

DROP TABLE IF EXISTS `CalendarioConf`;
CREATE TABLE `CalendarioConf` (
    `Id_CalConf` TINYINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `Id_Sucursal` TINYINT UNSIGNED,
    `WDLunes` BOOLEAN DEFAULT TRUE,
    `WDMartes` BOOLEAN DEFAULT TRUE,
    `WDMiercoles` BOOLEAN DEFAULT TRUE,
    `WDJueves` BOOLEAN DEFAULT TRUE,
    `WDViernes` BOOLEAN DEFAULT TRUE,
    `WDSabado` BOOLEAN DEFAULT FALSE,
    `WDDomingo` BOOLEAN DEFAULT FALSE,
    `WComienza` TIME DEFAULT '09:00:00',
    `WTermina` TIME DEFAULT '18:00:00',
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_CalConf`),
    INDEX Inx2 (Id_Entidad, Id_Sucursal, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
