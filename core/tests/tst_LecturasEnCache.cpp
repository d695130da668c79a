#include "LecturasEnCache.h"

#include <QTest>

namespace {

// A look-up that counts its reads and answers the current value of the row it stands for.
struct TFila {
    int lecturas = 0;
    QVariant valor = 1;

    QVariant leer(TAlcanceLectura alcance, const QString& clave = QStringLiteral("fila"))
    {
        return LecturaRecordada(alcance, clave, [this] {
            ++lecturas;
            return valor;
        });
    }
};

} // namespace

class TstLecturasEnCache : public QObject {
    Q_OBJECT

private slots:
    // Without a scope every look-up reads: the editor on screen sees every change at once.
    void sinAlcanceSiempreLee()
    {
        TFila f;
        f.leer(TAlcanceLectura::Corrida);
        f.valor = 2;
        QCOMPARE(f.leer(TAlcanceLectura::Documento), QVariant(2));
        QCOMPARE(f.lecturas, 2);
        QVERIFY(!TLecturasEnCache::Abierta());
    }

    // A batch keeps its settings across its documents; each document keeps its own rate and time,
    // and the next document reads them again.
    void cadaAlcanceGuardaLoSuyo()
    {
        TFila ajuste;
        TFila cotizacion;
        {
            TLecturasEnCache corrida;
            for (int documento = 1; documento <= 2; ++documento) {
                TLecturasEnCache unDocumento;
                cotizacion.valor = documento * 10;
                QCOMPARE(cotizacion.leer(TAlcanceLectura::Documento), QVariant(documento * 10));
                QCOMPARE(cotizacion.leer(TAlcanceLectura::Documento), QVariant(documento * 10));
                ajuste.valor = documento;
                QCOMPARE(ajuste.leer(TAlcanceLectura::Corrida), QVariant(1));
            }
            QCOMPARE(cotizacion.lecturas, 2);
            QCOMPARE(ajuste.lecturas, 1);
        }
        // The batch is over: its answers go with it.
        QVERIFY(!TLecturasEnCache::Abierta());
        ajuste.valor = 3;
        TLecturasEnCache otra;
        QCOMPARE(ajuste.leer(TAlcanceLectura::Corrida), QVariant(3));
    }

    // One scope alone is both the batch and the document; keys do not mix.
    void unAlcanceSoloYClavesDistintas()
    {
        TLecturasEnCache solo;
        TFila a;
        TFila b;
        b.valor = 2;
        QCOMPARE(a.leer(TAlcanceLectura::Corrida, QStringLiteral("a")), QVariant(1));
        QCOMPARE(b.leer(TAlcanceLectura::Documento, QStringLiteral("b")), QVariant(2));
        QCOMPARE(a.leer(TAlcanceLectura::Documento, QStringLiteral("a")), QVariant(1));
        QCOMPARE(a.lecturas + b.lecturas, 2);
    }

    // A read that failed is not kept: the next look-up tries again.
    void unaLecturaFallidaNoSeGuarda()
    {
        TLecturasEnCache corrida;
        TFila f;
        f.valor = QVariant();
        QVERIFY(!f.leer(TAlcanceLectura::Corrida).isValid());
        f.valor = 5;
        QCOMPARE(f.leer(TAlcanceLectura::Corrida), QVariant(5));
        QCOMPARE(f.lecturas, 2);
    }
};

QTEST_GUILESS_MAIN(TstLecturasEnCache)
#include "tst_LecturasEnCache.moc"
