#pragma once
// What the article report tests share: the texts of the laid-out pages, a PDF to look at, the
// firm's display masks, and the comparison of a statement with its stored-function form.

#include "DtMod.h"
#include "qmkNumero.h"
#include "qmkReporte.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace InformesPrueba {

// Every text of that name, page after page.
inline QStringList Textos(const TReporteCompuesto& r, const QString& nombre)
{
    QStringList t;
    for (const TPaginaReporte& p : r.paginas)
        t << p.Textos(nombre);
    return t;
}

// The last text of that name; empty when there is none.
inline QString Texto(const TReporteCompuesto& r, const QString& nombre)
{
    const QStringList t = Textos(r, nombre);
    return t.isEmpty() ? QString() : t.last();
}

// With NV_CAPTURAS naming a folder, the report is written there as a PDF, to look at.
inline void GuardarParaVer(const TReporteCompuesto& r, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
    if (!carpeta.isEmpty())
        GuardarReportePdf(r, carpeta + u'/' + nombre + QStringLiteral(".pdf"));
}

inline QString ConMascara(const QString& m, double v)
{
    return FormatFloat(m.isEmpty() ? QStringLiteral("#,##0.00") : m, v);
}
inline QString Precio(double v)
{
    return ConMascara(GetFormatoPrecio(), v);
}
inline QString Unidades(double v)
{
    return ConMascara(GetFormatoUnidades(), v);
}
inline QString Importe(double v)
{
    return ConMascara(GetFormatoImporte(), v);
}

// Both statements give the same number of rows in the same order, and every column of the function
// form holds in the statement's row of that name the same text.
inline void CompararFormas(QSqlDatabase db, const QStringList& joins, const QString& funciones, int filas)
{
    QSqlQuery a(db), b(db);
    QVERIFY2(a.exec(joins.join(u'\n')), qPrintable(a.lastError().text() + joins.join(u'\n')));
    QVERIFY2(b.exec(funciones), qPrintable(b.lastError().text() + funciones));
    QCOMPARE(a.size(), filas);
    QCOMPARE(b.size(), filas);
    const QSqlRecord rb = b.record();
    while (b.next()) {
        QVERIFY(a.next());
        for (int c = 0; c < rb.count(); ++c)
            QCOMPARE(a.value(rb.fieldName(c)).toString(), b.value(c).toString());
    }
}

} // namespace InformesPrueba
