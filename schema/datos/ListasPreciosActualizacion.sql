-- Upgrade of the price lists. A list copies the category range of the article set it is given
-- (Articulos_Conjuntos.ConjuntoRubros, up to 255 characters); a range cut to fit would name other
-- categories, so the list's range is as wide as the set's. It only widens, so it runs on a firm
-- database in use as well as right after its creation.
ALTER TABLE `ListasPrecios` MODIFY COLUMN `Rubros` VARCHAR(255) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL;
