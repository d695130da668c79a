#include "qmkMensajes.h"
#include "ui/qmkABM.h"
#include "ui/qmkSonidos.h"

#include <QFile>
#include <QtEndian>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

class Grabador : public PresentadorMensajes {
public:
    QStringList textos;
    int respuesta = mrCancel;
    bool siNoRespuesta = true;
    void mensaje(Icono, const QString&, const QString& texto) override { textos << texto; }
    bool siNo(const QString&, const QString& texto) override
    {
        textos << texto;
        return siNoRespuesta;
    }
    int temporizado(const QString&, int, int) override { return mrCancel; }
    bool confirmaConTecla(const QString&, int) override { return false; }
    void procesoMostrar(int, const QString&) override { }
    void procesoCerrar() override { }
    int conBotones(
        const QString&, const QString& texto, TMsgDlgType, const TMsgDlgButtons&, const QStringList&) override
    {
        textos << texto;
        return respuesta;
    }
};

// A record kept in memory: the stored values and the ones being edited.
class Registro : public TABMDatos {
public:
    QVariantMap guardado { { "Codigo", "A1" }, { "Nombre", "Perno" }, { "Estado", 20 } };
    QVariantMap editado = guardado;
    int grabaciones = 0;
    bool borrado = false;
    bool fallaAlGrabar = false;

    bool modificado() const override { return editado != guardado; }
    bool grabar() override
    {
        if (fallaAlGrabar)
            return false;
        guardado = editado;
        ++grabaciones;
        return true;
    }
    void cancelar() override { editado = guardado; }
    void editar() override { }
    bool borrar() override { return borrado = true; }
    void cerrar() override { }
    QVariant valor(const QString& campo) const override { return editado.value(campo); }
    void setValor(const QString& campo, const QVariant& v) override { editado[campo] = v; }
};

class Indice : public TABMIndice {
public:
    int fila = 0;
    int filas = 5;
    int refrescos = 0;
    QString localizado;
    void primero() override { fila = 0; }
    void anterior() override { fila = qMax(0, fila - 1); }
    void siguiente() override { fila = qMin(filas - 1, fila + 1); }
    void ultimo() override { fila = filas - 1; }
    void refrescar() override { ++refrescos; }
    bool localizar(const QString& codigo) override
    {
        localizado = codigo;
        return true;
    }
};

const QString kPregunta = QStringLiteral("Desea guardar las modificaciones realizadas?");

} // namespace

class TstQmkABM : public QObject {
    Q_OBJECT

    Grabador m_grabador;
    QDialog* m_form = nullptr;
    QLineEdit* m_codigo = nullptr;
    QPushButton* m_grabar = nullptr;
    QPushButton* m_borrar = nullptr;
    Registro* m_registro = nullptr;
    Indice* m_indice = nullptr;
    TABM m_abm;

    void iniciar(TipoFuncNormalizarCodigo normalizar = {})
    {
        InicABM(m_abm, m_form, m_indice, m_registro, 0, QString(), 0, m_codigo, "Codigo", 10,
            std::move(normalizar), m_borrar, m_grabar, "Estado");
    }

private slots:
    void initTestCase() { InstalarPresentadorMensajes(&m_grabador); }
    void cleanupTestCase() { InstalarPresentadorMensajes(nullptr); }

    void init()
    {
        m_form = new QDialog;
        m_codigo = new QLineEdit(m_form);
        m_grabar = new QPushButton(m_form);
        m_borrar = new QPushButton(m_form);
        m_registro = new Registro;
        m_indice = new Indice;
        m_grabador.textos.clear();
        m_grabador.respuesta = mrCancel;
        iniciar();
        m_form->show();
    }

    void cleanup()
    {
        delete m_form;
        delete m_registro;
        delete m_indice;
    }

    void grabaYUbicaElCodigo()
    {
        QVERIFY(!ABMGrabar(m_abm));
        m_registro->setValor("Nombre", "Tornillo");
        QVERIFY(ABMGrabar(m_abm));
        QCOMPARE(m_registro->guardado.value("Nombre").toString(), "Tornillo");
        QCOMPARE(m_indice->refrescos, 1);
        QCOMPARE(m_indice->localizado, "A1");
        QVERIFY(!m_grabar->isEnabled());
        QVERIFY(m_grabador.textos.isEmpty());
    }

    // A record without code is refused: no success reported, its changes still there to finish.
    void codigoVacioNoSeGrabaNiSePierde()
    {
        m_registro->setValor("Codigo", "  ");
        m_registro->setValor("Nombre", "Tuerca");
        QVERIFY(!ABMGrabar(m_abm));
        QCOMPARE(m_grabador.textos, QStringList { kABMCodigoVacio });
        QCOMPARE(m_registro->grabaciones, 0);
        QCOMPARE(m_registro->valor("Nombre").toString(), "Tuerca");
        QVERIFY(m_registro->modificado());

        // Closing with Yes does not throw the changes away either: the screen stays open.
        m_grabador.respuesta = mrYes;
        QVERIFY(!ABMCerrar(m_abm));
        QVERIFY(m_form->isVisible());
        QVERIFY(m_registro->modificado());

        // A normaliser that yields a code lets the save go on with it.
        iniciar([](const QString&) { return QStringLiteral("000001"); });
        QVERIFY(ABMGrabar(m_abm));
        QCOMPARE(m_registro->guardado.value("Codigo").toString(), "000001");
    }

