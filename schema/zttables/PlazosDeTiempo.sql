DROP TABLE IF EXISTS zttables.PlazosDeTiempo;
CREATE TABLE zttables.PlazosDeTiempo (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Id_Plazo` TINYINT UNSIGNED NOT NULL,
  `Descripcion` VARCHAR(40) CHARACTER SET utf8mb3 COLLATE utf8mb3_general_ci DEFAULT NULL,
  `Estado` TINYINT UNSIGNED NOT NULL DEFAULT 20,
  KEY `Id_Plazo` (`Id_Plazo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_general_ci;
INSERT INTO zttables.PlazosDeTiempo (Id_Plazo, Descripcion) VALUES
  (0, 'Sin plazo de tiempo determinado'),
  (1, 'Año en curso'),
  (2, 'Mes en curso'),
  (3, 'Semana en curso'),
  (4, 'Dia en curso'),
  (5, 'Último Año'),
  (6, 'Último Mes'),
  (7, 'Últimos 7 días'),
  (8, 'Últimas 24Hs.'),
  (9, 'Fecha Determinada');
