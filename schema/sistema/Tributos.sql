-- Kinds of other taxes (perceptions, withholdings, non-taxed concepts).

DROP TABLE IF EXISTS `TiposTributos`;
CREATE TABLE `TiposTributos` (
    `Id_Fila` BIGINT NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
    `Id_TipoTributo` TINYINT,
    `Id_TipoTributoAFIP` TINYINT,
    `Id_GrupoAFIP` TINYINT,
    `EsGravado` BOOLEAN,
    `Descripcion` VARCHAR(50),
    `DescAbrev` VARCHAR(20),
    `LeyResolucion` VARCHAR(20),
    `Activo` BOOL
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;

INSERT INTO `TiposTributos` (`Id_TipoTributo`, `Id_TipoTributoAFIP`, `Id_GrupoAFIP`, `EsGravado`, `Descripcion`, `DescAbrev`, `LeyResolucion`, `Activo`) VALUES
    (1, 4, 1, FALSE, 'Impuestos Internos', 'Perc.Imp.Int.', 'Ley 24.674', TRUE),
    (2, 7, 2, TRUE, 'Ingresos Brutos', 'Perc.IIBB', NULL, TRUE),
    (3, 6, 3, TRUE, 'IVA', 'Perc.IVA', 'RG-3337/2408', TRUE),
    (4, 1, 4, TRUE, 'Ganancias', 'Perc.Ganancias', 'RG-850', TRUE),
    (5, 1, 5, TRUE, 'SUSS', 'Perc.SUSS', 'RG-3834', TRUE),
    (6, 7, 2, TRUE, 'Convenio Multilateral', 'Conv.Multilateral', NULL, FALSE),
    (7, 99, 0, FALSE, 'Conceptos NoGravados', 'No Gravados', NULL, TRUE),
    (8, 9, 0, FALSE, 'Otras Percepciones', 'Otras Perc.', NULL, TRUE),
    (127, 99, 0, TRUE, 'Otro Tributo', 'Otro Tributo', NULL, TRUE);
