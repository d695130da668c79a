/*
 * Turns journal entries into two blocks of fixed-width records and appends those blocks to a pair
 * of files. Two static layouts fix the order and width of the columns, and the record functions
 * supply one value per column in that same order, so a layout and its value list must change
 * together. ArmarExportacionAsientos reads the entries and builds both blocks in memory without
 * touching a file, while AgregarExportacionAsientos takes finished blocks and works on files
 * alone. The company and user codes live in the ContabDatos row, which has its own read and save
 * functions here.
 */
#include "ContabExportacion.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "RegistroFijo.h"
#include "qmkString.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

namespace {

const QString kPropietario = QStringLiteral("DtModContab");

// A field that always holds the same text.
CampoFijo fijo(const QString& nombre, int ancho, bool alDerecha = false)
{
    return { nombre, ancho, u' ', alDerecha, Codificar::Texto() };
}

// The widths add up to the record length: 4 + 25 + 10 + 52 + 17 + 17 + 1 + 7 = 133. A changed
// width needs the total changed with it.
const DisenoRegistro& disenoCabecera()
{
    static const DisenoRegistro d { QStringLiteral("cabecera de asiento"), 133,
        { CampoTextoFijo(QStringLiteral("Empresa"), 4), CampoTextoFijo(QStringLiteral("Asiento"), 25, true),
            CampoFecha(QStringLiteral("Fecha"), 10, QStringLiteral("dd/MM/yyyy")),
            CampoTextoFijo(QStringLiteral("Concepto"), 52, true), fijo(QStringLiteral("Tipo"), 17),
            CampoTextoFijo(QStringLiteral("Usuario"), 17), fijo(QStringLiteral("Estado"), 1),
            fijo(QStringLiteral("Libre"), 7) } };
    return d;
}

// The first eight fields take 119 characters, the amounts 24 + 7 × 21 = 171 and the closing field
// 4, which gives 294. The lambda runs once, on first use, because the amount columns are appended
// in a loop.
const DisenoRegistro& disenoDetalle()
{
    static const DisenoRegistro d = [] {
        DisenoRegistro r { QStringLiteral("línea de asiento"), 294,
            { CampoTextoFijo(QStringLiteral("Empresa"), 4),
                CampoTextoFijo(QStringLiteral("Asiento"), 19, true),
                CampoTextoFijo(QStringLiteral("Linea"), 12),
                CampoTextoFijo(QStringLiteral("Cuenta"), 18, true),
                CampoFecha(QStringLiteral("Fecha"), 10, QStringLiteral("dd/MM/yyyy")),
                CampoFecha(QStringLiteral("Fecha2"), 10, QStringLiteral("dd/MM/yyyy")),
                fijo(QStringLiteral("Libre"), 44), fijo(QStringLiteral("Signo"), 2) } };
        // Eight amount columns, only the sixth carries the line's amount.
        const QList<int> anchos { 24, 21, 21, 21, 21, 21, 21, 21 };
        for (int i = 0; i < anchos.size(); ++i)
            r.campos << fijo(QStringLiteral("Importe%1").arg(i + 1), anchos.at(i), true);
        r.campos << fijo(QStringLiteral("Fin"), 4);
        return r;
    }();
    return d;
}

QString texto(const QString& componente, const QStringList& sql)
{
    return ValorSQL(sql.join(u'\n'), kPropietario, componente).toString();
}

// A missing file counts as an empty one and succeeds, which lets the first export create the pair.
// Only a file that exists but cannot be opened sets the error.
bool leer(const QString& archivo, QByteArray& contenido, QString& error)
{
    contenido.clear();
    QFile f(archivo);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se puede leer el archivo %1 : %2").arg(archivo, f.errorString());
        return false;
    }
    contenido = f.readAll();
    return true;
}

// Writes the content to the temporary file of f and leaves it open; nothing replaces the target
// until the caller commits. After a failure the write is already cancelled.
bool abrir(QSaveFile& f, const QByteArray& contenido, QString& error)
{
    // Without the fallback, a folder that refuses the temporary file makes open fail, instead of
    // the target being overwritten in place.
    f.setDirectWriteFallback(false);
    if (f.open(QIODevice::WriteOnly) && f.write(contenido) == contenido.size())
        return true;
    error = QStringLiteral("No se puede escribir el archivo %1 : %2").arg(f.fileName(), f.errorString());
    f.cancelWriting();
    return false;
}

} // namespace

