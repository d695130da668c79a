-- Names of the cash-book payment modes by letter, read by GetNombreModoPago.
DROP TABLE IF EXISTS zttables.CajaModosPagos;
CREATE TABLE zttables.CajaModosPagos (
  `Tipo` CHAR(1) CHARACTER SET utf8mb3 COLLATE utf8mb3_general_ci NOT NULL,
  `Nombre` CHAR(10) CHARACTER SET utf8mb3 COLLATE utf8mb3_general_ci DEFAULT NULL,
  PRIMARY KEY (`Tipo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_general_ci;