    void cerrar_data()
    {
        QTest::addColumn<bool>("cambiado");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("cerrada");
        QTest::addColumn<QString>("nombreGuardado");
        QTest::addColumn<QString>("nombreEditado");
        QTest::newRow("sin cambios cierra sin preguntar") << false << int(mrCancel) << true << "Perno"
                                                          << "Perno";
        QTest::newRow("si graba y cierra") << true << int(mrYes) << true << "Arandela"
                                           << "Arandela";
        QTest::newRow("no descarta y cierra") << true << int(mrNo) << true << "Perno"
                                              << "Perno";
        QTest::newRow("cancelar sigue editando") << true << int(mrCancel) << false << "Perno"
                                                 << "Arandela";
    }

    void cerrar()
    {
        QFETCH(bool, cambiado);
        QFETCH(int, respuesta);
        QFETCH(bool, cerrada);
        QFETCH(QString, nombreGuardado);
        QFETCH(QString, nombreEditado);
        if (cambiado)
            m_registro->setValor("Nombre", "Arandela");
        m_grabador.respuesta = respuesta;
        QCOMPARE(ABMFormKeyDown(m_abm, Qt::Key_Escape, Qt::NoModifier), true);
        QCOMPARE(m_grabador.textos, cambiado ? QStringList { kPregunta } : QStringList {});
        QCOMPARE(m_form->isVisible(), !cerrada);
        QCOMPARE(m_registro->guardado.value("Nombre").toString(), nombreGuardado);
        QCOMPARE(m_registro->editado.value("Nombre").toString(), nombreEditado);
    }

    void cerrarConFallaAlGrabarNoCierra()
    {
        m_registro->setValor("Nombre", "Arandela");
        m_registro->fallaAlGrabar = true;
        m_grabador.respuesta = mrYes;
        QVERIFY(!ABMCerrar(m_abm));
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_registro->editado.value("Nombre").toString(), "Arandela");
    }

    // Moving off a changed record asks; Cancel stays on it with the changes, No drops them and moves.
    void navegar()
    {
        ABMFormKeyDown(m_abm, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(m_indice->fila, 4);
        ABMFormKeyDown(m_abm, Qt::Key_PageUp, Qt::NoModifier);
        QCOMPARE(m_indice->fila, 3);

        m_registro->setValor("Nombre", "Arandela");
        m_grabador.respuesta = mrCancel;
        ABMFormKeyDown(m_abm, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(m_indice->fila, 3);
        QVERIFY(m_registro->modificado());

        m_grabador.respuesta = mrNo;
        ABMFormKeyDown(m_abm, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(m_indice->fila, 0);
        QVERIFY(!m_registro->modificado());
        QCOMPARE(m_registro->grabaciones, 0);
    }

    void borrar()
    {
        QVERIFY(ABMBorrar(m_abm, m_borrar, false, 22));
        QCOMPARE(m_grabador.textos.first(), "¿Borra Código : A1?");
        QCOMPARE(m_registro->guardado.value("Estado").toInt(), 22);
        QVERIFY(!m_registro->borrado);

        QVERIFY(ABMBorrar(m_abm, m_borrar, true, 0));
        QVERIFY(m_registro->borrado);
        QCOMPARE(m_indice->refrescos, 2);

        m_grabador.siNoRespuesta = false;
        m_registro->borrado = false;
        QVERIFY(!ABMBorrar(m_abm, m_borrar, true, 0));
        QVERIFY(!m_registro->borrado);
    }

    // No audio device here: sounds are skipped, never fatal; muted ones are never started.
    void sonidos()
    {
        QVERIFY(!ReproducirSonidoRecurso("NoExiste"));
        GanchosSonidos::esSoundsMute = [] { return true; };
        QVERIFY(!ReproducirSonidoRecurso("Error1"));
        GanchosSonidos::esSoundsMute = nullptr;

        // The sounds the message boxes and document screens play ship inside the program: short
        // 16-bit PCM WAVE files.
        for (const char* nombre : { "Error1", "Confirm1", "Add1" }) {
            QFile f(QStringLiteral(":/recursos/sonidos/%1.wav").arg(QLatin1String(nombre)));
            QVERIFY2(f.open(QIODevice::ReadOnly), nombre);
            const QByteArray wav = f.readAll();
            QVERIFY(wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE");
            const auto bytesPorSegundo = qFromLittleEndian<quint32>(wav.constData() + 28);
            QVERIFY(bytesPorSegundo > 0);
            QVERIFY2(double(wav.size() - 44) / bytesPorSegundo < 1.0, nombre);
        }
    }
};

QTEST_MAIN(TstQmkABM)
#include "tst_qmkABM.moc"
