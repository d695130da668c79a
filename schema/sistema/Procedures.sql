-- Stored procedures of a firm database: numbering of points of sale, VAT rates of an own
-- company, the article categories and the upkeep of data imported from the
-- older text system. Runs before the system tables that call these procedures in their own
-- scripts (Articulos_Rubros).

-- Numbering

-- The caller keeps other workstations out (table lock or SELECT ... FOR UPDATE on the row);
-- the single UPDATE keeps the read and the write of the number together all the same.
DROP PROCEDURE IF EXISTS IncProxNroComprobante;
DELIMITER //
CREATE PROCEDURE IncProxNroComprobante(IN IdPtoVta INT, IN TipoComp SMALLINT)
    MODIFIES SQL DATA
BEGIN
    UPDATE NumeradoresComprobantes AS NC
    SET NC.ProximoNro = NC.ProximoNro + 1
    WHERE NC.Id_PtoVta = IdPtoVta AND NC.Tipo = TipoComp;
END//
DELIMITER ;

DROP PROCEDURE IF EXISTS InicNumeradoresComprobantes;
DELIMITER //
CREATE PROCEDURE InicNumeradoresComprobantes(IN IdPtoVta INT)
    MODIFIES SQL DATA
BEGIN
    DELETE FROM NumeradoresComprobantes WHERE Id_PtoVta = IdPtoVta;
    INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, Nombre, NombreAbreviado, Activo, Grupo, ProximoNro)
    SELECT IdPtoVta, TC.Tipo, LEFT(TC.Nombre, 30), LEFT(TC.NombreAbreviado, 10), TC.Activo, TC.Grupo, 1
    FROM TiposComprobantes AS TC
    ORDER BY TC.Tipo;
END//
DELIMITER ;

-- VAT rates of an own company (there is no rate 7).
DROP PROCEDURE IF EXISTS InicTasasIVA;
DELIMITER //
CREATE PROCEDURE InicTasasIVA(IN IdEnt BIGINT)
    MODIFIES SQL DATA
BEGIN
    DELETE FROM TasasIVA WHERE Id_Entidad = IdEnt;
    INSERT INTO TasasIVA (Id_TasaIVA, Id_Entidad, Descripcion, PorcIVA, Activo) VALUES
        (1, IdEnt, 'No Gravado', 0, TRUE),
        (2, IdEnt, 'Exento', 0, TRUE),
        (3, IdEnt, 'IVA 0%', 0, TRUE),
        (4, IdEnt, 'IVA 10.5%', 10.5, TRUE),
        (5, IdEnt, 'IVA 21%', 21, TRUE),
        (6, IdEnt, 'IVA 27%', 27, TRUE),
        (8, IdEnt, 'IVA 5%', 5, TRUE),
        (9, IdEnt, 'IVA 2.5% Ley 32978', 2.5, TRUE);
END//
DELIMITER ;

-- Article categories

DROP PROCEDURE IF EXISTS Crea_Tabla_Rubros;
DELIMITER //
CREATE PROCEDURE Crea_Tabla_Rubros()
    MODIFIES SQL DATA
