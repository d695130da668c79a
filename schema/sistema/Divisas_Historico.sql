-- Recorded exchange rates of each currency.

DROP TABLE IF EXISTS `Divisas_Historico`;
CREATE TABLE `Divisas_Historico` (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    `Codigo` VARCHAR(1),
    `Fecha` DATE,
    `Hora` TIME,
    `ValorVenta` DECIMAL(20,9) NOT NULL DEFAULT 0,
    `ValorCompra` DECIMAL(20,9) NOT NULL DEFAULT 0,
    INDEX Inx1 (Codigo, Fecha, Hora)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;
