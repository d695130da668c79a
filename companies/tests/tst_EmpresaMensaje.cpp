// The messages of a company: text notes written and printed, recordings made on a stand-in
// microphone, stored whole and played back, and the read-only showing when a company is chosen.

#include "DtMod.h"
#include "EmpresaMensaje.h"
#include "EmpresaMensajeDatos.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvCapturas.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "qmkGanchos.h"
#include "qmkGrabadorAudio.h"
#include "qmkReporte.h"
#include "qmkWav.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

constexpr int kPermModificar = 14;


// A tone of the base file's format: 8-bit unsigned, 8,000 samples per second, one channel.
QByteArray tono(int muestras)
{
    QByteArray b(muestras, '\0');
    for (int i = 0; i < muestras; ++i)
        b[i] = char(128 + int(100 * std::sin(i * 0.2)));
    return b;
}

// The stand-in microphone: it checks the base file it is given and saves a generated tone.
struct TGrabadorPrueba final : TGrabadorAudio {
    static inline QByteArray s_muestras = tono(2001);
    static inline QString s_base;
    static inline bool s_grabando = false;
    TFormatoWav formato;

    bool abrir(const QString& base) override
    {
        s_base = base;
        QFile f(base);
        QByteArray m;
        return f.open(QIODevice::ReadOnly) && LeerWav(f.readAll(), formato, m);
    }
    bool grabar() override { return s_grabando = true; }
    void detener() override { s_grabando = false; }
    qint64 duracionMs() const override { return DuracionWavMs(formato, s_muestras.size()); }
    bool guardar(const QString& archivo) override
    {
        QFile f(archivo);
        return f.open(QIODevice::WriteOnly) && f.write(ArmarWav(formato, s_muestras)) > 0;
    }
    QString error() const override { return {}; }
};

} // namespace

