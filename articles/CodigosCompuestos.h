#pragma once
// Composite barcodes: codes printed by scales and label printers that carry the article code with a
// quantity (a weight), sometimes a price, and a unit digit. Their layouts are models of the own
// company (ArticulosCodigosCompuestosModelos); the first character of a scanned code is the digit
// that picks the model. Positions count from 1.

#include "RegistrosArticulos.h"

#include <QString>
#include <QtGlobal>

class QObject;
class QSqlTableModel;

// One model's layout.
struct TRModeloCodCompuesto {
    qint64 IdCodsCompuestosMod = 0;
    QChar CodModelo = u'1';
    quint8 PosStartCod = 2;
    quint8 CantCharsCod = 5;
    quint8 PosStartQty = 7;
    quint8 CantEnterosQty = 3;
    quint8 CantDecimalesQty = 3;
    quint8 PosStartPrecio = 0;
    quint8 CantEnterosPrecio = 0;
    quint8 CantDecimalesPrecio = 0;
    quint8 PosStartUnidadMedida = 13;
    QChar UnidadMedida = u'2';
};

inline const QString kErrorCantidadCodCompuesto
    = QStringLiteral("Error del conversion al intentar leer la Cantidad del codigo compuesto");
inline const QString kErrorUnidadCodCompuesto
    = QStringLiteral("Error del conversion al intentar leer la Unidad de Medida del codigo compuesto");
inline const QString kModeloCodCompuestoRepetido
    = QStringLiteral("Ya existe otro modelo de código compuesto con ese dígito para la empresa.");

// Zero-fills the record, then takes the scanned text apart with the active own company's model of
// its first character: the code without leading zeros, the quantity and the unit digit (the price
// stays 0). True when the quantity is above 0 and the unit could be read. A quantity or unit that
// cannot be read shows its error box and gives false.
bool DecodificaCodigoCompuesto(const QString& texto, TRCodArtCompuesto& r);
// The same with a model already at hand (no query).
bool DecodificaCodigoCompuestoConModelo(
    const QString& texto, const TRModeloCodCompuesto& modelo, TRCodArtCompuesto& r);

// The live model of the active own company with that digit; false when there is none.
bool LeerModeloCodCompuesto(QChar digito, TRModeloCodCompuesto& modelo);

// The sample code a model builds from test values: the model digit and twelve "-", then the code
// left-padded with "0", the quantity's digits, the price's digits when the model has a price, and
// the unit's text, each put in its place.
QString MuestraCodigoCompuesto(const TRModeloCodCompuesto& modelo, const QString& codigo, double cantidad,
    double precio, const QString& unidad);

// The models screen's editable list: the active own company's models, deleted ones out.
QSqlTableModel* CreaModeloCodigosCompuestos(QObject* padre);
// A new row's company; the id of the row the list inserted last.
void PreparaModeloCodCompuestoParaGrabar(QSqlTableModel* modelo, int fila);
qint64 IdUltimoModeloCodCompuesto(const QSqlTableModel* modelo);
// Another live model of the active own company (not idExcluido) already uses the digit.
bool ExisteOtroModeloConDigito(QChar digito, qint64 idExcluido);
