-- Upgrade of the projects' table; it only adds, so it runs on a firm database in use as well as
-- right after its creation.

-- The project's model as free text, typed in the project editor.
ALTER TABLE `Proyectos`
    ADD COLUMN IF NOT EXISTS Modelo VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL
        AFTER Id_ProyMod;

-- A project is read by its document everywhere.
ALTER TABLE `Proyectos`
    ADD INDEX IF NOT EXISTS InxComp (Id_Comp);
