#include "FiscalSimulado1g.h"

#include "Cp1252.h"
#include "TramaFiscal1g.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

using namespace TramaFiscal1g;

namespace {

// Fiscal status bits the simulator sets.
constexpr quint16 kComandoNoReconocido = 0x0008;
constexpr quint16 kCampoInvalido = 0x0010;
constexpr quint16 kInvalidoParaEstado = 0x0020;
constexpr quint16 kMemoriaLlena = 0x0080;
constexpr quint16 kFiscalizado = 0x0600;

constexpr int kLibre = 2;
constexpr int kFiscalAbierto = 3;
constexpr int kNotaCredito = 13;
constexpr int kRemito = 20;
constexpr int kDNFH = 23;

QByteArray hex4(uint v)
{
    return QByteArray::number(v & 0xFFFF, 16).toUpper().rightJustified(4, '0');
}

double numero(const QByteArray& b)
{
    return b.trimmed().toDouble();
}

QJsonObject inicializacionPorDefecto()
{
    return QJsonObject { { QStringLiteral("CUIT"), QStringLiteral("30712345678") },
        { QStringLiteral("RazonSocial"), QStringLiteral("Ferretería Sur SA") },
        { QStringLiteral("NroSerie"), QStringLiteral("HSR0001234") },
        { QStringLiteral("FechaInic"), QStringLiteral("240102") },
        { QStringLiteral("NroPtoVta"), QStringLiteral("0003") },
        { QStringLiteral("CodIBrutos"), QStringLiteral("9011234567") },
        { QStringLiteral("FechaInicAct"), QStringLiteral("200315") },
        { QStringLiteral("CondIva"), QStringLiteral("I") } };
}

QJsonArray configuracionPorDefecto()
{
    QJsonArray a { QStringLiteral("1000.00"), QStringLiteral("5000.00"), QStringLiteral("10.50"), QStringLiteral("1"),
        QStringLiteral("P"), QStringLiteral("N"), QStringLiteral("F") };
    while (a.size() < 17)
        a.append(QStringLiteral("N"));
    return a;
}

// A field of the command log: the text, or '#' and the bytes in hexadecimal when it holds control bytes.
QString campoRegistro(const QByteArray& b)
{
    for (char c : b)
        if (quint8(c) < 0x20 || quint8(c) == 0x7F)
            return QLatin1Char('#') + QString::fromLatin1(b.toHex());
    return DesdeCp1252(b);
}

} // namespace

TFiscalSimulado1g::TFiscalSimulado1g(QString archivoEstado, QString archivoRegistro, int modelo)
    : m_archivoEstado(std::move(archivoEstado))
    , m_archivoRegistro(std::move(archivoRegistro))
    , m_modelo(modelo)
{
}

void TFiscalSimulado1g::cargar()
{
    QFile f(m_archivoEstado);
    m_m = QJsonObject();
    if (f.open(QIODevice::ReadOnly))
        m_m = QJsonDocument::fromJson(f.readAll()).object();
    if (!m_m.contains(QStringLiteral("Inicializacion")))
        m_m.insert(QStringLiteral("Inicializacion"), inicializacionPorDefecto());
    if (!m_m.contains(QStringLiteral("Configuracion")))
        m_m.insert(QStringLiteral("Configuracion"), configuracionPorDefecto());
    if (!m_m.contains(QStringLiteral("Estado")))
        m_m.insert(QStringLiteral("Estado"), kLibre);
}

void TFiscalSimulado1g::guardar() const
{
    QFile f(m_archivoEstado + QStringLiteral(".nuevo"));
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QJsonDocument(m_m).toJson());
    f.close();
    std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(m_archivoEstado).constData());
}

void TFiscalSimulado1g::registrar(const QByteArray& comando, const QList<QByteArray>& campos) const
{
    if (m_archivoRegistro.isEmpty())
        return;
    QString l = QString::fromLatin1(comando.toHex());
    for (const QByteArray& c : campos)
        l += QLatin1Char('|') + campoRegistro(c);
    QFile f(m_archivoRegistro);
    if (f.open(QIODevice::Append))
        f.write(l.toUtf8() + '\n');
}

int TFiscalSimulado1g::entero(const char* clave) const
{
    return m_m.value(QLatin1String(clave)).toInt();
}

void TFiscalSimulado1g::fijar(const char* clave, const QJsonValue& v)
{
    m_m.insert(QLatin1String(clave), v);
}

