#pragma once
// Writes print-form records of the three versions for the tests, byte by byte, independently of
// the reader: what a form designer would have written.

#include "Cp1252.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QtEndian>
#include <cstring>

struct CampoPrueba {
    QString texto;
    qint32 top = 0;
    qint32 left = 0;
    qint32 alto = 14;
    qint32 ancho = 100;
    QString fuente = QStringLiteral("Arial");
    qint32 tamanio = 10;
    quint32 color = 0;
    quint8 estilo = 0;
    quint8 charset = 0;
    quint8 b221 = 0; // field slots: carried over, never read
    quint8 b234 = 0; // image fields: carried over, never read
    quint8 b235 = 0;
};

struct CajaPrueba {
    QString nombre = QStringLiteral("Caja");
    qint32 top = 0;
    qint32 left = 0;
    qint32 alto = 50;
    qint32 ancho = 50;
    qint32 grosor = 1;
    quint8 b124 = 0;
    quint32 relleno = 0xFFFFFF; // V21 only
};

struct ImagenPrueba {
    QString nombre = QStringLiteral("Logo");
    qint32 top = 0;
    qint32 left = 0;
    qint32 alto = 40;
    qint32 ancho = 40;
};

struct FormularioPrueba {
    QString version = QStringLiteral("V21");
    quint8 papel = 9; // A4
    quint16 ancho = 794;
    quint16 alto = 1123;
    quint8 orientacion = 0;
    quint8 renglones = 20;
    quint8 anchoDescripcion = 60; // V2 and V21
    quint8 multiHoja = 0; // V2 and V21
    QMap<int, CampoPrueba> campos; // slot 0 .. 511
    QMap<int, CampoPrueba> imagenCampos; // 0 .. 254
    QMap<int, CajaPrueba> cajas;
    QMap<int, ImagenPrueba> imagenes;

    struct Disenio {
        int tamanio, campos, cajas, tamanioCaja, imagenes, imagenCampos;
    };
    Disenio disenio() const
    {
        if (version == QLatin1String("V1"))
            return { 244270, 18, 120850, 128, 153490, 184090 };
        if (version == QLatin1String("V2"))
            return { 304452, 20, 120852, 128, 153492, 184092 };
        return { 305472, 20, 120852, 132, 154512, 185112 };
    }

    static void texto(char* p, const QString& t)
    {
        const QByteArray b = ACp1252(t).left(100);
        p[0] = char(b.size());
        std::memcpy(p + 1, b.constData(), size_t(b.size()));
    }
    static void i32(char* p, qint32 v) { qToLittleEndian<qint32>(v, p); }

    static void campo(char* p, const CampoPrueba& c, bool esImagen)
    {
        texto(p, c.texto);
        i32(p + 104, c.top);
        i32(p + 108, c.left);
        i32(p + 112, c.alto);
        i32(p + 116, c.ancho);
        texto(p + 120, c.fuente);
        p[221] = char(c.b221);
        i32(p + 224, c.tamanio);
        qToLittleEndian<quint32>(c.color, p + 228);
        p[232] = char(c.estilo);
        p[233] = char(c.charset);
        if (esImagen) {
            p[234] = char(c.b234);
            p[235] = char(c.b235);
        }
    }

    QByteArray bytes() const
    {
        const Disenio d = disenio();
        QByteArray r(d.tamanio, '\0');
        char* p = r.data();
        texto(p, version);
        p[11] = char(papel);
        qToLittleEndian<quint16>(ancho, p + 12);
        qToLittleEndian<quint16>(alto, p + 14);
        p[16] = char(orientacion);
        p[17] = char(renglones);
        if (version != QLatin1String("V1")) {
            p[18] = char(anchoDescripcion);
            p[19] = char(multiHoja);
        }
        for (auto it = campos.begin(); it != campos.end(); ++it)
            campo(p + d.campos + it.key() * 236, it.value(), false);
        for (auto it = imagenCampos.begin(); it != imagenCampos.end(); ++it)
            campo(p + d.imagenCampos + it.key() * 236, it.value(), true);
        for (auto it = cajas.begin(); it != cajas.end(); ++it) {
            char* c = p + d.cajas + it.key() * d.tamanioCaja;
            texto(c, it->nombre);
            i32(c + 104, it->top);
            i32(c + 108, it->left);
            i32(c + 112, it->alto);
            i32(c + 116, it->ancho);
            i32(c + 120, it->grosor);
            c[124] = char(it->b124);
            if (d.tamanioCaja > 128)
                qToLittleEndian<quint32>(it->relleno, c + 128);
        }
        for (auto it = imagenes.begin(); it != imagenes.end(); ++it) {
            char* c = p + d.imagenes + it.key() * 120;
            texto(c, it->nombre);
            i32(c + 104, it->top);
            i32(c + 108, it->left);
            i32(c + 112, it->alto);
            i32(c + 116, it->ancho);
        }
        return r;
    }

    bool guardar(const QString& archivo) const
    {
        QFile f(archivo);
        return f.open(QIODevice::WriteOnly) && f.write(bytes()) == disenio().tamanio;
    }
};

inline QByteArray LeerBytes(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
