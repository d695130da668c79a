-- Parameter tables of the tax agency's electronic-invoicing service and its withholding regimes.
-- Rows are the agency's published tables; only the codes fixed by this program are seeded here,
-- the rest are loaded from the agency's files at installation.
DROP TABLE IF EXISTS zttables.afip_conceptosincluidos;
CREATE TABLE zttables.afip_conceptosincluidos (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` TINYINT UNSIGNED NOT NULL,
  `Descripcion` VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.afip_conceptosincluidos (Codigo, Descripcion) VALUES
  (1, 'Productos'),
  (2, 'Servicios'),
  (3, 'Productos y Servicios');

DROP TABLE IF EXISTS zttables.afip_cuitpais;
CREATE TABLE zttables.afip_cuitpais (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `CUITPais` VARCHAR(20) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `DescripCUITPais` VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `CodTipoSujeto` TINYINT UNSIGNED DEFAULT NULL,
  KEY `CUITPais` (`CUITPais`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS zttables.afip_documentoidcomprador;
CREATE TABLE zttables.afip_documentoidcomprador (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` SMALLINT NOT NULL,
  `Descripcion` VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.afip_documentoidcomprador (Codigo, Descripcion)
  SELECT Codigo, Descripcion FROM zttables.TipoDocumentos;

DROP TABLE IF EXISTS zttables.afip_idiomas;
CREATE TABLE zttables.afip_idiomas (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` TINYINT UNSIGNED NOT NULL,
  `Descripcion` VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.afip_idiomas (Codigo, Descripcion) VALUES
  (1, 'Español'),
  (2, 'Inglés'),
  (3, 'Portugués');

DROP TABLE IF EXISTS zttables.afip_incoterms;
CREATE TABLE zttables.afip_incoterms (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` VARCHAR(3) CHARACTER SET latin1 COLLATE latin1_spanish_ci NOT NULL,
  `Descripcion` VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS zttables.afip_monedas;
CREATE TABLE zttables.afip_monedas (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` VARCHAR(3) CHARACTER SET latin1 COLLATE latin1_spanish_ci NOT NULL,
  `Moneda` VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.afip_monedas (Codigo, Moneda) VALUES
  ('PES', 'Pesos Argentinos'),
  ('DOL', 'Dólar Estadounidense');

DROP TABLE IF EXISTS zttables.afip_operacioncondicioniva;
CREATE TABLE zttables.afip_operacioncondicioniva (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` TINYINT UNSIGNED NOT NULL,
  `Descripcion` VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.afip_operacioncondicioniva (Codigo, Descripcion) VALUES
  (1, 'No Gravado'),
  (2, 'Exento'),
  (3, '0%'),
  (4, '10.5%'),
  (5, '21%'),
  (6, '27%');

DROP TABLE IF EXISTS zttables.afip_otrostributos;
CREATE TABLE zttables.afip_otrostributos (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` TINYINT UNSIGNED NOT NULL,
  `Descripcion` VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.afip_otrostributos (Codigo, Descripcion) VALUES
  (1, 'Impuestos nacionales'),
  (2, 'Impuestos provinciales'),
  (3, 'Impuestos municipales'),
  (4, 'Impuestos Internos'),
  (99, 'Otro');

DROP TABLE IF EXISTS zttables.afip_paises;
CREATE TABLE zttables.afip_paises (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` SMALLINT NOT NULL,
  `Denominacion` VARCHAR(100) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Pais` VARCHAR(100) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS zttables.afip_provincias;
CREATE TABLE zttables.afip_provincias (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` TINYINT UNSIGNED NOT NULL,
  `Descripcion` VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.afip_provincias (Codigo, Descripcion) VALUES
  (0, 'Ciudad Autónoma de Buenos Aires'),
  (1, 'Buenos Aires'),
  (2, 'Catamarca'),
  (3, 'Córdoba'),
  (4, 'Corrientes'),
  (5, 'Entre Ríos'),
  (6, 'Jujuy'),
  (7, 'Mendoza'),
  (8, 'La Rioja'),
  (9, 'Salta'),
  (10, 'San Juan'),
  (11, 'San Luis'),
  (12, 'Santa Fe'),
  (13, 'Santiago del Estero'),
  (14, 'Tucumán'),
  (16, 'Chaco'),
  (17, 'Chubut'),
  (18, 'Formosa'),
  (19, 'Misiones'),
  (20, 'Neuquén'),
  (21, 'La Pampa'),
  (22, 'Río Negro'),
  (23, 'Santa Cruz'),
  (24, 'Tierra del Fuego');

DROP TABLE IF EXISTS zttables.afip_tipodecomprobantes;
CREATE TABLE zttables.afip_tipodecomprobantes (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` SMALLINT NOT NULL,
  `Descripcion` VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS zttables.afip_tiposderesponsables;
CREATE TABLE zttables.afip_tiposderesponsables (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` TINYINT UNSIGNED NOT NULL,
  `Descripcion` VARCHAR(80) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.afip_tiposderesponsables (Codigo, Descripcion) VALUES
  (1, 'IVA Responsable Inscripto'),
  (2, 'IVA Responsable no Inscripto'),
  (3, 'IVA no Responsable'),
  (4, 'IVA Sujeto Exento'),
  (5, 'Consumidor Final'),
  (6, 'Responsable Monotributo'),
  (7, 'Sujeto no Categorizado'),
  (8, 'Proveedor del Exterior'),
  (9, 'Cliente del Exterior'),
  (10, 'IVA Liberado - Ley Nº 19.640'),
  (11, 'IVA Responsable Inscripto - Agente de Percepción'),
  (12, 'Pequeño Contribuyente Eventual'),
  (13, 'Monotributista Social'),
  (14, 'Pequeño Contribuyente Eventual Social');

DROP TABLE IF EXISTS zttables.afip_unidadesdemedida;
CREATE TABLE zttables.afip_unidadesdemedida (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` TINYINT UNSIGNED NOT NULL,
  `DescAbrev` VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Descripcion` VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS zttables.Afip_RetGanRG830;
CREATE TABLE zttables.Afip_RetGanRG830 (
  `Id_RetGanRG830` SMALLINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `RG` CHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Codigo` CHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Conceptos` VARCHAR(50) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Descripcion` MEDIUMTEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `PorcInscriptos` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `PorcNoInscriptos` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `ImporteMinimo` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Estado` TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (`Id_RetGanRG830`),
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS zttables.Afip_RetGanRG830_Escala;
CREATE TABLE zttables.Afip_RetGanRG830_Escala (
  `Id_RG830Escala` TINYINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `ImportesDesde` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `ImportesHasta` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Fijo` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Porc` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Excedente` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Estado` TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (`Id_RG830Escala`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
-- ImportesHasta 0 leaves the last step open.
INSERT INTO zttables.Afip_RetGanRG830_Escala (ImportesDesde, ImportesHasta, Fijo, Porc, Excedente) VALUES
  (0, 2000, 0, 10, 0),
  (2000, 4000, 200, 14, 2000),
  (4000, 8000, 480, 18, 4000),
  (8000, 14000, 1200, 22, 8000),
  (14000, 24000, 2520, 26, 14000),
  (24000, 40000, 5120, 28, 24000),
  (40000, 0, 9600, 30, 40000);

DROP TABLE IF EXISTS zttables.Afip_RetSussRef;
CREATE TABLE zttables.Afip_RetSussRef (
  `Id_RetSussRef` SMALLINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `RG` CHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Conceptos` VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `ImpMinMesCal` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `ImpMinAnoCal` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Porc` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Estado` TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (`Id_RetSussRef`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.Afip_RetSussRef (RG, Conceptos, ImpMinMesCal, ImpMinAnoCal, Porc) VALUES
  ('1784/04', 'Otros servicios', 0, 0, 1),
  ('1556/03', 'Limpieza de inmuebles', 0, 0, 6),
  ('2682/09', 'Obras de ingeniería', 0, 400, 1.2),
  ('2682/09', 'Obras de arquitectura', 0, 400, 2.5),
  ('1769/04', 'Investigación y seguridad', 8000, 0, 6);

DROP TABLE IF EXISTS zttables.Afip_MonotributoCat;
CREATE TABLE zttables.Afip_MonotributoCat (
  `Id_MonoCat` TINYINT UNSIGNED NOT NULL AUTO_INCREMENT,
  `Categoria` CHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `IBBHasta` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Actividad` VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `CantMínEmpleados` TINYINT UNSIGNED NOT NULL DEFAULT 0,
  `SuperficieM2` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `KwAnualHasta` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `AlquileresAnulHasta` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Servicios` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `VentaCosasMuebles` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `AportesSIPA` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `AportesObraSocial` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `TotalServicios` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `TotalVentaCosasMuebles` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Estado` TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (`Id_MonoCat`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS zttables.Afip_ActividadesCIIU;
CREATE TABLE zttables.Afip_ActividadesCIIU (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `CodigoActividad` INT NOT NULL,
  `Act_Ant` VARCHAR(9) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Descripcion` VARCHAR(170) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Info` MEDIUMTEXT CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `CodigoActividad` (`CodigoActividad`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS zttables.Afip_TributosMaria;
CREATE TABLE zttables.Afip_TributosMaria (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Codigo` VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Tipo` ENUM('IMP','EXP') DEFAULT NULL,
  `Descripcion` VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  KEY `Codigo` (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS zttables.Afip_TipoIBB;
CREATE TABLE zttables.Afip_TipoIBB (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `TipoIBB` TINYINT UNSIGNED NOT NULL,
  `Descripcion` VARCHAR(40) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Estado` TINYINT UNSIGNED NOT NULL DEFAULT 20,
  KEY `TipoIBB` (`TipoIBB`)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.Afip_TipoIBB (TipoIBB, Descripcion) VALUES
  (1, 'Local'),
  (2, 'Convenio Multilateral'),
  (4, 'No inscripto'),
  (5, 'Reg.Simplificado');
