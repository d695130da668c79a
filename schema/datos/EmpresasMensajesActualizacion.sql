-- Upgrade of the company messages: both tables are keyed by Id_Empresa_Mensaje, the name their
-- statements use. It only renames, so it runs on a firm database in use as well as right after
-- its creation (where there is nothing left to rename).
ALTER TABLE `Empresas_Mensajes` CHANGE COLUMN IF EXISTS `Id_EmpMensaje` `Id_Empresa_Mensaje` BIGINT NOT NULL AUTO_INCREMENT;
ALTER TABLE `Empresas_MensajesAudio` CHANGE COLUMN IF EXISTS `Id_EmpMensajeAudio` `Id_Empresa_Mensaje` BIGINT NOT NULL AUTO_INCREMENT;
