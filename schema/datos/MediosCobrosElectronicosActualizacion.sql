-- Upgrade of the collection media: the FTP password is kept encrypted (a longer text), an account
-- may be set to plain FTP on purpose, and the contact lines of the direct-debit summary belong to
-- the medium. It only adds and widens, so it runs on a firm database in use as well.
ALTER TABLE `MediosCobrosElectronicos` MODIFY COLUMN `FTPPsw` VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
ALTER TABLE `MediosCobrosElectronicos` ADD COLUMN IF NOT EXISTS `FTPSinTLS` TINYINT(1) NOT NULL DEFAULT 0;
ALTER TABLE `MediosCobrosElectronicos` ADD COLUMN IF NOT EXISTS `ContactoNombre` VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
ALTER TABLE `MediosCobrosElectronicos` ADD COLUMN IF NOT EXISTS `ContactoHorario` VARCHAR(60) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
ALTER TABLE `MediosCobrosElectronicos` ADD COLUMN IF NOT EXISTS `ContactoTelefono` VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
ALTER TABLE `MediosCobrosElectronicos` ADD COLUMN IF NOT EXISTS `ContactoMail` VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
-- Ports run up to 65535: a signed SMALLINT refuses every port above 32767.
ALTER TABLE `MediosCobrosElectronicos` MODIFY COLUMN `FTPPort` SMALLINT UNSIGNED DEFAULT 21;
