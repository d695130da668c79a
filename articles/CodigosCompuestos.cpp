/*
 * Takes scanned composite codes apart by a stored layout, and builds sample codes from the same
 * layout. The first character picks the model, which is read from the database; the pieces are
 * then cut out by position and turned into code, quantity and unit. The decoder that receives a
 * model does the actual work, so a caller that has already read one spares the query. The
 * remaining functions support the models screen, including the check that a digit is not used
 * twice.
 */
#include "CodigosCompuestos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "TablasSimples.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <algorithm>

namespace {

const QString kPropietario = QStringLiteral("DtModArticulos");
const QString kTabla = QStringLiteral("ArticulosCodigosCompuestosModelos");

// The n characters from the 1-based position; fewer (or none) past the end.
QString pieza(const QString& texto, int posicion, int cantidad)
{
    // Position 0 stands for a missing field. Passed on, it would become mid(-1, n), which can
    // still return characters from the start of the text.
    if (posicion < 1 || cantidad <= 0)
        return QString();
    return texto.mid(posicion - 1, cantidad);
}

// A decimal number written with "," between its integer and decimal digits, read without the
// locale: anything but digits around one "," is refused.
bool leerCantidad(const QString& texto, double& valor)
{
    static const QRegularExpression forma(QStringLiteral("^([0-9]*),([0-9]*)$"));
    const QRegularExpressionMatch m = forma.match(texto);
    // One side may be empty but not both: ",5" is read as 0.5, while a lone "," is refused.
    if (!m.hasMatch() || (m.capturedLength(1) == 0 && m.capturedLength(2) == 0))
        return false;
    const QString enteros = m.captured(1).isEmpty() ? QStringLiteral("0") : m.captured(1);
    bool ok = false;
    valor = (enteros + u'.' + m.captured(2)).toDouble(&ok);
    return ok;
}

// A null column comes out as 0, not as the default of the structure, and only the low eight bits
// are kept.
quint8 byte(const QSqlRecord& f, const char* campo)
{
    return quint8(f.value(QLatin1String(campo)).toUInt());
}

QChar caracter(const QSqlRecord& f, const char* campo, QChar defecto)
{
    const QString t = f.value(QLatin1String(campo)).toString();
    return t.isEmpty() ? defecto : t.at(0);
}

// Delete and insert as on a fixed-width line: a position past the end appends.
void reemplazar(QString& texto, int posicion, int borrar, const QString& nuevo)
{
    // The clamp turns position 0 into the first character and a position past the end into an
    // append. The new text need not be as long as the part removed, so the line can grow or
    // shrink.
    const int i = std::clamp(posicion - 1, 0, int(texto.size()));
    texto.remove(i, std::max(borrar, 0));
    texto.insert(std::min(i, int(texto.size())), nuevo);
}

// The fixed number of decimals makes the point's place implicit: 1.25 with 3 and 3 digits is
// written "1.250", becomes "1250" and is padded to "001250". Digits beyond the width are dropped
// on the right.
QString digitosNumero(double valor, int enteros, int decimales)
{
    const int ancho = enteros + decimales;
    QString digitos = SoloNumeros(QString::number(RedondearStr(decimales, valor), 'f', decimales));
    if (digitos.size() > ancho)
        digitos.truncate(ancho);
    return digitos.rightJustified(ancho, u'0');
}

} // namespace

bool LeerModeloCodCompuesto(QChar digito, TRModeloCodCompuesto& modelo)
{
    // Reset before anything can fail, so on false the caller holds the default layout and not an
    // earlier model.
    modelo = TRModeloCodCompuesto {};
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCodCompModelo"));
    // One live model per digit is kept by the models screen; the oldest wins should older data
    // hold two.
    if (!q.preparar(
            QStringLiteral("SELECT *\nFROM ArticulosCodigosCompuestosModelos\n"
                           "WHERE (Id_Entidad = :IdEnt)AND(CodModelo = :CodModelo)AND NOT(Estado IN(3,22))\n"
                           "ORDER BY Id_CodsCompuestosMod\nLIMIT 1")))
        return false;
    q.enlazar(QStringLiteral(":IdEnt"), GetIdEntidadActiva());
    q.enlazar(QStringLiteral(":CodModelo"), QString(digito));
    if (!q.ejecutarPreparada() || !q.siguiente())
        return false;
    const QSqlRecord f = q.registro();
    modelo.IdCodsCompuestosMod = f.value(QStringLiteral("Id_CodsCompuestosMod")).toLongLong();
    modelo.CodModelo = caracter(f, "CodModelo", u'1');
    modelo.PosStartCod = byte(f, "PosStartCod");
    modelo.CantCharsCod = byte(f, "CantCharsCod");
    modelo.PosStartQty = byte(f, "PosStartQty");
    modelo.CantEnterosQty = byte(f, "CantEnterosQty");
    modelo.CantDecimalesQty = byte(f, "CantDecimalesQty");
    modelo.PosStartPrecio = byte(f, "PosStartPrecio");
    modelo.CantEnterosPrecio = byte(f, "CantEnterosPrecio");
    modelo.CantDecimalesPrecio = byte(f, "CantDecimalesPrecio");
    modelo.PosStartUnidadMedida = byte(f, "PosStartUnidadMedida");
    modelo.UnidadMedida = caracter(f, "UnidadMedida", u'2');
    return true;
}

