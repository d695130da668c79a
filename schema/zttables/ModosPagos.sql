-- Means of payment; the key is the cash-movement type of each.
DROP TABLE IF EXISTS zttables.ModosPagos;
CREATE TABLE zttables.ModosPagos (
  `TipoMovCaja` TINYINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `Nombre` VARCHAR(30) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Abrev` CHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Activo` BOOLEAN NOT NULL DEFAULT TRUE,
  PRIMARY KEY (`TipoMovCaja`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.ModosPagos (Nombre, Abrev) VALUES
  ('Efectivo', 'Eftvo'),
  ('Cheque', 'Chq'),
  ('Cheque Terceros', 'ChqTrc'),
  ('Tarjeta de Credito', 'TrjCrd'),
  ('Transferencia', 'TrfBco'),
  ('Nota Crédito', 'NCred'),
  ('Saldo Cta.Cte.', 'SldoCCe'),
  ('Retención IVA', 'RetIVA'),
  ('Retención Ganancias', 'RetGan'),
  ('Retención Ing.Brut.', 'RetIB'),
  ('Retención SUSS', 'RetPatr'),
  ('Otra Retención', 'OtraRet'),
  ('Tarjeta de Debito', 'TrjDbt');
