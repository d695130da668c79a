#include "qmkRConj.h"

#include <QStringList>
#include <limits>
#include <stdexcept>

namespace {

// Reads a range text into a set. Numbers beyond the set's members are read but not added (they
// are capped while reading, so a long run of digits can never wrap into a valid code). After each
// number the rest of the text is cut to 255 characters, as the stored texts have always been read.
template <int N> bool leerRangos(const QString& texto, ConjuntoBits<N>& conjunto, bool aceptaRangoInverso)
{
    constexpr int kTope = 1 << 20;
    QString resto = texto;
    resto.remove(QLatin1Char(' '));
    QChar separador;

    const auto leerNumero = [&](int& numero) {
        qsizetype i = 0;
        numero = 0;
        while (i < resto.size() && resto[i] >= QLatin1Char('0') && resto[i] <= QLatin1Char('9')) {
            numero = std::min(numero * 10 + (resto[i].unicode() - '0'), kTope);
            ++i;
        }
        if (i == 0)
            return false;
        separador = QChar();
        if (i < resto.size()) {
            if (resto[i] != QLatin1Char(',') && resto[i] != QLatin1Char('-'))
                return false;
            separador = resto[i++];
        }
        resto = resto.mid(i).left(255);
        return true;
    };

    while (!resto.isEmpty()) {
        int primero = 0;
        if (!leerNumero(primero))
            return false;
        if (separador == QLatin1Char('-') && !resto.isEmpty()) {
            int ultimo = 0;
            if (!leerNumero(ultimo))
                return false;
            if (aceptaRangoInverso || primero <= ultimo)
                conjunto.incluirRango(primero, ultimo);
        } else {
            conjunto.incluir(primero);
        }
    }
    // "1," and "5-" promise a member that never comes.
    return separador.isNull();
}

template <int N> QString listaDeMiembros(const ConjuntoBits<N>& conjunto, int desde)
{
    QStringList partes;
    for (int m = conjunto.siguiente(desde); m >= 0; m = conjunto.siguiente(m + 1))
        partes += QString::number(m);
    return partes.join(QLatin1Char(','));
}

} // namespace

bool ConjuntoDesdeTexto(const QString& texto, TConjunto2048& conjunto)
{
    conjunto.vaciar();
    return leerRangos(texto, conjunto, true);
}

QString ExpandirRangos(const QString& texto)
{
    TConjunto2048 conjunto;
    ConjuntoDesdeTexto(texto, conjunto);
    return listaDeMiembros(conjunto, 0);
}

bool ConjuntoBytesDesdeTexto(const QString& texto, Conjunto256& conjunto)
{
    Conjunto256 leido;
    if (!leerRangos(texto, leido, false))
        return false;
    conjunto = leido;
    return true;
}

QString ConjuntoBytesATexto(const Conjunto256& conjunto)
{
    return listaDeMiembros(conjunto, 1);
}

QString ConjuntoARangos(const Conjunto256& conjunto)
{
    QStringList partes;
    int m = conjunto.siguiente(1);
    while (m >= 0) {
        int fin = m;
        while (conjunto.contiene(fin + 1))
            ++fin;
        partes += fin == m ? QString::number(m) : QStringLiteral("%1-%2").arg(m).arg(fin);
        m = conjunto.siguiente(fin + 1);
    }
    return partes.join(QLatin1Char(','));
}

QString ConjuntoCharsASql(const Conjunto256& conjunto)
{
    // The backslash is doubled as well as the apostrophe: with the server's default escapes a
    // lone one would swallow the closing quote.
    QStringList partes;
    for (int m = conjunto.siguiente(1); m >= 0; m = conjunto.siguiente(m + 1)) {
        const QChar c { char16_t(m) };
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            partes += QStringLiteral("'%1%1'").arg(c);
        else
            partes += QStringLiteral("'%1'").arg(c);
    }
    return partes.join(QLatin1Char(','));
}

Conjunto256 ConjuntoCharsDesdeTexto(const QString& texto)
{
    Conjunto256 conjunto;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            conjunto.incluir(u);
    }
    return conjunto;
}

bool ConjuntoEsUnico(const Conjunto256& conjunto)
{
    return ConjuntoCantidad(conjunto) == 1;
}

quint8 ConjuntoPrimero(const Conjunto256& conjunto)
{
    return ConjuntoPrimeroODefecto(conjunto, 0);
}

quint8 ConjuntoPrimeroODefecto(const Conjunto256& conjunto, quint8 defecto)
{
    const int m = conjunto.siguiente(1);
    return m < 0 ? defecto : quint8(m);
}

int ConjuntoCantidad(const Conjunto256& conjunto)
{
    return conjunto.cantidad() - (conjunto.contiene(0) ? 1 : 0);
}

QString EnterosATexto(const TAEnteros& enteros)
{
    QStringList partes;
    for (int n : enteros) {
        if (n != 0)
            partes += QString::number(n);
    }
    return partes.join(QLatin1Char(','));
}

void TextoAEnteros(const QString& texto, TAEnteros& enteros)
{
    enteros.fill(0);
    size_t guardados = 0;
    QString digitos;
    const auto guardar = [&] {
        if (guardados == enteros.size())
            return;
        bool ok = false;
        const int n = digitos.toInt(&ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("'%1' no es un número entero válido").arg(digitos).toStdString());
        enteros[guardados++] = n;
        digitos.clear();
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
        else if (c == QLatin1Char(','))
            guardar();
        if (i == texto.size() - 1 && c != QLatin1Char(','))
            guardar();
    }
}

int CantidadEntre(int primero, int ultimo)
{
    if (ultimo <= primero)
        return 0;
    return int(std::min<qint64>(qint64(ultimo) - primero, std::numeric_limits<int>::max()));
}
