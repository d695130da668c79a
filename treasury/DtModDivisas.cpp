/*
 * Answers currency questions from the database: names, symbols, rates and document currencies are
 * read again on each call, with nothing cached between calls. Name and rate lookups first pass the
 * code through CodigoOP, while the branch letters come from the global DtMod. The conversions
 * build on CotizacionDivisa and leave the division to DividirSeguro. The second half lists and
 * edits the rows of Divisas and records quotes, which change both the history and the current rate
 * that later conversions read.
 */
#include "DtModDivisas.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "TesoreriaSQL.h"
#include "qmkFecha.h"
#include "qmkNumero.h"
#include "qmkString.h"

namespace {

const QString kPropietario = QStringLiteral("DtModDivisas");

// Constructed from kPropietario, so it must stay declared after it: globals of one source file are
// initialised in order of declaration.
const SentenciasSQL kSql(kPropietario);

// Maps a missing letter to the base currency, so an unset field can be looked up. Routines that
// write or count use the raw code instead.
QChar CodigoOP(QChar codigo)
{
    return SinLetraDivisa(codigo) ? QChar(u'P') : codigo;
}

QChar LetraSucursal(const QString& campo)
{
    // Without a data module the result is a null character, which CodigoOP later turns into 'P'. A
    // caller comparing letters directly must expect it.
    if (!DtMod)
        return {};
    // Trimming comes first so that a column holding only blanks counts as empty, and so that at(0)
    // is never a space.
    const QString moneda = DtMod->SucursalTexto(campo).trimmed();
    return moneda.isEmpty() ? QChar(u'P') : moneda.at(0);
}

} // namespace

bool SinLetraDivisa(QChar codigo)
{
    return codigo.isNull() || codigo.isSpace();
}

void NombreDivisa(QChar codigo, QString& texto)
{
    // The text is always overwritten, so a previous value does not survive a failed lookup.
    texto = kSql.valor(QStringLiteral("MyQString"),
                    QStringLiteral("SELECT GetNombreDivisa(%1) AS Result")
                        .arg(SqlStr(QString(CodigoOP(codigo)))))
                .toString();
}

void NombreAbrDivisa(QChar codigo, QString& texto)
{
    texto = kSql.valor(QStringLiteral("MyQString"),
                    QStringLiteral("SELECT GetNombreAbrDivisa(%1) AS Result")
                        .arg(SqlStr(QString(CodigoOP(codigo)))))
                .toString();
}

QString NombreDivisa(QChar codigo)
{
    QString texto;
    NombreDivisa(codigo, texto);
    return texto;
}

QString NombreAbrDivisa(QChar codigo)
{
    QString texto;
    NombreAbrDivisa(codigo, texto);
    return texto;
}

QString SQLCotizacionDivisa(QChar codigo)
{
    // The outer parentheses let callers embed this in a larger statement, and LIMIT 1 keeps it
    // scalar if several rows share the code.
    return QStringLiteral("(SELECT Valor FROM Divisas WHERE (Codigo = %1) LIMIT 1)").arg(SqlStr(QString(CodigoOP(codigo))));
}

double CotizacionDivisa(QChar codigo)
{
    return kSql.valor(QStringLiteral("MyQReal"), QStringLiteral("SELECT ") + SQLCotizacionDivisa(codigo) + QStringLiteral(" AS Result"))
        .toDouble();
}

QChar DivisaDeComprobante(int idComprobante)
{
    if (idComprobante == 0)
        return DivisaSucursal();
    const QString divisa
        = kSql.valor(QStringLiteral("MyQString"),
                  QStringLiteral("SELECT GetDivisaEqComprobante(%1) AS Result;").arg(idComprobante))
              .toString()
              .trimmed();
    // A failed query also arrives here as empty text and falls back to the branch currency.
    return divisa.isEmpty() ? DivisaSucursal() : divisa.at(0);
}

double CotizacionDeComprobante(int idComprobante)
{
    if (idComprobante == 0)
        return 0;
    return kSql
        .valor(QStringLiteral("MyQReal"),
            QStringLiteral("SELECT GetCotDivisaEqComprobante(%1)AS Result;").arg(idComprobante))
        .toDouble();
}

double ConvertirDivisa(QChar desde, QChar hacia, double importe)
{
    // Compares the raw codes, so no letter against 'P' is not a match and goes through the rates,
    // although both read the same row.
    if (desde == hacia)
        return importe;
    const double cotDesde = CotizacionDivisa(desde);
    const double cotHacia = CotizacionDivisa(hacia);
    // Goes through the base currency: multiplying by the source rate gives base units, dividing by
    // the target rate gives the target. With rates 1000 and 1250, an amount of 100 becomes 100000
    // and then 80.
    return DividirSeguro(importe * cotDesde, cotHacia);
}