QList<QByteArray> TFiscalSimulado1g::atender(QByteArray& pendiente)
{
    QList<QByteArray> piezas;
    for (;;) {
        Trama t;
        const Lectura l = Extraer(pendiente, t);
        if (l == Lectura::Incompleta)
            return piezas;
        if (l == Lectura::Invalida)
            continue;
        // The same frame again (the host did not get the answer): answered again, run once.
        if (t.secuencia == m_ultimaSecuencia && t.comando == m_ultimoComando) {
            piezas << m_ultimaRespuesta;
            continue;
        }
        cargar();
        registrar(t.comando, t.campos);
        if (m_m.value(QStringLiteral("SinRespuesta")).toBool())
            continue;
        QJsonObject llamadas = m_m.value(QStringLiteral("Llamadas")).toObject();
        const QString nombre = QString::fromLatin1(t.comando.toHex());
        const int vez = llamadas.value(nombre).toInt() + 1;
        llamadas.insert(nombre, vez);
        fijar("Llamadas", llamadas);
        m_errorFiscal = 0;
        QList<QByteArray> campos;
        bool fallo = false;
        for (const QJsonValue& v : m_m.value(QStringLiteral("Fallas")).toArray()) {
            const QJsonObject f = v.toObject();
            if (f.value(QStringLiteral("Comando")).toString() == nombre && f.value(QStringLiteral("Vez")).toInt() == vez) {
                campos = rechazo(quint16(f.value(QStringLiteral("StatusFiscal")).toInt(kCampoInvalido)));
                fallo = true;
            }
        }
        if (!fallo)
            campos = ejecutar(t.comando, t.campos);
        guardar();
        for (int i = 0; i < entero("Ocupado"); ++i)
            piezas << QByteArray(1, kDC2);
        const QByteArray respuesta = Armar(Trama { t.secuencia, t.comando, campos });
        m_ultimaSecuencia = t.secuencia;
        m_ultimoComando = t.comando;
        m_ultimaRespuesta = respuesta;
        piezas << respuesta;
    }
}

// The status words, then the data. The printer word's bit 16 sums up bits 1 to 7 and 15; the
// fiscal word's bit 16 bits 1 to 9.
QList<QByteArray> TFiscalSimulado1g::estado(const QList<QByteArray>& datos)
{
    uint imp = uint(entero("StatusImpresora"));
    if (imp & 0x407F)
        imp |= 0x8000;
    uint fis = kFiscalizado | uint(entero("StatusFiscal")) | m_errorFiscal;
    const int e = entero("Estado");
    if (e == kFiscalAbierto)
        fis |= 0x3000;
    else if (e == kNotaCredito || e == kRemito || e == kDNFH)
        fis |= 0x2000;
    if (entero("CierresZ") >= 3700)
        fis |= 0x0100;
    if (fis & 0x01FF)
        fis |= 0x8000;
    QList<QByteArray> r { hex4(imp), hex4(fis) };
    if (m_modelo == 101)
        r << hex4(m_errorFiscal ? 1 : 0);
    return r + datos;
}

QList<QByteArray> TFiscalSimulado1g::rechazo(quint16 bitFiscal)
{
    m_errorFiscal = bitFiscal;
    return estado();
}

QList<QByteArray> TFiscalSimulado1g::ejecutar(const QByteArray& comando, const QList<QByteArray>& campos)
{
    // A printer out of paper or failing prints nothing; its status words say why.
    if (entero("StatusImpresora") & 0x400C)
        return estado();
    if (m_modelo == 101)
        return tmu220(comando, campos);
    if (comando.size() != 1)
        return rechazo(kComandoNoReconocido);
    return m_modelo == 100 ? lx300(comando.at(0), campos) : hasar(comando.at(0), campos);
}

// Closes the open fiscal document: its number becomes the last of its letter; answers it.
int TFiscalSimulado1g::cerrarFiscal()
{
    const QJsonObject ab = m_m.value(QStringLiteral("Abierto")).toObject();
    const int nro = ab.value(QStringLiteral("Numero")).toInt();
    fijar(ab.value(QStringLiteral("A")).toBool() ? "UltimoA" : "UltimoBC", nro);
    fijar("Estado", kLibre);
    m_m.remove(QStringLiteral("Abierto"));
    return nro;
}