// With the default layout "1001230012502" splits into model "1", code "00123", quantity "001" and
// "250", and unit "2", giving code "123", quantity 1.25 and unit 2.
bool DecodificaCodigoCompuestoConModelo(
    const QString& texto, const TRModeloCodCompuesto& modelo, TRCodArtCompuesto& r)
{
    LimpiaRCodArtCompuesto(r);
    r.Codigo = QuitarCaracterInicial(u'0', pieza(texto, modelo.PosStartCod, modelo.CantCharsCod).left(20));

    // The printed code has no separator; the "," is put in here because leerCantidad requires
    // exactly one.
    const QString cantidad = pieza(texto, modelo.PosStartQty, modelo.CantEnterosQty) + u','
        + pieza(texto, modelo.PosStartQty + modelo.CantEnterosQty, modelo.CantDecimalesQty);
    if (!leerCantidad(cantidad, r.Cantidad)) {
        r.Cantidad = 0;
        MsjError(kErrorCantidadCodCompuesto);
        return false;
    }
    // A quantity of zero is refused without a message. The article code is already in the record
    // by then, so callers must go by the result and not by a filled Codigo.
    if (r.Cantidad == 0)
        return false;

    const QString unidad = pieza(texto, modelo.PosStartUnidadMedida, 1);
    // isDigit also accepts digits of other scripts, which lie above '9' and would give a wrong
    // number in the subtraction below.
    if (unidad.size() != 1 || !unidad.at(0).isDigit() || unidad.at(0).unicode() > '9') {
        MsjError(kErrorUnidadCodCompuesto);
        return false;
    }
    r.UnidadMedida = quint8(unidad.at(0).unicode() - '0');
    return true;
}

bool DecodificaCodigoCompuesto(const QString& texto, TRCodArtCompuesto& r)
{
    LimpiaRCodArtCompuesto(r);
    // Tested before the query, so text that starts with a letter costs no database access; like a
    // digit without a model, it gives false without a message.
    if (texto.isEmpty() || texto.at(0) < u'0' || texto.at(0) > u'9')
        return false;
    TRModeloCodCompuesto modelo;
    if (!LeerModeloCodCompuesto(texto.at(0), modelo))
        return false;
    return DecodificaCodigoCompuestoConModelo(texto, modelo, r);
}

QString MuestraCodigoCompuesto(const TRModeloCodCompuesto& m, const QString& codigo, double cantidad,
    double precio, const QString& unidad)
{
    // One digit and twelve dashes make 13 places, which the default layout fills exactly: code
    // "123", quantity 1.25 and unit "2" give "1001230012502". Dashes that remain show places no
    // field covers.
    QString muestra = QString(m.CodModelo) + QString(12, u'-');
    reemplazar(muestra, m.PosStartCod, m.CantCharsCod, RellenarIzquierda(codigo, m.CantCharsCod, u'0'));
    reemplazar(muestra, m.PosStartQty, m.CantEnterosQty + m.CantDecimalesQty,
        digitosNumero(cantidad, m.CantEnterosQty, m.CantDecimalesQty));
    // Position 0 means the model has no price. Without the test, reemplazar would move it to the
    // first place, where it could overwrite the model digit.
    if (m.PosStartPrecio != 0)
        reemplazar(muestra, m.PosStartPrecio, m.CantEnterosPrecio + m.CantDecimalesPrecio,
            digitosNumero(precio, m.CantEnterosPrecio, m.CantDecimalesPrecio));
    reemplazar(muestra, m.PosStartUnidadMedida, 1, unidad);
    return muestra;
}

QSqlTableModel* CreaModeloCodigosCompuestos(QObject* padre)
{
    return CreaModeloTablaSimple(padre, kTabla, QStringLiteral("Id_CodsCompuestosMod"), 33);
}

void PreparaModeloCodCompuestoParaGrabar(QSqlTableModel* modelo, int fila)
{
    if (!modelo || fila < 0)
        return;
    const int c = modelo->fieldIndex(QStringLiteral("Id_Entidad"));
    // Only a row without a company gets the active one; a row that already has its company is left
    // as it is.
    if (modelo->data(modelo->index(fila, c)).toLongLong() == 0)
        modelo->setData(modelo->index(fila, c), GetIdEntidadActiva());
}

qint64 IdUltimoModeloCodCompuesto(const QSqlTableModel* modelo)
{
    return IdUltimaAltaTablaSimple(modelo);
}

// The excluded id keeps a model being edited from counting itself as the other one. Without a
// connection the answer is false, the same as for a free digit.
bool ExisteOtroModeloConDigito(QChar digito, qint64 idExcluido)
{
    if (!HayConexionPrograma())
        return false;
    return ValorSQL(Ganchos::Conexion(),
               QStringLiteral("SELECT COUNT(*) FROM ArticulosCodigosCompuestosModelos\n"
                              "WHERE (Id_Entidad = ?)AND(CodModelo = ?)AND NOT(Estado IN(3,22))\n"
                              "  AND (Id_CodsCompuestosMod <> ?)"),
               { GetIdEntidadActiva(), QString(digito), idExcluido }, kPropietario, QStringLiteral("MyQInt"))
               .toInt()
        > 0;
}
