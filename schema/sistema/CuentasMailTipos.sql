-- Kinds of mail accounts with their default subject and text.

DROP TABLE IF EXISTS `CuentasMailTipos`;
CREATE TABLE `CuentasMailTipos` (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    `TipoCuenta` TINYINT UNSIGNED,
    `Descripcion` VARCHAR(60),
    `Asunto` VARCHAR(100),
    `Mensaje` MEDIUMTEXT,
    `Estado` TINYINT UNSIGNED DEFAULT 20
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT INTO `CuentasMailTipos` (`TipoCuenta`, `Descripcion`, `Asunto`, `Mensaje`, `Estado`) VALUES
    (0, 'General', NULL, NULL, 20),
    (1, 'Comprobantes', 'Envio de Comprobante', 'Estimado cliente:Le enviamos adjunto el comprobante @COMPROBANTE.Saludos cordiales.', 20),
    (2, 'Cuenta Corriente', 'Envio de analítico de Cuenta Corriente', NULL, 20),
    (3, 'Saldo Cta.Cte', 'Envio de saldo de Cuenta Corriente', NULL, 20),
    (4, 'Vencimientos y Saldos', 'Aviso de vencimiento', NULL, 20),
    (5, 'Lista Precios', 'Envio de Lista de Precios', NULL, 20),
    (6, 'Saludo', 'Envio de Saludos', NULL, 20),
    (7, 'SMS', 'Aviso SMS', NULL, 20);
