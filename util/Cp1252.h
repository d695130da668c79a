#pragma once
// Windows-1252, the code page of the log, the text files and the tax-agency exports.
// Qt 6 has no built-in converter for it; characters it cannot hold become '?'.

#include <QByteArray>
#include <QString>

QByteArray ACp1252(const QString& texto);
QString DesdeCp1252(const QByteArray& bytes);
