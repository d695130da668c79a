-- Fixed cash-book headings; Nombre_Pas is the program's internal name of each.
DROP TABLE IF EXISTS zttables.CajaRubros;
CREATE TABLE zttables.CajaRubros (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Tipo` VARCHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci NOT NULL,
  `Nombre_Pas` VARCHAR(30) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Nombre` CHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Activo` BOOLEAN NOT NULL DEFAULT TRUE,
  KEY `Tipo` (`Tipo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.CajaRubros (Tipo, Nombre_Pas, Nombre) VALUES
  ('A', 'RubroAporteA', 'Aporte'),
  ('B', 'RubroCambios', 'Cambio'),
  ('C', 'RubroFacturaCC', 'CtaCte'),
  ('U', 'RubroCobrosDelegados', 'Delegado'),
  ('E', 'RubroPagos', 'Pago'),
  ('F', 'RubroFactura', 'Factura'),
  ('J', 'RubroCobros', 'Cobro'),
  ('K', 'RubroRetiroD', 'Retiro'),
  ('R', 'RubroRetiroA', 'Retiro'),
  ('S', 'RubroAporteD', 'Aporte'),
  ('V', 'RubroRetencionIVA', 'Retención'),
  ('I', 'RubroRetencionIB', 'Retención'),
  ('G', 'RubroRetencionGanancia', 'Retención'),
  ('H', 'RubroRetiroCheque', 'Retiro'),
  ('T', 'RubroTransferencia', 'Transfer'),
  ('P', 'RubroRetencionPatronal', 'Retención'),
  ('Q', 'RubroTransferenciaBancaria', 'Trf-Bco'),
  ('Z', 'RubroOtraRetencion', 'Retención');