class TstEmpresaMensaje : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_empmsj"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    TREmpresa m_E;
    QDateTime m_ahora;

    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    void mensaje(const QString& texto, int estado = 20)
    {
        ejecutar(QStringLiteral("INSERT INTO Empresas_Mensajes (Id_Empresa, CodEmpresa, FechaAlta, Mensaje, Estado) "
                                "VALUES (%1, 'C1', '2024-03-0%2 10:00:00', '%3', %4)")
                     .arg(m_E.IdEmpresa)
                     .arg(valor("SELECT COUNT(*) FROM Empresas_Mensajes").toInt() + 1)
                     .arg(texto)
                     .arg(estado));
    }
    // Opens the edit form on the company and runs accion on it.
    int abrir(std::function<void(QDialog*)> accion)
    {
        alAbrirse(std::move(accion));
        return AbrirEmpresaMensaje(m_E);
    }
    // Whether MostrarMensajesEmpresa showed its form; the form is accepted at once.
    bool mostro(const TREmpresa& e, QString* titulo = nullptr)
    {
        bool visto = false;
        QObject ambito;
        alAbrirseEnOrden(nullptr, nullptr,
            { [&](QDialog* d) {
                visto = true;
                if (titulo)
                    *titulo = d->windowTitle();
                QVERIFY(!hijo<QPushButton>(d, "BtnNuevo")->isVisible());
                QVERIFY(!hijo<QPushButton>(d, "BtnCancelar")->isVisible());
                QCOMPARE(hijo<QPushButton>(d, "BtnAceptar")->text(), QStringLiteral("&Aceptar"));
                d->accept();
            } },
            &ambito);
        MostrarMensajesEmpresa(e);
        return visto;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        ejecutar(QStringLiteral("INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, TipoDocumento, "
                                "CodCondIVA, Estado, TieneMensaje) VALUES (1, 1, 'C1', 'Cliente uno', 'C', 80, 2, 20, 1)"));
        m_E.IdEmpresa = valor("SELECT Id_Empresa FROM Empresas WHERE Codigo = 'C1'").toInt();
        m_E.Codigo = QStringLiteral("C1");
        m_E.Nombre = QStringLiteral("Cliente uno");
        m_E.TieneMensaje = true;
        FijarFabricaGrabadorAudio([] { return std::make_unique<TGrabadorPrueba>(); });
        FijarRelojMensajesAudio([this] { return m_ahora; });
    }
    void cleanupTestCase()
    {
        FijarFabricaGrabadorAudio({});
        FijarRelojMensajesAudio({});
        FijarReproductorAudio({});
        FijarVistaPreviaReportes({});
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    void init()
    {
        m_msj.limpiar();
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.Usuario = QStringLiteral("ana");
        m_ahora = QDateTime(QDate(2024, 3, 1), QTime(10, 0));
    }
    void cleanup()
    {
        Ganchos::esUsuarioTecnico = nullptr;
        ejecutar(QStringLiteral("DELETE FROM UsuariosPermisos"));
        ejecutar(QStringLiteral("DELETE FROM Empresas_Mensajes"));
        ejecutar(QStringLiteral("DELETE FROM Empresas_MensajesAudio"));
        FijarVistaPreviaReportes({});
    }

    // The WAVE files: what is written reads back, odd blocks are padded, and foreign files and
    // cut ones are refused; the program's base file is of the recorder's format.
    void archivosWav()
    {
        const TFormatoWav f;
        for (int n : { 0, 1, 160, 2001 }) {
            const QByteArray wav = ArmarWav(f, tono(n));
            QCOMPARE(wav.size() % 2, 0);
            TFormatoWav leido { 1, 2, 16 };
            QByteArray muestras;
            QVERIFY(LeerWav(wav, leido, muestras));
            QCOMPARE(muestras, tono(n));
            QCOMPARE(leido.muestrasPorSegundo, 8000);
            QCOMPARE(leido.bitsPorMuestra, 8);
        }
        QByteArray muestras;
        TFormatoWav leido;
        QByteArray cortado = ArmarWav(f, tono(100));
        cortado.chop(10);
        QVERIFY(!LeerWav(cortado, leido, muestras));
        QVERIFY(!LeerWav(QByteArray("RIFF\0\0\0\0AVI ", 12), leido, muestras));
        QByteArray noPcm = ArmarWav(f, tono(10));
        noPcm[20] = 3; // floating-point samples
        QVERIFY(!LeerWav(noPcm, leido, muestras));

        QFile base(QStringLiteral(":/recursos/sonidos/WAVBASEREC1.wav"));
        QVERIFY(base.open(QIODevice::ReadOnly));
        const QByteArray bytes = base.readAll();
        QCOMPARE(bytes.size(), 204);
        QVERIFY(LeerWav(bytes, leido, muestras));
        QCOMPARE(leido.muestrasPorSegundo, 8000);
        QCOMPARE(leido.canales, 1);
        QCOMPARE(leido.bitsPorMuestra, 8);
    }

    // A recording left running stops at the first tick at which 30.24 s have passed, is stored
    // whole with the user's name, and only then the limit is told; the temporary files go with
    // the form, and the stored row plays back byte for byte.
    void grabacionHastaElLimite()
    {
        Ganchos::esUsuarioTecnico = [] { return true; };
        QString base;
        QByteArray reproducido;
        FijarReproductorAudio([&](const QByteArray& wav) {
            reproducido = wav;
            return true;
        });
        abrir([&](QDialog* d) {
            auto* tabs = hijo<QTabWidget>(d, "TabsMensajes");
            QVERIFY(tabs->isTabVisible(1));
            tabs->setCurrentIndex(1);
            QTest::keyClick(d, Qt::Key_Insert);
            QVERIFY(TGrabadorPrueba::s_grabando);
            base = TGrabadorPrueba::s_base;
            QVERIFY(QFile::exists(base));
            QVERIFY(!hijo<QWidget>(d, "PnlBotones")->isEnabled());
            auto* tiempo = hijo<QLabel>(d, "LblTiempo");
            QCOMPARE(tiempo->text(), QStringLiteral("00:00:00"));
            capturarVentana(d, QStringLiteral("mensajes_grabando"));

            m_ahora = m_ahora.addMSecs(kLimiteMsjAudioMs - 1);
            QTRY_COMPARE_WITH_TIMEOUT(tiempo->text(), QStringLiteral("00:00:30"), 3000);
            QVERIFY(TGrabadorPrueba::s_grabando);
            QVERIFY(m_msj.vacio());

            m_ahora = m_ahora.addMSecs(1);
            QTRY_VERIFY_WITH_TIMEOUT(!TGrabadorPrueba::s_grabando, 3000);
            QCOMPARE(m_msj.textos(), QStringList { "Se ha alcanzado el Limite Max de 00:00:30" });
            QVERIFY(hijo<QWidget>(d, "PnlBotones")->isEnabled());
            auto* grilla = hijo<QTableView>(d, "GrillaAudio");
            QCOMPARE(grilla->model()->rowCount(), 1);
            QCOMPARE(grilla->model()->index(0, 3).data().toString(), QStringLiteral("ana"));
            hijo<QPushButton>(d, "BtnReproducir")->click();
            capturarVentana(d, QStringLiteral("mensajes_audio"));
            d->reject();
        });
        m_msj.limpiar();
        const qint64 id = valor("SELECT MAX(Id_Empresa_Mensaje) FROM Empresas_MensajesAudio").toLongLong();
        const QByteArray esperado = ArmarWav(TFormatoWav(), TGrabadorPrueba::s_muestras);
        QCOMPARE(LeerMensajeAudio(id), esperado);
        QCOMPARE(reproducido, esperado);
        QVERIFY(!QFile::exists(base));
        QCOMPARE(QDir(QFileInfo(base).absolutePath()).entryList({ QStringLiteral("*.wav") }), QStringList());
    }

    // Description and deletion of a recording, through the form; a deleted one leaves the list
    // but stays in the table.
    void descripcionYBajaDeAudio()
    {
        Ganchos::esUsuarioTecnico = [] { return true; };
        const qint64 id = InsertaMensajeAudio(m_E, QStringLiteral("un nombre largo de usuario"), ArmarWav({}, tono(8)));
        QVERIFY(id > 0);
        QCOMPARE(valor(QStringLiteral("SELECT Usuario FROM Empresas_MensajesAudio WHERE Id_Empresa_Mensaje = %1")
                           .arg(id))
                     .toString(),
            QStringLiteral("un nombre "));
        abrir([&](QDialog* d) {
            hijo<QTabWidget>(d, "TabsMensajes")->setCurrentIndex(1);
            auto* grilla = hijo<QTableView>(d, "GrillaAudio");
            alAbrirse([](QDialog* linea) {
                QCOMPARE(linea->windowTitle(), QStringLiteral("Editar descripción del audio"));
                linea->findChild<QLineEdit*>()->setText(QStringLiteral("Pedido de Mayo"));
                linea->accept();
            });
            QTest::keyClick(d, Qt::Key_F4);
            QCOMPARE(grilla->model()->index(0, 2).data().toString(), QStringLiteral("Pedido de Mayo"));
            m_msj.responder(mrYes);
            QTest::keyClick(d, Qt::Key_Delete);
            QCOMPARE(m_msj.textos(), QStringList { "Eliminar Mensaje Audio?" });
            QCOMPARE(grilla->model()->rowCount(), 0);
            QVERIFY(!hijo<QPushButton>(d, "BtnReproducir")->isEnabled());
            d->reject();
        });
        QCOMPARE(valor(QStringLiteral("SELECT Estado FROM Empresas_MensajesAudio WHERE Id_Empresa_Mensaje = %1")
                           .arg(id))
                     .toInt(),
            22);
        m_msj.limpiar();
    }

    // Writing needs permission 14: without it the refusal is shown and the message stays in edit;
    // with it the new one is saved and shown last. A deleted message leaves the list at once.
    void mensajesDeTexto()
    {
        mensaje(QStringLiteral("Primero"));
        mensaje(QStringLiteral("Segundo"));
        mensaje(QStringLiteral("Borrado antes"), 22);
        abrir([&](QDialog* d) {
            auto* grupo = hijo<QGroupBox>(d, "GrpMensaje");
            auto* memo = hijo<QPlainTextEdit>(d, "MemoMensaje");
            QCOMPARE(grupo->title(), QStringLiteral("Mensaje 2 de 2 - 02-03-2024"));
            QCOMPARE(memo->toPlainText(), QStringLiteral("Segundo"));
            QVERIFY(!memo->isEnabled());
            QTest::keyClick(d, Qt::Key_Home);
            QCOMPARE(memo->toPlainText(), QStringLiteral("Primero"));
            // Without the Audio right its tab is not there.
            QVERIFY(!hijo<QTabWidget>(d, "TabsMensajes")->isTabVisible(1));

            QTest::keyClick(d, Qt::Key_Insert);
            QCOMPARE(grupo->title(), QStringLiteral("Mensajes Nuevo"));
            QVERIFY(memo->isEnabled());
            QTest::keyClicks(memo, QStringLiteral("Llamar antes de ir"));
            QTest::keyClick(memo, Qt::Key_F2);
            QVERIFY(m_msj.ultimo().texto.contains(QStringLiteral("no posee permisos")));
            QVERIFY(memo->isEnabled());
            ejecutar(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso) VALUES (7, %1)")
                         .arg(kPermModificar));
            QTest::keyClick(memo, Qt::Key_F2);
            QCOMPARE(grupo->title().left(12), QStringLiteral("Mensaje 3 de"));
            QCOMPARE(memo->toPlainText(), QStringLiteral("Llamar antes de ir"));
            QVERIFY(!memo->isEnabled());
            capturarVentana(d, QStringLiteral("mensajes_texto"));

            QTest::keyClick(d, Qt::Key_Home);
            m_msj.responder(mrYes);
            QTest::keyClick(d, Qt::Key_Delete);
            QCOMPARE(m_msj.ultimo().texto, QStringLiteral("Eliminar Mensaje?"));
            QCOMPARE(grupo->title().left(12), QStringLiteral("Mensaje 1 de"));
            QCOMPARE(memo->toPlainText(), QStringLiteral("Segundo"));
            d->reject();
        });
        QCOMPARE(LeerMensajesEmpresa(m_E.IdEmpresa).size(), 2);
        QCOMPARE(valor("SELECT Usuario IS NULL AND CodEmpresa = 'C1' FROM Empresas_Mensajes WHERE Mensaje LIKE 'Llamar%'")
                     .toInt(),
            1);
        m_msj.limpiar();
    }

    // "Imprime todos los mensajes?": yes prints every message, no only the current one; both end
    // on the first message.
    void impresion()
    {
        mensaje(QStringLiteral("Uno"));
        mensaje(QStringLiteral("Dos"));
        mensaje(QStringLiteral("Tres"));
        QList<QStringList> impresos;
        FijarVistaPreviaReportes([&](const TReporteCompuesto& r) {
            QStringList textos;
            for (const TPaginaReporte& p : r.paginas)
                textos += p.Textos(QStringLiteral("Mensaje"));
            impresos << textos;
        });
        abrir([&](QDialog* d) {
            auto* memo = hijo<QPlainTextEdit>(d, "MemoMensaje");
            QTest::keyClick(d, Qt::Key_PageUp);
            QCOMPARE(memo->toPlainText(), QStringLiteral("Dos"));
            m_msj.responder(mrNo);
            QTest::keyClick(d, Qt::Key_F7);
            QCOMPARE(memo->toPlainText(), QStringLiteral("Uno"));
            QCOMPARE(hijo<QGroupBox>(d, "GrpMensaje")->title().left(12), QStringLiteral("Mensaje 1 de"));
            m_msj.responder(mrYes);
            QTest::keyClick(d, Qt::Key_F7);
            d->reject();
        });
        QCOMPARE(impresos, (QList<QStringList> { { "Dos" }, { "Uno", "Dos", "Tres" } }));
        QCOMPARE(m_msj.textos(), (QStringList { "Imprime todos los mensajes?", "Imprime todos los mensajes?" }));
        m_msj.limpiar();
    }

    // Shown when a company is chosen only with the branch's switch, the company's flag and some
    // message; the caption names the company.
    void mostrarAlElegir()
    {
        TREmpresa sinMarca = m_E;
        sinMarca.TieneMensaje = false;
        ejecutar(QStringLiteral("UPDATE Sucursales SET EmiteMensajes = TRUE WHERE Id_Sucursal = 1"));
        QVERIFY(DtMod->RefrescaSucursal());
        QVERIFY(!mostro(m_E));
        mensaje(QStringLiteral("Cobrar en efectivo"));
        QVERIFY(!mostro(sinMarca));
        QString titulo;
        QVERIFY(mostro(m_E, &titulo));
        QCOMPARE(titulo, QStringLiteral("Mensajes de la Empresa \"C1 - Cliente uno\""));
        ejecutar(QStringLiteral("UPDATE Sucursales SET EmiteMensajes = FALSE WHERE Id_Sucursal = 1"));
        QVERIFY(DtMod->RefrescaSucursal());
        QVERIFY(!mostro(m_E));
        m_firma.verificarSinMensajes();
    }
};

QTEST_MAIN(TstEmpresaMensaje)
#include "tst_EmpresaMensaje.moc"