// Without a connection, a row or stored values the codes stay empty, and completos() then answers
// false.
TCodigosExportacion CodigosExportacionAsientos()
{
    TCodigosExportacion c;
    if (!HayConexionPrograma())
        return c;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQContaDatos"));
    if (q.ejecutar(QStringLiteral(
            "SELECT CodigoEmpresaExporta, CodigoUsuarioExporta FROM ContabDatos WHERE %1 LIMIT 1")
                       .arg(GetFiltroSis(0x21, QString())))
        && q.siguiente()) {
        c.empresa = q.valor(0).toString();
        c.usuario = q.valor(1).toString();
    }
    return c;
}

bool GrabarCodigosExportacionAsientos(const TCodigosExportacion& c)
{
    // An UPDATE changes nothing when there is no row, so the settings row is loaded first and a
    // failure there ends the save.
    if (!CargarContabDatos(false))
        return false;
    // Trims before cutting, so leading blanks do not use up the width: "  AB12X " with 4
    // characters gives "AB12". A blank code is stored as NULL.
    const auto nulo = [](const QString& t, int largo) {
        const QString v = t.trimmed().left(largo);
        return v.isEmpty() ? QVariant() : QVariant(v);
    };
    ConsultaSQL q(kPropietario, QStringLiteral("MyQContaDatos"));
    if (!q.preparar(QStringLiteral("UPDATE ContabDatos SET CodigoEmpresaExporta = ?, CodigoUsuarioExporta = "
                                   "? WHERE Id_Entidad = ?")))
        return false;
    q.enlazar(0, nulo(c.empresa, 4));
    q.enlazar(1, nulo(c.usuario, 17));
    q.enlazar(2, GetIdEntidadActiva());
    return q.ejecutarPreparada();
}

QString MsjFaltanCodigosExportacion()
{
    return QStringLiteral("Faltan el código de empresa y el código de usuario de la exportación en los Datos "
                          "Generales de Contabilidad. No se generó ningún archivo.");
}