// The closing's figures, fields 3 to 23 of the answer; the Z empties the day.
QList<QByteArray> TFiscalSimulado1g::cierre(bool z, bool conTotales)
{
    if (entero("Estado") != kLibre)
        return rechazo(kInvalidoParaEstado);
    if (z && entero("CierresZ") >= 3800)
        return rechazo(kMemoriaLlena);
    const char* contador = z ? "CierresZ" : "CierresX";
    const int nro = entero(contador) + 1;
    fijar(contador, nro);
    const QJsonObject d = m_m.value(QStringLiteral("Dia")).toObject();
    auto n = [&](const char* k) { return QByteArray::number(d.value(QLatin1String(k)).toInt()); };
    auto m = [&](const char* k) { return QByteArray::number(d.value(QLatin1String(k)).toDouble(), 'f', 2); };
    QList<QByteArray> datos { QByteArray::number(nro) };
    if (conTotales)
        datos << n("Cancelados") << n("DNFH") << n("DNF") << n("DF") << n("DFA")
              << QByteArray::number(entero("UltimoBC")) << QByteArray::number(entero("UltimoA")) << m("Ventas")
              << m("IVA") << m("ImpInt") << m("Percep") << m("IvaNoInsc") << QByteArray::number(entero("UltimoNCBC"))
              << QByteArray::number(entero("UltimoNCA")) << m("VentasNC") << m("IVANC") << m("ImpIntNC")
              << m("PercepNC") << m("IvaNoInscNC") << QByteArray::number(entero("UltimoRemito"));
    if (z)
        m_m.remove(QStringLiteral("Dia"));
    return estado(datos);
}

