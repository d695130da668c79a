-- Upgrade of the financing conditions: the document kinds that earn interest, written as a range
-- text ("1,3,5-9"). It only adds, so it runs on a firm database in use as well as right after its
-- creation.
ALTER TABLE `DatosFinanciacion` ADD COLUMN IF NOT EXISTS `CompsINAplicaInteres` VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