// The 15-digit general format already drops trailing zeros and binary noise: 0.1 + 0.2 gives
// "0.3". It turns to exponent form below 0.0001 and from 1e15 upwards, and only those values go on
// to the second formatting. Infinity and NaN become "0".
QString TextoImporteExportacion(double valor)
{
    if (!std::isfinite(valor))
        return QStringLiteral("0");
    QString t = QString::number(valor, 'g', 15);
    if (!t.contains(u'e'))
        return t;
    // Very small or very large values: the same 15 digits written out in full.
    const int exponente = valor == 0 ? 0 : int(std::floor(std::log10(std::fabs(valor))));
    // Enough decimals to keep 15 significant digits: 0.00001234 has exponent -5, so 14 + 5 = 19
    // decimals are written and trimming leaves "0.00001234".
    t = QString::number(valor, 'f', qMax(0, 14 - exponente));
    // Zeros are dropped only after a decimal point. 1e15 is written as "1000000000000000" with no
    // point, and trimming it would leave "1".
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

QString RegistroCabeceraExportacion(const TCodigosExportacion& c, const TRAsiento& a)
{
    return ArmarRegistro(disenoCabecera(),
        { c.empresa, QStringLiteral("INT") + QString::number(a.NroAsiento), a.Fecha, a.Concepto,
            QStringLiteral("2001 40"), c.usuario, QStringLiteral("0"), QString() });
}

// A debit of 150 gives sign " 1" and amount "150"; a line with debit 100 and credit 40 gives "-1"
// and "40". The amount itself is written as stored, so a negative one keeps its own minus beside
// the sign column.
QString RegistroDetalleExportacion(const TCodigosExportacion& c, const TRAsiento& a, int linea,
    const TRAsientoDetalle& d, const QString& codigoCuenta)
{
    // A debit line carries only its debit; anything else (both sides, or neither) is a credit line.
    const bool debe = d.ValorDebe != 0 && d.ValorHaber == 0;
    const QString cero = QStringLiteral("0");
    return ArmarRegistro(disenoDetalle(),
        { c.empresa, QStringLiteral("INT") + QString::number(a.NroAsiento), QString::number(linea),
            QStringLiteral("PDC") + codigoCuenta, a.Fecha, a.Fecha, QString(),
            debe ? QStringLiteral(" 1") : QStringLiteral("-1"), cero, cero, cero, cero, cero,
            TextoImporteExportacion(debe ? d.ValorDebe : d.ValorHaber), cero, cero, QString() });
}

// Both outputs are emptied first and filled only at the very end, so a failure halfway never hands
// back part of the entries.
bool ArmarExportacionAsientos(
    const QString& idsAsientos, const TCodigosExportacion& c, QByteArray& cabeceras, QByteArray& detalles)
{
    cabeceras.clear();
    detalles.clear();
    const QString ids = ListaIds(idsAsientos);
    if (ids.isEmpty() || !HayConexionPrograma())
        return false;
    QList<int> orden;
    {
        // The database sorts the ids and drops those with no entry; an id listed twice comes back
        // once. The block closes this query before the entries are read.
        ConsultaSQL q(kPropietario, QStringLiteral("MyQIds"));
        if (!q.ejecutar(QStringLiteral("SELECT Id_Asiento AS Id FROM ContabAsientos WHERE Id_Asiento IN (%1) "
                                       "ORDER BY Id_Asiento")
                            .arg(ids)))
            return false;
        while (q.siguiente())
            orden << q.valor(0).toInt();
    }
    TArchivoFijo cab, det;
    QHash<int, QString> codigos;
    for (int id : std::as_const(orden)) {
        TAsientoConDetalle a;
        if (!LeerAsiento(0, id, a))
            return false;
        const QString nombre = QStringLiteral("el Asiento Nro. %1").arg(a.A.NroAsiento);
        if (!cab.agregarLinea(disenoCabecera(), RegistroCabeceraExportacion(c, a.A), nombre))
            return false;
        // The slots are numbered from 1 and an unused one has IdAsientoDet 0. The slot number goes
        // into the record, so lines in slots 1, 2 and 4 are exported as 1, 2 and 4, without
        // renumbering.
        for (int i = 1; i <= kMaxLineasAsiento; ++i) {
            const TRAsientoDetalle& d = a.AAD[i];
            if (d.IdAsientoDet == 0)
                continue;
            // Accounts repeat across entries, so each code is looked up once per run and then
            // taken from the hash.
            if (!codigos.contains(d.IdCuentaContab))
                codigos.insert(d.IdCuentaContab, GetCodigoCuenta(d.IdCuentaContab));
            if (!det.agregarLinea(disenoDetalle(),
                    RegistroDetalleExportacion(c, a.A, i, d, codigos.value(d.IdCuentaContab)), nombre))
                return false;
        }
    }
    cabeceras = cab.bytes();
    detalles = det.bytes();
    return true;
}

QString NombreArchivoCabecerasExportacion(const QString& empresa)
{
    return empresa + QStringLiteral(" Asientos1.exp");
}

QString NombreArchivoDetallesExportacion(const QString& empresa)
{
    return empresa + QStringLiteral(" Asientos2.exp");
}

// Old content plus new records is written to two temporary files, and the first commit waits until
// both are complete. The two commits are still separate steps, so a failure of the second is
// answered by putting the header file back.
bool AgregarExportacionAsientos(const QString& archivoCabeceras, const QString& archivoDetalles,
    const QByteArray& cabeceras, const QByteArray& detalles, QString& error)
{
    error.clear();
    QByteArray previoCab, previoDet;
    if (!leer(archivoCabeceras, previoCab, error) || !leer(archivoDetalles, previoDet, error))
        return false;
    // Taken before any commit, because afterwards the header file exists in either case and leer
    // gives the same empty content for a missing file and an empty one.
    const bool existiaCab = QFileInfo::exists(archivoCabeceras);
    QSaveFile cab(archivoCabeceras), det(archivoDetalles);
    if (!abrir(cab, previoCab + cabeceras, error))
        return false;
    if (!abrir(det, previoDet + detalles, error)) {
        cab.cancelWriting();
        return false;
    }
    // If this commit fails, neither original has been replaced, so dropping the pending detail
    // file is all the undoing needed.
    if (!cab.commit()) {
        error = QStringLiteral("No se puede escribir el archivo %1 : %2")
                    .arg(archivoCabeceras, cab.errorString());
        det.cancelWriting();
        return false;
    }
    if (det.commit())
        return true;
    error = QStringLiteral("No se puede escribir el archivo %1 : %2").arg(archivoDetalles, det.errorString());
    // The headers already took their place: they go back to what they were.
    if (!existiaCab) {
        QFile::remove(archivoCabeceras);
    } else {
        // The restore also goes through a temporary file, and a failure to open or write it is
        // added to the first error instead of replacing it.
        QSaveFile vuelta(archivoCabeceras);
        QString otro;
        if (!abrir(vuelta, previoCab, otro) || !vuelta.commit())
            error += u'\n' + otro;
    }
    return false;
}
