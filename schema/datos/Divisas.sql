DROP TABLE IF EXISTS Divisas;
CREATE TABLE Divisas (
    Id_Divisa BIGINT NOT NULL AUTO_INCREMENT,
    Codigo VARCHAR(1) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Nombre CHAR(10) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Abreviacion VARCHAR(3) CHARACTER SET latin1 COLLATE latin1_spanish_ci DEFAULT NULL,
    Valor DECIMAL(20,9) NOT NULL DEFAULT '0.00',
    Fecha DATE DEFAULT NULL,
    Hora TIME DEFAULT NULL,
    EsDefault BOOLEAN DEFAULT FALSE,
    EsEquivalente BOOLEAN DEFAULT FALSE,
    Estado TINYINT UNSIGNED DEFAULT 20,
    PRIMARY KEY (Id_Divisa)
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT INTO Divisas(Codigo, Nombre, Abreviacion, Valor, EsDefault, EsEquivalente) VALUES
    ('P', 'PESOS', '$', 1, TRUE, FALSE),
    ('D', 'DOLARES', 'U$S', 1, FALSE, TRUE);