QList<QByteArray> TFiscalSimulado1g::hasar(char c, const QList<QByteArray>& campos)
{
    const int e = entero("Estado");
    const QJsonObject ini = m_m.value(QStringLiteral("Inicializacion")).toObject();
    auto i = [&](const char* k) { return ACp1252(ini.value(QLatin1String(k)).toString()); };
    auto num = [&](const char* k) { return QByteArray::number(entero(k)); };
    QJsonObject dia = m_m.value(QStringLiteral("Dia")).toObject();
    auto sumar = [&](const char* k, double v) {
        dia.insert(QLatin1String(k), dia.value(QLatin1String(k)).toDouble() + v);
        fijar("Dia", dia);
    };
    switch (quint8(c)) {
    case '*':
        return estado({ num("UltimoBC"), "0000", num("UltimoA"), QByteArray::number(e), num("UltimoNCBC"),
            num("UltimoNCA"), num("UltimoRemito") });
    case 's':
        return estado({ i("CUIT"), i("RazonSocial"), i("NroSerie"), i("FechaInic"), i("NroPtoVta"), i("CodIBrutos"),
            i("FechaInicAct"), i("CondIva") });
    case '9':
        if (campos.value(0) != "X" && campos.value(0) != "Z")
            return rechazo(kCampoInvalido);
        return cierre(campos.value(0) == "Z", true);
    case '@': {
        if (e != kLibre)
            return rechazo(kInvalidoParaEstado);
        const char tipo = campos.value(0).isEmpty() ? 0 : campos.value(0).at(0);
        if (!QByteArray("01DEAB23").contains(tipo))
            return rechazo(kCampoInvalido);
        const bool a = QByteArray("0DA2").contains(tipo);
        const int nro = entero(a ? "UltimoA" : "UltimoBC") + 1;
        fijar("Estado", kFiscalAbierto);
        fijar("Abierto", QJsonObject { { QStringLiteral("A"), a }, { QStringLiteral("Numero"), nro } });
        return estado({ QByteArray::number(nro) });
    }
    case 'B': {
        if (e != kFiscalAbierto && e != kNotaCredito && e != kRemito && e != kDNFH)
            return rechazo(kInvalidoParaEstado);
        const double cant = numero(campos.value(1));
        const double precio = numero(campos.value(2));
        const double iva = numero(campos.value(3));
        const double impInt = numero(campos.value(5));
        if (cant <= 0 || precio < 0 || campos.size() < 4)
            return rechazo(kCampoInvalido);
        // Remitos of the P320 take 999 units at most.
        if (e == kRemito && m_modelo == 8 && cant > 999)
            return rechazo(kCampoInvalido);
        const bool base = campos.value(7) == "B";
        const double neto = cant * (base ? precio : precio / (1 + iva / 100));
        const bool nc = e == kNotaCredito;
        sumar(nc ? "VentasNC" : "Ventas", neto * (1 + iva / 100) + cant * impInt);
        sumar(nc ? "IVANC" : "IVA", neto * iva / 100);
        sumar(nc ? "ImpIntNC" : "ImpInt", cant * impInt);
        return estado();
    }
    case 'E': {
        if (e != kFiscalAbierto)
            return rechazo(kInvalidoParaEstado);
        const bool a = m_m.value(QStringLiteral("Abierto")).toObject().value(QStringLiteral("A")).toBool();
        sumar("DF", 1);
        if (a)
            sumar("DFA", 1);
        return estado({ QByteArray::number(cerrarFiscal()) });
    }
    case 0x80: {
        if (e != kLibre)
            return rechazo(kInvalidoParaEstado);
        const QByteArray tipo = campos.value(0);
        int nuevo = kDNFH;
        const char* contador = "UltimoDNFH";
        if (tipo == "R" || tipo == "4") {
            nuevo = kNotaCredito;
            contador = "UltimoNCA";
        } else if (tipo == "S") {
            nuevo = kNotaCredito;
            contador = "UltimoNCBC";
        } else if (tipo == "r") {
            nuevo = kRemito;
            contador = "UltimoRemito";
        }
        const int nro = entero(contador) + 1;
        fijar("Estado", nuevo);
        fijar("Abierto", QJsonObject { { QStringLiteral("Contador"), QString::fromLatin1(contador) },
                             { QStringLiteral("Numero"), nro } });
        return estado({ QByteArray::number(nro) });
    }
    case 0x81: {
        if (e != kNotaCredito && e != kRemito && e != kDNFH)
            return rechazo(kInvalidoParaEstado);
        const QJsonObject ab = m_m.value(QStringLiteral("Abierto")).toObject();
        const int nro = ab.value(QStringLiteral("Numero")).toInt();
        fijar(ab.value(QStringLiteral("Contador")).toString().toLatin1().constData(), nro);
        sumar("DNFH", 1);
        fijar("Estado", kLibre);
        m_m.remove(QStringLiteral("Abierto"));
        m_m.remove(QStringLiteral("Referencia"));
        return estado({ QByteArray::number(nro) });
    }
    case 0x82:
        if (e != kRemito || m_modelo != 35)
            return rechazo(e != kRemito ? kInvalidoParaEstado : kComandoNoReconocido);
        if (numero(campos.value(1)) <= 0)
            return rechazo(kCampoInvalido);
        return estado();
    case 0x93:
        if (e != kLibre)
            return rechazo(kInvalidoParaEstado);
        fijar("Referencia", DesdeCp1252(campos.value(1)));
        return estado();
    case 0x98:
        if (e == kFiscalAbierto)
            sumar("Cancelados", 1);
        fijar("Estado", kLibre);
        m_m.remove(QStringLiteral("Abierto"));
        m_m.remove(QStringLiteral("Referencia"));
        return estado();
    case 0xA1:
        return estado({ num("UltimoA"), "261231", "",
            m_modelo == 35 ? QByteArray() : ACp1252(m_m.value(QStringLiteral("CAI")).toString(QStringLiteral("51234567890123"))) });
    case 0xA2:
        return estado({ "3800", num("CierresZ"), QByteArray::number(3800 - entero("CierresZ")) });
    case ']': {
        QJsonObject enc = m_m.value(QStringLiteral("Encabezado")).toObject();
        enc.insert(QString::fromLatin1(campos.value(0)), DesdeCp1252(campos.value(1)));
        fijar("Encabezado", enc);
        return estado();
    }
    case '^':
        return estado({ ACp1252(m_m.value(QStringLiteral("Encabezado"))
                                   .toObject()
                                   .value(QString::fromLatin1(campos.value(0)))
                                   .toString()) });
    case 'e': {
        QJsonObject p = m_m.value(QStringLiteral("Parametros")).toObject();
        p.insert(QString::fromLatin1(campos.value(0)), DesdeCp1252(campos.value(1)));
        fijar("Parametros", p);
        return estado();
    }
    case 'f': {
        QList<QByteArray> r;
        for (const QJsonValue& v : m_m.value(QStringLiteral("Configuracion")).toArray())
            r << v.toString().toLatin1();
        return estado(r);
    }
    case 'd': {
        if (e != kLibre)
            return rechazo(kInvalidoParaEstado);
        QJsonArray conf = m_m.value(QStringLiteral("Configuracion")).toArray();
        for (int k = 0; k < campos.size() && k < conf.size(); ++k)
            conf[k] = QString::fromLatin1(campos.at(k));
        fijar("Configuracion", conf);
        return estado();
    }
    case '<': {
        const int n = campos.value(0).toInt();
        if (n < 1 || n > entero("CierresZ"))
            return rechazo(kCampoInvalido);
        return estado({ QByteArray::number(n) });
    }
    case ':': {
        const int desde = campos.value(0).toInt();
        const int hasta = campos.value(1).toInt();
        if (desde < 1 || hasta < desde || hasta > entero("CierresZ"))
            return rechazo(kCampoInvalido);
        return estado();
    }
    case ';':
        if (campos.value(0).size() != 6 || campos.value(1).size() != 6)
            return rechazo(kCampoInvalido);
        return estado();
    case 'Y': {
        const QString fija = m_m.value(QStringLiteral("FechaHora")).toString();
        const QString f = fija.isEmpty() ? QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss")) : fija;
        return estado({ f.left(6).toLatin1(), f.mid(6, 6).toLatin1() });
    }
    case 'X':
        if (e != kLibre)
            return rechazo(kInvalidoParaEstado);
        if (campos.value(0).size() != 6 || campos.value(1).size() != 6)
            return rechazo(kCampoInvalido);
        fijar("FechaHora", QString::fromLatin1(campos.value(0) + campos.value(1)));
        return estado();
    default:
        return rechazo(kComandoNoReconocido);
    }
}

