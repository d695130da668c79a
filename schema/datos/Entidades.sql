-- The own companies and their bank accounts shown to payers.
-- Entidades has no auto-increment key: the trigger forms Id_Entidad from the tax id, so code that
-- inserts a row reads its id back by the values it inserted, inside the same transaction.

DROP TABLE IF EXISTS `Entidades`;
CREATE TABLE `Entidades` (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    `Id_Entidad` BIGINT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `NroCUIT` VARCHAR(20) NOT NULL,
    `CodCondIVA` TINYINT UNSIGNED DEFAULT 2,
    `RazonSocial` VARCHAR(120),
    `NombreFantasia` VARCHAR(120),
    `Id_Pais` SMALLINT UNSIGNED DEFAULT 200,
    `Direccion` VARCHAR(60),
    `CodPostal` CHAR(10),
    `Localidad` VARCHAR(40),
    `CodigoProvincia` TINYINT UNSIGNED,
    `NroIva` VARCHAR(30),
    `NroIBrut` VARCHAR(30),
    `NroJubilacion` VARCHAR(30),
    `NroImpInt` VARCHAR(30),
    `EmiteFacturaM` BOOLEAN DEFAULT FALSE,
    `ImporteLimiteVentaSinIdentificar` DECIMAL(20,9) NOT NULL DEFAULT '31590',
    `FechaInicAct` DATE,
    `Web` VARCHAR(80),
    `Logo` BLOB(500000),
    `Skin` VARCHAR(100) DEFAULT 'DevExpressDarkStyle',
    `CBUMiPymes` VARCHAR(40),
    `MiPymesRG4540` VARCHAR(3) DEFAULT 'SCA',
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    KEY Inx1 (Id_Entidad)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `Entidades_DatosBancarios`;
CREATE TABLE `Entidades_DatosBancarios` (
    `Id_EntDtsBancarios` BIGINT NOT NULL AUTO_INCREMENT,
    `Id_Entidad` BIGINT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_BancoInterno` BIGINT,
    `NombreBanco` VARCHAR(40),
    `CUITBanco` VARCHAR(20),
    `SucursalBanco` VARCHAR(20),
    `DireccionBanco` VARCHAR(60),
    `CodPostalBanco` CHAR(10),
    `LocalidadBanco` VARCHAR(40),
    `LogoBancoLink` VARCHAR(500),
    `NroCuenta` VARCHAR(60),
    `CBU` VARCHAR(100),
    `Alias` VARCHAR(80),
    `Tag` VARCHAR(80),
    `NroSWIFT` VARCHAR(60),
    `QRImgLink` VARCHAR(500),
    `QRText` VARCHAR(200),
    `PorcRecargo` DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_EntDtsBancarios`),
    INDEX Inx2 (Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TRIGGER IF EXISTS `TrgBeforeInsertEntidades`;

DELIMITER //
-- The tax id's leading digits (up to the first sign that is not a digit) followed by three random
-- digits; built from digits only so that no cast can fail under a strict sql_mode.
CREATE TRIGGER `TrgBeforeInsertEntidades` BEFORE INSERT ON `Entidades` FOR EACH ROW
BEGIN
    IF NEW.Id_Entidad IS NULL OR NEW.Id_Entidad = 0 THEN
        SET NEW.Id_Entidad = CAST(CONCAT(LEFT(IFNULL(REGEXP_SUBSTR(NEW.NroCUIT, '^[0-9]+'), ''), 15),
                                         LPAD(FLOOR(RAND() * 1000), 3, '0')) AS UNSIGNED);
    END IF;
END //
DELIMITER ;
