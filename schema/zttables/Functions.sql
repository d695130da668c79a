-- Generic stored functions shared by every firm database; always called as zttables.<name>.
-- Parameters are wider than the values usually passed, because under the strict session mode a
-- value that does not fit a parameter is an error, not a silent cut.

DROP FUNCTION IF EXISTS zttables.GetNroComprobanteLegalQel;
DELIMITER //
CREATE FUNCTION zttables.GetNroComprobanteLegalQel(NroPtoVta VARCHAR(40), NroComp VARCHAR(40))
  RETURNS VARCHAR(81) DETERMINISTIC
BEGIN
  -- Pads short parts only: a part already longer than its width is kept whole, never cut.
  IF NroPtoVta IS NULL THEN
    RETURN NroComp;
  END IF;
  RETURN CONCAT(IF(CHAR_LENGTH(NroPtoVta) >= 4, NroPtoVta, LPAD(NroPtoVta, 4, '0')), '-',
                IF(CHAR_LENGTH(NroComp) >= 8, NroComp, LPAD(NroComp, 8, '0')));
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetModeloComprobante;
DELIMITER //
CREATE FUNCTION zttables.GetModeloComprobante(TipoComp INT) RETURNS CHAR(1) DETERMINISTIC
BEGIN
  RETURN CASE
    WHEN TipoComp IN (12, 15, 18, 24, 26, 31, 34, 58, 62, 66, 70, 81, 109) THEN 'A'
    WHEN TipoComp IN (13, 16, 19, 27, 29, 32, 35, 59, 63, 67, 71) THEN 'B'
    WHEN TipoComp IN (14, 17, 20, 28, 30, 33, 36, 60, 64) THEN 'C'
    WHEN TipoComp BETWEEN 44 AND 50 THEN 'E'
    WHEN TipoComp IN (117, 118, 119, 123, 124, 125) THEN 'M'
    ELSE NULL
  END;
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.EsStrSoloNumero;
DELIMITER //
CREATE FUNCTION zttables.EsStrSoloNumero(Str VARCHAR(1000)) RETURNS BOOLEAN DETERMINISTIC
BEGIN
  RETURN UPPER(Str) REGEXP '[0-9]' AND NOT UPPER(Str) REGEXP '[A-ZÑ]';
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetPrecioNombre;
DELIMITER //
CREATE FUNCTION zttables.GetPrecioNombre(TPrecio INT) RETURNS VARCHAR(15) READS SQL DATA
BEGIN
  RETURN (SELECT Nombre FROM zttables.Precios WHERE Tipo = TPrecio LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetModoPagoNombre;
DELIMITER //
CREATE FUNCTION zttables.GetModoPagoNombre(IdMPago BIGINT) RETURNS VARCHAR(30) READS SQL DATA
BEGIN
  RETURN (SELECT Nombre FROM zttables.ModosPagos WHERE TipoMovCaja = IdMPago LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetModoPagoAbrev;
DELIMITER //
CREATE FUNCTION zttables.GetModoPagoAbrev(IdMPago BIGINT) RETURNS VARCHAR(10) READS SQL DATA
BEGIN
  RETURN (SELECT Abrev FROM zttables.ModosPagos WHERE TipoMovCaja = IdMPago LIMIT 1);
END //
DELIMITER ;

-- An account as CURRENT_USER() gives it, 'name@host', may be longer than a user name column.
DROP FUNCTION IF EXISTS zttables.GetNombreUsuario;
DELIMITER //
CREATE FUNCTION zttables.GetNombreUsuario(Usuario VARCHAR(400)) RETURNS VARCHAR(400) DETERMINISTIC
BEGIN
  RETURN SUBSTRING_INDEX(Usuario, '@', 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetNombreProvincia;
DELIMITER //
CREATE FUNCTION zttables.GetNombreProvincia(IdProv INT) RETURNS VARCHAR(50) READS SQL DATA
BEGIN
  RETURN (SELECT Provincia FROM zttables.Provincias WHERE Id_Provincia = IdProv LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetNombreLocalidad;
DELIMITER //
CREATE FUNCTION zttables.GetNombreLocalidad(IdLoc INT) RETURNS VARCHAR(50) READS SQL DATA
BEGIN
  RETURN (SELECT Localidad FROM zttables.Localidades WHERE Id_Localidad = IdLoc LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetNomCondIVA;
DELIMITER //
CREATE FUNCTION zttables.GetNomCondIVA(IdTipoCondIVA VARCHAR(10)) RETURNS VARCHAR(40) READS SQL DATA
BEGIN
  RETURN (SELECT Nombre FROM zttables.CondicionesIVA WHERE Tipo = IdTipoCondIVA LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetNomAbrevCondIVA;
DELIMITER //
CREATE FUNCTION zttables.GetNomAbrevCondIVA(IdTipoCondIVA VARCHAR(10)) RETURNS VARCHAR(40) READS SQL DATA
BEGIN
  RETURN (SELECT NomAbreviado FROM zttables.CondicionesIVA WHERE Tipo = IdTipoCondIVA LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetNomCondIVAQel;
DELIMITER //
CREATE FUNCTION zttables.GetNomCondIVAQel(IdTipoCondIVA VARCHAR(10)) RETURNS VARCHAR(40) READS SQL DATA
BEGIN
  RETURN (SELECT Nombre FROM zttables.CondicionesIVAQel WHERE CAST(Tipo AS CHAR) = TRIM(IdTipoCondIVA) LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetNomAbrevCondIVAQel;
DELIMITER //
CREATE FUNCTION zttables.GetNomAbrevCondIVAQel(IdTipoCondIVA VARCHAR(10)) RETURNS VARCHAR(40) READS SQL DATA
BEGIN
  RETURN (SELECT NOMBREABREVIADO FROM zttables.CondicionesIVAQel WHERE CAST(Tipo AS CHAR) = TRIM(IdTipoCondIVA) LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetClaseEmpresa;
DELIMITER //
CREATE FUNCTION zttables.GetClaseEmpresa(IdTipoClase CHAR(1)) RETURNS VARCHAR(15) READS SQL DATA
BEGIN
  RETURN (SELECT Nombre FROM zttables.Clases_Empresa WHERE Tipo = IdTipoClase LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetFechaStr;
DELIMITER //
CREATE FUNCTION zttables.GetFechaStr(Fecha DATE) RETURNS CHAR(10) DETERMINISTIC
BEGIN
  RETURN DATE_FORMAT(Fecha, '%d-%m-%Y');
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetFechaCortaStr;
DELIMITER //
CREATE FUNCTION zttables.GetFechaCortaStr(Fecha DATE) RETURNS VARCHAR(8) DETERMINISTIC
BEGIN
  RETURN DATE_FORMAT(Fecha, '%d-%m-%y');
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetFechaActualStr;
DELIMITER //
CREATE FUNCTION zttables.GetFechaActualStr() RETURNS CHAR(10) NOT DETERMINISTIC
BEGIN
  RETURN DATE_FORMAT(CURDATE(), '%d-%m-%Y');
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetFechaHoraActual;
DELIMITER //
CREATE FUNCTION zttables.GetFechaHoraActual() RETURNS DATETIME NOT DETERMINISTIC
BEGIN
  RETURN NOW();
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetNombreDia;
DELIMITER //
CREATE FUNCTION zttables.GetNombreDia(Dia DATE) RETURNS CHAR(12) DETERMINISTIC
BEGIN
  RETURN ELT(DAYOFWEEK(Dia), 'Domingo', 'Lunes', 'Martes', 'Miércoles', 'Jueves', 'Viernes', 'Sabado');
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetNombreDiaAbrv;
DELIMITER //
CREATE FUNCTION zttables.GetNombreDiaAbrv(Dia DATE) RETURNS CHAR(5) DETERMINISTIC
BEGIN
  RETURN ELT(DAYOFWEEK(Dia), 'Dom', 'Lun', 'Mar', 'Mié', 'Jue', 'Vie', 'Sab');
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetNombreMes;
DELIMITER //
CREATE FUNCTION zttables.GetNombreMes(Fecha DATE) RETURNS CHAR(10) DETERMINISTIC
BEGIN
  RETURN ELT(MONTH(Fecha), 'Enero', 'Febrero', 'Marzo', 'Abril', 'Mayo', 'Junio', 'Julio', 'Agosto',
             'Septiembre', 'Octubre', 'Noviembre', 'Diciembre');
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetNombreMesAbrev;
DELIMITER //
CREATE FUNCTION zttables.GetNombreMesAbrev(Fecha DATE) RETURNS CHAR(3) DETERMINISTIC
BEGIN
  RETURN ELT(MONTH(Fecha), 'Ene', 'Feb', 'Mar', 'Abr', 'May', 'Jun', 'Jul', 'Ago', 'Sep', 'Oct', 'Nov', 'Dic');
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.IfZeroNull;
DELIMITER //
CREATE FUNCTION zttables.IfZeroNull(Valor BIGINT) RETURNS BIGINT DETERMINISTIC
BEGIN
  RETURN NULLIF(Valor, 0);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.IfNullZero;
DELIMITER //
CREATE FUNCTION zttables.IfNullZero(Valor DOUBLE) RETURNS DOUBLE DETERMINISTIC
BEGIN
  RETURN IFNULL(Valor, 0);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetNombreModoPago;
DELIMITER //
CREATE FUNCTION zttables.GetNombreModoPago(TipoModoPago CHAR(1)) RETURNS CHAR(10) CHARSET utf8mb3 READS SQL DATA
BEGIN
  RETURN (SELECT Nombre FROM zttables.CajaModosPagos WHERE Tipo = TipoModoPago LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetNombreCajaRubro;
DELIMITER //
CREATE FUNCTION zttables.GetNombreCajaRubro(TipoCajaRubro CHAR(1)) RETURNS CHAR(10) CHARSET utf8mb3 READS SQL DATA
BEGIN
  RETURN (SELECT Nombre FROM zttables.CajaRubros WHERE Tipo = TipoCajaRubro LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.SacarPrefijoDB;
DELIMITER //
CREATE FUNCTION zttables.SacarPrefijoDB(S VARCHAR(400)) RETURNS VARCHAR(400) DETERMINISTIC
BEGIN
  RETURN SUBSTRING(zttables.GetNombreUsuario(S), 7);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetPrefijoDB;
DELIMITER //
CREATE FUNCTION zttables.GetPrefijoDB(S VARCHAR(400)) RETURNS VARCHAR(5) DETERMINISTIC
BEGIN
  RETURN LEFT(S, 5);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetPais;
DELIMITER //
CREATE FUNCTION zttables.GetPais(CodPais INT) RETURNS VARCHAR(100) READS SQL DATA
BEGIN
  RETURN (SELECT Pais FROM zttables.afip_paises WHERE Codigo = CodPais LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.PasarAPositivo;
DELIMITER //
CREATE FUNCTION zttables.PasarAPositivo(Valor DECIMAL(20,9)) RETURNS DECIMAL(20,9) DETERMINISTIC
BEGIN
  RETURN ABS(Valor);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.PasarANegativo;
DELIMITER //
CREATE FUNCTION zttables.PasarANegativo(Valor DECIMAL(20,9)) RETURNS DECIMAL(20,9) DETERMINISTIC
BEGIN
  RETURN IF(Valor > 0, -Valor, Valor);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetSoloNumerosStr;
DELIMITER //
CREATE FUNCTION zttables.GetSoloNumerosStr(in_string VARCHAR(1000)) RETURNS VARCHAR(1000) DETERMINISTIC
BEGIN
  RETURN REGEXP_REPLACE(in_string, '[^0-9]', '');
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetSoloNumeros;
DELIMITER //
CREATE FUNCTION zttables.GetSoloNumeros(in_string VARCHAR(1000)) RETURNS BIGINT DETERMINISTIC
BEGIN
  DECLARE Digitos VARCHAR(1000) DEFAULT REGEXP_REPLACE(IFNULL(in_string, ''), '[^0-9]', '');
  RETURN IF(Digitos = '', 0, CAST(Digitos AS SIGNED));
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.FormatCUIT;
DELIMITER //
CREATE FUNCTION zttables.FormatCUIT(CUIT VARCHAR(1000)) RETURNS VARCHAR(1002) DETERMINISTIC
BEGIN
  -- INSERT leaves the text as it is where the position lies beyond it, so short texts get no dash.
  RETURN INSERT(INSERT(zttables.GetSoloNumerosStr(CUIT), 11, 0, '-'), 3, 0, '-');
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.StrIf;
DELIMITER //
CREATE FUNCTION zttables.StrIf(B BOOLEAN, Texto1 VARCHAR(255), Texto2 VARCHAR(255)) RETURNS VARCHAR(255) DETERMINISTIC
BEGIN
  RETURN IF(B, Texto1, Texto2);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.RealIf;
DELIMITER //
CREATE FUNCTION zttables.RealIf(B BOOLEAN, Valor1 DECIMAL(20,9), Valor2 DECIMAL(20,9)) RETURNS DECIMAL(20,9) DETERMINISTIC
BEGIN
  RETURN IF(B, Valor1, Valor2);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetDescAbrevUnidadDeMedida;
DELIMITER //
CREATE FUNCTION zttables.GetDescAbrevUnidadDeMedida(Cod INT) RETURNS VARCHAR(50) READS SQL DATA
BEGIN
  RETURN (SELECT DescAbrev FROM zttables.afip_unidadesdemedida WHERE Codigo = Cod LIMIT 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetDescripcionUnidadDeMedida;
DELIMITER //
CREATE FUNCTION zttables.GetDescripcionUnidadDeMedida(Cod INT) RETURNS VARCHAR(50) READS SQL DATA
BEGIN
  RETURN (SELECT Descripcion FROM zttables.afip_unidadesdemedida WHERE Codigo = Cod LIMIT 1);
END //
DELIMITER ;

-- The document lines live in the firm database, which a routine of this schema cannot name; the
-- unqualified table resolves to the schema of the routine.
DROP FUNCTION IF EXISTS zttables.GetPesoComprobante;
DELIMITER //
CREATE FUNCTION zttables.GetPesoComprobante(IdComp BIGINT) RETURNS DECIMAL(20,9) READS SQL DATA
BEGIN
  RETURN (SELECT SUM(Peso) FROM Ventas WHERE Id_Comprobante = IdComp);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetFirstDayOfMonthFromDate;
DELIMITER //
CREATE FUNCTION zttables.GetFirstDayOfMonthFromDate(Dt DATE) RETURNS DATE DETERMINISTIC
BEGIN
  RETURN Dt - INTERVAL (DAYOFMONTH(Dt) - 1) DAY;
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetFirstDayOfYearFromDate;
DELIMITER //
CREATE FUNCTION zttables.GetFirstDayOfYearFromDate(Dt DATE) RETURNS DATE DETERMINISTIC
BEGIN
  RETURN MAKEDATE(YEAR(Dt), 1);
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.CharCount;
DELIMITER //
CREATE FUNCTION zttables.CharCount(in_string VARCHAR(1000), Chr VARCHAR(1)) RETURNS INT DETERMINISTIC
BEGIN
  RETURN CHAR_LENGTH(in_string) - CHAR_LENGTH(REPLACE(in_string, Chr, ''));
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.GetParam;
DELIMITER //
CREATE FUNCTION zttables.GetParam(Params VARCHAR(1000), Delmtr VARCHAR(1), NroParam INT) RETURNS VARCHAR(1000) DETERMINISTIC
BEGIN
  DECLARE Campos INT DEFAULT zttables.CharCount(Params, Delmtr) + 1;
  IF NroParam > Campos THEN
    RETURN '';
  ELSEIF NroParam = Campos THEN
    RETURN SUBSTRING_INDEX(Params, Delmtr, -1);
  ELSEIF NroParam BETWEEN 1 AND 4 THEN
    RETURN SUBSTRING_INDEX(SUBSTRING_INDEX(Params, Delmtr, NroParam), Delmtr, -1);
  END IF;
  RETURN '';
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.ValorFactor;
DELIMITER //
CREATE FUNCTION zttables.ValorFactor(Valor DECIMAL(20,9)) RETURNS DECIMAL(20,9) DETERMINISTIC
BEGIN
  RETURN Valor / 100;
END //
DELIMITER ;

DROP FUNCTION IF EXISTS zttables.Dividir0;
DELIMITER //
CREATE FUNCTION zttables.Dividir0(Valor1 DECIMAL(20,9), Valor2 DECIMAL(20,9)) RETURNS DECIMAL(20,9) DETERMINISTIC
BEGIN
  RETURN IF(Valor2 = 0, 0, Valor1 / Valor2);
END //
DELIMITER ;
