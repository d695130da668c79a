-- Upgrade of the mail accounts. The scrambled password takes two hexadecimal digits per character,
-- so a password of up to 100 characters needs 200; ports run to 65535, past what a signed SMALLINT
-- holds. It only widens, so it runs on a firm database in use as well as right after its creation.
ALTER TABLE `CuentasMail` MODIFY COLUMN `PassW` VARCHAR(200) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
ALTER TABLE `CuentasMail` MODIFY COLUMN `POP3Port` SMALLINT UNSIGNED DEFAULT 110;
ALTER TABLE `CuentasMail` MODIFY COLUMN `SMTPPort` SMALLINT UNSIGNED DEFAULT 25;
