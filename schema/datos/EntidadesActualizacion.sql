-- Upgrade of the own companies: the least total in pesos of a MiPyME credit document, which the
-- tax agency revises from time to time (100,000 pesos when the setting was introduced). It only
-- adds, so it runs on a firm database in use as well as right after its creation.
ALTER TABLE `Entidades` ADD COLUMN IF NOT EXISTS `ImporteMinimoMiPyME` DECIMAL(20,9) NOT NULL DEFAULT '100000';