BEGIN
    DROP TABLE IF EXISTS Articulos_Rubros;
    CREATE TABLE Articulos_Rubros (
        `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
        CodRubro SMALLINT,
        Nombre VARCHAR(30) CHARACTER SET latin1 COLLATE latin1_spanish_ci,
        Activo TINYINT(1),
        KEY Inx1 (CodRubro),
        KEY Inx2 (Nombre)
    ) ENGINE=InnoDB DEFAULT CHARSET=latin1;
END//
DELIMITER ;

-- The categories are always the 2048 codes 0 to 2047; users only name and switch them.
DROP PROCEDURE IF EXISTS Rellena_Tabla_Rubros;
DELIMITER //
CREATE PROCEDURE Rellena_Tabla_Rubros()
    MODIFIES SQL DATA
BEGIN
    INSERT INTO Articulos_Rubros (CodRubro, Nombre, Activo)
    WITH RECURSIVE Codigos (N) AS (
        SELECT 0
        UNION ALL
        SELECT N + 1 FROM Codigos WHERE N < 2047
    )
    SELECT N, '', TRUE FROM Codigos;
END//
DELIMITER ;

-- Data imported from the older text system

DROP PROCEDURE IF EXISTS Crea_Tabla_Datos_Estado;
DELIMITER //
CREATE PROCEDURE Crea_Tabla_Datos_Estado()
    MODIFIES SQL DATA
BEGIN
    DROP TABLE IF EXISTS ESTADO;
    CREATE TABLE ESTADO (
        NroCUIT VARCHAR(20),
        NroPtoVta VARCHAR(4),
        Nombre VARCHAR(60),
        CodCondIVA TINYINT UNSIGNED,
        Direccion1 VARCHAR(60),
        Direccion2 VARCHAR(60),
        Titulo1 VARCHAR(60),
        Titulo2 VARCHAR(60),
        Titulo3 VARCHAR(60),
        PorcIVA1 DECIMAL(20,9),
        PorcIVA2 DECIMAL(20,9),
        PorcIVA3 DECIMAL(20,9),
        HojaLibroIVAVentas INT,
        HojaLibroIVACompras INT,
        LimiteCtaCte DECIMAL(20,9),
        LimiteConsumidorFinal DECIMAL(20,9),
        DecimalesPrecios TINYINT,
        DecimalesUnidades TINYINT,
        FormatoBalanza VARCHAR(20),
        Version VARCHAR(20),
        Opciones VARCHAR(120),
        KEY Inx1 (NroCUIT)
    ) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
END//
DELIMITER ;

DROP PROCEDURE IF EXISTS Crea_Tabla_Datos_All;
DELIMITER //
CREATE PROCEDURE Crea_Tabla_Datos_All()
    MODIFIES SQL DATA
BEGIN
    CALL Crea_Tabla_Datos_Estado();
END//
DELIMITER ;

DROP PROCEDURE IF EXISTS SetCodEmisorVtas_y_Fac_con_EmptyStr;
DELIMITER //
CREATE PROCEDURE SetCodEmisorVtas_y_Fac_con_EmptyStr()
    MODIFIES SQL DATA
BEGIN
    UPDATE Facturas SET CodigoEmisor = '' WHERE CodigoEmisor IS NULL;
    UPDATE Ventas SET CodigoEmisor = '' WHERE CodigoEmisor IS NULL;
END//
DELIMITER ;

DROP PROCEDURE IF EXISTS SetCodEmisorVtas_y_Fac_con_null;
DELIMITER //
CREATE PROCEDURE SetCodEmisorVtas_y_Fac_con_null()
    MODIFIES SQL DATA
BEGIN
    UPDATE Facturas SET CodigoEmisor = NULL WHERE CodigoEmisor = '';
    UPDATE Ventas SET CodigoEmisor = NULL WHERE CodigoEmisor = '';
END//
DELIMITER ;

-- Own cheques (drawn on a bank, a company of class "B") imported without an exit date left
-- the firm the day they were received.
DROP PROCEDURE IF EXISTS Completa_Tabla_ChequesPpios_FechaEgreso;
DELIMITER //
CREATE PROCEDURE Completa_Tabla_ChequesPpios_FechaEgreso()
    MODIFIES SQL DATA
BEGIN
    UPDATE Cheques AS CH
    SET CH.FechaEgreso = CH.FechaRecibido, CH.CodigoRecibidoDe = CH.CodigoBanco, CH.Clase = 1
    WHERE CH.FechaEgreso IS NULL
      AND EXISTS (SELECT 1 FROM Empresas AS E
                  WHERE E.Clase = 'B' AND (E.Codigo = CH.CodigoBanco OR E.Codigo = CH.CodigoRecibidoDe));
END//
DELIMITER ;
