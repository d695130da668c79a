-- Application users, their grants and logs.

DROP TABLE IF EXISTS `Usuarios`;
CREATE TABLE `Usuarios` (
    `Id_Usuario` INT NOT NULL AUTO_INCREMENT,
    `FechaAlta` DATETIME,
    `Usuario` VARCHAR(60),
    `Nombre` VARCHAR(60),
    `PassW` VARCHAR(60),
    `CodigoSupervisor` VARCHAR(60),
    `CodigoSupervisorBusqueda` VARCHAR(44),
    `Id_Perfil` TINYINT,
    `Id_EmpVendedor` BIGINT,
    `FiltraSisXVendedor` BOOLEAN DEFAULT FALSE,
    `FiltraSisXEntActiva` BOOLEAN DEFAULT TRUE,
    `FiltraSisXSucActiva` BOOLEAN DEFAULT TRUE,
    `UsaCaja` BOOLEAN DEFAULT TRUE,
    `EsSoloDisplayArticulos` BOOLEAN DEFAULT FALSE,
    `FotoPerfilFileNameServer` VARCHAR(200),
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_Usuario`),
    INDEX Inx2 (Usuario, Estado),
    INDEX Inx3 (CodigoSupervisorBusqueda)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `UsuariosEntidades`;
CREATE TABLE `UsuariosEntidades` (
    `Id_UsrEnt` INT NOT NULL AUTO_INCREMENT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_Usuario` INT,
    `Id_Entidad` BIGINT,
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_UsrEnt`),
    KEY Inx2 (Id_Usuario, Id_Entidad, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `UsuariosSucursales`;
CREATE TABLE `UsuariosSucursales` (
    `Id_UsrSuc` INT NOT NULL AUTO_INCREMENT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_Usuario` INT,
    `Id_Sucursal` SMALLINT,
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_UsrSuc`),
    KEY Inx2 (Id_Usuario, Id_Sucursal, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `UsuariosPuntosDeVentasDenegados`;
CREATE TABLE `UsuariosPuntosDeVentasDenegados` (
    `Id_UsrPtoVtaDen` INT NOT NULL AUTO_INCREMENT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_Usuario` INT,
    `Id_PtoVta` BIGINT,
    `LastUpdate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_UsrPtoVtaDen`),
    KEY Inx2 (Id_Usuario, Id_PtoVta, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `UsuariosSheduler`;
CREATE TABLE `UsuariosSheduler` (
    `Id_UsrShe` INT NOT NULL AUTO_INCREMENT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_Usuario` INT,
    `Usuario` VARCHAR(60),
    `Host` VARCHAR(120),
    `UsaHorario` BOOLEAN DEFAULT FALSE,
    `Lunes` BOOLEAN DEFAULT TRUE,
    `Martes` BOOLEAN DEFAULT TRUE,
    `Miercoles` BOOLEAN DEFAULT TRUE,
    `Jueves` BOOLEAN DEFAULT TRUE,
    `Viernes` BOOLEAN DEFAULT TRUE,
    `Sabado` BOOLEAN DEFAULT TRUE,
    `Domingo` BOOLEAN DEFAULT TRUE,
    `HorarioDesde` TIME DEFAULT '09:00:00',
    `HorarioHasta` TIME DEFAULT '18:00:00',
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_UsrShe`),
    KEY Inx2 (Id_Usuario, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `UsuariosPermisos`;
CREATE TABLE `UsuariosPermisos` (
    `Id_UsuarioPermiso` INT NOT NULL AUTO_INCREMENT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_Usuario` INT,
    `Usuario` VARCHAR(60),
    `Id_Permiso` INT,
    `Valor` VARCHAR(120),
    `Estado` TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (`Id_UsuarioPermiso`),
    KEY Inx2 (Usuario),
    KEY Inx3 (Id_Permiso),
    KEY Inx4 (Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `UsuariosALists`;
CREATE TABLE `UsuariosALists` (
    `Id_UsuarioALists` INT NOT NULL AUTO_INCREMENT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_Usuario` INT NOT NULL,
    `Usuario` VARCHAR(60),
    `Id_AList` INT,
    `ActionListName` VARCHAR(100),
    `Activo` BOOLEAN DEFAULT TRUE,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_UsuarioALists`),
    KEY Inx2 (Usuario),
    KEY Inx3 (Id_AList),
    KEY Inx4 (Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `UsuariosAListsEspeciales`;
CREATE TABLE `UsuariosAListsEspeciales` (
    `Id_UsuarioAListsEspeciales` INT NOT NULL AUTO_INCREMENT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_Usuario` INT NOT NULL,
    `Usuario` VARCHAR(60),
    `Id_AListEsp` INT,
    `ActionListEspName` VARCHAR(100),
    `Activo` BOOLEAN DEFAULT TRUE,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_UsuarioAListsEspeciales`),
    KEY Inx2 (Id_Usuario),
    KEY Inx3 (Id_AListEsp),
    KEY Inx4 (Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `UsuariosAListsSupervisadas`;
CREATE TABLE `UsuariosAListsSupervisadas` (
    `Id_UsuarioAListsSupervisadas` INT NOT NULL AUTO_INCREMENT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_Usuario` INT NOT NULL,
    `Id_AList` INT,
    `ActionListName` VARCHAR(100),
    `Activo` BOOLEAN DEFAULT TRUE,
    `Estado` TINYINT DEFAULT 20,
    PRIMARY KEY (`Id_UsuarioAListsSupervisadas`),
    KEY Inx2 (Id_Usuario, ActionListName, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

DROP TABLE IF EXISTS `UsuariosLog`;
CREATE TABLE `UsuariosLog` (
    `Id_UsuarioLog` INT NOT NULL AUTO_INCREMENT,
    `FechaAlta` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    `Id_Usuario` INT,
    `Accion` VARCHAR(80),
    `Tabla` VARCHAR(30),
    `Id_KeyTabla` BIGINT,
    `EstadoTabla` TINYINT,
    PRIMARY KEY (`Id_UsuarioLog`),
    KEY Inx2 (Id_Usuario, Accion, EstadoTabla)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
