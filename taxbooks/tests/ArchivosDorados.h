#pragma once
// The files of the tax-file tests: the golden files of tests/datos and the files a test wrote.

#include <QByteArray>
#include <QFile>
#include <QString>

// The golden file's bytes; a missing one gives a text that no export matches.
inline QByteArray dorado(const QString& nombre)
{
    QFile f(QStringLiteral(NV_TEST_DATA_DIR "/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<falta el archivo dorado ") + nombre.toUtf8() + '>';
    return f.readAll();
}

inline QByteArray leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
}

inline bool escribir(const QString& archivo, const QByteArray& bytes)
{
    QFile f(archivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