QList<QByteArray> TFiscalSimulado1g::lx300(char c, const QList<QByteArray>& campos)
{
    const int e = entero("Estado");
    const QJsonObject ini = m_m.value(QStringLiteral("Inicializacion")).toObject();
    auto i = [&](const char* k) { return ACp1252(ini.value(QLatin1String(k)).toString()); };
    switch (c) {
    case '*':
        if (campos.value(0) == "C")
            return estado({ i("CUIT"), i("RazonSocial"), i("NroPtoVta"), i("CondIva") });
        if (campos.value(0) == "N")
            return estado({ i("NroSerie") });
        return estado();
    case '9':
        if (campos.value(0) != "X" && campos.value(0) != "Z")
            return rechazo(kCampoInvalido);
        return cierre(campos.value(0) == "Z", false);
    case 'X': {
        const QString fija = m_m.value(QStringLiteral("FechaHora")).toString();
        const QString f = fija.isEmpty() ? QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss")) : fija;
        return estado({ f.left(6).toLatin1(), f.mid(6, 6).toLatin1() });
    }
    case ':':
        return estado();
    case '`': {
        if (e != kLibre)
            return rechazo(kInvalidoParaEstado);
        if (campos.size() != 19)
            return rechazo(kCampoInvalido);
        const bool a = campos.at(2) == "A";
        fijar("Estado", kFiscalAbierto);
        fijar("Abierto", QJsonObject { { QStringLiteral("A"), a },
                             { QStringLiteral("Numero"), entero(a ? "UltimoA" : "UltimoBC") + 1 } });
        return estado();
    }
    case 'b':
        if (e != kFiscalAbierto)
            return rechazo(kInvalidoParaEstado);
        if (campos.size() != 12 || campos.at(1).toLongLong() <= 0)
            return rechazo(kCampoInvalido);
        return estado();
    case 'd':
        if (e != kFiscalAbierto)
            return rechazo(kInvalidoParaEstado);
        if (campos.value(2) == "C") {
            fijar("Estado", kLibre);
            m_m.remove(QStringLiteral("Abierto"));
        }
        return estado();
    case 'e': {
        if (e != kFiscalAbierto)
            return rechazo(kInvalidoParaEstado);
        return estado({ QByteArray::number(cerrarFiscal()).rightJustified(8, '0') });
    }
    default:
        return rechazo(kComandoNoReconocido);
    }
}

QList<QByteArray> TFiscalSimulado1g::tmu220(const QByteArray& comando, const QList<QByteArray>& campos)
{
    const int e = entero("Estado");
    const quint16 codigo = comando.size() == 2 ? quint16((quint8(comando.at(0)) << 8) | quint8(comando.at(1))) : 0;
    switch (codigo) {
    case 0x0001:
        return estado();
    case 0x0801:
    case 0x0802:
        return cierre(codigo == 0x0801, false);
    case 0x0A01:
        if (e != kLibre)
            return rechazo(kInvalidoParaEstado);
        fijar("Estado", kFiscalAbierto);
        fijar("Abierto", QJsonObject { { QStringLiteral("Numero"), entero("UltimoBC") + 1 } });
        return estado();
    case 0x0A02:
        if (e != kFiscalAbierto)
            return rechazo(kInvalidoParaEstado);
        if (campos.size() < 5 || campos.at(2).toLongLong() <= 0)
            return rechazo(kCampoInvalido);
        return estado();
    case 0x0A06: {
        if (e != kFiscalAbierto)
            return rechazo(kInvalidoParaEstado);
        return estado({ QByteArray::number(cerrarFiscal()).rightJustified(8, '0') });
    }
    case 0x0A07:
        fijar("Estado", kLibre);
        m_m.remove(QStringLiteral("Abierto"));
        return estado();
    default:
        return rechazo(kComandoNoReconocido);
    }
}
