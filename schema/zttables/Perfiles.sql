-- User profiles; a lower number grants more.
DROP TABLE IF EXISTS zttables.Perfiles;
CREATE TABLE zttables.Perfiles (
  `Id_Perfil` TINYINT NOT NULL,
  `Descripcion` VARCHAR(100) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Comentario` TINYBLOB DEFAULT NULL,
  `Estado` TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (`Id_Perfil`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.Perfiles (Id_Perfil, Descripcion, Comentario, Estado) VALUES
  (1, 'Administrador', 'Acceso Completo, Gentión de usuarios', 20),
  (20, 'Operador Clase A', NULL, 20),
  (30, 'Operador Clase B', NULL, 20),
  (40, 'Operador Clase C', NULL, 20),
  (50, 'Vendedor', NULL, 20),
  (60, 'Cobrador', NULL, 20),
  (70, 'Invitado', NULL, 20);
