-- Upgrade of the editor's draft tables and of the snapshot lines; it only adds and alters, so it
-- runs on a firm database in use as well as right after its creation.

-- Every statement on draft rows is restricted by the draft id; the purge looks for stale stamps;
-- reserved stock is summed by article over the drafts.
ALTER TABLE `TMP_ComprobanteDetalle` ADD INDEX IF NOT EXISTS Inx2 (Id_TmpComp);
ALTER TABLE `TMP_ComprobanteDetalle` ADD INDEX IF NOT EXISTS Inx3 (Id_Articulo);
ALTER TABLE `TMP_CompDetalleLotes` ADD INDEX IF NOT EXISTS Inx2 (Id_TmpComp);
ALTER TABLE `TMP_CompDetalleLotesSeries` ADD INDEX IF NOT EXISTS Inx2 (Id_TmpComp);
ALTER TABLE `TMP_CompDetalleVehiculos` ADD INDEX IF NOT EXISTS Inx2 (Id_TmpComp);
ALTER TABLE `TMP_TasasIVA` ADD INDEX IF NOT EXISTS Inx2 (Id_TmpComp);
ALTER TABLE `TMP_CompOtrosTributos` ADD INDEX IF NOT EXISTS Inx2 (Id_TmpComp);
ALTER TABLE `TMP_CompExpImp` ADD INDEX IF NOT EXISTS Inx2 (Id_TmpComp);
ALTER TABLE `TMP_CompCobroMixto` ADD INDEX IF NOT EXISTS Inx2 (Id_CompTmp);
ALTER TABLE `TMP_Comprobante` ADD INDEX IF NOT EXISTS Inx2 (ChkValidate);

-- A document holds up to 512 lines: line numbers outgrow a TINYINT at the 128th.
ALTER TABLE `TMP_ComprobanteDetalle` MODIFY COLUMN `NroRenglon` SMALLINT;
ALTER TABLE `CompDetallesCalc` MODIFY COLUMN `NroRenglon` SMALLINT;
