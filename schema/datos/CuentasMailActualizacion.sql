-- Upgrade of the mail accounts: the scrambled password takes two hexadecimal digits per character,
-- so a password of up to 100 characters needs 200. It only widens, so it runs on a firm database in
-- use as well as right after its creation.
ALTER TABLE `CuentasMail` MODIFY COLUMN `PassW` VARCHAR(200) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