double ConvertirPorCotizacion(double importe, double cotizacionDesde, double cotizacionHacia)
{
    // Equal rates cover the case of both being 0, where the amount comes back unchanged instead of
    // as 0.
    if (cotizacionDesde == cotizacionHacia)
        return importe;
    return DividirSeguro(importe * cotizacionDesde, cotizacionHacia);
}

double ConvertirImporteADivisa(QChar codigo, double importe, double cotizacion)
{
    // A rate of 0 means none is known, as CotizacionDeComprobante returns for id 0; multiplying by
    // it would wipe out the amount.
    if (cotizacion == 0)
        return importe;
    return DividirSeguro(importe * cotizacion, CotizacionDivisa(codigo));
}

void CodigoAfipDivisa(QChar codigo, QString& texto)
{
    switch (CodigoOP(codigo).unicode()) {
    case u'P':
        texto = QStringLiteral("PES");
        break;
    case u'D':
        texto = QStringLiteral("DOL");
        break;
    case u'E':
        texto = QStringLiteral("060");
        break;
    default:
        break;
    }
}

QChar DivisaSucursal()
{
    return LetraSucursal(QStringLiteral("Moneda"));
}

QChar DivisaEqSucursal()
{
    return LetraSucursal(QStringLiteral("MonedaEq"));
}

void NombreAbrDivisaSucursal(QString& texto)
{
    if (!DtMod)
        return;
    // DtMod exists at this point, so the branch letter is never null here.
    NombreAbrDivisa(DivisaSucursal(), texto);
}

// ---- The currency list, its rates and their history ---------------------------------------------

QList<TRDivisa> ListaDivisas(quint8 flags)
{
    QList<TRDivisa> lista;
    ConsultaSQL q(kPropietario, QStringLiteral("QDivisas"));
    // A failed query returns an empty list, which the caller cannot tell from a table without
    // matching rows.
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT *"), QStringLiteral("FROM Divisas"),
            QStringLiteral("WHERE ") + GetFiltroSis(flags, QString()), QStringLiteral("ORDER BY Nombre") }))
        return lista;
    while (q.siguiente()) {
        TRDivisa d;
        d.IdDivisa = q.valor(QStringLiteral("Id_Divisa")).toInt();
        const QString codigo = q.valor(QStringLiteral("Codigo")).toString();
        // at(0) is not valid on an empty string, so a row without code gets a null character.
        d.Codigo = codigo.isEmpty() ? QChar() : codigo.at(0);
        d.Nombre = q.valor(QStringLiteral("Nombre")).toString().trimmed();
        d.Abreviacion = q.valor(QStringLiteral("Abreviacion")).toString();
        d.Valor = q.valor(QStringLiteral("Valor")).toDouble();
        d.Fecha = q.valor(QStringLiteral("Fecha")).toDate();
        d.Hora = q.valor(QStringLiteral("Hora")).toTime();
        d.Estado = quint8(q.valor(QStringLiteral("Estado")).toUInt());
        lista << d;
    }
    return lista;
}

bool GuardaDivisa(TRDivisa& d)
{
    // A missing letter is stored as empty text, not as 'P', so the row does not pass for the base
    // currency.
    const QString codigo = SqlStr(SinLetraDivisa(d.Codigo) ? QString() : QString(d.Codigo));
    const QString nombre = SqlStr(d.Nombre.left(10));
    const QString simbolo = SqlStr(d.Abreviacion.left(3));
    // The rewrite leaves rate, date, time and state alone; the rate changes through
    // NuevaCotizacionDivisa.
    if (d.IdDivisa != 0)
        return Tesoreria::Escribir(kPropietario, QStringLiteral("QDivisas"),
            { QStringLiteral("UPDATE Divisas SET Codigo = %1, Nombre = %2, Abreviacion = %3 WHERE Id_Divisa = %4;")
                    .arg(codigo, nombre, simbolo)
                    .arg(d.IdDivisa) });
    qint64 id = 0;
    if (!Tesoreria::Escribir(kPropietario, QStringLiteral("QDivisas"),
            { QStringLiteral("INSERT INTO Divisas(Codigo, Nombre, Abreviacion, Estado)VALUES(%1, %2, %3, 20);")
                    .arg(codigo, nombre, simbolo) },
            false, nullptr, &id))
        return false;
    // Set only after a successful insert: on failure the record keeps id 0, and saving it again
    // inserts rather than updates.
    d.IdDivisa = int(id);
    return true;
}

