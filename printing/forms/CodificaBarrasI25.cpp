#include "CodificaBarrasI25.h"

namespace {
constexpr char16_t kInicio = 201;
constexpr char16_t kFin = 202;
} // namespace

QString CodificaBarrasI25(const QString& digitos, bool digitoVerificador)
{
    if (digitos.isEmpty())
        return QString();
    for (QChar c : digitos)
        if (c < u'0' || c > u'9')
            return QString();
    const bool par = digitos.size() % 2 == 0;
    if (par == digitoVerificador)
        return QString();

    QString todos = digitos;
    if (digitoVerificador) {
        int impares = 0;
        int pares = 0;
        for (qsizetype i = 0; i < digitos.size(); ++i)
            (i % 2 == 0 ? impares : pares) += digitos[i].digitValue();
        todos += QChar(u'0' + (10 - (3 * impares + pares) % 10) % 10);
    }
    QString r(1, QChar(kInicio));
    for (qsizetype i = 0; i < todos.size(); i += 2) {
        const int v = todos[i].digitValue() * 10 + todos[i + 1].digitValue();
        r += QChar(char16_t(v < 94 ? v + 33 : v + 101));
    }
    r += QChar(kFin);
    return r;
}

QString DecodificaBarrasI25(const QString& texto)
{
    if (texto.size() < 3 || texto.front() != QChar(kInicio) || texto.back() != QChar(kFin))
        return QString();
    QString digitos;
    for (qsizetype i = 1; i + 1 < texto.size(); ++i) {
        const int c = texto[i].unicode();
        int v = -1;
        if (c >= 33 && c < 94 + 33)
            v = c - 33;
        else if (c >= 94 + 101 && c <= 99 + 101)
            v = c - 101;
        if (v < 0)
            return QString();
        digitos += QString::number(v).rightJustified(2, u'0');
    }
    return digitos;
}
