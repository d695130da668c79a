-- One row per month from 1900-01 to 2100-12, generated rather than written out.
DROP TABLE IF EXISTS zttables.Periodos;
CREATE TABLE zttables.Periodos (
  `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  `Ano` VARCHAR(4) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Mes` VARCHAR(2) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Mes_Nombre` CHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
  `Mes_Abrev` VARCHAR(3) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
INSERT INTO zttables.Periodos (Ano, Mes, Mes_Nombre, Mes_Abrev)
WITH RECURSIVE Anos (A) AS (SELECT 1900 UNION ALL SELECT A + 1 FROM Anos WHERE A < 2100),
  Meses (M) AS (SELECT 1 UNION ALL SELECT M + 1 FROM Meses WHERE M < 12)
SELECT CAST(A AS CHAR), LPAD(M, 2, '0'), ELT(M, 'Enero','Febrero','Marzo','Abril','Mayo','Junio','Julio','Agosto','Septiembre','Octubre','Noviembre','Diciembre'),
  ELT(M, 'Ene','Feb','Mar','Abr','May','Jun','Jul','Ago','Sep','Oct','Nov','Dic')
FROM Anos, Meses
ORDER BY A, M;
ALTER TABLE zttables.Periodos ADD COLUMN `Dia1Per` DATE DEFAULT NULL;
UPDATE zttables.Periodos SET Dia1Per = MAKEDATE(CAST(Ano AS UNSIGNED), 1) + INTERVAL (CAST(Mes AS UNSIGNED) - 1) MONTH;
