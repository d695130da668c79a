-- SQL commands run by an administrator through the SQL tool.

DROP TABLE IF EXISTS `ComandoSQLLog`;
CREATE TABLE `ComandoSQLLog` (
    `Id_UsuarioLog` INT NOT NULL AUTO_INCREMENT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_Usuario` INT,
    `SQLScript` TEXT,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_UsuarioLog`),
    KEY Inx2 (Id_Usuario, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
