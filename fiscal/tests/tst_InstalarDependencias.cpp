// The check of what the program needs of the system: on a complete installation it reports success
// in the Part's words; an authorities file that is not there makes it report the limited mode.

#include "ClienteHTTP.h"
#include "InstalarDependencias.h"
#include "RegistroMensajes.h"

#include <QApplication>
#include <QtTest>

class TstInstalarDependencias : public QObject {
    Q_OBJECT

    RegistroMensajes m_msj;

private slots:
    void init() { m_msj.limpiar(); }

    void completa()
    {
        QVERIFY2(DependenciasFaltantes().isEmpty(), qPrintable(DependenciasFaltantes().join(", ")));
        QVERIFY(InstalarDependencias(false, false));
        QVERIFY(m_msj.vacio());
        QVERIFY(InstalarDependencias(true, true));
        QCOMPARE(m_msj.textos(), QStringList { "Dependencias instaladas correctamente." });
    }

    void sinAutoridades()
    {
        FijarAutoridadesHTTP(QStringLiteral("/no/existe/ca.pem"));
        QVERIFY(!InstalarDependencias(true, false));
        FijarAutoridadesHTTP(QString());
        QCOMPARE(m_msj.textos(),
            QStringList { "Algunas dependencias, no se han instalado correctamente.\n"
                          "Es posible que algunas funciones del sistema funcionan en forma limitada." });
        QVERIFY(DependenciasFaltantes().isEmpty());
    }
};

QTEST_MAIN(TstInstalarDependencias)
#include "tst_InstalarDependencias.moc"
