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

-- Kind 1 keeps its three lines, the second and third with their leading blank.
INSERT INTO `CuentasMailTipos` (`TipoCuenta`, `Descripcion`, `Asunto`, `Mensaje`, `Estado`) VALUES
    (0, 'General', '', '', 20),
    (1, 'Comprobantes', 'Envio de Comprobante', CONCAT('Estimado/a Cliente:', CHAR(13, 10 USING latin1),
        ' Nos ponemos en contacto para hacerle llegar la factura como archivo adjunto en este e-mail.', CHAR(13, 10 USING latin1),
        ' Asimismo, le informamos que esta modalidad de envío de la factura no cambia los medios de pago vigentes.'), 20),
    (2, 'Cuenta Corriente', 'Envio de analítico de Cuenta Corriente', 'Envio de analítico de Cuenta Corriente', 20),
    (3, 'Saldo Cta.Cte', 'Envio de saldo de Cuenta Corriente', 'Envio de saldo de Cuenta Corriente', 20),
    (4, 'Vencimientos y Saldos', 'Aviso de vencimiento', 'Aviso de vencimiento', 20),
    (5, 'Lista Precios', 'Envio de Lista de Precios', 'Envio de Lista de Precios', 20),
    (6, 'Saludo', 'Envio de Saludos', 'Envio de Saludos', 20),
    (7, 'SMS', 'Aviso SMS', '', 20);