bool EsDivisaDeSistema(QChar codigo)
{
    return codigo == u'P' || codigo == u'D';
}

int CantVentasDivisa(QChar codigo)
{
    return kSql
        .valor(QStringLiteral("MyQInt"),
            { QStringLiteral("SELECT COUNT(1) AS Result"),
                QStringLiteral("FROM Ventas WHERE Divisa=%1").arg(SqlStr(QString(codigo))), QStringLiteral("LIMIT 1") })
        .toInt();
}

bool EliminaDivisa(int idDivisa)
{
    // Only the id is checked here, so callers ask EsDivisaDeSistema and CantVentasDivisa
    // beforehand. The row remains, and CotizacionDivisa still finds its rate because it does not
    // filter by state.
    return idDivisa != 0
        && Tesoreria::Escribir(kPropietario, QStringLiteral("QDivisas"),
            { QStringLiteral("UPDATE Divisas SET Estado = 22 WHERE Id_Divisa = %1;").arg(idDivisa) });
}

bool NuevaCotizacionDivisa(QChar codigo, const QDate& fecha, const QTime& hora, double compra, double venta)
{
    // Refused rather than read as 'P', since a quote without a letter would otherwise replace the
    // base currency's rate.
    if (SinLetraDivisa(codigo))
        return false;
    const QString letra = SqlStr(QString(codigo));
    // The history keeps the prices as typed; the current rate keeps the rates' 4 decimals.
    return Tesoreria::Escribir(kPropietario, QStringLiteral("QHistorico"),
        { QStringLiteral("INSERT INTO Divisas_Historico(Codigo, Fecha, Hora, ValorCompra, ValorVenta)"
                         "VALUES(%1, %2, %3, %4, %5);")
                .arg(letra, FechaSQL(fecha), HoraSQL(hora), SqlFloat(compra, 9), SqlFloat(venta, 9)),
            QStringList { QStringLiteral("UPDATE Divisas"), QStringLiteral("  SET Valor  := %1,").arg(SqlFloat(venta, 4)),
                QStringLiteral("      Fecha  := %1,").arg(FechaSQL(fecha)),
                QStringLiteral("      Hora   := %1").arg(HoraSQL(hora)),
                QStringLiteral("WHERE (Codigo = %1)").arg(letra) }
                .join(QLatin1Char('\n')) });
}

QList<TRCotizacionDivisa> HistoricoDivisa(QChar codigo, const QDate& desde, const QDate& hasta)
{
    QList<TRCotizacionDivisa> lista;
    ConsultaSQL q(kPropietario, QStringLiteral("QHistorico"));
    const QStringList sql { QStringLiteral("SELECT "), QStringLiteral("FECHA,"), QStringLiteral("HORA,"),
        QStringLiteral("VALORCOMPRA,"), QStringLiteral("VALORVENTA,"),
        QStringLiteral("(SELECT D.NOMBRE FROM DIVISAS AS D"), QStringLiteral("        WHERE D.CODIGO=DH.CODIGO LIMIT 1) AS DIVISASTR,"),
        QStringLiteral("(SELECT D.ABREVIACION FROM DIVISAS AS D"),
        QStringLiteral("        WHERE D.CODIGO=DH.CODIGO LIMIT 1) AS DIVISA_SIMBOLO_STR"),
        QStringLiteral("FROM DIVISAS_HISTORICO AS DH"), QStringLiteral("WHERE FECHA>=? AND FECHA<=?"),
        QStringLiteral(" AND (DH.Codigo=?)"), QStringLiteral("ORDER BY DH.FECHA,DH.HORA") };
    if (!q.preparar(sql.join(QLatin1Char('\n'))))
        return lista;
    // Bound by position, in the order of the question marks: from, to, code. Both dates are
    // inclusive, so equal dates give one day's quotes.
    q.enlazar(0, desde.toString(Qt::ISODate));
    q.enlazar(1, hasta.toString(Qt::ISODate));
    q.enlazar(2, QString(codigo));
    if (!q.ejecutarPreparada())
        return lista;
    // Columns are read by index and fill the struct in declaration order, so the SELECT list,
    // these indexes and the fields of TRCotizacionDivisa must change together.
    while (q.siguiente())
        lista << TRCotizacionDivisa { q.valor(0).toDate(), q.valor(1).toTime(), q.valor(2).toDouble(),
            q.valor(3).toDouble(), q.valor(4).toString().trimmed(), q.valor(5).toString() };
    return lista;
}
